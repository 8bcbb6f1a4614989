// The time-history fatigue of a run: the analysed steps and their times,
// the rainflow damage of the hot-spot stress series of a member's
// positions per exposure time, the screening of nearly constant series,
// the member's stress table and the damage records of the results file,
// against values worked by hand.
#include <algorithm>
#include <cmath>
#include <limits>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "ds/settings/setlb.h"
#include "kolvanter/src/fatigue/nonspectral.h"
#include "kolvanter/src/session/kvunit.h"
#include "kolvanter/src/stress/stress.h"
#include "startup/registry/regstate.h"
#include "tests/kolvanter/src/fatigue/fatigue_fixture.h"
#include "tests/platform/temp_dir.h"

namespace fattest {
namespace {

using kolvanter::stress::kvfsar;
using kolvanter::stress::safac;
using kolvanter::session::kvunit;

// The hand series: turning points 0, 40, 10, 30, 0, 50 (the last, -10,
// takes no part); rainflow ranges 20, 40 and 50, sum of cubes 197000.
const std::vector<float> kThHand = {20, 0, 40, 10, 30, 0, 50, -10, 20};
constexpr std::array<float, 10> kThLogA12 = {3, 0, 0, 12, 0, 0, 0, 0, 0, 0};

class TimeHistory : public FatigueTest {
 public:
  void SetUp() override {
    FatigueTest::SetUp();
    fat::KvfatiResetForTest();
    kvunit.ltimdm = kvunit.ltimst = kvunit.ltimrg = kvunit.ltimon = kvunit.lthfil = 0;
    member = Tube10("      M1");
    Lines();
  }
  void TearDown() override {
    fat::KvfatiResetForTest();
    FatigueTest::TearDown();
  }
  // NDIR series of N time instants from START at step DT, analysed from
  // step FIRST to LAST every INC; the result case of step s of direction d
  // is 1000 d + s.
  static void Series(int ndir, int n, float start, float dt, int first, int last, int inc, float limit = 1e-4f) {
    auto& f = fat::kvfati;
    f.times.assign(static_cast<std::size_t>(ndir), {});
    f.steps.assign(static_cast<std::size_t>(ndir), std::vector<std::int32_t>(static_cast<std::size_t>(n)));
    f.stepRows = n;
    for (int d = 1; d <= ndir; ++d) {
      auto& t = f.times[static_cast<std::size_t>(d - 1)];
      t = {start, start + static_cast<float>(n - 1) * dt, dt, static_cast<float>(n), static_cast<float>(10 + d),
           static_cast<float>(d), start, start + static_cast<float>(n - 1) * dt, static_cast<float>(first),
           static_cast<float>(last), static_cast<float>(inc), limit, 0, 0, 0};
      for (int s = 1; s <= n; ++s) f.steps[static_cast<std::size_t>(d - 1)][static_cast<std::size_t>(s - 1)] = 1000 * d + s;
    }
    setlb::DACHIC("RAINFLOW NOF STEPS TIME", n);
    setlb::DACHIC("TIME HISTORY LOAD CASES", ndir);
  }
  // A wave direction record at ANGLE radians.
  static void ThAngle(float angle) {
    dbx::DirGuard g;
    g.set(1);
    const dbx::Fld dir = dbx::Resolve("DWD.DIR");
    const std::int32_t sizes[] = {1}, fields[] = {dbx::Resolve("DWD.DAF").fld};
    std::int32_t rec = -1, st = 0;
    ds::DSRECV(dir.tab, 1, sizes, fields, rec, st);
    ASSERT_EQ(st, 0);
    dbx::PutInt(dir, rec, 1);
    dbx::PutReal(dbx::Resolve("DWD.ANG"), rec, angle);
  }
  static fat::FatigueEnvironment SetUpRun(int ndir = 1) {
    for (int d = 0; d < ndir; ++d) ThAngle(0.5f * static_cast<float>(d));
    fat::FatigueEnvironment env;
    EXPECT_EQ(fat::KQGTIM(env), 0);
    return env;
  }
  std::int32_t member = 0;
};

// The member's arrays and the stress series of each position and
// direction; every active hot spot h of a position gets h times the
// position's series (the axial stress factor h).
struct ThMember {
  std::string posText = std::string(16 * 300, ' ');
  std::vector<float> snPar = std::vector<float>(10 * 300, 0.0f), rotation = std::vector<float>(300, 0.0f),
                     tcf = std::vector<float>(300, 1.0f), safety = std::vector<float>(300, 1.0f),
                     partDamage = std::vector<float>(24 * 300, 0.0f), damage = std::vector<float>(300, -1.0f),
                     cycles = std::vector<float>(300, -1.0f);
  std::vector<std::int32_t> worstHot = std::vector<std::int32_t>(300, -1);
  std::map<std::pair<int, int>, std::vector<float>> series;  // (position, direction)
  fat::FatigueEnvironment env;
  fat::DamageInput in;
  fat::DirectionWorst worst;

  ThMember(std::int32_t imem, std::vector<float> rel, std::vector<int> hots, const std::array<float, 10>& sn,
           const fat::FatigueEnvironment& e)
      : env(e) {
    const int npos = static_cast<int>(rel.size());
    in.imem = imem;
    in.npos = npos;
    in.member = "      M1";
    in.joint1 = "    J101";
    in.joint2 = "    J102";
    in.env = &env;
    in.posText = ds::DsTexts{posText, 16};
    in.life = 20.0f;
    in.sequence = 1;
    in.snPar = snPar;
    in.rotation = rotation;
    in.tcf = tcf;
    in.safety = safety;
    in.partDamage = partDamage;
    kvfsar.npos = npos;
    for (int p = 1; p <= npos; ++p) {
      std::copy(sn.begin(), sn.end(), snPar.begin() + 10 * (p - 1));
      kvfsar.posrel[static_cast<std::size_t>(p - 1)] = rel[static_cast<std::size_t>(p - 1)];
      kvfsar.nhspos[static_cast<std::size_t>(p - 1)] = hots[static_cast<std::size_t>(p - 1)];
      for (int h = 1; h <= hots[static_cast<std::size_t>(p - 1)]; ++h) {
        kvfsar.icfl[kolvanter::stress::FlagAt(h, p)] = 1;
        safac.Nparts(h, p) = 1;
        safac.Part(1, h, p) = 1;
        safac.Hs(1, h, p) = static_cast<float>(h);
      }
    }
  }
  void NoCheck(int p) {
    strlib::AssignPadded(std::span<char>(posText).subspan(static_cast<std::size_t>(16 * (p - 1)), 16), "$NONE");
  }
  std::int32_t Run(fat::ThVariant v) {
    const fat::DamageOutputs out{damage, cycles, worstHot};
    return fat::TimeHistoryMember(v, in, out, worst, [this](std::int32_t res, std::span<float> f) {
      const int d = res / 1000, s = res % 1000;
      for (int p = 1; p <= in.npos; ++p) {
        auto it = series.find({p, d});
        if (it != series.end()) f[static_cast<std::size_t>(6 * (p - 1))] = it->second[static_cast<std::size_t>(s - 1)];
      }
      return 0;
    });
  }
};

// ---- the set-up -------------------------------------------------------------------

TEST_F(TimeHistory, AnalysedStepsAndTheirTimes) {
  // Steps 1 to 10 every third: 1, 4, 7, 10 at 100 + (s - 1) 0.5 s.
  Series(1, 10, 100.0f, 0.5f, 1, 10, 3);
  ThAngle(acctest::kPi / 2);
  fat::FatigueEnvironment env;
  ASSERT_EQ(fat::KQGTIM(env), 0);
  EXPECT_EQ(env.directions, 1);
  EXPECT_EQ(env.steps, 10);
  const auto& t = fat::kvfati.th;
  ASSERT_EQ(t.rows, 4);
  EXPECT_EQ(t.time, (std::vector<float>{100.0f, 101.5f, 103.0f, 104.5f}));
  EXPECT_EQ(t.series.size(), 4u);
  EXPECT_FLOAT_EQ(t.angle[0], 90.0f);
  EXPECT_EQ(dbx::CurrentDir(), 2);

  // A last step above the longest series is lowered: the rows beyond the
  // steps 1 and 4 stay zero.  A step interval of 0 counts as 1; a second
  // call makes the tables anew.
  setlb::DACHIC("RAINFLOW NOF STEPS TIME", 6);
  ASSERT_EQ(fat::KQGTIM(env), 0);
  EXPECT_EQ(t.time, (std::vector<float>{100.0f, 101.5f, 0.0f, 0.0f}));
  fat::kvfati.times[0][10] = 0.0f;
  ASSERT_EQ(fat::KQGTIM(env), 0);
  EXPECT_EQ(t.rows, 10);
  EXPECT_FLOAT_EQ(t.time[5], 102.5f);
  EXPECT_FLOAT_EQ(t.time[6], 0.0f);
}

TEST_F(TimeHistory, SetUpWithoutSteps) {
  struct Case {
    const char* what;
    int nstep, ndir;
    bool tables, angles;
    std::int32_t status, directions;
    const char* line;
  };
  const std::vector<Case> cases = {
      {"no time steps", 0, 1, true, true, 1, 1, "No time steps. Time fatigue check aborted"},
      {"no time-history tables", 8, 1, false, true, 1, 1, "No time history load cases found. Time fatigue check aborted"},
      {"no wave direction", 8, 1, true, false, 1, 1,
       "Fewer wave directions than time history load cases. Time fatigue check aborted"},
      {"no load cases counted: one direction", 8, 0, true, true, 0, 1, nullptr},
  };
  for (const Case& c : cases) {
    fat::KvfatiResetForTest();
    if (c.tables) Series(1, 8, 0.0f, 1.0f, 1, 8, 1);
    setlb::DACHIC("RAINFLOW NOF STEPS TIME", c.nstep);
    setlb::DACHIC("TIME HISTORY LOAD CASES", c.ndir);
    {
      // A negative key marks a direction record deleted.
      dbx::DirGuard g;
      g.set(1);
      const dbx::Fld key = dbx::Resolve("DWD.DIR");
      for (std::int32_t cursor = -1, rec; (rec = dbx::NextRecord(key, key.tab, cursor)) > 0;) dbx::PutInt(key, rec, -1);
    }
    if (c.angles) ThAngle(0.0f);
    fat::FatigueEnvironment env;
    EXPECT_EQ(fat::KQGTIM(env), c.status) << c.what;
    EXPECT_EQ(env.directions, c.directions) << c.what;
    EXPECT_TRUE(Lines().empty()) << c.what;  // left in the buffer for the run
    if (c.line == nullptr) continue;
    EXPECT_EQ(fat::kvfati.th.rows, 0) << c.what;
    EXPECT_TRUE(fat::kvfati.th.time.empty()) << c.what;
    notika::MSGUSE(2);
    EXPECT_EQ(Lines(), std::vector<std::string>{c.line}) << c.what;
  }
}

// ---- the damage -------------------------------------------------------------------

TEST_F(TimeHistory, DamagePerExposureTime) {
  // The hand series at 1 s steps from 0: duration 8 s, Miner sum 197000 /
  // 1e12 = 1.97e-7 over it, 3 cycles.  Rate and cycles use the same
  // duration: D = 1.97e-7 TFAC / 8, n = 3 TFAC / 8.
  struct Case {
    std::int32_t option;
    double damage, cycles;
  };
  const std::vector<Case> cases = {{0, 2.4625e-08, 0.375}, {1, 1.97e-07, 3.0}, {2, 0.776574, 1.1826e7}};
  Series(1, 9, 0.0f, 1.0f, 1, 9, 1);
  const fat::FatigueEnvironment env = SetUpRun();
  for (const Case& c : cases) {
    ThMember m(member, {0.0f}, {1}, kThLogA12, env);
    m.in.timeOption = c.option;
    m.series[{1, 1}] = kThHand;
    ASSERT_EQ(m.Run(fat::ThVariant::kLean), 0) << c.option;
    EXPECT_NEAR(m.damage[0], c.damage, c.damage * 1e-5) << c.option;
    EXPECT_NEAR(m.cycles[0], c.cycles, c.cycles * 1e-5) << c.option;
    EXPECT_NEAR(m.worst.damage, c.damage, c.damage * 1e-5) << c.option;
    EXPECT_EQ(m.worst.direction, 11);
    EXPECT_EQ(m.worst.jointText.trimmed(), "J101");
  }
}

TEST_F(TimeHistory, CyclesScaledToAUnitYear) {
  // 204 samples alternating 0 and 10: 202 turning points, the last taking
  // no part; 100 counted cycles over 203 steps of 3600 / 203 s: n = 100 x
  // 3.1536e7 / 3600 = 876,000.
  Series(1, 204, 0.0f, 3600.0f / 203.0f, 1, 204, 1);
  const fat::FatigueEnvironment env = SetUpRun();
  ThMember m(member, {0.5f}, {1}, kThLogA12, env);
  m.in.timeOption = 2;
  std::vector<float> x;
  for (int i = 0; i < 204; ++i) x.push_back(i % 2 == 0 ? 0.0f : 10.0f);
  m.series[{1, 1}] = x;
  ASSERT_EQ(m.Run(fat::ThVariant::kLean), 0);
  EXPECT_NEAR(m.cycles[0], 876000.0, 876000.0 * 1e-4);
}

TEST_F(TimeHistory, HotSpotsDirectionsAndFactors) {
  // Two directions of the hand series, two hot spots (the second at twice
  // the stress: 8 times the damage).  Damage factor 2 with the option on;
  // part damage 0.5 of hot spot 1 added once.  Time option 1: D_d 1.97e-7.
  Series(2, 9, 0.0f, 1.0f, 1, 9, 1);
  const fat::FatigueEnvironment env = SetUpRun(2);
  ThMember m(member, {1.0f}, {2}, kThLogA12, env);
  m.in.timeOption = 1;
  m.in.damageFactors = 1;
  m.safety[0] = 2.0f;
  m.partDamage[0] = 0.5f;
  m.series[{1, 1}] = kThHand;
  m.series[{1, 2}] = kThHand;
  ASSERT_EQ(m.Run(fat::ThVariant::kLean), 0);
  EXPECT_EQ(m.worstHot[0], 1);
  EXPECT_NEAR(m.damage[0], 0.5 + 2 * 2 * 1.97e-7, 1e-7);  // single precision
  EXPECT_NEAR(m.cycles[0], 6.0, 1e-5);
  // The largest single direction: hot spot 2, the first direction.
  EXPECT_NEAR(m.worst.damage, 2 * 8 * 1.97e-7, 1e-10);
  EXPECT_EQ(m.worst.hotSpot, 2);
  EXPECT_EQ(m.worst.direction, 11);
  EXPECT_EQ(m.worst.jointText.trimmed(), "J102");

  // A damage factor of 0 counts as 1.
  ThMember z(member, {1.0f}, {1}, kThLogA12, env);
  z.in.timeOption = 1;
  z.in.damageFactors = 1;
  z.safety[0] = 0.0f;
  z.series[{1, 1}] = kThHand;
  ASSERT_EQ(z.Run(fat::ThVariant::kLean), 0);
  EXPECT_NEAR(z.damage[0], 1.97e-7, 1e-12);
}

TEST_F(TimeHistory, ASampleThatIsNotANumberStopsItsHotSpots) {
  // Position 1 has BAD as its fourth sample: it would fall below every
  // threshold and count as no damage.  Both its hot spots take the force:
  // both are stopped, told in one message of the position, and the first
  // governs with the damage NaN.
  // Position 2, the hand series, keeps D = 1.97e-7 x 1 / 8 = 2.4625e-8.
  Series(1, 9, 0.0f, 1.0f, 1, 9, 1);
  const fat::FatigueEnvironment env = SetUpRun();
  for (const float bad : {std::nanf(""), std::numeric_limits<float>::infinity()}) {
    SCOPED_TRACE(bad);
    ThMember m(member, {0.0f, 1.0f}, {2, 1}, kThLogA12, env);
    std::vector<float> x = kThHand;
    x[3] = bad;
    m.series[{1, 1}] = x;
    m.series[{2, 1}] = kThHand;
    ASSERT_EQ(m.Run(fat::ThVariant::kLean), 0);
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           "Member       M1, position   1, hot spot  1: stress or damage not finite",
                           "and  1 more hot spot of the position"}));
    EXPECT_TRUE(std::isnan(m.damage[0])) << m.damage[0];
    EXPECT_EQ(m.worstHot[0], 1);
    EXPECT_NEAR(m.damage[1], 2.4625e-08, 2.4625e-08 * 1e-5);
  }
}

TEST_F(TimeHistory, SeriesWithoutDuration) {
  // One analysed step: no duration, no damage and no cycles.
  Series(1, 9, 0.0f, 1.0f, 5, 5, 1);
  const fat::FatigueEnvironment env = SetUpRun();
  ThMember m(member, {0.5f}, {1}, kThLogA12, env);
  m.series[{1, 1}] = kThHand;
  ASSERT_EQ(m.Run(fat::ThVariant::kLean), 0);
  EXPECT_EQ(m.damage[0], 0.0f);
  EXPECT_EQ(m.cycles[0], 0.0f);
}

TEST_F(TimeHistory, FailedForceReadEndsTheMember) {
  Series(1, 9, 0.0f, 1.0f, 1, 9, 1);
  const fat::FatigueEnvironment env = SetUpRun();
  ThMember m(member, {0.5f}, {1}, kThLogA12, env);
  const fat::DamageOutputs out{m.damage, m.cycles, m.worstHot};
  EXPECT_EQ(fat::TimeHistoryMember(fat::ThVariant::kLean, m.in, out, m.worst,
                                   [](std::int32_t, std::span<float>) { return 2; }),
            -1);
  EXPECT_EQ(m.damage[0], -1.0f);  // nothing computed from stale forces
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Error retrieving results for direction:    1",
                                               "Error from KVGRES :      2",
                                               "Error for fatigue check of member M1",
                                               "Error from KQTSTO :     -1"}));
}

TEST_F(TimeHistory, StepsBeyondASeriesEndTheRun) {
  Series(1, 9, 0.0f, 1.0f, 1, 9, 1);
  const fat::FatigueEnvironment env = SetUpRun();
  fat::kvfati.times[0][3] = 7.0f;  // the series holds 7 steps only
  ThMember m(member, {0.5f}, {1}, kThLogA12, env);
  m.series[{1, 1}] = kThHand;
  EXPECT_EQ(m.Run(fat::ThVariant::kLean), -1);
  EXPECT_EQ(Level("Time steps      1 to      9 are not all in the series of direction    1"), 2);
}

// ---- the screening of the full variant --------------------------------------------

TEST_F(TimeHistory, NearlyConstantSeriesGetNoDamage) {
  struct Case {
    const char* what;
    std::vector<float> x;
    const char* line;
    double lean;  // damage of the lean variant, time option 0
  };
  // log A 3, m 3.  0, 5, 0, 5, 0: one range 5 over 4 s for the lean
  // variant, 125 / (4 x 1e3) = 0.03125 per second.
  const std::vector<Case> cases = {
      {"all zero", {0, 0, 0, 0, 0}, "Time series stresses are all zero:    Hotspot  1 Joint J101     Zero damage", 0.0},
      {"all equal", {7, 7, 7, 7, 7}, "Time series stresses are all equal:   Hotspot  1 Joint J101     Zero damage", 0.0},
      {"four changes", {0, 5, 0, 5, 0}, "Time series stresses all equal but 3: Hotspot  1 Joint J101     Zero damage",
       0.03125},
  };
  const std::array<float, 10> sn = {3, 0, 0, 3, 0, 0, 0, 0, 0, 0};
  Series(1, 5, 0.0f, 1.0f, 1, 5, 1);
  const fat::FatigueEnvironment env = SetUpRun();
  for (const Case& c : cases) {
    for (fat::ThVariant v : {fat::ThVariant::kFull, fat::ThVariant::kLean}) {
      ThMember m(member, {0.0f}, {1}, sn, env);
      m.series[{1, 1}] = c.x;
      ASSERT_EQ(m.Run(v), 0) << c.what;
      const bool full = v == fat::ThVariant::kFull;
      EXPECT_NEAR(m.damage[0], full ? 0.0 : c.lean, 1e-7) << c.what << full;
      EXPECT_EQ(Lines(), full ? std::vector<std::string>{c.line} : std::vector<std::string>{}) << c.what;
    }
  }
  // Six changes and more, all within the stress limit: no damage in either
  // variant, the message with the limit.
  fat::KvfatiResetForTest();
  Series(1, 9, 0.0f, 1.0f, 1, 9, 1);
  const fat::FatigueEnvironment nine = SetUpRun();
  for (fat::ThVariant v : {fat::ThVariant::kFull, fat::ThVariant::kLean}) {
    ThMember m(member, {0.0f}, {1}, sn, nine);
    m.series[{1, 1}] = {0, 5e-5f, -5e-5f, 5e-5f, -5e-5f, 5e-5f, -5e-5f, 5e-5f, 0};
    ASSERT_EQ(m.Run(v), 0);
    EXPECT_EQ(m.damage[0], 0.0f);
    EXPECT_EQ(m.cycles[0], 0.0f);
    if (v == fat::ThVariant::kFull) {
      EXPECT_EQ(Lines(), std::vector<std::string>{
                             "Time series stresses below  1.000E-04: Hotspot  1 Joint J101     Zero damage"});
    }
  }
}

TEST_F(TimeHistory, MemberStressTable) {
  FatigueFolder folder;
  kvunit.dmpnam.assign("");
  kvunit.ltimst = kvunit.ltimon = strlib::kTrue;
  ASSERT_EQ(fat::FatigueFilesOpen(fat::FatigueRunKind::kTimeHistory, 1), 0);
  Series(1, 9, 0.0f, 1.0f, 1, 9, 1);
  const fat::FatigueEnvironment env = SetUpRun();
  ThMember m(member, {0.0f}, {1}, kThLogA12, env);
  m.series[{1, 1}] = kThHand;
  ASSERT_EQ(m.Run(fat::ThVariant::kFull), 0);
  EXPECT_EQ(fat::FatigueFilesClose(fat::FatigueRunKind::kTimeHistory, 1), 0);
  // The member's table follows the report of its positions.
  std::vector<std::string> tms = FatigueFileLines("KOLVANTER.TMS");
  ASSERT_GE(tms.size(), 7u);
  tms.erase(tms.begin(), tms.end() - 7);
  EXPECT_EQ(tms,
            (std::vector<std::string>{" ", "Max and min stress values for current member:",
                                      "---------------------------------------------",
                                      "Member   LC   Pos  Hot  Step      Time(s)   Stresses",
                                      "M1       1    1    1    7           6.000     5.000E+01",
                                      "M1       1    1    1    8           7.000    -1.000E+01", " "}));
  EXPECT_FLOAT_EQ(fat::kvthsx.stress[0], 50.0f);
  EXPECT_FLOAT_EQ(fat::kvthsx.stress[1], -10.0f);
  EXPECT_EQ(fat::kvthsx.member[0].trimmed(), "M1");
  EXPECT_EQ(fat::kvthsx.step[1], 8);
}

TEST_F(TimeHistory, ReportOfAMember) {
  // Every dump on, ranges sorted, time option 1 (8 s).  Position 1 has no
  // check: the heading block comes with position 2, whose texts the damage
  // rows then show.  Position 3 has two hot spots, the second at twice the
  // stress: ranges 50, 40, 20 and 100, 80, 40, each 3 cycles in 8 s.
  FatigueFolder folder;
  kvunit.dmpnam.assign("RUN");
  kvunit.ltimdm = kvunit.ltimst = kvunit.ltimrg = kvunit.ltimon = kvunit.lsort = strlib::kTrue;
  setlb::DACHIC("FATIGUE TIME OPTION", 1);
  setlb::DACHIC("DUMP TIME STRESS ALL", 1);
  ASSERT_EQ(fat::FatigueFilesOpen(fat::FatigueRunKind::kTimeHistory, 1), 0);
  Series(1, 9, 0.0f, 1.0f, 1, 9, 1);
  const fat::FatigueEnvironment env = SetUpRun();
  Positions(member, {0.0f, 0.5f, 1.0f}, {"", "CHORD-SIDE", "BRACE-SIDE"}, {"C1", "C1", "C1"}, {-1, -1, -1});
  ThMember m(member, {0.0f, 0.5f, 1.0f}, {1, 1, 2}, kThLogA12, env);
  m.NoCheck(1);
  m.in.timeOption = 1;
  m.in.dumpName = kvunit.dmpnam.view();
  m.series[{2, 1}] = kThHand;
  m.series[{3, 1}] = kThHand;
  std::array<std::int32_t, 3> headings{};
  const fat::DamageOutputs out{m.damage, m.cycles, m.worstHot};
  ASSERT_EQ(fat::TimeHistoryMember(
                fat::ThVariant::kFull, m.in, out, m.worst,
                [&m](std::int32_t res, std::span<float> f) {
                  for (int p = 2; p <= 3; ++p) f[static_cast<std::size_t>(6 * (p - 1))] = m.series[{p, 1}][static_cast<std::size_t>(res % 1000 - 1)];
                  return 0;
                },
                headings),
            0);
  EXPECT_EQ(fat::FatigueFilesClose(fat::FatigueRunKind::kTimeHistory, 1), 0);
  EXPECT_EQ(headings, (std::array<std::int32_t, 3>{1, 1, 0}));

  const std::vector<std::string> dmp = FatigueFileLines("RUN.DMP");
  const auto count = [](const std::vector<std::string>& v, std::string_view l) { return std::count(v.begin(), v.end(), l); };
  EXPECT_EQ(count(dmp, " KOLVANTER TIME HISTORY FATIGUE"), 1);
  EXPECT_EQ(count(dmp, " Time history data: Case RUN"), 1);
  EXPECT_EQ(count(dmp, " Fatigue Damage for Time Series Duration:"), 1);
  // The rows in position, hot spot, load case order, then the worst.
  const auto rows = std::find(dmp.begin(), dmp.end(), " " + std::string(65, '-'));
  ASSERT_NE(rows, dmp.end());
  const std::vector<std::string> got(rows + 1, dmp.end());
  ASSERT_EQ(got.size(), 7u);
  struct Row {
    std::string fields;
    double damage;
  };
  const Row want[] = {{" M1       11  2   CHORD-SIDE        None     1       ", 1.97e-7},
                      {" M1       11  3   BRACE-SIDE        J102     1       ", 1.97e-7},
                      {" M1       11  3   BRACE-SIDE        J102     2       ", 8 * 1.97e-7}};
  for (std::size_t i = 0; i < 4; ++i) {
    const Row& w = want[i < 3 ? i : 2];
    const std::string& l = got[i < 3 ? i : 6];
    EXPECT_EQ(l.substr(0, 53), w.fields) << i;
    EXPECT_NEAR(std::stod(l.substr(53)), w.damage, w.damage * 1e-4) << i;
    EXPECT_EQ(l.substr(53).size(), 13u) << i;
  }
  EXPECT_EQ(std::vector<std::string>(got.begin() + 3, got.begin() + 6),
            (std::vector<std::string>{" Worst Damage of Member:", " -----------------------",
                                      " Member   LC  Pos Name              Joint    Hotspot Damage"}));

  const std::vector<std::string> tms = FatigueFileLines("RUN.TMS");
  EXPECT_EQ(count(tms, " KOLVANTER TIME HISTORY FATIGUE"), 1);
  EXPECT_EQ(count(tms, " Time fatigue stress series:"), 2);
  // The range table of position 3: the scaled cycles are the counted ones.
  const auto at = std::find(tms.begin(), tms.end(), " M1       11   3    1                    5.000E+01  1.000E+02");
  ASSERT_NE(at, tms.end());
  EXPECT_EQ(std::vector<std::string>(at, at + 6),
            (std::vector<std::string>{" M1       11   3    1                    5.000E+01  1.000E+02",
                                      " M1       11   3    2                    4.000E+01  8.000E+01",
                                      " M1       11   3    3                    2.000E+01  4.000E+01",
                                      " Number of stress cycles:",
                                      " -Time series length    8.000E+00:               3          3",
                                      " -Fatigue duration      8.000E+00:       3.000E+00  3.000E+00"}));
}

TEST_F(TimeHistory, WorstHotSpotReportOfAMember) {
  // The worst-hot-spot dumps: position 2's second hot spot (twice the
  // stress) is the worst.  Position 1 has no check: its column shows no
  // stress, not what an earlier member left in the report's array.
  FatigueFolder folder;
  kvunit.dmpnam.assign("RUN");
  kvunit.ltimst = kvunit.ltimrg = kvunit.ltimon = kvunit.lsort = strlib::kTrue;
  setlb::DACHIC("DUMP TIME STRESS ALL", 0);
  ASSERT_EQ(fat::FatigueFilesOpen(fat::FatigueRunKind::kTimeHistory, 1), 0);
  Series(1, 9, 0.0f, 1.0f, 1, 9, 1);
  const fat::FatigueEnvironment env = SetUpRun();
  auto& report = fat::kvfati.report;
  report.extents = {9, 2, 1};
  report.stress.assign(18, 99.0f);
  ThMember m(member, {0.0f, 1.0f}, {1, 2}, kThLogA12, env);
  m.NoCheck(1);
  m.in.timeOption = 1;
  m.series[{1, 1}] = kThHand;
  m.series[{2, 1}] = kThHand;
  ASSERT_EQ(m.Run(fat::ThVariant::kFull), 0);
  EXPECT_EQ(fat::FatigueFilesClose(fat::FatigueRunKind::kTimeHistory, 1), 0);
  const std::vector<std::string> tms = FatigueFileLines("RUN.TMS");
  const auto from = [&](std::string_view l) { return std::find(tms.begin(), tms.end(), l); };
  const auto series = from(" M1       11   1      0.000         0.000E+00  4.000E+01");
  ASSERT_NE(series, tms.end());
  EXPECT_EQ(*(series - 2), " M1            step     T            1 / 1      2 / 2");
  EXPECT_EQ(*(series + 6), " M1       11   7      6.000         0.000E+00  1.000E+02");
  const auto ranges = from(" M1       11   1                               1.000E+02");
  ASSERT_NE(ranges, tms.end());
  EXPECT_EQ(std::vector<std::string>(ranges + 3, ranges + 6),
            (std::vector<std::string>{" Number of stress cycles:", " -Time series length  8.000E+00:                       3",
                                      " -Fatigue duration    8.000E+00:               3.000E+00"}));
  EXPECT_EQ(report.extremes[0].value, 100.0f);
  EXPECT_EQ(report.extremes[0].hotSpot, 2);
}

// ---- the damage records -----------------------------------------------------------

class ThRecords : public TimeHistory {
 protected:
  void SetUp() override {
    invoka::RegistryResetForTest();
    TimeHistory::SetUp();
    folder.emplace();
    kvunit.dmpnam.assign("");
    StartResultsFiles();
    setlb::DACHTC("FIL THD PRFX", "  ");
    setlb::DACHTC("FIL THD NAME", "  THREC");
    kvunit.lthfil = strlib::kTrue;
    ASSERT_EQ(fat::FatigueFilesOpen(fat::FatigueRunKind::kTimeHistory, 1), 0);
    Lines();
  }
  void TearDown() override {
    EndResultsFiles();
    folder.reset();
    TimeHistory::TearDown();
  }
  // The RVFATDAM record of the reference R and member number M of file 4.
  static std::vector<float> Record(int r, int m) {
    int in = 4, out = 4, ierr = 0;
    velkor::SRES73(in, "VELKOR", out, "VELKOR", 0, ierr);
    // The headers written so far saved, as the conversion saves them.
    int sup = 1;
    velkor::PSEL73(sup, ierr);
    velkor::CSEL73(sup, ierr);
    std::vector<float> w(200, -5.0f);
    int nwg = 0;
    ierr = 0;
    const std::array<int, 2> ref{r, m};
    velkor::GRES73("RVFATDAM", nwg, ref, 2, w, 200, ierr);
    EXPECT_EQ(ierr, 0);
    w.resize(static_cast<std::size_t>(std::max(nwg, 0)));
    in = out = 1;
    velkor::SRES73(in, "VELKOR", out, "VELKOR", 0, ierr);
    return w;
  }
  std::optional<FatigueFolder> folder;
};

TEST_F(ThRecords, OneRecordPerDirection) {
  // Position 1 "$NONE"; position 2 at end 2 with three active hot spots;
  // two directions at 0 and 0.5 rad with their load cases.
  Series(2, 9, 0.0f, 1.0f, 1, 9, 1);
  fat::kvfati.dirlc = {{21, 201}, {22, 202}};
  const fat::FatigueEnvironment env = SetUpRun(2);
  Positions(member, {0.0f, 1.0f}, {"", "CHORD-SIDE"}, {"C1", "C1"}, {-1, -1});
  ThMember m(member, {0.0f, 1.0f}, {1, 3}, kThLogA12, env);
  m.NoCheck(1);
  m.in.timeOption = 0;
  m.series[{2, 1}] = kThHand;
  m.series[{2, 2}] = kThHand;
  ASSERT_EQ(m.Run(fat::ThVariant::kLean), 0);
  EXPECT_TRUE(Lines().empty());
  const float type = static_cast<float>(dbx::GetInt(dbx::Resolve("MEM.TYP"), member));
  for (int d = 1; d <= 2; ++d) {
    const std::vector<float> w = Record(20 + d, 1);
    // 9 + 2 x 6 + (4) + (4 + 3 x 3) words.
    ASSERT_EQ(w.size(), 38u) << d;
    EXPECT_EQ(std::vector<float>(w.begin(), w.begin() + 9),
              (std::vector<float>{38, float(20 + d), 1, float(200 + d), 1, 3, type, 2, 6}));
    const float angle = (d - 1) * 0.5f * 180.0f / acctest::kPi;
    EXPECT_EQ(std::vector<float>(w.begin() + 9, w.begin() + 21),
              (std::vector<float>{1, 9, 2, 1, 3, 0, 4, angle, 6, 0, 7, 1}));
    // "$NONE": number 0, no hot spots; the side selection still marks its
    // end 1.
    EXPECT_EQ(std::vector<float>(w.begin() + 21, w.begin() + 25), (std::vector<float>{0, 0, 1, 0}));
    EXPECT_EQ(std::vector<float>(w.begin() + 25, w.begin() + 29), (std::vector<float>{2, 1, 2, 3}));
    // Hot spot h at h times the stress: 2.4625e-8 h^3 per second, 0.375
    // cycles (0 as a whole number).
    for (int h = 1; h <= 3; ++h) {
      EXPECT_EQ(w[static_cast<std::size_t>(26 + 3 * h)], float(h));
      EXPECT_NEAR(w[static_cast<std::size_t>(27 + 3 * h)], 2.4625e-8 * h * h * h, 1e-13);
      EXPECT_EQ(w[static_cast<std::size_t>(28 + 3 * h)], 0.0f);
    }
  }
  setlb::DACHTC("FIL THD EXT1", "QIF Formatted");
  EXPECT_EQ(fat::FatigueFilesConvert(true), 0);
  EXPECT_FALSE(std::filesystem::exists("THREC.QIN"));
  const std::string qif = kvtest::ReadFileBytes("THREC.QIF");
  for (const char* group : {"IDENT", "RVFATDAM", "TDFATDAM"}) EXPECT_NE(qif.find(group), std::string::npos) << group;
}

// The words of data group NAME in the formatted file's lines: the name in
// columns 1-8 of the group's first line, then 16-column fields on it and on
// the continuation lines (8 blank columns first); text lines after a text
// group's numbers are taken whole (8 blank columns first).
struct QifGroup {
  std::vector<double> words;
  std::vector<std::string> texts;
};
std::vector<QifGroup> QifGroups(const std::vector<std::string>& lines, std::string_view name) {
  std::vector<QifGroup> out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].substr(0, 8) != strlib::Padded(name, 8)) continue;
    QifGroup g;
    for (std::size_t j = i; j < lines.size(); ++j) {
      const std::string& l = lines[j];
      if (j > i && l.substr(0, 8) != std::string(8, ' ')) break;
      if (j > i && l.find_first_not_of(" 0123456789.E+-") != std::string::npos) {
        g.texts.push_back(l);
        continue;
      }
      for (std::size_t at = 8; at + 16 <= l.size() || at < l.size(); at += 16)
        g.words.push_back(std::stod(l.substr(at, 16)));
    }
    out.push_back(g);
  }
  return out;
}

TEST_F(ThRecords, WordsOfThreePositionsReadBack) {
  // Position 1 at end 1 without flagged hot spots, position 2 at mid-span
  // with two, position 3 0.00005 from end 2 with one; time option 1 (8 s):
  // hot spot h at h times the hand series does 1.97e-7 h^3 in 3 cycles.
  Series(2, 9, 0.0f, 1.0f, 1, 9, 1);
  fat::kvfati.dirlc = {{21, 201}, {22, 202}};
  const fat::FatigueEnvironment env = SetUpRun(2);
  Positions(member, {0.0f, 0.5f, 0.99995f}, {"CHORD-SIDE", "BRACE-SIDE", " BRACE-SIDE"}, {"C1", "C1", "C1"},
            {-1, -1, -1});
  ThMember m(member, {0.0f, 0.5f, 0.99995f}, {0, 2, 1}, kThLogA12, env);
  m.in.timeOption = 1;
  for (int p : {2, 3})
    for (int d : {1, 2}) m.series[{p, d}] = kThHand;
  ASSERT_EQ(m.Run(fat::ThVariant::kFull), 0);
  const float type = static_cast<float>(dbx::GetInt(dbx::Resolve("MEM.TYP"), member));
  const double d1 = 1.97e-7, d2 = 8 * 1.97e-7;
  std::vector<std::vector<double>> want;
  for (int d = 1; d <= 2; ++d) {
    const double angle = static_cast<double>(static_cast<float>((d - 1) * 0.5f * 180.0f / acctest::kPi));
    want.push_back({42, 20.0 + d, 1, 200.0 + d, 1, 3, type, 3, 6,      // heading words
                    1, 9, 2, 1, 3, 0, 4, angle, 6, 1, 7, 8,           // the pairs
                    1, 1, 1, 0,                                      // end 1, CHORD-SIDE
                    2, 0, 0, 2, 1, d1, 3, 2, d2, 3,                  // mid-span
                    3, 2, 2, 1, 1, d1, 3});                          // end 2, " BRACE-SIDE"
  }
  const auto same = [](const std::vector<double>& got, const std::vector<double>& w, const char* what) {
    ASSERT_EQ(got.size(), w.size()) << what;
    for (std::size_t k = 0; k < w.size(); ++k) EXPECT_NEAR(got[k], w[k], std::fabs(w[k]) * 1e-4) << what << k;
  };
  for (int d = 1; d <= 2; ++d) {
    const std::vector<float> w = Record(20 + d, 1);
    same(std::vector<double>(w.begin(), w.end()), want[static_cast<std::size_t>(d - 1)], "QIN");
  }
  // The text group under the member number: the name and the joints.
  {
    int in = 4, out = 4, ierr = 0;
    velkor::SRES73(in, "VELKOR", out, "VELKOR", 0, ierr);
    int sup = 1;
    velkor::PSEL73(sup, ierr);
    velkor::CSEL73(sup, ierr);
    std::array<char, 8> name{};
    std::array<std::array<char, 16>, 4> lines{};
    const std::array<std::span<char>, 4> spans{lines[0], lines[1], lines[2], lines[3]};
    int nname = 1, nline = 0;
    ierr = 0;
    const std::array<int, 1> ref{1};
    velkor::GTXT73("TDFATDAM", ref, 1, name, nname, 4, spans, nline, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(std::string_view(name.data(), 8), "M1      ");
    ASSERT_EQ(nline, 3);
    EXPECT_EQ(std::string_view(lines[0].data(), 16), "J101            ");
    EXPECT_EQ(std::string_view(lines[1].data(), 16), "None            ");
    EXPECT_EQ(std::string_view(lines[2].data(), 16), "J102            ");
    in = out = 1;
    velkor::SRES73(in, "VELKOR", out, "VELKOR", 0, ierr);
  }
  // And from the formatted file's text.
  setlb::DACHTC("FIL THD EXT1", "QIF Formatted");
  EXPECT_EQ(fat::FatigueFilesConvert(true), 0);
  const std::vector<std::string> qif = FatigueFileLines("THREC.QIF");
  const std::vector<QifGroup> rv = QifGroups(qif, "RVFATDAM");
  ASSERT_EQ(rv.size(), 2u);
  for (std::size_t d = 0; d < 2; ++d) same(rv[d].words, want[d], "QIF");
  const std::vector<QifGroup> td = QifGroups(qif, "TDFATDAM");
  ASSERT_EQ(td.size(), 1u);
  ASSERT_GE(td[0].words.size(), 2u);
  EXPECT_EQ(td[0].words[1], 1.0);  // the member number
  ASSERT_EQ(td[0].texts.size(), 4u);
  EXPECT_EQ(fat::LeftAdjusted(td[0].texts[0]), "M1");
  EXPECT_EQ(fat::LeftAdjusted(td[0].texts[1]), "J101");
  EXPECT_EQ(fat::LeftAdjusted(td[0].texts[2]), "None");
  EXPECT_EQ(fat::LeftAdjusted(td[0].texts[3]), "J102");
}

TEST_F(ThRecords, DirectionWithoutIdentifiers) {
  Series(2, 9, 0.0f, 1.0f, 1, 9, 1);
  fat::kvfati.dirlc = {{21, 201}};
  const fat::FatigueEnvironment env = SetUpRun(2);
  ThMember m(member, {0.5f}, {1}, kThLogA12, env);
  m.series[{1, 2}] = kThHand;
  ASSERT_EQ(m.Run(fat::ThVariant::kLean), 0);
  EXPECT_EQ(Level("Time history load case    2 has no identifiers: no damage records written"), 1);
  EXPECT_EQ(Record(21, 1).size(), 9u + 12u + 7u);
  setlb::DACHTC("FIL THD EXT1", "QIN Direct Access");
  EXPECT_EQ(fat::FatigueFilesConvert(true), 0);
  EXPECT_TRUE(std::filesystem::exists("THREC.QIN"));
}

TEST_F(TimeHistory, RecordsThatCannotBeWrittenFailTheMember) {
  // The records asked for but no damage file open as file 4: the writer's
  // failure reaches the run instead of a damage reported as written.
  FatigueFolder folder;
  StartResultsFiles();
  kvunit.lthfil = strlib::kTrue;
  Series(1, 9, 0.0f, 1.0f, 1, 9, 1);
  fat::kvfati.dirlc = {{21, 201}};
  const fat::FatigueEnvironment env = SetUpRun();
  ThMember m(member, {0.5f}, {1}, kThLogA12, env);
  m.series[{1, 1}] = kThHand;
  EXPECT_LT(m.Run(fat::ThVariant::kLean), 0);
  EndResultsFiles();
}

}  // namespace
}  // namespace fattest
