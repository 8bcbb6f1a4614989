// The joint (punching-shear) check run: the work data that the joint
// driver hands to the punching check of one brace and one load case, the
// table of the joint-check routines the driver calls (installed at start
// by the library of the checks), the driver's own rules for the chord-can
// length and the minimum gap, the reader of a stored punch-check result
// (PCH) and the punching-shear redesign of the chord cans.
//
// Calling convention of a punching check.  The driver fills the input part
// of PunchCall for one brace end at its joint: the chord and brace data
// vectors of 13 values, the gap record of 14, the joint's braces with their
// joint-type codes and three angle arrays, the joint types and shares and
// the load case's limit-state factor, resistance factors and phase count.
// The check writes at most 50 result values with two integers (line,
// field) each, the index of the governing phase, a message of 72
// characters, the number of result values and the usage factor.
//
// Texts are fixed and blank-padded; logicals are integers, true -1.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "ds/src/dsfield.h"
#include "ds/src/dsrec.h"
#include "kolvanter/src/rowstore/rowstore.h"
#include "kolvanter/src/runs/memrun.h"
#include "kolvanter/src/session/kvpara.h"
#include "startup/text/ftext.h"

namespace kolvanter::runs {

inline constexpr std::int32_t kJntTypes = 5;     // joint types of a brace end

struct PunchCall {
  // ---- in ------------------------------------------------------------------------
  std::array<float, 13> chord{}, brace{};
  std::array<float, 14> gap{};
  strlib::FText<4> gapControl;
  float minGap = 0.0f;
  std::int32_t chordMember = -1, chord2 = -1, braceMember = -1;
  // The members whose end forces enter the check: the braces of the joint
  // (or the brace alone), then the chord and the second chord member.
  std::int32_t nbr = 0;
  std::array<std::int32_t, session::kMaxJointMembers> braces{};
  std::array<float, session::kMaxJointMembers> braceEnds{};   // relative position at the joint
  std::array<std::int32_t, session::kMaxJointMembers> codes{}; // joint-type code per brace
  std::array<float, session::kMaxJointMembers> phi{}, theta{}, psi{};
  strlib::FText<8> jdf;                         // "MANUAL", "GEOMETRY", "LOADPATH"
  std::int32_t ntyp = 0;
  std::array<strlib::FText<3>, kJntTypes> types{};
  std::array<float, kJntTypes> shares{};
  float faclim = 1.0f;
  std::array<float, rowstore::kResFactors> resfac{};
  float canLength = 0.0f, canRatio = 1.0f;      // NORSOK can values
  std::int32_t nphase = 1;
  strlib::FText<8> joint;
  // ---- out -----------------------------------------------------------------------
  std::array<float, session::kMaxResults> res{};
  std::array<std::int32_t, 2 * session::kMaxResults> ipf{};
  std::int32_t iphase = 1;
  strlib::FText<72> msg;
  std::int32_t nres = 0;
  float uf = 0.0f;
};

// What PCHPUT stores of one punching check.
struct PunchRecord {
  std::int32_t joint = 0, brace = 0, lcase = 0, run = 0, chord = 0;
  float phase = 0.0f;
  std::string_view limsta;
  const PunchCall* call = nullptr;
};

// A PCH row in the words it is stored in, as a worker hands it to the
// run's process: the key (run, joint, brace, load case), IDX, CHO, LTP,
// PHA, USF and the message's 18 words, then IPF (2 N words), JPR (one a
// joint type), RRS (N) and JTP (one a joint type).
struct PunchStoredRow {
  static constexpr std::size_t kKey = 0, kIdx = 4, kCho = 5, kLtp = 6, kPha = 7, kUsf = 8, kCms = 9;
  static constexpr std::size_t kMessageWords = 18, kIpf = kCms + kMessageWords;
  std::int32_t njt = 0, n = 0;   // joint types, result values
  std::vector<std::int32_t> words;
  std::size_t Jpr() const { return kIpf + 2 * static_cast<std::size_t>(n); }
  std::size_t Rrs() const { return Jpr() + static_cast<std::size_t>(njt); }
  std::size_t Jtp() const { return Rrs() + static_cast<std::size_t>(n); }
  std::size_t Size() const { return Jtp() + static_cast<std::size_t>(njt); }
};

using PunchCheck = void (*)(PunchCall&);

// The joint-check routines of the driver.  An entry left empty is an
// impossible state of the driver.
inline constexpr std::int32_t kJntForcesNotFinite = 9;
struct PunchRoutines {
  // The chord members of the joint (CH2 -1 when one) with their ends at
  // it, CH1's segment length at the joint and that plus CH2's; CH1 -1
  // when a member end cannot be found (reported).
  void (*CJACRC)(std::int32_t jnt, std::int32_t& ch1, std::int32_t& end1, std::int32_t& ch2,
                 std::int32_t& end2, float& seg1, float& segsum) = nullptr;
  // The end forces of the N members at each phase angle; STATUS 0 when
  // available, kJntForcesNotFinite when read but some are not finite.
  // FIRST true on the first call of a run, cleared by it.
  void (*JNTPHS)(std::int32_t jnt, std::int32_t lcase, std::int32_t n,
                 std::span<const std::int32_t> members, bool& first, std::int32_t& status) = nullptr;
  PunchCheck PAAWPI = nullptr, PAALPI = nullptr, PNPDPI = nullptr, PNSOPI = nullptr;
  // The PCH record of one check (the limit state stored as "OPR", "STO" or
  // "EQU"); REC its address, -1 when none was written.
  void (*PCHPUT)(const PunchRecord& in, std::int32_t& rec) = nullptr;
  // The words of that record (a worker's), and the record stored from
  // them (the run's process): PCHPUT is the one and then the other.
  void (*PCHROW)(const PunchRecord& in, PunchStoredRow& out) = nullptr;
  void (*PCHSTO)(const PunchStoredRow& row, std::int32_t& rec) = nullptr;
  // The record of those words made as an image instead (a worker's; false
  // when not so made), and the record of such an image stored with the
  // row's key (the run's process; false when it is no punch row).
  bool (*PCHIMG)(const PunchStoredRow& row, ds::DsRecordImage& image) = nullptr;
  bool (*PCHIMS)(const ds::DsImageView& image, std::span<const std::int32_t> key, std::int32_t& rec) = nullptr;
  // The braces-used record of a brace ("JOINT"), for a non-zero usage
  // factor; UMAX the run's highest usage factor, raised; false when the
  // database could not take it.
  bool (*USBPUT)(std::string_view kind, std::string_view jnt, std::string_view brc,
                 std::string_view lcs, float uf, std::int32_t rec, float& umax) = nullptr;
};
inline PunchRoutines punchRoutines;

// ---- the driver's own rules ------------------------------------------------------------
// The effective chord-can length of an API brace: each side's free length
// A1, A2 capped at 1.25 D, summed; a positive user can length replaces the
// sum.
float JntCanLength(float a1, float a2, float d, float userCan);
// The minimum-gap control CONTROL ("ALL", "GAP", other) with the minimum
// gap M on the gap record GAP (14) of a brace of diameter DB at the angle
// THETA to its chord.
void JntMinimumGap(std::string_view control, float m, float db, float theta, std::span<float> gap);

// ---- the punch-check result reader -----------------------------------------------------
// One PCH record: OPT "JEL" finds it by run name and the key (JNT, BRC,
// LCS); any other OPT reads the record at address JNT and returns its key
// in JNT, BRC, LCS.  ISTAT 1 (outputs untouched) when there is none.
struct PunchResult {
  std::int32_t chord = 0;
  float phase = 0.0f;
  std::int32_t njt = 0, nres = 0;
  float usf = 0.0f;
};
void PCHGET(std::string_view opt, std::int32_t& jnt, std::int32_t& brc, std::int32_t& lcs,
            std::string_view runnam, PunchResult& out, std::span<char> ltype, ds::DsTexts jtypes,
            std::span<float> jperc, std::span<float> res, std::span<char> cms,
            std::span<std::int32_t> ipf, std::int32_t& istat);

// ---- the punching-shear redesign --------------------------------------------------------
// The candidate row after (SECTION, MATERIAL) in CANDS (NCAND rows of
// section and material, 8 characters each, sections first): the first row
// when the pair is not there, FOUND false after the last row or for an
// empty table.
void NXTCAN(std::int32_t ncand, std::span<const strlib::FText<8>> cands, std::string_view section,
            std::string_view material, strlib::FText<8>& nextSection, strlib::FText<8>& nextMaterial,
            bool& found);
// A can length of at least the chord's length LCHORD between its joints
// is cut to 0.99 of it.
float RedCanLength(float can, float lchord);
// Defines the print table REDPUN ("Redesign Results") unless it exists;
// STATUS -1 when the print module refuses it.
void REDTBL(std::int32_t& status);

}  // namespace kolvanter::runs
