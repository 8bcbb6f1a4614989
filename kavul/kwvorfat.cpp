// The cross-wind vortex-shedding response of one tubular member: lift
// coefficient, lock-in amplitudes after the Skop-Griffin stability
// parameter with narrow-band and broad-band shapes around the critical
// speed, and the bending stress amplitudes at the hot spots of the member
// end at the joint and of the member centre.
#include <algorithm>
#include <cmath>
#include <string>

#include "numlib/numconst.h"
#include "platform/fio/edit.h"
#include "startup/msg/notika.h"
#include "kavul/kwvort.h"

namespace kavul {

namespace {

float Dot3(const std::array<float, 3>& a, const std::array<float, 3>& b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// The speed factor of the wind profile at height ratio X for bin speed V.
float WindProfileFactor(int profile, float x, float v, float alpha) {
  const KavulState& s = kavulState;
  if (profile == 1) {
    if (x <= 1.0e-5f) return 0.0f;
    return std::max(0.0f, 1.0f - 0.047f * std::log(s.TRATIO) + 0.137f * std::log(x));
  }
  if (profile == 2) {
    if (x <= 1.0e-5f) return 0.0f;
    const float a = std::log(s.TRATIO), b = std::log(x), cz = std::pow(x, -0.22f);
    const float cc = 0.0573f * std::sqrt(1.0f + 0.15f * v), iu = 0.06f * (1.0f + 0.043f * v) * cz;
    return std::max(0.0f, (1.0f + cc * b) * (1.0f - 0.41f * iu * a));
  }
  return std::pow(x, alpha);
}

}  // namespace

float KWCLFT(float re, float rtr) {
  if (re <= 20000.0f) return 0.42f - 0.33f * std::exp(-2.0e-8f * re * re);
  if (re <= 471000.0f / rtr) {
    const float w = 1.0e-6f * re * rtr;
    return 0.09f + 0.33f * std::exp(-3200.0f * std::pow(w, 10.0f));
  }
  return 0.15f;
}

void AMPCAL(int method, float me, float rhoa, float dc, float st, float gamma, float rtr, float re, float zeta,
            float u, float fn, float ti, float& anarr, float& abroad, float& ucrit) {
  ucrit = fn * dc / st;
  if (!(u > 0.6f * ucrit && u < 1.4f * ucrit)) {
    anarr = abroad = 0.0f;
    return;
  }
  const float ks = 4.0f * numlb::kPiSingle * zeta * me / (rhoa * dc * dc);
  if (method != 1) {
    VortexPrint(" INVALID METHOD IN AMPCAL " + platform::fio::EditI(method, 6));
    return;
  }
  const float cl = KWCLFT(re, rtr);
  const float a0 = 3.82f * gamma * cl * dc / std::pow(1.0f + 0.19f * (2.0f * numlb::kPiSingle * st * st * ks) / cl, 3.35f);
  const float r = u / ucrit, q = (1.0f - r) * (1.0f - r);
  const float b = 0.02f + 0.1f * (0.4f - 0.32f * std::exp(-25000.0f * std::pow(ti, 5.0f)));
  abroad = a0 * std::exp(-q / b);
  float z = -30.0f * q;
  if ((ks > 4.0f * numlb::kPiSingle && ks < 12.0f * numlb::kPiSingle) || (r > 0.725f && r < 1.0f)) z *= std::pow(ks / (4.0f * numlb::kPiSingle), 1.8f);
  if (ks > 12.0f * numlb::kPiSingle) z *= 7.224674f;
  anarr = a0 * std::exp(z);
}

void KWVSTR(const Vec4& v, int ipeak, std::span<const float, 16> scfipb, std::span<const float, 16> scfopb,
            std::span<const float, 8> scfmid, float d, double lambda, float e, std::span<float, 16> send,
            std::span<float, 8> scen, float amp, float length, float theta, bool lorien) {
  std::fill(send.begin(), send.end(), 0.0f);
  std::fill(scen.begin(), scen.end(), 0.0f);
  if (amp == 0.0f) return;
  auto curvature = [&](double xi) {
    const double a = lambda * xi;
    return lambda * lambda * (-v[0] * std::sin(a) - v[1] * std::cos(a) + v[2] * std::cosh(a) + v[3] * std::sinh(a));
  };
  const float k0 = static_cast<float>(curvature(0.0)), kp = static_cast<float>(curvature(ipeak / 100.0));
  const float th = lorien ? numlb::kPiSingle - theta : theta;
  const float sn = std::sin(th), cs = std::cos(th);
  // Bending stress of the unit-peak mode at amplitude AMP: E (D/2) AMP
  // phi'' / L^2.  The vibration splits into sin(th) in the analysis plane
  // and cos(th) out of it.  The end SCF blocks already carry cos(psi) (in
  // plane) and sin(psi) (out of plane) of each position, so the angle
  // around the brace enters once, through them; at the centre the same
  // split gives sin(th) cos(psi) + cos(th) sin(psi), whose largest value
  // around the tube is 1.
  const float c = 0.5f * amp * e * d / (length * length);
  for (int p = 0; p < 8; ++p) {
    const float psi = static_cast<float>(p) * numlb::kPiSingle / 4.0f;
    const auto i = static_cast<std::size_t>(p), j = static_cast<std::size_t>(p + 8);
    send[i] = c * (scfipb[i] * sn * k0 + scfopb[i] * cs * k0);
    send[j] = c * (scfipb[j] * sn * k0 + scfopb[j] * cs * k0);
    scen[i] = c * kp * (sn * std::cos(psi) + cs * std::sin(psi)) * scfmid[i];
  }
}

void VORFAT(const VortexMember& m, float kap1, float kap2, std::span<const float> vbin, int nb, VortexStress& out,
            float& fn, float& ucrit, bool& lnarr, int& status) {
  KavulState& s = kavulState;
  status = 0;
  nb = std::clamp(nb, 0, std::min(kSpeedBins, static_cast<int>(vbin.size())));
  // No stress unless this call computes it: a member without a usable
  // frequency gives no damage.
  for (auto& r : out.strend) r.fill(0.0f);
  for (auto& r : out.strcen) r.fill(0.0f);
  out.umem.fill(0.0f);
  const std::array<float, 3> d3 = {m.xyz[3] - m.xyz[0], m.xyz[4] - m.xyz[1], m.xyz[5] - m.xyz[2]};
  const float length = std::sqrt(Dot3(d3, d3));
  if (!(length > 0.0f)) {
    VortexPrint(" *** ERROR *** MEMBER LENGTH IS ZERO");
    status = 1;
    notika::MSGPUT("Error in VORFAT. Member with zero length is found");
    notika::MSGPUT(" ");
    notika::MSGUSE(2);
    return;
  }
  const std::array<float, 3> e = {d3[0] / length, d3[1] / length, d3[2] / length};
  if (m.wdir[2] != 0.0f) VortexPrint(" *** ERROR *** WIND HAS STEADY VERTICAL COMPONENT");
  if (std::fabs(1.0f - Dot3(m.wdir, m.wdir)) > 0.001f) VortexPrint(" *** ERROR *** WIND DIRECTION COSINES IN ERROR");
  std::array<float, 3> c{}, n{};
  KWCROS(m.wdir, e, c);
  KWCROS(e, c, n);
  const float ln = std::sqrt(Dot3(n, n));
  if (ln != 0.0f)
    for (float& x : n) x /= ln;
  if (s.ZREF == 0.0f) s.ZREF = 10.0f;
  if (s.UNITF == 0.0f) s.UNITF = 1.0f;
  const float zm = std::max(0.0f, (m.xyz[2] + m.xyz[5]) / 2.0f + s.ZBASE);
  const float x = zm / s.ZREF;
  const int profile = Nint(kavulVortex.WPROF);
  const float g = Dot3(n, m.wdir);
  for (int k = 0; k < nb; ++k) {
    const float vk = vbin[static_cast<std::size_t>(k)];
    out.umem[static_cast<std::size_t>(k)] = g * WindProfileFactor(profile, x, vk, m.alpha) * vk;
  }

  const float dc = m.d + 2.0f * m.tc, di = m.d - 2.0f * m.t;
  const float me = (numlb::kPiSingle / 4.0f) * (m.rhos * (m.d * m.d - di * di) + m.rhoc * (dc * dc - m.d * m.d) + m.ca * m.rhoa * dc * dc);
  if (!(me > 0.0f)) {
    VortexPrint(" *** ERROR *** EFFECTIVE MASS PER UNIT LENGTH NOT");
    VortexPrint("               POSITIVE (" + VortexE16(me) + ")");
    status = 1;
    notika::MSGPUT("Error in VORFAT. Effective mass per unit length");
    notika::MSGADT(1, "is not postive:");
    notika::MSGADR(1, me, "Pretty", 0);
    notika::MSGPUT(" ");
    notika::MSGUSE(2);
    return;
  }
  const float inertia = (numlb::kPiSingle / 64.0f) * (m.d * m.d * m.d * m.d - di * di * di * di);

  double lambda = 0.0;
  Mat24 bc1{}, bc2{};
  Mat44 fm{};
  KWFREQ(kap1, kap2, lambda, bc1, bc2, fm);
  const float l = static_cast<float>(lambda);
  const float w2 = m.e * inertia * l * l * l * l / (me * length * length * length * length);
  const float w2m = (1.0f - m.pax / (m.e * inertia * l * l)) * w2;
  fn = w2;
  if (w2m <= w2 / 2.0f) {
    VortexPrint(" ** WARNING ** AXIAL FORCE MODIFIES EIGENVALUE BY MORE");
    VortexPrint("               THAN 50 PERCENT");
    VortexPrint("               ORIGINAL EIGENVALUE = " + VortexE16(w2));
    VortexPrint("               MODIFIED EIGENVALUE = " + VortexE16(w2m));
    VortexPrint("               CHECK THAT LOWEST MODE IS STIMULATED");
    VortexPrint("               BY YOUR LOADING REGIME");
  }
  if (!(w2m > 0.0f)) {
    VortexPrint(" *** ERROR *** EIGENVALUE NEGATIVE");
    VortexPrint("               NO FREQUENCY CALCULABLE");
    return;  // the stresses stay zero: no damage from this pair
  }
  const float fmod = std::sqrt(w2m) / (2.0f * numlb::kPiSingle);
  fn = std::sqrt(w2) / (2.0f * numlb::kPiSingle);

  Vec4 v{};
  VECITR(fm, v, status);
  if (status != 0) return;
  int ipeak = 0;
  double gamma = 0.0;
  KWMODE(v, ipeak, lambda, gamma);
  const float zeta = (0.36f * std::exp(-0.0855f * length / m.d) + 0.14f) / 100.0f;
  const float theta = KWVANG(m.pnorm, c);
  ucrit = fmod * dc / m.st;
  for (int k = 0; k < nb; ++k) {
    const auto kk = static_cast<std::size_t>(k);
    const float u = out.umem[kk];
    const float re = dc * u / m.nu;
    float an = 0.0f, ab = 0.0f;
    AMPCAL(1, me, m.rhoa, dc, m.st, static_cast<float>(gamma), m.rtr, re, zeta, u, fmod, m.ti, an, ab, ucrit);
    // The bands 2 narrow and 3 broad; any other takes the larger of both.
    const float amp = m.iband == 2 ? an : m.iband == 3 ? ab : std::max(an, ab);
    if (amp == an && amp != 0.0f) lnarr = true;
    KWVSTR(v, ipeak, m.scfipb, m.scfopb, m.scfmid, m.d, lambda, m.e, out.strend[kk], out.strcen[kk], amp, length,
           theta, m.lorien);
  }
}

}  // namespace kavul
