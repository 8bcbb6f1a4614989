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
#include <vector>

#include "envfat/efnum.h"
#include "envfat/efstate.h"
#include "startup/msg/notika.h"

namespace sealb {
namespace {

constexpr std::int64_t kRanMod = 714025, kRanMul = 1366, kRanInc = 150889;
constexpr float kRanScale = 1.4005112e-6f;
constexpr float kTwoPi = 6.2831855f;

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

// Position j of X in the table XT: 0 below, N beyond, else XT(j) <= x < XT(j+1)
// (ascending; the mirror rule for a descending table).
std::int32_t Locate(std::span<const float> xt, std::int32_t n, float x) {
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

float Line(float x1, float y1, float x2, float y2, float x) {
  if (x2 == x1) return y1;
  return ((x2 - x) * y1 + (x - x1) * y2) / (x2 - x1);
}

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
  const std::int32_t j = Locate(xt, n, x);
  if (j == 0) {
    value = lowopt == 1 ? Line(xt[0], yt[0], xt[1], yt[1], x) : lowopt == 2 ? yt[0] : lowfill;
  } else if (j == n) {
    // A value equal to the last abscissa is still inside the table.
    if (x == xt[At(n - 1)])
      value = yt[At(n - 1)];
    else
      value = highopt == 1   ? Line(xt[At(n - 2)], yt[At(n - 2)], xt[At(n - 1)], yt[At(n - 1)], x)
              : highopt == 2 ? yt[At(n - 1)]
                             : highfill;
  } else {
    value = Line(xt[At(j - 1)], yt[At(j - 1)], xt[At(j)], yt[At(j)], x);
  }
}

void EFTPTS(std::span<const float> x, std::int32_t n, std::span<float> tp, std::int32_t& ntp) {
  ntp = 0;
  n = std::min<std::int32_t>(n, static_cast<std::int32_t>(x.size()));
  const std::size_t room = tp.size();
  std::size_t k = 0;
  for (std::int32_t i = 1; i + 1 < n; ++i) {
    const float c = x[At(i)];
    if ((x[At(i - 1)] - c) * (x[At(i + 1)] - c) > 0.0f && k < room) tp[k++] = c;
  }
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
    // The turning points of a block are gathered without a branch on the
    // test, which a random series would mispredict half of the time.
    constexpr std::int32_t kBlock = 4096;
    std::array<float, kBlock> tp;
    for (std::int32_t lo = 1; lo + 1 < n; lo += kBlock) {
      const std::int32_t hi = std::min(lo + kBlock, n - 1);
      std::size_t k = 0;
      for (std::int32_t i = lo; i < hi; ++i) {
        const float c = x[At(i)];
        tp[k] = c;
        k += (x[At(i - 1)] - c) * (x[At(i + 1)] - c) > 0.0f ? 1 : 0;
      }
      for (std::size_t i = 0; i < k; ++i) rainflow.Push(tp[i]);
    }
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

}  // namespace sealb
