// Every shared area of the program frame back to its start, for tests.
#pragma once

#include "platform/fio/fio.h"
#include "startup/msg/msgstate.h"
#include "startup/registry/regstate.h"
#include "startup/stubs/lorvix.h"
#include "startup/stubs/record.h"
#include "startup/stubs/utilka.h"

namespace kvtest {

inline void ResetFrame() {
  platform::fio::ResetForTest();
  notika::ResetForTest();
  lorvix::ResetForTest();
  utilka::ResetForTest();
  invoka::ResetForTest();
  stubs::callRecord = {};
}

}  // namespace kvtest
