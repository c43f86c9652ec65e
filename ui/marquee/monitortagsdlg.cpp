/*
 * The Monitor Tags window ties the project's tag names, a table model of monitored rows and a
 * CTagMonitor worker together. Names picked in the list go into the monitor through AddTags.
 * RefreshList then copies the monitor's tags back into the table, so the table always mirrors what
 * the monitor holds. The worker reports values and its own stop from its thread, and both reach
 * the window through queued calls; values pass through the mutex-guarded m_pending buffer that
 * TakeValues empties. A write goes into the running monitor's queue, or through a one-off online
 * operation window when monitoring is off.
 */
#include "ui/marquee/monitortagsdlg.h"

#include <QHeaderView>
#include <QPushButton>

#include "app/corvelmarqueeapp.h"
#include "base/showmessage.h"
#include "comm/comminterface.h"
#include "comm/onlinelink.h"
#include "comm/tagvaluewrite.h"
#include "tags/plcdrivermanager.h"
#include "tags/tagdatabase.h"
#include "ui/marquee/onlineoperationdlg.h"
#include "ui_monitortagsdlg.h"

namespace {
// Between two polls: some 30 polls a second where the link allows, and room
// on a shared line for the marquee's other work.
constexpr std::chrono::milliseconds kPollInterval{25};
}  // namespace

CMonitorTagsDlg::CMonitorTagsDlg(CCorvelMarqueeApp& app, QWidget* parent)
    : QDialog(parent), m_app(app), m_ui(std::make_unique<Ui::CMonitorTagsDlg>())
{
    m_ui->setupUi(this);
    QStringList names;
    for (const CTagList& tag : app.Tags().Tags())
        names << tag.name;
    names.sort(Qt::CaseInsensitive);
    m_tagNames.setStringList(names);
    m_ui->listTags->setModel(&m_tagNames);
    m_ui->tableMonitored->setModel(&m_model);
    m_ui->tableMonitored->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_ui->tableMonitored->horizontalHeader()->setStretchLastSection(true);
    m_monitor.SetInterval(kPollInterval);
    // Each start gets a new connection from this factory. It captures app by reference, so the app
    // must outlive the monitor.
    m_monitor.SetConnectionFactory([&app] {
        auto comm = std::make_unique<CCommInterface>();
        // Checked on the window's thread before the worker starts.
        if (app.GetCommMode() == CommMode::QZEther)
            comm->UseQZEtherCardOf(app.PlcDrivers());
        return comm;
    });
    // The worker reports from its own thread; the window takes it in on its own.
    m_monitor.SetValuesSink([this](std::vector<MonitoredValue> values) {
        const std::lock_guard lock(m_pendingMutex);
        m_pending = std::move(values);
        // Only the first report since the last TakeValues queues a call. Later reports just
        // replace m_pending, so a fast worker leaves only its newest values and never piles up
        // hand-overs.
        if (std::exchange(m_handOverQueued, true))
            return;
        QMetaObject::invokeMethod(this, &CMonitorTagsDlg::TakeValues, Qt::QueuedConnection);
    });
    m_monitor.SetStoppedSink([this](const QString& failure) {
        // failure is captured by value, so the queued call on the window's thread owns its own
        // copy of the text.
        QMetaObject::invokeMethod(this, [this, failure] { StoppedByItself(failure); }, Qt::QueuedConnection);
    });
    connect(m_ui->buttonAdd, &QPushButton::clicked, this, [this] {
        QStringList chosen;
        for (const QModelIndex& index : m_ui->listTags->selectionModel()->selectedRows())
            chosen << index.data().toString();
        AddTags(chosen);
    });
    // A double-click adds just the clicked name, unlike Add, which takes every selected row.
    connect(m_ui->listTags, &QListView::doubleClicked, this, [this](const QModelIndex& index) { AddTags({index.data().toString()}); });
    connect(m_ui->buttonRemove, &QPushButton::clicked, this, [this] {
        QList<int> rows;
        for (const QModelIndex& index : m_ui->tableMonitored->selectionModel()->selectedRows())
            rows << index.row();
        RemoveTags(rows);
    });
    connect(m_ui->buttonStart, &QPushButton::clicked, this, &CMonitorTagsDlg::ToggleMonitoring);
    connect(m_ui->buttonWrite, &QPushButton::clicked, this, [this] {
        const QModelIndex current = m_ui->tableMonitored->currentIndex();
        // -1 stands for no current row.
        WriteValue(current.isValid() ? current.row() : -1, m_ui->editValue->text());
    });
    // The first refresh sets the count label and disables the buttons while the monitor holds no
    // tags.
    RefreshList();
}

CMonitorTagsDlg::~CMonitorTagsDlg()
{
    m_monitor.Stop();
}

QString CMonitorTagsDlg::CountText() const
{
    // With three tags this gives "Total Tags : 3".
    return QString::asprintf("%s %s : %d", "Total", "Tags", m_monitor.Count());
}

void CMonitorTagsDlg::RefreshList()
{
    m_model.SetTags(m_monitor.Tags());
    m_ui->labelCount->setText(CountText());
    UpdateButtons();
}

void CMonitorTagsDlg::UpdateButtons()
{
    const bool any = m_monitor.Count() > 0;
    m_ui->buttonStart->setText(IsMonitoring() ? QStringLiteral("&End Monitoring") : QStringLiteral("&Start Monitoring"));
    // Start stays enabled while running even with no tags, so monitoring can still be ended.
    m_ui->buttonStart->setEnabled(any || IsMonitoring());
    m_ui->buttonRemove->setEnabled(any);
    m_ui->buttonWrite->setEnabled(any);
}

bool CMonitorTagsDlg::AddTags(const QStringList& names)
{
    bool all = true;
    for (const QString& name : names) {
        const CTagList* tag = m_app.Tags().FindTagByName(name);
        // A name with no tag is skipped and does not count as a refusal. At the first refusal the
        // remaining names are not tried: for A, B, C with B refused, A is added, C is never tried,
        // and the result is false.
        if (tag && !m_monitor.Add(MonitoredTag::Of(*tag))) {
            all = false;
            break;
        }
    }
    RefreshList();
    return all;
}

void CMonitorTagsDlg::RemoveTags(const QList<int>& rows)
{
    // All indexes are read from the model before any removal. The model is only brought back in
    // line with the monitor by RefreshList, after every Remove has run.
    std::vector<quint16> indexes;
    for (const int row : rows) {
        if (const MonitoredTag* tag = m_model.TagAt(row))
            indexes.push_back(tag->index);
    }
    for (const quint16 index : indexes)
        m_monitor.Remove(index);
    RefreshList();
}

void CMonitorTagsDlg::ToggleMonitoring()
{
    // The worker ends the marquee's registration on its own; the window does not wait for it.
    if (IsMonitoring())
        m_monitor.RequestStop();
    else if (m_monitor.Count() > 0) {
        // check is only used to bring the link up when it is not ready. In that case monitoring is
        // not started and the buttons keep their state.
        CCommInterface check;
        if (!OnlineLinkReady(m_app)) {
            UseOnlineLink(m_app, check);
            return;
        }
        m_monitor.Start();
    }
    UpdateButtons();
}

void CMonitorTagsDlg::Stop()
{
    m_monitor.Stop();
    UpdateButtons();
}

void CMonitorTagsDlg::TakeValues()
{
    std::vector<MonitoredValue> values;
    {
        const std::lock_guard lock(m_pendingMutex);
        // clear leaves m_pending in a known empty state after the move. Resetting the flag lets
        // the next report queue a new hand-over.
        values = std::move(m_pending);
        m_pending.clear();
        m_handOverQueued = false;
    }
    m_model.UpdateValues(values);
}

void CMonitorTagsDlg::StoppedByItself(const QString& failure)
{
    // The stopped sink only reports the worker's own end. Stop brings the monitor to its stopped
    // state so that IsMonitoring is false before the buttons change.
    m_monitor.Stop();
    UpdateButtons();
    // An empty failure text means an ordinary end, and no box is shown.
    if (!failure.isEmpty())
        ShowMessageText(failure, MessageBoxType::Ok | MessageBoxType::IconError);
}

bool CMonitorTagsDlg::WriteValue(int row, const QString& text)
{
    const MonitoredTag* tag = m_model.TagAt(row);
    if (!tag)
        return false;
    const std::optional<QByteArray> request = BuildTagValueWrite(*tag, text);
    if (!request)
        return false;
    // While running, the write joins the worker's queue and shares its link with the polling
    // instead of opening a second connection.
    if (IsMonitoring()) {
        m_monitor.QueueWrite(*request);
        return true;
    }
    COnlineOperationDlg progress(QStringLiteral("Writing tag value to Marquee..."),
                                 [this, &request](CCommInterface& comm, CTextProgressCtrl&) {
                                     // request is captured by reference; Run is modal, so the
                                     // request outlives every use the operation makes of it.
                                     return UseOnlineLink(m_app, comm) && comm.WriteTagValue(*request);
                                 },
                                 this);
    return progress.Run();
}

void CMonitorTagsDlg::reject()
{
    // Escape or the close button stops the worker before the window closes.
    Stop();
    QDialog::reject();
}
