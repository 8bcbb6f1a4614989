// The journal: every completed command in line-mode syntax, so that the file
// replays as a command input file.
//
// While a command is entered its words are pending entries (oldest first);
// when it completes they are formatted into lines of at most 78 characters,
// continuation lines indented by four blanks, and appended to the file.  The
// header and footer lines begin with "%%", which line mode ignores on replay.
// A value word is written so that the scanner reads it back as one word with
// the same value text.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/fio/edit.h"
#include "platform/fio/fio.h"
#include "platform/sys/sys.h"
#include "startup/text/strlib.h"
#include "startup/util/files.h"
#include "lorvix/cbk/numtext.h"
#include "lorvix/menu/startup_dialog.h"
#include "lorvix/start/lorvix.h"
#include "lorvix/tty/tty.h"
#include "lorvix/tty/ttyutil.h"

namespace lorvix {
namespace {

namespace fio = platform::fio;

constexpr int kLineWidth = 79;

bool IsGroupStop(const JnlEntry& e) {
  return e.kind == kTokHash || e.kind == kTokLoop || (e.kind == kTokOpen && e.text);
}

struct GroupRemoved {
  bool hash = false;
  bool loopOrOpen = false;
};

// Remove the last entry and the entries before it of the same node.
GroupRemoved RemoveGroup() {
  GroupRemoved r;
  auto& E = journal.entries;
  if (E.empty()) return r;
  const JnlEntry last = E.back();
  E.pop_back();
  r.hash = last.kind == kTokHash;
  r.loopOrOpen = last.kind == kTokLoop || last.kind == kTokOpen;
  if (IsGroupStop(last)) return r;
  while (!E.empty() && E.back().node == last.node && !IsGroupStop(E.back())) E.pop_back();
  return r;
}

void Report(const std::string& text) {
  LxMsgAppend(text);
  LxMsgFlush(102, 0);
}

// A journal that cannot be written is told once, with the reason ERR, and
// the commands it lost make a command file end as one that failed, even
// when the journal fails only as it is closed at the end.
void WriteFailed(int err) {
  journal.writeFailed = true;
  const int ios = platform::fio::IosFromErrno(err != 0 ? err : EIO, false, true);
  Report("Cannot write journal file: " + journal.name + ": " + utilka::AuxIoReason(ios) + "\n");
  LxTtyNoteFailure(2);
  if (LxTtyBatchRun()) platform::sys::RaiseExitStatus(2);
}

void CheckStream(int err) {
  if (journal.stream == nullptr || journal.writeFailed) return;
  if (std::ferror(journal.stream) != 0) WriteFailed(err);
}

void PutLine(const std::string& line) {
  if (journal.stream == nullptr) return;
  std::fputs(line.c_str(), journal.stream);
  std::fputc('\n', journal.stream);
}

// Lines of one formatted command.
class Formatter {
 public:
  explicit Formatter(int indent) : indent_(indent) {}
  void Continuation() { contFlag_ = true; }
  // A command whose fields are given by their words (or one at a time in
  // their order) ends with its line: it stays on one line however long.
  void OneLine() { oneLine_ = true; }
  void Word(const std::string& w) {
    const int len = static_cast<int>(w.size());
    if (!oneLine_ && length_ > 0 && length_ + len + 1 > kLineWidth) EndLine();
    if (length_ == 0) {
      int blanks = indent_ * 4 + (firstDone_ ? 4 : 0) + (contFlag_ ? 2 : 0);
      current_.assign(static_cast<std::size_t>(blanks), ' ');
      length_ = blanks;
    } else {
      current_ += ' ';
    }
    current_ += w;
    length_ += len + 1;
    firstDone_ = true;
  }
  void OwnLine(const std::string& text) {
    EndLine();
    lines_.push_back(text);
  }
  void EndLine() {
    if (length_ > 0) lines_.push_back(current_);
    current_.clear();
    length_ = 0;
  }
  std::vector<std::string> Finish() {
    EndLine();
    return std::move(lines_);
  }

 private:
  int indent_ = 0;
  bool contFlag_ = false;
  bool oneLine_ = false;
  bool firstDone_ = false;
  int length_ = 0;
  std::string current_;
  std::vector<std::string> lines_;
};

void WriteLines(const std::vector<std::string>& lines) {
  if (journal.stream == nullptr) return;
  for (const std::string& l : lines) PutLine(l);
  const int err = std::fflush(journal.stream) != 0 ? errno : 0;
  CheckStream(err);
}

bool NeedsQuotes(std::string_view t) {
  if (t.empty()) return true;
  for (char c : t) {
    if (std::strchr("()?#$!;:%@\\' \t\r\n", c) != nullptr) return true;
  }
  if (t.find("..") != std::string_view::npos) return true;
  if (strlib::TxtEqualNoCase(t, "LOOP") != 0 || strlib::TxtEqualNoCase(t, "END") != 0) return true;
  if (t == "<<<") return true;
  return false;
}

}  // namespace

std::string LxJnlDateText() {
  static constexpr const char* kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                            "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  const platform::sys::LocalTime t = platform::sys::Now();
  const int m = t.month - 1;
  return fio::EditI(t.day, 2, 2) + "-" + (m >= 0 && m < 12 ? kMonths[m] : "???") + "-" +
         NumText(t.year) + "  " + fio::EditI(t.hour, 2, 2) + ":" + fio::EditI(t.minute, 2, 2) +
         ":" + fio::EditI(t.second, 2, 2);
}

namespace {

void WriteHeader() {
  LxVersionCollect(true);
  const VersionRecord& v = startState.version;
  std::vector<std::string> h;
  h.push_back("%% ");
  std::string opened = "%% Opened   : " + LxJnlDateText();
  if (!v.userName.empty()) opened += "  by user: " + v.userName;
  h.push_back(opened);
  if (!v.module.empty()) {
    std::string p = "%% Program  : " + v.module;
    if (!v.versionId.empty()) p += "  " + v.versionId;
    if (!v.versionDate.empty()) p += "  " + v.versionDate;
    h.push_back(p);
  }
  std::string c;
  if (!v.installation.empty()) {
    c = "%% Computer : " + v.installation;
    if (!v.computer.empty()) c += "  " + v.computer;
  } else if (!v.computer.empty()) {
    c = "%% Computer : " + v.computer;
  }
  if (!c.empty()) {
    if (!v.operSystem.empty()) c += "  " + v.operSystem;
    h.push_back(c);
  }
  h.push_back("%% ");
  WriteLines(h);
}

// The journal PATH opened; false with ERR the system's reason when it
// cannot be.  A journal written from the start (FROMSTART) is made new as
// every file the program writes: the earlier file of its name, or a link
// planted under it, is kept as name + ".bak" and the create is exclusive.
// One appended to is never appended through a link: a link of its name is
// moved aside in the same way, told, and the journal begins anew.
bool OpenFile(const std::string& path, bool fromStart, int& err) {
  if (!fromStart && platform::sys::IsLink(path)) {
    fromStart = true;
    Report("Journal file " + path + " is a symbolic link: it is not appended to, but kept as " + path +
           ".bak, and the journal begins anew\n");
  }
  errno = 0;
  int fd = -1;
  if (!fromStart) {
    fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
  } else if (utilka::AuxKeepBackup(path) != 0) {
    errno = EISDIR;
  } else {
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  }
  std::FILE* f = fd >= 0 ? ::fdopen(fd, fromStart ? "w" : "a") : nullptr;
  err = errno;
  if (f == nullptr) {
    if (fd >= 0) ::close(fd);
    return false;
  }
  journal.stream = f;
  journal.name = path;
  journal.writeFailed = false;
  WriteHeader();
  return true;
}

// A journal that cannot be opened, told with the reason ERR.
void OpenFailed(const std::string& path, const std::string& status, int err) {
  const int ios = platform::fio::IosFromErrno(err != 0 ? err : EIO, true, true);
  Report("Cannot open journal file: " + path + " with status: " + status + ": " +
         utilka::AuxIoReason(ios) + "\n");
}

}  // namespace

int LxJnlOpen(MenuItem* item) {
  return LxJnlOpenFile(LxJnlDbsFilename(item) + LxJnlExtension(), LxJnlDbsStatus(item));
}

int LxJnlOpenFile(const std::string& name, const std::string& status) {
  // Opened already, when the session's start opened it.
  if (journal.stream != nullptr && journal.name == name) return 1;
  const bool fresh = status.size() >= 3 && strlib::TxtEqualNoCaseN(status, "new", 3) != 0;
  LxJnlClose();
  int err = 0;
  if (!OpenFile(name, fresh, err)) {
    OpenFailed(name, status, err);
    return 0;
  }
  return 1;
}

void LxJnlSwitch(const std::string& path, bool overwrite) {
  LxJnlClose();
  int err = 0;
  if (!OpenFile(path, overwrite, err)) OpenFailed(path, overwrite ? "New" : "Old", err);
}

void LxJnlClose() {
  if (journal.stream == nullptr) return;
  WriteLines({"%% ", "%% Closed   : " + LxJnlDateText(), "%% "});
  std::FILE* f = journal.stream;
  journal.stream = nullptr;
  const bool failed = std::fclose(f) != 0;
  if (failed && !journal.writeFailed) WriteFailed(errno);
  journal.name.clear();
}

void LxJnlAdd(int kind, const std::optional<std::string>& text, MenuItem* node) {
  JnlEntry e;
  e.kind = kind;
  if ((kind == kTokColon || kind == kTokSemicolon) && text) {
    if (*text == "(") e.kind = kTokOpen;
    if (*text == ")") e.kind = kTokClose;
  }
  e.text = text;
  e.node = node;
  try {
    journal.entries.push_back(std::move(e));
  } catch (const std::bad_alloc&) {
    Report("No memory available.\nCannot store \"" + text.value_or("") + "\" for logging\n");
  }
}

std::string LxJnlQuoteValue(std::string_view text) {
  std::string t(text);
  if (!t.empty() && t.back() == '\n') t.back() = ' ';
  if (!NeedsQuotes(t)) return t;
  std::string q = "'";
  for (char c : t) {
    q += c;
    if (c == '\'') q += '\'';
  }
  q += '\'';
  return q;
}

void LxJnlAddValue(std::string_view text, MenuItem* node) {
  LxJnlAdd(kTokString, LxJnlQuoteValue(text), node);
}

void LxJnlAddComment(std::string_view text) {
  std::string t(text);
  if (!t.empty() && t.back() == '\n') t.back() = ' ';
  LxJnlAdd(kTokComment, t, nullptr);
}

void LxJnlAddGroupStart(MenuItem* node) { LxJnlAdd(kTokOpen, std::nullopt, node); }

void LxJnlDrop(int mode) {
  auto& E = journal.entries;
  if (mode > 0) {
    int n = mode;
    while (n > 0 && !E.empty()) {
      if (!RemoveGroup().loopOrOpen) --n;
    }
    return;
  }
  // Mode 0 takes one group first, whatever it ends at; then groups go until
  // a LOOP entry (kept) is last or a "#" entry has gone.  Mode -1 keeps a
  // last LOOP or "(" entry from the start.
  for (bool first = mode == 0; !E.empty(); first = false) {
    if (!first && mode != -2 && E.back().kind == kTokLoop) break;
    if (mode == -1 && E.back().kind == kTokOpen) break;
    if (RemoveGroup().hash) break;
  }
}

void LxJnlWrite(bool nolog, bool drop) {
  auto& E = journal.entries;
  if (E.empty()) return;
  std::size_t start = 0;
  bool atHash = false;
  int openW = 0, closeW = 0, markers = 0;
  for (std::size_t i = E.size(); i-- > 0;) {
    const JnlEntry& e = E[i];
    if (e.kind == kTokHash) {
      start = i;
      atHash = true;
      break;
    }
    if (e.node != nullptr && e.node->noLog != 0) nolog = true;
    if (e.written && e.kind == kTokOpen && e.text) ++openW;
    if (e.written && e.kind == kTokClose) ++closeW;
    if (e.kind == kJnlMarker) ++markers;
  }
  const bool unbalanced = openW != closeW;
  int indent = 0;
  if (atHash) {
    if (!unbalanced) {
      E[start].written = true;
      ++start;
    } else {
      indent = 1;
    }
  }
  const bool newestIsEnd = E.back().kind == kTokEndLoop;
  Formatter f(indent);
  for (std::size_t i = start; i < E.size(); ++i) {
    if (E[i].node != nullptr && ttyutil::EndsWithItsLine(E[i].node)) f.OneLine();
  }
  for (std::size_t i = start; i < E.size(); ++i) {
    JnlEntry& e = E[i];
    const bool suppressed = nolog || (e.written && (unbalanced || newestIsEnd));
    switch (e.kind) {
      case kTokHash:
        if (!suppressed) f.Word(e.text.value_or("#"));
        f.Continuation();
        break;
      case kTokComment:
      case kTokExpr:
        if (e.kind == kTokComment && e.written && (unbalanced || newestIsEnd)) break;
        if (e.kind == kTokExpr && markers > 0) break;
        f.OwnLine(e.text.value_or(""));
        e.written = true;
        break;
      case kTokLoop:
      case kTokEndLoop:
        break;
      case kTokOpen:
      case kTokClose:
        if (!suppressed && markers == 0 && e.text) f.Word(*e.text);
        e.written = true;
        break;
      case kJnlMarker:
        --markers;
        break;
      case kJnlBreak:
        if (!suppressed && markers == 0) f.EndLine();
        break;
      default:
        if (!suppressed && markers == 0 && e.text) {
          f.Word(*e.text);
          e.written = true;
        }
        break;
    }
  }
  WriteLines(f.Finish());
  if (drop) LxJnlDrop(0);
}

std::string LxJnlFormatPending() {
  Formatter f(0);
  std::string out;
  for (const JnlEntry& e : journal.entries) {
    switch (e.kind) {
      case kTokComment:
      case kTokExpr:
      case kJnlMarker:
      case kJnlBreak:
        break;
      case kTokHash:
        for (const std::string& l : f.Finish()) out += l + "\n";
        f = Formatter(0);
        f.Word("#");
        break;
      case kTokLoop:
        f.Word("LOOP");
        break;
      case kTokEndLoop:
        f.Word("END");
        break;
      default:
        if (e.text) f.Word(*e.text);
        break;
    }
  }
  for (const std::string& l : f.Finish()) out += l + "\n";
  return out;
}

void LxJnlShow() {
  LxMsgAppend(LxJnlFormatPending());
  LxMsgFlush(100, 0);
}

bool LxJnlPending() { return !journal.entries.empty(); }

void LxJnlMsgHook(int device, const std::string& text) {
  if (device < 0) return;
  std::size_t b = 0;
  while (b < text.size()) {
    std::size_t e = text.find('\n', b);
    std::string line(text.substr(b, e == std::string::npos ? std::string::npos : e - b));
    b = e == std::string::npos ? text.size() : e + 1;
    if (device > 0) line = std::string(static_cast<std::size_t>(device), '%') + " " + line;
    LxJnlAddComment(line);
  }
}

void JournalResetForTest() {
  if (journal.stream != nullptr) std::fclose(journal.stream);
  journal = JournalState{};
}

}  // namespace lorvix
