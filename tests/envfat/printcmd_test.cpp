// The library's print command and its SN-curve print: the whole print file
// of a few curves written through the print-table module, the branch rows
// each option pair gives, the thickness lines, the function record reader,
// and the dialog events of the print command.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "envfat/efcmdint.h"
#include "envfat/efprint.h"
#include "startup/print/zentas.h"
#include "startup/print/zentax.h"
#include "tests/envfat/cmd_fixture.h"
#include "tests/platform/temp_dir.h"
#include "tests/startup/print/print_fixture.h"

namespace eftest {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
namespace cmd = sealb::cmd;

// One SN curve as stored in table SNC.
struct PrintCurve {
  std::string name, text, opt1, opt2;
  std::vector<float> par, thi;
  float slk = 0.0f;
};

constexpr int kPrintCmdUnit = 23;

class EnvfatPrintTest : public EnvfatCmdTest {
 protected:
  void SetUp() override {
    EnvfatCmdTest::SetUp();
    sealb::EfPrintResetForTest();
    zentas::PageResetForTest();
    zentax::PtResetForTest();
    zentas::SetScreenOutput(nullptr, nullptr);
    zentas::INIPRM();
    int st = 0, dev = 0;
    zentax::PTINIT(0, st);
    ASSERT_EQ(st, 0);
    zentax::PTDDEV("FILE", kPrintCmdUnit, 0, dev, st);
    zentax::PTSDEV(dev, 60, 131, st);
    NextFile();
    zentax::PTNDEV("FILE", dev, st);
    ASSERT_EQ(st, 0);
    // The prints go to the print file.
    setlb::DACHIC("PRINT DESTIN", 2);
  }
  void TearDown() override {
    int st = 0;
    zentax::PTCLOS(true, 0, st);
    zentax::PtResetForTest();
    zentas::PageResetForTest();
    sealb::EfPrintResetForTest();
    EnvfatCmdTest::TearDown();
  }

  // Only the test's own curves are in the table.
  bool WithLibrary() const override { return false; }

  static void Store(const PrintCurve& c) {
    const cmd::Fld nam = cmd::Field("SNC.NAM");
    const std::int32_t rec = cmd::NewRecord(nam, cmd::Fld{}, 0);
    ASSERT_GT(rec, 0);
    cmd::PutText(nam, rec, c.name, 16);
    cmd::PutText(cmd::Field("SNC.TXT"), rec, c.text, 72);
    cmd::PutText(cmd::Field("SNC.TYP"), rec, "USER", 20);
    cmd::PutTexts(cmd::Field("SNC.OPT"), rec, {c.opt1, c.opt2}, 20);
    std::vector<float> par = c.par;
    par.resize(10, 0.0f);
    cmd::PutReals(cmd::Field("SNC.PAR"), rec, par);
    cmd::PutReals(cmd::Field("SNC.THI"), rec, c.thi);
    const cmd::Fld slk = cmd::Field("SNC.SLK");
    float v = c.slk;
    DSRV01(JPUT, slk.tab, rec, slk.fld, v);
  }

  // The print file of the next prints: EFPRI1.LIS, EFPRI2.LIS, ...
  void NextFile() {
    int st = 0;
    zentax::PTDFIL("FILE", dir_.path() + "/", "EFPRI" + std::to_string(++files_), st);
    ASSERT_EQ(st, 0);
  }

  // The print file, closed, and the next prints to a new one; the carriage-control column removed and the
  // page heading of the program (the lines before the table's title) left
  // out.
  std::vector<std::string> Printed() {
    int st = 0;
    zentax::PTCLOS(true, 0, st);
    std::vector<std::string> lines;
    for (const std::string& l : printtest::FileLines(dir_.File("EFPRI" + std::to_string(files_) + ".LIS")))
      lines.push_back(l.empty() || l == "\f" ? l : l.substr(1));
    NextFile();
    return lines;
  }

  // The print file from the table's title line on: the program's page
  // heading comes first.
  std::vector<std::string> From(std::string_view title) {
    const std::vector<std::string> all = Printed();
    std::size_t k = 0;
    while (k < all.size() && !all[k].starts_with(title)) ++k;
    EXPECT_LT(k, all.size()) << title;
    return {all.begin() + static_cast<std::ptrdiff_t>(k), all.end()};
  }

  // The block of a curve: from its name line to the blank line after its
  // thickness lines.
  std::vector<std::string> Block(std::string_view name) {
    const std::vector<std::string> all = Printed();
    const std::string head = strlib::Padded(name, 16) + " ";
    for (std::size_t k = 0; k < all.size(); ++k)
      if (all[k].starts_with(head)) {
        std::size_t end = k + 1;
        while (end < all.size() && all[end].find("Thickness correction:") == std::string::npos &&
               !all[end].starts_with(std::string(54, ' ') + "Exponent"))
          ++end;
        while (end + 1 < all.size() && all[end + 1].starts_with(std::string(54, ' '))) ++end;
        return {all.begin() + static_cast<std::ptrdiff_t>(k),
                all.begin() + static_cast<std::ptrdiff_t>(std::min(end + 2, all.size()))};
      }
    return {};
  }

  static int PrintOne(std::string_view name) {
    Names("Name", {std::string(name)}, 16);
    return Call(sealb::EFCPRI, "Pri+SNC+Acc");
  }

  kvtest::TempDir dir_;
  int files_ = 0;
};

// The curve of the planning read: m 3 through S 100 at log N 7, default
// tail, third branch aligned with the second.
const PrintCurve kDefaultTail{"DEF1", "Default tail curve", "Default tail", "Aligned with second",
                              {3, 100, 7, 13, 5, 0, 0, 17}, {25, 25, 0.25f}, 0.0f};

TEST_F(EnvfatPrintTest, WholePrintFileOfTwoCurves) {
  Store(kDefaultTail);
  Store({"ARB2", "Arbitrary tail curve", "Arbitrary tail", "Arbitrary tail",
         {3.5f, 52.3f, 6.5f, 12.512f, 4.5f, 30.1f, 7.6f, 14.25f, 6, 17.5f}, {32, 16, 0.2f},
         0.2f});
  Names("Name", {"DEF1", "ARB2"}, 16);
  EXPECT_EQ(Call(sealb::EFCPRI, "Pri+SNC+Acc"), 0);
  const std::string title = std::string(35, ' ') + "SN Curve";
  const std::vector<std::string> table = From(title);
  // Columns: Name 1-16, Branch 18-25, m 27-33 (F7.3), S 35-44 (E10.3),
  // LogN 46-52, LogA 54-60, logK 62-68, Std(lK) 70-76 (F7.4), blank 78.
  // logK = LogA + 2 Std(lK): 12.512 + 0.4.  The thickness values start in
  // column 66.
  const std::vector<std::string> expected = {
      title + std::string(115 - title.size(), ' ') + "SUB PAGE:     1",
      "",
      "",
      "",
      "NOMENCLATURE:",
      "",
      "Name        Name of the SN curve",
      "Branch      Current branch of the curve",
      "m           Inverse slope of the current branch of the curve",
      "S           Stress range at intersection with next branch",
      " LogN       Logarithm of number of cycles at branch intersection",
      "LogA        Logarithm of number of cycles for stress range = 1.0",
      "logK        Mean of log capacity (log(K0))",
      " Std(lK)    Stdv of log capacity (log(K0))",
      "",
      "",
      "Name             Branch      m        S        LogN   LogA    logK    Std(lK)",
      std::string(79, '-'),
      "DEF1             Default tail curve",
      "",
      "                 First      3.000  0.100E+03   7.000  13.000  13.000  None",
      "                 Second     5.000                     17.000",
      "",
      "                 Thickness correction: Standard T curve ThickRef 25.0",
      "",
      "ARB2             Arbitrary tail curve",
      "",
      "                 First      3.500  0.523E+02   6.500  12.512  12.912  0.2000",
      "                 Second     4.500  0.301E+02   7.600  14.250",
      "                 Third      6.000                     17.500",
      "",
      "                 Thickness correction: Arbitrary      ThickRef   32.0",
      "                                                      ThickCut   16.0",
      "                                                      Exponent   0.2",
      "",
  };
  EXPECT_THAT(table, ElementsAreArray(expected));
  EXPECT_TRUE(Lines().empty());
}

TEST_F(EnvfatPrintTest, BranchRowsFollowTheOptionTexts) {
  struct Case {
    std::string_view opt1, opt2;
    std::vector<std::string> rows;  // the lines between the two blank lines
  };
  const std::vector<Case> cases = {
      {"Default tail", "Aligned with second",
       {"                 First      3.000  0.100E+03   7.000  13.000  13.000  None",
        "                 Second     5.000                     17.000"}},
      {"Horisontal tail", "Aligned with second",
       {"                 First      3.000  0.100E+03   7.000  13.000  13.000  None",
        "                 Second     Horisontal tail"}},
      {"Arbitrary tail", "Horisontal tail",
       {"                 First      3.000  0.100E+03   7.000  13.000  13.000  None",
        "                 Second     5.000  0.500E+02   8.505  17.000",
        "                 Third      Horisontal tail"}},
      {"Arbitrary tail", "Arbitrary tail",
       {"                 First      3.000  0.100E+03   7.000  13.000  13.000  None",
        "                 Second     5.000  0.500E+02   8.505  17.000",
        "                 Third      9.000                     24.000"}},
  };
  for (const Case& c : cases) {
    sealb::EfPrintResetForTest();
    PrintCurve curve = kDefaultTail;
    curve.name = "OPT" + std::to_string(&c - cases.data());
    curve.opt1 = c.opt1;
    curve.opt2 = c.opt2;
    curve.par = {3, 100, 7, 13, 5, 50, 8.505f, 17, 9, 24};
    Store(curve);
    EXPECT_EQ(PrintOne(curve.name), 0);
    const std::vector<std::string> block = Block(curve.name);
    ASSERT_GE(block.size(), c.rows.size() + 3) << c.opt1 << " / " << c.opt2;
    const std::vector<std::string> rows(block.begin() + 2,
                                        block.begin() + 2 + static_cast<std::ptrdiff_t>(c.rows.size()));
    EXPECT_THAT(rows, ElementsAreArray(c.rows)) << c.opt1 << " / " << c.opt2;
    EXPECT_EQ(block[2 + c.rows.size()], "") << c.opt1 << " / " << c.opt2;
  }
}

TEST_F(EnvfatPrintTest, ThicknessCorrectionLines) {
  const std::string label = "                 Thickness correction:";
  struct Case {
    std::vector<float> thi;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {{25, 25, 0.25f}, {label + " Standard T curve ThickRef 25.0"}},
      {{25, 16, 0.25f},
       {label + " Arbitrary      ThickRef   25.0", std::string(54, ' ') + "ThickCut   16.0",
        std::string(54, ' ') + "Exponent   0.25"}},
      {{25, 25, 0}, {label + " None"}},
      // Reference and cut-off within a thousandth of the reference.
      {{40, 40.03f, 0.25f}, {label + " Standard T curve ThickRef 40.0"}},
  };
  for (const Case& c : cases) {
    sealb::EfPrintResetForTest();
    PrintCurve curve = kDefaultTail;
    curve.name = "THI" + std::to_string(&c - cases.data());
    curve.thi = c.thi;
    Store(curve);
    EXPECT_EQ(PrintOne(curve.name), 0);
    const std::vector<std::string> block = Block(curve.name);
    ASSERT_GE(block.size(), c.lines.size() + 1) << curve.name;
    const std::vector<std::string> got(block.end() - 1 - static_cast<std::ptrdiff_t>(c.lines.size()),
                                       block.end() - 1);
    EXPECT_THAT(got, ElementsAreArray(c.lines)) << curve.name;
    // Every value starts in column 66.
    for (const std::string& l : got) {
      if (l.size() > 65) {
        EXPECT_NE(std::isdigit(static_cast<unsigned char>(l[65])), 0) << l;
      }
    }
  }
}

TEST_F(EnvfatPrintTest, CapacityColumnsOnlyWithStochasticCurves) {
  Store(kDefaultTail);
  std::int32_t off = 0;
  sealb::EFSTOF("SET", off);
  EXPECT_EQ(PrintOne("DEF1"), 0);
  const std::vector<std::string> all = Printed();
  const auto has = [&](std::string_view t) {
    return std::find(all.begin(), all.end(), std::string(t)) != all.end();
  };
  EXPECT_TRUE(has("Name             Branch      m        S        LogN   LogA"));
  EXPECT_TRUE(has("                 First      3.000  0.100E+03   7.000  13.000"));
  for (const std::string& l : all) EXPECT_EQ(l.find("logK"), std::string::npos) << l;
}

TEST_F(EnvfatPrintTest, PrintRoutineStatuses) {
  Store(kDefaultTail);
  std::int32_t st = 9;
  sealb::EFPSNC(4, "DEF1", st);
  EXPECT_EQ(st, -1);
  sealb::EFPSNC(1, "DEF1", st);
  ASSERT_EQ(st, 0);
  // The user's stop ends a row at once; the table stays until "end".
  zentax::gPt.stopPrinting = true;
  sealb::EFPSNC(2, "DEF1", st);
  EXPECT_EQ(st, -1);
  zentax::gPt.stopPrinting = false;
  sealb::EFPSNC(3, "DEF1", st);
  EXPECT_EQ(st, 0);
  int table = 0, ps = 0;
  zentax::PTATAB(strlib::Padded("SNCURV", 10), table, ps);
  EXPECT_NE(ps, 0);
}

TEST_F(EnvfatPrintTest, FunctionRecordReader) {
  const std::vector<float> ten = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  const cmd::Fld nam = cmd::Field("FUN.NAM"), par = cmd::Field("FUN.PAR");
  for (const auto& [name, n] : {std::pair<std::string, int>{"TEN", 10}, {"THREE", 3}}) {
    const std::int32_t rec = cmd::NewRecord(nam, par, n);
    ASSERT_GT(rec, 0);
    cmd::PutText(nam, rec, name, 8);
    cmd::PutText(cmd::Field("FUN.TYP"), rec, "WAV-SPR-COS", 16);
    cmd::PutTexts(cmd::Field("FUN.TXT"), rec, {"Spreading " + name, "Second", "Third"}, 72);
    cmd::PutReals(par, rec, std::span<const float>(ten).first(static_cast<std::size_t>(n)));
  }
  std::string type(16, '?'), text(3 * 72, '?');
  std::int32_t scale[2] = {}, npar = 8, st = 9;
  float got[8] = {};
  sealb::EFFUNC("GET", "TEN", type, text, scale, npar, got, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(npar, 8);
  EXPECT_EQ(got[7], 8.0f);
  EXPECT_EQ(strlib::Trimmed(type), "WAV-SPR-COS");
  EXPECT_EQ(strlib::Trimmed(text.substr(0, 72)), "Spreading TEN");
  EXPECT_EQ(strlib::Trimmed(text.substr(72, 72)), "Second");
  npar = 8;
  sealb::EFFUNC("GET", "THREE", type, text, scale, npar, got, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(npar, 3);
  Lines();
  npar = 8;
  sealb::EFFUNC("GET", "NOSUCH", type, text, scale, npar, got, st);
  EXPECT_EQ(st, -1);
  EXPECT_EQ(npar, 0);
  EXPECT_EQ(strlib::Trimmed(type), "WAV-SPR-COS");  // left as it was
  EXPECT_THAT(Levels(), ElementsAre(2));
  EXPECT_THAT(Lines(), ElementsAre("Function named NOSUCH   does not exist",
                                   "No function control data return"));
}

TEST_F(EnvfatPrintTest, CommandRefusalsAndSkippedNames) {
  Store(kDefaultTail);
  // Nothing picked: the dialog stays.
  Undef("Name");
  Lines();
  EXPECT_EQ(Call(sealb::EFCPRI, "Pri+SNC+Acc"), 1);
  EXPECT_THAT(Levels(), ElementsAre(2));
  EXPECT_THAT(Lines(), ElementsAre("No SN-curves selected", ""));
  // A picked name without a curve is skipped and told; the others print and
  // the command is done.
  Names("Name", {"NOSUCH", "DEF1"}, 16);
  EXPECT_EQ(Call(sealb::EFCPRI, "Pri+SNC+Acc"), 0);
  EXPECT_THAT(Levels(), ElementsAre(1));
  EXPECT_THAT(Lines(), ElementsAre("SN-curve NOSUCH           does not exist and is not printed"));
  EXPECT_EQ(Block("DEF1").size(), 7u);
  Names("Name", {"DEF1", "NOSUCH"}, 16);
  EXPECT_EQ(Call(sealb::EFCPRI, "Pri+SNC+Acc"), 0);
  Lines();
  EXPECT_EQ(Call(sealb::EFCPRI, "Pri+XYZ+Acc"), 1);
  EXPECT_THAT(Levels(), ElementsAre(5));
  EXPECT_THAT(Lines(), ElementsAre("Callback to S/R EFCPRI is illegal. Action code:", "Pri+XYZ+Acc"));
}

// The print runs in the library's directory whatever directory is current
// (a superelement's, after a transfer): the existence test of each picked
// name must not end the library mode of the print around it.
TEST_F(EnvfatPrintTest, CurvesPrintFromAnotherCurrentDirectory) {
  Store(kDefaultTail);
  EnterDirectory(2, {sealb::EFDFUN});
  Names("Name", {"DEF1", "NOSUCH"}, 16);
  Lines();
  EXPECT_EQ(Call(sealb::EFCPRI, "Pri+SNC+Acc"), 0);
  EXPECT_THAT(Lines(), ElementsAre("SN-curve NOSUCH           does not exist and is not printed"));
  EXPECT_THAT(Block("DEF1"),
              ElementsAre("DEF1             Default tail curve", "",
                          "                 First      3.000  0.100E+03   7.000  13.000  13.000  None",
                          "                 Second     5.000                     17.000", "",
                          "                 Thickness correction: Standard T curve ThickRef 25.0", ""));
  EXPECT_EQ(CurrentDirectory(), 2);
}

TEST_F(EnvfatPrintTest, SortedPrintReadsTheGroupsIdent) {
  Store(kDefaultTail);
  Txt("SNSoc", "RYX");
  Txt("SNGrpRYX", "RP-C203-2010");
  Names("NameRP-C203-2010", {"DEF1"}, 16);
  Undef("NameRYX");
  EXPECT_EQ(Call(sealb::EFCPRI, "Pri+SNG+Acc"), 0);
  EXPECT_EQ(Block("DEF1").size(), 7u);
  std::string society(20, ' '), group(20, ' ');
  setlb::DAGETC("SN CURVE SOCIETY", society);
  setlb::DAGETC("SN CURVE GROUP", group);
  EXPECT_EQ(strlib::Trimmed(society), "RP-C203-2010");
  EXPECT_EQ(strlib::Trimmed(group), "RP-C203-2010");
  // Another society keeps the group of the last "RYX" choice.
  Txt("SNSoc", "ABS");
  Names("NameABS", {"DEF1"}, 16);
  EXPECT_EQ(Call(sealb::EFCPRI, "Pri+SNG+Acc"), 0);
  setlb::DAGETC("SN CURVE SOCIETY", society);
  setlb::DAGETC("SN CURVE GROUP", group);
  EXPECT_EQ(strlib::Trimmed(society), "ABS");
  EXPECT_EQ(strlib::Trimmed(group), "RP-C203-2010");
}

TEST_F(EnvfatPrintTest, DialogPreparationAndNameLists) {
  Store(kDefaultTail);
  Store({"  INDENTED", "Indented name", "Default tail", "Aligned with second", {3, 100, 7, 13, 5, 0, 0, 17}, {25, 25, 0.25f}, 0.0f});
  const cmd::Fld nam = cmd::Field("FUN.NAM"), par = cmd::Field("FUN.PAR");
  for (const auto& [name, type] : {std::pair<std::string, std::string>{"COS2", "WAV-SPR-COS"},
                                   {"USRSPR", "WAV-SPR-USER"}, {"PM1", "WAV-SPC-PM"}}) {
    const std::int32_t rec = cmd::NewRecord(nam, par, 1);
    cmd::PutText(nam, rec, name, 8);
    cmd::PutText(cmd::Field("FUN.TYP"), rec, type, 16);
    const float two[] = {2.0f};
    cmd::PutReals(par, rec, two);
  }
  EXPECT_EQ(Call(sealb::EFCPRI, "Pri+SNC+Nam+Fil"), 0);
  EXPECT_THAT(StoredNames("Name", 16), ::testing::UnorderedElementsAre("DEF1", "INDENTED"));
  EXPECT_EQ(Call(sealb::EFCPRI, "Pri+WSF+Nam+Fil"), 0);
  EXPECT_THAT(StoredNames("Name", 8), ::testing::UnorderedElementsAre("COS2", "USRSPR"));
  EXPECT_EQ(Call(sealb::EFCPRI, "Pri+WSP+MNm+Fil"), 0);
  EXPECT_THAT(StoredNames("MName", 8), ElementsAre("PM1"));
  // A cosine spreading function offers the spacing 30; another leaves it.
  Txt("Name", "COS2");
  Real("Space", 5.0f);
  EXPECT_EQ(Call(sealb::EFCPRI, "Pri+WSF+Nam+Upd"), 0);
  EXPECT_EQ(StoredReal("Space"), 30.0f);
  Real("Space", 5.0f);
  Txt("Name", "USRSPR");
  EXPECT_EQ(Call(sealb::EFCPRI, "Pri+WSF+Nam+Upd"), 0);
  EXPECT_EQ(StoredReal("Space"), 5.0f);
  Txt("Name", "GONE");
  EXPECT_EQ(Call(sealb::EFCPRI, "Pri+WSF+Nam+Upd"), 1);
  EXPECT_EQ(Call(sealb::EFCPRI, "Pri+WSP+Upd"), 0);
  EXPECT_EQ(StoredText("Spec"), "Spectrum Statistics");
  Txt("Name", "DEF1");
  EXPECT_EQ(Call(sealb::EFCPRI, "Pri+SNC+Upd"), 0);
  EXPECT_TRUE(Undefined("Name"));
}

// A spreading function of TYPE with parameter PAR1 and, for a user
// function, its directions (radians) and weights.
void StoreSpreading(std::string_view name, std::string_view type, float par1, std::string_view text,
                    const std::vector<float>& dirs = {}, const std::vector<float>& weights = {}) {
  const cmd::Fld nam = cmd::Field("FUN.NAM"), par = cmd::Field("FUN.PAR");
  const std::int32_t rec = cmd::NewRecord(nam, par, 1);
  ASSERT_GT(rec, 0);
  cmd::PutText(nam, rec, name, 8);
  cmd::PutText(cmd::Field("FUN.TYP"), rec, type, 16);
  cmd::PutTexts(cmd::Field("FUN.TXT"), rec, {std::string(text), "", ""}, 72);
  const float p[] = {par1};
  cmd::PutReals(par, rec, p);
  if (dirs.empty()) return;
  std::int32_t st = 0;
  sealb::EFWFUN(name, static_cast<std::int32_t>(dirs.size()), dirs, weights, st);
  ASSERT_EQ(st, 0);
}

// The rows of the spreading function table: the lines with a weight in
// columns 20-29 (page headings repeat on every page).
std::vector<std::string> SpreadingRows(const std::vector<std::string>& all) {
  std::vector<std::string> rows;
  for (const std::string& l : all)
    if (l.size() >= 29 && l[25] == 'E' && l[21] == '.') rows.push_back(l);
  return rows;
}

TEST_F(EnvfatPrintTest, CosineSpreadingPrintFile) {
  StoreSpreading("COS2", "WAV-SPR-COS", 2, "Cosine squared spreading");
  Txt("Name", "COS2");
  Real("Space", 30.0f);
  EXPECT_EQ(Call(sealb::EFCPRI, "Pri+WSF+Acc"), 0);
  const std::string title = std::string(35, ' ') + "Wave Spreading Functions";
  const std::vector<std::string> table = From(title);
  // Sector integrals of cos^2 over pi/2: the outer sector -90..-75 holds
  // (pi/24 - 1/8) / (pi/2) = 0.003756; then 0.087089, 0.246244, 0.325822.
  // Columns: Name 1-8, Direction 10-18 (F9.3), Weight 20-29 (E10.3),
  // Description from 31 (landscape by default: 70 columns).
  const std::vector<std::string> expected = {
      title + std::string(115 - title.size(), ' ') + "SUB PAGE:     1",
      "",
      "",
      "",
      "Name     Direction   Weight   Description",
      std::string(70, '-'),
      "COS2       -90.000  0.376E-02 Cosine squared spreading",
      "           -60.000  0.871E-01",
      "           -30.000  0.246E+00",
      "             0.000  0.326E+00",
      "            30.000  0.246E+00",
      "            60.000  0.871E-01",
      "            90.000  0.376E-02",
  };
  EXPECT_THAT(table, ElementsAreArray(expected));
}

TEST_F(EnvfatPrintTest, SpreadingDirectionsBySpacing) {
  StoreSpreading("COS2", "WAV-SPR-COS", 2, "Cosine squared spreading");
  struct Case {
    float spacing;
    std::size_t rows;
    std::string_view last2, last1;
  };
  const Case cases[] = {{7.0f, 27, "  85.000", "  90.000"}, {0.5f, 360, "  89.000", "  90.000"}};
  for (const Case& c : cases) {
    sealb::EFPWSF("COS2", 1, c.spacing);
    const std::vector<std::string> rows = SpreadingRows(Printed());
    ASSERT_EQ(rows.size(), c.rows) << c.spacing;
    EXPECT_EQ(rows[rows.size() - 2].substr(10, 8), c.last2) << c.spacing;
    EXPECT_EQ(rows.back().substr(10, 8), c.last1) << c.spacing;
    EXPECT_EQ(rows[1].substr(10, 8), c.spacing == 7.0f ? " -83.000" : " -89.500");
  }
  // No spacing at all (line mode) does not divide by it.
  sealb::EFPWSF("COS2", 1, 0.0f);
  EXPECT_EQ(SpreadingRows(Printed()).size(), 360u);
}

TEST_F(EnvfatPrintTest, UserSpreadingPrintsWhatItStores) {
  const float rad = 3.1415927f / 180.0f;
  StoreSpreading("USR1", "WAV-SPR-USER", 3,
                 "A user spreading function with a description longer than forty",
                 {-45 * rad, 0, 45 * rad}, {0.25f, 1.5f, 0.25f});
  sealb::EFPWSF("USR1", 2, 30.0f);
  EXPECT_THAT(SpreadingRows(Printed()),
              ElementsAre("USR1       -45.000  0.250E+00 A user spreading function with a descrip",
                          "             0.000  0.150E+01", "            45.000  0.250E+00"));
}

// A Nordenstrom wave statistics with the dialog's defaults: AT 2.83,
// BT 0.44, c 0.12, NSD 3, NTZ 20, steepness 0.143, and visual periods
// 2, 8 and 14 s.
void StoreNordenstrom(std::string_view name, std::int32_t dist, std::int32_t ntz,
                      float c = 0.12f) {
  const cmd::Fld nam = cmd::Field("WST.NAM"), par = cmd::Field("WST.PAR");
  const std::int32_t rec = cmd::NewRecord(nam, par, 215);
  ASSERT_GT(rec, 0);
  std::vector<float> p(215, 0.0f);
  p[3] = 3;                                 // visual periods
  p[4] = 15, p[5] = static_cast<float>(ntz), p[6] = static_cast<float>(dist), p[7] = 3;
  p[8] = 25.0f, p[9] = 0.6f, p[10] = 0.75f, p[11] = 0.143f;  // Max Hs, AH, BH, S
  p[12] = 2.83f, p[13] = 0.44f, p[14] = c;                  // AT, BT, c
  const float periods[3][5] = {{2, 0.0005f, 0.2f, 1.1f, 1.5f},
                               {8, 0.25f, 1.4f, 2.25f, 1.8f},
                               {14, 0.75f, 3.1f, 4.5f, 2.2f}};
  for (std::size_t i = 0; i < 3; ++i)
    for (std::size_t k = 0; k < 5; ++k) p[15 + 5 * i + k] = periods[i][k];
  cmd::PutText(nam, rec, name, 8);
  cmd::PutText(cmd::Field("WST.TXT"), rec, "North sea long-term model", 72);
  cmd::PutText(cmd::Field("WST.TYP"), rec, "NORDENSTROM", 17);
  cmd::PutReals(par, rec, p);
}

// The lines of the last section: "  Tz" in columns 2-8, the limit of Hs in
// 16-22.
std::vector<std::string> NordenstromPeriods(const std::vector<std::string>& all) {
  std::vector<std::string> rows;
  bool in = false;
  for (const std::string& l : all) {
    if (l == "---------    -----------") in = true;
    else if (in && l.size() == 22) rows.push_back(l);
  }
  return rows;
}

TEST_F(EnvfatPrintTest, NordenstromModelPrintFile) {
  StoreNordenstrom("NORD1", 0, 20);
  Names("Name", {"NORD1"}, 8);
  EXPECT_EQ(Call(sealb::EFCPRI, "Pri+WST+Acc"), 0);
  const std::string title1 = std::string(35, ' ') + "Wave statistic using";
  auto page = [](int n) {
    const std::string t = std::string(35, ' ') + "Nordenstroems model";
    return t + std::string(115 - t.size(), ' ') + "SUB PAGE:     " + std::to_string(n);
  };
  // Tv 3-9, Prob(Tv) 14-23 as 1PE10.3 when at most 0.001, else 15-21;
  // H0 26-32, HC-H0 37-43, Gamma 48-54.  NTz and NSD centred in 1-9 and
  // 12-20.  Normal Tz: 2.83 * 2^0.44 * (1 - 3 * 0.12) = 2.457 up to
  // 2.83 * 14^0.44 * 1.36 = 12.292, limits 0.143 * 9.81 * Tz^2 / 2pi from
  // 1.348 to 33.734.  The last section does not fit the first page.
  const std::vector<std::string> expected = {
      title1,
      page(1),
      "",
      "",
      "",
      "NORD1 :    North sea long-term model",
      "------------------------------------",
      "",
      "",
      "Parameters of Distributions of Visual Wave Heigths (Hv):",
      std::string(56, '='),
      " Period Tv    Prob(Tv)      H0       HC-H0      Gamma",
      "-----------  ----------  --------  ---------  ---------",
      "    2.000     5.000E-04    0.200      1.100      1.500",
      "    8.000       0.250      1.400      2.250      1.800",
      "   14.000       0.750      3.100      4.500      2.200",
      "",
      "",
      "Relationship, Zero Upcrossing Period (Tz) & Visual Period (Tv):",
      std::string(63, '='),
      "",
      "     Probability Distribution of Tz is Normal",
      "",
      "NumbOf Tz  NumbOf SD  Cond Coeff     AT        BT",
      "---------  ---------  ----------  --------  --------",
      "   20          3         0.120      2.830     0.440",
      "",
      "",
      "Significant Wave Heights (Hs) and Wave Height Limitation:",
      std::string(57, '='),
      "",
      "     Standard Formula Used: Hs = AH * Hv**BH",
      "",
      "NumbOf Hs  Max Value  Steepness     AH        BH",
      "---------  ---------  ---------  --------  --------",
      "   15        25.000      0.143     0.600     0.750",
      "",
      title1,
      page(2),
      "",
      "NORD1 :    North sea long-term model",
      "------------------------------------",
      "",
      "",
      "Zero Upcrossing Periods and Limiting Sign. Wave Heigths Used:",
      std::string(61, '='),
      "",
      "Period Tz    Limit Of Hs",
      "---------    -----------",
      "   2.457         1.348",
      "   2.674         1.597",
      "   2.911         1.892",
      "   3.168         2.241",
      "   3.448         2.655",
      "   3.753         3.145",
      "   4.085         3.726",
      "   4.447         4.414",
      "   4.840         5.230",
      "   5.268         6.195",
      "   5.734         7.339",
      "   6.241         8.695",
      "   6.792        10.301",
      "   7.393        12.203",
      "   8.047        14.457",
      "   8.758        17.126",
      "   9.533        20.289",
      "  10.376        24.036",
      "  11.293        28.475",
      "  12.292        33.734",
  };
  EXPECT_THAT(From(title1), ElementsAreArray(expected));
  EXPECT_TRUE(Lines().empty());
}

TEST_F(EnvfatPrintTest, NordenstromPeriodsByDistribution) {
  struct Case {
    std::string_view name;
    std::int32_t dist, ntz;
    std::string_view first, last;  // "   Tz         Limit"
  };
  // Log-normal: sigma = sqrt(ln 1.0144), bounds * exp(-+3 sigma).  One
  // period: the upper bound alone.
  const Case cases[] = {{"NORN", 0, 20, "   2.457         1.348", "  12.292        33.734"},
                        {"NORL", 1, 20, "   2.682         1.606", "  12.938        37.374"},
                        {"NOR1", 1, 1, "  12.938        37.374", "  12.938        37.374"}};
  for (const Case& c : cases) {
    StoreNordenstrom(c.name, c.dist, c.ntz);
    std::int32_t st = 5;
    sealb::EFPNOR(c.name, 9.81f, st);
    EXPECT_EQ(st, 0);
    const std::vector<std::string> all = Printed();
    const std::vector<std::string> rows = NordenstromPeriods(all);
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(c.ntz)) << c.dist;
    EXPECT_EQ(rows.front(), c.first) << c.dist;
    EXPECT_EQ(rows.back(), c.last) << c.dist;
    const bool logNormal = std::find(all.begin(), all.end(),
                                     "     Standard Formula Used         : Tz = AT * Tv**BT") !=
                           all.end();
    EXPECT_EQ(logNormal, c.dist == 1);
  }
}

TEST_F(EnvfatPrintTest, NordenstromPeriodsAreGeometric) {
  const float tv[3] = {2, 8, 14};
  float tz[20] = {}, hl[20] = {}, delta = 0.0f;
  sealb::EFNORP(20, 3, 0, 3, 50.0f, 0.12f, 0.143f, 9.81f, 2.83f, 0.44f, tv, delta, tz, hl);
  EXPECT_NEAR(delta, std::log(12.292f / 2.457f) / 19.0f, 1e-4f);
  for (int i = 1; i < 20; ++i) {
    EXPECT_NEAR(std::log(tz[i] / tz[i - 1]), delta, 1e-5f) << i;
    EXPECT_NEAR(hl[i], 0.143f * tz[i] * tz[i] / (2.0f * 3.1415927f), 1e-4f * hl[i]) << i;
  }
  // Normalised by sqrt(g / L): with L 50 the physical first period is 2.457.
  EXPECT_NEAR(tz[0] * std::sqrt(50.0f / 9.81f), 2.457f, 5e-4f);
  // One period: the upper bound, no step.
  sealb::EFNORP(1, 3, 1, 3, 1.0f, 0.12f, 0.143f, 9.81f, 2.83f, 0.44f, tv, delta, tz, hl);
  EXPECT_EQ(delta, 0.0f);
  EXPECT_NEAR(tz[0] / std::sqrt(9.81f), 12.938f, 5e-4f);
}

TEST_F(EnvfatPrintTest, NordenstromRefusedWithoutPositivePeriods) {
  // A Normal distribution of Tz with c * NSD = 1.2 reaches below Tz = 0,
  // and so does a gravity that is not positive: the statistics is not
  // printed and the user is told why.  A Log-Normal one of the same width
  // stays positive and prints.
  StoreNordenstrom("WIDE", 0, 5, 0.4f);
  StoreNordenstrom("WIDEL", 1, 5, 0.4f);
  StoreNordenstrom("NORM", 0, 5);
  struct Case {
    std::string_view name;
    float g;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"WIDE", 9.81f,
       {"Wave statistics WIDE is not printed:",
        "its lower bound of the zero upcrossing period is not positive.",
        "Cond Coeff times NumbOf SD is 1.2, it must be below 1",
        "for a Normal distribution of Tz."}},
      {"NORM", 0.0f,
       {"Wave statistics NORM is not printed:",
        "its lower bound of the zero upcrossing period is not positive.",
        "GRAVITY is 0.0, it must be above 0."}},
      {"WIDEL", -9.81f,
       {"Wave statistics WIDEL is not printed:",
        "its lower bound of the zero upcrossing period is not positive.",
        "GRAVITY is -9.81, it must be above 0."}},
  };
  for (const Case& c : cases) {
    Lines();
    std::int32_t st = 9;
    sealb::EFPNOR(c.name, c.g, st);
    EXPECT_EQ(st, 0) << c.name;
    EXPECT_THAT(Levels(), ElementsAre(2)) << c.name;
    EXPECT_THAT(Lines(), ElementsAreArray(c.lines)) << c.name;
    for (const std::string& l : Printed()) {
      EXPECT_EQ(l.find("Nordenstroems model"), std::string::npos) << c.name;
      EXPECT_EQ(l.find("NaN"), std::string::npos) << c.name;
    }
  }
  std::int32_t st = 9;
  sealb::EFPNOR("WIDEL", 9.81f, st);
  EXPECT_EQ(st, 0);
  const std::vector<std::string> rows = NordenstromPeriods(Printed());
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_TRUE(Lines().empty());
}

TEST_F(EnvfatPrintTest, CurveListKeepsTheFirstThousand) {
  const cmd::Fld nam = cmd::Field("SNC.NAM");
  for (int i = 1; i <= 1200; ++i) {
    const std::int32_t rec = cmd::NewRecord(nam, cmd::Fld{}, 0);
    ASSERT_GT(rec, 0);
    std::string name = std::to_string(10000 + i);
    name[0] = 'C';
    cmd::PutText(nam, rec, name, 16);
  }
  Lines();
  EXPECT_EQ(Call(sealb::EFCPRI, "Pri+SNC+Nam+Fil"), 0);
  const std::vector<std::string> names = StoredNames("Name", 16);
  ASSERT_EQ(names.size(), 1000u);
  EXPECT_EQ(names.front(), "C0001");
  EXPECT_EQ(names.back(), "C1000");
  // The list routine tells of the cut as well.
  EXPECT_THAT(Levels(), ElementsAre(2, 2));
  EXPECT_THAT(Lines(), ElementsAre("Number of names in field SNC.NAM is greater",
                                   "than declared array in the application",
                                   "S/R EFFLNA: NTXT= 1001 , MTXT= 1000",
                                   "Maximum number of SN-curve names which",
                                   "may be transferred are ........:  1000",
                                   "Number of SN-curves stored are.:  1200"));
}

TEST_F(EnvfatPrintTest, StatisticsPrintCommand) {
  StoreNordenstrom("NORA", 0, 5);
  StoreNordenstrom("NORB", 1, 5);
  Undef("Name");
  Lines();
  EXPECT_EQ(Call(sealb::EFCPRI, "Pri+WST+Acc"), 1);
  EXPECT_THAT(Lines(), ElementsAre("No wave statistics selected", ""));
  // Both in the picked order.
  Names("Name", {"NORB", "NORA"}, 8);
  EXPECT_EQ(Call(sealb::EFCPRI, "Pri+WST+Acc"), 0);
  std::vector<std::string> heads;
  for (const std::string& l : Printed())
    if (l.starts_with("NOR") && l.find(" :") == 4) heads.push_back(l.substr(0, 6));
  EXPECT_THAT(heads, ElementsAre("NORB :", "NORA :"));
}

// ---- scatter diagrams ---------------------------------------------------------

// A function record of TYPE with parameters PAR and description TEXT.
void StorePrintFunction(std::string_view name, std::string_view type, const std::vector<float>& par,
                        std::string_view text = "") {
  const cmd::Fld nam = cmd::Field("FUN.NAM"), fpar = cmd::Field("FUN.PAR");
  const std::int32_t rec = cmd::NewRecord(nam, fpar, static_cast<std::int32_t>(par.size()));
  ASSERT_GT(rec, 0);
  cmd::PutText(nam, rec, name, 8);
  cmd::PutText(cmd::Field("FUN.TYP"), rec, type, 16);
  cmd::PutTexts(cmd::Field("FUN.TXT"), rec, {std::string(text), "Angular frequency", "Ordinate"},
                72);
  cmd::PutReals(fpar, rec, par);
}

// One sea state of a scatter diagram.
struct ScatterCell {
  float hs, tz, prb;
  std::string spc, spr;
};

void StoreScatter(std::string_view name, std::string_view type, float par3, std::string_view text,
                  const std::vector<ScatterCell>& cells) {
  const cmd::Fld nam = cmd::Field("WST.NAM"), par = cmd::Field("WST.PAR");
  const std::int32_t rec = cmd::NewRecord(nam, par, 3);
  ASSERT_GT(rec, 0);
  cmd::PutText(nam, rec, name, 8);
  cmd::PutText(cmd::Field("WST.TXT"), rec, text, 72);
  cmd::PutText(cmd::Field("WST.TYP"), rec, type, 17);
  const float p[] = {1.0f, static_cast<float>(cells.size()), par3};
  cmd::PutReals(par, rec, p);
  std::vector<float> hs, tz, prb;
  std::vector<std::string> spc, spr;
  for (const ScatterCell& c : cells) {
    hs.push_back(c.hs);
    tz.push_back(c.tz);
    prb.push_back(c.prb);
    spc.push_back(c.spc);
    spr.push_back(c.spr);
  }
  cmd::PutDynReals(cmd::Field("WST.HSI"), rec, hs);
  cmd::PutDynReals(cmd::Field("WST.TZI"), rec, tz);
  cmd::PutDynReals(cmd::Field("WST.PRB"), rec, prb);
  cmd::PutDynTexts(cmd::Field("WST.SPC"), rec, spc, 8);
  cmd::PutDynTexts(cmd::Field("WST.SPR"), rec, spr, 8);
}

// The page heading's first line of a table titled TITLE.
std::string ScatterPage(std::string_view title) {
  const std::string t = std::string(35, ' ') + std::string(title);
  return t + std::string(115 - t.size(), ' ') + "SUB PAGE:     1";
}

TEST_F(EnvfatPrintTest, ScatterByOccurrencesPrintFile) {
  StorePrintFunction("JON1", "WAV-SHA-JONSWAP", {3, 3.3f, 0.07f, 0.09f});
  // Occurrences NINT(PRB * 1000): 200, 500 and 299; the total is 1000
  // whatever the rows add up to.
  StoreScatter("SCAT1", "SCATTER", 1000, "Northern North Sea",
               {{2.5f, 6.5f, 0.2004f, "JON1", "COS2"},
                {4.5f, 7.5f, 0.4996f, "JON1", "COS2"},
                {6.5f, 8.5f, 0.2994f, "JON1", "COS2"}});
  Names("Name", {"SCAT1"}, 8);
  EXPECT_EQ(Call(sealb::EFCPRI, "Pri+WST+Acc"), 0);
  const std::string title = std::string(35, ' ') + "Print of scatter diagram: SCAT1";
  // Hs 1-9 (E9.3), Tz 11-17, Occur 19-26, Typ 28-30, L-param 32-38,
  // N-param 40-46, Gamma 48-54, SigmaA 56-61, SigmaB 63-68, WaveSpr 70-77
  // (each field as wide as its heading at least).  The shape and the
  // spreading stand on the first row only.
  const std::vector<std::string> expected = {
      title,
      ScatterPage("Northern North Sea"),
      "",
      "",
      "",
      "   Hs       Tz       Occur Typ L-param N-param  Gamma  SigmaA SigmaB WaveSpr",
      std::string(77, '-'),
      "0.250E+01   6.500      200 JON                   3.300  0.070  0.090 COS2",
      "0.450E+01   7.500      500",
      "0.650E+01   8.500      299",
      "",
      "Total number of occurences: 1000",
      "Number of statistics points: 3",
      "",
  };
  EXPECT_THAT(From(title), ElementsAreArray(expected));
  EXPECT_TRUE(Lines().empty());
}

TEST_F(EnvfatPrintTest, ScatterByProbabilitiesOnTheScreen) {
  StorePrintFunction("GAM1", "WAV-SHA-GAMMA", {1, 5, 4});
  StorePrintFunction("PM1", "WAV-SHA-PM", {2});
  StorePrintFunction("ISS1", "WAV-SHA-ISSC", {4});
  const std::string text = "Scatter diagram of the sea states at the site of the jacket";
  StoreScatter("SCAT2", "SCATTER", 1, text,
               {{1.5f, 4.5f, 0.125f, "GAM1", "NONE"},
                {2.5f, 5.5f, 0.25f, "GAM1", "NONE"},
                {3.5f, 6.5f, 0.375f, "PM1", "COS2"},
                {4.5f, 7.5f, 0.0625f, "ISS1", "COS2"},
                {5.5f, 8.5f, 0.0625f, "PM1", "COS2"}});
  std::int32_t st = 9;
  sealb::EFPSCA("SCAT2", 1, st);
  EXPECT_EQ(st, 0);
  // The title holds the first 44 characters of the description, the
  // "Decription:" line all of it.  An ISSC shape leaves "Typ" empty; the
  // sum is 0.875.
  const std::string title = std::string(35, ' ') + "Print of scatter diagram: SCAT2";
  const std::vector<std::string> expected = {
      title,
      ScatterPage(text.substr(0, 44)),
      "",
      "",
      "Name:       SCAT2",
      "Decription: " + text,
      "",
      "",
      "   Hs       Tz      Prob    Typ L-param N-param  Gamma  SigmaA SigmaB WaveSpr",
      std::string(78, '-'),
      "0.150E+01   4.500 0.125E+00 Gam  5.000   4.000                        NONE",
      "0.250E+01   5.500 0.250E+00",
      "0.350E+01   6.500 0.375E+00 P-M                                       COS2",
      "0.450E+01   7.500 0.625E-01",
      "0.550E+01   8.500 0.625E-01 P-M",
      "",
      "Total probability: 0.875",
      "Number of statistics points: 5",
      "",
  };
  EXPECT_THAT(From(title), ElementsAreArray(expected));
}

TEST_F(EnvfatPrintTest, IsscScatterPrintFile) {
  StorePrintFunction("ISS1", "WAV-SHA-ISSC", {4});
  StorePrintFunction("PM1", "WAV-SHA-PM", {2});
  StoreScatter("ISSC1", "ISSC-SCATTER", 1, "",
               {{1.5f, 5.25f, 0.5f, "ISS1", "NONE"},
                {2.5f, 6.125f, 0.25f, "ISS1", "NONE"},
                {3.5f, 7.0625f, 0.25f, "PM1", "NONE"}});
  Names("Name", {"ISSC1"}, 8);
  EXPECT_EQ(Call(sealb::EFCPRI, "Pri+WST+Acc"), 0);
  // Hs 1-9, T1 11-18 (F8.4), Prob 20-29 (E10.3), Type 31-34, WaveSpr
  // 36-43.  No description: a single title line.  The pretty form of the
  // total keeps no trailing zeros.
  const std::string title = std::string(35, ' ') + "Print of scatter diagram: ISSC1";
  const std::vector<std::string> expected = {
      ScatterPage("Print of scatter diagram: ISSC1"),
      "",
      "",
      "",
      "   Hs        T1       Prob    Type WaveSpr",
      std::string(43, '-'),
      "0.150E+01   5.2500  0.500E+00 ISSC NONE",
      "0.250E+01   6.1250  0.250E+00",
      "0.350E+01   7.0625  0.250E+00",
      "",
      "Total probability: 1.0",
      "Number of statistics points: 3",
      "",
  };
  EXPECT_THAT(From(title), ElementsAreArray(expected));
}

TEST_F(EnvfatPrintTest, AllParameterScatterPrintFile) {
  StorePrintFunction("OH1", "WAV-SHA-OCHIHUBB", {6, 2.5f, 3, 6, 1.75f});
  StorePrintFunction("OH2", "WAV-SHA-OCHIHUBB", {6, 3.5f, 4, 7, 1.25f});
  StoreScatter("APS1", "OCHI-HUBBLE", 1, "Swell and wind sea",
               {{2, 10, 0.25f, "OH1", "NONE"},
                {2, 11, 0.125f, "OH1", "NONE"},
                {3, 12, 0.5f, "OH2", "NONE"}});
  Names("Name", {"APS1"}, 8);
  EXPECT_EQ(Call(sealb::EFCPRI, "Pri+WST+Acc"), 0);
  // Hs swell 1-9, Tp swell 11-18, Sh swell 20-27, Hs wind 29-37, Tp wind
  // 39-45, Sh wind 47-53, Prob 55-63, Typ 65-67.  A row whose shape
  // repeats the row above still carries its probability, and the total
  // counts it: 0.875.
  const std::string title = std::string(35, ' ') + "Print of scatter diagram: APS1";
  const std::vector<std::string> expected = {
      title,
      ScatterPage("Swell and wind sea"),
      "",
      "",
      "",
      "NOMENCLATURE:",
      "",
      "Hs swell    Significant wave height, swell",
      "Tp swell    Wave height period, swell",
      "Sh swell    Shape factor, swell",
      "Hs wind     Significant wave height, wind",
      "Tp wind     Wave height period, wind",
      "Sh wind     Shape factor, wind",
      "Prob        Probability of occurence",
      "Typ         Type of wave spectrum",
      "",
      "",
      "",
      "Hs swell  Tp swell Sh swell  Hs wind  Tp wind Sh wind   Prob    Typ",
      std::string(67, '-'),
      "0.200E+01  10.000    2.500  0.300E+01   6.000   1.750 0.250E+00 O-H",
      "0.200E+01  11.000                                     0.125E+00",
      "0.300E+01  12.000    3.500  0.400E+01   7.000   1.250 0.500E+00 O-H",
      "",
      "Total probability: 0.875",
  };
  EXPECT_THAT(From(title), ElementsAreArray(expected));
}

TEST_F(EnvfatPrintTest, AllParameterScatterNeedsOchiHubbleShapes) {
  StorePrintFunction("PM1", "WAV-SHA-PM", {2});
  StoreScatter("APSBAD", "OCHI-HUBBLE", 1, "", {{2, 10, 1, "PM1", "NONE"}});
  StorePrintFunction("JON1", "WAV-SHA-JONSWAP", {3, 3.3f, 0.07f, 0.09f});
  StoreScatter("SCAT1", "SCATTER", 1, "", {{2.5f, 6.5f, 1, "JON1", "COS2"}});
  std::int32_t st = 9;
  sealb::EFPAPS("APSBAD", 2, st);
  EXPECT_EQ(st, -1);
  // The print that refuses ends the command's prints; the command is done.
  Names("Name", {"APSBAD", "SCAT1"}, 8);
  EXPECT_EQ(Call(sealb::EFCPRI, "Pri+WST+Acc"), 0);
  for (const std::string& l : Printed()) EXPECT_EQ(l.find("scatter diagram"), std::string::npos) << l;
  // No such statistics: nothing printed, done.
  sealb::EFPSCA("NOSUCH", 2, st);
  EXPECT_EQ(st, 0);
}

// ---- function ordinates, damping and spectrum statistics -------------------------

// A wave spectrum of type PM whose record counts N points, with TEN
// points stored: frequencies 0.2 ... 2.0 and ordinates 0.5 ... 5.0.
void StoreSpectrum(std::string_view name, std::string_view type, float n) {
  StorePrintFunction(name, type, {n, 2, 6, 0.75f}, "Pierson-Moskowitz, Hs 2 m");
  std::vector<float> x, y;
  for (int i = 1; i <= 10; ++i) {
    x.push_back(0.2f * static_cast<float>(i));
    y.push_back(0.5f * static_cast<float>(i));
  }
  std::int32_t st = 0;
  sealb::EFWFUN(name, 10, x, y, st);
  ASSERT_EQ(st, 0);
}

// The ordinate lines: those with a frequency in columns 1-10.
std::vector<std::string> OrdinateRows(const std::vector<std::string>& all) {
  std::vector<std::string> rows;
  for (const std::string& l : all)
    if (l.size() >= 10 && l[2] == '.' && l[6] == 'E') rows.push_back(l);
  return rows;
}

TEST_F(EnvfatPrintTest, SpectrumOrdinatesPrintFile) {
  StoreSpectrum("SPC10", "WAV-SPC-PM", 10);
  Txt("Spec", "Single Spectrum");
  Txt("SName", "SPC10");
  EXPECT_EQ(Call(sealb::EFCPRI, "Pri+WSP+Acc"), 0);
  // Freq 1-10, Ordinate 12-21, both E10.3; one pair a line in a file.
  const std::string title = std::string(35, ' ') + "Print of wave spectrum: SPC10";
  const std::vector<std::string> expected = {
      title,
      ScatterPage("Pierson-Moskowitz, Hs 2 m"),
      "",
      "",
      "   Freq     Ordinate",
      std::string(21, '-'),
      " 0.200E+00  0.500E+00",
      " 0.400E+00  0.100E+01",
      " 0.600E+00  0.150E+01",
      " 0.800E+00  0.200E+01",
      " 0.100E+01  0.250E+01",
      " 0.120E+01  0.300E+01",
      " 0.140E+01  0.350E+01",
      " 0.160E+01  0.400E+01",
      " 0.180E+01  0.450E+01",
      " 0.200E+01  0.500E+01",
      "",
  };
  EXPECT_THAT(From(title), ElementsAreArray(expected));
}

TEST_F(EnvfatPrintTest, SpectrumOrdinatesOnTheScreen) {
  StoreSpectrum("SPC10", "WAV-SPC-PM", 10);
  std::int32_t st = 9;
  sealb::EFPFUN(1, 1, "SPC10", st);
  EXPECT_EQ(st, 0);
  const std::vector<std::string> all = Printed();
  const auto at = std::find(all.begin(), all.end(), "   Print of wave spectrum: SPC10");
  ASSERT_NE(at, all.end());
  EXPECT_EQ(*(at + 1), "   Pierson-Moskowitz, Hs 2 m");
  // Three pairs a line, the last line the one pair left.
  EXPECT_THAT(OrdinateRows(all),
              ElementsAre(" 0.200E+00  0.500E+00  0.400E+00  0.100E+01  0.600E+00  0.150E+01",
                          " 0.800E+00  0.200E+01  0.100E+01  0.250E+01  0.120E+01  0.300E+01",
                          " 0.140E+01  0.350E+01  0.160E+01  0.400E+01  0.180E+01  0.450E+01",
                          " 0.200E+01  0.500E+01"));
}

TEST_F(EnvfatPrintTest, OrdinatesCountedByTheRecordWithinTheStoredPoints) {
  struct Case {
    float n;
    std::size_t lines;
  };
  // A count above the stored points prints the stored ones only.
  const Case cases[] = {{4, 4}, {12, 10}, {0, 0}};
  for (const Case& c : cases) {
    const std::string name = "SPN" + std::to_string(static_cast<int>(c.n));
    StoreSpectrum(name, "WAV-SPC-PM", c.n);
    std::int32_t st = 9;
    sealb::EFPFUN(1, 2, name, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(OrdinateRows(Printed()).size(), c.lines) << c.n;
  }
  StoreSpectrum("GAMS", "WAV-SPC-GAMMA", 10);
  std::int32_t st = 9;
  sealb::EFPFUN(1, 2, "GAMS", st);
  const std::vector<std::string> all = Printed();
  EXPECT_TRUE(OrdinateRows(all).empty());
  EXPECT_NE(std::find(all.begin(), all.end(),
                      "No spectrum ordinates exist for a general gamma spectrum"),
            all.end());
  // A function that cannot be read is told by the reader.
  Lines();
  sealb::EFPFUN(0, 2, "NOSUCH", st);
  EXPECT_EQ(st, 0);
  EXPECT_THAT(Lines(), ElementsAre("Function named NOSUCH   does not exist",
                                   "No function control data return"));
}

TEST_F(EnvfatPrintTest, EarthquakeFunctionsPrintFile) {
  StorePrintFunction("DMP5", "EQU-DMP-CON", {0.05f}, "Five per cent damping");
  StoreSpectrum("EQS1", "EQU-SPC-USER", 2);
  Names("Name", {"DMP5", "EQS1"}, 8);
  EXPECT_EQ(Call(sealb::EFCPRI, "Pri+EqD+Acc"), 0);
  // The constant damping from column 43 (the pretty form of 0.05 is
  // 5.0E-02); its table's one field is never filled, so no record heading
  // is written.  The response spectrum's title names its kind and begins a
  // page of its own.
  const std::string title = std::string(35, ' ') + "Print of constant damping: DMP5";
  const std::vector<std::string> expected = {
      title,
      ScatterPage("Five per cent damping"),
      "",
      "",
      "",
      "Damping as fraction of critical damping:  5.0E-02",
      "",
      "\f",
      std::string(35, ' ') + "Print of response spectrum/function: EQS1",
      std::string(35, ' ') + "Pierson-Moskowitz, Hs 2 m" + std::string(55, ' ') + "SUB PAGE:     2",
  };
  std::vector<std::string> got = From(title);
  got.resize(std::min(got.size(), expected.size()));
  EXPECT_THAT(got, ElementsAreArray(expected));
  Undef("Name");
  Lines();
  EXPECT_EQ(Call(sealb::EFCPRI, "Pri+EqS+Acc"), 1);
  EXPECT_THAT(Lines(), ElementsAre("No earthquake spectra selected", ""));
  // A damping function that cannot be read ends the command, not done.
  Names("Name", {"NOSUCH"}, 8);
  EXPECT_EQ(Call(sealb::EFCPRI, "Pri+EqD+Acc"), 1);
}

TEST_F(EnvfatPrintTest, ConstantDampingOnTheScreen) {
  const float par[] = {0.05f};
  std::int32_t st = 9;
  sealb::EFPDMC(1, "DMP5", strlib::Padded("Five per cent damping", 72), par, st);
  EXPECT_EQ(st, 0);
  const std::vector<std::string> all = Printed();
  const auto at = std::find(all.begin(), all.end(), "Print of constant damping function: DMP5");
  ASSERT_NE(at, all.end());
  EXPECT_EQ(*(at + 1), "Five per cent damping");
  const auto value = std::find_if(all.begin(), all.end(), [](const std::string& l) {
    return l.starts_with("Damping as fraction of critical damping: ");
  });
  ASSERT_NE(value, all.end());
  EXPECT_EQ(value->substr(42), "5.0E-02");
}

TEST_F(EnvfatPrintTest, SpectrumStatisticsTablesInTypeOrder) {
  StorePrintFunction("ISS1", "WAV-SPC-ISSC", {2, 3, 7.5f, 0.8f});
  StorePrintFunction("JON1", "WAV-SPC-JONSWAP", {1, 4, 8, 0.9f, 0.0081f, 3.3f, 0.07f, 0.09f});
  StorePrintFunction("PM1", "WAV-SPC-PM", {1, 2, 6, 0.75f});
  StorePrintFunction("JON2", "WAV-SPC-JONSWAP", {1, 5, 9, 0.85f, 0.0075f, 2.5f, 0.07f, 0.09f});
  StorePrintFunction("GAM1", "WAV-SPC-GAMMA", {1, 3, 7, 9.9f, 5, 4});
  StorePrintFunction("USR1", "WAV-SPC-USER", {1, 1.5f, 5});
  Txt("Spec", "Spectrum Statistics");
  Names("MName", {"ISS1", "JON1", "PM1", "NOSUCH", "JON2", "GAM1", "USR1"}, 8);
  EXPECT_EQ(Call(sealb::EFCPRI, "Pri+WSP+Acc"), 0);
  const std::vector<std::string> all = Printed();
  std::vector<std::string> titles;
  for (const std::string& l : all)
    if (l.find("Wave Spectra") != std::string::npos)
      titles.emplace_back(strlib::Trimmed(l.substr(l.find_first_not_of(' '), 40)));
  // The type order, not the picked order; rows in the picked order.
  EXPECT_THAT(titles, ElementsAre("Pierson-Moskowitz Wave Spectra", "Jonswap Wave Spectra",
                                  "General Gamma Wave Spectra", "User-Specified Wave Spectra",
                                  "ISSC Wave Spectra"));
  // The reader has told of the name without a spectrum, once.
  EXPECT_THAT(Lines(), ElementsAre("Function named NOSUCH   does not exist",
                                   "No function control data return"));
  // Name 1-8, Hs 10-18 (E9.3), Tz 20-26, then the type's own fields:
  // JONSWAP shows P(4) to P(8), General Gamma P(5) and P(6) but not P(4),
  // a user spectrum nothing more, and ISSC heads its period "T1".
  const auto title = [](std::string_view t, int page) {
    const std::string line = std::string(35, ' ') + std::string(t);
    return line + std::string(115 - line.size(), ' ') + "SUB PAGE:     " + std::to_string(page);
  };
  const auto nomenclature = [](std::vector<std::string> lines) {
    lines.insert(lines.begin(), {"", "", "", "NOMENCLATURE:", ""});
    lines.insert(lines.end(), {"", ""});
    return lines;
  };
  std::vector<std::string> expected = {title("Pierson-Moskowitz Wave Spectra", 1)};
  for (const std::vector<std::string>& part :
       {nomenclature({"Name    Name of the wave spectrum", "Hs      Significant wave height",
                      "Tz      Zero upcrossing period", "OmgP    Angular peak frequency"}),
        std::vector<std::string>{"Name        Hs       Tz     OmgP", std::string(33, '-'),
                                 "PM1      0.200E+01   6.000  0.750", "\f",
                                 title("Jonswap Wave Spectra", 2)},
        nomenclature({"Name      Name of the wave spectrum", "Hs        Significant wave height",
                      "Tz        Zero upcrossing period", "OmgP      Angular peak frequency",
                      "Alhpa     Slope parameter", "Gamma     Peak enhancement factor",
                      "SigmaA    Left width", "SigmaB    Right width"}),
        std::vector<std::string>{
            "Name        Hs       Tz     OmgP    Alhpa    Gamma  SigmaA  SigmaB",
            std::string(67, '-'),
            "JON1     0.400E+01   8.000  0.900 0.810E-02   3.300   0.070   0.090",
            "JON2     0.500E+01   9.000  0.850 0.750E-02   2.500   0.070   0.090", "\f"}})
    expected.insert(expected.end(), part.begin(), part.end());
  const auto first = std::find(all.begin(), all.end(), expected.front());
  ASSERT_GE(all.end() - first, static_cast<std::ptrdiff_t>(expected.size()));
  EXPECT_THAT(std::vector<std::string>(first, first + static_cast<std::ptrdiff_t>(expected.size())),
              ElementsAreArray(expected));
  const auto row = [&](std::string_view name) {
    for (const std::string& l : all)
      if (l.starts_with(std::string(name) + " ")) return l;
    return std::string();
  };
  EXPECT_EQ(row("GAM1"), "GAM1     0.300E+01   7.000  5.000  4.000");
  EXPECT_EQ(row("USR1"), "USR1     0.150E+01   5.000");
  EXPECT_EQ(row("ISS1"), "ISS1     0.300E+01   7.500  0.800");
  EXPECT_NE(std::find(all.begin(), all.end(), "Name        Hs       T1     OmgP"), all.end());
  // Nothing picked: the dialog stays.
  Undef("MName");
  EXPECT_EQ(Call(sealb::EFCPRI, "Pri+WSP+Acc"), 1);
  EXPECT_THAT(Lines(), ElementsAre("No wave spectra selected", ""));
}

TEST_F(EnvfatPrintTest, SpectrumStatisticsRoutineStatuses) {
  StorePrintFunction("PM1", "WAV-SPC-PM", {1, 2, 6, 0.75f});
  std::int32_t st = 9;
  sealb::EFPWSP(4, "PM1", st);
  EXPECT_EQ(st, -1);
  sealb::EFPWSP(1, "PM1", st);
  ASSERT_EQ(st, 0);
  zentax::gPt.stopPrinting = true;
  sealb::EFPWSP(2, "PM1", st);
  EXPECT_EQ(st, -1);
  zentax::gPt.stopPrinting = false;
  sealb::EFPWSP(3, "PM1", st);
  EXPECT_EQ(st, 0);
  int table = 0, ps = 0;
  zentax::PTATAB(strlib::Padded("WSPFUN", 10), table, ps);
  EXPECT_NE(ps, 0);
}

TEST_F(EnvfatPrintTest, FunctionReaderFollowsTheCurrentDirectory) {
  StorePrintFunction("COMMON", "WAV-SPR-COS", {2});
  // A second directory with its function table in another place among its
  // tables than in the common directory.
  EnterDirectory(2, {sealb::EFDWST, sealb::EFDEQD, sealb::EFDFUN});
  StorePrintFunction("SECOND", "WAV-SPC-PM", {1, 2, 6});
  std::string type(16, ' '), text(3 * 72, ' ');
  std::int32_t scale[2] = {}, npar = 8, st = 9;
  float par[8] = {};
  Lines();
  sealb::EFFUNC("GET", "SECOND", type, text, scale, npar, par, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(strlib::Trimmed(type), "WAV-SPC-PM");
  EXPECT_EQ(npar, 3);
  sealb::EFFUNC("GET", "COMMON", type, text, scale, npar, par, st);
  EXPECT_EQ(st, -1);
  std::int32_t e = 0;
  DSDIRC(9, 1, e);
  ASSERT_EQ(e, 0);
  npar = 8;
  sealb::EFFUNC("GET", "COMMON", type, text, scale, npar, par, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(strlib::Trimmed(type), "WAV-SPR-COS");
  npar = 8;
  sealb::EFFUNC("GET", "SECOND", type, text, scale, npar, par, st);
  EXPECT_EQ(st, -1);
  EXPECT_THAT(Lines(), ElementsAre("Function named COMMON   does not exist",
                                   "No function control data return",
                                   "Function named SECOND   does not exist",
                                   "No function control data return"));
}

}  // namespace
}  // namespace eftest
