// Set-up of the member check tests: the access layer's database with one
// tube member "MEMB0001" (D 1000, t 25; E 210000, Fy 345) of one element
// between two joints below the water plane, check positions 0, 0.5 and 1,
// one static load case "LCASE001" whose forces are stored in the
// superelement directory, the member and load case selected, and the run
// settings of a WSD yield check "RUN00001".
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ds/settings/setlb.h"
#include "kolvanter/src/access/access.h"
#include "kolvanter/src/access/kvcset.h"
#include "kolvanter/src/access/kvmpro.h"
#include "kolvanter/src/checks/checks.h"
#include "kolvanter/src/rowstore/rowstore.h"
#include "kolvanter/src/runs/memrun.h"
#include "kolvanter/src/runs/runs.h"
#include "kolvanter/src/stress/stress.h"
#include "kolvanter/src/session/kvmred.h"
#include "kolvanter/src/session/kvunit.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "tests/kolvanter/src/access/set_fixture.h"

namespace chktest {

namespace runs = kolvanter::runs;
namespace stress = kolvanter::stress;
namespace rowstore = kolvanter::rowstore;
namespace checks = kolvanter::checks;
namespace access = kolvanter::access;
namespace dbx = kolvanter::dbx;

// The section forces that give the stresses fa -100, tau_xy 30, tau_xz 40,
// tau_t 10, fby 60, fbz 80 on tube T (A 76576.32, shear areas A/2,
// W 1.821081E7, torsional modulus 2W).
inline constexpr std::array<float, 6> kTubeForces = {-7.657632e6f, 1.148645e6f, 1.531526e6f,
                                                     3.642161e8f,  1.092648e9f, 1.456865e9f};

// Position 1 of section type TYPE (E 210000, Fy 345) with NPNT stress
// points, each of whose stresses are the forces F; way of adding WAY at
// every point.
inline void UnitStressPosition(std::string_view type, const std::array<float, 6>& f, int npnt,
                               std::int32_t way) {
  using access::Kvmpro;
  access::kvmpro.smat[Kvmpro::At(1, 1)] = 210000.0f;
  access::kvmpro.smat[Kvmpro::At(6, 1)] = 345.0f;
  auto& fs = stress::kvfsar;
  fs.npos = 1;
  fs.nhspos[0] = npnt;
  std::copy_n(type.begin(), std::min<std::size_t>(type.size(), 8), fs.sectyp.begin());
  for (std::size_t k = type.size(); k < 8; ++k) fs.sectyp[k] = ' ';
  auto& sf = stress::safac;
  sf.npossf = 1;
  sf.Nhs(1) = npnt;
  for (int c = 1; c <= 6; ++c) sf.Ext(c, 1) = 1.0f;
  for (int k = 1; k <= npnt; ++k) {
    fs.icfl[static_cast<std::size_t>(k - 1)] = 1;
    fs.iadd[static_cast<std::size_t>(k - 1)] = way;
    sf.Nparts(k, 1) = 1;
    sf.Part(1, k, 1) = 1;
    for (int m = 1; m <= 6; ++m) sf.Hs(m, k, 1) = 1.0f;
  }
  std::copy_n(f.begin(), 6, fs.pfrc.begin());
}

// Positions 1 to the size of F of section type TYPE with 8 stress points
// each, every stress factor one (so that each stress equals its force);
// position I has the forces F(I).  The material is the caller's.
inline void UnitStressPositions(std::string_view type, const std::vector<std::array<float, 6>>& f) {
  const int npos = static_cast<int>(f.size());
  auto& fs = stress::kvfsar;
  auto& sf = stress::safac;
  fs.npos = npos;
  sf.npossf = npos;
  for (int i = 1; i <= npos; ++i) {
    const std::size_t p = static_cast<std::size_t>(i - 1);
    fs.nhspos[p] = 8;
    for (std::size_t k = 0; k < 8; ++k) fs.sectyp[8 * p + k] = k < type.size() ? type[k] : ' ';
    sf.Nhs(i) = 8;
    for (int c = 1; c <= 6; ++c) sf.Ext(c, i) = 1.0f;
    for (int k = 1; k <= 8; ++k) {
      fs.icfl[24 * p + static_cast<std::size_t>(k - 1)] = 1;
      fs.iadd[24 * p + static_cast<std::size_t>(k - 1)] = 4;
      sf.Nparts(k, i) = 1;
      sf.Part(1, k, i) = 1;
      for (int m = 1; m <= 6; ++m) sf.Hs(m, k, i) = 1.0f;
    }
    std::copy_n(f[p].begin(), 6, fs.pfrc.begin() + static_cast<std::ptrdiff_t>(6 * p));
  }
}

// As above, with material E, nu 0.3 and FY at every position.
inline void UnitStressPositions(std::string_view type, const std::vector<std::array<float, 6>>& f, float e,
                                float fy) {
  using access::Kvmpro;
  for (int i = 1; i <= static_cast<int>(f.size()); ++i) {
    access::kvmpro.smat[Kvmpro::At(1, i)] = e;
    access::kvmpro.smat[Kvmpro::At(2, i)] = 0.3f;
    access::kvmpro.smat[Kvmpro::At(6, i)] = fy;
  }
  UnitStressPositions(type, f);
}

// The section properties of tube D, T into kvmpro at position I (shear
// areas half the area, first moments of area of the half tube).
inline void UnitTube(int i, float d, float t) {
  using access::Kvmpro;
  constexpr float pi = 3.1415927f;
  const float di = d - 2.0f * t;
  const float a = pi / 4.0f * (d * d - di * di);
  const float in = pi / 64.0f * (d * d * d * d - di * di * di * di);
  const float w = 2.0f * in / d, s = (d * d * d - di * di * di) / 12.0f;
  const float pro[] = {0, a, 2 * in, in, in, 0, 0, w, w, a / 2, a / 2, 0, 0, s, s};
  for (int k = 1; k <= 15; ++k) access::kvmpro.spro[Kvmpro::At(k, i)] = pro[k - 1];
  access::kvmpro.sgeo[Kvmpro::At(2, i)] = d;
  access::kvmpro.sgeo[Kvmpro::At(3, i)] = t;
}

// The messages issued while captured, one per line, trimmed.
inline std::vector<std::string> checkMessages;
inline void CheckCapture(int, int, std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first != std::string_view::npos) checkMessages.emplace_back(strlib::Trimmed(text.substr(first)));
}

// The shared areas of the checks emptied and the messages captured.
inline void CheckResetAreas() {
  access::KvmproResetForTest();
  stress::StressResetForTest();
  rowstore::RowstoreResetForTest();
  int nstars = 0, mstars = 0;
  notika::MSGINI(6, nstars, mstars);
  notika::MsgSetOutput(CheckCapture);
  checkMessages.clear();
}

// Tube sections D, t: A = pi/4 (D^2 - Di^2), W = pi (D^4 - Di^4)/(32 D).
inline std::array<float, 6> ConeRunForces(double d, double t) {
  const double pi = 3.14159265358979, di = d - 2 * t;
  const double a = pi / 4 * (d * d - di * di), w = pi * (d * d * d * d - di * di * di * di) / (32 * d);
  return {static_cast<float>(-100 * a), 0, 0, 0, static_cast<float>(30 * w), static_cast<float>(40 * w)};
}

class CheckRun : public acctest::SetTest {
 public:
  void SetUp() override {
    SetTest::SetUp();
    runs::RunsResetForTest();
    stress::StressResetForTest();
    access::KvmproResetForTest();
    kolvanter::session::KvmredResetForTest();
    checks::InstallCheckRoutines();
    kolvanter::access::ResultsCacheReset();
    kolvanter::session::kvunit.isess = 4;
    MaterialM("    MATM");
    TubeShearAreas(Tube("   TUBET", 1000.0f, 25.0f));
    j1 = Joint("   J0001", {0, 0, -10});
    j2 = Joint("   J0002", {30, 0, -50});
    mem = CheckMember("MEMB0001", "   TUBET", 50.0f, 1);
    lc = StoredCase("LCASE001", 1, 0);
    Forces(1, 1, kTubeForces);
    Select({mem}, {lc});
    Settings("YIELD", "API-AISC-WSD");
    Lines();
  }
  void TearDown() override {
    runs::RunsResetForTest();
    runs::checkRoutines = runs::CheckRoutines{};
    kolvanter::session::kvunit.isess = 0;
    SetTest::TearDown();
  }

  // The context of a check of the fixture's member at one position and
  // phase under the normal limit state, every text slot "no text", with
  // the reference modulus of the US rules in ksi and the member's property
  // and stress areas cleared: the start of the plated-section check tests.
  // ROLLED also makes the section rolled, with its lateral support given
  // by hand (Cb 1).
  std::unique_ptr<rowstore::MemberRunContext> PlatedContext(bool rolled) const {
    access::KvmproResetForTest();
    stress::StressResetForTest();
    setlb::DACHRC("REF EMOD KSI", 30458.0f);
    auto c = std::make_unique<rowstore::MemberRunContext>();
    c->imem = mem;
    c->npos = c->nphase = 1;
    c->limsta.assign("NORMAL");
    for (auto& t : c->rtxt) t.assign("**");
    if (rolled) {
      c->Mtxt(3).assign("ROLLED");
      c->Mtxt(9).assign("MANUAL");
      c->Mdat(3) = 1.0f;
    }
    return c;
  }

  // Material M: E 210000, nu 0.3, Fy 345, Fu 450.
  static std::int32_t MaterialM(std::string_view name) {
    const dbx::Fld pro = dbx::Resolve("MAT.PRO");
    const std::int32_t sizes[] = {8}, fields[] = {pro.fld};
    std::int32_t rec = -1, st = 0;
    ds::DERECV(pro.tab, 1, sizes, fields, rec, st);
    dbx::PutText(dbx::Resolve("MAT.NAM"), rec, name, 8);
    std::array<float, 8> v = {210000.0f, 0.3f, 7.85e-9f, 0.0f, 1.2e-5f, 345.0f, 450.0f, 0.0f};
    std::int32_t n = 8;
    ds::DSRA01(ds::JPUT, pro.tab, rec, pro.fld, v, 8, n);
    return rec;
  }

  // A section NAME of TYPE from its geometry GEO, properties and stress
  // points computed.
  static std::int32_t Section(std::string_view name, std::string_view type, std::vector<float> geo) {
    const std::int32_t ngeo = static_cast<std::int32_t>(geo.size());
    std::vector<float> work(static_cast<std::size_t>(ngeo + 20 + 48), 0.0f);
    std::copy(geo.begin(), geo.end(), work.begin());
    std::span<float> w(work);
    std::int32_t nhs = 0, st = 0;
    std::string names(24 * 2, ' ');
    access::SCTPRO(type, w.first(static_cast<std::size_t>(ngeo)), strlib::kTrue,
                   w.subspan(static_cast<std::size_t>(ngeo), 20), nhs, ds::DsTexts{names, 2},
                   w.subspan(static_cast<std::size_t>(ngeo + 20)), st);
    EXPECT_EQ(st, 0) << type;
    std::int32_t adr = -1, isess = 1;
    access::SCTPUT(name, type, "section", dbx::CurrentDir(), adr, work,
                   static_cast<std::int32_t>(work.size()), 1, ngeo, ngeo + 1, 15, ngeo + 21, nhs,
                   ds::DsTexts{names, 2}, isess, st);
    EXPECT_EQ(st, 0) << type;
    return adr;
  }

  // The shear areas of section record ADR set to half its area, as the
  // hand numbers take them.
  static void TubeShearAreas(std::int32_t adr) {
    const dbx::Fld f = dbx::Resolve("SEC.PRO");
    std::vector<float> v = dbx::GetReals(f, adr, 20);
    ASSERT_GE(v.size(), 11u);
    v[9] = v[10] = v[1] / 2.0f;
    std::int32_t n = static_cast<std::int32_t>(v.size());
    ds::DSRA01(ds::JPUT, f.tab, adr, f.fld, v, n, n);
  }

  // A member NAME of section SEC and length LEN on element EL between the
  // fixture's joints, with the code-check positions 0, 0.5 and 1 (only 0.5
  // without ENDS).
  std::int32_t CheckMember(std::string_view name, std::string_view sec, float len, std::int32_t el,
                           bool ends = true) {
    const std::int32_t m = Member(name, j1, j2, {{el, len, std::string(sec), "    MATM"}});
    const std::vector<std::int32_t> els = {el};
    const std::vector<float> lens = {len};
    const std::vector<std::string> secs = {strlib::Padded(sec, 8)}, mats = {"    MATM"};
    access::PositionOptions o;
    o.end1 = o.end2 = ends;
    o.midspan = true;
    std::int32_t st = 0;
    access::BLDPOS(m, dbx::Resolve("MEM.CHK").fld, len, els, lens, secs, mats, 1, o, 0.4f, 1.0e6f,
                   st);
    EXPECT_EQ(st, 0);
    return m;
  }

  // A member NAME of the segments SEGS (section, length), cone segments
  // ending in END2 where that is not blank, on elements FIRST, FIRST + 1,
  // ...; check positions at its ends and segment ends when JUNCTIONS.
  std::int32_t Segmented(std::string_view name, const std::vector<std::pair<std::string, float>>& segs,
                         const std::vector<std::string>& end2, std::int32_t first, bool junctions = true) {
    std::vector<Segment> s;
    std::vector<std::int32_t> els;
    std::vector<float> lens;
    std::vector<std::string> secs, mats;
    float total = 0.0f;
    for (std::size_t k = 0; k < segs.size(); ++k) {
      const std::int32_t el = first + static_cast<std::int32_t>(k);
      s.push_back({el, segs[k].second, segs[k].first, "    MATM"});
      els.push_back(el);
      lens.push_back(segs[k].second);
      secs.push_back(strlib::Padded(segs[k].first, 8));
      mats.push_back("    MATM");
      total += segs[k].second;
    }
    const std::int32_t m = Member(name, j1, j2, s);
    std::string all;
    for (std::size_t k = 0; k < segs.size(); ++k) all += strlib::Padded(k < end2.size() ? end2[k] : "", 8);
    const dbx::Fld se2 = dbx::Resolve("MEM.SE2");
    std::int32_t n = static_cast<std::int32_t>(segs.size()), nc = 8;
    ds::DSCA01(ds::JPUT, se2.tab, m, se2.fld, ds::DsTexts{all, 8}, n, n, nc);
    access::PositionOptions o;
    o.end1 = o.end2 = true;
    o.elements = o.sections = junctions;
    o.midspan = !junctions;
    std::int32_t st = 0;
    access::BLDPOS(m, dbx::Resolve("MEM.CHK").fld, total, els, lens, secs, mats,
                   static_cast<std::int32_t>(segs.size()), o, 0.4f, 1.0e6f, st);
    EXPECT_EQ(st, 0);
    return m;
  }

  // A basic load case NAME whose forces are stored in directory 2 under
  // number IRS; CPX its complex flag.
  static std::int32_t StoredCase(std::string_view name, std::int32_t irs, std::int32_t cpx,
                                 std::string_view limsta = "NORMAL") {
    const std::int32_t rec = BasicCase(name, cpx);
    dbx::DirGuard g;
    g.set(1);
    dbx::PutInt(dbx::Resolve("RES.IRS"), rec, irs);
    dbx::PutInt(dbx::Resolve("RES.CAL"), rec, 0);
    dbx::PutInt(dbx::Resolve("RES.RIF"), rec, -2);
    std::string lim = strlib::Padded(limsta, 6), nm(8, ' ');
    float f = 0.0f;
    std::int32_t c = cpx;
    access::RESDAT("PUT", rec, lim, f, c, nm);
    return rec;
  }

  // The same section forces V (6 values, or 12 for a complex case) all
  // along element EL for case IRS, or V at the element's first node and
  // AT2 at its second; the address of the forces record.
  static std::int32_t Forces(std::int32_t irs, std::int32_t el, std::span<const float> v,
                             std::span<const float> at2 = {}) {
    const dbx::Fld key = dbx::Resolve("FRC.KEY"), pos = dbx::Resolve("FRC.POS"),
                   vec = dbx::Resolve("FRC.VEC");
    std::vector<float> xs = {-1.0f, 1.0f}, vals(v.begin(), v.end());
    if (at2.empty()) at2 = v;
    vals.insert(vals.end(), at2.begin(), at2.end());
    const std::int32_t sizes[] = {2, static_cast<std::int32_t>(vals.size())};
    const std::int32_t fields[] = {pos.fld, vec.fld};
    std::int32_t rec = -1, st = 0;
    ds::DSRECV(key.tab, 2, sizes, fields, rec, st);
    std::array<std::int32_t, 2> k = {irs, el};
    std::int32_t n = 2;
    ds::DSIA01(ds::JPUT, key.tab, rec, key.fld, k, 2, n);
    n = 2;
    ds::DSRA01(ds::JPUT, pos.tab, rec, pos.fld, xs, 2, n);
    n = sizes[1];
    ds::DSRA01(ds::JPUT, vec.tab, rec, vec.fld, vals, n, n);
    return rec;
  }

  // The members and load cases given as the current selections, counted.
  static void Select(const std::vector<std::int32_t>& members, const std::vector<std::int32_t>& cases) {
    kolvanter::access::KvcsetResetForTest();
    std::int32_t old = Stored(" DEFAULT", MemTab());
    if (old > 0) ds::DMDELS(old);
    MemberSet(" DEFAULT", members);
    kolvanter::access::kvcset.isres = CaseSet(cases);
    setlb::DACHIC("MEMBERS SO FAR", static_cast<std::int32_t>(members.size()));
    setlb::DACHIC("LOADCASES SO FAR", static_cast<std::int32_t>(cases.size()));
  }

  // The buckling data of member MEM: MEM.RBK (Lb, a, Cb, Ky, Kz, Ly, Lz,
  // Cmy, Cmz, flooding, ...) and the kinds of MEM.CBK (texts of 21).
  static void Buckling(std::int32_t mem, std::array<float, 11> rbk, std::vector<std::string> kinds) {
    const dbx::Fld r = dbx::Resolve("MEM.RBK"), k = dbx::Resolve("MEM.CBK");
    std::int32_t n = 11;
    ds::DSRA01(ds::JPUT, r.tab, mem, r.fld, rbk, 11, n);
    kinds.resize(10);
    std::string all;
    for (const std::string& t : kinds) all += strlib::Padded(t, 21);
    std::int32_t nt = 10, nc = 21;
    ds::DSCA01(ds::JPUT, k.tab, mem, k.fld, ds::DsTexts{all, 21}, nt, nt, nc);
  }

  static void Settings(std::string_view type, std::string_view code) {
    setlb::DACHTC("CHECK TYPE", type);
    setlb::DACHTC("CODE OF PRACTICE", code);
    setlb::DACHTC("LOADSET", "LOADS");
    setlb::DACHTC("RUN NAME", "RUN00001");
    setlb::DACHTC("RUN TEXT", "The member check");
  }

  static std::int32_t RunRecord() {
    return dbx::FindByName(dbx::Resolve("RUN.NAM"), "RUN00001");
  }
  static std::vector<std::int32_t> RunList(std::string_view field) {
    const std::int32_t irun = RunRecord();
    return irun > 0 ? dbx::GetDynInts(dbx::Resolve(field), irun) : std::vector<std::int32_t>{};
  }

  std::int32_t j1 = 0, j2 = 0, mem = 0, lc = 0;
};

// A CHK row as CHKGET reads it, in buffers of a reader's room.
struct Row {
  std::int32_t imem = 0, ilcs = 0, npos = 0, wst = 0, status = 0;
  std::vector<float> pvl = std::vector<float>(300), pha = std::vector<float>(300),
                     rrs = std::vector<float>(15000), ufa = std::vector<float>(300);
  std::string ltp = std::string(3, ' '), stp = std::string(8 * 300, ' '),
              snm = std::string(8 * 300, ' '), crs = std::string(16 * 300, ' '),
              cms = std::string(72 * 300, ' ');
  std::vector<std::int32_t> idx = std::vector<std::int32_t>(300), ipf = std::vector<std::int32_t>(100);
};

inline Row ReadRow(std::int32_t irow) {
  Row r;
  rowstore::CHKGET("MWL", r.imem, r.ilcs, irow, r.npos, r.pvl, r.pha, r.ltp, ds::DsTexts{r.stp, 8},
               ds::DsTexts{r.snm, 8}, r.idx, r.rrs, ds::DsTexts{r.crs, 16}, ds::DsTexts{r.cms, 72},
               r.wst, r.ufa, r.ipf, r.status);
  return r;
}

// The value counts of the positions of row IROW as the row reader gives
// them (a row stores one for all when every position has as many).
inline std::vector<std::int32_t> ValueCounts(std::int32_t irow) {
  const Row r = ReadRow(irow);
  return std::vector<std::int32_t>(r.idx.begin(), r.idx.begin() + std::clamp(r.npos, 0, 300));
}

// The values of row IROW, each position's in turn, as the row reader gives
// them (a row stores those every position holds alike once).
inline std::vector<float> RowValues(std::int32_t irow) {
  std::vector<std::int32_t> counts;
  std::vector<float> values;
  rowstore::ChkRowValues(irow, dbx::GetInt(dbx::Resolve("CHK.POS"), irow), counts, values);
  return values;
}

// The outcome of position P (from 0) of row R, its trailing blanks left out.
inline std::string_view Outcome(const Row& r, int p) {
  return strlib::Trimmed(std::string_view(r.cms).substr(72 * static_cast<std::size_t>(p), 72));
}

}  // namespace chktest
