// The joint command of the wind analysis: the static and the modal pass of
// the SCF selection for one joint brace, with the diagnostics of the run
// (title and notes, the SCFs applied to the brace once per joint and brace,
// the static and modal hot-spot stresses).  A static hot-spot stress of
// zero skips the modal pass and marks the brace as not evaluated.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/fio/fio.h"
#include "startup/text/txtfix.h"
#include "kavul/kwgust.h"
#include "kavul/kwscf.h"

namespace kavul {

namespace fio = platform::fio;

namespace {

// Runs one joint brace through KWJSCF twice, first for the static hot-spot stress and then for the
// modal stresses, and prints the results. JCPASS in kavulScf tells the routines below which pass
// is running, and the second depends on the hot spot selected by the first. AppliedScfs reports
// between the two, from the table of applied factors. The static stresses are cleared on the
// normal ways out, but not when KWJSCF returns an error.
void Line(int unit, std::string_view text) {
  if (fio::IsOpen(unit)) fio::WriteLine(unit, text);
}
std::string Sci(float v) { return fio::EditE(v, 12, 4, 0, 1); }

// The joint type text of the applied SCF line.
std::string_view TypeText(std::string_view code) {
  // Each text is eight characters wide to keep the columns aligned. A code not listed, such as the
  // "NS" of KWTYJT, gives eight blanks.
  code = strlib::Trimmed(code);
  if (code == "BC") return "BentCan ";
  if (code == "T") return "T -jnt  ";
  if (code == "K") return "K -jnt  ";
  if (code == "KT") return "KT-jnt  ";
  if (code == "X") return "X-jnt   ";
  return "        ";
}

std::string LeftInt8(int v) {
  std::string s = fio::EditI(v, 8);
  // Moves the number to the left edge and pads it again: 120 becomes "120" and five blanks.
  const std::size_t at = s.find_first_not_of(' ');
  s = at == std::string::npos ? std::string() : s.substr(at);
  s.resize(8, ' ');
  return s;
}

// The SCFs applied to the braces of the joint, once per joint and brace in a pass.
void AppliedScfs(int brace) {
  const KavulState& k = kavulState;
  KavulScf& c = kavulScf;
  KavulScfPrivate& p = kavulScfPrivate;
  if (!((k.RUNTYP.trimmed() == "BUFFET" || k.LOADTY == 3) && k.IWDIR == 1)) return;
  if (k.NANPAS != p.hssPass) {
    p.hssPass = k.NANPAS;
    // Joint 0 matches no real joint, so a new pass number lets the same joint be reported again.
    p.hssJoint = 0;
  }
  // With a single plane the plane number is not compared, as it cannot tell two reports apart.
  if (c.JCNODE == p.hssJoint && k.IBRIDX == p.hssBrIdx && (k.NPLANE == 1 || k.IPLANE == p.hssPlane)) return;
  p.hssJoint = c.JCNODE;
  p.hssBrIdx = k.IBRIDX;
  p.hssPlane = k.IPLANE;
  for (int b = 1; b <= std::min(k.NBRJC, kMaxJointElems); ++b) {
    // When IANCAS is 1 each round looks up the brace of the call instead of the joint's own brace
    // list.
    const int far = k.IANCAS == 1 ? brace : k.JBREND[static_cast<std::size_t>(b)];
    for (int r = 1; r <= std::min(c.NSCFAP, c.NSCFMX()); ++r) {
      const ScfApplied& a = c.row(r);
      // Rows are filled from the start, so the first one without a joint ends the search. The
      // first matching row is printed and later ones are ignored.
      if (a.joint == 0) break;
      if (a.joint != c.JCNODE || a.brace != far || a.plane != k.IPLANE) continue;
      std::string text = "BrcEnds " + LeftInt8(a.joint) + LeftInt8(a.brace) + "SNcrv " +
                         std::string(a.sncurve.view()) + " " + std::string(TypeText(a.jtype.view())) + " Scf " +
                         std::string(a.rule.view().substr(0, 9));
      // Cutting or padding the text to 69 characters makes the factors start at the same column in
      // each line.
      text.resize(69, ' ');
      std::string line = std::string(19, ' ') + text;
      int zero = 0;
      for (std::size_t j = 1; j <= 8; ++j) {
        line += fio::EditF(a.scf[j], 6, 2);
        if (a.scf[j] <= 0.0f) ++zero;
      }
      Line(k.IUDIAG, line);
      if (zero >= 1) Line(k.IUDIAG, std::string(71, ' ') + "NOTE! " + strlib::IntText(zero) + " Scfs are 0.0");
      break;
    }
  }
}

}  // namespace

void KWJHSS(HotSpotJoint at, int ncon, int& status) {
  KavulState& k = kavulState;
  KavulScf& c = kavulScf;
  status = 0;
  KWSCFS();
  const bool diag = KwScfPrinting();
  if (diag) {
    Line(16, " ");
    Line(16, " THE FOLLOWING IS EXTRA DIAGNOSTIC INFORMATION PRODUCED BY THE JOINT COMMAND");
    Line(16, " " + std::string(75, '='));
    Line(16, " ");
  }
  const int brace = at.brace;
  kavulScfPrivate.hssBrace = brace;
  c.JCNODE = at.joint;
  k.JBMSG = 1;
  k.IUDIAG = 16;
  // The mode count is held to the size of MODAMP, which the clearing below relies on.
  const int nmode = std::min(k.NMODE, static_cast<int>(k.MODAMP.v.size()));

  c.JCPASS = 1;
  if (diag) {
    Line(k.IUDIAG, " NOTE: ALL STATIC STRESSES OUTPUT ARE NORMALIZED BY V10W**2; V10W IS THE WIND SPEED USED IN "
                   "HESKO (DEFINED INPUT FILE)");
    Line(k.IUDIAG, "       BUT NOT NORMALIZED FOR DRAG COEFFICIENTS ");
    Line(k.IUDIAG, "       SCF MINIMUM IS" + fio::EditF(c.SCFMIN[1], 7, 2) +
                       " ALL SCFS LESS THAN THIS WILL BE RESET TO THIS VALUE");
  }
  // Cleared first, so that the stress of an earlier brace cannot hide a zero result from this one.
  k.SCFCUR = 0.0f;
  KWJSCF(c.JCNODE, brace, ncon, status);
  if (status != 0) return;
  AppliedScfs(brace);

  // No static stress means no modal pass. The status stays 0 here, so a caller recognises this
  // case by JERR = 99.
  if (std::fabs(k.SCFCUR) < 1e-10f) {
    if (nmode > 0) KWFILR(k.MODAMP.v, nmode, 0.0f);
    std::fill(c.HSSTA.begin(), c.HSSTA.end(), 0.0f);
    k.JERR = 99;
    return;
  }
  const bool results = diag && k.JERR == 0 && k.JERR2 == 0;
  if (results) {
    // The position letter is the eighth character of the third beam text. It has to be read now,
    // because the table loop at the end blanks that character.
    const char pos = c.HSBEAM[3].view()[7];
    const std::string l1 = " BRACE RUNS FROM NODES" + fio::EditI(c.JCNODE, 8) + " TO " + fio::EditI(c.HSBNOD, 8) +
                           "; POSITION " + std::string(1, pos) + " IS CLOSER TO CHORD NODE" +
                           fio::EditI(k.CHND1, 8);
    const std::string l2 = std::string(k.IHSPOS == 0 && k.IWSIDE == 0 ? " MAX HOT SPOT STATIC STRESS = "
                                                                      : " SELECTED STATIC HSS        = ") +
                           Sci(k.SCFCUR) + " IS " + (c.HSSIDE == 1 ? "   CHORD" : " BRACE  ") +
                           "SIDE AT POSITION " + fio::EditI(c.HSPSEL, 1);
    for (std::string_view l : {std::string_view(), std::string_view(l1), std::string_view(), std::string_view(l2)})
      KwBoth(l);
  }

  // From here on the drivers restrict themselves to the brace ending at HSBNOD, as their Evaluated
  // test shows.
  c.JCPASS = 2;
  if (nmode > 0) KWFILR(k.MODAMP.v, nmode, 0.0f);
  KWJSCF(c.JCNODE, brace, ncon, status);
  if (status != 0) return;
  // The error codes are tested again, since the second pass may have changed them.
  const bool table = diag && k.JERR == 0 && k.JERR2 == 0;
  if (table)
    for (std::string_view l : {"", " MODE NO.    DYNAMIC STRESS    BEAM   POSITION      STATIC STRESS", ""}) KwBoth(l);
  // Each row pairs mode i with hot spot i merely to save space; the two are unrelated. Hot spots 1
  // to 8 lie on the chord and later ones on the brace, so row 11 is brace position (11 - 1) % 8 +
  // 1 = 3.
  for (int i = 1; i <= kHotSpots; ++i) {
    const auto u = static_cast<std::size_t>(i);
    std::string beam(c.HSBEAM[u].view());
    // The letter is blanked even when no table is printed, which is why the skip comes after it.
    beam[7] = ' ';
    c.HSBEAM[u].assign(beam);
    if (!table) continue;
    const std::string tail = std::string(i <= 8 ? "CHORD" : "BRACE") + "  " + strlib::IntText((i - 1) % 8 + 1) + "  " +
                             beam + " " + Sci(c.HSSTA[u]);
    // Rows past the last mode replace the mode columns by 1 + 2 + 8 + 12 + 8 = 31 blanks, which
    // keeps the hot-spot columns in line.
    const std::string row = i > k.NMODE ? std::string(31, ' ') + tail
                                         : " " + fio::EditI(i, 2) + std::string(8, ' ') +
                                               Sci(k.MODAMP.holds(i) ? k.MODAMP(i) : 0.0f) + std::string(8, ' ') +
                                               tail;
    KwBoth(row);
  }
  std::fill(c.HSSTA.begin(), c.HSSTA.end(), 0.0f);
}

}  // namespace kavul
