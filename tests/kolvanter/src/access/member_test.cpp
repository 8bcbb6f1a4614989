// Member property lookups per check position and the check-position lists.
#include <cmath>
#include <cstdio>

#include "startup/text/ftext.h"
#include "startup/msg/notika.h"
#include "tests/kolvanter/src/access/access_fixture.h"

namespace acctest {
namespace {

using kolvanter::access::BLDPOS;
using kolvanter::access::CHKPOS;
using kolvanter::access::KGTMRM;
using kolvanter::access::PositionOptions;

class MemberData : public AccessTest {
 protected:
  void SetUp() override {
    AccessTest::SetUp();
    Material("    S355");
    Tube("      P1", 1.0f, 0.05f);
    Tube("      P2", 0.6f, 0.03f);
    j1 = Joint("    J101", {0, 0, 0});
    j2 = Joint("    J102", {10, 0, 0});
  }
  // Sets the end section of segment SEG (1-based).
  static void EndSection(std::int32_t mem, std::int32_t seg, std::string_view name) {
    const dbx::Fld se2 = dbx::Resolve("MEM.SE2");
    auto v = dbx::GetTexts(se2, mem, 150, 8);
    v[static_cast<std::size_t>(seg - 1)] = strlib::Padded(name, 8);
    std::string all;
    for (auto& t : v) all += t;
    std::int32_t n = static_cast<std::int32_t>(v.size()), nc = 8;
    ds::DSCA01(ds::JPUT, se2.tab, mem, se2.fld, ds::DsTexts{all, 8}, n, n, nc);
  }
  std::int32_t j1 = 0, j2 = 0;
};

TEST_F(MemberData, SegmentOfPositions) {
  const std::int32_t m = Member("      M1", j1, j2,
                                {{1, 2, "      P1", "    S355"}, {2, -3, "      P1", "    S355"},
                                 {3, 5, "      P1", "    S355"}});
  const std::array<float, 6> rel = {0.00005f, 0.99995f, 0.2f, 0.5f, 0.21f, 0.9f};
  std::array<std::int32_t, 6> seg{};
  kolvanter::access::MEMLEN(m, 6, rel, seg);
  EXPECT_EQ(seg, (std::array<std::int32_t, 6>{1, 3, 1, 2, 2, 3}));
}

TEST_F(MemberData, TaperedSegmentInterpolatesGeometryAndProperties) {
  const std::int32_t m = Member("      M1", j1, j2, {{1, 10, "      P1", "    S355"}});
  EndSection(m, 1, "      P2");
  const std::array<float, 3> rel = {0.0005f, 0.5f, 1.0f};
  std::array<float, 60> geo{}, pro{};
  std::int32_t nout = 20, st = 9;
  KGTMRM("GEO", m, 3, rel, nout, geo, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(nout, 5);
  EXPECT_FLOAT_EQ(geo[1], 1.0f);         // start: within 0.001 of the segment start
  EXPECT_FLOAT_EQ(geo[20 + 1], 0.8f);    // midpoint: the average diameter
  EXPECT_FLOAT_EQ(geo[20 + 2], 0.04f);
  EXPECT_FLOAT_EQ(geo[40 + 1], 0.6f);
  nout = 20;
  KGTMRM("PRO", m, 3, rel, nout, pro, st);
  std::array<float, 5> g = {0.72f, 0.8f, 0.04f, 1, 1};
  std::array<float, 20> p{};
  std::int32_t nhs = 0;
  std::string names(2, ' ');
  float c[2];
  kolvanter::access::SCTPRO("GPIPE", g, strlib::kFalse, p, nhs, ds::DsTexts{names, 2}, c, st);
  EXPECT_FLOAT_EQ(pro[20 + 1], p[1]);
  EXPECT_FLOAT_EQ(pro[20 + 3], p[3]);

  std::string secs(3 * 8, ' ');
  kolvanter::access::KGTMCV("SEC", m, 3, rel, ds::DsTexts{secs, 8}, st);
  EXPECT_EQ(secs, "      P1      P1      P2");
}

TEST_F(MemberData, MissingSectionIsReportedNotFatal) {
  const std::int32_t m = Member("      M1", j1, j2, {{1, 10, "  NOSUCH", "    S355"}});
  const std::array<float, 1> rel = {0.5f};
  std::array<float, 20> v;
  v.fill(7.0f);
  std::int32_t nout = 20, st = 0;
  KGTMRM("PRO", m, 1, rel, nout, v, st);
  EXPECT_EQ(st, -1);
  EXPECT_EQ(v[1], 0.0f);
  const auto lines = Lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "Section Record Address not found. In Routine KGTMRM for 1 Position");
  nout = 20;
  KGTMRM("MAT", m, 1, rel, nout, v, st);
  EXPECT_EQ(st, 0);
  EXPECT_FLOAT_EQ(v[5], 355.0f);
}

TEST_F(MemberData, GeneralSectionGeometryIsZeroAndBarAddsThree) {
  std::array<float, 40> work{};
  work[1] = 2.0f;
  std::string names(16, ' ');
  std::int32_t adr = -1, isess = 1, st = 0;
  kolvanter::access::SCTPUT("      G1", "GBEAMG", "gen", 2, adr, work, 40, 1, 0, 1, 15, 16, 0,
                    ds::DsTexts{names, 2}, isess, st);
  std::array<float, 60> bar{};
  bar[0] = 0.4f;
  bar[1] = 0.2f;
  bar[2] = 0.3f;
  bar[3] = bar[4] = 1;
  std::int32_t nhs = 0;
  std::string bnames(24 * 2, ' ');
  std::span<float> b(bar);
  kolvanter::access::SCTPRO("GBARM", b.first(5), strlib::kTrue, b.subspan(5, 20), nhs,
                    ds::DsTexts{bnames, 2}, b.subspan(25), st);
  std::array<float, 60> w2{};
  std::copy_n(bar.begin(), 25, w2.begin());
  std::copy_n(bar.begin() + 25, 2 * nhs, w2.begin() + 25);
  adr = -1;
  kolvanter::access::SCTPUT("      B1", "GBARM", "bar", 2, adr, w2, 60, 1, 5, 6, 15, 26, nhs,
                    ds::DsTexts{bnames, 2}, isess, st);
  Lines();
  const std::int32_t m = Member("      M1", j1, j2,
                                {{1, 5, "      G1", "    S355"}, {2, 5, "      B1", "    S355"}});
  const std::array<float, 2> rel = {0.25f, 0.75f};
  std::array<float, 40> geo;
  geo.fill(9.0f);
  std::int32_t nout = 20;
  KGTMRM("GEO", m, 1, rel, nout, geo, st);
  EXPECT_TRUE(std::all_of(geo.begin(), geo.begin() + 20, [](float x) { return x == 0.0f; }));
  std::array<std::int32_t, 48> add{};
  std::int32_t nflags = 24;
  kolvanter::access::KGTMIM("ADD", m, 2, rel, nflags, add);
  EXPECT_EQ(nflags, 9);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(add[static_cast<std::size_t>(24 + i)], 3) << i;
  std::array<std::int32_t, 2> counts{};
  kolvanter::access::KGTMIV("NHS", m, 2, rel, counts);
  EXPECT_EQ(counts, (std::array<std::int32_t, 2>{0, 9}));
}

}  // namespace
}  // namespace acctest

namespace acctest {
namespace {

// A section NAME of type GBEAMG with N stress points named "A1", "A2", ...
std::int32_t NamedPoints(std::string_view name, int n) {
  std::vector<float> work(40 + 2 * static_cast<std::size_t>(n), 0.0f);
  work[1] = 2.0f;
  std::string names;
  for (int k = 1; k <= n; ++k) names += strlib::Padded(std::string(1, static_cast<char>('A' + (k - 1) / 9)) +
                                                           std::to_string((k - 1) % 9 + 1), 2);
  std::int32_t adr = -1, isess = 1, st = 0;
  kolvanter::access::SCTPUT(name, "GBEAMG", "gen", dbx::CurrentDir(), adr, work, static_cast<std::int32_t>(work.size()),
                            1, 0, 1, 15, 16, std::min(n, 24), ds::DsTexts{names, 2}, isess, st);
  EXPECT_EQ(st, 0);
  // A section record holds the names as they were stored, more than a
  // section type gives included.
  dbx::PutDynTexts(dbx::Resolve("SEC.HSN"), adr, names, 2, n);
  return adr;
}

TEST_F(MemberData, StressPointNamesPerPosition) {
  NamedPoints("      N3", 3);
  Dir(1);
  NamedPoints("      N2", 2);  // in the common directory only
  Dir(2);
  const std::int32_t m = Member("      M1", j1, j2, {{1, 5, "      N3", "    S355"}, {2, 5, "      N2", "    S355"}});
  const std::array<float, 3> rel = {0.2f, 0.5f, 0.8f};
  std::string names(24 * 3 * 2, '*');
  std::int32_t count = 24;
  kolvanter::access::KGTMCM("HSN", m, 3, rel, count, ds::DsTexts{names, 2});
  EXPECT_EQ(count, 2);
  EXPECT_EQ(names.substr(0, 6), "A1A2A3");
  EXPECT_EQ(names.substr(48, 6), "A1A2A3");  // the segment boundary: the first section
  EXPECT_EQ(names.substr(96, 6), "A1A2**");
  EXPECT_EQ(dbx::CurrentDir(), 2);
}

void KgtmcmToStderr(int, int, std::string_view text) {
  std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
}

void NamesBeyondTheDeclaredCount(std::int32_t m, std::string_view code) {
  notika::MsgSetOutput(KgtmcmToStderr);
  const std::array<float, 1> rel = {0.5f};
  std::string names(24 * 2, ' ');
  std::int32_t count = 24;
  kolvanter::access::KGTMCM(code, m, 1, rel, count, ds::DsTexts{names, 2});
}

using MemberDataDeathTest = MemberData;

TEST_F(MemberDataDeathTest, MoreNamesThanDeclaredStopsTheProgram) {
  NamedPoints("     N24", 24);
  NamedPoints("     N25", 25);
  const std::int32_t fits = Member("      M1", j1, j2, {{1, 5, "     N24", "    S355"}});
  const std::int32_t over = Member("      M2", j1, j2, {{1, 5, "     N25", "    S355"}});
  const std::array<float, 1> rel = {0.5f};
  std::string names(24 * 2, ' ');
  std::int32_t count = 24;
  kolvanter::access::KGTMCM("HSN", fits, 1, rel, count, ds::DsTexts{names, 2});
  EXPECT_EQ(count, 24);
  EXPECT_DEATH(NamesBeyondTheDeclaredCount(over, "HSN"),
               "NOUT is    25, IMAX declared as    24(.|\n)*SYSTEM ERROR IN ROUTINE: KGTMCM");
  EXPECT_DEATH(NamesBeyondTheDeclaredCount(fits, "CFL"),
               "Routine KGTMCM with a CFL argument.(.|\n)*SYSTEM ERROR IN ROUTINE: KGTMCM");
}

}  // namespace
}  // namespace acctest
