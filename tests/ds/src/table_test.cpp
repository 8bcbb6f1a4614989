// Table and field declarations: record layouts, index tables, re-declaration,
// the smallest record length, parameter names and the argument checks.
#include "tests/ds/src/rec_fixture.h"

namespace dstest {
namespace {

using TableTest = RecTest;

TEST_F(TableTest, MaterialTableLayout) {
  const TableIds mat = Declare("MAT", JINIT, kMat);
  std::vector<std::int32_t> iofld;
  for (std::int32_t f : mat.fld) iofld.push_back(Fld(f, kIofld));
  // Offsets count in units of the field's own alignment, not in bytes: an integer at 5 starts at
  // byte 20, right behind the 20 bytes that a record without fields takes.
  EXPECT_EQ(iofld, (std::vector<std::int32_t>{5, 7, 8, 26, 44, 47, 48, 49}));
  // The sign carries meaning: FieldSizesByKind expects a negative length for the variable arrays
  // JIARV and JDARV and a positive one for the fixed sizes.
  EXPECT_EQ(Tab(mat.idtab, kIltab), -200);
  EXPECT_EQ(Tab(mat.idtab, kIvfld), 1);
  EXPECT_EQ(Tab(mat.idtab, kNokey), 2);
  EXPECT_EQ(Tab(mat.idtab, kIfkey), mat.fld[0]);
  // Index tables take the next free numbers, named after their fields.
  EXPECT_EQ(mat.idtab, 1);
  EXPECT_EQ(mat.iktab[0], 2);
  EXPECT_EQ(mat.iktab[1], 3);
  // An index table holds the kind of its key field as its code, here 127 for JCKEY, where an
  // application table holds JAPPL.
  EXPECT_EQ(Tab(2, kIcode), 127);
  EXPECT_EQ(Rca(2, kIskey), 1);
  EXPECT_EQ(Tab(3, kIcode), 105);
  EXPECT_EQ(Tab(2, kInist), JNONE);
  EXPECT_EQ(Tab(2, kIffld), mat.fld[0]);
  // The state of a sorted one-index key is 1; an application table has no such state and holds -1.
  EXPECT_EQ(Rca(mat.idtab, kIskey), -1);
  EXPECT_EQ(Rca(mat.idtab, kIafst), -1);
  EXPECT_EQ(Errors(), 0);

  // The fields form a chain in declaration order.
  std::vector<std::int32_t> chain;
  for (std::int32_t f = Tab(mat.idtab, kIffld); f != 0; f = Fld(f, kInfld)) chain.push_back(f);
  EXPECT_EQ(chain, mat.fld);
}

TEST_F(TableTest, RedeclarationReturnsTheSameNumbersAndChangesNothing) {
  const TableIds first = Declare("MAT", JINIT, kMat);
  const TableIds other = Declare("SEC", JNONE, {{"SEC.NAM", JCKEY, 100, JNONE, 8}, {"SEC.A", JRVAR}});
  // Everything after the control table: descriptions and record access.
  const std::vector<std::int32_t> before(dsstate.cb.begin() + dsstate.ofdct + WDDCT - 1,
                                         dsstate.cb.begin() + dsstate.ofdba - 1);
  // The number is not passed in, so DSTAB has to find MAT by its name, although SEC was declared
  // after it.
  const TableIds again = Declare("MAT", JINIT, kMat);
  const TableIds again2 = Declare("SEC", JNONE, {{"SEC.NAM", JCKEY, 100, JNONE, 8}, {"SEC.A", JRVAR}});
  EXPECT_EQ(again.idtab, first.idtab);
  EXPECT_EQ(again.fld, first.fld);
  EXPECT_EQ(again.iktab, first.iktab);
  EXPECT_EQ(again2.fld, other.fld);
  EXPECT_EQ(Errors(), 0);
  const std::vector<std::int32_t> after(dsstate.cb.begin() + dsstate.ofdct + WDDCT - 1,
                                        dsstate.cb.begin() + dsstate.ofdba - 1);
  // The word-for-word comparison also catches a repeat that returns the right numbers but resets a
  // state or links a field twice.
  EXPECT_EQ(after, before);
}

TEST_F(TableTest, RedeclarationThatDiffersIsCounted) {
  Declare("MAT", JINIT, kMat);
  std::string out = Output([] {
    std::int32_t t = 0, f = 0, k = JNONE;
    // With t at 0 the name selects the existing table. JNONE is -2, the value the INIST message
    // prints, and it conflicts with the JINIT declared before.
    DSTAB(t, "MAT", JNONE, "changed");                      // INIST differs
    DSFLD(f, "MAT.VIS", JRVAR, k, JNONE, JNONE, JNONE, "");  // kind differs
  });
  EXPECT_EQ(Errors(), 2);
  EXPECT_NE(out.find("%DS--------ERROR: TABLE description ERROR detected in DSTAB"), std::string::npos);
  EXPECT_NE(out.find("Illegal value of INIST =       -2"), std::string::npos);
  EXPECT_NE(out.find("%DS--------ERROR: FIELD description ERROR detected in DSFLD"), std::string::npos);
  EXPECT_NE(out.find("Illegal value of KDFLD"), std::string::npos);
  EXPECT_NE(out.find("New value      115 =/      101 Old value"), std::string::npos);

  // An index table cannot be re-declared as an application table.
  out = Output([] {
    std::int32_t t = 2;
    DSTAB(t, "MAT.NAM", JNONE, "");
  });
  EXPECT_NE(out.find("New value       22 =/      127 Old value"), std::string::npos);
  std::int32_t ierr = 0;
  // Declaration errors do not stop the program when they are found; they are counted, and DSDIRU
  // then refuses the directory with -60.
  Output([&] { DSDIRU(9, 1, 0, 0, ierr); });
  EXPECT_EQ(ierr, -60);
}

TEST_F(TableTest, DoubleFieldIsAlignedToEightBytes) {
  const TableIds t = Declare("DBL", JNONE, {{"DBL.I", JIVAR}, {"DBL.D", JDVAR}});
  EXPECT_EQ(Fld(t.fld[0], kIofld), 5);
  // Counted in doubles: 3 * 8 = byte 24, exactly where the integer at bytes 20 to 23 ends, and 24
  // + 8 gives the length 32.
  EXPECT_EQ(Fld(t.fld[1], kIofld), 3);
  EXPECT_EQ(Tab(t.idtab, kIltab), 32);
}

TEST_F(TableTest, FieldSizesByKind) {
  struct Case {
    FieldDef f;
    std::int32_t iltab;   // after a first JIVAR at byte 20
  };
  // The field under test starts at byte 24. Text is padded to whole words per element: JCAFF with
  // 3 elements of 10 characters takes 3 * 12 = 36 bytes, hence 60, and 5 characters take 8, hence
  // 32.
  const Case cases[] = {
      {{"X.A", JIARF, JNONE, 3}, 36},        {{"X.A", JDARF, JNONE, 2}, 40},
      {{"X.A", JCVAF, JNONE, JNONE, 5}, 32}, {{"X.A", JCAFF, JNONE, 3, 10}, 60},
      {{"X.A", JIARV}, -36},                 {{"X.A", JDARV}, -48},
      {{"X.A", JIAK2, 10, 2}, 32},           {{"X.A", JIARD, 10}, 32},
  };
  for (const Case& c : cases) {
    // Every case declares X and X.A again with another kind, which in the same directory would
    // count as a conflicting re-declaration, so each starts from a new file.
    DsResetForTest();
    platform::fio::FioResetForTest();
    StartApp();
    ASSERT_EQ(Create("s.MOD"), 0);
    ASSERT_EQ(NewDir(9, 1, 0, 0, 0).ierr, 0);
    const TableIds t = Declare("X", JNONE, {{"X.I", JIVAR}, c.f});
    EXPECT_EQ(Tab(t.idtab, kIltab), c.iltab) << c.f.kind;
    if (c.f.kind == JIAK2) {
      // Both directions of a two-index key start out sorted: 1 for forward plus 2 for reverse.
      EXPECT_EQ(Rca(t.iktab[1], kIskey), 3);
    }
  }
}

TEST_F(TableTest, SmallestRecordLengthCountsTheTablesBeforeTheLast) {
  // Records of 6, 10 and 8 words, then a fourth table.
  Declare("A", JNONE, {});
  EXPECT_EQ(Dct(kSzmin), 6);
  Declare("B", JNONE, {{"B.X", JIARF, JNONE, 4}});
  Declare("C", JNONE, {{"C.X", JIARF, JNONE, 2}});
  Declare("D", JNONE, {{"D.X", JIARF, JNONE, 8}});
  EXPECT_EQ(Dct(kSzmin), 8);
}

TEST_F(TableTest, GivenNumberWithAnotherNameIsDeclaredAfresh) {
  Declare("MAT", JINIT, kMat);
  std::int32_t t = 1;
  // A given number wins over the name: entry 1 is overwritten and one error counted. The length
  // falls back to the bare 20 bytes and the key count to 0, so nothing of MAT's layout remains.
  Output([&] { DSTAB(t, "NEW", JNONE, "replaces"); });
  EXPECT_EQ(Errors(), 1);
  EXPECT_EQ(Tab(1, kIltab), 20);
  EXPECT_EQ(Tab(1, kIcode), JAPPL);
  EXPECT_EQ(Tab(1, kNokey), 0);
}

TEST_F(TableTest, TooManyTables) {
  std::int32_t t = 0;
  for (int i = 0; i < 48; ++i) {
    // Zero asks for a new number. Left at the last one, t would make the next call replace that
    // table, and the 48 entries would never fill up.
    t = 0;
    DSTAB(t, "T" + std::to_string(i), JNONE, "");
  }
  EXPECT_EQ(t, 48);
  t = 0;
  const std::string out = Output([&] { DSTAB(t, "ONE MORE", JNONE, ""); });
  EXPECT_NE(out.find("IDTAB =       49 is out of range 1 to       48"), std::string::npos);
  EXPECT_EQ(Errors(), 1);
}

TEST_F(TableTest, FieldWithoutTableIsCounted) {
  std::int32_t f = 0, k = JNONE;
  // DSFLD takes no table argument; the field belongs to the table of the preceding DSTAB, so
  // without one there is nothing to attach it to and f stays 0.
  const std::string out = Output([&] { DSFLD(f, "X.Y", JIVAR, k, JNONE, JNONE, JNONE, ""); });
  EXPECT_NE(out.find("\"CALL DSTAB\" before \"CALL DSFLD\""), std::string::npos);
  EXPECT_EQ(f, 0);
  EXPECT_EQ(Errors(), 1);
}

TEST_F(TableTest, LevelFiveChecksOfSizesAreCountedAndTheFieldDeclared) {
  dsstate.ichck = 5;
  std::int32_t t = 0;
  DSTAB(t, "K", JNONE, "");
  struct Case {
    FieldDef f;
    const char* text;
  };
  // The sizes lie just past their limits, such as 81 against 80 or 1 against 2, and the names
  // differ so that no case is a re-declaration of another.
  const Case cases[] = {
      {{"K.A", JCKEY, 10, JNONE, 81}, "LSFLD =       81 is out of range 1 to       80"},
      {{"K.B", JIKEY, 1}, "Illegal value of LBLCK =        1 < 2"},
      {{"K.C", JIARF, JNONE, 0}, "Illegal value of LAFLD =        0 < 1"},
      {{"K.D", JIVAR, JNONE, 3}, "Illegal value of LAFLD =        3 =/ JNONE"},
      {{"K.E", JCVAF, JNONE, JNONE, 0}, "Illegal value of LSFLD =        0 < 1"},
      {{"K.F", 130}, "Illegal value of KDFLD =      130"},
  };
  for (const Case& c : cases) {
    const std::int32_t before = Errors();
    std::int32_t f = 0;
    // A key kind passes 0 to be given an index table number; other kinds have no index table and
    // pass JNONE.
    std::int32_t k = IsKeyKind(c.f.kind) ? 0 : JNONE;
    const std::string out = Output(
        [&] { DSFLD(f, c.f.name, c.f.kind, k, c.f.lblck, c.f.lafld, c.f.lsfld, ""); });
    EXPECT_NE(out.find(c.text), std::string::npos) << out;
    EXPECT_EQ(Errors(), before + 1) << c.f.name;
    EXPECT_GT(f, 0);
    EXPECT_EQ(Fld(f, kKdfld), c.f.kind);
  }
}

TEST_F(TableTest, ParameterCodes) {
  struct Case {
    const char* name;
    std::int32_t code;
  };
  // Trailing blanks are ignored, but case and extra letters count, and an unknown name gives 0.
  // Codes are not unique: JPUT and JIARR are both 1, so a code alone does not identify its name.
  for (Case c : {Case{"JPUT", 1}, Case{"JCKEY", 127}, Case{"JMXINT", 2147483647}, Case{"JNONE", -2},
                 Case{"JFSWDP", 68}, Case{"JIARR", 1}, Case{"JPUT  ", 1}, Case{"JPUTX", 0},
                 Case{"jput", 0}, Case{"", 0}}) {
    std::int32_t code = -99;
    DSPCOD(c.name, code);
    EXPECT_EQ(code, c.code) << c.name;
  }
}

TEST_F(TableTest, TableChecksByMode) {
  Declare("MAT", JINIT, kMat);
  std::int32_t ierr = 0;
  // MAT and its two index tables occupy 1 to 3, so 9 is in range but undefined, and 49 is beyond
  // the 48 entries. The mode decides the outcome for 9: mode 3 accepts it, mode 2 returns -33 and
  // mode 1 ends the program.
  Output([&] { DSICTB(4, 1, ierr); });
  EXPECT_EQ(ierr, -32);
  DSICTB(3, 1, ierr);
  EXPECT_EQ(ierr, 0);
  DSICTB(3, 9, ierr);
  EXPECT_EQ(ierr, 0);
  Output([&] { DSICTB(2, 9, ierr); });
  EXPECT_EQ(ierr, -33);
  Output([&] { DSICTB(2, 49, ierr); });
  EXPECT_EQ(ierr, -31);
  std::int32_t n = -1;
  DSNREC(1, n);
  EXPECT_EQ(n, 0);
  // The statement runs in a child process, so its exit leaves this test running; the matcher reads
  // only stderr, which is why the output is sent there first.
  EXPECT_EXIT(
      {
        OutputToStderr();
        DSICTB(1, 9, ierr);
      },
      ::testing::ExitedWithCode(1), "IDTAB =        9 is undefined");
  EXPECT_EXIT(
      {
        OutputToStderr();
        DSICFL(1, 145, ierr);
      },
      ::testing::ExitedWithCode(1), "IDFLD =      145 is out of range 1 to      144");
}

}  // namespace
}  // namespace dstest
