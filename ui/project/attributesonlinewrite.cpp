/*
 * Hands edited attributes and tags back to the application and, while editing on-line, saves them
 * and sends them to the marquee.
 */
#include "ui/project/attributesonlinewrite.h"

#include "app/corvelmarqueeapp.h"
#include "project/attributesedit.h"
#include "ui/main/undo/projectpartscommand.h"
#include "ui/marquee/onlineeditdialogs.h"

bool WriteAttributesOnline(CCorvelMarqueeApp& app, TagsWithAttributes tags, QWidget* parent)
{
    // Each step runs only when the one before it succeeded, so a failed save sends nothing and a
    // failed tag send stops the attributes.
    if (!app.Attributes().Save(app.CurrentProjectPath(), app.IsExtendedDevice()))
        return false;
    if (tags == TagsWithAttributes::Before && !SendTagDatabaseOnline(app, parent))
        return false;
    if (!SendAttributesOnline(app, parent))
        return false;
    // For None and Before this is already true; only After sends the tag database, as the last
    // step.
    return tags != TagsWithAttributes::After || SendTagDatabaseOnline(app, parent);
}

bool CommitProjectAttributes(CCorvelMarqueeApp& app, const CAttributesEdit& edit, QWidget* parent, CProjectUndo* undo)
{
    // The undo snapshot is taken before the project is overwritten, and holds the tags only when
    // they changed.
    CProjectPartsCommand::Parts before;
    if (undo) {
        before.attributes = app.Attributes();
        if (edit.TagsChanged())
            before.tags = app.Tags();
    }
    app.AttributesModified = true;
    if (edit.TagsChanged()) {
        app.Tags() = edit.Tags();
        app.TagsModified = true;
    }
    app.Attributes() = edit.Attributes();
    // Off-line the commit counts as written; on-line, changed tags go before the attributes that
    // may name them.
    const bool written =
        app.GetEditMode() != EditMode::Online ||
        WriteAttributesOnline(app, edit.TagsChanged() ? TagsWithAttributes::Before : TagsWithAttributes::None, parent);
    // The project holds the change even where the marquee refused it.
    if (undo && app.IsProjectOpen())
        undo->Push(std::make_unique<CProjectPartsCommand>(QStringLiteral("Project Attributes"), app, parent,
                                                          std::move(before), CProjectPartsCommand::Online::Follows),
                   true);
    return written;
}
