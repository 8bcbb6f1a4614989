// The weld sides of the fatigue check positions and the joint dialogs of
// the fatigue-data commands.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "kolvanter/src/access/access.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/modelling/fatdata.h"
#include "kolvanter/src/session/kvmsg.h"
#include "kolvanter/src/session/kvpara.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "lorvix/cbk/store.h"

namespace kolvanter::modelling {

// Gives the 0-based element holding the brace-side position beside the one EndIndex finds for end
// e, or -1 when the list has none. The work is done 1-based: elements 1 and 2 look one up, later
// ones look one down. With n = 4, EndIndex 0 gives i = 1, b = 2 and returns 1, while EndIndex 3
// gives i = 4, b = 3 and returns 2. With n = 2, EndIndex 1 gives b = 3, which is past the list, so
// -1 comes back.
std::int32_t BraceSideElement(std::size_t n, std::int32_t e) {
  const std::int32_t i = static_cast<std::int32_t>(EndIndex(n, e)) + 1, nn = static_cast<std::int32_t>(n);
  const std::int32_t b = i <= 2 ? i + 1 : i - 1;
  return n >= 2 && b <= nn ? b - 1 : -1;
}

// Puts value at the chord side, the brace side or both for end e. An empty list is left alone. A
// list of one position serves both sides, so it takes the value whatever the two flags say. If the
// end has no brace-side element, the brace flag has no effect.
void SetWeldSides(std::vector<std::int32_t>& refs, std::int32_t e, bool chord, bool brace, std::int32_t value) {
  const std::size_t n = refs.size();
  if (n == 0) return;
  if (n == 1) {
    refs[0] = value;
    return;
  }
  if (chord) refs[EndIndex(n, e)] = value;
  const std::int32_t b = BraceSideElement(n, e);
  if (brace && b >= 0) refs[static_cast<std::size_t>(b)] = value;
}

// Reduces the two sides to the one the dialog can show. Equal addresses, including -1 on both or
// an empty list, give "Both sides". When they differ the chord side wins unless it is -1: chord 5
// and brace 7 show as "Chord side" with 5, chord -1 and brace 7 as "Brace side" with 7.
WeldSide ShownSide(const std::vector<std::int32_t>& refs, std::int32_t e) {
  std::int32_t c = -1, b = -1;
  if (!refs.empty()) {
    c = refs[EndIndex(refs.size(), e)];
    const std::int32_t k = BraceSideElement(refs.size(), e);
    // An end without a brace-side position shows its one position on both sides.
    b = k >= 0 ? refs[static_cast<std::size_t>(k)] : c;
  }
  if (c == b) return {"Both sides", c};
  if (c != -1) return {"Chord side", c};
  return {"Brace side", b};
}

std::int32_t RewriteConnections(const BraceEnds& names, PositionCache& cache,
                                const std::function<void(PositionArrays&, std::int32_t)>& edit) {
  // The cache is shared by the whole walk and must start empty, so that nothing from an earlier
  // command is taken up.
  cache = PositionCache{};
  std::int32_t count = 0;
  BracePairs w{names};
  while (w.Next()) {
    if (!Qualifies(w)) continue;
    const std::int32_t e = w.end;
    std::int32_t st = 0;
    // RewritePositions takes the end counted from 0, while edit gets it counted from 1 as the walk
    // gives it. Only Failed stops the walk; any other result counts as handled.
    if (RewritePositions(w.member, cache, e - 1, [&](PositionArrays& p) { edit(p, e); }, st) == Rewrite::Failed) {
      // A failure replaces the count by -1, and break rather than return makes sure the walk is
      // still closed.
      count = -1;
      break;
    }
    ++count;
  }
  w.Close();
  return count;
}

}  // namespace kolvanter::modelling

namespace kolvanter::modelling {

void DsError(const JointMessages& m) {
  notika::MSGPUT(m.ds);
  notika::MSGUSE(2);
}

void DsFailure(const JointMessages& m, int& status) {
  DsError(m);
  status = 1;
}

// Turns the outcome of a dialog read into a record address. A global setting succeeds with rec =
// -1 and write is never called; otherwise write must give an address above 0. Each false return
// has reported its message and set status to 1.
bool AcceptedRecord(const JointMessages& m, int vs, bool global, const std::function<std::int32_t()>& write,
                    std::int32_t& rec, int& status) {
  rec = -1;
  if (vs != 0) {
    LorvixError(m, vs);
    status = 1;
    return false;
  }
  if (global) return true;
  rec = write();
  if (rec > 0) return true;
  DsFailure(m, status);
  return false;
}

void StoreFailure(const JointMessages& m, int vs, int& status) {
  if (m.nameAsLorvix) LorvixError(m, vs);
  else DsError(m);
  status = 1;
}

// Whether CURVE is a curve of the common directory; reported when not.
bool KnownCurve(std::string_view curve, int& status) {
  std::int32_t dir = 0, adr = -1, res = 0;
  access::KGCADR("SNC", curve, dir, adr, res);
  // Only the result code decides; the directory and address found are not used.
  if (res >= 0) return true;
  notika::MSGPUT("SN curve");
  notika::MSGADT(1, curve);
  notika::MSGADT(1, "does not exist.");
  notika::MSGUSE(1);
  status = 1;
  return false;
}

void LorvixError(const JointMessages& m, int vs) {
  notika::MSGPUT(m.lorvix);
  // A text with a $ field gets the status filled into it; one without has the status added at its
  // end.
  if (m.lorvix.find('$') != std::string_view::npos)
    notika::MSGFIN(vs);
  else
    notika::MSGADI(1, vs);
  notika::MSGUSE(2);
}

// The default names are padded on the left to the eight characters of a name. A positive status is
// accepted for the joint name but not for the brace name.
bool ResetJointNames(BraceEnds& ends, const JointMessages& m, int& status) {
  ends.joint = " Current";
  ends.brace = "     All";
  int vs = 0;
  lorvix::XSPTXT("JntNam", ends.joint, vs);
  if (vs < 0) {
    LorvixError(m, vs);
    status = 1;
    return false;
  }
  vs = 0;
  lorvix::XSPTXT("Brace", ends.brace, vs);
  if (vs != 0) {
    StoreFailure(m, vs, status);
    return false;
  }
  return true;
}

void SelectBrace(BraceEnds& ends, const JointMessages& m, int& status) {
  ends.brace = " DEFAULT";
  int vs = 0;
  lorvix::XSPTXT("Brace", ends.brace, vs);
  if (vs != 0) StoreFailure(m, vs, status);
}

bool ReadJointNames(BraceEnds& ends, const JointMessages& m, int& status) {
  strlib::FText<8> t;
  int vs = 0;
  access::GTTXTR("JntNam", t.span(), vs);
  if (vs < 0) {
    LorvixError(m, vs);
    status = 1;
    return false;
  }
  // A positive status means no joint name was given and is kept as eight blanks, whereas a missing
  // brace name is an error.
  ends.joint = vs == 0 ? std::string(t.view()) : std::string(8, ' ');
  vs = 0;
  access::GTTXTR("Brace", t.span(), vs);
  if (vs != 0) {
    StoreFailure(m, vs, status);
    return false;
  }
  ends.brace = std::string(t.view());
  return true;
}

// The result tells whether act was one of the three actions handled here, not whether it worked;
// failures show in status alone. The comma expressions drop the helper's result for that reason.
bool JointDialog(std::string_view act, BraceEnds& ends, std::int32_t& joint, const JointMessages& m, int& status) {
  if (act == "Ass+Fat+Jnt+Upd") return ResetJointNames(ends, m, status), true;
  if (act == "Ass+Fat+Jnt+Bra+Upd") return SelectBrace(ends, m, status), true;
  if (act != "Ass+Fat+Jnt+Acc") return false;
  if (!ReadJointNames(ends, m, status)) return true;
  if (!FirstConnection(ends, joint)) NoBraceAssigned(ends, status);
  return true;
}

// Tests the -1 marks that FirstConnection leaves when nothing qualified. The joint is tested
// first, so with both at -1 only the joint message appears.
bool KeptBraceEnd(const BraceEnds& ends, std::int32_t joint, int& status) {
  if (joint == -1) {
    session::Say("Joint $$$$$$$$ does not exist.", ends.joint, {}, 1);
    status = 1;
    return false;
  }
  if (ends.member == -1) {
    session::Say("Member $$$$$$$$ does not exist.", ends.brace, {}, 1);
    status = 1;
    return false;
  }
  return true;
}

bool FirstConnection(BraceEnds& ends, std::int32_t& joint) {
  // The results are cleared before the walk, so a search without a match leaves member -1, end 0
  // and joint -1 instead of an older connection.
  ends.member = -1;
  ends.end = 0;
  joint = -1;
  BracePairs w{ends};
  bool found = false;
  while (w.Next()) {
    if (!Qualifies(w)) continue;
    found = true;
    ends.member = w.member;
    ends.end = w.end;
    joint = w.joint;
    break;
  }
  w.Close();
  return found;
}

}  // namespace kolvanter::modelling

namespace kolvanter::modelling {

void FatigueDataResetForTest() {
  JointScfResetForTest();
  JointValueResetForTest();
  MemberValueResetForTest();
  MemberScfResetForTest();
  JointFpdResetForTest();
  MemberFpdResetForTest();
}

}  // namespace kolvanter::modelling
