// Set-up of the access layer tests: the session layer's new database with
// the application's defaults, a superelement directory 2 made current, and
// builders of the records the tests need (sections, materials, joints,
// members, load cases).
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kolvanter/src/access/access.h"
#include "kolvanter/src/dbx/dbx.h"
#include "ds/src/dsgrups.h"
#include "kolvanter/src/session/kvpara.h"
#include "kolvanter/src/session/session.h"
#include "startup/text/ftext.h"
#include "tests/kolvanter/src/session/session_fixture.h"

namespace acctest {

namespace dbx = kolvanter::dbx;

inline constexpr float kPi = 3.1415927f;  // as the model's single-precision angles use it

class AccessTest : public sesstest::SessionTest {
 public:
  void SetUp() override {
    sesstest::SessionTest::SetUp();
    kolvanter::access::AccessResetForTest();
    SuperelementDirectory(2, DirectoryWords());
    Lines();
  }
  // The room for records of the superelement directory (0: the default).
  virtual std::int32_t DirectoryWords() const { return 0; }

  static void Dir(std::int32_t d) {
    std::int32_t st = 0;
    kolvanter::session::SETDIR(d, st);
  }

  // A material NAME with yield stress FY in the current directory.
  static std::int32_t Material(std::string_view name, float fy = 355.0f) {
    const dbx::Fld pro = dbx::Resolve("MAT.PRO");
    const std::int32_t sizes[] = {8}, fields[] = {pro.fld};
    std::int32_t rec = -1, st = 0;
    ds::DERECV(pro.tab, 1, sizes, fields, rec, st);
    EXPECT_EQ(st, 0);
    dbx::PutText(dbx::Resolve("MAT.NAM"), rec, name, 8);
    std::array<float, 8> v = {2.1e5f, 0.3f, 7850.0f, 0.0f, 1.2e-5f, fy, 1.11f * fy, 0.0f};
    std::int32_t n = 8;
    ds::DSRA01(ds::JPUT, pro.tab, rec, pro.fld, v, 8, n);
    return rec;
  }

  // A tube NAME of outer diameter D and wall T, written through SCTPUT.
  static std::int32_t Tube(std::string_view name, float d, float t) {
    std::array<float, 80> work{};
    work[0] = d - 2 * t;
    work[1] = d;
    work[2] = t;
    work[3] = 1.0f;
    work[4] = 1.0f;
    std::int32_t nhs = 0, st = 0;
    std::string names(24 * 2, ' ');
    std::span<float> w(work);
    kolvanter::access::SCTPRO("GPIPE", w.first(5), strlib::kTrue, w.subspan(5, 20), nhs,
                      ds::DsTexts{names, 2}, w.subspan(25), st);
    EXPECT_EQ(st, 0);
    std::int32_t adr = -1, isess = 1;
    kolvanter::access::SCTPUT(name, "GPIPE", "tube", dbx::CurrentDir(), adr, work, 80, 1, 5, 6, 15, 26,
                      nhs, ds::DsTexts{names, 2}, isess, st);
    EXPECT_EQ(st, 0);
    Lines();
    return adr;
  }

  // A joint NAME at P, with room for ME2ROOM basic members.
  static std::int32_t Joint(std::string_view name, std::array<float, 3> p, std::int32_t me2Room = 0) {
    const dbx::Fld mem = dbx::Resolve("JNT.MEM"), me2 = dbx::Resolve("JNT.ME2");
    const std::int32_t sizes[] = {kolvanter::session::kMaxJointMembers, me2Room}, fields[] = {mem.fld, me2.fld};
    std::int32_t rec = -1, st = 0;
    ds::DERECV(mem.tab, 2, sizes, fields, rec, st);
    EXPECT_EQ(st, 0);
    dbx::PutText(dbx::Resolve("JNT.NAM"), rec, name, 8);
    const dbx::Fld xyz = dbx::Resolve("JNT.XYZ");
    std::int32_t n = 3;
    ds::DSRA01(ds::JPUT, xyz.tab, rec, xyz.fld, p, 3, n);
    std::array<std::int32_t, 2> cho = {-1, -1};
    const dbx::Fld jc = dbx::Resolve("JNT.CHO");
    n = 2;
    ds::DSIA01(ds::JPUT, jc.tab, rec, jc.fld, cho, 2, n);
    return rec;
  }

  struct Segment {
    std::int32_t element;
    float length;
    std::string section, material;
  };

  // A member NAME from joint J1 to J2 made of SEGS; entered in the joints'
  // member lists; status and chord per end as given; room for STFROOM
  // stiffness values.
  static std::int32_t Member(std::string_view name, std::int32_t j1, std::int32_t j2,
                             const std::vector<Segment>& segs,
                             std::array<std::int32_t, 2> sta = {0, 0}, std::int32_t stfRoom = 0) {
    const std::int32_t ns = static_cast<std::int32_t>(segs.size());
    const dbx::Fld con = dbx::Resolve("MEM.CON"), sec = dbx::Resolve("MEM.SEC"),
                   se2 = dbx::Resolve("MEM.SE2"), len = dbx::Resolve("MEM.LEN"),
                   mat = dbx::Resolve("MEM.MAT"), cos = dbx::Resolve("MEM.COS"),
                   stf = dbx::Resolve("MEM.STF"), cle = dbx::Resolve("MEM.CLE"),
                   rng = dbx::Resolve("MEM.RNG"), rad = dbx::Resolve("MEM.RAD");
    const std::int32_t sizes[] = {ns, ns, ns, ns, ns, 12, stfRoom, 2, 12, 8};
    const std::int32_t fields[] = {con.fld, sec.fld, se2.fld, len.fld, mat.fld,
                                   cos.fld, stf.fld, cle.fld, rng.fld, rad.fld};
    std::int32_t rec = -1, st = 0;
    ds::DERECV(con.tab, 10, sizes, fields, rec, st);
    EXPECT_EQ(st, 0);
    dbx::PutText(dbx::Resolve("MEM.NAM"), rec, name, 8);
    dbx::PutInt(dbx::Resolve("MEM.TYP"), rec, 15);
    std::vector<std::int32_t> el;
    std::vector<float> ln;
    std::string sn, s2, mn;
    for (const auto& s : segs) {
      el.push_back(s.element);
      ln.push_back(s.length);
      sn += strlib::Padded(s.section, 8);
      s2 += strlib::Padded("", 8);
      mn += strlib::Padded(s.material, 8);
    }
    std::int32_t n = ns, nc = 8;
    ds::DSIA01(ds::JPUT, con.tab, rec, con.fld, el, ns, n);
    n = ns;
    ds::DSRA01(ds::JPUT, len.tab, rec, len.fld, ln, ns, n);
    n = ns;
    ds::DSCA01(ds::JPUT, sec.tab, rec, sec.fld, ds::DsTexts{sn, 8}, ns, n, nc);
    n = ns;
    ds::DSCA01(ds::JPUT, se2.tab, rec, se2.fld, ds::DsTexts{s2, 8}, ns, n, nc);
    n = ns;
    ds::DSCA01(ds::JPUT, mat.tab, rec, mat.fld, ds::DsTexts{mn, 8}, ns, n, nc);
    std::array<std::int32_t, 2> jj = {j1, j2};
    n = 2;
    const dbx::Fld mj = dbx::Resolve("MEM.JNT");
    ds::DSIA01(ds::JPUT, mj.tab, rec, mj.fld, jj, 2, n);
    const dbx::Fld ms = dbx::Resolve("MEM.STA");
    n = 2;
    ds::DSIA01(ds::JPUT, ms.tab, rec, ms.fld, sta, 2, n);
    std::array<std::int32_t, 2> cho = {-1, -1};
    const dbx::Fld mc = dbx::Resolve("MEM.CHO");
    n = 2;
    ds::DSIA01(ds::JPUT, mc.tab, rec, mc.fld, cho, 2, n);
    dbx::PutInt(dbx::Resolve("MEM.CHK"), rec, -1);
    dbx::PutInt(dbx::Resolve("MEM.FCK"), rec, -1);
    for (std::int32_t j : {j1, j2})
      if (j > 0) AddToJoint(j, rec);
    return rec;
  }

  // A one-element member NAME of element E from joint A to joint B, of
  // session 4 as its joints, its local axes x along A->B; room for
  // STFROOM stiffness values.
  static std::int32_t BasicMember(std::string_view name, std::int32_t e, std::int32_t a, std::int32_t b,
                                  std::string_view sec, std::string_view mat, std::int32_t stfRoom = 0) {
    const auto pa = dbx::GetReals(dbx::Resolve("JNT.XYZ"), a, 3),
               pb = dbx::GetReals(dbx::Resolve("JNT.XYZ"), b, 3);
    std::array<float, 3> d = {pb[0] - pa[0], pb[1] - pa[1], pb[2] - pa[2]};
    const float l = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    const std::string s(sec), m(mat);
    const std::int32_t rec = Member(name, a, b, {{e, 0.0f, s, m}, {e, l, s, m}, {e, 0.0f, s, m}}, {0, 0}, stfRoom);
    for (float& c : d) c /= l;
    Cosines(rec, {d[0], d[1], d[2], -d[1], d[0], 0, 0, 0, 1});
    dbx::PutInt(dbx::Resolve("MEM.KEY"), rec, 4);
    dbx::PutInt(dbx::Resolve("JNT.KEY"), a, 4);
    dbx::PutInt(dbx::Resolve("JNT.KEY"), b, 4);
    return rec;
  }

  static void AddToJoint(std::int32_t j, std::int32_t mem) {
    const dbx::Fld jm = dbx::Resolve("JNT.MEM");
    auto v = dbx::GetInts(jm, j, kolvanter::session::kMaxJointMembers);
    *std::find_if(v.begin(), v.end(), [](std::int32_t a) { return a <= 0; }) = mem;  // first free
    std::int32_t n = static_cast<std::int32_t>(v.size());
    ds::DSIA01(ds::JPUT, jm.tab, j, jm.fld, v, n, n);
  }

  // A new basic load case NAME of complex flag CPX in directory 1, limit
  // state "NORMAL" and factor 1: its record.
  static std::int32_t BasicCase(std::string_view name, std::int32_t cpx = 0) {
    dbx::DirGuard g;
    g.set(1);
    std::string text(72, ' '), lim = "NORMAL";
    std::int32_t n = 0, st = 0;
    float f = 1.0f;
    kolvanter::access::KVMANR("CREATE", name, text, cpx, lim, f, n, st);
    EXPECT_EQ(st, 0);
    return dbx::FindByName(dbx::Resolve("RES.NAM"), name);
  }

  // A set of the load-case (RES) records RECS of directory 1.
  static std::int32_t CaseSet(const std::vector<std::int32_t>& recs) {
    std::int32_t iset = 0;
    ds::DMCRES(iset);
    std::int32_t tab = 0;
    {
      dbx::DirGuard g;
      g.set(1);
      tab = dbx::Resolve("RES").tab;
    }
    ds::DMADDT(iset, 1, 0, tab);
    for (std::int32_t r : recs) ds::DMADDO(iset, 1, 0, tab, r);
    return iset;
  }

  // A stored set NAME of the members given (current directory 2).
  static std::int32_t MemberSet(std::string_view name, std::vector<std::int32_t> members) {
    std::int32_t iset = -1;
    ds::DMCRES(iset);
    const std::int32_t tab = dbx::Resolve("MEM").tab;
    ds::DMADDT(iset, 2, 0, tab);
    for (std::int32_t m : members) ds::DMADDO(iset, 2, 0, tab, m);
    dbx::PutText(dbx::Resolve("SET.NAM"), iset, name, 8);
    return iset;
  }

  // The values of an integer array field of record REC replaced by V.
  static void SetInts(std::string_view field, std::int32_t rec, std::vector<std::int32_t> v) {
    const dbx::Fld f = dbx::Resolve(field);
    std::int32_t n = static_cast<std::int32_t>(v.size());
    ds::DSIA01(ds::JPUT, f.tab, rec, f.fld, v, n, n);
  }
  // The user's joint types of brace B at both its ends.
  static void JointTypes(std::int32_t b, const std::vector<std::pair<std::string, float>>& types) {
    const dbx::Fld typ = dbx::Resolve("JTP.TYP"), per = dbx::Resolve("JTP.PER");
    const std::int32_t k = static_cast<std::int32_t>(types.size());
    const std::int32_t sizes[] = {k, k}, fields[] = {typ.fld, per.fld};
    std::int32_t jtp = -1, st = 0;
    ds::DSRECV(typ.tab, 2, sizes, fields, jtp, st);
    std::string names;
    std::vector<float> shares;
    for (const auto& [t, w] : types) {
      names += strlib::Padded(t, 3);
      shares.push_back(w);
    }
    std::int32_t n = k, nc = 3;
    ds::DSCA01(ds::JPUT, typ.tab, jtp, typ.fld, ds::DsTexts{names, 3}, k, n, nc);
    n = k;
    ds::DSRA01(ds::JPUT, per.tab, jtp, per.fld, shares, k, n);
    SetInts("MEM.JTP", b, {jtp, jtp});
  }

  // The segments of a one-element member of section SEC and length LEN.
  static std::vector<Segment> OneElement(std::string_view sec, float len,
                                         std::string_view mat = "    S355") {
    return {{1, 0.0f, std::string(sec), std::string(mat)},
            {1, len, std::string(sec), std::string(mat)},
            {1, 0.0f, std::string(sec), std::string(mat)}};
  }

  // Direction cosines of a member: local x along X2-X1 (12 values, the
  // rest zero).
  static void Cosines(std::int32_t mem, std::array<float, 9> m) {
    const dbx::Fld cos = dbx::Resolve("MEM.COS");
    std::array<float, 12> v{};
    std::copy(m.begin(), m.end(), v.begin());
    std::int32_t n = 12;
    ds::DSRA01(ds::JPUT, cos.tab, mem, cos.fld, v, 12, n);
  }
};

}  // namespace acctest
