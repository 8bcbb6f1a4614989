// The library's settings and their defaults, created in this order.  A key
// that exists keeps its values, so a second installation changes nothing.
#include <cstdint>
#include <string_view>

#include "ds/settings/setlb.h"
#include "envfat/sealb.h"
#include "startup/text/ftext.h"

namespace sealb {
namespace {

enum class Kind : char { Text, Integer, Real };

struct Setting {
  std::string_view key;
  Kind kind;
  std::int32_t ival;
  float rval;
  std::string_view text;
};

constexpr Setting kSettings[] = {
    {"DISPLAY ID Name", Kind::Text, 0, 0.0f, " "},
    {"SN CURVE SOCIETY", Kind::Text, 0, 0.0f, "RYX"},
    {"SN CURVE GROUP", Kind::Text, 0, 0.0f, "Older"},
    {"ABSCISSA AXIS", Kind::Integer, 1, 0.0f, {}},
    {"ORDINATE VALUES", Kind::Integer, 1, 0.0f, {}},
    {"RAINFLOW OPTION", Kind::Integer, 0, 0.0f, {}},
    {"RAINFLOW NOF STEPS", Kind::Integer, 14, 0.0f, {}},
    {"RAINFLOW SEED", Kind::Integer, 123456, 0.0f, {}},
    {"RAINFLOW NOF STEPS TIME", Kind::Integer, 0, 0.0f, {}},
    {"TIME HISTORY LOAD CASES", Kind::Integer, 0, 0.0f, {}},
    {"RAINFLOW TIME STEPS", Kind::Real, 0, 0.2f, {}},
    {"GRAVITY", Kind::Real, 0, 9.81f, {}},
    {"WATER DENSITY", Kind::Real, 0, 1025.0f, {}},
    {"TOLERANCE HS", Kind::Real, 0, 0.0f, {}},
    {"TOLERANCE TZ", Kind::Real, 0, 0.0f, {}},
    {"TOLERANCE FR", Kind::Real, 0, 0.001f, {}},
    {"TOLER DIR DEG", Kind::Real, 0, 0.005f, {}},
    {"TOLER FROUDE", Kind::Real, 0, 0.0005f, {}},
    {"DISPLAY ID Space", Kind::Real, 0, 1.0f, {}},
};

// The reset flag of every library setting: blank, the value is kept from
// session to session.
constexpr std::string_view kKeep = "     ";

}  // namespace

void EFDSET(std::int32_t& status) {
  status = 0;
  for (const Setting& s : kSettings) {
    std::int32_t st = 0;
    switch (s.kind) {
      case Kind::Text: {
        strlib::FText<80> text(s.text);
        setlb::DANWTC(s.key, text.view(), kKeep, st);
        break;
      }
      case Kind::Integer: setlb::DANWIC(s.key, s.ival, kKeep, st); break;
      case Kind::Real: setlb::DANWRC(s.key, s.rval, kKeep, st); break;
    }
    if (st != 0) {
      status = 1;
      return;
    }
  }
}

}  // namespace sealb
