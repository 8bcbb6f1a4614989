// The deterministic and time-history damage of a fatigue run: the
// long-term stress-range blocks of a wave direction, the damage of every
// hot spot from the design waves of the deterministic directions, the
// rainflow damage of the hot-spot stress series of the time-history
// directions, and the time-history damage records of the results file.
//
// Internal to the fatigue library.  Conventions as fatigue.h: positions and
// hot spots 1-based, reals single precision, 0 for success.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kolvanter/src/fatigue/fatigue.h"
#include "kolvanter/src/transfer/kvfati.h"
#include "startup/text/ftext.h"

namespace kolvanter::fatigue {

// The deterministic and time-history tables live in kvfati.
using transfer::DeterministicDirection;
using transfer::kvfati;
using transfer::KvfatiResetForTest;
using transfer::TimeHistoryTables;

// The text without its leading and trailing blanks.
inline std::string_view LeftAdjusted(std::string_view s) {
  const std::size_t b = s.find_first_not_of(' ');
  return b == std::string_view::npos ? std::string_view() : strlib::Trimmed(s.substr(b));
}

// The six section forces of each of the member's positions (6 per
// position, FORCES) for result case RES; 0 or the reader's status.
std::int32_t MemberForces(const DamageInput& in, std::int32_t res, std::span<float> forces);
// The hot-spot stress of each hot spot 1..NHSPOS(P) of position P into S
// (24) from the six section forces F of the position and the stress
// factors of safac: the sum over the components of factor times force of
// each listed entry, the last listed entry standing.
void HotSpotStresses(int p, std::span<const float> f, std::span<float> s);

// ---- deterministic damage --------------------------------------------------------
// The damage of one direction's N points (occurrences NW, ranges SR,
// largest wave first) on the SN curve SN (ten values) in 100 blocks on a
// logarithmic scale of the number of waves, or with "FATIGUE EXPOSURE"
// below -1.1 in one block of NW(1) waves at SR(1).  STATUS -1 when an SN
// curve gives 1e-9 cycles or fewer for a block (DAMAGE the blocks before
// it); otherwise left as the caller set it.
void DAMACC(std::int32_t n, std::span<const float> nw, std::span<const float> sn, std::span<const float> sr,
            float& damage, std::int32_t& status);

// The hot-spot stresses (24) of position P for result case RES; 0 or the
// status that ends the member.
using StepStresses = std::function<std::int32_t(int p, std::int32_t res, std::span<float> stresses)>;
// The deterministic damage of the member's positions from the directions
// of kvfati with the stresses STRESSES gives; 0 or the first failing status
// of STRESSES (the later positions then as they were).
std::int32_t DeterministicPositions(const DamageInput& in, const DamageOutputs& out,
                                    const StepStresses& stresses);

// ---- time-history damage ---------------------------------------------------------
// The six section forces of each of the member's positions (6 per
// position) for result case RES; 0 or the reader's failing status.
using CaseForces = std::function<std::int32_t(std::int32_t res, std::span<float> forces)>;
// The lean variant counts every series that leaves the stress limit; the
// full one screens out nearly constant series with a message and keeps the
// member's stress extremes.
enum class ThVariant { kLean, kFull };
// The time-history damage of the member's positions with the forces FORCES
// gives; 0, -1 a failed force read (the member ends), -6 no memory, or the
// failing status of the rainflow count or of the damage records.  The full
// variant with a time-history dump on writes the report, HEADINGS (two
// at least, or none) getting 1 for each output whose heading it wrote.
std::int32_t TimeHistoryMember(ThVariant variant, const DamageInput& in, const DamageOutputs& out,
                               DirectionWorst& worst, const CaseForces& forces,
                               std::span<std::int32_t> headings = {});

// ---- time-history damage records -------------------------------------------------
// One damage entry of a hot spot in a direction.
struct ThEntry {
  std::int32_t hot = 0;
  float damage = 0.0f;
  std::int32_t cycles = 0;
};
// The record of one position: its number (0 without an SN curve), side
// code, end code, active hot spots and, for direction d and active hot spot
// a, the entry at (a - 1) * ndir + d - 1.
struct ThPositionRecord {
  std::int32_t position = 0, side = 0, end = 0, nact = 0;
  std::vector<ThEntry> table;
};
// The heading pairs of a direction's records (codes 1, 2, 3, 4, 6, 7).
using ThHeading = std::array<std::pair<std::int32_t, float>, 6>;

// The position texts of member IMEM as its positions record (MEM.FCK,
// POS.TXT) stores them, at most N of 16 characters; none in a database
// without that record.
std::vector<std::string> MemberPositionTexts(std::int32_t imem, std::int32_t n);
// The member end at relative position REL: 1 at end 1, 2 at end 2 (within
// 0.0001), 0 between them.
std::int32_t PositionEnd(float rel);
// The joint at relative position REL of a member with the end joints
// JOINT1 and JOINT2, left-adjusted, or "None" between the ends.
std::string_view PositionJoint(float rel, std::string_view joint1, std::string_view joint2);

// The joint name at each position (texts of 16) and the side and end codes
// of the records RECS of member IMEM whose names (member, joint at end 1,
// joint at end 2) are given.  STATUS 0.
void SIDSEL(std::int32_t imem, std::string_view member, std::string_view joint1, std::string_view joint2,
            std::span<strlib::FText<16>> joints, std::span<ThPositionRecord> recs, std::int32_t& status);
// The data group RVFATDAM of direction J (1-based) of a member, and with
// J 1 the member's TDFATDAM, into results file 4, results file 1 current
// again afterwards.  Returns 0, -99 without memory for the record, or the
// failing status of the results-file writer.
struct ThMemberData {
  std::int32_t reference = 0, loadCase = 0, memberNumber = 0, word5 = 1, word6 = 3, memberType = 0;
  std::string_view member;
};
std::int32_t DAMWRI(const ThMemberData& m, std::int32_t j, const ThHeading& heading,
                    std::span<const ThPositionRecord> recs, std::span<const strlib::FText<16>> joints);

// The units of the run's dump file (.DMP, or .TMS in a time-history run),
// of its exceedance file (.PEX, or the damage dump .DMP in a time-history
// run) and of the comma-separated stress dump (.csv).
int FatigueDumpUnit();
int FatigueExceedanceUnit();
int FatigueCsvUnit();
// The member's stress extremes as a table of the stress file: an empty
// line, TITLE underlined, the column heading and the largest and smallest
// stress rows; every heading line after LEAD.
void FatigueStressTable(std::string_view lead, std::string_view title, const Kvthsx& x);

// ---- the time-history report ----------------------------------------------------
// The report of a time-history run goes to output 1, the damage dump
// (.DMP, when the damage dump is on), and output 2, the stress dump (.TMS,
// when the stress-series or range dump is on, and its .csv variant with ";"
// between the fields when the print destination is 3).  Every record starts
// with a blank; columns count from the character after it.  The tables of
// kvfati (the load-case rows, step times, wave directions and the report's
// work data) are read as the run left them.

// The member the report is about.
struct ThReportMember {
  std::string_view caseName;                // printed as the case, 72
  std::string_view member, joint1, joint2;  // 8 each
  std::int32_t imem = 0, nlc = 0, nstep = 0, npos = 0;
  std::int32_t printDestin = 0;
};
// The heading blocks of position IPOS: with FIRST (the member's first
// position reported) the time-history data and member data to each active
// output, the damage heading to output 1 and FLAGS(k) = 1 for each output k
// written; the stress-series heading of the position to output 2; and the
// report's series array sized.  NAMES and JOINTS (NPOS each) get the
// position texts and joints with the heading block.  Returns 0, or -6
// (reported) when the series array cannot be had.
std::int32_t KQTHDR(const ThReportMember& m, std::span<std::int32_t> flags, std::int32_t ipos, bool first,
                    std::span<strlib::FText<16>> names, std::span<strlib::FText<8>> joints);

// One call of the report body.  MODE 1 a damage row (load case LC,
// position P, hot spot HOT, DAMAGE); 2 the series and range tables of
// position P over its NHS flagged hot spots HOTS; 3 the member's worst
// damage and the worst-hot-spot tables (WHS, the hot spot of each position
// and load case, positions fastest).  FDUR the fatigue duration in seconds.
struct ThReportCall {
  std::int32_t mode = 1, lc = 0, p = 0, hot = 0, nhs = 0;
  const DirectionWorst* worst = nullptr;
  std::span<const std::int32_t> whs, hots;
  float damage = 0.0f, fdur = 1.0f;
  std::span<const strlib::FText<16>> names;
  std::span<const strlib::FText<8>> joints;
};
// Writes the call's part of the report and keeps the extremes of the
// series it prints in kvfati.  Returns 0.
std::int32_t KQTPRT(const ThReportMember& m, const ThReportCall& c);

}  // namespace kolvanter::fatigue
