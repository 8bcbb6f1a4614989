// Internal to the runs library: what the member and cone drivers read
// alike once per run (phase angles, LRFD resistance factors, the water
// and wave data of the hydrostatic pressure) and fill alike for the check
// positions of a member (stress points, code-check and shear-adding
// flags, stress factors).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "kolvanter/src/rowstore/rowstore.h"
#include "kolvanter/src/runs/memrun.h"
#include "kolvanter/src/session/kvpara.h"
#include "startup/text/ftext.h"

namespace kolvanter::runs {

struct DriverRunData {
  std::int32_t nph = 1;                      // phase angles of a complex case
  std::array<float, session::kMaxPhases> phases{};
  std::array<float, rowstore::kResFactors> resfac{};
  bool hydro = false;                        // pressure active and a water plane defined
  SeaState sea;
};

// What a driver keeps for the whole run: the pending lists of members,
// load cases and result rows, whether a row could not be stored (the run
// ends), the run's largest usage factor and the wet/dry text.
struct DriverLists {
  rowstore::RunList members{"MEM", 1000}, cases{"LCS", 1000}, rows{"RES", 10000};
  bool full = false;
  float umax = 0.0f;
  strlib::FText<3> wetdry{"DRY"};
};

// The end of a driver's run IRUN: the pending result rows and members
// written, the member and load-case iterators closed, and the user told
// that the results are being sorted.  When a row or a list could not be
// stored (RunListsWritten) the run is not kept: its pending rows are
// deleted instead (the rows already listed go with the run record), and
// the run is recorded as stopped after CHECKED objects (NOUN) for its
// summary.
void DrvEndRun(DriverLists& d, std::int32_t irun, std::string_view noun, std::int32_t checked);

// The lists of a member or cone driver.
inline std::array<rowstore::RunList*, 3> DrvListsOf(DriverLists& d) { return {&d.rows, &d.members, &d.cases}; }

// The note that the run's results are being sorted, after a run that was
// completed or one that STOPPED early.
void DrvSortingNote(bool stopped);

// "PHASE ANGLES", "LRFD RES FACTORS" and, with "HYDRO PRESSURE" "ACTIVE"
// and a water plane defined (kvwpre.wpldef), the water settings; the
// pressures and depths of kvwpre cleared first, whatever the switch.
void DrvReadRunData(DriverRunData& o);

// The geometry, properties and material (kvmpro), the section types
// TYPES and section names NAMES of the NPOS positions REL of member IMEM.
void DrvSectionData(std::int32_t imem, std::int32_t npos, std::span<const float> rel,
                    std::span<strlib::FText<8>> types, std::span<strlib::FText<8>> names);

// The stress points, their flags and the stress factors of the NPOS
// positions REL of member IMEM whose section types are TYPES, into
// kvfsar and safac; false when the stress factors cannot be formed.
bool DrvStressData(std::int32_t imem, std::int32_t npos, std::span<const float> rel,
                   std::span<strlib::FText<8>> types);

// The work data of a run of driver ROUTINE; null (told, and the member
// and load-case iterators closed) when there is no memory for them.
std::unique_ptr<rowstore::MemberRunContext> DrvNewContext(std::string_view routine);

// The head of a load case as RESDAT gives it, read once per run, since no
// part of a run changes it: the heads of a run by load-case record.
struct DrvCaseHead {
  strlib::FText<6> limsta;
  float faclim = 1.0f;
  std::int32_t icpx = 0;
  strlib::FText<8> name;
};
using DrvCaseHeads = std::unordered_map<std::int32_t, DrvCaseHead>;
// The head of load case IRES, read on its first use in the run.
const DrvCaseHead& DrvCaseHeadOf(DrvCaseHeads& heads, std::int32_t ires);

// The selected load cases of a run in the order of the selection, kept
// from the first walk that reached its end: no part of a run changes the
// selection.  An empty walk is not kept, so that the selection says again
// why it has nothing.
struct DrvCaseList {
  std::vector<std::int32_t> cases;
  bool known = false;
};
// VISIT(ires) for every selected load case in turn (the selection opened
// by the caller), until it returns false.
void DrvEachCase(DrvCaseList& list, const std::function<bool(std::int32_t)>& visit);

// Tells that the result row of member MEMNAM and load case LCNAME could
// not be stored, so that the run ends (RunStopped).
void DrvRowNotStored(std::string_view memnam, std::string_view lcname);
// The usage record USENUL writes of KIND, JNT and MEM with load case LCS,
// usage UF and row REC (UMAX the run's largest usage, raised), kept by a
// driver until the run's end or a few at a time.  When the database did
// not take it, FULL is set and false given back: the run is told that it
// ends (DrvRowNotStored, naming MEM) unless FULL was set before, and the
// driver writes no more of them.  One of usage 0 is never written.
bool DrvUsagePut(std::string_view kind, std::string_view jnt, std::string_view mem, std::string_view lcs, float uf,
                 std::int32_t rec, float& umax, bool& full);
// The end of a usage record's write (STORED: the database took it), as
// DrvUsagePut ends it: false, FULL set and the run told it ends (unless
// FULL was set before) where it was refused.  For records written by other
// routines (the braces-used records of a joint check).
bool DrvUsageStored(bool stored, std::string_view mem, std::string_view lcs, bool& full);

// The room a run's rows take, for a database of the word layout of older
// files, whose superelement data space is at most 2**28 words: the room
// left at the start, and whether the run was found to fit.
struct DriverRoom {
  std::int32_t unit = 0, directory = 0;   // the current directory at the start
  std::int64_t start = 0;
  bool wordLayout = false;
  bool judged = false;
};
// Note the room left in the current directory as a run starts.
void DrvRoomStart(DriverRoom& r);
// After DONE of TOTAL objects of a run (their rows stored), once DONE is a
// twentieth of TOTAL (or the first): when the database is of the word
// layout and TOTAL objects of the average size so far would not fit in the
// room left at the start, say so and return false: the run ends here and
// keeps nothing.  True, without a word, before that, once judged, or on a
// newer database.
bool DrvRoomEnough(DriverRoom& r, std::int32_t done, std::int32_t total);

// ---- forces and usages that are not finite (memchk.cpp) ----------------------------
// How many of the forces KVGRES left in kvfsar for NPOS positions are not
// finite.
std::int32_t DrvNotFiniteForces(std::int32_t npos);
// Load case LCASE of MEMBER had NFORCES forces that are not finite (the
// check was not called), or, with NFORCES 0, its check met a stress or
// usage that is not: told, and the positions that could not conclude (all
// of them when the check was not called) stored as failures, usage NaN.
void DrvNotFinite(rowstore::MemberRunContext& c, std::string_view member, std::string_view lcase,
                  std::int32_t nforces);
// Whether a load case's usage UF takes the place of the member's worst
// usage WORST: a larger usage, a failure mark (negative), or NaN, which
// nothing displaces once taken.
bool DrvWorstTaken(float uf, float worst);

}  // namespace kolvanter::runs
