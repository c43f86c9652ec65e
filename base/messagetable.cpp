/*
 * Maps each message identifier to its fixed English text through one compile-time array of id/text
 * pairs. The array is kept in strictly ascending id order, which a static_assert checks at compile
 * time. That order lets LoadMessageString find an entry by binary search, and AllMessages hands
 * out the whole table as a read-only span. Texts are plain C strings; multi-line ones are adjacent
 * literals joined into one string with embedded line breaks. printf-style placeholders such as %s,
 * %d and %u are left for the caller to fill, since nothing here formats them. Both lookups return
 * pointers into static storage that stay valid for the whole program.
 */
#include "base/messagetable.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "base/messageids.h"

namespace {

// Sorted by number. The texts are kept exactly as the program has always shown
// them, spelling slips, double spaces and trailing spaces included.
constexpr MessageTableEntry kMessages[] = {
    {IDS_SPECIFY_VALID_MESSAGE_NUMBER, "You must specify valid message number."},
    {IDS_ASK_DISALLOW_INACTIVE_TEXT, "Disallowing Inactive Text will cause the attributes of Inactive text set to defaults.  Do you want to continue?"},
    {IDS_ASK_SAVE_PROJECT_BEFORE_CLOSING, "Do you want to save the project before closing?"},
    {IDS_ERR_M32_OLE_INIT_FAILED, "Error M32: OLE libraries initialization failed.  Reboot your system."},
    {IDS_SOCKETS_INIT_FAILED, "Windows sockets initialization failed."},
    {IDS_ASK_APPLY_MESSAGE_CHANGES, "Message has been modified.  Do you want to apply changes?"},
    {IDS_COND_IN_RANGE, "In Range"},
    {IDS_COND_OUT_OF_RANGE, "Out of Range"},
    {IDS_COND_EQUAL, "Equal"},
    {IDS_COND_NOT_EQUAL, "Not Equal"},
    {IDS_COND_GREATER_THAN, "Greater Than"},
    {IDS_INVALID_ARGUMENT_TYPE, "Invalid argument type."},
    {IDS_ETHERNET_NOT_CONFIGURED, "Ethernet has not been configured yet.  Please configure it."},
    {IDS_COND_ON, "On"},
    {IDS_WORD_MESSAGE, "Message"},
    {IDS_COND_OFF, "Off"},
    {IDS_ABORT, "Abort"},
    {IDS_ERR_M15_PLC_DLL_NOT_FOUND, "Error M15:  PLC Dll file being used by this project is not found."},
    {IDS_CONFIG_DATA_INIT_FAILED, "Initialization of configuration file data failed."},
    {IDS_ASK_DESELECT_SECOND_PLC, "You have deselected second PLC. All it's tags will become internal. Do you want to continue?"},
    {IDS_ERR_M28_INVALID_PROJECT_NAME, "Error M28: Invalid project name."},
    {IDS_ERR_M29_NOT_VALID_PROJECT_FILE, "Error M29: Not a valid project file (\"%s\")."},
    {IDS_ASK_CREATE_NEW_PROJECT, "You are going to create a new project. Do you want to continue?"},
    {IDS_PROJECT_NAME_EMPTY, "Project name is empty."},
    {IDS_INVALID_NON_PRINTABLE_CHARACTER, "Not a valid Non-Printable ASCII character."},
    {IDS_COM1_PORT_ASSIGNED_ONCE, "COM1 Port can be assigned only once."},
    {IDS_PLC_PORT_ASSIGNED_ONCE, "PLC Port can be assigned only once."},
    {IDS_ERR_M04_UNABLE_TO_OPEN_OPTIONS_FILE, "Error M04:  Unable to open project options file (*.ppo)."},
    {IDS_ERR_M09_UNABLE_TO_CREATE_OPTIONS_FILE, "Error M09:  Unable to create project options file (*.ppo)."},
    {IDS_ASK_CONVERT_OLD_PROJECT,
     "This project is created by an older version of Editor.  This project would\n"
     "be automatically converted to new format.  Do you want to keep a copy of\n"
     "your original project?"},
    {IDS_ERR_M24_INVALID_FILE_NAME_OR_PATH, "Error M24: Invalid file name or path."},
    {IDS_ERR_T09_TAG_INDEX_NOT_FOUND,
     "Error T09: Tag index not found. \n"
     "Creating  tag with default name and making it as internal."},
    {IDS_ERR_M17_CONFIG_DATA_INIT_FAILED, "Error M17: Initialization of configuration file data failed."},
    {IDS_ERR_M25_INVALID_FILE_NAME_SYMBOLS, "Error M25: Invalid file name. Do not use symbols."},
    {IDS_INVALID_ARGUMENTS, "Invalid arguments!"},
    {IDS_ERR_C20_UNABLE_TO_DELETE_MESSAGE, "Error C20:  Unable to delete message %s # %d from the Marquee."},
    {IDS_ERR_M02_UNABLE_TO_OPEN_MESSAGE_DATABASE, "Error M02:  Unable to open Message database  file."},
    {IDS_ASK_SAVE_ONLINE_PROJECT_TO_DISK, "Do you want to save project as a different project to harddisk?"},
    {IDS_ASK_WRITE_TO_MARQUEE_BEFORE_COPY, "Do you want to write the project to the Marquee before saving it as a different project?"},
    {IDS_ERR_M18_FILE_NOT_FOUND, "Error M18: File %s not found."},
    {IDS_ERR_M19_UNABLE_TO_OPEN_FILE, "Error M19: Unable to open %s file."},
    {IDS_COPY_PROJECT_AS_TITLE, "Copy Project As"},
    {IDS_ERR_M34_INCORRECT_EMBEDDED_DATA_FORMAT, "Error M34: Incorrect Embedded Data Format."},
    {IDS_PRINTER_SLAVE_STRING_EXCEEDS_40,
     "Length of current message = %d.\n"
     "Length of printer/slave string should not exceed 40 characters including the embed commands."},
    {IDS_COND_LESS_THAN, "Less Than"},
    {IDS_COM3_PORT_ASSIGNED_ONCE, "COM3 Port can be assigned only once."},
    {IDS_COM2_PORT_ASSIGNED_ONCE, "COM2 Port can be assigned only once."},
    {IDS_UNABLE_TO_LOAD_ERROR_STRING, "Unable to load error string from resources."},
    {IDS_UNABLE_TO_START_SLAVE_FIRMWARE_UPGRADE, "Unable to start Marquee Salve Firmware Upgrade Utility."},
    {IDS_BACKUP_INVALID_EXTENSION, "Invalid extension."},
    {IDS_BACKUP_NAME_SAME_AS_ORIGINAL,
     "Selected Backup Copy Project Name is same as the original project.\n"
     "Please select a different Backup Copy Project Name."},
    {IDS_BACKUP_SPECIFY_NAME, "Specify Backup Project Name"},
    {IDS_BACKUP_SAVED, "Backup copy of original project\n%s\nis sucessfully saved to\n%s"},
    {IDS_BACKUP_FAILED, "Unable to create Backup copy of original project\n%s"},
    {IDS_ERR_M20_UNABLE_TO_DELETE_FILE, "Error M20: Unable to delete %s file."},
    {IDS_PROJECT_NOT_SAVED_STAYS_OPEN, "The project could not be saved, so it stays open with your changes.\nCorrect the cause shown before, then save or close again."},
    {IDS_ASK_REPLACE_WITH_CONVERTED_PROJECT, "%s already exists.\nDo you want to replace it with the converted project?"},
    {IDS_OLD_PROJECT_NOT_CONVERTED, "No backup of the old project\n%s\ncould be made beside it, so it was not converted."},
    {IDS_RECOVER_PROJECT_TITLE, "Recover Project"},
    {IDS_ASK_RECOVER_PROJECT, "The editor stopped while the project\n%s\nwas open. %s\nDo you want to recover the changes it held?"},
    {IDS_PROJECT_LAST_SAVED_ON, "It was last saved on %s."},
    {IDS_PROJECT_NEVER_SAVED, "It was never saved."},
    {IDS_RECOVER_BUTTON, "Recover"},
    {IDS_DISCARD_BUTTON, "Discard"},
    {IDS_LATER_BUTTON, "Later"},
    {IDS_VALUE_MUST_BE_BETWEEN, "Value must be between %d and %d"},
    {IDS_CANT_CREATE_PROJECT_WITH_EXTENSION, "Cant create project with extension %s"},
    {IDS_WARN_ETHERNET_TO_SERIAL_DUPLICATE_TAGS,
     "Warning! The Ethernet project connects to multiple PLCs and may contain tags with similar addresses.\n"
     "Hence, converting this project to a Serial protocol would create Duplicate tags.\n"
     "\n"
     "Click Yes if you would like to continue. \n"
     "Click No if you would like to convert all the existing tags to internal tags, which can later be manually edited in the project.\n"
     "Click Cancel if you would like to open the project as it was.\n"},
    {IDS_ONDREL_MAX_4_PLCS,
     "Cannot convert the project as this panel allows only a maximum of 4 plcs mapped with it.\n"
     "Try deleting the plcs and continue with the project conversion."},
    {IDS_DEVICE_CHANGE_FROM_CORVEL,
     "1. Messages will loose 'Select Marquee or Marquee Group' information.\n"
     "2. 'Send message to Group and Unit' data has to be assigned for all the messages\n"},
    {IDS_DEVICE_CHANGE_TO_CORVEL,
     "1. Messages will loose 'Send message to Group and Unit' information.\n"
     "2. 'Select Maqruee or Marquee Group' has to be assigned for all the messages.\n"},
    {IDS_DEVICE_CHANGE_ONDREL_TO_QUORRA, "'Etherent' details in Marquee databse will be converted to Serail (Group 1 and Unit 1).\n"},
    {IDS_ASK_DEVICE_TYPE_CHANGED_BACKUP,
     "Device Type Changed.\n"
     "\n"
     "For Selected Device,\n"
     "%s\n"
     "Do you want to take a backup and continue?"},
    {IDS_DEVICE_TYPE_DOES_NOT_SUPPORT_PLC, "The selected device type does not support the PLC chosen \nfor the project."},
    {IDS_SETUP_FILE_LIST_EXPORTED, "Setup File List exported to \n%s"},
    {IDS_ERR_MSG_02_TOTAL_MESSAGES_LIMIT, "ERR_MSG_02: Total messages limit reached."},
    {IDS_ERR_MSG_PROP_05_INVALID_UNIT_NUMBER, "ERR_MSG_PROP_05: Invalid Unit Number.\nUnit Number must be between %d and %d."},
    {IDS_ERR_M02_MESSAGE_DATABASE_DAMAGED,
     "Error M02:  Message database file %s is damaged.\nThe messages before the damage were read."},
    {IDS_ERR_M02_MESSAGE_RECORD_TOO_LONG,
     "Error M02:  %s #%d cannot be saved: its %s takes %d bytes, more than the %d bytes a message record holds.\n"
     "The message database file was not changed."},
    {IDS_IMPORT_TAG_DETAILS_NOT_VALID, "Tag details for Message #%s is not valid.\n"},
    {IDS_IMPORT_REASON_TAG_NOT_IN_DATABASE, "\nReason: Tag does not exist in Tag Database.\n"},
    {IDS_MESSAGE_LENGTH_EXCEEDS_200,
     "Length of current message = %d.\n"
     "Length of message should not exceed 200 characters including the embed commands."},
    {IDS_ERR_MSG_PROP_01_INVALID_BOTTOM_LINE, "ERR_MSG_PROP_01: Invalid BottomLine.\nBottomLine must be between %d and %d."},
    {IDS_ERR_MSG_PROP_02_INVALID_TOP_LINE, "ERR_MSG_PROP_02: Invalid TopLine.\nTopLine must be between %d and %d."},
    {IDS_ERR_MSG_PROP_03_INVALID_SCROLL_LINE, "ERR_MSG_PROP_03: Invalid ScrollLine.\nScroll line must be between %d and %d."},
    {IDS_ERR_MSG_PROP_04_INVALID_SCROLL_RATE, "ERR_MSG_PROP_04: Invalid ScrollRate.\nScroll rate must be between %d and %d."},
    {IDS_ERR_MSG_10_BOTTOM_LINE_BELOW_TOP_LINE, "ERR_MSG_10: Bottom line must be greater than Top line."},
    {IDS_ERR_MSG_11_UPPER_ROW_BELOW_LOWER_ROW, "ERR_MSG_11: Upper Row must be less than or equal to Lower row."},
    {IDS_WORD_MESSAGE_SCREEN, "Message Screen"},
    {IDS_WORD_POWERUP_MESSAGES_SCREEN, "Power-Up Messages Screen"},
    {IDS_MAX_16_STICKS, "Maximum of 16 sticks are allowed for a %s. Please choose a right combination of Width and Height"},
    {IDS_WORD_POWER_UP_MESSAGE_KIND, "Power-up Message"},
    {IDS_EXPORT_CSV_SUCCESS, "Successfully exported %d %s(s) to %s."},
    {IDS_UNABLE_TO_OPEN_NAMED_FILE, "Unable to Open %s"},
    {IDS_EXPORT_EXCEL_SUCCESS, "Successfully exported %d %s(s) to Excel file."},
    {IDS_EXCEL_NO_DETAILS, "Unable to find details in Excel file."},
    {IDS_IMPORT_INVALID_MESSAGE_TYPE, "Not a valid Message Type"},
    {IDS_IMPORT_POWERUP_TYPE_IN_MESSAGES, "This is a Power-Up Message Type.  You must use Import->PowerUpMessages."},
    {IDS_IMPORT_NOT_POWERUP_TYPE, "Not a Power-Up Message Type"},
    {IDS_IMPORT_MESSAGE_NUMBER_NOT_VALID, "Message No #%s is not valid\n"},
    {IDS_IMPORT_MESSAGE_OVERWRITTEN, "Msg No #%s is already there:Overwritting existing one.\n"},
    {IDS_IMPORT_ERROR_LINE, "Error # %d: %s %s"},
    {IDS_IMPORT_SUMMARY, "\r\nImported %d of %d %s(s).\r\n\r\n"},
    {IDS_IMPORT_CSV_SUCCESS, "Successfully imported %d %s(s) from file : %s."},
    {IDS_IMPORT_EXCEL_SUCCESS, "Successfully imported %d %s(s) from file: %s."},
    {IDS_ERR_MSG_08_INCORRECT_MESSAGE_NUMBER, "ERR_MSG_08: Incorrect Message Number"},
    {IDS_ASK_REPLACE_MESSAGE, "%d\n\nExisting Msg:\n%s\n\nReplace With:\n%s\n\nDo you want to replace Msg?"},
    {IDS_ERR_T11_TAG_INDEX_LIMIT, "Error T11: Tag index limit reached; unable to create a new tag."},
    {IDS_ERR_T19_MAX_TAG_INDEX_REACHED, "Error T19: Unable to add Tag. Maximum tag index limit reached."},
    {IDS_ERROR_FORMING_RTA_ATTRIBUTES, "Error in forming RTA Attributes"},
    {IDS_ERR_T08_UNABLE_TO_GET_DATATYPE, "Error T08:  Unable to get the datatype."},
    {IDS_ERR_C09_TAGS_NOT_WRITTEN, "Error C09:  Tags could not be written to the Marquee."},
    {IDS_ERR_T10_UNABLE_TO_OPEN_TAG_DATABASE, "Error T10:  Unable to open tag database file (*.ptd)."},
    {IDS_ERR_T12_TAG_EXPECTED_NOT_FOUND, "Error T12: Tag expected but not found.\nCreating it as an internal tag."},
    {IDS_CANNOT_ACCOMMODATE_INITIAL_VALUES, "Cannot accomodate tag initial values."},
    {IDS_ERR_T01_TAG_NAME_EXISTS, "Error T01:  Tag name already exists."},
    {IDS_ERR_T02_TAG_CATEGORY_MISMATCH, "Error T02:  Tag category does not match."},
    {IDS_ERR_T03_TAG_NAME_EMPTY, "Error T03:  Tag name cannot be empty."},
    {IDS_ERR_T04_IO_TYPE_MISMATCH, "Error T04:  Tag IO Type does not match Object type."},
    {IDS_ERR_T05_READ_WRITE_ADDRESS_REQUIRED,
     "Error T05: This object requires a Read/Write Address.  \n"
     "Entered Address : %s  is READONLY location.  \n"
     "Please enter a READWRITE location for this object;"},
    {IDS_ERR_T06_INVALID_NUMBER_OF_CHARACTERS, "Error T06:  Number of Characters must be even and valid range is 2 to 40."},
    {IDS_ERR_T07_IO_TYPE_NOT_VALID, "Error T07:  IO Type is not valid for %s. \n Unable to convert"},
    {IDS_ERR_T13_UNEXPECTED_DATATYPE, "Error T13:  Unexpected DataType!"},
    {IDS_ERR_T14_TAG_USED_BY_MESSAGE, "Error T14: %s is associated with a message. Unable to delete."},
    {IDS_ERR_T15_TAG_USED_BY_MESSAGE_CONTINUE,
     "Error T15: %s is associated with a message. Unable to delete. \n"
     "Do you want to continue deleting remaining tag(s)?"},
    {IDS_ERR_T16_NO_MAP_DATA, "Error T16: No map data found in tag database file named %s.\n Unable to read MapData."},
    {IDS_ERR_T17_ADDRESS_VALID_FOR_BOTH_PLCS, "Error T17: Entered tag is valid for both selected PLCs. Press YES for making it first PLC tag and NO for making second PLC tag."},
    {IDS_ERR_T18_ADDRESS_NOT_VALID_FOR_EITHER_PLC, "Error T18: Address is not valid for either selected PLC."},
    {IDS_TAG_NAME_TOO_LONG, "Tag name exceeds maximum %d character limit."},
    {IDS_ERR_T20_TAG_RECORD_SKIPPED, "Error T20: Tag \"%s\" could not be read from the tag database and is left out."},
    {IDS_ERR_T21_TAG_FILE_UNREADABLE, "Error T21: Tag database file %s cannot be read. The project is not opened."},
    {IDS_ERROR_FORMING_RTA_ATTRIBUTES_FOR_TAG, "Error in forming RTA Attributes for tag \"%s\" (address %s)."},
    {IDS_UNEXPECTED_NUMBER_OF_BYTES, "Unexpected number of bytes."},
    {IDS_VALUE_NOT_WITHIN_RANGE, "Value is not within range."},
    {IDS_INITIAL_VALUE_NOT_VALID, "Initial Value is not valid with selected datatype."},
    {IDS_ERR_E03_UNKNOWN_TOKEN, "Error E03: Unknown token found"},
    {IDS_ERR_E09_TAG_NAME_NOT_FOUND, "Error E09: Illegal token: tag name \" %s \" not found"},
    {IDS_ERR_E02_VALUE_EXCEEDS_MAX, "Error E02: Illegal Token: Token \" %s \" value exceeds max allowed value"},
    {IDS_ERR_E01_ILLEGAL_TOKEN, "Error E01: Illegal Token \"%s\" is found"},
    {IDS_EXPRESSION_EMPTY, "Expression cannot be empty."},
    {IDS_MAX_OPERATORS, "Maximum operators cannot be more than %d."},
    {IDS_MAX_OPERANDS, "Maximum operand cannot be more than %d."},
    {IDS_UNBALANCED_PARENTHESES, "Unbalanced parentheses."},
    {IDS_UNBALANCED_IF_CLAUSE, "Unbalanced IF-clause."},
    {IDS_EXPRESSION_SYNTAX_INCORRECT, "Expression syntax is incorrect."},
    {IDS_EXPRESSION_TOO_LONG, "Expression is too long"},
    {IDS_SELECT_WRITE_TAG, "Please select write tag."},
    {IDS_SELECT_WRITE_TAG_FOR_ACCUMULATOR, "Please select write tag as you have selected accumulator in expression"},
    {IDS_EXPRESSION_RECURSIVE, "Expression is recursive; Please make sure that write tag does not appear in expression or expression does not include tag name for which it is being defined."},
    {IDS_EXPRESSION_TAG_NO_ASCII, "Expression tag cannot have ASCII data type"},
    {IDS_EXPRESSION_NO_ASCII, "Expression cannot be of ASCII data type"},
    {IDS_ERR_E10_EXPRESSION_NOT_COMPILED, "Error E10: Expression of tag \"%s\" could not be compiled."},
    {IDS_RESOURCE_DLL_LOADING_FAILED, "%s's resource dll loading failed."},
    {IDS_RESOURCE_DLL_UNLOADING_FAILED, "%s's resource dll unloading failed!"},
    {IDS_ERR_M11_UNABLE_TO_UNLOAD, "Error M11:  Unable to unload %s"},
    {IDS_ERR_M14_NO_PLC_DLLS, "Error M14: There are no PLC dlls available in this execution directory."},
    {IDS_ERR_M12_UNABLE_TO_LOAD, "Error M12: Unable to load %s"},
    {IDS_ERR_P04_INVALID_PLC_DLL_HANDLE, "Error P04: Invalid PLC dll instance handle!"},
    {IDS_ERR_P01_PLC_NOT_COMPATIBLE,
     "Error P01:  \" %s \"  is not compatible with \" %s \". \n"
     "\n"
     "If you continue, any tag with an invalid PLC address will be converted to an internal tag. \n"
     "Do you want to Continue ?"},
    {IDS_ERR_P02_PLC_CHANGE_MAY_LOSE_TAGS,
     "Error P02:  Change in selected plc may result in possible loss \n"
     "of tag data.  Do you want to continue?"},
    {IDS_ERR_P03_CONFIGURATION_INCOMPLETE, "Error P03:  Please make sure that enough information is provided in the configuration dialog box for proper tags conversion."},
    {IDS_CONVERTING_TAG_ADDRESSES, "Converting tag addresses from %s to %s"},
    {IDS_ERR_P05_DATA_TYPE_REFUSED, "Error P05: %s does not accept data type %s at address %s of tag \"%s\"."},
    {IDS_ASK_DISCARD_TAG_DATABASE_CHANGES, "You would loose all the modifications done.\nDo you want to continue?"},
    {IDS_INITIAL_STRING_TOO_LONG, "Number of characters in 'Initial Value' is greater than '%d Characters'"},
    {IDS_MAX_TAG_LIMIT_SELECTING_FIRST_ROW, "Maximum Tag Limit reached.\nSelecting first row."},
    {IDS_WARN_CHANGE_TAG_DATATYPE,
     "Warning................Warning..............Warning\n"
     "\n"
     "Changing of tag data type will affect the values defined with\n"
     "messages (such as minimum value, maximum value, etc.) which use this tag. The resulting values may\n"
     "be incorrect and the Marquee may malfunction. We\n"
     "STRONGLY suggest that after the change in data type, you go\n"
     "through the messages that use this tag and ensure that the values\n"
     "are correct.\n"
     "\n"
     "Do you want to continue with change?"},
    {IDS_ASK_CLOSE_DISCARD_TAG_CHANGES,
     "You have pressed Close button.\n"
     "You will loose all the modifications done to the current tag.\n"
     "Do you want to continue?"},
    {IDS_ASK_DELETE_SELECTED_TAGS, "Do you want to delete selected tag(s)?"},
    {IDS_TAG_LIST_EMPTY, "Tag list is empty!"},
    {IDS_NO_UNUSED_TAGS, "There are no unused tags in the tag database."},
    {IDS_ASK_DELETE_UNUSED_TAGS, "Do you want to delete all unused tag(s)?"},
    {IDS_MAX_LIMIT_REACHED, "Maximum limit reached."},
    {IDS_DUPLICATE_TAGS_SKIPPED, "Some tag(s) are not added to the database as the names were not unique or the number of characters limit in tag name exceeded maximum %d characters."},
    {IDS_TAG_NAME_REPLACE_FAILED, "%d.  Text \"%s\" could not be replaced in tag \"%s\"."},
    {IDS_CLX_TAG_NAME_EXISTS,
     "%d. Tag with name %s (Type: %s, Address %s) could not be imported.\r\r\n"
     "Reason: Tag with the same name (Type: %s, Address: %s) is already present in existing tag database.\r\r\n"
     "\r\r\n"},
    {IDS_CLX_TAG_NAME_TOO_LONG,
     "%d. Tag with name %s (Type: %s, Address %s) could not be imported.\r\r\n"
     "Reason: Tag Name length excceds valid limits.\r\r\n"
     "\r\r\n"},
    {IDS_CLX_NO_TAGS_IMPORTED,
     "Could not import any tags!\n"
     "\n"
     "Possible reasons:\n"
     "1. CSV file not an RS Logix exported tag file.\n"
     "2. None of the tag types in the CSV file are currently supported."},
    {IDS_IMPORT_SUCCESS_FROM_FILE, "Successfully imported %d %s(s) from %s."},
    {IDS_WORD_TAG_LOWER, "tag"},
    {IDS_ERR_M26_INVALID_THINK_N_DO_FILE, "Error M26: Invalid Think and Do map file."},
    {IDS_TND_UNABLE_TO_READ, "Unable to Read"},
    {IDS_TND_UNEXPECTED_SEPARATORS, "does not contain expected number of seperators."},
    {IDS_ERR_E06_UNSUPPORTED_TYPE_ID, "Error E06: does not contain supported Type Id's."},
    {IDS_TND_SUPPORTED_TYPE_IDS, "Supported TypeId's are 1-input  2- flag 4-output  5-counter  7-number  19 -float  22 -string"},
    {IDS_TND_TAG_WITH_TAG_NAME, "Tag with TagName"},
    {IDS_TND_AND_ADDRESS, "and Address"},
    {IDS_ERR_E05_UNABLE_TO_CONVERT_ADDRESS, "Error E05: Unable to convert Address."},
    {IDS_TND_REASON, "Reason"},
    {IDS_ERR_E04_ADDRESS_NOT_VALID, "Error E04: Address is not valid or Unable to load Dll."},
    {IDS_DATATYPE_MISMATCH, "DataType Mismatch."},
    {IDS_IO_TYPE_MISMATCH, "IO Type Mismatch."},
    {IDS_MADE_AS_INTERNAL_TAG, "Made as Internal Tag."},
    {IDS_LIST_EMPTY_UNABLE_TO_EXPORT, "%s list is empty.\nUnable to export."},
    {IDS_WORD_TAG, "Tag"},
    {IDS_ERR_C45_QZETHER_NOT_INITIALIZED, "Error C45: QZEther dll not initialized."},
    {IDS_ERR_C03_UNKNOWN_COMM_ERROR, "Error C03:  Unknown communication error. Please check the cable and connection."},
    {IDS_COMM_ERROR_COMMAND_LINE, "\nCommand: %d"},
    {IDS_COMM_ERROR_CODE_LINE, "Error Code: %d"},
    {IDS_ERR_C27_CHECKSUM_ERROR, "Error C27:  Incorrect Communication Packet  (Checksum Error)."},
    {IDS_ERR_C28_TIME_OUT,
     "Error C28: Incorrect Communication Packet  (Time Out Error). \n"
     "Check cable, communication port and ports assignment on %s ."},
    {IDS_ERR_C30_INCORRECT_MESSAGE_CODE, "Error C30: Incorrect Communication Packet  (Incorrect message code)."},
    {IDS_ERR_C29_MARQUEE_OUT_OF_MEMORY, "Error C29: Marquee is out of memory;  \nPlease delete few messages and try again. "},
    {IDS_ERR_C31_INCORRECT_MESSAGE_NUMBER, "Error C31: Incorrect Communication Packet  (Incorrect message number)."},
    {IDS_ERR_C32_INCORRECT_MESSAGE_LENGTH, "Error C32: Incorrect Communication Packet  (Incorrect message length)."},
    {IDS_ERR_C44_INCORRECT_TYPE, "Error C44: Incorrect Communication Packet  (Incorrect type)."},
    {IDS_ERR_C33_EEPROM_PROGRAM_ERROR, "Error C33: Incorrect Communication Packet  (Error in EEPROM program)."},
    {IDS_ERR_C34_INCORRECT_MESSAGE_LOAD, "Error C34: Incorrect Communication Packet  (Incorrect message load)."},
    {IDS_ERR_C43_PROGRAM_READ_ONLY, "Error C43: Incorrect Communication Packet  (Program read only error)."},
    {IDS_ERR_C35_INCORRECT_FORMAT, "Error C35: Incorrect Communication Packet  (Incorrect Format)."},
    {IDS_ERR_C36_IMAGE_NOT_FOUND, "Error C36: Incorrect Communication Packet  (Image not found)."},
    {IDS_ERR_C40_PORT_CONFLICT, "Error C40: There is a Port conflict. Check the ports."},
    {IDS_ERR_C41_NO_FIRMWARE,
     "Error C41: Marquee does not have the firmware loaded.  \n"
     "Please load the Marquee with latest firmware."},
    {IDS_ERR_C37_INCORRECT_PASSWORD, "Error C37: Incorrect Communication Packet  (Incorrect password)."},
    {IDS_ERR_C38_ERROR_IN_INIT, "Error C38: Incorrect Communication Packet  (Error in INIT)."},
    {IDS_ERR_C39_ERR_MSG_ECHOED, "Error C39: Incorrect Communication Packet  (ERR MSG ECHOED)."},
    {IDS_ERR_C47_UNABLE_TO_CREATE_THREAD, "Error C47: Unable to create thread."},
    {IDS_ERR_C48_UNABLE_TO_CLOSE_PORT, "Error C48: Unable to close communication port."},
    {IDS_ERR_C49_QZETHER_NOT_LOADED, "Error C49: QZEther Dll not loaded."},
    {IDS_ERR_C52_TRANSMIT_ERROR, "Error C52: Error in transmitting data."},
    {IDS_ERR_C01_UNABLE_TO_OPEN_PORT, "Error C01: Unable to open communication port."},
    {IDS_ERR_C02_PORT_IN_USE, "Error C02: Communication port is being used by some other application, Access denied."},
    {IDS_ERR_C50_START_ADDRESS_MISMATCH, "Error C50: The starting address does not match."},
    {IDS_ERR_C51_ERROR_READING_DRIVER_OR_HEX, "Error C51: Error reading driver or hex file."},
    {IDS_USER_ABORTED_COMMUNICATION, "User aborted communication."},
    {IDS_ERR_C22_UNABLE_TO_READ_SYSTEM_ATTRIBUTES, "Error C22:  Unable to read System Attributes from Marquee."},
    {IDS_ERR_C10_SENDING_PROJECT_ATTRIBUTES, "Error C10: Error in sending Project attributes to Marquee."},
    {IDS_ERR_C12_UNABLE_TO_DELETE_MESSAGE, "Error C12: Unable to message from Marquee."},
    {IDS_ERR_C18_UNABLE_TO_READ_PLC1_ATTRIBUTES, "Error C18:  Unable to read PLC 1 Attributes from Marquee."},
    {IDS_ERR_C19_UNABLE_TO_READ_PLC2_ATTRIBUTES, "Error C19:  Unable to read PLC 2 Attributes from Marquee."},
    {IDS_ERR_C23_UNABLE_TO_READ_TAGS, "Error C23:  Unable to read tags from the Marquee."},
    {IDS_ERR_C53_SENDING_MESSAGES, "Error C53: Error while sending Messages to Marquee."},
    {IDS_ERR_C57_SENDING_POWERUP_MESSAGES, "Error C57: Error while sending Power-Up Messages to Marquee."},
    {IDS_ETHERNET_TEXT_TOO_LONG, "The Ethernet set-up text has %d characters; the marquee takes at most %d.\nNothing was sent."},
    {IDS_ERR_C58_OPERATION_CANNOT_BE_PERFORMED, "Error C58: Communications Error: Operation cannot be performed !"},
    {IDS_ERR_E59_PORTS_MISMATCH, "Error E59: There is a mismatch between the project and the Marquee communication port assignments. Place the Marquee into setup mode to avoid loss of communication during project download."},
    {IDS_DEVICE_CONNECTED_IS_NOT_A, "Device connected is not a %s.\nAborting transmission."},
    {IDS_ERR_C05_UNABLE_TO_UPDATE_PLC_DRIVER, "Error C05: Unable to update PLC driver."},
    {IDS_ERR_C06_UNABLE_TO_UPDATE_PLC2_DRIVER, "Error C06:  Unable to update PLC 2 driver."},
    {IDS_ERR_C07_PLC_ATTRIBUTES_NOT_WRITTEN, "Error C07:  PLC Attributes could not be written to the Marquee."},
    {IDS_ERR_C08_PLC2_ATTRIBUTES_NOT_WRITTEN, "Error C08:  PLC 2 Attributes could not be written to the Marquee."},
    {IDS_ASK_TRANSFER_PROGRAM_TO_FLASH, "Do you want to transfer user program to flash?"},
    {IDS_ERR_C11_FLASH_SMALLER_THAN_RAM, "Error C11: Out of Memory Error. Flash card size is smaller than user RAM size.  Please contact your Marquee vendor."},
    {IDS_EXIT_SETUP_MODE, "If the marquee is in setup mode please exit setup mode by pressing setup or push button before continuing."},
    {IDS_PROJECT_HAS_NO_PLC, "The project has no PLC. Choose one with \"Select PLC...\" before writing to the Marquee.\nThe Marquee was not changed."},
    {IDS_MESSAGE_RECORD_CANNOT_BE_WRITTEN, "%s #%d cannot be written to the Marquee: its %s takes %d bytes, more than the %d bytes a message record holds.\nThe Marquee was not changed."},
    {IDS_PROJECT_DOES_NOT_FIT, "The project needs %u bytes of marquee memory; the marquee has %u.\nThe marquee was not cleared."},
    {IDS_DEVICE_CONNECTED_NOT_VALID, "The device connected is not valid.\nAborting transmission."},
    {IDS_ERR_M27_NO_PROGRAM_IN_MARQUEE, "Error M27: Cannot edit ON-LINE unless the Marquee has a program.  Edit OFF-LINE first and write a program to the Marquee."},
    {IDS_ERR_C56_ERROR_READING_PROJECT, "Error C56: Error reading project from Marquee."},
    {IDS_ERR_M05_UNABLE_TO_CREATE_PROJECT_FILE, "Error M05:  Unable to create project file (*.klq)."},
    {IDS_ERR_M06_UNABLE_TO_CREATE_PLC_ATTRIBUTES_FILE, "Error M06:  Unable to create PLC attributes file (*.atr)."},
    {IDS_ERR_M07_UNABLE_TO_CREATE_MESSAGE_DATABASE_FILE, "Error M07:  Unable to create message database file (*.mmd)."},
    {IDS_MESSAGE_LIST_REPLY_DAMAGED, "The list of messages read from the Marquee is damaged: %d bytes came, an odd number."},
    {IDS_MESSAGE_REPLY_CUT_SHORT, "Message %d read from the Marquee is cut short: %d of its %d bytes came."},
    {IDS_ASK_HANG_UP_MODEM_FOR_SETUP, "Modem is currently connected, to view modem setup connection will be hanged up. Do you want to continue?"},
    {IDS_ASK_HANG_UP_MODEM_FOR_SELECTION, "Modem is currently connected. Do you want to hang up and continue with new selection?"},
    {IDS_ETHERNET_NOT_SUPPORTED, "Ethernet currently not supported."},
    {IDS_ENTER_VALID_IP_ADDRESS, "Please enter a valid IP address."},
    {IDS_WIFI_CONNECTED_TO_NRX, "Connected to NRX WiFi SSID : %s"},
    {IDS_WIFI_CONNECTED_NOT_NRX, "Connected to SSID : %s.\nNot an NRX WiFi Access Point.\n\n%s"},
    {IDS_WIFI_NOT_CONNECTED_TO_NRX, "Not Connected to NRX WiFi Access Point.\n\n%s"},
    {IDS_WIFI_NRX_NOT_AVAILABLE, "NRX WiFi Access Point not available."},
    {IDS_WIFI_AVAILABLE_ACCESS_POINT, "Available NRX WiFi Access Point: %s"},
    {IDS_WIFI_AVAILABLE_ACCESS_POINTS, "Available NRX WiFi Access Points : \n%s"},
    {IDS_ERR_M23_UNIT_NUMBER_OUT_OF_RANGE, "Error M23: Unit Number is out of range."},
    {IDS_GROUP_NUMBER_OUT_OF_RANGE, "Group Number must be between %d and %d."},
    {IDS_PORT_NUMBER_OUT_OF_RANGE, "Port Number must be between %d and %d."},
    {IDS_NAME_EMPTY, "Name cannot be empty!"},
    {IDS_INVALID_IP_ADDRESS, "Invalid IP Address!"},
    {IDS_UNIT_NUMBER_OUT_OF_RANGE, "Unit Number is out of range"},
    {IDS_NAME_ALREADY_IN_USE, "'%s' is already in use.\nPlease specify another name!"},
    {IDS_MARQUEE_GROUP_NAME_EMPTY, "Marquee Group Name cannot be empty!"},
    {IDS_NO_IPS_FOR_MARQUEE_GROUP, "There are no IPs to put into this Marquee Group!"},
    {IDS_NO_ITEMS_SELECTED_TO_DELETE, "No items selected to delete!"},
    {IDS_ASK_DELETE_SELECTED_ITEM, "Are you sure you wanted to delete the selected item?"},
    {IDS_ASK_DELETE_SELECTED_ITEMS, "Are you sure you want to delete the %d seleted items?"},
    {IDS_AT_LEAST_ONE_MARQUEE, "Atleast one Marquee has to be defined!"},
    {IDS_CANNOT_DELETE_ENTRY, "Can not delete %s \"%s\" \nReason: %s"},
    {IDS_WORD_MARQUEE, "Marquee"},
    {IDS_WORD_MARQUEE_GROUP, "Marquee Group"},
    {IDS_MESSAGE_CONTAINS_ENTRY, "Messgae # %s contains this %s."},
    {IDS_POWERUP_MESSAGE_CONTAINS_ENTRY, "Power-Up Messgae # %s contains this %s."},
    {IDS_GROUP_CONTAINS_MARQUEE, "Marquee Group \"%s\" contains this Marquee."},
    {IDS_ERR_C21_UNABLE_TO_GET_INFORMATION,
     "Error C21:  Unable to get Information from Marquee. \n"
     "Please checkup the connection between %s and computer."},
    {IDS_ASK_CLEAR_MARQUEE_PROGRAM, "This would clear the program from the Marquee. However, project will not be cleared from the Editor. Do you want to continue?"},
    {IDS_ASK_OVERWRITE_RAM, "It will overwrite contents of RAM. Do you want to continue?"},
    {IDS_FLASH_TRANSFERRED_TO_RAM, "Contents of Flashcard have been transferred to RAM"},
    {IDS_ERR_C15_ERRORS_READING_FLASH_CARD, "Error C15:  Errors in reading Flash card."},
    {IDS_ASK_OVERWRITE_FLASH, "It will overwrite contents of Flash; Do you want to continue?"},
    {IDS_USER_FLASH_PROGRAMMED, "User Flash is programmed."},
    {IDS_ERR_C16_UNABLE_TO_PROGRAM_USER_FLASH, "Error C16:  Unable to program User Flash."},
    {IDS_WARMBOOT_DONE, "WarmBoot done."},
    {IDS_ERR_C14_ERRORS_IN_WARMBOOT, "Error C14:  Errors in WarmBoot."},
    {IDS_GROUP_AND_UNIT_CHANGED, "Group and Unit number on the Corvel Marquee have been changed successfully."},
    {IDS_ERR_C60_UNABLE_TO_SET_GROUP_AND_UNIT, "Error C60: Unable to set the Group and Unit number on the Corvel Marquee."},
    {IDS_ERR_M31_UNIT_NUMBER_ZERO, "Error M31: Unit Number must not be zero.  (Unit number zero is used for specifying all the units in a group)."},
    {IDS_SELECT_MEMORY_TEST_TYPE, "Select atleast one of the types"},
    {IDS_MEMORY_TEST_PASSED, "MemoryTest - passed."},
    {IDS_ERR_C24_RAM_TEST_FAILED, "Error C24:  Testing RAM - failed."},
    {IDS_ERR_C25_FLASH_TEST_FAILED, "Error C25:  Testing Flash - failed."},
    {IDS_ERR_C13_MEMORY_DIAGNOSTICS_FAILED, "Error C13:  Memory diagnostics failed."},
    {IDS_STRING_LENGTH_EXCEEDED, "Length of string exceeded.\nAvailable length is %s."},
    {IDS_MAX_MONITORED_TAGS, "Maximum %d tags can be monitored at a time."},
    {IDS_UNABLE_TO_START_COMM_THREAD, "Unable to start communication thread."},
    {IDS_ETHERNET_DHCP_SET,
     "The Ethernet settings of the Marquee has been been successfully\n"
     "changed to automatically obtain an IP address"},
    {IDS_ETHERNET_SETTINGS_CONFIGURED, "Ethernet settings successfully configured."},
    {IDS_ERROR_CONFIGURING_ETHERNET, "Error configuring ethernet settings!"},
    {IDS_ETHERNET_PARAMETERS_SENT, "Ethernet Parameters Successfully Sent!"},
    {IDS_ERROR_SENDING_ETHERNET_PARAMETERS, "Error Sending Ethernet Parameters!"},
    {IDS_FIRMWARE_FILE_NOT_SPECIFIED, "The firmware file was not specfied!"},
    {IDS_SELECT_FIRMWARE_FILE,
     "Please select the firmware file using Browse button \n"
     "to send to the Marquee.  The firmware upgrade file is usually \n"
     "named as %s Xd.hex. Please select %s XX_d.hex file \n"
     "(or the file under which you have saved the upgrade file)."},
    {IDS_ERR_C54_ERROR_IN_EXECUTE_BOOT, "Error C54: Error in Execute Boot!"},
    {IDS_ERR_C55_ERROR_WRITING_FIRMWARE, "Error C55: Error in writing firmware to Marquee!"},
    {IDS_POWER_CYCLE_CONTROLLER, "Please power cycle the controller for new firmware to take effect."},
    {IDS_SELECT_PLC_DRIVER_TO_UPLOAD, "Select PLC driver to upload."},

    // Message list find and replace
    {IDS_FIND_TEXT_NOT_FOUND, "Cannot find \"%s\"."},
    {IDS_FIND_OCCURRENCES_REPLACED, "%d occurrence(s) replaced."},
    {IDS_FIND_REPLACED_SOME_TOO_LONG, "%d occurrence(s) replaced.\n%d text(s) were left unchanged: they would exceed 200 characters including the embed commands."},
    {IDS_FIND_REPLACE_TEXT_NOT_STORABLE, "The replace text may hold only characters that a message shows: no line ends or control characters."},
    {IDS_FIND_REPLACE_TOO_LONG, "Message #%d was not changed: its text would exceed 200 characters including the embed commands."},

    // PLC communication set-up
    {IDS_PLC_COM_SETUP_TAGS_INVALID, "With the new communication set-up of %s these tags no longer have a valid address:\n\n%s\n\nPress OK to make them internal tags, or Cancel to keep the set-up as it was."},
    {IDS_PLC_COM_SETUP_NOT_RESTORED, "The previous communication set-up could not be put back: unable to write %s."},
    {IDS_PLC_COM_SETUP_NOT_WRITTEN, "The communication set-up made before the project was opened could not be written to %s; the project keeps its previous set-up."},
    // Message preview
    {IDS_PREVIEW_RENDER_FAILED, "Message #%d cannot be rendered: %s"},
    // Message editor
    {IDS_SELECT_EMBEDDED_TAG, "Select a tag for the embedded data."},
    {IDS_LIMIT_NOT_VALID_FOR_TAG_TYPE, "%s is not valid with the data type of the Message Tag.\nIt must be between %s and %s."},
    // Network entries the marquee's group records cannot hold
    {IDS_NAME_NOT_STORABLE, "'%s' holds characters the marquee cannot show.\nPlease specify another name!"},
    {IDS_TOO_MANY_GROUP_MEMBERS, "A Marquee Group can hold at most %d Marquees."},
    // Read project from marquee, on-line operations
    {IDS_ASK_REPLACE_DOWNLOADED_PROJECT, "%s already exists.\nDo you want to replace it with the project read from the Marquee?"},
    {IDS_DOWNLOADED_PROJECT_NOT_SAVED, "The project read from the Marquee could not be saved as %s."},
    // Message import, export and paste
    {IDS_IMPORT_COLUMN_NOT_VALID, "Column \"%s\": \"%s\" is not valid.\n"},
    {IDS_IMPORT_EMBEDDED_DATA_TOO_LONG, "Embedded data %s does not fit in the message.\n"},
    {IDS_SPREADSHEET_NOT_READABLE, "%s is not a workbook (.xlsx) or OpenDocument spreadsheet (.ods) that can be read, or it is damaged.  Nothing was imported."},
    {IDS_EXPORT_WRITE_FAILED, "Unable to write %s.  The file was left as it was."},
    {IDS_NO_MESSAGES_IN_FILE, "No %s(s) found in %s."},
    {IDS_ASK_IMPORT_REPLACES_CLIPBOARD, "The %s(s) read from the file replace those copied for pasting, and are then pasted into the project.  Do you want to continue?"},
    {IDS_PASTE_NUMBER_OUT_OF_RANGE, "Message #%d would be pasted as #%d, outside 1 to %d.  Choose another start number."},
    // Tag list export and import, ControlLogix and Think and Do imports
    {IDS_TAG_IMPORT_ROW_REFUSED, "%d. Tag %s (row %d) could not be imported.\r\nReason: %s\r\n\r\n"},
    {IDS_TAG_IMPORT_NOTHING_IMPORTED, "No tags were imported from %s."},
    {IDS_TAG_IMPORT_UNKNOWN_TAG_TYPE, "\"%s\" is not a tag type; it must be PLC, PLC2, INTERNAL or EXPRESSION."},
    {IDS_TAG_IMPORT_NO_SECOND_PLC, "The project has no second PLC."},
    {IDS_TAG_IMPORT_NO_SAME_TAG, "No tag of the same name and data type is in the tag database."},
    {IDS_TAG_IMPORT_NOT_PLC_TAG, "Only PLC tags have an address to import."},
    {IDS_TAG_IMPORT_WRITE_TAG_NOT_FOUND, "Write tag %s is not in the tag database."},
    {IDS_TAG_IMPORT_RETENTIVE_NOT_VALID, "The retentive flag must be YES or NO."},
    {IDS_TAG_IMPORT_ADDRESSES_TAKEN, "Successfully imported the addresses of %d %s(s) from %s."},
    {IDS_TAG_IMPORT_NO_NAME_COLUMN, "Choose the column that holds the tag names."},
    {IDS_CLX_NO_PLC_MAPPED, "The communication set-up of the ControlLogix PLC lists no PLC to give the tags."},
    {IDS_TAG_EXPORT_DONE, "Exported %d %s(s) to %s."},
    // Printing
    {IDS_PRINT_PDF_NOT_WRITTEN, "Unable to write the PDF file %s. Nothing was printed."},
    {IDS_PRINT_PRINTER_NOT_STARTED, "The printer %s could not start printing, or did not take every page."},
    // Undo
    {IDS_UNDO_NOT_ON_MARQUEE, "%s cannot be undone on the marquee. The undo history was cleared."},
    {IDS_UNDO_MARQUEE_DIFFERS, "The marquee did not take every change of %s. The undo history was cleared, as it no longer matches the marquee."},
    {IDS_UNDO_TAGS_CHANGED_SINCE, "An edit that cannot be undone changed the tags after \"%s\", so \"%s\" was not undone or redone and that edit is kept. The undo history was cleared."},
    {IDS_WORD_POWERUP_MESSAGE, "Powerup Message"},
};

// Walks the table once, comparing each pair of neighbours. It returns false at the first pair
// whose earlier id is not strictly below the later one, so a misordered pair and a repeated id
// both fail. Because it runs inside a constant expression, it costs nothing at run time; e.g. ids
// 5, 7, 7 fail at the second pair, where 7 >= 7.
constexpr bool IsSortedById()
{
    // Starting at 1 lets each step compare entry i with entry i - 1; a table of one entry runs no
    // steps and counts as sorted.
    for (std::size_t i = 1; i < std::size(kMessages); ++i)
        if (kMessages[i - 1].id >= kMessages[i].id)
            return false;
    return true;
}
// As a static_assert, this stops the build when an entry is added out of order or an id is reused.
// lower_bound below relies on strictly ascending ids: out of order it can miss entries that are
// present, and with a repeat it would only ever reach the first of the equal entries.
static_assert(IsSortedById(), "message table must be sorted by number, without repeats");

}  // namespace

// Returns the text for id, or nullptr when no entry has that id; callers must check for nullptr
// before using the result.
const char* LoadMessageString(int id)
{
    // lower_bound halves the search range at each step, so a table of n entries needs about log2 n
    // comparisons, around 9 for 500 entries. The comparator takes the entry first and the key
    // second, as lower_bound requires. The search yields the first entry whose id is not below the
    // sought id.
    const auto* found = std::lower_bound(std::begin(kMessages), std::end(kMessages), id,
                                         [](const MessageTableEntry& entry, int key) { return entry.id < key; });
    // lower_bound lands on the end when id is above every id, and on a larger id when id falls in
    // a gap; both mean the id is absent. E.g. with ids 3, 8, 12, asking for 9 lands on 12, which
    // differs, so nullptr is returned; asking for 20 lands on the end.
    if (found == std::end(kMessages) || found->id != id)
        return nullptr;
    // The text is returned as stored, with placeholders unfilled; the pointer stays valid for the
    // whole run because the table and its literals have static storage.
    return found->text;
}

// Exposes the whole table, in the same ascending id order, for callers that need every entry
// rather than a single lookup.
std::span<const MessageTableEntry> AllMessages()
{
    // The array converts to a span over its full extent, so the span's size equals the number of
    // entries and no entry is copied.
    return kMessages;
}
