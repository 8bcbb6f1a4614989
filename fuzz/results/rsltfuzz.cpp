// Running a damaged results file through the readers, and building the
// sample jacket the damage starts from.
//
// The run reads as the application's transfer does: open "READ", select
// the first superelement, and for each data group its count, its walk,
// its records by reference and their words in pieces.  A reader that
// refuses the file reports it through its status; the run records the
// first negative one and goes on with the next group, as a caller could.
#include "fuzz/results/rsltfuzz.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <vector>

#include "fuzz/md/mdfuzz.h"
#include "startup/text/ftext.h"
#include "tools/jacket/jacket.h"
#include "velkor/dhs.h"
#include "velkor/interface/qiftool.h"
#include "velkor/results/results.h"
#include "velkor/results/vkrslt.h"
#include "velkor/vkfile.h"

namespace rsltfuzz {
namespace {

using namespace velkor;

constexpr int kCdArrays = 20;
constexpr int kWords = 1024;  // the readers' buffer
constexpr int kPiece = 64;    // words of one piece of a record
constexpr const char* kFile = "a.qin";

// The state of a fresh process, with no results file declared.
void Fresh() {
  mdfuzz::Fresh();
  VkrsltResetForTest();
}

// Start the data handling system with one MD-file reserved for a later
// open and blocks of kBlockWords words, and leave the toolkit's state as
// its start-up leaves it: the file on unit 12, CD-arrays 1 ... 20 free for
// the writers' tables except those the library and the toolkit keep.
bool Start() {
  std::int64_t nwr = kBlockWords, nsf = 0;
  const std::array<std::int64_t, 1> mnws{1}, units{0};
  const std::array<std::int64_t, 2> cd{10, 11};
  OPEN00(kCdArrays, 1, nsf, nwr, {}, mnws, cd, units, {});
  if (vk.IERR < 0) return false;
  qif.mdUnits = {1, 12};
  for (int s = 1; s <= kRegistrySlots; ++s) qif.state[static_cast<std::size_t>(s)] = s <= kCdArrays ? 0 : -2;
  for (int s : {7, 8, 9, 10}) qif.state[static_cast<std::size_t>(s)] = 2;
  qif.started = -1;
  return true;
}

struct Run {
  Outcome out;

  bool Step() {
    if (out.calls >= kBudget) return false;
    ++out.calls;
    return true;
  }
  // Note a negative status; true when the reader delivered something.
  bool Note(int status) {
    if (status < 0 && out.status == 0) out.status = status;
    return status >= 0;
  }
};

// GREC73 through the group until it passes the last record.
void Walk(Run& r, const strlib::FText<8>& group) {
  int ierr = 0;
  SPOS73(group.view(), 0, ierr);
  if (!r.Step() || ierr != 0) return;
  std::vector<float> w(kWords);
  strlib::FText<8> name = group;
  while (r.Step()) {
    int nwg = 0;
    GREC73(name.span(), nwg, w, kWords, ierr);
    if (!r.Note(ierr) || (ierr != 0 && ierr != kRsLongerThanBuffer && ierr != kRsMoreRecords &&
                          ierr != kRsLastRecord))
      return;
    ++r.out.records;
  }
}

// The words of one record from word 1 on, a piece at a time.
void Pieces(Run& r, std::string_view group, std::span<const int> ref, int nref) {
  std::vector<float> w(kPiece);
  for (int from = 1; r.Step();) {
    int nwg = 0, ierr = 0, nrec = kPiece;
    GREM73(group, nwg, ref, nref, from, w, nrec, ierr);
    if (!r.Note(ierr) || ierr != kRsLongerThanBuffer || nwg <= 0) return;
    from += nwg;
  }
}

// One record by its reference values, as a record and, for text groups,
// as texts.
void ReadOne(Run& r, std::string_view group, bool text, std::span<const int> ref, int nref) {
  std::vector<float> w(kWords);
  int nwg = 0, ierr = 0;
  GRES73(group, nwg, ref, nref, w, kWords, ierr);
  if (!r.Note(ierr) || (ierr != 0 && ierr != kRsLongerThanBuffer && ierr != kRsMoreRecords &&
                        ierr != kRsLastRecord))
    return;
  ++r.out.records;
  if (text && r.Step()) {
    std::array<char, 64> tname{};
    std::array<std::array<char, 80>, 4> lines{};
    const std::array<std::span<char>, 4> spans{lines[0], lines[1], lines[2], lines[3]};
    int ntname = 0, nline = 0;
    GTXT73(group, ref, nref, tname, ntname, 4, spans, nline, ierr);
    if (r.Note(ierr) && ierr == 0) ++r.out.texts;
  }
  if (r.Step()) Pieces(r, group, ref, nref);
}

// Every reference within the highest ones the count gave.
void ReadAll(Run& r, const strlib::FText<8>& group) {
  int nrec = 0, nref = 0, ierr = 0;
  std::array<int, 3> high{};
  GNRC73(group.view(), nrec, high, nref, ierr);
  if (!r.Step() || !r.Note(ierr) || ierr != 0) return;
  int IND = 0, NR = 0, IREC = 0, look = 0;
  LDGR73(group.view(), IND, NR, IREC, look);
  const bool text = IREC == 4;
  const int refs = std::clamp(nref, 0, 3);
  std::array<int, 3> top{1, 1, 1};
  for (int k = 0; k < std::max(refs, 1); ++k) top[static_cast<std::size_t>(k)] = std::max(high[static_cast<std::size_t>(k)], 0);
  // A range that holds no reference holds no record either; the walk
  // over the others would count no step and could run for ever.
  if (std::find(top.begin(), top.end(), 0) != top.end()) return;
  std::array<int, 3> ref{1, 1, 1};
  for (ref[0] = 1; ref[0] <= top[0]; ++ref[0])
    for (ref[1] = 1; ref[1] <= top[1]; ++ref[1])
      for (ref[2] = 1; ref[2] <= top[2]; ++ref[2]) {
        if (!r.Step()) return;
        ReadOne(r, group.view(), text, std::span<const int>(ref).first(static_cast<std::size_t>(std::max(refs, 1))),
                refs);
      }
}

void ReadFile(Run& r) {
  if (!Start()) return;
  strlib::FText<8> status("READ");
  OPEN73(1, "", kFile, "", status.span());
  if (!strlib::EqualFixed(status.view(), "RESULTS")) return;
  r.out.opened = true;
  int ref = 0, ierr = 0;
  CSEL73(ref, ierr);
  if (!r.Note(ierr)) {
    CLOS73(0, ierr);
    return;
  }
  r.out.selected = true;
  // The names first: the readers do not change the headers, but the copy
  // keeps the walk independent of them.
  std::vector<strlib::FText<8>> groups;
  for (std::int64_t n = 1; n <= std::min<std::int64_t>(vkrslt.nGroups, kMaxGroups); ++n)
    groups.push_back(vkrslt.groupName[static_cast<std::size_t>(n)]);
  r.out.groups = static_cast<int>(groups.size());
  for (const strlib::FText<8>& g : groups) {
    if (!r.Step()) break;
    Walk(r, g);
    ReadAll(r, g);
  }
  CLOS73(0, ierr);
}

}  // namespace

Outcome ReadResults(const std::uint8_t* data, std::size_t size) {
  Run r;
  if (size > kMaxInput) return r.out;
  const std::filesystem::path& dir = mdfuzz::Scratch();
  {
    std::ofstream f(dir / kFile, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  std::error_code ec;
  const std::filesystem::path back = std::filesystem::current_path(ec);
  std::filesystem::current_path(dir, ec);
  Fresh();
  ReadFile(r);
  Fresh();
  if (!back.empty()) std::filesystem::current_path(back, ec);
  for (const auto& e : std::filesystem::directory_iterator(dir, ec)) std::filesystem::remove_all(e.path(), ec);
  return r.out;
}

int MakeSeed(const std::string& description, const std::string& path, std::string& error) {
  jacket::Model model;
  if (!jacket::ReadDescriptionFile(description, model, error)) return -1;
  const std::filesystem::path& dir = mdfuzz::Scratch();
  std::error_code ec;
  const std::filesystem::path target = std::filesystem::absolute(path, ec);
  const std::filesystem::path back = std::filesystem::current_path(ec);
  std::filesystem::current_path(dir, ec);
  Fresh();
  const int st = Start() ? jacket::WriteResults(model, "seed", error) : -1;
  if (st == -1 && error.empty()) error = "the data handling system did not start";
  Fresh();
  std::vector<char> bytes;
  if (st == 0) {
    std::ifstream in("seed.QIN", std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  for (const auto& e : std::filesystem::directory_iterator(dir, ec)) std::filesystem::remove_all(e.path(), ec);
  if (!back.empty()) std::filesystem::current_path(back, ec);
  if (st != 0) return st;
  std::ofstream(target, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return 0;
}

}  // namespace rsltfuzz
