// The SN curve and the fatigue safety factor of brace ends: the value
// given at the end position of every brace end of a joint, and at the
// next position inward when the brace has four or more positions.  The two
// commands are one dialog with two kinds of value.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "ds/settings/setlb.h"
#include "kolvanter/src/access/access.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/modelling/fatdata.h"
#include "kolvanter/src/modelling/modelling.h"
#include "kolvanter/src/session/kvmsg.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "lorvix/cbk/store.h"

namespace kolvanter::modelling {
namespace {

constexpr JointMessages kCurveMessages{"KCASNC Error from Lorvix  STATUS: $$$$$$$$", "KCASNC Error from DS"};
constexpr JointMessages kFactorMessages{"KCAFSF Error from Lorvix  STATUS:", "KCAFSF Error from DS"};

// Kept between callbacks, since the dialog arrives one action at a time: the names read by one
// action are used by a later show or assign. A blank curve, or a factor of zero or less, stands
// for no value of its own, and ShowJointValue puts the default setting in its place.
struct JointValueState {
  BraceEnds names;
  std::string curve = std::string(kPosText, ' ');
  float factor = 0.0f;
  PositionCache cache;
};
// The curve and the factor dialogs each have their own state, so names chosen in one do not alter
// the other.
JointValueState curveState, factorState;

// What tells the two commands apart: the flag picks curve or factor wherever they differ, and the
// state is held by reference, so changes outlive the JointKind built for a single call.
struct JointKind {
  bool curve;
  JointMessages msg;
  JointValueState& state;
  std::string_view ident;
};

// The positions of a member of N positions that take the value at end E.
template <typename T>
void SetAtBraceEnd(std::vector<T>& v, std::int32_t e, const T& value) {
  const std::size_t n = v.size();
  // A member without positions has no element to write, so it must be left before an index is
  // formed.
  if (n == 0) return;
  const std::size_t i = EndIndex(n, e);
  v[i] = value;
  // With five positions the inward one is index 1 at end 1 and index 3 at the other end. Four is
  // the least count at which the two ends get different inward positions, 1 and 2; with three both
  // would write the middle one.
  if (n >= 4) v[e == 1 ? 1 : n - 2] = value;
}

void NoJointBrace(const JointKind& k, bool show, int& status) {
  if (k.curve) return NoBraceAssigned(k.state.names, status);
  notika::MSGPUT("The Joint");
  // With a blank joint name the notice reads "The Joint selected has no ..." instead of showing an
  // empty name.
  const bool blank = Blank(k.state.names.joint);
  notika::MSGADT(1, blank ? "selected" : k.state.names.joint);
  notika::MSGADT(1, show ? "has no Brace member assigned." : "has no brace member assigned.");
  notika::MSGUSE(1);
  status = 1;
}

// The first qualifying brace end supplies the value shown, and later ones are compared with it.
// RESET marks the opening of the dialog, when finding no brace end is no error and is passed over
// in silence.
void ShowJointValue(const JointKind& k, bool reset, int& status) {
  auto& s = k.state;
  bool first = true, different = false;
  BracePairs w{s.names};
  while (w.Next()) {
    if (!Qualifies(w)) continue;
    const auto p = ReadPositions(dbx::GetInt(dbx::Resolve("MEM.FCK"), w.member));
    const std::size_t n = p.size();
    if (first) {
      first = false;
      if (n > 0) {
        if (k.curve) s.curve = p.snc[EndIndex(n, w.end)];
        else s.factor = p.fsf[EndIndex(n, w.end)];
      }
      continue;
    }
    // Once a difference is found, the remaining brace ends are walked without comparing, so the
    // notice comes once however many of them differ. Status is not changed by it.
    if (n == 0 || different) continue;
    const std::size_t i = EndIndex(n, w.end);
    // Factors 2.0 and 2.005 count as equal, 2.0 and 2.5 do not.
    different = k.curve ? !strlib::EqualFixed(p.snc[i], s.curve) : std::fabs(p.fsf[i] - s.factor) > 0.01f;
    if (!different) continue;
    if (k.curve) {
      notika::MSGPUT("Selected Braces has different SN curve assigned.");
    } else {
      notika::MSGPUT("Selected Braces has different");
      notika::MSGADT(1, "Fatigue Safety Factors assigned.");
    }
    notika::MSGUSE(1);
  }
  // Closed ahead of the returns below, so that each of them leaves the walk ended.
  w.Close();
  if (first) {
    if (reset) return;
    // The text is right-aligned in eight characters, and the comparison needs those five leading
    // blanks.
    if (s.names.brace == "     ALL") return NoJointBrace(k, true, status);
  }
  if (k.curve) {
    const std::string_view c = strlib::Trimmed(s.curve);
    if (c.empty() || c == "DEFAULT") {
      std::string d(kPosText, ' ');
      setlb::DAGETC("DEFAULT SN CURVE", d);
      // A default setting of $NONE is shown as an empty curve. The default goes to the dialog and
      // the kept state; no member is written here.
      s.curve = strlib::Trimmed(d) == "$NONE" ? std::string(kPosText, ' ') : d;
    }
    int vs = 0;
    lorvix::XSPTXT(k.ident, strlib::Trimmed(s.curve), vs);
    return;
  }
  if (s.factor <= 0.0f) setlb::DAGERC("DEFAULT FATIGUE SF", s.factor);
  int vs = 0;
  lorvix::XSPREA(k.ident, s.factor, vs);
  if (vs != 0) LorvixError(k.msg, vs);
}

void AssignJointValue(const JointKind& k, int& status) {
  auto& s = k.state;
  std::string curve(kPosText, ' ');
  float factor = 0.0f;
  int vs = 0;
  if (k.curve) {
    strlib::FText<kPosText> t;
    lorvix::XSGTXT(k.ident, t.span(), vs);
    if (vs != 0) {
      notika::MSGPUT(k.msg.ds);
      notika::MSGUSE(2);
      status = vs;
      return;
    }
    curve = std::string(t.view());
    // Checked before RewriteConnections starts, so a refused curve leaves every connection as it
    // was.
    if (!KnownCurve(curve, status)) return;
  } else {
    lorvix::XSGREA(k.ident, factor, vs);
    if (vs != 0) return LorvixError(k.msg, vs);
  }
  // RewriteConnections walks the brace ends and calls this with the positions and the end number.
  // Just one array is altered, so assigning a curve keeps the factors and the reverse.
  const std::int32_t count = RewriteConnections(s.names, s.cache, [&](PositionArrays& p, std::int32_t e) {
    if (k.curve) SetAtBraceEnd(p.snc, e, curve);
    else SetAtBraceEnd(p.fsf, e, factor);
  });
  if (count < 0) {
    // The connections before the failure stay assigned; the status is left as it was.
    notika::MSGPUT(k.msg.ds);
    notika::MSGUSE(2);
    return;
  }
  if (count == 0) return NoJointBrace(k, false, status);
  if (k.curve) {
    if (count == 1) return session::Say("SN curve assigned to Joint $$$$$$$$.", s.names.joint, {}, 0);
    return SayInt("SN curve assigned to $$$$ Connections.", count, 0);
  }
  if (count == 1) {
    notika::MSGPUT("Fatigue Safety Factor assigned to Joint");
    notika::MSGADT(1, s.names.joint);
    notika::MSGADT(0, ".");
  } else {
    notika::MSGPUT("Fatigue Safety Factor assigned to");
    notika::MSGADI(2, count);
    notika::MSGADT(1, "Connections.");
  }
  notika::MSGUSE(0);
}

void JointValueCallback(const JointKind& k, std::string_view action, std::string_view value, int& status) {
  if (!Superelement(status)) return;
  const std::string_view act = Act(action);
  auto& s = k.state;
  // For the value "FSF" the root is "Ass+Fat+Jnt+FSF", and "+Upd" or "+Acc" added to it selects
  // show or assign. These two actions work on the names already kept and do not read them again.
  const std::string root = "Ass+Fat+Jnt+" + std::string(value);
  if (act == "Ass+Fat+Jnt+Upd") {
    if (!ResetJointNames(s.names, k.msg, status)) return;
    int vs = 0;
    lorvix::XSUNDF(k.ident, vs);
    return ShowJointValue(k, true, status);
  }
  if (act == "Ass+Fat+Jnt+Sho+Upd") {
    if (!ReadJointNames(s.names, k.msg, status)) return;
    return ShowJointValue(k, false, status);
  }
  if (act == root + "+Upd") return ShowJointValue(k, false, status);
  if (act == "Ass+Fat+Jnt+Bra+Upd") return SelectBrace(s.names, k.msg, status);
  if (act == "Ass+Fat+Jnt+Acc") {
    if (!ReadJointNames(s.names, k.msg, status)) return;
    std::int32_t joint = -1;
    // OK in the joint dialog just confirms that there is a connection to assign to; the value
    // itself is written by the later root "+Acc" action.
    if (!FirstConnection(s.names, joint)) NoJointBrace(k, false, status);
    return;
  }
  if (act == root + "+Acc") return AssignJointValue(k, status);
  if (k.curve) return session::Say("KCASNC Action not implemented: $$$$$$$$$$$$$$$$$$$$$$$$", act, {}, 1);
  notika::MSGPUT("KCAFSF Action not implemented:");
  notika::MSGADT(2, act);
  notika::MSGUSE(1);
}

}  // namespace

void KCASNC(std::string_view action, int& status) {
  JointValueCallback(JointKind{true, kCurveMessages, curveState, "SNcurve"}, action, "SNc", status);
}

void KCAFSF(std::string_view action, int& status) {
  JointValueCallback(JointKind{false, kFactorMessages, factorState, "FSFactor"}, action, "FSF", status);
}

void JointValueResetForTest() {
  curveState = JointValueState{};
  factorState = JointValueState{};
}

}  // namespace kolvanter::modelling
