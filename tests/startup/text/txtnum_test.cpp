/*
 * Checks the conversion of numbers to text and back, first as strings of their own length and then
 * in fields of fixed length. The field routines take a justification and a width and return the
 * used length; a number that cannot be shown in its field becomes stars instead of wrong digits.
 * The formats for doubles are shared state, so the tests that set or rely on them run in a fixture
 * that resets them. Reading a number answers with the value and a status.
 */
#include <gtest/gtest.h>

#include <string>

#include "startup/text/strlib.h"
#include "startup/text/txtfix.h"

namespace strlib {
namespace {

// A format set by one test would stay in force for the next, so it is reset on both sides of each
// test.
class TxtNumberTexts : public ::testing::Test {
 protected:
  void SetUp() override { TxtFormatsResetForTest(); }
  void TearDown() override { TxtFormatsResetForTest(); }
};

TEST_F(TxtNumberTexts, DefaultFormatsKeepFourteenDigits) {
  // The text keeps at least one decimal, so 100 gives "100.0". Rounding comes before the choice of
  // form: 99999999999999.9 has 15 digits, rounds up to the next power of ten at 14 and is shown as
  // "1.0e+14".
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {0.1, "0.1"},         {100, "100.0"},       {-2.5, "-2.5"},          {0, "0.0"},
      {1e20, "1.0e+20"},    {1.5e-7, "1.5e-07"},  {123456789012345.0, "1.2345678901235e+14"},
      {1e-4, "0.0001"},     {1e-5, "1.0e-05"},    {2.0 / 3.0, "0.66666666666667"},
      {99999999999999.9, "1.0e+14"}, {1e300, "1.0e+300"},
  };
  // 123456789012345 is an exact tie at 14 digits: rounded half away from zero.
  for (const Case& c : cases) EXPECT_EQ(TxtFromDouble(c.value), c.text) << c.value;
  // The single-precision value is printed with its own binary digits.
  EXPECT_EQ(TxtFromReal(0.5F), "0.5");
  // Widened to double, 0.1F is 0.100000001490116..., which shows at 14 digits.
  EXPECT_EQ(TxtFromReal(0.1F), "0.10000000149012");
  EXPECT_EQ(TxtFromInt(-42), "-42");
  // The smallest int is written as a difference because 2147483648 does not fit an int literal.
  EXPECT_EQ(TxtFromInt(-2147483647 - 1), "-2147483648");
}

TEST_F(TxtNumberTexts, SetFormatsAndTheirReset) {
  TxtSetDoubleFormat("%.3f");
  // The format yields "2.000"; the trailing zeros go, except the one after the point.
  EXPECT_EQ(TxtFromDouble(2.0), "2.0");
  EXPECT_EQ(TxtFromDouble(2.12345), "2.123");
  TxtSetDoubleFormat("%.2e");
  EXPECT_EQ(TxtFromDouble(12345.0), "1.23e+04");
  // A null format brings the default back.
  TxtSetDoubleFormat(nullptr);
  EXPECT_EQ(TxtFromDouble(0.1), "0.1");
}

std::string Real(float v, const char* just, const char* style, int digits, int declared, int width,
                 int& length) {
  // Filled with question marks, so a place that TXTREA fails to write shows up in the comparison.
  // The declared length is that of the text, the width that of the field inside it.
  std::string out(static_cast<std::size_t>(declared), '?');
  TXTREA(v, just, style, digits, out, width, length);
  return out;
}

TEST(TxtRea, PrettyLeft) {
  // With 0 digits asked for, up to seven are shown: 12345678 becomes "1.234568E+07". The value
  // 0.05 already takes the exponent form, while 999999 does not.
  struct Case {
    float value;
    const char* text;
  } cases[] = {
      {123.456F, "123.456"}, {2.5F, "2.5"},     {12345678.0F, "1.234568E+07"},
      {0.05F, "5.0E-02"},    {-2.5F, "-2.5"},   {0.0F, "0.0"},
      {1.0F, "1.0"},         {1e-30F, "1.0E-30"}, {999999.0F, "999999.0"},
  };
  for (const Case& c : cases) {
    int length = -1;
    const std::string out = Real(c.value, "Left", "Pretty", 0, 20, 20, length);
    EXPECT_EQ(out.substr(0, static_cast<std::size_t>(length)), c.text) << c.value;
    // The places after the returned length must be blank, not left as they were.
    EXPECT_EQ(out.substr(static_cast<std::size_t>(length)), std::string(20 - static_cast<std::size_t>(length), ' '));
  }
}

TEST(TxtRea, PlacementAndNarrowFields) {
  int length = 0;
  EXPECT_EQ(Real(2.5F, "R", "Pretty", 0, 10, 8, length), "     2.5  ");
  EXPECT_EQ(length, 8);
  // Three characters in a field of 8 leave five blanks, two in front and three behind. The length
  // is that of the whole field, unlike with left justification.
  EXPECT_EQ(Real(2.5F, "C", "Pretty", 0, 10, 8, length), "  2.5     ");
  EXPECT_EQ(length, 8);
  // A field narrower than the number: "*" over the width, never outside.
  EXPECT_EQ(Real(123.456F, "R", "Pretty", 0, 10, 4, length), "****      ");
  EXPECT_EQ(length, 4);
  // A width of 30 is limited to the four places of the text.
  EXPECT_EQ(Real(2.5F, "R", "Pretty", 0, 4, 30, length), " 2.5");
  EXPECT_EQ(length, 4);
  // Fewer digits asked for, and digits reduced to what the text can show.
  EXPECT_EQ(Real(3.14159F, "L", "Pretty", 3, 20, 20, length).substr(0, 4), "3.14");
  // Five places hold the point and four digits, so the value is rounded to 3.142.
  EXPECT_EQ(Real(3.14159265F, "L", "Pretty", 0, 5, 5, length), "3.142");
  // The point and "E+07" take five of the nine places, which leaves four digits.
  EXPECT_EQ(Real(12345678.0F, "L", "Pretty", 0, 9, 9, length), "1.235E+07");
  // A narrow text shows the number with fewer digits instead of "*".
  EXPECT_EQ(Real(2.5F, "L", "Pretty", 0, 6, 6, length), "2.5   ");
  EXPECT_EQ(Real(-2.5F, "L", "Pretty", 0, 5, 5, length), "-2.5 ");
  EXPECT_EQ(length, 4);
  // A style that is a format, and one that is neither.
  EXPECT_EQ(Real(2.5F, "L", "(F6.2)", 0, 8, 8, length), "2.50    ");
  EXPECT_EQ(length, 4);
  // An integer format cannot show a real value, so the width of 6 is filled with stars. The
  // unknown style below gives blanks and length 0 instead.
  EXPECT_EQ(Real(2.5F, "L", "(I5)", 0, 8, 6, length), "******  ");
  EXPECT_EQ(length, 6);
  EXPECT_EQ(Real(2.5F, "L", "Other", 0, 8, 6, length), "        ");
  EXPECT_EQ(length, 0);
}

TEST(TxtDbl, PrettyWithElevenDigitsAndD) {
  std::string out(20, ' ');
  int length = 0;
  TXTDBL(1.0e-5, "Left", "Pretty", 0, out, 20, length);
  EXPECT_EQ(out.substr(0, static_cast<std::size_t>(length)), "1.0D-05");
  TXTDBL(1.0 / 3.0, "Left", "Pretty", 0, out, 20, length);
  EXPECT_EQ(out.substr(0, static_cast<std::size_t>(length)), "0.33333333333");
  // The exponent form has eleven decimals. The mantissa 1.234567890125 is an exact tie there and
  // is rounded away from zero to 1.23456789013.
  TXTDBL(-123456789012.5, "Left", "Pretty", 0, out, 20, length);
  EXPECT_EQ(out.substr(0, static_cast<std::size_t>(length)), "-1.23456789013D+11");
}

TEST(TxtInt, Justifications) {
  // The texts have 8 places. Z puts the zeros between sign and digits, so -42 in width 6 is
  // "-00042"; width 3 just holds it and width 2 gives stars. L returns the length of the number,
  // the others that of the field, and a width of 20 is limited to 8.
  struct Case {
    int value;
    const char* just;
    int width;
    const char* text;
    int length;
  } cases[] = {
      {-42, "Z", 6, "-00042  ", 6}, {-42, "R", 6, "   -42  ", 6}, {42, "Z", 6, "000042  ", 6},
      {-42, "C", 6, " -42    ", 6}, {-42, "L", 6, "-42     ", 3}, {123456, "R", 4, "****    ", 4},
      {-42, "Z", 3, "-42     ", 3}, {-42, "Z", 2, "**      ", 2}, {7, "R", 20, "       7", 8},
  };
  for (const Case& c : cases) {
    std::string out(8, '?');
    int length = -1;
    TXTINT(c.value, c.just, out, c.width, length);
    EXPECT_EQ(out, c.text) << c.value << " " << c.just << c.width;
    EXPECT_EQ(length, c.length) << c.value << " " << c.just << c.width;
  }
}

TEST(TxtInt, IntTextIsTheLeftJustifiedDigits) {
  struct Case {
    int value;
    const char* text;
  } cases[] = {
      {0, "0"}, {7, "7"}, {-5, "-5"}, {10, "10"}, {-308, "-308"}, {1000000, "1000000"},
      {2147483647, "2147483647"}, {-2147483647 - 1, "-2147483648"},
  };
  for (const Case& c : cases) EXPECT_EQ(IntText(c.value), c.text) << c.value;
}

TEST(TxtIvl, IntegerValuesOfTexts) {
  // Status -2 marks a dropped fraction, cut toward zero, and -1 a value out of range, replaced by
  // plus or minus 2147483647. A text without a number gives -3, one with a stray character 64, and
  // an empty text counts as 0 without an error.
  struct Case {
    const char* text;
    int value;
    int status;
  } cases[] = {
      {"3.7", 3, -2},        {"1E10", 2147483647, -1}, {"-1E10", -2147483647, -1},
      {"ABC", 0, -3},        {"  42  ", 42, 0},        {"", 0, 0},
      {"1D2", 100, 0},       {"12X", 0, 64},           {"-3.7", -3, -2},
  };
  for (const Case& c : cases) {
    // Starting from 99 shows that the status is set on success too.
    int status = 99;
    EXPECT_EQ(TXTIVL(c.text, status), c.value) << c.text;
    EXPECT_EQ(status, c.status) << c.text;
  }
}

TEST(TxtRvl, RealValuesOfTexts) {
  int status = 99;
  EXPECT_EQ(TXTRVL(" 2.5E1 ", status), 25.0F);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(TXTDVL("1.5D3", status), 1500.0);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(TXTDVL("150", status), 150.0);  // no implied decimals
  // A sign and a point without a digit are no number, which is told apart from the malformed
  // "1.2.3" below.
  EXPECT_EQ(TXTDVL("-.", status), 0.0);
  EXPECT_EQ(status, -3);
  EXPECT_EQ(TXTDVL("1.2.3", status), 0.0);
  EXPECT_EQ(status, 64);
  // Too large for single precision: the value is 0 and the status positive, without the test
  // fixing which number it is.
  EXPECT_EQ(TXTRVL("1E40", status), 0.0F);
  EXPECT_GT(status, 0);
}

TEST(TxtAppendNumbers, IntegersAndRealsAfterTheUsedPart) {
  std::string t = "N =       ";
  TXTAPI(t, 1, -42);
  EXPECT_EQ(t, "N = -42   ");
  std::string r = "X =           ";
  TXTAPR(r, 1, 2.5F);
  EXPECT_EQ(r, "X = 2.5       ");
  std::string narrow = "N =  ";
  // Three of five places are used and the gap is 0, so the two that remain become stars.
  TXTAPI(narrow, 0, 12345);  // no room: "*" rather than a cut number
  EXPECT_EQ(narrow, "N =**");
}

}  // namespace
}  // namespace strlib
