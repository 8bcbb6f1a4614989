// The plain element and label drawing of the model display (see dsdraw.h).
#include "kolvanter/src/display/dsdraw.h"

#include <algorithm>
#include <array>
#include <string>

#include "kolvanter/src/access/access.h"
#include "krux/krux.h"
#include "skizra/src/skizra.h"

namespace kolvanter::display {
namespace {

constexpr std::size_t kSlotLength = 30;

// The labels stored for the next element to be drawn: slot 0 its centre,
// 1 and 2 its nodes.
struct PendingLabels {
  int pick = -1;
  std::array<std::string, 6> lines;  // two per slot
  std::array<int, 3> count = {0, 0, 0};
};
PendingLabels pending;

void Selb(int pick, int slot, int n, std::span<const std::string_view> lines) {
  if (slot < 0 || slot > 2) return;
  if (pending.pick != pick) {
    pending = PendingLabels{};
    pending.pick = pick;
  }
  const int m = std::min(n, 2);
  pending.count[static_cast<std::size_t>(slot)] = m;
  for (int i = 0; i < m && i < static_cast<int>(lines.size()); ++i)
    pending.lines[static_cast<std::size_t>(2 * slot + i)] =
        std::string(lines[static_cast<std::size_t>(i)].substr(0, kSlotLength));
}

// The labels of PICK at the points of its slots, then forgotten.
void DrawLabels(int pick, std::span<const float, 3> centre, std::span<const float, 3> a,
                std::span<const float, 3> b) {
  if (pending.pick != pick) return;
  const std::array<std::span<const float, 3>, 3> at = {centre, a, b};
  for (std::size_t s = 0; s < 3; ++s) {
    if (pending.count[s] == 0) continue;
    std::array<std::string_view, 2> v = {pending.lines[2 * s], pending.lines[2 * s + 1]};
    int st = 0;
    skizra::SZDTXL(0, at[s], v, pending.count[s], st);
  }
  pending = PendingLabels{};
}

void Dele(int pick, int nv, std::span<const int> /*nodePicks*/, std::span<float> xyz, int /*type*/,
          int& status) {
  status = 0;
  if (nv < 2 || xyz.size() < 6) return;
  std::string edge(20, ' '), line(20, ' ');
  skizra::SZOCOL("GET", "Element-Edge", 0, edge);
  skizra::SZOCOL("GET", "Line", 0, line);
  skizra::SZOCOL("PUT", "Line", 0, edge);
  const std::array<float, 2> x = {xyz[0], xyz[3]}, y = {xyz[1], xyz[4]}, z = {xyz[2], xyz[5]};
  skizra::SZDLIN(pick, x, y, z, 1, status);
  skizra::SZOCOL("PUT", "Line", 0, line);
  if (status < 0) return;
  const std::array<float, 3> c = {(x[0] + x[1]) / 2, (y[0] + y[1]) / 2, (z[0] + z[1]) / 2};
  DrawLabels(pick, c, std::span<const float, 3>(xyz.subspan(0, 3)),
             std::span<const float, 3>(xyz.subspan(3, 3)));
}

void Memd3d(int pick, int nv, std::span<const int> nodePicks, std::span<float> xyz, int type, float width,
            int& status) {
  krux::LINWID(width);
  Dele(pick, nv, nodePicks, xyz, type, status);
  krux::LINWID(1.0f);
}

void Lbld3d(std::span<const float, 3> p) {
  const std::array<std::string_view, 1> o = {"o"};
  int st = 0;
  skizra::SZDTXL(0, p, o, 1, st);
}

void Axis(int pick, std::span<const float, 2> x, std::span<const float, 2> y, std::span<const float, 2> z,
          int& status) {
  std::string surface(20, ' '), line(20, ' ');
  skizra::SZOCOL("GET", "Polygon-Surface", 0, surface);
  skizra::SZOCOL("GET", "Line", 0, line);
  skizra::SZOCOL("PUT", "Line", 0, surface);
  skizra::SZDLIN(pick, x, y, z, 1, status);
  skizra::SZOCOL("PUT", "Line", 0, line);
  if (status > 0) status = 0;
}

void Dsol(int pick, std::span<const float, 2> x, std::span<const float, 2> y, std::span<const float, 2> z,
          float /*r*/, int& status) {
  Axis(pick, x, y, z, status);
}

void Dtub(int pick, std::span<const float, 2> x, std::span<const float, 2> y, std::span<const float, 2> z,
          float /*r1*/, float /*r2*/, int& status) {
  Axis(pick, x, y, z, status);
}

void Dtws(int pick, std::span<const float, 2> x, std::span<const float, 2> y, std::span<const float, 2> z,
          std::span<const float, 3> /*v*/, int /*np*/, std::span<const float> /*yp*/,
          std::span<const float> /*zp*/, std::span<const float> /*t*/, int& status) {
  Axis(pick, x, y, z, status);
}

void Secout(std::string_view /*type*/, std::span<const float> /*g*/, float /*length*/, int& np,
            std::span<float> /*yp*/, std::span<float> /*zp*/, std::span<float> /*t*/, int& status) {
  np = 0;
  status = -1;
}

void Kvdbed(int pick, std::span<const float, 2> x, std::span<const float, 2> y, std::span<const float, 2> z,
            std::span<const float, 3> /*orient*/, float /*ra*/, float /*rb*/, int /*np*/,
            std::span<const float> /*yp*/, std::span<const float> /*zp*/, std::span<const float> /*t*/,
            std::string_view /*mode*/, std::span<const float, 2> /*xi*/, std::span<const float, 12> d,
            float /*resolution*/, int& status) {
  const std::array<float, 2> dx = {x[0] + d[0], x[1] + d[6]}, dy = {y[0] + d[1], y[1] + d[7]},
                             dz = {z[0] + d[2], z[1] + d[8]};
  Axis(pick, dx, dy, dz, status);
}

}  // namespace

DrawCalls DefaultDrawCalls() {
  DrawCalls c{};
  c.selb = Selb;
  c.dele = Dele;
  c.memd3d = Memd3d;
  c.lbld3d = Lbld3d;
  c.dsol = Dsol;
  c.dtub = Dtub;
  c.dtws = Dtws;
  c.secout = Secout;
  c.kvdbed = Kvdbed;
  c.ocol = skizra::SZOCOL;
  c.dlin = skizra::SZDLIN;
  c.dtxl = skizra::SZDTXL;
  c.stxa = skizra::SZSTXA;
  c.txt2 = skizra::SZ2TXT;
  c.linwid = krux::LINWID;
  c.gres = access::KVGRES;
  return c;
}

}  // namespace kolvanter::display
