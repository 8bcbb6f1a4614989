// The curve displays: the preparation of the graph displays and the four
// drawings.  Each drawing stores its curves in the drawing library's data
// pool, sets the graph's texts and titles and draws the graph into the
// display that EFDIGR began.
#include "envfat/efdisp/efdisp.h"

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "ds/settings/setlb.h"
#include "ds/src/ds.h"
#include "ds/src/dsfield.h"
#include "ds/src/dsrec.h"
#include "envfat/efcmd.h"
#include "envfat/efconv.h"
#include "envfat/efprint.h"
#include "numlib/numconst.h"
#include "skizra/src/drawing.h"
#include "skizra/src/graph.h"
#include "skizra/src/skizra.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "startup/text/txtfix.h"

namespace sealb {

namespace {

// Both names must match the text given to every SZ call, since EFDIGR looks the displays up by
// name before it makes them.
constexpr std::string_view kGraph = "SEALB GRAPH", kPhase = "SEALB PHASE";
// Degrees in one radian. User spreading directions are multiplied by it for the plot, and cosine
// directions are divided by it before EFDIRW.
constexpr float kDegrees = 57.29578f;
// The smallest spacing of a cosine spreading display: 90/179 degrees.
constexpr float kMinSpacing = 0.5027933f;
// A function's stored values are read up to this many.
constexpr std::int32_t kDisPoints = 201;
constexpr std::size_t kSnName = 16, kFunName = 8, kMaxTextLines = 20;

// VALUE in the pretty form of PRECISION digits, right-justified in WIDTH.
std::string Pretty(float value, int precision, int width, std::string_view justify = "R") {
  // TXTREA writes into the text it is given, so the buffer takes its full width of blanks first.
  std::string out(static_cast<std::size_t>(width), ' ');
  int used = 0;
  strlib::TXTREA(value, justify, "Pretty", precision, out, width, used);
  return out;
}

// A text line of the graph: LABEL in columns 1..LABELWIDTH, VALUE in the
// pretty form of precision 5 right-justified in columns FIRST..LAST.
std::string ParameterLine(std::string_view label, std::size_t labelWidth, std::size_t first,
                          std::size_t last, float value) {
  // The label is padded twice, first to its own width and then up to the column before FIRST. With
  // 5, 8 and 19 the label has columns 1 to 5, columns 6 and 7 stay blank, and the value gets 12
  // characters in columns 8 to 19.
  return strlib::Padded(strlib::Padded(label, labelWidth), first - 1) +
         Pretty(value, 5, static_cast<int>(last - first + 1));
}

// One message of LINES at LEVEL.
void Tell(const std::vector<std::string>& lines, int level) {
  for (const std::string& l : lines) notika::MSGPUT(l);
  notika::MSGUSE(level);
}

// Name I, counted from 0, of names laid end to end: with LEN 8, name 2 starts at offset 16. A last
// name that was not padded comes back shorter, and an index past the end gives an empty view. The
// result points into NAMES and is valid only as long as that text is.
std::string_view Name(std::string_view names, std::size_t i, std::size_t len) {
  const std::size_t at = i * len;
  if (at >= names.size()) return {};
  return names.substr(at, std::min(len, names.size() - at));
}

// The curve of the N points X, Y with LEGEND as "Points"; false (and the
// user told) when the drawing library has no room for it.
bool Curve(std::span<const float> x, std::span<const float> y, std::string_view legend,
           std::string_view type, int& curve) {
  int xv = 0, yv = 0, st = 0;
  skizra::SZDCXY(static_cast<int>(x.size()), x, y, strlib::Padded(legend, 40), type, xv, yv, curve,
                 st);
  if (st == 0) return true;
  // The loss of one curve is told at level 1 only. The caller decides what it means: the SN curves
  // and spectra count it and go on, while the spreading function gives up with -1.
  Tell({"Too many curves. Display of " + std::string(strlib::Trimmed(legend)) + " ignored."}, 1);
  return false;
}

// The graph drawn; STATUS -1 when it could not be.
void DrawGraph(std::int32_t& status) {
  // STATUS is left alone on success, so a count of skipped names gathered earlier still reaches
  // the caller.
  int st = 0;
  skizra::SZDGRA(st);
  if (st != 0) status = -1;
}

// A field handle of the current directory; tab 0 when there is none.
struct SnField {
  std::int32_t tab = 0, fld = 0;
};
SnField SnFieldOf(std::string_view name) {
  SnField f;
  std::int32_t kind = 0, e = 0;
  ds::DSFLID(name, f.tab, f.fld, kind, e);
  // Whatever a failed lookup left in the handle is wiped, because callers take tab > 0 as the sign
  // that the field exists.
  if (e != 0) f = SnField{};
  return f;
}

// The messages of a kind of spectrum and the room for its parameters.
struct SpectrumTexts {
  std::string_view missing, empty, none;
  std::int32_t room;
};

struct DrawnSpectrum {
  std::string type = std::string(16, ' '), text = std::string(3 * 72, ' ');
  std::vector<float> par;
};

// The spectra NAMES drawn over the abscissa CODE (0: not converted), and
// the records of those drawn.
std::vector<DrawnSpectrum> DrawSpectra(std::int32_t n, std::string_view names, std::int32_t code,
                                       const SpectrumTexts& t, std::int32_t& status) {
  std::vector<DrawnSpectrum> drawn;
  for (std::int32_t i = 0; i < n; ++i) {
    const std::string_view name = Name(names, static_cast<std::size_t>(i), kFunName);
    std::vector<float> x(kDisPoints, 0.0f), y(kDisPoints, 0.0f);
    std::int32_t m = 0, st = 0;
    EFGFUN(name, m, x, y, st);
    const std::string shown(strlib::Trimmed(name));
    // A nonzero status means there is no such function, and a zero count means that it has no
    // points yet. Each has its own message, whose $ field takes the name, and both skip the name
    // and raise STATUS by one.
    if (st != 0 || m < 1) {
      notika::MSGPUT(std::string(st != 0 ? t.missing : t.empty));
      notika::MSGFTX(shown);
      notika::MSGUSE(1);
      ++status;
      continue;
    }
    if (code != 0) EFCAXS(code, 0.0f, m, x, y);
    int curve = 0;
    // The count is held at zero or above before it becomes unsigned, and it limits the curve to
    // the points read out of the 201 places.
    const auto count = static_cast<std::size_t>(std::max(m, 0));
    if (!Curve(std::span<const float>(x).first(count), std::span<const float>(y).first(count), shown,
               "Points", curve)) {
      ++status;
      continue;
    }
    DrawnSpectrum d;
    d.par.assign(static_cast<std::size_t>(t.room), 0.0f);
    // NPAR goes in as the room in PAR and comes back as the number of parameters, by which PAR is
    // then resized.
    std::int32_t scale[2] = {}, npar = t.room;
    EFFUNC("GET", name, d.type, d.text, scale, npar, d.par, st);
    d.par.resize(static_cast<std::size_t>(std::max(npar, 0)));
    drawn.push_back(std::move(d));
  }
  // Here the count of skipped names gives way to -1. Callers need only test for an empty result
  // and return, as the user has been told.
  if (drawn.empty()) {
    Tell({std::string(t.none)}, 2);
    status = -1;
  }
  return drawn;
}

std::string_view Line(const DrawnSpectrum& d, int k) {
  return strlib::Trimmed(std::string_view(d.text).substr(static_cast<std::size_t>(k) * 72, 72));
}

}  // namespace

void EFDIGR(std::int32_t& status) {
  status = 0;
  // The drawing library's routine that failed, named with its status in
  // the display's own words, at level 2; STATUS 1.
  const auto refused = [&status](std::string_view routine, int value) {
    notika::MSGPUT("EFDIGR: Error returned from " + strlib::Padded(routine, 10) + "= $$");
    notika::MSGFIN(value);
    notika::MSGPUT("The curves cannot be displayed.");
    notika::MSGUSE(2);
    status = 1;
  };
  int st = 0;
  // The flag is set only once both displays exist. If the second cannot be made, the next call
  // comes through here again, finds the first by name and makes only the one that is lacking.
  if (!efdisplays.displays) {
    // A display made by an earlier try is there already.
    for (std::string_view name : {kGraph, kPhase}) {
      int kind = 0, number = 0, missing = 0;
      skizra::SZWFND("GRAPH", name, kind, number, missing);
      if (missing == 0) continue;
      skizra::SZNDIS("GRAPH", name, st);
      if (st != 0) return refused("SZNDIS", st);
    }
    efdisplays.displays = true;
  }
  skizra::SZKCUR(-1);
  skizra::SZKVEC(-1);
  skizra::SZIDIS("GRAPH", kGraph, st);
  skizra::SZKCUR(-1);
  skizra::SZKVEC(-1);
  skizra::SZIDIS("GRAPH", kPhase, st);
  st = 0;
  skizra::SZDSET(st);
  skizra::SZBDRW(st);
  if (st != 0) return refused("SZBDRW", st);
  skizra::SZBDIS("GRAPH", kGraph, st);
  if (st != 0) {
    // The drawing was already begun by SZBDRW and must be ended here, because EFCDIS ends it only
    // after a status of 0. The failure is reported first, since SZEDRW reuses st.
    refused("SZBDIS", st);
    skizra::SZEDRW(st);
    return;
  }
  skizra::SZOGAD("PUT", "Adjust");
}

void EFDISN(std::int32_t n, std::string_view names, std::int32_t& status) {
  status = 0;
  const SnField nam = SnFieldOf("SNC.NAM"), par = SnFieldOf("SNC.PAR"), slkField = SnFieldOf("SNC.SLK");
  std::int32_t stochasticSwitch = 0;
  EFSTOF("GET", stochasticSwitch);
  const bool stochastic = stochasticSwitch == 1;
  skizra::SZOASP("PUT", "X", "LOG");
  skizra::SZOASP("PUT", "Y", "LOG");
  // Stresses and slopes below this count as not given; it decides how many segments a curve has.
  constexpr float tiny = FLT_MIN;
  int drawn = 0;
  std::vector<float> lastPar(10, 0.0f);
  float lastSlk = 0.0f;
  for (std::int32_t i = 0; i < n; ++i) {
    const std::string_view name = Name(names, static_cast<std::size_t>(i), kSnName);
    std::int32_t ipos = 0, rec = -1;
    if (nam.tab > 0) ds::DSKEYC(nam.tab, nam.fld, strlib::Padded(name, kSnName), ipos, rec);
    // REC starts at -1, so this one test covers both a missing name field and a name that is not
    // found.
    if (rec < 1) {
      notika::MSGPUT("SN curve $$$$$$$$ does not exist.");
      notika::MSGFTX(strlib::Trimmed(name));
      notika::MSGUSE(1);
      ++status;
      continue;
    }
    std::vector<float> p(10, 0.0f);
    std::int32_t got = 0;
    if (par.tab > 0) ds::DSRA01(ds::JGET, par.tab, rec, par.fld, p, 10, got);
    float slk = 0.0f;
    // The deviation is read only when a single curve is asked for. With several curves slk stays
    // 0, and none of them gets a second, stochastic curve.
    if (stochastic && n == 1 && slkField.tab > 0)
      ds::DSRV01(ds::JGET, slkField.tab, rec, slkField.fld, slk);
    const float m0 = p[0], s0 = p[1], logN0 = p[2], logA0 = p[3], m1 = p[4], s1 = p[5],
                logN1 = p[6], logA1 = p[7], m2 = p[8], logA2 = p[9];
    // The points run from high stress to low, with cycles and stress filled in step. The first
    // lies a decade of stress above the knee S0, from logN = logA0 - m0 * log10(S). With m0 = 3
    // and logN0 = 7 on that line, it falls at logN = 4.
    std::vector<float> cycles = {std::pow(10.0f, logA0 - m0 * std::log10(10.0f * s0)),
                                 std::pow(10.0f, logN0)};
    std::vector<float> stress = {10.0f * s0, s0};
    // Without a second knee S1 the curve ends after the first one. A zero slope M1 gives a
    // horizontal tail, which ends at a whole decade: logN0 = 6.3 gives trunc(8.3), so 1e8 cycles.
    // Otherwise the line goes on down to a tenth of S0.
    if (s1 < tiny) {
      if (m1 < tiny) {
        cycles.push_back(std::pow(10.0f, std::trunc(logN0 + 2.0f)));
        stress.push_back(s0);
      } else {
        cycles.push_back(std::pow(10.0f, logA1 - m1 * std::log10(0.1f * s0)));
        stress.push_back(0.1f * s0);
      }
    } else {
      // With a second knee the curve passes through it, and the tail beyond follows the same rule,
      // now with M2, logA2 and a tenth of S1.
      cycles.push_back(std::pow(10.0f, logN1));
      stress.push_back(s1);
      if (m2 < tiny) {
        cycles.push_back(std::pow(10.0f, std::trunc(logN1 + 2.0f)));
        stress.push_back(s1);
      } else {
        cycles.push_back(std::pow(10.0f, logA2 - m2 * std::log10(0.1f * s1)));
        stress.push_back(0.1f * s1);
      }
    }
    const bool twoCurves = stochastic && slk > 0.0f;
    const std::string shown(strlib::Trimmed(name));
    int curve = 0;
    if (Curve(cycles, stress, twoCurves ? shown + ", Deterministic" : shown, "Points", curve)) ++drawn;
    else ++status;
    if (twoCurves) {
      // Raising logA by 2 * slk at fixed cycles raises the stress by this factor. With slk = 0.2
      // and m0 = 4 it is 10^0.1, about 1.26. The factor from M0 is applied to all points, so the
      // whole curve moves up by the same distance on the logarithmic axis.
      const float factor = std::pow(10.0f, 2.0f * slk / m0);
      for (float& s : stress) s *= factor;
      if (Curve(cycles, stress, shown + ", Stochastic mean", "Points", curve)) ++drawn;
      else ++status;
    }
    lastPar = p;
    lastSlk = slk;
  }
  if (drawn == 0) {
    Tell({"No SN curve is displayed"}, 2);
    status = -1;
    return;
  }
  // The parameter box describes one SN curve. Two drawn curves also qualify when one name was
  // asked for, as they are then its deterministic and stochastic forms.
  if (drawn == 1 || (drawn == 2 && n == 1)) {
    static constexpr std::string_view labels[] = {"M0", "S0",    "logN0", "logA0", "M1",
                                                  "S1", "logN1", "logA1", "M2",    "logA2"};
    std::vector<std::string> text = {"Parameter values"};
    for (std::size_t k = 0; k < 10; ++k)
      if (lastPar[k] > 0.0f) text.push_back(ParameterLine(labels[k], 5, 8, 19, lastPar[k]));
    if (stochastic) {
      // The same shift of two deviations as in the stochastic curve, given here as the intercept
      // of its first segment.
      if (text.size() < kMaxTextLines)
        text.push_back(ParameterLine("logK0", 5, 8, 19, lastPar[3] + 2.0f * lastSlk));
      if (text.size() < kMaxTextLines) text.push_back(ParameterLine("S(lK0)", 6, 8, 19, lastSlk));
    }
    skizra::SZOPTX("PUT", static_cast<int>(text.size()), text);
  }
  skizra::SZOATI("PUT", "X", "Number of cycles");
  skizra::SZOATI("PUT", "Y", "Stress");
  skizra::SZOTIT("PUT", 5, "SN curve");
  DrawGraph(status);
}

void EFDISF(std::string_view name, float spacing, std::int32_t& status) {
  status = 0;
  std::string type(16, ' '), text(3 * 72, ' ');
  std::int32_t scale[2] = {}, npar = 1, st = 0;
  float power[1] = {0.0f};
  // Level 2 messages are held back during the read so that the user gets only the message below.
  // The level must be on again before that message is put, as it is itself at level 2.
  notika::MSGLVL("OFF", 2);
  EFFUNC("GET", name, type, text, scale, npar, power, st);
  notika::MSGLVL("ON", 2);
  const std::string shown(strlib::Trimmed(name));
  if (st != 0) {
    Tell({"Wave spreading function " + shown + " does not exist."}, 2);
    status = -1;
    return;
  }
  // Any type other than the user-defined one is drawn as a cosine power, with its exponent in the
  // single parameter read above.
  const bool cosine = !strlib::EqualFixed(type, "WAV-SPR-USER");
  std::vector<float> dirs, weights;
  std::int32_t p = 0;
  if (!cosine) {
    dirs.assign(kDisPoints, 0.0f);
    weights.assign(kDisPoints, 0.0f);
    std::int32_t m = 0;
    EFGFUN(name, m, dirs, weights, st);
    if (st != 0 || m < 1) {
      Tell({"No points specified for wave spreading function " + shown}, 2);
      status = -1;
      return;
    }
    dirs.resize(static_cast<std::size_t>(m));
    weights.resize(dirs.size());
    for (float& d : dirs) d *= kDegrees;
  } else {
    // The limit itself is refused too. Anything larger gives at most 357 directions between the
    // two ends.
    if (spacing <= kMinSpacing) {
      Tell({"Spacing too small. Max value is: " +
                std::string(strlib::Trimmed(Pretty(kMinSpacing, 0, 16, "Left"))),
            "Cannot display wave spreading function: " + shown},
           2);
      status = -1;
      return;
    }
    p = static_cast<std::int32_t>(std::lround(power[0]));
    // The ends are set to weight 0 outright rather than computed, since the single-precision
    // cosine at 90 degrees is not exactly 0.
    dirs.push_back(-90.0f);
    weights.push_back(0.0f);
    float inner = 0.0f;
    // Directions step from -90 and stop short of 90, where the end point is added by itself; a
    // spacing that does not divide 180 leaves a shorter last step. For 30 degrees and power 2 the
    // inner weights are 0.25, 0.75, 1, 0.75 and 0.25, with sum 3, so the middle one becomes 0.333.
    for (int k = 1;; ++k) {
      const float theta = -90.0f + static_cast<float>(k) * spacing;
      if (!(theta < 90.0f)) break;
      const float w = std::pow(std::fabs(std::cos(theta * numlb::kPiSingle / 180.0f)), static_cast<float>(p));
      dirs.push_back(theta);
      weights.push_back(w);
      inner += w;
    }
    dirs.push_back(90.0f);
    weights.push_back(0.0f);
    // A spacing of 180 degrees or more leaves no inner direction and a sum of 0, and the division
    // is then left out. The last weight is skipped because it is 0 anyway.
    if (inner > 0.0f)
      for (std::size_t k = 0; k + 1 < weights.size(); ++k) weights[k] /= inner;
  }
  int curve = 0;
  if (!Curve(dirs, weights, shown, "Points", curve)) {
    status = -1;
    return;
  }
  // These settings must come before the histogram is stored, because that call puts its own number
  // into CURVE.
  skizra::SZOTYP("PUT", "Curve-Line", curve, "Solid");
  skizra::SZOTYP("PUT", "Curve-Marker", curve, "None");
  if (cosine) {
    std::vector<float> rad(dirs.size()), w(dirs.size(), 0.0f);
    // EFDIRW gets the directions in radians, while the histogram is drawn over the same degrees as
    // the line.
    for (std::size_t k = 0; k < dirs.size(); ++k) rad[k] = dirs[k] / kDegrees;
    float sum = 0.0f;
    EFDIRW(p, rad, static_cast<std::int32_t>(rad.size()), w, sum);
    if (!Curve(dirs, w, shown, "Histogram", curve)) {
      status = -1;
      return;
    }
    skizra::SZOTYP("PUT", "Curve-Fill", curve, "Hatched");
  }
  skizra::SZOATI("PUT", "X", "Relative wave direction (Deg)");
  skizra::SZOATI("PUT", "Y", "Weight");
  std::string title = "Wave Spreading function: " + shown;
  if (cosine) {
    // This text hides the parameter array of the same name; the exponent printed is the rounded P.
    std::string power(12, ' ');
    int used = 0;
    strlib::TXTINT(p, "Left", power, 12, used);
    title += ", Cos**" + std::string(strlib::Trimmed(power));
  }
  skizra::SZOTIT("PUT", 5, title);
  skizra::SZOTIT("PUT", 6, std::string_view(text).substr(0, 72));
  DrawGraph(status);
}

void EFDIWS(std::int32_t n, std::string_view names, std::int32_t& status) {
  status = 0;
  // The code selects both the conversion of the abscissa in DrawSpectra and the title of the X
  // axis at the end.
  std::int32_t code = 1;
  setlb::DAGEIC("ABSCISSA AXIS", code);
  const std::vector<DrawnSpectrum> drawn =
      DrawSpectra(n, names, code,
                  {"Wave spectrum $$$$$$$$ does not exist.", "Wave spectrum $$$$$$$$ has not been calculated.",
                   "No wave spectrum is displayed", 9},
                  status);
  if (drawn.empty()) return;
  // The parameters alike in every drawn spectrum.
  std::vector<float> reference;
  // One flag for each parameter of the first spectrum, cleared when a later one differs. With a
  // single spectrum all stay set, so its values are all eligible for the text.
  std::vector<bool> same;
  std::size_t common = 0;
  bool firstGamma = false;
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    std::vector<float> par = drawn[i].par;
    std::size_t count = par.size();
    // The parameters are moved so that index k matches label k - 1 further down. For this type the
    // fourth value moves to index 2, under "Omega-P", and only indices 0 to 2 remain in use.
    if (strlib::EqualFixed(drawn[i].type, "WAV-SPC-TH") && par.size() >= 4) {
      par[2] = par[3];
      count = 3;
    } else if (strlib::EqualFixed(drawn[i].type, "WAV-SPC-OCHIHUBB") && par.size() >= 9) {
      // The six values at indices 3 to 8 move down by two. Copying upwards is right here, as each
      // source is read before it is overwritten.
      for (std::size_t k = 1; k <= 6; ++k) par[k] = par[k + 2];
      count = 7;
    }
    if (i == 0) {
      reference = par;
      common = count;
      same.assign(par.size(), true);
      firstGamma = strlib::EqualFixed(drawn[i].type, "WAV-SPC-GAMMA");
      continue;
    }
    // The comparison never goes past the shortest parameter list so far, which also keeps the
    // index within SAME and REFERENCE.
    common = std::min(common, count);
    const bool gamma = strlib::EqualFixed(drawn[i].type, "WAV-SPC-GAMMA");
    for (std::size_t k = 0; k < common; ++k) {
      if (firstGamma && !gamma) {
        if (k == 4 || k == 5) same[k] = false;
        continue;
      }
      const float a = reference[k], b = par[k];
      // Two values clear of zero are compared by their ratio, others by their difference, which
      // avoids a division by zero. So 2.0 and 2.00001 differ, while 0 and 5e-7 count as alike.
      const bool differ = std::fabs(a) > 1.0e-9f && std::fabs(b) > 1.0e-9f
                              ? std::fabs(a / b - 1.0f) > 1.0e-6f
                              : std::fabs(a - b) > 1.0e-6f;
      if (differ) same[k] = false;
    }
  }
  // The labels and the axis texts come from the last spectrum drawn, the values from the first.
  const DrawnSpectrum& last = drawn.back();
  std::vector<std::string_view> labels;
  if (strlib::EqualFixed(last.type, "WAV-SPC-GAMMA")) labels = {"Hs", "Tz", "Omega-P", "l", "n"};
  else if (strlib::EqualFixed(last.type, "WAV-SPC-TH")) labels = {"Hs", "Omega-P"};
  else if (strlib::EqualFixed(last.type, "WAV-SPC-OCHIHUBB"))
    labels = {"Hs swell", "Tp swell", "Sh swell", "Hs wind", "Tp wind", "Sh wind"};
  else if (strlib::EqualFixed(last.type, "WAV-SPC-ISSC")) labels = {"Hs", "T1", "Omega-P"};
  else labels = {"Hs", "Tz", "Omega-P", "Alpha", "Gamma", "Sigma-A", "Sigma-B"};
  std::vector<std::string> text = {drawn.size() == 1 ? "Parameter values" : "Identical parameters"};
  // Index 0 is passed over and has no label, so labels start at index 1.
  for (std::size_t k = 1; k < common && k <= labels.size() && text.size() < kMaxTextLines; ++k)
    if (same[k]) text.push_back(ParameterLine(labels[k - 1], 8, 9, 20, reference[k]));
  // A heading with no line under it is not sent.
  if (text.size() > 1) skizra::SZOPTX("PUT", static_cast<int>(text.size()), text);
  skizra::SZOATI("PUT", "X", code == 2 ? "Wave period (seconds)" : code == 3 ? "Wave length (m)" : Line(last, 1));
  skizra::SZOATI("PUT", "Y", Line(last, 2));
  skizra::SZOTIT("PUT", 5, "Wave Spectrum");
  DrawGraph(status);
}

void EFDIQS(std::int32_t n, std::string_view names, std::int32_t& status) {
  status = 0;
  skizra::SZOASP("PUT", "X", "LOG");
  skizra::SZOASP("PUT", "Y", "LOG");
  // Code 0 leaves the abscissa as stored, so the X title can come straight from the record's own
  // text.
  const std::vector<DrawnSpectrum> drawn = DrawSpectra(
      n, names, 0,
      {"Earthquake spectrum $$$$$$$$ does not exist.", "Earthquake spectrum $$$$$$$$ has not been calculated.",
       "No Earthquake spectrum is displayed", 8},
      status);
  if (drawn.empty()) return;
  skizra::SZOATI("PUT", "X", Line(drawn.back(), 1));
  skizra::SZOATI("PUT", "Y", Line(drawn.back(), 2));
  skizra::SZOTIT("PUT", 5, "Earthquake Spectrum");
  DrawGraph(status);
}

// With the flag down again, the next EFDIGR looks for the displays by name, so those still present
// are not made twice.
void EfDisplayResetForTest() { efdisplays = EfDisplayArea{}; }

}  // namespace sealb
