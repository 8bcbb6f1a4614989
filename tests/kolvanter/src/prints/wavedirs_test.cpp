// The fatigue wave direction and wave load factor prints, printed whole to a
// print file from direction records written in the test.
#include <cmath>
#include <string>
#include <vector>

#include "ds/src/dsjjjj.h"
#include "ds/src/dsrec.h"
#include "kolvanter/src/dbx/dbx.h"
#include "tests/kolvanter/src/prints/prints_fixture.h"

namespace printstest {
namespace {

namespace dbx = kolvanter::dbx;
using WaveLines = std::vector<std::string>;

// Two helpers write direction records, one for each kind of direction, and the tests then run the
// print routines and compare table lines and messages. DWD records feed the deterministic table
// and the load factor table, FWD records the stochastic one. Records must be written before the
// print is called. They go to directory 1, while the prints are expected to finish with directory
// 2 current.
class WaveDirectionPrints : public PrintsTest {
 protected:
  static void PutArray(const dbx::Fld& f, std::int32_t rec, std::vector<float> v) {
    std::int32_t n = static_cast<std::int32_t>(v.size()), cnt = n;
    // An empty array is not written, so a direction without heights keeps the zero lengths its
    // record was made with.
    if (n > 0) ds::DSRA01(ds::JPUT, f.tab, rec, f.fld, v, n, cnt);
  }
  // A deterministic direction of the common directory.
  static void Deterministic(float degrees, std::vector<float> heights, std::vector<float> occ,
                            std::vector<float> daf) {
    dbx::DirGuard g;
    g.set(1);
    const dbx::Fld dir = dbx::Resolve("DWD.DIR"), hgt = dbx::Resolve("DWD.HGT"),
                   fac = dbx::Resolve("DWD.DAF"), oc = dbx::Resolve("DWD.OCC");
    // The heights set the length of all three arrays, so occ and daf must hold as many values as
    // heights.
    const std::int32_t n = static_cast<std::int32_t>(heights.size());
    // Sizes and field numbers pair up by position. The lengths are fixed here, before PutArray
    // fills the arrays.
    const std::int32_t sizes[] = {n, n, n}, fields[] = {hgt.fld, fac.fld, oc.fld};
    std::int32_t rec = -1, st = 0;
    ds::DSRECV(dir.tab, 3, sizes, fields, rec, st);
    // ASSERT_EQ needs a void function and on failure leaves only this helper; the calling test
    // runs on.
    ASSERT_EQ(st, 0);
    // The stored integer is 36000 plus the angle in hundredths of a degree: 90 gives 45000, 0
    // gives 36000. Rounding keeps a product just below a whole number from losing one.
    dbx::PutInt(dir, rec, 36000 + static_cast<std::int32_t>(std::lround(100.0f * degrees)));
    // The angle is kept in radians, 90 as about 1.5708, while the expected tables show degrees
    // again.
    dbx::PutReal(dbx::Resolve("DWD.ANG"), rec, degrees * 3.1415927f / 180.0f);
    dbx::PutText(dbx::Resolve("DWD.DIS"), rec, "WEIBULL", 72);
    PutArray(hgt, rec, heights);
    PutArray(oc, rec, occ);
    PutArray(fac, rec, daf);
  }
  static void Stochastic(float degrees, float probability) {
    dbx::DirGuard g;
    g.set(1);
    const dbx::Fld dir = dbx::Resolve("FWD.DIR"), omg = dbx::Resolve("FWD.OMG"),
                   res = dbx::Resolve("FWD.RES");
    // Both arrays get no values; the expected rows show just angle, name and probability.
    const std::int32_t sizes[] = {0, 0}, fields[] = {omg.fld, res.fld};
    std::int32_t rec = -1, st = 0;
    ds::DSRECV(dir.tab, 2, sizes, fields, rec, st);
    ASSERT_EQ(st, 0);
    dbx::PutInt(dir, rec, 36000 + static_cast<std::int32_t>(std::lround(100.0f * degrees)));
    dbx::PutReal(dbx::Resolve("FWD.ANG"), rec, degrees * 3.1415927f / 180.0f);
    dbx::PutReal(dbx::Resolve("FWD.PRB"), rec, probability);
    dbx::PutText(dbx::Resolve("FWD.STA"), rec, "SCATTER", 8);
  }
  static int Directions(std::string_view type) {
    // The start value 77 differs from the expected 0, so a print that never sets its status is
    // noticed.
    int istat = 77;
    prints::PRIDIR(type, istat);
    EXPECT_EQ(dbx::CurrentDir(), 2) << type;
    return istat;
  }
};

TEST_F(WaveDirectionPrints, DeterministicDirections) {
  // The Waves column shows the first count, 1000, not the sum 1450. The closing total adds 0 for
  // the second direction and stays 1000.
  Deterministic(90.0f, {1, 2, 3}, {1000, 400, 50}, {1.1f, 1.2f, 1.3f});
  // A direction without heights still gets its row, with 0 waves. It follows 90 degrees, so rows
  // are expected in the order written, not by angle.
  Deterministic(0.0f, {}, {}, {});
  EXPECT_EQ(Directions("DETERMINISTIC"), 0);
  EXPECT_EQ(TableLines(), (WaveLines{
                          TitleLine("Wave directions for fatigue"),
                          "",
                          "",
                          "",
                          "NOMENCLATURE:",
                          "",
                          "Dir       Direction",
                          "Distr     Distribution type",
                          "Waves     Total number of waves",
                          "Height    Wave height",
                          "Cumul     Cumulative distribution",
                          "Margin    Marginal distribution",
                          "",
                          "",
                          "   Dir     Distr        Waves      Height     Cumul      Margin",
                          "-----------------------------------------------------------------",
                          "    90.000 WEIBULL     1.000E+03  1.000E+00  1.000E+03  1.000E+00",
                          "                                  2.000E+00  4.000E+02  6.000E+02",
                          "                                  3.000E+00  5.000E+01  9.500E+02",
                          "",
                          "     0.000 WEIBULL     0.000E+00",
                          "",
                          "",
                          "Total number of waves: 1.000E+03",
                          "",
                      }));
  EXPECT_TRUE(Lines().empty());
}

TEST_F(WaveDirectionPrints, StochasticDirections) {
  Stochastic(45.0f, 0.25f);
  Stochastic(135.0f, 0.75f);
  EXPECT_EQ(Directions("STOCHASTIC"), 0);
  const WaveLines r = TableLines();
  ASSERT_GE(r.size(), 4u);
  EXPECT_EQ(WaveLines(r.end() - 5, r.end()),
            (WaveLines{"    45.000 SCATTER     2.500E-01", "   135.000 SCATTER     7.500E-01", "",
                       "Total probability:     1.00", ""}));
  // The label takes 18 characters and five blanks follow, so the sum 0.25 + 0.75 starts at index
  // 23.
  EXPECT_EQ(r[r.size() - 2].find("1.00"), 23u);
}

TEST_F(WaveDirectionPrints, NothingToPrint) {
  struct Case {
    std::string_view type, message;
  };
  // An unknown type gets the general message, a known one without records a message naming it.
  const Case cases[] = {
      {"XYZ", "No fatigue wave directions found"},
      {"DETERMINISTIC", "No DETERMINISTIC wave directions found"},
      {"STOCHASTIC", "No STOCHASTIC wave directions found"},
  };
  for (const Case& c : cases) {
    // Finding nothing is not an error: the status is still 0.
    EXPECT_EQ(Directions(c.type), 0);
    EXPECT_EQ(Lines(), WaveLines{std::string(c.message)}) << c.type;
  }
  int istat = 77;
  prints::PRIWLF(istat);
  EXPECT_EQ(istat, 0);
  EXPECT_EQ(Lines(), WaveLines{"No wave directions found"});
  // After all four calls not even a title may have reached the print file.
  EXPECT_TRUE(PrintFile().empty());
}

TEST_F(WaveDirectionPrints, WaveLoadFactors) {
  // The last list gives the LoadFact column; the counts 100 and 10 do not appear in this table.
  Deterministic(90.0f, {1, 2}, {100, 10}, {1.1f, 1.2f});
  // Without heights, the angle is expected to stand alone on its line.
  Deterministic(180.0f, {}, {}, {});
  int istat = 77;
  prints::PRIWLF(istat);
  EXPECT_EQ(istat, 0);
  EXPECT_EQ(dbx::CurrentDir(), 2);
  EXPECT_EQ(TableLines(), (WaveLines{
                          TitleLine("Wave load factors for fatigue"),
                          "",
                          "",
                          "",
                          "NOMENCLATURE:",
                          "",
                          "Dir         Direction",
                          "Height      Wave height",
                          "LoadFact    Wave load factor (DAF)",
                          "",
                          "",
                          "   Dir       Height    LoadFact",
                          "--------------------------------",
                          "    90.000  1.000E+00  1.100E+00",
                          "            2.000E+00  1.200E+00",
                          "",
                          "   180.000",
                          "",
                          "",
                          "",
                      }));
}

}  // namespace
}  // namespace printstest
