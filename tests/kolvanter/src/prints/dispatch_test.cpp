// The Print callbacks: which report each action text reaches and with
// which options, the texts they refuse, and the take-off steps of KCPMTO,
// with recorders in place of the reports not in this library.
#include <string>
#include <vector>

#include "ds/settings/setlb.h"
#include "kolvanter/src/session/session.h"
#include "tests/kolvanter/src/prints/prints_fixture.h"

namespace printstest {
namespace {

// The calls the recorders saw, and what the scratch directory and take-off
// steps answer.
struct DispatchSpy {
  // Each recorder adds one text, the routine's name and its arguments, in the order of the calls.
  // A comparison with this list thus checks which routines ran, in what order, and that no other
  // recorder was reached.
  std::vector<std::string> calls;
  // The number the SCRDIR recorder hands out. It differs from directory 2, which is current in the
  // take-off test, so DEFMTO(7) shows that the scratch number was passed on and not the current
  // one.
  std::int32_t scratchDir = 7;
  // What the MTOCOL recorder answers; the take-off test sets it to -1 to play a failed collection.
  std::int32_t collectStatus = 0;
  std::int32_t dirDuringCollect = 0;
};
// The recorders capture nothing and reach their state through this one object, so it has to be
// replaced before each test.
DispatchSpy dispatchSpy;

void Saw(std::string call) { dispatchSpy.calls.push_back(std::move(call)); }
// Strips the blank padding from an argument. Where a recorder does not use it, the padding belongs
// to the expected text, as in "TOTAL      ".
std::string T(std::string_view text) { return std::string(strlib::Trimmed(text)); }

// Overwrites the entries of the library's global routine table, which stays changed until it is
// set again or reset. The recorders answer status 0, except where a test needs a failure or
// chooses the status itself.
void InstallDispatchSpies() {
  prints::PrintRoutines& r = prints::printRoutines;
  r.pridva = [](int kind, int& i) { Saw("PRIDVA(" + std::to_string(kind) + ")"), i = 0; };
  r.prirea = [](int& i) { Saw("PRIREA"), i = 0; };
  r.prijpd = [](int& i) { Saw("PRIJPD"), i = 0; };
  r.prijp2 = [](int& i) { Saw("PRIJP2"), i = 0; };
  r.prijsc = [](int& i) { Saw("PRIJSC"), i = 0; };
  r.prijrg = [](int& i) { Saw("PRIJRG"), i = 0; };
  // The format is recorded at its full width of 11 characters, so "FULL" must arrive with seven
  // blanks behind it; the other two texts are compared without padding.
  r.pristf = [](std::string_view t, std::span<char> f, std::string_view c, int& i) {
    Saw("PRISTF(" + T(t) + "," + std::string(f.data(), f.size()) + "," + T(c) + ")"), i = 0;
  };
  // std::to_string writes a float with six decimals, so 1.5 is recorded as "1.500000".
  r.prishi = [](float a, float b, float c, int& i) {
    Saw("PRISHI(" + std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(c) + ")"), i = 0;
  };
  r.prijfr = [](std::string_view t, std::string_view f, int& i) {
    Saw("PRIJFR(" + T(t) + "," + std::string(f) + ")"), i = 0;
  };
  r.primsh = [](int& i) { Saw("PRIMSH"), i = 0; };
  r.priemm = [](int& i) { Saw("PRIEMM"), i = 0; };
  r.pridfl = [](int& i) { Saw("PRIDFL"), i = 0; };
  r.prtlcs = [](std::string_view f, int& i) { Saw("PRTLCS(" + std::string(f) + ")"), i = 0; };
  r.prtlst = [](std::string_view a, int& i) { Saw("PRTLST(" + T(a) + ")"), i = 0; };
  r.prtcab = [](int& i) { Saw("PRTCAB"), i = 0; };
  r.primyd = [](int& i) { Saw("PRIMYD"), i = 0; };
  r.primsd = [](int& i) { Saw("PRIMSD"), i = 0; };
  r.primgm = [](int& i) { Saw("PRIMGM"), i = 0; };
  r.primec = [](int& i) { Saw("PRIMEC"), i = 0; };
  r.primst = [](int& i) { Saw("PRIMST"), i = 0; };
  r.primfd = [](int m, int& i) { Saw("PRIMFD(" + std::to_string(m) + ")"), i = 0; };
  r.primat = [](std::string_view a, int& i) { Saw("PRIMAT(" + T(a) + ")"), i = 0; };
  r.prisec = [](std::string_view a, int& i) { Saw("PRISEC(" + T(a) + ")"), i = 0; };
  r.prtrun = [](int& i) { Saw("PRTRUN"), i = 0; };
  // The one report that answers 1, which lets the test see that a callback hands on its report's
  // status and does not just set 0.
  r.prthis = [](int& i) { Saw("PRTHIS"), i = 1; };
  r.prtwdi = [](std::string_view c, int& i) { Saw("PRTWDI(" + std::string(c) + ")"), i = 0; };
  r.prtwlf = [](int& i) { Saw("PRTWLF"), i = 0; };
  r.scrdir = [](std::int32_t& d, std::int32_t& s) {
    Saw("SCRDIR"), d = dispatchSpy.scratchDir, s = 0;
  };
  r.scrdel = [](std::int32_t d, std::int32_t& s) { Saw("SCRDEL(" + std::to_string(d) + ")"), s = 0; };
  r.defmto = [](std::int32_t d, std::int32_t& s) { Saw("DEFMTO(" + std::to_string(d) + ")"), s = 0; };
  // The status comes from the spy, so the same recorder serves the run that works and the run that
  // fails.
  r.mtocol = [](std::int32_t d, std::int32_t& s) {
    kolvanter::session::GETDIR(dispatchSpy.dirDuringCollect);
    Saw("MTOCOL(" + std::to_string(d) + ")"), s = dispatchSpy.collectStatus;
  };
  r.mtotab = [](std::int32_t& s) { Saw("MTOTAB"), s = 0; };
  r.mtoprt = [](std::int32_t d, std::int32_t& s) { Saw("MTOPRT(" + std::to_string(d) + ")"), s = 0; };
  r.mtmtab = [](std::int32_t& s) { Saw("MTMTAB"), s = 0; };
  // The member masses fail in their print step and the joint masses, below, in their table step.
  // The two calls together show both ways a mass print can end with a failure.
  r.mtmprt = [](std::int32_t& s) { Saw("MTMPRT"), s = -1; };
  r.mtjtab = [](std::int32_t& s) { Saw("MTJTAB"), s = -1; };
  r.mtjprt = [](std::int32_t& s) { Saw("MTJPRT"), s = 0; };
}

class PrintDispatch : public PrintsTest {
 protected:
  void SetUp() override {
    PrintsTest::SetUp();
    // Drops the calls and the chosen answers of the test before. The recorders go in after the
    // base fixture is set up, so nothing done there can replace them.
    dispatchSpy = DispatchSpy{};
    InstallDispatchSpies();
  }
  static int Call(void (*cb)(std::string_view, int&), std::string_view action) {
    // No case expects 77, so a callback that leaves its status unset fails the comparison.
    int istat = 77;
    cb(action, istat);
    return istat;
  }
};

// Some cases show what is ignored: trailing blanks, the rest of the text after "Pri+Str", and the
// chosen format for the element and joint member forces, which stay FULL. Reactions take the
// format, and fall back to FULL when none is chosen.
TEST_F(PrintDispatch, EachActionTextReachesItsReportWithItsOptions) {
  const struct {
    std::string_view action;
    std::vector<std::pair<std::string, std::string>> alternatives;  // Ident, label
    std::string call;
  } cases[] = {
      {"Pri+Acc+Acc", {}, "PRIDVA(3)"},
      {"Pri+Dis+Acc", {}, "PRIDVA(1)"},
      {"Pri+Dis+Acc   ", {}, "PRIDVA(1)"},
      {"Pri+Vel+Acc", {}, "PRIDVA(2)"},
      {"Pri+SuR+Acc", {}, "PRIREA"},
      {"Pri+Joi+Scf+Acc", {}, "PRIJSC"},
      {"Pri+Joi+Rng+Acc", {}, "PRIJRG"},
      {"Pri+Str+Acc", {{"Format", "Full"}, {"Components", "Normal"}}, "PRISTF(STRESS,FULL       ,NOR)"},
      {"Pri+Str+Anything", {{"Format", "Brief"}, {"Components", "Equivalent"}},
       "PRISTF(STRESS,BRIEF      ,EQU)"},
      {"Pri+Str", {{"Format", "Full"}, {"Components", "Both"}}, "PRISTF(STRESS,FULL       ,ALL)"},
      {"Pri+Fcs+Acc", {{"Format", "Brief"}, {"Components", "Normal"}}, "PRISTF(FORCE,FULL       ,ALL)"},
      {"Pri+Joi+Rea+Acc", {{"Format", "Total"}}, "PRIJFR(REAC,TOTAL      )"},
      {"Pri+Joi+Rea+Acc", {{"Format", "Brief"}}, "PRIJFR(REAC,BRIEF      )"},
      {"Pri+Joi+Rea+Acc", {}, "PRIJFR(REAC,FULL       )"},
      {"Pri+Joi+Mem+Acc", {{"Format", "Brief"}}, "PRIJFR(FORCE,FULL       )"},
      {"Pri+Mod+Acc", {}, "PRIMSH"},
      {"Pri+EMM+Acc", {}, "PRIEMM"},
      {"Pri+Def+Acc", {}, "PRIDFL"},
      {"Pri+LCs+Acc", {{"Format", "Brief"}}, "PRTLCS(BRIEF      )"},
      {"Pri+LSt+Upd", {}, "PRTLST(Pri+LSt+Upd)"},
      {"Pri+CaB+Acc", {}, "PRTCAB"},
      {"Pri+Mem+Yld+Acc", {}, "PRIMYD"},
      {"Pri+Mem+Sta+Acc", {}, "PRIMSD"},
      {"Pri+Mem+Geo+Acc", {}, "PRIMGM"},
      {"Pri+Mem+Ecc+Acc", {}, "PRIMEC"},
      {"Pri+Mat+Pro+Acc", {}, "PRIMAT(Pri+Mat+Pro+Acc)"},
      {"Pri+Sec+Geo+Fil", {}, "PRISEC(Pri+Sec+Geo+Fil)"},
      {"Pri+Run+Acc", {}, "PRTRUN"},
      {"Pri+His", {}, "PRTHIS"},
  };
  for (const auto& c : cases) {
    // Both fields are cleared before each case, or a choice would last into the next one: the
    // reaction case without a format follows one with "Brief" and must still give FULL.
    for (const char* ident : {"Format", "Components"}) {
      int st = 0;
      lorvix::XSUNDF(ident, st);
    }
    for (const auto& [ident, label] : c.alternatives) Field(ident, label);
    // Cleared just before the callback, so the list holds this case's calls alone.
    dispatchSpy.calls.clear();
    const int istat = Call(prints::KCPRIR, c.action);
    // The expected list has exactly one entry, so a second report started by the same text would
    // fail too.
    EXPECT_EQ(dispatchSpy.calls, std::vector<std::string>{c.call}) << c.action;
    // The report's status is the callback's.
    EXPECT_EQ(istat, c.call == "PRTHIS" ? 1 : 0) << c.action;
  }
  EXPECT_TRUE(Lines().empty());
}

// The three values differ, so an exchange of two thresholds changes the recorded text. They are
// passed as ThrShr, ThrEqu, ThrNor.
TEST_F(PrintDispatch, TheShipStressThresholdsArePassedInTheirOrder) {
  int st = 0;
  lorvix::XSPREA("ThrShr", 1.5f, st);
  lorvix::XSPREA("ThrEqu", 2.5f, st);
  lorvix::XSPREA("ThrNor", 3.5f, st);
  EXPECT_EQ(Call(prints::KCPRIR, "Pri+Shi+Acc"), 0);
  EXPECT_EQ(dispatchSpy.calls, std::vector<std::string>{"PRISHI(1.500000,2.500000,3.500000)"});
}

TEST_F(PrintDispatch, ThePunchSettingChoosesBetweenTheTwoPunchPrints) {
  // The first call runs with the setting as the fixture leaves it and gives PRIJPD; after the
  // value 3 is stored the same text gives PRIJP2. Both calls stay in one list, so their order
  // counts.
  EXPECT_EQ(Call(prints::KCPRIR, "Pri+Joi+Pch+Acc"), 0);
  setlb::DACHIC("PUNCH CHK DATA", 3);
  EXPECT_EQ(Call(prints::KCPRIR, "Pri+Joi+Pch+Acc"), 0);
  EXPECT_EQ(dispatchSpy.calls, (std::vector<std::string>{"PRIJPD", "PRIJP2"}));
}

TEST_F(PrintDispatch, TextsThatDoNothingAndTextsThatAreRefused) {
  // These texts are accepted with status 0 but start no report and give no message, unlike the
  // refused ones further down.
  for (std::string_view quiet : {"Pri+Jnt+Acc", "Pri+Mat+Wto+Acc", "Pri+Mat"}) {
    EXPECT_EQ(Call(prints::KCPRIR, quiet), 0) << quiet;
    // KCPRIM gets "Pri+Mat+Con+Acc" in place of the joint text; the other two are quiet in both
    // callbacks.
    EXPECT_EQ(Call(prints::KCPRIM, quiet == "Pri+Jnt+Acc" ? "Pri+Mat+Con+Acc" : quiet), 0) << quiet;
  }
  EXPECT_TRUE(dispatchSpy.calls.empty());
  EXPECT_TRUE(Lines().empty());

  // Near misses of accepted texts: one character too many after "Pri+Dis+Acc", one too few for
  // "Pri+Str", a member text without its middle part, and "Upd" where KCPMTO takes "Acc".
  const struct {
    void (*cb)(std::string_view, int&);
    std::string_view action, head;
  } refused[] = {
      {prints::KCPRIR, "Pri+Dis+AccX", "Callback to S/R KCPRIR is illegal. Action code:"},
      {prints::KCPRIR, "Pri+St", "Callback to S/R KCPRIR is illegal. Action code:"},
      {prints::KCPRIM, "Pri+Mem+Acc", "Callback to KCPRIM is illegal. Action code:"},
      {prints::KCPMTO, "Pri+Mat+Wto+Upd", "Callback to S/R KCPMTO is illegal. Action code:"},
  };
  for (const auto& r : refused) {
    EXPECT_EQ(Call(r.cb, r.action), 1) << r.action;
    // Level 5 shows as the message library's highest, two stars.
    ASSERT_EQ(msgtest::record.calls.size(), 3u) << r.action;
    // The heading with its two stars comes first, then the refused text on a line of its own,
    // indented to stand under it.
    EXPECT_EQ(msgtest::record.calls[0].second, "   ** " + std::string(r.head)) << r.action;
    EXPECT_EQ(msgtest::record.calls[1].second, "      " + std::string(r.action)) << r.action;
    // Called for its effect of emptying the record: the next round again expects exactly three
    // messages.
    Lines();
  }
  EXPECT_TRUE(dispatchSpy.calls.empty());
}

// "Fat" and "Fap" share one report and differ in the number passed, 1 or 2. The material and
// section reports get the whole action text, so the choice within it is left to them.
TEST_F(PrintDispatch, MemberPrintsOfKcprim) {
  const struct {
    std::string_view action, call;
  } cases[] = {
      {"Pri+Mem+Geo+Acc", "PRIMGM"}, {"Pri+Mem+Stf+Acc", "PRIMST"},   {"Pri+Mem+Ecc+Acc", "PRIMEC"},
      {"Pri+Mem+Yld+Acc", "PRIMYD"}, {"Pri+Mem+Sta+Acc", "PRIMSD"},   {"Pri+Mem+Fat+Acc", "PRIMFD(1)"},
      {"Pri+Mem+Fap+Acc", "PRIMFD(2)"}, {"Pri+Mat+Pro+Upd", "PRIMAT(Pri+Mat+Pro+Upd)"},
      {"Pri+Sec+Hot+Acc", "PRISEC(Pri+Sec+Hot+Acc)"},
  };
  for (const auto& c : cases) {
    dispatchSpy.calls.clear();
    EXPECT_EQ(Call(prints::KCPRIM, c.action), 0) << c.action;
    EXPECT_EQ(dispatchSpy.calls, std::vector<std::string>{std::string(c.call)}) << c.action;
  }
}

// KCPRIW refuses nothing here: a text it does not know also reaches PRTWLF. The wave direction
// print gets "AUTO" padded with blanks.
TEST_F(PrintDispatch, WavePrintsOfKcpriw) {
  EXPECT_EQ(Call(prints::KCPRIW, "Pri+WLF+Acc"), 0);
  EXPECT_EQ(Call(prints::KCPRIW, "Pri+WDi+Acc"), 0);
  EXPECT_EQ(Call(prints::KCPRIW, "Anything"), 0);
  EXPECT_EQ(dispatchSpy.calls,
            (std::vector<std::string>{"PRTWLF", "PRTWDI(AUTO                )", "PRTWLF"}));
}

TEST_F(PrintDispatch, TakeOffStepsAndTheirFailure) {
  std::int32_t before = 0;
  kolvanter::session::GETDIR(before);
  ASSERT_EQ(before, 2);
  EXPECT_EQ(Call(prints::KCPMTO, "Pri+Sec+Wto+Acc"), 0);
  // The scratch directory is made first and removed last, and its number 7 goes to the steps that
  // take one.
  EXPECT_EQ(dispatchSpy.calls, (std::vector<std::string>{"SCRDIR", "DEFMTO(7)", "MTOCOL(7)", "MTOTAB",
                                                          "MTOPRT(7)", "SCRDEL(7)"}));
  EXPECT_TRUE(Lines().empty());

  // A failing collection: no further take-off step, the scratch directory
  // removed all the same, the directory of before current again.
  dispatchSpy.calls.clear();
  dispatchSpy.collectStatus = -1;
  // The step's status -1 becomes 1 for the caller; the message keeps the original number.
  EXPECT_EQ(Call(prints::KCPMTO, "Pri+Mat+Wto+Acc"), 1);
  EXPECT_EQ(dispatchSpy.calls,
            (std::vector<std::string>{"SCRDIR", "DEFMTO(7)", "MTOCOL(7)", "SCRDEL(7)"}));
  ASSERT_FALSE(msgtest::record.calls.empty());
  EXPECT_EQ(msgtest::record.calls[0].second, "   ** Error status returned to KCPMTO Status       -1.");
  std::int32_t after = 0;
  kolvanter::session::GETDIR(after);
  EXPECT_EQ(after, before);
  // Empties the message record before the mass prints.
  Lines();

  // The mass prints: the print step only after a table step that worked.
  dispatchSpy.calls.clear();
  // MTMTAB works, so MTMPRT runs and its -1 makes the callback answer 1. On the next line MTJTAB
  // itself fails, so MTJPRT must not appear in the list.
  EXPECT_EQ(Call(prints::KCPMTO, "Pri+Mem+MWt+Acc"), 1);
  EXPECT_EQ(Call(prints::KCPMTO, "Pri+Joi+JWt+Acc"), 1);
  EXPECT_EQ(dispatchSpy.calls, (std::vector<std::string>{"MTMTAB", "MTMPRT", "MTJTAB"}));
}

TEST_F(PrintDispatch, AfterAResetTheMassStepsAreTheLibrarysOwn) {
  // Takes the recorders out again, so the calls below run the library's own steps; the empty call
  // list at the end proves it.
  prints::PrintsResetForTest();
  // The member masses of a model without members: the table and its
  // grand total.
  EXPECT_EQ(Call(prints::KCPMTO, "Pri+Mem+MWt+Acc"), 0);
  EXPECT_TRUE(Lines().empty());
  const std::vector<std::string> members = TableLines();
  ASSERT_FALSE(members.empty());
  EXPECT_EQ(members.front(), TitleLine("Member mass"));
  // The joint masses without a joint selection: the step's failure reaches
  // the user through the callback.
  EXPECT_EQ(Call(prints::KCPMTO, "Pri+Joi+JWt+Acc"), 1);
  // The first two lines come from the step itself, the third from KCPMTO, which reports the status
  // it got back.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"A Selection of Joints is not defined.", "Select them first with SELECT JOINTS.",
                                               "Error status returned to KCPMTO Status       -1."}));
  // The table's title is already printed when the missing selection is found.
  EXPECT_EQ(TableLines().front(), TitleLine("Joint Mass"));
  EXPECT_TRUE(dispatchSpy.calls.empty());
}

}  // namespace
}  // namespace printstest
