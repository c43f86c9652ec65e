#pragma once

#include <QDialog>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "comm/connectionsettings.h"
#include "comm/serialportlist.h"

class CCorvelMarqueeApp;
namespace Ui {
class CConfigDlg;
}

// "Configure": group and unit number and the connection, for the families
// whose panel shows no radio buttons. OK stores the three; a unit number out
// of range keeps the dialog open.
class CConfigDlg final : public QDialog {
    Q_OBJECT
public:
    CConfigDlg(CCorvelMarqueeApp& app, QWidget* parent = nullptr, QStringList serialPorts = CSerialPortWatcher::SystemPorts());
    ~CConfigDlg() override;

    // A modem line kept open between operations, and how to hang it up.
    void SetModemLine(std::function<bool()> isConnected, std::function<void()> hangUp);

    void SetGroup(int group);
    void SetUnitText(const QString& text);
    // Chooses the connection at index of the list, as the user would.
    void ChooseConnection(int index);
    int ConnectionIndex() const;
    const std::vector<connectionsettings::ConnectionChoice>& Choices() const { return m_choices; }
    QString ActionCaption() const;
    bool ActionShown() const;

public slots:
    void accept() override;

private:
    void OnConnectionChosen(int index);
    void ShowAction();
    void OnAction();
    CommMode ChosenMode() const;

    CCorvelMarqueeApp& m_app;
    std::unique_ptr<Ui::CConfigDlg> m_ui;
    std::vector<connectionsettings::ConnectionChoice> m_choices;
    int m_shownIndex = 0;
    std::function<bool()> m_modemConnected;
    std::function<void()> m_hangUpModem;
};
