// The application's compiled-in menu description: a menu bar with one
// pull-down whose entry ends the session.
#include "kolvanter/stubs/session.h"

namespace kolvanter {

std::span<const char* const> MenuText() {
  static const char* const kLines[] = {
      "KOLVANTER:",
      "MenuBar {",
      "  PullDownMenu \"Session\" ActTxt \"Ses\" {",
      "    MenuButton \"Exit\" ActTxt \"+Exi\" CbkAcc CBKMsgOK Exit",
      "  }",
      "}",
  };
  return kLines;
}

}  // namespace kolvanter
