// The Print callbacks: each tests its action text against an ordered list
// of rows (a whole text with trailing blanks ignored, or its first seven
// characters), the first row that holds deciding, reads the options that
// the report takes and calls it.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "ds/settings/setlb.h"
#include "kolvanter/src/prints/prints.h"
#include "kolvanter/src/prints/printsx.h"
#include "kolvanter/src/prints/resread.h"
#include "kolvanter/src/session/session.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "lorvix/cbk/store.h"

namespace kolvanter::prints {

namespace {

// Turns the action text of a Print callback into one report call. KCPRIR, KCPRIM and KCPMTO look
// the text up in their own row table and hand the row's handler to frame::Report, while KCPRIW
// makes a single test and has a fallback. Handlers have no state of their own: they put the
// options into the shared kvprio, where values stay from one print to the next, and call the
// report through the replaceable printRoutines table. The weight and take-off prints at the end
// chain a table step and a print step and reduce their statuses to 0 or -1.
enum class Test { Whole, First7 };

// The literal itself is not trimmed, so it must carry no trailing blanks, and a First7 literal
// must be exactly seven characters long or it cannot match. "Pri+Str" thus takes "Pri+Str+Acc" and
// whatever else follows that start.
bool Holds(Test test, std::string_view literal, std::string_view action) {
  if (test == Test::Whole) return strlib::Trimmed(action) == literal;
  return action.size() >= 7 && action.substr(0, 7) == literal;
}

template <std::size_t N, typename Row>
const Row* Match(const std::array<Row, N>& rows, std::string_view action) {
  // The first hit wins: a new whole-text row that begins like a First7 row has to stand before it.
  // The returned pointer refers into the table passed in, which here is one of the constant
  // arrays.
  for (const Row& r : rows)
    if (Holds(r.test, r.literal, action)) return &r;
  return nullptr;
}

// An action text that no row accepts: HEAD, then the text itself, at
// level 5; the callback's status 1.
void Illegal(std::string_view head, std::string_view action, int& istat) {
  notika::MSGPUT(head);
  notika::MSGPUT(strlib::Trimmed(action));
  notika::MSGUSE(5);
  istat = 1;
}

// The selected alternative of a radio box.
std::string Alternative(std::string_view ident) {
  strlib::FText<21> alt;
  int st = 0;
  lorvix::XSGALT(ident, alt.span(), st);
  return alt.str();
}

// The "Format" alternative as the reports take it; TOTAL only where the
// dialog offers it.  Any other text is passed on as it came.
void ReadFormat(bool withTotal) {
  const std::string alt = Alternative("Format");
  if (alt == "Full") kvprio.format.assign("FULL ");
  else if (alt == "Brief") kvprio.format.assign("BRIEF");
  else if (withTotal && alt == "Total") kvprio.format.assign("TOTAL");
  else kvprio.format.assign(alt);
}

// The first three letters decide: "Nor" and "Equ" select one kind of stress line, "Bot" becomes
// "ALL", for which STRLIN writes both.
void ReadComponents() {
  const std::string alt = Alternative("Components");
  const std::string_view head = std::string_view(alt).substr(0, std::min<std::size_t>(3, alt.size()));
  if (head == "Nor") kvprio.components.assign("NOR");
  else if (head == "Equ") kvprio.components.assign("EQU");
  else if (head == "Bot") kvprio.components.assign("ALL");
  else kvprio.components.assign(alt);
}

// The old value goes in as the start value, so a read that stores nothing returns the previous
// threshold; the status is not passed on.
float RealField(std::string_view ident, float old) {
  float v = old;
  int st = 0;
  lorvix::XSGREA(ident, v, st);
  return v;
}

// Returns a reference, so each call uses the routines that are set at that moment, also after
// PrintsResetForTest has renewed the table.
PrintRoutines& R() { return printRoutines; }

// ---- KCPRIR --------------------------------------------------------------------------

void MotionPrint(int kind, std::string_view, int& istat) {
  // The rows pass 1 for "Dis", 2 for "Vel" and 3 for "Acc".
  kvprio.motionKind = kind;
  R().pridva(kvprio.motionKind, istat);
}

void StressPrint(std::string_view, int& istat) {
  kvprio.resultType.assign("STRESS");
  ReadFormat(false);
  ReadComponents();
  // The format is handed over as a writable span, so the report can change the stored option; the
  // joint and load case prints get a view.
  R().pristf(kvprio.resultType.view(), kvprio.format.span(), kvprio.components.view(), istat);
}

// Sets all three options itself, since kvprio may still hold "BRIEF" or "NOR" from an earlier
// stress print.
void ForcePrint(std::string_view, int& istat) {
  kvprio.resultType.assign("FORCE");
  kvprio.format.assign("FULL");
  kvprio.components.assign("ALL");
  R().pristf(kvprio.resultType.view(), kvprio.format.span(), kvprio.components.view(), istat);
}

void ShipPrint(std::string_view, int& istat) {
  // The thresholds are stored as shear, equivalent, normal, and prishi takes them in that order;
  // each one not entered keeps its last value.
  kvprio.thresholds[0] = RealField("ThrShr", kvprio.thresholds[0]);
  kvprio.thresholds[1] = RealField("ThrEqu", kvprio.thresholds[1]);
  kvprio.thresholds[2] = RealField("ThrNor", kvprio.thresholds[2]);
  R().prishi(kvprio.thresholds[0], kvprio.thresholds[1], kvprio.thresholds[2], istat);
}

void PunchPrint(std::string_view, int& istat) {
  // Cleared before the read, so that a setting which stores nothing leads to prijpd and not to the
  // choice of the last print.
  kvprio.punchSwitch = 0;
  setlb::DAGEIC("PUNCH CHK DATA", kvprio.punchSwitch);
  if (kvprio.punchSwitch != 0) R().prijp2(istat);
  else R().prijpd(istat);
}

void ReactionPrint(std::string_view, int& istat) {
  kvprio.resultType.assign("REAC");
  kvprio.format.assign("FULL");
  // FULL stands unless the dialog gives a format; without this test an empty alternative would
  // overwrite it through ReadFormat.
  if (!Alternative("Format").empty()) ReadFormat(true);
  R().prijfr(kvprio.resultType.view(), kvprio.format.view(), istat);
}

void JointForcePrint(std::string_view, int& istat) {
  // Shares prijfr with the reaction print; the result type "FORCE" is what tells the two apart.
  kvprio.resultType.assign("FORCE");
  kvprio.format.assign("FULL");
  R().prijfr(kvprio.resultType.view(), kvprio.format.view(), istat);
}

void LoadCasePrint(std::string_view, int& istat) {
  ReadFormat(false);
  R().prtlcs(kvprio.format.view(), istat);
}

// Only the property print of the Material menu is a report of this
// dispatch; any other tail (the take-off path among them) does nothing.
void MaterialPrint(std::string_view action, int& istat) {
  // The First7 row lets through texts as short as seven characters, and substr(8, 3) throws when 8
  // lies beyond the end, so the length is tested first. In "Pri+Mat+Pro+Acc" the characters from
  // index 8 are "Pro".
  if (action.size() >= 11 && action.substr(8, 3) == "Pro") R().primat(action, istat);
}

using Handler = void (*)(std::string_view action, int& istat);

// The handler is a plain function pointer, so lambdas in the tables cannot capture; what a report
// needs beyond the action travels through kvprio.
struct Row {
  Test test;
  std::string_view literal;
  Handler handler;
};

// The size must equal the number of rows: one row too few would leave an entry with a null handler
// at the end. "Pri+Jnt+Acc" has an empty handler so that the text is accepted without a report
// instead of being told as illegal.
constexpr std::array<Row, 35> kPrirRows{{
    {Test::Whole, "Pri+Acc+Acc", [](std::string_view a, int& i) { MotionPrint(3, a, i); }},
    {Test::Whole, "Pri+Dis+Acc", [](std::string_view a, int& i) { MotionPrint(1, a, i); }},
    {Test::Whole, "Pri+Vel+Acc", [](std::string_view a, int& i) { MotionPrint(2, a, i); }},
    {Test::Whole, "Pri+SuR+Acc", [](std::string_view, int& i) { R().prirea(i); }},
    {Test::Whole, "Pri+Sup+Acc", PRISUP},
    {Test::Whole, "Pri+Cod+Acc", PRICOD},
    {Test::Whole, "Pri+LRF+Acc", PRILRF},
    {Test::Whole, "Pri+AcS+Acc", PRIACS},
    {Test::Whole, "Pri+EqC+Acc", PRIEQC},
    {Test::Whole, "Pri+FaC+Acc", PRIFAC},
    {Test::Whole, "Pri+HyD+Acc", PRIHYD},
    {Test::Whole, "Pri+Joi+Cor+Acc", [](std::string_view, int& i) { PRIJCO(i); }},
    {Test::Whole, "Pri+Joi+Pch+Acc", PunchPrint},
    {Test::Whole, "Pri+Joi+Scf+Acc", [](std::string_view, int& i) { R().prijsc(i); }},
    {Test::Whole, "Pri+Joi+Rng+Acc", [](std::string_view, int& i) { R().prijrg(i); }},
    {Test::Whole, "Pri+Jnt+Acc", [](std::string_view, int&) {}},
    {Test::First7, "Pri+Str", StressPrint},
    {Test::First7, "Pri+Shi", ShipPrint},
    {Test::Whole, "Pri+Fcs+Acc", ForcePrint},
    {Test::Whole, "Pri+Joi+Rea+Acc", ReactionPrint},
    {Test::Whole, "Pri+Joi+Mem+Acc", JointForcePrint},
    {Test::Whole, "Pri+Mod+Acc", [](std::string_view, int& i) { R().primsh(i); }},
    {Test::Whole, "Pri+EMM+Acc", [](std::string_view, int& i) { R().priemm(i); }},
    {Test::Whole, "Pri+Def+Acc", [](std::string_view, int& i) { R().pridfl(i); }},
    {Test::First7, "Pri+LCs", LoadCasePrint},
    {Test::First7, "Pri+LSt", [](std::string_view a, int& i) { R().prtlst(a, i); }},
    {Test::Whole, "Pri+CaB+Acc", [](std::string_view, int& i) { R().prtcab(i); }},
    {Test::Whole, "Pri+Mem+Yld+Acc", [](std::string_view, int& i) { R().primyd(i); }},
    {Test::Whole, "Pri+Mem+Sta+Acc", [](std::string_view, int& i) { R().primsd(i); }},
    {Test::Whole, "Pri+Mem+Geo+Acc", [](std::string_view, int& i) { R().primgm(i); }},
    {Test::Whole, "Pri+Mem+Ecc+Acc", [](std::string_view, int& i) { R().primec(i); }},
    {Test::First7, "Pri+Mat", MaterialPrint},
    {Test::First7, "Pri+Sec", [](std::string_view a, int& i) { R().prisec(a, i); }},
    {Test::First7, "Pri+Run", [](std::string_view, int& i) { R().prtrun(i); }},
    {Test::First7, "Pri+His", [](std::string_view, int& i) { R().prthis(i); }},
}};

// ---- KCPRIM --------------------------------------------------------------------------

void FatiguePrint(int mode, int& istat) {
  // The rows pass 1 for "Fat" and 2 for "Fap".
  kvprio.fatigueMode = mode;
  R().primfd(kvprio.fatigueMode, istat);
}

// Repeats several rows of the table above, but the "Stf", "Fat" and "Fap" rows stand only here, so
// KCPRIR refuses those texts.
constexpr std::array<Row, 9> kPrimRows{{
    {Test::Whole, "Pri+Mem+Geo+Acc", [](std::string_view, int& i) { R().primgm(i); }},
    {Test::Whole, "Pri+Mem+Stf+Acc", [](std::string_view, int& i) { R().primst(i); }},
    {Test::Whole, "Pri+Mem+Ecc+Acc", [](std::string_view, int& i) { R().primec(i); }},
    {Test::Whole, "Pri+Mem+Yld+Acc", [](std::string_view, int& i) { R().primyd(i); }},
    {Test::Whole, "Pri+Mem+Sta+Acc", [](std::string_view, int& i) { R().primsd(i); }},
    {Test::Whole, "Pri+Mem+Fat+Acc", [](std::string_view, int& i) { FatiguePrint(1, i); }},
    {Test::Whole, "Pri+Mem+Fap+Acc", [](std::string_view, int& i) { FatiguePrint(2, i); }},
    {Test::First7, "Pri+Mat", MaterialPrint},
    {Test::First7, "Pri+Sec", [](std::string_view a, int& i) { R().prisec(a, i); }},
}};

// ---- KCPMTO --------------------------------------------------------------------------

constexpr std::array<Row, 4> kPmtoRows{{
    {Test::Whole, "Pri+Mat+Wto+Acc", [](std::string_view, int& i) { PRIWTO(i); }},
    {Test::Whole, "Pri+Sec+Wto+Acc", [](std::string_view, int& i) { PRIWTO(i); }},
    {Test::Whole, "Pri+Mem+MWt+Acc", [](std::string_view, int& i) { PRIMWT(i); }},
    {Test::Whole, "Pri+Joi+JWt+Acc", [](std::string_view, int& i) { PRIJWT(i); }},
}};

// A table step and, when it succeeded, its print step: ISTAT -1 when the
// last step run failed.
void TableThenPrint(void (*table)(std::int32_t&), void (*print)(std::int32_t&), int& istat) {
  std::int32_t s = 0;
  table(s);
  // A failed table step leaves its status in s and skips the print, which would have no table to
  // work from.
  if (s == 0) print(s);
  istat = s != 0 ? -1 : 0;
}

}  // namespace

void KCPRIR(std::string_view action, int& istat) {
  istat = 0;
  const Row* row = Match(kPrirRows, action);
  if (row == nullptr) return Illegal("Callback to S/R KCPRIR is illegal. Action code:", action, istat);
  frame::Report(row->handler, action, istat);
}

void KCPRIM(std::string_view action, int& istat) {
  istat = 0;
  const Row* row = Match(kPrimRows, action);
  if (row == nullptr) return Illegal("Callback to KCPRIM is illegal. Action code:", action, istat);
  frame::Report(row->handler, action, istat);
}

void KCPMTO(std::string_view action, int& istat) {
  istat = 0;
  const Row* row = Match(kPmtoRows, action);
  if (row == nullptr) return Illegal("Callback to S/R KCPMTO is illegal. Action code:", action, istat);
  frame::Report(row->handler, action, istat);
  // The take-off and weight prints fail with -1. The message shows that number first, and then the
  // status becomes 1, the same value an illegal action gives.
  if (istat < 0) {
    notika::MSGPUT("Error status returned to KCPMTO Status $$$$$$$$.");
    notika::MSGFIN(istat);
    notika::MSGUSE(5);
    istat = 1;
  }
}

// Has no illegal case: whatever does not start with "Pri+WDi" runs prtwlf.
void KCPRIW(std::string_view action, int& istat) {
  istat = 0;
  if (Holds(Test::First7, "Pri+WDi", action)) {
    frame::Report([](std::string_view, int& i) {
      // Emptied first, so that the text of an earlier print does not survive a read that stores
      // nothing.
      kvprio.fatigueCheck.assign("");
      setlb::DAGETC("FATIGUE CHECK", kvprio.fatigueCheck.span());
      R().prtwdi(kvprio.fatigueCheck.view(), i);
    }, action, istat);
    return;
  }
  frame::Report([](std::string_view, int& i) { R().prtwlf(i); }, action, istat);
}

// Works in a scratch directory and puts the current one back. The steps run in order while s is 0,
// but the scratch directory is deleted after a failed step too, and the saved directory is
// restored even when no scratch directory could be made.
void PRIWTO(int& istat) {
  std::int32_t s = 0, d = 0, saved = 0, dirno = 0, restored = 0;
  session::GETDIR(saved);
  R().scrdir(dirno, d);
  if (d == 0) {
    // defmto may be null, in which case the session's own routine does the step.
    if (R().defmto != nullptr) R().defmto(dirno, s);
    else session::DEFMTO(dirno, s);
    if (s == 0) R().mtocol(dirno, s);
    if (s == 0) R().mtotab(s);
    if (s == 0) R().mtoprt(dirno, s);
    R().scrdel(dirno, d);
  }
  session::SETDIR(saved, restored);
  // A failure of the steps, of making or deleting the scratch directory or of the restore ends up
  // as the same -1.
  istat = s != 0 || d != 0 || restored != 0 ? -1 : 0;
}

void PRIMWT(int& istat) { TableThenPrint(R().mtmtab, R().mtmprt, istat); }
void PRIJWT(int& istat) { TableThenPrint(R().mtjtab, R().mtjprt, istat); }

// Puts options, routines and readers back to their defaults and drops what the other prints
// remember, so that one test does not see the state of another.
void PrintsResetForTest() {
  kvprio = PrintOptions{};
  printRoutines = PrintRoutines{};
  resultReaders = ResultReaders{};
  detail::ForgetListingFields();
  detail::ForgetSectionChoice();
  detail::ForgetResultPrint();
  detail::ForgetRunFields();
}

}  // namespace kolvanter::prints
