// Every shared area of the program frame back to its start, for tests.
#pragma once

#include "platform/fio/fio.h"
#include "startup/msg/msgstate.h"
#include "startup/registry/regstate.h"
#include "startup/stubs/lorvix.h"
#include "startup/stubs/record.h"
#include "startup/util/files.h"
#include "startup/util/startup.h"
#include "startup/util/args.h"

namespace kvtest {

inline void ResetFrame() {
  platform::fio::ResetForTest();
  notika::ResetForTest();
  lorvix::ResetForTest();
  utilka::FilesResetForTest();
  utilka::StartupResetForTest();
  utilka::ArgResetForTest();
  invoka::ResetForTest();
  stubs::callRecord = {};
}

}  // namespace kvtest
