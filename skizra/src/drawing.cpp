#include "skizra/src/drawing.h"

#include <algorithm>

#include "skizra/src/szint.h"

namespace skizra {
namespace {

std::string Trimmed(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.remove_suffix(1);
  return std::string(s);
}

}  // namespace

namespace internal {

bool ScriptedPicking(std::string_view routine, std::string_view argument, int& status) {
  if (!drawing.scripted) return false;
  std::string call(routine);
  if (routine != "SZBPCK") call += "(" + Trimmed(argument) + ")";
  drawing.calls.push_back(call);
  status = drawing.pickingStatus;
  return true;
}

bool ScriptedPoint(std::string_view kind, std::span<float, 2> point, int& status) {
  if (!drawing.scripted) return false;
  drawing.calls.push_back("SZGPCK(" + Trimmed(kind) + ")");
  if (!drawing.picks.empty()) {
    std::copy(drawing.picks.front().begin(), drawing.picks.front().end(), point.begin());
    drawing.picks.erase(drawing.picks.begin());
    status = 0;
    return true;
  }
  status = drawing.pickStatus;
  if (status == 0) std::copy(drawing.pickPoint.begin(), drawing.pickPoint.end(), point.begin());
  return true;
}

}  // namespace internal

void DrawingResetForTest() {
  drawing = DrawingState{};
  drawing.scripted = true;
}

}  // namespace skizra
