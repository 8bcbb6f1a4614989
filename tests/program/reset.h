// Every shared area of the program frame back to its start, for tests.
#pragma once

#include "envfat/sealb.h"
#include "lorvix/start/lorvix.h"
#include "krux/krxcom.h"
#include "skizra/src/devcat.h"
#include "skizra/src/drawing.h"
#include "skizra/src/szdis.h"
#include "platform/fio/fio.h"
#include "startup/msg/msgstate.h"
#include "startup/registry/regstate.h"
#include "startup/util/args.h"
#include "startup/util/files.h"
#include "startup/util/startup.h"

namespace kvtest {

// Puts process-wide state back by calling the reset of each startup, platform and drawing module
// in turn, so one test does not see what another left. It takes no arguments and reports no
// failure.
inline void ResetFrame() {
  // The ds and setlb state is not reset here; a test that uses the database library resets those
  // two itself, as StopHere does in road_test.cpp.
  platform::fio::FioResetForTest();
  notika::MsgResetForTest();
  lorvix::LinePortResetForTest();
  utilka::FilesResetForTest();
  utilka::StartupResetForTest();
  utilka::ArgResetForTest();
  invoka::RegistryResetForTest();
  sealb::EfcomnResetForTest();
  skizra::DrawingResetForTest();
  skizra::SzdisResetForTest();
  skizra::DevcatResetForTest();
  krux::KrxComResetForTest();
}

}  // namespace kvtest
