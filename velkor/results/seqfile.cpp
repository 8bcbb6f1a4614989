/*
 * Moves doubles and texts between memory and the lines or binary records of a sequential results
 * file. Callers pass a slot number; unit, kind and number width are looked up from that slot on
 * every call, so a changed fmtWidth takes effect with the next line. FormatRecord only reports a
 * new width, and storing it in the slot is left to the caller. Nothing read here is checked for a
 * value count, so a reader must ask for the counts and layout that the writer used.
 */
#include "velkor/results/seqfile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/fio/edit.h"
#include "platform/fio/fio.h"
#include "startup/text/ftext.h"
#include "velkor/line.h"
#include "velkor/results/records.h"
#include "velkor/results/results.h"
#include "velkor/results/vkrslt.h"

namespace velkor::seq {

namespace fio = platform::fio;

namespace {

int Unit(std::int64_t s) { return static_cast<int>(Slot(s).fileNo); }

// Layout::Sixteen stays narrow even when the slot's width is 24.
bool WideRun(std::int64_t s, Layout layout) { return layout == Layout::File && Wide(s); }

// One number field of a formatted line; a field at width 16 is taken
// straight into single precision, so that no double rounding happens.
int Field(std::string_view line, std::size_t from, bool wide, double& v) {
  const std::size_t w = wide ? 24 : 16;
  // A line that ends before the field gives an empty field; substr beyond the end would throw.
  const std::string_view f = from < line.size() ? line.substr(from, w) : std::string_view();
  if (wide) return fio::ReadRealField(f, 16, v);
  float x = 0;
  const int ios = fio::ReadRealField(f, 8, x);
  v = x;
  return ios;
}

// The field widths 24 and 16 must stay equal to those Field cuts by, or every value after the
// first is read from the wrong columns.
std::string Number(double v, bool wide) { return wide ? fio::EditE(v, 24, 16, 0, 1) : fio::EditE(v, 16, 8, 0, 1); }

int Record(std::int64_t s, const std::vector<std::byte>& bytes) { return fio::WriteRecord(Unit(s), bytes); }

template <typename T>
void Append(std::vector<std::byte>& bytes, T v) {
  const std::size_t at = bytes.size();
  bytes.resize(at + sizeof v);
  std::memcpy(bytes.data() + at, &v, sizeof v);
}

// In narrow files the value is rounded to single precision here, so digits beyond that do not come
// back on reading.
void AppendReal(std::vector<std::byte>& bytes, double v, bool wide) {
  if (wide) Append(bytes, v);
  else Append(bytes, static_cast<float>(v));
}

void AppendName(std::vector<std::byte>& bytes, std::string_view name) {
  const strlib::FText<8> n(name);
  for (const char c : n.c) bytes.push_back(static_cast<std::byte>(c));
}

}  // namespace

bool IsSequential(std::int64_t s) { return SlotIs(s, "FORMATTED") || SlotIs(s, "UNFORMATTED"); }
bool IsFormatted(std::int64_t s) { return SlotIs(s, "FORMATTED"); }
bool Wide(std::int64_t s) { return Slot(s).fmtWidth == 24; }
bool UsableWidth(std::int64_t w) { return w <= 16 || w == 24; }

std::int64_t Nint(double v) {
  const std::int64_t n = NearestWord(v).value_or(0);
  // The range is symmetric: -2147483648 comes back as -2147483647.
  return std::clamp<std::int64_t>(n, -2147483647, 2147483647);
}

bool IsDateText(std::string_view name) { return strlib::EqualFixed(name, "DATE") || strlib::EqualFixed(name, "TEXT"); }

// Only lengths 1 to 99 are accepted; 100, or a word that is not a number, gives 0.
std::int64_t ContinuedTextLength(std::int64_t s, std::string_view name) {
  if (s == 0 || IsDateText(name)) return 0;
  const std::int64_t c = Nint(Slot(s).lineBuf[1]);
  return c >= 1 && c <= 99 ? c : 0;
}

FormatEffect FormatRecord(std::string_view name, double x2) {
  FormatEffect e;
  const strlib::FText<8> n(name);
  e.format = n.view().substr(0, 6) == "FORMAT";
  if (!e.format) return e;
  // Clamped before the cast below, which is undefined for values outside the 64-bit range.
  // Infinities and NaN become 1.0e9 and so end as an ordinary record.
  const double t = std::isfinite(x2) ? std::clamp(std::trunc(x2), -1.0e9, 1.0e9) : 1.0e9;
  // The two full names are tested before the value, so "FORMAT16" sets 16 even with 24 as its
  // second value. For other names 24.16 truncates to 24, 16.8 to 16, and 20.3 to 20, which is an
  // ordinary record.
  if (n.view() == "FORMAT16") e.width = 16;
  else if (n.view() == "FORMAT24" || t == 24) e.width = 24;
  else if (t <= 16) e.width = static_cast<std::int64_t>(t);
  else e.ordinary = true;
  return e;
}

int ReadNamed(std::int64_t s, std::array<char, 8>& name, std::array<double, 4>& v) {
  const bool wide = Wide(s);
  if (IsFormatted(s)) {
    std::string line;
    const int ios = fio::ReadLine(Unit(s), line);
    if (ios != 0) return ios;
    // The name is stored before the fields are read, so it is already replaced when a bad number
    // makes the call fail.
    strlib::AssignPadded(name, std::string_view(line).substr(0, std::min<std::size_t>(8, line.size())));
    for (std::size_t k = 0; k < 4; ++k) {
      // Fields follow the 8 name columns: the third (k = 2) starts at offset 40 when narrow, 56
      // when wide.
      const int st = Field(line, 8 + k * (wide ? 24 : 16), wide, v[k]);
      if (st != 0) return st;
    }
    return 0;
  }
  // The buffer has room for the wide record of 40 bytes; a narrow one uses the first 24.
  std::array<std::byte, 8 + 4 * 8> rec{};
  const std::size_t size = 8 + 4 * (wide ? 8 : 4);
  const int ios = fio::ReadRecord(Unit(s), std::span<std::byte>(rec).first(size));
  if (ios != 0) return ios;
  std::memcpy(name.data(), rec.data(), 8);
  for (std::size_t k = 0; k < 4; ++k) {
    if (wide) {
      std::memcpy(&v[k], rec.data() + 8 + 8 * k, 8);
    } else {
      float f = 0;
      std::memcpy(&f, rec.data() + 8 + 4 * k, 4);
      v[k] = f;
    }
  }
  return 0;
}

int ReadRun(std::int64_t s, std::span<double> out, Layout layout) {
  const bool wide = WideRun(s, layout);
  if (IsFormatted(s)) {
    // Ten values take three lines, of 4, 4 and 2 fields.
    for (std::size_t at = 0; at < out.size(); at += 4) {
      std::string line;
      const int ios = fio::ReadLine(Unit(s), line);
      if (ios != 0) return ios;
      for (std::size_t k = 0; k < 4 && at + k < out.size(); ++k) {
        const int st = Field(line, 8 + k * (wide ? 24 : 16), wide, out[at + k]);
        if (st != 0) return st;
      }
    }
    return 0;
  }
  if (out.empty()) return 0;
  const std::size_t each = wide ? 8 : 4;
  std::vector<std::byte> rec(out.size() * each);
  const int ios = fio::ReadRecord(Unit(s), rec);
  if (ios != 0) return ios;
  for (std::size_t k = 0; k < out.size(); ++k) {
    if (wide) {
      std::memcpy(&out[k], rec.data() + 8 * k, 8);
    } else {
      float f = 0;
      std::memcpy(&f, rec.data() + 4 * k, 4);
      out[k] = f;
    }
  }
  return 0;
}

int ReadText(std::int64_t s, std::size_t c, bool skip8, std::string& text) {
  // Blank filling first means that a line shorter than c leaves trailing blanks, and the text has
  // c characters whatever was read.
  text.assign(c, ' ');
  if (IsFormatted(s)) {
    std::string line;
    const int ios = fio::ReadLine(Unit(s), line);
    if (ios != 0) return ios;
    const std::size_t from = skip8 ? 8 : 0;
    if (from < line.size()) {
      const std::string_view part = std::string_view(line).substr(from, c);
      std::copy(part.begin(), part.end(), text.begin());
    }
    return 0;
  }
  // A length of 0 still has to consume one record, or the next read would start at this one.
  if (c == 0) {
    std::vector<std::byte> skip;
    return fio::ReadRecordAll(Unit(s), skip);
  }
  return fio::ReadRecord(Unit(s), std::as_writable_bytes(std::span<char>(text.data(), c)));
}

int WriteNamed(std::int64_t s, std::string_view name, std::span<const double> v) {
  const bool wide = Wide(s);
  if (IsFormatted(s)) {
    std::string line(strlib::FText<8>(name).view());
    for (std::size_t k = 0; k < v.size() && k < 4; ++k) line += Number(v[k], wide);
    return fio::WriteLine(Unit(s), line);
  }
  std::vector<std::byte> rec;
  AppendName(rec, name);
  // Missing values are written as 0 because ReadNamed always asks for four; the record size must
  // not depend on v.size().
  for (std::size_t k = 0; k < 4; ++k) AppendReal(rec, k < v.size() ? v[k] : 0.0, wide);
  return Record(s, rec);
}

int WriteKeyword(std::int64_t s, std::string_view name, std::span<const double> v, int decimals) {
  if (!IsFormatted(s)) return WriteNamed(s, name, v);
  const int w = Wide(s) ? 24 : 16;
  std::string line(strlib::FText<8>(name).view());
  // With 2 decimals a second value of 24.16 is written whole, and FormatRecord truncates it to 24
  // on reading.
  for (std::size_t k = 0; k < v.size() && k < 4; ++k) line += fio::EditF(v[k], w, decimals);
  return fio::WriteLine(Unit(s), line);
}

int WriteRun(std::int64_t s, std::span<const double> v, Layout layout) {
  const bool wide = WideRun(s, layout);
  if (IsFormatted(s)) {
    for (std::size_t at = 0; at < v.size(); at += 4) {
      std::string line(8, ' ');
      for (std::size_t k = 0; k < 4 && at + k < v.size(); ++k) line += Number(v[at + k], wide);
      const int ios = fio::WriteLine(Unit(s), line);
      if (ios != 0) return ios;
    }
    return 0;
  }
  std::vector<std::byte> rec;
  rec.reserve(v.size() * (wide ? 8 : 4));
  for (const double x : v) AppendReal(rec, x, wide);
  return Record(s, rec);
}

int WriteLinesOfFour(std::int64_t s, std::span<const double> v) {
  for (std::size_t at = 0; at < v.size(); at += 4) {
    // Six values give two lines, the second ending in two zeros; the reader must know the true
    // count to drop them.
    std::array<double, 4> four{};
    for (std::size_t k = 0; k < 4 && at + k < v.size(); ++k) four[k] = v[at + k];
    const int ios = WriteNamed(s, "", four);
    if (ios != 0) return ios;
  }
  return 0;
}

int WriteText(std::int64_t s, std::string_view text, bool skip8) {
  if (IsFormatted(s)) return fio::WriteLine(Unit(s), skip8 ? std::string(8, ' ') + std::string(text) : std::string(text));
  return fio::WriteRecord(Unit(s), std::as_bytes(std::span<const char>(text.data(), text.size())));
}

int WriteFailure(std::int64_t s, int iostat) {
  Print(IsFormatted(s) ? "     Error writing to formatted results file." : "     Error writing to unformatted results file.");
  Print(Line("     IOSTAT:").i(iostat, 6));
  // The I/O status appears only in the printed line; the caller gets the negative interface code.
  return IsFormatted(s) ? -kRsFormattedWrite : -kRsUnformattedWrite;
}

void TraceWords(std::span<const double> v) {
  for (std::size_t at = 0; at < v.size(); at += 4) {
    Line l;
    l.blanks(8);
    for (std::size_t k = 0; k < 4 && at + k < v.size(); ++k) l.e(v[at + k], 16, 8);
    Print(l);
  }
}

}  // namespace velkor::seq
