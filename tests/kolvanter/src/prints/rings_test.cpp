// The ring stiffener print on a small model: joint J1 with chord C1, brace
// B1 (end 1 at J1, end 2 at J2, a brace at both), brace B2 (end 2 at J1)
// and brace B3 without rings; ring sections of the superelement and of the
// common directory.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "kolvanter/src/access/access.h"
#include "kolvanter/src/dbx/dbx.h"
#include "tests/kolvanter/src/prints/prints_fixture.h"

namespace printstest {
namespace {

namespace dbx = kolvanter::dbx;

class RingPrint : public PrintsTest {
 protected:
  void SetUp() override {
    PrintsTest::SetUp();
    Material("    S355");
    Tube("    CHRD", 1.5f, 0.05f);
    Tube("    BRAC", 0.6f, 0.02f);
    ringA = RingSection("   RINGA");
    ringB = RingSection("   RINGB");
    // A ring of the common directory, found there by the print.
    Dir(1);
    ringC = RingSection("   RINGC");
    Dir(2);
    const std::int32_t j1 = Joint("      J1", {0, 0, 0}), j2 = Joint("      J2", {3, 0, 3}),
                       jb = Joint("      JB", {0, 0, -5}), jd = Joint("      JD", {-3, 0, 3}),
                       je = Joint("      JE", {0, 3, 3}), jf = Joint("      JF", {3, 0, -2});
    const std::string s = "    BRAC", m = "    S355";
    Member("      C1", j1, jb, {{1, 5.0f, "    CHRD", m}}, {1, 0});
    Member("      C2", j2, jf, {{5, 5.0f, "    CHRD", m}}, {1, 0});
    b1 = Member("      B1", j1, j2, {{2, 4.2f, s, m}}, {2, 2});
    b2 = Member("      B2", jd, j1, {{3, 4.2f, s, m}}, {0, 2});
    b3 = Member("      B3", j1, je, {{4, 4.2f, s, m}}, {2, 0});
    // B1: two rings at J1 with a separation of 0.3, one automatic ring
    // of the common directory at J2.
    Rings(b1, {2, -1, -1, -1, -1, 0.3f, 1, -1, -1, -1, -1, -1}, {ringA, ringB, -1, -1, ringC, -1, -1, -1});
    // B2: three rings at its end 2 (J1), the third record gone, and a
    // separation of 0.75.
    Rings(b2, {-1, -1, -1, -1, -1, -1, 3, -1, -1, -1, -1, 0.75f}, {-1, -1, -1, -1, ringB, ringA, 999992, -1});
    Rings(b3, std::vector<float>(12, -1.0f), std::vector<std::int32_t>(8, -1));
    Lines();
  }
  static std::int32_t RingSection(std::string_view name) {
    std::array<float, 80> work{};
    work[0] = 0.2f;
    work[1] = 0.02f;
    std::string names(24 * 2, ' ');
    std::int32_t adr = -1, isess = 1, st = 0;
    kolvanter::access::SCTPUT(name, "GRINGT", "ring", dbx::CurrentDir(), adr, work, 80, 1, 5, 6, 15, 26, 0,
                              ds::DsTexts{names, 2}, isess, st);
    EXPECT_EQ(st, 0);
    return adr;
  }
  static void Rings(std::int32_t m, std::vector<float> rng, std::vector<std::int32_t> rad) {
    const dbx::Fld f = dbx::Resolve("MEM.RNG");
    std::int32_t n = 12;
    ds::DSRA01(ds::JPUT, f.tab, m, f.fld, rng, n, n);
    SetInts("MEM.RAD", m, rad);
  }
  static int Print(std::string_view joints) {
    Field("JntNam", joints);
    int istat = 77;
    prints::PRIJRG(istat);
    return istat;
  }
  std::int32_t ringA = 0, ringB = 0, ringC = 0, b1 = 0, b2 = 0, b3 = 0;
};

TEST_F(RingPrint, EveryBraceOfEveryJointWithItsRings) {
  EXPECT_EQ(Print("All"), 0);
  const std::vector<std::string> expected = {
      TitleLine("Ring stiffeners for tubular joints"),
      "",
      "",
      "",
      "NOMENCLATURE:",
      "",
      "Joint         Name of joint",
      "Brace         Name of brace member",
      "Ring_1        Ring section name for ring number 1",
      "Ring_2        Ring section name for ring number 2",
      "Ring_3        Ring section name for ring number 3",
      "Ring_4        Ring section name for ring number 4",
      "Separation    Avarage ring separation",
      "",
      "",
      "\f",
      TitleLine("Ring stiffeners for tubular joints").replace(129, 1, "2"),
      "",
      "Joint    Brace    Ring_1   Ring_2   Ring_3   Ring_4   Separation",
      "----------------------------------------------------------------",
      "J1       B1       RINGA    RINGB    none     none           0.3",
      "         B2       RINGB    RINGA    ?        none          0.75",
      "         B3       none     none     none     none",
      "",
      "J2       B1       RINGC    none     none     none     Automatic",
      "",
  };
  EXPECT_EQ(TableLines(), expected);
  EXPECT_EQ(Level("Ring stiffener section record   999992 does not exist."), 1);
}

TEST_F(RingPrint, AJointSelectionThatDoesNotExist) {
  EXPECT_EQ(Print("NOSUCH"), 1);
  EXPECT_TRUE(Has(Lines(), "Joint   NOSUCH does not exist."));
  EXPECT_EQ(TableLines(), std::vector<std::string>{});
}

}  // namespace
}  // namespace printstest
