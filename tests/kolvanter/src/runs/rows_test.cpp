// The reading of a code-check result row and the choice of the positions a
// print shows.
#include <algorithm>
#include <bit>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kolvanter/src/rowstore/rowstore.h"
#include "kolvanter/src/runs/runs.h"
#include "tests/kolvanter/src/runs/runs_fixture.h"

namespace runstest {
namespace {

constexpr std::string_view kEuler = "**Fail** Euler buckling stress exceeded";
constexpr std::string_view kAbove = "Member above M.W.L - No hydrostatic check performed";
constexpr std::int32_t T = -1, F = 0;

struct Filtered {
  std::vector<std::int32_t> skip;
  std::int32_t keep = 9;
  std::vector<std::string> outcomes;
};

Filtered Filter(std::string_view order, std::string_view range, std::vector<float> lim,
                const std::vector<float>& uf, const std::vector<std::string_view>& out,
                std::int32_t worst) {
  Filtered r;
  std::string texts;
  for (std::string_view o : out) texts += strlib::Padded(o, 72);
  r.skip.assign(uf.size(), 5);
  lim.resize(2, 0.0f);
  rowstore::CHKFTX(order, range, lim, static_cast<std::int32_t>(uf.size()), ds::DsTexts{texts, 72},
               uf, worst, r.skip, r.keep);
  for (std::size_t k = 0; k < uf.size(); ++k)
    r.outcomes.emplace_back(strlib::Trimmed(std::string_view(texts).substr(k * 72, 72)));
  return r;
}

TEST(PrintFilter, SelectedMembersShowEveryPositionInTheRange) {
  const Filtered r = Filter("MEL", "ABOVE", {0.8f}, {0.5f, 0.85f, -99.0f, 0.3f},
                            {"", "", "", kAbove}, 2);
  EXPECT_EQ(r.skip, (std::vector<std::int32_t>{T, F, F, F}));
  EXPECT_EQ(r.keep, T);
  EXPECT_EQ(r.outcomes[2], kEuler);
  EXPECT_EQ(r.outcomes[3], kAbove);
  // A position at -99 with an outcome of its own keeps it.
  EXPECT_EQ(Filter("MEL", "ABOVE", {0.8f}, {-99.0f}, {"**Fail**"}, 1).outcomes[0], "**Fail**");
}

TEST(PrintFilter, WorstLoadCaseShowsAtMostTheWorstPosition) {
  const std::vector<float> uf = {0.3f, 0.6f, 0.2f};
  const std::vector<std::string_view> plain = {"", "**Fail**", "        "};
  const Filtered mwl = Filter("MWL", "ABOVE", {0.8f}, uf, plain, 2);
  EXPECT_EQ(mwl.skip, (std::vector<std::int32_t>{T, T, T}));
  EXPECT_EQ(mwl.keep, F);
  const Filtered mws = Filter("MWS", "ABOVE", {0.8f}, uf, plain, 2);
  EXPECT_EQ(mws.skip, (std::vector<std::int32_t>{T, T, T}));
  EXPECT_EQ(mws.keep, T);
  // In the range, only the worst position is shown.
  const Filtered hit = Filter("MWL", "ABOVE", {0.5f}, uf, plain, 2);
  EXPECT_EQ(hit.skip, (std::vector<std::int32_t>{T, F, T}));
  EXPECT_EQ(hit.keep, T);
}

TEST(PrintFilter, AnEulerFailureIsShownAloneAndEndsTheRow) {
  const Filtered r = Filter("MWS", "ABOVE", {0.8f}, {0.2f, 0.9f, 1.2f}, {kEuler, "", ""}, 3);
  EXPECT_EQ(r.skip, (std::vector<std::int32_t>{F, T, T}));
  // Found after the worst position, it takes the worst position's place.
  const Filtered late = Filter("MWL", "ABOVE", {0.8f}, {1.2f, -99.0f}, {"", ""}, 1);
  EXPECT_EQ(late.skip, (std::vector<std::int32_t>{T, F}));
}

TEST(PrintFilter, TheOrderingsDifferAtTheBoundsOfTheRange) {
  struct Case {
    std::string_view order, range;
    std::vector<float> lim;
    float uf;
    std::int32_t skip;
  };
  const Case cases[] = {
      {"MWL", "BELOW", {0.5f}, 0.0f, F},          {"MEL", "BELOW", {0.5f}, 0.0f, T},
      {"MWS", "BETWEEN", {0.5f, 0.8f}, 0.8f, F},  {"MEL", "BETWEEN", {0.5f, 0.8f}, 0.8f, T},
      {"MEL", "BETWEEN", {0.5f, 0.8f}, 0.5f, F},  {"FEL", "BELOW", {0.5f}, 0.49f, F},
      {"MEL", "ABOVE", {0.8f}, 0.8f, F},          {"JWL", "OTHER", {0.5f, 0.8f}, 0.8f, F},
      {"MWL", "BELOW", {0.5f}, 0.5f, T},          {"MWL", "ABOVE", {0.8f}, -0.1f, F},
  };
  for (const Case& c : cases) {
    const Filtered r = Filter(c.order, c.range, c.lim, {0.1f, c.uf}, {"x long outcome", ""}, 2);
    EXPECT_EQ(r.skip[1], c.skip) << c.order << " " << c.range << " " << c.uf;
  }
}

// The row writer's indexing of a row: its texts numbered in position-then-
// slot order into their slots, and the usage -99 when, and only when, a
// position's outcome is the Euler failure (trailing blanks or NULs aside).
TEST(RowTexts, TextsAreNumberedAndOnlyTheEulerFailureMarksTheRow) {
  struct Case {
    std::string_view outcome;  // of position 2
    char tail;                 // the character after the text
    bool failed;
  };
  const Case cases[] = {
      {"", ' ', false},
      {kEuler, ' ', true},
      {kEuler, '\0', true},
      {"**Fail**", ' ', false},
      {kEuler.substr(1), ' ', false},
      {kEuler.substr(0, kEuler.size() - 1), ' ', false},
      {kEuler, 'x', false},
      {kAbove, ' ', false},
  };
  for (const Case& k : cases) {
    auto c = std::make_unique<rowstore::MemberRunContext>();
    c->ufmax = 0.7f;
    for (auto& t : c->rtxt) t.assign("**");
    for (int i = 1; i <= 2; ++i) c->Nres(i) = 3;
    c->Rtxt(2, 1).assign("HOT-A");
    c->Rtxt(1, 2).assign("HOT-B");
    c->Rtxt(3, 2).assign("HOT-C");
    std::string out(k.outcome);
    if (out.size() < 72) out += k.tail;
    c->Pmsg(2).assign(out);
    std::vector<char> texts;
    rowstore::ChkIndexTexts(*c, 2, &texts);
    EXPECT_EQ(c->ufmax, k.failed ? -99.0f : 0.7f) << k.outcome << "|" << static_cast<int>(k.tail);
    EXPECT_EQ(std::string_view(texts.data(), texts.size()),
              strlib::Padded("HOT-A", 16) + strlib::Padded("HOT-B", 16) + strlib::Padded("HOT-C", 16));
    EXPECT_EQ(c->Resv(2, 1), 1.0f);
    EXPECT_EQ(c->Resv(1, 2), 2.0f);
    EXPECT_EQ(c->Resv(3, 2), 3.0f);
  }
}

// A text the same as one before it in the row takes that one's index and
// is kept once; so is one that repeats any of the first sixteen texts that
// differ, while a repeat of a later one is kept again under a new index.
TEST(RowTexts, ATextMetBeforeInTheRowTakesItsIndex) {
  struct Case {
    const char* what;
    std::vector<std::string> slots;  // the texts of position 1's slots, then position 2's
    std::vector<float> index;        // the index each slot takes
    std::size_t kept;                // texts kept
  };
  std::vector<std::string> many;
  std::vector<float> manyIndex;
  for (int k = 1; k <= 17; ++k) many.push_back("HOT-" + std::to_string(k)), manyIndex.push_back(static_cast<float>(k));
  many.insert(many.end(), {"HOT-1", "HOT-16", "HOT-17"});
  manyIndex.insert(manyIndex.end(), {1.0f, 16.0f, 18.0f});
  const std::vector<Case> cases = {
      {"blank at both positions", {"", "", "", ""}, {1, 1, 1, 1}, 1},
      {"repeated after others", {"HOT-A", "HOT-B", "HOT-A", "HOT-C"}, {1, 2, 1, 3}, 3},
      {"only their case differs", {"hot-a", "HOT-A", "hot-a", "HOT-A"}, {1, 2, 1, 2}, 2},
      {"more than sixteen", many, manyIndex, 18},
  };
  for (const Case& k : cases) {
    auto c = std::make_unique<rowstore::MemberRunContext>();
    for (auto& t : c->rtxt) t.assign("**");
    const int per = static_cast<int>(k.slots.size() / 2);
    for (int i = 1; i <= 2; ++i) c->Nres(i) = per;
    for (int i = 1; i <= 2; ++i)
      for (int j = 1; j <= per; ++j) c->Rtxt(j, i).assign(k.slots[static_cast<std::size_t>((i - 1) * per + j - 1)]);
    std::vector<char> texts;
    rowstore::ChkIndexTexts(*c, 2, &texts);
    ASSERT_EQ(texts.size(), 16 * k.kept) << k.what;
    for (int i = 1; i <= 2; ++i)
      for (int j = 1; j <= per; ++j) {
        const auto at = static_cast<std::size_t>((i - 1) * per + j - 1);
        ASSERT_EQ(c->Resv(j, i), k.index[at]) << k.what << " " << at;
        const auto kept = static_cast<std::size_t>(k.index[at]) - 1;
        EXPECT_EQ(std::string_view(texts.data() + 16 * kept, 16), strlib::Padded(k.slots[at], 16)) << k.what << " " << at;
      }
  }
}

// After the texts are put back to "**" for the next load case, those the
// check then writes are found at whatever slot they stand, and those of
// the case before are gone.
TEST(RowTexts, TheTextsWrittenSinceTheResetAreTheRowsTexts) {
  auto c = std::make_unique<rowstore::MemberRunContext>();
  for (int i = 1; i <= 2; ++i) c->Nres(i) = 9;
  c->Rtxt(9, 1).assign("OLD-A");
  c->Rtxt(4, 2).assign("OLD-B");
  struct Write {
    int j, i;
    const char* text;
  };
  const std::vector<std::vector<Write>> cases = {
      {{7, 1, "HOT-A"}, {2, 2, "HOT-B"}}, {{1, 1, "HOT-C"}}, {{9, 2, "HOT-D"}, {3, 2, "HOT-E"}}, {}};
  for (std::size_t k = 0; k < cases.size(); ++k) {
    c->ResetTexts(2);
    std::string want;
    for (const Write& w : cases[k]) c->Rtxt(w.j, w.i).assign(w.text);
    // Position by position, slot by slot.
    std::vector<Write> order = cases[k];
    std::sort(order.begin(), order.end(), [](const Write& a, const Write& b) { return a.i != b.i ? a.i < b.i : a.j < b.j; });
    for (const Write& w : order) want += strlib::Padded(w.text, 16);
    std::vector<char> texts;
    rowstore::ChkIndexTexts(*c, 2, &texts);
    EXPECT_EQ(std::string_view(texts.data(), texts.size()), want) << k;
    for (std::size_t n = 0; n < order.size(); ++n)
      EXPECT_EQ(c->Resv(order[n].j, order[n].i), static_cast<float>(n + 1)) << k << " " << n;
  }
}

// Every infinity and NaN counts, whatever its sign and payload; the largest
// and smallest finite values and the subnormals do not.
TEST(RowValues, EveryInfinityAndNaNAndNothingElseCountsAsNotFinite) {
  using L = std::numeric_limits<float>;
  const std::vector<float> bad = {L::infinity(), -L::infinity(), L::quiet_NaN(), -L::quiet_NaN(),
                                  L::signaling_NaN(), std::bit_cast<float>(0x7f800001u),
                                  std::bit_cast<float>(0xffffffffu)};
  const std::vector<float> good = {0.0f, -0.0f, L::max(), L::lowest(), L::min(), L::denorm_min(),
                                   -L::denorm_min(), 1.5f, -3.25e30f};
  EXPECT_EQ(rowstore::NotFiniteCount(bad), static_cast<std::int32_t>(bad.size()));
  EXPECT_EQ(rowstore::NotFiniteCount(good), 0);
  std::vector<float> mixed(37, 2.0f);
  for (std::size_t k = 0; k < bad.size(); ++k) mixed[5 * k + 1] = bad[k];
  EXPECT_EQ(rowstore::NotFiniteCount(mixed), static_cast<std::int32_t>(bad.size()));
  EXPECT_EQ(rowstore::NotFiniteCount(std::span<const float>(mixed).first(1)), 0);
  EXPECT_EQ(rowstore::NotFiniteCount({}), 0);
}

class RowReader : public RunsTest {};

TEST_F(RowReader, ARowIsReadBackAndTheMemberOnlyForTheWorstOrderings) {
  const std::int32_t row = Row("CHK", m2, lc1);
  std::vector<float> pvl = {0.0f, 1.0f}, ufa = {0.4f, 1.1f}, rrs = {0.4f, 1.1f}, pha = {0.5f, 1.5f};
  std::vector<std::int32_t> idx = {1, 1}, ipf = {1, 1};
  dbx::PutInt(dbx::Resolve("CHK.POS"), row, 2);
  dbx::PutInt(dbx::Resolve("CHK.WST"), row, 2);
  for (auto [f, v] : {std::pair{"CHK.PVL", &pvl}, {"CHK.UFA", &ufa}, {"CHK.RRS", &rrs},
                      {"CHK.PHA", &pha}}) {
    const dbx::Fld h = dbx::Resolve(f);
    std::int32_t n = 2;
    ds::DSRA01(ds::JPUT, h.tab, row, h.fld, *v, 2, n);
  }
  for (auto [f, v] : {std::pair{"CHK.IDX", &idx}, {"CHK.IPF", &ipf}}) {
    const dbx::Fld h = dbx::Resolve(f);
    std::int32_t n = 2;
    ds::DSIA01(ds::JPUT, h.tab, row, h.fld, *v, 2, n);
  }
  std::string cms = strlib::Padded("", 72) + strlib::Padded("**Fail**", 72);
  const dbx::Fld hc = dbx::Resolve("CHK.CMS");
  std::int32_t n = 2, nc = 72;
  ds::DSCA01(ds::JPUT, hc.tab, row, hc.fld, ds::DsTexts{cms, 72}, 2, n, nc);
  dbx::PutText(dbx::Resolve("CHK.LTP"), row, "OPR", 3);

  std::int32_t imem = -7, ilcs = -7, npos = 0, wst = 0, st = 9;
  std::vector<float> opvl(300, -1.0f), opha(300), orrs(1), oufa(300);
  std::vector<std::int32_t> oidx(300), oipf(100);
  std::string ltp(3, '#'), stp(300 * 8, '#'), snm(300 * 8, '#'), crs(16 * 10, '#'),
      ocms(300 * 72, '#');
  const auto read = [&](std::string_view order) {
    rowstore::CHKGET(order, imem, ilcs, row, npos, opvl, opha, ltp, ds::DsTexts{stp, 8},
                 ds::DsTexts{snm, 8}, oidx, orrs, ds::DsTexts{crs, 16}, ds::DsTexts{ocms, 72}, wst,
                 oufa, oipf, st);
  };
  read("MEL");
  EXPECT_EQ(st, 0);
  EXPECT_EQ(imem, -7);
  EXPECT_EQ(ilcs, -7);
  EXPECT_EQ(npos, 2);
  EXPECT_EQ(wst, 2);
  EXPECT_EQ(ltp, "OPR");
  EXPECT_FLOAT_EQ(opvl[1], 1.0f);
  EXPECT_FLOAT_EQ(opvl[2], -1.0f);
  EXPECT_FLOAT_EQ(oufa[1], 1.1f);
  EXPECT_FLOAT_EQ(opha[0], 0.5f);
  EXPECT_FLOAT_EQ(orrs[0], 0.4f);  // a receiver of one value gets one
  EXPECT_EQ(oidx[0], 1);
  EXPECT_EQ(ocms.substr(72, 72), strlib::Padded("**Fail**", 72));
  read("MWS");
  EXPECT_EQ(imem, m2);
  EXPECT_EQ(ilcs, lc1);
}

}  // namespace
}  // namespace runstest
