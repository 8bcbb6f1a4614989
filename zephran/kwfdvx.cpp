// The Delete command of the wind module: the bent-can SN curves and the
// bent-can SCFs of joints, and the vortex dimensions of members, for all
// entries or for those of a named selection.  The dialogs show what is
// held, as the assignment dialogs do; a deletion moves the entries kept to
// the front, in their order, and clears those behind them.
#include <algorithm>
#include <array>
#include <cstdint>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "ds/settings/setlb.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "startup/text/txtfix.h"
#include "lorvix/cbk/store.h"
#include "zephran/kwcmd.h"
#include "zephran/kwcomn.h"
#include "zephran/kwsel.h"

namespace zephran {

namespace {

using notika::MSGADT;
using notika::MSGPUT;
using notika::MSGUSE;

// Curves and Scfs belong to joints, Dimensions to members; the code tells the two kinds apart by
// comparing with Dimensions.
enum class Table { Curves, Scfs, Dimensions };

struct Texts {
  std::string_view none, noneToDelete, all, deletedFor, enter, enterWhat, listTitle, listRule;
};

// The sets are static, so the reference returned stays valid for the whole run.
const Texts& TextsOf(Table t) {
  static const Texts curves{"No Bent Can SN curves are assigned", "No Bent Can SN curve to delete.",
                            "All Bent Can SN curves are deleted", "Bent Can SN curve deleted for joints:",
                            "Enter joints and press OK or APPLY to", "delete Bent Can SN curves",
                            "Current Bent Can SN-curves:", "==========================="};
  static const Texts scfs{"No Bent Can SCFs are assigned", "No Bent Can SCFs to delete.", "All Bent Can SCFs are deleted",
                          "Bent Can SCFs deleted for joints:", "Enter joints and press OK or APPLY to",
                          "delete Bent Can SCFs", "Current Bent Can SCFs:", "======================"};
  static const Texts dims{"No vortex dimensions are assigned.", "No vortex dimensions to delete.",
                          "All vortex dimensions are deleted", "Vortex dimensions deleted for members:",
                          "Enter member and press OK or APPLY to", "delete vortex dimensions of members",
                          "Current vortex member dimensions:", "================================="};
  return t == Table::Curves ? curves : t == Table::Scfs ? scfs : dims;
}


int Room(Table t);

// NVDIM is held between 0 and the room of its array, so a loop up to this count stays inside it;
// without storage there are 0 vortex dimensions.
int Entries(Table t) {
  return t == Table::Curves ? BentCanCurves()
         : t == Table::Scfs ? BentCanScfs()
                            : std::clamp(windState.NVDIM, 0, Room(t));
}

// The number of entry K of the table (a joint or a member).
int EntryNumber(Table t, int k) {
  const WindState& w = windState;
  return t == Table::Curves ? w.iabcan(k) : t == Table::Scfs ? w.iabcsc(k) : w.iavdmm(k);
}

// Entry TO takes entry FROM with all its data; FROM 0 clears entry TO.
void MoveEntry(Table t, int to, int from) {
  // The arrays of a table run in parallel under one entry index. A new array must be moved and
  // cleared here as well, or its data would end up with another joint or member.
  WindState& w = windState;
  if (t == Table::Curves) {
    w.iabcan(to) = from > 0 ? w.iabcan(from) : 0;
    w.cabcsn(to) = from > 0 ? w.cabcsn(from) : Text16("");
  } else if (t == Table::Scfs) {
    w.iabcsc(to) = from > 0 ? w.iabcsc(from) : 0;
    for (int p = 1; p <= kMaxPlanes; ++p)
      for (int c = 1; c <= 4; ++c) w.rabscf(p, to, c) = from > 0 ? w.rabscf(p, from, c) : 0.0f;
  } else {
    w.iavdmm(to) = from > 0 ? w.iavdmm(from) : 0;
    for (int e = 1; e <= 2; ++e) w.iavdmn(e, to) = from > 0 ? w.iavdmn(e, from) : 0;
    for (int r = 1; r <= 3; ++r) w.ravdim(r, to) = from > 0 ? w.ravdim(r, from) : 0.0f;
  }
}

int Room(Table t) {
  const WindState& w = windState;
  // The number array stands for the whole table. Without storage the room is 0, and the clearing
  // loops then do nothing.
  const IArray& a = t == Table::Curves ? w.iabcan : t == Table::Scfs ? w.iabcsc : w.iavdmm;
  return a.allocated ? a.extent(0) : 0;
}

// Keeps the entries whose number is not in DELETED, in their order.
void Compact(Table t, const std::vector<int>& deleted) {
  // The entries close up in place. With numbers 11, 12, 13, 14, 15 and 12 and 14 deleted, entry 3
  // moves to 2 and 5 to 3, entries from 4 on are cleared and the count becomes 3. The target never
  // lies beyond the source, so no entry is overwritten before it has been read.
  const int n = Entries(t);
  int kept = 0;
  for (int k = 1; k <= n; ++k) {
    if (std::find(deleted.begin(), deleted.end(), EntryNumber(t, k)) != deleted.end()) continue;
    if (++kept != k) MoveEntry(t, kept, k);
  }
  // Clearing goes to the end of the room, not just to the old count, so nothing stale is left
  // behind the kept entries.
  for (int k = kept + 1; k <= Room(t); ++k) MoveEntry(t, k, 0);
  if (t == Table::Dimensions) windState.NVDIM = kept;
  if (t == Table::Curves) windState.NBCSNC = kept;
  if (t == Table::Scfs) windState.NBCSCF = kept;
}

void ShowTable(Table t, const std::vector<int>& selection) {
  const WindState& w = windState;
  const Texts& x = TextsOf(t);
  if (Entries(t) == 0) {
    Say0(x.none);
    return;
  }
  const bool joints = t != Table::Dimensions;
  Say0(" ");
  Say0(joints ? "Current selection of joints:" : "Current selection of members:");
  Say0(joints ? "============================" : "=============================");
  SayLines(CommaLines(selection), 0);
  Say0(" ");
  Say0(x.listTitle);
  Say0(x.listRule);
  if (t == Table::Curves) {
    Say0("   Joint   SN curve");
    Say0("---------------------------");
    for (int k = 1; k <= Entries(t); ++k) Say0(IntField(w.iabcan(k), 8) + "   " + std::string(w.cabcsn(k).view()));
  } else if (t == Table::Scfs) {
    std::array<float, 3> global{};
    std::int32_t n = 0, st = 0;
    setlb::DAGERA("GLOBAL SCF", 3, 1, n, global, st);
    MSGPUT("Note! Global SCFs are assigned Bent Cans");
    MSGADT(1, "with no user defined Scfs.");
    MSGUSE(0);
    MSGPUT("      Default Global Scfs (user input):");
    for (float g : global) notika::MSGADR(1, g, "Pretty", 6);
    MSGUSE(0);
    Say0(" ");
    SayLines(BentCanScfTable(true), 0);
  } else {
    SayLines(VortexDimensionTable(), 0);
  }
}

void Accept(Table t, int& status) {
  const Texts& x = TextsOf(t);
  const bool joints = t != Table::Dimensions;
  if (Entries(t) == 0) {
    MSGPUT(x.noneToDelete);
    MSGUSE(1);
    return;
  }
  strlib::FText<32> choice;
  int vs = 0;
  lorvix::XSGALT(joints ? "DelBnt" : "DelDim", choice.span(), vs);
  if (vs != 0) {
    status = 1;
    return;
  }
  const std::string_view alt = strlib::Trimmed(choice.view());
  if (alt == "All") {
    if (joints) Say0(" ");
    Say0(x.all);
    // Entry 0 as source clears, so this empties the whole room; Room depends on the array and not
    // on the counts set to 0 below.
    for (int k = 1; k <= Room(t); ++k) MoveEntry(t, k, 0);
    if (t == Table::Dimensions) windState.NVDIM = 0;
    if (t == Table::Curves) windState.NBCSNC = 0;
    if (t == Table::Scfs) windState.NBCSCF = 0;
    return;
  }
  if (alt != "Select") return;
  // A name given to the field without its own event (typed in line mode)
  // is the name of the deletion, as that event would have made it: never
  // delete for a selection other than the one named.
  strlib::FText<8> typed;
  if (GetNameField(joints ? "JntNam" : "MemNam", typed) && !strlib::Trimmed(typed.view()).empty() &&
      !strlib::EqualFixed(typed.view(), windState.deletionName.view())) {
    windState.deletionName = typed;
    // The count must follow the name: the test for 0 below reads it back, and a count left from
    // the earlier name would answer for the wrong selection.
    setlb::DACHIC(joints ? "JOINTS SO FAR" : "MEMBERS SO FAR",
                  static_cast<std::int32_t>(
                      SelectionRecords(joints ? SelKind::Joints : SelKind::Members, windState.deletionName.view()).size()));
  }
  const auto recs = SelectionRecords(joints ? SelKind::Joints : SelKind::Members, windState.deletionName.view());
  std::int32_t sofar = 0;
  setlb::DAGEIC(joints ? "JOINTS SO FAR" : "MEMBERS SO FAR", sofar);
  // With no records counted the user is asked for a selection and the table stays untouched;
  // status stays 0.
  if (sofar == 0) {
    MSGPUT(x.enter);
    MSGADT(1, x.enterWhat);
    MSGUSE(0);
    return;
  }
  std::vector<int> numbers;
  // Selections hold record numbers while the tables hold joint or member numbers, so they are
  // translated before Compact compares them.
  for (std::int32_t rec : recs) numbers.push_back(NumberOf(joints ? SelKind::Joints : SelKind::Members, rec));
  if (joints) Say0(" ");
  Say0(x.deletedFor);
  SayLines(ListLines(numbers), 0);
  Compact(t, numbers);
}

void Event(Table t, std::string_view event, int& status) {
  const bool joints = t != Table::Dimensions;
  const std::string_view ident = joints ? "JntNam" : "MemNam";
  // Acceptance works from the stored deletionName and must not put the default name in the field,
  // so it branches off first.
  if (event == "Acc") return Accept(t, status);
  strlib::FText<8> name(" Current");
  // Nam+Upd and Sho+Upd read the name the user gave; the other events write the default held in
  // name into the field.
  const bool ok = event == "Nam+Upd" || event == "Sho+Upd" ? GetNameField(ident, name) : PutNameField(ident, name.view());
  if (!ok) {
    MSGPUT("KWAVX Error from DS");
    MSGUSE(2);
    status = 1;
    return;
  }
  if (event == "Sel+Upd") return;
  // Kept for the later Acc event, which deletes by this name.
  windState.deletionName = name;
  bool told = false;
  // A true told means that SelectionRecords has already given a message of its own, which keeps
  // the user from getting two.
  const auto recs = SelectionRecords(joints ? SelKind::Joints : SelKind::Members, name.view(), &told);
  if (recs.empty()) {
    if (!told) {
      MSGPUT(joints ? "Joint selection" : "Member");
      MSGADT(1, strlib::Trimmed(name.view()));
      MSGADT(1, "does not exist.");
      MSGUSE(1);
    }
    return;
  }
  setlb::DACHIC(joints ? "JOINTS SO FAR" : "MEMBERS SO FAR", static_cast<std::int32_t>(recs.size()));
  if (event != "Sho+Upd") return;
  std::vector<int> numbers;
  for (std::int32_t rec : recs) numbers.push_back(NumberOf(joints ? SelKind::Joints : SelKind::Members, rec));
  ShowTable(t, numbers);
}

}  // namespace

void KWFDVX(std::string_view action, int& status) {
  status = 0;
  const std::string_view act = strlib::Trimmed(action);
  // The substr calls below need at least 12 characters, as substr throws when it starts beyond the
  // end.
  if (act.size() < 12) return;
  // Characters 7 to 10, counted from 0, name the table and the event starts at 12: when seven
  // leading characters are followed by +SNc+Acc, kind is +SNc and event is Acc.
  const std::string_view kind = act.substr(7, 4), event = act.substr(12);
  const Table t = kind == "+SNc" ? Table::Curves : kind == "+Bnt" ? Table::Scfs : Table::Dimensions;
  // The work tables of a deletion, as many entries as the lists can hold.
  const WindState& w = windState;
  std::vector<int> work;
  try {
    // Negative counts are raised to 0 first, because the cast to an unsigned size would make them
    // enormous.
    work.reserve(static_cast<std::size_t>(std::max(w.NNODE, 0) + std::max(w.NMEMB, 0)));
  } catch (const std::bad_alloc&) {
    MSGPUT("/KWFDVX/ ERROR IN MEMORY ALLOCATION");
    MSGPUT(" ");
    MSGUSE(2);
    status = -6;
    return;
  }
  // Only Acc stops here; the other events still have to fill the name field or show that nothing
  // is held.
  if (Room(t) == 0 && event == "Acc") {
    MSGPUT(TextsOf(t).noneToDelete);
    MSGUSE(1);
    return;
  }
  Event(t, event, status);
}

}  // namespace zephran
