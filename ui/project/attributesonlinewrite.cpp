#include "ui/project/attributesonlinewrite.h"

#include "app/corvelmarqueeapp.h"
#include "project/attributesedit.h"
#include "ui/marquee/onlineeditdialogs.h"

bool CommitProjectAttributes(CCorvelMarqueeApp& app, const CAttributesEdit& edit, QWidget* parent)
{
    app.AttributesModified = true;
    if (edit.TagsChanged()) {
        app.Tags() = edit.Tags();
        app.TagsModified = true;
    }
    app.Attributes() = edit.Attributes();
    if (app.GetEditMode() != EditMode::Online)
        return true;
    if (!app.Attributes().Save(app.CurrentProjectPath(), app.IsExtendedDevice()))
        return false;
    // Tags added in the sheet must be in the marquee before attributes that name them.
    if (edit.TagsChanged() && !SendTagDatabaseOnline(app, parent))
        return false;
    return SendAttributesOnline(app, parent);
}
