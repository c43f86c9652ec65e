/*
 * Tests FormatPrintf's printf-style formatting with Qt, C and std strings, and "%%" with or
 * without arguments. Also tests ShowMessage as it goes through TestApplication's recorded user
 * interface, the fallback text for an unknown message number, and the button taken when a box goes
 * unanswered.
 */
#include <gtest/gtest.h>

#include "base/showmessage.h"
#include "testsupport.h"

namespace {

TEST(ShowMessage, FormatsPrintfStyleWithAnyKindOfString)
{
    EXPECT_EQ(FormatPrintf("Error M18: File %s not found.", QStringLiteral("/p/x.mtd")),
              QStringLiteral("Error M18: File /p/x.mtd not found."));
    EXPECT_EQ(FormatPrintf("%s # %d of %s", "Message", 12, std::string("Zoë")), QStringLiteral("Message # 12 of Zoë"));
    EXPECT_EQ(FormatPrintf("%d%%", 40), QStringLiteral("40%"));
    EXPECT_EQ(FormatPrintf("100%% done"), QStringLiteral("100% done"));
    EXPECT_EQ(FormatPrintf("%c.%d", 'C', 3), QStringLiteral("C.3"));
}

TEST(ShowMessage, GoesThroughTheApplicationsUserInteraction)
{
    TestApplication test;
    // The queued answer is what the recorded interface gives for the next box, and ShowMessage
    // hands it back to the caller.
    test.Ui().QueueAnswers({MessageBoxButton::No});
    EXPECT_EQ(ShowMessage(IDS_ERR_M29_NOT_VALID_PROJECT_FILE, MessageBoxType::IconError, QStringLiteral(".txt")),
              MessageBoxButton::No);
    ASSERT_EQ(test.Ui().Shown().size(), 1);
    EXPECT_EQ(test.Ui().Shown()[0].text, QStringLiteral("Error M29: Not a valid project file (\".txt\")."));
    EXPECT_EQ(test.Ui().Shown()[0].type, MessageBoxType::IconError);
}

TEST(ShowMessage, UnknownNumberShowsTheFallbackWithAnOkButton)
{
    TestApplication test;
    test.Ui().QueueAnswers({MessageBoxButton::Cancel});
    // For an unknown number, the box shown is a plain Ok box with the fallback text, and Ok comes
    // back instead of the queued Cancel.
    EXPECT_EQ(ShowMessage(29999, MessageBoxType::YesNoCancel), MessageBoxButton::Ok);
    ASSERT_EQ(test.Ui().Shown().size(), 1);
    EXPECT_EQ(test.Ui().Shown()[0].text, QStringLiteral("Unable to load error string from resources."));
    EXPECT_EQ(test.Ui().Shown()[0].type, MessageBoxType::Ok);
}

// With no answer, the first button of the box's set counts as chosen. Icon bits added to Ok do not
// change it.
TEST(ShowMessage, UnansweredQuestionsGetTheirFirstButton)
{
    EXPECT_EQ(DefaultButtonFor(MessageBoxType::Ok | MessageBoxType::IconError), MessageBoxButton::Ok);
    EXPECT_EQ(DefaultButtonFor(36), MessageBoxButton::Yes);
    EXPECT_EQ(DefaultButtonFor(68), MessageBoxButton::Yes);
    EXPECT_EQ(DefaultButtonFor(MessageBoxType::YesNoCancel), MessageBoxButton::Yes);
    EXPECT_EQ(DefaultButtonFor(MessageBoxType::OkCancel), MessageBoxButton::Ok);
}

}  // namespace
