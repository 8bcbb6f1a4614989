// The library's tables and settings in a new database.
#include "ds/src/dsrecint.h"
#include "tests/envfat/envfat_fixture.h"

namespace eftest {
namespace {

// Looks up six tables and their fields by name in the database the fixture sets up, then reads the
// settings by key. The first test walks a list of expected kinds and lengths through DSFLID and
// checks that the numbers it returns rise in the listed order. The second reads each default with
// the accessor of its type, changes two of them and runs EFDSET again to show that it does not
// write over them.
TEST_F(EnvfatTest, TablesInOrderWithTheirFields) {
  struct F {
    const char* name;
    std::int32_t kind, lafld, lsfld;
  };
  // N marks a length that the field kind does not have: DWD.TXT has only a text length (72),
  // DWD.TIM only an array length (15), and the key DWD.DIR neither.
  const std::int32_t N = JNONE;
  const struct {
    const char* table;
    std::vector<F> fields;
  } tables[] = {
      {"DWD", {{"DWD.DIR", JIKEY, N, N}, {"DWD.TXT", JCVAF, N, 72}, {"DWD.ANG", JRVAR, N, N},
               {"DWD.DIS", JCVAF, N, 72}, {"DWD.HGT", JRARV, N, N}, {"DWD.PER", JRARV, N, N},
               {"DWD.OCC", JRARV, N, N}, {"DWD.NST", JIARV, N, N}, {"DWD.RES", JIARV, N, N},
               {"DWD.DAF", JRARV, N, N}, {"DWD.TIM", JRARF, 15, N}}},
      {"FUN", {{"FUN.NAM", JCKEY, N, 8}, {"FUN.TXT", JCAFF, 3, 72}, {"FUN.TYP", JCVAF, N, 16},
               {"FUN.SCL", JIARF, 2, N}, {"FUN.PAR", JRARV, N, N}, {"FUN.FRQ", JRARD, 0, 0},
               {"FUN.AMP", JRARD, 0, 0}}},
      {"FWD", {{"FWD.DIR", JIKEY, N, N}, {"FWD.TXT", JCVAF, N, 72}, {"FWD.ANG", JRVAR, N, N},
               {"FWD.PRB", JRVAR, N, N}, {"FWD.STA", JCVAF, N, 8}, {"FWD.OMG", JRARV, N, N},
               {"FWD.RES", JIARV, N, N}}},
      {"SNC", {{"SNC.NAM", JCKEY, N, 16}, {"SNC.TXT", JCVAF, N, 72}, {"SNC.TYP", JCVAF, N, 72},
               {"SNC.OPT", JCAFF, 2, 72}, {"SNC.PAR", JRARF, 10, N}, {"SNC.THI", JRARF, 3, N},
               {"SNC.UTS", JIVAR, N, N}, {"SNC.SLK", JRVAR, N, N}}},
      {"WST", {{"WST.NAM", JCKEY, N, 8}, {"WST.TXT", JCVAF, N, 72}, {"WST.TYP", JCVAF, N, 72},
               {"WST.PAR", JRARV, N, N}, {"WST.HSI", JRARD, 0, 0}, {"WST.TZI", JRARD, 0, 0},
               {"WST.PRB", JRARD, 0, 0}, {"WST.SPC", JCARD, 0, 0}, {"WST.SPR", JCARD, 0, 0},
               {"WST.ASP", JCVAF, N, 72}, {"WST.INP", JCVAF, N, 72}}},
      {"EQD", {{"EQD.NAM", JCKEY, N, 8}, {"EQD.DMP", JCVAF, N, 8}, {"EQD.SPC", JCVAF, N, 8},
               {"EQD.SCL", JRVAR, N, N}}},
  };
  // Starting at 0 makes the first table number positive; after that the numbers must rise
  // strictly, though gaps are allowed.
  std::int32_t last = 0;
  for (const auto& t : tables) {
    std::int32_t idtab = 0, idfld = 0, kind = 0, e = 0;
    DSFLID(t.table, idtab, idfld, kind, e);
    ASSERT_EQ(e, 0) << t.table;
    EXPECT_GT(idtab, last) << t.table;
    last = idtab;
    // Restarts for each table, so field numbers have to rise only within their own table.
    std::int32_t prev = 0;
    for (const F& f : t.fields) {
      std::int32_t tab = 0, fld = 0, dyn = 0;
      DSFLID(f.name, tab, fld, dyn, e);
      ASSERT_EQ(e, 0) << f.name;
      EXPECT_EQ(tab, idtab) << f.name;
      EXPECT_GT(fld, prev) << f.name;
      prev = fld;
      // For these two kinds DSFLID itself returns the kind, and for the others it gives -1. The
      // loop goes on before the lengths are read, so the 0, 0 in their rows are not compared.
      if (f.kind == JRARD || f.kind == JCARD) {
        EXPECT_EQ(dyn, f.kind) << f.name;
        continue;
      }
      EXPECT_EQ(dyn, -1) << f.name;
      EXPECT_EQ(Fld(fld, kKdfld), f.kind) << f.name;
      EXPECT_EQ(Fld(fld, kLafld), f.lafld) << f.name;
      EXPECT_EQ(Fld(fld, kLsfld), f.lsfld) << f.name;
    }
  }
}

TEST_F(EnvfatTest, SettingsWithTheirDefaults) {
  EXPECT_EQ(Text("DISPLAY ID Name"), "");
  EXPECT_EQ(Text("SN CURVE SOCIETY"), "RYX");
  EXPECT_EQ(Text("SN CURVE GROUP"), "Older");
  EXPECT_EQ(Int("ABSCISSA AXIS"), 1);
  EXPECT_EQ(Int("ORDINATE VALUES"), 1);
  EXPECT_EQ(Int("RAINFLOW OPTION"), 0);
  EXPECT_EQ(Int("RAINFLOW NOF STEPS"), 14);
  EXPECT_EQ(Int("RAINFLOW SEED"), 123456);
  EXPECT_EQ(Int("TIME HISTORY LOAD CASES"), 0);
  EXPECT_FLOAT_EQ(Real("RAINFLOW TIME STEPS"), 0.2f);
  EXPECT_FLOAT_EQ(Real("GRAVITY"), 9.81f);
  EXPECT_FLOAT_EQ(Real("WATER DENSITY"), 1025.0f);
  EXPECT_FLOAT_EQ(Real("TOLERANCE HS"), 0.0f);
  EXPECT_FLOAT_EQ(Real("TOLERANCE TZ"), 0.0f);
  EXPECT_FLOAT_EQ(Real("TOLERANCE FR"), 0.001f);
  EXPECT_FLOAT_EQ(Real("TOLER DIR DEG"), 0.005f);
  EXPECT_FLOAT_EQ(Real("TOLER FROUDE"), 0.0005f);
  EXPECT_FLOAT_EQ(Real("DISPLAY ID Space"), 1.0f);
  // The store keeps 16 characters of a key: "RAINFLOW NOF STEPS TIME" is the
  // same setting as "RAINFLOW NOF STEPS".
  EXPECT_EQ(Int("RAINFLOW NOF STEPS TIME"), 14);
  // None of the reads above, the overlong key included, has written a message.
  EXPECT_TRUE(Lines().empty());

  // A second installation keeps changed values.
  setlb::DACHIC("RAINFLOW SEED", 99);
  setlb::DACHTC("SN CURVE GROUP", "Newer");
  // Set to 5 so that the 0 checked below must come from EFDSET.
  std::int32_t st = 5;
  sealb::EFDSET(st);
  EXPECT_EQ(st, 0);
  // Had the defaults been written again, this would read 123456 and the next line "Older".
  EXPECT_EQ(Int("RAINFLOW SEED"), 99);
  EXPECT_EQ(Text("SN CURVE GROUP"), "Newer");
}

}  // namespace
}  // namespace eftest
