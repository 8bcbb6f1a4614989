// The stress print options of the wind fatigue run: two switches that ask
// the run for a dump of the hot-spot stresses and of the stress spectrum
// data, and the ranges of wind directions, joints, analysis planes and hot
// spots the dump covers.
#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "startup/msg/notika.h"
#include "lorvix/cbk/store.h"
#include "zephran/kwcmd.h"
#include "zephran/kwcomn.h"
#include "zephran/kwsay.h"

namespace zephran {

namespace {

using notika::MSGPUT;
using notika::MSGUSE;

constexpr std::string_view kHead = "ASSIGN WIND_FATIGUE STRESS_PRINT_OPTIONS:";
constexpr std::string_view kShortHead = "ASSIGN STRESS PRINT OPTIONS:";

// One failure, at level 1.
SayPiece N(int v) { return SayNum(v); }
SayPiece T(std::string_view t) { return SayText(t); }

void Fail(std::string_view head, std::initializer_list<SayPiece> pieces, bool& failed) {
  Say(head, pieces, 1);
  failed = true;
}

// Both limits belong to the range: with 1 and 36, the values 1 and 36 pass while 0 and 37 are out.
bool OutOf(int v, int lo, int hi) { return v < lo || v > hi; }

void Check(WindState& w, bool& failed) {
  // The span stops at the shorter of NNODE and the stored array, and a negative NNODE counts as 0.
  // With no joints both node numbers are reported.
  const std::span<const std::int32_t> joints(w.ianode.v.data(), std::min(w.ianode.v.size(), static_cast<std::size_t>(std::max(w.NNODE, 0))));
  for (int node : {w.IPNOD1, w.IPNOD2})
    if (std::find(joints.begin(), joints.end(), node) == joints.end())
      Fail(kShortHead, {T("Node"), N(node), T("is out of range.")}, failed);
  // Joints given in reverse order are exchanged without a message, so 40 and 10 become 10 and 40.
  // Directions, planes and hot spots in reverse order are errors instead.
  if (w.IPNOD1 > w.IPNOD2) std::swap(w.IPNOD1, w.IPNOD2);

  if (w.IPDIR1 > w.IPDIR2)
    Fail(kHead, {T("First direction"), N(w.IPDIR1), T("can not be larger than last wind"), T("direction"), N(w.IPDIR2)},
         failed);
  for (int d : {w.IPDIR1, w.IPDIR2})
    if (OutOf(d, 1, kMaxDirs)) Fail(kHead, {T("Wind direction"), N(d), T("is out of range.")}, failed);
  // Pointers are used because the loop also writes the limit back into the state, after the
  // message has shown the entered number. With 8 directions present, a range 3 to 12 reports 12
  // and leaves IPDIR2 at 8, but the input still counts as failed.
  for (int* d : {&w.IPDIR1, &w.IPDIR2}) {
    if (*d <= w.NWDIR) continue;
    Fail(kHead, {T("Wind direction"), N(*d), T("is not defined."), N(w.NWDIR), T("wind directions are present.")},
         failed);
    *d = w.NWDIR;
  }

  if (w.IPPLN1 > w.IPPLN2)
    Fail(kHead,
         {T("First analysis plane"), N(w.IPPLN1), T("can not be larger than last analysis"), T("plane"), N(w.IPPLN2)},
         failed);
  if (OutOf(w.IPPLN1, 1, kMaxPlanes)) Fail(kShortHead, {T("Analysis plane"), N(w.IPPLN1), T("is out of range.")}, failed);
  if (OutOf(w.IPPLN2, 1, kMaxPlanes)) Fail(kHead, {T("Analysis plane"), N(w.IPPLN2), T("is out of range.")}, failed);
  // This comes after the order check above, so that check compares the planes as entered and not
  // as cut down to NPLAN.
  if (w.IPPLN1 > w.NPLAN) {
    Fail(kHead, {T("Analysis plane"), N(w.IPPLN1), T("is not defined."), N(w.NPLAN), T("analysis are present.")},
         failed);
    w.IPPLN1 = w.NPLAN;
  }
  if (w.IPPLN2 > w.NPLAN) {
    Fail(kHead,
         {T("Analysis plane"), N(w.IPPLN2), T("is not defined."), N(w.NPLAN), T("analysis planes are present.")},
         failed);
    w.IPPLN2 = w.NPLAN;
  }

  if (w.IPHOT1 > w.IPHOT2)
    Fail(kHead, {T("First hotspot"), N(w.IPHOT1), T("can not be larger than hotspot"), N(w.IPHOT2)}, failed);
  for (int h : {w.IPHOT1, w.IPHOT2})
    if (OutOf(h, 1, kHotSpots)) Fail(kHead, {T("Hotspot"), N(h), T("is out of range. Must be 16 or less.")}, failed);
}

}  // namespace

// An action other than the two handled here changes nothing and returns status 0. Status 1 means
// that the dialog store failed; input refused by Check is told in messages only and leaves status
// at 0.
void KWFASP(std::string_view action, int& status) {
  status = 0;
  WindState& w = windState;
  const std::string_view act = strlib::Trimmed(action);
  int vs = 0;
  if (act == "Ass+Wnd+Str+Upd") {
    lorvix::XSPLOG("WndRunPriStr", strlib::ToLogical(w.LPRSTR), vs);
    if (vs == 0) lorvix::XSPLOG("WndRunPriPow", strlib::ToLogical(w.LPRPOW), vs);
    if (vs != 0) status = 1;
    return;
  }
  if (act != "Ass+Wnd+Str+Acc") return;
  LGIVEN(19) = true;
  // The switches are read into locals, so LPRSTR and LPRPOW keep their old values unless every
  // read below succeeds.
  strlib::Logical str = strlib::kFalse, pow = strlib::kFalse;
  lorvix::XSGLOG("WndRunPriStr", str, vs);
  if (vs == 0) lorvix::XSGLOG("WndRunPriPow", pow, vs);
  const std::pair<const char*, int*> ints[] = {{"PriWndDir1", &w.IPDIR1}, {"PriWndDir2", &w.IPDIR2},
                                               {"PriNod1", &w.IPNOD1},    {"PriNod2", &w.IPNOD2},
                                               {"PriAnaPln1", &w.IPPLN1}, {"PriAnaPln2", &w.IPPLN2},
                                               {"PriHot1", &w.IPHOT1},    {"PriHot2", &w.IPHOT2}};
  // The first failed read ends the loop with vs still holding its code. Ranges read before it are
  // already in the state.
  for (const auto& [ident, value] : ints) {
    if (vs != 0) break;
    std::int32_t v = 0;
    lorvix::XSGINT(ident, v, vs);
    if (vs == 0) *value = v;
  }
  if (vs != 0) {
    // What the dialog could not give is not an accepted input.
    LGIVEN(19) = false;
    status = 1;
    return;
  }
  w.LPRSTR = strlib::IsTrue(str);
  w.LPRPOW = strlib::IsTrue(pow);
  // With both switches off no dump is asked for, so the ranges go unchecked and the input still
  // counts as given.
  if (!w.LPRSTR && !w.LPRPOW) return;
  bool failed = false;
  Check(w, failed);
  if (!failed) return;
  MSGPUT("-- Error in input data. Re-enter input --");
  MSGUSE(0);
  // Refused ranges also turn both switches off, so no dump stays requested over them.
  w.LPRSTR = w.LPRPOW = false;
  LGIVEN(19) = false;
}

}  // namespace zephran
