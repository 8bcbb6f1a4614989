// The kernel with its real drivers behind the dispatch.
#pragma once

#include <gtest/gtest.h>

#include <png.h>
#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "krux/krxcom.h"

#include "krux/drivers/drivers.h"
#include "krux/drivers/krxgfx/krxgfx.h"
#include "krux/drivers/krxsys/krxsys.h"
#include "tests/krux/krux_fixture.h"

namespace drivers_test {

namespace fio = platform::fio;

class Drivers : public ::testing::Test {
 protected:
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    fio::FioResetForTest();
    krux::KrxComResetForTest();
    krux::DriversResetForTest();
    krux::KrxSysResetForTest();
    krux::KrxDriversInstall();
    krux::KrxSetStopHook(nullptr);
    fio::OpenMemory(6, fio::Form::Formatted);
    ShortDir();
  }
  void TearDown() override {
    krux::KrxSetDispatch(nullptr);
    fio::FioResetForTest();
    krux::KrxSysResetForTest();
  }
  static std::string Out() { return fio::MemoryContents(6); }
  // A short name (the command-store driver keeps 40 characters of it), the
  // same in a death test's child as in its parent.
  static std::string TempFile(const std::string& name) {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    const std::size_t h = std::hash<std::string>{}(std::string(info->test_suite_name()) + info->name());
    return ShortDir() + "kd" + std::to_string(h % 1000000) + name;
  }
  // A folder of this test program's own with a short path, however long the
  // temporary folder's path is, ending in "/".  The program makes it and
  // removes it at its end; a death test's child, started with the parent's
  // environment, finds it there.
  static const std::string& ShortDir() {
    struct Folder {
      std::string path;
      bool made = false;
      Folder() {
        if (const char* given = std::getenv("KV_DRIVERS_TMP")) {
          path = given;
          return;
        }
        char name[] = "/tmp/kvXXXXXX";
        if (::mkdtemp(name) == nullptr) {
          path = testing::TempDir();
          return;
        }
        path = std::string(name) + "/";
        made = true;
        ::setenv("KV_DRIVERS_TMP", path.c_str(), 1);
      }
      ~Folder() {
        std::error_code ec;
        if (made) std::filesystem::remove_all(path, ec);
      }
    };
    static const Folder folder;
    return folder.path;
  }
};

// A file's whole contents.
inline std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline std::vector<unsigned char> FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The words of a command-store file after each record's identification word:
// 279 per record, the record framing checked on the way.
inline std::vector<std::int32_t> StoredWords(const std::string& path) {
  const std::vector<unsigned char> b = FileBytes(path);
  auto word = [&](std::size_t at) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
                                     (static_cast<std::uint32_t>(b[at + 2]) << 16) |
                                     (static_cast<std::uint32_t>(b[at + 3]) << 24));
  };
  std::vector<std::int32_t> words;
  EXPECT_EQ(b.size() % 1128, 0u);
  for (std::size_t r = 0; r + 1128 <= b.size(); r += 1128) {
    EXPECT_EQ(word(r), 1120);
    EXPECT_EQ(std::string(b.begin() + static_cast<std::ptrdiff_t>(r + 4), b.begin() + static_cast<std::ptrdiff_t>(r + 8)), "SKRU");
    EXPECT_EQ(word(r + 1124), 1120);
    for (std::size_t k = 0; k < 279; ++k) words.push_back(word(r + 8 + 4 * k));
  }
  return words;
}

inline std::int32_t Bits(float f) { return std::bit_cast<std::int32_t>(f); }

// A command record straight to the output path: points in window
// coordinates, text two characters a word with its count in the command
// word.
inline void Send(std::vector<std::int32_t> words) {
  krux::krxcom.cmd.length = static_cast<int>(words.size());
  std::copy(words.begin(), words.end(), krux::krxcom.cmd.words.begin());
  krux::KRXOUT();
}
inline void Point(int sub, float x, float y) { Send({16 * sub + 5, Bits(x), Bits(y), Bits(0.0f)}); }
inline void Text(std::string_view t) {
  std::vector<std::int32_t> w = {static_cast<std::int32_t>(t.size()) * 256 + 16 + 7};
  for (std::size_t i = 0; i < t.size(); ++i) {
    const std::int32_t c = static_cast<unsigned char>(t[i]);
    if (i % 2 == 0) {
      w.push_back(c << 8);
    } else {
      w.back() |= c;
    }
  }
  Send(w);
}

// ---- reader checks ----------------------------------------------------------
//
// A plot file is read back by an independent reader.  Where the reader is
// missing the check is skipped, except under CI (CI=true), where test.sh
// installs every reader: there a missing reader fails the check.

inline bool HaveTool(const std::string& tool) {
  return std::system(("command -v '" + tool + "' >/dev/null 2>&1").c_str()) == 0;
}

inline bool UnderCi() {
  const char* ci = std::getenv("CI");
  return ci != nullptr && std::string_view(ci) == "true";
}

#define KV_NEED_READER(tool)                                                                      \
  do {                                                                                            \
    if (!::drivers_test::HaveTool(tool)) {                                                        \
      if (::drivers_test::UnderCi()) FAIL() << (tool) << " is not installed, and CI runs every reader check"; \
      GTEST_SKIP() << (tool) << " is not installed: the reader check is skipped";                 \
    }                                                                                             \
  } while (false)

// What a reader said, its standard output and error together, and its exit
// status.
struct ReaderRun {
  int status = -1;
  std::string output;
};
inline ReaderRun RunReader(const std::string& cmd) {
  ReaderRun run;
  FILE* p = ::popen((cmd + " 2>&1").c_str(), "r");
  if (p == nullptr) return run;
  char b[512];
  for (std::size_t n; (n = std::fread(b, 1, sizeof b, p)) > 0;) run.output.append(b, n);
  run.status = ::pclose(p);
  return run;
}

// The lines of a reader's output that report an error.
inline std::vector<std::string> ErrorLines(const std::string& output) {
  std::vector<std::string> errors;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);) {
    std::string lower = line;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower.find("error") != std::string::npos) errors.push_back(line);
  }
  return errors;
}

// A PNG file as a raster; empty when it cannot be read.
inline krux::gfx::Raster ReadPng(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return {};
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> px(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, px.data(), 0, nullptr) == 0) {
    png_image_free(&image);
    return {};
  }
  const int w = static_cast<int>(image.width), h = static_cast<int>(image.height);
  krux::gfx::Raster r(w, h, krux::gfx::kWhite);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 3;
      r.set(x, y, krux::gfx::Rgb{px[at], px[at + 1], px[at + 2]});
    }
  return r;
}

// The pixels of colour c in the rectangle x0 <= x < x1, y0 <= y < y1 (rows
// from the top).
inline int CountIn(const krux::gfx::Raster& r, int x0, int y0, int x1, int y1, krux::gfx::Rgb c) {
  int n = 0;
  for (int y = std::max(y0, 0); y < std::min(y1, r.height()); ++y)
    for (int x = std::max(x0, 0); x < std::min(x1, r.width()); ++x) n += r.at(x, y) == c ? 1 : 0;
  return n;
}

}  // namespace drivers_test
