// The run scenario of the wind fatigue run: which wind directions, joints
// (one brace of one joint, a range of joint numbers or the current joint
// selection), analysis planes and eigenmodes the next run analyses.  The
// accept checks the input against the model and the wind data, builds the
// analysis joint list iaajnt and the joint record JNODE1 ... JNODE3, and
// sets the run-scenario input-given flag only when no error was found.
#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kolvanter/src/access/access.h"
#include "kolvanter/src/dbx/dbx.h"
#include "startup/msg/notika.h"
#include "startup/text/txtfix.h"
#include "lorvix/cbk/store.h"
#include "zephran/kwcmd.h"
#include "zephran/kwcomn.h"
#include "zephran/kwmodel.h"
#include "zephran/kwsay.h"
#include "zephran/kwstand.h"
#include "kavul/kavul.h"

namespace zephran {

namespace {

using notika::MSGADI;
using notika::MSGADT;
using notika::MSGPUT;
using notika::MSGUSE;

constexpr int kScenarioGiven = 12;
constexpr std::string_view kScnHead = "ASSIGN WIND-FATIGUE RUN-SCENARIO:";
constexpr std::string_view kCurrent = " CURRENT";

SayPiece ScnN(int v) { return SayNum(v); }
SayPiece ScnT(std::string_view t) { return SayText(t); }

void ScnSay(std::initializer_list<SayPiece> pieces, int level) { Say(kScnHead, pieces, level); }
void ScnFail(std::initializer_list<SayPiece> pieces, bool& failed) {
  ScnSay(pieces, 1);
  failed = true;
}

bool ScnInt(std::string_view ident, int& value) {
  std::int32_t v = 0;
  int vs = 0;
  lorvix::XSGINT(ident, v, vs);
  if (vs == 0) value = v;
  return vs == 0;
}
bool ScnLog(std::string_view ident, bool& value) {
  strlib::Logical v = strlib::kFalse;
  int vs = 0;
  lorvix::XSGLOG(ident, v, vs);
  if (vs == 0) value = strlib::IsTrue(v);
  return vs == 0;
}
bool ScnAlt(std::string_view ident, std::string& choice) {
  strlib::FText<32> text;
  int vs = 0;
  lorvix::XSGALT(ident, text.span(), vs);
  choice = std::string(strlib::Trimmed(text.view()));
  return vs == 0;
}

// The joint numbers of the model in ascending order.
std::span<const std::int32_t> SortedJoints() {
  const WindState& w = windState;
  if (!w.iasnod.allocated) return {};
  return {w.iasnod.v.data(), std::min(w.iasnod.v.size(), static_cast<std::size_t>(std::max(w.NNODE, 0)))};
}

bool IsModelJoint(int joint) {
  const auto s = SortedJoints();
  int pos = -1;
  KWIFND(s, static_cast<int>(s.size()), joint, 1, pos);
  return pos >= 1;
}

// The joint numbers of the current joint selection; false when it cannot
// be opened.
bool SelectedJoints(std::vector<int>& joints) {
  joints.clear();
  std::int32_t st = 0;
  kolvanter::access::JNTFST(kCurrent, st);
  if (st < 0) return false;
  const kolvanter::dbx::Fld name = kolvanter::dbx::Resolve("JNT.NAM");
  for (;;) {
    std::int32_t rec = 0;
    kolvanter::access::JNTNXT(rec);
    if (rec <= 0) break;
    std::string text = kolvanter::dbx::GetText(name, rec, 8);
    kolvanter::access::ADJLFT(text);
    int cs = 0;
    joints.push_back(strlib::TXTIVL(strlib::Trimmed(text), cs));
  }
  kolvanter::access::JNTEND();
  return true;
}

void SetJointList(const std::vector<int>& joints) {
  WindState& w = windState;
  w.NJLIST = 0;
  if (!w.iaajnt.allocated) return;
  for (int j : joints) {
    if (w.NJLIST >= w.iaajnt.extent(0)) break;
    w.iaajnt(++w.NJLIST) = j;
  }
}

void Show(int& status) {
  std::vector<int> joints;
  if (!SelectedJoints(joints)) {
    status = 1;
    return;
  }
  MSGPUT(" ");
  MSGUSE(0);
  MSGPUT("Current selection of joints:");
  MSGUSE(0);
  MSGPUT("============================");
  MSGUSE(0);
  if (joints.empty()) {
    MSGPUT(" No joints in current selection");
    MSGUSE(0);
    return;
  }
  std::vector<std::string> texts;
  std::size_t width = 0;
  for (int j : joints) {
    texts.push_back(strlib::IntText(j));
    width = std::max(width, texts.back().size());
  }
  for (std::size_t k = 0; k < texts.size(); k += 10) {
    std::string line;
    for (std::size_t i = k; i < std::min(k + 10, texts.size()); ++i) {
      std::string field = texts[i];
      field.resize(width + 1, ' ');
      line += field;
    }
    MSGPUT(line);
    MSGUSE(0);
  }
}

// The number of modes against those read from the file.
void CheckModes(WindState& w, bool& failed) {
  const int available = w.NEIGEN;
  if (w.NMODA > available) {
    MSGPUT(std::string(kScnHead) + " " + strlib::IntText(w.NMODA));
    MSGADT(1, "dynamic modes are given, but only");
    MSGADI(1, available);
    MSGADT(1, "modes are available. The number of modes");
    MSGADT(1, "are reduced to");
    MSGADI(1, available);
    MSGUSE(0);
    w.NMODA = available;
  } else if (w.NMODA < 2) {
    ScnFail({ScnT("The number of dynamic modes"), ScnN(w.NMODA), ScnT("is out of range.")}, failed);
  }
  w.NMODA1 = w.NMODA + 1;
}

void Rejected() {
  MSGPUT("-- Error in input data. Re-enter input --");
  MSGUSE(0);
  LGIVEN(kScenarioGiven) = false;
}

// Whether BRACE is among the braces of JOINT in analysis PLANE once the
// chord elements are taken out, with the joint alone in the analysis joint
// list; STATUS -6 (reported) when the connection table cannot be had.
bool IsBraceOfJoint(int joint, int brace, int plane, int& status) {
  status = 0;
  KWBIND();
  kavul::KavulState& k = kavul::kavulState;
  k.PRTMOD.assign("NO_PRINT");
  k.IPLANF = k.IPLANL = k.IPLANE = plane;
  int ncon = 0, st = 0;
  kavul::KWNCON(ncon, st);
  if (ncon < 1) return false;
  if (!k.JCON.allocate({5, ncon, 1, 1})) {
    MSGPUT("/KWFARS/ ERROR IN MEMORY ALLOCATION");
    MSGPUT(" ");
    MSGUSE(2);
    status = -6;
    return false;
  }
  kavul::KWLCON(ncon, st);
  kavul::KWJTBP(joint, ncon, st);
  bool found = false;
  if (st == 0) {
    int ierr = 0;
    kavul::JOINT_CHORDS(joint, ierr);
    for (int b = 1; ierr == 0 && b <= k.NBRJC && b <= kavul::kMaxJointElems; ++b)
      found = found || k.BRELEM[static_cast<std::size_t>(b)] == brace;
  }
  k.JCON.release();
  return found;
}

// Single brace case.
void SingleBrace(WindState& w, int& status) {
  int dir = 0, brace = 0, node = 0, plane = 0, modes = 0;
  if (!ScnInt("SngWndDir", dir) || !ScnInt("SngBrcMem", brace) || !ScnInt("SngBrcNod", node) ||
      !ScnInt("SngAnaPln", plane) || !ScnInt("SngDynMod", modes)) {
    LGIVEN(kScenarioGiven) = false;
    status = 1;
    return;
  }
  w.ISCEN = 1;
  w.IDIR1 = w.IDIR2 = w.IRDIR1 = w.IRDIR2 = dir;
  w.ILC1 = w.ILC2 = 1;
  w.IBRACE = brace;
  w.INOD1 = node;
  w.IPLAN1 = w.IPLAN2 = plane;
  w.NMODA = modes;
  std::string out;
  if (!ScnAlt("SelBrcOut", out)) {
    LGIVEN(kScenarioGiven) = false;
    status = 1;
    return;
  }
  if (out == "Compressed") {
    w.IOUTPR = 1;
    w.IINSP = w.IWSIDE = 0;
  } else {
    w.IOUTPR = 2;
    w.JNODE3 = 0;
    std::string side;
    if (!ScnInt("SngInsPnt", w.IINSP) || !ScnAlt("SelBrcSid", side)) {
      LGIVEN(kScenarioGiven) = false;
      status = 1;
      return;
    }
    w.IWSIDE = side == "Braceside" ? 2 : 1;
  }

  bool failed = false;
  if (plane < 1 || plane > kMaxPlanes) {
    ScnFail({ScnT("Analysis plane"), ScnN(plane), ScnT("is out of range.")}, failed);
  } else {
    w.IPLANS = plane;
  }
  if (IsModelJoint(node)) {
    w.JNODE1 = node;
    if (w.IOUTPR == 1) w.JNODE3 = node;
  } else {
    ScnFail({ScnT("Node"), ScnN(node), ScnT("is out of range.")}, failed);
  }
  const std::span<const std::int32_t> members(
      w.iasmem.allocated ? w.iasmem.v.data() : nullptr,
      w.iasmem.allocated ? std::min(w.iasmem.v.size(), static_cast<std::size_t>(std::max(w.NMEMRD, 0))) : 0);
  int pos = -1;
  KWIFND(members, static_cast<int>(members.size()), brace, 1, pos);
  const int m = pos >= 1 ? w.iaxmem(pos) : 0;
  if (m < 1 || w.iamtop(1, m) != brace) {
    ScnFail({ScnT("Brace"), ScnN(brace), ScnT("is out of range.")}, failed);
  } else if (w.JNODE1 == w.iamtop(4, m) && w.JNODE1 == node) {
    w.JNODE2 = w.iamtop(5, m);
  } else if (w.JNODE1 == w.iamtop(5, m) && w.JNODE1 == node) {
    w.JNODE2 = w.iamtop(4, m);
  } else {
    ScnFail({ScnT("Node"), ScnN(node), ScnT("is not a node of brace"), ScnN(brace)}, failed);
  }
  const bool braceEndsAtNode = !failed;
  w.CPRINT.assign("NO_PRINT");
  w.IDIRA = 0;
  SetJointList({node});
  // The brace must also be a brace of the joint in the plane: the chords of
  // the joint are found as the run finds them.  Only a brace that ends at a
  // model joint in a plane in range can be looked for.
  if (braceEndsAtNode) {
    if (w.IOUTPR == 2) w.JNODE3 = w.JNODE1;
    int st = 0;
    const bool isBrace = IsBraceOfJoint(node, brace, plane, st);
    if (w.IOUTPR == 2) w.JNODE3 = 0;
    if (st == -6) {
      status = -6;
      return;
    }
    if (!isBrace) {
      MSGPUT("ASSIGN WIND-FATIGUE RUN-SCENARIO, JOINT");
      MSGADI(1, node);
      MSGADT(0, ", ANALYSIS PLANE");
      MSGADI(1, plane);
      MSGADT(0, ":");
      MSGPUT("Input element");
      MSGADI(1, brace);
      MSGADT(1, "is NOT a brace of the joint.");
      MSGUSE(1);
      failed = true;
    }
  }

  CheckModes(w, failed);
  if (dir < 1 || dir > kMaxDirs)
    ScnFail({ScnT("Wind direction"), ScnN(dir), ScnT("is out of range.")}, failed);
  if (w.IOUTPR == 2 && (w.IINSP < 1 || w.IINSP > 8))
    ScnFail({ScnT("Inspection point"), ScnN(w.IINSP), ScnT("around brace is out of range.")}, failed);
  if (failed) {
    Rejected();
    return;
  }
  w.NDIRA = 1;
  w.IDIRA = dir;
}

// The model joint that replaces a first (UP) or last node N that is not
// in the model: the next above, or the next below; 0 when there is none.
int Replacement(int n, bool up) {
  const auto s = SortedJoints();
  if (up) {
    const auto it = std::upper_bound(s.begin(), s.end(), n);
    return it == s.end() ? 0 : *it;
  }
  const auto it = std::lower_bound(s.begin(), s.end(), n);
  return it == s.begin() ? 0 : *(it - 1);
}

// Multi brace case (SELECTED false) and the same over the selected joints.
void MultiBrace(WindState& w, bool selected, int& status) {
  const std::string_view sfx = selected ? "Sel" : "";
  const auto id = [&](std::string_view base) { return std::string(base) + std::string(sfx); };
  w.ISCEN = selected ? 3 : 2;
  if (!ScnInt(id("MltWndDir1"), w.IDIR1) || !ScnInt(id("MltWndDir2"), w.IDIR2)) {
    LGIVEN(kScenarioGiven) = false;
    status = 1;
    return;
  }
  w.IRDIR1 = w.IDIR1;
  w.IRDIR2 = w.IDIR2;
  w.ILC1 = 1;
  w.ILC2 = 3;

  bool failed = false;
  // Every selected joint, also those beyond the room of the joint list.
  std::vector<int> chosen;
  if (!selected) {
    int n1 = 0, n2 = 0;
    if (!ScnInt("MltNod1", n1) || !ScnInt("MltNod2", n2)) {
      LGIVEN(kScenarioGiven) = false;
      status = 1;
      return;
    }
    // A node with no model joint beyond it has no replacement: the range
    // cannot be formed and is refused.
    const auto fix = [&](int& n, bool up, std::string_view which) {
      if (IsModelJoint(n)) return;
      const int r = Replacement(n, up);
      if (r == 0) {
        ScnFail({ScnT("Node"), ScnN(n), ScnT("is out of range.")}, failed);
        return;
      }
      ScnSay({ScnT(which), ScnN(n), ScnT("is not in the model. Node"), ScnN(r), ScnT("is used.")}, 0);
      n = r;
    };
    fix(n1, true, "First node");
    fix(n2, false, "Last node");
    if (n1 > n2) std::swap(n1, n2);
    w.INOD1 = n1;
    w.INOD2 = n2;
    w.JNODE1 = n1;
    w.JNODE2 = 0;
    w.JNODE3 = n2;
    std::vector<int> joints;
    if (!failed)
      for (int j : SortedJoints())
        if (j >= n1 && j <= n2 && (joints.empty() || joints.back() != j)) joints.push_back(j);
    SetJointList(joints);
  } else {
    std::vector<int>& joints = chosen;
    if (!SelectedJoints(joints)) {
      // The scenario read so far names no joints: it is not given.
      LGIVEN(kScenarioGiven) = false;
      status = 1;
      return;
    }
    if (joints.empty()) {
      MSGPUT(kScnHead);
      MSGADT(1, "Error in Multi Brace Case Select");
      MSGADT(1, "Joints option.");
      MSGPUT("No joints in current selection.");
      MSGUSE(1);
      LGIVEN(kScenarioGiven) = false;
      status = 1;
      return;
    }
    std::sort(joints.begin(), joints.end());
    joints.erase(std::unique(joints.begin(), joints.end()), joints.end());
    SetJointList(joints);
  }

  if (!ScnInt(id("MltAnaPln1"), w.IPLAN1) || !ScnInt(id("MltAnaPln2"), w.IPLAN2) ||
      !ScnInt(id("MltDynMod"), w.NMODA) || !ScnLog(selected ? "WndRunProSel" : "WndRunPro", w.LPROGR)) {
    LGIVEN(kScenarioGiven) = false;
    status = 1;
    return;
  }

  if (selected) {
    bool missing = false;
    for (int j : chosen) {
      if (IsModelJoint(j)) continue;
      if (!missing) {
        MSGPUT(" ");
        MSGUSE(0);
        MSGPUT(kScnHead);
        MSGADT(1, "Error in Multi Brace Case");
        MSGADT(1, "Select option.");
      }
      MSGPUT("Input joint");
      MSGADI(1, j);
      MSGADT(1, "is not found in model.");
      MSGUSE(1);
      missing = true;
    }
    if (missing) {
      LGIVEN(kScenarioGiven) = false;
      return;
    }
    w.JNODE1 = 1;
    w.JNODE2 = 0;
    w.JNODE3 = w.NJLIST;
  }

  CheckModes(w, failed);
  if (w.IDIR2 < w.IDIR1)
    ScnFail({ScnT("First direction"), ScnN(w.IDIR1), ScnT("can not be larger than last wind"), ScnT("direction"),
             ScnN(w.IDIR2)},
            failed);
  for (int d : {w.IDIR1, w.IDIR2})
    if (d < 1 || d > kMaxDirs) ScnFail({ScnT("Wind direction"), ScnN(d), ScnT("is out of range.")}, failed);
  for (int d : {w.IDIR1, w.IDIR2}) {
    if (d <= w.NWDIR) continue;
    ScnFail({ScnT("Wind direction"), ScnN(d), ScnT("is not defined."), ScnN(w.NWDIR),
             ScnT("wind directions are present.")},
            failed);
    w.IDIR2 = w.NWDIR;
  }
  if (w.ILC1 > w.ILC2)
    ScnFail({ScnT("First load case"), ScnN(w.ILC1), ScnT("can not be larger than last load case"), ScnN(w.ILC2)},
            failed);
  if (w.IPLAN1 > w.IPLAN2)
    ScnFail({ScnT("First analysis plane"), ScnN(w.IPLAN1), ScnT("can not be larger than last analysis"),
             ScnT("plane"), ScnN(w.IPLAN2)},
            failed);
  for (int p : {w.IPLAN1, w.IPLAN2})
    if (p < 1 || p > kMaxPlanes) ScnFail({ScnT("Analysis plane"), ScnN(p), ScnT("is out of range.")}, failed);
  if (w.IPLAN1 > w.NPLAN) {
    ScnFail({ScnT("Analysis plane"), ScnN(w.IPLAN1), ScnT("is not defined."), ScnN(w.NPLAN),
             ScnT("analysis are present.")},
            failed);
    w.IPLAN1 = w.NPLAN;
  }
  if (w.IPLAN2 > w.NPLAN) {
    ScnFail({ScnT("Analysis plane"), ScnN(w.IPLAN2), ScnT("is not defined."), ScnN(w.NPLAN),
             ScnT("analysis planes are present.")},
            failed);
    w.IPLAN2 = w.NPLAN;
  }
  if (failed) {
    Rejected();
    return;
  }
  w.IDIRA = w.IDIR1;
  w.NDIRA = w.IDIR2 - w.IDIR1 + 1;
  w.JNODE2 = w.IINSP = w.IWSIDE = 0;
}

}  // namespace

void KWFARS(std::string_view action, int& status) {
  status = 0;
  WindState& w = windState;
  const std::string_view act = strlib::Trimmed(action);
  if (act == "Ass+Wnd+Rsc+Upd") {
    int vs = 0;
    lorvix::XSPLOG("WndRunPro", strlib::ToLogical(w.LPROGR), vs);
    lorvix::XSPLOG("WndRunProSel", strlib::ToLogical(w.LPROGR), vs);
    lorvix::XSPTXT("JntNam", kCurrent, vs);
    if (vs < 0) {
      MSGPUT("Joint");
      MSGADT(1, kCurrent);
      MSGADT(1, "does not exist.");
      MSGPUT(" ");
      MSGUSE(1);
    }
    return;
  }
  if (act == "Ass+Wnd+Rsc+Sho+Upd") {
    Show(status);
    return;
  }
  if (act != "Ass+Wnd+Rsc+Acc") return;
  LGIVEN(kScenarioGiven) = true;
  std::string scenario;
  if (!ScnAlt("WndRunSce", scenario)) {
    // A choice the dialog could not give is not an accepted scenario.
    LGIVEN(kScenarioGiven) = false;
    status = 1;
    return;
  }
  if (scenario == "Single brace case") {
    SingleBrace(w, status);
  } else if (scenario == "Multi brace case") {
    MultiBrace(w, false, status);
  } else if (scenario == "Multi brace case select joints") {
    MultiBrace(w, true, status);
  } else {
    LGIVEN(kScenarioGiven) = false;
  }
}

}  // namespace zephran
