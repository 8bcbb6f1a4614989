// The report of a time-history fatigue run on load-case tables, step times
// and series filled by hand: the heading blocks of a member and of its
// positions, the damage rows, the stress series with their extremes and
// the rainflow range tables, in the .DMP, .TMS and .csv files, every line
// compared whole with the columns worked out from the layouts.
#include <array>
#include <string>
#include <vector>

#include "ds/settings/setlb.h"
#include "kolvanter/src/fatigue/nonspectral.h"
#include "kolvanter/src/session/kvunit.h"
#include "kolvanter/src/stress/stress.h"
#include "tests/kolvanter/src/fatigue/fatigue_fixture.h"

namespace fattest {
namespace {

using kolvanter::stress::kvfsar;
using kolvanter::session::kvunit;
using Lines_ = std::vector<std::string>;

// Fixture for the tests of KQTHDR and KQTPRT. A test fills the global tables through the helpers,
// opens the files with Open, calls Header or KQTPRT and closes the files before reading them.
// Cases comes before Row and Times, and Member3 before anything that writes into names or joints,
// since both replace what was there.
class ThReport : public FatigueTest {
 public:
  void SetUp() override {
    FatigueTest::SetUp();
    // The fatigue tables and the report arrays are globals, so they are reset here and again in
    // TearDown; otherwise the extents, flags or extremes of one test would show up in the next.
    fat::KvfatiResetForTest();
    // All dumps start switched off and sorting is off, so a test gets just the output it asks for
    // in Open; the range tables read "unsorted" unless a test sets lsort.
    kvunit.ltimdm = kvunit.ltimst = kvunit.ltimrg = kvunit.ltimon = kvunit.lthfil = kvunit.lsort = 0;
    // This name becomes the stem of the files, which is why Close and the tests read CASE-A.DMP,
    // CASE-A.TMS and CASE-A.csv.
    kvunit.dmpnam.assign("CASE-A");
    member = Tube10("      M1");
    // Value 1 is the mode that prints all flagged hot spots of one position; tests of the
    // worst-hot-spot mode set it to 0 themselves.
    setlb::DACHIC("DUMP TIME STRESS ALL", 1);
    // Option 2 gives the title "Fatigue Damage per Year:" that the damage heading test expects.
    setlb::DACHIC("FATIGUE TIME OPTION", 2);
    Lines();
  }
  void TearDown() override {
    fat::KvfatiResetForTest();
    FatigueTest::TearDown();
  }

  // The dumps switched on and opened; DEST the print destination.
  void Open(bool damage, bool series, bool ranges, int dest = 1) {
    // The flags must be set before FatigueFilesOpen below; ltimon is the common switch, true as
    // soon as one of the three dumps is on.
    kvunit.ltimdm = strlib::ToLogical(damage);
    kvunit.ltimst = strlib::ToLogical(series);
    kvunit.ltimrg = strlib::ToLogical(ranges);
    kvunit.ltimon = strlib::ToLogical(damage || series || ranges);
    // The destination is kept in the member record so that Close passes the same value as the open
    // call. The tests use 1 to read the .DMP or .TMS file and 3 when they want the .TMS and .csv
    // files together.
    m.printDestin = dest;
    // A failed ASSERT leaves Open but not the calling test, which then goes on and fails again at
    // its own comparisons.
    ASSERT_EQ(fat::FatigueFilesOpen(fat::FatigueRunKind::kTimeHistory, dest), 0);
  }
  // Closes the files first and then reads the one with extension EXT. Since each call closes, a
  // test that needs both the .TMS and the .csv file calls FatigueFilesClose once and reads the two
  // files itself.
  Lines_ Close(const char* ext) {
    EXPECT_EQ(fat::FatigueFilesClose(fat::FatigueRunKind::kTimeHistory, m.printDestin), 0);
    return FatigueFileLines((std::string("CASE-A") + ext).c_str());
  }

  // NLC load cases of NSTEP steps; row ROW of load case LC (columns 1-12).
  void Cases(int nlc, int nstep) {
    auto& f = fat::kvfati;
    // Starts every load case from a fresh row, so columns set by an earlier Row call are lost;
    // this lets AlignedTimeField call Cases again for each of its cases.
    f.times.assign(static_cast<std::size_t>(nlc), {});
    f.th.rows = nstep;
    f.th.columns = nlc;
    // One block of NSTEP times per load case, the blocks one after the other; with NSTEP 0 the
    // array is empty, as in NoStepsGiveEmptyExtremes.
    f.th.time.assign(static_cast<std::size_t>(nstep * nlc), 0.0f);
    f.th.angle.assign(static_cast<std::size_t>(nlc), 0.0f);
    for (int lc = 1; lc <= nlc; ++lc) {
      // Column 5 holds the load case number that is printed: index 1 appears as 101 and index 2 as
      // 102.
      Row(lc, 5, static_cast<float>(100 + lc));
      // Column 12 holds the stress level, printed as 1.000E-04 in the headings of the damage and
      // range dumps.
      Row(lc, 12, 1e-4f);
    }
    m.nlc = nlc;
    m.nstep = nstep;
  }
  // LC and COL count from 1, as in the tables of the report, and are shifted to the zero-based
  // containers here. The load case must already exist through Cases; no bounds are checked.
  static void Row(int lc, int col, float v) {
    fat::kvfati.times[static_cast<std::size_t>(lc - 1)][static_cast<std::size_t>(col - 1)] = v;
  }
  // Stores the step times of load case LC. The offset depends on th.rows, so Cases must have run:
  // with 3 rows the first time of load case 2 lands at index (2 - 1) * 3 + 0 = 3. A list longer
  // than the rows would run into the next load case.
  static void Times(int lc, std::vector<float> t) {
    auto& th = fat::kvfati.th;
    for (std::size_t k = 0; k < t.size(); ++k)
      th.time[static_cast<std::size_t>(lc - 1) * static_cast<std::size_t>(th.rows) + k] = t[k];
  }
  // NPOS positions at REL with NHS hot spots each, the hot spots FLAGS
  // flagged, and the SN curves CURVES.
  void Member3(std::vector<float> rel, std::vector<int> nhs, std::vector<std::vector<int>> flags,
               std::vector<std::string> curves) {
    // The number of positions comes from REL alone; NHS, FLAGS and CURVES are indexed up to the
    // same count and must be at least as long.
    kvfsar.npos = static_cast<std::int32_t>(rel.size());
    for (std::size_t i = 0; i < rel.size(); ++i) {
      kvfsar.posrel[i] = rel[i];
      kvfsar.nhspos[i] = nhs[i];
      // Flags are only set here, none is cleared, so a second call in the same test adds to the
      // flags of the first. Hot spots and positions both count from 1 in FlagAt.
      for (int h : flags[i]) kvfsar.icfl[kolvanter::stress::FlagAt(h, static_cast<int>(i + 1))] = 1;
      // Each position owns 16 characters of the name table, padded with blanks; position 3 takes
      // characters 32 to 47.
      strlib::AssignPadded(std::span<char>(fat::kvflbs.snName).subspan(16 * i, 16), curves[i]);
    }
    m.npos = static_cast<std::int32_t>(rel.size());
    // Names and joints become one blank entry per position. KQTHDR fills them from the position
    // data; a test that calls KQTPRT without a header writes its own afterwards.
    names.assign(rel.size(), {});
    joints.assign(rel.size(), {});
  }
  // The report's series (step, column, load case), below flags (all true
  // unless ABOVE) and ranges per column and load case.
  static void Series(int nstep, int ncol, int nlc, const std::vector<std::vector<std::vector<float>>>& v) {
    // V is nested as load case, column, step, the reverse of the argument order of Stress. Entries
    // that V leaves out stay at zero, so an empty V gives a series of zeros, or none at all when
    // NSTEP is 0.
    auto& r = fat::kvfati.report;
    r.extents = {nstep, ncol, nlc};
    r.stress.assign(static_cast<std::size_t>(nstep * ncol * nlc), 0.0f);
    for (int lc = 1; lc <= static_cast<int>(v.size()); ++lc)
      for (int c = 1; c <= static_cast<int>(v[lc - 1].size()); ++c)
        for (int s = 1; s <= static_cast<int>(v[lc - 1][c - 1].size()); ++s)
          r.Stress(s, c, lc) = v[lc - 1][c - 1][s - 1];
  }
  static void Below(int entries, int nlc, int npos, bool above) {
    auto& r = fat::kvfati.report;
    r.entries = entries;
    r.belowCases = nlc;
    // Value 1 means that the series stays below the stress level.
    r.below.assign(static_cast<std::size_t>(entries * nlc * npos), 1);
    // Clearing one flag, the last of the array, is enough for the range tables to be printed, even
    // for a load case whose own flags are still 1.
    if (above) r.below.back() = 0;
  }
  // Fills the rainflow ranges, nested in V as load case, column, range. ROWS must be at least the
  // length of the longest list; a shorter list is told from real zeros by its count, which also
  // decides how many rows and cycles are printed.
  static void Ranges(int rows, int ncol, int nlc, const std::vector<std::vector<std::vector<float>>>& v) {
    auto& r = fat::kvfati.report;
    r.rangeRows = rows;
    r.rangeColumns = ncol;
    r.rangeCases = nlc;
    r.ranges.assign(static_cast<std::size_t>(rows * ncol * nlc), 0.0f);
    r.counts.assign(static_cast<std::size_t>(ncol * nlc), 0);
    for (int lc = 1; lc <= static_cast<int>(v.size()); ++lc)
      for (int c = 1; c <= static_cast<int>(v[lc - 1].size()); ++c) {
        // The count is stored first because the loop below runs up to it.
        r.Count(c, lc) = static_cast<std::int32_t>(v[lc - 1][c - 1].size());
        for (int k = 1; k <= r.Count(c, lc); ++k) r.Range(k, c, lc) = v[lc - 1][c - 1][k - 1];
      }
  }
  // Calls KQTHDR for position IPOS; FIRST asks for the heading block of the whole member. The
  // results come back in flags, names and joints of the fixture.
  std::int32_t Header(int ipos, bool first) {
    return fat::KQTHDR(m, flags, ipos, first, names, joints);
  }
  // Builds the argument record for KQTPRT. In these tests modes 1 and 2 take a position as P,
  // while mode 3, for the whole member, takes the number of positions plus one. The names, joints
  // and whs are taken as they stand, so they must be filled before this call.
  fat::ThReportCall Call(int mode, int p, std::vector<std::int32_t> hs) {
    // The list is held by the fixture and replaced at the next Call, so a test finishes with one
    // record before it builds another with different hot spots.
    hots = std::move(hs);
    fat::ThReportCall c;
    c.mode = mode;
    c.p = p;
    // An empty list gives a count of 0; the member-wide series and range calls therefore set nhs
    // to 1 themselves.
    c.nhs = static_cast<std::int32_t>(hots.size());
    c.hots = hots;
    c.names = names;
    c.joints = joints;
    c.whs = whs;
    return c;
  }

  FatigueFolder folder;
  std::int32_t member = 0;
  // The two joint names belong to the ends of the member: J101 is printed for the position at its
  // start, J102 for the one at its end, and "None" for a position in between.
  fat::ThReportMember m{"CASE-A", "      M1", "    J101", "    J102", 0, 0, 0, 0, 1};
  // Set by KQTHDR: the first is 1 when the damage dump is on, the second when the stress series
  // dump is on.
  std::array<std::int32_t, 2> flags{};
  std::vector<strlib::FText<16>> names;
  // The list whs holds one worst hot spot per position; 0 stands for a position without damage.
  std::vector<strlib::FText<8>> joints;
  std::vector<std::int32_t> hots, whs;
};

// Two load cases and three positions of the member: steps 1 to 100 every
// third of the first (34 steps, the end 33 increments of 1.5 s after the
// start), steps 5 to 50 of the second with the first's interval 3 (16 steps
// of 0.75 s); the stress level of the last load case is printed.
void HeadingCases(ThReport& t) {
  // The printed columns follow from the rows: column 3 times the interval in column 11 gives the
  // increment, 0.5 * 3 = 1.5 s. Steps 1 to 100 give (100 - 1) / 3 + 1 = 34 printed steps, and with
  // the start 10 s from column 7 the end is 10 + 33 * 1.5 = 59.5 s.
  t.Cases(2, 34);
  ThReport::Row(1, 3, 0.5f);
  ThReport::Row(1, 7, 10.0f);
  ThReport::Row(1, 9, 1.0f);
  ThReport::Row(1, 10, 100.0f);
  ThReport::Row(1, 11, 3.0f);
  // Differs from the 1e-4 that Cases left in the second load case, so the printed 1.000E-04 shows
  // which of the two is used.
  ThReport::Row(1, 12, 1e-3f);
  ThReport::Row(2, 3, 0.25f);
  ThReport::Row(2, 9, 5.0f);
  ThReport::Row(2, 10, 50.0f);
  // Interval 2 must have no effect: with 3 the steps 5 to 50 give 45 / 3 + 1 = 16 at 0.75 s, while
  // 2 would give 23 at 0.5 s.
  ThReport::Row(2, 11, 2.0f);
  fat::kvfati.th.angle = {30.0f, 45.0f};
  // The first and last relative positions lie 0.00005 off the ends and must still match the
  // positions 0 and 1 below and get the end joints. The flags 1, 3 and 5, none, and 2 give the hot
  // spot counts 3, 0 and 1.
  t.Member3({0.00005f, 0.5f, 0.99995f}, {8, 4, 2}, {{1, 3, 5}, {}, {2}}, {"RYX-D", "RYX-D", "NO-T-S"});
  // The second name starts with a blank on purpose; it must be printed and returned without it, or
  // it would be shifted in its column.
  ThReport::Positions(t.member, {0.0f, 0.5f, 1.0f}, {"CHORD-SIDE", " BRACE-SIDE", "BOTH-SIDES"}, {"", "", ""},
                      {-1, -1, -1});
  t.m.imem = t.member;
}

// Five records shared by the .DMP, .TMS and .csv files, so the load case heading is at index 5 in
// each of them.
const Lines_ kHeadingTop = {
    "  ",
    " KOLVANTER TIME HISTORY FATIGUE",
    " ==============================",
    " Time history data: Case CASE-A",
    " ------------------------------",
};
// Two records, at indexes 11 and 12 after the six of the load case table; the position table
// heading then follows at index 15.
const Lines_ kMemberData = {
    " Member data:",
    " ------------",
};

TEST_F(ThReport, HeadingBlockOfTheDamageDump) {
  HeadingCases(*this);
  Open(true, false, false);
  ASSERT_EQ(Header(1, true), 0);
  // Later positions need the call only for the stress dump.
  ASSERT_EQ(Header(2, false), 0);
  Lines_ want = kHeadingTop;
  for (const Lines_& part : {
           Lines_{" LoadCase Steps Increment TimeStart TimeEnd   Duration  WaveDirection",
                  " 101       34     1.5        10.0       59.5       49.5       30.0",
                  " 102       16     0.75       0.0        11.25      11.25      45.0", "  ",
                  " Damage calculated for time series with stresses above:       1.000E-04", "  "},
           kMemberData,
           Lines_{" Member  Positions", " M1       3", " Member  PosName             Joint   HotspotsSN-curve",
                  " M1       1   CHORD-SIDE        J101     3        RYX-D",
                  " M1       2   BRACE-SIDE        None     0        RYX-D",
                  " M1       3   BOTH-SIDES        J102     1        NO-T-S", "  ", " Fatigue Damage per Year:",
                  " ------------------------", " Member   LC  Pos Name              Joint    Hotspot Damage",
                  " " + std::string(65, '-')}})
    want.insert(want.end(), part.begin(), part.end());
  // The whole file is compared, which also proves that the call for position 2 added nothing to
  // it.
  EXPECT_EQ(Close(".DMP"), want);
  EXPECT_EQ(flags, (std::array<std::int32_t, 2>{1, 0}));
  // The column heading holds 68 characters after the blank.
  EXPECT_EQ(want[5].size(), 69u);
  EXPECT_EQ(names[1].trimmed(), "BRACE-SIDE");
  EXPECT_EQ(joints[0].trimmed(), "J101");
  EXPECT_EQ(joints[1].trimmed(), "None");
  EXPECT_EQ(joints[2].trimmed(), "J102");
}

// The same tables as in the damage test, written once with blanks and once with semicolons. The
// .csv file is compared whole; the .TMS file is checked by its length, its headings and its last
// three records.
TEST_F(ThReport, HeadingBlocksOfBothVariantsOfTheStressDump) {
  HeadingCases(*this);
  Open(false, true, false, 3);
  // With all hot spots printed, the header of position 1 also writes the series heading of that
  // position after the member's block.
  ASSERT_EQ(Header(1, true), 0);
  EXPECT_EQ(flags, (std::array<std::int32_t, 2>{0, 1}));
  EXPECT_EQ(fat::FatigueFilesClose(fat::FatigueRunKind::kTimeHistory, 3), 0);
  const Lines_ tms = FatigueFileLines("CASE-A.TMS");
  const Lines_ csv = FatigueFileLines("CASE-A.csv");
  Lines_ want = kHeadingTop;
  for (const Lines_& part : {
           Lines_{" LoadCase; Steps; Increment; TimeStart; TimeEnd;   Duration;  WaveDirection",
                  " 101      ;34    ;1.5      ; 10.0      ;59.5      ;49.5      ;30.0",
                  " 102      ;16    ;0.75     ; 0.0       ;11.25     ;11.25     ;45.0", "  ",
                  " Damage calculated for time series with stresses above:       1.000E-04", "  "},
           kMemberData,
           Lines_{" Member;  Positions", " M1;      3", " Member;  Pos;Name;             Joint;   Hotspots;SN-curve",
                  " M1;      1  ;CHORD-SIDE;       J101;    3       ;RYX-D",
                  " M1;      2  ;BRACE-SIDE;       None;    0       ;RYX-D",
                  " M1;      3  ;BOTH-SIDES;       J102;    1       ;NO-T-S", "  ",
                  // The series heading of position 1: hot spots 1, 3 and 5 of 8.
                  " Time fatigue stress series:", " ---------------------------",
                  " Member;  LC;  Pos; Time;  Time(s);     Hotspot stresses",
                  " M1;        ;     ; step     ;;             1;         3;         5;"}})
    want.insert(want.end(), part.begin(), part.end());
  EXPECT_EQ(csv, want);
  EXPECT_EQ(want[5].size(), 75u);
  EXPECT_EQ(want[15].size(), 58u);
  // The .TMS file: the same block with blanks, then the series heading with
  // its dashes to the end of the third stress column.
  ASSERT_EQ(tms.size(), csv.size() + 1);
  EXPECT_EQ(tms[5], " LoadCase Steps Increment TimeStart TimeEnd   Duration  WaveDirection");
  EXPECT_EQ(tms[13], " Member  Positions");
  EXPECT_EQ(tms[15], " Member  PosName             Joint   HotspotsSN-curve");
  EXPECT_EQ(tms[15].size(), 53u);
  // The dashes take 38 characters plus 11 for each stress column: 38 + 3 * 11 = 71 here, and 38 +
  // 11 = 49 for the single hot spot of position 3 in LaterPositionsAndTheSeriesArray.
  EXPECT_EQ(Lines_(tms.end() - 3, tms.end()),
            (Lines_{" Member  LC  Pos Time  Time(s)     Hotspot stresses",
                    " M1                 step     T              1          3          5",
                    " " + std::string(71, '-')}));
  // The work array: 34 steps, the larger of 3 hot spots and 3 positions,
  // 2 load cases, cleared.
  EXPECT_EQ(fat::kvfati.report.extents, (std::array<std::int32_t, 3>{34, 3, 2}));
}

// Checks the title above the damage table for the options other than 2, which the damage heading
// test covers. An unknown option prints neither a title nor its underline.
TEST_F(ThReport, DamageTitleByFatigueTimeOption) {
  struct Case {
    std::int32_t option;
    const char* title;  // none: nullptr
  };
  const Case cases[] = {{0, "Fatigue Damage per Unit Time (s):"},
                        {1, "Fatigue Damage for Time Series Duration:"},
                        {3, "Fatigue Damage for Target Fatigue Life = 20.0 Years:"},
                        {4, "Fatigue Damage for User Time = 1.5 Years:"},
                        {7, nullptr}};
  HeadingCases(*this);
  // The two settings are quoted in the titles of options 3 and 4, as 20.0 and 1.5 years.
  setlb::DACHRC("FATIGUE LIFE", 20.0f);
  setlb::DACHRC("DURATION TIME FATIGUE DAMAGE", 1.5f);
  for (const Case& c : cases) {
    setlb::DACHIC("FATIGUE TIME OPTION", c.option);
    Open(true, false, false);
    ASSERT_EQ(Header(1, true), 0);
    Lines_ got = Close(".DMP");
    // Protects the iterator step below, which would leave the list if it had fewer than four
    // records.
    ASSERT_GE(got.size(), 4u);
    got.erase(got.begin(), got.end() - 4);
    // A std::string must not be built from a null pointer, so the case without a title gets an
    // empty one.
    const std::string title = c.title == nullptr ? "" : c.title;
    const Lines_ tail = {"  ", " Member   LC  Pos Name              Joint    Hotspot Damage", " " + std::string(65, '-')};
    // Without title and underline the last three records are the blank one and the column heading.
    // The first of the four then belongs to the table above and is not compared.
    if (c.title == nullptr) {
      EXPECT_EQ(Lines_(got.begin() + 1, got.end()), tail) << c.option;
      continue;
    }
    // The underline must be as long as the title, so its length is taken from the text of each
    // case.
    EXPECT_EQ(got, (Lines_{" " + title, " " + std::string(title.size(), '-'), tail[1], tail[2]})) << c.option;
  }
}

// Follows the stress array through a series of headers: it is created, kept, left alone and
// finally resized and cleared, while the .TMS file shows which of the calls wrote a heading.
TEST_F(ThReport, LaterPositionsAndTheSeriesArray) {
  HeadingCases(*this);
  // The worst-hot-spot mode: no series heading, the array one column per
  // position; equal extents keep its contents, other ones clear it.
  setlb::DACHIC("DUMP TIME STRESS ALL", 0);
  Open(false, true, false);
  ASSERT_EQ(Header(1, true), 0);
  // The 3 columns come from the 3 positions here, one worst hot spot each.
  EXPECT_EQ(fat::kvfati.report.extents, (std::array<std::int32_t, 3>{34, 3, 2}));
  // A mark in the last element of the array; it survives the next header only if that call does
  // not clear the array.
  fat::kvfati.report.Stress(34, 3, 2) = 7.0f;
  ASSERT_EQ(Header(2, false), 0);
  EXPECT_EQ(fat::kvfati.report.Stress(34, 3, 2), 7.0f);
  // Any other value of the setting leaves the array and writes nothing.
  setlb::DACHIC("DUMP TIME STRESS ALL", 5);
  // The changed step count would give other extents, so the unchanged 34 below shows that the
  // header did not touch the array in this mode.
  m.nstep = 10;
  ASSERT_EQ(Header(2, false), 0);
  EXPECT_EQ(fat::kvfati.report.extents, (std::array<std::int32_t, 3>{34, 3, 2}));
  // The all-hot-spots mode: position 3 has one flagged hot spot of 2 (no
  // separator after it, the last of the position), 3 columns still.
  setlb::DACHIC("DUMP TIME STRESS ALL", 1);
  ASSERT_EQ(Header(3, false), 0);
  // One flagged hot spot against three positions: the larger number is used, so there are 3
  // columns, now with 10 steps.
  EXPECT_EQ(fat::kvfati.report.extents, (std::array<std::int32_t, 3>{10, 3, 2}));
  EXPECT_EQ(fat::kvfati.report.Stress(10, 3, 2), 0.0f);
  // The heading block of 20 records, then the heading of position 3 only.
  const Lines_ tms = Close(".TMS");
  // 20 records of the member's block plus 5 of the series heading. The two worst-hot-spot headers
  // and the one with setting 5 added no series heading, or the file would be longer.
  ASSERT_EQ(tms.size(), 25u);
  EXPECT_EQ(tms[19], "  ");
  EXPECT_EQ(Lines_(tms.begin() + 20, tms.end()),
            (Lines_{" Time fatigue stress series:", " ---------------------------",
                    " Member  LC  Pos Time  Time(s)     Hotspot stresses",
                    " M1                 step     T              2", " " + std::string(49, '-')}));
}

// ---- the damage rows --------------------------------------------------------------

TEST_F(ThReport, DamageRowsAndTheWorstDamage) {
  Cases(1, 2);
  Member3({0.0f}, {4}, {{4}}, {"RYX-D"});
  // KQTHDR is not called in this test, so the name and joint that it would return are set by hand.
  names[0].assign("CHORD-SIDE");
  joints[0].assign("J1");
  // With the damage dump off a row writes nothing.
  Open(false, true, false);
  fat::ThReportCall c = Call(1, 1, {4});
  // The load case is given by its index 1; the row prints its number 101 from column 5.
  c.lc = 1;
  c.hot = 4;
  c.damage = 1.234567e-3f;
  EXPECT_EQ(fat::KQTPRT(m, c), 0);
  EXPECT_TRUE(Close(".TMS").empty());
  Open(true, false, false);
  EXPECT_EQ(fat::KQTPRT(m, c), 0);
  fat::DirectionWorst w;
  // Unlike the load case index above, this is the printed number itself.
  w.direction = 101;
  w.position = 1;
  w.hotSpot = 4;
  w.posText.assign("CHORD-SIDE");
  w.jointText.assign("J1");
  fat::ThReportCall c3 = Call(3, 2, {});
  // The record holds a pointer, so w has to live until KQTPRT has returned.
  c3.worst = &w;
  c3.damage = 2.5e-7f;
  EXPECT_EQ(fat::KQTPRT(m, c3), 0);
  const Lines_ got = Close(".DMP");
  const std::string heading = " Member   LC  Pos Name              Joint    Hotspot Damage";
  EXPECT_EQ(got, (Lines_{" M1       101 1   CHORD-SIDE        J1       4       1.2345670E-03", " Worst Damage of Member:",
                         " -----------------------", heading,
                         " M1       101 1   CHORD-SIDE        J1       4       2.5000000E-07"}));
  // Each field starts at the column of its word in the heading.
  for (const char* word : {"Member", "LC", "Pos", "Name", "Joint", "Hotspot", "Damage"}) {
    // The blank that starts each record gives every word an index of at least 1, so the look at
    // the character before it is valid.
    const std::size_t at = heading.find(word);
    EXPECT_NE(got[0][at], ' ') << word;
    EXPECT_EQ(got[0][at - 1], ' ') << word;
  }
}

// ---- the stress series and extremes ----------------------------------------------

TEST_F(ThReport, SeriesAndExtremesOfAPosition) {
  // Position 2 of 2, hot spots 1 and 4; load case 101 ends at 2 s (one
  // digit before the point), 102 at 20 s (two).  Equal largest stresses
  // keep the earlier step and, between the hot spots, the earlier one.
  Cases(2, 3);
  // Column 8 is the end of the executed range and sets the width of the time field: 2 s needs one
  // digit before the point, 20 s needs two, which moves 5.000 one column to the right in the rows
  // of load case 102.
  Row(1, 8, 2.0f);
  Row(2, 8, 20.0f);
  Times(1, {0, 1, 2});
  Times(2, {5, 15, 20});
  Member3({0.0f, 1.0f}, {4, 4}, {{1}, {1, 4}}, {"RYX-D", "RYX-D"});
  // Hot spot 1 of load case 101 reaches 30 at steps 2 and 3, and hot spot 4 reaches 30 at step 3
  // in both load cases. The constant series of 7 has its maximum and its minimum at step 1.
  Series(3, 2, 2, {{{10, 30, 30}, {-2, -5, 30}}, {{7, 7, 7}, {0, -8, 30}}});
  Below(2, 2, 2, true);
  // Start values for the search, the first entry for the maximum and the second for the minimum;
  // any ordinary stress replaces them.
  fat::kvfati.report.extremes[0].value = -1.0e30f;
  fat::kvfati.report.extremes[1].value = 1.0e30f;
  Open(false, true, false, 3);
  EXPECT_EQ(fat::KQTPRT(m, Call(2, 2, {1, 4})), 0);
  EXPECT_EQ(fat::FatigueFilesClose(fat::FatigueRunKind::kTimeHistory, 3), 0);
  const Lines_ series = {
      " M1       101  2    1      0.000         1.000E+01 -2.000E+00",
      " M1       101  2    2      1.000         3.000E+01 -5.000E+00",
      " M1       101  2    3      2.000         3.000E+01  3.000E+01",
      "  ",
      " M1       102  2    1       5.000        7.000E+00  0.000E+00",
      " M1       102  2    2      15.000        7.000E+00 -8.000E+00",
      " M1       102  2    3      20.000        7.000E+00  3.000E+01",
      "  ",
  };
  Lines_ tms = series;
  // The extremes come in pairs, maximum then minimum, for each hot spot in turn, and the stress
  // stands in the column of its hot spot.
  tms.insert(tms.end(), {
      " Max and min hotspot stresses of current member position:",
      " --------------------------------------------------------",
      " M1       101  2    2      1.000         3.000E+01",
      " M1       101  2    1      0.000         1.000E+01",
      " M1       101  2    3      2.000                    3.000E+01",
      " M1       101  2    2      1.000                   -5.000E+00",
      " M1       102  2    1       5.000        7.000E+00",
      " M1       102  2    1       5.000        7.000E+00",
      " M1       102  2    3      20.000                   3.000E+01",
      " M1       102  2    2      15.000                  -8.000E+00",
      "  ",
  });
  EXPECT_EQ(FatigueFileLines("CASE-A.TMS"), tms);
  // The .csv file: the series lines, no extremes.
  EXPECT_EQ(FatigueFileLines("CASE-A.csv"), (Lines_{
                                                " M1;      101 ;2  ; 1     ;0.000     ;   1.000E+01;-2.000E+00",
                                                " M1;      101 ;2  ; 2     ;1.000     ;   3.000E+01;-5.000E+00",
                                                " M1;      101 ;2  ; 3     ;2.000     ;   3.000E+01; 3.000E+01",
                                                "  ",
                                                " M1;      102 ;2  ; 1     ; 5.000    ;   7.000E+00; 0.000E+00",
                                                " M1;      102 ;2  ; 2     ;15.000    ;   7.000E+00;-8.000E+00",
                                                " M1;      102 ;2  ; 3     ;20.000    ;   7.000E+00; 3.000E+01",
                                                "  ",
                                            }));
  const auto& x = fat::kvfati.report.extremes;
  // The maximum over both load cases stays with the first place that reached it, step 2 of hot
  // spot 1 in load case 101; later equal values do not replace it. The minimum moves on from -5 in
  // load case 101 to -8 in 102.
  EXPECT_EQ(x[0].value, 30.0f);
  EXPECT_EQ(x[0].step, 2);
  EXPECT_EQ(x[0].time, 1.0f);
  EXPECT_EQ(x[0].position, 2);
  EXPECT_EQ(x[0].hotSpot, 1);
  EXPECT_EQ(x[0].loadCase, 101);
  EXPECT_EQ(x[1].value, -8.0f);
  EXPECT_EQ(x[1].step, 2);
  EXPECT_EQ(x[1].hotSpot, 4);
  EXPECT_EQ(x[1].loadCase, 102);
}

TEST_F(ThReport, AlignedTimeField) {
  // The time field ends at column 36 of the all-hot-spots lines; it starts
  // NW - d columns after column 27, NW from the end of the executed range,
  // else from the last time of the record, else 3.
  struct Case {
    float end, last, t;
    int from;
    const char* text;
  };
  // With an end of 150 s, three digits, the time 5 s with one digit starts at 27 + 3 - 1 = 29 and
  // 150 s at 27 + 3 - 3 = 27. The long 1234.500 needs 8 columns and so starts at 29 to end at 36.
  const Case cases[] = {
      {150.0f, 0.0f, 5.0f, 29, "5.000"},     {150.0f, 0.0f, 150.0f, 27, "150.000"},
      {0.0f, 0.0f, 5.0f, 30, "5.000"},       {0.0f, 20.0f, 5.0f, 28, "5.000"},
      {0.05f, 0.0f, 0.02f, 26, "0.020"},     {2.0e6f, 0.0f, 1234.5f, 29, "1234.500"},
  };
  for (const Case& c : cases) {
    Cases(1, 1);
    Row(1, 8, c.end);
    Row(1, 2, c.last);
    Times(1, {c.t});
    Member3({0.5f}, {1}, {{1}}, {"RYX-D"});
    Series(1, 1, 1, {{{1.0f}}});
    Below(1, 1, 1, false);
    Open(false, true, false);
    EXPECT_EQ(fat::KQTPRT(m, Call(2, 1, {1})), 0);
    const Lines_ got = Close(".TMS");
    // Stops the test before the first record is read when the file came out empty.
    ASSERT_FALSE(got.empty());
    const std::string& l = got[0];
    const std::size_t from = static_cast<std::size_t>(c.from);  // the blank shifts by one
    EXPECT_EQ(l.substr(from, std::string(c.text).size()), c.text) << c.t << " " << c.end;
    // The blank in front shows that the number really starts at this column and has no further
    // digit to its left.
    EXPECT_EQ(l[from - 1], ' ') << c.t << " " << c.end;
  }
}

TEST_F(ThReport, NoStepsGiveEmptyExtremes) {
  // Zero steps leave the time and stress arrays empty, so the report must not read a first or last
  // time from them.
  Cases(1, 0);
  Member3({0.5f}, {1}, {{1}}, {"RYX-D"});
  Series(0, 1, 1, {});
  Below(1, 1, 1, false);
  Open(false, true, false, 3);
  fat::kvfati.report.extremes[0].value = -1.0e30f;
  fat::kvfati.report.extremes[1].value = 1.0e30f;
  EXPECT_EQ(fat::KQTPRT(m, Call(2, 1, {1})), 0);
  EXPECT_EQ(fat::FatigueFilesClose(fat::FatigueRunKind::kTimeHistory, 3), 0);
  // No stress replaces the start values, so the maximum is printed as -1.000E+30 and the minimum
  // as 1.000E+30, both with step 0 and time 0. The .csv file gets just the blank record of the
  // load case.
  EXPECT_EQ(FatigueFileLines("CASE-A.TMS"),
            (Lines_{"  ", " Max and min hotspot stresses of current member position:",
                    " --------------------------------------------------------",
                    " M1       101  1    0         0.000     -1.000E+30",
                    " M1       101  1    0         0.000      1.000E+30", "  "}));
  EXPECT_EQ(FatigueFileLines("CASE-A.csv"), (Lines_{"  "}));
}

// Runs the member-wide report in one call, series, extremes and ranges, with one column per
// position in place of one per hot spot.
TEST_F(ThReport, WorstHotSpotSeriesAndRanges) {
  // Two positions, their worst hot spots 0 (labelled 1) and 12; ranges of
  // position 1 only, sorted.
  setlb::DACHIC("DUMP TIME STRESS ALL", 0);
  kvunit.lsort = strlib::kTrue;
  Cases(1, 2);
  Row(1, 8, 1.0f);
  Times(1, {0, 1});
  Member3({0.0f, 1.0f}, {24, 24}, {{3}, {12}}, {"RYX-D", "RYX-D"});
  Series(2, 2, 1, {{{1.5f, -2.5f}, {3.0f, 4.0f}}});
  Below(1, 1, 2, true);
  // Position 1 has one range and position 2 none. The table has room for 2 rows but prints 1, the
  // largest count; the .TMS file leaves the missing range blank and the .csv file writes
  // 0.000E+00.
  Ranges(2, 2, 1, {{{5.0f}, {}}});
  // A worst hot spot of 0 is labelled 1, as the second heading line says; the number stored with
  // the extremes stays 0, as the last check of this test shows.
  whs = {0, 12};
  Open(false, true, true, 3);
  fat::ThReportCall c = Call(3, 3, {});
  // The empty list of Call gave 0 hot spots; the member-wide table counts one per position.
  c.nhs = 1;
  // The series runs from 0 to 1 s and so has the same length as the fatigue duration, which leaves
  // the cycle count unchanged at 1.
  c.fdur = 1.0f;
  EXPECT_EQ(fat::KQTPRT(m, c), 0);
  EXPECT_EQ(fat::FatigueFilesClose(fat::FatigueRunKind::kTimeHistory, 3), 0);
  const std::string labels = "1 / 1      2 / 12";
  EXPECT_EQ(FatigueFileLines("CASE-A.TMS"),
            (Lines_{
                " Time fatigue stresses of worst damaged hotspot of the member positions:",
                " (Stress series of 1. hotspot printed if zero damage in position)",
                " -----------------------------------------------------------------------",
                " Member  LC  Time  Time(s)     Stresses of Position / Worst Hotspot",
                " M1            step     T            " + labels,
                " ------------------------------------------------------ ",
                " M1       101  1      0.000         1.500E+00  3.000E+00",
                " M1       101  2      1.000        -2.500E+00  4.000E+00",
                "  ",
                " Max and min stresses of member positions worst damaged hotspot:",
                " ---------------------------------------------------------------",
                " M1       101  1      0.000         1.500E+00",
                " M1       101  2      1.000        -2.500E+00",
                " M1       101  2      1.000                    4.000E+00",
                " M1       101  1      0.000                    3.000E+00",
                "  ",
                " Rainflow counting stress ranges sorted:",
                " Printed when max hotspot stress > 1.000E-04",
                " --------------------------------------------",
                "                                   Sorted Stress Ranges of Position / Worst Hotspot        ",
                " Member   LC   Range order           " + labels,
                " ------------------------------------------------------",
                " M1       101  1                    5.000E+00",
                " Number of stress cycles:",
                " -Time series length  1.000E+00:            1",
                " -Fatigue duration    1.000E+00:    1.000E+00",
                "  ",
            }));
  EXPECT_EQ(FatigueFileLines("CASE-A.csv"),
            (Lines_{
                " Time fatigue stresses of worst damaged hotspot of the member positions:",
                " (Stress series of 1. hotspot printed if zero damage in position)",
                " -----------------------------------------------------------------------",
                " Member;  LC;  Time;  Time(s);     Stresses of Position / Worst Hotspot",
                " M1;        ;  step;           ;     1 / 1;     2 / 12",
                " M1;      101 ;1     ;0.000     ;   1.500E+00; 3.000E+00",
                " M1;      101 ;2     ;1.000     ;  -2.500E+00; 4.000E+00",
                " Rainflow counting stress ranges sorted:",
                " Printed when max hotspot stress > 1.000E-04",
                " --------------------------------------------",
                "                                   Sorted Stress Ranges of Position / Worst Hotspot        ",
                " Member;  LC; ;                 ;    1 / 1;     2 / 12",
                " M1      ;101;;1     ;              5.000E+00; 0.000E+00",
                " Number of stress cycles:",
                " -Time series length;;1.000E+00:;;          1;         0",
                " -Fatigue duration  ;;1.000E+00:;;  1.000E+00; 0.000E+00",
                "  ",
            }));
  // The shared extremes start anew and name the table's hot spot.
  EXPECT_EQ(fat::kvfati.report.extremes[0].value, 4.0f);
  EXPECT_EQ(fat::kvfati.report.extremes[0].position, 2);
  EXPECT_EQ(fat::kvfati.report.extremes[0].hotSpot, 12);
  EXPECT_EQ(fat::kvfati.report.extremes[1].hotSpot, 0);
}

// ---- the range tables --------------------------------------------------------------

TEST_F(ThReport, RangeTableOfAPosition) {
  // Hot spots 1 and 4 of position 2: 3 and 1 ranges in load case 101, none
  // in 102; series of 2 s, fatigue duration 4 s.
  Cases(2, 3);
  Times(1, {0, 1, 2});
  Times(2, {0, 1, 2});
  Member3({0.0f, 1.0f}, {4, 4}, {{1}, {1, 4}}, {"RYX-D", "RYX-D"});
  // The cleared flag is the last one, yet load case 101 gets its table as well, so one series
  // above the level opens the tables of both load cases.
  Below(2, 2, 2, true);
  // The ranges are given out of order and must be printed as 40, 20, 50, because sorting is off.
  Ranges(3, 2, 2, {{{40, 20, 50}, {10}}, {{}, {}}});
  Open(false, false, true, 3);
  fat::ThReportCall c = Call(2, 2, {1, 4});
  // The cycles are scaled by fatigue duration over series length: 3 ranges become 3 * 4 / 2 = 6
  // and 1 range becomes 2.
  c.fdur = 4.0f;
  EXPECT_EQ(fat::KQTPRT(m, c), 0);
  EXPECT_EQ(fat::FatigueFilesClose(fat::FatigueRunKind::kTimeHistory, 3), 0);
  const Lines_ top = {
      " Rainflow counting stress ranges unsorted:",
      " Printed when max hotspot stress > 1.000E-04",
      " --------------------------------------------",
      "                                          Hotspot stress ranges - Unsorted       ",
  };
  Lines_ tms = top;
  // Load case 102 has no ranges, so its column heading and rows are left out and only the block of
  // cycle counts remains, empty here and filled with zeros in the .csv file.
  tms.insert(tms.end(), {
      " Member   LC   Pos  Range order             1          4",
      " ------------------------------------------------------------",
      " M1       101  2    1                    4.000E+01  1.000E+01",
      " M1       101  2    2                    2.000E+01",
      " M1       101  2    3                    5.000E+01",
      " Number of stress cycles:",
      " -Time series length    2.000E+00:               3          1",
      " -Fatigue duration      4.000E+00:       6.000E+00  2.000E+00",
      "  ",
      " Number of stress cycles:",
      " -Time series length    2.000E+00:",
      " -Fatigue duration      4.000E+00:",
      "  ",
  });
  EXPECT_EQ(FatigueFileLines("CASE-A.TMS"), tms);
  Lines_ csv = top;
  csv.insert(csv.end(), {
      " Member;  LC;  Pos;     ;;                  1;         4",
      " M1;      101 ;2  ;;1     ;              4.000E+01; 1.000E+01",
      " M1;      101 ;2  ;;2     ;              2.000E+01; 0.000E+00",
      " M1;      101 ;2  ;;3     ;              5.000E+01; 0.000E+00",
      " Number of stress cycles:",
      " -Time series length;;; 2.000E+00:;;             3;         1",
      " -Fatigue duration  ;;; 4.000E+00:;;     6.000E+00; 2.000E+00",
      "  ",
      " Number of stress cycles:",
      " -Time series length;;; 2.000E+00:;;             0;         0",
      " -Fatigue duration  ;;; 4.000E+00:;;     0.000E+00; 0.000E+00",
      "  ",
  });
  EXPECT_EQ(FatigueFileLines("CASE-A.csv"), csv);
}

TEST_F(ThReport, RangesOfSeriesBelowTheLevel) {
  // No stress of the member above the level: the note alone, to the .TMS
  // file only; the member-wide table names every position.
  Cases(1, 3);
  Member3({0.0f, 0.5f, 1.0f}, {1, 1, 1}, {{1}, {1}, {1}}, {"RYX-D", "RYX-D", "RYX-D"});
  // All flags stay at 1, so not one range table may be printed.
  Below(1, 1, 3, false);
  Ranges(3, 3, 1, {{{}, {}, {}}});
  Open(false, false, true, 3);
  // Position 3 in the mode for one position; its note must name that position.
  EXPECT_EQ(fat::KQTPRT(m, Call(2, 3, {1})), 0);
  // Changed while the file is open, so the member-wide note, with "All" in place of the position
  // number, follows in the same file.
  setlb::DACHIC("DUMP TIME STRESS ALL", 0);
  whs = {1, 1, 1};
  fat::ThReportCall c = Call(3, 4, {});
  c.nhs = 1;
  EXPECT_EQ(fat::KQTPRT(m, c), 0);
  EXPECT_EQ(fat::FatigueFilesClose(fat::FatigueRunKind::kTimeHistory, 3), 0);
  const std::string note = ": All stresses are below stress limit. No stress ranges are printed.";
  // The note is written as a record of fixed length, a blank and 80 characters, so the expected
  // text is padded; the note for position 3 has 75 characters before the padding.
  const auto fixed = [](std::string s) {
    s.resize(81, ' ');
    return s;
  };
  const Lines_ head = {" Rainflow counting stress ranges unsorted:", " Printed when max hotspot stress > 1.000E-04",
                       " " + std::string(44, '-')};
  Lines_ want = head;
  want.push_back(fixed(" Pos. 3" + note));
  want.insert(want.end(), head.begin(), head.end());
  want.push_back(fixed(" Pos. All" + note));
  EXPECT_EQ(FatigueFileLines("CASE-A.TMS"), want);
  EXPECT_TRUE(FatigueFileLines("CASE-A.csv").empty());
}

}  // namespace
}  // namespace fattest
