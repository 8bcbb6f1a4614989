// The member check run end to end on one tube: the run body's refusals and
// announcement, the driver's rows, the usage records and the summary.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ds/src/dsdyn.h"
#include "kolvanter/src/rowstore/rowstore.h"
#include "kolvanter/src/session/session.h"
#include "kolvanter/src/stress/stress.h"
#include "tests/kolvanter/src/checks/checks_fixture.h"

namespace chktest {
namespace {

// The hand results of tube T under the fixture's forces (WSD yield,
// NORMAL): FA = 0.6 Fy, FB = (0.84 - 1.74 Fy D/(E t)) Fy, FV = 0.4 Fy.
constexpr float kFa = 207.0f, kFb = 250.3517f, kFv = 138.0f;
constexpr float kUsfNorm = 100.0f / kFa + 100.0f / kFb;  // 0.88253
constexpr float kUsfSher = 60.0f / kFv;                  // 0.43478

float Usf(std::int32_t irow) { return dbx::GetReal(dbx::Resolve("CHK.USF"), irow); }

std::int32_t UsageRecords() {
  std::int32_t n = 0;
  ds::DSNREC(dbx::Resolve("USE").tab, n);
  return n;
}

TEST_F(CheckRun, TheTubeHasTheHandSectionProperties) {
  std::array<float, 20 * 1> pro{};
  std::int32_t n = 20, st = 0;
  const std::array<float, 1> mid = {0.5f};
  access::KGTMRM("PRO", mem, 1, mid, n, pro, st);
  EXPECT_NEAR(pro[1], 76576.32f, 0.05f);       // A
  EXPECT_NEAR(pro[7], 1.821081e7f, 20.0f);     // WYMIN
  EXPECT_NEAR(pro[8], 1.821081e7f, 20.0f);     // WZMIN
  EXPECT_NEAR(pro[6], 3.642161e7f, 40.0f);     // WXMIN
  EXPECT_NEAR(pro[9], 38288.16f, 0.05f);       // SHARY
  EXPECT_NEAR(pro[10], 38288.16f, 0.05f);      // SHARZ
}

TEST_F(CheckRun, WsdYieldRunOfOneTube) {
  runs::RUNCCK();
  const std::vector<std::string> lines = Lines();
  const std::vector<std::string> head = {
      "",
      "The Type of Check you Selected is...........: YIELD",
      "Your Current Code of Practice is............: API-AISC-WSD",
      "Your Current Loadset is.....................: LOADS",
      "",
      "The number of members to be checked is......:      1",
      "The number of loadcases to be checked is... :      1",
      "",
      "Performing code check.......................: Please Wait",
      "",
      "Code check completed - Sorting Results......: Please Wait",
  };
  ASSERT_GE(lines.size(), head.size()) << ::testing::PrintToString(lines);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + static_cast<long>(head.size())), head)
      << ::testing::PrintToString(lines);
  const std::vector<std::string> summary(lines.begin() + static_cast<long>(head.size()), lines.end());
  const std::vector<std::string> wantSummary = {
      "",
      "----------------------------------------------------------",
      "|         H I G H E S T  U S A G E  F A C T O R S         |",
      "|---------------------------------------------------------|",
      "|   Member         Worst        Usage        Conclusion   |",
      "|                 Loadcase      Factor                    |",
      "|---------------------------------------------------------|",
      "|  MEMB0001   |  LCASE001   |     0.883   |     Pass      |",
      "|---------------------------------------------------------|",
      "",
      "All members that have been checked have passed the Code check",
      "",
      "To print the results from the Run RUN00001, use command:",
      "PRINT CODE-CHECK-RESULTS <run name> and select sorting method",
      "",
  };
  EXPECT_EQ(summary, wantSummary) << ::testing::PrintToString(lines);

  const std::int32_t irun = RunRecord();
  ASSERT_GT(irun, 0);
  const auto rows = RunList("RUN.RES");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(RunList("RUN.RWS"), rows);
  EXPECT_EQ(RunList("RUN.WST"), rows);
  EXPECT_EQ(RunList("RUN.MEM"), (std::vector<std::int32_t>{mem}));
  EXPECT_EQ(RunList("RUN.LCS"), (std::vector<std::int32_t>{lc}));
  EXPECT_EQ(dbx::GetInt(dbx::Resolve("RUN.NFL"), irun), 0);
  EXPECT_EQ(UsageRecords(), 0);

  const Row r = ReadRow(rows[0]);
  EXPECT_EQ(r.imem, mem);
  EXPECT_EQ(r.ilcs, lc);
  ASSERT_EQ(r.npos, 3);
  EXPECT_EQ(r.wst, 1);  // equal usage everywhere: the first position governs
  EXPECT_EQ(r.ltp, "OPR");
  EXPECT_NEAR(Usf(rows[0]), kUsfNorm, 2e-5f);
  // Slot 7 holds a blank text at each position: the row keeps it once.
  EXPECT_EQ(dbx::GetTexts(dbx::Resolve("CHK.CRS"), rows[0], 300, 16), std::vector<std::string>{std::string(16, ' ')});
  for (int p = 0; p < 3; ++p) {
    SCOPED_TRACE(p);
    EXPECT_EQ(r.idx[static_cast<std::size_t>(p)], 11);
    EXPECT_EQ(r.pha[static_cast<std::size_t>(p)], 0.0f);
    EXPECT_EQ(r.stp.substr(8 * static_cast<std::size_t>(p), 8), "GPIPE   ");
    EXPECT_EQ(r.snm.substr(8 * static_cast<std::size_t>(p), 8), "   TUBET");
    EXPECT_EQ(Outcome(r, p), "");
    EXPECT_NEAR(r.ufa[static_cast<std::size_t>(p)], kUsfNorm, 2e-5f);
    const std::vector<float> want = {kUsfNorm, kUsfSher, -100, 60, 80, 60, 1,
                                     kFa,      kFb,      kFb,  kFv};
    for (std::size_t j = 0; j < want.size(); ++j)
      EXPECT_NEAR(r.rrs[11 * static_cast<std::size_t>(p) + j], want[j], 2e-4f * std::max(1.0f, std::fabs(want[j])))
          << "slot " << j + 1;
  }
  EXPECT_EQ(r.pvl[0], 0.0f);
  EXPECT_EQ(r.pvl[1], 0.5f);
  EXPECT_EQ(r.pvl[2], 1.0f);
  const std::vector<std::int32_t> ipf(r.ipf.begin(), r.ipf.begin() + 22);
  EXPECT_EQ(ipf, (std::vector<std::int32_t>{1, 1, 1, 2, 1, 4, 1, 5, 1, 6, 1, 7, 2, 1, 2, 4, 2, 5, 2, 6,
                                            2, 7}));
}

TEST_F(CheckRun, PairsThatCannotBeCheckedLeaveNoRun) {
  struct Case {
    std::string_view code, type;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"NORSOK", "HYDROSTATIC",
       {"", "HYDROSTATIC check using NPD/NORSOK is not available. Effects",
        "from hydrostatics are accounted for in STABILITY/MEMBER check", ""}},
      {"NPD-NS3472", "MEMBER", {"", "MEMBER check not available for selected code of practice", ""}},
      {"NOR-EURO", "CONE", {"", "CONE check not available for EUROCODE-NS3472 code of practice", ""}},
      {"NORSOK", "YIELD", {"", "Use MEMBER check for NORSOK code of practice", ""}},
      {"NOR-EURO", "STABILITY", {"", "Use MEMBER check for EUROCODE-NS3472 code of practice", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.code << " " << c.type);
    Settings(c.type, c.code);
    runs::RUNCCK();
    EXPECT_EQ(Level(std::string(c.lines[1])), 0);
    EXPECT_EQ(Lines(), c.lines);
    EXPECT_EQ(Records("RUN"), 0);
  }
}

TEST_F(CheckRun, AnIgnoredRunTellsEveryProblemFirst) {
  Select({mem}, {});
  Settings("HYDROSTATIC", "API-AISC-WSD");
  setlb::DACHTC("WPLANE DEFINED", "NONE");
  setlb::DACHRC("WATER DEPTH", 0.0f);
  runs::RUNCCK();
  EXPECT_EQ(Lines(), (std::vector<std::string>{
                         "", "No loadcases have been selected to be checked",
                         "The water plane has not been defined. Please use command:",
                         "DEFINE HYDROSTATIC-DATA WATER-PLANE...",
                         "The water depth has not been defined. Please use command:",
                         "DEFINE HYDROSTATIC-DATA WATER-DEPTH...", "",
                         "The RUN command you have issued is ignored. Please try again"}));
  EXPECT_EQ(Records("RUN"), 0);
  // The smallest depth above the tolerance counts as defined.
  setlb::DACHRC("WATER DEPTH", 2.0e-7f);
  Select({mem}, {lc});
  setlb::DACHTC("WPLANE DEFINED", "Z-AXIS");
  runs::RUNCCK();
  EXPECT_FALSE(Has(Lines(), "The RUN command you have issued is ignored. Please try again"));
}

TEST_F(CheckRun, StormAllowablesAndLoadCaseType) {
  const std::int32_t storm = StoredCase("LCASE002", 1, 0, "STORM");
  Select({mem}, {storm});
  runs::RUNCCK();
  Lines();
  const auto rows = RunList("RUN.RES");
  ASSERT_EQ(rows.size(), 1u);
  const Row r = ReadRow(rows[0]);
  EXPECT_EQ(r.ltp, "STO");
  // FA 276, FB 333.80, FV 184: 100/276 + 100/333.80 = 0.66190
  EXPECT_NEAR(Usf(rows[0]), 100.0f / 276.0f + 100.0f / 333.8023f, 2e-5f);
  EXPECT_NEAR(r.rrs[7], 276.0f, 1e-3f);
  EXPECT_NEAR(r.rrs[8], 333.8023f, 2e-3f);
  EXPECT_NEAR(r.rrs[10], 184.0f, 1e-3f);
}

TEST_F(CheckRun, AFailingTubeIsRankedAndCounted) {
  // Forces 1.5 times: UsfNorm = 150/207 + 150/250.352 = 1.32381.
  std::array<float, 6> f = kTubeForces;
  for (float& v : f) v *= 1.5f;
  const std::int32_t heavy = StoredCase("LCASE002", 2, 0);
  Forces(2, 1, f);
  Select({mem}, {lc, heavy});
  runs::RUNCCK();
  const auto lines = Lines();
  EXPECT_TRUE(Has(lines, "|  MEMB0001   |  LCASE002   |     1.324   |  ** Fail **   |"))
      << ::testing::PrintToString(lines);
  EXPECT_FALSE(Has(lines, "All members that have been checked have passed the Code check"));
  EXPECT_EQ(dbx::GetInt(dbx::Resolve("RUN.NFL"), RunRecord()), 1);
  const auto rows = RunList("RUN.RES");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(RunList("RUN.RWS"), (std::vector<std::int32_t>{rows[1]}));
  const Row r = ReadRow(rows[1]);
  EXPECT_EQ(Outcome(r, 0), "**Fail**");
  EXPECT_NEAR(r.ufa[0], 150.0f / 207.0f + 150.0f / 250.3517f, 5e-5f);
  EXPECT_EQ(RunList("RUN.LCS"), (std::vector<std::int32_t>{lc, heavy}));
}

TEST_F(CheckRun, ZeroForcesStillStoreARowWithTheSmallestUsage) {
  Forces(2, 1, std::array<float, 6>{});
  const std::int32_t calm = StoredCase("LCASE002", 2, 0);
  Select({mem}, {calm});
  runs::RUNCCK();
  const auto lines = Lines();
  EXPECT_TRUE(Has(lines, "Note: Member MEMB0001, load case LCASE002, UC < 1.0E-10"));
  const auto rows = RunList("RUN.RES");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(Usf(rows[0]), 1.0e-10f);
  const Row r = ReadRow(rows[0]);
  EXPECT_EQ(r.wst, 1);
  EXPECT_EQ(r.idx[0], 11);
  EXPECT_EQ(r.ufa[1], 0.0f);
}

TEST_F(CheckRun, AComplexCaseKeepsTheEarliestGoverningPhase) {
  // Dynamic forces -i F: at phase theta the forces F sin(theta).  Of the
  // phases 0, pi/2, pi and 3 pi/2 the second and the fourth give the same
  // usage; the earlier stays governing.
  std::int32_t pst = 0;
  setlb::DACHRA("PHASE ANGLES", 4, std::array<float, 4>{0.0f, 1.5707964f, 3.1415927f, 4.712389f}, 1, pst);
  std::array<float, 12> f{};
  for (int i = 0; i < 6; ++i) f[static_cast<std::size_t>(i + 6)] = -kTubeForces[static_cast<std::size_t>(i)];
  const std::int32_t wave = StoredCase("LCASE002", 2, 1);
  Forces(2, 1, f);
  Select({mem}, {wave});
  runs::RUNCCK();
  Lines();
  const auto rows = RunList("RUN.RES");
  ASSERT_EQ(rows.size(), 1u);
  const Row r = ReadRow(rows[0]);
  EXPECT_FLOAT_EQ(r.pha[0], 1.5707964f);
  EXPECT_NEAR(r.rrs[0], kUsfNorm, 5e-5f);
  EXPECT_NEAR(r.rrs[2], -100.0f, 1e-2f);  // fa at pi/2: compression
}

TEST_F(CheckRun, HydrostaticDepthsWithTheWaveHead) {
  // Plane z = 0 with the water below it (the normal pointing down), depth
  // 100, wave height 10 and length 200: k d = pi, head = H cosh(k(d - h)) /
  // (2 cosh(k d)).
  stress::kvwpre.wpldef = {0.0f, 0.0f, -1.0f, 0.0f};
  const runs::SeaState sea{1025.0f, 9.81f, 100.0f, 10.0f, 200.0f};
  const std::array<float, 3> rel = {0.0f, 0.5f, 1.0f};
  std::array<char, 3> wet{};
  runs::HYDPRS(mem, 3, rel, sea, wet);
  EXPECT_EQ(std::string(wet.data(), 3), "WET");
  const float depth[] = {13.65797f, 31.96859f, 51.08229f};
  const float pres[] = {137334.3f, 321452.2f, 513645.2f};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(stress::kvwpre.hdepth[static_cast<std::size_t>(i)], depth[i], 2e-4f) << i;
    EXPECT_NEAR(stress::kvwpre.hpres[static_cast<std::size_t>(i)], pres[i], 2.0f) << i;
  }
  // Without a wave length the head is H/2 everywhere below the plane.
  runs::HYDPRS(mem, 3, rel, runs::SeaState{1025.0f, 9.81f, 100.0f, 10.0f, 0.0f}, wet);
  EXPECT_NEAR(stress::kvwpre.hdepth[1], 35.0f, 1e-4f);
  // Flooded: the same depths, no pressure.
  std::vector<float> rbk(11, 0.0f);
  rbk[9] = 1.0f;
  const dbx::Fld f = dbx::Resolve("MEM.RBK");
  std::int32_t n = 11;
  ds::DSRA01(ds::JPUT, f.tab, mem, f.fld, rbk, 11, n);
  runs::HYDPRS(mem, 3, rel, sea, wet);
  EXPECT_NEAR(stress::kvwpre.hdepth[2], depth[2], 2e-4f);
  EXPECT_EQ(stress::kvwpre.hpres[2], 0.0f);
  // Above the plane: dry, no pressure.
  stress::kvwpre.wpldef = {0.0f, 0.0f, -1.0f, 60.0f};
  runs::HYDPRS(mem, 3, rel, sea, wet);
  EXPECT_EQ(std::string(wet.data(), 3), "DRY");
  EXPECT_EQ(stress::kvwpre.hpres[0], 0.0f);
}

// The pre-check of a member of mid type TYPE with MDAT(4..7) = KL.
struct PreCheck {
  bool skip = false;
  std::vector<std::string> msgs;
};
PreCheck Prechecked(std::int32_t irun, std::string_view code, std::string_view check,
                    std::string_view type, float kl = 1.0f) {
  std::array<float, 16> mdat{};
  mdat[3] = mdat[4] = mdat[5] = mdat[6] = kl;
  mdat[13] = 260.0f;
  std::array<strlib::FText<21>, 15> mtxt{};
  mtxt[11].assign("MEMB0001");
  mtxt[13].assign(type);
  PreCheck p;
  runs::PRECHK(irun, strlib::Padded(check, 16), strlib::Padded(code, 16), mdat, mtxt, p.skip);
  const auto all = dbx::GetDynTexts(dbx::Resolve("RUN.MSG"), irun, 60);
  for (const auto& m : all) p.msgs.emplace_back(strlib::Trimmed(m));
  dbx::PutDynTexts(dbx::Resolve("RUN.MSG"), irun, {}, 60, 0);
  return p;
}

TEST_F(CheckRun, PreChecksByCodeCheckTypeAndGeometry) {
  std::string n = "RUN00001", t(72, ' '), c = strlib::Padded("API-AISC-LRFD", 16), y = strlib::Padded("YIELD", 16),
              l = strlib::Padded("LOADS", 16);
  float strlim = 0.0f;
  std::int32_t irun = -1;
  runs::GTRUN("PUT", n, t, c, y, l, strlim, irun);
  PreCheck p = Prechecked(irun, "API-AISC-LRFD", "YIELD", "GUSYI");
  EXPECT_TRUE(p.skip);
  EXPECT_EQ(p.msgs, (std::vector<std::string>{"Member MEMB0001 has section type USYI and cannot be checked"}));
  EXPECT_FALSE(Prechecked(irun, "API-AISC-WSD", "YIELD", "GBARM").skip);
  EXPECT_EQ(Prechecked(irun, "NPD-NS3472", "YIELD", "GBARM").msgs,
            (std::vector<std::string>{"Member MEMB0001 has section type BARM and cannot be checked"}));
  EXPECT_EQ(Prechecked(irun, "NPD-NS3472", "STABILITY", "GBOX").msgs,
            (std::vector<std::string>{"Member MEMB0001 has **failed** because Kl/r > 250"}));
  // A stability check with Ky = 0 is refused for Ly alone.
  p = Prechecked(irun, "API-AISC-WSD", "STABILITY", "GBEAMG", 0.0f);
  EXPECT_EQ(p.msgs, (std::vector<std::string>{"Member MEMB0001 has a buckling length Ly less than 1.E-11"}));
  const auto told = Lines();
  EXPECT_TRUE(Has(told, "Buckling length Ly less than 0.000000000010")) << ::testing::PrintToString(told);
  // A property that vanishes at any position refuses the member.
  access::KvmproResetForTest();
  for (int pos = 1; pos <= 3; ++pos)
    for (int k : {2, 4, 5, 8, 9}) access::kvmpro.spro[access::Kvmpro::At(k, pos)] = 1.0f;
  bool skip = false;
  runs::CHKMSG(irun, 3, "MEMB0001", skip);
  EXPECT_FALSE(skip);
  access::kvmpro.spro[access::Kvmpro::At(9, 3)] = 5.0e-12f;
  runs::CHKMSG(irun, 3, "MEMB0001", skip);
  EXPECT_TRUE(skip);
  EXPECT_EQ(Level("Section properties are less than 0.0000000000100"), 2);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Section properties are less than 0.0000000000100",
                                               "No results calculated for member MEMB0001"}));
  EXPECT_EQ(Prechecked(irun, "API-AISC-WSD", "YIELD", "GPIPE").msgs,
            (std::vector<std::string>{"Member MEMB0001 cannot be code checked"}));
  // The cone driver's check refuses nothing.
  EXPECT_FALSE(Prechecked(irun, "API-AISC-WSD", "CONE", "GUSYI", 0.0f).skip);

  // D/t 301 at the second position: refused for stability, told for the
  // member check; a member with one position takes its own.
  stress::kvfsar.npos = 3;
  access::kvmpro.sgeo[access::Kvmpro::At(2, 2)] = 301.0f;
  access::kvmpro.sgeo[access::Kvmpro::At(3, 2)] = 1.0f;
  p = Prechecked(irun, "API-AISC-WSD", "STABILITY", "GPIPE");
  EXPECT_EQ(p.msgs, (std::vector<std::string>{"Member MEMB0001 has **failed** because D/t > 300"}));
  Lines();
  p = Prechecked(irun, "API-AISC-WSD", "MEMBER", "GPIPE");
  EXPECT_FALSE(p.skip);
  EXPECT_TRUE(p.msgs.empty());
  EXPECT_EQ(Level("Member MEMB0001 has D/t ratio > 300"), 2);
  stress::kvfsar.npos = 1;
  access::kvmpro.sgeo[access::Kvmpro::At(2, 1)] = 100.0f;
  access::kvmpro.sgeo[access::Kvmpro::At(3, 1)] = 1.0f;
  EXPECT_FALSE(Prechecked(irun, "API-AISC-WSD", "STABILITY", "GPIPE").skip);
}

TEST_F(CheckRun, AMemberOfAnotherCodeIsListedAfterTheSummary) {
  Section("   USYI1", "GUSYI", {600, 10, 300, 150, 20, 300, 150, 20, 1, 1});
  const std::int32_t other = CheckMember("MEMB0002", "   USYI1", 50.0f, 2);
  Forces(1, 2, kTubeForces);
  Select({mem, other}, {lc});
  Settings("YIELD", "API-AISC-LRFD");
  runs::RUNCCK();
  const auto lines = Lines();
  // The tube is checked by the LRFD yield check of tubes (UFn 0.38343);
  // the I section is refused before any check.
  EXPECT_TRUE(Has(lines, "|  MEMB0001   |  LCASE001   |     0.383   |     Pass      |"))
      << ::testing::PrintToString(lines);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 5], "Member MEMB0002 has section type USYI and cannot be checked")
      << ::testing::PrintToString(lines);
  EXPECT_EQ(lines[lines.size() - 6], "");
  EXPECT_EQ(RunList("RUN.RES").size(), 1u);
  EXPECT_EQ(RunList("RUN.MEM"), (std::vector<std::int32_t>{mem}));
}

class Redesign : public CheckRun {
 protected:
  void SetUp() override {
    CheckRun::SetUp();
    Tube("   TUBE1", 1000.0f, 30.0f);
    Tube("   TUBE2", 1000.0f, 40.0f);
    Section("   USYI1", "GUSYI", {600, 10, 300, 150, 20, 300, 150, 20, 1, 1});
    setlb::DACHIC("MEMBER REDESIGN", 1);
    kolvanter::session::kvmred.targuf = 1.0f;
  }
  static void Candidates(std::vector<std::string_view> names) {
    auto& r = kolvanter::session::kvmred;
    r.ncand = static_cast<std::int32_t>(names.size());
    for (std::size_t k = 0; k < names.size(); ++k) r.cansec[k].assign(names[k]);
  }
  // The load case of forces FACTOR times the fixture's, alone selected.
  void Load(float factor) {
    std::array<float, 6> f = kTubeForces;
    for (float& v : f) v *= factor;
    Forces(2, 1, f);
    Select({mem}, {StoredCase("LCASE002", 2, 0)});
  }
  std::vector<std::string> Sections() const {
    std::vector<std::string> v;
    for (const auto& s : dbx::GetTexts(dbx::Resolve("MEM.SEC"), mem, 150, 8)) v.push_back(s);
    return v;
  }
  std::string RowSection() {
    const auto rows = RunList("RUN.RES");
    if (rows.size() != 1) return "rows: " + std::to_string(rows.size());
    return ReadRow(rows[0]).snm.substr(0, 8);
  }
};

TEST_F(Redesign, AnInitialSectionThatMeetsTheTargetIsKept) {
  Candidates({"   TUBE1", "   TUBE2"});
  Load(1.0f);
  const auto before = Sections();
  runs::RUNCCK();
  const auto lines = Lines();
  EXPECT_TRUE(Has(lines, "Redesign mode, target usage factor =   1.000")) << ::testing::PrintToString(lines);
  EXPECT_TRUE(Has(lines, "Member MEMB0001, Section    TUBET: UC=   0.883"));
  EXPECT_EQ(RowSection(), "   TUBET");
  EXPECT_EQ(Sections(), before);
}

TEST_F(Redesign, TheFirstCandidateThatMeetsTheTargetIsStoredAndTheSectionsRestored) {
  // 1.5 times the forces: 1.324 on the initial section.
  Candidates({"   TUBE1", "   TUBE2"});
  Load(1.5f);
  const auto before = Sections();
  runs::RUNCCK();
  const auto lines = Lines();
  EXPECT_TRUE(Has(lines, "Member MEMB0001, Section    TUBET: UC=   1.324")) << ::testing::PrintToString(lines);
  EXPECT_EQ(RowSection(), "   TUBE2");
  EXPECT_EQ(Sections(), before);
  EXPECT_LE(Usf(RunList("RUN.RES").at(0)), 1.0f);
}

TEST_F(Redesign, WhenNoCandidateMeetsTheTargetTheLastIsStored) {
  Candidates({"   TUBE1", "   TUBE2"});
  Load(4.0f);
  runs::RUNCCK();
  const auto lines = Lines();
  EXPECT_EQ(RowSection(), "   TUBE2") << ::testing::PrintToString(lines);
  EXPECT_GT(Usf(RunList("RUN.RES").at(0)), 1.0f);
  EXPECT_EQ(dbx::GetInt(dbx::Resolve("RUN.NFL"), RunRecord()), 1);
}

TEST_F(Redesign, CandidatesOfAnotherSectionTypeAreRejected) {
  Candidates({"   USYI1"});
  setlb::DACHIC("MEMBER RED OPTIMIZE", 1);
  Load(1.0f);
  runs::RUNCCK();
  const auto lines = Lines();
  EXPECT_TRUE(Has(lines, "No acceptable redesign alternative for member MEMB0001"))
      << ::testing::PrintToString(lines);
  EXPECT_EQ(RowSection(), "rows: 0");
  EXPECT_EQ(Sections()[0], "   TUBET");
}

TEST_F(Redesign, AnEmptyCandidateListChecksNothing) {
  Candidates({});
  runs::RUNCCK();
  const auto lines = Lines();
  EXPECT_TRUE(Has(lines, "List of candidate cross sections is empty,"));
  EXPECT_TRUE(Has(lines, "Code check completed - Sorting Results......: Please Wait"));
  EXPECT_TRUE(RunList("RUN.RES").empty());
}

TEST_F(CheckRun, ADumpFileIsNamedOnlyFromASafeRunName) {
  kolvanter::session::kvunit.dump1 = strlib::kTrue;
  setlb::DACHTC("RUN NAME", "../x");
  runs::RUNCCK();
  const auto lines = Lines();
  kolvanter::session::kvunit.dump1 = strlib::kFalse;
  EXPECT_TRUE(Has(lines, "Run name ../x     cannot name a dump file, no dump written"))
      << ::testing::PrintToString(lines);
  EXPECT_FALSE(std::filesystem::exists("../xBUCK.TMP"));
  // The run itself goes on.
  EXPECT_TRUE(Has(lines, "All members that have been checked have passed the Code check"));
}

// A superelement directory of WORDS words in the database on unit 9 made
// current, with the dictionary, the dynamic tables and the model of a tube
// member's joints.
class SmallSuperelement : public CheckRun {
 protected:
  void MakeSuperelement(std::int32_t words) {
    strlib::FText<80> title("Superelement directory");
    std::int32_t mxtab = 144, mxfld = 432, msdir = words, e = 0;
    ds::DSDIRO(9, 3, ds::JNEWRW, 0, ds::JCOMON, title.span(), mxtab, mxfld, msdir, e);
    ASSERT_EQ(e, 0);
    ds::DEDIDT(e);
    ds::DEDYDT(e);
    std::int32_t st = 7;
    kolvanter::session::KVIUST(st);
    ds::DSDIRU(9, 3, 0, 0, e);
    ds::DEDCID(e);
    Dir(3);
    MaterialM("    MATM");
    TubeShearAreas(Tube("   TUBET", 1000.0f, 25.0f));
    j1 = Joint("   J0001", {0, 0, -10});
    j2 = Joint("   J0002", {30, 0, -50});
  }

  // In a superelement of 64 pages, MEMBERS members under 100 load cases
  // selected, whose rows together do not fit in it while those of one
  // member do: the run is checked and its lines returned.
  std::vector<std::string> Run(int members) {
    std::vector<std::int32_t> cases;
    for (int c = 1; c <= 100; ++c) {
      cases.push_back(StoredCase("LC" + std::to_string(10000 + c), 100 + c, 0));
      for (int m = 1; m <= members; ++m) Forces(100 + c, m, kTubeForces);
    }
    MakeSuperelement(64 * 4096);
    std::vector<std::int32_t> made;
    for (int m = 1; m <= members; ++m)
      made.push_back(CheckMember("MEMB" + std::to_string(1000 + m), "   TUBET", 50.0f, m));
    Select(made, cases);
    Lines();
    runs::RUNCCK();
    return Lines();
  }
  static long Count(const std::vector<std::string>& lines, std::string_view head) {
    return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(head, 0) == 0; });
  }
  // The current directory filled with joint records until it takes no
  // more, not even the smallest.
  static void Fill() {
    const dbx::Fld mem = dbx::Resolve("JNT.MEM");
    for (std::int32_t n = kolvanter::session::kMaxJointMembers; n >= 1; --n) {
      const std::int32_t sizes[] = {n}, fields[] = {mem.fld};
      for (std::int32_t filler = 1, st = 0; st == 0 && filler > 0;) ds::DSRECV(mem.tab, 1, sizes, fields, filler, st);
    }
  }
  // The yield check's calls in the run, from the first; the one at FILL
  // fills the directory and finds no usage (the load case gets no row).
  // With ROOM, the directory keeps room for a list's part of ROOM numbers
  // (a chunk of them, made first and deleted after the fill) and for no
  // record larger.
  static void FillAtYieldCall(int fill, std::int32_t room = 0) {
    static runs::CheckRoutine yield = nullptr;
    static int at = 0;
    static std::int32_t kept = 0;
    yield = runs::checkRoutines.YAAWPI;
    at = fill;
    kept = room;
    yieldCalls = 0;
    runs::checkRoutines.YAAWPI = [](rowstore::MemberRunContext& c) {
      if (++yieldCalls != at) return yield(c);
      FillLeaving(kept);
      c.status = 1;
    };
  }
  // The directory filled (Fill), with room left for a list's part of ROOM
  // numbers, if any: a chunk of them made first and deleted after.
  static void FillLeaving(std::int32_t room) {
    std::int32_t hole = -1, st = 0;
    const dbx::Fld ints = dbx::Resolve("VAR.INT");
    const std::int32_t sizes[] = {room, 0, 0, 0};
    const std::int32_t fields[] = {ints.fld, dbx::Resolve("VAR.REA").fld, dbx::Resolve("VAR.DBL").fld,
                                   dbx::Resolve("VAR.CHR").fld};
    if (room > 0) ds::DSRECV(ints.tab, 4, sizes, fields, hole, st);
    Fill();
    if (hole > 0) ds::DSRECD(ints.tab, hole);
  }
  static inline int yieldCalls = 0;
  // The messages recorded, the directory filled at the first line that
  // holds TOLD: a line a worker's record brings back to the run's process
  // (that process is then within no message of its own).
  static void FillAtWorkersMessage(std::string_view told) {
    static std::string at;
    at = told;
    notika::MsgSetOutput([](int level, int device, std::string_view text) {
      msgtest::RecordOutput(level, device, text);
      if (at.empty() || level != -1 || text.find(at) == std::string_view::npos) return;
      at.clear();
      Fill();
    });
  }
  // A run that stopped: it says so, concludes nothing and is not kept,
  // neither its rows (the full directory may leave no room for the run's
  // lists of them) nor its record.
  static void ExpectNotKept(const std::vector<std::string>& lines) {
    EXPECT_TRUE(Has(lines, "Code check stopped - Sorting Results........: Please Wait"));
    EXPECT_FALSE(Has(lines, "Code check completed - Sorting Results......: Please Wait"));
    EXPECT_FALSE(Has(lines, "All members that have been checked have passed the Code check"));
    std::int32_t rows = -1;
    ds::DSNREC(dbx::Resolve("CHK").tab, rows);
    EXPECT_EQ(rows, 0);
    EXPECT_LE(RunRecord(), 0);
  }
  // The runs of the test on N workers (KOLVANTER_WORKERS), the setting
  // before put back at the end.
  struct WorkersSet {
    explicit WorkersSet(const char* n) {
      if (const char* was = std::getenv("KOLVANTER_WORKERS")) before = was;
      ::setenv("KOLVANTER_WORKERS", n, 1);
    }
    ~WorkersSet() {
      if (before) ::setenv("KOLVANTER_WORKERS", before->c_str(), 1);
      else ::unsetenv("KOLVANTER_WORKERS");
    }
    std::optional<std::string> before;
  };
};

TEST_F(SmallSuperelement, ARowTheDatabaseCannotTakeEndsTheRun) {
  // 400 load cases with their forces in directory 2; the model and the run
  // in a superelement directory of 16 pages, too small for their rows.
  std::vector<std::int32_t> many;
  for (int c = 1; c <= 400; ++c) {
    const std::string name = "LC" + std::to_string(10000 + c);
    many.push_back(StoredCase(name, 100 + c, 0));
    Forces(100 + c, 1, kTubeForces);
  }
  MakeSuperelement(16 * 4096);
  const std::int32_t m3 = CheckMember("MEMB0001", "   TUBET", 50.0f, 1);
  kolvanter::access::KvcsetResetForTest();
  std::int32_t iset = -1;
  ds::DMCRES(iset);
  const std::int32_t tab = dbx::Resolve("MEM").tab;
  ds::DMADDT(iset, 3, 0, tab);
  ds::DMADDO(iset, 3, 0, tab, m3);
  dbx::PutText(dbx::Resolve("SET.NAM"), iset, " DEFAULT", 8);
  kolvanter::access::kvcset.isres = CaseSet(many);
  setlb::DACHIC("MEMBERS SO FAR", 1);
  setlb::DACHIC("LOADCASES SO FAR", 400);
  Lines();
  runs::RUNCCK();
  const auto lines = Lines();
  EXPECT_TRUE(Has(lines, "The code check ends here"));
  std::size_t stored = 0;
  for (const auto& l : lines)
    if (l.rfind("The result row of member MEMB0001, load case LC", 0) == 0 && l.ends_with("could not be stored"))
      ++stored;
  EXPECT_EQ(stored, 1u);
  ExpectNotKept(lines);
  Dir(2);
}

// The usage records of a member check are written after the members'
// rows, a few at a time: a database that took the rows and the run's list
// of load cases but has no room left for a usage record stops the run
// there, as a row would, and concludes nothing.  The yield check of the
// second member fills the directory with joint records (and leaves that
// member without a row).
TEST_F(SmallSuperelement, AUsageRecordTheDatabaseCannotTakeEndsTheRun) {
  const WorkersSet inThisProcess("1");
  const std::vector<std::int32_t> cases = {StoredCase("LC10001", 101, 0)};
  for (int m = 1; m <= 2; ++m) Forces(101, m, kTubeForces);
  MakeSuperelement(64 * 4096);
  Select({CheckMember("MEMB0001", "   TUBET", 50.0f, 1), CheckMember("MEMB0002", "   TUBET", 50.0f, 2)}, cases);
  FillAtYieldCall(2);
  Lines();
  runs::RUNCCK();
  const auto lines = Lines();
  EXPECT_EQ(yieldCalls, 2);
  EXPECT_EQ(Count(lines, "The result row of member MEMB0001, load case LC10001  could not be stored"), 1)
      << ::testing::PrintToString(lines);
  EXPECT_EQ(Count(lines, "The database could not take the run's list"), 0);
  EXPECT_TRUE(Has(lines, "The code check ends here"));
  ExpectNotKept(lines);
  EXPECT_EQ(UsageRecords(), 0);
  Dir(2);
}

// A list of a run that the database takes only in part (it takes a list
// in parts of 5,000 addresses) keeps what it did not take, for a run that
// is not kept to discard, and writes no more; so does a list that it does
// not take at all.
TEST_F(SmallSuperelement, ARunListTheDatabaseTakesInPartKeepsTheRest) {
  MakeSuperelement(64 * 4096);
  std::string n = "RUN00001", t(72, ' '), c = strlib::Padded("API-AISC-WSD", 16), y = strlib::Padded("YIELD", 16),
              l = strlib::Padded("LOADS", 16);
  float strlim = 0.0f;
  std::int32_t irun = -1;
  runs::GTRUN("PUT", n, t, c, y, l, strlim, irun);
  ASSERT_GT(irun, 0);
  FillLeaving(ds::kChunkValues);
  rowstore::RunList rows("RES", 10000), members("MEM", 2);
  for (std::int32_t a = 1; a <= 6000; ++a) rows.Add(irun, a);
  Lines();
  EXPECT_FALSE(rows.Flush(irun));
  EXPECT_TRUE(rows.Refused());
  EXPECT_EQ(rows.Pending(), 1000u);
  EXPECT_EQ(dbx::GetDynInts(dbx::Resolve("RUN.RES"), irun).size(), 5000u);
  // The members' list of two at a time meets the full directory at once.
  members.Add(irun, 1);
  members.Add(irun, 2);
  EXPECT_TRUE(members.Refused());
  EXPECT_EQ(members.Pending(), 2u);
  const long told = Count(Lines(), "%DS");
  EXPECT_GT(told, 0);
  // Refused lists write no more, so the database tells nothing again.
  for (std::int32_t a = 1; a <= 20; ++a) {
    rows.Add(irun, a);
    members.Add(irun, a);
  }
  EXPECT_FALSE(rows.Flush(irun));
  EXPECT_FALSE(members.Flush(irun));
  EXPECT_EQ(Count(Lines(), "%DS"), 0);
  EXPECT_EQ(rows.Pending(), 1020u);
  rows.Discard(0);
  EXPECT_EQ(rows.Pending(), 0u);
  EXPECT_EQ(dbx::GetDynInts(dbx::Resolve("RUN.RES"), irun).size(), 5000u);
  Dir(2);
}

// What the run lists of itself is as much its result as its rows: a
// database that took a row but has no room for one of the run's lists
// stops the run at that member, says which list, keeps nothing and
// concludes nothing; the members after it are not checked.
class SmallSuperelementList : public SmallSuperelement {
 protected:
  // Two load cases with the forces of members 1 to 3 in directory 2, and
  // the superelement made.
  std::vector<std::int32_t> Cases() {
    std::vector<std::int32_t> cases;
    for (int k = 1; k <= 2; ++k) {
      cases.push_back(StoredCase("LC" + std::to_string(10000 + k), 100 + k, 0));
      for (int m = 1; m <= 3; ++m) Forces(100 + k, m, kTubeForces);
    }
    MakeSuperelement(64 * 4096);
    return cases;
  }
  // The cases of Cases() and three members selected, the second of no
  // length.
  std::vector<std::int32_t> CasesWithAMemberOfNoLength() {
    const auto cases = Cases();
    const std::int32_t first = CheckMember("MEMB0001", "   TUBET", 50.0f, 1);
    const std::int32_t none = Segmented("MEMB0002", {{"   TUBET", 0.0f}}, {""}, 21);
    Select({first, none, CheckMember("MEMB0003", "   TUBET", 50.0f, 3)}, cases);
    return cases;
  }
  // The run checked, having stopped for LIST once the first member's load
  // cases were checked (IN_THIS_PROCESS, or by workers).
  void ExpectStoppedFor(std::string_view list, bool inThisProcess = true) {
    runs::RUNCCK();
    notika::MsgSetOutput(msgtest::RecordOutput);
    const auto lines = Lines();
    // A worker's checks are not counted here.
    EXPECT_EQ(yieldCalls, inThisProcess ? 2 : 0);
    EXPECT_EQ(Count(lines, "The database could not take the run's list of " + std::string(list)), 1)
        << ::testing::PrintToString(lines);
    EXPECT_EQ(Count(lines, "The database could not take the run's list"), 1);
    EXPECT_TRUE(Has(lines, "The run stops here: it is not complete"));
    EXPECT_EQ(Count(lines, "The result row of member"), 0);
    EXPECT_TRUE(runs::runEnd.stopped);
    ExpectNotKept(lines);
    Dir(2);
  }
};

// The list of load cases is written once the first member's load cases
// are done; the second of them fills the directory.
TEST_F(SmallSuperelementList, TheLoadCaseList) {
  const WorkersSet inThisProcess("1");
  const auto cases = Cases();
  Select({CheckMember("MEMB0001", "   TUBET", 50.0f, 1), CheckMember("MEMB0003", "   TUBET", 50.0f, 3)}, cases);
  FillAtYieldCall(2);
  Lines();
  ExpectStoppedFor("load cases");
}

// The message list: a member of no length after one that is checked, its
// refusal entered when the directory has room left only for the run's
// list of load cases.  Its list would otherwise lack the member that was
// not checked.
TEST_F(SmallSuperelementList, TheMessageList) {
  const WorkersSet inThisProcess("1");
  const auto cases = CasesWithAMemberOfNoLength();
  FillAtYieldCall(2, static_cast<std::int32_t>(cases.size()));
  Lines();
  ExpectStoppedFor("messages");
}

// The same where the members are checked by workers: the run's process
// stores the entry a worker made, and stops the run there.
TEST_F(SmallSuperelementList, TheMessageListOfAWorkersMember) {
  const WorkersSet workers("2");
  const auto cases = CasesWithAMemberOfNoLength();
  FillAtYieldCall(0);
  FillAtWorkersMessage("Member MEMB0002 has zero length, no checks performed");
  Lines();
  ExpectStoppedFor("messages", false);
}

// A database of the file version older programs wrote holds at most 2**28
// words a superelement: a run whose rows would not fit says so after its
// first twentieth of members, keeps nothing, and does not spend its time on
// the rest.
class SmallSuperelementOnOlderFile : public SmallSuperelement {
 protected:
  bool OlderFileVersion() const override { return true; }
};

TEST_F(SmallSuperelementOnOlderFile, ARunThatWouldNotFitSaysSoEarly) {
  const auto lines = Run(40);
  EXPECT_EQ(Count(lines, "The results of this run need about "), 1) << ::testing::PrintToString(lines);
  EXPECT_EQ(Count(lines, "Opened again with /STATUS=Old, the database is copied into file version 971217,"), 1);
  EXPECT_EQ(Count(lines, "The result row of member"), 0);
  EXPECT_TRUE(Has(lines, "The code check ends here"));
  EXPECT_TRUE(Has(lines, "Code check stopped - Sorting Results........: Please Wait"));
  EXPECT_TRUE(Has(lines, "Members checked before it stopped:      2"));   // a twentieth of 40
  std::int32_t made = -1;
  ds::DSNREC(dbx::Resolve("CHK").tab, made);
  EXPECT_EQ(made, 0);
  EXPECT_LE(RunRecord(), 0);
  Dir(2);
}

// The database made now says nothing ahead: the same run checks on until a
// row does not fit.
TEST_F(SmallSuperelement, ARunOnANewDatabaseIsNotJudgedAhead) {
  const auto lines = Run(40);
  EXPECT_EQ(Count(lines, "The results of this run need about "), 0);
  EXPECT_EQ(Count(lines, "The result row of member MEMB"), 1) << ::testing::PrintToString(lines);
  Dir(2);
}

TEST_F(CheckRun, AMemberWithoutCheckPositionsIsSkippedAndTheRunGoesOn) {
  const std::int32_t bare = Member("MEMB0002", j1, j2, {{2, 50.0f, "   TUBET", "    MATM"}});
  Forces(1, 2, kTubeForces);
  Select({mem, bare}, {lc});
  runs::RUNCCK();
  EXPECT_EQ(Level("Member MEMB0002 has no check positions, no checks performed"), 2);
  const auto lines = Lines();
  EXPECT_TRUE(Has(lines, "All members that have been checked have passed the Code check"));
  const auto rows = RunList("RUN.RES");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(ReadRow(rows[0]).imem, mem);
}

}  // namespace
}  // namespace chktest
