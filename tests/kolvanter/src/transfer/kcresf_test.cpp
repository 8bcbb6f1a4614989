// The results-file command called as the File menu's dialogs call it: the
// open, listing and transfer of the small results file written in the test,
// and the refusals that leave the model database and the menu's flags as
// they were.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "kolvanter/src/transfer/kvfati.h"
#include "kolvanter/src/transfer/transfer.h"
#include "startup/print/zentas.h"
#include "startup/registry/regstate.h"
#include "tests/kolvanter/src/session/session_fixture.h"
#include "tests/kolvanter/src/transfer/small_file.h"
#include "lorvix/start/lorvix.h"
#include "velkor/interface/qiftool.h"
#include "velkor/results/results.h"
#include "velkor/results/vkrslt.h"
#include "velkor/toolkit/toolkit.h"
#include "velkor/vkfile.h"

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsSupersetOf;

class ResultsCommand : public sesstest::SessionTest {
 public:
  void SetUp() override {
    invoka::RegistryResetForTest();
    SessionTest::SetUp();
    velkor::VkResetForTest();
    velkor::QifResetForTest();
    velkor::VkrsltResetForTest();
    velkor::KvtoolResetForTest();
    kolvanter::transfer::KcresfResetForTest();
    kolvanter::transfer::KvfatiResetForTest();
    lorvix::startState = {};
    // The data handling system's error pages go to the standard output.
    zentas::PageResetForTest();
    zentas::INIPRM();
    zentas::INIUNI(6);
    ASSERT_EQ(smallfile::StartToolkit(), 0);
    Write("R1", smallfile::Model());
    kolvanter::session::kvunit.isess = 3;
    Lines();
  }
  void TearDown() override {
    int ierr = 0;
    velkor::CLOS73(0, ierr);
    kolvanter::transfer::KcresfResetForTest();
    velkor::VkrsltResetForTest();
    velkor::QifResetForTest();
    velkor::VkResetForTest();
    lorvix::startState = {};
    zentas::PageResetForTest();
    SessionTest::TearDown();
  }

  void Write(const std::string& name, const smallfile::File& file, std::vector<int> saved = {1}) {
    ::testing::internal::CaptureStdout();
    const int st = smallfile::Write(file, Path(name), saved);
    ::testing::internal::GetCapturedStdout();
    ASSERT_EQ(st, 0) << name;
  }

  std::string Prefix() const { return dir_ + "/"; }

  // The Open (or Interrogate) dialog's fields.
  void OpenFields(std::string_view name, std::string_view format = "QIN Direct Access") {
    int st = 0;
    lorvix::XSPTXT("Prefix", Prefix(), st);
    lorvix::XSPTXT("Name", name, st);
    lorvix::XSPTXA("Format", format, st);
  }
  // The Transfer dialog's fields.
  static void TransferFields(std::int32_t super = 1, std::string_view name = "JACKET") {
    int st = 0;
    lorvix::LxAiDelete("Super");
    lorvix::XSPINT("Super", super, st);
    lorvix::XSPTXT("SupNam", name, st);
    lorvix::XSPTXT("Loadset", "LOADS", st);
    lorvix::XSPTXT("Text", "Test", st);
  }

  // The callback called as the user interface calls it: the flag lists and
  // the next dialog empty before.
  static int Call(std::string_view action) {
    for (const char* id : {"SetAppFlag", "ClrAppFlag", "OpenDialog"}) lorvix::LxAiSetUndefined(id);
    int status = -9;
    ::testing::internal::CaptureStdout();
    kolvanter::transfer::KCRESF(action, status);
    ::testing::internal::GetCapturedStdout();
    return status;
  }
  // The message levels as the tests' message set-up shows them: the
  // stars of levels 2 and above are cut to two.
  static constexpr int kWarning = 1, kError = 2;

  // The names handed over in the flag list IDENT.
  static std::vector<std::string> Flags(std::string_view ident) {
    std::string texts(12 * 10, ' ');
    int n = 0, st = 0;
    lorvix::XSGTVC(ident, texts, 12, 10, n, st);
    std::vector<std::string> v;
    for (int k = 0; k < n; ++k) v.emplace_back(strlib::Trimmed(std::string_view(texts).substr(12 * k, 12)));
    return v;
  }
  // Whether a results file is open as the input file.
  static bool InputOpen() {
    return velkor::vkrslt.curIn != 0 && velkor::Slot(velkor::vkrslt.curIn).fileNo != 0;
  }
  // Whether the callback handed a value over in IDENT.
  static bool Known(std::string_view ident) {
    const auto type = lorvix::LxAiGetType(std::string(ident));
    return type && *type != "UND";
  }

  // Open R1 and list its superelements, as the File menu does.
  void OpenAndList() {
    OpenFields("R1");
    ASSERT_EQ(Call("Fil+Opn+Acc"), 0);
    ASSERT_EQ(Call("Fil+Tra+Upd"), 0);
    Lines();
  }

  // What the common directory holds, and whether directory 2 exists.
  struct Contents {
    std::int32_t rif, sup, res, lst;
    bool dir2;
    bool operator==(const Contents&) const = default;
  };
  Contents Held() {
    std::int32_t saved = Current(), st = 0;
    kolvanter::session::SETDIR(1, st);
    strlib::FText<80> title;
    std::int32_t idef = 0, mxdir = 0, e = 0;
    ds::DSDIRI(9, 2, title.span(), idef, mxdir, e);
    Contents c{Records("RIF"), Records("SUP"), Records("RES"), Records("LST"), e == 0 && idef == 0};
    kolvanter::session::SETDIR(saved, st);
    return c;
  }

  static std::string Field(std::string_view field, std::size_t len) {
    const Ids i = Find(field);
    std::int32_t rec = -1;
    ds::DSADAD(i.tab, ds::JALLNX, rec);
    std::string t(len, ' ');
    std::int32_t n = static_cast<std::int32_t>(len);
    ds::DSCV01(ds::JGET, i.tab, rec, i.fld, t, n);
    return std::string(strlib::Trimmed(t));
  }
  static std::int32_t IField(std::string_view field) {
    const Ids i = Find(field);
    std::int32_t rec = -1;
    ds::DSADAD(i.tab, ds::JALLNX, rec);
    return GetInt(field, rec);
  }

  // A file registered as FILE OPEN leaves it, without the checks of its
  // contents (a file that changed after it was opened).
  void Register(std::string_view name) {
    strlib::FText<8> outcome("READ");
    velkor::OPEN73(1, Prefix(), name, ".QIN", outcome.span());
    ASSERT_EQ(outcome.trimmed(), "RESULTS");
    std::int32_t st = 0;
    kolvanter::transfer::RIFPUT(1, "NONE", Prefix(), name, " Unknown  ", st);
    ASSERT_EQ(st, 0);
    ASSERT_EQ(Call("Fil+Tra+Upd"), 0);
    Lines();
  }
};

TEST_F(ResultsCommand, OpensListsAndTransfersTheSmallModel) {
  OpenFields("R1");
  ASSERT_EQ(Call("Fil+Opn+Acc"), 0);
  EXPECT_THAT(Lines(), ElementsAre("Use command FILE TRANSFER in order to select ONE superelement"));
  EXPECT_EQ(Held(), (Contents{1, 0, 0, 0, false}));
  EXPECT_EQ(IField("RIF.IDX"), 1);
  EXPECT_EQ(Field("RIF.LSN", 16), "NONE");
  EXPECT_EQ(Field("RIF.PRF", 80), Prefix());
  EXPECT_EQ(Field("RIF.NAM", 80), "R1");
  EXPECT_EQ(Field("RIF.DAT", 72), " Unknown");
  EXPECT_EQ(Text("FIL RIF PRFX"), Prefix());
  EXPECT_EQ(Text("FIL RIF NAME"), "R1");
  EXPECT_EQ(Text("FIL RIF EXT "), ".QIN");
  EXPECT_THAT(Flags("SetAppFlag"), ElementsAre("QinTran"));
  EXPECT_THAT(Flags("ClrAppFlag"), ElementsAre("QinOpen", "QinInt"));
  // Line mode: the user types FILE TRANSFER himself.
  EXPECT_FALSE(Known("OpenDialog"));

  ASSERT_EQ(Call("Fil+Tra+Upd"), 0);
  EXPECT_THAT(Lines(), IsSupersetOf({"|         THE CONTENTS OF YOUR RESULTS FILE IS AS FOLLOWS     |",
                                     "|    1      1   N/A   First level superelement     |     0    |"}));
  ASSERT_EQ(Call("Fil+Tra+Sup+Fil"), 0);
  std::array<std::int32_t, 4> keys{};
  int n = 0, st = 0;
  lorvix::XSGIVC("Super", keys, 4, n, st);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(keys[0], 1);

  TransferFields();
  ASSERT_EQ(Call("Fil+Tra+Acc"), 0);
  const auto lines = Lines();
  EXPECT_THAT(lines, IsSupersetOf({"Transferring Geometry of Superelement JACKET",
                                   "Number of Materials Transferred...... :      1",
                                   "Number of Joints Transferred......... :      3",
                                   "Number of Elements Transferred........ :      2",
                                   "Transfer of Superelement Geometry Completed",
                                   "Your current superelement is......... : JACKET",
                                   "Number of Loadcases Transferred...... :      2",
                                   "Your current loadset is.............. : LOADS",
                                   "I M P O R T A N T  I N F O R M A T I O N"}))
      << ::testing::PrintToString(lines);
  EXPECT_EQ(Current(), 2);
  EXPECT_THAT(Flags("SetAppFlag"), ElementsAre("Model"));
  // Transfer stays offered, so that a second one meets its refusal.
  EXPECT_FALSE(Known("ClrAppFlag"));
  EXPECT_EQ(Held(), (Contents{1, 1, 2, 1, true}));
  std::int32_t s1 = 0;
  kolvanter::session::SETDIR(1, s1);
  EXPECT_EQ(Field("SUP.NAM", 16), "JACKET");
  EXPECT_EQ(IField("SUP.DDS"), 2);
  EXPECT_EQ(IField("SUP.RIF"), 1);
  EXPECT_EQ(IField("SUP.HIE"), 0);
  EXPECT_EQ(Field("SUP.TXT", 72), "NONE");
  EXPECT_EQ(Field("SUP.DAT", 72), "UNKNOWN");
  EXPECT_EQ(Field("RIF.LSN", 16), "LOADS");
  EXPECT_EQ(Field("LST.NAM", 16), "LOADS");
  EXPECT_EQ(Field("LST.TXT", 72), "Test");
  EXPECT_EQ(IField("LST.USE"), 0);
  EXPECT_EQ(Text("SUPERELEMENT"), "JACKET");
  EXPECT_EQ(Text("LOADSET"), "LOADS");

  // A second transfer is refused: the database holds one superelement.
  kolvanter::session::SETDIR(2, s1);
  EXPECT_EQ(Call("Fil+Tra+Acc"), 1);
  EXPECT_EQ(Level("A Superelement is already present in database."), kError);
  EXPECT_EQ(Held(), (Contents{1, 1, 2, 1, true}));
}

// In the window front end accepting Open opens the Transfer dialog next.
TEST_F(ResultsCommand, TheWindowFrontEndOpensTheTransferDialogNext) {
  lorvix::startState.mainWindowExists = true;
  OpenFields("R1");
  ASSERT_EQ(Call("Fil+Opn+Acc"), 0);
  strlib::FText<16> next;
  int st = 0;
  lorvix::XSGTXT("OpenDialog", next.span(), st);
  EXPECT_EQ(next.trimmed(), "Transfer");
}

// Refusals of the dialogs: the message, status 1, nothing changed in the
// database and no flag handed over.
TEST_F(ResultsCommand, RefusalsChangeNothing) {
  OpenAndList();
  const Contents before = Held();
  struct Case {
    const char* what;
    std::function<void()> fields;
    const char* action;
    const char* line;
    int level;
  };
  const Case cases[] = {
      {"second open", [] {}, "Fil+Opn+Upd", "Only   1 Results File may be connected to the database.", kError},
      {"no superelement chosen",
       [] {
         TransferFields();
         int st = 0;
         lorvix::XSUNDF("Super", st);
       },
       "Fil+Tra+Acc", "Superelement is undefined.", kWarning},
      {"blank name", [] { TransferFields(1, ""); }, "Fil+Tra+Acc", "Superelement is undefined.", kWarning},
      {"two superelements",
       [] {
         TransferFields();
         lorvix::LxAiDelete("Super");
         const std::array<std::int32_t, 2> two{1, 1};
         int nstored = 0, st = 0;
         lorvix::XSPIVC("Super", two, 2, nstored, st);
       },
       "Fil+Tra+Acc", "Only ONE superelement may be transferred at a time.", kWarning},
      {"key not listed", [] { TransferFields(5); }, "Fil+Tra+Acc",
       "Selected Superelement with key   5 does not exist in QIN file", kError},
      {"the Write dialog", [] {}, "Fil+Wri+Acc", "Sorry, feature not implemented", kWarning},
  };
  for (const Case& c : cases) {
    c.fields();
    EXPECT_EQ(Call(c.action), 1) << c.what;
    EXPECT_EQ(Level(c.line), c.level) << c.what << ::testing::PrintToString(Lines());
    Lines();
    EXPECT_EQ(Held(), before) << c.what;
    EXPECT_EQ(Current(), 1) << c.what;
    EXPECT_FALSE(Known("SetAppFlag") || Known("ClrAppFlag")) << c.what;
  }
  EXPECT_EQ(Text("SUPERELEMENT"), "$NONE");
}

// A model that does not transfer whole leaves no superelement: no
// directory 2, no SUP record, no load cases, the derived settings as
// before and the common directory current.
TEST_F(ResultsCommand, AModelThatDoesNotTransferLeavesNoSuperelement) {
  struct Case {
    const char* what;
    smallfile::Leave leave;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"no nodes",
       {.nodes = true},
       {"Error......................No joints found", "Therefore..................Superelement ignored"}},
      {"no results", {.results = true}, {"Therefore..................Superelement ignored"}},
  };
  int k = 0;
  for (const Case& c : cases) {
    const std::string name = "B" + std::to_string(++k);
    Write(name, smallfile::Model(c.leave));
    Register(name);
    std::array<float, 20> misosel{};
    std::int32_t n0 = 0, st = 0;
    setlb::DAGERA("MISOSEL", 20, 1, n0, misosel, st);
    TransferFields();
    EXPECT_EQ(Call("Fil+Tra+Acc"), 1) << c.what;
    EXPECT_THAT(Lines(), IsSupersetOf(c.lines)) << c.what;
    EXPECT_EQ(Held(), (Contents{1, 0, 0, 0, false})) << c.what;
    EXPECT_EQ(Current(), 1) << c.what;
    EXPECT_EQ(Field("RIF.LSN", 16), "NONE") << c.what;
    EXPECT_EQ(Text("SUPERELEMENT"), "$NONE") << c.what;
    EXPECT_EQ(Text("LOADSET"), "$NONE") << c.what;
    std::int32_t n1 = 0;
    setlb::DAGERA("MISOSEL", 20, 1, n1, misosel, st);
    EXPECT_EQ(n1, n0) << c.what;
    EXPECT_FALSE(Known("SetAppFlag")) << c.what;
    EXPECT_FALSE(Known("SetAppState")) << c.what;
    // The next case on a fresh database.
    TearDown();
    SetUp();
  }
}

// A file that cannot be used is not registered, is closed again and does
// not become the file the next Open offers.
TEST_F(ResultsCommand, FilesThatCannotBeUsedAreNotRegistered) {
  Write("N1", smallfile::Model({.nodes = true}));
  Write("N2", smallfile::Model({.sections = true}));
  Write("N3", smallfile::Model({.results = true}));
  std::ofstream(Path("E1.QIN"));
  std::ofstream(Path("G1.QIN")) << std::string(5000, 'x');
  fs::copy_file(Path("s.MOD"), Path("M1.QIN"));
  fs::create_directory(Path("R1XYZ"));
  {
    std::ifstream in(Path("R1.QIN"), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    std::ofstream(Path("T1.QIN"), std::ios::binary) << bytes.substr(0, bytes.size() / 3);
  }
  struct Case {
    const char* name;
    const char* format;
    const char* line;
  };
  const Case cases[] = {
      {"NOSUCH", "QIN Direct Access", "Results file cannot be found"},
      // A format text that would reach R1.QIN as a path.
      {"R1", "XYZ/../R1.QIN", "Results file cannot be found"},
      {"N1", "QIN Direct Access", "Results File does not contain any Results"},
      {"N2", "QIN Direct Access", "Results File does not contain any Results"},
      {"N3", "QIN Direct Access", "Results File does not contain any Results"},
      {"E1", "QIN Direct Access", "Results file cannot be found"},
      {"G1", "QIN Direct Access", "Results file cannot be found"},
      {"M1", "QIN Direct Access", "Results file cannot be found"},
      {"T1", "QIN Direct Access", "Results file cannot be found"},
  };
  const std::string offered = Text("FIL RIF NAME");
  for (const Case& c : cases) {
    OpenFields(c.name, c.format);
    EXPECT_EQ(Call("Fil+Opn+Acc"), 1) << c.name;
    const auto lines = Lines();
    EXPECT_TRUE(Has(lines, c.line)) << c.name << ::testing::PrintToString(lines);
    EXPECT_EQ(Held(), (Contents{0, 0, 0, 0, false})) << c.name;
    EXPECT_EQ(Text("FIL RIF NAME"), offered) << c.name;
    EXPECT_FALSE(Known("SetAppFlag")) << c.name;
    EXPECT_FALSE(InputOpen()) << c.name;
  }
  // The sound file opens after them.
  OpenFields("R1");
  EXPECT_EQ(Call("Fil+Opn+Acc"), 0);
}

TEST_F(ResultsCommand, OpenOfTheSameFileAgainAndOfTheFormattedKind) {
  OpenFields("R1");
  ASSERT_EQ(Call("Fil+Opn+Acc"), 0);
  Lines();
  ASSERT_EQ(Call("Fil+Opn+Acc"), 0);
  // The prefix is longer than its field.
  EXPECT_THAT(Lines(), ElementsAre("The file **************** R1               is already open."));
  EXPECT_EQ(Held().rif, 1);

  // Another file is refused while one is registered.
  fs::copy_file(Path("R1.QIN"), Path("R2.QIN"));
  OpenFields("R2");
  EXPECT_EQ(Call("Fil+Opn+Acc"), 1);
  EXPECT_EQ(Level("Only   1 Results File may be connected to the database."), kError);
  Lines();
  EXPECT_EQ(Held().rif, 1);
}

TEST_F(ResultsCommand, TheFormatChoosesTheExtension) {
  fs::copy_file(Path("R1.QIN"), Path("F1.QIF"));
  OpenFields("F1", "QIF Formatted");
  ASSERT_EQ(Call("Fil+Opn+Acc"), 0);
  EXPECT_EQ(Text("FIL RIF EXT "), ".QIF");
  EXPECT_EQ(Field("RIF.NAM", 80), "F1");
}

// Connect transfers the load cases of the registered file alone, as a
// load set of the name given.
TEST_F(ResultsCommand, ConnectTransfersTheLoadCasesAsALoadSet) {
  OpenFields("R1");
  ASSERT_EQ(Call("Fil+Opn+Acc"), 0);
  int st = 0;
  lorvix::XSPTXT("Loadset", "WAVES", st);
  lorvix::XSPTXT("Text", "Connected", st);
  ASSERT_EQ(Call("Fil+Con+Loa+Acc"), 0);
  EXPECT_THAT(Lines(), IsSupersetOf({"Number of Loadcases Transferred...... :      2",
                                     "Your current loadset is.............. : WAVES"}));
  EXPECT_EQ(Held(), (Contents{1, 0, 2, 1, false}));
  EXPECT_EQ(Field("RIF.LSN", 16), "WAVES");
  EXPECT_EQ(Field("LST.NAM", 16), "WAVES");
  const Ids rec = Find("LST.REC");
  std::int32_t lst = -1;
  ds::DSADAD(rec.tab, ds::JALLNX, lst);
  std::vector<std::int32_t> recs(4);
  std::int32_t n = 4;
  ds::DEDYIA(ds::JGET, rec.tab, lst, rec.fld, 1, n, recs);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(Text("LOADSET"), "WAVES");
  EXPECT_EQ(Current(), 1);
}

// An interrogated file that is not registered is closed again after its
// list; the registered file stays open.
TEST_F(ResultsCommand, InterrogationListsAndClosesAnUnregisteredFile) {
  OpenFields("R1", "QIN");
  ASSERT_EQ(Call("Fil+Int+Acc"), 0);
  EXPECT_TRUE(Has(Lines(), "|    1      1   N/A   First level superelement     |     0    |"));
  EXPECT_FALSE(InputOpen());
  EXPECT_EQ(Held().rif, 0);

  OpenFields("R1");
  ASSERT_EQ(Call("Fil+Opn+Acc"), 0);
  OpenFields("R1", "QIN");
  ASSERT_EQ(Call("Fil+Int+Acc"), 0);
  EXPECT_TRUE(InputOpen());
  Lines();
  ASSERT_EQ(Call("Fil+Int+Upd"), 0);
  std::array<char, 80> prefix{};
  int st = 0;
  lorvix::XSGTXT("Prefix", prefix, st);
  EXPECT_EQ(strlib::Trimmed(std::string_view(prefix.data(), prefix.size())), Prefix());
}

// An interrogated file whose list cannot be read (a hierarchy row whose
// parent is missing) is closed all the same: it does not linger as the
// input file, and the file opened next lists its own superelement.
TEST_F(ResultsCommand, AnInterrogationThatFailsClosesTheFileAgain) {
  smallfile::File m = smallfile::Model();
  smallfile::Add(m, "HIERARCH", {1, 5, 1, 1, 0, 0, 1, 2});
  smallfile::Add(m, "HIERARCH", {2, 5, 2, 1, 0, 9, 0});
  Write("H2", m, {1, 2});
  OpenFields("H2", "QIN");
  EXPECT_EQ(Call("Fil+Int+Acc"), 1);
  EXPECT_THAT(Lines(), IsSupersetOf({"Routine SUPLST, Call to GRROUT, Status =  7305",
                                     "Routine KCRESF, Call to SUPLST, Status =  7305"}));
  EXPECT_FALSE(InputOpen());
  EXPECT_EQ(Held(), (Contents{0, 0, 0, 0, false}));

  OpenFields("R1");
  ASSERT_EQ(Call("Fil+Opn+Acc"), 0);
  ASSERT_EQ(Call("Fil+Tra+Upd"), 0);
  const auto lines = Lines();
  EXPECT_TRUE(Has(lines, "|    1      1   N/A   First level superelement     |     0    |"))
      << ::testing::PrintToString(lines);
}

// A hierarchy whose third superelement was never saved: its row is shown
// with "-" and not offered for transfer.
TEST_F(ResultsCommand, ARowThatCannotBeSelectedIsNotOffered) {
  smallfile::File m = smallfile::Model();
  smallfile::Add(m, "HIERARCH", {1, 5, 1, 1, 0, 0, 2, 2, 3});
  smallfile::Add(m, "HIERARCH", {2, 5, 2, 1, 0, 1, 0});
  smallfile::Add(m, "HIERARCH", {3, 5, 3, 1, 0, 1, 0});
  Write("H1", m, {1, 2});

  OpenFields("H1");
  ASSERT_EQ(Call("Fil+Opn+Acc"), 0);
  Lines();
  ASSERT_EQ(Call("Fil+Tra+Upd"), 0);
  const auto lines = Lines();
  EXPECT_THAT(lines, IsSupersetOf({"|    1      5     1   +                            |     1    |",
                                   "|    2      5     2   +1                           |     2    |",
                                   "|    3      5     3   -2                           |     3    |"}))
      << ::testing::PrintToString(lines);
  ASSERT_EQ(Call("Fil+Tra+Sup+Fil"), 0);
  std::array<std::int32_t, 4> keys{};
  int n = 0, st = 0;
  lorvix::XSGIVC("Super", keys, 4, n, st);
  EXPECT_EQ(std::vector<std::int32_t>(keys.begin(), keys.begin() + n), (std::vector<std::int32_t>{1, 2}));

  // The all-superelements acceptance would transfer both offered keys
  // into the one superelement the database holds: refused.
  Lines();
  TransferFields();
  EXPECT_EQ(Call("Rea+Acc"), 1);
  EXPECT_EQ(Level("Only ONE superelement may be transferred at a time."), kWarning);
  EXPECT_EQ(Held().sup, 0);
}

// "CONCEPT READ" 1 runs the concept members after the chord and brace
// step; 0 leaves them out.
TEST_F(ResultsCommand, ConceptReadChoosesTheConceptStep) {
  for (const std::int32_t conceptRead : {0, 1}) {
    SCOPED_TRACE(conceptRead);
    setlb::DACHIC("CONCEPT READ", conceptRead);
    OpenAndList();
    TransferFields();
    ASSERT_EQ(Call("Fil+Tra+Acc"), 0);
    const auto lines = Lines();
    const auto at = [&](std::string_view l) { return std::find(lines.begin(), lines.end(), l) - lines.begin(); };
    const auto chords = at("Assigning CHORD and BRACE members.... Please wait");
    const auto concepts = at("Transferring Structural Concepts..... Please Wait");
    const auto sets = at("Transferring Named Sets.............. Please Wait");
    const auto end = static_cast<std::ptrdiff_t>(lines.size());
    ASSERT_LT(chords, end);
    ASSERT_LT(sets, end);
    if (conceptRead == 1) {
      EXPECT_LT(chords, concepts);
      EXPECT_LT(concepts, sets);
    } else {
      EXPECT_EQ(concepts, end);
    }
    // The next round on a fresh database.
    TearDown();
    SetUp();
  }
}

}  // namespace
