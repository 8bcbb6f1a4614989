// Stand-in for the application's compiled-in menu description, which the
// session subsystem replaces: a menu bar with one pull-down whose entry
// reports its action text.
#include "ui/menu/menuparse.h"

namespace lorvix {

std::span<const char* const> LxMenuBuiltinText() {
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

}  // namespace lorvix
