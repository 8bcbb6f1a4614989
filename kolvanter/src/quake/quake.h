// The earthquake run: a response-spectrum analysis over the mode shapes of
// the model database.  Its product is one new result case named after the
// run (limit state "QUAKE ", RES.CAL 10), whose results the program keeps
// in the model database: the combined section forces of the members at
// their result positions (table FRC) or the combined motions of the joints
// (DIS, VEL, ACC), in the superelement's directory.
//
// A computed result case is marked by RES.RIF = -(its superelement's
// directory) and RES.IRS = -(its own record address); RES.IRS is the first
// half of the key of each of its rows:
//   FRC.KEY (irs, element), FRC.POS the element-local coordinates (-1 at
//   the element's first node, +1 at its second) of the positions stored,
//   in the order first stored, FRC.VEC 6 values (N, Qy, Qz, Mx, My, Mz) per
//   position for RES.CPX 0, 12 for RES.CPX 1;
//   DIS/VEL/ACC.KEY (irs, node), .VEC 6 (or 12) values.
// A row holds at most session::kMaxPositions coordinates and kRowValues values.
//
// Frequencies are angular throughout and every value is single precision.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "kolvanter/src/session/kvpara.h"
#include "startup/text/ftext.h"

namespace kolvanter::quake {

inline constexpr std::int32_t kMaxModes = 1001;
inline constexpr std::int32_t kRowValues = 2000;

// The mode table and the direction table of a run.  Mode i (from 1, in the
// order of the mode-shape selection) has the angular frequency omega(i)
// and the participation factors gamma(i, 1..6); direction d (1 X, 2 Y, 3 Z)
// takes part when its flag is not blank, and then has the scaled spectral
// ordinate s(i, d), the damping xi(i, d) at each mode and the kind words of
// its spectrum and damping function.
struct QuakeTables {
  std::int32_t n = 0;
  std::vector<float> omegas = std::vector<float>(kMaxModes, 0.0f);
  std::vector<float> gammas = std::vector<float>(6 * kMaxModes, 0.0f);  // by columns
  std::vector<float> spectra = std::vector<float>(3 * kMaxModes, 0.0f);
  std::vector<float> dampings = std::vector<float>(3 * kMaxModes, 0.0f);
  std::array<char, 3> flags{' ', ' ', ' '};
  std::array<strlib::FText<12>, 3> spcKind, dmpKind;

  static std::size_t At(std::int32_t i, std::int32_t d) {
    return static_cast<std::size_t>((d - 1) * kMaxModes + (i - 1));
  }
  float& omega(std::int32_t i) { return omegas[static_cast<std::size_t>(i - 1)]; }
  float omega(std::int32_t i) const { return omegas[static_cast<std::size_t>(i - 1)]; }
  float& gamma(std::int32_t i, std::int32_t c) { return gammas[At(i, c)]; }
  float gamma(std::int32_t i, std::int32_t c) const { return gammas[At(i, c)]; }
  float& s(std::int32_t i, std::int32_t d) { return spectra[At(i, d)]; }
  float s(std::int32_t i, std::int32_t d) const { return spectra[At(i, d)]; }
  float& xi(std::int32_t i, std::int32_t d) { return dampings[At(i, d)]; }
  float xi(std::int32_t i, std::int32_t d) const { return dampings[At(i, d)]; }
  bool active(std::int32_t d) const { return flags[static_cast<std::size_t>(d - 1)] != ' '; }
};

// The correlation coefficient RHO of two modes of angular frequencies WI,
// WJ and damping ratios XII, XIJ; 1 for frequencies within 1e-8.
void CQCCOR(float wi, float wj, float xii, float xij, float& rho);

// The combined peak values of M responses (components, for members of
// every position) over modes and directions by METHOD ("SRSS", "ABS",
// "NRL", "CQC", "APIC"; any other gives 0).  The terms of one mode are
// AMP(d) * r(k) for the directions d taking part; CQC and APIC take every
// ordered pair of modes (i, j), a direction contributing only where its
// coefficient RHO(d) is at least 0.1.  Every result is a magnitude.
class ModalCombination {
 public:
  ModalCombination(std::string_view method, std::size_t m);
  // CQC and APIC work on pairs of modes.
  bool pairs() const { return kind_ == Kind::Cqc || kind_ == Kind::Apic; }
  void addMode(std::span<const float, 3> amp, std::span<const float> r);
  void addPair(std::span<const float, 3> rho, std::span<const float, 3> ampI,
               std::span<const float, 3> ampJ, std::span<const float> ri, std::span<const float> rj);
  void result(std::span<float> out) const;

 private:
  enum class Kind { None, Srss, Abs, Nrl, Cqc, Apic };
  Kind kind_ = Kind::None;
  std::size_t m_ = 0;
  std::vector<float> q_, max_;
  std::array<std::vector<float>, 3> dir_;
};

// The combination of a run over the members (EQUMEM, output "FORCE" or
// "STRESS") or the joints (EQUJNT, "DISPLACEMENT", "VELOCITY" or
// "ACCELERATION") of the selections named: creates the result case RUN
// (text TEXT), stores its rows and appends it to the load set of the
// setting "LOADSET".  STATUS 0 done; otherwise the failure has been
// reported and the result case with the rows stored so far removed again.
void EQUMEM(std::string_view modes, std::string_view members, std::string_view run,
            std::string_view text, std::string_view method, std::string_view type,
            const QuakeTables& t, std::int32_t& status);
void EQUJNT(std::string_view modes, std::string_view joints, std::string_view run,
            std::string_view text, std::string_view method, std::string_view type,
            const QuakeTables& t, std::int32_t& status);

// The forces of one member (NPOS positions: element and element-local
// coordinate each) for the computed result case (RIF, IRS): VALUES 6 per
// position for a real case, CVALUES 12 for a complex one.  A position of
// an element whose row exists already takes the slot of its coordinate.
// STATUS 0 stored; left as it was when RIF is not negative (refused,
// reported); otherwise the database status or -1 (reported).
void KVPBLC(std::int32_t npos, std::span<const std::int32_t> elements,
            std::span<const float> coords, std::int32_t rif, std::int32_t irs,
            std::span<const float> values, std::span<const float> cvalues, std::int32_t& status);
// The motion of NODE (MTYPE 1 displacement, 2 velocity, 3 acceleration)
// for the computed result case; a row stored before is overwritten.
// STATUS as for KVPBLC, -1 for another MTYPE.
void KVPBND(std::int32_t node, std::int32_t mtype, std::int32_t rif, std::int32_t irs,
            std::span<const float> values, std::span<const float> cvalues, std::int32_t& status);

// The remembered result case and field handles (tests).
// The earthquake run body: the run of the Run menu's earthquake dialog
// over the current mode-shape and member or joint selections.
void RUNEQK();
// RUNEQK as the Run command's body for earthquake checks.
void InstallEarthquakeRun();

void QuakeResetForTest();

}  // namespace kolvanter::quake
