// The fatigue wave direction prints of the common directory: the
// deterministic directions with their wave heights and occurrences, or the
// stochastic ones with their probabilities (PRIDIR), and the wave load
// factors of the deterministic directions (PRIWLF).  Both select the common
// directory for the print and leave the directory current that was current
// before, and remove their table at the end.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ds/src/dsjjjj.h"
#include "ds/src/dsrec.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/prints/prints.h"
#include "kolvanter/src/prints/printsx.h"
#include "startup/msg/notika.h"
#include "startup/print/zentax.h"
#include "startup/text/ftext.h"

namespace kolvanter::prints {

namespace {

constexpr std::array<frame::Field, 6> kDeterministicFields{{
    {1, "Dir", "Direction", "F", 10, 3},
    {2, "Distr", "Distribution type", "A", 10, 3},
    {3, "Waves", "Total number of waves", "E", 10, 3},
    {4, "Height", "Wave height", "E", 10, 3},
    {5, "Cumul", "Cumulative distribution", "E", 10, 3},
    {6, "Margin", "Marginal distribution", "E", 10, 3},
}};
constexpr std::array<frame::Field, 3> kStochasticFields{{
    {1, "Dir", "Direction", "F", 10, 3},
    {2, "WavSta", "Wave statistics", "A", 10, 3},
    {3, "Prob", "Direction probability", "E", 10, 3},
}};
constexpr std::array<frame::Field, 3> kLoadFactorFields{{
    {1, "Dir", "Direction", "F", 10, 3},
    {2, "Height", "Wave height", "E", 10, 3},
    {3, "LoadFact", "Wave load factor (DAF)", "E", 10, 3},
}};

// A direction record holds at most this many wave heights.
constexpr std::int32_t kMaxHeights = 10;
// The column of the total of the summary line.
constexpr int kTotalColumn = 24;

void Tell(std::string_view text) {
  notika::MSGPUT(text);
  notika::MSGUSE(1);
}

// The frame of both prints: the table defined and activated with its
// nomenclature, two empty lines and a page break check; false when the
// user stopped.
bool Open(std::string_view name, std::string_view title, std::span<const frame::Field> fields,
          int& table, int& s) {
  frame::DefineTable(name, title, fields, table, s);
  return !frame::OpenRecordTable(table, 2, s);
}

// The print's status: 1 when the last table operation left an error.
void Close(std::string_view name, int s, int& istat) {
  istat = s != 0 ? 1 : 0;
  int st = 0;
  zentax::PTFTAB(name, st);
}

bool Record(int table, int& s) {
  zentax::PTWREC(table, s);
  return frame::Stopped();
}

// The deterministic directions; false when the user stopped.
bool Deterministic(int table, std::int32_t tab, int& s) {
  const dbx::Fld ang = dbx::Resolve("DWD.ANG"), dis = dbx::Resolve("DWD.DIS"),
                 hgt = dbx::Resolve("DWD.HGT"), occ = dbx::Resolve("DWD.OCC");
  float total = 0.0f;
  for (std::int32_t rec = -1;;) {
    ds::DSADAD(tab, ds::JALLNX, rec);
    if (rec == -1) break;
    const std::vector<float> heights = dbx::GetReals(hgt, rec, kMaxHeights);
    const std::vector<float> occurrences = dbx::GetReals(occ, rec, kMaxHeights);
    const float waves = occurrences.empty() ? 0.0f : occurrences[0];
    zentax::PTPRVA(table, 1, 1, restab::ToDegrees(dbx::GetReal(ang, rec)), s);
    zentax::PTPCVA(table, 1, 2, dbx::GetText(dis, rec, 10), s);
    zentax::PTPRVA(table, 1, 3, waves, s);
    total += waves;
    if (heights.empty() && Record(table, s)) return false;
    for (std::size_t j = 0; j < heights.size(); ++j) {
      const float o = j < occurrences.size() ? occurrences[j] : 0.0f;
      zentax::PTPRVA(table, 1, 4, heights[j], s);
      zentax::PTPRVA(table, 1, 5, o, s);
      zentax::PTPRVA(table, 1, 6, j == 0 ? 1.0f : waves - o, s);
      if (Record(table, s)) return false;
    }
    if (frame::Line(table, " ", s)) return false;
  }
  if (frame::Line(table, " ", s)) return false;
  const std::string line = frame::At("Total number of waves: ", kTotalColumn, frame::Real(total, "(1PG10.3)"));
  if (frame::Line(table, line, s)) return false;
  return !frame::Line(table, " ", s);
}

// The stochastic directions; false when the user stopped.
bool Stochastic(int table, std::int32_t tab, int& s) {
  const dbx::Fld ang = dbx::Resolve("FWD.ANG"), sta = dbx::Resolve("FWD.STA"),
                 prb = dbx::Resolve("FWD.PRB");
  float total = 0.0f;
  for (std::int32_t rec = -1;;) {
    ds::DSADAD(tab, ds::JALLNX, rec);
    if (rec == -1) break;
    const float p = dbx::GetReal(prb, rec);
    zentax::PTPRVA(table, 1, 1, restab::ToDegrees(dbx::GetReal(ang, rec)), s);
    zentax::PTPCVA(table, 1, 2, dbx::GetText(sta, rec, 8), s);
    zentax::PTPRVA(table, 1, 3, p, s);
    total += p;
    if (Record(table, s)) return false;
  }
  if (frame::Line(table, " ", s)) return false;
  const std::string line = frame::At("Total probability: ", kTotalColumn, frame::Real(total, "(1PG10.3)"));
  if (frame::Line(table, line, s)) return false;
  return !frame::Line(table, " ", s);
}

// The records of table DWD or FWD of the common directory; -1 when the
// table is not there.
std::int32_t Count(std::string_view field, std::int32_t& tab) {
  const dbx::Fld f = dbx::Resolve(field);
  tab = f.tab;
  if (!f.ok()) return -1;
  std::int32_t n = 0;
  ds::DSNREC(f.tab, n);
  return n;
}

}  // namespace

void PRIDIR(std::string_view checkType, int& istat) {
  istat = 0;
  dbx::DirGuard back;
  back.set(1);
  const std::string_view type = strlib::Trimmed(checkType);
  const bool deterministic = type == "DETERMINISTIC";
  if (!deterministic && type != "STOCHASTIC") {
    Tell("No fatigue wave directions found");
    return;
  }
  std::int32_t tab = 0;
  if (Count(deterministic ? "DWD.ANG" : "FWD.ANG", tab) <= 0) {
    Tell("No " + std::string(type) + " wave directions found");
    return;
  }
  int table = 0, s = 0;
  const bool go = deterministic
                      ? Open("PRIDIR", "Wave directions for fatigue", kDeterministicFields, table, s)
                      : Open("PRIDIR", "Wave directions for fatigue", kStochasticFields, table, s);
  if (go) {
    if (deterministic) Deterministic(table, tab, s);
    else Stochastic(table, tab, s);
  }
  Close("PRIDIR", s, istat);
}

void PRIWLF(int& istat) {
  istat = 0;
  dbx::DirGuard back;
  back.set(1);
  std::int32_t tab = 0;
  if (Count("DWD.ANG", tab) <= 0) {
    Tell("No wave directions found");
    return;
  }
  const dbx::Fld ang = dbx::Resolve("DWD.ANG"), hgt = dbx::Resolve("DWD.HGT"),
                 daf = dbx::Resolve("DWD.DAF");
  int table = 0, s = 0;
  if (Open("PRIWLF", "Wave load factors for fatigue", kLoadFactorFields, table, s)) {
    [&] {
      for (std::int32_t rec = -1;;) {
        ds::DSADAD(tab, ds::JALLNX, rec);
        if (rec == -1) break;
        const std::vector<float> heights = dbx::GetReals(hgt, rec, kMaxHeights);
        const std::vector<float> factors = dbx::GetReals(daf, rec, kMaxHeights);
        zentax::PTPRVA(table, 1, 1, restab::ToDegrees(dbx::GetReal(ang, rec)), s);
        if (heights.empty() && Record(table, s)) return;
        for (std::size_t j = 0; j < heights.size(); ++j) {
          zentax::PTPRVA(table, 1, 2, heights[j], s);
          zentax::PTPRVA(table, 1, 3, j < factors.size() ? factors[j] : 0.0f, s);
          if (Record(table, s)) return;
        }
        if (frame::Line(table, " ", s)) return;
      }
      if (!frame::Line(table, " ", s)) frame::Line(table, " ", s);
    }();
  }
  Close("PRIWLF", s, istat);
}

}  // namespace kolvanter::prints
