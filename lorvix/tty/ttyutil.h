// Small helpers shared by the line-mode sources (not part of the library's
// face).
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

#include "startup/text/strlib.h"
#include "lorvix/menu/menu.h"
#include "lorvix/tty/tty.h"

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

// ---- the words of a dialog's fields (fieldword.cpp) --------------------------
// A dialog or a Label group whose Select makes line mode choose its fields
// one at a time by their words.
bool IsChoiceGroup(const MenuItem* n);
// Whether N is a field of its dialog: one that a word names.
bool IsField(const MenuItem* n);
// Whether N was given by its word in the command being entered.
bool NamedField(const MenuItem* n);
// Forgets the fields of DIALOG given by name: a new command begins there.
void ForgetNamedFields(const MenuItem* dialog);
// The field of the dialog (or of the group) holding AT that TOKEN names in
// full; null when none.
MenuItem* FieldNamedFrom(const MenuItem* at, const LxTtyToken& token);
// The field that TOKEN names at the current item C, to be given out of
// turn: C itself when the word is its own; null when the word is for C (one
// of its choices) or names no field.
MenuItem* FieldOutOfTurn(const MenuItem* c, const LxTtyToken& token);
// The button of C's dialog that opens a dialog of its own and whose word
// TOKEN gives in full at field C; null when none.  Such a button (Line) is
// no choice of line mode by itself.
MenuItem* ButtonNamedAt(const MenuItem* c, const LxTtyToken& token);
// The button of N's dialog that opens a dialog in the fields' order (no
// Line) and whose word TOKEN gives in full, after field N given by its
// word; null when none.
MenuItem* ButtonNamedAfter(const MenuItem* n, const LxTtyToken& token);
// Whether TOKEN is a word of the top menu (SELECT, EXIT), in full or as its
// only abbreviation.
bool IsCommandWord(const LxTtyToken& token);
// Whether TOKEN, the first of a line, ends the selection or the list of
// several entries that the command stands at in C: a word of the top menu
// where no operation of it has begun, and which it does not take as one of
// its own words.
bool EndsUnbegunSelection(const MenuItem* c, const LxTtyToken& token);
// The first field of GROUP in its order; null when none is offered.
MenuItem* FirstField(MenuItem* group);
// Whether the command that N takes a word for ends with its line: N is a
// field given by its word, or one of a choice group's.
bool EndsWithItsLine(const MenuItem* n);
// Whether field C, which has a default, is left out before TOKEN, a word it
// does not take: C is a number of a selection's object (the step of a
// GROUP), or a number or choice that keeps its value (AppDef) followed by
// none but buttons and such fields.  Also whether choice C, which has a
// default, is left out before TOKEN, a value for a field of its present
// choice.
bool LeftOutBefore(const MenuItem* c, const LxTtyToken& token);
// Whether TOKEN at choice group GROUP is a value for its fields in their
// order (no word of one of its fields).
bool TakesInOrder(const MenuItem* group, const LxTtyToken& token);

}  // namespace lorvix::ttyutil
