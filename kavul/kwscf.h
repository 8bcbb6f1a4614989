// Internal to the analysis.  The stress concentration factors and hot-spot
// stresses of the wind fatigue analysis: the parametric SCF equations of
// T/Y, X, K and KT joints under the schemes EFTHYMIOU, LLOYDS and ORIG, the
// joint-type drivers, the SCF set-up of a brace with its 16 hot spots, the
// member forces at a joint and the two-pass hot-spot evaluation of a joint
// brace.
//
// SCF set of a brace, S1..S8: chord crown axial, brace crown axial, chord
// crown in-plane bending, brace crown in-plane bending, chord saddle axial,
// brace saddle axial, chord saddle out-of-plane bending, brace saddle
// out-of-plane bending.  Hot spots 1..8 lie on the chord side of the weld at
// (k - 1) x 45 degrees around the brace (saddles at 1 and 5, crowns at 3
// and 7), 9..16 at the same positions on the brace side.
//
// Joint parameters: beta = d/D, gamma = D/(2T), tau = t/T, alpha = 2L/D,
// zeta = gap/D, theta the brace-to-chord angle in radians.  Every equation
// is single precision.
//
// The state of this part (KavulScf, one instance kavulScf) lives beside the
// analysis state: the run's settings and scheme, the applied SCF table, the
// SN curves of the braces of the joint in hand, the member forces at the
// joint and the hot-spot arrays of the current mode.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fio/edit.h"
#include "startup/text/ftext.h"
#include "kavul/kavul.h"

namespace kolvanter::session {
class WrkReader;
}

namespace kavul {

inline constexpr int kMaxEvals = 10;     // brace evaluations per mode
inline constexpr int kMaxSnBraces = 20;  // brace SN curves collected per joint

using Text16 = strlib::FText<16>;
using Text8 = strlib::FText<8>;
using Text4 = strlib::FText<4>;

// One row of the applied SCF table of a run; joint 0 marks a free row.
struct ScfApplied {
  int joint = 0, brace = 0, plane = 0;
  Text4 jtype;
  Text16 sncurve, rule;
  std::array<float, 9> scf{};  // 1 ... 8
};

// A user SCF pair: joint and brace node with eight SCFs and their scope.
struct ScfUserPair {
  int joint = 0, brace = 0;
  std::array<float, 9> scf{};  // 1 ... 8
  Text16 scope;                // "LOCAL" or "GLOBAL"
};

// User bent-can SCFs of a joint: per plane axial, in-plane, saddle axial
// and out-of-plane SCF.
struct BentCanScf {
  int joint = 0;
  std::array<std::array<float, 5>, kMaxPlanes + 1> scf{};  // [plane][1..4]
};

struct KavulScf {
  // ---- settings of the store, read by KWSCFS ------------------------------------
  std::array<float, 4> SCFMIN{};  // "MINIMUM SCF": axial, in-plane, out-of-plane (1..3)
  std::array<float, 4> GLBSCF{};  // "GLOBAL SCF" (1..3)
  Text16 DEFWSN;                  // "DEFAULT WIND SN CURVE"
  Text8 RUNNAM;                   // "RUN NAME"

  // ---- scheme and run scenario ---------------------------------------------------
  // "EFTHYMIOU", "LLOYDS", "ORIG" or "READ"; the default scheme under "READ".
  Text16 SCFTYP{"EFTHYMIOU"}, SCFDEF{"EFTHYMIOU"};
  float CHDRAT = 0.0f;    // chord length to diameter ratio entered by the user
  float UMEAN = 1.0f;     // mean wind speed of the static pass
  float WSCAL = 1.0f;     // scale of the selected static hot-spot stress
  std::vector<ScfUserPair> userPairs;
  std::vector<BentCanScf> bentCanScfs;
  // Bent-can SN curves: joint node and curve; the list ends at joint 0.
  std::vector<int> BCSNJ;
  std::vector<Text16> BCSNN;

  // ---- applied SCF table -----------------------------------------------------------
  std::vector<ScfApplied> applied;  // NSCFMX rows, 1-based through row()
  int NSCFAP = 0;
  int NSCFMX() const { return static_cast<int>(applied.size()); }
  ScfApplied& row(int r) { return applied[static_cast<std::size_t>(r - 1)]; }

  // ---- SN curves of the braces of the joint in hand ---------------------------------
  int JSNJNT = 0, NJSNB = 0;
  std::array<int, kMaxSnBraces + 1> JSNBR{};
  std::array<Text16, kMaxSnBraces + 1> JSNNAM{};
  std::array<float, 4> EBDATA{};  // thickness, diameter, Young's modulus (1..3)
  Text16 SNCNAM;

  // ---- the command and its passes ---------------------------------------------------
  int JCNODE = 0, JCPASS = 0, NMODHS = 0;

  // ---- member forces at the joint ([mode][brace], 1-based) ----------------------------
  std::array<std::array<float, kMaxJointElems + 1>, kMaxModes + 1> BRFAX{}, BRFIP{}, BRFOP{};
  std::array<float, kMaxModes + 1> CHFAX1{}, CHFAX2{};
  std::array<std::array<float, kMaxJointElems + 1>, 3> BRSIDE{};  // [1 side code, 2 sign][brace]

  // ---- hot spots of the current mode ([hot spot][evaluation], 1-based) ------------------
  std::array<std::array<float, kMaxEvals + 1>, kHotSpots + 1> HSTRS{};
  std::array<std::array<float, kMaxEvals + 1>, 3> HSMAX{};
  std::array<int, kMaxEvals + 1> HSNODE{};
  std::array<std::array<Text8, kMaxEvals + 1>, 3> HSLAB{};  // [1 heel/toe at 7, 2 at 3][evaluation]; (1, 0) the side text
  std::array<float, kMaxJointElems + 1> SCIPCH{}, SCIPBR{}, SCOPCH{}, SCOPBR{};
  int BCFRST = 0;

  // ---- the worst hot spot -------------------------------------------------------------
  int HSSIDE = 0, HSBNOD = 0, HSPSEL = 0, JWEVAL = 0;
  std::array<float, kHotSpots + 1> HSSTA{};
  std::array<Text8, kHotSpots + 1> HSBEAM{};
};
inline KavulScf kavulScf;

// The memories of this part between calls, kept apart so that tests reset
// them.
struct KavulScfPrivate {
  // Brace SCF sets of the drivers; the equations fill them in place.
  std::array<std::array<float, 9>, kMaxJointElems + 1> tySets{}, xkSets{}, ktSets{};
  // Once-only reports: the joint and plane last reported and the pass they belong to.
  int xkJoint = 0, xkPlane = 0, xkPass = -1;
  int ktJoint = 0, ktPlane = 0, ktPass = -1;
  int ordJoint = 0, ordPlane = 0, bcJoint = 0, bcPlane = 0;
  int ktOuterC = 0;  // the outer brace of the larger node number of the KT equations
  // The KT equations that set ktOuterC, and those that found no outer
  // brace and took the one kept from before (which joints worked in
  // another process do not see).
  int ktOuterSet = 0, ktOuterKept = 0;
  // KWJHSS: the brace end node of the call and the last printed pass, joint, brace and plane.
  int hssBrace = 0, hssPass = -1, hssJoint = 0, hssBrIdx = 0, hssPlane = 0;
  bool fieldsLooked = false;
  // The rows of the applied SCF table before its first free one by joint,
  // brace and plane (the first row of each) and that free row (NSCFMX + 1
  // for none), as read from the table at appliedTable of appliedRows rows.
  std::map<std::array<int, 3>, int> appliedIndex;
  int appliedFree = 1;
  const ScfApplied* appliedTable = nullptr;
  std::size_t appliedRows = 0;
};
inline KavulScfPrivate kavulScfPrivate;

// Back to the state at program start.
void KavulScfResetForTest();

// The run's settings from the settings store ("MINIMUM SCF", "GLOBAL SCF",
// "DEFAULT WIND SN CURVE", "RUN NAME"); nothing when no model database is
// open or no settings directory installed.
void KWSCFS();
// Whether the diagnostics of this part are written (PRTMOD does not begin
// with "NO_PRINT").
bool KwScfPrinting();
// Printing is on and the diagnostics file (IUDIAG) open; one formatted
// record on it when so.
bool KwScfDiag();
void KwScfDiagFmt(std::string_view format, const std::vector<platform::fio::OutValue>& items);
// The program's output unit.
int KwOutputUnit();
// One line, or one formatted write, on the program's output unit and on
// the print file (unit 15) when it is open.
void KwBoth(std::string_view line);
void KwBoth(std::string_view format, const std::vector<platform::fio::OutValue>& values);

// The row of the applied SCF table for the brace from JOINT to BRACE in
// PLANE: the one that has it, else the first free one, else the last (a
// full table); its number in R, its joint, brace and plane set; none in a
// table of no rows.  AppliedRowsUpTo makes NSCFAP the last row in use from
// row R on.  A row's joint, brace and plane are set here only (a table is
// emptied whole, as a run starts its own).
ScfApplied* AppliedRow(int joint, int brace, int plane, int& r);
void AppliedRowsUpTo(int r);
// A row a worker of the buffeting run filled (kEventAppliedScf: the row
// whole) booked into the run's table as the one process books it; false
// when the record does not hold it whole.
inline constexpr char kEventAppliedScf = 'A';
bool KwTakeAppliedScf(kolvanter::session::WrkReader& in);
// In the first wind direction of a buffeting or vortex run, true once per
// JOINT (and PLANE when there are several planes), which it remembers.
bool KwFirstDirectionOnce(int& joint, int& plane, int jnode);

// ---- equation leaves ------------------------------------------------------------------
void KWEIPB(float beta, float gamma, float tau, float theta, float& chord, float& brace);
void KWETAX(float beta, float gamma, float tau, float alpha, float theta, float c, float& chordSaddle,
            float& chordCrown, float& braceSaddle, float& braceCrown);
void KWETOP(float beta, float gamma, float tau, float theta, float alpha, float& f3, float& chordSaddle,
            float& braceSaddle);
void KWEXAX(float beta, float gamma, float tau, float theta, float alpha, float c, float& chordSaddle,
            float& chordCrown, float& braceSaddle, float& braceCrown);
void KWEXOP(float beta, float gamma, float tau, float theta, float alpha, float& f3, float& chordSaddle,
            float& braceSaddle);
void KWEKAX(float beta, float betaOther, float gamma, float tau, float zeta, float theta, float thetaOther, float c,
            float& chord1, float& chord2, float& brace1, float& brace2);
void KWEKIP(float beta, float betaOther, float gamma, float tau, float zeta, float theta, float thetaOther,
            float& chordOverlap, float& braceOverlap, float& chord, float& brace);
void KWEKOP(float betaA, float betaB, float gamma, float tauA, float tauB, float alpha, float zeta, float thetaA,
            float thetaB, float wA, float wB, float& chord, float& brace);
void KWEQOB(float betaA, float betaB, float betaC, float gamma, float tauA, float tauB, float tauC, float zetaAB,
            float zetaBC, float thetaA, float thetaB, float thetaC, float alpha, float wA, float wB, float wC,
            float& chord, float& brace);
void KWEQOA(float betaA, float betaB, float betaC, float gamma, float tauA, float tauB, float tauC, float zetaAB,
            float zetaBC, float thetaA, float thetaB, float thetaC, float alpha, float wA, float wB, float wC,
            float& chord, float& brace);
float KWLOPC(float beta, float tau, float gamma);
float KWLSNP(float theta, float beta);
float KWLCOV(float thetaI, float thetaJ, float betaJ, float zeta, float gamma);
float KWLGAP(float z1, float z2);

// ---- brace-level routines (S holds S1..S8 at 1..8) -------------------------------------
void KWTEFC(float d, float t, float& theta, float& s1, float& s2, float& s3, float& s4, int node, int level);
void KWTEFS(float d, float t, float& theta, float& s5, float& s6, float& s7, float& s8, int node, int level);
void KWTLLI(float d, float t, float theta, float& s1, float& s2, float& s3, float& s4, int node, int level);
void KWTLLO(float d, float t, float theta, float g, float& s5, float& s6, float& s7, float& s8, int node,
            int level);
void KWTORI(float d, float t, float theta, float& s1, float& s2, float& s3, float& s4, int node, int level);
void KWXEFT(int k, std::span<const float> dia, std::span<const float> thk, std::span<const float> ang,
            std::array<float, 9>& s, int node, int level);
void KWKEFC(int k, std::span<const float> dia, std::span<const float> thk, std::span<const float> ang, float g,
            float& s1, float& s2, float& s3, float& s4, int node, int level);
void KWKEFS(std::array<float, 2> dia, std::array<float, 2> thk, std::array<float, 2>& ang, float g, int n,
            float& s5, float& s6, float& s7, float& s8, int node, int level);
void KWKLLI(float d, float t, float theta, float g, float& s1, float& s2, float& s3, float& s4, int node,
            int level);
void KWKORI(float d, float t, float theta, float thetaMax, float thetaMin, float g, float& s1, float& s2,
            float& s3, float& s4, int node, int level);
void KWKLLO(std::array<float, 2> dia, std::array<float, 2> thk, std::array<float, 2> ang, float g, int n,
            float& s5, float& s6, float& s7, float& s8, int node, int level);
// KT joint: the joint's arrays of three braces at 1..3.
void KWQEFC(int node, int k, std::span<const int> nodes, std::span<const float> dia, std::span<const float> thk,
            std::span<float> ang, float g1, float g2, float& s1, float& s2, float& s3, float& s4, int level);
void KWQEFS(int node, int k, std::span<const int> nodes, std::span<const float> dia, std::span<const float> thk,
            std::span<float> ang, float g1, float g2, float& s5, float& s6, float& s7, float& s8, int level);
void KWQLLI(float d, float t, float theta, float thetaA, float thetaB, float g, float& s1, float& s2, float& s3,
            float& s4, int node, int level);
void KWQORI(float d, float t, float theta, float thetaA, float thetaB, float g, float& s1, float& s2, float& s3,
            float& s4, int node, int level);
// Ordered arrays of three entries at 0..2 with the brace considered first.
void KWQORD(std::array<float, 3>& od, std::array<float, 3>& ot, std::array<float, 3>& oa, std::array<float, 3>& og,
            int k, int b, int p, int q, std::span<const float> thk, std::span<const float> dia,
            std::span<const float> ang, float g1, float g2);
void KWQLLO(const std::array<float, 3>& od, const std::array<float, 3>& ot, const std::array<float, 3>& oa,
            const std::array<float, 3>& og, int n, float& s5, float& s6, float& s7, float& s8, int node, int level);

// ---- set-up and worst hot spot -------------------------------------------------------------
void KWSCFU(int mode, int ibr, int& neval, float chf, float& cha, const std::array<float, 9>& s, int jnode,
            std::string_view scheme, std::string_view jtype);
void KWWHSS(int isord, int mode, int neval, float& worst);

// ---- drivers ---------------------------------------------------------------------------------
void KWTYJT(int jnode, int jbrace, int mode, float chf, int& neval);
void KWXKJT(int jnode, int jbrace, int mode, float chf, float& cha, int& neval, int& lfallb);
void KWKTJT(int jnode, int jbrace, int mode, float chf, float& cha, int& neval, int& lfallb);

// ---- SCF selection and member forces ------------------------------------------------------------
void KWJSCF(int jnode, int jbrace, int ncon, int& status);
void KWJORD(int nmod, int jnode, int jbrace, int& jerr, int& jerr2, int ncon, int& status);
void KWBCAN(int jnode, int jbrace, int nmod, int ncon, int& status);
void JOINT_AXBEND(int elem, int jnode, int jfar, int nmod, int ncon, std::span<float> ax, std::span<float> ipb,
                  std::span<float> opb, int& status);
void KWBSID(int jnode, int ncon);
float KWDOT3(const std::array<float, 3>& a, const std::array<float, 3>& b);

// ---- SN curves ----------------------------------------------------------------------------------------
// KWPSNC and KWBCSN: see kavul.h.
// The lines of its blocks of the curves applied in the last run (RUNNAM,
// the applied SCF table) and of the assigned bent-can curves.
std::vector<std::string> KwAppliedCurveLines();
std::vector<std::string> KwBentCanCurveLines();

// ---- the joint command -----------------------------------------------------------------------------
// The static and the modal pass for the joint and brace of AT; STATUS that
// of the SCF selection.  JERR 99 when the static hot-spot stress is zero.
void KWJHSS(HotSpotJoint at, int ncon, int& status);

}  // namespace kavul
