// Colour coding: the level colours and limits of the settings store, and
// the level of a value.  A value belongs to the first level (in stored
// order) whose limit it strictly exceeds, else to the last level in use.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "ds/settings/setlb.h"
#include "kolvanter/src/display/dsint.h"
#include "startup/text/ftext.h"

namespace kolvanter::display {
namespace {

constexpr std::array<std::string_view, 9> kColourKeys = {"COLOR ONE",  "COLOR TWO",   "COLOR THREE",
                                                         "COLOR FOUR", "COLOR FIVE",  "COLOR SIX",
                                                         "COLOR SEVEN", "COLOR EIGHT", "COLOR NINE"};
constexpr std::array<std::string_view, 8> kLimitKeys = {"CCLIM ONE",  "CCLIM TWO", "CCLIM THREE",
                                                        "CCLIM FOUR", "CCLIM FIVE", "CCLIM SIX",
                                                        "CCLIM SEVEN", "CCLIM EIGHT"};

}  // namespace

void DSCCOL(std::string_view action, float value, std::int32_t& icolcd, std::int32_t& noflev,
            std::int32_t& iccval, std::int32_t& iccleg, std::span<std::string, 9> colors,
            std::span<float, 8> cclim, std::int32_t mode, float& cclwid, std::span<char> colour) {
  if (action.substr(0, std::min<std::size_t>(action.size(), 3)) == "GET") {
    icolcd = 0;
    setlb::DAGEIC("COLOR CODING", icolcd);
    if (icolcd == 0) return;
    noflev = 9;
    setlb::DAGEIC("COLCOD NOFLEV", noflev);
    cclwid = 3.0f;
    setlb::DAGERC("CCLINE WIDTH", cclwid);
    iccval = 1;
    setlb::DAGEIC("COLCOD VALUE", iccval);
    iccleg = 1;
    setlb::DAGEIC("COLCOD LEGEND", iccleg);
    for (std::size_t i = 0; i < kColourKeys.size(); ++i) {
      std::string c(detail::kColour, ' ');
      setlb::DAGETC(kColourKeys[i], c);
      colors[i] = c;
    }
    for (std::size_t i = 0; i < kLimitKeys.size(); ++i) setlb::DAGERC(kLimitKeys[i], cclim[i]);
    return;
  }
  // The dialog keeps the number of levels between 3 and 9; a stored value
  // outside 1..9 is taken as the nearest of them rather than indexing
  // beyond the colours.
  const int levels = std::clamp<std::int32_t>(noflev, 1, 9);
  std::size_t level = static_cast<std::size_t>(levels - 1);
  for (std::size_t i = 0; i + 1 < static_cast<std::size_t>(levels); ++i) {
    if (value > cclim[i]) {
      level = i;
      break;
    }
  }
  strlib::AssignPadded(colour, strlib::Trimmed(colors[level]));
  if (mode == 1) detail::PutColour("Line", colors[level]);
}

namespace detail {

ColourCoding ReadColourCoding() {
  ColourCoding c;
  std::string none(kColour, ' ');
  DSCCOL("GET", 0.0f, c.on, c.levels, c.value, c.legend, c.colours, c.limits, 0, c.width, none);
  if (!c.coded()) c.value = 1;
  return c;
}

std::string UsageColour(ColourCoding& coding, float value, bool life, std::string_view range, UsageLimits limits,
                        std::int32_t mode) {
  if (coding.coded()) {
    std::string colour(kColour, ' ');
    DSCCOL("PUT", life ? LifeUsage(value) : value, coding.on, coding.levels, coding.value, coding.legend,
           coding.colours, coding.limits, mode, coding.width, colour);
    return std::string(strlib::Trimmed(colour));
  }
  if (range.substr(0, std::min<std::size_t>(range.size(), 5)) == "BETWE") {
    if (std::fabs(value) > limits.upper) return "RED";
    return value >= limits.lower && value <= limits.upper ? "YELLOW" : "GREEN";
  }
  const float full = life ? 1.0e15f : 1.0f;
  return std::fabs(value) >= full ? "RED" : value >= limits.lower ? "YELLOW" : "GREEN";
}

}  // namespace detail

}  // namespace kolvanter::display
