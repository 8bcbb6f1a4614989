// The wind fatigue run: the input check, the run files with their
// headings and the input echo, and the analysis driver's checks, with the
// module state set as the commands leave it and the analysis replaced by
// one that records what it saw.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/fio/fio.h"
#include "tests/zephran/wind_fixture.h"
#include "zephran/kwana.h"
#include "zephran/kwstand.h"
#include "kavul/kwgust.h"

namespace windtest {
namespace {

namespace fs = std::filesystem;
using zephran::LGIVEN;
using zephran::windState;

// What the replaced analysis saw at each call.
struct Seen {
  // LFIRST is copied at the moment of the call, because the module state moves on with the next
  // run.
  bool first;
  // NRUNS is copied after the replacement has raised it, so the second run of a test shows 2.
  int runs;
};
// A plain function takes the place of the analysis and has no access to the fixture, so its record
// lies outside the class. SetUp empties it, or the calls of an earlier test would be counted.
std::vector<Seen> seen;
// Raises NRUNS itself, as nothing else in the replaced step would. The returned 0 lets the run go
// on to its completed message.
int AnalysisDone() {
  auto& w = windState;
  ++w.NRUNS;
  seen.push_back({w.LFIRST, w.NRUNS});
  return 0;
}

// Each test works inside its own directory, since the run files are named relative to the working
// directory. SetUp leaves a complete and valid input, so that a test changes only the items it is
// about, and Run then takes it through the whole command.
class WindRunTest : public WindTest {
 protected:
  void SetUp() override {
    WindTest::SetUp();
    // Must be read before the directory is changed, as TearDown goes back to it.
    before_ = fs::current_path();
    fs::current_path(dir_);
    // Counted after the change of directory, because RunFiles looks at the current directory and
    // its parent.
    runFilesBefore_ = RunFiles();
    seen.clear();
    zephran::windAnalysis.analyse = AnalysisDone;
    auto& w = windState;
    w.firstCall = false;
    w.IWLSRC = 0;
    w.UNITF = 1.0f;
    w.IWTYPE = 2;
    w.IWBAND = 1;
    w.ISPEC = 2;
    w.ICOHF = 2;
    w.NWDIR = 4;
    // Directions 1 to 4 become 0, 45, 90 and 135 degrees. Index 0 is not set, as the tables are
    // used from 1.
    for (int d = 1; d <= 4; ++d) w.WDIRS[static_cast<std::size_t>(d)] = 45.0f * static_cast<float>(d - 1);
    w.NWSPD = 2;
    w.WSPD[1] = 10.0f;
    w.WSPD[2] = 20.0f;
    for (int s = 1; s <= 2; ++s)
      for (int d = 1; d <= 4; ++d) {
        // Two speeds times four directions at 0.125 each add up to a probability of exactly 1.
        w.WPROB[static_cast<std::size_t>(s)][static_cast<std::size_t>(d)] = 0.125f;
        w.WDRAG[static_cast<std::size_t>(s)][static_cast<std::size_t>(d)] = 1.0f;
      }
    w.ISCEN = 2;
    // Only direction 2 is run, although four are defined, so the echo test can check that
    // direction 1 is left out.
    w.IDIR1 = w.IRDIR1 = 2;
    w.IDIR2 = w.IRDIR2 = 2;
    w.NPLAN = 1;
    // The joint numbers of the plane, with the matching internal node numbers in IPLNOD. The two
    // must agree through ianode: node 3 is joint 205.
    w.IPLJNT[1] = {101, 102, 205};
    w.IPLNOD[1] = {1, 2, 3};
    // Joints 101, 102 and 205 as internal nodes 1, 2 and 3.
    ASSERT_TRUE(zephran::WAllocate(w.iainod, "iainod", {3, 1, 1, 1}));
    ASSERT_TRUE(zephran::WAllocate(w.ianode, "ianode", {3, 1, 1, 1}));
    // The internal order is the same as the order of the joints, so this table maps each number to
    // itself.
    for (int k = 1; k <= 3; ++k) w.iainod(k) = k;
    w.ianode(1) = 101;
    w.ianode(2) = 102;
    w.ianode(3) = 205;
    w.NNODE = 3;
    // One static wind case that loads joint 102 along X.
    w.NSTCAS = 1;
    ASSERT_TRUE(zephran::WAllocate(w.rawsnl, "rawsnl", {3, 3, 1, 1}));
    // The indices are component, internal node and wind case: X, node 2 (joint 102), case 1. The
    // other components stay as allocated.
    w.rawsnl(1, 2, 1) = 5.0f;
    w.NWRET = 1;
    // Flags 9, 13 and 14 are not set here. The tests of refused input clear the whole range
    // themselves.
    for (int k : {1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 15, 16, 17, 18, 19, 20}) LGIVEN(k) = true;
  }
  void TearDown() override {
    // The lives unit is still open after a run, as the append test checks, so the units are
    // handled here while the working directory is still that of the test.
    for (int u : {zephran::kUnitWindLives, zephran::kUnitWindDump}) {
      int st = 0;
      utilka::AUXFUN(u, st);
    }
    // Takes the replaced analysis out again, so that it does not reach a later test.
    zephran::windAnalysis = {};
    // The steps of SetUp are undone in reverse, with the directory put back before the base class
    // tears down.
    fs::current_path(before_);
    WindTest::TearDown();
  }
  // The run NAME as the Run command hands it over.
  static void Run(std::string_view name) {
    // The status of the store calls is not looked at: the tests judge a run by its messages, files
    // and recorded calls.
    int vs = 0;
    lorvix::XSPTXT("Run", name, vs);
    lorvix::XSPTXT("Txt", "Wind run", vs);
    zephran::KWFRUN();
  }
  // The lines of FILE, trailing blanks stripped.
  static std::vector<std::string> FileLines(const std::string& file) {
    // A file that cannot be opened gives an empty list, not an error.
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) {
      // Keeps the text up to the last character that is not a blank: " AB  " has it at 2 and is
      // cut from 3. A line of blanks only finds none and is cut from 0, which leaves it empty.
      l.erase(l.find_last_not_of(' ') == std::string::npos ? 0 : l.find_last_not_of(' ') + 1);
      lines.push_back(l);
    }
    return lines;
  }
  static bool HasLine(const std::vector<std::string>& lines, std::string_view line) {
    // The whole line must be equal, including the leading blank that the report lines begin with.
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  static int Count(const std::vector<std::string>& lines, std::string_view line) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
  }
  // The run files in the working directory and the one above it (the
  // temporary folder, which other programs' files may share).
  static int RunFiles() {
    int n = 0;
    for (const fs::path& d : {fs::current_path(), fs::current_path().parent_path()})
      for (const auto& e : fs::directory_iterator(d)) {
        const std::string f = e.path().filename().string();
        // The condition adds 0 or 1, so a file counts once. The names are matched anywhere, so a
        // backup such as Wind2Kolvanter.lis.bak counts too.
        n += f.find("Kolvanter.") != std::string::npos || f.find("Diagnostics.") != std::string::npos ||
             f.find("Lives.") != std::string::npos;
      }
    return n;
  }
  // The run files made since the test began.
  int NewRunFiles() const { return RunFiles() - runFilesBefore_; }
  fs::path before_;
  // The parent directory may already hold such files, so only the difference from this count says
  // something about the test.
  int runFilesBefore_ = 0;
};

TEST_F(WindRunTest, NothingGivenIsToldAndNoFileIsMade) {
  // The flags are numbered from 1 up to and including kGiven.
  for (int k = 1; k <= zephran::kGiven; ++k) LGIVEN(k) = false;
  Run("WIND1");
  const auto lines = Lines();
  const std::string all = Joined(lines);
  for (const char* m : {"Command DEFINE WIND-FATIGUE WIND-SPEEDS has not been accessed or has input errors.",
                        "Command DEFINE WIND-FATIGUE WIND-PROBABITIES has not been accessed",
                        "Command DEFINE WIND-FATIGUE DRAG-CORRECTION-FACTORS has not been accessed",
                        "Command CREATE WIND-FATIGUE ANALYSIS-PLANES has not been accessed",
                        "Command ASSIGN WIND-FATIGUE RUN_SCENARIO has not been accessed",
                        "Error in reading static wind loads from QIN file.",
                        "Command ASSIGN WIND-FATIGUE BENT-CAN-SCF must be accessed.",
                        "Input ERRORS have been detected. The wind fatigue analysis run is stopped."})
    EXPECT_NE(all.find(m), std::string::npos) << m << "\n" << all;
  // The optional groups get their defaults, told at level 0.
  EXPECT_NE(all.find("Command DEFINE WIND-FATIGUE WIND-PARAMETERS is not accessed. Default values are used."),
            std::string::npos);
  EXPECT_NE(all.find("Command ASSIGN WIND-FATIGUE JOINT-SCF is not accessed."), std::string::npos);
  EXPECT_FLOAT_EQ(windState.CC, 8.0f);
  EXPECT_EQ(windState.DEFSN.trimmed(), "DOE-T");
  EXPECT_EQ(windState.IWTYPE, 2);
  // The input check ends the run before the analysis is called and before a run file is opened.
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(NewRunFiles(), 0);
}

TEST_F(WindRunTest, MessageLevelsOfTheInputCheck) {
  for (int k = 1; k <= zephran::kGiven; ++k) LGIVEN(k) = false;
  Run("WIND1");
  // Level 2 goes with the input errors that stop the run, level 0 with groups that fall back on
  // defaults.
  EXPECT_EQ(LevelOf("Command DEFINE WIND-FATIGUE WIND-SPEEDS"), 2);
  EXPECT_EQ(LevelOf("Command DEFINE WIND-FATIGUE WIND-PARAMETERS"), 0);
  EXPECT_EQ(LevelOf("Command ASSIGN WIND-FATIGUE WIND-TYPE"), 0);
  EXPECT_EQ(LevelOf("Input ERRORS have been detected."), 2);
}

TEST_F(WindRunTest, RunFilesAreMadeThenAppendedAndRenewedForAnotherName) {
  Run("WIND1");
  EXPECT_TRUE(Contains(Lines(), "Run: WIND1. Wind fatigue analysis completed."));
  // The run name appears in the file names with only its first letter as a capital: WIND1 gives
  // Wind1.
  for (const char* f : {"Wind1Kolvanter.lis", "Wind1Diagnostics.txt", "Wind1Lives.frs"})
    EXPECT_TRUE(fs::exists(f)) << f;
  EXPECT_FALSE(fs::exists("Wind1Kolvanter.dmp"));
  auto lis = FileLines("Wind1Kolvanter.lis");
  EXPECT_TRUE(HasLine(lis, " " + std::string(72, '*')));
  EXPECT_TRUE(HasLine(lis, " PRINT OF                : WIND FATIGUE RESULTS"));
  EXPECT_TRUE(HasLine(lis, " RUN NAME                : WIND1"));
  EXPECT_TRUE(HasLine(lis, " RUN DESCRIPTION         : Wind run"));
  const auto txt = FileLines("Wind1Diagnostics.txt");
  EXPECT_TRUE(HasLine(txt, " PRINT OF                : WIND FATIGUE DIAGOSTICS"));
  EXPECT_TRUE(HasLine(txt, " SCF factors: S1  S2  S3  S4  S5  S6  S7  S8"));
  EXPECT_TRUE(HasLine(txt, " S8 = Out-of-plane Bending  Saddle Braceside"));
  // The length after one run, against which the appended file is compared.
  const std::size_t headed = lis.size();

  // The same name again: appended, without a second program heading.
  Run("WIND1");
  lis = FileLines("Wind1Kolvanter.lis");
  EXPECT_GT(lis.size(), headed);
  // The results heading is written by each run, so two runs in one file give two.
  EXPECT_EQ(Count(lis, " PRINT OF                : WIND FATIGUE RESULTS"), 2);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_TRUE(seen[0].first);
  EXPECT_FALSE(seen[1].first);
  EXPECT_EQ(seen[1].runs, 2);
  // The lives file stays open between runs, while the listing is closed after each, so its lines
  // can be read back here.
  EXPECT_TRUE(platform::fio::IsOpen(zephran::kUnitWindLives));
  EXPECT_FALSE(platform::fio::IsOpen(zephran::kUnitWindLis));

  // Another name: the files of that name are made new, an old one kept
  // as a backup.
  std::ofstream("Wind2Kolvanter.lis") << "old\n";
  Run("WIND2");
  EXPECT_TRUE(fs::exists("Wind2Kolvanter.lis.bak"));
  EXPECT_TRUE(fs::exists("Wind2Lives.frs"));
  EXPECT_EQ(Count(FileLines("Wind2Kolvanter.lis"), " RUN NAME                : WIND2"), 1);
  EXPECT_FALSE(HasLine(FileLines("Wind2Kolvanter.lis"), "old"));
}

TEST_F(WindRunTest, TheDumpFileOnlyWhenAskedFor) {
  windState.LPRSTR = true;
  Run("WIND1");
  ASSERT_TRUE(fs::exists("Wind1Kolvanter.dmp"));
  // Lines still held in the buffer of the unit would not be seen by the separate stream that reads
  // the file.
  platform::fio::Flush(zephran::kUnitWindDump);
  EXPECT_TRUE(HasLine(FileLines("Wind1Kolvanter.dmp"),
                      " DUMP PRINT OF           : HOTSPOT STRESSES AND SPECTRUM DATA"));
  EXPECT_EQ(windState.NDMPLN, 50);
}

TEST_F(WindRunTest, AnInvalidDirectionRangeFailsAfterTheEcho) {
  struct Case {
    int first, last;
    std::string message;
  } cases[] = {
      {3, 3, "ASSIGN RUN SCENARIO: First wind direction 3 to be analysed is out of range."},
      {1, 5, "ASSIGN RUN SCENARIO: Last wind direction 5 to be analysed is out of range."},
      {2, 1, "ASSIGN RUN SCENARIO: Last wind direction 1 to be analysed is less than first wind direction 2"},
  };
  // With two directions defined, 3 and 5 are out of range. In the last case 2 and 1 both exist,
  // and only their order is wrong.
  windState.NWDIR = 2;
  for (const Case& c : cases) {
    windState.IRDIR1 = c.first;
    windState.IRDIR2 = c.last;
    Run("WIND1");
    const auto lines = Lines();
    EXPECT_TRUE(Contains(lines, c.message)) << Joined(lines);
    EXPECT_TRUE(Contains(lines, "Error return from KUKAVUL. Error detected in run execution. The wind fatigue "
                                "analysis is stopped."))
        << Joined(lines);
  }
  EXPECT_TRUE(seen.empty());
  // The scenario heading is in the listing although the run failed, so the echo comes before this
  // check.
  EXPECT_TRUE(HasLine(FileLines("Wind1Kolvanter.lis"), " RUN SCENARIO:"));
}

TEST_F(WindRunTest, ARunNameThatIsNoPlainFileNameIsRefused) {
  setlb::DACHTC("RUN NAME", strlib::FText<8>("../X").view());
  Run("../X");
  EXPECT_TRUE(Contains(Lines(), "cannot name the run files"));
  // A name with ../ would put its files in the parent directory, which RunFiles also counts.
  EXPECT_EQ(NewRunFiles(), 0);
  EXPECT_TRUE(seen.empty());
}

TEST_F(WindRunTest, TheEchoOfTheRunInput) {
  auto& w = windState;
  // The factor is 9.81/g, so 2.0 must be echoed as g = 9.81 / 2 = 4.905, and the stored speed 20.0
  // as 20.0 / 2 = 10.0.
  w.UNITF = 2.0f;
  w.WSPD[1] = 20.0f;  // 10.0 as entered
  w.ISCEN = 3;
  ASSERT_TRUE(zephran::WAllocate(w.iaajnt, "iaajnt", {30, 1, 1, 1}));
  // 23 joints are shown ten a line, as 10, 10 and 3. The array has room for 30, so the count and
  // not the size must end the list.
  w.NJLIST = 23;
  for (int k = 1; k <= 23; ++k) w.iaajnt(k) = 1000 + k;
  w.IPLJNT[1] = {0, 0, 0};  // refreshed from the internal nodes
  Run("WIND1");
  const auto lis = FileLines("Wind1Kolvanter.lis");
  const auto at = std::find(lis.begin(), lis.end(), " NODES INCLUDED             : 1001 1002 1003 1004 1005 1006 1007 1008 1009 1010");
  ASSERT_NE(at, lis.end());
  // The 30 blanks put the continued numbers under the first one, after the label and its colon.
  EXPECT_EQ(*(at + 1), std::string(30, ' ') + "1011 1012 1013 1014 1015 1016 1017 1018 1019 1020");
  EXPECT_EQ(*(at + 2), std::string(30, ' ') + "1021 1022 1023");
  EXPECT_EQ(*(at - 1), " NUMBER OF NODES CHECKED    : 23");
  EXPECT_TRUE(HasLine(lis, " ACCELERATION OF GRAVITY (g)                       : 4.905"));
  EXPECT_TRUE(HasLine(lis, " UNIT LENGTH ADJUSTMENT FACTOR (9.81/g)            : 2.0"));
  // The columns are direction, speed number, speed as entered, probability and drag factor.
  EXPECT_TRUE(HasLine(lis, "      2      1        10.0000        0.1250        1.0000"));
  // Only the directions of the run scenario.
  EXPECT_FALSE(HasLine(lis, "      1      1        10.0000        0.1250        1.0000"));
  // The zeros set above are replaced from IPLNOD 1, 2, 3 through ianode.
  EXPECT_TRUE(HasLine(lis, "  1    101    102    205"));
  EXPECT_TRUE(HasLine(lis, " CURRENT COHERENCE FUNCTION                        : GENERAL"));
  EXPECT_TRUE(HasLine(lis, " COHERENCE FUNCTION CONSTANT (KAVUL, DAVENPORT)      : 0.0"));
  // Buffeting alone: no band, no vortex section.
  EXPECT_FALSE(HasLine(lis, " INPUT PARAMETERS FOR VORTEX SHEDDING FATIGUE ANALYSIS"));
  // Computed lines are whole records of 131 characters.
  std::ifstream in("Wind1Kolvanter.lis");
  // Read without FileLines, which would strip the trailing blanks that make up the record length.
  bool found = false;
  for (std::string l; std::getline(in, l);)
    if (l.starts_with(" WIND LOAD TYPE             : WIND BUFFETING")) found = l.size() == 131;
  EXPECT_TRUE(found);
  // The start values of the run.
  EXPECT_FLOAT_EQ(w.SCFMIN, 1.6f);
  // Spectrum 2 takes its length scale from XLUD; spectrum 1 takes it from XLUH.
  EXPECT_FLOAT_EQ(w.XLU, w.XLUD);
  EXPECT_EQ(w.IGCS, 1);
  EXPECT_EQ(w.IGCF, 1);
  EXPECT_EQ(w.IGCL, 3);
}

TEST_F(WindRunTest, CoherenceTextsOfTheNpdSpectrum) {
  struct Case {
    int coherence, lateral, vertical;
    std::string text;
    // The first flag expects the note on the along wind model, the second the note on the lateral
    // and vertical spectra. The second is told when only one of the two gusts is on, and not when
    // both are.
    bool note, across;
  } cases[] = {
      {2, 1, 0, "NPD (U) + GENERAL (V,W)", true, true},
      {2, 1, 1, "NPD (U)", true, false},
      {3, 0, 0, "NPD", false, false},
  };
  auto& w = windState;
  w.ISPEC = 3;
  for (const Case& c : cases) {
    w.ICOHF = c.coherence;
    w.IGUSTL = c.lateral;
    w.IGUSTV = c.vertical;
    Run("WIND1");
    const auto lines = Lines();
    const auto lis = FileLines("Wind1Kolvanter.lis");
    EXPECT_EQ(Count(lis, " CURRENT COHERENCE FUNCTION                        : " + c.text), 1) << c.text;
    EXPECT_EQ(Contains(lines, "Along wind spectrum = NPD Coherence model     = GENERAL"), c.note) << Joined(lines);
    EXPECT_EQ(Contains(lines, "NOTE! The NPD spectrum uses the NPD coherence model. Lateral and vertical to the wind "
                              "direction spectra use the GENERAL coherence model."),
              c.across)
        << Joined(lines);
    // The listing is removed and firstRun set again, so that each case starts a new file and the
    // count of 1 concerns that case alone.
    fs::remove("Wind1Kolvanter.lis");
    w.firstRun = true;
  }
  EXPECT_EQ(LevelOf("NOTE!"), -1);
}

// The run hands the analysis its wind field once: the turbulence length
// scale of the spectrum in use (Harris or Davenport), the roughness,
// coherence constant and limit and damping of the wind parameters, and the
// wind load scale and cut-off ratios that the input echo starts every run
// with.
TEST_F(WindRunTest, TheRunHandsItsWindFieldToTheAnalysis) {
  // Static, because the lambda below has no captures and could not use an ordinary local variable.
  static kavul::KavulGust handed;
  zephran::windAnalysis.analyse = [] {
    // The copy must come after both calls, as they fill the gust data that it reads.
    zephran::KWBIND();
    zephran::KWBRUN();
    handed = kavul::kavulGust;
    return 0;
  };
  auto& w = windState;
  w.XLUH = 1700.0f;
  w.XLUD = 1100.0f;
  w.KAPPA = 0.002f;
  w.CC = 7.5f;
  w.EPSCOH = 0.01f;
  w.DAMPR = 0.015f;
  for (const auto& [spectrum, scale] : {std::pair{1, 1700.0f}, std::pair{2, 1100.0f}}) {
    SCOPED_TRACE(spectrum);
    w.ISPEC = spectrum;
    // Cleared for each spectrum, so a run that never reached the analysis could not pass on the
    // values of the one before.
    handed = {};
    Run("WIND1");
    // Compared exactly, as the value is handed over without arithmetic.
    EXPECT_EQ(handed.XLU, scale);
    EXPECT_EQ((std::array<float, 4>{handed.ROUGH, handed.CCOH, handed.EPSCOH, handed.DAMPR}),
              (std::array<float, 4>{0.002f, 7.5f, 0.01f, 0.015f}));
    EXPECT_EQ((std::array<float, 3>{handed.WSCAL, handed.SPCUT, handed.SPCUTN}),
              (std::array<float, 3>{1.0f, 100.0f, 100.0f}));
  }
}

// The vortex data reach the analysis as the commands left them, the fixity
// and dimension lists up to the joint 0 that ends them.
TEST_F(WindRunTest, TheRunHandsItsVortexDataToTheAnalysis) {
  static kavul::KavulVortex handed;
  zephran::windAnalysis.analyse = [] {
    zephran::KWBIND();
    zephran::KWBRUN();
    handed = kavul::kavulVortex;
    return 0;
  };
  auto& w = windState;
  w.AIRDNS = 1.2f;
  w.AIRVIS = 1.6e-5f;
  w.EMOD = 2.0e11f;
  w.MIDSCF = 1.5f;
  w.FIXLO = 0.2f;
  w.FIXHI = 0.8f;
  w.NFIXST = 3;
  // Sets up a table of whole numbers or reals directly, with every element zero. Storage, extents
  // and the allocated flag are set together, as element access relies on them agreeing.
  const auto table = [](auto& a, int rows, int cols) {
    a.v.assign(static_cast<std::size_t>(rows * cols), {});
    a.ext = {rows, cols, 1, 1};
    a.allocated = true;
  };
  table(w.iavfxn, 3, 3);
  table(w.ravfxv, 4, 3);
  table(w.iavdmn, 2, 2);
  table(w.ravdim, 3, 2);
  w.iavfxn(1, 1) = 101;
  w.iavfxn(2, 1) = 102;
  w.iavfxn(3, 1) = 4;
  for (int k = 1; k <= 4; ++k) w.ravfxv(k, 1) = 0.1f * static_cast<float>(k);
  w.iavfxn(1, 2) = 0;  // ends the list
  // An entry after the end mark, which must not be handed over: NVFIX is 3 here but 1 on arrival.
  w.iavfxn(1, 3) = 103;
  w.NVFIX = 3;
  w.iavdmn(1, 1) = 105;
  w.iavdmn(2, 1) = 106;
  w.ravdim(1, 1) = 12.0f;
  w.ravdim(2, 1) = 0.6f;
  w.ravdim(3, 1) = 0.02f;
  // The table has two columns, of which only the first is in use.
  w.NVDIM = 1;
  Run("WIND1");
  EXPECT_EQ((std::array<float, 4>{handed.RHOAIR, handed.VISCA, handed.EVORT, handed.SCFMSP}),
            (std::array<float, 4>{1.2f, 1.6e-5f, 2.0e11f, 1.5f}));
  EXPECT_EQ(handed.FIXLO, 0.2f);
  EXPECT_EQ(handed.FIXHI, 0.8f);
  EXPECT_EQ(handed.NFIXST, 3);
  ASSERT_EQ(handed.NVFIX, 1);
  // The handed arrays are used from 1, so element 0 stays zero and the column 101, 102, 4 follows
  // it.
  EXPECT_EQ(handed.IVFXND[1], (std::array<int, 4>{0, 101, 102, 4}));
  EXPECT_EQ(handed.VFXBND[1], (std::array<float, 5>{0.0f, 0.1f, 0.2f, 0.3f, 0.4f}));
  ASSERT_EQ(handed.NVLEN, 1);
  EXPECT_EQ(handed.IVLNND[1], (std::array<int, 3>{0, 105, 106}));
  EXPECT_EQ(handed.VLNDIM[1], (std::array<float, 4>{0.0f, 12.0f, 0.6f, 0.02f}));
}

}  // namespace
}  // namespace windtest
