// The commands that the fatigue runs on generated jackets share: the wave
// statistics of the stochastic run and an SN curve low enough that the
// generated jacket's heavy tubes take damage under it.
#pragma once

#include <string>

namespace e2e {

// Three sea states from each of the four directions 0, 90, 180 and 270,
// each direction a quarter of the time.
inline std::string FourDirectionStatistics() {
  std::string s =
      "CREATE WAVE-STATISTICS WS1 'Three sea states' SCATTER-DIAGRAM PROBABILITY "
      "( ONLY 2.5 6.5 0.2 4.5 8.5 0.3 6.5 10.5 0.5 )\n";
  for (const char* dir : {"0", "90", "180", "270"}) {
    s += std::string("ASSIGN WAVE-STATISTICS ") + dir + " WS1\n";
    s += std::string("ASSIGN WAVE-DIRECTION-PROBABILITY ") + dir + " 0.25\n";
  }
  return s;
}

// The stresses of the generated jacket's heavy tubes stay far below the
// curves of steel, which would give them no damage: a curve through 1 MPa
// at 1E7 cycles, a hundredth of a steel curve's stress, on members 1 to
// MEMBERS; below 1 MPa it takes the slope 5 that TAIL gives.
inline std::string LowCurveOnMembers(int members, const std::string& tail = "DEFAULT-TAIL ALIGNED-WITH-SECOND") {
  std::string s = "CREATE SN-CURVE LOW USER 'Slope 3 through 1 MPa at 1E7 cycles' 3 1E6 7 " + tail + "\n";
  for (int m = 1; m <= members; ++m) s += "ASSIGN SN-CURVE MEMBER " + std::to_string(m) + " SAME LOW\n";
  return s;
}

}  // namespace e2e
