// A new project's tags built from a Think and Do map file, with the report of
// what was made internal.
#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

#include "app/corvelmarqueeapp.h"
#include "base/showmessage.h"
#include "testsupport.h"
#include "ui/tags/tagimportreportdlg.h"
#include "ui/tags/thinkndomapbuild.h"

namespace {

constexpr PlcIdentifier kModbusRtu{0x10, 0x01};

TEST(ThinkNDoMapBuildTest, TagsComeFromTheMapFileAndRefusedAddressesAreReported)
{
    TestApplication test;
    InstallBuiltPlcDrivers(test.Path(QStringLiteral("program/")));
    test.App().InitInstance({});
    ASSERT_TRUE(test.App().OpenProjectFile(test.Path(QStringLiteral("line1.vlx")), kModbusRtu));
    test.Ui().Clear();
    const QString map = test.Path(QStringLiteral("line1.map"));
    WriteWholeFile(map, "RTID MAP V6.0\r\nStart_PB,00001,1,0,0,0,0,0,0\r\nSpeed,nowhere,7,0,0,0,0,0,0\r\n");
    QString report;
    // The report comes up once the build is done; the progress window lets events run before that.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&report] {
        if (auto* dialog = qobject_cast<CTagImportReportDlg*>(QApplication::activeModalWidget())) {
            report = dialog->ReportText();
            dialog->close();
        }
    });
    closer.start(10);
    test.App().TagsModified = false;
    EXPECT_TRUE(BuildTagsFromThinkNDoMap(test.App(), map, nullptr));
    ASSERT_EQ(test.App().Tags().Size(), 2);
    EXPECT_EQ(test.App().Tags().Tags()[0].tagType, TAG_TYPE_PLC);
    EXPECT_EQ(test.App().Tags().Tags()[1].tagType, TAG_TYPE_INTERNAL);
    EXPECT_TRUE(test.App().TagsModified);
    EXPECT_EQ(report, QStringLiteral("1 ) Tag with TagName Speed and Address nowhere  -- Error E05: Unable to convert "
                                     "Address.  -- Reason : Error E04: Address is not valid or Unable to load Dll.  -- "
                                     "Made as Internal Tag.\n"));

    // A file that is no map file changes nothing.
    WriteWholeFile(map, "not a map\r\n");
    test.App().TagsModified = false;
    EXPECT_FALSE(BuildTagsFromThinkNDoMap(test.App(), map, nullptr));
    EXPECT_EQ(test.App().Tags().Size(), 2);
    EXPECT_FALSE(test.App().TagsModified);
    EXPECT_EQ(test.Ui().ShownTexts(), QStringList{MessageText(IDS_ERR_M26_INVALID_THINK_N_DO_FILE)});
}

}  // namespace
