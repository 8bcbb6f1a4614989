// The SCF selection of a joint and its member forces: the ordinary joint
// (chord and one to six braces) through the joint-type drivers, the bent
// can through its own or the global SCFs, the member forces at the joint
// end of each element for the static or the modal pass, and the side and
// orientation of each brace in the analysis plane.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/fio/fio.h"
#include "startup/msg/notika.h"
#include "kavul/kwscf.h"

namespace kavul {

namespace fio = platform::fio;

namespace {


std::array<float, 3> Normal() {
  const auto& n = kavulState.PLNORM[static_cast<std::size_t>(std::clamp(kavulState.IPLANE, 0, kMaxPlanes))];
  return {n[1], n[2], n[3]};
}

// The connection entry of (JNODE, JFAR); its ELTAB column or 0.
int Connection(int jnode, int jfar, int ncon, int elem) {
  KavulState& k = kavulState;
  if (!k.JCON.holds(5, 1)) return 0;
  for (int j = KwConnectionAfter(jnode, jfar, ncon, 0); j != 0; j = KwConnectionAfter(jnode, jfar, ncon, j)) {
    const int e = k.JCON(3, j);
    if (!k.ELTAB.holds(5, e)) continue;
    // With elem given, parallel elements between the same two joints are told apart by their
    // number; elem 0 takes the first connection whose ELTAB column exists.
    if (elem == 0 || k.ELTAB(1, e) == elem) return e;
  }
  return 0;
}

std::array<float, 3> Row(const std::array<float, 9>& t, std::size_t r) { return {t[r], t[3 + r], t[6 + r]}; }

bool Axes(int e, std::array<float, 9>& t) {
  KavulState& k = kavulState;
  std::array<float, 3> p1{}, p2{};
  if (!KWNCRD(k.ELTAB(4, e), p1) || !KWNCRD(k.ELTAB(5, e), p2)) return false;
  int st = 0;
  KWELAX(p1, p2, t, st);
  return st == 0;
}

}  // namespace

float KWDOT3(const std::array<float, 3>& a, const std::array<float, 3>& b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// Takes the axial force and both bending moments of one element at its jnode end and turns the
// moments into the analysis plane. The static pass writes one set to place 1, an nmod above 100
// the axial force of a single mode, and otherwise each mode gets its own place. Places not written
// keep the caller's values. status is 1 when the element or its axes cannot be found; force tables
// that are too small leave it 0.
void JOINT_AXBEND(int elem, int jnode, int jfar, int nmod, int ncon, std::span<float> ax, std::span<float> ipb,
                  std::span<float> opb, int& status) {
  KavulState& k = kavulState;
  status = 0;
  const int e = Connection(jnode, jfar, ncon, elem);
  std::array<float, 9> t{};
  int p = 0;
  if (e != 0) {
    // p is the row of the axial force at the end that meets the joint: rows from 1 on belong to
    // the first end node, rows from 7 on to the second. The moments are at p + 4 and p + 5, so the
    // second end reads rows 7, 11 and 12.
    if (k.ELTAB(4, e) == jnode && k.ELTAB(5, e) == jfar) p = 1;
    if (k.ELTAB(5, e) == jnode && k.ELTAB(4, e) == jfar) p = 7;
  }
  if (e == 0 || p == 0 || !Axes(e, t)) {
    if (fio::IsOpen(15))
      fio::WriteFormatted(15, "('  JOINT_AXBEND ERROR ELEMENT',I8,' NODES ',I8,',',I8,' NOT FOUND')",
                          std::vector<fio::OutValue>{std::int64_t{elem}, std::int64_t{jnode}, std::int64_t{jfar}});
    notika::MSGPUT("Error in JOINT_AXBEND.");
    notika::MSGADT(1, "Element");
    notika::MSGADI(1, elem);
    notika::MSGADT(1, "with nodes");
    notika::MSGADI(1, jnode);
    notika::MSGADT(0, ",");
    notika::MSGADI(1, jfar);
    notika::MSGADT(1, "is not found.");
    notika::MSGPUT(" ");
    notika::MSGUSE(2);
    status = 1;
    return;
  }
  const std::array<float, 3> n = Normal(), ex = Row(t, 0), ey = Row(t, 1), ez = Row(t, 2);
  std::array<float, 3> w{};
  KWCROS(ex, n, w);
  // The factors project the element's y and z axes on the plane normal n and on w. Where y lies
  // along n, a is 1 and b is 0, so the in-plane moment is My alone.
  const float a = KWDOT3(n, ey), b = KWDOT3(n, ez), c = KWDOT3(w, ey), d = KWDOT3(w, ez);
  auto put = [](std::span<float> v, int i, float x) {
    if (i >= 1 && static_cast<std::size_t>(i) <= v.size()) v[static_cast<std::size_t>(i - 1)] = x;
  };
  if (kavulScf.JCPASS == 1) {
    if (!k.STWLC.holds(p + 5, e, k.ISLC)) return;
    // Static forces are divided by UMEAN squared: with UMEAN = 20 the factor is 1 / 400 = 0.0025,
    // and a force of 800 becomes 2.
    const float f = 1.0f / (kavulScf.UMEAN * kavulScf.UMEAN);
    const float N = k.STWLC(p, e, k.ISLC), My = k.STWLC(p + 4, e, k.ISLC), Mz = k.STWLC(p + 5, e, k.ISLC);
    put(ax, 1, N * f);
    put(ipb, 1, (a * My - b * Mz) * f);
    put(opb, 1, (c * My - d * Mz) * f);
    return;
  }
  // An nmod above 100 asks for one mode, 103 for mode 3, and its axial force goes to place 1; the
  // moments are left alone.
  if (nmod > 100) {
    if (k.MODFRC.holds(p, e, nmod - 100)) put(ax, 1, k.MODFRC(p, e, nmod - 100));
    return;
  }
  // The arrays hold at most kMaxModes modes.
  for (int m = 1; m <= std::min(nmod, kMaxModes); ++m) {
    if (!k.MODFRC.holds(p + 5, e, m)) break;
    const float N = k.MODFRC(p, e, m), My = k.MODFRC(p + 4, e, m), Mz = k.MODFRC(p + 5, e, m);
    put(ax, m, N);
    put(ipb, m, a * My - b * Mz);
    put(opb, m, c * My - d * Mz);
  }
}

// Sets two values per brace from the geometry: a code for its side of the chord and its lean along
// it, and the direction of its element seen from the joint. CHND1, NBRJC and JBREND must already
// be those of this joint.
void KWBSID(int jnode, int ncon) {
  KavulState& k = kavulState;
  KavulScf& c = kavulScf;
  // A brace whose side cannot be made out has none (0), not the side of
  // the brace of that place at the joint before.
  for (int i = 1; i <= std::min(k.NBRJC, kMaxJointElems); ++i)
    c.BRSIDE[1][static_cast<std::size_t>(i)] = c.BRSIDE[2][static_cast<std::size_t>(i)] = 0.0f;
  std::array<float, 3> pj{}, pc{};
  if (!KWNCRD(jnode, pj) || !KWNCRD(k.CHND1, pc)) return;
  std::array<float, 3> u{pc[0] - pj[0], pc[1] - pj[1], pc[2] - pj[2]};
  const float len = std::sqrt(KWDOT3(u, u));
  if (!(len > 0.0f)) return;
  for (float& x : u) x /= len;
  std::array<float, 3> w{};
  KWCROS(u, Normal(), w);
  for (int i = 1; i <= std::min(k.NBRJC, kMaxJointElems); ++i) {
    const auto b = static_cast<std::size_t>(i);
    std::array<float, 3> pf{};
    if (!KWNCRD(k.JBREND[b], pf)) continue;
    const std::array<float, 3> v{pf[0] - pj[0], pf[1] - pj[1], pf[2] - pj[2]};
    const int e = Connection(jnode, k.JBREND[b], ncon, 0);
    std::array<float, 9> t{};
    if (e == 0 || !Axes(e, t)) continue;
    const float s = KWDOT3(w, v);
    c.BRSIDE[1][b] = s;
    // The cosine of the angle between the brace and the direction to the
    // first chord element's far node (u is already of unit length).
    const float vl = std::sqrt(KWDOT3(v, v));
    const float q = KWDOT3(u, v) / vl;
    // 0.043619 is the cosine of 87.5 degrees, so a brace within 2.5 degrees of a right angle to
    // the chord counts as perpendicular. Codes 1 to 3 are for s below 0 and 4 to 6 for s above 0,
    // each in the order leaning away from the chord node, perpendicular, leaning towards it. With
    // s = -2 and q = 0.5 the code is 3.001; with s = 0 it stays 0.
    const double qd = q, tl = 0.043619;
    float code = s;
    if (s < 0.0f) {
      code = qd < -tl ? 1.001f : std::fabs(qd) < tl ? 2.001f : qd > tl ? 3.001f : s;
    } else if (s > 0.0f) {
      code = qd < -tl ? 4.001f : std::fabs(qd) < tl ? 5.001f : qd > tl ? 6.001f : s;
    }
    c.BRSIDE[1][b] = code;
    // Row 0 of the axes is the element's own direction: the value is 1 when the element runs from
    // this joint to the brace's far node and -1 when ELTAB lists its ends the other way round.
    const float ev = KWDOT3(Row(t, 0), v);
    c.BRSIDE[2][b] = ev >= 0.0f ? 1.0f : -1.0f;
  }
}

// Works in a fixed order: chord forces, brace forces, brace sides, then for each mode the driver
// chosen by the number of braces, followed by KWWHSS. A failing force lookup ends it through
// status; a wrong brace count sets jerr and leaves status 0.
void KWJORD(int nmod, int jnode, int jbrace, int& jerr, int& jerr2, int ncon, int& status) {
  KavulState& k = kavulState;
  KavulScf& c = kavulScf;
  jerr2 = 0;
  status = 0;
  std::array<float, kMaxModes> scratch1{}, scratch2{};
  auto col = [](std::array<std::array<float, kMaxJointElems + 1>, kMaxModes + 1>& a, std::size_t i,
                std::array<float, kMaxModes>& buf) {
    for (std::size_t m = 0; m < kMaxModes; ++m) buf[m] = a[m + 1][i];
  };
  auto back = [](std::array<std::array<float, kMaxJointElems + 1>, kMaxModes + 1>& a, std::size_t i,
                 const std::array<float, kMaxModes>& buf) {
    for (std::size_t m = 0; m < kMaxModes; ++m) a[m + 1][i] = buf[m];
  };
  std::array<float, kMaxModes> buf{};
  if (k.CHEL1 != 0) {
    // The present values are loaded first because JOINT_AXBEND may leave places unwritten, and a
    // zeroed buffer would wipe them on the way back. Of the chord only the axial force is kept;
    // its moments go to scratch arrays.
    std::copy(c.CHFAX1.begin() + 1, c.CHFAX1.end(), buf.begin());
    JOINT_AXBEND(k.CHEL1, jnode, k.CHND1, nmod, ncon, buf, scratch1, scratch2, status);
    std::copy(buf.begin(), buf.end(), c.CHFAX1.begin() + 1);
    if (status != 0) return;
  }
  if (k.CHEL2 != 0) {
    std::copy(c.CHFAX2.begin() + 1, c.CHFAX2.end(), buf.begin());
    JOINT_AXBEND(k.CHEL2, jnode, k.CHND2, nmod, ncon, buf, scratch1, scratch2, status);
    std::copy(buf.begin(), buf.end(), c.CHFAX2.begin() + 1);
    if (status != 0) return;
  }
  for (int i = 1; i <= std::min(k.NBRJC, kMaxJointElems); ++i) {
    const auto u = static_cast<std::size_t>(i);
    std::array<float, kMaxModes> fa{}, fi{}, fo{};
    col(c.BRFAX, u, fa);
    col(c.BRFIP, u, fi);
    col(c.BRFOP, u, fo);
    JOINT_AXBEND(k.BRELEM[u], jnode, k.JBREND[u], nmod, ncon, fa, fi, fo, status);
    back(c.BRFAX, u, fa);
    back(c.BRFIP, u, fi);
    back(c.BRFOP, u, fo);
    if (status != 0) return;
  }
  KWBSID(jnode, ncon);
  for (float& v : k.MODAMP.v) v = 0.0f;
  const int modes = std::min(nmod, kMaxModes);
  for (int m = 1; m <= modes; ++m) {
    int neval = 0;
    if (nmod >= 2) KwScfDiagFmt("(/,' ** EIGEN MODE NUMBER',I3,/)", {std::int64_t{m}});
    const auto um = static_cast<std::size_t>(m);
    const float chf = std::max(c.CHFAX1[um], c.CHFAX2[um]);
    float worst = 0.0f, cha = k.CHAREA;
    if (k.NBRJC < 1 || k.NBRJC > 6) {
      if (KwFirstDirectionOnce(kavulScfPrivate.ordJoint, kavulScfPrivate.ordPlane, jnode) &&
          fio::IsOpen(k.IUDIAG)) {
        std::string count = fio::EditI(k.NBRJC, 3);
        count.erase(0, count.find_first_not_of(' '));
        fio::WriteLine(k.IUDIAG, count + " braces meet at the ");
        fio::WriteLine(k.IUDIAG, "joint. Impossible number of braces. No damage ");
        fio::WriteLine(k.IUDIAG, "calculated.");
      }
      jerr = 1;
      return;
    }
    if (k.NBRJC == 2 || k.NBRJC == 3) {
      jerr2 = 0;
      if (k.NBRJC == 2)
        KWXKJT(jnode, jbrace, m, chf, cha, neval, jerr2);
      else
        KWKTJT(jnode, jbrace, m, chf, cha, neval, jerr2);
      // When the driver for two or three braces hands back jerr2 = 1, KWTYJT takes the joint over,
      // as it does directly for one and for four to six braces.
      if (jerr2 == 1) KWTYJT(jnode, jbrace, m, chf, neval);
    } else {
      KWTYJT(jnode, jbrace, m, chf, neval);
    }
    KWWHSS(1, m, neval, worst);
  }
}

void KWBCAN(int jnode, int jbrace, int nmod, int ncon, int& status) {
  KavulState& k = kavulState;
  KavulScf& c = kavulScf;
  status = 0;
  const int nel = std::min(k.NBRACE, kMaxJointElems);
  for (int e = 1; e <= nel; ++e) {
    const auto u = static_cast<std::size_t>(e);
    std::array<float, kMaxModes> fa{}, fi{}, fo{};
    JOINT_AXBEND(k.BRELEM[u], jnode, k.JBREND[u], nmod, ncon, fa, fi, fo, status);
    for (std::size_t m = 0; m < kMaxModes; ++m) {
      c.BRFAX[m + 1][u] = fa[m];
      c.BRFIP[m + 1][u] = fi[m];
      c.BRFOP[m + 1][u] = fo[m];
    }
    if (status != 0) return;
  }
  std::array<float, 9> s{};
  const BentCanScf* own = nullptr;
  for (const BentCanScf& b : c.bentCanScfs)
    if (b.joint == jnode) own = &b;
  if (own != nullptr) {
    const auto& v = own->scf[static_cast<std::size_t>(std::clamp(k.IPLANE, 0, kMaxPlanes))];
    // The four factors of the plane fill eight places in equal pairs, place 0 being filler. The
    // global set below has three factors, and its first serves both pair 1 and pair 3.
    s = {0.0f, v[1], v[1], v[2], v[2], v[3], v[3], v[4], v[4]};
  } else {
    const float g1 = c.GLBSCF[1], g2 = c.GLBSCF[2], g3 = c.GLBSCF[3];
    s = {0.0f, g1, g1, g2, g2, g1, g1, g3, g3};
    if (KwFirstDirectionOnce(kavulScfPrivate.bcJoint, kavulScfPrivate.bcPlane, jnode) && KwScfPrinting() &&
        fio::IsOpen(k.IUDIAG))
      fio::WriteLine(k.IUDIAG, std::string(19, ' ') + "User defined Bent Can SCFs not found.  Global Scfs are used.");
  }
  const std::string_view jt = k.NBRACE > 2 ? "NC" : "BC";
  k.JTYPE.assign(jt);
  // The braces of a can have no side (KWBSID is not asked): their
  // out-of-plane stresses take the sign of a brace without one, not that
  // of the brace of that place at the joint before.
  for (int e = 1; e <= nel; ++e)
    c.BRSIDE[1][static_cast<std::size_t>(e)] = c.BRSIDE[2][static_cast<std::size_t>(e)] = 0.0f;
  // BCFRST stays 1 while the elements of the first mode are evaluated and is 0 for later modes, so
  // it is lowered only after the element loop.
  c.BCFRST = 1;
  for (int m = 1; m <= std::min(nmod, kMaxModes); ++m) {
    int neval = 0;
    for (int e = 1; e <= nel; ++e) {
      const auto u = static_cast<std::size_t>(e);
      // In pass 2 only a brace ending at HSBNOD is evaluated, unless the lowest bit of LALLBR is
      // set; in other passes no element is left out.
      if (!(c.JCPASS != 2 || k.JBREND[u] == c.HSBNOD || (k.LALLBR & 1) != 0)) continue;
      float cha = 1.0f;
      KWSCFU(m, e, neval, 0.0f, cha, s, jnode, "BENTCAN", jt);
      // With a brace specified, the evaluation of any other element is taken off the count again,
      // so KWWHSS is given a count without it.
      if (jbrace != 0 && jbrace != k.JBREND[u]) neval -= 1;
    }
    c.BCFRST = 0;
    float worst = 0.0f;
    KWWHSS(0, m, neval, worst);
  }
}

// Entry for one joint in one pass. JBSTAT picks the way: 1 the bent can, 0 the ordinary joint, 3
// and 4 no SCFs but the same number in JERR. NMODHS must be set before the branches, as both
// working ones pass it on as the number of modes.
void KWJSCF(int jnode, int jbrace, int ncon, int& status) {
  KavulState& k = kavulState;
  KavulScf& c = kavulScf;
  status = 0;
  if (c.JCPASS == 1) {
    c.NMODHS = 1;
    KwScfDiagFmt("(/,' ** NODE NUMBER ',I8,/)", {std::int64_t{jnode}});
    if (jbrace > 0) KwScfDiagFmt("(A,I8)", {std::string_view(" **SPECIFIED BRACE "), std::int64_t{jbrace}});
    if (KwScfDiag()) {
      std::array<float, 3> p{};
      KWNCRD(jnode, p);
      fio::WriteLine(16, " ");
      fio::WriteFormatted(16, "(A,I8,3G16.8)",
                          std::vector<fio::OutValue>{std::string_view(" **NODE NUMBER : "), std::int64_t{jnode},
                                                     p[0], p[1], p[2]});
    }
  } else {
    c.NMODHS = k.NMODE;
  }
  if (k.JBSTAT == 1) {
    k.JERR = 0;
    KWBCAN(jnode, jbrace, c.NMODHS, ncon, status);
    return;
  }
  if (k.JBSTAT == 3 || k.JBSTAT == 4) {
    k.JERR = k.JBSTAT;
    return;
  }
  if (k.JBSTAT == 0) {
    k.JERR = 0;
    if (KwScfDiag()) {
      fio::WriteFormatted(16, "(/,' ** NODE NUMBER ',I8,'      SCF PARAMETERS  VS','  OTHER END NODES ',/)",
                          std::vector<fio::OutValue>{std::int64_t{jnode}});
      fio::WriteLine(16, "  NODE    ALPHA        BETA       BETAA       GAMMA         TAU    A = FETA      SIN(A) "
                         "COS(A)        G   ITBR");
    }
    KWJORD(c.NMODHS, jnode, jbrace, k.JERR, k.JERR2, ncon, status);
    if (status != 0 || k.JERR2 != 0) return;
  }
  if (k.JERR != 0 && k.JBMSG == 1 && k.LJOALL == 0 && fio::IsOpen(KwOutputUnit()))
    fio::WriteFormatted(KwOutputUnit(), "(' ERROR:',I3,' CONNEXIONS FOUND')",
                        std::vector<fio::OutValue>{std::int64_t{k.NBRACE}});
}

}  // namespace kavul
