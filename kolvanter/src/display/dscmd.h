// The state of the display command, which lasts for as long as the program
// runs, and the drivers it hands each picture to: for the command and the
// library's tests.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "kolvanter/src/display/display.h"

namespace kolvanter::display {

// The display command's memory of the last picture and of every dialog.
struct Kcdisp {
  int kind = -1;  // the remembered display kind; below 1 nothing drawn yet
  bool stability = false;
  bool created = false;
  float modelSize = 0.0f;
  std::array<std::int32_t, 4> memflg{};
  std::array<std::int32_t, 5> jlbflg{};
  bool zaxis = false, diaValues = false;
  float diaLimit = 0.0f;
  std::array<std::int32_t, 6> buckling{};
  std::string premod = "Wireframe";
  float resol = 1.0f;
  std::string shape = "Overlay", shapeCase, periodCase, func = "LINEAR", shapeScaling = "Relative";
  float phase = 0.0f, shapeFactor = 1.0f;
  std::array<std::int32_t, 2> shpdat{0, -1};
  std::array<float, 2> shpscl{1.0f, 0.0f};
  std::string diaCase, diaComp = "MZ", diaScaling = "Relative";
  float diaFactor = 1.0f;
  std::array<std::int32_t, 2> diadat{-1, 6};
  std::array<float, 2> diascl{1.0f, 0.0f};
  std::string run, resultCase, loadOpt, parameter, range, rangeKey = "ABOVE";
  float lower = 0.8f, upper = 0.0f;
  std::int32_t iopt = 0, ipos = 0, ival = 0;
  bool legend = false;
};
inline Kcdisp kcdisp;
inline void KcdispResetForTest() { kcdisp = Kcdisp{}; }

// A presentation mode whose first character is "H" or "O" is the
// hidden-surface picture.
bool HiddenMode(std::string_view premod);

// Every joint of the current joint selection; IERR -1 when none was drawn.
void DSJSEL(Logicals memflg, Logicals jlbflg, std::int32_t& ierr);
// Every member of the current member selection, with its buckling
// parameters when STBFLG is set; IERR -1 when none was drawn or the walk
// stopped.
void DSMSEL(std::string_view premod, float resol, Logicals memflg, Logicals jlbflg,
            std::span<const std::int32_t, 2> shpdat, std::span<const float, 2> shpscl, bool stbflg,
            Logicals bucflg, bool zaxflg, std::int32_t& ierr);
// Every finite element of the results interface file, labelled with its
// external number (member names on) and its nodes' (joint names on).
void DSELEM(std::string_view premod, float resol, Logicals memflg, Logicals jlbflg, std::int32_t& ierr);
// A result diagram along every selected member; IERR -1 when one failed.
void DSDIAG(std::span<const std::int32_t, 2> diadat, Logicals memflg, Logicals jlbflg, bool diaval, float dgvlim,
            std::span<const float, 2> diascl, std::int32_t& ierr);
// The legend of the colour coding; LEGEND cleared when coding is off.
// The colour coding's legend; LIVES for a display of fatigue lives, whose
// bands are those of the design life over the life: the legend then
// gives the lives at the band limits.
void DSLEGD(std::int32_t& ierr, bool& legend, bool lives = false);
// One code-check row IARCHK drawn on its member, coloured and labelled by
// its usage factor (IVAL 0) or fatigue value (1 damage, 2 and 3 life) for
// RANGE ("ABOVE", "BELOW", "BETWEEN") and its limits.  IOPT 2 (named load
// case) and 3 (worst load case, IVAL -1) add the values at each check
// position.  ISTAT 0, -1 no row, -2 illegal member, -3 illegal load case.
void DSMCHK(std::int32_t iarchk, std::int32_t ival, Logicals memflg, Logicals jlbflg, bool llcnam,
            std::string_view range, float thrhi, float thrlo, std::span<const std::int32_t, 2> shpdat,
            std::span<const float, 2> shpscl, float resol, std::int32_t& istat, std::int32_t iopt = 0);
// The punch rows IARPCH (NPCH of them) of one joint's braces drawn on the
// joint, labelled and coloured by their usage factors; with NPCH 0 the first
// entry holds the joint, drawn without marks.  ISTAT 0, -1 a row -1, -2 to
// -4 an illegal brace, load case or joint, -5 rows of different joints.
void DSJPCH(std::string_view range, float thrlo, float thrhi, std::int32_t npch, std::span<const std::int32_t> iarpch,
            Logicals memflg, Logicals jlbflg, bool llcnam, std::int32_t& istat);
// The stored results of run RUNNAM on the selected members.  ISTAT 1 when
// nothing was drawn because the run or the load case is not there or the
// run has no results of each position (the message is given).
void DSPCCR(std::string_view runnam, std::string_view resnam, std::int32_t& iopt, std::int32_t ipos,
            std::int32_t ival, Logicals memflg, Logicals jlbflg, bool llcnam, float thrlo, std::string_view range,
            float thrhi, std::span<const std::int32_t, 2> shpdat, std::span<const float, 2> shpscl, float resol,
            std::int32_t& istat);

}  // namespace kolvanter::display
