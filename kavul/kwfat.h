// Internal to the analysis.  The damage step of the buffeting run and its
// reports: the static contribution and modal variances of one hot spot per
// wind state, the SN damage with the closed-form expected damage of
// Rayleigh stress ranges, the summary of life consumed, the modal coherence
// terms of a hot spot and the element lookup of a brace, the gust-component
// headings, the damage tables and worst-damage lists, the fatigue lives
// file and the dump of hot-spot stresses and stress spectra.
//
// The area KavulFat (one instance kavulFat) holds what these routines share
// between calls and hand to the tables and the dump:
// - the current wind state (IWSPD2, DRGSQ) and the response values that the
//   static contribution fills per state (BGM*, RSM*, SPM*, RATEAV, BGMX);
// - the SN curve of the current position (SNPAR and SNTHK at 1 ... 10 and
//   1 ... 3, rewritten on every call of FAT2, from the curves kept in the
//   run in hand when the same one was read before: KwKeepSnCurves);
// - the stored spectrum values and modal variances per hot spot, gust
//   component and wind state (STRES7, STRESM), read by the dump;
// - the life consumed per direction at the last hot spot of each direction
//   (DMGDIR), which the summary of a later hot spot adds up over the run's
//   directions, and the arrays of the combination of the gust components
//   (SIGBG, FRQBG, MVARC, DMGALG);
// - the brace in hand (EBRACE).  (The assigned-SCF rule codes of the lives
//   file are kavulVortex.assignedScf, shared with the vortex-shedding run.)
// Arrays are 1-based; STRESM is kept (16, 3, NWSPD, NMODE), hot spot first,
// as the dump reads it.
#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <span>
#include <string_view>
#include <tuple>
#include <vector>

#include "startup/text/ftext.h"
#include "kavul/kavul.h"

namespace kavul {

// Seconds of a year in the damage of the mode groups (365.25 days), and the
// factor of the background damage, which the analysis takes ten times as
// large.
inline constexpr double kYearSeconds = 31557600.0;
inline constexpr double kBackgroundYearFactor = 315576000.0;

struct KavulFat {
  // ---- current wind state and response values --------------------------------------
  int IWSPD2 = 0, IERRW = 0, IDIRW = 1;
  float DRGSQ = 0.0f, RNDIR = 1.0f;
  float RATEAV = 0.0f, BGMX = 0.0f, BGM0 = 0.0f, BGM2 = 0.0f, BGM4 = 0.0f;
  float RSM0 = 0.0f, RSM2 = 0.0f, RSM4 = 0.0f, SPM0 = 0.0f, SPM2 = 0.0f, SPM4 = 0.0f;

  // ---- SN curve of the current position -----------------------------------------------
  std::array<float, 11> SNPAR{};  // 1 ... 10
  std::array<float, 4> SNTHK{};   // 1 ... 3

  // ---- results of the states and directions ----------------------------------------------
  std::array<float, kMaxDirs + 1> DMGDIR{};  // booked by KwBookDirectionLife
  KArray<float> MODVAR;         // (NMODE)
  KArray<float> STRES7;         // (7,16,3,NWSPD)
  KArray<float> STRESM;         // (16,3,NWSPD,NMODE)
  KArray<float> SIGBG, FRQBG;   // (NWSPD,3)
  KArray<float> MVARC;          // (NMODE,NWSPD,3)
  KArray<float> DMGALG, FRQWS;  // (NWSPD)
  KArray<float> FRQT;           // (NMODE+1)
  KArray<std::int32_t> MODLST;  // (NMODE): the last mode of each mode's group; k when not bound

  // ---- the brace in hand and the lives file ------------------------------------------------
  std::array<int, 5> EBRACE{};  // joint node, other end node, element number, element index

  // ---- the dump: its unit, the lines written in the run and the print ranges -------------------
  // (set by the stress print command; until then every direction, joint,
  // plane and hot spot)
  int IUWDMP = 37, NDMPLN = 50;
  int IPWDF = 1, IPWDL = kMaxDirs, IPJNF = 0, IPJNL = std::numeric_limits<int>::max(), IPPLF = 1,
      IPPLL = kMaxPlanes, IPHSF = 1, IPHSL = 16;
};
inline KavulFat kavulFat;

// An SN curve as FAT2 reads it for a member: what the read depends on
// (the curve's name, the member's Young's modulus and wall thickness and
// the model's unit length, the numbers by their bits) and what it gives
// (SNPAR 1 ... 10, SNTHK 1 ... 3 and the thickness factor).
struct SnCurveKey {
  strlib::FText<16> name;
  std::uint32_t modulus = 0, wall = 0, unitf = 0;
  friend auto operator<=>(const SnCurveKey& a, const SnCurveKey& b) {
    if (const auto c = a.name.view() <=> b.name.view(); c != 0) return c;
    return std::tie(a.modulus, a.wall, a.unitf) <=> std::tie(b.modulus, b.wall, b.unitf);
  }
  friend bool operator==(const SnCurveKey& a, const SnCurveKey& b) { return (a <=> b) == 0; }
};
struct SnCurveKept {
  std::array<float, 10> par{};
  std::array<float, 3> thi{};
  float tf = 1.0f;
};

// The memories of this part between calls.
struct KavulFatPrivate {
  bool dumpStopped = false;  // the dump's line-limit message has been written
  bool directionEmpty = false;  // the last direction's damage table wrote no row
  // The SN curves read in the run in hand (KwKeepSnCurves).
  bool keepCurves = false;
  std::map<SnCurveKey, SnCurveKept> snCurves;
};
inline KavulFatPrivate kavulFatPrivate;

// Back to the state at program start.
void KavulFatResetForTest();

inline std::size_t FatIx(int i) { return static_cast<std::size_t>(i); }
// A(I, J, K, L), 0 where A does not hold it; V stored where it does.
inline float FatAt(KArray<float>& a, int i, int j = 1, int k = 1, int l = 1) {
  return a.holds(i, j, k, l) ? a(i, j, k, l) : 0.0f;
}
inline void FatPut(KArray<float>& a, float v, int i, int j = 1, int k = 1, int l = 1) {
  if (a.holds(i, j, k, l)) a(i, j, k, l) = v;
}

// The group of mode K (MODLST(K), K itself when the list is not bound).
int KwModeGroup(int k);
// Whether the first eight characters of PRTMOD differ from "NO_PRINT".
bool KwPrinting();

// ---- the damage of one hot spot ----------------------------------------------------------------
// The life consumed over one direction at the current hot spot, as the
// summary keeps it: the direction's number in the run (1 ... kMaxDirs) and
// its total over the wind states.
struct DirectionLife {
  int direction = 0;
  float total = 0.0f;
};
// The annual damage of each wind state 1 ... NWSPD of the hot spot in hand.
using StateDamages = std::array<float, kMaxSpeeds + 1>;
// The wind states of the current direction: static contribution, damage
// and, after the last state, the summary, whose direction total it hands
// back when the summary set one.  STATUS 0, FAT2's, or -6 when the working
// arrays cannot be had.
std::optional<DirectionLife> KWDWST(int& status);
// The static contribution (OPTION 1 alone) or the modal variances (OPTION
// 2 alone) of the current hot spot and wind state, both for any other
// option, into STRES7 and STRESM, and their sums.
void KWSTCN(int option, int& status);
void WININT();
void KWMVAR();
void KWMSUM();
// The annual damage of the current state into DAMAGE (0 after an error);
// STATUS 0, 1 or the SN-curve library's.
void FAT2(float& damage, int& status);
// While KEEP, FAT2 keeps each SN curve it has read without a report, by
// what the read depends on (SnCurveKey), and takes it from there when the
// same is asked again; every curve kept so far is dropped either way.  The
// buffeting run keeps them from its start to its end, and each of its
// worker processes drops what it inherited at its start: the model
// database does not change within a run, but commands between runs may
// redefine a curve or open another database.
void KwKeepSnCurves(bool keep);
// The expected damage per cycle of Rayleigh stress ranges of variance X on
// the curve P (1 ... 10) with thickness factor TF; ERROR 0 or -1 (reported).
void KWRAYD(const std::array<float, 11>& p, float x, float tf, double& damage, int& error);
// The summary of the life consumed at the current hot spot from the annual
// damages of its wind states, and over the run's directions (the totals
// booked for the other directions, DAMAGES' total for this one): the
// direction's total, none when the hot spot's damage is being summed.  The
// caller books the total (KwBookDirectionLife); a worker of the buffeting
// run also hands it to the run's process as the event
// kEventDirectionDamage (direction, total).
std::optional<DirectionLife> KWLIFE(const StateDamages& damages);
// LIFE as the total of its direction, which the summaries after it read.
void KwBookDirectionLife(const DirectionLife& life);
inline constexpr char kEventDirectionDamage = 'D';
// The 12-character life text of an annual damage S (S above 0).
std::string KwLifeText(float s);

// ---- modal coherence terms and the brace lookup --------------------------------------------------
void KWMCOH(int& ierr);
// The modal forms of every column KWMCOH makes at a hot spot, made now for
// the load slot in hand over up to THREADS threads; those made already
// stay.  The same forms as KWMCOH makes one by one.  BESIDE, where given,
// runs once in this thread meanwhile (or alone, with no form to make), and
// touches nothing the forms read or write.
void KwModalFormsMake(int threads, const std::function<void()>& beside = {});
// One modal coherence term of the packed mode-pair matrix P, load vector F
// and the block-list columns NR, BC, BS, BF of one frequency point and
// coherence matrix.
void KWMCQF(float& res, std::span<const float> p, std::span<const float> f, std::span<const std::int32_t> nr,
            std::span<const float> bc, std::span<const std::int32_t> bs, std::span<const std::int32_t> bf);
void KWELEM(int mode, int& n1, int& n2, int& ielem, int ncon, int& ierr);

// ---- headings, tables and files -------------------------------------------------------------------
void KWGHDR(int code);
void KWPDEH(int joint, int side, int position, int nmode, int plane, int brace);
void KWDTBL();           // the table of one direction
void KWATBL();           // the table over all directions
void KWWLIV(int ncon);   // the fatigue lives
void KWWRST();           // the 20 worst damages and the closing line
void KWBTBL(int part);   // the per-state, total-damage and total-life blocks of one brace
// One damage row of a table.
std::string KwDamageRow(std::span<const std::int32_t> jcon, float damage, std::span<const float> relative);
// The hot-spot stress and stress-spectrum dump of the brace in hand.
void KWDHSS(int& status);

}  // namespace kavul
