// The drawing options, the view of the selected display and the
// view-control callback of the View dialogs.
#include "krux/krux.h"
#include "skizra/src/drawing.h"
#include "startup/text/ftext.h"
#include "tests/skizra/src/skizra_fixture.h"
#include "lorvix/cbk/databuf.h"
#include "lorvix/cbk/store.h"

namespace sztest {
namespace {

using ::testing::ElementsAre;

class Options : public SkizraTest {
 protected:
  void SetUp() override {
    SkizraTest::SetUp();
    WithSelectedDisplay();
  }
  // The angles of the ROTAD calls in the log, each with its axis.
  static std::vector<std::pair<int, float>> Rotations() {
    std::vector<std::pair<int, float>> v;
    for (const krec::Call& c : krec::Calls("ROTAD")) v.emplace_back(c.ints[0], c.reals[0]);
    return v;
  }
};

TEST_F(Options, WorkstationWindowIsCheckedInOrderAndKeptWhenWrong) {
  struct Case {
    std::array<int, 4> put;
    int status;
  } const cases[] = {
      {{50, 40, 30, 100}, -5}, {{-1, 200, 30, 100}, -2}, {{10, 20, 60, 50}, -6},
      {{10, 20, -1, 50}, -3},  {{0, 120, 0, 101}, -4},   {{-1, 20, 0, 50}, -1},
  };
  for (const Case& c : cases) {
    std::array<int, 4> w = c.put;
    int st = 9;
    skizra::SZOWWS("PUT", w, st);
    EXPECT_EQ(st, c.status) << c.put[0] << " " << c.put[1];
    EXPECT_EQ(skizra::szdis.wsWindow, (std::array<int, 4>{50, 120, 30, 100}));
  }
  std::array<int, 4> w = {0, 120, 0, 100};
  int st = 9;
  skizra::SZOWWS("put", w, st);
  EXPECT_EQ(st, 0);
  w = {};
  skizra::SZOWWS("GET", w, st);
  EXPECT_EQ(w, (std::array<int, 4>{0, 120, 0, 100}));
  EXPECT_TRUE(Lines().empty());
  skizra::SZOWWS("SET", w, st);
  EXPECT_EQ(st, 0);
  EXPECT_THAT(Lines(), ElementsAre("SZOWWS called with unimplemented option: SET"));
}

TEST_F(Options, PageSizeNodeFactorAndEscape) {
  int scale = 0;
  skizra::SZOPSC("PUT", scale);
  scale = 9;
  skizra::SZOPSC("GET", scale);
  EXPECT_EQ(scale, 4);
  scale = 2;
  skizra::SZOPSC("p", scale);
  scale = 6;
  skizra::SZOPSC("PUT", scale);
  EXPECT_THAT(Lines(), ElementsAre("SZOPSC called with illegal plot scale: 6"));
  EXPECT_EQ(skizra::szdis.pageSize, 2);
  float f = 1.5F;
  skizra::SZOSLP("PUT", f);
  EXPECT_FLOAT_EQ(skizra::Display(3, 1).nodfac, 1.0F);
  f = -0.2F;
  skizra::SZOSLP("PUT", f);
  f = 9.0F;
  skizra::SZOSLP("GET", f);
  EXPECT_FLOAT_EQ(f, 0.0F);
  std::array<char, 1> c{'#'};
  skizra::SZOESC("PUT", c);
  c[0] = ' ';
  skizra::SZOESC("get", c);
  EXPECT_EQ(c[0], '#');
  EXPECT_EQ(krec::Calls("CESCAP").at(0).text, "#");
  skizra::SZOSLP("X", f);
  EXPECT_THAT(Lines(), ElementsAre("SZOSLP called with unimplemented option: X"));
  int r = 0;
  skizra::SZWINI(0, r);
  EXPECT_EQ(r, 0);
  skizra::SzdisResetForTest();
  skizra::SZWINI(0, r);
  EXPECT_EQ(r, -1);
}

TEST_F(Options, CharacterSizeFromTheDeviceAreaAndRelativeToIt) {
  skizra::SZSCHS("ABSOLUTE", 1.0F);
  EXPECT_THAT(Lines(), ElementsAre("Programming error using Skizra routine: SZSCHS",
                                   "A display is not being drawn"));
  skizra::szdis.drwknd = 3;
  // The device area as 200 window units across and 100 up.
  const std::array<float, 6> w = {0, 200, 0, 100, 0, 1};
  krux::WINDW3(w);
  krux::VPORT(std::array<float, 4>{0, 1, 0, 1});
  skizra::SZSCHS("absolute", 1.0F);
  EXPECT_FLOAT_EQ(skizra::szdis.chrwid, 2.0F);
  EXPECT_FLOAT_EQ(skizra::szdis.chrhgt, 2.0F);
  skizra::SZSCHS("RELATIVE", 0.5F);
  skizra::SZSCHS("R", 0.5F);
  EXPECT_FLOAT_EQ(skizra::szdis.chrwid, 0.5F);
  EXPECT_THAT(krec::Calls("CSIZES").back().reals, ElementsAre(0.5F, 0.5F));
  // Absolute millimetres on the screen: the width of the drawing area in
  // metres from the device data (0.3 m: 2 mm of 300 mm).
  skizra::szdis.fontMode = 1;
  skizra::SZSCHS("A", 2.0F);
  EXPECT_FLOAT_EQ(skizra::szdis.chrwid, 200.0F * 2.0F / 300.0F * 2.0F);
  EXPECT_FLOAT_EQ(skizra::Display(3, 1).chrfac, 2.0F);
  skizra::SZSCHS("Big", 1.5F);
  EXPECT_THAT(Levels(), ElementsAre(2));
  EXPECT_THAT(Lines(), ElementsAre("SZSCHS called with illegal OPTION: Big and factor: 1.5"));
}

TEST_F(Options, WindowFitWidensTheNarrowerScale) {
  std::array<float, 6> w = {-1, 1, -1, 1, -1, 1};
  skizra::SZWSWI(std::array<float, 4>{0, 1, 0, 0.97F}, w);
  EXPECT_NEAR(w[0], -1.030928F, 1e-5);
  EXPECT_NEAR(w[1], 1.030928F, 1e-5);
  EXPECT_FLOAT_EQ(w[2], -1.0F);
  EXPECT_NEAR(w[5] - w[4], 2.061856F, 1e-5);
  std::array<float, 6> big = {0, 100, 0, 100, 0, 100};
  skizra::SZWSWI(std::array<float, 4>{0, 1, 0, 0.97F}, big);
  EXPECT_EQ(big, (std::array<float, 6>{0, 100, 0, 100, 0, 100}));
  std::array<float, 6> tall = {0, 2, 0, 1, 0, 1};
  skizra::SZWSWI(std::array<float, 4>{0, 1, 0, 1}, tall);
  EXPECT_FLOAT_EQ(tall[2], -0.5F);
  EXPECT_FLOAT_EQ(tall[3], 1.5F);
}

class OptionsDeathTest : public Options {};

TEST_F(OptionsDeathTest, WindowWithoutExtentEndsTheProgram) {
  std::array<float, 6> w = {1, 1, -1, 1, -1, 1};
  EXPECT_EXIT(skizra::SZWSWI(std::array<float, 4>{0, 1, 0, 1}, w), ::testing::ExitedWithCode(1), "");
}

TEST_F(Options, FrameAndCurrentWindows) {
  std::array<float, 6> w = {4, 2, 9, 1, 3, -3};
  skizra::SZWIND("PUTframe", w);
  skizra::SZWIND("GETf", w);
  EXPECT_EQ(w, (std::array<float, 6>{2, 4, 1, 9, -3, 3}));
  skizra::SZWIND("Temp", w);
  EXPECT_THAT(Lines(), ElementsAre("Programming error detected in SZWIND.", "Action code unknown : Temp"));
  skizra::szdis.drwknd = 3;
  skizra::SZWIND("PUTtemp", w);
  EXPECT_THAT(Lines(), ElementsAre("Programming error using Skizra routine: SZWIND",
                                   "A display is currently being drawn",
                                   "The window of a display cannot be changed while it is being drawn."));
  skizra::SZWIND("GETtemp", w);
  EXPECT_TRUE(Lines().empty());
}

TEST_F(Options, EyePositionTurnsAboutTheScreenAxes) {
  struct Case {
    std::array<float, 3> eye;
    float zrot, xrot;
  } const cases[] = {
      {{0, 0, 1}, 0, -90}, {{1, 0, 0}, 90, 0}, {{0, 0, 0}, 0, 0}, {{0, -1, 0}, 360, 0}, {{1, 1, 0}, 135, 0},
  };
  for (const Case& c : cases) {
    krec::recorder.log.clear();
    skizra::SZSPOS(2, c.eye);
    // Mode 2 resets, then three turns of mode 1 with the angles negated.
    EXPECT_EQ(krec::Calls("IDEN").size(), 1u);
    const auto r = Rotations();
    ASSERT_EQ(r.size(), 9u);
    EXPECT_FLOAT_EQ(r[0].second, -90.0F);
    EXPECT_NEAR(r[4].second, -c.zrot, 1e-4) << c.eye[0] << c.eye[1] << c.eye[2];
    EXPECT_EQ(r[4].first, 2);
    EXPECT_NEAR(r[6].second, -c.xrot, 1e-4);
    EXPECT_EQ(r[6].first, 1);
  }
  // The turns act in window coordinates, the translations about the centre.
  krec::recorder.log.clear();
  skizra::SZWROT(1, 10, 20, 30);
  EXPECT_THAT(krec::Names(), ElementsAre("WINDW3", "USRWIN", "WINUSR", "XLAT3", "MODTRN", "ROTAD",
                                         "ROTAD", "ROTAD", "MODTRN", "WINUSR", "XLAT3", "WINDW"));
  EXPECT_THAT(krec::Calls("MODTRN")[0].ints, ElementsAre(1));
  EXPECT_THAT(krec::Calls("MODTRN")[1].ints, ElementsAre(0));
  // About the model axes through the centre.
  skizra::Display(3, 1).cen = {1, 2, 3};
  krec::recorder.log.clear();
  skizra::SZSROT(2, 15.0F);
  EXPECT_THAT(krec::Calls("XLAT3")[0].reals, ElementsAre(1, 2, 3));
  EXPECT_THAT(krec::Calls("XLAT3")[1].reals, ElementsAre(-1, -2, -3));
  EXPECT_THAT(Rotations(), ElementsAre(std::pair{1, 0.0F}, std::pair{2, 15.0F}, std::pair{3, 0.0F}));
  krec::recorder.log.clear();
  skizra::SZSROT(4, 15.0F);
  EXPECT_EQ(Rotations()[0], (std::pair{1, 15.0F}));
  skizra::SZSROT(9, 15.0F);
  EXPECT_THAT(Lines(), ElementsAre("Error detected in SZSPOS.", "Unrecognized rotation option :   9"));
  skizra::SZSPOS(3, std::array<float, 3>{});
  EXPECT_THAT(Lines(), ElementsAre("Error detected in SZSPOS.", "Unrecognized position option :   3"));
}

TEST_F(Options, ZoomPanAndFrame) {
  const std::array<float, 2> a = {0.2F, 0.2F}, close = {0.2005F, 0.6F};
  skizra::SZWZOM(1, a, close);
  EXPECT_THAT(Levels(), ElementsAre(102));
  EXPECT_THAT(Lines(), ElementsAre("Zoom points are too close to each other."));
  skizra::SZWZOM(3, a, close);
  EXPECT_THAT(Lines(), ElementsAre("Error detected in SZWZOM.", "Unrecognized zoom option : 3"));

  // The current window as the kernel has it after the selection.
  const std::array<float, 6> before = skizra::Display(3, 1).tmpwin;
  skizra::SZWPAN(a, a);
  EXPECT_EQ(skizra::Display(3, 1).tmpwin, before);
  // Zoom in on a box: the new window is as wide as the box's larger side,
  // fitted to the viewport.
  krec::recorder.log.clear();
  skizra::SZWZOM(1, std::array<float, 2>{0.25F, 0.25F}, std::array<float, 2>{0.75F, 0.5F});
  const std::array<float, 6> t = skizra::Display(3, 1).tmpwin;
  const float boxWidth = 0.5F * (before[1] - before[0]);
  // The box is as wide as it is high in window units; the viewport is not.
  EXPECT_NEAR(t[3] - t[2], boxWidth, 1e-4);
  EXPECT_NEAR(t[1] - t[0], boxWidth / 0.97F, 1e-4);
  EXPECT_NEAR(t[5] - t[4], boxWidth / 0.97F, 1e-4);
  EXPECT_THAT(krec::Calls("MODTRN")[0].ints, ElementsAre(1));
  EXPECT_THAT(krec::Calls("MODTRN").back().ints, ElementsAre(0));
  // The frame brings the frame window back as the current one.
  skizra::SZWFRA();
  EXPECT_EQ(skizra::Display(3, 1).tmpwin, skizra::Display(3, 1).frmwin);
  // No display selected: the state check tells it.
  skizra::szdis.selknd = skizra::szdis.selidx = 0;
  skizra::SZWFRA();
  EXPECT_THAT(Lines(), ElementsAre("Programming error using Skizra routine: SZWFRA",
                                   "No display is currently selected"));
}

// A pan moves the current window so that the model point under "from"
// comes under "to": window (-10..30, 5..25) on viewport (0.1..0.9,
// 0.2..0.8) has the point (0, 10) under (0.3, 0.35) and (15, 15) under
// (0.6, 0.5), so the window moves by (-15, -5); the depth stays.  The pan
// back brings the window home.
TEST_F(Options, PanBringsThePointUnderFromUnderTo) {
  const std::array<float, 6> start = {-10.0F, 30.0F, 5.0F, 25.0F, 0.0F, 8.0F};
  skizra::Display(3, 1).tmpwin = start;
  krec::recorder.window = start;
  krec::recorder.viewport = {0.1F, 0.9F, 0.2F, 0.8F};
  const std::array<float, 2> from = {0.3F, 0.35F}, to = {0.6F, 0.5F};
  skizra::SZWPAN(from, to);
  const std::array<float, 6> moved = skizra::Display(3, 1).tmpwin;
  const std::array<float, 6> expected = {-25.0F, 15.0F, 0.0F, 20.0F, 0.0F, 8.0F};
  for (std::size_t i = 0; i < 6; ++i) EXPECT_NEAR(moved[i], expected[i], 1e-4) << i;
  // Under "to" in the moved window: the point that was under "from".
  EXPECT_NEAR(moved[0] + (to[0] - 0.1F) / 0.8F * (moved[1] - moved[0]), 0.0F, 1e-4);
  EXPECT_NEAR(moved[2] + (to[1] - 0.2F) / 0.6F * (moved[3] - moved[2]), 10.0F, 1e-4);
  krec::recorder.window = moved;
  skizra::SZWPAN(to, from);
  for (std::size_t i = 0; i < 6; ++i) EXPECT_NEAR(skizra::Display(3, 1).tmpwin[i], start[i], 1e-4) << i;
  EXPECT_THAT(Lines(), ElementsAre());
}

// The View dialogs' callback with the value store of the user interface
// and scripted picks.
class ViewControl : public Options {
 protected:
  void SetUp() override {
    Options::SetUp();
    lorvix::BfResetForTest();
    lorvix::StoreResetForTest();
    skizra::DrawingResetForTest();
    TakeLines();
  }
  void TearDown() override {
    skizra::drawing = skizra::DrawingState{};
    lorvix::BfResetForTest();
    lorvix::StoreResetForTest();
    Options::TearDown();
  }
  // A call as the user interface makes it: what the last call asked for
  // is forgotten first.
  static int View(std::string_view action) {
    for (const char* id : {"NextCallback", "NextAction", "JnlTextReplace"}) lorvix::LxAiSetUndefined(id);
    int st = 9;
    skizra::SZVIEW(action, st);
    return st;
  }
  // A text of the store, or "-" when it is not defined.
  static std::string Text(std::string_view ident) {
    std::array<char, 72> t{};
    t.fill(' ');
    int st = 0;
    lorvix::XSGTXT(ident, t, st);
    return st == 0 ? std::string(strlib::Trimmed(std::string_view(t.data(), t.size()))) : "-";
  }
  static float Real(std::string_view ident) {
    float v = -999.0F;
    int st = 0;
    lorvix::XSGREA(ident, v, st);
    return st == 0 ? v : -999.0F;
  }
  static void Put(std::string_view ident, float v) {
    int st = 0;
    lorvix::XSPREA(ident, v, st);
  }
  static void ExpectRefresh(std::string_view journal) {
    EXPECT_EQ(Text("JnlTextReplace"), journal);
    EXPECT_EQ(Text("NextCallback"), "DISPLAY_REFRESH");
    EXPECT_EQ(Text("NextAction"), "View+Refresh");
  }
};

TEST_F(ViewControl, RefusedActionsChangeNothingAndAskForNoRedraw) {
  struct Case {
    const char* action;
    std::vector<std::string> said;
    int level;
  } const cases[] = {
      {"Abc+Def+Acc", {"Error detected in SZVIEW", "Action code not recognized: Abc+Def+Acc"}, 2},
      {"ViL+Xyz+Acc", {"Error detected in SZVIEW", "Action code not recognized: ViL+Xyz+Acc"}, 2},
      {"ViL+Rot", {"Error detected in SZVIEW", "Action code not recognized: ViL+Rot"}, 2},
      {"ViG+XYP+Acc",
       {"Programming error in SZVIEW", "Parameter no.  1 is \"-none\".", "Action code = ViG+XYP+Acc"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    krec::recorder.log.clear();
    EXPECT_EQ(View(c.action), 1);
    EXPECT_THAT(Levels(), ElementsAre(c.level));
    EXPECT_EQ(Lines(), c.said);
    EXPECT_EQ(Text("JnlTextReplace"), "-");
    EXPECT_EQ(Text("NextCallback"), "-");
    EXPECT_TRUE(krec::Calls("ROTAD").empty());
  }
}

TEST_F(ViewControl, AnUpdateShowsTheValuesLastAccepted) {
  EXPECT_EQ(View("ViG+Upd"), 0);
  for (const auto& [id, v] : std::vector<std::pair<const char*, float>>{
           {"AngleUD", 10}, {"AngleLR", 10}, {"AngleC", 10}, {"AngleZ", 10}, {"AngleTX", -20}, {"AngleTY", -20},
           {"AngleTZ", 0}, {"Xpos", 1}, {"Zpos", 1}})
    EXPECT_EQ(Real(id), v) << id;
  // The point fields belong to line mode only.
  EXPECT_EQ(Real("IX1"), -999.0F);
  // Rotating up by 15 degrees turns the display about the screen's x axis,
  // is journalled with its angle, asks for the redraw, and is what the
  // next update of either dialog shows.
  Put("AngleU", 15.0F);
  EXPECT_EQ(View("ViL+Rot+Up+Acc"), 0);
  EXPECT_EQ(Rotations().at(0), (std::pair{1, 15.0F}));
  ExpectRefresh("VIEW ROTATE UP 15.0");
  Put("AngleU", 0.0F);
  EXPECT_EQ(View("ViL+Upd"), 0);
  EXPECT_EQ(Real("AngleU"), 15.0F);
  EXPECT_EQ(Real("AngleD"), 10.0F);
  EXPECT_EQ(View("ViG+Upd"), 0);
  EXPECT_EQ(Real("AngleUD"), 10.0F);  // the later action of the shared field stands
  EXPECT_TRUE(Lines().empty());
  // Turning to angles and looking from a position journal all three.
  for (const auto& [id, v] : std::vector<std::pair<const char*, float>>{
           {"AngleTX", 30}, {"AngleTY", -45}, {"AngleTZ", 0.5F}, {"Xpos", 2}, {"Ypos", 0}, {"Zpos", -1}})
    Put(id, v);
  EXPECT_EQ(View("ViG+Rot+To+Acc"), 0);
  ExpectRefresh("VIEW ROTATE TO 30.0 -45.0 0.5");
  EXPECT_EQ(View("ViL+Pos+Acc"), 0);
  ExpectRefresh("VIEW POSITION 2.0 0.0 -1.0");
  EXPECT_EQ(View("ViG+Fra+Acc"), 0);
  ExpectRefresh("VIEW FRAME");
}

TEST_F(ViewControl, APickedZoomIsJournalledAsTheSameZoomByPoints) {
  skizra::SZWFRA();
  skizra::drawing.picks = {{0.2F, 0.2F}, {0.6F, 0.6F}};
  EXPECT_EQ(View("ViG+Zom+In+Acc"), 0);
  EXPECT_THAT(Lines(), ElementsAre("Pick two corners of zoom window.", "Mark point 1 of 2 within graphics display.",
                                   "Mark point 2 of 2 within graphics display."));
  EXPECT_THAT(skizra::drawing.calls, ElementsAre("SZGPCK(None)", "SZGPCK(None)"));
  ExpectRefresh("VIEW XYZOOM IN 0.2 0.2 0.6 0.6");
  const std::array<float, 6> picked = skizra::Display(3, 1).tmpwin;
  EXPECT_NE(picked, skizra::Display(3, 1).frmwin);
  // Replayed through the line-mode fields after framing again.
  EXPECT_EQ(View("ViL+Fra+Acc"), 0);
  EXPECT_EQ(skizra::Display(3, 1).tmpwin, skizra::Display(3, 1).frmwin);
  for (const auto& [id, v] : std::vector<std::pair<const char*, float>>{
           {"IX1", 0.2F}, {"IY1", 0.2F}, {"IX2", 0.6F}, {"IY2", 0.6F}})
    Put(id, v);
  EXPECT_EQ(View("ViL+XYZ+In+Acc"), 0);
  EXPECT_EQ(skizra::Display(3, 1).tmpwin, picked);
  ExpectRefresh("VIEW XYZOOM IN 0.2 0.2 0.6 0.6");
  EXPECT_EQ(skizra::drawing.calls.size(), 2U);
  // A pan by picks asks for its two points.
  skizra::drawing.picks = {{0.5F, 0.5F}, {0.6F, 0.5F}};
  EXPECT_EQ(View("ViL+Pan+Acc"), 0);
  EXPECT_EQ(Lines().at(0), "Pick point to pan from and point to pan to.");
  ExpectRefresh("VIEW XYPAN 0.5 0.5 0.6 0.5");
}

TEST_F(ViewControl, ACancelledPickEndsTheActionUndone) {
  skizra::drawing.pickStatus = -1;
  const std::array<float, 6> before = skizra::Display(3, 1).tmpwin;
  EXPECT_EQ(View("ViG+Zom+Out+Acc"), 1);
  EXPECT_THAT(Lines(), ElementsAre("Pick two corners of zoom window.", "Mark point 1 of 2 within graphics display.",
                                   "Command cancelled within pick sequence.", "Action code = ViG+Zom+Out+Acc"));
  EXPECT_EQ(skizra::Display(3, 1).tmpwin, before);
  EXPECT_EQ(Text("JnlTextReplace"), "-");
}

}  // namespace
}  // namespace sztest
