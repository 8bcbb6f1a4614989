// Files and units of the program: opening, backing up, renaming and closing
// files on units by keyword, direct-access records, scratch-file names, the
// texts of I/O statuses, and small text, packing and path helpers.
//
// Fixed-length texts: an input is a std::string_view of its declared length
// (trailing blanks do not count); an output is a std::span<char> that is
// blank-filled and then cut or padded.  Statuses are I/O status numbers of
// the unit layer: 0 success, otherwise an entry of the I/O status table.
//
// A file opened as new first keeps an existing file of that name as
// name + ".bak" (an older backup is replaced).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace utilka {

// ---- program units -------------------------------------------------------

// code 1 sets the program's input and output units, code 2 returns them;
// any other code does nothing.  Input 5 and output 6 at start.
void AUXUNT(int code, int& input, int& output);

// ---- opening and closing ------------------------------------------------

// Make way for a file to be made new at PATH: an existing file is kept as
// PATH + ".bak" (an older backup is replaced), and a symbolic link of that
// name, to whatever it points at, is moved aside as it is, so that the
// file made next with an exclusive create is a new file of its own and
// never the link's target.  A directory of that name is left as it is and
// the name refused as no file name (kIosBadName).  A failed rename is not
// reported: the exclusive create that follows fails and gives the status.
// Returns 0 or that status.
int AuxKeepBackup(const std::string& path);

// Sequential open.  keyword: "OLD", "READ", "APPEND", "NEW", "PRINT",
// "SCRATCH" or "UNKNOWN"; form: "FORMATTED", "UNFORMATTED" or
// "IEEE-UNFORMATTED", optionally followed by "=" and a record length.
void OPENSQ(int unit, std::string_view prefix, std::string_view name, std::string_view ext,
            std::string_view keyword, std::string_view form, int& status);
// A formatted print file; the keyword "NEW" becomes "PRINT".
void AUXOPP(int unit, std::string_view prefix, std::string_view name, std::string_view ext,
            std::string_view keyword, int& status);
// OPENSQ with the keyword taken into a field of 10 characters.
void AUXOPF(int unit, std::string_view prefix, std::string_view name, std::string_view ext,
            std::string_view keyword, std::string_view form, int& status);
// Direct-access open; `recl` is in words of 4 bytes for the form
// "UNFORMATTED", as given for other forms.
void AUXOPD(int unit, std::string_view prefix, std::string_view name, std::string_view ext,
            std::string_view keyword, int recl, std::string_view form, int& status);
// "R" reads, "W" writes record `rec` of `nwords` words from or into `buffer`.
// kAuxReadPastEnd on reading past the end of the file, kAuxBadAction for any
// other action, else the I/O status.
inline constexpr int kAuxReadPastEnd = -3;
inline constexpr int kAuxBadAction = -999;
void AUXRWD(std::string_view action, int unit, int rec, std::span<std::int32_t> buffer,
            int nwords, int& status);
void AUXRWD(std::string_view action, int unit, int rec, std::span<float> buffer, int nwords,
            int& status);

// Close a unit (a scratch file is deleted); a unit that is not open gives 0.
void AUXCLD(int unit, int& status);
void AUXCLU(int unit, int& status);
void AUXCLS(int unit, int& status);
void AUXCLO(int unit, int& status);
void AUXFUN(int unit, int& status);

// Called by file openers after an open ("PUT-IDENT" and the name parts);
// it does nothing.
void AUXFID(std::string_view operation, std::string_view prefix, std::string_view name,
            std::string_view ext);
// Rename a file, replacing a file of the new name: 0 done, -1 failed,
// 1 the old file does not exist, -2 a name of 256 characters or more.
void AUXREN(std::string_view oldName, std::string_view newName, int& status);
// The prefix of scratch-file names (80 characters), built once per run.
void AUXTMP(std::span<char> text);

// ---- I/O status texts ----------------------------------------------------

// The operating system's text for an error number, as a terminated string
// cut to `length` - 1 characters.
void AuxStrError(int error, char* text, int length);
// The text of an I/O status: "    29:FILE NOT FOUND", or for a number
// outside the table "OPERATING SYSTEM MESSAGE NO.:" and the number in
// characters 31 to 36.
void AUXIOE(std::int64_t ios, std::span<char> text);
// The same text without its blanks around it ("608:NO SPACE LEFT ON
// DEVICE"): the reason in a message that names the file.
std::string AuxIoReason(std::int64_t ios);

// ---- text helpers (fixed-length texts) ---------------------------------

// Length without trailing blanks and NULs.
int AUXLEN(std::string_view text);
// result = a + b + c, each without its trailing blanks.
void AUXCAT(std::string_view a, std::string_view b, std::string_view c, std::span<char> result);
// Letters a to z to capitals, in place.
void AUXUPC(std::span<char> text);
// Position (from 1) of the first character that is neither blank nor NUL;
// -1 when there is none.
int AUXFNB(std::string_view text);
// Write `value` right-justified into characters first to last (from 1) of
// `text`; "*" over the field when it does not fit.
void AUXITF(std::span<char> text, int first, int last, std::int32_t value);
// Pack `text` into n words, four characters a word, the first in the high
// byte, 7 bits a character, blanks past the end of the text.
void AUXC2I(std::span<std::int32_t> words, std::string_view text, int n);
// Unpack n words into `text` (blanked first).
void AUXI2C(std::span<char> text, std::span<const std::int32_t> words, int n);

// ---- path helpers (terminated strings; "/" and "\" both separate) ------

int AuxPathSepPos(const char* path);
int AuxPathExtPos(const char* path);
std::optional<std::string> AuxPathDir(const char* path);
std::optional<std::string> AuxPathBaseName(const char* path);
// 1 when the file is accessible in the modes given as letters ("R", "X"
// read, "W" write; no letters: it exists), else 0.
int AuxFileAccess(const char* path, const char* mode);
std::optional<std::string> AuxGetCwd();

// Restore the start units and forget the scratch prefix (tests only).
void FilesResetForTest();

}  // namespace utilka
