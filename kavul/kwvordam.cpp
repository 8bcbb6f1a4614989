// The vortex-shedding damage run (VORDAM): the checks of the vortex data,
// the walk over wind directions, analysis joints, planes and braces, the
// member damage over each brace's fixity grid, its sums over the
// directions with the largest damage of every connection entry, and the
// tables, lives records, worst lists and narrow-band list of the run.
//
// Entry identities (joint, end node, plane) are taken in the first
// direction, so every direction must meet the connections in the same
// order; the buffeting run walks them in that order too, which the
// combined run relies on.  VORDAM restores IPLANE and IWDIR on every
// return.
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/fio/edit.h"
#include "startup/msg/notika.h"
#include "startup/text/txtfix.h"
#include "kavul/kavul.h"
#include "kavul/kwscf.h"
#include "kavul/kwvort.h"
#include "kavul/kwvprt.h"

namespace kavul {

namespace fio = platform::fio;
using notika::MSGADI;
using notika::MSGADR;
using notika::MSGADT;
using notika::MSGPUT;
using notika::MSGUSE;

namespace {

// The lines of one failed check: an empty line, then each line after a
// blank column.
void DataCheckLines(std::initializer_list<std::string> lines) {
  VortexPrint("");
  for (const std::string& l : lines) VortexPrint(" " + l);
}

// Both limits belong to the range, so 0.0 and 1.0 themselves pass.
bool OutsideFraction(float f) { return f < 0.0f || f > 1.0f; }

// The checks of the vortex data; true when they pass.
bool VortexDataValid() {
  KavulVortex& v = kavulVortex;
  const KavulState& s = kavulState;
  bool error = false;
  // A failure is only noted here and the checks go on, so that one run lists every error in the
  // data instead of stopping at the first.
  auto fail = [&](std::initializer_list<std::string> lines) {
    DataCheckLines(lines);
    error = true;
  };
  // Written as a negated comparison so that a value that is not a number is rejected along with
  // zero and negative ones.
  if (!(v.RHOST > 0.0f))
    fail({"*** WARNING *** STRUCTURAL DENSITY " + VortexE16(v.RHOST), "NOT POSITIVE.  VORTEX SHEDDING CALCULATIONS",
          "WILL NOT BE POSSIBLE"});
  if (v.RHOCT < 0.0f) fail({"*** WARNING *** COATING DENSITY " + VortexE16(v.RHOCT), "NON POSITIVE.  CHECK VALUE"});
  if (v.TCOAT < 0.0f) fail({"*** WARNING *** COATING THICKNESS " + VortexE16(v.TCOAT), "NON POSITIVE. CHECK VALUE"});
  for (int d = 1; d <= std::min(s.NWDIR, kMaxDirs); ++d) {
    const float a = s.WDIRAN[static_cast<std::size_t>(d)];
    if (a < 0.0f || a > 360.0f) fail({"WIND APPROACH ANGLE INVALID " + fio::EditE(a, 14, 4, 0, 1) + " DEGREES"});
  }
  auto steps = [&](int n) {
    if (n < 1 || n > 5)
      fail({"NUMBER OF VALUES FOR FIXITY CALCULATION MUST", "LIE BETWEEN 1 AND 5" + fio::EditI(n, 6) + " VALUES REQUESTED"});
  };
  auto order = [&](float lo, float hi) {
    if (hi < lo) fail({"LOWER BOUND FIXITY LARGER THAN UPPER BOUND", "VALUES ARE" + VortexE16(lo) + VortexE16(hi)});
  };
  // With one step KWFXPC takes the lower bound alone. The upper bound is levelled before the order
  // check, so 0.5 and 0.3 with one step give a notice and not an error. This changes the shared
  // data, which KWVFIX later receives as its general bounds.
  if (v.NFIXST == 1 && v.FIXLO != v.FIXHI) {
    DataCheckLines({"UPPER BOUND FIXITY IGNORED AS ONLY ONE", "VALUE REQUESTED"});
    v.FIXHI = v.FIXLO;
  }
  order(v.FIXLO, v.FIXHI);
  if (OutsideFraction(v.FIXLO))
    fail({"LOWER BOUND FIXITY " + VortexE16(v.FIXLO) + " INVALID", "VALUE MUST BE GIVEN IN RANGE 0.0 TO 1.0"});
  if (OutsideFraction(v.FIXHI))
    fail({"UPPER BOUND FIXITY " + VortexE16(v.FIXHI) + " INVALID", "VALUE MUST BE GIVEN IN RANGE 0.0 TO 1.0"});
  steps(v.NFIXST);
  // The same limit as in KWVFIX: records start at index 1 and the shorter of the two tables
  // decides.
  const int nrec = std::min(v.NVFIX, static_cast<int>(std::min(v.IVFXND.size(), v.VFXBND.size())) - 1);
  for (int r = 1; r <= nrec; ++r) {
    const auto& n = v.IVFXND[static_cast<std::size_t>(r)];
    const auto& b = v.VFXBND[static_cast<std::size_t>(r)];
    const bool freeFixed = KWPATT({b[1], b[2], b[3], b[4]});
    // A free-fixed record with exactly one step skips the range and order checks below. With more
    // steps it fails at once, and its bounds are still checked so that their errors are listed
    // too.
    if (!freeFixed || n[3] != 1) {
      if (freeFixed)
        fail({"FOR A FREE - FIXED MEMBER ONLY ONE FIXITY VALID",
              "NODES ARE " + fio::EditI(n[1], 8) + fio::EditI(n[2], 8) + fio::EditI(n[3], 8) + " FIXITIES REQUESTED"});
      for (std::size_t k = 1; k <= 4; ++k)
        if (OutsideFraction(b[k])) fail({"FIXITY INVALID " + VortexE16(b[k]), "VALUE MUST BE GIVEN IN RANGE 0.0 TO 1.0"});
      order(b[1], b[2]);
      order(b[3], b[4]);
    }
    if (n[1] == n[2])
      fail({"NODE" + fio::EditI(n[1], 8) + " SPECIFIED TWICE IN DEFINING", "MEMBER DATA FOR VORTEX SHEDDING FIXITY"});
    if (n[1] < 1 || n[2] < 1) DataCheckLines({"INVALID NODE NUMBER(S) IN FIXITY DATA" + fio::EditI(n[1], 8) + fio::EditI(n[2], 8)});
    steps(n[3]);
  }
  if (!error) return true;
  VortexPrint(" RUN TERMINATED DUE TO ERRORS IN VORTEX SHEDDING DATA");
  MSGPUT("Errors in VORDAM. Run terminated due to errors in");
  MSGADT(1, "vortex shedding data.");
  MSGPUT(" ");
  MSGUSE(2);
  return false;
}

// Sizes every array of the run for n connection entries. Ends need 16 points, 8 on each of two
// sides, and centres need 8, each over the square grid of fixity levels. The arrays with a D at
// the end take one direction at a time, the others the sums over all directions.
bool AllocateVortexRun(int n) {
  KavulVortex& v = kavulVortex;
  bool ok = true;
  // The allocation stands before the && so that it is still carried out for every array after an
  // earlier one has failed.
  for (KArray<float>* a : {&v.VDAM, &v.VDAMD}) ok = a->allocate({16, kFixLevels, kFixLevels, n}) && ok;
  for (KArray<float>* a : {&v.VCDAM, &v.VCDAMD}) ok = a->allocate({8, kFixLevels, kFixLevels, n}) && ok;
  for (KArray<float>* a : {&v.VDMAX, &v.VCMAX, &v.VDMAXD, &v.VCMAXD}) ok = a->allocate({n, 1, 1, 1}) && ok;
  for (KArray<std::int32_t>* a : {&v.IVCON, &v.IVCCON, &v.IVCOND, &v.IVCCND}) ok = a->allocate({7, n, 1, 1}) && ok;
  ok = v.LNARRW.allocate({n, 1, 1, 1}) && ok;
  ok = v.WRSTRD.allocate({16, n, 1, 1}) && ok;
  return ok;
}

// A piece of a progress line: a text after BLANKS blanks, or a number
// after one blank.
struct ProgressPiece {
  int blanks = 0;
  std::string_view text;
  int number = 0;
  bool isNumber = false;
};
ProgressPiece ProgressText(int blanks, std::string_view text) { return {blanks, text, 0, false}; }
ProgressPiece ProgressNumber(int n) { return {1, {}, n, true}; }

// A plane of 0 leaves the plane out, for messages given before the walk over planes begins. The
// level goes to MSGUSE as it is.
void VortexProgress(int joint, int plane, std::initializer_list<ProgressPiece> pieces, int level = 0) {
  MSGPUT("  Processing joint");
  MSGADI(1, joint);
  if (plane > 0) {
    MSGADT(0, ", Analysis plane");
    MSGADI(1, plane);
  }
  for (const ProgressPiece& p : pieces) {
    if (p.isNumber)
      MSGADI(p.blanks, p.number);
    else
      MSGADT(p.blanks, p.text);
  }
  MSGUSE(level);
}

// Both texts are written into blank buffers of fixed width and cut to the length reported back,
// which leaves no padding around the comma. The clamp keeps the lookup inside the angle table.
std::string VortexDirectionText(int d) {
  std::string t(12, ' '), a(16, ' ');
  int ut = 0, ua = 0;
  strlib::TXTINT(d, "Left", t, 12, ut);
  strlib::TXTREA(kavulState.WDIRAN[static_cast<std::size_t>(std::clamp(d, 0, kMaxDirs))], "Left", "Pretty", 0, a,
                 16, ua);
  return t.substr(0, static_cast<std::size_t>(ut)) + ", " + a.substr(0, static_cast<std::size_t>(ua));
}

void VortexHeading(const std::string& title) {
  VortexPrint("");
  VortexPrint(title);
  VortexPrint(std::string(title.size(), '='));
}

void VortexLimitLines(int ncon) {
  std::string line = "THE LIMIT OF      JOINT CONNECTIONS OVER ALL ANALYSIS PLANES IS EXCEEDED. "
                     "REMAINING CONNECTIONS ARE NOT EVALUATED";
  std::string nc(4, ' ');
  int used = 0;
  strlib::TXTINT(ncon, "Right", nc, 4, used);
  line.replace(14, 4, nc);
  VortexPrint("");
  VortexPrint(line);
  VortexPrint(std::string(121, '-'));
  VortexPrint("");
}

}  // namespace

void KavulVortexResetForTest() { kavulVortex = KavulVortex{}; }

// The member tables of a single brace (absolute damages).
void VortexMemberTables(int bn, int centreNode, const EndDamage& dmend, const CentreDamage& dmcen, int nfix) {
  const KavulState& s = kavulState;
  std::string head = "     FIX1  FIX2";
  for (int p = 1; p <= 8; ++p) head += "     POSN. " + strlib::IntText(p);
  // Prints nfix by nfix rows with the first fixity running fastest. Only how a damage is fetched
  // differs between the end and centre tables, so that is passed in as value(p, j, k).
  auto rows = [&](auto value) {
    for (int k = 1; k <= nfix; ++k)
      for (int j = 1; j <= nfix; ++j) {
        std::string line = "       " + fio::EditI(j, 1) + "     " + fio::EditI(k, 1) + " ";
        for (int p = 1; p <= 8; ++p) line += fio::EditE(value(p, j, k), 12, 4, 0, 1);
        VortexPrint(line);
      }
  };
  for (int side = 1; side <= 2; ++side) {
    VortexPrint("");
    VortexPrint("");
    VortexPrint(std::string("  VORTEX INDUCED DAMAGE TABLE FOR ") + (side == 1 ? "CHORDSIDE" : "BRACESIDE") +
                " MEMBER END NODES " + fio::EditI(s.NODJN, 8) + fio::EditI(bn, 8));
    VortexPrint("  " + std::string(75, '='));
    VortexPrint(head);
    // The grid is stored as [k][j][point] from zero, with the brace side after the eight chord
    // side points: side 2, point 3 is element 10.
    rows([&](int p, int j, int k) {
      return dmend[static_cast<std::size_t>(k - 1)][static_cast<std::size_t>(j - 1)]
                  [static_cast<std::size_t>(8 * (side - 1) + p - 1)];
    });
  }
  VortexPrint("");
  VortexPrint("");
  VortexPrint("VORTEX INDUCED DAMAGE TABLE FOR MEMBER CENTRE - END NODES " + fio::EditI(s.NODJN, 8) +
              fio::EditI(centreNode, 8));
  VortexPrint(std::string(74, '='));
  VortexPrint(head);
  rows([&](int p, int j, int k) {
    return dmcen[static_cast<std::size_t>(k - 1)][static_cast<std::size_t>(j - 1)][static_cast<std::size_t>(p - 1)];
  });
}

// Reads the arrays of one direction, which VORDAM fills only when the run has several. It must be
// called before the next direction overwrites them.
void VortexDirectionTables(int d, int nv) {
  KavulVortex& v = kavulVortex;
  const std::string tail = " DEG. (PRINT OF DAMAGE > " + PrintLimitText() + ")";
  VortexHeading("VORTEX INDUCED MEMBER END DAMAGE TABLE FOR WIND DIRECTION " + VortexDirectionText(d) + tail);
  DamageHeader(true, false);
  DamageTable(DamageSet::Of(v.IVCOND, v.VDMAXD, v.VDAMD, nv, true), {});
  VortexHeading("VORTEX INDUCED MEMBER CENTRE DAMAGE TABLE FOR WIND DIRECTION " + VortexDirectionText(d) + tail);
  DamageHeader(false, false);
  DamageTable(DamageSet::Of(v.IVCCND, v.VCMAXD, v.VCDAMD, nv, false), {});
}

void VortexRunEnd(int nv, int ncon, bool relative) {
  KavulVortex& v = kavulVortex;
  // When the limit struck before the last direction, the sums were never
  // made relative: do it now, so that the closing tables and the combined
  // run see every evaluated entry with its largest damage.
  if (!relative)
    for (int n = 1; n <= std::min(nv, v.VDMAX.allocated ? v.VDMAX.ext[0] : 0); ++n) {
      // The 400 values are 2 sides by 8 points by 5 by 5 fixity steps; the centre has one side and
      // so 200. The seven id slots begin with joint, end node and plane, which KWDMAX leaves alone
      // while it fills the other four.
      KWDMAX(v.VDMAX(n), {&v.VDAM(1, 1, 1, n), 400}, 2, {&v.IVCON(1, n), 7});
      KWDMAX(v.VCMAX(n), {&v.VCDAM(1, 1, 1, n), 200}, 1, {&v.IVCCON(1, n), 7});
    }
  VortexClosingTables(nv, ncon);
}

// Expects sums that KWDMAX has already made relative, with the absolute maxima in VDMAX and VCMAX.
// The end and centre sets are built once and serve both the full tables and the worst lists.
void VortexClosingTables(int nv, int ncon) {
  KavulVortex& v = kavulVortex;
  const KavulState& s = kavulState;
  const std::string tail = " (PRINT OF DAMAGE > " + PrintLimitText() + ")";
  const DamageSet end = DamageSet::Of(v.IVCON, v.VDMAX, v.VDAM, nv, true);
  const DamageSet centre = DamageSet::Of(v.IVCCON, v.VCMAX, v.VCDAM, nv, false);
  VortexHeading("VORTEX INDUCED MEMBER END DAMAGE TABLE FOR ALL WIND DIRECTIONS" + tail);
  DamageHeader(true, false);
  DamageTable(end, v.WRSTRD.view().flat());
  VortexHeading("VORTEX INDUCED MEMBER CENTRE DAMAGE TABLE FOR ALL WIND DIRECTIONS" + tail);
  DamageHeader(false, false);
  DamageTable(centre, {});
  if (s.LOADTY == 3) KWVLIV(ncon);
  VortexHeading("20 WORST VORTEX INDUCED MEMBER END DAMAGES - ALL WIND  DIRECTIONS" + tail);
  DamageHeader(true, false);
  WorstList(end);
  VortexHeading("20 WORST VORTEX INDUCED MEMBER CENTRE DAMAGES - ALL WIND  DIRECTIONS" + tail);
  DamageHeader(false, false);
  WorstList(centre);
  if (s.IBAND != 1) return;
  // The heading waits for the first flagged entry, so a run without any prints no empty list.
  bool first = true;
  for (int n = 1; n <= std::min(nv, v.LNARRW.allocated ? v.LNARRW.ext[0] : 0); ++n) {
    if (!strlib::IsTrue(v.LNARRW(n))) continue;
    if (first) {
      VortexPrint("");
      VortexPrint(" NARROW BAND VORTEX SHEDDING EXCITATION OCCURS ON FOLLOWING ELEMENTS:");
      VortexPrint("   NODE 1     NODE 2  PLANE");
      first = false;
    }
    VortexPrint(" " + fio::EditI(v.IVCCON(1, n), 8) + "   " + fio::EditI(v.IVCCON(2, n), 8) + "   " +
                fio::EditI(v.IVCCON(3, n), 4));
  }
  const std::string count =
      "VORTEX INDUCED DAMAGE EVALUATED FOR " + strlib::IntText(nv) + " JOINT CONNECTIONS OVER ALL ANALYSIS PLANES";
  VortexPrint("");
  VortexPrint(count);
  VortexPrint(std::string(count.size(), '-'));
  VortexPrint("");
}


// Each brace met in the walk takes the next entry number nv; its damage is added to that entry's
// sums, and the last direction turns the sums into a maximum and relative values. Status ends as 0
// on a normal end, 1 for invalid data or a single brace that is not found, -6 when memory runs
// out, or the code of a called routine that failed.
void VORDAM(int ncon, int& status) {
  KavulState& s = kavulState;
  KavulVortex& v = kavulVortex;
  const int iplane0 = s.IPLANE, iwdir0 = s.IWDIR;
  // The destructor does the restoring, so the many early returns below need no code of their own
  // for it. PRTMOD and RUNTYP are not part of it and are not put back here.
  struct Restore {
    KavulState& s;
    int plane, dir;
    ~Restore() {
      s.IPLANE = plane;
      s.IWDIR = dir;
    }
  } restore{s, iplane0, iwdir0};
  s.PRTMOD.assign("NO_PRINT");
  status = 0;
  s.RUNTYP.assign("VORTEX");
  if (s.LOADTY == 3) {
    KWLCON(ncon, status);
    if (status != 0) return;
  }
  MSGPUT(" ");
  MSGPUT("Vortex shedding wind fatigue analysis started.");
  MSGUSE(0);
  std::array<float, 8> scfmid{};
  // One factor serves all eight points around the member centre, unlike the ends, where KWSCFB
  // varies the factors with the angle.
  scfmid.fill(v.SCFMSP);
  // Comes before the allocation and the walk, because the checks may also level FIXHI, which every
  // KWVFIX call then uses.
  if (!VortexDataValid()) {
    status = 1;
    return;
  }
  // From here on ncon is the capacity of the entry arrays. A negative count is taken as zero, and
  // the first brace then meets the limit.
  if (!AllocateVortexRun(std::max(ncon, 0))) {
    MSGPUT("/VORDAM/ ERROR IN MEMORY ALLOCATION");
    MSGPUT(" ");
    MSGUSE(2);
    status = -6;
    return;
  }
  std::array<std::array<float, 4>, kMaxDirs + 1> wdvec{};
  for (int d = 1; d <= std::min(s.NWDIR, kMaxDirs); ++d) {
    // Degrees to radians. Slot 0 is unused to match the indexing from 1, so 90 degrees gives about
    // 0, 1, 0 in slots 1 to 3.
    const float a = s.WDIRAN[static_cast<std::size_t>(d)] * 0.017453292f;
    wdvec[static_cast<std::size_t>(d)] = {0.0f, std::cos(a), std::sin(a), 0.0f};
  }

  // With a single direction the sums are already that direction's damage, so the separate arrays
  // and tables for it are left out.
  const bool several = s.IWDIRF != s.IWDIRL;
  bool limit = false, normalised = false;
  int nv = 0;
  std::array<std::array<float, 16>, kMaxJointElems + 1> scfipb{}, scfopb{};
  EndDamage dmend{};
  CentreDamage dmcen{};
  for (int d = s.IWDIRF; d <= s.IWDIRL && !limit; ++d) {
    s.IWDIR = d;
    if (strlib::IsTrue(s.LPROGR)) {
      MSGPUT("- Wind direction");
      MSGADI(1, d);
      MSGADT(0, ", angle =");
      MSGADR(1, s.WDIRAN[static_cast<std::size_t>(std::clamp(d, 0, kMaxDirs))], "Pretty", 0);
      MSGADT(1, "degrees");
      MSGUSE(0);
    }
    // Numbering starts again in each direction, so that the same connection reaches the same entry
    // and its damages add up there.
    nv = 0;
    if (several) {
      READIN({1, d}, status);
      if (status != 0) return;
    }
    const JointEntry entry = KWRSTR();
    // An other end of 0 asks for all braces of the joint; any other value is the end node of the
    // one brace wanted.
    const int jo = entry.otherEnd, q1 = entry.firstPlane, q2 = entry.lastPlane;
    s.NMODE = entry.modes;
    KWGETR(entry, status);
    if (status != 0) return;
    for (int i = 1; i <= std::max(1, s.NJCHK) && !limit; ++i) {
      const int joint = static_cast<std::size_t>(i) < s.JNODES.size() ? s.JNODES[static_cast<std::size_t>(i)] : 0;
      int p = -1;
      const auto nodes = ModelNodeNumbers();
      KWIFND(nodes, static_cast<int>(nodes.size()), joint, 1, p);
      // A joint that is not in the model is passed over and takes no entry. The message is given
      // in the first direction only, so it does not come back for each one.
      if (p < 1) {
        if (strlib::IsTrue(s.LPROGR) && s.LOADTY == 3 && d == s.IWDIRF) VortexProgress(joint, 0, {ProgressText(0, ": Not found in model")});
        continue;
      }
      int first = 0;
      // Looks for any connection of the joint, whatever its plane, to skip the joint before the
      // walk over planes. The holds test comes first so that no column outside JCON is read.
      for (int k = 1; k <= ncon && first == 0; ++k)
        if (s.JCON.holds(5, k) && s.JCON(1, k) == joint) first = k;
      if (first == 0) {
        if (strlib::IsTrue(s.LPROGR)) VortexProgress(joint, 0, {ProgressText(0, ": No connections for current analysis"), ProgressText(1, "planes")});
        continue;
      }
      std::string text(8, ' ');
      int used = 0;
      strlib::TXTINT(joint, "Right", text, 8, used);
      KWPSNC(0, 0, "out", text, status);
      if (status != 0) return;
      for (int plane = q1; plane <= q2 && !limit; ++plane) {
        s.IPLANE = plane;
        int found = 0;
        // Now the plane must match too and, when IANCAS is 1, also the end node of the wanted
        // brace.
        for (int k = 1; k <= ncon && found == 0; ++k)
          if (s.JCON.holds(5, k) && s.JCON(1, k) == joint && s.JCON(4, k) == plane &&
              (s.IANCAS != 1 || s.JCON(2, k) == jo))
            found = k;
        if (s.IANCAS == 1) {
          if (found == 0) {
            if (strlib::IsTrue(s.LPROGR))
              VortexProgress(joint, plane, {ProgressText(0, ": Brace"), ProgressNumber(s.IBRACE), ProgressText(1, "is not in the analysis plane")}, 1);
            // Leaves the whole run, not just this plane: status is still 0 and no closing tables
            // are printed.
            return;
          }
          if (strlib::IsTrue(s.LPROGR)) VortexProgress(joint, plane, {ProgressText(0, ": Brace"), ProgressNumber(s.IBRACE)});
        } else if (found == 0) {
          if (strlib::IsTrue(s.LPROGR)) VortexProgress(joint, plane, {ProgressText(0, ": 0 elements connected")});
          continue;
        } else if (strlib::IsTrue(s.LPROGR)) {
          VortexProgress(joint, plane, {ProgressText(0, ":"), ProgressNumber(s.JCON(5, found)), ProgressText(1, "elements connected")});
        }
        s.LALLBR = jo == 0 ? -1 : 0;
        if (!CheckJoint(joint, ncon, "ERROR RETURN FROM KWJTCH: NODE", s.JERR, status)) return;
        // The joint is skipped in this plane without taking an entry. JERR is cleared so that the
        // value does not carry over to the next plane or joint.
        if (s.JERR >= 3) {
          s.JERR = 0;
          continue;
        }
        KWJHSS({joint, jo}, ncon, status);
        if (status != 0) return;
        // Rebuilt for each joint and plane, since brace numbers are local to them. Only the blocks
        // up to NOBRV are written; later ones may still hold values of an earlier joint.
        KWSCFB(scfipb, scfopb);
        int b1 = 1, b2 = 0;
        if (jo == 0 && s.NOBRV == 0) {
          // No braces to walk, yet the loop is made to run once. JERR 4 sends that pass to the
          // branch that clears the grids, so the joint still gets an entry, with zero damage.
          s.JERR = 4;
          b2 = 1;
        } else if (jo == 0) {
          b2 = std::min(s.NOBRV, kMaxJointElems);
        } else {
          // Narrows the loop to the first brace that ends at the wanted node; b2 staying 0 means
          // that there is none.
          for (int b = 1; b <= std::min(s.NOBRV, kMaxJointElems) && b2 == 0; ++b)
            if (s.JBREND[static_cast<std::size_t>(b)] == jo) b1 = b2 = b;
          if (b2 == 0) {
            VortexPrint("");
            VortexPrint(" BRACE WITH NODES " + fio::EditI(s.NODJN, 6) + fio::EditI(jo, 6));
            VortexPrint("");
            VortexPrint(" NOT FOUND BY VORDAM");
            status = 1;
            MSGPUT("Error in VORDAM executing single brace ");
            MSGADT(1, "analysis. Brace with nodes");
            MSGADI(1, s.NODJN);
            MSGADT(1, "AND");
            MSGADI(1, jo);
            MSGADT(1, "not found. Current analysis plane");
            MSGADI(1, q1);
            MSGPUT(" ");
            MSGUSE(2);
            return;
          }
        }
        for (int b = b1; b <= b2; ++b) {
          // Tested before nv is raised, so entry ncon is the last one used. With ncon 10 the
          // eleventh brace prints the limit lines, and the flag then ends the loops over planes,
          // joints and directions as well. VortexRunEnd makes the sums relative if the last
          // direction was not reached.
          if (nv >= ncon) {
            VortexLimitLines(ncon);
            limit = true;
            break;
          }
          const auto bb = static_cast<std::size_t>(b);
          const int bn = s.JBREND[bb];
          ++nv;
          bool ln = false;
          if (s.JERR < 3) {
            VortexMember m;
            m.scfipb = scfipb[bb];
            m.scfopb = scfopb[bb];
            m.scfmid = scfmid;
            // Copies, because KWVLEN may replace them with the values of a member record. UNITF is
            // applied after that, so the record's diameter and thickness are scaled in the same
            // way as the model's.
            float d0 = s.DIABRV[bb], t0 = s.THKBRV[bb];
            m.xyz = {s.XYZNJT[1], s.XYZNJT[2], s.XYZNJT[3], s.XYZNBV[bb][1], s.XYZNBV[bb][2], s.XYZNBV[bb][3]};
            // The joint is passed as the first node, so the FX1 bounds belong to the joint end and
            // the FX2 bounds to the far end, matching the order of the coordinates above.
            KWVFIX(v.FIXLO, v.FIXHI, v.NFIXST, v.NVFIX, s.NODJN, bn, v.FX1LO, v.FX2LO, v.FX1HI, v.FX2HI, v.NFIX);
            KWVLEN(m.xyz, d0, t0, s.NODJN, bn);
            m.d = d0 * s.UNITF;
            m.t = t0 * s.UNITF;
            // The member runs from the joint; the element may run the other way.
            int at = -1;
            const int nel = std::min(s.NELT, static_cast<int>(s.ELSNUM.size()));
            KWIFND(s.ELSNUM.flat(), nel, s.BRELEM[bb], 1, at);
            if (at >= 1 && s.ELSIDX.holds(at)) {
              const int col = s.ELSIDX(at);
              // Set when the element's stored nodes are not joint first and brace end second. For
              // joint 7 and brace end 12, an element stored as 12 to 7 gives true.
              m.lorien = s.ELTAB.holds(5, col) && !(s.ELTAB(4, col) == s.NODJN && s.ELTAB(5, col) == bn);
            }
            m.e = v.EVORT;
            m.rhos = v.RHOST;
            m.tc = v.TCOAT;
            m.rhoc = v.RHOCT;
            m.alpha = v.HEXP;
            const auto& w = wdvec[static_cast<std::size_t>(d)];
            m.wdir = {w[1], w[2], w[3]};
            m.rhoa = v.RHOAIR;
            m.nu = v.VISCA;
            m.ca = v.CADDM;
            m.st = v.STROUH;
            m.pax = 0.0f;
            m.rtr = v.RETRAN;
            m.ti = v.TURBIR;
            const auto& pn = s.PLNORM[static_cast<std::size_t>(std::clamp(plane, 0, kMaxPlanes))];
            m.pnorm = {pn[1], pn[2], pn[3]};
            m.iband = s.IBAND;
            // Shifts the tables from indexing from 1 to spans from 0 and takes the probabilities
            // of this direction only. Unused places stay zero.
            std::array<float, kMaxSpeeds> speeds{}, prob{};
            for (int k = 1; k <= std::min(s.NWSPD, kMaxSpeeds); ++k) {
              speeds[static_cast<std::size_t>(k - 1)] = s.WSPEED[static_cast<std::size_t>(k)];
              prob[static_cast<std::size_t>(k - 1)] = s.WPROB[static_cast<std::size_t>(k)][static_cast<std::size_t>(d)];
            }
            KWVMEM(m, v.FX1LO, v.FX2LO, v.FX1HI, v.FX2HI, v.NFIX, speeds, prob, std::min(s.NWSPD, kMaxSpeeds), dmend,
                   dmcen, ln, status);
            if (status != 0) return;
          } else {
            // The grids live outside the loops and still hold the previous brace, so they must be
            // cleared or its damage would be added to this entry.
            for (auto& a : dmend)
              for (auto& c : a) c.fill(0.0f);
            for (auto& a : dmcen)
              for (auto& c : a) c.fill(0.0f);
          }
          // Prints from the local grids, which are never made relative, so the tables show
          // absolute damages.
          if (jo != 0) VortexMemberTables(bn, s.NODBRV[bb], dmend, dmcen, std::clamp(v.NFIX, 0, kFixLevels));
          // Views the nested arrays as one flat run, with the point fastest, then j, then k, which
          // is the order KWDMAX assumes.
          const std::span<const float> de(dmend[0][0].data(), 400), dc(dmcen[0][0].data(), 200);
          if (d == s.IWDIRF)
            for (KArray<std::int32_t>* id : {&v.IVCON, &v.IVCCON}) {
              (*id)(1, nv) = joint;
              (*id)(2, nv) = bn;
              (*id)(3, nv) = plane;
            }
          // The first operand is also the target, which makes this a running sum over the
          // directions.
          KWVADD({&v.VDAM(1, 1, 1, nv), 400}, de, 400, {&v.VDAM(1, 1, 1, nv), 400});
          KWVADD({&v.VCDAM(1, 1, 1, nv), 200}, dc, 200, {&v.VCDAM(1, 1, 1, nv), 200});
          if (several) {
            for (KArray<std::int32_t>* id : {&v.IVCOND, &v.IVCCND}) {
              (*id)(1, nv) = joint;
              (*id)(2, nv) = bn;
              (*id)(3, nv) = plane;
            }
            if (ln) v.LNARRW(nv) = -1;
            // Copied rather than added, so the previous direction is replaced in full. KWDMAX then
            // scales the copy, while the sums keep absolute damages.
            KWICPY(de, {&v.VDAMD(1, 1, 1, nv), 400}, 400);
            KWICPY(dc, {&v.VCDAMD(1, 1, 1, nv), 200}, 200);
            KWDMAX(v.VDMAXD(nv), {&v.VDAMD(1, 1, 1, nv), 400}, 2, {&v.IVCOND(1, nv), 7});
            KWDMAX(v.VCMAXD(nv), {&v.VCDAMD(1, 1, 1, nv), 200}, 1, {&v.IVCCND(1, nv), 7});
          }
          // Must wait for the last direction: once an entry is divided by its maximum, adding
          // another direction's absolute damage to it would mix two scales. Sums of 0.2 and 0.4
          // become a maximum of 0.4 with relative values 0.5 and 1.
          if (d == s.IWDIRL) {
            KWDMAX(v.VDMAX(nv), {&v.VDAM(1, 1, 1, nv), 400}, 2, {&v.IVCON(1, nv), 7});
            KWDMAX(v.VCMAX(nv), {&v.VCDAM(1, 1, 1, nv), 200}, 1, {&v.IVCCON(1, nv), 7});
            normalised = true;
          }
        }
      }
    }
    // A direction cut short by the limit gets no tables of its own; its entries appear only in the
    // closing tables.
    if (!limit && several) VortexDirectionTables(d, nv);
  }
  VortexRunEnd(nv, ncon, normalised);
}

}  // namespace kavul
