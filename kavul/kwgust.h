// The wind field of the buffeting analysis: the gust spectra of the three
// gust components, their frequency bands and reference peaks, the
// coherence of the wind-loaded nodes, the load spectra and spectral
// moments of the analysis joints, and the buffeting kernel of one wind
// direction with its modal band integrals and coherence block lists.
//
// The area KavulGust (one instance kavulGust) holds what these routines
// share between calls:
// - the run parameters that the wind module binds at the run set-up
//   (turbulence length scale, ground roughness, coherence constant and
//   limit, damping ratio, cut-off ratios and load scale);
// - the wind profile that the kernel copies from the first static
//   wind-load case of the run;
// - the wind parameters of the current point, state and gust term
//   (WSPARC items 1 to 6), the band limits and reference peak of the
//   current spectrum;
// - the arrays the kernel builds for the per-joint damage step.
// All reals are single precision; the root finder, the band limits, the
// quadrature and the moments work in double and round their results.
#pragma once

#include <array>
#include <complex>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "kavul/kavul.h"

namespace kavul {

// A list of pairs of wind-loaded nodes (packed indices) that a thread of
// the run makes.
using KwPairList = std::vector<std::uint32_t, KwOwnPages<std::uint32_t>>;

struct KavulGust {
  // ---- run parameters (bound at the run set-up) -----------------------------------------
  float XLU = 0.0f;     // turbulence length scale of the along-wind spectrum
  float ROUGH = 0.0f;   // ground roughness (kappa)
  float CCOH = 0.0f;    // coherence constant of the KAVUL and Davenport models
  float EPSCOH = 0.0f;  // limit on the coherence effect, clamped to [1e-20, 1]
  float DAMPR = 0.0f;   // ratio of total to critical damping
  float SPCUT = 100.0f, SPCUTN = 100.0f;  // band cut-off ratios (NPD: SPCUTN)
  float WSCAL = 1.0f;                     // wind load scale constant

  // ---- wind profile of the run (first static wind-load case) ------------------------------
  float UMEAN = 0.0f, HEXP = 0.0f, WPROF = 0.0f, GUSTF = 0.0f, WSCAL2 = 0.0f;

  // ---- current point, wind state and gust term ---------------------------------------------
  std::array<float, 7> WSPARC{};  // items 1 ... 6: A, L', VFAC, B, D, C
  float VFAC = 0.0f, SLFAC = 0.0f, WSCUR = 0.0f, U10R = 0.0f;
  int IWSPD = 0;
  float RATE1 = 0.0f, RATE2 = 0.0f, ZCFREQ = 0.0f;  // band limits and reference peak, Hz

  // ---- kernel arrays -----------------------------------------------------------------------------
  int MXBLK = 0, MXRET = 0;
  KArray<float> MODBND;           // (3,NMODE): eigenfrequency, band edges in Hz
  KArray<std::int32_t> NCOHR;     // (NMDOF,NFRQ,NCOH)
  KArray<std::int32_t> NBLK;      // (2,NFRQ,NCOH): blocks, retained entries
  // The blocks of each column: (N,NFRQ,NCOH), N at least MXBLK (the most
  // blocks any column holds), zeros past a column's NBLK(1) blocks.
  // Shared with the workers, which read them only (KwWorkersRead).
  KArray<float, KwWorkersRead<float>> BLKCOH;                // coherence of each block
  KArray<std::int32_t, KwWorkersRead<std::int32_t>> BLKSIZ;  // load components of each block
  KArray<std::int32_t, KwWorkersRead<std::int32_t>> BLKCOL;  // first load component of each block
  // The modal quadratic forms of the columns (frequency point, coherence
  // matrix, gust component), folded with their mode's mode-pair matrix and
  // packed (NMODE (NMODE + 1) / 2 each), formed for the block lists and
  // mode-pair matrices in hand and the load slots from MCQSLC; MCQOK false
  // once the block lists are built again.
  std::vector<std::vector<double>> MCQFRM;
  int MCQSLC = -1;
  bool MCQOK = false;
  // The pairs off the diagonal (packed index less 1, ascending) that the
  // coherence just formed (in COHMAT or apart) may hold above 0, per
  // matrix k and wind state st at (k - 1) NWSPD + st - 1, for columns 1 to
  // NMODE NWSPD of matrices 1 to NCOH; every other pair of those columns
  // is 0.  Valid from the coherence of a direction to its block lists only
  // (COHKOK).  Each list on pages of its own (it is made by a thread of
  // the run, see KwOwnPages).
  std::vector<KwPairList> COHKEP;
  int COHKNM = 0, COHKNS = 0, COHKNW = 0;
  bool COHKOK = false;
  // Where the coherence's columns cover COHMAT whole, they are kept here
  // instead of in COHMAT, which is then not written: the coherence of each
  // kept pair of matrix k, wind state st and mode m, in the order of
  // COHKEP, from COHKVA((k - 1) NWSPD + st - 1) + (m - 1) times the
  // state's kept pairs on; a diagonal pair of packed index up to COHKHL
  // holds 1, every other pair 0.  Valid with COHKEP (COHKVOK).  The
  // matrix of every pair in every column grows with the square of the
  // wind-loaded nodes, and only the kept pairs are read.
  std::vector<float, KwOwnPages<float>> COHKVL;
  std::vector<std::size_t> COHKVA;
  std::size_t COHKHL = 0;
  bool COHKVOK = false;
};
inline KavulGust kavulGust;

// Back to the state at program start.
void KavulGustResetForTest();

// ---- gust spectra, band limits, coherence --------------------------------------------------
// The spectrum ordinate (Hz^-1 scaled by the roughness) of gust term IGUST
// at frequency F with the current WSPARC; 0 at F = 0 and for a term or
// spectrum code that is not known.
float KWGSPC(float f);
// RATE1, RATE2 and ZCFREQ of the current spectrum.  Returns 0, or 1 when
// no positive real root gives a band limit (the limits then are not
// usable and the caller reports it).
int KWSLIM();
// The roots of the polynomial of degree M with coefficients XCOF (XCOF[i]
// multiplies x^i); COF is work of M + 1 values.  IER 0 good, 1 M below 1
// (or arrays too short), 2 M above 36, 3 no convergence after 5 starts,
// 4 leading coefficient 0.
void KWPRTS(std::span<const double> xcof, std::span<double> cof, int m, std::span<double> rootr,
            std::span<double> rooti, int& ier);
// One step of the upper-limit iteration of the Harris band.
double FUN(double x, double r);
// The coherence matrices of the wind-loaded nodes for the wind direction
// ANGLE (degrees) and, in the run's first direction, the load spectra and
// moments of the analysis joints.  IERR 0, or 1 after a reported error.
void KWSPCO(float angle, int& ierr);
// The kept pairs of the direction's coherence and their values given up
// (COHKEP, COHKVL): valid up to its block lists only.
void KwLetKeptPairsGo();
// The coherence of pair PAIR (packed, from 1) in column C of matrix K as
// the direction's coherence (KWSPCO) left it, in COHMAT or kept apart
// (COHKVOK), until its block lists are made.
float KwCoherenceOf(int pair, int c, int k);

// ---- load spectra and moments --------------------------------------------------------------------
// The load spectrum SLFAC x KWGSPC(F) of the current term, state and joint.
float KWLSPC(float f);
// The moments of order 0, 2 and 4 of the load spectrum between FLO and
// FHI (Hz); non-positive limits give a line on the output unit and leave
// the moments unchanged.
void KWMOMS(double flo, double fhi, double& xm0, double& xm2, double& xm4);
// The 32-point Gauss-Legendre rule of F on [A, B].
void KWGAUS(double a, double b, const std::function<double(double)>& f, double& res);
// Integrands in t = log10(f) of the moments of order 0, 2 and 4.
float KWIM0(double t);
float KWIM2(double t);
float KWIM4(double t);

// ---- buffeting kernel ----------------------------------------------------------------------------------
// The buffeting kernel of the wind direction ANGLE (degrees).  STATUS 0,
// 1 after a reported error of the wind field, -6 after a reported memory
// shortage.
void KWBUFK(float angle, int& status);
// The band integral from WLO to WHI (rad/s) of H_a conj(H_b) / (2 pi), with
// H_n(w) = 1 / (wn^2 - w^2 + i DAMPR wn^2), WA and WB the modal circular
// frequencies.
float KWHINT(float wlo, float whi, float wa, float wb);
// The antiderivative in X of 1 / ((X^2 - A^2)(X^2 - B^2)).
void KWHANT(std::complex<float>& res, std::complex<float> a, std::complex<float> b, float x);

}  // namespace kavul
