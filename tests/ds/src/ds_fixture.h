// Shared set-up of the model database tests: a fresh library state, files in
// the test's own temporary folder, and readers of the bytes written.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ds/src/ds.h"
#include "ds/src/dsint.h"
#include "ds/src/dsstate.h"
#include "platform/fio/fio.h"
#include "startup/msg/msgstate.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "tests/program/folder.h"

namespace dstest {

using namespace ds;

// The file as it stands, with the units' pending writes put out first.
inline std::string ReadBytes(const std::string& path) {
  for (int unit : {9, 10}) platform::fio::Flush(unit);
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Word w (from 1) of the file, little-endian.
inline std::int32_t FileWord(const std::string& bytes, std::int64_t w) {
  std::int32_t v = 0;
  std::memcpy(&v, bytes.data() + (w - 1) * 4, 4);
  return v;
}

inline void PatchWord(const std::string& path, std::int64_t w, std::int32_t v) {
  std::string b = ReadBytes(path);
  std::memcpy(b.data() + (w - 1) * 4, &v, 4);
  WriteBytes(path, b);
}

inline std::vector<std::int32_t> Words(const std::string& bytes, std::int64_t from, int n) {
  std::vector<std::int32_t> v;
  for (int i = 0; i < n; ++i) v.push_back(FileWord(bytes, from + i));
  return v;
}

// What a piece of work writes on the standard output (messages and dumps).
template <class F>
std::string Output(F&& f) {
  std::fflush(stdout);
  ::testing::internal::CaptureStdout();
  f();
  platform::fio::Flush(6);
  std::fflush(stdout);
  return ::testing::internal::GetCapturedStdout();
}

// In a death-test child: standard output joins the standard error, where
// the death test's pattern reads it.
inline void OutputToStderr() {
  std::fflush(stdout);
  ::dup2(2, 1);
}

class DsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::fio::FioResetForTest();
    notika::MsgResetForTest();
    int nstars = 5, mstaru = 2;
    notika::MSGINI(6, nstars, mstaru);
    DsResetForTest();
    dir_ = ::testing::TempDir() + "/ds_" + kvtest::TestFolderName() + "_" + std::to_string(::getpid());
    std::error_code ec;
    std::filesystem::create_directories(dir_, ec);
    ASSERT_FALSE(ec) << dir_ << ": " << ec.message();
    // A death test's child runs the test again from its start and ends
    // inside it, never reaching TearDown: its folder goes as it exits.
    if (!GTEST_FLAG_GET(internal_run_death_test).empty()) {
      static std::string childDir;
      childDir = dir_;
      std::atexit([] {
        std::error_code e;
        std::filesystem::remove_all(childDir, e);
      });
    }
  }
  // The test's folder goes with it, unless the test failed.
  void TearDown() override {
    std::int32_t e = 0;
    if (dsstate.started) DSDBFS(0, 0, e);
    platform::fio::FioResetForTest();
    DsResetForTest();
    if (!HasFailure()) {
      std::error_code ec;
      std::filesystem::remove_all(dir_, ec);
    }
  }

  std::string Path(const std::string& name) const { return dir_ + "/" + name; }

  // The application's start: 10 slots, check level 3, 2048 pages.
  static void StartApp(std::int32_t sizia = 8388608) { DSINIT(10, 4, 4, 8, 3, 6, 6, sizia); }
  // Files made from now on (until the next start) are of the word layout,
  // as older programs made and read them.
  static void UseWordLayout() { dsstate.makeVersion = JDSVWD; }

  std::int32_t Create(const std::string& name, std::int32_t mxdir = 10, std::int32_t unit = 9) {
    std::int32_t e = 0;
    DSDBFO(unit, JNEW, Path(name), mxdir, e);
    return e;
  }

  std::int32_t OpenOld(const std::string& name, std::int32_t& mxdir, std::int32_t unit = 9) {
    std::int32_t e = 0;
    DSDBFO(unit, JOLD, Path(name), mxdir, e);
    return e;
  }

  struct DirResult {
    std::int32_t mxtab, mxfld, msdir, ierr;
    strlib::FText<80> title;
  };
  static DirResult NewDir(std::int32_t unit, std::int32_t iddir, std::int32_t mxtab,
                          std::int32_t mxfld, std::int32_t msdir,
                          std::string_view title = "Directory 1 for Common Superelement Data") {
    DirResult r{mxtab, mxfld, msdir, 0, strlib::FText<80>(title)};
    DSDIRO(unit, iddir, JNEWRW, 0, JCOMON, r.title.span(), r.mxtab, r.mxfld, r.msdir, r.ierr);
    return r;
  }
  static DirResult OldDir(std::int32_t unit, std::int32_t iddir, std::int32_t dstat = JOLDRW) {
    DirResult r{0, 0, 0, 0, {}};
    DSDIRO(unit, iddir, dstat, 0, JCOMON, r.title.span(), r.mxtab, r.mxfld, r.msdir, r.ierr);
    return r;
  }

  // Number of common pages owned by `owner`.
  static int PagesOf(std::int32_t owner) {
    int n = 0;
    for (std::int32_t o : dsstate.alpag) n += o == owner;
    return n;
  }

  std::string dir_;
};

}  // namespace dstest
