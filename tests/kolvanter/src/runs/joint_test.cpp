// The joint (punching) run on a small tubular joint: the braces passed
// over and checked, the punch results and usage records stored, the run
// summary; the chord-can and minimum-gap rules; the punch result reader;
// the can redesign and its candidate rule; beam interpolation at mid
// element.
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "kolvanter/src/runs/memrun.h"
#include "kolvanter/src/runs/punch.h"
#include "kolvanter/src/stress/stress.h"
#include "platform/fio/fio.h"
#include "startup/print/zentas.h"
#include "startup/print/zentax.h"
#include "tests/startup/print/print_fixture.h"
#include "tests/kolvanter/src/runs/runs_fixture.h"

namespace jointtest {
namespace {

namespace runs = kolvanter::runs;
namespace stress = kolvanter::stress;
namespace dbx = kolvanter::dbx;
namespace access = kolvanter::access;

// What the stand-in punching routines of these tests saw and give.
struct JointFakes {
  std::int32_t ch1 = -1, ch2 = -1;
  float seg1 = 2.0f, segsum = 4.0f;
  std::map<std::int32_t, float> uf;  // usage factor per brace member
  std::vector<std::string> checks;   // the code of every punching check called
  std::vector<runs::PunchCall> calls;
  std::vector<std::int32_t> usbBraces;
  std::int32_t cjacrc = 0;
  // When watched, at every chord look-up: the current directory and every
  // directory with whether it holds table RED.
  bool watchDirectories = false;
  std::vector<std::pair<std::int32_t, std::map<std::int32_t, bool>>> directories;
  // The punch records the database has room for; negative: no limit.
  int pchRoom = -1;
  // Punch records after which the database is filled up: 0 never.
  int fillAfter = 0;
  // The braces-used records the database has room for; negative: no limit.
  int usbRoom = -1;
  int usbTried = 0;
};
JointFakes jointFakes;

// The directories of the open database, with whether each holds table RED.
std::map<std::int32_t, bool> Directories() {
  std::map<std::int32_t, bool> dirs;
  std::int32_t unit = 0, current = 0;
  ds::DSCURR(unit, current);
  strlib::FText<80> title;
  std::int32_t mxdir = 2;
  for (std::int32_t n = 1; n <= mxdir; ++n) {
    std::int32_t idef = -1, st = 0;
    ds::DSDIRI(unit, n, title.span(), idef, mxdir, st);
    if (st != 0 || idef != 0) continue;
    dbx::DirGuard guard;
    guard.set(n);
    dirs[n] = dbx::Resolve("RED.JNT").ok();
  }
  return dirs;
}

void JointCjacrc(std::int32_t, std::int32_t& ch1, std::int32_t& e1, std::int32_t& ch2, std::int32_t& e2,
                 float& seg1, float& segsum) {
  ++jointFakes.cjacrc;
  if (jointFakes.watchDirectories) jointFakes.directories.push_back({dbx::CurrentDir(), Directories()});
  ch1 = jointFakes.ch1;
  ch2 = jointFakes.ch2;
  e1 = e2 = 1;
  seg1 = jointFakes.seg1;
  segsum = jointFakes.segsum;
}
void JointPhases(std::int32_t, std::int32_t, std::int32_t, std::span<const std::int32_t>, bool& first,
                 std::int32_t& status) {
  first = false;
  status = 0;
}
void JointCheck(std::string_view code, runs::PunchCall& c) {
  jointFakes.checks.emplace_back(code);
  jointFakes.calls.push_back(c);
  c.nres = 3;
  c.res = {};
  c.res[0] = 0.25f;
  c.res[1] = 0.5f;
  c.res[2] = 0.75f;
  c.ipf[0] = 1;
  c.ipf[1] = 1;
  c.msg.assign("Checked");
  c.uf = jointFakes.uf[c.braceMember];
}
// The PCH record of a check, as the record writer stores it.
std::int32_t JointPchRecord(std::int32_t run, std::int32_t jnt, std::int32_t brc, std::int32_t lcs,
                            std::int32_t chord, float uf, std::int32_t nres, float phase = 0.0f) {
  const dbx::Fld nam = dbx::Resolve("PCH.NAM");
  const std::int32_t fields[] = {dbx::Resolve("PCH.JTP").fld, dbx::Resolve("PCH.JPR").fld,
                                 dbx::Resolve("PCH.RRS").fld, dbx::Resolve("PCH.IPF").fld};
  const std::int32_t sizes[] = {2, 2, nres, 2 * nres};
  std::int32_t rec = -1, st = 0;
  ds::DSRECV(nam.tab, 4, sizes, fields, rec, st);
  EXPECT_EQ(st, 0);
  std::vector<std::int32_t> key{run, jnt, brc, lcs};
  std::int32_t n = 4;
  ds::DSIA01(ds::JPUT, nam.tab, rec, nam.fld, key, 4, n);
  dbx::PutReal(dbx::Resolve("PCH.PHA"), rec, phase);
  dbx::PutText(dbx::Resolve("PCH.LTP"), rec, "OPR", 3);
  dbx::PutText(dbx::Resolve("PCH.CMS"), rec, "Checked", 72);
  std::string types = "K  T  ";
  std::int32_t nc = 3;
  n = 2;
  const dbx::Fld jtp = dbx::Resolve("PCH.JTP");
  ds::DSCA01(ds::JPUT, jtp.tab, rec, jtp.fld, ds::DsTexts{types, 3}, 2, n, nc);
  std::vector<float> shares{0.6f, 0.4f};
  const dbx::Fld jpr = dbx::Resolve("PCH.JPR");
  n = 2;
  ds::DSRA01(ds::JPUT, jpr.tab, rec, jpr.fld, shares, 2, n);
  std::vector<float> vals;
  std::vector<std::int32_t> pairs;
  for (int k = 0; k < nres; ++k) {
    vals.push_back(0.1f * static_cast<float>(k + 1));
    pairs.push_back(1);
    pairs.push_back(k + 1);
  }
  const dbx::Fld rrs = dbx::Resolve("PCH.RRS"), ipf = dbx::Resolve("PCH.IPF");
  n = nres;
  if (nres > 0) ds::DSRA01(ds::JPUT, rrs.tab, rec, rrs.fld, vals, nres, n);
  n = 2 * nres;
  if (nres > 0) ds::DSIA01(ds::JPUT, ipf.tab, rec, ipf.fld, pairs, 2 * nres, n);
  dbx::PutReal(dbx::Resolve("PCH.USF"), rec, uf);
  dbx::PutInt(dbx::Resolve("PCH.IDX"), rec, nres);
  dbx::PutInt(dbx::Resolve("PCH.CHO"), rec, chord);
  return rec;
}
void JointPchPut(const runs::PunchRecord& in, std::int32_t& rec) {
  if (jointFakes.pchRoom == 0) {
    rec = -1;
    return;
  }
  if (jointFakes.pchRoom > 0) --jointFakes.pchRoom;
  rec = JointPchRecord(in.run, in.joint, in.brace, in.lcase, in.chord, in.call->uf, in.call->nres, in.phase);
  if (jointFakes.fillAfter == 0 || --jointFakes.fillAfter > 0) return;
  // Joint records until the directory takes no more.
  const dbx::Fld mem = dbx::Resolve("JNT.MEM");
  const std::int32_t sizes[] = {kolvanter::session::kMaxJointMembers}, fields[] = {mem.fld};
  for (std::int32_t filler = 1, st = 0; st == 0 && filler > 0;) ds::DSRECV(mem.tab, 1, sizes, fields, filler, st);
}
bool JointUsbPut(std::string_view, std::string_view, std::string_view, std::string_view, float uf,
                 std::int32_t, float& umax) {
  ++jointFakes.usbTried;
  if (jointFakes.usbRoom == 0) return false;
  if (jointFakes.usbRoom > 0) --jointFakes.usbRoom;
  jointFakes.usbBraces.push_back(0);
  if (uf > umax) umax = uf;
  return true;
}

class JointRun : public runstest::RunsTest {
 protected:
  void SetUp() override {
    RunsTest::SetUp();
    jointFakes = JointFakes{};
    runs::punchRoutines = runs::PunchRoutines{
        .CJACRC = JointCjacrc,
        .JNTPHS = JointPhases,
        .PAAWPI = [](runs::PunchCall& c) { JointCheck("API-AISC-WSD", c); },
        .PAALPI = [](runs::PunchCall& c) { JointCheck("API-AISC-LRFD", c); },
        .PNPDPI = [](runs::PunchCall& c) { JointCheck("NPD-NS3472", c); },
        .PNSOPI = [](runs::PunchCall& c) { JointCheck("NORSOK", c); },
        .PCHPUT = JointPchPut,
        .USBPUT = JointUsbPut};
    Tube("   CHORD", 1.0f, 0.05f);
    Tube("   BRACE", 0.5f, 0.02f);
    Tube("   WIDEB", 1.2f, 0.02f);
    Tube("    CAN1", 1.0f, 0.06f);
    Tube("    CAN2", 1.0f, 0.07f);
    jc = Joint("JOINT001", {0, 0, 50});
    jfar = Joint("JOINT002", {10, 0, 50});
    jleft = Joint("JOINT003", {-10, 0, 50});
    // A chord can of 2 at the joint end of each chord member.
    chord = Member("CHORD001", jc, jfar, {{101, 2, "   CHORD", "    S355"}, {101, 8, "   CHORD", "    S355"},
                                          {101, 0, "   CHORD", "    S355"}}, {1, 1});
    aligned = Member("CHORD002", jleft, jc, {{102, 0, "   CHORD", "    S355"}, {102, 8, "   CHORD", "    S355"},
                                             {102, 2, "   CHORD", "    S355"}}, {1, 1});
    SetInts("JNT.CHO", jc, {chord, aligned});
    jointFakes.ch1 = chord;
    jointFakes.ch2 = aligned;
  }
  void TearDown() override {
    runs::punchRoutines = runs::PunchRoutines{};
    RunsTest::TearDown();
  }
  // A brace NAME of section SEC from the joint to (X, Y) off it in the
  // chord's vertical plane, defined by JDF at its joint end (gap option
  // GAPOPT there).
  std::int32_t BraceAt(std::string_view name, std::string_view sec, float y, float x = 0.0f,
                       std::string_view jdf = "MANUAL", float gapOpt = 0.0f) {
    const std::int32_t tip = Joint(strlib::Padded("T" + std::to_string(++tips), 8), {x, 0, 50 + y});
    const std::int32_t b = Member(name, jc, tip, {{200 + tips, 5, std::string(sec), "    S355"}}, {2, 0});
    SetInts("MEM.CHO", b, {chord, -1});
    const std::string end = strlib::Padded(jdf, 8);
    std::string defs = end + end;
    std::int32_t n = 2, nc = 8;
    const dbx::Fld f = dbx::Resolve("MEM.JDF");
    ds::DSCA01(ds::JPUT, f.tab, b, f.fld, ds::DsTexts{defs, 8}, 2, n, nc);
    std::array<float, 14> jgp{};
    jgp[5] = gapOpt;
    const dbx::Fld g = dbx::Resolve("MEM.JGP");
    n = 14;
    ds::DSRA01(ds::JPUT, g.tab, b, g.fld, jgp, 14, n);
    return b;
  }
  // The joint run over joint JNT (and the load cases of the fixture).
  std::int32_t RunJoints(std::string_view code, std::vector<std::int32_t> joints, std::string_view name = "RUN00001") {
    const std::int32_t irun = MakeRun(name, "PUNCH", code);
    std::int32_t iset = 0;
    ds::DMCRES(iset);
    const std::int32_t tab = dbx::Resolve("JNT").tab;
    ds::DMADDT(iset, 2, 0, tab);
    for (std::int32_t j : joints) ds::DMADDO(iset, 2, 0, tab, j);
    access::kvcset.isjnt = iset;
    std::int32_t st = 0;
    access::JNTFST(" ", st);
    access::RESFST(" ", st);
    Lines();
    runs::JNTCHK("PUNCH", code, irun, strlib::kFalse);
    return irun;
  }
  // Two braces on the joint, MEMB0001 above it at usage 0.5 and MEMB0002
  // below it at 0.25, checked by one run.
  void RunTwoBraces() {
    const std::int32_t b1 = BraceAt("MEMB0001", "   BRACE", 5), b2 = BraceAt("MEMB0002", "   BRACE", -5);
    jointFakes.uf[b1] = 0.5f;
    jointFakes.uf[b2] = 0.25f;
    RunJoints("API-AISC-WSD", {jc});
  }
  // Print tables go to a file kept in memory from here on.
  static void PrintToMemory() {
    namespace pt = zentax;
    zentas::INIPRM();
    int st = 0, dev = 0;
    pt::PTINIT(31, st);
    pt::PTDDEV("MEM", kJointUnit, 0, dev, st);
    pt::PTSDEV(dev, 0, 131, st);
    ASSERT_EQ(platform::fio::OpenMemory(kJointUnit, platform::fio::Form::Formatted), 0);
    pt::gPt.devices[static_cast<std::size_t>(dev - 1)].fileOpen = true;
    pt::PTNDEV("MEM", dev, st);
    pt::PTRLIN();
  }
  static std::vector<std::string> Printed() {
    return printtest::SplitLines(platform::fio::MemoryContents(kJointUnit));
  }
  static constexpr int kJointUnit = 22;
  static void SetReals(std::string_view field, std::int32_t rec, std::vector<float> v) {
    const dbx::Fld f = dbx::Resolve(field);
    std::int32_t n = static_cast<std::int32_t>(v.size());
    ds::DSRA01(ds::JPUT, f.tab, rec, f.fld, v, n, n);
  }
  static std::int32_t Count(std::string_view table) {
    std::int32_t n = 0;
    const std::int32_t tab = dbx::Resolve(table).tab;
    for (std::int32_t cur = -1, r = dbx::NextRecord({}, tab, cur); r > 0; r = dbx::NextRecord({}, tab, cur)) ++n;
    return n;
  }
  std::int32_t jc = 0, jfar = 0, jleft = 0, chord = 0, aligned = 0, tips = 0;
};

bool JointHas(const std::vector<std::string>& lines, std::string_view text) {
  for (const std::string& l : lines)
    if (l.find(text) != std::string::npos) return true;
  return false;
}

// The run stopped at the row NOT_STORED, concluded nothing and kept none
// of its punch rows.
void ExpectStoppedAt(const std::vector<std::string>& lines, std::string_view notStored) {
  for (std::string_view told : {notStored, std::string_view("The code check ends here"),
                                std::string_view("Code check stopped - Sorting Results........: Please Wait"),
                                std::string_view("The code check stopped before its end: no conclusion for the run")})
    EXPECT_TRUE(JointHas(lines, told)) << told << "\n" << ::testing::PrintToString(lines);
  EXPECT_FALSE(JointHas(lines, "All Joints that have been checked have passed the Code check"));
  EXPECT_FALSE(JointHas(lines, "Code check completed"));
  EXPECT_TRUE(runs::runEnd.stopped);
  runs::runEnd = runs::RunEnd{};
}

TEST_F(JointRun, WideBraceIsPassedOverExceptUnderNorsok) {
  const std::int32_t wide = BraceAt("MEMB0001", "   WIDEB", 5);
  jointFakes.uf[wide] = 0.4f;
  RunJoints("API-AISC-WSD", {jc});
  const auto lines = Lines();
  EXPECT_TRUE(JointHas(lines, "The brace MEMB0001 is not checked for Punch, since d/D > 1.0"))
      << ::testing::PrintToString(lines);
  EXPECT_TRUE(jointFakes.checks.empty());
  EXPECT_EQ(Count("PCH"), 0);
  EXPECT_TRUE(jointFakes.usbBraces.empty());

  RunJoints("NORSOK", {jc}, "RUN00002");
  EXPECT_FALSE(JointHas(Lines(), "is not checked for Punch"));
  EXPECT_EQ(jointFakes.checks, (std::vector<std::string>{"NORSOK", "NORSOK"}));
  EXPECT_EQ(Count("PCH"), 2);
  // No API can length under NORSOK; with a single chord member the can
  // values stay (0, 1).
  jointFakes.calls.clear();
  jointFakes.ch2 = -1;
  jointFakes.segsum = jointFakes.seg1;
  RunJoints("NORSOK", {jc}, "RUN00003");
  ASSERT_FALSE(jointFakes.calls.empty());
  const runs::PunchCall& c = jointFakes.calls.front();
  EXPECT_EQ(c.chord[3], 0.0f);
  EXPECT_EQ(c.chord2, -1);
  EXPECT_EQ(c.chord[11], 2.0f);
  EXPECT_EQ(c.canLength, 0.0f);
  EXPECT_EQ(c.canRatio, 1.0f);
}

TEST_F(JointRun, ThickBraceOfAnOverlapIsCheckedWithAWarning) {
  // t = 0.06 on T = 0.05, a given overlap with L1 = 0.3 at the joint end.
  Tube("   THICK", 0.5f, 0.06f);
  const std::int32_t b = BraceAt("MEMB0001", "   THICK", 5);
  SetReals("MEM.JGP", b, {-0.1f, 0.06f, 0.3f, 1.0f, 0.1f, 1.0f, 0.5f, 0, 0, 0, 0, 0, 0, 0});
  RunJoints("API-AISC-WSD", {jc});
  const auto lines = Lines();
  EXPECT_TRUE(JointHas(lines, "The brace MEMB0001 has a wall thickness which exceeds the chord wall"))
      << ::testing::PrintToString(lines);
  EXPECT_TRUE(JointHas(lines, "thickness. This is a code violation."));
  EXPECT_EQ(jointFakes.checks.size(), 2u);
}

TEST_F(JointRun, NoApiCanLengthForALargeBrace) {
  // d/D = 0.96 is at least 0.9.
  Tube("   BIGBR", 0.96f, 0.02f);
  BraceAt("MEMB0001", "   BIGBR", 5);
  RunJoints("API-AISC-LRFD", {jc});
  ASSERT_FALSE(jointFakes.calls.empty());
  EXPECT_EQ(jointFakes.checks.front(), "API-AISC-LRFD");
  EXPECT_EQ(jointFakes.calls.front().chord[3], 0.0f);
}

TEST_F(JointRun, PassingBracesGiveRecordsUsageAndTheJointSummary) {
  const std::int32_t b1 = BraceAt("MEMB0001", "   BRACE", 5), b2 = BraceAt("MEMB0002", "   BRACE", -5);
  jointFakes.uf[b1] = 0.5f;
  jointFakes.uf[b2] = 0.25f;
  const std::int32_t irun = RunJoints("API-AISC-WSD", {jc});
  const auto lines = Lines();
  EXPECT_TRUE(JointHas(lines, "|  H I G H E S T  U S A G E  F A C T O R S  P E R  J O I N T  |"))
      << ::testing::PrintToString(lines);
  EXPECT_TRUE(JointHas(lines, "All Joints that have been checked have passed the Code check"));
  EXPECT_TRUE(JointHas(lines, "Code check completed - Sorting Results......: Please Wait"));
  // Two braces by two load cases; one braces-used call per brace.
  EXPECT_EQ(Count("PCH"), 4);
  EXPECT_EQ(jointFakes.usbBraces.size(), 2u);
  EXPECT_EQ(dbx::GetDynInts(dbx::Resolve("RUN.RES"), irun).size(), 4u);
  // The run's load cases are written once, from the first brace.
  EXPECT_EQ(dbx::GetDynInts(dbx::Resolve("RUN.LCS"), irun), (std::vector<std::int32_t>{lc1, lc2}));
  // What the check was handed: the material factor, the second chord
  // member and both segments, the can length of the two capped sides.
  ASSERT_FALSE(jointFakes.calls.empty());
  const runs::PunchCall& c = jointFakes.calls.front();
  EXPECT_FLOAT_EQ(c.brace[6], 1.15f);
  EXPECT_FLOAT_EQ(c.brace[0], 0.5f);
  EXPECT_FLOAT_EQ(c.chord[0], 1.0f);
  EXPECT_EQ(c.chordMember, chord);
  EXPECT_EQ(c.chord2, aligned);
  EXPECT_FLOAT_EQ(c.chord[11], 4.0f);
  // The brace footprint is centred on the working point: both sides (2
  // each) are capped at 1.25 D.
  EXPECT_FLOAT_EQ(c.chord[3], 2.5f);
  // Manual definition: the brace, its chord and the aligned chord.
  EXPECT_EQ(c.nbr, 3);
  EXPECT_EQ(c.braces[0], b1);
  EXPECT_EQ(c.braces[1], chord);
  EXPECT_EQ(c.braces[2], aligned);
}

// Room for three of the four punch rows: the run stops at the second
// brace's second load case, with no joint checked to its end, and
// concludes nothing; the rows it made are not kept.
TEST_F(JointRun, ARowTheDatabaseCannotTakeStopsTheRun) {
  jointFakes.pchRoom = 3;
  RunTwoBraces();
  const auto lines = Lines();
  ExpectStoppedAt(lines, "The result row of member MEMB0002, load case      LC2 could not be stored");
  EXPECT_TRUE(JointHas(lines, "Joints checked before it stopped:      0"));
  EXPECT_EQ(Count("PCH"), 0);
}

// The braces-used records are written after the last joint.  The first
// one the database cannot take stops the run, told once, and is the last
// tried: a database full there, or full before at a row, takes none of the
// records after it, and each would say so again.
void ExpectFirstBracesUsedRefusedLastTried(const std::vector<std::string>& lines, std::string_view notStored) {
  ExpectStoppedAt(lines, notStored);
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find("could not be stored") != std::string::npos; }),
            1)
      << ::testing::PrintToString(lines);
  EXPECT_EQ(jointFakes.usbTried, 1);
}

TEST_F(JointRun, ABracesUsedRecordTheDatabaseCannotTakeStopsTheRun) {
  jointFakes.usbRoom = 0;
  RunTwoBraces();
  ExpectFirstBracesUsedRefusedLastTried(Lines(),
                                        "The result row of member MEMB0001, load case      LC1 could not be stored");
  EXPECT_EQ(Count("PCH"), 0);
  EXPECT_EQ(Count("USE"), 0);
}

TEST_F(JointRun, ABracesUsedRecordRefusedAfterARowIsNotToldAgain) {
  jointFakes.pchRoom = 3;
  jointFakes.usbRoom = 0;
  RunTwoBraces();
  ExpectFirstBracesUsedRefusedLastTried(Lines(),
                                        "The result row of member MEMB0002, load case      LC2 could not be stored");
  EXPECT_EQ(Count("PCH"), 0);
  EXPECT_EQ(Count("USE"), 0);
}

// The usage records of a run are written after its last joint: a
// directory that took every punch row but has no room left for them stops
// the run there, concludes nothing and keeps none of it.
class FullJointRun : public JointRun {
 protected:
  std::int32_t DirectoryWords() const override { return 48 * 4096; }
};

TEST_F(FullJointRun, AUsageRecordTheDatabaseCannotTakeStopsTheRun) {
  jointFakes.fillAfter = 4;
  RunTwoBraces();
  const auto lines = Lines();
  ExpectStoppedAt(lines, "The result row of member MEMB0001, load case      LC1 could not be stored");
  EXPECT_EQ(jointFakes.fillAfter, 0);
  EXPECT_EQ(Count("PCH"), 0);
  EXPECT_EQ(Count("USE"), 0);
}

TEST_F(JointRun, JointsWithoutBracesOrChordsLeaveNoUsage) {
  // JOINT002 has a single member: no braces, no message.
  RunJoints("API-AISC-WSD", {jfar});
  auto lines = Lines();
  EXPECT_FALSE(JointHas(lines, "Skipping joint"));
  EXPECT_EQ(jointFakes.cjacrc, 0);
  EXPECT_EQ(Count("USE"), 0);
  // A joint whose chord ends cannot be found is skipped, with its name.
  BraceAt("MEMB0001", "   BRACE", 5);
  jointFakes.ch1 = -1;
  RunJoints("API-AISC-WSD", {jc}, "RUN00002");
  lines = Lines();
  EXPECT_TRUE(JointHas(lines, "Skipping joint JOINT001")) << ::testing::PrintToString(lines);
  EXPECT_EQ(Count("PCH"), 0);
}

TEST_F(JointRun, KJointGapComesFromThePartnerBrace) {
  // Braces at 45 and 135 degrees, d = 0.5 on D = 1: gap 1 - 0.5 / sin 45.
  const std::int32_t b1 = BraceAt("MEMB0001", "   BRACE", 5, 5, "GEOMETRY", 2.0f);
  const std::int32_t b2 = BraceAt("MEMB0002", "   BRACE", 5, -5, "GEOMETRY", 2.0f);
  jointFakes.uf[b1] = jointFakes.uf[b2] = 0.5f;
  RunJoints("API-AISC-WSD", {jc});
  ASSERT_EQ(jointFakes.calls.size(), 4u) << ::testing::PrintToString(Lines());
  const runs::PunchCall& c = jointFakes.calls.front();
  EXPECT_EQ(c.types[0].view(), "K  ");
  EXPECT_NEAR(c.gap[0], 1.0f - 0.5f / std::sin(3.1415927f / 4), 1e-5);
  // All braces of the joint, then the chord and the aligned chord.
  EXPECT_EQ(c.nbr, 4);
  EXPECT_EQ(c.braces[1], b2);
}

TEST_F(JointRun, ManualBraceGetsItsOwnAnglesAtTheHeadOfTheList) {
  // The second brace of the joint leans at 45 degrees, the first stands
  // at 90: each check sees its own brace's angle first, with code 1.
  const std::int32_t b1 = BraceAt("MEMB0001", "   BRACE", 5);
  const std::int32_t b2 = BraceAt("MEMB0002", "   BRACE", 5, 5);
  RunJoints("API-AISC-WSD", {jc});
  ASSERT_EQ(jointFakes.calls.size(), 4u);
  for (const runs::PunchCall& c : jointFakes.calls) {
    EXPECT_EQ(c.braces[0], c.braceMember);
    EXPECT_EQ(c.codes[0], 1);
    EXPECT_EQ(c.codes[1], 0);
    EXPECT_NEAR(c.theta[0], c.braceMember == b2 ? 3.1415927f / 4 : 3.1415927f / 2, 1e-5f)
        << (c.braceMember == b1 ? "MEMB0001" : "MEMB0002");
  }
}

TEST_F(JointRun, ZeroUsageWritesNoUsageRecord) {
  const std::int32_t b = BraceAt("MEMB0001", "   BRACE", 5);
  jointFakes.uf[b] = 0.0f;
  RunJoints("API-AISC-WSD", {jc});
  EXPECT_EQ(Count("PCH"), 2);
  EXPECT_EQ(Count("USE"), 0);
}

TEST(JointRules, CanLengthOfTheTwoSides) {
  struct Case {
    float a1, a2, d, user, length;
  } cases[] = {
      {0.5f, 0.75f, 1.0f, 0.0f, 1.25f},   // neither side capped
      {2.0f, 0.5f, 1.0f, 0.0f, 1.75f},    // side 1 capped at 1.25 D
      {2.0f, 3.0f, 1.0f, 0.0f, 2.5f},     // both capped
      {2.0f, 3.0f, 1.0f, 0.8f, 0.8f},     // a user can length replaces the sum
      {0.5f, 0.0f, 1.0f, -1.0f, 0.5f},    // a negative one does not
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(runs::JntCanLength(c.a1, c.a2, c.d, c.user), c.length) << c.a1;
}

TEST(JointRules, MinimumGapControl) {
  // "ALL", m = -50, d = 500, theta = 90 degrees, an overlap of 100 beyond
  // the minimum (gap -100 < m): c = -2(-50)(1)/500 - 1 = -0.8,
  // L1 = 500 (1 + 1)/2 acos(-0.8) = 1249.05, value 5 times -50/-100, the
  // gap -50.
  std::array<float, 14> g{};
  g = {-100, 7, 3, 4, 2, 0, 0.5f};
  runs::JntMinimumGap("ALL ", -50.0f, 500.0f, 1.5707964f, g);
  EXPECT_FLOAT_EQ(g[0], -50.0f);
  EXPECT_NEAR(g[2], 1249.05f, 0.01f);
  EXPECT_FLOAT_EQ(g[4], 1.0f);
  EXPECT_FLOAT_EQ(g[1], 7.0f);
  // The same at 50 degrees, from an overlap of -80: sin 50 = 0.766044,
  // c = -2(-50)(0.766044)/500 - 1 = -0.846791, acos c = 2.580720,
  // L1 = 500 (1/0.766044 + 1)/2 * 2.580720 = 1487.403, value 5 times
  // -50/-80 = 1.25.
  g = {-80, 7, 3, 4, 2, 0, 0.5f};
  runs::JntMinimumGap("ALL ", -50.0f, 500.0f, 50.0f * 3.1415927f / 180.0f, g);
  EXPECT_FLOAT_EQ(g[0], -50.0f);
  EXPECT_NEAR(g[2], 1487.403f, 0.01f);
  EXPECT_FLOAT_EQ(g[4], 1.25f);
  // An overlap within the minimum (gap -10 is not below -50) stays.
  g = {-10, 7, 3, 4, 2, 0, 0.5f};
  runs::JntMinimumGap("ALL ", -50.0f, 500.0f, 1.5707964f, g);
  EXPECT_EQ(g, (std::array<float, 14>{-10, 7, 3, 4, 2, 0, 0.5f}));
  // A zero or positive minimum clears the overlap values.
  g = {-10, 7, 3, 4, 2, 1, 0.5f};
  runs::JntMinimumGap("ALL ", 20.0f, 500.0f, 1.5707964f, g);
  EXPECT_EQ(g, (std::array<float, 14>{20, 0, 0, 0, 0, 1, 0}));
  // "GAP" raises a positive gap only; a gap at or above the minimum stays.
  struct Case {
    std::string_view control;
    float gap, after;
  } cases[] = {{"GAP ", 10, 20}, {"GAP ", 0, 0}, {"GAP ", -5, -5}, {"GAP ", 30, 30}, {"NONE", 10, 10},
               {"ALL ", 30, 30}};
  for (const Case& c : cases) {
    g = {c.gap, 7, 3, 4, 2, 0, 0.5f};
    runs::JntMinimumGap(c.control, 20.0f, 500.0f, 1.0f, g);
    EXPECT_FLOAT_EQ(g[0], c.after) << c.control << c.gap;
    EXPECT_FLOAT_EQ(g[2], 3.0f) << c.control << c.gap;
  }
  // The acos limit: c = -2(-600)(1)/500 - 1 = 1.4 gives no length, and so
  // does a brace parallel to the chord.
  for (float theta : {1.5707964f, 0.0f}) {
    g = {-900, 0, 5, 0, 2, 0, 0.5f};
    runs::JntMinimumGap("ALL ", -600.0f, 500.0f, theta, g);
    EXPECT_EQ(g[2], 0.0f) << theta;
    EXPECT_FLOAT_EQ(g[0], -600.0f);
  }
}

TEST_F(JointRun, PunchResultByKeyOrByAddress) {
  const std::int32_t b = BraceAt("MEMB0001", "   BRACE", 5);
  const std::int32_t irun = MakeRun("RUN00001", "PUNCH");
  const std::int32_t rec = JointPchRecord(irun, jc, b, lc1, chord, 0.75f, 7, 0.5f);
  runs::PunchResult out;
  std::array<char, 3> ltp{};
  std::string types(15, ' ');
  std::array<float, 5> perc{};
  std::array<float, 50> res{};
  std::array<char, 72> cms{};
  std::array<std::int32_t, 100> ipf{};
  // A key without a record: status 1, the outputs as they were.
  std::int32_t jnt = jc, brc = b, lcs = lc2, st = 0;
  out.nres = -5;
  res[0] = 9.0f;
  runs::PCHGET("JEL", jnt, brc, lcs, "RUN00001", out, ltp, ds::DsTexts{types, 3}, perc, res, cms, ipf, st);
  EXPECT_EQ(st, 1);
  EXPECT_EQ(out.nres, -5);
  EXPECT_EQ(res[0], 9.0f);
  EXPECT_EQ(lcs, lc2);
  // By key.
  lcs = lc1;
  runs::PCHGET("JEL", jnt, brc, lcs, "RUN00001", out, ltp, ds::DsTexts{types, 3}, perc, res, cms, ipf, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(out.nres, 7);
  EXPECT_FLOAT_EQ(out.usf, 0.75f);
  EXPECT_FLOAT_EQ(out.phase, 0.5f);
  EXPECT_EQ(out.chord, chord);
  EXPECT_EQ(out.njt, 2);
  EXPECT_EQ(types.substr(0, 6), "K  T  ");
  EXPECT_FLOAT_EQ(perc[1], 0.4f);
  EXPECT_FLOAT_EQ(res[6], 0.7f);
  EXPECT_EQ(ipf[13], 7);
  EXPECT_EQ(std::string(ltp.data(), 3), "OPR");
  EXPECT_EQ(std::string(cms.data(), 7), "Checked");
  // By address: the key comes back over whatever was in the arguments.
  jnt = rec;
  brc = lcs = -3;
  runs::PCHGET("ADR", jnt, brc, lcs, "", out, ltp, ds::DsTexts{types, 3}, perc, res, cms, ipf, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(jnt, jc);
  EXPECT_EQ(brc, b);
  EXPECT_EQ(lcs, lc1);
  // An address that is no record.
  jnt = -1;
  runs::PCHGET("ADR", jnt, brc, lcs, "", out, ltp, ds::DsTexts{types, 3}, perc, res, cms, ipf, st);
  EXPECT_EQ(st, 1);
}

TEST(JointRedesign, NextCandidateRow) {
  // Sections first, then the materials.
  const std::array<strlib::FText<8>, 6> cands = {strlib::FText<8>("    CAN1"), strlib::FText<8>("    CAN2"),
                                                 strlib::FText<8>("    CAN3"), strlib::FText<8>("    S355"),
                                                 strlib::FText<8>("    S355"), strlib::FText<8>("    S420")};
  struct Case {
    std::int32_t ncand;
    std::string_view sec, mat;
    bool found;
    std::string_view nsec, nmat;
  } cases[] = {
      {3, "   CHORD", "    S355", true, "    CAN1", "    S355"},  // not in the table: row 1
      {3, "    CAN1", "    S420", true, "    CAN1", "    S355"},  // the pair decides, not the section
      {3, "    CAN1", "    S355", true, "    CAN2", "    S355"},
      {3, "    CAN2", "    S355", true, "    CAN3", "    S420"},
      {3, "    CAN3", "    S420", false, "", ""},                 // the last row
      {0, "   CHORD", "    S355", false, "", ""},                 // an empty table
  };
  for (const Case& c : cases) {
    strlib::FText<8> s("none"), m("none");
    bool found = !c.found;
    runs::NXTCAN(c.ncand, cands, c.sec, c.mat, s, m, found);
    EXPECT_EQ(found, c.found) << c.sec;
    if (!c.found) continue;
    EXPECT_EQ(s.view(), c.nsec) << c.sec;
    EXPECT_EQ(m.view(), c.nmat) << c.sec;
  }
  EXPECT_FLOAT_EQ(runs::RedCanLength(3.0f, 10.0f), 3.0f);
  EXPECT_FLOAT_EQ(runs::RedCanLength(10.0f, 10.0f), 9.9f);
  EXPECT_FLOAT_EQ(runs::RedCanLength(12.0f, 10.0f), 9.9f);
}

TEST_F(JointRun, RedesignWithNothingOutsideTheWindowDoesNothing) {
  const std::int32_t b = BraceAt("MEMB0001", "   BRACE", 5);
  jointFakes.uf[b] = 0.5f;
  const std::int32_t irun = RunJoints("API-AISC-WSD", {jc});
  const auto ranked = dbx::GetDynInts(dbx::Resolve("RUN.RWS"), irun);
  ASSERT_EQ(ranked.size(), 1u);
  const std::string names = "    CAN1    S355";
  jointFakes = JointFakes{};
  std::int32_t st = 7;
  runs::REDPCH(access::kvcset.isres, "RUN00001", "", "API-AISC-WSD", "PUNCH", "LOADS", 0.0f, irun,
               -3.4e38f, 1.0f, 1, names, "RESIZE", st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(jointFakes.cjacrc, 0);
  EXPECT_EQ(RunRecord("REDESIGN"), -1);
}

TEST_F(JointRun, RedesignTriesEveryCandidateThenMarksTheJoint) {
  const std::int32_t b = BraceAt("MEMB0001", "   BRACE", 5);
  jointFakes.uf[b] = 2.0f;
  const std::int32_t irun = RunJoints("API-AISC-WSD", {jc});
  jointFakes.cjacrc = 0;
  PrintToMemory();
  const std::string names = "    CAN1    CAN2    S355    S355";
  std::int32_t st = 7;
  runs::REDPCH(access::kvcset.isres, "RUN00001", "", "API-AISC-WSD", "PUNCH", "LOADS", 0.0f, irun,
               -3.4e38f, 1.0f, 2, names, "RESIZE", st);
  EXPECT_EQ(st, 0) << ::testing::PrintToString(Lines());
  // One re-check per candidate; the third pass finds none and stops.
  EXPECT_EQ(jointFakes.cjacrc, 2);
  EXPECT_EQ(RunRecord("REDESIGN"), -1);
  // The cans of both chord members carry the last candidate.
  const auto secs = dbx::GetTexts(dbx::Resolve("MEM.SEC"), chord, 10, 8);
  ASSERT_FALSE(secs.empty());
  EXPECT_EQ(secs.front(), "    CAN2");
  const auto asecs = dbx::GetTexts(dbx::Resolve("MEM.SEC"), aligned, 10, 8);
  ASSERT_FALSE(asecs.empty());
  EXPECT_EQ(asecs.back(), "    CAN2");
  // The report: the joint at its last candidate, marked as out of data.
  const auto printed = Printed();
  EXPECT_TRUE(JointHas(printed, "Redesign Results")) << ::testing::PrintToString(printed);
  for (std::string_view field : {"Iter", "Joint", "Brace", "LoadCase", "Outcome", "Usfactor", "ChoDiam",
                                 "Section", "Chord", "ChoThick", "Material"})
    EXPECT_TRUE(JointHas(printed, field)) << field;
  EXPECT_TRUE(JointHas(printed, "**Data**")) << ::testing::PrintToString(printed);
  EXPECT_TRUE(JointHas(printed, "CAN2"));
  // The records stand under their column heading and its underline, which
  // follow the nomenclature, as on the screen.
  const auto at = [&](auto&& pred) {
    return std::find_if(printed.begin(), printed.end(), pred) - printed.begin();
  };
  const auto nomenclature = at([](const std::string& l) { return l.find("NOMENCLATURE:") != std::string::npos; });
  const auto heading = at([](const std::string& l) {
    return l.find("Iter") != std::string::npos && l.find("Joint") != std::string::npos &&
           l.find("Usfactor") != std::string::npos;
  });
  const auto record = at([](const std::string& l) { return l.find("**Data**") != std::string::npos; });
  ASSERT_LT(record, static_cast<std::ptrdiff_t>(printed.size()));
  EXPECT_LT(nomenclature, heading) << ::testing::PrintToString(printed);
  EXPECT_LT(heading + 2, record) << ::testing::PrintToString(printed);
  EXPECT_EQ(printed[static_cast<std::size_t>(heading + 2)].find("-----"), 1u)
      << ::testing::PrintToString(printed);
  // Another mode than RESIZE fails at the first joint to change.
  std::int32_t st2 = 0;
  runs::REDPCH(access::kvcset.isres, "RUN00001", "", "API-AISC-WSD", "PUNCH", "LOADS", 0.0f, irun,
               -3.4e38f, 1.0f, 2, names, "OPTIMIZE", st2);
  EXPECT_EQ(st2, -1);
}

TEST_F(JointRun, FailedRecheckLeavesItsRunForTheNextRedesignToRemove) {
  const std::int32_t b = BraceAt("MEMB0001", "   BRACE", 5);
  jointFakes.uf[b] = 2.0f;
  const std::int32_t irun = RunJoints("API-AISC-WSD", {jc});
  const std::string names = "    CAN1    CAN2    CAN3    S355    S355    S355";
  std::int32_t st = 0;
  // Only a punching run can be checked again: the temporary run stays.
  runs::REDPCH(access::kvcset.isres, "RUN00001", "", "API-AISC-WSD", "YIELD", "LOADS", 0.0f, irun,
               -3.4e38f, 1.0f, 3, names, "RESIZE", st);
  EXPECT_EQ(st, -1);
  EXPECT_GT(RunRecord("REDESIGN"), 0);
  runs::REDPCH(access::kvcset.isres, "RUN00001", "", "API-AISC-WSD", "PUNCH", "LOADS", 0.0f, irun,
               -3.4e38f, 1.0f, 3, names, "RESIZE", st);
  EXPECT_EQ(st, 0) << ::testing::PrintToString(Lines());
  EXPECT_EQ(RunRecord("REDESIGN"), -1);
  const auto secs = dbx::GetTexts(dbx::Resolve("MEM.SEC"), chord, 10, 8);
  ASSERT_FALSE(secs.empty());
  EXPECT_EQ(secs.front(), "    CAN3");
}

TEST_F(JointRun, TheRedesignKeepsItsTableInAScratchDirectoryOfItsOwn) {
  const std::int32_t b = BraceAt("MEMB0001", "   BRACE", 5);
  jointFakes.uf[b] = 2.0f;
  const std::int32_t irun = RunJoints("API-AISC-WSD", {jc});
  const std::int32_t model = dbx::CurrentDir();
  const std::map<std::int32_t, bool> before = Directories();
  for (const auto& [dir, red] : before) EXPECT_FALSE(red) << dir;
  const std::string names = "    CAN1    CAN2    S355    S355";
  struct Case {
    const char* mode;
    std::int32_t status;
    int rechecks;
  };
  // A mode that cannot change the cans fails before any re-check; the
  // scratch directory goes all the same.
  for (const Case& c : {Case{"RESIZE", 0, 2}, Case{"OPTIMIZE", -1, 0}}) {
    SCOPED_TRACE(c.mode);
    jointFakes.cjacrc = 0;
    jointFakes.watchDirectories = true;
    jointFakes.directories.clear();
    std::int32_t st = 7;
    runs::REDPCH(access::kvcset.isres, "RUN00001", "", "API-AISC-WSD", "PUNCH", "LOADS", 0.0f, irun,
                 -3.4e38f, 1.0f, 2, names, c.mode, st);
    jointFakes.watchDirectories = false;
    EXPECT_EQ(st, c.status);
    ASSERT_EQ(jointFakes.cjacrc, c.rechecks);
    // Each re-check works in the model directory, with one more directory
    // beside the others: the one that holds RED.
    for (const auto& [current, dirs] : jointFakes.directories) {
      EXPECT_EQ(current, model);
      ASSERT_EQ(dirs.size(), before.size() + 1);
      for (const auto& [dir, red] : dirs) EXPECT_EQ(red, !before.contains(dir)) << dir;
    }
    EXPECT_EQ(Directories(), before);
    EXPECT_EQ(dbx::CurrentDir(), model);
  }
}

TEST(JointBeam, InterpolationAtMidElement) {
  // L = 10, xi = 0 (s = 0.5).
  std::array<float, 2> nl{};
  std::array<float, 4> dh{}, h{};
  stress::BMSHPF(0.0f, 10.0f, "TOT", nl, dh, h);
  EXPECT_EQ(h, (std::array<float, 4>{0.5f, 1.25f, 0.5f, -1.25f}));
  for (int k = 0; k < 4; ++k)
    EXPECT_NEAR(dh[static_cast<std::size_t>(k)], (std::array<float, 4>{-0.15f, -0.25f, 0.15f, -0.25f})[static_cast<std::size_t>(k)], 1e-6);
  // D(2) = 0.5 + 0.125 + 1.5 + 0.125 and D(6) = -0.15 - 0.025 + 0.45 + 0.025.
  const std::array<float, 12> u = {0, 1, 0, 0, 0, 0.1f, 0, 3, 0, 0, 0, -0.1f};
  std::array<float, 6> d{};
  stress::BMDEFL(u, nl, dh, h, d);
  EXPECT_NEAR(d[1], 2.25f, 1e-6);
  EXPECT_NEAR(d[5], 0.30f, 1e-6);
}

}  // namespace
}  // namespace jointtest
