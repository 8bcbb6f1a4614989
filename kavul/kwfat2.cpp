// The damage of one hot spot of the buffeting run: per wind state of the
// current direction the static (background) contribution and the modal
// variances, the annual SN damage of the background response and of every
// mode group, and after the last state the proportion of life consumed.
//
// The hot-spot stresses come from the model's member forces and wall
// dimensions, so they are in the model's unit of stress, and so is the
// member's Young's modulus EBDATA(3).  The curve is read for every state,
// or taken from the curves kept in the run when it was read before for the
// same modulus, wall and unit length (KwKeepSnCurves).  A built-in curve
// (N/m^2, for steel of 2.1e11) is shifted by EBDATA(3) / 2.1e11, which also
// brings it to the model's unit of stress; a curve of the model's own is
// already in that unit and is kept as read.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <new>
#include <span>
#include <string>
#include <vector>

#include "envfat/efnum.h"
#include "envfat/efsnparse.h"
#include "envfat/sealb.h"
#include "kolvanter/src/session/session.h"
#include "numlib/numlb.h"
#include "platform/fio/fio.h"
#include "startup/msg/notika.h"
#include "kavul/kavul.h"
#include "kavul/kwfat.h"
#include "kavul/kwgust.h"
#include "kavul/kwscf.h"

namespace kavul {

namespace fio = platform::fio;
using notika::MSGADI;
using notika::MSGADT;
using notika::MSGFIN;
using notika::MSGPUT;
using notika::MSGUSE;

namespace {

constexpr double kLn10 = 2.302585092994046;

bool Summed() { return kavulState.SUMMOD == SumMode::Summed; }
bool BentCan() { return kavulState.JTYPE.trimmed() == "BC"; }

// Sizes the working arrays of the damage step to the run; arrays already
// of the right size keep their contents.
bool Arrays() {
  const KavulState& s = kavulState;
  KavulFat& f = kavulFat;
  const int nm = s.NMODE < 0 ? 0 : s.NMODE, nw = s.NWSPD < 0 ? 0 : s.NWSPD;
  auto fit = [](KArray<float>& a, std::array<int, 4> e) { return (a.allocated && a.ext == e) || a.allocate(e); };
  return fit(f.MODVAR, {nm, 1, 1, 1}) && fit(f.STRES7, {7, 16, 3, nw}) && fit(f.STRESM, {16, 3, nw, nm}) &&
         fit(f.SIGBG, {nw, 3, 1, 1}) && fit(f.FRQBG, {nw, 3, 1, 1}) && fit(f.MVARC, {nm, nw, 3, 1}) &&
         fit(f.DMGALG, {nw, 1, 1, 1}) && fit(f.FRQWS, {nw, 1, 1, 1}) && fit(f.FRQT, {nm + 1, 1, 1, 1});
}

// V into DSPDM or DSPD at the current position and side, and for a bent
// can also at side 2 when it is given for side 1.
void PutSide(KArray<float>& a, float v, int first, int second) {
  const KavulState& s = kavulState;
  if (first > 0) {
    FatPut(a, v, first, second, s.IHSPOS, s.IWSIDE);
    if (BentCan() && s.IWSIDE == 1) FatPut(a, v, first, second, s.IHSPOS, 2);
  } else {
    FatPut(a, v, second, s.IHSPOS, s.IWSIDE);
    if (BentCan() && s.IWSIDE == 1) FatPut(a, v, second, s.IHSPOS, 2);
  }
}

void ErrorReturn() {
  MSGPUT("Error return from FAT2");
  MSGUSE(2);
}

// The curve's first segment is not usable: TEXT, the curve and the joint.
void BadCurve(std::string_view text, std::string_view tail) {
  MSGPUT(text);
  MSGADT(1, tail);
  MSGADT(1, kavulScf.SNCNAM.trimmed());
  MSGADT(1, "joint $$$$$");
  MSGFIN(kavulFat.EBRACE[1]);
  MSGPUT(" ");
  MSGUSE(2);
}

// The SN curve of the current position into SNPAR and SNTHK, shifted to
// the member's modulus in the model's units, and its thickness factor;
// REPORTED when the factor was refused (reported, taken as 1).  Status 0,
// 1 or the library's; the directory of the model database is back as it
// was on every path.
int ReadDatabaseCurve(float& tf, bool& reported) {
  KavulFat& f = kavulFat;
  const std::string_view name = kavulScf.SNCNAM.view();
  tf = 1.0f;
  reported = false;
  std::int32_t dir = 0, st = 0;
  kolvanter::session::GETDIR(dir);
  kolvanter::session::SETDIR(1, st);
  auto back = [&](int status) {
    std::int32_t s2 = 0;
    kolvanter::session::SETDIR(dir, s2);
    return status;
  };
  const sealb::SnUnitRule rule{sealb::SnUnits::Model, kavulScf.EBDATA[3], kavulState.UNITF};
  sealb::SnCurveRead curve;
  if (const std::int32_t e = sealb::SnReadCurve(name, rule, curve); e != 0) return back(e);
  std::copy(curve.par.begin(), curve.par.end(), f.SNPAR.begin() + 1);
  if (f.SNPAR[1] <= 0.0f) {
    BadCurve("Slope of first segment is negative or null", "for SN curve");
    return back(1);
  }
  if (f.SNPAR[2] <= 0.0f) {
    BadCurve("Stress at end of first segment is negative or", "null for SN curve");
    return back(1);
  }
  if (const std::int32_t e = sealb::SnReadThickness(name, rule, kavulScf.EBDATA[1], curve); e != 0) return back(e);
  std::copy(curve.thi.begin(), curve.thi.end(), f.SNTHK.begin() + 1);
  tf = curve.tf;
  reported = curve.tfRefused;
  return back(0);
}

// ReadDatabaseCurve, or the curve kept for the same name, modulus, wall
// and unit length.  A curve is kept only when its read reported nothing,
// so that a read that reports does so at every state, as it did.
int ReadCurve(float& tf) {
  KavulFat& f = kavulFat;
  KavulFatPrivate& p = kavulFatPrivate;
  bool reported = false;
  if (!p.keepCurves) return ReadDatabaseCurve(tf, reported);
  SnCurveKey key;
  key.name = kavulScf.SNCNAM;
  key.modulus = std::bit_cast<std::uint32_t>(kavulScf.EBDATA[3]);
  key.wall = std::bit_cast<std::uint32_t>(kavulScf.EBDATA[1]);
  key.unitf = std::bit_cast<std::uint32_t>(kavulState.UNITF);
  if (const auto at = p.snCurves.find(key); at != p.snCurves.end()) {
    const SnCurveKept& k = at->second;
    std::copy(k.par.begin(), k.par.end(), f.SNPAR.begin() + 1);
    std::copy(k.thi.begin(), k.thi.end(), f.SNTHK.begin() + 1);
    tf = k.tf;
    return 0;
  }
  if (const int st = ReadDatabaseCurve(tf, reported); st != 0 || reported) return st;
  SnCurveKept k;
  std::copy(f.SNPAR.begin() + 1, f.SNPAR.end(), k.par.begin());
  std::copy(f.SNTHK.begin() + 1, f.SNTHK.end(), k.thi.begin());
  k.tf = tf;
  try {
    p.snCurves.emplace(key, k);
  } catch (const std::bad_alloc&) {
    // Not kept: the next state reads it again.
  }
  return 0;
}

// A gamma function failed: the report and error -1.
void GammaError(int e1, int e2) {
  MSGPUT("Error in gamma function IERR1 =");
  MSGADI(1, e1);
  MSGADT(1, "or in incomplete gamma IERR2 =");
  MSGADI(1, e2);
  MSGUSE(2);
}

}  // namespace

void KwKeepSnCurves(bool keep) {
  KavulFatPrivate& p = kavulFatPrivate;
  p.keepCurves = keep;
  p.snCurves.clear();
}

void KavulFatResetForTest() {
  kavulFat = KavulFat{};
  kavulFatPrivate = KavulFatPrivate{};
}

int KwModeGroup(int k) {
  KArray<std::int32_t>& l = kavulFat.MODLST;
  return l.holds(k) ? l(k) : k;
}

bool KwPrinting() { return kavulState.PRTMOD.view().substr(0, 8) != "NO_PRINT"; }

void KWRAYD(const std::array<float, 11>& p, float x, float tf, double& damage, int& error) {
  error = 0;
  damage = 0.0;
  int e1 = 0, e2 = 0;
  if (10.0f * numlb::SMCONS(4) >= x) return;
  if (tf <= 0.0f) tf = 1.0f;
  const float root = std::sqrt(2.0f * x);
  const double l = std::log(2.0 * static_cast<double>(root));
  const sealb::SnSegments sn = sealb::SnCurveSegments(std::span<const float, sealb::kSnParams>(p.data() + 1, 10), tf);
  const std::array<double, 4>& m = sn.slope;
  const double ltf = std::log10(sn.tf);
  const std::array<double, 4> lam{0.0, kLn10 * (sn.loga[1] - m[1] * ltf), kLn10 * (sn.loga[2] - m[2] * ltf),
                                  kLn10 * (sn.loga[3] - m[3] * ltf)};
  const std::array<double, 3>& b = sn.limit;
  const int n = sn.n;
  const bool cut = sn.cutoff;
  if (sn.refusal == sealb::SnRefusal::Slope) {
    MSGPUT("Slope of SN-curve is negative or null.");
    MSGUSE(2);
    error = -1;
    return;
  }
  if (sn.refusal == sealb::SnRefusal::Intersection) {
    MSGPUT("S at intersection of SN-curve segments");
    MSGADT(1, "is negative or null.");
    MSGUSE(2);
    error = -1;
    return;
  }
  std::array<double, 3> y{};
  for (int k = 1; k <= 2; ++k) y[FatIx(k)] = b[FatIx(k)] * b[FatIx(k)] / (8.0 * static_cast<double>(x));
  auto kk = [&](int k) { return std::exp(m[FatIx(k)] * l - lam[FatIx(k)]); };
  // The upper incomplete gamma of A at Y; false after a failure (E1, E2
  // set), its value 0 when it under- or overflows (code 3).
  auto upper = [&](double a, double yk, double& g) {
    std::int32_t code = 0;
    g = 0.0;
    sealb::EFGAMI(a, yk, g, code);
    if (code == 3) {
      g = 0.0;
      e2 = 3;
      return true;
    }
    e2 = code;
    if (code == 1 || code == 2) {
      MSGPUT("Argument in incomplete gamma function is");
      MSGADT(1, "is negative or zero.");
      MSGUSE(2);
    } else if (code >= 6) {
      e1 = code - 5;
    }
    return code == 0;
  };
  auto fail = [&] {
    GammaError(e1, e2);
    error = -1;
    damage = 0.0;
  };
  double d = 0.0;
  if (!cut) {
    const double a = 1.0 + m[FatIx(n)] / 2.0;
    double g = 0.0;
    std::int32_t code = 0;
    sealb::EFGAMA(a, g, code);
    if (code != 0) {
      e1 = code;
      return fail();
    }
    if (n == 1) {
      damage = g * kk(1);
      return;
    }
    double gi = 0.0;
    if (!upper(a, y[FatIx(n - 1)], gi)) return fail();
    d = (g - gi) * kk(n);
    if (e2 == 3) {
      damage = d;
      return;
    }
  }
  for (int k = 2; k <= n - 1; ++k) {
    double hi = 0.0, lo = 0.0;
    const double a = 1.0 + m[FatIx(k)] / 2.0;
    if (!upper(a, y[FatIx(k)], hi) || !upper(a, y[FatIx(k - 1)], lo)) return fail();
    d += (hi - lo) * kk(k);
  }
  if (n >= 2) {
    double g = 0.0;
    if (!upper(1.0 + m[1] / 2.0, y[1], g)) return fail();
    d += g * kk(1);
  }
  damage = d;
}

void WININT() {
  KavulState& s = kavulState;
  KavulGust& w = kavulGust;
  KavulFat& f = kavulFat;
  auto a = [&](int r) { return FatAt(s.DSTA, r, w.IWSPD, s.IGSPK); };
  const float fac = s.SCFSQ * f.DRGSQ;
  w.RATE1 = a(1);
  w.RATE2 = a(2);
  w.ZCFREQ = a(3);
  f.RATEAV = static_cast<float>(static_cast<double>(a(1)) + 0.5 * (static_cast<double>(a(2)) - a(1)));
  f.BGM0 = a(4) * fac;
  f.BGM2 = a(5) * fac;
  f.BGM4 = a(6) * fac;
  f.BGMX = a(7) * fac;
  if (f.BGM0 == 0.0f) {
    f.IERRW = 1;
    KwBoth(" WININT ERROR CALCULATING STATIC CONTRIBUTION");
    KwBoth(" CHECK THAT JOINT HAS BEEN CALLED ");
    return;
  }
  f.IERRW = 0;
}

void KWMVAR() {
  KavulState& s = kavulState;
  KavulFat& f = kavulFat;
  const int ic = s.IGSPK >= 1 && s.IGSPK <= 3 ? s.ICOHC[FatIx(s.IGSPK)] : 0;
  for (int k = 1; k <= s.NMODE; ++k) {
    const float d = FatAt(s.DMOD, k, kavulGust.IWSPD, s.IGSPK);
    const float c = FatAt(s.MODCOH, k + (f.IWSPD2 - 1) * s.NMODE, ic, s.IGC2, k);
    FatPut(f.MODVAR, std::max(1e-20f, d * f.DRGSQ * c), k);
  }
  if (KwPrinting()) KwBoth("(/)", {});
}

void KWMSUM() {
  const KavulState& s = kavulState;
  KavulFat& f = kavulFat;
  f.RSM0 = f.RSM2 = f.RSM4 = 0.0f;
  for (int k = 1; k <= s.NMODE; ++k) {
    const float v = FatAt(f.MODVAR, k), fr = s.EIGFRQ.holds(k) ? s.EIGFRQ(k) : 0.0f;
    f.RSM0 += v;
    f.RSM2 += v * fr * fr;
    f.RSM4 += v * fr * fr * fr * fr;
  }
  f.SPM0 = f.BGM0;
  f.SPM2 = f.BGM2;
  f.SPM4 = f.BGM4;
}

void KWSTCN(int option, int& status) {
  KavulState& s = kavulState;
  KavulFat& f = kavulFat;
  status = 0;
  const int h = s.IHSPOS + 8 * (s.IWSIDE - 1);
  // STRES7(r, h, g, k), and for a bent can side 1 on side 2 as well.
  auto both = [&](KArray<float>& a, float v, int r, int hs, int g, int k) {
    FatPut(a, v, r, hs, g, k);
    if (BentCan() && s.IWSIDE == 1) FatPut(a, v, r, hs + 8, g, k);
  };
  if (option != 2) {
    WININT();
    const KavulGust& w = kavulGust;
    const std::array<float, 7> v{w.ZCFREQ, w.RATE1, w.RATE2, f.BGMX, f.BGM0, f.BGM2, f.BGM4};
    for (int r = 1; r <= 7; ++r) both(f.STRES7, v[FatIx(r - 1)], r, h, s.IGC2, f.IWSPD2);
    if (option == 1) {
      KWMSUM();
      return;
    }
  }
  KWMVAR();
  for (int m = 1; m <= s.NMODE; ++m) {
    // STRESM is kept hot spot first.
    const float v = FatAt(f.MODVAR, m);
    FatPut(f.STRESM, v, h, s.IGC2, f.IWSPD2, m);
    if (BentCan() && s.IWSIDE == 1) FatPut(f.STRESM, v, h + 8, s.IGC2, f.IWSPD2, m);
  }
  KWMSUM();
}

void FAT2(float& damage, int& status) {
  KavulState& s = kavulState;
  KavulFat& f = kavulFat;
  KavulGust& w = kavulGust;
  const bool print = KwPrinting();
  status = 0;
  damage = 0.0f;
  f.IERRW = 0;
  const int i = w.IWSPD, c = s.IGSPK;
  FatPut(f.SIGBG, f.SPM0, i, c);
  FatPut(f.FRQBG, w.ZCFREQ, i, c);
  for (int k = 1; k <= s.NMODE; ++k) FatPut(f.MVARC, FatAt(f.MODVAR, k), k, i, c);
  const bool combine = s.IGCL != 1 && s.LLSTGC != 0;
  if (combine) {
    std::vector<int> comps;
    if (s.IGCS != 0)
      for (int j = s.IGCF; s.IGCS > 0 ? j <= s.IGCL : j >= s.IGCL; j += s.IGCS) comps.push_back(j);
    for (int k = 1; k <= s.NMODE; ++k) {
      float v = 0.0f;
      for (int j : comps) v += FatAt(f.MVARC, k, i, j);
      FatPut(f.MODVAR, v, k);
    }
    float x = 0.0f, fz = 0.0f;
    for (int j : comps)
      if (j != 1) {
        x += FatAt(f.SIGBG, i, j);
        fz = std::max(fz, FatAt(f.FRQBG, i, j));
      }
    w.ZCFREQ = fz;
    f.SPM0 = comps.empty() ? 0.0f : x;
  }
  float tf = 1.0f;
  if (const int st = ReadCurve(tf); st != 0) {
    status = st;
    ErrorReturn();
    return;
  }
  const float wprob = s.WPRCUR[FatIx(std::clamp(i, 0, kMaxSpeeds))];
  double d = 0.0;
  if (f.SPM0 >= 1e-20f) {
    int e = 0;
    KWRAYD(f.SNPAR, f.SPM0 / 3.0f, tf, d, e);
    if (e < 0) {
      status = 1;
      ErrorReturn();
      return;
    }
  }
  float t = static_cast<float>(d * kBackgroundYearFactor * wprob * w.ZCFREQ);
  if (combine) t += FatAt(f.DMGALG, i);
  else if (c == 1) FatPut(f.DMGALG, t, i);
  if (print)
    KwBoth("(18X,'FATIGUE DATA TABLE',/,18X,7('='),1X,4('='),1X,5('='),/,10X,'MODE',4X,'FREQUENCY',4X,"
         "'ANNUAL DAMAGE',/,10X,34('-'),/,10X,I3,F12.4,4X,1P,E11.4)",
         {std::int64_t{0}, w.ZCFREQ, t});
  if (Summed()) {
    FatPut(f.FRQWS, w.ZCFREQ, i);
    PutSide(s.DSPDM, t, 1, i);
  }
  // The modes of each group, ascending as the sums below take them: each
  // mode's group asked for once, not once for every group.
  const int nm = std::max(s.NMODE, 0);
  static std::vector<int> modeGroup, groupStart, groupNext, groupModes;
  modeGroup.assign(FatIx(nm) + 1, 0);
  groupStart.assign(FatIx(nm) + 2, 0);
  groupModes.resize(FatIx(nm));
  for (int k = 1; k <= nm; ++k) {
    const int g = KwModeGroup(k);
    modeGroup[FatIx(k)] = g;
    if (g >= 1 && g <= nm) ++groupStart[FatIx(g) + 1];
  }
  for (int g = 1; g <= nm; ++g) groupStart[FatIx(g) + 1] += groupStart[FatIx(g)];
  groupNext.assign(groupStart.begin(), groupStart.end());
  for (int k = 1; k <= nm; ++k) {
    const int g = modeGroup[FatIx(k)];
    if (g >= 1 && g <= nm) groupModes[FatIx(groupNext[FatIx(g)]++)] = k;
  }
  for (int g = 1; g <= nm; ++g) {
    // A group without modes (G is not the last mode of a group) has no
    // variance: it adds nothing, and the state's damage is still booked.
    if (modeGroup[FatIx(g)] != g) continue;
    float v = 0.0f, fs = 0.0f;
    int n = 0;
    for (int i = groupStart[FatIx(g)]; i < groupStart[FatIx(g) + 1]; ++i) {
      const int k = groupModes[FatIx(i)];
      v += FatAt(f.MODVAR, k);
      fs += s.EIGFRQ.holds(k) ? s.EIGFRQ(k) : 0.0f;
      ++n;
    }
    if (v < 1e-20f) continue;
    const float fm = fs / static_cast<float>(n);
    f.IERRW = 0;
    double dg = 0.0;
    int e = 0;
    KWRAYD(f.SNPAR, v, tf, dg, e);
    if (e < 0) {
      status = 1;
      ErrorReturn();
      return;
    }
    const float gd = static_cast<float>(dg * kYearSeconds * wprob * fm);
    if (print) {
      if (n == 1)
        KwBoth("(10X,I3,F12.4,4X,1P,E11.4)", {std::int64_t{g}, fm, gd});
      else
        KwBoth("(6X,I3,A1,I3,F12.4,4X,1P,E11.4)",
             {std::int64_t{g + 1 - n}, std::string_view("-"), std::int64_t{g}, fm, gd});
    }
    if (Summed()) {
      FatPut(f.FRQT, fm, g + 1);
      PutSide(s.DSPDM, gd, g + 1, i);
    }
    t += gd;
  }
  damage = t;
  if (print) KwBoth("(/,' TOTAL LIFE CONSUMED FOR ONE YEAR FOR WIND STATE',I3,' =',1P,G16.8)", {std::int64_t{i}, t});
  if (Summed()) PutSide(s.DSPD, t, 0, i);
}

std::string KwLifeText(float s) {
  const float life = 1.0f / s;
  if (life <= 1000.0f) return fio::EditI(static_cast<std::int64_t>(life), 12);
  return "INFINITE    ";
}

void KwBookDirectionLife(const DirectionLife& life) {
  kavulFat.DMGDIR[FatIx(std::clamp(life.direction, 1, kMaxDirs))] = life.total;
}

std::optional<DirectionLife> KWLIFE(const StateDamages& damages) {
  const KavulState& s = kavulState;
  const KavulFat& f = kavulFat;
  if (s.SUMMOD != SumMode::NotSummed) return std::nullopt;
  const bool print = KwPrinting();
  if (print)
    KwBoth("(' WIND STATE',5X,'WIND SPEED',5X,'WIND PROB.',5X,' PROPORTION OF LIFE',/,47X,'CONSUMED IN A YEAR',/,"
         "63('-'))",
         {});
  float total = 0.0f;
  for (int i = 1; i <= std::min(s.NWSPD, kMaxSpeeds); ++i) {
    total += damages[FatIx(i)];
    if (print)
      KwBoth("(I5,11X,F6.2,10X,F6.4,10X,1P,G12.4)", {std::int64_t{i}, s.WSPEED[FatIx(i)], s.WPRCUR[FatIx(i)], damages[FatIx(i)]});
  }
  const int dir = std::clamp(f.IDIRW, 1, kMaxDirs);
  const DirectionLife life{dir, total};
  if (total == 0.0f) {
    KwBoth(" NEED TO CALL FAT FIRST");
    return life;
  }
  auto proportion = [&](float v) {
    if (print)
      KwBoth("(/,' PROPORTION OF LIFE CONSUMED IN ONE YEAR =',1P,G12.4,/,/,26X,'EXPECTED LIFE =',A,' YEARS')",
           {v, std::string_view(KwLifeText(v))});
  };
  proportion(total);
  if (f.RNDIR > 1.0f) {
    const int nd = std::min(static_cast<int>(f.RNDIR), kMaxDirs);
    if (print) KwBoth("(A,I2,A)", {std::string_view(" TOTALS FOR ALL "), std::int64_t{nd}, std::string_view(" DIRECTIONS ")});
    float sd = 0.0f;
    for (int d = 1; d <= nd; ++d) sd += d == dir ? total : f.DMGDIR[FatIx(d)];
    if (sd != 0.0f) proportion(sd);
    else if (print) KwBoth(" NEED TO CALL FAT FIRST");
  }
  return life;
}

std::optional<DirectionLife> KWDWST(int& status) {
  KavulState& s = kavulState;
  KavulFat& f = kavulFat;
  KavulGust& w = kavulGust;
  status = 0;
  if (!Arrays()) {
    MSGPUT("/KWDWST/ ERROR IN MEMORY ALLOCATION");
    MSGUSE(2);
    status = -6;
    return std::nullopt;
  }
  const int saved = w.IWSPD;
  StateDamages damages{};
  for (int i = 1; i <= std::min(s.NWSPD, kMaxSpeeds); ++i) {
    const float dc = s.DRGCOR[FatIx(i)];
    f.DRGSQ = dc * dc;
    f.IWSPD2 = w.IWSPD = i;
    w.WSCUR = s.WSPEED[FatIx(i)];
    if (s.WSPEED[FatIx(i)] < 0.0001f) continue;  // no damage
    for (int r = 1; r <= 6; ++r) w.WSPARC[FatIx(r)] = FatAt(s.DSUM, r, i);
    KWSTCN(0, status);
    if (f.IERRW > 0) {
      w.IWSPD = saved;
      return std::nullopt;
    }
    FAT2(damages[FatIx(i)], status);
    if (status != 0) {
      w.IWSPD = saved;
      return std::nullopt;
    }
  }
  const std::optional<DirectionLife> life = KWLIFE(damages);
  w.IWSPD = saved;
  return life;
}

}  // namespace kavul
