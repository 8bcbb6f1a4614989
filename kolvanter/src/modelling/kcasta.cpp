// The Stability dialogs of the Assign menu: the buckling data of members
// that the member code checks read, ten texts in MEM.CBK and eleven reals
// in MEM.RBK per member.  The show puts the data of a member or of the
// first member of a selection, and marks what the other members of the
// selection do not share; the accept writes every item the dialog gives
// to every member of the selection and leaves the others as they are.
//
// MEM.CBK: 1, 2 buckling curves about y and z, 3 fabrication, 5, 6 the
// buckling length kinds, 7 the moment reduction factor kind, 8 the
// unsupported flange length kind, 9 the lateral buckling factor kind, 10
// the stiffener spacing kind.  MEM.RBK: 1 unsupported flange length, 2
// stiffener spacing, 3 Cb, 4, 5 Ky, Kz, 6, 7 Ly, Lz, 8, 9 Cmy, Cmz, 10
// flooded (1.0) or not, 11 the axial compression alternative (1.0
// without the commentary).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ds/src/dsfield.h"
#include "kolvanter/src/access/access.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/modelling/modelling.h"
#include "kolvanter/src/modelling/modelx.h"
#include "kolvanter/src/session/kvmsg.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "lorvix/cbk/store.h"

namespace kolvanter::modelling {
namespace {

// Ten texts and eleven reals are the sizes worked with; up to 15 of each are asked for when
// reading. The text length of 21 is just enough for LENGTH-BETWEEN-JOINTS, which fills it
// completely.
constexpr std::int32_t kTexts = 10, kReals = 11, kRoom = 15, kTextLength = 21;
constexpr std::string_view kBetweenJoints = "LENGTH-BETWEEN-JOINTS";
constexpr std::string_view kStoreFailure = "KCASTA Error status from Lorvix: $$$$$$";

// An item with a kind text and the reals that go with its "Manual".
struct KindItem {
  // Compared literally in ShownKind and ApplyChanges to choose the special cases, so a changed
  // ident must be changed there too.
  std::string_view option;
  std::size_t text;                          // element of MEM.CBK, from 1
  std::array<std::string_view, 2> reals;     // Idents, the second may be empty
  std::array<std::size_t, 2> elements;       // elements of MEM.RBK, from 1
  std::string_view pairMessage;              // both reals must be given (empty: one real)
};
// The row index also selects the entries of Changes::kinds, kindSet and kindReals. In the Cbt row
// the text is element 9 and the real element 3; the 0 beside the empty ident is a filler that must
// not reach real(), which subtracts one, so users of the table test the ident first.
constexpr std::array<KindItem, 5> kKinds = {{
    {"BucLen", 5, {"Ly", "Lz"}, {6, 7}, "Both LY and LZ must be given, not only one may be modified"},
    {"Cbt", 9, {"Cb", ""}, {3, 0}, ""},
    {"UFT", 8, {"UnsFla", ""}, {1, 0}, ""},
    {"STT", 10, {"Spac", ""}, {2, 0}, ""},
    {"MomFac", 7, {"Cmy", "Cmz"}, {8, 9}, "Both CMY and CMZ must be given, not only one may be modified"},
}};
struct RealItem {
  std::string_view ident;
  std::size_t element;
};
constexpr std::array<RealItem, 2> kFactors = {{{"Ky", 4}, {"Kz", 5}}};
constexpr std::array<RealItem, 3> kCurves = {{{"Bcy", 1}, {"Bcz", 2}, {"Fab", 3}}};
constexpr std::array<RealItem, 2> kFlags = {{{"Flo", 10}, {"Axc", 11}}};

struct Buckling {
  std::vector<std::string> texts;  // as stored, 21 characters each
  // Taken before the texts are filled up to ten, as afterwards a short record can no longer be
  // told from a full one.
  std::size_t stored = 0;          // texts the record held
  std::vector<float> reals;
  // Element numbers count from 1 as in the tables above, so text(5) is texts[4]. There is no range
  // check; ReadBuckling gives both vectors their full size.
  std::string_view text(std::size_t k) const { return texts[k - 1]; }
  float real(std::size_t k) const { return reals[k - 1]; }
};

Buckling ReadBuckling(std::int32_t m) {
  Buckling b;
  b.texts = dbx::GetTexts(dbx::Resolve("MEM.CBK"), m, kRoom, kTextLength);
  b.stored = b.texts.size();
  // Missing texts become blanks and missing reals zero, while elements beyond the tenth text or
  // eleventh real are dropped. Element access therefore needs no test for short or absent records.
  b.texts.resize(kTexts, std::string(kTextLength, ' '));
  b.reals = dbx::GetReals(dbx::Resolve("MEM.RBK"), m, kRoom);
  b.reals.resize(kReals, 0.0f);
  return b;
}

// Writes both whole arrays, so B should come from ReadBuckling of the same member with the changes
// applied; otherwise unchanged items would be overwritten.
void WriteBuckling(std::int32_t m, Buckling& b) {
  const dbx::Fld cbk = dbx::Resolve("MEM.CBK"), rbk = dbx::Resolve("MEM.RBK");
  std::string chars;
  // The texts go out as one run of characters, each padded to 21, so text k starts at offset 21 *
  // (k - 1). An unpadded text would shift all those after it.
  for (const auto& t : b.texts) chars += strlib::Padded(t, kTextLength);
  std::int32_t n = static_cast<std::int32_t>(b.texts.size()), nc = kTextLength;
  ds::DSCA01(ds::JPUT, cbk.tab, m, cbk.fld, ds::DsTexts{chars, kTextLength}, n, n, nc);
  n = static_cast<std::int32_t>(b.reals.size());
  ds::DSRA01(ds::JPUT, rbk.tab, m, rbk.fld, b.reals, n, n);
}

bool StartsWith(std::string_view text, std::string_view head) { return text.starts_with(head); }
// Stored kinds are in capitals and the dialog's options in mixed case; both come through here.
bool ManualKind(std::string_view text) { return StartsWith(text, "MANUAL") || StartsWith(text, "Manual"); }

// The option text a stored kind shows as.
std::string_view ShownKind(std::string_view option, std::string_view stored) {
  // A kind that matches no case is returned as a view into STORED, so the caller's text must
  // outlive the result.
  const std::string_view t = strlib::Trimmed(stored);
  if (option == "BucLen") {
    if (StartsWith(t, "LENGTH")) return "Length between Joints";
    if (StartsWith(t, "AUTOMA")) return "Automatic";
    if (StartsWith(t, "LATERA")) return "Lateral Support Auto";
  } else if (option == "Cbt") {
    if (StartsWith(t, "AUTO")) return "Auto";
  } else if (option == "UFT" || option == "STT") {
    if (StartsWith(t, "LENGTH")) return "Length between Joints";
  } else if (option == "Fab") {
    if (StartsWith(t, "ROLL")) return "Rolled";
    if (StartsWith(t, "WELD")) return "Welded";
    // Returned here, so a fabrication text is not put through the Manual test below.
    return t;
  }
  if (StartsWith(t, "MANUAL")) return "Manual";
  return t;
}

void PutStabilityOption(std::string_view ident, std::string_view text) {
  int vs = 0;
  lorvix::XSPTXT(ident, text, vs);
}
void PutStabilityReal(std::string_view ident, float v) {
  int vs = 0;
  lorvix::XSPREA(ident, v, vs);
}

std::string_view FlagOption(std::string_view ident, float v) {
  // The flags are stored as reals, and 0.5 divides them: 1.0 shows as Flooded, 0.0 as Non-flooded.
  if (ident == "Flo") return v >= 0.5f ? "Flooded" : "Non-flooded";
  return v >= 0.5f ? "Exclude-commentary" : "Include-commentary";
}

void ShowFirstMember(const Buckling& b) {
  for (const KindItem& k : kKinds) {
    std::string_view stored = b.text(k.text);
    // A record of nine texts has no tenth element, just the blank that ReadBuckling added, so the
    // default kind is shown in its place along with the notice.
    if (k.option == "STT" && b.stored < static_cast<std::size_t>(kTexts)) {
      stored = kBetweenJoints;
      notika::MSGPUT("Database is incompatible with current KOLVANTER version");
      notika::MSGPUT("Please create a new KOLVANTER database");
      notika::MSGUSE(2);
    }
    PutStabilityOption(k.option, ShownKind(k.option, stored));
    for (std::size_t i = 0; i < 2; ++i)
      if (!k.reals[i].empty()) PutStabilityReal(k.reals[i], b.real(k.elements[i]));
  }
  for (const RealItem& r : kFactors) PutStabilityReal(r.ident, b.real(r.element));
  for (const RealItem& c : kCurves) PutStabilityOption(c.ident, ShownKind(c.ident, b.text(c.element)));
  for (const RealItem& f : kFlags) PutStabilityOption(f.ident, FlagOption(f.ident, b.real(f.element)));
}

// What a further member of the selection does not share with the first.
void CompareBuckling(const Buckling& first, const Buckling& b, std::array<bool, 13>& same) {
  // The marks follow the order of the loops: 0 to 4 the kinds, 5 and 6 the factors, 7 to 9 the
  // curves, 10 and 11 the flags. MARK has to advance even for an item that is skipped, or the
  // later items would use the wrong marks.
  std::size_t mark = 0;
  for (const KindItem& k : kKinds) {
    bool& s = same[mark++];
    if (!s) continue;
    const bool kindDiffers = strlib::Trimmed(first.text(k.text)) != strlib::Trimmed(b.text(k.text));
    bool valueDiffers = false;
    // Reals count just when both members are manual. Two automatic members with Ly 5.0 and 7.0
    // left in their records still agree, as do their kinds.
    if (ManualKind(first.text(k.text)) && ManualKind(b.text(k.text)))
      for (std::size_t i = 0; i < 2; ++i)
        if (!k.reals[i].empty() && first.real(k.elements[i]) != b.real(k.elements[i])) valueDiffers = true;
    if (!kindDiffers && !valueDiffers) continue;
    // Manual with undefined reals is how a mixed item is shown. ReadStabilityChanges takes Manual
    // without values as no change, so accepting the dialog untouched lets each member keep its own
    // data.
    PutStabilityOption(k.option, "Manual");
    for (std::string_view r : k.reals)
      if (!r.empty()) Undefine({r});
    s = false;
  }
  for (const RealItem& r : kFactors) {
    bool& s = same[mark++];
    if (s && first.real(r.element) != b.real(r.element)) {
      Undefine({r.ident});
      s = false;
    }
  }
  for (const RealItem& c : kCurves) {
    bool& s = same[mark++];
    if (strlib::Trimmed(first.text(c.element)) != strlib::Trimmed(b.text(c.element))) {
      // None is the option that the accept skips, so a mixed curve is left alone unless the user
      // picks another.
      PutStabilityOption(c.ident, "None");
      s = false;
    }
  }
  for (const RealItem& f : kFlags) {
    bool& s = same[mark++];
    if (s && first.real(f.element) != b.real(f.element)) {
      PutStabilityOption(f.ident, "None");
      s = false;
    }
  }
}

void ShowStability(int& status) {
  std::int32_t m = OpenMembers(stabilityState.member);
  if (m <= 0) {
    status = 1;
    return;
  }
  std::array<bool, 13> same{};
  same.fill(true);
  // Kept for the whole walk: further members are compared with the first, not with the one before.
  const Buckling first = ReadBuckling(m);
  ShowFirstMember(first);
  // OpenMembers has already delivered the first member, so the loop begins by fetching the second.
  // A record of zero or less ends it.
  for (;;) {
    access::MEMNXT(m);
    if (m <= 0) break;
    CompareBuckling(first, ReadBuckling(m), same);
  }
  access::MEMEND();
}

// The values of the accept and which items it changes.
struct Changes {
  // Options as read from the dialog, where None means no change. The arrays run parallel to
  // kKinds, kFactors, kCurves and kFlags.
  std::array<std::string, 5> kinds;
  std::array<bool, 5> kindSet{};
  std::array<std::array<float, 2>, 5> kindReals{};
  std::array<float, 2> factors{};
  std::array<bool, 2> factorSet{};
  std::array<std::string, 3> curves;
  std::array<std::string, 2> flags;
};

// A real of the dialog: true when given; false with STATUS set when the
// value store failed.
bool ReadStabilityReal(std::string_view ident, float& v, bool& given, int& status) {
  int vs = 0;
  lorvix::XSGREA(ident, v, vs);
  given = vs == 0;
  // Zero means a value was read and a positive status that none was given, which is no failure; a
  // negative one is reported and stops the accept.
  if (vs >= 0) return true;
  SayInt(kStoreFailure, vs, 1);
  status = 1;
  return false;
}

bool ReadStabilityOption(std::string_view ident, std::string& text, int& status) {
  strlib::FText<kTextLength> t;
  int vs = 0;
  lorvix::XSGALT(ident, t.span(), vs);
  if (vs < 0) {
    SayInt(kStoreFailure, vs, 1);
    status = 1;
    return false;
  }
  // An option without a value changes nothing.
  text = vs == 0 ? std::string(t.trimmed()) : std::string("None");
  return true;
}

// Collects the whole dialog before anything is applied. On false, status is 1 and C may be partly
// filled, so it must not be used.
bool ReadStabilityChanges(Changes& c, int& status) {
  for (std::size_t i = 0; i < kKinds.size(); ++i) {
    const KindItem& k = kKinds[i];
    std::string option;
    if (!ReadStabilityOption(k.option, option, status)) return false;
    c.kinds[i] = option;
    c.kindSet[i] = option != "None";
    if (!ManualKind(option) || !c.kindSet[i]) continue;
    // Starts as true so that an item with a single real, whose second is not read, is judged by
    // the first alone.
    std::array<bool, 2> given{true, true};
    for (std::size_t r = 0; r < 2; ++r)
      if (!k.reals[r].empty() && !ReadStabilityReal(k.reals[r], c.kindReals[i][r], given[r], status)) return false;
    // Cmy given without Cmz is refused, because the missing one would be written as zero. Both
    // missing passes on to the next step.
    if (!k.reals[1].empty() && given[0] != given[1]) {
      notika::MSGPUT(k.pairMessage);
      notika::MSGUSE(2);
      status = 1;
      return false;
    }
    // Manual without its values drops the item altogether, kind included.
    c.kindSet[i] = given[0];
  }
  for (std::size_t i = 0; i < kFactors.size(); ++i) {
    bool given = false;
    if (!ReadStabilityReal(kFactors[i].ident, c.factors[i], given, status)) return false;
    c.factorSet[i] = given;
  }
  for (std::size_t i = 0; i < kCurves.size(); ++i)
    if (!ReadStabilityOption(kCurves[i].ident, c.curves[i], status)) return false;
  for (std::size_t i = 0; i < kFlags.size(); ++i)
    if (!ReadStabilityOption(kFlags[i].ident, c.flags[i], status)) return false;
  return true;
}

// Works on the copy in memory; elements of items that are not set keep what the member had.
void ApplyChanges(const Changes& c, Buckling& b) {
  auto text = [&](std::size_t k) -> std::string& { return b.texts[k - 1]; };
  auto real = [&](std::size_t k) -> float& { return b.reals[k - 1]; };
  for (std::size_t i = 0; i < kKinds.size(); ++i) {
    if (!c.kindSet[i]) continue;
    const KindItem& k = kKinds[i];
    const std::string& o = c.kinds[i];
    const bool manual = ManualKind(o);
    if (k.option == "BucLen") {
      text(5) = o;
      // Both buckling axes get the same kind: "Length between Joints" puts LENGTH-BETWEEN-JOINTS
      // into elements 5 and 6.
      std::string_view kind;
      if (StartsWith(o, "LENGTH") || StartsWith(o, "Length")) kind = kBetweenJoints;
      else if (StartsWith(o, "AUTOMA") || StartsWith(o, "Automa")) kind = "AUTOMATIC";
      else if (StartsWith(o, "LATERA") || StartsWith(o, "Latera")) kind = "LATERAL-SUPPORT-AUTO";
      else if (manual) kind = "MANUAL";
      if (!kind.empty()) text(5) = text(6) = std::string(kind);
    } else if (k.option == "MomFac") {
      text(7) = manual ? std::string("MANUAL") : o;
    } else if (k.option == "Cbt") {
      text(9) = manual ? "MANUAL" : "AUTO";
    } else {
      text(k.text) = manual ? std::string("MANUAL") : std::string(kBetweenJoints);
    }
    // Choosing a kind other than manual leaves the old reals in the record, where CompareBuckling
    // ignores them.
    if (!manual) continue;
    for (std::size_t r = 0; r < 2; ++r)
      if (!k.reals[r].empty()) real(k.elements[r]) = c.kindReals[i][r];
  }
  for (std::size_t i = 0; i < kFactors.size(); ++i)
    if (c.factorSet[i]) real(kFactors[i].element) = c.factors[i];
  for (std::size_t i = 0; i < kCurves.size(); ++i) {
    const std::string& o = c.curves[i];
    if (o == "None") continue;
    // The dialog's words are turned into the stored capitals that ShownKind recognises; other
    // curve names are stored as given.
    text(kCurves[i].element) = o == "Rolled" ? "ROLLED" : o == "Welded" ? "WELDED" : o;
  }
  // The zero option is matched by name and anything else but None becomes 1.0, the reverse of
  // FlagOption.
  if (c.flags[0] != "None") real(10) = c.flags[0] == "Non-flooded" ? 0.0f : 1.0f;
  if (c.flags[1] != "None") real(11) = StartsWith(c.flags[1], "Include") ? 0.0f : 1.0f;
}

void AcceptStability(int& status) {
  std::int32_t st = 0, m = -1, count = 0;
  // MEMFST opens the selection and MEMNXT delivers the first member, so the dialog is read just
  // when there is a member to change. Each way out passes through MEMEND.
  access::MEMFST(stabilityState.member, st);
  access::MEMNXT(m);
  if (m > 0) {
    Changes c;
    // Both values of a manual pair are checked before any member is written.
    if (!ReadStabilityChanges(c, status)) {
      access::MEMEND();
      return;
    }
    for (; m > 0; access::MEMNXT(m)) {
      // Read afresh for each member, so that the items not being changed stay that member's own
      // and are not copied from another.
      Buckling b = ReadBuckling(m);
      ApplyChanges(c, b);
      WriteBuckling(m, b);
      ++count;
    }
  }
  access::MEMEND();
  if (count == 1) {
    notika::MSGPUT("Stability Properties assigned to Member.");
    notika::MSGUSE(0);
    return;
  }
  if (count > 1) return SayInt("Stability Properties assigned to $$$$ Members.", count, 0);
  session::Say("No Members in $$$$$$$$ .", stabilityState.member, {}, 1);
  status = 1;
}

// OK of the member dialog: it remembers the selection and tests that it holds a member, for
// ShowStability and AcceptStability to use later. No buckling data is touched.
void StabilityMemberCheck(int& status) {
  strlib::FText<8> t;
  int vs = 0;
  access::GTTXTR("Mem", t.span(), vs);
  if (vs < 0) {
    SayInt(kStoreFailure, vs, 1);
    status = 1;
    return;
  }
  // Without a value the selection falls back to the current one; the leading blank makes it eight
  // characters, the width of the field.
  stabilityState.member = vs == 0 ? std::string(t.view()) : std::string(" Current");
  if (FirstMember(stabilityState.member) <= 0) status = 1;
}

// Resolves the field names before any action runs, so a database that lacks one gives a notice and
// status 1 at once. The first failure ends the check.
bool StabilityFields(int& status) {
  for (std::string_view name : {"MEM.CBK", "MEM.RBK", "MEM.NAM", "MEM.MAT"}) {
    std::int32_t tab = 0, fld = 0, kind = 0, e = 0;
    ds::DSFLID(name, tab, fld, kind, e);
    if (e == 0) continue;
    SayInt("KCASTA Error from DS $$$$$$", e, 1);
    status = 1;
    return false;
  }
  return true;
}

}  // namespace

void KCASTA(std::string_view action, int& status) {
  if (!Superelement(status)) return;
  if (!StabilityFields(status)) return;
  const std::string_view act = Act(action);
  if (act == "Ass+Sta+Upd") {
    int vs = 0;
    lorvix::XSPTXT("Mem", stabilityState.member, vs);
    if (vs < 0) SayInt(kStoreFailure, vs, 1), status = 1;
    return;
  }
  // This action must come before the two below in a dialog session, since they take their members
  // from the selection it stores.
  if (act == "Ass+Sta+Acc") return StabilityMemberCheck(status);
  if (act == "Ass+Sta+Sta+Upd") return ShowStability(status);
  if (act == "Ass+Sta+Sta+Acc") return AcceptStability(status);
  session::Say("KCASTA Action not implemented: $$$$$$$$$$$$$$$$$$$$$$$$", act, {}, 1);
}

}  // namespace kolvanter::modelling
