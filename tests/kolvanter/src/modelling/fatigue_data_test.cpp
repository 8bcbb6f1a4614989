// The fatigue data of brace ends and member positions on a small joint
// built in each test: a chord through joint J0 and two tubular braces, B1
// meeting it at end 1 and B2 at end 2, each with a fatigue check position
// record of its own.  The dialogs are driven as the line-mode dialogs
// drive them (values preset in the value store, then the action), and the
// SCF, part-damage and position records are read back.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <array>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ds/settings/setlb.h"
#include "kolvanter/src/session/kvunit.h"
#include "tests/kolvanter/src/modelling/modelling_fixture.h"

namespace modtest {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// A member's MEM.FCK holds the address of its position record. POS.SCF and POS.FPD in that record
// hold, for each position, the address of an SCF or part-damage record, or -1 where the global
// values apply. A local assignment writes one new SCF or part-damage record, copies the position
// record with the changed addresses and points the member at the copy, so tests compare Fck before
// and after and look at both records.
class FatigueData : public ModellingTest {
 protected:
  void SetUp() override {
    ModellingTest::SetUp();
    Material("    S355");
    Tube("     LEG", 1.5f, 0.05f);
    Tube("    BRAC", 0.6f, 0.02f);
    kolvanter::session::kvunit.isess = 4;
    j0 = Joint("      J0", {1, 2, 3});
    const std::int32_t below = Joint("      JB", {1, 2, -1}), b1End = Joint("     JB1", {4, 2, 6}),
                       b2End = Joint("     JB2", {-2, 2, 6});
    // The last argument gives a status for each end: 1 for a chord, 2 for a brace, 0 for an end
    // that has no part in this joint. B1 starts at J0 and has {2, 0}; B2 ends there and has {0,
    // 2}, so the pair must follow the order of the joints.
    chord = Basic("       C", 1, j0, below, "     LEG", {1, 0});
    brace1 = Basic("      B1", 4, j0, b1End, "    BRAC", {2, 0});
    brace2 = Basic("      B2", 5, b2End, j0, "    BRAC", {0, 2});
    Positions(chord, 3);
    Positions(brace1, 6);
    Positions(brace2, 6);
    Lines();
  }
  std::int32_t Basic(std::string_view name, std::int32_t e, std::int32_t a, std::int32_t b, std::string_view sec,
                     std::array<std::int32_t, 2> sta) {
    const std::int32_t m = BasicMember(name, e, a, b, sec, "    S355");
    dbx::PutPair(dbx::Resolve("MEM.STA"), m, sta);
    return m;
  }

  // A new position record of N positions for member M (SN curve "RYX-X",
  // no SCF record, factor 1); its address.
  static std::int32_t Positions(std::int32_t m, std::int32_t n) {
    std::vector<float> v;
    std::vector<std::string> t;
    for (std::int32_t k = 0; k < n; ++k) {
      // The values are evenly spaced from 0 to 1: six positions give 0.0, 0.2, 0.4, 0.6, 0.8 and
      // 1.0. A single position is put at 0.5, as the formula would divide 0 by 0.
      v.push_back(n == 1 ? 0.5f : static_cast<float>(k) / static_cast<float>(n - 1));
      t.push_back("Pos-" + std::to_string(k + 1));
    }
    return PositionsAt(m, v, t);
  }
  // The same with the position values V and texts T given.
  static std::int32_t PositionsAt(std::int32_t m, std::vector<float> v, const std::vector<std::string>& t) {
    // The size of V sets the number of positions, and T must have as many entries. Both may be
    // empty, which makes a record of size 0. Every call makes a new record; the one the member had
    // before stays in the database and is no longer referred to by it.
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
    // The three text columns differ in width, 16 for texts and curves but 4 for codes, so count
    // and width are set anew for each call. A width that does not match the padding above would
    // cut the string at the wrong places.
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
  // FIELD names table and column, so despite the name this reads the integer columns of
  // part-damage records as well. At most 72 values come back; an empty column gives an empty
  // vector.
  static std::vector<std::int32_t> ScfInts(std::string_view field, std::int32_t rec) {
    return dbx::GetInts(dbx::Resolve(field), rec, 72);
  }
  static std::vector<float> ScfReals(std::string_view field, std::int32_t rec) {
    return dbx::GetReals(dbx::Resolve(field), rec, 72);
  }
  // Looked up afresh on each call, since an accept gives the member another record. An address
  // kept from before an accept refers to the old one, which the tests use to check that it is
  // unchanged.
  static std::int32_t Fck(std::int32_t m) { return Int("MEM.FCK", m); }
  static std::vector<std::int32_t> Scf(std::int32_t m) {
    return dbx::GetInts(dbx::Resolve("POS.SCF"), Fck(m), 300);
  }
  static std::vector<std::string> Curves(std::int32_t m) {
    std::vector<std::string> v;
    for (const auto& t : dbx::GetTexts(dbx::Resolve("POS.SNC"), Fck(m), 300, 16))
      v.emplace_back(strlib::Trimmed(t));
    return v;
  }
  static std::vector<float> Factors(std::int32_t m) { return dbx::GetReals(dbx::Resolve("POS.FSF"), Fck(m), 300); }
  // Writes into the record in place, without the dialog and without a copy. Any other member that
  // refers to the same record gets the new addresses too.
  static void SetScf(std::int32_t m, std::vector<std::int32_t> v) {
    const dbx::Fld h = dbx::Resolve("POS.SCF");
    std::int32_t n = static_cast<std::int32_t>(v.size());
    ds::DSIA01(ds::JPUT, h.tab, Fck(m), h.fld, v, n, n);
  }
  static void Ivec(std::string_view ident, std::vector<std::int32_t> v) {
    int n = 0, st = 0;
    lorvix::XSPIVC(ident, v, static_cast<int>(v.size()), n, st);
    ASSERT_EQ(st, 0);
  }
  static void Rvec(std::string_view ident, std::vector<float> v) {
    int n = 0, st = 0;
    lorvix::XSPRVC(ident, v, static_cast<int>(v.size()), n, st);
    ASSERT_EQ(st, 0);
  }
  // A vector without a value, or one that cannot be read, comes back empty. No more than 24 values
  // are read.
  static std::vector<float> ShownReals(std::string_view ident) {
    std::vector<float> v(24, 0.0f);
    int n = 0, st = 0;
    lorvix::XSGRVC(ident, v, 24, n, st);
    v.resize(st == 0 ? static_cast<std::size_t>(n) : 0);
    return v;
  }

  // The "Member" dialog of CALLBACK listed for MEMBER and the labels PICKS
  // taken; the accept's status.
  static int PickWith(Callback callback, std::string_view member, const std::vector<std::string>& picks) {
    // The steps follow the dialog: open it, name the member, have the name taken, have the
    // position list filled, then pick. The picks go in after the fill because both use PosNam, and
    // the fill would overwrite them with the labels of the list.
    Run(callback, "Ass+Fat+Mem+Upd");
    Text("MemNam", member);
    Run(callback, "Ass+Fat+Mem+Nam+Upd");
    Run(callback, "Ass+Fat+Mem+Pos+Fil");
    std::string chars;
    // Picks are labels of 24 characters, made of a position text and its value such as
    // "End-1-0.0000", so the slots are wider than the 16 of the position texts.
    for (const auto& p : picks) chars += strlib::Padded(p, 24);
    int n = 0, st = 0;
    lorvix::XSPTVC("PosNam", chars, 24, static_cast<int>(picks.size()), n, st);
    // Nothing picked leaves the list without a value.
    if (picks.empty()) Clear("PosNam");
    Lines();
    return Run(callback, "Ass+Fat+Mem+Acc");
  }
  // A member TW (TW1, TW2, ... for K above 0) of two elements, a tube and
  // then section NAME of TYPE, with the positions Near (0.1) and Far (0.9).
  static std::int32_t TubeThen(std::string_view name, std::string_view type, int k = 0) {
    std::array<float, 80> work{};
    work[0] = 0.5f, work[1] = 0.5f, work[2] = 0.02f, work[3] = 0.02f;
    std::string names(24 * 2, ' ');
    std::int32_t adr = -1, isess = 1, st = 0;
    kolvanter::access::SCTPUT(name, type, "second", dbx::CurrentDir(), adr, work, 80, 1, 5, 6, 15, 26, 0,
                              ds::DsTexts{names, 2}, isess, st);
    EXPECT_EQ(st, 0);
    const std::string tag = k > 0 ? std::to_string(k) : " ";
    const float x = static_cast<float>(9 + 10 * k);
    const std::int32_t jx = Joint("     JX" + tag, {x, 2, 3}), jy = Joint("     JY" + tag, {x + 3, 2, 3});
    const std::string sec(name);
    // Each element is given by two entries, one of length 0 and one of 1.5, so the section changes
    // at 1.5 of 3.0, or 0.5. Near at 0.1 lies in the tube BRAC and Far at 0.9 in the second
    // section.
    const std::int32_t two = Member(k > 0 ? "     TW" + tag : "      TW", jx, jy, {{7, 0.0f, "    BRAC", "    S355"}, {7, 1.5f, "    BRAC", "    S355"},
                                                       {8, 1.5f, sec, "    S355"}, {8, 0.0f, sec, "    S355"}});
    Cosines(two, {1, 0, 0, 0, 1, 0, 0, 0, 1});
    dbx::PutInt(dbx::Resolve("MEM.KEY"), two, 4);
    PositionsAt(two, {0.1f, 0.9f}, {"Near", "Far"});
    Lines();
    return two;
  }

  // A status of 0 means that the step went through, 1 that it was refused. An action the command
  // does not know is told in a message and still returns 0.
  static int Asc(std::string_view action) { return Run(modelling::KCASCF, action); }
  static int Snc(std::string_view action) { return Run(modelling::KCASNC, action); }
  static int Fsf(std::string_view action) { return Run(modelling::KCAFSF, action); }

  // The "Joint" dialog of the SCF command accepted for BRACE at J0, and
  // the "SCF distribution" dialog shown; the accept's status.
  static int OpenScf(std::string_view brace, std::string_view joint = "J0") {
    Asc("Ass+Fat+Jnt+Upd");
    Text("JntNam", joint);
    Text("Brace", brace);
    const int st = Asc("Ass+Fat+Jnt+Acc");
    // The show fills the distribution fields from the brace's present record. Values for the next
    // accept must therefore be preset after OpenScf, or the show replaces them. After a refused
    // accept there are no brace ends to show, so this step is left out.
    if (st == 0) Asc("Ass+Fat+Jnt+SCF+Upd");
    return st;
  }
  // A "Local" distribution DIS on SIDE accepted.
  static int Local(std::string_view dis, std::string_view side = "Both sides") {
    // Only the choices are set here, no numbers: the values of the distribution must already be in
    // the store, put there by Uniform, Rvec or Value.
    Text("Descr", "Brace end");
    Text("SCF", "Local");
    Text("Side", side);
    Text("Dis", dis);
    return Asc("Ass+Fat+Jnt+SCF+Acc");
  }
  static void Uniform(float ax, float ip, float op) {
    Value("SCFaxU", ax);
    Value("SCFipU", ip);
    Value("SCFopU", op);
  }
  // The SCF record that member M's position K (0-based) refers to.
  static std::int32_t ScfAt(std::int32_t m, std::size_t k) { return Scf(m).at(k); }

  std::int32_t j0 = 0, chord = 0, brace1 = 0, brace2 = 0;
};

TEST_F(FatigueData, CrownSaddleRecordIsWrittenAndShownBack) {
  ASSERT_EQ(OpenScf("B1"), 0);
  Value("SCFaxC", 3.0f);
  Value("SCFaxS", 4.0f);
  Value("SCFipC", 2.0f);
  Value("SCFopS", 5.0f);
  ASSERT_EQ(Local("Crown Saddle"), 0);
  const std::int32_t r = ScfAt(brace1, 0);
  ASSERT_GT(r, 0);
  EXPECT_EQ(Field("SCF.TXT", r, 72), "Brace end");
  EXPECT_EQ(Field("SCF.RUL", r, 16), "LOCAL");
  EXPECT_EQ(Field("SCF.SYM", r, 16), "CROWN-SADDLE");
  EXPECT_EQ(Field("SCF.SCT", r, 8), "GPIPE");
  // The distribution comes down to two hot spots, 1 and 7, with the three components 1, 5 and 6 at
  // each.
  EXPECT_THAT(ScfInts("SCF.HSI", r), ElementsAre(1, 7));
  EXPECT_THAT(ScfInts("SCF.CMP", r), ElementsAre(1, 5, 6));
  // Values are stored hot spot by hot spot. Hot spot 1 takes the saddle value 4.0 of the first
  // component, hot spot 7 the crown value 3.0; the other two components, 2.0 and 5.0, have just
  // one value each and appear at both.
  EXPECT_THAT(ScfReals("SCF.PAR", r), ElementsAre(4.0f, 2.0f, 5.0f, 3.0f, 2.0f, 5.0f));
  EXPECT_EQ(Lines(), std::vector<std::string>{"SCF Distribution assigned to Joint       J0."});

  // The fields are emptied and the choice is set to Global, so that what is shown afterwards can
  // only come from the record.
  for (const char* id : {"SCFaxC", "SCFaxS", "SCFipC", "SCFopS", "SCFaxU", "SCFipU", "SCFopU"}) Clear(id);
  Text("SCF", "Global");
  ASSERT_EQ(OpenScf("B1"), 0);
  EXPECT_EQ(Shown("SCF"), "Local");
  EXPECT_EQ(Shown("Dis"), "Crown Saddle");
  EXPECT_EQ(Shown("Descr"), "Brace end");
  EXPECT_EQ(Shown("Side"), "Both sides");
  EXPECT_EQ(Shown("SecTyp"), "Pipe");
  const std::vector<float> crown = {ShownReal("SCFaxC"), ShownReal("SCFaxS"), ShownReal("SCFipC"),
                                    ShownReal("SCFopS")},
                           uniform = {ShownReal("SCFaxU"), ShownReal("SCFipU"), ShownReal("SCFopU")};
  EXPECT_THAT(crown, ElementsAre(3.0f, 4.0f, 2.0f, 5.0f));
  // The uniform fields get the three values of hot spot 1, so they repeat the saddle value 4.0 and
  // not the crown's 3.0.
  EXPECT_THAT(uniform, ElementsAre(4.0f, 2.0f, 5.0f));
}

TEST_F(FatigueData, EachKindOfDistributionWritesItsRecord) {
  struct Case {
    std::string alt, dis, par;
    std::string rule, sym;
    std::vector<std::int32_t> hsi, cmp;
    std::vector<float> values;
  };
  // A uniform record has one hot spot with three values, a non-symmetric one three values for each
  // row given, here 3 x 3. A parametric record keeps the name of its formula as the rule and has
  // no hot spots, components or values.
  const std::vector<Case> cases = {
      {"Local", "Uniform", "", "LOCAL", "UNIFORM", {1}, {1, 5, 6}, {2.5f, 1.8f, 3.0f}},
      {"Local", "Non Symmetric", "", "LOCAL", "NON-SYMMETRIC", {1, 4, 7}, {1, 5, 6},
       {2.0f, 1.5f, 3.0f, 2.2f, 1.6f, 3.1f, 2.4f, 1.7f, 3.2f}},
      {"Parametric", "", "LLOYDS", "LLOYDS", "", {}, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.alt + " " + c.dis + c.par);
    ASSERT_EQ(OpenScf("B1"), 0);
    // All inputs are filled in each case. The record must hold only those of the chosen
    // distribution: 2.5 from the uniform fields appears in the first case alone.
    Uniform(2.5f, 1.8f, 3.0f);
    Ivec("Hot", {1, 4, 7});
    Rvec("SCFax", {2.0f, 2.2f, 2.4f});
    Rvec("SCFipb", {1.5f, 1.6f, 1.7f});
    Rvec("SCFopb", {3.0f, 3.1f, 3.2f});
    Text("Descr", "x");
    Text("SCF", c.alt);
    Text("Dis", c.dis.empty() ? "Uniform" : c.dis);
    Text("Par", c.par.empty() ? "EFTHYMIOU" : c.par);
    Text("Side", "Both sides");
    ASSERT_EQ(Asc("Ass+Fat+Jnt+SCF+Acc"), 0);
    const std::int32_t r = ScfAt(brace1, 0);
    ASSERT_GT(r, 0);
    EXPECT_EQ(ScfAt(brace1, 1), r);
    EXPECT_EQ(Field("SCF.RUL", r, 16), c.rule);
    if (!c.sym.empty()) {
      EXPECT_EQ(Field("SCF.SYM", r, 16), c.sym);
    }
    EXPECT_EQ(ScfInts("SCF.HSI", r), c.hsi);
    EXPECT_EQ(ScfInts("SCF.CMP", r), c.cmp);
    EXPECT_THAT(ScfReals("SCF.PAR", r), ElementsAreArray(c.values));
    Lines();
  }
  // A parametric record is shown with its formula.
  ASSERT_EQ(OpenScf("B1"), 0);
  EXPECT_EQ(Shown("SCF"), "Parametric");
  EXPECT_EQ(Shown("Par"), "LLOYDS");
}

TEST_F(FatigueData, GlobalWritesNoRecordAndClearsBothEnds) {
  ASSERT_EQ(OpenScf("B1"), 0);
  Uniform(2.5f, 1.8f, 3.0f);
  ASSERT_EQ(Local("Uniform"), 0);
  const std::int32_t r = ScfAt(brace1, 0);
  // All six positions are put on the record first. After the global accept only the two at end 1
  // may be -1; the four others show that the rest of the member is left alone.
  SetScf(brace1, {r, r, r, r, r, r});
  // Counted after the uniform accept, so the equality below covers the global accept alone.
  const std::int32_t before = Records("SCF");
  ASSERT_EQ(OpenScf("B1"), 0);
  Text("SCF", "Global");
  ASSERT_EQ(Asc("Ass+Fat+Jnt+SCF+Acc"), 0);
  EXPECT_THAT(Scf(brace1), ElementsAre(-1, -1, r, r, r, r));
  const std::int32_t after = Records("SCF");
  EXPECT_EQ(after, before);
}

TEST_F(FatigueData, HotSpotChecksWarnButWriteTheRecord) {
  struct Case {
    std::string dis, prefix;
    std::vector<std::int32_t> rows;
    std::string warning;
  };
  // In the symmetric case 1, 4, 7 and 19 are given and 22 is asked for. In the bi-symmetric case
  // 1, 4 and 7 are enough and the value at 2 is told as unused. Neither stops the accept, which
  // returns 0 and writes the rows as given.
  const std::vector<Case> cases = {
      {"Symmetric", "M", {1, 4, 7, 19}, "    * Required hotspot number  22 has NO SCF values specified"},
      {"Bi Symmetric", "D", {1, 2, 4, 7}, "    * Hotspot number   2 has SCF values specified, but is not used"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dis);
    ASSERT_EQ(OpenScf("B1"), 0);
    const std::vector<float> ones(c.rows.size(), 1.5f);
    Ivec("Hot" + c.prefix, c.rows);
    // The idents are built from the prefix, SCFaxM or SCFaxD for example, and each column has one
    // value per hot-spot row; the record then holds 3 x 4 = 12 values.
    for (const char* id : {"SCFax", "SCFip", "SCFop"}) Rvec(id + c.prefix, ones);
    Lines();
    // The warnings are read as raw calls because their leading blanks and bullet are part of the
    // expectation. Both collections are emptied, so only messages of the accept are compared.
    msgtest::record.calls.clear();
    ASSERT_EQ(Local(c.dis), 0);
    std::vector<std::string> raw;
    for (const auto& [level, text] : msgtest::record.calls)
      if (level == -1) raw.emplace_back(strlib::TrimmedLine(text));
    EXPECT_THAT(raw, ElementsAre(c.warning, "      SCF Distribution assigned to Joint       J0."));
    msgtest::record.calls.clear();
    const std::int32_t r = ScfAt(brace1, 0);
    EXPECT_EQ(ScfInts("SCF.HSI", r), c.rows);
    EXPECT_EQ(ScfReals("SCF.PAR", r).size(), 3 * c.rows.size());
  }
}

TEST_F(FatigueData, PositionWithoutRecordShowsTheGlobalFactors) {
  ASSERT_EQ(OpenScf("B1"), 0);
  EXPECT_EQ(Shown("Descr"), "None");
  EXPECT_EQ(Shown("SCF"), "Global");
  EXPECT_EQ(Shown("Side"), "Both sides");
  std::array<float, 3> g{};
  std::int32_t n = 0, st = 0;
  setlb::DAGERA("GLOBAL SCF", 3, 1, n, g, st);
  // The three values of the setting are spread by component: the first to the uniform, crown and
  // saddle fields, the second to uniform and crown, the third to uniform and saddle. They are
  // compared with the setting itself, so no default is written into the test.
  for (const char* id : {"SCFaxU", "SCFaxC", "SCFaxS"}) EXPECT_EQ(ShownReal(id), g[0]) << id;
  for (const char* id : {"SCFipU", "SCFipC"}) EXPECT_EQ(ShownReal(id), g[1]) << id;
  for (const char* id : {"SCFopU", "SCFopS"}) EXPECT_EQ(ShownReal(id), g[2]) << id;
  EXPECT_TRUE(ShownReals("HotM").empty());
}

TEST_F(FatigueData, SidesChangeTheEndPositionsOfEachLength) {
  struct Case {
    bool atEnd2;
    std::int32_t n;
    std::string side;
    std::vector<bool> changed;
  };
  // The chord side is the outermost position at the joint and the brace side the next one inwards.
  // For six positions at end 1 these are indices 0 and 1; for three positions at end 2 the brace
  // side is index 1. A single position takes the record even for the brace side.
  const std::vector<Case> cases = {
      {true, 6, "Chord side", {false, false, false, false, false, true}},
      {false, 6, "Both sides", {true, true, false, false, false, false}},
      {false, 6, "Brace side", {false, true, false, false, false, false}},
      {true, 3, "Brace side", {false, true, false}},
      {false, 2, "Both sides", {true, true}},
      {true, 2, "Both sides", {false, true}},
      {true, 1, "Brace side", {true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.n) + (c.atEnd2 ? " end 2 " : " end 1 ") + c.side);
    const std::int32_t m = c.atEnd2 ? brace2 : brace1;
    const std::int32_t old = Positions(m, c.n);
    ASSERT_EQ(OpenScf(c.atEnd2 ? "B2" : "B1"), 0);
    Uniform(2.5f, 1.8f, 3.0f);
    ASSERT_EQ(Local("Uniform", c.side), 0);
    const auto a = Scf(m);
    ASSERT_EQ(a.size(), c.changed.size());
    // Untouched positions are -1 and record addresses are positive, so the largest entry is the
    // new record.
    const std::int32_t r = *std::max_element(a.begin(), a.end());
    for (std::size_t k = 0; k < a.size(); ++k) EXPECT_EQ(a[k], c.changed[k] ? r : -1) << k;
    EXPECT_NE(Fck(m), old);
    EXPECT_THAT(dbx::GetInts(dbx::Resolve("POS.SCF"), old, 300), ::testing::Each(-1));
    Lines();
  }
}

TEST_F(FatigueData, BracesSharingARecordAtOneEndShareItsCopy) {
  const std::int32_t b3End = Joint("     JB3", {3, 4, 6});
  const std::int32_t brace3 = Basic("      B3", 6, j0, b3End, "    BRAC", {2, 0});
  const std::int32_t shared = Fck(brace1);
  dbx::PutInt(dbx::Resolve("MEM.FCK"), brace3, shared);
  Lines();
  // B1 and B3 at end 1 with B2 at end 2 between them: the cache of end 1
  // still holds the record the two share.
  ASSERT_EQ(OpenScf("All"), 0);
  Uniform(2.5f, 1.8f, 3.0f);
  ASSERT_EQ(Local("Uniform", "Chord side"), 0);
  EXPECT_EQ(Lines(), std::vector<std::string>{"SCF Distribution assigned to    3 Brace ends."});
  EXPECT_NE(Fck(brace1), shared);
  // One copy serves the two braces that shared a record, and B2 gets a second one.
  EXPECT_EQ(Fck(brace3), Fck(brace1));
  EXPECT_NE(Fck(brace2), Fck(brace1));
  EXPECT_THAT(dbx::GetInts(dbx::Resolve("POS.SCF"), shared, 300), ::testing::Each(-1));
}

// "All" takes the members with brace status at the joint, so the chord keeps its record and the
// count is 2. Naming the chord is the way to assign to it: by name no brace status is asked for.
TEST_F(FatigueData, AllBracesOfTheJointAreAssignedAndTheChordIsNot) {
  const std::int32_t oldChord = Fck(chord);
  ASSERT_EQ(OpenScf("All"), 0);
  Uniform(2.5f, 1.8f, 3.0f);
  ASSERT_EQ(Local("Uniform"), 0);
  EXPECT_EQ(Lines(), std::vector<std::string>{"SCF Distribution assigned to    2 Brace ends."});
  EXPECT_EQ(Fck(chord), oldChord);
  // Named alone, the chord qualifies.
  ASSERT_EQ(OpenScf("C"), 0);
  Uniform(2.5f, 1.8f, 3.0f);
  ASSERT_EQ(Local("Uniform", "Chord side"), 0);
  EXPECT_NE(Fck(chord), oldChord);
  EXPECT_GT(ScfAt(chord, 0), 0);
}

TEST_F(FatigueData, ShowTakesTheSideFromTheTwoEndPositions) {
  // Two records of known axial values.
  std::vector<std::int32_t> recs;
  // Two accepts on B1 leave two SCF records with first components 2.0 and 3.0. The second accept
  // gives B1's positions another address, but the first record stays and can be referred to again.
  for (float ax : {2.0f, 3.0f}) {
    ASSERT_EQ(OpenScf("B1"), 0);
    Uniform(ax, 1.0f, 1.0f);
    ASSERT_EQ(Local("Uniform"), 0);
    recs.push_back(ScfAt(brace1, 0));
  }
  Lines();
  const std::int32_t a = recs[0], b = recs[1];
  struct Case {
    std::int32_t chordEnd, braceEnd;
    std::string side;
    float axial;
  };
  // Equal addresses mean both sides. If the chord side is -1, the brace side and its record are
  // shown. If the sides have different records, the chord side comes first: for {a, b} the dialog
  // shows 2.0, from a.
  const std::vector<Case> cases = {{a, a, "Both sides", 2.0f}, {-1, b, "Brace side", 3.0f}, {a, b, "Chord side", 2.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.side);
    SetScf(brace1, {c.chordEnd, c.braceEnd, -1, -1, -1, -1});
    ASSERT_EQ(OpenScf("B1"), 0);
    EXPECT_EQ(Shown("Side"), c.side);
    EXPECT_EQ(Shown("SCF"), "Local");
    EXPECT_EQ(ShownReal("SCFaxU"), c.axial);
  }
}

TEST_F(FatigueData, ScfCommandRefusalsAndUnknownActions) {
  // The connections without work open quietly and refuse their OK.
  for (const char* c : {"Stb", "Can"}) {
    SCOPED_TRACE(c);
    EXPECT_EQ(Asc(std::string("Ass+Fat+") + c + "+Upd"), 0);
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(Asc(std::string("Ass+Fat+") + c + "+Acc"), 1);
    EXPECT_EQ(Lines(), std::vector<std::string>{"This command does nothing in this version of the program."});
  }
  EXPECT_EQ(Asc("Ass+Fat+Xyz+Upd"), 0);
  EXPECT_EQ(Lines(), std::vector<std::string>{"KCASCF Action not implemented: Ass+Fat+Xyz+Upd"});
  const std::int32_t lone = Joint("      JL", {9, 9, 9});
  (void)lone;
  Lines();
  // JL is a joint with no member, so "All" finds no brace and the first accept is refused. Only
  // the last line is compared.
  EXPECT_EQ(OpenScf("All", "JL"), 1);
  const auto lines = Lines();
  EXPECT_EQ(lines.back(), "The Joint       JL has no Brace member assigned.");
}

// ---- SN curves and safety factors -------------------------------------------------

class FatigueValues : public FatigueData {
 protected:
  // The curve and factor commands go through the same four steps as the SCF command but have no
  // choice of side.
  static int AssignCurve(std::string_view brace, std::string_view curve) {
    Snc("Ass+Fat+Jnt+Upd");
    Text("JntNam", "J0");
    Text("Brace", brace);
    // -1 tells that the joint and brace were refused; 0 and 1 are the status of the assignment
    // itself.
    if (Snc("Ass+Fat+Jnt+Acc") != 0) return -1;
    Snc("Ass+Fat+Jnt+SNc+Upd");
    Text("SNcurve", curve);
    Lines();
    return Snc("Ass+Fat+Jnt+SNc+Acc");
  }
  static int AssignFactor(std::string_view brace, float f) {
    Fsf("Ass+Fat+Jnt+Upd");
    Text("JntNam", "J0");
    Text("Brace", brace);
    if (Fsf("Ass+Fat+Jnt+Acc") != 0) return -1;
    Fsf("Ass+Fat+Jnt+FSF+Upd");
    Value("FSFactor", f);
    Lines();
    return Fsf("Ass+Fat+Jnt+FSF+Acc");
  }
};

TEST_F(FatigueValues, CurveGoesToTheEndPositionAndTheNextOfLongBraces) {
  struct Case {
    bool atEnd2;
    std::int32_t n;
    std::vector<bool> changed;
  };
  // With five positions the end and its neighbour are changed, with three only the end. The test
  // of the three braces below adds the length four, where two are changed.
  const std::vector<Case> cases = {
      {true, 5, {false, false, false, true, true}},
      {false, 5, {true, true, false, false, false}},
      {true, 3, {false, false, true}},
      {true, 1, {true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.n) + (c.atEnd2 ? " at end 2" : " at end 1"));
    const std::int32_t m = c.atEnd2 ? brace2 : brace1;
    // A fresh record puts each curve back to RYX-X, so what a previous case wrote cannot count.
    Positions(m, c.n);
    ASSERT_EQ(AssignCurve(c.atEnd2 ? "B2" : "B1", "API-X"), 0);
    const auto v = Curves(m);
    ASSERT_EQ(v.size(), c.changed.size());
    for (std::size_t k = 0; k < v.size(); ++k) EXPECT_EQ(v[k], c.changed[k] ? "API-X" : "RYX-X") << k;
    EXPECT_EQ(Lines(), std::vector<std::string>{"SN curve assigned to Joint       J0."});
  }
}

TEST_F(FatigueValues, AllBracesOfAJointOfTwoChordsAndThreeBraces) {
  const std::int32_t above = Joint("      JU", {1, 2, 7}), b3End = Joint("     JB3", {3, 4, 6});
  // D ends at J0 and has chord status there, like C. Two chords and three braces meet at the
  // joint, and "All" must count three connections.
  const std::int32_t cont = Basic("       D", 2, above, j0, "     LEG", {0, 1});
  const std::int32_t brace3 = Basic("      B3", 6, j0, b3End, "    BRAC", {2, 0});
  Positions(cont, 3);
  Positions(brace3, 4);
  Lines();
  ASSERT_EQ(AssignCurve("All", "DOE-F"), 0);
  EXPECT_EQ(Lines(), std::vector<std::string>{"SN curve assigned to    3 Connections."});
  EXPECT_THAT(Curves(brace3), ElementsAre("DOE-F", "DOE-F", "RYX-X", "RYX-X"));
  EXPECT_THAT(Curves(cont), ElementsAre("RYX-X", "RYX-X", "RYX-X"));
}

TEST_F(FatigueValues, UnknownCurveChangesNothing) {
  const std::int32_t old = Fck(brace1);
  // The curve is looked up before anything is written: the status is 1 and the member still has
  // its old record, not a copy.
  EXPECT_EQ(AssignCurve("B1", "NO-SUCH"), 1);
  EXPECT_EQ(Lines(), std::vector<std::string>{"SN curve NO-SUCH does not exist."});
  EXPECT_EQ(Fck(brace1), old);
}

TEST_F(FatigueValues, ShowOfTheDefaultCurveAndOfNoFactor) {
  // A curve named "DEFAULT" while the setting says there is none: blank.
  {
    const std::int32_t rec = Fck(brace1);
    const dbx::Fld h = dbx::Resolve("POS.SNC");
    std::string chars;
    // All six positions get the name, so it does not matter which one the show reads.
    for (int k = 0; k < 6; ++k) chars += strlib::Padded("DEFAULT", 16);
    std::int32_t n = 6, nc = 16;
    ds::DSCA01(ds::JPUT, h.tab, rec, h.fld, ds::DsTexts{chars, 16}, 6, n, nc);
  }
  setlb::DACHTC("DEFAULT SN CURVE", "$NONE");
  Text("JntNam", "J0");
  Text("Brace", "B1");
  ASSERT_EQ(Snc("Ass+Fat+Jnt+Sho+Upd"), 0);
  EXPECT_EQ(Shown("SNcurve"), "");
  // A factor of 0: the setting "DEFAULT FATIGUE SF".
  {
    const dbx::Fld h = dbx::Resolve("POS.FSF");
    std::vector<float> zero(6, 0.0f);
    std::int32_t n = 6;
    ds::DSRA01(ds::JPUT, h.tab, Fck(brace1), h.fld, zero, 6, n);
  }
  setlb::DACHRC("DEFAULT FATIGUE SF", 1.25f);
  ASSERT_EQ(Fsf("Ass+Fat+Jnt+Sho+Upd"), 0);
  EXPECT_EQ(ShownReal("FSFactor"), 1.25f);
}

TEST_F(FatigueValues, ShowReportsDifferentCurvesOnce) {
  ASSERT_EQ(AssignCurve("B1", "API-X"), 0);
  Lines();
  Text("JntNam", "J0");
  // B1 has API-X and B2 still RYX-X. The difference is told in one line and the curve of the first
  // brace is shown.
  Text("Brace", "All");
  ASSERT_EQ(Snc("Ass+Fat+Jnt+Sho+Upd"), 0);
  EXPECT_EQ(Lines(), std::vector<std::string>{"Selected Braces has different SN curve assigned."});
  EXPECT_EQ(Shown("SNcurve"), "API-X");
}

TEST_F(FatigueValues, FactorsAndTheirReports) {
  ASSERT_EQ(AssignFactor("B2", 1.5f), 0);
  EXPECT_EQ(Lines(), std::vector<std::string>{"Fatigue Safety Factor assigned to Joint       J0."});
  EXPECT_THAT(Factors(brace2), ElementsAre(1.0f, 1.0f, 1.0f, 1.0f, 1.5f, 1.5f));
  ASSERT_EQ(AssignFactor("All", 2.0f), 0);
  EXPECT_EQ(Lines(), std::vector<std::string>{"Fatigue Safety Factor assigned to  2 Connections."});
  EXPECT_THAT(Factors(brace1), ElementsAre(2.0f, 2.0f, 1.0f, 1.0f, 1.0f, 1.0f));
  EXPECT_EQ(Fsf("Ass+Fat+Xyz"), 0);
  EXPECT_EQ(Lines(), std::vector<std::string>{"KCAFSF Action not implemented:  Ass+Fat+Xyz"});
}

// ---- SN curves and safety factors of member positions --------------------------------

class MemberValues : public FatigueData {
 protected:
  void SetUp() override {
    FatigueData::SetUp();
    // The set lists its members in record order: C, B1, B2.
    PositionsAt(chord, {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}, {"End-1", "Pos-2", "MIDDLE", "Pos-4", "End-2"});
    PositionsAt(brace1, {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}, {"End-1", "Pos-2", "MIDDLE", "Pos-4", "End-2"});
    // A position at 0.0 whose text differs, then END-1 just beside it.
    PositionsAt(brace2, {0.0f, 0.00005f, 1.0f}, {"Start", "END-1", "End-2"});
    MemberSet("    SET3", {brace1, brace2, chord});
    Lines();
  }
  static int Msn(std::string_view action) { return Run(modelling::KCMSNC, action); }
  static int Mfs(std::string_view action) { return Run(modelling::KCMFSF, action); }
  // The "Member" dialog shown for MEMBER, then accepted with DISTR.
  static int Accept(modtest::Callback cb, std::string_view member, std::string_view distr,
                    const std::function<void()>& values) {
    Run(cb, "Ass+Fat+Mem+Upd");
    Text("MemNam", member);
    Run(cb, "Ass+Fat+Mem+Sho+Upd");
    // The choice and the values are written after the show, because the show fills these fields
    // itself: for a set with differing positions it turns the distribution to "Individual". "Same"
    // gives one value to all positions, "Individual" one to each row.
    Text("Distr", distr);
    values();
    Lines();
    return Run(cb, "Ass+Fat+Mem+Acc");
  }
};

TEST_F(MemberValues, SameCurveOverASetAndOverOneMember) {
  // The chord is about to refer to B1's record. 5 + 5 + 3 positions give the 13 of the message: a
  // shared record counts once for each member that uses it.
  const std::int32_t shared = Fck(brace1);
  dbx::PutInt(dbx::Resolve("MEM.FCK"), chord, shared);
  ASSERT_EQ(Accept(modelling::KCMSNC, "SET3", "Same", [] { Text("SNcurve", "DOE-F"); }), 0);
  EXPECT_EQ(Lines(), std::vector<std::string>{"SN curve assigned to 13 Positions on 3 Members."});
  EXPECT_THAT(Curves(chord), ::testing::Each("DOE-F"));
  EXPECT_THAT(Curves(brace2), ::testing::Each("DOE-F"));
  // The two members that shared a record share its copy; the old one is kept.
  EXPECT_EQ(Fck(chord), Fck(brace1));
  EXPECT_NE(Fck(brace1), shared);
  EXPECT_THAT(dbx::GetTexts(dbx::Resolve("POS.SNC"), shared, 300, 16), ::testing::Each(strlib::Padded("RYX-X", 16)));

  ASSERT_EQ(Accept(modelling::KCMSNC, "B1", "Same", [] { Text("SNcurve", "API-X"); }), 0);
  EXPECT_EQ(Lines(), std::vector<std::string>{"SN curve assigned to 5 Positions on Member       B1."});
  ASSERT_EQ(Accept(modelling::KCMSNC, "B1", "Same", [] { Text("SNcurve", "NO-SUCH"); }), 1);
  EXPECT_EQ(Lines(), std::vector<std::string>{"SN curve NO-SUCH does not exist."});
}

TEST_F(MemberValues, IndividualCurvesByIndexAndByMatchedPosition) {
  ASSERT_EQ(Accept(modelling::KCMSNC, "SET3", "Individual", [] {
              std::string chars;
              // Leading blanks and lower case in a curve name do not matter: the first entry is
              // stored as RYX-X, the last as DOE-F.
              for (const char* c : {"  ryx-x", "DOE-F", "API-X", "DOE-E", "doe-f"}) chars += strlib::Padded(c, 16);
              int n = 0, st = 0;
              lorvix::XSPTVC("SNarray", chars, 16, 5, n, st);
            }),
            0);
  const auto lines = Lines();
  // C and B1 have the same five positions. B2 has only three, and the rows at 0.25, 0.5 and 0.75
  // find nothing there, which gives three messages. The total still says 15, five rows for each of
  // three members.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Corresponding position not found."), 3);
  EXPECT_EQ(lines.back(), "SN curve assigned to 15 Positions on 3 Members.");
  EXPECT_THAT(Curves(chord), ElementsAre("RYX-X", "DOE-F", "API-X", "DOE-E", "DOE-F"));
  EXPECT_THAT(Curves(brace1), ElementsAre("RYX-X", "DOE-F", "API-X", "DOE-E", "DOE-F"));
  // End-1 at 0.0 finds END-1 at 0.00005 and not Start at 0.0 (API-X would
  // not show there); End-2 finds End-2; the values at 0.25, 0.5 and 0.75
  // find no position.
  EXPECT_THAT(Curves(brace2), ElementsAre("RYX-X", "RYX-X", "DOE-F"));
}

TEST_F(MemberValues, ShowSetsIndividualAndListsTheFirstMember) {
  // C is the first member of the set and now has three positions, so three curves are listed
  // although B1 has five. The two notices are checked with Contains, which lets other lines stand
  // beside them.
  PositionsAt(chord, {0.0f, 0.0f, 0.02f}, {"End 1", "CHORD SIDE", "BRACE SIDE"});
  ASSERT_EQ(Accept(modelling::KCMSNC, "C", "Same", [] { Text("SNcurve", "DOE-F"); }), 0);
  Text("MemNam", "SET3");
  ASSERT_EQ(Msn("Ass+Fat+Mem+Sho+Upd"), 0);
  const auto lines = Lines();
  EXPECT_THAT(lines, ::testing::Contains("Selected Members has different Positions assigned."));
  EXPECT_THAT(lines, ::testing::Contains("Selected Members has different SN curves assigned."));
  EXPECT_EQ(Shown("Distr"), "Individual");
  EXPECT_THAT(List("SNarray", 16), ElementsAre("DOE-F", "DOE-F", "DOE-F"));
  // Filling the list's labels keeps the curves it holds.
  ASSERT_EQ(Msn("Ass+Fat+Mem+Fil"), 0);
  EXPECT_THAT(List("SNarray", 16), ElementsAre("DOE-F", "DOE-F", "DOE-F"));
  // The radio button's own action keeps the user's choice.
  Text("Distr", "Same");
  ASSERT_EQ(Msn("Ass+Fat+Mem+SNc+Upd"), 0);
  EXPECT_EQ(Shown("Distr"), "Same");
}

TEST_F(MemberValues, FactorsSameAndIndividualAndTheDefault) {
  ASSERT_EQ(Accept(modelling::KCMFSF, "B1", "Same", [] { Value("FSFactor", 1.5f); }), 0);
  EXPECT_EQ(Lines(), std::vector<std::string>{"Fatigue Safety Factors assigned to 5 positions on Member       B1."});
  EXPECT_THAT(Factors(brace1), ::testing::Each(1.5f));
  ASSERT_EQ(Accept(modelling::KCMFSF, "C", "Individual", [] { Rvec("FSFarray", {1, 2, 3, 4, 5}); }), 0);
  EXPECT_THAT(Factors(chord), ElementsAre(1, 2, 3, 4, 5));
  // Every factor 0: the setting is shown.
  ASSERT_EQ(Accept(modelling::KCMFSF, "B1", "Same", [] { Value("FSFactor", 0.0f); }), 0);
  setlb::DACHRC("DEFAULT FATIGUE SF", 1.25f);
  Text("MemNam", "B1");
  ASSERT_EQ(Mfs("Ass+Fat+Mem+Sho+Upd"), 0);
  EXPECT_EQ(ShownReal("FSFactor"), 1.25f);
  EXPECT_EQ(Mfs("Ass+Fat+Mem+Xyz"), 0);
  EXPECT_EQ(Lines().back(), "KCMFSF Action not implemented:  Ass+Fat+Mem+Xyz");
}

// ---- SCFs of member positions ------------------------------------------------------

class MemberScf : public FatigueData {
 protected:
  static int Msc(std::string_view action) { return Run(modelling::KCMSCF, action); }
  static int Pick(std::string_view member, const std::vector<std::string>& picks) {
    return PickWith(modelling::KCMSCF, member, picks);
  }
  // An assignment takes two dialogs: Pick selects positions by their labels, and the SCF dialog
  // then writes to the positions picked. This covers the second one and needs a Pick before it.
  static int UniformScf(float ax) {
    Text("Descr", "member");
    Text("SCF", "Local");
    Text("Dis", "Uniform");
    Uniform(ax, 1.0f, 1.0f);
    Lines();
    return Msc("Ass+Fat+Mem+SCF+Acc");
  }
};

TEST_F(MemberScf, LabelsPicksAndTheParametricValidation) {
  PositionsAt(brace1, {0.0f, 0.0f, 0.02f, 1.0f}, {"End 1", "CHORD-SIDE", "BRACE-SIDE", "End 2"});
  PositionsAt(brace2, {0.0f, 0.02001f, 1.0f}, {"End 1", "Brace-side", "End 2"});
  Msc("Ass+Fat+Mem+Upd");
  Text("MemNam", "B1");
  ASSERT_EQ(Msc("Ass+Fat+Mem+Nam+Upd"), 0);
  ASSERT_EQ(Msc("Ass+Fat+Mem+Pos+Fil"), 0);
  // A label is the position text with blanks turned into dashes, a dash, and the value with four
  // decimals: "End 1" at 0.0 gives End-1-0.0000.
  EXPECT_THAT(List("PosNam", 24), ElementsAre("End-1-0.0000", "CHORD-SIDE-0.0000", "BRACE-SIDE-0.0200", "End-2-1.0000"));

  ASSERT_EQ(Pick("B2", {"End-1-0.0000"}), 0);
  ASSERT_EQ(Msc("Ass+Fat+Mem+SCF+Upd"), 0);
  // ParVld is 1 for a pick at End-1 and -1 for the pick BRACE-SIDE below, so the parametric choice
  // depends on the position picked.
  EXPECT_EQ(lorvix::LxAiGetValidate("ParVld"), 1);
  EXPECT_EQ(lorvix::LxAiGetValidate("CrownVld"), 1);
  EXPECT_EQ(Shown("SCF"), "Global");
  EXPECT_EQ(ShownReal("BWslope"), 4.0f);
  EXPECT_EQ(Shown("ButOpt"), "With Slope");
  EXPECT_EQ(Shown("CTOpt"), "Maximum");

  // The label is matched to "Brace-side" at 0.02001: upper and lower case do not matter, and the
  // value need only agree closely with the 0.0200 in the label.
  ASSERT_EQ(Pick("B2", {"BRACE-SIDE-0.0200"}), 0);
  ASSERT_EQ(Msc("Ass+Fat+Mem+SCF+Upd"), 0);
  EXPECT_EQ(lorvix::LxAiGetValidate("ParVld"), -1);
  ASSERT_EQ(UniformScf(2.5f), 0);
  EXPECT_EQ(Lines(), std::vector<std::string>{"SCF Distribution assigned to 1 Positions on Member       B2 ."});
  const auto a = Scf(brace2);
  EXPECT_EQ(a[0], -1);
  EXPECT_GT(a[1], 0);
  EXPECT_EQ(a[2], -1);
  EXPECT_EQ(Field("SCF.RUL", a[1], 16), "LOCAL");

  EXPECT_EQ(Pick("B2", {}), 1);
  EXPECT_EQ(Lines().back(), "Fatigue check position must be selected.");
  EXPECT_EQ(Msc("Ass+Fat+Xyz"), 0);
  EXPECT_EQ(Lines().back(), "KCMSCF Action not implemented: Ass+Fat+Xyz");
}

TEST_F(MemberScf, SharedRecordsElementTextsAndButtWelds) {
  PositionsAt(brace1, {0.0f, 0.5f, 1.0f}, {"End 1", "Element 12", "End 2"});
  dbx::PutInt(dbx::Resolve("MEM.FCK"), brace2, Fck(brace1));
  const std::int32_t shared = Fck(brace1);
  MemberSet("    PAIR", {brace1, brace2});
  // Two picks on two members make the 4 positions of the message. The members share a record, so
  // both must end with the same copy, and the two picked positions in it refer to one SCF record.
  ASSERT_EQ(Pick("PAIR", {"End-1-0.0000", "Element-12-0.5000"}), 0);
  Text("SCF", "Butt Weld");
  Text("ButOpt", "With Slope");
  Value("BWslope", 4.0f);
  Text("Descr", "weld");
  Lines();
  ASSERT_EQ(Msc("Ass+Fat+Mem+SCF+Acc"), 0);
  EXPECT_EQ(Lines(), std::vector<std::string>{"SCF Distribution assigned to 4 Positions on 2 Members."});
  EXPECT_EQ(Fck(brace1), Fck(brace2));
  EXPECT_NE(Fck(brace1), shared);
  const auto a = Scf(brace1);
  EXPECT_EQ(a[0], a[1]);
  EXPECT_EQ(a[2], -1);
  EXPECT_EQ(Field("SCF.RUL", a[0], 16), "BUTT-WELD");
  EXPECT_EQ(Field("SCF.SYM", a[0], 16), "WITH-SLOPE");
  EXPECT_THAT(ScfReals("SCF.PAR", a[0]), ElementsAre(4.0f, 0.0f, 0.0f));
  // The copy holds the text in its label form with a dash, while the old record keeps the blank.
  EXPECT_EQ(std::string(strlib::Trimmed(dbx::GetTexts(dbx::Resolve("POS.TXT"), Fck(brace1), 3, 16)[1])), "Element-12");
  EXPECT_EQ(std::string(strlib::Trimmed(dbx::GetTexts(dbx::Resolve("POS.TXT"), shared, 3, 16)[1])), "Element 12");
}

TEST_F(MemberScf, PicksInSectionsOfDifferentTypesAreRefused) {
  // A tube, then a box, each position holding a record of its own.
  TubeThen("     BOX", "GBOX");
  // Near and Far are assigned one at a time, so each ends up with an SCF record of its own. The
  // show for both picks then finds different records, names and types, lists all three differences
  // and refuses with 1, because the types differ.
  for (float ax : {2.0f, 3.0f}) {
    ASSERT_EQ(Pick("TW", {ax == 2.0f ? "Near-0.1000" : "Far-0.9000"}), 0);
    Msc("Ass+Fat+Mem+SCF+Upd");
    ASSERT_EQ(UniformScf(ax), 0);
  }
  ASSERT_EQ(Pick("TW", {"Near-0.1000", "Far-0.9000"}), 0);
  Lines();
  EXPECT_EQ(Msc("Ass+Fat+Mem+SCF+Upd"), 1);
  EXPECT_THAT(Lines(), ElementsAre("Selected Positions have different SCF assignments.",
                                   "Selected Positions have different Section names.",
                                   "Selected Positions have different Section Types.",
                                   "Specify SCF for each Section Type individually."));
}

TEST_F(MemberScf, MemberWarningsAreWordsJoinedByBlanks) {
  ASSERT_EQ(Pick("B1", {"Pos-1-0.0000"}), 0);
  ASSERT_EQ(Msc("Ass+Fat+Mem+SCF+Upd"), 0);
  Text("SCF", "Local");
  Text("Dis", "Symmetric");
  Text("Descr", "pipe");
  Ivec("HotM", {1, 4, 7, 19});
  for (const char* id : {"SCFaxM", "SCFipM", "SCFopM"}) Rvec(id, {1.5f, 1.5f, 1.5f, 1.5f});
  Lines();
  ASSERT_EQ(Msc("Ass+Fat+Mem+SCF+Acc"), 0);
  // The member command writes the warning as a line of single-spaced words, whereas the joint
  // command gives "number  22" with two blanks and a bullet before it.
  EXPECT_THAT(Lines(), ElementsAre("Required hotspot number 22 has NO SCF values specified.",
                                   "SCF Distribution assigned to 1 Positions on Member       B1 ."));
  // A member without positions at a brace end gets a new, empty record.
  const std::int32_t rec = Fck(brace1);
  EXPECT_EQ(ScfInts("SCF.HSI", ScfAt(brace1, 0)), (std::vector<std::int32_t>{1, 4, 7, 19}));
  // The number of positions is 0 here, so the record exists but has no places. The joint accept
  // still returns 0 and the member ends on a new record, different from both earlier ones.
  PositionsAt(brace1, {}, {});
  const std::int32_t empty = Fck(brace1);
  ASSERT_EQ(OpenScf("B1"), 0);
  Uniform(2.5f, 1.8f, 3.0f);
  ASSERT_EQ(Local("Uniform"), 0);
  EXPECT_GT(Fck(brace1), 0);
  EXPECT_NE(Fck(brace1), empty);
  EXPECT_NE(Fck(brace1), rec);
}

// ---- part damage at brace ends ---------------------------------------------------

class PartDamage : public FatigueData {
 protected:
  // Part damage follows the SCF commands: the same joint dialog and sides, with POS.FPD in place
  // of POS.SCF and one damage per hot spot in place of three components.
  static int Afp(std::string_view action) { return Run(modelling::KCAFPD, action); }
  static int Mfp(std::string_view action) { return Run(modelling::KCMFPD, action); }
  // The "Joint" dialog of the part-damage command accepted for BRACE at
  // JOINT, and the "Fatigue Part Damages" dialog shown; the accept's status.
  static int OpenFpd(std::string_view brace, std::string_view joint = "J0") {
    Afp("Ass+Fat+Jnt+Upd");
    Text("JntNam", joint);
    Text("Brace", brace);
    const int st = Afp("Ass+Fat+Jnt+Acc");
    if (st == 0) Afp("Ass+Fat+Jnt+FPD+Upd");
    return st;
  }
  // A "Local" "Uniform" part damage D on SIDE accepted, the lines before cleared.
  static int UniformFpd(float d, std::string_view side = "Both sides") {
    Text("Descr", "weld repair");
    Text("FPDalt", "Local");
    Text("Side", side);
    Text("Dis", "Uniform");
    Value("FPDUni", d);
    Lines();
    return Afp("Ass+Fat+Jnt+FPD+Acc");
  }
  static std::vector<std::int32_t> Fpd(std::int32_t m) { return dbx::GetInts(dbx::Resolve("POS.FPD"), Fck(m), 300); }
  // The table is found through one of its fields and its records are counted. N starts at -1, so a
  // count that was not made is not mistaken for an empty table. Tests take the difference over an
  // accept to see how many records it made.
  static std::int32_t FpdRecords() {
    std::int32_t idtab = 0, idfld = 0, kind = 0, e = 0, n = -1;
    ds::DSFLID("FPD.TXT", idtab, idfld, kind, e);
    ds::DSNREC(idtab, n);
    return n;
  }
  // The hot-spot fatigue-check flags of the brace section.
  static void BraceFlags(std::vector<std::int32_t> flags) {
    // Entry K, counted from 0, belongs to hot spot K + 1, and 0 marks a hot spot that is not used.
    // The flags are kept with the section, so they hold for each member that uses BRAC.
    dbx::PutDynInts(dbx::Resolve("SEC.FFL"), Rec("SEC", "    BRAC"), flags);
  }
  // The texts of the level-1 lines since the last call.
  static std::vector<std::string> Warnings() {
    std::vector<std::string> v;
    // Keeps the lines at level -1 that begin with the six characters of the bullet, and cuts these
    // off. The recorder is emptied afterwards, so a second call sees only later messages.
    for (const auto& [level, text] : msgtest::record.calls)
      if (level == -1 && strlib::TrimmedLine(text).starts_with("    * ")) v.emplace_back(strlib::TrimmedLine(text).substr(6));
    msgtest::record.calls.clear();
    return v;
  }
  // The five positions are symmetric: the chord sides at 0.0 and 1.0, the brace sides 0.02 inside
  // them, and one in the middle that an assignment at an end must not touch.
  static std::vector<std::string> PositionTexts() { return {"End-1C", "End-1B", "Mid", "End-2B", "End-2C"}; }
  static std::vector<float> PositionValues() { return {0.0f, 0.02f, 0.5f, 0.98f, 1.0f}; }
};

TEST_F(PartDamage, UniformAtBothSidesOfTwoBraceEndsMakesOneRecord) {
  // Joint J1 with the chord C1 and the braces D1 and D2, both at end 1.
  const std::int32_t j1 = Joint("      J1", {20, 2, 3}), jc = Joint("     JC1", {20, 2, -1}),
                     jd1 = Joint("     JD1", {24, 2, 6}), jd2 = Joint("     JD2", {16, 2, 6});
  const std::int32_t c1 = Basic("      C1", 11, j1, jc, "     LEG", {1, 0});
  const std::int32_t d1 = Basic("      D1", 12, j1, jd1, "    BRAC", {2, 0});
  const std::int32_t d2 = Basic("      D2", 13, j1, jd2, "    BRAC", {2, 0});
  Positions(c1, 3);
  const std::int32_t old1 = PositionsAt(d1, PositionValues(), PositionTexts());
  const std::int32_t old2 = PositionsAt(d2, PositionValues(), PositionTexts());
  const std::int32_t oldChord = Fck(c1), before = FpdRecords();
  Lines();
  ASSERT_EQ(OpenFpd("     ALL", "J1"), 0);
  ASSERT_EQ(UniformFpd(0.1f), 0);
  EXPECT_EQ(Lines(), std::vector<std::string>{"Fatigue Part Damage assigned to    2 Brace ends."});

  // One part-damage record serves the whole accept, though two members were assigned. The position
  // records are copied one by one, because the braces did not share one.
  EXPECT_EQ(FpdRecords(), before + 1);
  const std::int32_t r = Fpd(d1).at(0);
  ASSERT_GT(r, 0);
  EXPECT_EQ(Field("FPD.TXT", r, 72), "weld repair");
  EXPECT_EQ(Field("FPD.SCT", r, 8), "GPIPE");
  EXPECT_EQ(Field("FPD.RUL", r, 16), "LOCAL");
  EXPECT_EQ(Field("FPD.SYM", r, 16), "UNIFORM");
  EXPECT_EQ(ScfInts("FPD.HSI", r), (std::vector<std::int32_t>{1}));
  EXPECT_EQ(ScfReals("FPD.DAM", r), (std::vector<float>{0.1f}));
  for (std::int32_t m : {d1, d2}) EXPECT_THAT(Fpd(m), ElementsAre(r, r, -1, -1, -1));
  // Each brace got a copy of its own record; the old ones are as they were.
  EXPECT_NE(Fck(d1), old1);
  EXPECT_NE(Fck(d2), old2);
  EXPECT_NE(Fck(d1), Fck(d2));
  for (std::int32_t old : {old1, old2}) {
    EXPECT_THAT(dbx::GetInts(dbx::Resolve("POS.FPD"), old, 300), ::testing::Each(-1));
    EXPECT_EQ(dbx::GetReals(dbx::Resolve("POS.VAL"), old, 300), PositionValues());
  }
  EXPECT_EQ(dbx::GetTexts(dbx::Resolve("POS.TXT"), Fck(d1), 300, 16),
            dbx::GetTexts(dbx::Resolve("POS.TXT"), old1, 300, 16));
  EXPECT_EQ(Fck(c1), oldChord);

  // One brace end named alone is reported by its joint.
  ASSERT_EQ(OpenFpd("D1", "J1"), 0);
  ASSERT_EQ(UniformFpd(0.2f), 0);
  EXPECT_EQ(Lines(), std::vector<std::string>{"Fatigue Part Damage assigned to Joint       J1."});
  // The second accept adds a record of its own rather than changing the first, which D2 was given
  // as well.
  EXPECT_EQ(FpdRecords(), before + 2);
}

TEST_F(PartDamage, WeldSideChoosesTheEndPositions) {
  struct Case {
    std::int32_t brace;  // 1: B1 at end 1, 2: B2 at end 2
    std::string side;
    std::vector<bool> set;
  };
  // Indices 0 and 1 are chord and brace side at end 1, 4 and 3 at end 2. The middle, index 2,
  // stays false in each row.
  const std::vector<Case> cases = {
      {2, "Chord side", {false, false, false, false, true}},
      {2, "Brace side", {false, false, false, true, false}},
      {2, "Both sides", {false, false, false, true, true}},
      {1, "Brace side", {false, true, false, false, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.brace) + " " + c.side);
    const std::int32_t m = c.brace == 1 ? brace1 : brace2;
    PositionsAt(m, PositionValues(), PositionTexts());
    ASSERT_EQ(OpenFpd(c.brace == 1 ? "B1" : "B2"), 0);
    ASSERT_EQ(UniformFpd(0.3f, c.side), 0);
    const auto a = Fpd(m);
    ASSERT_EQ(a.size(), c.set.size());
    const std::int32_t r = *std::max_element(a.begin(), a.end());
    ASSERT_GT(r, 0);
    for (std::size_t k = 0; k < a.size(); ++k) EXPECT_EQ(a[k], c.set[k] ? r : -1) << k;
  }
  // A record of one position takes the damage whatever the side.
  PositionsAt(brace2, {0.5f}, {"Mid"});
  ASSERT_EQ(OpenFpd("B2"), 0);
  ASSERT_EQ(UniformFpd(0.3f, "Chord side"), 0);
  EXPECT_GT(Fpd(brace2).at(0), 0);
}

TEST_F(PartDamage, GlobalClearsTheSidesAndIsShownWithTheSetting) {
  PositionsAt(brace1, PositionValues(), PositionTexts());
  ASSERT_EQ(OpenFpd("B1"), 0);
  ASSERT_EQ(UniformFpd(0.1f), 0);
  const std::int32_t r = Fpd(brace1).at(0), before = FpdRecords();
  ASSERT_GT(r, 0);

  // Shown back: the record's description and its one damage.
  Clear("FPDUni");
  Text("FPDalt", "Global");
  ASSERT_EQ(OpenFpd("B1"), 0);
  EXPECT_EQ(Shown("FPDalt"), "Local");
  EXPECT_EQ(Shown("Dis"), "Uniform");
  EXPECT_EQ(Shown("Descr"), "weld repair");
  EXPECT_EQ(Shown("Side"), "Both sides");
  EXPECT_EQ(ShownReal("FPDUni"), 0.1f);

  setlb::DACHRC("GLOBAL FPD", 0.25f);
  Text("FPDalt", "Global");
  Text("Descr", "None");
  // The dialog is still on B1 from the last open, so it is accepted without opening it again.
  // Global puts -1 at both sides and makes no record.
  ASSERT_EQ(Afp("Ass+Fat+Jnt+FPD+Acc"), 0);
  EXPECT_THAT(Fpd(brace1), ElementsAre(-1, -1, -1, -1, -1));
  EXPECT_EQ(FpdRecords(), before);
  Text("FPDalt", "Local");
  Text("Descr", "x");
  ASSERT_EQ(OpenFpd("B1"), 0);
  EXPECT_EQ(Shown("FPDalt"), "Global");
  EXPECT_EQ(Shown("Descr"), "None");
  EXPECT_EQ(ShownReal("FPDUni"), 0.25f);
  EXPECT_TRUE(ShownReals("FPDM").empty());
}

TEST_F(PartDamage, ShownSideFollowsTheRecordsOfTheTwoSides) {
  PositionsAt(brace1, PositionValues(), PositionTexts());
  ASSERT_EQ(OpenFpd("B1"), 0);
  ASSERT_EQ(UniformFpd(0.1f, "Chord side"), 0);
  ASSERT_EQ(OpenFpd("B1"), 0);
  ASSERT_EQ(UniformFpd(0.2f, "Brace side"), 0);
  ASSERT_EQ(OpenFpd("B1"), 0);
  // Each side has its own record now, 0.1 and 0.2. As with the SCFs, the chord side is shown when
  // the two differ.
  EXPECT_EQ(Shown("Side"), "Chord side");
  EXPECT_EQ(ShownReal("FPDUni"), 0.1f);
  // Both sides global, then the brace side local: the brace side shows.
  Text("FPDalt", "Global");
  ASSERT_EQ(Afp("Ass+Fat+Jnt+FPD+Acc"), 0);
  ASSERT_EQ(OpenFpd("B1"), 0);
  ASSERT_EQ(UniformFpd(0.4f, "Brace side"), 0);
  EXPECT_THAT(Fpd(brace1), ElementsAre(-1, ::testing::Gt(0), -1, -1, -1));
  ASSERT_EQ(OpenFpd("B1"), 0);
  EXPECT_EQ(Shown("Side"), "Brace side");
  EXPECT_EQ(Shown("FPDalt"), "Local");
  EXPECT_EQ(ShownReal("FPDUni"), 0.4f);
}

TEST_F(PartDamage, MatrixDistributionsAndTheirHotSpotChecks) {
  struct Case {
    std::string dis, hot, dam, sym;
    std::int32_t unused;  // the hot spot the check does not use, 0 none
    std::vector<std::int32_t> rows;
    std::vector<std::string> warnings;
  };
  // In the symmetric case hot spots 1 to 7 are given and 19 to 24 are told as required. In the
  // bi-symmetric case 2 is flagged as unused and told so, 3, 5 and 6 lack a value, and the row for
  // 30 brings no warning. The non-symmetric case gives one row and expects no warning.
  const std::vector<Case> cases = {
      {"Symmetric", "HotM", "FPDM", "SYMMETRIC", 0, {1, 2, 3, 4, 5, 6, 7},
       {"Required hotspot number 19 has NO part damage specified",
        "Required hotspot number 20 has NO part damage specified",
        "Required hotspot number 21 has NO part damage specified",
        "Required hotspot number 22 has NO part damage specified",
        "Required hotspot number 23 has NO part damage specified",
        "Required hotspot number 24 has NO part damage specified"}},
      {"Bi Symmetric", "HotD", "FPDD", "BI-SYMMETRIC", 2, {1, 2, 4, 7, 30},
       {"Hotspot number  2 has specified part damage, but is not used",
        "Required hotspot number  3 has NO part damage specified",
        "Required hotspot number  5 has NO part damage specified",
        "Required hotspot number  6 has NO part damage specified"}},
      {"Non Symmetric", "Hot", "FPDH", "NON-SYMMETRIC", 0, {9}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dis);
    std::vector<std::int32_t> flags(24, 1);
    if (c.unused > 0) flags[static_cast<std::size_t>(c.unused - 1)] = 0;
    BraceFlags(flags);
    ASSERT_EQ(OpenFpd("B1"), 0);
    std::vector<float> dams;
    // Damages 0.01, 0.02 and so on differ by row, so a swapped or shifted column would be noticed.
    for (std::size_t k = 0; k < c.rows.size(); ++k) dams.push_back(0.01f * static_cast<float>(k + 1));
    Ivec(c.hot, c.rows);
    Rvec(c.dam, dams);
    Text("Descr", "matrix");
    Text("FPDalt", "Local");
    Text("Side", "Both sides");
    Text("Dis", c.dis);
    Lines();
    msgtest::record.calls.clear();
    ASSERT_EQ(Afp("Ass+Fat+Jnt+FPD+Acc"), 0);
    EXPECT_EQ(Warnings(), c.warnings);
    const std::int32_t r = Fpd(brace1).at(0);
    ASSERT_GT(r, 0);
    EXPECT_EQ(Field("FPD.SYM", r, 16), c.sym);
    EXPECT_EQ(ScfInts("FPD.HSI", r), c.rows);
    EXPECT_EQ(ScfReals("FPD.DAM", r), dams);

    // Line mode leaves the matrices without values; the window shows the record's.
    ASSERT_EQ(OpenFpd("B1"), 0);
    EXPECT_EQ(Shown("Dis"), c.dis);
    EXPECT_TRUE(ShownReals(c.dam).empty());
    setlb::DACHTC("INTERFACE MODE", "X Window");
    ASSERT_EQ(OpenFpd("B1"), 0);
    EXPECT_EQ(ShownReals(c.dam), dams);
    // Window mode is left again, or the next case would find its matrices filled where it expects
    // none.
    setlb::DACHTC("INTERFACE MODE", "Unknown");
  }
}

TEST_F(PartDamage, JointCommandRefusals) {
  // A joint of chords only.
  const std::int32_t jx = Joint("      JX", {30, 2, 3}), jy = Joint("      JY", {30, 2, -1});
  // Status 1 at both ends makes CX a chord at JX, so "ALL" finds no brace there.
  Basic("      CX", 21, jx, jy, "     LEG", {1, 1});
  Lines();
  EXPECT_EQ(OpenFpd("     ALL", "JX"), 1);
  EXPECT_EQ(Lines(), std::vector<std::string>{"The Joint       JX has no Brace member assigned."});
  // A brace name without a value is a failure of the value store.
  Afp("Ass+Fat+Jnt+Upd");
  Clear("Brace");
  Lines();
  EXPECT_EQ(Afp("Ass+Fat+Jnt+Acc"), 1);
  EXPECT_THAT(Lines(), ElementsAre("KCAFPD Error from Lorvix  ISTAT:        1"));
  EXPECT_EQ(Afp("Ass+Fat+Jnt+Xyz"), 0);
  EXPECT_EQ(Lines().back(), "KCAFPD Action not implemented: Ass+Fat+Jnt+Xyz");
  EXPECT_EQ(Mfp("Ass+Fat+Mem+Xyz"), 0);
  EXPECT_EQ(Lines().back(), "KCMFPD Action not implemented: Ass+Fat+Mem+Xyz");
}

// ---- part damage at member positions -------------------------------------------------

class MemberPartDamage : public PartDamage {
 protected:
  static int Pick(std::string_view member, const std::vector<std::string>& picks) {
    return PickWith(modelling::KCMFPD, member, picks);
  }
  static int MemberUniform(float d) {
    Text("Descr", "member");
    Text("FPDalt", "Local");
    Text("Dis", "Uniform");
    Value("FPDUni", d);
    Lines();
    return Mfp("Ass+Fat+Mem+FPD+Acc");
  }
};

TEST_F(MemberPartDamage, MembersSharingARecordShareItsCopy) {
  PositionsAt(brace1, PositionValues(), PositionTexts());
  const std::int32_t shared = Fck(brace1);
  dbx::PutInt(dbx::Resolve("MEM.FCK"), brace2, shared);
  MemberSet("    PAIR", {brace1, brace2});
  Mfp("Ass+Fat+Mem+Upd");
  Text("MemNam", "PAIR");
  ASSERT_EQ(Mfp("Ass+Fat+Mem+Nam+Upd"), 0);
  ASSERT_EQ(Mfp("Ass+Fat+Mem+Pos+Fil"), 0);
  EXPECT_THAT(List("PosNam", 24), ElementsAre("End-1C-0.0000", "End-1B-0.0200", "Mid-0.5000", "End-2B-0.9800",
                                              "End-2C-1.0000"));
  ASSERT_EQ(Pick("PAIR", {"End-1C-0.0000"}), 0);
  ASSERT_EQ(Mfp("Ass+Fat+Mem+FPD+Upd"), 0);
  EXPECT_EQ(Shown("FPDalt"), "Global");
  EXPECT_EQ(Shown("Descr"), "None");
  const std::int32_t before = FpdRecords();
  ASSERT_EQ(MemberUniform(0.1f), 0);
  EXPECT_EQ(Lines(), std::vector<std::string>{"Fatigue Part Damage assigned to 2 Positions on 2 Members."});
  EXPECT_EQ(FpdRecords(), before + 1);
  EXPECT_NE(Fck(brace1), shared);
  EXPECT_EQ(Fck(brace2), Fck(brace1));
  const std::int32_t r = Fpd(brace1).at(0);
  ASSERT_GT(r, 0);
  EXPECT_THAT(Fpd(brace1), ElementsAre(r, -1, -1, -1, -1));
  EXPECT_EQ(Field("FPD.SCT", r, 8), "GPIPE");
  EXPECT_THAT(dbx::GetInts(dbx::Resolve("POS.FPD"), shared, 300), ::testing::Each(-1));

  // Shown back on the member; one member is reported by its name.
  ASSERT_EQ(Pick("B1", {"End-1C-0.0000", "Mid-0.5000"}), 0);
  ASSERT_EQ(Mfp("Ass+Fat+Mem+FPD+Upd"), 0);
  EXPECT_EQ(Shown("FPDalt"), "Local");
  EXPECT_EQ(Shown("Descr"), "member");
  EXPECT_EQ(ShownReal("FPDUni"), 0.1f);
  Text("FPDalt", "Global");
  Lines();
  ASSERT_EQ(Mfp("Ass+Fat+Mem+FPD+Acc"), 0);
  EXPECT_EQ(Lines(), std::vector<std::string>{"Fatigue Part Damage assigned to 2 Positions on member       B1 ."});
  // B1 leaves the shared copy for one of its own when its picks are set to global. B2 was not
  // selected and keeps R at its first position.
  EXPECT_THAT(Fpd(brace1), ElementsAre(-1, -1, -1, -1, -1));
  EXPECT_EQ(Fpd(brace2).at(0), r);
}

TEST_F(MemberPartDamage, PicksMatchByValueAndAbbreviatedText) {
  PositionsAt(brace1, {0.0f, 0.00005f, 1.0f}, {"End-1C", "END-1B", "End-2C"});
  // END-1B lies at 0.00005 and End-1C at 0.0. Both values are close to the one in the label, so
  // the text has to decide, again without regard to case.
  ASSERT_EQ(Pick("B1", {"End-1B-0.0000"}), 0);
  ASSERT_EQ(Mfp("Ass+Fat+Mem+FPD+Upd"), 0);
  ASSERT_EQ(MemberUniform(0.1f), 0);
  const auto a = Fpd(brace1);
  EXPECT_EQ(a[0], -1);
  EXPECT_GT(a[1], 0);
  EXPECT_EQ(a[2], -1);
  // A member none of whose positions match still gets a copy, and counts.
  const std::int32_t old = Fck(brace2);
  ASSERT_EQ(Pick("B2", {"Nowhere-0.3000"}), 0);
  ASSERT_EQ(Mfp("Ass+Fat+Mem+FPD+Upd"), 0);
  ASSERT_EQ(MemberUniform(0.1f), 0);
  EXPECT_EQ(Lines(), std::vector<std::string>{"Fatigue Part Damage assigned to 1 Positions on member       B2 ."});
  EXPECT_NE(Fck(brace2), old);
  EXPECT_THAT(Fpd(brace2), ::testing::Each(-1));
}

TEST_F(MemberPartDamage, PicksInSectionsOfDifferentTypesAreRefused) {
  struct Case {
    std::string type;
    int status;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"GIORH", 1,
       {"Selected Positions have different fatigue damage assignments.",
        "Selected Positions have different Section names.", "Selected Positions have different Section types.",
        "Specify Fatigue Damage for each . Section type individually."}},
      // Another pipe: the names differ, the type does not.
      {"GPIPE", 0,
       {"Selected Positions have different fatigue damage assignments.",
        "Selected Positions have different Section names."}},
  };
  int k = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    // A tube, then the second section, each position holding a record of its own.
    ++k;
    // K starts at 1 and goes into the names: sections S21 and S22, members TW1 and TW2. Section,
    // joints and member are new for each case.
    const std::int32_t two = TubeThen("     S2" + std::to_string(k), c.type, k);
    const std::string member = "TW" + std::to_string(k);
    // Both positions get a damage of 0.2 with the same description, yet they are told as
    // different: the comparison goes by record, not by content.
    for (const char* pick : {"Near-0.1000", "Far-0.9000"}) {
      ASSERT_EQ(Pick(member, {pick}), 0);
      Mfp("Ass+Fat+Mem+FPD+Upd");
      ASSERT_EQ(MemberUniform(0.2f), 0);
    }
    const std::int32_t rec = Fck(two), before = FpdRecords();
    ASSERT_EQ(Pick(member, {"Near-0.1000", "Far-0.9000"}), 0);
    EXPECT_EQ(Mfp("Ass+Fat+Mem+FPD+Upd"), c.status);
    EXPECT_EQ(Lines(), c.lines);
    // The show, refused or not, leaves the member's record and the number of part-damage records
    // as they were.
    EXPECT_EQ(Fck(two), rec);
    EXPECT_EQ(FpdRecords(), before);
  }
}

// The section names change twice over the selection; the type changes at
// the second change, which must still stop the dialog.
TEST_F(MemberPartDamage, ATypeChangeAfterANameChangeStillStops) {
  // All of TW1 is pipe, so the first change of name brings no change of type. The box comes only
  // with TW2, and the comparison must still be running when it gets there.
  const std::int32_t one = TubeThen("     S21", "GPIPE", 1), two = TubeThen("     S22", "GBOX", 2);
  for (const char* member : {"TW1", "TW2"}) {
    for (const char* pick : {"Near-0.1000", "Far-0.9000"}) {
      ASSERT_EQ(Pick(member, {pick}), 0);
      Mfp("Ass+Fat+Mem+FPD+Upd");
      ASSERT_EQ(MemberUniform(0.2f), 0);
    }
  }
  MemberSet("    BOTH", {one, two});
  ASSERT_EQ(Pick("BOTH", {"Near-0.1000", "Far-0.9000"}), 0);
  EXPECT_EQ(Mfp("Ass+Fat+Mem+FPD+Upd"), 1);
  EXPECT_THAT(Lines(), ElementsAre("Selected Positions have different fatigue damage assignments.",
                                   "Selected Positions have different Section names.",
                                   "Selected Positions have different Section types.",
                                   "Specify Fatigue Damage for each . Section type individually."));
}

TEST_F(MemberPartDamage, GlobalPositionsAreNotComparedAndOtherListsAreTold) {
  PositionsAt(brace1, PositionValues(), PositionTexts());
  ASSERT_EQ(Pick("B1", {"Mid-0.5000"}), 0);
  ASSERT_EQ(Mfp("Ass+Fat+Mem+FPD+Upd"), 0);
  ASSERT_EQ(MemberUniform(0.3f), 0);
  // One pick global, one on the record: the dialog shows the record.
  ASSERT_EQ(Pick("B1", {"End-1C-0.0000", "Mid-0.5000"}), 0);
  ASSERT_EQ(Mfp("Ass+Fat+Mem+FPD+Upd"), 0);
  EXPECT_THAT(Lines(), ::testing::IsEmpty());
  EXPECT_EQ(Shown("FPDalt"), "Local");
  EXPECT_EQ(ShownReal("FPDUni"), 0.3f);
  // A second member of six positions beside the first of five: told once.
  MemberSet("    PAIR", {brace1, brace2});
  Mfp("Ass+Fat+Mem+Upd");
  Text("MemNam", "PAIR");
  Lines();
  ASSERT_EQ(Mfp("Ass+Fat+Mem+Nam+Upd"), 0);
  EXPECT_THAT(Lines(), ElementsAre("Selected Members has different Positions assigned."));
  ASSERT_EQ(Mfp("Ass+Fat+Mem+Pos+Fil"), 0);
  // The labels come from the first member's five positions; the sixth of B2 is not offered.
  EXPECT_EQ(List("PosNam", 24).size(), 5u);
}

TEST_F(MemberPartDamage, AMemberWithoutPositionsIsToldAsDifferent) {
  // -1 in MEM.FCK means no position record at all, which differs from B1's six positions and is
  // told in the same way.
  dbx::PutInt(dbx::Resolve("MEM.FCK"), brace2, -1);
  MemberSet("    PAIR", {brace1, brace2});
  Mfp("Ass+Fat+Mem+Upd");
  Text("MemNam", "PAIR");
  Lines();
  ASSERT_EQ(Mfp("Ass+Fat+Mem+Nam+Upd"), 0);
  EXPECT_THAT(Lines(), ElementsAre("Selected Members has different Positions assigned."));
}

TEST_F(MemberPartDamage, MemberCommandRefusals) {
  EXPECT_EQ(Pick("B1", {}), 1);
  EXPECT_EQ(Lines().back(), "Fatigue check position must be selected.");
  ASSERT_EQ(Pick("B1", {"Pos-1-0.0000"}), 0);
  Text("MemNam", "NOSUCH");
  // This accept returns 0 although the name is unknown. The member is noticed as absent when the
  // second dialog looks for its positions.
  ASSERT_EQ(Mfp("Ass+Fat+Mem+Acc"), 0);
  Lines();
  EXPECT_EQ(Mfp("Ass+Fat+Mem+FPD+Upd"), 1);
  // The iterator's notice, then the dialog's own.
  EXPECT_THAT(Lines(), ElementsAre("Member   NOSUCH does not exist.", "The member   NOSUCH does not exist."));
  // A set without members: no position to give the damage to.
  MemberSet("   EMPTY", {});
  Text("MemNam", "EMPTY");
  ASSERT_EQ(Mfp("Ass+Fat+Mem+Acc"), 0);
  Lines();
  EXPECT_EQ(Mfp("Ass+Fat+Mem+FPD+Upd"), 1);
  EXPECT_THAT(Lines(), ElementsAre("Member    EMPTY does not exist.", "The member    EMPTY does not exist."));
  EXPECT_EQ(MemberUniform(0.1f), 1);
  EXPECT_THAT(Lines(), ElementsAre("Member    EMPTY does not exist.",
                                   "The Member    EMPTY has no Fatigue check positions."));
}

}  // namespace
}  // namespace modtest
