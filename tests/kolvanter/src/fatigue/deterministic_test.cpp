// The deterministic fatigue of a run: the wave directions read from the
// database, the block damage of one direction's ranges and the damage of
// a member's positions from the stresses of the waves' steps, against
// values worked by hand.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "ds/settings/setlb.h"
#include "kolvanter/src/fatigue/nonspectral.h"
#include "kolvanter/src/stress/stress.h"
#include "tests/kolvanter/src/fatigue/fatigue_fixture.h"

namespace fattest {
namespace {

using kolvanter::stress::kvfsar;

// SN parameters: m1, S12, -, log A1, m2, S23, -, log A2, m3, log A3.
using DetCurve = std::array<float, 10>;
constexpr DetCurve kDetLine3 = {3, 0, 0, 12.164f, 0, 0, 0, 0, 0, 0};

class Deterministic : public FatigueTest {
 public:
  void SetUp() override {
    FatigueTest::SetUp();
    fat::KvfatiResetForTest();
    setlb::DACHRC("FATIGUE EXPOSURE", -1.0f);
  }
  void TearDown() override {
    fat::KvfatiResetForTest();
    FatigueTest::TearDown();
  }
  // A deterministic direction record at DEGREES with the waves' occurrences,
  // steps and factors and the result cases 1, 2, ... of their steps.
  static void DetDirection(float degrees, std::vector<float> occ, std::vector<std::int32_t> nst,
                           std::vector<float> daf, std::int32_t results) {
    dbx::DirGuard g;
    g.set(1);
    const dbx::Fld dir = dbx::Resolve("DWD.DIR"), res = dbx::Resolve("DWD.RES"), oc = dbx::Resolve("DWD.OCC"),
                   ns = dbx::Resolve("DWD.NST"), df = dbx::Resolve("DWD.DAF");
    const std::int32_t sizes[] = {std::max(results, 1), static_cast<std::int32_t>(occ.size()),
                                  static_cast<std::int32_t>(nst.size()), static_cast<std::int32_t>(daf.size())};
    const std::int32_t fields[] = {res.fld, oc.fld, ns.fld, df.fld};
    std::int32_t rec = -1, st = 0;
    ds::DSRECV(dir.tab, 4, sizes, fields, rec, st);
    ASSERT_EQ(st, 0);
    dbx::PutInt(dir, rec, 36000 + static_cast<std::int32_t>(std::lround(100.0f * degrees)));
    dbx::PutReal(dbx::Resolve("DWD.ANG"), rec, degrees * acctest::kPi / 180.0f);
    std::vector<std::int32_t> r;
    for (std::int32_t i = 1; i <= results; ++i) r.push_back(i);
    std::int32_t n = results;
    if (n > 0) ds::DSIA01(ds::JPUT, res.tab, rec, res.fld, r, n, n);
    n = static_cast<std::int32_t>(occ.size());
    ds::DSRA01(ds::JPUT, oc.tab, rec, oc.fld, occ, n, n);
    n = static_cast<std::int32_t>(nst.size());
    ds::DSIA01(ds::JPUT, ns.tab, rec, ns.fld, nst, n, n);
    n = static_cast<std::int32_t>(daf.size());
    ds::DSRA01(ds::JPUT, df.tab, rec, df.fld, daf, n, n);
  }
};

// ---- the block damage of one direction --------------------------------------------

struct DamaccCase {
  const char* what;
  float exposure;
  std::vector<float> nw, sr;
  DetCurve sn;
  double damage;
};

TEST_F(Deterministic, BlockDamageOfADirection) {
  // Worked by hand from the 100 blocks: d = log10(NW(1)) / 100, block
  // counts (1 - 10^-d) 10^(dk) rounded half away from zero and at least 1,
  // block ranges linear in log10 of the exceedance count between the
  // points.  For NW(1) = 1e8: d = 0.08, nb(2) = 1 (0.243 raised), nb(100) =
  // 16,823,623, the counts sum to 100,000,004; Sb(1) 198.667, Sb(50) 74.4,
  // Sb(100) 0.4.
  const std::vector<float> nw3 = {1e8f, 1e8f - 1e3f, 1e8f - 1e6f};
  const std::vector<DamaccCase> cases = {
      {"three points, one slope", -1.0f, nw3, {200, 100, 20}, kDetLine3, 0.055379},
      {"second segment down to 0", -1.0f, nw3, {200, 100, 20}, {3, 52.642f, 0, 12.164f, 5, 0, 0, 15.606f, 0, 0},
       0.023940},
      {"cut-off at S12", -1.0f, nw3, {200, 100, 20}, {3, 52.642f, 0, 12.164f, 0, 0, 0, 15.606f, 0, 0}, 0.012488},
      // Two points of equal occurrences: the midpoints always fall between
      // points of different counts, so the blocks are those without the
      // repeated point.
      {"equal occurrences", -1.0f, {1e8f, 1e8f - 1e3f, 1e8f - 1e3f, 1e8f - 1e6f}, {200, 100, 100, 20}, kDetLine3,
       0.055379},
      // One wave at 200 over 1e8 waves: within 0.15 % of the continuous
      // exponential long-term value N0 q^3 Gamma(4) / A = 0.52641, q = 200 /
      // ln 1e8; the rounding of the block counts accounts for the rest.
      {"one wave, blocks", -1.0f, {1e8f}, {200}, kDetLine3, 0.52717},
      {"one block of 1e8 waves at 200", -2.0f, nw3, {200, 100, 20}, kDetLine3, 548.39},
      {"one block of 1e4 waves at 100", -2.0f, {1e4f}, {100}, {3, 0, 0, 12, 0, 0, 0, 0, 0, 0}, 0.01},
  };
  for (const DamaccCase& c : cases) {
    setlb::DACHRC("FATIGUE EXPOSURE", c.exposure);
    float d = -1.0f;
    std::int32_t st = 7;
    fat::DAMACC(static_cast<std::int32_t>(c.nw.size()), c.nw, c.sn, c.sr, d, st);
    EXPECT_EQ(st, 7) << c.what;  // left as the caller set it
    EXPECT_NEAR(d, c.damage, c.damage * 1e-4) << c.what;
  }
}

TEST_F(Deterministic, BlockDamageClosedByAZeroRange) {
  // NW (1e8, 1e8 - 1e3, 0) with a last range of 0: the last point itself
  // closes the points at log10 1e8, so the block ranges run from 200 to 100
  // over the first 3 decades and from 100 to 0 over the other 5.  Sum of
  // the 100 blocks worked by hand: 0.270105.
  float d = -1.0f;
  std::int32_t st = 0;
  const std::vector<float> nw = {1e8f, 1e8f - 1e3f, 0.0f}, sr = {200, 100, 0};
  fat::DAMACC(3, nw, kDetLine3, sr, d, st);
  EXPECT_EQ(st, 0);
  EXPECT_NEAR(d, 0.270105, 0.270105 * 1e-4);
}

TEST_F(Deterministic, BlockDamageWithoutBlocks) {
  struct Case {
    const char* what;
    std::vector<float> nw, sr;
    DetCurve sn;
    std::int32_t status;
  };
  const std::vector<Case> cases = {
      {"one point of no range", {1e8f}, {0}, kDetLine3, 0},
      {"a last range below zero", {1e8f, 1e2f}, {200, -1}, kDetLine3, 0},
      {"one wave or fewer", {1.0f}, {200}, kDetLine3, 0},
      // A curve that fails at the first block gives up with nothing summed.
      {"a curve of no cycles", {1e8f}, {200}, {3, 0, 0, -20, 0, 0, 0, 0, 0, 0}, -1},
  };
  for (const Case& c : cases) {
    float d = -1.0f;
    std::int32_t st = 0;
    fat::DAMACC(static_cast<std::int32_t>(c.nw.size()), c.nw, c.sn, c.sr, d, st);
    EXPECT_EQ(st, c.status) << c.what;
    EXPECT_EQ(d, 0.0f) << c.what;
  }
}

// ---- the environment --------------------------------------------------------------

TEST_F(Deterministic, DirectionsOfTheRun) {
  DetDirection(30.0f, {1e6f, 1e6f - 1e2f}, {3, 2}, {1.0f, 1.2f}, 5);
  DetDirection(120.0f, {0.05f}, {2}, {1.0f}, 2);  // no waves defined
  fat::FatigueEnvironment env;
  ASSERT_EQ(fat::DETENV(env), 0);
  EXPECT_EQ(env.directions, 2);
  const auto& d = fat::kvfati.det;
  ASSERT_EQ(d.size(), 2u);
  EXPECT_FLOAT_EQ(d[0].weight, 1e6f);
  EXPECT_EQ(d[0].waves, 2);
  EXPECT_EQ(d[0].steps[1], 2);
  EXPECT_FLOAT_EQ(d[0].daf[1], 1.2f);
  EXPECT_EQ(d[0].results.size(), 5u);
  EXPECT_FLOAT_EQ(d[1].weight, 0.0f);
  EXPECT_NEAR(d[1].heading, 120.0f * acctest::kPi / 180.0f, 1e-6f);  // kept, though skipped
  EXPECT_EQ(Level("Number of individual waves have not been defined"), 1);
  EXPECT_TRUE(Has(Lines(), "Fatigue analysis not performed for wave direction   120.00"));
  EXPECT_EQ(dbx::CurrentDir(), 2);
}

TEST_F(Deterministic, DirectionsThatEndTheRun) {
  struct Case {
    const char* what;
    std::vector<float> occ;
    std::vector<std::int32_t> nst;
    std::int32_t results;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"no directions", {}, {}, 0, {"No deterministic wave directions found", "Cannot perform a fatigue analysis"}},
      {"the only direction without waves",
       {0.05f},
       {2},
       2,
       {"Number of individual waves have not been defined", "Fatigue analysis not performed for wave direction    45.00",
        "Sum of wave occurrences over all wave directions is zero", "Cannot perform a fatigue analysis"}},
      {"more steps than result cases",
       {1e6f},
       {4},
       3,
       {"More wave steps than result cases for wave direction    45.00",
        "Cannot perform a fatigue analysis"}},
      {"a wave of 37 steps",
       {1e6f},
       {37},
       40,
       {"A wave has more than 36 steps for wave direction    45.00", "Cannot perform a fatigue analysis"}},
  };
  for (const Case& c : cases) {
    fat::KvfatiResetForTest();
    if (!c.occ.empty()) DetDirection(45.0f, c.occ, c.nst, std::vector<float>(c.occ.size(), 1.0f), c.results);
    fat::FatigueEnvironment env;
    EXPECT_EQ(fat::DETENV(env), -1) << c.what;
    EXPECT_EQ(Lines(), c.lines) << c.what;
    EXPECT_EQ(dbx::CurrentDir(), 2) << c.what;
    // The next case starts from an empty table: a negative key marks a
    // record deleted.
    dbx::DirGuard g;
    g.set(1);
    const dbx::Fld key = dbx::Resolve("DWD.DIR");
    for (std::int32_t cursor = -1, rec; (rec = dbx::NextRecord(key, key.tab, cursor)) > 0;) dbx::PutInt(key, rec, -1);
  }
}

// ---- the damage of a member's positions -------------------------------------------

// One position of two hot spots with the curve SN and the stresses of each
// result case (hot spot 2 the negated stress of hot spot 1).
struct DetMember {
  std::string posText = std::string(16 * 300, ' ');
  std::vector<float> snPar = std::vector<float>(10 * 300, 0.0f), rotation = std::vector<float>(300, 0.0f),
                     tcf = std::vector<float>(300, 1.0f), safety = std::vector<float>(300, 1.0f),
                     partDamage = std::vector<float>(24 * 300, 0.0f), damage = std::vector<float>(300, -1.0f),
                     cycles = std::vector<float>(300, -1.0f);
  std::vector<std::int32_t> worst = std::vector<std::int32_t>(300, -1);
  fat::DamageInput in;
  explicit DetMember(const DetCurve& sn, float lifeRatio = 1.0f) {
    std::copy(sn.begin(), sn.end(), snPar.begin());
    in.npos = 1;
    in.posText = ds::DsTexts{posText, 16};
    in.lifeRatio = lifeRatio;
    in.snPar = snPar;
    in.rotation = rotation;
    in.tcf = tcf;
    in.safety = safety;
    in.partDamage = partDamage;
    kvfsar.npos = 1;
    kvfsar.nhspos[0] = 2;
    kvfsar.icfl[0] = kvfsar.icfl[1] = 1;
  }
  std::int32_t Run(std::vector<float> byCase) {
    const fat::DamageOutputs out{damage, cycles, worst};
    return fat::DeterministicPositions(in, out, [byCase](int, std::int32_t res, std::span<float> s) {
      s[0] = byCase[static_cast<std::size_t>(res - 1)];
      s[1] = -s[0];
      return 0;
    });
  }
};

// A direction of kvfati with waves of occurrences OCC, steps NST and DAF
// over the result cases that follow those of the directions before it
// (1, 2, ... for the first).
void DetTable(std::vector<float> occ, std::vector<std::int32_t> nst, std::vector<float> daf) {
  std::int32_t next = 1;
  for (const fat::DeterministicDirection& e : fat::kvfati.det) next += static_cast<std::int32_t>(e.results.size());
  fat::DeterministicDirection d;
  d.waves = static_cast<std::int32_t>(daf.size());
  for (std::size_t w = 0; w < daf.size(); ++w) {
    d.occurrence[w] = occ[w];
    d.steps[w] = nst[w];
    d.daf[w] = daf[w];
    for (std::int32_t t = 0; t < nst[w]; ++t) d.results.push_back(next++);
  }
  d.weight = occ[0];
  fat::kvfati.det.push_back(d);
}

TEST_F(Deterministic, RangeOfAWaveFromItsSteps) {
  // Stresses 5, -3, 5: range 8 (largest at the first step, smallest at the
  // second) times DAF 1.5, thickness factor 1.25: 15.  One block of 1e4
  // waves (exposure -2), log A 12, m 3: D = 1e4 15^3 / 1e12.
  setlb::DACHRC("FATIGUE EXPOSURE", -2.0f);
  DetTable({1e4f}, {3}, {1.5f});
  DetMember m({3, 0, 0, 12, 0, 0, 0, 0, 0, 0});
  m.tcf[0] = 1.25f;
  ASSERT_EQ(m.Run({5, -3, 5}), 0);
  EXPECT_NEAR(m.damage[0], 1e4 * 3375.0 / 1e12, 1e-4 * 3.375e-5);
  EXPECT_FLOAT_EQ(m.cycles[0], 1e4f);
  EXPECT_EQ(m.worst[0], 1);  // the same range at hot spot 2: the first stays
}

TEST_F(Deterministic, FactorOfSafetyAndExposure) {
  // Range 100 from the steps 50, -50 in one block of 1e4 waves: D = 0.01
  // times safety factor x (life / exposure); a factor of 0 counts as 1.
  setlb::DACHRC("FATIGUE EXPOSURE", -2.0f);
  DetTable({1e4f}, {2}, {1.0f});
  const std::vector<std::array<float, 3>> cases = {{1.0f, 1.0f, 0.01f}, {2.0f, 1.5f, 0.03f}, {0.0f, 2.0f, 0.01f}};
  for (const auto& [safety, ratio, damage] : cases) {
    DetMember m({3, 0, 0, 12, 0, 0, 0, 0, 0, 0}, ratio);
    m.safety[0] = safety;
    ASSERT_EQ(m.Run({50, -50}), 0);
    EXPECT_NEAR(m.damage[0], damage, damage * 1e-5) << safety << " " << ratio;
  }
}

TEST_F(Deterministic, DirectionsAddTheirDamage) {
  // Two directions of one wave at 200 over 1e8 waves (blocks, D 0.52717
  // each) and one without waves (skipped): the damage adds, the wave count
  // is the sum of the directions' first occurrences.  A one-step wave has
  // range 0 and adds nothing.
  DetTable({1e8f}, {2}, {1.0f});
  DetTable({0.0f}, {1}, {1.0f});
  DetTable({1e8f, 1e8f - 1e3f}, {2, 1}, {1.0f, 1.0f});
  DetMember m(kDetLine3);
  m.partDamage[1] = 0.25f;
  ASSERT_EQ(m.Run({100, -100, 0, 100, -100, 7}), 0);
  EXPECT_NEAR(m.damage[0], 2 * 0.52717 + 0.25, 2e-3);
  EXPECT_FLOAT_EQ(m.cycles[0], 2e8f);
  EXPECT_EQ(m.worst[0], 2);  // hot spot 2 carries the part damage
}

TEST_F(Deterministic, InactiveHotSpotKeepsItsPartDamage) {
  DetTable({1e4f}, {2}, {1.0f});
  setlb::DACHRC("FATIGUE EXPOSURE", -2.0f);
  DetMember m({3, 0, 0, 12, 0, 0, 0, 0, 0, 0});
  kvfsar.icfl[1] = 0;
  m.partDamage[1] = 0.5f;
  ASSERT_EQ(m.Run({50, -50}), 0);
  EXPECT_FLOAT_EQ(m.damage[0], 0.5f);
  EXPECT_FLOAT_EQ(m.cycles[0], 0.0f);
  EXPECT_EQ(m.worst[0], 2);
}

TEST_F(Deterministic, PositionWithoutCheckAndFailedRead) {
  DetTable({1e4f}, {2}, {1.0f});
  DetMember m(kDetLine3);
  strlib::AssignPadded(std::span<char>(m.posText).first(16), "$NONE");
  ASSERT_EQ(m.Run({50, -50}), 0);
  EXPECT_EQ(m.damage[0], 0.0f);
  EXPECT_EQ(m.worst[0], 1);

  DetMember f(kDetLine3);
  const fat::DamageOutputs out{f.damage, f.cycles, f.worst};
  EXPECT_EQ(fat::DeterministicPositions(f.in, out, [](int, std::int32_t, std::span<float>) { return 2; }), 2);
  EXPECT_EQ(Lines(), std::vector<std::string>{"Error retrieving member results, KVGRES istat = 2"});
}

TEST_F(Deterministic, FailedBlockDamageCountsAsNone) {
  DetTable({1e8f}, {2}, {1.0f});
  DetMember m({3, 0, 0, -20, 0, 0, 0, 0, 0, 0});
  m.partDamage[0] = 0.125f;
  ASSERT_EQ(m.Run({100, -100}), 0);
  EXPECT_FLOAT_EQ(m.damage[0], 0.125f);
  EXPECT_EQ(Level("Error calculating damage, DAMACC istat = -1"), 2);
}

TEST_F(Deterministic, AStepThatIsNotANumberStopsItsHotSpots) {
  // The steps 50 and BAD: no range over a step that is not finite means
  // anything.  Both hot spots take the stress (hot spot 2 its negation):
  // both are stopped, told in one message of the position, and the first
  // governs the position with the damage NaN; the part damage of hot spot
  // 2 does not hide it.
  setlb::DACHRC("FATIGUE EXPOSURE", -2.0f);
  DetTable({1e4f}, {2}, {1.0f});
  for (const float bad : {std::nanf(""), std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity()}) {
    SCOPED_TRACE(bad);
    DetMember m({3, 0, 0, 12, 0, 0, 0, 0, 0, 0});
    m.in.member = "      M1";
    m.partDamage[1] = 0.5f;
    ASSERT_EQ(m.Run({50, bad}), 0);
    EXPECT_TRUE(std::isnan(m.damage[0])) << m.damage[0];
    EXPECT_EQ(m.worst[0], 1);
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           "Member       M1, position   1, hot spot  1: stress or damage not finite",
                           "and  1 more hot spot of the position"}));
  }
}

// The deterministic dump items ITEMS (1 ranges, 2 damage per direction,
// 3 per hot spot, 4 range distribution) on, and the run's dump files open
// in the folder FOLDER holds.
void DetDumpsOpen(std::initializer_list<std::size_t> items) {
  auto& u = kolvanter::session::kvunit;
  u.dmpnam.assign("");
  u.ldmp.fill(0);
  for (std::size_t i : items) u.ldmp[i + 5] = strlib::kTrue;
  u.ldmpon = strlib::kTrue;
  ASSERT_EQ(fat::FatigueFilesOpen(fat::FatigueRunKind::kDeterministic, 1), 0);
}
// The lines of file NAME without their trailing blanks.
std::vector<std::string> DetTrimmedLines(const char* name) {
  std::vector<std::string> v;
  for (const std::string& l : FatigueFileLines(name)) v.emplace_back(strlib::TrimmedLine(l));
  return v;
}

TEST_F(Deterministic, DumpsOfRangesAndDamage) {
  // One direction at 30 degrees, one wave of the steps 50, -50 (range 100)
  // in one block of 1e4 waves: D = 0.01 at hot spot 1; hot spot 2 is not
  // checked.
  FatigueFolder folder;
  DetDumpsOpen({1, 2, 3});
  setlb::DACHRC("FATIGUE EXPOSURE", -2.0f);
  DetTable({1e4f}, {2}, {1.0f});
  fat::kvfati.det[0].heading = 30.0f * acctest::kPi / 180.0f;
  DetMember m({3, 0, 0, 12, 0, 0, 0, 0, 0, 0});
  m.in.member = "    M101";
  kvfsar.icfl[1] = 0;
  ASSERT_EQ(m.Run({50, -50}), 0);
  EXPECT_EQ(fat::FatigueFilesClose(fat::FatigueRunKind::kDeterministic, 1), 0);
  const std::vector<std::string> got = DetTrimmedLines("KOLVANTER.DMP");
  std::vector<std::string> want = {"",
                                   "     Hotspot stress range (max-min)",
                                   "     ------------------------------",
                                   "",
                                   "     Member     M101 Position  1 Hotspot  1",
                                   "",
                                   "         Wave no.",
                                   "        Direction",
                                   "           30.000",
                                   "",
                                   "                1",
                                   "        1.000E+02"};
  for (int w = 2; w <= 10; ++w) {
    want.push_back(std::string(w < 10 ? 16 : 15, ' ') + std::to_string(w));
    want.push_back("        0.000E+00");
  }
  for (const char* l : {"     Damage per direction", "     --------------------", "     Member     M101 Position  1 Hotspot  1",
                        "", "      Dir    Angle      N.o.waves    Damage     Fraction", "",
                        "         1      30.000   0.100E+05   0.100E-01   0.100E+01", "     Damage per hotspot",
                        "     ------------------", "", "     Member     M101 Position  1", "", "      Hot      Damage", "",
                        "         1   0.100E-01"})
    want.emplace_back(l);
  EXPECT_EQ(got, want);
}

TEST_F(Deterministic, StressRangeDistribution) {
  // Direction 1 at 0 degrees: occurrences 100, 90, ranges 50, 20 (waves
  // reaching them 1 and 10); direction 2 at 90 degrees: 10, 8, ranges 40,
  // 10 (1 and 2).  In falling order (50, 1, d1), (40, 1, d2), (20, 10, d1),
  // (10, 2, d2); each count raised by the largest count before it of every
  // direction (its own only when larger): 1, 1 + 1 = 2, 10 + 1 = 11, 2 + 10
  // = 12; the total of the directions 110.
  FatigueFolder folder;
  DetDumpsOpen({4});
  DetTable({100, 90}, {2, 2}, {1, 1});
  DetTable({10, 8}, {2, 2}, {1, 1});
  fat::kvfati.det[1].heading = acctest::kPi / 2;
  DetMember m(kDetLine3);
  m.in.member = "    M101";
  kvfsar.icfl[1] = 0;
  ASSERT_EQ(m.Run({25, -25, 10, -10, 20, -20, 5, -5}), 0);
  EXPECT_EQ(fat::FatigueFilesClose(fat::FatigueRunKind::kDeterministic, 1), 0);
  const auto row = [](const char* angle, const char* index, const char* s, const char* n) {
    return std::string("         M101     1     1") + angle + index + " " + s + n;
  };
  const std::vector<std::string> records = {
      row("       0.000", "     1", " 0.5000000E+02", " 0.1000000E+01"),
      row("       0.000", "     2", " 0.2000000E+02", " 0.1000000E+02"),
      row("       0.000", "   999", " 0.0000000E+00", " 0.1000000E+03"),
      row("      90.000", "     1", " 0.4000000E+02", " 0.1000000E+01"),
      row("      90.000", "     2", " 0.1000000E+02", " 0.2000000E+01"),
      row("      90.000", "   999", " 0.0000000E+00", " 0.1000000E+02"),
      row("     999.000", "     1", " 0.5000000E+02", " 0.1000000E+01"),
      row("     999.000", "     2", " 0.4000000E+02", " 0.2000000E+01"),
      row("     999.000", "     3", " 0.2000000E+02", " 0.1100000E+02"),
      row("     999.000", "     4", " 0.1000000E+02", " 0.1200000E+02"),
      row("     999.000", "   999", " 0.0000000E+00", " 0.1100000E+03")};
  const std::string heading = "     Member     Pos HotSp     Wavedir Waveno       S range    Exceedence";
  std::vector<std::string> pex = {heading}, dmp = {"     Worst hotspot", heading};
  pex.insert(pex.end(), records.begin(), records.end());
  dmp.insert(dmp.end(), records.begin(), records.end());
  EXPECT_EQ(DetTrimmedLines("KOLVANTER.PEX"), pex);
  EXPECT_EQ(DetTrimmedLines("KOLVANTER.DMP"), dmp);
}

}  // namespace
}  // namespace fattest
