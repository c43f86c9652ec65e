// The main window's message list at the message limit: 65000 messages shown
// in the list control, sorted by a click on a column heading (the list sorts
// itself and the view shows it again), and the first screen painted after it.
// Runs offscreen; the goal for a header-click sort is below 150 ms.
#include <QApplication>
#include <QHeaderView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "app/corvelmarqueeapp.h"
#include "app/scripteduserinteraction.h"
#include "messages/textbody.h"
#include "ui/messages/kldpromsglistctrl.h"

namespace {

constexpr int kMessageCount = 65000;

// 100 tags and 65000 messages of about 40 bytes per text, each with an embedded tag.
void FillProject(CCorvelMarqueeApp& app)
{
    for (std::uint32_t index = 1; index <= 100; ++index) {
        CTagList tag;
        tag.index = index;
        tag.name = QStringLiteral("TANK %1 LEVEL").arg(index);
        tag.tagType = TAG_TYPE_INTERNAL;
        tag.dataType = UNSIGNED_INT_16;
        app.Tags().Append(tag);
    }
    for (int number = 1; number <= kMessageCount; ++number) {
        CBZMsg message;
        message.number = std::uint16_t(number);
        message.triggerTag = std::uint32_t(number % 100 + 1);
        const std::uint16_t tag = std::uint16_t((number * 7) % 100 + 1);
        message.activeText.SetText(QByteArray("LINE ") + QByteArray::number((number * 7919) % 65000) +
                                   " LEVEL HIGH: " + MakeNumericTagCommand(tag, 0, 0, 0, 0) + " LITRES");
        message.inactiveText.SetText(QByteArray("LINE ") + QByteArray::number(number) + " LEVEL NORMAL " +
                                     MakeNumericTagCommand(tag, 0, 4, 1, 1) + " L");
        app.Messages().Add(message);
    }
}

class ShownList {
public:
    ShownList() : m_app(AppEnvironment::InScratchFolder(m_dir.path()), m_ui)
    {
        FillProject(m_app);
        m_list.SetApplication(&m_app);
        m_list.SetMessageList(&m_app.Messages());
        m_list.resize(1200, 600);
        m_list.show();
        m_list.Refresh(true);
        QApplication::processEvents();
    }
    CKLDProMsgListCtrl& List() { return m_list; }

private:
    QTemporaryDir m_dir;
    CScriptedUserInteraction m_ui;
    CCorvelMarqueeApp m_app;
    CKLDProMsgListCtrl m_list{CKLDProMsgListCtrl::Kind::Messages};
};

void BM_ShowList(benchmark::State& state)
{
    ShownList shown;
    for (auto _ : state) {
        shown.List().Refresh(true);
        shown.List().viewport()->repaint();
    }
}
BENCHMARK(BM_ShowList)->Unit(benchmark::kMillisecond);

// One click on a heading, as the header reports it, and the repaint that follows.
void BM_HeaderClickSort(benchmark::State& state)
{
    ShownList shown;
    const int column = int(state.range(0));
    QHeaderView* header = shown.List().horizontalHeader();
    for (auto _ : state) {
        emit header->sectionClicked(column);
        shown.List().viewport()->repaint();
    }
}
// Message #, Tag Name, Active Text, Active State.
BENCHMARK(BM_HeaderClickSort)->Arg(0)->Arg(1)->Arg(2)->Arg(6)->Unit(benchmark::kMillisecond);

}  // namespace
