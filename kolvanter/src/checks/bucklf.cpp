// The buckling length factors of a member's chain for one phase: the node
// springs as the user gave them, or fixed ends for the lateral-support
// method, or computed from the members meeting at the nodes; then the
// buckling analysis, with the stiffness and factor blocks of the dump.
#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "ds/settings/setlb.h"
#include "kolvanter/src/checks/bucklen.h"
#include "kolvanter/src/rowstore/rowstore.h"
#include "kolvanter/src/runs/memrun.h"
#include "kolvanter/src/session/kvpara.h"
#include "platform/fio/edit.h"
#include "startup/msg/notika.h"

namespace kolvanter::checks {

namespace {

namespace fio = platform::fio;

constexpr float kAngleTolerance = 5.0f;

// A block of node values: its title, then six values per line in fields
// of 14 in exponent form with one digit before the point.
void DumpNodeBlock(std::string_view title, std::span<const float> v) {
  BucklingDumpLine(title);
  for (std::size_t i = 0; i < v.size(); i += 6) {
    std::string line = " ";
    for (std::size_t k = i; k < std::min(v.size(), i + 6); ++k) line += fio::EditE(v[k], 14, 5, 0, 1);
    BucklingDumpLine(line);
  }
}

}  // namespace

std::int32_t BUCKLF(std::int32_t imem, std::int32_t ires, int iphase, const BucklingChain& chain,
                    bool latsup, float fy, std::span<float> ky, std::span<float> kz) {
  std::fill_n(ky.begin(), session::kMaxSegments, 0.0f);
  std::fill_n(kz.begin(), session::kMaxSegments, 0.0f);
  std::array<float, session::kMaxPhases> angles{};
  std::int32_t nang = 0, ast = 0;
  setlb::DAGERA("PHASE ANGLES", session::kMaxPhases, 1, nang, angles, ast);
  if (iphase < 1 || iphase > std::max(nang, 1)) {
    notika::MSGPUT("Phase $$ outside the phase angles");
    notika::MSGFIN(iphase);
    notika::MSGSYS("BUCKLF");
  }
  const int n = chain.n;
  const std::size_t nodes = static_cast<std::size_t>(n + 1);
  NodeSprings s;
  const auto stf = std::span(chain.stf).first(4 * nodes);
  const bool manual = std::none_of(stf.begin(), stf.end(), [](float v) { return v < 0.0f; });
  if (manual) {
    std::copy_n(stf.begin(), nodes, s.latIn.begin());
    std::copy_n(stf.begin() + static_cast<std::ptrdiff_t>(nodes), nodes, s.latOut.begin());
    std::copy_n(stf.begin() + static_cast<std::ptrdiff_t>(2 * nodes), nodes, s.rotIn.begin());
    std::copy_n(stf.begin() + static_cast<std::ptrdiff_t>(3 * nodes), nodes, s.rotOut.begin());
  } else if (!latsup) {
    if (LATSTF(chain, kAngleTolerance, ires, iphase, fy, s) == -9) return -9;
    if (ROTSTF(chain, kAngleTolerance, ires, iphase, fy, s) == -9) return -9;
  } else {
    s.latIn[0] = s.latOut[0] = 1.0f;
    s.latIn[nodes - 1] = s.latOut[nodes - 1] = 1.0f;
  }
  if (BucklingDumpOn()) {
    if (manual) BucklingDumpLine("Stiffnesses are manually given");
    DumpNodeBlock(" Lateral InPlane", std::span(s.latIn).first(nodes));
    DumpNodeBlock(" Lateral OutOfPlane", std::span(s.latOut).first(nodes));
    DumpNodeBlock(" Rotational InPlane", std::span(s.rotIn).first(nodes));
    DumpNodeBlock(" Rotational OutOfPlane", std::span(s.rotOut).first(nodes));
  }
  const std::int32_t st = CMPBCK(imem, ires, iphase, chain, s, ky, kz);
  if (st != -6 && st != -7 && st != -8 && st != -9 && BucklingDumpOn()) {
    BucklingDumpLine(" ");
    BucklingDumpLine("  BUCKI (ky)    BUCKO (kz)");
    for (int i = 0; i < n; ++i) {
      const std::size_t u = static_cast<std::size_t>(i);
      BucklingDumpLine("ELEMENT " + (chain.members[u] > 0 ? GTMNML(chain.members[u]) : std::string(8, ' ')));
      BucklingDumpLine(" " + fio::EditF(ky[u], 12, 3) + " " + fio::EditF(kz[u], 12, 3));
    }
  }
  return st;
}

}  // namespace kolvanter::checks
