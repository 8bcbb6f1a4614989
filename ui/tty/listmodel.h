// The matrix side of the list types' default answer, prompt, words, choices
// and help (internal to line mode).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ui/menu/menu.h"

namespace lorvix {

std::optional<std::string> MatrixDefault(MenuItem* item);
std::string MatrixPrompt(MenuItem* item);
std::vector<std::string> MatrixWords(MenuItem* item);
void MatrixShowChoices(MenuItem* item, const std::optional<std::string>& pattern);
void MatrixHelp(MenuItem* item);

}  // namespace lorvix
