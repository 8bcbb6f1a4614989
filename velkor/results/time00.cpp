// The timing report (TIME00).
#include <cmath>
#include <cstdint>

#include "velkor/line.h"
#include "velkor/results/results.h"
#include "velkor/results/vkrslt.h"
#include "velkor/velkor.h"

namespace velkor {

namespace {

constexpr double kDay = 86400.0;
// Channel time counts as measured above this value.
constexpr double kMeasured = -0.001;

struct Times {
  double rt, cpu, ch;
};

// The clocks now; the real clock keeps growing across midnight.
Times Read() {
  const double reading = CLOK00(0.0);
  if (reading < vkrslt.lastClock) vkrslt.dayOffset += kDay;
  vkrslt.lastClock = reading;
  return {reading + vkrslt.dayOffset, CPUS00(0.0), CHAN00(0.0)};
}

void Value(std::string_view label, double v) {
  Print(Line().blanks(12).text(label).f(v, 10, 3));
}

void RealClockReport(double rt, double cpu, double ch) {
  std::int64_t s = std::llround(rt);
  Line line;
  line.blanks(5).text("REAL-CLOCK TIME:").blanks(12).i(s / 86400, 2).blanks(1);
  s %= 86400;
  const std::int64_t divisors[] = {36000, 3600, 600, 60, 10, 1};
  for (int k = 0; k < 6; ++k) {
    if (k == 2 || k == 4) line.text(":");
    line.i(s / divisors[k], 1);
    s %= divisors[k];
  }
  PrintBlank();
  Print(line);
  if (ch > kMeasured) {
    Print(Line().blanks(5).text("TOTAL CAU TIME IN SECONDS    :").blanks(3).f(cpu, 10, 3));
    Print(Line().blanks(5).text("TOTAL CHANNEL TIME IN SECONDS:").blanks(3).f(ch, 10, 3));
  } else {
    Print(Line().blanks(5).text("TOTAL CPU TIME IN SECONDS:").blanks(3).f(cpu, 10, 3));
  }
}

void TimeUsedReport(double rt, double cpu, double ch, bool channel) {
  PrintBlank();
  Print("     TIME USED  (IN SECONDS)");
  if (channel) {
    Value(" CAU TIME        :", cpu);
    Value(" CHANNEL TIME    :", ch);
  } else {
    Value(" CPU TIME        :", cpu);
  }
  Value(" REAL-CLOCK TIME :", rt);
}

}  // namespace

void TIME00(double& RT, double& CPU, double& CH, int IOPT) {
  if (IOPT == -1) return TimeUsedReport(RT, CPU, CH, true);
  if (IOPT < -1) {
    Print(Line().blanks(46).text("CPU Time:").f(CPU, 10, 2).text("   Clock Time:").f(RT, 10, 2)
              .text("   Channel Time:").f(CH, 10, 2));
    return;
  }
  const Times now = Read();
  if (IOPT == 0 || IOPT == 2) {
    RT = now.rt;
    CPU = now.cpu;
    CH = now.ch;
    if (IOPT == 2) RealClockReport(RT, CPU, CH);
    return;
  }
  RT = now.rt - RT;
  if (RT < 0.0) RT += kDay;
  CPU = now.cpu - CPU;
  CH = now.ch - CH;
  if (IOPT >= 3) TimeUsedReport(RT, CPU, CH, now.ch > kMeasured);
}

}  // namespace velkor
