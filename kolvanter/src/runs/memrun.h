// The member check run: the table of the check routines the member driver
// chooses from, the drivers of the member, cone and joint checks with
// their pre-checks, and the run summary.  The work data the driver hands
// to a check routine once per member and load case (MemberRunContext) and
// the rows it makes of them belong to the result-row store; the
// hydrostatic data of the current member (kvwpre) to the stress recovery.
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

#include "kolvanter/src/rowstore/rowstore.h"
#include "kolvanter/src/stress/stress.h"
#include "startup/text/ftext.h"

namespace kolvanter::runs {

// ---- the check routines ----------------------------------------------------------------
using CheckRoutine = void (*)(rowstore::MemberRunContext&);

// The junction of a cone check: the cone angle, the section names at
// positions 1 and 2 (left-justified) and the outer diameters before and
// after the cone.  A cone check covers positions 1 and 2 only.
struct ConeJunction {
  float alpha = 0.0f;
  std::string_view secnm1, secnm2;
  float diam1 = 0.0f, diam2 = 0.0f;
};
using ConeRoutine = void (*)(rowstore::MemberRunContext&, const ConeJunction&);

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

// ---- the run summary -------------------------------------------------------------------------
// The ranking, the table of the highest usage factors, the run messages
// and the closing hint of a run.  QUIET true (-1) prints no table.
void RUNSUM(std::string_view kind, std::int32_t irun, float& umax, std::int32_t quiet);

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
// The member IMEM (name MEMNAM) at its NPOS positions REL with the section
// types TYPES, whose material and section vectors the driver (member,
// cone or fatigue) has read into kvmpro: SKIP when a position's material or section has a value no structure can
// have; the member is then told, with the value, and entered in the run's
// message list as not checked.
void CHKPHY(std::int32_t irun, std::int32_t imem, std::int32_t npos, std::span<const float> rel,
            std::string_view memnam, std::span<const strlib::FText<8>> types, bool& skip);
// What follows the name in the run's list entry of a member that a damage
// routine could not check on an SN curve it refused, before the curve.
inline constexpr std::string_view kNotCheckedRefused = " not checked: refused curve ";
// Enters member MEMNAM in the message list of run IRUN as not checked on
// the refused SN curve CURVE.
void NotCheckedCurve(std::int32_t irun, std::string_view memnam, std::string_view curve);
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
// True when member IMEM has length: an element of positive length.
bool PreHasLength(std::int32_t imem);
// SKIP true when member IMEM (name MEMNAM) has no length, its end joints
// at one place (reported, entered in the run's messages).
void CHKLEN(std::int32_t irun, std::int32_t imem, std::string_view memnam, bool& skip);
// SKIP true when a section property vanishes at a position (reported,
// entered in the run's messages).
void CHKMSG(std::int32_t irun, std::int32_t npos, std::string_view memnam, bool& skip);
// SKIP true when the code cannot check the member (entered in the run's
// messages); MTXT(12) the member name, MTXT(14) its mid section type.
void PRECHK(std::int32_t irun, std::string_view chktyp, std::string_view code,
            std::span<const float> mdat, std::span<const strlib::FText<21>> mtxt, bool& skip);

}  // namespace kolvanter::runs
