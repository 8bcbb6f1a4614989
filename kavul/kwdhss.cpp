// The dump of the brace just evaluated by the buffeting run: static and
// modal hot-spot stresses, the static and modal hot-spot stress power
// spectra and point values of the static wind and stress spectra, on the
// run's dump file (IUWDMP), narrowed to the print ranges of directions,
// joints, planes and hot spots.
//
// Every line is a 131-character buffer: a text first, numbers placed into
// it at fixed columns.  NDMPLN counts the lines the run has dumped; once it
// is above 5 000 000 on entry nothing more is dumped, and the limit message
// is written once until the program ends.
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/fio/fio.h"
#include "startup/text/txtfix.h"
#include "kavul/kavul.h"
#include "kavul/kwfat.h"
#include "kavul/kwgust.h"

namespace kavul {

namespace fio = platform::fio;

namespace {

constexpr int kPoints = 36;
// The count is compared once, when a brace begins, so a brace that starts at or below this number
// is written out whole and the file can end up longer than the limit by that brace's lines.
constexpr int kDumpLimit = 5000000;

// With counted false the lines still reach the unit but leave NDMPLN alone; the limit message is
// written that way.
struct Dump {
  int unit;
  bool counted = true;

  void write(const std::string& line) {
    fio::WriteLine(unit, line);
    if (counted) ++kavulFat.NDMPLN;
  }
  void text(std::string_view t) { write(Line(t)); }
  // Text is cut or padded to exactly 131 characters, so the fixed-column replacements done later
  // always find their columns present.
  static std::string Line(std::string_view t) {
    std::string l(131, ' ');
    l.replace(0, std::min<std::size_t>(t.size(), 131), t.substr(0, 131));
    return l;
  }
};

// V right- or left-justified in columns FIRST ... LAST of LINE.
void Int(std::string& line, int first, int last, int v, bool right = true) {
  // Both columns are inclusive: 27 to 34 gives a field of 8.
  const int w = last - first + 1;
  std::string f(FatIx(w), ' ');
  int used = 0;
  strlib::TXTINT(v, right ? "Right" : "Left", f, w, used);
  line.replace(FatIx(first - 1), FatIx(w), f);
}
// Unlike Int, this takes a first column and a width: first 39 with width 13 fills columns 39 to
// 51. Columns count from 1, the string from 0, hence the shift by one.
void Real(std::string& line, int first, int width, float v, std::string_view style, bool right) {
  std::string f(FatIx(width), ' ');
  int used = 0;
  strlib::TXTREA(v, right ? "Right" : "Left", style, 0, f, width, used);
  line.replace(FatIx(first - 1), FatIx(width), f);
}


void Identity(Dump& d) {
  const KavulState& s = kavulState;
  const auto& e = kavulFat.EBRACE;
  d.text("    Joint  Other_end-joint  Element  Analysis_plane WindDirection");
  d.text(std::string(65, '-'));
  std::string l = Dump::Line("");
  Int(l, 1, 8, e[1]);
  Int(l, 13, 20, e[2]);
  Int(l, 27, 34, e[3]);
  Int(l, 43, 44, s.IPLANE);
  Int(l, 57, 58, s.IWDIR);
  d.write(l);
}

// RULE is the length of the line under the title and DASH that of the line under the column heads;
// both are passed by hand, so a changed heading needs its length changed too.
void Header(Dump& d, std::string_view title, int rule, std::initializer_list<std::string_view> columns, int dash) {
  d.text("");
  d.text(title);
  d.text(std::string(FatIx(rule), '='));
  d.text("");
  Identity(d);
  d.text("");
  for (std::string_view c : columns) d.text(c);
  d.text(std::string(FatIx(dash), '-'));
}

}  // namespace

// Called for one brace at a time, it reads the tables the evaluation has left in the shared state.
// A closed unit, a brace outside the print ranges or a stopped dump is no error: status stays 0 on
// every path.
void KWDHSS(int& status) {
  KavulState& s = kavulState;
  KavulFat& f = kavulFat;
  KavulGust& w = kavulGust;
  status = 0;
  Dump d{f.IUWDMP};
  if (!fio::IsOpen(d.unit)) return;
  if (f.NDMPLN > kDumpLimit) {
    if (kavulFatPrivate.dumpStopped) return;
    // Set before the message is written, so later calls return above without a line.
    kavulFatPrivate.dumpStopped = true;
    d.counted = false;
    const std::string stars(51, '*');
    for (std::string_view l : {std::string_view(""), std::string_view(stars), std::string_view(stars),
                               std::string_view(""),
                               std::string_view("THE LIMIT OF 5 MILLION LINES OF PRINT IS ECCEEDED"),
                               std::string_view(" PRINT TO DUMP FILE IS STOPPED"), std::string_view(""),
                               std::string_view(stars), std::string_view(stars)})
      d.text(l);
    return;
  }
  if (s.IWDIR < f.IPWDF || s.IWDIR > f.IPWDL || f.EBRACE[1] < f.IPJNF || f.EBRACE[1] > f.IPJNL ||
      s.IPLANE < f.IPPLF || s.IPLANE > f.IPPLL)
    return;
  // A joint of type BC has one set of 8 points standing for chord and brace together; other types
  // have 8 on the chord (1 to 8) and 8 on the brace (9 to 16).
  const bool bc = s.JTYPE.trimmed() == "BC";
  const int nside = bc ? 1 : 2, b = s.IBRIDX;
  auto in = [&](int h) { return h >= f.IPHSF && h <= f.IPHSL; };
  // For BC a point is taken when either of its two numbers lies in the print range, so a range of
  // 9 to 12 prints points 1 to 4. For other types the same range prints points 1 to 4 of the brace
  // side, numbered 9 to 12.
  auto taken = [&](int p, int sd) { return bc ? in(p) || in(p + 8) : in(p + 8 * (sd - 1)); };
  auto side = [&](int sd, bool first) -> std::string_view {
    if (bc) return first ? "Chord&Brace" : "";
    return sd == 1 ? "Chord" : "Brace";
  };
  // Every taken hot spot in order: CALL(h, side).
  auto each = [&](auto call) {
    for (int sd = 1; sd <= nside; ++sd)
      for (int p = 1; p <= 8; ++p)
        if (taken(p, sd)) call(p + 8 * (sd - 1), sd);
  };

  if (strlib::IsTrue(s.LPRHSS)) {
    Header(d, "STATIC STRESSES OF HOTSPOTS:", 28, {"Side         Hotspot     Gust_dir.           Stress"}, 51);
    each([&](int h, int sd) {
      for (int g = 1; g <= 3; ++g) {
        std::string l = Dump::Line(side(sd, g == 1));
        if (g == 1) Int(l, 16, 17, h);
        Int(l, 28, 29, g);
        Real(l, 39, 13, FatAt(s.SCFTAB, h, g, b), "(1PE13.6)", true);
        d.write(l);
      }
    });
    Header(d, "DYNAMIC STRESSES OF HOTSPOTS:", 29, {"Side         Hotspot    Frequency            Stress"}, 51);
    each([&](int h, int sd) {
      for (int m = 1; m <= s.NMODE; ++m) {
        std::string l = Dump::Line(side(sd, m == 1));
        if (m == 1) Int(l, 17, 18, h);
        // Modes beyond the size of EIGFRQ print as frequency 0 instead of reading outside the
        // array.
        Real(l, 26, bc ? 8 : 9, s.EIGFRQ.holds(m) ? s.EIGFRQ(m) : 0.0f, "Pretty", false);
        Real(l, 39, 13, FatAt(s.MODSTR, m, h, b), "(1PE13.6)", true);
        d.write(l);
      }
    });
  }
  // The two print switches are independent: stresses can be printed without spectra, and spectra
  // without stresses.
  if (!strlib::IsTrue(s.LPRSPC)) return;

  auto speed = [&](int k) { return s.WSPEED[FatIx(std::clamp(k, 0, kMaxSpeeds))]; };
  Header(d, "STATIC HOTSPOT STRESS POWER SPECTRUM (HSSPS) DATA:", 50,
         {"Hot- Gust          Frequency  Integration limits                             HSSPS",
          "spot dir. Velocity StaticPeak LowerBound UpperBound        Power    1stMoment    2ndMoment    4thMoment"},
         103);
  each([&](int h, int) {
    for (int g = 1; g <= 3; ++g) {
      for (int k = 1; k <= s.NWSPD; ++k) {
        std::string l = Dump::Line("");
        if (k == 1) {
          Int(l, 2, 3, h);
          Int(l, 7, 8, g);
        }
        Real(l, 12, 7, speed(k), "Pretty", false);
        // Rows 1 to 3 of STRES7 are the peak frequency and the integration limits, at columns 21,
        // 32 and 43; rows 4 to 7 are the power and the moments, at 53, 66, 79 and 92.
        for (int r = 1; r <= 3; ++r) Real(l, 21 + 11 * (r - 1), 8, FatAt(f.STRES7, r, h, g, k), "Pretty", false);
        for (int r = 4; r <= 7; ++r) Real(l, 53 + 13 * (r - 4), 12, FatAt(f.STRES7, r, h, g, k), "(1PE12.5)", true);
        d.write(l);
      }
      d.text("");
    }
  });

  d.text("");
  d.text("POINT VALUES OF STATIC WIND- AND STRESS SPECTRUM IN FREQUENCY RANGE OF SPECTRUM INTEGRATION");
  d.text(std::string(91, '='));
  d.text("");
  d.text(s.ISPEC == 1   ? "Wind spectrum gust dir. 1, Sw = Harris "
         : s.ISPEC == 2 ? "Wind spectrum gust dir. 1, Sw = Davenport"
         : s.ISPEC == 3 ? "Wind spectrum gust dir. 1, Sw = NPD"
                        : "");
  d.text("Wind spectrum gust dir. 2, Sw = Panofsky lateral");
  d.text("Wind spectrum gust dir. 3, Sw = Panofsky vertical");
  d.text("          Stress spectrum, Ss = Sw*(2*sig*cfac)**2");
  d.text("                    sig, cfac = hotspot stress, drag coefficient correction factor");
  {
    std::string l = Dump::Line("            Number of points  = ");
    Int(l, 33, 35, kPoints, false);
    d.write(l);
  }
  d.text(std::string(84, '-'));
  d.text("");
  auto point = [&](float fr, float x, float fsw, float ss, float fss, bool withSs) {
    std::string l = Dump::Line("");
    Real(l, 1, 12, fr, "(1PE12.5)", false);
    Real(l, 15, 12, x, "(1PE12.5)", true);
    Real(l, 31, 13, fsw, "(1PE13.6)", false);
    if (withSs) Real(l, 47, 13, ss, "(1PE13.6)", false);
    Real(l, 63, 13, fss, "(1PE13.6)", false);
    d.write(l);
  };
  each([&](int h, int) {
    for (int g = 1; g <= 3; ++g) {
      // KWGSPC and KWLSPC receive only a frequency, so stress, gust direction, speed and speed
      // index are placed in the shared state before sampling. IGUST is one above the printed
      // direction, 2 to 4 for 1 to 3. Nothing here puts the earlier values back.
      s.SCFCUR = FatAt(s.SCFTAB, h, g, b);
      s.IGUST = g + 1;
      for (int k = 1; k <= s.NWSPD; ++k) {
        d.text("Hotspot Gust dir.   Velocity");
        d.text(std::string(28, '-'));
        std::string l = Dump::Line("");
        Int(l, 3, 4, h);
        Int(l, 12, 13, g);
        Real(l, 22, 7, speed(k), "Pretty", false);
        d.write(l);
        d.text("");
        d.text("                  Logscale    WindSpectrum  StressSpectrum  StressSpectrum");
        d.text("Frequency        Frequency    Frequency*Sw              Ss    Frequency*Ss");
        d.text(std::string(74, '-'));
        w.WSCUR = speed(k);
        w.IWSPD = k;
        // These are the limits printed in the table above. The negated tests below also turn away
        // a NaN; such a speed keeps its headings but gets no points and no maximum.
        const float fl = FatAt(f.STRES7, 2, h, g, k), fu = FatAt(f.STRES7, 3, h, g, k);
        // A band without positive limits has no logarithmic scale: its
        // points are not sampled.
        if (!(fl > 0.0f) || !(fu > 0.0f)) continue;
        // 36 points span 35 equal steps in log10. Limits 0.01 and 1 give a step of 2/35, about
        // 0.057, with x running from -2 to 0.
        const float step = (std::log10(fu) - std::log10(fl)) / static_cast<float>(kPoints - 1);
        // Starts one step low because the loop adds the step before using x.
        float x = std::log10(fl) - step;
        float best = 0.0f, bf = 0.0f, bx = 0.0f, bss = 0.0f;
        for (int i = 1; i <= kPoints; ++i) {
          x += step;
          const float fr = std::pow(10.0f, x), sw = KWGSPC(fr), ss = KWLSPC(fr);
          point(fr, x, fr * sw, ss, fr * ss, true);
          // The maximum is that of frequency times wind spectrum; bss is the stress value at that
          // same frequency, not the largest stress value. If no product is above zero, the maximum
          // line shows zeros.
          if (fr * sw > best) {
            best = fr * sw;
            bf = fr;
            bx = x;
            bss = fr * ss;
          }
        }
        d.text("Maximum value");
        // The Ss column is left blank here, since only the frequency-weighted stress value was
        // kept.
        point(bf, bx, best, 0.0f, bss, false);
        d.text("");
      }
      d.text("");
    }
  });

  Header(d, "DYNAMIC HOTSPOT STRESS POWER SPECTRUM (HSSPS) DATA:", 51,
         {"Hot- Gust                    Integration limits                      HSSPS",
          "spot dir. Velocity Frequency LowerBound UpperBound    1stMoment    2ndMoment    4thMoment"},
         89);
  each([&](int h, int) {
    for (int g = 1; g <= 3; ++g) {
      for (int k = 1; k <= s.NWSPD; ++k)
        for (int m = 1; m <= s.NMODE; ++m) {
          std::string l = Dump::Line("");
          if (k == 1 && m == 1) {
            Int(l, 2, 3, h);
            Int(l, 7, 8, g);
          }
          if (m == 1) Real(l, 12, 7, speed(k), "Pretty", false);
          // MODBND has no index for hot spot, gust or speed, so a mode shows the same frequency
          // and limits in every block of this brace.
          for (int r = 1; r <= 3; ++r) Real(l, 21 + 11 * (r - 1), 8, FatAt(w.MODBND, r, m), "Pretty", false);
          // Only one value per mode is stored; the other two columns are it times the frequency
          // squared and to the fourth power. A value of 3 at frequency 2 prints 3, 12 and 48.
          const float fr = s.EIGFRQ.holds(m) ? s.EIGFRQ(m) : 0.0f, v = FatAt(f.STRESM, h, g, k, m);
          Real(l, 53, 12, v, "(1PE12.5)", false);
          Real(l, 66, 12, v * fr * fr, "(1PE12.5)", false);
          Real(l, 79, 12, v * fr * fr * fr * fr, "(1PE12.5)", false);
          d.write(l);
        }
      d.text("");
    }
  });
}

}  // namespace kavul
