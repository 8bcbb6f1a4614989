// Retained pictures on the screen, the locator and the software pick,
// through the kernel, the screen driver and the raster layer.
#include "tests/krux/drivers/krxdwin/screen_fixture.h"

namespace krxdwin_test {
namespace {

using krux_test::Report;

// Fixture with the 400 x 300 window open, a 2000-word buffer given to the kernel and retention on.
// The order matters: the device is opened before NITBUF and RETAIN. The buffer is a member, so it
// outlives SetUp and lasts through the test body.
class Retained : public Screen {
 protected:
  void SetUp() override {
    Screen::SetUp();
    Open();
    krux::NITBUF(buf, static_cast<int>(buf.size()));
    krux::RETAIN(1);
  }
  // Rows count from the bottom, as in Lit. Only columns 10 to 289 are sampled, so a line across
  // the unit square (pixels 0 to 299) passes even though its end point is left unpainted.
  bool RowLit(int y) const {
    for (int x = 10; x < 290; ++x) {
      if (!Lit(x, y)) return false;
    }
    return true;
  }
  // Reads the raster of window 1 without a null check, so the window must be open.
  bool Blank() const {
    const gfx::Raster* r = gfx::Screen().raster(1);
    for (int y = 0; y < r->height(); ++y) {
      for (int x = 0; x < r->width(); ++x) {
        if (r->at(x, y) != gfx::kBlack) return false;
      }
    }
    return true;
  }
  // Queues an event whose y counts from the top, the opposite of Lit: y = 199 is row 300 - 1 - 199
  // = 100 from the bottom.
  static void Pointer(int window, int x, int y, int type) { gfx::Screen().pointer(window, x, y, type); }
  std::vector<std::int32_t> buf = std::vector<std::int32_t>(2000, 0);
};

TEST_F(Retained, APictureReachesTheScreenWhenItEnds) {
  krux::BGNPIC(7);
  krux::LINE(0.0f, 0.5f, 0);
  krux::LINE(1.0f, 0.5f, 1);
  // With retention on, the lines drawn so far must not show before ENDPIC.
  EXPECT_TRUE(Blank());
  krux::ENDPIC();
  // NDC 0.5 is row trunc(0.5 * 299 + 0.5) = 150 from the bottom.
  EXPECT_TRUE(RowLit(150));
  // Beginning it again reports error 10 and erases the stored line.
  krux::BGNPIC(7);
  // The call counter is read after BGNPIC has returned, so the expected report carries the count
  // that includes that call.
  EXPECT_EQ(fio::MemoryContents(6), krux_test::Joined(Report(10, 2, krux::krxcom.life.calls, 60, 1, 7)));
  EXPECT_TRUE(Blank());
  krux::ENDPIC();
}

TEST_F(Retained, TheLocatorEndsOnTheButtonReleaseInTheCurrentWindow) {
  struct Case {
    const char* name;
    std::vector<std::array<int, 4>> events;  // window, x, y, type
    float x, y;
  };
  const Case cases[] = {
      {"move, down and up", {{1, 100, 199, 5}, {1, 100, 199, 3}, {1, 100, 199, 4}}, 100.0f / 299.0f,
       100.0f / 299.0f},
      {"a press and a click elsewhere do not end it",
       {{1, 10, 20, 3}, {2, 50, 50, 3}, {2, 50, 50, 4}, {1, 40, 99, 5}, {1, 40, 99, 4}}, 40.0f / 299.0f,
       200.0f / 299.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The events are all queued before the request. Types 5, 3 and 4 are move, press and release.
    for (const auto& e : c.events) Pointer(e[0], e[1], e[2], e[3]);
    float x = -1.0f, y = -1.0f;
    krux::REQLOC(201, x, y);
    EXPECT_FLOAT_EQ(x, c.x);
    EXPECT_FLOAT_EQ(y, c.y);
    // Events of the other window must be used up too, since the next case runs on the same queue.
    EXPECT_TRUE(gfx::Screen().events().empty());
  }
}

TEST_F(Retained, ALocatorWithoutEventsAnswersAtOnce) {
  float x = -1.0f, y = -1.0f;
  krux::REQLOC(201, x, y);
  // The centre of the 400 x 300 client.
  EXPECT_FLOAT_EQ(x, 200.0f / 299.0f);
  // Centre row 150 from the top is 299 - 150 = 149 from the bottom.
  EXPECT_FLOAT_EQ(y, 149.0f / 299.0f);
  EXPECT_NE(fio::MemoryContents(6).find("no input events"), std::string::npos);
}

TEST_F(Retained, APickOnAStoredLineNamesItsPictureAndPath) {
  krux::BGNPIC(101);
  krux::BGNNAM(1);
  krux::BGNNAM(2);
  krux::BGNNAM(3);
  krux::LINE(0.1f, 0.5f, 0);
  krux::LINE(0.9f, 0.5f, 1);
  krux::ENDNAM();
  krux::ENDNAM();
  krux::ENDNAM();
  krux::LINE(0.1f, 0.3f, 0);
  krux::LINE(0.9f, 0.3f, 1);
  krux::LPSPIC(101, 1);
  krux::ENDPIC();
  std::array<std::int32_t, 4> path{};
  int depth = -1;
  Pointer(1, 150, 150, 5);
  krux::SMPHIT(3, 4, path, depth);
  // The picture number and the three nested names make four entries, outermost first.
  EXPECT_EQ(depth, 4);
  EXPECT_EQ(path, (std::array<std::int32_t, 4>{101, 1, 2, 3}));
  // The same picture where the line lies outside every name level.
  Pointer(1, 150, 209, 5);
  // Reset to -1, so that the 0 below must come from the call and not from the earlier pick.
  depth = -1;
  krux::SMPHIT(3, 4, path, depth);
  EXPECT_EQ(depth, 0);
}

TEST_F(Retained, APickWithNoPointerEventFindsNothing) {
  krux::BGNPIC(101);
  krux::BGNNAM(1);
  krux::LINE(0.0f, 0.0f, 0);
  krux::LINE(1.0f, 1.0f, 1);
  krux::LPSPIC(101, 1);
  krux::ENDPIC();
  std::array<std::int32_t, 4> path{};
  int depth = -1;
  krux::SMPHIT(3, 4, path, depth);
  EXPECT_EQ(depth, 0);
}

}  // namespace
}  // namespace krxdwin_test

namespace krxdwin_test {
namespace {

TEST_F(Screen, SoftwareCharactersAreStrokedOnTheScreen) {
  Open();
  krux::BGNPIC(1);
  krux::CSIZES(0.04f, 0.08f);
  const struct {
    int font;
    float y;
  } lines[] = {{0, 0.7f}, {1, 0.5f}, {2, 0.3f}, {6, 0.1f}};
  for (const auto& l : lines) {
    krux::CFONT(l.font);
    krux::LINE(0.05f, l.y, 0);
    krux::CHARC(l.font == 6 ? "Io \xF1 \x80\x81\x82" : "KOLVANTER [0.25]");
  }
  krux::ENDPIC();
  if (const char* dump = std::getenv("KRUX_TEXT_DUMP")) gfx::Screen().dump(1, dump);
  // Strokes in the band of each line, nothing below the first baseline.
  for (const auto& l : lines) {
    // Baseline 0.7 gives row 209 and 0.1 gives row 29. Baselines are about 60 rows apart, so the
    // 12-row bands do not overlap.
    const int y0 = static_cast<int>(l.y * 299.0f);
    int lit = 0;
    for (int y = y0; y < y0 + 12; ++y) {
      for (int x = 10; x < 390; ++x) lit += Lit(x, y) ? 1 : 0;
    }
    EXPECT_GT(lit, 50) << l.font;
  }
  // Device measurement: the screen measures device text for DATCXC.
  krux::SOFCHA(0);
  krux::BGNPIC(2);
  // Taken after BGNPIC, so that DATCXC alone accounts for the one call added.
  const int calls = krux::krxcom.life.calls;
  float width = 0.0f;
  int count = 0;
  krux::DATCXC("ABC", width, count);
  EXPECT_EQ(krux::krxcom.life.calls, calls + 1);
  EXPECT_GT(width, 0.0f);
  EXPECT_EQ(count, 1);
  krux::ENDPIC();
}

}  // namespace
}  // namespace krxdwin_test
