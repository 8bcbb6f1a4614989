// The program's start-up, heading, idents, dates and stop.
//
// The heading is built in a page of 70 lines of 131 characters and printed
// up to two lines below its last used line, each line without trailing
// blanks.  Narrow layouts are 79 columns wide, wide ones 131.
#include "startup/util/startup.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/fio/edit.h"
#include "platform/fio/fio.h"
#include "platform/sys/sys.h"
#include "startup/util/banner.h"
#include "startup/util/files.h"
#include "startup/util/install.h"
#include "startup/util/utilstate.h"

namespace utilka {
namespace fio = platform::fio;
namespace sys = platform::sys;

namespace {

constexpr std::string_view kMonths = "JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC";
constexpr std::string_view kFamily = "QUELM";

RunArea& Run() { return runArea; }

std::string Digits(std::int64_t v, int w) { return fio::EditI(v, w, w); }

void DefaultTextOutput(int mode, std::string_view text) {
  if (mode != 0) return;
  std::string line(text);
  line += '\n';
  std::fputs(line.c_str(), stdout);
  std::fflush(stdout);
  // The message log receives its copy when the output unit is a file.
  int in = 0;
  int out = 0;
  AUXUNT(2, in, out);
  const fio::UnitInfo info = fio::Inquire(out);
  if (info.open && !info.standardStream) fio::WriteLine(out, text);
}

void TextOutput(int mode, std::string_view text) {
  (Run().textOutput != nullptr ? Run().textOutput : DefaultTextOutput)(mode, text);
}

// A failed open of the log or the input file ends the run.
[[noreturn]] void OpenFailed(std::string_view name, int ios) {
  sys::MessageBox("Error", "Error opening " + std::string(strlib::Trimmed(name)));
  strlib::FText<80> text;
  AUXIOE(ios, text.span());
  if (!strlib::IsTrue(AUXBAT())) sys::MessageBox("Error", text.trimmed());
  AUXSTP(1);
}

// ---- heading page --------------------------------------------------------

constexpr int kPageLines = 70;
constexpr int kPageCols = 131;

struct Page {
  std::array<std::string, kPageLines> lines;
  int last = 0;  // last used line, from 1

  Page() { lines.fill(std::string(kPageCols, ' ')); }

  // Place a text at line/column (from 1), cut at the page's edge.
  void Put(int line, int col, std::string_view text) {
    if (line < 1 || line > kPageLines || col < 1) return;
    std::string& l = lines[static_cast<std::size_t>(line - 1)];
    for (std::size_t i = 0; i < text.size(); ++i) {
      const std::size_t c = static_cast<std::size_t>(col - 1) + i;
      if (c >= l.size()) break;
      l[c] = text[i];
    }
    last = std::max(last, line);
  }
  void Mark(int line) { last = std::max(last, std::min(line, kPageLines)); }
};

// A frame of "*": rows top and bottom, one column at each side.
void Frame(Page& p, int top, int bottom, int left, int right, int thickness) {
  for (int t = 0; t < thickness; ++t) {
    const std::string row(static_cast<std::size_t>(std::max(0, right - left + 1)), '*');
    p.Put(top + t, left, row);
    p.Put(bottom - t, left, row);
  }
  for (int l = top; l <= bottom; ++l)
    for (int t = 0; t < thickness; ++t) {
      p.Put(l, left + t, "*");
      p.Put(l, right - t, "*");
    }
}

std::string Spaced(std::string_view s, int gap) {
  std::string out;
  for (char c : s) {
    out += c;
    out.append(static_cast<std::size_t>(gap), ' ');
  }
  return out;
}

// The program name in 7-row block letters, centred about column 65;
// returns the drawn width.
int DrawBlockName(Page& p, int line, std::string_view name, bool draw, int startCol) {
  int col = startCol;
  int width = 0;
  for (char c : name) {
    const auto* g = Glyph(c);
    if (g == nullptr) continue;
    int gw = 0;
    for (std::string_view r : *g) gw = std::max(gw, static_cast<int>(r.size()));
    if (col + gw - 1 > kPageCols) break;
    if (draw)
      for (int r = 0; r < kGlyphRows; ++r) p.Put(line + r, col, (*g)[static_cast<std::size_t>(r)]);
    width = col + gw - startCol;
    col += gw + 2;
  }
  return width;
}

}  // namespace

void AuxSetTextOutput(TextOutputFn fn) { Run().textOutput = fn; }

// ---- program name and idents -------------------------------------------

void AUXPGM(std::string_view operation, std::span<char> text) {
  const std::string_view op = strlib::Trimmed(operation);
  if (!op.empty() && op[0] == 'P') {
    const std::string_view t(text.data(), text.size());
    if (strlib::UsedLen(t) > 0) Run().program.assign(t);
    return;
  }
  strlib::AssignPadded(text, Run().program.view());
}

void AUXIDS(std::string_view operation, std::string_view name, std::span<char> value) {
  RunArea& r = Run();
  const std::string_view op = strlib::Trimmed(operation);
  auto it = std::find_if(r.idents.begin(), r.idents.end(),
                         [&](const Ident& e) { return strlib::EqualFixed(e.name.view(), name); });
  if (op == "PUT") {
    if (it == r.idents.end()) {
      if (r.idents.size() >= static_cast<std::size_t>(kIdentsMax)) return;
      r.idents.emplace_back();
      it = r.idents.end() - 1;
    }
    it->name.assign(name);
    it->value.assign(std::string_view(value.data(), value.size()));
  } else if (op == "GET") {
    strlib::AssignPadded(value, it == r.idents.end() ? std::string_view() : it->value.view());
  }
}

// ---- start-up ------------------------------------------------------------

void AUXINI(std::string_view program, std::string_view title, std::string_view version,
            std::string_view update, std::string_view notes, std::string_view release,
            std::string_view form, strlib::Logical& ok) {
  RunArea& r = Run();
  int in = 5;
  int out = 6;
  AUXUNT(2, in, out);
  strlib::FText<20> pgm(program);
  AUXPGM("PUT", pgm.span());

  // Message log.
  strlib::FText<kIdentLen> outName;
  AUXIDS("GET", "OUTNAME", outName.span());
  if (outName.blank()) {
    const std::string name = pgm.str() + ".MLG";
    r.logName.assign(name);
    AUXOPP(out, "", name, "", "NEW", r.logStatus);
    if (r.logStatus != 0) OpenFailed(name, r.logStatus);
  } else if (outName.trimmed() != "NOOPEN") {
    r.logName.assign(outName.view());
    if (fio::UnitOfFile(outName.trimmed()) == 0) {
      AUXOPP(out, "", outName.view(), "", "NEW", r.logStatus);
      if (r.logStatus != 0) OpenFailed(outName.view(), r.logStatus);
    }
  }

  // Input file.
  strlib::FText<kIdentLen> inpName;
  AUXIDS("GET", "INPNAME", inpName.span());
  if (!inpName.blank()) {
    r.inputName.assign(inpName.view());
    OPENSQ(in, "", inpName.view(), "", "READ", "FORMATTED", r.inputStatus);
    if (r.inputStatus != 0) OpenFailed(inpName.view(), r.inputStatus);
  }

  AUXDAT(r.runDate.span());
  AUXHDG(out, program, title, version, update, notes, release, form);

  // The installation's name, in words, as an ident.
  std::vector<strlib::FText<132>> values(40);
  int count = 0;
  AUXCFG("GET", "INSTALLATION", std::span<strlib::FText<132>>(values), 40, count);
  if (count > 0) {
    std::string text = values[0].str();
    constexpr std::size_t kMax = 80;
    if (text.size() > kMax) text.resize(kMax);
    for (int k = 1; k < count; ++k) {
      if (text.size() + 2 > kMax) continue;
      text += ' ';
      text += values[static_cast<std::size_t>(k)].str().substr(0, kMax - text.size());
    }
    strlib::FText<kIdentLen> v(text);
    AUXIDS("PUT", "INSTALLATION", v.span());
  }
  ok = strlib::kTrue;
}

void AUXHDG(int unit, std::string_view program, std::string_view title,
            std::string_view version, std::string_view update, std::string_view notes,
            std::string_view release, std::string_view form) {
  const std::string_view f = strlib::Trimmed(form);
  if (f == "NONE") return;

  strlib::FText<20> user;
  strlib::FText<20> account;
  strlib::Logical batch = strlib::kFalse;
  AUXUSA(user.span(), account.span(), batch);

  bool wide = false;
  bool small = false;
  bool pageStart = false;
  if (f == "SHORT") {
  } else if (f == "SHORT/SMALL") {
    small = true;
  } else if (f == "NARROW") {
    pageStart = true;
  } else if (f == "NARROW/SMALL") {
    small = true;
    pageStart = true;
  } else if (f == "LONG" || f == "WIDE" || strlib::IsTrue(batch)) {
    wide = true;
    pageStart = true;
  }
  const int P = pageStart ? 1 : 0;
  const int width = wide ? 131 : 79;

  const std::string name(strlib::Trimmed(program));
  const int N = static_cast<int>(name.size());
  const std::string_view fullTitle = strlib::Trimmed(title.substr(0, std::min<std::size_t>(title.size(), 255)));
  const std::string_view title1 = strlib::Trimmed(fullTitle.substr(0, std::min<std::size_t>(fullTitle.size(), 80)));
  const std::string_view title2 =
      fullTitle.size() > 80 ? strlib::Trimmed(fullTitle.substr(80, 80)) : std::string_view();
  const std::string_view title3 = fullTitle.size() > 160 ? fullTitle.substr(160) : std::string_view();
  const int L = static_cast<int>(title1.size());

  Page page;
  int firstCol = 3;
  int secondCol = 43;
  int idLine = 0;
  if (!wide) {
    int nameLine = 0;
    int titleLine = 0;
    int top = 0;
    int bottom = 0;
    if (small) {
      page.Put(5 + P, 33, Spaced(kFamily, 2).substr(0, 13));
      nameLine = 7 + 2 * P;
      titleLine = nameLine + 2 + P;
      top = 3;
      bottom = titleLine + 2 + P;
    } else {
      const auto banner = FamilyBanner(false);
      for (int r = 0; r < kBannerRows; ++r) page.Put(4 + r, 7, banner[static_cast<std::size_t>(r)]);
      nameLine = 18 + 4 * P;
      titleLine = nameLine + 2;
      top = nameLine - 2;
      bottom = titleLine + 2;
    }
    int left = 28;
    int right = 51;
    if (N + 44 > right) {
      right = N + 44;
      left = 35 - N;
    }
    if (L - L / 2 + 45 > right) {
      right = L - L / 2 + 45;
      left = 35 - L / 2;
    }
    Frame(page, top, bottom, std::max(left, 1), std::min(right, width), 1);
    page.Put(nameLine, 40 - N, Spaced(name, 1));
    page.Put(titleLine, 40 - L / 2, title1);
    int below = bottom;
    if (!title2.empty()) {
      const int l2 = static_cast<int>(title2.size());
      page.Put(bottom + 2 + 2 * P, 40 - l2 / 2, title2);
      below = bottom + 2 + P;
    }
    idLine = below + 4 + 4 * P;
  } else {
    firstCol = 16;
    secondCol = 80;
    const auto banner = FamilyBanner(true);
    for (int r = 0; r < kBannerRows; ++r) page.Put(7 + r, 32, banner[static_cast<std::size_t>(r)]);
    const int W = DrawBlockName(page, 24, name, false, 1);
    DrawBlockName(page, 24, name, true, std::max(1, 65 - W / 2));
    page.Put(33, 65 - L / 2, title1);
    int left = 58 - W / 2;
    int right = W - W / 2 + 72;
    if (65 - L / 2 - 7 < left) {
      left = 65 - L / 2 - 7;
      right = std::max(right, L - L / 2 + 72);
    }
    Frame(page, 20, 37, std::max(left, 1), std::min(right, width), 2);
    idLine = 44;
    if (!title2.empty()) {
      page.Put(40, 65 - static_cast<int>(title2.size()) / 2, title2);
      idLine += 3;
    }
  }
  if (pageStart) page.lines[0][0] = '1';

  // Identification.
  strlib::FText<11> today;
  AUXDAT(today.span());
  strlib::FText<8> now;
  AUXTIM(now.span());
  strlib::FText<50> inst;
  strlib::FText<50> computer;
  strlib::FText<50> os;
  std::int32_t machine = 0;
  strlib::Logical upper = strlib::kFalse;
  AUXINS(inst.span(), computer.span(), os.span(), machine, upper);
  const std::string cpuId = machine < 0 ? fio::EditI(machine, 10, 9) : Digits(machine, 10);

  page.Put(idLine, firstCol, "Program id   : " + std::string(strlib::Trimmed(version)));
  page.Put(idLine + 1, firstCol, "Release date : " + std::string(strlib::Trimmed(release)));
  page.Put(idLine + 2, firstCol, "Access time  : " + today.str() + " " + now.str());
  if (!user.blank()) page.Put(idLine + 3, firstCol, "User id      : " + user.str());
  page.Put(idLine, secondCol, "Computer         : " + computer.str());
  page.Put(idLine + 1, secondCol, "Impl. update     : " + std::string(strlib::Trimmed(update)));
  page.Put(idLine + 2, secondCol, "Operating system : " + os.str());
  page.Put(idLine + 3, secondCol, "CPU id           : " + cpuId);
  page.Put(idLine + 4, secondCol, "Installation     : " + inst.str());
  page.Mark(idLine + 4);

  const std::string_view note = strlib::Trimmed(notes);
  if (!note.empty()) {
    const int noteLine = idLine + 6 + P;
    page.Put(noteLine, firstCol, "Special notes for this program version :");
    int l = noteLine + 1;
    for (std::size_t pos = 0; pos < note.size(); pos += 50, ++l)
      page.Put(l, firstCol + 3, note.substr(pos, 50));
  }

  const int closing = page.last + 2 + P;
  page.Mark(closing);
  if (!title3.empty()) page.Put(closing, firstCol, title3);
  std::vector<strlib::FText<50>> addresses(5);
  int count = 0;
  AUXCFG("GET", "LOCAL-ADDRESSES", std::span<strlib::FText<50>>(addresses), 5, count);
  for (int k = 0; k < count; ++k)
    page.Put(closing + 1 + k, firstCol + 3, addresses[static_cast<std::size_t>(k)].trimmed());

  // Print.
  int in = 5;
  int out = 6;
  AUXUNT(2, in, out);
  const bool toUi = unit == out;
  if (toUi) TextOutput(1, "");
  const int lastLine = std::min(page.last + 2, kPageLines);
  for (int k = 0; k < lastLine; ++k) {
    std::string line = page.lines[static_cast<std::size_t>(k)].substr(0, static_cast<std::size_t>(width));
    line.resize(std::max<std::size_t>(1, strlib::UsedLen(line)));
    if (strlib::IsTrue(upper)) AUXUPC(line);
    if (toUi) {
      TextOutput(0, line);
    } else {
      fio::WriteLine(unit, line);
    }
  }
  if (toUi) TextOutput(1, "");
}

// ---- end and stop --------------------------------------------------------

void AUXEND(std::string_view) {
  int in = 5;
  int out = 6;
  AUXUNT(2, in, out);
  fio::Close(out);
  strlib::FText<kIdentLen> inpFile;
  AUXIDS("GET", "INPFILE", inpFile.span());
  if (!inpFile.blank()) fio::Close(in);
}

void WALK() {
  int in = 5;
  int out = 6;
  AUXUNT(2, in, out);
  const std::string blank8(8, ' ');
  fio::WriteLine(out, blank8);
  fio::WriteLine(out, blank8);
  fio::WriteLine(out, " %PROGRAM WALKBACK BY UTILKA:WALK:");
  fio::WriteLine(out, " " + std::string(33, '_'));
  fio::WriteLine(out, blank8);
  fio::WriteLine(out, " %NOT IMPLEMENTED");
  fio::Flush(out);
}

void AUXSTP(int code) { sys::Exit(code); }

void AUXWCL() { Run().windup = strlib::kFalse; }
void AUXWGT(strlib::Logical& flag) { flag = Run().windup; }
void AUXWST() { Run().windup = strlib::kTrue; }

// ---- dates and times ---------------------------------------------------

void AUXDTN(std::span<char> text) {
  const sys::LocalTime t = sys::Now();
  strlib::AssignPadded(text, Digits(t.year, 4) + Digits(t.month, 2) + Digits(t.day, 2));
}

void AUXTOD(std::span<char> text) { AUXDTN(text); }

void AUXDAT(std::span<char> text) {
  std::fill(text.begin(), text.end(), ' ');
  if (text.size() < 11) return;
  const sys::LocalTime t = sys::Now();
  strlib::AssignPadded(text, Digits(t.day, 2) + "-" +
                                 std::string(kMonths.substr(static_cast<std::size_t>(t.month - 1) * 3, 3)) +
                                 "-" + Digits(t.year, 4));
}

void AUXTIM(std::span<char> text) {
  const sys::LocalTime t = sys::Now();
  strlib::AssignPadded(text, Digits(t.hour, 2) + ":" + Digits(t.minute, 2) + ":" + Digits(t.second, 2));
}

namespace {

// Month 1-12 of three letters (any case); 0 when unknown.
int MonthOf(std::string_view m) {
  if (m.size() != 3) return 0;
  const std::string u = strlib::Upper(m);
  for (int k = 0; k < 12; ++k)
    if (kMonths.substr(static_cast<std::size_t>(k) * 3, 3) == u) return k + 1;
  return 0;
}

// Two or four digits; a leading blank counts as "0".  -1 when not digits.
int NumberOf(std::string_view s) {
  int v = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (c == ' ' && i == 0) c = '0';
    if (c < '0' || c > '9') return -1;
    v = v * 10 + (c - '0');
  }
  return v;
}

std::string MonthText(int month) {
  return std::string(kMonths.substr(static_cast<std::size_t>(month - 1) * 3, 3));
}

std::string DayText(std::string_view dd) {
  std::string d(dd);
  if (!d.empty() && d[0] == ' ') d[0] = '0';
  return d;
}

// Read a date of 11 (DD-MON-YYYY) or 8 (YYYYMMDD) characters.
bool ReadDate(std::string_view in, int& year, int& month, int& day, bool& longForm) {
  std::string d = strlib::Upper(in);
  const std::size_t blank = d.find(' ', 2);
  if (blank != std::string::npos) d.resize(blank);
  if (d.size() == 11) {
    if (d[2] != '-' || d[6] != '-') return false;
    day = NumberOf(std::string_view(d).substr(0, 2));
    month = MonthOf(std::string_view(d).substr(3, 3));
    year = NumberOf(std::string_view(d).substr(7, 4));
    longForm = true;
  } else if (d.size() == 8) {
    year = NumberOf(std::string_view(d).substr(0, 4));
    month = NumberOf(std::string_view(d).substr(4, 2));
    day = NumberOf(std::string_view(d).substr(6, 2));
    longForm = false;
  } else {
    return false;
  }
  return year >= 0 && month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

std::int32_t DayNumber(std::int32_t y, std::int32_t m, std::int32_t d) {
  return d + (275 * m) / 9 + 367 * y - (7 * (y + (m + 9) / 12)) / 4 + 1721014;
}

}  // namespace

void AUXDCV(std::string_view in, std::span<char> out) {
  std::size_t len = in.find(' ', 1);
  if (len == std::string_view::npos) len = strlib::UsedLen(in);
  const std::string_view d = in.substr(0, len);
  std::string result;
  if (len == 6 || len == 8) {
    const std::size_t y = len - 4;  // digits of the year
    const int month = NumberOf(d.substr(y, 2));
    if (month < 1 || month > 12) return;
    result = DayText(d.substr(y + 2, 2)) + "-" + MonthText(month) + "-" + std::string(d.substr(0, y));
  } else if (len == 9 || len == 11) {
    if (d[2] != '-' || d[6] != '-') return;
    const int month = MonthOf(d.substr(3, 3));
    if (month == 0) return;
    result = std::string(d.substr(7)) + Digits(month, 2) + DayText(d.substr(0, 2));
  } else {
    return;
  }
  if (out.size() < result.size()) return;
  strlib::AssignPadded(out, result);
}

void AUXDTF(std::string_view function, std::string_view date1, std::span<char> date2,
            int& status) {
  const std::string fn = strlib::Upper(strlib::Trimmed(function));
  int y = 0;
  int m = 0;
  int d = 0;
  bool longForm = false;
  status = -1;
  if (!ReadDate(date1, y, m, d, longForm)) return;
  if (fn == "LONG") {
    if (date2.size() < 11) return;
    strlib::AssignPadded(date2, Digits(d, 2) + "-" + MonthText(m) + "-" + Digits(y, 4));
    status = 0;
  } else if (fn == "SHORT") {
    if (date2.size() < 8) return;
    strlib::AssignPadded(date2, Digits(y, 4) + Digits(m, 2) + Digits(d, 2));
    status = 0;
  } else if (fn == "JULIAN") {
    status = DayNumber(y, m, d);
  } else if (fn == "DIF") {
    int y2 = 0;
    int m2 = 0;
    int d2 = 0;
    bool lf2 = false;
    if (!ReadDate(std::string_view(date2.data(), date2.size()), y2, m2, d2, lf2)) return;
    status = DayNumber(y, m, d) - DayNumber(y2, m2, d2);
  } else if (fn == "FORMAT") {
    status = longForm ? 2 : 1;
  }
}

void AUXCPU(std::int32_t& value) {
  RunArea& r = Run();
  const double now = sys::CpuSeconds();
  if (!r.cpuOrigin) r.cpuOrigin = now;
  value = static_cast<std::int32_t>(std::llround((now - *r.cpuOrigin) * 100.0)) - value;
}

void AUXELT(std::int32_t& value) {
  RunArea& r = Run();
  const double now = sys::WallSeconds();
  if (!r.wallOrigin) r.wallOrigin = now;
  value = static_cast<std::int32_t>(std::floor(now - *r.wallOrigin)) * 100 - value;
}

void UTILKA_VERSION(std::span<char> module, std::span<char> subtitle, std::span<char> version,
                    std::span<char> update, std::span<char> free, std::span<char> date) {
  strlib::FillVersion({"UTILKA", "Utility module", "8.2-02", " ", " ", "30-MAY-2011"},
      module, subtitle, version, update, free, date);
}

void StartupResetForTest() {
  const TextOutputFn keep = Run().textOutput;
  Run() = RunArea{};
  Run().textOutput = keep;
}

}  // namespace utilka
