// The buffeting kernel of one wind direction: the run's wind profile, the
// coherence and load spectra of the wind field (kwgust.cpp), the band
// integrals of products of modal transfer functions, and the block lists
// of the coherence matrices.
//
// Block lists.  Load components are numbered node by node over the
// wind-loaded nodes (node i carries NWLCMP(i) of them).  For every column
// c (mode m, wind state s: c = m + NMODE (s - 1)) and matrix k, the list
// holds, node by node, one block per earlier node j whose coherence with
// node i exceeds 1e-15 (value, NWLCMP(j) columns from node j's first
// component) and then node i's own block.  NCOHR(r, c, k) counts the
// coherent earlier nodes of row r's node, so that the modal coherence sums
// step over the blocks of one row without visiting negligible pairs.
#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstdint>
#include <limits>
#include <new>
#include <numbers>
#include <vector>

#include "numlib/numconst.h"
#include "startup/msg/notika.h"
#include "kavul/kavul.h"
#include "kavul/kwgust.h"
#include "kavul/kwthreads.h"
#include "kolvanter/src/session/session.h"

namespace kavul {

using notika::MSGPUT;
using notika::MSGUSE;

namespace {

constexpr float kCoherent = 1.0e-15f;

void BufkMemoryMessage() {
  MSGPUT("/DAMAGE/ ERROR IN MEMORY ALLOCATION");
  MSGPUT(" ");
  MSGUSE(2);
}

// Eigenfrequency N (Hz); 0 for N = 0, and absent (false) when the model
// holds no such frequency.
bool BufkFrequency(int n, float& f) {
  f = 0.0f;
  if (n == 0) return true;
  const RView& e = kavulState.EIGFRQ;
  if (!e.holds(n)) return false;
  f = e(n);
  return true;
}

// MODBND and, mode pair by mode pair, MODPR over the band of every mode,
// the modes over up to THREADS threads (each mode's columns written by
// one).
bool BufkModalBands(int threads) {
  KavulState& s = kavulState;
  KavulGust& g = kavulGust;
  if (!g.MODBND.allocate({3, s.NMODE, 1, 1})) return false;
  const double pi = std::numbers::pi, twopi = 2.0 * std::numbers::pi;
  KwInThreads(static_cast<std::size_t>(std::max(s.NMODE, 0)), threads, [&](std::size_t item) {
    const int m = static_cast<int>(item) + 1;
    float fb = 0.0f, fm = 0.0f, fa = 0.0f;
    BufkFrequency(m - 1, fb);
    BufkFrequency(m, fm);
    const bool next = BufkFrequency(m + 1, fa);
    const float lower = static_cast<float>(0.5 * twopi * (static_cast<double>(fb) + fm));
    // Past the last mode the band mirrors the one below it: when the model
    // holds no next frequency, or (for a last mode above the first) the
    // next one is not above it.
    const bool mirror = !next || (m == s.NMODE && s.NMODE > 1 && fa <= fm);
    const float upper = mirror ? static_cast<float>(pi * (3.0 * fm - fb))
                               : static_cast<float>(0.5 * twopi * (static_cast<double>(fm) + fa));
    g.MODBND(1, m) = fm;
    g.MODBND(2, m) = static_cast<float>(lower / twopi);
    g.MODBND(3, m) = static_cast<float>(upper / twopi);
    int pair = 0;
    for (int a = 1; a <= s.NMODE; ++a) {
      float wa = 0.0f;
      BufkFrequency(a, wa);
      for (int b = 1; b <= a; ++b) {
        float wb = 0.0f;
        BufkFrequency(b, wb);
        ++pair;
        if (s.MODPR.holds(pair, m))
          s.MODPR(pair, m) = KWHINT(lower, upper, static_cast<float>(twopi * wa), static_cast<float>(twopi * wb));
      }
    }
  });
  return true;
}

int BufkNodeComponents(int i) {
  return kavulState.NWLCMP.holds(i) ? kavulState.NWLCMP(i) : 0;
}

// The pairs that column C of matrix K may hold above 0 as the coherence of
// the direction wrote them; none (every pair to be looked at) where it did
// not write that column.
const KwPairList* KeptPairs(int c, int k) {
  const KavulState& s = kavulState;
  const KavulGust& g = kavulGust;
  if (!g.COHKOK || g.COHKNM != s.NMODE || g.COHKNS != s.NWSPD || g.COHKNW != std::max(0, s.NWLDOF) ||
      g.COHKNM < 1 || c < 1 || c > g.COHKNM * g.COHKNS || k < 1)
    return nullptr;
  const std::size_t at = static_cast<std::size_t>(k - 1) * static_cast<std::size_t>(g.COHKNS) +
                         static_cast<std::size_t>((c - 1) / g.COHKNM);
  return at < g.COHKEP.size() ? &g.COHKEP[at] : nullptr;
}

// The coherence's values of column C of matrix K kept apart from COHMAT,
// in the order of its kept pairs (KEPT, as KeptPairs gives them); false
// where the coherence wrote COHMAT.
bool KeptValues(int c, int k, const KwPairList* kept, const float*& values) {
  const KavulGust& g = kavulGust;
  values = nullptr;
  if (kept == nullptr || !g.COHKVOK) return false;
  const std::size_t at = static_cast<std::size_t>(k - 1) * static_cast<std::size_t>(g.COHKNS) +
                         static_cast<std::size_t>((c - 1) / g.COHKNM);
  if (at >= g.COHKVA.size()) return false;
  values = g.COHKVL.data() + g.COHKVA[at] + static_cast<std::size_t>((c - 1) % g.COHKNM) * kept->size();
  return true;
}

// The block lists of every column and matrix, over up to THREADS threads
// (a column each); false when memory is short.  The coherent earlier nodes
// of a node are the same for each of its components, so they are found
// once a node; a column's coherence is read as one run through memory.
bool BufkBlockListsOf(int threads) {
  KavulState& s = kavulState;
  KavulGust& g = kavulGust;
  const int nfrq = std::max(0, s.NFRQ), ncoh = std::max(0, s.NCOH), nw = std::max(0, s.NWLDOF);
  g.NCOHR.release();
  g.NBLK.release();
  if (!g.NCOHR.allocate({std::max(0, s.NMDOF), nfrq, ncoh, 1}) || !g.NBLK.allocate({2, nfrq, ncoh, 1}))
    return false;

  // The component count and the global number of the first component of
  // each node.
  std::vector<int> first(static_cast<std::size_t>(nw) + 2, 0), count(static_cast<std::size_t>(nw) + 2, 0);
  for (int i = 1, at = 1; i <= nw; ++i) {
    first[static_cast<std::size_t>(i)] = at;
    count[static_cast<std::size_t>(i)] = BufkNodeComponents(i);
    at += std::max(0, count[static_cast<std::size_t>(i)]);
  }
  const std::size_t columns = static_cast<std::size_t>(nfrq) * static_cast<std::size_t>(ncoh);
  const std::size_t npair = static_cast<std::size_t>(nw) * static_cast<std::size_t>(nw + 1) / 2;
  // Column (c, k) at (k - 1) NFRQ + c - 1, each made by one thread.  Its
  // list holds at most a block a pair looked at and one a node: the
  // arrays are made that long for the column that may hold the most, so
  // that each column writes its blocks straight into them.
  const auto place = [nfrq](std::size_t at0, int& c, int& k) {
    k = static_cast<int>(at0 / static_cast<std::size_t>(nfrq)) + 1;
    c = static_cast<int>(at0 % static_cast<std::size_t>(nfrq)) + 1;
  };
  std::size_t most = 0;
  for (std::size_t at0 = 0; at0 < columns; ++at0) {
    int c = 0, k = 0;
    place(at0, c, k);
    const KwPairList* kept = KeptPairs(c, k);
    const std::size_t pairs = kept == nullptr ? npair : kept->size();
    if (pairs > std::numeric_limits<std::size_t>::max() - static_cast<std::size_t>(nw)) return false;
    most = std::max(most, pairs + static_cast<std::size_t>(nw));
  }
  if (most > static_cast<std::size_t>(std::numeric_limits<int>::max())) return false;

  // The arrays of the direction before serve again where they are as long
  // and as wide: every cell of a column is written below, its blocks and
  // then zeros, as a new array holds.  As long as the column that may hold
  // the most, they hold blocks in a part of their cells only, and only the
  // pages written are backed.
  // Shared with the workers where the run forks them (KwWorkersRead).
  const bool shared = threads > 1;
  g.BLKCOH.ShareWithWorkers(shared);
  g.BLKSIZ.ShareWithWorkers(shared);
  g.BLKCOL.ShareWithWorkers(shared);
  const auto asLarge = [&](const auto& a) {
    return a.allocated && a.lo == 1 && a.ext[0] >= static_cast<int>(most) && a.ext[0] == g.BLKCOH.ext[0] &&
           a.ext[1] == nfrq && a.ext[2] == ncoh && a.ext[3] == 1;
  };
  const bool again = asLarge(g.BLKCOH) && asLarge(g.BLKSIZ) && asLarge(g.BLKCOL);
  if (!again) {
    g.BLKCOH.release();
    g.BLKSIZ.release();
    g.BLKCOL.release();
    const std::array<int, 4> ext{static_cast<int>(most), nfrq, ncoh, 1};
    if (!g.BLKCOH.allocate(ext) || !g.BLKSIZ.allocate(ext) || !g.BLKCOL.allocate(ext)) return false;
    g.BLKCOH.PartlyWritten();
    g.BLKSIZ.PartlyWritten();
    g.BLKCOL.PartlyWritten();
  }
  const std::size_t stride = static_cast<std::size_t>(g.BLKCOH.ext[0]);

  std::vector<int> blocks(columns, 0), retained(columns, 0);
  std::vector<char> failed(columns, 0);
  const auto column = [&](std::size_t at0) {
    int c = 0, k = 0;
    place(at0, c, k);
    const std::size_t from = at0 * stride;
    float* const bcoh = g.BLKCOH.data() + from;
    std::int32_t* const bsiz = g.BLKSIZ.data() + from;
    std::int32_t* const bcol = g.BLKCOL.data() + from;
    std::size_t nb = 0;
    // A column never holds more than the arrays' length (see above); one
    // that would is not written past it.
    const auto add = [&](float value, int size, int column) {
      if (nb == stride) {
        failed[at0] = 1;
        return;
      }
      bcoh[nb] = value;
      bsiz[nb] = size;
      bcol[nb] = column;
      ++nb;
    };
    KArray<float>& a = s.COHMAT;
    const float* col = npair > 0 && a.holds(1, c, k) ? &a(1, c, k) : nullptr;
    const std::size_t held = col == nullptr ? 0 : std::min(npair, static_cast<std::size_t>(a.ext[0]));
    auto coherence = [&](std::size_t pair) { return pair >= 1 && pair <= held ? col[pair - 1] : 0.0f; };
    // Where the coherence names the pairs its column may hold above 0,
    // only those are visited: every other pair is 0 and not coherent.
    // Their values are kept apart where it did not write COHMAT.
    const KwPairList* kept = KeptPairs(c, k);
    const float* values = nullptr;
    const bool apart = KeptValues(c, k, kept, values);
    std::size_t at = 0;
    int nr = 0, r = 0;
    for (int i = 1; i <= nw; ++i) {
      const int ni = count[static_cast<std::size_t>(i)];
      const std::size_t row = static_cast<std::size_t>(i) * static_cast<std::size_t>(i - 1) / 2;
      if (ni <= 0) continue;
      int coherent = 0, width = 0;
      auto partner = [&](int j, float v) {
        const int nj = count[static_cast<std::size_t>(j)];
        if (nj <= 0) return;
        if (!(v > kCoherent)) return;
        ++coherent;
        width += nj;
        add(v, nj, first[static_cast<std::size_t>(j)]);
      };
      if (kept == nullptr) {
        for (int j = 1; j < i; ++j) partner(j, coherence(row + static_cast<std::size_t>(j)));
      } else {
        // The kept pairs ascend: those of row i follow those of the rows
        // before it, and none of a row without components is wanted.
        while (at < kept->size() && (*kept)[at] < row) ++at;
        for (; at < kept->size() && (*kept)[at] < row + static_cast<std::size_t>(i - 1); ++at) {
          const int j = static_cast<int>((*kept)[at] - row) + 1;
          partner(j, apart ? values[at] : coherence(row + static_cast<std::size_t>(j)));
        }
      }
      // The diagonal pair, 1 where the coherence holds it.
      const std::size_t diagonal = row + static_cast<std::size_t>(i);
      add(apart ? (diagonal <= g.COHKHL ? 1.0f : 0.0f) : coherence(diagonal), ni,
          first[static_cast<std::size_t>(i)]);
      for (int comp = 1; comp <= ni; ++comp) {
        ++r;
        if (g.NCOHR.holds(r, c, k)) g.NCOHR(r, c, k) = i == 1 ? 0 : coherent;
        nr += width + comp;
      }
    }
    if (again) {
      g.BLKCOH.ClearCells(from + nb, from + stride);
      g.BLKSIZ.ClearCells(from + nb, from + stride);
      g.BLKCOL.ClearCells(from + nb, from + stride);
    }
    blocks[at0] = static_cast<int>(nb);
    retained[at0] = nr;
    g.NBLK(1, c, k) = blocks[at0];
    g.NBLK(2, c, k) = nr;
  };
  KwInThreads(columns, threads, column);
  if (std::find(failed.begin(), failed.end(), 1) != failed.end()) return false;
  g.MXBLK = 0;
  g.MXRET = 0;
  for (std::size_t at0 = 0; at0 < columns; ++at0) {
    g.MXBLK = std::max(g.MXBLK, blocks[at0]);
    g.MXRET = std::max(g.MXRET, retained[at0]);
  }
  return true;
}

bool BufkBlockLists(int threads) {
  try {
    return BufkBlockListsOf(threads);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace

void KWHANT(std::complex<float>& res, std::complex<float> a, std::complex<float> b, float x) {
  const std::complex<float> xc(x, 0.0f);
  res = (std::log((xc - a) / (xc + a)) / a - std::log((xc - b) / (xc + b)) / b) / (2.0f * (a * a - b * b));
}

float KWHINT(float wlo, float whi, float wa, float wb) {
  const float q = kavulGust.DAMPR;
  const float r = std::sqrt(q * q + 1.0f);
  // (cr + i ci)^2 = 1 + i q.  ci as q / (2 cr) rather than sqrt((r - 1)/2):
  // r - 1 loses most of its digits in single precision at small damping,
  // and the band integral of a mode with itself goes as 1/ci.
  const float cr = std::sqrt((r + 1.0f) / 2.0f), ci = q / (2.0f * cr);
  const std::complex<float> a = wa * std::complex<float>(cr, ci), b = wb * std::complex<float>(cr, -ci);
  std::complex<float> hi, lo;
  KWHANT(hi, a, b, whi);
  KWHANT(lo, a, b, wlo);
  return (hi - lo).real() / (2.0f * numlb::kPiSingle);
}

void KWBUFK(float angle, int& status) {
  KavulState& s = kavulState;
  KavulGust& g = kavulGust;
  status = 0;
  g.EPSCOH = g.EPSCOH <= 0.0f ? 1.0e-20f : std::min(g.EPSCOH, 1.0f);

  // The wind profile of the run: the static wind-load case listed first.
  // A case without a positive reference level carries no profile (every
  // joint would lie at height ratio 0); the profile of the run set-up then
  // stays.
  const int lc = s.LCNUM.holds(1) ? s.LCNUM(1) : 0;
  if (s.LCTAB.holds(12, lc) && s.LCTAB(6, lc) > 0.0f) {
    g.UMEAN = s.LCTAB(5, lc);
    s.ZREF = s.LCTAB(6, lc);
    g.HEXP = s.LCTAB(7, lc);
    g.WPROF = s.LCTAB(9, lc);
    s.ZBASE = s.LCTAB(10, lc);
    g.GUSTF = s.LCTAB(11, lc) > 0.0f ? s.LCTAB(11, lc) : 1.0f;
    s.TRATIO = s.LCTAB(12, lc);
  }
  g.WSCAL2 = g.UMEAN != 0.0f ? (g.WSCAL / (g.UMEAN * g.UMEAN)) * (g.WSCAL / (g.UMEAN * g.UMEAN)) : 0.0f;

  KwLetKeptPairsGo();
  KWSPCO(angle, status);
  if (status != 0) {
    KwLetKeptPairsGo();
    return;
  }

  const int threads = kolvanter::session::RunWorkersQuiet();
  if (s.IWDIR == s.IWDIRF && s.NMODE > 0 && !BufkModalBands(threads)) {
    KwLetKeptPairsGo();
    BufkMemoryMessage();
    status = -6;
    return;
  }
  g.MCQOK = false;
  // Made over as many threads as the run has workers, before they start.
  const bool built = BufkBlockLists(threads);
  KwLetKeptPairsGo();
  if (!built) {
    BufkMemoryMessage();
    status = -6;
  }
}

float KwCoherenceOf(int pair, int c, int k) {
  const KavulState& s = kavulState;
  const KavulGust& g = kavulGust;
  const KwPairList* kept = KeptPairs(c, k);
  const float* values = nullptr;
  if (pair < 1 || !KeptValues(c, k, kept, values)) return s.COHMAT.holds(pair, c, k) ? s.COHMAT(pair, c, k) : 0.0f;
  const auto p = static_cast<std::size_t>(pair);
  // Row i of the packed triangle holds pairs i (i - 1) / 2 + 1 to
  // i (i + 1) / 2, the last its diagonal.
  std::size_t i = static_cast<std::size_t>((std::sqrt(8.0 * static_cast<double>(p) + 1.0) - 1.0) / 2.0);
  while (i * (i + 1) / 2 < p) ++i;
  while (i > 1 && (i - 1) * i / 2 >= p) --i;
  if (p == i * (i + 1) / 2) return p <= g.COHKHL ? 1.0f : 0.0f;
  const auto at = std::lower_bound(kept->begin(), kept->end(), p - 1);
  return at != kept->end() && *at == p - 1 ? values[at - kept->begin()] : 0.0f;
}

}  // namespace kavul
