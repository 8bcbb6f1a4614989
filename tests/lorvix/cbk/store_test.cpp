/*
 * Checks the value store that the XS and LxAi calls keep on top of the data buffers. Values are
 * held by Ident in the buffer "Lorvix", and an undefined Ident has a mark there under its own key.
 * The XS calls report through istat: 0 is success, 1 means there is no value, and negative numbers
 * are errors. The LxAi calls reach the same values, so the tests mix both sets and also look at
 * the buffer entries directly. Error texts go to the standard output, depending on their kind and
 * on the print switch.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "startup/text/strlib.h"
#include "tests/lorvix/fixture.h"
#include "lorvix/cbk/databuf.h"
#include "lorvix/cbk/store.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using namespace lorvix;

// The calls take no handle, so the tests of one process share a single store and each must begin
// with a reset.
class ValueStore : public ::testing::Test {
 protected:
  void SetUp() override { kvtest::ResetLorvix(); }
};

// What a store operation shows on the standard output.
std::string Shown(const std::function<void()>& op) {
  ::testing::internal::CaptureStdout();
  // The operation must not capture the standard output itself, since only one capture can be
  // active at a time. Results other than the text come back through variables the operation
  // captures by reference.
  op();
  return ::testing::internal::GetCapturedStdout();
}

TEST_F(ValueStore, TruncatedVectorGetIsAlwaysShown) {
  // The lowest print switch, to show that the message does not depend on it.
  XSPRSW(0);
  // A start value that no call here returns shows that istat is really set on success.
  int istat = 9;
  int nstored = 0;
  const std::array<std::int32_t, 5> five{1, 2, 3, 4, 5};
  XSPIVC("V", five, 5, nstored, istat);
  EXPECT_EQ(istat, 0);
  EXPECT_EQ(nstored, 5);
  std::array<std::int32_t, 3> got{};
  int nval = 0;
  const std::string out = Shown([&] { XSGIVC("V", got, 3, nval, istat); });
  // The count is the number delivered, not the number stored. The message gives both, 5 and 3.
  EXPECT_EQ(nval, 3);
  EXPECT_EQ(istat, -3);
  EXPECT_THAT(got, ElementsAre(1, 2, 3));
  EXPECT_THAT(out, HasSubstr("ERROR from XSGIVC:\n"));
  EXPECT_THAT(out, HasSubstr("INT vector with key V truncated from 5 values (stored) to 3 values "
                             "(fetched).\n"));
}

TEST_F(ValueStore, TruncationOfRealAndTextVectors) {
  int istat = 0;
  int n = 0;
  const std::array<float, 2> r{1.0F, 2.0F};
  XSPRVC("R", r, 2, n, istat);
  std::array<float, 1> r1{};
  std::string out = Shown([&] { XSGRVC("R", r1, 1, n, istat); });
  EXPECT_EQ(istat, -3);
  EXPECT_THAT(out, HasSubstr("REA vector with key R truncated from 2 values (stored) to 1 values"));
  // The text is cut into three elements of two characters: "aa", "bb" and "cc". The receiver below
  // takes two of them.
  XSPTVC("T", "aabbcc", 2, 3, n, istat);
  std::array<char, 4> t2{};
  out = Shown([&] { XSGTVC("T", t2, 2, 2, n, istat); });
  EXPECT_EQ(istat, -3);
  EXPECT_EQ(std::string(t2.data(), 4), "aabb");
  EXPECT_THAT(out, HasSubstr("ERROR from XSGTVC:"));
  EXPECT_THAT(out, HasSubstr("TXT vector with key T truncated from 3 values (stored) to 2 values"));
}

TEST_F(ValueStore, TextCutToTheReceiver) {
  int istat = 0;
  XSPTXT("Name", "ABCDEFGH", istat);
  std::array<char, 4> four{};
  XSPRSW(0);
  const std::string out = Shown([&] { XSGTXT("Name", four, istat); });
  // A single text that is cut gives -4, while a vector that loses elements gives -3. In both cases
  // the part that fits is delivered.
  EXPECT_EQ(istat, -4);
  EXPECT_EQ(std::string(four.data(), 4), "ABCD");
  EXPECT_THAT(out, HasSubstr("Name: \"ABCDEFGH\" truncated to 4 characters"));
}

TEST_F(ValueStore, UndefinedIdent) {
  int istat = 9;
  XSUNDF("F", istat);
  EXPECT_EQ(istat, 0);
  // Not zero, so that the get is seen to clear its receiver when there is no value.
  std::int32_t ival = 5;
  XSGINT("F", ival, istat);
  EXPECT_EQ(istat, 1);
  EXPECT_EQ(ival, 0);
  EXPECT_TRUE(strlib::IsTrue(XSTEST("UND", "F")));
  // An undefined Ident is still known. A get alone cannot tell it from one never put, as both give
  // istat 1.
  EXPECT_TRUE(strlib::IsTrue(XSTEST("IDENT", "F")));
  EXPECT_EQ(LxAiGetType("F"), "UND");
  EXPECT_EQ(LxAiIsKnown("F"), 1);
  // A put gives it a value and removes the mark.
  XSPINT("F", 4, istat);
  EXPECT_EQ(LxAiGetType("F"), "INT");
  EXPECT_FALSE(strlib::IsTrue(XSTEST("UND", "F")));
  // The mark is an entry of its own, which the put has to remove; otherwise the Ident would have a
  // value and count as undefined.
  EXPECT_EQ(BfFindEntry("LxUndefined_F"), nullptr);
}

TEST_F(ValueStore, PutOfAnotherTypeLeavesTextAndMark) {
  int istat = 0;
  XSPTXT("T", "text", istat);
  LxAiSetUndefined("U");
  LxAiPutTxt("U", "t");  // clears the mark
  XSUNDF("T", istat);    // mark, value deleted
  XSPTXT("T", "text", istat);
  XSPINT("T", 1, istat);
  // After being undefined, T was put again as a text, so an integer is refused.
  EXPECT_EQ(istat, -2);
  std::array<char, 8> t{};
  XSGTXT("T", t, istat);
  EXPECT_EQ(istat, 0);
  // The receiver is filled with blanks up to its length.
  EXPECT_EQ(std::string(t.data(), 8), "text    ");

  // The refused put leaves the undefined mark of an Ident as it was.
  LxAiPutTxt("M", "m");
  BfSelectBuffer("Lorvix");
  // A put clears the mark, so it is planted by hand to have value and mark together. A refused put
  // must not remove it, which means the mark may go only once the put has succeeded.
  BfPutInt("LxUndefined_M", 0);
  XSPINT("M", 1, istat);
  EXPECT_EQ(istat, -2);
  EXPECT_NE(BfFindEntry("LxUndefined_M"), nullptr);
}

TEST_F(ValueStore, IdentsAreCaseSensitiveAndTrailingBlanksDoNotCount) {
  int istat = 0;
  // Two separate values, although keys of the data buffers ignore case until exact comparison is
  // switched on.
  XSPINT("ABC", 1, istat);
  XSPINT("abc", 2, istat);
  std::int32_t v = 0;
  XSGINT("ABC     ", v, istat);
  EXPECT_EQ(istat, 0);
  EXPECT_EQ(v, 1);
  XSGINT("abc", v, istat);
  EXPECT_EQ(v, 2);
}

TEST_F(ValueStore, ResetEmptiesEveryValue) {
  int istat = 0;
  int n = 0;
  XSPTXT("T", "x", istat);
  XSPINT("I", 1, istat);
  XSPLOG("L", -1, istat);
  XSPREA("R", 1.5F, istat);
  XSPDBL("D", 2.5, istat);
  const std::array<std::int32_t, 1> iv{1};
  XSPIVC("IV", iv, 1, n, istat);
  const std::array<float, 1> rv{1.0F};
  XSPRVC("RV", rv, 1, n, istat);
  XSPTVC("TV", "ab", 2, 1, n, istat);
  XSRSET();
  std::array<char, 4> t{};
  // The receivers start with values other than zero, so the checks at the end show that each get
  // cleared its own.
  std::int32_t i = 9;
  strlib::Logical l = -1;
  float r = 9;
  double d = 9;
  std::array<std::int32_t, 2> ivs{};
  std::array<float, 2> rvs{};
  std::array<char, 4> tvs{};
  // One table for all types. The gets take different arguments, so each is wrapped to leave only
  // the status. "T" is read by two calls that share the receiver.
  const std::vector<std::pair<std::string, std::function<void(int&)>>> gets = {
      {"XSGTXT", [&](int& s) { XSGTXT("T", t, s); }},
      {"XSGALT", [&](int& s) { XSGALT("T", t, s); }},
      {"XSGINT", [&](int& s) { XSGINT("I", i, s); }},
      {"XSGLOG", [&](int& s) { XSGLOG("L", l, s); }},
      {"XSGREA", [&](int& s) { XSGREA("R", r, s); }},
      {"XSGDBL", [&](int& s) { XSGDBL("D", d, s); }},
      {"XSGIVC", [&](int& s) { XSGIVC("IV", ivs, 2, n, s); }},
      {"XSGRVC", [&](int& s) { XSGRVC("RV", rvs, 2, n, s); }},
      {"XSGTVC", [&](int& s) { XSGTVC("TV", tvs, 2, 2, n, s); }},
  };
  for (const auto& [name, get] : gets) {
    int s = 0;
    // Set again before each get, so the check after the loop concerns the last one, XSGTVC, which
    // must return a count of 0.
    n = 7;
    get(s);
    EXPECT_EQ(s, 1) << name;
  }
  EXPECT_EQ(n, 0);
  EXPECT_EQ(i, 0);
  EXPECT_EQ(l, 0);
  EXPECT_EQ(r, 0.0F);
  EXPECT_EQ(d, 0.0);
  EXPECT_EQ(std::string(t.data(), 4), "    ");
}

TEST_F(ValueStore, NotFoundIsShownOnlyWithPrintSwitchAll) {
  for (const int ps : {0, 1, 2}) {
    XSPRSW(ps);
    std::int32_t v = 0;
    int istat = 0;
    const std::string out = Shown([&] { XSGINT("Never", v, istat); });
    EXPECT_EQ(istat, 1);
    if (ps == 2) {
      EXPECT_THAT(out, HasSubstr("Cannot find any data with key: Never")) << ps;
    } else {
      EXPECT_THAT(out, Not(HasSubstr("Cannot find"))) << ps;
    }
    // A caller that looks at the status later must not take a missing value for a failure.
    EXPECT_EQ(notika::MsgStatusNumber(), 0);  // the record is cleared either way
  }
}

TEST_F(ValueStore, OtherTypeIsAnErrorShownAtEveryPrintSwitch) {
  int istat = 0;
  XSPTXT("T", "x", istat);
  // At this setting a missing value stays silent, but a wrong type must still be shown.
  XSPRSW(0);
  float r = 0;
  const std::string out = Shown([&] { XSGREA("T", r, istat); });
  EXPECT_EQ(istat, -2);
  EXPECT_THAT(out, HasSubstr("Key: T contains TXT data, not REA data"));
}

// A message the caller has begun stays in the buffer across store calls.
TEST_F(ValueStore, CallersMessageSurvivesAStoreOperation) {
  // The run of $ is a field to be filled later. The message is left unfinished on purpose while
  // the store is used.
  notika::MsgPutText("Member $$$$$$$$ is checked");
  int istat = 0;
  std::int32_t v = 0;
  const std::string out = Shown([&] { XSGINT("Never", v, istat); });
  EXPECT_EQ(istat, 1);
  EXPECT_THAT(out, IsEmpty());
  XSPINT("I", 3, istat);
  // The field has eight places, so "M1" is followed by six blanks before the rest of the text.
  notika::MSGFTX("M1");
  EXPECT_THAT(kvtest::DrainMessages(), ElementsAre("Member M1       is checked"));

  notika::MsgPutText("before");
  XSPRSW(2);
  // Here the store prints a message of its own. It must neither print the caller's text along with
  // it nor drop it.
  const std::string shown = Shown([&] { XSGINT("Never", v, istat); });
  EXPECT_THAT(shown, HasSubstr("Cannot find any data with key: Never"));
  EXPECT_THAT(shown, Not(HasSubstr("before")));
  EXPECT_THAT(kvtest::DrainMessages(), ElementsAre("before"));
}

TEST_F(ValueStore, LogicalsAreIntegers) {
  int istat = 0;
  XSPLOG("L", -1, istat);
  std::int32_t i = 0;
  XSGINT("L", i, istat);
  // True is passed as -1 but stored as 1, so an integer get sees 1.
  EXPECT_EQ(i, 1);
  XSPLOG("L", 2, istat);  // lowest bit clear: false
  XSGINT("L", i, istat);
  EXPECT_EQ(i, 0);
  XSPINT("L", 7, istat);
  strlib::Logical l = 0;
  XSGLOG("L", l, istat);
  // Only the lowest bit counts: 7 has it set and reads as true. XSGLOG returns true as -1, whereas
  // LxAiGetBool returns 1.
  EXPECT_EQ(l, -1);
  int flag = 0;
  EXPECT_EQ(LxAiGetBool("L", flag), 0);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(XSNWTR(3), 0);
  // The number given to XSNWTR is an ordinary integer in the store, under an Ident with blanks.
  EXPECT_EQ(LxAiGetInt("XS New Try", i), 0);
  EXPECT_EQ(i, 3);
}

TEST_F(ValueStore, PendingListsKeepEachNameInOneList) {
  int istat = 0;
  int n = 0;
  XSPTVC("SetAppFlag", "X", 1, 1, n, istat);
  EXPECT_EQ(istat, 0);
  // Putting a name in one list takes it out of the other, without regard to case: "x" removes "X".
  XSPTVC("ClrAppFlag", "x", 1, 1, n, istat);
  EXPECT_EQ(istat, 0);
  strlib::TxtArray v;
  EXPECT_EQ(LxAiGetTvc("ClrAppFlag", v, n), 0);
  EXPECT_THAT(v, ElementsAre("x"));
  EXPECT_EQ(LxAiGetTvc("SetAppFlag", v, n), 0);
  // The emptied list stays in the store with no elements, so reading it succeeds with a count of
  // 0.
  EXPECT_EQ(n, 0);
  EXPECT_EQ(BfGetNval("SetAppFlag"), 0);

  // A name already in the list is not added twice; blank names do nothing.
  LxAiSetAppState("Code");
  LxAiSetAppState("CODE");
  LxAiSetAppState("  ");
  LxAiSetAppState(nullptr);
  LxAiSetAppState("Fat");
  LxAiClrAppState("fat");
  LxAiGetTvc("SetAppState", v, n);
  // "CODE" counts as the same name and the first spelling stays. "Fat" has moved to the other
  // list, in the spelling of the later call.
  EXPECT_THAT(v, ElementsAre("Code"));
  LxAiGetTvc("ClrAppState", v, n);
  EXPECT_THAT(v, ElementsAre("fat"));
  // Elements are at most 80 characters, trailing blanks dropped.
  const std::string longName(90, 'L');
  XSPTVC("SetAppFlag", longName, 90, 1, n, istat);
  LxAiGetTvc("SetAppFlag", v, n);
  EXPECT_THAT(v, ElementsAre(std::string(80, 'L')));
}

TEST_F(ValueStore, TestKinds) {
  int istat = 0;
  int n = 0;
  XSPTXT("T", "x", istat);
  XSPINT("I", 1, istat);
  XSPREA("R", 1, istat);
  const std::array<float, 1> rv{1.0F};
  XSPRVC("RV", rv, 1, n, istat);
  // Two elements of eight characters each, "Model" and "QinOpen", padded with blanks. The FLAG
  // cases look for their names in this list.
  XSPTVC("CurAppFlag", "Model   QinOpen ", 8, 2, n, istat);
  struct Case {
    std::string_view kind, name;
    bool expected;
  };
  const Case cases[] = {
      {"ACC", "Fil+Opn+Acc", true},  {"ACC", "Ac", false},     {"acc", "x+aCC   ", true},
      {"UPD", "Fil+Opn+Acc", false}, {"FIL", "Mem+Fil", true}, {"PCK", "View+Pck", true},
      {"FLAG", "qinopen", true},     {"FLAG", "Other", false}, {"APPSTATE", "Model", false},
      {"IDENT", "T", true},          {"IDENT", "none", false}, {"TEXT", "T", true},
      {"TXT", "T", true},            {"ALT", "I", false},      {"LOG", "I", true},
      {"INT", "I", true},            {"REA", "R", true},       {"RVC", "RV", true},
      {"DBL", "R", false},           {"UND", "T", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(strlib::IsTrue(XSTEST(c.kind, c.name)), c.expected) << c.kind << " " << c.name;
}

TEST_F(ValueStore, Validation) {
  int istat = 0;
  // An Ident without a value reads as 0, the same as one set to 0 by XSVALD.
  EXPECT_EQ(LxAiGetValidate("V"), 0);
  XSPINT("V", 1, istat);
  // A put sets the validation to -1, so a value that needs none has to be switched off after the
  // put, not before.
  EXPECT_EQ(LxAiGetValidate("V"), -1);
  XSVALD("V", 0, istat);
  EXPECT_EQ(istat, 0);
  EXPECT_EQ(LxAiGetValidate("V"), 0);
  LxAiSetValidate("V", 5);
  EXPECT_EQ(LxAiGetValidate("V"), 5);
  EXPECT_EQ(LxAiDelete("V"), 0);
  // Deleting an Ident that was never put is not an error.
  EXPECT_EQ(LxAiDelete("never"), 0);
  EXPECT_EQ(LxAiIsKnown("V"), 0);
}

TEST_F(ValueStore, EmptyVectorPuts) {
  int istat = 0;
  int n = 9;
  XSPIVC("IV", {}, 0, n, istat);
  EXPECT_EQ(istat, 0);
  EXPECT_EQ(BfFindEntry("IV"), nullptr);
  XSPTVC("TV", "ab", 2, 1, n, istat);
  XSPTVC("TV", "", 2, 0, n, istat);
  // Text vectors differ from integer vectors here: putting no elements keeps the old text, while
  // the integer vector below shrinks to length 0.
  EXPECT_EQ(BfGetNval("TV"), 1);  // left unchanged
  EXPECT_EQ(LxAiIsKnown("TV"), 1);
  const std::array<std::int32_t, 1> one{1};
  XSPIVC("IV", one, 1, n, istat);
  XSPIVC("IV", {}, 0, n, istat);
  EXPECT_EQ(BfGetNval("IV"), 0);
  // The entry exists, as the count of 0 shows, but an Ident counts as known only if it has a value
  // or an undefined mark.
  EXPECT_EQ(LxAiIsKnown("IV"), 0);  // an empty vector does not make it known
}

TEST_F(ValueStore, PutVectorFromText) {
  const strlib::TxtArray bad{std::string("1.5"), std::string("x")};
  // One bad element refuses the whole vector. The good "1.5" before it is not stored, and the
  // Ident stays without a type.
  EXPECT_EQ(LxAiPutVecFromText("id", 2, 2, bad), -11);
  EXPECT_EQ(LxAiGetType("id"), std::nullopt);
  const strlib::TxtArray blank{std::string("   ")};
  // A single blank element stands for no value, so the Ident becomes undefined and the call
  // succeeds.
  EXPECT_EQ(LxAiPutVecFromText("id", 2, 1, blank), 0);
  EXPECT_EQ(LxAiGetType("id"), "UND");
  const strlib::TxtArray good{std::string("1.5"), std::string("-2")};
  EXPECT_EQ(LxAiPutVecFromText("id", 2, 2, good), 0);
  std::vector<float> r;
  int n = 0;
  EXPECT_EQ(LxAiGetRvc("id", r, n), 0);
  EXPECT_THAT(r, ElementsAre(1.5F, -2.0F));
  EXPECT_EQ(LxAiGetType("id"), "RVC");
  // The same texts do as reals but not as integers. A field type out of range gives -7 and a
  // missing Ident -10; an empty list is accepted.
  EXPECT_EQ(LxAiPutVecFromText("iv", 1, 2, good), -11);  // 1.5 is not whole
  EXPECT_EQ(LxAiPutVecFromText("iv", 8, 2, good), -7);
  EXPECT_EQ(LxAiPutVecFromText(nullptr, 1, 2, good), -10);
  EXPECT_EQ(LxAiPutVecFromText("iv", 1, 0, good), 0);
  EXPECT_EQ(LxAiPutVecFromText("tv", 7, 2, good), 0);
  EXPECT_EQ(LxAiGetType("tv"), "TVC");
}

// The store outlives a dialog: what one dialog's items put stays until the
// store is emptied for the next callback.  An item of the next dialog that
// has the same Ident as another kind takes it over without a word, as the
// delete dialog's name list and the create dialog's name field do; the
// application's own put of another kind stays refused.
TEST_F(ValueStore, AnItemsValueTakesTheKindOfTheItem) {
  const strlib::TxtArray two{std::string("C1"), std::string("C2")};
  const strlib::TxtArray half{std::string("0.5")}, three{std::string("3")}, x{std::string("x")};
  struct Case {
    const char* held;  // what the other dialog left under "Name"
    std::function<int()> put;
    const char* type;
  };
  const Case cases[] = {
      {"TVC", [] { return LxAiPutValFromText("Name", 4, "USER-C1"); }, "TXT"},
      {"TXT", [&] { return LxAiPutVecFromText("Name", 4, 2, two); }, "TVC"},
      {"TXT", [] { return LxAiPutValFromText("Name", 2, "2.5"); }, "REA"},
      {"INT", [&] { return LxAiPutVecFromText("Name", 2, 1, half); }, "RVC"},
      {"TVC", [&] { return LxAiPutVecFromText("Name", 1, 1, three); }, "IVC"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.held) + " to " + c.type);
    // Reset for each case, because the put under "Name" would otherwise be refused for the kind
    // the previous case left there.
    kvtest::ResetLorvix();
    int istat = 0, n = 0;
    // The old value goes in through the application's calls, which do not replace another kind, so
    // istat must be 0 before the case begins.
    if (std::string(c.held) == "TVC") XSPTVC("Name", "OLD1OLD2", 4, 2, n, istat);
    else if (std::string(c.held) == "TXT") XSPTXT("Name", "OLD", istat);
    else XSPINT("Name", 7, istat);
    ASSERT_EQ(istat, 0);
    int code = 9;
    const std::string out = Shown([&] { code = c.put(); });
    // Taking over succeeds and prints nothing, although the same change through an XS put would be
    // an error.
    EXPECT_EQ(code, 0);
    EXPECT_EQ(out, "");
    EXPECT_EQ(LxAiGetType("Name"), c.type);
  }
  std::array<char, 16> name{};
  int istat = 0;
  XSGTXT("Name", name, istat);
  // Only puts from items replace a value of another kind; a get never converts integers to text.
  EXPECT_EQ(istat, -2);  // the last case left integers

  // A value that does not convert leaves what is held.
  int n = 0;
  XSPTVC("List", "A1  B1  ", 4, 2, n, istat);
  // Conversion has to be checked before the old value is given up. Field type 4 does not allow a
  // blank inside the text, so the two elements must still be there afterwards.
  EXPECT_EQ(LxAiPutValFromText("List", 4, "bad name"), -11);
  EXPECT_EQ(LxAiPutVecFromText("List", 1, 1, x), -11);
  EXPECT_EQ(LxAiGetType("List"), "TVC");
  // The application's put of another kind is still refused.
  XSPTXT("List", "A1", istat);
  EXPECT_EQ(istat, -2);
  EXPECT_EQ(LxAiGetType("List"), "TVC");
}

TEST_F(ValueStore, ValuesAsText) {
  // The format decides how reals come back as text: with six digits 0.1F reads "0.1", where more
  // digits would show its rounding.
  strlib::TxtSetRealFormat("%.6g");  // as the library start sets it
  EXPECT_EQ(LxAiPutValFromText("i", 1, "12"), 0);
  EXPECT_EQ(LxAiPutValFromText("r", 2, "0.1"), 0);
  EXPECT_EQ(LxAiPutValFromText("d", 3, "2.5"), 0);
  EXPECT_EQ(LxAiPutValFromText("n", 4, "bad name"), -11);
  EXPECT_EQ(LxAiPutValFromText("n", 4, "Mem-1_a"), 0);
  EXPECT_EQ(LxAiPutValFromText("f", 5, "  a file  "), 0);
  EXPECT_EQ(LxAiPutValFromText("x", 1, "one"), -11);
  // Three separate codes: -11 for text that does not convert, -7 for an illegal field type and -10
  // for a missing argument.
  EXPECT_EQ(LxAiPutValFromText("x", 0, "1"), -7);
  EXPECT_EQ(LxAiPutValFromText("x", 1, nullptr), -10);
  int code = 9;
  EXPECT_EQ(LxAiGetValAsText("i", 1, code), "12");
  EXPECT_EQ(code, 0);
  EXPECT_EQ(LxAiGetValAsText("r", 2, code), "0.1");
  EXPECT_EQ(LxAiGetValAsText("d", 3, code), "2.5");
  EXPECT_EQ(LxAiGetValAsText("n", 4, code), "Mem-1_a");
  // The blanks are stored, and the field type of the get decides about them: 5 removes them at
  // both ends and 7 returns the text unchanged.
  EXPECT_EQ(LxAiGetValAsText("f", 5, code), "a file");
  EXPECT_EQ(LxAiGetValAsText("f", 7, code), "  a file  ");
  // The inner blank makes this no valid value for type 4. The trimmed text is returned all the
  // same, so a caller must look at the code and not only at the result.
  EXPECT_EQ(LxAiGetValAsText("f", 4, code), "a file");
  EXPECT_EQ(code, -11);
  LxAiPutTxt("blank", "   ");
  // A blank text read as type 4 gives no value but code 0, which differs from the code 1 of an
  // Ident without a value. Type 6 reduces the three blanks to one.
  EXPECT_EQ(LxAiGetValAsText("blank", 4, code), std::nullopt);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(LxAiGetValAsText("blank", 6, code), " ");
  EXPECT_EQ(LxAiGetValAsText("none", 1, code), std::nullopt);
  EXPECT_EQ(code, 1);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(LxAiGetValAsText("i", 9, code), std::nullopt);
  // An illegal field type is reported on the standard error output, not the standard output as
  // other store errors are.
  EXPECT_EQ(code, -7);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_THAT(err, HasSubstr("LxAiGetValAsText called with illegal fieldtype: 9 and Ident i"));

  const strlib::TxtArray texts{std::string(" a "), std::string("  ")};
  LxAiPutTvc("tv", texts, 2);
  int count = 0;
  auto v = LxAiGetVecAsText("tv", 5, count, code);
  ASSERT_TRUE(v);
  EXPECT_EQ(count, 2);
  // Elements follow the rules of single values: " a " is trimmed and the blank one has no value.
  // It still counts, so positions in the result match those in the store.
  EXPECT_THAT(*v, ElementsAre(std::optional<std::string>("a"), std::nullopt));
  const std::array<std::int32_t, 2> iv{3, -4};
  LxAiPutIvc("iv", iv, 2);
  v = LxAiGetVecAsText("iv", 1, count, code);
  ASSERT_TRUE(v);
  EXPECT_THAT(*v, ElementsAre("3", "-4"));
  // Without an Ident there is no vector at all, as opposed to an empty one, and the code tells
  // why.
  EXPECT_FALSE(LxAiGetVecAsText(nullptr, 1, count, code));
  EXPECT_EQ(code, -10);
}

}  // namespace
