// Command input files: text files of line-mode input, journals included,
// read with the "@" forms.  Open files form a stack; a file opened while
// another is read is read first.  A file stays open until its end is read or
// "@.." closes it, so that "@" alone, or with a count, continues it later.
#include <cstdlib>
#include <climits>

#include "startup/text/strlib.h"
#include "lorvix/cbk/numtext.h"
#include "lorvix/link/link.h"
#include "lorvix/menu/startup_dialog.h"
#include "lorvix/start/lorvix.h"
#include "lorvix/tty/tty.h"

namespace lorvix {
namespace {

void Say(const std::string& text, int level) {
  LxMsgAppend(text);
  LxMsgFlush(level, 0);
}

void ClearRun() {
  for (CmdFile& f : cmdFiles.files) f.openedThisRun = false;
  cmdFiles.lineLimit = 0;
  cmdFiles.restarts = 0;
}

bool HasExtension(const std::string& name) {
  const std::size_t slash = name.find_last_of("/\\");
  const std::size_t dot = name.rfind('.');
  return dot != std::string::npos && (slash == std::string::npos || dot > slash);
}

std::string Canonical(const std::string& name) {
  char buf[PATH_MAX];
  if (::realpath(name.c_str(), buf) != nullptr) return buf;
  return name;
}

void CloseTop(int level) {
  CmdFile& f = cmdFiles.files.back();
  Say("Closing input file: " + f.name + "\n", level);
  if (f.stream != nullptr) std::fclose(f.stream);
  cmdFiles.files.pop_back();
}

// Read lines from the top file until the stack is empty or the run stops.
// An "@" met in a line only changes the stack (a file opened, or the top one
// rewound); this loop goes on with the new top, so that no file is read in
// a nested call however the files open each other.
void ReadFiles() {
  if (cmdFiles.files.empty()) {
    Say("No input file is open.\n", 101);
    return;
  }
  tty.readingFromFile = true;
  cmdFiles.reading = true;
  for (;;) {
    if (cmdFiles.files.empty() || tty.aborted || !tty.readingFromFile || tty.interrupt) break;
    CmdFile& f = cmdFiles.files.back();
    std::string line;
    const LineRead got = LxReadTextLine(f.stream, line, kMaxCmdFileLine);
    if (got == LineRead::End) {
      CloseTop(100);
      if (cmdFiles.files.empty() || !cmdFiles.files.back().openedThisRun) break;
      continue;
    }
    ++f.line;
    if (got == LineRead::TooLong) {
      // The line number now names the next line.
      LxTtyRefuseLongLine("file " + f.name, f.line - 1);
      break;
    }
    LxMsgAppend(line.back() == '\n' ? line : line + "\n");
    LxMsgFlush(200, 0);
    if (line.back() == '\n' && (line.size() < 2 || line[line.size() - 2] != '\r')) {
      line.insert(line.size() - 1, "\r");
    }
    // A count given by an "@" in this line counts the lines after it.
    cmdFiles.limitSet = false;
    LxTtyProcessLine(line);
    if (!cmdFiles.limitSet && cmdFiles.lineLimit > 0 && --cmdFiles.lineLimit == 0) break;
  }
  cmdFiles.reading = false;
}

int Finish() {
  tty.interrupt = false;
  ClearRun();
  return tty.aborted ? kInputRefused : kInputComplete;
}

std::optional<LxTtyToken> Next() {
  if (tty.queue.empty()) return std::nullopt;
  LxTtyToken t = std::move(tty.queue.front());
  tty.queue.pop_front();
  return t;
}

int Refuse() {
  ClearRun();
  return kInputRefused;
}

}  // namespace

int LxCmdFileOpen() {
  std::optional<LxTtyToken> t = Next();
  if (!t) {
    if (tty.readingFromFile) {
      // A line holding only "@" halts the reading.
      ClearRun();
      tty.readingFromFile = false;
      return kInputComplete;
    }
    ReadFiles();
    return Finish();
  }
  if (t->kind == kTokString || t->kind == kTokName || t->kind == kTokWord ||
      t->kind == kTokReal) {
    std::string name = t->value.value_or("");
    if (!HasExtension(name)) name += LxJnlExtension();
    const std::string canonical = Canonical(name);
    if (journal.stream != nullptr && Canonical(journal.name) == canonical) {
      // Every command read would be appended to the file being read.
      Say(name + "  is the open journal file and cannot be read as an input file\n", 101);
      return Refuse();
    }
    int found = -1;
    for (int i = static_cast<int>(cmdFiles.files.size()) - 1; i >= 0; --i) {
      const CmdFile& f = cmdFiles.files[static_cast<std::size_t>(i)];
      if (f.name == name || f.canonical == canonical) {
        found = i;
        break;
      }
    }
    if (found >= 0 && found == static_cast<int>(cmdFiles.files.size()) - 1) {
      CmdFile& f = cmdFiles.files.back();
      if (++cmdFiles.restarts > kMaxCmdFileRestarts) {
        // A file that reads itself again from its start has no end.
        Say(name + "  has been read from its start " + NumText(kMaxCmdFileRestarts) +
                " times in one reading\nIt is not possible to read recursively from the same "
                "file.\n",
            102);
        return Refuse();
      }
      std::rewind(f.stream);
      Say("Reading from start of file: " + f.name + "\n", 100);
      f.line = 1;
      f.openedThisRun = true;
    } else if (found >= 0 || cmdFiles.files.size() >= kMaxCmdFileDepth) {
      Say(name + "  is already in use as an input file\n"
                 "It is not possible to read recursively from the same file.\n",
          101);
      return Refuse();
    } else {
      std::FILE* s = std::fopen(name.c_str(), "r");
      if (s == nullptr) {
        cmdFiles.openFailed = true;
        Say("Cannot open file: " + name + "\n", 101);
        return Refuse();
      }
      Say("Reading from file: " + name + "\n", 100);
      try {
        cmdFiles.files.push_back(CmdFile{s, name, canonical, 1, true});
      } catch (const std::bad_alloc&) {
        std::fclose(s);
        Say("Not enough memory.\nCannot open: " + name + "\n", 102);
        return Refuse();
      }
    }
    t = Next();
  }
  if (t) {
    if (t->kind != kTokInt) {
      Say("Cannot understand input: @ " + t->raw.value_or("") +
              "\nPlease use HELP COMMAND-INPUT-FILE to get more information.\n",
          101);
      return Refuse();
    }
    if (t->ival <= 0) {
      Say("Please specify a positive number of lines to read.\n", 101);
      return Refuse();
    }
    cmdFiles.lineLimit = t->ival;
    cmdFiles.limitSet = true;
  }
  // Tokens after the count are applied before the first line of the file.
  while (!tty.queue.empty() && !tty.aborted) {
    LxTtyToken rest = std::move(tty.queue.front());
    tty.queue.pop_front();
    LxTtyProcessToken(rest);
  }
  if (tty.aborted) return Finish();
  // Inside a reading run the run itself goes on with the new top file.
  if (cmdFiles.reading) return kInputComplete;
  ReadFiles();
  return Finish();
}

void LxTtyRefuseLongLine(const std::string& source, int line) {
  Say("Line " + NumText(line) + " of " + source + " is longer than " +
          NumText(static_cast<std::int64_t>(kMaxCmdFileLine)) + " characters and is not read\n",
      102);
  LxTtyRejectInput();
}

void LxCmdFileQuery() {
  if (cmdFiles.files.empty()) {
    Say("No input file is open.\n", 101);
    return;
  }
  std::string text;
  for (std::size_t i = cmdFiles.files.size(); i-- > 0;) {
    const CmdFile& f = cmdFiles.files[i];
    if (i + 1 == cmdFiles.files.size()) {
      text += "Reading command input from " + f.name + " at line " + NumText(f.line) + "\n";
    } else {
      text += "Opened from " + f.name + " at line " + NumText(f.line - 1) + "\n";
    }
  }
  Say(text, 101);
}

void LxCmdFileClose() {
  if (cmdFiles.files.empty()) {
    Say("Cannot close a command input file. No file is open.\n", 101);
    return;
  }
  CloseTop(101);
}

void CmdFilesResetForTest() {
  for (CmdFile& f : cmdFiles.files) {
    if (f.stream != nullptr) std::fclose(f.stream);
  }
  cmdFiles = CmdFileStack{};
}

}  // namespace lorvix
