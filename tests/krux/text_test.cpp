// Text attributes, strings with escapes, extents, device characters and
// software characters, behind the recording driver.
#include <bit>
#include <cmath>

#include "krux/krxfnt.h"
#include "tests/krux/krux_fixture.h"

namespace {

using krux::krxcom;
using krux_test::fake;
using krux_test::Report;

// One eightieth of a unit-wide window, the character width these tests start from. Expected widths
// are multiples of it, so 2.7f * kW is 0.03375.
constexpr float kW = 0.0125f;

using krux_test::Bits;
// Coordinates travel in the integer command words as raw float bits, so they are read back by a
// bit copy. A numeric cast would turn the bits of 0.5f into a huge number.
float Real(std::int32_t w) { return std::bit_cast<float>(w); }

// Each test draws, then compares only the commands recorded since its last Mark(). The device is
// opened in SetUp, so the commands of that start lie before the mark once a test has set it.
class Text : public krux_test::Kernel {
 protected:
  void SetUp() override {
    Kernel::SetUp();
    krux::NITDEV(8);
  }
  std::size_t mark = 0;
  void Mark() { mark = fake.commands.size(); }
  std::vector<std::vector<std::int32_t>> Since() const {
    // Returns a copy, so a result stays valid while later calls add commands. The recording must
    // not be shortened after Mark(), or the start would lie past its end.
    return {fake.commands.begin() + static_cast<std::ptrdiff_t>(mark), fake.commands.end()};
  }
  // The characters of the device-text commands since the mark.
  std::vector<std::vector<int>> Runs() const {
    std::vector<std::vector<int>> runs;
    for (const auto& c : Since()) {
      // The low byte of the first word tells the kind of command and the bits above it give the
      // count. 535 is 2 * 256 + 23, a text command of two characters; other commands are skipped.
      if ((c[0] & 255) != 16 + 7) continue;
      const int n = c[0] >> 8;
      std::vector<int> chars;
      for (int i = 0; i < n; ++i) {
        // Two characters share a word, the first in the higher byte: 16706 is 65 * 256 + 66, the
        // codes of "AB". Character i is therefore in word 1 + i / 2.
        const std::int32_t w = c[static_cast<std::size_t>(1 + i / 2)];
        chars.push_back(i % 2 == 0 ? (w >> 8) & 255 : w & 255);
      }
      runs.push_back(chars);
    }
    return runs;
  }
  static std::array<float, 3> Position() {
    float x = 0, y = 0, z = 0;
    krux::DATUSR(x, y, z);
    return {x, y, z};
  }
};

std::vector<int> Codes(std::string_view s) {
  std::vector<int> v;
  // Going through unsigned char keeps codes above 127 positive, as the masked bytes in Runs() are.
  for (char c : s) v.push_back(static_cast<unsigned char>(c));
  return v;
}

TEST_F(Text, DeviceTextWords) {
  krux::SOFCHA(0);
  krux::BGNPIC(1);
  krux::LINE(0.1f, 0.1f, 0);
  Mark();
  krux::CHARC("AB");
  // The three points are the start, one character height above it (0.1 + 0.025) and the end of the
  // baseline after two widths (0.1 + 2 * 0.0125). The text itself comes last, after the attributes
  // and the placement.
  const std::vector<std::vector<std::int32_t>> expected = {
      {712},
      {216},
      {21, Bits(0.1f), Bits(0.1f), 0},
      {149, Bits(0.1f), Bits(0.125f), 0},
      {85, Bits(0.125f), Bits(0.1f), 0},
      {628, Bits(0.7f), Bits(0.5f)},
      {580, Bits(0.0f), Bits(0.0f)},
      {535, 16706},
  };
  EXPECT_EQ(Since(), expected);
  // The attributes are sent once per picture.
  Mark();
  krux::CHARC("C");
  ASSERT_EQ(Since().size(), 3u);
  // With an odd count the unused lower byte of the last word is zero, so "C" alone is 67 * 256.
  EXPECT_EQ(Since()[2], (std::vector<std::int32_t>{256 + 16 + 7, 67 * 256}));
}

TEST_F(Text, EscapesAndSegments) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::vector<int>> runs;
  };
  // One character more than a single text command takes, so the run must split into 80 and 1.
  const std::string eighty(81, 'X');
  // The shifts show in the codes: "*L[" gives 91 + 32 = 123 and "*SA" gives 65 + 128 = 193. The
  // literal with \x01 is written in two parts because B is a hexadecimal digit and would otherwise
  // be read as part of the escape.
  const Case cases[] = {
      {"lower case", "*LHELLO", {Codes("hello")}},
      {"lower-case bracket", "*L[", {{123}}},
      {"upper half", "*SA", {{193}}},
      {"doubled escape", "A**B", {Codes("A*B")}},
      {"end of the string", "AB*.CD", {Codes("AB")}},
      {"new line", "AB*NCD", {Codes("AB"), Codes("CD")}},
      {"control characters become blanks", std::string("A\x01" "B"), {Codes("A B")}},
      {"81 characters", eighty, {std::vector<int>(80, 'X'), {'X'}}},
  };
  krux::SOFCHA(0);
  krux::BGNPIC(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Mark();
    // This move is recorded after the mark, but Runs() passes over it because it is not a text
    // command.
    krux::LINE(0.1f, 0.5f, 0);
    krux::CHARC(c.text);
    EXPECT_EQ(Runs(), c.runs);
  }
  EXPECT_EQ(Out(), "");
}

TEST_F(Text, ANewLineStartsOneCharacterHeightLower) {
  krux::SOFCHA(0);
  krux::BGNPIC(1);
  krux::LINE(0.1f, 0.5f, 0);
  Mark();
  krux::CHARC("AB*NCD");
  std::vector<std::array<float, 2>> baselines;
  for (const auto& c : Since()) {
    // Command 85 carries the end of the baseline, x then y. Both lines hold two characters, so
    // their ends must agree in x and differ only in y.
    if (c[0] == 85) baselines.push_back({Real(c[1]), Real(c[2])});
  }
  ASSERT_EQ(baselines.size(), 2u);
  EXPECT_FLOAT_EQ(baselines[0][1], 0.5f);
  EXPECT_FLOAT_EQ(baselines[1][1], 0.5f - 0.025f);
  EXPECT_FLOAT_EQ(baselines[1][0], baselines[0][0]);
}

TEST_F(Text, AnUnknownEscapeDrawsWhatCameBefore) {
  krux::SOFCHA(0);
  krux::BGNPIC(1);
  krux::LINE(0.1f, 0.5f, 0);
  Mark();
  krux::CHARC("A*QB");
  EXPECT_EQ(Runs(), (std::vector<std::vector<int>>{{'A'}}));
  // The call counter is read after CHARC has run, so the expected report names the call that
  // failed.
  EXPECT_EQ(Out(), krux_test::Joined(Report(17, 2, krxcom.life.calls, 145, 0, 0)));
  // With justification the error comes before anything is drawn.
  krux::CJUST(0.5f, 0.0f);
  Mark();
  const auto before = Position();
  krux::CHARC("A*QB");
  EXPECT_TRUE(Runs().empty());
  EXPECT_EQ(Position(), before);
}

TEST_F(Text, Extents) {
  struct Case {
    const char* name;
    int software, font;
    std::string text;
    float width;
    int lines;
  };
  // With device characters and the simple font the last character counts only 0.7 of its width:
  // "ABC" is 2 + 0.7. Several lines give the width of the longest, so "ABCD" decides with 3.7.
  // Stroke fonts add the advances of the glyphs in units of 1/21 width: three times 18 is 54, and
  // "1.5" is 20 + 10 + 20.
  const Case cases[] = {
      {"device characters", 0, 0, "ABC", 2.7f * kW, 1},
      {"two lines", 0, 0, "AB*NABCD", 3.7f * kW, 2},
      {"simple font", 1, 0, "ABC", 2.7f * kW, 1},
      {"stroke font", 1, 1, "AAA", 54.0f / 21.0f * kW, 1},
      {"digits and a full stop", 1, 1, "1.5", 50.0f / 21.0f * kW, 1},
      {"font above 7 is font 0", 1, 12, "ABC", 2.7f * kW, 1},
      {"empty", 1, 0, "", 0.0f, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    krux::SOFCHA(c.software);
    krux::CFONT(c.font);
    // Neither -1 is a possible result, so a call that leaves an argument unset fails the case.
    float width = -1.0f;
    int lines = -1;
    krux::DATCXC(c.text, width, lines);
    EXPECT_NEAR(width, c.width, 1.0e-7f);
    EXPECT_EQ(lines, c.lines);
  }
  krux::CFONT(12);
  std::array<std::int32_t, 4> ia{};
  std::array<float, 10> ra{};
  krux::DATCHR(ia, 4, ra, 10);
  // The font is reported as it was set, 12, although its text is measured like font 0.
  EXPECT_EQ(ia, (std::array<std::int32_t, 4>{1, 0x2020202A, 2, 12}));
  EXPECT_EQ(ra, (std::array<float, 10>{kW, 0.025f, 0.7f, 0.5f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f}));
}

TEST_F(Text, JustifiedTextLeavesThePositionAndStrokeTextAdvances) {
  krux::BGNPIC(1);
  krux::LINE(0.2f, 0.4f, 0);
  krux::CJUST(0.5f, 0.5f);
  krux::CHARC("HELLO");
  EXPECT_EQ(Position(), (std::array<float, 3>{0.2f, 0.4f, 0.0f}));
  krux::CJUST(0.0f, 0.0f);
  krux::CFONT(1);
  krux::CHARC("AAA");
  EXPECT_NEAR(Position()[0], 0.2f + 54.0f / 21.0f * kW, 1.0e-6f);
  // A code above the highest of font 5 draws the blank with its width.
  krux::CFONT(5);
  // The start is read back instead of computed, because the text before it has already moved the
  // position.
  const float x = Position()[0];
  krux::CHARC("\xC8");
  EXPECT_NEAR(Position()[0], x + 16.0f / 21.0f * kW, 1.0e-6f);
  // Partly outside the clip window: only the visible pieces, the full
  // advance.
  krux::CLICTL(1);
  krux::CFONT(1);
  // The text would end near 0.99 + 0.032 = 1.022, so it crosses the right edge of the window at 1.
  krux::LINE(0.99f, 0.5f, 0);
  Mark();
  krux::CHARC("AAA");
  EXPECT_NEAR(Position()[0], 0.99f + 54.0f / 21.0f * kW, 1.0e-6f);
  for (const auto& c : Since()) {
    // The low four bits are 5 in the commands that carry a point, whatever the next four bits
    // hold; x is then in word 1.
    if ((c[0] & 15) == 5) {
      EXPECT_LE(Real(c[1]), 1.0f);
    }
  }
  // Without this check the loop above would also pass if nothing at all had been drawn.
  EXPECT_FALSE(Since().empty());
  krux::ENDPIC();
}

TEST_F(Text, SoftwareFontZeroOnADeviceThatTransformsText) {
  // SetUp has already opened the device, so it is released and opened again after the feature
  // changes.
  fake.feature = 2;
  krux::RLSDEV(8);
  krux::NITDEV(8);
  krux::BGNPIC(1);
  krux::LINE(0.1f, 0.1f, 0);
  Mark();
  krux::CHARC("ABC");
  std::vector<std::int32_t> words;
  for (const auto& c : Since()) words.push_back(c[0]);
  // The matrix command announces 16 values. The text command differs from the one Runs() looks for
  // in its second group of four bits, 2 instead of 1, so the words are compared directly.
  const std::int32_t matrix = 16 * 256 + 12 * 16 + 4, text = 3 * 256 + 2 * 16 + 7, end = 14 * 16 + 4;
  EXPECT_NE(std::find(words.begin(), words.end(), matrix), words.end());
  EXPECT_NE(std::find(words.begin(), words.end(), text), words.end());
  EXPECT_EQ(words.back(), end);
  // One or two characters are always drawn with the simple font.
  Mark();
  krux::CHARC("AB");
  for (const auto& c : Since()) EXPECT_NE(c[0] & 15, 7);
  // Having no text command is not enough; the strokes of the simple font must have arrived.
  EXPECT_GT(Since().size(), 4u);
}

TEST_F(Text, NationalPositionsAndTheirDeviceCodes) {
  std::array<krux::fnt::GlyphPoint, krux::fnt::kMaxGlyphPoints> a{}, b{};
  int wa = 0, wb = 0;
  const int na = krux::fnt::StrokeGlyph(1, '[', a, wa);
  const int nb = krux::fnt::StrokeGlyph(1, 198, b, wb);
  // An empty glyph would make the comparison below pass without comparing anything.
  ASSERT_GT(na, 0);
  EXPECT_EQ(na, nb);
  EXPECT_EQ(wa, wb);
  for (int i = 0; i < na; ++i) {
    EXPECT_EQ(a[static_cast<std::size_t>(i)].x, b[static_cast<std::size_t>(i)].x);
    EXPECT_EQ(a[static_cast<std::size_t>(i)].y, b[static_cast<std::size_t>(i)].y);
  }
  krux::SOFCHA(0);
  krux::CFONT(1);
  krux::BGNPIC(1);
  Mark();
  krux::CHARC("[");
  EXPECT_EQ(Runs(), (std::vector<std::vector<int>>{{91}}));
}

TEST_F(Text, FontTables) {
  namespace fnt = krux::fnt;
  EXPECT_EQ(fnt::kStrokeCount, 18310);
  struct Width {
    int font, code, width;
  };
  // Advances are in the units of the extents test, 21 to a character width, so an 'A' of 18 takes
  // 18/21 of it.
  const Width widths[] = {{1, 'A', 18}, {1, '0', 20}, {1, '9', 20}, {1, '.', 10}, {5, 'A', 18}, {1, ' ', 16}};
  for (const Width& w : widths) {
    std::array<fnt::GlyphPoint, fnt::kMaxGlyphPoints> p{};
    int advance = 0;
    fnt::StrokeGlyph(w.font, w.code, p, advance);
    EXPECT_EQ(advance, w.width) << w.font << " " << w.code;
  }
  // Every glyph of every font decodes onto its grid.
  for (int font = 1; font <= fnt::kFonts; ++font) {
    for (int code = 32; code <= 255; ++code) {
      std::array<fnt::GlyphPoint, fnt::kMaxGlyphPoints> p{};
      int advance = 0;
      const int n = fnt::StrokeGlyph(font, code, p, advance);
      ASSERT_LE(n, 104) << font << " " << code;
      // A glyph without points, such as a blank, must still advance.
      EXPECT_GT(advance, 0) << font << " " << code;
      for (int i = 0; i < n; ++i) {
        ASSERT_GE(p[static_cast<std::size_t>(i)].y, -11);
        ASSERT_LE(p[static_cast<std::size_t>(i)].x, 53);
      }
    }
    for (int code = 32; code <= 255; ++code) {
      std::array<fnt::GlyphPoint, fnt::kMaxGlyphPoints> p{};
      const int n = fnt::SimpleGlyph(code, p);
      for (int i = 0; i < n; ++i) {
        ASSERT_GE(p[static_cast<std::size_t>(i)].x, -5);
        ASSERT_LE(p[static_cast<std::size_t>(i)].x, 10);
      }
    }
  }
  // Cyrillic small io in font 6: the small ie and a diaeresis.
  std::array<fnt::GlyphPoint, fnt::kMaxGlyphPoints> io{}, ie{};
  int a = 0, b = 0;
  EXPECT_GT(fnt::StrokeGlyph(6, 241, io, a), fnt::StrokeGlyph(6, 165, ie, b));
}

TEST_F(Text, AttributeRangesStop) {
  // The last two numbers of each report are the position of the argument and the value refused;
  // CESCAP reports the code of its character, 31. The arrays given to DATCHR are far smaller than
  // 10001, so the count has to be refused before anything is stored.
  const krux_test::StopCase cases[] = {
      {"font", [] { krux::CFONT(128); }, Report(11, 3, 2, 196, 1, 128)},
      {"software switch", [] { krux::SOFCHA(2); }, Report(11, 3, 2, 90, 1, 2)},
      {"escape character", [] { krux::CESCAP("\x1f"); }, Report(11, 3, 2, 91, 1, 31)},
      {"DATCHR count", [] {
         std::array<std::int32_t, 4> ia{};
         std::array<float, 1> ra{};
         krux::DATCHR(ia, 10001, ra, 0);
       }, Report(11, 3, 2, 313, 2, 10001)},
  };
  KRUX_EXPECT_STOPS(cases);
}

TEST_F(Text, WindowSizesTheCharactersUntilTheyAreSet) {
  const std::array<float, 4> w = {0.0f, 2.0f, 0.0f, 4.0f};
  krux::WINDW(w);
  std::array<std::int32_t, 1> ia{};
  std::array<float, 2> ra{};
  krux::DATCHR(ia, 0, ra, 2);
  // The window spans 2 in x and 4 in y, which gives 0.025 by 0.1. After CSIZES the same window
  // call must leave both sizes alone.
  EXPECT_FLOAT_EQ(ra[0], 2.0f / 80.0f);
  EXPECT_FLOAT_EQ(ra[1], 4.0f / 40.0f);
  krux::CSIZES(0.5f, 0.25f);
  krux::WINDW(w);
  krux::DATCHR(ia, 0, ra, 2);
  EXPECT_EQ(ra, (std::array<float, 2>{0.5f, 0.25f}));
}

}  // namespace
