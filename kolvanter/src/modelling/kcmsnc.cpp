// The SN curves and the fatigue safety factors of the fatigue check
// positions of whole members: one value for every position ("Same") or one
// per position from a list laid out after the first member of the
// selection ("Individual").  A member with as many positions takes the
// list element by element; any other takes each value at the position that
// matches it by position value and text.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ds/settings/setlb.h"
#include "kolvanter/src/access/access.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/modelling/fatdata.h"
#include "kolvanter/src/modelling/modelling.h"
#include "kolvanter/src/session/kvmsg.h"
#include "kolvanter/src/session/kvpara.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "startup/text/txtfix.h"
#include "lorvix/cbk/store.h"

namespace kolvanter::modelling {
namespace {

// The length serves twice: as the buffer in which a label is made and as the row width when
// FillMemberLabels joins the labels.
constexpr int kLabelLength = 24;
// Both are absolute tolerances. Factors 2.0 and 2.005 count as the same, 2.0 and 2.02 do not;
// positions must agree to 0.0001.
constexpr float kSamePosition = 0.0001f, kSameFactor = 0.01f;

// ShowMemberValues fills refVal, labels, curves and factors from the first member, with index i
// standing for the same position in all four. AssignMemberValues needs refVal and labels later to
// place list values on members with another number of positions, so the lists must be replaced
// together.
struct MemberValueState {
  std::string member = " Current", distr = "Same";
  std::string curve = std::string(kPosText, ' ');
  float factor = -1.0f;
  std::vector<float> refVal;
  std::vector<std::string> labels, curves;
  std::vector<float> factors;
  PositionCache cache;
};
MemberValueState memberCurves, memberFactors;

// One set of functions serves both dialogs, and this says which. The state is held by reference,
// so a MemberKind made for a single call still works on the lasting state; token is the part that
// differs in the action names, as in "Ass+Fat+Mem+SNc+Upd".
struct MemberKind {
  bool curve;
  MemberValueState& state;
  std::string_view value, list, token;  // "SNcurve", "SNarray", "SNc"
};

void MemberLorvixFailure(const MemberKind& k, int vs, int& status) {
  if (k.curve) {
    notika::MSGPUT("KCMSNC Error from Lorvix  ISTAT: $$$$$$$$");
    notika::MSGFIN(vs);
  } else {
    notika::MSGPUT("KCMFSF Error from Lorvix  ISTAT =");
    notika::MSGADI(1, vs);
  }
  notika::MSGUSE(2);
  status = 1;
}

void MemberDsFailure(const MemberKind& k, int& status) {
  notika::MSGPUT(k.curve ? "KCMSNC Error from DS" : "KCMFSF Error from DS");
  notika::MSGUSE(2);
  status = 1;
}

std::string MemberNamed(const MemberValueState& s) { return Blank(s.member) ? std::string("selected") : s.member; }

// The comparison is with the single value of the dialog, not with the list. Curves are compared as
// fixed-width texts, factors within kSameFactor.
bool MemberDiffers(const MemberKind& k, const PositionArrays& p, std::size_t i, const MemberValueState& s) {
  return k.curve ? !strlib::EqualFixed(p.snc[i], s.curve) : std::fabs(p.fsf[i] - s.factor) > kSameFactor;
}

// The flag belongs to the caller and lasts for its whole walk, so a difference found at fifty
// positions still gives one message.
void MemberDifferenceOnce(bool& said, std::string_view head, std::string_view tail) {
  if (said) return;
  said = true;
  notika::MSGPUT(head);
  notika::MSGADT(1, tail);
  notika::MSGUSE(1);
}

// The first member supplies the lists, the labels and the single value; later members can add
// messages and turn the distribution to "Individual". Nothing here sets it back to "Same", so the
// caller must have set distr beforehand.
void ShowMemberValues(const MemberKind& k, std::string_view act, int& status) {
  auto& s = k.state;
  // Blank and -1 mean that no value has been found yet. Without this reset the value shown last
  // time would be kept and compared with the new member.
  s.curve = std::string(kPosText, ' ');
  s.factor = -1.0f;
  std::int32_t m = OpenMembers(s.member, "selected");
  if (m <= 0) return;
  bool first = true, positionsDiffer = false, valuesDiffer = false;
  // The comparison of the other members is for the engineer who looks at
  // the dialog: a command file gives its values itself, and one command
  // must not cost a walk over the whole selection.
  const bool compare = !lorvix::LxTtyBatchRun();
  const dbx::Fld fck = dbx::Resolve("MEM.FCK");
  for (; m > 0; access::MEMNXT(m)) {
    if (!first && !compare) break;
    const std::int32_t rec = dbx::GetInt(fck, m);
    // The first member shows its labels and lists; the others are only
    // compared with it.
    const PositionArrays p = first ? ReadPositions(rec) : ReadPositionValues(rec, k.curve);
    const std::size_t n = p.size();
    if (first) {
      first = false;
      s.refVal = p.val;
      s.curves = p.snc;
      s.factors = p.fsf;
      s.labels.clear();
      for (std::size_t i = 0; i < n; ++i) {
        // The single value is picked before the comparison at the same position, so the position
        // that supplies it cannot count as different. Factors 2.0, 2.0 and 3.0 give 2.0, and the
        // third makes the distribution "Individual".
        if (k.curve && Blank(s.curve)) s.curve = p.snc[i];
        if (!k.curve && s.factor <= 0.0f) s.factor = p.fsf[i];
        if (MemberDiffers(k, p, i, s)) s.distr = "Individual";
        strlib::FText<kLabelLength> label;
        access::RLTXTL(p.txt[i], p.val[i], label.span());
        s.labels.emplace_back(label.view());
      }
      int vs = 0, stored = 0;
      if (k.curve) {
        // The transfer takes one string and an element length, so the curves are joined without
        // separators and n tells how many there are.
        std::string chars;
        for (const auto& c : s.curves) chars += c;
        lorvix::XSPTVC(k.list, chars, kPosText, static_cast<int>(n), stored, vs);
      } else {
        lorvix::XSPRVC(k.list, s.factors, static_cast<int>(n), stored, vs);
      }
      if (vs != 0) {
        // The walk opened by OpenMembers is closed on this early return as well as at the normal
        // end.
        access::MEMEND();
        return MemberLorvixFailure(k, vs, status);
      }
      continue;
    }
    for (std::size_t i = 0; i < n; ++i) {
      // An unequal number of positions is already a difference, and the test stops there. That
      // also covers an empty refVal, which is therefore never indexed.
      if ((n != s.refVal.size() || std::fabs(p.val[i] - s.refVal[std::min(i, s.refVal.size() - 1)]) > kSamePosition))
        MemberDifferenceOnce(positionsDiffer, "Selected Members has different", "Positions assigned.");
      // The bound is tested first, so a position beyond the first member's list counts as
      // different without reading that list.
      const bool listDiffers =
          i >= s.refVal.size() ||
          (k.curve ? !strlib::EqualFixed(p.snc[i], s.curves[i]) : std::fabs(p.fsf[i] - s.factors[i]) > kSameFactor);
      if (listDiffers) {
        if (k.curve) MemberDifferenceOnce(valuesDiffer, "Selected Members has different", "SN curves assigned.");
        else MemberDifferenceOnce(valuesDiffer, "Selected Members have different", "Fatigue Safety Factors assigned.");
      }
      // This test is apart from the list test above: two members that both hold 2.0 and 3.0 agree
      // as lists, yet still need "Individual" because 3.0 is not the single value.
      if (MemberDiffers(k, p, i, s)) s.distr = "Individual";
    }
  }
  access::MEMEND();
  int vs = 0;
  // The token's own update does not write Distr back to the dialog, though s.distr may have become
  // "Individual" in the walk. The other actions that lead here do write it.
  if (act != "Ass+Fat+Mem+" + std::string(k.token) + "+Upd") {
    lorvix::XSPTXA("Distr", s.distr, vs);
    if (vs != 0) return MemberLorvixFailure(k, vs, status);
  }
  if (k.curve) {
    // The default is fetched when the walk found no curve. It goes to the single field and not
    // into s.curves, so the list still shows what the member holds.
    if (Blank(s.curve)) setlb::DAGETC("DEFAULT SN CURVE", s.curve);
    lorvix::XSPTXT(k.value, strlib::Trimmed(s.curve), vs);
  } else {
    if (s.factor <= 0.0f) setlb::DAGERC("DEFAULT FATIGUE SF", s.factor);
    lorvix::XSPREA(k.value, s.factor, vs);
  }
  if (vs != 0) MemberLorvixFailure(k, vs, status);
}

// The first five characters of two position texts, case ignored.
bool SameTextHead(std::string_view a, std::string_view b) {
  // Padding to five characters lets texts of different length be compared: "Int" and "INT  " are
  // equal. The character is taken as unsigned because toupper is not defined for negative values
  // other than EOF.
  auto head = [](std::string_view t) {
    std::string h(t.substr(0, std::min<std::size_t>(5, t.size())));
    h.resize(5, ' ');
    std::transform(h.begin(), h.end(), h.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return h;
  };
  return head(a) == head(b);
}

// The dialog values are read and the curves checked before the walk begins, so bad input returns
// with no member touched. Each member is then changed by the edit function given to
// RewritePositions.
void AssignMemberValues(const MemberKind& k, int& status) {
  auto& s = k.state;
  int vs = 0;
  strlib::FText<10> distr;
  lorvix::XSGALT("Distr", distr.span(), vs);
  if (vs != 0) return MemberLorvixFailure(k, vs, status);
  s.distr = std::string(distr.trimmed());
  // Whatever the dialog returns other than "Individual" is handled as one value for all positions.
  const bool same = s.distr != "Individual";
  std::string curve(kPosText, ' ');
  float factor = 0.0f;
  std::vector<std::string> curves;
  std::vector<float> factors;
  if (same && k.curve) {
    strlib::FText<kPosText> t;
    lorvix::XSGTXT(k.value, t.span(), vs);
    if (vs != 0) return MemberLorvixFailure(k, vs, status);
    curve = std::string(t.view());
    if (!KnownCurve(curve, status)) return;
  } else if (same) {
    lorvix::XSGREA(k.value, factor, vs);
    if (vs != 0) return MemberLorvixFailure(k, vs, status);
  } else if (k.curve) {
    // The string must have its full size before the call, as it is the buffer the curves are read
    // into: kPosText characters for each of kMaxPositions elements.
    std::string chars(static_cast<std::size_t>(session::kMaxPositions * kPosText), ' ');
    int n = 0;
    lorvix::XSGTVC(k.list, chars, kPosText, session::kMaxPositions, n, vs);
    if (vs != 0) return MemberLorvixFailure(k, vs, status);
    // The clamp keeps the cuts inside the buffer whatever count comes back. One unknown curve ends
    // the assignment, even if those before it were accepted.
    for (int i = 0; i < std::clamp(n, 0, session::kMaxPositions); ++i) {
      std::string c = chars.substr(static_cast<std::size_t>(i * kPosText), kPosText);
      strlib::TXTFMT(c, "Upper");
      strlib::TXTFMT(c, "Left");
      if (!KnownCurve(c, status)) return;
      curves.push_back(c);
    }
  } else {
    factors.assign(session::kMaxPositions, 0.0f);
    int n = 0;
    lorvix::XSGRVC(k.list, factors, session::kMaxPositions, n, vs);
    if (vs != 0) return MemberLorvixFailure(k, vs, status);
    factors.resize(static_cast<std::size_t>(std::clamp(n, 0, session::kMaxPositions)));
  }
  strlib::FText<8> name;
  // A MemNam that cannot be read is no error here: the name from the last callback stays in use.
  vs = 0;
  access::GTTXTR("MemNam", name.span(), vs);
  if (vs == 0) s.member = std::string(name.view());
  // The count is that of the list and stays 0 for "Same", where edit does not look at it.
  const std::size_t nval = k.curve ? curves.size() : factors.size();

  // The cache is shared by all members of this walk but must not outlive it, because the next
  // assignment writes other values.
  s.cache = PositionCache{};
  std::int32_t m = OpenMembers(s.member, "selected");
  if (m <= 0) {
    status = 1;
    return;
  }
  std::int32_t positions = 0, members = 0, last = 0;
  std::string lastName = s.member;
  const dbx::Fld nam = dbx::Resolve("MEM.NAM");
  for (; m > 0; access::MEMNXT(m)) {
    const std::string memberName = dbx::GetText(nam, m, 8);
    lastName = memberName;
    std::int32_t assigned = 0;
    // The function changes the arrays in place and reports through assigned, which it captures by
    // reference along with the member's name.
    auto edit = [&](PositionArrays& p) {
      const std::size_t n = p.size();
      auto put = [&](std::size_t at, std::size_t from) {
        if (k.curve) p.snc[at] = same ? curve : curves[from];
        else p.fsf[at] = same ? factor : factors[from];
      };
      if (same) {
        for (std::size_t i = 0; i < n; ++i) put(i, 0);
        assigned = static_cast<std::int32_t>(n);
        return;
      }
      assigned = static_cast<std::int32_t>(nval);
      for (std::size_t i = 0; i < nval; ++i) {
        // With equal counts the values go in by index and neither position values nor texts are
        // compared. A list of 5 for a member with 5 positions is copied straight; with 7
        // positions, each of the 5 values is searched for.
        if (nval == n) {
          put(i, i);
          continue;
        }
        // A value beyond the lists of the first member gets -1 and an empty label, which keeps the
        // lookup inside refVal and labels.
        const float ref = i < s.refVal.size() ? s.refVal[i] : -1.0f;
        const std::string_view label = i < s.labels.size() ? std::string_view(s.labels[i]) : std::string_view();
        // The value n stands for "not found" and also keeps the loop running, so the first
        // position that agrees in value and text head wins.
        std::size_t at = n;
        for (std::size_t j = 0; j < n && at == n; ++j)
          if (std::fabs(p.val[j] - ref) <= kSamePosition && SameTextHead(p.txt[j], label)) at = j;
        if (at < n) {
          put(at, i);
          continue;
        }
        // A value without a matching position is reported and passed over; the loop goes on with
        // the next one, so the rest of the list is still assigned.
        notika::MSGPUT("Corresponding position not found.");
        if (k.curve) {
          notika::MSGPUT("Member $$$$$$$$  Position $$$$$$$$$$$$ ");
          notika::MSGFTX(memberName);
          notika::MSGFRE(ref);
        } else {
          notika::MSGADT(1, "for member");
          notika::MSGADT(1, memberName);
          notika::MSGADT(1, "in position");
          notika::MSGADR(1, ref, "Pretty", 4);
          notika::MSGUSE(1);
        }
      }
    };
    std::int32_t st = 0;
    const Rewrite r = RewritePositions(m, s.cache, 0, edit, st);
    if (r == Rewrite::Failed) {
      access::MEMEND();
      return MemberDsFailure(k, status);
    }
    // A Shared result takes the count of the member before it. If the first member has 5 positions
    // and the second is Shared, the totals become 10 positions and 2 members.
    if (r == Rewrite::Shared) assigned = last;
    last = assigned;
    positions += assigned;
    ++members;
  }
  access::MEMEND();
  if (members == 1) {
    notika::MSGPUT(k.curve ? "SN curve assigned to" : "Fatigue Safety Factors assigned to");
    notika::MSGADI(1, positions);
    notika::MSGADT(1, k.curve ? "Positions on Member" : "positions on Member");
    notika::MSGADT(1, strlib::Trimmed(lastName));
    notika::MSGADT(0, ".");
    notika::MSGUSE(0);
    return;
  }
  if (positions > 1) {
    notika::MSGPUT(k.curve ? "SN curve assigned to" : "Fatigue Safety Factors assigned to");
    notika::MSGADI(1, positions);
    notika::MSGADT(1, k.curve ? "Positions on" : "positions on");
    notika::MSGADI(1, members);
    notika::MSGADT(1, k.curve ? "Members." : "members.");
    notika::MSGUSE(0);
    return;
  }
  if (k.curve) {
    session::Say("The Member $$$$$$$$ has no Fatigue check positions.", MemberNamed(s), {}, 1);
  } else {
    notika::MSGPUT("The Member");
    if (Blank(s.member)) {
      notika::MSGADT(1, "selected has no Fatigue");
      notika::MSGADT(1, "check positions.");
    } else {
      notika::MSGADT(1, s.member);
      notika::MSGADT(1, "has no Fatigue check positions.");
    }
    notika::MSGUSE(1);
  }
  status = 1;
}

// The labels are those ShowMemberValues stored, so it must have run first. Padding to 24
// characters gives rows a fixed start: the third row begins at offset 48.
void FillMemberLabels(const MemberKind& k, int& status) {
  const auto& s = k.state;
  std::string chars;
  for (const auto& l : s.labels) chars += strlib::Padded(l, kLabelLength);
  int vs = 0;
  // The value store keeps one kind of value per Ident: a list that holds
  // its curves keeps them rather than take the labels in their place.
  if (k.curve && lorvix::LxAiGetType(std::string(k.list))) return;
  PutRowLabels(k.list, chars, kLabelLength, static_cast<int>(s.labels.size()), vs);
  if (vs != 0) MemberLorvixFailure(k, vs, status);
}

// Both dialogs route their actions here. Update actions end in ShowMemberValues, fill actions in
// FillMemberLabels and accept actions in AssignMemberValues; the selection update just puts a name
// in the dialog.
void MemberValueCallback(const MemberKind& k, std::string_view action, int& status) {
  if (!Superelement(status)) return;
  const std::string_view act = Act(action);
  auto& s = k.state;
  const std::string t(k.token);
  if (act == "Ass+Fat+Mem+Upd") {
    // Opening the dialog starts afresh, so neither the member nor the distribution of its last use
    // carries over.
    s.member = " Current";
    s.distr = "Same";
    int vs = 0;
    lorvix::XSPTXT("MemNam", s.member, vs);
    if (vs != 0) return MemberDsFailure(k, status);
    return ShowMemberValues(k, act, status);
  }
  if (act == "Ass+Fat+Mem+Nam+Upd" || act == "Ass+Fat+Mem+" + t + "+Upd" || act == "Ass+Fat+Mem+Sho+Upd" ||
      act == "Ass+Fat+Mem+" + t + "+Sho+Upd") {
    strlib::FText<8> name;
    int vs = 0;
    access::GTTXTR("MemNam", name.span(), vs);
    // A name that cannot be read becomes eight blanks, whereas a Distr that cannot be read leaves
    // the former distribution in place.
    s.member = vs == 0 ? std::string(name.view()) : std::string(8, ' ');
    strlib::FText<10> d;
    vs = 0;
    lorvix::XSGALT("Distr", d.span(), vs);
    if (vs == 0) s.distr = std::string(d.trimmed());
    return ShowMemberValues(k, act, status);
  }
  if (act == "Ass+Fat+Mem+Sel+Upd") {
    // The positions are not read again here, so the lists and labels of the last shown member
    // remain.
    s.member = " DEFAULT";
    int vs = 0;
    lorvix::XSPTXT("MemNam", s.member, vs);
    if (vs != 0) MemberDsFailure(k, status);
    return;
  }
  if (act == "Ass+Fat+Mem+Fil" || act == "Ass+Fat+Mem+Nam+Fil" || act == "Ass+Fat+Mem+" + t + "+Fil" ||
      act == "Ass+Fat+Mem+Sho+Fil" || act == "Ass+Fat+Mem+" + t + "+Sho+Fil")
    return FillMemberLabels(k, status);
  if (act == "Ass+Fat+Mem+Acc" || act == "Ass+Fat+Mem+" + t + "+Acc") return AssignMemberValues(k, status);
  if (k.curve) return session::Say("KCMSNC Action not implemented: $$$$$$$$$$$$$$$$$$$$$$$$", act, {}, 1);
  notika::MSGPUT("KCMFSF Action not implemented:");
  notika::MSGADT(2, act);
  notika::MSGUSE(1);
}

}  // namespace

// The two entry points keep separate states, so work in the SN curve dialog leaves the member,
// lists and cache of the safety factor dialog alone.
void KCMSNC(std::string_view action, int& status) {
  MemberValueCallback(MemberKind{true, memberCurves, "SNcurve", "SNarray", "SNc"}, action, status);
}

void KCMFSF(std::string_view action, int& status) {
  MemberValueCallback(MemberKind{false, memberFactors, "FSFactor", "FSFarray", "FSF"}, action, status);
}

void MemberValueResetForTest() {
  memberCurves = MemberValueState{};
  memberFactors = MemberValueState{};
}

}  // namespace kolvanter::modelling
