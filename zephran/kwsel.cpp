// The selection pattern of the wind module's dialogs and the lines of its
// listings.
#include "zephran/kwsel.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kolvanter/src/access/access.h"
#include "kolvanter/src/dbx/dbx.h"
#include "platform/fio/edit.h"
#include "startup/msg/notika.h"
#include "startup/print/zentax.h"
#include "startup/text/txtfix.h"
#include "lorvix/cbk/store.h"
#include "zephran/kwcomn.h"
#include "zephran/kwmodel.h"

namespace zephran {

namespace dbx = kolvanter::dbx;
namespace access = kolvanter::access;

std::vector<std::int32_t> SelectionRecords(SelKind kind, std::string_view name, bool* told) {
  std::vector<std::int32_t> recs;
  if (told != nullptr) *told = false;
  std::int32_t st = 0;
  const bool members = kind == SelKind::Members;
  if (members) {
    access::MEMFST(name, st);
  } else {
    access::JNTFST(name, st);
  }
  // Only a negative status ends here, before MEMEND or JNTEND; those close an iteration that did
  // open.
  if (st < 0) {
    // The iterator told why it could not be opened.
    if (told != nullptr) *told = true;
    return recs;
  }
  for (;;) {
    std::int32_t rec = 0;
    if (members) {
      access::MEMNXT(rec);
    } else {
      access::JNTNXT(rec);
    }
    // A record of zero or below is the end mark and is not stored, so the list holds only positive
    // record numbers, in the order the iterator gave them.
    if (rec <= 0) break;
    recs.push_back(rec);
  }
  if (members) {
    access::MEMEND();
  } else {
    access::JNTEND();
  }
  return recs;
}

bool SelectionOrTell(SelKind kind, std::string_view name, std::vector<std::int32_t>& recs) {
  bool told = false;
  recs = SelectionRecords(kind, name, &told);
  // Records found give true. No records with told set gives false without a second message. Only
  // the remaining case, an iteration that opened but gave nothing, goes on to the message below.
  if (!recs.empty() || told) return !recs.empty();
  notika::MSGPUT(kind == SelKind::Members ? "Member" : "Joint selection");
  notika::MSGADT(1, strlib::Trimmed(name));
  notika::MSGADT(1, "does not exist.");
  notika::MSGUSE(1);
  return false;
}

int NumberOf(SelKind kind, std::int32_t rec) {
  std::string text = dbx::GetText(dbx::Resolve(kind == SelKind::Members ? "MEM.NAM" : "JNT.NAM"), rec, 8);
  access::ADJLFT(text);
  int cs = 0;
  const std::int32_t n = strlib::TXTIVL(strlib::Trimmed(text), cs);
  // A nonzero conversion status gives 0, so a caller cannot tell a name that is no number from one
  // that reads as 0.
  return cs == 0 ? n : 0;
}

std::vector<JointMemberPair> JointMemberPairs(std::string_view brace, std::string_view joint) {
  std::vector<JointMemberPair> pairs;
  // These variables carry the state of the walk from one GTJMPR call to the next, so they are set
  // once, outside the loop. The -1 in jrec cannot be mistaken for a pair, as the loop accepts only
  // positive records.
  std::int32_t member = 0, jrec = -1, end = 0, mstat = 0;
  strlib::Logical memberOpen = strlib::kFalse, jointOpen = strlib::kFalse;
  for (;;) {
    access::GTJMPR(brace, joint, member, memberOpen, jrec, jointOpen, end, mstat);
    if (jrec <= 0 || member <= 0) break;
    pairs.push_back({member, jrec, end, mstat, strlib::IsTrue(memberOpen)});
  }
  // The flags as the last call left them decide which iterations still have to be ended.
  if (strlib::IsTrue(jointOpen)) access::JNTEND();
  if (strlib::IsTrue(memberOpen)) access::MEMEND();
  return pairs;
}

bool AllBraces(std::string_view brace) {
  const std::size_t at = brace.find_first_not_of(' ');
  // A name of blanks only gives npos, and substr would throw on it; the empty view then compares
  // unequal to both spellings.
  const std::string_view b = at == std::string_view::npos ? std::string_view() : strlib::Trimmed(brace.substr(at));
  return b == "ALL" || b == "All";
}

int MemberColumn(int number) {
  const WindState& w = windState;
  if (!w.iasmem.allocated || !w.iaxmem.allocated) return 0;
  // The search covers no more than the stored numbers, and a negative NMEMRD counts as none.
  const std::span<const std::int32_t> sorted(
      w.iasmem.v.data(), std::min(w.iasmem.v.size(), static_cast<std::size_t>(std::max(w.NMEMRD, 0))));
  int pos = -1;
  KWIFND(sorted, static_cast<int>(sorted.size()), number, 1, pos);
  // The position is 1-based in the sorted numbers, not yet a column: a number found at position 3
  // gives iaxmem(3).
  return pos >= 1 && w.iaxmem.holds(pos) ? w.iaxmem(pos) : 0;
}

std::array<int, 2> EndJoints(std::int32_t rec) {
  const auto ends = dbx::GetPair(dbx::Resolve("MEM.JNT"), rec, -1);
  std::array<int, 2> joints{};
  // An end without a positive joint record gives 0, and the other end keeps its place.
  for (std::size_t e = 0; e < 2; ++e) joints[e] = ends[e] > 0 ? NumberOf(SelKind::Joints, ends[e]) : 0;
  return joints;
}

bool PutNameField(std::string_view ident, std::string_view name) {
  int vs = 0;
  lorvix::XSPTXT(ident, name, vs);
  return vs == 0;
}

bool GetNameField(std::string_view ident, strlib::FText<8>& name) {
  int st = 0;
  access::GTTXTR(ident, name.span(), st);
  return st == 0;
}

bool GetReals(std::initializer_list<const char*> ids, std::span<float> values) {
  std::size_t k = 0;
  for (const char* id : ids) {
    // Identifiers beyond the room in values are left unread, and the result is still true.
    if (k >= values.size()) break;
    int vs = 0;
    lorvix::XSGREA(id, values[k++], vs);
    // The values read before the refused field have already been overwritten.
    if (vs != 0) return false;
  }
  return true;
}

std::vector<std::string> CommaLines(const std::vector<int>& numbers) {
  std::vector<std::string> lines;
  std::size_t width = 0;
  for (int n : numbers) width = std::max(width, strlib::IntText(n).size());
  // Width counts a minus sign too. At width 6, ten numbers with their commas take 70 characters;
  // at width 7 ten would take 80, while eight take 64.
  const std::size_t perLine = width >= 7 ? 8 : 10;
  for (std::size_t k = 0; k < numbers.size(); k += perLine) {
    std::string line;
    const std::size_t end = std::min(k + perLine, numbers.size());
    for (std::size_t i = k; i < end; ++i) {
      if (i > k) line += ',';
      line += IntField(numbers[i], static_cast<int>(width));
    }
    if (end < numbers.size()) line += ',';
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> ListLines(const std::vector<int>& numbers) {
  std::vector<std::string> lines;
  for (std::size_t k = 0; k < numbers.size(); k += 10) {
    std::string line;
    // The separator goes only between numbers of one line, so 12 numbers give a line of ten and a
    // line of two, neither ending in a comma.
    for (std::size_t i = k; i < std::min(k + 10, numbers.size()); ++i)
      line += (i > k ? ", " : "") + strlib::IntText(numbers[i]);
    lines.push_back(line);
  }
  return lines;
}

void Say0(std::string_view text) {
  notika::MSGPUT(text.empty() ? std::string_view(" ") : text);
  notika::MSGUSE(0);
}

void SayLines(const std::vector<std::string>& lines, int level) {
  for (const std::string& l : lines) {
    notika::MSGPUT(l.empty() ? std::string_view(" ") : std::string_view(l));
    notika::MSGUSE(level);
  }
}

int PrintLines(std::string_view device, const std::vector<std::string>& lines) {
  const std::string name = strlib::Padded("WIND FAT", 10);
  // Taken before PTNDEV, so that the earlier device can be put back at the end.
  const int before = zentax::gPt.currentDevice;
  int st = 0, dev = 0, table = 0;
  zentax::PTNDEV(device, dev, st);
  if (st != 0) return st;
  bool exists = false;
  zentax::PTBTAB(name, 3, table, exists, st);
  // A table of this name that already exists is deleted and begun again, so its old fields do not
  // mix with the one defined below.
  if (exists) {
    zentax::PTDTAB(name, st);
    zentax::PTBTAB(name, 3, table, exists, st);
  }
  // Each step runs only while st is 0, so the first failure skips the later ones and its status is
  // what the caller gets.
  const auto step = [&st](auto&& call) {
    if (st == 0) call();
  };
  step([&] { zentax::PTBREC(table, st); });
  step([&] { zentax::PTNFLD(table, 1, 1, " ", " ", "A", st); });
  step([&] { zentax::PTDFLD(table, 1, 1, kPrintFieldWidth, 0, st); });
  step([&] { zentax::PTEREC(table, st); });
  step([&] { zentax::PTETAB(table, st); });
  step([&] { zentax::PTATAB(name, table, st); });
  for (const std::string& l : lines) {
    step([&] { zentax::PTWLIN(table, l.empty() ? std::string_view(" ") : std::string_view(l), st); });
    // A true PTPEND drops the remaining lines but leaves st as it is, so stopping here is not
    // reported as a failure.
    if (strlib::IsTrue(zentax::PTPEND())) break;
  }
  // The deletion has its own status, so it cannot hide the status of a failed step; it runs after
  // a failure as well.
  int ds = 0;
  zentax::PTDTAB(name, ds);
  if (before > 0) zentax::gPt.currentDevice = before;
  return st;
}

bool PrintTableExists(std::string_view name) {
  for (const zentax::Table& t : zentax::gPt.tables)
    if (strlib::EqualFixed(t.name.view(), name)) return true;
  return false;
}

std::string IntField(int value, int width) {
  // The text has at least one character, even for a width of zero or less.
  std::string out(static_cast<std::size_t>(std::max(width, 1)), ' ');
  int used = 0;
  strlib::TXTINT(value, "R", out, width, used);
  return out;
}

std::string RealField(float value, std::string_view format) {
  std::vector<std::string> records;
  const platform::fio::OutValue v = value;
  // A failed edit or one without output gives "*". Of several records only the first is returned;
  // 1.5 under "(F5.3)" gives "1.500".
  if (platform::fio::EditOut(format, std::span<const platform::fio::OutValue>(&v, 1), records) != 0 ||
      records.empty())
    return "*";
  return records.front();
}

}  // namespace zephran
