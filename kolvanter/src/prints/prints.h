// The Print commands.
//
// Four callbacks take the action texts of the Print menu and of the line-
// mode PRINT command (KCPRIR the general dispatcher, KCPRIM members,
// materials and sections, KCPMTO the take-off and mass prints, KCPRIW the
// wave prints), read the few dialog options that a report takes as
// arguments and call one report.  Every report defines its print table
// afresh, activates it on the current print destination, writes its lines
// and asks the print-table module after every output whether the user
// stopped; it returns ISTAT 0 (done or stopped by the user) or 1 (not
// done), never -1, which would end the session.
//
// The reports held in other files, the take-off and mass print steps and
// the session's scratch directory routines are reached through the table
// printRoutines, so that a test can put a recorder in their place.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "ds/src/dsfield.h"
#include "kolvanter/src/fatigue/fatigue.h"
#include "kolvanter/src/session/session.h"
#include "startup/text/ftext.h"

namespace kolvanter::prints {

// ---- callbacks --------------------------------------------------------------------
void KCPRIR(std::string_view action, int& istat);
void KCPRIM(std::string_view action, int& istat);
void KCPMTO(std::string_view action, int& istat);
void KCPRIW(std::string_view action, int& istat);
// The Code Check Results and Fatigue Check Results dialogs of the Print
// menu ("Pri+Ucf", "Pri+Fcf") and the update of those of the Display menu
// ("Dis+Ccr+Upd", "Dis+Fcr+Upd"): the update proposes a run, the print
// accept hands the run's result rows to the result print of its check
// type in the order of the dialog's priority.
void KCPRIU(std::string_view action, int& istat);

// The material take-off, member mass and joint mass prints: ISTAT 0, or
// -1 when a step failed.  PRIWTO works in a scratch directory that it
// removes again, and leaves the directory current that was current before.
void PRIWTO(int& istat);
// The steps of the take-off: MTOFIL collects the segments of the current
// member selection into the take-off table of scratch directory DIRNO
// (sorted on material and section), MTOTAB defines the print table PRIMTO
// unless it exists, PRIMTO prints the table's rows; STATUS 0, or -1 when a
// step failed (a stop by the user is not a failure).
void MTOFIL(std::int32_t dirno, std::int32_t& status);
void MTOTAB(std::int32_t& status);
void PRIMTO(std::int32_t dirno, std::int32_t& status);
// The steps of the mass prints: MTMTAB and MTJTAB define the print tables
// PRIMTM and PRIMTJ unless they exist; PRIMTM prints the parts of each
// member of the current member selection with its length and mass, PRIMTJ
// the cans and stubs at each joint of the current joint selection with the
// joint's mass.  STATUS 0 (also after a stop by the user), or -1 when a step
// failed or the selection could not be opened.
void MTMTAB(std::int32_t& status);
void PRIMTM(std::int32_t& status);
void MTJTAB(std::int32_t& status);
void PRIMTJ(std::int32_t& status);
void PRIMWT(int& istat);
void PRIJWT(int& istat);

// ---- the reports of this library -----------------------------------------------------
// Superelements with their texts, results files and member and joint
// counts (table PRISUP); ISTAT always 0.
void PRISUP(std::string_view action, int& istat);
// The code of practice (PRICOD), the resistance factors of the LRFD code
// (PRILRF) and the option flags of the current code (PRIACS).
void PRICOD(std::string_view action, int& istat);
void PRILRF(std::string_view action, int& istat);
void PRIACS(std::string_view action, int& istat);
// The earthquake check (PRIEQC), the fatigue check (PRIFAC) and the
// hydrostatic data (PRIHYD).
void PRIEQC(std::string_view action, int& istat);
void PRIFAC(std::string_view action, int& istat);
void PRIHYD(std::string_view action, int& istat);
// The load sets with their results files (table PRILST), the code-check
// runs of the current superelement (PRIRUN) and the sessions that opened
// the model database (PRIHIS); ISTAT 0, or for PRIRUN and PRIHIS the status
// of the superelement check when the current directory is not one.
void PRILST(std::string_view action, int& istat);
void PRIRUN(int& istat);
void PRIHIS(int& istat);
// The load cases of the current load-case selection (table LOADCS) in the
// FORMAT "FULL" (a block of lines per load case with its attributes or
// basic load cases) or else brief (one row per load case); ISTAT 0, or 1
// when the directory current at the call could not be made current again.
void PRILCS(std::string_view format, int& istat);
// The members at each joint of the dialog field "JntNam" with their chord
// and brace roles (table JNTCAB); ISTAT 0, or 1 when the joint selection
// cannot be opened (nothing is printed).
void PRICAB(int& istat);
// The fatigue wave directions (table PRIDIR) of the fatigue check type
// CHECKTYPE ("DETERMINISTIC" or "STOCHASTIC") and the wave load factors of
// the deterministic directions (PRIWLF); ISTAT 0, or 1 when the last
// print-table operation failed.
void PRIDIR(std::string_view checkType, int& istat);
void PRIWLF(int& istat);
// The coordinates of the joints of the dialog field "JntNam" (table
// JNTCOO).
void PRIJCO(int& istat);
// The member data of the dialog field "MemNam": geometry and material
// at each check position (PRIMGM, table MEMGM), stiffnesses at each
// element node (PRIMST, MEMST), end eccentricities (PRIMEC, MEMEC), the
// yield check data (PRIMYD, MEMYD), the stability check data (PRIMSD,
// MEMSD) and the fatigue check data (PRIMFD MODE 1) or fatigue positions
// (MODE 2, both MEMFD).
void PRIMGM(int& istat);
void PRIMST(int& istat);
void PRIMEC(int& istat);
void PRIMYD(int& istat);
void PRIMSD(int& istat);
void PRIMFD(int mode, int& istat);
// The dialogs "Print Material Property" (PRIMAT, table MATPRO) and the
// three section print dialogs (PRISEC): the update clears the name
// selection, the list fill offers the names of the visible records, and
// any other action prints the selected ones.
void PRIMAT(std::string_view action, int& istat);
void PRISEC(std::string_view action, int& istat);

// The member code-check and fatigue result print (table MCODRS).  MODE 1
// defines the table for the run RUN (8 characters) of CODE and TYPE (16
// each) at print LEVEL ("FULL", "MEDIUM", "SUMMARY", "BRIEF"), with the
// priority code PRIORITY ("MWL", "MWS", "MEL", "FEL") and the usage-factor
// RANGE ("ABOVE", "BELOW", "BETWEEN") of LIMITS; 2 prints the positions of
// result row ROW that pass the range (for "MWL" and "MWS" MEMBER and
// LOADCASE come from the row); 3 removes the table.  Modes 4 and 5, the
// member summary, go to printRoutines.prtmcrSummary.  STATUS 0, or -1 when
// the user stopped the output or for another mode.
void PRTMCR(int mode, std::string_view level, std::string_view priority, std::string_view range,
            std::span<const float> limits, std::string_view run, std::string_view code,
            std::string_view type, std::int32_t& member, std::int32_t& loadcase, std::int32_t row,
            int& status);

// The print destination of the reports that follow: "OLD FILE" the print
// file of the settings "FIL PRT PRFX" and "FIL PRT NAME" (written on when it
// is open already), "NEW FILE" that file afresh (an open one is closed
// first), any other text the screen; recorded in "PRINT DESTIN" and "FIL PRT
// STAT".  STATUS 0, or the print-table status of the step that failed
// (reported at level 3).
void PRTOPN(std::string_view option, int& status);

// The data a punching-shear check would use for MEMBER at JOINT, as the
// joint punch-data prints list them (JPDMEM).  Element 1 of the pairs is
// the brace's, element 2 the chord's; a chord member sets element 2 only.
struct JointMemberData {
  strlib::FText<15> role;         // "CHORD", "ALIGN", "BRACE", "CHORD & BRACE", ...
  std::int32_t chord = 0;         // the brace's chord member
  std::array<float, 2> diameter{}, yield{}, thickness{}, tensile{};
  strlib::FText<8> definition;    // "MANUAL", "GEOMETRY", "LOADPATH"
  std::int32_t ntyp = 0;
  std::array<strlib::FText<3>, 5> types{};
  std::array<float, 5> shares{};  // percent
  std::int32_t overlap = 0;       // 1 overlap data or a negative gap
  // gap (negative: overlap), weld throat, L1, L, L2, gap option, overlap
  // marker
  std::array<float, 7> gap{};
  float theta = 0.0f, phi = 0.0f;  // brace-chord and in/out-of-plane angle, degrees
  std::int32_t braces = 0;         // braces carried by a chord member
  float ratio = 0.0f;              // brace diameter / chord diameter
};
// The role of MEMBER at JOINT and its data; braces whose gap option asks for
// an automatic gap get the gap of their K connection, with TOLERANCE
// (radians) handed to the joint classification and the minimum-gap reset
// CONTROL ("ALL", "GAP", else none) of MINGAP.  A member status outside -3
// to 4 leaves DATA as it was.
void JPDMEM(std::int32_t joint, std::int32_t member, float tolerance, std::string_view control,
            float minGap, JointMemberData& data);

// ---- options handed to the reports ---------------------------------------------------
// The values that KCPRIR, KCPRIM and KCPRIW read for a report; the next call
// overwrites them before use.
struct PrintOptions {
  int motionKind = 0;             // 1 displacements, 2 velocities, 3 accelerations
  int fatigueMode = 0;            // 1 fatigue check data, 2 fatigue check positions
  strlib::FText<6> resultType;    // "STRESS", "FORCE", "REAC"
  strlib::FText<11> format;       // "FULL", "BRIEF", "TOTAL"
  strlib::FText<3> components;    // "NOR", "EQU", "ALL"
  std::array<float, 3> thresholds{};  // shear, equivalent, normal stress
  std::int32_t punchSwitch = 0;   // setting "PUNCH CHK DATA"
  strlib::FText<20> fatigueCheck; // setting "FATIGUE CHECK"
};
inline PrintOptions kvprio;

// ---- reports and steps held elsewhere ----------------------------------------------
void PRIDVA(int kind, int& istat);
void PRIREA(int& istat);
void PRIJPD(int& istat);
void PRIJP2(int& istat);
void PRIJSC(int& istat);
void PRIJRG(int& istat);
// FORMAT is the caller's text, which the print may change.
void PRISTF(std::string_view type, std::span<char> format, std::string_view components,
            int& istat);
void PRISHI(float shear, float equivalent, float normal, int& istat);
void PRIJFR(std::string_view type, std::string_view format, int& istat);
void PRIMSH(int& istat);
void PRIEMM(int& istat);
void PRIDFL(int& istat);
// The section tables that PRISEC drives:
// the hot-spot coordinates (PRIHSC, table HSCA) and the geometry and
// properties as "PRINT SEC TBL" says (PRISTB, table SEC).  MODE 1 defines
// and activates the table, 2 prints the section at record REC of the
// section table SECTAB (its directory current), 3 removes the table;
// STATUS 0, or -1 when the user stopped or for another mode.
void PRIHSC(int mode, std::int32_t sectab, std::int32_t rec, std::int32_t& status);
void PRISTB(int mode, std::int32_t sectab, std::int32_t rec, std::int32_t& status);
// The punching-shear result print (PRTJCR,
// table JCODRS: for "JEL" joint, brace and load case, else the row's
// address first) and the joint fatigue result print (PRTJFA, table JFATRS:
// joint, brace, chord, an unused count, row), entered by mode as PRTMCR
// (mode 1 define, 2 row, 3 end); STOP -1 ends the print (a user's stop, a
// "JWL" punch print under "ABOVE" at its first row below the limit, or
// another mode).
void PRTJCR(int mode, std::string_view level, std::string_view priority, std::string_view range,
            std::span<const float> limits, std::string_view run, std::string_view code,
            std::int32_t first, std::int32_t second, std::int32_t third, int& stop);
void PRTJFA(int mode, std::string_view level, std::string_view priority, std::string_view range,
            std::span<const float> limits, std::string_view run, std::int32_t joint,
            std::int32_t brace, std::int32_t chord, std::int32_t count, std::int32_t row,
            int& stop);
// The worst-usage store of the member summary: MODE 1 empties it, 3 ranks
// what it holds.
void WSTUSE(int mode, int& stop);
// The member summary modes 4 and 5 of PRTMCR.
void PrtmcrSummary(int mode, std::string_view level, std::string_view priority,
                   std::string_view range, std::span<const float> limits, std::string_view run,
                   std::string_view code, std::string_view type, std::int32_t& member,
                   std::int32_t& loadcase, std::int32_t row, int& status);

// The routines the dispatch calls for the reports and steps above (and the
// session's take-off table definition); tests put recorders in their
// place.
struct PrintRoutines {
  void (*pridva)(int, int&) = PRIDVA;
  void (*prirea)(int&) = PRIREA;
  void (*prijpd)(int&) = PRIJPD;
  void (*prijp2)(int&) = PRIJP2;
  void (*prijsc)(int&) = PRIJSC;
  void (*prijrg)(int&) = PRIJRG;
  void (*pristf)(std::string_view, std::span<char>, std::string_view, int&) = PRISTF;
  void (*prishi)(float, float, float, int&) = PRISHI;
  void (*prijfr)(std::string_view, std::string_view, int&) = PRIJFR;
  void (*primsh)(int&) = PRIMSH;
  void (*priemm)(int&) = PRIEMM;
  void (*pridfl)(int&) = PRIDFL;
  void (*prtlcs)(std::string_view, int&) = PRILCS;
  void (*prtlst)(std::string_view, int&) = PRILST;
  void (*prtcab)(int&) = PRICAB;
  void (*primyd)(int&) = PRIMYD;
  void (*primsd)(int&) = PRIMSD;
  void (*primgm)(int&) = PRIMGM;
  void (*primec)(int&) = PRIMEC;
  void (*primst)(int&) = PRIMST;
  void (*primfd)(int, int&) = PRIMFD;
  void (*primat)(std::string_view, int&) = PRIMAT;
  void (*prisec)(std::string_view, int&) = PRISEC;
  void (*prtrun)(int&) = PRIRUN;
  void (*prthis)(int&) = PRIHIS;
  void (*prtwdi)(std::string_view, int&) = PRIDIR;
  void (*prtwlf)(int&) = PRIWLF;
  void (*scrdir)(std::int32_t&, std::int32_t&) = session::SCRDIR;
  void (*scrdel)(std::int32_t, std::int32_t&) = session::SCRDEL;
  void (*defmto)(std::int32_t, std::int32_t&) = nullptr;  // nullptr: the session's DEFMTO
  void (*mtocol)(std::int32_t, std::int32_t&) = MTOFIL;
  void (*mtotab)(std::int32_t&) = MTOTAB;
  void (*mtoprt)(std::int32_t, std::int32_t&) = PRIMTO;
  void (*mtmtab)(std::int32_t&) = MTMTAB;
  void (*mtmprt)(std::int32_t&) = PRIMTM;
  void (*mtjtab)(std::int32_t&) = MTJTAB;
  void (*mtjprt)(std::int32_t&) = PRIMTJ;
  void (*prihsc)(int, std::int32_t, std::int32_t, std::int32_t&) = PRIHSC;
  void (*pristb)(int, std::int32_t, std::int32_t, std::int32_t&) = PRISTB;
  void (*prtmcr)(int, std::string_view, std::string_view, std::string_view,
                 std::span<const float>, std::string_view, std::string_view, std::string_view,
                 std::int32_t&, std::int32_t&, std::int32_t, int&) = PRTMCR;
  void (*prtmcrSummary)(int, std::string_view, std::string_view, std::string_view,
                        std::span<const float>, std::string_view, std::string_view,
                        std::string_view, std::int32_t&, std::int32_t&, std::int32_t,
                        int&) = PrtmcrSummary;
  void (*prtjcr)(int, std::string_view, std::string_view, std::string_view,
                 std::span<const float>, std::string_view, std::string_view, std::int32_t,
                 std::int32_t, std::int32_t, int&) = PRTJCR;
  void (*prtjfa)(int, std::string_view, std::string_view, std::string_view,
                 std::span<const float>, std::string_view, std::int32_t, std::int32_t,
                 std::int32_t, std::int32_t, std::int32_t, int&) = PRTJFA;
  void (*wstuse)(int, int&) = WSTUSE;
  // The SCF data of a member's fatigue positions that PRIJSC lays out.
  void (*scfmem)(std::int32_t, std::int32_t&, std::span<float>, const fatigue::MemberScfData&,
                 ds::DsTexts, ds::DsTexts) = fatigue::SCFMEM;
};
inline PrintRoutines printRoutines;

// The options, the routines and the field handles the reports keep, as at
// start (tests).
void PrintsResetForTest();

}  // namespace kolvanter::prints
