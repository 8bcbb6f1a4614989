// The print of the parametric SCFs of tubular joints: for every brace of
// every selected joint, each fatigue position of the brace at that joint
// as a record of two lines with the SCFs the fatigue check uses there and
// the geometry and choices they came from (SCF rule, weld side, joint
// type, symmetry, Marshall reduction, thickness correction, SN curve).
// The print computes nothing: the values are those of SCFMEM.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kolvanter/src/access/access.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/fatigue/fatigue.h"
#include "kolvanter/src/prints/prints.h"
#include "kolvanter/src/prints/printsx.h"
#include "kolvanter/src/session/kvpara.h"
#include "numlib/numconst.h"
#include "startup/print/zentax.h"
#include "startup/text/ftext.h"

namespace kolvanter::prints {

namespace {

constexpr std::size_t kScfPositions = session::kMaxPositions;  // the positions limit as a size
// A position belongs to the joint at the brace's end 1 below this, at its
// end 2 above one minus this.
constexpr float kScfEndZone = 0.001f;
constexpr float kScfDegrees = 180.0f / numlb::kPiSingle;

struct ScfField {
  int line, seq;
  std::string_view heading, text, type;
  int width, decimals;
};
constexpr ScfField kScfFields[] = {
    {1, 1, "Joint", "Name of joint", "A", 8, 0},
    {1, 2, "Brace", "Name of brace member", "A", 8, 0},
    {1, 3, "Type", "Section type for brace member", "A", 8, 0},
    {1, 4, "SCFrule", "Method used for SCF calculation", "A", 8, 0},
    {1, 5, "Weldside", "Side of weld", "A", 9, 0},
    {1, 6, "Alpha", "Moment transformation angle from local to in/out-of-plane co. system", "F", 8, 3},
    {1, 7, "DiaBra", "Brace diameter", "F", 9, 3},
    {1, 8, "ThiBra", "Brace thickness", "F", 8, 3},
    {1, 9, "Gap", "Gap between braces", "E", 9, 2},
    {1, 10, "QR", "Marchall reduction factor applied on SCFs", "F", 7, 3},
    {1, 11, "SNcurve", "SN curve", "A", 16, 0},
    {1, 12, "SCFaxC", "SCF for axial force at Crown  (Hotspot 7)", "F", 7, 3},
    {1, 13, "SCFaxS", "SCF for axial force at Saddle (Hotspot 1)", "F", 7, 3},
    {2, 1, " ", " ", "A", 8, 0},
    {2, 2, "Chord", "Name of Chord member", "A", 8, 0},
    {2, 3, "SctNam", "Section name", "A", 8, 0},
    {2, 4, "Jtype", "Joint type", "A", 8, 0},
    {2, 5, "Symmet", "Symmetry in SCF specifiation", "A", 9, 0},
    {2, 6, "Theta", "Angle between brace and chord in degrees", "F", 8, 3},
    {2, 7, "DiaCho", "Chord diameter", "F", 9, 3},
    {2, 8, "ThiCho", "Chord thickness", "F", 8, 3},
    {2, 9, "LenCho", "Chord length", "E", 9, 2},
    {2, 10, "FixCho", "Chord end fixity parameter", "F", 7, 3},
    {2, 11, "ThiFac", "Thickness correction factor", "F", 7, 3},
    {2, 12, "SCFipb", "SCF for in plane bending", "F", 7, 3},
    {2, 13, "SCFopb", "SCF for out of plane bending", "F", 7, 3},
};

struct ScfPrintFields {
  dbx::Cached jntNam{"JNT.NAM"}, memNam{"MEM.NAM"}, memJnt{"MEM.JNT"};
};
ScfPrintFields scfPrintFields;

// The per-position arrays of one brace's SCF data.
struct BraceScfs {
  std::vector<float> rel, rotation, jointPar, scf, snThickness, reduction, tcf;
  std::string posText, rule, symmetry, jointType, snName, secName, secType;
  BraceScfs()
      : rel(kScfPositions), rotation(kScfPositions),
        jointPar(kScfPositions * fatigue::kJointParams),
        scf(kScfPositions * fatigue::kFatComponents * session::kMaxHotSpots),
        snThickness(kScfPositions), reduction(kScfPositions), tcf(kScfPositions) {}
  // Fresh texts, so that a position SCFMEM leaves alone shows blanks rather
  // than another brace's texts.
  void Clear() {
    posText.assign(kScfPositions * fatigue::kPosTextLen, ' ');
    rule.assign(kScfPositions * fatigue::kRuleLen, ' ');
    symmetry.assign(kScfPositions * fatigue::kSymLen, ' ');
    jointType.assign(kScfPositions * kJointTypeLen, ' ');
    snName.assign(kScfPositions * fatigue::kSnNameLen, ' ');
    secName.assign(kScfPositions * 8, ' ');
    secType.assign(kScfPositions * fatigue::kSecTypeLen, ' ');
  }
  // Text K (from 0) of the array A of texts LEN long.
  static std::string_view At(const std::string& a, std::size_t len, std::size_t k) {
    return std::string_view(a).substr(k * len, len);
  }
  // Value J (from 1) of the joint parameters of position K (from 0).
  float Par(int j, std::size_t k) const { return jointPar[fatigue::JparAt(j, static_cast<int>(k) + 1)]; }
  float Scf(int c, int h, std::size_t k) const { return scf[fatigue::ScfAt(c, h, static_cast<int>(k) + 1)]; }
  // The joint type this print knows: its first three characters.
  static constexpr std::size_t kJointTypeLen = 3;
};

void DefineScfTable(int& table, int& s) {
  const std::string_view titles[] = {"Parametric SCFs for tubular joints"};
  frame::BeginTable("JNTSCF", titles, table, s);
  zentax::PTNLIN(table, 2, s);
  for (const ScfField& f : kScfFields)
    restab::DefineCell(table, f.line, f.seq, f.heading, f.text, f.type, f.width, f.decimals, s);
  zentax::PTETAB(table, s);
  zentax::PTEREC(table, s);
  zentax::PTATAB(strlib::Padded("JNTSCF", 6), table, s);
}

// The record of position K of brace data B; FIRST when it is the first at
// its place.
void PutPosition(int table, const BraceScfs& b, std::size_t k, bool first, int& s) {
  const auto text = [&](int line, int seq, std::string_view t) {
    zentax::PTPCVA(table, line, seq, frame::Left(t), s);
  };
  const auto real = [&](int line, int seq, float v) { zentax::PTPRVA(table, line, seq, v, s); };
  const bool ktt = strlib::Trimmed(BraceScfs::At(b.jointType, BraceScfs::kJointTypeLen, k)) == "KTT";
  if (first) {
    text(1, 3, frame::SectionCode(BraceScfs::At(b.secType, fatigue::kSecTypeLen, k)));
    text(1, 4, BraceScfs::At(b.rule, fatigue::kRuleLen, k));
    text(2, 3, BraceScfs::At(b.secName, 8, k));
    text(2, 4, BraceScfs::At(b.jointType, BraceScfs::kJointTypeLen, k));
  }
  text(1, 5, BraceScfs::At(b.posText, fatigue::kPosTextLen, k));
  real(1, 6, b.Par(18, k) * kScfDegrees);
  real(1, 7, b.Par(ktt ? 8 : 5, k));
  real(1, 8, b.Par(ktt ? 9 : 6, k));
  real(1, 9, b.Par(ktt ? 15 : 14, k));
  real(1, 10, b.reduction[k]);
  text(1, 11, BraceScfs::At(b.snName, fatigue::kSnNameLen, k));
  real(1, 12, b.Scf(1, 7, k));
  real(1, 13, b.Scf(1, 1, k));
  text(2, 5, BraceScfs::At(b.symmetry, fatigue::kSymLen, k));
  real(2, 6, b.Par(ktt ? 10 : 7, k) * kScfDegrees);
  real(2, 7, b.Par(1, k));
  real(2, 8, b.Par(2, k));
  real(2, 9, b.Par(3, k));
  real(2, 10, b.Par(4, k));
  real(2, 11, b.tcf[k]);
  real(2, 12, b.Scf(5, 7, k));
  real(2, 13, b.Scf(6, 1, k));
}

// The records of BRACE (chord CHORD) at JOINT; false when the user
// stopped.
bool BraceRecords(int table, std::int32_t joint, std::int32_t brace, std::int32_t chord, BraceScfs& b,
                  int& s) {
  ScfPrintFields& f = scfPrintFields;
  const auto name = [&](std::int32_t rec) {
    return rec > 0 ? frame::Left(dbx::GetText(f.memNam.get(), rec, 8)) : std::string();
  };
  zentax::PTPCVA(table, 1, 2, name(brace), s);
  zentax::PTPCVA(table, 2, 2, name(chord), s);
  b.Clear();
  std::int32_t npos = 0;
  const fatigue::ScfOutputs outputs{{b.posText, fatigue::kPosTextLen}, {b.rule, fatigue::kRuleLen},
                                    {b.symmetry, fatigue::kSymLen},   {b.jointType, BraceScfs::kJointTypeLen},
                                    b.rotation,                       b.jointPar,
                                    b.scf,                            b.snThickness,
                                    b.reduction};
  const fatigue::MemberScfData data{outputs, b.tcf, {b.snName, fatigue::kSnNameLen}};
  printRoutines.scfmem(brace, npos, b.rel, data, {b.secName, 8}, {b.secType, fatigue::kSecTypeLen});
  npos = std::clamp<std::int32_t>(npos, 0, static_cast<std::int32_t>(kScfPositions));
  const auto ends = dbx::GetPair(f.memJnt.get(), brace, -1);
  bool written = false;
  for (std::size_t k = 0; k < static_cast<std::size_t>(npos); ++k) {
    const float rel = b.rel[k];
    const bool here = (rel < kScfEndZone && ends[0] == joint) || (rel > 1.0f - kScfEndZone && ends[1] == joint);
    if (!here) continue;
    const bool first = k == 0 || rel != b.rel[k - 1];
    const auto both = [&](std::size_t i) {
      return strlib::Trimmed(BraceScfs::At(b.posText, fatigue::kPosTextLen, i)) == "BOTH-SIDES";
    };
    if (!first && both(k - 1) && both(k)) continue;
    PutPosition(table, b, k, first, s);
    zentax::PTWREC(table, s);
    if (frame::Stopped()) return false;
    written = true;
  }
  if (!written) return true;
  zentax::PTRESV(table, 1, 1, s);
  if (frame::Stopped()) return false;
  return !frame::Line(table, std::string(8, ' '), s);
}

}  // namespace

void PRIJSC(int& istat) {
  istat = 0;
  if (!frame::OpenJoints()) {
    istat = 1;
    return;
  }
  int table = 0;
  int s = 0;
  DefineScfTable(table, s);
  bool stop = frame::OpenRecordTable(table, 1, s);
  ScfPrintFields& f = scfPrintFields;
  BraceScfs b;
  for (std::int32_t j = 0; !stop;) {
    access::JNTNXT(j);
    if (j == -1) break;
    zentax::PTPCVA(table, 1, 1, frame::Left(dbx::GetText(f.jntNam.get(), j, 8)), s);
    const frame::JointBraces braces = frame::ReadBraces(j);
    for (std::size_t i = 0; !stop && i < braces.count; ++i)
      stop = !BraceRecords(table, j, braces.braces[i], braces.chords[i], b, s);
  }
  access::JNTEND();
  if (s != 0) istat = 1;
}

}  // namespace kolvanter::prints
