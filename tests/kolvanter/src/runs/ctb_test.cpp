// The run record and the code-check text record of a run: written when the
// run is created, read back for printing, with every layout checked field
// by field.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "ds/settings/setlb.h"
#include "kolvanter/src/rowstore/rowstore.h"
#include "kolvanter/src/runs/runs.h"
#include "tests/kolvanter/src/runs/layout_cases.h"
#include "tests/kolvanter/src/runs/runs_fixture.h"

namespace runstest {
namespace {

using Lines_t = std::vector<std::string>;

// What CTBGET gives back, with the texts cut at their used length.
struct Layout {
  // The -9 starts are values no test expects, so an output that CTBGET leaves unset fails its
  // comparison.
  std::int32_t status = -9, nhead = -9, mfl = -9, nfld = -9;
  std::vector<std::int32_t> flags;
  std::vector<std::string> headings, names, texts, formats;
};

// Reads one layout with CTBGET into buffers for 48 fields and five heading lines, then cuts each
// buffer at the counts that came back. Padded only lengthens a short name to eight characters, so
// callers pass run names already right-justified, as in "      R1".
Layout Get(std::string_view run, std::string_view level, std::int32_t fill = 7) {
  Layout l;
  // The default fill 7 is neither of the flag values 0 and 1, so flags that CTBGET did not write
  // stay recognisable.
  std::vector<std::int32_t> flags(48, fill);
  // The '#' fill tells text that was never written from blanks that were. The 48 here and in the
  // flags must cover the largest layout, since the slices below are taken by the returned nfld.
  std::string head(5 * 72, '#'), names(48 * 10, '#'), texts(48 * 72, '#'), formats(48, '#');
  rowstore::CTBGET(strlib::Padded(run, 8), level, flags, ds::DsTexts{head, 72}, l.nhead, l.mfl,
               l.nfld, ds::DsTexts{names, 10}, ds::DsTexts{texts, 72}, ds::DsTexts{formats, 1},
               l.status);
  // Entry i starts at i * len in one long string: with names of length 10, the third name (i = 2)
  // is characters 20 to 29. Its padding is trimmed, so a blank field becomes an empty string.
  const auto cut = [](const std::string& all, std::int32_t len, std::int32_t n) {
    std::vector<std::string> v;
    for (std::int32_t i = 0; i < n; ++i)
      v.emplace_back(strlib::Trimmed(std::string_view(all).substr(static_cast<std::size_t>(i * len),
                                                                  static_cast<std::size_t>(len))));
    return v;
  };
  l.headings = cut(head, 72, std::max(l.nhead, 0));
  l.names = cut(names, 10, std::max(l.nfld, 0));
  l.texts = cut(texts, 72, std::max(l.nfld, 0));
  l.formats = cut(formats, 1, std::max(l.nfld, 0));
  // Without the max, a count still at -9 would put the end of the range before its beginning.
  l.flags.assign(flags.begin(), flags.begin() + std::max(l.nfld, 0));
  return l;
}

// Turns flags into 1-based field numbers, so {1, 0, 1} gives {1, 3}. A flag that is neither 0 nor
// 1 is reported as a failure and the scan goes on, which also catches flags left at the fill
// value.
std::vector<std::int32_t> Ones(const std::vector<std::int32_t>& flags) {
  std::vector<std::int32_t> v;
  for (std::size_t k = 0; k < flags.size(); ++k) {
    if (flags[k] == 1) v.push_back(static_cast<std::int32_t>(k + 1));
    else EXPECT_EQ(flags[k], 0) << "field " << k + 1;
  }
  return v;
}

class RunHead : public RunsTest {
 protected:
  void SetUp() override {
    RunsTest::SetUp();
    // These two settings supply the superelement and load set in the third heading line. A test
    // that needs other values sets them again before the layout is written.
    setlb::DACHTC("SUPERELEMENT", "TOP");
    setlb::DACHTC("LOADSET", "LS1");
  }
  // Takes the code before the type, while MakeRun takes the type first. Both are plain texts, so a
  // swapped pair would still compile.
  static std::int32_t Put(std::string_view name, std::string_view code, std::string_view type) {
    return MakeRun(name, type, code, "Yield of the topside", "LS1", 0.25f);
  }
};

TEST_F(RunHead, TheHeadWrittenIsTheHeadReadBack) {
  const std::int32_t irec = Put("      R1", "API-AISC-WSD", "YIELD");
  ASSERT_GT(irec, 0);
  EXPECT_EQ(GetInt("RUN.KEY", irec), kolvanter::session::kvunit.isess);
  // The length of each buffer decides how much GTRUN fills, and the '#' fill shows that the rest
  // of a field is overwritten with blanks.
  std::string name = "      R1", text(72, '#'), code(16, '#'), type(16, '#'), ls(4, '#');
  float strlim = -1.0f;
  std::int32_t rec = 0;
  runs::GTRUN("GET", name, text, code, type, ls, strlim, rec);
  EXPECT_EQ(rec, irec);
  EXPECT_EQ(name, "      R1");
  EXPECT_EQ(text, strlib::Padded("Yield of the topside", 72));
  EXPECT_EQ(code, strlib::Padded("API-AISC-WSD", 16));
  EXPECT_EQ(type, strlib::Padded("YIELD", 16));
  EXPECT_EQ(ls, "LS1 ");  // a shorter buffer gets the first characters
  EXPECT_FLOAT_EQ(strlim, 0.25f);
  EXPECT_GT(CtbRecord("      R1"), 0);
  EXPECT_TRUE(Lines().empty());
}

TEST_F(RunHead, AnUnknownRunIsNotFoundAndTheArgumentsStay) {
  std::string name = "      ZZ", text(72, '#'), code(16, '#'), type(16, '#'), ls(16, '#');
  float strlim = -1.0f;
  // Starting at 5 proves that the -1 for an unknown run is written by GTRUN, while the other
  // arguments keep their fill.
  std::int32_t rec = 5;
  runs::GTRUN("GET", name, text, code, type, ls, strlim, rec);
  EXPECT_EQ(rec, -1);
  EXPECT_EQ(name, "      ZZ");
  EXPECT_EQ(text, std::string(72, '#'));
  EXPECT_EQ(type, std::string(16, '#'));
  EXPECT_FLOAT_EQ(strlim, -1.0f);
}

TEST_F(RunHead, ASecondRunOfTheSameNameIsRefused) {
  const std::int32_t first = Put("REDESIGN", "API-AISC-WSD", "PUNCH");
  ASSERT_GT(first, 0);
  // Called for its effect: it drops the messages so far, so the next comparison sees those of the
  // refused run alone.
  Lines();
  EXPECT_EQ(Put("REDESIGN", "API-AISC-WSD", "YIELD"), -1);
  EXPECT_EQ(Lines(), Lines_t{"Run REDESIGN already exists, cannot create."});
  EXPECT_EQ(Records("RUN"), 1);
  EXPECT_EQ(Records("CTB"), 1);
  // The run found by its name is still the first one, with its layout.
  EXPECT_EQ(RunRecord("REDESIGN"), first);
  // 24 fields is the punching layout of the first run; the yield layout of the same code has 16,
  // so a refused run that replaced the text record would show here.
  EXPECT_EQ(Get("REDESIGN", "FULL").nfld, 24);
}

TEST_F(RunHead, TheTextRecordOfAYieldRunAtEachPrintLevel) {
  Put("      R1", "API-AISC-WSD", "YIELD");
  const Layout full = Get("      R1", "FULL");
  EXPECT_EQ(full.status, 0);
  EXPECT_EQ(full.nhead, 3);
  EXPECT_EQ(full.nfld, 16);
  // Sixteen fields at eight to a line print as two lines.
  EXPECT_EQ(full.mfl, 8);
  EXPECT_EQ(full.headings, (Lines_t{"YIELD Check Results, API/AISC-WSD, 21th/9th",
                                    "Run:      Superelement:     Loadset:",
                                    "R1        TOP               LS1"}));
  EXPECT_EQ(full.flags, std::vector<std::int32_t>(16, 1));
  // SUMMARY picks the first three fields of each of the two print lines: 1 to 3 and 9 to 11.
  EXPECT_EQ(Ones(Get("      R1", "SUMMARY").flags), (std::vector<std::int32_t>{1, 2, 3, 9, 10, 11}));
  // The print level counts on its first four characters.
  EXPECT_EQ(Get("      R1", "FULL-STATIC").flags, std::vector<std::int32_t>(16, 1));
  // These two levels are recognised and write zeros over the fill of 7, unlike an unknown level,
  // which writes no flags at all.
  for (std::string_view level : {"MEDIUM", "BRIEF"})
    EXPECT_EQ(Get("      R1", level).flags, std::vector<std::int32_t>(16, 0)) << level;
  // Another level leaves the caller's flags; the rest is read all the same.
  for (std::string_view level : {"full", "NONE"}) {
    // Lower-case "full" counts as unknown because the level is compared with its case.
    const Layout l = Get("      R1", level, 7);
    EXPECT_EQ(l.flags, std::vector<std::int32_t>(16, 7)) << level;
    EXPECT_EQ(l.nfld, 16) << level;
    EXPECT_EQ(l.names[0], "UsfNorm") << level;
  }
}

TEST_F(RunHead, TheValueLineStandsUnderItsLabels) {
  // Both values are 16 characters long, the widest case for the heading: the superelement fills
  // columns 11 to 26 and the load set still starts in column 29, under its label.
  setlb::DACHTC("SUPERELEMENT", "SUPERELEMENT-16C");
  setlb::DACHTC("LOADSET", "LOADSET-SIXTEEN!");
  std::int32_t st = 5;
  rowstore::CTBDEF("     AB1", "NPD-NS3472", "YIELD", st);
  EXPECT_EQ(st, 0);
  const Layout l = Get("     AB1", "FULL");
  ASSERT_EQ(l.nhead, 3);
  EXPECT_EQ(l.headings[2], "AB1       SUPERELEMENT-16C  LOADSET-SIXTEEN!");
  // The heading shows the name left-justified, but the record keeps it right-justified, and that
  // is the form look-ups need.
  EXPECT_EQ(dbx::GetText(dbx::Resolve("CTB.NAM"), CtbRecord("     AB1"), 8), "     AB1");
}

TEST_F(RunHead, TheFatigueLayoutIsTitledByItsFatigueType) {
  for (std::string_view t : {"TIME HISTORY", "DETERMINISTIC"}) {
    // The first eight characters, "TIME HIS" and "DETERMIN", give each fatigue type a run name of
    // its own.
    const std::string run = strlib::Padded(t.substr(0, 8), 8);
    Put(run, t, "FATIGUE");
    const Layout l = Get(run, "SUMMARY");
    ASSERT_EQ(l.nhead, 3) << t;
    // The type is padded to 16 before the title text, so DETERMINISTIC with its 13 characters is
    // followed by four blanks, three of padding and one from the text.
    EXPECT_EQ(l.headings[0], strlib::Padded(t, 16) + " fatigue check results");
    EXPECT_EQ(l.mfl, 9);
    EXPECT_EQ(l.nfld, 27);
    // With nine fields to a line, the summary is exactly the first of three print lines.
    EXPECT_EQ(Ones(l.flags), (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  }
}

TEST_F(RunHead, AKnownCodeWithoutTheLayoutIsRefused) {
  struct Case {
    std::string_view code, type;
  };
  const Case cases[] = {{"API-AISC-WSD", "FATIGUE"}, {"NORSOK", "YIELD"},
                        {"NORSOK", "STABILITY"},     {"NOR-EURO", "PUNCH"},
                        {"NPD-NS3472", "MEMBER"},    {"NPD-NS3472", "HYDROSTATIC"},
                        {"STOCHASTIC", "YIELD"}};
  for (const Case& c : cases) {
    // The 5 is neither success nor refusal, so the -1 below has to come from CTBDEF.
    std::int32_t st = 5;
    rowstore::CTBDEF("      R9", strlib::Padded(c.code, 16), strlib::Padded(c.type, 16), st);
    EXPECT_EQ(st, -1) << c.code << c.type;
    EXPECT_EQ(Lines(), (Lines_t{"Cannot set up table definition for",
                                "Check type " + std::string(c.type),
                                "Practice   " + std::string(c.code)}));
    EXPECT_EQ(Records("CTB"), 0);
  }
  std::int32_t st = 5;
  rowstore::CTBDEF("      R9", "API-AISC-WSD", "FATIGUE", st);
  EXPECT_EQ(Level("Cannot set up table definition for"), 2);
  // Through the run-record writer: the run is made, without a layout.
  EXPECT_GT(Put("      R9", "API-AISC-WSD", "FATIGUE"), 0);
  // A run record can therefore exist without a text record, and readers must be ready for that.
  EXPECT_EQ(CtbRecord("      R9"), -1);
}

TEST_F(RunHead, ACodeOutsideTheTableWritesNothingSilently) {
  for (std::string_view code : {"EARTHQUAKE", "api-aisc-wsd", ""}) {
    std::int32_t st = 5;
    rowstore::CTBDEF("      R1", code, "YIELD", st);
    // For a code it does not know, CTBDEF leaves the status as the caller set it. A caller that
    // wants to notice this has to preset the status to a value CTBDEF does not return.
    EXPECT_EQ(st, 5) << code;
  }
  EXPECT_TRUE(Lines().empty());
  EXPECT_EQ(Records("CTB"), 0);
}

TEST_F(RunHead, ARunWithoutATextRecordHasNothingToRead) {
  Put("     EQ1", "EARTHQUAKE", "EARTHQUAKE");
  EXPECT_EQ(CtbRecord("     EQ1"), -1);
  const Layout l = Get("     EQ1", "FULL");
  EXPECT_EQ(l.status, 1);
  // Both counts are set to zero although nothing was found, so a loop over headings or fields
  // simply does not run.
  EXPECT_EQ(l.nhead, 0);
  EXPECT_EQ(l.nfld, 0);
  EXPECT_TRUE(Lines().empty());
}

// Every layout against its table: title, fields per line, names, formats
// and the SUMMARY set; texts as the print shows them for a few fields.
TEST_F(RunHead, EveryLayoutHoldsItsFields) {
  int n = 0;
  for (const LayoutCase& c : LayoutCases()) {
    // Numbering from 10 keeps two digits and so a name of eight characters: the 21 cases become
    // L10 to L30.
    const std::string run = "     L" + std::to_string(10 + n++);
    std::int32_t st = 5;
    rowstore::CTBDEF(run, strlib::Padded(c.code, 16), strlib::Padded(c.check, 16), st);
    ASSERT_EQ(st, 0) << c.code << " " << c.check;
    const Layout full = Get(run, "FULL");
    const Layout sum = Get(run, "SUMMARY");
    const std::string what = std::string(c.code) + " " + std::string(c.check);
    ASSERT_EQ(full.nhead, 3) << what;
    EXPECT_EQ(full.headings[0], c.title) << what;
    EXPECT_EQ(full.mfl, c.mfl) << what;
    std::string names, formats;
    for (std::size_t k = 0; k < full.names.size(); ++k) {
      // The bar between names keeps blank fields visible: a blank one in the middle shows as two
      // bars in a row.
      names += (k ? "|" : "") + full.names[k];
      formats += full.formats[k];
    }
    // The expected formats hold one letter per field, so their length is also the expected field
    // count.
    EXPECT_EQ(full.nfld, static_cast<std::int32_t>(c.formats.size())) << what;
    EXPECT_EQ(names, c.names) << what;
    EXPECT_EQ(formats, c.formats) << what;
    EXPECT_EQ(full.flags, std::vector<std::int32_t>(c.formats.size(), 1)) << what;
    EXPECT_EQ(Ones(sum.flags), c.summary) << what;
    EXPECT_EQ(Get(run, "MEDIUM").flags, std::vector<std::int32_t>(c.formats.size(), 0)) << what;
    // A blank field has a blank text too.
    for (std::size_t k = 0; k < full.names.size(); ++k)
      EXPECT_EQ(full.names[k].empty(), full.texts[k].empty()) << what << " field " << k + 1;
  }
  // Guards against a shortened case table; adding or removing a layout case means changing this
  // number.
  EXPECT_EQ(n, 21);
  EXPECT_TRUE(Lines().empty());
}

TEST_F(RunHead, FieldTextsAreKeptAsPrinted) {
  struct Case {
    std::string_view code, check;
    // Counted from 1 as in the printed field lists, hence the minus one at each index below.
    std::size_t field;
    std::string_view name, format, text;
  };
  const Case cases[] = {
      {"NPD-NS3472", "YIELD", 9, "Hotspot", "I", "Hotspot name corresponding to Usfac"},
      {"API-AISC-LRFD", "PUNCH", 20, "Method", "A",
       "Method used for joint type assignment (1=MAN,2=GEO,3=LOA)"},
      {"API-AISC-LRFD", "PUNCH", 17, "", "E", ""},
      {"API-AISC-LRFD", "PUNCH", 19, "", "E", ""},
      {"STOCHASTIC", "FATIGUE", 17, "QR", "F", "Marchall reduction factor applied on SCFs"},
      {"STOCHASTIC", "FATIGUE", 26, "SCFaxC", "F", "SCF for axial force at Crown  (Hotspot 7)"},
      {"API-AISC-WSD", "YIELD", 3, "UsfComb", "F",
       "Usage factor due to combined stress (general sections only)"},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string run = "     T" + std::to_string(10 + n++);
    std::int32_t st = 0;
    rowstore::CTBDEF(run, c.code, c.check, st);
    const Layout l = Get(run, "FULL");
    // Stops the test before field - 1 could index past the end of a layout that came back short or
    // empty.
    ASSERT_GE(l.names.size(), c.field);
    EXPECT_EQ(l.names[c.field - 1], c.name) << c.code << " " << c.field;
    EXPECT_EQ(l.formats[c.field - 1], c.format) << c.code << " " << c.field;
    EXPECT_EQ(l.texts[c.field - 1], c.text) << c.code << " " << c.field;
  }
  // The SUMMARY sets of two layouts, as the result prints select them.
  std::int32_t st = 0;
  rowstore::CTBDEF("      S1", "API-AISC-LRFD", "HYDROSTATIC", st);
  rowstore::CTBDEF("      S2", "NPD-NS3472", "YIELD", st);
  EXPECT_EQ(Ones(Get("      S1", "SUMMARY").flags),
            (std::vector<std::int32_t>{1, 2, 7, 8, 10, 15, 16, 18, 19}));
  // The set belongs to code and check together: yield under this code selects 1 to 4 and 9, while
  // under API-AISC-WSD it is 1 to 3 and 9 to 11.
  EXPECT_EQ(Ones(Get("      S2", "SUMMARY").flags), (std::vector<std::int32_t>{1, 2, 3, 4, 9}));
}

}  // namespace
}  // namespace runstest
