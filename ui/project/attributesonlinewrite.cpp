#include "ui/project/attributesonlinewrite.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QVBoxLayout>

#include "app/corvelmarqueeapp.h"
#include "comm/attributeswrite.h"
#include "comm/comminterface.h"
#include "project/attributesedit.h"
#include "ui/common/textprogressbar.h"
#include "ui/common/waitcursor.h"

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
    return WriteProjectAttributesOnline(app, parent);
}

bool WriteProjectAttributesOnline(CCorvelMarqueeApp& app, QWidget* parent)
{
    QDialog window(parent);
    window.setObjectName(QStringLiteral("attributesWriteProgress"));
    window.setWindowTitle(QString::fromLatin1(app.Branding().productName));
    auto* column = new QVBoxLayout(&window);
    auto* status = new QLabel(QStringLiteral("Writing project attributes to Marquee..."), &window);
    auto* bar = new CTextProgressBar(&window);
    column->addWidget(status);
    column->addWidget(bar);
    window.setMinimumWidth(360);
    window.setModal(true);
    window.show();
    QApplication::processEvents();
    const CWaitCursor wait;
    CCommInterface comm(bar);
    const bool written = WriteAttributesToMarquee(comm, app.Attributes(), app.IsExtendedDevice());
    bar->SetPos(bar->GetRange().second);
    return written;
}
