// The library's display command: each kind of display drawn from the
// dialog's values and read back from the graph record, the display record
// it keeps, the repeat of the last display by the refresh and plot entry,
// the dialog updates and lists, and what it refuses.
#include <algorithm>

#include "tests/envfat/efdisp/display_fixture.h"
#include "lorvix/cbk/store.h"

namespace eftest {
namespace {

using ::testing::ElementsAre;

class EnvfatDisplayCommandTest : public EnvfatDisplayTest {
 protected:
  using EnvfatCmdTest::Names;  // the value-store put of a name list
  void SetUp() override {
    EnvfatDisplayTest::SetUp();
    EndDrawing();  // each accept begins a drawing of its own
    sealb::EfSetCommands({nullptr, nullptr, nullptr, sealb::EFCDIS, nullptr, nullptr});
      skizra::drawing.calls.clear();
    Lines();
  }
  static std::string Setting(std::string_view key) {
    strlib::FText<60> t;
    setlb::DAGETC(key, t.span());
    return t.str();
  }
  static std::vector<std::string> Shown(std::size_t len) {
    std::string all(20 * len, ' ');
    std::int32_t n = 0, st = 0;
    setlb::DAGETA("DISPLAY ID Mname", 20, 1, n, all, static_cast<std::int32_t>(len), st);
    std::vector<std::string> v;
    for (std::int32_t i = 0; i < n; ++i)
      v.emplace_back(strlib::Trimmed(std::string_view(all).substr(static_cast<std::size_t>(i) * len, len)));
    return v;
  }
  // Whether the drawing begun for an accept was ended.
  static bool DrawingEnded() { return skizra::szdis.drwknd == -1 && skizra::szdis.selknd == 1; }
};

TEST_F(EnvfatDisplayCommandTest, WaveStatisticsAreToldNotProgrammedAndRecorded) {
  EXPECT_EQ(Call(sealb::EFCDIS, "Dis+WST+Acc"), 0);
  EXPECT_THAT(Lines(), ElementsAre("Sorry, display of wave statistics not programmed"));
  EXPECT_EQ(Setting("DISPLAY ACTION"), "Dis+WST+Acc");
  EXPECT_EQ(Setting("DISPLAY ORIGIN"), "SEALB");
  EXPECT_THAT(StoredNames("SetAppFlag", 12), ElementsAre("AllowPlot", "Plot"));
  EXPECT_TRUE(DrawingEnded());
}

// The curves picked are looked up and drawn in the library's directory
// whatever directory is current (a superelement's, after a transfer).
TEST_F(EnvfatDisplayCommandTest, CurvesAreDrawnFromAnotherCurrentDirectory) {
  StoreCurve("DEFTAIL", {3, 100, 7, 13, 5, 0, 0, 17});
  EnterDirectory(2, {sealb::EFDFUN});
  Names("MName", {"DEFTAIL"}, 16);
  EXPECT_EQ(Call(sealb::EFCDIS, "Dis+SNC+Acc"), 0);
  EXPECT_THAT(Lines(), ElementsAre());
  ExpectPoints(1, {{1.0e4f, 1000.0f}, {1.0e7f, 100.0f}, {1.0e12f, 10.0f}});
  EXPECT_THAT(Shown(16), ElementsAre("DEFTAIL"));
  EXPECT_EQ(CurrentDirectory(), 2);
}

TEST_F(EnvfatDisplayCommandTest, EachKindOfDisplayIsDrawnAndItsNamesKept) {
  // The default tail: (10 S0, N at 10 S0), (S0, 10^logN0), then 0.1 S0 on
  // the second slope logA1 17, m 5.
  StoreCurve("DEFTAIL", {3, 100, 7, 13, 5, 0, 0, 17});
  Names("MName", {"DEFTAIL", "GONE"}, 16);
  EXPECT_EQ(Call(sealb::EFCDIS, "Dis+SNC+Acc"), 0);
  EXPECT_THAT(Lines(), ElementsAre());  // a curve without a record is left out silently
  ExpectPoints(1, {{1.0e4f, 1000.0f}, {1.0e7f, 100.0f}, {1.0e12f, 10.0f}});
  EXPECT_EQ(Curves().size(), 1u);
  EXPECT_THAT(Shown(16), ElementsAre("DEFTAIL"));
  EXPECT_EQ(Setting("DISPLAY ACTION"), "Dis+SNC+Acc");
  EXPECT_TRUE(DrawingEnded());

  StoreFunction("JON1", "WAV-SPC-JONSWAP", {1, 2, 6, 0.9f, 0.0081f, 3.3f, 0.07f, 0.09f},
                {0.5f, 1.0f, 1.5f}, {0.1f, 0.4f, 0.2f});
  Names("MName", {"JON1"}, 8);
  EXPECT_EQ(Call(sealb::EFCDIS, "Dis+WSP+Acc"), 0);
  ExpectPoints(1, {{0.5f, 0.1f}, {1.0f, 0.4f}, {1.5f, 0.2f}});
  EXPECT_EQ(Title(5), "Wave Spectrum");
  EXPECT_THAT(Shown(8), ElementsAre("JON1"));
  EXPECT_EQ(Setting("DISPLAY ACTION"), "Dis+WSP+Acc");

  StoreFunction("EQS1", "EQU-SPC-USER", {1}, {1.0f, 10.0f}, {0.5f, 0.05f});
  Names("MName", {"EQS1"}, 8);
  EXPECT_EQ(Call(sealb::EFCDIS, "Dis+EqS+Acc"), 0);
  ExpectPoints(1, {{1.0f, 0.5f}, {10.0f, 0.05f}});
  EXPECT_EQ(Title(5), "Earthquake Spectrum");
  EXPECT_THAT(Shown(8), ElementsAre("EQS1"));

  // Cosine power 2 at 30 degrees: inner weights 0.25, 0.75, 1, 0.75, 0.25
  // over their sum 3.
  StoreFunction("COS2", "WAV-SPR-COS", {2});
  Txt("Name", "COS2");
  Real("Space", 30.0f);
  EXPECT_EQ(Call(sealb::EFCDIS, "Dis+WSF+Acc"), 0);
  ExpectPoints(1, {{-90, 0},
                   {-60, 0.25f / 3},
                   {-30, 0.75f / 3},
                   {0, 1.0f / 3},
                   {30, 0.75f / 3},
                   {60, 0.25f / 3},
                   {90, 0}});
  EXPECT_EQ(Setting("DISPLAY ID Name"), "COS2");
  float space = 0.0f;
  setlb::DAGERC("DISPLAY ID Space", space);
  EXPECT_FLOAT_EQ(space, 30.0f);
  EXPECT_EQ(Setting("DISPLAY ACTION"), "Dis+WSF+Acc");
}

TEST_F(EnvfatDisplayCommandTest, RefusedDisplaysAreNotRecorded) {
  StoreFunction("COS2", "WAV-SPR-COS", {2});
  StoreCurve("DEFTAIL", {3, 100, 7, 13, 5, 0, 0, 17});
  struct Case {
    std::string_view what, action;
    std::vector<std::string> lines;
    void (*seed)();
  };
  const Case cases[] = {
      {"spacing too small", "Dis+WSF+Acc",
       {"Spacing too small. Max value is: 0.502793", "Cannot display wave spreading function: COS2"},
       [] {
         Txt("Name", "COS2");
         Real("Space", 0.5f);
       }},
      {"no such spreading function", "Dis+WSF+Acc",
       {"There is no Wave Spreading Function called NOPE", ""}, [] { Txt("Name", "NOPE"); }},
      {"no spectra picked", "Dis+WSP+Acc", {"No wave spectra are selected", ""}, [] { Undef("MName"); }},
      {"no curves picked", "Dis+SNC+Acc", {"No SN curves are selected", ""}, [] { Undef("MName"); }},
      {"no picked curve exists", "Dis+SNC+Acc", {"No SN curve is displayed"},
       [] { Names("MName", {"GONE"}, 16); }},
      {"unknown action", "Dis+Foo+Acc", {"Callback to S/R EFCDIS is illegal. Action code:", "Dis+Foo+Acc"},
       [] {}},
  };
  for (const Case& c : cases) {
    setlb::DACHTC("DISPLAY ACTION", " ");
    skizra::drawing.calls.clear();
      c.seed();
    EXPECT_EQ(Call(sealb::EFCDIS, c.action), 1) << c.what;
    EXPECT_EQ(Lines(), c.lines) << c.what;
    EXPECT_EQ(Setting("DISPLAY ACTION"), "") << c.what;
    EXPECT_TRUE(DrawingEnded()) << c.what;
  }
  // An unknown update is told at level 5 and draws nothing.
  skizra::drawing.calls.clear();
  EXPECT_EQ(Call(sealb::EFCDIS, "Dis+SNc+Upd"), 1);
  EXPECT_THAT(Levels(), ElementsAre(5));
  Lines();
  EXPECT_TRUE(skizra::drawing.calls.empty());
  // No drawing on the device: the accept fails before its work, and says
  // why.
  std::int32_t open = 9;
  skizra::SZBDRW(open);
  ASSERT_EQ(open, 0);
  EXPECT_EQ(Call(sealb::EFCDIS, "Dis+WST+Acc"), 1);
  EXPECT_THAT(Lines(), ElementsAre("Programming error using Skizra routine: SZSDEV", "SZBDRW has already been called",
                                   "WARNING: Display device setting is in error",
                                   "Programming error using Skizra routine: SZBDRW", "SZBDRW has already been called",
                                   "EFDIGR: Error returned from SZBDRW    = -2", "The curves cannot be displayed."));
  skizra::SZEDRW(open);
  EXPECT_EQ(Setting("DISPLAY ACTION"), "");
}

TEST_F(EnvfatDisplayCommandTest, RefreshAndPlotRepeatTheLastDisplay) {
  // A name of the whole 16 characters must come back whole.
  StoreCurve("RP-C203-D-AIR-16", {3, 100, 7, 13, 5, 0, 0, 17});
  Names("MName", {"RP-C203-D-AIR-16"}, 16);
  ASSERT_EQ(Call(sealb::EFCDIS, "Dis+SNC+Acc"), 0);
  skizra::GraphResetForTest();
  int status = 9;
  sealb::EFCPLO("Dis+Ref+Acc", status);
  EXPECT_EQ(status, 0);
  EXPECT_THAT(Lines(), ElementsAre());
  ExpectPoints(1, {{1.0e4f, 1000.0f}, {1.0e7f, 100.0f}, {1.0e12f, 10.0f}});
  EXPECT_EQ(Curves().at(0).legend.substr(0, 16), "RP-C203-D-AIR-16");

  // The sorted display reads the names of the society's list; its repeat
  // finds the curves it showed.
  StoreCurve("RYX-C", {3, 200, 7, 14, 5, 0, 0, 18});
  Txt("SNSoc", "RYX");
  Txt("SNGrpRYX", "RP-C203-2010");
  Names("NameRP-C203-2010", {"RYX-C", "GONE"}, 16);
  ASSERT_EQ(Call(sealb::EFCDIS, "Dis+SNG+Acc"), 0);
  EXPECT_EQ(Setting("SN CURVE SOCIETY"), "RP-C203-2010");
  EXPECT_EQ(Setting("SN CURVE GROUP"), "RP-C203-2010");
  EXPECT_THAT(Shown(16), ElementsAre("RYX-C"));
  skizra::GraphResetForTest();
  sealb::EFCPLO("Plo+Acc", status);
  EXPECT_EQ(status, 0);
  // 1e14/2000^3 and 1e18/20^5 cycles.
  ExpectPoints(1, {{12500.0f, 2000.0f}, {1.0e7f, 200.0f}, {3.125e11f, 20.0f}});

  // Spectra: the 8-character names come back as they were.
  StoreFunction("JON1", "WAV-SPC-JONSWAP", {1, 2, 6}, {0.5f, 1.0f}, {0.1f, 0.4f});
  StoreFunction("JON2", "WAV-SPC-JONSWAP", {1, 2, 8}, {0.6f, 1.2f}, {0.2f, 0.3f});
  Names("MName", {"JON1", "JON2"}, 8);
  ASSERT_EQ(Call(sealb::EFCDIS, "Dis+WSP+Acc"), 0);
  skizra::GraphResetForTest();
  sealb::EFCPLO("Fil+Plo+Acc", status);
  EXPECT_EQ(status, 0);
  ExpectPoints(1, {{0.5f, 0.1f}, {1.0f, 0.4f}});
  ExpectPoints(2, {{0.6f, 0.2f}, {1.2f, 0.3f}});
  EXPECT_EQ(Setting("DISPLAY ACTION"), "Dis+WSP+Acc");
}

TEST_F(EnvfatDisplayCommandTest, UpdatesAndListsPrepareTheDialogs) {
  StoreFunction("COS2", "WAV-SPR-COS", {2});
  StoreFunction("USR1", "WAV-SPR-USER", {0});
  StoreFunction("JON1", "WAV-SPC-JONSWAP", {1});
  StoreFunction("EQS1", "EQU-SPC-USER", {1});
  StoreCurve("B", {3, 100, 7, 13});
  StoreCurve("A", {3, 100, 7, 13});

  Txt("Name", "COS2");
  EXPECT_EQ(Call(sealb::EFCDIS, "Dis+WSF+Nam+Upd"), 0);
  EXPECT_FLOAT_EQ(StoredReal("Space"), 30.0f);
  EXPECT_EQ(lorvix::LxAiGetValidate("Space"), -1);
  Txt("Name", "USR1");
  EXPECT_EQ(Call(sealb::EFCDIS, "Dis+WSF+Nam+Upd"), 0);
  EXPECT_EQ(lorvix::LxAiGetValidate("Space"), 0);
  Txt("Name", "NOPE");
  EXPECT_EQ(Call(sealb::EFCDIS, "Dis+WSF+Nam+Upd"), 1);
  EXPECT_THAT(Lines(), ElementsAre("There is no Wave Spreading Function called NOPE", ""));
  EXPECT_THAT(Levels(), ElementsAre());
  EXPECT_EQ(Call(sealb::EFCDIS, "Dis+WSF+Upd"), 0);
  EXPECT_TRUE(Undefined("Name"));

  struct List {
    std::string_view action, ident;
    std::size_t len;
    std::vector<std::string> names;
  };
  const List lists[] = {
      {"Dis+WSP+MNm+Fil", "MName", 8, {"JON1"}},
      {"Dis+EqS+MNm+Fil", "MName", 8, {"EQS1"}},
      {"Dis+WSF+Nam+Fil", "Name", 8, {"COS2", "USR1"}},
      {"Dis+SNC+MNm+Fil", "MName", 16, {"A", "B"}},
  };
  for (const List& l : lists) {
    EXPECT_EQ(Call(sealb::EFCDIS, l.action), 0) << l.action;
    EXPECT_EQ(StoredNames(l.ident, l.len), l.names) << l.action;
  }
  EXPECT_EQ(Call(sealb::EFCDIS, "Dis+SNC+Upd"), 0);
  EXPECT_TRUE(Undefined("MName"));
  // Updates and lists record nothing.
  EXPECT_EQ(Setting("DISPLAY ACTION"), "");
  EXPECT_TRUE(skizra::drawing.calls.empty());
}

}  // namespace
}  // namespace eftest
