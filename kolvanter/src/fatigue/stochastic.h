// The stochastic (spectral) fatigue of a run: the environment tables that
// the set-up builds once per run from the wave directions, wave statistics,
// spectrum shapes and spreading functions, and the narrow-band damage and
// exceedance statistics of one sea state's stress response.
//
// Conventions: directions in radians, wave frequencies in rad/s, periods in
// s, life in years of 365 days; reals single precision unless double is
// said.  Indices held in the tables are 1-based.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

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
// The cycles N of a sea state of probability P over T years and, by OPTION,
// "STRESS" the most probable largest amplitude in RESULT(1) or "PROBEX" the
// expected number of amplitudes above each of the NL LEVELS.  Nothing is
// written when M0 is not above 1e-30.
void RAYEXC(std::string_view option, float m0, float m2, float p, float t, std::int32_t nl,
            std::span<const float> levels, std::span<float> result, float& n);

}  // namespace kolvanter::fatigue

namespace kolvanter::fatigue {

// ---- spectral damage of one hot spot -------------------------------------------------
// The response moments (m0, m1, m2, m4) of period pair J (1-based) to the
// transfer amplitudes H at the run's wave frequencies, by the trapezoidal
// rule over the grid; R receives the 201 response ordinates.
struct Moments {
  float m0 = 0.0f, m1 = 0.0f, m2 = 0.0f, m4 = 0.0f;
};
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
};
// Damage D (the part damage included) and stress cycles N over the life of
// a hot spot whose transfer amplitudes are H(f + NOMG (d - 1)) for
// frequency f and direction d, summed over the sea states of the
// environment.  Returns 0, or 1 when the rainflow simulation had no memory.
std::int32_t HotSpotDamage(const StochasticTables& t, std::span<const float> h, const HotSpotData& in,
                           float& d, float& n);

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
std::int32_t StochasticPositions(const DamageInput& in, const DamageOutputs& out, const StochasticTables& t,
                                 const RainflowSettings& rainflow, const std::function<int(int)>& nhot,
                                 const std::function<bool(int, int)>& active, const TransferFunctions& transfer);

}  // namespace kolvanter::fatigue
