// The message buffer: building, field filling and emission with severities.
//
// Invariants: lines 1..lineCount hold the message, every other line is
// blank (so a field search never finds a field of an earlier message);
// fieldPos is in 1..kBufferSize+1.
#include <algorithm>
#include <string>

#include "platform/fio/edit.h"
#include "platform/fio/fio.h"
#include "startup/msg/msgstate.h"
#include "startup/msg/notika.h"
#include "startup/util/files.h"
#include "startup/util/startup.h"

namespace notika {
namespace {

MsgState& S() { return msgState; }

char* LinePtr(int line) { return S().buffer.data() + (line - 1) * kLineWidth; }
std::string_view LineView(int line) { return std::string_view(LinePtr(line), kLineWidth); }

// A report that must not end the program.
void ReportSoft(std::string_view routine, std::string_view text, int value) {
  MSGILL("NO ABORT", " ", 0);
  MSGILL(routine, text, value);
}

void BlankLines(int from) {
  std::fill(S().buffer.begin() + (from - 1) * kLineWidth, S().buffer.end(), ' ');
}

// Add one line of at most 80 characters; a full buffer is cleared first with
// a report naming `routine`.
void AddLine(std::string_view routine, std::string_view text) {
  if (S().lineCount >= kMaxLines) {
    ReportSoft(routine, "CLEARING BUFFER: TOO MANY LINES IN BUFFER:", S().lineCount);
    MSGCLR();
  }
  ++S().lineCount;
  strlib::AssignPadded(std::span<char>(LinePtr(S().lineCount), kLineWidth), text);
}

// The integer right-justified in 20 columns without its leading blanks.
std::string IntText(int value) {
  std::string s = platform::fio::EditI(value, 20);
  return s.substr(std::min(s.find_first_not_of(' '), s.size()));
}

// Put `text` (exactly `width` characters) into the buffer at a field.
void PutField(int line, int column, std::string_view text) {
  const int pos = (line - 1) * kLineWidth + (column - 1);
  const int n = std::min<int>(static_cast<int>(text.size()), kBufferSize - pos);
  std::copy_n(text.begin(), n, S().buffer.begin() + pos);
}

bool IsKindChar(char c) { return c == '.' || c == 'E' || c == 'F' || c == 'G'; }

// The width a text or an integer takes of a field: a kind character that
// closes a run of "$" with no decimals after it is the message's own text
// (the period that ends "... member $$$$$$$$."), which such a value leaves
// standing; only a real is written with a point of its own.
int PlainWidth(char kind, int width, int decimals) {
  return kind != 'I' && decimals == 0 && width > 1 ? width - 1 : width;
}

// A real number into a field of its kind; a plain "$" run takes the whole
// number, rounded, with its point (F w.0).  An E field shows one digit
// before the point and all its decimals after it (1PE w.d).
std::string RealFieldText(double value, char kind, int width, int decimals) {
  switch (kind) {
    case 'E': return platform::fio::EditE(value, width, decimals, 0, 1);
    case 'G': return platform::fio::EditG(value, width, decimals);
    case 'F': return platform::fio::EditF(value, width, decimals);
    default: return platform::fio::EditF(value, width, 0);
  }
}

}  // namespace

void MsgResetForTest() { msgState = MsgState{}; }

void MSGINI(int unit, int& nstars, int& mstaru) {
  if (mstaru > kMaxStarLevel) {
    mstaru = kMaxStarLevel;
    ReportSoft("MSGINI", "MSTARU TOO LARGE. MAX VALUE USED:", mstaru);
  }
  if (mstaru < 0) mstaru = 0;  // no negative star count
  if (nstars < mstaru) {
    nstars = mstaru;
    ReportSoft("MSGINI", "NSTARS AND MSTARU INCOMPATIBLE. USING NSTARS:", mstaru);
  }
  S().nstars = nstars;
  S().mstaru = mstaru;
  S().unit = unit;
  S().lineCount = 0;
  S().fieldPos = 1;
  BlankLines(1);
  S().defaultLevel = 0;
  MSGLVL("RESET", 0);
  MSGSEV(4, 2);
  MSGICK(0);
}

void MSGICK(int flag) {
  if (flag == 0) {
    S().initialised = true;
    return;
  }
  if (!S().initialised) MSGILL("MSGICK", "NOTIKA HAS NOT BEEN INITIALISED", 0);
}

void MSGSEV(int ierr, int iwar) {
  if (iwar >= ierr) {
    ReportSoft("MSGSEV", "CALL IGNORED: IWAR MUST BE < IERR. IERR:", ierr);
    return;
  }
  S().ierr = ierr;
  S().iwar = iwar;
}

void MSGLVL(std::string_view option, int level) {
  // Levels above the highest star level count as the highest one, so that
  // no counter outside the table is touched.
  level = std::min(level, S().mstaru);
  const std::string_view opt = strlib::Trimmed(option);
  if (opt == "OFF") {
    for (int i = 0; i <= level; ++i) ++S().suppressed[i];
  } else if (opt == "ON") {
    for (int i = 0; i <= level; ++i) {
      if (S().suppressed[i] == 0) {
        ReportSoft("MSGLVL", "ILLEGAL \"ON: CALL. LEVEL=", level);
        break;
      }
      --S().suppressed[i];
    }
  } else if (opt == "RESET") {
    for (int i = 0; i < S().mstaru; ++i) S().suppressed[i] = 0;
  } else {
    strlib::FText<79> text;
    text.assign(std::string("ILLEGAL VALUE OF OPTION = ").append(option));
    MSGILL("MSGLVL", text.view(), level);
  }
}

void MSGCLR() {
  S().lineCount = 0;
  S().fieldPos = 1;
  BlankLines(1);
}

void MSGPUT(std::string_view text) {
  MSGICK(1);
  const std::size_t len = strlib::UsedLen(text);
  text = text.substr(0, len);
  if (len <= kLineWidth) {
    AddLine("MSGPUT", text);
    return;
  }
  AddLine("MSGPUT", std::string(text.substr(0, 78)) + " &");
  std::size_t s = 78;
  while (len - s > 78) {
    if (S().lineCount >= kMaxLines) return;  // the rest does not fit
    AddLine("MSGPUT", "& " + std::string(text.substr(s, 76)) + " &");
    s += 76;
  }
  if (S().lineCount >= kMaxLines) return;
  AddLine("MSGPUT", "& " + std::string(text.substr(s)));
}

void MSGADT(int blanks, std::string_view text) {
  MSGICK(1);
  if (S().lineCount == 0) {
    S().lineCount = 1;
    BlankLines(1);
  }
  const int c = static_cast<int>(strlib::UsedLen(LineView(S().lineCount)));
  const int len = static_cast<int>(strlib::UsedLen(text));
  if (len == 0) return;
  const int start = std::max(blanks, 0) + c + 1;
  const int end = start + len - 1;
  const int limit = std::min(78 - S().nstars, kLineWidth);
  char* line = LinePtr(S().lineCount);
  if (end <= limit) {
    std::copy_n(text.begin(), len, line + start - 1);
    return;
  }
  if (start > limit) {
    MSGPUT(text.substr(0, len));
    return;
  }
  const int k = limit - start + 1;  // characters that would fit
  int p = 0;
  if (text[k - 1] == ' ') {
    p = k;
  } else {
    for (int i = k - 1; i >= 1; --i) {
      if (text[i - 1] == ' ') {
        p = i;
        break;
      }
    }
  }
  if (p == 0) {
    MSGPUT(text.substr(0, len));
    return;
  }
  std::copy_n(text.begin(), p, line + start - 1);
  MSGPUT(text.substr(p, len - p));
}

void MSGADI(int blanks, int value) { MSGADT(blanks, IntText(value)); }

void FINDLC(int& line, int& column, int& width, int& decimals, char& kind) {
  const auto& b = S().buffer;
  auto at = [&](int pos) { return b[pos - 1]; };  // pos counted from 1
  int j = std::max(S().fieldPos, 1);
  kind = ' ';
  width = 0;
  decimals = 0;
  for (; j <= kBufferSize; ++j) {
    const char ch = at(j);
    if (ch == '$') break;
    if (IsKindChar(ch)) {
      if (j == kBufferSize) {
        ReportSoft("FINDLC", "$$ FIELD NOT FOUND, J=", j);
        return;
      }
      if (at(j + 1) == '$') break;
    }
  }
  if (j > kBufferSize) {
    ReportSoft("FINDLC", "$$ FIELD NOT FOUND, J=", j);
    return;
  }
  const int first = j;
  int k = j;
  while (k <= kBufferSize && at(k) == '$') ++k;  // first run (may be empty)
  if (k > kBufferSize || !IsKindChar(at(k))) {
    kind = 'I';
    width = k - first;
    S().fieldPos = k;
  } else {
    kind = at(k) == '.' ? 'F' : at(k);
    ++k;
    const int second = k;
    while (k <= kBufferSize && at(k) == '$') ++k;
    decimals = k - second;
    width = k - first;
    S().fieldPos = k;
    if (k <= kBufferSize && IsKindChar(at(k))) {
      MSGILL("FINDLC", "$$ FIELD MAY NOT END WITH . E F G", k);
    }
  }
  line = (first - 1) / kLineWidth + 1;
  column = first - (line - 1) * kLineWidth;
}

void MSGFTX(std::string_view text) {
  int line = 0, column = 0, width = 0, decimals = 0;
  char kind = ' ';
  FINDLC(line, column, width, decimals, kind);
  if (kind == ' ') {
    MSGADT(1, text);
    return;
  }
  width = PlainWidth(kind, width, decimals);
  const std::string_view t = strlib::Trimmed(text);
  std::string field(static_cast<std::size_t>(width), t.size() > static_cast<std::size_t>(width) ? '*' : ' ');
  if (t.size() <= static_cast<std::size_t>(width)) std::copy(t.begin(), t.end(), field.begin());
  PutField(line, column, field);
}

void MSGFIN(int value) {
  int line = 0, column = 0, width = 0, decimals = 0;
  char kind = ' ';
  FINDLC(line, column, width, decimals, kind);
  if (kind == ' ') {
    MSGADI(1, value);
    return;
  }
  PutField(line, column, platform::fio::EditI(value, PlainWidth(kind, width, decimals)));
}

namespace {

// A real into the next field by its kind, or appended in "Pretty" style when
// no field is left.
template <typename Real>
void FillReal(Real value, void (*append)(int, Real, std::string_view, int)) {
  int line = 0, column = 0, width = 0, decimals = 0;
  char kind = ' ';
  FINDLC(line, column, width, decimals, kind);
  if (kind == ' ') {
    append(1, value, "Pretty", 0);
    return;
  }
  PutField(line, column, RealFieldText(value, kind, width, decimals));
}

}  // namespace

void MSGFRE(float value) { FillReal<float>(value, MSGADR); }
void MSGFDP(double value) { FillReal<double>(value, MSGADD); }

void MSGOPR(int ios) {
  strlib::FText<kLineWidth> text;
  utilka::AUXIOE(ios, text.span());
  AddLine("MSGOPR", text.view());
}

void MSGGET(std::span<char> text, int& length) {
  if (S().lineCount == 0) {
    strlib::AssignPadded(text, "");
    length = -1;
    return;
  }
  const std::string_view first = LineView(1);
  strlib::AssignPadded(text, first);
  length = static_cast<int>(strlib::UsedLen(first));
  auto& b = S().buffer;
  std::copy(b.begin() + kLineWidth, b.end(), b.begin());
  std::fill(b.end() - kLineWidth, b.end(), ' ');
  --S().lineCount;
  S().fieldPos = std::max(1, S().fieldPos - kLineWidth);
}

std::vector<std::string> MsgTakeLines() {
  std::vector<std::string> lines;
  for (;;) {
    strlib::FText<kLineWidth> line;
    int length = 0;
    MSGGET(line.span(), length);
    if (length < 0) break;
    lines.push_back(line.str());
  }
  return lines;
}

namespace {

// The messages that waited for the one being shown, in their order.
void ShowAfter() {
  while (!S().after.empty() && S().initialised && !S().showing && S().lineCount == 0) {
    const auto [text, level] = S().after.front();
    S().after.erase(S().after.begin());
    MSGPUT(text);
    MSGUSE(level);
  }
}

}  // namespace

void MSGUSE(int isev) {
  // 100 and above (and 99) ask for a message box: the final code then has
  // 100 added.
  int level = S().defaultLevel;
  bool help = false;
  if (isev >= 0 && isev <= 98) {
    level = isev;
  } else if (isev >= 100) {
    level = isev - 100;
  } else if (isev == 99) {
    // default level in a box
  } else if (isev == -100) {
    level = 0;
    help = true;
  } else if (isev != -1) {
    ReportSoft("MSGUSE", "ILLEGAL VALUE OF ISEV=", isev);
  }
  level = std::clamp(level, 0, S().mstaru);

  if (S().suppressed[level] > 0 || S().lineCount == 0) {
    MSGCLR();
    ShowAfter();
    return;
  }
  S().showing = true;

  const int nstars = S().nstars;
  for (int i = 1; i <= S().lineCount; ++i) {
    std::string_view t = strlib::Trimmed(LineView(i));
    if (t.empty()) t = LineView(i).substr(0, 1);
    std::string out;
    if (i == 1) {
      out.assign(static_cast<std::size_t>(std::max(nstars - level, 0)), ' ');
      out.append(static_cast<std::size_t>(level), '*');
      out.push_back(' ');
      out.append(t.substr(0, static_cast<std::size_t>(std::max(kOutputWidth - (nstars + 1), 1))));
    } else {
      out.assign(static_cast<std::size_t>(nstars + 1), ' ');
      out.append(t);
    }
    if (out.size() > kOutputWidth) out.resize(kOutputWidth);
    MsgOutput(-1, -1, out);
  }

  int code = 0;
  if (help) {
    code = 110;
  } else {
    code = level >= S().ierr ? 2 : level >= S().iwar ? 1 : 0;
    if (isev >= 99) code += 100;
  }
  MsgOutput(code, -1, " ");
  MSGCLR();
  S().showing = false;
  ShowAfter();
}

void MsgTellWriteFailure(std::string_view file, int ios) {
  MsgTellAfter("Error writing file " + std::string(file) + ": " + utilka::AuxIoReason(ios), 2);
}

void MsgTellAfter(std::string_view text, int level) {
  S().after.emplace_back(std::string(text), level);
  ShowAfter();
}

// The log copy is made only while the message unit is connected to a file:
// asked at every call, since the log is opened after the first messages and
// the standard output already shows them.
void MSGLOG(std::string_view text) {
  const int unit = S().unit;
  if (unit <= 0) return;
  const platform::fio::UnitInfo info = platform::fio::Inquire(unit);
  if (!info.open || info.standardStream) return;
  const std::string_view t = strlib::Trimmed(text);
  std::size_t from = 0;
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (t[i] != '\n') continue;
    platform::fio::WriteLine(unit, i > from ? t.substr(from, i - from) : std::string_view(" "));
    from = i + 1;
  }
  if (from < t.size()) platform::fio::WriteLine(unit, t.substr(from));
}

void VERSION_10(std::span<char> module, std::span<char> subtitle, std::span<char> version,
                std::span<char> update, std::span<char> fifth, std::span<char> date) {
  strlib::FillVersion({"NOTIKA", "Message and simple error handling", "6.1-07", " ", " ", "30-MAY-2011"},
      module, subtitle, version, update, fifth, date);
}

}  // namespace notika
