// The fatigue run through its Run command body: the refusals, the run
// record, and a run over a tube whose rows, usage records and lists are
// stored, with the stochastic damage from the tube's wave cases (the
// wave-height and time-history environments here give no stress at any
// hot spot).
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "ds/settings/setlb.h"
#include "kolvanter/src/fatigue/stochastic.h"
#include "kolvanter/src/runs/runs.h"
#include "kolvanter/src/session/kvunit.h"
#include "kolvanter/src/stress/stress.h"
#include "kolvanter/src/transfer/kvfati.h"
#include "tests/kolvanter/src/access/set_fixture.h"
#include "tests/kolvanter/src/checks/checks_fixture.h"
#include "tests/kolvanter/src/fatigue/fatigue_fixture.h"

namespace fattest {
namespace {

namespace runs = kolvanter::runs;

constexpr std::array<float, 10> kFatRunCurve = {3, 1.0e7f, 7, 12.0f, 5, 0, 0, 16.0f, 0, 0};

class FatigueRun : public acctest::SetTest {
 public:
  void SetUp() override {
    SetTest::SetUp();
    runs::RunsResetForTest();
    kolvanter::access::KvmproResetForTest();
    kolvanter::stress::StressResetForTest();
    kolvanter::transfer::KvfatiResetForTest();
    kolvanter::session::KvunitResetForTest();
    fat::FatigueResetForTest();
    fat::InstallFatigueRun();
    kolvanter::session::kvunit.isess = 4;
    Material("    S355");
    Tube("      P1", 1.0f, 0.05f);
    j1 = Joint("    J101", {0, 0, 0});
    j2 = Joint("    J102", {10, 0, 0});
    mem = Member("    M101", j1, j2, {{1, 10, "      P1", "    S355"}});
    FatigueTest::Curve("USER-C", "USER", kFatRunCurve);
    FatigueTest::Positions(mem, {0.0f, 1.0f}, {"Brace-side", "Brace-side"}, {"USER-C", "USER-C"}, {-1, -1});
    // One wave direction with one sea state for the stochastic runs.
    StochasticBuilders::Function("PM", "WAV-SHA-PM", {0});
    StochasticBuilders::Scatter("S1", "SCATTER", {{2.0f, 8.0f, 1.0f, "PM", "NONE"}});
    // Its two frequencies' complex cases, without forces unless a test
    // gives them.
    waveCases = {chktest::CheckRun::StoredCase("LCASEW01", 11, 1), chktest::CheckRun::StoredCase("LCASEW02", 12, 1)};
    chktest::CheckRun::Forces(11, 1, std::array<float, 12>{});
    chktest::CheckRun::Forces(12, 1, std::array<float, 12>{});
    waveDirection = StochasticBuilders::Direction(1, 0.0f, 1.0f, "S1", {0.5f, 1.0f}, waveCases);
    Select({mem});
    setlb::DACHTC("CHECK TYPE", "FATIGUE");
    setlb::DACHTC("FATIGUE CHECK", "STOCHASTIC");
    setlb::DACHTC("RUN NAME", "FATRUN01");
    setlb::DACHTC("RUN TEXT", "The fatigue run");
    setlb::DACHRC("FATIGUE LIFE", 20.0f);
    kolvanter::transfer::kvfati.frequenciesFound = true;
    Lines();
  }
  void TearDown() override {
    runs::RunsResetForTest();
    kolvanter::session::KvunitResetForTest();
    kolvanter::transfer::KvfatiResetForTest();
    SetTest::TearDown();
  }

  static void Select(const std::vector<std::int32_t>& members) {
    kolvanter::access::KvcsetResetForTest();
    std::int32_t old = Stored(" DEFAULT", MemTab());
    if (old > 0) ds::DMDELS(old);
    MemberSet(" DEFAULT", members);
    setlb::DACHIC("MEMBERS SO FAR", static_cast<std::int32_t>(members.size()));
  }
  // The wave-height environment of a run: one direction of one wave of no
  // steps, with the wave heights HEIGHTS; without STEPS it is a direction
  // of a time series, which has no steps of waves.
  static void WaveHeights(std::vector<float> heights = {}, bool steps = true) {
    {
      dbx::DirGuard g;
      g.set(1);
      const dbx::Fld dir = dbx::Resolve("DWD.DIR");
      std::vector<std::int32_t> sizes = {1, 1, 1}, fields = {dbx::Resolve("DWD.RES").fld, dbx::Resolve("DWD.OCC").fld,
                                                             dbx::Resolve("DWD.DAF").fld};
      if (steps) {
        sizes.push_back(1);
        fields.push_back(dbx::Resolve("DWD.NST").fld);
      }
      if (!heights.empty()) {
        sizes.push_back(static_cast<std::int32_t>(heights.size()));
        fields.push_back(dbx::Resolve("DWD.HGT").fld);
      }
      std::int32_t rec = -1, st = 0;
      ds::DSRECV(dir.tab, static_cast<std::int32_t>(sizes.size()), sizes, fields, rec, st);
      ASSERT_EQ(st, 0);
      dbx::PutInt(dir, rec, 36000);
      StochasticBuilders::Reals("DWD.OCC", rec, {1.0e4f});
      StochasticBuilders::Reals("DWD.DAF", rec, {1.0f});
      if (!heights.empty()) StochasticBuilders::Reals("DWD.HGT", rec, heights);
      for (const char* field : {"DWD.RES", "DWD.NST"}) {
        if (!steps && std::string_view(field) == "DWD.NST") continue;
        const dbx::Fld h = dbx::Resolve(field);
        std::vector<std::int32_t> zero{0};
        std::int32_t n = 1;
        ds::DSIA01(ds::JPUT, h.tab, rec, h.fld, zero, 1, n);
      }
    }
  }
  // The stochastic wave direction of the set-up taken away.
  void NoFrequencyDirection() const {
    dbx::DirGuard g;
    g.set(1);
    ds::DSRECD(dbx::Resolve("FWD.DIR").tab, waveDirection);
  }
  // The result cases of a time series of three steps, with zero forces
  // stored for the member's element.
  static std::vector<std::int32_t> SeriesCases() {
    std::vector<std::int32_t> recs;
    for (std::int32_t s = 1; s <= 3; ++s) {
      const std::int32_t rec = BasicCase("    TH0" + std::to_string(s));
      {
        dbx::DirGuard g;
        g.set(1);
        dbx::PutInt(dbx::Resolve("RES.IRS"), rec, 100 + s);
        dbx::PutInt(dbx::Resolve("RES.CAL"), rec, 0);
        dbx::PutInt(dbx::Resolve("RES.RIF"), rec, -2);
      }
      const dbx::Fld key = dbx::Resolve("FRC.KEY"), pos = dbx::Resolve("FRC.POS"), vec = dbx::Resolve("FRC.VEC");
      const std::int32_t sizes[] = {2, 12}, fields[] = {pos.fld, vec.fld};
      std::int32_t frc = -1, st = 0;
      ds::DSRECV(key.tab, 2, sizes, fields, frc, st);
      std::array<std::int32_t, 2> k = {100 + s, 1};
      std::int32_t n = 2;
      ds::DSIA01(ds::JPUT, key.tab, frc, key.fld, k, 2, n);
      std::vector<float> xs = {-1.0f, 1.0f}, v(12, 0.0f);
      n = 2;
      ds::DSRA01(ds::JPUT, pos.tab, frc, pos.fld, xs, n, n);
      n = 12;
      ds::DSRA01(ds::JPUT, vec.tab, frc, vec.fld, v, n, n);
      recs.push_back(rec);
    }
    return recs;
  }
  // The time-history environment: one time series of the three steps CASES
  // at 1 s.
  static void TimeSeries(const std::vector<std::int32_t>& cases) {
    auto& f = kolvanter::transfer::kvfati;
    f.times = {{0, 2, 1, 3, 1, 1, 0, 2, 1, 3, 1, 1e-4f, 0, 0, 0}};
    f.steps = {cases};
    f.stepRows = 3;
    setlb::DACHIC("RAINFLOW NOF STEPS TIME", 3);
    setlb::DACHIC("TIME HISTORY LOAD CASES", 1);
  }
  static std::int32_t RunRecord() { return dbx::FindByName(dbx::Resolve("RUN.NAM"), "FATRUN01"); }
  static std::vector<std::int32_t> RunList(std::string_view field) {
    const std::int32_t irun = RunRecord();
    return irun > 0 ? dbx::GetDynInts(dbx::Resolve(field), irun) : std::vector<std::int32_t>{};
  }

  std::int32_t j1 = 0, j2 = 0, mem = 0;
  std::vector<std::int32_t> waveCases;
  std::int32_t waveDirection = 0;
};

TEST_F(FatigueRun, RefusalsLeaveNoRunRecord) {
  struct Case {
    const char* what;
    std::function<void()> set;
    std::vector<std::string> lines;
    std::string levelLine;
    int level;
  };
  const std::vector<Case> cases = {
      {"type NONE", [] { setlb::DACHTC("FATIGUE CHECK", "NONE"); },
       {"Cannot perform fatigue analysis since", "fatigue check type has been set to NONE", "",
        "The RUN command you have issued is ignored. Please try again"},
       "Cannot perform fatigue analysis since", 2},
      {"no members", [] { Select({}); },
       {"", "No members have been selected to be checked", "",
        "The RUN command you have issued is ignored. Please try again"},
       "No members have been selected to be checked", 1},
      {"unknown type", [] { setlb::DACHTC("FATIGUE CHECK", "AUTO"); },
       {"", "The type of FATIGUE check you selected is...: AUTO",
        "Cannot perform fatigue analysis since fatigue check type has been set to AUTO"},
       "Cannot perform fatigue analysis since fatigue check type has been set to AUTO", 1},
      {"no wave frequencies",
       [this] {
         kolvanter::transfer::kvfati.frequenciesFound = false;
         NoFrequencyDirection();
       },
       {"", "The type of FATIGUE check you selected is...: STOCHASTIC",
        "Cannot perform STOCHASTIC fatigue analysis since no wave frequencies are found."},
       "Cannot perform STOCHASTIC fatigue analysis since no wave frequencies are found.", 1},
      {"no wave heights",
       [] { setlb::DACHTC("FATIGUE CHECK", "DETERMINISTIC"); },
       {"", "The type of FATIGUE check you selected is...: DETERMINISTIC",
        "Cannot perform DETERMINISTIC fatigue analysis since no wave heights are found."},
       "Cannot perform DETERMINISTIC fatigue analysis since no wave heights are found.", 1},
      {"no time histories",
       [] { setlb::DACHTC("FATIGUE CHECK", "TIME HISTORY"); },
       {"", "The type of FATIGUE check you selected is...: TIME HISTORY",
        // too long for one line: continued
        "Cannot perform TIME HISTORY fatigue analysis since no time history loads are f &", "& ound."},
       "Cannot perform TIME HISTORY fatigue analysis since no time history loads are f &", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.set();
    runs::RUNCHK();
    EXPECT_EQ(Level(c.levelLine), c.level);
    EXPECT_EQ(Lines(), c.lines);
    EXPECT_LE(RunRecord(), 0);
    setlb::DACHTC("FATIGUE CHECK", "STOCHASTIC");
    Select({mem});
    kolvanter::transfer::kvfati.frequenciesFound = true;
  }
}

TEST_F(FatigueRun, AStochasticRunStoresARowPerMember) {
  const std::array<float, 3> global = {2.5f, 2.0f, 1.5f};
  std::int32_t st = 0;
  setlb::DACHRA("GLOBAL SCF", 3, global, 1, st);
  runs::RUNCHK();
  const std::vector<std::string> lines = Lines();
  const std::vector<std::string> head = {
      "",
      "The type of FATIGUE check you selected is...: STOCHASTIC",
      "The number of members to be checked is......:      1",
      "",
      "Performing fatigue check....................: Please Wait",
      "",
      "Damage for the fatigue life of..............: 20.0 years",
      "Fatigue safety factors......................: Applied, each position's own",
      "",
      "Now starting to process member     M101",
  };
  ASSERT_GE(lines.size(), head.size()) << ::testing::PrintToString(lines);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + static_cast<long>(head.size())), head)
      << ::testing::PrintToString(lines);
  EXPECT_TRUE(Has(lines, "Fatigue check completed - Sorting Results...: Please Wait"))
      << ::testing::PrintToString(lines);
  EXPECT_FALSE(Has(lines, "Fatigue check aborted")) << ::testing::PrintToString(lines);

  const std::int32_t irun = RunRecord();
  ASSERT_GT(irun, 0);
  EXPECT_EQ(dbx::GetText(dbx::Resolve("RUN.TYP"), irun, 16), strlib::Padded("FATIGUE", 16));
  EXPECT_EQ(dbx::GetText(dbx::Resolve("RUN.COD"), irun, 16), strlib::Padded("STOCHASTIC", 16));
  const auto rows = RunList("RUN.RES");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(RunList("RUN.MEM"), (std::vector<std::int32_t>{mem}));
  // Zero damage at both ends: two rows of the smallest damage, the first
  // governing, kept as the member's usage.
  EXPECT_EQ(dbx::GetInt(dbx::Resolve("CHK.POS"), rows[0]), 2);
  EXPECT_EQ(dbx::GetInt(dbx::Resolve("CHK.WST"), rows[0]), 1);
  EXPECT_FLOAT_EQ(dbx::GetReal(dbx::Resolve("CHK.USF"), rows[0]), 1.0e-10f);
  EXPECT_EQ(dbx::GetPair(dbx::Resolve("CHK.NAM"), rows[0], -1), (std::array<std::int32_t, 2>{mem, 1}));
  EXPECT_EQ(dbx::GetText(dbx::Resolve("CHK.LTP"), rows[0], 3), "   ");
  const std::vector<float> rrs = chktest::RowValues(rows[0]);
  ASSERT_EQ(rrs.size(), 50u);
  EXPECT_FLOAT_EQ(rrs[0], 1.0e-10f);
  EXPECT_FLOAT_EQ(rrs[1], 2.0e11f);
  EXPECT_FLOAT_EQ(rrs[5], 2.5f);  // the global axial SCF
  // Both ends name the same five texts: the row keeps them once.
  const std::vector<std::string> texts = dbx::GetTexts(dbx::Resolve("CHK.CRS"), rows[0], 10, 16);
  ASSERT_EQ(texts.size(), 5u);
  EXPECT_EQ(strlib::Trimmed(texts[0]), "Brace-side");
  EXPECT_EQ(strlib::Trimmed(texts[1]), "GLOBAL");
  EXPECT_EQ(strlib::Trimmed(texts[2]), "USER-C");
  // The usage record of the member is what the summary ranks.
  EXPECT_TRUE(Has(lines, "|      M101   |  NONE       |     0.000   |     Pass      |"))
      << ::testing::PrintToString(lines);
}

TEST_F(FatigueRun, AStochasticRunTakesItsStressesFromTheWaveCases) {
  // Axial force amplitudes 5000 (3000 + 4000i) at 0.5 rad/s and 2000 (-2000i)
  // at 1.0 rad/s.  The tube D 1, t 0.05 has A = 0.1492257, the global axial
  // SCF 2.5: hot-spot stress amplitudes 83765.3 and 33506.1 at every hot
  // spot, whatever their place on the wall.
  std::vector<std::int32_t> cases = {chktest::CheckRun::StoredCase("LCASEW03", 13, 1),
                                     chktest::CheckRun::StoredCase("LCASEW04", 14, 1)};
  chktest::CheckRun::Forces(13, 1, std::array<float, 12>{3000, 0, 0, 0, 0, 0, 4000, 0, 0, 0, 0, 0});
  chktest::CheckRun::Forces(14, 1, std::array<float, 12>{0, 0, 0, 0, 0, 0, -2000, 0, 0, 0, 0, 0});
  {
    dbx::DirGuard g;
    g.set(1);
    const dbx::Fld r = dbx::Resolve("FWD.RES");
    std::int32_t n = 2;
    ds::DSIA01(ds::JPUT, r.tab, waveDirection, r.fld, cases, n, n);
  }
  const std::array<float, 3> global = {2.5f, 2.0f, 1.5f};
  std::int32_t st = 0;
  setlb::DACHRA("GLOBAL SCF", 3, global, 1, st);
  kolvanter::session::kvunit.ldmp[0] = strlib::kTrue;  // exceedance probability
  kolvanter::session::kvunit.ldmp[2] = strlib::kTrue;  // moments of the response spectrum
  kolvanter::session::kvunit.ldmpon = strlib::kTrue;
  kolvanter::session::kvunit.nexclv = 1;
  {
    const FatigueFolder folder;
    runs::RUNCHK();
    const auto lines = Lines();
    EXPECT_TRUE(Has(lines, "Fatigue check completed - Sorting Results...: Please Wait"))
        << ::testing::PrintToString(lines);
    // PM for Tz 8, Hs 2 through |H|^2 rising linearly from 0 to 83765.3^2
    // at 0.5 rad/s, falling linearly to 33506.1^2 at 1.0 and as (1 / w)^4
    // beyond: by Simpson's rule m0 1.1569e9, m1 7.0700e8, m2 4.5374e8, m4
    // 2.2432e8, response Tz 10.0327 s, m1 / sqrt(m0 m2) 0.97582, bandwidth
    // 0.45457.
    const auto dmp = FatigueFileLines("KOLVANTER.DMP");
    ASSERT_GE(dmp.size(), 7u);
    EXPECT_EQ(std::vector<std::string>(dmp.begin(), dmp.begin() + 7),
              (std::vector<std::string>{
                  "     Moments of response spectrum", "     ----------------------------",
                  "     Member     M101 Position  1 Brace-side       Hotspot  1", "     ",
                  "     Seast Dir      m0          m1          m2          m4        resTz       resEps      resbw    ",
                  "     ",
                  "         1    1   0.116E+10   0.707E+09   0.454E+09   0.224E+09   0.100E+02   0.976E+00   0.455E+00"}));
    // Eight active hot spots at each of the two positions.
    EXPECT_EQ(dmp.size(), 2u * 8u * 7u);
    // One level, 0, exceeded by every cycle.  The damage on the curve's
    // second segment (m 5, log A 16; its first, m 3, begins at 1e7):
    // sigma_R = 2 sqrt(2 m0) = 96205.5, D = T / Tz sigma_R^5 Gamma(3.5) /
    // 10^16 = 1.72164e17 over 20 years with N / 20 = 3.14331e6 cycles a year.
    const auto pex = FatigueFileLines("KOLVANTER.PEX");
    ASSERT_GE(pex.size(), 4u);
    EXPECT_EQ(pex[0], "     1   2.000000E+01");
    EXPECT_EQ(pex[1], "     *ELEM     M101 1 2 8");
    std::istringstream hot(pex[2]);
    int k = 0;
    double d = 0, perYear = 0;
    std::string text;
    hot >> k >> d >> text >> perYear;
    EXPECT_EQ(k, 1);
    EXPECT_NEAR(d, 1.72164e17, 1.72164e17 * 1e-4);
    EXPECT_EQ(text, "Brace-side");
    EXPECT_NEAR(perYear, 3.14331e6, 3.14331e6 * 1e-4);
    EXPECT_EQ(pex[2].substr(21, 14), "  Brace-side  ");  // two blanks before the text
    EXPECT_EQ(pex[3], "       0.000000E+00   1.000000E+00");
    EXPECT_EQ(pex.size(), 2u * (1u + 8u * 2u) + 1u);
  }
}

TEST_F(FatigueRun, AWaveCaseWithoutForcesEndsTheRun) {
  // The second frequency's case has no forces stored.
  std::vector<std::int32_t> cases = {waveCases[0], chktest::CheckRun::StoredCase("LCASEW05", 15, 1)};
  {
    dbx::DirGuard g;
    g.set(1);
    const dbx::Fld r = dbx::Resolve("FWD.RES");
    std::int32_t n = 2;
    ds::DSIA01(ds::JPUT, r.tab, waveDirection, r.fld, cases, n, n);
  }
  runs::RUNCHK();
  const int level = Level("Error for fatigue check of member     M101 in position: 1");
  const auto lines = Lines();
  const auto at = std::find(lines.begin(), lines.end(), "Error retrieving results for direction: 1, frequency: 2");
  ASSERT_NE(at, lines.end()) << ::testing::PrintToString(lines);
  ASSERT_GE(lines.end() - at, 4);
  EXPECT_TRUE(at[1].starts_with("Error from KVGRES : ")) << at[1];
  EXPECT_EQ(at[2], "Error for fatigue check of member     M101 in position: 1");
  EXPECT_EQ(at[3], "Error from KQSTOC : -1");
  EXPECT_EQ(level, 2);
  // The member is not stored.
  EXPECT_TRUE(RunList("RUN.RES").empty());
}

TEST_F(FatigueRun, SettingUpOnePositionForALoadCaseLeavesTheOthers) {
  // The run leaves the member's positions, sections and hot spots in the
  // shared areas; position 2 is then set up again on its own.
  const std::array<float, 3> global = {2.5f, 2.0f, 1.5f};
  std::int32_t set = 0;
  setlb::DACHRA("GLOBAL SCF", 3, global, 1, set);
  runs::RUNCHK();
  namespace st = kolvanter::stress;
  FatArrays a;
  const std::vector<float> factorsBefore(st::safac.sfhs.begin(), st::safac.sfhs.end());
  std::fill_n(st::safac.sfhs.begin() + static_cast<std::ptrdiff_t>(st::Safac::HsAt(1, 1, 2)), 30 * 24, 0.0f);
  st::kvfsar.ipos = 2;
  ASSERT_EQ(fat::POSFAT(mem, waveCases[0], a.Outputs(), a.partDamage, a.tcf), 0);
  EXPECT_EQ(st::kvfsar.ipos, 2);
  // Position 1 keeps what it had; position 2 has the global SCFs, its
  // thickness factor, and its stress factors again.
  for (int h = 1; h <= 24; ++h)
    for (int c = 1; c <= 6; ++c) EXPECT_EQ(a.scf[fat::ScfAt(c, h, 1)], -9.0f) << h << " " << c;
  EXPECT_FLOAT_EQ(a.scf[fat::ScfAt(1, 1, 2)], 2.5f);
  EXPECT_EQ(a.tcf[0], -9.0f);
  EXPECT_NE(a.tcf[1], -9.0f);
  const auto at = [](int k, int j, int i) { return st::Safac::HsAt(k, j, i); };
  EXPECT_EQ(st::safac.sfhs[at(1, 1, 1)], factorsBefore[at(1, 1, 1)]);
  EXPECT_EQ(st::safac.sfhs[at(1, 1, 2)], factorsBefore[at(1, 1, 2)]);
  EXPECT_NE(st::safac.sfhs[at(1, 1, 2)], 0.0f);

  // An SCF record the SCF step refuses ends the set-up; the current
  // position is kept all the same.
  const std::int32_t bad = FatigueTest::ScfRecord("GPIPE", "LOCAL", "SIDEWAYS", {1}, {1}, {2.0f});
  FatigueTest::Positions(mem, {0.0f, 1.0f}, {"Brace-side", "Brace-side"}, {"USER-C", "USER-C"}, {-1, bad});
  EXPECT_NE(fat::POSFAT(mem, waveCases[0], a.Outputs(), a.partDamage, a.tcf), 0);
  EXPECT_EQ(st::kvfsar.ipos, 2);
}

TEST_F(FatigueRun, ALoadCasesThicknessFactorIsTheSameInMillimetres) {
  // A curve of the 2010 group (reference and smallest thickness 0.025 m,
  // exponent 0.2) at a wall of 50 mm: in a model in metres (wall 0.05) and
  // in one in millimetres ("UNIT LEN FACTOR" 1000, wall 50) the factor of a
  // position set up again for a load case is 2^0.2 alike.
  FatigueTest::Curve("RYX2010_D-AIR", "LIBRARY-RYXRPC203-2010", {3, 5.2642e7f, 7, 30.164f, 5, 0, 0, 45.606f, 0, 0},
                     {0.025f, 0.025f, 0.2f});
  Tube("      P2", 1000.0f, 50.0f);
  const std::int32_t mm = Member("    M102", j1, j2, {{3, 10, "      P2", "    S355"}});
  for (std::int32_t m : {mem, mm})
    FatigueTest::Positions(m, {0.0f, 1.0f}, {"Brace-side", "Brace-side"}, {"RYX2010_D-AIR", "RYX2010_D-AIR"}, {-1, -1});
  runs::RUNCHK();
  namespace st = kolvanter::stress;
  struct Case {
    std::int32_t member;
    float unitLength;
  };
  for (const Case c : {Case{mem, 1.0f}, Case{mm, 1000.0f}}) {
    setlb::DACHRC("UNIT LEN FACTOR", c.unitLength);
    FatArrays a;
    st::kvfsar.ipos = 2;
    ASSERT_EQ(fat::POSFAT(c.member, waveCases[0], a.Outputs(), a.partDamage, a.tcf), 0) << c.unitLength;
    EXPECT_NEAR(a.tcf[1], 1.148698f, 2e-6f) << c.unitLength;
  }
}

TEST_F(FatigueRun, AMemberWithoutResultsIsListedWithoutUsage) {
  // Curves that are not in the library leave the positions without a result.
  FatigueTest::Positions(mem, {0.0f, 1.0f}, {"Brace-side", "Brace-side"}, {"NOWHERE", "NOWHERE"}, {-1, -1});
  runs::RUNCHK();
  const auto lines = Lines();
  EXPECT_TRUE(Has(lines, "Cannot find SN curve NOWHERE")) << ::testing::PrintToString(lines);
  EXPECT_TRUE(Has(lines, "Fatigue check completed - Sorting Results...: Please Wait"));
  const auto rows = RunList("RUN.RES");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(RunList("RUN.MEM"), (std::vector<std::int32_t>{mem}));
  EXPECT_EQ(dbx::GetInt(dbx::Resolve("CHK.POS"), rows[0]), 0);
  EXPECT_EQ(dbx::GetReal(dbx::Resolve("CHK.USF"), rows[0]), 0.0f);
  // No usage record: nothing for the summary to rank.
  EXPECT_TRUE(Has(lines, "Each member checked has zero damage and fatigue lifes are"));
}

TEST_F(FatigueRun, AnScfFailureAbortsTheRunButKeepsItsLists) {
  // A second member checked first whose SCF record has no known symmetry.
  const std::int32_t bad = FatigueTest::ScfRecord("GPIPE", "LOCAL", "SIDEWAYS", {1}, {1}, {2.0f});
  const std::int32_t other = Member("    M102", j1, j2, {{2, 10, "      P1", "    S355"}});
  FatigueTest::Positions(other, {0.5f}, {"Midpoint"}, {"USER-C"}, {bad});
  Select({mem, other});
  runs::RUNCHK();
  const auto lines = Lines();
  EXPECT_TRUE(Has(lines, "An error has occured. Run has been terminated.")) << ::testing::PrintToString(lines);
  EXPECT_TRUE(Has(lines, "Fatigue check aborted - Sorting Results...: Please Wait"));
  EXPECT_FALSE(Has(lines, "Fatigue check completed - Sorting Results...: Please Wait"));
  // The member stored before the failure stays listed, and the summary is printed.
  EXPECT_EQ(RunList("RUN.MEM"), (std::vector<std::int32_t>{mem}));
  EXPECT_EQ(RunList("RUN.RES").size(), 1u);
  EXPECT_TRUE(Has(lines, "|      M101   |  NONE       |     0.000   |     Pass      |"));
}

TEST_F(FatigueRun, APositionThatTheRuleRefusesHasNoResult) {
  const std::int32_t rule = FatigueTest::ScfRecord("GPIPE", "EFTHYMIOU", "CROWN-SADDLE", {}, {}, {});
  FatigueTest::Positions(mem, {0.0f, 1.0f}, {"Brace-side", "Brace-side"}, {"USER-C", "USER-C"}, {rule, -1});
  runs::RUNCHK();
  const auto lines = Lines();
  EXPECT_TRUE(Has(lines, "Cannot compute parametric SCFs since member is not a BRACE")) << ::testing::PrintToString(lines);
  EXPECT_TRUE(Has(lines, "Fatigue check completed - Sorting Results...: Please Wait"));
  const auto rows = RunList("RUN.RES");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(dbx::GetInt(dbx::Resolve("CHK.POS"), rows[0]), 1);
  EXPECT_EQ(dbx::GetReals(dbx::Resolve("CHK.PVL"), rows[0], 1), (std::vector<float>{1.0f}));
}

TEST_F(FatigueRun, AccumulatingARunThatIsNoFatigueRun) {
  // A code-check run of that name has usage factors, not damages.
  strlib::FText<8> name("CODERUN1");
  strlib::FText<72> text;
  strlib::FText<16> code("API-AISC-WSD"), type("YIELD"), loadset;
  std::int32_t irec = -1;
  float threshold = 0.0f;
  runs::GTRUN("PUT", name.span(), text.span(), code.span(), type.span(), loadset.span(), threshold, irec);
  ASSERT_GT(irec, 0);
  for (std::string_view other : {"CODERUN1", "MISSING1"}) {
    SCOPED_TRACE(other);
    Lines();
    setlb::DACHTC("ACCUMULATE FATIGUE RUN", other);
    setlb::DACHTC("RUN NAME", std::string("FAT") + std::string(other.substr(0, 5)));
    runs::RUNCHK();
    const std::string warning = "The Run Name: " + std::string(other) + " you have defined to be added to the total";
    const auto lines = Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(Has(lines, warning)) << ::testing::PrintToString(lines);
    EXPECT_TRUE(Has(lines, "accumulated fatigue, does not exist. No previous fatigue damage will be"));
    EXPECT_TRUE(Has(lines, "Fatigue check completed - Sorting Results...: Please Wait"));
  }
}

TEST_F(FatigueRun, AccumulatingAnEarlierFatigueRun) {
  runs::RUNCHK();
  Lines();
  setlb::DACHTC("ACCUMULATE FATIGUE RUN", "FATRUN01");
  setlb::DACHTC("RUN NAME", "FATRUN02");
  runs::RUNCHK();
  const auto lines = Lines();
  EXPECT_TRUE(Has(lines, "Fatigue check completed - Sorting Results...: Please Wait")) << ::testing::PrintToString(lines);
  const auto at = std::ranges::find(lines, "The Fatigue damage at the hotspot giving MAXIMUM fatigue damage from the");
  ASSERT_NE(at, lines.end()) << ::testing::PrintToString(lines);
  EXPECT_EQ(*(at + 1), "fatigue run : FATRUN01 will be added for ALL hotspots to the total");
  EXPECT_EQ(*(at + 2), "accumulated fatigue.");
  EXPECT_EQ(*(at + 3), "Members not present in the fatigue Run : FATRUN01 will not get any");
  EXPECT_EQ(*(at + 4), "fatigue part damage added.");
}

TEST_F(FatigueRun, EveryCheckTypeRunsWithItsLoads) {
  struct Case {
    const char* type;
    bool kolvanter::transfer::Kvfati::*found;
  };
  const std::vector<Case> cases = {{"STOCHASTIC", &kolvanter::transfer::Kvfati::frequenciesFound},
                                   {"DETERMINISTIC", &kolvanter::transfer::Kvfati::waveHeightsFound},
                                   {"TIME HISTORY", &kolvanter::transfer::Kvfati::timeHistoriesFound}};
  WaveHeights();
  const std::vector<std::int32_t> series = SeriesCases();
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    const std::string run = "FATRUN0" + std::to_string(++n);
    setlb::DACHTC("RUN NAME", run);
    setlb::DACHTC("FATIGUE CHECK", c.type);
    setlb::DACHRC("FATIGUE EXPOSURE", 0.0f);
    kolvanter::transfer::kvfati = {};
    TimeSeries(series);
    kolvanter::transfer::kvfati.*c.found = true;
    runs::RUNCHK();
    const auto lines = Lines();
    EXPECT_TRUE(Has(lines, "The type of FATIGUE check you selected is...: " + std::string(c.type)));
    EXPECT_TRUE(Has(lines, "Fatigue check completed - Sorting Results...: Please Wait")) << ::testing::PrintToString(lines);
    const std::int32_t irun = dbx::FindByName(dbx::Resolve("RUN.NAM"), run);
    ASSERT_GT(irun, 0);
    EXPECT_EQ(dbx::GetText(dbx::Resolve("RUN.COD"), irun, 16), strlib::Padded(c.type, 16));
    EXPECT_EQ(dbx::GetText(dbx::Resolve("RUN.TYP"), irun, 16), strlib::Padded("FATIGUE", 16));
    EXPECT_EQ(dbx::GetDynInts(dbx::Resolve("RUN.MEM"), irun), (std::vector<std::int32_t>{mem}));
  }
}

// A database opened again has its wave directions but not the flags of
// the transfer that derived them: the run goes by what the directions hold.
TEST_F(FatigueRun, AReopenedDatabaseRunsWhatItsWaveDirectionsHold) {
  struct Case {
    const char* what;
    const char* type;
    std::function<void(FatigueRun&)> set;
    bool runs;
  };
  const char* heights = "Cannot perform DETERMINISTIC fatigue analysis since no wave heights are found.";
  const char* frequencies = "Cannot perform STOCHASTIC fatigue analysis since no wave frequencies are found.";
  // In this order: each case keeps the directions of the cases before it.
  const std::vector<Case> cases = {
      {"heights of 0 only", "DETERMINISTIC", [](FatigueRun&) { WaveHeights({0.0f}); }, false},
      {"a time series' heights", "DETERMINISTIC", [](FatigueRun&) { WaveHeights({10.0f}, false); }, false},
      // The largest height decides, wherever it stands.
      {"heights 5 and 10", "DETERMINISTIC", [](FatigueRun&) { WaveHeights({5.0f, 10.0f}); }, true},
      {"a frequency direction", "STOCHASTIC", [](FatigueRun&) {}, true},
      {"no frequency direction", "STOCHASTIC", [](FatigueRun& t) { t.NoFrequencyDirection(); }, false},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string run = "REOPEN0" + std::to_string(++n);
    setlb::DACHTC("RUN NAME", run);
    kolvanter::transfer::kvfati = {};
    setlb::DACHTC("FATIGUE CHECK", c.type);
    c.set(*this);
    runs::RUNCHK();
    const auto lines = Lines();
    EXPECT_EQ(Has(lines, heights) || Has(lines, frequencies), !c.runs) << ::testing::PrintToString(lines);
    EXPECT_EQ(Has(lines, "Performing fatigue check....................: Please Wait"), c.runs)
        << ::testing::PrintToString(lines);
    EXPECT_EQ(dbx::FindByName(dbx::Resolve("RUN.NAM"), run) > 0, c.runs);
    Select({mem});
  }
}

// The run's dump files in a folder of the test's own.
class FatigueRunFiles : public FatigueRun {
 protected:
  void SetUp() override {
    FatigueRun::SetUp();
    folder.emplace();
  }
  void TearDown() override {
    folder.reset();
    FatigueRun::TearDown();
  }
  std::optional<FatigueFolder> folder;
};

TEST_F(FatigueRunFiles, ATimeHistoryRunEndsItsDamageDump) {
  WaveHeights();
  TimeSeries(SeriesCases());
  setlb::DACHTC("FATIGUE CHECK", "TIME HISTORY");
  kolvanter::transfer::kvfati.timeHistoriesFound = true;
  kolvanter::session::kvunit.ltimdm = strlib::kTrue;
  kolvanter::session::kvunit.ltimon = strlib::kTrue;
  runs::RUNCHK();
  const auto lines = Lines();
  EXPECT_TRUE(Has(lines, "Fatigue check completed - Sorting Results...: Please Wait")) << ::testing::PrintToString(lines);
  const auto dmp = FatigueFileLines("KOLVANTER.DMP");
  ASSERT_GE(dmp.size(), 4u);
  const std::vector<std::string> tail(dmp.end() - 4, dmp.end());
  EXPECT_EQ(tail[0], " Overall Worst Damage:");
  EXPECT_EQ(tail[1], " ---------------------");
  EXPECT_EQ(tail[2], " Member   LC  Pos Name              Joint    Hotspot Damage");
  EXPECT_EQ(tail[3].substr(0, 4), "    ");  // no damage met: no member named
}

TEST_F(FatigueRunFiles, ADumpFileThatCannotBeOpenedEndsTheRunBeforeTheMembers) {
  kolvanter::session::kvunit.ldmpon = strlib::kTrue;
  std::filesystem::create_directory("KOLVANTER.DMP");
  runs::RUNCHK();
  EXPECT_EQ(Level("Error when opening KOLVANTER.DMP, Ensure that the file is not in use"), 2);
  EXPECT_EQ(Level("Fatigue check aborted"), 2);
  const auto lines = Lines();
  EXPECT_FALSE(Has(lines, "Now starting to process member     M101")) << ::testing::PrintToString(lines);
  EXPECT_FALSE(Has(lines, "|         H I G H E S T  U S A G E  F A C T O R S         |"));
  // The run stays, with empty lists.
  EXPECT_GT(RunRecord(), 0);
  EXPECT_TRUE(RunList("RUN.RES").empty());
  EXPECT_TRUE(RunList("RUN.MEM").empty());
}

}  // namespace
}  // namespace fattest
