// The library start: registration entry, version routine, LxInit, LxStart,
// the version record and the library's File menu entries.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>

#include "platform/fio/edit.h"
#include "platform/sys/sys.h"
#include "platform/win/win.h"
#include "startup/text/ftext.h"
#include "startup/text/strlib.h"
#include "startup/util/args.h"
#include "lorvix/cbk/callback.h"
#include "lorvix/cbk/store.h"
#include "lorvix/menu/menuparse.h"
#include "lorvix/menu/query.h"
#include "lorvix/start/lorvix.h"
#include "lorvix/tty/tty.h"
#include "lorvix/win/frontend.h"
#include "lorvix/win/pages.h"

namespace lorvix {
namespace {

namespace fio = platform::fio;

// A hang-up of the terminal ends a line-mode session as the end of its
// input does, through the exit item, so that the database keeps what was
// done: the standard input is made to end here (the read under way, or the
// next one, meets the end), which is all a signal may safely do.
void EndInputOnHangup(int) {
  const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  ::dup2(fd, 0);
  ::close(fd);
}
void WatchHangup() {
  struct sigaction now{};
  if (::sigaction(SIGHUP, nullptr, &now) != 0 || now.sa_handler == SIG_IGN) return;  // started immune: stays so
  struct sigaction act{};
  act.sa_handler = EndInputOnHangup;
  sigemptyset(&act.sa_mask);
  act.sa_flags = 0;  // a read under way returns
  ::sigaction(SIGHUP, &act, nullptr);
}

// A write to output that nobody reads any more (a pipe whose reader has
// ended, the display's connection once the display has gone) fails rather
// than ending the program on the spot with the database left open: a
// command file goes on to its end, the front end ends a session whose
// display is gone as EXIT does, and the database keeps what was done.
// Programs the session starts get the usual default back (RunShell,
// Spawn).
void SurviveLostOutput() { ::signal(SIGPIPE, SIG_IGN); }

std::string Trim(std::string_view t) { return std::string(strlib::Trimmed(t)); }

// The access time "dd-mm-yyyy hh:mm:ss".
std::string AccessTime(const platform::sys::LocalTime& t) {
  return fio::EditI(t.day, 2, 2) + "-" + fio::EditI(t.month, 2, 2) + "-" +
         fio::EditI(t.year, 4, 4) + " " + fio::EditI(t.hour, 2, 2) + ":" +
         fio::EditI(t.minute, 2, 2) + ":" + fio::EditI(t.second, 2, 2);
}

void PutOrUndefined(const char* ident, const std::string& text) {
  if (text.empty()) LxAiSetUndefined(ident);
  else LxAiPutTxt(ident, text.c_str());
}

void ReadInto(const char* ident, std::string& field) {
  if (LxAiIsKnown(ident) == 0) return;
  std::optional<std::string> t;
  if (LxAiGetTxt(ident, t) == 0 && t) field = *t;
}

MenuItem* FileButton(MenuItem* pull, const char* label, const char* act, const char* appState) {
  MenuItem* b = LxMenuItemNew(pull, static_cast<int>(ItemType::MenuButton));
  b->label = {label};
  LxMenuItemSetAttrib(b, static_cast<int>(Attr::ActTxt), AttrValue::Text(act));
  LxMenuItemSetAttrib(b, static_cast<int>(Attr::NoLog), AttrValue::Int(1));
  LxMenuItemSetAttrib(b, static_cast<int>(Attr::Graphics), AttrValue::Int(1));
  LxMenuItemSetAttrib(b, static_cast<int>(Attr::CbkAcc), AttrValue::Text("FileMenuCbk"));
  if (appState != nullptr) {
    LxMenuItemSetAttrib(b, static_cast<int>(Attr::IfAppState), AttrValue::List({appState}));
  }
  return b;
}

}  // namespace

void AIRGCB(int kind, invoka::Routine routine, std::string_view name) {
  const std::optional<std::string> key = strlib::TxtFromFixed(name);
  if (!key) {
    platform::sys::MessageBox("", "OUT OF MEMORY in AIRGCB\n");
    return;
  }
  if (invoka::InvokaRegister(routine, *key, kind) == -99) {
    platform::sys::MessageBox("", "OUT OF MEMORY when attempting to install " + *key + "\n");
  }
}

void LORVIXB(std::span<char> module, std::span<char> subtitle, std::span<char> version,
             std::span<char> update, std::span<char> fifth, std::span<char> date) {
  strlib::FillVersion({"LORVIXB", "QUELM User Interface Environment", "3.3-15", " ", " ",
                       "30-MAY-2011"},
                      module, subtitle, version, update, fifth, date);
}

void LxVersionCollect(bool system) {
  VersionRecord& v = startState.version;
  if (const invoka::Registration* r = invoka::InvokaLookup("VERSION_0");
      r != nullptr && std::holds_alternative<invoka::VersionRoutine>(r->routine)) {
    XSRSET();
    strlib::FText<20> module, version, update, date;
    strlib::FText<255> subtitle;
    strlib::FText<100> fifth;
    std::get<invoka::VersionRoutine>(r->routine)(module.span(), subtitle.span(), version.span(),
                                                  update.span(), fifth.span(), date.span());
    LxAiPutTxt("Module", Trim(module.view()).c_str());
    PutOrUndefined("Subtitle", Trim(subtitle.view().substr(0, 80)));
    LxAiPutTxt("Version ID", Trim(version.view()).c_str());
    LxAiPutTxt("Version Date", Trim(date.view()).c_str());
    PutOrUndefined("Impl Update", Trim(update.view()));
    if (system) {
      LxAiPutTxt("Access Time", AccessTime(platform::sys::Now()).c_str());
      LxAiPutTxt("Computer", platform::sys::HostName().substr(0, 25).c_str());
      LxAiPutTxt("Oper System", platform::sys::OsVersion().substr(0, 25).c_str());
      LxAiPutTxt("Installation", platform::sys::GetEnv("QUELM_HOME").value_or("").substr(0, 25).c_str());
      LxAiPutInt("CPU Id", platform::sys::ProcessorTypeNumber());
      LxAiPutTxt("User Name", platform::sys::LoginName().substr(0, 20).c_str());
    }
  } else if (const invoka::Registration* s = invoka::InvokaLookup("STARTUPINFO");
             s != nullptr && std::holds_alternative<invoka::TextIntRoutine2>(s->routine)) {
    XSRSET();
    std::string dummy;
    int status = 0;
    std::get<invoka::TextIntRoutine2>(s->routine)(dummy, status);
    if (status != 0) return;
  } else {
    v.title = startState.programName;
    return;
  }
  ReadInto("Module", v.module);
  ReadInto("Version ID", v.versionId);
  ReadInto("Version Date", v.versionDate);
  ReadInto("Subtitle", v.subtitle);
  ReadInto("Impl Update", v.implUpdate);
  ReadInto("Access Time", v.accessTime);
  ReadInto("Computer", v.computer);
  ReadInto("Oper System", v.operSystem);
  ReadInto("Installation", v.installation);
  if (LxAiIsKnown("CPU Id") != 0) LxAiGetInt("CPU Id", v.cpuId);
  ReadInto("User Name", v.userName);
  if (v.module.empty()) v.title = startState.programName;
  else v.title = v.versionId.empty() ? v.module : v.module + "  " + v.versionId;
}

void FileMenuCbk(const char* action, int& status) {
  status = 0;
  const std::string_view a = action != nullptr ? action : "";
  // Matched at the end, so that an ActTxt of the enclosing pull-down does
  // not hide the entry's own text.
  if (a.ends_with("Fil+Linemode+On+Acc")) {
    const strlib::TxtArray names = {std::string("NoLinemodeToolbar")};
    LxAiPutTvc("ClrAppState", names, 1);
  } else if (a.ends_with("Fil+Clipboard+On+Acc")) {
    const strlib::TxtArray names = {std::string("NoClipboardToolbar")};
    LxAiPutTvc("ClrAppState", names, 1);
  } else if (a.ends_with("Fil+Pri+Set+Acc")) {
    LxPrinterSetup(frontEnd.main);
  }
}

void LxFileMenuAdd(MenuItem* bar) {
  MenuItem* file = nullptr;
  for (auto& c : bar->children) {
    if (file == nullptr && c->itemType == ItemType::PullDown && !c->label.empty() &&
        c->label.front() == "File") {
      file = c.get();
    }
  }
  if (file != nullptr) {
    LxMenuItemNew(file, static_cast<int>(ItemType::Separator));
  } else {
    file = LxMenuItemNew(bar, static_cast<int>(ItemType::PullDown));
    file->label = {"File"};
    std::unique_ptr<MenuItem> owned = LxMenuUnlink(file);
    owned->parent = bar;
    bar->children.insert(bar->children.begin(), std::move(owned));
  }
  invoka::InvokaRegister(static_cast<invoka::Callback2>(FileMenuCbk), "FileMenuCbk",
                         invoka::kKindString);
  FileButton(file, "Select Printer...", "Fil+Pri+Set", nullptr);
  MenuItem* sep = LxMenuItemNew(file, static_cast<int>(ItemType::Separator));
  LxMenuItemSetAttrib(sep, static_cast<int>(Attr::IfAppState),
                      AttrValue::List({"NoLinemodeToolbar", "NoClipboardToolbar"}));
  FileButton(file, "Enable Command Line Input", "Fil+Linemode+On", "NoLinemodeToolbar");
  FileButton(file, "Show Clipboard Buttons", "Fil+Clipboard+On", "NoClipboardToolbar");
}

int LxInit(int count, const strlib::TxtArray& words) {
  SurviveLostOutput();
  StartState& s = startState;
  s.words = words;
  if (count > 0 && !words.empty() && words.front()) s.programPath = *words.front();
  int status = 0;
  // The window front end unless the interface named is LINE; a parent
  // program always talks to line mode.
  bool windowAsked = true;
  if (utilka::ArgIsGiven("INTERFACE") != 0) {
    const std::optional<std::string> mode = utilka::ArgGetText("INTERFACE", status);
    windowAsked = !(status == 0 && mode && strlib::TxtAbbrevMatch("LINE", *mode) != 0);
  }
  const bool netGiven = utilka::ArgIsGiven("PARENT-NETADDR") != 0;
  s.lineMode = !windowAsked || netGiven;
  // The parent link is configured only when address and node are both read;
  // the link itself stays empty in this program.
  if (s.lineMode && netGiven) {
    int st1 = 0, st2 = 0, st3 = 0;
    utilka::ArgGetInt("PARENT-NETADDR", st1);
    utilka::ArgGetText("PARENT-NETADDR", st2);
    utilka::ArgGetText("PARENT-NODE", st3);
    s.parentConnected = st1 == 0 && st2 == 0 && st3 == 0;
  }
  // Without a window system to show it (none built in, or no display) the
  // run is a line-mode run in every respect: a command file or a standard
  // input that is not a terminal tells its failures by the exit status.
  if (!s.lineMode) {
    std::string why;
    if (!platform::win::Open(why)) {
      s.windowUnavailable = why;
      s.lineMode = true;
    }
  }
  LxCbkRegisterBuiltins();
  LxVersionCollect(false);
  utilka::ArgReadFile(s.version.module.empty() ? nullptr : s.version.module.c_str());
  LxNumberFormats();
  LxSetCurrentState("None", false);
  LxSetAppFlags({"AlwaysActive"}, false);

  MenuItem* root = LxMenuItemAlloc(nullptr, ItemType::Root);
  menuTree.mainWindow = LxMenuItemAlloc(root, ItemType::MainWindow);
  MenuItem* bar = LxMenuParse(menuTree.mainWindow);
  menuTree.menuBar = bar;
  s.programName = root->programName;
  if (s.version.title.empty()) s.version.title = s.programName;
  LxCollectStateNames(root);
  LxHelpMenuAdd(bar);
  LxFileMenuAdd(bar);
  if (!s.words.empty()) s.words.front() = s.programName;
  const int rc = LxTtyInit();
  if (!s.lineMode) LxCreateMainWindow(s.programName);
  LxTtyPrintInit();
  s.initialised = true;
  return rc;
}

void LxStart(int, const strlib::TxtArray&) {
  if (!startState.initialised) {
    std::fputs("PROGRAMMING ERROR: LxInit has not been called before", stdout);
    std::fputs(" LxStart.\n", stdout);
    std::fflush(stdout);
    platform::sys::Exit(1);
  }
  if (startState.windowUnavailable) LxMsgShow(*startState.windowUnavailable + "; line mode is used.\n", 101);
  if (startState.mainWindowExists) {
    LxGuiMainLoop();
    LxExitProgram(0);
  }
  WatchHangup();
  LxTtyMainLoop();
  std::fflush(stdout);
  std::fputs("STARTUP ERROR: The event handler did not get control.\n", stderr);
  std::fflush(stderr);
  platform::sys::Exit(1);
}

void StartResetForTest() {
  startState = StartState{};
  msgList = MsgListState{};
  HelpResetForTest();
}

}  // namespace lorvix
