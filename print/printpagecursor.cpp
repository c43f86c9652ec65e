/*
 * Tracks where the next line goes on each page and draws every page's header and footer, with the
 * layout's hundredths of an inch turned into device pixels. The constructor draws page 1's header;
 * a section then calls EnsureRoom before each block, Advance after drawing it, and Finish once at
 * the end for the last footer. EnsureRoom closes a full page with its footer, asks the device for
 * a new one and draws its header.
 */
#include "print/printpagecursor.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPen>

namespace {

// The red line runs from this far inside the left margin to the right margin.
constexpr int kRedLineIndent = 75;

QFont PrintFont(double pointSize, bool bold)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

}  // namespace

CPrintPageCursor::CPrintPageCursor(QPainter& painter, QPagedPaintDevice& device, const PrintLayout& layout,
                                   QString headerText)
    : m_painter(painter),
      m_device(device),
      m_layout(layout),
      m_headerText(std::move(headerText)),
      m_bodyFont(PrintFont(layout.bodyPointSize, false)),
      m_boldFont(PrintFont(layout.bodyPointSize, true)),
      m_titleFont(PrintFont(layout.bodyPointSize * 1.5, true)),
      m_headerFont(PrintFont(layout.bodyPointSize * 0.8, false))
{
    // At 300 dpi one hundredth is 3 pixels, so a 50 margin becomes 150 pixels.
    m_pixelsPerUnit = device.logicalDpiY() / 100.0;
    const double margin = Units(layout.pageMargin);
    m_left = margin;
    m_right = device.width() - margin;
    const QFontMetricsF header(m_headerFont, &device);
    const QFontMetricsF body(m_bodyFont, &device);
    // The first line stands one and a half lines below the header.
    m_top = margin + header.lineSpacing() + body.lineSpacing() * 1.5;
    // The footer text sits one body line plus 2 hundredths above the bottom margin; that gap holds
    // the red line drawn 1 hundredth below the text.
    m_footerTop = device.height() - margin - body.lineSpacing() - Units(2);
    m_bottom = m_footerTop - Units(layout.footerGap);
    m_y = m_top;
    DrawHeader();
}

bool CPrintPageCursor::EnsureRoom(double height)
{
    // At the page top a block is placed even when taller than PageRoom, so an oversized block runs
    // past the bottom instead of asking for new pages without end.
    if (AtPageTop() || m_y + height <= m_bottom)
        return true;
    // The footer belongs to the page being left, so it is drawn before newPage and the number is
    // raised only after.
    DrawFooter();
    if (!m_device.newPage())
        return false;
    ++m_pageNumber;
    m_y = m_top;
    DrawHeader();
    return true;
}

void CPrintPageCursor::Finish()
{
    DrawFooter();
}

void CPrintPageCursor::DrawHeader()
{
    m_painter.setPen(Qt::black);
    m_painter.setFont(m_headerFont);
    const QFontMetricsF metrics(m_headerFont, &m_device);
    // Eliding in the middle keeps both ends of a long header visible.
    const QString text = metrics.elidedText(m_headerText, Qt::ElideMiddle, Width());
    m_painter.drawText(QRectF(m_left, Units(m_layout.pageMargin), Width(), metrics.lineSpacing()),
                       Qt::AlignRight | Qt::AlignTop, text);
}

void CPrintPageCursor::DrawFooter()
{
    const QFontMetricsF metrics(m_bodyFont, &m_device);
    m_painter.setPen(Qt::black);
    m_painter.setFont(m_bodyFont);
    m_painter.drawText(QRectF(m_left, m_footerTop, Width(), metrics.lineSpacing()), Qt::AlignRight | Qt::AlignTop,
                       QStringLiteral("Page %1").arg(m_pageNumber));
    const double lineY = m_footerTop + metrics.lineSpacing() + Units(1);
    QPen red(Qt::red);
    red.setWidthF(Units(1));
    m_painter.setPen(red);
    m_painter.drawLine(QPointF(m_left + Units(kRedLineIndent), lineY), QPointF(m_right, lineY));
    m_painter.setPen(Qt::black);
}
