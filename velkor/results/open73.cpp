// Opening a VELKOR results file by name (OPEN73) and the extensions of the
// interface-file kinds (QIFEXT).
#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fio/fio.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "startup/util/files.h"
#include "velkor/dhs.h"
#include "velkor/interface/qiftool.h"
#include "velkor/line.h"
#include "velkor/mdfile.h"
#include "velkor/pool.h"
#include "velkor/results/results.h"
#include "velkor/results/vkrslt.h"
#include "velkor/vkfile.h"

namespace velkor {

namespace {

// The composed name is kept at this full length, padding included, which is why it is trimmed
// wherever it is printed.
constexpr std::size_t kNameLength = 512;
constexpr std::size_t kKeptStatus = 7;

// The position here is also the index into vkrslt.extension, so both must keep the same order.
constexpr std::array<std::string_view, kExtensionKinds> kKinds{"FEM", "QIF", "QIU", "QIN"};

void CouldNotOpen(std::string_view name) {
  Print(" Error from OPEN73: Could not open file.");
  Print(Line(" File name: ").text(strlib::Trimmed(name)));
}

bool IsOpen(std::int64_t file) { return pool::Word(kBlockLen * file, 14) != 0; }

// The lines the open writes on the print unit, kept while it runs: they go
// to the print unit as ever, and those of a failed open are kept for the
// caller.  A program that runs the library quietly has its print unit on
// its message log only, where the user at the screen never sees why a file
// was refused.
class Reasons {
 public:
  // Units are tried from 99 down to 61. If none is free or the memory unit fails to open, unit_
  // stays 0, vk.IW is left alone, and the messages go straight to the print unit with none kept
  // for the caller.
  Reasons() : print_(vk.IW) {
    for (int u = kLastUnit; u > kFirstUnit && unit_ == 0; --u)
      if (!platform::fio::IsOpen(u)) unit_ = u;
    if (unit_ == 0 ||
        platform::fio::OpenMemory(unit_, platform::fio::Form::Formatted) != platform::fio::kIosOk)
      unit_ = 0;
    else
      vk.IW = unit_;
  }
  ~Reasons() { Release(); }
  Reasons(const Reasons&) = delete;
  Reasons& operator=(const Reasons&) = delete;

  // The print unit back and the kept lines written on it.
  void Release(bool failed = false) {
    // Zero also marks a finished release, so the destructor does nothing after an explicit call.
    if (unit_ == 0) return;
    vk.IW = print_;
    const std::string kept = platform::fio::MemoryContents(unit_);
    platform::fio::Close(unit_);
    unit_ = 0;
    for (std::size_t at = 0; at < kept.size();) {
      // A last line without a newline still counts: for "a\nb" the second pass finds no newline,
      // takes end = 3, and at = 4 ends the loop.
      std::size_t end = kept.find('\n', at);
      if (end == std::string::npos) end = kept.size();
      const std::string line = kept.substr(at, end - at);
      at = end + 1;
      PrintOn(print_, line);
      std::string_view t = strlib::Trimmed(line);
      // On an all-blank line the search returns npos; the minimum turns that into the line's
      // length, leaving an empty text that is printed but not kept.
      t.remove_prefix(std::min(t.find_first_not_of(' '), t.size()));
      if (failed && !t.empty()) vkrslt.openFailure.emplace_back(t);
    }
  }

 private:
  static constexpr int kFirstUnit = 60, kLastUnit = 99;
  std::int64_t print_;
  int unit_ = 0;
};


}  // namespace

void OPEN73(int IFILE, std::string_view PREFIX, std::string_view NAME, std::string_view EXT,
            std::span<char> STATUS) {
  ++vkrslt.openings;
  vkrslt.openFailure.clear();
  vk.openErrno = 0;
  std::array<char, kNameLength> name{};
  utilka::AUXCAT(PREFIX, NAME, EXT, name);
  const std::string fullName(name.data(), name.size());
  const std::int64_t files = qif.mdUnits.empty() ? 0 : qif.mdUnits[0];
  // This refusal comes before the messages are captured, so OpenFailure() stays empty for it. The
  // check also bounds the index into mdUnits below.
  if (IFILE < 1 || IFILE > files) {
    CouldNotOpen(fullName);
    Print(Line(" Illegal MD-file number=").i(IFILE, 5));
    strlib::AssignPadded(STATUS, "ERROR");
    return;
  }
  if (IFILE <= vk.NMDF && IsOpen(IFILE)) MACL02(IFILE);
  if (vk.IERR > 0) vk.IERR = 0;
  // An owned copy, because MAOP02 is handed the same STATUS buffer. Only the first 7 characters
  // count.
  const std::string asked(
      strlib::Trimmed(std::string_view(STATUS.data(), std::min(STATUS.size(), kKeptStatus))));
  std::int64_t nws = 1;
  Reasons reasons;
  MAOP02(IFILE, nws, qif.mdUnits[static_cast<std::size_t>(IFILE)], name, STATUS);
  // A view, not a copy: it follows every later change of STATUS, and the last release relies on
  // that to see "ERROR". The test for "EMPTY" must therefore come before STATUS is reassigned.
  const std::string_view got(STATUS.data(), STATUS.size());
  if (vk.IERR < 0) {
    strlib::AssignPadded(STATUS, "ERROR");
    CouldNotOpen(fullName);
    vk.IERR = 0;
    // Released explicitly, since the destructor would print the lines without keeping them.
    reasons.Release(true);
    return;
  }
  const bool existing = asked == "OLD" || asked == "READ";
  const bool empty = strlib::EqualFixed(got, "EMPTY");
  if (existing && empty) {
    Print(" Warning from OPEN73: Old file is empty.");
    Print(Line(" File name: ").text(strlib::Trimmed(fullName)));
  }
  int status = 0;
  int file = IFILE;
  int none = 0;
  // The file goes in the first pair of arguments for "OLD" or "READ", and in the second for any
  // other request. An empty old file does not become "RESULTS".
  if (existing) {
    SRES73(file, "VELKOR", none, "DEFAULT", 0, status);
    if (status == 0 && !empty) strlib::AssignPadded(STATUS, "RESULTS");
  } else {
    SRES73(none, "DEFAULT", file, "VELKOR", 0, status);
  }
  if (status < 0) {
    strlib::AssignPadded(STATUS, "ERROR");
    CouldNotOpen(fullName);
  }
  reasons.Release(strlib::EqualFixed(got, "ERROR"));
}

// The reference is to the shared list, which the next OPEN73 clears; copy it to keep it.
const std::vector<std::string>& OpenFailure() { return vkrslt.openFailure; }

int OpenErrno() { return static_cast<int>(vk.openErrno); }

// EXT is output for a plain kind and input for a "SET-" one. "SET-QIF" is cut to "SET", matches
// nothing in the first loop, and so reaches the second, which stores EXT at index 1.
void QIFEXT(std::string_view KIND, std::span<char> EXT) {
  const std::string_view first = KIND.substr(0, std::min<std::size_t>(3, KIND.size()));
  for (std::size_t k = 0; k < kKinds.size(); ++k) {
    if (first != kKinds[k]) continue;
    strlib::AssignPadded(EXT, vkrslt.extension[k].view());
    return;
  }
  for (std::size_t k = 0; k < kKinds.size(); ++k) {
    if (!strlib::EqualFixed(KIND, "SET-" + std::string(kKinds[k]))) continue;
    vkrslt.extension[k].assign(std::string_view(EXT.data(), EXT.size()));
    return;
  }
  notika::MSGPUT("QIFEXT called with unknown file type:");
  notika::MSGADT(1, KIND);
  notika::MSGUSE(5);
  strlib::AssignPadded(EXT, "");
}

}  // namespace velkor
