// The modal coherence terms of one hot spot and the element of the brace
// in hand.
//
// A modal coherence term of mode m, frequency point f, coherence matrix c
// and gust component g is the coherence-weighted double sum, over the
// coherent pairs of load components (r, q) that the block lists of (f, c)
// name, of F(r) F(q) times the mode-pair form of the modal vectors of the
// two components, x(u) = MODAMP(u) PHI(LCDOF(r), u):
//   Q(x, y) = 1/2 x . (P y),
// P the symmetric mode-pair matrix MODPR(:, m), held packed (the pair
// (a, b), b <= a, at a (a - 1) / 2 + b).  Q is symmetric in x and y, so the
// term does not depend on the order of the nodes.  The hot-spot amplitudes
// factor out of the double sum: per column the sum over the pairs is formed
// once, as a matrix over the mode pairs folded with P, and each hot spot
// then costs one product over the mode pairs.
#include <algorithm>
#include <array>
#include <new>
#include <span>
#include <vector>

#include "kavul/kavul.h"
#include "kavul/kwfat.h"
#include "kavul/kwgust.h"
#include "kavul/kwscf.h"
#include "kavul/kwthreads.h"

namespace kavul {

namespace {

// Column (J, K) of A, the first index running; empty when A does not hold it.
template <class T, class C>
std::span<const T> Column(KArray<T, C>& a, int j, int k = 1) {
  if (!a.holds(1, j, k)) return {};
  return {&a(1, j, k), FatIx(a.ext[0])};
}

template <class T>
T Item(std::span<const T> v, int i) {
  return i >= 1 && FatIx(i) <= v.size() ? v[FatIx(i - 1)] : T{};
}

// The mode-shape rows PHI(LCDOF(r), :) of the load components r, one
// after the other.
std::vector<double> ShapeRows(int nm) {
  KavulState& s = kavulState;
  const int nr = s.LCDOF.allocated ? s.LCDOF.ext[0] : 0;
  std::vector<double> rows(FatIx(nr) * FatIx(nm), 0.0);
  for (int r = 1; r <= nr; ++r) {
    const int row = s.LCDOF.holds(r) ? s.LCDOF(r) : 0;
    for (int u = 1; u <= nm; ++u)
      rows[FatIx(r - 1) * FatIx(nm) + FatIx(u - 1)] = s.PHI.holds(row, u) ? s.PHI(row, u) : 0.0f;
  }
  return rows;
}

// ACC(b) += COEF Y(b) for b < N, each as the plain loop forms it.  Four
// are read before any is written, so that the compiler may move them two
// to a register (ACC and Y do not overlap).
void AddScaled(double* __restrict acc, const double* __restrict y, double coef, int n) {
  int b = 0;
  for (; b + 4 <= n; b += 4) {
    const double a0 = acc[b] + coef * y[b], a1 = acc[b + 1] + coef * y[b + 1];
    const double a2 = acc[b + 2] + coef * y[b + 2], a3 = acc[b + 3] + coef * y[b + 3];
    acc[b] = a0;
    acc[b + 1] = a1;
    acc[b + 2] = a2;
    acc[b + 3] = a3;
  }
  for (; b < n; ++b) acc[b] += coef * y[b];
}

// The form G of one column: G(a, b) = sum over r and its coherent
// partners c of w(r, c) PHI(r, a) PHI(c, b), with w = 2 F(r) F(c) C WSCAL2
// for a partner c before r and F(r)^2 C WSCAL2 for r itself.  The
// hot-spot amplitudes do not enter it, so the term of any hot spot is
// sum over (a, b) of P(a, b) MODAMP(a) MODAMP(b) G(a, b).
//
// F(r) WSCAL2 factors out of a row's partner sum, and a partner block
// enters it as its coherence times the block's own vector, the sum over
// its components c of 2 F(c) PHI(c, :): that vector is formed once per
// block start, and the partner sum once per node (every component of a
// node has the same blocks), so a block costs one pass over the modes.
void ColumnForm(std::span<const double> rows, int nm, std::span<const float> f, std::span<const std::int32_t> nr,
                std::span<const float> bc, std::span<const std::int32_t> bs, std::span<const std::int32_t> bf,
                std::vector<double>& g) {
  KavulState& s = kavulState;
  g.assign(FatIx(nm) * FatIx(nm), 0.0);
  if (s.NWLDOF < 1 || nm < 1) return;
  const int ncomp_all = static_cast<int>(rows.size() / FatIx(nm));
  const float t = s.FMAX != 0.0f ? s.EPSWF * std::abs(s.FMAX) : s.EPSWF;
  const float wscal2 = kavulGust.WSCAL2;
  auto row = [&](int c) -> const double* {
    return c >= 1 && c <= ncomp_all ? rows.data() + FatIx(c - 1) * FatIx(nm) : nullptr;
  };
  std::vector<double> z(FatIx(nm)), zp(FatIx(nm)), own(FatIx(nm));
  // ACC += COEF PHI(c, :).
  auto add = [&](std::vector<double>& acc, int c, double coef) {
    const double* y = row(c);
    if (y == nullptr || coef == 0.0) return;
    AddScaled(acc.data(), y, coef, nm);
  };
  // The vector of the block of SIZE components from Q0, kept per start.
  std::vector<double> kept(FatIx(std::max(0, ncomp_all)) * FatIx(nm));
  std::vector<int> keptSize(FatIx(std::max(0, ncomp_all)) + 1, -1);
  std::vector<double> loose(FatIx(nm));
  auto block = [&](int q0, int size) -> const double* {
    const bool slot = q0 >= 1 && q0 <= ncomp_all;
    double* at = slot ? kept.data() + FatIx(q0 - 1) * FatIx(nm) : nullptr;
    if (slot && keptSize[FatIx(q0)] == size) return at;
    std::fill(loose.begin(), loose.end(), 0.0);
    for (int c = q0; c <= q0 + size - 1; ++c) add(loose, c, 2.0 * static_cast<double>(Item(f, c)));
    if (!slot || keptSize[FatIx(q0)] >= 0) return loose.data();
    keptSize[FatIx(q0)] = size;
    std::copy(loose.begin(), loose.end(), at);
    return at;
  };
  int r = 0, e = 0, last = 0, zpFirst = -1, zpCount = -1;
  for (int i = 1; i <= s.NWLDOF; ++i) {
    e += 1 + last;
    const int ncomp = s.NWLCMP.holds(i) ? s.NWLCMP(i) : 0;
    for (int a = 1; a <= ncomp; ++a) {
      ++r;
      const int n = Item(nr, r);
      last = n;
      const float fr = Item(f, r);
      if (!(std::abs(fr) > t)) continue;
      const double w = static_cast<double>(fr) * wscal2;
      if (e != zpFirst || n != zpCount) {
        std::fill(zp.begin(), zp.end(), 0.0);
        for (int blk = e; blk <= e + n - 1; ++blk) {
          const double h = static_cast<double>(Item(bc, blk));
          if (h == 0.0) continue;
          AddScaled(zp.data(), block(Item(bf, blk), Item(bs, blk)), h, nm);
        }
        zpFirst = e;
        zpCount = n;
      }
      for (int b = 0; b < nm; ++b) z[FatIx(b)] = w * zp[FatIx(b)];
      const int at = e + n, q0 = Item(bf, at);
      const double h = static_cast<double>(Item(bc, at)) * w;
      std::fill(own.begin(), own.end(), 0.0);
      for (int c = q0; c <= q0 + a - 2; ++c) add(own, c, 2.0 * static_cast<double>(Item(f, c)) * h);
      add(own, q0 + a - 1, h * static_cast<double>(Item(f, q0 + a - 1)));
      for (int b = 0; b < nm; ++b) z[FatIx(b)] += own[FatIx(b)];
      const double* x = row(r);
      if (x == nullptr) continue;
      for (int u = 0; u < nm; ++u) {
        const double xu = x[u];
        if (xu == 0.0) continue;
        AddScaled(g.data() + FatIx(u) * FatIx(nm), z.data(), xu, nm);
      }
    }
  }
}

// The form G of a column folded with the mode-pair matrix P of its mode,
// packed as P: H(a, b) = P(a, b) (G(a, b) + G(b, a)) for b < a and
// P(a, a) G(a, a), so that the term of a hot spot is the sum over the
// pairs b <= a of H(a, b) MODAMP(a) MODAMP(b).
std::vector<double> Folded(std::span<const float> p, const std::vector<double>& g, int nm) {
  std::vector<double> h(FatIx(nm) * FatIx(nm + 1) / 2);
  for (int a = 1; a <= nm; ++a)
    for (int b = 1; b <= a; ++b) {
      const std::size_t ab = FatIx(a - 1) * FatIx(nm) + FatIx(b - 1), ba = FatIx(b - 1) * FatIx(nm) + FatIx(a - 1);
      const double pab = static_cast<double>(Item(p, a * (a - 1) / 2 + b));
      h[FatIx(a * (a - 1) / 2 + b - 1)] = pab * (a == b ? g[ab] : g[ab] + g[ba]);
    }
  return h;
}

// The products MODAMP(a) MODAMP(b) of the current hot spot, b <= a, packed.
std::vector<double> AmplitudePairs(int nm) {
  KavulState& s = kavulState;
  std::vector<double> amp(FatIx(nm)), pairs(FatIx(nm) * FatIx(nm + 1) / 2);
  for (int u = 1; u <= nm; ++u) amp[FatIx(u - 1)] = s.MODAMP.holds(u) ? s.MODAMP(u) : 0.0f;
  for (int a = 1, k = 0; a <= nm; ++a)
    for (int b = 1; b <= a; ++b) pairs[FatIx(k++)] = amp[FatIx(a - 1)] * amp[FatIx(b - 1)];
  return pairs;
}

float HotSpotTerm(const std::vector<double>& folded, const std::vector<double>& pairs) {
  double sum = 0.0;
  for (std::size_t k = 0; k < std::min(folded.size(), pairs.size()); ++k) sum += folded[k] * pairs[k];
  return static_cast<float>(sum);
}

// The terms of the forms FORMS of a hot spot into TERMS, each that of
// HotSpotTerm.  Four forms of the full length are summed together, each
// in a sum of its own in the same order: a term does not change, but the
// four sums' additions overlap where one sum would wait for each of its
// own (a hot spot's columns are many and its pairs few).
void HotSpotTerms(std::span<const std::vector<double>* const> forms, const std::vector<double>& pairs,
                  std::span<float> terms) {
  const std::size_t n = pairs.size();
  const auto full = [n](const std::vector<double>* f) { return f->size() == n; };
  std::size_t i = 0;
  for (; i + 4 <= forms.size(); i += 4) {
    if (!std::all_of(forms.begin() + static_cast<std::ptrdiff_t>(i), forms.begin() + static_cast<std::ptrdiff_t>(i + 4),
                     full)) {
      for (std::size_t j = i; j < i + 4; ++j) terms[j] = HotSpotTerm(*forms[j], pairs);
      continue;
    }
    const double *a = forms[i]->data(), *b = forms[i + 1]->data(), *c = forms[i + 2]->data(),
                 *d = forms[i + 3]->data();
    double sa = 0.0, sb = 0.0, sc = 0.0, sd = 0.0;
    for (std::size_t k = 0; k < n; ++k) {
      const double p = pairs[k];
      sa += a[k] * p;
      sb += b[k] * p;
      sc += c[k] * p;
      sd += d[k] * p;
    }
    terms[i] = static_cast<float>(sa);
    terms[i + 1] = static_cast<float>(sb);
    terms[i + 2] = static_cast<float>(sc);
    terms[i + 3] = static_cast<float>(sd);
  }
  for (; i < forms.size(); ++i) terms[i] = HotSpotTerm(*forms[i], pairs);
}

}  // namespace

void KWMCQF(float& res, std::span<const float> p, std::span<const float> f, std::span<const std::int32_t> nr,
            std::span<const float> bc, std::span<const std::int32_t> bs, std::span<const std::int32_t> bf) {
  const int nm = std::max(0, kavulState.NMODE);
  res = 0.0f;
  if (kavulState.NWLDOF < 1) return;
  std::vector<double> g;
  ColumnForm(ShapeRows(nm), nm, f, nr, bc, bs, bf, g);
  res = HotSpotTerm(Folded(p, g, nm), AmplitudePairs(nm));
}

namespace {

// A column of the modal coherence terms: its mode, frequency point,
// coherence matrix and gust component, and its place among the forms.
struct FormColumn {
  int m, f, c, gc;
  std::size_t at;
  bool own;  // a gust component's own matrix, whose term is formed
};

// The columns of the terms, in the order the terms are written; the
// number of places of the forms in COLUMNS.
std::vector<FormColumn> FormColumns(std::size_t& columns) {
  const KavulState& s = kavulState;
  const int nf = s.MODCOH.allocated ? s.MODCOH.ext[0] : 0, nc = s.MODCOH.allocated ? s.MODCOH.ext[1] : 0;
  columns = FatIx(nf) * FatIx(nc) * 3;
  std::vector<FormColumn> out;
  for (int m = 1; m <= s.NMODE; ++m)
    for (int k = 1; k <= s.NWSPD; ++k) {
      const int f = m + s.NMODE * (k - 1);
      for (int c = 1; c <= s.NCOH; ++c)
        for (int gc = 1; gc <= 3; ++gc) {
          if (!s.MODCOH.holds(f, c, gc, m)) continue;
          // The static part reads the term of a gust component's own
          // coherence matrix only: the others are not formed.
          const int own = s.ICOHC[FatIx(gc)];
          const std::size_t at = (FatIx(f - 1) * FatIx(nc) + FatIx(c - 1)) * 3 + FatIx(gc - 1);
          out.push_back({m, f, c, gc, at, !(own >= 1 && own <= s.NCOH && c != own)});
        }
    }
  return out;
}

// The columns of FormColumns, made again only where what they follow from
// has changed since: each hot spot's terms ask for them.
const std::vector<FormColumn>& KnownFormColumns(std::size_t& columns) {
  struct Known {
    bool made = false, allocated = false;
    std::array<int, 4> ext{}, icohc{};
    int lo = 0, nmode = 0, nwspd = 0, ncoh = 0;
    std::size_t columns = 0;
    std::vector<FormColumn> all;
  };
  static Known known;
  const KavulState& s = kavulState;
  const KArray<float>& a = s.MODCOH;
  Known& k = known;
  if (!k.made || k.allocated != a.allocated || k.ext != a.ext || k.lo != a.lo || k.nmode != s.NMODE ||
      k.nwspd != s.NWSPD || k.ncoh != s.NCOH || k.icohc != s.ICOHC) {
    k.all = FormColumns(k.columns);
    k.made = true;
    k.allocated = a.allocated;
    k.ext = a.ext;
    k.lo = a.lo;
    k.nmode = s.NMODE;
    k.nwspd = s.NWSPD;
    k.ncoh = s.NCOH;
    k.icohc = s.ICOHC;
  }
  columns = k.columns;
  return k.all;
}

// The forms of the columns hold for the block lists of the direction and
// its load slots: those of another slot, or of block lists built since,
// are dropped.
void FormsFor(std::size_t columns) {
  const KavulState& s = kavulState;
  KavulGust& g = kavulGust;
  if (!g.MCQOK || g.MCQSLC != s.ISLC || g.MCQFRM.size() != columns) {
    g.MCQFRM.assign(columns, {});
    g.MCQSLC = s.ISLC;
    g.MCQOK = true;
  }
}

// Whether column X is to be formed and is not yet.
bool Unformed(const FormColumn& x, std::size_t columns, int nm) {
  const KavulState& s = kavulState;
  return x.own && s.NWLDOF >= 1 && x.at < columns &&
         kavulGust.MCQFRM[x.at].size() != FatIx(nm) * FatIx(nm + 1) / 2;
}

// The form of column X from the mode-shape rows ROWS, folded.
void FormOf(const FormColumn& x, std::span<const double> rows, int nm) {
  KavulState& s = kavulState;
  KavulGust& g = kavulGust;
  const int slot = s.ISLC + x.gc - 1;
  std::span<const float> load;
  if (s.WLOADV.holds(1, slot)) load = {&s.WLOADV(1, slot), FatIx(s.WLOADV.extent(0))};
  std::vector<double> full;
  ColumnForm(rows, nm, load, Column(g.NCOHR, x.f, x.c), Column(g.BLKCOH, x.f, x.c), Column(g.BLKSIZ, x.f, x.c),
             Column(g.BLKCOL, x.f, x.c), full);
  g.MCQFRM[x.at] = Folded(Column(s.MODPR, x.m), full, nm);
}

}  // namespace

void KwModalFormsMake(int threads, const std::function<void()>& beside) {
  const KavulState& s = kavulState;
  const auto alone = [&] {
    if (beside) beside();
  };
  if (s.NMODE < 1 || s.NWLDOF < 1) return alone();
  const int nm = s.NMODE;
  std::size_t columns = 0;
  std::vector<FormColumn> todo = FormColumns(columns);
  FormsFor(columns);
  std::erase_if(todo, [&](const FormColumn& x) { return !Unformed(x, columns, nm); });
  if (todo.empty()) return alone();
  const std::vector<double> rows = ShapeRows(nm);
  // Each form is written by one thread and read by none before all end.
  // A form that finds too little memory is left to be made where it is
  // needed, as it would have been without this.
  KwInThreadsBeside(
      todo.size(), threads,
      [&](std::size_t i) {
        try {
          FormOf(todo[i], rows, nm);
        } catch (const std::bad_alloc&) {
        }
      },
      alone);
}

void KWMCOH(int& ierr) {
  KavulState& s = kavulState;
  KavulGust& g = kavulGust;
  ierr = 0;
  if (s.NMODE < 1) return;
  const int nm = s.NMODE;
  // Formed at the first hot spot (or before the walk), used by the others.
  std::size_t columns = 0;
  const std::vector<FormColumn>& all = KnownFormColumns(columns);
  FormsFor(columns);
  std::vector<double> rows;
  const std::vector<double> pairs = AmplitudePairs(nm);
  // The columns with a term, their forms made first; the others' terms
  // are zero.
  std::vector<const FormColumn*> termed;
  std::vector<const std::vector<double>*> forms;
  termed.reserve(all.size());
  forms.reserve(all.size());
  for (const FormColumn& x : all) {
    if (!(x.own && s.NWLDOF >= 1 && x.at < columns)) {
      s.MODCOH(x.f, x.c, x.gc, x.m) = 0.0f;
      continue;
    }
    if (Unformed(x, columns, nm)) {
      if (rows.empty()) rows = ShapeRows(nm);
      FormOf(x, rows, nm);
    }
    termed.push_back(&x);
    forms.push_back(&g.MCQFRM[x.at]);
  }
  std::vector<float> terms(forms.size());
  HotSpotTerms(forms, pairs, terms);
  for (std::size_t i = 0; i < termed.size(); ++i) {
    const FormColumn& x = *termed[i];
    s.MODCOH(x.f, x.c, x.gc, x.m) = terms[i];
  }
}

void KWELEM(int mode, int& n1, int& n2, int& ielem, int ncon, int& ierr) {
  KavulState& s = kavulState;
  KavulFat& f = kavulFat;
  std::array<float, 4>& eb = kavulScf.EBDATA;
  auto data = [&](int index, int end) {
    auto d = [&](int w) { return s.ELDATA.holds(w, index) ? s.ELDATA(w, index) : 0.0f; };
    eb[1] = d(end == 1 ? 2 : 4);
    eb[2] = d(end == 1 ? 1 : 3);
    eb[3] = d(5);
  };
  ierr = 0;
  if (mode < 0) {
    f.EBRACE = {0, n1, n2, ielem, f.EBRACE[4]};
    return;
  }
  if (mode > 0) {
    if (ielem == 0) {
      ierr = -2;
      return;
    }
    const int ne = std::min(s.NELT, static_cast<int>(s.ELSNUM.size()));
    int pos = -1;
    KWIFND(std::span<const std::int32_t>(s.ELSNUM.p, FatIx(std::max(0, ne))), ne, ielem, 1, pos);
    if (pos < 1 || pos > ne || !s.ELSIDX.holds(pos)) {
      ierr = -1;
      return;
    }
    const int index = s.ELSIDX(pos);
    if (!s.ELTAB.holds(5, index)) {
      ierr = -1;
      return;
    }
    n1 = s.ELTAB(4, index);
    n2 = s.ELTAB(5, index);
    data(index, 1);
    f.EBRACE[4] = index;
    return;
  }
  ierr = -1;
  if (n1 == 0 || n2 == 0 || ncon == 0) return;
  // The first connection from N1 to N2 decides.
  const int i = s.JCON.holds(3, 1) ? KwConnectionAfter(n1, n2, ncon, 0) : 0;
  if (i == 0) return;
  const int index = s.JCON(3, i);
  if (!s.ELTAB.holds(5, index)) return;
  if (s.ELTAB(4, index) == n1 && s.ELTAB(5, index) == n2) data(index, 1);
  else if (s.ELTAB(4, index) == n2 && s.ELTAB(5, index) == n1) data(index, 2);
  else return;
  ielem = s.ELTAB(1, index);
  f.EBRACE = {0, n1, n2, ielem, index};
  ierr = 0;
}

}  // namespace kavul
