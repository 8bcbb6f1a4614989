// Typed field access: every value class, the length rules, partial writes,
// key fields, the checks by level and the groups of one call.
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tests/ds/src/rec_fixture.h"
#include "startup/util/files.h"

namespace dstest {
namespace {

// The order here must match the order of the fields in SetUp's Declare call: F() uses these values
// as indexes into t_.fld. A field added to one list and not at the same place in the other makes
// later names reach the wrong field.
enum : std::size_t { TXT, T16, IAV, IAF, VTX, CAF, RV, RAV, DV, DAV, ADR, AAF, CAV, NAM, IAK };

// One table with a field of each class under test and one fresh record a_, built anew for each
// test. A test may therefore overwrite a_ freely, and fields it leaves alone still hold their
// starting values.
class FieldTest : public RecTest {
 protected:
  void SetUp() override {
    RecTest::SetUp();
    // In a row the fourth value is the element count of a fixed array and the fifth the length of
    // a text in characters. The checks follow from them: F.IAF takes 1 to 3 elements and F.TXT 1
    // to 8 characters. The arrays and texts of variable size give neither here where the size
    // belongs to the record, and get it in Make.
    t_ = Declare("F", JINIT,
                 {{"F.TXT", JCVAF, JNONE, JNONE, 8}, {"F.T16", JCVAF, JNONE, JNONE, 16},
                  {"F.IAV", JIARV}, {"F.IAF", JIARF, JNONE, 3}, {"F.VTX", JCVAV},
                  {"F.CAF", JCAFF, JNONE, 3, 8}, {"F.RV", JRVAR}, {"F.RAV", JRARV},
                  {"F.DV", JDVAR}, {"F.DAV", JDARV}, {"F.ADR", JAVAR}, {"F.AAF", JAARF, JNONE, 2},
                  {"F.CAV", JCAVF, JNONE, JNONE, 8}, {"F.NAM", JCKEY, 100, JNONE, 8},
                  {"F.IAK", JIAKY, 100, 2}});
    // A fatal failure in SetUp keeps the test body from running, so no test works with ids of a
    // table that was not declared properly.
    ASSERT_EQ(Errors(), 0);
    a_ = Make();
  }
  // A record with capacities 5 (integers), 10 characters, 3 reals, 2
  // doubles and 2 texts.
  std::int32_t Make() {
    // The two lists are paired by position, and the 5 in the call is their common length. F(VTX)
    // pairs with 10, for instance, so a text of up to 10 characters fits there. A reordering of
    // one list alone gives capacities to the wrong fields.
    const std::int32_t ids[] = {F(IAV), F(VTX), F(RAV), F(DAV), F(CAV)};
    const std::int32_t sizes[] = {5, 10, 3, 2, 2};
    std::int32_t a = -1, st = 0;
    DSRECV(t_.idtab, 5, sizes, ids, a, st);
    // EXPECT rather than ASSERT, since the ASSERT macros return without a value and cannot be used
    // in a function that returns one.
    EXPECT_EQ(st, 0);
    return a;
  }
  std::int32_t F(std::size_t i) const { return t_.fld[i]; }
  // Word K, counted from 0, of the field's place in the record, read past the typed access. For a
  // field of variable size this place holds its descriptor and not its data: word 0 is the
  // capacity and word 1 the count, as the tests on F.RAV and F.VTX show.
  std::int32_t Word(std::size_t field, std::int32_t k) {
    return Wd(MapArea("TEST", a_, 0) + Fld(F(field), kIofld) + k);
  }
  std::vector<std::int32_t> GetIA(std::size_t field, std::int32_t larr, std::int32_t& narr) {
    // The 99s show which elements the get left alone. At least one element is kept even for LARR
    // 0, so that a test can see that nothing was written.
    std::vector<std::int32_t> v(static_cast<std::size_t>(std::max(larr, 1)), 99);
    DSIA01(JGET, t_.idtab, a_, F(field), v, larr, narr);
    return v;
  }
  TableIds t_;
  std::int32_t a_ = -1;
};

// Texts are written in whole words of four characters. A put of 2 characters fills one word, "ab"
// and two blanks, and leaves the second word "efgh" as it was. The word value shows the packing:
// the first character is in the highest byte (0x61 is a, 0x62 is b, 0x20 a blank).
TEST_F(FieldTest, ShortTextRewritesOnlyItsFirstWord) {
  PutText(t_.idtab, a_, F(TXT), "abcdefgh");
  std::string ab = "ab";
  std::int32_t n = 2;
  DSCV01(JPUT, t_.idtab, a_, F(TXT), ab, n);
  EXPECT_EQ(GetText(t_.idtab, a_, F(TXT), 8), "ab  efgh");
  EXPECT_EQ(Word(TXT, 0), 0x61622020);
}

// The length handed back is that of the field, 16, not the number of characters that fitted. A
// caller can tell from it that its 8-character variable was too short; a longer variable is filled
// up with blanks.
TEST_F(FieldTest, TextIntoAShorterVariableGivesItsStartAndFullLength) {
  PutText(t_.idtab, a_, F(T16), "0123456789ABCDEF");
  std::string s(8, '?');
  std::int32_t n = 0;
  DSCV01(JGET, t_.idtab, a_, F(T16), s, n);
  EXPECT_EQ(s, "01234567");
  EXPECT_EQ(n, 16);
  std::string longer(20, '?');
  DSCV01(JGET, t_.idtab, a_, F(T16), longer, n);
  EXPECT_EQ(longer, "0123456789ABCDEF    ");
}

TEST_F(FieldTest, NewRecordOfAnInitialisedTable) {
  std::int32_t narr = 0;
  EXPECT_EQ(GetIA(IAV, 5, narr), (std::vector<std::int32_t>{0, 0, 0, 0, 0}));
  EXPECT_EQ(narr, 5);   // never written: the capacity
  // These two classes start at -1, unlike the integer array above, which starts at 0.
  EXPECT_EQ(GetInt(t_.idtab, a_, F(ADR)), -1);
  EXPECT_EQ(GetIA(AAF, 2, narr), (std::vector<std::int32_t>{-1, -1}));
  float r = 1;
  DSRV01(JGET, t_.idtab, a_, F(RV), r);
  EXPECT_EQ(r, 0.0f);
  // The descriptor of a real array holds reals.
  EXPECT_EQ(std::bit_cast<float>(Word(RAV, 0)), 3.0f);
  // A count of -1 marks an array nothing was put into yet. It differs from a count of 0, which a
  // put can set.
  EXPECT_EQ(std::bit_cast<float>(Word(RAV, 1)), -1.0f);
  // Key fields have starting values of their own: tildes for a character key and JMXINT in both
  // elements of an array key.
  EXPECT_EQ(GetText(t_.idtab, a_, F(NAM), 8), "~~~~~~~~");
  EXPECT_EQ(GetIA(IAK, 2, narr), (std::vector<std::int32_t>{JMXINT, JMXINT}));
}

TEST_F(FieldTest, ArrayCountsAgainstTheCallersLength) {
  std::vector<std::int32_t> v = {1, 2, 3, 4};
  std::int32_t narr = 4;
  // The put copies LARR values but stores NARR as the count. The get then hands out four elements,
  // the fourth still the 0 of the new record, and the fifth place keeps its 99. Shorter gets copy
  // less, yet still report the stored count 4.
  DSIA01(JPUT, t_.idtab, a_, F(IAV), v, 3, narr);   // LARR 3: three values, count 4
  EXPECT_EQ(GetIA(IAV, 5, narr), (std::vector<std::int32_t>{1, 2, 3, 0, 99}));
  EXPECT_EQ(narr, 4);
  EXPECT_EQ(GetIA(IAV, 2, narr), (std::vector<std::int32_t>{1, 2}));
  EXPECT_EQ(narr, 4);
  EXPECT_EQ(GetIA(IAV, 0, narr), (std::vector<std::int32_t>{99}));
  EXPECT_EQ(narr, 4);
  narr = 0;
  // With a count of 0 the get reports 0, not the capacity it gives for an array never written.
  DSIA01(JPUT, t_.idtab, a_, F(IAV), v, 4, narr);
  GetIA(IAV, 5, narr);
  EXPECT_EQ(narr, 0);
}

// The lower limit depends on the class: a fixed array or text needs at least 1, a variable one may
// have 0. An array key of two elements does not accept a LARR of 1.
TEST_F(FieldTest, LengthOutOfRangeIsFatal) {
  struct Case {
    std::function<void()> call;
    const char* pattern;
  };
  std::vector<std::int32_t> v = {1, 2, 3, 4, 5, 6};
  const Case cases[] = {
      {[&] {
         std::int32_t n = 0;
         DSIA01(JPUT, t_.idtab, a_, F(IAF), v, 6, n);
       },
       "Illegal array length.*Input length =        0 is out of range 1 to        3"},
      {[&] {
         std::int32_t n = 6;
         DSIA01(JPUT, t_.idtab, a_, F(IAV), v, 6, n);
       },
       "Input length =        6 is out of range 0 to        5"},
      {[&] {
         std::string s = "123456789";
         std::int32_t n = 9;
         DSCV01(JPUT, t_.idtab, a_, F(TXT), s, n);
       },
       "Illegal character string length.*Input length =        9 is out of range 1 to        8"},
      {[&] {
         std::int32_t n = 1;
         DSIA01(JPUT, t_.idtab, a_, F(IAK), v, 1, n);
       },
       "Length of used integer KEY array =        1 is"},
  };
  for (const Case& c : cases) {
    // The call ends the program, so it runs in a child process, and the pattern is matched against
    // what the child writes to stderr; hence OutputToStderr first.
    EXPECT_EXIT(
        {
          OutputToStderr();
          c.call();
        },
        ::testing::ExitedWithCode(1), c.pattern);
  }
}

TEST_F(FieldTest, VariableTextOfLengthZero) {
  std::string s = "xyz";
  std::int32_t n = 0;
  DSCV01(JPUT, t_.idtab, a_, F(VTX), s, n);
  EXPECT_EQ(Word(VTX, 1), 0);
  std::string got(6, '?');
  // Starts at -1 so that the 0 expected below can only come from the get.
  n = -1;
  DSCV01(JGET, t_.idtab, a_, F(VTX), got, n);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(got, "      ");
  PutText(t_.idtab, a_, F(VTX), "hello");
  DSCV01(JGET, t_.idtab, a_, F(VTX), got, n);
  EXPECT_EQ(n, 5);
  EXPECT_EQ(got, "hello ");
}

// An element keeps its own 8 characters whatever the length of the texts put. The second put, two
// texts of 4, rewrites the first word of elements 1 and 2 only, which gives "xy  AAAA" and "zw
// BBBB"; element 3 is untouched. Read into texts of 10, each is followed by two blanks, and NCHR
// is the field's 8, not the 4 of the last put.
TEST_F(FieldTest, TextArraysKeepTheirPlaces) {
  std::string eight = "AAAAAAAABBBBBBBBCCCCCCCC";
  std::int32_t narr = 3, nchr = 8;
  DSCA01(JPUT, t_.idtab, a_, F(CAF), DsTexts{eight, 8}, 3, narr, nchr);
  std::string four = "xy  zw  ";
  narr = 2;
  nchr = 4;
  DSCA01(JPUT, t_.idtab, a_, F(CAF), DsTexts{four, 4}, 2, narr, nchr);
  std::string got(30, '?');
  DSCA01(JGET, t_.idtab, a_, F(CAF), DsTexts{got, 10}, 3, narr, nchr);
  EXPECT_EQ(got, "xy  AAAA  zw  BBBB  CCCCCCCC  ");
  EXPECT_EQ(narr, 3);
  EXPECT_EQ(nchr, 8);
  // A variable text array: the count is what was put.
  narr = 1;
  nchr = 8;
  DSCA01(JPUT, t_.idtab, a_, F(CAV), DsTexts{eight, 8}, 3, narr, nchr);
  std::string two(16, '?');
  DSCA01(JGET, t_.idtab, a_, F(CAV), DsTexts{two, 8}, 2, narr, nchr);
  EXPECT_EQ(narr, 1);
  EXPECT_EQ(two.substr(0, 8), "AAAAAAAA");
}

TEST_F(FieldTest, RealsAndDoublesRoundTrip) {
  float r = 1.5f;
  DSRV01(JPUT, t_.idtab, a_, F(RV), r);
  std::vector<float> rv = {0.25f, -2.0f};
  std::int32_t n = 2;
  DSRA01(JPUT, t_.idtab, a_, F(RAV), rv, 2, n);
  double d = 1.0 / 3.0;
  DSDV01(JPUT, t_.idtab, a_, F(DV), d);
  std::vector<double> dv = {1e300, -0.5};
  DSDA01(JPUT, t_.idtab, a_, F(DAV), dv, 2, n);

  float r2 = 0;
  DSRV01(JGET, t_.idtab, a_, F(RV), r2);
  EXPECT_EQ(r2, 1.5f);
  std::vector<float> rv2(3, 9.0f);
  // Room for three but only two stored: the last 9.0 must survive the get.
  DSRA01(JGET, t_.idtab, a_, F(RAV), rv2, 3, n);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(rv2, (std::vector<float>{0.25f, -2.0f, 9.0f}));
  double d2 = 0;
  DSDV01(JGET, t_.idtab, a_, F(DV), d2);
  EXPECT_EQ(d2, 1.0 / 3.0);
  std::vector<double> dv2(2, 0.0);
  DSDA01(JGET, t_.idtab, a_, F(DAV), dv2, 2, n);
  EXPECT_EQ(dv2, dv);
  // The double array lies on 8-byte boundaries inside the record.
  std::int32_t first = 0, last = 0;
  // FIRST and LAST count doubles from 1, so two elements are one apart. Element FIRST begins at
  // word 2 * FIRST - 2 of the zero-based area: a FIRST of 10 means words 18 and 19. This holds
  // only if the data begins on an even word.
  DSFLDA(t_.idtab, a_, F(DAV), first, last);
  EXPECT_EQ(last - first, 1);
  double in_place = 0;
  std::memcpy(&in_place, &dsstate.cb[static_cast<std::size_t>(2 * first - 2)], 8);
  EXPECT_EQ(in_place, 1e300);
}

TEST_F(FieldTest, CharacterKeyIsPaddedAndFound) {
  std::string ab = "abXX";
  std::int32_t n = 2;
  // The length 2 cuts the XX off, and the rest of the key is blanks. The search below gives just
  // "ab" and must find the record under this new value, so the put has to update the index too.
  DSCV01(JPUT, t_.idtab, a_, F(NAM), ab, n);
  EXPECT_EQ(GetText(t_.idtab, a_, F(NAM), 8), "ab      ");
  std::int32_t ipos = 0, found = 0;
  DSKEYC(t_.idtab, F(NAM), "ab", ipos, found);
  EXPECT_EQ(found, a_);
}

TEST_F(FieldTest, ArrayKeyTakesAllItsElements) {
  std::vector<std::int32_t> v = {4, 7};
  // NARR is 1, yet both elements are stored: for an array key it is LARR that must cover the whole
  // key, as the failing case with LARR 1 above shows.
  std::int32_t narr = 1;
  DSIA01(JPUT, t_.idtab, a_, F(IAK), v, 2, narr);
  EXPECT_EQ(GetIA(IAK, 2, narr), (std::vector<std::int32_t>{4, 7}));
}

TEST_F(FieldTest, GroupsOfOneCall) {
  std::int32_t i1 = 5, i2 = 6, narr = 2, nchr = 3;
  std::vector<std::int32_t> v = {8, 9};
  std::string text = "xyz";
  // The second group has JNONE as its field and is passed over, so its 6 goes nowhere. In the get
  // below the variable of such a group keeps its 77.
  DSMX61(JPUT, t_.idtab, a_, F(ADR), i1, JNONE, i2, F(IAF), v, 2, narr, F(TXT), text, nchr);
  EXPECT_EQ(GetInt(t_.idtab, a_, F(ADR)), 5);
  EXPECT_EQ(GetIA(IAF, 3, narr), (std::vector<std::int32_t>{8, 9, 0}));
  // Only the words the text needs are written: the rest keeps the zeros of
  // the new record.
  EXPECT_EQ(GetText(t_.idtab, a_, F(TXT), 8), std::string("xyz \0\0\0\0", 8));
  std::int32_t o1 = 0, o2 = 77;
  DSIV02(JGET, t_.idtab, a_, JNONE, o2, F(ADR), o1);
  EXPECT_EQ(o1, 5);
  EXPECT_EQ(o2, 77);
}

// A record made with its values in stored form is, word for word, the
// record of the same creation and the typed puts of those values: every
// class of value, counts below the capacity, a field left alone, and a
// table with key fields, whose indexes take the record first.
TEST_F(FieldTest, AStoredRecordIsTheRecordOfItsPuts) {
  // A second record, apart from a_, takes the typed puts and serves as the model for the stored
  // one. F.NAM and F.IAK are put in neither, so their starting values are compared as well.
  const std::int32_t put = Make();
  std::int32_t n = 0, c = 0;
  std::string abc = "abc", hello = "hello", ab = "AAAAAAAABBBBBBBB", xy = "XXXXXXXXYYYYYYYY";
  n = 3;
  DSCV01(JPUT, t_.idtab, put, F(TXT), abc, n);
  std::vector<std::int32_t> iav = {1, 2, 3}, iaf = {8, 9}, aaf = {11, 12};
  n = 3;
  DSIA01(JPUT, t_.idtab, put, F(IAV), iav, 3, n);
  n = 2;
  DSIA01(JPUT, t_.idtab, put, F(IAF), iaf, 2, n);
  n = 5;
  DSCV01(JPUT, t_.idtab, put, F(VTX), hello, n);
  n = 2, c = 8;
  DSCA01(JPUT, t_.idtab, put, F(CAF), DsTexts{ab, 8}, 2, n, c);
  float rv = 2.5f;
  DSRV01(JPUT, t_.idtab, put, F(RV), rv);
  std::vector<float> rav = {1.5f, -2.0f};
  n = 2;
  DSRA01(JPUT, t_.idtab, put, F(RAV), rav, 2, n);
  double dv = 3.25;
  DSDV01(JPUT, t_.idtab, put, F(DV), dv);
  std::vector<double> dav = {7.5};
  n = 1;
  DSDA01(JPUT, t_.idtab, put, F(DAV), dav, 1, n);
  std::int32_t adr = 5;
  DSIV01(JPUT, t_.idtab, put, F(ADR), adr);
  n = 2;
  DSIA01(JPUT, t_.idtab, put, F(AAF), aaf, 2, n);
  n = 2, c = 8;
  DSCA01(JPUT, t_.idtab, put, F(CAV), DsTexts{xy, 8}, 2, n, c);

  // Four characters to a word, rounded up: "hello" takes (5 + 3) / 4 = 2 words.
  const auto packed = [](std::string_view t) {
    std::vector<std::int32_t> w(static_cast<std::size_t>((t.size() + 3) / 4));
    utilka::AUXC2I(w, t, static_cast<int>(w.size()));
    return w;
  };
  // Copies the bit patterns unchanged; a float gives one word and a double two, so the one value
  // 3.25 becomes two words.
  const auto bits = [](auto v) {
    std::vector<std::int32_t> w(v.size() * sizeof(v[0]) / 4);
    std::memcpy(w.data(), v.data(), 4 * w.size());
    return w;
  };
  const std::vector<std::int32_t> txt = packed("abc"), vtx = packed("hello"), caf = packed(ab), cav = packed(xy),
                                   rvw = bits(std::vector<float>{rv}), ravw = bits(rav),
                                   dvw = bits(std::vector<double>{dv}), davw = bits(dav), adrw = {adr};
  // The middle number is the count of a variable field, in characters for F.VTX and in elements
  // for the arrays; fixed fields have 0 there. The last entry, with JNONE, must be passed over as
  // such a group is in a typed call.
  const DsStoredValue values[] = {
      {F(TXT), 0, txt},  {F(IAV), 3, iav},  {F(IAF), 0, iaf},  {F(VTX), 5, vtx},   {F(CAF), 0, caf},
      {F(RV), 0, rvw},   {F(RAV), 2, ravw}, {F(DV), 0, dvw},   {F(DAV), 1, davw},  {F(ADR), 0, adrw},
      {F(AAF), 0, aaf},  {F(CAV), 2, cav},  {JNONE, 0, {}},
  };
  const std::int32_t ids[] = {F(IAV), F(VTX), F(RAV), F(DAV), F(CAV)};
  const std::int32_t sizes[] = {5, 10, 3, 2, 2};
  std::int32_t stored = -1, st = 0;
  DsRecordStored(t_.idtab, 5, sizes, ids, values, stored, st);
  ASSERT_EQ(st, 0);
  ASSERT_GT(stored, 0);
  // The words after the address and the chain links, up to the tail.
  const auto words = [](std::int32_t rec) {
    // Word 4 from the start of a record holds its length, and the last word is the tail. Counting
    // from word 3 includes the length in the comparison, so both records must also be of equal
    // size.
    const std::int32_t h = MapArea("TEST", rec, 0);
    const std::int32_t len = Wd(h + 4);
    std::vector<std::int32_t> w;
    for (std::int32_t k = 3; k < len - 1; ++k) w.push_back(Wd(h + k));
    return w;
  };
  EXPECT_EQ(words(stored), words(put));
  EXPECT_EQ(GetText(t_.idtab, stored, F(VTX), 5), "hello");

  // What a put refuses, a stored value cannot do either.
  struct Case {
    DsStoredValue value;
    const char* pattern;
  };
  const std::vector<std::int32_t> many(6, 1), key = {4, 7};
  // In turn: a key field among the plain values, a count above the capacity of 5, and four words
  // for a fixed array of three.
  const Case misuse[] = {
      {{F(IAK), 0, key}, "Argument of entry point =    0 is of wrong kind"},
      {{F(IAV), 6, many}, "Input length =        6 is out of range 0 to        5"},
      {{F(IAF), 0, std::span<const std::int32_t>(many).first(4)}, "Addressing error"},
  };
  for (const Case& m : misuse) {
    // The call sits in a lambda because EXPECT_EXIT is a macro: the comma between the two declared
    // variables is not inside parentheses and would split its arguments.
    const auto make = [&] {
      std::int32_t a = -1, s = 0;
      DsRecordStored(t_.idtab, 5, sizes, ids, std::span<const DsStoredValue>(&m.value, 1), a, s);
    };
    EXPECT_EXIT(
        {
          OutputToStderr();
          make();
        },
        ::testing::ExitedWithCode(1), m.pattern);
  }
}

TEST_F(FieldTest, ChecksByLevel) {
  float r = 2.0f;
  DSRV01(JPUT, t_.idtab, a_, F(RV), r);
  std::int32_t bits = 0;
  DSIV01(JGET, t_.idtab, a_, F(RV), bits);   // below level 5: the bit pattern
  EXPECT_EQ(bits, std::bit_cast<std::int32_t>(2.0f));

  // From here the level decides what happens: at 4 one access adds exactly one to the table's
  // kNarec count, and at 5 the class of the field is checked, so the integer read of a real that
  // passed above is now fatal.
  dsstate.ichck = 4;
  const std::int32_t before = Rca(t_.idtab, kNarec);
  DSIV01(JGET, t_.idtab, a_, F(ADR), bits);
  EXPECT_EQ(Rca(t_.idtab, kNarec), before + 1);

  dsstate.ichck = 5;
  EXPECT_EXIT(
      {
        OutputToStderr();
        DSIV01(JGET, t_.idtab, a_, F(RV), bits);
      },
      ::testing::ExitedWithCode(1), "Argument of entry point =    1 is of wrong kind");
  EXPECT_EXIT(
      {
        OutputToStderr();
        DSIV01(3, t_.idtab, a_, F(ADR), bits);
      },
      ::testing::ExitedWithCode(1), "Entry point    1.*Illegal value of JXXX =        3");

  dsstate.ichck = 3;
  // A record of its own is deleted, so a_ stays valid. Level 3 is already enough to catch the
  // access.
  const std::int32_t gone = Make();
  DSRECD(t_.idtab, gone);
  EXPECT_EXIT(
      {
        OutputToStderr();
        DSIV01(JGET, t_.idtab, gone, F(ADR), bits);
      },
      ::testing::ExitedWithCode(1), "Attempt to access deleted RECORD");
}

// The data words of record REC up to its tail, without the zeros at their
// end: the space given to a record may hold more words than it asked for.
std::vector<std::int32_t> DataWords(std::int32_t rec) {
  const std::int32_t h = MapArea("TEST", rec, 0);
  const std::int32_t len = Wd(h + 4);
  std::vector<std::int32_t> w;
  // Starts at 5, past the length in word 4, because two records with the same data may have been
  // given different space.
  for (std::int32_t k = 5; k < len - 1; ++k) w.push_back(Wd(h + k));
  while (!w.empty() && w.back() == 0) w.pop_back();
  return w;
}

// Records of a table without keys stored in turn with the same counts are
// made from the first one's copy: each must still be, word for word, the
// record of its creation and the puts of its own values, on whatever page
// it lands, among records of other shapes.
TEST_F(RecTest, RecordsOfOneShapeStoredInTurnAreTheRecordsOfTheirPuts) {
  const TableIds t = Declare("R", JINIT,
                             {{"R.TXT", JCVAF, JNONE, JNONE, 8}, {"R.IAV", JIARV}, {"R.RAV", JRARV},
                              {"R.DAV", JDARV}, {"R.CAV", JCAVF, JNONE, JNONE, 8}, {"R.ADR", JAVAR}});
  ASSERT_EQ(Errors(), 0);
  const std::int32_t ids[] = {t.fld[1], t.fld[2], t.fld[3], t.fld[4]};
  const auto words = DataWords;
  // Capacities and the counts written: integers, reals, doubles, texts.
  struct Shape {
    std::int32_t sizes[4];
    std::int32_t counts[4];
  };
  // The first and third have equal capacities but different counts, so a copy chosen by capacity
  // alone would carry the wrong counts. The second has no reals at all and fills its integers to
  // the capacity.
  const Shape shapes[] = {{{4, 3, 2, 2}, {2, 3, 1, 1}}, {{6, 1, 1, 1}, {6, 0, 1, 0}}, {{4, 3, 2, 2}, {4, 1, 2, 2}}};
  // Record 4, for example, takes shape 1: integers 40 to 45, no reals, one double -1.0, the text
  // "r4", one text of eight Es, and 4 in R.ADR. Changing values make a leftover of the copied
  // record show up as a difference.
  const auto check = [&](std::int32_t i) {
    const Shape& sh = shapes[i % 3];
    std::vector<std::int32_t> iav(static_cast<std::size_t>(sh.counts[0]));
    for (std::size_t k = 0; k < iav.size(); ++k) iav[k] = i * 10 + static_cast<std::int32_t>(k);
    std::vector<float> rav(static_cast<std::size_t>(sh.counts[1]), 0.5f * static_cast<float>(i));
    std::vector<double> dav(static_cast<std::size_t>(sh.counts[2]), -0.25 * i);
    std::string txt = "r" + std::to_string(i), cav = std::string(8, 'A' + static_cast<char>(i % 26)) + "texts 2 ";
    // Odd records leave R.ADR out altogether, so its starting value must come back even when the
    // record before had a number there.
    std::int32_t adr = i % 2 == 0 ? i : JNONE;
    std::vector<std::int32_t> txtw(2), rw(rav.size()), dw(2 * dav.size()), cw(4);
    utilka::AUXC2I(txtw, txt + std::string(8 - txt.size(), ' '), 2);
    utilka::AUXC2I(cw, cav, 4);
    // The data pointer of an empty vector may be null, which memcpy does not allow even for zero
    // bytes.
    if (!rav.empty()) std::memcpy(rw.data(), rav.data(), 4 * rw.size());
    if (!dav.empty()) std::memcpy(dw.data(), dav.data(), 4 * dw.size());
    const std::int32_t adrw[] = {adr};
    // The words given must agree with the count: a text of 8 takes two words, so a count of 1
    // passes only the first two of the four in cw.
    std::vector<DsStoredValue> values = {{t.fld[0], 0, txtw}, {t.fld[1], sh.counts[0], iav}, {t.fld[2], sh.counts[1], rw},
                                         {t.fld[3], sh.counts[2], dw},
                                         {t.fld[4], sh.counts[3], std::span<const std::int32_t>(cw).first(static_cast<std::size_t>(2 * sh.counts[3]))}};
    if (adr != JNONE) values.push_back({t.fld[5], 0, adrw});
    std::int32_t stored = -1, put = -1, st = 0;
    DsRecordStored(t.idtab, 4, sh.sizes, ids, values, stored, st);
    // In a lambda this returns from the lambda alone; the loop below goes on with the next record.
    ASSERT_EQ(st, 0);
    DSRECV(t.idtab, 4, sh.sizes, ids, put, st);
    ASSERT_EQ(st, 0);
    std::int32_t n = 8;
    DSCV01(JPUT, t.idtab, put, t.fld[0], txt.append(8 - txt.size(), ' '), n);
    n = sh.counts[0];
    DSIA01(JPUT, t.idtab, put, t.fld[1], iav, n, n);
    n = sh.counts[1];
    DSRA01(JPUT, t.idtab, put, t.fld[2], rav, n, n);
    n = sh.counts[2];
    DSDA01(JPUT, t.idtab, put, t.fld[3], dav, n, n);
    std::int32_t c = 8;
    n = sh.counts[3];
    DSCA01(JPUT, t.idtab, put, t.fld[4], DsTexts{cav, 8}, n, n, c);
    if (adr != JNONE) DSIV01(JPUT, t.idtab, put, t.fld[5], adr);
    ASSERT_EQ(words(stored), words(put)) << "record " << i;
  };
  for (std::int32_t i = 0; i < 3000; ++i) check(i);
  // Shows that shapes were kept during the run. Without it the comparisons would also pass if no
  // copy had ever been taken.
  EXPECT_FALSE(dsstate.recordShapes.empty());
}

// Records of a table with keys made from a shape are entered in its key
// indexes as a new record of DSRECV is: each takes the starting value of
// its own turn (an integer key the largest so far plus one), not the one
// the shape was taken with; once their keys are put they are, word for
// word, the records of DSRECV and the typed puts, and the indexes find
// them all.
TEST_F(RecTest, RecordsOfAShapeWithKeysAreEnteredAsNewRecordsAre) {
  const TableIds t = Declare("Q", JINIT,
                             {{"Q.NAM", JAAKY, 50, 2}, {"Q.NUM", JIKEY, 50}, {"Q.RAV", JRARV},
                              {"Q.TXT", JCVAF, JNONE, JNONE, 8}});
  ASSERT_EQ(Errors(), 0);
  // Room for five reals and three stored: the record ends in words no
  // value covers.
  const std::int32_t ids[] = {t.fld[2]};
  const std::int32_t sizes[] = {5};
  const auto words = DataWords;
  // The largest number still held by a record. The starting values do not count, since the loop
  // replaces them before the next turn.
  std::int32_t largest = 0;
  for (std::int32_t i = 0; i < 400; ++i) {
    const std::vector<float> rav = {0.5f * static_cast<float>(i), 1.0f, -2.0f};
    std::vector<std::int32_t> rw(rav.size()), txtw(2);
    std::memcpy(rw.data(), rav.data(), 4 * rw.size());
    std::string txt = "q" + std::to_string(i);
    txt.append(8 - txt.size(), ' ');
    utilka::AUXC2I(txtw, txt, 2);
    const DsStoredValue values[] = {{t.fld[2], 3, rw}, {t.fld[3], 0, txtw}};
    std::int32_t stored = -1, put = -1, st = 0;
    DsRecordStored(t.idtab, 1, sizes, ids, values, stored, st);
    ASSERT_EQ(st, 0);
    // Record 0 gives 1 for the stored record and 2 for the other, then both are set to 100000.
    // Record 1 must start at 100001 and 100002, and so must record 2, as the numbers put from then
    // on fall: 99997, 99994 and so on.
    EXPECT_EQ(GetInt(t.idtab, stored, t.fld[1]), largest + 1) << "record " << i;
    DSRECV(t.idtab, 1, sizes, ids, put, st);
    ASSERT_EQ(st, 0);
    EXPECT_EQ(GetInt(t.idtab, put, t.fld[1]), largest + 2) << "record " << i;
    std::vector<float> r = rav;
    std::int32_t n = 3, c = 8;
    DSRA01(JPUT, t.idtab, put, t.fld[2], r, n, n);
    DSCV01(JPUT, t.idtab, put, t.fld[3], txt, c);
    const std::int32_t number = 100000 - 3 * i;
    largest = std::max(largest, number);
    for (const std::int32_t a : {stored, put}) {
      // The first element repeats every seven records, so the second one decides the order among
      // them. The stored and the put record get the same name and number, hence duplicates in both
      // indexes and LE in the checks below.
      std::array<std::int32_t, 2> name = {i % 7, -i};
      n = 2;
      DSIA01(JPUT, t.idtab, a, t.fld[0], name, 2, n);
      PutInt(t.idtab, a, t.fld[1], number);
    }
    ASSERT_EQ(words(stored), words(put)) << "record " << i;
  }
  EXPECT_FALSE(dsstate.recordShapes.empty());
  // Both indexes in order, and every number found.
  std::int32_t prev = -1;
  for (const std::int32_t a : InKeyOrder(t.idtab, t.fld[1])) {
    EXPECT_LE(prev, GetInt(t.idtab, a, t.fld[1]));
    prev = GetInt(t.idtab, a, t.fld[1]);
  }
  // Arrays compare element by element from the first, so this lies below every name put, the
  // smallest first element being 0.
  std::array<std::int32_t, 2> last = {-1, 0};
  for (const std::int32_t a : InKeyOrder(t.idtab, t.fld[0])) {
    std::array<std::int32_t, 2> name{};
    std::int32_t n = 0;
    DSIA01(JGET, t.idtab, a, t.fld[0], name, 2, n);
    EXPECT_LE(last, name);
    last = name;
  }
  for (std::int32_t i = 0; i < 400; ++i) {
    std::int32_t ipos = 0, a = -1;
    DSKEYI(t.idtab, t.fld[1], 100000 - 3 * i, ipos, a);
    ASSERT_NE(a, -1);
    EXPECT_EQ(GetInt(t.idtab, a, t.fld[1]), 100000 - 3 * i);
  }
}

// Keys given with the record are put as the typed puts put them, whether
// their index is kept sorted (the entry moves to its place) or switched
// off for the run (the entry stays, and the sort at its end places it):
// the records are word for word those of DSRECV and the typed puts, and
// every key is found.
TEST_F(RecTest, KeysStoredWithTheRecordArePutAsTheTypedPutsPutThem) {
  // The table and field names differ between the two turns because both tables are declared within
  // the same test.
  for (const bool sorted : {true, false}) {
    const TableIds t = Declare(sorted ? "K" : "U", JINIT,
                               {{sorted ? "K.NAM" : "U.NAM", JIAKY, 50, 2}, {sorted ? "K.NUM" : "U.NUM", JIKEY, 50},
                                {sorted ? "K.RAV" : "U.RAV", JRARV}});
    ASSERT_EQ(Errors(), 0);
    // Switched off before the first record, so that all 300 are entered into an unsorted index.
    if (!sorted)
      for (const std::int32_t f : {t.fld[0], t.fld[1]}) DSSORT(t.idtab, f, JNONE, JSTOFF);
    const std::int32_t ids[] = {t.fld[2]};
    const std::int32_t sizes[] = {2};
    for (std::int32_t i = 0; i < 300; ++i) {
      const std::vector<float> rav = {0.25f * static_cast<float>(i), -1.0f};
      std::vector<std::int32_t> rw(rav.size());
      std::memcpy(rw.data(), rav.data(), 4 * rw.size());
      // Names and numbers in no order, some of them twice.
      const std::array<std::int32_t, 2> name = {(i * 37) % 11, -(i % 13)};
      // 7919 leaves 62 on division by 97, so the numbers run 0, 62, 27, 89 and repeat after 97
      // records. New entries thus belong in front of, between and beside older ones.
      const std::int32_t number[] = {(i * 7919) % 97};
      const DsStoredValue values[] = {{t.fld[2], 2, rw}};
      // Keys travel in a list of their own, apart from the plain values. Their count is the number
      // of elements: 2 for the array key, 1 for the single number.
      const DsStoredValue keys[] = {{t.fld[0], 2, name}, {t.fld[1], 1, number}};
      std::int32_t stored = -1, put = -1, st = 0;
      DsRecordStored(t.idtab, 1, sizes, ids, values, stored, st, keys);
      ASSERT_EQ(st, 0);
      DSRECV(t.idtab, 1, sizes, ids, put, st);
      ASSERT_EQ(st, 0);
      std::vector<float> r = rav;
      std::int32_t n = 2;
      DSRA01(JPUT, t.idtab, put, t.fld[2], r, n, n);
      std::array<std::int32_t, 2> nm = name;
      DSIA01(JPUT, t.idtab, put, t.fld[0], nm, 2, n);
      PutInt(t.idtab, put, t.fld[1], number[0]);
      ASSERT_EQ(DataWords(stored), DataWords(put)) << sorted << " record " << i;
    }
    // The sort has to come before the walks and searches below, which rely on the indexes being in
    // order.
    if (!sorted)
      for (const std::int32_t f : {t.fld[0], t.fld[1]}) DSSORT(t.idtab, f, JNONE, JSTON);
    std::int32_t prev = -1;
    for (const std::int32_t a : InKeyOrder(t.idtab, t.fld[1])) {
      EXPECT_LE(prev, GetInt(t.idtab, a, t.fld[1])) << sorted;
      prev = GetInt(t.idtab, a, t.fld[1]);
    }
    std::array<std::int32_t, 2> last = {-100, -100};
    for (const std::int32_t a : InKeyOrder(t.idtab, t.fld[0])) {
      std::array<std::int32_t, 2> name{};
      std::int32_t n = 0;
      DSIA01(JGET, t.idtab, a, t.fld[0], name, 2, n);
      EXPECT_LE(last, name) << sorted;
      last = name;
    }
    for (std::int32_t i = 0; i < 300; ++i) {
      std::int32_t ipos = 0, a = -1;
      DSKEYI(t.idtab, t.fld[1], (i * 7919) % 97, ipos, a);
      ASSERT_NE(a, -1) << sorted << " number of record " << i;
    }
  }
}

TEST_F(RecTest, AKeyOfTheWrongFieldOrLengthGivenWithTheRecordIsMisuse) {
  const TableIds t = Declare("M", JINIT, {{"M.NUM", JIKEY, 50}, {"M.VAL", JIVAR}});
  ASSERT_EQ(Errors(), 0);
  const std::int32_t two[] = {1, 2}, one[] = {1};
  struct Case {
    DsStoredValue key;
    const char* pattern;
  };
  // The first case gives a plain field as a key, the reverse of the key among the values tested
  // above, with the same message. The second gives two words for a key of one.
  const Case cases[] = {{{t.fld[1], 1, one}, "Argument of entry point =    0 is of wrong kind"},
                        {{t.fld[0], 2, two}, "Addressing error"}};
  for (const Case& c : cases) {
    const auto make = [&] {
      std::int32_t a = -1, st = 0;
      // The table has no field of variable size and no plain value is given, so the sizes, ids and
      // values are empty and only the key can cause the failure.
      DsRecordStored(t.idtab, 0, {}, {}, {}, a, st, std::span<const DsStoredValue>(&c.key, 1));
    };
    EXPECT_EXIT(
        {
          OutputToStderr();
          make();
        },
        ::testing::ExitedWithCode(1), c.pattern);
  }
}

}  // namespace
}  // namespace dstest
