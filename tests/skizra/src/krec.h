// A recording graphics kernel for the drawing library's tests: every
// routine of krux/krux.h logs its call with its arguments and answers from
// a script (drivers present, device data, the plot-file descriptor, the
// name path of a hit and the locator position).  The
// coordinate conversions are linear between the last viewport and window
// given, and the user coordinates are the window coordinates.  A test
// program links these routines in place of the kernel's.
#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace krec {

struct Call {
  std::string name;
  std::vector<int> ints;
  std::vector<float> reals;
  std::string text;
};

struct Recorder {
  std::vector<Call> log;
  std::map<int, int> drivers;  // INQDRV answers by device number; others -2
  int fileAnswer = 7;          // what KRXPFO returns
  std::array<float, 7> deviceData{1.0F, 0.75F, 0.0F, 0.3F, 0.0F, 0.0F, 0.0F};
  std::array<float, 6> window{0.0F, 1.0F, 0.0F, 1.0F, 0.0F, 1.0F};
  std::array<float, 4> viewport{0.0F, 1.0F, 0.0F, 1.0F};
  float diagramReal = 0.0F;  // what the diagram package's real outputs answer
  std::array<float, 3> current{};          // the pen: the last LINE3 point
  std::vector<int> hit;                     // what SMPHIT answers: the name path
  std::array<float, 2> locator{0.0F, 0.0F};  // what REQLOC answers
};
inline Recorder recorder;

void Reset();
// The calls of routine NAME, in order.
std::vector<Call> Calls(std::string_view name);
// The names of all calls, in order.
std::vector<std::string> Names();

}  // namespace krec
