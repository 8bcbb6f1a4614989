// The hydrostatic data: the sea data of the hydrostatic pressure and the
// water plane, kept both as the choice and coordinates the user gave
// ("WPLANE DEFINED", "WPLANE COOR") and as the plane equation that the
// pressure routines read ("WATER PLANE").
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "ds/settings/setlb.h"
#include "kolvanter/src/access/access.h"
#include "kolvanter/src/define/define.h"
#include "kolvanter/src/define/rows.h"
#include "numlib/numlb.h"
#include "numlib/veklib.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "lorvix/cbk/store.h"

namespace kolvanter::define {
namespace {

// Moves the sea data and the water plane between the settings store and the dialog fields, in the
// direction the action text names. The sea values go through a row table, while the plane is
// handled by hand because its choice, coordinates and equation must agree. Filling needs all
// three: the choice picks the fields, the coordinates supply their numbers and the equation gives
// an axis plane its direction.
constexpr Row kSea[] = {Real("Wat+Dep", "WATER DEPTH"), Real("Wat+Den", "WATER DENSITY"),
                        Real("Gra", "GRAVITY"), Real("Wav+Hig", "WAVE HEIGHT"),
                        Real("Wav+Len", "WAVE LENGTH")};

// A plane normal to a global axis: its choice, setting text and fields.
struct Axis {
  std::string_view choice, defined, distance, direction;
};
// The row order is also the component order of the plane equation: the row index selects the
// normal component, so X, Y, Z must stay in this sequence.
constexpr Axis kAxes[] = {{"X axis", "X-AXIS", "DX", "DirX"},
                          {"Y axis", "Y-AXIS", "DY", "DirY"},
                          {"Z axis", "Z-AXIS", "DZ", "DirZ"}};
// Same order as the stored coordinates, in threes: entries 0 to 2 are the first point, 3 to 5 the
// second, 6 to 8 the third.
constexpr std::string_view kPoints[] = {"X1", "Y1", "Z1", "X2", "Y2", "Z2", "X3", "Y3", "Z3"};

void Fill(int& status) {
  FillRows(kSea, status);
  strlib::FText<10> defined;
  setlb::DAGETC("WPLANE DEFINED", defined.span());
  std::array<float, 9> coor{};
  std::int32_t n = 9, st = 0;
  setlb::DAGERA("WPLANE COOR", 9, 1, n, coor, st);
  std::array<float, 4> plane{};
  strlib::Logical found = strlib::kFalse;
  if (defined.trimmed() != "NONE") access::GTWPLN("GET", plane, found);
  std::string_view choice = "None";
  for (std::size_t a = 0; a < std::size(kAxes); ++a) {
    if (defined.trimmed() != kAxes[a].defined) continue;
    choice = kAxes[a].choice;
    // For an axis plane the first coordinate holds the distance; for an arbitrary plane the same
    // slot is X1.
    lorvix::XSPREA(kAxes[a].distance, coor[0], status);
    lorvix::XSPTXT(kAxes[a].direction, std::lround(plane[a]) == 1 ? "Down" : "Up", status);
  }
  // The stored spelling is "ABITRARY" here and in the accept; changing only one would make saved
  // planes show as "None".
  if (defined.trimmed() == "ABITRARY") {
    choice = "Arbitrary";
    for (std::size_t k = 0; k < 9; ++k) lorvix::XSPREA(kPoints[k], coor[k], status);
  }
  lorvix::XSPTXT("Plane", choice, status);
}

void Accept(int& status) {
  if (!AcceptRows(kSea, status)) return;
  strlib::FText<16> choice;
  lorvix::XSGALT("Plane", choice.span(), status);
  // With no choice obtained the stored plane stays as it is, and only a negative status is passed
  // on.
  if (status != 0) {
    status = status < 0 ? status : 0;
    return;
  }
  std::array<float, 9> coor{};
  std::array<float, 4> plane{};
  std::string_view defined;
  const std::string_view c = choice.trimmed();
  if (c == "None") defined = "NONE";
  for (std::size_t a = 0; a < std::size(kAxes); ++a) {
    if (c != kAxes[a].choice) continue;
    defined = kAxes[a].defined;
    float distance = 0.0f;
    strlib::FText<8> direction;
    lorvix::XSGREA(kAxes[a].distance, distance, status);
    lorvix::XSGALT(kAxes[a].direction, direction.span(), status);
    coor[0] = distance;
    plane[a] = direction.trimmed() == "Down" ? 1.0f : -1.0f;
    // Z axis, distance 50, "Down" gives (0, 0, 1, 50); "Up" gives (0, 0, -1, -50).
    plane[3] = distance * plane[a];
  }
  if (c == "Arbitrary") {
    defined = "ABITRARY";
    for (std::size_t k = 0; k < 9; ++k) lorvix::XSGREA(kPoints[k], coor[k], status);
    const float eps = numlb::SMCONS(4);
    strlib::Logical ok = strlib::kFalse;
    const std::span<const float> p(coor);
    veklib::MTPLAN(p.subspan(0, 3), p.subspan(3, 3), p.subspan(6, 3), eps, eps, ok, plane);
    // Refusing here, ahead of the writes below, keeps the previous plane; the sea rows were
    // already handled and are not taken back.
    if (!strlib::IsTrue(ok)) {
      notika::MSGPUT("The three points you have given do NOT form a plane - Try again");
      notika::MSGUSE(1);
      status = 1;
      return;
    }
  }
  status = 0;
  // A choice the dialog does not offer changes no part of the plane.
  if (defined.empty()) return;
  setlb::DACHTC("WPLANE DEFINED", defined);
  strlib::Logical unused = strlib::kFalse;
  // For "None" both the equation and the coordinates are written as zeros.
  access::GTWPLN("PUT", plane, unused);
  std::int32_t st = 0;
  setlb::DACHRA("WPLANE COOR", 9, coor, 1, st);
}

}  // namespace

void KCDHYD(std::string_view action, int& status) {
  status = 0;
  const std::string_view act = strlib::Trimmed(action);
  if (act == "Def+Hyd+Upd") return Fill(status);
  if (act == "Def+Hyd+Acc") return Accept(status);
  notika::MSGPUT("Callback to KCDHYD is illegal. Action code:");
  notika::MSGPUT(act);
  notika::MSGUSE(5);
  status = 1;
}

}  // namespace kolvanter::define
