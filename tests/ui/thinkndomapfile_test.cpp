// The Think-n-Do map file of the PLC selection: asked for only when a chosen
// PLC is a Think-n-Do one, and handed on in the start-up dialog's result.
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include "app/corvelmarqueeapp.h"
#include "base/showmessage.h"
#include "testsupport.h"
#include "ui/project/plcdriverselectchilddlg.h"
#include "ui/project/startdialoglogic.h"

namespace {

// The Think-n-Do identifier is the one that makes the dialog ask for the map file in the cases
// below.
constexpr PlcIdentifier kModbusRtu{0x10, 0x01};
constexpr PlcIdentifier kThinkNDo{0x30, 0x01};
const QString kMapFile = QStringLiteral("/plant/maps/line1.map");

class ThinkNDoMapFileTest : public ::testing::Test {
protected:
    ThinkNDoMapFileTest()
    {
        const QString program = m_test.Path(QStringLiteral("program/"));
        InstallBuiltPlcDrivers(program);
        // The Think-n-Do driver is linked into the PLC driver folder next to the built drivers.
        // This happens before InitInstance, so the file is in place when the application
        // initialises.
        QFile::link(QStringLiteral(VELLIX_TEST_DRIVERS_DIR "/thinkndo.so"), program + QStringLiteral("PLC_DLLs/thinkndo.so"));
        App().InitInstance({});
        m_test.Ui().Clear();
    }

    CCorvelMarqueeApp& App() { return m_test.App(); }
    QGroupBox& MapFileGroup(CPLCDriverSelectChildDlg& dialog)
    {
        return *dialog.findChild<QGroupBox*>(QStringLiteral("mapFileGroup"));
    }
    // Sets PLC 1, the second-PLC box and PLC 2 at once. plc2 counts only when second is true.
    void Choose(CPLCDriverSelectChildDlg& dialog, PlcIdentifier plc1, bool second = false, PlcIdentifier plc2 = {0, 0})
    {
        PlcChoice choice;
        choice.plc1 = plc1;
        choice.secondPlc = second;
        choice.plc2 = plc2;
        dialog.SetChoice(choice);
    }

    TestApplication m_test;
};

TEST_F(ThinkNDoMapFileTest, TheMapFileIsAskedForOnlyForAThinkNDoPlc)
{
    CPLCDriverSelectChildDlg dialog(App().PlcCatalog());
    auto* mapFile = dialog.findChild<QLineEdit*>(QStringLiteral("mapFile"));
    struct Case {
        const char* name;
        bool choiceEnabled;
        PlcIdentifier plc1;
        bool second;
        PlcIdentifier plc2;
        bool asked;
    };
    // The field is asked for only when choosing is enabled and Think-n-Do is PLC 1, or is PLC 2
    // with the box ticked.
    const Case cases[] = {
        {"Modbus RTU", true, kModbusRtu, false, {0, 0}, false},
        {"Think-n-Do as PLC 1", true, kThinkNDo, false, {0, 0}, true},
        {"Think-n-Do as PLC 2", true, kModbusRtu, true, kThinkNDo, true},
        {"Think-n-Do as PLC 2, box not ticked", true, kModbusRtu, false, kThinkNDo, false},
        {"Think-n-Do, but no project to choose for", false, kThinkNDo, false, {0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialog.SetChoiceEnabled(c.choiceEnabled);
        Choose(dialog, c.plc1, c.second, c.plc2);
        // Text is typed in every case. Choice() returns it only when the field is asked for, and
        // an empty string otherwise.
        mapFile->setText(kMapFile);
        EXPECT_EQ(MapFileGroup(dialog).isEnabled(), c.asked);
        EXPECT_EQ(dialog.Choice().thinkNDoMapFile, c.asked ? kMapFile : QString());
    }

    // Picking the PLC in the lists, as the user does, enables the field at once.
    dialog.SetChoiceEnabled(true);
    Choose(dialog, kModbusRtu);
    ASSERT_FALSE(MapFileGroup(dialog).isEnabled());
    // Picking the manufacturer in the list enables both the group and the browse button, with no
    // SetChoice call.
    dialog.ManufacturerList(1).setCurrentText(QStringLiteral("Think & Do"));
    EXPECT_TRUE(MapFileGroup(dialog).isEnabled());
    EXPECT_TRUE(dialog.findChild<QPushButton*>(QStringLiteral("mapFileBrowse"))->isEnabled());

    // Clear also empties the map file text.
    dialog.Clear();
    EXPECT_TRUE(mapFile->text().isEmpty());
}

TEST_F(ThinkNDoMapFileTest, TheStartDialogResultCarriesTheMapFile)
{
    CStartDialogLogic logic(App());
    logic.Open();
    logic.ChooseOpenOrNew();
    PlcChoice plcs;
    plcs.plc1 = kThinkNDo;
    plcs.thinkNDoMapFile = kMapFile;
    // One Yes answer is queued for the question StartDesigning asks, and the shown texts are
    // printed if it fails.
    m_test.Ui().QueueAnswers({int(MessageBoxButton::Yes)});
    ASSERT_TRUE(logic.StartDesigning(QStringLiteral("line1"), plcs)) << m_test.Ui().ShownTexts().join(u'\n').toStdString();
    EXPECT_EQ(logic.Result().thinkNDoMapFile, kMapFile);
    EXPECT_EQ(logic.Result().plc1, kThinkNDo);
}

}  // namespace
