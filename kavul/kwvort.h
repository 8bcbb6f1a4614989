// Internal to the analysis.  The vortex-shedding response of a member and
// its damage: the first bending mode of a beam with rotational end springs,
// the lock-in amplitudes in the wind-speed bins of one direction, the
// hot-spot stresses at the member end and centre, the speed bins and the
// annual SN damage, and the small helpers that the vortex-shedding run and
// the combined run share.
//
// Beam coordinate xi = x / L, 0 at end 1 (the joint), 1 at end 2; mode
// shape phi(xi) = A sin(l xi) + B cos(l xi) + C cosh(l xi) + D sinh(l xi).
// End spring value kappa: 0 pinned, 1e20 fixed, -1 free, otherwise an
// elastic rotational spring.  Matrices are column-major.  The beam
// routines work in double precision: the frequency determinant cancels
// terms of the size cosh(l)^2, which single precision cannot resolve to
// the tolerance of the iteration.
//
// Hot spots of the member end h = 1 ... 16 (1 ... 8 chord side, 9 ... 16
// brace side, position p at (p - 1) x 45 degrees); member centre p = 1 ... 8.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "kavul/kavul.h"

namespace kavul {

using Mat24 = std::array<double, 8>;   // 2 x 4
using Mat44 = std::array<double, 16>;  // 4 x 4
using Vec4 = std::array<double, 4>;

// ---- beam eigenproblem ---------------------------------------------------------------------------
// The two boundary rows of an end (IEND 1 or 2) with spring value KAP;
// columns are the derivative orders 0 ... 3 of phi.
void KWBCON(float kap, Mat24& bc, int iend);
// Basis functions and their first three xi-derivatives at XI.
void KWBFUN(double xi, double lambda, Mat44& p);
// The argument derivatives of the rows of KWBFUN (lambda 1) at X.
void KWBDER(double x, Mat44& q);
double KWDET4(const Mat44& m);
double KWCDET(const Vec4& c1, const Vec4& c2, const Vec4& c3, const Vec4& c4);
// The first eigenvalue and the frequency matrix at it.
void KWFREQ(float kap1, float kap2, double& lambda, Mat24& bc1, Mat24& bc2, Mat44& m);
// The mode coefficients of the frequency matrix M by inverse iteration;
// STATUS 1 (reported) when its determinant is zero.
void VECITR(const Mat44& m, Vec4& v, int& status);
// Normalises V to a unit peak; the peak at xi = IPEAK / 100 and the mode
// factor sqrt(int phi^2 / int phi^4).
void KWMODE(Vec4& v, int& ipeak, double lambda, double& gamma);

// ---- response ------------------------------------------------------------------------------------
float KWCLFT(float re, float rtr);
// Lock-in amplitudes in one bin (METHOD 1), narrow and broad band, and the
// critical speed.
void AMPCAL(int method, float me, float rhoa, float dc, float st, float gamma, float rtr, float re, float zeta,
            float u, float fn, float ti, float& anarr, float& abroad, float& ucrit);
// Hot-spot stress amplitudes of the unit-peak mode V at amplitude AMP.
void KWVSTR(const Vec4& v, int ipeak, std::span<const float, 16> scfipb, std::span<const float, 16> scfopb,
            std::span<const float, 8> scfmid, float d, double lambda, float e, std::span<float, 16> send,
            std::span<float, 8> scen, float amp, float length, float theta, bool lorien);

// The inputs of VORFAT that do not change between the fixity pairs of a
// member.
struct VortexMember {
  std::array<float, 6> xyz{};  // end 1 (the joint), end 2
  float d = 0, t = 0, e = 0, rhos = 0, tc = 0, rhoc = 0;
  std::array<float, 16> scfipb{}, scfopb{};
  std::array<float, 8> scfmid{};
  float alpha = 0;
  std::array<float, 3> wdir{};
  float rhoa = 0, nu = 0, ca = 0, st = 0, pax = 0, rtr = 0, ti = 0;
  std::array<float, 3> pnorm{};
  int iband = 1;
  bool lorien = false;
};

// Stresses of the bins: STREND(16, NB) and STRCEN(8, NB).
struct VortexStress {
  std::array<std::array<float, 16>, kSpeedBins> strend{};
  std::array<std::array<float, 8>, kSpeedBins> strcen{};
  std::array<float, kSpeedBins> umem{};
};

// The response of member M with end springs KAP1, KAP2 in the NB bins of
// VBIN; STATUS 0 or 1 (reported).  LNARR is set, never reset.
void VORFAT(const VortexMember& m, float kap1, float kap2, std::span<const float> vbin, int nb, VortexStress& out,
            float& fn, float& ucrit, bool& lnarr, int& status);

// ---- damage ----------------------------------------------------------------------------------------
// N input speeds V with probabilities P spread over NB bins up to VMAX:
// bin centres U and probabilities PB.
void KWSPDB(std::span<const float> v, std::span<const float> p, int n, std::span<float> u, std::span<float> pb,
            int nb, float vmax);
// Damage of one cycle of stress range DS; STATUS -1 (reported) for a
// curve with a negative slope or intersection.
void KWSNDM(std::span<const float, 10> snpar, double ds, double tf, double& g, int& status);
// Annual damage DAM(1 ... NP) of the stress amplitudes S (NP per bin) over
// NB bins with the current SN curve; STATUS non-zero (reported) when the
// curve cannot be read or is invalid.
void VDAMCL(std::span<const float> s, int np, int nb, std::span<float> dam, std::span<const float> pb, float t,
            float fn, float ucrit, std::span<const float> u, int& status);
// The damage sum of VDAMCL with the curve already in SNPAR and thickness
// factor TF.
void VortexDamageSum(std::span<const float> s, int np, int nb, std::span<float> dam, std::span<const float> pb,
                     float tf, float fn, float ucrit, std::span<const float> u, int& status);

using EndDamage = std::array<std::array<std::array<float, 16>, kFixLevels>, kFixLevels>;     // [k][j][h]
using CentreDamage = std::array<std::array<std::array<float, 8>, kFixLevels>, kFixLevels>;  // [k][j][p]

// The annual damage of member M over its fixity grid (levels j of end 1
// and k of end 2, NFIX of each) in one wind direction.
void KWVMEM(const VortexMember& m, float fx1lo, float fx2lo, float fx1hi, float fx2hi, int nfix,
            std::span<const float> wspd, std::span<const float> prob, int nwspd, EndDamage& dmend,
            CentreDamage& dmcen, bool& lnarr, int& status);
// The end spring value of a fixity fraction.
float SpringOfFixity(float f);

// ---- helpers of the vortex and combined runs -------------------------------------------------------
void KWVFIX(float flo, float fhi, int nstd, int nrec, int nod1, int nod2, float& f1lo, float& f2lo, float& f1hi,
            float& f2hi, int& nfix);
void KWFXPC(float f1lo, float f2lo, float f1hi, float f2hi, int nfix, int j, int k, int& p1, int& p2);
void KWICPY(std::span<const float> a, std::span<float> b, int n);
void KWVADD(std::span<const float> a, std::span<const float> b, int n, std::span<float> c);
void KWSCAL(std::span<float> x, float s, int n);
// The largest of DAM(8, NS, 5, 5) and its place into ID(4 ... 7) (ID[3]
// ... ID[6]); DAM made relative to it when it is not 0.
void KWDMAX(float& dmax, std::span<float> dam, int ns, std::span<std::int32_t> id);
// The SCF blocks of braces 1 ... NOBRV, [b][h].
void KWSCFB(std::array<std::array<float, 16>, kMaxJointElems + 1>& scfipb,
            std::array<std::array<float, 16>, kMaxJointElems + 1>& scfopb);
void KWVLEN(std::array<float, 6>& xyz, float& d, float& t, int nod1, int nod2);

// ---- prints of the vortex and combined runs --------------------------------------------------------
// VALUE in the form 1PE16.9 of the run's warnings.
std::string VortexE16(double v);
// One line on the run's print file (unit 15).
void VortexPrint(std::string_view line);
// The print limit as the headings show it (T) and as the "No results!"
// message shows it (TC).
std::string PrintLimitText();
std::string PrintLimitComma();
// Column header of the damage tables: END true the member-end form (with
// the side texts, COMBINED the combined table's), else the centre form.
void DamageHeader(bool end, bool combined);
// One table row: identity (joint, end node, plane, position, side), the
// fixity percentages, the damage and the relative damages (16 end or 8
// centre).
void DamageRow(std::span<const std::int32_t> id, int p1, int p2, float dmax, std::span<const float> rel);
void NoResults();
// The fixity percentages of an identity (joint, end node and the fixity
// levels at ID[5], ID[6]).
void FixityPercent(std::span<const std::int32_t> id, int& p1, int& p2);
// Lives records of entries 1 ... N (until the first with joint 0) from the
// identities ID (7,N), the relative damages WRSTRD and the maxima DMAX.
void WriteLives(KArray<std::int32_t>& idarr, KArray<float>& dmax, int n);
void KWVLIV(int n);
// The member tables of a single brace with end node BN: absolute damages
// over NFIX levels of each end; CENTRENODE names the centre table.
void VortexMemberTables(int bn, int centreNode, const EndDamage& dmend, const CentreDamage& dmcen, int nfix);
// The end and centre tables of direction D over its NV entries.
void VortexDirectionTables(int d, int nv);
// The closing prints of the vortex run over NV entries of capacity NCON:
// the tables over all directions, the lives records (load type 3), the 20
// worst lists and, for the broad and narrow band, the narrow-band list and
// the count line.
void VortexClosingTables(int nv, int ncon);
// The end of the vortex run: the sums of entries 1 ... NV made relative
// unless RELATIVE (the last direction did it), then the closing prints.
void VortexRunEnd(int nv, int ncon, bool relative);
void KWLIVC(int n);
// The lives value of a side: its largest relative damage R over the
// entry's largest damage DMAX (1e30 times R when DMAX is at most 1e-30).
float LivesValue(float r, float dmax);

}  // namespace kavul
