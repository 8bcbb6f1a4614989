// The member data reports: geometry and material at each check position
// (MEMGM), stiffnesses at each element node (MEMST), end eccentricities
// (MEMEC), the data of the yield check (MEMYD) and of the stability check
// (MEMSD), each for the members of the dialog field "MemNam".
//
// The field handles are kept between prints and resolved again whenever
// another directory is current, so that a print after a change of
// superelement reads the members of the new one.
#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ds/settings/setlb.h"
#include "kolvanter/src/access/access.h"
#include "kolvanter/src/access/kvmpro.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/prints/prints.h"
#include "kolvanter/src/prints/printsx.h"
#include "kolvanter/src/session/kvpara.h"
#include "startup/msg/notika.h"
#include "startup/print/zentax.h"
#include "startup/text/ftext.h"
#include "startup/text/txtfix.h"

namespace kolvanter::prints {

namespace {

using frame::Left;
using frame::MemberHead;
using frame::OpenMembers;

// Each entry holds column number, heading, description, value type, width and decimals. The number
// is what the PTP calls in GeometryRows pass, so a column moved here has to be moved there too.
constexpr std::array<frame::Field, 9> kMgmFields{{
    {1, "Member", "Name of member", "A", 8, 0},
    {2, "Length", "Member length", "E", 9, 3},
    {3, "Joint/Po", "Joint name or position within the member", "A", 8, 0},
    {4, "Material", "Name of material", "A", 8, 0},
    {5, "Yield", "Yield strength", "E", 9, 3},
    {6, "Section", "Name of section", "A", 8, 0},
    {7, "ScTp", "Section type", "A", 4, 0},
    {8, "Diam/Hght", "Diameter or overall height of section", "E", 9, 3},
    {9, "Thick/Wid", "Thickness or overall width of section", "E", 9, 3},
}};

// Decimals 0 give the print-table module's default for the three
// neighbours of "Lateral Out".
constexpr std::array<frame::Field, 7> kMstFields{{
    {1, "Member", "Name of member", "A", 8, 0},
    {2, "Length", "Member length", "E", 9, 3},
    {3, "Joint/Po", "Joint name or position within the member", "A", 8, 0},
    {4, "Lateral Inp", "Lateral In-plane Stiffness", "E", 12, 0},
    {5, "Lateral Out", "Lateral Out-of-plane Stiffness", "E", 12, 3},
    {6, "Rotation Inp", "Rotational In-plane Stiffness", "E", 12, 0},
    {7, "Rotation Out", "Rotational Out-of-plane Stiffness", "E", 12, 0},
}};

// EccentricityRow fills columns 3 to 5 and 7 to 9 by offset from the first of each group, so the
// X, Y and Z columns of an end must stay adjacent and in that order.
constexpr std::array<frame::Field, 9> kMecFields{{
    {1, "Member", "Name of member", "A", 8, 0},
    {2, " Joint 1", "Joint End 1", "A", 8, 0},
    {3, " Ecc.1 X", "Eccentricity in End 1 Global X", "E", 10, 3},
    {4, " Ecc.1 Y", "Eccentricity in End 1 Global Y", "E", 10, 3},
    {5, " Ecc.1 Z", "Eccentricity in End 1 Global Z", "E", 10, 3},
    {6, " Joint 2", "Joint End 2", "A", 8, 0},
    {7, " Ecc.2 X", "Eccentricity in End 2 Global X", "E", 10, 3},
    {8, " Ecc.2 Y", "Eccentricity in End 2 Global Y", "E", 10, 3},
    {9, " Ecc.2 Z", "Eccentricity in End 2 Global Z", "E", 10, 3},
}};

// "HotSp" is an integer column here and is filled with PTPIVA.
constexpr std::array<frame::Field, 8> kMydFields{{
    {1, "Member", "Name of member", "A", 8, 0},
    {2, "Length", "Member length", "E", 9, 3},
    {3, "Joint/Po", "Joint name or position within the member", "A", 8, 0},
    {4, "HotSp", "Number of hotspots used in yield check", "I", 5, 0},
    {5, "Yield", "Yield strength", "E", 9, 3},
    {6, "SecType", "Section type", "A", 8, 0},
    {7, "Diam/Hght", "Diameter or overall height of section", "E", 9, 3},
    {8, "Thick/Wid", "Thickness or overall width of section", "E", 9, 3},
}};

// "HotSp" is a text column in this table, since StabilityBlock puts the count as left-adjusted
// text.
constexpr std::array<frame::Field, 8> kMsdFields{{
    {1, "Member", "Name of member", "A", 8, 0},
    {2, "Joint/Po", "Joint name or position along the member", "A", 8, 0},
    {3, "HotSp", "Number of hotspots used in yield check", "A", 5, 0},
    {4, "Yield", "Yield strength", "E", 9, 3},
    {5, "Young", "Youngs modulus", "E", 9, 3},
    {6, "SecType", "Section type", "A", 8, 0},
    {7, "Diam/Hght", "Diameter or overall height of section", "E", 9, 3},
    {8, "Thick/Wid", "Thickness or overall width of section", "E", 9, 3},
}};

// Room for the stiffnesses of a member: four values for each of up to
// 151 nodes.
constexpr std::int32_t kStiffnessRoom = 604;
// A stiffness the member does not hold reads as "not given".
constexpr float kNoStiffness = -1.0f;

// The field handles of the member reports.
struct MemberFields {
  // MEM.JNT gives the record numbers of the two end joints, and these numbers are then used to
  // read JNT.NAM.
  dbx::Cached nam{"MEM.NAM"}, jnt{"MEM.JNT"}, jntNam{"JNT.NAM"}, stf{"MEM.STF"};
};
MemberFields memberFields;

// The check positions of a member with what the rows show at each: the
// section type, section and material names, and the geometry, property
// and material vectors (the last three in the shared area kvmpro, where
// the stability lookup finds them).
struct Positions {
  // Held within 0 to kMaxPositions by ReadPositions; only the first n entries of rel are
  // meaningful.
  std::int32_t n = 0;
  std::array<float, session::kMaxPositions> rel{};
  // The type texts are read for every report, but sec and mat stay empty unless ReadPositions was
  // called with NAMES, so they must not be indexed otherwise.
  std::vector<std::string> type, sec, mat;
  float geo(std::int32_t i, int k) const { return access::kvmpro.sgeo[access::Kvmpro::At(k, i + 1)]; }
  // The material vector, in spite of the member's name; the tables show value 6 as yield strength
  // and value 1 as Young's modulus.
  float mpro(std::int32_t i, int k) const { return access::kvmpro.smat[access::Kvmpro::At(k, i + 1)]; }
};

// Reads one text of 8 characters for each position into a single blank buffer and cuts it up: with
// three positions the buffer has 24 characters and the second text is characters 8 to 15. The
// texts keep their padding, so they are trimmed before a comparison.
std::vector<std::string> TextsAt(std::string_view code, std::int32_t rec, const Positions& p) {
  std::string chars(static_cast<std::size_t>(std::max(p.n, 1)) * 8, ' ');
  std::int32_t st = 0;
  if (p.n > 0) access::KGTMCV(code, rec, p.n, p.rel, ds::DsTexts{chars, 8}, st);
  std::vector<std::string> v;
  for (std::int32_t i = 0; i < p.n; ++i) v.push_back(chars.substr(static_cast<std::size_t>(i) * 8, 8));
  return v;
}

// INTO must have room for p.n vectors of kVectorLength values. That part is zeroed first, so that
// a value the read does not set shows as 0 and not as the previous member's. Without positions the
// shared area is left as it was.
void VectorsAt(std::string_view code, std::int32_t rec, const Positions& p, std::span<float> into) {
  if (p.n <= 0) return;
  std::int32_t nout = session::kVectorLength, st = 0;
  std::fill_n(into.begin(), static_cast<std::size_t>(p.n) * session::kVectorLength, 0.0f);
  access::KGTMRM(code, rec, p.n, p.rel, nout, into, st);
}

// NAMES texts: which of "TYP", "SEC", "MAT" to read; PRO also the
// section properties.
Positions ReadPositions(std::int32_t rec, bool names, bool pro) {
  Positions p;
  access::GTMPOS(rec, p.n, p.rel);
  // Must come before the reads below, which size their buffers and loops from p.n; a negative
  // count becomes 0 and gives no rows.
  p.n = std::clamp(p.n, 0, session::kMaxPositions);
  p.type = TextsAt("TYP", rec, p);
  // Only the geometry report shows section and material names; the others spare these two reads.
  if (names) {
    p.sec = TextsAt("SEC", rec, p);
    p.mat = TextsAt("MAT", rec, p);
  }
  VectorsAt("GEO", rec, p, access::kvmpro.sgeo);
  // Wanted by the stability report only, whose lookup in ReadStability needs the vectors of this
  // member in kvmpro.
  if (pro) VectorsAt("PRO", rec, p, access::kvmpro.spro);
  VectorsAt("MAT", rec, p, access::kvmpro.smat);
  return p;
}

// The number of hot spots of each position that take part in the yield
// check (flag 1), within the count of flags the sections hold.
std::vector<int> YieldHotSpots(std::int32_t rec, const Positions& p) {
  std::vector<int> count(static_cast<std::size_t>(p.n), 0);
  if (p.n <= 0) return count;
  // One row of kMaxHotSpots flags for each position, laid end to end.
  std::vector<std::int32_t> flags(static_cast<std::size_t>(p.n) * session::kMaxHotSpots, 0);
  std::int32_t nout = session::kMaxHotSpots;
  access::KGTMIM("CFL", rec, p.n, p.rel, nout, flags);
  // The count that comes back limits how many flags of a row are looked at, while the distance
  // between rows stays kMaxHotSpots. The clamp keeps the inner loop inside its row.
  const std::int32_t m = std::clamp(nout, 0, session::kMaxHotSpots);
  for (std::int32_t i = 0; i < p.n; ++i)
    for (std::int32_t h = 0; h < m; ++h)
      if (flags[static_cast<std::size_t>(i * session::kMaxHotSpots + h)] == 1) ++count[static_cast<std::size_t>(i)];
  return count;
}

// Height or diameter and width or thickness of a position's section from
// its geometry G (1-based values).  SHOWN false for a general section,
// whose cells stay blank.  The stability table gives "GTONP" its height
// and width; the other tables show 0 for it, as for any type they do not
// know.
struct Dims {
  // True by default, so that the empty result for an unknown type prints as two zeros; only
  // "GBEAMG" suppresses the cells.
  bool shown = true;
  float d = 0.0f, t = 0.0f;
};
// The vector numbers differ by type: a pipe takes values 2 and 3, the other types take value 1 as
// height. Where two widths are stored the larger is given: a "GIORHR" with g(1) = 300, g(3) = 150
// and g(5) = 200 shows 300 and 200.
Dims SectionDims(std::string_view type, const Positions& p, std::int32_t i, bool tonpDims) {
  const std::string_view ty = strlib::Trimmed(type);
  auto g = [&](int k) { return p.geo(i, k); };
  if (ty == "GBEAMG") return {false, 0.0f, 0.0f};
  if (ty == "GPIPE") return {true, g(2), g(3)};
  if (ty == "GUSYI") return {true, g(1), std::max(g(3), g(6))};
  if (ty == "GIORHR") return {true, g(1), std::max(g(3), g(5))};
  if (ty == "GBOX") return {true, g(1), g(5)};
  if (ty == "GBARM") return {true, g(1), std::max(g(2), g(3))};
  if (ty == "GLSECR" || ty == "GCHANR" || ty == "GDOBO" || (tonpDims && ty == "GTONP"))
    return {true, g(1), g(3)};
  return {};
}

// The second figure goes into the column after SEQD, so the two must be neighbours in the field
// list: 8 and 9 in MEMGM, 7 and 8 in MEMYD and MEMSD.
void PutDims(int table, int seqD, const Dims& dims, int& s) {
  if (!dims.shown) return;
  zentax::PTPRVA(table, 1, seqD, dims.d, s);
  zentax::PTPRVA(table, 1, seqD + 1, dims.t, s);
}

// The table heading: the nomenclature, BLANKS blank lines and, when
// PAGE, a page break unless the first record fits.  False when the user
// stopped.
bool Heading(int table, int blanks, bool page, int& s) {
  zentax::PTNOMN(table, s);
  // A false result makes the report skip its member loop but still reach CloseMembers, so the
  // member selection is ended in either case.
  if (frame::Stopped()) return false;
  for (int k = 0; k < blanks; ++k)
    if (frame::Line(table, " ", s)) return false;
  // MEMSD leaves here, because StabilityBlock makes the PTNPAG call itself for every member.
  if (!page) return true;
  zentax::PTNPAG(table, 2, s);
  return !frame::Stopped();
}

// True when the user stopped, the opposite sense of the row functions, which therefore return its
// negation.
bool WriteRecord(int table, int& s) {
  zentax::PTWREC(table, s);
  return frame::Stopped();
}

// Counterpart of a successful OpenMembers. The print status S is handed through all the calls of a
// report and judged only here: any value but 0 turns istat into 1.
void CloseMembers(int s, int& istat) {
  access::MEMEND();
  if (s != 0) istat = 1;
}

// ---- MEMGM ---------------------------------------------------------------------------

// One member's rows; false when the user stopped.
bool GeometryRows(int table, const MemberHead& m, int& s) {
  const Positions p = ReadPositions(m.rec, true, false);
  // A member without positions gets a message in place of rows, and the result is true so that the
  // loop goes on with the next member.
  if (p.n == 0) {
    notika::MSGPUT("Error detected in data stored for member $$$$$$$$");
    notika::MSGFTX(m.name);
    notika::MSGUSE(1);
    return true;
  }
  // One line for each position and one for the blank line that closes the member: three positions
  // ask for 4.
  zentax::PTRESV(table, p.n + 1, 1, s);
  if (frame::Stopped()) return false;
  // Name and length are put once, ahead of the loop, so they appear on the member's first row
  // only.
  zentax::PTPCVA(table, 1, 1, Left(m.name), s);
  zentax::PTPRVA(table, 1, 2, m.length, s);
  for (std::int32_t i = 0; i < p.n; ++i) {
    const std::string& type = p.type[static_cast<std::size_t>(i)];
    zentax::PTPCVA(table, 1, 3, frame::PositionLabel(p.rel[static_cast<std::size_t>(i)], m.j1, m.j2), s);
    zentax::PTPCVA(table, 1, 4, Left(p.mat[static_cast<std::size_t>(i)]), s);
    zentax::PTPRVA(table, 1, 5, p.mpro(i, 6), s);
    zentax::PTPCVA(table, 1, 6, Left(p.sec[static_cast<std::size_t>(i)]), s);
    zentax::PTPCVA(table, 1, 7, frame::SectionCode(type), s);
    PutDims(table, 8, SectionDims(type, p, i, false), s);
    if (WriteRecord(table, s)) return false;
  }
  return !frame::Line(table, " ", s);
}

// ---- MEMST ---------------------------------------------------------------------------

bool StiffnessRows(int table, const MemberHead& m, int& s) {
  std::array<std::int32_t, session::kMaxSegments + 1> ids{}, segs{};
  std::array<float, session::kMaxSegments + 1> lens{}, rel{};
  std::int32_t nele = 0;
  access::GTELEN(m.rec, "BY-ELE", nele, ids, lens, rel, segs);
  // A chain of elements has one node more than it has elements: 3 elements give 4 nodes. The clamp
  // keeps the count within the arrays above.
  const std::int32_t n = std::clamp(nele, 0, session::kMaxSegments) + 1;
  // Values the record does not hold (a member of several elements may keep
  // the values of one) show as not given.
  std::vector<float> stf = dbx::GetReals(memberFields.stf.get(), m.rec, kStiffnessRoom);
  // Brings the list to exactly four values a node, filling up with -1 or dropping what is over, so
  // that the index in the loop below cannot run past the end: with 3 nodes there are 12 values and
  // the highest index is 3 * 3 + 3 - 1 = 11.
  stf.resize(static_cast<std::size_t>(4 * n), kNoStiffness);
  zentax::PTRESV(table, n, 1, s);
  if (frame::Stopped()) return false;
  zentax::PTPCVA(table, 1, 1, Left(m.name), s);
  zentax::PTPRVA(table, 1, 2, m.length, s);
  for (std::int32_t i = 1; i <= n; ++i) {
    // The end nodes carry the joint names and those between are numbered from 1: four nodes read
    // joint 1, Int-1, Int-2, joint 2.
    const std::string label = i == 1 ? Left(m.j1) : i == n ? Left(m.j2) : "Int-" + strlib::IntText(i - 1);
    zentax::PTPCVA(table, 1, 3, label, s);
    // The values are ordered by stiffness kind first and node second, so a row picks one from each
    // of four blocks of n. With 3 nodes, the second kind at node 2 is index 1 * 3 + 2 - 1 = 4.
    for (int b = 0; b < 4; ++b)
      zentax::PTPRVA(table, 1, 4 + b, stf[static_cast<std::size_t>(b * n + i - 1)], s);
    if (WriteRecord(table, s)) return false;
  }
  return !frame::Line(table, " ", s);
}

// ---- MEMEC ---------------------------------------------------------------------------

bool EccentricityRow(int table, const MemberHead& m, int& s) {
  std::array<float, 6> ecc{};
  std::int32_t st = 0;
  access::GTMECC(m.rec, ecc, st);
  // Two lines: the blank one and the single row of the member.
  zentax::PTRESV(table, 2, 1, s);
  if (frame::Stopped()) return false;
  zentax::PTPCVA(table, 1, 1, Left(m.name), s);
  zentax::PTPCVA(table, 1, 2, m.j1, s);
  zentax::PTPCVA(table, 1, 6, m.j2, s);
  // The first three values belong to end 1 and the last three to end 2, each in the order X, Y, Z.
  for (int k = 0; k < 3; ++k) {
    zentax::PTPRVA(table, 1, 3 + k, ecc[static_cast<std::size_t>(k)], s);
    zentax::PTPRVA(table, 1, 7 + k, ecc[static_cast<std::size_t>(3 + k)], s);
  }
  // The blank line comes before the row here, while the other member reports put it after their
  // rows. The record is already filled at this point and is written next.
  if (frame::Line(table, " ", s)) return false;
  return !WriteRecord(table, s);
}

// ---- MEMYD ---------------------------------------------------------------------------

bool YieldRows(int table, const MemberHead& m, int& s) {
  // Neither names nor section properties are asked for, so p.sec and p.mat are empty in this
  // function.
  const Positions p = ReadPositions(m.rec, false, false);
  const std::vector<int> hot = YieldHotSpots(m.rec, p);
  // The extra line is the closing record written after the loop; a member without positions asks
  // for that one line alone.
  zentax::PTRESV(table, p.n + 1, 1, s);
  if (frame::Stopped()) return false;
  zentax::PTPCVA(table, 1, 1, Left(m.name), s);
  zentax::PTPRVA(table, 1, 2, m.length, s);
  for (std::int32_t i = 0; i < p.n; ++i) {
    const std::string& type = p.type[static_cast<std::size_t>(i)];
    zentax::PTPCVA(table, 1, 3, frame::PositionLabel(p.rel[static_cast<std::size_t>(i)], m.j1, m.j2), s);
    zentax::PTPIVA(table, 1, 4, hot[static_cast<std::size_t>(i)], s);
    zentax::PTPRVA(table, 1, 5, p.mpro(i, 6), s);
    zentax::PTPCVA(table, 1, 6, strlib::Padded(frame::SectionCode(type), 16), s);
    PutDims(table, 7, SectionDims(type, p, i, false), s);
    if (WriteRecord(table, s)) return false;
  }
  // The record is blank by now, or holds the name and length of a member
  // without positions.
  return !WriteRecord(table, s);
}

// ---- MEMSD ---------------------------------------------------------------------------

// The labels of the parameter lines, 49 characters each; a continuation
// line stands under the line before it.
constexpr std::string_view kLabelLength = "Member length between joints ........... L     : ";
constexpr std::string_view kLabelK = "Effective length factor ................ Ky    : ";
// The labels without a symbol serve the case where a mode text stands in place of the numbers, on
// one line for both axes.
constexpr std::string_view kLabelKMode = "Effective length factor ................       : ";
constexpr std::string_view kLabelCm = "Moment amplification reduction factor .. Cmy   : ";
constexpr std::string_view kLabelCmMode = "Moment amplification reduction factor ..       : ";
constexpr std::string_view kLabelLy = "Buckling length ........................ Ly    : ";
constexpr std::string_view kLabelCb = "Lateral buckling factor ................ Cb    : ";
constexpr std::string_view kLabelLb = "Unsupported flange length .............. Lb    : ";
constexpr std::string_view kLabelSl = "Slenderness ratio ...................... Slmax : ";
constexpr std::string_view kLabelFb = "Fabrication method ..................... Fb    : ";
constexpr std::string_view kLabelBc = "Buckling curve ......................... Bcy   : ";
constexpr std::string_view kLabelLh = "Spacing between ring stiffeners .......  Lh    : ";
constexpr std::string_view kLabelFlo = "Flooding status when immersed........... Flo   : ";
constexpr std::string_view kLabelCom = "Use of Commentary wrt. axial compression       : ";
constexpr std::string_view kLabelA = "Spacing between transverse stiffeners .. a     : ";
constexpr std::size_t kLabelWidth = 49;
// The value starts here, beyond the 49 characters of the label.
constexpr int kValueColumn = 51;
constexpr std::size_t kParameterLine = 72;
// Keeps the colons and values of all parameter lines in one column: a label edited to another
// length does not compile. The texts given to Continued are not covered and must be 8 characters
// long.
static_assert(kLabelLength.size() == kLabelWidth && kLabelK.size() == kLabelWidth &&
              kLabelKMode.size() == kLabelWidth && kLabelCm.size() == kLabelWidth &&
              kLabelCmMode.size() == kLabelWidth && kLabelLy.size() == kLabelWidth &&
              kLabelCb.size() == kLabelWidth && kLabelLb.size() == kLabelWidth &&
              kLabelSl.size() == kLabelWidth && kLabelFb.size() == kLabelWidth &&
              kLabelBc.size() == kLabelWidth && kLabelLh.size() == kLabelWidth &&
              kLabelFlo.size() == kLabelWidth && kLabelCom.size() == kLabelWidth &&
              kLabelA.size() == kLabelWidth);

// 41 blanks and a text of 8 characters such as "Kz    : " make the 49 of a full label, which sets
// the symbol right under the one above.
std::string Continued(std::string_view text) { return std::string(41, ' ') + std::string(text); }

// The stability record of a member: mode texts M(1..10) and values
// R(1..16).
struct Stability {
  // One entry more than the highest number used, here and in r, so that texts and values can be
  // addressed from 1; entry 0 stays unused.
  std::array<std::string, 16> m;
  std::array<float, 17> r{};
  // The texts are 21 characters wide and padded, hence the trim before the comparison.
  bool manual(int k) const { return strlib::Trimmed(m[static_cast<std::size_t>(k)]) == "MANUAL"; }
};

// Call it after ReadPositions with PRO for the same member, since the lookup works on the vectors
// that leaves in kvmpro.
Stability ReadStability(std::int32_t rec, std::string_view code) {
  constexpr std::int32_t kTexts = 15, kTextLen = 21;
  std::string chars(static_cast<std::size_t>(kTexts * kTextLen), ' ');
  std::array<float, 16> values{};
  access::GTMBKL(rec, "STABILITY", code, values, ds::DsTexts{chars, kTextLen});
  Stability b;
  // Cuts the buffer into texts numbered from 1: text 4 starts at character 3 * 21 = 63.
  for (int k = 1; k <= kTexts; ++k)
    b.m[static_cast<std::size_t>(k)] = chars.substr(static_cast<std::size_t>((k - 1) * kTextLen), kTextLen);
  // Shifts the values by one, so that r[1] is the first value delivered.
  for (int k = 1; k <= 16; ++k) b.r[static_cast<std::size_t>(k)] = values[static_cast<std::size_t>(k - 1)];
  return b;
}

// Cuts the line at 72 characters; a shorter line is not padded.
std::string ParameterLine(std::string_view label, std::string_view value) {
  std::string line = frame::At(std::string(label), kValueColumn, value);
  line.resize(std::min(line.size(), kParameterLine));
  return line;
}

std::vector<std::string> ParameterLines(const Stability& b, std::string_view firstType,
                                        std::string_view code) {
  // Type and code come with trailing blanks and are compared whole below, so both are trimmed
  // first.
  const std::string_view ty = strlib::Trimmed(firstType);
  const std::string_view co = strlib::Trimmed(code);
  const bool pipe = ty == "GPIPE";
  auto f73 = [](float v) { return frame::Real(v, "(F7.3)"); };
  auto e103 = [](float v) { return frame::Real(v, "(1PE10.3)"); };
  // The value when mode text K is "MANUAL", else the mode text itself.
  auto manualOr = [&](int k, const std::string& value) {
    return b.manual(k) ? value : b.m[static_cast<std::size_t>(k)];
  };
  auto r = [&](int k) { return b.r[static_cast<std::size_t>(k)]; };
  std::vector<std::string> lines;
  auto add = [&](std::string_view label, const std::string& value) {
    lines.push_back(ParameterLine(label, value));
  };
  add(kLabelLength, e103(r(11)));
  // Mode text 4 governs both axes: "MANUAL" gives one line each for Ky and Kz, anything else a
  // single line with the mode text. Mode text 7 does the same for Cmy and Cmz.
  if (b.manual(4)) {
    add(kLabelK, f73(r(4)));
    add(Continued("Kz    : "), f73(r(5)));
  } else {
    add(kLabelKMode, b.m[4]);
  }
  if (b.manual(7)) {
    add(kLabelCm, f73(r(8)));
    add(Continued("Cmz   : "), f73(r(9)));
  } else {
    add(kLabelCmMode, b.m[7]);
  }
  // The buckling lengths have a mode text each, 5 and 6, so one axis may show a number while the
  // other shows its mode.
  add(kLabelLy, manualOr(5, e103(r(6))));
  add(Continued("Lz    : "), manualOr(6, e103(r(7))));
  // Mode numbers and value numbers do not run in parallel: Cb pairs mode 9 with value 3, and Lb
  // pairs mode 8 with value 1.
  if (!pipe) {
    add(kLabelCb, manualOr(9, f73(r(3))));
    add(kLabelLb, manualOr(8, e103(r(1))));
  }
  // The largest ratio, value 14, is shown ahead of those of the two axes, values 12 and 13.
  add(kLabelSl, f73(r(14)));
  add(Continued("Sly   : "), f73(r(12)));
  add(Continued("Slz   : "), f73(r(13)));
  if (!pipe) add(kLabelFb, b.m[3]);
  // Only these two codes show buckling curves, and the curve names are printed as stored, without
  // a mode.
  if (co == "NPD-NS3472" || co == "NOR-EURO") {
    add(kLabelBc, b.m[1]);
    add(Continued("Bcz   : "), b.m[2]);
  }
  // One stored spacing with two meanings: between ring stiffeners for a pipe, between transverse
  // stiffeners for the types below. A pipe is not among those types, so it is never shown twice.
  const std::string spacing = manualOr(10, e103(r(2)));
  if (pipe) {
    add(kLabelLh, spacing);
    add(kLabelFlo, r(10) < 0.5f ? "Non-flooded" : "Flooded");
  }
  // The flag is a real number tested against 0.5 and works in reverse: 0 reads "Include", 1 reads
  // "Exclude".
  if (co == "NORSOK") add(kLabelCom, r(16) < 0.5f ? "Include" : "Exclude");
  // The WSD and NOR-EURO codes show the spacing for all four types, LRFD for "GIORHR" only: a
  // "GBOX" gets the line under API-AISC-WSD but not under API-AISC-LRFD.
  const bool stiffened = ty == "GIORHR" || ty == "GUSYI" || ty == "GCHANR" || ty == "GBOX";
  if ((co == "API-AISC-LRFD" && ty == "GIORHR") ||
      ((co == "API-AISC-WSD" || co == "NOR-EURO") && stiffened))
    add(kLabelA, spacing);
  return lines;
}

// One member's block; false when the user stopped.
bool StabilityBlock(int table, const MemberHead& m, std::string_view code, bool first, int& s) {
  // Must precede ReadStability, which relies on the section properties read here.
  const Positions p = ReadPositions(m.rec, false, true);
  const std::vector<int> hot = YieldHotSpots(m.rec, p);
  const Stability b = ReadStability(m.rec, code);
  // The section type at the first position decides the lines for the whole member. Without
  // positions the type is empty and the member is treated as something other than a pipe.
  const std::vector<std::string> lines =
      ParameterLines(b, p.n > 0 ? std::string_view(p.type[0]) : std::string_view(), code);
  // The size of the block depends on its parameter lines, which is why they are built before
  // anything is printed. A pipe under NORSOK with no "MANUAL" mode has 11 lines, so with 3
  // positions 3 + 11 + 4 = 18 are reserved.
  if (!first) {
    zentax::PTRESV(table, p.n + static_cast<int>(lines.size()) + 4, 0, s);
    if (frame::Stopped()) return false;
  }
  zentax::PTNPAG(table, 2, s);
  if (frame::Stopped()) return false;
  zentax::PTPCVA(table, 1, 1, Left(m.name), s);
  for (std::int32_t i = 0; i < p.n; ++i) {
    const std::string& type = p.type[static_cast<std::size_t>(i)];
    zentax::PTPCVA(table, 1, 2, frame::PositionLabel(p.rel[static_cast<std::size_t>(i)], m.j1, m.j2), s);
    std::string count(5, ' ');
    int used = 0;
    strlib::TXTINT(hot[static_cast<std::size_t>(i)], "Left", count, 5, used);
    zentax::PTPCVA(table, 1, 3, count, s);
    zentax::PTPRVA(table, 1, 4, p.mpro(i, 6), s);
    zentax::PTPRVA(table, 1, 5, p.mpro(i, 1), s);
    zentax::PTPCVA(table, 1, 6, frame::SectionCode(type), s);
    PutDims(table, 7, SectionDims(type, p, i, true), s);
    if (WriteRecord(table, s)) return false;
  }
  // Separates the rows from the parameter lines with an empty record; for a member without
  // positions this record carries the name.
  if (WriteRecord(table, s)) return false;
  for (const std::string& line : lines)
    if (frame::Line(table, line, s)) return false;
  if (frame::Line(table, " ", s)) return false;
  return !frame::Line(table, " ", s);
}

// The loop of a member report: ROWS prints one member, false when the
// user stopped.
template <typename Rows>
void EachMember(Rows rows) {
  // MEMNXT moves REC on from member to member and sets it to -1 after the last. The selection has
  // to be opened with OpenMembers before, and the caller ends it afterwards.
  for (std::int32_t rec = 0;;) {
    access::MEMNXT(rec);
    if (rec == -1) return;
    if (!rows(frame::ReadMember(rec))) return;
  }
}

}  // namespace

namespace frame {

// True leaves the selection open, and the caller owes a MEMEND. False means that no member matches
// "MemNam": istat is 1 and there is nothing to end.
bool OpenMembers(int& istat) {
  istat = 0;
  strlib::FText<8> name;
  int st = 0;
  access::GTTXTR("MemNam", name.span(), st);
  std::int32_t it = 0;
  access::MEMFST(name.view(), it);
  // The record found is only tested; the report loops fetch their members themselves with MEMNXT.
  if (it != -1) return true;
  istat = 1;
  return false;
}

MemberHead ReadMember(std::int32_t rec) {
  MemberHead m;
  m.rec = rec;
  m.name = dbx::GetText(memberFields.nam.get(), rec, 8);
  // An end without a joint reads as -1, and its name becomes 8 blanks instead of a read from
  // JNT.NAM.
  const auto j = dbx::GetPair(memberFields.jnt.get(), rec, -1);
  const dbx::Fld& jn = memberFields.jntNam.get();
  m.j1 = j[0] > 0 ? dbx::GetText(jn, j[0], 8) : std::string(8, ' ');
  m.j2 = j[1] > 0 ? dbx::GetText(jn, j[1], 8) : std::string(8, ' ');
  access::GTMLEN(rec, m.length);
  return m;
}

}  // namespace frame

void PRIMGM(int& istat) {
  // With no member to show, the report returns before a table is defined.
  if (!OpenMembers(istat)) return;
  int table = 0, s = 0;
  frame::DefineTable("MEMGM", "Member geometry and material", kMgmFields, table, s);
  if (Heading(table, 2, true, s))
    EachMember([&](const MemberHead& m) { return GeometryRows(table, m, s); });
  CloseMembers(s, istat);
}

void PRIMST(int& istat) {
  if (!OpenMembers(istat)) return;
  int table = 0, s = 0;
  frame::DefineTable("MEMST", "Member stiffnesses", kMstFields, table, s);
  if (Heading(table, 2, true, s))
    EachMember([&](const MemberHead& m) { return StiffnessRows(table, m, s); });
  CloseMembers(s, istat);
}

void PRIMEC(int& istat) {
  if (!OpenMembers(istat)) return;
  int table = 0, s = 0;
  frame::DefineTable("MEMEC", "Member Eccentricity Data", kMecFields, table, s);
  // One blank line is enough in this heading, as EccentricityRow puts another before each row.
  if (Heading(table, 1, true, s))
    EachMember([&](const MemberHead& m) { return EccentricityRow(table, m, s); });
  CloseMembers(s, istat);
}

void PRIMYD(int& istat) {
  if (!OpenMembers(istat)) return;
  int table = 0, s = 0;
  frame::DefineTable("MEMYD", "Member yield data", kMydFields, table, s);
  if (Heading(table, 2, true, s))
    EachMember([&](const MemberHead& m) { return YieldRows(table, m, s); });
  CloseMembers(s, istat);
}

void PRIMSD(int& istat) {
  // The code of practice appears in the title and also selects the stability values and parameter
  // lines of every member.
  strlib::FText<16> code;
  setlb::DAGETC("CODE OF PRACTICE", code.span());
  if (!OpenMembers(istat)) return;
  int table = 0, s = 0;
  // Kept in a variable of its own because titles only holds views; the text has to outlive the
  // DefineTable call.
  const std::string second = "code of practice: " + std::string(code.view());
  const std::string_view titles[] = {"Member stability data for", second};
  frame::DefineTable("MEMSD", titles, kMsdFields, table, s);
  // Only the first block goes without a PTRESV of its own; the flag falls after that member,
  // whether or not the user stopped in it.
  bool first = true;
  if (Heading(table, 4, false, s))
    EachMember([&](const MemberHead& m) {
      const bool more = StabilityBlock(table, m, code.view(), first, s);
      first = false;
      return more;
    });
  CloseMembers(s, istat);
}

}  // namespace kolvanter::prints
