// A data handling system started through its start sequence, with MD-files
// reserved for a later open by name, and helpers to open, close and look
// at MD-files on disk in single positions.
#pragma once

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "fixture.h"
#include "startup/msg/msgstate.h"
#include "startup/msg/notika.h"
#include "startup/registry/regstate.h"
#include "velkor/account.h"
#include "velkor/cdarray.h"
#include "velkor/interface/qiftool.h"
#include "velkor/mdfile.h"
#include "velkor/mdwrite.h"
#include "velkor/pool.h"
#include "velkor/dhs.h"

namespace velkor::test {

inline constexpr std::int64_t kDirectLimit = (std::int64_t{1} << 37) - 512;

inline bool Contains(const std::vector<std::string>& lines, const std::string& text) {
  for (const std::string& l : lines)
    if (l.find(text) != std::string::npos) return true;
  return false;
}

class FileTest : public VelkorTest {
 protected:
  void SetUp() override {
    VelkorTest::SetUp();
    QifResetForTest();
    invoka::RegistryResetForTest();
    notika::MsgResetForTest();
    int nstars = 5;
    int mstaru = 2;
    notika::MSGINI(6, nstars, mstaru);
  }
  void TearDown() override {
    QifResetForTest();
    invoka::RegistryResetForTest();
    notika::MsgResetForTest();
    VelkorTest::TearDown();
  }

  // Start with `units` (0: reserved for a later open) and NCDA CD-arrays on
  // the units 10 and 11.
  void Start(std::vector<std::int64_t> units, std::int64_t ncda = 20) {
    std::int64_t nwr = 0;
    std::int64_t nsf = 0;
    const std::vector<std::int64_t> mnws(units.size(), 1);
    const std::array<std::int64_t, 2> cd{10, 11};
    OPEN00(ncda, static_cast<std::int64_t>(units.size()), nsf, nwr, {}, mnws, cd, units, {});
    ASSERT_EQ(vk.IERR, 0);
    ClearOut();
  }

  // MAOP02 with a name of 512 characters and unit 12; the status back.
  std::string Open(std::int64_t ifile, const std::string& status, const std::string& name,
                   std::int64_t unit = 12, std::int64_t nws = 1) {
    std::array<char, 512> cname;
    strlib::AssignPadded(cname, name);
    std::array<char, 8> cstatus;
    strlib::AssignPadded(cstatus, status);
    nws_ = nws;
    MAOP02(ifile, nws_, unit, cname, cstatus);
    return std::string(strlib::Trimmed(std::string_view(cstatus.data(), cstatus.size())));
  }

  // Single position p (1-based) of a file on disk; -999 beyond its end.
  static std::int32_t Position(const std::string& name, std::size_t p) {
    const std::vector<unsigned char> bytes = ReadBytes(name);
    if (4 * p > bytes.size()) return -999;
    std::int32_t v = 0;
    std::memcpy(&v, bytes.data() + 4 * (p - 1), 4);
    return v;
  }
  static std::string Chars(const std::string& name, std::size_t p, std::size_t words) {
    const std::vector<unsigned char> bytes = ReadBytes(name);
    if (4 * (p - 1 + words) > bytes.size()) return {};
    return std::string(reinterpret_cast<const char*>(bytes.data()) + 4 * (p - 1), 4 * words);
  }

  // Write `values` into a fresh area of MD-file n; the area's position.
  static std::int64_t WriteArea(std::int64_t n, const std::vector<float>& values) {
    std::int64_t f = n;
    const std::int64_t p = IAMS03(f, static_cast<std::int64_t>(values.size()));
    std::int64_t ipt = p;
    MAWS02(n, ipt, static_cast<std::int64_t>(values.size()), values);
    return p;
  }

  // Single positions of an open MD-file, read through the pool.
  static std::vector<std::int32_t> Positions(std::int64_t n, std::int64_t from, std::size_t count) {
    std::vector<float> f(count);
    std::int64_t ipt = from;
    MARS02(n, ipt, static_cast<std::int64_t>(count), f);
    std::vector<std::int32_t> out(count);
    std::memcpy(out.data(), f.data(), 4 * count);
    return out;
  }
  static std::string PositionChars(std::int64_t n, std::int64_t from, std::size_t words) {
    const std::vector<std::int32_t> w = Positions(n, from, words);
    return std::string(reinterpret_cast<const char*>(w.data()), 4 * words);
  }

  // Account word k of MD-file F in the account array.
  static std::int64_t Acct(std::int64_t F, std::int64_t k) { return ICDR00(10, 10 * F + k); }

  static std::vector<float> Values(std::size_t n, float first) {
    std::vector<float> v(n);
    for (std::size_t i = 0; i < n; ++i) v[i] = first + static_cast<float>(i) * 0.5f;
    return v;
  }

  std::int64_t nws_ = 1;
};

// A control-record chain built by hand in single positions.
struct Records {
  std::vector<std::int32_t> p;

  Records& name(std::string_view n) {
    char text[8];
    std::memset(text, ' ', 8);
    std::memcpy(text, n.data(), std::min<std::size_t>(n.size(), 8));
    p.push_back(2051);
    std::int32_t w[2];
    std::memcpy(w, text, 8);
    p.push_back(w[0]);
    p.push_back(w[1]);
    return *this;
  }
  Records& v(std::initializer_list<std::int32_t> values) {
    p.insert(p.end(), values);
    return *this;
  }
  // The "VELKOR" record of a file of two-word integers with its written length.
  Records& velkor(std::int32_t L, std::int64_t eod) {
    name("VELKOR").v({L, 0, 1, 2, static_cast<std::int32_t>(eod), 0});
    for (std::int32_t k = 7; k <= L; ++k) v({0});
    return *this;
  }
  Records& end() { return name("IEND").v({5, 0, 0, 0, 0}); }
  // The file is written as the library writes it, in whole blocks of 1024
  // words.
  void write(const std::string& file) const {
    const std::size_t block = 8 * 1024;
    std::vector<unsigned char> bytes((4 * p.size() + block - 1) / block * block, 0);
    std::memcpy(bytes.data(), p.data(), 4 * p.size());
    WriteBytes(file, bytes);
  }
};

}  // namespace velkor::test
