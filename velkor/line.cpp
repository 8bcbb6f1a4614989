#include "velkor/line.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>

#include "platform/fio/edit.h"
#include "platform/fio/fio.h"
#include "startup/print/zentas.h"
#include "startup/text/ftext.h"
#include "startup/util/files.h"
#include "velkor/velkor.h"
#include "velkor/vkfile.h"

namespace velkor {

namespace fio = platform::fio;

Line& Line::blanks(int n) {
  if (n > 0) s_.append(static_cast<std::size_t>(n), ' ');
  return *this;
}

Line& Line::text(std::string_view t) {
  s_.append(t);
  return *this;
}

Line& Line::i(std::int64_t v, int w) {
  s_ += fio::EditI(v, w);
  return *this;
}

Line& Line::i0(std::int64_t v, int w) {
  s_ += fio::EditI(v, w, w);
  return *this;
}

Line& Line::f(double v, int w, int d) {
  s_ += fio::EditF(v, w, d);
  return *this;
}

Line& Line::e(double v, int w, int d, int scale) {
  s_ += fio::EditE(v, w, d, 0, scale);
  return *this;
}

Line& Line::logical(bool v, int w) {
  s_ += fio::EditA(v ? "T" : "F", w);
  return *this;
}

std::string Line::padded(std::size_t n) const {
  std::string r = s_.substr(0, std::min(n, s_.size()));
  r.resize(n, ' ');
  return r;
}

// The unit on which the page module starts.
constexpr std::int64_t kStandardOutput = 6;

static int UnitNumber(std::int64_t unit) {
  // A unit outside the int range is no unit; the layer refuses it.
  if (unit < 0 || unit > 2'000'000'000) return -1;
  return static_cast<int>(unit);
}

void PrintOn(std::int64_t unit, std::string_view line) {
  fio::WriteLine(UnitNumber(unit), line);
}

void BlankOn(std::int64_t unit) { fio::WriteLine(UnitNumber(unit), {}); }

void Print(std::string_view line) { PrintOn(vk.IW, line); }
void Print(const Line& line) { PrintOn(vk.IW, line.str()); }
void PrintBlank() { BlankOn(vk.IW); }

void PageLine(std::string_view line) {
  // Before the session has set up its pages (a file of the start-up that
  // cannot be written, say) the page module has no unit: the line goes to
  // unit 6, on which the page module starts.
  if (zentas::gPage.unit == 0) {
    PrintOn(kStandardOutput, strlib::TrimmedLine(line));
    return;
  }
  std::array<char, kPageLine> buf;
  buf.fill(' ');
  std::copy_n(line.begin(), std::min(line.size(), buf.size()), buf.begin());
  zentas::WRLINE(std::span<char>(buf));
}

void LogAndPage(std::string_view logged, std::string_view printed) {
  CMSG00(logged);
  PageLine(printed);
}

void ErrorHeading(std::string_view routine, int blanks) {
  for (int i = 0; i < blanks; ++i) PrintBlank();
  Print(Line(" *** ERROR RETURN FROM ").text(routine).text(" ***"));
}

Line ErrorFlag(std::int64_t code, int width, int indent) {
  Line line;
  line.blanks(indent).text("ERROR FLAG =").i(code, width);
  return line;
}

void ErrorReturn(std::string_view routine, std::int64_t code, int width, bool gap, int blanks) {
  ErrorHeading(routine, blanks);
  if (gap) PrintBlank();
  Print(ErrorFlag(code, width));
}

std::string Starred(std::string_view line) {
  std::string r(line);
  if (r.size() < 5) r.resize(5, ' ');
  r.replace(0, 5, " *** ");
  return r;
}

std::string ErrnoLine(int err) {
  std::array<char, kMsgLine - 5> text;
  text.fill(' ');
  utilka::AuxStrError(err, text.data(), static_cast<int>(text.size()));
  // The text ends at its NUL, or fills the whole buffer.
  const auto end = std::find(text.begin(), text.end(), '\0');
  return std::string(5, ' ') + std::string(text.begin(), end);
}

std::string IoStatusLine(int iostat) {
  std::array<char, kMsgLine - 5> text;
  text.fill(' ');
  utilka::AUXIOE(iostat, std::span<char>(text));
  return std::string(5, ' ') + std::string(text.begin(), text.end());
}

}  // namespace velkor
