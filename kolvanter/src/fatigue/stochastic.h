// The stochastic (spectral) fatigue of a run: the environment tables that
// the set-up builds once per run from the wave directions, wave statistics,
// spectrum shapes and spreading functions, and the narrow-band damage and
// exceedance statistics of one sea state's stress response.
//
// Conventions: directions in radians, wave frequencies in rad/s, periods in
// s, life in years of 365 days; reals single precision unless double is
// said.  Indices held in the tables are 1-based.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "envfat/efnum.h"
#include "kolvanter/src/fatigue/fatigue.h"
#include "kolvanter/src/transfer/kvfati.h"

namespace kolvanter::fatigue {

// The stochastic environment tables live in kvfati.
using transfer::kSecondsPerYear;
using transfer::kStoDirections;
using transfer::kStoFrequencies;
using transfer::kStoGrid;
using transfer::kStoPeriodPairs;
using transfer::kStoSeaStates;
using transfer::kStoSpreadPairs;
using transfer::kvfati;
using transfer::KvfatiResetForTest;
using transfer::PeriodPair;
using transfer::SeaStateRef;
using transfer::SpreadPair;
using transfer::StochasticTables;

// ---- narrow-band damage ------------------------------------------------------------
// The damage over T years of a sea state whose stress response has the
// moments M0, M1 (not read) and M2, for Rayleigh-distributed ranges on the
// SN curve PAR (10 values: m1, S12, -, log A1, m2, S23, -, log A2, m3,
// log A3).  STATUS 0 done, 1 done with an incomplete gamma taken as 0, -1
// no damage (D 0; reported unless the response is too small).
void DELDAM(float t, float m0, float m1, float m2, std::span<const float> par, float& d,
            std::int32_t& status);
// DELDAM in two steps for many sea states on one curve: the curve's case,
// the checks of its slope and intersection and its complete gamma values
// once, then the damage of each sea state (the same results and messages).
struct NarrowBandCurve {
  enum Kind { kA1, kA2, kB1, kB2, kC };
  bool usable = false;  // ten parameters given
  Kind kind = kA2;
  int refusal = 0;      // 1 a negative slope, 2 an intersection not above 0
  std::array<float, 3> slope{};
  float s12 = 0.0f, s23 = 0.0f;
  std::array<double, 3> lnA{}, gamma{};
  std::array<std::int32_t, 3> gammaCode{};
  std::array<int, 3> halves{-1, -1, -1};  // 2 m_k where it is a whole number from 0 to 64
  std::array<double, 3> inverseA{};       // 1 / A_k
  std::array<sealb::GammaOfA, 3> series;  // a_k = m_k / 2 + 1 for the series of Gamma(a_k, x)
};
NarrowBandCurve NarrowBandPrepare(std::span<const float> par);
// NarrowBandDamage and NarrowBandDamageInDouble give no damage (D 0) with
// this status, where DELDAM reports and gives -1, when the curve is refused
// for its slope or intersection or the gamma functions fail: the damage of
// the sea state cannot be known.  The curve's refusal is not reported, so
// that a caller of many sea states tells it once.
inline constexpr std::int32_t kNarrowBandRefused = -2;
// Why curve C is refused, as DELDAM reports it; empty when its slopes and
// intersections are sound.
std::string_view NarrowBandRefusal(const NarrowBandCurve& c);
void NarrowBandDamage(const NarrowBandCurve& c, float t, float m0, float m2, float& d, std::int32_t& status);
// The same from every incomplete gamma in double precision as EFGAMI gives
// it and every segment's weight sigma_R^m / A as exp(m ln sigma_R - ln A).
// NarrowBandDamage takes the quadrature range's gammas and the weights by
// products and roots where that gives the same single-precision damage,
// which it proves on each sea state (falling back to this evaluation where
// it cannot): both give the same damages and statuses to the bit.
void NarrowBandDamageInDouble(const NarrowBandCurve& c, float t, float m0, float m2, float& d,
                              std::int32_t& status);
// The cycles N of a sea state of probability P over T years and, by OPTION,
// "STRESS" the most probable largest amplitude in RESULT(1) or "PROBEX" the
// expected number of amplitudes above each of the NL LEVELS.  Nothing is
// written when M0 is not above 1e-30.
void RAYEXC(std::string_view option, float m0, float m2, float p, float t, std::int32_t nl,
            std::span<const float> levels, std::span<float> result, float& n);


// ---- fatigue data of the current position per load case ---------------------------
// All three work on kvfsar's current position IPOS.
// Whether the SCFs of the position depend on the load case: a position at
// a member end (within 0.0001) where member IMEM is a brace whose end is
// classified "LOADPATH" with two or more joint-type shares, or with one
// and "SCF INFLUENCE METHOD" 1 or more.  ENDS the member's end joints.
bool SCFINF(std::int32_t imem, std::span<const std::int32_t, 2> ends);
// The SN curves of the member read again, and the SCFs of the position for
// LOADCASE, its thickness factor in TCF, its hot spots and stress factors
// set up again; the other positions keep their SCFs, factors and hot
// spots.  IPOS is put back on every return.  Returns 0, or the status of
// the step that failed (reported there; the position's data are then
// partly set up and must not be used for this load case).
std::int32_t POSFAT(std::int32_t imem, std::int32_t loadCase, const ScfOutputs& scfs,
                    std::span<const float> partDamage, std::span<float> tcf);
// RESULT(h), h = 1 .. NHSCUR: the sum of the six stress contributions at
// hot spot h that the stress recovery left for the position.
void HSSSUM(std::span<float> result);

// ---- response moments in closed form ---------------------------------------------
// Double precision throughout.  The tables are flat, in the layouts below
// (first index fastest):
// - G1 and G2 (0:NMOM, 0:3): the complete gamma values of the spectrum and
//   the upper incomplete ones at the highest frequency;
// - G3 (1:NMOM+4, 1:NOMG): the upper incomplete values at every frequency;
// - C (0:3, 0:NOMG+1): the polynomial coefficients per interval, entry
//   NOMG+1 the tail above the highest frequency, entry 0 not used.
// OMEGA and Y run from element 0 (0.0) to NOMG.  A check failure (NOMG not
// below MXOMG, an order other than 1 for INTP, above 3 for the others, a moment order
// outside 0..NMOM) is a system error of the routine.
constexpr std::size_t GammaAt(int nmom, int i, int j) {
  return static_cast<std::size_t>(i) + static_cast<std::size_t>(nmom + 1) * static_cast<std::size_t>(j);
}
constexpr std::size_t FreqGammaAt(int nmom, int j, int k) {
  return static_cast<std::size_t>(j - 1) + static_cast<std::size_t>(nmom + 4) * static_cast<std::size_t>(k - 1);
}
constexpr std::size_t CoefAt(int q, int k) { return static_cast<std::size_t>(q) + 4 * static_cast<std::size_t>(k); }
// The gamma tables of the spectrum (L, N, B) over the frequencies OMEGA.
void GAMMAF(int nmom, int mxomg, int nomg, int npol, double l, double n, std::span<const double> omega,
            double b, std::span<double> g1, std::span<double> g2, std::span<double> g3);
// The differenced coefficients C of the squared amplitudes Y, with the
// tail exponent P (the spectrum's n).  Zero-width intervals add nothing
// when the run's frequencies have equal values.
void INTP(double p, int npol, int nomg, int mxomg, std::span<const double> omega, std::span<const double> y,
          std::span<double> c);
// The moment M of order I of the response of the spectrum (A, B, L, N) to
// the coefficients C, from the tables of GAMMAF.
void SPCLL(double& m, int i, int nmom, double l, double n, int npol, int nomg, int mxomg, double a, double b,
           std::span<const double> c, std::span<const double> g1, std::span<const double> g2,
           std::span<const double> g3);


// The stochastic run's closed form: moments 0 to 4, order 1.
inline constexpr int kRunMoments = 4;
// The response moments of a pair or a sea state.
struct Moments {
  float m0 = 0.0f, m1 = 0.0f, m2 = 0.0f, m4 = 0.0f;
};
// Whether pair P's moments come in closed form (its n not 0 when rounded).
bool ClosedFormShape(const PeriodPair& p);
// The closed-form tables of pair P over the NOMG run frequencies OMEGA
// (element 0 = 0.0), NOMG below kStoFrequencies.
void PairClosedForm(int nomg, std::span<const double> omega, PeriodPair& p);
// Moments 0, 1, 2 and 4 of pair P's response to the coefficients C of INTP
// (order 1, tail exponent the pair's n), as SPCLL gives them.
Moments PairClosedMoments(const PeriodPair& p, int nomg, std::span<const double> c);
}  // namespace kolvanter::fatigue

namespace kolvanter::fatigue {

// ---- spectral damage of one hot spot -------------------------------------------------
// The response moments (m0, m1, m2, m4) of period pair J (1-based) to the
// transfer amplitudes H at the run's wave frequencies, by the trapezoidal
// rule over the grid; R receives the 201 response ordinates.
Moments PairMoments(const StochasticTables& t, int j, std::span<const float> h, std::span<float> r);

// What the damage of one active hot spot needs beside the environment.
struct HotSpotData {
  float life = 0.0f;                // years: the fatigue life times the safety factor
  std::span<const float> snPar;     // the position's ten SN-curve values
  float thickness = 1.0f;           // the position's SN thickness factor
  float partDamage = 0.0f;          // damage already at the hot spot
  bool rainflow = false;            // "RAINFLOW OPTION" non-zero
  float rainflowStep = 0.0f;        // "RAINFLOW TIME STEPS"
  std::int32_t rainflowPower = 0;   // "RAINFLOW NOF STEPS"
  std::int32_t rainflowSeed = 0;    // "RAINFLOW SEED"
  // Told of every sea state that is not skipped: its number (from 1), its
  // moments before the thickness factor and its response Tz.
  std::function<void(int, const Moments&, float)> seaState;
};
// Damage D (the part damage included) and stress cycles N over the life of
// a hot spot whose transfer amplitudes are H(f + NOMG (d - 1)) for
// frequency f and direction d, summed over the sea states of the
// environment.  Returns 0, 1 when the rainflow simulation had no memory,
// kHotSpotNotFinite (D NaN, N 0) when an amplitude, a moment or a damage
// is not finite, or kHotSpotRefused (D NaN, N 0, not reported) when the
// narrow-band damage refuses a sea state (kNarrowBandRefused).
inline constexpr std::int32_t kHotSpotNotFinite = 2;
inline constexpr std::int32_t kHotSpotRefused = 3;
std::int32_t HotSpotDamage(const StochasticTables& t, std::span<const float> h, const HotSpotData& in,
                           float& d, float& n);
// The working arrays of HotSpotDamage and the SN curve it last prepared,
// kept by a caller that takes many hot spots so that, once they have
// grown to the environment, no hot spot allocates memory (the rainflow
// simulation aside).  The results are those of a fresh one.
struct HotSpotWork {
  std::vector<Moments> moments, combined;
  std::vector<bool> combinedDone;
  std::vector<float> spectra, h2, r;
  std::vector<double> y, c;
  std::vector<float> curvePar;  // the ten values CURVE was prepared from
  bool curveKnown = false;
  NarrowBandCurve curve;
};
std::int32_t HotSpotDamage(const StochasticTables& t, std::span<const float> h, const HotSpotData& in,
                           HotSpotWork& work, float& d, float& n);

// The hot-spot stress transfer amplitudes of position P: H(f + NOMG (d - 1)
// + NOMG NDIR (h - 1)) for frequency f, direction d and hot spot h.
// Returns 0, or the status that ends the member.
using TransferFunctions = std::function<std::int32_t(int p, std::span<float> h)>;
// The rainflow settings of a stochastic run.
struct RainflowSettings {
  bool on = false;
  float step = 0.0f;
  std::int32_t power = 0, seed = 0;
};
// The damage and cycles of the worst hot spot of every position of the
// member, from the transfer amplitudes that TRANSFER gives: a position
// whose text is "$NONE" gets hot spot 1, damage 0 and cycles 0; an inactive
// hot spot keeps its part damage and no cycles; the first hot spot of the
// largest damage is the worst.  ACTIVE(h, p) tells whether hot spot h of
// position p is checked, NHOT(p) the hot spots of position p.  Returns 0,
// or the first non-zero status of TRANSFER or of the damage (the outputs
// of the later positions then as they were).
// HOOKS are told of each position with a check before its transfer
// amplitudes, and of each active hot spot before its damage (where the
// sea-state hook of its data may be set) and after it.  The position loop
// runs on kvfsar's current position.
struct PositionHooks {
  std::function<void(int p)> start;
  std::function<void(int p, int k, HotSpotData& hot)> hotSpot;
  std::function<void(int p, int k, const HotSpotData& hot, float d, float n)> hotSpotDone;
};
std::int32_t StochasticPositions(const DamageInput& in, const DamageOutputs& out, const StochasticTables& t,
                                 const RainflowSettings& rainflow, const std::function<int(int)>& nhot,
                                 const std::function<bool(int, int)>& active, const TransferFunctions& transfer,
                                 const PositionHooks& hooks = {});

}  // namespace kolvanter::fatigue
