// Sequential results files on units connected to memory, for the tests:
// lines and records built by hand, the reader and writers called with
// their arrays, and what the output unit holds.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/fio/edit.h"
#include "platform/fio/fio.h"
#include "startup/text/ftext.h"
#include "tests/velkor/results/results_fixture.h"
#include "velkor/results/results.h"
#include "velkor/results/vkrslt.h"

namespace velkor::test {

namespace fio = platform::fio;


inline constexpr int kIn = 31;
inline constexpr int kOut = 32;

// A FORMATTED line: the name and values in 16-column fields of single
// precision, or 24-column fields.
inline std::string Card(std::string_view name, const std::vector<double>& v, int width = 16) {
  std::string line(strlib::FText<8>(name).view());
  for (const double x : v)
    line += width == 16 ? fio::EditE(static_cast<float>(x), 16, 8, 0, 1) : fio::EditE(x, 24, 16, 0, 1);
  return line + "\n";
}

// Lines of four continuation values after 8 blanks.
inline std::string Rest(const std::vector<double>& v) {
  std::string all;
  for (std::size_t at = 0; at < v.size(); at += 4)
    all += Card("", std::vector<double>(v.begin() + static_cast<long>(at), v.begin() + static_cast<long>(std::min(at + 4, v.size()))));
  return all;
}

inline std::vector<double> Count(int from, int n) {
  std::vector<double> v;
  for (int i = 0; i < n; ++i) v.push_back(from + i);
  return v;
}

// Records of an UNFORMATTED file: a 4-byte length before and after.
inline std::string Frame(const std::string& payload) {
  const auto n = static_cast<std::uint32_t>(payload.size());
  std::string m(4, '\0');
  std::memcpy(m.data(), &n, 4);
  return m + payload + m;
}

inline std::string Floats(const std::vector<double>& v) {
  std::string s;
  for (const double x : v) {
    const float f = static_cast<float>(x);
    s.append(reinterpret_cast<const char*>(&f), 4);
  }
  return s;
}

inline std::string Named(std::string_view name, const std::vector<double>& v) {
  return Frame(std::string(strlib::FText<8>(name).view()) + Floats(v));
}

inline std::vector<std::string> Frames(const std::string& bytes) {
  std::vector<std::string> out;
  std::size_t at = 0;
  while (at + 4 <= bytes.size()) {
    std::uint32_t n = 0;
    std::memcpy(&n, bytes.data() + at, 4);
    out.push_back(bytes.substr(at + 4, n));
    at += 8 + n;
  }
  return out;
}

inline float FloatAt(const std::string& record, std::size_t k) {
  float f = 0;
  std::memcpy(&f, record.data() + 4 * k, 4);
  return f;
}

inline std::int32_t Bits(float f) { return std::bit_cast<std::int32_t>(f); }

class SeqTest : public ResultsTest {
 protected:
  struct Got {
    std::string name;
    int nwg = -1;
    int status = -99;
    std::vector<float> w;
  };

  static void Declare(int in, std::string_view inKind, int out, std::string_view outKind) {
    int i = in, o = out, ierr = 0;
    SRES73(i, inKind, o, outKind, 0, ierr);
    ASSERT_EQ(ierr, 0);
  }
  // A new file on unit kIn as the input file (its slot of before, with
  // the look-ahead of the file before, is given up first).
  void Input(fio::Form form, const std::string& contents, std::string_view outKind = "DEFAULT") {
    const std::string_view kind = form == fio::Form::Formatted ? "FORMATTED" : "UNFORMATTED";
    Declare(-kIn, kind, 0, "DEFAULT");
    ASSERT_EQ(fio::OpenMemory(kIn, form, contents), 0);
    Declare(kIn, kind, 0, outKind);
    ClearOut();
  }
  void Output(fio::Form form) {
    ASSERT_EQ(fio::OpenMemory(kOut, form, ""), 0);
    Declare(0, "DEFAULT", kOut, form == fio::Form::Formatted ? "FORMATTED" : "UNFORMATTED");
    ClearOut();
  }
  // What the output unit holds, read back as the input file.
  // (The output side is emptied, so that definitions read go nowhere.)
  void ReadBack(fio::Form form) {
    const bool live = vkrslt.curOut != 0 && Slot(vkrslt.curOut).fileNo != 0;
    Input(form, fio::MemoryContents(kOut), live ? "NONE" : "DEFAULT");
  }

  static Got Next(int nrec = 100) {
    Got g;
    g.w.assign(static_cast<std::size_t>(nrec), -9.0f);
    std::array<char, 8> name;
    name.fill('?');
    GREC73(name, g.nwg, g.w, nrec, g.status);
    g.name = std::string(strlib::Trimmed(std::string_view(name.data(), 8)));
    return g;
  }
  static std::vector<float> First(const Got& g, int n) {
    return std::vector<float>(g.w.begin(), g.w.begin() + n);
  }
  static int Pres(std::string_view name, const std::vector<float>& w, int& nrec, int nwg = -1) {
    int ierr = -1;
    PRES73(name, nwg < 0 ? static_cast<int>(w.size()) : nwg, w, nrec, ierr);
    return ierr;
  }
  static int Pres(std::string_view name, const std::vector<float>& w) {
    int nrec = static_cast<int>(w.size());
    return Pres(name, w, nrec);
  }
  static int Ptab(std::string_view name, std::vector<int> sizes, int code) {
    int ierr = 0;
    PTAB73(name, sizes, code, ierr);
    return ierr;
  }
  std::vector<std::string> Written() { return RTrimmed(Lines(kOut)); }
  std::vector<std::string> Printed() { return RTrimmed(Out()); }
  static ResultSlot& In() { return Slot(vkrslt.curIn); }
};

}  // namespace velkor::test
