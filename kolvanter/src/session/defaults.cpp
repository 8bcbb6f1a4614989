// The application's default settings of a new database.  The settings store
// cuts a value key to 16 characters and an array key to 24, so the longer
// keys below ("ACCUMULATE FATIGUE RUN") are stored under their cut form and
// both spellings name the same setting.  A key that exists already is left
// as it is; the real arrays are stored from position 1 and so overwritten.
#include <array>
#include <cstdint>
#include <string_view>

#include "ds/settings/setlb.h"
#include "envfat/sealb.h"
#include "kolvanter/src/session/session.h"
#include "numlib/numconst.h"
#include "startup/text/ftext.h"
#include "lorvix/cbk/store.h"

namespace kolvanter::session {
namespace {

constexpr std::string_view kReset = "RESET";
constexpr std::string_view kKeep = " ";

template <typename T>
struct Setting {
  std::string_view key;
  T value;
  bool reset = false;
};

// The first failing step's status is kept; every step still runs.
void Keep(std::int32_t& status, std::int32_t step) {
  if (status == 0) status = step;
}

constexpr Setting<std::string_view> kTexts[] = {
    {"CODE OF PRACTICE", "API-AISC-WSD"},
    {"FATIGUE CHECK", "AUTO"},
    {"EARTHQUAKE CHECK", "CQC"},
    {"EARTHQUAKE TYPE ", "FORCE"},
    {"EARTHQUAKE X-DIR", " "},
    {"EARTHQUAKE Y-DIR", " "},
    {"EARTHQUAKE Z-DIR", " "},
    {"CHECK TYPE", "$NONE"},
    {"RUN NAME", "NONE"},
    {"RUN TEXT", "NONE"},
    {"LOADSET", "$NONE"},
    {"SUPERELEMENT", "$NONE"},
    {"INTERFACE MODE", "Unknown", true},
    {"MIN. GAP CONTROL", "NONE"},
    {"DEFAULT SN CURVE", "RYX-X"},
    {"ACCUMULATE FATIGUE RUN", "NONE"},
    {"HYDRO PRESSURE", "INACTIVE"},
    {"WPLANE DEFINED", "NONE"},
    {"COLOR ONE", "RED"},
    {"COLOR TWO", "ORANGE"},
    {"COLOR THREE", "YELLOW"},
    {"COLOR FOUR", "GREEN"},
    {"COLOR FIVE", "CYAN"},
    {"COLOR SIX", "MAGENTA"},
    {"COLOR SEVEN", "VIOLET"},
    {"COLOR EIGHT", "BLUE"},
    {"COLOR NINE", "ANTI-BACKGROUND"},
    {"STRESS FILTER", "SCAN"},
    {"WORST MEMBER", "$NONE", true},
    {"WORST JOINT", "$NONE", true},
    {"WORST LOADCASE", "$NONE", true},
};


constexpr Setting<float> kReals[] = {
    {"THRESHOLD", 0.0f},
    {"MATERIAL FACTOR", 1.15f},
    {"BRACE TOLERANCE", 0.0f},   // 15 degrees, computed below
    {"FREE CAN LENGTH", 0.0f},
    {"FREE STUB LENGTH", 0.0f},
    {"STUB FRACTION", 1.0f},
    {"CAN FRACTION", 0.25f},
    {"MERGE FRACTION", 2.0f},
    {"MINIMUM GAP LENGTH", 0.0f},
    {"CONE FAB TOLER", 0.005f},
    {"UNIT LEN FACTOR", 1.0f},
    {"REF EMOD KSI", 30458.0f},
    {"REF EMOD MPA", 210000.0f},
    {"FATIGUE LIFE", 20.0f},
    {"FATIGUE EXPOSURE", -1.0f},
    {"DEFAULT FATIGUE SF", 1.0f},
    {"GLOBAL FPD", 0.0f},
    {"GLOBAL FAB TOL", 0.0f},
    {"MARSHALL FACTOR", 0.8f},
    {"DURATION TIME FATIGUE DAMAGE", 1.0f},
    {"CHAR LENGTH", 1.0f},
    {"ACTIVE BRACE FOOT", 80.0f},
    {"WATER DEPTH", 0.0f},
    {"WAVE HEIGHT", 0.0f},
    {"WAVE LENGTH", 0.0f},
    {"MEMBER RED TARGET", 1.0f},
    {"CCLIM ONE", 1.0f},
    {"CCLIM TWO", 0.9f},
    {"CCLIM THREE", 0.8f},
    {"CCLIM FOUR", 0.7f},
    {"CCLIM FIVE", 0.6f},
    {"CCLIM SIX", 0.5f},
    {"CCLIM SEVEN", 0.4f},
    {"CCLIM EIGHT", 0.3f},
    {"CCLINE WIDTH", 3.0f},
    {"JOINT REAC PHASE", 0.0f},
    {"WORST USAGE", 0.0f, true},
    {"MAX USAGE", 0.0f, true},
    {"CONV FACTOR", 0.0f},
};

constexpr Setting<std::int32_t> kIntegers[] = {
    {"ELEMENT LOADS EXIST", 1},
    {"CALC HYDRO METHOD", 1},
    {"INCL VMIS CHECK", 0},
    {"SECT CAPA CHECK", 0},
    {"STABIL CAP CHECK", 0},
    {"ELAST CAPA ONLY", 0},
    {"EXTREME FIBRE", 0},
    {"LRFD USE FC", 0},
    {"LRFD SCT H2", 0},
    {"BEAM SPLIT STUCT", 0},
    {"BEAM SPLIT SECTION", 1},
    {"SECTION OVERWRITE", 0},
    {"GEOMETRY VALIDITY", 0},
    {"JOINT TYPE VER", 1},
    {"CONCEPT READ", 1},
    {"POSITION BOTHSIDE", 0},
    {"ECCENTRICITY USED", 1},
    {"NAMED SET READ", 3},
    {"LOAD NAME CONV", 0},
    {"SN THICKNESS EFFECT", 0},
    {"PARAM SCF LIMITS", 2},
    {"RING STIFF EFF", 1},
    {"RNG STIFF PAR", 1},
    {"UNSTIFF SADDLE", 0},
    {"SADDLE CROWN MAX", 0},
    {"SCF CHORD BRACE", 1},
    {"SCF INFLUENCE METHOD", 0},
    {"MEMBER REDESIGN", 0},
    {"MEMBER RED STYP", 1},
    {"MEMBER RED RESTORE", 1},
    {"MEMBER RED OPTIMIZE", 0},
    {"MEMBER RED ANTSEC", 0},
    {"TENSION LABEL", 1},
    {"LOADCASE NAME", 1},
    {"LABEL ALIGNMENT", 0},
    {"COLOR CODING", 0},
    {"COLCOD VALUE", 1},
    {"COLCOD NOFLEV", 9},
    {"COLCOD LEGEND", 1},
    {"DIAGRAM SPLIT", 50},
    {"PRINT ALTERNATIVE", 0},
    {"PUNCH CHK DATA", 0},
    {"STRESS TABLE PHA", 0},
    {"STRESS TABLE COM", 0},
    {"STRESS TBL FORMAT", 0},
    {"RESULT MEMB PRES", 0},
    {"RESULT PRINT SUM", 0},
    {"RESULT ELEMENT PRINT", 0},
    {"RESULT DISPL PRES", 0},
    {"SUPPORT REACTION PRINT", 0},
    {"RESULT SUM OPTION", 0},
    {"RESULT FORCE COMP", 6},
    {"RESULT FORCE SEARCH", 1},
    {"FORCE TABLE PHA", 0},
    {"REACTION SUM OPTION", 0},
    {"REACTION FORCE COMP", 1},
    {"REACTION FORCE SEARCH", 1},
    {"REACTION TABLE PHA", 0},
    {"STRESS FORMAT", 0},
    {"FORCE FORMAT", 3},
    {"MOTION FORMAT", 3},
    // These six go back to their defaults at every session start: the
    // counts of a selection, the worst position of a print and the
    // section print's table belong to a session.
    {"PRINT SEC TBL", 1, true},
    {"WORST POSITION", 1, true},
    {"MEMBERS SO FAR", 0, true},
    {"JOINTS SO FAR", 0, true},
    {"LOADCASES SO FAR", 0, true},
    {"MODES SO FAR", 0, true},
    // The time-history fatigue settings change a run's numbers and stay
    // with the database as the engineer chose them.
    {"FATIGUE TIME OPTION", 0},
    {"TIME STEP INTERVAL", 1},
    {"DAMAGE FACTORS OPTION", 0},
    {"WAVE DIRECTIONS TIME", 1},
    {"DUMP TIME STRESS ALL", 1},
};

constexpr float kLrfd[] = {0.95f, 0.85f, 0.95f, 0.95f, 0.8f, 0.9f,  0.85f, 0.9f,
                           0.9f,  0.95f, 0.54f, 0.95f, 0.95f, 0.95f, 0.95f, 0.9f,
                           0.95f, 0.95f, 0.95f, 0.9f,  0.95f, 0.95f, 0.95f};

}  // namespace

// The numbers of settings of each kind that the tables above hold.
static_assert(std::size(kTexts) == 31);
static_assert(std::size(kReals) == 39);
static_assert(std::size(kIntegers) == 72);

void MarkResetSettings() {
  for (const auto& s : kIntegers) setlb::DaMarkIntegerReset(s.key, s.reset);
}

void KVINCO(std::int32_t& status) {
  status = 0;
  std::int32_t st = 0;
  for (const auto& s : kTexts) {
    // "INTERFACE MODE" holds the start-up dialog's 15-character device text.
    if (s.key == "INTERFACE MODE") {
      setlb::DANWTC(s.key, strlib::FText<15>(s.value).view(), kReset, st);
    } else {
      setlb::DANWTC(s.key, strlib::FText<80>(s.value).view(), s.reset ? kReset : kKeep, st);
    }
    Keep(status, st);
  }
  for (const auto& s : kReals) {
    const float value = s.key == "BRACE TOLERANCE" ? 15.0f * (numlb::kPiSingle / 180.0f) : s.value;
    setlb::DANWRC(s.key, value, s.reset ? kReset : kKeep, st);
    Keep(status, st);
  }
  for (const auto& s : kIntegers) {
    setlb::DANWIC(s.key, s.value, s.reset ? kReset : kKeep, st);
    Keep(status, st);
  }

  std::array<float, 24> phase{};
  for (int k = 1; k <= 24; ++k) phase[static_cast<std::size_t>(k - 1)] = (numlb::kPiSingle + numlb::kPiSingle) * static_cast<float>(k - 1) / 24.0f;
  const std::array<float, 9> zeros{};
  const std::array<float, 8> scf25{2.5f, 2.5f, 2.5f, 2.5f, 2.5f, 2.5f, 2.5f, 2.5f};
  const std::array<float, 3> ones{1.0f, 1.0f, 1.0f};
  const std::array<float, 3> bc{4.0f, 0.0f, 0.0f};
  const std::array<float, 2> bending{0.7071f, 0.7071f};
  const struct {
    std::string_view key;
    std::span<const float> values;
  } arrays[] = {
      {"PHASE ANGLES", phase},
      {"WATER PLANE", std::span<const float>(zeros).first(4)},
      {"WPLANE COOR", zeros},
      {"MINIMUM SCF", std::span<const float>(scf25).first(3)},
      {"MIN SCF SEPARATE", scf25},
      {"GLOBAL SCF", ones},
      {"DEF BC PARAM", bc},
      {"BENDING SCF FAC", bending},
      {"LRFD RES FACTORS", kLrfd},
  };
  for (const auto& a : arrays) {
    setlb::DACHRA(a.key, static_cast<std::int32_t>(a.values.size()), a.values, 1, st);
    Keep(status, st);
  }

  sealb::EFDSET(st);
  Keep(status, st);
  sealb::EFSNL1(st);
  Keep(status, st);
  sealb::EFSNL2(st);
  Keep(status, st);

  // The workstation window of the graphics display, created by the
  // installation defaults.
  setlb::DACHIC("DISP WI LEFT", 49);
  setlb::DACHIC("DISP WI RIGH", 120);
  setlb::DACHIC("DISP WI BOTT", 1);
  setlb::DACHIC("DISP WI TOP ", 70);

  // The menu's application state; a refused hand-over is the value
  // store's to report and does not make the database incomplete.
  int nstored = 0, istat = 0;
  lorvix::XSPTVC("SetAppState", strlib::FText<12>("Kolvanter").view(), 12, 1, nstored, istat);
}

}  // namespace kolvanter::session
