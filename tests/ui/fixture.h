// Shared set-up of the user-interface tests: every shared area back to its
// start, the message library initialised, and the message buffer read back.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "startup/text/strlib.h"
#include "tests/startup/reset.h"
#include "ui/cbk/databuf.h"
#include "ui/cbk/store.h"

namespace kvtest {

inline void ResetLorvix() {
  ResetFrame();
  int nstars = 5;
  int mstaru = 2;
  notika::MSGINI(6, nstars, mstaru);
  lorvix::BfResetForTest();
  lorvix::StoreResetForTest();
  strlib::ResetTxtFormatsForTest();
}

// The lines of the message buffer, taken out with MSGGET.
inline std::vector<std::string> DrainMessages() {
  std::vector<std::string> lines;
  for (;;) {
    strlib::FText<80> line;
    int length = 0;
    notika::MSGGET(line.span(), length);
    if (length < 0) break;
    lines.push_back(line.str());
  }
  return lines;
}

}  // namespace kvtest
