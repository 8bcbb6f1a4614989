// The member data of the vortex-shedding analysis beyond the model itself.
// The member end fixities that differ from the default ones: a table of
// member end nodes, the number of fixity steps and the lower and upper
// bound fixity of each end (0 pinned, 1 fixed, -1 free); the accept
// replaces the whole table by the dialog's matrix, and any error in it
// discards the table, so that the run stops until it is entered again.
// The vortex dimensions: length, diameter and thickness of the members of
// a selection named in the dialog; a member keeps the dimensions it was
// given first.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ds/settings/setlb.h"
#include "startup/text/txtfix.h"
#include "startup/msg/notika.h"
#include "lorvix/cbk/store.h"
#include "zephran/kwcmd.h"
#include "zephran/kwcomn.h"
#include "zephran/kwsay.h"
#include "zephran/kwsel.h"

namespace zephran {

namespace {

constexpr int kFixityGiven = 18;
constexpr int kDimensionGiven = 17;
constexpr int kRowRead = 10000;  // end nodes and steps read
// This also caps the number of rows kept, because each row needs its four fixities from vectors of
// this length.
constexpr int kFixRead = 2000;   // fixities read, per column
constexpr std::string_view kSet = "Member end fixity set";

bool IsWindJoint(int joint) {
  const WindState& w = windState;
  // The scan ends at NNODE or at the end of the array, whichever comes first, so a count larger
  // than the storage is not followed past it.
  for (int k = 1; k <= w.NNODE && w.ianode.holds(k); ++k)
    if (w.ianode(k) == joint) return true;
  return false;
}

// A fixity as a message piece, to three digits.
void Fix(float v) { notika::MSGADR(1, v, "Pretty", 3); }

// The whole storage is zeroed, not just the rows in use. NVFIX is left alone, so the caller must
// set it to match. Zero then marks an end node, step count or member that has not been filled in.
void ClearFixities(WindState& w) {
  std::fill(w.iavfxn.v.begin(), w.iavfxn.v.end(), 0);
  std::fill(w.iavfxm.v.begin(), w.iavfxm.v.end(), 0);
  std::fill(w.ravfxv.v.begin(), w.ravfxv.v.end(), 0.0f);
}

void PutFixities(int& status) {
  const WindState& w = windState;
  // An empty table writes nothing to the dialog and is no error. The return also keeps a negative
  // count from becoming a huge vector size below.
  if (w.NVFIX < 1) return;
  std::vector<std::int32_t> ints(static_cast<std::size_t>(w.NVFIX));
  std::vector<float> reals(static_cast<std::size_t>(w.NVFIX));
  int nstored = 0, vs = 0;
  const char* intIds[] = {"NoEnd1", "NoEnd2", "Nstp"};
  for (int r = 1; r <= 3 && vs == 0; ++r) {
    // In the arrays the first index is the kind of value and the second the table row, while the
    // dialog takes one vector for each column. Each column is therefore gathered before it is
    // sent.
    for (int k = 1; k <= w.NVFIX; ++k) ints[static_cast<std::size_t>(k - 1)] = w.iavfxn(r, k);
    lorvix::XSPIVC(intIds[r - 1], ints, w.NVFIX, nstored, vs);
  }
  const char* realIds[] = {"Lbfn1", "Ubfn1", "Lbfn2", "Ubfn2"};
  for (int r = 1; r <= 4 && vs == 0; ++r) {
    for (int k = 1; k <= w.NVFIX; ++k) reals[static_cast<std::size_t>(k - 1)] = w.ravfxv(r, k);
    lorvix::XSPRVC(realIds[r - 1], reals, w.NVFIX, nstored, vs);
  }
  if (vs != 0) status = 1;
}

// The checks of row K; false after an error was told.
bool CheckRow(WindState& w, int k) {
  // The checks carry on after a failure, so one accept reports all that is wrong with the row.
  bool ok = true;
  // A node or step count that the accept refused was never stored and is still 0 here.
  const int n1 = w.iavfxn(1, k), n2 = w.iavfxn(2, k);
  // This is a reference because the correction to one step further down must reach the table
  // itself.
  int& steps = w.iavfxn(3, k);
  const float lo1 = w.ravfxv(1, k), hi1 = w.ravfxv(2, k), lo2 = w.ravfxv(3, k), hi2 = w.ravfxv(4, k);
  // One end is free at both bounds and the other fixed at both, as in -1, -1, 1, 1 or the reverse.
  // Exact comparison works since -1 and 1 have exact float values.
  const bool freeFixed = (lo1 == -1.0f && hi1 == -1.0f && lo2 == 1.0f && hi2 == 1.0f) ||
                         (lo1 == 1.0f && hi1 == 1.0f && lo2 == -1.0f && hi2 == -1.0f);
  if (freeFixed && steps != 1) {
    notika::MSGPUT(kSet);
    notika::MSGADI(1, k);
    notika::MSGADT(0, ". For a free - fixed member only one fixity");
    notika::MSGADT(1, "step is valid. Nodes are");
    notika::MSGADI(1, n1);
    notika::MSGADI(1, n2);
    notika::MSGADT(0, ".");
    notika::MSGADI(1, steps);
    notika::MSGADT(1, "fixity steps are specified.");
    notika::MSGUSE(1);
    ok = false;
  }
  // A free-fixed row with one step can skip this block: its values are all -1 or 1 and the bounds
  // of each end are equal, so nothing here would apply.
  if (!freeFixed || steps != 1) {
    for (float v : {lo1, hi1, lo2, hi2}) {
      // Free is the single value -1, not a range: -0.5 is refused, and so is a NaN, which fails
      // every comparison.
      if (v == -1.0f || (v >= 0.0f && v <= 1.0f)) continue;
      notika::MSGPUT(kSet);
      notika::MSGADI(1, k);
      notika::MSGADT(0, ". Fixitity");
      Fix(v);
      notika::MSGADT(1, "is out of range. It must be -1.0");
      notika::MSGADT(1, "or in range 0.0 to 1.0.");
      notika::MSGUSE(1);
      ok = false;
    }
    const float bounds[2][2] = {{lo1, hi1}, {lo2, hi2}};
    for (int e = 1; e <= 2; ++e) {
      const float lo = bounds[e - 1][0], hi = bounds[e - 1][1];
      // Equal bounds pass. As free is -1, it sorts below every other fixity: lower -1 with upper
      // 0.5 passes, but lower 0 with upper -1 is an error.
      if (!(lo > hi)) continue;
      notika::MSGPUT(kSet);
      notika::MSGADI(1, k);
      notika::MSGADT(1, "Member end");
      notika::MSGADI(1, e);
      notika::MSGADT(0, ". Invalid fixity. Upper bound fixity");
      Fix(hi);
      notika::MSGADT(1, "is less than lower bound fixity");
      Fix(lo);
      notika::MSGUSE(1);
      ok = false;
    }
    // With no span between the bounds there is nothing to step through. A row 0.2, 0.2, 1, 1 with
    // 4 steps gets 1 step and a message, and this alone does not refuse it.
    if (lo1 == hi1 && lo2 == hi2 && steps != 1) {
      notika::MSGPUT(kSet);
      notika::MSGADI(1, k);
      notika::MSGADT(0, ". Lower and upper bound fixities of end");
      notika::MSGADT(1, "1 and 2 are equal. The number of fixity");
      notika::MSGADT(1, "steps must be 1. Input value");
      notika::MSGADI(1, steps);
      notika::MSGADT(1, "is changed to 1.");
      notika::MSGUSE(0);
      steps = 1;
    }
  }
  if (n1 == n2) {
    notika::MSGPUT(kSet);
    notika::MSGADI(1, k);
    notika::MSGADT(0, ". Node");
    notika::MSGADI(1, n1);
    notika::MSGADT(1, "is specified twice for both ends.");
    notika::MSGUSE(1);
    ok = false;
  }
  w.iavfxm(k) = 0;
  // The ends may be given in either order: a member from 12 to 15 is also found for a row 15, 12.
  // The first match in the member table wins, and the fixities stay with the ends as entered.
  for (int m = 1; m <= w.NMEMRD && w.iamtop.holds(5, m); ++m) {
    const int a = w.iamtop(4, m), b = w.iamtop(5, m);
    if ((a == n1 && b == n2) || (a == n2 && b == n1)) {
      w.iavfxm(k) = w.iamtop(1, m);
      break;
    }
  }
  if (w.iavfxm(k) == 0) {
    notika::MSGPUT(" ");
    notika::MSGPUT("ASSIGN WIND-FATIGUE VORTEX-FIXITY:");
    notika::MSGPUT(kSet);
    notika::MSGADI(1, k);
    notika::MSGADT(0, ", input nodes");
    notika::MSGADI(1, n1);
    notika::MSGADT(0, ",");
    notika::MSGADI(1, n2);
    notika::MSGADT(0, ":");
    notika::MSGPUT("No element found with these nodes");
    notika::MSGUSE(1);
    ok = false;
  }
  return ok;
}

// The old table is untouched until every column has been read, so a failed read or too many rows
// clears the given flag but not the stored rows. The new table is then filled and checked in
// place, and emptied again on any error. Status 1 is for store failures only; bad data is told in
// messages.
void AcceptFixities(int& status) {
  WindState& w = windState;
  std::vector<std::int32_t> end1(kRowRead), end2(kRowRead), steps(kRowRead);
  int rows = 0, n = 0, vs = 0;
  // The first column alone sets the number of rows. The counts returned for the other columns go
  // to n and are not used.
  lorvix::XSGIVC("NoEnd1", end1, kRowRead, rows, vs);
  if (vs != 0) {
    LGIVEN(kFixityGiven) = false;
    status = 1;
    return;
  }
  if (rows > w.NMEMB) {
    notika::MSGPUT("Member end fixities are defined for");
    notika::MSGADI(1, rows);
    notika::MSGADT(1, "members, which exceeds the limit of");
    notika::MSGADT(1, "members");
    notika::MSGADI(1, w.NMEMB);
    notika::MSGADT(0, ".");
    notika::MSGUSE(2);
    LGIVEN(kFixityGiven) = false;
    return;
  }
  std::vector<float> fix[4];
  for (auto& f : fix) f.assign(kFixRead, 0.0f);
  const char* realIds[] = {"Lbfn1", "Ubfn1", "Lbfn2", "Ubfn2"};
  lorvix::XSGIVC("NoEnd2", end2, kRowRead, n, vs);
  if (vs == 0) lorvix::XSGIVC("Nstp", steps, kRowRead, n, vs);
  for (int r = 0; r < 4 && vs == 0; ++r) lorvix::XSGRVC(realIds[r], fix[r], kFixRead, n, vs);
  if (vs != 0) {
    // What the dialog could not give is not an accepted table.
    LGIVEN(kFixityGiven) = false;
    status = 1;
    return;
  }
  // From here the former table is gone, whatever the checks find. Clearing first also leaves
  // refused values at 0 instead of at those of an earlier row.
  ClearFixities(w);
  // The arrays hold NMEMB rows and no more: the table's count never passes
  // them, nor the fixities read.
  w.NVFIX = std::min({rows, w.iavfxm.extent(0), kFixRead});
  bool ok = true;
  for (int k = 1; k <= w.NVFIX; ++k) {
    const std::size_t i = static_cast<std::size_t>(k - 1);
    const std::int32_t ends[2] = {end1[i], end2[i]};
    for (int e = 0; e < 2; ++e) {
      // A node must be positive and among the wind model's joints before it is stored.
      if (ends[e] >= 1 && IsWindJoint(ends[e])) {
        w.iavfxn(e + 1, k) = ends[e];
        continue;
      }
      notika::MSGPUT(kSet);
      notika::MSGADI(1, k);
      notika::MSGADT(0, ".");
      notika::MSGADI(1, ends[e]);
      notika::MSGADT(1, "is invalid node number.");
      notika::MSGUSE(1);
      ok = false;
    }
    if (steps[i] < 1 || steps[i] > 5) {
      notika::MSGPUT("The number of fixity steps");
      notika::MSGADI(1, steps[i]);
      notika::MSGADT(1, "for data set");
      notika::MSGADI(1, k);
      notika::MSGADT(1, "is invalid. It must be in the range of");
      notika::MSGADT(1, "1 to 5.");
      notika::MSGUSE(1);
      ok = false;
    } else {
      w.iavfxn(3, k) = steps[i];
    }
    for (int r = 1; r <= 4; ++r) w.ravfxv(r, k) = fix[r - 1][i];
  }
  // This second pass runs over every row even when the first pass found errors, so all messages
  // come out in one go. It needs the nodes, steps and fixities stored above.
  for (int k = 1; k <= w.NVFIX; ++k)
    if (!CheckRow(w, k)) ok = false;
  // A table with no rows runs through neither loop and is accepted, which is how the assigned
  // fixities can be taken away.
  if (ok) {
    LGIVEN(kFixityGiven) = true;
    return;
  }
  notika::MSGPUT("-- Re-enter input. No data saved. --");
  notika::MSGUSE(0);
  LGIVEN(kFixityGiven) = false;
  // One bad row discards the good ones too. The count must go to 0 together with the arrays, since
  // the show and update actions rely on NVFIX alone.
  ClearFixities(w);
  w.NVFIX = 0;
}

void ShowFixities() {
  const WindState& w = windState;
  Say0(" ");
  Say0("Default vortex fixities:");
  Say0("========================");
  Say0("Low fixity  High fixity  Steps");
  Say0("------------------------------");
  // The defaults are listed in every case, ahead of the test for assigned rows.
  Say0("     " + RealField(w.FIXLO, "(F5.3)") + "        " + RealField(w.FIXHI, "(F5.3)") + "      " +
       strlib::IntText(w.NFIXST));
  if (w.NVFIX < 1) {
    Say0("No vortex fixities are assigned.");
    return;
  }
  Say0(" ");
  Say0("Assigned non-default vortex fixities:");
  Say0("=====================================");
  Say0("  Member    Node1    Node2   Steps  LowFix1  UppFix1  LowFix2  UppFix2");
  Say0("-------------------------------------------"
       "---------------------------");
  for (int k = 1; k <= w.NVFIX; ++k) {
    // The widths follow the heading: 8, 9, 9 and 8 characters, then four blanks and a
    // five-character number for each fixity, 9 in all.
    std::string line = IntField(w.iavfxm(k), 8) + IntField(w.iavfxn(1, k), 9) + IntField(w.iavfxn(2, k), 9) +
                       IntField(w.iavfxn(3, k), 8);
    for (int r = 1; r <= 4; ++r) line += "    " + RealField(w.ravfxv(r, k), "(F5.3)");
    Say0(line);
  }
}


void DimensionError() {
  notika::MSGPUT("Error from KWFAVX");
  notika::MSGUSE(2);
}

// "Upd", "Nam+Upd", "Sel+Upd" and "Sho+Upd" of the dimension dialog.
void DimensionSelection(std::string_view event, int& status) {
  strlib::FText<8> name(" Current");
  // The name and show events read the name from the dialog. The other two put the current
  // selection back into the field.
  const bool ok = event == "Nam+Upd" || event == "Sho+Upd" ? GetNameField("MemNam", name)
                                                           : PutNameField("MemNam", name.view());
  if (!ok) {
    DimensionError();
    status = 1;
    return;
  }
  if (event == "Sel+Upd") return;
  std::vector<std::int32_t> recs;
  // When no selection comes back the function ends with status 0, so status 1 stands for a name
  // field that could not be read or written.
  if (!SelectionOrTell(SelKind::Members, name.view(), recs)) return;
  std::int32_t st = 0;
  (void)st;
  setlb::DACHIC("MEMBERS SO FAR", static_cast<std::int32_t>(recs.size()));
  if (event != "Sho+Upd") return;
  const WindState& w = windState;
  if (w.NVDIM < 1) {
    Say0("No vortex dimensions are assigned.");
    return;
  }
  std::vector<int> numbers;
  for (std::int32_t rec : recs) numbers.push_back(NumberOf(SelKind::Members, rec));
  Say0(" ");
  Say0("Current selection of members:");
  Say0("=============================");
  SayLines(CommaLines(numbers), 0);
  Say0(" ");
  Say0("Assigned vortex dimensions:");
  Say0("===========================");
  SayLines(VortexDimensionTable(), 0);
}

void AssignDimensions(int& status) {
  WindState& w = windState;
  float values[3] = {};
  // All three values must be had before any member is touched.
  if (!GetReals({"VtxMemLen", "VtxMemDia", "VtxMemThi"}, values)) {
    status = 1;
    return;
  }
  std::vector<std::int32_t> recs;
  // The selection comes from the name held in the state, not from the dialog field. A new name
  // therefore takes effect only once the Ass+Wnd+Dim+Acc action has stored it.
  if (!SelectionOrTell(SelKind::Members, windState.vortexName.view(), recs)) return;
  // Both the member limit and the array size bound the table; without an allocated array there is
  // no room at all.
  const int room = std::min(w.NVMEMB, w.iavdmm.allocated ? w.iavdmm.extent(0) : 0);
  for (std::int32_t rec : recs) {
    const int member = NumberOf(SelKind::Members, rec);
    bool held = false;
    // Rows added earlier in this same call are searched too, so a member that occurs twice in the
    // selection gets one row.
    for (int k = 1; k <= w.NVDIM && !held; ++k) held = w.iavdmm(k) == member;
    if (held) continue;
    // The test comes after the one for held members, so a full table gives the message only when a
    // new member needs a row. With room for 100 and 98 in use, five new members fill rows 99 and
    // 100, and the third ends the call.
    if (w.NVDIM >= room) {
      notika::MSGPUT("The number of members assigned vortex");
      notika::MSGADT(1, "dimensions has passed the maximum");
      notika::MSGPUT("limit of");
      notika::MSGADI(1, w.NVMEMB);
      notika::MSGADT(0, ". Surplus input is ignored.");
      notika::MSGUSE(1);
      return;
    }
    // Rows count from 1, so the raised count is itself the index of the new row.
    const int k = ++w.NVDIM;
    const auto ends = EndJoints(rec);
    w.iavdmm(k) = member;
    w.iavdmn(1, k) = ends[0];
    w.iavdmn(2, k) = ends[1];
    for (int r = 1; r <= 3; ++r) w.ravdim(r, k) = values[r - 1];
  }
  LGIVEN(kDimensionGiven) = true;
}

}  // namespace

// The two heading lines are returned even when no dimensions are assigned, so a caller that wants
// another text for that case must test NVDIM first, as DimensionSelection does.
std::vector<std::string> VortexDimensionTable() {
  const WindState& w = windState;
  std::vector<std::string> lines = {"  Member    Node1    Node2       Length     Diameter    Thickness",
                                    "---------------------------------------"
                                    "--------------------------"};
  for (int k = 1; k <= w.NVDIM; ++k) {
    std::string line = IntField(w.iavdmm(k), 8) + IntField(w.iavdmn(1, k), 9) + IntField(w.iavdmn(2, k), 9);
    // The format gives one digit before the point and four after it, so 1234.5 is written as
    // 1.2345E+03.
    for (int r = 1; r <= 3; ++r) line += "   " + RealField(w.ravdim(r, k), "(1PE11.4)");
    lines.push_back(line);
  }
  return lines;
}

// An action that matches none of the branches does nothing and returns status 0.
void KWFAVX(std::string_view action, int& status) {
  status = 0;
  const std::string_view act = strlib::Trimmed(action);
  if (act == "Ass+Wnd+Fix+Mem+Upd") {
    PutFixities(status);
  } else if (act == "Ass+Wnd+Fix+Mem+Acc") {
    AcceptFixities(status);
  } else if (act == "Ass+Wnd+Fix+Sho+Upd") {
    ShowFixities();
  } else if (act == "Ass+Wnd+Fix+Sel+Upd") {
    if (!PutNameField("MemNam", " DEFAULT")) status = 1;
  } else if (act == "Ass+Wnd+Dim+Upd" || act == "Ass+Wnd+Dim+Nam+Upd" || act == "Ass+Wnd+Dim+Sel+Upd" ||
             act == "Ass+Wnd+Dim+Sho+Upd") {
    // The prefix Ass+Wnd+Dim+ is 12 characters long, so Ass+Wnd+Dim+Nam+Upd is passed on as
    // Nam+Upd. All four actions tested above share that prefix.
    DimensionSelection(act.substr(12), status);
  } else if (act == "Ass+Wnd+Dim+Acc") {
    // A name the store cannot give leaves the one held.
    strlib::FText<8> name;
    if (GetNameField("MemNam", name)) windState.vortexName = name;
  } else if (act == "Ass+Wnd+Dim+Mem+Acc") {
    AssignDimensions(status);
  }
}

}  // namespace zephran
