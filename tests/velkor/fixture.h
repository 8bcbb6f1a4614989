// Common set-up of the data handling system tests: a fresh working
// directory (also TMPDIR, so scratch files land in it), a fresh VKFILE, the
// print unit IW and the page module's unit captured in memory.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/fio/fio.h"
#include "startup/print/zentas.h"
#include "startup/util/files.h"
#include "velkor/cio.h"
#include "velkor/velkor.h"
#include "velkor/vkfile.h"

namespace velkor::test {

// Gives a test its own scratch directory and in-memory print units, and restores the process state
// afterwards. SetUp enters the directory before it connects the units; TearDown resets the units
// before it leaves and deletes the directory. Printed text comes back through Lines, which Out and
// Page call, while relative names given to the byte helpers land in the scratch directory. Working
// directory and TMPDIR belong to the whole process, so these tests must not share it concurrently.
inline constexpr int kPageUnit = 9;

// The lines written so far on a unit connected to memory.
inline std::vector<std::string> Lines(int unit) {
  std::vector<std::string> out;
  const std::string all = platform::fio::MemoryContents(unit);
  std::size_t start = 0;
  while (start < all.size()) {
    std::size_t end = all.find('\n', start);
    // A last line without a newline still counts, and blank lines are kept: "a\n\nb" gives "a",
    // "", "b".
    if (end == std::string::npos) end = all.size();
    out.push_back(all.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

inline std::string RTrim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

inline std::vector<std::string> RTrimmed(std::vector<std::string> v) {
  for (auto& s : v) s = RTrim(s);
  return v;
}

inline void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<unsigned char> ReadBytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary | std::ios::ate);
  // A missing file and an empty one both give an empty vector.
  if (!f) return {};
  // Opening with ate puts the position at the end, so tellg is the file size.
  std::vector<unsigned char> bytes(static_cast<std::size_t>(f.tellg()));
  f.seekg(0);
  f.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

class VelkorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/velkor_test_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    const char* previous = getenv("TMPDIR");
    hadTmp_ = previous != nullptr;
    // Copied before the setenv below, which may invalidate the pointer from getenv.
    if (hadTmp_) oldTmp_ = previous;
    setenv("TMPDIR", dir_.c_str(), 1);
    utilka::FilesResetForTest();
    platform::fio::FioResetForTest();
    VkResetForTest();
    platform::fio::OpenMemory(6, platform::fio::Form::Formatted);
    platform::fio::OpenMemory(kPageUnit, platform::fio::Form::Formatted);
    zentas::PageResetForTest();
    zentas::INIPRM();
    zentas::INIUNI(kPageUnit);
  }

  void TearDown() override {
    VkResetForTest();
    platform::fio::FioResetForTest();
    zentas::PageResetForTest();
    // Leave the directory before it is removed.
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(dir_);
    // hadTmp_ tells a TMPDIR that was set but empty from one that was unset.
    if (hadTmp_) setenv("TMPDIR", oldTmp_.c_str(), 1);
    else unsetenv("TMPDIR");
    utilka::FilesResetForTest();
  }

  // Lines on the print unit IW (6 unless a test moves it).
  std::vector<std::string> Out(int unit = 6) { return Lines(unit); }
  std::vector<std::string> Page() { return RTrimmed(Lines(kPageUnit)); }
  void ClearOut(int unit = 6) {
    // Reconnecting the unit drops its earlier lines, so Out then shows only what is printed
    // afterwards.
    platform::fio::Close(unit);
    platform::fio::OpenMemory(unit, platform::fio::Form::Formatted);
  }

  std::string dir_;
  std::filesystem::path old_;
  bool hadTmp_ = false;
  std::string oldTmp_;
};

}  // namespace velkor::test
