// Parameters of the data handling system: IDHS00, the split mode, the
// library identification and version record.
#include <array>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <string_view>

#include "platform/fio/pages.h"
#include "startup/text/ftext.h"
#include "velkor/cio.h"
#include "velkor/line.h"
#include "velkor/velkor.h"
#include "velkor/version.h"
#include "velkor/vkfile.h"

namespace velkor {

namespace {

// The smallest control array that holds one file control block, and the
// smallest buffer length whose block layout (three link words) leaves room
// for data.
constexpr std::int64_t kMinLength = kBlockLen;
constexpr std::int64_t kMinBuffer = 4;

// The build note of the version record: fixed, so that the identification
// does not change from one build to the next.
constexpr std::string_view kBuildNote = "Linux C++20 build";

// A Logical parameter is exchanged with the caller as 0 or 1 but held in the area as kFalse or
// kTrue, so IDHS00 converts in both directions. A Plain one is copied unchanged.
enum class Kind { Plain, Logical };

struct Param {
  std::string_view name;
  // Pointer to the member of VkFile, applied to vk when the value is read or written. Refused and
  // Confirm also compare it to tell which parameter they were given, so an entry needs no separate
  // number.
  std::int64_t VkFile::*word;
  // False makes the parameter readable only: IDHS00 answers a set with an error report and leaves
  // the word as it was.
  bool settable;
  Kind kind = Kind::Plain;
};

// The names before the print switches, in the order they are compared.
constexpr std::array<Param, 5> kLeading{{
    {"IERR", &VkFile::IERR, true},
    {"IW", &VkFile::IW, true},
    {"MAXSUB", &VkFile::MAXSUB, true},
    {"NWORK", &VkFile::NWORK, true},
    {"NIWORK", &VkFile::NIWORK, true},
}};

constexpr std::array<Param, 22> kTrailing{{
    {"LENGT", &VkFile::LENGT, true},
    {"NWR", &VkFile::NWR, true},
    {"NMDF", &VkFile::NMDF, false},
    {"NSF", &VkFile::NSF, false},
    {"NCDF", &VkFile::NCDF, false},
    {"NCDA", &VkFile::NCDA, false},
    {"NWS", &VkFile::NWS, true},
    {"NIPRL", &VkFile::NIPRL, true},
    {"LENEXT", &VkFile::LENEXT, true},
    {"NBYIN", &VkFile::NBYIN, true},
    {"LMASY", &VkFile::LMASY, true, Kind::Logical},
    {"LASY", &VkFile::LASY, true, Kind::Logical},
    {"LZERO", &VkFile::LZERO, true, Kind::Logical},
    {"IZERO", &VkFile::IZERO, true},
    {"DIRTRA", &VkFile::DIRTRA, true},
    {"FSAVE", &VkFile::FSAVE, true},
    {"NSPI", &VkFile::NSPI, true},
    {"MEMA", &VkFile::MEMA, true},
    {"MEMH", &VkFile::MEMH, true},
    {"MEMR", &VkFile::MEMR, true},
    {"MEMP", &VkFile::MEMP, true},
    {"MEMV", &VkFile::MEMV, true},
}};

// The thirteen print switches.
std::int64_t* Switch(std::string_view name) {
  static constexpr std::array<std::string_view, 9> kSpare{
      "IPSW01", "IPSW02", "IPSW03", "IPSW04", "IPSW05", "IPSW06", "IPSW07", "IPSW08", "IPSW09"};
  // The position in the list is the index of the switch, so IPSW01 leads to vk.IPSW[0] and IPSW09
  // to vk.IPSW[8]. The order of the names must therefore stay as it is.
  for (std::size_t k = 0; k < kSpare.size(); ++k)
    if (strlib::EqualFixed(name, kSpare[k])) return &vk.IPSW[k];
  if (strlib::EqualFixed(name, "IPSWCD")) return &vk.IPSWCD;
  if (strlib::EqualFixed(name, "IPSWMD")) return &vk.IPSWMD;
  if (strlib::EqualFixed(name, "IPSWAL")) return &vk.IPSWAL;
  if (strlib::EqualFixed(name, "IPSWSA")) return &vk.IPSWSA;
  return nullptr;
}

// Searches both tables in turn and returns a pointer into them, which stays valid for the whole
// run, or null for an unknown name. The print switches are not in the tables; IDHS00 sends those
// names to Switch instead.
const Param* Find(std::string_view name) {
  for (const Param& p : kLeading)
    if (strlib::EqualFixed(name, p.name)) return &p;
  for (const Param& p : kTrailing)
    if (strlib::EqualFixed(name, p.name)) return &p;
  return nullptr;
}

// IPAR arrives by value as it stands at the time of the call, so on a get the entering line shows
// what the caller passed and the leaving line shows what was read.
void TraceLine(std::string_view head, std::string_view CPAR, std::int64_t IPAR, std::int64_t IOP) {
  Print(Line().blanks(5).text(head).text(CPAR).text(" IPAR=").i(IPAR, 10).text(" IOP=").i(IOP, 4));
}

// Only prints. It leaves vk.IERR and the caller's IPAR alone, so a refused request shows in the
// output but not in a status.
void ErrorReturn(std::string_view text, std::string_view CPAR) {
  PrintBlank();
  Print(Line().blanks(5).text(text).text(CPAR));
  PrintBlank();
  PrintBlank();
  Print(" *** ERROR return from IDHS00 ***");
}

// Values that the area cannot work with: a control array larger than its
// room or too small for one control block, buffers too short for their
// link words, and any word layout other than two single values per word.
bool Refused(const Param& p, std::int64_t value) {
  // Both limits are themselves allowed: exactly kBlockLen words and exactly kControlWords words
  // pass.
  if (p.word == &VkFile::LENGT) return value > kControlWords || value < kMinLength;
  if (p.word == &VkFile::NWR) return value < kMinBuffer;
  if (p.word == &VkFile::NSPI) return value != 2;
  return false;
}

// The confirmation line of a set, written whatever the switches.
void Confirm(const Param& p, std::int64_t value) {
  const auto label = [](std::string_view t) { return Line().blanks(5).text(t); };
  // Parameters not named in this chain, such as NSPI or the MEM words, are set without a
  // confirmation line.
  const std::int64_t VkFile::*w = p.word;
  if (w == &VkFile::IERR) Print(label("Error Flag:        IERR =").i(value, 3));
  else if (w == &VkFile::IW) Print(label("Print unit:        IW     =").i(value, 6));
  else if (w == &VkFile::MAXSUB) Print(label("Submatrix size:    MAXSUB =").i(value, 6));
  else if (w == &VkFile::NWORK) Print(label("Real work area:    NWORK  =").i(value, 8));
  else if (w == &VkFile::NIWORK) Print(label("Integer work area: NIWORK =").i(value, 8));
  else if (w == &VkFile::LENGT) Print(label("Buffer area:       LENGT  =").i(value, 12));
  else if (w == &VkFile::NWR) Print(label("Buffer size:       NWR    =").i(value, 6));
  else if (w == &VkFile::LENEXT) {
    // Gigabytes as the single-precision product value * 2**-27 (8 bytes a word).
    const float gb = static_cast<float>(value) * 0x1p-27f;
    Print(label("Extended buffer:   LENEXT =").i(value, 12).text(" Numbers").f(gb, 8, 2).text(" GB"));
  } else if (w == &VkFile::DIRTRA) Print(label("Direct transfer:   IDRTRA =").i(value, 6));
  else if (w == &VkFile::LZERO) {
    // LZERO arrives here as 0 or 1, not as the stored word. When clearing is switched on, the line
    // shows the present IZERO rather than LZERO itself.
    if (value == 0) Print(label("Files Not cleared: LZERO  =").logical(false, 8));
    else Print(label("Zeroing of files:  IZERO  =").i(vk.IZERO, 6));
  }
}

}  // namespace

// IPAR is the input of a set (IOP 1) and the result of a get (IOP 2). When a name or value is
// refused, IPAR keeps what the caller put in it.
void IDHS00(std::string_view CPAR, std::int64_t& IPAR, std::int64_t IOP) {
  if (vk.IPSWAL >= 3) {
    PrintBlank();
    TraceLine("Entering IDHS00: CPAR=", CPAR, IPAR, IOP);
  }
  if (IOP != 1 && IOP != 2) {
    PrintBlank();
    Print(Line().blanks(5).text("Option value not recognized :").i(IOP, 10));
    if (vk.IPSWAL >= 3) TraceLine("Leaving IDHS00: CPAR=", CPAR, IPAR, IOP);
    return;
  }
  const bool set = IOP == 1;
  // The family is recognized by its first four characters before the tables are searched. An
  // unknown name that begins this way is passed over silently, while any other unknown name gets
  // an error report.
  if (CPAR.substr(0, 4) == "IPSW") {
    std::int64_t* sw = Switch(CPAR);
    if (sw == nullptr) return;  // a spare name of the switch family: ignored
    if (set) *sw = IPAR;
    else IPAR = *sw;
  } else {
    const Param* p = Find(CPAR);
    if (p == nullptr && !set) {
      ErrorReturn("Parameter name not recognized :", CPAR);
      return;
    }
    // The null test has to come first, since the two tests after it read through p. Together with
    // the return above, it guarantees that p is valid from here on.
    if (set && (p == nullptr || !p->settable || Refused(*p, IPAR))) {
      ErrorReturn("Not allowed to change parameter: ", CPAR);
      return;
    }
    std::int64_t& word = vk.*(p->word);
    if (p->kind == Kind::Logical) {
      // For a logical parameter a set accepts only 0 and 1. Any other value, 2 for instance,
      // changes nothing and prints no confirmation.
      if (!set) IPAR = IsTrue(word) ? 1 : 0;
      else if (IPAR == 0 || IPAR == 1) {
        word = IPAR == 1 ? kTrue : kFalse;
        Confirm(*p, IPAR);
      }
    } else if (set) {
      word = IPAR;
      Confirm(*p, IPAR);
    } else {
      IPAR = word;
    }
  }
  // The switch is read again here, so a call that itself raises IPSWAL from 0 to 3 prints this
  // line without an entering line, and one that lowers it below 3 does the reverse.
  if (vk.IPSWAL >= 3) TraceLine("Leaving IDHS00: CPAR=", CPAR, IPAR, IOP);
}

// PUT stores code as the split mode and returns false, so its result says nothing about success.
// GET returns whether the stored mode includes the one named and hands back the stored code
// through code.
bool SPLT00(std::string_view op, std::string_view mode, std::int64_t& code) {
  if (strlib::EqualFixed(op, "PUT")) {
    vk.splitMode = code;
    return false;
  }
  if (!strlib::EqualFixed(op, "GET")) return false;
  code = 0;
  struct Mode {
    std::string_view text;
    std::array<std::int64_t, 4> codes;  // stored codes that include it; 0 ends
  };
  static constexpr std::array<Mode, 5> kModes{{
      {"SPLIT", {1, 2, 4, 5}},
      {"SPLIT+SUPER", {2, 5, 0, 0}},
      {"SPLIT+SUPER+MATRIX", {5, 0, 0, 0}},
      {"MATRIX", {3, 4, 5, 0}},
      {"SPLIT+MATRIX", {4, 5, 0, 0}},
  }};
  for (const Mode& m : kModes) {
    if (!strlib::EqualFixed(mode, m.text)) continue;
    // The stored code is returned for each known mode name, even when the answer is false. With 4
    // stored, SPLIT gives true and SPLIT+SUPER gives false, both with code 4. An unknown name
    // leaves code at 0.
    code = vk.splitMode;
    for (std::int64_t c : m.codes)
      if (c != 0 && c == vk.splitMode) return true;
    return false;
  }
  return false;
}

void VERSION_5(std::span<char> name, std::span<char> description, std::span<char> version,
               std::span<char> note, std::span<char> field, std::span<char> date) {
  strlib::FillVersion({"VELKOR", "General Finite Element Library", "8.4-02", kBuildNote, " ", "30-MAY-2011"},
      name, description, version, note, field, date);
}

void LBID00(std::span<char> text) {
  const VersionTexts v(VERSION_5);
  std::string id = "VELKOR ";
  id += v.version.view();
  id += "/";
  id += v.date.view();
  // VERSION_5 supplies the name VELKOR, so the identification ends in /DP.
  id += strlib::EqualFixed(v.name.view(), "VELKORS") ? "/SP" : "/DP";
  strlib::AssignPadded(text, id);
}

void HOOK00() {}

WordBlock::WordBlock(std::size_t words) {
  // The division guards the byte count below against wrapping round to a small number. A refused
  // or failed request leaves the block without storage and with size 0, and the owner has to test
  // for that.
  if (words == 0 || words > SIZE_MAX / sizeof(std::int64_t)) return;
  words_ = static_cast<std::int64_t*>(platform::fio::TakePages(words * sizeof(std::int64_t)));
  if (words_ != nullptr) size_ = words;
}

void WordBlock::Release() {
  // The byte count must be the one used when the pages were taken, so size_ may be cleared only
  // after this call.
  platform::fio::GivePages(words_, size_ * sizeof(std::int64_t));
  words_ = nullptr;
  size_ = 0;
}

ControlArray::ControlArray() : block_(size()) {
  // The block reports failure only by being empty; here that becomes an exception, so a
  // constructed ControlArray has its storage.
  if (!block_) throw std::bad_alloc();
}

void VkResetForTest() {
  // The object is rebuilt in the same place, which returns each member to its initial value.
  std::destroy_at(&vk);
  std::construct_at(&vk);
  CioResetForTest();
}

}  // namespace velkor
