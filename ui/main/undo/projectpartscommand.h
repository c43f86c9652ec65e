#pragma once

#include <QUndoCommand>
#include <cstdint>
#include <optional>

#include "project/marqueegroups.h"
#include "project/projectattributes.h"
#include "project/projectoptions.h"
#include "tags/tagdatabase.h"
#include "ui/main/undo/heldtags.h"
#include "ui/main/undo/projectundo.h"

class CCorvelMarqueeApp;
class QWidget;

// An edit that replaced whole parts of the project, as one step: the tags,
// the attributes, the network marquees and groups, the default data types
// of new tags. Of each part the edit changed it keeps the side the project
// is not on; the parts it did not change it leaves alone.
class CProjectPartsCommand final : public QUndoCommand, public CMarqueeStep, public CTagsStep {
public:
    // The two words of the options file, kept as they are so that a value
    // the file held outside the known types comes back unchanged.
    struct DefaultTypes {
        std::uint32_t first = 0;
        std::uint32_t second = 0;
        static DefaultTypes Of(const CProjectOptions& options)
        {
            return {options.DefaultTagDataTypeWord(), options.SecondDefaultTagDataTypeWord()};
        }
        bool operator==(const DefaultTypes&) const = default;
    };
    struct Parts {
        std::optional<CTagDatabase> tags;
        std::optional<CProjectAttributes> attributes;
        std::optional<CMarqueeGroups> groups;
        std::optional<DefaultTypes> defaultTypes;
    };
    // Whether the marquee follows on-line: the attributes edit wrote its
    // change there, so its undo and redo do too.
    enum class Online { Stays, Follows };

    // Made after the edit: before is what the project had of the parts it changed.
    CProjectPartsCommand(const QString& text, CCorvelMarqueeApp& app, QWidget* parent, Parts before,
                         Online online = Online::Stays);

    void redo() override;
    void undo() override;

private:
    void Swap(bool undoing);
    // Writes the parts held to the marquee; false when it did not take them all.
    bool SendOnline(bool undoing);

    CCorvelMarqueeApp& m_app;
    QWidget* m_parent;
    Parts m_away;  // its tags are held packed in m_awayTags
    std::optional<CHeldTags> m_awayTags;
    Online m_online;
    bool m_done = false;
};
