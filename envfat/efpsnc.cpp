// The SN-curve print, table "SNCURV": a heading and nomenclature once, then
// per curve its name and description, a row per branch, and its thickness
// correction.  The capacity columns (log K0 and its standard deviation)
// are there only while stochastic SN curves are allowed.
#include <cmath>
#include <string>
#include <vector>

#include "ds/src/dsfield.h"
#include "envfat/efcmd.h"
#include "envfat/efcmdint.h"
#include "envfat/efprint.h"
#include "envfat/efprintint.h"
#include "startup/print/zentax.h"
#include "startup/text/ftext.h"
#include "startup/text/txtfix.h"

namespace sealb {

namespace {

// Begin activates the table under this name padded to 10 characters, and operation 3 of EFPSNC
// deletes it under the same padded name, so the two must stay in step.
constexpr std::string_view kSncTable = "SNCURV";

struct SncField {
  int seq;
  std::string_view heading, text, type;
  int width, decimals;
};
// Keep the entries in ascending sequence: Begin stops at the first one numbered 7 or above when
// capacity is not printed, so a lower number placed after it would never be defined. Row addresses
// the fields by these same numbers.
constexpr SncField kSncFields[] = {
    {1, "Name", "Name of the SN curve", "A", 16, 0},
    {2, "Branch", "Current branch of the curve", "A", 8, 0},
    {3, "m", "Inverse slope of the current branch of the curve", "F", 7, 3},
    {4, "S", "Stress range at intersection with next branch", "E", 10, 3},
    {5, " LogN", "Logarithm of number of cycles at branch intersection", "F", 7, 3},
    {6, "LogA", "Logarithm of number of cycles for stress range = 1.0", "F", 7, 3},
    {7, "logK", "Mean of log capacity (log(K0))", "F", 7, 3},
    {8, " Std(lK)", "Stdv of log capacity (log(K0))", "F", 7, 4},
    {9, " ", " ", "A", 1, 0},
};
// Fields from this one on belong to the stochastic capacity.
constexpr int kFirstCapacityField = 7;

// The thickness label, its values' column and their width.
constexpr std::string_view kThickLabel = "                 Thickness correction:";
// Counted from 1: ThickValue brings the line to 65 characters, so the 13 characters of the value
// fill columns 66 to 78.
constexpr std::size_t kThickColumn = 66;
constexpr int kThickWidth = 13;

// A print-table status folded into the routine's: an error wins over a stop.
void Keep(int s, std::int32_t& status) {
  // STATUS is never set back to 0 here, so an error survives later calls that succeed, and it
  // replaces a stop's -1.
  if (s != 0) status = 1;
}

bool SncStopped() { return strlib::IsTrue(zentax::PTPEND()); }

// The thickness value in the pretty form, 4 digits, left in 13 columns
// from column 66 of LINE.
std::string ThickValue(std::string line, float value) {
  std::string out(kThickWidth, ' ');
  int used = 0;
  strlib::TXTREA(value, "Left", "Pretty", 4, out, kThickWidth, used);
  // Pads a short label but also cuts a long one, so label text beyond column 65 would be lost.
  line.resize(kThickColumn - 1, ' ');
  return line + out;
}

// Needs three values, in the order reference thickness, cut-off thickness, exponent; Row pads a
// shorter array with zeros before calling.
std::vector<std::string> ThicknessLines(const std::vector<float>& thi) {
  const float ref = thi[0], cut = thi[1], ex = thi[2];
  const std::string label(kThickLabel);
  // A curve without stored thickness data arrives as zeros and ends here, as does a negative
  // exponent.
  if (ex < 0.001f) return {label + " None"};
  // The thicknesses count as equal within 0.1 % of the reference: 25 and 25.02 differ by 0.02,
  // below 0.025, and give the single line. A reference of 0 can't pass the strict comparison and
  // takes the three-line form.
  if (std::fabs(ex - 0.25f) < 0.001f && std::fabs(ref - cut) < 0.001f * ref)
    return {ThickValue(label + " Standard T curve " + strlib::Padded("ThickRef", 12), ref)};
  return {ThickValue(label + " " + strlib::Padded("Arbitrary", 14) + " " +
                         strlib::Padded("ThickRef", 12), ref),
          ThickValue(std::string(54, ' ') + "ThickCut", cut),
          ThickValue(std::string(54, ' ') + "Exponent", ex)};
}

// The handles are looked up once and then kept in efprints for all later tables; Row uses them
// without resolving, so it relies on an earlier Begin.
void Resolve() {
  EfPrintArea::Snc& h = efprints.snc;
  if (h.resolved) return;
  h.nam = cmd::Field("SNC.NAM");
  h.txt = cmd::Field("SNC.TXT");
  h.typ = cmd::Field("SNC.TYP");
  h.opt = cmd::Field("SNC.OPT");
  h.par = cmd::Field("SNC.PAR");
  h.thi = cmd::Field("SNC.THI");
  h.slk = cmd::Field("SNC.SLK");
  h.hasSlk = h.slk.ok;
  h.resolved = true;
}

void Begin(std::int32_t& status) {
  Resolve();
  int s = 0, table = 0;
  const std::string name = strlib::Padded(kSncTable, 10);
  if (BeginPrintTable(kSncTable, table) != 0) {
    status = 1;
    return;
  }
  std::int32_t stochastic = 0;
  EFSTOF("GET", stochastic);
  // Kept for the whole table, so that Row fills exactly the columns defined here even if the
  // setting changes between curves.
  efprints.sncStochastic = stochastic != 0;
  zentax::PTTHLN(table, "SN Curve", s);
  Keep(s, status);
  zentax::PTBREC(table, s);
  Keep(s, status);
  // Stress ranges with a 0.ddd mantissa.
  zentax::PTFRFM(table, 10, 3, "E", 0, s);
  Keep(s, status);
  for (const SncField& f : kSncFields) {
    if (f.seq >= kFirstCapacityField && !efprints.sncStochastic) break;
    zentax::PTNFLD(table, 1, f.seq, f.heading, f.text, f.type, s);
    Keep(s, status);
    zentax::PTDFLD(table, 1, f.seq, f.width, f.decimals, s);
    Keep(s, status);
  }
  zentax::PTEREC(table, s);
  Keep(s, status);
  zentax::PTETAB(table, s);
  Keep(s, status);
  zentax::PTATAB(name, table, s);
  Keep(s, status);
  if (status != 0) return;
  // Stored only once definition and activation have gone through without error; Row takes 0 to
  // mean that no table is open.
  efprints.sncTable = table;
  zentax::PTNOMN(table, s);
  Keep(s, status);
  if (SncStopped()) status = status != 0 ? status : -1;
  for (int k = 0; status == 0 && k < 2; ++k) {
    zentax::PTWLIN(table, " ", s);
    Keep(s, status);
    if (SncStopped() && status == 0) status = -1;
  }
  if (status != 0) return;
  zentax::PTNPAG(table, 2, s);
  Keep(s, status);
}

// One curve's block.  Every output is followed by the stop question.
void Row(std::string_view name, std::int32_t& status) {
  const EfPrintArea::Snc& h = efprints.snc;
  const int table = efprints.sncTable;
  const std::int32_t rec = cmd::FindName(h.nam, name, 16);
  if (table == 0 || rec < 1) {
    status = 1;
    return;
  }
  const std::string text = cmd::GetText(h.txt, rec, 72);
  // The two option texts, end to end.
  std::string opts(40, ' ');
  // Without the option field both texts stay blank, which matches none of the tests below: the
  // second branch then prints all four values and there is no third.
  if (h.opt.ok) {
    std::int32_t narr = 0, nchr = 0;
    ds::DSCA01(ds::JGET, h.opt.tab, rec, h.opt.fld, ds::DsTexts{opts, 20}, 2, narr, nchr);
  }
  const std::string_view opt1 = std::string_view(opts).substr(0, 20);
  const std::string_view opt2 = std::string_view(opts).substr(20, 20);
  std::vector<float> par = cmd::GetReals(h.par, rec, 10), thi = cmd::GetReals(h.thi, rec, 3);
  // The fixed indices below reach par[9] and thi[2], so short arrays are filled up with zeros.
  par.resize(10, 0.0f);
  thi.resize(3, 0.0f);
  float slk = 0.0f;
  if (h.hasSlk) ds::DSRV01(ds::JGET, h.slk.tab, rec, h.slk.fld, slk);
  const bool sto = efprints.sncStochastic;
  // The mean lies two standard deviations above the first branch's LogA: 12.0 with a deviation of
  // 0.2 gives 12.4. With no deviation stored it equals LogA.
  const float logK = par[3] + 2.0f * slk;

  int s = 0;
  // True when the routine must leave: an error or the user's stop.
  auto done = [&]() {
    Keep(s, status);
    if (status == 0 && SncStopped()) status = -1;
    return status != 0;
  };
  auto line = [&](std::string_view t) {
    zentax::PTWLIN(table, t, s);
    return done();
  };
  auto record = [&]() {
    zentax::PTWREC(table, s);
    return done();
  };
  // Doesn't ask for a stop; an error is held in STATUS and ends the routine at the next record or
  // line.
  auto put = [&](int seq, float v) {
    zentax::PTPRVA(table, 1, seq, v, s);
    Keep(s, status);
  };
  auto putText = [&](int seq, std::string_view t, int mode) {
    if (mode == 0) zentax::PTPCVA(table, 1, seq, t, s);
    else zentax::PTPFTX(table, 1, seq, t, mode, s);
    Keep(s, status);
  };

  zentax::PTRESV(table, 5, 1, s);
  if (done()) return;
  if (line(std::string(strlib::Padded(name, 16)) + " " + std::string(strlib::Trimmed(text))))
    return;
  if (record()) return;

  putText(2, "First", 0);
  // PAR holds m, S, LogN and LogA of the first branch in 0 to 3, the same four of the second in 4
  // to 7, and m and LogA of the third in 8 and 9.
  put(3, par[0]);
  put(4, par[1]);
  put(5, par[2]);
  put(6, par[3]);
  if (sto) {
    put(7, logK);
    if (slk > 0.0f) put(8, slk);
    else putText(8, " None", 1);
    putText(9, " ", 0);
  }
  if (record()) return;

  const bool hor1 = opt1.starts_with("Hor"), ali2 = opt2.starts_with("Ali");
  putText(2, "Second", 0);
  // The first option replaces the second branch's numbers only together with "Ali" in the second
  // option; "Hor" alone falls through to the full numeric row.
  if (hor1 && ali2) {
    putText(3, "  " + std::string(strlib::Trimmed(opt1)), 2);
  } else if (ali2) {
    put(3, par[4]);
    put(6, par[7]);
  } else {
    put(3, par[4]);
    put(4, par[5]);
    put(5, par[6]);
    put(6, par[7]);
  }
  if (record()) return;

  // Any other second option, "Ali" included, leaves the curve without a third row.
  if (opt2.starts_with("Hor")) {
    putText(2, "Third", 0);
    putText(3, "  " + std::string(strlib::Trimmed(opt2)), 2);
    if (record()) return;
  } else if (opt2.starts_with("Arb")) {
    putText(2, "Third", 0);
    put(3, par[8]);
    put(6, par[9]);
    if (record()) return;
  }

  if (record()) return;
  for (const std::string& t : ThicknessLines(thi))
    if (line(t)) return;
  // The result can be ignored as nothing follows; an error or stop is already in STATUS.
  record();
}

}  // namespace

// Call with 1, then 2 for each curve, then 3. Operation 2 gives status 1 when no table is open or
// the curve isn't found.
void EFPSNC(std::int32_t op, std::string_view name, std::int32_t& status) {
  status = 0;
  switch (op) {
    case 1:
      Begin(status);
      return;
    case 2:
      Row(name, status);
      return;
    case 3: {
      int s = 0;
      zentax::PTDTAB(strlib::Padded(kSncTable, 10), s);
      // Cleared whatever the deletion returned, so a further curve is refused until a new table is
      // begun.
      efprints.sncTable = 0;
      return;
    }
    default:
      status = -1;
  }
}

// Also forgets the resolved field handles, so the next Begin looks them up again.
void EfPrintResetForTest() { efprints = EfPrintArea{}; }

}  // namespace sealb
