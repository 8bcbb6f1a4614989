// Stresses from the factors of the current member: the extreme-fibre
// (nominal) stresses, the parts at one hot spot and plate part, the
// equivalent and normal stresses with their phases, the worst point of a
// position (STRCAL), and the shear factors of an L-section under the
// moments of a static load case (SHRFAC).
#include <cmath>
#include <string_view>

#include "kolvanter/src/session/kvpara.h"
#include "kolvanter/src/stress/stress.h"
#include "numlib/numconst.h"
#include "startup/msg/notika.h"

namespace kolvanter::stress {
namespace {

constexpr float kPhaseSearch = 10.0f;

// Whether TEXT begins with WHAT.  Told a character at a time: the texts
// are told at every position of every load case, and a call of the
// library's comparison cost more than the three or so characters it
// compared.
bool StressIs(std::string_view text, std::string_view what) {
  if (text.size() < what.size()) return false;
  for (std::size_t k = 0; k < what.size(); ++k)
    if (text[k] != what[k]) return false;
  return true;
}

float At(std::span<const float> v, int k) { return v[static_cast<std::size_t>(k - 1)]; }
float& At(std::span<float> v, int k) { return v[static_cast<std::size_t>(k - 1)]; }

float Sum3(std::span<const float> v, int first) { return At(v, first) + At(v, first + 1) + At(v, first + 2); }

// Equivalent stress of a normal stress S, shear T and hoop stress H.
float Equivalent(float s, float t, float h) { return std::sqrt(s * s + h * h - s * h + 3.0f * t * t); }

// The phase of a dynamic pair, 0 when both parts are within round-off.
bool Defined(float a, float b) { return std::fabs(a) > numlb::kEpsSingle || std::fabs(b) > numlb::kEpsSingle; }

// The force-set kinds and the section families whose shear parts combine
// differently, told once per call from their texts.
enum class ForceKind { Sta, Dyn, Com, Other };
ForceKind KindOf(std::string_view cmode) {
  if (StressIs(cmode, "STA")) return ForceKind::Sta;
  if (StressIs(cmode, "DYN")) return ForceKind::Dyn;
  if (StressIs(cmode, "COM")) return ForceKind::Com;
  return ForceKind::Other;
}
enum class ShearFamily { GeneralBeam, Pipe, Box, ThinWalled };
ShearFamily FamilyOf(std::string_view sectyp) {
  if (StressIs(sectyp, "GBEAMG")) return ShearFamily::GeneralBeam;
  if (StressIs(sectyp, "GPIPE")) return ShearFamily::Pipe;
  if (StressIs(sectyp, "GBOX")) return ShearFamily::Box;
  return ShearFamily::ThinWalled;
}

// The cosine and sine of a fixed evaluation phase, taken once for all the
// hot spots and parts of a call.
struct PhaseTrig {
  float c, s;
};

// The shear parts A, B, C of one group combined by section type and the
// hot spot's way of adding; DYNAMIC groups of the thin-walled types keep
// the sign of the combined shear.
void CombineShear(ShearFamily family, int iadd, int part, bool dynamic, float a, float b, float c,
                  std::span<float> out, int first) {
  float* s = &At(out, first);
  if (family == ShearFamily::GeneralBeam) {
    switch (iadd) {
      case 1: s[0] = a; s[1] = b; s[2] = c; break;
      case 2: s[0] = std::sqrt((a + c) * (a + c) + b * b); s[1] = 0.0f; s[2] = 0.0f; break;
      case 3: s[0] = std::sqrt((b + c) * (b + c) + a * a); s[1] = 0.0f; s[2] = 0.0f; break;
      case 4: s[0] = std::fabs(a + b); s[1] = 0.0f; s[2] = std::fabs(c); break;
      default: break;
    }
    return;
  }
  if (family == ShearFamily::Pipe) {
    s[0] = a; s[1] = b; s[2] = c;
    return;
  }
  if (family == ShearFamily::Box) {
    // The torsion sign of the webs at +y and -y and the top and bottom flange.
    const float sign = part == 2 || part == 4 ? -1.0f : 1.0f;
    s[0] = a; s[1] = b; s[2] = sign * c;
    return;
  }
  if (!dynamic) {
    s[0] = std::fabs(a + b); s[1] = 0.0f; s[2] = std::fabs(c);
    return;
  }
  s[0] = a + b;
  s[1] = 0.0f;
  s[2] = s[0] == 0.0f ? c : std::copysign(std::fabs(c), s[0]);
}

void StressParts(int ipos, int jhs, int ipart, ShearFamily family, ForceKind kind, std::span<const float> press,
                 std::span<const float> fstat, std::span<const float> fdyn, std::span<const std::int32_t> iadd,
                 std::span<float> pstr, std::span<float> snorm, std::span<float> sshr) {
  auto S = [&](int c) { return safac.Hs(6 * (ipart - 1) + c, jhs, ipos); };
  const float H = safac.Hoop(ipos);
  const int add = iadd[static_cast<std::size_t>(jhs - 1)];
  if (kind != ForceKind::Dyn) {
    At(pstr, 1) = H * At(press, 1);
    At(snorm, 1) = S(1) * At(fstat, 1);
    At(snorm, 2) = S(5) * At(fstat, 5);
    At(snorm, 3) = S(6) * At(fstat, 6);
    CombineShear(family, add, ipart, false, S(2) * At(fstat, 2), S(3) * At(fstat, 3), S(4) * At(fstat, 4),
                 sshr, 1);
  }
  if (kind != ForceKind::Sta) {
    At(pstr, 2) = H * At(press, 2);
    At(pstr, 3) = H * At(press, 3);
    for (int g = 0; g < 2; ++g) {
      const int o = 6 * g;  // real parts, then imaginary parts
      At(snorm, 4 + 3 * g) = S(1) * At(fdyn, 1 + o);
      At(snorm, 5 + 3 * g) = S(5) * At(fdyn, 5 + o);
      At(snorm, 6 + 3 * g) = S(6) * At(fdyn, 6 + o);
      CombineShear(family, add, ipart, true, S(2) * At(fdyn, 2 + o), S(3) * At(fdyn, 3 + o),
                   S(4) * At(fdyn, 4 + o), sshr, 4 + 3 * g);
    }
  }
}

// STREQV with the trigonometry of a fixed phase given (FIXED, read only
// when PHASE asks for no search).
void EquivalentOf(ForceKind kind, float phase, const PhaseTrig& fixed, std::span<const float> pstr,
                  std::span<const float> snorm, std::span<const float> sshr, float& seq, float& ph1, float& ph2) {
  seq = 0.0f;
  ph1 = 0.0f;
  ph2 = 0.0f;
  const float ss = Sum3(snorm, 1), ts = Sum3(sshr, 1);
  const float sh = At(pstr, 1);
  if (kind == ForceKind::Sta) {
    seq = Equivalent(ss, ts, sh);
    return;
  }
  const bool com = kind == ForceKind::Com;
  if (kind == ForceKind::Other) return;
  const float sr = Sum3(snorm, 4), si = Sum3(snorm, 7);
  const float tr = Sum3(sshr, 4), ti = Sum3(sshr, 7);
  auto at = [&](float c, float s) {
    const float sigma = (com ? ss : 0.0f) + sr * c - si * s;
    const float tau = (com ? ts : 0.0f) + tr * c - ti * s;
    return Equivalent(sigma, tau, com ? sh : 0.0f);
  };
  if (phase < kPhaseSearch) {
    seq = at(fixed.c, fixed.s);
    ph1 = ph2 = phase;
    return;
  }
  for (int k = 0; k < 72; ++k) {
    const float phi = static_cast<float>(5 * k) * numlb::kPiSingle / 180.0f;
    const float v = at(std::cos(phi), std::sin(phi));
    if (v > seq) {
      seq = v;
      ph1 = ph2 = phi;
    }
  }
}

// STRNOR likewise.
void NormalOf(ForceKind kind, float phase, const PhaseTrig& fixed, std::span<const float> snorm, int ksign,
              float& snor, float& ph1, float& ph2) {
  snor = 0.0f;
  ph1 = 0.0f;
  ph2 = 0.0f;
  const float ss = Sum3(snorm, 1), sr = Sum3(snorm, 4), si = Sum3(snorm, 7);
  if (kind == ForceKind::Sta) {
    snor = ss;
    return;
  }
  const bool com = kind == ForceKind::Com;
  if (kind == ForceKind::Other) return;
  if (phase < kPhaseSearch) {
    snor = (com ? ss : 0.0f) + sr * fixed.c - si * fixed.s;
    ph1 = ph2 = phase;
    return;
  }
  const float amp = std::sqrt(sr * sr + si * si);
  const bool defined = Defined(sr, si);
  float psi = defined ? std::atan2(si, sr) : 0.0f;
  const float twoPi = 2.0f * numlb::kPiSingle;
  if (!com) {
    snor = amp;
    if (!defined) return;
    ph2 = psi;
    if (psi + numlb::kPiSingle < 0.001f) psi = numlb::kPiSingle;
    ph1 = psi < 0.0f || psi > numlb::kPiSingle ? -psi : twoPi - psi;
    return;
  }
  const float lo = ss - amp, hi = ss + amp;
  if (ksign == 1) snor = hi;
  else if (ksign == -1) snor = lo;
  else snor = std::fabs(lo) < std::fabs(hi) ? hi : lo;
  if (!defined) return;
  if (psi < 0.0f || psi > numlb::kPiSingle) ph1 = snor < 0.0f ? numlb::kPiSingle - psi : -psi;
  else ph1 = snor < 0.0f ? numlb::kPiSingle - psi : twoPi - psi;
  ph2 = ph1;
}

// The trigonometry of PHASE when it is a fixed phase (no search).
PhaseTrig TrigOf(float phase) {
  if (phase < kPhaseSearch) return {std::cos(phase), std::sin(phase)};
  return {0.0f, 0.0f};
}

// The six components of plate part B at hot spot K at the phase of AT:
// the static part of the "STA" and "COM" kinds, the dynamic part at the
// phase of the others.
void PartComponents(int ipos, int k, int b, bool sta, bool com, PhaseTrig at, std::span<const float> fstat,
                    std::span<const float> fdyn, std::array<float, 6>& out) {
  const float c = at.c, s = at.s;
  for (int m = 1; m <= 6; ++m) {
    const float f = safac.Hs(6 * (b - 1) + m, k, ipos);
    float v = sta || com ? f * At(fstat, m) : 0.0f;
    if (!sta) v += f * At(fdyn, m) * c - f * At(fdyn, m + 6) * s;
    out[static_cast<std::size_t>(m - 1)] = v;
  }
}

// The equivalent stress of plate part B of hot spot K from its parts H,
// SN and SH; where it is above Q, the hot spot's largest so far, it
// becomes Q, the part's components at its phase QSET and, but for a
// static set, the phase QPH.
void TakeEquivalent(int ipos, int k, int b, ForceKind fk, float phase, const PhaseTrig& fixed,
                    std::span<const float> h, std::span<const float> sn, std::span<const float> sh,
                    std::span<const float> fstat, std::span<const float> fdyn, float& q, std::array<float, 6>& qset,
                    float& qph) {
  float e = 0.0f, phi = 0.0f, rep = 0.0f;
  EquivalentOf(fk, phase, fixed, h, sn, sh, e, phi, rep);
  if (!(q < e)) return;
  q = e;
  const PhaseTrig at = phase < kPhaseSearch ? fixed : PhaseTrig{std::cos(phi), std::sin(phi)};
  PartComponents(ipos, k, b, fk == ForceKind::Sta, fk == ForceKind::Com, at, fstat, fdyn, qset);
  if (fk != ForceKind::Sta) qph = phi;
}

// The equivalent stresses of a static set at the N hot spots of IPOS, for
// a call that wants no normal stresses: each flagged point's largest over
// its parts in Q and that part's components in QSET (zero for a point
// without parts).  A static part's six products of factor and force are
// its normal and shear parts and its components alike, so they are formed
// once; the arithmetic is that of StressParts, EquivalentOf and
// PartComponents for the kind.
void StaticEquivalents(int ipos, int n, ShearFamily family, std::span<const float> press,
                       std::span<const float> fstat, std::span<const std::int32_t> iadd, FlagSpan icfl,
                       std::span<float> q, std::span<std::array<float, 6>> qset) {
  const float hoop = safac.Hoop(ipos) * At(press, 1);
  for (int k = 1; k <= n; ++k) {
    const std::size_t kk = static_cast<std::size_t>(k - 1);
    qset[kk] = {};
    const int parts = icfl[FlagAt(k, ipos)] == 0 ? 0 : safac.Nparts(k, ipos);
    const int add = iadd[static_cast<std::size_t>(k - 1)];
    for (int jb = 1; jb <= parts; ++jb) {
      const int b = safac.Part(jb, k, ipos);
      const float* f = &safac.Hs(6 * (b - 1) + 1, k, ipos);
      std::array<float, 6> p;
      for (std::size_t m = 0; m < 6; ++m) p[m] = f[m] * fstat[m];
      std::array<float, 3> shear{};
      CombineShear(family, add, b, false, p[1], p[2], p[3], shear, 1);
      const float e = Equivalent(p[0] + p[4] + p[5], shear[0] + shear[1] + shear[2], hoop);
      if (!(q[kk] < e)) continue;
      q[kk] = e;
      qset[kk] = p;
    }
  }
}

}  // namespace

void STREXT(int ipos, std::string_view cmode, float phase, std::span<const float> fstat,
            std::span<const float> fdyn, std::span<float> sext, std::span<float> ph) {
  const bool sta = StressIs(cmode, "STA"), dyn = StressIs(cmode, "DYN"), com = StressIs(cmode, "COM");
  if (!sta && !dyn && !com) return;
  // Only a dynamic part at a given phase takes its trigonometry.
  const bool given = !sta && phase < kPhaseSearch;
  const float cp = given ? std::cos(phase) : 0.0f, sp = given ? std::sin(phase) : 0.0f;
  for (int c = 1; c <= 6; ++c) {
    const float ef = safac.Ext(c, ipos);
    if (sta) {
      At(sext, c) = At(fstat, c) * ef;
      continue;
    }
    const float a = At(fdyn, c), b = At(fdyn, c + 6);
    const float s = com ? At(fstat, c) : 0.0f;
    float v = 0.0f, angle = 0.0f;
    if (phase < kPhaseSearch) {
      v = s + a * cp - b * sp;
      angle = phase;
    } else {
      const float amp = std::sqrt(a * a + b * b);
      const bool defined = Defined(a, b);
      if (!com || s >= 0.0f) {
        v = s + amp;
        angle = defined ? std::atan2(b, a) : 0.0f;
      } else {
        v = s - amp;
        angle = defined ? std::atan2(b, a) + numlb::kPiSingle : 0.0f;
      }
    }
    At(sext, c) = v * ef;
    At(ph, c + 2) = angle;
  }
}

void STRCMP(int ipos, int jhs, int ipart, std::string_view sectyp, std::string_view cmode,
            std::span<const float> press, std::span<const float> fstat, std::span<const float> fdyn,
            std::span<const std::int32_t> iadd, std::span<float> pstr, std::span<float> snorm,
            std::span<float> sshr) {
  StressParts(ipos, jhs, ipart, FamilyOf(sectyp), KindOf(cmode), press, fstat, fdyn, iadd, pstr, snorm, sshr);
}

void STREQV(std::string_view cmode, float phase, std::span<const float> pstr, std::span<const float> snorm,
            std::span<const float> sshr, float& seq, float& ph1, float& ph2) {
  EquivalentOf(KindOf(cmode), phase, TrigOf(phase), pstr, snorm, sshr, seq, ph1, ph2);
}

void STRNOR(std::string_view cmode, float phase, std::span<const float> snorm, int ksign, float& snor,
            float& ph1, float& ph2) {
  NormalOf(KindOf(cmode), phase, TrigOf(phase), snorm, ksign, snor, ph1, ph2);
}

// The searches keep the value of the best so far beside its index; with
// fewer than two values there is nothing to compare.
int IDXMAX(std::span<const float> a, int n) {
  int best = 1;
  if (n < 2) return best;
  float top = At(a, 1);
  for (int i = 2; i <= n; ++i)
    if (const float v = At(a, i); v > top) {
      best = i;
      top = v;
    }
  return best;
}

int IDXAMX(std::span<const float> a, int n) {
  int best = 1;
  if (n < 2) return best;
  float top = std::fabs(At(a, 1));
  for (int i = 2; i <= n; ++i)
    if (const float v = std::fabs(At(a, i)); v > top) {
      best = i;
      top = v;
    }
  return best;
}

int IDXMIN(std::span<const float> a, int n) {
  int best = 1;
  if (n < 2) return best;
  float low = At(a, 1);
  for (int i = 2; i <= n; ++i)
    if (const float v = At(a, i); v < low) {
      best = i;
      low = v;
    }
  return best;
}

void STRCAL(int ipos, std::string_view sectyp, std::string_view selection, std::string_view kind, float phase,
            std::span<const float> pres, std::span<const float> fstat, std::span<const float> fdyn,
            std::span<const std::int32_t> iadd, FlagSpan icfl, int ksign, int kcomb, std::int32_t& npnt,
            std::span<float> nominal, std::span<float> points6, std::span<float> normal,
            std::span<float> equivalent, std::span<float> phases, std::span<std::int32_t> ipnt) {
  npnt = ipos >= 1 && ipos <= session::kMaxPositions ? safac.Nhs(ipos) : 0;
  if (npnt == 0) {
    notika::MSGPUT("STRCAL NPNT is zero. Position $$$$ Section $$$$$$$$");
    notika::MSGFIN(ipos);
    notika::MSGFTX(sectyp.substr(0, 8));
    notika::MSGUSE(3);
    return;
  }
  const bool all = StressIs(selection, "ALL");
  const bool wantEqu = all || StressIs(selection, "EQU");
  const bool wantNor = all || StressIs(selection, "NOR");
  if (all || StressIs(selection, "MAX")) STREXT(ipos, kind, phase, fstat, fdyn, nominal, phases);
  if (!wantEqu && !wantNor) return;
  const ForceKind fk = KindOf(kind);
  const ShearFamily family = FamilyOf(sectyp);
  const bool sta = fk == ForceKind::Sta, com = fk == ForceKind::Com;
  // A fixed phase evaluates every hot spot and part at the same angle; the
  // static and unknown kinds use no angle.
  const bool phased = fk == ForceKind::Dyn || com;
  const PhaseTrig fixed = phased ? TrigOf(phase) : PhaseTrig{0.0f, 0.0f};
  const auto trigAt = [&](float phi) {
    return phase < kPhaseSearch ? fixed : PhaseTrig{std::cos(phi), std::sin(phi)};
  };
  const int n = std::min<int>(npnt, session::kMaxHotSpots);
  // Each point's components start at zero as it comes; the points past N
  // are never read.
  std::array<float, session::kMaxHotSpots> q{}, nrm{}, qph{}, nph{};
  std::array<std::array<float, 6>, session::kMaxHotSpots> qset, nset;
  float extreme = 0.0f;
  int kext = 0;
  auto components = [&](int k, int b, PhaseTrig at, std::array<float, 6>& out) {
    PartComponents(ipos, k, b, sta, com, at, fstat, fdyn, out);
  };
  // A static set that wants no normal stresses takes the short way.
  if (sta && !wantNor) {
    StaticEquivalents(ipos, n, family, pres, fstat, iadd, icfl, q, qset);
  } else {
    for (int k = 1; k <= n; ++k) {
      const std::size_t kk = static_cast<std::size_t>(k - 1);
      if (wantEqu) qset[kk] = {};
      if (wantNor) nset[kk] = {};
      if (icfl[FlagAt(k, ipos)] == 0 || safac.Nparts(k, ipos) == 0) continue;
      for (int jb = 1; jb <= safac.Nparts(k, ipos); ++jb) {
        const int b = safac.Part(jb, k, ipos);
        std::array<float, 3> h{};
        std::array<float, 9> sn{}, sh{};
        StressParts(ipos, k, b, family, fk, pres, fstat, fdyn, iadd, h, sn, sh);
        if (wantEqu) TakeEquivalent(ipos, k, b, fk, phase, fixed, h, sn, sh, fstat, fdyn, q[kk], qset[kk], qph[kk]);
        if (wantNor) {
          float v = 0.0f, phEval = 0.0f, phRep = 0.0f;
          NormalOf(fk, phase, fixed, sn, ksign, v, phEval, phRep);
          bool update = false;
          if (ksign == 0) {
            update = std::fabs(nrm[kk]) < std::fabs(v);
          } else if (ksign == 1) {
            update = nrm[kk] < v && extreme < v;
          } else if (ksign == -1) {
            update = v < nrm[kk] && v < extreme;
          }
          if (update) {
            if (ksign != 0) {
              extreme = v;
              kext = k;
            }
            nrm[kk] = v;
            components(k, b, trigAt(phEval), nset[kk]);
            if (!sta) nph[kk] = phRep;
          }
        }
      }
    }
  }
  if (wantEqu) {
    const int kq = IDXMAX(q, n);
    const std::size_t i = static_cast<std::size_t>(kq - 1);
    for (int m = 0; m < 6; ++m) equivalent[static_cast<std::size_t>(m)] = qset[i][static_cast<std::size_t>(m)];
    equivalent[6] = q[i];
    phases[0] = qph[i];
    ipnt[0] = kq;
    for (int k = 0; k < n; ++k)
      for (int m = 0; m < 6; ++m)
        points6[static_cast<std::size_t>(k * 6 + m)] = qset[static_cast<std::size_t>(k)][static_cast<std::size_t>(m)];
  }
  if (wantNor) {
    int kn = com && kcomb != 1 ? IDXMIN(nrm, n) : IDXAMX(nrm, n);
    if (ksign != 0) kn = kext;
    // A sign selection that no point meets leaves point 0 with zero stresses.
    for (int m = 0; m < 7; ++m) normal[static_cast<std::size_t>(m)] = 0.0f;
    phases[1] = 0.0f;
    ipnt[1] = kn;
    if (kn == 0) return;
    const std::size_t i = static_cast<std::size_t>(kn - 1);
    for (int m = 0; m < 6; ++m) normal[static_cast<std::size_t>(m)] = nset[i][static_cast<std::size_t>(m)];
    normal[6] = nrm[i];
    phases[1] = nph[i];
  }
}

std::int32_t HotSpotPhaseSums(int ipos, std::string_view sectyp, std::span<const float> fdyn,
                              std::span<const std::int32_t> iadd, FlagSpan icfl, std::span<const float, 2> phases,
                              std::span<float> sums1, std::span<float> sums2) {
  const std::int32_t npnt = ipos >= 1 && ipos <= session::kMaxPositions ? safac.Nhs(ipos) : 0;
  if (npnt == 0) return 0;
  const ShearFamily family = FamilyOf(sectyp);
  const std::array<float, 3> press{};
  const std::array<float, 6> fstat{};
  const std::array<PhaseTrig, 2> fixed{TrigOf(phases[0]), TrigOf(phases[1])};
  const std::array<std::span<float>, 2> sums{sums1, sums2};
  const int n = std::min<int>(npnt, session::kMaxHotSpots);
  for (int k = 1; k <= n; ++k) {
    const std::size_t kk = static_cast<std::size_t>(k - 1);
    std::array<float, 2> q{};
    std::array<std::array<float, 6>, 2> qset{};
    std::array<float, 2> qph{};
    const int parts = icfl[FlagAt(k, ipos)] == 0 ? 0 : safac.Nparts(k, ipos);
    for (int jb = 1; jb <= parts; ++jb) {
      // The parts of a dynamic set do not depend on the phase: one
      // evaluation serves both.
      const int b = safac.Part(jb, k, ipos);
      std::array<float, 3> h{};
      std::array<float, 9> sn{}, sh{};
      StressParts(ipos, k, b, family, ForceKind::Dyn, press, fstat, fdyn, iadd, h, sn, sh);
      for (std::size_t j = 0; j < 2; ++j)
        TakeEquivalent(ipos, k, b, ForceKind::Dyn, phases[j], fixed[j], h, sn, sh, fstat, fdyn, q[j], qset[j], qph[j]);
    }
    for (std::size_t j = 0; j < 2; ++j) {
      const std::array<float, 6>& c = qset[j];
      sums[j][kk] = c[0] + c[1] + c[2] + c[3] + c[4] + c[5];
    }
  }
  return npnt;
}

void SHRFAC(int ipos, SectionSpan sgeo, SectionSpan spro, std::span<const float> force) {
  auto geo = [&](int k) { return sgeo[SecAt(k, ipos)]; };
  auto pro = [&](int k) { return spro[SecAt(k, ipos)]; };
  const float h = geo(1), tw = geo(2), b = geo(3), tf = geo(4);
  const float A = pro(2), It = pro(3), Iy = pro(4), Iz = pro(5), Iyz = pro(6);
  const float My = At(force, 5), Mz = At(force, 6);
  const float D = Iy * Iz - Iyz * Iyz;
  // A section without a bending stiffness pair has no neutral axis to
  // follow: the factors of the section stand.
  if (D == 0.0f || A == 0.0f) return;
  const float hw = h - tf;
  const float ez = (tw * hw * (hw / 2.0f + tf) + b * tf * tf / 2.0f) / A;
  const float ey = (hw * tw * tw + tf * b * b) / (2.0f * A);
  const float dweb = (hw + tf) - ez;
  const float dfl = b - ey;
  const float ywm = (ey - tw) + tw / 2.0f;
  const float zfm = ez - tf / 2.0f;
  const float a = (Mz * Iy - My * Iyz) / D;
  const float c = (My * Iz - Mz * Iyz) / D;
  auto write = [&](int point, int block, float y0, float z0, float qy, float qz, float t) {
    safac.Part(1, point, ipos) = block;
    const float k1 = (Iy * y0 - Iyz * z0) / D;
    const float k2 = (Iz * z0 - Iyz * y0) / D;
    const float k3 = (Iz * qy / t - Iyz * qz / t) / D;
    const float k4 = (Iy * qz / t - Iyz * qy / t) / D;
    const float f[6] = {1.0f / A, k4, k3, It != 0.0f ? t / It : 0.0f, -k2, -k1};
    for (int m = 1; m <= 6; ++m) safac.Hs(6 * (block - 1) + m, point, ipos) = f[m - 1];
  };
  // Point 2 on the flange, block 1.
  safac.Nparts(2, ipos) = 1;
  {
    const float y0 = std::fabs(a) > 0.0f ? c * zfm / a : dfl / 2.0f;
    const float z0 = -zfm;
    if (-ey <= y0 && y0 <= dfl && tf != 0.0f)
      write(2, 1, y0, z0, (dfl - y0) * tf * (-zfm), tf * (dfl * dfl - y0 * y0) / 2.0f, tf);
  }
  // Point 8 on the web, block 2.
  safac.Nparts(8, ipos) = 1;
  {
    const float y0 = -ywm;
    const float z0 = std::fabs(c) > 0.0f ? a * ywm / c : dweb / 2.0f;
    if (-ez <= z0 && z0 <= dweb && tw != 0.0f)
      write(8, 2, y0, z0, tw * (dweb * dweb - z0 * z0) / 2.0f, (dweb - z0) * tw * (-ywm), tw);
  }
}

}  // namespace kolvanter::stress
