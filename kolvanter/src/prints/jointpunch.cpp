// The two prints of the punch-check data of tubular joints: for every
// selected joint and every member connected to it, the member's role in
// the joint, its diameter, thickness and yield at the joint, and for a
// brace its classification, gap or overlap, angles and chord.  PRIJPD
// lists them as labelled lines, a block per joint and per member (table
// JNTPD); PRIJP2 as one line per member with a column per value (table
// JNTP2).  The values come from JPDMEM; these prints only select, label
// and place them.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ds/settings/setlb.h"
#include "kolvanter/src/access/access.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/prints/prints.h"
#include "kolvanter/src/prints/printsx.h"
#include "kolvanter/src/session/kvpara.h"
#include "numlib/numconst.h"
#include "startup/print/zentax.h"
#include "startup/text/ftext.h"
#include "startup/text/txtfix.h"

namespace kolvanter::prints {

namespace {

// What both punch-data prints read: the settings handed to JPDMEM and the
// field handles of the joints and members.
struct PunchWalk {
  std::string control = std::string(4, ' ');
  float minGap = 0.0f, tolerance = 0.0f;
  dbx::Cached jntNam{"JNT.NAM"}, jntMem{"JNT.MEM"}, memNam{"MEM.NAM"};
};
PunchWalk punchWalk;

// The settings of this print, read at every call.
void ReadPunchSettings() {
  PunchWalk& w = punchWalk;
  std::string gap(16, ' ');
  setlb::DAGETC("MIN. GAP CONTROL", gap);
  w.control = gap.substr(0, 4);
  setlb::DAGERC("MINIMUM GAP LENGTH", w.minGap);
  setlb::DAGERC("BRACE TOLERANCE", w.tolerance);
}

std::string PunchName(dbx::Cached& f, std::int32_t rec) {
  return rec > 0 ? frame::Left(dbx::GetText(f.get(), rec, 8)) : std::string();
}

// The data of MEMBER at JOINT afresh: a member that JPDMEM cannot place at
// the joint keeps a blank role instead of the previous member's data.
JointMemberData PunchData(std::int32_t joint, std::int32_t member) {
  const PunchWalk& w = punchWalk;
  JointMemberData d;
  JPDMEM(joint, member, w.tolerance, w.control, w.minGap, d);
  return d;
}

// The roles whose block ends after the status line, with the sentence of
// the labelled print and the word of the one-line print.
struct SpecialRole {
  std::string_view role, sentence, word;
};
constexpr SpecialRole kSpecialRoles[] = {
    {"NON TUBULAR", "Non-tubular member", "NoTube"},
    {"UNDEF", "Undefined member", "Undef"},
    {"PILE", "The member is a pile", "Pile"},
    {"LEG OR FREE END", "Support point or free end", "Free"},
};
const SpecialRole* Special(const JointMemberData& d) {
  for (const SpecialRole& r : kSpecialRoles)
    if (d.role.trimmed() == r.role) return &r;
  return nullptr;
}
bool ChordRole(const JointMemberData& d) {
  return d.role.trimmed() == "CHORD" || d.role.trimmed() == "ALIGN";
}

// A whole number left-justified in WIDTH characters.
std::string LeftInt(std::int32_t value, int width) {
  std::string out(static_cast<std::size_t>(width), ' ');
  int used = 0;
  strlib::TXTINT(value, "Left", out, width, used);
  return out;
}

// The classification of a brace: with a MANUAL definition of two or more
// entries, "KTK/40" for each entry whose rounded weight is positive; else
// the first class and the first four characters of the definition.
std::vector<std::string> Classes(const JointMemberData& d) {
  const std::int32_t n = std::clamp<std::int32_t>(d.ntyp, 0, static_cast<std::int32_t>(d.types.size()));
  std::vector<std::string> out;
  if (d.definition.trimmed() == "MANUAL" && n >= 2) {
    for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i) {
      const std::int32_t w = restab::Nearest(d.shares[i]);
      if (w > 0) out.push_back(std::string(d.types[i].view()) + "/" + LeftInt(w, 4));
    }
    return out;
  }
  out.push_back(std::string(d.types[0].view()) + "/" + std::string(d.definition.view().substr(0, 4)));
  return out;
}

// The lines of one table, each written and followed by a stop poll; once
// the user stopped nothing more is written.
class PunchLines {
 public:
  PunchLines(int table, int& s) : table_(table), s_(s) {}
  bool stopped() const { return stopped_; }
  void Reserve(int lines) {
    if (stopped_) return;
    zentax::PTRESV(table_, lines, 0, s_);
    stopped_ = frame::Stopped();
  }
  void Write() {
    if (stopped_) return;
    zentax::PTWREC(table_, s_);
    stopped_ = frame::Stopped();
  }
  void Text(int seq, std::string_view text) { zentax::PTPCVA(table_, 1, seq, text, s_); }
  void RunOn(int seq, std::string_view text, int mode = 2) { zentax::PTPFTX(table_, 1, seq, text, mode, s_); }
  // A value in the field's own format.
  void Put(int seq, float value) { zentax::PTPRVA(table_, 1, seq, value, s_); }
  // A labelled value of the labelled print.
  void Value(std::string_view label, float value) {
    Text(3, label);
    Put(4, value);
    Write();
  }
  // A labelled run-on text.
  void Note(std::string_view label, std::string_view text) {
    Text(3, label);
    RunOn(4, text);
    Write();
  }

 private:
  int table_;
  int& s_;
  bool stopped_ = false;
};

// ---- the labelled print (table JNTPD) ----------------------------------------------------
constexpr frame::Field kJpdFields[] = {
    {1, "Joint", "Name of joint", "A", 9, 0},
    {2, "Member", "Name of member connected", "A", 10, 0},
    {3, "Description", "Description of each parameter", "A", 16, 0},
    {4, "Value", "Value or text of each parameter", "E", 10, 3},
    {5, "Text", "Trailing text field", "A", 29, 0},
};

// One blank, then VALUE in "(F7.2)", left-justified.
std::string Angle(float value) { return " " + frame::Real(value, "(F7.2)"); }

// The overlap lines O2 to O7: the label in columns 1-27, the number from
// column 29.
void OverlapLines(PunchLines& out, const JointMemberData& d) {
  constexpr std::string_view kWeld = " Weld throat thickness    :", kActual = " Actual circumference   L1:",
                             kCircum = " Circumference          L :", kProjected = " Projected chord length L2:",
                             kRatio = " Ratio L1/L               :", kPercent = " Overlap Percentage    (%):";
  static_assert(kWeld.size() == 27 && kActual.size() == 27 && kCircum.size() == 27 &&
                kProjected.size() == 27 && kRatio.size() == 27 && kPercent.size() == 27);
  // A brace without a circumference or a diameter has no ratio to show:
  // 0 rather than the result of a division by zero.
  const float ratio = d.gap[3] != 0.0f ? d.gap[2] / d.gap[3] : 0.0f;
  const float percent = d.diameter[0] != 0.0f
                            ? 100.0f * std::abs(d.gap[0] / d.diameter[0]) *
                                  std::sin(d.theta * numlb::kPiSingle / 180.0f)
                            : 0.0f;
  const std::pair<std::string_view, std::string> lines[] = {
      {kWeld, frame::Real(d.gap[1], "(1PE10.3)")},  {kActual, frame::Real(d.gap[2], "(1PE10.3)")},
      {kCircum, frame::Real(d.gap[3], "(1PE10.3)")}, {kProjected, frame::Real(d.gap[4], "(1PE10.3)")},
      {kRatio, frame::Real(ratio, "(F7.2)")},         {kPercent, frame::Real(percent, "(F6.1)")},
  };
  for (const auto& [label, number] : lines) {
    out.RunOn(4, frame::At(std::string(label), 29, number));
    out.Write();
  }
}

// The block of MEMBER (its name NAME) at JOINT.
void MemberBlock(PunchLines& out, std::int32_t joint, std::int32_t member, const std::string& name) {
  const JointMemberData d = PunchData(joint, member);
  const SpecialRole* special = Special(d);
  const bool chord = ChordRole(d);
  // A member that JPDMEM could not place has a blank role and gets the
  // short block of the special roles with an empty status.
  const bool brief = special != nullptr || d.role.blank();
  const int ntyp = std::clamp<int>(d.ntyp, 0, static_cast<int>(d.types.size()));
  out.Reserve(brief ? 3 : chord ? 8 : ntyp + (d.overlap == 1 ? 21 : 15));
  out.Text(2, "Member ..:");
  out.Text(3, name);
  out.Write();
  out.Text(2, "Status ..:");
  out.RunOn(3, special != nullptr ? special->sentence : d.role.view());
  out.Write();
  out.Write();
  if (brief) return;

  const std::size_t own = chord ? 1 : 0;
  out.Value("Diameter ......:", d.diameter[own]);
  out.Value("Thickness .....:", d.thickness[own]);
  out.Value("Yield .........:", d.yield[own]);
  if (chord) {
    out.Text(3, "No. of braces .:");
    out.RunOn(4, " " + LeftInt(d.braces, 5), 1);
    out.Write();
    out.Write();
    return;
  }
  bool first = true;
  for (const std::string& c : Classes(d)) {
    if (first) out.Text(3, "Joint type ....:");
    first = false;
    out.RunOn(4, " " + c);
    out.Write();
  }
  if (d.overlap == 1) {
    out.Value("Overlap .......:", d.gap[0]);
    OverlapLines(out, d);
  } else {
    // The gap line is the record that ends the overlap lines.
    out.Text(3, "Gap ...........:");
    out.Put(4, d.gap[0]);
  }
  out.Write();
  out.Note("Chord angle ...:", Angle(d.theta));
  out.Note("Brace/Chord dia:", Angle(d.ratio));
  out.Note("I/O angle .....:", Angle(d.phi));
  out.Note("Chord member ..:", " " + PunchName(punchWalk.memNam, d.chord));
  out.Value("Diameter ......:", d.diameter[1]);
  out.Value("Thickness .....:", d.thickness[1]);
  out.Value("Yield .........:", d.yield[1]);
  out.Value("Tensile .......:", d.tensile[1]);
  out.Write();
}

// ---- the one-line print (table JNTP2) ----------------------------------------------------
constexpr frame::Field kJp2Fields[] = {
    {1, "Joint", "Name of joint", "A", 8, 0},
    {2, "Member", "Member name", "A", 8, 0},
    {3, "Status", "Member status (role) in joint ", "A", 6, 0},
    {4, "Diameter", "Member cross section diameter", "E", 9, 3},
    {5, "Thickness", "Member cross section thickness", "E", 9, 0},
    {6, "Yield", "Member material yield", "E", 9, 0},
    {7, "JntType", "Brace classification (Joint type)", "A", 8, 0},
    {8, "Gap", "Value of gap / overlap", "E", 10, 0},
    {9, "B-C ang", "Brace - Chord angle", "F", 7, 0},
    {10, "Db/Dc", "Brace / Chord diameter ratio", "F", 7, 0},
    {11, "I/O ang", "Angle from local to in-plane/out-of-plane system", "F", 7, 0},
    {12, "ChoMemb", "Name of chord member", "A", 8, 0},
    {13, "ChoDiam", "Chord member cross section diameter", "E", 9, 3},
    {14, "ChoThi", "Chord member cross section thickness", "E", 9, 0},
};

// The line of MEMBER (its name NAME) at JOINT.
void MemberLine(PunchLines& out, std::int32_t joint, std::int32_t member, const std::string& name) {
  const JointMemberData d = PunchData(joint, member);
  out.Text(2, name);
  if (const SpecialRole* special = Special(d); special != nullptr || d.role.blank()) {
    if (special != nullptr) out.Text(3, special->word);
    out.Write();
    return;
  }
  const bool chord = ChordRole(d);
  const std::size_t own = chord ? 1 : 0;
  out.Text(3, d.role.view());
  out.Put(4, d.diameter[own]);
  out.Put(5, d.thickness[own]);
  out.Put(6, d.yield[own]);
  if (!chord) {
    // Of several classes the last with a positive weight stands.
    if (const std::vector<std::string> classes = Classes(d); !classes.empty()) out.Text(7, classes.back());
    out.Put(8, d.gap[0]);
    out.Put(9, d.theta);
    out.Put(10, d.ratio);
    out.Put(11, d.phi);
    out.Text(12, PunchName(punchWalk.memNam, d.chord));
    out.Put(13, d.diameter[1]);
    out.Put(14, d.thickness[1]);
  }
  out.Write();
}

// Both prints: the labelled lines of LABELLED, else the one-line print.
void PunchReport(bool labelled, int& istat) {
  istat = 0;
  ReadPunchSettings();
  if (!frame::OpenJoints()) {
    istat = 1;
    return;
  }
  int table = 0;
  int s = 0;
  bool stop = false;
  if (labelled) {
    stop = !frame::OpenTextPrint("JNTPD", "Joint punch check data", kJpdFields, table, s);
  } else {
    frame::DefineTable("JNTP2", "Joint punch check data, optional print", kJp2Fields, table, s);
    stop = frame::OpenRecordTable(table, 1, s);
  }
  PunchLines out(table, s);
  PunchWalk& w = punchWalk;
  for (std::int32_t j = 0; !stop && !out.stopped();) {
    access::JNTNXT(j);
    if (j == -1) break;
    const std::string joint = PunchName(w.jntNam, j);
    const std::vector<std::int32_t> members = dbx::GetInts(w.jntMem.get(), j, session::kMaxJointMembers);
    if (labelled) {
      out.Reserve(members.size() == 1 ? 5 : 11);
      out.Text(1, "Joint ..:");
      out.Text(2, joint);
      out.Write();
      out.Write();
    } else {
      // The joint's name stands on its first line only: a written record
      // is emptied.
      out.Text(1, joint);
    }
    for (std::int32_t m : members) {
      if (out.stopped()) break;
      if (m <= 0) continue;
      if (labelled) MemberBlock(out, j, m, PunchName(w.memNam, m));
      else MemberLine(out, j, m, PunchName(w.memNam, m));
    }
  }
  access::JNTEND();
  if (s != 0) istat = 1;
}

}  // namespace

void PRIJPD(int& istat) { PunchReport(true, istat); }

void PRIJP2(int& istat) { PunchReport(false, istat); }

}  // namespace kolvanter::prints
