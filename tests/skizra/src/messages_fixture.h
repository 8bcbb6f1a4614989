// The base of the drawing library's tests: the library as before its start,
// the messages recorded, and their reading.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "skizra/src/devcat.h"
#include "skizra/src/graph.h"
#include "skizra/src/skizra.h"
#include "skizra/src/szdis.h"
#include "startup/msg/notika.h"
#include "tests/startup/msg/msg_hooks.h"

namespace sztest {

// The lines emitted since the last call, without their star prefixes and
// indents.
inline std::vector<std::string> TakeLines() {
  std::vector<std::string> v;
  for (const auto& [level, text] : msgtest::record.calls) {
    if (level != -1) continue;
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '*')) ++i;
    v.push_back(text.substr(i));
  }
  msgtest::record.calls.clear();
  return v;
}

// The level of each message since the last call, as the user sees it (the
// stars before its first line, at most 2; 100 more when it asked for a
// message box), lines kept.
inline std::vector<int> MessageLevels() {
  std::vector<int> v;
  int stars = 0;
  bool first = true;
  for (const auto& [code, text] : msgtest::record.calls) {
    if (code != -1) {
      v.push_back(stars + (code >= 100 ? 100 : 0));
      first = true;
      continue;
    }
    if (!first) continue;
    first = false;
    const std::size_t at = text.find_first_not_of(' ');
    stars = at == std::string::npos ? 0 : static_cast<int>(text.find_first_not_of('*', at) - at);
  }
  return v;
}

// The drawing library and its catalogue as before the start.
inline void ResetLibrary() {
  skizra::SzdisResetForTest();
  skizra::DevcatResetForTest();
  skizra::GraphResetForTest();
}

class SkizraMessagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    msgtest::ResetAreas();
    int nstars = 5, mstaru = 2;  // as the program starts the library
    notika::MSGINI(6, nstars, mstaru);
    msgtest::RegisterHooks();
    ResetLibrary();
  }
  void TearDown() override {
    ResetLibrary();
    msgtest::ResetAreas();
  }
  // The library started as the program starts it, the messages forgotten.
  static void StartLibrary() {
    int st = 9;
    skizra::SZINIT("KOLVANTER", "3.6-02", "QUELM PROG VERS TIME", 77, st);
    ASSERT_EQ(st, 0);
    msgtest::record.calls.clear();
  }

  static std::vector<std::string> Lines() { return TakeLines(); }
  static std::vector<int> Levels() { return MessageLevels(); }
};

}  // namespace sztest
