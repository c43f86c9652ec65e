// What the set-up windows write travels with the project: through save and
// reopen, into the simulated marquee and back.
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

#include "comm/downloadedproject.h"
#include "comm/projectreader.h"
#include "drivers/api/plcattributefile.h"
#include "marqueetransferfixture.h"
#include "tags/plccomsetup.h"
#include "tags/plcdrivermanager.h"

namespace {

using WindowSteps = std::function<void(QDialog&)>;

void WhenWindowOpens(WindowSteps steps)
{
    auto* poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, steps] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || dialog->objectName() != QStringLiteral("plcComSetupDialog"))
            return;
        poll->stop();
        poll->deleteLater();
        steps(*dialog);
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    poll->start();
}

void SetNumber(QDialog& dialog, const char* name, int value)
{
    dialog.findChild<QSpinBox*>(QString::fromLatin1(name))->setValue(value);
}

void SetCell(QDialog& dialog, int row, int column, const char* text)
{
    dialog.findChild<QTableWidget*>(QStringLiteral("stationTable"))
        ->item(row, column)
        ->setText(QString::fromLatin1(text));
}

class PlcComSetupTransferTest : public MarqueeTransferTest {
protected:
    bool DownloadAndOpen()
    {
        CCommInterface comm;
        CProjectReader reader(App(), comm, &m_progress);
        const QString mainPath = App().TempFolder() + QStringLiteral("READBACK.klq");
        if (!DownloadProject(App(), reader, mainPath))
            return false;
        App().SetCurrentProjectPath(mainPath);
        App().SetEditMode(EditMode::Offline);
        return App().LoadProject();
    }

    QByteArray Body()
    {
        const std::optional<PlcAttributeFile> atr
            = PlcAttributeFile::Parse(ReadWholeFile(App().PlcDrivers().AtrPath(1)));
        return atr ? atr->body : QByteArray();
    }
};

TEST_F(PlcComSetupTransferTest, SettingsMadeInTheWindowSurviveSaveReopenWriteAndReadBack)
{
    struct Case {
        const char* what;
        PlcIdentifier driver;
        const char* address;
        WindowSteps steps;
        QByteArray body;
    };
    const Case cases[] = {
        {"Modbus RTU", kModbusRtu, "400001", [](QDialog& d) { SetNumber(d, "slaveAddress", 33); },
         B({0x01, 0x21, 0x80, 0x25, 0x00, 0x00, 0x08, 0x02, 0x01, 0xE8, 0x03, 0xF4, 0x01, 0x03})},
        {"DF1",
         {0x01, 0x01},
         "N7:0",
         [](QDialog& d) { SetNumber(d, "marqueeNode", 9); },
         B({0x02, 0x01, 0x00, 0x4B, 0x00, 0x00, 0x00, 0x01, 0x00, 0xE8, 0x03, 0xF4, 0x01, 0x03, 0x09})},
        {"ControlLogix",
         {0x01, 0x20},
         "1>Speed",
         [](QDialog& d) { SetCell(d, 0, 1, "10.20.30.40"); },
         B({0x01, 0x01, 0x0A, 0x14, 0x1E, 0x28, 0x00, 0x64, 0x00})},
        {"QZEther",
         {0x21, 0x01},
         "1:40001",
         [](QDialog& d) { SetCell(d, 0, 3, "7"); },
         B({0x01, 0x01, 0xC0, 0xA8, 0x01, 0x14, 0xF6, 0x01, 0x07})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunningSim sim({});
        UseSim(sim);
        App().SetDeviceType(kOndrel);
        const QString file = m_test.Path(QStringLiteral("documents/%1.vlx").arg(c.driver[0] * 256 + c.driver[1]));
        ASSERT_TRUE(App().OpenProjectFile(file, c.driver));
        CPlcDriverManager& drivers = App().PlcDrivers();
        if (drivers.NeedsConfiguration()) {
            ASSERT_TRUE(drivers.InitializeConfiguration());
        }
        WhenWindowOpens(c.steps);
        ASSERT_EQ(CPlcComSetup(drivers, App().Tags()).Run(1), CPlcComSetup::Outcome::Changed);
        EXPECT_EQ(Body(), c.body) << "window";
        const std::optional<ValidatedAddress> valid = drivers.Validate(1, QString::fromLatin1(c.address));
        ASSERT_TRUE(valid);
        CTagList speed;
        speed.index = 1;
        speed.name = QStringLiteral("SPEED");
        speed.tagType = TAG_TYPE_PLC;
        speed.dataType = UNSIGNED_INT_16;
        speed.address = valid->address;
        speed.mapData = valid->mapData;
        App().Tags().Append(speed);

        App().TagsModified = true;
        ASSERT_TRUE(App().SaveProject()) << Joined(Shown());
        EXPECT_EQ(Body(), c.body) << "save";
        ASSERT_TRUE(App().CloseProject());
        ASSERT_TRUE(App().OpenProjectFile(file)) << Joined(Shown());
        EXPECT_EQ(Body(), c.body) << "reopen";

        m_test.Ui().QueueAnswers({MessageBoxButton::No});
        ASSERT_TRUE(Write().success) << Joined(Shown());
        ASSERT_TRUE(App().CloseProject());
        ASSERT_TRUE(DownloadAndOpen()) << Joined(Shown());
        EXPECT_EQ(Body(), c.body) << "read back";
        ASSERT_TRUE(App().CloseProject());
        m_test.Ui().Clear();
    }
}

}  // namespace
