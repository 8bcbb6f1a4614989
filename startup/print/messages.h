// The print-table statuses and their message texts, rows 1..126 and -1..-9.
#pragma once

#include <array>
#include <string_view>

namespace zentax {

// The status of a print-table call: 0 is success, 1..126 a fault of the
// caller with its text in kMessages, -1..-9 an internal fault with its text
// in kInternalMessages.  Unscoped, so that the int& statuses take it.
enum PtStatus : int {
  // Faults lie on both sides of zero, so a test for failure must be `!= 0`; `> 0` would miss the
  // internal ones. A positive number is itself the row in kMessages: status 4 picks row 4, "Table
  // name length is out of range". Renumbering an enumerator therefore means moving its text too.
  kPtOk = 0,
  kPtTooManyDevices = 1,
  // Has near twins: 2 and 89 both say that a logical device does not exist, 125 that a device name
  // does not. Code that looks for a missing device has to decide about each of them.
  kPtNoSuchDevice = 2,
  kPtTooManyHeadingLines = 3,
  // Length and content have separate statuses: 4 is a name whose length is out of range, 6 one
  // that is all blanks. Callback names split the same way into 98 and 99.
  kPtTableNameLength = 4,
  kPtTableModeUndefined = 5,
  kPtTableNameBlank = 6,
  // Defining a table and changing it are separate states. 7 and 8 belong to the first, 13 to the
  // second, and 12 stands between them: a definition refused because another table is in change.
  kPtOtherTableUnderDef = 7,
  kPtTableNotUnderDef = 8,
  kPtHeaderFull = 9,
  kPtTextLineTooLong = 10,
  kPtLeadingTextFull = 11,
  kPtOtherTableInChange = 12,
  kPtTableNotInChange = 13,
  kPtNomenclatureFull = 14,
  // Goes by logical table number; 121 is the counterpart for a lookup by name, and the text of 88
  // does not say which was used.
  kPtNoSuchTable = 15,
  kPtTextBufferFull = 16,
  // Narrower than 72: this one speaks only of the table being defined, while 72 covers a table
  // being defined or changed.
  kPtNotTableBeingDefined = 17,
  kPtNoSuchRecordLine = 18,
  kPtGroupsFull = 19,
  kPtNoSuchGroup = 20,
  kPtGroupMemberOtherLine = 21,
  // The general range fault. 40 and 41 tell the two ends apart, too large and less than one.
  kPtFieldSeqOutOfRange = 22,
  kPtFieldsNotInOrder = 23,
  kPtFieldInGroupAlready = 24,
  kPtGroupNameLength = 25,
  kPtUnknownFieldType = 26,
  kPtGroupNameExists = 27,
  // Four statuses follow the life of a record: 28 when its definition is already open, 29 when it
  // is already complete, 35 when none is open, and 74 when the record is needed but is undefined
  // or still open.
  kPtRecordUnderDef = 28,
  kPtRecordDefined = 29,
  kPtRecordLinesOutOfRange = 30,
  // Each field type has its own width status: 31 integer, 33 real, 34 character. For reals, 67
  // adds the case of too many decimals for the width.
  kPtIntWidth = 31,
  kPtUnknownRealFormat = 32,
  kPtRealWidth = 33,
  kPtCharWidth = 34,
  kPtRecordNotUnderDef = 35,
  kPtIllegalWrapMode = 36,
  kPtLineOutOfRange = 37,
  kPtRecordLinesUnset = 38,
  kPtNoSuchLineInRecord = 39,
  kPtFieldSeqTooLarge = 40,
  kPtFieldSeqBelowOne = 41,
  kPtFieldSeqDefined = 42,
  kPtFieldSeqNotNext = 43,
  kPtFieldsFull = 44,
  kPtNoSuchFieldOnLine = 45,
  kPtFieldNameRepeated = 46,
  kPtFieldNameLength = 47,
  // 48 has no enumerator, and neither have 50 to 52. Their rows in kMessages are empty strings
  // that keep the later texts at their own numbers, so 53 still finds row 53.
  kPtNameFieldsFull = 49,
  kPtFieldTextTooLong = 53,
  kPtNoSuchAdjustment = 54,
  kPtLineWithoutFields = 55,
  kPtLeftAdjustNotChar = 56,
  kPtCentreNotChar = 57,
  kPtRightAdjustNotChar = 58,
  kPtAdjustedOnRefLine = 59,
  kPtInFrontOfItself = 60,
  kPtBehindItself = 61,
  kPtBadDeviceType = 62,
  kPtInvalidTableMode = 63,
  // 64 and 65 are demands on a mode 1 table: absolute locations for all fields, and no overlaps.
  // 70 is the reverse case, an absolute position in a table of another mode.
  kPtMode1NeedsAbsolute = 64,
  kPtMode1Overlap = 65,
  kPtFirstFieldRelative = 66,
  kPtTooManyDecimals = 67,
  kPtDependencyChain = 68,
  kPtPositionOutsideTable = 69,
  kPtAbsoluteNotMode1 = 70,
  kPtRelativeNotMode1 = 71,
  kPtNotTableInWork = 72,
  kPtDependenciesFull = 73,
  kPtRecordNotReady = 74,
  // Groups and unions exclude each other, with one status per direction: 77 for a union member
  // offered to a group, 79 for a group member offered to a union. 75 and 78 report a field that
  // already belongs to the same kind.
  kPtFieldInGroup = 75,
  kPtGroupMemberNotNeighbour = 76,
  kPtUnionMemberInGroup = 77,
  kPtFieldInUnion = 78,
  kPtGroupMemberInUnion = 79,
  kPtUnionWithItself = 80,
  // Unions are linked field to field, with at most one previous and one next neighbour. 81 and 82
  // refuse a second one on either side, 80 a link from a field to itself.
  kPtUnionHasPrevious = 81,
  kPtUnionHasNext = 82,
  kPtNomenclatureLineEmpty = 83,
  kPtNomenclatureLineBlank = 84,
  kPtLeadingLineEmpty = 85,
  kPtLeadingLineBlank = 86,
  kPtTableNameLineBlank = 87,
  kPtTableNotFound = 88,
  kPtDeviceNotFound = 89,
  kPtFieldWiderThanDevice = 90,
  // Positive although its text speaks of an internal routine, so the message is in kMessages and
  // not in kInternalMessages.
  kPtFieldNotOnLine = 91,
  kPtDeviceNameEmpty = 92,
  kPtDeviceNameTooLong = 93,
  kPtDeviceNameBlank = 94,
  kPtDeviceExists = 95,
  kPtTextLineNotStored = 96,
  kPtTextLongerThanVariable = 97,
  kPtCallbackNameLength = 98,
  kPtCallbackNameBlank = 99,
  kPtSendActionRange = 100,
  kPtTableNotActive = 101,
  kPtWrapLabelTooLong = 102,
  kPtCannotWrap = 103,
  kPtIndentTooLarge = 104,
  kPtTwoBlankTexts = 105,
  kPtWrapPositionNotPositive = 106,
  kPtFieldNotInteger = 107,
  kPtTooFewIntegers = 108,
  kPtTooManyIntegers = 109,
  kPtTooFewReals = 110,
  kPtTooManyReals = 111,
  kPtTooFewTexts = 112,
  kPtFieldNotReal = 113,
  kPtFieldNotChar = 114,
  // The partner of 112. The too-few and too-many pairs for integers (108, 109) and reals (110,
  // 111) are adjacent, but this pair is split by 113 and 114, so a range test over the count
  // faults would also catch two type faults.
  kPtTooManyTexts = 115,
  kPtNoActiveDevice = 116,
  kPtDeviceFileNameEmpty = 117,
  kPtDeviceNotFile = 118,
  kPtCloseOldFile = 119,
  kPtOpenPrintFile = 120,
  kPtNoTableNamed = 121,
  kPtHeaderPageOutput = 122,
  kPtLineWithNoFields = 123,
  kPtDependencyType = 124,
  kPtDeviceNameMissing = 125,
  kPtNoDeviceNames = 126,
  // Internal faults count down from -1, and the sign must be dropped to find the text: -3 is row 3
  // of kInternalMessages. Used as an index unchanged, a negative status would convert to a huge
  // unsigned number and read outside the array.
  kPtNotImplemented = -1,
  kPtErrPIVA = -2,
  kPtErrPIAR = -3,
  kPtErrPRVA = -4,
  kPtErrPRAR = -5,
  kPtErrPCVA = -6,
  kPtErrPCAR = -7,
  // Unlike its neighbours, this one's text reports a missing PTPEND call after output of data, not
  // an error detected inside a routine.
  kPtEndNotCalled = -8,
  kPtErrPFTX = -9,
};

// 127 rows give the indices 0 to 126, so a status needs no offset. One text too many does not
// compile, but one too few does: the texts after the gap move down a row and row 126 becomes an
// empty view. Rows 0, 48 and 50 to 52 are empty, so a caller showing one of them prints no
// explanation. No text is longer than 60 characters.
inline constexpr std::array<std::string_view, 127> kMessages = {
    "",
    "Number of logical devices req. exceed number of available",  // 1
    "Requested logical device does not exist",  // 2
    "There are too many text lines specified for program heading",  // 3
    "Table name length is out of range",  // 4
    "Table mode is undefined",  // 5
    "Table name is a blank line",  // 6
    "Another table is under definition already",  // 7
    "Table is not being defined",  // 8
    "No more lines available in table header",  // 9
    "Text line is too long for text buffer",  // 10
    "No more lines available in table leading text",  // 11
    "Table can not be defined when another is in change status",  // 12
    "Table is not in change status",  // 13
    "No more lines available in nomenclature text",  // 14
    "No such logical table number exists",  // 15
    "No more text lines available in text buffer",  // 16
    "Logical table number is not the one being defined",  // 17
    "Specified line does not exist in record for current table",  // 18
    "There is not room for another group definition",  // 19
    "No group exists with specified logical number",  // 20
    "New group member is not on the same line as previous members",  // 21
    "Field sequential number is out of range",  // 22
    "Fields are not in sequential order",  // 23
    "One of the fields is already a member in a group",  // 24
    "Group name length is out of range",  // 25
    "Unknown field type",  // 26
    "Group with specified name already exists",  // 27
    "Record is already under definition",  // 28
    "Record for current table has already been defined",  // 29
    "Specified number of lines in record is out of range",  // 30
    "Width of integer field is out of range",  // 31
    "Unknown format specification for real value",  // 32
    "Width of real field is out of range",  // 33
    "Width of character field is out of range",  // 34
    "Record is not under definition",  // 35
    "Illegal wrap mode specified for lines in table record",  // 36
    "Specified line number is out of range",  // 37
    "Number of lines for record has not been specified",  // 38
    "Specified line number does not exist in record",  // 39
    "Sequential field number is too large",  // 40
    "A field can not have a sequential number less than one",  // 41
    "Specified sequential field number is already defined",  // 42
    "Specified sequential field is not the next in sequence",  // 43
    "No more fields available in buffer",  // 44
    "Specified sequential field does not exist on specified line",  // 45
    "Field name has been specified previously",  // 46
    "Field name length is out of range",  // 47
    "",  // 48
    "No more name fields available in buffer",  // 49
    "",  // 50
    "",  // 51
    "",  // 52
    "Field explanatory text is to long",  // 53
    "Specified field adjustment method does not exist",  // 54
    "There is at least one line specified without any fields on",  // 55
    "Left adjustment within field can only be used for characters",  // 56
    "Centering of string can only be used for a character field",  // 57
    "Right adjustment within field can only be used for character",  // 58
    "Adjusted field can not be on the same line is ref. field",  // 59
    "Field can not be put in front of field in front of itself",  // 60
    "Field can not be put behind a field that is behind itself",  // 61
    "Device type is not screen (1) or file (0)",  // 62
    "Invalid mode specification for table",  // 63
    "All fields must have an absolute location for table mode 1",  // 64
    "Fields are overlapping each other for mode 1 table",  // 65
    "The 1:st field on the first line can not have a relative loc",  // 66
    "Too many decimals for field width",  // 67
    "A chain of field dependencies can not be handled/positioned",  // 68
    "The absolute position for field is outside the table width",  // 69
    "Absolute field positioning can only be used for mode 1 table",  // 70
    "Relative positioning can only be used for a mode 1 table",  // 71
    "Logical table number is not the one being defined or changed",  // 72
    "No more logical dependencies can be specified (full buffer)",  // 73
    "Record has not been defined or is under definition",  // 74
    "Field is already member in a group",  // 75
    "New group member is not a neighbour of an old group member",  // 76
    "Field is union member and can not be a member in a group",  // 77
    "Field is already a union member",  // 78
    "Field is group member and can not be a member in a union",  // 79
    "A field can not make a union with itself",  // 80
    "Field to build union with already has a previous field",  // 81
    "Field to build union with already has a next field",  // 82
    "Additional text lines in nomenclature can not have length 0",  // 83
    "Additional text lines in nomenclature can not be blank lines",  // 84
    "The table leading text line can not have the length zero",  // 85
    "The table leading text line can not be a blank line",  // 86
    "The table name text line can not be a blank line",  // 87
    "Specified table does not exist",  // 88
    "Specified logical device does not exist",  // 89
    "Field in selected table is wider than output device width",  // 90
    "Field could not be found on line in internal routine GLINE!!",  // 91
    "Logical device name can not be of length zero",  // 92
    "Logical device name is too long",  // 93
    "Logical device name can not be a blank line",  // 94
    "Logical device already exists",  // 95
    "Requested text line is not stored in text buffer",  // 96
    "Text string in buffer is longer than supplied char. variable",  // 97
    "Call back function name length is out of range",  // 98
    "Call back function name is a blank line",  // 99
    "Action argument in call to PTSEND is out of range",  // 100
    "Specified logical table has not been activated",  // 101
    "Text line 1 in call to PTWTXT is longer than output device",  // 102
    "Text line could not be wrapped",  // 103
    "Line indentation can not be more than half the device width",  // 104
    "Routine PTPTXW can not be called with two blank lines",  // 105
    "A wrap position less or equal to zero can not be used",  // 106
    "Specified field is not of type integer",  // 107
    "Number of transferred integers to PTPIAR is less than one",  // 108
    "Number of transf. integers to PTPIAR is more than nr. int.f.",  // 109
    "Number of transferred reals to PTPRAR is less than one",  // 110
    "Number of transf. reals to PTPRAR is more than nr.of real f.",  // 111
    "Number of transf. char. strings to PTPCAR is less than one",  // 112
    "Specified field is not of type real",  // 113
    "Specified field is not of type character",  // 114
    "Numb of tran. char. strings to PTPCAR is more than nr.chr.f.",  // 115
    "No device has been activated",  // 116
    "Device file name length is equal to zero",  // 117
    "Selected device is not directed to a file",  // 118
    "Error during close of old print file",  // 119
    "Error during open of print file",  // 120
    "No table defined with specified name",  // 121
    "Error during output of QUELM header page to print file",  // 122
    "Line exists in table where no fields has been defined",  // 123
    "Logical dep. is allowed for integer & character fields only",  // 124
    "Logical device name does not exist",  // 125
    "No logical device names exist",  // 126
};

// Indexed by the negated status, so -9 reads row 9; row 0 is a filler that makes an offset
// unnecessary. A new status -10 would need the size raised to 11 along with its text.
inline constexpr std::array<std::string_view, 10> kInternalMessages = {
    "",
    "Data base application is not implemented.",  // -1
    "ZENTAX module ERROR detected in routine PTPIVA",  // -2
    "ZENTAX module ERROR detected in routine PTPIAR",  // -3
    "ZENTAX module ERROR detected in routine PTPRVA",  // -4
    "ZENTAX module ERROR detected in routine PTPRAR",  // -5
    "ZENTAX module ERROR detected in routine PTPCVA",  // -6
    "ZENTAX module ERROR detected in routine PTPCAR",  // -7
    "PTPEND has not been called since last output of data",  // -8
    "ZENTAX module ERROR detected in routine PTPFTX",  // -9
};

}  // namespace zentax
