// The element-result print tables: member stresses ("STRESS"), member
// forces ("FORCES"), I-section stresses ("SHIPST"), joint forces
// ("REACTION") and member deflections ("DEFLEC"), each defined once per
// print by its ...TAB routine and filled entry by entry by its ...LIN
// routine; the threshold filter of the stress and force prints; and the
// deflections at points along a member.
//
// Every routine leaves the print-table module's statuses inside and
// returns status 0; a stop chosen by the user (PTPEND) ends a ...LIN call
// at once, and the print driver learns of it through PTPEND.  Names are
// texts of 8 characters, phases radians; a phase is printed in whole
// degrees (nearest, halves away from zero) centred in 10 characters.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace kolvanter::prints {

// ---- member stresses -----------------------------------------------------------------
// LEVEL "FULL" (also "FULL-STATIC", the first four characters count) or
// "BRIEF"; FORMAT 0 the six components as a parameter list, 1 as fields.
void STRTAB(std::string_view level, int format, std::span<char> tname, int& table, int& parlist,
            std::int32_t& status);
// One position's entry: an equivalent line unless SELECTION is "NOR", a
// normal line unless it is "EQU".  NOMINAL (6), EQU and NOR (7: six
// components, then the stress), PHASES (1 equivalent, 2 normal), PTNAMES
// the two 2-character point names (equivalent, normal).
void STRLIN(int orientation, std::string_view level, std::string_view tname, int table, int parlist,
            std::string_view member, std::string_view loadcase, std::string_view position,
            std::string_view selection, std::string_view kind, std::span<const float> nominal,
            std::span<const float> equ, std::span<const float> nor, std::span<const float> phases,
            std::string_view ptnames, int format, int ksign, std::int32_t& status);
// The number of the N values that pass their filter: type 1 at least the
// low limit, 2 at most the low limit, 3 within both limits (inclusive);
// LIMITS (low, high) pairs.
void THRCNT(int n, std::span<const std::int32_t> types, std::span<const float> limits,
            std::span<const float> values, std::int32_t& count);

// ---- member forces ---------------------------------------------------------------------
// ORIENTATION 1 puts member and load case into columns; SUMMARY at least 1
// names the field of COMPONENT (1..6) after SEARCH (1 absolute maximum, 2
// minimum, 3 maximum, 4 max and min lines, 5 marked max and min).
void FRCTAB(int orientation, int summary, int component, int search, std::span<char> tname, int& table,
            std::int32_t& status);
// One entry: IDENT "STA" static, "ST+" / "ST-" a maximum / minimum line
// (turned into "STA"), anything else dynamic (an "A" line, then a "P" line
// of phases).  FIRST 1 or NEWENTRY true starts a member and load case.
void FRCLIN(int first, int orientation, std::string_view tname, int table, std::string_view member,
            std::string_view loadcase, std::string_view position, std::span<char> ident,
            std::span<const float> forces, std::span<const float> phases, bool newEntry, int alternative,
            std::int32_t& status);

// ---- I-section stresses --------------------------------------------------------------------
void SHITAB(int orientation, std::span<char> tname, int& table, std::int32_t& status);
// POINTS6 the per-point components of STRCAL (6 x 24), PHASES its phases;
// the limits in the unit of the printed stresses, which are the computed
// ones divided by DIVISOR; PHASE the phase STRCAL was given.
void SHILIN(int orientation, int table, std::string_view member, std::string_view loadcase,
            std::string_view position, std::string_view kind, std::span<const float> points6,
            std::span<const float> phases, float shearLimit, float misesLimit, float normalLimit, float divisor,
            float phase, std::span<const float> fstat, std::span<const float> fdyn, std::string_view sectyp,
            std::int32_t& status);

// ---- joint forces ------------------------------------------------------------------------
// FORMAT 1 fixed-point, 3 exponent value fields; KIND "FORCE" member-end
// forces, anything else reactions (with their nomenclature).
void REATAB(int orientation, int format, int summary, int component, int search, std::string_view kind,
            std::span<char> tname, int& table, std::int32_t& status);
// One member's line (and a phase line for a dynamic RESKIND, anything but
// "STA"); LINE counts the lines of the current joint from 1.
void REALIN(int line, int orientation, std::string_view kind, int summary, int repeat, std::string_view unused,
            int table, std::string_view joint, std::string_view loadcase, std::string_view member,
            std::string_view reskind, std::span<const float> values, std::span<const float> phases,
            std::int32_t& status);

// ---- member deflections ----------------------------------------------------------------------
void DFLTAB(std::span<char> tname, int& table, std::int32_t& status);
// One position: INDEX 1 starts a member and load case; KIND "STA" a static
// load case; AXES "GLOBAL" or "LOCAL "; DEFKIND "TOTAL", "RIGID" or
// "RELATIVE" (rigid-body and relative rows carry no rotations).
void DFLLIN(int index, std::string_view tname, int table, std::string_view member, std::string_view loadcase,
            std::string_view position, std::string_view kind, std::span<const float> values,
            std::span<const float> phases, std::string_view axes, std::string_view defkind,
            std::int32_t& status);
// The six displacement components D (6 per position) and complex parts W
// (12 per position) at NPOS positions: signed element, element length and
// natural coordinate per position, load case IRES (-1 none: STATUS -1),
// result type KIND for the node reader, AXES "GLO..." or local, DEFKIND,
// the member's direction cosines COS (3 x 3 by columns).  Out also the
// load case's type, complex flag and name.  STATUS the node reader's
// negative status, or unchanged; a failed element read is reported.
void ELMPOS(int npos, std::span<const std::int32_t> elem, std::span<const float> elen,
            std::span<const float> xi, std::int32_t ires, std::int32_t kind, std::string_view axes,
            std::string_view defkind, std::span<const float> cos, std::int32_t& ical, std::int32_t& icpx,
            std::span<char> lcname, std::span<float> d, std::span<float> w, std::int32_t& status);

}  // namespace kolvanter::prints
