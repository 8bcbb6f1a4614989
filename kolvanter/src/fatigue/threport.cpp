// The report of a time-history fatigue run: the heading blocks of a member
// and of its positions (KQTHDR), and the damage rows, the stress series
// with their extremes and the rainflow range tables (KQTPRT).
//
// Outputs: 1 the damage dump (.DMP), 2 the stress dump (.TMS and, with the
// print destination 3, its .csv variant).  A block for output 2 is written
// whole to the .TMS file with blanks between the fields, then whole to the
// .csv file with ";".  A record is one blank and its text; a table line is
// built in a line buffer of 300 columns at fixed columns and written up to
// its last non-blank, unless it has a fixed length.  A separator goes in
// the column right after its field.
//
// Tables of kvfati read: the load-case rows (times; columns 2 last time,
// 3 increment, 5 load-case number, 7 and 8 executed time range, 9 and 10
// first and last executed step, 11 step interval, 12 stress level), the
// step times and wave directions of the run, and the report's work data.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "ds/settings/setlb.h"
#include "kolvanter/src/fatigue/nonspectral.h"
#include "kolvanter/src/session/kvpara.h"
#include "kolvanter/src/stress/stress.h"
#include "kolvanter/src/session/kvunit.h"
#include "platform/fio/fio.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "startup/text/txtfix.h"

namespace kolvanter::fatigue {

namespace {
// The library's sources are compiled together and share the unnamed
// namespace: the report's helpers keep names of their own.
namespace thrpt {

using stress::kvfsar;
using session::kvunit;
using transfer::TimeHistoryExtreme;
using transfer::TimeHistoryReport;

bool On(std::int32_t v) { return strlib::IsTrue(v); }

// One variant of an output: its unit and separator.
struct Variant {
  int unit = 0;
  char sep = ' ';
  bool csv() const { return sep == ';'; }
};

std::vector<Variant> StressVariants(const ThReportMember& m) {
  std::vector<Variant> v{{FatigueDumpUnit(), ' '}};
  if (m.printDestin == 3) v.push_back({FatigueCsvUnit(), ';'});
  return v;
}

// A table line: columns 1..300 after the record's blank.
class Line {
 public:
  Line() : b_(300, ' ') {}
  void Put(int col, std::string_view t) {
    if (col < 1) {
      t.remove_prefix(std::min(t.size(), static_cast<std::size_t>(1 - col)));
      col = 1;
    }
    const std::size_t at = static_cast<std::size_t>(col - 1);
    if (at >= b_.size()) return;
    b_.replace(at, std::min(t.size(), b_.size() - at), t.substr(0, b_.size() - at));
  }
  void Sep(int col, char s) { Put(col, std::string_view(&s, 1)); }
  std::string Text() const { return std::string(strlib::Trimmed(b_)); }
  std::string Fixed(std::size_t n) const { return b_.substr(0, n); }

 private:
  std::string b_;
};

void Record(int unit, std::string_view text) { platform::fio::WriteLine(unit, " " + std::string(text)); }
// A title record; an empty one is two blanks.
void Title(int unit, std::string_view text) { Record(unit, text.empty() ? std::string_view(" ") : text); }
void Write(int unit, const Line& l) { Record(unit, l.Text()); }

// The pieces of a column heading joined by S.
std::string Joined(std::initializer_list<std::string_view> pieces, char s) {
  std::string t;
  for (std::string_view p : pieces) {
    if (!t.empty() && s != ' ') t += s;
    t += p;
  }
  return t;
}

// An integer without blanks; a wider one keeps its leading digits.
std::string LeftInt(std::int32_t v, int width) {
  std::string t(20, ' ');
  int len = 0;
  strlib::TXTINT(v, "Left", t, 20, len);
  t.resize(static_cast<std::size_t>(std::clamp(len, 0, width)));
  return t;
}
std::string RightInt(std::int32_t v, int width) {
  std::string t(static_cast<std::size_t>(width), ' ');
  int len = 0;
  strlib::TXTINT(v, "Right", t, width, len);
  return t;
}
// A real in FORM ("Pretty" with DIGITS, or a format text) in WIDTH columns.
std::string Real(float v, std::string_view just, std::string_view form, int width, int digits = 0) {
  std::string t(static_cast<std::size_t>(std::max(width, 1)), ' ');
  int len = 0;
  strlib::TXTREA(v, just, form, digits, t, width, len);
  return strlib::Upper(just).starts_with("R") ? t : std::string(strlib::Trimmed(t));
}

// Load-case row value (column COL, load case LC), 0 outside the table.
float Row(int col, int lc) {
  const auto& t = kvfati.times;
  if (lc < 1 || static_cast<std::size_t>(lc) > t.size() || col < 1 || col > 15) return 0.0f;
  return t[static_cast<std::size_t>(lc - 1)][static_cast<std::size_t>(col - 1)];
}
std::int32_t LoadCaseNumber(int lc) { return static_cast<std::int32_t>(Row(5, lc)); }

// The time of step S of load case LC, 0 outside the table.
float StepTime(int s, int lc) {
  const auto& t = kvfati.th;
  if (s < 1 || s > t.rows || lc < 1 || lc > t.columns ||
      t.time.size() < static_cast<std::size_t>(t.rows) * static_cast<std::size_t>(t.columns))
    return 0.0f;
  return t.Time(s, lc);
}

// The used text of the member name, left-adjusted.
std::string MemberName(const ThReportMember& m) { return std::string(LeftAdjusted(m.member)); }
// The member name at column 1 and S right after it.
void PutMember(Line& l, const std::string& name, char s) {
  l.Put(1, name);
  l.Sep(static_cast<int>(name.size()) + 1, s);
}

// A time of load case LC in the field ending at T0 + 9, so that the points
// of one load case line up: it starts NW - d columns right of T0, NW the
// digits before the point of the longest time of the load case, d those of
// the time.
void PutTime(Line& l, int lc, float t, int t0) {
  int nw = 3;
  if (const float end = Row(8, lc); end > 0.0f) nw = static_cast<int>(std::log10(end));
  else if (const float last = Row(2, lc); last > 0.0f) nw = static_cast<int>(std::log10(last));
  nw = std::min(nw, 6);
  const double lg = std::log10(static_cast<double>(t) + 0.0001);
  const int d = std::isfinite(lg) ? std::clamp(static_cast<int>(lg), 0, 6) : 0;
  const int s = nw - d;
  // Seven digits before the point do not fit a field that starts six
  // columns after T0: such a time keeps the field's end instead.
  const std::string text = Real(t, "Left", "(F10.3)", 10);
  const int width = static_cast<int>(text.size());
  l.Put(width > 10 - s ? t0 + 10 - width : t0 + s, text);
}

std::string Stress(float v) { return Real(v, "Right", "(1PE10.3)", 10); }

// ---- the heading blocks ------------------------------------------------------------

// The member's position texts, left-adjusted; blank without the field.
std::vector<strlib::FText<16>> PositionTexts(const ThReportMember& m) {
  const std::size_t np = static_cast<std::size_t>(std::clamp(m.npos, 0, session::kMaxPositions));
  std::vector<strlib::FText<16>> x(np);
  const std::vector<std::string> t = MemberPositionTexts(m.imem, static_cast<std::int32_t>(np));
  for (std::size_t i = 0; i < t.size() && i < np; ++i) x[i].assign(LeftAdjusted(t[i]));
  return x;
}

// The flagged hot spots of position P.
std::vector<std::int32_t> FlaggedHotSpots(int p) {
  std::vector<std::int32_t> h;
  if (p < 1 || p > session::kMaxPositions) return h;
  const int n = std::clamp(kvfsar.nhspos[static_cast<std::size_t>(p - 1)], 0, session::kMaxHotSpots);
  for (int k = 1; k <= n; ++k)
    if (kvfsar.icfl[stress::FlagAt(k, p)] != 0) h.push_back(k);
  return h;
}

// The time-history data and member data of the heading block.
void HeadingBlock(const ThReportMember& m, const Variant& v, std::span<const strlib::FText<16>> texts,
                  std::span<strlib::FText<16>> names, std::span<strlib::FText<8>> joints) {
  const int u = v.unit;
  const char s = v.sep;
  const std::string name = MemberName(m);
  Title(u, "");
  Title(u, "KOLVANTER TIME HISTORY FATIGUE");
  Title(u, std::string(30, '='));
  const std::string head = "Time history data: Case " + std::string(strlib::Trimmed(m.caseName));
  Title(u, head);
  Title(u, std::string(head.size(), '-'));
  Title(u, Joined({"LoadCase", " Steps", " Increment", " TimeStart", " TimeEnd", "   Duration", "  WaveDirection"}, s));
  // The step interval of the first load case holds for all.
  const std::int32_t is = std::max(static_cast<std::int32_t>(Row(11, 1)), 1);
  for (int i = 1; i <= m.nlc; ++i) {
    Line l;
    const std::int32_t k = (static_cast<std::int32_t>(Row(10, i)) - static_cast<std::int32_t>(Row(9, i))) / is;
    const float dt = Row(3, i) * static_cast<float>(is), t0 = Row(7, i);
    const float end = t0 + static_cast<float>(k) * dt;
    const std::size_t di = static_cast<std::size_t>(i - 1);
    const float dir = di < kvfati.th.angle.size() ? kvfati.th.angle[di] : 0.0f;
    l.Put(1, LeftInt(LoadCaseNumber(i), 9));
    l.Sep(10, s);
    l.Put(11, LeftInt(k + 1, 6));
    l.Sep(17, s);
    l.Put(18, Real(dt, "Left", "Pretty", 9));
    l.Sep(27, s);
    l.Put(29, Real(t0, "Left", "Pretty", 10));
    l.Sep(39, s);
    l.Put(40, Real(end, "Left", "Pretty", 10));
    l.Sep(50, s);
    l.Put(51, Real(end - t0, "Left", "Pretty", 10));
    l.Sep(61, s);
    l.Put(62, Real(dir, "Left", "Pretty", 9));
    Write(u, l);
  }
  Title(u, "");
  Line level;
  level.Put(1, "Damage calculated for time series with stresses above:");
  level.Put(62, Real(Row(12, m.nlc), "Left", "(1PE10.3)", 10));
  Write(u, level);
  Title(u, "");
  Title(u, "Member data:");
  Title(u, "------------");
  Title(u, Joined({"Member", "  Positions"}, s));
  Line count;
  PutMember(count, name, s);
  count.Put(10, LeftInt(m.npos, 3));
  Write(u, count);
  Title(u, Joined({"Member", "  Pos", "Name", "             Joint", "   Hotspots", "SN-curve"}, s));
  for (int p = 1; p <= m.npos && p <= session::kMaxPositions; ++p) {
    const std::size_t pi = static_cast<std::size_t>(p - 1);
    const strlib::FText<8> joint(PositionJoint(kvfsar.posrel[pi], m.joint1, m.joint2));
    const strlib::FText<16> text = pi < texts.size() ? texts[pi] : strlib::FText<16>{};
    if (pi < names.size()) names[pi] = text;
    if (pi < joints.size()) joints[pi] = joint;
    Line l;
    PutMember(l, name, s);
    l.Put(10, LeftInt(p, 3));
    l.Sep(13, s);
    l.Put(14, text.view());
    l.Sep(14 + static_cast<int>(text.trimmed().size()), s);
    l.Put(32, joint.view());
    l.Sep(32 + static_cast<int>(joint.trimmed().size()), s);
    l.Put(41, LeftInt(static_cast<std::int32_t>(FlaggedHotSpots(p).size()), 8));
    l.Sep(49, s);
    l.Put(50, strlib::Trimmed(std::string_view(kvflbs.snName.data() + kSnNameLen * pi, kSnNameLen)));
    Write(u, l);
  }
  Title(u, "");
}

// The title of the damage table for the fatigue time option.
void DamageHeading(int u) {
  std::int32_t option = 0;
  setlb::DAGEIC("FATIGUE TIME OPTION", option);
  std::string title;
  const auto years = [](std::string_view key) {
    float v = 0.0f;
    setlb::DAGERC(key, v);
    return Real(v, "Left", "Pretty", 8, 8);
  };
  switch (option) {
    case 0: title = "Fatigue Damage per Unit Time (s):"; break;
    case 1: title = "Fatigue Damage for Time Series Duration:"; break;
    case 2: title = "Fatigue Damage per Year:"; break;
    case 3: title = "Fatigue Damage for Target Fatigue Life = " + years("FATIGUE LIFE") + " Years:"; break;
    case 4: title = "Fatigue Damage for User Time = " + years("DURATION TIME FATIGUE DAMAGE") + " Years:"; break;
    default: break;
  }
  if (!title.empty()) {
    Title(u, title);
    Title(u, std::string(title.size(), '-'));
  }
  Title(u, "Member   LC  Pos Name              Joint    Hotspot Damage");
  Title(u, std::string(65, '-'));
}

// The heading of the stress series of the flagged hot spots HOTS of a
// position with NHS hot spots.
void SeriesHeading(const ThReportMember& m, const Variant& v, std::span<const std::int32_t> hots, int nhs) {
  const int u = v.unit;
  const char s = v.sep;
  Title(u, "Time fatigue stress series:");
  Title(u, std::string(27, '-'));
  Title(u, Joined({"Member", "  LC", "  Pos", " Time", "  Time(s)", "     Hotspot stresses"}, s));
  Line l;
  PutMember(l, MemberName(m), s);
  l.Sep(12, s);
  l.Sep(18, s);
  if (v.csv()) {
    l.Put(20, "step");
    l.Sep(29, s);
    l.Sep(30, s);
  } else {
    l.Put(20, "step     T");
  }
  for (std::size_t n = 0; n < hots.size(); ++n) {
    const std::string h = LeftInt(hots[n], 6);
    const int c = 44 + 11 * static_cast<int>(n);
    l.Put(c, h);
    if (hots[n] != nhs) l.Sep(c + static_cast<int>(h.size()), s);
  }
  Write(u, l);
  if (!v.csv()) Title(u, std::string(static_cast<std::size_t>(49 + 11 * (static_cast<int>(hots.size()) - 1)), '-'));
}

// The series array sized (NSTEP, N, NLC); cleared only when that changes.
bool SizeSeries(std::int32_t nstep, std::int32_t n, std::int32_t nlc) {
  TimeHistoryReport& r = kvfati.report;
  const std::array<std::int32_t, 3> want{std::max(nstep, 0), std::max(n, 0), std::max(nlc, 0)};
  if (want == r.extents && r.stress.size() == static_cast<std::size_t>(want[0]) * want[1] * want[2]) return true;
  r.stress = std::vector<float>();
  r.extents = {};
  try {
    r.stress.assign(static_cast<std::size_t>(want[0]) * static_cast<std::size_t>(want[1]) *
                        static_cast<std::size_t>(want[2]),
                    0.0f);
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {
    return false;
  }
  r.extents = want;
  return true;
}

std::int32_t Header(const ThReportMember& m, std::span<std::int32_t> flags, std::int32_t ipos, bool first,
                    std::span<strlib::FText<16>> names, std::span<strlib::FText<8>> joints) {
  const bool series = On(kvunit.ltimst) || On(kvunit.ltimrg);
  if (!first && !series) return 0;
  if (!On(kvunit.ltimon)) return 0;
  // Only the heading block shows the position texts.
  const std::vector<strlib::FText<16>> texts = first ? PositionTexts(m) : std::vector<strlib::FText<16>>();
  // Output 1, the damage dump.
  if (first && On(kvunit.ltimdm)) {
    const Variant v{FatigueExceedanceUnit(), ' '};
    HeadingBlock(m, v, texts, names, joints);
    if (!flags.empty()) flags[0] = 1;
    DamageHeading(v.unit);
  }
  if (!series) return 0;
  // Output 2, the stress dump.
  const std::vector<Variant> variants = StressVariants(m);
  if (first) {
    for (const Variant& v : variants) HeadingBlock(m, v, texts, names, joints);
    if (flags.size() > 1) flags[1] = 1;
  }
  std::int32_t all = 1;
  setlb::DAGEIC("DUMP TIME STRESS ALL", all);
  std::int32_t n = 0;
  if (all == 1) {
    const std::vector<std::int32_t> hots = FlaggedHotSpots(ipos);
    if (On(kvunit.ltimst)) {
      const int nhs =
          ipos >= 1 && ipos <= session::kMaxPositions ? kvfsar.nhspos[static_cast<std::size_t>(ipos - 1)] : 0;
      for (const Variant& v : variants) SeriesHeading(m, v, hots, nhs);
    }
    n = std::max(static_cast<std::int32_t>(hots.size()), m.npos);
  } else if (all == 0) {
    n = m.npos;
  } else {
    return 0;
  }
  if (!SizeSeries(m.nstep, n, m.nlc)) {
    notika::MSGPUT("/KQTIME/ ERROR IN MEMORY ALLOCATION");
    notika::MSGPUT(" ");
    notika::MSGUSE(2);
    return -6;
  }
  return 0;
}

// ---- the report body ---------------------------------------------------------------

// What every mode of a call shares.
struct Body {
  const ThReportMember& m;
  const ThReportCall& c;
  std::string name;  // the member name's used text
  float tsl = 0.0f;  // series length
  bool below = true; // no series above the stress level
  std::vector<Variant> variants;
};

// The worst hot spot of position Q in load case LC, 0 outside the table;
// labelled 1 when below 2.
std::int32_t WhsEntry(const Body& b, int q, int lc) {
  const std::size_t i = static_cast<std::size_t>(lc - 1) * static_cast<std::size_t>(std::max(b.m.npos, 0)) +
                        static_cast<std::size_t>(q - 1);
  return i < b.c.whs.size() ? b.c.whs[i] : 0;
}
std::int32_t WorstHot(const Body& b, int q, int lc) { return std::max(WhsEntry(b, q, lc), 1); }

float SeriesValue(int s, int col, int lc) {
  TimeHistoryReport& r = kvfati.report;
  if (s < 1 || s > r.extents[0] || col < 1 || col > r.extents[1] || lc < 1 || lc > r.extents[2]) return 0.0f;
  return r.Stress(s, col, lc);
}
std::int32_t RangeCount(int col, int lc) {
  TimeHistoryReport& r = kvfati.report;
  if (col < 1 || col > r.rangeColumns || lc < 1 || lc > r.rangeCases) return 0;
  return std::clamp(r.Count(col, lc), 0, r.rangeRows);
}
float RangeValue(int k, int col, int lc) { return kvfati.report.Range(k, col, lc); }

// A damage row of output 1.
void DamageRow(const Body& b, std::int32_t lcNumber, std::int32_t p, std::string_view posName,
               std::string_view joint, std::int32_t hot, float damage) {
  Line l;
  l.Put(1, b.name);
  l.Put(10, LeftInt(lcNumber, 3));
  l.Put(14, LeftInt(p, 3));
  l.Put(18, strlib::Padded(posName, 16));
  l.Put(36, strlib::Padded(joint, 8));
  l.Put(45, LeftInt(hot, 7));
  l.Put(53, Real(damage, "Left", "(1PE14.7)", 14));
  Write(FatigueExceedanceUnit(), l);
}

// The largest (0) and smallest (1) stress of one column and load case.
struct ColumnExtremes {
  std::array<float, 2> value{-1.0e30f, 1.0e30f}, time{};
  std::array<std::int32_t, 2> step{};
};

// The extremes of columns 1..NCOL over every load case, each new extreme
// also offered to the shared extremes with position POS(col) and hot spot
// HOT(col, lc).
template <class Pos, class Hot>
std::vector<ColumnExtremes> Extremes(const Body& b, int ncol, Pos pos, Hot hot) {
  std::vector<ColumnExtremes> x(static_cast<std::size_t>(std::max(ncol, 0) * std::max(b.m.nlc, 0)));
  auto& shared = kvfati.report.extremes;
  for (int lc = 1; lc <= b.m.nlc; ++lc) {
    for (int n = 1; n <= ncol; ++n) {
      ColumnExtremes& e = x[static_cast<std::size_t>((lc - 1) * ncol + n - 1)];
      for (int s = 1; s <= b.m.nstep; ++s) {
        const float v = SeriesValue(s, n, lc);
        for (std::size_t k = 0; k < 2; ++k) {
          if (k == 0 ? !(v > e.value[0]) : !(v < e.value[1])) continue;
          e.value[k] = v;
          e.time[k] = StepTime(s, lc);
          e.step[k] = s;
          if (k == 0 ? !(e.value[0] > shared[0].value) : !(e.value[1] < shared[1].value)) continue;
          shared[k] = TimeHistoryExtreme{v, e.time[k], s, pos(n), hot(n, lc), LoadCaseNumber(lc)};
        }
      }
    }
  }
  return x;
}

// The extremes table of the .TMS variant: TITLE underlined, then per load
// case and column 1..NCOL its largest and smallest stress after LEAD, in
// the column's stress field from FIRST on, and an empty record.
template <class Lead>
void ExtremeLines(const Body& b, const Variant& v, std::string_view title, const std::vector<ColumnExtremes>& x,
                  int ncol, int first, Lead lead) {
  Title(v.unit, title);
  Title(v.unit, std::string(title.size(), '-'));
  for (int lc = 1; lc <= b.m.nlc; ++lc) {
    for (int n = 1; n <= ncol; ++n) {
      const ColumnExtremes& e = x[static_cast<std::size_t>((lc - 1) * ncol + n - 1)];
      for (std::size_t k = 0; k < 2; ++k) {
        Line l;
        lead(l, lc, e.step[k], e.time[k], v.sep);
        l.Put(first + 11 * (n - 1), Stress(e.value[k]));
        Write(v.unit, l);
      }
    }
  }
  Title(v.unit, "");
}

// Mode 2: the series of the position's flagged hot spots.
void AllSeries(const Body& b) {
  const int nhs = b.c.nhs;
  const auto hotOf = [&](int n) {
    return static_cast<std::size_t>(n - 1) < b.c.hots.size() ? b.c.hots[static_cast<std::size_t>(n - 1)] : 0;
  };
  const std::vector<ColumnExtremes> x =
      Extremes(b, nhs, [&](int) { return b.c.p; }, [&](int n, int) { return hotOf(n); });
  const auto lead = [&](Line& l, int lc, int step, float t, char s) {
    PutMember(l, b.name, s);
    l.Put(10, LeftInt(LoadCaseNumber(lc), 4));
    l.Sep(14, s);
    l.Put(15, LeftInt(b.c.p, 3));
    l.Sep(18, s);
    l.Put(20, LeftInt(step, 6));
    l.Sep(26, s);
    PutTime(l, lc, t, 27);
    l.Sep(37, s);
  };
  for (const Variant& v : b.variants) {
    for (int lc = 1; lc <= b.m.nlc; ++lc) {
      for (int step = 1; step <= b.m.nstep; ++step) {
        Line l;
        lead(l, lc, step, StepTime(step, lc), v.sep);
        for (int n = 1; n <= nhs; ++n) {
          l.Put(40 + 11 * (n - 1), Stress(SeriesValue(step, n, lc)));
          if (n < nhs) l.Sep(50 + 11 * (n - 1), v.sep);
        }
        Write(v.unit, l);
      }
      Title(v.unit, "");
    }
    if (!v.csv()) ExtremeLines(b, v, "Max and min hotspot stresses of current member position:", x, nhs, 40, lead);
  }
}

// The labels "q / h" of the worst-hot-spot tables from column 37 on, and
// the column of the last label's end (c + 8 - u).
int PositionLabels(const Body& b, Line& l, int lc, char s) {
  int end = 0;
  for (int q = 1; q <= b.m.npos; ++q) {
    const int c = 37 + 11 * (q - 1);
    const std::string h = LeftInt(WorstHot(b, q, lc), 3);
    l.Put(c, LeftInt(q, 2));
    l.Put(c + 2, "/");
    l.Put(c + 4, h);
    if (q < b.m.npos) l.Sep(c + 4 + static_cast<int>(h.size()), s);
    end = c + 8 - static_cast<int>(h.size());
  }
  return end;
}

// Mode 3: the series of each position's worst hot spot.
void WorstSeries(const Body& b) {
  const int npos = b.m.npos;
  auto& shared = kvfati.report.extremes;
  shared[0].value = -1.0e30f;
  shared[1].value = 1.0e30f;
  const std::vector<ColumnExtremes> x =
      Extremes(b, npos, [](int q) { return q; }, [&](int q, int lc) { return WhsEntry(b, q, lc); });
  // The load-case number takes columns 10-13 and its separator 14, the
  // step 15-20 and its separator 21, as in the range table of the member.
  const auto lead = [&](Line& l, int lc, int step, float t, char s) {
    PutMember(l, b.name, s);
    l.Put(10, LeftInt(LoadCaseNumber(lc), 4));
    l.Sep(14, s);
    l.Put(15, LeftInt(step, 6));
    l.Sep(21, s);
    PutTime(l, lc, t, 22);
  };
  for (const Variant& v : b.variants) {
    const char s = v.sep;
    Title(v.unit, "Time fatigue stresses of worst damaged hotspot of the member positions:");
    Title(v.unit, "(Stress series of 1. hotspot printed if zero damage in position)");
    Title(v.unit, std::string(71, '-'));
    for (int lc = 1; lc <= b.m.nlc; ++lc) {
      Title(v.unit, Joined({"Member", "  LC", "  Time", "  Time(s)", "     Stresses of Position / Worst Hotspot"}, s));
      Line head;
      PutMember(head, b.name, s);
      head.Sep(12, s);
      head.Put(15, v.csv() ? "step" : "step     T");
      head.Sep(19, s);
      head.Sep(31, s);
      const int end = PositionLabels(b, head, lc, s);
      Write(v.unit, head);
      if (!v.csv()) {
        const std::size_t u = LeftInt(WorstHot(b, npos, lc), 3).size();
        Record(v.unit, std::string(static_cast<std::size_t>(std::max(end, 0)), '-') + std::string(3 - u, ' '));
      }
      for (int step = 1; step <= b.m.nstep; ++step) {
        Line l;
        lead(l, lc, step, StepTime(step, lc), s);
        l.Sep(32, s);
        for (int q = 1; q <= npos; ++q) {
          l.Put(35 + 11 * (q - 1), Stress(SeriesValue(step, q, lc)));
          if (q < npos) l.Sep(45 + 11 * (q - 1), s);
        }
        Write(v.unit, l);
      }
    }
    if (v.csv()) continue;
    Title(v.unit, "");
    ExtremeLines(b, v, "Max and min stresses of member positions worst damaged hotspot:", x, npos, 35, lead);
  }
}

// The two summary lines of a range table: the series length and the
// fatigue duration at columns LABEL_END + 1 ... with the counts and the
// scaled counts of columns 1..NCOL from column FIRST on.
struct SummaryLayout {
  int valueAt, colon;
  std::array<int, 5> seps;
  int first;  // first column of the first entry
  int sepAt;  // separator after the first entry
};
void RangeSummary(const Body& b, const Variant& v, int lc, int ncol, const SummaryLayout& g) {
  Title(v.unit, "Number of stress cycles:");
  for (int row = 0; row < 2; ++row) {
    Line l;
    l.Put(1, row == 0 ? "-Time series length" : "-Fatigue duration");
    l.Put(g.valueAt, Real(row == 0 ? b.tsl : b.c.fdur, "Right", "(1PE9.3)", 9));
    l.Put(g.colon, ":");
    for (int c : g.seps)
      if (c > 0) l.Sep(c, v.sep);
    for (int n = 1; n <= ncol; ++n) {
      const std::int32_t k = RangeCount(n, lc);
      if (k > 0 || v.csv()) {
        // A series of no length has no cycles to scale.
        const float scaled = b.tsl > 0.0f ? static_cast<float>(k) * b.c.fdur / b.tsl : 0.0f;
        l.Put(g.first + 11 * (n - 1), row == 0 ? RightInt(k, 10) : Stress(scaled));
      }
      if (v.csv() && n < ncol) l.Sep(g.sepAt + 11 * (n - 1), v.sep);
    }
    Write(v.unit, l);
  }
}

// The range lines r = 1..R of columns 1..NCOL of load case LC after LEAD.
template <class Lead>
void RangeLines(const Variant& v, int lc, int ncol, int first, int sepAt, Lead lead) {
  int most = 0;
  for (int n = 1; n <= ncol; ++n) most = std::max(most, static_cast<int>(RangeCount(n, lc)));
  for (int r = 1; r <= most; ++r) {
    Line l;
    lead(l, r);
    for (int n = 1; n <= ncol; ++n) {
      if (r <= RangeCount(n, lc)) l.Put(first + 11 * (n - 1), Stress(RangeValue(r, n, lc)));
      else if (v.csv()) l.Put(first + 11 * (n - 1), Stress(0.0f));
      if (v.csv() && n < ncol) l.Sep(sepAt + 11 * (n - 1), v.sep);
    }
    Write(v.unit, l);
  }
}

// The range tables of mode 2 (the position's hot spots) or 3 (each
// position's worst hot spot).
void RangeTables(const Body& b, int mode) {
  const bool sorted = On(kvunit.lsort);
  for (const Variant& v : b.variants) {
    const char s = v.sep;
    Title(v.unit, sorted ? "Rainflow counting stress ranges sorted:" : "Rainflow counting stress ranges unsorted:");
    Line printed;
    printed.Put(1, "Printed when max hotspot stress > ");
    printed.Put(35, Real(Row(12, 1), "Left", "(1PE10.3)", 10));
    Write(v.unit, printed);
    Title(v.unit, std::string(44, '-'));
    if (b.below) {
      // The member-wide table covers every position.
      Line l;
      l.Put(1, "Pos. ");
      const std::string at = mode == 3 ? std::string("All") : LeftInt(b.c.p, 2);
      l.Put(6, at);
      l.Put(6 + static_cast<int>(at.size()), ": All stresses are below stress limit. No stress ranges are printed.");
      Record(v.unit, l.Fixed(80));
      return;
    }
    if (mode == 2) {
      const int nhs = b.c.nhs;
      Line title;
      title.Put(42, sorted ? "Hotspot stress ranges - Sorted" : "Hotspot stress ranges - Unsorted");
      Record(v.unit, title.Fixed(80));
      Line head;
      head.Put(1, v.csv() ? "Member   LC   Pos" : "Member   LC   Pos  Range order");
      if (v.csv()) {
        head.Sep(24, s);
        head.Sep(25, s);
      }
      for (int c : {7, 12, 18}) head.Sep(c, s);
      for (int n = 1; n <= nhs; ++n) {
        const std::size_t i = static_cast<std::size_t>(n - 1);
        const std::string h = LeftInt(i < b.c.hots.size() ? b.c.hots[i] : 0, 6);
        head.Put(44 + 11 * (n - 1), h);
        if (n < nhs) head.Sep(44 + 11 * (n - 1) + static_cast<int>(h.size()), s);
      }
      Write(v.unit, head);
      if (!v.csv()) Title(v.unit, std::string(static_cast<std::size_t>(std::max(49 + 11 * (nhs - 1), 0)), '-'));
      for (int lc = 1; lc <= b.m.nlc; ++lc) {
        RangeLines(v, lc, nhs, 40, 50, [&](Line& l, int r) {
          PutMember(l, b.name, s);
          l.Put(10, LeftInt(LoadCaseNumber(lc), 4));
          l.Sep(14, s);
          l.Put(15, LeftInt(b.c.p, 3));
          l.Sep(18, s);
          l.Sep(19, s);
          l.Put(20, LeftInt(r, 6));
          l.Sep(26, s);
        });
        RangeSummary(b, v, lc, nhs, {24, 33, {20, 21, 22, 34, 35}, 40, 50});
        Title(v.unit, "");
      }
      continue;
    }
    const int npos = b.m.npos;
    for (int lc = 1; lc <= b.m.nlc; ++lc) {
      Line title;
      title.Put(35, sorted ? "Sorted Stress Ranges of Position / Worst Hotspot"
                           : "Unsorted Stress Ranges of Position / Worst Hotspot");
      Record(v.unit, title.Fixed(90));
      Line head;
      head.Put(1, v.csv() ? "Member   LC" : "Member   LC   Range order");
      for (int c : {7, 12, 14, 32}) head.Sep(c, s);
      const int end = PositionLabels(b, head, lc, s);
      Write(v.unit, head);
      if (!v.csv()) Title(v.unit, std::string(static_cast<std::size_t>(std::max(end, 0)), '-'));
      RangeLines(v, lc, npos, 35, 45, [&](Line& l, int r) {
        l.Put(1, b.name);
        l.Sep(9, s);
        l.Put(10, LeftInt(LoadCaseNumber(lc), 3));
        l.Sep(13, s);
        l.Sep(14, s);
        l.Put(15, LeftInt(r, 6));
        l.Sep(21, s);
      });
      RangeSummary(b, v, lc, npos, {22, 31, {20, 21, 32, 33, 0}, 35, 45});
      Title(v.unit, "");
    }
  }
}

std::int32_t Report(const ThReportMember& m, const ThReportCall& c) {
  Body b{m, c, MemberName(m), 0.0f, true, StressVariants(m)};
  if (m.nstep >= 1) b.tsl = StepTime(m.nstep, 1) - StepTime(1, 1);
  const TimeHistoryReport& r = kvfati.report;
  for (int p = 1; p <= m.npos && b.below; ++p)
    for (int lc = 1; lc <= m.nlc && b.below; ++lc)
      for (int e = 1; e <= c.nhs && e <= r.entries && lc <= r.belowCases; ++e) {
        const std::size_t i = (static_cast<std::size_t>(p - 1) * static_cast<std::size_t>(r.belowCases) +
                               static_cast<std::size_t>(lc - 1)) *
                                  static_cast<std::size_t>(r.entries) +
                              static_cast<std::size_t>(e - 1);
        if (i < r.below.size() && r.below[i] == 0) {
          b.below = false;
          break;
        }
      }
  if (c.mode == 1) {
    if (!On(kvunit.ltimdm)) return 0;
    const std::size_t pi = static_cast<std::size_t>(c.p - 1);
    DamageRow(b, LoadCaseNumber(c.lc), c.p, pi < c.names.size() ? c.names[pi].view() : std::string_view(),
              pi < c.joints.size() ? c.joints[pi].view() : std::string_view(), c.hot, c.damage);
    return 0;
  }
  if (c.mode == 3 && On(kvunit.ltimdm) && c.worst != nullptr) {
    const int u = FatigueExceedanceUnit();
    Title(u, "Worst Damage of Member:");
    Title(u, std::string(23, '-'));
    Title(u, "Member   LC  Pos Name              Joint    Hotspot Damage");
    const DirectionWorst& w = *c.worst;
    DamageRow(b, w.direction, w.position, w.posText.view(), w.jointText.view(), w.hotSpot, c.damage);
  }
  std::int32_t all = 1;
  setlb::DAGEIC("DUMP TIME STRESS ALL", all);
  if (c.mode == 2 && all == 1) {
    if (On(kvunit.ltimst)) AllSeries(b);
    if (On(kvunit.ltimrg)) RangeTables(b, 2);
  }
  if (c.mode == 3 && all == 0) {
    if (On(kvunit.ltimst)) WorstSeries(b);
    if (On(kvunit.ltimrg)) RangeTables(b, 3);
  }
  return 0;
}

}  // namespace thrpt
}  // namespace

std::int32_t KQTHDR(const ThReportMember& m, std::span<std::int32_t> flags, std::int32_t ipos, bool first,
                    std::span<strlib::FText<16>> names, std::span<strlib::FText<8>> joints) {
  return thrpt::Header(m, flags, ipos, first, names, joints);
}

std::int32_t KQTPRT(const ThReportMember& m, const ThReportCall& c) { return thrpt::Report(m, c); }

}  // namespace kolvanter::fatigue
