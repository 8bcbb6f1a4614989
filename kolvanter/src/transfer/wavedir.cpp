// The wave directions of the transferred load cases.  The fatigue runs work
// per wave direction: a deterministic direction has its wave heights with
// the steps through the wave of each, a stochastic one its load cases at
// the wave frequencies, a time-history one its time series.  The cases'
// attribute triplets say which: code 5 the direction (value, in radians)
// and the time series (identification), 6 a wave height, 7 a frequency,
// 2 a time instant.  One record per direction goes into DWD or FWD of the
// common directory; time histories also fill the time and step tables of
// kvfati.  Those tables live in memory only: a session on a database
// transferred earlier derives them again from the same load cases, by the
// same steps, when a time-history run or its time window first needs them.
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <new>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "ds/settings/setlb.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/transfer/kvfati.h"
#include "kolvanter/src/transfer/transfer.h"
#include "kolvanter/src/transfer/trxtools.h"
#include "numlib/numconst.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"

namespace kolvanter::transfer {

namespace {

// Two angles within 0.01 degree are one direction.
constexpr float kSameAngle = numlb::kPiSingle / 180.0f * 0.01f;
// Two heights within 0.1 % of the one being placed are one height.
constexpr float kSameHeight = 0.001f;
constexpr std::size_t kMaxDirections = 36, kMaxFrequencies = 360, kMaxHeights = 10,
                      kMaxStepsPerHeight = 36;
constexpr std::int32_t kTimeHistorySteps = 10;
constexpr std::int32_t kCaseWind = 10;

// What the derivation needs of one load case.
struct WaveCase {
  std::int32_t rec = 0;
  std::int32_t cal = 0;
  bool complex = false;
  bool wave = false, hasHeight = false, hasFrequency = false, hasTime = false;
  float angle = 0.0f, height = 0.0f, frequency = 0.0f, time = 0.0f;
  std::int32_t series = 0;
  bool passedOver = false;  // a wave case of the other kind (real or complex)
  int direction = -1;       // its entry in the list of directions, -1 none
};

// Every case of RES in the table's record order, with the first triplet
// of each code that the derivation reads.
std::vector<WaveCase> ReadCases() {
  const dbx::Fld cal = dbx::Resolve("RES.CAL"), cpx = dbx::Resolve("RES.CPX"),
                 atr = dbx::Resolve("RES.ATR"), idr = dbx::Resolve("RES.IDR"),
                 ref = dbx::Resolve("RES.REF");
  std::vector<WaveCase> cases;
  std::int32_t rec = -1;
  for (;;) {
    ds::DSADAD(cal.tab, ds::JALLNX, rec);
    if (rec <= 0) break;
    WaveCase c;
    c.rec = rec;
    c.cal = dbx::GetInt(cal, rec);
    c.complex = dbx::GetInt(cpx, rec) == 1;
    const std::vector<std::int32_t> codes = dbx::GetInts(atr, rec, 20), ids = dbx::GetInts(idr, rec, 20);
    const std::vector<float> vals = dbx::GetReals(ref, rec, 20);
    const std::size_t n = std::min({codes.size(), ids.size(), vals.size()});
    for (std::size_t i = 0; i < n; ++i) {
      auto first = [&](bool& has, float& value) {
        if (has) return false;
        has = true;
        value = vals[i];
        return true;
      };
      switch (codes[i]) {
        case 5:
          if (first(c.wave, c.angle)) c.series = ids[i];
          break;
        case 6: first(c.hasHeight, c.height); break;
        case 7: first(c.hasFrequency, c.frequency); break;
        case 2: first(c.hasTime, c.time); break;
        default: break;
      }
    }
    cases.push_back(c);
  }
  return cases;
}

// The first direction of the list within tolerance of ANGLE, -1 none.
int FindDirection(const std::vector<float>& dirs, float angle) {
  for (std::size_t i = 0; i < dirs.size(); ++i)
    if (std::fabs(dirs[i] - angle) <= kSameAngle) return static_cast<int>(i);
  return -1;
}

// ANGLE added to the list of directions unless it is there; false when
// it is new and the list holds 36 already.
bool AddDirection(std::vector<float>& dirs, float angle) {
  if (FindDirection(dirs, angle) >= 0) return true;
  if (dirs.size() >= kMaxDirections) return false;
  dirs.push_back(angle);
  return true;
}

// Every wave case not passed over gets its entry in the list of directions.
void PlaceCases(std::vector<WaveCase>& cases, const std::vector<float>& dirs) {
  for (WaveCase& c : cases)
    if (c.wave && !c.passedOver) c.direction = FindDirection(dirs, c.angle);
}

float Degrees(float radians) { return radians * 180.0f / numlb::kPiSingle; }

// The record key of a direction: hundredths of a degree, plus 36000.
std::int32_t DirectionKey(float radians) {
  return static_cast<std::int32_t>(std::lround(Degrees(radians) * 100.0f)) + 36000;
}

// One height of a deterministic or time-history direction with the record
// addresses of its steps.
struct Height {
  float h = 0.0f;
  std::vector<std::int32_t> recs;
};
// The entry of HEIGHTS that H falls on, -1 none.
int FindHeight(const std::vector<Height>& heights, float h) {
  for (std::size_t i = 0; i < heights.size(); ++i)
    if (std::fabs(heights[i].h - h) <= kSameHeight * std::fabs(h)) return static_cast<int>(i);
  return -1;
}

// The time series of direction D (from 0) of the placed CASES, step by
// step: its column TIM of the time table, its column of the step table
// STEPS (every column grows to a series longer than ROWS), and the
// distinct heights it meets, ten at most.  True when the series has more
// than 10 steps.
bool DirectionSeries(const std::vector<WaveCase>& cases, std::size_t d, std::array<float, 15>& tim,
                     std::vector<std::vector<std::int32_t>>& steps, std::int32_t& rows,
                     std::vector<Height>& heights) {
  std::int32_t step = 0, id = 0;
  float start = 0.0f;
  bool histories = false;
  for (const WaveCase& c : cases) {
    if (c.direction != static_cast<int>(d) || !c.hasTime) continue;
    const float h = c.hasHeight ? c.height : 0.0f;
    // Ten distinct heights at most; further ones are not listed.
    if (FindHeight(heights, h) < 0 && heights.size() < kMaxHeights) heights.push_back({h, {}});
    if (step == 0 || c.series != id) {
      step = 1;
      id = c.series;
    } else {
      ++step;
    }
    if (step == 1) start = c.time;
    if (step == 2) {
      tim[0] = start;
      tim[2] = c.time - start;
      tim[4] = static_cast<float>(id);
      tim[5] = static_cast<float>(d + 1);
      tim[6] = start;
      tim[8] = 1.0f;
      tim[10] = 1.0f;
      tim[11] = 1.0e-4f;
    }
    if (step >= 2 && c.time > tim[1]) {
      tim[1] = tim[7] = c.time;
      tim[3] = tim[9] = static_cast<float>(step);
    }
    if (step > rows) {
      // A series longer than the first pass counted: every column grows.
      rows = step;
      for (auto& col : steps) col.resize(static_cast<std::size_t>(step), 0);
    }
    steps[d][static_cast<std::size_t>(step - 1)] = c.rec;
    if (step > kTimeHistorySteps) histories = true;
  }
  return histories;
}

// The message of a limit met, its value lines filled: level LEVEL when the
// limit messages are on.
void LimitMessage(bool on, int level, std::initializer_list<std::string_view> lines,
                  std::initializer_list<double> values, std::initializer_list<bool> real) {
  if (!on) return;
  for (std::string_view l : lines) notika::MSGPUT(l);
  auto r = real.begin();
  for (double v : values) {
    if (*r++) notika::MSGFRE(static_cast<float>(v));
    else notika::MSGFIN(static_cast<int>(v));
  }
  notika::MSGUSE(level);
}

// The record of direction KEY in the table of field KEYFLD, created with
// its variable-length FIELDS sized SIZES.  A key this call has written
// already is an internal error; a record of an earlier derivation (an
// earlier load set) is replaced, so that the directions describe the load
// cases transferred last.
std::int32_t DirectionRecord(const dbx::Fld& keyFld, std::int32_t key, float angle,
                             std::set<std::int32_t>& written,
                             const std::vector<std::int32_t>& fields,
                             const std::vector<std::int32_t>& sizes) {
  std::int32_t ipos = 0, old = -1;
  ds::DSKEYI(keyFld.tab, keyFld.fld, key, ipos, old);
  if (old > 0) {
    notika::MSGPUT("Wave direction $$$$$$$$F$$$ already exists");
    notika::MSGFRE(Degrees(angle));
    if (written.contains(key)) {
      notika::MSGUSE(2);
      notika::MSGSYS("DIRLCS");
    }
    notika::MSGUSE(1);
    ds::DERECD(keyFld.tab, old);
  }
  std::int32_t rec = -1, st = 0;
  ds::DERECV(keyFld.tab, static_cast<std::int32_t>(fields.size()), sizes, fields, rec, st);
  if (st != 0 || rec <= 0) {
    notika::MSGPUT("Cannot establish wave direction $$$$$$$$$$$$$ status $$$$$$$$");
    notika::MSGFIN(key);
    notika::MSGFIN(st != 0 ? st : -1);
    notika::MSGUSE(2);
    notika::MSGSYS("DIRLCS");
  }
  written.insert(key);
  dbx::PutInt(keyFld, rec, key);
  return rec;
}

}  // namespace

void DIRLCS(std::int32_t& status) {
  status = 0;
  kvfati.frequenciesFound = kvfati.waveHeightsFound = kvfati.timeHistoriesFound = false;
  strlib::FText<16> check;
  setlb::DAGETC("FATIGUE CHECK", check.span());
  std::string type(check.trimmed());
  std::int32_t nseries = 0, longestSetting = 0;
  setlb::DAGEIC("TIME HISTORY LOAD CASES", nseries);
  setlb::DAGEIC("RAINFLOW NOF STEPS TIME", longestSetting);

  bool wind = false;
  {
    dbx::DirGuard guard;
    guard.set(1);
    auto derive = [&]() {
      if (type == "NONE") return;
      std::vector<WaveCase> cases = ReadCases();
      if (cases.empty()) {
        notika::MSGPUT("No results exists in database");
        notika::MSGUSE(1);
        status = 1;
        return;
      }
      // First pass: the directions, the analysis type and the time series.
      bool limits = true, overflowTold = false, histories = false, open = false;
      std::int32_t openId = 0, openSteps = 0, longest = 0;
      std::vector<float> dirs;
      for (WaveCase& c : cases) {
        if (c.cal == kCaseWind) {
          wind = true;
          return;
        }
        if (c.wave) {
          if ((!c.complex && type == "STOCHASTIC") ||
              (c.complex && (type == "DETERMINISTIC" || type == "TIME HISTORY"))) {
            c.passedOver = true;
            continue;
          }
          if (!AddDirection(dirs, c.angle) && limits && !overflowTold) {
            // The list holds 36; the cases of further directions stay out.
            notika::MSGPUT("Maximum number of wave directions exceeded ..... : $$$$$$$");
            notika::MSGFIN(static_cast<int>(kMaxDirections));
            notika::MSGUSE(1);
            overflowTold = true;
          }
          if (type == "AUTO") {
            if (c.hasFrequency) type = "STOCHASTIC";
            else if (c.hasHeight) type = "DETERMINISTIC";
          }
        }
        if (c.hasTime) {
          if (!open || c.series != openId) {
            open = true;
            openId = c.series;
            openSteps = 1;
          } else if (++openSteps > kTimeHistorySteps) {
            histories = true;
          }
          longest = std::max(longest, openSteps);
        }
        if (histories && (type == "AUTO" || type == "DETERMINISTIC")) type = "TIME HISTORY";
        if (type == "AUTO" && !c.wave) limits = false;
        if (c.complex && c.hasFrequency) kvfati.frequenciesFound = true;
      }
      if (dirs.empty()) {
        status = 1;
        return;
      }
      PlaceCases(cases, dirs);
      const std::size_t ndir = dirs.size();
      notika::MSGPUT("Number of wave directions found ..... : $$$$");
      notika::MSGFIN(static_cast<int>(ndir));
      notika::MSGPUT("Maximum number of wave directions ... : $$$$");
      notika::MSGFIN(static_cast<int>(kMaxDirections));
      if (type == "TIME HISTORY") {
        notika::MSGPUT("Number of time series found ......... : $$$$$");
        notika::MSGFIN(nseries);
        notika::MSGPUT("Time steps of longest time series ....: $$$$$");
        notika::MSGFIN(longestSetting);
      }
      notika::MSGUSE(0);
      if (type != "STOCHASTIC" && type != "DETERMINISTIC" && type != "TIME HISTORY") {
        notika::MSGPUT("No wave frequencies/wave heights/");
        notika::MSGADT(0, "time instants associated with results");
        notika::MSGUSE(1);
        status = 1;
        return;
      }
      // The tables of the time-history run, anew for this derivation.
      try {
        kvfati.times.assign(ndir, {});
        kvfati.stepRows = std::max(longest, 1);
        kvfati.steps.assign(ndir, std::vector<std::int32_t>(static_cast<std::size_t>(kvfati.stepRows), 0));
      } catch (const std::bad_alloc&) {
        kvfati.times.clear();
        kvfati.steps.clear();
        kvfati.stepRows = 0;
        notika::MSGPUT("/DIRLC/ ERROR IN MEMORY ALLOCATION");
        notika::MSGPUT(" ");
        notika::MSGUSE(2);
        status = -6;
        return;
      }
      const bool stochastic = type == "STOCHASTIC", timeHistory = type == "TIME HISTORY";
      auto r = [](std::string_view n) { return dbx::Resolve(n); };
      std::set<std::int32_t> written;
      for (std::size_t d = 0; d < ndir; ++d) {
        const float angle = dirs[d];
        const std::int32_t key = DirectionKey(angle);
        auto taken = [&](const WaveCase& c) {
          if (c.direction != static_cast<int>(d)) return false;
          return stochastic ? c.hasFrequency : timeHistory ? c.hasTime : c.hasHeight;
        };
        if (stochastic) {
          std::vector<std::pair<float, std::int32_t>> freqs;
          for (const WaveCase& c : cases) {
            if (!taken(c)) continue;
            if (freqs.size() == kMaxFrequencies) {
              LimitMessage(limits, 2,
                           {"Max number of frequencies exceeded for direction : $$$$$F$$$",
                            "Maximum number of wave frequencies is .......... : $$$$$$$$$"},
                           {Degrees(angle), static_cast<double>(kMaxFrequencies)}, {true, false});
              status = 1;
              return;
            }
            freqs.emplace_back(c.frequency, c.rec);
          }
          std::stable_sort(freqs.begin(), freqs.end(),
                           [](const auto& a, const auto& b) { return a.first < b.first; });
          std::vector<float> omg;
          std::vector<std::int32_t> recs;
          for (const auto& [f, rec] : freqs) {
            omg.push_back(f);
            recs.push_back(rec);
          }
          const dbx::Fld dir = r("FWD.DIR"), om = r("FWD.OMG"), res = r("FWD.RES");
          const std::int32_t n = static_cast<std::int32_t>(recs.size());
          const std::int32_t rec = DirectionRecord(dir, key, angle, written, {res.fld, om.fld}, {n, n});
          dbx::PutText(r("FWD.TXT"), rec, "NONE", 72);
          dbx::PutReal(r("FWD.ANG"), rec, angle);
          dbx::PutReal(r("FWD.PRB"), rec, 0.0f);
          dbx::PutText(r("FWD.STA"), rec, "$NONE", 8);
          trx::PutReals(om, rec, omg);
          trx::PutInts(res, rec, recs);
          continue;
        }
        std::vector<Height> heights;
        if (!timeHistory) {
          for (const WaveCase& c : cases) {
            if (!taken(c)) continue;
            int h = FindHeight(heights, c.height);
            if (h < 0) {
              if (heights.size() == kMaxHeights) {
                LimitMessage(limits, 1,
                             {"Max number of of waves exceeded for direction .. : $$$$$F$$$",
                              "Maximum number of wave heights is .............. : $$$$$$$$$"},
                             {Degrees(angle), static_cast<double>(kMaxHeights)}, {true, false});
                status = 1;
                return;
              }
              heights.push_back({c.height, {}});
              h = static_cast<int>(heights.size()) - 1;
            }
            Height& ht = heights[static_cast<std::size_t>(h)];
            if (ht.recs.size() == kMaxStepsPerHeight) {
              LimitMessage(limits, 2,
                           {"Max number of steps exceeded for wave heigth ... : $$$$$F$$$",
                            "                              and direction .... : $$$$$F$$$",
                            "Maximum number of steps is ..................... : $$$$$$$$$"},
                           {ht.h, Degrees(angle), static_cast<double>(kMaxStepsPerHeight)},
                           {true, true, false});
              status = 1;
              return;
            }
            ht.recs.push_back(c.rec);
          }
          std::stable_sort(heights.begin(), heights.end(),
                           [](const Height& a, const Height& b) { return a.h > b.h; });
          std::vector<float> hgt, zero, daf;
          std::vector<std::int32_t> nst, recs;
          for (const Height& h : heights) {
            hgt.push_back(h.h);
            zero.push_back(0.0f);
            daf.push_back(1.0f);
            nst.push_back(static_cast<std::int32_t>(h.recs.size()));
            recs.insert(recs.end(), h.recs.begin(), h.recs.end());
          }
          if (!hgt.empty() && hgt.front() > 0.0f) kvfati.waveHeightsFound = true;
          const dbx::Fld dir = r("DWD.DIR"), hg = r("DWD.HGT"), per = r("DWD.PER"), occ = r("DWD.OCC"),
                         ns = r("DWD.NST"), df = r("DWD.DAF"), res = r("DWD.RES");
          const std::int32_t nh = static_cast<std::int32_t>(hgt.size());
          const std::int32_t rec =
              DirectionRecord(dir, key, angle, written, {res.fld, hg.fld, per.fld, occ.fld, ns.fld, df.fld},
                              {static_cast<std::int32_t>(recs.size()), nh, nh, nh, nh, nh});
          dbx::PutText(r("DWD.TXT"), rec, "NONE", 72);
          dbx::PutReal(r("DWD.ANG"), rec, angle);
          dbx::PutText(r("DWD.DIS"), rec, "PIECEWISE", 72);
          trx::PutReals(hg, rec, hgt);
          trx::PutReals(per, rec, zero);
          trx::PutReals(occ, rec, zero);
          trx::PutInts(ns, rec, nst);
          trx::PutReals(df, rec, daf);
          trx::PutInts(res, rec, recs);
          continue;
        }
        // Time history: the direction's series, step by step.
        std::array<float, 15>& tim = kvfati.times[d];
        if (DirectionSeries(cases, d, tim, kvfati.steps, kvfati.stepRows, heights))
          kvfati.timeHistoriesFound = true;
        std::vector<float> hgt;
        for (const Height& h : heights) hgt.push_back(h.h);
        const dbx::Fld dir = r("DWD.DIR"), hg = r("DWD.HGT");
        const std::int32_t rec = DirectionRecord(dir, key, angle, written, {hg.fld},
                                                 {static_cast<std::int32_t>(hgt.size())});
        dbx::PutText(r("DWD.TXT"), rec, "NONE", 72);
        dbx::PutReal(r("DWD.ANG"), rec, angle);
        trx::PutReals(hg, rec, hgt);
        trx::PutReals(r("DWD.TIM"), rec, std::vector<float>(tim.begin(), tim.end()));
      }
    };
    derive();
  }
  if (status == -6) return;
  if (wind) {
    setlb::DACHTC("FATIGUE CHECK", check.view());
    notika::MSGPUT("Fatigue check type is set to ........ : WIND");
    notika::MSGUSE(0);
    return;
  }
  if (status != 0) {
    type = "NONE";
    notika::MSGPUT("You may NOT perform a fatigue analysis");
    notika::MSGUSE(1);
  }
  setlb::DACHTC("FATIGUE CHECK", type);
  notika::MSGPUT("Fatigue check type is set to ........ : $$$$$$$$$$$$$$$$$");
  notika::MSGFTX(type);
  notika::MSGUSE(0);
}

bool StoredTimeHistories() {
  if (kvfati.timeHistoriesFound) return true;
  std::int32_t conv = 0;
  setlb::DAGEIC("LOAD NAME CONV", conv);
  dbx::DirGuard guard;
  guard.set(1);
  std::vector<WaveCase> cases = ReadCases();
  // The directions as the transfer listed them: a time-history derivation
  // passes over the complex wave cases.
  std::vector<float> dirs;
  for (WaveCase& c : cases) {
    if (c.cal == kCaseWind) return false;
    c.passedOver = c.wave && c.complex;
    if (c.wave && !c.passedOver) AddDirection(dirs, c.angle);
  }
  if (dirs.empty()) return false;
  PlaceCases(cases, dirs);
  const dbx::Fld irs = dbx::Resolve("RES.IRS"), nam = dbx::Resolve("RES.NAM");
  try {
    std::vector<std::array<float, 15>> times(dirs.size(), std::array<float, 15>{});
    std::int32_t rows = 1;
    std::vector<std::vector<std::int32_t>> steps(dirs.size(), std::vector<std::int32_t>(1, 0));
    bool histories = false;
    for (std::size_t d = 0; d < dirs.size(); ++d) {
      std::vector<Height> heights;
      if (DirectionSeries(cases, d, times[d], steps, rows, heights)) histories = true;
    }
    if (!histories) return false;
    // The time-series table: the first step of every series, in the order
    // the cases were transferred.  Under the external-id convention a case
    // is named by its load-case number, which the transfer took from the
    // results file.
    std::vector<std::array<std::int32_t, 2>> series;
    bool open = false;
    std::int32_t openId = 0;
    for (const WaveCase& c : cases) {
      if (!c.hasTime || (open && c.series == openId)) continue;
      open = true;
      openId = c.series;
      const std::int32_t rc = dbx::GetInt(irs, c.rec);
      std::int32_t byNumber = rc;
      if (conv == 3) {
        const std::string text = dbx::GetText(nam, c.rec, 8);
        std::string_view name = strlib::Trimmed(text);
        name.remove_prefix(std::min(name.find_first_not_of(' '), name.size()));
        std::int32_t lc = 0;
        const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), lc);
        if (!name.empty() && ec == std::errc{} && end == name.data() + name.size()) byNumber = lc;
      }
      series.push_back({rc, byNumber});
    }
    kvfati.times = std::move(times);
    kvfati.steps = std::move(steps);
    kvfati.stepRows = rows;
    kvfati.dirlc = std::move(series);
  } catch (const std::bad_alloc&) {
    notika::MSGPUT("/DIRLC/ ERROR IN MEMORY ALLOCATION");
    notika::MSGPUT(" ");
    notika::MSGUSE(2);
    return false;
  }
  kvfati.timeHistoriesFound = true;
  return true;
}

}  // namespace kolvanter::transfer
