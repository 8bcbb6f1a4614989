// The bent cans of the selected joints: their SN curve (KWASNB) and their
// four SCFs per analysis plane (KWSCFB), kept in the module's lists only.
// Both lists are packed from their first entry, one entry per joint; a
// joint number of 0 ends a list, so no entry is made for a joint whose
// name is not a whole number.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ds/settings/setlb.h"
#include "kolvanter/src/access/access.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "startup/text/txtfix.h"
#include "lorvix/cbk/store.h"
#include "zephran/kwcmd.h"
#include "zephran/kwcomn.h"
#include "zephran/kwmodel.h"
#include "zephran/kwsel.h"

namespace zephran {

namespace {

using notika::MSGADT;
using notika::MSGPUT;
using notika::MSGUSE;

// Index into the input-given flags. FirstCall sets the same flag true through its own list of
// numbers, so a change here must be made there as well. The SCF accept and the joint name steps
// below clear it when their input is rejected.
constexpr int kBentCanScfGiven = 11;

// The numbers of the joints of the current selection; false when no
// selection is defined.  A joint whose name is no whole number is told
// and left out.
bool CurrentJoints(std::vector<int>& joints) {
  // Told separates a missing selection from an empty one: an empty selection gives true with no
  // joints, and the callers then store nothing without failing.
  bool told = false;
  joints.clear();
  const auto recs = SelectionRecords(SelKind::Joints, " CURRENT", &told);
  if (told) return false;
  for (std::int32_t rec : recs) {
    const int j = NumberOf(SelKind::Joints, rec);
    if (j != 0) {
      joints.push_back(j);
      continue;
    }
    std::string name = kolvanter::dbx::GetText(kolvanter::dbx::Resolve("JNT.NAM"), rec, 8);
    MSGPUT("Joint");
    MSGADT(1, strlib::Trimmed(name));
    MSGADT(1, "has no joint number: no bent can entry is made for it.");
    MSGUSE(1);
  }
  return true;
}

// Rows follow the order of the list, not of the joint numbers, and their count comes from scanning
// the list, not from NBCSNC.
void ShowBentCanCurves() {
  const WindState& w = windState;
  const int n = BentCanCurves();
  if (n == 0) {
    Say0(" ");
    Say0("No Bent Can SN curves are assigned");
    return;
  }
  Say0(" ");
  Say0("Assigned Bent Can SN-curves:");
  Say0("============================");
  Say0("   Joint  SN Curve");
  Say0(std::string(26, '-'));
  for (int k = 1; k <= n; ++k) Say0(" " + IntField(w.iabcan(k), 8) + "  " + std::string(w.cabcsn(k).view()));
}

// The dialog field, the curve and the selection are all checked before the list is touched, so a
// failure leaves the earlier assignments as they were.
void StoreBentCanCurve(int& status) {
  WindState& w = windState;
  strlib::FText<16> read;
  int vs = 0;
  lorvix::XSGTXT("SNcurve", read.span(), vs);
  if (vs != 0) {
    MSGPUT("KWASNB Error from DS");
    MSGUSE(2);
    status = 1;
    return;
  }
  // The resolved name is stored, not the word typed, so a later change of the default setting does
  // not alter joints already assigned.
  const strlib::FText<16> curve = SnCurveName(read.view());
  if (!SnCurveExists(curve.view())) {
    status = 1;
    return;
  }
  std::vector<int> joints;
  if (!CurrentJoints(joints)) {
    status = 1;
    return;
  }
  int n = BentCanCurves();
  for (int j : joints) {
    int k = 1;
    while (k <= n && w.iabcan(k) != j) ++k;
    // k past n means the joint is not in the list yet. With joints 12 and 40 listed, storing 40
    // and 77 overwrites entry 2 and appends 77 as entry 3. A joint met twice finds its own entry
    // the second time, so joint numbers stay unique.
    if (k > n) {
      if (n >= w.iabcan.extent(0)) break;
      k = ++n;
      w.iabcan(k) = j;
    }
    w.cabcsn(k) = curve;
  }
  w.NBCSNC = n;
}

// Lists the analysis planes (their joints refreshed from the internal
// nodes) and the bent-can SCFs.
void ShowBentCanScfs(const std::array<float, 3>& global) {
  WindState& w = windState;
  const int n = BentCanScfs();
  if (n == 0) {
    Say0(" ");
    Say0("No Bent Can SCFs are assigned");
    return;
  }
  if (w.NPLAN < 1) {
    Say0(" ");
    Say0("No analysis planes are defined");
    return;
  }
  Say0(" ");
  Say0("Analysis planes:");
  Say0("================");
  Say0("Plane   Node 1   Node 2   Node 3");
  Say0(std::string(32, '-'));
  // The joint numbers printed below are derived from the planes' internal nodes, so they must be
  // refreshed before the loop reads IPLJNT.
  RefreshPlaneJoints();
  for (int p = 1; p <= std::min(w.NPLAN, kMaxPlanes); ++p) {
    std::string line = " " + IntField(p, 5);
    for (int j : w.IPLJNT[static_cast<std::size_t>(p)]) line += IntField(j, 9);
    Say0(line);
  }
  Say0(" ");
  Say0("Assigned Bent Can SCFs:");
  Say0("=======================");
  MSGPUT("Note! Global SCFs are assigned Bent Cans");
  MSGADT(1, "with no user defined Scfs.");
  MSGUSE(0);
  MSGPUT("      Default Global Scfs (user input):");
  for (float g : global) notika::MSGADR(1, g, "Pretty", 0);
  MSGUSE(0);
  Say0(" ");
  for (const std::string& l : BentCanScfTable(false)) Say0(l);
}

// GLOBAL holds the axial, in-plane and out-of-plane SCF in that order. A model without planes and
// an undefined plane number are answered with a message and leave status at 0; a failed read of
// the dialog sets it to 1.
void StoreBentCanScfs(const std::array<float, 3>& global, int& status) {
  WindState& w = windState;
  LGIVEN(kBentCanScfGiven) = true;
  if (w.NPLAN < 1) {
    Say0(" ");
    MSGPUT("No analysis planes are defined.");
    MSGADT(1, "Analysis planes must be defined before Bent");
    MSGADT(1, "Can SCFs are assigned.");
    MSGUSE(0);
    LGIVEN(kBentCanScfGiven) = false;
    return;
  }
  strlib::FText<32> planes, kind;
  int vs = 0, vs2 = 0;
  lorvix::XSGALT("SelPln", planes.span(), vs);
  lorvix::XSGALT("BentSCF", kind.span(), vs2);
  if (vs != 0 || vs2 != 0) {
    LGIVEN(kBentCanScfGiven) = false;
    status = 1;
    return;
  }
  // The range covers all planes unless one is picked, in which case first and last both become
  // that plane number.
  int first = 1, last = std::min(w.NPLAN, kMaxPlanes);
  if (!strlib::Trimmed(planes.view()).starts_with("All")) {
    int plane = 0;
    lorvix::XSGINT("PlnNum", plane, vs);
    if (vs != 0) {
      LGIVEN(kBentCanScfGiven) = false;
      status = 1;
      return;
    }
    if (plane < 1 || plane > w.NPLAN) {
      Say0(" ");
      MSGPUT("Analysis plane");
      notika::MSGADI(1, plane);
      MSGADT(1, "are not defined. No SCFs are saved for");
      MSGADT(1, "plane");
      notika::MSGADI(1, plane);
      MSGADT(0, ".");
      MSGUSE(0);
      LGIVEN(kBentCanScfGiven) = false;
      return;
    }
    first = last = plane;
  }
  // Axial crown, in-plane bending, axial saddle, out-of-plane bending.
  std::array<float, 4> scf = {global[0], global[1], global[0], global[2]};
  // Any choice but Local keeps the global SCFs, where the one axial value serves both crown and
  // saddle: globals 1.5, 1.2, 1.3 are stored as 1.5, 1.2, 1.5, 1.3.
  if (strlib::Trimmed(kind.view()) == "Local") {
    std::array<float, 4> v{};
    if (!GetReals({"SCFaxC", "SCFaxS", "SCFipB", "SCFopB"}, v)) {
      LGIVEN(kBentCanScfGiven) = false;
      status = 1;
      return;
    }
    // The dialog gives both axial values first, while the store has in-plane bending second, so
    // the middle two change places: 1.2, 1.5, 1.8, 2.0 becomes 1.2, 1.8, 1.5, 2.0.
    scf = {v[0], v[2], v[1], v[3]};
  }
  std::vector<int> joints;
  if (!CurrentJoints(joints)) {
    status = 1;
    return;
  }
  int n = BentCanScfs();
  for (int j : joints) {
    int k = 1;
    while (k <= n && w.iabcsc(k) != j) ++k;
    if (k > n) {
      if (n >= w.iabcsc.extent(0)) break;
      k = ++n;
      w.iabcsc(k) = j;
    }
    // Planes outside first to last keep their values, so a listed joint can be given different
    // SCFs plane by plane in repeated accepts.
    for (int p = first; p <= last; ++p)
      for (int c = 1; c <= 4; ++c) w.rabscf(p, k, c) = scf[static_cast<std::size_t>(c - 1)];
  }
  w.NBCSCF = n;
}

}  // namespace

// The curve NAME as the setting "DEFAULT WIND SN CURVE" stands for it.
strlib::FText<16> SnCurveName(std::string_view name) {
  const std::string_view t = strlib::Trimmed(name);
  strlib::FText<16> curve(t);
  if (t.empty() || t == "DEFAULT") setlb::DAGETC("DEFAULT WIND SN CURVE", curve.span());
  // The test is on the resulting curve, so a typed $NONE and a default setting of $NONE both end
  // as a blank name.
  if (strlib::Trimmed(curve.view()) == "$NONE") curve.assign("");
  return curve;
}

// True when CURVE is an SN curve of the library, else told.
bool SnCurveExists(std::string_view curve) {
  // The result starts negative, so a lookup that leaves it untouched counts as not found.
  std::int32_t idir = 0, iadr = -1, ires = -2;
  kolvanter::access::KGCADR("SNC", curve, idir, iadr, ires);
  if (ires >= 0) return true;
  notika::MSGPUT("SN curve");
  notika::MSGADT(1, strlib::Trimmed(curve));
  notika::MSGADT(1, "does not exist.");
  notika::MSGUSE(1);
  return false;
}

// Counts up to the first 0 or the end of the array: 12, 40, 0, 77 gives 2. The bounds test must
// come first, because a full list has no closing 0 and the next index would lie outside the array.
int BentCanCurves() {
  const WindState& w = windState;
  int n = 0;
  while (w.iabcan.holds(n + 1) && w.iabcan(n + 1) != 0) ++n;
  return n;
}

// The SCF list is separate from the curve list, so a joint may stand in one and not the other, and
// their counts may differ.
int BentCanScfs() {
  const WindState& w = windState;
  int n = 0;
  while (w.iabcsc.holds(n + 1) && w.iabcsc(n + 1) != 0) ++n;
  return n;
}

// Translates each plane's three internal nodes to joint numbers by position: a node found at
// position 3 of iainod takes ianode(3). The searched part is cut to the smaller of the array size
// and NNODE, with a negative NNODE taken as 0.
void RefreshPlaneJoints() {
  WindState& w = windState;
  if (!w.iainod.allocated) return;
  const std::span<const std::int32_t> nodes(
      w.iainod.v.data(), std::min(w.iainod.v.size(), static_cast<std::size_t>(std::max(w.NNODE, 0))));
  for (int p = 1; p <= std::min(w.NPLAN, kMaxPlanes); ++p)
    for (std::size_t k = 0; k < 3; ++k) {
      int pos = -1;
      KWIFND(nodes, static_cast<int>(nodes.size()), w.IPLNOD[static_cast<std::size_t>(p)][k], 1, pos);
      // Positions count from 1. A node that is not found leaves the joint number held before.
      if (pos >= 1) w.IPLJNT[static_cast<std::size_t>(p)][k] = w.ianode(pos);
    }
}

// Gives four heading lines, then one line per joint and plane, so a caller gets the headings even
// when the list is empty. The delete form has no leading blank on its data lines.
std::vector<std::string> BentCanScfTable(bool forDelete) {
  const WindState& w = windState;
  std::vector<std::string> lines;
  if (forDelete) {
    lines = {"                                    Bending    ", "                     Axial        In      OutOf",
             "   Joint Plane    Crown   Saddle  Plane   Plane", std::string(47, '-')};
  } else {
    lines = {"                                   Bending     ", "                      Axial       In      OutOf",
             "   Joint Plane    Crown   Saddle  Plane   Plane", std::string(47, '-')};
  }
  const int n = BentCanScfs();
  for (int k = 1; k <= n; ++k)
    for (int p = 1; p <= std::min(w.NPLAN, kMaxPlanes); ++p) {
      // The padding right-aligns the plane number in six columns: plane 7 gets five blanks before
      // it and plane 12 gets four.
      const std::string plane = strlib::IntText(p);
      std::string line = (forDelete ? "" : " ") + IntField(w.iabcsc(k), 8) +
                         std::string(plane.size() == 1 ? 5 : plane.size() == 2 ? 4 : 3, ' ') + plane;
      int c = 0;
      // SCFs are stored as crown, in-plane, saddle, out-of-plane but printed with both axial
      // values first, hence 1, 3, 2, 4. This order must match the headings above and the order
      // StoreBentCanScfs writes.
      for (int kind : {1, 3, 2, 4}) line += (c++ == 0 ? "  " : " ") + RealField(w.rabscf(p, k, kind), "(F7.3)");
      lines.push_back(line);
    }
  return lines;
}

// Each dialog step arrives as its own action text, and an action that matches none of them returns
// status 0 with nothing changed.
void KWASNB(std::string_view action, int& status) {
  status = 0;
  const std::string_view act = strlib::Trimmed(action);
  if (act == "Ass+Wnd+SNc+Bnt+Upd") {
    if (!PutNameField("JntNam", "Current")) status = 1;
  } else if (act == "Ass+Wnd+SNc+Bnt+Acc") {
    strlib::FText<8> name;
    int vs = 0;
    lorvix::XSGTXT("JntNam", name.span(), vs);
    // Status 1 from the value store is let through here, just as KWSCFB treats it as success for
    // its own joint field.
    if (vs != 0 && vs != 1) {
      MSGPUT("Joint selection");
      MSGADT(1, strlib::Trimmed(name.view()));
      MSGADT(1, "does not exist.");
      MSGUSE(1);
      status = 1;
    }
  } else if (act == "Ass+Wnd+SNc+Bnt+SNc+Upd") {
    strlib::FText<16> read;
    int vs = 0;
    lorvix::XSGTXT("SNcurve", read.span(), vs);
    // Writes the resolved name back into the field, so the user sees the actual curve instead of
    // DEFAULT. A failed read is handled as a blank name and so also shows the default.
    lorvix::XSPTXT("SNcurve", SnCurveName(vs == 0 ? read.view() : std::string_view()).view(), vs);
  } else if (act == "Ass+Wnd+SNc+Bnt+SNc+Sho+Upd") {
    ShowBentCanCurves();
  } else if (act == "Ass+Wnd+SNc+Bnt+SNc+Acc") {
    StoreBentCanCurve(status);
  }
}

void KWSCFB(std::string_view action, int& status) {
  status = 0;
  const std::string_view act = strlib::Trimmed(action);
  std::array<float, 3> global{};
  std::int32_t n = 0, st = 0;
  // Read ahead of the dispatch because both the table display and the accept need the global SCFs.
  setlb::DAGERA("GLOBAL SCF", 3, 1, n, global, st);
  if (act == "Ass+Wnd+Bnt+Upd" || act == "Ass+Wnd+Bnt+Acc") {
    strlib::FText<8> name(act == "Ass+Wnd+Bnt+Upd" ? "CURRENT" : "");
    int vs = 0;
    if (act == "Ass+Wnd+Bnt+Upd") {
      lorvix::XSPTXT("JntNamBnt", name.view(), vs);
    } else {
      lorvix::XSGTXT("JntNamBnt", name.span(), vs);
      if (vs == 1) vs = 0;
    }
    // A rejected joint name also withdraws the input-given flag, not just the command's status.
    if (vs != 0) {
      MSGPUT("Joint");
      MSGADT(1, strlib::Trimmed(name.view()));
      MSGADT(1, "does not exist.");
      MSGUSE(1);
      LGIVEN(kBentCanScfGiven) = false;
      status = 1;
    }
  } else if (act == "Ass+Wnd+Bnt+SCF+Sho+Upd") {
    ShowBentCanScfs(global);
  } else if (act == "Ass+Wnd+Bnt+SCF+Acc") {
    StoreBentCanScfs(global, status);
  }
}

}  // namespace zephran
