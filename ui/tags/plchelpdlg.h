#pragma once

#include <QDialog>
#include <QRect>
#include <memory>

class CCorvelMarqueeApp;
namespace Ui {
class CPLCHelpDlg;
}

// What a PLC's driver tells about it: the address syntax page with examples
// for each data type, and the PLC attributes text (GetAttrString). Shown
// non-modal beside the window that asked for it; the texts are copies, so
// the window outlives the driver.
class CPLCHelpDlg final : public QDialog {
    Q_OBJECT
public:
    explicit CPLCHelpDlg(QWidget* parent = nullptr);
    ~CPLCHelpDlg() override;

    // plcName heads the window; addressHelp is Markdown, or plain text when
    // not markdown; attributes plain text (hidden when empty).
    void SetHelp(int plc, const QString& plcName, const QString& addressHelp, bool markdown, const QString& attributes);
    int Plc() const { return m_plc; }

private:
    std::unique_ptr<Ui::CPLCHelpDlg> m_ui;
    int m_plc = 0;
};

// Where a window of size goes beside parentFrame on screen: to the right when
// it fits, else to the left, else over the parent's right edge; always inside screen.
QRect PlaceBeside(const QRect& parentFrame, const QSize& size, const QRect& screen);

// Shows the help of plc's driver beside parent, reusing the window already
// open for that PLC; nullptr when the PLC has no driver or no help.
CPLCHelpDlg* ShowPlcHelp(CCorvelMarqueeApp& app, int plc, QWidget* parent);
// Closes the help windows shown beside parent.
void ClosePlcHelp(QWidget* parent);
