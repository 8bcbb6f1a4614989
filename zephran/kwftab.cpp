// The wind probabilities and the drag correction factors of each pair of
// wind speed and direction.  Opening either dialog gives its table the
// default values (1/NWSPD, or 1.0) the first time and whenever the numbers
// of speeds or directions changed since the table was last accepted.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "startup/text/txtfix.h"
#include "lorvix/cbk/store.h"
#include "lorvix/tty/tty.h"
#include "zephran/kwcmd.h"
#include "zephran/kwcomn.h"

namespace zephran {

namespace {

using notika::MSGADI;
using notika::MSGADR;
using notika::MSGADT;
using notika::MSGPUT;
using notika::MSGUSE;

// Row 0 and column 0 of a table are spare, since speeds and directions count from 1, so the room
// is the product without the extra one in each dimension.
constexpr int kTableRoom = kMaxSpeeds * kMaxDirs;
constexpr int kVectorRead = 2000;

using Table = std::array<std::array<float, kMaxDirs + 1>, kMaxSpeeds + 1>;

// What tells one table from the other.
struct Kind {
  // Index into LGIVEN, where Accept records whether this table has been given.
  int flag;
  // A reference into windState, like the count, fresh, spd and dir members below, so writing
  // through a const Kind changes the shared state.
  Table& table;
  int& count;
  bool& fresh;
  // The numbers of speeds and directions Accept last recorded; Update compares the present ones
  // with them.
  int &spd, &dir;
  const char *choice, *equalChoice, *variableChoice, *equal, *values;
  // Missing speeds, missing both, missing directions (two pieces each).
  std::array<std::array<const char*, 2>, 3> missing;
  // Selects the default value and the message wording, and whether Accept reports the sums.
  bool probabilities;
};

// The initializers are positional and must stay in the member order of Kind.
Kind Probabilities() {
  WindState& w = windState;
  return {4, w.WPROB, w.NWPROB, w.probFresh, w.probSpd, w.probDir, "EntPrb", "Equal probabilities",
          "Variable probabilities", "EqlPrb", "Prob",
          {{{"Define wind speeds before", "entering probabilities."},
            {"Define wind speeds and wind directions", "before entering probabilities."},
            {"Define wind directions before", "entering probabilities."}}},
          true};
}
Kind Drag() {
  WindState& w = windState;
  return {5, w.WDRAG, w.NWDRAG, w.dragFresh, w.dragSpd, w.dragDir, "EntFac", "Equal factors", "Variable factors",
          "EqlFac", "DrgCorFac",
          {{{"Define wind speeds before entering", "drag reduction factors."},
            {"Define wind speeds and wind directions", "before entering drag reduction factors."},
            {"Define wind directions before entering", "drag reduction factors."}}},
          false};
}

// Divides by NWSPD, so call it only after Missing has returned false. With 4 speeds each
// probability becomes 0.25, and each direction adds up to 1.
float Default(const Kind& k) { return k.probabilities ? 1.0f / static_cast<float>(windState.NWSPD) : 1.0f; }

// The message of a table asked for before speeds and directions exist;
// false when there are both.
bool Missing(const Kind& k) {
  const WindState& w = windState;
  // Picks the row of message pieces: 0 when only speeds are missing, 1 when both are, 2 when only
  // directions are, and -1 when nothing is.
  const int which = w.NWSPD == 0 ? (w.NWDIR != 0 ? 0 : 1) : w.NWDIR == 0 ? 2 : -1;
  if (which < 0) return false;
  const auto& m = k.missing[static_cast<std::size_t>(which)];
  MSGPUT(m[0]);
  MSGADT(1, m[1]);
  MSGPUT(" ");
  MSGUSE(1);
  return true;
}

// Flattens the table with speed running fastest, the order in which Accept reads it back. With 3
// speeds, speed 2 of direction 2 lands at index 4.
std::vector<float> Entries(const Kind& k) {
  const WindState& w = windState;
  std::vector<float> v;
  for (int j = 1; j <= w.NWDIR; ++j)
    for (int i = 1; i <= w.NWSPD; ++i) v.push_back(k.table[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)]);
  return v;
}

void Fill(const Kind& k, float value) {
  const WindState& w = windState;
  for (int i = 1; i <= w.NWSPD; ++i)
    for (int j = 1; j <= w.NWDIR; ++j) k.table[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = value;
}

// Loads the dialog from windState. Returns 1 when a dialog call fails, but 0 when Missing has
// already told the user what to define first.
int Update(const Kind& k) {
  const WindState& w = windState;
  int vs = 0;
  const std::pair<const char*, int> counts[] = {{"NumDir", w.NWDIR}, {"NumSpd", w.NWSPD}, {"NumPrb", w.NWSPD * w.NWDIR}};
  // The first failing call leaves vs nonzero, which skips the remaining ones.
  for (const auto& [ident, value] : counts) {
    if (vs == 0) lorvix::XSPINT(ident, value, vs);
    if (vs == 0) lorvix::XSVALD(ident, 1, vs);
  }
  if (vs != 0) return 1;
  if (Missing(k)) return 0;
  int nstored = 0;
  // Accept alone stores spd and dir, so until then a changed number of speeds or directions
  // refills the table at each opening.
  if (k.fresh || w.NWSPD != k.spd || w.NWDIR != k.dir) {
    Fill(k, Default(k));
    k.fresh = false;
    lorvix::XSPREA(k.equal, Default(k), vs);
  }
  const std::vector<float> v = Entries(k);
  if (vs == 0) lorvix::XSPRVC(k.values, v, static_cast<int>(v.size()), nstored, vs);
  // When the entries differ there is no single value to show, so the equal-value field gets the
  // default instead.
  if (vs == 0 && std::any_of(v.begin(), v.end(), [&](float e) { return e != v.front(); }))
    lorvix::XSPREA(k.equal, Default(k), vs);
  return vs == 0 ? 0 : 1;
}

void TooMany(const Kind& k, int count) {
  if (k.probabilities) {
    MSGPUT("The number of probabilities can not");
    MSGPUT("exceed");
  } else {
    MSGPUT("The number of drag coeff. factors");
    MSGPUT("can not exceed");
  }
  MSGADI(1, kTableRoom);
  MSGADT(0, ".");
  MSGADI(1, count);
  MSGADT(1, k.probabilities ? "wind probabilities are defined." : "factors are defined.");
  MSGADT(1, "No data saved. Re-enter input.");
  MSGPUT(" ");
  MSGUSE(1);
}

void WrongCount(const Kind& k, int count, int expected) {
  MSGPUT(strlib::IntText(count));
  if (k.probabilities) {
    MSGADT(1, "probabilities are defined.");
    MSGADI(1, expected);
    MSGADT(1, "values should have been defined");
    MSGPUT("(number of speeds times number of wind");
    MSGADT(1, "directions). No data saved.");
    MSGPUT("Re-enter input.");
  } else {
    MSGADT(1, "drag coeff. reduction factors are");
    MSGADT(1, "defined.");
    MSGADI(1, expected);
    MSGADT(1, "values should have been");
    MSGPUT("defined (number of speeds times number of");
    MSGADT(1, "wind directions).");
    MSGPUT("No data saved. Re-enter input.");
  }
  MSGPUT(" ");
  MSGUSE(1);
}

// Reports the sum of each direction, then the total. The test against 1 applies to the total over
// all directions: two directions of 0.5 each pass.
void Sums(const Kind& k) {
  const WindState& w = windState;
  float all = 0.0f;
  for (int j = 1; j <= w.NWDIR; ++j) {
    float sum = 0.0f;
    for (int i = 1; i <= w.NWSPD; ++i) sum += k.table[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
    all += sum;
    MSGPUT("Wind direction");
    MSGADI(1, j);
    MSGADT(0, ": Sum of wind speed associated");
    MSGADT(1, "probabilities =");
    MSGADR(1, sum, "Pretty", 4);
  }
  MSGPUT("All directions");
  MSGADT(2, ": Sum of wind speed associated");
  MSGADT(1, "probabilities =");
  MSGADR(1, all, "Pretty", 4);
  MSGUSE(0);
  // The damages of all directions are weighted by these probabilities: a
  // sum other than 1 scales every damage by it.
  if (std::fabs(all - 1.0f) <= 1.0e-3f) return;
  MSGPUT("The wind speed associated probabilities of");
  MSGADT(1, w.NWDIR == 1 ? "wind direction" : "wind directions");
  for (int j = 1; j <= w.NWDIR; ++j) {
    if (j > 1) MSGADT(0, ",");
    MSGADI(1, j);
  }
  MSGPUT("sum to");
  MSGADR(1, all, "Pretty", 4);
  MSGADT(0, ", not 1: every damage of the run is scaled by this sum.");
  MSGUSE(1);
  // Reached only when the total is off by more than the tolerance; the table is kept all the same.
  lorvix::LxTtyNoteFailure(2);
}

// Takes the dialog's values into the table. Returns 1 when a dialog call fails and 0 otherwise,
// even for input refused with a message, so the flag in LGIVEN carries that outcome.
int Accept(const Kind& k) {
  WindState& w = windState;
  LGIVEN(k.flag) = true;
  if (Missing(k)) {
    LGIVEN(k.flag) = false;
    return 0;
  }
  // Recorded before the values are read, so Update sees these counts as current even if the
  // entries below are refused.
  k.spd = w.NWSPD;
  k.dir = w.NWDIR;
  strlib::FText<40> choice;
  int vs = 0;
  lorvix::XSGALT(k.choice, choice.span(), vs);
  if (vs != 0) {
    LGIVEN(k.flag) = false;
    return 1;
  }
  const int expected = w.NWSPD * w.NWDIR;
  if (choice.trimmed() == k.equalChoice) {
    float value = 0.0f;
    lorvix::XSGREA(k.equal, value, vs);
    if (vs != 0) {
      LGIVEN(k.flag) = false;
      return 1;
    }
    Fill(k, value);
  } else if (choice.trimmed() == k.variableChoice) {
    std::vector<float> v(kVectorRead, 0.0f);
    int count = 0;
    lorvix::XSGRVC(k.values, v, kVectorRead, count, vs);
    // Status 1 from the read is taken as an empty list, not a failure, and leads to the message
    // for no values.
    if (vs == 1) vs = 0, count = 0;
    if (vs != 0) {
      LGIVEN(k.flag) = false;
      return 1;
    }
    // The size checks come before the table is touched, so a list of the wrong length leaves the
    // earlier values in place.
    if (count > kTableRoom) {
      TooMany(k, count);
      LGIVEN(k.flag) = false;
      return 0;
    }
    if (count == 0) {
      MSGPUT(k.probabilities ? "No wind probabilities are defined." : "No drag coefficient reduction factors are");
      if (!k.probabilities) MSGADT(1, "defined.");
      MSGPUT(" ");
      MSGUSE(1);
      LGIVEN(k.flag) = false;
    } else if (count != expected) {
      WrongCount(k, count, expected);
      LGIVEN(k.flag) = false;
      return 0;
    }
    // Clears the whole table, so entries beyond the present speeds and directions do not survive
    // from a larger one.
    for (auto& row : k.table) row.fill(0.0f);
    // Inverse of Entries: with 3 speeds, v[4] goes to speed 2 of direction 2. An empty list skips
    // the copy and leaves zeros.
    for (int j = 1; j <= w.NWDIR && count > 0; ++j)
      for (int i = 1; i <= w.NWSPD; ++i)
        k.table[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] =
            v[static_cast<std::size_t>((j - 1) * w.NWSPD + i - 1)];
  } else {
    return 0;
  }
  k.count = expected;
  if (k.probabilities) Sums(k);
  return 0;
}

}  // namespace

int WindProbabilities(bool accept) { return accept ? Accept(Probabilities()) : Update(Probabilities()); }
int DragFactors(bool accept) { return accept ? Accept(Drag()) : Update(Drag()); }

}  // namespace zephran
