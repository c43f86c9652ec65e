/*
 * Maps communication statuses to numbered messages and composes the error box text.
 * CommErrorBoxText looks the status up through CommErrorMessageId, then appends the command line,
 * the status code line and any detail from the connection.
 */
#include "comm/commerrortable.h"

#include <utility>

#include "base/messageids.h"
#include "base/showmessage.h"

namespace {

// Statuses of the library and of the marquee, and the message each is shown with.
constexpr std::pair<int, int> kStatusMessages[] = {
    {1, IDS_ERR_C27_CHECKSUM_ERROR},
    {2, IDS_ERR_C28_TIME_OUT},
    {3, IDS_ERR_C30_INCORRECT_MESSAGE_CODE},
    {6, IDS_ERR_C29_MARQUEE_OUT_OF_MEMORY},
    {7, IDS_ERR_C31_INCORRECT_MESSAGE_NUMBER},
    {8, IDS_ERR_C32_INCORRECT_MESSAGE_LENGTH},
    {9, IDS_ERR_C44_INCORRECT_TYPE},
    {10, IDS_ERR_C33_EEPROM_PROGRAM_ERROR},
    {11, IDS_ERR_C34_INCORRECT_MESSAGE_LOAD},
    {14, IDS_ERR_C43_PROGRAM_READ_ONLY},
    {15, IDS_ERR_C35_INCORRECT_FORMAT},
    {16, IDS_ERR_C36_IMAGE_NOT_FOUND},
    {17, IDS_ERR_C40_PORT_CONFLICT},
    {18, IDS_ERR_C41_NO_FIRMWARE},
    {20, IDS_ERR_C37_INCORRECT_PASSWORD},
    {21, IDS_ERR_C38_ERROR_IN_INIT},
    {23, IDS_ERR_C39_ERR_MSG_ECHOED},
    {30, IDS_ERR_C45_QZETHER_NOT_INITIALIZED},
    {31, IDS_INVALID_ARGUMENT_TYPE},
    {32, IDS_ERR_C47_UNABLE_TO_CREATE_THREAD},
    {33, IDS_ERR_C48_UNABLE_TO_CLOSE_PORT},
    {34, IDS_ERR_C49_QZETHER_NOT_LOADED},
    {35, IDS_ERR_C52_TRANSMIT_ERROR},
    {36, IDS_ERR_C01_UNABLE_TO_OPEN_PORT},
    {37, IDS_ERR_C02_PORT_IN_USE},
    {100, IDS_ERR_C50_START_ADDRESS_MISMATCH},
    {101, IDS_ERR_C51_ERROR_READING_DRIVER_OR_HEX},
    {212, IDS_USER_ABORTED_COMMUNICATION},
};

}  // namespace

std::optional<int> CommErrorMessageId(int status)
{
    // Status 0 means success and never has a message, whatever the table holds.
    if (status == 0)
        return std::nullopt;
    // A linear scan of the small table; a status missing from it gives none.
    for (const auto& [tableStatus, id] : kStatusMessages) {
        if (tableStatus == status)
            return id;
    }
    return std::nullopt;
}

QString CommErrorBoxText(int status, int command, const QString& detail, const QString& productName)
{
    if (status == 0)
        return {};
    const std::optional<int> id = CommErrorMessageId(status);
    // An unknown status shows only the C03 text, without the command and code lines that known
    // statuses get.
    if (!id)
        return MessageText(IDS_ERR_C03_UNKNOWN_COMM_ERROR);
    // The time-out text names the program, so the user knows where the ports are assigned.
    QString text = *id == IDS_ERR_C28_TIME_OUT ? MessageText(*id, productName) : MessageText(*id);
    // Only the low byte counts: command 0x100 adds no command line, while command 7 does.
    if ((command & 0xFF) != 0)
        text += MessageText(IDS_COMM_ERROR_COMMAND_LINE, command);
    text += QLatin1Char('\n');
    text += MessageText(IDS_COMM_ERROR_CODE_LINE, status);
    // The detail goes on its own last line, after the code line.
    if (!detail.isEmpty())
        text += QLatin1Char('\n') + detail;
    return text;
}
