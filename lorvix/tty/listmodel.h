// The matrix side of the list types' default answer, prompt, words, choices
// and help (internal to line mode).
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "lorvix/menu/menu.h"
#include "lorvix/tty/tty.h"

namespace lorvix {

// The Action attribute of a multiple list box or a matrix: the last action
// word names the default action; "NONE" means no default and an action
// required, "REQUIRED" an action required.
struct ActionWord {
  const char* word;
  int code;
};
void LxListActionAttr(const MenuItem* item, std::span<const ActionWord> words, int& defaultAction,
                      bool& required);

// "(" typed at a list: enters parentheses (`single` becomes 0), or notes a
// repeated one; kInputMore either way.
int LxListOpen(int& single, LxTtyToken& token);

std::optional<std::string> MatrixDefault(MenuItem* item);
std::string MatrixPrompt(MenuItem* item);
std::vector<std::string> MatrixWords(MenuItem* item);
void MatrixShowChoices(MenuItem* item, const std::optional<std::string>& pattern);
void MatrixHelp(MenuItem* item);

}  // namespace lorvix
