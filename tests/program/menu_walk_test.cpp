// The compiled-in menu walked dialog by dialog: every dialog is entered
// (its update and the fills of its lists) and each of its update and accept
// callbacks is run, on the sample jacket's model, while the value store
// watches for Idents that a callback asks for and its dialog does not hold.
//
// Each dialog runs in a child process of its own, on a model made anew in a
// folder of its own, so that what one command does to the model or to the
// program's state reaches no other; the child reads nothing from the
// terminal, and a command that ends the program (or does not end) ends only
// its child, whose walk then goes on in a fresh child after that command.
//
// The dialogs whose fields are still being given are listed below with the
// Idents they miss today.  The walk fails on a miss that the list does not
// hold, and on a listed Ident that is no longer missed: the list only
// shrinks, and stays true.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "program/frame.h"
#include "kolvanter/src/display/display.h"
#include "startup/registry/invoka.h"
#include "startup/util/args.h"
#include "tests/program/folder.h"
#include "lorvix/cbk/callback.h"
#include "lorvix/cbk/store.h"
#include "lorvix/menu/menu.h"
#include "lorvix/menu/query.h"
#include "lorvix/menu/startup_dialog.h"
#include "lorvix/start/lorvix.h"
#include "lorvix/tty/tty.h"

namespace {

namespace fs = std::filesystem;
using lorvix::ItemType;
using lorvix::MenuItem;

// ---- the dialogs still known to lack Idents ------------------------------------
// Dialog (its name in the menu), callback, and the Idents the callback asks
// for that the dialog does not hold.
struct Lack {
  const char* dialog;
  const char* callback;
  std::vector<const char*> idents;
};
// None now: every dialog holds the Idents its callbacks ask for.
const std::vector<Lack> kKnownLacks = {};

// ---- the plan: the dialogs of the menu and their callbacks ---------------------

enum class Kind { Update, Fill, Accept };

struct Action {
  Kind kind = Kind::Update;
  MenuItem* node = nullptr;
  std::string callback, text;
};

struct Dialog {
  std::string name;
  MenuItem* node = nullptr;
  // The callbacks that entering the dialog runs, then those of its items
  // and buttons, one by one.
  std::vector<Action> entry, actions;
};

// The callbacks the walk leaves alone: the model display and its picks,
// which need a drawing and a pick of their own.
bool IsStub(const invoka::Registration& r) {
  namespace display = kolvanter::display;
  const invoka::Callback1 stubs[] = {display::KCDISP, display::KCXMEM, display::KCXJNT,
                                     display::KCXBRA, display::KCXCHO, display::KCNONE};
  const auto* routine = std::get_if<invoka::Callback1>(&r.routine);
  return routine != nullptr && std::find(std::begin(stubs), std::end(stubs), *routine) != std::end(stubs);
}

bool Walked(const std::optional<std::string>& callback) {
  if (!callback) return false;
  const invoka::Registration* r = invoka::InvokaLookup(*callback);
  return r != nullptr && !IsStub(*r);
}

void AddAction(std::vector<Action>& to, Kind kind, MenuItem* node,
               const std::optional<std::string>& callback) {
  if (!Walked(callback)) return;
  const int code = kind == Kind::Update ? 2 : kind == Kind::Fill ? 3 : 1;
  to.push_back({kind, node, *callback, lorvix::LxCbkActionTxt(node, code).value_or("")});
}

bool IsDialogNode(const MenuItem* n) {
  return n->itemType == ItemType::DialogBox || n->itemType == ItemType::AttDialogBox;
}

// The items of a dialog in dialog order, without the dialogs inside it.
void Items(MenuItem* n, std::vector<MenuItem*>& out) {
  for (auto& c : n->children) {
    if (IsDialogNode(c.get())) continue;
    out.push_back(c.get());
    Items(c.get(), out);
  }
}

// The name of a dialog in the menu; a dialog without one by its labels.
std::string DialogName(const MenuItem* d) {
  for (const auto& [node, name] : lorvix::menuTree.dialogNames) {
    if (node == d) return name;
  }
  std::string path;
  for (const MenuItem* n = d; n != nullptr; n = n->parent) {
    if (!n->label.empty()) path.insert(0, "/" + n->label.front());
  }
  return path;
}

void CollectDialogs(MenuItem* n, std::vector<Dialog>& out) {
  // The start-up dialog has run before any dialog is walked: its accept
  // opens the database of the session.
  if (n == lorvix::startupDialog.dialog) return;
  for (auto& c : n->children) CollectDialogs(c.get(), out);
  if (n->itemType != ItemType::DialogBox) return;
  Dialog d;
  d.name = DialogName(n);
  d.node = n;
  // Entering a dialog accepts it, runs its update and fills its lists.
  AddAction(d.entry, Kind::Accept, n, n->cbkAcc);
  AddAction(d.entry, Kind::Update, n, n->cbkUpd);
  std::vector<MenuItem*> items;
  Items(n, items);
  for (MenuItem* item : items) AddAction(d.entry, Kind::Fill, item, item->cbkFil);
  for (MenuItem* item : items) {
    AddAction(d.actions, Kind::Update, item, item->cbkUpd);
    AddAction(d.actions, Kind::Accept, item, item->cbkAcc);
  }
  if (!d.entry.empty() || !d.actions.empty()) out.push_back(std::move(d));
}

// ---- the child: the program started on a fresh model, one dialog walked --------

// The record of a child, written as it goes, so that it survives a child
// that ends the program: "start N", "done N" and "miss N ROUTINE IDENT",
// tab-separated.
// Entry actions count from 0, the dialog's other actions after them.
int recordFd = -1;
int currentAction = -1;

void Record(const std::string& line) {
  const std::string l = line + "\n";
  [[maybe_unused]] const ssize_t n = ::write(recordFd, l.data(), l.size());
}

// The Idents of the menu's defined lists: a callback undefines one before
// it puts the list's names anew (or to have the list filled again), which
// asks for no field of its dialog.
std::set<std::string> listIdents;

// The Idents of the walked dialog and of the dialogs inside it.  A callback
// undefines a field of its own dialog (a list before its fill puts the
// names, a shown value before the show puts it anew) or of a dialog that
// one of its buttons opens (the show of that dialog then starts empty):
// neither asks for a field the dialog lacks, though the value store does
// not know the Ident yet.
std::set<std::string> heldIdents;

// Undefines that name no field of the dialog on purpose.  The two-chord
// "Can Properties" dialog shows no chord names: the show of a joint's cans
// still clears "Mem1" and "Mem2" before it puts them, which harms nothing
// and reads nothing back.
struct Cleared {
  const char* dialog;
  const char* ident;
};
constexpr Cleared kClearedOnly[] = {{"Can", "Mem1"}, {"Can", "Mem2"}};
std::string walkedDialog;

void CollectIdents(const MenuItem* n, std::set<std::string>& out) {
  for (const auto& c : n->children) {
    if (!c->ident.empty()) out.insert(c->ident.front());
    CollectIdents(c.get(), out);
  }
}

bool ClearedOnPurpose(std::string_view ident) {
  if (heldIdents.count(std::string(ident)) != 0) return true;
  return std::any_of(std::begin(kClearedOnly), std::end(kClearedOnly),
                     [&](const Cleared& c) { return walkedDialog == c.dialog && ident == c.ident; });
}

void Miss(std::string_view routine, std::string_view ident) {
  if (routine == "XSUNDF" && (listIdents.count(std::string(ident)) != 0 || ClearedOnPurpose(ident))) return;
  Record("miss\t" + std::to_string(currentAction) + "\t" + std::string(routine) + "\t" + std::string(ident));
}

void RunAction(const Dialog& d, const Action& a, int index) {
  currentAction = index;
  Record("start\t" + std::to_string(index));
  switch (a.kind) {
    case Kind::Update:
      lorvix::LxDialogUpdateCbk(1, a.node);
      break;
    case Kind::Fill:
      lorvix::LxCbkFill(a.node);
      break;
    case Kind::Accept:
      if (a.node == d.node)
        lorvix::LxDialogAcceptCbk(1, a.node);
      else
        lorvix::LxDialogAccept(1, a.node);
      break;
  }
  Record("done\t" + std::to_string(index));
}

// The commands that make the model every dialog is walked on: the jacket
// transferred, its load cases and every member and joint selected, a user
// SN curve made.
const char* const kSetup[] = {
    "FILE OPEN QIN-DIRECT-ACCESS ./ JACKET",
    "FILE TRANSFER 1 JACKET LOADS 'The sample jacket'",
    "SELECT LOAD-SET LOADS",
    "SELECT LOAD-CASE ONLY ALL ;",
    "SELECT MEMBERS ONLY ALL ;",
    "SELECT JOINTS ONLY ALL ;",
    "CREATE SN-CURVE USER-C1 USER 'Slope 3' 3 100E6 7 DEFAULT-TAIL ALIGNED-WITH-SECOND",
    "TASK ALL",
};

constexpr unsigned kChildSeconds = 120;

// The flag lists filled once at the start, as the line-mode start does.
void FillFlagLists(const MenuItem* n, lorvix::TextList& names) {
  if (n->itemType == ItemType::PullDown || IsDialogNode(n)) {
    for (const std::string& f : n->ifFlag) {
      if (std::find(names.begin(), names.end(), f) == names.end()) names.push_back(f);
    }
  }
  for (const auto& c : n->children) FillFlagLists(c.get(), names);
}

[[noreturn]] void Child(const fs::path& folder, const Dialog& d, std::size_t from) {
  ::alarm(kChildSeconds);
  if (::chdir(folder.c_str()) != 0) ::_exit(3);
  const int in = ::open("/dev/null", O_RDONLY);
  const int out = ::open("out.txt", O_WRONLY | O_CREAT | O_APPEND, 0644);
  recordFd = ::open("walk.txt", O_WRONLY | O_CREAT | O_APPEND, 0644);
  if (in < 0 || out < 0 || recordFd < 0) ::_exit(3);
  ::dup2(in, 0);
  ::dup2(out, 1);
  ::dup2(out, 2);
  lorvix::tty.interactive = false;  // no terminal drives the child
  // The start of a line-mode run on a new database, then the setup commands.
  if (lorvix::LxTtyStartupInput() != 1 || lorvix::LxJnlOpen(lorvix::startupDialog.item) == 0 ||
      lorvix::LxCbkStartApplication() != 0) {
    ::_exit(4);
  }
  lorvix::TextList flags;
  FillFlagLists(lorvix::menuTree.root.get(), flags);
  lorvix::LxListFillNamed(flags);
  lorvix::LxTtyResetLevels(lorvix::menuTree.menuBar);
  for (const char* line : kSetup) lorvix::LxTtyProcessLine(line);
  if (lorvix::tty.exitCode != 0) ::_exit(5);
  Record("ready");
  if (const MenuItem* lists = lorvix::menuTree.listRoot; lists != nullptr) {
    for (const auto& c : lists->children) {
      if (c->itemType == ItemType::DefineList && !c->ident.empty()) listIdents.insert(c->ident.front());
    }
  }
  CollectIdents(d.node, heldIdents);
  walkedDialog = d.name;
  lorvix::valueStore.unknownIdent = Miss;
  for (std::size_t i = 0; i < d.entry.size(); ++i) RunAction(d, d.entry[i], static_cast<int>(i));
  for (std::size_t i = from; i < d.actions.size(); ++i) {
    RunAction(d, d.actions[i], static_cast<int>(d.entry.size() + i));
  }
  std::fflush(nullptr);
  ::_exit(0);
}

// ---- the parent: the walk of every dialog ----------------------------------------

struct Found {
  // callback -> Ident -> the action texts that asked for it
  std::map<std::string, std::map<std::string, std::set<std::string>>> misses;
  std::vector<std::string> notes;  // what ended a child early
};

std::vector<std::string> Lines(const fs::path& p) {
  std::vector<std::string> lines;
  std::ifstream in(p);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> f;
  std::istringstream in(line);
  for (std::string s; std::getline(in, s, '\t');) f.push_back(s);
  return f;
}

std::string Tail(const fs::path& p, std::size_t lines) {
  const std::vector<std::string> all = Lines(p);
  std::string t;
  for (std::size_t i = all.size() > lines ? all.size() - lines : 0; i < all.size(); ++i) t += all[i] + "\n";
  return t;
}

class MenuWalk : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The program as it starts in line mode, up to its first command: the
    // callbacks registered, the menu parsed.  Every child starts from here.
    kolvanter::REGCBK();
    std::string args[] = {"KOLVANTER", "/INTERFACE=LINE", "/PREFIX=./", "/NAME=MODEL", "/STATUS=New"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    const strlib::TxtArray list =
        kolvanter::BuildArgumentList("KOLVANTER", static_cast<int>(argv.size()), argv.data());
    std::vector<const char*> words;
    for (const auto& w : list) words.push_back(w ? w->c_str() : nullptr);
    ASSERT_EQ(utilka::ArgParseCommandLine(nullptr, static_cast<int>(words.size()), words.data()), 0);
    lorvix::LxInit(static_cast<int>(list.size()), list);
  }

  void SetUp() override {
    dir_ = kvtest::FreshTestFolder("menuwalk_");
    const char* src = std::getenv("KV_SOURCE_DIR");
    const fs::path source = src != nullptr ? src : ".";
    const std::string cmd = std::string("'") + MAKE_JACKET_EXE + "' '" +
                            (source / "examples/jacket.txt").string() + "' '" + (dir_ / "JACKET").string() +
                            "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(dir_);
  }

  // A fresh folder for child K of a dialog, holding the results file.
  fs::path ChildFolder(std::size_t dialog, int k) const {
    const fs::path f = dir_ / (std::to_string(dialog) + "_" + std::to_string(k));
    fs::create_directories(f);
    for (const auto& e : fs::directory_iterator(dir_)) {
      if (e.is_regular_file() && e.path().filename().string().starts_with("JACKET")) {
        fs::copy_file(e.path(), f / e.path().filename());
      }
    }
    return f;
  }

  struct Running {
    std::size_t dialog = 0;
    int k = 0;
    fs::path folder;
  };

  // Walks every dialog, several children at a time; a child that ended
  // before its last action is followed by one that starts after the action
  // it ended in.
  std::vector<Found> Walk(const std::vector<Dialog>& dialogs) {
    std::vector<Found> found(dialogs.size());
    std::vector<std::size_t> next(dialogs.size(), 0);  // first action of the next child
    std::vector<int> children(dialogs.size(), 0);
    std::map<pid_t, Running> running;
    std::size_t queued = 0;
    std::vector<std::size_t> again;
    const unsigned width = std::clamp(std::thread::hardware_concurrency(), 2u, 4u);
    auto start = [&](std::size_t i) {
      Running r{i, children[i]++, {}};
      r.folder = ChildFolder(i, r.k);
      std::fflush(nullptr);
      const pid_t pid = ::fork();
      if (pid == 0) Child(r.folder, dialogs[i], next[i]);
      EXPECT_GT(pid, 0) << "fork: " << errno;
      if (pid > 0) running[pid] = r;
    };
    while (queued < dialogs.size() || !again.empty() || !running.empty()) {
      while (running.size() < width && (!again.empty() || queued < dialogs.size())) {
        if (!again.empty()) {
          start(again.back());
          again.pop_back();
        } else {
          start(queued++);
        }
      }
      if (running.empty()) break;
      int status = 0;
      const pid_t pid = ::waitpid(-1, &status, 0);
      if (pid <= 0) break;
      const auto it = running.find(pid);
      if (it == running.end()) continue;
      const Running r = it->second;
      running.erase(it);
      if (Take(dialogs[r.dialog], r, status, found[r.dialog], next[r.dialog])) again.push_back(r.dialog);
    }
    return found;
  }

  // What child R left; true when the dialog's walk goes on in another child.
  bool Take(const Dialog& d, const Running& r, int status, Found& f, std::size_t& next) {
    const std::size_t entries = d.entry.size();
    auto actionOf = [&](int index) -> const Action& {
      return index < static_cast<int>(entries) ? d.entry[static_cast<std::size_t>(index)]
                                               : d.actions[static_cast<std::size_t>(index) - entries];
    };
    bool ready = false;
    int started = -1, done = -1;
    std::vector<std::vector<std::string>> misses;
    for (const std::string& line : Lines(r.folder / "walk.txt")) {
      const std::vector<std::string> w = Fields(line);
      if (w.empty()) continue;
      if (w[0] == "ready")
        ready = true;
      else if (w[0] == "start" && w.size() == 2)
        started = std::stoi(w[1]);
      else if (w[0] == "done" && w.size() == 2)
        done = std::stoi(w[1]);
      else if (w[0] == "miss" && w.size() == 4)
        misses.push_back(w);
    }
    for (const auto& m : misses) {
      const int index = std::stoi(m[1]);
      const Action& a = actionOf(index);
      f.misses[a.callback][m[3]].insert(a.text + " (" + m[2] + ")");
    }
    const bool clean = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!ready) {
      ADD_FAILURE() << d.name << ": the model could not be made (status " << status << ")\n"
                    << Tail(r.folder / "out.txt", 30);
      return false;
    }
    if (clean && done == started) {
      fs::remove_all(r.folder);
      return false;
    }
    if (started < 0) {
      f.notes.push_back("the program ended before the first callback (status " + std::to_string(status) +
                        ")");
      return false;
    }
    // The child ended in action STARTED: noted, and the walk goes on after it.
    const Action& a = actionOf(started);
    const std::string how = WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM
                                ? "did not end within " + std::to_string(kChildSeconds) + " s"
                            : WIFSIGNALED(status)
                                ? "was killed by signal " + std::to_string(WTERMSIG(status))
                                : "ended the program, status " + std::to_string(WEXITSTATUS(status));
    f.notes.push_back(a.callback + "(" + a.text + ") " + how);
    if (started < static_cast<int>(entries)) return false;  // the dialog cannot be entered
    next = static_cast<std::size_t>(started) - entries + 1;
    return next < d.actions.size();
  }

  fs::path dir_;
};

TEST_F(MenuWalk, EveryCallbackFindsTheIdentsItAsksForInItsDialog) {
  std::vector<Dialog> dialogs;
  CollectDialogs(lorvix::menuTree.root.get(), dialogs);
  ASSERT_GT(dialogs.size(), 200u);
  const std::vector<Found> found = Walk(dialogs);

  // The misses of every dialog by name (a dialog the menu holds in several
  // places is walked in each), against the known list.
  std::map<std::string, std::map<std::string, std::map<std::string, std::set<std::string>>>> byName;
  std::vector<std::string> notes;
  for (std::size_t i = 0; i < dialogs.size(); ++i) {
    for (const auto& [callback, idents] : found[i].misses) {
      for (const auto& [ident, actions] : idents) {
        byName[dialogs[i].name][callback][ident].insert(actions.begin(), actions.end());
      }
    }
    for (const std::string& n : found[i].notes) notes.push_back(dialogs[i].name + ": " + n);
  }
  std::map<std::string, std::map<std::string, std::set<std::string>>> known;
  std::set<std::string> names;
  for (const Dialog& d : dialogs) names.insert(d.name);
  for (const Lack& l : kKnownLacks) {
    EXPECT_EQ(names.count(l.dialog), 1u)
        << "the list names " << l.dialog << ", which is no dialog of the menu";
    known[l.dialog][l.callback].insert(l.idents.begin(), l.idents.end());
  }
  std::ostringstream unlisted, cured, all;
  for (const auto& [dialog, callbacks] : byName) {
    for (const auto& [callback, idents] : callbacks) {
      const auto& listed = known[dialog][callback];
      all << "    {\"" << dialog << "\", \"" << callback << "\", {";
      const char* sep = "";
      for (const auto& [ident, actions] : idents) {
        all << sep << "\"" << ident << "\"";
        sep = ", ";
        if (listed.count(ident) != 0) continue;
        unlisted << "  " << dialog << ": " << callback << " asks for \"" << ident << "\" in";
        for (const std::string& a : actions) unlisted << " " << a;
        unlisted << "\n";
      }
      all << "}},\n";
    }
  }
  for (const auto& [dialog, callbacks] : known) {
    for (const auto& [callback, idents] : callbacks) {
      for (const std::string& ident : idents) {
        if (byName[dialog][callback].count(ident) == 0) {
          cured << "  " << dialog << ": " << callback << " no longer misses \"" << ident << "\"\n";
        }
      }
    }
  }
  EXPECT_TRUE(unlisted.str().empty()) << "Callbacks ask for Idents their dialogs do not hold:\n"
                                      << unlisted.str() << "What the walk finds today:\n"
                                      << all.str();
  EXPECT_TRUE(cured.str().empty()) << "Take these out of the list of known lacks:\n"
                                   << cured.str() << "What the walk finds today:\n"
                                   << all.str();
  if (!notes.empty()) {
    std::ostringstream n;
    for (const std::string& s : notes) n << "  " << s << "\n";
    std::cout << "Commands that ended their walk early:\n" << n.str();
  }
}

}  // namespace
