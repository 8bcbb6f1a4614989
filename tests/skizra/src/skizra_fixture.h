// Set-up of the drawing library's tests on the recording kernel: the
// recording kernel with the drivers of a full build present (13 and 87
// only stubs), the messages recorded, and readers of both.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/skizra/src/krec.h"
#include "tests/skizra/src/messages_fixture.h"
#include "lorvix/tty/tty.h"

namespace sztest {

class SkizraTest : public SkizraMessagesTest {
 protected:
  void SetUp() override {
    SkizraMessagesTest::SetUp();
    krec::Reset();
    for (int code : {72, 1, 90, 35, 93, 80, 6}) krec::recorder.drivers[code] = 1;
    krec::recorder.drivers[13] = -1;
    krec::recorder.drivers[87] = -1;
  }
  void TearDown() override {
    krec::Reset();
    SkizraMessagesTest::TearDown();
  }

  // The library started, the kernel calls so far and the messages forgotten.
  static void Started() {
    StartLibrary();
    krec::recorder.log.clear();
  }
  // The library started with the 3D display "A" made and selected, the
  // kernel calls so far forgotten.
  static void WithSelectedDisplay() {
    Started();
    Made("3D", "A");
    Select("3D", "A");
    krec::recorder.log.clear();
  }
  // The library started on the device that draws nothing (1), with the
  // 3D display "A" made and left unselected, the kernel calls forgotten.
  static void OnDummyDevice() {
    Started();
    int st = 9;
    skizra::SZSDEV(1, st);
    ASSERT_EQ(st, 0);
    Made("3D", "A");
    krec::recorder.log.clear();
  }
  // On the dummy device, the 3D display "A" being drawn in the window
  // (0, 1, 0, 1, -1, 1) with its extents reset; the kernel calls and the
  // messages so far forgotten.
  static void DrawingDisplay() {
    OnDummyDevice();
    int st = 9;
    skizra::SZBDRW(st);
    ASSERT_EQ(st, 0);
    skizra::SZBDIS("3D", "A", st);
    ASSERT_EQ(st, 0);
    skizra::szdis.curwin = {0, 1, 0, 1, -1, 1};
    int n = 0;
    std::array<float, 1> x{}, y{}, z{};
    skizra::SZWCTR("RESET", n, x, y, z);
    krec::recorder.log.clear();
    TakeLines();
  }
  // A new display of KIND and NAME, made and left unselected.
  static void Made(std::string_view kind, std::string_view name) {
    int st = 0;
    skizra::SZNDIS(kind, name, st);
    ASSERT_EQ(st, 0) << kind << " " << name;
  }
  static void Select(std::string_view kind, std::string_view name) {
    int st = 0;
    skizra::SZSDIS(kind, name, st);
    ASSERT_EQ(st, 0) << kind << " " << name;
  }

  // A colour of the selected display.
  static std::string Colour(std::string_view object, int number = 0, std::size_t len = 20) {
    std::string c(len, '#');
    skizra::SZOCOL("GET", object, number, c);
    return c;
  }
  static void PutColour(std::string_view object, std::string_view colour, int number = 0) {
    std::string c(colour);
    skizra::SZOCOL("PUT", object, number, c);
  }
};

}  // namespace sztest
