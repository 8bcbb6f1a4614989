// Polygon fills by device capability, fixed-colour devices, device windows
// and pictures, on the recording driver.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "tests/krux/krux_fixture.h"

namespace {

using krux::krxcom;
using krux_test::fake;
using krux_test::Kernel;
using krux_test::Report;
namespace fio = platform::fio;


using Words = std::vector<std::int32_t>;

using krux_test::Bits;
std::int32_t Cmd(int c, int sub, int cls) { return c * 256 + sub * 16 + cls; }

class Fills : public Kernel {
 protected:
  // A device with this capability word, a picture open, and the commands
  // that follow.
  void Open(std::int32_t capability) {
    fake.capability = capability;
    krux::NITDEV(8);
    krux::BGNPIC(1);
    fake.commands.clear();
  }
  const float sx[4] = {0, 0.1f, 0.1f, 0};
  const float sy[4] = {0, 0, 0.1f, 0.1f};
};

TEST_F(Fills, PatternStyleOnADeviceThatCannotFillPatterns) {
  Open(32);
  krux::POLY(sx, sy, 4, 4);
  ASSERT_GE(fake.commands.size(), 3u);
  EXPECT_EQ(fake.commands[0], Words{Cmd(2, 1, 12)});   // fill kind 2
  EXPECT_EQ(fake.commands[1], Words{Cmd(2, 11, 8)});   // the device fills style 2
  EXPECT_EQ(fake.commands.back(), Words{Cmd(0, 11, 8)});
}

TEST_F(Fills, PatternsAreDefinedOncePerSlot) {
  Open(32 + 8);
  krux::POLY(sx, sy, 4, 6);
  ASSERT_GE(fake.commands.size(), 3u);
  EXPECT_EQ(fake.commands[0], Words{Cmd(2, 1, 12)});
  EXPECT_EQ(fake.commands[1], (Words{Cmd(19, 2, 11), 6, 4, 4, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0}));
  EXPECT_EQ(fake.commands[2], Words{Cmd(6, 11, 8)});
  // The outline starts at the second vertex: the collected vertices run
  // 2..n and then 1.
  EXPECT_EQ(fake.commands[3], (Words{21, Bits(0.1f), Bits(0), Bits(0)}));
  EXPECT_EQ(fake.commands.size(), 3u + 5u + 1u);
  fake.commands.clear();
  krux::POLY(sx, sy, 4, 6);
  EXPECT_EQ(fake.commands[1], Words{Cmd(6, 11, 8)});  // no second definition
}

TEST_F(Fills, DeviceHatchesWithItsDefinition) {
  Open(16);
  krux::POLY(sx, sy, 4, 3);
  EXPECT_EQ(fake.commands[0], Words{Cmd(1, 1, 12)});
  EXPECT_EQ(fake.commands[1], (Words{Cmd(2, 3, 11), 3, 235}));
  EXPECT_EQ(fake.commands[2], Words{Cmd(3, 11, 8)});
  fake.commands.clear();
  krux::POLY(sx, sy, 4, 13);  // above 10: no definition to send
  EXPECT_EQ(fake.commands[1], Words{Cmd(13, 11, 8)});
}

TEST_F(Fills, HatchAnglesOfTheFoldedStyles) {
  Open(0);
  const struct {
    int style;
    float slope;  // dy/dx of the hatch lines
  } cases[] = {{5, 1.0f}, {13, 1.0f}, {3, -1.0f}, {6, 0.0f}};
  for (const auto& c : cases) {
    fake.commands.clear();
    krux::POLY(sx, sy, 4, c.style);
    ASSERT_GE(fake.commands.size(), 3u) << c.style;
    const Words& move = fake.commands[1];
    const Words& draw = fake.commands[2];
    ASSERT_EQ(move[0], 21);
    ASSERT_EQ(draw[0], 53);
    const float dx = std::bit_cast<float>(draw[1]) - std::bit_cast<float>(move[1]);
    const float dy = std::bit_cast<float>(draw[2]) - std::bit_cast<float>(move[2]);
    EXPECT_NEAR(dy, c.slope * dx, 1e-5f) << c.style;
  }
}

TEST_F(Fills, PatternPixelRowsInRasterUnits) {
  fake.reals = {1, 1, 1, 1, 0.25f, 1, 0.25f};  // four raster units to the unit
  Open(32 + 2);
  const float x[4] = {0, 1, 1, 0};
  const float y[4] = {0, 0, 1, 1};
  krux::POLY(x, y, 4, 3);
  // Rows 4 down to 0 cross the square; each span runs from raster 0 to 4.
  std::vector<Words> expected = {Words{Cmd(2, 1, 12)}, Words{Cmd(1, 0, 12)}};
  for (int row : {4, 3, 2, 1}) {
    // Style 3: 0 1 / 1 0; pixel x takes column x mod 2 + 1 of table row
    // 2 - (row mod 2).
    const Words cells = row % 2 == 0 ? Words{1, 0, 1, 0} : Words{0, 1, 0, 1};
    Words w = {Cmd(6, 6, 11), 0, row};
    w.insert(w.end(), cells.begin(), cells.end());
    expected.push_back(w);
  }
  expected.push_back(Words{Cmd(0, 0, 12)});
  // Row 0 lies on the bottom edge: no crossing strictly below it.
  EXPECT_EQ(fake.commands, expected);
}

TEST_F(Fills, PatternSpansForADeviceThatFillsThem) {
  fake.reals = {1, 1, 1, 1, 0.25f, 1, 0.25f};
  Open(32 + 4);
  const float x[4] = {0, 1, 1, 0};
  const float y[4] = {0, 0, 1, 1};
  krux::POLY(x, y, 4, 9);
  ASSERT_GE(fake.commands.size(), 3u);
  EXPECT_EQ(fake.commands[1][0], Cmd(19, 2, 11));  // the definition first
  EXPECT_EQ(fake.commands[2], (Words{Cmd(3, 8, 11), 0, 4, 4}));
}

TEST_F(Fills, ClippedSoftwareHatchStaysInsideTheWindow) {
  const float w[4] = {0, 0.05f, 0, 1};
  krux::WINDW(w);
  krux::CLICTL(1);
  Open(0);
  krux::POLY(sx, sy, 4, 6);  // horizontal hatch lines
  ASSERT_GT(fake.commands.size(), 2u);
  for (std::size_t i = 1; i < fake.commands.size(); ++i) {
    const Words& c = fake.commands[i];
    ASSERT_EQ(c.size(), 4u);
    EXPECT_LE(std::bit_cast<float>(c[1]), 0.05f + 1e-6f);
  }
  EXPECT_TRUE(krxcom.win.clip);  // restored after the polygon
}

TEST_F(Fills, BowTieByTheEvenOddRule) {
  Open(0);
  const float x[4] = {0, 1, 1, 0};
  const float y[4] = {0, 1, 0, 1};
  krux::POLY(x, y, 4, 6);
  // A horizontal line through the middle half crosses four edges: two
  // spans, one in each wing.
  int lines = 0;
  for (std::size_t i = 1; i + 1 < fake.commands.size(); i += 2) {
    const float x0 = std::bit_cast<float>(fake.commands[i][1]);
    const float x1 = std::bit_cast<float>(fake.commands[i + 1][1]);
    EXPECT_FALSE(x0 < 0.5f && x1 > 0.5f) << i;  // never across the waist
    EXPECT_FALSE(x1 < 0.5f && x0 > 0.5f) << i;
    ++lines;
  }
  EXPECT_GT(lines, 150);
}

TEST_F(Fills, AComplexPolygonIsFilledWhole) {
  // A comb of 15 teeth and its back: 32 crossings on every line through the
  // teeth, more than a fixed table of 20 would hold.
  Open(0);
  std::vector<float> x, y;
  for (int t = 0; t < 15; ++t) {
    x.insert(x.end(), {0.02f * t, 0.02f * t + 0.01f, 0.02f * t + 0.01f, 0.02f * t + 0.02f});
    y.insert(y.end(), {0.0f, 0.0f, 0.09f, 0.09f});
  }
  x.insert(x.end(), {0.30f, 0.30f, 0.0f});
  y.insert(y.end(), {0.0f, 0.1f, 0.1f});
  krux::POLY(x, y, static_cast<int>(x.size()), 6);
  EXPECT_EQ(Out(), "");
  // The line at y = 0.05 has its 16 spans (the last one of no length, where
  // the last tooth meets the back).
  int spans = 0;
  for (const Words& c : fake.commands) {
    if (c[0] == 21 && std::fabs(std::bit_cast<float>(c[2]) - 0.05f) < 1e-6f) ++spans;
  }
  EXPECT_EQ(spans, 16);
}

TEST_F(Fills, FixedColourDevices) {
  Open(0);
  krux::COTIND(12);
  EXPECT_EQ(fake.commands.back(), Words{Cmd(0, 3, 8)});  // level of index 1: white, 0
  std::array<std::int32_t, 5> ints{};
  krux::DATATR(ints, 5, {}, 0);
  EXPECT_EQ(ints[4], 1);
  const float r[1] = {1}, g[1] = {0.6f}, b[1] = {0};
  fake.commands.clear();
  krux::COTRGB(2, r, g, b, 1);
  EXPECT_TRUE(fake.commands.empty());
  EXPECT_EQ(krxcom.dev.slots[0].levels[2], 50);  // orange
  krux::COTIND(2);
  EXPECT_EQ(fake.commands.back(), Words{Cmd(50, 3, 8)});
  // A picture begun on it sends the level of index 1 when it is not 0.
  const float w[1] = {0};
  krux::COTRGB(1, w, w, w, 1);  // black: level 100
  krux::ENDPIC();
  fake.commands.clear();
  krux::BGNPIC(2);
  EXPECT_EQ(fake.commands.back(), Words{Cmd(100, 3, 8)});
}

TEST_F(Fills, MarkerSizeAndAttributes) {
  Open(1);
  krux::MSIZE(-1);
  EXPECT_EQ(Out(), krux_test::Joined(Report(11, 2, 3, 198, 1, -1)));
  float size = 9;
  krux::DATMAR(size);
  EXPECT_EQ(size, 0.0f);
  std::int32_t a = 0, b = 9;
  krux::DATCIR(a, b);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0);
  std::array<std::int32_t, 3> ints = {9, 9, 9};
  std::array<float, 2> reals{};
  krux::DATATR(ints, 3, reals, 2);
  EXPECT_EQ(ints, (std::array<std::int32_t, 3>{0, 0, 0}));
  EXPECT_EQ(reals[1], 1.0f);  // the width a picture begins with
}

TEST_F(Fills, DeviceWindowSelection) {
  Open(1);
  krux::ENDPIC();
  fake.calls.clear();
  krux::SELDWI(3);
  EXPECT_EQ(fake.calls, (std::vector<krux_test::Call>{{2, 9, Cmd(3, 3, 2)}, {4, 9, 256 + 67}}));
  EXPECT_EQ(krxcom.dev.slots[0].deviceWindow, 3);
  fake.pending = 1002;  // the driver refuses
  krux::SELDWI(4);
  EXPECT_EQ(krxcom.dev.slots[0].deviceWindow, 3);
  EXPECT_EQ(Out(), krux_test::Joined(Report(100, 2, 5, 403, 1, 4)));
}

TEST_F(Fills, PickSensitivityNeedsAStoredPicture) {
  Open(1);
  krux::LPSPIC(1, 1);
  EXPECT_EQ(Out(), krux_test::Joined(Report(9, 2, 3, 66, 2, 1)));
}

using FillsDeathTest = Fills;

TEST_F(FillsDeathTest, RetainedPicturesNeedAStore) {
  std::vector<std::string> lines;
  KRUX_EXPECT_STOP(
      {
        krux_test::fake.kind = 4;
        krux::NITDEV(72);
        krux::RETAIN(1);
        krux::BGNPIC(101);
      },
      lines);
  EXPECT_EQ(lines, Report(5, 3, 3, 60, 1, 101));
}

}  // namespace
