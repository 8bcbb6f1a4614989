// The fatigue Define dialogs that validate or write the running program's
// tables: the Fatigue Constants (the accumulated fatigue run must be a
// fatigue run, the default SN curve must exist) and the time-history
// window, which is moved onto the instants the time series hold and
// written into every series of the time-history table.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "ds/settings/setlb.h"
#include "kolvanter/src/access/access.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/define/rows.h"
#include "kolvanter/src/runs/runs.h"
#include "kolvanter/src/session/kvpara.h"
#include "kolvanter/src/session/session.h"
#include "kolvanter/src/transfer/kvfati.h"
#include "kolvanter/src/transfer/transfer.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "lorvix/cbk/store.h"

namespace kolvanter::define {
namespace {

constexpr std::string_view kBendingIdents[] = {"BSFipb", "BSFopb"};
constexpr std::string_view kMinimumIdents[] = {"Mpa", "MSipb", "MSopb"};
constexpr std::string_view kGlobalIdents[] = {"GSax", "GSipb", "GSopb"};

constexpr Row kFatigueFill[] = {
    Real("Fat", "FATIGUE LIFE"),
    Real("FatExp", "FATIGUE EXPOSURE"),
    Text("DSN", "DEFAULT SN CURVE", 16),
    Text("FatAcc", "ACCUMULATE FATIGUE RUN", 8),
    Real("FatSF", "DEFAULT FATIGUE SF"),
    Real("FPDUni", "GLOBAL FPD"),
    Real("FGFab", "GLOBAL FAB TOL"),
    Real("Mar", "MARSHALL FACTOR"),
    RealArray("BENDING SCF FAC", kBendingIdents),
    RealArray("MINIMUM SCF", kMinimumIdents),
    RealArray("GLOBAL SCF", kGlobalIdents),
};
constexpr Row kFatigueFirst[] = {Real("Fat", "FATIGUE LIFE"), Real("FatExp", "FATIGUE EXPOSURE"),
                                 Real("FatSF", "DEFAULT FATIGUE SF"), Real("FPDUni", "GLOBAL FPD"),
                                 Real("FGFab", "GLOBAL FAB TOL")};
constexpr Row kFatigueLast[] = {Real("Mar", "MARSHALL FACTOR"),
                                RealArray("MINIMUM SCF", kMinimumIdents),
                                RealArray("GLOBAL SCF", kGlobalIdents),
                                RealArray("BENDING SCF FAC", kBendingIdents)};

// A message between empty lines, at level 1.
void Framed(const std::string& text) {
  notika::MSGPUT(" ");
  notika::MSGUSE(0);
  notika::MSGPUT(text);
  notika::MSGUSE(1);
  notika::MSGPUT(" ");
  notika::MSGUSE(0);
}

std::string Bare(std::string_view s) {
  const std::string_view t = strlib::Trimmed(s);
  const std::size_t first = t.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string() : std::string(t.substr(first));
}

// The accumulated run: "NONE", "Userspec"/"USERSPEC", or an existing
// fatigue run of the current superelement.  False after the refusal.
bool AccumulatedRun(int& status) {
  strlib::FText<8> run;
  access::GTTXTR("FatAcc", run.span(), status);
  if (status < 0) return false;
  const std::string bare = Bare(run.view());
  if (status == 1 || bare.empty() || bare == "NONE") {
    status = 0;
    setlb::DACHTC("ACCUMULATE FATIGUE RUN", "NONE");
    return true;
  }
  if (bare == "Userspec" || bare == "USERSPEC") {
    setlb::DACHTC("ACCUMULATE FATIGUE RUN", run.view());
    return true;
  }
  const std::string head = "The Run Name: " + bare + " you have defined to be added to the total accumulated fatigue, ";
  if (dbx::FindByName(dbx::Resolve("RUN.NAM"), run.view()) <= 0) {
    Framed(head + "does not exist. Accumulate fatigue run is reset to NONE.  Please try again.");
    setlb::DACHTC("ACCUMULATE FATIGUE RUN", "NONE");
    status = 1;
    return false;
  }
  strlib::FText<8> name(run.view());
  strlib::FText<72> text;
  strlib::FText<16> code, type, loadset;
  float strlim = 0.0f;
  std::int32_t irec = -1;
  runs::GTRUN("GET", name.span(), text.span(), code.span(), type.span(), loadset.span(), strlim,
              irec);
  if (type.trimmed() != "FATIGUE") {
    Framed(head + "is a " + std::string(type.trimmed()) +
           " run, not a FATIGUE run. Accumulate fatigue run is reset to NONE.  Please try again.");
    setlb::DACHTC("ACCUMULATE FATIGUE RUN", "NONE");
    status = 1;
    return false;
  }
  setlb::DACHTC("ACCUMULATE FATIGUE RUN", run.view());
  return true;
}

// The default SN curve: a curve of the database, or "$NONE".  False after
// the refusal.
bool DefaultCurve(int& status) {
  strlib::FText<16> curve;
  lorvix::XSGTXT("DSN", curve.span(), status);
  if (status < 0) return false;
  if (status != 0 || curve.trimmed().empty()) {
    status = 0;
    setlb::DACHTC("DEFAULT SN CURVE", "$NONE");
    return true;
  }
  std::int32_t idir = 0, iadr = -1, ires = 0;
  access::KGCADR("SNC", curve.view(), idir, iadr, ires);
  if (ires < 0) {
    notika::MSGPUT(std::string("SN curve ")
                       .append(curve.trimmed())
                       .append(ires == -1 ? " has been deleted." : " does not exist."));
    notika::MSGUSE(1);
    status = 1;
    return false;
  }
  setlb::DACHTC("DEFAULT SN CURVE", curve.view());
  return true;
}

// ---- time-history window -----------------------------------------------------------
constexpr Alt kExposure[] = {{"Unit Time", 0}, {"Time Series Duration", 1}, {"Unit Year", 2},
                             {"Target Fatigue Life", 3}, {"User Time", 4}};
constexpr Menu kExposureMenu{kExposure, 0, 0, "Unit Time"};
constexpr std::int32_t kUserTime = 4;

// Row R (1 to 15) of time series C (from 0) of the time-history table.
float& Th(std::size_t c, int r) { return transfer::kvfati.times[c][static_cast<std::size_t>(r - 1)]; }

// The window rows are written into every time series.
void SetRow(int r, float v) {
  for (std::size_t c = 0; c < transfer::kvfati.times.size(); ++c) Th(c, r) = v;
}

// A window needs time series with a time step; without them the table's
// rows do not exist.  A database opened again has them in its load cases.
bool SeriesRead(int& status) {
  transfer::StoredTimeHistories();
  if (!transfer::kvfati.times.empty() && Th(0, 3) > 0.0f) return true;
  notika::MSGPUT("No time history load cases have been read");
  notika::MSGUSE(1);
  status = 1;
  return false;
}

void WindowFill(int& status) {
  std::int32_t option = 0;
  setlb::DAGEIC("FATIGUE TIME OPTION", option);
  if (option == kUserTime) {
    float years = 0.0f;
    setlb::DAGERC("DURATION TIME FATIGUE DAMAGE", years);
    lorvix::XSPREA("UsrTim", years, status);
  }
  lorvix::XSPTXT("FatExpTim", MenuText(kExposureMenu, option), status);
  lorvix::XSPREA("TRS", Th(0, 7), status);
  lorvix::XSPREA("TRE", Th(0, 8), status);
  lorvix::XSPINT("TSI", std::max(1, static_cast<std::int32_t>(std::trunc(Th(0, 11)))), status);
  lorvix::XSPREA("TSSL", Th(0, 12), status);
}

void WindowAccept(int& status) {
  const float dt = Th(0, 3), last = Th(0, 2), tol = 0.1f * dt;
  // The exposure choice.
  strlib::FText<40> choice;
  lorvix::XSGALT("FatExpTim", choice.span(), status);
  if (status < 0) return;
  if (status == 0) {
    const std::int32_t option = MenuCode(kExposureMenu, choice.view());
    if (option == kUserTime) {
      float years = 0.0f;
      lorvix::XSGREA("UsrTim", years, status);
      if (status < 0) return;
      if (status == 0) setlb::DACHRC("DURATION TIME FATIGUE DAMAGE", years);
    }
    setlb::DACHIC("FATIGUE TIME OPTION", option);
  }
  bool changed = false;
  // Start: onto the saved instant it lies within a tenth of a step above,
  // else up to the next one.
  float t = 0.0f;
  lorvix::XSGREA("TRS", t, status);
  if (status < 0) return;
  float s = std::min(std::max(0.0f, t), last);
  const float first = s - tol < 0.0f ? 1.0f : std::trunc((s - tol) / dt) + 2.0f;
  const float start = (first - 1.0f) * dt;
  SetRow(7, start);
  SetRow(9, first);
  changed = changed || t != start;
  // End: down onto the saved instant at or below it; an end not above the
  // start is the end of the series.
  lorvix::XSGREA("TRE", t, status);
  if (status < 0) return;
  float e = Th(0, 7) < t ? t : last;
  e = std::min(last, e);
  const float lastInstant = std::trunc(e / dt) + 1.0f;
  const float end = (lastInstant - 1.0f) * dt;
  SetRow(8, end);
  SetRow(10, lastInstant);
  changed = changed || t != end;
  // Step interval: within [1, instants spanned].
  std::int32_t m0 = 0;
  lorvix::XSGINT("TSI", m0, status);
  if (status < 0) return;
  const std::int32_t spanned =
      std::max(1, static_cast<std::int32_t>(std::trunc(Th(0, 10))) - static_cast<std::int32_t>(std::trunc(Th(0, 9))));
  const std::int32_t m = std::min(std::max(m0, 1), spanned);
  SetRow(11, static_cast<float>(m));
  setlb::DACHIC("TIME STEP INTERVAL", m);
  changed = changed || m0 != m;
  float level = 0.0f;
  lorvix::XSGREA("TSSL", level, status);
  if (status < 0) return;
  if (status == 0) SetRow(12, level);
  if (!changed) return;
  notika::MSGPUT(
      "Time History Fatigue Time: Range values do not coincide with saved time instants. Time "
      "range changed to:");
  notika::MSGPUT("    Time Range Start   =");
  notika::MSGADR(1, Th(0, 7), "Pretty", 0);
  notika::MSGPUT("    Time Range End     =");
  notika::MSGADR(1, Th(0, 8), "Pretty", 0);
  notika::MSGPUT("    Time Step Interval =");
  notika::MSGADI(1, m);
  notika::MSGUSE(1);
}

// ---- defaults given to check positions when they are made ---------------------------
// The check positions of the members of the current superelement whose
// fatigue safety factor (field "FSF") differs from SF, or whose SN curve
// (field "SNC", CURVE not empty) differs from CURVE.
std::int32_t PositionsNotOf(std::string_view name, float sf, std::string_view curve) {
  strlib::FText<16> superelement;
  setlb::DAGETC("SUPERELEMENT", superelement.span());
  if (superelement.trimmed().empty() || strlib::EqualFixed(superelement.view(), "$NONE")) return 0;
  std::int32_t idir = 0, st = 0;
  session::SUPDIR("GET", superelement.view(), idir, st);
  if (st != 0 || idir <= 0) return 0;
  dbx::DirGuard guard;
  guard.set(idir);
  const dbx::Fld key = dbx::Resolve("MEM.KEY"), fck = dbx::Resolve("MEM.FCK");
  const dbx::Fld field = dbx::Resolve("POS." + std::string(name));
  if (!key.ok() || !fck.ok() || !field.ok()) return 0;
  std::int32_t n = 0;
  for (std::int32_t cursor = -1, mem; (mem = dbx::NextRecord(key, key.tab, cursor)) > 0;) {
    const std::int32_t rec = dbx::GetInt(fck, mem);
    if (rec <= 0) continue;
    if (curve.empty()) {
      for (float f : dbx::GetReals(field, rec, session::kMaxPositions)) n += f != sf ? 1 : 0;
    } else {
      for (const std::string& c : dbx::GetTexts(field, rec, session::kMaxPositions, 16))
        n += strlib::EqualFixed(c, curve) ? 0 : 1;
    }
  }
  return n;
}

// A default that changed while check positions exist does not reach them:
// the run uses each position's own value.  Told with the number of such
// positions and the command that changes them.
void DefaultNotOnPositions(std::string_view what, std::int32_t count, std::string_view command) {
  if (count <= 0) return;
  notika::MSGPUT("The default " + std::string(what) + " is given to new check positions:");
  notika::MSGPUT("$$$$$$ check positions keep their own, which the fatigue runs use.");
  notika::MSGFIN(count);
  notika::MSGPUT(std::string(command) + " ... changes them.");
  notika::MSGUSE(1);
}

}  // namespace

void FatigueConstantsFill(int& status) { FillRows(kFatigueFill, status); }

void FatigueConstantsAccept(int& status) {
  float sfBefore = 0.0f, sf = 0.0f;
  strlib::FText<16> curveBefore, curve;
  setlb::DAGERC("DEFAULT FATIGUE SF", sfBefore);
  setlb::DAGETC("DEFAULT SN CURVE", curveBefore.span());
  const bool accepted = AcceptRows(kFatigueFirst, status) && AccumulatedRun(status) && DefaultCurve(status);
  setlb::DAGERC("DEFAULT FATIGUE SF", sf);
  setlb::DAGETC("DEFAULT SN CURVE", curve.span());
  if (sf != sfBefore)
    DefaultNotOnPositions("fatigue safety factor", PositionsNotOf("FSF", sf, {}),
                          "ASSIGN FATIGUE-SAFETY-FACTOR");
  if (!strlib::EqualFixed(curve.view(), curveBefore.view()))
    DefaultNotOnPositions("SN curve", PositionsNotOf("SNC", 0.0f, curve.view()),
                          "ASSIGN SN-CURVE");
  if (accepted) AcceptRows(kFatigueLast, status);
}

void TimeWindow(std::string_view action, int& status) {
  const bool fill = action.find("+Upd") != std::string_view::npos;
  const bool accept = !fill && action.find("+Acc") != std::string_view::npos;
  if (!fill && !accept) return;
  if (!SeriesRead(status)) return;
  if (fill) return WindowFill(status);
  WindowAccept(status);
}

void TimeRangeList(int& status) {
  if (!SeriesRead(status)) return;
  const std::array<float, 3> range{Th(0, 1), Th(0, 2), Th(0, 3)};
  int nstored = 0;
  lorvix::XSPRVC("TimRng", range, 3, nstored, status);
}

}  // namespace kolvanter::define
