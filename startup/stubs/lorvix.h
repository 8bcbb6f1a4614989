// The user-interface library's entries that the program frame calls, in a
// line-mode port: the message list writes information, warnings, help and
// plain output to the standard output and errors to the standard error, and
// copies every flush to the message log.  LxInit and LxStart only record
// their calls.  The user-interface library replaces this file.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "startup/registry/invoka.h"
#include "startup/text/txtconv.h"

namespace lorvix {

void AIRGCB(int kind, invoka::Routine routine, std::string_view name);
void LORVIXB(std::span<char> module, std::span<char> subtitle, std::span<char> version,
             std::span<char> update, std::span<char> fifth, std::span<char> date);
void LxSetInstance(long instance);
int LxInit(int count, const strlib::TxtArray& words);
void LxStart(int count, const strlib::TxtArray& words);

int LxMsgAppend(strlib::TxtRef text);
void LxMsgClear();
void LxMsgFlush(int level, long owner);
void LxMsgLevel(int code);
void LxMsgSetDevice(int code);
int LxMsgRestoreDevice();
// 0 when there is no print window (always, in line mode).
int LxTextWinPrint(strlib::TxtRef text);
// 0 abort, 1 continue, 2 stop; line mode goes on.
int LxPrintPageEnd();
// Print switch of the value store.
void XSPRSW(int value);

struct LinePortState {
  std::vector<std::string> pending;
  int device = -1;
  int savedDevice = -1;
  long owner = 0;
  long instance = 0;
  int printSwitch = 0;
  int lastLevelCode = -999;  // the last code given to LxMsgLevel
};
inline LinePortState linePort;
void ResetForTest();

}  // namespace lorvix

namespace lorvix {
// Version routine of the process communication module.
void VERSION_20(std::span<char> module, std::span<char> subtitle, std::span<char> version,
                std::span<char> update, std::span<char> fifth, std::span<char> date);
}  // namespace lorvix
