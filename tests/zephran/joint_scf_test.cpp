// The joint SCFs of the wind module on a small joint built in each test:
// joint 1 with the chord 101 down to joint 2 and two tubular braces, 102 to
// joint 3 and 103 to joint 4, both meeting it at their end 1 and sharing one
// fatigue position record with member 105 (joint 6 to joint 3), which no
// selection of joint 1 reaches.  Each brace has five positions: chord and
// brace side at each end and one at midspan.  The wind model holds the four
// members.  The dialogs are driven as line mode drives them (values put into
// the value store, then the action).
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ds/src/dstabdef.h"
#include "kolvanter/src/session/kvunit.h"
#include "kolvanter/src/session/session.h"
#include "tests/zephran/wind_fixture.h"
#include "zephran/kwcmd.h"

namespace windtest {
namespace {

using ::testing::ElementsAre;
using zephran::LGIVEN;
using zephran::windState;

constexpr int kJointScfFlag = 10;

class WindJointScfTest : public WindTest {
 protected:
  void SetUp() override {
    WindTest::SetUp();
    acctest::ModelResults::Material("    S355");
    Tube("     LEG", 1.5f, 0.05f);
    Tube("    BRAC", 0.6f, 0.02f);
    kolvanter::session::kvunit.isess = 4;
    for (int k = 1; k <= 6; ++k) joints_[static_cast<std::size_t>(k)] = Joint("       " + std::to_string(k), kAt[k - 1]);
    chord_ = Basic("     101", 11, 1, 2, "     LEG", {1, 0});
    brace1_ = Basic("     102", 12, 1, 3, "    BRAC", {2, 0});
    brace2_ = Basic("     103", 13, 1, 4, "    BRAC", {2, 0});
    other_ = Basic("     105", 15, 6, 3, "    BRAC", {0, 0});
    for (std::int32_t b : {brace1_, brace2_, other_}) {
      SetTexts("MEM.JDF", b, "MANUAL  MANUAL  ", 8);
      JointTypes(b, {{"K", 100.0f}});
    }
    shared_ = Positions(brace1_);
    for (std::int32_t m : {brace2_, other_}) dbx::PutInt(dbx::Resolve("MEM.FCK"), m, shared_);
    WindModel();
    Select("JNT", "JNT.NAM", {"1"});
    Select("MEM", "MEM.NAM", {"101", "102", "103", "105"});
    Lines();
  }

  static constexpr std::array<float, 3> kAt[] = {{0, 0, 0}, {0, 0, -10}, {5, 0, 5}, {-5, 0, 5}, {0, 5, 5}, {10, 0, 5}};

  std::int32_t Basic(std::string_view name, std::int32_t e, int a, int b, std::string_view sec,
                     std::array<std::int32_t, 2> sta) {
    const std::int32_t m = BasicMember(name, e, joints_[static_cast<std::size_t>(a)],
                                       joints_[static_cast<std::size_t>(b)], sec, "    S355");
    dbx::PutPair(dbx::Resolve("MEM.STA"), m, sta);
    return m;
  }
  // A new position record for member M: chord and brace side at end 1,
  // midspan, brace and chord side at end 2; no SCF record, curve "RYX-X".
  static std::int32_t Positions(std::int32_t m) {
    return PositionRecord(m, {0.0f, 0.0f, 0.5f, 1.0f, 1.0f},
                          {"CHORD-SIDE", "BRACE-SIDE", "MIDSPAN", "BRACE-SIDE", "CHORD-SIDE"});
  }
  static std::int32_t PositionRecord(std::int32_t m, std::vector<float> v, const std::vector<std::string>& t) {
    const std::int32_t n = static_cast<std::int32_t>(v.size());
    const char* names[] = {"POS.VAL", "POS.TXT", "POS.COD", "POS.SNC", "POS.SCF", "POS.FPD", "POS.FSF"};
    std::vector<std::int32_t> sizes, fields;
    for (const char* f : names) sizes.push_back(n), fields.push_back(dbx::Resolve(f).fld);
    const dbx::Fld val = dbx::Resolve("POS.VAL");
    std::int32_t rec = -1, st = 0;
    ds::DSRECV(val.tab, 7, sizes, fields, rec, st);
    EXPECT_EQ(st, 0);
    std::vector<float> f(static_cast<std::size_t>(n), 1.0f);
    std::vector<std::int32_t> none(static_cast<std::size_t>(n), -1);
    std::string txt, cod, snc;
    for (std::int32_t k = 0; k < n; ++k) {
      txt += strlib::Padded(t[static_cast<std::size_t>(k)], 16);
      cod += "F   ";
      snc += strlib::Padded("RYX-X", 16);
    }
    std::int32_t cnt = n, nc = 16;
    ds::DSRA01(ds::JPUT, val.tab, rec, val.fld, v, n, cnt);
    auto put = [&](const char* name, std::string& chars, std::int32_t len) {
      const dbx::Fld h = dbx::Resolve(name);
      cnt = n, nc = len;
      ds::DSCA01(ds::JPUT, h.tab, rec, h.fld, ds::DsTexts{chars, len}, n, cnt, nc);
    };
    put("POS.TXT", txt, 16);
    put("POS.COD", cod, 4);
    put("POS.SNC", snc, 16);
    for (const char* name : {"POS.SCF", "POS.FPD"}) {
      const dbx::Fld h = dbx::Resolve(name);
      cnt = n;
      ds::DSIA01(ds::JPUT, h.tab, rec, h.fld, none, n, cnt);
    }
    const dbx::Fld fsf = dbx::Resolve("POS.FSF");
    cnt = n;
    ds::DSRA01(ds::JPUT, fsf.tab, rec, fsf.fld, f, n, cnt);
    dbx::PutInt(dbx::Resolve("MEM.FCK"), m, rec);
    return rec;
  }
  // The wind model's members 101, 102, 103, 105 (columns 1 to 4) with the
  // joints at their ends, and room for four brace SCF entries.
  void WindModel() {
    auto& w = windState;
    w.firstCall = false;
    w.NMEMB = w.NMEMRD = 4;
    w.NBRAC = 4;
    ASSERT_TRUE(zephran::WAllocate(w.iasmem, "iasmem", {4, 1, 1, 1}));
    ASSERT_TRUE(zephran::WAllocate(w.iaxmem, "iaxmem", {4, 1, 1, 1}));
    ASSERT_TRUE(zephran::WAllocate(w.iamtop, "iamtop", {5, 4, 1, 1}));
    const int tops[4][3] = {{101, 1, 2}, {102, 1, 3}, {103, 1, 4}, {105, 6, 3}};
    for (int c = 1; c <= 4; ++c) {
      w.iasmem(c) = tops[c - 1][0];
      w.iaxmem(c) = c;
      w.iamtop(1, c) = tops[c - 1][0];
      w.iamtop(4, c) = tops[c - 1][1];
      w.iamtop(5, c) = tops[c - 1][2];
    }
    ASSERT_TRUE(zephran::WAllocate(w.iabrjt, "iabrjt", {2, 4, 1, 1}));
    ASSERT_TRUE(zephran::WAllocate(w.iabrmb, "iabrmb", {4, 1, 1, 1}));
    ASSERT_TRUE(zephran::WAllocate(w.rabrsc, "rabrsc", {8, 4, 1, 1}));
    ASSERT_TRUE(zephran::WAllocate(w.iabrsn, "iabrsn", {4, 1, 1, 1}));
    ASSERT_TRUE(zephran::WAllocate(w.cabrjt, "cabrjt", {4, 1, 1, 1}));
  }
  // The current selection of table TAB: the records of the names given.
  static void Select(std::string_view tab, std::string_view key, const std::vector<std::string>& names) {
    std::vector<std::int32_t> recs;
    for (const std::string& n : names) recs.push_back(dbx::FindByName(dbx::Resolve(key), std::string(8 - n.size(), ' ') + n));
    SelectRecords(tab, recs);
  }
  // The N-character texts CHARS of field FIELD of record REC.
  static void SetTexts(std::string_view field, std::int32_t rec, std::string chars, std::int32_t len) {
    const dbx::Fld f = dbx::Resolve(field);
    std::int32_t n = static_cast<std::int32_t>(chars.size()) / len, cnt = n, nc = len;
    ds::DSCA01(ds::JPUT, f.tab, rec, f.fld, ds::DsTexts{chars, len}, n, cnt, nc);
  }
  static int Call(void (*handler)(std::string_view, int&), std::string_view action) {
    int status = -5;
    handler(action, status);
    return status;
  }
  static void Text(std::string_view ident, std::string_view value) {
    int vs = 0;
    lorvix::XSPTXT(ident, value, vs);
  }
  static void Real(std::string_view ident, float value) {
    int vs = 0;
    lorvix::XSPREA(ident, value, vs);
  }
  static std::string Shown(std::string_view ident) {
    strlib::FText<72> t;
    int vs = 0;
    lorvix::XSGTXT(ident, t.span(), vs);
    return vs == 0 ? std::string(t.trimmed()) : "<none>";
  }
  static float ShownReal(std::string_view ident) {
    float v = -99.0f;
    int vs = 0;
    lorvix::XSGREA(ident, v, vs);
    return v;
  }
  // The scheme accept of the SCF Type dialog.
  static int Scheme(std::string_view scheme, std::string_view brace = "ALL") {
    Text("ScfTyp", scheme);
    Text("JntNamScf", "99");
    Text("BraceScf", brace);
    return Call(zephran::KWSCFA, "Ass+Wnd+Jnt+Acc");
  }
  // A local distribution stored at the brace ends found.
  static int Local(std::string_view side, std::string_view dis, std::array<float, 4> v) {
    // The dialog is filled first, as it opens.
    Call(zephran::KWSCFA, "Ass+Wnd+Jnt+SCF+Upd");
    Text("Descr", "Wind joint SCF");
    Text("SCF", "Local");
    Text("Side", side);
    Text("Dis", dis);
    for (const char* id : {"SCFaxU", "SCFipU", "SCFopU"}) Real(id, 0.0f);
    if (dis == "Uniform") {
      Real("SCFaxU", v[0]), Real("SCFipU", v[1]), Real("SCFopU", v[2]);
    } else {
      Real("SCFaxC", v[0]), Real("SCFaxS", v[1]), Real("SCFipC", v[2]), Real("SCFopS", v[3]);
    }
    return Call(zephran::KWSCFA, "Ass+Wnd+Jnt+SCF+Acc");
  }
  static std::int32_t Fck(std::int32_t m) { return dbx::GetInt(dbx::Resolve("MEM.FCK"), m); }
  static std::vector<std::int32_t> Refs(std::int32_t m) { return dbx::GetInts(dbx::Resolve("POS.SCF"), Fck(m), 300); }
  static void SetRefs(std::int32_t m, std::vector<std::int32_t> v) {
    const dbx::Fld h = dbx::Resolve("POS.SCF");
    std::int32_t n = static_cast<std::int32_t>(v.size());
    ds::DSIA01(ds::JPUT, h.tab, Fck(m), h.fld, v, n, n);
  }
  static std::string RecText(std::string_view field, std::int32_t rec) {
    return std::string(strlib::Trimmed(dbx::GetText(dbx::Resolve(field), rec, 16)));
  }

  std::array<std::int32_t, 7> joints_{};
  std::int32_t chord_ = 0, brace1_ = 0, brace2_ = 0, other_ = 0, shared_ = 0;
};

TEST_F(WindJointScfTest, FormulaSchemesOnlySetTheScheme) {
  struct Case {
    const char* dialog;
    const char* scheme;
  };
  for (const Case& c : {Case{"Original", "ORIG"}, Case{"Lloyds", "LLOYDS"}, Case{"Efthymiou", "EFTHYMIOU"}}) {
    SCOPED_TRACE(c.dialog);
    // A brace name that names nothing: the fields are not read.
    EXPECT_EQ(Scheme(c.dialog, "NOSUCH"), 0);
    EXPECT_EQ(windState.SCFTYP.trimmed(), c.scheme);
    EXPECT_TRUE(LGIVEN(kJointScfFlag));
    EXPECT_TRUE(Lines().empty());
  }
  // Opening the dialog puts the current joints and every brace.
  EXPECT_EQ(Call(zephran::KWSCFA, "Ass+Wnd+Jnt+Upd"), 0);
  EXPECT_EQ(Shown("JntNamScf"), "CURRENT");
  EXPECT_EQ(Shown("BraceScf"), "All");
  EXPECT_EQ(Call(zephran::KWSCFA, "Ass+Wnd+Jnt+Bra+Upd"), 0);
  EXPECT_EQ(Shown("BraceScf"), "DEFAULT");
  // The listing text is the table's alone.
  EXPECT_EQ(Call(zephran::KWSCFA, "Ass+Wnd+Jnt+SCF+Sho+Upd"), 0);
  EXPECT_TRUE(Lines().empty());
}

TEST_F(WindJointScfTest, CrownSaddleDistributionAtTwoBracesThatSharedARecord) {
  ASSERT_EQ(Scheme("Read"), 0);
  EXPECT_EQ(windState.SCFTYP.trimmed(), "READ");
  ASSERT_EQ(Local("Both sides", "Crown Saddle", {3.0f, 2.0f, 1.5f, 2.5f}), 0);
  EXPECT_TRUE(Contains(Lines(), "SCF Distribution assigned to 2 brace ends"));
  EXPECT_TRUE(LGIVEN(kJointScfFlag));

  // Both braces on one new record; the member the joint does not reach,
  // and the old record, keep theirs; the chord has none.
  EXPECT_EQ(Fck(brace1_), Fck(brace2_));
  EXPECT_NE(Fck(brace1_), shared_);
  EXPECT_EQ(Fck(other_), shared_);
  EXPECT_EQ(Fck(chord_), -1);
  EXPECT_THAT(dbx::GetInts(dbx::Resolve("POS.SCF"), shared_, 300), ElementsAre(-1, -1, -1, -1, -1));
  const std::vector<std::int32_t> refs = Refs(brace1_);
  ASSERT_EQ(refs.size(), 5u);
  const std::int32_t rec = refs[0];
  ASSERT_GT(rec, 0);
  EXPECT_THAT(refs, ElementsAre(rec, rec, -1, -1, -1));
  EXPECT_EQ(RecText("SCF.RUL", rec), "LOCAL");
  EXPECT_EQ(RecText("SCF.SYM", rec), "CROWN-SADDLE");
  EXPECT_EQ(RecText("SCF.SCT", rec), "GPIPE");
  EXPECT_EQ(RecText("SCF.TXT", rec), "Wind joint SCF");
  EXPECT_THAT(dbx::GetInts(dbx::Resolve("SCF.HSI"), rec, 24), ElementsAre(1, 7));
  EXPECT_THAT(dbx::GetInts(dbx::Resolve("SCF.CMP"), rec, 3), ElementsAre(1, 5, 6));
  EXPECT_THAT(dbx::GetReals(dbx::Resolve("SCF.PAR"), rec, 72), ElementsAre(2.0f, 1.5f, 2.5f, 3.0f, 1.5f, 2.5f));

  // The dialog shows what was stored.
  EXPECT_EQ(Call(zephran::KWSCFA, "Ass+Wnd+Jnt+SCF+Upd"), 0);
  EXPECT_EQ(Shown("SCF"), "Local");
  EXPECT_EQ(Shown("Dis"), "Crown Saddle");
  EXPECT_EQ(Shown("Side"), "Both sides");
  EXPECT_EQ(Shown("SecTyp"), "Pipe");
  EXPECT_EQ(Shown("Descr"), "Wind joint SCF");
  EXPECT_FLOAT_EQ(ShownReal("SCFaxC"), 3.0f);
  EXPECT_FLOAT_EQ(ShownReal("SCFaxS"), 2.0f);
  EXPECT_FLOAT_EQ(ShownReal("SCFipC"), 1.5f);
  EXPECT_FLOAT_EQ(ShownReal("SCFopS"), 2.5f);

  // "Global" goes to both sides whatever side the dialog shows.
  Text("SCF", "Global");
  Text("Side", "Chord side");
  EXPECT_EQ(Call(zephran::KWSCFA, "Ass+Wnd+Jnt+SCF+Acc"), 0);
  EXPECT_THAT(Refs(brace1_), ElementsAre(-1, -1, -1, -1, -1));
  EXPECT_THAT(Refs(brace2_), ElementsAre(-1, -1, -1, -1, -1));
}

TEST_F(WindJointScfTest, OneSideAndTheSideShown) {
  ASSERT_EQ(Scheme("Read", "102"), 0);
  ASSERT_EQ(Local("Brace side", "Uniform", {1.1f, 1.2f, 1.3f, 0.0f}), 0);
  EXPECT_TRUE(Contains(Lines(), "SCF Distribution assigned to joint 1"));
  const std::vector<std::int32_t> refs = Refs(brace1_);
  ASSERT_EQ(refs.size(), 5u);
  EXPECT_EQ(refs[0], -1);
  EXPECT_GT(refs[1], 0);
  EXPECT_EQ(Fck(brace2_), shared_);
  EXPECT_EQ(RecText("SCF.SYM", refs[1]), "UNIFORM");
  EXPECT_THAT(dbx::GetReals(dbx::Resolve("SCF.PAR"), refs[1], 72), ElementsAre(1.1f, 1.2f, 1.3f));
  EXPECT_EQ(Call(zephran::KWSCFA, "Ass+Wnd+Jnt+SCF+Upd"), 0);
  EXPECT_EQ(Shown("Side"), "Brace side");
  EXPECT_EQ(Shown("Dis"), "Uniform");
  EXPECT_FLOAT_EQ(ShownReal("SCFipU"), 1.2f);

  // A parametric record has no hot spots, components or values.
  Text("SCF", "Parametric");
  Text("Par", "KUANG");
  EXPECT_EQ(Call(zephran::KWSCFA, "Ass+Wnd+Jnt+SCF+Acc"), 0);
  const std::int32_t p = Refs(brace1_)[0];
  ASSERT_GT(p, 0);
  EXPECT_EQ(Refs(brace1_)[1], p);
  EXPECT_EQ(RecText("SCF.RUL", p), "KUANG");
  EXPECT_EQ(RecText("SCF.SYM", p), "");
  EXPECT_TRUE(dbx::GetInts(dbx::Resolve("SCF.HSI"), p, 24).empty());
  EXPECT_TRUE(dbx::GetReals(dbx::Resolve("SCF.PAR"), p, 72).empty());
  EXPECT_EQ(Call(zephran::KWSCFA, "Ass+Wnd+Jnt+SCF+Upd"), 0);
  EXPECT_EQ(Shown("SCF"), "Parametric");
  EXPECT_EQ(Shown("Par"), "KUANG");

  // Without any record the dialog shows the global SCFs.
  SetRefs(brace1_, {-1, -1, -1, -1, -1});
  EXPECT_EQ(Call(zephran::KWSCFA, "Ass+Wnd+Jnt+SCF+Upd"), 0);
  EXPECT_EQ(Shown("SCF"), "Global");
  EXPECT_EQ(Shown("Descr"), "None");
  std::array<float, 3> g{};
  std::int32_t n = 0, st = 0;
  setlb::DAGERA("GLOBAL SCF", 3, 1, n, g, st);
  EXPECT_FLOAT_EQ(ShownReal("SCFaxS"), g[0]);
  EXPECT_FLOAT_EQ(ShownReal("SCFopS"), g[2]);
}

TEST_F(WindJointScfTest, NoBraceEndAndNoSchemeAccept) {
  // Before any scheme accept the distribution dialog has no brace end.
  EXPECT_EQ(Call(zephran::KWSCFA, "Ass+Wnd+Jnt+SCF+Upd"), 1);
  EXPECT_TRUE(Contains(Lines(), "Joint CURRENT does not exist."));
  EXPECT_FALSE(LGIVEN(kJointScfFlag));
  // Joint 2 holds only the chord's end.
  Select("JNT", "JNT.NAM", {"2"});
  EXPECT_EQ(Scheme("Read"), 1);
  EXPECT_TRUE(Contains(Lines(), "The joint CURRENT has no Brace member assigned."));
  EXPECT_EQ(Local("Both sides", "Uniform", {1.0f, 1.0f, 1.0f, 0.0f}), 1);
  EXPECT_TRUE(Contains(Lines(), "The joint CURRENT has no brace member assigned."));
  // Through the module's callback the table is rebuilt, and the store's
  // failure is still the command's.
  int status = -5;
  zephran::KWFCOM("Ass+Wnd+Jnt+SCF+Acc", status);
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(Contains(Lines(), "No SCFs are assigned"));
  // One named member is taken even where it is the chord.
  EXPECT_EQ(Scheme("Read", "101"), 0);
  EXPECT_EQ(Local("Chord side", "Uniform", {1.4f, 1.0f, 1.0f, 0.0f}), 0);
  EXPECT_TRUE(Contains(Lines(), "SCF Distribution assigned to joint 2"));
  EXPECT_EQ(Fck(chord_) > 0, true);
}

// At end 2 of a member of two positions the neighbour of the end position
// is end 1's own end position: the brace side is not stored there.
TEST_F(WindJointScfTest, TwoPositionsKeepTheOtherEndsChordSide) {
  PositionRecord(other_, {0.0f, 1.0f}, {"CHORD-SIDE", "CHORD-SIDE"});
  Select("JNT", "JNT.NAM", {"3"});
  ASSERT_EQ(Scheme("Read", "105"), 0);
  ASSERT_EQ(Local("Both sides", "Uniform", {1.5f, 1.0f, 1.0f, 0.0f}), 0);
  const std::vector<std::int32_t> refs = Refs(other_);
  ASSERT_EQ(refs.size(), 2u);
  EXPECT_EQ(refs[0], -1);
  EXPECT_GT(refs[1], 0);
  EXPECT_EQ(Call(zephran::KWSCFA, "Ass+Wnd+Jnt+SCF+Upd"), 0);
  EXPECT_EQ(Shown("Side"), "Both sides");
  EXPECT_EQ(Shown("Dis"), "Uniform");
}

TEST_F(WindJointScfTest, HotSpotTableIsCheckedAgainstTheSection) {
  ASSERT_EQ(Scheme("Read", "102"), 0);
  ASSERT_EQ(Call(zephran::KWSCFA, "Ass+Wnd+Jnt+SCF+Upd"), 0);
  Lines();
  Text("Descr", "Table");
  Text("SCF", "Local");
  Text("Side", "Both sides");
  Text("Dis", "Symmetric");
  int n = 0, vs = 0;
  const std::vector<std::int32_t> hot = {1, 7, 19, 22};
  lorvix::XSPIVC("HotM", hot, 4, n, vs);
  const std::vector<float> ax = {2.0f, 2.1f, 2.2f, 2.3f}, ip = {1.0f, 1.1f, 1.2f, 1.3f}, op = {3.0f, 3.1f, 3.2f, 3.3f};
  lorvix::XSPRVC("SCFaxM", ax, 4, n, vs);
  lorvix::XSPRVC("SCFipM", ip, 4, n, vs);
  lorvix::XSPRVC("SCFopM", op, 4, n, vs);
  EXPECT_EQ(Call(zephran::KWSCFA, "Ass+Wnd+Jnt+SCF+Acc"), 0);
  const auto lines = Lines();
  // The pipe's hot spots checked in fatigue that the table leaves out.
  EXPECT_TRUE(Contains(lines, "Required hotspot number 4 has NO SCF values specified")) << Joined(lines);
  EXPECT_FALSE(Contains(lines, "Required hotspot number 7 "));
  const std::int32_t rec = Refs(brace1_)[0];
  ASSERT_GT(rec, 0);
  EXPECT_EQ(RecText("SCF.SYM", rec), "SYMMETRIC");
  EXPECT_THAT(dbx::GetInts(dbx::Resolve("SCF.HSI"), rec, 24), ElementsAre(1, 7, 19, 22));
  EXPECT_THAT(dbx::GetReals(dbx::Resolve("SCF.PAR"), rec, 72),
              ElementsAre(2.0f, 1.0f, 3.0f, 2.1f, 1.1f, 3.1f, 2.2f, 1.2f, 3.2f, 2.3f, 1.3f, 3.3f));
}

// ---- the joint SCF table ----------------------------------------------------

class WindScfTableTest : public WindJointScfTest {
 protected:
  // Uniform on the chord side, crown-saddle on the brace side of both
  // braces at joint 1.
  void TwoSides() {
    ASSERT_EQ(Scheme("Read"), 0);
    ASSERT_EQ(Local("Chord side", "Uniform", {1.1f, 1.2f, 1.3f, 0.0f}), 0);
    ASSERT_EQ(Local("Brace side", "Crown Saddle", {3.0f, 2.0f, 1.5f, 2.5f}), 0);
    Lines();
  }
  static std::array<float, 8> Scfs(int e) {
    std::array<float, 8> v{};
    for (int i = 1; i <= 8; ++i) v[static_cast<std::size_t>(i - 1)] = windState.rabrsc(i, e);
    return v;
  }
};

TEST_F(WindScfTableTest, ChordAndBraceSidesFillOneEntryPerBrace) {
  TwoSides();
  EXPECT_EQ(Call(zephran::KWSCFT, "Ass+Wnd+Jnt+SCF+Acc"), 0);
  // The joint-type notes of the SCF rules, and no note of no SCFs.
  EXPECT_FALSE(Contains(Lines(), "No SCFs are assigned"));
  const auto& w = windState;
  ASSERT_EQ(w.NBRSCF, 2);
  EXPECT_EQ(w.iabrjt(1, 1), 1);
  EXPECT_EQ(w.iabrjt(2, 1), 3);
  EXPECT_EQ(w.iabrmb(1), 102);
  EXPECT_EQ(w.iabrjt(2, 2), 4);
  EXPECT_EQ(w.iabrmb(2), 103);
  EXPECT_EQ(w.cabrjt(1).trimmed(), "LOCAL");
  // Chord side 1, 5, 3, 7: crown and saddle axial, in-plane, out-of-plane
  // of the uniform record; brace side 2, 6, 4, 8 those of crown-saddle.
  EXPECT_THAT(Scfs(1), ElementsAre(1.1f, 3.0f, 1.2f, 1.5f, 1.1f, 2.0f, 1.3f, 2.5f));

  // Again with other values: the same entries overwritten.
  ASSERT_EQ(Local("Chord side", "Uniform", {1.6f, 1.7f, 1.8f, 0.0f}), 0);
  EXPECT_EQ(Call(zephran::KWSCFT, "Ass+Wnd+Jnt+SCF+Acc"), 0);
  EXPECT_EQ(w.NBRSCF, 2);
  EXPECT_THAT(Scfs(2), ElementsAre(1.6f, 3.0f, 1.7f, 1.5f, 1.6f, 2.0f, 1.8f, 2.5f));

  // Opening the dialog leaves the table alone.
  windState.rabrsc(1, 1) = 9.0f;
  EXPECT_EQ(Call(zephran::KWSCFT, "Ass+Wnd+Jnt+SCF+Upd"), 0);
  EXPECT_FLOAT_EQ(windState.rabrsc(1, 1), 9.0f);
}

TEST_F(WindScfTableTest, BothSidesOnceAndBracesOutsideTheSelections) {
  ASSERT_EQ(Scheme("Read"), 0);
  ASSERT_EQ(Local("Both sides", "Uniform", {1.1f, 1.2f, 1.3f, 0.0f}), 0);
  // Brace 103 is not in the member selection.
  Select("MEM", "MEM.NAM", {"101", "102"});
  EXPECT_EQ(Call(zephran::KWSCFT, "Ass+Wnd+Jnt+SCF+Acc"), 0);
  const auto& w = windState;
  ASSERT_EQ(w.NBRSCF, 1);
  EXPECT_EQ(w.iabrmb(1), 102);
  EXPECT_THAT(Scfs(1), ElementsAre(1.1f, 1.1f, 1.2f, 1.2f, 1.1f, 1.1f, 1.3f, 1.3f));
  Lines();

  // A joint whose braces are none of the selection's: the note, status 0,
  // and the table as it was.
  Select("JNT", "JNT.NAM", {"6"});
  EXPECT_EQ(Call(zephran::KWSCFT, "Ass+Wnd+Jnt+SCF+Acc"), 0);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Selection of braces are not connected the selection of joints.",
                                               "No SCFs are assigned"}));
  EXPECT_EQ(w.NBRSCF, 1);
}

TEST_F(WindScfTableTest, ListingOfTheTable) {
  EXPECT_EQ(Call(zephran::KWSCFT, "Ass+Wnd+Jnt+SCF+Sho+Upd"), 0);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"", "No SCFs are assigned"}));
  TwoSides();
  ASSERT_EQ(Call(zephran::KWSCFT, "Ass+Wnd+Jnt+SCF+Acc"), 0);
  Lines();
  // The table's own lines, every column where it stands.
  EXPECT_EQ(zephran::JointScfTable(),
            (std::vector<std::string>{
                "                                            Bending",
                "           Can     Brace       Axial       In      OutOf Weld  SCF   Jnt",
                "   Brace   Joint   Joint   Crown  Saddle   Plane   Plane Side  Rule  Type",
                std::string(73, '-'),
                "      102       1       3   1.100   1.100   1.200   1.300 CHORD LOCAL  YT  ",
                "                            3.000   2.000   1.500   2.500 BRACE LOCAL  YT  ",
                "      103       1       4   1.100   1.100   1.200   1.300 CHORD LOCAL  YT  ",
                "                            3.000   2.000   1.500   2.500 BRACE LOCAL  YT  ",
            }));
  EXPECT_EQ(Call(zephran::KWSCFT, "Ass+Wnd+Jnt+SCF+Sho+Upd"), 0);
  // The whole listing, its lines as the message window shows them.
  EXPECT_EQ(Lines(), (std::vector<std::string>{
                         "",
                         "Assigned SCFs:",
                         "==============",
                         "Minimum parametric Scfs (user input): 2.5 2.5 2.5",
                         "Default Global Scfs     (user input): 1.0 1.0 1.0",
                         "",
                         "Bending",
                         "Can     Brace       Axial       In      OutOf Weld  SCF   Jnt",
                         "Brace   Joint   Joint   Crown  Saddle   Plane   Plane Side  Rule  Type",
                         std::string(73, '-'),
                         "102       1       3   1.100   1.100   1.200   1.300 CHORD LOCAL  YT",
                         "3.000   2.000   1.500   2.500 BRACE LOCAL  YT",
                         "103       1       4   1.100   1.100   1.200   1.300 CHORD LOCAL  YT",
                         "3.000   2.000   1.500   2.500 BRACE LOCAL  YT",
                     }));
}

// ---- the joint SN curve -------------------------------------------------------

TEST_F(WindJointScfTest, JointSnCurveAtTheEndPositionAndItsNeighbour) {
  // Brace 102 of three positions, brace 103 of four.
  PositionRecord(brace1_, {0.0f, 0.5f, 1.0f}, {"A", "B", "C"});
  PositionRecord(brace2_, {0.0f, 0.0f, 1.0f, 1.0f}, {"A", "B", "C", "D"});
  // The two braces picked.
  Select("MEM", "MEM.NAM", {"102", "103"});
  Text("JntNam", "1");
  Text("Brace", "DEFAULT");
  EXPECT_EQ(Call(zephran::KWASNC, "Ass+Fat+Jnt+Acc"), 0);
  Text("SNcurve", "DOE-T");
  EXPECT_EQ(Call(zephran::KWASNC, "Ass+Fat+Jnt+SNc+Acc"), 0);
  EXPECT_TRUE(Contains(Lines(), "SN curve assigned to 2 connections."));
  const auto curves = [](std::int32_t m) {
    std::vector<std::string> v;
    for (const auto& t : dbx::GetTexts(dbx::Resolve("POS.SNC"), Fck(m), 300, 16)) v.emplace_back(strlib::Trimmed(t));
    return v;
  };
  EXPECT_THAT(curves(brace1_), ElementsAre("DOE-T", "RYX-X", "RYX-X"));
  EXPECT_THAT(curves(brace2_), ElementsAre("DOE-T", "DOE-T", "RYX-X", "RYX-X"));

  // Opening the dialog at a joint without brace ends leaves the curve
  // undefined.
  Select("JNT", "JNT.NAM", {"2"});
  Text("SNcurve", "OTHER");
  EXPECT_EQ(Call(zephran::KWASNC, "Ass+Fat+Jnt+Upd"), 0);
  EXPECT_EQ(lorvix::LxAiGetType("SNcurve").value_or("<none>"), "UND");
}

// A database of the older layout: the members keep their SN curves in the
// member record (MEM.SNC) and have no position record.  Directory 3 is laid
// out so: joint 1 with brace 102 (three curves) at its end 1 and brace 103
// (four curves) at its end 2.
class WindOlderLayoutTest : public WindTest {
 protected:
  void SetUp() override {
    WindTest::SetUp();
    std::int32_t e = 0;
    strlib::FText<80> title("Superelement directory");
    std::int32_t mxtab = 144, mxfld = 432, msdir = 0;
    ds::DSDIRO(9, 3, ds::JNEWRW, 0, ds::JCOMON, title.span(), mxtab, mxfld, msdir, e);
    ASSERT_EQ(e, 0);
    ds::DEDIDT(e);
    ds::DEDYDT(e);
    std::int32_t st = 0;
    kolvanter::session::DEFJNT(st);
    static constexpr ds::DsFieldDef kMem[] = {
        {"NAM", ds::JCKEY, ds::JNONE, 8, "Member external name"},
        {"JNT", ds::JAARF, 2, ds::JNONE, "Address of joints connected to Member"},
        {"STA", ds::JIARF, 2, ds::JNONE, "Member chord/brace status"},
        {"SNC", ds::JCAVF, ds::JNONE, 16, "SN Curve Name array"},
    };
    ds::DsDefineTable("MEM", "Member table name is MEM", kMem, st);
    ds::DMINIT("INIT");
    ds::D1BINI("INIT");
    ASSERT_EQ(st, 0);
    ds::DSDIRU(9, 3, 0, 0, e);
    ASSERT_EQ(e, 0);
    ds::DEDCID(e);
    ASSERT_EQ(e, 0);
    kolvanter::session::SETDIR(3, st);
    ASSERT_EQ(st, 0);
    dbx::ForgetCachedHandles();
    const std::int32_t j1 = Joint("       1", {0, 0, 0}), j2 = Joint("       2", {5, 0, 0}),
                       j3 = Joint("       3", {-5, 0, 0});
    brace1_ = OldMember("     102", j1, j2, {2, 0}, 3);
    brace2_ = OldMember("     103", j3, j1, {0, 2}, 4);
    Lines();
  }
  void TearDown() override {
    std::int32_t st = 0;
    kolvanter::session::SETDIR(2, st);
    dbx::ForgetCachedHandles();
    WindTest::TearDown();
  }
  static std::int32_t OldMember(std::string_view name, std::int32_t a, std::int32_t b, std::array<std::int32_t, 2> sta,
                                std::int32_t curves) {
    const dbx::Fld snc = dbx::Resolve("MEM.SNC");
    const std::int32_t sizes[] = {curves}, fields[] = {snc.fld};
    std::int32_t rec = -1, st = 0;
    ds::DSRECV(snc.tab, 1, sizes, fields, rec, st);
    EXPECT_EQ(st, 0);
    dbx::PutText(dbx::Resolve("MEM.NAM"), rec, name, 8);
    dbx::PutPair(dbx::Resolve("MEM.JNT"), rec, {a, b});
    dbx::PutPair(dbx::Resolve("MEM.STA"), rec, sta);
    std::string chars;
    for (std::int32_t k = 0; k < curves; ++k) chars += strlib::Padded("RYX-X", 16);
    std::int32_t n = curves, nc = 16;
    ds::DSCA01(ds::JPUT, snc.tab, rec, snc.fld, ds::DsTexts{chars, 16}, curves, n, nc);
    for (std::int32_t j : {a, b}) {
      const dbx::Fld jm = dbx::Resolve("JNT.MEM");
      auto v = dbx::GetInts(jm, j, kolvanter::session::kMaxJointMembers);
      *std::find_if(v.begin(), v.end(), [](std::int32_t m) { return m <= 0; }) = rec;
      std::int32_t k = static_cast<std::int32_t>(v.size());
      ds::DSIA01(ds::JPUT, jm.tab, j, jm.fld, v, k, k);
    }
    return rec;
  }
  static std::vector<std::string> Curves(std::int32_t m) {
    std::vector<std::string> v;
    for (const auto& t : dbx::GetTexts(dbx::Resolve("MEM.SNC"), m, 300, 16)) v.emplace_back(strlib::Trimmed(t));
    return v;
  }
  std::int32_t brace1_ = 0, brace2_ = 0;
};

TEST_F(WindOlderLayoutTest, JointSnCurveGoesIntoTheMemberRecord) {
  int vs = 0, status = -5;
  lorvix::XSPTXT("JntNam", "1", vs);
  lorvix::XSPTXT("Brace", "ALL", vs);
  zephran::KWASNC("Ass+Fat+Jnt+Acc", status);
  EXPECT_EQ(status, 0);
  lorvix::XSPTXT("SNcurve", "DOE-T", vs);
  zephran::KWASNC("Ass+Fat+Jnt+SNc+Acc", status);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(Contains(Lines(), "SN curve assigned to 2 connections."));
  EXPECT_THAT(Curves(brace1_), ElementsAre("DOE-T", "RYX-X", "RYX-X"));
  EXPECT_THAT(Curves(brace2_), ElementsAre("RYX-X", "RYX-X", "DOE-T", "DOE-T"));
  // The dialog shows the curve of the first brace end.
  lorvix::XSPTXT("SNcurve", "OTHER", vs);
  zephran::KWASNC("Ass+Fat+Jnt+SNc+Upd", status);
  strlib::FText<16> shown;
  lorvix::XSGTXT("SNcurve", shown.span(), vs);
  EXPECT_EQ(shown.trimmed(), "DOE-T");
}

}  // namespace
}  // namespace windtest
