// The application's compiled-in menu: the tree it parses into (named nodes,
// lists, the main bar's state), the action texts its callbacks receive,
// the gating of the commands by the session's flags and states, the
// stand-in answer of commands not in this build, and the journal a session
// writes with it, replayed against a fresh database.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ds/settings/setlb.h"
#include "ds/src/ds.h"
#include "ds/src/dsstate.h"
#include "program/frame.h"
#include "program/menu/menutext.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/session/kvunit.h"
#include "startup/registry/invoka.h"
#include "startup/text/ftext.h"
#include "tests/program/folder.h"
#include "tests/program/reset.h"
#include "tests/kolvanter/src/transfer/small_file.h"
#include "tests/lorvix/menu/menu_fixture.h"
#include "lorvix/cbk/callback.h"
#include "velkor/interface/qiftool.h"
#include "velkor/results/vkrslt.h"
#include "velkor/vkfile.h"

namespace {

namespace fs = std::filesystem;
namespace dbx = kolvanter::dbx;
using lorvix::ItemType;
using lorvix::MenuItem;

// ---- the parsed tree ------------------------------------------------------------

class MenuTree : public ::testing::Test {
 protected:
  void SetUp() override {
    kvtest::ResetMenu();
    std::string text;
    for (const char* line : kolvanter::MenuText()) text.append(line).append("\n");
    bar_ = kvtest::ParseText(text);
    ASSERT_NE(bar_, nullptr);
    root_ = bar_->parent->parent;
  }
  void TearDown() override { kvtest::ResetMenu(); }

  // The node reached from the bar by labels, each a child of the one before.
  const MenuItem* Path(std::initializer_list<std::string> labels) const {
    const MenuItem* n = bar_;
    for (const std::string& l : labels) {
      const MenuItem* next = kvtest::Child(n, l);
      if (next == nullptr) {
        ADD_FAILURE() << "no item \"" << l << "\"";
        return bar_;
      }
      n = next;
    }
    return n;
  }

  static void Walk(const MenuItem* n, const std::function<void(const MenuItem*)>& f) {
    f(n);
    for (const auto& c : n->children) Walk(c.get(), f);
  }

  MenuItem* bar_ = nullptr;
  MenuItem* root_ = nullptr;
};

// The named nodes of the text: each "Name: {" line and the kind of the item
// its block holds.
struct NamedNode {
  std::string name, kind;
};
std::vector<NamedNode> NamedNodes() {
  std::vector<NamedNode> nodes;
  static const std::regex head(R"(^([A-Za-z][A-Za-z0-9]*): \{$)");
  static const std::regex item(R"(^\s*([A-Za-z]+))");
  const auto lines = kolvanter::MenuText();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::cmatch m;
    if (!std::regex_match(lines[i], m, head)) continue;
    std::size_t j = i + 1;
    while (j < lines.size() && std::string_view(lines[j]).find_first_not_of(' ') != std::string_view::npos &&
           lines[j][std::string_view(lines[j]).find_first_not_of(' ')] == '%') {
      ++j;
    }
    std::cmatch k;
    nodes.push_back({m[1].str(), j < lines.size() && std::regex_search(lines[j], k, item) ? k[1].str() : ""});
  }
  return nodes;
}

TEST_F(MenuTree, TheTextParsesIntoTheWholeTree) {
  ASSERT_FALSE(kolvanter::MenuText().empty());
  EXPECT_STREQ(kolvanter::MenuText()[0], "KOLVANTER:");
  EXPECT_EQ(root_->programName, "KOLVANTER");

  // The start-up node, then 256 dialogs and 5 selections by name.
  EXPECT_EQ(root_->startupKind, 1);
  const auto startup = std::find_if(root_->children.begin(), root_->children.end(),
                                    [](const auto& c) { return c->itemType == ItemType::QuelmDbs; });
  EXPECT_NE(startup, root_->children.end());

  const auto nodes = NamedNodes();
  std::set<std::string> names;
  std::vector<std::string> selections;
  int dialogs = 0;
  for (const NamedNode& n : nodes) {
    EXPECT_TRUE(names.insert(n.name).second) << n.name << " named twice";
    if (n.kind == "DialogBox") {
      ++dialogs;
      EXPECT_NE(lorvix::LxDialogFind(n.name), nullptr) << n.name;
    } else if (n.kind == "Selection") {
      selections.push_back(n.name);
    } else {
      ADD_FAILURE() << n.name << " holds " << n.kind;
    }
  }
  EXPECT_EQ(nodes.size(), 262u);
  EXPECT_EQ(dialogs, 257);
  std::sort(selections.begin(), selections.end());
  EXPECT_EQ(selections, (std::vector<std::string>{"JointSel", "LoadCaseSel", "LoadCaseSub",
                                                  "MemberSel", "ModeShapeSel"}));

  // The main bar sets the state "All"; its top items in order.
  EXPECT_EQ(bar_->setState.value_or(""), "All");
  std::vector<std::string> top;
  for (const auto& c : bar_->children) {
    if (c->itemType == ItemType::MenuButton && c->label.empty() && !c->children.empty()) {
      top.push_back(c->children.front()->label.front());  // a dialog's holder
    } else if (!c->label.empty()) {
      top.push_back(c->label.front());
    }
  }
  EXPECT_EQ(top, (std::vector<std::string>{"Debug", "File", "Task", "Assign", "Change", "Create",
                                           "Delete", "Define", "Display", "Plot", "Print",
                                           "Redesign", "Run", "Select", "Set", "View", "View",
                                           "Exit"}));
}

TEST_F(MenuTree, TheListsStandInTheirOrder) {
  const std::vector<std::string> idents = {
      "EQDamp", "EQSpec", "SNCurve", "SNCuser", "SNCrvABS", "SNCrvAPI", "SNCrvRYXOld",
      "SNCrvRYX2010C203", "SNCrvRYX2010N307", "SNCrvDOE", "SNCrvHSE", "SNCrvNO", "SNCrvNS",
      "SNCrvAll", "SNCurveNew", "WaveStat", "WaveScat", "WaveSpr", "WaveSprN", "WaveDirec",
      "WaveDirD", "MemberSet", "TimRng", "JointSet", "Material", "Section", "SNCurveWind",
      "SNCuser", "WaterDepth", "WindDirection"};
  std::vector<const MenuItem*> lists;
  for (const auto& c : root_->children) {
    if (c->itemType == ItemType::DefineList) lists.push_back(c.get());
  }
  ASSERT_EQ(lists.size(), idents.size());
  for (std::size_t i = 0; i < lists.size(); ++i) {
    ASSERT_FALSE(lists[i]->ident.empty());
    EXPECT_EQ(lists[i]->ident.front(), idents[i]) << i;
  }
  // The lists of the model fill through the model's commands.
  struct Fill {
    std::size_t at;
    const char* label;
    const char* act;
    const char* callback;
  };
  for (const Fill& f : {Fill{21, "MemberSet", "Mem", "KCSELM"}, Fill{24, "Material", "Material", "KCCMAT"},
                        Fill{26, "SN Curve Wind", "Ass+Wnd+Snc", "KWFCOM"},
                        Fill{0, "Earthquake Damping Function", "EQDamp", "EFCLST"}}) {
    EXPECT_EQ(lists[f.at]->label.front(), f.label);
    EXPECT_EQ(lists[f.at]->actTxt.value_or(""), f.act);
    EXPECT_EQ(lists[f.at]->cbkFil.value_or(""), f.callback);
  }
}

TEST_F(MenuTree, CallbacksReceiveTheActionTextsOfTheirPath) {
  const MenuItem* transfer = lorvix::LxDialogFind("Transfer");
  const MenuItem* open = lorvix::LxDialogFind("Open");
  const MenuItem* material = lorvix::LxDialogFind("MemberMat");
  ASSERT_TRUE(transfer != nullptr && open != nullptr && material != nullptr);
  const MenuItem* list = kvtest::Child(transfer, "Superelements");
  const MenuItem* ok = kvtest::Child(transfer, "  OK  ");
  const MenuItem* names = kvtest::Child(material, "Material Name");
  ASSERT_TRUE(list != nullptr && ok != nullptr && names != nullptr);
  struct Case {
    const MenuItem* node;
    int kind;  // 1 accept, 2 update, 3 fill
    std::string callback, action;
  };
  const Case cases[] = {
      {list, 3, *list->cbkFil, "Fil+Tra+Sup+Fil"},
      {ok, 1, *ok->cbkAcc, "Fil+Tra+Acc"},
      {open, 2, *open->cbkUpd, "Fil+Opn+Upd"},
      {material, 2, *material->cbkUpd, "Ass+Mem+Upd"},
      {names, 2, *names->cbkUpd, "Ass+Mem+Mat+Upd"},
      {kvtest::Child(material, "  OK  "), 1, "KCAMAT", "Ass+Mem+Mat+Acc"},
      {Path({"Select", "Earthquake Check Type", "CQC", "Force"}), 1, "KCSEQU", "Sel+Equ+CQC+Frc+Acc"},
      {Path({"Select", "Code of Practice", "API-AISC-WSD"}), 1, "KCSCOD", "Sel+Cod+API+AISC+Acc"},
      {Path({"Exit"}), 1, "KCEXIT", "Exit+Acc"},
  };
  const std::vector<std::string> callbacks = {"KCRESF", "KCRESF", "KCRESF", "KCAMAT", "KCCMAT"};
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    ASSERT_NE(c.node, nullptr) << i;
    if (i < callbacks.size()) {
      EXPECT_EQ(c.callback, callbacks[i]) << i;
    } else {
      EXPECT_EQ(c.node->cbkAcc.value_or(""), c.callback) << i;
    }
    EXPECT_EQ(lorvix::LxCbkActionTxt(c.node, c.kind).value_or(""), c.action) << i;
  }
}

// Every callback the text names is registered, and so are the 65 callbacks
// of the whole menu, so that the dialogs still to come find theirs, with
// the two of the load-case and mode-shape selection lines.  The two of the
// Debug menu are the user interface's own, registered when it starts.
TEST_F(MenuTree, EveryCallbackItNamesIsRegistered) {
  kvtest::ResetFrame();
  kolvanter::REGCBK();
  std::set<std::string> used;
  Walk(root_, [&](const MenuItem* n) {
    for (const auto* c : {&n->cbkAcc, &n->cbkUpd, &n->cbkFil, &n->cbkPck, &n->cbkHlp}) {
      if (*c) used.insert(**c);
    }
  });
  const char* const all[] = {
      "KCINIT", "KCRESF", "KCEXIT", "LxDebugVisCbk", "LxDebugCbkCbk", "EFCLST", "KCSELM", "KCSDEF",
      "KCSELJ", "KCCMAT", "KCCSEC", "KWFCOM", "KCDISP", "KCAMAT", "KCASEC", "KCACHO", "KCXJNT",
      "KCXMEM", "KCACAN", "KCXCHO", "KCASTB", "KCXBRA", "KCJTYP", "KCBGAP", "KCACLE", "KCAJRS",
      "KCNONE", "KCMLOC", "KCMPOS", "EFCASS", "KCASNC", "KCMSNC", "KCASCF", "KCMSCF", "KCAFSF",
      "KCMFSF", "KCAFPD", "KCMFPD", "KCASTA", "KCALCS", "KCAWLF", "EFCCRE", "KCCMEM", "KCCJNT",
      "KCLCOM", "KCDELU", "EFCDEL", "KCDHYD", "KCDUMP", "KCPRIU", "EFCDIS", "KCPRIM", "KCPMTO",
      "KCPRIR", "KCPRIW", "EFCPRI", "KCRUNC", "KCREDS", "KCSELS", "KCSELR", "KCSCOD", "KCSFAT",
      "KCSEQU", "DACSET", "SZVIEW", "KCSELL", "KCSMOD", "KCSELB"};
  static_assert(std::size(all) == 68);
  for (const char* name : all) {
    if (std::string_view(name).starts_with("Lx")) {
      used.erase(name);
      continue;
    }
    EXPECT_NE(invoka::InvokaLookup(name), nullptr) << name;
    used.erase(name);
  }
  EXPECT_TRUE(used.empty()) << "not among the menu's callbacks: " << *used.begin();
  kvtest::ResetFrame();
}

// The states "Ph2", "Gra" and "NotUsed" are set by no item, so what needs
// only them is never offered.
TEST_F(MenuTree, NoItemSetsAStateThatIsNeverMeantToHold) {
  const std::set<std::string> never = {"Ph2", "Gra", "NotUsed"};
  int gated = 0;
  Walk(root_, [&](const MenuItem* n) {
    if (n->setState) {
      EXPECT_EQ(never.count(*n->setState), 0u) << *n->setState;
    }
    if (!n->ifState.empty() &&
        std::all_of(n->ifState.begin(), n->ifState.end(), [&](const std::string& s) { return never.count(s) != 0; })) {
      ++gated;
    }
  });
  EXPECT_GT(gated, 50);  // the Ph2 items of the Part's list are in the tree
}

// ---- the program run on command files --------------------------------------------

class MenuProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = kvtest::FreshTestFolder("menu_");
    ASSERT_EQ(smallfile::WriteFresh(smallfile::Model(), (dir_ / "R1").string()), 0);
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(dir_);
  }

  struct Result {
    int code = -1;
    std::string out;
    std::string journal;
  };
  // The program on a new database NAME with the command file FILE, which
  // holds COMMANDS when they are given.
  Result Run(const std::string& commands, const std::string& name = "MODEL",
             const std::string& file = "commands.jnl") {
    if (!commands.empty()) std::ofstream(dir_ / file) << commands;
    const std::string cmd = "cd '" + dir_.string() + "' && '" + KOLVANTER_EXE +
                            "' /INTERFACE=LINE /PREFIX=./ /NAME=" + name + " /STATUS=New /COMMAND-FILE=" +
                            file + " </dev/null >out.txt 2>&1";
    const int rc = std::system(cmd.c_str());
    Result r;
    r.code = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    r.out = Read(dir_ / "out.txt");
    r.journal = Read(dir_ / (name + ".JNL"));
    return r;
  }
  static std::string Read(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The commands of a journal, without its comment lines.
  static std::vector<std::string> Commands(const std::string& journal) {
    std::vector<std::string> c;
    std::istringstream in(journal);
    for (std::string l; std::getline(in, l);) {
      if (!l.empty() && l[0] != '%') c.push_back(l);
    }
    return c;
  }

  const std::string open_ = "FILE OPEN QIN-DIRECT-ACCESS ./ R1\n";
  const std::string transfer_ = "FILE TRANSFER 1 JACKET LOADS 'Test'\n";
  fs::path dir_;
};

// Each refused command ends its run from a command file: one run a case.
TEST_F(MenuProgram, CommandsAreOfferedOnlyInTheirStates) {
  const struct {
    std::string before, command, refusal;
  } refused[] = {
      {"", "FILE TRANSFER", "Input: TRANSFER does not match alternative list"},
      {"", "TASK ALL", "Input: TASK does not match alternative list"},
      {"", "SELECT MEMBERS", "Input: SELECT does not match alternative list"},
      {open_, "FILE OPEN", "Input: OPEN does not match alternative list"},
      {open_, "FILE INTERROGATE", "Input: INTERROGATE does not match alternative list"},
      {open_ + transfer_, "FILE CONNECT", "Input: CONNECT does not match alternative list"},
      {open_ + transfer_, "FILE WRITE", "Input: WRITE does not match alternative list"},
      {open_ + transfer_, "REDESIGN", "Input: REDESIGN does not match alternative list"},
      {open_ + transfer_, "ASSIGN GEOMETRY", "Input: GEOMETRY does not match alternative list"},
      {open_ + transfer_, "SELECT CODE-OF-PRACTICE BS5950",
       "Input: BS5950 does not match alternative list"},
      // A task narrows what is offered: earthquake types only for "Equ".
      {open_ + transfer_ + "TASK CODE-CHECK\n", "SELECT EARTHQUAKE-CHECK-TYPE",
       "Input: EARTHQUAKE-CHECK-TYPE does not match alternative list"},
  };
  for (const auto& c : refused) {
    const Result r = Run(c.before + c.command + "\nEXIT\n");
    EXPECT_EQ(r.code, 2) << c.command;
    EXPECT_NE(r.out.find(c.refusal), std::string::npos) << c.command << "\n" << r.out;
  }
  // After the transfer the model menus are offered; a run with nothing
  // selected is ignored and fails the session.
  const Result r = Run(open_ + transfer_ +
                       "TASK ALL\n"
                       "SELECT EARTHQUAKE-CHECK-TYPE CQC FORCE\n"
                       "SELECT CODE-OF-PRACTICE API-AISC-WSD\n"
                       "RUN YIELD-CHECK R1 'Yield run'\n"
                       "EXIT\n");
  EXPECT_EQ(r.code, 2);
  for (const char* line : {"* The RUN command you have issued is ignored. Please try again\n",
                           "Your KOLVANTER session is terminated"}) {
    EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
  }
  const auto journalled = Commands(r.journal);
  for (const char* c : {"TASK ALL", "SELECT EARTHQUAKE-CHECK-TYPE CQC FORCE",
                        "SELECT CODE-OF-PRACTICE API-AISC-WSD", "RUN YIELD-CHECK R1 'Yield run'"}) {
    EXPECT_NE(std::find(journalled.begin(), journalled.end(), c), journalled.end()) << c;
  }
}

// The load set, a selection of load cases and a load combination in line
// mode, each answering as it does in a dialog.
TEST_F(MenuProgram, LoadSetSelectionAndCombinationCommands) {
  const Result r = Run(open_ + transfer_ +
                       "SELECT LOAD-SET LOADS\n"
                       "SELECT LOAD-CASE ONLY ALL ;\n"
                       "CREATE LOAD-COMBINATION C1 'Both' STATIC ( 17 1.0 18 1.3 ) ;\n"
                       "SELECT LOAD-SET NOSUCH\n"
                       "EXIT\n");
  EXPECT_EQ(r.code, 2) << r.out;  // the unknown load set is refused
  const char* const answers[] = {"Your current Loadset is LOADS\n",
                                 "Number of Loadcases selected so far is.............:    2\n",
                                 "Load combination created and assigned OPERATING condition\n"};
  for (const char* line : answers) EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
  EXPECT_NE(r.out.find("* I Cannot find Loadset NOSUCH\n"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("not in this build"), std::string::npos) << r.out;
  // The journal holds the accepted commands, and replays them.
  fs::copy_file(dir_ / "MODEL.JNL", dir_ / "again.jnl");
  const Result replay = Run("", "SECOND", "again.jnl");
  EXPECT_EQ(replay.code, 0) << replay.out;
  for (const char* line : answers)
    EXPECT_NE(replay.out.find(line), std::string::npos) << line << "\n" << replay.out;
}

// The section and material commands in line mode: a material and a tube
// made and assigned, the tube deleted, a General section made and its
// properties changed, and the journal replayed.
TEST_F(MenuProgram, SectionAndMaterialCommands) {
  const Result r = Run(open_ + transfer_ +
                       "CREATE MATERIAL S420 PROPERTIES 2.1E11 0.3 7850 0 1.2E-5 4.2E8 0\n"
                       "CREATE SECTION P1800X50 'Test tube' PIPE 1.8 0.05\n"
                       "ASSIGN MATERIAL S420 1\n"
                       "ASSIGN SECTION P1800X50 2\n"
                       "CREATE SECTION GEN00001 'General' GENERAL 1 2 3 4 5 6 7 8 9 10 11 12 13 14\n"
                       "CHANGE SECTION-PROPERTY GEN00001 'General' 2.5 2 3 4 5 6 7 8 9 10 11 12 13 14\n"
                       "DELETE SECTION P1800X50\n"
                       "EXIT\n");
  EXPECT_EQ(r.code, 0) << r.out;
  const char* const answers[] = {"Material     S420 created\n", "New Section P1800X50 created.\n",
                                 "Material assigned to Member        1.\n",
                                 "Section assigned to Member        2.\n", "Section P1800X50 deleted.\n",
                                 "New Section GEN00001 created.\n"};
  for (const char* line : answers) EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
  fs::copy_file(dir_ / "MODEL.JNL", dir_ / "again.jnl");
  const Result replay = Run("", "SECOND", "again.jnl");
  EXPECT_EQ(replay.code, 0) << replay.out;
  for (const char* line : answers)
    EXPECT_NE(replay.out.find(line), std::string::npos) << line << "\n" << replay.out;
}

// The stability data of a member given in line mode, journalled and
// replayed.
TEST_F(MenuProgram, StabilityDataOfAMember) {
  const Result r = Run(open_ + transfer_ +
                       "ASSIGN STABILITY 1 MANUAL 12.0 14.0 0.8 0.9 AUTO LENGTH-BETWEEN-JOINTS "
                       "LENGTH-BETWEEN-JOINTS B NONE API-B WELDED FLOODED NONE\n"
                       "EXIT\n");
  EXPECT_EQ(r.code, 0) << r.out;
  const std::string answer = "      Stability Properties assigned to Member.\n";
  EXPECT_NE(r.out.find(answer), std::string::npos) << r.out;
  fs::copy_file(dir_ / "MODEL.JNL", dir_ / "again.jnl");
  const Result replay = Run("", "SECOND", "again.jnl");
  EXPECT_EQ(replay.code, 0) << replay.out;
  EXPECT_NE(replay.out.find(answer), std::string::npos) << replay.out;
}

// A user SN curve created in line mode, journalled and replayed.
TEST_F(MenuProgram, AUserSnCurveIsCreatedFromTheCommandLine) {
  const std::string create =
      "CREATE SN-CURVE USER-C1 USER 'Slope 3' 3 100E6 7 DEFAULT-TAIL ALIGNED-WITH-SECOND";
  const Result r = Run(create + "\nEXIT\n");
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("      SN-curve USER-C1 created\n"), std::string::npos) << r.out;
  // The journal continues the long command on a second line.
  EXPECT_NE(r.journal.find("CREATE SN-CURVE USER-C1 USER 'Slope 3' 3 100E6 7 DEFAULT-TAIL\n"
                           "    ALIGNED-WITH-SECOND\n"),
            std::string::npos)
      << r.journal;
  fs::copy_file(dir_ / "MODEL.JNL", dir_ / "again.jnl");
  const Result replay = Run("", "SECOND", "again.jnl");
  EXPECT_EQ(replay.code, 0) << replay.out;
  EXPECT_NE(replay.out.find("SN-curve USER-C1 created"), std::string::npos) << replay.out;
}

TEST_F(MenuProgram, ASessionWithoutStandInsEndsWithStatusZero) {
  const Result r = Run(open_ + transfer_ + "TASK CODE-CHECK\nEXIT\n");
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_EQ(r.out.find("not in this build"), std::string::npos);
}

// The model database read back through the database library: the records
// that a transfer writes, field by field.
std::vector<std::string> TransferRecords(const fs::path& file) {
  if (!ds::dsstate.started) ds::DSINIT(10, 4, 4, 8, 3, 6, 6, 8388608);
  std::int32_t mxdir = 0, e = 0;
  ds::DSDBFO(9, ds::JOLD, file.string(), mxdir, e);
  EXPECT_EQ(e, 0);
  kolvanter::session::kvunit.dbunit = 9;
  strlib::FText<80> title;
  std::int32_t mxtab = 0, mxfld = 0, msdir = 0;
  ds::DSDIRO(9, 1, ds::JOLDR, 0, ds::JCOMON, title.span(), mxtab, mxfld, msdir, e);
  EXPECT_EQ(e, 0);
  std::int32_t one = 1;
  setlb::DASDIR("INSTALL", one);
  std::vector<std::string> rows;
  auto walk = [&](std::string_view key, std::initializer_list<std::pair<const char*, std::size_t>> texts,
                  std::initializer_list<const char*> ints) {
    const dbx::Fld k = dbx::Resolve(key);
    std::int32_t rec = -1;
    for (ds::DSADAD(k.tab, ds::JALLNX, rec); rec > 0; ds::DSADAD(k.tab, ds::JALLNX, rec)) {
      std::string row(key);
      for (const auto& [f, len] : texts) row += "|" + dbx::GetText(dbx::Resolve(f), rec, len);
      for (const char* f : ints) row += "|" + std::to_string(dbx::GetInt(dbx::Resolve(f), rec));
      rows.push_back(row);
    }
  };
  walk("SUP.NAM", {{"SUP.NAM", 16}, {"SUP.TXT", 72}, {"SUP.DAT", 72}}, {"SUP.DDS", "SUP.RIF"});
  walk("RIF.IDX", {{"RIF.LSN", 16}, {"RIF.DAT", 10}}, {"RIF.IDX"});
  walk("LST.NAM", {{"LST.NAM", 16}}, {"LST.USE"});
  walk("RES.NAM", {{"RES.NAM", 8}, {"RES.LIM", 16}, {"RES.TXT", 72}}, {});
  ds::DSDBFS(9, 3, e);
  return rows;
}

TEST_F(MenuProgram, TheJournalLeavesOutDebugAndNologItemsAndReplays) {
  const Result first = Run("DEBUG VISIBLE\n" + open_ + transfer_ +
                               "DEFINE TORNELUX-INPUT ON\n"
                               "TASK CODE-CHECK\n"
                               "EXIT\n",
                           "FIRST");
  EXPECT_EQ(first.code, 0) << first.out;
  const std::vector<std::string> commands = Commands(first.journal);
  ASSERT_FALSE(commands.empty()) << first.journal;
  for (const std::string& c : commands) {
    EXPECT_EQ(c.find("DEBUG"), std::string::npos) << c;
    EXPECT_EQ(c.find("TORNELUX"), std::string::npos) << c;
  }
  EXPECT_EQ(commands.front().rfind("FILE OPEN", 0), 0u) << commands.front();

  // The journal, replayed against a fresh database, makes the same records.
  fs::copy_file(dir_ / "FIRST.JNL", dir_ / "again.jnl");
  const Result replay = Run("", "SECOND", "again.jnl");
  EXPECT_EQ(replay.code, 0) << replay.out;
  const auto a = TransferRecords(dir_ / "FIRST.MOD");
  const auto b = TransferRecords(dir_ / "SECOND.MOD");
  EXPECT_EQ(a.size(), 5u);  // SUP, RIF, LST and two load cases
  EXPECT_EQ(a, b);
  EXPECT_EQ(Commands(replay.journal), commands);
}

// The Print commands typed in line mode: the reports go to the print file
// that SET PRINT opened, each with its title; a joint selection that names
// no joint is refused.
TEST_F(MenuProgram, PrintCommandsWriteTheirReportsToThePrintFile) {
  const Result r = Run(open_ + transfer_ +
                       "SET PRINT FILE LANDSCAPE ./ LISTING\n"
                       "PRINT JOINT COORDINATES ALL\n"
                       "PRINT SUPERELEMENT\n"
                       "PRINT CODE-OF-PRACTICE\n"
                       "PRINT JOINT COORDINATES NOSUCH\n"
                       "EXIT\n");
  EXPECT_EQ(r.code, 2) << r.out;
  EXPECT_NE(r.out.find("* Joint   NOSUCH does not exist."), std::string::npos) << r.out;
  std::vector<std::string> lines;
  std::istringstream in(Read(dir_ / "LISTING.LIS"));
  for (std::string l; std::getline(in, l);) lines.push_back(l.empty() ? l : l.substr(1));
  const auto at = [&](const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) - lines.begin();
  };
  const auto titled = [&](const std::string& title) {
    return std::find_if(lines.begin(), lines.end(), [&](const std::string& l) {
             return l.find(title) != std::string::npos && l.find("SUB PAGE:") != std::string::npos;
           }) - lines.begin();
  };
  const auto n = static_cast<std::ptrdiff_t>(lines.size());
  // In the order printed: the title, the nomenclature and the heading
  // rows of the coordinates, then the two listings.
  const std::ptrdiff_t order[] = {titled("Joint coordinates"), at("NOMENCLATURE:"),
                                  at("Joint      Name of joint"),
                                  at("Joint     X-coord    Y-coord    Z-coord"),
                                  at(std::string(41, '-')), titled("Print of Superelements"),
                                  at("Your Current Superelements is : JACKET"),
                                  at("Superelement Name : JACKET"), titled("Current Code of Practice"),
                                  at("Current Code of Practice is ........ : API-AISC-WSD")};
  for (std::size_t k = 0; k < std::size(order); ++k) {
    EXPECT_LT(order[k], n) << k;
    if (k > 0) {
      EXPECT_LT(order[k - 1], order[k]) << k;
    }
  }
}

// The member prints typed in line mode take the member selection from
// their dialog's "Member Name"; a name that is no member is refused.
TEST_F(MenuProgram, MemberPrintsTakeTheMemberName) {
  const Result r = Run(open_ + transfer_ +
                       "SET PRINT FILE LANDSCAPE ./ MEMBERS\n"
                       "PRINT MEMBER GEOMETRY-AND-MATERIAL ALL\n"
                       "PRINT MEMBER YIELD-CHECK-DATA NOSUCH\n"
                       "EXIT\n");
  EXPECT_EQ(r.code, 2) << r.out;
  EXPECT_NE(r.out.find("* Member   NOSUCH does not exist."), std::string::npos) << r.out;
  const std::string lis = Read(dir_ / "MEMBERS.LIS");
  EXPECT_NE(lis.find("Member geometry and material"), std::string::npos);
  EXPECT_NE(lis.find(" Member    Length   Joint/Po Material   Yield   Section  ScTp Diam/Hght Thick/Wid\n"),
            std::string::npos)
      << lis;
  EXPECT_EQ(lis.find("Member yield data"), std::string::npos);
}

// The section prints typed in line mode take the sections from their
// dialog's "Name" list; the load-case print its "Format"; the joint data
// prints the joints of their "Joint Name".  Each report reaches the print
// file under its title, repeated on each of its pages.
TEST_F(MenuProgram, SectionLoadCaseAndJointDataPrintsTakeTheirDialogValues) {
  const Result r = Run(open_ + transfer_ +
                       "CREATE SECTION LEG 'Leg' PIPE 1.6 0.04\n"
                       "CREATE SECTION BRACE 'Brace' PIPE 0.8 0.02\n"
                       "SET PRINT FILE LANDSCAPE ./ DATA\n"
                       "PRINT SECTION GEOMETRY LEG\n"
                       "PRINT SECTION HOTSPOTS ( LEG BRACE )\n"
                       "PRINT SECTION PROPERTY BRACE\n"
                       "SELECT LOAD-SET LOADS\nSELECT LOAD-CASE ONLY ALL ;\n"
                       "PRINT LOAD-CASE FULL\n"
                       "PRINT CHORD-AND-BRACE ALL\n"
                       "PRINT JOINT PUNCH-CHECK-DATA ALL\n"
                       "PRINT JOINT RING-STIFFENERS NOSUCH\n"
                       "EXIT\n");
  EXPECT_EQ(r.code, 2) << r.out;
  EXPECT_NE(r.out.find("* Joint   NOSUCH does not exist."), std::string::npos) << r.out;
  const std::string lis = Read(dir_ / "DATA.LIS");
  const auto count = [&](const std::string& text) {
    std::size_t n = 0;
    for (std::size_t at = lis.find(text); at != std::string::npos; at = lis.find(text, at + 1)) ++n;
    return n;
  };
  EXPECT_GE(count("Cross section geometry"), 1u) << lis;
  EXPECT_GE(count("Cross section hot spot coordinates"), 1u) << lis;
  EXPECT_GE(count("Cross section data"), 1u) << lis;
  EXPECT_EQ(count(" LEG      PIPE (Leg)"), 2u) << lis;
  EXPECT_EQ(count(" BRACE    PIPE (Brace)"), 2u) << lis;
  EXPECT_GE(count("Load case, full table"), 1u) << lis;
  EXPECT_GE(count("Chord and braces"), 1u) << lis;
  EXPECT_GE(count("Joint punch check data"), 1u) << lis;
  EXPECT_EQ(count("Ring stiffeners for tubular joints"), 0u) << lis;
}

}  // namespace
