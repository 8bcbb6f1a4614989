// The deterministic fatigue of a run: the wave directions with their
// design waves read once per run, the stress range of every wave at every
// hot spot from the result cases of the wave's steps through the
// structure, and the damage of each direction's long-term range
// distribution in 100 blocks on a logarithmic scale of the number of
// waves.
//
// A direction's occurrences NW(i) are read as: NW(1) the total number of
// waves, NW(1) - NW(i) the number of waves whose range reaches SR(i).
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "ds/settings/setlb.h"
#include "kolvanter/src/access/access.h"
#include "kolvanter/src/checks/jntdata.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/fatigue/nonspectral.h"
#include "kolvanter/src/fatigue/stochastic.h"
#include "kolvanter/src/rowstore/rowstore.h"
#include "kolvanter/src/session/kvpara.h"
#include "kolvanter/src/stress/stress.h"
#include "kolvanter/src/session/kvunit.h"
#include "numlib/numconst.h"
#include "platform/fio/edit.h"
#include "platform/fio/fio.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"

namespace kolvanter::fatigue {

namespace {

using stress::kvfsar;
using stress::safac;
using transfer::kDetDirections;
using transfer::kDetSteps;
using transfer::kDetWaves;
using transfer::kvfati;

constexpr float kDetBig = 1.7014118e38f;
constexpr float kDetDegrees = 180.0f / numlb::kPiSingle;
constexpr int kDetBlocks = 100;

// The deterministic wave direction fields, resolved once.
struct DetFields {
  dbx::Cached dir{"DWD.DIR"}, ang{"DWD.ANG"}, res{"DWD.RES"}, occ{"DWD.OCC"}, nst{"DWD.NST"}, daf{"DWD.DAF"};
};
DetFields detFields;

// LINES at level 2; the set-up cannot go on.
std::int32_t DetRefuse(std::initializer_list<std::string_view> lines) {
  for (std::string_view l : lines) notika::MSGPUT(l);
  notika::MSGUSE(2);
  return -1;
}

// A direction whose data do not fit the damage tables, at HEADING radians.
std::int32_t DetRefuseDirection(std::string_view what, float heading) {
  notika::MSGPUT(std::string(what) + " for wave direction $$$$$F$$");
  notika::MSGFRE(heading * kDetDegrees);
  return DetRefuse({"Cannot perform a fatigue analysis"});
}

// One direction from its record.
std::int32_t ReadDirection(std::int32_t rec, DeterministicDirection& d) {
  DetFields& f = detFields;
  d.heading = dbx::GetReal(f.ang.get(), rec);
  d.results = dbx::GetInts(f.res.get(), rec, transfer::kDetResults);
  const std::vector<float> occ = dbx::GetReals(f.occ.get(), rec, kDetWaves);
  const std::vector<std::int32_t> nst = dbx::GetInts(f.nst.get(), rec, kDetWaves);
  const std::vector<float> daf = dbx::GetReals(f.daf.get(), rec, kDetWaves);
  d.waves = static_cast<std::int32_t>(daf.size());
  std::size_t steps = 0;
  for (std::size_t w = 0; w < daf.size(); ++w) {
    d.occurrence[w] = w < occ.size() ? occ[w] : 0.0f;
    d.steps[w] = w < nst.size() ? std::max(nst[w], 0) : 0;
    d.daf[w] = daf[w];
    if (d.steps[w] > kDetSteps) return DetRefuseDirection("A wave has more than 36 steps", d.heading);
    steps += static_cast<std::size_t>(d.steps[w]);
  }
  if (steps > d.results.size())
    return DetRefuseDirection("More wave steps than result cases", d.heading);
  if (d.occurrence[0] < 0.1f) {
    notika::MSGPUT("Number of individual waves have not been defined");
    notika::MSGPUT("Fatigue analysis not performed for wave direction $$$$$F$$");
    notika::MSGFRE(d.heading * kDetDegrees);
    notika::MSGUSE(1);
    d.occurrence[0] = 0.0f;
  }
  d.weight = d.occurrence[0];
  return 0;
}

// Half away from zero, as the block counts are rounded.
double DetRound(double v) { return v < 0.0 ? -std::floor(0.5 - v) : std::floor(v + 0.5); }

// log10 of the cycles to failure of range S (log10 S = LAM) on the
// segmented curve SN, or false when the range does no damage.
bool CyclesToFailure(std::span<const float> sn, float s, double lam, double& logn) {
  const float m1 = sn[0], s12 = sn[1], a1 = sn[3], m2 = sn[4], s23 = sn[5], a2 = sn[7], m3 = sn[8],
              a3 = sn[9];
  if (s >= s12 || (m2 == m1 && s23 == 0.0f)) {
    logn = a1 - m1 * lam;
  } else if (m2 == 0.0f) {
    return false;
  } else if (s >= s23 || m3 == m2) {
    logn = a2 - m2 * lam;
  } else if (m3 == 0.0f) {
    return false;
  } else {
    logn = a3 - m3 * lam;
  }
  return true;
}

// The largest and smallest of NST stresses (first on a tie) as a range.
float StepRange(const std::vector<std::array<float, session::kMaxHotSpots>>& s, int nst, int h) {
  if (nst < 1) return 0.0f;
  int imax = 0, imin = 0;
  const std::size_t hi = static_cast<std::size_t>(h - 1);
  for (int t = 1; t < nst; ++t) {
    const float v = s[static_cast<std::size_t>(t)][hi];
    if (v > s[static_cast<std::size_t>(imax)][hi]) imax = t;
    if (v < s[static_cast<std::size_t>(imin)][hi]) imin = t;
  }
  return s[static_cast<std::size_t>(imax)][hi] - s[static_cast<std::size_t>(imin)][hi];
}

bool DetActive(int h, int p) { return kvfsar.icfl[stress::FlagAt(h, p)] != 0; }

// ---- the dumps of the dump file: every line of a record after 5 blanks --------------
namespace fio = platform::fio;

// The deterministic dump items: hot-spot stress ranges, damage per
// direction, damage per hot spot.
bool DetDump(int item) { return strlib::IsTrue(session::kvunit.ldmp[static_cast<std::size_t>(item + 5)]); }
void DumpLine(std::string_view text, int unit = FatigueDumpUnit()) { fio::WriteLine(unit, "     " + std::string(text)); }
void DumpEmpty() { fio::WriteLine(FatigueDumpUnit(), " "); }
void DumpTitle(std::string_view title) {
  DumpLine(title);
  DumpLine(std::string(title.size(), '-'));
}
std::string DumpMember(std::string_view member, int p) {
  return "Member " + std::string(member) + " Position" + fio::EditI(p, 3);
}
void DumpMemberLine(std::string_view member, int p, int h) {
  DumpLine(DumpMember(member, p) + " Hotspot" + fio::EditI(h, 3));
  DumpEmpty();
}
// VALUES eight to a line, each as FORM makes it.
template <typename Form>
void DumpRows(std::size_t n, Form form) {
  for (std::size_t i = 0; i < n; i += 8) {
    std::string line;
    for (std::size_t j = i; j < std::min(n, i + 8); ++j) line += form(j);
    DumpLine(line);
  }
}
std::string DumpE(double v) { return fio::EditE(v, 12, 3); }

// The heading of the stress-range distribution records.
constexpr std::string_view kSrdHeading = "Member     Pos HotSp     Wavedir Waveno       S range    Exceedence";

// The long-term stress-range distribution of hot spot H, to the
// exceedance file and, for the position's worst hot spot, to the dump
// file: per direction the range and the waves reaching it of every wave,
// then all directions together in falling order of range, each count
// raised by the largest counts of the larger ranges of every direction.
void DumpDistribution(std::string_view member, int p, int h, bool worst,
                      const std::vector<std::array<std::array<float, session::kMaxHotSpots>, kDetWaves>>& range) {
  const std::vector<DeterministicDirection>& dirs = kvfati.det;
  const std::size_t hi = static_cast<std::size_t>(h - 1);
  const auto record = [&](float angle, int index, float s, float n) {
    const std::string r = std::string(member) + fio::EditI(p, 6) + fio::EditI(h, 6) + fio::EditF(angle, 12, 3) +
                          fio::EditI(index, 6) + " " + fio::EditE(s, 14, 7) + fio::EditE(n, 14, 7);
    DumpLine(r, FatigueExceedanceUnit());
    if (worst) DumpLine(r);
  };
  struct Entry {
    float range, count;
    std::size_t direction;
  };
  std::vector<Entry> list;
  float total = 0.0f;
  for (std::size_t d = 0; d < dirs.size(); ++d) {
    if (dirs[d].weight < numlb::kEpsSingle) continue;
    const float angle = dirs[d].heading * kDetDegrees;
    for (int w = 0; w < dirs[d].waves; ++w) {
      const std::size_t wi = static_cast<std::size_t>(w);
      const float n = w == 0 ? 1.0f : dirs[d].occurrence[0] - dirs[d].occurrence[wi];
      const float s = range[d][wi][hi];
      record(angle, w + 1, s, n);
      const auto at = std::find_if(list.begin(), list.end(), [s](const Entry& e) { return e.range < s; });
      list.insert(at, Entry{s, n, d});
    }
    record(angle, 999, 0.0f, dirs[d].occurrence[0]);
    total += dirs[d].occurrence[0];
  }
  std::vector<float> combined(list.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    combined[i] = list[i].count;
    if (i == 0) continue;
    for (std::size_t e = 0; e < dirs.size(); ++e) {
      float largest = 0.0f;
      for (std::size_t j = 0; j < i; ++j) {
        if (list[j].direction != e) continue;
        if (e == list[i].direction && !(list[j].count > list[i].count)) continue;
        largest = std::max(largest, list[j].count);
      }
      combined[i] += largest;
    }
  }
  for (std::size_t i = 0; i < list.size(); ++i)
    record(999.0f, static_cast<int>(i + 1), list[i].range, combined[i]);
  record(999.0f, 999, 0.0f, total);
}

// The ranges of every wave and direction of hot spot H.
void DumpRanges(std::string_view member, int p, int h,
                const std::vector<std::array<std::array<float, session::kMaxHotSpots>, kDetWaves>>& range) {
  const std::vector<DeterministicDirection>& dirs = kvfati.det;
  DumpEmpty();
  DumpTitle("Hotspot stress range (max-min)");
  DumpEmpty();
  DumpMemberLine(member, p, h);
  DumpLine("    Wave no.         ");
  DumpLine("   Direction");
  DumpRows(dirs.size(), [&](std::size_t d) { return fio::EditF(dirs[d].heading * kDetDegrees, 12, 3); });
  DumpEmpty();
  for (std::size_t w = 0; w < static_cast<std::size_t>(kDetWaves); ++w) {
    DumpLine(fio::EditI(static_cast<std::int64_t>(w + 1), 12));
    DumpRows(dirs.size(), [&](std::size_t d) {
      return fio::EditE(range[d][w][static_cast<std::size_t>(h - 1)], 12, 3, 0, 1);
    });
  }
}

// The damage of each direction at hot spot H of total damage D.
void DumpDirections(std::string_view member, int p, int h, std::span<const float> dd, float d) {
  const std::vector<DeterministicDirection>& dirs = kvfati.det;
  DumpTitle("Damage per direction");
  DumpMemberLine(member, p, h);
  if (d <= numlb::kEpsSingle) {
    DumpEmpty();
    DumpLine("Damage is zero for this hotspot");
    DumpEmpty();
    return;
  }
  DumpLine(" Dir    Angle      N.o.waves    Damage     Fraction  ");
  DumpEmpty();
  for (std::size_t i = 0; i < dirs.size(); ++i)
    DumpLine(fio::EditI(static_cast<std::int64_t>(i + 1), 5) + fio::EditF(dirs[i].heading * kDetDegrees, 12, 3) +
             DumpE(dirs[i].weight) + DumpE(dd[i]) + DumpE(dd[i] / d));
}

// The hot-spot stresses of position P for result case RES, its forces
// turned to its brace axis.
std::int32_t ReadStepStresses(const DamageInput& in, int p, std::int32_t res, std::span<float> s) {
  std::vector<float> rf(6 * static_cast<std::size_t>(std::max(in.npos, 1)));
  if (const std::int32_t st = MemberForces(in, res, rf); st != 0) return st;
  const std::size_t pi = static_cast<std::size_t>(p - 1);
  std::span<float> f(rf.data() + 6 * pi, 6);
  const float rot = pi < in.rotation.size() ? in.rotation[pi] : 0.0f;
  const float xi = kvfsar.xi[pi];
  // An element that runs against the member turns the other way round.
  if ((p <= 2 && xi > 0.999f) || (p >= in.npos - 1 && xi < -0.999f)) {
    checks::ROTFRC(-rot, f);
    f[2] = -f[2];
    f[5] = -f[5];
  } else {
    checks::ROTFRC(rot, f);
  }
  HotSpotStresses(p, f, s);
  return 0;
}

}  // namespace

std::int32_t MemberForces(const DamageInput& in, std::int32_t res, std::span<float> forces) {
  const std::size_t np = static_cast<std::size_t>(std::max(in.npos, 1));
  std::vector<float> rf(6 * np), cf(12 * np);
  std::int32_t ical = 0, icpx = 0, st = 0;
  strlib::FText<8> name;
  access::KVGRES(in.npos, kvfsar.ielem, kvfsar.xi, in.imem, res, ical, icpx, name.span(), rf, cf, st);
  if (st != 0) return st;
  std::copy_n(rf.begin(), std::min(rf.size(), forces.size()), forces.begin());
  return 0;
}

void HotSpotStresses(int p, std::span<const float> f, std::span<float> s) {
  const int nhs = std::clamp(kvfsar.nhspos[static_cast<std::size_t>(p - 1)], 0, session::kMaxHotSpots);
  for (int h = 1; h <= nhs; ++h) {
    float sigma = 0.0f;
    const int nk = std::clamp(safac.Nparts(h, p), 0, stress::kPartsPerPoint);
    for (int m = 1; m <= nk; ++m) {
      const int i = safac.Part(m, h, p);
      if (i < 1 || i > 5) continue;
      sigma = 0.0f;
      for (int c = 1; c <= 6; ++c) sigma += safac.Hs(6 * (i - 1) + c, h, p) * f[static_cast<std::size_t>(c - 1)];
    }
    s[static_cast<std::size_t>(h - 1)] = sigma;
  }
}

void DAMACC(std::int32_t n, std::span<const float> nw, std::span<const float> sn, std::span<const float> sr,
            float& damage, std::int32_t& status) {
  damage = 0.0f;
  n = std::clamp<std::int32_t>(n, 0, std::min<std::int32_t>(kDetWaves, static_cast<std::int32_t>(
                                                                          std::min(nw.size(), sr.size()))));
  if (n < 1 || sn.size() < static_cast<std::size_t>(kSnPar)) return;
  float exposure = -1.0f;
  setlb::DAGERC("FATIGUE EXPOSURE", exposure);
  std::array<double, kDetBlocks> nb{}, sb{};
  if (exposure < -1.1f) {
    nb[0] = std::trunc(static_cast<double>(nw[0]));
    sb[0] = sr[0];
  } else {
    // A direction of one wave or fewer has no scale of wave counts.
    if (!(nw[0] > 1.0f) || !std::isfinite(nw[0])) return;
    const double d = std::log10(static_cast<double>(nw[0])) / kDetBlocks;
    nb[0] = 1.0;
    for (int k = 2; k <= kDetBlocks; ++k)
      nb[static_cast<std::size_t>(k - 1)] = std::max(1.0, DetRound((1.0 - std::pow(10.0, -d)) * std::pow(10.0, d * k)));
    // The points, and the closing point of no range at all waves.
    std::array<double, kDetWaves + 1> s{}, l{};
    for (int i = 1; i <= n; ++i) {
      const std::size_t ii = static_cast<std::size_t>(i - 1);
      s[ii] = sr[ii];
      l[ii] = i == 1 ? 0.0 : std::log10(static_cast<double>(nw[0]) - static_cast<double>(nw[ii]));
    }
    int m = n;
    const float last = sr[static_cast<std::size_t>(n - 1)];
    if (last > 0.0f) {
      m = n + 1;
    } else if (!(std::fabs(last) <= numlb::kEpsSingle && n >= 2)) {
      return;
    }
    s[static_cast<std::size_t>(m - 1)] = 0.0;
    l[static_cast<std::size_t>(m - 1)] = std::log10(static_cast<double>(nw[0]));
    int j = 1;
    for (int k = 1; k <= kDetBlocks; ++k) {
      const double mid = (k - 0.5) * d;
      while (j <= m && l[static_cast<std::size_t>(j - 1)] <= mid) ++j;
      // The closing point lies above every midpoint: J stays within the
      // points and J - 1 is at least the first.
      j = std::clamp(j, 2, m);
      const std::size_t hi = static_cast<std::size_t>(j - 1), lo = hi - 1;
      const double dl = l[hi] - l[lo];
      if (!(dl > 1e-9)) {
        damage = 0.0f;
        status = -1;
        return;
      }
      double v = s[lo] + (s[hi] - s[lo]) * (mid - l[lo]) / dl;
      if (!(v > 0.0)) v = 0.0;
      sb[static_cast<std::size_t>(k - 1)] = v;
    }
  }
  double sum = 0.0;
  for (std::size_t k = 0; k < nb.size(); ++k) {
    if (!(sb[k] > 1e-9)) continue;
    const float s = static_cast<float>(sb[k]);
    double logn = 0.0;
    if (!CyclesToFailure(sn, s, std::log10(sb[k]), logn)) continue;
    const double nc = logn > std::log10(static_cast<double>(kDetBig)) ? kDetBig : std::pow(10.0, logn);
    if (nc <= 1e-9) {
      damage = static_cast<float>(sum);
      status = -1;
      return;
    }
    sum += nb[k] / nc;
  }
  damage = static_cast<float>(sum);
}

std::int32_t DETENV(FatigueEnvironment& env) {
  env = FatigueEnvironment{};
  dbx::DirGuard guard;
  guard.set(1);
  std::vector<DeterministicDirection>& dirs = kvfati.det;
  dirs.clear();
  const dbx::Fld& key = detFields.dir.get();
  std::vector<std::int32_t> recs;
  for (std::int32_t cursor = -1, rec; key.ok() && (rec = dbx::NextRecord(key, key.tab, cursor)) > 0;)
    recs.push_back(rec);
  if (recs.empty()) return DetRefuse({"No deterministic wave directions found", "Cannot perform a fatigue analysis"});
  if (recs.size() > static_cast<std::size_t>(kDetDirections)) {
    notika::MSGPUT("Number of deterministic wave directions is $$$$$ but must not exceed $$$$$");
    notika::MSGFIN(static_cast<int>(recs.size()));
    notika::MSGFIN(kDetDirections);
    return DetRefuse({"Cannot perform a fatigue analysis"});
  }
  float sum = 0.0f;
  try {
    dirs.resize(recs.size());
    for (std::size_t i = 0; i < recs.size(); ++i) {
      if (ReadDirection(recs[i], dirs[i]) != 0) {
        dirs.clear();
        return -1;
      }
      sum += dirs[i].weight;
    }
  } catch (const std::bad_alloc&) {
    dirs.clear();
    return -99;
  }
  if (sum < 0.001f)
    return DetRefuse({"Sum of wave occurrences over all wave directions is zero", "Cannot perform a fatigue analysis"});
  env.directions = static_cast<std::int32_t>(dirs.size());
  return 0;
}

std::int32_t DeterministicPositions(const DamageInput& in, const DamageOutputs& out,
                                    const StepStresses& stresses) {
  const std::vector<DeterministicDirection>& dirs = kvfati.det;
  const std::size_t ndir = dirs.size();
  if (DetDump(4)) {
    DumpLine(kSrdHeading, FatigueExceedanceUnit());
    DumpLine("Worst hotspot ");
    DumpLine(kSrdHeading);
  }
  // Per direction the ranges of its waves at every hot spot.
  std::vector<std::array<std::array<float, session::kMaxHotSpots>, kDetWaves>> range(ndir);
  std::vector<std::array<float, session::kMaxHotSpots>> step(kDetSteps);
  // The thickness factors as the per-case derivation leaves them.
  std::vector<float> tcf(in.tcf.begin(), in.tcf.end());
  const int npos = std::min(in.npos, session::kMaxPositions);
  for (int p = 1; p <= npos; ++p) {
    const std::size_t pi = static_cast<std::size_t>(p - 1);
    kvfsar.ipos = p;
    float factor = (pi < in.safety.size() ? in.safety[pi] : 0.0f) * in.lifeRatio;
    if (factor < numlb::kEpsSingle) factor = 1.0f;
    out.damage[pi] = 0.0f;
    out.cycles[pi] = 0.0f;
    out.worstHot[pi] = 1;
    if (strlib::Trimmed(TextAt(in.posText, p)) == "$NONE") continue;
    const int nhs = std::clamp(kvfsar.nhspos[pi], 0, session::kMaxHotSpots);
    const bool perCase = in.scfs != nullptr && SCFINF(in.imem, in.ends);
    // The hot spots that met a stress that is not finite in some step: a
    // range over such a step means nothing, so they get no damage sum.
    std::array<bool, session::kMaxHotSpots> notFinite{};
    for (std::size_t d = 0; d < ndir; ++d) {
      range[d] = {};
      if (dirs[d].weight < numlb::kEpsSingle) continue;
      std::size_t k = 0;
      for (int w = 0; w < dirs[d].waves; ++w) {
        const int nst = dirs[d].steps[static_cast<std::size_t>(w)];
        for (int t = 0; t < nst; ++t) {
          const std::int32_t res = dirs[d].results[k++];
          // Data partly set up for this case would give a wrong range: the
          // member ends here (the failing step has reported).
          if (perCase)
            if (const std::int32_t st = POSFAT(in.imem, res, *in.scfs, in.partDamage, tcf); st != 0) return st;
          step[static_cast<std::size_t>(t)].fill(0.0f);
          if (const std::int32_t st = stresses(p, res, step[static_cast<std::size_t>(t)]); st != 0) {
            notika::MSGPUT("Error retrieving member results,");
            notika::MSGADT(1, "KVGRES istat =");
            notika::MSGADI(1, st);
            notika::MSGUSE(2);
            return st;
          }
          for (int h = 1; h <= nhs; ++h)
            if (!std::isfinite(step[static_cast<std::size_t>(t)][static_cast<std::size_t>(h - 1)]))
              notFinite[static_cast<std::size_t>(h - 1)] = true;
        }
        const float thickness = pi < tcf.size() ? tcf[pi] : 1.0f;
        for (int h = 1; h <= nhs; ++h) {
          const float r = DetActive(h, p) ? StepRange(step, nst, h) * dirs[d].daf[static_cast<std::size_t>(w)] : 0.0f;
          range[d][static_cast<std::size_t>(w)][static_cast<std::size_t>(h - 1)] = r * thickness;
        }
      }
    }
    if (DetDump(1))
      for (int h = 1; h <= nhs; ++h)
        if (DetActive(h, p)) DumpRanges(in.member, p, h, range);
    const std::span<const float> sn = in.snPar.subspan(ParAt(1, p), kSnPar);
    float worst = 0.0f, worstCycles = 0.0f;
    std::vector<float> perDirection(ndir), perHot(static_cast<std::size_t>(session::kMaxHotSpots));
    StoppedHotSpots stopped;
    for (int h = 1; h <= nhs; ++h) {
      float dsum = in.partDamage[HotAt(h, p)], nsum = 0.0f;
      if (DetActive(h, p) && notFinite[static_cast<std::size_t>(h - 1)]) {
        stopped.Add(h);
        dsum = std::numeric_limits<float>::quiet_NaN();
      } else if (DetActive(h, p)) {
        std::fill(perDirection.begin(), perDirection.end(), 0.0f);
        for (std::size_t d = 0; d < ndir; ++d) {
          if (dirs[d].weight < numlb::kEpsSingle) continue;
          std::array<float, kDetWaves> sr{};
          for (std::size_t w = 0; w < kDetWaves; ++w) sr[w] = range[d][w][static_cast<std::size_t>(h - 1)];
          float dd = 0.0f;
          std::int32_t st = 0;
          DAMACC(dirs[d].waves, dirs[d].occurrence, sn, sr, dd, st);
          if (st != 0) {
            notika::MSGPUT("Error calculating damage,");
            notika::MSGADT(1, "DAMACC istat =");
            notika::MSGADI(1, st);
            notika::MSGUSE(2);
            dd = 0.0f;
          }
          if (!std::isfinite(dd)) {
            stopped.Add(h);
            dsum = std::numeric_limits<float>::quiet_NaN();
            break;
          }
          perDirection[d] = dd * factor;
          dsum += dd * factor;
          nsum += dirs[d].occurrence[0];
        }
        if (DetDump(2)) DumpDirections(in.member, p, h, perDirection, dsum);
      }
      perHot[static_cast<std::size_t>(h - 1)] = dsum;
      if (rowstore::UsageGoverns(dsum, worst)) {
        worst = dsum;
        worstCycles = nsum;
        out.worstHot[pi] = h;
      }
    }
    HotSpotsNotFinite(in.member, p, stopped);
    out.damage[pi] = worst;
    out.cycles[pi] = worstCycles;
    if (DetDump(3)) {
      DumpTitle("Damage per hotspot");
      DumpEmpty();
      DumpLine(DumpMember(in.member, p));
      DumpEmpty();
      DumpLine(" Hot      Damage   ");
      DumpEmpty();
      for (int h = 1; h <= nhs; ++h)
        if (DetActive(h, p)) DumpLine(fio::EditI(h, 5) + DumpE(perHot[static_cast<std::size_t>(h - 1)]));
    }
    if (DetDump(4))
      for (int h = 1; h <= nhs; ++h)
        if (DetActive(h, p)) DumpDistribution(in.member, p, h, h == out.worstHot[pi], range);
  }
  return 0;
}

std::int32_t DETDAM(const DamageInput& in, const DamageOutputs& out) {
  return DeterministicPositions(in, out, [&in](int p, std::int32_t res, std::span<float> s) {
    return ReadStepStresses(in, p, res, s);
  });
}

}  // namespace kolvanter::fatigue
