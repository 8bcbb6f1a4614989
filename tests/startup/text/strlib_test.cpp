#include "startup/text/strlib.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace strlib {
namespace {

TEST(TxtAbbrevMatch, KeywordsAbbreviatePartByPart) {
  struct Case {
    const char* keyword;
    const char* input;
    int result;
  } cases[] = {
      {"PRINT-SUMMARY", "p-s", 13},
      {"PRINT-SUMMARY", "PRINT-SUMMARY", -1},
      {"EXIT", "EX", 0},
      {"EXIT", "exit", -1},
      {"PRINT SUMMARY", "P-S", 0},
      {"PRINT-SUMMARY", "-S", 0},      // a leading hyphen is no part break
      {"PRINT-SUMMARY", "PRINTX", 0},  // differs
      {"RUN", "RUNS", 0},              // longer than the keyword
      {"RUN", "", 0},
      {"A-B-C", "A--C", 5},            // a skipped middle part
  };
  for (const Case& c : cases) EXPECT_EQ(TxtAbbrevMatch(c.keyword, c.input), c.result) << c.keyword << " / " << c.input;
  EXPECT_EQ(TxtAbbrevMatch(nullptr, "A"), 0);
  EXPECT_EQ(TxtAbbrevMatch("A", nullptr), 0);
}

TEST(TxtArrayMatch, ExactWinsSeveralAbbreviationsAreAmbiguous) {
  const TxtArray de{"DELETE", "DEFINE"};
  EXPECT_EQ(TxtArrayMatch(de, 2, "DE"), -1);
  EXPECT_EQ(TxtArrayMatch(de, 2, "DEL"), 0);
  EXPECT_EQ(TxtArrayMatch(de, 2, "X"), -2);
  const TxtArray run{"RUN", "RUNS"};
  EXPECT_EQ(TxtArrayMatch(run, 2, "RUN"), 0);
  const TxtArray twice{"RUN", "run"};
  EXPECT_EQ(TxtArrayMatch(twice, 2, "RUN"), -1);  // two exact matches
  EXPECT_EQ(TxtArrayMatch(de, 5, "DEF"), 1);      // n is never taken beyond the array
  EXPECT_EQ(TxtArrayMatch(de, 0, "DEF"), -2);
}

TEST(TxtWildMatch, StarAndAmpersand) {
  EXPECT_EQ(TxtWildMatch("A*B&", "AXXBC", 0), 1);
  EXPECT_EQ(TxtWildMatch("A*B&", "AXXB", 0), 0);
  EXPECT_EQ(TxtWildMatch("*", "", 0), 1);
  EXPECT_EQ(TxtWildMatch("a*b", "AXB", 0), 1);
  EXPECT_EQ(TxtWildMatch("a*b", "AXB", 1), 0);
  EXPECT_EQ(TxtWildMatch("&", "", 0), 0);
  EXPECT_EQ(TxtWildMatch("*&B", "XB", 0), 1);
  EXPECT_EQ(TxtWildMatch("*B*C", "ABXBYC", 0), 1);
  EXPECT_EQ(TxtWildMatch("AB", "ABC", 0), 0);
  // A pattern that would take exponential time by naive trial is quick.
  EXPECT_EQ(TxtWildMatch("*a*a*a*a*a*a*a*a*b", std::string(200, 'a'), 0), 0);
}

TEST(TxtKeyMatch, WildcardInputOrAbbreviation) {
  EXPECT_EQ(TxtKeyMatch("MEMBER", "M*R"), 1);
  EXPECT_EQ(TxtKeyMatch("MEMBER", "mem"), 1);
  EXPECT_EQ(TxtKeyMatch("MEMBER", "MX"), 0);
  EXPECT_EQ(TxtHasWildcard("A&"), 1);
  EXPECT_EQ(TxtHasWildcard("A"), 0);
}

TEST(TxtCompareNatural, FinalNumbersCompareByValue) {
  EXPECT_EQ(TxtCompareNatural("abc", "ABC"), 0);
  EXPECT_EQ(TxtCompareNatural("MEM2", "MEM10"), -1);
  EXPECT_EQ(TxtCompareNatural("MEM10", "MEM2"), 1);
  EXPECT_EQ(TxtCompareNatural("AB", "ABC"), -1);
  EXPECT_EQ(TxtCompareNatural("9", "10"), -1);
  EXPECT_EQ(TxtCompareNatural(nullptr, nullptr), 0);
  EXPECT_EQ(TxtCompareNatural(nullptr, "A"), -1);
  EXPECT_EQ(TxtCompareNatural("A", nullptr), 1);
}

TEST(TxtArraySort, NaturalOrder) {
  TxtArray a{"MEM10", "MEM2", "AB", "ABC"};
  TxtArraySort(4, a);
  EXPECT_EQ(a, (TxtArray{"AB", "ABC", "MEM2", "MEM10"}));
  // Equal keys keep the order the gap sequence gives them, and null sorts first.
  TxtArray b{"b", "A", std::nullopt, "a", "B", "c"};
  TxtArraySort(6, b);
  EXPECT_EQ(b, (TxtArray{std::nullopt, "a", "A", "b", "B", "c"}));
}

TEST(TxtStrings, NullEmptyAndBlankStayApart) {
  EXPECT_EQ(TxtLen(nullptr), 0);
  EXPECT_EQ(TxtIsEmpty(nullptr), 1);
  EXPECT_EQ(TxtIsEmpty(""), 1);
  EXPECT_EQ(TxtIsBlank(nullptr), 0);
  EXPECT_EQ(TxtIsBlank(" \t"), 1);
  EXPECT_EQ(TxtIsBlank(""), 1);
  EXPECT_EQ(TxtTrim("  a b \n"), "a b");
  EXPECT_EQ(TxtTrim("   "), std::nullopt);
  EXPECT_EQ(TxtDup(nullptr), std::nullopt);
  EXPECT_EQ(TxtDupN("ABCD", 2), "AB");
  EXPECT_EQ(TxtDupN("AB", 5), "AB");
  EXPECT_EQ(TxtConcat("A", nullptr), "A");
  EXPECT_EQ(TxtConcat(nullptr, nullptr), std::nullopt);
  TxtOpt v = "ab";
  TxtAppend(v, "cD");
  EXPECT_EQ(v, "abcD");
  TxtSetCase(v, 'u');
  EXPECT_EQ(v, "ABCD");
  TxtSetCase(v, 'x');
  EXPECT_EQ(v, "ABCD");
  EXPECT_EQ(TxtLowerDup("AbC"), "abc");
  TxtFree(v);
  EXPECT_EQ(v, std::nullopt);
  TxtAppend(v, "x");  // nothing for a null variable
  EXPECT_EQ(v, std::nullopt);
}

TEST(TxtQuote, QuotesDoublesAndUnquotes) {
  EXPECT_EQ(TxtQuote("a \"b\"", '"'), "\"a \"\"b\"\"\"");
  EXPECT_EQ(TxtQuote("", '"'), "\" \"");
  EXPECT_EQ(TxtQuote("\"ok\"", '"'), "\"ok\"");
  EXPECT_EQ(TxtQuote("x", '\0'), std::nullopt);
  EXPECT_EQ(TxtQuoteIfBlank("abc", '"'), "abc");
  EXPECT_EQ(TxtQuoteIfBlank("a c", '"'), "\"a c\"");
  int p = 2;
  EXPECT_EQ(TxtUnquote("x=\"a \"\"q\"\"\" rest", '"', p), "a \"q\"");
  EXPECT_EQ(p, 11);
  p = 0;
  EXPECT_EQ(TxtUnquote("\"\" x", '"', p), "");
  EXPECT_EQ(p, 2);
  p = 0;
  EXPECT_EQ(TxtUnquote("\"\"\"x\"", '"', p), "\"x");  // what TxtQuote makes of "x
  p = 0;
  EXPECT_EQ(TxtUnquote("\"abc", '"', p), std::nullopt);
  EXPECT_EQ(TxtUnquote("\"", '"', p), std::nullopt);
  EXPECT_EQ(TxtUnquote("abc", '"', p), std::nullopt);
}

TEST(TxtEqualAndFind, CaseAndLengthRules) {
  EXPECT_EQ(TxtEqual("a", "a"), 1);
  EXPECT_EQ(TxtEqual(nullptr, nullptr), 0);
  EXPECT_EQ(TxtEqualN("abcX", "abcY", 3), 1);
  EXPECT_EQ(TxtEqualN("ab", "abc", 3), 0);
  EXPECT_EQ(TxtEqualNoCase("aB", "Ab"), 1);
  EXPECT_EQ(TxtEqualNoCaseN("abX", "ABY", 2), 1);
  EXPECT_EQ(TxtEqualNoCaseN("ab", "ABC", 3), 0);
  EXPECT_EQ(TxtEqualNoCaseN("a", "b", 0), 1);
  EXPECT_EQ(TxtEqualNoCaseN(nullptr, "b", 0), 0);
  EXPECT_EQ(TxtFind("lo", "hello"), 3);
  EXPECT_EQ(TxtFind("LO", "hello"), -1);
  EXPECT_EQ(TxtFindNoCase("LO", "hello"), 3);
  EXPECT_EQ(TxtFind(nullptr, "hello"), -1);
}

TEST(TxtArrays, IndexFlagsColumnsAndCopies) {
  const TxtArray a{"Alpha", std::nullopt, "beta", "alpha"};
  EXPECT_EQ(TxtArrayIndex("alpha", a, 4), 3);
  EXPECT_EQ(TxtArrayIndexNoCase("ALPHA", a, 4), 0);
  EXPECT_EQ(TxtArrayIndex("gamma", a, 4), -1);
  EXPECT_EQ(TxtArrayMaxLen(4, a), 5);
  std::vector<int> flags(4, 7);
  EXPECT_EQ(TxtArrayWildFlags("*a", a, 4, flags, 1), 3);
  EXPECT_EQ(flags, (std::vector<int>{1, 0, 1, 1}));
  EXPECT_EQ(TxtArrayAlloc(0), std::nullopt);
  ASSERT_TRUE(TxtArrayAlloc(2));
  EXPECT_EQ(TxtArrayAlloc(2)->size(), 2U);
  auto copy = TxtArrayDup(4, a);
  ASSERT_TRUE(copy);
  EXPECT_EQ(*copy, a);
  TxtArrayFree(4, copy);
  EXPECT_EQ(copy, std::nullopt);

  const std::vector<int> widths{3, 2, 4};
  auto cols = TxtSplitColumns("ABC|DE|FGHIJ", 3, widths, 1);
  ASSERT_TRUE(cols);
  EXPECT_EQ(*cols, (TxtArray{"ABC", "DE", "FGHI"}));
  cols = TxtSplitColumns("AB", 3, widths, 1);
  EXPECT_EQ(*cols, (TxtArray{"AB ", "  ", "    "}));
  const TxtArray row{"ABCD", std::nullopt, "X"};
  EXPECT_EQ(TxtJoinColumns(row, 3, widths, 1), "ABC    X   ");
  EXPECT_EQ(TxtJoinColumns(row, 0, widths, 1), std::nullopt);
}

TEST(TxtArrays, EqualNumbersByValue) {
  const TxtArray a{"1.5", "1.50", "15D-1", "x", std::nullopt, "1.6"};
  std::vector<int> flags(6);
  EXPECT_EQ(TxtArrayEqReal("1.5e0", a, 6, flags), 3);
  EXPECT_EQ(flags, (std::vector<int>{1, 1, 1, 0, 0, 0}));
  EXPECT_EQ(TxtArrayEqFloat("0.1", TxtArray{"1e-1", "0.1000000001"}, 2, flags), 2);
  EXPECT_EQ(TxtArrayEqReal("no", a, 6, flags), 0);
}

TEST(TxtNumbers, ReadingNumbers) {
  std::int32_t i = -1;
  EXPECT_EQ(TxtToInt("12.0", i), 1);
  EXPECT_EQ(i, 12);
  EXPECT_EQ(TxtToInt("12.5", i), 0);
  EXPECT_EQ(TxtToInt(" 12", i), 0);
  EXPECT_EQ(TxtToInt("2147483648", i), 0);
  EXPECT_EQ(TxtToInt("-2147483647", i), 1);
  double d = 0;
  EXPECT_EQ(TxtToReal("1.5D3", d), 1);
  EXPECT_EQ(d, 1500.0);
  struct Case {
    const char* text;
    int ok;
  } cases[] = {{"+2", 1},   {".5", 1},    {"5.", 1},     {"1e5 \t", 1}, {"1d", 0},
               {"+-2", 0},  {"e5", 0},    {"0x10", 0},   {"1e999", 0},  {"", 0},
               {"  ", 0},   {"1 2", 0},   {"-inf", 0},   {"nan", 0},    {"-", 0}};
  for (const Case& c : cases) EXPECT_EQ(TxtToReal(c.text, d), c.ok) << c.text;
  EXPECT_EQ(TxtToReal(nullptr, d), 0);
  float f = 0;
  EXPECT_EQ(TxtToFloat("3.4e38", f), 1);
  EXPECT_EQ(TxtToFloat("3.5e38", f), 0);
}

TEST(TxtTrimZeros, TidiesPrintedNumbers) {
  EXPECT_EQ(TxtTrimZeros("2.500"), "2.5");
  EXPECT_EQ(TxtTrimZeros("1e+020"), "1.0e+020");
  EXPECT_EQ(TxtTrimZeros("3.5e+000"), "3.5");
  EXPECT_EQ(TxtTrimZeros("100"), "100.0");
  EXPECT_EQ(TxtTrimZeros("2."), "2.0");
  EXPECT_EQ(TxtTrimZeros("1.50E-05"), "1.5E-05");
  EXPECT_EQ(TxtTrimZeros(nullptr), std::nullopt);
}

class TxtLists : public ::testing::Test {
 protected:
  void TearDown() override { TxtListFree(list); }
  TxtNode* list = nullptr;
};

TEST_F(TxtLists, BuildFindWalkAndRemove) {
  int added = -1;
  list = TxtListAddUnique(list, "one", 1, added);
  EXPECT_EQ(added, 1);
  list = TxtListAddUnique(list, "two", 1, added);
  list = TxtListAddUnique(list, "TWO", 0, added);
  EXPECT_EQ(added, 0);
  TxtNodeInsertBefore(list, "zero");
  list = TxtNodeFirst(list);
  EXPECT_EQ(TxtNodeCount(list), 3);
  EXPECT_EQ(TxtNodeAt(list, 2), "two");
  EXPECT_EQ(TxtNodeAt(TxtNodeTail(list), -2), "zero");
  EXPECT_EQ(TxtNodeAt(list, 3), std::nullopt);
  EXPECT_EQ(TxtNodeAt(list, -1), std::nullopt);
  int offset = 0;
  EXPECT_EQ(TxtNodeFindSub(list, "W", 0, offset), list->next->next);
  EXPECT_EQ(offset, 1);
  EXPECT_EQ(TxtNodeFindSub(list, "W", 1, offset), nullptr);
  EXPECT_EQ(offset, -1);
  EXPECT_EQ(TxtNodeFind(list, "ONE", 1), nullptr);
  EXPECT_EQ(TxtNodeFind(list, "ONE", 0), list->next);
  EXPECT_EQ(TxtListMatch(list, "t"), 2);
  EXPECT_EQ(TxtListMatch(list, "o"), 1);
  std::vector<int> flags(3);
  EXPECT_EQ(TxtListWildFlags("*o", list, flags, 1), 2);
  int count = 0;
  auto arr = TxtListToArray(list, count);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(*arr, (TxtArray{"zero", "one", "two"}));
  int removed = 0;
  list = TxtListRemove(list, "zero", 1, removed);  // the first node: the second is returned
  EXPECT_EQ(removed, 1);
  EXPECT_EQ(list->text, "one");
  EXPECT_EQ(list->previous, nullptr);
  list = TxtListRemove(list, "absent", 1, removed);
  EXPECT_EQ(removed, 0);
  TxtNode* copy = TxtListCopy(list);
  EXPECT_EQ(TxtNodeCount(copy), 2);
  EXPECT_EQ(copy->next->previous, copy);
  TxtListFree(copy);
  EXPECT_EQ(TxtListToArray(nullptr, count), std::nullopt);
  EXPECT_EQ(count, 0);
}

TEST_F(TxtLists, NodesWithoutTextAreSkippedButCounted) {
  list = TxtNodeNew();
  TxtNodeInsertAfter(list, "DELETE");
  EXPECT_EQ(TxtListMatch(list, "DEL"), 1);
  TxtNode* middle = TxtNodeInsertAfter(list, "x");
  TxtNodeFree(middle);  // neighbours are linked to each other
  EXPECT_EQ(list->next->text, "DELETE");
  EXPECT_EQ(list->next->previous, list);
}

}  // namespace
}  // namespace strlib
