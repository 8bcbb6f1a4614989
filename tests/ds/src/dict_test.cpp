// The dictionary: names of tables and fields resolved into their numbers,
// and records found by the name of a key field.
#include "ds/src/dsdyn.h"
#include "tests/ds/src/rec_fixture.h"

namespace dstest {
namespace {

// The preset 77 is a value that no expected result uses, so an output still at 77 shows that
// DSFLID left it alone.
struct Resolved {
  std::int32_t idtab = 77, idfld = 77, kind = 77, ierr = 77;
};

Resolved Resolve(std::string_view name) {
  Resolved r;
  DSFLID(name, r.idtab, r.idfld, r.kind, r.ierr);
  return r;
}

class DictTest : public RecTest {
 protected:
  // The declarations come before DEDCID, since a name enters the dictionary when that call runs.
  // DEDIDT goes first because the tests expect the table "ID" to have number 1.
  void SetUp() override {
    RecTest::SetUp();
    std::int32_t ierr = 0;
    DEDIDT(ierr);
    ASSERT_EQ(ierr, 0);
    DEDYDT(ierr);
    ASSERT_EQ(ierr, 0);
    mat_ = Declare("MAT", JINIT,
                   {{"MAT.NAM", JCKEY, 100, JNONE, 8},
                    {"MAT.IDX", JIKEY, 100},
                    {"MAT.POS", JIAKY, 100, 2},
                    {"MAT.VIS", JIVAR},
                    {"MAT.ABCDEFGHIJKL", JIVAR}});
    DSDIRU(9, 1, 0, 0, ierr);
    ASSERT_EQ(ierr, 0);
    DEDCID(ierr);
    ASSERT_EQ(ierr, 0);
  }
  static std::int32_t Records(std::int32_t idtab) {
    std::int32_t n = 0;
    DSNREC(idtab, n);
    return n;
  }
  // The entries of fld count from 0 in the order declared: fld[0] is MAT.NAM and fld[3] is
  // MAT.VIS.
  TableIds mat_;
};

TEST_F(DictTest, NamesResolveToTableFieldAndKind) {
  struct Case {
    const char* name;
    std::int32_t idtab, idfld, kind;
  };
  // A table name alone gives field -1 and kind 0; an ordinary field gives its number and kind -1.
  const Case cases[] = {
      {"ID", 1, -1, 0},
      {"ID.KEY", 1, 1, -1},
      {"ID.TBL", 1, 2, -1},
      {"MAT", mat_.idtab, -1, 0},
      {"MAT.NAM", mat_.idtab, mat_.fld[0], -1},
      {"MAT.VIS", mat_.idtab, mat_.fld[3], -1},
      // Only the first 16 characters of a name count.
      {"MAT.ABCDEFGHIJKLMNOP", mat_.idtab, mat_.fld[4], -1},
  };
  for (const Case& c : cases) {
    const Resolved r = Resolve(c.name);
    EXPECT_EQ(r.ierr, 0) << c.name;
    EXPECT_EQ(r.idtab, c.idtab) << c.name;
    EXPECT_EQ(r.idfld, c.idfld) << c.name;
    EXPECT_EQ(r.kind, c.kind) << c.name;
  }
  // One record per table ("ID", "VAR", "MAT") and per field (2 + 5 + 5).
  EXPECT_EQ(Records(1), 15);
  EXPECT_EQ(Resolve("VAR.CHR").kind, -1);
}

TEST_F(DictTest, UnknownNameLeavesOutputsAlone) {
  // "MAT.ABCDEFGHIJK" is 15 characters long, one short of the declared name, so a mere prefix must
  // not match.
  for (const char* name : {"NOPE", "MAT.NOPE", "MAT.ABCDEFGHIJK", " "}) {
    const Resolved r = Resolve(name);
    EXPECT_EQ(r.ierr, -1) << name;
    EXPECT_EQ(r.idtab, 77);
    EXPECT_EQ(r.idfld, 77);
    EXPECT_EQ(r.kind, 77);
  }
}

TEST_F(DictTest, SecondRunAddsOnlyWhatIsNew) {
  const std::int32_t before = Records(1);
  std::int32_t ierr = 0;
  DEDCID(ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(Records(1), before);

  // A table declared after the dictionary was filled is unknown until the
  // dictionary is filled again.
  const TableIds late = Declare("LATE", JNONE, {{"LATE.A", JIVAR}});
  EXPECT_EQ(Resolve("LATE").ierr, -1);
  DEDCID(ierr);
  EXPECT_EQ(ierr, 0);
  // The two additions are the table LATE and its field LATE.A, so the count goes from 15 to 17.
  EXPECT_EQ(Records(1), before + 2);
  const Resolved r = Resolve("LATE.A");
  EXPECT_EQ(r.ierr, 0);
  EXPECT_EQ(r.idtab, late.idtab);
  EXPECT_EQ(r.idfld, late.fld[0]);
}

TEST_F(DictTest, KeyFieldByName) {
  const std::int32_t a = NewRecord(mat_.idtab);
  const std::int32_t b = NewRecord(mat_.idtab);
  PutText(mat_.idtab, a, mat_.fld[0], "STEEL");
  PutText(mat_.idtab, b, mat_.fld[0], "ALU");
  PutInt(mat_.idtab, a, mat_.fld[1], 10);
  PutInt(mat_.idtab, b, mat_.fld[1], 20);
  // Just record b gets a position, so a hit on {3, 4} must be b, and {4, 3} must miss because the
  // order of the two values counts.
  std::int32_t pos[2] = {3, 4}, n = 2;
  DSIA01(JPUT, mat_.idtab, b, mat_.fld[2], pos, 2, n);

  struct Case {
    const char* name;
    std::int32_t kind;
    std::vector<std::int32_t> ikey;
    const char* text;
    std::int32_t want, istat;
  };
  // The kind tells how the key is given: 0 or -3 takes the text, 1 or 2 that many integers from
  // ikey. The status is 0 for a hit, 1 when no record has the key and 2 when the name gives no key
  // field; without a hit the result is -1.
  const Case cases[] = {
      {"MAT.NAM", 0, {}, "ALU", b, 0},
      {"MAT.NAM", -3, {}, "STEEL", a, 0},
      {"MAT.NAM", 0, {}, "IRON", -1, 1},
      {"MAT.IDX", 1, {20}, " ", b, 0},
      {"MAT.IDX", 1, {30}, " ", -1, 1},
      {"MAT.POS", 2, {3, 4}, " ", b, 0},
      {"MAT.POS", 2, {4, 3}, " ", -1, 1},
      {"MAT.XXX", 0, {}, "ALU", -1, 2},
      {"MAT", 0, {}, "ALU", -1, 2},   // a table has no key to search
  };
  for (const Case& c : cases) {
    std::int32_t istat = 99;
    EXPECT_EQ(DSKEYF(c.name, c.kind, c.ikey, c.text, istat), c.want) << c.name << " " << c.text;
    EXPECT_EQ(istat, c.istat) << c.name << " " << c.text;
  }
}

TEST_F(DictTest, DictionarySurvivesReopen) {
  std::int32_t e = 0;
  DSDBFS(0, 0, e);
  ASSERT_EQ(e, 0);
  // Both resets drop what the library holds in memory. Nothing is declared and DEDCID is not run
  // after the reopen, so the name must resolve from what the file holds.
  platform::fio::FioResetForTest();
  DsResetForTest();
  StartApp();
  std::int32_t mxdir = 0;
  ASSERT_EQ(OpenOld("r.MOD", mxdir), 0);
  ASSERT_EQ(OldDir(9, 1).ierr, 0);
  const Resolved r = Resolve("MAT.VIS");
  EXPECT_EQ(r.ierr, 0);
  EXPECT_EQ(r.idtab, mat_.idtab);
  EXPECT_EQ(r.idfld, mat_.fld[3]);
}

TEST_F(DictTest, DirectoryWithoutDictionaryKnowsNoName) {
  // DEDIDT is not called for this directory, so it has no dictionary table for DEDCID to fill.
  ASSERT_EQ(NewDir(9, 2, 0, 0, 0, "Scratch").ierr, 0);
  Declare("X", JNONE, {{"X.A", JIVAR}});
  std::int32_t ierr = 0;
  DEDCID(ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(Resolve("X.A").ierr, -1);
}

}  // namespace
}  // namespace dstest
