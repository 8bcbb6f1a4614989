// The settings prints: the code of practice, the LRFD resistance factors,
// the option flags of the current code, the earthquake check, the fatigue
// check and the hydrostatic data, each as labelled lines of 72 characters
// written into a table that carries only the title.  A label ends in " : "
// (or ":"); the value starts in the column right after it.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "ds/settings/setlb.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/prints/prints.h"
#include "kolvanter/src/prints/printsx.h"
#include "startup/text/ftext.h"
#include "startup/text/txtfix.h"

namespace kolvanter::prints {

namespace {

using frame::At;
using frame::Left;
using frame::Real;

// The lines of a text print, written one by one until the user stops.
class TextLines {
 public:
  TextLines(int table, int& s) : table_(table), s_(s) {}
  // Writes TEXT; false once the user has stopped.  Without POLL the stop
  // is left for a later line to notice.
  bool put(std::string_view text, bool poll = true) {
    if (stopped_) return false;
    const bool stop = frame::Line(table_, text, s_);
    if (poll) stopped_ = stop;
    return !stopped_;
  }
  bool stopped() const { return stopped_; }

 private:
  int table_;
  int& s_;
  bool stopped_ = false;
};

// The two text fields that carry a settings print's table.
constexpr std::array<frame::Field, 2> TitleFields(std::string_view heading, std::string_view text,
                                                  int width) {
  return {{{1, heading, text, "A", width, 0}, {2, "Text", "Description", "A", 20, 0}}};
}
constexpr auto kDummyFields = TitleFields("Dummy", "Dummy text", 16);

std::string TextSetting(std::string_view key, std::size_t len) {
  std::string t(len, ' ');
  setlb::DAGETC(key, t);
  return t;
}
std::int32_t IntSetting(std::string_view key) {
  std::int32_t v = 0;
  setlb::DAGEIC(key, v);
  return v;
}
float RealSetting(std::string_view key) {
  float v = 0.0f;
  setlb::DAGERC(key, v);
  return v;
}
// Elements 1 to N of a real-array setting; STATUS the array read's.
template <std::size_t N>
std::array<float, N> ArraySetting(std::string_view key, std::int32_t& status) {
  std::array<float, N> v{};
  std::int32_t n = static_cast<std::int32_t>(N);
  setlb::DAGERA(key, static_cast<std::int32_t>(N), 1, n, v, status);
  return v;
}

// A missing or short array setting makes the print "not done"; its -1
// would otherwise reach the callback protocol as "end the program".
int ArrayReadStatus(std::int32_t status) { return status != 0 ? 1 : 0; }

// The code conditions of the option-flag print: the whole setting, or its
// first three characters.
bool IsCode(std::string_view code, std::string_view name) {
  return strlib::Trimmed(code) == name;
}

struct FlagLine {
  std::string_view key;
  std::string_view label;
  // The value printed for 0, 1, 2 and any other value.
  std::array<std::string_view, 4> values;
};

std::string_view FlagValue(const FlagLine& f, std::int32_t v) {
  if (v >= 0 && v <= 2) return f.values[static_cast<std::size_t>(v)];
  return f.values[3];
}

constexpr std::string_view kOn = "ON", kOff = "OFF";

constexpr FlagLine kExtremeFibre{"EXTREME FIBRE", "Define hotspots in extreme fibre........... : ",
                                 {kOff, kOn, kOn, kOn}};
constexpr std::array<FlagLine, 4> kEuroFlags{{
    {"ELAST CAPA ONLY", "EC3/NS3472, use elastic sect. capacity only : ", {kOff, kOn, kOn, kOn}},
    {"INCL VMIS CHECK", "EC3/NS3472, von Mises stress check......... : ", {kOn, kOff, "ONLY", "ONLY"}},
    {"SECT CAPA CHECK", "EC3/NS3472, section capacity check......... : ",
     {kOn, kOff, "SHEAR", "COMBINED"}},
    {"STABIL CAP CHECK", "EC3/NS3472, stability capacity check....... : ", {kOn, kOff, kOff, kOff}},
}};
constexpr FlagLine kHydroMethod{"CALC HYDRO METHOD", "NORSOK, hydrostatic pressure, force method  : ",
                                {"A", "B", "B", "B"}};
constexpr std::array<FlagLine, 2> kLrfdFlags{{
    {"LRFD USE FC", "AISC-LRFD, yield check compressive strength : ",
     {"YIELD", "CRITICAL", "CRITICAL", "CRITICAL"}},
    {"LRFD SCT H2", "AISC-LRFD, section H2...................... : ",
     {"EXCLUDE", "INCLUDE", "INCLUDE", "INCLUDE"}},
}};

bool PutFlag(TextLines& out, const FlagLine& f) {
  return out.put(std::string(f.label) + std::string(FlagValue(f, IntSetting(f.key))));
}

// A line of the LRFD factor print: its label and the element shown; 0 a
// blank line.
struct FactorLine {
  std::string_view label;
  int element;
};
constexpr std::array<FactorLine, 26> kFactorLines{{
    {"Pipe section, tension......... : ", 1},
    {"Pipe section, compression..... : ", 2},
    {"Pipe section, bending......... : ", 3},
    {"Pipe section, shear........... : ", 4},
    {"Pipe section, hydrostatic..... : ", 5},
    {"", 0},
    {"Non-Pipe section, tension..... : ", 6},
    {"Non-Pipe section, compression. : ", 7},
    {"Non-Pipe section, bending..... : ", 8},
    {"Non-Pipe section, shear....... : ", 9},
    {"", 0},
    {"Punch Axial Tension, K........ : ", 12},
    {"Punch Axial Compression, K.... : ", 13},
    {"Punch In-Plane Bending, K..... : ", 14},
    {"Punch Out-of-Plane Bending, K. : ", 15},
    {"Punch Axial Tension, T/Y...... : ", 16},
    {"Punch Axial Compression, T/Y.. : ", 17},
    {"Punch In-Plane Bending, T/Y... : ", 18},
    {"Punch Out-of-Plane Bend., T/Y. : ", 19},
    {"Punch Axial Tension, X........ : ", 20},
    {"Punch Axial Compression, X.... : ", 21},
    {"Punch In-Plane Bending, X..... : ", 22},
    {"Punch Out-of-Plane Bending, X. : ", 23},
    {"Punch Yield stress............ : ", 10},
    {"Punch Weld.................... : ", 11},
    {"", 0},
}};

// A labelled real line of the fatigue print: label, value and format.
struct RealLine {
  std::string_view label;
  float value;
  std::string_view format;
};

struct EqdFields {
  dbx::Cached nam{"EQD.NAM"}, dmp{"EQD.DMP"}, spc{"EQD.SPC"}, scl{"EQD.SCL"};
};
EqdFields eqdFields;

}  // namespace

void PRICOD(std::string_view, int& istat) {
  istat = 0;
  int table = 0, s = 0;
  if (!frame::OpenTextPrint("PRICOD", "Current Code of Practice",
                            TitleFields("Name", "Code name", 16), table, s))
    return;
  std::string code = TextSetting("CODE OF PRACTICE", 16);
  if (code.starts_with("NOR-")) code = "EUROCODE-NS3472 ";
  TextLines out(table, s);
  if (!out.put("Current Code of Practice is ........ : " + Left(code))) return;
  out.put(" ");
}

void PRILRF(std::string_view, int& istat) {
  istat = 0;
  int table = 0, s = 0;
  std::int32_t read = 0;
  const auto factors = ArraySetting<23>("LRFD RES FACTORS", read);
  istat = ArrayReadStatus(read);
  if (!frame::OpenTextPrint("PRILRF", "API-AISC-LRFD Resistance Factors", kDummyFields, table, s))
    return;
  TextLines out(table, s);
  for (const FactorLine& l : kFactorLines) {
    const std::string text =
        l.element == 0 ? std::string(" ")
                       : std::string(l.label) +
                             Real(factors[static_cast<std::size_t>(l.element - 1)], "(F5.3)");
    if (!out.put(text)) return;
  }
}

void PRIACS(std::string_view, int& istat) {
  istat = 0;
  int table = 0, s = 0;
  if (!frame::OpenTextPrint("PRIACS", "Active setting of option flags", kDummyFields, table, s))
    return;
  const std::string code = TextSetting("CODE OF PRACTICE", 16);
  TextLines out(table, s);
  if (!PutFlag(out, kExtremeFibre)) return;
  if (IsCode(code, "NOR-EURO")) {
    for (const FlagLine& f : kEuroFlags)
      if (!PutFlag(out, f)) return;
    if (!out.put(At("Reference Youngs Modulus, MPa.............. : ", 47,
                    Real(RealSetting("REF EMOD MPA"), "(F8.1)"))))
      return;
  }
  if (IsCode(code, "NORSOK") && !PutFlag(out, kHydroMethod)) return;
  if (IsCode(code, "API-AISC-LRFD")) {
    for (const FlagLine& f : kLrfdFlags)
      if (!PutFlag(out, f)) return;
  }
  if (code.starts_with("API") &&
      !out.put(At("Reference Youngs Modulus, ksi.............. : ", 47,
                  Real(RealSetting("REF EMOD KSI"), "(F7.1)"))))
    return;
  out.put(" ");
}

void PRIEQC(std::string_view, int& istat) {
  istat = 0;
  dbx::DirGuard guard;
  guard.set(1);
  const dbx::Fld& nam = eqdFields.nam.get();
  int table = 0, s = 0;
  if (!frame::OpenTextPrint("PRIEQC", "Current Earthquake Check",
                            TitleFields("Dummy", "Dummy text", 4), table, s))
    return;
  const std::string type = TextSetting("EARTHQUAKE TYPE", 12);
  const std::string rule = TextSetting("EARTHQUAKE CHECK", 4);
  TextLines out(table, s);
  if (!out.put("Current Modal Combination Rule is .... : " + Left(rule))) return;
  if (!out.put("Type of Output generated is .......... : " + Left(type))) return;
  if (!out.put(" ") || !out.put("Dir  Damping   Spectrum  Scale    ") ||
      !out.put("---  --------  --------  ----------"))
    return;
  for (std::string_view dir : {"X", "Y", "Z"}) {
    const std::string name = strlib::Padded(dir, 8);
    const std::int32_t rec = dbx::FindByName(nam, name);
    std::string damping = "UNDEFINE", spectrum = "UNDEFINE";
    float scale = 0.0f;
    if (rec > 0) {
      spectrum = dbx::GetText(eqdFields.spc.get(), rec, 8);
      damping = dbx::GetText(eqdFields.dmp.get(), rec, 8);
      scale = dbx::GetReal(eqdFields.scl.get(), rec);
    }
    std::string line = name.substr(0, 3);
    line = At(line, 6, damping);
    line = At(line, 16, spectrum);
    line = At(line, 26, Real(scale, "(1PE10.3)"));
    if (!out.put(line)) return;
  }
  out.put(" ");
}

void PRIFAC(std::string_view, int& istat) {
  istat = 0;
  const std::string check = TextSetting("FATIGUE CHECK", 16);
  const std::string accumulate = TextSetting("ACCUMULATE FATIGUE RUN", 8);
  const float life = RealSetting("FATIGUE LIFE");
  float exposure = RealSetting("FATIGUE EXPOSURE");
  const float fpd = RealSetting("GLOBAL FPD");
  std::int32_t unused = 0, separateRead = 0;
  const auto global = ArraySetting<3>("GLOBAL SCF", unused);
  const auto minimum = ArraySetting<3>("MINIMUM SCF", unused);
  const auto bending = ArraySetting<2>("BENDING SCF FAC", unused);
  const float marshall = RealSetting("MARSHALL FACTOR");
  const std::int32_t chordBrace = IntSetting("SCF CHORD BRACE");
  const auto separate = ArraySetting<8>("MIN SCF SEPARATE", separateRead);
  istat = ArrayReadStatus(separateRead);
  const std::int32_t influence = IntSetting("SCF INFLUENCE METHOD");
  if (exposure <= 0.0f) exposure = life;

  int table = 0, s = 0;
  if (!frame::OpenTextPrint("PRIFAC", "Current Fatigue Check", kDummyFields, table, s)) return;
  TextLines out(table, s);
  if (!out.put("Current Fatigue Check Type is ...... : " + check) || !out.put(" ")) return;
  const RealLine scfs[] = {
      {"Axial Global SCF ................... : ", global[0], "(F10.3)"},
      {"In Plane (Bending) Global SCF ...... : ", global[1], "(F10.3)"},
      {"Out of Plane (Bending) Global SCF .. : ", global[2], "(F10.3)"},
      {"", 0.0f, ""},
      {"Axial Minimum SCF .................. : ", minimum[0], "(F10.3)"},
      {"In Plane (Bending) Minimum SCF ..... : ", minimum[1], "(F10.3)"},
      {"Out of Plane (Bending) Minimum SCF . : ", minimum[2], "(F10.3)"},
      {"", 0.0f, ""},
      {"In Plane (Bending SCF) factor ...... : ", bending[0], "(F10.3)"},
      {"Out of Plane (Bending SCF) factor .. : ", bending[1], "(F10.3)"},
      {"Marshall reduction factor .......... : ", marshall, "(F10.3)"},
      {"", 0.0f, ""},
      {"Global Fatigue Part Damage ......... : ", fpd, "(F10.5)"},
  };
  for (const RealLine& l : scfs)
    if (!out.put(l.label.empty() ? std::string(" ") : std::string(l.label) + Real(l.value, l.format)))
      return;
  if (!out.put("Accumulate Fatigue Damage from ..... : " + accumulate) || !out.put(" ")) return;
  if (!out.put("Target Fatigue Life ................ : " + Real(life, "(F9.2)"))) return;
  if (check.starts_with("DETERM") &&
      !out.put("Fatigue Exposure Time .............. : " + Real(exposure, "(F9.2)")))
    return;
  if (chordBrace == 0) {
    static constexpr std::array<std::string_view, 8> kSides = {
        "   Chord Side Axial Crown........... : ", "   Chord Side Axial Saddle.......... : ",
        "   Chord Side IPB Crown............. : ", "   Chord Side OPB Saddle............ : ",
        "   Brace Side Axial Crown........... : ", "   Brace Side Axial Saddle.......... : ",
        "   Brace Side IPB Crown............. : ", "   Brace Side OPB Saddle............ : "};
    if (!out.put(" ")) return;
    out.put("Minimum parametric SCF separate for CS and BS: ", false);
    for (std::size_t k = 0; k < kSides.size(); ++k)
      out.put(At(std::string(kSides[k]), 40, Real(separate[k], "(F9.3)")), k + 1 == kSides.size());
    if (out.stopped()) return;
  }
  if (influence > 0) {
    if (!out.put(" ") || !out.put("Efthymiou influence function method is active:")) return;
    out.put(influence == 1 ? "   Multiplanar effect neglected, i.e. Model B."
                           : "   Multiplanar effect included, i.e. Model A.");
  } else if (influence == 0) {
    if (!out.put(" ")) return;
    out.put("Efthymiou influence function method not active.");
  }
}

void PRIHYD(std::string_view, int& istat) {
  istat = 0;
  int table = 0, s = 0;
  const RealLine sea[] = {
      {"Water depth .................. : ", RealSetting("WATER DEPTH"), "(1PE10.3)"},
      {"Water density ................ : ", RealSetting("WATER DENSITY"), "(1PE10.3)"},
      {"Gravity ...................... : ", RealSetting("GRAVITY"), "(1PE10.3)"},
      {"Wave height .................. : ", RealSetting("WAVE HEIGHT"), "(1PE10.3)"},
      {"Wave length .................. : ", RealSetting("WAVE LENGTH"), "(1PE10.3)"},
  };
  if (!frame::OpenTextPrint("PRIHYD", "Hydrostatic Data ", kDummyFields, table, s)) return;
  TextLines out(table, s);
  for (const RealLine& l : sea)
    if (!out.put(std::string(l.label) + Real(l.value, l.format))) return;
  if (!out.put(" ") || !out.put("Water plane: ") || !out.put(" ")) return;
  const std::string plane = TextSetting("WPLANE DEFINED", 72);
  std::array<float, 9> coor{};
  std::int32_t n = 0, st = 0;
  setlb::DAGERA("WPLANE COOR", 9, 1, n, coor, st);
  const std::string_view axis = std::string_view(plane).substr(0, 6);
  if (plane.starts_with("NONE")) {
    if (!out.put("Not yet defined. See command DEFINE HYDROSTATIC-DATA WATER-PLANE")) return;
  } else if (axis == "X-AXIS" || axis == "Y-AXIS" || axis == "Z-AXIS") {
    if (!out.put("Axis normal to water plane ................ :" + std::string(axis))) return;
    if (!out.put(At("Coordinate between axis and water plane ... :", 47, Real(coor[0], "(1PE10.3)"))))
      return;
  } else {
    if (!out.put("Arbitrarily defined by 3 points with the  following coordinates") || !out.put(" ") ||
        !out.put("              X-coord        Y-coord       Z-coord"))
      return;
    for (std::size_t p = 0; p < 3; ++p) {
      std::string line = "Point " + strlib::IntText(p + 1) + ": ";
      for (std::size_t c = 0; c < 3; ++c)
        line = At(line, 14 + 15 * static_cast<int>(c), Real(coor[3 * p + c], "(1PE10.3)"));
      if (!out.put(line)) return;
    }
  }
  out.put(" ");
}

}  // namespace kolvanter::prints
