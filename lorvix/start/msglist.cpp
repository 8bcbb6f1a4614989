// The message list: texts pending until a flush shows them together, in
// line mode on the stream of their level, and copied to the message log.
#include <cstdio>

#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "lorvix/start/lorvix.h"

namespace lorvix {
namespace {

// Filled at the first flush that has text, since a fresh MsgListState holds null streams. Only
// streamInfo is tested, so the four are always set together here.
void Streams() {
  MsgListState& m = msgList;
  if (m.streamInfo != nullptr) return;
  m.streamInfo = stdout;
  m.streamWarn = stdout;
  m.streamError = stderr;
  m.streamPlain = stdout;
}

}  // namespace

// A null text counts as success and adds nothing; 0 comes back only when memory runs out.
int LxMsgAppend(strlib::TxtRef text) {
  if (text.null()) return 1;
  try {
    msgList.pending.emplace_back(text.view());
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return 1;
}

void LxMsgNewlines(int n) {
  if (n >= 1) LxMsgAppend(std::string(static_cast<std::size_t>(n), '\n'));
}

void LxMsgClear() { msgList.pending.clear(); }

// The owner window matters only to the message boxes of a window front end.
void LxMsgFlush(int level, long owner) {
  std::string text;
  for (const std::string& t : msgList.pending) text += t;
  // Emptied before any output, so text that the hook or the window output appends starts a new
  // list.
  msgList.pending.clear();
  if (text.empty()) return;
  Streams();
  std::FILE* stream = nullptr;
  if (!startState.mainWindowExists) {
    switch (level) {
      case 100: case 110: stream = msgList.streamInfo; break;
      case 101: stream = msgList.streamWarn; break;
      case 102: stream = msgList.streamError; break;
      case 200: stream = msgList.streamPlain; break;
      // In line mode such a level prints nothing, yet the text still reaches the log and the hook.
      default: break;
    }
  }
  if (stream != nullptr) {
    // Flushing the other stream first keeps earlier output ahead of this text when both go to one
    // terminal.
    std::fflush(stream == stderr ? stdout : stderr);
    std::fputs(text.c_str(), stream);
    std::fflush(stream);
  }
  if (startState.mainWindowExists && msgList.windowOutput != nullptr) msgList.windowOutput(level, owner, text);
  notika::MSGLOG(text);
  if (msgList.device >= 0 && msgList.hook != nullptr) msgList.hook(msgList.device, text);
}

// Code 1 flushes at 101 without owner, code 101 at the same level with the stored owner. Any other
// code, such as 200, is only recorded and the texts stay pending.
void LxMsgLevel(int code) {
  msgList.lastLevelCode = code;
  switch (code) {
    case 0: case 1: case 2: LxMsgFlush(100 + code, 0); break;
    case 100: case 101: case 102: case 110: LxMsgFlush(code, msgList.owner); break;
    default: break;
  }
}

void LxMsgSetOwner(long window) { msgList.owner = window; }

// One earlier device is kept: from -1, setting 3 and then 5 saves 3.
void LxMsgSetDevice(int code) {
  msgList.savedDevice = msgList.device;
  msgList.device = code;
}

int LxMsgRestoreDevice() {
  msgList.device = msgList.savedDevice;
  return msgList.device;
}

void LxMsgOutput(int level, int device, std::string_view text) {
  if (level < -1) return;
  if (level == -1) {
    LxMsgAppend(std::string(strlib::TrimmedLine(text)) + "\n");
    return;
  }
  LxMsgSetDevice(device);
  LxMsgLevel(level);
  LxMsgRestoreDevice();
}

void LxMsgSetHook(MsgHook hook) { msgList.hook = hook; }

void LxMsgShow(std::string_view text, int level, long owner) {
  LxMsgAppend(text);
  LxMsgFlush(level, owner);
}

}  // namespace lorvix
