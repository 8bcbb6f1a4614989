// The member check run: the work data that the member driver hands to a
// check routine once per member and load case, the table of the check
// routines the driver chooses from, the hydrostatic data of the current
// member (kvwpre), and the routines that store and rank what the checks
// give: the result row (CHK), the run's record-address lists, the usage
// records (USE, USB) and the run summary.
//
// Calling convention of a check routine.  A routine covers positions 1 to
// NPOS and phases 1 to NPHASE of one member and one load case.  It reads
// the input part of the context and the shared areas the driver filled for
// the member (kvmpro, kvfsar, safac, kvwpre) and writes, for every
// position, NRES slots of RESV (slot j of position i is RESV(j, i)), the
// text slots of RTXT (the driver sets every entry to "**" before the call;
// "**" in the first two characters means "no text"), PMSG, IPHASE and
// UFPOS, the (line, field) pair of each slot in IPF, and UFMAX with
// IWORST (0 when no position governs).  STATUS tells the driver whether a
// row exists: 0 it does; -1 the routine cannot check this member (it has
// said why) and the member's other load cases are not tried; any other
// value no row for this load case.  Every array is 1-based behind its
// accessor, laid out by columns as the rows store them.
//
// Texts are fixed and blank-padded; logicals are integers, true -1.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "startup/text/ftext.h"

namespace kolvanter::runs {

inline constexpr std::int32_t kMxres = 50;      // result slots per position
inline constexpr std::int32_t kMxpos = 300;     // check positions of a member
inline constexpr std::int32_t kMxhs = 24;       // stress points per position
inline constexpr std::int32_t kMxphase = 50;    // phase angles of a complex case
inline constexpr std::int32_t kResFactors = 23; // "LRFD RES FACTORS"
inline constexpr std::int32_t kIpfStored = 100; // print field integers a row keeps

// The outcome text of a position that failed by the Euler stress.
inline constexpr std::string_view kEulerFailure = "**Fail** Euler buckling stress exceeded";

struct MemberRunContext {
  // ---- in ------------------------------------------------------------------------
  std::int32_t imem = 0;   // member record
  std::int32_t icpx = 0;   // complex flag of the load case (1, 2: phases swept)
  std::int32_t ires = 0;   // load-case record
  std::int32_t npos = 0;   // check positions
  std::array<std::int32_t, kMxpos> iext{};           // external element per position
  std::array<strlib::FText<21>, 15> mtxt{};          // member texts MTXT(1..15)
  std::array<float, 16> mdat{};                      // stability data MDAT(1..16)
  strlib::FText<6> limsta;                           // "NORMAL", "STORM ", "QUAKE "
  float faclim = 1.0f;                               // allowable-stress factor
  std::int32_t nphase = 1;                           // phases to check
  std::array<float, kResFactors> resfac{};           // LRFD resistance factors
  strlib::FText<8> stypm;                            // section type at mid-length

  // ---- out -----------------------------------------------------------------------
  std::array<float, kMxres * kMxpos> resv{};
  std::array<strlib::FText<16>, kMxres * kMxpos> rtxt{};
  std::array<strlib::FText<72>, kMxpos> pmsg{};
  std::array<std::int32_t, kMxpos> iphase{};         // in/out: governing phase
  std::array<std::int32_t, 2 * kMxres> ipf{};
  std::array<std::int32_t, kMxpos> nres{};
  std::array<float, kMxpos> ufpos{};
  std::int32_t iworst = 0;
  float ufmax = 0.0f;
  std::int32_t status = 0;

  static constexpr std::size_t Slot(int j, int i) {
    return static_cast<std::size_t>((i - 1) * kMxres + (j - 1));
  }
  static constexpr std::size_t Pos(int i) { return static_cast<std::size_t>(i - 1); }
  float& Resv(int j, int i) { return resv[Slot(j, i)]; }
  strlib::FText<16>& Rtxt(int j, int i) { return rtxt[Slot(j, i)]; }
  strlib::FText<72>& Pmsg(int i) { return pmsg[Pos(i)]; }
  std::int32_t& Iphase(int i) { return iphase[Pos(i)]; }
  std::int32_t& Nres(int i) { return nres[Pos(i)]; }
  float& Ufpos(int i) { return ufpos[Pos(i)]; }
  // IPF(k, j): k 1 the line, 2 the field of slot j.
  std::int32_t& Ipf(int k, int j) { return ipf[static_cast<std::size_t>(2 * (j - 1) + (k - 1))]; }
  strlib::FText<21>& Mtxt(int k) { return mtxt[static_cast<std::size_t>(k - 1)]; }
  float& Mdat(int k) { return mdat[static_cast<std::size_t>(k - 1)]; }
  float Mdat(int k) const { return mdat[static_cast<std::size_t>(k - 1)]; }
};

// ---- the check routines ----------------------------------------------------------------
using CheckRoutine = void (*)(MemberRunContext&);

// The junction of a cone check: the cone angle, the section names at
// positions 1 and 2 (left-justified) and the outer diameters before and
// after the cone.  A cone check covers positions 1 and 2 only.
struct ConeJunction {
  float alpha = 0.0f;
  std::string_view secnm1, secnm2;
  float diam1 = 0.0f, diam2 = 0.0f;
};
using ConeRoutine = void (*)(MemberRunContext&, const ConeJunction&);

// One entry per routine of the member driver's dispatch table.  The
// program installs them at start from the library of the checks; an entry
// left empty is an impossible state of the driver.
struct CheckRoutines {
  // API-AISC-WSD
  CheckRoutine YAAWPI = nullptr, YAAWIH = nullptr, YAAWUI = nullptr, YAAWBX = nullptr,
               YAAWCH = nullptr, YAAWGE = nullptr;
  CheckRoutine SAAWPI = nullptr, SAAWIH = nullptr, SAAWUI = nullptr, SAAWBX = nullptr,
               SAAWCH = nullptr, SAAWGE = nullptr;
  CheckRoutine HAAWPI = nullptr, WSDCHK = nullptr;
  // API-AISC-LRFD
  CheckRoutine YAALPI = nullptr, YAALIH = nullptr, YAALBX = nullptr, YAALCH = nullptr,
               YAALGE = nullptr;
  CheckRoutine SAALPI = nullptr, SAALIH = nullptr, SAALBX = nullptr, SAALCH = nullptr,
               SAALGE = nullptr;
  CheckRoutine HAALPI = nullptr, LRFCHK = nullptr;
  // NPD-NS3472, NORSOK, NOR-EURO
  CheckRoutine YNPDPI = nullptr, YNPDGE = nullptr, SNPDPI = nullptr, SNPDGE = nullptr;
  CheckRoutine NSOKPI = nullptr, EURCHK = nullptr;
  // The cone checks, one per code of practice.
  ConeRoutine CAAWPI = nullptr, CAALPI = nullptr, CNPDPI = nullptr, CNSOPI = nullptr;
};
inline CheckRoutines checkRoutines;

// ---- hydrostatic data of the current member (kvwpre) ------------------------------------
struct Kvwpre {
  std::array<float, kMxpos> hpres{};   // pressure per position
  std::array<float, kMxpos> hdepth{};  // depth below the water plane, with the wave head
  std::array<float, 4> wpldef{};       // the water plane n.x = d
};
inline Kvwpre kvwpre;

// The water and wave data of the hydrostatic pre-pass.
struct SeaState {
  float density = 0.0f, gravity = 0.0f, depth = 0.0f, height = 0.0f, length = 0.0f;
};

// ---- the drivers ---------------------------------------------------------------------------
// The cone check of NMEM selected members and the joint check (QUIET
// handed to the summary), over the iterators the run body opened.
void CONCHK(std::int32_t nmem, std::string_view chktyp, std::string_view code, std::int32_t irun);
void JNTCHK(std::string_view chktyp, std::string_view code, std::int32_t irun, std::int32_t quiet);

// ---- the member driver and its helpers ----------------------------------------------------
// The member check of run IRUN (name RUNNAM) for CHKTYP and CODE over the
// open member and load-case iterators, which it closes.
void MEMCHK(std::string_view chktyp, std::string_view code, std::int32_t irun,
            std::string_view runnam);
// Depth with the wave head and pressure per position of member IMEM into
// kvwpre (kvwpre.wpldef holds the plane); WETDRY (3) "DRY" or "WET".
void HYDPRS(std::int32_t imem, std::int32_t npos, std::span<const float> posrel,
            const SeaState& sea, std::span<char> wetdry);
// The next candidate section applied to member IMEM (ICAND in/out, 0 on
// the member's first call, 1000 the member's own sections back); OK true
// when a candidate was applied.
void REDSEC(std::int32_t imem, std::int32_t& icand, bool& ok);
// SKIP true when a section property vanishes at a position (reported,
// entered in the run's messages).
void CHKMSG(std::int32_t irun, std::int32_t npos, std::string_view memnam, bool& skip);
// SKIP true when the code cannot check the member (entered in the run's
// messages); MTXT(12) the member name, MTXT(14) its mid section type.
void PRECHK(std::int32_t irun, std::string_view chktyp, std::string_view code,
            std::span<const float> mdat, std::span<const strlib::FText<21>> mtxt, bool& skip);

// ---- result rows, run lists and usage records -----------------------------------------------
// One CHK row of the arrays of a check call (member IMEM, load case IRES):
// the text slots of RESV receive their text index, UFMAX becomes -99.0
// when a position failed by the Euler stress; IROW the new row.
struct RowInput {
  std::int32_t imem = 0, ires = 0, irun = 0, npos = 0;
  std::span<float> pvl, pha;
  std::string_view limsta;
  std::span<strlib::FText<8>> sectyp, secnam;
};
void CHKPUT(const RowInput& in, MemberRunContext& c, std::int32_t& irow);
// Appends N addresses of ADDR to the run's list KIND ("RES", "MEM",
// "LCS"; any other kind does nothing).
void RUNARR(std::string_view kind, std::int32_t irun, std::span<const std::int32_t> addr,
            std::int32_t n);
// A pending list of record addresses of a run (KIND one of RUNARR's or
// "WST", "RWS", "WSB", "BWS"), written to the run record each time it
// holds its batch and at the end.
class RunList {
 public:
  RunList(std::string_view kind, std::size_t batch) : kind_(kind), batch_(batch) {
    v_.reserve(batch);
  }
  void Add(std::int32_t irun, std::int32_t addr);
  void Flush(std::int32_t irun);
  std::size_t Pending() const { return v_.size(); }

 private:
  std::string_view kind_;
  std::size_t batch_;
  std::vector<std::int32_t> v_;
};
// The usage record of a member ("MEMBER") or brace ("JOINT"); nothing for
// a usage factor of exactly 0.  UMAX the run's largest absolute usage
// factor so far.
void USENUL(std::string_view kind, std::string_view jnt, std::string_view mem,
            std::string_view res, float uf, std::int32_t irow, float& umax);
// The row of USENUL in the usage table TABLE ("USE" of members and
// joints, "USB" of the braces of a joint check).
void UsageRowPut(std::string_view table, std::string_view kind, std::string_view jnt,
                 std::string_view mem, std::string_view res, float uf, std::int32_t irow, float& umax);
// The code of a load case's limit state as result rows store it: "OPR"
// for "NORMAL", "EQU" for "QUAKE", otherwise its first three characters,
// held in OUT.
std::string_view LimitStateCode(std::string_view limsta, std::array<char, 3>& out);
// The key sorting of the usage records off ("OFF") or on.
void USESRT(std::string_view kind, std::string_view mode);
// The ranking, the table of the highest usage factors, the run messages
// and the closing hint of a run.  QUIET true (-1) prints no table.
void RUNSUM(std::string_view kind, std::int32_t irun, float& umax, std::int32_t quiet);
// The sort key of usage factor U in a run whose largest absolute usage is
// UMAX; a non-finite U counts as a failure mark (reported by the caller).
std::int32_t UsageKey(float u, float umax);

void MemrunResetForTest();

}  // namespace kolvanter::runs
