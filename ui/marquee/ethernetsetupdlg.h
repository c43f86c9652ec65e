#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <optional>

#include "comm/ethernetdetails.h"

class CCorvelMarqueeApp;
class CEthernetSetup;
namespace Ui {
class CEthernetSetupDlg;
}

// "Ethernet Setup" of a marquee with built-in Ethernet: shows what the
// marquee reports, and changes it to DHCP or static addresses (Apply) or
// sends the static parameters alone. Each step runs in the progress window.
class CEthernetSetupDlg final : public QDialog {
    Q_OBJECT
public:
    // One second of the marquee's network restart; tests pass one that does not wait.
    using SecondWait = std::function<void()>;

    explicit CEthernetSetupDlg(CCorvelMarqueeApp& app, QWidget* parent = nullptr);
    ~CEthernetSetupDlg() override;

    void SetSecondWait(SecondWait wait) { m_secondWait = std::move(wait); }
    // Reads the marquee's settings into the fields: 119 for the Ondrel family, else 103.
    bool Read();
    bool Apply();
    bool SendParameters();
    void Show(const EthernetDetails& details, bool withMacAndMode);

private:
    // The three addresses of the fields; none, after the message, when one is no address.
    std::optional<std::array<Ipv4, 3>> Addresses() const;
    void UpdateEnabling();
    // Runs a step of the set-up in the progress window.
    bool RunStep(const QString& status, const std::function<bool(CEthernetSetup&)>& step);

    CCorvelMarqueeApp& m_app;
    std::unique_ptr<Ui::CEthernetSetupDlg> m_ui;
    SecondWait m_secondWait;
};
