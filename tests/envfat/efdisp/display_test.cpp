// The library's curve displays, read back from the drawing library's graph
// record: the points of each curve, the text box, the axis titles and
// titles, and the messages of what could not be drawn.
#include "tests/envfat/efdisp/display_fixture.h"

namespace eftest {
namespace {

using ::testing::ElementsAre;

// The number of the GRAPH display NAME, 0 when there is none.
int GraphDisplay(std::string_view name) {
  int kind = 0, number = 0, st = 0;
  skizra::SZWFND("GRAPH", name, kind, number, st);
  return st == 0 ? number : 0;
}

TEST_F(EnvfatDisplayTest, PreparationMakesTheDisplaysOnce) {
  EXPECT_EQ(GraphDisplay("SEALB GRAPH"), 2);
  EXPECT_EQ(GraphDisplay("SEALB PHASE"), 3);
  EXPECT_EQ(Graph().adjust, 1);
  EndDrawing();
  // Each preparation clears the graphs of both displays and makes none.
  skizra::graph.records[1].textLines = 1;
  skizra::graph.records[1].text[0].assign("left from the last picture");
  std::int32_t st = 9;
  sealb::EFDIGR(st);
  EXPECT_EQ(st, 0);
  // The display settings applied to both: the grid setting 1 as grid 3.
  EXPECT_EQ(skizra::Display(1, 2).graph.grid, 3);
  EXPECT_EQ(skizra::Display(1, 3).graph.grid, 3);
  EXPECT_TRUE(TextBox().empty());
  EXPECT_EQ(skizra::szdis.nxtidx[0], 4);
  EXPECT_TRUE(Lines().empty());
  EndDrawing();
  // No drawing on the device (one is open already): not prepared, and the
  // user told which step failed; a display that cannot be begun ends the
  // drawing begun.
  skizra::SZBDRW(st);
  ASSERT_EQ(st, 0);
  sealb::EFDIGR(st);
  EXPECT_EQ(st, 1);
  EXPECT_THAT(Lines(), ElementsAre("Programming error using Skizra routine: SZSDEV", "SZBDRW has already been called",
                                   "WARNING: Display device setting is in error",
                                   "Programming error using Skizra routine: SZBDRW", "SZBDRW has already been called",
                                   "EFDIGR: Error returned from SZBDRW    = -2", "The curves cannot be displayed."));
  skizra::SZEDRW(st);
  ASSERT_EQ(st, 0);
  skizra::Display(1, 2).name.assign("GONE");
  sealb::EFDIGR(st);
  EXPECT_EQ(st, 1);
  EXPECT_EQ(skizra::szdis.drwknd, -1);
  EXPECT_THAT(Lines(), ElementsAre("There is no GRAPH display with name: SEALB GRAPH", "Please call SZNDIS before SZIDIS.",
                                   "There is no GRAPH display with name: SEALB GRAPH", "Please call SZNDIS before SZBDIS.",
                                   "EFDIGR: Error returned from SZBDIS    =  2", "The curves cannot be displayed."));
  skizra::Display(1, 2).name.assign("SEALB GRAPH");
  // Displays that cannot be made are tried again at the next call: here the
  // drawing library has room for the first only.
  sealb::EfDisplayResetForTest();
  skizra::SzdisResetForTest();
  skizra::GraphResetForTest();
  StartDrawingLibrary();
  for (int i = 1; i <= 4; ++i) {
    int made = 0;
    skizra::SZNDIS("GRAPH", "OTHER " + std::to_string(i), made);
  }
  sealb::EFDIGR(st);
  EXPECT_EQ(st, 1);
  EXPECT_THAT(Lines(), ElementsAre("No more GRAPH displays available. Cannot initialize new display.",
                                   "EFDIGR: Error returned from SZNDIS    =  1", "The curves cannot be displayed."));
  EXPECT_EQ(GraphDisplay("SEALB GRAPH"), 6);
  // After a restart of the drawing library there is room for both.
  StartDrawingLibrary();
  sealb::EFDIGR(st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(GraphDisplay("SEALB GRAPH"), 2);
  EXPECT_EQ(GraphDisplay("SEALB PHASE"), 3);
  EXPECT_TRUE(Lines().empty());
  EndDrawing();
  // Displays the library holds already are used as they are, without a
  // word about names taken.
  sealb::EfDisplayResetForTest();
  sealb::EFDIGR(st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(skizra::szdis.nxtidx[0], 4);
  EXPECT_TRUE(Lines().empty());
}

TEST_F(EnvfatDisplayTest, SnCurvePointsBySegments) {
  struct Case {
    std::string name;
    std::vector<float> par;
    DisplayPoints points;
  };
  // Default tail m 3 through S 100 at log N 7, log A 13 and 17: from
  // (10^(13 - 3 log 1000), 1000) = (1E4, 1000), the knee (1E7, 100), to
  // (10^(17 - 5 log 10), 10) = (1E12, 10).  Without a second slope the
  // curve ends flat at 10^INT(7 + 2) cycles.  A third segment from S1 50
  // (1E17 / 50^5 = 3.2E8 cycles) to S1/10 at 1E24 / 5^9 cycles.
  const std::vector<Case> cases = {
      {"DEF1", {3, 100, 7, 13, 5, 0, 0, 17}, {{1e4f, 1000}, {1e7f, 100}, {1e12f, 10}}},
      {"FLAT", {3, 100, 7, 13, 0, 0, 0, 0}, {{1e4f, 1000}, {1e7f, 100}, {1e9f, 100}}},
      {"THREE", {3, 100, 7, 13, 5, 50, 8.50515f, 17, 9, 24},
       {{1e4f, 1000}, {1e7f, 100}, {3.2e8f, 50}, {1e24f / 1953125.0f, 5}}},
  };
  for (const Case& c : cases) StoreCurve(c.name, c.par);
  for (const Case& c : cases) {
    skizra::GraphResetForTest();
    std::int32_t st = 9;
    sealb::EFDISN(1, Names({c.name}, 16), st);
    EXPECT_EQ(st, 0) << c.name;
    EXPECT_EQ(Curves().size(), 1u) << c.name;
    ExpectPoints(1, c.points);
  }
  // The last case's graph: its parameters above 0 and, while stochastic
  // curves are allowed, the capacity (here log A0 and 0), log axes, titles.
  const std::vector<std::string> text = TextBox();
  ASSERT_EQ(text.size(), 13u);
  EXPECT_EQ(text[0], "Parameter values");
  EXPECT_EQ(text[1].substr(0, 7), "M0     ");
  EXPECT_FLOAT_EQ(TextValue(text[1], 8, 19), 3.0f);
  EXPECT_EQ(text[10].substr(0, 5), "logA2");
  EXPECT_FLOAT_EQ(TextValue(text[10], 8, 19), 24.0f);
  EXPECT_EQ(text[11].substr(0, 5), "logK0");
  EXPECT_FLOAT_EQ(TextValue(text[11], 8, 19), 13.0f);
  EXPECT_EQ(text[12].substr(0, 6), "S(lK0)");
  EXPECT_TRUE(Options().axes[0].log);
  EXPECT_TRUE(Options().axes[1].log);
  EXPECT_EQ(AxisTitle(0), "Number of cycles");
  EXPECT_EQ(AxisTitle(1), "Stress");
  EXPECT_EQ(Title(5), "SN curve");
}

TEST_F(EnvfatDisplayTest, StochasticCurveAndSkippedNames) {
  StoreCurve("STO1", {3, 100, 7, 13, 5, 0, 0, 17}, 0.2f);
  StoreCurve("DEF1", {3, 100, 7, 13, 5, 0, 0, 17});
  std::int32_t st = 9;
  sealb::EFDISN(1, Names({"STO1"}, 16), st);
  EXPECT_EQ(st, 0);
  // The mean curve lies 10^(2 * 0.2 / 3) = 1.359356 times higher.
  ASSERT_EQ(Curves().size(), 2u);
  EXPECT_EQ(Curves()[0].legend, "STO1, Deterministic");
  EXPECT_EQ(Curves()[1].legend, "STO1, Stochastic mean");
  const float f = 1.359356f;
  ExpectPoints(2, {{1e4f, 1000 * f}, {1e7f, 100 * f}, {1e12f, 10 * f}});
  const std::vector<std::string> text = TextBox();
  ASSERT_GE(text.size(), 2u);
  EXPECT_EQ(text[text.size() - 2].substr(0, 5), "logK0");
  EXPECT_NEAR(TextValue(text[text.size() - 2], 8, 19), 13.4f, 1e-4f);
  EXPECT_EQ(text.back().substr(0, 6), "S(lK0)");
  EXPECT_NEAR(TextValue(text.back(), 8, 19), 0.2f, 1e-6f);

  // With several names the capacity is not shown; a missing name is told
  // and counted, the rest drawn; with none drawn nothing is.
  skizra::GraphResetForTest();
  Lines();
  sealb::EFDISN(3, Names({"STO1", "NOSUCH", "DEF1"}, 16), st);
  EXPECT_EQ(st, 1);
  EXPECT_EQ(Curves().size(), 2u);
  EXPECT_TRUE(TextBox().empty());
  EXPECT_THAT(Lines(), ElementsAre("SN curve NOSUCH   does not exist."));
  skizra::GraphResetForTest();
  sealb::EFDISN(1, Names({"NOSUCH"}, 16), st);
  EXPECT_EQ(st, -1);
  EXPECT_THAT(Levels(), ElementsAre(1, 2));
  EXPECT_THAT(Lines(), ElementsAre("SN curve NOSUCH   does not exist.", "No SN curve is displayed"));
  // A curve the drawing library has no room for: the pool holds 100
  // vectors already.
  for (int i = 0; i < skizra::kPoolVectors; ++i) {
    int number = 0;
    skizra::SZWVEC(number, 1, std::array<float, 1>{1.0f}, st);
  }
  sealb::EFDISN(2, Names({"DEF1", "STO1"}, 16), st);
  EXPECT_EQ(st, -1);
  EXPECT_THAT(Lines(), ElementsAre("Too many curves. Display of DEF1 ignored.",
                                   "Too many curves. Display of STO1 ignored.",
                                   "No SN curve is displayed"));
}

TEST_F(EnvfatDisplayTest, CosineSpreadingPointsAndSectorWeights) {
  StoreFunction("COS2", "WAV-SPR-COS", {2});
  std::int32_t st = 9;
  sealb::EFDISF("COS2", 30.0f, st);
  EXPECT_EQ(st, 0);
  // Point values |cos|^2 of the inner directions, 0.25 0.75 1 0.75 0.25,
  // divided by their sum 3; the end points weigh 0.  The histogram holds
  // the sector integrals normalised to 1.
  ASSERT_EQ(Curves().size(), 2u);
  ExpectPoints(1, {{-90, 0}, {-60, 0.25f / 3}, {-30, 0.75f / 3}, {0, 1.0f / 3},
                   {30, 0.75f / 3}, {60, 0.25f / 3}, {90, 0}});
  ExpectPoints(2, {{-90, 0.003756f}, {-60, 0.087089f}, {-30, 0.246244f}, {0, 0.325822f},
                   {30, 0.246244f}, {60, 0.087089f}, {90, 0.003756f}});
  EXPECT_EQ(Curves()[0].type, "Points");
  EXPECT_EQ(Curves()[0].line, "SOLID");
  EXPECT_EQ(Curves()[0].marker, "NONE");
  EXPECT_EQ(Curves()[1].type, "Histogram");
  EXPECT_EQ(Curves()[1].fill, "HATCHED");
  EXPECT_EQ(Title(5), "Wave Spreading function: COS2, Cos**2");
  EXPECT_EQ(Title(6), "Display of COS2");
  EXPECT_EQ(AxisTitle(0), "Relative wave direction (Deg)");
  EXPECT_EQ(AxisTitle(1), "Weight");

  // The smallest spacing that still gives at most 360 directions.
  Lines();
  skizra::GraphResetForTest();
  sealb::EFDISF("COS2", 0.5f, st);
  EXPECT_EQ(st, -1);
  EXPECT_THAT(Levels(), ElementsAre(2));
  const std::vector<std::string> lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(lines[0].starts_with("Spacing too small. Max value is: 0.50")) << lines[0];
  EXPECT_EQ(lines[1], "Cannot display wave spreading function: COS2");
  EXPECT_TRUE(Curves().empty());
  sealb::EFDISF("COS2", 0.51f, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(Points(1).size(), 354u);  // -90, 352 inner (180 / 0.51 = 352.9), 90
}

TEST_F(EnvfatDisplayTest, UserSpreadingAndMissingFunctions) {
  const float rad = 3.1415927f / 180.0f;
  StoreFunction("USR1", "WAV-SPR-USER", {0}, {-45 * rad, 0, 45 * rad}, {0.25f, 0.5f, 0.25f});
  StoreFunction("USR0", "WAV-SPR-USER", {0});
  std::int32_t st = 9;
  sealb::EFDISF("USR1", 30.0f, st);
  EXPECT_EQ(st, 0);
  ASSERT_EQ(Curves().size(), 1u);
  ExpectPoints(1, {{-45, 0.25f}, {0, 0.5f}, {45, 0.25f}});
  EXPECT_EQ(Title(5), "Wave Spreading function: USR1");
  Lines();
  sealb::EFDISF("USR0", 30.0f, st);
  EXPECT_EQ(st, -1);
  sealb::EFDISF("NOSUCH", 30.0f, st);
  EXPECT_EQ(st, -1);
  // The reader's own message is switched off.
  EXPECT_THAT(Lines(), ElementsAre("No points specified for wave spreading function USR0",
                                   "Wave spreading function NOSUCH does not exist."));
}

TEST_F(EnvfatDisplayTest, WaveSpectraOverWaveLength) {
  // Two JONSWAP spectra alike in Hs and the widths only.
  StoreFunction("JON1", "WAV-SPC-JONSWAP", {1, 2, 6, 0.9f, 0.0081f, 3.3f, 0.07f, 0.09f},
                {0.5f, 1.0f, 2.0f}, {1, 2, 3});
  StoreFunction("JON2", "WAV-SPC-JONSWAP", {1, 2, 8, 0.8f, 0.0075f, 2.5f, 0.07f, 0.09f},
                {0.5f, 1.0f, 2.0f}, {4, 5, 6});
  StoreFunction("EMPTY", "WAV-SPC-JONSWAP", {1, 2, 8});
  setlb::DACHIC("ABSCISSA AXIS", 3);
  Lines();
  std::int32_t st = 9;
  sealb::EFDIWS(4, Names({"JON1", "EMPTY", "JON2", "NOSUCH"}, 8), st);
  EXPECT_EQ(st, 2);
  EXPECT_THAT(Lines(), ElementsAre("Wave spectrum EMPTY    has not been calculated.",
                                   "Wave spectrum NOSUCH   does not exist."));
  // Deep-water lengths 2 pi g / omega^2, ascending.
  const float l1 = 2 * 3.1415927f * 9.81f;
  ExpectPoints(1, {{l1 / 4, 3}, {l1, 2}, {l1 * 4, 1}});
  ExpectPoints(2, {{l1 / 4, 6}, {l1, 5}, {l1 * 4, 4}});
  const std::vector<std::string> text = TextBox();
  ASSERT_EQ(text.size(), 4u);
  EXPECT_EQ(text[0], "Identical parameters");
  EXPECT_EQ(text[1].substr(0, 8), "Hs      ");
  EXPECT_FLOAT_EQ(TextValue(text[1], 9, 20), 2.0f);
  EXPECT_EQ(text[2].substr(0, 8), "Sigma-A ");
  EXPECT_EQ(text[3].substr(0, 8), "Sigma-B ");
  EXPECT_EQ(AxisTitle(0), "Wave length (m)");
  EXPECT_EQ(AxisTitle(1), "S(omega)");
  EXPECT_EQ(Title(5), "Wave Spectrum");
  // One spectrum over angular frequency: all its parameters.
  skizra::GraphResetForTest();
  setlb::DACHIC("ABSCISSA AXIS", 1);
  sealb::EFDIWS(1, Names({"JON2"}, 8), st);
  EXPECT_EQ(st, 0);
  ExpectPoints(1, {{0.5f, 4}, {1, 5}, {2, 6}});
  EXPECT_EQ(TextBox().size(), 8u);
  EXPECT_EQ(TextBox()[0], "Parameter values");
  EXPECT_EQ(AxisTitle(0), "Omega");
}

TEST_F(EnvfatDisplayTest, EarthquakeSpectra) {
  StoreFunction("EQS1", "EQU-SPC-USER", {1}, {1, 10}, {0.5f, 0.05f});
  std::int32_t st = 9;
  sealb::EFDIQS(2, Names({"EQS1", "NOSUCH"}, 8), st);
  EXPECT_EQ(st, 1);
  ExpectPoints(1, {{1, 0.5f}, {10, 0.05f}});
  EXPECT_TRUE(Options().axes[0].log);
  EXPECT_EQ(AxisTitle(0), "Omega");
  EXPECT_EQ(Title(5), "Earthquake Spectrum");
  EXPECT_THAT(Lines(), ElementsAre("Earthquake spectrum NOSUCH   does not exist."));
  sealb::EFDIQS(1, Names({"NOSUCH"}, 8), st);
  EXPECT_EQ(st, -1);
}

}  // namespace
}  // namespace eftest
