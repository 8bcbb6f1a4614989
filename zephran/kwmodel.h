// The wind module's model: the sizing and reading of the model from the
// current results interface file, the static wind loads on its members,
// the rebuild of the joint and member arrays from the model database, the
// brace-end check positions of the module, and the helpers they share.
//
// Every routine works on windState (zephran/kwcomn.h) and takes the caller's
// status word; each sets it to 0 first.  Messages go through the message
// library at the levels given (0 information, 1 warning, 2 error).
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "kavul/kavul.h"

namespace zephran {

// ---- model input from the results interface file --------------------------------
// Counts what the file and the model database hold and sets the size
// scalars; status 1 after a reported error.
void KWRSIZ(int& status);
// The reading driver: geometry, eigenvalues, static cases, then the static
// wind loads or the request for the static wind-load file.
void KWRRES(int& status);
void KWRGEO(int& status);
void KWREIG(int& status);
void KWRSTA(int& status);
// Static wind loads from BELOAD1; status 1 error reported, -1 a beam's
// geometry or a record of intensities other than six, -3 a failed read of
// a chained record.
void KWRSTL(int& status);
// Puts into the message buffer the report of a failed call of CALLEE by
// CALLER for RECORD with STATUS: "Warning from" or "Error message from",
// the explanation, "Record identifier:" (or "::" for an error), a blank
// line.  The caller emits it; ERROR tells which of the two it is.
void KWSTAT(std::string_view callee, std::string_view caller, std::string_view record, int status,
            bool& error);
// The report of KWSTAT emitted (warning at level 0, error at level 2).
void KWSTAT(std::string_view callee, std::string_view caller, std::string_view record, int status);

// The results interface file's name: "FIL RIF PRFX" + "FIL RIF NAME" + ".QIN".
std::string WindResultsFileName();

// ---- model database ---------------------------------------------------------------
// Rebuilds the joint and member arrays from the JNT, MEM and SEC tables;
// status -6 when its work array cannot be allocated.
void KWJTUP(int& status);
// Gives every brace end at a joint its own fatigue check-position record
// with blank SN-curve names; status 0 or that of the failed database call.
void KWPSNJ(int& status);

// ---- helpers -------------------------------------------------------------------------
// The list search and the superelement transformation of the analysis
// (kavul/kavul.h), which the readers share.
using kavul::KWIFND;
using kavul::KWRTRN;

}  // namespace zephran
