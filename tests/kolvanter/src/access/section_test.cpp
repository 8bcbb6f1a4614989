// Section records, properties and stress points by section type.
#include <array>
#include <cmath>
#include <vector>

#include "tests/kolvanter/src/access/access_fixture.h"

namespace acctest {
namespace {

using kolvanter::access::SCTGET;
using kolvanter::access::SCTPNT;
using kolvanter::access::SCTPRO;
using kolvanter::access::SCTPUT;

// Room for 24 stress points: a two-character name and a y, z pair of coordinates per point. The
// section routines fill names through the view that texts() gives, so a Points must outlive the
// call it is passed to.
struct Points {
  std::int32_t n = 0;
  std::string names = std::string(24 * 2, ' ');
  std::array<float, 48> c{};
  ds::DsTexts texts() { return ds::DsTexts{names, 2}; }
  // Points are counted from 1 and stored as y, z pairs, so point 7 has its y in c[12] and its z in
  // c[13]. An index of 0 would reach outside the array.
  float y(int i) const { return c[static_cast<std::size_t>(2 * (i - 1))]; }
  float z(int i) const { return c[static_cast<std::size_t>(2 * (i - 1) + 1)]; }
};

class Sections : public AccessTest {};

// The diameters are 0.9 inside and 1.0 outside, which agrees with the wall of 0.05. The fill value
// -7 shows afterwards which words of the property array SCTPRO wrote.
TEST_F(Sections, TubePropertiesAndPoints) {
  std::array<float, 5> geo = {0.9f, 1.0f, 0.05f, 1.0f, 1.0f};
  std::array<float, 20> pro;
  pro.fill(-7.0f);
  Points p;
  std::int32_t st = 9;
  SCTPRO("GPIPE   ", geo, strlib::kTrue, pro, p.n, p.texts(), p.c, st);
  EXPECT_EQ(st, 0);
  // Positions count from 1, values are from the closed formulas for a ring. Position 2 is the
  // area, pi/4 * (1 - 0.81) = 0.1492257; position 4 is pi/64 * (1 - 0.6561) = 0.01688116; position
  // 3 is twice that, and position 7 is position 3 divided by the radius 0.5.
  const std::pair<int, double> want[] = {{2, 0.1492257}, {3, 0.03376231}, {4, 0.01688116},
                                         {5, 0.01688116}, {7, 0.06752463}, {14, 0.02258334},
                                         {15, 0.02258334}};
  EXPECT_EQ(pro[0], 0.0f);
  EXPECT_NEAR(pro[5], 0.0, 1e-9);
  for (const auto& [pos, v] : want) EXPECT_NEAR(pro[static_cast<std::size_t>(pos - 1)], v, v * 1e-6) << pos;
  // Fifteen properties are delivered; the words after them still hold the fill value, so a caller
  // may keep other data there.
  EXPECT_EQ(pro[15], -7.0f);
  EXPECT_EQ(pro[16], -7.0f);
  EXPECT_EQ(p.n, 24);
  EXPECT_EQ(p.names.substr(0, 4), " 1 2");
  // The 24 points lie 15 degrees apart on the outer radius 0.5, starting on the +y axis. Point 7
  // is therefore at 6 * 15 = 90 degrees, point 13 at 180 and point 19 at 270.
  EXPECT_FLOAT_EQ(p.y(1), 0.5f);
  EXPECT_FLOAT_EQ(p.y(7), 0.0f);
  EXPECT_FLOAT_EQ(p.z(7), 0.5f);
  EXPECT_FLOAT_EQ(p.y(13), -0.5f);
  EXPECT_FLOAT_EQ(p.z(19), -0.5f);
}

TEST_F(Sections, BarKeepsCallersOrderAndGeneralSectionIsGiven) {
  std::array<float, 5> geo = {0.4f, 0.2f, 0.3f, 1.0f, 1.0f};
  const auto before = geo;
  std::array<float, 20> pro{};
  Points p;
  std::int32_t st = 9;
  SCTPRO("GBARM", geo, strlib::kFalse, pro, p.n, p.texts(), p.c, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(geo, before);
  // The bar is a trapezoid of height 0.4 and widths 0.2 and 0.3, so its area is 0.4 * 0.5 / 2 =
  // 0.1. The unequal widths would show up in geo if the routine left them swapped.
  EXPECT_NEAR(pro[1], 0.4f * (0.2f + 0.3f) / 2.0f, 1e-6);
  EXPECT_EQ(p.n, 0);

  std::array<float, 20> given;
  given.fill(3.0f);
  // A general section has its properties supplied by the caller: the first word is cleared and the
  // others stay as given. No points come back here, although they are asked for.
  SCTPRO("GBEAMG", geo, strlib::kTrue, given, p.n, p.texts(), p.c, st);
  EXPECT_EQ(given[0], 0.0f);
  EXPECT_EQ(given[1], 3.0f);
  EXPECT_EQ(given[19], 3.0f);
  EXPECT_EQ(p.n, 0);
}

TEST_F(Sections, IllegalTypeReportedOnce) {
  std::array<float, 5> geo{};
  std::array<float, 20> pro;
  pro.fill(2.0f);
  Points p;
  std::int32_t st = 0;
  // An illegal type leaves the properties as they were, which the fill value 2 shows. The type is
  // passed with trailing blanks, and the message has it without them.
  SCTPRO("GTONP   ", geo, strlib::kTrue, pro, p.n, p.texts(), p.c, st);
  EXPECT_EQ(st, -1);
  EXPECT_EQ(pro[0], 2.0f);
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "S/R SCTPRO called with illegal section type GTONP");
  SCTPNT("GDOBO", geo, pro, p.n, p.texts(), p.c, st);
  EXPECT_EQ(st, -1);
}

TEST_F(Sections, GeneralSectionPointsFromProperties) {
  std::array<float, 20> pro{};
  pro[3] = 8.0f;   // IY
  pro[4] = 6.0f;   // IZ
  pro[7] = 4.0f;   // WYMIN
  pro[8] = 0.0f;   // WZMIN
  Points p;
  std::int32_t st = 0;
  // There is no geometry to give, so the points come from the properties: z of point 1 is IY /
  // WYMIN = 8 / 4 = 2. With WZMIN zero the matching quotient 6 / 0 is not formed and y is 0 at the
  // eight points.
  SCTPNT("GBEAMG", std::span<const float>(), pro, p.n, p.texts(), p.c, st);
  EXPECT_EQ(p.n, 8);
  for (int i = 1; i <= 8; ++i) EXPECT_EQ(p.y(i), 0.0f) << i;
  EXPECT_FLOAT_EQ(p.z(1), 2.0f);
  std::array<std::int32_t, 24> cf{}, ff{};
  kolvanter::access::HSPACT("GBEAMG", "CODECHECK", 8, cf);
  EXPECT_EQ(std::vector<std::int32_t>(cf.begin(), cf.begin() + 8),
            (std::vector<std::int32_t>{1, 1, 1, 1, 0, 0, 0, 0}));
  kolvanter::access::HSPACT("GPIPE", "FATIGUE", 24, ff);
  // For fatigue every third point of the tube is active, beginning with the first: 1, 4, 7 and so
  // on to 22, eight of the 24.
  for (int i = 1; i <= 24; ++i) EXPECT_EQ(ff[static_cast<std::size_t>(i - 1)], (i % 3 == 1) ? 1 : 0) << i;
}

TEST_F(Sections, ActivationStopsOnUnknownCheck) {
  // An unknown check name ends the program with exit code 1. EXPECT_EXIT runs the call in a child
  // process, so the test program itself goes on; the empty pattern accepts whatever is written to
  // stderr.
  auto call = [] {
    std::array<std::int32_t, 24> f{};
    kolvanter::access::HSPACT("GPIPE", "OTHER", 24, f);
  };
  EXPECT_EXIT(call(), ::testing::ExitedWithCode(1), "");
}

TEST_F(Sections, BoxExtremeFibreAndMirroredChannel) {
  std::array<float, 9> box = {1.0f, 0.02f, 0.04f, 0.04f, 0.6f, 1, 1, 0, 0};
  Points a, b;
  // The setting is global and HSPBOX reads it during the call, so it has to be changed between the
  // two calls. With it on, points 3 and 15 lie at the outer edge, y = 0.6 / 2 = 0.3; with it off
  // point 3 lies elsewhere.
  setlb::DACHIC("EXTREME FIBRE", 1);
  kolvanter::access::HSPBOX(box, a.n, a.texts(), a.c);
  setlb::DACHIC("EXTREME FIBRE", 0);
  kolvanter::access::HSPBOX(box, b.n, b.texts(), b.c);
  EXPECT_EQ(a.n, 16);
  EXPECT_FLOAT_EQ(a.y(3), 0.3f);
  EXPECT_FLOAT_EQ(a.y(15), 0.3f);
  EXPECT_NEAR(a.z(3) - a.z(15), 1.0f, 1e-6);  // HZ - zc and -zc
  EXPECT_NE(a.y(3), b.y(3));

  // K = 0.6: nearest integer mirrors a channel, truncation keeps an angle.
  std::array<float, 10> ch = {0.3f, 0.01f, 0.1f, 0.015f, 1, 1, 0, 0.0f, 0, 0};
  Points c0, c1;
  kolvanter::access::HSPCHN(ch, c0.n, c0.texts(), c0.c);
  ch[7] = 0.6f;
  kolvanter::access::HSPCHN(ch, c1.n, c1.texts(), c1.c);
  // Mirroring changes just the sign of y, so exact equality holds; a y of zero passes too, because
  // 0 equals -0.
  for (int i = 1; i <= 11; ++i) EXPECT_EQ(c1.y(i), -c0.y(i)) << i;
  std::array<float, 8> ang = {0.2f, 0.01f, 0.1f, 0.01f, 1, 1, 0.6f, 0};
  Points l0, l1;
  kolvanter::access::HSPLSC(ang, l1.n, l1.texts(), l1.c);
  ang[6] = 0.0f;
  kolvanter::access::HSPLSC(ang, l0.n, l0.texts(), l0.c);
  // For the angle 0.6 truncates to 0, so both calls must give the same coordinates. The comparison
  // takes in the unused slots as well, which are zero in both.
  EXPECT_EQ(l0.c, l1.c);
}

TEST_F(Sections, SymmetricSectionsAreCentred) {
  // The expected half height is half the first geometry value, for example 0.6 / 2 = 0.3 for
  // GIORHR. A face at any other distance means the centroid was not put at mid-height.
  struct Case {
    std::string_view type;
    std::vector<float> geo;
    int n, top, bottom;  // points on the top and the bottom face
    float half;          // their distance from the centroid
  } cases[] = {
      {"GDOBO", {1.0f, 0.01f, 0.8f, 0.02f, 0.02f}, 7, 2, 6, 0.5f},
      {"GIORHR", {0.6f, 0.01f, 0.3f, 0.02f, 0.3f, 0.02f}, 13, 10, 12, 0.3f},
      {"GBARM", {0.4f, 0.2f, 0.2f}, 9, 3, 7, 0.2f},
  };
  for (const Case& c : cases) {
    Points p;
    std::array<float, 20> pro{};
    // HSPDOB returns no status, so st must start at 0 for the check after the branch to hold for
    // GDOBO.
    std::int32_t st = 0;
    // A double bottom has its table only from the transfer.
    if (c.type == "GDOBO")
      kolvanter::access::HSPDOB(c.geo, p.n, p.texts(), p.c);
    else
      SCTPNT(c.type, c.geo, pro, p.n, p.texts(), p.c, st);
    EXPECT_EQ(st, 0) << c.type;
    EXPECT_EQ(p.n, c.n) << c.type;
    EXPECT_NEAR(p.z(c.top), c.half, 1e-6) << c.type;
    EXPECT_NEAR(p.z(c.bottom), -c.half, 1e-6) << c.type;
  }
  // The unsymmetrical I with equal flanges centred on the web: points 1
  // and 3 at the flange tips, +-BT/2.
  const std::vector<float> usy = {0.6f, 0.01f, 0.3f, 0.15f, 0.02f, 0.3f, 0.15f, 0.02f, 1, 1};
  Points u;
  std::array<float, 20> pro{};
  std::int32_t st = 0;
  SCTPNT("GUSYI", usy, pro, u.n, u.texts(), u.c, st);
  EXPECT_EQ(u.n, 9);
  EXPECT_NEAR(u.y(1), 0.15f, 1e-6);
  EXPECT_NEAR(u.y(3), -0.15f, 1e-6);
  EXPECT_NEAR(u.z(5), 0.0f, 1e-6);
}

TEST_F(Sections, PutReportsCreationOnceAndGetReadsBack) {
  // Layout of the work vector, counted from 1: geometry in words 1 to 5, properties from 6, point
  // coordinates from 26. The 24 points take 48 words and end at 73, within the 80.
  std::array<float, 80> work{};
  work[0] = 0.9f;
  work[1] = 1.0f;
  work[2] = 0.05f;
  work[3] = 1;
  work[4] = 1;
  Points p;
  std::int32_t st = 0;
  SCTPRO("GPIPE", std::span<float>(work).first(5), strlib::kTrue,
         std::span<float>(work).subspan(5, 20), p.n, p.texts(), std::span<float>(work).subspan(25),
         st);
  std::int32_t adr = -1, isess = 0;
  SCTPUT("      P1", "GPIPE", "tube", 2, adr, work, 80, 1, 5, 6, 15, 26, p.n, p.texts(), isess,
         st);
  EXPECT_EQ(st, 0);
  EXPECT_GT(adr, 0);
  EXPECT_EQ(isess, 1);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"New Section       P1 created."}));
  const std::int32_t first = adr;
  // Storing under an existing name updates that record: the address stays the same, no creation
  // message appears, and the new text is what SCTGET returns below.
  SCTPUT("      P1", "GPIPE", "tube again", 2, adr, work, 80, 1, 5, 6, 15, 26, p.n, p.texts(),
         isess, st);
  EXPECT_EQ(adr, first);
  EXPECT_TRUE(Lines().empty());

  std::array<float, 80> back{};
  std::string type(8, '?'), text(72, '?');
  Points q;
  std::int32_t idir = 0, iadr = 0, igeo = 0, ngeo = 0, ipro = 0, npro = 0, ihsc = 0, nhs = 24,
               units = 9, vis = 9;
  SCTGET("      P1", type, text, idir, iadr, back, 80, igeo, ngeo, ipro, npro, ihsc, nhs,
         q.texts(), isess, units, vis, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(type, "GPIPE   ");
  EXPECT_EQ(strlib::Trimmed(text), "tube again");
  EXPECT_EQ(ngeo, 5);
  EXPECT_EQ(ipro, 6);
  EXPECT_EQ(npro, 15);
  // SCTGET packs the parts without gaps: 5 geometry words, then 15 properties in 6 to 20, then the
  // points from 21, though they were stored from word 26. Point 7 is thus at back[20 + 12] and
  // back[20 + 13].
  EXPECT_EQ(ihsc, 21);
  EXPECT_EQ(nhs, 24);
  EXPECT_FLOAT_EQ(back[5 + 1], work[5 + 1]);
  EXPECT_FLOAT_EQ(back[20 + 12], 0.0f);  // point 7 y
  EXPECT_FLOAT_EQ(back[20 + 13], 0.5f);  // point 7 z

  // Stored flags follow the type.
  const auto ff = dbx::GetDynInts(dbx::Resolve("SEC.FFL"), adr);
  // SCTPUT was given no flags; it set them itself, in the one-in-three fatigue pattern that HSPACT
  // gives for a tube. The size is asserted first because the lines below index the vector.
  ASSERT_EQ(ff.size(), 24u);
  EXPECT_EQ(ff[0], 1);
  EXPECT_EQ(ff[1], 0);
  EXPECT_EQ(ff[3], 1);
}

TEST_F(Sections, GeneralSectionStoresNoGeometry) {
  std::array<float, 40> work{};
  for (int i = 0; i < 20; ++i) work[static_cast<std::size_t>(i)] = static_cast<float>(i + 1);
  std::string names(16, ' ');
  std::int32_t adr = -1, isess = 3, st = 0;
  // Five geometry words are offered, but for a general section they are not stored. On reading,
  // ngeo comes back 0 and the properties start at word 1.
  SCTPUT("      G1", "GBEAMG", "gen", 2, adr, work, 40, 1, 5, 1, 15, 16, 0,
         ds::DsTexts{names, 2}, isess, st);
  Lines();
  std::array<float, 40> back{};
  std::string type(8, ' '), text(72, ' ');
  std::int32_t idir = 0, iadr = 0, igeo = 0, ngeo = 9, ipro = 0, npro = 0, ihsc = 0, nhs = 0,
               units = 0, vis = 0;
  SCTGET("      G1", type, text, idir, iadr, back, 40, igeo, ngeo, ipro, npro, ihsc, nhs,
         ds::DsTexts{names, 2}, isess, units, vis, st);
  EXPECT_EQ(ngeo, 0);
  EXPECT_EQ(ipro, 1);
  EXPECT_EQ(npro, 15);
  EXPECT_EQ(back[0], 1.0f);
  std::array<float, 20> v{};
  std::int32_t n = 0;
  // Asked for the geometry of a general section, GTSARR delivers its 15 properties instead, so
  // v[1] is the second property, 2.
  kolvanter::access::GTSARR("GEO", adr, 2, type, v, n);
  EXPECT_EQ(n, 15);
  EXPECT_EQ(v[1], 2.0f);
  SCTGET("  NOSUCH", type, text, idir, iadr, back, 40, igeo, ngeo, ipro, npro, ihsc, nhs,
         ds::DsTexts{names, 2}, isess, units, vis, st);
  EXPECT_EQ(st, -2);
  EXPECT_EQ(ngeo, 0);
}

// Properties that run to the last word of the caller's work vector are
// stored and read back whole: the last one was dropped on the way in and
// again on the way out.
TEST_F(Sections, PropertiesEndingAtTheLastWordAreKeptWhole) {
  struct Case {
    std::int32_t ipro, npro;
  };
  for (const Case c : {Case{1, 15}, Case{6, 10}}) {
    SCOPED_TRACE(c.ipro);
    // The last word in use, counted from 1: 1 + 15 - 1 = 15 and 6 + 10 - 1 = 15. The vector is
    // exactly that long, so a limit check that is off by one loses the last property, whose value
    // is also 15.
    const std::int32_t L = c.ipro + c.npro - 1;
    std::vector<float> work(static_cast<std::size_t>(L));
    for (std::int32_t i = 0; i < L; ++i) work[static_cast<std::size_t>(i)] = static_cast<float>(i + 1);
    std::string names(16, ' ');
    const std::string name = c.ipro == 1 ? "      G2" : "      G3";
    std::int32_t adr = -1, isess = 0, st = 0;
    // The start of the points is L + 1, just past the vector, which is in order because the number
    // of points is 0. Separate names per case make two records, so the second cannot show values
    // left by the first.
    SCTPUT(name, "GBEAMG", "gen", 2, adr, work, L, 1, c.ipro - 1, c.ipro, c.npro, L + 1, 0,
           ds::DsTexts{names, 2}, isess, st);
    ASSERT_EQ(st, 0);
    Lines();
    std::array<float, 20> v{};
    std::string type(8, ' ');
    std::int32_t n = 0;
    kolvanter::access::GTSARR("PRO", adr, 2, type, v, n);
    ASSERT_EQ(n, c.npro);
    EXPECT_EQ(v[static_cast<std::size_t>(c.npro - 1)], static_cast<float>(L));

    // Sized to the properties alone: no geometry is returned ahead of them, so the last property
    // must land exactly in the last word.
    std::vector<float> back(static_cast<std::size_t>(c.npro));
    std::string text(72, ' ');
    std::int32_t idir = 0, iadr = 0, igeo = 0, ngeo = 0, ipro = 0, npro = 0, ihsc = 0, nhs = 0,
                 units = 0, vis = 0;
    SCTGET(name, type, text, idir, iadr, back, c.npro, igeo, ngeo, ipro, npro, ihsc, nhs,
           ds::DsTexts{names, 2}, isess, units, vis, st);
    EXPECT_EQ(npro, c.npro);
    EXPECT_EQ(back.back(), static_cast<float>(L));
  }
}

TEST_F(Sections, ChangeBetweenTubeAndOtherSection) {
  Tube("      P1", 1.0f, 0.05f);
  Tube("      P2", 0.8f, 0.04f);
  std::array<float, 40> work{};
  work[0] = 1;
  std::string names(16, ' ');
  std::int32_t adr = -1, isess = 1, st = 0;
  SCTPUT("      G1", "GBEAMG", "gen", 2, adr, work, 40, 1, 0, 1, 15, 16, 0,
         ds::DsTexts{names, 2}, isess, st);
  Lines();
  const std::int32_t j1 = Joint("J1", {0, 0, 0}), j2 = Joint("J2", {0, 0, 10});
  const std::int32_t chord = Member("C1", j1, j2, {{1, 10, "      P1", "S"}}, {1, 1});
  const std::int32_t brace = Member("B1", j1, Joint("J3", {5, 0, 5}), {{2, 7, "      P1", "S"}},
                                    {2, 0});
  // The brace meets the chord at J1; the chord is J1's chord.
  std::array<std::int32_t, 2> bc = {chord, -1}, jc = {chord, -1};
  std::int32_t n = 2;
  const dbx::Fld mc = dbx::Resolve("MEM.CHO"), jch = dbx::Resolve("JNT.CHO");
  ds::DSIA01(ds::JPUT, mc.tab, brace, mc.fld, bc, 2, n);
  ds::DSIA01(ds::JPUT, jch.tab, j1, jch.fld, jc, 2, n);
  // From tube to tube the chord keeps its status 1, 1; the steps below depend on the state this
  // call leaves.
  kolvanter::access::SECCHG(chord, "      P1", "      P2");
  EXPECT_EQ(dbx::GetInts(dbx::Resolve("MEM.STA"), chord, 2), (std::vector<std::int32_t>{1, 1}));
  // A section that is no tube cannot stay a chord: its own status becomes -1, J1 loses it as
  // chord, and the brace that named it gets status 0 and chord -1 at both ends.
  kolvanter::access::SECCHG(chord, "      P1", "      G1");
  EXPECT_EQ(dbx::GetInts(dbx::Resolve("MEM.STA"), chord, 2), (std::vector<std::int32_t>{-1, -1}));
  EXPECT_EQ(dbx::GetInts(jch, j1, 2), (std::vector<std::int32_t>{-1, -1}));
  EXPECT_EQ(dbx::GetInts(dbx::Resolve("MEM.STA"), brace, 2), (std::vector<std::int32_t>{0, 0}));
  EXPECT_EQ(dbx::GetInts(mc, brace, 2), (std::vector<std::int32_t>{-1, -1}));
  // Back to a tube, the status becomes 0, 0 and not the earlier 1, 1: the former values are not
  // restored.
  kolvanter::access::SECCHG(chord, "      G1", "      P1");
  EXPECT_EQ(dbx::GetInts(dbx::Resolve("MEM.STA"), chord, 2), (std::vector<std::int32_t>{0, 0}));
}

}  // namespace
}  // namespace acctest
