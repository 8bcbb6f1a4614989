// Dynamic-array fields: chunks of 5000 values, reads and writes across
// chunk borders, the refusals and their messages, texts, counts, deletion
// and values that survive closing and reopening the database.
#include <gmock/gmock.h>

#include <numeric>

#include "ds/src/dsdyn.h"
#include "tests/ds/src/rec_fixture.h"

namespace dstest {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Numbers found through the dictionary: the table LOD with its fields, and the table VAR, whose
// records hold the chunks of values.
struct Ids {
  std::int32_t lod = 0, nam = 0, ints = 0, reas = 0, txts = 0, dbls = 0;
  std::int32_t var = 0, varInt = 0, varChr = 0;
};

class DynTest : public RecTest {
 protected:
  // Resolve looks names up in the dictionary, so it has to follow DEDCID, which in turn needs the
  // declarations made by Schema.
  void SetUp() override {
    RecTest::SetUp();
    Schema();
    std::int32_t ierr = 0;
    DSDIRU(9, 1, 0, 0, ierr);
    ASSERT_EQ(ierr, 0);
    DEDCID(ierr);
    ASSERT_EQ(ierr, 0);
    Resolve();
  }
  // The declarations, the same for a new and a reopened directory.
  void Schema() {
    // The dictionary and chunk tables are declared ahead of LOD, and in the same order after a
    // reopen, so that the declarations meet the numbers already stored in the file.
    std::int32_t ierr = 0;
    DEDIDT(ierr);
    DEDYDT(ierr);
    std::int32_t t = 0, f = 0, none = JNONE;
    DSTAB(t, "LOD", JINIT, "Load cases");
    DSFLD(f, "LOD.NAM", JIVAR, none, JNONE, JNONE, JNONE, " ");
    DEDYFL(f, "LOD.INT", JIARD, "Integers");
    DEDYFL(f, "LOD.REA", JRARD, "Reals");
    DEDYFL(f, "LOD.TXT", JCARD, "Texts");
    DEDYFL(f, "LOD.DBL", JDARD, "Doubles");
  }
  void Resolve() {
    std::int32_t k = 0, e = 0, t = 0;
    DSFLID("LOD.NAM", ids_.lod, ids_.nam, k, e);
    DSFLID("LOD.INT", t, ids_.ints, k, e);
    // A dynamic field reports its own kind here, whereas an ordinary field reports -1.
    EXPECT_EQ(k, JIARD);
    DSFLID("LOD.REA", t, ids_.reas, k, e);
    DSFLID("LOD.TXT", t, ids_.txts, k, e);
    DSFLID("LOD.DBL", t, ids_.dbls, k, e);
    DSFLID("VAR.INT", ids_.var, ids_.varInt, k, e);
    DSFLID("VAR.CHR", t, ids_.varChr, k, e);
    ASSERT_EQ(e, 0);
  }
  // Uses DERECN, which also fills in the headers of the dynamic fields; the other calls of this
  // layer rely on those headers.
  std::int32_t NewLoad() {
    std::int32_t a = -1, st = 0;
    DERECN(ids_.lod, a, st);
    EXPECT_EQ(st, 0);
    return a;
  }
  // The six words kept in the record for a dynamic field. Word 0 is the kind, word 1 the first
  // chunk or -1 when there is none, words 2 and 3 the table and field that hold the values, and
  // word 4 the number of values.
  std::vector<std::int32_t> Header(std::int32_t a, std::int32_t f) const {
    std::vector<std::int32_t> h(6);
    std::int32_t n = 0;
    DSIA01(JGET, ids_.lod, a, f, h, 6, n);
    return h;
  }
  // Starting from 1, each value equals its position in the field, so a shifted read or write shows
  // at once.
  static std::vector<std::int32_t> Counting(std::int32_t from, std::int32_t n) {
    std::vector<std::int32_t> v(static_cast<std::size_t>(n));
    std::iota(v.begin(), v.end(), from);
    return v;
  }
  void Put(std::int32_t iop, std::int32_t a, std::int32_t istart, std::vector<std::int32_t> v) {
    // The count is a variable of its own because DEDYIA also hands a count back through this
    // argument.
    std::int32_t n = static_cast<std::int32_t>(v.size());
    DEDYIA(iop, ids_.lod, a, ids_.ints, istart, n, v);
  }
  // On entry n is the number of values wanted, with 0 for all from istart on; on return it is the
  // number delivered, and the result is cut to that. The filler -7 would show up if the count
  // claimed more than was written.
  std::vector<std::int32_t> Get(std::int32_t a, std::int32_t istart, std::int32_t& n,
                                std::size_t room = 20000) {
    std::vector<std::int32_t> v(room, -7);
    DEDYIA(JGET, ids_.lod, a, ids_.ints, istart, n, v);
    v.resize(static_cast<std::size_t>(std::max(n, 0)));
    return v;
  }
  // Counts of the chunks along the chain of a field.
  std::vector<std::int32_t> Chunks(std::int32_t a, std::int32_t f, std::int32_t data) {
    std::vector<std::int32_t> counts;
    std::int32_t c = Header(a, f)[1];
    std::int32_t point = 0, t = 0, k = 0, e = 0;
    DSFLID("VAR.POINT", t, point, k, e);
    // The chain ends at -1. The limit of 100 chunks keeps a damaged chain that runs in a circle
    // from hanging the test.
    while (c != -1 && counts.size() < 100) {
      std::int32_t n1 = 0, n2 = 0, c1 = 0, c2 = 0;
      DSFLDL(ids_.var, c, data, n1, n2, c1, c2);
      // Text chunks are measured in characters and the others in values, which DSFLDL returns in
      // different outputs.
      counts.push_back(data == ids_.varChr ? c2 : n2);
      // The link read from the chunk replaces c, so the next round looks at the following chunk.
      DSIV01(JGET, ids_.var, c, point, c);
    }
    return counts;
  }
  // All dynamic fields keep their chunks in this one table, so the count covers every record and
  // kind together.
  std::int32_t VarRecords() const {
    std::int32_t n = 0;
    DSNREC(ids_.var, n);
    return n;
  }
  Ids ids_;
};

TEST_F(DynTest, NewRecordGetsFreshHeaders) {
  const std::int32_t a = NewLoad();
  EXPECT_EQ(Header(a, ids_.ints), (std::vector<std::int32_t>{JIARD, -1, ids_.var, ids_.varInt, 0, -1}));
  EXPECT_EQ(Header(a, ids_.txts), (std::vector<std::int32_t>{JCARD, -1, ids_.var, ids_.varChr, 0, -1}));
  EXPECT_EQ(Header(a, ids_.dbls)[0], JDARD);
  std::int32_t first = 0;
  DEIDFT(ids_.lod, first);
  EXPECT_NE(first, -1);
  // Table 0 must give -1, while LOD, which has dynamic fields, must give something else.
  DEIDFT(0, first);
  EXPECT_EQ(first, -1);
}

TEST_F(DynTest, AppendMakesChunksOf5000) {
  const std::int32_t a = NewLoad();
  Put(JAPP, a, 1, Counting(1, 12001));
  const std::vector<std::int32_t> h = Header(a, ids_.ints);
  EXPECT_EQ(h[4], 12001);
  // 12001 values fill two chunks of 5000 and leave 2001 for the third.
  EXPECT_EQ(Chunks(a, ids_.ints, ids_.varInt), (std::vector<std::int32_t>{5000, 5000, 2001}));
  EXPECT_EQ(VarRecords(), 3);
  std::int32_t nval = 0;
  DEDYNV(ids_.lod, a, ids_.ints, nval);
  EXPECT_EQ(nval, 12001);

  std::int32_t n = 0;
  EXPECT_EQ(Get(a, 0, n), Counting(1, 12001));
  EXPECT_EQ(n, 12001);
  n = 4;
  // Positions 5000 and 5001 lie in different chunks, so these four values come from two of them.
  EXPECT_EQ(Get(a, 4999, n), (std::vector<std::int32_t>{4999, 5000, 5001, 5002}));
  EXPECT_EQ(n, 4);
  // A count of 0 with a start inside the field means the rest: from 12000 that is two values.
  n = 0;
  EXPECT_EQ(Get(a, 12000, n), (std::vector<std::int32_t>{12000, 12001}));
  // From position 1 more than stored: all, no message.
  n = 20000;
  const std::string quiet = Output([&] { EXPECT_EQ(Get(a, 1, n).size(), 12001u); });
  EXPECT_EQ(n, 12001);
  EXPECT_THAT(quiet, Not(HasSubstr("ERROR")));
}

TEST_F(DynTest, ReadPastTheEndDeliversWhatRemains) {
  const std::int32_t a = NewLoad();
  Put(JAPP, a, 1, Counting(1, 7));
  // Five values from position 5 would end at 9, but 7 are stored: three are delivered, together
  // with the message.
  std::int32_t n = 5;
  std::vector<std::int32_t> got;
  const std::string out = Output([&] { got = Get(a, 5, n); });
  EXPECT_THAT(out, HasSubstr("ERROR: REQUESTED LENGTH OF DATA IS TOO BIG"));
  // The count says what was delivered, not what was asked for.
  EXPECT_EQ(n, 3);
  EXPECT_EQ(got, (std::vector<std::int32_t>{5, 6, 7}));
  n = 1;
  // Position 8 is the first one past the end, so nothing is left to deliver and the count becomes
  // 0.
  const std::string beyond = Output([&] { got = Get(a, 8, n); });
  EXPECT_THAT(beyond, HasSubstr("ERROR: REQUESTED LENGTH OF DATA IS TOO BIG"));
  EXPECT_EQ(n, 0);
  // Never more than the caller's array holds.
  n = 0;
  EXPECT_EQ(Get(a, 0, n, 4), Counting(1, 4));
  EXPECT_EQ(n, 4);
}

TEST_F(DynTest, OverwriteAcrossChunksAndRefusals) {
  const std::int32_t a = NewLoad();
  Put(JAPP, a, 1, Counting(1, 12001));
  // The first write ends exactly on the last value, 11999 + 3 - 1 = 12001. The second covers 4998
  // to 5002, three values in the first chunk and two in the second.
  Put(JPUT, a, 11999, {-1, -2, -3});
  Put(JPUT, a, 4998, {-4, -5, -6, -7, -8});
  std::int32_t n = 0;
  std::vector<std::int32_t> want = Counting(1, 12001);
  // The vector counts from 0 and the field from 1, so position 11999 is want[11998].
  want[11998] = -1, want[11999] = -2, want[12000] = -3;
  for (int i = 0; i < 5; ++i) want[static_cast<std::size_t>(4997 + i)] = -4 - i;
  EXPECT_EQ(Get(a, 0, n), want);

  struct Case {
    std::int32_t iop, istart;
    std::size_t n;
    const char* message;
  };
  // Three values from 12000 would end at 12002, one past the last. Positions start at 1, so 0 is
  // refused too.
  const Case cases[] = {
      {JPUT, 12000, 3, "ERROR: JPUT, Storing beyond the allocated area"},
      {JPUT, 0, 1, "ERROR: JPUT, Storing beyond the allocated area"},
  };
  for (const Case& c : cases) {
    const std::string out = Output([&] { Put(c.iop, a, c.istart, std::vector<std::int32_t>(c.n, 99)); });
    EXPECT_THAT(out, HasSubstr(c.message));
  }
  // A refused write changes nothing, not even the values that would still have fitted.
  EXPECT_EQ(Get(a, 0, n), want);
}

TEST_F(DynTest, RefusalsOnAFieldWithoutValuesOrOfAnotherKind) {
  const std::int32_t a = NewLoad();
  // A field without values can be started at position 1 only; at 2 the write is refused and no
  // chunk is made.
  const std::string wrongPos = Output([&] { Put(JPUT, a, 2, {1, 2}); });
  EXPECT_THAT(wrongPos, HasSubstr("ERROR: JPUT, Creating a new record with wrong IPOS"));
  EXPECT_EQ(Header(a, ids_.ints)[1], -1);

  const std::vector<std::int32_t> before = Header(a, ids_.reas);
  std::vector<std::int32_t> v{1, 2, 3};
  std::int32_t n = 3;
  const std::string wrongKind = Output([&] { DEDYIA(JAPP, ids_.lod, a, ids_.reas, 1, n, v); });
  EXPECT_THAT(wrongKind, HasSubstr("ERROR: DEDYIA can only access integer fields"));
  EXPECT_EQ(Header(a, ids_.reas), before);
  EXPECT_EQ(VarRecords(), 0);
  std::vector<float> r(3);
  const std::string wrongReal = Output([&] { DEDYAR(JGET, ids_.lod, a, ids_.ints, 0, n, r); });
  EXPECT_THAT(wrongReal, HasSubstr("ERROR: DEDYAR can only access REAL fields"));
  // A refused read sets the count to 0, so the caller does not take the old contents of its array
  // for data.
  EXPECT_EQ(n, 0);

  // JPUT at position 1 stores; the replace code with N 0 empties the field.
  Put(JPUT, a, 1, {4, 5, 6});
  EXPECT_EQ(Header(a, ids_.ints)[4], 3);
  // Emptying deletes the chunk and brings the header back to the state of a new record, which the
  // next two checks compare word by word.
  Put(kDynReplace, a, 1, {});
  EXPECT_EQ(Header(a, ids_.ints), (std::vector<std::int32_t>{JIARD, -1, ids_.var, ids_.varInt, 0, -1}));
  EXPECT_EQ(VarRecords(), 0);
  n = 9;
  Get(a, 0, n);
  EXPECT_EQ(n, 0);
}

TEST_F(DynTest, RealsRoundTrip) {
  const std::int32_t a = NewLoad();
  std::vector<float> v{0.5f, -1.25f, 3.0e7f};
  std::int32_t n = 3;
  DEDYAR(JAPP, ids_.lod, a, ids_.reas, 1, n, v);
  std::vector<float> w{9.0f};
  n = 1;
  DEDYAR(JPUT, ids_.lod, a, ids_.reas, 2, n, w);
  // The array has room for five values; with a count of 0 the read delivers the three stored ones
  // and says so in n.
  std::vector<float> got(5, 0.0f);
  n = 0;
  DEDYAR(JGET, ids_.lod, a, ids_.reas, 0, n, got);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(got[0], 0.5f);
  EXPECT_EQ(got[1], 9.0f);
  EXPECT_EQ(got[2], 3.0e7f);
}

TEST_F(DynTest, TextsOneChunkEach) {
  const std::int32_t a = NewLoad();
  std::string eight = "ABCDEFGHIJKLMNOPQRSTUVWX";   // three texts of 8
  std::int32_t n = 3;
  DEDYAC(JAPP, ids_.lod, a, ids_.txts, 1, n, DsTexts{std::span<char>(eight.data(), eight.size()), 8});
  EXPECT_EQ(Header(a, ids_.txts)[4], 3);
  // Each text has a chunk to itself, so the lengths are 8, 8, 8 and not one chunk of 24.
  EXPECT_EQ(Chunks(a, ids_.txts, ids_.varChr), (std::vector<std::int32_t>{8, 8, 8}));

  std::string six = "abcdef";
  n = 1;
  // A shorter text may replace a longer one: 6 characters go into the place of 8. The 10
  // characters tried next exceed the first text's 8 and are refused.
  DEDYAC(JPUT, ids_.lod, a, ids_.txts, 2, n, DsTexts{std::span<char>(six.data(), six.size()), 6});
  std::string ten = "0123456789";
  const std::string tooLong = Output([&] {
    DEDYAC(JPUT, ids_.lod, a, ids_.txts, 1, n, DsTexts{std::span<char>(ten.data(), ten.size()), 10});
  });
  EXPECT_THAT(tooLong, HasSubstr("ERROR: JPUT, An entry in the array has wrong length"));

  std::string got(36, '?');
  n = 0;
  DEDYAC(JGET, ids_.lod, a, ids_.txts, 0, n, DsTexts{std::span<char>(got.data(), got.size()), 12});
  EXPECT_EQ(n, 3);
  // Each element is filled with blanks beyond the stored text.
  EXPECT_EQ(got, "ABCDEFGH    abcdef      QRSTUVWX    ");

  std::string small(12, '?');
  n = 2;
  const std::string tooShort = Output([&] {
    // The stored text of 8 does not fit an element of 6. The read is refused, not cut short, and
    // delivers no element.
    DEDYAC(JGET, ids_.lod, a, ids_.txts, 1, n, DsTexts{std::span<char>(small.data(), small.size()), 6});
  });
  EXPECT_THAT(tooShort, HasSubstr("ERROR: JGET, An entry in the array is too short"));
  EXPECT_EQ(n, 0);

  const std::string zero = Output([&] {
    // For a read, 0 means all, but a write with a count of 0 is an error.
    n = 0;
    DEDYAC(JPUT, ids_.lod, a, ids_.txts, 1, n, DsTexts{std::span<char>(six.data(), six.size()), 6});
  });
  EXPECT_THAT(zero, HasSubstr("ERROR: JPUT, N is ZERO"));
}

TEST_F(DynTest, LengthsOfDynamicAndOrdinaryFields) {
  const std::int32_t a = NewLoad();
  // The preset 5 shows that each call sets all four outputs. Numbers use the first pair and
  // characters the second; the pair that does not apply is JNONE. An empty field gives 0 and -1,
  // seven values give 7 and 7.
  std::int32_t n1 = 5, n2 = 5, c1 = 5, c2 = 5;
  DEFLDL(ids_.lod, a, ids_.ints, n1, n2, c1, c2);
  EXPECT_EQ(std::vector<std::int32_t>({n1, n2, c1, c2}), (std::vector<std::int32_t>{0, -1, JNONE, JNONE}));
  Put(JAPP, a, 1, Counting(1, 7));
  DEFLDL(ids_.lod, a, ids_.ints, n1, n2, c1, c2);
  EXPECT_EQ(std::vector<std::int32_t>({n1, n2, c1, c2}), (std::vector<std::int32_t>{7, 7, JNONE, JNONE}));
  DEFLDL(ids_.lod, a, ids_.nam, n1, n2, c1, c2);
  EXPECT_EQ(std::vector<std::int32_t>({n1, n2, c1, c2}), (std::vector<std::int32_t>{JNONE, JNONE, JNONE, JNONE}));
  // A chunk: the variable fields of its kind and the empty others.
  const std::int32_t chunk = Header(a, ids_.ints)[1];
  DSFLDL(ids_.var, chunk, ids_.varInt, n1, n2, c1, c2);
  EXPECT_EQ(std::vector<std::int32_t>({n1, n2, c1, c2}), (std::vector<std::int32_t>{7, 7, JNONE, JNONE}));
  DSFLDL(ids_.var, chunk, ids_.varChr, n1, n2, c1, c2);
  // The chunk holds integers, so its text field is empty: 0 and -1, now in the character pair.
  EXPECT_EQ(std::vector<std::int32_t>({n1, n2, c1, c2}), (std::vector<std::int32_t>{JNONE, JNONE, 0, -1}));
}

TEST_F(DynTest, DeletingRecordsDeletesTheirChunks) {
  std::vector<std::int32_t> recs;
  for (int i = 0; i < 3; ++i) {
    recs.push_back(NewLoad());
    // 6000 values take two chunks, so three records make 6. Deleting one record leaves 4, and
    // clearing the table leaves none.
    Put(JAPP, recs.back(), 1, Counting(1, 6000));
  }
  EXPECT_EQ(VarRecords(), 6);
  DERECD(ids_.lod, recs[1]);
  EXPECT_EQ(VarRecords(), 4);
  EXPECT_EQ(Chain(ids_.lod), (std::vector<std::int32_t>{recs[0], recs[2]}));
  DECLTB(ids_.lod);
  EXPECT_EQ(VarRecords(), 0);
  EXPECT_TRUE(Chain(ids_.lod).empty());
}

TEST_F(DynTest, WorksAtCheckLevelFive) {
  // SetUp runs at the check level 3 of StartApp; the steps below repeat the main operations at
  // level 5, including a write across the border at 5000.
  dsstate.ichck = 5;
  const std::int32_t a = NewLoad();
  Put(JAPP, a, 1, Counting(1, 6000));
  Put(JPUT, a, 4999, {0, 0, 0});
  std::int32_t n = 4;
  EXPECT_EQ(Get(a, 4998, n), (std::vector<std::int32_t>{4998, 0, 0, 0}));
  std::string texts = "ONETWO";
  n = 2;
  DEDYAC(JAPP, ids_.lod, a, ids_.txts, 1, n, DsTexts{std::span<char>(texts.data(), texts.size()), 3});
  std::int32_t n1 = 0, n2 = 0, c1 = 0, c2 = 0;
  DEFLDL(ids_.lod, a, ids_.txts, n1, n2, c1, c2);
  // For a text field as a whole this counts the texts, 2, and not their 6 characters.
  EXPECT_EQ(n2, 2);
  DECLTB(ids_.lod);
  EXPECT_EQ(VarRecords(), 0);
}

TEST_F(DynTest, HeaderOfAnotherKindIsReported) {
  const std::int32_t a = NewLoad();
  const std::string out = Output([&] { DEDYIF(ids_.lod, ids_.ints, a, JAARD); });
  EXPECT_THAT(out, HasSubstr("DEDYIF only implements JIARD,JRARD,JDARD,JCARD"));
  // The header is written in spite of the message: it has the kind asked for, but 0 as the data
  // field, since no field of VAR fits that kind.
  EXPECT_EQ(Header(a, ids_.ints), (std::vector<std::int32_t>{JAARD, -1, ids_.var, 0, 0, -1}));
}

TEST_F(DynTest, ScratchDirectoryReusedUnderTheSameNumber) {
  // The same directory number with another schema: what the layer resolved
  // for the first must not be used for the second.
  for (const char* table : {"AAA", "BBBBBB"}) {
    ASSERT_EQ(NewDir(0, 2, 0, 0, 65536, "Scratch").ierr, 0);
    std::int32_t ierr = 0, t = 0, f = 0, none = JNONE;
    DEDIDT(ierr);
    DEDYDT(ierr);
    // In the second pass PAD is declared first, so the table and field numbers differ from those
    // of the first pass. Numbers remembered from there would lead to the wrong table.
    if (std::string(table) == "BBBBBB") {
      DSTAB(t, "PAD", JNONE, " ");
      DSFLD(f, "PAD.A", JIVAR, none, JNONE, JNONE, JNONE, " ");
      // DSTAB and DSFLD return numbers in t and f; both go back to 0 so that the next table does
      // not start from those of PAD.
      t = f = 0;
    }
    DSTAB(t, table, JINIT, " ");
    DSFLD(f, std::string(table) + ".A", JIVAR, none, JNONE, JNONE, JNONE, " ");
    std::int32_t dyn = 0;
    DEDYFL(dyn, std::string(table) + ".D", JIARD, " ");
    DSDIRU(0, 2, 0, 0, ierr);
    ASSERT_EQ(ierr, 0);
    DEDCID(ierr);
    std::int32_t a = -1, st = 0;
    DERECN(t, a, st);
    std::vector<std::int32_t> h(6);
    std::int32_t n = 0;
    DSIA01(JGET, t, a, dyn, h, 6, n);
    // The kind in the header shows that DERECN found the dynamic field of this schema.
    EXPECT_EQ(h[0], JIARD) << table;
    std::vector<std::int32_t> v{1, 2, 3};
    n = 3;
    DEDYIA(JAPP, t, a, dyn, 1, n, v);
    n = 0;
    std::vector<std::int32_t> got(3);
    DEDYIA(JGET, t, a, dyn, 0, n, got);
    EXPECT_EQ(got, v) << table;
    // The directory is given up at the end of each pass, so that NewDir can use number 2 again.
    DSDIRS(0, 2, 3, ierr);
  }
}

TEST_F(DynTest, TooManyFieldsEndTheProgram) {
  // The directory is made in the parent with 577 as its field limit. DEDYDT must then end the
  // program, so it runs in the death test's child.
  ASSERT_EQ(NewDir(0, 2, 10, 577, 65536, "Wide").ierr, 0);
  EXPECT_EXIT(
      {
        OutputToStderr();
        std::int32_t ierr = 0;
        DEDYDT(ierr);
      },
      ::testing::ExitedWithCode(1), " ERROR from dedydf, to many fields");
}

// The parameter is the pool size handed to StartApp for the second opening; the data is written
// with the default pool.
class DynReopenTest : public DynTest, public ::testing::WithParamInterface<std::int32_t> {};

TEST_P(DynReopenTest, ValuesSurviveCloseAndReopen) {
  std::int32_t a = NewLoad();
  Put(JAPP, a, 1, Counting(1, 12001));
  std::string texts = "ONE     TWO     ";
  std::int32_t n = 2;
  DEDYAC(JAPP, ids_.lod, a, ids_.txts, 1, n, DsTexts{std::span<char>(texts.data(), texts.size()), 8});
  std::int32_t e = 0;
  DSDBFS(0, 0, e);
  ASSERT_EQ(e, 0);
  platform::fio::FioResetForTest();
  DsResetForTest();
  // The pool under test: the application's, or one so small that the
  // two-page chunks are put out and read again while they are walked.
  StartApp(GetParam());
  std::int32_t mxdir = 0;
  ASSERT_EQ(OpenOld("r.MOD", mxdir), 0);
  ASSERT_EQ(OldDir(9, 1).ierr, 0);
  // The same declarations are made again on the old directory, and Resolve then fetches the
  // numbers anew instead of trusting those from before the close.
  Schema();
  std::int32_t ierr = 0;
  DEDCID(ierr);
  Resolve();
  // The record is found through the chain of LOD as read from the file, not by the address kept in
  // memory.
  a = Chain(ids_.lod).at(0);
  n = 0;
  EXPECT_EQ(Get(a, 0, n), Counting(1, 12001));
  n = 4;
  EXPECT_EQ(Get(a, 4999, n), (std::vector<std::int32_t>{4999, 5000, 5001, 5002}));
  std::string got(16, '?');
  n = 0;
  DEDYAC(JGET, ids_.lod, a, ids_.txts, 0, n, DsTexts{std::span<char>(got.data(), got.size()), 8});
  EXPECT_EQ(got, texts);
  // Appending after the reopen goes on in the last chunk's place.
  Put(JAPP, a, 1, {7});
  n = 2;
  EXPECT_EQ(Get(a, 12001, n), (std::vector<std::int32_t>{12001, 7}));
}

// With pages of 4096 the first pool has 2048 pages and the second 16.
INSTANTIATE_TEST_SUITE_P(Pools, DynReopenTest, ::testing::Values(8388608, 16 * 4096));

}  // namespace
}  // namespace dstest
