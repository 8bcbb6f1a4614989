// The punching-shear checks of one brace end of a tubular joint under one
// load case, one per code of practice, and the rows a joint check run
// stores: one punch-check result row (PCH) per brace end and load case and
// one braces-used row (USB) per brace.
//
// A check is handed the joint call of the joint driver (runs/punch.h)
// after the end forces of the joint's members are stored (JNTPHS).  It
// returns the worst phase of the load case: its usage factor (-1 when no
// phase was checked), the fail flag or label in the first 8 characters of
// the message, the result row with the print position (row, column) of
// each value, and the joint-type shares of that phase.  A brace missing
// from the call's member list is an impossible state of the driver and
// ends the program naming the check.
//
// Result rows: API-AISC-WSD 24 values, API-AISC-LRFD 21, NPD-NS3472 20,
// NORSOK 24.  Usages of 994 to 999 mark a NORSOK joint geometry out of
// the validity ranges when "GEOMETRY VALIDITY" is 1.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "ds/src/dsrec.h"
#include "kolvanter/src/runs/punch.h"

namespace kolvanter::checks {

void PAAWPI(runs::PunchCall& c);
void PAALPI(runs::PunchCall& c);
void PNPDPI(runs::PunchCall& c);
void PNSOPI(runs::PunchCall& c);

// The PCH row of one check; REC its address, -1 when the row could not be
// created.  The limit state is stored as its code ("OPR", "STO", "EQU").
void PCHPUT(const runs::PunchRecord& in, std::int32_t& rec);
// The words of that row, and the row stored from them: PCHPUT is PCHROW
// and then PCHSTO.  A row whose counts are out of range is not stored.
void PCHROW(const runs::PunchRecord& in, runs::PunchStoredRow& out);
void PCHSTO(const runs::PunchStoredRow& row, std::int32_t& rec);
// The record PCHSTO makes of ROW made as an image instead (a worker's);
// false when its table's records are not made so.  The record of such an
// image stored with the row's key KEY (its four words); false when IMAGE
// is no PCH row.
bool PCHIMG(const runs::PunchStoredRow& row, ds::DsRecordImage& image);
bool PCHIMS(const ds::DsImageView& image, std::span<const std::int32_t> key, std::int32_t& rec);
// The braces-used row of a brace with the load case LCS of its largest
// usage UF (none for a usage of exactly 0); UMAX the run's largest |UF|.
// False when the database could not take the record.
bool USBPUT(std::string_view kind, std::string_view jnt, std::string_view brc, std::string_view lcs,
            float uf, std::int32_t rec, float& umax);

}  // namespace kolvanter::checks
