// The drawing cycle on the recording kernel: the device made ready, the
// displays placed below the header band, the identification header and
// frame, the framed text box, and the refusals in wrong states.
#include <algorithm>

#include "startup/util/startup.h"
#include "tests/skizra/src/skizra_fixture.h"

namespace sztest {
namespace {

using ::testing::ElementsAre;

class DrawingCycle : public SkizraTest {
 protected:
  void SetUp() override {
    SkizraTest::SetUp();
    OnDummyDevice();
  }
  static void Begin() {
    int st = 9;
    skizra::SZBDRW(st);
    ASSERT_EQ(st, 0);
  }
  static void BeginDisplay(std::string_view kind = "3D", std::string_view name = "A") {
    int st = 9;
    skizra::SZBDIS(kind, name, st);
    ASSERT_EQ(st, 0);
  }
  static void EndDisplay() {
    int st = 9;
    skizra::SZEDIS(st);
    ASSERT_EQ(st, 0);
  }
  static void End() {
    int st = 9;
    skizra::SZEDRW(st);
    ASSERT_EQ(st, 0);
  }
  // The texts sent, each with the point the pen stood at.
  struct Text {
    std::string text;
    float x, y;
  };
  static std::vector<Text> Texts() {
    std::vector<Text> v;
    float x = 0, y = 0;
    for (const krec::Call& c : krec::recorder.log) {
      if (c.name == "LINE3" && c.ints[0] == 0) {
        x = c.reals[0];
        y = c.reals[1];
      }
      if (c.name == "CHARC") v.push_back({c.text, x, y});
    }
    return v;
  }
};

TEST_F(DrawingCycle, TheHeaderShowsTheTemplateItemsAndTheDateAndTime) {
  Begin();
  // The displays keep one and a half character heights free at the top.
  EXPECT_LT(skizra::szdis.vptscl[1], 1.0F);
  EXPECT_FLOAT_EQ(skizra::szdis.vptscl[0], 1.0F);
  BeginDisplay();
  EXPECT_FLOAT_EQ(skizra::szdis.actvpt[3],
                  skizra::szdis.devvpt[2] + (skizra::szdis.devvpt[3] - skizra::szdis.devvpt[2]) *
                                                skizra::szdis.vptscl[1]);
  EndDisplay();
  krec::recorder.log.clear();
  std::array<char, 11> date{};
  std::array<char, 8> time{};
  utilka::AUXDAT(date);
  utilka::AUXTIM(time);
  End();
  const float w = skizra::szdis.chrwid, h = skizra::szdis.chrhgt;
  ASSERT_GT(w, 0.0F);
  std::string right(date.data(), date.size());
  std::replace(right.begin(), right.end(), '-', ' ');
  right += ' ';
  right.append(time.data(), 5);
  const std::vector<Text> t = Texts();
  ASSERT_EQ(t.size(), 2U);
  EXPECT_EQ(t[0].text, "QUELM KOLVANTER 3.6-02");
  EXPECT_FLOAT_EQ(t[0].x, w);
  EXPECT_FLOAT_EQ(t[0].y, 1.0F - 1.1F * h);
  EXPECT_EQ(t[1].text, right);
  EXPECT_EQ(right.size(), 17U);  // "15 DEC 2026 14:05"
  EXPECT_FLOAT_EQ(t[1].x, 1.0F - 18.0F * w);
  // The frame around the reserved display's window 0..1, then the
  // separator at 1 - 1.5 h.
  std::vector<std::array<float, 3>> pen;
  for (const krec::Call& c : krec::Calls("LINE3")) pen.push_back({c.reals[0], c.reals[1], static_cast<float>(c.ints[0])});
  ASSERT_GE(pen.size(), 5U);
  EXPECT_EQ(pen[0], (std::array<float, 3>{0, 0, 0}));
  EXPECT_EQ(pen[1], (std::array<float, 3>{1, 0, 1}));
  EXPECT_EQ(pen[2], (std::array<float, 3>{1, 1, 1}));
  EXPECT_EQ(pen[3], (std::array<float, 3>{0, 1, 1}));
  EXPECT_EQ(pen[4], (std::array<float, 3>{0, 0, 1}));
  EXPECT_EQ(pen[pen.size() - 2], (std::array<float, 3>{0, 1.0F - 1.5F * h, 0}));
  EXPECT_EQ(pen.back(), (std::array<float, 3>{1, 1.0F - 1.5F * h, 1}));
  // The header went into the reserved display and the display selected
  // before is selected again; the drawing is closed.
  EXPECT_EQ(skizra::szdis.selknd, 3);
  EXPECT_EQ(skizra::szdis.selidx, 1);
  EXPECT_EQ(skizra::szdis.drwknd, -1);
  EXPECT_TRUE(Lines().empty());
}

TEST_F(DrawingCycle, ABlankTemplateAndCompanyGiveTheFullHeightAndOnlyTheFrame) {
  skizra::szdis.idTemplate.assign("");
  skizra::szdis.company.assign("");
  Begin();
  EXPECT_FLOAT_EQ(skizra::szdis.vptscl[1], 1.0F);
  BeginDisplay();
  EXPECT_EQ(skizra::szdis.actvpt, skizra::szdis.devvpt);
  EndDisplay();
  krec::recorder.log.clear();
  End();
  EXPECT_TRUE(krec::Calls("CHARC").empty());
  EXPECT_EQ(krec::Calls("LINE3").size(), 5U);
}

TEST_F(DrawingCycle, TheCompanyNameIsCentred) {
  skizra::szdis.idTemplate.assign("");
  skizra::szdis.company.assign("NORDIC STEEL");
  Begin();
  krec::recorder.log.clear();
  End();
  const std::vector<Text> t = Texts();
  ASSERT_EQ(t.size(), 1U);
  EXPECT_EQ(t[0].text, "NORDIC STEEL");
  EXPECT_FLOAT_EQ(t[0].x, (1.0F - 12.0F * skizra::szdis.chrwid) * 0.5F);
}

TEST_F(DrawingCycle, TheFirstDrawingMakesTheDeviceReadyAndTheNextClearsIt) {
  Begin();
  EXPECT_THAT(krec::Names(), ::testing::IsSupersetOf({"NITDEV", "SELDEV", "VPORT", "SOFCHA"}));
  EXPECT_TRUE(krec::Calls("CLRDEV").empty());
  End();
  krec::recorder.log.clear();
  Begin();
  EXPECT_TRUE(krec::Calls("NITDEV").empty());
  ASSERT_EQ(krec::Calls("CLRDEV").size(), 1U);
  EXPECT_EQ(krec::Calls("CLRDEV")[0].ints, (std::vector<int>{1, 0}));
  End();
}

TEST_F(DrawingCycle, EndingADisplayDrawsTheTriadAndKeepsCentreAndFrame) {
  Begin();
  krec::recorder.log.clear();
  BeginDisplay();
  EXPECT_EQ(krec::Calls("BGNPIC").size(), 1U);
  krec::recorder.log.clear();
  EndDisplay();
  std::vector<std::string> texts;
  for (const Text& t : Texts()) texts.push_back(t.text);
  EXPECT_THAT(texts, ElementsAre("X", "Y", "Z"));
  // The triad's origin is taken through the inverse of the display's own
  // transformation, set when the display began: it must be recomputed;
  // so must it when each of its three letters carries the kernel's point
  // back into the view.
  std::vector<int> back;
  for (const krec::Call& c : krec::Calls("WINUSR")) back.push_back(c.ints[0]);
  EXPECT_THAT(back, ElementsAre(1, 0, 1, 1, 1));
  EXPECT_EQ(krec::Calls("ENDPIC").size(), 1U);
  EXPECT_EQ(skizra::szdis.drwknd, 0);
  EXPECT_EQ(krec::recorder.viewport, skizra::szdis.devvpt);
  End();
}

TEST_F(DrawingCycle, WrongStatesAreRefused) {
  int st = 9;
  skizra::SZEDIS(st);
  EXPECT_EQ(st, 1);
  skizra::SZEDRW(st);
  EXPECT_EQ(st, -1);
  EXPECT_THAT(Lines(), ElementsAre("Programming error using Skizra routine: SZEDRW",
                                   "SZBDRW has not been called"));
  skizra::SZBDIS("3D", "A", st);
  EXPECT_EQ(st, 3);
  Lines();
  Begin();
  skizra::SZBDRW(st);
  EXPECT_EQ(st, -2);
  Lines();
  skizra::SZBDIS("4D", "A", st);
  EXPECT_EQ(st, 4);
  EXPECT_THAT(Lines(), ElementsAre("ERROR: SZBDIS called with illegal display type: 4D"));
  skizra::SZBDIS("3D", "NONE", st);
  EXPECT_EQ(st, 2);
  EXPECT_THAT(Lines(), ElementsAre("There is no 3D display with name: NONE", "Please call SZNDIS before SZBDIS."));
  BeginDisplay();
  krec::recorder.log.clear();
  skizra::SZEDRW(st);
  EXPECT_EQ(st, -2);
  EXPECT_THAT(Lines(), ElementsAre("Programming error using Skizra routine: SZEDRW",
                                   "A display is currently being drawn"));
  EXPECT_TRUE(krec::recorder.log.empty());
  EndDisplay();
  End();
}

TEST_F(DrawingCycle, TheTextBoxIsKeptInsideTheWindow) {
  Begin();
  BeginDisplay();
  krec::recorder.log.clear();
  int st = 9;
  skizra::SZDMON(0.5F, 0.5F, 0, {}, st);
  EXPECT_EQ(st, 0);
  EXPECT_TRUE(krec::recorder.log.empty());
  const std::array<std::string_view, 2> lines{"RUN 7", "LOAD CASE 12"};
  skizra::SZDMON(1.0F, 1.0F, 2, lines, st);
  EXPECT_EQ(st, 0);
  const std::vector<krec::Call> poly = krec::Calls("POLY3");
  ASSERT_EQ(poly.size(), 1U);
  const auto& w = skizra::szdis.curwin;
  const float cw = skizra::szdis.chrwid, ch = skizra::szdis.chrhgt;
  // The first corner: the lower left; the box is 14 columns wide and ends
  // half a column inside the right edge.
  const std::vector<krec::Call> pen = krec::Calls("LINE3");
  ASSERT_FALSE(pen.empty());
  EXPECT_NEAR(pen[0].reals[0], w[1] - 14.5F * cw, 1e-5);
  EXPECT_LE(pen[0].reals[0] + 14.0F * cw, w[1]);
  EXPECT_GE(pen[0].reals[1], w[2]);
  EXPECT_LE(pen[0].reals[1] + 2.5F * ch, w[3]);
  std::vector<std::string> texts;
  for (const Text& t : Texts()) texts.push_back(t.text);
  EXPECT_THAT(texts, ElementsAre("RUN 7@N", "LOAD CASE 12"));
  // The corners go back through a freshly computed inverse of the view,
  // and so does the point after each of the two lines.
  std::vector<int> modes;
  for (const krec::Call& c : krec::Calls("WINUSR")) modes.push_back(c.ints[0]);
  EXPECT_THAT(modes, ElementsAre(1, 0, 0, 0, 0, 1, 1));
  // The box adds nothing to the extents.
  EXPECT_EQ(skizra::szdis.extents.all, 0);
  EndDisplay();
  skizra::SZDMON(0.5F, 0.5F, 2, lines, st);
  EXPECT_EQ(st, -1);
  End();
}

}  // namespace
}  // namespace sztest
