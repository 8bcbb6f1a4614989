// The SN curves of the wind analysis: the listing of the curves applied in
// the last run, of the brace curves at the selected joints and of the
// bent-can curves, and the collection of the SN curve of every brace end at
// a joint for the hot-spot set-up.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "kolvanter/src/access/access.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/session/session.h"
#include "platform/fio/edit.h"
#include "startup/msg/notika.h"
#include "startup/print/zentax.h"
#include "startup/text/txtfix.h"
#include "kavul/kwgust.h"
#include "kavul/kwscf.h"

namespace kavul {

namespace fio = platform::fio;
namespace dbx = kolvanter::dbx;

namespace {

// The write status ends here: a table line that fails to print does not show in the status KWPSNC
// returns.
void Put(int table, std::string_view text) {
  int st = 0;
  zentax::PTWLIN(table, text, st);
}

// TEXT into LINE from column FIRST (1-based), cut to WIDTH.
void Place(std::string& line, int first, int width, std::string_view text) {
  // The line is first padded with blanks to the end of the field, so replace cannot start past its
  // end. Just the characters of the text are overwritten: "2" at column 29 with width 8 fills
  // column 29 and leaves 30 to 36 as they were.
  const auto at = static_cast<std::size_t>(first - 1);
  const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(width), text.size());
  if (line.size() < at + static_cast<std::size_t>(width)) line.resize(at + static_cast<std::size_t>(width), ' ');
  line.replace(at, n, text.substr(0, n));
}

// A type outside this list gives an empty text, which leaves the JointType column of the row
// blank.
std::string_view JointTypeText(std::string_view code) {
  code = strlib::Trimmed(code);
  if (code == "BC") return "Bent Can";
  if (code == "T") return "T -jnt";
  if (code == "K") return "K -jnt";
  if (code == "KT") return "KT-jnt";
  if (code == "X") return "X-jnt";
  return "";
}

std::string LeftJustified(std::string_view text) {
  const std::size_t at = text.find_first_not_of(' ');
  return at == std::string_view::npos ? std::string() : std::string(strlib::Trimmed(text.substr(at)));
}

// The blanks before a number in the message line of a brace.
int Lead(int width, int v) {
  // The floor of the logarithm is one less than the digit count, so blanks and number fill width +
  // 1 columns: 250 at width 7 gets 5 blanks and ends in column 8. Zero and negative numbers have
  // no logarithm and take the full width.
  const int digits = v > 0 ? static_cast<int>(std::floor(std::log10(static_cast<double>(v)))) : 0;
  return std::max(0, width - digits);
}

}  // namespace

std::vector<std::string> KwAppliedCurveLines() {
  const KavulState& k = kavulState;
  KavulScf& c = kavulScf;
  const std::string name = LeftJustified(c.RUNNAM.view());
  std::vector<std::string> lines{"",
                                 "SN-curves applied in run: " + name,
                                 std::string(26 + name.size(), '='),
                                 "                            Analysis",
                                 "   Brace   Joint1   Joint2  Plane    JointType  SN curve",
                                 std::string(64, '-')};
  for (int j = 1; j <= c.NSCFMX(); ++j) {
    const ScfApplied& a = c.row(j);
    // AppliedRow hands out the first free row, so rows fill from the front and the first joint 0
    // ends the listing.
    if (a.joint == 0) break;
    int elem = 0;
    // Looks for the element between the two nodes. It may start at either of them, so both orders
    // are compared, and the first match gives the number shown.
    for (int e = 1; e <= k.NELT && kavulState.ELTAB.holds(5, e); ++e) {
      const int n1 = kavulState.ELTAB(4, e), n2 = kavulState.ELTAB(5, e);
      if ((n1 == a.joint && n2 == a.brace) || (n1 == a.brace && n2 == a.joint)) {
        elem = kavulState.ELTAB(1, e);
        break;
      }
    }
    // A row whose nodes no element joins is left out of the listing.
    if (elem == 0) continue;
    std::string line(64, ' ');
    Place(line, 1, 8, fio::EditI(elem, 8));
    Place(line, 9, 9, fio::EditI(a.joint, 9));
    Place(line, 18, 9, fio::EditI(a.brace, 9));
    Place(line, 29, 8, strlib::IntText(a.plane));
    Place(line, 38, 9, JointTypeText(a.jtype.view()));
    Place(line, 49, 16, a.sncurve.view());
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> KwBentCanCurveLines() {
  const KavulScf& c = kavulScf;
  std::size_t n = 0;
  // NNODT is raised to zero before the cast, as a negative count would become a huge unsigned
  // limit.
  const std::size_t room =
      std::min({c.BCSNJ.size(), c.BCSNN.size(), static_cast<std::size_t>(std::max(0, kavulState.NNODT))});
  while (n < room && c.BCSNJ[n] != 0) ++n;
  if (n == 0) return {"", "No Bent Can SN curves are assigned"};
  std::vector<std::string> lines{"", "Assigned Bent Can SN-curves:", "============================", "   Joint  SN-curve",
                                 "--------------------------"};
  for (std::size_t j = 0; j < n; ++j) {
    std::string line(26, ' ');
    Place(line, 1, 8, fio::EditI(c.BCSNJ[j], 8));
    Place(line, 11, 16, c.BCSNN[j].view());
    lines.push_back(line);
  }
  return lines;
}

// Replaces the whole list. Copying stops at the shorter input or at the first joint 0, so two
// curves leave three entries, the last one the end mark.
void KWBCSN(std::span<const std::int32_t> joints, std::span<const strlib::FText<16>> curves) {
  KavulScf& c = kavulScf;
  c.BCSNJ.clear();
  c.BCSNN.clear();
  for (std::size_t k = 0; k < joints.size() && k < curves.size() && joints[k] != 0; ++k) {
    c.BCSNJ.push_back(joints[k]);
    c.BCSNN.push_back(curves[k]);
  }
  // The list ends at joint 0.
  c.BCSNJ.push_back(0);
  // The end mark gets an empty curve so that both lists keep the same length.
  c.BCSNN.push_back(Text16{});
}

// Walks the selected member ends, finds the curve name of each, turns member and joint names into
// numbers and stores the far node with the curve in kavulScf. The collecting also runs with
// printing off; the low bits of the two switches decide whether and where lines are written.
void KWPSNC(int print, int message, std::string_view table, std::string_view joint, int& status) {
  status = 0;
  std::int32_t sup = 0;
  kolvanter::session::CHKSUP(sup);
  if (sup != 0) return;
  KavulState& k = kavulState;
  KavulScf& c = kavulScf;
  const bool printing = (print & 1) != 0, messages = (message & 1) != 0;
  int out = 0;
  {
    std::int32_t t = 0;
    int st = 0;
    t = strlib::TXTIVL(strlib::Trimmed(table), st);
    // A table text that does not read as a number selects table 0.
    out = st == 0 ? t : 0;
  }
  const dbx::Fld memNam = dbx::Resolve("MEM.NAM"), memFck = dbx::Resolve("MEM.FCK"), memSnc = dbx::Resolve("MEM.SNC"),
                 posSnc = dbx::Resolve("POS.SNC"), jntNam = dbx::Resolve("JNT.NAM");
  if (printing && !messages && k.NANPAS >= 1 && c.NSCFMX() >= 1) {
    // The heading shows RUNNAM, so the settings are read before the lines are built.
    KWSCFS();
    for (const std::string& l : KwAppliedCurveLines()) Put(out, l);
  }

  c.NJSNB = 0;
  c.JSNJNT = 0;
  int previous = 0;
  bool header = false;
  std::int32_t member = 0, jrec = -1, end = 0, mstat = 0;
  strlib::Logical memberOpen = strlib::kFalse, jointOpen = strlib::kFalse;
  for (;;) {
    kolvanter::access::GTJMPR("     All", joint, member, memberOpen, jrec, jointOpen, end, mstat);
    if (jrec <= 0 || member <= 0) break;
    if (mstat < 2 || end < 1 || end > 2) continue;
    std::vector<std::string> names;
    // Where MEM.FCK exists the names come through its record in POS.SNC. A member without such a
    // record then counts as having no curve; MEM.SNC is not tried for it.
    if (memFck.ok()) {
      const std::int32_t rec = dbx::GetInt(memFck, member);
      if (rec > 0 && posSnc.ok()) names = dbx::GetTexts(posSnc, rec, 300, 16);
    } else if (memSnc.ok()) {
      names = dbx::GetTexts(memSnc, member, 300, 16);
    }
    if (names.empty()) continue;
    // End 1 takes the first name and end 2 the last; a single name serves both ends.
    Text16 curve(names.size() == 1 || end == 1 ? names.front() : names.back());
    if (curve.trimmed().empty() || curve.trimmed() == "$NONE") continue;
    if (curve.trimmed() == "DEFAULT") {
      KWSCFS();
      curve = c.DEFWSN;
    }
    // A name that is no number keeps its status to the end: a later good
    // name does not turn the failure into success.
    int st = 0;
    const int b = memNam.ok() ? strlib::TXTIVL(LeftJustified(dbx::GetText(memNam, member, 8)), st) : 0;
    if (st != 0) status = st;
    st = 0;
    const int j = jntNam.ok() ? strlib::TXTIVL(LeftJustified(dbx::GetText(jntNam, jrec, 8)), st) : 0;
    if (st != 0) status = st;
    // The arrays hold the braces of one joint at a time, so a change of joint starts the count
    // again.
    if (j != previous) {
      c.NJSNB = 0;
      previous = j;
    }
    // The heading waits for the first member end that has a curve, so a selection without curves
    // prints none.
    if (printing && !header) {
      header = true;
      if (messages) {
        for (std::string_view l : {" ", "SN-curves of current joint selection:", "=====================================",
                                   "   Brace   Joint1   Joint2   SN curve", "---------------------------------------------"})
          notika::MSGPUT(l);
        notika::MSGUSE(0);
      } else {
        Put(out, "");
        Put(out, "SN-curves of current joint selection:");
        Put(out, "=====================================");
        Put(out, "   Brace   Joint1   Joint2   SN curve");
        Put(out, "---------------------------------------------");
      }
    }
    int pos = -1;
    // The member number is looked up in ELSNUM, and the position found leads through ELSIDX to the
    // element row. A member outside the analysis model is skipped.
    KWIFND(k.ELSNUM.flat(), k.NELT, b, 1, pos);
    if (pos < 1 || pos > k.NELT || !k.ELSIDX.holds(pos)) continue;
    const int e = k.ELSIDX(pos);
    if (!k.ELTAB.holds(5, e) || !k.ELDATA.holds(5, e)) continue;
    int o = 0;
    if (k.ELTAB(4, e) == j) {
      o = k.ELTAB(5, e);
      // Thickness, diameter and modulus go to 1..3 and slot 0 stays unused. The data are those of
      // the end at the joint, and the next brace overwrites them.
      c.EBDATA = {0.0f, k.ELDATA(2, e), k.ELDATA(1, e), k.ELDATA(5, e)};
    } else if (k.ELTAB(5, e) == j) {
      o = k.ELTAB(4, e);
      c.EBDATA = {0.0f, k.ELDATA(4, e), k.ELDATA(3, e), k.ELDATA(5, e)};
    } else {
      continue;  // the element does not end at the joint: nothing to collect or show
    }
    // Room for kMaxSnBraces brace ends per joint; further ones are not kept.
    if (c.NJSNB < kMaxSnBraces) {
      // Counted before storing, as the slots run from 1; the arrays have one extra entry for that.
      c.NJSNB += 1;
      c.JSNBR[static_cast<std::size_t>(c.NJSNB)] = o;
      c.JSNNAM[static_cast<std::size_t>(c.NJSNB)] = curve;
    }
    c.JSNJNT = j;
    if (!printing) continue;
    if (messages) {
      notika::MSGPUT(" ");
      // The widths put the right edges at columns 8, 17 and 26, the same as in the table line
      // below.
      notika::MSGADI(Lead(7, b), b);
      notika::MSGADI(Lead(8, j), j);
      notika::MSGADI(Lead(8, o), o);
      notika::MSGADT(3, curve.trimmed());
      notika::MSGUSE(0);
    } else {
      std::string line(45, ' ');
      Place(line, 1, 8, fio::EditI(b, 8));
      Place(line, 10, 8, fio::EditI(j, 8));
      Place(line, 19, 8, fio::EditI(o, 8));
      Place(line, 30, 16, curve.view());
      Put(out, line);
    }
  }
  if (printing && !messages)
    for (const std::string& l : KwBentCanCurveLines()) Put(out, l);
  // Closed just when the walk reports them open.
  if (strlib::IsTrue(jointOpen)) kolvanter::access::JNTEND();
  if (strlib::IsTrue(memberOpen)) kolvanter::access::MEMEND();
}

}  // namespace kavul
