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
#include "platform/fio/edit.h"
#include "startup/msg/notika.h"
#include "startup/print/zentax.h"
#include "startup/text/ftext.h"
#include "startup/text/txtfix.h"
#include "lorvix/cbk/store.h"
#include "zephran/kwcmd.h"
#include "zephran/kwcomn.h"
#include "zephran/kwmodel.h"
#include "zephran/kwsel.h"
#include "zephran/kwstand.h"
#include "kavul/kavul.h"

namespace zephran {

namespace {

using notika::MSGADT;
using notika::MSGPUT;
using notika::MSGUSE;

// The name is padded to 10 characters once here, so beginning, deleting, adding and looking up the
// table all use the same key.
const std::string kTable = strlib::Padded("WIND FAT", 10);

// Ten characters, as wide as a (1PE10.3) field; in a narrower field the text runs on to the right
// of it.
constexpr std::string_view kNotFinite = "Not finite";

// One line of the report.
struct PLine {
  // Starts as 80 blanks and only ever grows. The blanks left over on the right are cut off when
  // the line is put.
  std::string s = std::string(80, ' ');
  explicit PLine(std::string_view text = {}) { At(1, text); }
  // TEXT from column COL; the rows of the applied SCFs run past column 80.
  PLine& At(int col, std::string_view text) {
    // Columns count from 1 and string positions from 0, so COL must be at least 1; 0 would wrap
    // round to a huge unsigned position.
    const std::size_t at = static_cast<std::size_t>(col - 1);
    // The line must be lengthened first, because replace throws when its start lies beyond the end
    // of the string. At(84, "CRD") on a fresh line gives 83 + 3 = 86, so the text grows from 80 to
    // 86 characters.
    if (at + text.size() > s.size()) s.resize(at + text.size(), ' ');
    // Overwrites as many characters as TEXT has and shifts nothing, so a number set into the gap
    // of a literal leaves the words after it in their columns.
    s.replace(at, text.size(), text);
    return *this;
  }
  // The span points into the line's own text, and a later call that lengthens the line can move
  // that text. Use it at once and do not keep it, as the number methods below do.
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
  // Takes a width where IntR takes a last column: IntL(16, 2, n) fills columns 16 and 17.
  PLine& IntL(int from, int width, int v) {
    int used = 0;
    strlib::TXTINT(v, "L", Field(from, width), width, used);
    return *this;
  }
  // A value that is not a number or infinite shows as a text of its own
  // from column FROM.
  PLine& RealR(int from, int to, float v, std::string_view style) {
    // Tested before the formatting, so TXTREA is handed finite values only.
    if (!std::isfinite(v)) return At(from, kNotFinite);
    int used = 0;
    strlib::TXTREA(v, "R", style, 0, Field(from, to - from + 1), to - from + 1, used);
    return *this;
  }
  // Takes a width like IntL, not a last column like RealR. The default style is the one used for
  // the label and value lines.
  PLine& RealL(int from, int width, float v, std::string_view style = "Pretty") {
    if (!std::isfinite(v)) return At(from, kNotFinite);
    int used = 0;
    strlib::TXTREA(v, "L", style, 0, Field(from, width), width, used);
    return *this;
  }
};

// Holds nothing but the table number, so it can be passed as const everywhere: the lines go to the
// print module and leave no state here.
struct Report {
  int table = 0;
  void Put(std::string_view text) const {
    int st = 0;
    // An empty text is sent as one blank, so that an empty line still has a character to print.
    zentax::PTWLIN(table, text.empty() ? std::string_view(" ") : text, st);
  }
  // Cuts the trailing blanks. On a line that is all blank find_last_not_of gives npos, npos + 1
  // wraps to 0, and the empty text that results is put as one blank.
  void Put(const PLine& l) const { Put(std::string_view(l.s).substr(0, l.s.find_last_not_of(' ') + 1)); }
  void Blank() const { Put(" "); }
  // A line of the applied SCFs, 86 characters: on a device narrower than
  // that (portrait, 79 columns) its columns 74 to 86, the out-of-plane
  // value and the weld side, go on a line of their own from column 51,
  // under the first value, so that no number is cut.
  void PutWide(const PLine& l) const {
    const std::string t = l.s.substr(0, l.s.find_last_not_of(' ') + 1);
    // The length is taken after trimming, so the row split depends on what was really written: a
    // line of 79 characters or fewer stays whole on either orientation.
    if (windState.printOrient == 1 || t.size() <= 79) return Put(t);
    Put(std::string_view(t).substr(0, 73));
    // Column 74 becomes column 51. The out-of-plane value of columns 75 to 81 lands in 52 to 58,
    // and the weld side of 84 to 86 in 61 to 63. The text has at least 80 characters here, so the
    // cut at 73 lies inside it.
    Put(std::string(50, ' ') + t.substr(73));
  }
  // An empty line, the title and its rule; two empty lines when WIDE.
  void Title(std::string_view title, bool twoBlanks = false) const {
    Blank();
    if (twoBlanks) Blank();
    Put(title);
    // The rule takes its length from the title, so a changed title needs no second edit.
    Put(std::string(title.size(), '='));
  }
};

// The ranges of the request: first and last, and whether the choice named
// nothing that exists.
struct Range {
  // Ranges leaves 1 to 1, not undefined, for a kind the model has none of. A section must
  // therefore test the model's count or the bounds of the table itself before it reads entry 1.
  int first = 1, last = 1;
  bool undefined = false;
};

// The values index printChoice, printNumber, kChoiceIds, kNumberIds and the result of Ranges, so
// the order of all five has to change together.
enum Choice : int { kMember = 0, kJoint = 1, kDirection = 2, kMode = 3, kLoadCase = 4 };

constexpr std::array<std::string_view, 5> kChoiceIds = {"SelMmb", "SelJnt", "SelDir", "SelMod", "SelLoc"};
constexpr std::array<std::string_view, 5> kNumberIds = {"MmbNum", "JntNum", "DirNum", "ModNum", "LocNum"};
// The position of an id is the number of its group: Accept stores its flag at the same index of
// printGroup and selects the section by that index in its switch. Moving an entry means moving the
// case and the name below as well.
constexpr std::array<std::string_view, 14> kGroupIds = {"JntCrd", "MmbDat", "WndPar", "VrtPar", "WndSNc",
                                                        "WndScf", "EigVal", "EigFrc", "WndLdc", "StaFrc",
                                                        "MstDof", "SumLoa", "RunScn", "StrPrn"};
constexpr std::array<std::string_view, 14> kGroupNames = {
    "Joint coordinates", "Member data", "Wind parameters", "Vortex wind parameters",
    "SN curves", "Stress concentration factors", "Eigenvalues and eigenmodes", "Eigenmode element forces",
    "Static wind load cases", "Static element forces", "Static nodal point wind loads",
    "Sum of static wind loads", "Run Scenario", "Stress Print Options"};

// Only a choice that begins with "No." limits the print to one item; every other text counts as
// all of them.
bool ByNumber(int k) { return strlib::Trimmed(windState.printChoice[static_cast<std::size_t>(k)].view()).starts_with("No."); }
int Number(int k) { return windState.printNumber[static_cast<std::size_t>(k)]; }

// The device of the destination looked up; false (told, STATUS the print
// module's error) when it does not exist.
bool DeviceThere(int destin, int& status) {
  // The three destinations with a named device. Any other number gives an empty name and passes
  // without a lookup.
  const std::string_view name = destin == 1 ? "SCREEN" : destin == 2 ? "FILE" : destin == 3 ? "CSVFILE" : "";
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
  // STATUS is written on failure only; the caller sets it to 0 beforehand and ends the command
  // when the result is false.
  status = st;
  return false;
}

// Builds the table in a fixed sequence: begin it under its name, give it the heading lines,
// describe the record and its one field, end both, and add it by name. The table number lands in
// the state, where Accept takes it for the report.
void DefineTable(WindState& w) {
  int st = 0;
  zentax::PTRLIN();
  bool exists = false;
  zentax::PTBTAB(kTable, 3, w.printTable, exists, st);
  // When the name is taken, the old table is deleted and the begin tried again. The guard stops
  // after five rounds, so a table that cannot be deleted does not hold the program in an endless
  // loop.
  for (int guard = 0; exists && guard < 5; ++guard) {
    zentax::PTFTAB(kTable, st);
    zentax::PTBTAB(kTable, 3, w.printTable, exists, st);
  }
  for (std::string_view h : {"Overview of:", "- Wind input data", "- Data read from Results Interface file",
                             "---------------------------------------"})
    zentax::PTTHLN(w.printTable, strlib::Padded(h, 44), st);
  zentax::PTBREC(w.printTable, st);
  zentax::PTNLIN(w.printTable, 1, st);
  zentax::PTNFLD(w.printTable, 1, 1, " ", " ", "A", st);
  // The table has a single field of the full print width. That is why the sections lay out their
  // columns themselves in a PLine instead of leaving them to table fields.
  zentax::PTDFLD(w.printTable, 1, 1, kPrintFieldWidth, 0, st);
  zentax::PTETAB(w.printTable, st);
  zentax::PTEREC(w.printTable, st);
  zentax::PTATAB(kTable, w.printTable, st);
}

// ---- the selection ---------------------------------------------------------------------

std::array<Range, 5> Ranges(const Report& out) {
  // Turns the five choices into index ranges. Members and joints are chosen by their external
  // number and have to be looked up, while directions, modes and load cases are numbered 1 to
  // count, so there the number is already the index.
  const WindState& w = windState;
  std::array<Range, 5> r{};
  // The message goes out at once, ahead of the sections. Only the flag is set and the range keeps
  // its full extent, so a section must test undefined before it loops.
  const auto fail = [&](Range& range, const std::string& line) {
    out.Blank();
    out.Put(line);
    range.undefined = true;
  };
  // Members.
  if (w.NMEMB > 0) {
    r[kMember] = {1, w.NMEMB, false};
    if (ByNumber(kMember)) {
      int found = 0;
      // Row 1 of iamtop has the external member number, and found becomes the column, which is the
      // index the sections loop over. The search ends at the first match; 0 means none.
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
      int pos = -1;
      // The first NNODE values of iasnod are searched as the list of external node numbers. The
      // position found is a row of iasnod and not a node number, which is what the joint loops
      // expect.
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
  const auto counted = [&](Choice c, int count, int numberCol, int countCol, int width, std::string_view text) {
    if (count <= 0) return;
    r[c] = {1, count, false};
    if (!ByNumber(c)) return;
    const int n = Number(c);
    // The bounds are inclusive: with 4 directions, 4 gives the range 4 to 4, while 0 and 5 go to
    // the message.
    if (n >= 1 && n <= count) {
      r[c] = {n, n, false};
      return;
    }
    // The two numbers are set into gaps of the text. For direction 5 of 4, the 5 goes to column 16
    // and the 4 to column 35, which reads as "Wind direction 5 is not defined. 4 directions are
    // present."
    PLine l(text);
    l.IntL(numberCol, width, n).IntL(countCol, width, count);
    out.Blank();
    out.Put(l);
    r[c].undefined = true;
  };
  // The column numbers belong to the gaps in the text beside them, so rewording a message means
  // counting them again.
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
  // The headings are already out at this point, so an empty model or an unknown node still shows
  // as a titled section with one line of explanation.
  if (w.NNODE < 1) return out.Put("No coordinates are present");
  if (joints.undefined) return out.Put("Selected node is not defined");
  int rows = 0;
  // Lengths are divided by the unit factor for printing. A factor of zero or less is replaced by
  // 1, which rules out a division by zero and prints the stored values unchanged.
  const float f = w.UNITF > 0.0f ? w.UNITF : 1.0f;
  for (int j = joints.first; j <= joints.last && w.iasnod.holds(j, 2); ++j) {
    // Column 1 of iasnod is the external number and column 2 the internal one. The coordinates are
    // stored by the internal number, so j itself must not be used to index racord.
    const int n = w.iasnod(j, 2);
    // A node without stored coordinates is left out and not counted, so the total below can be
    // smaller than the range.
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
  // Rows 4 and 5 of iamtop are the external end nodes, rows 2 and 3 the internal ones. The
  // external pair is printed first, so the rows are not read in ascending order. Testing row 5
  // covers the lower rows too.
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
  // Both tables must have the member: iamtop gives its number, rasect its dimensions up to row 8.
  for (int i = members.first; i <= members.last && w.iamtop.holds(1, i) && w.rasect.holds(8, i); ++i) {
    PLine l;
    l.IntR(1, 7, w.iamtop(1, i)).RealR(9, 18, w.rasect(7, i), "(1PE10.3)").RealR(20, 29, w.rasect(8, i), "(1PE10.3)");
    // The section data are stored end by end, diameter and thickness of end 1 in rows 1 and 2 and
    // of end 2 in rows 3 and 4. The report groups them by quantity, hence rows 1, 3 and then 2, 4.
    l.RealR(30, 39, w.rasect(1, i), "(1PE10.3)").RealR(40, 49, w.rasect(3, i), "(1PE10.3)");
    // These fields adjoin without a gap. A positive number in (1PE9.2) takes 8 of the 9 columns,
    // and the free one in front keeps it apart from its neighbour.
    l.RealR(50, 58, w.rasect(2, i), "(1PE9.2)").RealR(59, 67, w.rasect(4, i), "(1PE9.2)");
    l.RealR(68, 77, w.rasect(5, i), "(1PE10.3)");
    out.Put(l);
    ++rows;
  }
  out.Put(PLine("Number of members printed:").IntL(28, 20, rows));
}

// K counts from 1, and a number outside 1 to N gives the fallback text. The view returned refers
// to the characters of the text and not to the array, so it stays valid after a temporary array is
// gone, provided the texts are literals.
template <std::size_t N>
std::string_view Pick(const std::array<std::string_view, N>& texts, int k, std::string_view otherwise) {
  return k >= 1 && k <= static_cast<int>(N) ? texts[static_cast<std::size_t>(k - 1)] : otherwise;
}

void WindParameters(const Report& out, const Range& directions, const std::array<float, 3>& global,
                    const std::array<float, 3>& minimum) {
  WindState& w = windState;
  const float f = w.UNITF > 0.0f ? w.UNITF : 1.0f;
  // The labels of this section end in column 44, which leaves one blank before the values in
  // column 46.
  const auto value = [&](std::string_view label, float v) { out.Put(PLine(label).RealL(46, 13, v)); };
  const auto count = [&](std::string_view label, int v) { out.Put(PLine(label).IntL(46, 13, v)); };
  out.Title("Wind Parameters:");
  value("Power law exponent for mean wind height ...:", w.ALPHA);
  // The sign is turned because the sum is the level of the sea above the base. With ZMUD = -100,
  // WD = 80 and a factor of 1 the line shows 20.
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
  // The band belongs to vortex shedding, so it is left out for type 2, which is buffeting alone.
  if (w.IWTYPE == 1 || w.IWTYPE == 3)
    out.Put(std::string("Wind band .................................: ") +
            std::string(Pick<3>({"Broad and narrow", "Narrow", "Broad"}, w.IWBAND, "Broad and narrow")));
  // The profile is kept as a real number that counts from 0, while Pick counts from 1. It is
  // rounded first, so 0.9999 still becomes 1 and then 2, "NORSOK normal".
  out.Put(std::string("Wind profile ..............................: ") +
          std::string(Pick<3>({"API", "NORSOK normal", "NORSOK extreme"}, static_cast<int>(std::lround(w.WPROF)) + 1,
                              "")));
  out.Put("Wind spectrum");
  out.Put(std::string("     In mean wind direction................: ") +
          std::string(Pick<3>({"Harris ", "Davenport", "NPD"}, w.ISPEC, "")));
  out.Put("     Lateral to mean wind direction .......: Panofsky lateral");
  out.Put("     Vertical to mean wind direction ......: Panofsky vertical");
  // Only spectra 1 and 2 have a length scale here; nothing is printed in its place for the third.
  if (w.ISPEC == 1) value("Length scale for Harris spectrum ........:", w.XLUH);
  if (w.ISPEC == 2) value("Length scale for Davenport spectrum .....:", w.XLUD);
  out.Put("Wind gust components");
  out.Put("     In mean wind direction................: Included");
  // The flag works in reverse: a value other than 0 switches the component off.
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
  three("Minimum parametric Scfs ....................:", minimum);
  three("Default Global Scfs ........................:", global);
  value("Lower limit of printed damage values.......:", w.PRDLIM);
  strlib::FText<16> sn;
  setlb::DAGETC("DEFAULT WIND SN CURVE", sn.span());
  // Only the first 8 characters of the 16 read are shown as the curve's name.
  out.Put(std::string("Default SN curve ..........................: ") + std::string(sn.view().substr(0, 8)));
  if (w.NDEPTH > 0) {
    out.Title("Water depth:");
    out.Put(PLine().RealR(6, 12, w.WD / f, "Pretty"));
  }

  out.Title("Wind directions:");
  out.Put("Dir      Degree");
  out.Put(std::string(15, '-'));
  // There is no return here, unlike in the shorter sections, because the wind state and plane
  // tables still follow. The loop below simply runs zero times.
  if (w.NWDIR < 1) out.Put("No data present");
  // Capped at kMaxDirs because WDIRS has a fixed size; the count from the input alone does not
  // bound the index. Element 0 is not used.
  for (int d = 1; d <= std::min(w.NWDIR, kMaxDirs); ++d)
    out.Put(PLine().IntR(1, 3, d).RealR(9, 15, w.WDIRS[static_cast<std::size_t>(d)], "(F7.2)"));

  out.Title("Wind state parameters:");
  out.Put("Dir Speed   Wind      Wind         Drag correction");
  out.Put("      no.   speed     probability  factor");
  out.Put(std::string(50, '-'));
  if (w.NWDIR < 1) {
    out.Put("No data present");
  } else if (directions.undefined) {
    out.Put("Selected wind direction is not defined");
  } else {
    // One block per direction, with an empty line between blocks but not before the first. The
    // range can reach NWDIR, so the fixed array size limits it here again.
    for (int d = directions.first; d <= std::min(directions.last, kMaxDirs); ++d) {
      if (d > directions.first) out.Blank();
      for (int s = 1; s <= std::min(w.NWSPD, kMaxSpeeds); ++s) {
        // The speed is the first index and the direction the second. The wind speed itself depends
        // on the speed number alone, the probability and the drag factor on both.
        const std::size_t i = static_cast<std::size_t>(s), j = static_cast<std::size_t>(d);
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
  // Must come before the loop, which prints the joints as this call leaves them in IPLJNT; w is a
  // reference, so the change is seen.
  RefreshPlaneJoints();
  for (int p = 1; p <= std::min(w.NPLAN, kMaxPlanes); ++p) {
    const auto& j = w.IPLJNT[static_cast<std::size_t>(p)];
    out.Put(PLine().IntR(3, 4, p).IntR(8, 15, j[0]).IntR(18, 25, j[1]).IntR(28, 35, j[2]));
  }
}

void Vortex(const Report& out) {
  const WindState& w = windState;
  // The same helper as in the wind parameters, but the labels here are shorter and the values
  // start in column 43.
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
  // Only iavfxm is tested, so iavfxn and ravfxv must have a column for each of its entries.
  for (int i = 1; i <= w.NVFIX && w.iavfxm.holds(i); ++i) {
    PLine l;
    l.IntR(1, 8, w.iavfxm(i)).IntR(10, 17, w.iavfxn(1, i)).IntR(19, 26, w.iavfxn(2, i)).IntR(30, 33, w.iavfxn(3, i));
    // Minimum and maximum of end 1, then of end 2, in the order of the rows of ravfxv. Each field
    // is 5 columns wide, which (F5.3) fills exactly with a value such as 0.750.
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

// The brace member whose end joints are A and B, in either order; 0 when
// there is none.
int BraceOf(int a, int b) {
  const WindState& w = windState;
  // Rows 4 and 5 are external node numbers, so A and B must be external too. If two members join
  // the same pair of nodes, the first one in the table is returned.
  for (int i = 1; i <= w.NMEMB && w.iamtop.holds(5, i); ++i)
    if ((w.iamtop(4, i) == a && w.iamtop(5, i) == b) || (w.iamtop(4, i) == b && w.iamtop(5, i) == a))
      return w.iamtop(1, i);
  return 0;
}

// ROW(joint, entry) for each of the entries 1 ... N whose joint KEY(entry)
// is a joint of the range, the joints ascending; false when none was;
// LAST the last joint of the range.
template <class Key, class Row>
bool EntriesOfJoints(const Range& joints, int n, Key key, int& last, Row row) {
  const WindState& w = windState;
  bool any = false;
  // Looping over the joints outside and the entries inside gives the order by joint without
  // sorting the table. Entries of joints 20, 10, 20 come out as 2, 1, 3, so entries of the same
  // joint keep their table order.
  for (int j = joints.first; j <= joints.last && w.iasnod.holds(j, 1); ++j) {
    // Set before any entry is looked at, so that a caller who gets false can still name the joint
    // that had none.
    last = w.iasnod(j, 1);
    for (int e = 1; e <= n; ++e) {
      if (key(e) != last) continue;
      any = true;
      row(last, e);
    }
  }
  return any;
}

void ScfLines(const Report& out, const std::array<float, 3>& global, const std::array<float, 3>& minimum) {
  out.Put(PLine("Minimum parametric Scfs (user input):").RealL(39, 7, minimum[0]).RealL(47, 7, minimum[1]).RealL(55, 7, minimum[2]));
  out.Put(PLine("Default Global Scfs     (user input):").RealL(39, 7, global[0]).RealL(47, 7, global[1]).RealL(55, 7, global[2]));
}

void Scfs(const Report& out, const Range& joints, const std::array<float, 3>& global,
          const std::array<float, 3>& minimum) {
  const WindState& w = windState;
  out.Title("Assigned SCFs:");
  ScfLines(out, global, minimum);
  out.Blank();
  out.Put("                                               Bending");
  out.Put("            Can      Brace        Axial       In      Outof  Weld  SCF   Jnt");
  out.Put("   Brace    Joint    Joint    Crown  Saddle   Plane   Plane  Side  Rule  Type");
  out.Put(std::string(77, '-'));
  const std::string_view scheme = strlib::Trimmed(w.SCFTYP.view());
  // The message names the node only when one was asked for by number. Equal ends are not enough,
  // since a model with a single joint has them as well.
  const bool single = joints.first == joints.last && ByNumber(kJoint);
  // For these schemes there is no table of assigned values to print, only the name of the scheme.
  // READ is the one that lists the table.
  if (scheme == "ORIG" || scheme == "LLOYDS" || scheme == "EFTHYMIOU") {
    out.Put("The wind fatigue program assigns SCFs according to " +
            std::string(scheme == "ORIG" ? "ORIGINAL" : scheme) + " scheme");
  } else if (scheme == "READ") {
    // The table carries no count: it ends at the first entry with joint 0, or at its bounds when
    // it is full.
    const int n = [&] {
      int k = 0;
      while (w.iabrjt.holds(1, k + 1) && w.iabrjt(1, k + 1) != 0) ++k;
      return k;
    }();
    if (n == 0) {
      out.Put("No SCFs are assigned");
    } else if (joints.undefined) {
      out.Put("Selected node is not defined");
    } else {
      int last = 0;
      const bool any = EntriesOfJoints(joints, n, [&](int r) { return w.iabrjt(1, r); }, last, [&](int joint, int r) {
          const std::string rule(w.cabrjt(r).view().substr(0, 5)), type(w.iabrsn(r).view());
          PLine chord, brace;
          // An entry holds the joint and the joint at the other end of the brace. The member
          // number is not stored and is looked up from the pair; it shows as 0 when no member
          // joins them.
          chord.IntR(1, 8, BraceOf(joint, w.iabrjt(2, r))).IntR(10, 17, joint).IntR(19, 26, w.iabrjt(2, r));
          const int cols[] = {29, 37, 45, 53};
          // Odd rows are the chord side and even rows the brace side, stored as crown, in-plane,
          // saddle, out-of-plane. The report puts saddle second, so k = 1 reads row 5 for the
          // chord and row 6 for the brace.
          const int chordIdx[] = {1, 5, 3, 7}, braceIdx[] = {2, 6, 4, 8};
          for (int k = 0; k < 4; ++k) {
            chord.RealR(cols[k], cols[k] + 6, w.rabrsc(chordIdx[k], r), "(F7.3)");
            brace.RealR(cols[k], cols[k] + 6, w.rabrsc(braceIdx[k], r), "(F7.3)");
          }
          chord.At(62, "CHORD").At(68, rule).At(74, type);
          brace.At(62, "BRACE").At(68, rule).At(74, type);
          out.Put(chord);
          out.Put(brace);
      });
      if (!any) out.Put(single ? PLine("No SCFs assigned for node").IntL(27, 8, last) : PLine("No SCFs assigned"));
    }
  }

  out.Title("Assigned Bent Can SCFs:");
  out.Put("Note! Global SCFs are assigned Bent Cans with no user defined Scfs.");
  out.Put(PLine("      Default Global Scfs (user input):").RealL(41, 7, global[0]).RealL(49, 7, global[1]).RealL(57, 7, global[2]));
  out.Blank();
  out.Put("                      Axial            Bending       ");
  out.Put("   Joint Plane    Crown   Saddle  InPlane  OutOfPlane");
  out.Put(std::string(53, '-'));
  const int nb = BentCanScfs();
  if (nb == 0) {
    out.Put("No Bent Can SCFs are assigned");
  } else if (joints.undefined) {
    out.Put("Selected node is not defined");
  } else {
    int last = 0;
    const bool any = EntriesOfJoints(joints, nb, [&](int b) { return w.iabcsc(b); }, last, [&](int, int b) {
        // One line for each analysis plane, with the joint number repeated. The fixed limit of
        // planes caps the count here too.
        for (int p = 1; p <= std::min(w.NPLAN, kMaxPlanes); ++p)
          out.Put(PLine()
                      .IntR(1, 8, w.iabcsc(b))
                      .IntR(13, 14, p)
                      .RealR(17, 23, w.rabscf(p, b, 1), "(F7.3)")
                      .RealR(26, 32, w.rabscf(p, b, 3), "(F7.3)")
                      .RealR(35, 41, w.rabscf(p, b, 2), "(F7.3)")
                      .RealR(47, 53, w.rabscf(p, b, 4), "(F7.3)"));
    });
    if (!any)
      out.Put(single ? PLine("No Bent Can SCFs assigned for node").IntL(37, 8, last) : PLine("No SCFs assigned"));
  }

  // The rest of the section shows the results of an analysis. Before there are any, it is left out
  // altogether, its title included.
  if (w.NCONN < 1 || !w.iacbrj.allocated) return;
  out.Title("SCFs applied in last wind fatigue analysis run:");
  for (std::string_view l : {"AnPl    = Analysis Plane", "JntTyp  = Joint type: T,K,KT,X = Standard joints",
                             "                      NS = Non Standard joint treated as T joint",
                             "                      BC = Bent Can joint",
                             "                      NC = Joint with no chord (joint has no colinear elements)",
                             "CRD,BRC = Chord-, brace side of weld",
                             "SCF rule: RD/.... = Reads SCFs assigned by Kolvanter and user",
                             "          BENTCAN = User defined Bent can SCFs",
                             "          RD/None = No SCF value assigned, SCFmin applied"})
    out.Put(l);
  out.Blank();
  // The gust flags are exclusions, so 0 means the component was considered. Turned round once
  // here, since both the component and the spectrum line need them.
  const bool lat = w.IGUSTL == 0, ver = w.IGUSTV == 0;
  out.Put(std::string("Wind profile                      = ") +
          std::string(Pick<3>({"API", "NORSOK normal", "NORSOK extreme"}, static_cast<int>(std::lround(w.WPROF)) + 1, "")));
  // Tested from both to none. With only the lateral component in use, the first test fails and the
  // second gives "In wind direction and lateral across".
  out.Put(std::string("Wind gust components considered   = ") +
          (lat && ver ? "All" : lat ? "In wind direction and lateral across" : ver ? "In wind direction and vertical across"
                                                                             : "Only in wind direction"));
  out.Put(std::string("Wind spectrum in wind direction   = ") +
          std::string(Pick<3>({"Harris ", "Davenport", "NPD"}, w.ISPEC, "")));
  out.Put(std::string("Wind spectra in across directions = ") +
          (lat && ver ? "Panofsky lateral and Panofsky vertical" : lat ? "Panofsky lateral" : ver ? "Panofsky vertical"
                                                                                             : "Not applied"));
  out.Blank();
  ScfLines(out, global, minimum);
  out.Blank();
  out.Put("                                                             Bending");
  // The headings and the rule go through PutWide as well, so on a narrow device they break at the
  // same column as the values below them.
  out.PutWide(PLine("           Joint1    Jnt                        Axial       In      OutOf Weld"));
  out.PutWide(PLine("   Brace   Joint2 Pl Typ SN-curve         SCFrule   Crown  Saddle   Plane   Plane Side"));
  out.PutWide(PLine(std::string(86, '-')));
  for (int r = 1; r <= w.NCONN && w.iacbrj.holds(3, r); ++r) {
    const int j1 = w.iacbrj(1, r), j2 = w.iacbrj(2, r);
    const int brace = BraceOf(j1, j2);
    // A pair of joints that matches no member of the model is skipped without a line.
    if (brace == 0) continue;
    PLine chord, side;
    chord.IntR(1, 8, brace).IntR(10, 17, j1).IntR(19, 20, w.iacbrj(3, r));
    chord.At(22, w.cacjty(r).view().substr(0, 3)).At(26, w.cacsnc(r).view()).At(43, w.cacsct(r).view().substr(0, 7));
    // The second line of the pair carries only the other joint, the brace side values and the
    // side. The member, plane, type and curve stand once, on the chord line.
    side.IntR(10, 17, j2);
    const int cols[] = {51, 59, 67, 75};
    // The same row order as in the assigned table: chord in odd rows, brace in even ones, saddle
    // before in-plane in print.
    const int chordIdx[] = {1, 5, 3, 7}, braceIdx[] = {2, 6, 4, 8};
    // The last field covers columns 75 to 81 and so lengthens the line beyond 80; the side in
    // columns 84 to 86 brings it to 86.
    for (int k = 0; k < 4; ++k) {
      chord.RealR(cols[k], cols[k] + 6, w.racscf(chordIdx[k], r), "(F7.3)");
      side.RealR(cols[k], cols[k] + 6, w.racscf(braceIdx[k], r), "(F7.3)");
    }
    chord.At(84, "CRD");
    side.At(84, "BRC");
    out.PutWide(chord);
    out.PutWide(side);
  }
}

void Eigen(const Report& out, const Range& modes, const Range& joints) {
  const WindState& w = windState;
  out.Title("Eigenvalues:");
  out.Put("Mode    Frequency(Hz)  Period(s)");
  out.Put(std::string(32, '-'));
  if (w.NEIGEN < 1) return out.Put("No eigenvalues are present");
  // All frequencies are listed whatever mode was chosen; the choice limits only the mode shapes
  // further down.
  for (int m = 1; m <= w.NEIGEN && w.rafreq.holds(m); ++m) {
    const float fr = w.rafreq(m);
    // A frequency of 0 shows a period of 0, since the division would give an infinite value.
    out.Put(PLine().IntR(1, 4, m).RealL(9, 9, fr).RealL(24, 9, fr != 0.0f ? 1.0f / fr : 0.0f));
  }
  out.Title("Eigenmodes:");
  if (modes.undefined) return out.Put("Selected eigenmode is not available.");
  for (int m = modes.first; m <= modes.last; ++m) {
    if (m > modes.first) out.Blank();
    out.Put(PLine("Mode").IntL(6, 2, m));
    out.Put("*******");
    out.Put("External                Translations                      Rotations");
    out.Put("    node          Ux         Uy         Uz        U,x        U,y        U,z");
    out.Put(std::string(75, '-'));
    // Tested inside the loop, so the heading of the first mode is printed and then the whole
    // section ends, not only this mode.
    if (joints.undefined) return out.Put("Selected node is not defined.");
    for (int j = joints.first; j <= joints.last && w.iasnod.holds(j, 2); ++j) {
      const int n = w.iasnod(j, 2);
      PLine l;
      l.IntR(1, 8, w.iasnod(j, 1));
      for (int k = 1; k <= 6; ++k) {
        // Each internal node has six consecutive rows in a mode. Node 3 with k = 2 gives 6 * 2 + 2
        // = 14, printed in columns 22 to 31.
        const int row = 6 * (n - 1) + k, col = 11 + 11 * (k - 1);
        // A component that lies outside the stored modes is printed as 0, so each node keeps its
        // full row.
        l.RealR(col, col + 9, w.ramode.holds(row, m) ? w.ramode(row, m) : 0.0f, "(1PE10.3)");
      }
      out.Put(l);
    }
  }
}

// Case, direction and gust numbers are stored as reals. Rounding turns 2.9999 into 3, where a
// plain cast would give 2.
int Near(float v) { return static_cast<int>(std::lround(v)); }

void StaticCases(const Report& out) {
  const WindState& w = windState;
  out.Title("Static wind load cases:");
  out.Put("Load    Wind   Degree    Gust ");
  out.Put("case    dir.             comp.");
  out.Put(std::string(30, '-'));
  if (w.NSTCAS < 1) return out.Put("No static wind load cases are present");
  for (int l = 1; l <= w.NSTCAS && w.rawslc.holds(4, l); ++l) {
    const int g = Near(w.rawslc(3, l));
    PLine line;
    line.IntR(1, 4, Near(w.rawslc(1, l))).IntR(9, 12, Near(w.rawslc(2, l))).RealR(15, 21, w.rawslc(4, l), "(F7.2)");
    // The letter is set right after the number, as in "1 (U)"; a gust component other than 1 to 3
    // appears without one.
    line.IntL(26, 2, g).At(28, g == 1 ? "(U)" : g == 2 ? "(V)" : g == 3 ? "(W)" : "");
    out.Put(line);
  }
}

// The member headers of the force sections.
void ForceHeaders(const Report& out) {
  out.Put("  Member     End1         Px        Py        Pz        Mx        My        Mz");
  out.Put("             End2         Px        Py        Pz        Mx        My        Mz");
  out.Put(std::string(78, '-'));
}

// The two rows of member I's end forces FORCE(k, e) (k 1 ... 6, end e),
// added to SUMS when given.
template <class Force>
void ForceRows(const Report& out, int i, Force force, std::array<std::array<double, 6>, 2>* sums) {
  const WindState& w = windState;
  // Shared by the eigenmode and the static forces: the caller's FORCE hides which table is read
  // and what is returned for entries it lacks.
  for (int e = 1; e <= 2; ++e) {
    PLine l;
    if (e == 1) l.IntR(1, 8, w.iamtop(1, i));
    // 3 + e picks row 4 or 5 of iamtop, the external node of end 1 or end 2.
    l.IntR(10, 17, w.iamtop(3 + e, i));
    for (int k = 1; k <= 6; ++k) {
      const float v = force(k, e);
      l.RealR(19 + 10 * (k - 1), 28 + 10 * (k - 1), v, "(1PE10.3)");
      // Added up in double, so that small forces are not lost by rounding in the total of many
      // members. The eigenmode section passes no sums, as it prints no totals.
      if (sums != nullptr) (*sums)[static_cast<std::size_t>(e - 1)][static_cast<std::size_t>(k - 1)] += v;
    }
    out.Put(l);
  }
}

void EigenForces(const Report& out, const Range& modes, const Range& members) {
  const WindState& w = windState;
  out.Title("Eigenforces:");
  if (w.NEIGEN < 1) return out.Put("No eigenforces are present");
  if (modes.undefined) return out.Put("Selected eigenmode is not available.");
  for (int m = modes.first; m <= modes.last; ++m) {
    if (m > modes.first) out.Blank();
    out.Put(PLine("Mode").IntL(6, 2, m));
    out.Put("*******");
    ForceHeaders(out);
    if (members.undefined) return out.Put("Selected member is not defined.");
    for (int i = members.first; i <= members.last && w.iamtop.holds(5, i); ++i)
      ForceRows(out, i, [&](int k, int e) {
        // The rows hold the six components of end 1 and then those of end 2: Mx at end 2, k = 4
        // and e = 2, is row 10. The second index is the member's position in iamtop, not its
        // external number.
        const int row = k + 6 * (e - 1);
        return w.rafmod.holds(row, i, m) ? w.rafmod(row, i, m) : 0.0f;
      }, nullptr);
  }
}

// The head line of static load case L.
PLine CaseLine(int l) {
  const WindState& w = windState;
  // The gaps take the case in columns 12 to 14, the direction in 34 and 35, the degrees from 38
  // and the gust component in 57. If the case has no data the line is returned with the gaps
  // blank. The text is 57 characters long, like the rule its callers put under it.
  PLine line("Load case:     Wind dir./degree:   /         Gust comp:  ");
  if (w.rawslc.holds(4, l))
    line.IntL(12, 3, Near(w.rawslc(1, l))).IntL(34, 2, Near(w.rawslc(2, l))).RealL(38, 7, w.rawslc(4, l))
        .IntL(57, 1, Near(w.rawslc(3, l)));
  return line;
}

void StaticForces(const Report& out, const Range& cases, const Range& members) {
  const WindState& w = windState;
  out.Title("Static wind element forces:");
  if (w.NSTCAS < 1) return out.Put("No static wind element forces are present");
  if (cases.undefined) return out.Put("Selected static wind load case is not available.");
  for (int l = cases.first; l <= cases.last; ++l) {
    out.Blank();
    out.Put(CaseLine(l));
    out.Put(std::string(57, '='));
    ForceHeaders(out);
    if (members.undefined) return out.Put("Selected member is not defined.");
    // Started anew for each case. The totals cover only the members printed, so with one member
    // chosen they repeat its own two rows.
    std::array<std::array<double, 6>, 2> sums{};
    for (int i = members.first; i <= members.last && w.iamtop.holds(5, i); ++i)
      ForceRows(out, i, [&](int k, int e) {
        const int row = k + 6 * (e - 1);
        return w.rafsta.holds(row, i, l) ? w.rafsta(row, i, l) : 0.0f;
      }, &sums);
    out.Blank();
    for (int e = 1; e <= 2; ++e) {
      PLine sum("Sum Forces   End");
      sum.IntL(17, 1, e);
      for (int k = 1; k <= 6; ++k)
        sum.RealR(19 + 10 * (k - 1), 28 + 10 * (k - 1),
                  static_cast<float>(sums[static_cast<std::size_t>(e - 1)][static_cast<std::size_t>(k - 1)]),
                  "(1PE10.3)");
      out.Put(sum);
    }
  }
}

void MasterLoads(const Report& out, const Range& cases) {
  const WindState& w = windState;
  out.Title("Static wind loads for master degrees of freedoms (dof):");
  if (w.NWRET < 1) return out.Put("No static wind loads for master dof are present");
  if (cases.undefined) return out.Put("Selected static wind load case is not available.");
  // The list is empty when the table was never allocated. The max keeps a negative node count from
  // turning into a huge unsigned length, and the min keeps the view inside the stored data.
  const std::span<const std::int32_t> nodes(
      w.iainod.allocated ? w.iainod.v.data() : nullptr,
      w.iainod.allocated ? std::min(w.iainod.v.size(), static_cast<std::size_t>(std::max(w.NNODE, 0))) : 0);
  for (int l = cases.first; l <= cases.last; ++l) {
    out.Blank();
    out.Put(CaseLine(l));
    out.Put(std::string(57, '='));
    out.Put("   Joint Dof          Load");
    out.Put(std::string(26, '-'));
    std::array<double, 3> sums{};
    for (int d = 1; d <= w.NWRET && w.iawdof.holds(d, 2); ++d) {
      int pos = -1;
      // Column 1 of iawdof is an internal node number. Its position in iainod is the position of
      // the external number in ianode.
      KWIFND(nodes, static_cast<int>(nodes.size()), w.iawdof(d, 1), 1, pos);
      const int dof = w.iawdof(d, 2);
      const float load = w.rawsdp.holds(d, l) ? w.rawsdp(d, l) : 0.0f;
      // When the node is not in the list, its internal number is printed in place of the external
      // one, so the load still appears.
      out.Put(PLine().IntR(1, 8, pos >= 1 ? w.ianode(pos) : w.iawdof(d, 1)).IntR(10, 11, dof).RealR(15, 26, load, "(1PE12.5)"));
      // Only the three translations go into PX, PY and PZ; loads on the rotations, dof 4 to 6, are
      // listed above but not added.
      if (dof >= 1 && dof <= 3) sums[static_cast<std::size_t>(dof - 1)] += load;
    }
    out.Put(PLine("Sum loads of free dof: PX =              PY =              PZ =")
                .RealR(29, 40, static_cast<float>(sums[0]), "(1PE12.5)")
                .RealR(47, 58, static_cast<float>(sums[1]), "(1PE12.5)")
                .RealR(65, 76, static_cast<float>(sums[2]), "(1PE12.5)"));
  }
}

void LoadSums(const Report& out, const Range& cases) {
  const WindState& w = windState;
  out.Title("Sum of static loads and global base moments:");
  if (w.NSTCAS < 1) return out.Put("No results are present");
  if (cases.undefined) return out.Put("Selected static wind load case is not available.");
  out.Put("Load (QIN File)");
  out.Put("case           FX          FY          FZ          MX          MY          MZ");
  out.Put(std::string(77, '-'));
  // The choice of a load case serves only for the test above: the table runs over the NSTAT cases,
  // as far as both arrays hold them.
  for (int c = 1; c <= w.NSTAT && w.rawslc.holds(1, c) && w.rawslp.holds(6, c); ++c) {
    PLine l;
    l.IntR(1, 4, static_cast<int>(w.rawslc(1, c)));
    // Fields of 11 columns with one blank between them: 8 to 18, 20 to 30, and so on up to 68 to
    // 78.
    for (int k = 1; k <= 6; ++k) l.RealR(8 + 12 * (k - 1), 18 + 12 * (k - 1), w.rawslp(k, c), "(1PE11.4)");
    out.Put(l);
  }
}

// A value line of the scenario and stress print sections.
void Value(const Report& out, std::string_view label, int v) { out.Put(PLine(label).IntL(43, 8, v)); }
// "On " has a blank at the end so that both texts overwrite the same three columns.
void OnOff(const Report& out, std::string_view label, bool on) { out.Put(PLine(label).At(43, on ? "On " : "Off")); }
// The count of a range with its From and To lines, or its single line.
void Span(const Report& out, std::string_view countLabel, int count, std::string_view from, std::string_view to,
          std::string_view single, int first, int last) {
  Value(out, countLabel, count);
  // Every count other than 1 gives the From and To lines, 0 included; the single line shows only
  // FIRST.
  if (count != 1) {
    Value(out, from, first);
    Value(out, to, last);
  } else {
    Value(out, single, first);
  }
}

// Counts how many of the numbers FROM to TO are joints of the model. Without a list they are node
// numbers: with nodes 10, 20 and 200 in the model, 1 to 100 gives 2. With a list they are
// positions in it, counted from 1.
int ModelJoints(int from, int to, const std::vector<int>* list) {
  const WindState& w = windState;
  if (!w.iasnod.allocated || w.NNODE < 1) return 0;
  const std::span<const std::int32_t> sorted(w.iasnod.v.data(), static_cast<std::size_t>(w.NNODE));
  int n = 0;
  for (int k = from; k <= to; ++k) {
    // A position outside the list stands for node 0, so a range longer than the list does no harm
    // to the index.
    const int node = list != nullptr ? (k >= 1 && k <= static_cast<int>(list->size()) ? (*list)[static_cast<std::size_t>(k - 1)] : 0) : k;
    int pos = -1;
    KWIFND(sorted, w.NNODE, node, 1, pos);
    n += pos >= 1;
  }
  return n;
}

void Scenario(const Report& out) {
  const WindState& w = windState;
  out.Title("Run scenario:", true);
  if (!LGIVEN(12)) return out.Put("Data group is not assigned or has input errors.");
  // From here on ISCEN is 1, 2 or 3: 1 is the single brace, the other two are multi-brace runs,
  // with 3 taking its joints from a list.
  if (w.ISCEN < 1 || w.ISCEN > 3) return out.Put("No data present");
  out.Put(std::string("Analysis case ..........................: ") + (w.ISCEN == 1 ? "Single brace" : "Multi brace"));
  if (w.ISCEN == 1) {
    Value(out, "Wind direction .........................:", w.IRDIR1);
    out.Put("Number of gust load cases ..............: 3");
    Value(out, "Member .................................:", w.IBRACE);
    Value(out, "Node ...................................:", w.INOD1);
    Value(out, "Analysis plane .........................:", w.IPLAN1);
    Value(out, "Number of dynamic modes ................:", w.NMODA);
    if (w.IOUTPR == 1) out.Put("Output .................................: Compressed");
    if (w.IOUTPR == 2) {
      out.Put("Output .................................: Comprehensive");
      Value(out, "Inspection point around brace ........:", w.IINSP);
      out.Put(std::string("Output for .............................: ") + (w.IWSIDE == 1 ? "Cordside" : "Braceside"));
    }
    return;
  }
  Span(out, "Number of wind direction ...............:", w.NDIRA, "   From direction ......................:",
       "   To direction ........................:", "   Direction ...........................:", w.IRDIR1, w.IRDIR2);
  out.Put("Number of gust load cases per direction : 3");
  std::vector<int> list;
  // Copied into a vector so that ModelJoints can index it and its ends can be taken; the copy
  // stops at the end of the table even if NJLIST is larger.
  for (int k = 1; k <= w.NJLIST && w.iaajnt.holds(k); ++k) list.push_back(w.iaajnt(k));
  // With the list, JNODE1 and JNODE3 are positions in it; without it, they are node numbers.
  const int count = ModelJoints(w.JNODE1, w.JNODE3, w.ISCEN == 3 ? &list : nullptr);
  // The select-joints case has no node range of its own: its first and
  // last listed joints stand for it.
  const int first = w.ISCEN == 3 ? (list.empty() ? 0 : list.front()) : w.INOD1;
  const int last = w.ISCEN == 3 ? (list.empty() ? 0 : list.back()) : w.INOD2;
  Span(out, "Number nodes ...........................:", count, "   From node .......... ................:",
       "   To node .......... ..................:", "   Node ................................:", first, last);
  // Both ends count: planes 2 to 4 make 4 - 2 + 1 = 3.
  Span(out, "Number of analysis planes ..............:", w.IPLAN2 - w.IPLAN1 + 1,
       "   From plane ..........................:", "   To plane ............................:",
       "   Plane ...............................:", w.IPLAN1, w.IPLAN2);
  Value(out, "Number of dynamic modes ................:", w.NMODA);
  OnOff(out, "Show progress of run execution .........:", w.LPROGR);
}

void StressPrint(const Report& out) {
  const WindState& w = windState;
  out.Title("Stress Print Options:", true);
  if (!LGIVEN(19)) return out.Put("Data group is not assigned or has input errors.");
  OnOff(out, "Print hotspot stresses .................:", w.LPRSTR);
  OnOff(out, "Print stress spectrum data .............:", w.LPRPOW);
  Span(out, "Number of wind direction ...............:", w.IPDIR2 - w.IPDIR1 + 1,
       "   From direction ......................:", "   To direction ........................:",
       "   Direction ...........................:", w.IPDIR1, w.IPDIR2);
  Value(out, "Number of gust load cases per direction :", w.ILC2 - w.ILC1 + 1);
  // The joints are counted in the model and not by subtracting, since node numbers may have gaps:
  // 10 to 20 can be just two joints.
  Span(out, "Number joints ..........................:", ModelJoints(w.IPNOD1, w.IPNOD2, nullptr),
       "   From node .......... ................:", "   To node .......... ..................:",
       "   Node ................................:", w.IPNOD1, w.IPNOD2);
  Span(out, "Number of analysis planes ..............:", w.IPPLN2 - w.IPPLN1 + 1,
       "   From plane ..........................:", "   To plane ............................:",
       "   Plane ...............................:", w.IPPLN1, w.IPPLN2);
  const int hot = w.IPHOT2 - w.IPHOT1 + 1;
  Value(out, "Number of hotspots .....................:", hot);
  if (w.IPHOT1 != w.IPHOT2) {
    Value(out, "   From hotspot ........................:", w.IPHOT1);
    Value(out, "   To hotspot ..........................:", w.IPHOT2);
  } else {
    Value(out, "   Hotspot .............................:", w.IPHOT1);
  }
}

// The SN curves of the last run, of the braces at the current joints and
// of the bent cans, as the analysis lists them.
void SnCurves(const Report& out) {
  KWBIND();
  int st = 0;
  // The table number is passed as a 12-character text, and the lines of this section are written
  // by the called routine and not through Report.
  kavul::KWPSNC(-1, 0, platform::fio::EditI(out.table, 12), " Current", st);
}

void Update() {
  WindState& w = windState;
  int vs = 0;
  for (std::size_t k = 0; k < 5; ++k) {
    const std::string_view c = strlib::Trimmed(w.printChoice[k].view());
    // Whatever is neither "All" nor "No." is replaced by "All", so the dialog never starts with a
    // choice that ByNumber could not interpret.
    if (!c.starts_with("All") && !c.starts_with("No.")) w.printChoice[k].assign("All");
    lorvix::XSPTXT(kChoiceIds[k], w.printChoice[k].view(), vs);
    lorvix::XSPINT(kNumberIds[k], w.printNumber[k], vs);
  }
  // The last group is left out and keeps its setting; the others start switched off. Writing k + 1
  // < size instead of k < size - 1 avoids an unsigned wrap on an empty array.
  for (std::size_t k = 0; k + 1 < w.printGroup.size(); ++k) w.printGroup[k] = false;
  for (std::size_t k = 0; k < w.printGroup.size(); ++k)
    lorvix::XSPLOG(kGroupIds[k], strlib::ToLogical(w.printGroup[k]), vs);
}

void Accept(const std::array<float, 3>& global, const std::array<float, 3>& minimum) {
  WindState& w = windState;
  for (std::size_t k = 0; k < 5; ++k) {
    int vs = 0;
    lorvix::XSGALT(kChoiceIds[k], w.printChoice[k].span(), vs);
    // The number is fetched only for a choice by number; otherwise the last one stays in the state
    // and is offered again by Update.
    if (strlib::Trimmed(w.printChoice[k].view()).starts_with("No.")) lorvix::XSGINT(kNumberIds[k], w.printNumber[k], vs);
  }
  const Report out{w.printTable};
  // The choices must be read before this, as Ranges takes them from the state. Its messages about
  // unknown numbers therefore come first in the report, also for kinds that no selected section
  // uses.
  const auto ranges = Ranges(out);
  for (std::size_t k = 0; k < w.printGroup.size(); ++k) {
    strlib::Logical on = strlib::kFalse;
    int vs = 0;
    lorvix::XSGLOG(kGroupIds[k], on, vs);
    // A group counts as selected only if its field could be read and is true; a failed read
    // switches it off.
    w.printGroup[k] = vs == 0 && strlib::IsTrue(on);
  }
  for (std::size_t k = 0; k < w.printGroup.size(); ++k) {
    if (!w.printGroup[k]) continue;
    // The sections come out in the order of kGroupIds, whatever the order in which they were
    // ticked. Each gets only the ranges it can be limited by.
    switch (k) {
      case 0: Coordinates(out, ranges[kJoint]); break;
      case 1: Members(out, ranges[kMember]); break;
      case 2: WindParameters(out, ranges[kDirection], global, minimum); break;
      case 3: Vortex(out); break;
      case 4: SnCurves(out); break;
      case 5: Scfs(out, ranges[kJoint], global, minimum); break;
      case 6: Eigen(out, ranges[kMode], ranges[kJoint]); break;
      case 7: EigenForces(out, ranges[kMode], ranges[kMember]); break;
      case 8: StaticCases(out); break;
      case 9: StaticForces(out, ranges[kLoadCase], ranges[kMember]); break;
      case 10: MasterLoads(out, ranges[kLoadCase]); break;
      case 11: LoadSums(out, ranges[kLoadCase]); break;
      case 12: Scenario(out); break;
      case 13: StressPrint(out); break;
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

void KWFPIN(std::string_view action, int& status) {
  status = 0;
  WindState& w = windState;
  std::int32_t orient = 0, destin = 0;
  strlib::FText<80> prefix, name;
  // The settings go into local variables first, because they are compared with those the table was
  // last defined for before they replace them.
  setlb::DAGEIC("PRINT ORIENT", orient);
  setlb::DAGEIC("PRINT DESTIN", destin);
  setlb::DAGETC("FIL PRT PRFX", prefix.span());
  setlb::DAGETC("FIL PRT NAME", name.span());
  // Checked before the stored settings change. After a failure the old ones are still in the
  // state, so the next command sees the difference again and defines the table then.
  if (!DeviceThere(destin, status)) return;
  // The table is defined again also when it is gone: the section listing
  // of the wind module uses the same name and deletes its table after.
  if (orient != w.printOrient || destin != w.printDestin || !strlib::EqualFixed(prefix.view(), w.printPrefix.view()) ||
      !strlib::EqualFixed(name.view(), w.printName.view()) || !PrintTableExists(kTable)) {
    // The new settings are stored before the table is built. PutWide reads the orientation from
    // here later to decide whether to split its lines.
    w.printOrient = orient;
    w.printDestin = destin;
    w.printPrefix = prefix;
    w.printName = name;
    DefineTable(w);
  }
  // Set to zero beforehand, so the report has defined numbers to show even if a read leaves them
  // untouched.
  std::array<float, 3> global{}, minimum{};
  std::int32_t n = 0, st = 0;
  setlb::DAGERA("GLOBAL SCF", 3, 1, n, global, st);
  setlb::DAGERA("MINIMUM SCF", 3, 1, n, minimum, st);
  const std::string_view act = strlib::Trimmed(action);
  // The event is characters 8 to 15 of the trimmed action, behind a prefix of 7. A shorter action
  // gives an empty event, which matches neither branch, and the length test keeps substr from
  // throwing.
  const std::string_view event = act.size() >= 15 ? act.substr(7, 8) : std::string_view();
  // Update fills the dialog from the state and Accept reads it back and prints. Other events end
  // here with STATUS 0, although the table may have been defined again above.
  if (event == "+Inp+Upd") {
    Update();
  } else if (event == "+Inp+Acc") {
    Accept(global, minimum);
  }
}

}  // namespace zephran
