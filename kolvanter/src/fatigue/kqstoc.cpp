// The stochastic damage of one member's positions: the hot-spot stress
// transfer functions from the member's complex section forces of every
// wave direction and frequency, the spectral damage of every active hot
// spot over the sea states of the run's environment, and the dumps of the
// response moments and of the long-term exceedance of the hot-spot stress.
//
// The transfer amplitude of a hot spot at one direction and frequency is
// the amplitude of its stress, recovered from the forces at the phases 0
// and pi/2 (the real and the negated imaginary part).  The exceedance dump
// takes its levels from the largest most probable amplitude of all sea
// states, so that its counts follow the moments of every sea state: the
// moments are kept while the damage is summed and counted afterwards.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "ds/settings/setlb.h"
#include "kolvanter/src/access/access.h"
#include "kolvanter/src/checks/checks.h"
#include "kolvanter/src/checks/jntdata.h"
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
#include "startup/text/strlib.h"

namespace kolvanter::fatigue {

namespace {

using stress::kvfsar;
using session::kvunit;

constexpr int kKqstocMaxLevels = 200;

// ---- dumps -------------------------------------------------------------------------

// The dump switches of kvunit by number: 1 exceedance probability, 3
// moments of the response spectrum.
bool KqstocDump(int item) { return strlib::IsTrue(kvunit.ldmp[static_cast<std::size_t>(item - 1)]); }
int KqstocExceedanceUnit() { return kvunit.scratch1 > 0 ? kvunit.scratch1 : 31; }
int KqstocDumpUnit() { return kvunit.scratch2 > 0 ? kvunit.scratch2 : 89; }

// A free-form record: items one blank apart behind the record's 5 blanks,
// integers as they are, reals in exponent form.
class KqstocRecord {
 public:
  KqstocRecord& I(std::int32_t v) { return Item(strlib::TxtFromInt(v).value_or("")); }
  KqstocRecord& R(double v) { return Item(platform::fio::EditE(v, 14, 6, 0, 1)); }
  KqstocRecord& T(std::string_view v) { return Item(v); }
  void Write(int unit) const { platform::fio::WriteLine(unit, line_); }

 private:
  KqstocRecord& Item(std::string_view v) {
    line_.append(" ").append(v);
    return *this;
  }
  std::string line_ = "    ";
};

void KqstocLine(int unit, std::string_view text) { platform::fio::WriteLine(unit, "     " + std::string(text)); }

// The member line of a dump record and the empty line after it.
void KqstocMemberLine(int unit, const DamageInput& in, int p, int k) {
  KqstocLine(unit, "Member " + std::string(in.member) + " Position" + platform::fio::EditI(p, 3) + " " +
                       std::string(TextAt(in.posText, p)) + " Hotspot" + platform::fio::EditI(k, 3));
  KqstocLine(unit, "");
}

// What the moments and exceedance dumps of one hot spot gather.
struct KqstocHotDump {
  bool moments = false, exceedance = false;
  int nl = 1;
  struct Sea {
    float m0, m2, p;
  };
  std::vector<Sea> seas;
};

// The moments line of sea state S (the "MRS" dump).
void KqstocMomentsLine(int s, int direction, const Moments& m, float tz) {
  const float eps = m.m0 * m.m2 > numlb::kEpsSingle ? m.m1 / std::sqrt(m.m0 * m.m2) : 0.0f;
  const float arg = m.m4 != 0.0f && m.m0 != 0.0f ? 1.0f - (m.m2 / m.m0) * (m.m2 / m.m4) : -1.0f;
  const float bw = m.m0 * m.m4 > numlb::kEpsSingle && arg >= 0.0f ? std::sqrt(arg) : 0.0f;
  std::string line = platform::fio::EditI(s, 5) + platform::fio::EditI(direction, 5);
  for (float v : {m.m0, m.m1, m.m2, m.m4, tz, eps, bw}) line += platform::fio::EditE(v, 12, 3);
  KqstocLine(KqstocDumpUnit(), line);
}

void KqstocMomentsHeading(const DamageInput& in, int p, int k) {
  const int unit = KqstocDumpUnit();
  KqstocLine(unit, "Moments of response spectrum");
  KqstocLine(unit, std::string(28, '-'));
  KqstocMemberLine(unit, in, p, k);
  KqstocLine(unit, "Seast Dir      m0          m1          m2          m4        resTz       resEps   "
                   "   resbw    ");
  KqstocLine(unit, "");
}

// The exceedance records of one hot spot: its levels fall from the
// largest most probable amplitude of its sea states to 0, and each level's
// count is the expected number of amplitudes above it over the life L.
void KqstocExceedance(const KqstocHotDump& dump, const DamageInput& in, int p, int k, float life, float d) {
  const int nl = dump.nl;
  float amax = 0.0f;
  std::array<float, 1> one{};
  for (const KqstocHotDump::Sea& s : dump.seas) {
    float n = 0.0f;
    one[0] = 0.0f;
    RAYEXC("STRESS", s.m0, s.m2, s.p, life, 1, one, one, n);
    amax = std::max(amax, one[0]);
  }
  std::vector<float> levels(static_cast<std::size_t>(nl), 0.0f), counts(levels.size(), 0.0f),
      result(levels.size());
  for (int l = 1; l < nl; ++l)
    levels[static_cast<std::size_t>(l - 1)] = amax * static_cast<float>(nl - l) / static_cast<float>(nl - 1);
  double cycles = 0.0;
  for (const KqstocHotDump::Sea& s : dump.seas) {
    float n = 0.0f;
    std::fill(result.begin(), result.end(), 0.0f);
    RAYEXC("PROBEX", s.m0, s.m2, s.p, life, nl, levels, result, n);
    for (std::size_t l = 0; l < levels.size(); ++l) counts[l] += result[l];
    cycles += n;
  }
  const int unit = KqstocExceedanceUnit();
  KqstocRecord().I(k).R(d).T(" " + std::string(TextAt(in.posText, p))).R(cycles / life).Write(unit);
  // Without cycles there is nothing to exceed.
  for (std::size_t l = 0; l < levels.size(); ++l)
    KqstocRecord().R(2.0f * levels[l]).R(cycles > 0.0 ? counts[l] / cycles : 0.0).Write(unit);
}

// ---- transfer functions ------------------------------------------------------------

// The hot-spot stress of position P at phase index K into S.
void KqstocPhaseStress(int p, int k, std::span<float> s) {
  std::array<float, 7> strs{};
  std::array<std::int32_t, 2> ipnt{};
  stress::CODSTR("Yield", p, " 1 ", k, strs, ipnt);
  HSSSUM(s);
}

// The section forces of every position of the member for every wave
// direction and frequency, as the result reader gives them: the reader
// returns all positions of a case at once, so one reading serves every
// position whose SCFs do not depend on the load case.
struct KqstocForces {
  bool read = false;
  std::size_t npos = 0;
  std::vector<float> rf, cf;  // per case 6 and 12 values per position
};

// The forces of result case REC into kvfsar; -1 when they could not be
// read (reported for direction D and frequency F, from 0).
std::int32_t KqstocRead(const DamageInput& in, std::int32_t rec, std::size_t d, std::size_t f) {
  std::int32_t ical = 0, icpx = 0, st = 0;
  strlib::FText<12> name;
  access::KVGRES(kvfsar.npos, kvfsar.ielem, kvfsar.xi, in.imem, rec, ical, icpx, name.span(), kvfsar.pfrc,
                 kvfsar.pfrc2, st);
  if (st == 0) return 0;
  notika::MSGPUT("Error retrieving results for direction:");
  notika::MSGADI(1, static_cast<int>(d + 1));
  notika::MSGADT(0, ", frequency:");
  notika::MSGADI(1, static_cast<int>(f + 1));
  notika::MSGPUT("Error from KVGRES :");
  notika::MSGADI(1, st);
  notika::MSGUSE(2);
  return -1;
}

// Reads the forces of every wave case once for the member.
std::int32_t KqstocReadAll(const DamageInput& in, KqstocForces& forces) {
  const StochasticTables& t = kvfati.sto;
  const std::size_t nomg = static_cast<std::size_t>(t.nomg), ndir = static_cast<std::size_t>(t.ndir);
  forces.npos = static_cast<std::size_t>(std::clamp(kvfsar.npos, 0, session::kMaxPositions));
  forces.rf.resize(ndir * nomg * 6 * forces.npos);
  forces.cf.resize(ndir * nomg * 12 * forces.npos);
  for (std::size_t d = 0; d < ndir; ++d)
    for (std::size_t f = 0; f < nomg; ++f) {
      if (KqstocRead(in, t.resultCase[d][f], d, f) != 0) return -1;
      const std::size_t c = f + nomg * d;
      std::copy_n(kvfsar.pfrc.begin(), 6 * forces.npos, forces.rf.begin() + static_cast<std::ptrdiff_t>(c * 6 * forces.npos));
      std::copy_n(kvfsar.pfrc2.begin(), 12 * forces.npos, forces.cf.begin() + static_cast<std::ptrdiff_t>(c * 12 * forces.npos));
    }
  forces.read = true;
  return 0;
}

// The transfer amplitudes of position P at every direction, frequency and
// hot spot into H; the SCFs of the position are set up again for every
// result case when they depend on the load case, and its forces then read
// for the case, else taken from FORCES.  Returns 0, or -1 when a result
// case could not be read (reported).
std::int32_t KqstocTransfer(const DamageInput& in, int p, KqstocForces& forces, std::span<float> h) {
  const StochasticTables& t = kvfati.sto;
  const std::size_t nomg = static_cast<std::size_t>(t.nomg), ndir = static_cast<std::size_t>(t.ndir);
  const int nhs = std::clamp(kvfsar.nhspos[static_cast<std::size_t>(p - 1)], 0, session::kMaxHotSpots);
  std::fill(h.begin(), h.end(), 0.0f);
  // A position without hot spots has no stress to recover.
  if (nhs < 1) return 0;
  const bool perCase = in.scfs != nullptr && SCFINF(in.imem, in.ends);
  const float rotation = static_cast<std::size_t>(p) <= in.rotation.size() ? in.rotation[static_cast<std::size_t>(p - 1)]
                                                                           : 0.0f;
  std::array<float, session::kMaxHotSpots> s1{}, s2{};
  const std::string_view type(kvfsar.sectyp.data() + 8 * static_cast<std::ptrdiff_t>(p - 1), 8);
  const auto iadd = std::span<const std::int32_t>(kvfsar.iadd).subspan(24 * static_cast<std::size_t>(p - 1), 24);
  std::int32_t failed = 0;
  if (!perCase && !forces.read && KqstocReadAll(in, forces) != 0) return -1;
  for (std::size_t d = 0; d < ndir; ++d) {
    for (std::size_t f = 0; f < nomg; ++f) {
      const std::int32_t rec = t.resultCase[d][f];
      if (perCase && POSFAT(in.imem, rec, *in.scfs, in.partDamage, in.tcfOut) != 0) {
        // Data partly set up for this case would give a wrong stress: the
        // case adds nothing to the position.
        ++failed;
        continue;
      }
      if (perCase) {
        if (KqstocRead(in, rec, d, f) != 0) return -1;
      } else {
        const std::size_t c = f + nomg * d;
        std::copy_n(forces.rf.begin() + static_cast<std::ptrdiff_t>(c * 6 * forces.npos), 6 * forces.npos,
                    kvfsar.pfrc.begin());
        std::copy_n(forces.cf.begin() + static_cast<std::ptrdiff_t>(c * 12 * forces.npos), 12 * forces.npos,
                    kvfsar.pfrc2.begin());
      }
      const std::span<float> forces(kvfsar.pfrc2.data() + 12 * static_cast<std::size_t>(p - 1), 12);
      // The stress recovery keeps the largest of its stresses, which a
      // force that is not finite never is: it would give the amplitude 0.
      // The hot spots take the amplitude NaN instead, which stops them.
      if (rowstore::NotFiniteCount(forces) > 0) {
        for (int k = 0; k < nhs; ++k)
          h[f + nomg * d + nomg * ndir * static_cast<std::size_t>(k)] = std::numeric_limits<float>::quiet_NaN();
        continue;
      }
      checks::ROTFRC(rotation, forces.first(6));
      checks::ROTFRC(rotation, forces.subspan(6, 6));
      kvfsar.kcomp = 1;
      kvfsar.phlist[0] = 0.0f;
      kvfsar.phlist[1] = numlb::kPiSingle * 0.5f;
      // The stress points' sums at both phases in one pass; a position
      // without stress points goes the code stresses' way, which reports it.
      const std::int32_t npnt = stress::HotSpotPhaseSums(p, type, forces, iadd, kvfsar.icfl,
                                                         std::span<const float, 2>(kvfsar.phlist.data(), 2), s1, s2);
      if (npnt > 0) {
        kvfsar.nstrp = npnt;
      } else {
        KqstocPhaseStress(p, 1, s1);
        KqstocPhaseStress(p, 2, s2);
      }
      for (int k = 0; k < nhs; ++k)
        h[f + nomg * d + nomg * ndir * static_cast<std::size_t>(k)] =
            std::sqrt(s1[static_cast<std::size_t>(k)] * s1[static_cast<std::size_t>(k)] +
                      s2[static_cast<std::size_t>(k)] * s2[static_cast<std::size_t>(k)]);
    }
  }
  if (failed > 0) {
    notika::MSGPUT("Fatigue data of member $$$$$$$$ position $$$ could not be set up for $$$$$ result cases;");
    notika::MSGFTX(in.member);
    notika::MSGFIN(p);
    notika::MSGFIN(failed);
    notika::MSGPUT("these cases add no damage to the position");
    notika::MSGUSE(1);
  }
  return 0;
}

void KqstocErrorExit(const DamageInput& in, int p, std::int32_t status) {
  notika::MSGPUT("Error for fatigue check of member");
  notika::MSGADT(1, in.member);
  notika::MSGADT(1, "in position:");
  notika::MSGADI(1, p);
  notika::MSGPUT("Error from KQSTOC :");
  notika::MSGADI(1, status);
  notika::MSGUSE(2);
}

}  // namespace

std::int32_t KQSTOC(const DamageInput& in, const DamageOutputs& out) {
  RainflowSettings rainflow;
  std::int32_t option = 0;
  setlb::DAGEIC("RAINFLOW OPTION", option);
  rainflow.on = option != 0;
  if (rainflow.on) {
    setlb::DAGERC("RAINFLOW TIME STEPS", rainflow.step);
    setlb::DAGEIC("RAINFLOW NOF STEPS", rainflow.power);
    setlb::DAGEIC("RAINFLOW SEED", rainflow.seed);
  }
  const StochasticTables& t = kvfati.sto;
  KqstocHotDump dump;
  dump.moments = KqstocDump(3);
  dump.exceedance = KqstocDump(1);
  dump.nl = std::clamp(kvunit.nexclv, 1, kKqstocMaxLevels);
  if (dump.exceedance) KqstocRecord().I(dump.nl).R(in.life).Write(KqstocExceedanceUnit());

  const auto nhot = [](int p) { return kvfsar.nhspos[static_cast<std::size_t>(p - 1)]; };
  const auto active = [](int k, int p) { return kvfsar.icfl[stress::FlagAt(k, p)] != 0; };
  PositionHooks hooks;
  if (dump.exceedance)
    hooks.start = [&](int p) {
      int nact = 0;
      for (int k = 1; k <= std::min(nhot(p), session::kMaxHotSpots); ++k) nact += active(k, p) ? 1 : 0;
      KqstocRecord().T("*ELEM").T(in.member).I(p).I(in.npos).I(nact).Write(KqstocExceedanceUnit());
    };
  if (dump.moments || dump.exceedance) {
    hooks.hotSpot = [&](int p, int k, HotSpotData& hot) {
      dump.seas.clear();
      if (dump.moments) KqstocMomentsHeading(in, p, k);
      hot.seaState = [&](int s, const Moments& m, float tz) {
        const SeaStateRef& ref = t.seaStates[static_cast<std::size_t>(s - 1)];
        if (dump.moments) KqstocMomentsLine(s, ref.direction, m, tz);
        if (dump.exceedance) dump.seas.push_back({m.m0, m.m2, ref.probability});
      };
    };
    if (dump.exceedance)
      hooks.hotSpotDone = [&](int p, int k, const HotSpotData& hot, float d, float) {
        KqstocExceedance(dump, in, p, k, hot.life, d);
      };
  }
  KqstocForces forces;
  const TransferFunctions transfer = [&](int p, std::span<float> h) { return KqstocTransfer(in, p, forces, h); };
  const std::int32_t st = StochasticPositions(in, out, t, rainflow, nhot, active, transfer, hooks);
  if (st != 0) KqstocErrorExit(in, kvfsar.ipos, st);
  return st;
}

}  // namespace kolvanter::fatigue
