// KWCOMN, the one state of the wind-induced fatigue module: the size and
// count scalars, the options and parameters of its commands, the input-given
// flags of a run, and the model and run arrays.  The commands, the readers
// of the model and the analysis all work on this one instance.
//
// Arrays (WArray):
// - column-major, the first index fastest; every lower bound is 1 except
//   the first index of iawdof, which runs from 0;
// - an extent is the count that sizes it, 0 when the count is negative; an
//   array with a zero extent is allocated and empty;
// - an array is unallocated at program start and becomes allocated only
//   through its allocation routine (KWARR1 ... KWARR5), which releases it
//   first, so each call yields fresh arrays of the current sizes;
// - a routine never touches an array that is not allocated: the allocation
//   routines return a status that their callers test.
//
// Retained degrees of freedom of the static wind loads (filled by the
// static wind-load readers, used by the analysis):
// - iawdof(n, 1) the joint's position in the joint list, iawdof(n, 2) the
//   direction (1 X, 2 Y, 3 Z) of retained direction n = 1 ... NWRET;
// - row 0: iawdof(0, 1) = NWRET, iawdof(0, 2) = NWJRET;
// - iawjnt(1 ... 3, j) for each of the NWJRET joints with retained
//   directions, in joint-list order: the joint's position in the joint
//   list, the number of its retained directions, and the number n of its
//   first retained direction.
#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <new>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "kolvanter/src/session/kvpara.h"
#include "startup/text/ftext.h"
#include "kavul/kwarray.h"
#include "kavul/kwlimits.h"

namespace zephran {

// Capacities of the fixed lists of the module.
inline constexpr int kMaxDepths = 50;       // rawdep
inline constexpr int kMaxFileDirs = 100;    // rawdir
inline constexpr int kListRoom = 800;       // list buffer of KWCLST
inline constexpr int kGiven = 20;           // input-given flags
// The lists the analysis reads: its limits.
using kavul::kHotSpots;
using kavul::kMaxDirs;
using kavul::kMaxPlanes;
using kavul::kMaxSpeeds;

using Text4 = strlib::FText<4>;
using Text16 = strlib::FText<16>;

// An allocatable array of up to four indices, the analysis's own kind.
template <class T>
using WArray = kavul::KArray<T>;

using IArray = WArray<std::int32_t>;
using RArray = WArray<float>;

struct WindState {
  // ---- switches of the command callback --------------------------------------
  bool firstCall = true;  // true until the end of the first KWFCOM call
  // Input-given flags of the run, entries 1 ... 20 (entry 0 unused).
  std::array<bool, kGiven + 1> lgiven{};
  // Source of the static wind loads: 0 the results interface file, 1 the
  // separate static wind-load file, -1 not read yet.
  int IWLSRC = -1;

  // ---- size scalars -------------------------------------------------------------
  int NNODE = 0, NMEMB = 0, NBEAM = 0, NMODDM = 0, NMODLS = 0, NMODP2 = 0, NSTAT = 0;
  int NDOF3 = 0, NDOF3P = 0, NDOF6 = 0, NBRAC = 0, NCONN = 0, NVMEMB = 0;
  int NBNDC = 0, NBNDCD = 0, NWDIRF = 0, NDEPTH = 0, NJMEM = 0, NMEMRD = 0, MAXNOD = 0;
  int NPLAN = 0, NWSPD = 0, NWDIR = 0, NMODA = 0, NMODA1 = 0;
  // Eigenvalue and static cases counted by the sizing and found by the
  // static-case reading; modes stored by the eigenvalue reading.
  int NEIGSZ = 0, NSTASZ = 0, NEIGEN = 0, NSTCAS = 0, NMODST = 0;
  int NBNDST = 0;  // boundary-condition records stored
  // Retained degrees of freedom of the static wind loads: their number,
  // the number of joints with retained directions, the largest retained
  // load magnitude.
  int NWRET = 0, NWJRET = 0;
  float WRETMX = 0.0f;

  // ---- model identification and parameters --------------------------------
  int SLEVEL = 0, SELTYP = 0, SELMOD = 0;
  // General coherence coefficients Cx, Cy, Cz (columns) along the wind,
  // lateral and vertical (rows).
  std::array<std::array<float, 3>, 3> CGEN{};
  float XLUH = 0.0f, XLUD = 0.0f, XLU = 0.0f;  // turbulence length scales
  int ISPEC = 0;  // wind spectrum: 1 Harris, 2 Davenport, 3 NPD
  int ICOHF = 0;  // coherence: 0 KAVUL, 1 Davenport, 2 General, 3 NPD
  int IWTYPE = 0, IWBAND = 0;
  // Gust components along, lateral and vertical to the mean wind: 1 when
  // excluded; the components the analysis takes, first, last and step (0
  // until a spectrum is accepted or a run starts).
  int IGUSTA = 0, IGUSTL = 0, IGUSTV = 0, IGCF = 0, IGCL = 0, IGCS = 0;
  strlib::FText<10> SCFTYP;  // current joint SCF type
  float HBASE = 0.0f;        // structure base above sea level
  float FGU = 0.0f, TT0 = 0.0f, UNITF = 0.0f;
  // Wind parameters: coherence constant, ground roughness, default SN
  // curve, minimum SCF and default SCF scheme (with the one accepted last,
  // blank before the first), damping ratio, chord length over diameter,
  // angular tolerance of the planes, printed damage limit, the least wind
  // force retained relative to the largest, the coherence limit, and the
  // bent-can damage switched off.
  float CC = 0.0f, KAPPA = 0.0f;
  Text16 DEFSN;
  float SCFMIN = 0.0f;
  strlib::FText<10> SCFDEF, SCFDEFLAST;
  float DAMPR = 0.0f, CHDRAT = 0.0f, ANGTOL = 0.0f, PRDLIM = 0.0f;
  float EPSWF = 0.0f;
  float EPSCOH = 0.0f;
  bool BCOFF = false;
  // Vortex-shedding parameters and the default member fixities.
  float AIRDNS = 0.0f, AIRVIS = 0.0f, ADDMAS = 0.0f, STRHAL = 0.0f, TRNREY = 0.0f, TRBRAT = 0.0f, EMOD = 0.0f,
        MATDNS = 0.0f, COATCK = 0.0f, COADNS = 0.0f, MIDSCF = 0.0f;
  float FIXLO = 0.0f, FIXHI = 0.0f;
  int NFIXST = 0;
  // Entries of the non-default member end fixities (iavfxn, ravfxv, iavfxm)
  // and of the vortex dimensions (iavdmm, iavdmn, ravdim).
  int NVFIX = 0, NVDIM = 0;
  // Entries of the bent-can SN curves (iabcan, cabcsn), of the bent-can
  // SCFs (iabcsc, rabscf) and of the brace SCFs (iabrjt, iabrmb, rabrsc,
  // iabrsn, cabrjt).
  int NBCSNC = 0, NBCSCF = 0, NBRSCF = 0;
  // The run's wind: water depth, mudline, mean velocity, its level, the
  // height exponent, gust factor, period ratio and profile type.
  float WD = 0.0f, ZMUD = 0.0f, VMEAN = 0.0f, ZREF = 0.0f, ALPHA = 0.0f, WPROF = 0.0f;
  // Stress print options of the run's dump: hot-spot stresses, stress
  // spectrum data, and the ranges of wind directions, joints, analysis
  // planes and hot spots they cover.
  bool LPRSTR = false, LPRPOW = false;
  int IPDIR1 = 0, IPDIR2 = 0, IPNOD1 = 0, IPNOD2 = 0, IPPLN1 = 0, IPPLN2 = 0, IPHOT1 = 0, IPHOT2 = 0;
  // Analysis planes 1 ... NPLAN: the joint numbers and internal node
  // numbers of their three joints, and their unit normals; IPLANS the plane
  // of the single-brace scenario.
  std::array<std::array<int, 3>, kMaxPlanes + 1> IPLJNT{}, IPLNOD{};
  std::array<std::array<float, 3>, kMaxPlanes + 1> PLNRM{};
  int IPLANS = 0;
  // The run scenario: 1 single brace, 2 multi brace, 3 multi brace over the
  // selected joints; the first and last wind direction (as given and as
  // the run takes them), load case, joint and analysis plane; the brace;
  // the output (1 compressed, 2 comprehensive) with the inspection point
  // and side (1 chord, 2 brace); the progress switch; the joint record of
  // the run (JNODE1 ... JNODE3), its first direction and number of
  // directions, and the count of the analysis joint list iaajnt.
  int ISCEN = 0, IDIR1 = 0, IDIR2 = 0, IRDIR1 = 0, IRDIR2 = 0, ILC1 = 0, ILC2 = 0, INOD1 = 0, INOD2 = 0;
  int IBRACE = 0, IPLAN1 = 0, IPLAN2 = 0, IOUTPR = 0, IINSP = 0, IWSIDE = 0;
  bool LPROGR = false;
  int JNODE1 = 0, JNODE2 = 0, JNODE3 = 0, IDIRA = 0, NDIRA = 0, NJLIST = 0;
  strlib::FText<30> CPRINT;
  std::array<float, kMaxDirs + 1> WDIRS{};  // the run's directions (degrees), 1 ... NWDIR
  std::array<float, kMaxSpeeds + 1> WSPD{};     // the run's wind speeds, 1 ... NWSPD
  // Probability and drag correction factor of each wind speed i and
  // direction j (entry [i][j], 1-based), with their counts of given
  // values; whether each table is still to be given its defaults, and the
  // numbers of speeds and directions when it was accepted last (-1: never).
  std::array<std::array<float, kMaxDirs + 1>, kMaxSpeeds + 1> WPROB{}, WDRAG{};
  int NWPROB = 0, NWDRAG = 0;
  bool probFresh = true, dragFresh = true;
  int probSpd = -1, probDir = -1, dragSpd = -1, dragDir = -1;
  std::array<float, kMaxDepths + 1> rawdep{};   // 1 ... NDEPTH
  std::array<float, kMaxFileDirs + 1> rawdir{}; // 1 ... NWDIRF

  // ---- model arrays (KWARR1), in allocation order -----------------------------
  IArray iainod, ianode, iasnod, iaelem, iaiemb, iamemb, iaxmem, iasmem, iamtop, iawdof, iamode,
      iabcnd, iabcfx, iabcan, iabcsc, iabrjt, iabrmb, iavfxn, iavfxm, iavdmm, iavdmn, iajmem,
      iajmls, iaajnt, iawdlc;
  RArray racord, rawsnd, rafreq, ramode, rasect, rawsdp, rawslc, rawslp, ravdim, ravfxv, rafsta,
      rafmod, rabscf, rabrsc, rawsdr, rawsnl, rawsnm;
  WArray<Text4> iabrsn;
  WArray<Text16> cabrjt, cabcsn;
  // The per-joint table of the retained directions (see the head notes).
  IArray iawjnt;

  // ---- run arrays (KWARR2 ... KWARR5) ------------------------------------------
  IArray iacon, iacnod;
  RArray raplnd, rampar, ramfrq, ramhsp, ramst1, ramsws, rawsp8, rawsp1, ramod1, ramws3, rawsp3,
      rawsq3, rawsp2, rahsws, rahs7w;
  IArray iacbrj;
  RArray racscf;
  WArray<Text4> cacjty;
  WArray<Text16> cacsct, cacsnc;
  IArray iabuf1, iabuf2;
  RArray rabuf1, rabuf2, rabhs1, rabhs2;
  IArray iavor1, iavor2, iavor3, iavor4;
  RArray ravor1, ravor2, ravor3, ravor4, ravhs1, ravhs2, ravhs3, ravhs4, ravhs5;
  IArray iavor5;
  IArray iacom1;
  RArray racom1, racom2;

  // The names of the member and joint dialogs held from their last
  // selection event: the vortex dimensions, the section dimensions and
  // the deletions apply to the selection named then.
  strlib::FText<8> vortexName{" Current"}, sectionName{" Current"}, deletionName{" Current"};

  // The PRINT command's last request (the five choices "All" or "No." with
  // their numbers, the fourteen groups) and the print settings in force
  // when its print table was defined last (orientation -1: never).
  std::array<strlib::FText<4>, 5> printChoice{};
  std::array<int, 5> printNumber{};
  std::array<bool, 14> printGroup{};
  int printTable = 0, printOrient = -1, printDestin = 0;
  strlib::FText<80> printPrefix, printName;

  // ---- the run's session state -------------------------------------------------
  // The run name of the last run (blank before the first), whether no run
  // got past the opening of its files yet, whether no run opened a dump
  // file yet; LFIRST true during the session's first run; NRUNS the runs
  // that reached the damage analyses, counted from the first call of the
  // analysis driver (anaStarted); the dump unit and its line counter.
  strlib::FText<8> lastRunName;
  bool firstRun = true, firstDump = true, anaStarted = false;
  bool LFIRST = true;
  int NRUNS = 0;
  int IUWDMP = 37, NDMPLN = 0;
  // The analysis input record: NINREC values of RINREC, 2 (static load
  // case, wind direction) or 8 (the joint record JNODE1, JNODE2, JNODE3,
  // IINSP, IWSIDE, NMODA, IPLAN1, IPLAN2); the other values 0.
  int NINREC = 0;
  std::array<float, 15> RINREC{};
  // The run-control values of the analysis, given their start values by
  // the input echo of every run: ten integers (eight 0, two 1) and three
  // reals (1.0, 100.0, 100.0).
  std::array<int, 10> runControlInts{};
  std::array<float, 3> runControlReals{};

  // The warning that the database outgrew the wind model was given.
  bool growthReported = false;
  // The note that the file holds no BELOAD1 records was given.
  bool beloadNoted = false;

  // ---- kept by the dialogs between their calls ------------------------------------
  // The SN curve dialog: the brace and joint names of the last check or
  // fill.
  struct SncNames {
    strlib::FText<8> brace, joint;
  } sncNames;
  // The SCF dialog: the names and the brace end of the last scheme accept,
  // and the section of that brace end as the last dialog fill read it.
  struct ScfKept {
    strlib::FText<8> joint{" CURRENT"}, brace{"     All"};
    std::int32_t member = -1, jointRec = -1, end = 0;
    std::string sectype = std::string(8, ' ');
    int hotSpots = 0;
    std::array<std::int32_t, kolvanter::session::kMaxHotSpots> checked{};  // the hot-spot rows checked
  } scfKept;

  // ---- test hook ----------------------------------------------------------------
  // The name of an array whose allocation is made to fail (empty: none).
  std::string failArray;
};
inline WindState windState;

// Entry K (1 ... 20) of the input-given flags.
inline bool& LGIVEN(int k) {
  assert(k >= 1 && k <= kGiven);
  return windState.lgiven[static_cast<std::size_t>(k)];
}

// Back to the state at program start.
void KwcomnResetForTest();

// ---- allocation and fill routines -------------------------------------------
// Each returns 0, or -99 after it reported "/KWARRn/ ERROR IN MEMORY
// ALLOCATION" (level 2); the array that failed and those after it in its
// group are then unallocated and nothing is cleared.
int KWARR1();
int KWARR2(int count);
int KWARR3(int count);
int KWARR4(int count);
int KWARR5(int count);
// Clears the model arrays; called by KWARR1.
void KWINIT();
// The first N cells of ARRAY set to VALUE; nothing when N is below 1.
void KWFILI(std::span<std::int32_t> array, int n, std::int32_t value);
void KWFILR(std::span<float> array, int n, float value);
void KWFILL(std::span<std::int32_t> array, int n, std::int32_t value);

// Allocates ARRAY, first released, with the extents given (a negative
// count gives 0) and the first index from LO; the byte size is checked for
// overflow.  False when the allocation failed (or the test hook names
// NAME): the array is then unallocated.  The cells are value-initialised.
template <class T>
bool WAllocate(WArray<T>& array, std::string_view name, std::array<int, 4> counts, int lo = 1) {
  if (!windState.failArray.empty() && windState.failArray == name) {
    array.release();
    return false;
  }
  return array.allocate(counts, lo);
}

}  // namespace zephran
