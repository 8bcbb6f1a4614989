// The environment and fatigue library's curve displays, drawn on the graph
// display "SEALB GRAPH" of the drawing library: SN curves with their
// segment end points, a wave spreading function over the relative wave
// direction, wave spectra over angular frequency, period or wave length,
// and earthquake response spectra.
//
// Each drawing routine returns STATUS 0 when all was drawn, a positive
// count of names told and skipped, or -1 when nothing was drawn or the
// graph could not be drawn.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace sealb {

// Prepares the displays "SEALB GRAPH" and "SEALB PHASE" and begins drawing
// the first; STATUS 0, or 1 when the displays or the drawing fail, the
// user told which routine of the drawing library failed.
void EFDIGR(std::int32_t& status);
// The N SN curves NAMES (16 characters each, end to end).
void EFDISN(std::int32_t n, std::string_view names, std::int32_t& status);
// Spreading function NAME (8 characters), a cosine power one at SPACING
// degrees.
void EFDISF(std::string_view name, float spacing, std::int32_t& status);
// The N wave spectra NAMES (8 characters each) over the abscissa of the
// setting "ABSCISSA AXIS".
void EFDIWS(std::int32_t n, std::string_view names, std::int32_t& status);
// The N earthquake spectra NAMES (8 characters each).
void EFDIQS(std::int32_t n, std::string_view names, std::int32_t& status);

// The library's display command (the Display dialogs of SN curves, wave
// spectra, spreading functions, wave statistics and earthquake spectra).
// An accepted display that was drawn is recorded in the settings "DISPLAY
// ACTION" and "DISPLAY ORIGIN" ("SEALB"), with the names shown in "DISPLAY
// ID Name", "DISPLAY ID Space" and "DISPLAY ID Mname", so that EFCPLO can
// repeat it.  STATUS 0 done, 1 not done.
void EFCDIS(std::string_view action, int& status);

// The displays' state for the session: whether both displays exist, and
// the RYX group the sorted SN-curve display read last (empty before).
struct EfDisplayArea {
  bool displays = false;
  std::string group;
};
inline EfDisplayArea efdisplays;

// Back to the state at program start (tests).
void EfDisplayResetForTest();

}  // namespace sealb
