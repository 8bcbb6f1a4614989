// Lines, clipping, polygons, colours and pictures as the command-store
// device receives them, word for word.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/krux/drivers/drivers_fixture.h"

namespace {

using drivers_test::Bits;
using drivers_test::Drivers;
using drivers_test::StoredWords;
using krux::krxcom;
using krux_test::Report;
namespace fio = platform::fio;


// A command word holds the command in its low four bits, a subcommand in the next four and a
// number above them. 1045 = 4 * 256 + 16 + 5 is a move with x and y, 1077 = 4 * 256 + 48 + 5 a
// draw; without the 4 * 256 a z follows as well. Picture and name words put their number straight
// above the low four bits, so picture 1 begins with 1 * 16 + 10 = 26.
class Pipeline : public Drivers {
 protected:
  // The words stored between NITDEV(8) and RLSDEV(8), the final clear
  // command included.
  std::vector<std::int32_t> Store(const std::function<void()>& body) {
    // The file is opened under the number NITDEV is then given, and the words are read back only
    // once RLSDEV has ended the device.
    const std::string path = TempFile("p.krx");
    krux::KRXPFO(8, path);
    krux::NITDEV(8);
    body();
    // A body may leave its picture open, so the closing 10 in an expected list can come from here
    // rather than from the body.
    if (krxcom.pic.open > 0) krux::ENDPIC();
    krux::RLSDEV(8);
    std::vector<std::int32_t> w = StoredWords(path);
    std::remove(path.c_str());
    // The result is cut just behind the first clear word, so nothing after it is compared. Without
    // one the check fails but does not return, and the whole list goes back for the caller's
    // comparison to show.
    const auto end = std::find(w.begin(), w.end(), 65352);
    EXPECT_NE(end, w.end());
    return {w.begin(), end == w.end() ? end : end + 1};
  }
};

// 255 * 256 + 4 * 16 + 8: command 8, subcommand 4.
constexpr std::int32_t kClear = 65352;

// A draw with no move before it starts at the origin, and the device still gets that starting
// point as a move of its own.
TEST_F(Pipeline, OneLine) {
  EXPECT_EQ(Store([] {
              krux::BGNPIC(1);
              krux::LINE(0.5f, 0.25f, 1);
              krux::ENDPIC();
            }),
            (std::vector<std::int32_t>{26, 1045, Bits(0), Bits(0), 1077, Bits(0.5f), Bits(0.25f), 10, kClear}));
  // The third option keeps z, which turns 1045 and 1077 into 21 and 53 with three coordinates
  // each. It is set before Store because the option has to be there when NITDEV runs.
  const std::int32_t options[3] = {0, 0, 1};
  krux::NITOPT(options, 3);
  EXPECT_EQ(Store([] {
              krux::BGNPIC(1);
              krux::LINE(0.5f, 0.25f, 1);
              krux::ENDPIC();
            }),
            (std::vector<std::int32_t>{26, 21, Bits(0), Bits(0), Bits(0), 53, Bits(0.5f), Bits(0.25f),
                                       Bits(0), 10, kClear}));
}

// A line type is sent only when it changes: the draw of type 3 to (4, 4) is preceded by 3 * 256 +
// 16 + 8, the next one of the same type by nothing, and the first draws of type 1 need no word
// either. Widths go out in whole tenths, so 0.34 becomes 3 and -0.04 becomes 0.
TEST_F(Pipeline, MovesLineTypesAndWidths) {
  EXPECT_EQ(Store([] {
              krux::BGNPIC(1);
              krux::LINE(1, 1, 0);
              krux::LINE(2, 2, 1);
              krux::LINE(3, 3, 1);
              krux::LINE(4, 4, 3);
              krux::LINE(5, 5, 3);
              krux::LINWID(0.34f);
              krux::LINWID(-0.04f);
            }),
            (std::vector<std::int32_t>{26, 1045, Bits(1), Bits(1), 1077, Bits(2), Bits(2), 1077,
                                       Bits(3), Bits(3), 3 * 256 + 16 + 8, 1077, Bits(4), Bits(4),
                                       1077, Bits(5), Bits(5), 3 * 256 + 32 + 12, 32 + 12,
                                       10, kClear}));
}

// Clipping works on the true end points, not on the cut ones. The line from (2, 0.5) to (0.5, 0.8)
// enters at x = 1 after 1 / 1.5 of its length, at y = 0.5 + 0.3 * 2/3 = 0.7, and this needs a new
// move because the pen had left the window. The last line likewise starts from (-1, 0.9), although
// the segment ending there sent nothing, and enters at x = 0 with y = 0.9 - 0.4 * 2/3.
TEST_F(Pipeline, ClippingAgainstTheWindow) {
  const float x07 = 1.0f;
  const float t = (2.0f - 1.0f) / (2.0f - 0.5f);
  const float y07 = 0.5f + (0.8f - 0.5f) * t;
  EXPECT_EQ(Store([] {
              const float w[4] = {0, 1, 0, 1};
              krux::WINDW(w);
              krux::CLICTL(1);
              krux::BGNPIC(1);
              krux::LINE(-1, 0.5f, 0);
              krux::LINE(2, 0.5f, 1);
              krux::LINE(0.5f, 0.8f, 1);
              krux::LINE(-2, 0.1f, 0);
              krux::LINE(-1, 0.9f, 1);  // both ends left of the window
              krux::LINE(0.5f, 0.5f, 1);
            }),
            (std::vector<std::int32_t>{1716, Bits(1), Bits(0.5f), Bits(1), Bits(0.5f), Bits(1),
                                       Bits(0.5f), 26, 1045, Bits(0), Bits(0.5f), 1077, Bits(1),
                                       Bits(0.5f), 1045, Bits(x07), Bits(y07), 1077, Bits(0.5f),
                                       Bits(0.8f), 1045, Bits(0), Bits(0.9f - 0.4f * (1.0f / 1.5f)),
                                       1077, Bits(0.5f), Bits(0.5f), 10, kClear}));
  EXPECT_NEAR(y07, 0.7f, 1e-6f);
}

// The far end at z = 20 lies behind the eye, and the segment would pass z = 10, where the
// perspective division has no finite result. Cutting at z = 5 has to come before that division.
TEST_F(Pipeline, PerspectiveLinesAreCutAtTheNearLimit) {
  // The eye at z = 10; a segment from in front of it to behind it is cut
  // where z reaches the window's z high limit.
  const std::int32_t options[3] = {0, 0, 1};  // points with their z
  krux::NITOPT(options, 3);
  const std::vector<std::int32_t> w = Store([] {
    const float w3[6] = {-10, 10, -10, 10, -100, 5};
    krux::WINDW3(w3);
    krux::CLICTL(1);
    krux::PERS(0, 0, 10);
    krux::BGNPIC(1);
    krux::LINE3(0, 0, 0, 0);
    krux::LINE3(0, 0, 20, 1);
  });
  ASSERT_GE(w.size(), 16u);
  // The window command takes the first seven words, its header and six values, so the picture
  // begins at index 7.
  EXPECT_EQ(w[7], 26);
  EXPECT_EQ(w[8], 21);  // the move; its z is kept
  EXPECT_EQ(w[12], 53);
  // Index 12 is the draw's header and 13 to 15 its x, y and z, so this is the z of the cut end.
  EXPECT_FLOAT_EQ(std::bit_cast<float>(w[15]), 5.0f);
}

// A relative step counts in the same user coordinates as an absolute point: from (1, 1) a step of
// (0.5, 0) must give what a draw to (1.5, 1, 0) gives, also under a perspective with its eye off
// the axis. The tolerance allows for the two ways rounding differently.
TEST_F(Pipeline, RelativeStepsUnderAPerspectiveView) {
  auto run = [this](bool relative) {
    return Store([relative] {
      krux::IDEN();
      krux::PERS(1, 2, 10);
      krux::BGNPIC(1);
      krux::LINE(1, 1, 0);
      if (relative) {
        krux::LINER(0.5f, 0, 1);
      } else {
        krux::LINE3(1.5f, 1, 0, 1);
      }
    });
  };
  const std::vector<std::int32_t> a = run(true);
  const std::vector<std::int32_t> b = run(false);
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_NEAR(std::bit_cast<float>(a[i]), std::bit_cast<float>(b[i]), 1e-5f) << i;
  }
}

// The outline is closed by the library: four vertices give one move and four draws, the last one
// back to (0, 0). 440 = 256 + 11 * 16 + 8 begins the polygon with style 1, and 184, the same word
// with 0 on top, ends it.
TEST_F(Pipeline, DevicePolygon) {
  const float x[4] = {0, 1, 1, 0};
  const float y[4] = {0, 0, 1, 1};
  EXPECT_EQ(Store([&] {
              krux::BGNPIC(1);
              krux::POLY(x, y, 4, 1);
            }),
            (std::vector<std::int32_t>{26, 440, 1045, Bits(0), Bits(0), 1077, Bits(1), Bits(0), 1077,
                                       Bits(1), Bits(1), 1077, Bits(0), Bits(1), 1077, Bits(0),
                                       Bits(0), 184, 10, kClear}));
}

TEST_F(Pipeline, ClippedDevicePolygons) {
  const float unit[4] = {0, 1, 0, 1};
  // Wholly outside: begin and end, nothing between.
  const float ox[3] = {2, 3, 3};
  const float oy[3] = {0, 0, 1};
  EXPECT_EQ(Store([&] {
              krux::WINDW(unit);
              krux::CLICTL(1);
              krux::BGNPIC(1);
              krux::POLY(ox, oy, 3, 1);
            }),
            (std::vector<std::int32_t>{1716, Bits(1), Bits(0.5f), Bits(1), Bits(0.5f), Bits(1), Bits(0.5f),
                                       26, 440, 184, 10, kClear}));
  // Across the right edge: the clipped outline closes on its first vertex.
  const float cx[3] = {0, 2, 0};
  const float cy[3] = {0, 0, 1};
  const std::vector<std::int32_t> w = Store([&] {
    krux::WINDW(unit);
    krux::CLICTL(1);
    krux::BGNPIC(1);
    krux::POLY(cx, cy, 3, 1);
  });
  // Nine words come before the outline (seven for the window, then 26 and 440) and three after it
  // (184, 10 and the clear), leaving groups of a header, x and y.
  const std::vector<std::int32_t> body(w.begin() + 9, w.end() - 3);
  ASSERT_EQ(body.size() % 3, 0u);
  // Twelve words are four points, the least a closed triangle can have. Cutting this one at x = 1
  // replaces the corner (2, 0) by two points on the edge.
  ASSERT_GE(body.size(), 12u);
  EXPECT_EQ(body[0], 1045);
  for (std::size_t i = 3; i < body.size(); i += 3) EXPECT_EQ(body[i], 1077) << i;
  // Every vertex inside the window, and the last one the first again.
  for (std::size_t i = 0; i < body.size(); i += 3) {
    EXPECT_LE(std::bit_cast<float>(body[i + 1]), 1.0f);
    EXPECT_GE(std::bit_cast<float>(body[i + 1]), 0.0f);
  }
  // The bits are compared, not rounded values, so the closing point must be the first vertex
  // itself and not one computed again.
  EXPECT_EQ(body[body.size() - 2], body[1]);
  EXPECT_EQ(body[body.size() - 1], body[2]);
  EXPECT_EQ(w[w.size() - 3], 184);
}

// The hatch is drawn as plain lines, six words each: a move with its two coordinates, then a draw
// with its two.
TEST_F(Pipeline, SoftwareHatchOnTheCommandStore) {
  const float x[4] = {0, 0.1f, 0.1f, 0};
  const float y[4] = {0, 0, 0.1f, 0.1f};
  const std::vector<std::int32_t> w = Store([&] {
    krux::BGNPIC(1);
    krux::POLY(x, y, 4, 5);
  });
  ASSERT_GE(w.size(), 4u);
  EXPECT_EQ(w[1], 284);  // fill kind 1: hatch
  const std::vector<std::int32_t> lines(w.begin() + 2, w.end() - 2);
  ASSERT_EQ(lines.size() % 6, 0u);
  const std::size_t n = lines.size() / 6;
  EXPECT_GE(n, 13u);  // a diagonal of 0.14 in steps of 0.01
  float lastLevel = 1e9f;
  for (std::size_t i = 0; i < n; ++i) {
    const std::int32_t* l = &lines[i * 6];
    EXPECT_EQ(l[0], 1045);
    EXPECT_EQ(l[3], 1077);
    const float x0 = std::bit_cast<float>(l[1]), y0 = std::bit_cast<float>(l[2]);
    const float x1 = std::bit_cast<float>(l[4]), y1 = std::bit_cast<float>(l[5]);
    EXPECT_NEAR(y1 - y0, x1 - x0, 1e-5f);  // 45 degrees
    // Left to right first, then right to left, line by line downwards.
    EXPECT_EQ(x1 > x0, i % 2 == 0) << i;
    // The signed distance of a 45 degree line from the diagonal through the origin. Equal steps of
    // it show even spacing, whatever the lengths of the lines.
    const float level = (y0 - x0) / std::sqrt(2.0f);
    if (i > 0) {
      EXPECT_NEAR(lastLevel - level, 0.01f, 1e-4f) << i;
    }
    lastLevel = level;
  }
}

TEST_F(Pipeline, ColourTables) {
  const float hue[1] = {0}, light[1] = {0.5f}, sat[1] = {1};
  EXPECT_EQ(Store([&] { krux::COTHLS(0, hue, light, sat, 1); }),
            (std::vector<std::int32_t>{1051, 0, 255, 0, 0, kClear}));
  std::vector<float> r(100, 1.0f), g(100, 0.5f), b(100, 0.0f);
  // A long table is split into commands of at most 39 entries, here 39 + 39 + 22. A full one is a
  // header, its first index and 117 components, 119 words in all, so the next headers stand at 119
  // and 238, with first indexes 2 + 39 = 41 and 41 + 39 = 80.
  const std::vector<std::int32_t> w = Store([&] { krux::COTRGB(2, r, g, b, 100); });
  ASSERT_EQ(w.size(), 3u * 2 + 3 * 100 + 1);  // three commands with their first indexes
  EXPECT_EQ(w[0], (1 + 3 * 39) * 256 + 16 + 11);
  EXPECT_EQ(w[1], 2);
  EXPECT_EQ(w[2], 255);
  // Components are cut to whole numbers, not rounded: 0.5 * 255 = 127.5 gives 127.
  EXPECT_EQ(w[3], 127);
  EXPECT_EQ(w[4], 0);
  EXPECT_EQ(w[119], (1 + 3 * 39) * 256 + 16 + 11);
  EXPECT_EQ(w[120], 41);
  EXPECT_EQ(w[238], (1 + 3 * 22) * 256 + 16 + 11);
  EXPECT_EQ(w[239], 80);
  EXPECT_EQ(w[306], kClear);
}

// Saturation 0 gives a grey of the lightness whatever the hue, 0.4 * 255 = 102, and hue 360 is
// accepted as the same red as 0.
TEST_F(Pipeline, HueLightnessSaturation) {
  const struct {
    float h, l, s;
    std::array<std::int32_t, 3> rgb;
  } cases[] = {{0, 0.5f, 1, {255, 0, 0}},     {120, 0.5f, 1, {0, 255, 0}},
               {240, 0.75f, 1, {127, 127, 255}}, {77, 0.4f, 0, {102, 102, 102}},
               {360, 0.5f, 1, {255, 0, 0}}};
  for (const auto& c : cases) {
    const float h[1] = {c.h}, l[1] = {c.l}, s[1] = {c.s};
    const std::vector<std::int32_t> w = Store([&] { krux::COTHLS(5, h, l, s, 1); });
    ASSERT_EQ(w.size(), 6u);
    EXPECT_EQ((std::array<std::int32_t, 3>{w[2], w[3], w[4]}), c.rgb) << c.h << " " << c.l;
  }
}

// The marker size and the move are held back until a marker needs them. The size was set before
// the picture began but goes out after the colour index, then the move; the second marker at the
// same place needs neither again.
TEST_F(Pipeline, ColourIndexesAndMarkers) {
  EXPECT_EQ(Store([] {
              krux::MSIZE(0.02f);
              krux::BGNPIC(1);
              krux::COTIND(12);
              krux::LINE(0.5f, 0.5f, 0);
              krux::MARKER(3);
              krux::MARKER(4);
            }),
            (std::vector<std::int32_t>{26, 267, 12, 256 + 6 * 16 + 4, Bits(0.02f), 1045, Bits(0.5f),
                                       Bits(0.5f), 3 * 256 + 8, 4 * 256 + 8, 10, kClear}));
  std::array<std::int32_t, 10> ints{};
  std::array<float, 2> reals{};
  krux::DATATR(ints, 10, reals, 2);
  // The 12 is the colour index set inside the store, still there after the device was released.
  EXPECT_EQ(ints, (std::array<std::int32_t, 10>{0, 0, 0, 1, 12}));
  EXPECT_EQ(reals[0], 0.5f);
  // A marker outside the window with clipping on sends nothing.
  EXPECT_EQ(Store([] {
              const float unit[4] = {0, 1, 0, 1};
              krux::WINDW(unit);
              krux::CLICTL(1);
              krux::BGNPIC(1);
              krux::LINE(2, 0.5f, 0);
              krux::MARKER(3);
            }),
            (std::vector<std::int32_t>{1716, Bits(1), Bits(0.5f), Bits(1), Bits(0.5f), Bits(1),
                                       Bits(0.5f), 26, 10, kClear}));
}

// ENDPIC closes names left open, one word 3 for each, and reports how many there were. The third
// number of a report is the running count of library calls, KRXPFO and NITDEV included, so ENDPIC
// is call 7 here.
TEST_F(Pipeline, NamesInsideAPicture) {
  EXPECT_EQ(Store([] {
              krux::BGNPIC(7);
              krux::BGNNAM(5);
              krux::BGNNAM(6);
              krux::BGNNAM(4095);
              krux::ENDPIC();
            }),
            (std::vector<std::int32_t>{7 * 16 + 10, 5 * 16 + 3, 6 * 16 + 3, 4095 * 16 + 3, 3, 3, 3, 10,
                                       kClear}));
  EXPECT_EQ(Out(), krux_test::Joined(Report(16, 1, 7, 61, 0, 3)));

  // A fresh memory unit drops the report already checked, so the next Out() holds only the new
  // ones. The call count is not reset: the refused eleventh name is call 22 and the second ENDPIC
  // call 34.
  fio::OpenMemory(6, fio::Form::Formatted);
  const std::vector<std::int32_t> w = Store([] {
    krux::BGNPIC(1);
    for (int i = 1; i <= 11; ++i) krux::BGNNAM(i);
    for (int i = 1; i <= 10; ++i) krux::ENDNAM();
    krux::ENDPIC();
    krux::ENDPIC();
    krux::ENDNAM();
  });
  // The begin, ten names, ten ends, one end of picture and the clear. The eleventh name, the
  // second ENDPIC and the last ENDNAM send nothing.
  EXPECT_EQ(w.size(), 1u + 10 + 10 + 1 + 1);
  EXPECT_EQ(Out(), krux_test::Joined(Report(21, 2, 22, 186, 0, 10)) + krux_test::Joined(Report(8, 2, 34, 61, 0, 0)));
}

// The second BGNPIC first ends the open name and picture, so both reports carry its call number 5.
// 268435455 is the largest picture number, as its word uses all 32 bits; the product is taken
// unsigned because it would overflow a signed word.
TEST_F(Pipeline, ABeginningPictureEndsTheOpenOne) {
  EXPECT_EQ(Store([] {
              krux::BGNPIC(1);
              krux::BGNNAM(2);
              krux::BGNPIC(268435455);
            }),
            (std::vector<std::int32_t>{26, 35, 3, 10, static_cast<std::int32_t>(268435455u * 16u + 10u), 10, kClear}));
  EXPECT_EQ(Out(), krux_test::Joined(Report(7, 2, 5, 60, 0, 1)) + krux_test::Joined(Report(16, 1, 5, 60, 0, 1)));
}

using PipelineDeathTest = Pipeline;

// These reports have 3 as their second number and stop the program, while the 1 and 2 in the tests
// above let it go on. Several cases sit just past a limit: two polygon vertices, line type 256,
// picture 2^28, and a width of 25.6, reported as 256 tenths. "short arrays" claims four vertices
// from arrays of three, which is refused before anything is read past their end.
TEST_F(PipelineDeathTest, MisuseStops) {
  const krux_test::StopCase cases[] = {
      {"poly", [] { const float x[2] = {0, 1}; krux::NITDEV(1); krux::BGNPIC(1); krux::POLY(x, x, 2, 1); },
       Report(11, 3, 3, 134, 3, 2)},
      {"style", [] { const float x[3] = {0, 1, 1}; krux::NITDEV(1); krux::BGNPIC(1); krux::POLY(x, x, 3, 128); },
       Report(11, 3, 3, 134, 4, 128)},
      {"short arrays", [] { const float x[3] = {0, 1, 1}; krux::NITDEV(1); krux::BGNPIC(1); krux::POLY(x, x, 4, 1); },
       Report(11, 3, 3, 134, 3, 4)},
      {"picture", [] { krux::NITDEV(1); krux::BGNPIC(268435456); }, Report(11, 3, 2, 60, 1, 268435456)},
      {"picture 0", [] { krux::NITDEV(1); krux::BGNPIC(0); }, Report(11, 3, 2, 60, 1, 0)},
      {"ltype", [] { krux::NITDEV(1); krux::BGNPIC(1); krux::LINE3(0, 0, 0, 256); }, Report(11, 3, 3, 104, 4, 256)},
      {"width", [] { krux::NITDEV(1); krux::BGNPIC(1); krux::LINWID(25.6f); }, Report(11, 3, 3, 188, 1, 256)},
      {"hue", [] { const float h[1] = {400}, l[1] = {0.5f}; krux::NITDEV(1); krux::COTHLS(0, h, l, l, 1); },
       Report(11, 3, 2, 202, 2, -9999)},
      {"cotrgb n", [] { const float c[1] = {0}; krux::NITDEV(1); krux::COTRGB(32760, c, c, c, 8); },
       Report(11, 3, 2, 201, 5, 8)},
      {"store", [] { krux::NITDEV(0); krux::BGNPIC(3); }, Report(5, 3, 2, 60, 1, 3)},
  };
  KRUX_EXPECT_STOPS(cases);
}

}  // namespace
