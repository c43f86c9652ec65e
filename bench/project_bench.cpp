// A project at its limits — 65000 messages, 500 power-up messages, 30000 tags
// and 100 network marquees — opened and saved through the project lifecycle,
// single project file included.
#include <sys/resource.h>

#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "app/corvelmarqueeapp.h"
#include "app/scripteduserinteraction.h"
#include "messages/textbody.h"

namespace {

constexpr int kTags = 30000;
constexpr int kMessages = 65000;
constexpr int kPowerUpMessages = 500;
constexpr int kMarquees = 100;

double PeakMemoryMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;  // kilobytes on this platform
}

class LargeProject {
public:
    LargeProject() : m_app(AppEnvironment::InScratchFolder(m_dir.path()), m_ui)
    {
        m_app.SetPersistSettings(false);
        m_app.PrepareTempFolder();
        if (!m_app.OpenProjectFile(SinglePath()))
            return;
        Fill();
        m_ready = m_app.SaveProject() && m_app.CloseProject();
    }

    bool Ready() const { return m_ready; }
    QString SinglePath() const { return m_dir.filePath(QStringLiteral("documents/plant.vlx")); }
    CCorvelMarqueeApp& App() { return m_app; }

private:
    void Fill()
    {
        for (int position = 0; position < kTags; ++position) {
            CTagList tag;
            tag.index = std::uint32_t(position + 1);
            tag.name = QStringLiteral("LINE %1 STATION %2").arg(position / 100).arg(position % 100);
            tag.tagType = position % 3 == 0 ? TAG_TYPE_EXPRESSION : TAG_TYPE_INTERNAL;
            tag.dataType = UNSIGNED_INT_16;
            if (tag.tagType == TAG_TYPE_EXPRESSION) {
                tag.expressionText = QStringLiteral("A + 1");
                tag.operandWords = {26, 1, 10, 27, 1};
            }
            tag.hasInitialValue = position % 10 == 0;
            m_app.Tags().Append(std::move(tag));
        }
        for (int number = 1; number <= kMessages; ++number) {
            CBZMsg message;
            message.number = std::uint16_t(number);
            message.triggerTag = std::uint32_t(number % kTags + 1);
            const auto tag = std::uint16_t(number % kTags + 1);
            message.activeText.SetText(QByteArray("LINE ") + QByteArray::number(number) + " LEVEL HIGH: " +
                                       MakeNumericTagCommand(tag, 0, 0, 0, 0) + " LITRES");
            message.inactiveText.SetText(QByteArray("LINE ") + QByteArray::number(number) + " NORMAL " +
                                         MakeNumericTagCommand(tag, 0, 4, 1, 1));
            m_app.Messages().Add(message);
        }
        for (int number = 1; number <= kPowerUpMessages; ++number) {
            CBZMsg message;
            message.type = MSG_TYPE_POWER_UP;
            message.number = std::uint16_t(number);
            message.activeText.SetText(QByteArray("STARTING UP ") + QByteArray::number(number));
            m_app.PowerUpMessages().Add(message);
        }
        for (int marquee = 1; marquee <= kMarquees; ++marquee)
            m_app.Groups().Append(CMarqueeComGroup::Marquee(
                std::uint16_t(marquee), QStringLiteral("MARQUEE %1").arg(marquee),
                CMarqueeComInfo::ByGroupAndUnit(1 + marquee / 4096, marquee % 4096)));
    }

    QTemporaryDir m_dir;
    CScriptedUserInteraction m_ui;
    CCorvelMarqueeApp m_app;
    bool m_ready = false;
};

void BM_OpenLargeProject(benchmark::State& state)
{
    LargeProject project;
    if (!project.Ready())
        state.SkipWithError("could not make the project");
    for (auto _ : state) {
        if (!project.App().OpenProjectFile(project.SinglePath()) || project.App().Messages().Count() != kMessages)
            state.SkipWithError("open failed");
        state.PauseTiming();
        project.App().CloseProject();
        state.ResumeTiming();
    }
    state.counters["vlx_MB"] = double(QFileInfo(project.SinglePath()).size()) / (1024.0 * 1024.0);
    state.counters["peak_MB"] = PeakMemoryMegabytes();
}
BENCHMARK(BM_OpenLargeProject)->Unit(benchmark::kMillisecond);

void BM_SaveLargeProject(benchmark::State& state)
{
    LargeProject project;
    if (!project.Ready() || !project.App().OpenProjectFile(project.SinglePath()))
        state.SkipWithError("could not open the project");
    for (auto _ : state)
        if (!project.App().SaveProject())
            state.SkipWithError("save failed");
    state.counters["peak_MB"] = PeakMemoryMegabytes();
}
BENCHMARK(BM_SaveLargeProject)->Unit(benchmark::kMillisecond);

}  // namespace
