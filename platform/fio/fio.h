// Record-oriented file I/O by unit number.
//
// Every library of the system reaches its files through unit numbers: small
// positive integers that stand for an open connection.  This layer keeps the
// unit table and moves whole records:
//
//   * formatted sequential   - lines of text; trailing blanks are kept
//                              exactly; a record ends at "\n";
//   * unformatted sequential - records framed by a 4-byte little-endian byte
//                              count before and after the data (so that
//                              BACKSPACE can step over a record);
//   * direct access          - fixed-length records, record n at byte offset
//                              (n-1)*recl; a gap left by a write beyond the
//                              end reads as zeros.
//
// Units 5 and 6 start connected to standard input and standard output.  A
// file opened on one of them replaces that connection; closing the file
// returns the unit to its standard stream.
//
// Every operation returns an I/O status: 0 success, -1 end of file, otherwise
// a positive number that the I/O status text table of the files-and-units
// routines knows (see the kIos... constants).  System errors are mapped onto
// those numbers in one place, inside this layer.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fio/edit.h"

static_assert(std::endian::native == std::endian::little,
              "record framing and stored files assume a little-endian host");

namespace platform::fio {

// I/O status numbers.  Each positive number is an entry of the I/O status
// text table, except kIosNumOverflow, which shows as an operating-system
// message number.
inline constexpr int kIosOk = 0;
inline constexpr int kIosEof = -1;
inline constexpr int kIosRecordTooLong = 22;      // INPUT RECORD TOO LONG
inline constexpr int kIosBackspace = 23;          // BACKSPACE ERROR
inline constexpr int kIosEndOfFileRead = 24;      // END-OF-FILE DURING READ
inline constexpr int kIosRecordOutside = 25;      // RECORD NUMBER OUTSIDE RANGE
inline constexpr int kIosNotOpen = 26;            // OPEN OR DEFINE FILE REQUIRED
inline constexpr int kIosClose = 28;              // CLOSE ERROR
inline constexpr int kIosFileNotFound = 29;       // FILE NOT FOUND
inline constexpr int kIosOpenFailure = 30;        // OPEN FAILURE
inline constexpr int kIosMixedAccess = 31;        // MIXED FILE ACCESS MODE
inline constexpr int kIosBadUnit = 32;            // INVALID LOGICAL UNIT NUMBER
inline constexpr int kIosEndfile = 33;            // ENDFILE ERROR
inline constexpr int kIosNoRecord = 36;           // ATTEMPT TO ACCESS NON-EXISTENT RECORD
inline constexpr int kIosRecordLength = 37;       // INCONSISTENT RECORD LENGTH
inline constexpr int kIosWrite = 38;              // ERROR DURING WRITE
inline constexpr int kIosRead = 39;               // ERROR DURING READ
inline constexpr int kIosNoMemory = 41;           // INSUFFICIENT VIRTUAL MEMORY
inline constexpr int kIosBadName = 43;            // FILE NAME SPECIFICATION ERROR
inline constexpr int kIosBadKeyword = 45;         // KEYWORD VALUE ERROR IN OPEN STATEMENT
inline constexpr int kIosOpenClose = 46;          // INCONSISTENT OPEN/CLOSE PARAMETERS
inline constexpr int kIosReadOnly = 47;           // WRITE TO READONLY FILE
inline constexpr int kIosFormatMismatch = 61;     // FORMAT/VARIABLE-TYPE MISMATCH
inline constexpr int kIosFormatSyntax = 62;       // SYNTAX ERROR IN FORMAT
inline constexpr int kIosOutConversion = 63;      // OUTPUT CONVERSION ERROR
inline constexpr int kIosInConversion = 64;       // INPUT CONVERSION ERROR
inline constexpr int kIosRecordOverflow = 66;     // OUTPUT STATEMENT OVERFLOWS RECORD
inline constexpr int kIosTooMuchData = 67;        // INPUT STATEMENT REQUIRES TOO MUCH DATA
inline constexpr int kIosAccess = 600;            // ACCESS NOT ALLOWED
inline constexpr int kIosExists = 601;            // FILE ALREADY EXISTS
inline constexpr int kIosTooManyFiles = 603;      // TOO MANY OPEN FILES
inline constexpr int kIosBadStructure = 605;      // ILLEGAL STRUCTURE FOR UNFORMATTED FILE
inline constexpr int kIosReadOnlyFile = 607;      // FILE READ-ONLY OR LOCKED AGAINST WRITING
inline constexpr int kIosNoSpace = 608;           // NO SPACE LEFT ON DEVICE
inline constexpr int kIosNotForReading = 612;     // FILE NOT OPEN FOR READING OR FILE LOCKED
inline constexpr int kIosInvalidNumber = 616;     // INVALID NUMBER IN INPUT
inline constexpr int kIosNumOverflow = 981;       // numeric input field over- or underflows

// Map an errno value of a failed system call onto an I/O status number.
// `opening` tells whether the call was an open (ENOENT -> FILE NOT FOUND,
// EEXIST -> FILE ALREADY EXISTS) or a transfer.
int IosFromErrno(int err, bool opening, bool writing);

enum class OpenStatus : int { Old = 0, New = 1, Unknown = 2, Scratch = 3, Read = 4, Append = 5 };
enum class Form : int { Formatted = 0, Unformatted = 1 };
enum class Access : int { Sequential = 0, Direct = 1 };

struct OpenSpec {
  std::string path;                       // ignored for Scratch (unnamed file)
  OpenStatus status = OpenStatus::Unknown;
  Form form = Form::Formatted;
  Access access = Access::Sequential;
  std::int64_t recl = 0;                  // bytes; direct access only
  bool readOnly = false;                  // implied by OpenStatus::Read
};

struct UnitInfo {
  bool open = false;
  bool standardStream = false;            // unit 5 or 6 on its preconnection
  bool memory = false;                    // connected to an in-memory buffer
  std::string path;                       // blank for scratch and standard streams
  Form form = Form::Formatted;
  Access access = Access::Sequential;
  std::int64_t recl = 0;
  bool readOnly = false;
  bool scratch = false;
};

// Open a file on a unit.  Opening a unit that is connected to the same file
// keeps the connection; a unit connected to another file is closed first.
int Open(int unit, const OpenSpec& spec);
// Close a unit; `remove` deletes the file (scratch files are always
// deleted).  Closing a unit that is not open is not an error (status 0).
int Close(int unit, bool remove = false);
bool IsOpen(int unit);
// The unit connected to a file of that name (compared after making both
// names absolute), or 0 when no unit is.
int UnitOfFile(std::string_view path);
UnitInfo Inquire(int unit);
std::string NameOf(int unit);

// The routine told of a write to a file that failed - in a transfer, or in
// the flush of a flush, sync or close - once per connection: the file as
// it was opened (empty for a scratch file) and the I/O status.  The
// standard streams and memory units are not told.  No routine: nothing is.
using WriteFailureRoutine = void (*)(const std::string& file, int ios);
void SetWriteFailureRoutine(WriteFailureRoutine routine);
// Whether the failed write of UNIT has been told to the routine.
bool WriteFailureTold(int unit);

// The routine handed every sequential record written, formatted or not,
// instead of its unit: the unit, its form and the record's bytes (a line
// without its end).  A write is first checked as always (the unit open,
// sequential, of that form); the record then goes to the routine alone,
// whose return is the write's I/O status, and the unit's file and
// position stay as they were.  A process that must not write the files it
// shares with another (a worker of a run) so hands its records to the
// process that writes them.  No routine: records are written.
using WriteDiversion = int (*)(int unit, Form form, std::span<const char> bytes);
void SetWriteDiversion(WriteDiversion routine);

// Formatted sequential records.
int WriteLine(int unit, std::string_view text);
// Read one record without its line end; -1 at end of file.
int ReadLine(int unit, std::string& text);

// Unformatted sequential records.  Each call moves exactly one physical
// record.  ReadRecord with a destination shorter than the record skips the
// rest of the record; a destination longer than the record is an error
// (kIosRecordLength) and the rest of the destination is left as it was.
int WriteRecord(int unit, std::span<const std::byte> bytes);
int ReadRecord(int unit, std::span<std::byte> dest, std::size_t* got = nullptr);
// Read a whole record whatever its length.
int ReadRecordAll(int unit, std::vector<std::byte>& record);

// Direct-access records, numbered from 1.  A short write is padded with
// zero bytes to the record length; reading a record past the end of the
// file gives kIosNoRecord.
int WriteDirect(int unit, std::int64_t recno, std::span<const std::byte> bytes);
int ReadDirect(int unit, std::int64_t recno, std::span<std::byte> dest);
// Bytes AT .. AT + dest.size() - 1 of direct-access record RECNO (AT from 0),
// within the record; as ReadDirect, a record past the end of the file gives
// kIosNoRecord.
int ReadDirectPart(int unit, std::int64_t recno, std::int64_t at, std::span<std::byte> dest);
// Write BYTES over bytes AT .. AT + bytes.size() - 1 of direct-access record
// RECNO (AT from 0), within the record, leaving the rest of it as the file
// holds it; a record the file does not hold gives kIosNoRecord.
int WriteDirectPart(int unit, std::int64_t recno, std::int64_t at, std::span<const std::byte> bytes);
// Make direct-access records FIRST .. LAST read as zeros: those the file
// holds are written with zeros; past its end the file only grows, so that
// on a file system that leaves holes the new records take no space until
// they are written.
int ZeroDirect(int unit, std::int64_t first, std::int64_t last);
// Cut a direct-access file back to its first RECORDS records; one that
// holds no more is left as it is.
int TrimDirect(int unit, std::int64_t records);

int Rewind(int unit);
int Backspace(int unit);
int Endfile(int unit);
int Flush(int unit);
// Flush and make the unit's writes durable (a file is synced to its medium).
int Sync(int unit);
// ON: the writes of the unit, where it is a regular file, go to the file
// from a thread of the unit's own, in the order given, while the caller
// goes on; whatever needs the file as written (a read, a change of its
// size, a flush, a sync, the close) first waits for them.  A write that
// fails is told by the next call that puts the unit's writes out, as the
// failure of a write held in the unit's buffer is, and is tried again then.
// OFF waits for the writes and gives the status of one that failed (the
// unit then stays on, and its close gives up what could not be written).
int WriteInBackground(int unit, bool on);
// Flush and close every unit (the standard streams are flushed only).
void CloseAll();

// Formatted transfers through the edit-descriptor engine: a write produces
// one or more records (a "/" or format reversion starts a new one); a read
// takes as many records as the format and the list need.
int WriteFormatted(int unit, std::string_view format, std::span<const OutValue> values);
int ReadFormatted(int unit, std::string_view format, std::span<const InTarget> targets);

// Test hooks: connect a unit to an in-memory buffer (formatted lines or
// unformatted bytes, as the form says), and read back what was written.
int OpenMemory(int unit, Form form, std::string initial = {});
std::string MemoryContents(int unit);
// Close every unit and restore the preconnections of 5 and 6.
void FioResetForTest();

}  // namespace platform::fio
