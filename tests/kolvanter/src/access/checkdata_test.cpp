// Member and element lengths and the member check and fatigue data.
#include "kolvanter/src/access/kvmpro.h"
#include "startup/text/ftext.h"
#include "tests/kolvanter/src/access/access_fixture.h"

namespace acctest {
namespace {

// Checks the routines that hand out a member's buckling data, lengths, eccentricities, fatigue
// safety factors and part damages, along with the mirror maps and the water plane. The fixture
// puts one material, one tube and two joints 10 apart along x into a new database. Each test adds
// its own members there, writes the fields it needs straight into the records, then calls the
// access routine and compares the arrays, status and messages it returns. Tests that need stored
// check positions build their member with Transferred, because Member alone leaves both position
// lists at -1.
class CheckData : public AccessTest {
 protected:
  void SetUp() override {
    AccessTest::SetUp();
    // The kvmpro block is global and outlives a test, so it is cleared here to keep one test's
    // section properties out of the next.
    kolvanter::access::KvmproResetForTest();
    Material("    S355");
    Tube("      P1", 1.0f, 0.05f);
    j1 = Joint("    J101", {0, 0, 0});
    j2 = Joint("    J102", {10, 0, 0});
  }
  // A tube member as the transfer leaves it: a list of code-check
  // positions, the buckling defaults and a fatigue list.
  std::int32_t Transferred(std::string_view name) {
    const std::int32_t m = Member(name, j1, j2, {{1, 10, "      P1", "    S355"}}, {0, 0});
    // The order is that of the stored field, and GTMBKL hands the texts back by position. The
    // longest, LENGTH-BETWEEN-JOINTS, fills the width of 21 exactly, so a longer option would not
    // fit.
    const char* texts[] = {"A", "A", "WELD", "MANUAL", "LENGTH-BETWEEN-JOINTS",
                           "LENGTH-BETWEEN-JOINTS", "MANUAL", "LENGTH-BETWEEN-JOINTS", "MANUAL",
                           "LENGTH-BETWEEN-JOINTS"};
    std::string cbk;
    for (const char* t : texts) cbk += strlib::Padded(t, 21);
    const dbx::Fld fc = dbx::Resolve("MEM.CBK"), fr = dbx::Resolve("MEM.RBK");
    std::int32_t n = 10, nc = 21;
    ds::DSCA01(ds::JPUT, fc.tab, m, fc.fld, ds::DsTexts{cbk, 21}, 10, n, nc);
    // Reals 1, 2, 6 and 7 are lengths equal to the member's 10, and 3 to 5, 8 and 9 are factors of
    // 1. The eleventh is stored as 0 on purpose: the buckling test expects it back as 10.
    std::array<float, 11> rbk = {10, 10, 1, 1, 1, 10, 10, 1, 1, 0, 0};
    n = 11;
    ds::DSRA01(ds::JPUT, fr.tab, m, fr.fld, rbk, 11, n);
    kolvanter::access::PositionOptions o;
    o.end1 = o.end2 = o.midspan = o.elements = o.sections = o.materials = true;
    std::vector<std::int32_t> el = {1};
    std::vector<float> ln = {10};
    std::vector<std::string> sc = {"      P1"}, mt = {"    S355"};
    std::int32_t st = 0;
    // BLDPOS writes the list to the field given as its second argument, here the code-check list,
    // and below the fatigue list.
    kolvanter::access::BLDPOS(m, dbx::Resolve("MEM.CHK").fld, 10, el, ln, sc, mt, 1, o, 0.4f, 1.0f, st);
    kolvanter::access::PositionOptions f;
    // Chord and brace side at both ends give four fatigue positions, the count that the safety
    // factor and part damage tests rely on.
    f.chord1 = f.brace1 = f.chord2 = f.brace2 = true;
    kolvanter::access::BLDPOS(m, dbx::Resolve("MEM.FCK").fld, 10, el, ln, sc, mt, 1, f, 1.0f, 1.0f, st);
    return m;
  }
  std::int32_t j1 = 0, j2 = 0;
};

TEST_F(CheckData, BucklingDataOfATransferredTube) {
  const std::int32_t m = Transferred("      M1");
  // The property vectors of the member's positions.
  std::array<float, 300> rel{};
  std::int32_t np = 0, st = 0;
  // The order matters: GTMPOS supplies the count and relative positions, KGTMRM uses them to fill
  // the global kvmpro.spro, and GTMBKL follows without a property argument of its own.
  kolvanter::access::GTMPOS(m, np, rel);
  std::int32_t nout = 20;
  kolvanter::access::KGTMRM("PRO", m, np, rel, nout, kolvanter::access::kvmpro.spro, st);
  std::array<float, 16> v{};
  // Filled with question marks so that the blanks expected in texts 11 to 15 must have been
  // written by the call.
  std::string texts(15 * 21, '?');
  kolvanter::access::GTMBKL(m, "MEMBER", "API-AISC-WSD", v, ds::DsTexts{texts, 21});
  for (int k : {1, 2, 6, 7, 11}) EXPECT_FLOAT_EQ(v[static_cast<std::size_t>(k - 1)], 10.0f) << k;
  for (int k : {3, 4, 5, 8, 9}) EXPECT_FLOAT_EQ(v[static_cast<std::size_t>(k - 1)], 1.0f) << k;
  EXPECT_FLOAT_EQ(v[14], 1.15f);
  EXPECT_FLOAT_EQ(v[15], 0.0f);
  EXPECT_EQ(texts.substr(0, 42), strlib::Padded("A", 21) + strlib::Padded("A", 21));
  EXPECT_EQ(texts.substr(10 * 21), std::string(5 * 21, ' '));
  // Slenderness K L / r with r of the tube at midspan.
  const float r = std::sqrt(0.01688116f / 0.1492257f);
  EXPECT_NEAR(v[11], 10.0f / r, 1e-3);
  // The governing slenderness is the larger of those about the two axes.
  EXPECT_FLOAT_EQ(v[13], std::max(v[11], v[12]));
  // The same array is passed again, so the zero shows that a fatigue call overwrites the earlier
  // slenderness.
  kolvanter::access::GTMBKL(m, "FATIGUE", "API-AISC-WSD", v, ds::DsTexts{texts, 21});
  EXPECT_EQ(v[11], 0.0f);
}

TEST_F(CheckData, NpdFactorsFromTheChordSlenderness) {
  // Brace at J101 on a chord of D/2T = 10: K = 0.70.
  const std::int32_t chord = Member("      C1", j1, j2, {{1, 10, "      P1", "    S355"}}, {1, 1});
  const std::int32_t j3 = Joint("    J103", {5, 5, 0});
  const std::int32_t brace = Member("      B1", j1, j3, {{2, 7, "      P1", "    S355"}}, {2, 0});
  // Member stores -1 for the chords at both ends, so the brace's chord at end 1 has to be entered
  // by hand. The tube gives D/2T = 1.0 / (2 x 0.05) = 10.
  std::array<std::int32_t, 2> cho = {chord, -1};
  std::int32_t n = 2;
  const dbx::Fld mc = dbx::Resolve("MEM.CHO");
  ds::DSIA01(ds::JPUT, mc.tab, brace, mc.fld, cho, 2, n);
  float ky = 0, kz = 0;
  std::int32_t st = 9;
  kolvanter::access::BRKFAC(brace, ky, kz, st);
  EXPECT_EQ(st, 0);
  EXPECT_FLOAT_EQ(ky, 0.7f);
  EXPECT_FLOAT_EQ(kz, 0.7f);
  kolvanter::access::BRKFAC(chord, ky, kz, st);
  EXPECT_EQ(st, 0);
  EXPECT_FLOAT_EQ(ky, 1.0f);
  // With status -1 at end 2 BRKFAC returns 1 and leaves the factor alone, which the preset -5
  // makes visible.
  std::array<std::int32_t, 2> sta = {0, -1};
  const dbx::Fld ms = dbx::Resolve("MEM.STA");
  ds::DSIA01(ds::JPUT, ms.tab, brace, ms.fld, sta, 2, n);
  ky = -5;
  kolvanter::access::BRKFAC(brace, ky, kz, st);
  EXPECT_EQ(st, 1);
  EXPECT_EQ(ky, -5);
}

TEST_F(CheckData, EccentricitiesOnlyWhenUsed) {
  const std::int32_t m = Member("      M1", j1, j2, {{1, 10, "      P1", "    S355"}});
  const dbx::Fld num = dbx::Resolve("ECC.NUM"), vec = dbx::Resolve("ECC.VEC");
  const std::int32_t sizes[] = {3}, fields[] = {vec.fld};
  std::int32_t rec = -1, st = 0;
  ds::DSRECV(num.tab, 1, sizes, fields, rec, st);
  dbx::PutInt(num, rec, 7);
  std::array<float, 3> e = {1, 2, 3};
  std::int32_t n = 3;
  ds::DSRA01(ds::JPUT, vec.tab, rec, vec.fld, e, 3, n);
  // The member refers to an eccentricity by its number, the 7 written to ECC.NUM, and not by the
  // record address; 0 means none at end 1.
  std::array<std::int32_t, 2> ecc = {0, 7};
  n = 2;
  const dbx::Fld me = dbx::Resolve("MEM.ECC");
  ds::DSIA01(ds::JPUT, me.tab, m, me.fld, ecc, 2, n);
  std::array<float, 6> out{};
  kolvanter::access::GTMECC(m, out, st);
  EXPECT_EQ(out, (std::array<float, 6>{0, 0, 0, 1, 2, 3}));
  float len = 0;
  kolvanter::access::GTMLEN(m, len);
  // End 2 moves from (10, 0, 0) to (11, 2, 3) while end 1 stays, so the length is the root of 134,
  // about 11.58.
  EXPECT_FLOAT_EQ(len, std::sqrt(11.0f * 11.0f + 4.0f + 9.0f));
  // With the switch at 0 the stored vectors stay in the database but count as zero, and the length
  // falls back to the distance between the joints.
  setlb::DACHIC("ECCENTRICITY USED", 0);
  out.fill(5);
  kolvanter::access::GTMECC(m, out, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(out, (std::array<float, 6>{}));
  kolvanter::access::GTMLEN(m, len);
  EXPECT_FLOAT_EQ(len, 10.0f);
}

TEST_F(CheckData, ElementListsBySegmentAndByElement) {
  // Five segments of lengths 0, 4, 2, 4 and 0; element 5 has two neighbouring segments with
  // length, so the two listings differ.
  const std::int32_t m = Member("      M1", j1, j2,
                                {{5, 0, "      P1", "    S355"}, {5, 4, "      P1", "    S355"},
                                 {5, 2, "      P1", "    S355"}, {6, 4, "      P1", "    S355"},
                                 {6, 0, "      P1", "    S355"}});
  std::array<std::int32_t, 150> ids{}, segs{};
  std::array<float, 150> lens{};
  std::array<float, 151> rel{};
  std::int32_t n = 0;
  kolvanter::access::GTELEN(m, "BY-SEG", n, ids, lens, rel, segs);
  // Zero-length ends are skipped, but segment numbers still count them from 1, so the first entry
  // is segment 2. The boundaries lie at 0, 0.4, 0.6 and 1, one more than there are entries.
  EXPECT_EQ(n, 3);
  EXPECT_EQ(segs[0], 2);
  EXPECT_FLOAT_EQ(rel[1], 0.4f);
  EXPECT_FLOAT_EQ(rel[3], 1.0f);
  // Neighbouring segments of one element are joined: 4 + 2 = 6 for element 5, ending at 0.6, with
  // its first segment of non-zero length as the segment number.
  kolvanter::access::GTELEN(m, "BY-ELE", n, ids, lens, rel, segs);
  ASSERT_EQ(n, 2);
  EXPECT_EQ(ids[0], 5);
  EXPECT_FLOAT_EQ(lens[0], 6.0f);
  EXPECT_EQ(segs[0], 2);
  EXPECT_FLOAT_EQ(rel[1], 0.6f);
  kolvanter::access::GTMELL(m, n, ids, lens, rel, segs);
  EXPECT_EQ(n, 3);
}

TEST_F(CheckData, FatigueSafetyFactors) {
  const std::int32_t m = Transferred("      M1");
  const std::int32_t fck = dbx::GetInt(dbx::Resolve("MEM.FCK"), m);
  const dbx::Fld fsf = dbx::Resolve("POS.FSF");
  std::array<float, 4> stored = {0.0f, 2.0f, 1.5f, 1.0f};
  std::int32_t n = 4, st = 9;
  ds::DSRA01(ds::JPUT, fsf.tab, fck, fsf.fld, stored, 4, n);
  // Takes away the messages so far, so that the comparison below sees just those of GTMFSF.
  Lines();
  std::array<float, 7> sf{};
  kolvanter::access::GTMFSF(m, 4, sf, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(std::vector<float>(sf.begin(), sf.begin() + 4), (std::vector<float>{1.0f, 2.0f, 1.5f, 1.0f}));
  auto lines = Lines();
  // The first message runs past column 78 and is continued.
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "Illegal value of Fatigue Safety Factor in neutral position 0.0 for member",
                       "M1 .", "Safety Factor = 0.0 reset to 1.0 for this neutral position"}));
  // Five stored factors for seven positions: positions 6 and 7 get 1.0.
  kolvanter::access::PositionOptions o;
  o.end1 = o.chord1 = o.brace1 = o.chord2 = o.brace2 = true;
  std::vector<std::int32_t> el = {1};
  std::vector<float> ln = {10};
  std::vector<std::string> sc = {"      P1"}, mt = {"    S355"};
  kolvanter::access::BLDPOS(m, dbx::Resolve("MEM.FCK").fld, 10, el, ln, sc, mt, 1, o, 1.0f, 1.0f, st);
  // Read again because the list has been rebuilt, so the address in fck may no longer be the
  // member's.
  const std::int32_t five = dbx::GetInt(dbx::Resolve("MEM.FCK"), m);
  std::array<float, 5> f5 = {2, 2, 2, 2, 2};
  n = 5;
  ds::DSRA01(ds::JPUT, fsf.tab, five, fsf.fld, f5, 5, n);
  Lines();
  sf.fill(0.0f);
  kolvanter::access::GTMFSF(m, 7, sf, st);
  EXPECT_EQ(sf, (std::array<float, 7>{2, 2, 2, 2, 2, 1, 1}));
  lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "Fatigue Safety Factors found at 5 positions for member M1. Fatigue");
  EXPECT_EQ(lines[1], "Safety Factors for remaining positions set to: 1.0.");
}

TEST_F(CheckData, PartDamageGlobalLocalAndMirrored) {
  const std::int32_t m = Transferred("      M1");
  const std::int32_t fck = dbx::GetInt(dbx::Resolve("MEM.FCK"), m);
  // Position 2 gets a local record on hot spots 1 and 7, mirrored
  // bi-symmetrically; position 3 a record with an unknown option.
  auto record = [&](std::string_view sym) {
    const dbx::Fld hsi = dbx::Resolve("FPD.HSI"), dam = dbx::Resolve("FPD.DAM");
    const std::int32_t sizes[] = {2, 2}, fields[] = {hsi.fld, dam.fld};
    std::int32_t rec = -1, st = 0;
    ds::DSRECV(hsi.tab, 2, sizes, fields, rec, st);
    dbx::PutText(dbx::Resolve("FPD.SCT"), rec, "GPIPE", 8);
    dbx::PutText(dbx::Resolve("FPD.RUL"), rec, "LOCAL", 16);
    dbx::PutText(dbx::Resolve("FPD.SYM"), rec, sym, 16);
    std::array<std::int32_t, 2> h = {1, 7};
    std::array<float, 2> d = {0.1f, 0.2f};
    std::int32_t n = 2;
    ds::DSIA01(ds::JPUT, hsi.tab, rec, hsi.fld, h, 2, n);
    n = 2;
    ds::DSRA01(ds::JPUT, dam.tab, rec, dam.fld, d, 2, n);
    return rec;
  };
  const dbx::Fld fpd = dbx::Resolve("POS.FPD");
  // One address per fatigue position; -1 at positions 1 and 4 means no record, so they take the
  // global damage 0.25.
  std::array<std::int32_t, 4> adr = {-1, record("CROWN-SADDLE"), record("ODD"), -1};
  std::int32_t n = 4;
  ds::DSIA01(ds::JPUT, fpd.tab, fck, fpd.fld, adr, 4, n);
  std::string types = strlib::Padded("GPIPE", 8) + strlib::Padded("GPIPE", 8) + strlib::Padded("GPIPE", 8) +
                      strlib::Padded("GPIPE", 8);
  // Four positions of 24 hot spots: hot spot h of position p is at 24(p - 1) + h - 1, so hot spot
  // 7 of position 2 is at 30.
  std::array<float, 96> d{};
  std::int32_t st = 0;
  kolvanter::access::GTMFPD(m, -1, 4, ds::DsTexts{types, 8}, 0.25f, d, st);
  EXPECT_EQ(st, -1);
  EXPECT_FLOAT_EQ(d[0], 0.25f);
  EXPECT_FLOAT_EQ(d[23], 0.25f);
  EXPECT_FLOAT_EQ(d[24 + 0], 0.1f);
  EXPECT_FLOAT_EQ(d[24 + 6], 0.2f);
  EXPECT_FLOAT_EQ(d[24 + 18], 0.2f);   // 19 copies 7
  EXPECT_FLOAT_EQ(d[24 + 12], 0.1f);   // 13 copies 1
  EXPECT_FLOAT_EQ(d[48 + 0], 0.1f);    // the unknown option leaves the rest
  // Hot spot 13 stays zero: neither a mirrored value nor the global 0.25 reaches a position that
  // has its own record.
  EXPECT_FLOAT_EQ(d[48 + 12], 0.0f);
  // The failing map of position 3 does not suppress position 4.
  EXPECT_FLOAT_EQ(d[72 + 5], 0.25f);
}

TEST_F(CheckData, MirrorMaps) {
  std::array<std::int32_t, 24> map{};
  std::int32_t st = 0;
  kolvanter::access::MIRMAP("GPIPE", "SYMMETRIC", 24, map, st);
  // Index h - 1 holds the hot spot that h copies. The mirror runs through 7 and 19, so h copies 14
  // - h, plus 24 when that is below 1: 8 copies 6, 14 copies 24 and 18 copies 20.
  EXPECT_EQ(map[7], 6);
  EXPECT_EQ(map[12], 1);
  EXPECT_EQ(map[13], 24);
  EXPECT_EQ(map[17], 20);
  kolvanter::access::MIRMAP("GBOX", "SYMMETRIC", 24, map, st);
  EXPECT_EQ(st, -2);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Cannot mirror SYMMETRIC         for GBOX     section"}));
  // Reset so that the -1 for a blank option must come from this call and not from the failure
  // before it.
  st = 0;
  kolvanter::access::MIRMAP("GPIPE", "", 24, map, st);
  EXPECT_EQ(st, -1);
}

TEST_F(CheckData, WaterPlane) {
  std::array<float, 4> p = {9, 9, 9, 9};
  // Neither true nor false, so GET has to write the flag even when no plane is defined; the
  // plane's values are then left as they were.
  strlib::Logical def = 7;
  kolvanter::access::GTWPLN("GET", p, def);
  EXPECT_EQ(def, strlib::kFalse);
  EXPECT_EQ(p[0], 9);
  std::array<float, 4> q = {0, 0, 1, -5};
  // Storing a plane also switches the hydrostatic pressure to ACTIVE.
  kolvanter::access::GTWPLN("PUT", q, def);
  EXPECT_EQ(Text("HYDRO PRESSURE"), "ACTIVE");
  // GET reports a plane as defined once this text is set, and then returns the four values stored
  // by PUT unchanged.
  setlb::DACHTC("WPLANE DEFINED", "POINTS");
  kolvanter::access::GTWPLN("GET", p, def);
  EXPECT_EQ(def, strlib::kTrue);
  EXPECT_EQ(p, q);
}

}  // namespace
}  // namespace acctest
