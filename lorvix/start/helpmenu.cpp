// The Help menu that the library appends to every program's menu bar, its
// built-in help texts, the version report of the Support entry, the status
// and manual entries, and the hidden Debug menu with its callback dialog.
//
// Every entry is a MenuButton with NoLog whose callback is registered by the
// library itself (kind 2).  The callbacks that tell entries apart by their
// action text look only at its end, so that an ActTxt of an enclosing
// pull-down does not hide the entry's own text.
//
// Web pages are not opened in this build: the entry reports the address it
// would open.  The status-list program is started without a shell, so no
// text of a module name or file can change the command.
#include <array>
#include <initializer_list>
#include <vector>

#include "startup/registry/invoka.h"
#include "startup/text/ftext.h"
#include "startup/text/strlib.h"
#include "startup/util/args.h"
#include "startup/util/install.h"
#include "lorvix/cbk/callback.h"
#include "lorvix/cbk/store.h"
#include "lorvix/menu/menu.h"
#include "lorvix/menu/query.h"
#include "lorvix/start/lorvix.h"
#include "lorvix/tty/calc.h"
#include "lorvix/tty/tty.h"
#include "lorvix/tty/ttyutil.h"

namespace lorvix {
namespace {

constexpr std::string_view kStatusModule = "STATUS";
constexpr std::string_view kLauncherModule = "QUELM MANAGER";
constexpr std::string_view kWebBase = "https://quelm.example/";

std::string_view Action(const char* action) { return action != nullptr ? action : ""; }

// Help lines; an empty one stays empty.
void AppendLines(std::initializer_list<std::string_view> lines) {
  for (std::string_view l : lines) LxMsgAppend(l.empty() ? std::string("\n") : LxHelpLine(l));
}

// A framed help text: heading, lines and closing rule, shown at level 100
// without owner.
void ShowText(std::string_view title, std::initializer_list<std::string_view> lines) {
  LxMsgAppend(LxHelpHeader(title));
  AppendLines(lines);
  LxMsgAppend(ttyutil::HelpClosing());
  LxMsgFlush(100, 0);
}

std::string Pad(std::string_view text, std::size_t width) {
  std::string s(text);
  if (s.size() < width) s.append(width - s.size(), ' ');
  return s;
}

// Characters outside the unreserved set of a web address are written as
// %XX, so that a module name cannot change the address.
std::string UrlPart(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string s;
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || c == '-' ||
        c == '_' || c == '.' || c == '~') {
      s += c;
    } else {
      s += '%';
      s += kHex[u >> 4];
      s += kHex[u & 15];
    }
  }
  return s;
}

bool GeneralPages() {
  const std::string& m = startState.version.module;
  return m.empty() || m == kStatusModule || m == kLauncherModule;
}

void OpenWebPage(const std::string& address) {
  LxMsgShow("Web address: " + address + "\n", 100);
}

MenuItem* Button(MenuItem* pull, const char* label, const char* act, const char* callback) {
  MenuItem* b = LxMenuItemNew(pull, static_cast<int>(ItemType::MenuButton));
  if (b == nullptr) return nullptr;
  b->label = {label};
  LxMenuItemSetAttrib(b, static_cast<int>(Attr::ActTxt), AttrValue::Text(act));
  LxMenuItemSetAttrib(b, static_cast<int>(Attr::NoLog), AttrValue::Int(1));
  LxMenuItemSetAttrib(b, static_cast<int>(Attr::CbkAcc), AttrValue::Text(callback));
  return b;
}

MenuItem* PullDown(MenuItem* parent, const char* label, const char* act, const char* prompt) {
  MenuItem* p = LxMenuItemNew(parent, static_cast<int>(ItemType::PullDown));
  if (p == nullptr) return nullptr;
  p->label = {label};
  LxMenuItemSetAttrib(p, static_cast<int>(Attr::ActTxt), AttrValue::Text(act));
  if (prompt != nullptr) {
    LxMenuItemSetAttrib(p, static_cast<int>(Attr::Prompt), AttrValue::List({prompt}));
  }
  return p;
}

MenuItem* ChildLabelled(MenuItem* bar, std::string_view label) {
  for (auto& c : bar->children) {
    if (!c->label.empty() && strlib::TxtEqualNoCase(c->label.front(), label) != 0) return c.get();
  }
  return nullptr;
}

struct HelpCallback {
  const char* name;
  invoka::Callback2 routine;
};
constexpr std::array<HelpCallback, 16> kCallbacks = {{
    {"HelpQuelmCbk", HelpQuelmCbk},         {"HelpAboutCbk", HelpAboutCbk},
    {"HelpOverAllCbk", HelpOverAllCbk},     {"HelpSupportCbk", HelpSupportCbk},
    {"LxHelpStatusCbk", LxHelpStatusCbk},   {"HelpCIFCbk", HelpCIFCbk},
    {"HelpLineCommCbk", HelpLineCommCbk},   {"HelpLineDefCbk", HelpLineDefCbk},
    {"HelpLineSelCbk", HelpLineSelCbk},     {"HelpLineOtherCbk", HelpLineOtherCbk},
    {"HelpProgOverCbk", HelpProgOverCbk},   {"HelpProgExprCbk", HelpProgExprCbk},
    {"HelpProgBuiltinCbk", HelpProgBuiltinCbk}, {"HelpProgVarCbk", HelpProgVarCbk},
    {"LxDebugVisCbk", LxDebugVisCbk},       {"LxDebugCbkCbk", LxDebugCbkCbk},
}};

// The help file named at start: the HELPFILE argument, else the program
// path (cut at ".exe") followed by ".hlp".
void HelpFileFromArguments() {
  if (utilka::ArgIsGiven("HELPFILE") != 0) {
    int status = 0;
    const std::optional<std::string> name = utilka::ArgGetText("HELPFILE", status);
    if (status == 0 && name && LxHelpSetFile(*name) != 0) return;
  }
  std::string path = startState.programPath;
  if (path.empty()) return;
  if (path.size() >= 8) {
    const std::optional<std::string> lower = strlib::TxtLowerDup(path);
    if (lower) {
      if (const std::size_t at = lower->find(".exe"); at != std::string::npos) path.resize(at);
    }
  }
  LxHelpSetFile(path + ".hlp");
}

// The three debug switches and their texts, in dialog order.
struct DebugSwitch {
  const char* ident;
  std::initializer_list<const char*> texts;
  const char* putFailed;
  const char* getFailed;
  const char* changed;
};
const DebugSwitch kSwitches[] = {
    {"Header", {"Off", "Error", "All"}, "Cannot set default Header value\n",
     "Cannot get Header value\n", "Setting Callback Header Debug option to: "},
    {"XSPr", {"Off", "Error", "All"}, "Cannot set default XS print switch\n",
     "Cannot get XS print switch\n", "Setting XS print switch to: "},
    {"Buffer", {"Off", "From Lorvix", "To Lorvix", "All"},
     "Cannot set default data buffer dump switch\n", "Cannot get data buffer dump switch\n",
     "Setting data buffer dump switch to: "},
};

int& SwitchValue(int which) {
  switch (which) {
    case 0: return callbackState.traceLevel;
    case 1: return valueStore.printSwitch;
    default: return valueStore.dumpSwitch;
  }
}

// The window of the Debug menu's callback dialog, the owner of its
// messages; 0 when it has none.
long DebugDialogWindow() {
  std::vector<const MenuItem*> open;
  if (helpState.debugMenu != nullptr) open.push_back(helpState.debugMenu);
  while (!open.empty()) {
    const MenuItem* n = open.back();
    open.pop_back();
    if (n->itemType == ItemType::DialogBox && n->cbkUpd == "LxDebugCbkCbk") return n->window;
    for (const auto& c : n->children) open.push_back(c.get());
  }
  return 0;
}

const char* SwitchText(const DebugSwitch& s, int value) {
  if (value < 0 || value >= static_cast<int>(s.texts.size())) value = 0;
  return s.texts.begin()[value];
}

}  // namespace

// ---- the Help menu -------------------------------------------------------------

void LxHelpMenuAdd(MenuItem* bar) {
  // An item's help in line mode shows its help-file topics through this.
  tty.showHelpKeys = LxHelpShow;
  for (const HelpCallback& c : kCallbacks) {
    invoka::InvokaRegister(c.routine, c.name, invoka::kKindString);
  }
  HelpFileFromArguments();
  if (bar != nullptr) {
    MenuItem* help = ChildLabelled(bar, "Help");
    if (help == nullptr) help = PullDown(bar, "Help", "Hlp", nullptr);
    if (help != nullptr && help->itemType == ItemType::PullDown) {
      const bool statusProgram = startState.version.module == kStatusModule;
      Button(help, "About QUELM", "+Que", "HelpQuelmCbk");
      Button(help, "About Help", "+Abo", "HelpAboutCbk");
      if ((helpState.path && !bar->helpKey.empty()) || bar->cbkHlp) {
        Button(help, "Overall", "+Ove", "HelpOverAllCbk");
      }
      Button(help, "Support", "+Sup", "HelpSupportCbk");
      Button(help, "User Manuals on web", "+Man+Web", "LxHelpStatusCbk");
      Button(help, "Status Lists on web", "+Sta+Web", "LxHelpStatusCbk");
      if (!statusProgram) Button(help, "Status List program", "+Sta+Run", "LxHelpStatusCbk");
      Button(help, "Command Input File", "+CIF", "HelpCIFCbk");
      if (MenuItem* line = PullDown(help, "Line Mode", "+Lin", "Line Mode Help")) {
        Button(line, "Commands", "+Com", "HelpLineCommCbk");
        Button(line, "Defaults", "+Def", "HelpLineDefCbk");
        Button(line, "Selecting", "+Sel", "HelpLineSelCbk");
        Button(line, "Other facilities", "+Oth", "HelpLineOtherCbk");
      }
      if (!statusProgram) {
        if (MenuItem* prog = PullDown(help, "Programming Mode", "+Pro", "Programming Mode Help")) {
          Button(prog, "Overview", "+Ove", "HelpProgOverCbk");
          Button(prog, "Expressions", "+Exp", "HelpProgExprCbk");
          Button(prog, "Built In", "+Blt", "HelpProgBuiltinCbk");
          Button(prog, "Variables", "+Var", "HelpProgVarCbk");
        }
      }
    }
    LxDebugMenuFind(bar);
  }
  if (!startState.programName.empty()) LxHelpSetFile(startState.programName + ".hlp");
}

void LxDebugMenuFind(MenuItem* bar) {
  MenuItem* debug = bar != nullptr ? ChildLabelled(bar, "Debug") : nullptr;
  helpState.debugMenu = debug != nullptr && debug->itemType == ItemType::PullDown ? debug : nullptr;
}

// ---- version report ----------------------------------------------------------------

void LxHelpVersionReport() {
  // Every registered number up to 99 is listed: the program's libraries do
  // not use every number, so a gap does not end the list.
  bool headed = false;
  for (int n = 0; n <= 99; ++n) {
    const std::string name = "VERSION_" + strlib::TxtFromInt(n).value_or("");
    if (invoka::InvokaLookup(name) == nullptr) continue;
    if (n == 0) {
      LxVersionCollect(true);
      const VersionRecord& v = startState.version;
      if (v.module.empty() || v.versionId.empty()) continue;
      LxMsgAppend("Program          :  " + v.module + "  " + v.versionId + "\n");
      if (!v.implUpdate.empty()) LxMsgAppend("Impl. update     :  " + v.implUpdate + "\n");
      if (!v.versionDate.empty()) LxMsgAppend("Program date     :  " + v.versionDate + "\n");
      if (!v.accessTime.empty()) LxMsgAppend("Access time      :  " + v.accessTime + "\n");
      if (!v.installation.empty()) LxMsgAppend("Installation     :  " + v.installation + "\n");
      if (!v.operSystem.empty()) LxMsgAppend("Operating system :  " + v.operSystem + "\n");
      if (!v.computer.empty()) LxMsgAppend("Computer         :  " + v.computer + "\n");
      LxMsgAppend("CPU id           :  " + strlib::TxtFromInt(v.cpuId).value_or("0") + "\n");
      continue;
    }
    if (!headed) {
      LxMsgAppend("\n\nLibrary      Version      Date               Implementation update\n");
      headed = true;
    }
    strlib::FText<20> module, version, update, date;
    strlib::FText<255> subtitle;
    strlib::FText<100> fifth;
    invoka::InvokaVersionTexts(name, module.span(), subtitle.span(), version.span(),
                               update.span(), fifth.span(), date.span());
    const std::string m = std::string(module.trimmed());
    const std::string v = std::string(version.trimmed());
    const std::string d = std::string(date.trimmed());
    const std::string u = std::string(update.trimmed());
    if (m.empty() || v.empty() || d.empty()) continue;
    std::string line = Pad(m, 12) + " " + Pad(v, 12) + " " + Pad(d, 17);
    if (!u.empty() && u != "NONE") line += "  " + u;
    LxMsgAppend(line + "\n");
  }
}

// ---- help callbacks ----------------------------------------------------------------

void HelpQuelmCbk(const char*, int& status) {
  status = 0;
  ShowText("About Quelm",
           {"QUELM is a family of programs for the analysis of offshore and",
            "onshore structures: modelling, structural analysis, wave and wind",
            "loads, and the post-processing of their results.  The programs",
            "share one user interface, one form of command input and journal",
            "files, and one set of results files, so that a model built with",
            "one program can be used by the others."});
}

void HelpAboutCbk(const char*, int& status) {
  status = 0;
  LxMsgAppend(LxHelpHeader("About Help"));
  AppendLines({"The Help menu holds these entries:",
               "About QUELM          the family of programs",
               "About Help           this text",
               "Overall              the help of this program, when it has one",
               "Support              how to reach support, and the program versions",
               "User Manuals on web  where the user manual of the program is found",
               "Status Lists on web  where the status list of the program is found",
               "Status List program  starts the status-list program",
               "Command Input File   how commands are read from files",
               "Line Mode            how commands are typed",
               "Programming Mode     how numbers are computed in commands"});
  if (LxHelpRequesterMode() == 0) {
    AppendLines({"", "Context-sensitive help with the mouse: press F1 on a field or a",
                 "button, or use the Help button of a dialog box."});
  }
  AppendLines({"", "Context-sensitive help in line mode: type ? to see the",
               "alternatives or the value wanted, ?? or HELP for more help."});
  LxMsgAppend(ttyutil::HelpClosing());
  LxMsgFlush(100, 0);
}

void HelpOverAllCbk(const char*, int& status) {
  status = 0;
  MenuItem* bar = menuTree.menuBar;
  if (bar == nullptr) return;
  // The item help shows the bar's help-file topics, then its help callback.
  LxItemHelp(1, bar);
}

void HelpSupportCbk(const char*, int& status) {
  status = 0;
  LxMsgAppend(LxHelpHeader("Support"));
  AppendLines({"Questions and reports of faults go to the support of the QUELM",
               "programs.  Please state the program and version shown below",
               "and, where possible, send the command input that shows the fault.", ""});
  LxHelpVersionReport();
  AppendLines({"", "Program updates and the documentation of every program are found",
               "on the QUELM web pages (see Help: User Manuals on web)."});
  LxMsgAppend(ttyutil::HelpClosing());
  LxMsgFlush(100, 0);
}

void HelpCIFCbk(const char*, int& status) {
  status = 0;
  ShowText("Command Input Files",
           {"A command input file holds line-mode input exactly as it would be",
            "typed.  A journal file is such a file.",
            "",
            "@ name      read commands from the file (default extension .JNL)",
            "@ name n    read only the next n lines of the file",
            "@ n         read the next n lines of the open files",
            "@           continue reading the open files",
            "@?          list the open command input files",
            "@..         close the innermost command input file",
            "",
            "A file may open another file; it is read first.  A file cannot be",
            "read recursively.  Lines read from a file are echoed, and the",
            "commands they give are written to the journal as typed commands."});
}

// The Line Mode entries show the pages of the general line-mode help.
void HelpLineCommCbk(const char*, int& status) {
  status = 0;
  LxTtyHelpLineMode(1);
}

void HelpLineDefCbk(const char*, int& status) {
  status = 0;
  LxTtyHelpLineMode(2);
}

void HelpLineSelCbk(const char*, int& status) {
  status = 0;
  LxTtyHelpLineMode(3);
}

void HelpLineOtherCbk(const char*, int& status) {
  status = 0;
  LxTtyHelpLineMode(4);
}

void HelpProgOverCbk(const char*, int& status) {
  status = 0;
  ShowText("Programming mode",
           {"A $ sign enters programming mode and the next $ sign leaves it (or",
            "the end of the line).  What is between is a program: it may assign",
            "variables, show values and compute numbers, which take the place of",
            "the program in the command, e.g.  $2*PI$",
            "",
            "See also Expressions, Built In and Variables in this menu."});
}

void HelpProgExprCbk(const char*, int& status) {
  status = 0;
  ShowText("Programming mode - Expressions",
           {"Operators:  +  -  *  /  and  ** (exponentiation)",
            "Parentheses group parts of an expression:  (a+b)*c",
            "Assignment:  name = expression",
            "? item or show item  gives information on an item or a value",
            "",
            "Examples:",
            "  $x = 2.5$       defines the variable x",
            "  $(2+x)/exp(x)$  gives a number to the command",
            "  $? x*2$         shows the value of x*2"});
}

// The lists of the builtin tables and of the variables come from
// programming mode itself.
void HelpProgBuiltinCbk(const char*, int& status) {
  status = 0;
  LxMsgAppend(LxHelpHeader("Programming mode - Builtin facilities"));
  const char* heads[] = {"Constants:", "Functions:", "Procedures:"};
  for (int page = 0; page < 3; ++page) {
    LxMsgAppend(LxHelpLine(heads[page]));
    LxCalcHelpPage(page);
  }
  LxMsgAppend(ttyutil::HelpClosing());
  LxMsgFlush(100, 0);
}

void HelpProgVarCbk(const char*, int& status) {
  status = 0;
  LxMsgAppend(LxHelpHeader("Programming mode - Variables"));
  LxCalcHelpPage(3);
  LxMsgAppend(ttyutil::HelpClosing());
  LxMsgFlush(100, 0);
}

void LxHelpStatusCbk(const char* action, int& status) {
  status = 0;
  const std::string_view a = Action(action);
  const std::string& module = startState.version.module;
  if (a.ends_with("+Sta+Run+Acc")) {
    LxMsgShow("Starting status list program...\n", 100);
    int started = 1;
    utilka::AuxStatusList(started);
    if (started != 0) {
      LxMsgShow("Cannot find status list program\n", 102);
      status = 1;
    }
  } else if (a.ends_with("+Sta+Web+Acc")) {
    LxMsgShow("Starting web browser to read status list ...\n", 100);
    OpenWebPage(std::string(kWebBase) + "status/" +
                (GeneralPages() ? std::string("index.html") : UrlPart(module) + ".html"));
  } else if (a.ends_with("+Man+Web+Acc")) {
    LxMsgShow("Starting web browser to locate user manual ...\n", 100);
    OpenWebPage(std::string(kWebBase) + "manuals/" +
                (GeneralPages() ? std::string("index.html") : UrlPart(module) + "_UM.pdf"));
  }
}

// ---- the Debug menu ------------------------------------------------------------------

void LxDebugVisCbk(const char* action, int& status) {
  const std::string_view a = Action(action);
  MenuItem* debug = helpState.debugMenu;
  int obsolete = -1;
  if (a.ends_with("Dbg+Vis+Acc")) obsolete = 0;
  else if (a.ends_with("Dbg+Hid+Acc")) obsolete = 1;
  if (debug == nullptr || obsolete < 0) {
    status = 1;
    return;
  }
  status = 0;
  if (debug->obsolete != obsolete) {
    debug->obsolete = obsolete;
    LxRebuildMenus();
  }
}

void LxDebugCbkCbk(const char* action, int& status) {
  status = 0;
  const std::string_view a = Action(action);
  if (a.ends_with("Dbg+Cbk+Upd")) {
    for (int i = 0; i < 3; ++i) {
      const DebugSwitch& s = kSwitches[i];
      if (LxAiPutTxt(s.ident, SwitchText(s, SwitchValue(i))) != 0) {
        LxMsgShow(s.putFailed, 101, DebugDialogWindow());
      }
    }
    return;
  }
  if (a.ends_with("Dbg+Cbk+Acc")) {
    for (int i = 0; i < 3; ++i) {
      const DebugSwitch& s = kSwitches[i];
      std::optional<std::string> text;
      const int code = LxAiGetTxt(s.ident, text);
      // An option not given (line mode with Select) keeps its switch.
      if (code == 1) continue;
      if (code != 0) {
        LxMsgShow(s.getFailed, 102);
        continue;
      }
      int value = 0;
      for (int k = 0; k < static_cast<int>(s.texts.size()); ++k) {
        if (text && *text == s.texts.begin()[k]) value = k;
      }
      if (value == SwitchValue(i)) continue;
      SwitchValue(i) = value;
      LxMsgShow(std::string(s.changed) + SwitchText(s, value) + "\n", 100);
    }
    return;
  }
  LxMsgShow(std::string("LxDebugCbkCbk called with ") +
                (action != nullptr ? "illegal Action: " + std::string(a) : "NULL Action text") +
                "\n",
            102);
  status = 1;
}

}  // namespace lorvix
