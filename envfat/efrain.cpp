// Fatigue damage of a stress time series by rainflow counting and a
// segmented SN curve, and the simulation of such a series from a stress
// response spectrum by random phases and an inverse real Fourier transform.
//
// Counting rule (EFRFCT): the three-point rule on a stack that holds only
// the points not yet closed into a cycle; a range that starts at the first
// point of the stack only moves the start up; when the points are used up,
// the points below the start are fed again, so that the residue closes into
// full cycles; what is still open then is not counted.  Every counted range
// is one full cycle.  The last turning point takes no part.  The stack
// grows as needed (a history of ever-growing swings keeps every point).
//
// Costs: rfcdam finds the turning points, counts them and sums the damage
// in one pass over the series, with no work array but the stack, so the
// work is linear in the series length and the memory in the open points.
#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstdint>
#include <new>
#include <numbers>
#include <span>
#include <string>
#include <vector>

#include "envfat/efnum.h"
#include "envfat/efstate.h"
#include "numlib/numconst.h"
#include "platform/fio/edit.h"
#include "platform/fio/fio.h"
#include "startup/msg/notika.h"

namespace sealb {
namespace {

constexpr std::int64_t kRanMod = 714025, kRanMul = 1366, kRanInc = 150889;
constexpr float kRanScale = 1.4005112e-6f;
constexpr float kTwoPi = 2.0f * numlb::kPiSingle;

std::size_t At(std::int32_t i) { return static_cast<std::size_t>(i); }

// Zero-filled work array of N values; false when memory is exhausted.
bool Allocate(std::vector<float>& v, std::size_t n) {
  if (efcomn.failAllocations > 0) {
    --efcomn.failAllocations;
    return false;
  }
  try {
    v.assign(n, 0.0f);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

void AllocationFailed(std::string_view routine) {
  notika::MSGPUT(std::string("/").append(routine).append("/ ERROR IN MEMORY ALLOCATION"));
  notika::MSGUSE(2);
}

std::int64_t RanStep(std::int64_t s) { return (kRanMul * s + kRanInc) % kRanMod; }
std::int64_t RanReduce(std::int64_t s) { return ((s % kRanMod) + kRanMod) % kRanMod; }

// Fill the shuffle table from the start value (150889 - ARG) mod 714025.
std::int32_t RanStart(std::int64_t arg) {
  Ran2State& r = efcomn.ran2;
  r.initialised = true;
  std::int64_t s = RanReduce(kRanInc - arg);
  for (std::int32_t& e : r.table) {
    s = RanStep(s);
    e = static_cast<std::int32_t>(s);
  }
  s = RanStep(s);
  r.last = static_cast<std::int32_t>(s);
  return r.last;
}

// r^m, by multiplication for the small whole exponents of SN curves.
struct Power {
  double m;
  int whole;
  explicit Power(float e) : m(e), whole(0) {
    if (e >= 1.0f && e <= 8.0f && e == std::floor(e)) whole = static_cast<int>(e);
  }
  double operator()(double r) const {
    if (whole == 0) return std::pow(r, m);
    double p = r;
    for (int i = 1; i < whole; ++i) p *= r;
    return p;
  }
};

// In-place radix-2 complex transform with exponent sign SIGN, unscaled.
void Fft(std::vector<std::complex<double>>& a, int sign) {
  const std::size_t n = a.size();
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    std::size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  for (std::size_t len = 2; len <= n; len <<= 1) {
    const double ang = sign * 2.0 * std::numbers::pi / static_cast<double>(len);
    const std::complex<double> wl(std::cos(ang), std::sin(ang));
    for (std::size_t i = 0; i < n; i += len) {
      std::complex<double> w(1.0, 0.0);
      for (std::size_t k = 0; k < len / 2; ++k) {
        const std::complex<double> u = a[i + k], v = a[i + k + len / 2] * w;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
        w *= wl;
      }
    }
  }
}

}  // namespace

void EfFailAllocationsForTest(int k) { efcomn.failAllocations = k; }

std::int32_t EFLOCT(std::span<const float> xt, std::int32_t n, float x) {
  n = std::min<std::int32_t>(n, static_cast<std::int32_t>(xt.size()));
  if (n < 1) return 0;
  const bool ascending = xt[At(n - 1)] > xt[0];
  std::int32_t jl = 0, ju = n + 1;
  while (ju - jl > 1) {
    const std::int32_t jm = (jl + ju) / 2;
    if (ascending ? x >= xt[At(jm - 1)] : x <= xt[At(jm - 1)])
      jl = jm;
    else
      ju = jm;
  }
  return jl;
}

float EFLINT(float x1, float y1, float x2, float y2, float x) {
  // Equal abscissae leave nothing to interpolate: the first ordinate holds.
  if (x2 == x1) return y1;
  return ((x2 - x) * y1 + (x - x1) * y2) / (x2 - x1);
}

namespace {

// One draw of the generator; STATE is the caller's argument, widened so
// that a negated seed of any value stays exact.
float Ran2Draw(std::int64_t& state) {
  Ran2State& r = efcomn.ran2;
  if (state < 0 || !r.initialised) state = RanStart(state);
  const std::size_t j = static_cast<std::size_t>((97 * static_cast<std::int64_t>(r.last)) / kRanMod);
  r.last = r.table[j];
  const float value = static_cast<float>(r.last) * kRanScale;
  state = RanStep(RanReduce(state));
  r.table[j] = static_cast<std::int32_t>(state);
  return value;
}

}  // namespace

float RAN2(std::int32_t& state) {
  std::int64_t s = state;
  const float value = Ran2Draw(s);
  state = static_cast<std::int32_t>(s);
  return value;
}

float EFRUNI(float low, float high, std::int32_t flag, std::int32_t& seed) {
  float r = 0.0f;
  if (flag < 1) {
    std::int64_t copy = -static_cast<std::int64_t>(seed);
    r = Ran2Draw(copy);
  } else {
    r = RAN2(seed);
  }
  return low + r * (high - low);
}

void EFRPHS(std::int32_t k, std::int32_t seed, std::span<float> phases) {
  // The first draw, with the negated seed, restarts the shuffle table and
  // is thrown away; the phases then run the congruential sequence from the
  // seed itself.  A seed of 0 negates to 0, which would not restart the
  // table, so it restarts as on the first call of the program: the same
  // seed gives the same phases whatever was drawn before.
  if (seed == 0) efcomn.ran2.initialised = false;
  std::int32_t state = seed;
  EFRUNI(0.0f, kTwoPi, -1, state);
  k = std::min<std::int32_t>(k, static_cast<std::int32_t>(phases.size()));
  for (std::int32_t i = 0; i < k; ++i) phases[At(i)] = EFRUNI(0.0f, kTwoPi, 1, state);
}

void EFFCOF(std::int32_t k, float domega, std::span<const float> phases, std::span<const float> s,
            std::span<float> coef) {
  k = std::min<std::int32_t>({k, static_cast<std::int32_t>(phases.size()),
                              static_cast<std::int32_t>(s.size()),
                              static_cast<std::int32_t>(coef.size() / 2)});
  const float f = 0.5f * domega * static_cast<float>(2 * k - 2);
  for (std::int32_t i = 0; i < k; ++i) {
    const float a = std::sqrt(std::max(s[At(i)], 0.0f) * f);
    coef[At(2 * i)] = a * std::cos(phases[At(i)]);
    coef[At(2 * i + 1)] = a * std::sin(phases[At(i)]);
  }
}

void EFIFFT(std::span<float> data, std::int32_t m, std::int32_t option) {
  if (m < 2 || (m & (m - 1)) != 0 || data.size() < At(m) + 2) return;
  const std::size_t n = At(m), half = n / 2;
  const double scale = 1.0 / std::sqrt(static_cast<double>(n));
  std::vector<std::complex<double>> a(n);
  if (option == 1) {
    for (std::size_t j = 0; j < n; ++j) a[j] = data[j];
    Fft(a, -1);
    for (std::size_t k = 0; k <= half; ++k) {
      data[2 * k] = static_cast<float>(a[k].real() * scale);
      data[2 * k + 1] = static_cast<float>(a[k].imag() * scale);
    }
    data[1] = data[2 * half + 1] = 0.0f;
    return;
  }
  // The whole Hermitian spectrum; the mean and the highest frequency have
  // no imaginary part in a real series.
  a[0] = data[0];
  a[half] = data[2 * half];
  for (std::size_t k = 1; k < half; ++k) {
    a[k] = {data[2 * k], data[2 * k + 1]};
    a[n - k] = std::conj(a[k]);
  }
  Fft(a, +1);
  for (std::size_t j = 0; j < n; ++j) data[j] = static_cast<float>(a[j].real() * scale);
  data[n] = data[n + 1] = 0.0f;
}

void EFSPIN(std::span<const float> xt, std::span<const float> yt, std::int32_t n, float x,
            float lowfill, float highfill, std::int32_t lowopt, std::int32_t highopt, float& value) {
  n = std::min<std::int32_t>(
      {n, static_cast<std::int32_t>(xt.size()), static_cast<std::int32_t>(yt.size())});
  if (n < 1) {
    value = lowfill;
    return;
  }
  if (n == 1) {
    value = yt[0];
    return;
  }
  const std::int32_t j = EFLOCT(xt, n, x);
  if (j == 0) {
    value = lowopt == 1 ? EFLINT(xt[0], yt[0], xt[1], yt[1], x) : lowopt == 2 ? yt[0] : lowfill;
  } else if (j == n) {
    // A value equal to the last abscissa is still inside the table.
    if (x == xt[At(n - 1)])
      value = yt[At(n - 1)];
    else
      value = highopt == 1   ? EFLINT(xt[At(n - 2)], yt[At(n - 2)], xt[At(n - 1)], yt[At(n - 1)], x)
              : highopt == 2 ? yt[At(n - 1)]
                             : highfill;
  } else {
    value = EFLINT(xt[At(j - 1)], yt[At(j - 1)], xt[At(j)], yt[At(j)], x);
  }
}

namespace {

// The turning points of X(1..N) in order, handed to SINK in blocks (a span
// of values).  x(i) turns when (x(i-1) - x(i)) (x(i+1) - x(i)) > 0.  A run
// of equal samples is one turning point, at its first sample, when the
// samples on its two sides lie on the same side of it (a flat top or
// bottom), and none inside a rising or falling stretch; a run that holds
// the first or the last sample does not turn, as those samples never do.
// Between equal runs the test is gathered without a branch on it, which a
// random series would mispredict half of the time.
template <class Sink>
void ForEachTurn(std::span<const float> x, std::int32_t n, Sink&& sink) {
  constexpr std::size_t kBlock = 4096;
  std::array<float, kBlock> tp;
  std::size_t k = 0;
  std::int32_t i = 1;
  while (i + 1 < n) {
    const float c = x[At(i)], next = x[At(i + 1)];
    if (next == c) [[unlikely]] {
      std::int32_t last = i + 1;
      while (last + 1 < n && x[At(last + 1)] == c) ++last;
      if (last + 1 < n && (x[At(i - 1)] - c) * (x[At(last + 1)] - c) > 0.0f) tp[k++] = c;
      i = last + 1;
    } else {
      tp[k] = c;
      k += (x[At(i - 1)] - c) * (next - c) > 0.0f ? 1 : 0;
      ++i;
    }
    if (k == kBlock) {
      sink(std::span<const float>(tp.data(), k));
      k = 0;
    }
  }
  if (k > 0) sink(std::span<const float>(tp.data(), k));
}

}  // namespace

void EFTPTS(std::span<const float> x, std::int32_t n, std::span<float> tp, std::int32_t& ntp) {
  ntp = 0;
  n = std::min<std::int32_t>(n, static_cast<std::int32_t>(x.size()));
  std::size_t k = 0;
  ForEachTurn(x, n, [&](std::span<const float> block) {
    const std::size_t take = std::min(block.size(), tp.size() - k);
    std::copy_n(block.begin(), take, tp.begin() + static_cast<std::ptrdiff_t>(k));
    k += take;
  });
  ntp = static_cast<std::int32_t>(k);
}

namespace {

// The rainflow count of a stream of turning points; SINK(range) takes each
// counted range.  A point is held back until the next one arrives, so the
// last point of the stream takes no part.
template <class Sink>
class Rainflow {
 public:
  Rainflow(std::vector<float>& stack, Sink& sink) : e_(stack), sink_(sink) {
    e_.clear();
    e_.push_back(0.0f);  // E(1) .. E(j) in e_[1] .. e_[j]
  }
  void Push(float v) {
    if (held_) Feed(pending_);
    pending_ = v;
    held_ = true;
  }
  // The residue pass: the points below the start are fed again.
  void Finish() {
    if (phase_ < 2) return;
    const std::size_t bottom = s_;
    for (std::size_t k = 1; k <= bottom; ++k) {
      const float v = e_[k];
      e_.push_back(v);
      ++j_;
      d_ = -d_;
      Examine(false);
    }
  }

 private:
  void Feed(float v) {
    if (phase_ == 2) {
      e_.push_back(v);
      ++j_;
      d_ = -d_;
      Examine(true);
    } else if (phase_ == 0) {
      e_.push_back(v);
      phase_ = 1;
    } else if (v != e_[1]) {  // the first point that differs fixes the direction
      e_.push_back(v);
      j_ = 2;
      d_ = e_[2] > e_[1] ? 1.0f : -1.0f;
      phase_ = 2;
    }
  }
  // Reduce the stack after a push; START applies the start rule.
  void Examine(bool start) {
    for (;;) {
      if (j_ <= s_) return;
      const float y = d_ * (e_[j_] - e_[j_ - 1]);
      if (y <= 0.0f) {  // no reversal: the new point replaces the previous one
        d_ = -d_;
        e_[j_ - 1] = e_[j_];
        e_.pop_back();
        --j_;
        continue;
      }
      if (j_ < s_ + 2) return;
      const float x = d_ * (e_[j_ - 2] - e_[j_ - 1]);
      if (x > y) return;
      if (start && j_ - 2 == s_) {
        if (x < y) ++s_;  // the start moves up; equal ranges wait
        return;
      }
      sink_(x);
      e_[j_ - 2] = e_[j_];
      e_.resize(j_ - 1);
      j_ -= 2;
    }
  }

  std::vector<float>& e_;
  Sink& sink_;
  int phase_ = 0;  // 0 empty, 1 the first point, 2 counting
  bool held_ = false;
  float pending_ = 0.0f, d_ = 1.0f;
  std::size_t j_ = 1, s_ = 1;
};

// The sums of r^m per SN segment of NSEG segments: segment 1 above S1 (all
// ranges from the cut-off with one segment), segment 2 down to S2 (to the
// cut-off with two), segment 3 down to the cut-off.
struct SegmentSums {
  int nseg;
  float s1, s2, cut;
  Power p1, p2, p3;
  double a = 0.0, b = 0.0, c = 0.0;
  SegmentSums(int n, float b1, float b2, float rc, float m1, float m2, float m3)
      : nseg(n), s1(b1), s2(b2), cut(rc), p1(m1), p2(m2), p3(m3) {}
  void Add(float v) {
    switch (nseg) {
      case 1:
        if (v >= cut) a += p1(v);
        break;
      case 2:
        if (v > s1)
          a += p1(v);
        else if (v >= cut)
          b += p2(v);
        break;
      case 3:
        if (v > s1)
          a += p1(v);
        else if (v > s2)
          b += p2(v);
        else if (v >= cut)
          c += p3(v);
        break;
      default: break;
    }
  }
  void Sum(std::span<const float> r, std::int32_t nr) {
    for (std::int32_t i = 0; i < nr; ++i) Add(r[At(i)]);
  }
};

std::int32_t Clip(std::int32_t n, std::span<const float> r) {
  return std::min<std::int32_t>(n, static_cast<std::int32_t>(r.size()));
}

}  // namespace

void EFRFCT(std::span<const float> p, std::int32_t np, std::span<float> ranges, std::int32_t& nr) {
  np = Clip(np, p);
  std::size_t r = 0;
  auto store = [&](float x) {
    if (r < ranges.size()) ranges[r++] = x;
  };
  std::vector<float> stack;
  stack.reserve(256);
  Rainflow<decltype(store)> count(stack, store);
  for (std::int32_t i = 0; i < np; ++i) count.Push(p[At(i)]);
  count.Finish();
  nr = static_cast<std::int32_t>(r);
}

void EFDSG1(std::span<const float> r, std::int32_t nr, float m, float cut, double& e1) {
  nr = Clip(nr, r);
  if (nr < 1) return;
  SegmentSums s(1, 0.0f, 0.0f, cut, m, 0.0f, 0.0f);
  s.Sum(r, nr);
  e1 = s.a / nr;
}

void EFDSG2(std::span<const float> r, std::int32_t nr, float s1, float m1, float m2, float cut,
            double& e1, double& e2) {
  nr = Clip(nr, r);
  if (nr < 1) return;
  SegmentSums s(2, s1, 0.0f, cut, m1, m2, 0.0f);
  s.Sum(r, nr);
  e1 = s.a / nr;
  e2 = s.b / nr;
}

void EFDSG3(std::span<const float> r, std::int32_t nr, float s1, float s2, float m1, float m2,
            float m3, float cut, double& e1, double& e2, double& e3) {
  nr = Clip(nr, r);
  if (nr < 1) return;
  SegmentSums s(3, s1, s2, cut, m1, m2, m3);
  s.Sum(r, nr);
  e1 = s.a / nr;
  e2 = s.b / nr;
  e3 = s.c / nr;
}

void rfcdam(std::span<const float> x, std::int32_t n, float dt, std::int32_t nseg,
            std::span<const float, kRfSegments> seg, float f, float& d, std::int32_t& nc,
            std::int32_t option, std::span<float> ranges, std::int32_t& status) {
  status = 0;
  nc = 0;
  n = std::max<std::int32_t>(0, Clip(n, x));
  std::vector<float> stack;
  if (!Allocate(stack, 256)) {
    AllocationFailed("rfcdam");
    status = 1;
    return;
  }
  if (n <= 0) {
    d = 0.0f;
    return;
  }
  // A sample that is not finite would drop out of the turning-point test
  // with its neighbours, or turn every range it closes into an infinite
  // one; such a series is refused rather than counted.
  const auto finite = [](float v) { return std::isfinite(v); };
  if (!finite(f) || !finite(dt) || !std::all_of(x.begin(), x.begin() + n, finite)) {
    notika::MSGPUT("/rfcdam/ STRESS SERIES, FACTOR OR TIME STEP NOT FINITE");
    notika::MSGUSE(2);
    status = -1;
    return;
  }
  // A curve of another segment count does no damage; its ranges still count.
  SegmentSums sums(nseg, seg[4], seg[7], seg[8], seg[1], seg[3], seg[6]);
  const bool keep = option == 1;
  std::size_t count = 0;
  auto take = [&](float r) {
    if (keep && count < ranges.size()) ranges[count] = r;
    ++count;
    sums.Add(r * f);
  };
  try {
    Rainflow<decltype(take)> rainflow(stack, take);
    ForEachTurn(x, n, [&](std::span<const float> block) {
      for (float v : block) rainflow.Push(v);
    });
    rainflow.Finish();
  } catch (const std::bad_alloc&) {
    AllocationFailed("rfcdam");
    status = 1;
    return;
  }
  nc = static_cast<std::int32_t>(count);
  d = 0.0f;
  if (nc <= 0) return;
  double sum = 0.0;
  if (nseg >= 1 && nseg <= 3) sum += sums.a / nc / std::pow(10.0, seg[0]);
  if (nseg >= 2 && nseg <= 3) sum += sums.b / nc / std::pow(10.0, seg[2]);
  if (nseg == 3) sum += sums.c / nc / std::pow(10.0, seg[5]);
  d = static_cast<float>(sum * nc / (static_cast<double>(n) * dt));
}

void fd_rfcdam(std::span<const float> s, std::span<const float> freq, std::int32_t nf,
               std::int32_t seed, std::int32_t nexp, float dt, std::int32_t nseg,
               std::span<const float, kRfSegments> seg, float f, float& d, std::int32_t& nc,
               std::int32_t option, std::span<float> ranges, std::int32_t& status) {
  status = 0;
  nc = 0;
  nf = std::min<std::int32_t>(
      {nf, static_cast<std::int32_t>(s.size()), static_cast<std::int32_t>(freq.size())});
  // Beyond 2^31 samples there is no series to simulate.
  const std::size_t m = nexp > 31 || nexp < 0 ? 0 : std::size_t{1} << nexp;
  std::vector<float> dens, phases, coef;
  if (!Allocate(dens, m + 2) || !Allocate(phases, m + 2) || !Allocate(coef, m + 2)) {
    AllocationFailed("fd_rfcdam");
    status = 1;
    return;
  }
  d = 0.0f;
  if (nf <= 0 || nexp <= 0 || m < 2) return;
  const float domega = kTwoPi / (static_cast<float>(m) * dt);
  const std::int32_t k = static_cast<std::int32_t>(m / 2 + 1);
  for (std::int32_t i = 0; i < k; ++i)
    EFSPIN(freq, s, nf, static_cast<float>(i) * domega, 0.0f, 0.0f, 3, 3, dens[At(i)]);
  EFRPHS(k, seed, phases);
  EFFCOF(k, domega, phases, dens, coef);
  EFIFFT(coef, static_cast<std::int32_t>(m), 0);
  rfcdam(coef, static_cast<std::int32_t>(m), dt, nseg, seg, f, d, nc, option, ranges, status);
}


// ---- the kernels under their own names ------------------------------------------

void EFTURN(std::span<const float> x, std::int32_t n, std::span<float> tp, std::int32_t& ntp) {
  EFTPTS(x, n, tp, ntp);
}

void EFRFLW(std::span<const float> p, std::int32_t np, std::span<float> ranges, std::int32_t& nr) {
  EFRFCT(p, np, ranges, nr);
}

void EFRDM1(std::span<const float> r, std::int32_t nr, float m, float cut, double& sum) {
  EFDSG1(r, nr, m, cut, sum);
}

void EFRDM2(std::span<const float> r, std::int32_t nr, float s0, float m0, float m1, float cut,
            double& sum1, double& sum2) {
  EFDSG2(r, nr, s0, m0, m1, cut, sum1, sum2);
}

void EFRDM3(std::span<const float> r, std::int32_t nr, float s0, float s1, float m0, float m1,
            float m2, float cut, double& sum1, double& sum2, double& sum3) {
  EFDSG3(r, nr, s0, s1, m0, m1, m2, cut, sum1, sum2, sum3);
}

void EFINTX(std::span<const float> xt, std::span<const float> yt, std::int32_t n, float x,
            float below, float above, std::int32_t modeBelow, std::int32_t modeAbove,
            float& result) {
  EFSPIN(xt, yt, n, x, below, above, modeBelow, modeAbove, result);
}

// ---- the multi-dimensional transform ----------------------------------------------

namespace {

bool PowerOfTwo(std::int32_t n) {
  if (n < 1) return false;
  const long p = std::lround(std::log2(static_cast<double>(n)));
  return p >= 0 && p < 31 && (std::int32_t{1} << p) == n;
}

void Four2Line(std::string text) {
  platform::fio::WriteLine(6, "");
  platform::fio::WriteLine(6, text);
}

// Transform the lines of length LEN, STRIDE complex values apart, of the
// complex array C; COUNT lines, the first of each at the offsets that
// FIRST(i) gives.
template <class First>
void Lines(std::vector<std::complex<double>>& c, std::size_t len, std::size_t stride,
           std::size_t count, First&& first, int sign) {
  std::vector<std::complex<double>> a(len);
  const double scale = 1.0 / std::sqrt(static_cast<double>(len));
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t o = first(i);
    for (std::size_t j = 0; j < len; ++j) a[j] = c[o + j * stride];
    Fft(a, sign);
    for (std::size_t j = 0; j < len; ++j) c[o + j * stride] = a[j] * scale;
  }
}

}  // namespace

void FOUR2(std::span<float> data, std::span<const std::int32_t> nn, std::int32_t ndim,
           std::int32_t isign, std::int32_t iform) {
  using platform::fio::EditI;
  if ((isign != 1 && isign != -1) || ndim < 1 || iform < -1 || iform > 1 ||
      static_cast<std::size_t>(ndim) > nn.size()) {
    Four2Line("ERROR IN FOUR2.  EITHER NDIM =" + EditI(ndim, 10) + " OR ISIGN =" + EditI(isign, 10) +
              " OR IFORM =" + EditI(iform, 10) + " HAS AN ILLEGAL VALUE.");
    return;
  }
  for (std::int32_t d = 0; d < ndim; ++d) {
    if (!PowerOfTwo(nn[At(d)])) {
      Four2Line("ERROR IN FOUR2.  N(" + EditI(d + 1, 2) + ") = " + EditI(nn[At(d)], 10) +
                " IS NOT A POWER OF TWO.");
      return;
    }
  }
  // Complex values along each dimension: the first holds half a real line
  // and its last value for the real forms.
  const bool real = iform != 1;
  const std::size_t n1 = At(nn[0]);
  std::vector<std::size_t> len(At(ndim));
  std::size_t total = 1;
  for (std::int32_t d = 0; d < ndim; ++d) {
    len[At(d)] = d == 0 && real ? n1 / 2 + 1 : At(nn[At(d)]);
    total *= len[At(d)];
  }
  if (data.size() < 2 * total || (real && n1 < 2)) return;
  std::vector<std::complex<double>> c(total);
  const std::size_t lines1 = total / len[0];

  // The real first dimension: real values at the start of each line of
  // N(1) + 2 reals, turned into their half transform.
  const auto realForward = [&] {
    std::vector<std::complex<double>> a(n1);
    const double scale = 1.0 / std::sqrt(static_cast<double>(n1));
    for (std::size_t l = 0; l < lines1; ++l) {
      const std::size_t o = l * len[0];
      for (std::size_t j = 0; j < n1; ++j) a[j] = data[2 * o + j];
      Fft(a, isign);
      for (std::size_t k = 0; k < len[0]; ++k) c[o + k] = a[k] * scale;
    }
  };
  const auto realBackward = [&] {
    std::vector<std::complex<double>> a(n1);
    const double scale = 1.0 / std::sqrt(static_cast<double>(n1));
    const std::size_t half = n1 / 2;
    for (std::size_t l = 0; l < lines1; ++l) {
      const std::size_t o = l * len[0];
      a[0] = c[o].real();
      a[half] = c[o + half].real();
      for (std::size_t k = 1; k < half; ++k) {
        a[k] = c[o + k];
        a[n1 - k] = std::conj(c[o + k]);
      }
      Fft(a, isign);
      for (std::size_t j = 0; j < n1; ++j) data[2 * o + j] = static_cast<float>(a[j].real() * scale);
      data[2 * o + n1] = data[2 * o + n1 + 1] = 0.0f;
    }
  };
  const auto complexDims = [&](std::int32_t from) {
    std::size_t stride = 1;
    for (std::int32_t d = 0; d < ndim; ++d) {
      const std::size_t l = len[At(d)], block = stride * l;
      if (d >= from)
        Lines(c, l, stride, total / l,
              [&](std::size_t i) { return (i / stride) * block + i % stride; }, isign);
      stride = block;
    }
  };

  if (iform == 0) {
    realForward();
    complexDims(1);
  } else {
    for (std::size_t i = 0; i < total; ++i) c[i] = {data[2 * i], data[2 * i + 1]};
    complexDims(iform == 1 ? 0 : 1);
    if (iform == -1) {
      realBackward();
      return;
    }
  }
  for (std::size_t i = 0; i < total; ++i) {
    data[2 * i] = static_cast<float>(c[i].real());
    data[2 * i + 1] = static_cast<float>(c[i].imag());
  }
}

}  // namespace sealb
