// The Stub dialogs of the Assign menu: the end segment of a brace at a
// tubular joint with its own section, material and length, given or
// computed from the weld toes of the chords there.  "Joint" works on
// every brace of the joints of a name, "Brace" on the braces a name
// gives, "None" takes stubs away again.  The joint and brace names and the
// brace end of the last brace check are kept between calls.
#include <cstdint>
#include <string>
#include <string_view>

#include "kolvanter/src/access/access.h"
#include "kolvanter/src/modelling/modelling.h"
#include "kolvanter/src/modelling/modelx.h"
#include "kolvanter/src/session/kvmsg.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "lorvix/cbk/store.h"

namespace kolvanter::modelling {
namespace {

constexpr std::string_view kStubFailure = "KCASTB Error from Lorvix  STATUS: $$$$$$$$";
// An empty material or section keeps the brace end's own.
constexpr SegmentDialog kStubDialog{"StbMat", "StbSec", kStubFailure, true};
constexpr LimitTexts kStubLimit{" The stub length for brace", " The length of the brace is only:",
                                " The length of the stub"};

// The dialog name IDENT into KEPT: blank when empty; false (reported)
// when the value store fails, or for STRICT any status but 0.
bool ReadStubName(std::string_view ident, std::string& kept, bool strict, int& status) {
  strlib::FText<8> t;
  int vs = 0;
  access::GTTXTR(ident, t.span(), vs);
  // A positive status is no failure for a lenient read. With status 1 the lenient call goes on and
  // keeps eight blanks, while the strict one reports the 1 and returns false with KEPT unchanged.
  if (vs < 0 || (strict && vs != 0)) {
    SayInt(kStubFailure, vs, 2);
    status = vs;
    return false;
  }
  kept = vs == 0 ? std::string(t.view()) : std::string(8, ' ');
  return true;
}

// Chooses the brace ends that ShowStub and AssignStubs work on later. Neither of them reads the
// joint or brace name again, so this check has to come before them.
void BraceCheck(bool named, int& status) {
  // Cleared before the names are read: if a read fails, ShowStub finds a member below 1 and gives
  // its notice rather than showing the end of an earlier check.
  stubEnds.member = -1;
  stubEnds.end = 0;
  if (!ReadStubName("JntNam", stubEnds.joint, false, status)) return;
  // The joint variant covers every brace at the joint, so the dialog's brace field is not read and
  // the name is set to the eight-character, right-aligned word.
  if (!named) stubEnds.brace = "     ALL";
  else if (!ReadStubName("BraceNam", stubEnds.brace, false, status)) return;
  FirstBraceEnd(stubEnds, status);
}

void ShowStub(int& status) {
  if (stubEnds.member <= 0) {
    session::Say("Member $$$$$$$$ does not exist.", stubEnds.brace, {}, 1);
    status = 1;
    return;
  }
  EndSegment seg;
  ShownSegment(stubEnds.member, stubEnds.end, seg);
  int vs = 0;
  lorvix::XSPTXT("StbMat", seg.material, vs);
  lorvix::XSPTXT("StbSec", seg.section, vs);
  const std::string method = LengthMethod(stubEnds.member, stubEnds.end);
  // An automatic method is shown by its name and the length field is left alone. A blank or manual
  // method shows the stored length instead.
  if (!Blank(method) && !Manual(method)) {
    lorvix::XSPTXT("StbLcm", strlib::Trimmed(method), vs);
  } else {
    lorvix::XSPREA("StbLen", seg.length, vs);
  }
}

// Reads the dialog once, then walks the brace ends of the last check and stores the segment on
// each through MEMSEG. One brace that fails does not stop the walk; the two tallies choose the
// closing message.
void AssignStubs(int& status) {
  NewSegment s;
  if (!SegmentNames(kStubDialog, s, status)) return;
  const std::string option = Option("StbLcm");
  float manual = 0.0f;
  if (Manual(option)) {
    int vs = 0;
    lorvix::XSGREA("StbLen", manual, vs);
  } else {
    // Only a computed length needs these settings; STBLEN takes them below as the free length and
    // the fraction.
    ReadSettings("FREE STUB LENGTH", "STUB FRACTION", s);
  }
  BracePairs w{stubEnds};
  std::int32_t count = 0;
  bool failed = false;
  while (w.Next()) {
    // A skipped entry changes neither tally, so a walk made up of skipped entries ends in the
    // notice that the joint has no braces.
    if (w.sta <= 1) continue;
    SetLengthMethod(w.member, w.end, option);
    // A fresh copy for each brace, so that a length computed, zeroed or limited for one does not
    // carry over to the next.
    float length = manual;
    const std::string member = MemberName(w.member), joint = JointName(w.joint);
    if (option.starts_with("Auto")) {
      std::int32_t st = 0;
      access::STBLEN(w.member, w.joint, option, s.material, s.section, s.freeLength, s.fraction, length, st);
      // A failed or non-positive computation is reported but does not drop the brace: it goes on
      // with length 0, and its material and section are still handed to MEMSEG.
      if (st < 0 || length <= 0.0f) {
        ZeroLength(kStubLimit.first, member, joint);
        length = 0.0f;
      }
    }
    // Typed and computed lengths both pass through here, and the value returned is the one stored.
    length = LimitLength(w.member, length, kStubLimit, member, joint);
    std::int32_t st = 0;
    access::MEMSEG(w.member, w.joint, s.material, s.section, length, st);
    if (st == 0) ++count;
    else failed = true;
  }
  w.Close();
  // The tests depend on their order. Three stored and none failed gives "3 Braces"; three stored
  // and one failed falls through to "3 Braces only", and so does one stored beside a failure. The
  // last notice is left for a walk with nothing stored and nothing failed.
  if (count == 1 && !failed) return session::Say("Stub Properties assigned to Brace Member $$$$$$$$.", stubEnds.brace, {}, 0);
  if (count == 0 && failed) return session::Say("Stub Properties NOT assigned to Brace Member $$$$$$$$.", stubEnds.brace, {}, 0);
  if (count > 1 && !failed) return SayInt("Stub Properties assigned to $$$$ Braces.", count, 0);
  if (count > 0) return SayInt("Stub Properties assigned to $$$$ Braces only.", count, 0);
  session::Say("The Joint $$$$$$$$ has no Brace members assigned.", NameOrSelected(stubEnds.joint), {}, 1);
  Undefine({"StbMat", "StbSec", "StbLen"});
  status = 1;
}

// Reads both names itself, so it does not depend on an earlier brace check. The brace name is read
// strictly, and any status but 0 ends the call; the joint name may be left blank.
void RemoveStubs(int& status) {
  if (!ReadStubName("BraceNam", stubEnds.brace, true, status)) return;
  if (!ReadStubName("JntNam", stubEnds.joint, false, status)) return;
  BracePairs w{stubEnds};
  std::int32_t count = 0;
  while (w.Next()) {
    if (w.sta <= 1) continue;
    // A stub is taken away by overwriting: Replacement gives the material, section and length that
    // the end gets in its place. It is asked for each end separately, as the answer depends on
    // member and end.
    const EndSegment r = Replacement(w.member, w.end);
    std::int32_t st = 0;
    access::MEMSEG(w.member, w.joint, r.material, r.section, r.length, st);
    status = st;
    ++count;
  }
  w.Close();
  if (count == 1) return session::Say("Stub Properties removed from Joint $$$$$$$$.", stubEnds.joint, {}, 0);
  if (count > 1) return SayInt("Stub Properties removed from $$$$ Braces.", count, 0);
  session::Say("The Joint $$$$$$$$ has no Brace member assigned.", NameOrSelected(stubEnds.joint), {}, 1);
  status = 1;
}

void PutStubNames(bool joint, bool brace, int& status) {
  int vs = 0;
  if (joint) lorvix::XSPTXT("JntNam", stubEnds.joint, vs);
  // With no joint to write, the status is still 0 and the brace goes out. A negative status from
  // the joint write holds the brace back and reaches PutOrFail.
  if (vs >= 0 && brace) lorvix::XSPTXT("BraceNam", stubEnds.brace, vs);
  PutOrFail(kStubFailure, vs, status);
}

}  // namespace

void KCASTB(std::string_view action, int& status) {
  if (!Superelement(status)) return;
  const std::string_view act = Act(action);
  if (act == "Ass+Stb+Jnt+Upd") return PutStubNames(true, false, status);
  if (act == "Ass+Stb+Bra+Upd" || act == "Ass+Stb+Non+Upd") {
    stubEnds.brace = "     All";
    return PutStubNames(true, true, status);
  }
  if (act == "Ass+Stb+Jnt+Sel+Upd" || act == "Ass+Stb+Bra+Sel+Upd" || act == "Ass+Stb+Non+Sel+Upd") {
    // Only the joint field is refreshed here; the brace name kept from before stays as it is.
    stubEnds.joint = " DEFAULT";
    return PutStubNames(true, false, status);
  }
  if (act == "Ass+Stb+Bra+Mem+Upd" || act == "Ass+Stb+Non+Mem+Upd") {
    stubEnds.brace = " DEFAULT";
    return PutStubNames(false, true, status);
  }
  // The comparison doubles as the NAMED argument: true reads the brace field, false takes all
  // braces of the joint.
  if (act == "Ass+Stb+Jnt+Acc" || act == "Ass+Stb+Bra+Acc") return BraceCheck(act == "Ass+Stb+Bra+Acc", status);
  if (act == "Ass+Stb+Jnt+Stb+Upd" || act == "Ass+Stb+Bra+Stb+Upd") return ShowStub(status);
  if (act == "Ass+Stb+Bra+Stb+Acc" || act == "Ass+Stb+Jnt+Stb+Acc") return AssignStubs(status);
  if (act == "Ass+Stb+Non+Acc") return RemoveStubs(status);
  session::Say("KCASTB Action not implemented: $$$$$$$$$$$$$$$$$$$$$$$$", act, {}, 1);
}

}  // namespace kolvanter::modelling
