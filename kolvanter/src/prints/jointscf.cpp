// The print of the parametric SCFs of tubular joints: for every brace of
// every selected joint, each fatigue position of the brace at that joint
// as a record of two lines with the SCFs the fatigue check uses there and
// the geometry and choices they came from (SCF rule, weld side, joint
// type, symmetry, Marshall reduction, thickness correction, SN curve).
// The print computes nothing: the values are those of SCFMEM.
#include <cstdint>
#include <string>
#include <string_view>

#include "kolvanter/src/access/access.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/fatigue/posscf.h"
#include "kolvanter/src/prints/prints.h"
#include "kolvanter/src/prints/printsx.h"
#include "numlib/numconst.h"
#include "startup/print/zentax.h"
#include "startup/text/ftext.h"

namespace kolvanter::prints {

namespace {

constexpr float kScfDegrees = 180.0f / numlb::kPiSingle;

// One cell of the two-line record. The pair line and seq is the cell's address, and PutPosition
// writes by the same numbers, so a cell that moves here must move there too.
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

using BraceScfs = fatigue::PositionScfs;

// The steps run from opening the table, through its line count and cells, to closing the
// definition and activating it under the name it was opened with. The 2 given to PTNLIN matches
// the highest line number in kScfFields.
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
  // A KTT joint takes the brace values from other parameter places: diameter, thickness and angle
  // lie three further on (5 to 8, 6 to 9, 7 to 10) and the gap one further on (14 to 15). The
  // chord values, Par 1 to 4, are the same for every joint type.
  const bool ktt = strlib::Trimmed(b.JointType(k)) == "KTT";
  if (first) {
    text(1, 3, frame::SectionCode(b.SecType(k)));
    text(1, 4, b.Rule(k));
    text(2, 3, b.SecName(k));
    text(2, 4, b.JointType(k));
  }
  text(1, 5, b.PosText(k));
  real(1, 6, b.Par(18, k) * kScfDegrees);
  real(1, 7, b.Par(ktt ? 8 : 5, k));
  real(1, 8, b.Par(ktt ? 9 : 6, k));
  real(1, 9, b.Par(ktt ? 15 : 14, k));
  real(1, 10, b.reduction[k]);
  text(1, 11, b.SnName(k));
  // The first argument of Scf picks the load (1 axial, 5 in-plane, 6 out-of-plane bending) and the
  // second the hotspot. In-plane bending is taken at the crown, hotspot 7, and out-of-plane
  // bending at the saddle, hotspot 1.
  real(1, 12, b.Scf(1, 7, k));
  real(1, 13, b.Scf(1, 1, k));
  text(2, 5, b.Symmetry(k));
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
  // A record number of zero or less gives an empty name, so a brace without a chord needs no
  // special case.
  const auto name = [&](std::int32_t rec) {
    return rec > 0 ? frame::Left(dbx::GetText(f.memNam.get(), rec, 8)) : std::string();
  };
  zentax::PTPCVA(table, 1, 2, name(brace), s);
  zentax::PTPCVA(table, 2, 2, name(chord), s);
  // The caller passes the same b for every brace; this read refills it, and npos bounds the
  // indices used below.
  const std::size_t npos = b.Read(brace, printRoutines.scfmem);
  const auto ends = dbx::GetPair(f.memJnt.get(), brace, -1);
  bool written = false;
  for (std::size_t k = 0; k < npos; ++k) {
    if (!b.AtJoint(k, ends, joint) || b.RepeatsBothSides(k)) continue;
    // The comparison is exact and with the entry just before in the list as read, printed or not.
    // With rel 0, 0, 1 the entries 0 and 2 are first.
    const bool first = k == 0 || b.rel[k] != b.rel[k - 1];
    PutPosition(table, b, k, first, s);
    zentax::PTWREC(table, s);
    if (frame::Stopped()) return false;
    written = true;
  }
  // A brace with nothing printed gets no separating blank line, and true lets the print go on to
  // the next brace.
  if (!written) return true;
  zentax::PTRESV(table, 1, 1, s);
  if (frame::Stopped()) return false;
  return !frame::Line(table, std::string(8, ' '), s);
}

}  // namespace

// A user stop is no error: istat becomes 1 only when no joint iterator opens or when a table call
// has left s nonzero.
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
  // Reached after a user stop as well as at the end of the joints, so the iterator that OpenJoints
  // opened is closed on both ways out.
  access::JNTEND();
  if (s != 0) istat = 1;
}

}  // namespace kolvanter::prints
