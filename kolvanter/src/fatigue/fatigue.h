// The fatigue run's leaves of one member: the SN curve, the SCFs and the
// joint data of every check position, the SN thickness and its correction
// factor, the SCFs applied to the hot-spot stress factors, and the run's
// dump and damage files.
//
// Conventions:
// - Per-position arrays are indexed by check position 1..300 in the order
//   of kvfsar; hot spots 1..24; section-force components 1..6 (1 axial
//   force, 2 and 3 shear forces, 4 torsion, 5 in-plane bending moment, 6
//   out-of-plane bending moment).  The 1-based accessors below give the
//   flat index of the caller's arrays.
// - Texts are fixed-length and blank-padded: an input text is a
//   string_view of its declared length, a per-position text array a
//   ds::DsTexts of its declared length per entry.
// - Reals are single precision, as the damage routines that read them.
// - A status is 0 on success; the statuses of each routine are given with
//   it.  Nothing here throws.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ds/src/dsfield.h"
#include "kolvanter/src/rowstore/rowstore.h"
#include "kolvanter/src/runs/memrun.h"
#include "kolvanter/src/session/kvpara.h"
#include "startup/text/ftext.h"

namespace kolvanter::fatigue {

// Limits of one member's fatigue data.
inline constexpr int kFatComponents = 6;
inline constexpr int kJointParams = 18;
inline constexpr int kSnPar = 10;
inline constexpr int kSnThi = 3;

// Text lengths of the per-position texts.
inline constexpr int kSnNameLen = 16;
inline constexpr int kPosTextLen = 16;
inline constexpr int kRuleLen = 16;
inline constexpr int kSymLen = 16;
inline constexpr int kJointTypeLen = 7;
inline constexpr int kSecTypeLen = 8;

// Flat indices of the per-position arrays (1-based arguments).
constexpr std::size_t ScfAt(int c, int h, int p) {
  return (static_cast<std::size_t>(p - 1) * session::kMaxHotSpots + static_cast<std::size_t>(h - 1)) * kFatComponents +
         static_cast<std::size_t>(c - 1);
}
constexpr std::size_t HotAt(int h, int p) {
  return static_cast<std::size_t>(p - 1) * session::kMaxHotSpots + static_cast<std::size_t>(h - 1);
}
constexpr std::size_t ParAt(int j, int p) {
  return static_cast<std::size_t>(p - 1) * kSnPar + static_cast<std::size_t>(j - 1);
}
constexpr std::size_t ThiAt(int j, int p) {
  return static_cast<std::size_t>(p - 1) * kSnThi + static_cast<std::size_t>(j - 1);
}
constexpr std::size_t JparAt(int j, int p) {
  return static_cast<std::size_t>(p - 1) * kJointParams + static_cast<std::size_t>(j - 1);
}

// The per-position text I (1-based) of a text array, as a view or as a
// receiver.
std::string_view TextAt(ds::DsTexts texts, int i);
std::span<char> SlotAt(ds::DsTexts texts, int i);

// ---- the shared area of the current member's fatigue data ------------------------
// Filled by the fatigue run at the start of a run (the settings) and member
// by member (the per-position fields); read by the SCF, SN-curve and
// damage steps.
struct Kvflbs {
  float marshall = 0.0f;                       // "MARSHALL FACTOR"
  std::array<float, 3> globalScf{};            // "GLOBAL SCF": axial, in-plane, out-of-plane
  std::array<float, 3> minimumScf{};           // "MINIMUM SCF", same order
  float braceTolerance = 0.0f;                 // "BRACE TOLERANCE"
  float minimumGap = 0.0f;                     // "MINIMUM GAP LENGTH"
  std::array<float, kJointParams * session::kMaxPositions> jointPar{};
  std::array<float, session::kMaxPositions> snThickness{};
  std::array<float, session::kMaxPositions> reduction{};  // brace-side reduction factor
  strlib::FText<4> gapControl;                 // "MIN. GAP CONTROL"
  std::array<char, kRuleLen * session::kMaxPositions> rule{};
  std::array<char, kSymLen * session::kMaxPositions> symmetry{};
  std::array<char, kJointTypeLen * session::kMaxPositions> jointType{};
  std::array<float, kFatComponents * session::kMaxHotSpots * session::kMaxPositions> positionScf{};
  std::array<char, kSnNameLen * session::kMaxPositions> snName{};
  std::array<float, kSnPar * session::kMaxPositions> snPar{};
  std::array<float, kSnThi * session::kMaxPositions> snThi{};
  std::array<float, 2> bendingScf{};           // "BENDING SCF FAC": in-plane, out-of-plane
};
inline Kvflbs kvflbs;

// The largest (entry 0) and smallest (entry 1) hot-spot stress of a
// time-history run; a run starts from Kvthsx{} (-1.0E+30 and +1.0E+30).
struct Kvthsx {
  std::array<std::int32_t, 2> direction{}, position{}, hotSpot{}, step{};
  std::array<float, 2> stress{-1.0e30f, 1.0e30f};
  std::array<float, 2> time{};
  std::array<strlib::FText<12>, 2> member{};
};
inline Kvthsx kvthsx;

// The settings fields of kvflbs read from the settings store in the order
// of the run's start ("BRACE TOLERANCE", "MIN. GAP CONTROL", "MINIMUM GAP
// LENGTH", "GLOBAL SCF", "MINIMUM SCF", "BENDING SCF FAC", "MARSHALL
// FACTOR").
void FatigueScfSettings(Kvflbs& area);

void FatigueResetForTest();

// ---- SN curves ----------------------------------------------------------------------
// The SN curve of every check position of member IMEM from table SNC:
// names (16 characters), PAR (NPAR per position; in: the first dimension,
// out: the count read for the last curve found) and THI (3 per position, as
// stored).  Library curves (type beginning "LIBRARY") are scaled to the
// position's Young's modulus (first of the 20 material values SMAT per
// position) against 2.1E11.  A name not in the table gets "Cannot find SN
// curve NAME" (level 2) and zero parameters.  STATUS the directory switch's.
void SNCGET(std::int32_t imem, std::span<const float> smat, std::int32_t& npar, ds::DsTexts names,
            std::span<float> par, std::span<float> thi, std::int32_t& status);

// After the SCF step: positions whose curve has no parameters (a curve not
// found gets zeros) get the text "$NONE", so that no damage is reported
// from a curve that is not there.  NPAR the first dimension of PAR.
void NoCurveNoResult(std::int32_t npos, std::int32_t npar, std::span<const float> par, ds::DsTexts posText);

// ---- SCFs of the hot spots ----------------------------------------------------------
// How a call of KGTSCF works over the positions.
enum class ScfMode : int {
  kAll = 0,     // every position, no notes
  kNotes = 100, // every position, notes of the joint data on
  kSingle = 101 // one position only (its number given beside)
};
// The outputs of one call, the caller's arrays.
struct ScfOutputs {
  ds::DsTexts posText;           // in/out: 16 per position
  ds::DsTexts rule;              // 16 per position
  ds::DsTexts symmetry;          // 16 per position
  ds::DsTexts jointType;         // 7 (or 3) per position
  std::span<float> rotation;     // brace-axis rotation per position
  std::span<float> jointPar;     // 18 per position
  std::span<float> scf;          // 6 x 24 per position
  std::span<float> snThickness;  // per position
  std::span<float> reduction;    // per position
};
// The settings a call works with.
struct ScfSettings {
  float marshall = 0.0f;
  std::array<float, 3> globalScf{};
  std::array<float, 3> minimumScf{};
  float braceTolerance = 0.0f;
  std::string_view gapControl = "ALL ";
  float minimumGap = 0.0f;
};
// The SCFs of member IMEM's positions (SECTYP one section type per
// position, PARTDMG 24 part damages per position), with the joint data of a
// brace end for the pipe positions.  LOADCASE below 1: no load-path
// classification.  SINGLE the position handled in ScfMode::kSingle.
// Returns 0, or the first failure met (the positions after it are still
// computed; a failed position keeps zero SCFs and the text "$NONE").
std::int32_t GetPositionScfs(ScfMode mode, int single, std::int32_t imem, std::int32_t& npos,
                             std::span<float> rel, ds::DsTexts sectyp, std::int32_t loadCase,
                             const ScfSettings& settings, std::int32_t& scratch,
                             std::span<const float> partDamage, const ScfOutputs& out);
// The same with the mode in the status on entry: exactly 100 notes on, 100 +
// k position k alone, anything else every position without notes.
void KGTSCF(std::int32_t imem, std::int32_t& npos, std::span<float> rel, ds::DsTexts sectyp,
            std::int32_t loadCase, float marshall, std::span<const float, 3> globalScf,
            std::span<const float, 3> minimumScf, float braceTolerance, std::string_view gapControl,
            float minimumGap, std::int32_t& scratch, ds::DsTexts posText, ds::DsTexts rule,
            ds::DsTexts symmetry, ds::DsTexts jointType, std::span<const float> partDamage,
            std::span<float> rotation, std::span<float> jointPar, std::span<float> scf,
            std::span<float> snThickness, std::span<float> reduction, std::int32_t& status);

// The SCF settings of a call as the area holds them (its gap control seen,
// not copied).
ScfSettings ScfSettingsOf(const Kvflbs& area);
// The section geometry, properties and material (20 values each) of
// member IMEM's NPOS positions at REL into kvmpro.
void ReadSectionVectors(std::int32_t imem, std::int32_t npos, std::span<const float> rel);

// ---- SN thickness and stress factors ------------------------------------------------
// The thickness of the SN thickness effect at each of NPOS positions whose
// section is not a pipe, from the 20 geometry values SGEO per position:
// the thickest plate, or for a massive bar its least dimension.
void FATTHK(std::int32_t npos, std::span<const float> sgeo, ds::DsTexts sectyp,
            std::span<float> thickness);
// The hot-spot stress factors of the stress recovery (safac) multiplied by
// the SCFs, every position of the area or, with STATUS above 100 on entry,
// position STATUS - 100 alone.  STATUS 0 on return.
void SCFAPL(ds::DsTexts sectyp, ds::DsTexts symmetry, std::span<const float, 2> bendingScf,
            std::span<const float> scf, ds::DsTexts snName, std::span<const float> tcf,
            std::int32_t& status);

// Which form of the thickness step: the run's applies the rule of the
// curves "RYX2020_T..." to the exponent first.
enum class ThicknessForm { kRun, kCollector };
// The thickness correction factor TCF of each of NPOS positions from its
// curve's thickness data THI (3 per position; the reference and smallest
// thickness of a library curve scaled in place by "UNIT LEN FACTOR"), its
// SN thickness and, for the run's form, its SCFs (6 x 24 per position).
// Returns 0; a position without SN thickness gets 1.0 and the library's
// message, and the positions after it follow.
std::int32_t ThicknessFactors(ThicknessForm form, std::int32_t npos, ds::DsTexts snName,
                              std::span<float> thi, std::span<const float> snThickness,
                              std::span<const float> scf, std::span<float> tcf);

// ---- SCF and SN data of a member outside a run --------------------------------------
// The outputs of the SCF collectors (per position, as ScfOutputs, plus the
// thickness correction factors and the SN-curve names).
struct MemberScfData {
  ScfOutputs scfs;
  std::span<float> tcf;
  ds::DsTexts snName;
};
// The settings, positions, SN curves, part damages (no earlier run, global
// part damage 1.0), SCFs and thickness factors of member IMEM; NOTES the
// notes of the joint data.  Returns 0, or the status of the SN-curve or SCF
// step that ended it (the outputs then filled as far as they got).
std::int32_t SCFGET(std::int32_t imem, const MemberScfData& out, bool notes);
// SCFGET after reading the member's fatigue positions (NPOS, REL) and the
// section names and types per position (8 characters each).
void SCFMEM(std::int32_t imem, std::int32_t& npos, std::span<float> rel, const MemberScfData& out,
            ds::DsTexts secName, ds::DsTexts secType);

// ---- the run's files ----------------------------------------------------------------
// The kind of run for the files.
enum class FatigueRunKind { kStochastic, kDeterministic, kTimeHistory };
// Opens the dump files of a run (the dump name of kvunit, blank taken as
// "KOLVANTER") and, for a time-history run with its damage to file, the
// damage work file (prefix)(name).QIN.  Returns 0, or the failing I/O
// status (reported).
std::int32_t FatigueFilesOpen(FatigueRunKind kind, std::int32_t printDestin);
// The two end tables of a time-history run: the overall worst damage (its
// member, direction identifier, position, texts, hot spot and damage) into
// the .DMP file and the stress extremes of kvthsx into the .TMS file.
struct WorstDamage {
  std::string_view member, posText, jointText;
  std::int32_t direction = 0, position = 0, hotSpot = 0;
  float damage = 0.0f;
};
void FatigueEndTables(const WorstDamage& worst);
// The damage work file closed and, with CONVERT, converted as "FIL THD
// EXT1" asks (a run that ended early keeps it unconverted); the .QIN file
// is removed only after a copy that succeeded.  The current load set's
// results file is current again afterwards.  Returns 0 or the first
// failing status (reported).
std::int32_t FatigueFilesConvert(bool convert);
// Closes every dump unit the run opened, each on its own; returns 0 or the
// first failing status (each failure reported).
std::int32_t FatigueFilesClose(FatigueRunKind kind, std::int32_t printDestin);

// ---- the environment and damage of a check type -------------------------------------
// The counts the environment set-up of a run gives, once per run.
struct FatigueEnvironment {
  std::int32_t frequencies = 0, gridPoints = 0, periodPairs = 0, spreadingPairs = 0;
  std::int32_t directions = 0, seaStates = 0;  // wave directions (all types), sea states
  std::int32_t steps = 0;                      // time steps of a time-history run
};
// The environment of a stochastic, deterministic or time-history run;
// each returns 0 or a failure status that ends the run before any member.
std::int32_t STOENV(FatigueEnvironment& env);
std::int32_t DETENV(FatigueEnvironment& env);
std::int32_t KQGTIM(FatigueEnvironment& env);

// What the driver hands to the damage step of one member, per position as
// the driver's arrays.
struct DamageInput {
  std::int32_t imem = 0, npos = 0;
  std::string_view member, joint1, joint2;
  std::array<std::int32_t, 2> ends{};
  const FatigueEnvironment* env = nullptr;
  ds::DsTexts posText;
  float life = 0.0f;
  float lifeRatio = 1.0f;               // "FATIGUE LIFE" / "FATIGUE EXPOSURE" (deterministic)
  std::int32_t sequence = 0;            // member sequence number (time history)
  std::int32_t damageFactors = 0, timeOption = 0;
  std::string_view dumpName;            // the full time-history variant
  std::int32_t printDestin = 0;         // "PRINT DESTIN" (3: the .csv stress dump)
  std::span<const float> snPar, rotation, tcf, safety, partDamage;
  // The driver's SCF outputs and thickness factors (the array TCF shows),
  // which a position whose SCFs depend on the load case is set up again
  // into; none: the SCFs of the preparation hold for every load case.
  const ScfOutputs* scfs = nullptr;
  std::span<float> tcfOut;
  std::int32_t irun = 0;                // the run record, for its message list (0 none)
  ds::DsTexts snName;                   // the positions' SN-curve names
};
// Per position: the damage at the worst hot spot, the stress cycles and the
// worst hot spot; REFUSED (where given) 1 when a damage routine refused a
// hot spot of the position, else 0.
struct DamageOutputs {
  std::span<float> damage, cycles;
  std::span<std::int32_t> worstHot;
  std::span<std::uint8_t> refused = {};
};
// The largest damage of one direction of a time-history member.
struct DirectionWorst {
  float damage = 0.0f, cycles = 0.0f;
  std::int32_t position = 0, hotSpot = 0, direction = 0;
  strlib::FText<16> posText;
  strlib::FText<8> jointText;
};
// The damage of one member's positions by check type; each returns 0 or a
// status that ends the run.  The time-history forms also give the member's
// worst direction; the full form writes the dump reports, once per run for
// each of the three headings.
std::int32_t KQSTOC(const DamageInput& in, const DamageOutputs& out);
// The hot spots of one position whose stress, moment or damage is not
// finite: the damage paths stop each of them and give it the damage NaN,
// which marks the member's row failed, and tell the position once, so that
// one bad member does not give a line for every hot spot.
struct StoppedHotSpots {
  int first = 0, count = 0;
  void Add(int h) {
    if (count++ == 0) first = h;
  }
};
// Tells position P of MEMBER of the hot spots STOPPED, when there are any,
// in one message: the first of them and how many more.
void HotSpotsNotFinite(std::string_view member, int p, const StoppedHotSpots& stopped);
// The hot spots of one member whose damage a damage routine refused, as a
// curve it cannot use: each is stopped as one that is not finite, with the
// damage NaN, but its row tells the refusal (rowstore::kRefusedFailure).
// Kept per curve: the first position and hot spot, why, and how many.
struct RefusedHotSpots {
  struct Curve {
    std::string name, reason;
    int position = 0, hotSpot = 0, count = 0;
  };
  std::vector<Curve> curves;
  void Add(std::string_view curve, std::string_view reason, int p, int h);
};
// Tells member IN.MEMBER of its refused hot spots once per curve: the
// curve, the first position and hot spot, why and how many more; and
// enters the member in the message list of run IN.IRUN (when there is one)
// as not checked.
void HotSpotsRefused(const DamageInput& in, const RefusedHotSpots& refused);
std::int32_t DETDAM(const DamageInput& in, const DamageOutputs& out);
std::int32_t KQTIME(const DamageInput& in, const DamageOutputs& out, DirectionWorst& worst,
                    std::array<std::int32_t, 3>& headings);
std::int32_t KQTIMN(const DamageInput& in, const DamageOutputs& out, DirectionWorst& worst);

// ---- result rows --------------------------------------------------------------------
// The values of a result row and their layout.
inline constexpr int kFatRowValues = 25;
// The per-position results and data of a member that its rows are built
// from.
struct FatRowInput {
  std::int32_t npos = 0;
  std::span<const float> rel, damage, cycles;
  std::span<const std::uint8_t> refused;  // DamageOutputs::refused
  std::span<const std::int32_t> worstHot;
  ds::DsTexts snName, posText;  // posText in/out: the dropped side becomes "$NONE"
  ds::DsTexts rule, symmetry, jointType;
  std::span<const float> tcf, reduction, jointPar, scf, safety;
  float life = 0.0f;            // "FATIGUE LIFE"
};
// The rows: the values, texts ("**" kept where a value is a number), the
// verdict (the position message), the value count, the layout and the row
// damage of each row with the worst row and damage in ROWS; the relative
// position of each row in REL; the section types and names compacted to
// row order.
struct FatRowOutput {
  rowstore::MemberRunContext& rows;
  std::span<float> rel;
  std::span<strlib::FText<8>> secType, secName;
  std::int32_t count = 0;
};
// The worse side of a weld whose two positions are "BOTH-SIDES" at one
// place, and the result row of every position that has a result.  A
// position whose damage is NaN (a hot spot that met a stress, moment or
// damage that is not finite) is a failure and governs its row.
void FATROW(const FatRowInput& in, FatRowOutput& out);

// ---- the run ------------------------------------------------------------------------
// The body of the Run command for a fatigue check: refusals, the run record
// and the member driver.
void RUNFAT();
// The member fatigue driver of run IRUN over the open member iterator,
// which it closes.  CHECKTYPE "FATIGUE", FATIGUECHECK the fatigue check type.
void MEMFAT(std::string_view checkType, std::string_view fatigueCheck, std::int32_t irun);
// RUNFAT as the Run command's body for fatigue checks.
void InstallFatigueRun();

}  // namespace kolvanter::fatigue
