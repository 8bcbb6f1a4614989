/*
 * Checks named buffers of typed entries through puts, gets, deletes, a walk in insertion order and
 * two text outputs. A put goes to the current buffer, which is either selected by name or made on
 * first need. A failing call returns a negative code and leaves a message, which the tests drain
 * and compare in order. The Bf functions in mixed case take strings and count elements from 0,
 * while those in capitals work on fixed-length, blank-padded text and count from 1. All of them
 * reach the same entries, so a test may put through one set and get through the other.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "tests/platform/temp_dir.h"
#include "tests/lorvix/fixture.h"
#include "lorvix/cbk/databuf.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using namespace lorvix;

// A file that cannot be opened gives no lines, so callers check the size or the writer's return
// code before they index the result.
std::vector<std::string> ReadLines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

// The buffers belong to the library and not to the fixture, so SetUp resets them before each test.
// File names are collected as they are handed out and removed at the end, even when an assertion
// ends the test early.
class DataBuffers : public ::testing::Test {
 protected:
  void SetUp() override { kvtest::ResetLorvix(); }
  // The files a test names go with it.
  void TearDown() override {
    // The result of the removal is ignored, since a name may have been handed out for a file that
    // was never created.
    for (const std::string& f : temps_) std::remove(f.c_str());
  }
  std::string Temp(const std::string& name) {
    // Only makes and remembers the name; the output under test has to create the file.
    temps_.push_back(::testing::TempDir() + "/databuf_" + kvtest::RunTag() + "_" + name);
    return temps_.back();
  }

 private:
  std::vector<std::string> temps_;
};

// A buffer of a text, an integer and an integer vector in its text form.
void FillModel() {
  BfSelectBuffer("Model");
  BfPutTxt("Title", "My model");
  BfPutInt("N", 3);
  const std::array<std::int32_t, 2> v{1, 2};
  BfPutIvc("V", 2, v);
}

TEST_F(DataBuffers, TextFormWritesHeaderEntriesAndEnd) {
  FillModel();
  const std::string path = Temp("model.txt");
  EXPECT_EQ(BfBufWrite(path), 0);
  const std::vector<std::string> lines = ReadLines(path);
  // Seven header lines, one line each for the text and the integer, three for the vector (its head
  // and two values) and the closing line make 13.
  ASSERT_EQ(lines.size(), 13U);
  // The output formats double each "%", which reaches the file as one.
  EXPECT_EQ(lines[0], "% Format:  TYP key value            for INT DBL REA TXT");
  EXPECT_EQ(lines[1], "%     or:  TYP key nval");
  EXPECT_EQ(lines[2], "%          one value per line       for IVC DVC RVC TVC");
  EXPECT_EQ(lines[3], "%     or:  % Comment text, not allowed within xVC data");
  EXPECT_EQ(lines[4], "%");
  // The time varies from run to run, so only its form is matched. The dots in the path are escaped
  // to match only themselves.
  EXPECT_TRUE(std::regex_match(
      lines[5], std::regex("% Written [0-9]{2}-[A-Z]{3}-[0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2} to: " +
                           std::regex_replace(path, std::regex("[.]"), "\\."))))
      << lines[5];
  EXPECT_EQ(lines[6], "%");
  // A text with a blank is quoted; a single word such as "plain" in the test of every type is not.
  EXPECT_EQ(lines[7], " TXT Title \"My model\"");
  EXPECT_EQ(lines[8], " INT N 3");
  EXPECT_EQ(lines[9], " IVC V     2");
  EXPECT_EQ(lines[10], "     1");
  EXPECT_EQ(lines[11], "     2");
  EXPECT_EQ(lines[12], "% End of data");
}

TEST_F(DataBuffers, ReadableDumpToStandardOutput) {
  FillModel();
  ::testing::internal::CaptureStdout();
  // Without a file name the dump goes to the standard output. Unlike the text form it has no
  // header, types or counts.
  EXPECT_EQ(BfBufDump(nullptr, 0), 0);
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "  Title :\n      My model\n  N :\n      3\n  V :\n      1\n      2\n");
}

TEST_F(DataBuffers, EveryTypeInBothTextOutputs) {
  BfSelectBuffer("All");
  // Ten significant digits show the rounding of a float: 0.1F comes out as 0.1000000015.
  BfPutRea("R", 0.1F);
  BfPutDbl("D", 2.5);
  const std::array<float, 2> r{1.5F, -2.0F};
  BfPutRvc("RV", 2, r);
  const std::array<double, 1> d{1.0e20};
  BfPutDvc("DV", 1, d);
  // An absent element is written like an empty text, so the two cannot be told apart in either
  // output.
  const strlib::TxtArray t{std::string("a b"), std::nullopt};
  BfPutTvc("my key", 2, t);
  BfPutTxt("None", nullptr);
  BfPutTxt("Word", "plain");
  const std::string path = Temp("all.txt");
  ASSERT_EQ(BfBufWrite(path), 0);
  const std::vector<std::string> lines = ReadLines(path);
  // Skips the seven header lines, which the test of the text form covers.
  const std::vector<std::string> body(lines.begin() + 7, lines.end());
  EXPECT_THAT(body, ElementsAre(" REA R 0.1000000015", " DBL D 2.5", " RVC RV     2", "     1.5",
                                "     -2", " DVC DV     1", "     1e+20", " TVC \"my key\"     2",
                                "     \"a b\"", "     \"\"", " TXT None \"\"", " TXT Word plain",
                                "% End of data"));

  const std::string dump = Temp("all.dmp");
  ASSERT_EQ(BfBufDump(dump, 0), 0);
  ASSERT_EQ(BfBufDump(dump, 1), 0);  // appended
  const std::vector<std::string> d2 = ReadLines(dump);
  ASSERT_EQ(d2.size(), 32U);
  EXPECT_THAT(std::vector<std::string>(d2.begin(), d2.begin() + 17),
              ElementsAre("  R :", "      0.1000000015", "  D :", "      2.5", "  RV :",
                          "      1.5", "      -2", "  DV :", "      1e+20", "  my key :",
                          "      a b", "      ", "  None :", "      ", "  Word :", "      plain",
                          "  R :"));
}

TEST_F(DataBuffers, OutputToAnUnwritableFileIsReported) {
  FillModel();
  // The directory does not exist, so opening the file fails.
  const std::string path = Temp("no/such/dir/x.txt");
  EXPECT_EQ(BfBufWrite(path), -11);
  // The write reports the file first and then its own failure; the dump below reports them the
  // other way round.
  EXPECT_THAT(kvtest::DrainMessages(),
              ElementsAre("Cannot open " + path + " for write access.",
                          "Cannot write buffer contents."));
  // Draining the messages does not clear the recorded status, so it is cleared separately before
  // the second failure.
  EXPECT_EQ(notika::MsgStatusNumber(), -11);
  notika::MSGSTC();
  EXPECT_EQ(BfBufDump(path, 0), -11);
  EXPECT_THAT(kvtest::DrainMessages(),
              ElementsAre("Cannot dump buffer contents.",
                          "Cannot open " + path + " for write access."));
}

TEST_F(DataBuffers, NoCurrentBufferForOutput) {
  // Output does not make a default buffer as a put does: the second call still finds none.
  EXPECT_EQ(BfBufDump(nullptr, 0), -11);
  EXPECT_EQ(BfBufWrite(nullptr), -11);
  EXPECT_THAT(kvtest::DrainMessages(),
              ElementsAre("Cannot dump buffer contents. No current buffer.",
                          "Cannot write buffer contents. No current buffer."));
}

TEST_F(DataBuffers, PutOfAnotherTypeIsRefusedAndLeavesTheValue) {
  EXPECT_EQ(BfPutInt("A", 1), 0);
  // An entry keeps the type of its first put. Another type gives -2, even between two kinds of
  // number, and nothing is converted.
  EXPECT_EQ(BfPutRea("A", 2.0F), -2);
  EXPECT_THAT(kvtest::DrainMessages(), ElementsAre("Key: A contains INT data, not REA data"));
  int number = 0;
  int statusClass = 0;
  notika::MSGSTG(number, statusClass);
  EXPECT_EQ(number, -2);
  EXPECT_EQ(statusClass, 2);
  std::int32_t v = 0;
  EXPECT_EQ(BfGetInt("A", v), 0);
  EXPECT_EQ(v, 1);
}

TEST_F(DataBuffers, ElementIndexAndVectorWindow) {
  const strlib::TxtArray two{std::string("k1"), std::string("k2")};
  BfPutTvc("K", 2, two);
  std::optional<std::string> t;
  // Elements count from 0 here, so index 2 lies just past the two texts and index 1 gives the
  // second.
  EXPECT_EQ(BfGetTv1("K", 2, t), -3);
  EXPECT_FALSE(t);
  EXPECT_THAT(kvtest::DrainMessages(), ElementsAre("Illegal index: 2 for TVC Key: K"));
  EXPECT_EQ(BfGetTv1("K", 1, t), 0);
  EXPECT_EQ(t, "k2");

  const std::string five = "e1  e2  e3  e4  e5  ";
  ASSERT_EQ(BFPTVC("F", 5, five, 4), 0);
  std::array<char, 8> out{};
  int nval = 0;
  // At most two elements from the second on, with elements counted from 1. Each takes four
  // characters, so the eight of the result are "e2  " and "e3  ".
  EXPECT_EQ(BFGTVC("F", 2, 2, nval, out, 4), 0);
  EXPECT_EQ(nval, 2);
  EXPECT_EQ(std::string(out.data(), 8), "e2  e3  ");
}

TEST_F(DataBuffers, VectorGetsCountsAndScalars) {
  BfPutInt("I", 7);
  std::vector<std::int32_t> v;
  int count = -1;
  // The arguments after the key are the largest number of elements, where 0 sets no limit, and the
  // index of the first. A single integer is read as a vector of one.
  EXPECT_EQ(BfGetIvc("I", 0, 0, count, v), 0);
  EXPECT_EQ(count, 1);
  EXPECT_THAT(v, ElementsAre(7));
  // An index equal to the number of elements is not an error: the result is empty and the count 0.
  EXPECT_EQ(BfGetIvc("I", 0, 1, count, v), 0);
  EXPECT_EQ(count, 0);
  EXPECT_TRUE(v.empty());

  const std::array<std::int32_t, 4> four{1, 2, 3, 4};
  BfPutIvc("W", 4, four);
  // Two elements from index 1 are 2 and 3.
  EXPECT_EQ(BfGetIvc("W", 2, 1, count, v), 0);
  EXPECT_THAT(v, ElementsAre(2, 3));
  EXPECT_EQ(BfGetIvc("W", 0, 3, count, v), 0);
  EXPECT_THAT(v, ElementsAre(4));
  EXPECT_EQ(BfGetIvc("W", 0, -1, count, v), -3);  // never read before the values
  EXPECT_EQ(BfGetIvc("missing", 0, 0, count, v), -1);
  EXPECT_THAT(kvtest::DrainMessages(),
              ElementsAre("Illegal index: -1 for IVC Key: W", "Cannot find any data with key: missing"));
  std::vector<float> r;
  EXPECT_EQ(BfGetRvc("W", 0, 0, count, r), -2);
  EXPECT_THAT(kvtest::DrainMessages(), ElementsAre("Key: W contains IVC data, not RVC or REA data"));
}

TEST_F(DataBuffers, EmptyVectorPuts) {
  // Putting no elements under a new key makes no entry, but under an existing key, as below, it
  // leaves an entry of length 0.
  EXPECT_EQ(BfPutIvc("V", 0, {}), 0);
  EXPECT_EQ(BfFindEntry("V"), nullptr);
  const std::array<std::int32_t, 2> two{1, 2};
  BfPutIvc("V", 2, two);
  EXPECT_EQ(BfPutIvc("V", 0, {}), 0);
  ASSERT_NE(BfFindEntry("V"), nullptr);
  EXPECT_EQ(BfGetNval("V"), 0);
  // A count beyond the array is never read past it.
  EXPECT_EQ(BfPutIvc("V", 5, two), 0);
  EXPECT_EQ(BfGetNval("V"), 2);
}

TEST_F(DataBuffers, KeyComparisonAndBufferNames) {
  BfSelectBuffer("Lorvix");
  BfPutInt("ABC", 1);
  EXPECT_NE(BfFindEntry("abc"), nullptr);
  // The switch acts at look-up, so it also applies to entries put before it was set.
  BfSetExactKeys(1);
  EXPECT_EQ(BfFindEntry("abc"), nullptr);
  EXPECT_NE(BfFindEntry("ABC"), nullptr);

  BfSelectBuffer("Other");
  EXPECT_EQ(BfFindEntry("ABC"), nullptr);
  // Buffer names ignore case even while keys are compared exactly, and the buffer keeps the
  // spelling it was made with.
  BfSelectBuffer("lorvix");
  EXPECT_EQ(BfCurrentName(), "Lorvix");
  EXPECT_NE(BfFindEntry("ABC"), nullptr);
}

TEST_F(DataBuffers, DefaultBufferMadeOnFirstNeed) {
  EXPECT_FALSE(BfCurrentName());
  BfPutInt("x", 1);
  EXPECT_EQ(BfCurrentName(), "DEFAULT");
}

TEST_F(DataBuffers, WalkFollowsInsertionOrderAcrossDeletes) {
  for (const char* k : {"a", "b", "c", "d"}) BfPutInt(k, 1);
  BfPutTxt("t", "x");
  std::optional<std::string_view> key;
  int type = 0;
  std::vector<std::string> seen;
  BfFirstEntry(key, type);
  // The key is only a view, so it is copied before the delete below can remove the entry behind
  // it.
  seen.emplace_back(*key);
  // The walk must not depend on the entry it last returned: after "a" is gone the next step still
  // gives "b".
  BfDelete("a");  // the entry just returned
  BfNextEntry(key, type);
  seen.emplace_back(*key);
  BfDelete("c");  // the entry that would come next
  for (BfNextEntry(key, type); key; BfNextEntry(key, type)) seen.emplace_back(*key);
  EXPECT_THAT(seen, ElementsAre("a", "b", "d", "t"));
  BfFirstEntry(key, type);
  EXPECT_EQ(*key, "b");
  BfNextEntry(key, type);
  BfNextEntry(key, type);
  // Two steps on from "b" come "d" and then "t", whose type code as a text is 7.
  EXPECT_EQ(type, 7);
  BfClearBuffer();
  // Emptying the buffer in the middle of a walk ends it, so the next step gives no key.
  BfNextEntry(key, type);
  EXPECT_FALSE(key);
}

TEST_F(DataBuffers, FixedFaceCutsAndPads) {
  ASSERT_EQ(BFPTXT("Name   ", "  lead  "), 0);
  std::optional<std::string> t;
  BfGetTxt("Name", t);
  EXPECT_EQ(t, "  lead");  // trailing blanks go, leading stay

  std::array<char, 4> small{};
  // Six characters are stored and four fit. The call fills the receiver with the beginning and
  // still returns -4 to report the cut.
  EXPECT_EQ(BFGTXT("Name", small), -4);
  EXPECT_EQ(std::string(small.data(), 4), "  le");
  EXPECT_THAT(kvtest::DrainMessages(), ElementsAre("Name: \"  lead\" truncated to 4 characters"));

  BFPTVC("T", 2, "longerab", 4);
  std::array<char, 6> two{};
  int nval = 0;
  // Cutting elements of a vector has its own code, -5. "long" and "erab" become "lon" and "era",
  // and nval still counts both.
  EXPECT_EQ(BFGTVC("T", 2, 1, nval, two, 3), -5);
  EXPECT_EQ(nval, 2);
  EXPECT_EQ(std::string(two.data(), 6), "lonera");
  EXPECT_THAT(kvtest::DrainMessages(), ElementsAre("T: 2 entries truncated to 3 characters"));

  std::array<char, 2> one{};
  EXPECT_EQ(BFGTV1("T", 2, one), -4);
  EXPECT_EQ(std::string(one.data(), 2), "er");

  // A receiving array smaller than MAXVAL is never written past.
  const std::array<std::int32_t, 3> v{4, 5, 6};
  BFPIVC("I", 3, v);
  std::array<std::int32_t, 2> got{};
  // The limit of 10 exceeds the two places of the array, so two of the three stored values arrive.
  // Unlike cut texts, this gives neither an error code nor a message.
  EXPECT_EQ(BFGIVC("I", 10, 1, nval, got), 0);
  EXPECT_EQ(nval, 2);
  EXPECT_THAT(got, ElementsAre(4, 5));
  // Trailing blanks of a key do not count here either, and the count is the stored one, not what
  // the last get delivered.
  EXPECT_EQ(BFGNVL("I  ", nval), 0);
  EXPECT_EQ(nval, 3);
}

}  // namespace
