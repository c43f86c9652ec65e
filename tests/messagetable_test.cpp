/*
 * Checks the message string table against hand-kept expectations. A sample of texts must come back
 * from LoadMessageString byte for byte, and ids with a historical number must keep it. Unknown
 * numbers must give null. Every entry from AllMessages must be sorted by id, non-empty, unique in
 * its text, found again by its own id, and limited to the printf conversions that
 * CheckPrintfFormat accepts. The checker is exercised on its own inputs first, so that a verdict
 * on the real table means what it says.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <set>
#include <string>
#include <string_view>

#include "base/messageids.h"
#include "base/messagetable.h"

namespace {

// One sample entry; a number of 0 only asks that the id lie at or above 30000, as
// SampleTextsAreExact checks, while any other number must equal the id.
struct ExpectedMessage {
    int number;  // the historical resource number, or 0 for a number of our own
    MessageId id;
    const char* text;
};

// Written out by hand, character for character, spelling slips and spacing included.
const ExpectedMessage kExpected[] = {
    {127, IDS_ERR_M32_OLE_INIT_FAILED, "Error M32: OLE libraries initialization failed.  Reboot your system."},
    {129, IDS_SOCKETS_INIT_FAILED, "Windows sockets initialization failed."},
    {344, IDS_ERR_M29_NOT_VALID_PROJECT_FILE, "Error M29: Not a valid project file (\"%s\")."},
    {648, IDS_INVALID_ARGUMENTS, "Invalid arguments!"},
    {560, IDS_ASK_CONVERT_OLD_PROJECT,
     "This project is created by an older version of Editor.  This project would\nbe automatically converted to "
     "new format.  Do you want to keep a copy of\nyour original project?"},
    {630, IDS_ERR_T09_TAG_INDEX_NOT_FOUND,
     "Error T09: Tag index not found. \nCreating  tag with default name and making it as internal."},
    {1651, IDS_COM2_PORT_ASSIGNED_ONCE, "COM2 Port can be assigned only once."},
    {1650, IDS_COM3_PORT_ASSIGNED_ONCE, "COM3 Port can be assigned only once."},
    {839, IDS_COND_LESS_THAN, "Less Than"},
    {61220, IDS_WORD_POWERUP_MESSAGE, "Powerup Message"},
    {653, IDS_ERR_M02_UNABLE_TO_OPEN_MESSAGE_DATABASE, "Error M02:  Unable to open Message database  file."},
    {697, IDS_PRINTER_SLAVE_STRING_EXCEEDS_40,
     "Length of current message = %d.\nLength of printer/slave string should not exceed 40 characters including the "
     "embed commands."},
    {283, IDS_ABORT, "Abort"},
    {0, IDS_ERR_MSG_PROP_04_INVALID_SCROLL_RATE,
     "ERR_MSG_PROP_04: Invalid ScrollRate.\nScroll rate must be between %d and %d."},
    {0, IDS_DEVICE_CHANGE_TO_CORVEL,
     "1. Messages will loose 'Send message to Group and Unit' information.\n2. 'Select Maqruee or Marquee Group' has "
     "to be assigned for all the messages.\n"},
    {0, IDS_ASK_REPLACE_MESSAGE, "%d\n\nExisting Msg:\n%s\n\nReplace With:\n%s\n\nDo you want to replace Msg?"},
    {0, IDS_IMPORT_SUMMARY, "\r\nImported %d of %d %s(s).\r\n\r\n"},
    {0, IDS_ERR_T05_READ_WRITE_ADDRESS_REQUIRED,
     "Error T05: This object requires a Read/Write Address.  \nEntered Address : %s  is READONLY location.  \n"
     "Please enter a READWRITE location for this object;"},
    {0, IDS_ERR_E09_TAG_NAME_NOT_FOUND, "Error E09: Illegal token: tag name \" %s \" not found"},
    {0, IDS_ERR_P01_PLC_NOT_COMPATIBLE,
     "Error P01:  \" %s \"  is not compatible with \" %s \". \n\nIf you continue, any tag with an invalid PLC address "
     "will be converted to an internal tag. \nDo you want to Continue ?"},
    {0, IDS_RESOURCE_DLL_LOADING_FAILED, "%s's resource dll loading failed."},
    {0, IDS_CLX_TAG_NAME_TOO_LONG,
     "%d. Tag with name %s (Type: %s, Address %s) could not be imported.\r\r\nReason: Tag Name length excceds valid "
     "limits.\r\r\n\r\r\n"},
    {0, IDS_TND_SUPPORTED_TYPE_IDS,
     "Supported TypeId's are 1-input  2- flag 4-output  5-counter  7-number  19 -float  22 -string"},
    {0, IDS_ERR_C01_UNABLE_TO_OPEN_PORT, "Error C01: Unable to open communication port."},
    {0, IDS_ERR_C28_TIME_OUT,
     "Error C28: Incorrect Communication Packet  (Time Out Error). \nCheck cable, communication port and ports "
     "assignment on %s ."},
    {0, IDS_ERR_C29_MARQUEE_OUT_OF_MEMORY,
     "Error C29: Marquee is out of memory;  \nPlease delete few messages and try again. "},
    {0, IDS_GROUP_CONTAINS_MARQUEE, "Marquee Group \"%s\" contains this Marquee."},
    {0, IDS_ERR_M31_UNIT_NUMBER_ZERO,
     "Error M31: Unit Number must not be zero.  (Unit number zero is used for specifying all the units in a group)."},
    {0, IDS_SELECT_FIRMWARE_FILE,
     "Please select the firmware file using Browse button \nto send to the Marquee.  The firmware upgrade file is "
     "usually \nnamed as %s Xd.hex. Please select %s XX_d.hex file \n(or the file under which you have saved the "
     "upgrade file)."},
};

// Checks that every % of a printf format starts a conversion of the small set the
// messages use (%s %c %d %i %u %x %X with optional flags, width, precision and one
// 'l' for the integer ones) or is the escape %%. Returns an explanation, or "".
std::string CheckPrintfFormat(std::string_view format)
{
    // Each pass ends with i on the last byte of a conversion, so the ++i resumes on the byte after
    // it; plain text between conversions is stepped over one byte at a time.
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%')
            continue;
        std::size_t j = i + 1;
        // "%%" is a literal percent: i is moved onto the second '%' so it is not read as a new
        // conversion; in "100%% done" i goes from 3 to 4 and the scan resumes at 5.
        if (j < format.size() && format[j] == '%') {
            i = j;
            continue;
        }
        // flagsStart is kept so the %s/%c rule further down can look back over the flags and the
        // width together.
        const std::size_t flagsStart = j;
        while (j < format.size() && std::strchr("-+ 0#", format[j]) != nullptr)
            ++j;
        const bool hasFlags = j > flagsStart;
        // A '*' width is not consumed here, so in "%*d" the '*' reaches the conversion test and is
        // rejected as an unknown letter.
        while (j < format.size() && format[j] >= '0' && format[j] <= '9')
            ++j;
        bool hasPrecision = false;
        if (j < format.size() && format[j] == '.') {
            ++j;
            const std::size_t digitsStart = j;
            while (j < format.size() && format[j] >= '0' && format[j] <= '9')
                ++j;
            // A dot must carry at least one digit; "%.d" stops here.
            if (j == digitsStart)
                return "precision without digits at offset " + std::to_string(i);
            hasPrecision = true;
        }
        bool isLong = false;
        // Only one 'l' is taken, so in "%lld" the second 'l' becomes the conversion letter and
        // fails the final test.
        if (j < format.size() && format[j] == 'l') {
            isLong = true;
            ++j;
        }
        // A lone '%' at the end, as in "trailing %", or one cut off after its modifiers has no
        // letter left to read.
        if (j >= format.size())
            return "unfinished conversion at offset " + std::to_string(i);
        const char conversion = format[j];
        // The substring from flagsStart to j holds flags and width; any byte in it other than '-'
        // or a digit, such as '+', ' ' or '#', rejects the conversion, so "%-10s" passes and "%+s"
        // does not.
        if (conversion == 's' || conversion == 'c') {
            // Only a plain or left-justified width: no 'l' (wide), no numeric flags.
            if (isLong || hasPrecision ||
                (hasFlags && std::string_view(format.data() + flagsStart, j - flagsStart).find_first_not_of(
                                 "-0123456789") != std::string_view::npos))
                return std::string("unsupported modifier on %") + conversion + " at offset " + std::to_string(i);
        } else if (std::strchr("diuxX", conversion) == nullptr) {
            return std::string("unsupported conversion '") + conversion + "' at offset " + std::to_string(i);
        }
        i = j;
    }
    // An empty string is the checker's way of saying the format passed.
    return {};
}

}  // namespace

TEST(MessageTable, SampleTextsAreExact)
{
    for (const ExpectedMessage& expected : kExpected) {
        // Failures inside this iteration are labelled with the expected text, so a mismatch names
        // its message.
        SCOPED_TRACE(expected.text);
        if (expected.number != 0) {
            EXPECT_EQ(static_cast<int>(expected.id), expected.number);
        } else {
            // Ids of our own are only required to start at 30000 or above, not to equal a fixed
            // value.
            EXPECT_GE(static_cast<int>(expected.id), 30000);
        }
        const char* text = LoadMessageString(expected.id);
        ASSERT_NE(text, nullptr);
        const std::string_view actual(text);
        const std::string_view wanted(expected.text);
        // A length difference, such as a lost double space, stops the test here; the full
        // comparison below then locates differences between texts of equal length.
        ASSERT_EQ(actual.size(), wanted.size());
        EXPECT_EQ(actual, wanted);
    }
}

TEST(MessageTable, KeepsTheNumbersOtherCodeUses)
{
    // Literals are compared directly, so a renumbering in the id header fails even before any text
    // is loaded.
    EXPECT_EQ(IDS_ERR_M32_OLE_INIT_FAILED, 127);
    EXPECT_EQ(IDS_SOCKETS_INIT_FAILED, 129);
    EXPECT_EQ(IDS_ERR_M29_NOT_VALID_PROJECT_FILE, 344);
    EXPECT_EQ(IDS_INVALID_ARGUMENTS, 648);
}

TEST(MessageTable, UnknownNumbersGiveNull)
{
    // Numbers next to known ids (126 and 128 around 127, 61219 and 61221 around 61220), 29999 just
    // below the range of own ids, and the int extremes must all miss.
    for (int id : {0, -1, 1, 126, 128, 29999, 30099, 33000, 61219, 61221, 99999, INT_MAX, INT_MIN})
        EXPECT_EQ(LoadMessageString(id), nullptr) << id;
}

TEST(MessageTable, EveryEntryLoadsByItsNumber)
{
    const auto all = AllMessages();
    ASSERT_FALSE(all.empty());
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (i > 0) {
            // Strictly increasing ids prove both that the table is sorted and that no id appears
            // twice.
            EXPECT_LT(all[i - 1].id, all[i].id);
        }
        ASSERT_NE(all[i].text, nullptr) << all[i].id;
        EXPECT_NE(all[i].text[0], '\0') << all[i].id;
        // The loaded pointer must be the table's own pointer, not merely an equal text.
        EXPECT_EQ(LoadMessageString(all[i].id), all[i].text) << all[i].id;
    }
}

TEST(MessageTable, NoTextIsTypedTwice)
{
    std::set<std::string_view> seen;
    for (const MessageTableEntry& entry : AllMessages())
        EXPECT_TRUE(seen.insert(entry.text).second) << entry.id << ": " << entry.text;
}

TEST(MessageTable, FormatCheckerCatchesBadConversions)
{
    EXPECT_EQ(CheckPrintfFormat("%s %d %c %u %x %ld %02d %%"), "");
    EXPECT_EQ(CheckPrintfFormat("100%% done"), "");
    // Each rejected form fails at a different check: %f and %n at the letter test, %*d at '*',
    // %lld at the second 'l', %ls at the %s modifier rule, "50% off" at 'o', and "trailing %" at
    // the unfinished conversion.
    EXPECT_NE(CheckPrintfFormat("%f"), "");
    EXPECT_NE(CheckPrintfFormat("%n"), "");
    EXPECT_NE(CheckPrintfFormat("%*d"), "");
    EXPECT_NE(CheckPrintfFormat("%lld"), "");
    EXPECT_NE(CheckPrintfFormat("%ls"), "");
    EXPECT_NE(CheckPrintfFormat("50% off"), "");
    EXPECT_NE(CheckPrintfFormat("trailing %"), "");
}

TEST(MessageTable, EveryPlaceholderIsWellFormed)
{
    for (const MessageTableEntry& entry : AllMessages())
        EXPECT_EQ(CheckPrintfFormat(entry.text), "") << entry.id << ": " << entry.text;
}
