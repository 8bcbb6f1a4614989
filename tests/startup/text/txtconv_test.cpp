/*
 * Checks the conversions between blank-padded character fields and C++ strings, for one text and
 * for a row of equally wide fields. Reading drops the padding, and writing pads or cuts and
 * returns how many texts lost characters. A missing text, given as a null pointer or an empty
 * optional, is written as blanks and does not count as cut.
 */
#include "startup/text/txtconv.h"

#include <gtest/gtest.h>

#include <string>

namespace strlib {
namespace {

TEST(TxtFromFixed, DropsTrailingBlanksButKeepsOneCharacter) {
  EXPECT_EQ(TxtFromFixed(std::string_view("AB  ", 4)), "AB");
  // A field of blanks keeps one of them, which sets it apart from a field of length 0, whose
  // result is empty.
  EXPECT_EQ(TxtFromFixed(std::string_view("    ", 4)), " ");
  EXPECT_EQ(TxtFromFixed(std::string_view("AB\t", 3)), "AB\t");  // only blanks count
  EXPECT_EQ(TxtFromFixed(std::string_view("", 0)), "");
  EXPECT_EQ(TxtFromFixed(std::string_view(" A ", 3)), " A");
}

TEST(TxtToFixed, PadsOrCutsAndReportsTheCut) {
  char t[4];
  EXPECT_EQ(TxtToFixed("ABCDEF", std::span<char>(t, 4)), 1);
  EXPECT_EQ(std::string_view(t, 4), "ABCD");
  EXPECT_EQ(TxtToFixed("AB", std::span<char>(t, 4)), 0);
  EXPECT_EQ(std::string_view(t, 4), "AB  ");
  EXPECT_EQ(TxtToFixed("ABCD", std::span<char>(t, 4)), 0);
  EXPECT_EQ(TxtToFixed(nullptr, std::span<char>(t, 4)), 0);
  EXPECT_EQ(std::string_view(t, 4), "    ");
  EXPECT_EQ(TxtToFixed("", std::span<char>(t, 4)), 0);
  EXPECT_EQ(std::string_view(t, 4), "    ");
}

TEST(TxtVecFromFixed, ConvertsEachElement) {
  auto v = TxtVecFromFixed(3, "AB  C       ", 4);
  ASSERT_TRUE(v);
  ASSERT_EQ(v->size(), 3U);
  EXPECT_EQ((*v)[0], "AB");
  EXPECT_EQ((*v)[1], "C");
  EXPECT_EQ((*v)[2], " ");
  EXPECT_FALSE(TxtVecFromFixed(0, "AB  ", 4));
  EXPECT_FALSE(TxtVecFromFixed(1, "AB  ", 0));
  EXPECT_FALSE(TxtVecFromFixed(2, "AB  ", 4));  // fewer texts than asked for
}

TEST(TxtVecToFixed, CountsTheCutStrings) {
  char t[12];
  TxtArray s{"ABCDE", std::nullopt, "XY"};
  // Only "ABCDE" loses a character, so the count is 1; the empty optional fills its four places
  // with blanks.
  EXPECT_EQ(TxtVecToFixed(3, s, 4, std::span<char>(t, 12)), 1);
  EXPECT_EQ(std::string_view(t, 12), "ABCD    XY  ");
  EXPECT_EQ(TxtVecToFixed(0, s, 4, std::span<char>(t, 12)), 0);
  // Never beyond the receiving array.
  EXPECT_EQ(TxtVecToFixed(3, s, 4, std::span<char>(t, 8)), 1);
}

TEST(TxtEndTrim, EndsAtLengthAndRemovesTrailingWhiteSpace) {
  std::string b = "AB \t\n  CD";
  // The first six characters are "AB", a blank, a tab, a line end and a blank, so trimming goes
  // back to "AB" and "CD" is lost to the length.
  TxtEndTrim(&b, 6);
  EXPECT_EQ(b, "AB");
  std::string c = "X  ";
  TxtEndTrim(&c, 10);
  EXPECT_EQ(c, "X");
  TxtEndTrim(nullptr, 3);  // nothing happens
}

}  // namespace
}  // namespace strlib
