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
#include <span>
#include <string>
#include <string_view>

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
  int lastLevelCode = -999;  // the last code given to LxMsgLevel
};
inline MsgListState msgList;

// Every shared area of the library start back to its first state; tests only.
void StartResetForTest();

}  // namespace lorvix
