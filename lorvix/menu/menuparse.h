// The menu-definition language: the text that describes every menu, dialog,
// list and tool bar of the program, parsed once at start-up into the menu tree.
//
// Lexical rules: strings in double quotes on one line ("" inside is one
// quote), names of letters and digits, integers, reals, 88 keywords of exact
// case, "#include", punctuation : { } ( ) , = + - and the bounds marks
// [ < * ] >.  "%" comments to the end of the line.
//
// Every error in a description ends the program with exit code 1 after one
// box captioned "Error in menu file" that names the line and the include
// chain.  A character the language does not know is skipped with a notice.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "lorvix/menu/menu.h"

namespace lorvix {

// The compiled-in description, one entry per line: the application's own,
// registered by the program at start (an empty description until then).
struct MenuTextState {
  std::span<const char* const> builtin;
};
inline MenuTextState menuText;
void LxMenuSetBuiltinText(std::span<const char* const> lines);

// Parse into the MainWindow; returns the main menu bar.  The argument
// MENUFILE names a file to read instead of the compiled-in lines (also used
// when that file cannot be opened).
MenuItem* LxMenuParse(MenuItem* mainWindow);
MenuItem* LxMenuParseFile(MenuItem* mainWindow, const std::string& path);
MenuItem* LxMenuParseLines(MenuItem* mainWindow, std::span<const char* const> lines);

inline constexpr int kMenuMaxVariables = 200;
inline constexpr int kMenuMaxNesting = 500;
inline constexpr int kMenuMaxRefAttributes = 20;
inline constexpr int kMenuMaxIncludeDepth = 32;

}  // namespace lorvix
