// Files and units on top of the unit layer: keyword opens with backups,
// direct-access records, closes, renames, scratch-name prefix, I/O status
// texts, and the text, packing and path helpers used with file names.
#include "startup/util/files.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>

#include "platform/fio/edit.h"
#include "platform/fio/fio.h"
#include "platform/sys/sys.h"
#include "startup/text/ftext.h"
#include "startup/util/install.h"
#include "startup/util/utilstate.h"

namespace utilka {
namespace fio = platform::fio;
namespace sys = platform::sys;

namespace {

// Gives the functions below one shared record: AUXUNT keeps the two unit numbers in it, AUXTMP
// keeps the scratch prefix and its built flag there, and FilesResetForTest clears it as a whole.
UnitArea& Units() { return unitArea; }

// Size of the buffer in which FileName joins a path; names that reach AUXREN through FileName
// therefore start from at most 255 characters.
constexpr std::size_t kNameLen = 255;

// prefix + name + extension, each without its trailing blanks.
std::string FileName(std::string_view prefix, std::string_view name, std::string_view ext) {
  std::array<char, kNameLen> buf;
  AUXCAT(prefix, name, ext, buf);
  return std::string(strlib::Trimmed(std::string_view(buf.data(), buf.size())));
}

// The form of "FORM" or "FORM=n".  A record length after the form is
// accepted and not used: a sequential unit keeps records of any length, and
// a direct-access open is given its record length on its own.
std::string FormName(std::string_view form) {
  // Works on a blank-padded copy of 20 characters, which has room for "UNFORMATTED=128" as well as
  // for "IEEE-UNFORMATTED".
  strlib::FText<20> f(form);
  std::string_view v = f.trimmed();
  const std::size_t eq = v.find('=');
  // The name is trimmed again after the cut because blanks may stand before the "=": "FORMATTED
  // =80" gives "FORMATTED". Without it the exact comparison in FormOf would fail.
  if (eq != std::string_view::npos) v = strlib::Trimmed(v.substr(0, eq));
  if (v == "IEEE-UNFORMATTED") return "UNFORMATTED";
  return std::string(v);
}

// Translates the name left by FormName. The comparison is exact and in capitals; on false, form is
// untouched and the callers report kIosBadKeyword.
bool FormOf(const std::string& name, fio::Form& form) {
  if (name == "FORMATTED") {
    form = fio::Form::Formatted;
    return true;
  }
  if (name == "UNFORMATTED") {
    form = fio::Form::Unformatted;
    return true;
  }
  return false;
}

// Common body of both AUXRWD overloads: checks the action and the size, then moves nwords words of
// four bytes to or from record rec. Checks come first, so a refused call touches neither the file
// nor the buffer.
int Transfer(std::string_view action, int unit, int rec, std::span<std::byte> bytes,
             std::size_t wordsInBuffer, int nwords) {
  const std::string_view a = strlib::Trimmed(action);
  if (a != "R" && a != "W") return kAuxBadAction;
  // A zero or negative count becomes a transfer of no words; it must not reach the cast, where -1
  // would turn into a huge unsigned number.
  const std::size_t n = nwords < 1 ? 0 : static_cast<std::size_t>(nwords);
  // The buffer must hold the words asked for; a shorter one is never overrun.
  if (n > wordsInBuffer) return fio::kIosRecordLength;
  // Words to bytes: 3 words take the first 12 bytes. The factor relies on both overloads passing
  // elements of four bytes.
  const std::span<std::byte> data = bytes.first(n * 4);
  if (a == "W") return fio::WriteDirect(unit, rec, data);
  const int ios = fio::ReadDirect(unit, rec, data);
  // Three different read results mean that no such record is there, so callers get the single code
  // kAuxReadPastEnd to test for. Other codes, and every write result, pass through unchanged.
  if (ios == fio::kIosEof || ios == fio::kIosNoRecord || ios == fio::kIosEndOfFileRead)
    return kAuxReadPastEnd;
  return ios;
}

// One row of the message table: the I/O status and the text AUXIOE shows for it.
struct IoText {
  int number;
  const char* text;
};

// Searched from the top by AUXIOE. Numbers without a row, such as 58 or 604, get the general
// operating system text. AuxIoReason has 80 characters for the result and 7 go to the number and
// colon, so a text longer than 73 would not fit there.
constexpr IoText kIoTexts[] = {
    {21, "DUPLICATE FILE SPECIFICATIONS"},
    {22, "INPUT RECORD TOO LONG"},
    {23, "BACKSPACE ERROR"},
    {24, "END-OF-FILE DURING READ"},
    {25, "RECORD NUMBER OUTSIDE RANGE"},
    {26, "OPEN OR DEFINE FILE REQUIRED"},
    {27, "TOO MANY RECORDS IN I/O STATEMEMT"},
    {28, "CLOSE ERROR"},
    {29, "FILE NOT FOUND"},
    {30, "OPEN FAILURE"},
    {31, "MIXED FILE ACCESS MODE"},
    {32, "INVALID LOGICAL UNIT NUMBER"},
    {33, "ENDFILE ERROR"},
    {34, "UNIT ALREADY OPEN"},
    {35, "SEGMENTED RECORD FORMAT ERROR"},
    {36, "ATTEMPT TO ACCESS NON-EXISTENT RECORD"},
    {37, "INCONSISTENT RECORD LENGTH"},
    {38, "ERROR DURING WRITE"},
    {39, "ERROR DURING READ"},
    {40, "RECURSIVE I/O OPERATION"},
    {41, "INSUFFICIENT VIRTUAL MEMORY"},
    {42, "NO SUCH DEVICE"},
    {43, "FILE NAME SPECIFICATION ERROR"},
    {44, "INCONSISTENT RECORD TYPE"},
    {45, "KEYWORD VALUE ERROR IN OPEN STATEMENT"},
    {46, "INCONSISTENT OPEN/CLOSE PARAMETERS"},
    {47, "WRITE TO READONLY FILE"},
    {48, "INVALID ARGUMENT TO RUN-TIME LIBRARY"},
    {49, "INVALID KEY SPECIFICATION"},
    {50, "INCONSISTENT KEY CHANGE OR DUPLICATE KEY"},
    {51, "INCONSISTENT FILE ORGANIZATION"},
    {52, "SPECIFIED RECORD LOCKED"},
    {53, "NO CURRENT RECORD"},
    {54, "REWRITE ERROR"},
    {55, "DELETE ERROR"},
    {56, "UNLOCK ERROR"},
    {57, "FIND ERROR"},
    {59, "LIST-DIRECTED I/O SYNTAX ERROR"},
    {60, "INFINITE FORMAT LOOP"},
    {61, "FORMAT/VARIABLE-TYPE MISMATCH"},
    {62, "SYNTAX ERROR IN FORMAT"},
    {63, "OUTPUT CONVERSION ERROR"},
    {64, "INPUT CONVERSION ERROR"},
    {66, "OUTPUT STATEMENT OVERFLOWS RECORD"},
    {67, "INPUT STATEMENT REQUIRES TOO MUCH DATA"},
    {68, "VARIABLE FORMAT EXPRESSION VALUE ERROR"},
    {600, "ACCESS NOT ALLOWED"},
    {601, "FILE ALREADY EXISTS"},
    {602, "FILE NOT FOUND"},
    {603, "TOO MANY OPEN FILES"},
    {605, "ILLEGAL STRUCTURE FOR UNFORMATTED FILE"},
    {607, "FILE READ-ONLY OR LOCKED AGAINST WRITING"},
    {608, "NO SPACE LEFT ON DEVICE"},
    {612, "FILE NOT OPEN FOR READING OR FILE LOCKED"},
    {613, "END OF FILE ENCOUNTERED"},
    {616, "INVALID NUMBER IN INPUT"},
};

// Both slashes separate directories, so paths written in either style, or in a mix of the two, are
// split alike by the path helpers.
bool IsSep(char c) { return c == '/' || c == '\\'; }

}  // namespace

// ---- units -----------------------------------------------------------------

void AUXUNT(int code, int& input, int& output) {
  UnitArea& u = Units();
  // Code 1 stores the caller's pair and code 2 hands the stored pair back through the same
  // references; any other code changes nothing on either side.
  if (code == 1) {
    u.input = input;
    u.output = output;
  } else if (code == 2) {
    input = u.input;
    output = u.output;
  }
}

// ---- opening and closing ---------------------------------------------------

int AuxKeepBackup(const std::string& path) {
  // A link is renamed itself: what it points at is neither moved nor
  // written, and the new file is made where the link was.
  if (sys::IsLink(path)) {
    sys::Rename(path, path + ".bak");
    return 0;
  }
  // The only result that stops the caller: OPENSQ and AUXOPD return this status without opening
  // the unit.
  if (sys::IsDirectory(path)) return fio::kIosBadName;
  // Nothing to keep when the path does not exist yet or names something like a device; 0 lets the
  // open go on.
  if (!sys::IsRegularFile(path)) return 0;
  int status = 0;
  AUXREN(path, path + ".bak", status);
  return 0;
}

// The sequential open behind AUXOPP and AUXOPF as well. It settles the keyword first, then the
// form, and only then touches the disk, so a call with a bad keyword or form leaves an existing
// file where it was. Keywords match in capitals, with trailing blanks ignored.
void OPENSQ(int unit, std::string_view prefix, std::string_view name, std::string_view ext,
            std::string_view keyword, std::string_view form, int& status) {
  const std::string path = FileName(prefix, name, ext);
  const std::string formName = FormName(form);

  const std::string_view key = strlib::Trimmed(keyword);
  fio::OpenSpec spec;
  spec.path = path;
  spec.access = fio::Access::Sequential;
  if (key == "OLD") {
    spec.status = fio::OpenStatus::Old;
  } else if (key == "READ") {
    spec.status = fio::OpenStatus::Read;
    spec.readOnly = true;
  } else if (key == "APPEND") {
    spec.status = fio::OpenStatus::Append;
  } else if (key == "NEW" || key == "PRINT") {
    // PRINT and NEW are the same here: both lead to a new file, with an existing one moved to
    // ".bak" beforehand.
    spec.status = fio::OpenStatus::New;
  } else if (key == "SCRATCH") {
    spec.status = fio::OpenStatus::Scratch;
    // A scratch file has no name of its own, so whatever name the caller gave is dropped.
    spec.path.clear();
  } else if (key == "UNKNOWN") {
    spec.status = fio::OpenStatus::Unknown;
  } else {
    // An unknown keyword opens nothing and says so.
    status = fio::kIosBadKeyword;
    return;
  }
  if (!FormOf(formName, spec.form)) {
    status = fio::kIosBadKeyword;
    return;
  }
  // The backup must come before the open, since afterwards the name belongs to the new file. The
  // assignment inside the condition is intended: it hands the reason to the caller when the open
  // is given up.
  if (spec.status == fio::OpenStatus::New && (status = AuxKeepBackup(path)) != 0) return;
  status = fio::Open(unit, spec);
  // Reading or writing starts at the first record. APPEND is left out because a rewind would lose
  // its position at the end of the file.
  if (status == 0 && spec.status != fio::OpenStatus::Append) fio::Rewind(unit);
}

// Formatted open. NEW is passed on as PRINT, which OPENSQ treats alike; other keywords go through
// as given and are judged there.
void AUXOPP(int unit, std::string_view prefix, std::string_view name, std::string_view ext,
            std::string_view keyword, int& status) {
  const std::string_view key = strlib::Trimmed(keyword) == "NEW" ? "PRINT" : keyword;
  OPENSQ(unit, prefix, name, ext, key, "FORMATTED", status);
}

// Same as OPENSQ, but the keyword first goes through a fixed field of 10 characters; OPENSQ trims
// the padding again.
void AUXOPF(int unit, std::string_view prefix, std::string_view name, std::string_view ext,
            std::string_view keyword, std::string_view form, int& status) {
  strlib::FText<10> key(keyword);
  OPENSQ(unit, prefix, name, ext, key.view(), form, status);
}

// Direct-access counterpart of OPENSQ. It knows SCRATCH, NEW, OLD, UNKNOWN and READ; APPEND and
// PRINT give kIosBadKeyword. There is no rewind, as AUXRWD names the record on each transfer.
void AUXOPD(int unit, std::string_view prefix, std::string_view name, std::string_view ext,
            std::string_view keyword, int recl, std::string_view form, int& status) {
  const std::string path = FileName(prefix, name, ext);
  const std::string formName = FormName(form);
  fio::OpenSpec spec;
  spec.path = path;
  spec.access = fio::Access::Direct;
  if (!FormOf(formName, spec.form)) {
    status = fio::kIosBadKeyword;
    return;
  }
  // Unformatted lengths are given in words of four bytes: recl 128 becomes 512 bytes, which
  // matches the word counts of AUXRWD. A formatted length is used as it stands. Widening before
  // the multiplication keeps a large recl from overflowing int.
  spec.recl = spec.form == fio::Form::Unformatted ? std::int64_t{recl} * 4 : recl;
  const std::string_view key = strlib::Trimmed(keyword);
  if (key == "SCRATCH") {
    spec.status = fio::OpenStatus::Scratch;
    spec.path.clear();
  } else if (key == "NEW") {
    // The form has already been accepted at this point, so a bad form cannot cause an existing
    // file to be moved away.
    if ((status = AuxKeepBackup(path)) != 0) return;
    spec.status = fio::OpenStatus::New;
  } else if (key == "OLD") {
    spec.status = fio::OpenStatus::Old;
  } else if (key == "UNKNOWN") {
    spec.status = fio::OpenStatus::Unknown;
  } else if (key == "READ") {
    spec.status = fio::OpenStatus::Read;
    spec.readOnly = true;
  } else {
    status = fio::kIosBadKeyword;
    return;
  }
  status = fio::Open(unit, spec);
}

void AUXRWD(std::string_view action, int unit, int rec, std::span<std::int32_t> buffer,
            int nwords, int& status) {
  status = Transfer(action, unit, rec, std::as_writable_bytes(buffer), buffer.size(), nwords);
}

void AUXRWD(std::string_view action, int unit, int rec, std::span<float> buffer, int nwords,
            int& status) {
  status = Transfer(action, unit, rec, std::as_writable_bytes(buffer), buffer.size(), nwords);
}

// The one real close; the four names after it all lead here and give the same status.
void AUXCLD(int unit, int& status) { status = fio::Close(unit); }
void AUXCLU(int unit, int& status) { AUXCLD(unit, status); }
void AUXCLS(int unit, int& status) { AUXCLD(unit, status); }
void AUXCLO(int unit, int& status) { AUXCLD(unit, status); }
void AUXFUN(int unit, int& status) { AUXCLD(unit, status); }

// Accepts its four texts and has no effect.
void AUXFID(std::string_view, std::string_view, std::string_view, std::string_view) {}

// Status 0 means renamed, 1 that the old name is blank or does not exist, -1 that the system
// refused the rename, and -2 that a name has 256 characters or more. The length test and the test
// of the old name come before anything is changed on disk.
void AUXREN(std::string_view oldName, std::string_view newName, int& status) {
  const std::string_view from = strlib::Trimmed(oldName);
  const std::string_view to = strlib::Trimmed(newName);
  if (from.size() >= 256 || to.size() >= 256) {
    status = -2;
    return;
  }
  if (from.empty() || !sys::Exists(from)) {
    status = 1;
    return;
  }
  if (sys::Exists(to)) sys::Remove(to);
  status = sys::Rename(from, to) == 0 ? 0 : -1;
}

// Builds the prefix on the first call and repeats it afterwards, so all scratch names of a run
// begin alike; a later change of TMPDIR has no effect. With user ANNA, process 12345 and
// TMPDIR=/tmp the prefix is "/tmp/ANNA2345".
void AUXTMP(std::span<char> text) {
  UnitArea& u = Units();
  if (!u.tmpBuilt) {
    std::string prefix;
    const std::optional<std::string> dir = sys::GetEnv("TMPDIR");
    // An unset or blank TMPDIR adds no directory, which leaves the prefix relative to the current
    // directory.
    if (dir && strlib::UsedLen(*dir) > 0) prefix = *dir + "/";
    strlib::FText<20> user;
    AUXUSR(user.span());
    prefix += user.blank() ? std::string("TMP") : user.str();
    const std::string digits = fio::EditI(sys::ProcessId(), 10, 10);
    // Ten digits with leading zeros are asked for, so four are there to take even for a small
    // process number: 42 gives "0042".
    prefix += digits.substr(digits.size() - 4);
    u.tmpPrefix.assign(prefix);
    u.tmpBuilt = true;
  }
  strlib::AssignPadded(text, u.tmpPrefix.view());
}

// ---- I/O status texts ----------------------------------------------------

void AuxStrError(int error, char* text, int length) {
  // No room for even the terminator means nothing is written.
  if (text == nullptr || length < 1) return;
  const char* msg = std::strerror(error);
  // One character is held back for the terminator: with length 10 at most 9 characters of the
  // message are copied.
  const std::size_t n = std::min(std::strlen(msg), static_cast<std::size_t>(length - 1));
  std::memcpy(text, msg, n);
  text[n] = '\0';
}

// Writes the number in six columns, a colon and the text, for example "    29:FILE NOT FOUND"; the
// result is padded with blanks to the caller's field.
void AUXIOE(std::int64_t ios, std::span<char> text) {
  const std::string number = fio::EditI(ios, 6);
  for (const IoText& e : kIoTexts) {
    if (e.number != ios) continue;
    strlib::AssignPadded(text, number + ":" + e.text);
    return;
  }
  strlib::AssignPadded(text, "OPERATING SYSTEM MESSAGE NO.:");
  // The general text is 29 characters long, so after one blank the number fills columns 31 to 36.
  // A field shorter than 36 cannot hold it and keeps the text alone.
  if (text.size() >= 36) std::copy(number.begin(), number.end(), text.begin() + 30);
}

// Takes the AUXIOE text without the blanks around it, for use inside a sentence: status 29 gives
// "29:FILE NOT FOUND".
std::string AuxIoReason(std::int64_t ios) {
  std::array<char, 80> text;
  AUXIOE(ios, text);
  const std::string_view t(text.data(), text.size());
  const std::size_t from = t.find_first_not_of(' ');
  return from == std::string_view::npos ? std::string() : std::string(strlib::Trimmed(t.substr(from)));
}

// ---- text helpers ------------------------------------------------------

int AUXLEN(std::string_view text) { return static_cast<int>(strlib::UsedLen(text)); }

// The parts are joined in a string of their own before the result is written, so result may
// overlap one of the inputs. Blanks inside or in front of a part stay.
void AUXCAT(std::string_view a, std::string_view b, std::string_view c, std::span<char> result) {
  std::string joined;
  joined.reserve(result.size());
  joined.append(strlib::Trimmed(a));
  joined.append(strlib::Trimmed(b));
  joined.append(strlib::Trimmed(c));
  strlib::AssignPadded(result, joined);
}

// Changes only a to z, whatever the locale; other bytes, accented letters among them, stay as they
// are.
void AUXUPC(std::span<char> text) {
  for (char& ch : text)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
}

// The position counts from 1: "  AB" gives 3. Text that is empty or holds only blanks and zero
// bytes gives -1.
int AUXFNB(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i)
    if (text[i] != ' ' && text[i] != '\0') return static_cast<int>(i) + 1;
  return -1;
}

// Columns first to last count from 1 and include both ends. A field that starts outside the text
// or ends before it starts is ignored.
void AUXITF(std::span<char> text, int first, int last, std::int32_t value) {
  if (first < 1 || last < first || static_cast<std::size_t>(first) > text.size()) return;
  const std::size_t end = std::min(static_cast<std::size_t>(last), text.size());
  // A field reaching past the text is narrowed, not written beyond it: first 8 and last 12 in a
  // text of 10 give width 3, so 42 lands as " 42" in columns 8 to 10.
  const int width = static_cast<int>(end) - first + 1;
  const std::string field = fio::EditI(value, width);
  std::copy(field.begin(), field.end(), text.begin() + (first - 1));
}

// Packs four characters to a word with the first in the highest byte, whatever the machine's byte
// order: "ABCD" becomes 0x41424344. At most n words are set and never more than the span holds;
// words after them keep their values.
void AUXC2I(std::span<std::int32_t> words, std::string_view text, int n) {
  const std::size_t count = std::min(words.size(), static_cast<std::size_t>(std::max(n, 0)));
  // The words the text fills whole, four characters at a time (the text
  // fields of the model database are packed here, row by row).
  const std::size_t whole = std::min(count, text.size() / 4);
  for (std::size_t k = 0; k < whole; ++k) {
    const auto* c = reinterpret_cast<const unsigned char*>(text.data() + 4 * k);
    const std::uint32_t w = (std::uint32_t{c[0]} << 24) | (std::uint32_t{c[1]} << 16) |
                            (std::uint32_t{c[2]} << 8) | std::uint32_t{c[3]};
    // Clears the top bit of all four characters at once, the same 7-bit rule the slower loop
    // applies to each character. The two loops must agree, or equal texts would pack differently
    // depending on where they end.
    words[k] = static_cast<std::int32_t>(w & 0x7F7F7F7Fu);
  }
  for (std::size_t k = whole; k < count; ++k) {
    std::uint32_t w = 0;
    for (std::size_t j = 0; j < 4; ++j) {
      const std::size_t pos = 4 * k + j;
      // Past the end of the text blanks are packed, so "AB" gives 0x41422020 and a short text
      // equals the same text padded with blanks.
      const unsigned char ch = pos < text.size() ? static_cast<unsigned char>(text[pos]) : ' ';
      w = (w << 8) | (ch & 0x7Fu);
    }
    words[k] = static_cast<std::int32_t>(w);
  }
}

// Reverse of AUXC2I, highest byte first. Bytes are copied as they are, without the 7-bit mask. Any
// text left after the words is blanked.
void AUXI2C(std::span<char> text, std::span<const std::int32_t> words, int n) {
  std::size_t count = std::min(words.size(), static_cast<std::size_t>(std::max(n, 0)));
  // Rounds up so that a word which only partly fits still counts: a text of 6 characters can use 2
  // words, the second for its last two characters.
  count = std::min(count, (text.size() + 3) / 4);
  auto put = [&](std::size_t pos, std::uint32_t w, std::size_t j) {
    text[pos] = static_cast<char>(static_cast<unsigned char>((w >> (8 * (3 - j))) & 0xFFu));
  };
  // The words that fill four characters of the text whole, then the one
  // that meets its end, then blanks.
  const std::size_t whole = std::min(count, text.size() / 4);
  for (std::size_t k = 0; k < whole; ++k) {
    const auto w = static_cast<std::uint32_t>(words[k]);
    for (std::size_t j = 0; j < 4; ++j) put(4 * k + j, w, j);
  }
  std::size_t pos = 4 * whole;
  // A word is left over only when the text ends inside it, so fewer than four characters remain
  // and the index into the word stays below 4.
  if (whole < count)
    for (; pos < text.size(); ++pos) put(pos, static_cast<std::uint32_t>(words[whole]), pos - 4 * whole);
  std::fill(text.begin() + static_cast<std::ptrdiff_t>(pos), text.end(), ' ');
}

// ---- path helpers ------------------------------------------------------

int AuxPathSepPos(const char* path) {
  if (path == nullptr) return -1;
  // Searches from the end, so the result is the last separator, counted from 0, or -1 without one.
  // The callers add 1 to get the start of the name, which turns -1 into 0.
  for (int i = static_cast<int>(std::strlen(path)) - 1; i >= 0; --i)
    if (IsSep(path[i])) return i;
  return -1;
}

// Finds the first dot of the name, not the last: "a/b.tar.gz" gives 3. Dots in directory names do
// not count because the search starts after the last separator.
int AuxPathExtPos(const char* path) {
  if (path == nullptr) return -1;
  const std::string_view p(path);
  const std::size_t from = static_cast<std::size_t>(AuxPathSepPos(path) + 1);
  // An empty path or one that ends in a separator has no name and so no extension.
  if (from >= p.size()) return -1;
  const std::size_t dot = p.find('.', from);
  return dot == std::string_view::npos ? -1 : static_cast<int>(dot);
}

// The separator stays on the result, so a name can be appended directly: "/data/run.inp" gives
// "/data/". A null path gives no value because AuxPathSepPos returns -1 for it.
std::optional<std::string> AuxPathDir(const char* path) {
  const int sep = AuxPathSepPos(path);
  if (sep < 0) return std::nullopt;
  return std::string(path, static_cast<std::size_t>(sep) + 1);
}

// The name up to its first dot, matching AuxPathExtPos: "a/b.tar.gz" gives "b". A name that begins
// with a dot gives no value, while a path ending in a separator gives an empty string.
std::optional<std::string> AuxPathBaseName(const char* path) {
  if (path == nullptr) return std::nullopt;
  const std::string_view p(path);
  const std::size_t from = static_cast<std::size_t>(AuxPathSepPos(path) + 1);
  const std::string_view name = p.substr(from);
  const std::size_t dot = name.find('.');
  if (dot == 0) return std::nullopt;
  return std::string(name.substr(0, dot));
}

// Returns 1 for yes and 0 for no. Letters other than R, W and X, in either case, are dropped; when
// none remain, or mode is null, the question is just whether the path exists.
int AuxFileAccess(const char* path, const char* mode) {
  if (path == nullptr || *path == '\0') return 0;
  std::string letters;
  for (const char* m = mode; m != nullptr && *m != '\0'; ++m) {
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char may hold.
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(*m)));
    if (c == 'R' || c == 'W' || c == 'X') letters += c;
  }
  if (letters.empty()) return sys::Exists(path) ? 1 : 0;
  return sys::Access(path, letters) ? 1 : 0;
}

std::optional<std::string> AuxGetCwd() {
  const std::optional<std::string> cwd = sys::Cwd();
  if (!cwd) return std::nullopt;
  // The directory is asked for in buffers of 50, 100, ... characters; the
  // last that is tried holds 950, terminator included.
  if (cwd->size() + 1 > 950) return std::nullopt;
  return cwd;
}

// Puts back the start values of the whole shared record, so the next AUXTMP builds its prefix
// anew. Open units are not closed.
void FilesResetForTest() { Units() = UnitArea{}; }

}  // namespace utilka
