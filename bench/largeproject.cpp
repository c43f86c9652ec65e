/*
 * Builds a project at the sizes given in the header and saves it as one project file in a scratch
 * folder. The constructor opens the project file at SinglePath() through the application object,
 * and Fill() appends tags, messages, power-up messages and marquee groups through that same
 * object. The constructor then saves and closes the project. Ready() is true only when the open,
 * the save and the close all succeed. Benchmarks reopen the saved file themselves.
 */
#include "largeproject.h"

#include "messages/textbody.h"

// m_dir is declared before m_ui and m_app, so the scratch folder exists before the application is
// given its path.
LargeProject::LargeProject() : m_app(AppEnvironment::InScratchFolder(m_dir.path()), m_ui)
{
    m_app.SetPersistSettings(false);
    m_app.PrepareTempFolder();
    // If the project cannot be opened, m_ready keeps its false default and nothing is filled or
    // saved.
    if (!m_app.OpenProjectFile(SinglePath()))
        return;
    Fill();
    m_ready = m_app.SaveProject() && m_app.CloseProject();
}

void LargeProject::Fill()
{
    for (int position = 0; position < kLargeProjectTags; ++position) {
        CTagList tag;
        tag.index = std::uint32_t(position + 1);
        tag.name = QStringLiteral("LINE %1 STATION %2").arg(position / 100).arg(position % 100);
        // Positions 0, 3, 6 and so on get expression tags; the rest are internal.
        tag.tagType = position % 3 == 0 ? TAG_TYPE_EXPRESSION : TAG_TYPE_INTERNAL;
        tag.dataType = UNSIGNED_INT_16;
        if (tag.tagType == TAG_TYPE_EXPRESSION) {
            tag.expressionText = QStringLiteral("A + 1");
            tag.operandWords = {26, 1, 10, 27, 1};
        }
        tag.hasInitialValue = position % 10 == 0;
        m_app.Tags().Append(std::move(tag));
    }
    for (int number = 1; number <= kLargeProjectMessages; ++number) {
        CBZMsg message;
        message.number = std::uint16_t(number);
        // number % 30000 + 1 keeps the tag in 1..30000: message 29999 gets tag 30000 and message
        // 30000 gets tag 1. The value fits the uint16_t cast below.
        message.triggerTag = std::uint32_t(number % kLargeProjectTags + 1);
        const auto tag = std::uint16_t(number % kLargeProjectTags + 1);
        message.activeText.SetText(QByteArray("LINE ") + QByteArray::number(number) + " LEVEL HIGH: " +
                                   MakeNumericTagCommand(tag, 0, 0, 0, 0) + " LITRES");
        message.inactiveText.SetText(QByteArray("LINE ") + QByteArray::number(number) + " NORMAL " +
                                     MakeNumericTagCommand(tag, 0, 4, 1, 1));
        m_app.Messages().Add(message);
    }
    for (int number = 1; number <= kLargeProjectPowerUpMessages; ++number) {
        CBZMsg message;
        message.type = MSG_TYPE_POWER_UP;
        message.number = std::uint16_t(number);
        message.activeText.SetText(QByteArray("STARTING UP ") + QByteArray::number(number));
        m_app.PowerUpMessages().Add(message);
    }
    for (int marquee = 1; marquee <= kLargeProjectMarquees; ++marquee)
        m_app.Groups().Append(CMarqueeComGroup::Marquee(
            std::uint16_t(marquee), QStringLiteral("MARQUEE %1").arg(marquee),
            CMarqueeComInfo::ByGroupAndUnit(1 + marquee / 4096, marquee % 4096)));
}
