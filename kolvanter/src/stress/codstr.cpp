// The stresses at the check points of the current member and its section
// forces at a phase, for every member and cone check and the fatigue run.
// Both work on the member the driver has loaded into the shared areas
// (kvfsar, kvwpre, kvmpro, safac) and keep nothing between calls; the
// stress results stay in kvfsar, shared with the member-stress prints.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <string_view>

#include "kolvanter/src/access/kvmpro.h"
#include "kolvanter/src/session/kvpara.h"
#include "kolvanter/src/stress/stress.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "startup/text/txtfix.h"

namespace kolvanter::stress {

namespace {

using stress::kvfsar;

// The values index kModes in CODSTR, so the order here and there must agree.
enum class Selection { Max, Equ, Nor, All };

// Six forces per position, both indices counted from 1: force 1 of position 2 is at 6.
std::size_t At(int k, int jpos) { return static_cast<std::size_t>((jpos - 1) * 6 + (k - 1)); }

[[noreturn]] void UnknownPoint(std::string_view hspec) {
  notika::MSGPUT("Unknown hot spot index detected in S/R CODSTR:");
  notika::MSGPUT(hspec);
  notika::MSGSYS("CODSTR");
}

}  // namespace

void CODSTR(std::string_view ckind, int jpos, std::string_view hspec, int jphase,
            std::span<float> strs, std::span<std::int32_t> ipnt) {
  // Two blanks mean that no single point was asked for; the test after STRCAL relies on this.
  std::array<char, 2> point = {' ', ' '};
  kvfsar.pres = {stress::kvwpre.hpres[static_cast<std::size_t>(jpos - 1)], 0.0f, 0.0f};
  Selection sel = Selection::All;
  const std::string_view spec = strlib::Trimmed(hspec);
  if (spec == "MAX") {
    sel = Selection::Max;
  } else if (spec == "EQU") {
    sel = Selection::Equ;
  } else if (spec == "NOR") {
    sel = Selection::Nor;
  } else {
    // The first two characters are taken from the untrimmed text. Anything that is not a keyword
    // is read later as a point number, while a blank text leaves the selection at All.
    for (std::size_t k = 0; k < 2 && k < hspec.size(); ++k) point[k] = hspec[k];
  }
  std::array<float, 6> fsec{}, fseci{};
  // A working copy, so that the steps below change FSEC and not the member's stored forces.
  std::copy_n(kvfsar.pfrc.begin() + static_cast<std::ptrdiff_t>(At(1, jpos)), 6, fsec.begin());
  const auto dyn = std::span<const float>(kvfsar.pfrc2).subspan(static_cast<std::size_t>(12 * (jpos - 1)), 12);
  switch (kvfsar.kcomp) {
    case 0: kvfsar.fkind = {'S', 'T', 'A'}; break;
    case 1: kvfsar.fkind = {'D', 'Y', 'N'}; break;
    case 2: kvfsar.fkind = {'C', 'O', 'M'}; break;
    case 3: {
      kvfsar.fkind = {'S', 'T', 'A'};
      // PRIALT gets the static forces in an array of their own, apart from the FSEC it is handed
      // as well. The combined forces then go on as a static case.
      const std::array<float, 6> stat = fsec;
      PRIALT(ckind, 3, stat, dyn.first(6), fsec, fseci);
      break;
    }
    default: break;
  }
  // Phase numbers above 50 use entry 50 of the list.
  const float phase = jphase >= 1 ? kvfsar.phlist[static_cast<std::size_t>(std::min(jphase, 50) - 1)] : 10.0f;
  const std::string_view kind(kvfsar.fkind.data(), 3);
  const std::string_view type(kvfsar.sectyp.data() + static_cast<std::ptrdiff_t>(8 * (jpos - 1)), 8);
  if (strlib::EqualFixed(type, "GLSECR") && kind == "STA")
    stress::SHRFAC(jpos, access::kvmpro.sgeo, access::kvmpro.spro, fsec);
  static constexpr std::string_view kModes[] = {"MAX", "EQU", "NOR", "ALL"};
  const auto iadd = std::span<const std::int32_t>(kvfsar.iadd).subspan(static_cast<std::size_t>(24 * (jpos - 1)), 24);
  stress::STRCAL(jpos, type, kModes[static_cast<int>(sel)], kind, phase, kvfsar.pres, fsec, dyn, iadd,
               kvfsar.icfl, 0, 0, kvfsar.nstrp, kvfsar.stnom, kvfsar.stpnt, kvfsar.stnor,
               kvfsar.stequ, kvfsar.stpha, ipnt);

  // The number is checked only after STRCAL has run, and against both the section's point count
  // and the array limit, before it is used as an index.
  if (point[0] != ' ' || point[1] != ' ') {
    int st = 0;
    const std::int32_t k = strlib::TXTIVL(std::string_view(point.data(), 2), st);
    if (st != 0 || k < 1 || k > kvfsar.nstrp || k > session::kMaxHotSpots) UnknownPoint(hspec);
    const std::size_t p = static_cast<std::size_t>(6 * (k - 1));
    std::copy_n(kvfsar.stpnt.begin() + static_cast<std::ptrdiff_t>(p), 6, strs.begin());
    // The seventh value is the sum of the first, fifth and sixth, so STRS needs room for seven
    // here, as it does for EQU and NOR; MAX fills six. With All, STRS is left untouched and the
    // results are found in kvfsar only.
    strs[6] = strs[0] + strs[4] + strs[5];
    return;
  }
  if (sel == Selection::Max) std::copy_n(kvfsar.stnom.begin(), 6, strs.begin());
  if (sel == Selection::Equ) std::copy_n(kvfsar.stequ.begin(), 7, strs.begin());
  if (sel == Selection::Nor) std::copy_n(kvfsar.stnor.begin(), 7, strs.begin());
}

void PHSFRC(int jpos, int jphase, std::span<float> fsec) {
  // The phase number is forced into 1 to 50 even for kinds that do not use it, so the read stays
  // inside the list.
  const float th = kvfsar.phlist[static_cast<std::size_t>(std::clamp(jphase, 1, 50) - 1)];
  // The static and amplitude kinds take no phase.
  const bool phased = kvfsar.kcomp == 1 || kvfsar.kcomp == 2;
  const float c = phased ? std::cos(th) : 0.0f, s = phased ? std::sin(th) : 0.0f;
  for (int i = 1; i <= 6; ++i) {
    const float st = kvfsar.pfrc[At(i, jpos)];
    // Each position has twelve values, six real and then six imaginary, so the imaginary partner
    // lies six further on.
    const std::size_t d = static_cast<std::size_t>(12 * (jpos - 1) + (i - 1));
    const float re = kvfsar.pfrc2[d], im = kvfsar.pfrc2[d + 6];
    float& f = fsec[static_cast<std::size_t>(i - 1)];
    switch (kvfsar.kcomp) {
      case 0: f = st; break;
      // Real part of (re + i im) times e^(i th). With re = 3, im = 4 and th = 90 degrees the force
      // is -4.
      case 1: f = re * c - im * s; break;
      case 2: f = st + re * c - im * s; break;
      // The amplitude is put on with the sign of the static force: -5 with amplitude 2 gives -7. A
      // static force of zero takes it as positive.
      case 3: f = st >= 0.0f ? st + re : st - re; break;
      default: break;
    }
  }
}

}  // namespace kolvanter::stress
