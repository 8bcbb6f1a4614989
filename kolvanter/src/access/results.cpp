// Member forces and node results of a result case: the six section forces
// of beam elements at positions along them and the six motions of a node,
// from the results interface file or, for cases the program computed
// itself (negative results-file index), from the model database; load
// combinations summed from their basic cases; node motions turned to the
// global axes.
//
// The readers keep what they read last (records of the results file, the
// member transformation, the load-case record) in the access layer's
// shared area; ResultsCacheReset forgets them all.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ds/settings/setlb.h"
#include "kolvanter/src/access/access.h"
#include "kolvanter/src/access/caches.h"
#include "kolvanter/src/access/resx.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/session/kvpara.h"
#include "numlib/veklib.h"
#include "startup/msg/notika.h"
#include "velkor/results/results.h"

namespace kolvanter::access {

// ---- polynomial fit -----------------------------------------------------------------

namespace {

// The inverse of the matrix whose row i holds x(i) to the powers n .. 0
// (column-major, n + 1 rows); false when it is singular.  Every series
// fitted through the same abscissae shares it.
using PowerInverse = std::array<float, 36>;
bool InvertPowers(std::int32_t n, std::span<const float> x, PowerInverse& inv) {
  const std::int32_t m = n + 1;
  std::array<float, 36> a{};
  std::array<float, 48> w{};
  std::array<std::int32_t, 6> ip{};
  for (std::int32_t i = 0; i < m; ++i)
    for (std::int32_t j = 0; j < m; ++j) {
      float p = 1.0f;
      for (std::int32_t e = 0; e < n - j; ++e) p *= x[static_cast<std::size_t>(i)];
      a[static_cast<std::size_t>(j * m + i)] = p;
    }
  const auto mm = static_cast<std::size_t>(m * m);
  std::int32_t st = 0;
  veklib::MTINV(std::span<const float>(a).first(mm), m, std::span<float>(inv).first(mm),
                std::span<float>(w).first(mm + 2 * static_cast<std::size_t>(m)),
                std::span<std::int32_t>(ip).first(static_cast<std::size_t>(m)), st);
  return st == 0;
}

void FitWithInverse(std::int32_t n, const PowerInverse& inv, std::span<const float> y,
                    std::span<float> coef) {
  const std::int32_t m = n + 1;
  const auto mm = static_cast<std::size_t>(m * m);
  veklib::MTMULT(std::span<const float>(inv).first(mm), y.first(static_cast<std::size_t>(m)),
                 coef.first(static_cast<std::size_t>(m)), m, m, 1);
}

}  // namespace

void POLFIT(std::int32_t n, std::span<const float> x, std::span<const float> y,
            std::span<float> coef, std::int32_t& status) {
  status = 0;
  if (n > 5) {
    status = -1;
    return;
  }
  PowerInverse inv{};
  if (!InvertPowers(n, x, inv)) {
    status = -2;
    return;
  }
  FitWithInverse(n, inv, y, coef);
}

void POLVAL(std::int32_t n, std::span<const float> coef, std::int32_t m, std::span<const float> x,
            std::span<float> out) {
  for (std::int32_t k = 0; k < m; ++k) {
    float s = 0.0f;
    for (std::int32_t j = 0; j <= n; ++j) {
      float p = 1.0f;
      for (std::int32_t e = 0; e < n - j; ++e) p *= x[static_cast<std::size_t>(k)];
      s += coef[static_cast<std::size_t>(j)] * p;
    }
    out[static_cast<std::size_t>(k)] = s;
  }
}

namespace {


// ---- caches ---------------------------------------------------------------------------

// The readers' caches, kept in the layer's shared area.
ResultsFileCache& fc = accessCaches.file;
ResultsNodeCache& nc = accessCaches.node;
ResultsStoredCache& sc = accessCaches.stored;
ResultsCombineCache& cc = accessCaches.combine;

// The specific text (already in the buffer when TEXT is empty), then the
// text of the results-file status, at level 3.
void EmitStatus(std::string_view text, int code) {
  if (!text.empty()) notika::MSGPUT(text);
  std::string t(60, ' ');
  velkor::EMSG73(code, t);
  notika::MSGPUT(strlib::Trimmed(t));
  notika::MSGUSE(3);
}

// Where the forces were being read: the element, the position IP and the
// result-file data in use.
void ForceContext(int ip) {
  notika::MSGPUT("Element $$$$$$$$ ");
  notika::MSGFIN(fc.elem);
  notika::MSGPUT("Position $$ ");
  notika::MSGFIN(ip);
  notika::MSGPUT("Result file $$$$$$$$$.");
  notika::MSGFIN(fc.file);
  notika::MSGPUT("Result case $$$$$$$$$.");
  notika::MSGFIN(fc.resCase);
  notika::MSGUSE(0);
  notika::MSGPUT("Force component definition $$$$$$$$$.");
  notika::MSGFIN(fc.forces);
  notika::MSGPUT("Result point distribution $$$$$$$$$.");
  notika::MSGFIN(fc.points);
  notika::MSGPUT("Internal coordinate $$$$$$$$$.");
  notika::MSGFIN(fc.ielcor);
  notika::MSGUSE(0);
}

// A results-file status CODE told with TEXT, and where it arose.
void ForceReport(std::string_view text, int code, int ip) {
  EmitStatus(text, code);
  ForceContext(ip);
}

void NotMatching(std::int32_t elem, std::int32_t ip, float xi) {
  notika::MSGPUT("KVGBLC Result point not matching.");
  notika::MSGPUT("Element $$$$$$$$ Position $$$$ coordinate $$$$$F$$$");
  notika::MSGFIN(elem);
  notika::MSGFIN(ip);
  notika::MSGFRE(xi);
  notika::MSGUSE(1);
}

// Reads the record of GROUP with the reference values KEY into BUF, its
// length into NWG; the results-file status.
int Read(std::string_view group, std::initializer_list<int> key, std::span<float> buf, int& nwg) {
  int ierr = 0;
  nwg = 0;
  const std::span<const int> k(key.begin(), key.size());
  velkor::GRES73(group, nwg, k, static_cast<int>(k.size()), buf, static_cast<int>(buf.size()), ierr);
  return ierr;
}

int Read(std::string_view group, std::initializer_list<int> key, std::span<float> buf) {
  int nwg = 0;
  return Read(group, key, buf, nwg);
}

// What the member-force reader keeps forgotten when a results file was
// opened or closed since it was read: the file under the index in hand may
// be another one now.
void ForgetClosedFiles() {
  const std::int64_t now = velkor::ResultsFileOpenings();
  if (now == fc.openings) return;
  const int file = fc.file;
  fc = ResultsFileCache{};
  fc.file = file;
  fc.openings = now;
}

// The record RVFORCES of case IRS and element EL into fc.rv, as far as it
// goes, from the records read lately when it is one of them; the
// results-file status.  Only a record read whole is kept, and only where
// the file's reads go through the buffer pool: a record read again out of
// the file's map costs no more than its kept copy, and the copies kept of
// records read once (a time-history run reads each of its steps once)
// only crowd the caches.
int ReadForces(int irs, int el) {
  if (fc.keepForces < 0) fc.keepForces = velkor::RecordsReadOutOfMap("RVFORCES") ? 0 : 1;
  if (fc.keepForces == 0) {
    int nwg = 0;
    return Read("RVFORCES", {irs, el}, fc.rv, nwg);
  }
  if (fc.records.empty()) fc.records.resize(kForceRecords);
  const std::size_t slot = ForceRecordSlot(irs, el);
  ForceRecord& kept = fc.records[slot];
  // The checks of a member read its element's cases in turn: the slot of
  // the next case (the one after this, as the slots of an element's cases
  // follow each other) is asked of the memory while this one is worked on.
  __builtin_prefetch(&fc.records[(slot + 1) % kForceRecords], 1);
  if (kept.irs != 0 && kept.irs == irs && kept.elem == el) {
    std::copy_n(kept.rv.begin(), kept.nwg, fc.rv.begin());
    return 0;
  }
  int nwg = 0;
  const int ierr = Read("RVFORCES", {irs, el}, fc.rv, nwg);
  if (ierr != 0 || irs == 0 || nwg < 0 || nwg > static_cast<int>(fc.rv.size())) return ierr;
  kept.irs = irs;
  kept.elem = el;
  kept.nwg = nwg;
  std::copy_n(fc.rv.begin(), nwg, kept.rv.begin());
  return 0;
}

// The slot of element EL among the elements read lately, emptied for it
// when it held another (element 0 is never kept).
ElementRecords& ElementSlot(int el) {
  if (fc.elements.empty()) fc.elements.resize(kElementSlots);
  ElementRecords& e = fc.elements[static_cast<std::uint32_t>(el) % kElementSlots];
  if (e.elem != el || el == 0) {
    e = ElementRecords{};
    e.elem = el;
  }
  return e;
}

// The RDPOINTS record of point distribution PID of element EL into B (zeros
// to begin with); the results-file status.
int ReadPoints(int pid, int el, std::array<float, 50>& b) {
  ElementRecords& e = ElementSlot(el);
  if (e.pointsKnown && e.pid == pid) {
    b = e.points;
    return e.pointsStatus;
  }
  b.fill(0.0f);
  const int ierr = Read("RDPOINTS", {pid, el}, b);
  if (ierr < 0) return ierr;
  e.pointsKnown = true;
  e.pid = pid;
  e.pointsStatus = ierr;
  e.points = b;
  return ierr;
}

// The axes of element EL as ELMCOS gives them, with its status.
void ElementAxes(int el, std::array<float, 12>& cos, std::int32_t& status) {
  ElementRecords& e = ElementSlot(el);
  if (e.axesKnown) {
    cos = e.axes;
    status = 0;
    return;
  }
  ELMCOS(el, cos, status);
  if (status != 0) return;
  e.axesKnown = true;
  e.axes = cos;
}

// The RDRESREF record of case IRS: its status, and in COMPLEX the complex
// flag that it gives when the status is 0.
int ReadCaseKind(int irs, int& complex) {
  const auto known = fc.cases.find(irs);
  if (known != fc.cases.end() && known->second.resRefKnown) {
    if (known->second.resRefStatus == 0) complex = known->second.complex;
    return known->second.resRefStatus;
  }
  std::array<float, 50> b{};
  const int ierr = Read("RDRESREF", {irs}, b);
  if (ierr < 0) return ierr;
  ResultCaseRecords& r = fc.cases[irs];
  r.resRefKnown = true;
  r.resRefStatus = ierr;
  if (ierr == 0) complex = r.complex = Nint(W(b, 6));
  return ierr;
}

// The RBLODCMB record of case IRS, as kept with the case, in COMB (none
// after a failed read); the results-file status.
int ReadCombination(int irs, const std::array<float, 100>*& comb) {
  comb = nullptr;
  const auto known = fc.cases.find(irs);
  if (known != fc.cases.end() && known->second.combKnown) {
    comb = &known->second.comb;
    return known->second.combStatus;
  }
  std::array<float, 100> read{};
  const int ierr = Read("RBLODCMB", {irs}, read);
  if (ierr < 0) return ierr;
  ResultCaseRecords& r = fc.cases[irs];
  r.combKnown = true;
  r.combStatus = ierr;
  r.comb = read;
  comb = &r.comb;
  return ierr;
}

// A combined matrix that turns the axial direction round is used with its
// diagonal negated.
void Unflip(std::array<float, 9>& t) {
  if (t[0] >= -0.99f) return;
  t[0] = -t[0];
  t[4] = -t[4];
  t[8] = -t[8];
}

// The coefficients of the polynomials through NP (1 ... 6) points of NV
// series (VALUE(point, series)), COEF(j + NP s) for power NP - 1 - j of
// series s, INV the inverse of their power matrix.  One inverse serves all
// the series: each fit is that inverse times its ordinates, as a fit of its
// own would give, and the sums are formed in the order of FitWithInverse.
template <class Value>
void FitCoefficients(const PowerInverse& inv, int np, int nv, const Value& value, std::span<float> coef) {
  const std::size_t m = static_cast<std::size_t>(np);
  std::array<float, 6> y{};
  for (int s = 0; s < nv; ++s) {
    for (std::size_t k = 0; k < m; ++k) y[k] = value(static_cast<int>(k), s);
    for (std::size_t j = 0; j < m; ++j) {
      float c = 0.0f;
      for (std::size_t l = 0; l < m; ++l) c = c + inv[l * m + j] * y[l];
      coef[static_cast<std::size_t>(s) * m + j] = c;
    }
  }
}

// The values of those NV polynomials at the point XI.  The sums and the
// powers of XI are formed in the order of POLVAL, so that every value is
// its to the bit; the powers serve every series.
void FitValues(std::span<const float> coef, int np, int nv, float xi, std::span<float> out) {
  const std::size_t m = static_cast<std::size_t>(np);
  std::array<float, 6> power{};
  for (std::size_t j = 0; j < m; ++j) {
    float p = 1.0f;
    for (std::size_t e = 0; e + 1 < m - j; ++e) p *= xi;
    power[j] = p;
  }
  for (int s = 0; s < nv; ++s) {
    float r = 0.0f;
    for (std::size_t j = 0; j < m; ++j) r += coef[static_cast<std::size_t>(s) * m + j] * power[j];
    out[static_cast<std::size_t>(s)] = r;
  }
}

template <class Value>
void FitAt(const PowerInverse& inv, int np, int nv, const Value& value, float xi, std::span<float> out) {
  std::array<float, 72> coef{};
  FitCoefficients(inv, np, nv, value, coef);
  FitValues(coef, np, nv, xi, out);
}

// Values of NV series at the point XI from NP stored abscissae: the exact
// point, else the polynomial through them.  False when no fit is possible.
template <class Value>
bool Interpolate(std::span<const float> xs, int np, int nv, const Value& value, float xi,
                 std::span<float> out) {
  for (int k = 0; k < np; ++k)
    if (std::fabs(xi - xs[static_cast<std::size_t>(k)]) < 0.001f) {
      for (int s = 0; s < nv; ++s) out[static_cast<std::size_t>(s)] = value(k, s);
      return true;
    }
  if (np < 1 || np > 6) return false;
  PowerInverse inv{};
  if (!InvertPowers(np - 1, xs, inv)) return false;
  FitAt(inv, np, nv, value, xi, out);
  return true;
}

void Zero(std::span<float> rf, std::span<float> cf, std::int32_t ip) {
  for (int k = 0; k < 6; ++k)
    if (static_cast<std::size_t>(6 * ip + k) < rf.size()) rf[static_cast<std::size_t>(6 * ip + k)] = 0.0f;
  for (int k = 0; k < 12; ++k)
    if (static_cast<std::size_t>(12 * ip + k) < cf.size()) cf[static_cast<std::size_t>(12 * ip + k)] = 0.0f;
}

// Forces of computed load cases stored in the model database.
void StoredForces(std::int32_t npt, std::span<const std::int32_t> elems, std::span<const float> rel,
                  std::int32_t ifile, std::int32_t irs, std::span<float> rf, std::span<float> cf,
                  std::int32_t& status) {
  fc.resCase = 0;
  dbx::DirGuard guard;
  if (!sc.known || sc.resCase != irs) {
    guard.set(1);
    const dbx::Fld firs = dbx::Resolve("RES.IRS"), fcpx = dbx::Resolve("RES.CPX");
    const std::int32_t rec = dbx::FindByNumber(firs, irs);
    if (rec <= 0) {
      sc.known = false;
      EmitStatus("Error reading Loadcase information.", 0);
      status = -1;
      return;
    }
    sc.resCase = irs;
    sc.complex = dbx::GetInt(fcpx, rec);
    sc.known = true;
  }
  guard.set(std::abs(ifile));
  static dbx::Cached keyField{"FRC.KEY"}, posField{"FRC.POS"}, vecField{"FRC.VEC"};
  const dbx::Fld key = keyField.get(), pos = posField.get(), vec = vecField.get();
  if (!key.ok() || !pos.ok() || !vec.ok()) {
    notika::MSGPUT("Error getting DS Identifier, Status $$$$$$$$ ");
    notika::MSGFIN(-1);
    notika::MSGUSE(3);
    status = -1;
    return;
  }
  const int nv = sc.complex == 1 ? 12 : 6;
  int missing = 0, cached = 0;
  std::vector<float> xs, vals;
  for (std::int32_t ip = 0; ip < npt; ++ip) {
    const std::int32_t el = elems[static_cast<std::size_t>(ip)];
    if (el != cached) {
      cached = el;
      std::array<std::int32_t, 2> k = {irs, el};
      const std::int32_t r = ds::DSKEYF("FRC.KEY", 2, k, "FORWARD", status);
      status = 0;
      if (r <= 0) {
        Zero(rf, cf, ip);
        cached = 0;
        ++missing;
        continue;
      }
      xs = dbx::GetReals(pos, r, 24);
      vals.assign(100, 0.0f);
      const auto v = dbx::GetReals(vec, r, 100);
      std::copy(v.begin(), v.end(), vals.begin());
    }
    const int np = static_cast<int>(xs.size());
    auto value = [&](int p, int s) {
      const std::size_t at = static_cast<std::size_t>(p * nv + s);
      return at < vals.size() ? vals[at] : 0.0f;
    };
    std::array<float, 12> out{};
    const float xi = rel[static_cast<std::size_t>(ip)];
    bool ok = false;
    bool exact = false;
    for (int p = 0; p < np && !exact; ++p)
      if (std::fabs(xi - xs[static_cast<std::size_t>(p)]) < 0.001f) exact = true;
    if (!exact && (np < 2 || !(xs.front() < -0.9f) || !(xs.back() > 0.9f))) {
      for (int s = 0; s < nv; ++s) out[static_cast<std::size_t>(s)] = np > 0 ? value(np - 1, s) : 0.0f;
      ok = np > 0;
    } else {
      ok = Interpolate(xs, np, nv, value, xi, out);
    }
    if (!ok) {
      Zero(rf, cf, ip);
      NotMatching(el, ip + 1, xi);
      ++missing;
      continue;
    }
    auto dst = nv == 12 ? cf.subspan(static_cast<std::size_t>(12 * ip), 12)
                        : rf.subspan(static_cast<std::size_t>(6 * ip), 6);
    std::copy_n(out.begin(), nv, dst.begin());
  }
  status = missing >= npt ? 2 : missing > 0 ? 1 : 0;
}

bool SwitchFile(int ifile, int& status) {
  if (ifile == fc.file && ifile == nc.file) return true;
  int in = ifile, out = ifile, ierr = 0;
  velkor::SRES73(in, "VELKOR", out, "VELKOR", 0, ierr);
  if (ierr != 0 && ierr != 7341) {
    status = ierr > 0 ? -ierr : ierr;
    return false;
  }
  // Only a switch that succeeded is remembered, so that a failed one is
  // tried again on the next call.
  ++accessCaches.fileSwitches;
  fc = ResultsFileCache{};
  fc.file = ifile;
  nc.file = ifile;
  nc.resCase = 0;
  nc.def = 0;
  return true;
}

// Forms the combined matrix of the element from TM and R: transpose(TM R).
std::array<float, 9> Combined(std::span<const float> tm, std::span<const float> r) {
  std::array<float, 9> m{};
  veklib::MTMULT(tm, r, m, 3, 3, 3);
  veklib::MTTRAN(m, 3);
  return m;
}

void Apply(std::span<float, 9> t, std::span<const float> in, std::span<float> out) {
  for (int i = 0; i < 3; ++i) {
    float s = 0.0f;
    for (int j = 0; j < 3; ++j) s += t[static_cast<std::size_t>(j * 3 + i)] * in[static_cast<std::size_t>(j)];
    out[static_cast<std::size_t>(i)] = s;
  }
}

}  // namespace

void ResultsCacheReset() {
  fc = ResultsFileCache{};
  nc = ResultsNodeCache{};
  sc = ResultsStoredCache{};
  cc = ResultsCombineCache{};
  // Another file may be current now: a scope's element table is made again.
  accessCaches.elementNumbers.built = false;
  accessCaches.caseRecords.cases.clear();
}

LoadCaseScope::LoadCaseScope() { ++accessCaches.caseRecords.scopes; }

LoadCaseScope::~LoadCaseScope() {
  LoadCaseRecordCache& kept = accessCaches.caseRecords;
  if (--kept.scopes > 0) return;
  kept = LoadCaseRecordCache{};
}

std::int32_t ResultsFileSwitches() { return accessCaches.fileSwitches; }

void AccessResetForTest() { accessCaches = AccessCaches{}; }

void KVGBLC(std::int32_t npt, std::span<const std::int32_t> elems, std::span<const float> rel,
            std::span<const float> tm, std::int32_t ifile, std::int32_t irs, std::span<float> rf,
            std::span<float> cf, std::int32_t& status, std::int32_t valuesAt) {
  status = 0;
  if (npt <= 0) {
    status = 2;
    return;
  }
  if (ifile < 0) return StoredForces(npt, elems, rel, ifile, irs, rf, cf, status);
  if (ifile != fc.file) {
    int st = 0;
    if (!SwitchFile(ifile, st)) {
      EmitStatus(" Error changing Loadset.", st);
      status = st;
      return;
    }
  }
  ForgetClosedFiles();
  int missing = 0;
  for (std::int32_t ip = 0; ip < npt; ++ip) {
    const int el = elems[static_cast<std::size_t>(ip)];
    bool fresh = false;
    if (!(el == fc.elem && irs == fc.elemCase)) {
      const int ierr = ReadForces(irs, el);
      if (ierr > 0) {
        Zero(rf, cf, ip);
        fc.elem = 0;
        ++missing;
        continue;
      }
      if (ierr < 0) {
        ForceReport(" Error reading Element forces.", ierr, ip + 1);
        status = ierr;
        return;
      }
      fc.elem = el;
      fc.elemCase = irs;
      fresh = true;
      fc.coefValid = false;
    }
    if (irs != fc.resCase) {
      const int ierr = ReadCaseKind(irs, fc.complex);
      if (ierr < 0) {
        ForceReport("Error reading Result case information.", ierr, ip + 1);
        status = ierr;
        return;
      }
      fc.resCase = irs;
      fc.coefValid = false;
    }
    if (fresh) {
      // The element loads of this element and case, when the case has a
      // load combination.
      const std::array<float, 100>* comb = nullptr;
      fc.loadsUsable = false;
      if (ReadCombination(irs, comb) == 0) {
        std::int32_t lst = 0;
        ELMLOD(el, *comb, fc.complex, fc.loads, lst);
        fc.loadsUsable = lst == 0;
      }
    }
    const int pid = Nint(W(fc.rv, 4));
    if (pid != fc.points || el != fc.pointsElem) {
      std::array<float, 50> b{};
      const int ierr = ReadPoints(pid, el, b);
      if (ierr < 0) {
        ForceReport("Error reading Result point definition.", ierr, ip + 1);
        status = ierr;
        return;
      }
      fc.points = pid;
      fc.pointsElem = el;
      fc.coefValid = false;
      const int packed = Nint(W(b, 7));
      const int n1 = packed / 10000, n2 = (packed % 10000) / 100, n3 = packed % 100;
      const int icor = Nint(W(b, 4));
      if (icor != fc.ielcor) {
        std::array<float, 20> c{};
        const int ie2 = Read("RDIELCOR", {icor}, c);
        if (ie2 < 0) {
          ForceReport("Error reading Internal coordinates", ie2, ip + 1);
          status = ie2;
          return;
        }
        fc.ielcor = icor;
        fc.fitState = 0;
        fc.npx = std::min(n3, 20);
        for (int k = 0; k < fc.npx; ++k) fc.xi[static_cast<std::size_t>(k)] = W(c, 4 + n1 + n2 + k);
      }
      fc.ntr = Nint(W(b, 8));
      fc.nblock = 10 + 4 * n1 * n2 * n3;
      fc.matrices.assign(b.begin(), b.end());
      fc.tValid = false;
      if (fc.ntr == 1) {
        std::array<float, 9> r{};
        for (int k = 0; k < 9; ++k) r[static_cast<std::size_t>(k)] = W(b, fc.nblock + k);
        fc.t = Combined(tm, r);
        fc.tValid = true;
      } else if (fc.ntr == 0) {
        // The element's own axes.
        std::array<float, 12> cos{};
        std::int32_t est = 0;
        ElementAxes(el, cos, est);
        if (est != 0) {
          // The element's own status is no results-file status: it has no
          // text of its own, only the place where it arose.
          notika::MSGPUT("Result transformation not defined.");
          notika::MSGADT(1, "Using element transformation failed.");
          notika::MSGUSE(3);
          if (est < 0) ForceContext(ip + 1);
          status = est > 0 ? 1 : est;
          return;
        }
        fc.t = Combined(tm, std::span<const float>(cos).first(9));
        fc.tValid = true;
      } else {
        // One matrix per point (or a count that fits nothing): formed per
        // point at store time.
        notika::MSGPUT("KVGBLC Result points has different transformations.");
        notika::MSGUSE(1);
      }
      if (fc.tValid) Unflip(fc.t);
    }
    const int did = Nint(W(fc.rv, 5));
    if (did != fc.forces) {
      std::array<float, 50> b{};
      const int ierr = Read("RDFORCES", {did}, b);
      if (ierr < 0) {
        ForceReport("Error reading Force component definition.", ierr, ip + 1);
        status = ierr;
        return;
      }
      fc.forces = did;
      fc.nfc = Nint(W(b, 3));
      fc.coefValid = false;
      fc.map.fill(0);
      static constexpr int kCodes[6] = {1, 2, 3, 10, 11, 12};
      for (int c = 1; c <= fc.nfc; ++c) {
        const int code = Nint(W(b, 3 + c));
        for (int k = 0; k < 6; ++k)
          if (kCodes[k] == code && c <= 6) fc.map[static_cast<std::size_t>(k)] = c;
      }
    }
    const bool cpx = fc.complex == 1;
    const int nv = cpx ? 12 : 6;
    auto value = [&](int p, int s) -> float {
      const int comp = s % 6, part = s / 6;
      const int c = fc.map[static_cast<std::size_t>(comp)];
      if (c == 0) return 0.0f;
      const int word = cpx ? 5 + 2 * fc.nfc * p + 2 * c - 1 + part : 5 + fc.nfc * p + c;
      return W(fc.rv, word);
    };
    const float xi = rel[static_cast<std::size_t>(ip)];
    // Only the position asked for is given its values (the others keep
    // what the caller's arrays hold); every other one is looked at all the
    // same, so that what is told and the status are as when all are asked
    // for.
    const bool wanted = valuesAt <= 0 || ip + 1 == valuesAt;
    std::array<float, 12> out{};
    bool ok = false;
    int exactPoint = -1;
    for (int k = 0; k < fc.npx; ++k)
      if (std::fabs(xi - fc.xi[static_cast<std::size_t>(k)]) < 0.001f) {
        exactPoint = k;
        break;
      }
    const bool perPoint = fc.ntr > 1;
    // The setting is read only when loads could serve the point.
    auto loadsExist = [] {
      std::int32_t v = 0;
      setlb::DAGEIC("ELEMENT LOADS EXIST", v);
      return v == 1;
    };
    bool fromLoads = false;
    if (exactPoint >= 0) {
      if (wanted)
        for (int s = 0; s < nv; ++s) out[static_cast<std::size_t>(s)] = value(exactPoint, s);
      ok = true;
    } else if (fc.npx == 3 && fc.loadsUsable && loadsExist()) {
      if (wanted) {
        std::array<float, 12> end1{};
        for (int s = 0; s < nv; ++s) end1[static_cast<std::size_t>(s)] = value(0, s);
        LODFRC(cpx ? 1 : 0, end1, xi, fc.loads.le, fc.loads, out);
      }
      ok = true;
      fromLoads = true;
    } else if (fc.npx == 3 && std::fabs(fc.xi[0] + 1.0f) < 0.001f && std::fabs(fc.xi[1]) < 0.001f &&
               std::fabs(fc.xi[2] - 1.0f) < 0.001f) {
      if (!perPoint) {
        const float l1 = (xi - 1.0f) * xi / 2.0f, l2 = 1.0f - xi * xi, l3 = (xi + 1.0f) * xi / 2.0f;
        if (wanted)
          for (int s = 0; s < nv; ++s)
            out[static_cast<std::size_t>(s)] = l1 * value(0, s) + l2 * value(1, s) + l3 * value(2, s);
        ok = true;
      }
    } else if (!perPoint && fc.npx >= 1 && fc.npx <= 6) {
      // No point of the element is at XI (above): the fit through them,
      // whose inverse serves every position and case of these points.
      if (fc.fitState == 0) fc.fitState = InvertPowers(fc.npx - 1, fc.xi, fc.fit) ? 1 : -1;
      ok = fc.fitState == 1;
      if (ok && wanted && !fc.coefValid) {
        // The fit's coefficients serve every position on the element.
        FitCoefficients(fc.fit, fc.npx, nv, value, fc.coef);
        fc.coefValid = true;
      }
      if (ok && wanted) FitValues(fc.coef, fc.npx, nv, xi, out);
    }
    if (!ok) {
      Zero(rf, cf, ip);
      NotMatching(el, ip + 1, xi);
      ++missing;
      continue;
    }
    std::array<float, 9> t = fc.t;
    if (perPoint) {
      // Forces from the loads start at point 1: its matrix turns them.
      const int k0 = fromLoads ? 0 : exactPoint;
      if (k0 < 0 || fc.ntr != fc.npx) {
        Zero(rf, cf, ip);
        NotMatching(el, ip + 1, xi);
        ++missing;
        continue;
      }
      if (wanted) {
        std::array<float, 9> r{};
        for (int k = 0; k < 9; ++k) r[static_cast<std::size_t>(k)] = W(fc.matrices, fc.nblock + 9 * k0 + k);
        t = Combined(tm, r);
        Unflip(t);
      }
    }
    if (!wanted) continue;
    for (int part = 0; part < (cpx ? 2 : 1); ++part)
      for (int half = 0; half < 2; ++half) {
        const std::size_t from = static_cast<std::size_t>(part * 6 + half * 3);
        // Turned straight into the caller's array: a copy of three values
        // just stored one by one waits for the stores to reach the cache.
        const auto dst = cpx ? cf.subspan(static_cast<std::size_t>(12 * ip) + from, 3)
                             : rf.subspan(static_cast<std::size_t>(6 * ip) + from, 3);
        Apply(t, std::span<const float>(out).subspan(from, 3), dst);
      }
  }
  status = missing >= npt ? 2 : missing > 0 ? 1 : 0;
}

// ---- node results -------------------------------------------------------------------------

void TRNDIS(std::int32_t inode, std::int32_t icpx, std::span<const std::int32_t> idof, std::int32_t n,
            std::span<float> values, std::int32_t& status) {
  status = 0;
  std::array<float, 30> b{};
  int ierr = Read("BNDOF", {inode}, b);
  if (ierr != 0 && ierr != 7304) {
    status = ierr > 0 ? -ierr : ierr;
    return;
  }
  const int itr = Nint(W(b, 3));
  if (itr == 0) return;
  std::array<float, 30> m{};
  ierr = Read("BNTRCOS", {itr}, m);
  if (ierr != 0 && ierr != 7304) {
    status = ierr > 0 ? -ierr : ierr;
    return;
  }
  const int parts = icpx != 0 ? 2 : 1;
  for (int part = 0; part < parts; ++part) {
    std::array<float, 3> u{}, r{};
    for (std::int32_t i = 0; i < n; ++i) {
      const int d = idof[static_cast<std::size_t>(i)];
      const float v = values[static_cast<std::size_t>(parts * i + part)];
      if (d >= 1 && d <= 3) u[static_cast<std::size_t>(d - 1)] = v;
      if (d >= 4 && d <= 6) r[static_cast<std::size_t>(d - 4)] = v;
    }
    std::array<float, 3> tu{}, tr{};
    for (int row = 0; row < 3; ++row) {
      float su = 0.0f, sr = 0.0f;
      for (int col = 0; col < 3; ++col) {
        const float t = W(m, 3 + 3 * row + col);
        su += t * u[static_cast<std::size_t>(col)];
        sr += t * r[static_cast<std::size_t>(col)];
      }
      tu[static_cast<std::size_t>(row)] = su;
      tr[static_cast<std::size_t>(row)] = sr;
    }
    for (std::int32_t i = 0; i < n; ++i) {
      const int d = idof[static_cast<std::size_t>(i)];
      float& v = values[static_cast<std::size_t>(parts * i + part)];
      if (d >= 1 && d <= 3) v = tu[static_cast<std::size_t>(d - 1)];
      if (d >= 4 && d <= 6) v = tr[static_cast<std::size_t>(d - 4)];
    }
  }
}

void NODRES(std::int32_t inode, std::int32_t kind, std::int32_t ifile, std::int32_t irs,
            std::span<float> r, std::span<float> c, std::int32_t& status) {
  if (ifile < 0 && kind >= 1 && kind <= 3) {
    fc.resCase = 0;
    nc.resCase = 0;
    dbx::DirGuard guard;
    guard.set(1);
    const dbx::Fld firs = dbx::Resolve("RES.IRS"), fcpx = dbx::Resolve("RES.CPX");
    std::int32_t ipos = 0, rec = -1;
    ds::DSKEYI(firs.tab, firs.fld, irs, ipos, rec);
    if (rec <= 0) {
      notika::MSGPUT("Loadcase $$$$$$$$ not found. Status $$$$$$$$ ");
      notika::MSGFIN(irs);
      notika::MSGFIN(ipos);
      notika::MSGUSE(2);
      status = -2;
      return;
    }
    const std::int32_t cpx = dbx::GetInt(fcpx, rec);
    guard.set(std::abs(ifile));
    static constexpr std::string_view kTab[3] = {"DIS", "VEL", "ACC"};
    const std::string t(kTab[kind - 1]);
    std::array<std::int32_t, 2> key = {irs, inode};
    std::int32_t st = 0;
    const std::int32_t frec = ds::DSKEYF(t + ".KEY", 2, key, "FORWARD", st);
    if (frec <= 0) {
      status = 1;
      return;
    }
    const auto v = dbx::GetReals(dbx::Resolve(t + ".VEC"), frec, 12);
    auto dst = cpx == 1 ? c : r;
    std::fill(dst.begin(), dst.end(), 0.0f);
    std::copy_n(v.begin(), std::min(v.size(), dst.size()), dst.begin());
    status = 0;
    return;
  }
  // A stored load case has no reactions.
  if (ifile < 0) {
    status = 1;
    return;
  }
  if (ifile != nc.file) {
    int st = 0;
    if (!SwitchFile(ifile, st)) {
      EmitStatus("Error changing Loadset.", st);
      status = st;
      return;
    }
  }
  static constexpr std::string_view kRec[4] = {"RVNODDIS", "RVNODVEL", "RVNODACC", "RVNODREA"};
  if (kind < 1 || kind > 4) {
    notika::MSGPUT("Error in input argument MTYP: $$$$ ");
    notika::MSGFIN(kind);
    notika::MSGUSE(3);
    return;
  }
  auto report = [&](std::string_view text, int code) {
    EmitStatus(text, code);
    notika::MSGPUT("Node $$$$$$$ ");
    notika::MSGFIN(inode);
    notika::MSGPUT("Result file $$$$$$$$$.");
    notika::MSGFIN(nc.file);
    notika::MSGPUT("Result case $$$$$$$$$.");
    notika::MSGFIN(nc.resCase);
    notika::MSGUSE(0);
    notika::MSGPUT("Displacement component definition $$$$$$$$$.");
    notika::MSGFIN(nc.def);
    notika::MSGPUT("Transformation $$$$$$$$$.");
    notika::MSGFIN(0);
    notika::MSGUSE(0);
    status = code;
  };
  nc.kind = kind;
  if (inode != 0 || irs != nc.resCase) {
    const int ierr = Read(kRec[kind - 1], {irs, inode}, nc.buf);
    if (ierr > 0 && ierr != 7304) {
      if (kind == 2 || kind == 3) {
        notika::MSGPUT(kind == 2 ? "Node without Velocities: $$$$$$$ " : "Node without Accelerations: $$$$$$$ ");
        notika::MSGFIN(inode);
        notika::MSGUSE(1);
      }
      status = 1;
      return;
    }
    if (ierr < 0) {
      if (kind == 4) {
        status = 1;
        return;
      }
      static constexpr std::string_view kErr[3] = {"Error reading Node Displacements.",
                                                   "Error reading Node Velocities.",
                                                   "Error reading Node Accelerations."};
      return report(kErr[kind - 1], ierr);
    }
  }
  if (irs != nc.resCase) {
    std::array<float, 50> b{};
    const int ierr = Read("RDRESREF", {irs}, b);
    if (ierr < 0) return report("Error reading Result case information.", ierr);
    if (ierr == 0) nc.complex = Nint(W(b, 6));
    nc.resCase = irs;
  }
  const std::string defRec = kind == 4 ? "RDNODREA" : "RDNODRES";
  const int did = Nint(W(nc.buf, 4));
  if (did != nc.def || defRec != nc.defRecord) {
    std::array<float, 50> b{};
    const int ierr = Read(defRec, {did}, b);
    if (ierr < 0) return report("Error reading Displacement component definition.", ierr);
    nc.def = did;
    nc.defRecord = defRec;
    nc.map.fill(0);
    const int ncomp = Nint(W(b, 3));
    for (int p = 1; p <= ncomp; ++p) {
      const int code = Nint(W(b, 3 + p));
      if (code >= 1 && code <= 6) nc.map[static_cast<std::size_t>(code - 1)] = p;
    }
  }
  const int w0 = kind == 4 ? 7 : 6;
  const int trans = Nint(W(nc.buf, kind == 4 ? 6 : 5));
  const bool cpx = nc.complex == 1;
  std::array<float, 12> v{};
  for (int k = 0; k < 6; ++k) {
    const int p = nc.map[static_cast<std::size_t>(k)];
    if (p == 0) continue;
    if (!cpx) {
      v[static_cast<std::size_t>(k)] = W(nc.buf, w0 - 1 + p);
    } else {
      v[static_cast<std::size_t>(k)] = W(nc.buf, w0 - 2 + 2 * p);
      v[static_cast<std::size_t>(k + 6)] = W(nc.buf, w0 - 1 + 2 * p);
    }
  }
  if (trans == 1) {
    static constexpr std::int32_t kDof[6] = {1, 2, 3, 4, 5, 6};
    for (int part = 0; part < (cpx ? 2 : 1); ++part) {
      std::int32_t st = 0;
      TRNDIS(inode, 0, kDof, 6, std::span<float>(v).subspan(static_cast<std::size_t>(6 * part), 6), st);
      if (st != 0) {
        status = st;
        return;
      }
    }
  }
  auto dst = cpx ? c : r;
  std::fill(dst.begin(), dst.end(), 0.0f);
  std::copy_n(v.begin(), std::min<std::size_t>(cpx ? 12 : 6, dst.size()), dst.begin());
}

// ---- combination ----------------------------------------------------------------------------

void CMBADD(std::int32_t n, std::int32_t itypin, std::span<const float> rin, float factor,
            float phase, std::int32_t itypout, std::span<float> rout, std::int32_t& status) {
  status = 0;
  if (n < 1) {
    status = -1;
    return;
  }
  if (itypin < 0 || itypin > 2) {
    status = -2;
    return;
  }
  if (itypout < 0 || itypout > 2) {
    status = -3;
    return;
  }
  const float cs = std::cos(phase), sn = std::sin(phase);
  for (std::int32_t i = 0; i < n; ++i) {
    const std::size_t k = static_cast<std::size_t>(i), nn = static_cast<std::size_t>(n);
    float x = 0.0f, y = 0.0f;
    if (itypin == 0) x = rin[k];
    if (itypin == 1) {
      x = rin[2 * k];
      y = rin[2 * k + 1];
    }
    if (itypin == 2) {
      x = rin[k];
      y = rin[nn + k];
    }
    const float re = x * cs * factor - y * sn * factor;
    const float im = x * sn * factor + y * cs * factor;
    if (itypout == 0) rout[k] += re;
    if (itypout == 1) {
      rout[2 * k] += re;
      rout[2 * k + 1] += im;
    }
    if (itypout == 2) {
      rout[k] += re;
      rout[nn + k] += im;
    }
  }
}

namespace {

// The load-case fields every force read takes, resolved once per
// directory and schema (the member checks read them per member and case).
CaseData ReadRecord(std::int32_t ires) {
  dbx::DirGuard guard;
  guard.set(1);
  auto& h = accessCaches.loadcase;
  CaseData d;
  d.name = dbx::GetText(h.nam.get(), ires, 8);
  d.cpx = dbx::GetInt(h.cpx.get(), ires);
  d.cal = dbx::GetInt(h.cal.get(), ires);
  d.cnb = dbx::GetInt(h.cnb.get(), ires);
  d.rif = dbx::GetInt(h.rif.get(), ires);
  d.irs = dbx::GetInt(h.irs.get(), ires);
  return d;
}

CaseData ReadCase(std::int32_t ires) {
  LoadCaseRecordCache& kept = accessCaches.caseRecords;
  if (kept.scopes <= 0) return ReadRecord(ires);
  const auto at = kept.cases.find(ires);
  if (at != kept.cases.end()) return at->second;
  return kept.cases.emplace(ires, ReadRecord(ires)).first->second;
}

struct Basic {
  std::int32_t rec = 0;
  float factor = 0.0f, phase = 0.0f;
};

std::vector<Basic> Basics(std::int32_t ires, std::int32_t cnb) {
  dbx::DirGuard guard;
  guard.set(1);
  const auto recs = dbx::GetDynInts(dbx::Resolve("RES.CNM"), ires);
  const auto facs = dbx::GetDynReals(dbx::Resolve("RES.CFC"), ires);
  const auto phs = dbx::GetDynReals(dbx::Resolve("RES.CPH"), ires);
  std::vector<Basic> v;
  for (std::int32_t k = 0; k < cnb; ++k) {
    const std::size_t i = static_cast<std::size_t>(k);
    v.push_back({i < recs.size() ? recs[i] : 0, i < facs.size() ? facs[i] : 0.0f,
                 i < phs.size() ? phs[i] : 0.0f});
  }
  return v;
}

void Lines3(std::string_view first, std::string_view comb, std::string_view basic) {
  notika::MSGPUT(first);
  notika::MSGPUT("Load combination: $$$$$$$$$$$$");
  notika::MSGFTX(comb);
  notika::MSGPUT("Basic loadcase:   $$$$$$$$$$$$");
  notika::MSGFTX(basic);
  notika::MSGUSE(2);
}

// Adds N values of basic case B into the combination's sums by the rules of
// combination; false (status -2, reported) for a case that cannot enter.
bool AddBasic(std::int32_t n, const CaseData& comb, const CaseData& b, const Basic& k,
              std::span<const float> real, std::span<const float> split, std::span<float> rsum,
              std::span<float> csum, std::int32_t& status) {
  if (b.cpx != 0 && b.cpx != 1) {
    Lines3("Illegal load combination detected:", comb.name, b.name);
    status = -2;
    return false;
  }
  if (b.cpx == 1) {
    if (comb.cpx == 0 || comb.cpx == 3) {
      CMBADD(n, 2, split, k.factor, k.phase, 0, rsum, status);
    } else if (comb.cpx == 1 || comb.cpx == 2) {
      CMBADD(n, 2, split, k.factor, 0.0f, 2, csum, status);
    } else {
      // A complex case in a combination of another kind would be lost.
      Lines3("Illegal load combination detected:", comb.name, b.name);
      status = -2;
      return false;
    }
  } else if (b.cal == 10) {
    CMBADD(n, 0, real, k.factor, 0.0f, 2, csum, status);
  } else if (comb.cal == 106 && comb.cpx == 1) {
    CMBADD(n, 0, real, k.factor, k.phase, 2, csum, status);
  } else {
    CMBADD(n, 0, real, k.factor, k.phase, 0, rsum, status);
  }
  return true;
}

}  // namespace

void KVGRES(std::int32_t npos, std::span<const std::int32_t> ielm, std::span<const float> rpos,
            std::int32_t imem, std::int32_t ires, std::int32_t& ical, std::int32_t& icpx,
            std::span<char> name, std::span<float> rf, std::span<float> cf, std::int32_t& status) {
  KVGRES(npos, ielm, rpos, imem, ires, ical, icpx, name, rf, cf, status, 0);
}

void KVGRES(std::int32_t npos, std::span<const std::int32_t> ielm, std::span<const float> rpos,
            std::int32_t imem, std::int32_t ires, std::int32_t& ical, std::int32_t& icpx,
            std::span<char> name, std::span<float> rf, std::span<float> cf, std::int32_t& status,
            std::int32_t valuesAt) {
  const std::size_t n = static_cast<std::size_t>(std::clamp(npos, 0, session::kMaxPositions));
  std::fill(rf.begin(), rf.begin() + static_cast<std::ptrdiff_t>(std::min(rf.size(), 6 * n)), 0.0f);
  std::fill(cf.begin(), cf.begin() + static_cast<std::ptrdiff_t>(std::min(cf.size(), 12 * n)), 0.0f);
  status = 0;
  if (ires == -1) {
    status = -1;
    return;
  }
  const CaseData comb = ReadCase(ires);
  strlib::AssignPadded(name, comb.name);
  ical = comb.cal;
  icpx = comb.cpx;
  MemberAxes& axes = cc.axes[static_cast<std::uint32_t>(imem) % kMemberAxesSlots];
  if (imem != axes.mem || ds::DsSchemaGeneration() != axes.gen) {
    static dbx::Cached cosField{"MEM.COS"};
    const auto cos = dbx::GetReals(cosField.get(), imem, 12);
    axes.tm.fill(0.0f);
    std::copy_n(cos.begin(), std::min<std::size_t>(9, cos.size()), axes.tm.begin());
    veklib::MTTRAN(axes.tm, 3);
    axes.mem = imem;
    axes.gen = ds::DsSchemaGeneration();
  }
  const std::array<float, 9>& tm = axes.tm;
  if (comb.cnb == 0) {
    KVGBLC(npos, ielm, rpos, tm, comb.rif, comb.irs, rf, cf, status, valuesAt);
    if (status != 0 && comb.cal == 10) {
      notika::MSGPUT("No member forces found for earthquake loadcase $$$$$$$$$$$$");
      notika::MSGFTX(comb.name);
      notika::MSGUSE(2);
      status = -3;
    }
    return;
  }
  std::vector<float> real(6 * session::kMaxPositions), split(12 * session::kMaxPositions);
  bool someMissing = false;
  for (const Basic& k : Basics(ires, comb.cnb)) {
    std::fill(real.begin(), real.end(), 0.0f);
    std::fill(split.begin(), split.end(), 0.0f);
    const CaseData b = ReadCase(k.rec);
    std::int32_t st = 0;
    KVGBLC(npos, ielm, rpos, tm, b.rif, b.irs, real, split, st, valuesAt);
    if (st != 0 && b.cal == 10) {
      Lines3("No member forces calculated for earthquake loadcase", comb.name, b.name);
      status = -3;
      return;
    }
    if (st < 0 || st == 2) {
      status = st;
      return;
    }
    someMissing = someMissing || st == 1;
    for (std::size_t j = 0; j < n; ++j)
      if (!AddBasic(6, comb, b, k, std::span<const float>(real).subspan(6 * j, 6),
                    std::span<const float>(split).subspan(12 * j, 12), rf.subspan(6 * j, 6),
                    cf.subspan(12 * j, 12), status))
        return;
  }
  // Positions that a basic case could not serve stay without its share:
  // the caller is told.
  if (status == 0 && someMissing) status = 1;
}

void GTRES(std::int32_t inode, std::int32_t ires, std::int32_t kind, std::int32_t& ical,
           std::int32_t& icpx, std::span<char> name, std::span<float> r, std::span<float> c,
           std::int32_t& status) {
  std::fill(r.begin(), r.end(), 0.0f);
  std::fill(c.begin(), c.end(), 0.0f);
  status = 0;
  if (ires == -1) {
    status = -1;
    return;
  }
  std::int32_t count = 0;
  {
    dbx::DirGuard guard;
    guard.set(1);
    ds::DSNREC(dbx::Resolve("RES").tab, count);
  }
  if (ires != cc.res || count != cc.resCount) {
    cc.nodeCase = ReadCase(ires);
    cc.res = ires;
    cc.resCount = count;
  }
  const CaseData comb = cc.nodeCase;
  strlib::AssignPadded(name, comb.name);
  ical = comb.cal;
  icpx = comb.cpx;
  static constexpr std::string_view kFound[3] = {"No displacements found for earthquake loadcase $$$$$$$$$$$$",
                                                 "No velocities found for earthquake loadcase $$$$$$$$$$$$",
                                                 "No accelerations found for earthquake loadcase $$$$$$$$$$$$"};
  static constexpr std::string_view kCalc[3] = {"No displacements calculated for earthquake loadcase",
                                                "No velocities calculated for earthquake loadcase",
                                                "No accelerations calculated for earthquake loadcase"};
  if (comb.cnb == 0) {
    std::int32_t st = 0;
    NODRES(inode, kind, comb.rif, comb.irs, r, c, st);
    if (st == 1 && (kind == 4 || kind == 1)) {
      status = 1;
      return;
    }
    if (st != 0 && comb.cal == 10) {
      if (kind >= 1 && kind <= 3) {
        notika::MSGPUT(kFound[kind - 1]);
        notika::MSGFTX(comb.name);
      } else {
        notika::MSGPUT(comb.name);
      }
      notika::MSGUSE(2);
      status = -3;
      return;
    }
    if (st != 0) status = -4;
    return;
  }
  for (const Basic& k : Basics(ires, comb.cnb)) {
    std::array<float, 6> real{};
    std::array<float, 12> split{};
    const CaseData b = ReadCase(k.rec);
    std::int32_t st = 0;
    NODRES(inode, kind, b.rif, b.irs, real, split, st);
    if (st == 1 && (kind == 4 || kind == 1)) {
      if (b.cal == 10) {
        Lines3("Support reactions not available for earthquake loadcase", comb.name, b.name);
        status = -3;
        return;
      }
      status = 1;
      return;
    }
    if (st != 0 && b.cal == 10) {
      Lines3(kind >= 1 && kind <= 3 ? kCalc[kind - 1] : kCalc[0], comb.name, b.name);
      status = -3;
      return;
    }
    if (st != 0) {
      status = st;
      return;
    }
    if (!AddBasic(6, comb, b, k, real, split, r, c, status)) return;
  }
}

void MODRES(std::string_view name, std::int32_t ld, std::int32_t& nmod, std::span<float> period,
            std::span<float> mlf) {
  nmod = 0;
  dbx::Fld rif, irs, atr, ref, nam;
  {
    dbx::DirGuard guard;
    guard.set(1);
    rif = dbx::Resolve("RES.RIF");
    irs = dbx::Resolve("RES.IRS");
    atr = dbx::Resolve("RES.ATR");
    ref = dbx::Resolve("RES.REF");
    nam = dbx::Resolve("RES.NAM");
  }
  std::int32_t st = 0;
  KSTMOD(name, 1, st);
  if (st == -1) return;
  bool full = false;
  for (;;) {
    std::int32_t rec = -1;
    MODSEL(rec);
    if (rec <= 0) break;
    if (nmod >= ld) {
      full = true;
      continue;
    }
    const std::size_t row = static_cast<std::size_t>(nmod);
    ++nmod;
    std::int32_t file = 0, rcase = 0;
    std::string mode;
    {
      dbx::DirGuard guard;
      guard.set(1);
      file = dbx::GetInt(rif, rec);
      rcase = dbx::GetInt(irs, rec);
      mode = dbx::GetText(nam, rec, 8);
      const auto codes = dbx::GetInts(atr, rec, 50);
      const auto values = dbx::GetReals(ref, rec, 50);
      for (std::size_t i = 0; i < codes.size() && i < values.size(); ++i)
        if (codes[i] == 1 && row < period.size()) period[row] = values[i];
    }
    // The factors of the mode, by the degrees of freedom its definition
    // names; a mode whose records cannot be read gets a row of zeros.
    std::array<float, 50> fac{}, def{};
    int sw = 0;
    bool read = SwitchFile(file, sw) && Read("RDMLFACT", {rcase}, fac) == 0;
    read = read && Read("RDNODRES", {Nint(W(fac, 3))}, def) == 0;
    auto at = [&](int c) -> float* {
      const std::size_t k = static_cast<std::size_t>(c - 1) * static_cast<std::size_t>(ld) + row;
      return k < mlf.size() ? &mlf[k] : nullptr;
    };
    if (!read) {
      for (int c = 1; c <= 6; ++c)
        if (float* m = at(c)) *m = 0.0f;
      notika::MSGPUT("Mode shape $$$$$$$$ has no modal load factors");
      notika::MSGFTX(mode);
      notika::MSGUSE(1);
      continue;
    }
    // The codes follow the header (length, number, count) of the definition.
    const int last = std::min(47, 3 + Nint(W(def, 3)));
    for (int i = 4; i <= last; ++i) {
      const int c = Nint(W(def, i));
      if (c >= 1 && c <= 6)
        if (float* m = at(c)) *m = W(fac, i);
    }
  }
  MODEND();
  if (full) {
    notika::MSGPUT("Only the first $$$$ mode shapes are used.");
    notika::MSGFIN(ld);
    notika::MSGUSE(1);
  }
}

}  // namespace kolvanter::access
