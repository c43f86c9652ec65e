#pragma once

#include <QDialog>
#include <QTimer>
#include <memory>

#include "comm/comminterface.h"
#include "comm/projectreader.h"

class CCorvelMarqueeApp;
namespace Ui {
class CReadProgressDlg;
}

// The progress window of a read: it starts the read as soon as it shows,
// keeps its button live as Abort while the marquee answers, and ends with the
// result line and "OK" (success) or "Cancel".
class CReadProgressDlg final : public QDialog {
    Q_OBJECT
public:
    // The temporary files take their names from tempBase.
    CReadProgressDlg(CCorvelMarqueeApp& app, QString tempBase, QWidget* parent = nullptr);
    ~CReadProgressDlg() override;

    // Reads now (without waiting to be shown); true when the whole program came.
    bool Read();
    bool Succeeded() const { return m_succeeded; }
    bool Running() const { return m_running; }

protected:
    void reject() override;
    void showEvent(QShowEvent* event) override;

private:
    void OnButton();

    std::unique_ptr<Ui::CReadProgressDlg> m_ui;
    QString m_tempBase;
    CCommInterface m_comm;
    std::unique_ptr<CProjectReader> m_reader;
    // Repeats an abort so that a press between two commands stops the next one.
    QTimer m_abortRepeat;
    bool m_started = false;
    bool m_running = false;
    bool m_succeeded = false;
};
