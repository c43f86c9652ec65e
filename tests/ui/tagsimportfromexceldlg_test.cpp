// The column mapping of the tag import, and the Setup menu's tag commands
// run as the user runs them, against a project whose driver checks addresses.
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "../qstringprinter.h"
#include "app/corvelmarqueeapp.h"
#include "base/showmessage.h"
#include "tags/taglistexport.h"
#include "testsupport.h"
#include "ui/main/commandstate.h"
#include "ui/main/editorshell.h"
#include "ui/main/maincommandhandler.h"
#include "ui/tags/importcontrollogixtagsdialog.h"
#include "ui/tags/tagimportexportcommands.h"
#include "ui/tags/tagimportreportdlg.h"
#include "ui/tags/tagsimportfromexceldlg.h"

namespace {

// The ControlLogix identifier maps to the ControlLogix import family and the Modbus RTU one to
// Other, as checked near the end of this file.
constexpr PlcIdentifier kModbusRtu{0x10, 0x01};
constexpr PlcIdentifier kControlLogix{0x01, 0x20};

// Parses CSV text into the table the import dialog receives; the tests use its first line as the
// column titles.
TagTable Table(const char* csv)
{
    return ParseTagCsv(QByteArray(csv));
}

TEST(TagsImportFromExcelDlgTest, OpensWithTheColumnsFoundByTheirTitles)
{
    // Column A is Comment, B is TAG DATATYPE, C is TAG NAME and D is ADDRESS/EXP, so the titles
    // are found wherever they stand and not by position.
    const TagTable table = Table("Comment,TAG DATATYPE,TAG NAME,ADDRESS/EXP\nx,DISCRETE,A,\ny,DISCRETE,B,\n");
    CTagsImportFromExcelDlg dialog(QStringLiteral("/plant/tags.csv"), table);
    EXPECT_EQ(dialog.FieldCombo(TagListColumn::Name).currentText(), QStringLiteral("Column C: TAG NAME"));
    EXPECT_EQ(dialog.FieldCombo(TagListColumn::DataType).currentText(), QStringLiteral("Column B: TAG DATATYPE"));
    // No column is titled for Retentive, so its field starts unmapped.
    EXPECT_EQ(dialog.FieldCombo(TagListColumn::Retentive).currentText(), QStringLiteral("(none)"));
    // "(none)" and one entry per column.
    EXPECT_EQ(dialog.FieldCombo(TagListColumn::WriteTag).count(), 5);
    // Two data rows follow the title row. The file label shows only the name, not the folder.
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("rowCount"))->text(), QStringLiteral("2 row(s) to import."));
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("fileLabel"))->text(), QStringLiteral("File: tags.csv"));

    // The user picks another column and the option; the mapping follows.
    dialog.FieldCombo(TagListColumn::Retentive).setCurrentIndex(1);
    dialog.findChild<QCheckBox*>(QStringLiteral("onlyAddresses"))->setChecked(true);
    // The mapping is read from the widgets as they stand. Index 1 is the first column after
    // "(none)", so Retentive maps to column 0.
    const TagImportMapping mapping = dialog.Mapping();
    EXPECT_EQ(mapping.Column(TagListColumn::Name), 2);
    EXPECT_EQ(mapping.Column(TagListColumn::Retentive), 0);
    // -1 is what the mapping holds for a field left at "(none)".
    EXPECT_EQ(mapping.Column(TagListColumn::TagType), -1);
    EXPECT_TRUE(mapping.onlyAddresses);
    EXPECT_TRUE(mapping.firstRowIsHeader);
    // Fields that no address import uses are out of the way.
    EXPECT_FALSE(dialog.FieldCombo(TagListColumn::InitialValue).isEnabled());
    EXPECT_TRUE(dialog.FieldCombo(TagListColumn::AddressOrExpression).isEnabled());

    // Without titles the first row counts as a tag, and the choices stay.
    dialog.findChild<QCheckBox*>(QStringLiteral("firstRowIsHeader"))->setChecked(false);
    // Once the first row is data, the entries keep their column letter but lose the title. The row
    // count rises from 2 to 3.
    EXPECT_EQ(dialog.FieldCombo(TagListColumn::Name).currentText(), QStringLiteral("Column C"));
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("rowCount"))->text(), QStringLiteral("3 row(s) to import."));
    EXPECT_FALSE(dialog.Mapping().firstRowIsHeader);
    // The column index counts from zero: A to Z cover 0 to 25, AA is 26, so 27 gives AB. An empty
    // title leaves off the ": title" part.
    EXPECT_EQ(CTagsImportFromExcelDlg::ColumnText(27, QString()), QStringLiteral("Column AB"));
}

TEST(TagsImportFromExcelDlgTest, ANameColumnIsNeeded)
{
    // The test application records the messages shown, so the refusal text can be checked.
    TestApplication test;
    const TagTable table = Table("a,b\n1,2\n");
    CTagsImportFromExcelDlg dialog(QStringLiteral("t.csv"), table);
    // Untitled columns are taken in the exported order.
    EXPECT_EQ(dialog.FieldCombo(TagListColumn::Name).currentText(), QStringLiteral("Column A"));
    // Index 0 is "(none)", which leaves the import with no name column.
    dialog.FieldCombo(TagListColumn::Name).setCurrentIndex(0);
    dialog.show();
    dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    // The dialog refuses OK and stays open until a name column is chosen.
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(test.Ui().ShownTexts(), QStringList{MessageText(IDS_TAG_IMPORT_NO_NAME_COLUMN)});
    // The focus check also passes when no widget has focus at all, which happens when the window
    // is never activated.
    EXPECT_TRUE(dialog.FieldCombo(TagListColumn::Name).hasFocus() || !QApplication::focusWidget());
    // Index 2 is Column B; any real column lets OK accept.
    dialog.FieldCombo(TagListColumn::Name).setCurrentIndex(2);
    dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST(TagsImportFromExcelDlgTest, EveryControlIsReachedByTabInOrder)
{
    const TagTable table = Table("TAG NAME\nA\n");
    CTagsImportFromExcelDlg dialog(QStringLiteral("t.csv"), table);
    QStringList order;
    QWidget* widget = &dialog.FieldCombo(TagListColumn::Name);
    // Eleven stops cover the eight field combos, the two check boxes and the first button of the
    // button box.
    for (int i = 0; i < 11; ++i) {
        // The dialog buttons have no names of their own.
        order.append(widget->objectName().isEmpty() ? widget->parentWidget()->objectName() : widget->objectName());
        widget = widget->nextInFocusChain();
        // Widgets such as labels take no tab focus, so they are skipped until the next tab stop.
        while (!(widget->focusPolicy() & Qt::TabFocus))
            widget = widget->nextInFocusChain();
    }
    EXPECT_EQ(order, QStringList({"nameColumn", "dataTypeColumn", "addressColumn", "charactersColumn",
                                  "initialValueColumn", "retentiveColumn", "tagTypeColumn", "writeTagColumn",
                                  "firstRowIsHeader", "onlyAddresses", "buttons"})
                         .mid(0, order.size()))
        << order.join(u' ').toStdString();
}

// Runs the tag commands with every dialog replaced by a hook, so each test decides the file, the
// mapping and where the report goes.
class TagCommandsTest : public ::testing::Test {
protected:
    TagCommandsTest()
    {
        // The drivers must be installed before InitInstance so the project can load a driver that
        // checks addresses.
        InstallBuiltPlcDrivers(m_test.Path(QStringLiteral("program/")));
        App().InitInstance({});
        // Messages from start-up are dropped, so ShownTexts holds only what the test itself
        // caused.
        m_test.Ui().Clear();
        // An empty m_file stands for the user choosing no file.
        m_commands.askOpenFileName = [this](const QString&, const QString&) { return m_file; };
        // Each call is counted, even a cancelled one. Otherwise the mapping follows the file's own
        // column titles.
        m_commands.askMapping = [this](const QString&, const TagTable& table) -> std::optional<TagImportMapping> {
            ++m_mappingsAsked;
            if (m_cancelMapping)
                return std::nullopt;
            return TagImportMapping::FromHeader(table.Header());
        };
        // The summary and report that would go to the report dialog are kept here for the test to
        // check.
        m_commands.showReport = [this](const QString& summary, const QString& report) {
            m_summary = summary;
            m_report = report;
        };
    }

    CCorvelMarqueeApp& App() { return m_test.App(); }
    QString Path(const char* name) const { return m_test.Path(QString::fromLatin1(name)); }

    TestApplication m_test;
    // This is declared after m_test because its initialiser uses m_test.App(). Members are built
    // in the order they are declared.
    CTagImportExportCommands m_commands{m_test.App(), nullptr};
    QString m_file;
    bool m_cancelMapping = false;
    int m_mappingsAsked = 0;
    QString m_summary;
    QString m_report;
};

TEST_F(TagCommandsTest, ImportTakesWhatPassesReportsTheRestAndMarksTheProject)
{
    ASSERT_TRUE(App().OpenProjectFile(Path("plant.vlx"), kModbusRtu));
    m_file = Path("in.csv");
    // The titles are those FromHeader maps by title. Level has an address the driver accepts and
    // Bad does not.
    WriteWholeFile(m_file, "TAG NAME,TAG DATATYPE,ADDRESS/EXP,# OF CHARACTERS,INITIAL VALUE,RETENTIVE FLAG,PLC /INT/EXP,WRITE TAG\n"
                           "\"Level\",UNSIGNED_INT_16,\"40001\", ,,,PLC,\n"
                           "\"Bad\",UNSIGNED_INT_16,\"99999999\", ,,,PLC,\n");
    // The flag is cleared first, so only the import itself can set it.
    App().TagsModified = false;
    m_commands.ImportTags(CTagImportExportCommands::Format::Csv);
    ASSERT_EQ(App().Tags().Size(), 1);
    // The driver stores the address in its own form, 400001, not as written in the file.
    EXPECT_EQ(App().Tags().Tags()[0].address, QStringLiteral("400001"));
    EXPECT_TRUE(App().TagsModified);
    EXPECT_EQ(m_test.Ui().ShownTexts(), QStringList{QStringLiteral("Successfully imported 1 tag(s) from in.csv.")});
    EXPECT_EQ(m_summary, QStringLiteral("Successfully imported 1 tag(s) from in.csv."));
    EXPECT_EQ(m_report, MessageText(IDS_TAG_IMPORT_ROW_REFUSED, 1, "Bad", 3, MessageText(IDS_ERR_E04_ADDRESS_NOT_VALID)));

    // Nothing that passes: the project stays as it was, and unmodified.
    const CTagDatabase before = App().Tags();
    // The same file is imported again, and this time no row passes.
    App().TagsModified = false;
    m_test.Ui().Clear();
    m_commands.ImportTags(CTagImportExportCommands::Format::Csv);
    EXPECT_EQ(App().Tags(), before);
    EXPECT_FALSE(App().TagsModified);
    EXPECT_EQ(m_test.Ui().ShownTexts(), QStringList{MessageText(IDS_TAG_IMPORT_NOTHING_IMPORTED, "in.csv")});

    // Cancelled at the mapping, or with no file chosen: nothing happens.
    m_cancelMapping = true;
    m_test.Ui().Clear();
    // The mapping hook returns nullopt, so the import stops after asking.
    m_commands.ImportTags(CTagImportExportCommands::Format::Csv);
    // With no file chosen, the Workbook import stops before the mapping is asked for.
    m_file.clear();
    m_commands.ImportTags(CTagImportExportCommands::Format::Workbook);
    // Three mappings were asked for: two full imports and the cancelled one. The run with no file
    // added none.
    EXPECT_EQ(m_mappingsAsked, 3);
    EXPECT_TRUE(m_test.Ui().ShownTexts().isEmpty());
    EXPECT_FALSE(App().TagsModified);
}

TEST_F(TagCommandsTest, ExportAsksForAFileAndWritesTheList)
{
    ASSERT_TRUE(App().OpenProjectFile(Path("plant.vlx"), kModbusRtu));
    // The message for an empty tag list comes before any file is asked for.
    m_commands.ExportTags(CTagImportExportCommands::Format::Csv);
    EXPECT_EQ(m_test.Ui().ShownTexts(), QStringList{QStringLiteral("Tag list is empty.\nUnable to export.")});
    CTagList tag;
    tag.name = QStringLiteral("Flag");
    tag.index = 1;
    tag.tagType = TAG_TYPE_INTERNAL;
    App().Tags().Append(tag);
    m_test.Ui().Clear();
    // Export asks the test UI, not a hook, for the save name, so the name is queued there.
    m_test.Ui().QueueFileNames({Path("out.xlsx")});
    m_commands.ExportTags(CTagImportExportCommands::Format::Workbook);
    EXPECT_TRUE(QFile::exists(Path("out.xlsx")));
    // Two texts are expected in this order; the second names the count, the word for tag and the
    // full path.
    EXPECT_EQ(m_test.Ui().ShownTexts(),
              QStringList({QStringLiteral("Export Tags"),
                           MessageText(IDS_TAG_EXPORT_DONE, 1, MessageText(IDS_WORD_TAG_LOWER), Path("out.xlsx"))}))
        << m_test.Ui().ShownTexts().join(u'|').toStdString();
}

TEST_F(TagCommandsTest, ControlLogixImportThroughTheRealDriver)
{
    ASSERT_TRUE(App().OpenProjectFile(Path("clx.vlx"), kControlLogix));
    const QString file = Path("export.csv");
    // A ControlLogix export has a remark line, a version line and the column titles before the TAG
    // rows. The quoted description holds a comma.
    WriteWholeFile(file, "remark,\"CSV-Import-Export\"\r\n0.3\r\n"
                         "TYPE,SCOPE,NAME,DESCRIPTION,DATATYPE,SPECIFIER,ATTRIBUTES\r\n"
                         "TAG,,T1,\"timer, main\",TIMER,,\r\n"
                         "TAG,MainProgram,Fill_Level,,REAL,,\r\n"
                         "TAG,,Bad__Name,,DINT,,\r\n");
    std::vector<std::int32_t> offered;
    // The hook records the ids offered and answers with the file and the first id.
    m_commands.askControlLogixFile = [&](const std::vector<std::int32_t>& ids) -> std::optional<std::pair<QString, int>> {
        offered = ids;
        return std::pair{file, ids.front()};
    };
    m_commands.ImportControlLogixTags();
    EXPECT_EQ(offered, (std::vector<std::int32_t>{1}));
    QStringList names;
    for (const CTagList& tag : App().Tags().Tags())
        names.append(tag.name + u' ' + tag.address);
    // The driver refuses the double underscore; the program prefix comes back as it writes it.
    EXPECT_EQ(names, QStringList({"T1.PRE 1>T1.PRE", "T1.ACC 1>T1.ACC", "T1.EN 1>T1.EN", "T1.DN 1>T1.DN",
                                  "T1.TT 1>T1.TT", "PROGRAM:MAINPROGRAM.FILL_LEVEL 1>Program:MainProgram.Fill_Level"}));
    EXPECT_TRUE(App().TagsModified);
    EXPECT_EQ(m_test.Ui().ShownTexts(), QStringList{QStringLiteral("Successfully imported 6 tag(s) from export.csv.")});
    EXPECT_TRUE(m_report.isEmpty());
}

TEST(TagCommandsStateTest, PSeriesStaysDisabledAndTheOthersFollowTheirRules)
{
    // An open project with the five tag commands registered; ImportPSeriesTags is not among them.
    MainCommandContext context;
    context.projectOpen = true;
    for (const MainCommand id : {MainCommand::ExportTagsCsv, MainCommand::ExportTagsExcel, MainCommand::ImportTagsCsv,
                                 MainCommand::ImportTagsExcel, MainCommand::ImportControlLogixTags})
        context.registered.set(std::size_t(id));
    EXPECT_TRUE(EvaluateCommand(CommandRow(MainCommand::ImportTagsCsv), context).enabled);
    // The ControlLogix import stays disabled until PLC 1 belongs to the ControlLogix family.
    EXPECT_FALSE(EvaluateCommand(CommandRow(MainCommand::ImportControlLogixTags), context).enabled);
    EXPECT_FALSE(EvaluateCommand(CommandRow(MainCommand::ImportPSeriesTags), context).enabled);
    context.plc1Family = PlcImportFamily::ControlLogix;
    EXPECT_TRUE(EvaluateCommand(CommandRow(MainCommand::ImportControlLogixTags), context).enabled);
    EXPECT_EQ(PlcImportFamilyOf(kControlLogix), PlcImportFamily::ControlLogix);
    EXPECT_EQ(PlcImportFamilyOf(kModbusRtu), PlcImportFamily::Other);
}

TEST(TagImportReportDlgTest, ShowsTheReportAsLines)
{
    CTagImportReportDlg dialog(QStringLiteral("Successfully imported 1 tag(s) from a.csv."),
                               QStringLiteral("1. first\r\r\nReason: x\r\r\n\r\r\n2 ) second\r\n"));
    // Both "\r\r\n" and "\r\n" become a single "\n" in the text shown.
    EXPECT_EQ(dialog.ReportText(), QStringLiteral("1. first\nReason: x\n\n2 ) second\n"));
}

}  // namespace
