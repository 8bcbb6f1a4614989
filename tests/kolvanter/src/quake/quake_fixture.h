// Set-up of the earthquake run tests: the access layer's database with a
// results interface file beside it holding mode shapes (their modal load
// factors and the section forces of element 5), the earthquake spectra,
// damping functions and directions of the common directory, and a member
// on element 5 with its two end positions.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ds/settings/setlb.h"
#include "ds/src/dsdyn.h"
#include "ds/src/dsgrups.h"
#include "ds/src/dsrec.h"
#include "kolvanter/src/access/access.h"
#include "kolvanter/src/access/kvcset.h"
#include "kolvanter/src/quake/quake.h"
#include "kolvanter/src/runs/runs.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "tests/kolvanter/src/access/model_results_fixture.h"
#include "lorvix/cbk/store.h"

namespace quaketest {

namespace runs = kolvanter::runs;
namespace quake = kolvanter::quake;
namespace dbx = kolvanter::dbx;
namespace access = kolvanter::access;

class QuakeTest : public acctest::ModelResults {
 protected:
  void SetUp() override {
    ModelResults::SetUp();
    access::KvcsetResetForTest();
    runs::RunsResetForTest();
    quake::QuakeResetForTest();
    // Levels up to 3 shown with their own stars, so that the tests tell
    // them apart.
    int nstars = 5, mstaru = 3;
    notika::MSGINI(6, nstars, mstaru);
    Material("    S355");
    Tube("      P1", 1.0f, 0.05f);
    j1 = Joint("    J101", {0, 0, 0});
    j2 = Joint("    J102", {10, 0, 0});
    {
      dbx::DirGuard g;
      g.set(1);
      std::int32_t st = 0;
      ds::DERECN(dbx::Resolve("LST").tab, lst, st);
      EXPECT_EQ(st, 0);
      dbx::PutText(dbx::Resolve("LST.NAM"), lst, "LOADS", 16);
    }
    setlb::DACHTC("LOADSET", "LOADS");
    setlb::DACHTC("RUN NAME", "QUAKE1");
    setlb::DACHTC("RUN TEXT", "Earthquake of the test");
    setlb::DACHTC("EARTHQUAKE CHECK", "CQC");
    setlb::DACHTC("EARTHQUAKE TYPE ", "FORCE");
    Flags("X", " ", " ");
    Field("Mode", " CURRENT");
    Field("MemNam", " CURRENT");
    Field("JntNam", " CURRENT");
    Lines();
  }
  void TearDown() override {
    quake::QuakeResetForTest();
    runs::RunsResetForTest();
    access::KvcsetResetForTest();
    int nstars = 5, mstaru = 2;
    notika::MSGINI(6, nstars, mstaru);
    ModelResults::TearDown();
  }

  static void Field(std::string_view ident, std::string_view text) {
    int st = 0;
    lorvix::XSPTXT(ident, text, st);
  }
  static void Flags(std::string_view x, std::string_view y, std::string_view z) {
    setlb::DACHTC("EARTHQUAKE X-DIR", x);
    setlb::DACHTC("EARTHQUAKE Y-DIR", y);
    setlb::DACHTC("EARTHQUAKE Z-DIR", z);
  }

  // ---- the common directory's earthquake data ----------------------------------------
  // A FUN record NAME of TYPE with PAR(1) = P and the points F, A.
  static std::int32_t Function(std::string_view name, std::string_view type, float p,
                               std::vector<float> f = {}, std::vector<float> a = {}) {
    dbx::DirGuard g;
    g.set(1);
    const dbx::Fld nam = dbx::Resolve("FUN.NAM"), par = dbx::Resolve("FUN.PAR");
    const std::int32_t sizes[] = {1}, ids[] = {par.fld};
    std::int32_t rec = -1, st = 0;
    ds::DERECV(nam.tab, 1, sizes, ids, rec, st);
    EXPECT_EQ(st, 0);
    dbx::PutText(nam, rec, name, 8);
    dbx::PutText(dbx::Resolve("FUN.TYP"), rec, type, 16);
    std::array<float, 1> pv = {p};
    std::int32_t one = 1;
    ds::DSRA01(ds::JPUT, par.tab, rec, par.fld, pv, 1, one);
    if (!f.empty()) {
      dbx::PutDynReals(dbx::Resolve("FUN.FRQ"), rec, f);
      dbx::PutDynReals(dbx::Resolve("FUN.AMP"), rec, a);
    }
    return rec;
  }
  // The EQD record of direction DIR.
  static void Direction(std::string_view dir, std::string_view spc, std::string_view dmp,
                        float scale = 1.0f) {
    dbx::DirGuard g;
    g.set(1);
    const dbx::Fld nam = dbx::Resolve("EQD.NAM");
    std::int32_t rec = -1, st = 0;
    ds::DSRECN(nam.tab, rec, st);
    EXPECT_EQ(st, 0);
    dbx::PutText(nam, rec, dir, 8);
    dbx::PutText(dbx::Resolve("EQD.SPC"), rec, spc, 8);
    dbx::PutText(dbx::Resolve("EQD.DMP"), rec, dmp, 8);
    dbx::PutReal(dbx::Resolve("EQD.SCL"), rec, scale);
  }
  // The spectrum and damping of the one-mode run.
  static void OneModeData() {
    Function("EQACC", "EQU-SPC-ACC", 2, {1, 100}, {2, 2});
    Function("EQDMP", "EQU-DMP-CON", 0.05f);
    Direction("X", "EQACC", "EQDMP");
  }

  // ---- mode shapes and their results ---------------------------------------------------
  // The file's mode definitions: result case IRS has the factors F (x, y,
  // z, rx, ry, rz) and, when FORCES is given, section forces of element 5
  // at its three result points, the same at each.  Call Back() after the
  // last.
  void FileMode(std::int32_t irs, std::array<float, 6> f, std::vector<float> forces = {}) {
    if (!tablesMade) {
      acctest::Table("RDMLFACT", {10});
      acctest::Table("RDNODRES", {4});
      acctest::Put("RDNODRES", {3, 6, 1, 2, 3, 4, 5, 6});
      acctest::Table("RVFORCES", {10, 10});
      acctest::Table("RDPOINTS", {3, 10});
      acctest::Table("RDIELCOR", {3});
      acctest::Table("RDFORCES", {3});
      acctest::Table("RDRESREF", {10});
      acctest::Put("RDIELCOR", {1, 0, 0, 0, -1, 0, 1});
      acctest::Put("RDFORCES", {1, 6, 1, 2, 3, 10, 11, 12});
      std::vector<float> pts = {1, 5, 1, 0, 0, 10103, 1, 0};
      for (int k = 0; k < 12; ++k) pts.push_back(0.0f);
      for (float t : acctest::kIdentity) pts.push_back(t);
      acctest::Put("RDPOINTS", pts);
      tablesMade = true;
    }
    acctest::Put("RDMLFACT", {static_cast<float>(irs), 3, f[0], f[1], f[2], f[3], f[4], f[5]});
    acctest::Put("RDRESREF", {static_cast<float>(irs), 0, 0, 0, 0});
    if (forces.empty()) return;
    std::vector<float> v = {static_cast<float>(irs), 5, 1, 1};
    for (int p = 0; p < 3; ++p) v.insert(v.end(), forces.begin(), forces.end());
    acctest::Put("RVFORCES", v);
  }
  static void Back() { acctest::ReadBack(); }
  // A mode shape NAME of result case IRS of file 1, angular frequency W.
  static std::int32_t Mode(std::string_view name, std::int32_t irs, float w) {
    const std::int32_t rec = BasicCase(name);
    dbx::DirGuard g;
    g.set(1);
    dbx::PutInt(dbx::Resolve("RES.IRS"), rec, irs);
    dbx::PutInt(dbx::Resolve("RES.RIF"), rec, 1);
    dbx::PutInt(dbx::Resolve("RES.CAL"), rec, 1);
    const dbx::Fld atr = dbx::Resolve("RES.ATR"), ref = dbx::Resolve("RES.REF");
    std::array<std::int32_t, 1> code = {1};
    std::array<float, 1> value = {w};
    std::int32_t n = 1;
    ds::DSIA01(ds::JPUT, atr.tab, rec, atr.fld, code, 1, n);
    n = 1;
    ds::DSRA01(ds::JPUT, ref.tab, rec, ref.fld, value, 1, n);
    return rec;
  }
  static void SelectModes(const std::vector<std::int32_t>& modes) {
    access::kvcset.ismod[0] = CaseSet(modes);
  }

  // A member on element EL (length 10 along x, its axes the global ones)
  // with the positions at its two ends, selected.
  std::int32_t QuakeMember(std::string_view name, std::int32_t el) {
    const std::int32_t m = Member(name, j1, j2, {{el, 10, "      P1", "    S355"}});
    const dbx::Fld cos = dbx::Resolve("MEM.COS");
    std::array<float, 12> axes = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    std::int32_t n = 12;
    ds::DSRA01(ds::JPUT, cos.tab, m, cos.fld, axes, 12, n);
    const std::vector<std::int32_t> els = {el};
    const std::vector<float> lens = {10};
    const std::vector<std::string> secs = {"      P1"}, mats = {"    S355"};
    access::PositionOptions o;
    o.end1 = o.end2 = true;
    std::int32_t st = 0;
    access::BLDPOS(m, dbx::Resolve("MEM.CHK").fld, 10, els, lens, secs, mats, 1, o, 0.4f, 1.0e6f,
                   st);
    EXPECT_EQ(st, 0);
    members.push_back(m);
    SelectMembers(members);
    return m;
  }
  // The members LIST as the current selection; the mode shapes stay.
  static void SelectMembers(const std::vector<std::int32_t>& list) {
    const auto modes = access::kvcset.ismod;
    access::KvcsetResetForTest();
    access::kvcset.ismod = modes;
    std::int32_t old = 0, found = 0;
    ds::DMFIND(" DEFAULT", dbx::Resolve("MEM").tab, old, found);
    if (found != 0) ds::DMDELS(old);
    MemberSet(" DEFAULT", list);
    setlb::DACHIC("MEMBERS SO FAR", static_cast<std::int32_t>(list.size()));
  }

  // ---- what a run leaves -----------------------------------------------------------------
  static std::int32_t CaseRecord(std::string_view name) {
    dbx::DirGuard g;
    g.set(1);
    return dbx::FindByName(dbx::Resolve("RES.NAM"), strlib::Padded(name, 8));
  }
  static std::int32_t EqrRecord(std::string_view name) {
    dbx::DirGuard g;
    g.set(1);
    return dbx::FindByName(dbx::Resolve("EQR.NAM"), strlib::Padded(name, 8));
  }
  static std::int32_t RunRecord(std::string_view name) {
    return dbx::FindByName(dbx::Resolve("RUN.NAM"), strlib::Padded(name, 8));
  }
  // The FRC row (IRS, EL) of directory 2: coordinates and values.
  struct Row {
    std::int32_t rec = -1;
    std::vector<float> pos, vec;
  };
  static Row FrcRow(std::int32_t irs, std::int32_t el) {
    Row r;
    const std::array<std::int32_t, 2> key = {irs, el};
    std::int32_t st = 0;
    r.rec = ds::DSKEYF("FRC.KEY", 2, key, "FORWARD", st);
    if (r.rec <= 0) return r;
    r.pos = dbx::GetReals(dbx::Resolve("FRC.POS"), r.rec, 400);
    r.vec = dbx::GetReals(dbx::Resolve("FRC.VEC"), r.rec, 3000);
    return r;
  }
  static std::int32_t Rows(std::string_view table) {
    std::int32_t n = 0;
    ds::DSNREC(dbx::Resolve(std::string(table) + ".KEY").tab, n);
    return n;
  }
  static std::vector<std::int32_t> LoadsetCases(std::int32_t lst) {
    dbx::DirGuard g;
    g.set(1);
    return dbx::GetDynInts(dbx::Resolve("LST.REC"), lst);
  }

  std::int32_t j1 = 0, j2 = 0, lst = -1;
  std::vector<std::int32_t> members;
  bool tablesMade = false;
};

}  // namespace quaketest
