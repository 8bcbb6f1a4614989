// Line-mode port of the user-interface library's message list, its
// registration entry, and stand-ins for its start.  The user-interface
// library replaces this file.
#include "startup/stubs/lorvix.h"

#include <cstdio>
#include <string>

#include "platform/sys/sys.h"
#include "startup/msg/notika.h"
#include "startup/stubs/record.h"

namespace lorvix {

void ResetForTest() { linePort = LinePortState{}; }

void AIRGCB(int kind, invoka::Routine routine, std::string_view name) {
  const std::optional<std::string> key = strlib::TxtFromFixed(name);
  if (!key) {
    platform::sys::MessageBox("", "OUT OF MEMORY in AIRGCB");
    return;
  }
  if (invoka::InvokaRegister(routine, *key, kind) == -99) {
    platform::sys::MessageBox("", "OUT OF MEMORY when attempting to install " + *key);
  }
}

void LORVIXB(std::span<char> module, std::span<char> subtitle, std::span<char> version,
             std::span<char> update, std::span<char> fifth, std::span<char> date) {
  stubs::FillVersion({"LORVIXB", "LORVIXB", "QUELM User Interface Environment", "3.3-15", ""},
                     module, subtitle, version, update, fifth, date);
}

void VERSION_20(std::span<char> module, std::span<char> subtitle, std::span<char> version,
                std::span<char> update, std::span<char> fifth, std::span<char> date) {
  stubs::FillVersion({"VERSION_20", "KOMULINK", "", "", ""}, module, subtitle, version, update,
                     fifth, date);
}

void LxSetInstance(long instance) {
  linePort.instance = instance;
  stubs::RecordCall("LxSetInstance");
}

int LxInit(int count, const strlib::TxtArray& words) {
  (void)words;
  stubs::RecordCall("LxInit(" + std::to_string(count) + ")");
  return 0;
}

void LxStart(int count, const strlib::TxtArray& words) {
  (void)words;
  stubs::RecordCall("LxStart(" + std::to_string(count) + ")");
}

int LxMsgAppend(strlib::TxtRef text) {
  if (text.null()) return 1;
  linePort.pending.emplace_back(text.view());
  return 1;
}

void LxMsgClear() { linePort.pending.clear(); }

// Line mode: the joined text goes to the stream of its level, and every
// flush that shows something is copied to the message log.
void LxMsgFlush(int level, long owner) {
  (void)owner;
  std::string text;
  for (const std::string& t : linePort.pending) text += t;
  linePort.pending.clear();
  if (text.empty()) return;
  std::FILE* stream = nullptr;
  switch (level) {
    case 100: case 101: case 110: case 200: stream = stdout; break;
    case 102: stream = stderr; break;
    default: break;
  }
  if (stream != nullptr) {
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fflush(stream);
  }
  notika::MSGLOG(text);
}

void LxMsgLevel(int code) {
  linePort.lastLevelCode = code;
  switch (code) {
    case 0: case 1: case 2: LxMsgFlush(100 + code, 0); break;
    case 100: case 101: case 102: case 110: LxMsgFlush(code, linePort.owner); break;
    default: break;
  }
}

void LxMsgSetDevice(int code) {
  linePort.savedDevice = linePort.device;
  linePort.device = code;
}

int LxMsgRestoreDevice() {
  linePort.device = linePort.savedDevice;
  return linePort.device;
}

int LxTextWinPrint(strlib::TxtRef text) {
  (void)text;
  return 0;
}

int LxPrintPageEnd() { return 1; }

void XSPRSW(int value) {
  linePort.printSwitch = value;
  stubs::RecordCall("XSPRSW(" + std::to_string(value) + ")");
}

}  // namespace lorvix
