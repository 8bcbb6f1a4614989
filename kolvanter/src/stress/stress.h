// Force-to-stress recovery of the current member: the stress factors of
// every stress point (hot spot) at every check position, prepared once per
// member by FRCSTR through the factor routine of the section type, and the
// stresses they give for the section forces of one load case.
//
// A force set has six components: 1 axial force N, 2 shear force Qy, 3
// shear force Qz, 4 torsional moment Mx, 5 bending moment My, 6 bending
// moment Mz (member axes).  A dynamic set holds twelve reals, the six real
// parts and then the six imaginary parts.  Kinds of a force set: "STA"
// static, "DYN" dynamic, "COM" static plus dynamic.  A phase of 10.0 or
// more asks for the worst phase.
//
// The factor area safac holds, per position i (1..300) and hot spot j
// (1..24), up to five plate parts p of six factors each: SFHS(6(p-1)+c, j,
// i) is the stress at the hot spot per unit value of force component c in
// part p.  NPRTHS(j, i) parts are evaluated at the hot spot, their numbers
// in IPRTHS(1..NPRTHS, j, i).  Only hot spots whose code-check flag is set
// get parts and factors; the entries of other hot spots keep what an
// earlier member left there and are never read.
//
// The per-position arrays of the callers are laid out as the access layer
// fills them: SGEO and SPRO 20 values per position (kvmpro), HSCOOR the (y,
// z) pairs of 24 hot spots per position, ICFL and IADD 24 flags per
// position.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "ds/src/dsfield.h"
#include "kolvanter/src/session/kvpara.h"

namespace kolvanter::stress {

inline constexpr int kPlateParts = 5;
inline constexpr int kPartsPerPoint = 3;

struct Safac {
  std::array<float, 30 * session::kMaxHotSpots * session::kMaxPositions> sfhs{};
  std::array<float, 6 * session::kMaxPositions> sfext{};
  std::array<float, session::kMaxPositions> sfhoop{};
  std::int32_t npossf = 0;
  std::array<std::int32_t, session::kMaxPositions> nhssf{};
  std::array<std::int32_t, session::kMaxHotSpots * session::kMaxPositions> nprths{};
  std::array<std::int32_t, kPartsPerPoint * session::kMaxHotSpots * session::kMaxPositions> iprths{};

  // 1-based accessors in the order of the area's fields.
  float& Hs(int k, int j, int i) { return sfhs[HsAt(k, j, i)]; }
  float& Ext(int c, int i) { return sfext[static_cast<std::size_t>((i - 1) * 6 + c - 1)]; }
  float& Hoop(int i) { return sfhoop[static_cast<std::size_t>(i - 1)]; }
  std::int32_t& Nhs(int i) { return nhssf[static_cast<std::size_t>(i - 1)]; }
  std::int32_t& Nparts(int j, int i) { return nprths[PointAt(j, i)]; }
  std::int32_t& Part(int m, int j, int i) {
    return iprths[PointAt(j, i) * kPartsPerPoint + static_cast<std::size_t>(m - 1)];
  }
  static constexpr std::size_t PointAt(int j, int i) {
    return static_cast<std::size_t>((i - 1) * session::kMaxHotSpots + (j - 1));
  }
  static constexpr std::size_t HsAt(int k, int j, int i) {
    return PointAt(j, i) * 30 + static_cast<std::size_t>(k - 1);
  }
};
inline Safac safac;

// The position and force fields of the current member that the member
// loops hand to the recovery (one member at a time).
struct Kvfsar {
  std::int32_t npos = 0;
  std::int32_t ipos = 0;
  std::array<float, session::kMaxPositions> posrel{};
  std::array<std::int32_t, session::kMaxPositions> ielem{};
  std::array<float, session::kMaxPositions> xi{};
  std::array<char, 8 * session::kMaxPositions> sectyp{};
  std::array<std::int32_t, session::kMaxPositions> nhspos{};
  std::array<float, 2 * session::kMaxHotSpots * session::kMaxPositions> hscoor{};
  std::array<std::int32_t, session::kMaxHotSpots * session::kMaxPositions> icfl{};
  std::array<std::int32_t, session::kMaxHotSpots * session::kMaxPositions> iadd{};
  std::array<float, 6 * session::kMaxPositions> pfrc{};
  std::array<float, 12 * session::kMaxPositions> pfrc2{};
  std::int32_t kcomp = 0;
  float phase = 0.0f;
  std::array<float, 3> pres{};
  std::array<float, 50> phlist{};
  std::array<char, 3> fkind{'S', 'T', 'A'};
  std::int32_t nstrp = 0;
  std::array<float, 6> stnom{};
  std::array<float, 6 * session::kMaxHotSpots> stpnt{};
  std::array<float, 7> stnor{};
  std::array<float, 7> stequ{};
  std::array<float, 8> stpha{};
  std::array<std::int32_t, 2> ipnt{};
};
inline Kvfsar kvfsar;

// The hydrostatic data of the current member (kvwpre), which the member
// driver fills and the code stresses take the pressure from.
struct Kvwpre {
  std::array<float, session::kMaxPositions> hpres{};   // pressure per position
  std::array<float, session::kMaxPositions> hdepth{};  // depth below the water plane, with the wave head
  std::array<float, 4> wpldef{};       // the water plane n.x = d
};
inline Kvwpre kvwpre;

inline void StressResetForTest() {
  safac = Safac{};
  kvfsar = Kvfsar{};
  kvwpre = Kvwpre{};
}

// Index helpers of the callers' per-position arrays (1-based arguments).
constexpr std::size_t SecAt(int k, int i) { return static_cast<std::size_t>((i - 1) * session::kVectorLength + k - 1); }
constexpr std::size_t HscAt(int c, int j, int i) {
  return (static_cast<std::size_t>(i - 1) * session::kMaxHotSpots + static_cast<std::size_t>(j - 1)) * 2 +
         static_cast<std::size_t>(c - 1);
}
constexpr std::size_t FlagAt(int j, int i) { return static_cast<std::size_t>((i - 1) * session::kMaxHotSpots + j - 1); }

// ---- stress factors per section type ------------------------------------------------
// Each fills the factors of position IPOS from the section vectors SGEO
// and SPRO, the hot-spot count NHS, the hot-spot coordinates HSCOOR and
// the code-check flags ICFL.  SFLSEC sets ISTAT -1 (and writes nothing)
// for a section whose web lies in the positive local y-direction, else 0.
using SectionSpan = std::span<const float>;
using FlagSpan = std::span<const std::int32_t>;
void SFGENB(int ipos, SectionSpan sgeo, SectionSpan spro, int nhs, SectionSpan hscoor, FlagSpan icfl);
void SFBOX(int ipos, SectionSpan sgeo, SectionSpan spro, int nhs, SectionSpan hscoor, FlagSpan icfl);
void SFCHAN(int ipos, SectionSpan sgeo, SectionSpan spro, int nhs, SectionSpan hscoor, FlagSpan icfl);
void SFIORH(int ipos, SectionSpan sgeo, SectionSpan spro, int nhs, SectionSpan hscoor, FlagSpan icfl);
void SFLSEC(int ipos, SectionSpan sgeo, SectionSpan spro, int nhs, SectionSpan hscoor, FlagSpan icfl,
            std::int32_t& istat);
void SFPIPE(int ipos, SectionSpan sgeo, SectionSpan spro, int nhs, SectionSpan hscoor, FlagSpan icfl);
void SFUSYI(int ipos, SectionSpan sgeo, SectionSpan spro, int nhs, SectionSpan hscoor, FlagSpan icfl);
void SFDOBO(int ipos, SectionSpan sgeo, SectionSpan spro, int nhs, SectionSpan hscoor, FlagSpan icfl);
void SFBARM(int ipos, SectionSpan sgeo, SectionSpan spro, int nhs, SectionSpan hscoor, FlagSpan icfl);
// The general beam's routine under its other name.
inline constexpr auto SFBEAM = &SFGENB;

// The factors of every position of the member (SECTYP one 8-character
// type per position), or, with ISTAT above 100 on entry, of position
// ISTAT-100 alone.  ISTAT 0 done, -1 a position whose section has no
// factor routine (reported; positions after it are not prepared).
void FRCSTR(ds::DsTexts sectyp, SectionSpan sgeo, SectionSpan spro, int npos, FlagSpan nhspos,
            SectionSpan hscoor, FlagSpan icfl, std::int32_t& istat);

// The shear factors of the flange point 2 and the web point 8 of an
// L-section at position IPOS rewritten for the bending moments of the
// static force set FORCE.
void SHRFAC(int ipos, SectionSpan sgeo, SectionSpan spro, std::span<const float> force);

// ---- stress leaves ---------------------------------------------------------------------
// The extreme-fibre stress of each force component (SEXT, 6) and, for the
// dynamic kinds, its phase in PH(3..8).
void STREXT(int ipos, std::string_view cmode, float phase, std::span<const float> fstat,
            std::span<const float> fdyn, std::span<float> sext, std::span<float> ph);
// The hoop (PSTR 3), normal (SNORM 9) and shear (SSHR 9) parts at hot
// spot JHS in plate part IPART: static, dynamic real and dynamic imaginary
// groups of three.
void STRCMP(int ipos, int jhs, int ipart, std::string_view sectyp, std::string_view cmode,
            std::span<const float> press, std::span<const float> fstat, std::span<const float> fdyn,
            std::span<const std::int32_t> iadd, std::span<float> pstr, std::span<float> snorm,
            std::span<float> sshr);
// The equivalent stress of the parts; PH1 the phase to evaluate the
// components at, PH2 the phase reported.
void STREQV(std::string_view cmode, float phase, std::span<const float> pstr, std::span<const float> snorm,
            std::span<const float> sshr, float& seq, float& ph1, float& ph2);
// The normal stress of the parts; KSIGN 1 the largest tension, -1 the
// largest compression, 0 the largest magnitude.
void STRNOR(std::string_view cmode, float phase, std::span<const float> snorm, int ksign, float& snor,
            float& ph1, float& ph2);
inline constexpr auto STRNOM = &STREXT;
inline constexpr auto STRPTC = &STRCMP;
inline constexpr auto STRNRM = &STRNOR;
// The index (from 1) of the first largest, largest absolute, smallest of
// the first N values; 1 when N is below 1.
int IDXMAX(std::span<const float> a, int n);
int IDXAMX(std::span<const float> a, int n);
int IDXMIN(std::span<const float> a, int n);

// The stresses of one load case at position IPOS: SELECTION "MAX"
// (nominal stresses only), "EQU", "NOR" or "ALL"; KSIGN as for STRNOR;
// KCOMB 1 chooses the normal point of a "COM" set by the largest absolute
// value, any other value by the smallest value.  Out: NPNT the stress
// points, NOMINAL (6), per-point components POINTS6 (6 x 24, those of each
// point's largest equivalent stress), the normal and equivalent results (7
// each: components at the point, then the stress), PHASES (8: equivalent,
// normal, the six nominal) and IPNT (2: equivalent point, normal point; 0
// when no point qualifies for a sign selection).
void STRCAL(int ipos, std::string_view sectyp, std::string_view selection, std::string_view kind, float phase,
            std::span<const float> pres, std::span<const float> fstat, std::span<const float> fdyn,
            std::span<const std::int32_t> iadd, FlagSpan icfl, int ksign, int kcomb, std::int32_t& npnt,
            std::span<float> nominal, std::span<float> points6, std::span<float> normal,
            std::span<float> equivalent, std::span<float> phases, std::span<std::int32_t> ipnt);

// The hot-spot stresses of the dynamic force set FDYN (12) at position
// IPOS (section type SECTYP, IADD its 24 ways of adding the shear parts)
// at the two fixed phases PHASES (below 10): for each stress point K of the
// position the sum of its six components, as STRCAL gives them for the
// kind "DYN" in POINTS6, into SUMS1(K) and SUMS2(K); 0 at a point whose
// code-check flag in ICFL is off.  The parts of each point are formed once
// for both phases.  Returns the number of stress points of the position
// (at most the first 24 written); 0 when it has none, and nothing written.
std::int32_t HotSpotPhaseSums(int ipos, std::string_view sectyp, std::span<const float> fdyn,
                              std::span<const std::int32_t> iadd, FlagSpan icfl, std::span<const float, 2> phases,
                              std::span<float> sums1, std::span<float> sums2);

// ---- the code stresses of the checks: the current member at a position and phase -----------------------------------------
// The stresses at position JPOS for phase JPHASE (0 or less: no phase, the
// dynamic amplitude) into STRS (7): HSPEC "MAX" the extreme-fibre stress
// of each component (STRS(7) untouched), "EQU" or "NOR" the components at
// the point of largest equivalent or normal stress with that stress, or a
// stress point by number (its first two characters; STRS(7) the sum of the
// normal parts).  CKIND is the alternative of a static-plus-amplitude case.
// A stress point that is no number or outside the position's points ends
// the program.  IPNT receives the governing points of EQU and NOR.
void CODSTR(std::string_view ckind, int jpos, std::string_view hspec, int jphase,
            std::span<float> strs, std::span<std::int32_t> ipnt);
// The six section forces of position JPOS at phase JPHASE (a valid phase
// index).
void PHSFRC(int jpos, int jphase, std::span<float> fsec);

// Six printable values (and the phase of each in PARAMS) of one point's
// stored parts of result kind KIND (0 real, 1 complex, 2 static plus
// complex, 3 static plus amplitude, 4 sign-less) for the alternative ALT.
void PRIALT(std::string_view alt, int kind, std::span<const float> stat,
            std::span<const float> dyn, std::span<float> values, std::span<float> params);

// ---- beam interpolation ----------------------------------------------------------------
// The interpolation functions at XI (-1..1) of an element of length L:
// MODE "RIG" rigid-body part, "REL" the part relative to it, else total.
void BMSHPF(float xi, float l, std::string_view mode, std::span<float> nlin, std::span<float> dher,
            std::span<float> her);
// The six displacements and rotations at the position from the twelve
// local end values U.
void BMDEFL(std::span<const float> u, std::span<const float> nlin, std::span<const float> dher,
            std::span<const float> her, std::span<float> d);
// The deflection at XI of the global end values UR (12, real result) and
// UC (24, complex: per end six real then six imaginary values); T the
// direction cosines (3 x 3 by columns: column k local axis k); ICPX 0 real
// only, 1 complex only, else both.  CSYS "GLO" returns global values, else
// local ones.
void BMPDIS(std::string_view csys, std::string_view mode, float xi, float l, std::span<const float> t,
            std::span<const float> ur, std::span<const float> uc, int icpx, std::span<float> dr,
            std::span<float> dc);
inline constexpr auto ELMDFL = &BMPDIS;
// VECTORS 3-vectors of V turned from global into local axes with the
// direction cosines T (3 x 3 by columns: column k local axis k).
void TurnToLocal(std::span<const float> t, std::span<float> v, int vectors);
// The normal (P2 - P1) x (P3 - P1), of unit length unless it is shorter
// than 1e-10.
void PLNNRM(std::span<const float> p1, std::span<const float> p2, std::span<const float> p3,
            std::span<float> n);

}  // namespace kolvanter::stress
