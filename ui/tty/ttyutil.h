// Small helpers shared by the line-mode sources (not part of the library's
// face).
#pragma once

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>

#include "ui/menu/menu.h"
#include "ui/tty/tty.h"

namespace lorvix::ttyutil {

inline bool IsDialog(const MenuItem* n) {
  return n != nullptr && (n->itemType == ItemType::DialogBox || n->itemType == ItemType::AttDialogBox);
}

inline bool OnStack(const MenuItem* n) {
  return std::any_of(tty.levels.begin(), tty.levels.end(),
                     [n](const LxTtyLevel& l) { return l.node == n; });
}

inline TypeData& Data(MenuItem* n) {
  if (!n->data) n->data = std::make_unique<TypeData>();
  return *n->data;
}

inline std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace lorvix::ttyutil
