// The spreading function print, table "WSFUNC": one row per relative wave
// direction with its weight.  A user function shows what it stores; a
// cosine-power function is weighted for the print at the spacing the user
// chose, as the fatigue environment weights it.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "envfat/efcmd.h"
#include "envfat/efcmdint.h"
#include "envfat/efnum.h"
#include "envfat/efprint.h"
#include "envfat/efprintint.h"
#include "numlib/numconst.h"
#include "startup/print/zentax.h"
#include "startup/text/ftext.h"

namespace sealb {

namespace {

constexpr std::string_view kWsfTable = "WSFUNC";
constexpr std::int32_t kMaxPrintDirections = 360;
// A function's stored values are read up to this many.
constexpr std::int32_t kMaxStoredDirections = 201;

bool WsfStopped() { return strlib::IsTrue(zentax::PTPEND()); }

// The cosine-power directions from -pi/2 to +pi/2 at SPACING degrees, the
// last step shorter when 180 is not a multiple; at most 360 of them.
std::vector<float> CosineDirections(float spacing) {
  std::int32_t n = kMaxPrintDirections;
  // A spacing that is not positive (possible from line mode) takes the
  // most directions rather than dividing by it.
  if (spacing > 0.0f && 180.0f / spacing < static_cast<float>(kMaxPrintDirections))
    n = std::max<std::int32_t>(cmd::Nint(180.0f / spacing) + 1, 2);
  n = std::min(n, kMaxPrintDirections);
  std::vector<float> dirs(static_cast<std::size_t>(n));
  dirs.front() = -numlb::kPiSingle / 2.0f;
  for (std::size_t i = 1; i + 1 < dirs.size(); ++i) dirs[i] = dirs[i - 1] + spacing * numlb::kPiSingle / 180.0f;
  dirs.back() = numlb::kPiSingle / 2.0f;
  return dirs;
}

}  // namespace

void EFPWSF(std::string_view name, std::int32_t orient, float spacing) {
  int s = 0, table = 0;
  const std::string tname = strlib::Padded(kWsfTable, 10);
  if (BeginPrintTable(kWsfTable, table) != 0) return;
  zentax::PTTHLN(table, "Wave Spreading Functions", s);
  zentax::PTBREC(table, s);
  // Weights with a 0.ddd mantissa.
  zentax::PTFRFM(table, 10, 3, "E", 0, s);
  zentax::PTNFLD(table, 1, 1, "Name", "Name of the wave spreading function", "A", s);
  zentax::PTDFLD(table, 1, 1, 8, 0, s);
  zentax::PTNFLD(table, 1, 2, "Direction", "Relative wave direction", "F", s);
  zentax::PTDFLD(table, 1, 2, 9, 3, s);
  zentax::PTNFLD(table, 1, 3, "Weight", "Weight of the wave direction", "E", s);
  zentax::PTDFLD(table, 1, 3, 10, 3, s);
  zentax::PTNFLD(table, 1, 4, "Description", "Description of the wave spreading function", "A", s);
  zentax::PTDFLD(table, 1, 4, orient == 1 ? 70 : 40, 0, s);
  zentax::PTEREC(table, s);
  zentax::PTETAB(table, s);
  zentax::PTATAB(tname, table, s);
  if (s != 0) return;
  for (int k = 0; k < 2; ++k) {
    zentax::PTWLIN(table, " ", s);
    if (WsfStopped()) return;
  }
  zentax::PTNPAG(table, 2, s);

  std::string type(16, ' '), text(3 * 72, ' ');
  std::int32_t scale[2] = {}, npar = 3, st = 0;
  float par[3] = {};
  EFFUNC("GET", name, type, text, scale, npar, par, st);
  if (st != 0) return;

  std::vector<float> dirs, weights;
  if (strlib::EqualFixed(type, "WAV-SPR-COS")) {
    dirs = CosineDirections(spacing);
    weights.assign(dirs.size(), 0.0f);
    float sum = 0.0f;
    EFDIRW(cmd::Nint(npar > 0 ? par[0] : 0.0f), dirs, static_cast<std::int32_t>(dirs.size()),
           weights, sum);
  } else {
    dirs.assign(kMaxStoredDirections, 0.0f);
    weights.assign(kMaxStoredDirections, 0.0f);
    std::int32_t n = 0;
    EFGFUN(name, n, dirs, weights, st);
    if (st != 0) return;
    dirs.resize(static_cast<std::size_t>(std::clamp(n, 0, kMaxStoredDirections)));
    weights.resize(dirs.size());
  }
  for (std::size_t i = 0; i < dirs.size(); ++i) {
    if (i == 0) {
      zentax::PTPCVA(table, 1, 1, name, s);
      zentax::PTPCVA(table, 1, 4, std::string_view(text).substr(0, 72), s);
    }
    zentax::PTPRVA(table, 1, 2, dirs[i] * 180.0f / numlb::kPiSingle, s);
    zentax::PTPRVA(table, 1, 3, weights[i], s);
    zentax::PTWREC(table, s);
    if (WsfStopped()) return;
  }
}

}  // namespace sealb
