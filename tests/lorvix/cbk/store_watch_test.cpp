// The watch a test sets on the value store: every get and undefine of an
// Ident that the store does not know is told, and nothing else is.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "startup/text/ftext.h"
#include "tests/lorvix/fixture.h"
#include "lorvix/cbk/store.h"

namespace {

using namespace lorvix;

std::vector<std::string> told;

void Note(std::string_view routine, std::string_view ident) {
  told.push_back(std::string(routine) + " " + std::string(ident));
}

class StoreWatch : public ::testing::Test {
 protected:
  void SetUp() override {
    kvtest::ResetLorvix();
    told.clear();
    valueStore.unknownIdent = Note;
  }
  void TearDown() override { valueStore.unknownIdent = nullptr; }
};

TEST_F(StoreWatch, TellsEveryGetAndUndefineOfAnUnknownIdent) {
  int istat = 0;
  strlib::FText<8> text;
  std::int32_t ival = 0;
  strlib::Logical lval = 0;
  float rval = 0.0F;
  double dval = 0.0;
  std::array<std::int32_t, 2> ivals{};
  std::array<float, 2> rvals{};
  std::array<char, 16> texts{};
  int nval = 0;
  XSGTXT("Name    ", text.span(), istat);  // trailing blanks are not part of it
  XSGALT("Alt", text.span(), istat);
  XSGINT("Int", ival, istat);
  XSGLOG("Log", lval, istat);
  XSGREA("Rea", rval, istat);
  XSGDBL("Dbl", dval, istat);
  XSGIVC("Ivc", ivals, 2, nval, istat);
  XSGRVC("Rvc", rvals, 2, nval, istat);
  XSGTVC("Tvc", texts, 8, 2, nval, istat);
  XSUNDF("Und", istat);
  EXPECT_EQ(told,
            (std::vector<std::string>{"XSGTXT Name", "XSGTXT Alt", "XSGINT Int", "XSGLOG Log", "XSGREA Rea",
                                      "XSGDBL Dbl", "XSGIVC Ivc", "XSGRVC Rvc", "XSGTVC Tvc", "XSUNDF Und"}));
}

// An Ident with a value, or only its undefined mark, is known: its dialog
// holds it, and a get of it is no miss, whatever it answers.
TEST_F(StoreWatch, KnownIdentsAndOtherOperationsAreNotTold) {
  int istat = 0;
  XSPINT("Count", 3, istat);
  XSUNDF("Empty", istat);
  told.clear();  // the undefine of the new Ident "Empty" was told
  std::int32_t ival = 0;
  strlib::FText<8> text;
  XSGINT("Count", ival, istat);
  EXPECT_EQ(ival, 3);
  XSGTXT("Count", text.span(), istat);  // another type: refused, yet known
  EXPECT_EQ(istat, -2);
  XSGINT("Empty", ival, istat);
  EXPECT_EQ(istat, 1);
  XSUNDF("Count", istat);
  // Puts, tests and the library's own face are not watched.
  XSPTXT("New", "x", istat);
  XSTEST("IDENT", "Other");
  LxAiGetInt("Other", ival);
  EXPECT_TRUE(told.empty()) << told.front();
  // Without the watch nothing is told.
  valueStore.unknownIdent = nullptr;
  XSGINT("Missing", ival, istat);
  EXPECT_EQ(istat, 1);
  EXPECT_TRUE(told.empty());
}

}  // namespace
