// Set-up of the tests of the library's numerical services: the message
// library started with five star levels, its lines recorded, and the
// library's own state back to its start.
#pragma once

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "envfat/efnum.h"
#include "envfat/sealb.h"
#include "startup/msg/notika.h"
#include "tests/startup/msg/msg_hooks.h"

namespace eftest {

class EnvfatNumTest : public ::testing::Test {
 protected:
  void SetUp() override {
    msgtest::ResetAreas();
    int nstars = 5, mstaru = 5;
    notika::MSGINI(6, nstars, mstaru);
    msgtest::RegisterHooks();
    sealb::EfcomnResetForTest();
  }
  void TearDown() override {
    sealb::EfcomnResetForTest();
    msgtest::ResetAreas();
  }
  // The emitted lines, each with the stars of its level in front.
  static std::vector<std::string> Lines() {
    std::vector<std::string> v;
    for (const auto& [level, text] : msgtest::record.calls) {
      if (level != -1) continue;
      const std::size_t first = text.find_first_not_of(' ');
      v.push_back(first == std::string::npos ? std::string() : text.substr(first));
    }
    msgtest::record.calls.clear();
    return v;
  }
};

}  // namespace eftest
