/*
 * Checks GetProjectFileName, which turns a project's main file path into a companion path by
 * swapping the extension for one picked by a numeric code, and WorkingSetFiles, which lists the
 * main file followed by its companions. A fixture gives each test its own TestApplication, so
 * messages shown by the code under test can be inspected.
 */
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include "project/projectfilename.h"
#include "testsupport.h"

namespace {

// One row: input path, type code and expected result.
struct NameCase {
    const char* path;
    int type;
    const char* expected;
};

class ProjectFileNameTest : public ::testing::Test {
protected:
    TestApplication m_test;
};

// Codes 0 to 8 and 10 to 12 are valid. The stem keeps its case while the extension is replaced
// whatever its case, and a trailing dot counts as an empty extension.
TEST_F(ProjectFileNameTest, EveryValidCodeReplacesTheExtensionOfTheFileNameOnly)
{
    const NameCase cases[] = {
        {"/p/plant.klq", 0, "/p/plant.atr"},
        {"/p/plant.klq", 1, "/p/plant.mtd"},
        {"/p/plant.klq", 2, "/p/plant.mmd"},
        {"/p/plant.klq", 3, "/p/plant.mad"},
        {"/p/plant.klq", 4, "/p/plant.mpo"},
        {"/p/plant.klq", 5, "/p/plant.tmp"},
        {"/p/plant.klq", 6, "/p/plant.tmp1"},
        {"/p/plant.klq", 7, "/p/plant.$tr"},
        {"/p/plant.klq", 8, "/p/plant.log"},
        {"/p/plant.klq", 10, "/p/plant.ats"},
        {"/p/plant.klq", 11, "/p/plant.$ts"},
        {"/p/plant.klq", 12, "/p/plant.grp"},
        // Only the text after the last dot of the name goes.
        {"/p/line.two.klq", 2, "/p/line.two.mmd"},
        {"/p/plant.tmp1", 5, "/p/plant.tmp"},
        // A dot in a folder name is not an extension.
        {"/p/v1.2/plant.klq", 1, "/p/v1.2/plant.mtd"},
        {"/p/v1.2/plant", 1, "/p/v1.2/plant.mtd"},
        {"relative/plant", 12, "relative/plant.grp"},
        {"plant", 3, "plant.mad"},
        {"/p/plant.", 4, "/p/plant.mpo"},
        {"/p/Plant.KLQ", 0, "/p/Plant.atr"},
    };
    for (const NameCase& c : cases) {
        EXPECT_EQ(GetProjectFileName(QString::fromUtf8(c.path), c.type), QString::fromUtf8(c.expected))
            << c.path << " type " << c.type;
    }
    // A valid code never shows a message.
    EXPECT_TRUE(m_test.Ui().Shown().isEmpty());
}

TEST_F(ProjectFileNameTest, InvalidCodesShowInvalidArgumentsAndKeepThePath)
{
    const QString path = QStringLiteral("/p/v1.2/plant.klq");
    // Code 9 is the gap between the valid codes. Codes from 13 up and negative codes are also
    // refused, and each refusal returns the path unchanged.
    for (const int type : {9, 13, 14, 255, -1, -100}) {
        // Cleared each time so the size check counts only this call's message.
        m_test.Ui().Clear();
        EXPECT_EQ(GetProjectFileName(path, type), path) << type;
        ASSERT_EQ(m_test.Ui().Shown().size(), 1) << type;
        EXPECT_EQ(m_test.Ui().Shown().front().text, QStringLiteral("Invalid arguments!"));
        EXPECT_EQ(m_test.Ui().Shown().front().type & MessageBoxType::IconMask, MessageBoxType::IconError);
    }
}

TEST_F(ProjectFileNameTest, WorkingSetIsTheMainFileThenTheCompanionsInFixedOrder)
{
    // After the main file come codes 0 to 4, then 10 and 12. The temporary, log and "$" names
    // (codes 5 to 8 and 11) are not part of the working set.
    const QStringList expected = {
        QStringLiteral("/p/a.b/plant.klq"), QStringLiteral("/p/a.b/plant.atr"), QStringLiteral("/p/a.b/plant.mtd"),
        QStringLiteral("/p/a.b/plant.mmd"), QStringLiteral("/p/a.b/plant.mad"), QStringLiteral("/p/a.b/plant.mpo"),
        QStringLiteral("/p/a.b/plant.ats"), QStringLiteral("/p/a.b/plant.grp"),
    };
    // A dot in the folder name "a.b" leaves the companions' folder untouched.
    EXPECT_EQ(WorkingSetFiles(QStringLiteral("/p/a.b/plant.klq")), expected);
    EXPECT_TRUE(m_test.Ui().Shown().isEmpty());
}

}  // namespace
