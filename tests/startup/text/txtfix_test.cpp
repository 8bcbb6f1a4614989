/*
 * Checks the routines that work in place on texts of fixed length, where the used part ends at the
 * last character that is not blank. Positions and item numbers count from 1, and what does not fit
 * is cut at the end of the text. Keyword, item and append calls answer through a return value or a
 * status as well as the text, so both are compared.
 */
#include "startup/text/txtfix.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace strlib {
namespace {

// Takes the text by value, because TXTFMT changes its argument in place and the cases hold
// literals.
std::string Fmt(std::string text, std::string_view action) {
  TXTFMT(text, action);
  return text;
}

TEST(TxtLen, UsedLengthAndFirstNonBlank) {
  EXPECT_EQ(TXTLEN(std::string_view(" \0 \0", 4)), 0);
  // The explicit length keeps the NULs in view. They count as blanks, so the used length is 0 and
  // the first non-blank is 5, one past the end.
  EXPECT_EQ(TXTFNB(std::string_view(" \0 \0", 4)), 5);
  EXPECT_EQ(TXTLEN(" AB  "), 3);
  EXPECT_EQ(TXTFNB(" AB  "), 2);
}

TEST(TxtFmt, Actions) {
  // Each result is as long as its text. "AB" with five spare blanks shows the odd one out: Centre
  // puts two in front, CentreL three. "X:-." removes the characters after the colon, closes the
  // gaps and fills up with blanks.
  struct Case {
    const char* text;
    const char* action;
    const char* result;
  } cases[] = {
      {"Mixed Text", "Upper", "MIXED TEXT"},
      {"MIXED Text", "LOWER", "mixed text"},
      {"MEMBER CHECK", "Initial", "Member Check"},
      {"MEMBER Check", "Initial", "MEMBER Check"},  // holds lower case: unchanged
      {"A B C", "+H", "A-B-C"},
      {" A B C  ", "+H", " A-B-C  "},
      {"A-B -C", "-H", "A B  C"},
      {"\tA\tB ", "-T", " A B "},
      {"  AB  ", "LEFT", "AB    "},
      {"AB    ", "Right", "    AB"},
      {"AB     ", "Centre", "  AB   "},
      {"AB     ", "CENTRE", "  AB   "},
      {"AB     ", "CentreL", "   AB  "},
      {"A-B.C-", "X:-.", "ABC   "},
      {"AB", "Nothing", "AB"},
  };
  for (const Case& c : cases) EXPECT_EQ(Fmt(c.text, c.action), c.result) << c.text << " / " << c.action;
}

TEST(TxtKey, KeywordTables) {
  const std::vector<std::string_view> ua{"Upd", "Acc"};
  EXPECT_EQ(TXTKEY("Upd", ua, 2), 1);
  EXPECT_EQ(TXTKEY("U", ua, 2), 1);
  EXPECT_EQ(TXTKEY("acc", ua, 2), 2);
  EXPECT_EQ(TXTKEY("Updxyz", ua, 2), 1);  // longer than an entry it matches so far
  EXPECT_EQ(TXTKEY("X", ua, 2), 0);
  const std::vector<std::string_view> two{"PRINT-ALL ", "PRINT-SOME", "PLOT      "};
  // Two entries begin with "PRI", so the answer is negative instead of a position.
  EXPECT_EQ(TXTKEY("PRI", two, 3), -2);
  // The parts between hyphens are abbreviated one by one: P fits PRINT and S fits only SOME.
  EXPECT_EQ(TXTKEY("P-S", two, 3), 2);
  EXPECT_EQ(TXTKEY("PL", two, 3), 3);
  const std::vector<std::string_view> blank{"AB ", "   ", "   "};
  // A blank keyword takes the first blank entry; the second one does not make it ambiguous.
  EXPECT_EQ(TXTKEY("    ", blank, 3), 2);
  const std::vector<std::string_view> exact{"RUN ", "RUNS"};
  // A full match wins although "RUN" also begins "RUNS"; the shorter "RU" below fits both.
  EXPECT_EQ(TXTKEY("RUN", exact, 2), 1);
  EXPECT_EQ(TXTKEY("RU", exact, 2), -2);
  EXPECT_EQ(TXTKEY("RUN", exact, 9), 1);  // never beyond the table
}

TEST(TxtItm, ItemsBetweenDelimiters) {
  char item[4];
  int status = 9;
  // The empty place between the two commas is not counted, so the third item is C and a fourth
  // does not exist.
  TXTITM("A,B,,C", 3, ",", item, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(std::string_view(item, 4), "C   ");
  TXTITM("A,B,,C", 1, ",", item, status);
  EXPECT_EQ(std::string_view(item, 4), "A   ");
  TXTITM("A,B,,C", 4, ",", item, status);
  EXPECT_EQ(status, -1);
  TXTITM("A,B,,C,", 4, ",", item, status);
  EXPECT_EQ(status, -1);
  TXTITM("A,B", 0, ",", item, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(std::string_view(item, 4), "    ");
  TXTITM("ONE  TWO THREE", 3, " ", item, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(std::string_view(item, 4), "THRE");
  TXTITM("AB", 1, "", item, status);  // no delimiter: the whole text
  EXPECT_EQ(std::string_view(item, 4), "AB  ");
}

TEST(TxtAppend, PlacesAfterTheUsedPart) {
  std::string t = "AB      ";
  // The number is the gap of blanks after the used part: AB ends at 2, two blanks follow and CD
  // starts at 5.
  TXTAPS(t, 2, "CD");
  EXPECT_EQ(t, "AB  CD  ");
  TXTAPS(t, 1, "EFGH");
  EXPECT_EQ(t, "AB  CD E");
  TXTAPS(t, 5, "X");  // beyond the text: nothing
  EXPECT_EQ(t, "AB  CD E");
  std::string u = "AB      ";
  int len = -1;
  // The action is compared with its case, so "append" leaves both the text and the length
  // untouched.
  TXTAPP(u, "append", 1, "CD", 10, len);
  EXPECT_EQ(u, "AB      ");
  EXPECT_EQ(len, -1);
  // Trailing blanks of the piece do not count: 2 used, 1 blank and 2 new characters give 5, which
  // just meets the maximum.
  TXTAPP(u, "Append", 1, "CD  ", 5, len);
  EXPECT_EQ(len, 5);
  EXPECT_EQ(u, "AB CD   ");
  // The length still tells what would have been needed, 5 + 1 + 3 = 9.
  TXTAPP(u, "Append", 1, "EFG", 5, len);  // above the maximum: unchanged
  EXPECT_EQ(len, 9);
  EXPECT_EQ(u, "AB CD   ");
}

TEST(TxtPut, PlacesAtColumns) {
  std::string line = "XXXXXXXXXX";
  int column = 2;
  // The column is the last one in use. The field starts at 2 + 1 + 1 = 4 and is 4 wide, so the
  // column moves to 7, and the old X characters after column 2 become blanks.
  TXTPUT(line, column, 1, "AB", 4);
  EXPECT_EQ(line, "XX AB     ");
  EXPECT_EQ(column, 7);
  // The column advances by the full gap and width, 7 + 1 + 5 = 13, although the line ends at 10
  // and only CD fits.
  TXTPUT(line, column, 1, "CDEFG", 5);
  EXPECT_EQ(line, "XX AB   CD");
  EXPECT_EQ(column, 13);
  TXTPUT(line, column, 1, "Z", 1);  // beyond the line: nothing written
  EXPECT_EQ(line, "XX AB   CD");
}

TEST(TxtWld, WildcardsOnFixedTexts) {
  EXPECT_EQ(TXTWLD("MEMBER  ", 8, "M*R", 3), kTrue);
  EXPECT_EQ(TXTWLD("MEMBER  ", 8, "m*r", 3), kFalse);  // case respected
  EXPECT_EQ(TXTWLD("MEMBER  ", 3, "MEM", 8), kTrue);   // cut to the given lengths
  // Lengths beyond the texts are limited to what the texts hold.
  EXPECT_EQ(TXTWLD("AB", 99, "A&", 99), kTrue);
  EXPECT_EQ(TXTWLD("    ", 4, "*", 1), kTrue);
}

}  // namespace
}  // namespace strlib
