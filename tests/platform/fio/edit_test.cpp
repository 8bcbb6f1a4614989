// Tests of the edit-descriptor engine: (format, value) -> exact text, and
// (format, records) -> values.
#include "platform/fio/edit.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/fio/fio.h"

namespace platform::fio {
namespace {

// ---------------------------------------------------------------------------
// Output of one value
// ---------------------------------------------------------------------------

struct OutCase {
  const char* format;
  OutValue value;
  const char* expected;
};

std::string OneRecord(std::string_view format, const std::vector<OutValue>& values) {
  std::vector<std::string> records;
  EXPECT_EQ(EditOut(format, values, records), 0) << format;
  EXPECT_EQ(records.size(), 1u) << format;
  return records.empty() ? std::string() : records[0];
}

void CheckOut(const std::vector<OutCase>& cases) {
  for (const OutCase& c : cases) {
    EXPECT_EQ(OneRecord(c.format, {c.value}), c.expected) << "format " << c.format;
  }
}

TEST(EditOutput, AcceptanceFields) {
  CheckOut({
      {"(F10.3)", 3.14159, "     3.142"},
      {"(1PE10.3)", 12346.0, " 1.235E+04"},
      {"(E12.4)", 0.000123, "  0.1230E-03"},
      {"(1PE12.4)", -1.5E-120, " -1.5000-120"},
      {"(F5.3)", 12.5, "*****"},
      {"(I5)", std::int64_t{-12345}, "*****"},
      {"(I6)", std::int64_t{-42}, "   -42"},
      {"(1PE16.8)", 24.16f, "  2.41599998E+01"},
      {"(A8)", std::string_view("IDENT"), "   IDENT"},
      {"(A8)", std::string_view("IDENTIFIER"), "IDENTIFI"},
  });
}

TEST(EditOutput, AcceptanceRecords) {
  EXPECT_EQ(OneRecord("(A8,1P,4E16.8)", {std::string_view("IDENT   "), 1.0, 0.0, 1.0, 0.0}),
            "IDENT     1.00000000E+00  0.00000000E+00  1.00000000E+00  0.00000000E+00");
  // Whole numbers under E and F are edited as reals.
  EXPECT_EQ(OneRecord("(A8,1P,4E16.8)",
                      {std::string_view("IDENT   "), std::int64_t{1}, std::int64_t{0},
                       std::int64_t{1}, std::int64_t{0}}),
            "IDENT     1.00000000E+00  0.00000000E+00  1.00000000E+00  0.00000000E+00");
  EXPECT_EQ(OneRecord("(A8,4(8X,F8.2))", {std::string_view("IEND    "), 1.0, 0.0, 0.0, 0.0}),
            "IEND                1.00            0.00            0.00            0.00");
}

// Digits are those of the exact binary value; exact ties go away from zero.
TEST(EditOutput, Rounding) {
  CheckOut({
      {"(1PE10.3)", 12345.0, " 1.235E+04"},  // a tie: printf would give 1.234
      {"(F5.2)", 0.125, " 0.13"},
      {"(F5.2)", -0.125, "-0.13"},
      {"(F3.0)", 0.5, " 1."},
      {"(F5.0)", 2.5, "   3."},
      {"(F5.0)", -2.5, "  -3."},
      {"(F4.1)", 0.35, " 0.3"},   // 0.35 is stored a little below the tie
      {"(F5.2)", 2.675, " 2.67"},  // so is 2.675
      {"(F5.2)", std::nextafter(0.125, 1.0), " 0.13"},
      {"(F5.2)", std::nextafter(0.125, 0.0), " 0.12"},
      {"(E10.3)", 0.99995, " 0.100E+01"},
      {"(2PF8.2)", 1.2345, "  123.45"},
      {"(-1PF8.3)", 12.5, "   1.250"},
      {"(F30.2)", 1e20, "      100000000000000000000.00"},
      {"(F10.2)", 1e20, "**********"},
  });
  // A tie that lies 31 digits deep: 1 + 2**-30 = 1.000000000931322574615478515625.
  EXPECT_EQ(EditF(1.0 + std::ldexp(1.0, -30), 32, 29), " 1.00000000093132257461547851563");
  EXPECT_EQ(EditF(1.0 + std::ldexp(1.0, -30), 33, 30), " 1.000000000931322574615478515625");
}

TEST(EditOutput, FixedPointShapes) {
  CheckOut({
      {"(F6.2)", -0.001, " -0.00"},  // a small negative keeps its sign
      {"(F6.2)", -0.0, "  0.00"},    // a negative zero does not
      {"(F4.2)", 0.5, "0.50"},
      {"(F3.2)", 0.5, ".50"},  // no room for the leading zero
      {"(F4.2)", -0.5, "-.50"},
      {"(F2.2)", 0.5, "**"},
      {"(F8.2)", std::int64_t{1}, "    1.00"},
  });
}

TEST(EditOutput, ExponentShapes) {
  CheckOut({
      {"(E9.4)", 0.000123, ".1230E-03"},  // leading zero dropped for room
      {"(E8.4)", 0.000123, "********"},
      {"(E10.4)", -0.000123, "-.1230E-03"},
      {"(-1PE12.4)", 0.000123, "  0.0123E-02"},
      {"(2PE12.4)", 12345.0, "  12.345E+03"},
      {"(5PE12.4)", 12345.0, "  12345.E+00"},
      {"(6PE12.4)", 12345.0, "************"},   // k above d+1
      {"(-4PE12.4)", 1.0, "************"},      // k not above -d
      {"(E12.4E3)", 0.000123, " 0.1230E-003"},
      {"(E11.4E1)", 1.5e5, "  0.1500E+6"},
      {"(E12.4E1)", 1.5e10, "************"},  // exponent needs two digits
      {"(E12.4E2)", 1e100, "************"},
      {"(E12.4)", 1.5e200, "  0.1500+201"},  // above 99: no letter
      {"(1PE12.4)", 1e-100, "  1.0000-100"},
      {"(1PE12.4)", 9.99996e99, "  1.0000+100"},  // the rounding carries into 100
      {"(1PE12.4)", 9.99994e98, "  9.9999E+98"},
      {"(1PE16.8)", 0.0, "  0.00000000E+00"},
      {"(E10.3)", 0.0, " 0.000E+00"},
      {"(E10.3)", -0.0, " 0.000E+00"},
      {"(D12.4)", 1500.0, "  0.1500D+04"},
      {"(1PD12.4)", -1.5e-120, " -1.5000-120"},
      {"(1PE12.4)", 4.9406564584124654e-324, "  4.9407-324"},
  });
  EXPECT_EQ(EditE(12345.0, 10, 3, 0, 1, 'D'), " 1.235D+04");
  // An exponent above 999 cannot be written: the field is "*".  Only a scale
  // factor can push a double's exponent that far.
  EXPECT_EQ(EditE(1.0, 2000, 1500, 0, -1499), std::string(2000, '*'));
  const std::string wide = EditE(1.0, 2000, 1500, 0, -900);
  ASSERT_EQ(wide.size(), 2000u);
  EXPECT_EQ(wide.substr(wide.size() - 5), "0+901");
  EXPECT_EQ(wide.find('1'), wide.find("0.") + 2 + 900);
}

TEST(EditOutput, GeneralShapes) {
  CheckOut({
      // The choice is made on the value rounded to d digits.
      {"(G14.6)", 9.9999996, "   10.0000    "},
      {"(1PG14.6)", 9.9999996, "   10.0000    "},  // no scale factor in F range
      {"(G14.6)", 9.9999949, "   9.99999    "},
      {"(G14.6)", 0.099999, "  0.999990E-01"},
      {"(1PG14.6)", 0.099999, "  9.999900E-02"},
      {"(G14.6)", 0.0999999996, "  0.100000    "},
      {"(G14.6)", 999999.4, "   999999.    "},
      {"(G14.6)", 999999.5, "  0.100000E+07"},  // a tie, rounded up out of F range
      {"(G10.3)", 0.1, " 0.100    "},
      {"(1PG10.3)", 0.05, " 5.000E-02"},
      {"(1PG10.3)", 123.456, "  123.    "},
      {"(G10.3)", 1234.0, " 0.123E+04"},
      {"(1PG10.3)", 1234.0, " 1.234E+03"},
      {"(G10.3)", 0.0, "  0.00    "},
      {"(G10.3)", -1.0, " -1.00    "},
      {"(G14.4E3)", 1.0, "    1.000     "},  // Ee: e+2 blanks follow
      {"(G14.4E3)", 1e-5, "   0.1000E-004"},
      {"(1PG24.6)", 12345678.0f, "            1.234568E+07"},
      {"(1PG24.6)", 123.456f, "             123.456    "},
      {"(G8.3)", 1.0, "1.00    "},
      {"(G7.3)", 1.0, "*******"},
      {"(G5.3)", 1e10, "*****"},
      {"(G10.3)", std::int64_t{42}, "        42"},  // an integer under G is Iw
  });
}

TEST(EditOutput, Integers) {
  CheckOut({
      {"(I6.3)", std::int64_t{7}, "   007"},
      {"(I6.3)", std::int64_t{-7}, "  -007"},
      {"(I4.0)", std::int64_t{0}, "    "},  // zero with m = 0 is blank
      {"(I4.1)", std::int64_t{0}, "   0"},
      {"(I4)", std::int64_t{0}, "   0"},
      {"(I3.4)", std::int64_t{5}, "***"},
      {"(I5)", std::int64_t{12345}, "12345"},
      {"(I20)", std::numeric_limits<std::int64_t>::min(), "-9223372036854775808"},
      {"(I19)", std::numeric_limits<std::int64_t>::min(), "*******************"},
  });
  EXPECT_EQ(EditI(-42, 6), "   -42");
  EXPECT_EQ(EditI(42, 0), "");
}

TEST(EditOutput, TextAndSpecialValues) {
  EXPECT_EQ(EditA("IDENT", 8), "   IDENT");
  EXPECT_EQ(EditA("IDENTIFIER", 8), "IDENTIFI");
  EXPECT_EQ(EditA("IDENT", 0), "IDENT");
  EXPECT_EQ(OneRecord("(A,'|')", {std::string_view("ab ")}), "ab |");
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(EditF(inf, 10, 2), "  Infinity");
  EXPECT_EQ(EditE(-inf, 5, 1), " -Inf");
  EXPECT_EQ(EditG(std::nan(""), 6, 2), "   NaN");
  EXPECT_EQ(EditF(inf, 2, 1), "**");
}

// ---------------------------------------------------------------------------
// Output of lists: records, reversion, control descriptors, errors
// ---------------------------------------------------------------------------

std::vector<std::string> Records(std::string_view format, const std::vector<OutValue>& values) {
  std::vector<std::string> records;
  EXPECT_EQ(EditOut(format, values, records), 0) << format;
  return records;
}

std::string F16(const char* v) { return std::string(16 - std::string_view(v).size(), ' ') + v; }

TEST(EditOutputList, ReversionToLastOutermostGroup) {
  const std::string x8(8, ' ');
  EXPECT_EQ(Records("(A8,4(8X,F8.2))",
                    {std::string_view("NODE    "), 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0}),
            (std::vector<std::string>{
                "NODE    " + F16("1.00") + F16("2.00") + F16("3.00") + F16("4.00"),
                F16("5.00") + F16("6.00") + F16("7.00") + F16("8.00"),
                F16("9.00"),
            }));
  // Items after the group are part of the reverted format.
  EXPECT_EQ(Records("(I1,2(I2),I3)", {std::int64_t{1}, std::int64_t{2}, std::int64_t{3},
                                      std::int64_t{4}, std::int64_t{5}, std::int64_t{6},
                                      std::int64_t{7}}),
            (std::vector<std::string>{"1 2 3  4", " 5 6  7"}));
}

TEST(EditOutputList, ReversionToStartKeepsScaleFactor) {
  EXPECT_EQ(Records("(1P,3E12.4)", {1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0}),
            (std::vector<std::string>{"  1.0000E+00  2.0000E+00  3.0000E+00",
                                      "  4.0000E+00  5.0000E+00  6.0000E+00",
                                      "  7.0000E+00"}));
}

TEST(EditOutputList, ControlDescriptors) {
  using V = std::vector<std::string>;
  EXPECT_EQ(Records("(I3,5X)", {std::int64_t{1}}), V{"  1"});  // X alone adds nothing
  EXPECT_EQ(Records("(I2/I2)", {std::int64_t{1}, std::int64_t{2}}), (V{" 1", " 2"}));
  EXPECT_EQ(Records("(I2,//)", {std::int64_t{1}}), (V{" 1", "", ""}));
  EXPECT_EQ(Records("(I2,2/,I2)", {std::int64_t{1}, std::int64_t{2}}), (V{" 1", "", " 2"}));
  EXPECT_EQ(Records("(2(I2,2(I1)))", {std::int64_t{1}, std::int64_t{2}, std::int64_t{3},
                                      std::int64_t{4}, std::int64_t{5}, std::int64_t{6}}),
            V{" 123 456"});
  EXPECT_EQ(Records("('X=',F5.1)", {1.5}), V{"X=  1.5"});
  EXPECT_EQ(Records("('IT''S',I2)", {std::int64_t{5}}), V{"IT'S 5"});
  EXPECT_EQ(Records("(\"Q\"\"Q\",I1)", {std::int64_t{5}}), V{"Q\"Q5"});
  EXPECT_EQ(Records("(8X,A)", {std::string_view("any length")}), V{"        any length"});
  EXPECT_EQ(Records("(1P2E10.3)", {1.0, 2.0}), V{" 1.000E+00 2.000E+00"});
  EXPECT_EQ(Records("( 1p e10.3 )   ", {12346.0}), V{" 1.235E+04"});
  EXPECT_EQ(Records("(1PE10.3,0P,E10.3)", {1.0, 1.0}), V{" 1.000E+00 0.100E+01"});
}

TEST(EditOutputList, EmptyList) {
  using V = std::vector<std::string>;
  EXPECT_EQ(Records("(I5)", {}), V{""});
  EXPECT_EQ(Records("('HEAD')", {}), V{"HEAD"});
  EXPECT_EQ(Records("(I5,'X')", {}), V{""});  // editing stops at the first data descriptor
  EXPECT_EQ(Records("()", {}), V{""});
}

TEST(EditOutputList, FormatErrors) {
  const std::string deep = std::string(40, '(').append("I5").append(40, ')');
  for (const std::string f : {"(F10)", "(I5", "F10.3", "(Q5)", "(I5,)", "(,I5)", "(0I5)", "(I0)",
                              "(E10.3E0)", "(I5 I5)", "(A8,)", "", "('abc", "(100000X)",
                              "(F10.)", "(E10.3E)", "(-I5)", "(2P3)", deep.c_str()}) {
    std::vector<std::string> records;
    EXPECT_EQ(EditOut(f, std::vector<OutValue>{std::int64_t{1}}, records), kIosFormatSyntax)
        << f;
  }
  // A format that cannot take the items must not edit forever.
  std::vector<std::string> records;
  EXPECT_EQ(EditOut("(5X)", std::vector<OutValue>{1.0}, records), kIosFormatSyntax);
  EXPECT_EQ(EditOut("()", std::vector<OutValue>{1.0}, records), kIosFormatSyntax);
  EXPECT_EQ(EditOut("(I5,(5X))", std::vector<OutValue>{std::int64_t{1}, std::int64_t{2}}, records),
            kIosFormatSyntax);
  // Nor for hours, nor into an endless record.
  EXPECT_EQ(EditOut("(99999(99999(99999())),I5)", std::vector<OutValue>{std::int64_t{1}}, records),
            kIosFormatSyntax);
  EXPECT_EQ(EditOut("(20(99999X),I5)", std::vector<OutValue>{std::int64_t{1}}, records),
            kIosRecordOverflow);
  std::int64_t i = 0;
  const InTarget t[] = {&i};
  EXPECT_EQ(EditIn("(99999(99999(/)),I5)", t, [](std::string&) { return 0; }), kIosFormatSyntax);
}

TEST(EditOutputList, RecordsOfOneEditAreBounded) {
  // 100 values under a format of 99999 records each would make ten million.
  const std::vector<OutValue> hundred(100, OutValue{std::int64_t{1}});
  std::vector<std::string> records;
  EXPECT_EQ(EditOut("(I1,99999/)", hundred, records), kIosRecordOverflow);
  // Ten values make a million: each its own record, 99999 empty ones after
  // it (the last from the end of the format) - all of them written.
  const std::vector<OutValue> ten(10, OutValue{std::int64_t{7}});
  ASSERT_EQ(EditOut("(I1,99999/)", ten, records), 0);
  ASSERT_EQ(records.size(), 1000000u);
  EXPECT_EQ(records[0], "7");
  EXPECT_EQ(records[99999], "");
  EXPECT_EQ(records[100000], "7");
  EXPECT_EQ(records.back(), "");
}

TEST(EditOutputList, TypeMismatch) {
  std::vector<std::string> records;
  EXPECT_EQ(EditOut("(A8)", std::vector<OutValue>{1.0}, records), kIosFormatMismatch);
  EXPECT_EQ(EditOut("(A8)", std::vector<OutValue>{std::int64_t{1}}, records), kIosFormatMismatch);
  EXPECT_EQ(EditOut("(I5)", std::vector<OutValue>{std::string_view("X")}, records),
            kIosFormatMismatch);
  EXPECT_EQ(EditOut("(F8.2)", std::vector<OutValue>{std::string_view("X")}, records),
            kIosFormatMismatch);
  EXPECT_EQ(EditOut("(I5)", std::vector<OutValue>{1.5}, records), kIosFormatMismatch);
  EXPECT_EQ(EditOut("(I5)", std::vector<OutValue>{1.5f}, records), kIosFormatMismatch);
}

// ---------------------------------------------------------------------------
// Input of single fields
// ---------------------------------------------------------------------------

struct RealCase {
  const char* field;
  int d;
  double expected;
};

TEST(EditInputField, Reals) {
  for (const RealCase& c : std::vector<RealCase>{
           {"12", 8, 1.2E-7},  // no point: the last d digits are decimals
           {" 1.5D3", 0, 1500.0},
           {"        ", 2, 0.0},  // a blank field is 0
           {"", 2, 0.0},
           {"1 2.5", 2, 12.5},  // blanks are ignored
           {"-125", 2, -1.25},
           {"12E1", 2, 1.2},  // implied decimals apply with an exponent too
           {"1.25", 0, 1.25},
           {"1.25", 5, 1.25},  // a point overrides d
           {"1.5+3", 0, 1500.0},
           {"1.5-3", 0, 0.0015},
           {"-1.5e+2", 0, -150.0},
           {"1.5d-2", 0, 0.015},
           {"1.5E 2", 0, 150.0},
           {"+.5", 0, 0.5},
           {"5.", 0, 5.0},
           {"0E-50", 0, 0.0},
           {"000000000000000000000000000012.5", 0, 12.5},
           {"1D-300", 0, 1e-300},
       }) {
    double v = -99;
    EXPECT_EQ(ReadRealField(c.field, c.d, v), 0) << '"' << c.field << '"';
    EXPECT_EQ(v, c.expected) << '"' << c.field << '"';
  }
}

TEST(EditInputField, FloatsAreRoundedOnce) {
  float f = 0;
  ASSERT_EQ(ReadRealField("24.16", 0, f), 0);
  EXPECT_EQ(f, 24.16f);
  // 1 + 2**-24 lies half-way between two floats; the text is a hair above
  // it.  Through double it would land on the tie and round down to 1.
  ASSERT_EQ(ReadRealField("1.0000000596046448", 0, f), 0);
  EXPECT_EQ(f, std::nextafter(1.0f, 2.0f));
  // The same tie written exactly, then with a non-zero digit 900 places on.
  const std::string tie = "1.000000059604644775390625" + std::string(900, '0');
  ASSERT_EQ(ReadRealField(tie, 0, f), 0);
  EXPECT_EQ(f, 1.0f);
  ASSERT_EQ(ReadRealField(tie + "1", 0, f), 0);
  EXPECT_EQ(f, std::nextafter(1.0f, 2.0f));
  ASSERT_EQ(ReadRealField("-1.0E-40", 0, f), 0);  // subnormal, still held
  EXPECT_EQ(f, -1.0E-40f);
}

TEST(EditInputField, RangeAndSyntaxErrors) {
  float f = 7;
  EXPECT_EQ(ReadRealField("1.0E39", 0, f), kIosNumOverflow);
  EXPECT_EQ(ReadRealField("1.0E-50", 0, f), kIosNumOverflow);
  EXPECT_EQ(ReadRealField("1" + std::string(60, '0'), 0, f), kIosNumOverflow);
  EXPECT_EQ(f, 7);  // left alone on error
  double d = 0;
  EXPECT_EQ(ReadRealField("1.0E39", 0, d), 0);
  EXPECT_EQ(ReadRealField("1D400", 0, d), kIosNumOverflow);
  EXPECT_EQ(ReadRealField("1D-400", 0, d), kIosNumOverflow);
  EXPECT_EQ(ReadRealField("1E999999999999", 0, d), kIosNumOverflow);
  for (const char* bad : {"1.2.3", "ABC", "1.5E", "+", ".", "1,5", "E5", "1.5E+", "1.5x", "--1",
                          "1.5E2.0", "1e5e5"}) {
    EXPECT_EQ(ReadRealField(bad, 0, d), kIosInConversion) << bad;
    EXPECT_EQ(ReadRealField(bad, 0, f), kIosInConversion) << bad;
  }
}

TEST(EditInputField, Integers) {
  struct Case {
    const char* field;
    std::int64_t expected;
  };
  for (const Case& c : std::vector<Case>{{"  -42", -42},
                                         {"1 2", 12},
                                         {"     ", 0},
                                         {"+7", 7},
                                         {"- 5", -5},
                                         {"-9223372036854775808", INT64_MIN},
                                         {"9223372036854775807", INT64_MAX}}) {
    std::int64_t v = -99;
    EXPECT_EQ(ReadIField(c.field, v), 0) << c.field;
    EXPECT_EQ(v, c.expected) << c.field;
  }
  std::int64_t v = 0;
  EXPECT_EQ(ReadIField("9223372036854775808", v), kIosNumOverflow);
  EXPECT_EQ(ReadIField("-9223372036854775809", v), kIosNumOverflow);
  for (const char* bad : {"12.5", "1E3", "-", "x", "1-2"}) {
    EXPECT_EQ(ReadIField(bad, v), kIosInConversion) << bad;
  }
}

// ---------------------------------------------------------------------------
// Input of lists
// ---------------------------------------------------------------------------

// Hands out its records one by one, then the end of file.
class RecordSource {
 public:
  explicit RecordSource(std::vector<std::string> records) : records_(std::move(records)) {}
  std::function<int(std::string&)> Next() {
    return [this](std::string& r) {
      ++calls;
      if (next_ >= records_.size()) return -1;
      r = records_[next_++];
      return 0;
    };
  }
  int calls = 0;

 private:
  std::vector<std::string> records_;
  std::size_t next_ = 0;
};

TEST(EditInputList, AcceptanceFields) {
  struct Case {
    const char* format;
    const char* record;
    double expected;
  };
  for (const Case& c : std::vector<Case>{{"(E16.8)", "12", 1.2E-7},
                                         {"(E10.0)", " 1.5D3", 1500.0},
                                         {"(F8.2)", "        ", 0.0},
                                         {"(F8.2)", "", 0.0},  // a short record is blank-padded
                                         {"(F6.2)", "1 2.5", 12.5},
                                         {"(1PE16.8)", "1.5", 1.5}}) {  // no scale factor on input
    RecordSource src({c.record});
    double v = -99;
    const InTarget t[] = {&v};
    EXPECT_EQ(EditIn(c.format, t, src.Next()), 0) << c.format << " " << c.record;
    EXPECT_EQ(v, c.expected) << c.format << " " << c.record;
  }
}

TEST(EditInputList, TenValuesOverThreeRecordsByReversion) {
  const std::string lead = "NODE  17";
  RecordSource src({
      lead + "  1.00000000E+00  2.00000000E+00  3.00000000E+00  4.00000000E+00",
      lead + "  5.00000000E+00  6.00000000E+00  7.00000000E+00  8.00000000E+00",
      lead + "  9.00000000E+00  1.00000000E+01",
      lead + "  9.90000000E+01",
  });
  float v[10] = {};
  std::vector<InTarget> targets;
  for (float& x : v) targets.emplace_back(&x);
  ASSERT_EQ(EditIn("(8X,4E16.8)", targets, src.Next()), 0);
  EXPECT_EQ(src.calls, 3);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(v[i], static_cast<float>(i + 1)) << i;
}

TEST(EditInputList, FloatTooLarge) {
  RecordSource src({"  1.00000000E+39"});
  float f = 0;
  const InTarget t[] = {&f};
  EXPECT_EQ(EditIn("(E16.8)", t, src.Next()), kIosNumOverflow);
}

TEST(EditInputList, ReversionToGroupAndSlash) {
  RecordSource src({"NAME      1  2", "  3  4", "  5", "SKIPPED", "  6"});
  char name[4];
  std::int32_t i[5] = {};
  const InTarget t[] = {std::span<char>(name), &i[0], &i[1], &i[2], &i[3], &i[4]};
  // Record 1 gives the name, 1 and 2; the slash passes over record 2.  Each
  // reversion begins a record at the group: record 3 gives 5 and, being
  // short, 0; the slash passes over record 4; record 5 gives 6.
  ASSERT_EQ(EditIn("(A4,6X,2(I3),/)", t, src.Next()), 0);
  EXPECT_EQ(src.calls, 5);
  EXPECT_EQ(std::string_view(name, 4), "NAME");
  EXPECT_EQ(i[0], 1);
  EXPECT_EQ(i[1], 2);
  EXPECT_EQ(i[2], 5);
  EXPECT_EQ(i[3], 0);
  EXPECT_EQ(i[4], 6);
}

TEST(EditInputList, Texts) {
  RecordSource src({"IDENT   ABCDEFGH"});
  char a8[8], a4[4], wide[6], own[3];
  const InTarget t[] = {std::span<char>(a8), std::span<char>(a4), std::span<char>(wide),
                        std::span<char>(own)};
  // A8 into 8, A6 ("ABCDEF") into 4: its last 4; A2 ("GH") into 6: blanks
  // follow; A into 3 takes 3 columns, past the record's end: blanks.
  ASSERT_EQ(EditIn("(A8,A6,A2,A)", t, src.Next()), 0);
  EXPECT_EQ(std::string_view(a8, 8), "IDENT   ");
  EXPECT_EQ(std::string_view(a4, 4), "CDEF");
  EXPECT_EQ(std::string_view(wide, 6), "GH    ");
  EXPECT_EQ(std::string_view(own, 3), "   ");
}

TEST(EditInputList, Statuses) {
  {
    // End of file in the middle of the list: the values read are kept.
    RecordSource src({"  1  2"});
    std::int64_t a = 0, b = 0, c = 9;
    const InTarget t[] = {&a, &b, &c};
    EXPECT_EQ(EditIn("(2I3)", t, src.Next()), -1);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(c, 9);
  }
  {
    // A status from the record source is passed on.
    std::int32_t a = 0;
    const InTarget t[] = {&a};
    EXPECT_EQ(EditIn("(I3)", t, [](std::string&) { return 39; }), 39);
  }
  {
    RecordSource src({"3000000000"});
    std::int32_t a = 0;
    const InTarget t[] = {&a};
    EXPECT_EQ(EditIn("(I10)", t, src.Next()), kIosNumOverflow);
  }
  {
    RecordSource src({"  1.5"});
    double d = 0;
    const InTarget t[] = {&d};
    EXPECT_EQ(EditIn("(F5.1", t, src.Next()), kIosFormatSyntax);
    EXPECT_EQ(EditIn("('X',F5.1)", t, src.Next()), kIosFormatSyntax);
  }
  {
    RecordSource src({"1.2.3"});
    double d = 0;
    const InTarget t[] = {&d};
    EXPECT_EQ(EditIn("(F5.1)", t, src.Next()), kIosInConversion);
  }
}

TEST(EditInputList, TypeMismatch) {
  float f = 0;
  std::int32_t i = 0;
  double d = 0;
  char text[4];
  const struct {
    const char* format;
    InTarget target;
  } cases[] = {{"(I5)", &f}, {"(F5.1)", &i}, {"(I5)", std::span<char>(text)}, {"(A4)", &d}};
  for (const auto& c : cases) {
    RecordSource src({"    1"});
    const InTarget t[] = {c.target};
    EXPECT_EQ(EditIn(c.format, t, src.Next()), kIosFormatMismatch) << c.format;
  }
  RecordSource src({"   12"});
  const InTarget t[] = {&i};
  EXPECT_EQ(EditIn("(G5.0)", t, src.Next()), 0);  // G reads an integer as I
  EXPECT_EQ(i, 12);
}

// ---------------------------------------------------------------------------
// Checks against an independent conversion, over many values
// ---------------------------------------------------------------------------

double RandomFinite(std::mt19937_64& rng) {
  for (;;) {
    const std::uint64_t bits = rng();
    double v;
    std::memcpy(&v, &bits, sizeof v);
    if (std::isfinite(v)) return v;
  }
}

// 1PE16.8 against std::to_chars with 8 decimals.  The two differ only on an
// exact tie, which random bit patterns do not hit.
TEST(EditProperties, ExponentDigitsAgreeWithToChars) {
  std::mt19937_64 rng(12345);
  for (int n = 0; n < 20000; ++n) {
    const double v = RandomFinite(rng);
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 8);
    std::string ref(buf, r.ptr);
    const std::size_t e = ref.find('e');
    const std::string digits = ref.substr(e + 2);
    ref = ref.substr(0, e) + (digits.size() > 2 ? "" : "E") + ref[e + 1] + digits;
    ref.insert(0, 16 - ref.size(), ' ');
    ASSERT_EQ(EditE(v, 16, 8, 0, 1), ref) << v;
  }
}

// 1PE25.16 keeps 17 digits, which read back to the same double; 1PE16.8 of
// a float reads back to the same float.
TEST(EditProperties, SeventeenDigitsReadBack) {
  std::mt19937_64 rng(777);
  for (int n = 0; n < 20000; ++n) {
    const double v = RandomFinite(rng);
    double back = 0;
    ASSERT_EQ(ReadRealField(EditE(v, 25, 16, 0, 1), 0, back), 0) << v;
    ASSERT_EQ(back, v);
    const auto bits = static_cast<std::uint32_t>(rng());
    float f;
    std::memcpy(&f, &bits, sizeof f);
    if (!std::isfinite(f) || f == 0) continue;
    float fb = 0;
    ASSERT_EQ(ReadRealField(EditE(f, 16, 8, 0, 1), 0, fb), 0) << f;
    ASSERT_EQ(fb, f);
  }
}

TEST(EditProperties, FixedDigitsAgreeWithToChars) {
  std::mt19937_64 rng(4242);
  std::uniform_real_distribution<double> mag(-12.0, 12.0);
  for (int n = 0; n < 20000; ++n) {
    const double v = (rng() & 1 ? -1 : 1) * std::pow(10.0, mag(rng));
    char buf[128];
    // Large values have few binary places and may lie on an exact tie,
    // where to_chars rounds to even: those are left to the rounding tests.
    const auto x = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 60);
    const std::string_view exact(buf, x.ptr);
    const std::string_view beyond = exact.substr(exact.find('.') + 5);
    if (beyond[0] == '5' && beyond.find_first_not_of('0', 1) == std::string_view::npos) continue;
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 4);
    std::string ref(buf, r.ptr);
    if (ref.size() > 24) continue;
    ref.insert(0, 24 - ref.size(), ' ');
    ASSERT_EQ(EditF(v, 24, 4), ref) << v;
  }
}

// Any format text and any record: a status, never a crash or a read past
// the end of a text.
TEST(EditProperties, ArbitraryFormatsAndRecords) {
  std::mt19937_64 rng(99);
  const std::string alphabet = "()IFEDGAXP/,.0123456789-+' ";
  auto text = [&](std::size_t maxLen) {
    std::string t;
    const std::size_t len = rng() % (maxLen + 1);
    for (std::size_t i = 0; i < len; ++i) t += alphabet[rng() % alphabet.size()];
    return t;
  };
  // Half of the formats are built of real descriptors, so that most parse.
  const char* const tokens[] = {"I5", "I3.2", "F8.2", "E12.4", "1P", "-1P", "2(", "(", ")", "/",
                                "3X", "A", "A4", "G10.3", "1PG9.2", "E10.3E2", "D9.2", "'x'", ","};
  auto pieces = [&] {
    std::string t;
    for (std::size_t i = rng() % 10; i > 0; --i) t += tokens[rng() % std::size(tokens)];
    return t;
  };
  for (int n = 0; n < 20000; ++n) {
    std::string format = "(";
    if (n % 2) {
      format += text(14);
    } else {
      format += pieces();
      format += ')';
    }
    std::vector<std::string> records;
    const std::vector<OutValue> values{std::int64_t{-7}, 2.5, 1.5f, std::string_view("AB")};
    const int out = EditOut(format, values, records);
    ASSERT_TRUE(out == 0 || out == kIosFormatSyntax || out == kIosFormatMismatch) << format;

    std::int32_t i = 0;
    double d = 0;
    float f = 0;
    char a[3];
    const InTarget targets[] = {&i, &d, &f, std::span<char>(a)};
    int reads = 0;
    const int in = EditIn(format, targets, [&](std::string& r) {
      if (++reads > 50) return -1;
      r = text(20);
      return 0;
    });
    ASSERT_TRUE(in == 0 || in == -1 || in == kIosFormatSyntax || in == kIosFormatMismatch ||
                in == kIosInConversion || in == kIosNumOverflow)
        << format << " " << in;
  }
}

}  // namespace
}  // namespace platform::fio
