#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "messages/textbody.h"

class CTagDatabase;

// What the preview shows for embedded data: a value the user typed for a tag,
// else the tag's initial value; time and date at a given moment, or their
// labels when no moment is given. Printer and slave strings and unknown
// commands show their labels, as the editor does.
class CPreviewSampleValues final {
public:
    struct EmbeddedTag {
        std::uint16_t index = 0;
        QString name;
        bool operator==(const EmbeddedTag&) const = default;
    };

    explicit CPreviewSampleValues(const CTagDatabase& tags) : m_tags(tags) {}

    void SetMoment(std::optional<QDateTime> moment) { m_moment = std::move(moment); }
    // An empty value goes back to the tag's initial value.
    void SetValue(std::uint16_t index, const QString& value);
    // The typed value, or the initial value as text ("" for an unknown tag).
    QString ValueText(std::uint16_t index) const;

    // The characters the command shows.
    QByteArray DataText(const QByteArray& command) const;
    // The tags embedded in bodies, in order of first appearance, each once.
    std::vector<EmbeddedTag> EmbeddedTags(const std::vector<TextBody>& bodies) const;

private:
    QString InitialValueText(std::uint16_t index) const;
    QByteArray TagText(const QByteArray& command, std::uint8_t code) const;

    const CTagDatabase& m_tags;
    std::optional<QDateTime> m_moment;
    std::map<std::uint16_t, QString> m_values;
};
