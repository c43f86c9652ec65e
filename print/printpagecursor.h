#pragma once

#include <QFont>
#include <QString>

#include "print/printlayout.h"

class QPagedPaintDevice;
class QPainter;

// Where the next line of a section goes, page after page. Every page gets the
// header text at the top right, and its number ("Page %d") at the bottom right
// over a red line. Works in device pixels; the layout's hundredths of an inch
// are converted with the device's resolution.
class CPrintPageCursor final {
public:
    // painter is active on device, at the top of a fresh page that is page 1.
    CPrintPageCursor(QPainter& painter, QPagedPaintDevice& device, const PrintLayout& layout, QString headerText);
    CPrintPageCursor(const CPrintPageCursor&) = delete;
    CPrintPageCursor& operator=(const CPrintPageCursor&) = delete;

    // Device pixels of hundredths of an inch.
    double Units(int hundredths) const { return hundredths * m_pixelsPerUnit; }
    double Left() const { return m_left; }
    double Right() const { return m_right; }
    double Width() const { return m_right - m_left; }
    double Y() const { return m_y; }
    void Advance(double height) { m_y += height; }
    // Height a fresh page offers between the header and the footer.
    double PageRoom() const { return m_bottom - m_top; }
    bool AtPageTop() const { return m_y <= m_top; }
    // Starts a new page unless height fits below the current line; false when
    // the device gives no new page.
    bool EnsureRoom(double height);
    // The footer of the last page; the section is done.
    void Finish();

    QPainter& Painter() { return m_painter; }
    QPagedPaintDevice& Device() { return m_device; }
    const PrintLayout& Layout() const { return m_layout; }
    const QFont& BodyFont() const { return m_bodyFont; }
    const QFont& BoldFont() const { return m_boldFont; }
    const QFont& TitleFont() const { return m_titleFont; }

private:
    void DrawHeader();
    void DrawFooter();

    QPainter& m_painter;
    QPagedPaintDevice& m_device;
    PrintLayout m_layout;
    QString m_headerText;
    QFont m_bodyFont;
    QFont m_boldFont;
    QFont m_titleFont;
    QFont m_headerFont;
    double m_pixelsPerUnit = 1;
    double m_left = 0;
    double m_right = 0;
    double m_top = 0;
    double m_bottom = 0;
    double m_footerTop = 0;
    double m_y = 0;
    int m_pageNumber = 1;
};
