// The address controls a driver creates inside the editor's widgets.
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include "app/corvelmarqueeapp.h"
#include "testsupport.h"

namespace {

TEST(PlcAddressUi, TheDriverControlsLiveInsideTheParentItIsGiven)
{
    TestApplication test;
    InstallBuiltPlcDrivers(test.Path(QStringLiteral("program")));
    CCorvelMarqueeApp& app = test.App();
    app.InitInstance({});
    ASSERT_TRUE(app.OpenProjectFile(test.Path(QStringLiteral("documents/plant.vlx")), {0x10, 0x01}));
    CPlcDriverManager& drivers = app.PlcDrivers();

    QWidget dialog;
    new QVBoxLayout(&dialog);
    void* handle = drivers.AddressUiInit(1, &dialog);
    ASSERT_NE(handle, nullptr);
    auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("plcAddressEdit"));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(static_cast<QWidget*>(handle)->parentWidget(), &dialog);

    drivers.AddressUiSet(1, QStringLiteral("400012"));
    EXPECT_EQ(edit->text(), QStringLiteral("400012"));
    edit->setText(QStringLiteral("300001"));
    EXPECT_EQ(drivers.AddressUiGet(1), QStringLiteral("300001"));
    drivers.AddressUiDataType(1, DISCRETE);
    EXPECT_FALSE(dialog.findChild<QLabel*>(QStringLiteral("plcAddressHint"))->text().isEmpty());
    drivers.AddressUiEnable(1, false);
    EXPECT_FALSE(static_cast<QWidget*>(handle)->isEnabled());

    drivers.AddressUiExit(1);
    EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("plcAddressEdit")), nullptr);
    // Calls after the controls are gone do nothing.
    drivers.AddressUiSet(1, QStringLiteral("400001"));
    EXPECT_TRUE(drivers.AddressUiGet(1).isEmpty());
    app.CloseProject();
}

}  // namespace
