// The address controls a driver creates inside the editor's widgets.
#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include "app/corvelmarqueeapp.h"
#include "testsupport.h"

namespace {

// PLC identifier {0x10, 0x01} is the Modbus RTU pair from kDrivers below. The steps follow one set
// of controls through its whole life: created in a given parent, written and read back, hinted for
// a data type, disabled, then removed, with calls made after removal.
TEST(PlcAddressUi, TheDriverControlsLiveInsideTheParentItIsGiven) {
  TestApplication test;
  InstallBuiltPlcDrivers(test.Path(QStringLiteral("program")));
  CCorvelMarqueeApp &app = test.App();
  app.InitInstance({});
  ASSERT_TRUE(app.OpenProjectFile(
      test.Path(QStringLiteral("documents/plant.vlx")), {0x10, 0x01}));
  CPlcDriverManager &drivers = app.PlcDrivers();

  QWidget dialog;
  new QVBoxLayout(&dialog);
  // The widget gets its layout before AddressUiInit is called. The returned handle is opaque; it
  // is cast to QWidget below only to check its parent and its enabled state.
  void *handle = drivers.AddressUiInit(1, &dialog);
  ASSERT_NE(handle, nullptr);
  auto *edit = dialog.findChild<QLineEdit *>(QStringLiteral("plcAddressEdit"));
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(static_cast<QWidget *>(handle)->parentWidget(), &dialog);

  // AddressUiSet writes straight into the driver's field. Setting the field's text then shows that
  // AddressUiGet reads the field's current text, not a copy kept from the last Set.
  drivers.AddressUiSet(1, QStringLiteral("400012"));
  EXPECT_EQ(edit->text(), QStringLiteral("400012"));
  edit->setText(QStringLiteral("300001"));
  EXPECT_EQ(drivers.AddressUiGet(1), QStringLiteral("300001"));
  // Naming DISCRETE as the tag's data type makes the driver fill its hint label, so the label's
  // text depends on the data type chosen.
  drivers.AddressUiDataType(1, DISCRETE);
  EXPECT_FALSE(dialog.findChild<QLabel *>(QStringLiteral("plcAddressHint"))
                   ->text()
                   .isEmpty());
  drivers.AddressUiEnable(1, false);
  EXPECT_FALSE(static_cast<QWidget *>(handle)->isEnabled());

  // After AddressUiExit the field can no longer be found under the parent, so the controls have
  // left the widget, not just been hidden.
  drivers.AddressUiExit(1);
  EXPECT_EQ(dialog.findChild<QLineEdit *>(QStringLiteral("plcAddressEdit")),
            nullptr);
  // Calls after the controls are gone do nothing.
  drivers.AddressUiSet(1, QStringLiteral("400001"));
  // The Set before this was ignored, and Get now returns an empty string rather than the last
  // address.
  EXPECT_TRUE(drivers.AddressUiGet(1).isEmpty());
  app.CloseProject();
}

// A small tag dialog as the tag entry dialog will host the controls: a name
// field, the driver's controls, then OK and Cancel.
class AddressTestDialog final : public QDialog {
public:
  // The name field, the driver's controls and the buttons are created in that order. The tab order
  // is set only when the driver returned controls, because setTabOrder would otherwise be given a
  // null widget.
  AddressTestDialog(CPlcDriverManager &drivers, int plc)
      : m_drivers(drivers), m_plc(plc) {
    auto *layout = new QVBoxLayout(this);
    name = new QLineEdit(this);
    layout->addWidget(name);
    controls = static_cast<QWidget *>(drivers.AddressUiInit(plc, this));
    buttons = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    if (controls != nullptr) {
      setTabOrder(name, controls);
      setTabOrder(controls, buttons->button(QDialogButtonBox::Ok));
    }
  }
  // Each dialog removes its controls when destroyed. Because of this, the loop test can check
  // AddressUiGet right after the dialog's scope ends.
  ~AddressTestDialog() override { m_drivers.AddressUiExit(m_plc); }

  // The field belongs to the driver, so it is looked up by object name on every call. The result
  // is null once the controls are gone.
  QLineEdit *Edit() const {
    return findChild<QLineEdit *>(QStringLiteral("plcAddressEdit"));
  }
  QString Status() const {
    // This assumes the driver created a label named plcAddressStatus inside the dialog.
    return findChild<QLabel *>(QStringLiteral("plcAddressStatus"))->text();
  }
  // Types as the user would, key by key, after clearing the field.
  void Type(const QString &text) {
    Edit()->clear();
    // keyClicks sends one key event per character, so the driver checks the text after each key as
    // it would for a user, not once for a whole setText.
    QTest::keyClicks(Edit(), text);
  }

  QLineEdit *name = nullptr;
  QWidget *controls = nullptr;
  QDialogButtonBox *buttons = nullptr;

private:
  // This is held by reference, so the manager must outlive the dialog; the destructor calls into
  // it.
  CPlcDriverManager &m_drivers;
  int m_plc;
};

// Closing the project unloads the driver; its controls, which run the
// driver's code, must not outlive it inside a dialog still open.
TEST(PlcAddressUi, ClosingTheProjectRemovesTheControlsBeforeTheDriverGoes)
{
    TestApplication test;
    InstallBuiltPlcDrivers(test.Path(QStringLiteral("program")));
    CCorvelMarqueeApp& app = test.App();
    app.InitInstance({});
    ASSERT_TRUE(app.OpenProjectFile(test.Path(QStringLiteral("documents/plant.vlx")), {0x01, 0x01}));
    QDialog dialog;
    new QVBoxLayout(&dialog);
    ASSERT_NE(app.PlcDrivers().AddressUiInit(1, &dialog), nullptr);
    app.CloseProject();
    EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("plcAddressEdit")), nullptr);
    EXPECT_EQ(dialog.findChild<QGroupBox*>(QStringLiteral("plcAddressGroup")), nullptr);
}

// Each row describes one built driver: an address typed loosely, the canonical form the driver
// rebuilds from it, an address the driver refuses, and a data type the canonical address cannot
// hold. The reason strings are matched as substrings of the status line.
struct DriverCase {
  const char *name;
  PlcIdentifier plc;
  TAG_DATA_TYPE validType; // a type the address holds
  const char *typed;       // valid, not in canonical form
  const char *canonical;
  const char *invalid;
  const char *invalidReason;
  TAG_DATA_TYPE mismatchType; // a type the canonical address cannot hold
  const char *mismatchReason;
};

// In every row the typed text differs from the canonical text, so the canonical form must come
// from the driver. For example, DF1 turns "n7:12" into "N7:12", Modbus RTU turns "40001" into
// "400001", and QZEther turns "1:400001" into "1:40001".
const DriverCase kDrivers[] = {
    {"Modbus RTU",
     {0x10, 0x01},
     SIGNED_INT_16,
     "40001",
     "400001",
     "20001",
     "first digit is the area",
     DISCRETE,
     "name a bit, e.g. 400001.0"},
    {"DF1",
     {0x01, 0x01},
     SIGNED_INT_16,
     "n7:12",
     "N7:12",
     "N7:300",
     "file type N holds integers; word 0-255",
     FLOATING_PT_32,
     "needs a float file"},
    {"ControlLogix",
     {0x01, 0x20},
     DISCRETE,
     "1>program:Main.Flags.5",
     "1>Program:Main.Flags.5",
     "1>Level__Two",
     "double underscore",
     FLOATING_PT_32,
     "holds Discrete only"},
    {"QZEther",
     {0x21, 0x01},
     SIGNED_INT_16,
     "1:400001",
     "1:40001",
     "1:20001",
     "first digit is the area",
     DISCRETE,
     "name a bit"},
};

TEST(PlcAddressUi, EachDriverChecksWhatIsTypedAndRebuildsItsCanonicalForm) {
  for (const DriverCase &c : kDrivers) {
    SCOPED_TRACE(c.name);
    // Each driver gets a fresh application and project, so no driver's state carries over into the
    // next row.
    TestApplication test;
    InstallBuiltPlcDrivers(test.Path(QStringLiteral("program")));
    CCorvelMarqueeApp &app = test.App();
    app.InitInstance({});
    ASSERT_TRUE(app.OpenProjectFile(
        test.Path(QStringLiteral("documents/plant.vlx")), c.plc));
    CPlcDriverManager &drivers = app.PlcDrivers();
    {
      // The dialog lives in an inner block so that its destructor runs AddressUiExit before the
      // check after the block.
      AddressTestDialog dialog(drivers, 1);
      ASSERT_NE(dialog.controls, nullptr);
      drivers.AddressUiDataType(1, c.validType);

      dialog.Type(QString::fromUtf8(c.typed));
      // The status line is a check mark followed by "Valid: " and the canonical form. For the DF1
      // row this reads "✓ Valid: N7:12" while the field still shows "n7:12".
      EXPECT_EQ(dialog.Status(), QStringLiteral("\u2713 Valid: %1")
                                     .arg(QString::fromUtf8(c.canonical)));
      EXPECT_EQ(drivers.AddressUiGet(1), QString::fromUtf8(c.canonical));
      // The field itself takes the canonical form when the user leaves it.
      EXPECT_EQ(dialog.Edit()->text(), QString::fromUtf8(c.typed));
      // Return, standing in for leaving the field, is what makes the field take the canonical
      // text.
      QTest::keyClick(dialog.Edit(), Qt::Key_Return);
      EXPECT_EQ(dialog.Edit()->text(), QString::fromUtf8(c.canonical));

      dialog.Type(QString::fromUtf8(c.invalid));
      EXPECT_TRUE(
          dialog.Status().startsWith(QStringLiteral("\u2717 Invalid: ")));
      EXPECT_TRUE(dialog.Status().contains(QString::fromUtf8(c.invalidReason)))
          << dialog.Status().toStdString();
      // An invalid text goes back as typed, for the host's own refusal.
      EXPECT_EQ(drivers.AddressUiGet(1), QString::fromUtf8(c.invalid));
      QTest::keyClick(dialog.Edit(), Qt::Key_Return);
      EXPECT_EQ(dialog.Edit()->text(), QString::fromUtf8(c.invalid));

      dialog.Type(QString::fromUtf8(c.canonical));
      // Changing only the data type makes the driver check the text again without any typing. The
      // status then names the canonical address with a cross mark and the reason.
      drivers.AddressUiDataType(1, c.mismatchType);
      EXPECT_TRUE(dialog.Status().startsWith(
          QStringLiteral("\u2717 %1: ").arg(QString::fromUtf8(c.canonical))))
          << dialog.Status().toStdString();
      EXPECT_TRUE(
          dialog.Status().contains(QString::fromUtf8(c.mismatchReason)));
      drivers.AddressUiDataType(1, c.validType);
      EXPECT_TRUE(dialog.Status().startsWith(QStringLiteral("\u2713 Valid")));

      // An empty field shows no status at all, neither valid nor invalid.
      dialog.Type(QString());
      EXPECT_TRUE(dialog.Status().isEmpty());
    }
    // With the dialog destroyed, the manager has no controls for PLC 1 and returns an empty
    // string.
    EXPECT_EQ(drivers.AddressUiGet(1), QString());
    app.CloseProject();
  }
}

TEST(PlcAddressUi, FocusAndTabOrderGoThroughTheAddressField) {
  TestApplication test;
  InstallBuiltPlcDrivers(test.Path(QStringLiteral("program")));
  CCorvelMarqueeApp &app = test.App();
  app.InitInstance({});
  ASSERT_TRUE(app.OpenProjectFile(
      test.Path(QStringLiteral("documents/plant.vlx")), {0x01, 0x01}));
  CPlcDriverManager &drivers = app.PlcDrivers();
  {
    AddressTestDialog dialog(drivers, 1);
    // The window must be shown and active, because QApplication::focusWidget only reports focus in
    // the active window.
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));

    drivers.AddressUiSet(1, QStringLiteral("N7:0"));
    // AddressUiSetFocus puts focus on the driver's field and selects its whole text, as the next
    // two checks show.
    drivers.AddressUiSetFocus(1);
    EXPECT_EQ(QApplication::focusWidget(), dialog.Edit());
    EXPECT_EQ(dialog.Edit()->selectedText(), QStringLiteral("N7:0"));
    // The driver's container comes straight after the name field in the focus chain, because the
    // constructor called setTabOrder. A Tab from the name field then lands in the address field
    // inside it.
    EXPECT_EQ(dialog.name->nextInFocusChain(), dialog.controls);
    dialog.name->setFocus();
    QTest::keyClick(dialog.name, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), dialog.Edit());
    QTest::keyClick(dialog.Edit(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(),
              dialog.buttons->button(QDialogButtonBox::Ok));

    // Disabled controls are passed over.
    drivers.AddressUiEnable(1, false);
    // Focus goes back to the name field so that Tab is tried again with the controls disabled.
    dialog.name->setFocus();
    QTest::keyClick(dialog.name, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(),
              dialog.buttons->button(QDialogButtonBox::Ok));
  }
  app.CloseProject();
}

} // namespace
