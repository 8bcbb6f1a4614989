// Shared set-up of the user-interface tests: every shared area back to its
// start, the message library initialised, and the message buffer read back.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fio/fio.h"
#include "startup/msg/msgstate.h"
#include "startup/msg/notika.h"
#include "startup/registry/regstate.h"
#include "startup/text/ftext.h"
#include "startup/text/strlib.h"
#include "lorvix/cbk/databuf.h"
#include "startup/util/args.h"
#include "startup/util/files.h"
#include "startup/util/startup.h"
#include "tests/startup/msg/drain.h"
#include "lorvix/cbk/store.h"
#include "lorvix/menu/menuparse.h"
#include "lorvix/start/lorvix.h"

namespace kvtest {

// The compiled-in menu description the tests start with, as small as the
// program's own: a menu bar with one pull-down whose entry ends the session.
inline constexpr const char* kBuiltinMenu[] = {
    "KOLVANTER:",
    "MenuBar {",
    "  PullDownMenu \"Session\" ActTxt \"Ses\" {",
    "    MenuButton \"Exit\" ActTxt \"+Exi\" CbkAcc CBKMsgOK Exit",
    "  }",
    "}",
};

// The areas of the user-interface library and of the libraries below it;
// messages reach the message list as they do in the program.
inline void ResetLorvix() {
  platform::fio::FioResetForTest();
  notika::MsgResetForTest();
  lorvix::StartResetForTest();
  utilka::FilesResetForTest();
  utilka::StartupResetForTest();
  utilka::ArgResetForTest();
  invoka::RegistryResetForTest();
  int nstars = 5;
  int mstaru = 2;
  notika::MSGINI(6, nstars, mstaru);
  notika::MsgSetOutput(lorvix::LxMsgOutput);
  lorvix::LxMenuSetBuiltinText(kBuiltinMenu);
  lorvix::BfResetForTest();
  lorvix::StoreResetForTest();
  strlib::TxtFormatsResetForTest();
}

using msgtest::DrainMessages;

}  // namespace kvtest
