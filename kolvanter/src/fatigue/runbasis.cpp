// The opening lines of a fatigue run and the time-history exposure and step
// window they state, shared with the time-history damage so that the lines
// and the damage use one computation.
#include "kolvanter/src/fatigue/runbasis.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "ds/settings/setlb.h"
#include "kolvanter/src/fatigue/nonspectral.h"
#include "startup/msg/notika.h"

namespace kolvanter::fatigue {

namespace {

// 365 days of 86400 seconds.
constexpr float kYearSeconds = 3.1536e7f;

// The names of the time options, as the fatigue-time definition offers them.
constexpr std::string_view kTimeOptions[] = {"Unit Time", "Time Series Duration", "Unit Year",
                                             "Target Fatigue Life", "User Time"};

// An option outside 0 to 4 is named as option 0, which agrees with ThExposureSeconds, where both
// give 1 second.
std::string_view TimeOptionName(std::int32_t option) {
  return option >= 0 && option < 5 ? kTimeOptions[option] : kTimeOptions[0];
}

// A line "LABEL: " with the appended pieces after it.
void Label(std::string_view label) { notika::MSGPUT(std::string(label) + ":"); }

// Only appends to the line begun by Label; the caller closes it with MSGUSE.
void Years(float years) {
  notika::MSGADR(1, years, "Pretty", 0);
  notika::MSGADT(1, "years");
}

// The window is read first because its duration is the exposure under option 1.
void TimeHistoryExposure(const RunBasis& b) {
  const ThStepWindow w = ThRunWindow();
  const float raw = ThExposureSeconds(b.timeOption, b.life, w.duration);
  Label("Fatigue exposure time.......................");
  notika::MSGADT(1, TimeOptionName(b.timeOption));
  // Options 3 and 4 rest on a number of years the user chose, so it is stated too, by dividing the
  // seconds back.
  if (b.timeOption == 3 || b.timeOption == 4) {
    notika::MSGADT(0, ",");
    Years(raw / kYearSeconds);
  }
  notika::MSGUSE(0);
  Label("Exposure time in seconds....................");
  // At least 1 second is stated: a series of 0.4 s, or an empty window of duration 0, shows 1 with
  // the note after it.
  notika::MSGADR(1, std::max(raw, 1.0f), "Pretty", 0);
  if (raw < 1.0f) notika::MSGADT(1, "(the least exposure time)");
  notika::MSGUSE(0);

  if (b.damageFactors == 1) {
    notika::MSGPUT("Fatigue safety factors......................: Applied, each position's own");
  } else {
    notika::MSGPUT("Fatigue safety factors......................: Not applied");
    notika::MSGPUT("DEFINE FATIGUE-SAFETY-FACTOR ON applies the positions' factors");
  }
  notika::MSGUSE(0);

  // Without a window the exposure lines above still stand; only the window lines are left out.
  if (!w.valid) return;
  notika::MSGPUT("Time window, steps..........................: $$$$$$ to $$$$$$ by $$$$$$");
  notika::MSGFIN(w.first);
  notika::MSGFIN(w.last);
  notika::MSGFIN(w.inc);
  Label("Time window, time...........................");
  notika::MSGADR(1, w.start, "Pretty", 0);
  notika::MSGADT(1, "s to");
  notika::MSGADR(1, w.end, "Pretty", 0);
  notika::MSGADT(1, "s,");
  notika::MSGADI(1, w.nstp);
  notika::MSGADT(1, "steps");
  notika::MSGUSE(0);
}

}  // namespace

// Returns a window that is not valid when the time tables are empty, and one that is valid but has
// no steps when the stored limits select none; callers must tell the two apart by NSTP.
ThStepWindow ThRunWindow() {
  ThStepWindow w;
  const TimeHistoryTables& t = kvfati.th;
  if (kvfati.times.empty() || t.rows < 1) return w;
  const auto row = [](int r) { return kvfati.times[0][static_cast<std::size_t>(r - 1)]; };
  // An increment below 1 is raised to 1, as it divides the step range below.
  w.inc = std::max(static_cast<std::int32_t>(row(11)), 1);
  w.first = static_cast<std::int32_t>(row(9));
  w.last = static_cast<std::int32_t>(row(10));
  // Both limits count: steps 10 to 100 by 5 give 90 / 5 + 1 = 19. The count is held to the rows of
  // the table, so Time is not asked for a row beyond them, and a last step well before the first
  // gives 0.
  w.nstp = std::clamp((w.last - w.first) / w.inc + 1, 0, t.rows);
  w.valid = true;
  if (w.nstp < 1) return w;
  w.start = t.Time(1, 1);
  w.end = t.Time(w.nstp, 1);
  w.duration = w.end - w.start;
  return w;
}

// DURATION matters for option 1 only and LIFE, in years, for option 3 only: a life of 20 gives
// 6.3072e8 seconds. The result is not held to a minimum here; the report line applies its own.
float ThExposureSeconds(std::int32_t option, float life, float duration) {
  switch (option) {
    case 1: return duration;
    case 2: return kYearSeconds;
    case 3: return life * kYearSeconds;
    case 4: {
      float user = 0.0f;
      setlb::DAGERC("DURATION TIME FATIGUE DAMAGE", user);
      return user * kYearSeconds;
    }
    default: return 1.0f;
  }
}

// Writes the lines between two blank ones. A time-history run states its exposure and window; the
// other kinds state the fatigue life, and a deterministic run its wave-count exposure as well.
void FatigueRunBasis(FatigueRunKind kind, const RunBasis& b) {
  notika::MSGPUT(" ");
  notika::MSGUSE(0);
  if (kind == FatigueRunKind::kTimeHistory) {
    TimeHistoryExposure(b);
  } else {
    Label("Damage for the fatigue life of..............");
    Years(b.life);
    notika::MSGUSE(0);
    if (kind == FatigueRunKind::kDeterministic) {
      Label("Wave counts for the exposure time of........");
      Years(b.exposure);
      float given = -1.0f;
      setlb::DAGERC("FATIGUE EXPOSURE", given);
      // Starting from -1 and asking for "not above zero" treats an unset, zero or negative setting
      // alike. This only chooses the message; the years printed are those the caller put in B.
      if (!(given > 0.0f)) notika::MSGPUT("No fatigue exposure time is given: the fatigue life is taken");
      notika::MSGUSE(0);
    }
    notika::MSGPUT("Fatigue safety factors......................: Applied, each position's own");
    notika::MSGUSE(0);
  }
  notika::MSGPUT(" ");
  notika::MSGUSE(0);
}

}  // namespace kolvanter::fatigue
