// The storage of a check run: result rows, the run's address lists, the
// usage records with their keys, and the summary that ranks them.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ds/src/dsrec.h"
#include "kolvanter/src/rowstore/rowstore.h"
#include "tests/kolvanter/src/checks/checks_fixture.h"

namespace chktest {
namespace {

// ResetTexts puts back only the text slots written through Rtxt since the
// last reset; every step of a context's life must leave its texts as a
// reset of all the slots of the positions would.
TEST(ResultTexts, AResetLeavesTheTextsAsAFullResetWould) {
  struct Step {
    std::int32_t npos;                           // reset of positions 1 to npos
    std::vector<std::pair<int, int>> written;    // (slot, position) written after it
  };
  const std::vector<Step> steps = {
      {3, {{7, 1}, {7, 2}, {7, 3}}},               // a fresh context, its texts blank
      {3, {{9, 1}, {50, 3}}},                      // the last slot of a position
      {2, {{11, 2}, {1, 5}, {22, 300}}},           // beyond the positions reset
      {10, {{21, 4}, {22, 10}}},                   // more positions than before
      {300, {{50, 300}}},                          // every position, the very last slot
      {0, {}},                                     // none
      {300, {}},
  };
  const strlib::FText<16> none("**");
  auto kept = std::make_unique<rowstore::MemberRunContext>();
  auto full = std::make_unique<rowstore::MemberRunContext>();
  int k = 0;
  for (const Step& s : steps) {
    kept->ResetTexts(s.npos);
    std::fill_n(full->rtxt.begin(), kolvanter::session::kMaxResults * s.npos, none);
    EXPECT_TRUE(kept->rtxt == full->rtxt) << "after the reset of step " << k;
    for (const auto& [j, i] : s.written) {
      const std::string t = "T" + std::to_string(k) + "-" + std::to_string(j) + "-" + std::to_string(i);
      kept->Rtxt(j, i).assign(t);
      full->Rtxt(j, i).assign(t);
    }
    ++k;
  }
  // Texts of a fresh context are blank until their first reset.
  const rowstore::MemberRunContext fresh;
  EXPECT_EQ(fresh.rtxt[0].view(), std::string(16, ' '));
}

class RunStorage : public CheckRun {
 protected:
  void SetUp() override {
    CheckRun::SetUp();
    std::string n = "RUN00001", t = strlib::Padded("stored", 72), c = strlib::Padded("API-AISC-WSD", 16),
                y = strlib::Padded("YIELD", 16), l = strlib::Padded("LOADS", 16);
    float strlim = 0.0f;
    runs::GTRUN("PUT", n, t, c, y, l, strlim, irun);
    ASSERT_GT(irun, 0);
    ctx = std::make_unique<rowstore::MemberRunContext>();
    Lines();
  }
  // The input of a row of NPOS positions, its arrays those of the fixture.
  rowstore::RowInput Input(std::int32_t npos, std::string_view limsta) {
    pvl.fill(0.0f);
    pha.fill(0.0f);
    for (int i = 0; i < npos; ++i) {
      pvl[static_cast<std::size_t>(i)] = static_cast<float>(i) / 10.0f;
      types[static_cast<std::size_t>(i)].assign("GPIPE");
      names[static_cast<std::size_t>(i)].assign("   TUBET");
    }
    return rowstore::RowInput{mem, lc, irun, npos, pvl, pha, limsta, types, names};
  }
  // A row of NPOS positions with the context's arrays; its record.
  std::int32_t Put(std::int32_t npos, std::string_view limsta = "NORMAL") {
    std::int32_t irow = -1;
    rowstore::CHKPUT(Input(npos, limsta), *ctx, irow);
    return irow;
  }
  // The context of a row of three positions with texts in two of them, an
  // outcome, the Euler failure, print fields and usages.
  void FillThree() {
    Numbers(3, 4);
    ctx->Nres(2) = 2;
    ctx->Rtxt(2, 1).assign("FIRST");
    ctx->Rtxt(4, 3).assign("SECOND");
    ctx->Pmsg(3).assign(rowstore::kEulerFailure);
    ctx->Pmsg(1).assign("Outcome of position one");
    for (int j = 1; j <= 5; ++j) ctx->Ipf(1, j) = j, ctx->Ipf(2, j) = 7 - j;
    for (int i = 1; i <= 3; ++i) ctx->Ufpos(i) = 0.25f * static_cast<float>(i);
    ctx->iworst = 2;
    ctx->ufmax = 0.5f;
  }
  void Numbers(int npos, int nres) {
    const strlib::FText<16> none("**");
    ctx->rtxt.fill(none);
    for (int i = 1; i <= npos; ++i) {
      ctx->Nres(i) = nres;
      for (int j = 1; j <= nres; ++j) ctx->Resv(j, i) = static_cast<float>(10 * i + j);
    }
  }
  static std::vector<float> Reals(std::string_view f, std::int32_t rec) {
    return dbx::GetReals(dbx::Resolve(f), rec, 15000);
  }
  std::int32_t irun = -1;
  std::unique_ptr<rowstore::MemberRunContext> ctx;
  std::array<float, 300> pvl{}, pha{};
  std::array<strlib::FText<8>, 300> types{}, names{};
};

TEST_F(RunStorage, TextSlotsTakeTheirIndexInTheRow) {
  Numbers(2, 3);
  ctx->Nres(1) = 2;
  ctx->Rtxt(1, 1).assign("FIRST");
  ctx->Rtxt(3, 2).assign("SECOND");
  ctx->ufmax = 0.7f;
  const std::int32_t row = Put(2);
  EXPECT_EQ(Reals("CHK.RRS", row), (std::vector<float>{1.0f, 12, 21, 22, 2.0f}));
  EXPECT_EQ(dbx::GetTexts(dbx::Resolve("CHK.CRS"), row, 10, 16),
            (std::vector<std::string>{strlib::Padded("FIRST", 16), strlib::Padded("SECOND", 16)}));
  EXPECT_EQ(ctx->Resv(3, 2), 2.0f);  // the caller sees the index too
  EXPECT_EQ(dbx::GetReal(dbx::Resolve("CHK.USF"), row), 0.7f);
  // All numbers: no texts, the values as they were.
  Numbers(1, 2);
  const std::int32_t plain = Put(1);
  EXPECT_TRUE(dbx::GetTexts(dbx::Resolve("CHK.CRS"), plain, 10, 16).empty());
  EXPECT_EQ(Reals("CHK.RRS", plain), (std::vector<float>{11, 12}));
}

TEST_F(RunStorage, LoadCaseTypeFromTheLimitState) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"NORMAL", "OPR"}, {"STORM ", "STO"}, {"QUAKE ", "EQU"}, {"WAVES ", "WAV"}};
  for (const auto& [lim, ltp] : cases) {
    Numbers(1, 1);
    EXPECT_EQ(dbx::GetText(dbx::Resolve("CHK.LTP"), Put(1, lim), 3), ltp) << lim;
  }
}

TEST_F(RunStorage, AnEulerFailureMarksTheWholeRow) {
  Numbers(2, 1);
  ctx->Pmsg(2).assign(rowstore::kEulerFailure);
  ctx->ufmax = 3.5f;
  const std::int32_t row = Put(2);
  EXPECT_EQ(ctx->ufmax, -99.0f);
  EXPECT_EQ(dbx::GetReal(dbx::Resolve("CHK.USF"), row), -99.0f);
}

// The texts, print fields and phases of row IROW as CHKGET gives them to
// a reader whose buffers hold what an earlier row left there.
struct ReadBack {
  std::string cms = std::string(72 * 300, '#');
  std::string stp = std::string(8 * 300, '#'), snm = std::string(8 * 300, '#');
  std::vector<std::int32_t> idx = std::vector<std::int32_t>(300, 7);
  std::vector<std::int32_t> ipf = std::vector<std::int32_t>(100, 7);
  std::vector<float> pha = std::vector<float>(300, 7.0f);
};
ReadBack ReadOver(std::int32_t irow, std::size_t ipfRoom = 100) {
  ReadBack r;
  r.ipf.assign(ipfRoom, 7);
  std::int32_t imem = 0, ilcs = 0, npos = 0, wst = 0, st = 0;
  std::vector<float> pvl(300), rrs(15000), ufa(300);
  std::string ltp(3, ' '), crs(16 * 300, ' ');
  rowstore::CHKGET("MEL", imem, ilcs, irow, npos, pvl, r.pha, ltp, ds::DsTexts{r.stp, 8}, ds::DsTexts{r.snm, 8}, r.idx,
                   rrs, ds::DsTexts{crs, 16}, ds::DsTexts{r.cms, 72}, wst, ufa, r.ipf, st);
  EXPECT_EQ(st, 0);
  return r;
}

TEST_F(RunStorage, PrintFieldPairsAreStoredUpToTheLastThatNamesAField) {
  // 10 positions of 11 slots: 110 values, but room for 100 print field
  // integers.  Trailing pairs of zeros name no field and are not stored;
  // a reader finds zeros in their place.  The pairs left are stored two a
  // word after their count.
  struct Case {
    const char* what;
    std::vector<int> named;  // slots given a print field
    std::size_t stored;
  };
  const Case cases[] = {
      {"the slots of one position", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 1 + 6},
      {"a pair of zeros between named pairs", {1, 2, 4}, 1 + 2},
      {"the last pair of the room", {1, 50}, 1 + 25},
      {"none", {}, 0},
  };
  for (const Case& c : cases) {
    Numbers(10, 11);
    ctx->ipf.fill(0);
    for (const int j : c.named) ctx->Ipf(1, j) = 1 + j / 8, ctx->Ipf(2, j) = j;
    const std::int32_t row = Put(10);
    const auto ipf = dbx::GetInts(dbx::Resolve("CHK.IPF"), row, 1000);
    EXPECT_EQ(ipf.size(), c.stored) << c.what;
    EXPECT_EQ(Reals("CHK.RRS", row).size(), 110u) << c.what;
    std::vector<std::int32_t> want(100, 0);
    for (const int j : c.named) want[static_cast<std::size_t>(2 * j - 2)] = 1 + j / 8, want[static_cast<std::size_t>(2 * j - 1)] = j;
    EXPECT_EQ(ReadOver(row).ipf, want) << c.what;
  }
}

TEST_F(RunStorage, PrintFieldsAreStoredInAsFewWordsAsHoldThem) {
  // The print fields of slot after slot, eight places a line, are stored
  // as one word; others of lines and places below 256 two pairs a word
  // after their count; any others as they are.  Whichever, a reader gets
  // the pairs, and zeros past them.
  struct Case {
    const char* what;
    int npos, nres, pairs;     // the slot-after-slot pairs the context holds
    std::pair<int, int> bent;  // (slot, place): one pair changed, slot 0 for none
    std::size_t stored;
  };
  const Case cases[] = {
      {"24 slots of three lines", 3, 24, 24, {0, 0}, 1},
      {"one slot", 1, 1, 1, {0, 0}, 1},
      {"fewer pairs than slots, the rest zeros", 2, 11, 7, {0, 0}, 1},
      {"the fullest room: 50 pairs", 1, 50, 50, {0, 0}, 1},
      {"a place left out", 2, 11, 11, {9, 3}, 1 + 6},
      {"the ninth slot on the first line", 2, 11, 11, {9, 9}, 1 + 6},
      {"a place past 255", 2, 11, 11, {9, 256}, 22},
      {"the highest place a byte holds", 2, 11, 11, {11, 255}, 1 + 6},
      {"a place in the top byte of its word", 2, 11, 11, {2, 200}, 1 + 6},
  };
  for (const Case& c : cases) {
    Numbers(c.npos, c.nres);
    ctx->ipf.fill(0);
    for (int j = 1; j <= c.pairs; ++j) ctx->Ipf(1, j) = 1 + (j - 1) / 8, ctx->Ipf(2, j) = 1 + (j - 1) % 8;
    if (c.bent.first > 0) ctx->Ipf(2, c.bent.first) = c.bent.second;
    std::vector<std::int32_t> want(100, 0);
    std::copy_n(ctx->ipf.begin(), 2 * c.pairs, want.begin());
    const std::int32_t row = Put(c.npos);
    ASSERT_GT(row, 0) << c.what;
    EXPECT_EQ(dbx::GetInts(dbx::Resolve("CHK.IPF"), row, 1000).size(), c.stored) << c.what;
    EXPECT_EQ(ReadOver(row).ipf, want) << c.what;
    // A reader with room for fewer integers than the stored words gets the
    // first of them.
    EXPECT_EQ(ReadOver(row, 3).ipf, std::vector<std::int32_t>(want.begin(), want.begin() + 3)) << c.what;
  }
  // A reader with room for fewer pairs gets as many as it has room for.
  const std::vector<std::int32_t> one = {-3};
  std::array<std::int32_t, 4> room{};
  EXPECT_EQ(rowstore::PrintFieldsRead(one, room), 4u);
  EXPECT_EQ(room, (std::array<std::int32_t, 4>{1, 1, 1, 2}));
  const std::vector<std::int32_t> packed = {-3, 0x07010201, 0x0302};
  std::array<std::int32_t, 5> fewer{};
  EXPECT_EQ(rowstore::PrintFieldsRead(packed, fewer), 5u);
  EXPECT_EQ(fewer, (std::array<std::int32_t, 5>{1, 2, 1, 7, 2}));
}

TEST_F(RunStorage, PhasesAreStoredOnlyWhenOneIsNotZero) {
  // A load case without phases leaves every phase angle zero: none is
  // stored, and a reader gets zeros.  One angle that is not zero (a
  // negative zero among them) keeps them all.
  const std::vector<std::vector<float>> cases = {{0.0f, 0.0f, 0.0f}, {0.0f, 30.0f, 0.0f}, {-0.0f, 0.0f, 0.0f}};
  for (const std::vector<float>& angles : cases) {
    Numbers(3, 2);
    rowstore::RowInput in = Input(3, "NORMAL");
    std::copy(angles.begin(), angles.end(), pha.begin());
    std::int32_t row = -1;
    rowstore::CHKPUT(in, *ctx, row);
    const bool kept = std::ranges::any_of(angles, [](float a) { return std::signbit(a) || a != 0.0f; });
    EXPECT_EQ(Reals("CHK.PHA", row).size(), kept ? 3u : 0u) << angles[1];
    std::vector<float> want(300, 0.0f);
    std::copy(angles.begin(), angles.end(), want.begin());
    const ReadBack r = ReadOver(row);
    for (std::size_t i = 0; i < want.size(); ++i)
      ASSERT_EQ(std::bit_cast<std::int32_t>(r.pha[i]), std::bit_cast<std::int32_t>(want[i])) << i;
  }
}

TEST_F(RunStorage, OutcomesAreStoredInAsFewTextsAsHoldThem) {
  // A row whose outcomes are all blank stores none.  Short ones are packed,
  // each position's at one width, in as few texts of 72 characters as hold
  // the longest; a long one keeps a text a position.  Whichever, a reader
  // gets every position's outcome in its own text.
  const std::string tension = "Member under axial tensile stress - No stability check performed";
  struct Case {
    const char* what;
    int npos;
    std::vector<std::pair<int, std::string>> outcomes;  // position, text
    std::size_t stored;
  };
  const std::vector<Case> cases = {
      {"all blank", 3, {}, 0},
      {"one long", 3, {{2, tension}}, 3},
      {"short, in one text", 3, {{1, "Stab"}, {3, "**Fail**"}}, 1},
      {"the last position's, at the end of the text", 10, {{10, "*******"}}, 1},
      {"fourteen characters at ten positions", 10, {{1, "Stab"}, {4, " Yield at end2"}, {10, "Stab"}}, 2},
      {"every position's, to the width", 10,
       {{1, "Stab  1"}, {2, "Stab  2"}, {3, "Stab  3"}, {4, "Stab  4"}, {5, "Stab  5"},
        {6, "Stab  6"}, {7, "Stab  7"}, {8, "Stab  8"}, {9, "Stab  9"}, {10, "Stab 10"}}, 1},
      {"one position", 1, {{1, "Stab"}}, 1},
      {"36 characters at two positions", 2, {{1, std::string(35, 'a') + "b"}, {2, "c"}}, 1},
      {"37 characters at two positions", 2, {{1, std::string(36, 'a') + "b"}, {2, "c"}}, 2},
  };
  for (const Case& c : cases) {
    Numbers(c.npos, 2);
    for (int i = 1; i <= c.npos; ++i) ctx->Pmsg(i).assign("");
    for (const auto& [i, t] : c.outcomes) ctx->Pmsg(i).assign(t);
    const std::int32_t row = Put(c.npos);
    EXPECT_EQ(dbx::GetTexts(dbx::Resolve("CHK.CMS"), row, 300, 72).size(), c.stored) << c.what;
    std::string want(72 * 300, ' ');
    for (const auto& [i, t] : c.outcomes) want.replace(72 * static_cast<std::size_t>(i - 1), t.size(), t);
    EXPECT_EQ(ReadOver(row).cms, want) << c.what;
  }
}

TEST_F(RunStorage, SectionsAreStoredOnceWhenEveryPositionHasTheFirstOnes) {
  // Along a member of one section every position has the same section type
  // and name: each is stored once.  A position of another type or name
  // keeps one of each a position.  Whichever, a reader gets every
  // position's section.
  struct Case {
    const char* what;
    int npos;
    std::vector<std::pair<int, std::pair<std::string, std::string>>> other;  // position, type and name
    std::size_t stored;
  };
  const std::vector<Case> cases = {
      {"one section, three positions", 3, {}, 1},
      {"one section, ten positions", 10, {}, 1},
      {"another name at the second position", 3, {{2, {"GPIPE", "   TUBEU"}}}, 3},
      {"another type at the last position", 3, {{3, {"BOX", "   TUBET"}}}, 3},
      {"one position", 1, {}, 1},
  };
  for (const Case& c : cases) {
    Numbers(c.npos, 2);
    const rowstore::RowInput in = Input(c.npos, "NORMAL");
    for (const auto& [i, section] : c.other) {
      types[static_cast<std::size_t>(i - 1)].assign(section.first);
      names[static_cast<std::size_t>(i - 1)].assign(section.second);
    }
    std::int32_t row = -1;
    rowstore::CHKPUT(in, *ctx, row);
    ASSERT_GT(row, 0) << c.what;
    EXPECT_EQ(dbx::GetTexts(dbx::Resolve("CHK.STP"), row, 300, 8).size(), c.stored) << c.what;
    EXPECT_EQ(dbx::GetTexts(dbx::Resolve("CHK.SNM"), row, 300, 8).size(), c.stored) << c.what;
    const ReadBack r = ReadOver(row);
    for (int i = 0; i < c.npos; ++i) {
      const auto k = static_cast<std::size_t>(i);
      EXPECT_EQ(r.stp.substr(8 * k, 8), types[k].view()) << c.what << ", position " << i + 1;
      EXPECT_EQ(r.snm.substr(8 * k, 8), names[k].view()) << c.what << ", position " << i + 1;
    }
  }
}

TEST_F(RunStorage, ValueCountsAreStoredOnceWhenEveryPositionHasTheFirstOnes) {
  // Every position of most checks has as many values: the count is stored
  // once.  A position of another count keeps one a position.  Whichever,
  // a reader gets every position's count.
  struct Case {
    const char* what;
    std::vector<std::int32_t> counts;  // a position's values
    std::size_t stored;
  };
  const std::vector<Case> cases = {
      {"as many at three positions", {4, 4, 4}, 1},
      {"fewer at the last position", {4, 4, 2}, 3},
      {"none at the first position", {0, 3, 3}, 3},
      {"one position", {5}, 1},
  };
  for (const Case& c : cases) {
    const int npos = static_cast<int>(c.counts.size());
    Numbers(npos, 5);
    for (int i = 1; i <= npos; ++i) ctx->Nres(i) = c.counts[static_cast<std::size_t>(i - 1)];
    const std::int32_t row = Put(npos);
    ASSERT_GT(row, 0) << c.what;
    EXPECT_EQ(dbx::GetInts(dbx::Resolve("CHK.IDX"), row, 300).size(), c.stored) << c.what;
    const ReadBack r = ReadOver(row);
    EXPECT_EQ(std::vector<std::int32_t>(r.idx.begin(), r.idx.begin() + npos), c.counts) << c.what;
  }
}

// Every field of row REC as text, for comparing two rows.
std::vector<std::string> RowFields(std::int32_t rec) {
  std::vector<std::string> f;
  const auto add = [&f](auto values) {
    std::string s;
    for (const auto& v : values) s += std::to_string(v) + " ";
    f.push_back(s);
  };
  for (std::string_view n : {"CHK.PVL", "CHK.PHA", "CHK.RRS", "CHK.UFA"}) add(dbx::GetReals(dbx::Resolve(n), rec, 15000));
  for (std::string_view n : {"CHK.IDX", "CHK.IPF"}) add(dbx::GetInts(dbx::Resolve(n), rec, 15000));
  add(dbx::GetPair(dbx::Resolve("CHK.NAM"), rec, -1));
  for (const auto& [n, len] : {std::pair<std::string_view, int>{"CHK.STP", 8}, {"CHK.SNM", 8}, {"CHK.CMS", 72}, {"CHK.CRS", 16}})
    for (const std::string& t : dbx::GetTexts(dbx::Resolve(n), rec, 300, len)) f.push_back(t);
  f.push_back(dbx::GetText(dbx::Resolve("CHK.LTP"), rec, 3));
  add(std::vector<std::int32_t>{dbx::GetInt(dbx::Resolve("CHK.POS"), rec), dbx::GetInt(dbx::Resolve("CHK.WST"), rec)});
  add(std::vector<float>{dbx::GetReal(dbx::Resolve("CHK.USF"), rec)});
  return f;
}

TEST_F(RunStorage, ARowStoredFromACopyOfItsFieldsIsTheRowOfTheContext) {
  // A worker process hands the run's process the fields of a row, which it
  // stores from its own copy of them: the row must be CHKPUT's.
  FillThree();
  const std::int32_t direct = Put(3, "STORM ");
  FillThree();
  rowstore::ChkRowView row = rowstore::ChkRowOf(Input(3, "STORM "), *ctx);
  EXPECT_EQ(ctx->ufmax, -99.0f);  // the context as CHKPUT leaves it
  EXPECT_EQ(row.ufmax, -99.0f);
  // The copy, and the context spoiled before the row is stored from it.
  const std::vector<std::int32_t> nres(row.nres.begin(), row.nres.end()), ipf(row.ipf.begin(), row.ipf.end());
  const std::vector<float> vpvl(row.pvl.begin(), row.pvl.end()), vpha(row.pha.begin(), row.pha.end()),
      ufa(row.ufa.begin(), row.ufa.end()), rrs(row.rrs.begin(), row.rrs.end());
  const std::vector<char> stp(row.stp.begin(), row.stp.end()), snm(row.snm.begin(), row.snm.end()),
      cms(row.cms.begin(), row.cms.end()), crs(row.crs.begin(), row.crs.end());
  *ctx = rowstore::MemberRunContext{};
  pvl.fill(9.0f);
  row.nres = nres, row.ipf = ipf, row.pvl = vpvl, row.pha = vpha, row.ufa = ufa, row.rrs = rrs;
  row.stp = stp, row.snm = snm, row.cms = cms, row.crs = crs;
  std::int32_t copied = -1;
  rowstore::ChkRowStore(row, copied);
  ASSERT_GT(copied, 0);
  ASSERT_NE(copied, direct);
  EXPECT_EQ(RowFields(copied), RowFields(direct));
  EXPECT_EQ(dbx::GetTexts(dbx::Resolve("CHK.CRS"), copied, 10, 16),
            (std::vector<std::string>{strlib::Padded("FIRST", 16), strlib::Padded("SECOND", 16)}));
  EXPECT_EQ(dbx::GetText(dbx::Resolve("CHK.LTP"), copied, 3), "STO");
}

TEST_F(RunStorage, ARowStoredFromItsWordsIsTheRowOfTheContext) {
  // A worker process hands the run's process a row in the words the
  // database holds it in, which it stores from its own copy of them.
  FillThree();
  const std::int32_t direct = Put(3, "QUAKE ");
  FillThree();
  rowstore::ChkStoredRow made;
  rowstore::ChkRowEncode(rowstore::ChkRowOf(Input(3, "QUAKE "), *ctx), made);
  EXPECT_EQ(made.words.size(), made.Layout().size);
  rowstore::ChkStoredRow copy;
  copy.npos = made.npos, copy.ntot = made.ntot, copy.ntxt = made.ntxt, copy.nipf = made.nipf, copy.nout = made.nout,
  copy.npha = made.npha, copy.nsec = made.nsec, copy.nidx = made.nidx;
  copy.words = made.words;
  *ctx = rowstore::MemberRunContext{};
  made = rowstore::ChkStoredRow{};
  std::int32_t copied = -1;
  rowstore::ChkStoredStore(copy, copied);
  ASSERT_GT(copied, 0);
  ASSERT_NE(copied, direct);
  EXPECT_EQ(RowFields(copied), RowFields(direct));
  EXPECT_EQ(dbx::GetText(dbx::Resolve("CHK.LTP"), copied, 3), "EQU");
  // Words that are not those its counts give store no row.
  std::int32_t rows = 0, after = 0;
  ds::DSNREC(dbx::Resolve("CHK").tab, rows);
  copy.words.pop_back();
  std::int32_t none = 0;
  rowstore::ChkStoredStore(copy, none);
  EXPECT_EQ(none, -1);
  // Nor do more outcome texts than positions, or the phases or sections
  // of some positions but neither one nor all.
  copy.words.push_back(0);
  for (const auto& [part, count] : {std::pair{&rowstore::ChkStoredRow::nout, 4}, std::pair{&rowstore::ChkStoredRow::npha, 1},
                                    std::pair{&rowstore::ChkStoredRow::nsec, 2}, std::pair{&rowstore::ChkStoredRow::nsec, 0},
                                    std::pair{&rowstore::ChkStoredRow::nidx, 2}}) {
    rowstore::ChkStoredRow bad = copy;
    bad.*part = count;
    bad.words.resize(bad.Layout().size);
    rowstore::ChkStoredStore(bad, none);
    EXPECT_EQ(none, -1);
  }
  ds::DSNREC(dbx::Resolve("CHK").tab, after);
  EXPECT_EQ(after, rows);
}

TEST_F(RunStorage, ARowsRecordMadeByAWorkerIsTheRowOfTheContext) {
  // A worker makes the record of each row, over the one before, and the
  // run's process only puts it in its place.
  const auto view = [](const ds::DsRecordImage& image) {
    const std::span<const std::int32_t> body = std::span<const std::int32_t>(image.words).subspan(5, image.words.size() - 6);
    return ds::DsImageView{image.slot, image.gen, image.idtab, static_cast<std::int32_t>(image.words.size()),
                           {reinterpret_cast<const char*>(body.data()), 4 * body.size()}};
  };
  rowstore::ChkImageMaker images;
  const ds::DsRecordImage* image = nullptr;
  rowstore::ChkStoredRow made;
  for (const float usage : {0.5f, 0.75f}) {
    FillThree();
    ctx->Ufpos(1) = usage;
    const std::int32_t direct = Put(3, "QUAKE ");
    FillThree();
    ctx->Ufpos(1) = usage;
    rowstore::ChkRowEncode(rowstore::ChkRowOf(Input(3, "QUAKE "), *ctx), made);
    image = images.Make(made);
    ASSERT_NE(image, nullptr);
    std::int32_t stored = -1;
    ASSERT_TRUE(rowstore::ChkImageStore(view(*image), stored));
    ASSERT_GT(stored, 0);
    ASSERT_NE(stored, direct);
    EXPECT_EQ(RowFields(stored), RowFields(direct)) << usage;
  }
  // The record of another table is not stored as a row.
  std::int32_t rows = 0, after = 0;
  ds::DSNREC(dbx::Resolve("CHK").tab, rows);
  ds::DsImageView other = view(*image);
  other.idtab = dbx::Resolve("RUN.NAM").tab;
  std::int32_t none = 0;
  EXPECT_FALSE(rowstore::ChkImageStore(other, none));
  EXPECT_EQ(none, -1);
  // Nor is a row whose words are not those its counts give made.
  made.words.pop_back();
  EXPECT_EQ(images.Make(made), nullptr);
  ds::DSNREC(dbx::Resolve("CHK").tab, after);
  EXPECT_EQ(after, rows);
}

TEST_F(RunStorage, TheRowOfAContextAlreadyIndexedIsTheSameRow) {
  // A fatigue worker whose row's record cannot be made sends the context
  // the row writer has indexed, which the run's process then stores.
  FillThree();
  rowstore::ChkStoredRow first, again;
  rowstore::ChkRowEncode(rowstore::ChkRowOf(Input(3, "STORM "), *ctx), first);
  rowstore::ChkRowEncode(rowstore::ChkRowOf(Input(3, "STORM "), *ctx), again);
  EXPECT_EQ(again.words, first.words);
  EXPECT_EQ(ctx->ufmax, -99.0f);
}

TEST_F(RunStorage, ValuesEveryPositionHoldsAlikeAreStoredOnce) {
  // A slot whose value (its bits) is the same at every position keeps one
  // value for all of them, where that saves more words than the mask of
  // such slots (a word for 32 slots) takes.  Whichever, a reader gets every
  // position's values and counts as the check left them.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    int npos, nres;
    std::vector<std::pair<int, float>> alike;        // slot, its value at every position
    std::vector<std::array<float, 3>> set;           // position, slot, value, after them
    std::vector<std::int32_t> counts;                // each position's, when not all NRES
    std::size_t values, idx;                         // the words stored
  };
  const std::vector<Case> cases = {
      {"eight of eleven slots at ten positions", 10, 11,
       {{2, 1.1e-3f}, {3, -2.3e7f}, {6, 1.8e5f}, {7, 1.0f}, {8, 2.5e8f}, {9, 3.0e8f}, {10, 3.0e8f}, {11, 1.7e8f}},
       {}, {}, 8 + 10 * 3, 2},
      {"none alike", 10, 11, {}, {}, {}, 110, 1},
      {"one alike at two positions, which saves no more than its mask", 2, 4, {{1, 5.0f}}, {}, {}, 8, 1},
      {"two alike at two positions", 2, 4, {{1, 5.0f}, {4, 6.0f}}, {}, {}, 2 + 2 * 2, 2},
      {"slots past the first 32: two mask words", 3, 40, {{35, 1.0f}, {40, 2.0f}}, {}, {}, 2 + 3 * 38, 3},
      {"the same not-a-number", 3, 2, {{2, nan}}, {}, {}, 1 + 3, 2},
      {"a negative zero among zeros", 3, 2, {{1, 0.0f}, {2, 7.0f}}, {{2, 1, -0.0f}}, {}, 1 + 3, 2},
      {"a position of fewer values", 3, 4, {{1, 5.0f}, {2, 5.0f}}, {}, {4, 4, 3}, 11, 3},
      {"one position", 1, 4, {{1, 5.0f}, {2, 5.0f}}, {}, {}, 4, 1},
      {"eleven slots at 200 positions: more than 2,000 values", 200, 11, {{2, 1.0f}}, {}, {}, 1 + 200 * 10, 2},
  };
  for (const Case& c : cases) {
    Numbers(c.npos, c.nres);
    for (int i = 1; i <= c.npos; ++i) {
      for (const auto& [j, v] : c.alike) ctx->Resv(j, i) = v;
      if (!c.counts.empty()) ctx->Nres(i) = c.counts[static_cast<std::size_t>(i - 1)];
    }
    for (const auto& [i, j, v] : c.set) ctx->Resv(static_cast<int>(j), static_cast<int>(i)) = v;
    std::vector<std::int32_t> wantBits, wantCounts;
    for (int i = 1; i <= c.npos; ++i) {
      wantCounts.push_back(ctx->Nres(i));
      for (int j = 1; j <= ctx->Nres(i); ++j) wantBits.push_back(std::bit_cast<std::int32_t>(ctx->Resv(j, i)));
    }
    const std::int32_t row = Put(c.npos);
    ASSERT_GT(row, 0) << c.what;
    EXPECT_EQ(Reals("CHK.RRS", row).size(), c.values) << c.what;
    EXPECT_EQ(dbx::GetInts(dbx::Resolve("CHK.IDX"), row, 300).size(), c.idx) << c.what;
    const Row r = ReadRow(row);
    EXPECT_EQ(std::vector<std::int32_t>(r.idx.begin(), r.idx.begin() + c.npos), wantCounts) << c.what;
    std::vector<std::int32_t> bits;
    for (std::size_t k = 0; k < wantBits.size(); ++k) bits.push_back(std::bit_cast<std::int32_t>(r.rrs[k]));
    EXPECT_EQ(bits, wantBits) << c.what;
    // The reader of a row's values alone (the result display's) gives
    // them all, however many.
    bits.clear();
    for (const float v : RowValues(row)) bits.push_back(std::bit_cast<std::int32_t>(v));
    EXPECT_EQ(bits, wantBits) << c.what;
  }
}

TEST_F(RunStorage, AHandedOverRowWhoseMaskDoesNotFitItsValuesIsNotStored) {
  // Three positions of four values, the first two alike: kept once.
  const auto fill = [this] {
    Numbers(3, 4);
    for (int i = 1; i <= 3; ++i) ctx->Resv(1, i) = 5.0f, ctx->Resv(2, i) = 6.0f;
  };
  fill();
  const std::int32_t direct = Put(3);
  fill();
  rowstore::ChkStoredRow made;
  rowstore::ChkRowEncode(rowstore::ChkRowOf(Input(3, "NORMAL"), *ctx), made);
  ASSERT_EQ(made.nmask, 1);
  ASSERT_EQ(made.ntot, 2 + 3 * 2);
  std::int32_t copied = -1;
  rowstore::ChkStoredStore(made, copied);
  ASSERT_GT(copied, 0);
  EXPECT_EQ(RowFields(copied), RowFields(direct));
  std::int32_t rows = 0, after = 0;
  ds::DSNREC(dbx::Resolve("CHK").tab, rows);
  const std::size_t idx = made.Layout().idx;
  struct Bad {
    const char* what;
    void (*spoil)(rowstore::ChkStoredRow&, std::size_t idx);
  };
  const Bad bad[] = {
      {"a value more than the mask leaves", [](rowstore::ChkStoredRow& r, std::size_t) { ++r.ntot; }},
      {"a mask naming a slot past the count", [](rowstore::ChkStoredRow& r, std::size_t at) { r.words[at + 1] |= 1 << 4; }},
      {"a mask after a count that is not negative", [](rowstore::ChkStoredRow& r, std::size_t at) { r.words[at] = 4; }},
      {"a negative count without a mask", [](rowstore::ChkStoredRow& r, std::size_t) { r.nmask = 0; }},
      {"a mask with a count for each position", [](rowstore::ChkStoredRow& r, std::size_t) { r.nidx = 3; }},
      {"more mask words than a row has slots for", [](rowstore::ChkStoredRow& r, std::size_t) { r.nmask = 3; }},
  };
  for (const Bad& b : bad) {
    rowstore::ChkStoredRow r = made;
    b.spoil(r, idx);
    r.words.resize(r.Layout().size);
    std::int32_t none = 0;
    rowstore::ChkStoredStore(r, none);
    EXPECT_EQ(none, -1) << b.what;
  }
  ds::DSNREC(dbx::Resolve("CHK").tab, after);
  EXPECT_EQ(after, rows);
}

TEST_F(RunStorage, RunListsAppendTheirKindOnly) {
  const std::vector<std::int32_t> a = {5, 6, 7};
  rowstore::RUNARR("XYZ", irun, a, 3);
  EXPECT_TRUE(RunList("RUN.RES").empty());
  rowstore::RUNARR("RES", irun, a, 2);
  rowstore::RUNARR("RES", irun, a, 3);
  EXPECT_EQ(RunList("RUN.RES"), (std::vector<std::int32_t>{5, 6, 5, 6, 7}));
  EXPECT_EQ(a.size(), 3u);
  // A pending list writes itself at its batch size and when flushed.
  rowstore::RunList pending("MEM", 2);
  for (std::int32_t m : {1, 2, 3}) pending.Add(irun, m);
  EXPECT_EQ(RunList("RUN.MEM"), (std::vector<std::int32_t>{1, 2}));
  pending.Flush(irun);
  EXPECT_EQ(RunList("RUN.MEM"), (std::vector<std::int32_t>{1, 2, 3}));
}

TEST(UsageKeys, NormalisedByTheLargestUsageFactor) {
  struct Case {
    float u, umax;
    std::int32_t key;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      {0.5f, 2.0f, 250000000},  {2.0f, 2.0f, 1000000000}, {-99.0f, 99.0f, 2000000000},
      {-0.1f, 2.0f, 2000000000}, {0.25f, 0.0f, 2500000},   // no largest: 100
      {nan, 2.0f, 2000000000},  {inf, 2.0f, 2000000000},   // no number: with the failures
  };
  for (const Case& c : cases) EXPECT_EQ(rowstore::UsageKey(c.u, c.umax), c.key) << c.u << " " << c.umax;
}

TEST_F(RunStorage, UsageRecordsAndTheLargestUsageFactor) {
  float umax = 0.0f;
  rowstore::USENUL("MEMBER", "NULL", "MEMB0001", "LCASE001", 0.0f, 7, umax);
  std::int32_t n = 0;
  ds::DSNREC(dbx::Resolve("USE").tab, n);
  EXPECT_EQ(n, 0);
  rowstore::USENUL("MEMBER", "NULL", "MEMB0001", "LCASE001", 0.4f, 7, umax);
  EXPECT_EQ(umax, 0.4f);
  rowstore::USENUL("JOINT", "   J0001", "MEMB0002", "LCASE001", -99.0f, 8, umax);
  EXPECT_EQ(umax, 99.0f);
  ds::DSNREC(dbx::Resolve("USE").tab, n);
  EXPECT_EQ(n, 2);
}

class RunSummary : public RunStorage {
 protected:
  // Usage records of members M1.. with the usage factors given, rows 101..
  void Records(std::vector<float> ufs) {
    for (std::size_t k = 0; k < ufs.size(); ++k) {
      const std::string m = "      M" + std::to_string(k + 1);
      rowstore::USENUL("MEMBER", "NULL", m, "LCASE001", ufs[k], 101 + static_cast<std::int32_t>(k), umax);
    }
  }
  void Message(std::string_view text) {
    std::string e = strlib::Padded(text, 60);
    std::int32_t n = 1;
    const dbx::Fld f = dbx::Resolve("RUN.MSG");
    ds::DEDYAC(ds::JAPP, f.tab, irun, f.fld, 0, n, ds::DsTexts{e, 60});
  }
  float umax = 0.0f;
};

TEST_F(RunSummary, FailuresFirstTheEulerMarkAboveAll) {
  Records({0.5f, -99.0f, 1.0f, 1.2f});
  Message("Member MEMB0009 cannot be code checked");
  runs::RUNSUM("MEMBER", irun, umax, strlib::kFalse);
  const auto lines = Lines();
  const std::vector<std::string> body(lines.begin() + 7, lines.begin() + 10);
  EXPECT_EQ(body, (std::vector<std::string>{
                      "|        M2   |  LCASE001   | ** Euler stress exceeded ** |",
                      "|        M4   |  LCASE001   |     1.200   |  ** Fail **   |",
                      "|---------------------------------------------------------|"}))
      << ::testing::PrintToString(lines);
  EXPECT_TRUE(Has(lines, "Member MEMB0009 cannot be code checked"));
  EXPECT_FALSE(Has(lines, "All members that have been checked have passed the Code check"));
  EXPECT_EQ(dbx::GetInt(dbx::Resolve("RUN.NFL"), irun), 2);
  EXPECT_EQ(RunList("RUN.RWS"), (std::vector<std::int32_t>{102, 104, 103, 101}));
  EXPECT_EQ(RunList("RUN.WST"), (std::vector<std::int32_t>{101, 102, 103, 104}));
  std::int32_t n = 9;
  ds::DSNREC(dbx::Resolve("USE").tab, n);
  EXPECT_EQ(n, 0);
}

TEST_F(RunSummary, AUsageFactorThatIsNoNumberRanksAsAFailure) {
  Records({0.5f, std::numeric_limits<float>::quiet_NaN()});
  runs::RUNSUM("MEMBER", irun, umax, strlib::kFalse);
  EXPECT_EQ(Level("Note: Member       M2, load case LCASE001, usage factor is not a number"), 2);
  const auto lines = Lines();
  EXPECT_FALSE(Has(lines, "All members that have been checked have passed the Code check"));
  EXPECT_EQ(dbx::GetInt(dbx::Resolve("RUN.NFL"), irun), 1);
  EXPECT_EQ(RunList("RUN.RWS"), (std::vector<std::int32_t>{102, 101}));
}

TEST_F(RunSummary, WithoutUsageRecordsTheCheckTypeSaysWhy) {
  setlb::DACHTC("CHECK TYPE", "STABILITY");
  Message("Member MEMB0009 has section type USYI and cannot be checked");
  runs::RUNSUM("MEMBER", irun, umax, strlib::kFalse);
  const auto lines = Lines();
  const std::vector<std::string> tail(lines.begin() + 7, lines.begin() + 12);
  EXPECT_EQ(tail, (std::vector<std::string>{
                      "", "Each member checked for each loadcase is under axial tension",
                      "and Stability usage factors were not necessary to compute", "",
                      "Member MEMB0009 has section type USYI and cannot be checked"}))
      << ::testing::PrintToString(lines);
  EXPECT_EQ(umax, 100.0f);
}

TEST_F(RunSummary, AQuietJointRunRanksWithoutTable) {
  dbx::PutInt(dbx::Resolve("RUN.NFL"), irun, 5);
  rowstore::USENUL("JOINT", "   J0001", "MEMB0001", "LCASE001", 1.5f, 201, umax);
  rowstore::USENUL("JOINT", "   J0002", "MEMB0002", "LCASE001", 0.5f, 202, umax);
  runs::RUNSUM("JOINT", irun, umax, strlib::kTrue);
  EXPECT_TRUE(Lines().empty());
  EXPECT_EQ(dbx::GetInt(dbx::Resolve("RUN.NFL"), irun), 5);
  EXPECT_EQ(RunList("RUN.RWS"), (std::vector<std::int32_t>{201, 202}));
  EXPECT_TRUE(RunList("RUN.WST").empty());
}

}  // namespace
}  // namespace chktest
