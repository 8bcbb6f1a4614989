// The wind directions of the run, chosen among those of the static
// wind-load cases of the results interface file, with the water depth of
// those cases, and the wind speeds of the run.  The chosen directions pick
// the three static wind-load cases of each (iawdlc).
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "startup/msg/notika.h"
#include "lorvix/cbk/store.h"
#include "zephran/kwcmd.h"
#include "zephran/kwcomn.h"
#include "zephran/kwmodel.h"

namespace zephran {

namespace {

using notika::MSGADI;
using notika::MSGADR;
using notika::MSGADT;
using notika::MSGPUT;
using notika::MSGUSE;

// Room for a list read from the store, for directions and speeds alike. The limits kMaxDirs and
// kMaxSpeeds are tested afterwards, so that the message can name the count that was entered.
constexpr int kVectorRoom = 2000;
// Absolute tolerance for both angles and depths: a direction entered as 45.005 still finds 45 on
// the file, while 45.02 does not.
constexpr float kMatch = 0.01f;

// Divide a stored length or speed by this to show it, multiply an entered one to store it. A
// factor that is not positive counts as 1, which keeps the divisions defined.
float Unit() { return windState.UNITF > 0.0f ? windState.UNITF : 1.0f; }

// "The number of ... is changed from OLD to NEW. Change wind" and the rest.
void CountChanged(std::string_view what, int from, int to, bool blank) {
  MSGPUT("The number of");
  MSGADT(1, what);
  MSGADT(1, "is changed");
  MSGADT(1, "from");
  MSGADI(1, from);
  MSGADT(1, "to");
  MSGADI(1, to);
  MSGADT(0, ". Change wind");
  MSGPUT("probabilities and drag reduction factors");
  MSGADT(1, "correspondingly.");
  if (blank) MSGPUT(" ");
  MSGUSE(0);
}

// The water depth of the chosen directions (in the file's units): DEPTH;
// false with STATUS set when the event ends.
bool ReadDepth(float& depth, int& status) {
  const WindState& w = windState;
  if (w.NDEPTH == 0) {
    depth = 0.0f;
    return true;
  }
  depth = w.rawdep[1];
  if (w.NDEPTH > 1) {
    float shown = 0.0f;
    int vs = 0;
    lorvix::XSGREA("WatDepth", shown, vs);
    // Code 1 is taken as no entry: the first depth stays in force and the user is told so, without
    // an error.
    if (vs == 1) {
      MSGPUT("No water depth is selected.");
      MSGADT(1, "Water depth");
      MSGADR(1, w.rawdep[1] / Unit(), "Pretty", 6);
      MSGADT(1, "is applied");
      MSGUSE(0);
    } else if (vs == -2) {
      MSGPUT("Enter a real number for the water depth");
      MSGUSE(1);
      status = 1;
      return false;
    } else if (vs != 0) {
      bool err = false;
      KWSTAT("XSGREA", "KWFDWP", "Water Depth", vs, err);
      MSGUSE(1);
      status = 1;
      return false;
    } else {
      // The entry is in shown units and rawdep in stored ones. With UNITF 0.001, an entry of 50000
      // becomes 50, which can then be matched against rawdep.
      depth = shown * Unit();
    }
  }
  return true;
}

// Returns 1 when the list or the depth cannot be had and 0 otherwise, also for input that was
// refused with a message; LGIVEN(2) tells accepted from refused. WD, WDIRS and NWDIR change after
// the checks have passed, so refused input leaves them as they were.
int AcceptDirections() {
  WindState& w = windState;
  LGIVEN(2) = true;
  std::vector<float> dirs(kVectorRoom, 0.0f);
  int count = 0, vs = 0;
  lorvix::XSGRVC("WindAng", dirs, kVectorRoom, count, vs);
  if (vs == 1) {
    MSGPUT("No wind directions found.");
    MSGADT(1, "Select and enter max 6 wind directions.");
    MSGUSE(1);
    LGIVEN(2) = false;
    return 1;
  }
  if (vs != 0) {
    LGIVEN(2) = false;
    return 1;
  }
  if (count > kMaxDirs) {
    MSGPUT("The number of wind directions can not exceed");
    MSGADI(1, kMaxDirs);
    MSGADT(0, ".");
    MSGADI(1, count);
    MSGADT(1, "directions are selected.");
    MSGADT(1, "No data saved. Re-enter input.");
    MSGUSE(1);
    LGIVEN(2) = false;
    return 0;
  }
  if (count == 0) {
    MSGPUT("No wind directions have been selected.");
    MSGUSE(1);
    LGIVEN(2) = false;
    return 0;
  }
  // A count of 0 means no earlier directions, so there is nothing to have changed and no notice.
  if (w.NWDIR != 0 && w.NWDIR != count) CountChanged("wind directions", w.NWDIR, count, false);

  bool error = false;
  std::vector<int> positions;
  for (int k = 0; k < count; ++k) {
    const float d = dirs[static_cast<std::size_t>(k)];
    int p = 0;
    for (int f = 1; f <= w.NWDIRF && p == 0; ++f)
      if (std::fabs(w.rawdir[static_cast<std::size_t>(f)] - d) <= kMatch) p = f;
    if (p == 0) {
      MSGPUT("The wind direction");
      MSGADR(1, d, "Pretty", 3);
      MSGADT(1, "is not found on the Results Interface File");
      MSGUSE(1);
      error = true;
    }
    // A failed search is stored as 0 too, which keeps positions in step with dirs and lets the
    // loop report each unknown direction in one go.
    positions.push_back(p);
  }
  // Going from six directions to two would otherwise leave the cases of directions 3 to 6 in the
  // list.
  std::fill(w.iawdlc.v.begin(), w.iawdlc.v.end(), 0);
  float depth = 0.0f;
  int status = 0;
  if (!ReadDepth(depth, status)) {
    LGIVEN(2) = false;
    return status;
  }
  int offset = 0;
  if (w.NDEPTH > 0) {
    int found = 0;
    for (int d = 1; d <= std::min(w.NDEPTH, kMaxDepths) && found == 0; ++d)
      if (std::fabs(w.rawdep[static_cast<std::size_t>(d)] - depth) <= kMatch) found = d;
    if (found == 0) {
      MSGPUT("The water depth");
      MSGADR(1, depth, "Pretty", 3);
      MSGADT(1, "is not found on the Results Interface File");
      MSGPUT(" ");
      MSGUSE(1);
      error = true;
    } else {
      // The file's cases run through the depths, within a depth through the directions, three to a
      // direction. With 8 directions, the second depth starts after 3 * 1 * 8 = 24 cases.
      offset = 3 * (found - 1) * w.NWDIRF;
    }
  }
  for (int k = 1; k <= count; ++k) {
    const int p = positions[static_cast<std::size_t>(k - 1)];
    if (p == 0) continue;
    // For chosen direction k = 2 found at p = 5 with offset 24, entries 4, 5 and 6 get cases 37,
    // 38 and 39.
    for (int i = 0; i < 3; ++i)
      if (w.iawdlc.holds(3 * k - 2 + i)) w.iawdlc(3 * k - 2 + i) = offset + 3 * p - 2 + i;
  }
  // Tested here, after both searches, so that one attempt reports unknown directions and an
  // unknown depth together.
  if (error) {
    LGIVEN(2) = false;
    return 0;
  }
  w.WD = depth;
  w.WDIRS.fill(0.0f);
  for (int k = 1; k <= count; ++k) w.WDIRS[static_cast<std::size_t>(k)] = dirs[static_cast<std::size_t>(k - 1)];
  w.NWDIR = count;
  MSGPUT(" ");
  MSGPUT("Accepted wind directions of input selection:");
  for (int k = 1; k <= count; ++k) {
    MSGPUT("Direction");
    MSGADI(1, k);
    MSGADT(1, "=");
    MSGADR(1, w.WDIRS[static_cast<std::size_t>(k)], "Pretty", 3);
    MSGADT(1, "degrees to global X-axis");
  }
  if (w.NDEPTH > 0) {
    MSGPUT("Selected water depth:");
    MSGADR(1, depth / Unit(), "Pretty", 8);
  }
  MSGUSE(0);
  return 0;
}

}  // namespace

int WindDirections(bool accept) {
  const WindState& w = windState;
  if (accept) return AcceptDirections();
  int nstored = 0, vs = 0;
  if (w.NWDIRF > 0) {
    // Element 0 is not part of the list, hence the data() + 1.
    lorvix::XSPRVC("WindDirection", std::span<const float>(w.rawdir.data() + 1, static_cast<std::size_t>(std::min(w.NWDIRF, kMaxFileDirs))),
                   std::min(w.NWDIRF, kMaxFileDirs), nstored, vs);
    if (vs != 0) return 1;
  }
  if (w.NDEPTH > 0) {
    lorvix::XSUNDF("WaterDepth", vs);
    std::vector<float> shown;
    for (int d = 1; d <= std::min(w.NDEPTH, kMaxDepths); ++d) shown.push_back(w.rawdep[static_cast<std::size_t>(d)] / Unit());
    lorvix::XSPRVC("WaterDepth", shown, static_cast<int>(shown.size()), nstored, vs);
  }
  return vs == 0 ? 0 : 1;
}

int WindSpeeds(bool accept) {
  WindState& w = windState;
  int nstored = 0, vs = 0;
  if (!accept) {
    if (w.NWSPD < 1) return 0;
    std::vector<float> shown;
    for (int k = 1; k <= std::min(w.NWSPD, kMaxSpeeds); ++k) shown.push_back(w.WSPD[static_cast<std::size_t>(k)] / Unit());
    lorvix::XSPRVC("Speed", shown, static_cast<int>(shown.size()), nstored, vs);
    return vs == 0 ? 0 : 1;
  }
  LGIVEN(3) = true;
  std::vector<float> speeds(kVectorRoom, 0.0f);
  int count = 0;
  lorvix::XSGRVC("Speed", speeds, kVectorRoom, count, vs);
  // An empty list is no speed at all.
  if (vs == 1) vs = 0, count = 0;
  if (vs != 0) {
    LGIVEN(3) = false;
    return 1;
  }
  if (count > kMaxSpeeds) {
    MSGPUT("The number of speeds can not exceed");
    MSGADI(1, kMaxSpeeds);
    MSGADT(0, ".");
    MSGADI(1, count);
    MSGADT(1, "wind speeds are defined.");
    MSGPUT("No data saved. Re-enter input.");
    MSGPUT(" ");
    MSGUSE(1);
    LGIVEN(3) = false;
    return 0;
  }
  if (w.NWSPD != 0 && w.NWSPD != count) CountChanged("wind speeds", w.NWSPD, count, true);
  w.WSPD.fill(0.0f);
  w.NWSPD = count;
  // Entered speeds are converted to stored units here, the reverse of the division made when they
  // are shown. The fill above clears the speeds beyond a shorter list.
  for (int k = 1; k <= count; ++k) w.WSPD[static_cast<std::size_t>(k)] = speeds[static_cast<std::size_t>(k - 1)] * Unit();
  return 0;
}

}  // namespace zephran
