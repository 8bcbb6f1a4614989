// Pick queries: the pick number of the item hit by the last pick, read
// back from the kernel's name path of the hit, and a position asked of the
// user and marked with a small cross.
//
// Name path of a hit: the picture, then the names that enclosed the item,
// outermost first.  In the pick picture (101) the store wraps pick number
// p in a = p / 3999 / 3999 (only when positive), b = (p / 3999) mod 3999 + 1
// and c = p mod 3999 + 1; in any other picture the first name is the
// number itself.
#include <array>
#include <cstdint>

#include "krux/krux.h"
#include "skizra/src/skizra.h"
#include "skizra/src/szint.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"

namespace skizra {
namespace {

constexpr int kPickInput = 3, kLocator = 201;
constexpr std::int64_t kBase = 3999;

// The pick number of the name path (picture, e, f, g) of DEPTH entries.
std::int64_t PickNumber(std::span<const std::int32_t, 4> path, int depth) {
  if (depth <= 0) return 0;
  const std::int64_t q = path[0], e = path[1], f = path[2], g = path[3];
  if (q == 101) {
    if (depth >= 4) return (e * kBase + f) * kBase + g - 4000;
    if (depth == 3) return e * kBase + f - 4000;
    if (depth == 2) return e - 1;
    return 0;
  }
  return q != 0 && depth >= 2 ? e : 0;
}

}  // namespace

void SZGHIT(float /*x*/, float /*y*/, int capacity, int& count, std::span<int> list) {
  count = 0;
  std::array<std::int32_t, 4> path{};
  int depth = 0;
  krux::SMPHIT(kPickInput, 4, path, depth);
  const std::int64_t p = PickNumber(path, depth);
  if (capacity <= 0 || p == 0 || list.empty()) return;
  count = 1;
  list[0] = static_cast<int>(p);
}

void SZGPCK(std::string_view kind, std::span<float, 2> point, int& status) {
  if (internal::ScriptedPoint(kind, point, status)) return;
  status = 0;
  // A position outside the device stays when no locator answers: the pick
  // is then cancelled as if the user had.
  point[0] = -1.0F;
  point[1] = -1.0F;
  krux::REQLOC(kLocator, point[0], point[1]);
  if (point[0] < 0.0F || point[0] > 1.0F || point[1] < 0.0F || point[1] > 1.0F) {
    notika::MSGPUT("No position can be picked on this display device.");
    notika::MSGUSE(1);
    status = -1;
    return;
  }
  const std::string_view k = strlib::Trimmed(kind);
  if (k != "None") {
    notika::MSGPUT("Error in SZGPCK : ");
    if (k.empty()) {
      notika::MSGPUT("OBJECT type not specified.");
    } else {
      notika::MSGPUT("Pick of");
      notika::MSGADT(1, k);
      notika::MSGADT(1, "not implemented.");
    }
    notika::MSGUSE(2);
    return;
  }
  const float x = point[0], y = point[1];
  const std::array<std::array<float, 2>, 4> ends = {{{x - 0.01F, y}, {x + 0.01F, y}, {x, y - 0.01F}, {x, y + 0.01F}}};
  krux::BGNPIC(1);
  krux::BGNTRN();
  krux::IDEN();
  for (std::size_t i = 0; i < ends.size(); ++i) {
    float xw = 0, yw = 0, zw = 0, xu = 0, yu = 0, zu = 0;
    krux::NDCWIN(ends[i][0], ends[i][1], 0.5F, xw, yw, zw);
    krux::WINUSR(i == 0 ? 1 : 0, xw, yw, zw, xu, yu, zu);
    krux::LINE3(xu, yu, zu, static_cast<int>(i % 2));
  }
  krux::ENDTRN();
  krux::ENDPIC();
}

}  // namespace skizra
