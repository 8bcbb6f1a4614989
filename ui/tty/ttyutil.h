// Small helpers shared by the line-mode sources (not part of the library's
// face).
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

#include "startup/text/strlib.h"
#include "ui/menu/menu.h"
#include "ui/tty/tty.h"

namespace lorvix::ttyutil {

inline bool IsDialog(const MenuItem* n) {
  return n != nullptr && (n->itemType == ItemType::DialogBox || n->itemType == ItemType::AttDialogBox);
}

// Whether the node's Select makes its children alternatives that line mode
// offers again and again (a selection loop); Select on a field or a list
// means something of its own.
inline bool SelectsAmongChildren(const MenuItem* n) {
  const ItemType t = n->itemType;
  return n->select != 0 && (t == ItemType::AttDialogBox || t == ItemType::DialogBox ||
                            t == ItemType::OptionButton || t == ItemType::RadioButton);
}

inline bool OnStack(const MenuItem* n) {
  return std::any_of(tty.levels.begin(), tty.levels.end(),
                     [n](const LxTtyLevel& l) { return l.node == n; });
}

inline TypeData& Data(MenuItem* n) {
  if (!n->data) n->data = std::make_unique<TypeData>();
  return *n->data;
}

// Texts in the natural order of names (MEM2 before MEM10), equal ones kept
// in their order.
inline void SortNatural(TextList& values) {
  std::stable_sort(values.begin(), values.end(), [](const std::string& a, const std::string& b) {
    return strlib::TxtCompareNatural(a, b) < 0;
  });
}

// Help pages: lines indented five blanks, a heading of 70 columns with the
// title centred between runs of dashes, a closing line of dashes.
inline constexpr std::string_view kHelpIndent = "     ";
inline constexpr std::size_t kHelpWidth = 70;

inline std::string HelpHeading(const std::string& title) {
  std::string s(kHelpIndent);
  s.append(title.size() < 68 ? (68 - title.size()) / 2 : 0, '-');
  s += " " + title + " ";
  if (s.size() < kHelpWidth) s.append(kHelpWidth - s.size(), '-');
  return s + "\n";
}
inline std::string HelpClosing() {
  return std::string(kHelpIndent) + std::string(kHelpWidth - kHelpIndent.size(), '-') + "\n";
}
inline std::string HelpLine(const std::string& text) {
  return std::string(kHelpIndent) + text + "\n";
}

}  // namespace lorvix::ttyutil
