// The water pressure that the member and cone drivers hand to the checks:
// the depth of each check position from its own place along the member,
// none at all with the pressure switched off, and nothing kept from an
// earlier run; and the refusal of a member that has no length.
//
// The fixture's joints lie 10 and 50 below the water plane z = 0 (the
// normal pointing down); sea depth 100, wave length 200 (k = 2 pi / 200,
// k d = pi), density 1025.  With gravity 9.81E-6 the pressure comes out in
// N/mm2, the unit of the fixture's sections (246540.3 Pa is 0.2465403).
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "tests/kolvanter/src/checks/checks_fixture.h"

namespace chktest {
namespace {

// What the cone check was handed at each junction.
struct SeenJunction {
  float hpres[2], hdepth[2];
};
std::vector<SeenJunction> seenJunctions;

void SpyCone(rowstore::MemberRunContext& c, const runs::ConeJunction& junction) {
  const auto& w = stress::kvwpre;
  seenJunctions.push_back({{w.hpres[0], w.hpres[1]}, {w.hdepth[0], w.hdepth[1]}});
  checks::CAAWPI(c, junction);
}

class WaterPressure : public CheckRun {
 protected:
  void SetUp() override {
    CheckRun::SetUp();
    seenJunctions.clear();
  }

  // The water plane z = 0 and the sea data with GRAVITY and wave HEIGHT;
  // the plane switches the pressure on.
  static void Water(float gravity, float height) {
    setlb::DACHTC("WPLANE DEFINED", "Z-AXIS");
    std::array<float, 4> plane = {0.0f, 0.0f, -1.0f, 0.0f};
    strlib::Logical defined = strlib::kFalse;
    access::GTWPLN("PUT", plane, defined);
    setlb::DACHRC("WATER DENSITY", 1025.0f);
    setlb::DACHRC("WATER DEPTH", 100.0f);
    setlb::DACHRC("GRAVITY", gravity);
    setlb::DACHRC("WAVE HEIGHT", height);
    setlb::DACHRC("WAVE LENGTH", 200.0f);
  }

  // Run NAME of CHECK (WSD) over the current selection; its result rows.
  std::vector<std::int32_t> Run(std::string_view check, std::string_view name) {
    Settings(check, "API-AISC-WSD");
    setlb::DACHTC("RUN NAME", name);
    runs::RUNCCK();
    Lines();
    const std::int32_t irun = dbx::FindByName(dbx::Resolve("RUN.NAM"), name);
    return irun > 0 ? dbx::GetDynInts(dbx::Resolve("RUN.RES"), irun) : std::vector<std::int32_t>{};
  }

  // The fixture's member with the buckling data a member run asks for.
  void MemberBuckling() const {
    Buckling(mem, {2000, 10000, 1, 1, 1, 10000, 10000, 0, 0, 0, 0}, {"", "", "", "", "", "", "API-A"});
  }

  static std::vector<float> RowReals(std::int32_t irow) { return RowValues(irow); }
  static float Usf(std::int32_t irow) { return dbx::GetReal(dbx::Resolve("CHK.USF"), irow); }
};

// Depth with the wave head, H cosh(k (d - h)) / (2 cosh(k d)), at h = 10 +
// 40 x, and the pressure 1025 * 9.81E-6 * depth (cosh(pi) = 11.591953):
//   junction 1 at x = 1380/4600 = 0.3, positions 0.29999 and 0.30001:
//     h 21.9996 / 22.0004, head 2.518961 / 2.518899,
//     depth 24.518561 / 24.519299, pressure 0.2465403 / 0.2465477;
//   junction 2 at x = 1980/4600 = 0.4304348, positions x -+ 0.00001:
//     h 27.216991 / 27.217791, head 2.144268 / 2.144215,
//     depth 29.361259 / 29.362007, pressure 0.2952348 / 0.2952423.
// Junction 1 (large end, not compressed) on its cylinder side D 1000,
// t 25: fh = 0.45 sqrt(D/t) |fa + fb| tan(alpha) - p D / (2 t) with
// fa + fb = -150, tan(alpha) = 200/600: 142.30249 - 20 p = 137.37168.
// Junction 2 (small end, compressed) on its cylinder side D 600, t 25:
// fh = -0.45 sqrt(24) 150 / 3 - 12 p = -110.22704 - 3.54291 = -113.76995.
// The usage of each cylinder side is the largest of |ftot| / Fu, |fa + fb|
// / (0.6 Fy) = 150 / 207 and the hoop term, with Fy 345, Fu 450, the cone
// side's t 20 and ftot = fa + fb + 0.6 t sqrt(D (t + 20)) / t^2 (fa + fb)
// tan(alpha):
//   junction 1: ftot = -150 - 254.55844 = -404.55844, |ftot| / Fu =
//     0.8990188; hoop (not compressed) 137.37168 / 207 = 0.66363;
//   junction 2: ftot = -150 - 197.18012 = -347.18012, |ftot| / Fu =
//     0.7715114; hoop (compressed, fhe = 0.4 E t / D = 3500 > 6.2 Fy so
//     fhc = Fy) 113.76995 / (0.5 * 345) = 0.65954.
// Both usages come from the stress at the junction, which holds no
// pressure: the pressure shows in the hoop stresses.
TEST_F(WaterPressure, EachConeJunctionTakesThePressureOfItsOwnDepth) {
  Tube("    TUB1", 1000.0f, 25.0f);
  Tube("    TUB2", 600.0f, 25.0f);
  Tube("    C1_1", 1000.0f, 20.0f);
  Tube("    C2_1", 600.0f, 20.0f);
  const std::int32_t cone = Segmented("MEMB0002", {{"    TUB1", 1380.0f}, {"    C1_1", 600.0f}, {"    TUB2", 2620.0f}},
                                      {"", "    C2_1", ""}, 11);
  Forces(1, 11, ConeRunForces(1000, 25));
  Forces(1, 12, ConeRunForces(1000, 25));
  Forces(1, 13, ConeRunForces(600, 25));
  runs::checkRoutines.CAAWPI = SpyCone;
  Water(9.81e-6f, 10.0f);
  Select({cone}, {lc});
  const auto rows = Run("CONE", "CONE0001");
  ASSERT_EQ(rows.size(), 2u);
  ASSERT_EQ(seenJunctions.size(), 2u);
  const float depth[2][2] = {{24.518561f, 24.519299f}, {29.361259f, 29.362007f}};
  const float pres[2][2] = {{0.2465403f, 0.2465477f}, {0.2952348f, 0.2952423f}};
  for (std::size_t j = 0; j < 2; ++j)
    for (std::size_t p = 0; p < 2; ++p) {
      SCOPED_TRACE(testing::Message() << "junction " << j + 1 << " position " << p + 1);
      EXPECT_NEAR(seenJunctions[j].hdepth[p], depth[j][p], 5e-5f);
      EXPECT_NEAR(seenJunctions[j].hpres[p], pres[j][p], 5e-7f);
    }
  const std::vector<float> r1 = RowReals(rows[0]), r2 = RowReals(rows[1]);
  ASSERT_EQ(r1.size(), 32u);
  ASSERT_EQ(r2.size(), 32u);
  EXPECT_NEAR(r1[11], 137.37168f, 2e-3f);        // slot 12, position 1
  EXPECT_NEAR(r2[16 + 11], -113.76995f, 2e-3f);  // slot 12, position 2
  EXPECT_NEAR(r1[0], 0.8990188f, 2e-6f);         // slot 1, the usage
  EXPECT_NEAR(r2[16], 0.7715114f, 2e-6f);
}

// The only check position at mid-span: h = 10 + 0.5 * 40 = 30, no wave,
// depth 30, pressure 1025 * 9.81E-6 * 30 = 0.3016575 (301657.5 Pa).  The
// hoop stress fh = p D / (2 t) = 0.3016575 * 20 = 6.03315; the member of
// length 50 has M = (50/1000) sqrt(2 * 40) = 0.447 < 1.5, so Ch = 0.8,
// fhe = 2 * 0.8 * 210000 * 25/1000 = 8400 > 6.2 Fy and fhc = Fy = 345;
// the hoop usage with the safety factor 2.0 is 6.03315 * 2 / 345 =
// 0.0349748.
TEST_F(WaterPressure, AMidSpanPositionHasTheDepthOfMidSpan) {
  const std::int32_t mid = CheckMember("MEMB0002", "   TUBET", 50.0f, 2, false);
  Forces(1, 2, kTubeForces);
  std::array<float, 300> pos{};
  std::int32_t npos = 0;
  access::GTMPOS(mid, npos, pos);
  ASSERT_EQ(npos, 1);
  ASSERT_EQ(pos[0], 0.5f);
  Water(9.81e-6f, 0.0f);
  Select({mid}, {lc});
  const auto rows = Run("HYDROSTATIC", "HYDR0001");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(stress::kvwpre.hdepth[0], 30.0f);
  EXPECT_NEAR(stress::kvwpre.hpres[0], 0.3016575f, 1e-7f);
  const std::vector<float> r = RowReals(rows[0]);
  ASSERT_GE(r.size(), 11u);
  EXPECT_NEAR(r[2], 0.3016575f, 1e-7f);  // pressure
  EXPECT_EQ(r[9], 30.0f);                // depth
  EXPECT_NEAR(r[10], 6.03315f, 2e-6f);   // hoop stress
  EXPECT_NEAR(r[1], 0.0349748f, 2e-7f);  // hoop usage
  EXPECT_GE(Usf(rows[0]), r[1]);
}

// The hydrostatic run with the pressure on, then again with it switched
// off: the second stores no pressure and no usage, only the note that no
// hydrostatic check was made.  Gravity 9.81 makes the pressure of the
// first run one no tube of the fixture carries, so that a member run
// after it would be governed by its hydrostatic part if any of it stayed:
// the member run then gives what it gave before any pressure.
TEST_F(WaterPressure, WithThePressureSwitchedOffNoRunSeesAny) {
  MemberBuckling();
  const auto before = Run("MEMBER", "MEMB0001");
  ASSERT_EQ(before.size(), 1u);
  const float dry = Usf(before[0]);
  ASSERT_GT(dry, 0.0f);
  ASSERT_LT(dry, 1.0f);

  Water(9.81f, 10.0f);
  const auto wet = Run("HYDROSTATIC", "HYDR0001");
  ASSERT_EQ(wet.size(), 1u);
  EXPECT_GT(Usf(wet[0]), 1.0f);
  EXPECT_GT(RowReals(wet[0])[2], 0.0f);

  setlb::DACHTC("HYDRO PRESSURE", "INACTIVE");
  const auto off = Run("HYDROSTATIC", "HYDR0002");
  ASSERT_EQ(off.size(), 1u);
  EXPECT_LT(Usf(off[0]), 1.0e-9f);
  const std::vector<float> r = RowReals(off[0]);
  EXPECT_EQ(r, std::vector<float>(r.size(), 0.0f));
  const Row notes = ReadRow(off[0]);
  ASSERT_EQ(notes.npos, 3);
  for (int p = 0; p < 3; ++p) EXPECT_EQ(Outcome(notes, p), "Member above M.W.L - No hydrostatic check performed") << p;
  for (int p = 0; p < 3; ++p) EXPECT_EQ(stress::kvwpre.hpres[static_cast<std::size_t>(p)], 0.0f) << p;

  const auto after = Run("MEMBER", "MEMB0002");
  ASSERT_EQ(after.size(), 1u);
  EXPECT_EQ(Usf(after[0]), dry);
}

// A member of no length, in a member run and in a cone run: told once,
// entered in the run's messages, no row; the other member is checked.
TEST_F(WaterPressure, AMemberOfNoLengthIsRefusedByEveryDriver) {
  Tube("    C1_1", 1000.0f, 20.0f);
  Tube("    C2_1", 600.0f, 20.0f);
  const std::int32_t none = Segmented("MEMB0003", {{"   TUBET", 0.0f}, {"    C1_1", 0.0f}, {"   TUBET", 0.0f}},
                                      {"", "    C2_1", ""}, 21);
  for (std::int32_t el : {21, 22, 23}) Forces(1, el, kTubeForces);
  MemberBuckling();
  Select({none, mem}, {lc});
  const std::string_view told = "Member MEMB0003 has zero length, no checks performed";
  for (const std::string_view check : {"YIELD", "MEMBER", "CONE"}) {
    SCOPED_TRACE(check);
    Settings(check, "API-AISC-WSD");
    const std::string run = std::string(check) + "1";
    setlb::DACHTC("RUN NAME", run);
    runs::RUNCCK();
    EXPECT_EQ(Level(told), 2);
    const auto lines = Lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string(told)), 1) << ::testing::PrintToString(lines);
    for (const std::string& l : lines) EXPECT_EQ(l.find("beyond its end"), std::string::npos) << l;
    const std::int32_t irun = dbx::FindByName(dbx::Resolve("RUN.NAM"), run);
    ASSERT_GT(irun, 0);
    const auto msgs = dbx::GetDynTexts(dbx::Resolve("RUN.MSG"), irun, 60);
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_EQ(strlib::Trimmed(msgs[0]), "Member MEMB0003 has zero length and cannot be checked");
    const auto members = dbx::GetDynInts(dbx::Resolve("RUN.MEM"), irun);
    EXPECT_EQ(std::count(members.begin(), members.end(), none), 0);
    // The tube of length is checked, except by the cone run.
    EXPECT_EQ(std::count(members.begin(), members.end(), mem), check == "CONE" ? 0 : 1);
  }
}

}  // namespace
}  // namespace chktest
