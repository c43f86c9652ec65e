// What each driver's address controls say while the user types: the verdict,
// the canonical form and the reason, and the help pages that explain them.
#include <QRegularExpression>
#include <functional>
#include <gtest/gtest.h>

#include "controllogix/clxaddresscheck.h"
#include "controllogix/clxaddresshelp.h"
#include "df1/df1addresscheck.h"
#include "df1/df1addresshelp.h"
#include "drivers/api/plcdriverapi.h"
#include "modbusrtu/modbusaddresscheck.h"
#include "modbusrtu/modbusaddresshelp.h"
#include "qzether/qzaddresscheck.h"
#include "qzether/qzaddresshelp.h"

using vxdriver::AddressCheck;
using vxdriver::AddressVerdict;
using vxdriver::kNoDataType;

namespace {

using Checker = std::function<AddressCheck(const QString&, int)>;

// Binds one driver's check function and help page to a display name, so every test treats the four
// drivers alike.
struct Driver {
    const char* name;
    Checker check;
    const char* helpPage;
};

// Each lambda fixes the two-argument form of CheckAddress. The overloads that take a predicate are
// called directly in StationsAndNodesTheProjectLacksAreRefused.
const Driver kModbus{"Modbus RTU", [](const QString& t, int d) { return vxmodbus::CheckAddress(t, d); },
                     vxmodbus::AddressHelpPage()};
const Driver kDf1{"DF1", [](const QString& t, int d) { return vxdf1::CheckAddress(t, d); }, vxdf1::AddressHelpPage()};
const Driver kClx{"ControlLogix", [](const QString& t, int d) { return clx::CheckAddress(t, d); },
                  clx::AddressHelpPage()};
const Driver kQz{"QZEther", [](const QString& t, int d) { return qz::CheckAddress(t, d); }, qz::AddressHelpPage()};

// One row: an address typed with a data type, where kNoDataType means none, and what the check
// must return for it.
struct CheckCase {
    const Driver* driver;
    const char* text;
    int dataType;
    AddressVerdict verdict;
    const char* canonical;  // for Valid and WrongDataType
    const char* reason;     // a part of the reason the user reads
};

// One-letter aliases keep each table row on a single line.
constexpr auto V = AddressVerdict::Valid;
constexpr auto I = AddressVerdict::Invalid;
constexpr auto W = AddressVerdict::WrongDataType;
constexpr auto E = AddressVerdict::Empty;

// Per driver, the rows cover accepted forms with their canonical spelling, refused forms with a
// fragment of the reason, and valid addresses that do not fit the chosen data type.
const CheckCase kCases[] = {
    // Modbus RTU: canonical 6-digit form, each refusal named.
    {&kModbus, "", kNoDataType, E, "", ""},
    {&kModbus, "   ", VX_PLC_TYPE_SIGNED_INT_16, E, "", ""},
    {&kModbus, " 40001 ", VX_PLC_TYPE_SIGNED_INT_16, V, "400001", ""},
    {&kModbus, "40001.03", VX_PLC_TYPE_DISCRETE, V, "400001.3", ""},
    {&kModbus, "00017", VX_PLC_TYPE_DISCRETE, V, "000017", ""},
    {&kModbus, "4001", kNoDataType, I, "", "5 digits (40001) or 6 digits"},
    {&kModbus, "40001x", kNoDataType, I, "", "only digits"},
    {&kModbus, "20001", kNoDataType, I, "", "first digit is the area"},
    {&kModbus, "40000", kNoDataType, I, "", "holding register 1-9999 in the 5-digit form"},
    {&kModbus, "465537", kNoDataType, I, "", "1-65536 in the 6-digit form"},
    {&kModbus, "00001.2", kNoDataType, I, "", "only registers take .bit"},
    {&kModbus, "400001.16", kNoDataType, I, "", "register bits are 0-15"},
    {&kModbus, "4000011234", kNoDataType, I, "", "too long"},
    {&kModbus, "400001", VX_PLC_TYPE_DISCRETE, W, "400001", "name a bit, e.g. 400001.0"},
    {&kModbus, "100001", VX_PLC_TYPE_SIGNED_INT_16, W, "100001", "discrete input holds Discrete only"},
    {&kModbus, "400001.3", VX_PLC_TYPE_UNSIGNED_INT_16, W, "400001.3", "register bit holds Discrete only"},
    {&kModbus, "465536", VX_PLC_TYPE_FLOATING_PT_32, W, "465536", "465536 is the last"},
    {&kModbus, "465535", VX_PLC_TYPE_FLOATING_PT_32, V, "465535", ""},
    // DF1: upper case, members after a dot, a bit through the file as element and bit.
    {&kDf1, "n7:0", VX_PLC_TYPE_SIGNED_INT_16, V, "N7:0", ""},
    {&kDf1, "t4:0/dn", VX_PLC_TYPE_DISCRETE, V, "T4:0.DN", ""},
    {&kDf1, "B3/16", VX_PLC_TYPE_DISCRETE, V, "B3:1/0", ""},
    {&kDf1, "o0:3", kNoDataType, V, "O:3", ""},
    {&kDf1, "N7:256", kNoDataType, I, "", "file type N holds integers; word 0-255"},
    {&kDf1, "N7", kNoDataType, I, "", "file type N holds integers; write file:word, e.g. N7:0"},
    {&kDf1, "N2:0", kNoDataType, I, "", "file number 3-255"},
    {&kDf1, "X7:0", kNoDataType, I, "", "no file type X"},
    {&kDf1, "7:0", kNoDataType, I, "", "start with the file type"},
    {&kDf1, "O5:0", kNoDataType, I, "", "O is file 0 only"},
    {&kDf1, "T4:0.XX", kNoDataType, I, "", "members .PRE .ACC .EN .TT .DN"},
    {&kDf1, "N7:0/16", kNoDataType, I, "", "bit 0-15"},
    {&kDf1, "L10:0/32", kNoDataType, I, "", "bit 0-31"},
    {&kDf1, "F8:0/1", kNoDataType, I, "", "no bits, just F8:0"},
    {&kDf1, "B3/4096", kNoDataType, I, "", "bit through the file 0-4095"},
    {&kDf1, "N7:\u00e90", kNoDataType, I, "", "letters, digits"},
    {&kDf1, "N7:0", VX_PLC_TYPE_FLOATING_PT_32, W, "N7:0", "needs a float file, e.g. F8:0"},
    {&kDf1, "N7:0/3", VX_PLC_TYPE_SIGNED_INT_16, W, "N7:0/3", "is a bit: Discrete only"},
    {&kDf1, "N7:0", VX_PLC_TYPE_DISCRETE, W, "N7:0", "Discrete needs a bit, e.g. N7:0/0"},
    {&kDf1, "T4:0.ACC", VX_PLC_TYPE_DISCRETE, W, "T4:0.ACC", "status bit, e.g. T4:0.DN"},
    {&kDf1, "F8:0", VX_PLC_TYPE_SIGNED_INT_16, W, "F8:0", "FloatingPoint 32 bit only"},
    {&kDf1, "N7:255", VX_PLC_TYPE_SIGNED_INT_32, W, "N7:255", "N7:255 is the last of the file"},
    {&kDf1, "T4:0.PRE", VX_PLC_TYPE_SIGNED_INT_32, W, "T4:0.PRE", "8- and 16-bit types only"},
    {&kDf1, "ST9:0", VX_PLC_TYPE_ASCII_STRING, V, "ST9:0", ""},
    // ControlLogix: the typed spelling stays, the program prefix is normalised.
    {&kClx, "1>program:MainProgram.Fill_Level", VX_PLC_TYPE_FLOATING_PT_32, V, "1>Program:MainProgram.Fill_Level", ""},
    {&kClx, "1>Status.5", VX_PLC_TYPE_DISCRETE, V, "1>Status.5", ""},
    {&kClx, "1>Status.5", VX_PLC_TYPE_SIGNED_INT_16, W, "1>Status.5", "holds Discrete only"},
    {&kClx, "Motor_Speed", kNoDataType, I, "", "station>tag name"},
    {&kClx, "0>Motor", kNoDataType, I, "", "station 1-255"},
    {&kClx, "1>2Motor", kNoDataType, I, "", "starts with a letter or '_'"},
    {&kClx, "1>Motor__Speed", kNoDataType, I, "", "double underscore"},
    {&kClx, "1>Grid[1,2,3,4]", kNoDataType, I, "", "at most 3 dimensions"},
    {&kClx, "1>Status.32", kNoDataType, I, "", "0-31"},
    // QZEther: node and register, 5 digits up to 9999.
    {&kQz, "1:400001", VX_PLC_TYPE_SIGNED_INT_16, V, "1:40001", ""},
    {&kQz, "2:465536", VX_PLC_TYPE_UNSIGNED_INT_16, V, "2:465536", ""},
    {&kQz, "2:465536", VX_PLC_TYPE_SIGNED_INT_32, W, "2:465536", "is the last"},
    {&kQz, "1:00001", VX_PLC_TYPE_SIGNED_INT_16, W, "1:00001", "coil holds Discrete only"},
    {&kQz, "1:40001", VX_PLC_TYPE_DISCRETE, W, "1:40001", "name a bit"},
    {&kQz, "40001", kNoDataType, I, "", "node:register"},
    {&kQz, "248:40001", kNoDataType, I, "", "node 1-247"},
    {&kQz, "1:20001", kNoDataType, I, "", "first digit is the area"},
    {&kQz, "1:00001.2", kNoDataType, I, "", "input and holding registers only"},
};

TEST(AddressCheck, EachDriverGivesItsVerdictCanonicalFormAndReason)
{
    for (const CheckCase& c : kCases) {
        // One loop runs every row, so the trace names the driver, the text and the type.
        SCOPED_TRACE(std::string(c.driver->name) + " \"" + c.text + "\" type " + std::to_string(c.dataType));
        const AddressCheck check = c.driver->check(QString::fromUtf8(c.text), c.dataType);
        EXPECT_EQ(check.verdict, c.verdict);
        // canonical is compared for every verdict, so Invalid and Empty rows expect an empty
        // string.
        EXPECT_EQ(check.canonical, QString::fromUtf8(c.canonical));
        // Only a fragment of the reason is matched, so the rest of the wording may change. For
        // Valid and Empty, the reason must be empty.
        if (c.verdict == I || c.verdict == W)
            EXPECT_TRUE(check.reason.contains(QString::fromUtf8(c.reason))) << check.reason.toStdString();
        else
            EXPECT_TRUE(check.reason.isEmpty()) << check.reason.toStdString();
    }
}

TEST(AddressCheck, TheCanonicalFormIsItselfValidAndUnchanged)
{
    for (const CheckCase& c : kCases) {
        // Only Valid rows are fed back. For example, " 40001 " became "400001", and "400001" must
        // now come back unchanged.
        if (c.verdict != V)
            continue;
        SCOPED_TRACE(std::string(c.driver->name) + " " + c.canonical);
        const AddressCheck again = c.driver->check(QString::fromUtf8(c.canonical), c.dataType);
        EXPECT_EQ(again.verdict, V);
        EXPECT_EQ(again.canonical, QString::fromUtf8(c.canonical));
    }
}

TEST(AddressCheck, StationsAndNodesTheProjectLacksAreRefused)
{
    // Only id 1 passes this predicate, so stations and nodes 7 and 3 below count as absent from
    // the project.
    const auto onlyOne = [](int id) { return id == 1; };
    EXPECT_EQ(clx::CheckAddress(QStringLiteral("1>Motor"), kNoDataType, onlyOne).verdict, V);
    const AddressCheck station = clx::CheckAddress(QStringLiteral("7>Motor"), kNoDataType, onlyOne);
    EXPECT_EQ(station.verdict, I);
    EXPECT_TRUE(station.reason.contains(QStringLiteral("station 7 is not in the project's PLC list")));

    EXPECT_EQ(qz::CheckAddress(QStringLiteral("1:40001"), kNoDataType, onlyOne).verdict, V);
    // The whole reason is compared here, which pins the exact text for an unknown node.
    EXPECT_EQ(qz::CheckAddress(QStringLiteral("3:40001"), kNoDataType, onlyOne).reason,
              QStringLiteral("node 3 is not configured on the QZEther card"));
    // A plain register goes to the first configured node, as validation sends it.
    const AddressCheck plain = qz::CheckAddress(QStringLiteral("40001"), kNoDataType, onlyOne, 1);
    EXPECT_EQ(plain.verdict, V);
    EXPECT_EQ(plain.canonical, QStringLiteral("1:40001"));
}

// Every address a help page shows as an example is one the driver takes.
TEST(AddressHelp, EveryExampleOfTheDataTypeTableIsAnAddressOfTheDriver)
{
    // Each example is a back-quoted code span. Only the page from the data-type section heading
    // onward is scanned.
    const QRegularExpression codeSpan(QStringLiteral("`([^`]+)`"));
    for (const Driver* driver : {&kModbus, &kDf1, &kClx, &kQz}) {
        SCOPED_TRACE(driver->name);
        const QString page = QString::fromUtf8(driver->helpPage);
        const qsizetype section = page.indexOf(QStringLiteral("### Which address for which data type"));
        ASSERT_GE(section, 0);
        // The section must name these data types, so its examples cover what the table explains.
        for (const QString& type : {QStringLiteral("Discrete"), QStringLiteral("FloatingPoint 32 bit"),
                                    QStringLiteral("String"), QStringLiteral("32-bit")})
            EXPECT_TRUE(page.mid(section).contains(type)) << type.toStdString();
        int examples = 0;
        for (const QRegularExpressionMatch& match : codeSpan.globalMatch(page.mid(section))) {
            const QString example = match.captured(1);
            ++examples;
            // Checked with kNoDataType, so only the syntax is judged. Any verdict but Invalid
            // passes.
            EXPECT_NE(driver->check(example, kNoDataType).verdict, I) << example.toStdString();
        }
        // A section whose table lost its code spans would fail here instead of passing with no
        // examples.
        EXPECT_GE(examples, 6);
    }
}

}  // namespace
