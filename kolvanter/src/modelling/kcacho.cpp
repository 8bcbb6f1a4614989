// The Chord dialogs of the Assign menu: which members at a tubular joint
// are chords and which braces.  Global makes one member the chord of the
// joint and classifies every other member by its angle to it; Local makes
// one member the chord of one brace.  The angle zones come from the
// cosine of "BRACE TOLERANCE": members at an angle are braces, members
// continuing the chord through the joint are aligned chords, members
// leaving the joint along the chord are piles and are ignored.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ds/settings/setlb.h"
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

// Carries out the Chord dialog actions: KCACHO reads the tolerance, matches the action string and
// hands over to Auto, Global or Local. Global and Local read the joint before the members, since a
// member is accepted only with an end at that joint. Their results go to MEM.STA and MEM.CHO per
// member end and to JNT.CHO per joint. Errors are reported where they are found and travel back in
// status, so callers need only test the returned record number.
constexpr std::string_view kIgnored = "The command you have just issued is ignored";

struct ChordFields {
  dbx::Fld memNam, memSta, memCho, memJnt, jntNam, jntCho, jntMem;
};

ChordFields Fields() {
  return {dbx::Resolve("MEM.NAM"), dbx::Resolve("MEM.STA"), dbx::Resolve("MEM.CHO"),
          dbx::Resolve("MEM.JNT"), dbx::Resolve("JNT.NAM"), dbx::Resolve("JNT.CHO"),
          dbx::Resolve("JNT.MEM")};
}

std::string Name(const dbx::Fld& f, std::int32_t rec) { return dbx::GetText(f, rec, 8); }

void Refuse(std::string_view tmpl, std::string_view name, int& status) {
  session::Say(tmpl, name, {}, 1);
  status = 1;
}

void Ignored(std::string_view line, std::string_view name, int level, int& status) {
  notika::MSGPUT(line);
  if (!name.empty()) notika::MSGFTX(name);
  notika::MSGPUT(kIgnored);
  notika::MSGUSE(level);
  status = 1;
}

// The joint's members, empty slots left out.
std::vector<std::int32_t> JointMembers(const ChordFields& f, std::int32_t ijnt) {
  std::vector<std::int32_t> list;
  // Empty slots are dropped, so positions in the result need not match the slots of JNT.MEM.
  for (std::int32_t m : dbx::GetInts(f.jntMem, ijnt, session::kMaxJointMembers))
    if (m > 0) list.push_back(m);
  return list;
}

bool Tubular(std::int32_t m, float rel) {
  std::string type(8, ' ');
  // Callers take rel from GTMEND, so the section type is read where the member meets the joint.
  const float p[1] = {rel};
  std::int32_t st = 0;
  access::KGTMCV("TYP", m, 1, p, ds::DsTexts{type, 8}, st);
  return strlib::Trimmed(type) == "GPIPE";
}

// The joint of "JntNam"; -1 when the call ends (reported).
std::int32_t ReadJoint(const ChordFields& f, int& status) {
  strlib::FText<8> t;
  int vs = 0;
  access::GTTXTR("JntNam", t.span(), vs);
  if (vs != 0) {
    SayInt("KCACHO Error from Lorvix  STATUS: $$$$$$$$", vs, 2);
    status = vs;
    return -1;
  }
  const std::int32_t ijnt = dbx::FindByName(f.jntNam, t.view());
  if (ijnt <= 0) Refuse("Joint $$$$$$$$ does not exist.", t.view(), status);
  // An unknown name has been reported by now and its record number of 0 or less is passed on, so
  // callers test for <= 0 and not just for -1.
  return ijnt;
}

// The member of dialog field IDENT, checked to be a tube with an end at
// the joint; -1 when the call ends (reported).
std::int32_t ReadMember(const ChordFields& f, std::string_view ident, std::int32_t ijnt,
                        std::int32_t& end, int& status) {
  strlib::FText<8> t;
  int vs = 0;
  access::GTTXTR(ident, t.span(), vs);
  if (vs != 0) {
    notika::MSGPUT("KCACHO Error from DS");
    notika::MSGUSE(2);
    status = vs;
    return -1;
  }
  const std::int32_t m = dbx::FindByName(f.memNam, t.view());
  if (m <= 0) {
    Refuse("Member $$$$$$$$ does not exist.", t.view(), status);
    return -1;
  }
  std::int32_t err = 0;
  float rel = 0.0f;
  // Comes before the tube test because it supplies rel as well as the end number.
  access::GTMEND(m, ijnt, end, rel, err);
  if (err != 0) {
    Refuse("Member is not connected to Joint $$$$$$$$", Name(f.jntNam, ijnt), status);
    return -1;
  }
  if (!Tubular(m, rel)) {
    Ignored("Member $$$$$$$$ is not a tubular", t.view(), 1, status);
    return -1;
  }
  return m;
}

// Reads the pair, changes one value and writes both back, so the other end keeps what it had: {2,
// 0} with end 2 and value 1 becomes {2, 1}. end must be 1 or 2, as 0 would index far outside the
// pair. For JNT.CHO it picks the joint's first or second chord.
void SetEnd(const dbx::Fld& field, std::int32_t m, std::int32_t end, std::int32_t value,
            std::int32_t fill) {
  auto v = dbx::GetPair(field, m, fill);
  v[static_cast<std::size_t>(end - 1)] = value;
  dbx::PutPair(field, m, v);
}

std::int32_t EndValue(const dbx::Fld& field, std::int32_t m, std::int32_t end, std::int32_t fill) {
  return dbx::GetPair(field, m, fill)[static_cast<std::size_t>(end - 1)];
}

void ListJoint(std::int32_t ijnt) {
  std::string name(8, ' ');
  std::int32_t count = 0;
  access::ChordBraceRows rows;
  access::GTJCBL(ijnt, name, count, rows);
  access::BCDWRN(rows);
}

void Global(const ChordFields& f, float cosTol, int& status) {
  const std::int32_t ijnt = ReadJoint(f, status);
  if (ijnt <= 0) return;
  // The raw list keeps its empty slots because SETCHO is given a position in it; JointMembers
  // serves only for the count.
  const std::vector<std::int32_t> list = dbx::GetInts(f.jntMem, ijnt, session::kMaxJointMembers);
  if (JointMembers(f, ijnt).size() == 1) {
    notika::MSGPUT("Joint $$$$$$$$ is not a physical Joint.");
    notika::MSGFTX(Name(f.jntNam, ijnt));
    notika::MSGPUT(kIgnored);
    notika::MSGUSE(1);
    status = 1;
    return;
  }
  std::int32_t endC = 0;
  const std::int32_t chord = ReadMember(f, "ChordNam", ijnt, endC, status);
  if (chord <= 0) return;
  session::Say("At Joint........................................... $$$$$$$$ ", Name(f.jntNam, ijnt), {}, 0);
  session::Say("Member $$$$$$$$ is the............................. CHORD", Name(f.memNam, chord), {}, 0);
  // Both chord slots are emptied before the loop so that no earlier assignment lingers; the first
  // is filled again when the loop meets the chord itself.
  dbx::PutPair(f.jntCho, ijnt, {-1, -1});
  // These live outside the loop so that what SETCHO leaves in them carries over from one aligned
  // candidate to the next.
  std::int32_t best = 0;
  float bestD = 0.0f, bestT = 0.0f;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::int32_t m = list[i];
    if (m <= 0) continue;
    std::int32_t end = 0, err = 0;
    float rel = 0.0f;
    access::GTMEND(m, ijnt, end, rel, err);
    if (err != 0) continue;
    const std::string name = Name(f.memNam, m);
    if (m == chord) {
      SetEnd(f.memSta, m, end, 1, 0);
      SetEnd(f.jntCho, ijnt, 1, chord, -1);
      continue;
    }
    if (!Tubular(m, rel)) {
      dbx::PutPair(f.memSta, m, {-1, -1});
      session::Say("Member $$$$$$$$ is not tubular and is.............. IGNORED", name, {}, 0);
      continue;
    }
    float c = 0.0f;
    access::GTMANG(chord, m, ijnt, c);
    // c is used as the cosine of the angle between the two members. With a tolerance of 0.5,
    // cosTol is about 0.878: c = 0.3 gives a brace, c = -0.95 a member running on through the
    // joint, and c = 0.95 one lying along the chord on its own side.
    if (std::fabs(c) < cosTol) {
      SetEnd(f.memSta, m, end, 2, 0);
      SetEnd(f.memCho, m, end, chord, -1);
      session::Say("Member $$$$$$$$ assigned as a...................... BRACE", name, {}, 0);
    } else if (c <= -cosTol) {
      std::int32_t st = 0, flag = 1;
      // The position counts from 1 and includes empty slots: in {12, 0, 15} member 15 is passed as
      // 3. A member in line may still be turned down, so st picks the message.
      access::SETCHO(ijnt, list, static_cast<std::int32_t>(i + 1), end, best, bestD, bestT, st, flag);
      session::Say(st == 1 ? "Member $$$$$$$$ is the..............................ALIGNED-CHORD"
                  : "Member $$$$$$$$ is probably a pile and is.......... IGNORED",
          name, {}, 0);
    } else {
      SetEnd(f.memSta, m, end, -2, 0);
      session::Say("Member $$$$$$$$ is probably a pile and is.......... IGNORED", name, {}, 0);
    }
  }
  ListJoint(ijnt);
}

void Local(const ChordFields& f, float cosTol, int& status) {
  const std::int32_t ijnt = ReadJoint(f, status);
  if (ijnt <= 0) return;
  std::int32_t endC = 0, endB = 0;
  const std::int32_t chord = ReadMember(f, "ChordNam", ijnt, endC, status);
  if (chord <= 0) return;
  const std::int32_t brace = ReadMember(f, "BraceNam", ijnt, endB, status);
  if (brace <= 0) return;
  float c = 0.0f;
  access::GTMANG(chord, brace, ijnt, c);
  session::Say("At joint........................................... $$$$$$$$ ", Name(f.jntNam, ijnt), {}, 0);
  // Tested before the zones so that a member named twice gets this message and not a verdict on
  // its angle to itself.
  if (brace == chord) {
    notika::MSGPUT("Your chord cannot also be your brace");
    notika::MSGPUT(kIgnored);
    notika::MSGUSE(2);
    status = 1;
    return;
  }
  if (std::fabs(c) < cosTol) {
    session::Say("Member $$$$$$$$ is assigned as a local............. CHORD", Name(f.memNam, chord), {}, 0);
    session::Say("Member $$$$$$$$ is assigned as its local........... BRACE", Name(f.memNam, brace), {}, 0);
    // The chord's own link to the brace is cleared below, so it does not
    // make the brace the chord of another brace.
    std::int32_t sta = 2;
    // The brace gets 3 if a third member has it as chord at this joint, else 4 if it is the
    // joint's second chord, else 2. When both hold, 3 wins, because the test for 4 requires sta to
    // be still 2.
    for (std::int32_t m : JointMembers(f, ijnt)) {
      if (m == brace || m == chord) continue;
      std::int32_t end = 0, err = 0;
      float rel = 0.0f;
      access::GTMEND(m, ijnt, end, rel, err);
      if (err == 0 && EndValue(f.memCho, m, end, -1) == brace) {
        sta = 3;
        break;
      }
    }
    if (sta == 2 && dbx::GetPair(f.jntCho, ijnt, -1)[1] == brace) sta = 4;
    SetEnd(f.memSta, brace, endB, sta, 0);
    SetEnd(f.memCho, brace, endB, chord, -1);
    // If the chord's own link points to this brace, the two would name each other, so the link is
    // removed and the chord gets 1. If it points to a third member, the chord is itself a brace
    // and gets 3. With -1 its status stays as it was.
    const std::int32_t own = EndValue(f.memCho, chord, endC, -1);
    if (own == brace) {
      SetEnd(f.memCho, chord, endC, -1, -1);
      SetEnd(f.memSta, chord, endC, 1, 0);
    } else if (own != -1) {
      SetEnd(f.memSta, chord, endC, 3, 0);
    }
  } else if (c <= -cosTol) {
    notika::MSGPUT("Members $$$$$$$$ and $$$$$$$$ are.................. ALIGNED");
    notika::MSGFTX(Name(f.memNam, chord));
    notika::MSGFTX(Name(f.memNam, brace));
    notika::MSGPUT(kIgnored);
    notika::MSGUSE(2);
    status = 1;
  } else {
    Ignored("Member $$$$$$$$ is probably a pile and is.......... IGNORED", Name(f.memNam, brace), 2, status);
  }
  ListJoint(ijnt);
}

// The first joint that "JntNam" names; the automatic statuses stay as the
// model transfer set them.
void Auto(const ChordFields& f, int& status) {
  strlib::FText<8> t;
  int vs = 0;
  access::GTTXTR("JntNam", t.span(), vs);
  // A failed read counts as a blank name and so leads to the first joint rather than to an error.
  const std::string name = vs == 0 ? std::string(t.view()) : std::string(8, ' ');
  const std::string_view key = strlib::Trimmed(name);
  std::int32_t ijnt = -1;
  if (key.empty() || key == " Current" || key == "     All") {
    std::int32_t st = 0;
    access::JNTFST(name, st);
    if (st >= 0) access::JNTNXT(ijnt);
    // The walk is ended after a single step, and also when JNTFST failed; ijnt is then still -1
    // and is refused below.
    access::JNTEND();
  } else {
    ijnt = dbx::FindByName(f.jntNam, name);
  }
  if (ijnt <= 0) Refuse("Joint $$$$$$$$ does not exist.", name, status);
}

}  // namespace

void KCACHO(std::string_view action, int& status) {
  if (!Superelement(status)) return;
  const ChordFields f = Fields();
  float tolerance = 0.0f;
  setlb::DAGERC("BRACE TOLERANCE", tolerance);
  // std::cos takes radians. A tolerance of 0 gives 1, which leaves only members exactly in line
  // with the chord outside the brace zone.
  const float cosTol = std::cos(tolerance);
  const std::string_view act = Act(action);
  if (act == "Ass+Cho+Aut+Acc") return Auto(f, status);
  if (act == "Ass+Cho+Glo+Acc") return Global(f, cosTol, status);
  if (act == "Ass+Cho+Loc+Acc") return Local(f, cosTol, status);
  if (act == "Ass+Cho+Bra+Cho+Upd" || act == "Ass+Cho+Bra+Cho+Acc") return;
  // Clearing the chords of a joint has no work in this version.
  if (act == "Ass+Cho+Non+Acc") return session::DoesNothing(status);
  session::Say("KCACHO Action not implemented: $$$$$$$$$$$$$$$$$$$$$$$$", act, {}, 1);
}

}  // namespace kolvanter::modelling
