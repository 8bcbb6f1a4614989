// The member check run on one tube whose forces, or whose check's usage,
// are not numbers: the load case is stored as a failure that governs the
// member and the summary counts the member as not checked.
#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "kolvanter/src/rowstore/rowstore.h"
#include "tests/kolvanter/src/checks/checks_fixture.h"

namespace chktest {
namespace {

struct NotFiniteCase {
  const char* what;
  float axial;       // the axial force of LCASE002
  float yield;       // the material's yield strength
  std::string told;  // what the driver says
  bool heavyFinite;  // LCASE003 still gets a finite usage
};
void PrintTo(const NotFiniteCase& c, std::ostream* os) { *os << c.what; }

class NotFiniteRun : public CheckRun, public ::testing::WithParamInterface<NotFiniteCase> {};

TEST_P(NotFiniteRun, ALoadCaseThatCannotBeCheckedGovernsTheMember) {
  const NotFiniteCase& c = GetParam();
  const dbx::Fld pro = dbx::Resolve("MAT.PRO");
  const std::int32_t mat = dbx::FindByName(dbx::Resolve("MAT.NAM"), "    MATM");
  std::vector<float> v = dbx::GetReals(pro, mat, 8);
  ASSERT_EQ(v.size(), 8u);
  v[5] = c.yield;
  std::int32_t n = 8;
  ds::DSRA01(ds::JPUT, pro.tab, mat, pro.fld, v, 8, n);
  // LCASE002 between the fixture's case (usage 100/207 + 100/250.3517 =
  // 0.88253) and one of 1.5 times its forces (usage 1.32381): the case
  // that could not be checked governs although a larger usage follows it.
  std::array<float, 6> bad = kTubeForces, heavy = kTubeForces;
  bad[0] = c.axial;
  for (float& f : heavy) f *= 1.5f;
  const std::int32_t lc2 = StoredCase("LCASE002", 2, 0), lc3 = StoredCase("LCASE003", 3, 0);
  Forces(2, 1, bad);
  Forces(3, 1, heavy);
  Select({mem}, {lc, lc2, lc3});
  runs::RUNCCK();
  const auto lines = Lines();
  const std::string worst = c.heavyFinite ? "LCASE002" : "LCASE001";
  for (const std::string& l : {c.told, "Note: Member MEMB0001, load case " + worst + ", usage factor is not a number",
                               "|  MEMB0001   |  " + worst + "   |  *Not finite*, not checked  |",
                               std::string("Members not checked, forces or stresses not finite:      1")})
    EXPECT_TRUE(Has(lines, l)) << l << "\n" << ::testing::PrintToString(lines);
  EXPECT_FALSE(Has(lines, "All members that have been checked have passed the Code check"));
  EXPECT_FALSE(Has(lines, "Note: Member MEMB0001, load case LCASE002, UC < 1.0E-10"));
  EXPECT_EQ(dbx::GetInt(dbx::Resolve("RUN.NFL"), RunRecord()), 1);
  // The rows: the case that could not be checked has the usage NaN and
  // its own outcome at each position (here every position met the value).
  const auto rows = RunList("RUN.RES");
  ASSERT_EQ(rows.size(), 3u);
  const dbx::Fld usf = dbx::Resolve("CHK.USF");
  EXPECT_TRUE(std::isnan(dbx::GetReal(usf, rows[1])));
  const Row r = ReadRow(rows[1]);
  ASSERT_EQ(r.npos, 3);
  for (int p = 0; p < 3; ++p) EXPECT_EQ(Outcome(r, p), rowstore::kNotFiniteFailure) << p;
  if (c.heavyFinite) {
    EXPECT_NEAR(dbx::GetReal(usf, rows[0]), 100.0f / 207.0f + 100.0f / 250.3517f, 5e-5f);
    EXPECT_NEAR(dbx::GetReal(usf, rows[2]), 150.0f / 207.0f + 150.0f / 250.3517f, 5e-5f);
  } else {
    EXPECT_TRUE(std::isnan(dbx::GetReal(usf, rows[2])));
  }
}

INSTANTIATE_TEST_SUITE_P(
    ForcesAndUsages, NotFiniteRun,
    ::testing::Values(
        // The axial force at both element ends reaches the three positions.
        NotFiniteCase{"NaNForce", std::numeric_limits<float>::quiet_NaN(), 345.0f,
                      "Member MEMB0001, load case LCASE002:      3 forces not finite, not checked", true},
        NotFiniteCase{"InfiniteForce", -std::numeric_limits<float>::infinity(), 345.0f,
                      "Member MEMB0001, load case LCASE002:      3 forces not finite, not checked", true},
        // Finite forces, but a yield strength of 1E-37 (above 0, so the
        // material is not refused) makes the usage 100/1E-37 = 1E39, past
        // the largest single-precision number.
        NotFiniteCase{"UsageNotFinite", kTubeForces[0], 1.0e-37f,
                      "Member MEMB0001, load case LCASE001: stress or usage not finite", false}),
    [](const ::testing::TestParamInfo<NotFiniteCase>& i) { return std::string(i.param.what); });

}  // namespace
}  // namespace chktest
