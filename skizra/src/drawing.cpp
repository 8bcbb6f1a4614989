#include "skizra/src/drawing.h"

#include <algorithm>

namespace skizra {
namespace {

std::string Trimmed(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.remove_suffix(1);
  return std::string(s);
}

}  // namespace

void SZSPCK(std::string_view onOff, int& status) {
  drawing.calls.push_back("SZSPCK(" + Trimmed(onOff) + ")");
  status = drawing.pickingStatus;
}

void SZBPCK() { drawing.calls.emplace_back("SZBPCK"); }

void SZGPCK(std::string_view kind, std::span<float, 2> point, int& status) {
  drawing.calls.push_back("SZGPCK(" + Trimmed(kind) + ")");
  if (!drawing.picks.empty()) {
    std::copy(drawing.picks.front().begin(), drawing.picks.front().end(), point.begin());
    drawing.picks.erase(drawing.picks.begin());
    status = 0;
    return;
  }
  status = drawing.pickStatus;
  if (status == 0) std::copy(drawing.pickPoint.begin(), drawing.pickPoint.end(), point.begin());
}

void DSPMEM(int member, int /*mode*/, std::span<const int, 3> /*prA*/, std::span<const int, 3> /*prB*/,
            std::span<int, 3> /*counts*/, std::span<const std::string_view, 3> /*labels*/,
            std::span<const std::string_view, 6> colours, int /*option*/, int /*option2*/,
            float /*value*/, int& status) {
  drawing.calls.push_back("DSPMEM(" + std::to_string(member) + "," + Trimmed(colours[0]) + ")");
  for (std::size_t i = 0; i < colours.size(); ++i) drawing.memberColours[i] = Trimmed(colours[i]);
  status = 0;
}

void DSPJNT(int joint, int /*mode*/, std::string_view colour, int& status) {
  drawing.calls.push_back("DSPJNT(" + std::to_string(joint) + "," + Trimmed(colour) + ")");
  status = 0;
}

void DrawingResetForTest() { drawing = DrawingState{}; }

}  // namespace skizra
