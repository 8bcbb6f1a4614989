// The Define command: the dispatch of the Define menu's dialogs, the option
// tables of the dialogs that only fill and store settings, and the
// Constants, Joint Parameters, Print Filter and Units dialogs.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ds/settings/setlb.h"
#include "kolvanter/src/define/define.h"
#include "kolvanter/src/define/rows.h"
#include "kolvanter/src/session/kvpara.h"
#include "kolvanter/src/session/kvunit.h"
#include "kolvanter/src/session/session.h"
#include "numlib/numconst.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "startup/text/txtfix.h"
#include "lorvix/cbk/store.h"

namespace kolvanter::define {
namespace {

using session::Kvunit;

// ---- option menus ------------------------------------------------------------------
constexpr Alt kAB[] = {{"A", 0}, {"B", 1}};
// In this and the two capacity tables below "ON" is code 0 and "OFF" is 1, the reverse of
// kOnIsOne. The codes are what the settings hold, so the tables cannot be exchanged for one
// another.
constexpr Alt kVonMises[] = {{"ON", 0}, {"OFF", 1}, {"ONLY", 2}};
constexpr Alt kSectionCapacity[] = {{"ON", 0}, {"OFF", 1}, {"SHEAR", 2}, {"COMBINED", 3}};
constexpr Alt kStabilityCapacity[] = {{"ON", 0}, {"OFF", 1}, {"AUTO", 2}};
// "OFF" stands last on purpose of the else rule: under LastElse an unlisted code or text then
// falls to "OFF" and 0. Swapping the rows would turn that fallback to "ON".
constexpr Alt kOnIsOne[] = {{"ON", 1}, {"OFF", 0}};
constexpr Alt kCritical[] = {{"CRITICAL", 1}, {"YIELD", 0}};
constexpr Alt kSectionH2[] = {{"INCLUDE", 1}, {"EXCLUDE", 0}};
constexpr Alt kNameConvention[] = {{"Internal Result Id", 0}, {"Load Case Name", 1},
                                   {"Result Case Name", 2}, {"External Result Id", 3}};
constexpr Alt kSplitStructure[] = {{"NONE", 0}, {"CAN REINFORCED", 1}, {"ALL JOINTS", 2}};
constexpr Alt kSplitSection[] = {{"ALL", 0}, {"PIPE ONLY", 1}};
constexpr Alt kNamedSets[] = {{"NONE", 0}, {"JOINTS ONLY", 1}, {"ELEMENTS ONLY", 2}, {"ALL", 3}};
constexpr Alt kScfLimits[] = {{"Actual", 0}, {"Limits", 1}, {"Maximum", 2}};
constexpr Alt kRingGeometry[] = {{"Actual", 0}, {"Limits", 1}, {"Neglect", 2}};
constexpr Alt kRingParameter[] = {{"Actual", 0}, {"Limits", 1}};
constexpr Alt kSaddle[] = {{"On", 0}, {"Overrule", 1}};
constexpr Alt kOnIsZero[] = {{"On", 0}, {"Off", 1}};
constexpr Alt kInfluence[] = {{"C", 0}, {"B", 1}, {"A", 2}};
constexpr Alt kThickness[] = {{"Default", 0}, {"Optional", 1}};
constexpr Alt kMaxAll[] = {{"Max", 0}, {"All", 1}};
constexpr Alt kComponents[] = {{"Hotspot", 0}, {"Section", 1}, {"Active", 2}, {"MaxTension", 3},
                               {"MaxCompression", 4}};
constexpr Alt kAllSelected[] = {{"All", 0}, {"Selected", 1}};
constexpr Alt kSummary[] = {{"Off", 0}, {"All Positions", 1}, {"Max per Element", 2}};
constexpr Alt kOffOn[] = {{"Off", 0}, {"On", 1}};
constexpr Alt kDisplacement[] = {{"Off", 0}, {"Maxcomp", 1}, {"Total", 2}};
constexpr Alt kReactions[] = {{"Loadcasewise", 0}, {"Jointwise", 1}};
constexpr Alt kForceSummary[] = {{"Off", 0}, {"Each Load Case", 1}, {"All Load Cases", 2}};
// These codes count from 1, so 0 matches no row; with LastElse a stored 0 is shown as "MZ".
constexpr Alt kForces[] = {{"PX", 1}, {"QY", 2}, {"QZ", 3}, {"MX", 4}, {"MY", 5}, {"MZ", 6}};
constexpr Alt kSearch[] = {{"Absolute Maximum", 1}, {"Minimum", 2}, {"Maximum", 3},
                           {"Max and Min", 4}, {"Envelop", 5}};
constexpr Alt kReactionForces[] = {{"FX", 1}, {"FY", 2}, {"FZ", 3}, {"MX", 4}, {"MY", 5}, {"MZ", 6}};
constexpr Alt kReactionSearch[] = {{"Absolute Maximum", 1}, {"Minimum", 2}, {"Maximum", 3}};
constexpr Alt kSimplified[] = {{"OFF", 0}, {"ON", 1}};
constexpr Alt kPunchData[] = {{"FULL", 0}, {"BRIEF", 1}};

// The rows below keep the address of their menu, and each menu keeps a span over its table, so
// both must stay at namespace scope for the life of the program.
constexpr Menu kABMenu = LastElse(kAB);
constexpr Menu kVonMisesMenu = LastElse(kVonMises);
constexpr Menu kSectionCapacityMenu = LastElse(kSectionCapacity);
constexpr Menu kStabilityCapacityMenu = LastElse(kStabilityCapacity);
// "ELAST CAPA ONLY" shows any code but 0 as on; "EXTREME FIBRE" only 1.
constexpr Menu kElasticMenu{kOnIsOne, 0, 0, "ON"};
// Built on the same table as kElasticMenu but with the last row as fallback: a stored 2 is shown
// as "OFF" here and as "ON" there.
constexpr Menu kExtremeMenu = LastElse(kOnIsOne);
// Compared on three characters, so "CRI" is enough for code 1. Any text that starts otherwise
// gives 0, the code of "YIELD".
constexpr Menu kCriticalMenu = LastElse(kCritical, 3);
constexpr Menu kSectionH2Menu = LastElse(kSectionH2, 3);
constexpr Menu kNameConventionMenu = LastElse(kNameConvention);
// Three characters still separate the rows: "NON", "CAN" and "ALL". A new alternative must differ
// from the others within those three, or the earlier row takes its text.
constexpr Menu kSplitStructureMenu = LastElse(kSplitStructure, 3);
constexpr Menu kSplitSectionMenu = LastElse(kSplitSection, 3);
constexpr Menu kNamedSetsMenu = LastElse(kNamedSets);
constexpr Menu kScfLimitsMenu = LastElse(kScfLimits);
constexpr Menu kRingGeometryMenu = LastElse(kRingGeometry);
constexpr Menu kRingParameterMenu = LastElse(kRingParameter);
constexpr Menu kSaddleMenu = LastElse(kSaddle);
constexpr Menu kOnIsZeroMenu = LastElse(kOnIsZero);
constexpr Menu kInfluenceMenu = LastElse(kInfluence);
constexpr Menu kThicknessMenu = LastElse(kThickness);
constexpr Menu kMaxAllMenu = LastElse(kMaxAll);
constexpr Menu kComponentsMenu = LastElse(kComponents);
constexpr Menu kAllSelectedMenu = LastElse(kAllSelected);
constexpr Menu kSummaryMenu = LastElse(kSummary);
constexpr Menu kOffOnMenu = LastElse(kOffOn);
constexpr Menu kDisplacementMenu = LastElse(kDisplacement);
// Four characters are compared, "Load" against "Join".
constexpr Menu kReactionsMenu = LastElse(kReactions, 4);
constexpr Menu kForceSummaryMenu = LastElse(kForceSummary);
constexpr Menu kForcesMenu = LastElse(kForces);
constexpr Menu kSearchMenu = LastElse(kSearch);
constexpr Menu kReactionForcesMenu = LastElse(kReactionForces);
constexpr Menu kReactionSearchMenu = LastElse(kReactionSearch);
constexpr Menu kSimplifiedMenu = LastElse(kSimplified);
constexpr Menu kPunchDataMenu = LastElse(kPunchData);

// ---- dialogs of rows only ---------------------------------------------------------------
constexpr std::string_view kLrfdIdents[] = {
    "PTens", "PComp", "PBend",  "PShea",   "PHydr",   "NTens",  "NComp",  "NBend",
    "NShea", "PYiel", "PWeld",  "PKTens",  "PKComp",  "PKipb",  "PKopb",  "PTYTens",
    "PTYComp", "PTYipb", "PTYopb", "PXTens", "PXComp", "PXipb", "PXopb"};
// The order is the position in the stored array: CBSCAC is element 1 and CBSBOS element 8. Moving
// a name would attach its field to another element of settings already stored.
constexpr std::string_view kScfSeparateIdents[] = {"CBSCAC", "CBSCAS", "CBSCIC", "CBSCOS",
                                                   "CBSBAC", "CBSBAS", "CBSBIC", "CBSBOS"};

// The phase angles of this dialog are a list of varying length, which no row kind covers;
// ConstantsFill and ConstantsAccept handle them beside these rows.
constexpr Row kConstants[] = {Real("MFac", "MATERIAL FACTOR"), Real("Gra", "GRAVITY"),
                              Degrees("Ang", "BRACE TOLERANCE")};
constexpr Row kJoint[] = {Real("MFCan", "FREE CAN LENGTH"), Real("MFStb", "FREE STUB LENGTH"),
                          Real("SFrac", "STUB FRACTION"),   Real("CFrac", "CAN FRACTION"),
                          Real("MFrac", "MERGE FRACTION"),  Real("MinGap", "MINIMUM GAP LENGTH")};
constexpr Row kCone[] = {Real("FTole", "CONE FAB TOLER")};
constexpr Row kMemberCheck[] = {
    Real("UniLF", "UNIT LEN FACTOR"),
    Real("RefEksi", "REF EMOD KSI"),
    Real("RefEMPa", "REF EMOD MPA"),
    Option("CalcM", "CALC HYDRO METHOD", kABMenu),
    Option("CvMise", "INCL VMIS CHECK", kVonMisesMenu),
    Option("SectCC", "SECT CAPA CHECK", kSectionCapacityMenu),
    Option("StabCC", "STABIL CAP CHECK", kStabilityCapacityMenu),
    Option("ElClass", "ELAST CAPA ONLY", kElasticMenu)};
constexpr Row kHotspots[] = {Option("ExtrLoc", "EXTREME FIBRE", kExtremeMenu)};
constexpr Row kLrfdCheck[] = {Option("CmpStre", "LRFD USE FC", kCriticalMenu),
                              Option("SectH2", "LRFD SCT H2", kSectionH2Menu)};
// The ident table also sets the array length, here 23 elements, with PTens the first and PXopb the
// last.
constexpr Row kLrfdFactors[] = {RealArray("LRFD RES FACTORS", kLrfdIdents)};
constexpr Row kLoadNames[] = {Option("NamCon", "LOAD NAME CONV", kNameConventionMenu)};
constexpr Row kBeamSplit[] = {Option("BspStru", "BEAM SPLIT STUCT", kSplitStructureMenu),
                              Option("BspSct", "BEAM SPLIT SECTION", kSplitSectionMenu)};
constexpr Row kNamedSetRead[] = {Option("RNamSet", "NAMED SET READ", kNamedSetsMenu)};
constexpr Row kSectionOverrule[] = {Toggle("SOve", "SECTION OVERWRITE")};
constexpr Row kGeometryValidity[] = {Toggle("GVR", "GEOMETRY VALIDITY")};
constexpr Row kJointTypeValidate[] = {Toggle("JTV", "JOINT TYPE VER")};
constexpr Row kConcepts[] = {Toggle("RCO", "CONCEPT READ")};
constexpr Row kBothSides[] = {Toggle("PBsd", "POSITION BOTHSIDE")};
constexpr Row kEccentricity[] = {Toggle("Ecc", "ECCENTRICITY USED")};
constexpr Row kSafetyFactor[] = {Toggle("FSF", "DAMAGE FACTORS OPTION")};
// Bound to a member of kvunit instead of a setting key, so accepting it changes the session state
// and writes no setting.
constexpr Row kExportJournal[] = {Switch("Pfi", &Kvunit::exportJournal)};
constexpr Row kBucklingDump[] = {Switch("Bdu", &Kvunit::dump1)};
constexpr Row kMemberCheckDump[] = {Switch("MCd", &Kvunit::dump2)};
// Rows are accepted from top to bottom, and a value-store failure in one, including any field of
// the array row, leaves the rows after it unread.
constexpr Row kParametricScf[] = {
    Option("SCFLim", "PARAM SCF LIMITS", kScfLimitsMenu),
    Option("RNGLim", "RING STIFF EFF", kRingGeometryMenu),
    Option("RNGPar", "RNG STIFF PAR", kRingParameterMenu),
    Real("ActBF", "ACTIVE BRACE FOOT"),
    Option("SadPar", "UNSTIFF SADDLE", kSaddleMenu),
    Option("SadCro", "SADDLE CROWN MAX", kOnIsZeroMenu),
    Option("CBSepar", "SCF CHORD BRACE", kOnIsZeroMenu),
    RealArray("MIN SCF SEPARATE", kScfSeparateIdents),
    Option("IFMethod", "SCF INFLUENCE METHOD", kInfluenceMenu)};
constexpr Row kFatigueParameters[] = {Option("ThkEffe", "SN THICKNESS EFFECT", kThicknessMenu)};
// "SpriFor" borrows the thickness menu because its texts and codes are the same, "Default" 0 and
// "Optional" 1. A change to that menu therefore changes this field too.
constexpr Row kStress[] = {Option("PhaAng", "STRESS TABLE PHA", kMaxAllMenu),
                           Option("Comp", "STRESS TABLE COM", kComponentsMenu),
                           Option("SpriFor", "STRESS TBL FORMAT", kThicknessMenu)};
constexpr Row kResult[] = {Option("ResPre", "RESULT MEMB PRES", kAllSelectedMenu),
                           Option("ResSum", "RESULT PRINT SUM", kSummaryMenu),
                           Option("EleNum", "RESULT ELEMENT PRINT", kOffOnMenu),
                           Option("DisPre", "RESULT DISPL PRES", kDisplacementMenu),
                           Real("PhaJR", "JOINT REAC PHASE"),
                           Option("SupRea", "SUPPORT REACTION PRINT", kReactionsMenu)};
constexpr Row kForce[] = {Option("SumOpt", "RESULT SUM OPTION", kForceSummaryMenu),
                          Option("ForCom", "RESULT FORCE COMP", kForcesMenu),
                          Option("SeaOpt", "RESULT FORCE SEARCH", kSearchMenu),
                          Option("FPhaAng", "FORCE TABLE PHA", kMaxAllMenu),
                          Integer("DiaSP", "DIAGRAM SPLIT")};
// The phase row shares kMaxAllMenu with the stress and force dialogs, while the component and
// search rows have menus of their own whose codes start at 1.
constexpr Row kReaction[] = {Option("RSumOpt", "REACTION SUM OPTION", kOffOnMenu),
                             Option("RForCom", "REACTION FORCE COMP", kReactionForcesMenu),
                             Option("RSeaOpt", "REACTION FORCE SEARCH", kReactionSearchMenu),
                             Option("RPhaAng", "REACTION TABLE PHA", kMaxAllMenu)};
constexpr Row kPrint[] = {Option("PrtSimp", "PRINT ALTERNATIVE", kSimplifiedMenu),
                          Option("PunDat", "PUNCH CHK DATA", kPunchDataMenu)};

// ---- Constants and Joint Parameters ---------------------------------------------------
// The number of phase angles the last fill of the Constants dialog found.
struct DefineState {
  // Lets ConstantsAccept know that a stored list exists and has to be deleted even when the user
  // has emptied the field.
  std::int32_t phaseCount = 0;
};
DefineState defineState;

// Fills the plain rows, then puts the phase angles as one list in degrees. The status handed back
// is that of the list put, which replaces the one from FillRows.
void ConstantsFill(int& status) {
  FillRows(kConstants, status);
  std::array<float, session::kMaxPhases> v{};
  std::int32_t n = 0, st = 0;
  setlb::DAGERA("PHASE ANGLES", session::kMaxPhases, 1, n, v, st);
  // Keeps the count within the array, as the loop and the put below both trust it.
  n = std::clamp(n, 0, session::kMaxPhases);
  defineState.phaseCount = n;
  // The setting holds radians and the dialog shows degrees, so a stored pi/2 appears as 90.
  for (std::int32_t k = 0; k < n; ++k) v[static_cast<std::size_t>(k)] = v[static_cast<std::size_t>(k)] * 180.0f / numlb::kPiSingle;
  int nstored = 0;
  lorvix::XSPRVC("Phi", v, n, nstored, status);
}

// Stores the plain rows first and then replaces the phase angle list as a whole: read, sorted,
// thinned of duplicates, turned into radians and written from position 1.
void ConstantsAccept(int& status) {
  if (!AcceptRows(kConstants, status)) return;
  bool deleted = false;
  // The count comes from the last fill, not from the setting itself. With a count above 0 the old
  // list goes before the new one is read, so an emptied field ends as no list at all.
  if (defineState.phaseCount > 0) {
    setlb::DADLRA("PHASE ANGLES");
    deleted = true;
  }
  std::array<float, session::kMaxPhases> v{};
  int n = 0;
  lorvix::XSGRVC("Phi", v, session::kMaxPhases, n, status);
  if (status < 0) return;
  n = std::clamp(n, 0, session::kMaxPhases);
  // With no angles entered nothing is written. If the fill found none either, the setting has not
  // been touched.
  if (n == 0) return;
  // Sorting brings near-equal angles next to each other, which the neighbour test relies on. Only
  // the first n elements hold input; sorting the whole array would mix in the zeros behind them.
  std::sort(v.begin(), v.begin() + n);
  // A value within 0.01 degrees of its sorted neighbour is the same angle.
  std::vector<float> kept{v[0]};
  // The sorted list 0, 90, 90.005, 180 keeps 0, 90 and 180. The test is against the sorted
  // neighbour and not the last value kept, so 10, 10.008, 10.016 leaves only 10.
  for (int k = 1; k < n; ++k)
    if (std::fabs(v[static_cast<std::size_t>(k)] - v[static_cast<std::size_t>(k - 1)]) > 0.01f)
      kept.push_back(v[static_cast<std::size_t>(k)]);
  // Converted only now because the 0.01 tolerance above is in degrees; 180 becomes pi.
  for (float& a : kept) a = a * numlb::kPiSingle / 180.0f;
  // Angles of an earlier list beyond the new count must not stay behind.
  if (!deleted) setlb::DADLRA("PHASE ANGLES");
  std::int32_t st = 0;
  // Writes the count of kept angles, which can be smaller than the n that was read.
  setlb::DACHRA("PHASE ANGLES", static_cast<std::int32_t>(kept.size()), kept, 1, st);
}

// The gap control is a text setting put as a menu choice, which no row kind accepts back, so it is
// handled outside the rows. The final status is that of this last put.
void JointFill(int& status) {
  FillRows(kJoint, status);
  strlib::FText<4> gap;
  setlb::DAGETC("MIN. GAP CONTROL", gap.span());
  strlib::TXTFMT(gap.span(), "I");
  lorvix::XSPTXT("GMROpt", gap.view(), status);
}

void JointAccept(int& status) {
  if (!AcceptRows(kJoint, status)) return;
  strlib::FText<4> gap;
  lorvix::XSGALT("GMROpt", gap.span(), status);
  // Stricter than the rows: a positive code also ends here, is turned into 1 and leaves the gap
  // setting as it is. The rows of kJoint are already stored by then.
  if (status != 0) {
    status = 1;
    return;
  }
  // Stored in capitals whatever the case of the menu text, so "On" is kept as "ON".
  setlb::DACHTC("MIN. GAP CONTROL", strlib::Upper(gap.view()));
}

void PrintFilterAccept(int& status) {
  strlib::FText<8> phase;
  float high = 0.0f, low = 0.0f;
  lorvix::XSGALT("Phase", phase.span(), status);
  lorvix::XSGREA("Max", high, status);
  lorvix::XSGREA("Min", low, status);
}

void UnitsAccept(std::string_view action, int& status) {
  strlib::FText<16> length, force, temp;
  lorvix::XSGALT("Length", length.span(), status);
  lorvix::XSGALT("Force", force.span(), status);
  lorvix::XSGALT("Temp", temp.span(), status);
  notika::MSGPUT(std::string("Length unit      :  ").append(length.trimmed()));
  notika::MSGPUT(std::string("Force unit       :  ").append(force.trimmed()));
  notika::MSGPUT(std::string("Temperature unit :  ").append(temp.trimmed()));
  notika::MSGUSE(0);
  notika::MSGPUT(std::string("Callback to S/R KCSDEF is not implemented. Action code : ")
                     .append(strlib::Trimmed(action)));
  notika::MSGUSE(5);
}

// ---- dispatch ----------------------------------------------------------------------------
struct Dialog {
  // The leading part of the action code. What follows it, "+Upd" or "+Acc", chooses between
  // filling and accepting.
  std::string_view act;
  // Left empty for the dialogs that bring both functions of their own, since the rows are used by
  // KCSDEF only where a function is null.
  std::span<const Row> rows;
  void (*fill)(int&) = nullptr;    // null: the rows filled
  void (*accept)(int&) = nullptr;  // null: the rows accepted
};

// A dialog made only of rows needs just its code and its table here. One with extra fields adds
// functions, which then must handle the rows themselves, as ConstantsFill does.
const Dialog kDialogs[] = {
    {"Def+Def", kConstants, ConstantsFill, ConstantsAccept},
    {"Def+JPm", kJoint, JointFill, JointAccept},
    {"Def+CPm", kCone},
    {"Def+MPm", kMemberCheck},
    {"Def+HEOL", kHotspots},
    {"Def+LYC", kLrfdCheck},
    {"Def+RFL", kLrfdFactors},
    {"Def+LNC", kLoadNames},
    {"Def+BSp", kBeamSplit},
    {"Def+RNS", kNamedSetRead},
    {"Def+Sov", kSectionOverrule},
    {"Def+GVR", kGeometryValidity},
    {"Def+JTV", kJointTypeValidate},
    {"Def+RCO", kConcepts},
    {"Def+PBS", kBothSides},
    {"Def+Ecc", kEccentricity},
    {"Def+FSF", kSafetyFactor},
    {"Def+Pfi", kExportJournal},
    {"Def+Bdu", kBucklingDump},
    {"Def+MCd", kMemberCheckDump},
    {"Def+Fat", {}, FatigueConstantsFill, FatigueConstantsAccept},
    {"Def+PSl", kParametricScf},
    {"Def+FaPa", kFatigueParameters},
    {"Def+Pre+Str", kStress},
    {"Def+Pre+Res", kResult},
    {"Def+Pre+For", kForce},
    {"Def+Pre+Rea", kReaction},
    {"Def+Pre+Prt", kPrint},
    {"Def+Pre+CCP", {}, DisplayFill, DisplayAccept},
    {"Def+MRe+Opt", {}, RedesignOptionsFill, RedesignOptionsAccept},
    {"Def+MRe+Sec", {}, RedesignSectionsFill, RedesignSectionsAccept},
};

}  // namespace

// Tries the special codes first and then the table. Each branch leaves its own result in STATUS,
// which starts at 0.
void KCSDEF(std::string_view action, int& status) {
  status = 0;
  const std::string_view act = strlib::Trimmed(action);
  // Prefix tests: everything that begins so goes to the one handler, which gets the full code and
  // has to tell the events apart itself.
  if (act.starts_with("Def+FET")) return TimeWindow(act, status);
  if (act.starts_with("Def+THD")) return session::THDSET(action, status);
  if (act == "TimRng+Fil") return TimeRangeList(status);
  // Matched as a whole, so another event of "Def+Pri" falls through to the illegal-code message at
  // the end.
  if (act == "Def+Pri+Acc") return PrintFilterAccept(status);
  if (act == "Def+Uni+Acc") return UnitsAccept(act, status);
  for (const Dialog& d : kDialogs) {
    if (!act.starts_with(d.act)) continue;
    // For "Def+Pre+Str+Upd" the entry "Def+Pre+Str" leaves "+Upd". An unknown remainder does not
    // stop the search, so a longer code that shares the beginning can still be found further down.
    const std::string_view event = act.substr(d.act.size());
    if (event == "+Upd") {
      if (d.fill != nullptr) return d.fill(status);
      return FillRows(d.rows, status);
    }
    if (event == "+Acc") {
      if (d.accept != nullptr) return d.accept(status);
      // The returned flag can be dropped because a failure is already in STATUS as a negative
      // value.
      AcceptRows(d.rows, status);
      return;
    }
  }
  // Reached both by an unknown dialog and by a known one with an event other than "+Upd" or
  // "+Acc".
  notika::MSGPUT(std::string("Callback to S/R KCSDEF is illegal. Action code : ").append(act));
  notika::MSGUSE(5);
  status = 1;
}

// Puts the phase count back to 0, the state before any fill of the Constants dialog.
void DefineResetForTest() { defineState = DefineState{}; }

}  // namespace kolvanter::define
