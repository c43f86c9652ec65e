/*
 * Shows a PLC driver's address help and attribute text in a non-modal window beside the window
 * that asked. ShowPlcHelp gathers the texts from the driver manager, reuses a help window that is
 * a direct child of parent for the same PLC or else creates one that deletes itself on close, and
 * places only a new one with PlaceBeside. ClosePlcHelp closes every such direct child.
 */
#include "ui/tags/plchelpdlg.h"

#include <QScreen>
#include <algorithm>

#include "app/corvelmarqueeapp.h"
#include "ui_plchelpdlg.h"

namespace {
// Space between the parent's frame and the help window.
constexpr int kGap = 8;
}  // namespace

CPLCHelpDlg::CPLCHelpDlg(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::CPLCHelpDlg>())
{
    m_ui->setupUi(this);
    // Non-modal, so the parent window stays usable while help is open.
    setModal(false);
    setObjectName(QStringLiteral("plcHelpDlg"));
    // Wide enough for the address tables without a scroll bar at the usual font.
    const QFontMetrics metrics = fontMetrics();
    resize(metrics.averageCharWidth() * 110, metrics.height() * 46);
}

CPLCHelpDlg::~CPLCHelpDlg() = default;

void CPLCHelpDlg::SetHelp(int plc, const QString& plcName, const QString& addressHelp, bool markdown,
                          const QString& attributes)
{
    m_plc = plc;
    setWindowTitle(QStringLiteral("PLC Help - %1").arg(plcName));
    // Only PLC 2 gets the "PLC 2: " prefix; every other number is shown as "PLC : ".
    m_ui->plcName->setText((plc == 2 ? QStringLiteral("PLC 2: ") : QStringLiteral("PLC : ")) + plcName);
    if (markdown)
        m_ui->addressHelp->setMarkdown(addressHelp);
    else
        m_ui->addressHelp->setPlainText(addressHelp);
    m_ui->attributeText->setPlainText(attributes);
    // Attribute text made only of whitespace hides the group.
    m_ui->attributeGroup->setVisible(!attributes.trimmed().isEmpty());
}

// On a screen with right edge 1919 and a 400-wide window, a parent spanning 1000 to 1799 gives x =
// 1808, whose right edge 2207 is off screen, so x = 1000 - 8 - 400 = 592. Size is capped to the
// screen first, which also keeps the clamp's lower bound at or below its upper bound.
QRect PlaceBeside(const QRect& parentFrame, const QSize& size, const QRect& screen)
{
    const int width = std::min(size.width(), screen.width());
    const int height = std::min(size.height(), screen.height());
    int x = parentFrame.right() + 1 + kGap;
    if (x + width - 1 > screen.right())
        x = parentFrame.left() - kGap - width;
    if (x < screen.left())
        x = screen.right() + 1 - width;
    const int y = std::clamp(parentFrame.top(), screen.top(), screen.bottom() + 1 - height);
    return {QPoint(std::max(x, screen.left()), y), QSize(width, height)};
}

CPLCHelpDlg* ShowPlcHelp(CCorvelMarqueeApp& app, int plc, QWidget* parent)
{
    CPlcDriverManager& drivers = app.PlcDrivers();
    if (!drivers.IsDriverLoaded(plc))
        return nullptr;
    const QString page = drivers.AddressHelp(plc);
    // The driver's address page is preferred and shown as Markdown; without it the driver's
    // helpText is shown as plain text.
    const QString addressHelp = page.isEmpty() ? drivers.Driver(plc)->helpText : page;
    // Without GetAttrString the attributes text is the details' help again.
    const QString attributes = drivers.HelpText(plc) == addressHelp ? QString() : drivers.HelpText(plc);
    // Nothing to show: no window is made or reused.
    if (addressHelp.isEmpty() && attributes.isEmpty())
        return nullptr;

    CPLCHelpDlg* dialog = nullptr;
    if (parent != nullptr) {
        // Only direct children of parent are searched; with a null parent no window is reused and
        // each call creates a new one.
        const auto open = parent->findChildren<CPLCHelpDlg*>(Qt::FindDirectChildrenOnly);
        const auto same = std::find_if(open.begin(), open.end(), [plc](const CPLCHelpDlg* d) { return d->Plc() == plc; });
        dialog = same == open.end() ? nullptr : *same;
    }
    const bool fresh = dialog == nullptr;
    if (fresh) {
        dialog = new CPLCHelpDlg(parent);  // owned by parent, deleted when closed
        dialog->setAttribute(Qt::WA_DeleteOnClose);
    }
    dialog->SetHelp(plc, drivers.PlcName(plc), addressHelp, !page.isEmpty(), attributes);
    // A reused window keeps the place the user left it in.
    if (fresh && parent != nullptr) {
        const QWidget* window = parent->window();
        const QScreen* screen = window->screen();
        // Without a screen, the window's own frame stands in as the area to keep inside.
        const QRect available = screen ? screen->availableGeometry() : window->frameGeometry();
        dialog->setGeometry(PlaceBeside(window->frameGeometry(), dialog->size(), available));
    }
    dialog->show();
    // Brings a reused window that is behind others to the front.
    dialog->raise();
    return dialog;
}

void ClosePlcHelp(QWidget* parent)
{
    if (parent == nullptr)
        return;
    // Help windows created by ShowPlcHelp are deleted on close, since they carry WA_DeleteOnClose.
    for (CPLCHelpDlg* dialog : parent->findChildren<CPLCHelpDlg*>(Qt::FindDirectChildrenOnly))
        dialog->close();
}
