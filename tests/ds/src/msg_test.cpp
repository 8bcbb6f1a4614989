// The library's messages: the layout of each class, the filling of fields,
// the caller's text lines, and the fatal way out.
#include <algorithm>
#include <iterator>
#include <utility>

#include "tests/ds/src/ds_fixture.h"

namespace dstest {
namespace {

using MsgTest = DsTest;

// Only the trailing fill may go here: the expected lines below begin with 18 blanks, so the
// comparison needs the leading ones kept.
std::string Trim(const std::string& s) { return std::string(strlib::Trimmed(s)); }

// Calls DSIMSC directly, which only composes into a DsMessage and reports the fatal flag. Even the
// fatal numbers therefore come back to the test and can all run in one process.
TEST_F(MsgTest, ComposedLinesOfEachKind) {
  struct Case {
    std::int32_t number;
    // Put into the message in the order given, so the position decides where a value appears.
    std::vector<std::int32_t> values;
    // The caller's own text, such as a file name or a field name; a single blank is passed where
    // the message has none.
    std::string text;
    bool fatal;
    // Header first, then the continuation lines, each without its trailing blanks.
    std::vector<std::string> lines;
  };
  const std::string h = "%DS--------FATAL: PROGRAMMING ERROR detected in DSTEST";
  // Continuation lines are indented by 18 columns.
  const std::string pad(18, ' ');
  // The -27 rows test a four-column number: 123 gets one leading blank, -123 just fits, and 123456
  // does not fit and becomes four asterisks. For -18 the first six values are those of the file
  // and the last six the required ones. For -13 the value selects the last line: -1 tells of an
  // empty file, 29 is printed with its explanation. For -35 the order is new value, old value,
  // table. The numbers -7 and -150 have no message of their own, so they give the fatal internal
  // error that quotes the number.
  const std::vector<Case> cases = {
      {-27, {123}, " ", true, {h, pad + "Illegal value of xxSTAT =  123"}},
      {-27, {123456}, " ", true, {h, pad + "Illegal value of xxSTAT = ****"}},
      {-27, {-123}, " ", true, {h, pad + "Illegal value of xxSTAT = -123"}},
      {-60, {2, 9, 1}, " ", false,
       {"%DS--------INFO:       2 TABLE and FIELD description errors detected",
        pad + "DIRECTORY DBUNI =        9 and IDDIR =        1 CLOSED"}},
      {-18, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, "db$$.MOD", false,
       {"%DS--------INFO:  Failed to OPEN DATABASE file", pad + "db$$.MOD",
        pad + "Illegal parameter value in DATABASE file",
        pad + "Parameter:  NBYIN  NBYRE  NBYDP  NALLO  NGBTS  LNPAG",
        pad + "DATABASE:       1      2      3      4      5      6",
        pad + "Required:       7      8      9     10     11     12"}},
      {-13, {-1}, "m.MOD", false,
       {"%DS--------INFO:  Failed to READ from DATABASE file", pad + "m.MOD",
        pad + "DATABASE file is empty or incomplete"}},
      {-13, {29}, "m.MOD", false,
       {"%DS--------INFO:  Failed to READ from DATABASE file", pad + "m.MOD",
        pad + "    29:FILE NOT FOUND"}},
      {-35, {5, 6, 7}, "INIST", false,
       {"%DS--------ERROR: TABLE description ERROR detected in DSTEST",
        pad + "Illegal value of INIST", pad + "New value        5 =/        6 Old value",
        pad + "IDTAB =        7"}},
      {-44, {}, " ", false,
       {"%DS--------ERROR: FIELD description ERROR detected in DSTEST",
        pad + "\"CALL DSTAB\" before \"CALL DSFLD\""}},
      {-7, {0}, " ", true,
       {"%DS--------FATAL: INTERNAL DS ERROR detected in DSTEST",
        pad + "Illegal error number =   -7"}},
      {-150, {}, " ", true,
       {"%DS--------FATAL: INTERNAL DS ERROR detected in DSTEST",
        pad + "Illegal error number = -150"}},
  };
  for (const Case& c : cases) {
    DsMessage m;
    DSIMSC(c.number, "DSTEST", c.values, c.text, m);
    EXPECT_EQ(m.fatal, c.fatal) << c.number;
    // Has to stop the test on a mismatch, because the loop below indexes c.lines by the message's
    // own count and would run past its end.
    ASSERT_EQ(m.nlines, static_cast<int>(c.lines.size())) << c.number;
    for (int i = 0; i < m.nlines; ++i) {
      // Lines keep their full fixed width whatever their text, which is why the next check trims
      // before it compares.
      EXPECT_EQ(m.line[i].size(), 79u);
      EXPECT_EQ(Trim(m.line[i]), c.lines[i]) << c.number << " line " << i;
    }
  }
  // A file name longer than its line is cut at column 79.
  DsMessage m;
  // The 100 characters start after the 18 blanks, so 79 - 18 = 61 of them remain and 39 are
  // dropped. The name stands in line[1], as line[0] is the header.
  DSIMSC(-16, "DSDBFO", {}, std::string(100, 'x'), m);
  EXPECT_EQ(m.line[1], std::string(18, ' ') + std::string(61, 'x'));
}

// Each named message number composes the message its name says.
TEST_F(MsgTest, NamedNumbersComposeTheirMessages) {
  // The class shows in the header: I information, T table and F field
  // description error, P programming error, N internal error.
  struct Case {
    DsMsg number;
    // Key into heads below; 'D' is a further class, the header for a damaged database file.
    char cls;
    // A fragment that may stand anywhere in the composed lines, not a whole line.
    const char* text;
  };
  // The 'I' entry is only a prefix, because an information message goes on with its own text in
  // the same line. The other headers are complete and end with the routine name passed to DSIMSC.
  const std::pair<char, const char*> heads[] = {
      {'I', "%DS--------INFO:"},
      {'T', "%DS--------ERROR: TABLE description ERROR detected in DSTEST"},
      {'F', "%DS--------ERROR: FIELD description ERROR detected in DSTEST"},
      {'P', "%DS--------FATAL: PROGRAMMING ERROR detected in DSTEST"},
      {'N', "%DS--------FATAL: INTERNAL DS ERROR detected in DSTEST"},
      {'D', "%DS--------FATAL: DAMAGED DATABASE file detected in DSTEST"},
  };
  // Several numbers share a fragment, for example DescTableRange and TableRange with "IDTAB =
  // 0 is out of range". Only the class letter tells such a pair apart, so a new row needs the
  // right letter as well as the text. Fragments with a number rely on the zero values passed
  // below, printed right-justified in eight columns after a blank.
  const Case cases[] = {
      {DsMsg::Internal, 'N', "Incorrect computed goto"},
      {DsMsg::Addressing, 'N', "Addressing error"},
      {DsMsg::RecordTooLarge, 'I', "max. DIRECTORY size MSDIR"},
      {DsMsg::NoSpace, 'I', "Insufficient contiguous FREE PAGES"},
      {DsMsg::OpenFailed, 'I', "Failed to OPEN DATABASE file"},
      {DsMsg::AllocDisc, 'I', "Failed to ALLOCATE DISC SPACE"},
      {DsMsg::ReadFailed, 'I', "Failed to READ from DATABASE file"},
      {DsMsg::WriteFailed, 'I', "Failed to WRITE to DATABASE file"},
      {DsMsg::CloseFailed, 'I', "Failed to CLOSE DATABASE file"},
      {DsMsg::NotDatabase, 'I', "is not a DATABASE file"},
      {DsMsg::OldVersion, 'I', "has to be converted"},
      {DsMsg::BadParameters, 'I', "Illegal parameter value in DATABASE file"},
      {DsMsg::NotClosed, 'I', "NOT BEEN CLOSED properly"},
      {DsMsg::InUse, 'I', "DATABASE file is IN USE: another program has it open"},
      {DsMsg::IntegerBytes, 'P', "bytes per INTEGER"},
      {DsMsg::RealBytes, 'P', "bytes per REAL"},
      {DsMsg::DoubleBytes, 'P', "bytes per DOUBLE PRECISION"},
      {DsMsg::BadMcdir, 'P', "MCDIR =        0 has to be positive"},
      {DsMsg::McdirTooLarge, 'P', "is too large"},
      {DsMsg::BadMxdir, 'P', "MXDIR =        0 has to be positive"},
      {DsMsg::BadStat, 'P', "Illegal value of xxSTAT"},
      {DsMsg::BadUnit, 'P', "DBUNI =        0 has to be positive"},
      {DsMsg::UnitInUse, 'P', "is already in use"},
      {DsMsg::BadParam, 'P', "Illegal value of PARAM"},
      {DsMsg::DescTableRange, 'T', "IDTAB =        0 is out of range"},
      {DsMsg::DescTableDefined, 'T', "IDTAB =        0 has already been defined"},
      {DsMsg::DescTableUndefined, 'T', "IDTAB =        0 is undefined"},
      {DsMsg::DescBadInist, 'T', "Illegal value of INIST"},
      {DsMsg::DescTableChanged, 'T', "Old value"},
      {DsMsg::TableRange, 'P', "IDTAB =        0 is out of range"},
      {DsMsg::TableUndefined, 'P', "IDTAB =        0 is undefined"},
      {DsMsg::BadJsort, 'P', "Illegal value of JSORT"},
      {DsMsg::BadMsdir, 'P', "Illegal value of MSDIR"},
      {DsMsg::PageMissing, 'P', "is not available"},
      {DsMsg::FieldRange, 'P', "IDFLD =        0 is out of range"},
      {DsMsg::FieldUndefined, 'P', "IDFLD =        0 is undefined"},
      {DsMsg::Damaged, 'I', "Damage found in ROLLBACK file record        0"},
      {DsMsg::DescNoTable, 'F', "\"CALL DSTAB\" before \"CALL DSFLD\""},
      {DsMsg::DescBadKdfld, 'F', "Illegal value of KDFLD"},
      {DsMsg::DescBadLblck, 'F', "LBLCK =        0 < 2"},
      {DsMsg::DescIktabNotNone, 'F', "Illegal value of IKTAB"},
      {DsMsg::DescLblckNotNone, 'F', "LBLCK =        0 =/ JNONE"},
      {DsMsg::DescBadLafld, 'F', "LAFLD =        0 < 1"},
      {DsMsg::DescLafldNotNone, 'F', "LAFLD =        0 =/ JNONE"},
      {DsMsg::DescKeyLsfldRange, 'F', "LSFLD =        0 is out of range"},
      {DsMsg::DescBadLsfld, 'F', "LSFLD =        0 < 1"},
      {DsMsg::DescLsfldNotNone, 'F', "LSFLD =        0 =/ JNONE"},
      {DsMsg::DescFieldChanged, 'F', "Old value"},
      {DsMsg::DescFieldRange, 'F', "IDFLD =        0 is out of range"},
      {DsMsg::DescFieldDefined, 'F', "IDFLD =        0 has already been defined"},
      {DsMsg::DescFieldUndefined, 'F', "IDFLD =        0 is undefined"},
      {DsMsg::DamagedData, 'D', "is DAMAGED: a record, page map or index read from it"},
      {DsMsg::DescErrors, 'I', "TABLE and FIELD description errors detected"},
      {DsMsg::DirDefined, 'P', "DIRECTORY ALREADY defined"},
      {DsMsg::DirRange, 'P', "IDDIR =        0 is out of range"},
      {DsMsg::DirUndefined, 'P', "DIRECTORY NOT defined"},
      {DsMsg::TooManyDirs, 'P', "Too many DIRECTORIES"},
      {DsMsg::NoDirOnFile, 'P', "No DIRECTORY to be processed"},
      {DsMsg::DirOpen, 'P', "DIRECTORY is already OPEN"},
      {DsMsg::DirNotOpen, 'P', "DIRECTORY is NOT OPEN"},
      {DsMsg::NoCurrent, 'P', "No current DIRECTORY"},
      {DsMsg::AddressRange, 'P', "IAREC ="},
      {DsMsg::RecordDeleted, 'P', "deleted RECORD"},
      {DsMsg::NoRecord, 'P', "No RECORD with this address"},
      {DsMsg::RecordTable, 'P', "mismatch"},
      {DsMsg::VariableTable, 'P', "Use \"CALL DSRECV\""},
      {DsMsg::FixedTable, 'P', "Use \"CALL DSRECN\""},
      {DsMsg::NotVariableField, 'P', "is not \"variable length\" kind"},
      {DsMsg::FieldNotInTable, 'P', "does not belong to IDTAB"},
      {DsMsg::BadAszfld, 'P', "Illegal value of ASZFLD"},
      {DsMsg::BadNvfld, 'P', "incorrect value of NVFLD"},
      {DsMsg::FieldRepeated, 'P', "is repeated"},
      {DsMsg::BadJdirct, 'P', "Illegal value of JDIRCT"},
      {DsMsg::BadJksign, 'P', "Illegal value of JKSIGN"},
      {DsMsg::KeyIndexRange, 'P', "IXKEY ="},
      {DsMsg::NotKey, 'P', "is not a KEY"},
      {DsMsg::NotIntegerKey, 'P', "is not an integer KEY"},
      {DsMsg::NotCharKey, 'P', "is not a character KEY"},
      {DsMsg::NotArrayKey, 'P', "is not an integer array KEY"},
      {DsMsg::CharKeyShort, 'P', "used character KEY variable"},
      {DsMsg::ArrayKeyShort, 'P', "used integer KEY array"},
      {DsMsg::KeyNotSorted, 'P', "is not sorted"},
      {DsMsg::BadOperation, 'P', "Illegal value of JXXX"},
      {DsMsg::WrongKind, 'P', "is of wrong kind"},
      {DsMsg::BadArrayLength, 'P', "Illegal array length"},
      {DsMsg::BadTextLength, 'P', "Illegal character string length"},
      {DsMsg::KindNotImplemented, 'P', "is not implemented"},
  };
  // Twelve values are enough for the longest list seen above, that of the illegal file parameters
  // (-18).
  const std::vector<std::int32_t> zeros(12, 0);
  for (const Case& c : cases) {
    DsMessage m;
    DSIMSC(DsStatus(c.number), "DSTEST", zeros, " ", m);
    std::string all;
    // The newline keeps a fragment from matching across the end of one line and the start of the
    // next.
    for (int i = 0; i < m.nlines; ++i) all += m.line[i] + "\n";
    // Searches the pairs by their letter, using the first member as projection.
    const auto head = std::ranges::find(heads, c.cls, &std::pair<char, const char*>::first);
    // Guards the use of head->second: a letter missing from heads would leave head at the end of
    // the array.
    ASSERT_NE(head, std::end(heads));
    // rfind with position 0 can match only at the very start, so this checks that the message
    // begins with the header.
    EXPECT_EQ(all.rfind(head->second, 0), 0u) << DsStatus(c.number) << "\n" << all;
    EXPECT_NE(all.find(c.text), std::string::npos) << DsStatus(c.number) << "\n" << all;
  }
}

// Goes through DSMSGF, which composes and also prints. Number -60 is not fatal, so control comes
// back and the captured output can be examined.
TEST_F(MsgTest, InformationReturnsAndPrintsEachLine) {
  StartApp();
  std::vector<std::int32_t> v = {2, 9, 1};
  const std::string out =
      Output([&] { DSMSGF(-60, "DSDIRU", 3, v, " "); });
  EXPECT_NE(out.find("%DS--------INFO:       2 TABLE and FIELD description errors detected"),
            std::string::npos) << out;
  EXPECT_NE(out.find("DIRECTORY DBUNI =        9 and IDDIR =        1 CLOSED"), std::string::npos);
}

// The error count of the open directory decides how DSDIRU ends the definitions: with a count it
// reports -60 and closes without saving, with zero it saves and stays silent. Both ways are run on
// the same directory.
TEST_F(MsgTest, DescriptionErrorsCloseTheDirectoryUnsaved) {
  StartApp();
  ASSERT_EQ(Create("u.MOD"), 0);
  ASSERT_EQ(NewDir(9, 1, 0, 0, 4096).ierr, 0);
  // NewDir has just made this directory the current one, so ccdir leads to its slot. The 2 set
  // here is the number that the message must show.
  dsstate.slot[dsstate.ccdir].nedir = 2;   // as the table definitions count them
  std::int32_t e = 0;
  const std::string out = Output([&] { DSDIRU(9, 1, 0, 0, e); });
  EXPECT_EQ(e, -60);
  EXPECT_NE(out.find("%DS--------INFO:       2 TABLE and FIELD description errors detected"),
            std::string::npos) << out;
  // The directory was the only one open, so after the close both the count and the current index
  // are back at 0.
  EXPECT_EQ(dsstate.nodir, 0);
  EXPECT_EQ(dsstate.ccdir, 0);
  EXPECT_EQ(PagesOf(-1), 0);
  // Not saved: the save stamp of the area is still blank.
  platform::fio::Flush(9);
  // 0x20202020 is four ASCII blanks. The flush has to come first, since ReadBytes looks at the
  // file itself.
  EXPECT_EQ(FileWord(ReadBytes(Path("u.MOD")), 4096 + 21), 0x20202020);

  // The next directory in that slot starts without errors, and ends its
  // definitions with a save.
  ASSERT_EQ(OldDir(9, 1).ierr, 0);
  // A count left over from the earlier use would make the next DSDIRU end with -60 again.
  EXPECT_EQ(dsstate.slot[dsstate.ccdir].nedir, 0);
  // Empty output shows that no message was printed on the good path.
  EXPECT_EQ(Output([&] { DSDIRU(9, 1, 0, 0, e); }), "");
  EXPECT_EQ(e, 0);
  platform::fio::Flush(9);
  // Same place as in the check above; now the stamp has been written, so the blanks are gone.
  EXPECT_NE(FileWord(ReadBytes(Path("u.MOD")), 4096 + 21), 0x20202020);
}

// The failing call concerns directory 2, while directory 1 is open and must still reach the file
// before the process ends.
TEST_F(MsgTest, FatalErrorClosesTheFileAndEndsWithTheMessageBox) {
  StartApp();
  ASSERT_EQ(Create("f.MOD"), 0);
  ASSERT_EQ(NewDir(9, 1, 0, 0, 4096).ierr, 0);
  platform::fio::Flush(9);   // nothing of ours pending over what the child writes
  // The block runs in a child process, and the pattern is matched against its stderr, so the
  // output has to be sent there first. The limit is 2**(8*4-3-1) = 2**28 = 268435456, and the size
  // asked for is one more. The closing $ requires the system error line to be the last output.
  EXPECT_EXIT(
      {
        OutputToStderr();
        NewDir(9, 2, 0, 0, 268435457);
      },
      ::testing::ExitedWithCode(1),
      "%DS--------FATAL: PROGRAMMING ERROR detected in DSDIRO\n"
      ".*Illegal value of MSDIR =    268435457\n"
      ".*is greater than 2\\*\\*\\(8\\*JNBYIN-JNGBTS-1\\)\n"
      ".*JNBYIN =    4    JNGBTS =    3\n"
      "(.|\n)*Error: FATAL SYSTEM ERROR FROM DSERRO\n$");
  // The way out saved and closed the file, but did not count the close:
  // the next open tells that the file was not closed properly.
  const std::string b = ReadBytes(Path("f.MOD"));
  // One opening is counted here, and the next word, still 0, shows that no close was counted with
  // it.
  EXPECT_EQ(FileWord(b, 5), 1);
  EXPECT_EQ(FileWord(b, 6), 0);
  // The stamp of directory 1 is no longer blank, so the fatal way out did save it.
  EXPECT_NE(FileWord(b, 4096 + 21), 0x20202020);
}

// The limit of ten holds for all units together: five directories on unit 9 and five on unit 0
// fill it.
TEST_F(MsgTest, TooManyDirectoriesIsFatal) {
  StartApp();
  ASSERT_EQ(Create("m.MOD"), 0);
  for (std::int32_t i = 1; i <= 5; ++i) ASSERT_EQ(NewDir(9, i, 0, 0, 4096).ierr, 0);
  for (std::int32_t i = 1; i <= 5; ++i) ASSERT_EQ(NewDir(0, i, 0, 0, 4096).ierr, 0);
  // Directory 6 of unit 9 is neither open yet nor out of range, so nothing but the total count can
  // refuse it. The message also names the directory that was being created.
  EXPECT_EXIT(
      {
        OutputToStderr();
        NewDir(9, 6, 0, 0, 4096);
      },
      ::testing::ExitedWithCode(1),
      "Creating DIRECTORY DBUNI =        9 and IDDIR =        6\n"
      ".*Too many DIRECTORIES in COMMON maximum is       10");
}

// Each misuse ends its own child process, so every case starts from the same state in the parent:
// unit 9 open with directory 1.
TEST_F(MsgTest, DirectoryMisuseIsFatal) {
  StartApp();
  ASSERT_EQ(Create("m.MOD"), 0);
  ASSERT_EQ(NewDir(9, 1, 0, 0, 4096).ierr, 0);
  std::int32_t e = 0;
  struct Case {
    // A plain function pointer, so the lambdas cannot capture and each declares the variables it
    // passes.
    void (*call)();
    const char* pattern;
  };
  // Each call breaks one rule against that state. Directory 2 was never created, 11 is one above
  // the range, directory 4 is not open, unit 10 has no directory, and unit 9 is taken by m.MOD.
  const Case cases[] = {
      {[] { NewDir(9, 1, 0, 0, 4096); }, "DIRECTORY is already OPEN"},
      {[] { OldDir(9, 2); }, "DIRECTORY NOT defined on DATABASE file"},
      {[] { NewDir(9, 11, 0, 0, 4096); }, "IDDIR =       11 is out of range 1 to       10"},
      {[] { std::int32_t x = 0; DSDIRS(9, 4, 1, x); }, "DIRECTORY is NOT OPEN"},
      {[] { std::int32_t x = 0; DSDIRS(9, 1, 4, x); }, "Illegal value of xxSTAT =    4"},
      {[] { std::int32_t x = 0; DSDBFS(10, 1, x); }, "No DIRECTORY to be processed\n.*on DATABASE file DBUNI =       10"},
      {[] { std::int32_t x = 0; DSDBFS(0, 1, x); }, "DBUNI =        0 has to be positive"},
      {[] { std::int32_t m = 1, x = 0; DSDBFO(9, JNEW, "y.MOD", m, x); }, "DBUNI =        9 is already in use"},
      {[] { OldDir(0, 1); }, "Illegal value of xxSTAT =   56"},
      {[] {
         strlib::FText<80> t;
         std::int32_t a = 0, b = 0, c = 0, x = 0;
         // Directory 2 is not open yet, so the call is not refused as already open and gets as far
         // as the check of PARAM, whose value 50 the message repeats.
         DSDIRO(9, 2, JNEWRW, 0, 50, t.span(), a, b, c, x);
       }, "Illegal value of PARAM =   50"},
  };
  for (const Case& c : cases) {
    // A call that returned instead of ending with code 1 would fail the check.
    EXPECT_EXIT({ OutputToStderr(); c.call(); }, ::testing::ExitedWithCode(1), c.pattern);
  }
  // The parent has lost nothing through the children: directory 1 is still open, and status 2 is
  // accepted where 4 was fatal above.
  DSDIRS(9, 1, 2, e);
  EXPECT_EQ(e, 0);
}

// Setting inFatal by hand stands for an error raised while another fatal error is being handled.
// The notice of the recursive call must come out before the message itself, and the exit code
// stays 1.
TEST_F(MsgTest, FatalErrorDuringTheWayOutTakesTheShortPath) {
  StartApp();
  // The flag is set inside the child, so the parent's dsstate keeps its value for later tests. The
  // message says that 5 has to be positive because DSMSGF only fills in the value it is given and
  // does not test it.
  EXPECT_EXIT(
      {
        OutputToStderr();
        dsstate.inFatal = true;
        std::vector<std::int32_t> v = {5};
        DSMSGF(-28, "DSDBFS", 1, v, " ");
      },
      ::testing::ExitedWithCode(1),
      "Recursive CALL DSERRO\n(.|\n)*DBUNI =        5 has to be positive");
}

// Six texts are filled by one call; three of them carry something and the others must come back
// blank.
TEST_F(MsgTest, VersionRecord) {
  strlib::FText<8> a, b, c, d, e;
  // Eleven columns, exactly the length of the text expected below.
  strlib::FText<11> f;
  VERSION_18(a.span(), b.span(), c.span(), d.span(), e.span(), f.span());
  // The text is shorter than its eight columns; the comparison holds because str() leaves out the
  // fill.
  EXPECT_EQ(a.str(), "DS");
  EXPECT_EQ(c.str(), "6.5-09");
  EXPECT_TRUE(b.blank() && d.blank() && e.blank());
  EXPECT_EQ(f.str(), "30-MAY-2011");
}

}  // namespace
}  // namespace dstest
