// LORVIX, the user-interface library: its front door.
//
// The application registers its callbacks by name (AIRGCB), then calls
// LxInit, which reads the start-up arguments, collects the version data and
// builds the menu tree from the menu description, and LxStart, which hands
// control to the main loop and never returns.  The message list here is the
// one road by which every part of the library reports to the user: texts are
// appended, then flushed together at a level.
#pragma once

#include <cstdio>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "startup/registry/invoka.h"
#include "startup/text/txtconv.h"

namespace lorvix {

struct MenuItem;

// ---- registration and version ---------------------------------------------
void AIRGCB(int kind, invoka::Routine routine, std::string_view name);
void LORVIXB(std::span<char> module, std::span<char> subtitle, std::span<char> version,
             std::span<char> update, std::span<char> fifth, std::span<char> date);

// ---- start ------------------------------------------------------------------
int LxInit(int count, const strlib::TxtArray& words);
[[noreturn]] void LxStart(int count, const strlib::TxtArray& words);
// Built-in callback of the library's File menu entries.
void FileMenuCbk(const char* action, int& status);

// The version record that LxInit collects.
struct VersionRecord {
  std::string module, versionId, versionDate, subtitle, implUpdate, accessTime, computer,
      operSystem, installation, userName;
  int cpuId = 0;
  std::string title;  // module, two blanks, version; else the program name
};

struct StartState {
  bool lineMode = false;
  // The window interface was asked for (an /INTERFACE other than LINE) but
  // cannot be shown, for this reason: the run is in line mode, as if line
  // mode were asked for.
  std::optional<std::string> windowUnavailable;
  bool parentConnected = false;
  bool initialised = false;
  bool mainWindowExists = false;  // the window front end sets it
  std::string programPath;
  std::string programName;
  VersionRecord version;
  strlib::TxtArray words;  // the command-line words, the first replaced
};
inline StartState startState;

// Version data: with `system` the access time, computer, system, installation,
// processor and user are collected as well.
void LxVersionCollect(bool system);
// The library's entries in the File pull-down of the main menu bar.
void LxFileMenuAdd(MenuItem* menuBar);

// ---- message list -----------------------------------------------------------
int LxMsgAppend(strlib::TxtRef text);
void LxMsgNewlines(int n);
void LxMsgClear();
void LxMsgFlush(int level, long owner);
void LxMsgLevel(int code);
void LxMsgSetOwner(long window);
void LxMsgSetDevice(int code);
int LxMsgRestoreDevice();
using MsgHook = void (*)(int device, const std::string& text);
void LxMsgSetHook(MsgHook hook);
// The message library's output (notika::MsgSetOutput): level -1 appends the
// line without its trailing white space; a level code shows what is pending
// on DEVICE; a level below -1 is ignored.
void LxMsgOutput(int level, int device, std::string_view text);
// Append and flush in one step.
void LxMsgShow(std::string_view text, int level, long owner = 0);

struct MsgListState {
  std::deque<std::string> pending;
  // Line-mode streams by level: 100 and 110, 101, 102, 200.
  std::FILE* streamInfo = nullptr;
  std::FILE* streamWarn = nullptr;
  std::FILE* streamError = nullptr;
  std::FILE* streamPlain = nullptr;
  long owner = 0;
  int device = -1;
  int savedDevice = -1;
  MsgHook hook = nullptr;
  // The window front end's output of a flushed message (level, owner,
  // text); it takes every message while the main window exists.
  int (*windowOutput)(int level, long owner, const std::string& text) = nullptr;
  int lastLevelCode = -999;  // the last code given to LxMsgLevel
};
inline MsgListState msgList;

// ---- help file, Help menu and Debug menu ------------------------------------
// The help file is plain text of keyed topics: a line "..KEY..name" opens a
// topic, the lines up to the next such line belong to it, lines before the
// first key and lines beginning with "%" are dropped.  Inside a topic a line
// beginning with ".." is a directive: "..ONLYLINE.." and "..ONLYGRAPHICS.."
// limit the following lines to line mode or to window mode, "..ONLYOFF.."
// shows them in both (the mode every topic starts in), "..NO MORE.." sets the
// no-more mark, "..HEADER.." and "..SUBHEADER.." print a heading with the
// rest of the line as title; other ".." lines are ignored.  Every other line
// is text, shown indented by five blanks.  All help goes through the message
// list at level 100 without owner.

struct HelpTopic {
  std::string key;
  std::vector<std::string> lines;
};

struct HelpState {
  std::optional<std::string> path;  // set once
  bool read = false;
  std::vector<HelpTopic> topics;
  int sectionMode = 0;    // 0 off, 1 line mode only, 2 window mode only
  int requesterMode = 1;  // 0 window mode, 1 line mode
  bool noMore = false;
  MenuItem* debugMenu = nullptr;  // the Debug pull-down of the menu bar
};
inline HelpState helpState;
void HelpResetForTest();

// 2 when a help file is already set, 1 set now, 0 no such file (the name is
// tried as it is, then under "/quelm/etc/" and "/usr/users/quelm/etc/").
int LxHelpSetFile(std::string_view name);
// Shows the topics whose key is among `keys`; 0 when one matched, 1 when
// none did or the help file cannot be read.
int LxHelpShow(int requesterMode, const std::vector<std::string>& keys);
// The topics named by the item's HelpKey; 1 when it names none that exist.
int LxHelpItem(const MenuItem* item, int requesterMode);
// 1 in line mode, 0 when the window front end runs.
int LxHelpRequesterMode();
// Help-text layout: a heading centred between dashes up to column 70 (an
// empty line and 70 dashes without title), a sub-heading, a text line.
std::string LxHelpHeader(std::string_view title);
std::string LxHelpSubHeader(std::string_view title);
std::string LxHelpLine(std::string_view text);
// The Support entry's list of program and library versions.
void LxHelpVersionReport();
// Help pull-down, Debug pull-down look-up and the help file's start-up
// names, all after the menu description was parsed.
void LxHelpMenuAdd(MenuItem* menuBar);
void LxDebugMenuFind(MenuItem* menuBar);

// The library's help and debug callbacks (kind 2).
void HelpQuelmCbk(const char* action, int& status);
void HelpAboutCbk(const char* action, int& status);
void HelpOverAllCbk(const char* action, int& status);
void HelpSupportCbk(const char* action, int& status);
void HelpCIFCbk(const char* action, int& status);
void LxHelpStatusCbk(const char* action, int& status);
void HelpLineCommCbk(const char* action, int& status);
void HelpLineDefCbk(const char* action, int& status);
void HelpLineSelCbk(const char* action, int& status);
void HelpLineOtherCbk(const char* action, int& status);
void HelpProgOverCbk(const char* action, int& status);
void HelpProgExprCbk(const char* action, int& status);
void HelpProgBuiltinCbk(const char* action, int& status);
void HelpProgVarCbk(const char* action, int& status);
void LxDebugVisCbk(const char* action, int& status);
void LxDebugCbkCbk(const char* action, int& status);

// Every shared area of the library start back to its first state; tests only.
void StartResetForTest();

// ---- the program's instance (line mode) ---------------------------------------
void LxSetInstance(long instance);

// The instance the program handed to LxSetInstance.
struct LinePortState {
  long instance = 0;
};
inline LinePortState linePort;
// The instance and the library start's areas back to the start.
void LinePortResetForTest();

}  // namespace lorvix
