#pragma once

#include <QWidget>
#include <functional>
#include <memory>

#include "ui/project/plcchoice.h"

class QComboBox;
namespace Ui {
class CPLCDriverSelectChildDlg;
}

// The PLC selection embedded in the start-up dialog and in "Select PLC...":
// manufacturer and model of PLC 1, PLC 2 when ticked, and the Think-n-Do map file.
class CPLCDriverSelectChildDlg final : public QWidget {
    Q_OBJECT
public:
    CPLCDriverSelectChildDlg(CPlcDriverCatalog& catalog, QWidget* parent = nullptr);
    ~CPLCDriverSelectChildDlg() override;

    PlcChoice Choice() const;
    void SetChoice(const PlcChoice& choice);
    // Without a project to choose for the lists stay greyed.
    void SetChoiceEnabled(bool enabled);
    void Clear();

    // Its controls in tab order, for the dialog around it to chain.
    QList<QWidget*> TabChain() const;

    // "View/Edit PLC Com Setup...": handler(plc) runs the chosen driver's
    // set-up window. The button works only with a handler, while allowed and
    // with a PLC chosen; with two PLCs it offers both.
    void SetComSetupHandler(std::function<void(int plc)> handler);
    void SetComSetupAllowed(bool allowed);
    void RequestComSetup(int plc);

    QComboBox& ManufacturerList(int plc);
    QComboBox& ModelList(int plc);

signals:
    void ChoiceChanged();

private:
    void FillModels(int plc);
    // The map file is asked for only while a chosen PLC is a Think-n-Do one.
    bool ThinkNDoChosen() const;
    void UpdateMapFileState();
    void Select(int plc, PlcIdentifier identifier);
    void UpdateComSetup();

    std::unique_ptr<Ui::CPLCDriverSelectChildDlg> m_ui;
    CPlcDriverChoices m_choices;
    bool m_choiceEnabled = true;
    std::function<void(int)> m_comSetupHandler;
    bool m_comSetupAllowed = false;
};
