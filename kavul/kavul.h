// KAVUL, the wind fatigue analysis: its state, the readers of the
// element end forces, member axes and static wind loads that feed it, the
// analysis planes and joint connections, the chords and braces of a joint,
// the wind-state selection, the joint input of a run and the buffeting
// damage run.
//
// The state (KavulState, one instance kavulState):
// - the model tables are views over the arrays of the wind module that
//   owns them (nodes, elements, eigenmodes, static wind-load cases and
//   element forces); the wind module binds them, with the model's counts,
//   before it calls into the analysis, and the analysis never reallocates
//   them;
// - the analysis fields and arrays (connection table, joint brace table,
//   chord data, analysis joint list, result arrays) are the analysis's own
//   and outlive a call until the next run or reset;
// - arrays are 1-based and column-major, the first index fastest; a view
//   that is not bound has no cells, and every routine tests the counts
//   that size an array before it reads it;
// - logical fields that other libraries read are int, true -1 and false 0,
//   tested on the lowest bit.
//
// Routines return or hand back their integer status as the analysis's
// callers test it: 0 good, otherwise as each routine says.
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

#include "startup/text/ftext.h"
#include "kavul/kwarray.h"
#include "kavul/kwlimits.h"

namespace kavul {

using IView = FView<std::int32_t>;
using RView = FView<float>;

// How the damage step takes a hot spot's damage: not summed (a brace or
// position evaluated, printed and summarised by itself), damage (a gust
// component of the joint walk, added to the walk's sums without a
// summary), summed (the walk's last gust component: the sums are booked).
enum class SumMode : int { NotSummed = 0, Damage = 1, Summed = 2 };

// ---- the requests of the analysis -----------------------------------------------------------------
// What a caller hands to the routine that reads it, by value.
//
// The wind state of a direction and gust load case: gust component 1 ... 3
// (along, lateral, vertical; 99 stands for 1) and wind direction, 0 for
// the current direction IWDIR.
struct WindStateRequest {
  int gust = 1;
  int direction = 0;
};

// The joint of a hot-spot stress evaluation: the joint node and the brace
// other-end node, 0 for every brace at the joint.
struct HotSpotJoint {
  int joint = 0;
  int brace = 0;
};

// An entry of the analysis joint list: the joint node, the brace other-end
// node (0 every brace), the last joint of a range (0 the joint alone), the
// hot-spot position 1 ... 8 and side (1 chord, 2 brace; both 0 with every
// brace or a range), the eigenmodes and the analysis planes.  An entry
// without planes of its own (ownPlanes false) takes the current plane
// IPLANE.
struct JointEntry {
  int joint = 0, otherEnd = 0, rangeJoint = 0, position = 0, side = 0, modes = 0;
  int firstPlane = 0, lastPlane = 0;
  bool ownPlanes = true;
  friend bool operator==(const JointEntry&, const JointEntry&) = default;
};

struct KavulState {
  // ---- model tables bound by the wind module -------------------------------------
  int NNODT = 0;   // nodes of the wind model (NNODE the same count)
  int NELT = 0;    // elements (pipe members) of the wind model
  int NBEAM = 0;   // beam elements read (ELBEAM)
  int NBCREC = 0;  // boundary-condition records
  int NSTLC = 0;   // rows of the static wind load case table
  int NSTCAS = 0;  // static wind load cases of the results file
  int NTDOF = 0;   // 3 NNODT
  int NEIGP1 = 0;  // eigenmodes of the results file plus one
  int NODMAX = 0;  // highest node number accepted in a joint entry
  IView NODTAB;    // (NNODT,2): ascending node numbers, their COORD column
  RView COORD;     // (3,NNODT), metres
  IView JNINT;     // (NNODT): internal node numbers (COORD and NODLOD column)
  IView JNNOD;     // (NNODT): external node number of each JNINT entry
  IView NODELX;    // (3,NNODT): node, element count, first ELCONN position
  IView ELCONN;    // element numbers grouped by node
  IView ELTAB;     // (5,NELT): element number, node refs, end node 1, end node 2
  IView ELSNUM;    // (NELT): ascending element numbers
  IView ELSIDX;    // (NELT): ELTAB column of each ELSNUM entry
  RView ELDATA;    // (8,NELT): D1, t1, D2, t2, Young's modulus, ...
  IView ELBEAM;    // (4,NBEAM): internal number, element number, end nodes
  IView BCNODE;    // (NBCREC): internal node of each boundary condition
  IView BCFIX;     // (6,NBCREC): fixity codes, non-zero fixed
  RView LCTAB;     // (13,NSTLC)
  IView LCNUM;     // case of gust component g of direction d at g + 3(d - 1)
  RView MODFRC;    // (12,NELT,modes): element end forces per eigenmode
  RView STWLC;     // (12,NELT,slots): element end forces per static slot
  RView NODLOD;    // (3,NNODT,NSTCAS)
  RView STLSUM;    // (6,NSTCAS)
  RView NODLDM;    // the per-node and per-case companions of the results-file
  RView STLSDR;    //   wind-load reader, cleared with NODLOD
  IView LDOFTB;    // (0:NTDOF,2): row 0 the counts, then node and direction
  RView WLOADV;    // (NTDOF,slots)
  RView LDCOOR;    // (3,NTDOF)
  RView EIGFRQ;    // eigenfrequencies (Hz)
  RView PHI;       // (6 NNODT, modes): mode shapes

  // ---- model identification, units and parameters --------------------------------
  int SLEVEL = 0, SELTYP = 0, SELMOD = 0;
  float UNITF = 1.0f, EPSWF = 0.0f, ANGTOL = 0.0f, ZMUD = 0.0f;
  int STWLOK = -1;          // static wind loads usable
  strlib::FText<8> LFMODE;  // "INPUT": the load file is transferred first

  // ---- static wind-load components ------------------------------------------------------
  int NMDOF = 0, NMDOFC = 0, NWLDOF = 0;
  float FMAX = 0.0f;
  KArray<std::int32_t> LCDOF, WLNODE, NWLCMP;

  // ---- superelement transformation ------------------------------------------------------
  std::array<float, 16> SUPTR{}, SUPTRI{};

  // ---- wind data ------------------------------------------------------------------------
  int NWDIR = 0, NWSPD = 0;
  std::array<float, kMaxDirs + 1> WDIRAN{};
  std::array<float, kMaxSpeeds + 1> WSPEED{};
  // WPROB(i, d) and WDRAGF(i, d) at [i][d], 1-based.
  std::array<std::array<float, kMaxDirs + 1>, kMaxSpeeds + 1> WPROB{}, WDRAGF{};
  std::array<float, kMaxSpeeds + 1> WPRCUR{}, DRGCOR{};
  int LOADTY = 0, ISPEC = 0, ICOHF = 0, IBAND = 0;
  int IGUSTA = 0, IGUSTL = 0, IGUSTV = 0, IGCF = 1, IGCL = 3, IGCS = 1;
  // CGEN(c, k) at [c][k]: constant c (Cx, Cy, Cz) of direction k (along,
  // lateral, vertical), 1-based.
  std::array<std::array<float, 4>, 4> CGEN{};
  float PRDLIM = 0.0f, TRATIO = 0.0f, ZBASE = 0.0f, ZREF = 0.0f;
  int BCOFF = 0;

  // ---- run scenario -------------------------------------------------------------------------
  int IANCAS = 0, IWDIRF = 0, IWDIRL = 0, IWDIR = 0, JNODEF = 0, JNODEL = 0, NJCHK = 0, IBRACE = 0;
  std::vector<std::int32_t> JNODES = std::vector<std::int32_t>(2, 0);  // 1 ... NJCHK (entry 0 unused)
  int IPLANF = 0, IPLANL = 0, IPLANE = 0, IOUTPR = 0, NMODE = 0, IHSPOS = 0, IWSIDE = 0;
  int LPROGR = 0, LPRHSS = 0, LPRSPC = 0;
  int JNODO = 0, JNOD3 = 0;

  // ---- analysis joint list ---------------------------------------------------------------------
  int NJENT = 0;
  std::array<JointEntry, kJointEntries + 1> JENT{};  // 1 ... NJENT

  // ---- analysis planes ----------------------------------------------------------------------
  int NPLANE = 0;
  std::array<std::array<int, 4>, kMaxPlanes + 1> PLNOD{};
  std::array<std::array<float, 4>, kMaxPlanes + 1> PLNORM{};

  // ---- joint connections --------------------------------------------------------------------
  int NCON = 0;
  KArray<std::int32_t> JCON;  // (5,NCON)

  // ---- the current joint: brace table, chord and braces ----------------------------------
  int JBJNT = 0, NBRACE = 0, JBSTAT = 0, NBRJC = 0, NCOLIN = 0, JBMSG = 0;
  std::array<int, kMaxJointElems + 1> JBREND{}, BRELEM{}, COLI{}, COLJ{};
  std::array<float, kMaxJointElems + 1> BRDIA{}, BRTHK{}, BRAREA{}, BRINER{}, BRANG{}, THETA{}, THDEG{};
  float CHDIA = 0.0f, CHTHK = 0.0f, CHLEN = 0.0f, CHAREA = 0.0f;
  int CHEL1 = 0, CHEL2 = 0, CHND1 = 0, CHND2 = 0;
  // Joint data handed to the runs.
  int NOBRV = 0, NODJN = 0;
  std::array<int, kMaxJointElems + 1> NODBRV{};
  std::array<float, 4> XYZNJT{};
  std::array<std::array<float, 4>, kMaxJointElems + 1> XYZNBV{};
  std::array<float, kMaxJointElems + 1> DIABRV{}, THKBRV{};
  int NHSBR = 0, IBRIDX = 0;
  std::array<int, kMaxHsBraces + 1> HSRNOD{};
  strlib::FText<4> JTYPE;
  int JERR = 0, JERR2 = 0;
  float SCFCUR = 0.0f, SCFSQ = 0.0f;

  // ---- print and run kind ------------------------------------------------------------------
  strlib::FText<8> RUNTYP;
  strlib::FText<30> PRTMOD;
  SumMode SUMMOD = SumMode::NotSummed;
  int IUDIAG = 16;
  int NANPAS = 0;

  // ---- buffeting run ---------------------------------------------------------------------------
  int NCOH = 1, NPAIRW = 0, NPAIRM = 0, NPAIR = 0, NMPAIR = 0, NFRQ = 0, NHSEV = 0, KCOHAL = 0;
  std::array<int, 4> ICOHC{}, ICOHS{};
  int LCOHDF = 0, LALLBR = 0, LJOALL = 0, LLSTGC = 0, NJFND = 0, NCEVAL = 0;
  int IGUST = 0, IGSPK = 0, IGC1 = 0, IGC2 = 0, ISLC = 0, NDIAGC = 0;
  std::array<float, 5> ASPEC{};
  std::array<float, 6> BSPEC{};
  float LNTRAT = 0.0f, ZJOINT = 0.0f, HREL = 0.0f;
  strlib::FText<11> PRDTXT;
  strlib::FText<12> PRDTXC;
  KArray<float> COHMAT, MODCOH, MODPR, MODPR1, DSUMJ, DSTAJ, DMODJ, DSUM, DSTA, DMOD;
  KArray<float> SCFTAB;  // (16,3,6)
  KArray<float> MODSTR;  // (NMODE,16,6)
  KArray<float> MODAMP;  // (NMODE)
  KArray<float> DSPD;    // (NWSPD,8,2)
  KArray<float> DSPDM;   // (NMODE+1,NWSPD,8,2)
  // Result arrays of the run (NCON entries).
  KArray<std::int32_t> JCONW, JCONA;
  KArray<float> DAMW, DAMA, DAMHS, DAMHSA;
  std::array<std::array<float, 3>, 9> DLOC{}, DLIFE{};  // (8,2) at [q][s]
};
inline KavulState kavulState;

// The analysis's memories between calls, kept apart so that tests reset
// them.
struct KavulPrivate {
  int lastJoint = 0, lastPlane = 0;  // last joint and plane without in-plane elements
  int lastWarnedCase = -1;           // last result case without element forces
  bool fieldsResolved = false;
  // The connection table's (joint, other-end node, column) ascending, as
  // read from the table at conTable of conColumns columns.
  std::vector<std::array<std::int32_t, 3>> conIndex;
  const std::int32_t* conTable = nullptr;
  int conColumns = -1;
};
inline KavulPrivate kavulPrivate;

// Back to the state at program start.
void KavulResetForTest();

// ---- vortex-shedding and combined damage -------------------------------------------------------
inline constexpr int kFixLevels = 5;  // end fixity levels of a member
inline constexpr int kSpeedBins = 50; // wind-speed bins of the vortex response

// An assigned-SCF record of the SCF assignment commands: joint node, brace
// end node and the four-character SCF rule code that tags the fatigue
// lives records of the buffeting, vortex-shedding and combined runs alike.
struct AssignedScf {
  int joint = 0, end = 0;
  strlib::FText<4> code;
};

// The vortex-shedding data of the run (set by the vortex commands of the
// wind module), the result arrays of the vortex-shedding run (VORDAM) and
// of the combined run (COMDAM), and the SN curve of the last vortex damage
// sum.  The result arrays hold NCON entries; VORDAM allocates its own at
// its start and COMDAM its own, both zeroed.
struct KavulVortex {
  // Air and flow: density, kinematic viscosity, added-mass coefficient,
  // Strouhal number, transition ratio of the Reynolds numbers, turbulence
  // intensity ratio.
  float RHOAIR = 0.0f, VISCA = 0.0f, CADDM = 0.0f, STROUH = 0.0f, RETRAN = 0.0f, TURBIR = 0.0f;
  // Structure: Young's modulus, steel density, coating thickness and
  // density, SCF of the member centre.
  float EVORT = 0.0f, RHOST = 0.0f, TCOAT = 0.0f, RHOCT = 0.0f, SCFMSP = 0.0f;
  // Wind profile: height exponent and profile code (0 API, 1 NORSOK normal,
  // 2 NORSOK extreme).
  float HEXP = 0.0f, WPROF = 0.0f;
  // Default member end fixities (fractions, 0 pinned, 1 fixed) and steps.
  float FIXLO = 0.0f, FIXHI = 0.0f;
  int NFIXST = 1;
  // Non-default fixities r = 1 ... NVFIX: IVFXND[r] = node 1, node 2, steps;
  // VFXBND[r] = lower and upper fixity of end 1, then of end 2 (-1 free).
  int NVFIX = 0;
  std::vector<std::array<int, 4>> IVFXND = std::vector<std::array<int, 4>>(1);
  std::vector<std::array<float, 5>> VFXBND = std::vector<std::array<float, 5>>(1);
  // Member dimensions r = 1 ... NVLEN: IVLNND[r] = node 1, node 2;
  // VLNDIM[r] = length, diameter, thickness (0 keeps the member's value).
  int NVLEN = 0;
  std::vector<std::array<int, 3>> IVLNND = std::vector<std::array<int, 3>>(1);
  std::vector<std::array<float, 4>> VLNDIM = std::vector<std::array<float, 4>>(1);
  // Assigned-SCF records, in the order of the commands.
  std::vector<AssignedScf> assignedScf;

  // Work fields of the current member.
  float FX1LO = 0.0f, FX1HI = 0.0f, FX2LO = 0.0f, FX2HI = 0.0f;
  int NFIX = 0;

  // SN curve of the last damage sum, shifted to the member's modulus
  // (1 ... 10), and its thickness data (1 ... 3).
  std::array<float, 11> SNPAR{};
  std::array<float, 4> SNTHK{};

  // Vortex-shedding run: summed over the directions (VDAM (16,5,5,N),
  // VCDAM (8,5,5,N), relative to VDMAX, VCMAX after the last direction),
  // of the current direction (VDAMD, VCDAMD relative to VDMAXD, VCMAXD);
  // identities (7,N): joint, end node, plane, then position, side and the
  // two fixity levels of the largest damage; narrow-band flags (-1 true);
  // the 16 relative end damages at the governing fixity pair.
  KArray<float> VDAM, VCDAM, VDMAX, VCMAX, VDAMD, VCDAMD, VDMAXD, VCMAXD, WRSTRD;
  KArray<std::int32_t> IVCON, IVCCON, IVCOND, IVCCND, LNARRW;
  // Combined run: CDAM (16,5,5,N) relative to CDMAX, identity ICCON (7,N).
  KArray<float> CDAM, CDMAX;
  KArray<std::int32_t> ICCON;
};
inline KavulVortex kavulVortex;

// Back to the vortex data and results at program start.
void KavulVortexResetForTest();

// ---- small helpers ---------------------------------------------------------------------------
// Nearest integer, halves away from zero.
int Nint(float x);
// X(1 ... N) = V; nothing for N below 1.
void KWFILR(std::span<float> x, int n, float v);
// The position 1 ... N of VALUE in LIST, -1 when absent; SORTED 1 for an
// ascending list (bisection), otherwise a probing of both ends and the
// middle first.
void KWIFND(std::span<const std::int32_t> list, int n, std::int32_t value, int sorted, int& position);
// C = (A x B) / |A x B|; STATUS 1 and C zero when A x B vanishes.
void KWCRSN(const std::array<float, 3>& a, const std::array<float, 3>& b, std::array<float, 3>& c, int& status);
void KWCRSN(const std::array<float, 3>& a, const std::array<float, 3>& b, std::array<float, 3>& c);
// The direction cosines of an element from END1 to END2 as rows of T
// (column-major), so that T times a global vector gives its element
// components; STATUS 1 and T zero for coincident ends.
void KWELAX(const std::array<float, 3>& end1, const std::array<float, 3>& end2, std::array<float, 9>& t,
            int& status);
void KWELAX(const std::array<float, 3>& end1, const std::array<float, 3>& end2, std::array<float, 9>& t);
// C(M,N) = A(M,K) B(K,N), column-major; C zeroed first.
void KWMMUL(std::span<const float> a, int m, int k, std::span<const float> b, int n, std::span<float> c);
void KWCROS(const std::array<float, 3>& a, const std::array<float, 3>& b, std::array<float, 3>& c);
float KWVANG(const std::array<float, 3>& a, const std::array<float, 3>& b);
// The coordinates of NODE; false (reported at level 2) for a node that is
// not in the wind model, XYZ then zero.
bool KWNCRD(int node, std::array<float, 3>& xyz);
// The first NNODT node numbers of NODTAB, or as many rows as it holds.
std::span<const std::int32_t> ModelNodeNumbers();
// TEXT as one list-directed record on the print file (unit 15) and on the
// output unit.
void KWECHO(std::string_view text);
// How many records KWECHO has written in this process: a computation that
// leaves it as it found it printed nothing through it.
std::uint64_t KwEchoCount();
// One record on the diagnostics file (IUDIAG), when it is open.
void KWDIAG(std::string_view text);

// ---- model readers -----------------------------------------------------------------------------
// The superelement transformation of the results file (record 1 of
// RSUPTRAN) and its inverse; the identities without one.
void KWRTRN(std::array<float, 16>& t, std::array<float, 16>& inverse, int& status);
// The local axes of the members of the "MemNam" selection into MEM.COS;
// status 1 after an error message.
void KWMLOC(int& status);
// The same for the member SELECTION (blank: the current selection), after
// the checks of the superelement and the fields.
void KWMLOC(const std::string& selection, int& status);
// The guide-point tolerance of a member of length L.
float KWMTOL(float length);
// The element end forces of one result case (kind 1 eigenmode, 10 static
// wind load) for every element of the model; status 0 or 1.
void KWRFRC(int ifile, int icase, int iref2, int iref3, int kind, int& status);
// One element end's global forces into MODFRC or STWLC.
void KWGFRC(int element, int node, int kind, int icase, int iref2, int iref3, const std::array<float, 6>& forces,
            int end, int& status);
// The static wind loads of the load file PREFIX + NAME (".FEM"), and the
// wind load components; STATUS as given, or 1, -1, -3, -6, the I/O status.
void KWLFEM(int ifile, std::string_view prefix, std::string_view name, int unused, int& status);
// The report of a failed value-store or results-file call: a warning at
// level 0, an error at level 2.  KWSTRP is the name the wind commands know
// it by.
void KWERRM(std::string_view routine, std::string_view caller, std::string_view ident, int status);
inline void KWSTRP(std::string_view routine, std::string_view caller, std::string_view ident, int status) {
  KWERRM(routine, caller, ident, status);
}

// ---- planes and connections ------------------------------------------------------------------
void PLNORN(int ipl, int n1, int n2, int n3, std::array<float, 3>& normal, int& status);
void KWNCON(int& ncon, int& status);
void KWLCON(int ncon, int& status);
// The first column c of the connection table after AFTER and not past NCON
// with JCON(1, c) = JOINT and JCON(2, c) = OTHER; 0 when there is none.
int KwConnectionAfter(int joint, int other, int ncon, int after);

// ---- chords and braces ---------------------------------------------------------------------------
void KWJTBP(int joint, int ncon, int& status);
void JOINT_CHORDS(int joint, int& ierr);
float ANGLE(const std::array<float, 3>& p0, const std::array<float, 3>& p1, const std::array<float, 3>& p2,
            int& ierr);
void KWCHRD(int joint, int nbrace, std::span<const int> jbrend, std::array<int, kMaxJointElems + 1>& found,
            int& ich1, int& ich2, int& nfar, int& nfound, int& status);
void KWJTCH(int joint, int ncon, int& status, int& ierr);
// The level-2 report of an error at JOINT: TEXT, the joint number and a
// blank line.
void JointError(std::string_view text, int joint);
// KWJTCH on JOINT with the joint's status in JERR; an error return is
// reported by JointError with TEXT and left in STATUS. True when the joint
// was checked without error.
bool CheckJoint(int joint, int ncon, std::string_view text, int& jerr, int& status);
bool KWPATT(const std::array<float, 4>& v);

// ---- SN curves -----------------------------------------------------------------------------------
// Lists (PRINT true) the SN curves applied in the last run, those of the
// braces at the joints of the selection JOINT (8 characters) and the
// bent-can curves on the print table whose handle TABLE holds as a whole
// number, through the message buffer instead with MESSAGE true; and
// collects the SN curve and section of every brace end at the joint.
// STATUS that of the last member or joint name converted to a number (-1
// too large, -2 not a whole number).
void KWPSNC(int print, int message, std::string_view table, std::string_view joint, int& status);
// The bent-can SN curves assigned by the wind module: joint JOINTS[i] has
// curve CURVES[i]; the pairs up to the shorter list, ending at a joint 0.
void KWBCSN(std::span<const std::int32_t> joints, std::span<const strlib::FText<16>> curves);

// ---- wind state and joint input ------------------------------------------------------------------
// The wind state of REQUEST after its check: STATUS 1 (reported) for a gust
// component or direction outside the tables, which are then left alone.
void READIN(WindStateRequest request, int& status);
// The wind state of REQUEST: the direction (when it names one), the static
// slot ISLC of its gust component and the direction's probabilities and
// drag factors.
void KWWSEL(WindStateRequest request);
// The check and echo of joint entry ENTRY, whose planes, modes, other end,
// position and side become the current ones; STATUS -1 (the reasons on the
// print file) when it is refused.
void KWCHKI(const JointEntry& entry, int& status);
// Appends ENTRY to the joint list, a range defaulting to the joint and
// missing planes to the current plane; false (reported) when the list is
// full.
bool KWADDJ(JointEntry entry);
// The last entry of the joint list (an empty entry when there is none).
JointEntry KWRSTR();
// STATUS 1 (reported) when a node number of ENTRY exceeds NODMAX, else 0.
void KWGETR(const JointEntry& entry, int& status);

// ---- runs -------------------------------------------------------------------------------------------
// The number of coherence matrices and the matrix of each gust component.
void KWNCOH();
void DAMAGE(int ncon, int& status);
// The vortex-shedding damage run over NCON connection entries: status 0,
// 1 errors in the vortex-shedding data or a single brace not found, -6
// memory, or the status of a called routine.
void VORDAM(int ncon, int& status);
// The buffeting and vortex-shedding damage of the NCON entries combined,
// with its tables and fatigue lives; status 0, or -6 memory.
void COMDAM(int ncon, int& status);
// The analysis of one run over the bound model and the run scenario: the
// direction checks, the wind state of each direction, the joint entry, the
// connection count, the applied SCF table and the result arrays (NCON rows
// each, cleared) and the runs by wind load type.  Returns the status (0
// good; 1 input refused; -1 no connection; -6 memory; a run's status).
int AnalyseWindFatigue();

// ---- the run's input from the wind module ------------------------------------------------------
// What the wind module hands to the analysis once per run, before
// AnalyseWindFatigue: the parameters of the wind field and of the SCF
// evaluation, and views of its SCF assignment tables, which the analysis
// reads into its own lists.
struct RunInput {
  // Wind field: turbulence length scale of the spectrum in use, ground
  // roughness, coherence constant and limit, damping ratio, band cut-off
  // ratios, wind load scale constant.
  float XLU = 0.0f, ROUGH = 0.0f, CCOH = 0.0f, EPSCOH = 0.0f, DAMPR = 0.0f;
  float SPCUT = 100.0f, SPCUTN = 100.0f, WSCAL = 1.0f;
  // Wind profile of the run set-up (the kernel takes the profile of the
  // run's first static wind-load case when that case has one): mean
  // velocity at the reference level, height exponent, gust factor, profile
  // code.
  float UMEAN = 0.0f, HEXP = 0.0f, GUSTF = 0.0f, WPROF = 0.0f;
  // SCF scheme of the run, default scheme under "READ", chord length to
  // diameter ratio (0: not given).
  std::string_view SCFTYP, SCFDEF;
  float CHDRAT = 0.0f;
  // Brace SCF assignments, entries 1 ... NPAIRS (a joint 0 ends them):
  // PAIRJT(2, r) joint and brace other-end node, PAIRSC(8, r) S1 ... S8,
  // PAIRRL(r) the rule text ("LOCAL", "GLOBAL", ...).
  int NPAIRS = 0;
  IView PAIRJT;
  RView PAIRSC;
  FView<strlib::FText<16>> PAIRRL;
  // Bent-can SCFs, entries 1 ... NBENT (a joint 0 ends them): BENTJT(b)
  // the joint, BENTSC(plane, b, c) component c (1 axial crown, 2 in-plane
  // bending, 3 axial saddle, 4 out-of-plane bending) of analysis plane
  // 1 ... 10.
  int NBENT = 0;
  IView BENTJT;
  RView BENTSC;
  // The joint-type code of each brace SCF assignment (PAIRCD(r), 4
  // characters), which the fatigue lives file writes beside its lives.
  FView<strlib::FText<4>> PAIRCD;
  // The dump of hot-spot stresses and stress spectra: its unit, the lines
  // the session's dump holds so far, and the ranges of wind directions,
  // joints, analysis planes and hot spots it covers.
  int IUWDMP = 37, NDMPLN = 50;
  int IPWDF = 0, IPWDL = 0, IPJNF = 0, IPJNL = 0, IPPLF = 0, IPPLL = 0, IPHSF = 0, IPHSL = 0;
};
// Takes the run's input into the analysis's state.
void TakeRunInput(const RunInput& input);
// The lines the dump holds after the run, for the next run of the session.
int DumpLineCount();

// One row of the applied SCF table of the last run: joint node, brace
// other-end node, analysis plane, joint type, SN curve, SCF rule, S1 ... S8
// (at 1 ... 8).
struct AppliedScf {
  int joint = 0, brace = 0, plane = 0;
  strlib::FText<4> jtype;
  strlib::FText<16> sncurve, rule;
  std::array<float, 9> scf{};
};
// The rows of the applied SCF table that the last run filled, in order.
std::vector<AppliedScf> AppliedScfTable();

}  // namespace kavul
