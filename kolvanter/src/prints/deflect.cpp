// Deflections at points along a member from the results of the end nodes
// of its elements: the node results themselves at an element end, the
// beam interpolation inside an element.
//
// The element and node records read are kept only within one call, so
// that a call after another results file was made current never works
// from the nodes of the earlier file.
#include <array>
#include <cmath>
#include <string_view>

#include "kolvanter/src/access/access.h"
#include "kolvanter/src/prints/elmprint.h"
#include "kolvanter/src/stress/stress.h"
#include "kolvanter/src/stress/stress.h"
#include "startup/msg/notika.h"
#include "velkor/results/results.h"

namespace kolvanter::prints {
namespace {

// The results of one node: six real values and twelve complex ones.
struct NodeResult {
  std::int32_t node = 0;
  std::array<float, 6> r{};
  std::array<float, 12> c{};
};

bool ReadNode(NodeResult& n, std::int32_t node, std::int32_t ires, std::int32_t kind, std::int32_t& ical,
          std::int32_t& icpx, std::span<char> lcname, std::int32_t& status) {
  if (n.node == node) return true;
  n = NodeResult{};
  std::int32_t st = 0;
  access::GTRES(node, ires, kind, ical, icpx, lcname, n.r, n.c, st);
  if (st < 0) {
    status = st;
    return false;
  }
  n.node = node;
  return true;
}

}  // namespace

void ELMPOS(int npos, std::span<const std::int32_t> elem, std::span<const float> elen,
            std::span<const float> xi, std::int32_t ires, std::int32_t kind, std::string_view axes,
            std::string_view defkind, std::span<const float> cos, std::int32_t& ical, std::int32_t& icpx,
            std::span<char> lcname, std::span<float> d, std::span<float> w, std::int32_t& status) {
  const std::size_t n = static_cast<std::size_t>(std::max(npos, 0));
  std::fill(d.begin(), d.begin() + static_cast<std::ptrdiff_t>(std::min(d.size(), 6 * n)), 0.0f);
  std::fill(w.begin(), w.begin() + static_cast<std::ptrdiff_t>(std::min(w.size(), 12 * n)), 0.0f);
  if (ires == -1) {
    status = -1;
    return;
  }
  const bool local = axes.substr(0, 3) != "GLO";
  const bool relative = defkind.substr(0, 3) == "REL";
  std::int32_t lastElem = 0, n1 = 0, n2 = 0;
  NodeResult end1, end2;
  for (std::size_t p = 0; p < n; ++p) {
    const std::int32_t e = std::abs(elem[p]);
    if (e != lastElem) {
      std::array<float, 55> buf{};
      const std::array<int, 1> key = {e};
      int nwg = 0, ierr = 0;
      velkor::GRES73("GELMNT1", nwg, key, 1, buf, static_cast<int>(buf.size()), ierr);
      if (ierr != 0) {
        std::array<char, 80> text{};
        velkor::EMSG73(ierr, text);
        notika::MSGPUT(std::string_view(text.data(), text.size()));
        notika::MSGUSE(3);
        notika::MSGPUT("Element $$$$$$ ");
        notika::MSGFIN(e);
        notika::MSGPUT("Position $$ coordinate $$$$$$$$$.");
        notika::MSGFIN(static_cast<int>(p) + 1);
        notika::MSGFRE(xi[p]);
        notika::MSGUSE(0);
        return;
      }
      lastElem = e;
      n1 = static_cast<std::int32_t>(std::lround(buf[5]));
      n2 = static_cast<std::int32_t>(std::lround(buf[6]));
    }
    const std::int32_t first = elem[p] < 0 ? n2 : n1, second = elem[p] < 0 ? n1 : n2;
    std::span<float> dp = d.subspan(6 * p, 6), wp = w.subspan(12 * p, 12);
    const bool atFirst = std::fabs(xi[p] + 1.0f) <= 0.001f, atSecond = std::fabs(xi[p] - 1.0f) <= 0.001f;
    if (atFirst || atSecond) {
      NodeResult& r = atFirst ? end1 : end2;
      if (!ReadNode(r, atFirst ? first : second, ires, kind, ical, icpx, lcname, status)) return;
      // The relative deflection of an element end is zero.
      if (relative) continue;
      std::copy(r.r.begin(), r.r.end(), dp.begin());
      std::copy(r.c.begin(), r.c.end(), wp.begin());
      if (local) {
        stress::TurnToLocal(cos, dp, 2);
        stress::TurnToLocal(cos, wp, 4);
      }
      continue;
    }
    if (!ReadNode(end1, first, ires, kind, ical, icpx, lcname, status)) return;
    if (!ReadNode(end2, second, ires, kind, ical, icpx, lcname, status)) return;
    std::array<float, 12> ur{};
    std::array<float, 24> uc{};
    std::copy(end1.r.begin(), end1.r.end(), ur.begin());
    std::copy(end2.r.begin(), end2.r.end(), ur.begin() + 6);
    std::copy(end1.c.begin(), end1.c.end(), uc.begin());
    std::copy(end2.c.begin(), end2.c.end(), uc.begin() + 12);
    stress::BMPDIS(axes, defkind, xi[p], elen[p], cos, ur, uc, icpx, dp, wp);
  }
}

}  // namespace kolvanter::prints
