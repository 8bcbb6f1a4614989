// The PRINT command of the wind module: the module's input and the model
// data it read from the results interface file, as one report of text
// lines through the print table "WIND FAT" on the print destination.
// The table is defined again only when the print settings changed since
// it was defined last; otherwise a new print goes on in the same table.
//
// Each line is built in a blank text of 80 characters: literals from
// column 1, numbers in fixed fields (cA-B: columns A to B).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ds/settings/setlb.h"
#include "kolvanter/src/session/kvmsg.h"
#include "startup/msg/notika.h"
#include "startup/print/zentax.h"
#include "startup/text/ftext.h"
#include "startup/text/txtfix.h"
#include "ui/cbk/store.h"
#include "wind/kwcmd.h"
#include "wind/kwcomn.h"
#include "wind/kwmodel.h"
#include "wind/kwsel.h"

namespace zephran {

namespace {

using notika::MSGADT;
using notika::MSGPUT;
using notika::MSGUSE;

// The name is blank-filled to 10 characters once here, so that the begin, finish and attach calls
// in DefineTable all pass the same text.
const std::string kTable = strlib::Padded("WIND FAT", 10);

// One line of the report.
struct PLine {
  // At keeps this length and cuts what does not fit, while Field lengthens the line when a
  // number's field reaches past its end.
  std::string s = std::string(80, ' ');
  explicit PLine(std::string_view text = {}) { At(1, text); }
  // Columns count from 1. Text that would run past the end is cut: at column 78 of an 80-character
  // line there is room for 3 characters. A column beyond the end writes nothing.
  PLine& At(int col, std::string_view text) {
    const std::size_t at = static_cast<std::size_t>(col - 1);
    if (at < s.size()) s.replace(at, std::min(text.size(), s.size() - at), text.substr(0, s.size() - at));
    return *this;
  }
  // The span points into the line's own string, so it must be used before the next call that could
  // lengthen the line. Field(75, 10) needs 84 characters, so an 80-character line is first widened
  // with blanks.
  std::span<char> Field(int from, int width) {
    if (static_cast<std::size_t>(from - 1 + width) > s.size()) s.resize(static_cast<std::size_t>(from - 1 + width), ' ');
    return {s.data() + from - 1, static_cast<std::size_t>(width)};
  }
  // An integer right-aligned in columns FROM to TO, or from FROM on.
  PLine& IntR(int from, int to, int v) {
    int used = 0;
    strlib::TXTINT(v, "R", Field(from, to - from + 1), to - from + 1, used);
    return *this;
  }
  // Unlike IntR, the second argument is a width and not an end column: IntL(27, 20, v) covers
  // columns 27 to 46.
  PLine& IntL(int from, int width, int v) {
    int used = 0;
    strlib::TXTINT(v, "L", Field(from, width), width, used);
    return *this;
  }
  // The style is either the word "Pretty" or a Fortran edit descriptor in parentheses such as
  // "(F7.2)". With a descriptor, the columns given should be as wide as the descriptor asks for.
  PLine& RealR(int from, int to, float v, std::string_view style) {
    int used = 0;
    strlib::TXTREA(v, "R", style, 0, Field(from, to - from + 1), to - from + 1, used);
    return *this;
  }
  PLine& RealL(int from, int width, float v, std::string_view style = "Pretty") {
    int used = 0;
    strlib::TXTREA(v, "L", style, 0, Field(from, width), width, used);
    return *this;
  }
};

// The table number is copied in when the report is made, so a Report must be built after any new
// definition of the table, as Accept does.
struct Report {
  int table = 0;
  void Put(std::string_view text) const {
    int st = 0;
    zentax::PTWLIN(table, text.empty() ? std::string_view(" ") : text, st);
  }
  // Trailing blanks are dropped. On an all-blank line find_last_not_of gives npos, and npos + 1
  // wraps to 0, so the text becomes empty and the other Put writes a single blank instead.
  void Put(const PLine& l) const { Put(std::string_view(l.s).substr(0, l.s.find_last_not_of(' ') + 1)); }
  void Blank() const { Put(" "); }
  // An empty line, the title and its rule; two empty lines when WIDE.
  void Title(std::string_view title, bool twoBlanks = false) const {
    Blank();
    if (twoBlanks) Blank();
    Put(title);
    Put(std::string(title.size(), '='));
  }
};

// The ranges of the request: first and last, and whether the choice named
// nothing that exists.
struct Range {
  // When a choice turns out undefined, first and last still span everything, so a section has to
  // test the flag before it loops. With nothing present at all the default 1 to 1 stands with the
  // flag clear, so the sections test their count before the flag.
  int first = 1, last = 1;
  bool undefined = false;
};

// The values index printChoice, printNumber, kChoiceIds, kNumberIds and the result of Ranges
// alike, so a change of order has to be made in all of them.
enum Choice : int { kMember = 0, kJoint = 1, kDirection = 2, kMode = 3, kLoadCase = 4 };

constexpr std::array<std::string_view, 5> kChoiceIds = {"SelMmb", "SelJnt", "SelDir", "SelMod", "SelLoc"};
constexpr std::array<std::string_view, 5> kNumberIds = {"MmbNum", "JntNum", "DirNum", "ModNum", "LocNum"};
// The position of an identifier is its index in printGroup and kGroupNames and its case number in
// the switch of Accept; the three orders have to stay in step.
constexpr std::array<std::string_view, 14> kGroupIds = {"JntCrd", "MmbDat", "WndPar", "VrtPar", "WndSNc",
                                                        "WndScf", "EigVal", "EigFrc", "WndLdc", "StaFrc",
                                                        "MstDof", "SumLoa", "RunScn", "StrPrn"};
constexpr std::array<std::string_view, 14> kGroupNames = {
    "Joint coordinates", "Member data", "Wind parameters", "Vortex wind parameters",
    "SN curves", "Stress concentration factors", "Eigenvalues and eigenmodes", "Eigenmode element forces",
    "Static wind load cases", "Static element forces", "Static nodal point wind loads",
    "Sum of static wind loads", "Run Scenario", "Stress Print Options"};

// A choice is either "All" or begins with "No."; in the second case the wanted number stands in
// printNumber at the same index.
bool ByNumber(int k) { return strlib::Trimmed(windState.printChoice[static_cast<std::size_t>(k)].view()).starts_with("No."); }
int Number(int k) { return windState.printNumber[static_cast<std::size_t>(k)]; }

// The device of the destination looked up; false (told, STATUS the print
// module's error) when it does not exist.
bool DeviceThere(int destin, int& status) {
  const std::string_view name = destin == 1 ? "SCREEN" : destin == 2 ? "FILE" : destin == 3 ? "CSVFILE" : "";
  // A destination code other than 1, 2 or 3 has no device name here and passes without a look-up.
  if (name.empty()) return true;
  int unit = 0, st = 0;
  zentax::PTGOUN(strlib::Padded(name, 8), unit, st);
  if (st == 0) return true;
  MSGPUT(" ");
  MSGUSE(0);
  strlib::FText<80> text;
  zentax::PTEMSG(st, text.span());
  MSGPUT("Error return from subroutine PTGOUN called in ");
  MSGADT(0, "KWFPIN.");
  MSGPUT("Failed to get print device unit number. Input");
  MSGADT(1, "device name =");
  MSGADT(1, name);
  MSGPUT("Error message:");
  MSGADT(1, strlib::Trimmed(text.view()));
  MSGADT(0, ".");
  MSGPUT(" ");
  MSGUSE(1);
  // The non-zero status makes KWFPIN return before it stores the new settings or touches the
  // table.
  status = st;
  return false;
}

void DefineTable(WindState& w) {
  int st = 0;
  zentax::PTRLIN();
  bool exists = false;
  zentax::PTBTAB(kTable, 3, w.printTable, exists, st);
  // A table of this name may be left from an earlier definition. It is finished and begun anew
  // until PTBTAB no longer reports it as existing, with at most five tries so that a table that
  // will not go cannot hold the run in a loop.
  for (int guard = 0; exists && guard < 5; ++guard) {
    zentax::PTFTAB(kTable, st);
    zentax::PTBTAB(kTable, 3, w.printTable, exists, st);
  }
  // The heading lines are filled to one common width of 44 characters, whatever the length of
  // their text.
  for (std::string_view h : {"Overview of:", "- Wind input data", "- Data read from Results Interface file",
                             "---------------------------------------"})
    zentax::PTTHLN(w.printTable, strlib::Padded(h, 44), st);
  zentax::PTBREC(w.printTable, st);
  zentax::PTNLIN(w.printTable, 1, st);
  zentax::PTNFLD(w.printTable, 1, 1, " ", " ", "A", st);
  zentax::PTDFLD(w.printTable, 1, 1, 79, 0, st);
  zentax::PTETAB(w.printTable, st);
  zentax::PTEREC(w.printTable, st);
  zentax::PTATAB(kTable, w.printTable, st);
}

// ---- the selection ---------------------------------------------------------------------

std::array<Range, 5> Ranges(const Report& out) {
  // Works out all five ranges in one go, before any section is printed. A number that does not
  // exist is therefore reported at the head of the print, even when the group it belongs to was
  // not asked for.
  const WindState& w = windState;
  std::array<Range, 5> r{};
  // Writes the reason into the report itself and sets the flag; the section concerned later prints
  // its own short line in place of the rows.
  const auto fail = [&](Range& range, const std::string& line) {
    out.Blank();
    out.Put(line);
    range.undefined = true;
  };
  // Members.
  if (w.NMEMB > 0) {
    // The full range is set first and narrowed to one member when a number was chosen.
    r[kMember] = {1, w.NMEMB, false};
    if (ByNumber(kMember)) {
      int found = 0;
      // The search goes through the member numbers one by one and ends at the first match; found
      // stays 0 when there is none. The result is the member's column in iamtop, not its number.
      for (int i = 1; i <= w.NMEMB && w.iamtop.holds(1, i) && found == 0; ++i)
        if (w.iamtop(1, i) == Number(kMember)) found = i;
      if (found > 0) {
        r[kMember] = {found, found, false};
      } else {
        fail(r[kMember], "Selected member " + strlib::IntText(Number(kMember)) + " is not defined.");
      }
    }
  }
  if (w.NNODE > 0) {
    r[kJoint] = {1, w.NNODE, false};
    if (ByNumber(kJoint)) {
      // Stays at -1 when iasnod is not allocated, so the chosen node is then reported as not
      // defined. A hit is a row of iasnod, which Coordinates uses as its loop index, and not an
      // internal node number.
      int pos = -1;
      if (w.iasnod.allocated)
        KWIFND(std::span<const std::int32_t>(w.iasnod.v.data(), static_cast<std::size_t>(w.NNODE)), w.NNODE,
               Number(kJoint), 1, pos);
      if (pos > 0) {
        r[kJoint] = {pos, pos, false};
      } else {
        fail(r[kJoint], "Selected node " + strlib::IntText(Number(kJoint)) + " is not defined.");
      }
    }
  }
  // For things that are simply numbered from 1 to count, so the chosen number is itself the index
  // and needs no search.
  const auto counted = [&](Choice c, int count, int numberCol, int countCol, int width, std::string_view text) {
    // With nothing present there is no message and the flag stays clear, even if a number was
    // chosen.
    if (count <= 0) return;
    r[c] = {1, count, false};
    if (!ByNumber(c)) return;
    const int n = Number(c);
    if (n >= 1 && n <= count) {
      r[c] = {n, n, false};
      return;
    }
    // The two numbers are written into the gaps left in the sentence. Direction 9 of 8 puts the 9
    // in column 16 and the 8 in column 35, so a change of the wording means new column numbers in
    // the call.
    PLine l(text);
    l.IntL(numberCol, width, n).IntL(countCol, width, count);
    out.Blank();
    out.Put(l);
    r[c].undefined = true;
  };
  counted(kDirection, w.NWDIR, 16, 35, 2, "Wind direction    is not defined.    directions are present.");
  counted(kMode, w.NEIGEN, 11, 32, 2, "Eigenmode    is not available.    eigenmodes are present.");
  counted(kLoadCase, w.NSTCAS, 23, 42, 3, "Static wind load case    is not defined.    load cases are present.");
  return r;
}

// ---- the sections ------------------------------------------------------------------------

void Coordinates(const Report& out, const Range& joints) {
  const WindState& w = windState;
  out.Title("Coordinates:");
  out.Put("External  Internal");
  out.Put("    node      node   X-coordinate   Y-coordinate   Z-coordinate");
  out.Put(std::string(63, '-'));
  if (w.NNODE < 1) return out.Put("No coordinates are present");
  if (joints.undefined) return out.Put("Selected node is not defined");
  int rows = 0;
  // Lengths are divided by UNITF for the print; a factor of 0 or less is taken as 1, which prints
  // them as they are held.
  const float f = w.UNITF > 0.0f ? w.UNITF : 1.0f;
  for (int j = joints.first; j <= joints.last && w.iasnod.holds(j, 2); ++j) {
    // The row holds the external number in column 1 and the internal number in column 2; the
    // coordinates are stored by the internal one.
    const int n = w.iasnod(j, 2);
    // A node whose internal number has no coordinates is passed over and not counted, so the total
    // below can be smaller than the range.
    if (!w.racord.holds(3, n)) continue;
    PLine l;
    l.IntR(1, 8, w.iasnod(j, 1)).IntR(11, 18, n);
    l.RealR(21, 33, w.racord(1, n) / f, "(1PE13.6)").RealR(36, 48, w.racord(2, n) / f, "(1PE13.6)");
    l.RealR(51, 63, w.racord(3, n) / f, "(1PE13.6)");
    out.Put(l);
    ++rows;
  }
  out.Put(PLine("Number of joints printed:").IntL(27, 20, rows));
}

void Members(const Report& out, const Range& members) {
  const WindState& w = windState;
  out.Title("Member nodes:");
  out.Put("               External            Internal");
  out.Put("  Member    node1    node2      node1    node2");
  out.Put(std::string(46, '-'));
  if (w.NMEMB < 1) return out.Put("No members are present");
  if (members.undefined) return out.Put("Selected member is not defined");
  // Rows 4 and 5 of iamtop hold the external node numbers and rows 2 and 3 the internal ones, so
  // the printed order differs from the stored order. Testing row 5 covers the highest row read.
  for (int i = members.first; i <= members.last && w.iamtop.holds(5, i); ++i)
    out.Put(PLine()
                .IntR(1, 8, w.iamtop(1, i))
                .IntR(10, 17, w.iamtop(4, i))
                .IntR(19, 26, w.iamtop(5, i))
                .IntR(30, 37, w.iamtop(2, i))
                .IntR(39, 46, w.iamtop(3, i)));
  out.Title("Member data:");
  out.Put("  Member  Flexible NodeToNode      Outer diameter         Thickness E-modulus");
  out.Put("            length     length      end1      end2     end1     end2");
  out.Put(std::string(77, '-'));
  int rows = 0;
  // This table also needs the member's column in rasect, so it can end earlier than the node table
  // above; the count covers the rows of this table.
  for (int i = members.first; i <= members.last && w.iamtop.holds(1, i) && w.rasect.holds(8, i); ++i) {
    PLine l;
    // Rows 1 to 4 of rasect are diameter and thickness at end 1, then the same at end 2, which is
    // the order KWFCHS stores them in. The print puts both diameters first. The values are not
    // divided by UNITF.
    l.IntR(1, 7, w.iamtop(1, i)).RealR(9, 18, w.rasect(7, i), "(1PE10.3)").RealR(20, 29, w.rasect(8, i), "(1PE10.3)");
    // From column 30 on the fields adjoin without a gap. A positive number in 1PE10.3, such as
    // 1.234E+01, fills 9 of its 10 columns, and the tenth keeps the figures apart.
    l.RealR(30, 39, w.rasect(1, i), "(1PE10.3)").RealR(40, 49, w.rasect(3, i), "(1PE10.3)");
    l.RealR(50, 58, w.rasect(2, i), "(1PE9.2)").RealR(59, 67, w.rasect(4, i), "(1PE9.2)");
    l.RealR(68, 77, w.rasect(5, i), "(1PE10.3)");
    out.Put(l);
    ++rows;
  }
  out.Put(PLine("Number of members printed:").IntL(28, 20, rows));
}

// Turns a code counted from 1 into its text, and any other code into the fallback. Callers name
// the size because it cannot be deduced from a braced list. The result views a literal, so it
// outlives the temporary array.
template <std::size_t N>
std::string_view Pick(const std::array<std::string_view, N>& texts, int k, std::string_view otherwise) {
  return k >= 1 && k <= static_cast<int>(N) ? texts[static_cast<std::size_t>(k - 1)] : otherwise;
}

void WindParameters(const Report& out, const Range& directions, const std::array<float, 3>& global,
                    const std::array<float, 3>& minimum) {
  WindState& w = windState;
  const float f = w.UNITF > 0.0f ? w.UNITF : 1.0f;
  const auto value = [&](std::string_view label, float v) { out.Put(PLine(label).RealL(46, 13, v)); };
  const auto count = [&](std::string_view label, int v) { out.Put(PLine(label).IntL(46, 13, v)); };
  out.Title("Wind Parameters:");
  value("Power law exponent for mean wind height ...:", w.ALPHA);
  // Mudline level plus water depth with the sign turned: ZMUD = -100 and WD = 80 with a factor of
  // 1 give 20.
  value("Height of structure base above sea level ..:", -(w.ZMUD + w.WD) / f);
  value("Coherence function constant ...............:", w.CC);
  value("Ground surface roughness coefficient ......:", w.KAPPA);
  value("Wind speed at 10m .........................:", w.VMEAN / f);
  out.Blank();
  count("Number of wind directions .................:", w.NWDIR);
  count("Number of wind speeds per direction .......:", w.NWSPD);
  out.Blank();
  out.Put(std::string("Wind loading type..........................: ") +
          std::string(Pick<3>({"Wind buffeting + vortex shedding", "Wind buffeting", "Vortex shedding"}, w.IWTYPE,
                              "Wind buffeting")));
  // The band belongs to vortex shedding, so it is left out for buffeting alone. An unknown type is
  // printed as buffeting above and gets no band line either.
  if (w.IWTYPE == 1 || w.IWTYPE == 3)
    out.Put(std::string("Wind band .................................: ") +
            std::string(Pick<3>({"Broad and narrow", "Narrow", "Broad"}, w.IWBAND, "Broad and narrow")));
  // WPROF is a real number counted from 0, while Pick counts from 1: 1.0 is rounded to 1, becomes
  // 2 and gives "NORSOK normal". Rounding keeps a value such as 0.9999 from falling to the code
  // below.
  out.Put(std::string("Wind profile ..............................: ") +
          std::string(Pick<3>({"API", "NORSOK normal", "NORSOK extreme"}, static_cast<int>(std::lround(w.WPROF)) + 1,
                              "")));
  out.Put("Wind spectrum");
  out.Put(std::string("     In mean wind direction................: ") +
          std::string(Pick<3>({"Harris ", "Davenport", "NPD"}, w.ISPEC, "")));
  out.Put("     Lateral to mean wind direction .......: Panofsky lateral");
  out.Put("     Vertical to mean wind direction ......: Panofsky vertical");
  if (w.ISPEC == 1) value("Length scale for Harris spectrum ........:", w.XLUH);
  if (w.ISPEC == 2) value("Length scale for Davenport spectrum .....:", w.XLUD);
  out.Put("Wind gust components");
  out.Put("     In mean wind direction................: Included");
  // The two gust flags work in reverse: non-zero means that the component is left out.
  out.Put(w.IGUSTL != 0 ? "     Lateral across to mean wind direction : Not included"
                        : "     Lateral across to mean wind direction : Included");
  out.Put(w.IGUSTV != 0 ? "     Vertical across to mean wind direction: Not included"
                        : "     Vertical across to mean wind direction: Included");

  out.Title("Structure Parameters:");
  value("Ratio of total to critical damping ........:", w.DAMPR);
  value("Cord length/cord diameter .................:", w.CHDRAT);
  value("Angular tolerance for analysis planes .....:", w.ANGTOL);
  const auto three = [&](std::string_view label, const std::array<float, 3>& v) {
    out.Put(PLine(label).RealL(46, 7, v[0]).RealL(54, 7, v[1]).RealL(62, 7, v[2]));
  };
  // The minimum factors are printed first although they are the later parameter. Both arrays have
  // the same type, so the compiler would not notice if they were exchanged.
  three("Minimum parametric Scfs ....................:", minimum);
  three("Default Global Scfs ........................:", global);
  value("Lower limit of printed damage values.......:", w.PRDLIM);
  strlib::FText<16> sn;
  setlb::DAGETC("DEFAULT WIND SN CURVE", sn.span());
  out.Put(std::string("Default SN curve ..........................: ") + std::string(sn.view().substr(0, 8)));
  if (w.NDEPTH > 0) {
    out.Title("Water depth:");
    out.Put(PLine().RealR(6, 12, w.WD / f, "Pretty"));
  }

  out.Title("Wind directions:");
  out.Put("Dir      Degree");
  out.Put(std::string(15, '-'));
  if (w.NWDIR < 1) out.Put("No data present");
  // All directions are listed here, whatever was selected; the selection applies to the wind state
  // table further down. The count is held to kMaxRunDirs to stay inside WDIRS, which is used from
  // element 1.
  for (int d = 1; d <= std::min(w.NWDIR, kMaxRunDirs); ++d)
    out.Put(PLine().IntR(1, 3, d).RealR(9, 15, w.WDIRS[static_cast<std::size_t>(d)], "(F7.2)"));

  out.Title("Wind state parameters:");
  out.Put("Dir Speed   Wind      Wind         Drag correction");
  out.Put("      no.   speed     probability  factor");
  out.Put(std::string(50, '-'));
  // The count is tested before the flag, since an empty model leaves the flag clear with a range
  // of 1 to 1 that would otherwise print a row.
  if (w.NWDIR < 1) {
    out.Put("No data present");
  } else if (directions.undefined) {
    out.Put("Selected wind direction is not defined");
  } else {
    for (int d = directions.first; d <= std::min(directions.last, kMaxRunDirs); ++d) {
      if (d > directions.first) out.Blank();
      for (int s = 1; s <= std::min(w.NWSPD, kMaxSpeeds); ++s) {
        const std::size_t i = static_cast<std::size_t>(s), j = static_cast<std::size_t>(d);
        // Wind speed depends on the speed number alone, whereas probability and drag factor are
        // indexed by speed first and direction second.
        out.Put(PLine()
                    .IntR(1, 3, d)
                    .IntR(7, 9, s)
                    .RealL(13, 9, w.WSPD[i] / f)
                    .RealL(23, 9, w.WPROB[i][j])
                    .RealL(36, 9, w.WDRAG[i][j]));
      }
    }
  }

  out.Title("Analysis planes:");
  out.Put("Plane     Node1     Node2     Node3");
  out.Put(std::string(35, '-'));
  if (w.NPLAN < 1) out.Put("No data present");
  // Has to run before the loop, which prints the node numbers from IPLJNT as this call leaves
  // them.
  RefreshPlaneJoints();
  for (int p = 1; p <= std::min(w.NPLAN, kMaxPlanes); ++p) {
    const auto& j = w.IPLJNT[static_cast<std::size_t>(p)];
    out.Put(PLine().IntR(3, 4, p).IntR(8, 15, j[0]).IntR(18, 25, j[1]).IntR(28, 35, j[2]));
  }
}

// Takes no range: every stored fixity and dimension entry is printed, whatever member was
// selected. The values are printed as held, without the division by UNITF.
void Vortex(const Report& out) {
  const WindState& w = windState;
  const auto value = [&](std::string_view label, float v) { out.Put(PLine(label).RealL(43, 13, v)); };
  out.Title("Vortex Wind Parameters:");
  value("Density of air .........................:", w.AIRDNS);
  value("Kinematic viscosity of air .............:", w.AIRVIS);
  value("Added mass coefficient .................:", w.ADDMAS);
  value("Strouhal number ........................:", w.STRHAL);
  value("Transition ratio for Reynolds numbers ..:", w.TRNREY);
  value("Turbulence intensity ratio .............:", w.TRBRAT);
  out.Title("Vortex Structure Parameters:");
  value("E-modulus of structural material .......:", w.EMOD);
  value("Density of structural material .........:", w.MATDNS);
  value("Thickness of coating material ..........:", w.COATCK);
  value("Density of coating material ............:", w.COADNS);
  value("SCF at midspan of member ...............:", w.MIDSCF);
  out.Title("Vortex member fixities:");
  out.Put("Default fixity bounds:");
  out.Blank();
  out.Put("Fixity  Minimum  Maximum");
  out.Put(" steps   fixity   fixity");
  out.Put(std::string(24, '-'));
  out.Put(PLine().IntR(5, 6, w.NFIXST).RealR(8, 15, w.FIXLO, "Pretty").RealR(17, 24, w.FIXHI, "Pretty"));
  out.Blank();
  out.Put("Non-default fixity bounds:");
  out.Put("                                   Minimum  Maximum  Minimum  Maximum");
  out.Put("                           Fixity   fixity   fixity   fixity   fixity");
  out.Put("  Member    Node1    Node2  steps     end1     end1     end2     end2");
  out.Put(std::string(69, '-'));
  if (w.NVFIX < 1) out.Put("No data present");
  for (int i = 1; i <= w.NVFIX && w.iavfxm.holds(i); ++i) {
    PLine l;
    // The first two rows of iavfxn are the nodes and the third is the number of fixity steps.
    l.IntR(1, 8, w.iavfxm(i)).IntR(10, 17, w.iavfxn(1, i)).IntR(19, 26, w.iavfxn(2, i)).IntR(30, 33, w.iavfxn(3, i));
    // Start columns of four fields, each 5 wide to suit F5.3: 0.5 prints as 0.500 in columns 38 to
    // 42. They follow the heading order, minimum and maximum at end 1, then at end 2.
    const int cols[] = {38, 47, 56, 65};
    for (int r = 1; r <= 4; ++r) l.RealR(cols[r - 1], cols[r - 1] + 4, w.ravfxv(r, i), "(F5.3)");
    out.Put(l);
  }
  out.Blank();
  out.Put("Vortex member dimensions:");
  out.Put(std::string(24, '='));
  out.Put("  Member    Node1    Node2      Length    Diameter   Thickness");
  out.Put(std::string(62, '-'));
  if (w.NVDIM < 1) out.Put("No data present");
  for (int i = 1; i <= w.NVDIM && w.iavdmm.holds(i); ++i)
    out.Put(PLine()
                .IntR(1, 8, w.iavdmm(i))
                .IntR(10, 17, w.iavdmn(1, i))
                .IntR(19, 26, w.iavdmn(2, i))
                .RealR(29, 38, w.ravdim(1, i), "(1PE10.3)")
                .RealR(41, 50, w.ravdim(2, i), "(1PE10.3)")
                .RealR(53, 62, w.ravdim(3, i), "(1PE10.3)"));
}

// Puts the held choices into the dialog. Numbers go in even when the choice is "All", so the
// number used last is shown again.
void Update() {
  WindState& w = windState;
  int vs = 0;
  for (std::size_t k = 0; k < 5; ++k) {
    const std::string_view c = strlib::Trimmed(w.printChoice[k].view());
    // A text that is neither form, such as one still blank, becomes "All", so ByNumber finds one
    // of the two forms it knows.
    if (!c.starts_with("All") && !c.starts_with("No.")) w.printChoice[k].assign("All");
    lorvix::XSPTXT(kChoiceIds[k], w.printChoice[k].view(), vs);
    lorvix::XSPINT(kNumberIds[k], w.printNumber[k], vs);
  }
  // The bound k + 1 leaves out the last group, which keeps its earlier setting; the others start
  // switched off each time the dialog is filled.
  for (std::size_t k = 0; k + 1 < w.printGroup.size(); ++k) w.printGroup[k] = false;
  for (std::size_t k = 0; k < w.printGroup.size(); ++k)
    lorvix::XSPLOG(kGroupIds[k], strlib::ToLogical(w.printGroup[k]), vs);
}

void Accept(const std::array<float, 3>& global, const std::array<float, 3>& minimum) {
  WindState& w = windState;
  for (std::size_t k = 0; k < 5; ++k) {
    int vs = 0;
    lorvix::XSGALT(kChoiceIds[k], w.printChoice[k].span(), vs);
    // The number is read when the choice asks for one; otherwise the number held before stays for
    // the next Update.
    if (strlib::Trimmed(w.printChoice[k].view()).starts_with("No.")) lorvix::XSGINT(kNumberIds[k], w.printNumber[k], vs);
  }
  const Report out{w.printTable};
  // Comes after the choices are read, because Ranges takes them from the module state and not from
  // the dialog.
  const auto ranges = Ranges(out);
  for (std::size_t k = 0; k < w.printGroup.size(); ++k) {
    strlib::Logical on = strlib::kFalse;
    int vs = 0;
    lorvix::XSGLOG(kGroupIds[k], on, vs);
    // A switch that cannot be read counts as off, so its group is not printed.
    w.printGroup[k] = vs == 0 && strlib::IsTrue(on);
  }
  for (std::size_t k = 0; k < w.printGroup.size(); ++k) {
    if (!w.printGroup[k]) continue;
    // The cases are positions in kGroupIds. A group without a section of its own is reported by
    // name, and the loop goes on to the next one.
    switch (k) {
      case 0: Coordinates(out, ranges[kJoint]); break;
      case 1: Members(out, ranges[kMember]); break;
      case 2: WindParameters(out, ranges[kDirection], global, minimum); break;
      case 3: Vortex(out); break;
      default:
        // The other groups of the print are not in this program yet.
        kolvanter::session::NotInThisBuild("KWFPIN (" + std::string(kGroupNames[k]) + ")");
    }
  }
  if (w.printDestin == 1) {
    MSGPUT("Print of Input to screen completed");
  } else {
    MSGPUT("Print of Input to file");
    MSGADT(1, "completed");
  }
  MSGUSE(0);
}

}  // namespace

// Checks the destination and renews the table if needed for either event, and then fills the
// dialog or prints.
void KWFPIN(std::string_view action, int& status) {
  status = 0;
  WindState& w = windState;
  std::int32_t orient = 0, destin = 0;
  strlib::FText<80> prefix, name;
  setlb::DAGEIC("PRINT ORIENT", orient);
  setlb::DAGEIC("PRINT DESTIN", destin);
  setlb::DAGETC("FIL PRT PRFX", prefix.span());
  setlb::DAGETC("FIL PRT NAME", name.span());
  // Checked before the settings are compared and stored. A destination that is refused thus leaves
  // the former table and settings in force, and the same request is checked afresh next time.
  if (!DeviceThere(destin, status)) return;
  // The orientation, destination, file prefix and file name that the table was last defined for. A
  // difference in one of them is enough to define it again, and the new values are kept for the
  // next comparison.
  if (orient != w.printOrient || destin != w.printDestin || !strlib::EqualFixed(prefix.view(), w.printPrefix.view()) ||
      !strlib::EqualFixed(name.view(), w.printName.view())) {
    w.printOrient = orient;
    w.printDestin = destin;
    w.printPrefix = prefix;
    w.printName = name;
    DefineTable(w);
  }
  // Zeroed first, so that an element the settings do not supply is printed as 0.
  std::array<float, 3> global{}, minimum{};
  std::int32_t n = 0, st = 0;
  setlb::DAGERA("GLOBAL SCF", 3, 1, n, global, st);
  setlb::DAGERA("MINIMUM SCF", 3, 1, n, minimum, st);
  const std::string_view act = strlib::Trimmed(action);
  // Skips the first 7 characters and takes the next 8: "Pri+Wnd+Inp+Upd" gives "+Inp+Upd". A text
  // shorter than 15 characters gives an empty event, which matches neither branch and leaves the
  // status 0.
  const std::string_view event = act.size() >= 15 ? act.substr(7, 8) : std::string_view();
  if (event == "+Inp+Upd") {
    Update();
  } else if (event == "+Inp+Acc") {
    Accept(global, minimum);
  }
}

}  // namespace zephran
