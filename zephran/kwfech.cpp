// The input echo of a wind fatigue run: at the head of the run's results
// print (unit 15), the run scenario, the wind load modelling, the
// parameters read from the results interface file, the directly entered
// parameters, the wind probabilities and drag correction factors, the
// nodes of the analysis planes and, when vortex shedding is analysed, its
// parameters.  Before writing it gives the module state the start values
// of every run.
//
// A computed line is built in a blank line of 131 characters, labels from
// column 1 and values at fixed columns (integers and "Pretty" reals
// left-justified in their fields), and written whole; a literal line is
// written with its own length.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <span>
#include <utility>
#include <vector>

#include "ds/settings/setlb.h"
#include "platform/fio/edit.h"
#include "platform/fio/fio.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "startup/text/txtfix.h"
#include "zephran/kwcmd.h"
#include "zephran/kwcomn.h"
#include "zephran/kwmodel.h"
#include "zephran/wind.h"

namespace zephran {

namespace {

namespace fio = platform::fio;

constexpr std::size_t kWidth = 131;

// The line buffer of the echo.
struct EchoLine {
  // The buffer keeps its 131 characters, as Text replaces as many as it inserts. The setters
  // return the line itself, so that a label, its values and Write can be chained.
  std::string s = std::string(kWidth, ' ');
  explicit EchoLine(std::string_view label = {}) { Text(1, label); }
  EchoLine& Text(int col, std::string_view text) {
    // COL counts from 1. Ten characters put at column 125 are cut to the 7 that fit, since 131 -
    // 124 = 7; a column beyond the line, or below 1 (which wraps to a huge size), writes nothing.
    const std::size_t at = static_cast<std::size_t>(col - 1);
    if (at < kWidth) s.replace(at, std::min(text.size(), kWidth - at), text.substr(0, kWidth - at));
    return *this;
  }
  EchoLine& Int(int col, int width, int value) {
    std::string field(static_cast<std::size_t>(width), ' ');
    int used = 0;
    strlib::TXTINT(value, "Left", field, width, used);
    return Text(col, field);
  }
  EchoLine& Real(int col, float value) {
    // Real fields are 7 wide, so a value at column 54 ends at 60; Three relies on this for its
    // columns 54, 61 and 68.
    std::string field(7, ' ');
    int used = 0;
    strlib::TXTREA(value, "Left", "Pretty", 0, field, 7, used);
    return Text(col, field);
  }
  void Write() const { fio::WriteLine(kUnitWindLis, s); }
};

void Lit(std::string_view text) { fio::WriteLine(kUnitWindLis, text); }

// TEXT cut or blank-padded to N characters: the choice text joined to its
// label.
std::string Cut(std::string_view text, std::size_t n) {
  std::string t(text.substr(0, std::min(text.size(), n)));
  t.resize(n, ' ');
  return t;
}

// The value starts right after the label, so the labels passed here end in a blank.
void Joined(std::string_view label, std::string_view text, std::size_t n) {
  EchoLine(std::string(label) + Cut(text, n)).Write();
}

// Changes the state as well as reading the two SCF triples of the settings, so it must run before
// the sections that print these fields.
void StartValues(WindState& w, std::array<float, 3>& global, std::array<float, 3>& minimum) {
  w.SCFMIN = 1.6f;
  w.runControlInts = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1};
  w.runControlReals = {1.0f, 100.0f, 100.0f};
  // Spectrum 1 is Harris in the echo's table and takes the Harris length; the others take
  // Davenport's.
  w.XLU = w.ISPEC == 1 ? w.XLUH : w.XLUD;
  // A 0 counts as not chosen and gets the default; a choice made earlier stays.
  if (w.IGCS == 0) w.IGCS = 1;
  if (w.IGCF == 0) w.IGCF = 1;
  if (w.IGCL == 0) w.IGCL = 3;
  std::int32_t n = 0, st = 0;
  setlb::DAGERA("GLOBAL SCF", 3, 1, n, global, st);
  setlb::DAGERA("MINIMUM SCF", 3, 1, n, minimum, st);
  // Fields that do not apply to the scenario are set to 0, so that values from an earlier
  // selection are not carried into this run. The compressed single-brace print has no weld
  // position or side, the comprehensive one keeps both and clears JNODE3, and the multi-brace
  // cases clear JNODE2 and the weld fields.
  if (w.ISCEN == 1 && w.IOUTPR == 1) {
    w.IINSP = 0;
    w.IWSIDE = 0;
  } else if (w.ISCEN == 1 && w.IOUTPR == 2) {
    w.JNODE3 = 0;
  } else if (w.ISCEN == 2 || w.ISCEN == 3) {
    w.JNODE2 = w.IINSP = w.IWSIDE = 0;
  }
}

void NodeList(const WindState& w) {
  std::vector<std::string> texts;
  std::size_t width = 0;
  // The widest number is needed before the first line can be laid out, so the texts are collected
  // first. The holds test stops the loop at the end of the array when NJLIST is larger.
  for (int k = 1; k <= w.NJLIST && w.iaajnt.holds(k); ++k) {
    texts.push_back(strlib::IntText(w.iaajnt(k)));
    width = std::max(width, texts.back().size());
  }
  const int n = static_cast<int>(texts.size());
  // 23 nodes give 3 lines and 10 give 1. An empty list gives 1 too, as -1 / 10 is 0 in C++, so the
  // label is still printed.
  const int lines = (n - 1) / 10 + 1;
  for (int l = 0; l < lines; ++l) {
    EchoLine line(l == 0 ? " NODES INCLUDED             :" : "");
    // The columns are as wide as the widest number plus a blank: when that number has 4 digits
    // they start at 31, 36, 41 and so on.
    for (int k = 0; k < 10 && l * 10 + k < n; ++k)
      line.Text(31 + k * static_cast<int>(width + 1), texts[static_cast<std::size_t>(l * 10 + k)]);
    line.Write();
  }
}

void Scenario(const WindState& w) {
  Lit(" RUN SCENARIO:");
  Lit(" =============");
  // Scenarios 2 and 3 share a layout and differ in how the nodes are given, as a range or as a
  // list. An unknown scenario prints the heading alone.
  if (w.ISCEN == 2 || w.ISCEN == 3) {
    EchoLine(" ANALYSIS CASE              : MULTI BRACE FATIGUE CHECK").Write();
    EchoLine(" FIRST WIND DIRECTION       :").Int(31, 3, w.IDIR1).Write();
    EchoLine(" LAST  WIND DIRECTION       :").Int(31, 3, w.IDIR2).Write();
    if (w.ISCEN == 2) {
      EchoLine(" FIRST NODE CHECKED         :").Int(31, 8, w.INOD1).Write();
      EchoLine(" LAST  NODE CHECKED         :").Int(31, 8, w.INOD2).Write();
    } else {
      EchoLine(" NUMBER OF NODES CHECKED    :").Int(31, 5, w.NJLIST).Write();
      NodeList(w);
    }
    EchoLine(" FIRST ANALYSIS PLANE       :").Int(31, 3, w.IPLAN1).Write();
    EchoLine(" LAST  ANALYSIS PLANE       :").Int(31, 3, w.IPLAN2).Write();
    EchoLine(" NUMBER OF EIGENMODES       :").Int(31, 3, w.NMODA).Write();
    EchoLine(" SHOW PROGRESS OF EXECUTION :").Text(31, w.LPROGR ? "ON" : "OFF").Write();
    return;
  }
  if (w.ISCEN != 1) return;
  EchoLine(" ANALYSIS CASE              : SINGLE BRACE FATIGUE CHECK").Write();
  EchoLine(" WIND DIRECTION             :").Int(31, 3, w.IDIR1).Write();
  EchoLine(" BRACE CONSIDERED           :").Int(31, 6, w.IBRACE).Write();
  EchoLine(" JOINT NODE                 :").Int(31, 6, w.INOD1).Write();
  EchoLine(" OTHER END NODE             :").Int(31, 6, w.JNODE2).Write();
  EchoLine(" ANALYSIS PLANE             :").Int(31, 3, w.IPLAN1).Write();
  EchoLine(" NUMBER OF EIGENMODES       :").Int(31, 3, w.NMODA).Write();
  if (w.IOUTPR == 1) EchoLine(" OUTPRINT CONDITION         : COMPRESSED").Write();
  if (w.IOUTPR == 2) {
    EchoLine(" OUTPRINT CONDITION         : COMPREHENSIVE").Write();
    EchoLine(" CHECK POSITION AROUND WELD :").Int(31, 3, w.IINSP).Write();
    EchoLine(w.IWSIDE == 1 ? " SIDE OF WELD               : CHORDSIDE" : " SIDE OF WELD               : BRACESIDE")
        .Write();
  }
}

// Rounds where a cast would truncate: a profile held as 1.9999 counts as 2.
int Nearest(float v) { return static_cast<int>(std::lround(v)); }

void LoadModelling(const WindState& w) {
  Lit(" ");
  Lit(" WIND LOAD MODELLING:");
  Lit(" ====================");
  // The empty first text stands for 0, as the types, bands and spectra are numbered from 1; the
  // profiles below start at 0.
  static constexpr std::array<std::string_view, 4> types = {"", "WIND BUFFETING AND VORTEX SHEDDING",
                                                            "WIND BUFFETING", "VORTEX SHEDDING"};
  static constexpr std::array<std::string_view, 4> bands = {"", "BROAD AND NARROW", "NARROW", "BROAD"};
  // A number outside the table gives an empty text, so the label is printed with blanks and no
  // element is read out of bounds.
  const auto pick = [](const auto& table, int k) {
    return k >= 0 && k < static_cast<int>(table.size()) ? table[static_cast<std::size_t>(k)] : std::string_view();
  };
  Joined(" WIND LOAD TYPE             : ", pick(types, w.IWTYPE), 35);
  if (w.IWTYPE == 1 || w.IWTYPE == 3) Joined(" WIND BAND EFFECT           : ", pick(bands, w.IWBAND), 20);
  static constexpr std::array<std::string_view, 3> profiles = {
      "API (WIND PROFILE TYPE READ FROM QIN FILE)", "NORSOK NORMAL (WIND PROFILE TYPE READ FROM QIN FILE)",
      "NORSOK EXTREME (WIND PROFILE TYPE READ FROM QIN FILE)"};
  // 53 is the full length of the longest profile text; a longer text would need a larger width
  // here or lose its end.
  Joined(" WIND PROFILE               : ", pick(profiles, Nearest(w.WPROF)), 53);
  // The gust switches work in reverse: 0 means that the component is considered.
  const bool lat = w.IGUSTL == 0, ver = w.IGUSTV == 0;
  Joined(" GUST COMPONENTS CONSIDERED : ",
         lat && ver ? "ALL (ALONG + ACROSS WIND COMPONENTS)"
         : lat      ? "ALONG + LATERAL ACROSS WIND COMPONENTS"
         : ver      ? "ALONG + VERTICAL ACROSS WIND COMPONENTS"
                    : "ALONG WIND COMPONENT ONLY",
         44);
  Lit(" WIND SPECTRA: ");
  static constexpr std::array<std::string_view, 4> spectra = {"", "HARRIS ", "DAVENPORT", "NPD"};
  Joined("   ALONG  TO WIND DIRECTION : ", pick(spectra, w.ISPEC), 20);
  Joined("   ACROSS TO WIND DIRECTION : ",
         lat && ver ? "PANOFSKY LATERAL, PANOFSKY VERTICAL"
         : lat      ? "PANOFSKY LATERAL"
         : ver      ? "PANOFSKY VERTICAL"
                    : "NOT APPLIED",
         44);
}

void FileParameters(const WindState& w) {
  Lit(" ");
  Lit(" INPUT DATA:");
  Lit(" ===========");
  Lit(" ");
  Lit(" PARAMETERS READ FROM QIN FILE :");
  Lit(" " + std::string(31, '-'));
  Lit(" ");
  // Stored lengths and speeds are divided by f for the print; angles, ratios and exponents are
  // printed as they are.
  const float f = w.UNITF;
  if (w.NDEPTH > 0) {
    EchoLine(" WATER DEPTH  (WD)                                 :").Real(54, w.WD / f).Write();
    EchoLine(" Z-COORDINATE OF MUDLINE (ZMUD)                    :").Real(54, w.ZMUD / f).Write();
    // The level is derived, not stored: a mudline at -50 and a depth of 50 give 0.
    EchoLine(" Z-COORDINATE OF STILL WATER LEVEL/GROUND          :").Real(54, (w.ZMUD + w.WD) / f).Write();
    EchoLine("                         (Z0 = ZMUD + WD)").Write();
  }
  EchoLine(" WIND DIRECTIONS (RELATIVE TO GLOBAL X-AXIS)       : DIR  ANGLE ").Write();
  if (w.NWDIR == 0) EchoLine().Text(54, "No data present").Write();
  for (int d = 1; d <= w.NWDIR && d <= kMaxDirs; ++d) {
    // The number is right-justified in 2 columns, unlike the integers written by Int, to stand
    // under DIR; the angle at column 59 stands under ANGLE.
    std::string dir(2, ' ');
    int used = 0;
    strlib::TXTINT(d, "R", dir, 2, used);
    EchoLine().Text(54, dir).Real(59, w.WDIRS[static_cast<std::size_t>(d)]).Write();
  }
  EchoLine(" MEAN WIND VELOCITY                                :").Real(54, w.VMEAN / f).Write();
  EchoLine(" MEAN WIND VELOCITY LEVEL                          :").Real(54, w.ZREF / f).Write();
  const int profile = Nearest(w.WPROF);
  // Profiles 1 and 2, the NORSOK ones, print the period ratio, and 0, the API one, its exponent
  // and gust factor; another number prints neither.
  if (profile == 1 || profile == 2) {
    EchoLine(" MEAN PERIOD RATIO WIND NORSOK PROFILES            :").Real(54, w.TT0).Write();
  } else if (profile == 0) {
    EchoLine(" HEIGHT EXPONENT, API WIND PROFILE                 :").Real(54, w.ALPHA).Write();
    EchoLine(" GUST FACTOR, API WIND PROFILE                     :").Real(54, w.FGU).Write();
  }
  // Recovers g from f = 9.81 / g: a factor of 0.001 prints 9810.
  EchoLine(" ACCELERATION OF GRAVITY (g)                       :").Real(54, 9.81f / f).Write();
  EchoLine(" UNIT LENGTH ADJUSTMENT FACTOR (9.81/g)            :").Real(54, f).Write();
}

// The coherence text, and the note on the NPD spectrum's coherence.
std::string Coherence(const WindState& w) {
  static constexpr std::array<std::string_view, 4> models = {"KAVUL", "DAVENPORT", "GENERAL", "NPD"};
  if (w.ICOHF < 0 || w.ICOHF > 3) return "";
  const std::string model(models[static_cast<std::size_t>(w.ICOHF)]);
  // The model's own name is enough unless the NPD spectrum is combined with another model. Then
  // the NPD coherence applies along the wind, and the model is left for the across components, if
  // there are any.
  if (w.ISPEC != 3) return model;
  if (w.ICOHF == 3) return "NPD";
  const bool across = !(w.IGUSTL != 0 && w.IGUSTV != 0);
  notika::MSGPUT(" ");
  notika::MSGUSE(0);
  notika::MSGPUT("Along wind spectrum = NPD");
  notika::MSGPUT("Coherence model     = " + model);
  notika::MSGPUT("NOTE! The NPD spectrum uses the NPD coherence");
  notika::MSGADT(1, "model.");
  if (across) {
    notika::MSGADT(1, "Lateral and vertical to the wind");
    notika::MSGADT(1, "direction spectra use the " + model);
    notika::MSGADT(1, "coherence model.");
  }
  notika::MSGUSE(1);
  // With model 1 and an across component the text is NPD (U) + DAVENPORT (V,W).
  return across ? "NPD (U) + " + model + " (V,W)" : "NPD (U)";
}

void Three(std::string_view label, const std::array<float, 3>& v) {
  EchoLine(label).Real(54, v[0]).Real(61, v[1]).Real(68, v[2]).Write();
}

void DirectInput(const WindState& w, const std::array<float, 3>& global, const std::array<float, 3>& minimum) {
  Lit(" ");
  Lit(" DIRECT INPUT PARAMETERS :");
  Lit(" " + std::string(25, '-'));
  Lit(" ");
  EchoLine(" DAMAGE CALCULATION OF BENT CAN JOINTS             :").Text(54, w.BCOFF ? "OFF" : "ON").Write();
  // This label is two characters longer than its neighbours, which moves the value from column 54
  // to 56.
  EchoLine(" COHERENCE FUNCTION CONSTANT (KAVUL, DAVENPORT)      :").Real(56, w.CC).Write();
  Three(" GENERAL COHERENCE FUNCTION - Cx,Cy,Cz ALONG DIR.  :", w.CGEN[0]);
  Three(" GENERAL COHERENCE FUNCTION - Cx,Cy,Cz LATERAL DIR.:", w.CGEN[1]);
  Three(" GENERAL COHERENCE FUNCTION - Cx,Cy,Cz VERTICAL DIR:", w.CGEN[2]);
  // The call can also send a note to the message system, so a second call in the same echo would
  // repeat it. The returned text lives until the end of this statement, long enough for Write.
  EchoLine(" CURRENT COHERENCE FUNCTION                        : ").Text(54, Coherence(w)).Write();
  EchoLine(" GROUND ROUGNESS COEFFICIENT                       :").Real(54, w.KAPPA).Write();
  EchoLine(" TURBULENCE LENGTH SCALE DAVENPORT SPECTRUM        :").Real(54, w.XLUD).Write();
  EchoLine(" TURBULENCE LENGTH SCALE HARRIS SPECTRUM           :").Real(54, w.XLUH).Write();
  Joined(" DEFAULT SN CURVE                                  : ", w.DEFSN.view(), 16);
  Three(" MINIMUM PARAMETRIC SCFS                           :", minimum);
  Three(" DEFAULT GLOBAL SCFS                               :", global);
  Joined(" DEFAULT SCF SCHEME, Alt.: EFTHYMIOU, LLOYDS       : ", w.SCFDEF.view(), 10);
  EchoLine(" (New default overrules previously assigned SCFs)").Write();
  EchoLine(" DAMPING RATIO                                     :").Real(54, w.DAMPR).Write();
  EchoLine(" CHORD LENGTH/DIAMETER RATIO (L/D)                 :").Real(54, w.CHDRAT).Write();
  EchoLine(" ANGULAR TOLERANCE ANALYSIS PLANES (DEG)           :").Real(54, w.ANGTOL).Write();
  EchoLine(" LIMIT FOR PRINTING DAMAGE VALUES                  :").Real(54, w.PRDLIM).Write();
  EchoLine(" MIN. WIND FORCE USED RELATIVE TO MAX.             :").Real(54, w.EPSWF).Write();
  EchoLine(" LIMIT VALUE ON COHERENCE EFFECT                   :").Real(54, w.EPSCOH).Write();
  EchoLine(" (NO COHERENCE = 1.0, FULL COHERENCE = 0 in limit)").Write();
  EchoLine(" NUMBER OF WIND SPEEDS                             :").Int(54, 2, w.NWSPD).Write();
}

void Probabilities(const WindState& w) {
  Lit(" ");
  Lit(" WIND PROBABILITIES AND DRAG CORRECTION COEFFICIENT");
  Lit(" " + std::string(56, '-'));
  Lit("    DIR    WIND          WIND          WIND    DRAG COEFF");
  Lit("     NO   SPEED         SPEED   PROBABILITY    CORRECTION");
  Lit("             NO                                   FACTORS");
  const float f = w.UNITF;
  // The chosen directions are held within 1 to kMaxDirs, so a range reaching outside the tables
  // cannot index beyond them.
  for (int d = std::max(w.IDIR1, 1); d <= std::min(w.IDIR2, kMaxDirs); ++d)
    for (int s = 1; s <= std::min(w.NWSPD, kMaxSpeeds); ++s) {
      // WPROB and WDRAG are indexed by speed first and direction second.
      const std::size_t i = static_cast<std::size_t>(s), j = static_cast<std::size_t>(d);
      const std::array<fio::OutValue, 5> values = {std::int64_t{d}, std::int64_t{s}, w.WSPD[i] / f, w.WPROB[i][j],
                                                   w.WDRAG[i][j]};
      std::vector<std::string> records;
      // A record takes 2 + 5 + 2 + 5 + 1 + 3 * 14 = 57 columns, the length of the dashed line
      // under the title with its leading blank.
      fio::EditOut("(1X,1X,I5,2X,I5,1X,3(1X,F13.4))", values, records);
      for (const std::string& r : records) Lit(r);
    }
}

void Planes(WindState& w) {
  // Called before NPLAN and IPLJNT are read, so that the table shows the refreshed joints.
  RefreshPlaneJoints();
  Lit(" ");
  Lit(" NODES DEFINING THE ANALYSIS PLANES: ");
  if (w.NPLAN < 1) fio::WriteLine(kUnitWindLis, "");
  for (int p = 1; p <= std::min(w.NPLAN, kMaxPlanes); ++p) {
    const auto& j = w.IPLJNT[static_cast<std::size_t>(p)];
    const std::array<fio::OutValue, 4> values = {std::int64_t{p}, std::int64_t{j[0]}, std::int64_t{j[1]},
                                                 std::int64_t{j[2]}};
    std::vector<std::string> records;
    fio::EditOut("(1X,I2,3I7)", values, records);
    for (const std::string& r : records) Lit(r);
  }
  Lit(" ");
}

void Vortex(const WindState& w) {
  Lit(" ");
  Lit(" INPUT PARAMETERS FOR VORTEX SHEDDING FATIGUE ANALYSIS");
  Lit(" " + std::string(53, '-'));
  Lit(" ");
  // The rows hold floats copied at this point; NFIXST is an integer and is therefore printed apart
  // below.
  const std::array<std::pair<std::string_view, float>, 13> rows = {{
      {" DENSITY OF AIR  (kg/m3)                           :", w.AIRDNS},
      {" KINEMATIC VISCOSITY OF AIR  (m2/sec)              :", w.AIRVIS},
      {" ADDED MASS COEFICIENT                             :", w.ADDMAS},
      {" STOUHAL NUMBER OF FLOW                            :", w.STRHAL},
      {" TRANSITION RATIO FOR REYNOLDS NUMBERS             :", w.TRNREY},
      {" TURBULENCE INTENSITY RATIO                        :", w.TRBRAT},
      {" YOUNGS MODULUS OF ELASTICITY  (N/m2)              :", w.EMOD},
      {" DENSITY OF STRUCTURAL MATERIAL  (kg/m3)           :", w.MATDNS},
      {" THICKNESS OF COATING MATERIAL  (m)                :", w.COATCK},
      {" DENSITRY OF COATING MATERIAL  (kg/m3)             :", w.COADNS},
      {" SCF AT MIDSPAN OF MEMBERS                         :", w.MIDSCF},
      {" DEFAULT LOWER BOUND FIXITY                        :", w.FIXLO},
      {" DEFAULT UPPER BOUND FIXITY                        :", w.FIXHI},
  }};
  for (const auto& [label, value] : rows) EchoLine(label).Real(54, value).Write();
  EchoLine(" DEFAULT FIXITY STEPS                              :").Int(54, 2, w.NFIXST).Write();
}

}  // namespace

void KWFECH() {
  WindState& w = windState;
  std::array<float, 3> global{}, minimum{};
  // StartValues must come first: it fills global and minimum for DirectInput and resets fields
  // that Scenario prints.
  StartValues(w, global, minimum);
  Scenario(w);
  LoadModelling(w);
  FileParameters(w);
  DirectInput(w, global, minimum);
  Probabilities(w);
  Planes(w);
  // Type 2 is wind buffeting alone, so there is no vortex shedding to describe. Vortex is the echo
  // function of this unnamed namespace, not the dialog function of the same name.
  if (w.IWTYPE != 2) Vortex(w);
}

}  // namespace zephran
