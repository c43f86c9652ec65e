#pragma once

#include <QDialog>
#include <QStringListModel>
#include <memory>
#include <mutex>

#include "comm/tagmonitor.h"
#include "ui/marquee/monitoredtagsmodel.h"

class CCorvelMarqueeApp;
namespace Ui {
class CMonitorTagsDlg;
}

// "Monitor Tags": choose up to 100 tags of the project, start and end the
// monitor's worker, see each value with its read time, and write a value to
// the selected tag. The window stays live while the worker polls.
class CMonitorTagsDlg final : public QDialog {
    Q_OBJECT
public:
    explicit CMonitorTagsDlg(CCorvelMarqueeApp& app, QWidget* parent = nullptr);
    ~CMonitorTagsDlg() override;

    // Adds the tags of those names; false once the monitor refuses one.
    bool AddTags(const QStringList& names);
    void RemoveTags(const QList<int>& rows);
    // Start or End Monitoring, as the button shows.
    void ToggleMonitoring();
    bool IsMonitoring() const { return m_monitor.IsRunning(); }
    // Writes the text as the value of the tag in the row.
    bool WriteValue(int row, const QString& text);
    CMonitoredTagsModel& Model() { return m_model; }
    CTagMonitor& Monitor() { return m_monitor; }
    QString CountText() const;

public slots:
    void reject() override;

private:
    void RefreshList();
    void UpdateButtons();
    void Stop();
    void StoppedByItself(const QString& failure);
    // Takes in the values the worker left since the last time.
    void TakeValues();

    CCorvelMarqueeApp& m_app;
    std::unique_ptr<Ui::CMonitorTagsDlg> m_ui;
    QStringListModel m_tagNames;
    CMonitoredTagsModel m_model;
    // The worker's latest values, waiting for the window's thread. However
    // fast the worker polls, one hand-over at a time is queued.
    std::mutex m_pendingMutex;
    std::vector<MonitoredValue> m_pending;
    bool m_handOverQueued = false;
    // Last, so that its worker ends before what it reports to goes.
    CTagMonitor m_monitor;
};
