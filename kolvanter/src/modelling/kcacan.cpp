// The Can dialogs of the Assign menu: the end segment of a chord at a
// tubular joint (and that of the aligned chord) with its own section,
// material and length, given or computed from the weld toes of the braces
// there.  "Joint" works on the chords of the joints of a name, "Chord" on
// the chord ends that a member and a joint name give, "None" takes cans
// away again.  The joint and member names, the joint of the joint check
// and the chord diameter of the last show are kept between calls.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "kolvanter/src/access/access.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/modelling/modelling.h"
#include "kolvanter/src/modelling/modelx.h"
#include "kolvanter/src/session/kvmsg.h"
#include "kolvanter/src/session/kvpara.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "lorvix/cbk/store.h"

namespace kolvanter::modelling {
namespace {

constexpr std::string_view kCanFailure = "KCACAN Error from Lorvix  STATUS: $$$$$$$$";
constexpr SegmentDialog kCanDialog{"CanMat", "CanSec", kCanFailure, false};
// The texts LimitLength uses when a can is limited to its chord. The joint dialog uses this set
// for the first chord of a pair and the next one for the aligned chord; the chord dialog uses the
// third.
constexpr LimitTexts kChordLimit{" The length for chord", " The length of the chord is only:",
                                 " The length of the can"};
constexpr LimitTexts kAlignedLimit{" The length for aligned chord", " The length of member is only:",
                                   " The length of the (aligned) can"};
constexpr LimitTexts kOneChordLimit{" The can length for chord", " The length of the chord is only:",
                                    " The length of the can"};
constexpr std::string_view kCanZero = " The can length for chord";

std::string_view CanJoint() { return canState.joint; }

void NoCanChord(std::string_view tmpl, int& status) {
  session::Say(tmpl, NameOrSelected(CanJoint()), {}, 1);
  status = 1;
}

// Ends the joint loop that JointCheck may have left open for ShowJointCans. The flag keeps JNTEND
// from being called for a loop that is already closed, so this can be called at any point.
void CloseKeptJoint() {
  if (canState.jointOpen) access::JNTEND();
  canState.jointOpen = false;
}

// The automatic length of a can on CHORD at IJNT, limited to the chord.
float AutomaticLength(std::int32_t chord, std::int32_t ijnt, const NewSegment& s, std::string_view option,
                      const LimitTexts& limit) {
  float length = 0.0f;
  std::int32_t st = 0;
  access::CANLEN(chord, ijnt, option, s.material, s.section, s.freeLength, s.fraction, length, st);
  // A failed or zero length is reported and returned as 0 without setting a status; CanAt and
  // AssignChordCans go on with that value.
  if (st < 0 || length <= 0.0f) {
    ZeroLength(kCanZero, MemberName(chord), JointName(ijnt));
    return 0.0f;
  }
  return LimitLength(chord, length, limit, MemberName(chord), JointName(ijnt));
}

// "KCACAN Programming error." with the lines given, at level 3.
void CanProgrammingError(std::string_view line, std::int32_t ijnt, bool withJoint, int& status) {
  notika::MSGPUT("KCACAN Programming error.");
  notika::MSGPUT(line);
  if (withJoint) {
    notika::MSGPUT("Joint address is $$$$$$$$ .");
    notika::MSGFIN(ijnt);
  }
  notika::MSGUSE(3);
  status = 1;
}

// The chord names and joint name of the dialog; false (reported) when
// either is missing.
bool ReadChordNames(int& status) {
  // The pointers lead straight into canState, so each name is kept as soon as it is read. If the
  // joint name then fails, the new member name is already in place.
  std::array<std::string*, 2> kept = {&canState.member, &canState.joint};
  const std::array<std::string_view, 2> idents = {"MemNam", "JntNam"};
  const std::array<std::string_view, 2> missing = {"Chord Member Name or Selection must be specified.",
                                                   "Joint Name or Selection must be specified."};
  for (std::size_t i = 0; i < 2; ++i) {
    strlib::FText<8> t;
    int vs = 0;
    access::GTTXTR(idents[i], t.span(), vs);
    if (vs < 0) {
      SayInt(kCanFailure, vs, 2);
      status = vs;
      return false;
    }
    // A positive status means the field is empty and gives status 1, while a negative one is a
    // store error and is passed on as it is.
    if (vs > 0) {
      notika::MSGPUT(missing[i]);
      notika::MSGUSE(1);
      status = 1;
      return false;
    }
    *kept[i] = std::string(t.view());
  }
  return true;
}

// Gives the kept names in the form BracePairs walks, with the chord member where a brace name
// would stand. The callers then take only the pairs with sta equal to 1, which are the chord ends.
BraceEnds ChordNames() { return BraceEnds{canState.joint, canState.member}; }

// Finds the first joint of the name given and keeps it for ShowJointCans. A loop left over from an
// earlier check is closed first, since a new one is started here.
void JointCheck(int& status) {
  CloseKeptJoint();
  strlib::FText<8> t;
  int vs = 0;
  access::GTTXTR("JntNam", t.span(), vs);
  if (vs < 0) {
    SayInt(kCanFailure, vs, 2);
    status = vs;
    return;
  }
  canState.joint = vs == 0 ? std::string(t.view()) : std::string(8, ' ');
  canState.ijnt = -1;
  std::int32_t st = 0;
  access::JNTFST(canState.joint, st);
  if (st >= 0) access::JNTNXT(canState.ijnt);
  // With st = 0 the loop stays open so that ShowJointCans can move on to later joints. With st = 1
  // and joint 12 found, the loop is closed at once but ijnt 12 is kept.
  canState.jointOpen = st == 0 && canState.ijnt > 0;
  if (!canState.jointOpen) access::JNTEND();
  if (canState.ijnt <= 0) {
    session::Say("Joint $$$$$$$$ does not exist.", canState.joint, {}, 1);
    status = 1;
  }
}

// Only makes sure that at least one chord end matches, so it stops at the first. The show and
// accept steps walk the kept names again.
void ChordCheck(int& status) {
  if (!ReadChordNames(status)) return;
  const BraceEnds names = ChordNames();
  BracePairs w{names};
  bool found = false;
  while (w.Next())
    if (w.sta == 1) {
      found = true;
      break;
    }
  w.Close();
  if (!found) NoCanChord("The Joint $$$$$$$$ has no Chord member assigned.", status);
}

// Step of the joint show for one chord of the pair: its name to MEMIDENT
// and its can's length or length method; MATERIAL also puts the can's
// material and section and keeps the chord's diameter.
void ShowChordEnd(std::int32_t m, std::int32_t ijnt, std::string_view memIdent, std::string_view lcmIdent,
                  std::string_view lenIdent, bool material) {
  int vs = 0;
  lorvix::XSPTXT(memIdent, MemberName(m), vs);
  std::int32_t end = 0, err = 0;
  float rel = 0.0f;
  access::GTMEND(m, ijnt, end, rel, err);
  // A member that has no end at this joint shows its name only.
  if (err != 0) return;
  if (material) {
    // The can's properties are read at the relative position of the chord end, as that is where
    // the end segment lies.
    const std::array<float, 1> at = {rel};
    std::string mat(8, ' '), sec(8, ' ');
    std::int32_t st = 0;
    access::KGTMCV("MAT", m, 1, at, ds::DsTexts{mat, 8}, st);
    access::KGTMCV("SEC", m, 1, at, ds::DsTexts{sec, 8}, st);
    lorvix::XSPTXT("CanMat", mat, vs);
    lorvix::XSPTXT("CanSec", sec, vs);
    std::array<float, session::kVectorLength> geo{};
    std::int32_t nout = session::kVectorLength;
    access::KGTMRM("GEO", m, 1, at, nout, geo, st);
    // AssignJointCans later compares the new can's diameter with this value, so the show has to
    // come before the accept.
    canState.diameter = geo[1];
  }
  const std::string method = LengthMethod(m, end);
  // An automatic method is shown by its name alone; without a method, or with the manual one, the
  // length itself is shown.
  if (!Blank(method) && !Manual(method)) {
    lorvix::XSPTXT(lcmIdent, strlib::Trimmed(method), vs);
    return;
  }
  // Works on a copy, so canState.shown is not changed by the joint dialog.
  EndSegment seg = canState.shown;
  ShownSegment(m, end, seg);
  lorvix::XSPREA(lenIdent, seg.length, vs);
}

void ShowJointCans(int& status) {
  std::int32_t ijnt = canState.ijnt;
  if (ijnt <= 0) {
    Undefine({"Mem1", "CanMat", "CanSec", "CanLen1", "Mem2", "CanLen2"});
    CloseKeptJoint();
    session::Say("Joint $$$$$$$$ does not exist.", CanJoint(), {}, 1);
    status = 1;
    return;
  }
  const dbx::Fld cho = dbx::Resolve("JNT.CHO");
  std::array<std::int32_t, 2> pair = dbx::GetPair(cho, ijnt, -1);
  // A selection may start with joints that have no chord, so the open loop is stepped until one
  // has. If joint 3 gives {-1, -1} and joint 5 gives {40, 41}, member 40 goes to Mem1 and 41 to
  // Mem2.
  while (pair[0] == -1 && canState.jointOpen) {
    access::JNTNXT(ijnt);
    // pair keeps its -1 here, which sends the code into the error branch below.
    if (ijnt <= 0) break;
    pair = dbx::GetPair(cho, ijnt, -1);
  }
  if (ijnt <= 0 || pair[0] == -1 || pair[0] == 0) {
    // When the loop has run out there is no current joint, so the one kept by JointCheck is used
    // for the name.
    const std::int32_t shown = ijnt > 0 ? ijnt : canState.ijnt;
    if (pair[0] == 0 && ijnt > 0) {
      session::Say("Chord member address is 0 at joint $$$$$$$$", JointName(shown), {}, 1);
    } else {
      session::Say("Joint $$$$$$$$ has no Chord member assigned.", canState.jointOpen ? NameOrSelected(CanJoint()) : JointName(shown), {}, 1);
    }
    Undefine({"Mem1", "CanMat", "CanSec"});
    CloseKeptJoint();
    status = 1;
    return;
  }
  canState.chords = pair;
  ShowChordEnd(pair[0], ijnt, "Mem1", "CanLcm1", "CanLen1", true);
  int vs = 0;
  // Without an aligned chord the second name and length are cleared, so that those of another
  // joint do not stay visible.
  if (pair[1] <= 0) {
    Undefine({"Mem2"});
    lorvix::XSPTXT("Mem2", std::string(8, ' '), vs);
    lorvix::XSPREA("CanLen2", 0.0f, vs);
  } else {
    ShowChordEnd(pair[1], ijnt, "Mem2", "CanLcm2", "CanLen2", false);
  }
  // Each way out of this function closes the loop, including the error returns above.
  CloseKeptJoint();
}

void ShowChordCan(int& status) {
  const BraceEnds names = ChordNames();
  BracePairs w{names};
  bool first = true, matSaid = false, secSaid = false;
  std::string method;
  while (w.Next()) {
    if (w.sta != 1) continue;
    EndSegment seg = canState.shown;
    ShownSegment(w.member, w.end, seg);
    // The first chord end supplies the material, section and length shown. Later ones are only
    // compared with it, and each kind of difference is reported once however many chords differ. A
    // blank value in the first is not compared.
    if (first) {
      canState.shown = seg;
      first = false;
    } else {
      if (!matSaid && !Blank(canState.shown.material) && seg.material != canState.shown.material) {
        notika::MSGPUT("Selected Chords has different Material.");
        notika::MSGUSE(1);
        matSaid = true;
      }
      if (!secSaid && !Blank(canState.shown.section) && seg.section != canState.shown.section) {
        notika::MSGPUT("Selected Chords has different Section.");
        notika::MSGUSE(1);
        secSaid = true;
      }
    }
    method = LengthMethod(w.member, w.end);
  }
  w.Close();
  // first is still true only when the walk met no chord end.
  if (first) return NoCanChord("The Joint $$$$$$$$ has no Chord member assigned.", status);
  int vs = 0;
  lorvix::XSPTXT("CanMat", canState.shown.material, vs);
  lorvix::XSPTXT("CanSec", canState.shown.section, vs);
  if (!Blank(method) && !Manual(method)) {
    lorvix::XSPTXT("CanLcm", strlib::Trimmed(method), vs);
  } else {
    lorvix::XSPREA("CanLen", canState.shown.length, vs);
  }
}

// The can of one chord end at IJNT with the length method of LCMIDENT
// (manual length LENIDENT); false when it could not be written.
bool CanAt(std::int32_t m, std::int32_t ijnt, NewSegment& s, bool& settingsRead, std::string_view lcmIdent,
           std::string_view lenIdent, const LimitTexts& limit) {
  const std::string option = Option(lcmIdent);
  float length = 0.0f;
  if (!Manual(option)) {
    // The settings are read into s at the first automatic length and reused for the other chords
    // of the same command; with manual lengths only they are not read at all.
    if (!settingsRead) ReadSettings("FREE CAN LENGTH", "CAN FRACTION", s);
    settingsRead = true;
    length = AutomaticLength(m, ijnt, s, option, limit);
  } else {
    int vs = 0;
    lorvix::XSGREA(lenIdent, length, vs);
  }
  std::int32_t end = 0, err = 0;
  float rel = 0.0f;
  access::GTMEND(m, ijnt, end, rel, err);
  // The length method belongs to a member end, so it can be stored only when the end at this joint
  // was found.
  if (err == 0) SetLengthMethod(m, end, option);
  std::int32_t st = 0;
  access::MEMSEG(m, ijnt, s.material, s.section, length, st);
  return st == 0;
}

// Chooses the closing message by the number of chord ends written. One end without a failure names
// the joint, one with a failure elsewhere says "only", and more give the number. None at all sets
// status 1 and clears the dialog fields.
void CanReport(std::int32_t count, bool failed, int& status) {
  if (count == 1 && !failed) return session::Say("Can Properties assigned to Joint $$$$$$$$.", CanJoint(), {}, 0);
  if (count > 1) return SayInt("Can Properties assigned to $$$$ Chord ends.", count, 0);
  if (count == 1) return SayInt("Can Properties assigned to $$$$ Chord end only.", count, 0);
  NoCanChord("The Joint $$$$$$$$ has no Chord member assigned.", status);
  Undefine({"Mem1", "CanMat", "CanSec"});
}

void AssignJointCans(int& status) {
  // The loop of the show step must be closed before JNTFST starts another one below.
  CloseKeptJoint();
  NewSegment s;
  if (!SegmentNames(kCanDialog, s, status)) return;
  std::array<float, session::kVectorLength> geo{};
  std::string type(8, ' ');
  std::int32_t ng = 0;
  access::GTSARR("GEO", s.sectionAdr, s.sectionDir, type, geo, ng);
  // The section type and diameter are both tested before the first joint is opened, so a refused
  // command has written nothing.
  if (strlib::Trimmed(type) != "GPIPE") {
    notika::MSGPUT("Section $$$$$$$$ is not tubular.");
    notika::MSGFTX(s.section);
    notika::MSGPUT("The command you have just issued is ignored");
    notika::MSGUSE(1);
    status = 1;
    return;
  }
  // The can may be equal to or wider than the chord last shown, but not narrower: with a kept
  // diameter of 0.5, a can of 0.5 passes and one of 0.45 is refused.
  if (geo[1] < canState.diameter) {
    notika::MSGPUT(" ");
    notika::MSGUSE(0);
    notika::MSGPUT("I think you have made a mistake ..................... STOP");
    notika::MSGPUT("Nominal Chord diameter is ........................... $$$$$.$$$");
    notika::MSGFRE(canState.diameter);
    notika::MSGPUT("Assigned Can diameter is. ........................... $$$$$.$$$");
    notika::MSGFRE(geo[1]);
    notika::MSGPUT("Usually Can diameter >= than Chord diameter, and not opposite");
    notika::MSGPUT("The command you have just issued is.................. IGNORED");
    notika::MSGUSE(2);
    notika::MSGPUT(" ");
    notika::MSGUSE(0);
    status = 1;
    return;
  }
  std::int32_t st = 0;
  access::JNTFST(CanJoint(), st);
  if (st < 0) {
    access::JNTEND();
    session::Say("Joint $$$$$$$$ does not exist.", CanJoint(), {}, 1);
    status = 1;
    return;
  }
  const dbx::Fld cho = dbx::Resolve("JNT.CHO");
  std::int32_t count = 0;
  bool failed = false, settingsRead = false;
  for (;;) {
    // Set to -1 on every pass so that the loop also ends if JNTNXT leaves it unchanged.
    std::int32_t ijnt = -1;
    access::JNTNXT(ijnt);
    if (ijnt <= 0) break;
    const std::array<std::int32_t, 2> pair = dbx::GetPair(cho, ijnt, -1);
    for (std::size_t k = 0; k < 2; ++k) {
      // -1 marks a place in the pair without a chord and is skipped, whereas 0 is treated as a
      // broken address and ends the command. Cans set at earlier joints stay.
      if (pair[k] == -1) continue;
      if (pair[k] == 0) {
        access::JNTEND();
        CanProgrammingError("Member address is Zero .", ijnt, true, status);
        return;
      }
      const bool ok = k == 0 ? CanAt(pair[k], ijnt, s, settingsRead, "CanLcm1", "CanLen1", kChordLimit)
                             : CanAt(pair[k], ijnt, s, settingsRead, "CanLcm2", "CanLen2", kAlignedLimit);
      // Chord ends are counted, not joints, so one joint with an aligned chord adds 2.
      if (ok) ++count;
      else failed = true;
    }
  }
  access::JNTEND();
  CanReport(count, failed, status);
}

void AssignChordCans(int& status) {
  NewSegment s;
  if (!SegmentNames(kCanDialog, s, status)) return;
  const std::string option = Option("CanLcm");
  float manual = 0.0f;
  // A manual length is the same for all chord ends and is read once. A failed read returns here,
  // before any method or segment has been changed.
  if (Manual(option)) {
    int vs = 0;
    lorvix::XSGREA("CanLen", manual, vs);
    if (!PutOrFail(kCanFailure, vs, status)) return;
  } else {
    ReadSettings("FREE CAN LENGTH", "CAN FRACTION", s);
  }
  const BraceEnds names = ChordNames();
  BracePairs w{names};
  std::int32_t count = 0;
  bool any = false, failed = false;
  while (w.Next()) {
    if (w.sta != 1) continue;
    any = true;
    SetLengthMethod(w.member, w.end, option);
    float length = manual;
    // An automatic length depends on the chord and joint, so it is computed anew for each end.
    if (option.starts_with("Auto")) length = AutomaticLength(w.member, w.joint, s, option, kOneChordLimit);
    std::int32_t st = 0;
    access::MEMSEG(w.member, w.joint, s.material, s.section, length, st);
    if (st == 0) ++count;
    else failed = true;
  }
  w.Close();
  if (count == 1) return session::Say("Can Properties assigned to Chord Member $$$$$$$$.", canState.member, {}, 0);
  if (count > 1) return SayInt("Can Properties assigned to $$$$ Chord ends.", count, 0);
  // Reached with count 0: chord ends were found but none could be written. The message after it is
  // for names that matched no chord end.
  if (any && failed) return session::Say("Can Properties NOT assigned to Chord Member $$$$$$$$.", canState.member, {}, 0);
  NoCanChord("The Joint $$$$$$$$ has no Chord members assigned.", status);
  Undefine({"CanMat", "CanSec", "CanLen"});
}

// The chord ends handled at IJNT: the named member, or every chord of the
// joint; false (reported) when the call ends.
bool RemoveAt(std::int32_t ijnt, std::int32_t named, bool single, std::int32_t& count, int& status) {
  // A named member is put alone in the list, with -1 filling the other place so that the loop
  // skips it. A negative named takes both chords of the joint instead.
  std::array<std::int32_t, 2> members = {named, -1};
  if (named < 0) members = dbx::GetPair(dbx::Resolve("JNT.CHO"), ijnt, -1);
  for (std::int32_t m : members) {
    if (m == -1) continue;
    if (m == 0) {
      CanProgrammingError("Member Record address is Zero.", ijnt, false, status);
      return false;
    }
    std::int32_t end = 0, err = 0;
    float rel = 0.0f;
    access::GTMEND(m, ijnt, end, rel, err);
    if (err != 0) {
      // When several joints are selected, a named member will normally miss some of them and those
      // are passed over: with member 40 joined only to joint 5, joint 3 is skipped and joint 5 is
      // handled. For a single joint the mismatch is an error, and the joints the member does have
      // are listed.
      if (!single) continue;
      session::Say("Chord is not connected to Joint: $$$$$$$$$$$$", JointName(ijnt), {}, 1);
      for (std::int32_t j : dbx::GetPair(dbx::Resolve("MEM.JNT"), m, -1))
        if (j > 0) session::Say("Chord is connected to Joint: $$$$$$$$$$$$", JointName(j), {}, 0);
      status = 1;
      return false;
    }
    // A can is removed by writing the segment that Replacement gives over it, for the same end.
    const EndSegment r = Replacement(m, end);
    std::int32_t st = 0;
    access::MEMSEG(m, ijnt, r.material, r.section, r.length, st);
    ++count;
  }
  return true;
}

void RemoveCans(int& status) {
  if (!ReadChordNames(status)) return;
  const std::string_view member = strlib::Trimmed(canState.member);
  // Stays -1 for the selection of all members, which makes RemoveAt take the chords from the
  // joint. A given name must lead to an address above 0 before any joint is opened.
  std::int32_t named = -1;
  if (member != "     All" && member != "     ALL") {
    named = dbx::FindByName(dbx::Resolve("MEM.NAM"), canState.member);
    if (named <= 0) {
      session::Say("Member $$$$$$$$ does not exist.", canState.member, {}, 1);
      status = 1;
      return;
    }
  }
  std::int32_t st = 0, count = 0;
  access::JNTFST(CanJoint(), st);
  // A status above 0 from JNTFST stands for one joint, and RemoveAt is stricter then.
  const bool single = st > 0;
  for (;;) {
    std::int32_t ijnt = -1;
    // After a negative status no joint is fetched, so the loop ends at once with count 0 and the
    // closing message reports it.
    if (st >= 0) access::JNTNXT(ijnt);
    if (ijnt <= 0) break;
    if (!RemoveAt(ijnt, named, single, count, status)) {
      access::JNTEND();
      return;
    }
  }
  access::JNTEND();
  if (count == 1) return session::Say("Can Properties removed from Joint $$$$$$$$.", CanJoint(), {}, 0);
  if (count > 1) return SayInt("Can Properties removed from $$$$ Chord ends.", count, 0);
  NoCanChord("The Joint $$$$$$$$ has no Chord member assigned.", status);
}

void PutCanNames(bool member, bool joint, int& status) {
  int vs = 0;
  if (member) lorvix::XSPTXT("MemNam", canState.member, vs);
  // A negative status from the first put stops the second, so the error reported is the one that
  // occurred first.
  if (vs >= 0 && joint) lorvix::XSPTXT("JntNam", canState.joint, vs);
  PutOrFail(kCanFailure, vs, status);
}

}  // namespace

// Sends each dialog action to its handler once the superelement check has passed. The handlers
// depend on the order of the dialog: an Upd action sets default names, an Acc action keeps the
// names entered, and the Can+Upd and Can+Acc actions then work from canState. An unknown action
// gives a message but leaves status unchanged.
void KCACAN(std::string_view action, int& status) {
  if (!Superelement(status)) return;
  const std::string_view act = Act(action);
  // Accepted without doing anything, so that it does not reach the message for unknown actions.
  if (act == "Ass+Mem+Mat+Fil") return;
  if (act == "Ass+Can+Jnt+Acc") return JointCheck(status);
  if (act == "Ass+Can+Cho+Upd" || act == "Ass+Can+Non+Upd") {
    canState.member = "     All";
    canState.joint = " Current";
    return PutCanNames(true, true, status);
  }
  if (act == "Ass+Can+Cho+Mem+Upd" || act == "Ass+Can+Non+Mem+Upd") {
    // Only the member name is replaced; the joint name already kept stays valid, and the joint
    // actions below do the reverse.
    canState.member = " DEFAULT";
    return PutCanNames(true, false, status);
  }
  if (act == "Ass+Can+Cho+Jnt+Upd" || act == "Ass+Can+Jnt+Sel+Upd" || act == "Ass+Can+Non+Jnt+Upd") {
    canState.joint = " DEFAULT";
    return PutCanNames(false, true, status);
  }
  if (act == "Ass+Can+Cho+Acc") return ChordCheck(status);
  if (act == "Ass+Can+Jnt+Can+Upd") return ShowJointCans(status);
  if (act == "Ass+Can+Cho+Can+Upd") return ShowChordCan(status);
  if (act == "Ass+Can+Cho+Can+Acc") return AssignChordCans(status);
  if (act == "Ass+Can+Jnt+Can+Acc") return AssignJointCans(status);
  if (act == "Ass+Can+Non+Acc") return RemoveCans(status);
  session::Say("KCACAN Action not implemented: $$$$$$$$$$$$$$$$$$$$$$$$", act, {}, 1);
}

}  // namespace kolvanter::modelling
