// The command reference of the program, made from its menu description.
//
//   menudoc MENUFILE [REFERENCE]        writes the reference (standard output
//                                       without REFERENCE)
//   menudoc --check MENUFILE REFERENCE  exit 0 when REFERENCE holds exactly
//                                       what the menu gives, 1 when not
//
// The description is read by the user-interface library's own parser, so
// that the reference shows the tree line mode walks: every command path as
// it is typed (the labels in line-mode form, upper case), the states and
// flags that offer it, and the items of its dialog in dialog order, each
// with its type, length, choices and default.  Entries marked obsolete are
// never offered and are left out.
//
// Exit status: 0 done (or the reference is up to date), 1 the reference
// differs, 2 bad arguments or a file that cannot be read or written.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "lorvix/menu/menu.h"
#include "lorvix/menu/menuparse.h"
#include "lorvix/menu/query.h"

namespace {

using lorvix::ItemType;
using lorvix::MenuItem;
using lorvix::TextList;

std::string Upper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// An item's first label as line mode names it.
std::string Word(const MenuItem* node) {
  if (node->label.empty()) return {};
  return Upper(lorvix::LxLineModeLabel(node->label.front()));
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string Joined(const TextList& list, std::string_view separator) {
  std::string out;
  for (const std::string& e : list) {
    if (!out.empty()) out += separator;
    out += e;
  }
  return out;
}

// The states, application states and flags a node asks for itself.
std::string Gate(const MenuItem* node) {
  std::vector<std::string> parts;
  if (!node->ifState.empty()) parts.push_back("state " + Joined(node->ifState, ", "));
  if (!node->ifAppState.empty()) parts.push_back("application state " + Joined(node->ifAppState, ", "));
  if (!node->ifFlag.empty()) parts.push_back("flag " + Joined(node->ifFlag, ", "));
  return Joined(parts, "; ");
}

bool Obsolete(const MenuItem* node) { return node->obsolete != 0; }

// A node offered only in the second phase, which this program never
// enters: the reference lists it as not offered in this version.
bool SecondPhaseOnly(const MenuItem* node) {
  if (node->ifState.empty()) return false;
  for (const std::string& s : node->ifState)
    if (s != "Ph2") return false;
  return true;
}
constexpr const char* kNotOffered = "not offered in this version";

bool IsDialog(const MenuItem* node) {
  return node->itemType == ItemType::DialogBox || node->itemType == ItemType::AttDialogBox;
}

// The dialog a button opens: its first child when that is a dialog.
const MenuItem* DialogOf(const MenuItem* button) {
  const MenuItem* first = lorvix::LxMenuFirstChild(button);
  return first != nullptr && IsDialog(first) ? first : nullptr;
}

std::string Number(double v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

// A range of allowed values: ">= 1", "> 0 and <= 20", ...
std::string Bound(const lorvix::Range& r) {
  std::vector<std::string> ends;
  if (r.lowKind == 2) ends.push_back(">= " + Number(r.low));
  if (r.lowKind == 1) ends.push_back("> " + Number(r.low));
  if (r.upKind == 4) ends.push_back("<= " + Number(r.up));
  if (r.upKind == 3) ends.push_back("< " + Number(r.up));
  if (ends.empty()) return "any";
  return Joined(ends, " and ");
}

class Reference {
 public:
  explicit Reference(const MenuItem* mainWindow) : main_(mainWindow) {}

  std::string Make() {
    out_ << "# KOLVANTER command reference\n\n"
            "Made by `tools/menudoc` from the menu description `program/menu/kolvanter.mnu`;\n"
            "do not edit it by hand.  After a change to the menu, make it again in a build\n"
            "folder that has built the tool:\n\n"
            "    build/run/tools/menudoc/menudoc program/menu/kolvanter.mnu doc/commands.md\n\n"
            "Each command is the path of words typed in line mode (any unambiguous\n"
            "abbreviation will do), with the states and flags that must hold for it to be\n"
            "offered: *state* is the task chosen in the Task menu (\"All\" at the start; a\n"
            "second phase, \"Ph2\", is never entered by this program: what asks for it alone\n"
            "is marked as not offered in this version), *flag* a condition of\n"
            "the session (\"QinOpen\": no results file opened yet; \"QinTran\": a results file\n"
            "is open for its transfer; \"Model\": the database holds a transferred model;\n"
            "...).  The items of a dialog follow in the order line\n"
            "mode asks for them; an item is named by its word to give it out of turn.\n"
            "A choice's own items follow the choice.  Entries marked obsolete in the menu\n"
            "are never offered and are not listed.  See `doc/guide.md` for the syntax.\n";
    for (const auto& child : main_->children) {
      if (child->itemType == ItemType::MenuBar && !Obsolete(child.get())) Menu(child.get(), "", "", false);
    }
    return out_.str();
  }

 private:
  // The entries of a menu bar or pull-down, under the words typed so far.
  void Menu(const MenuItem* menu, const std::string& path, const std::string& gate, bool notOffered) {
    for (const auto& c : menu->children) {
      const MenuItem* node = c.get();
      if (Obsolete(node) || node->label.empty()) continue;
      const std::string words = path.empty() ? Word(node) : path + " " + Word(node);
      std::string g = gate;
      const std::string own = Gate(node);
      if (!own.empty()) g = g.empty() ? own : g + "; " + own;
      const bool never = notOffered || SecondPhaseOnly(node);
      switch (node->itemType) {
        case ItemType::PullDown:
          if (path.empty()) out_ << "\n## " << Word(node) << "\n";
          Menu(node, words, g, never);
          break;
        case ItemType::PushButton:
        case ItemType::MenuButton:
          Command(node, words, g, never);
          break;
        default:
          break;
      }
    }
  }

  void Command(const MenuItem* button, const std::string& words, const std::string& gate, bool notOffered) {
    out_ << "\n### `" << words << "`\n\n";
    const MenuItem* dialog = DialogOf(button);
    const MenuItem* titled = dialog != nullptr ? dialog : button;
    std::vector<std::string> notes;
    if (dialog != nullptr && dialog->data && dialog->data->topLabel) {
      notes.push_back("Dialog " + Quoted(*dialog->data->topLabel) + ".");
    } else if (dialog != nullptr) {
      notes.push_back("Dialog " + Quoted(dialog->label.empty() ? "" : dialog->label.front()) + ".");
    }
    if (notOffered) notes.push_back("Not offered in this version: it asks for the second phase (state Ph2).");
    else if (!gate.empty()) notes.push_back("Offered with " + gate + ".");
    if (button->setState) notes.push_back("Chooses the state " + *button->setState + ".");
    if (titled->actTxt) notes.push_back("Action text `" + *titled->actTxt + "`.");
    if (button->data && button->data->exitFlag != 0) notes.push_back("Ends the session.");
    if (!notes.empty()) out_ << Joined(notes, " ") << "\n";
    if (dialog == nullptr) return;
    std::vector<std::string> lines;
    Items(dialog, 0, lines);
    if (lines.empty()) {
      out_ << "\nNo items: the command is complete as typed.\n";
      return;
    }
    out_ << "\n";
    for (const std::string& l : lines) out_ << l << "\n";
  }

  // The items of a dialog or of a choice, in dialog order, as a list.
  // Buttons that open no dialog of their own are listed together.
  void Items(const MenuItem* parent, int depth, std::vector<std::string>& lines) {
    std::vector<std::string> buttons;
    auto flush = [&] {
      if (buttons.empty()) return;
      lines.push_back(std::string(static_cast<std::size_t>(depth) * 2, ' ') + "- buttons: " + Joined(buttons, ", "));
      buttons.clear();
    };
    for (const auto& c : parent->children) {
      const MenuItem* node = c.get();
      if (Obsolete(node) || IsDialog(node)) continue;
      const bool plain = (node->itemType == ItemType::PushButton || node->itemType == ItemType::MenuButton) &&
                         DialogOf(node) == nullptr && node->children.empty() && !node->label.empty();
      if (plain) {
        std::string b = "`" + Word(node) + "`";
        const std::string g = SecondPhaseOnly(node) ? std::string(kNotOffered) : Gate(node);
        if (!g.empty()) b += " (" + g + ")";
        buttons.push_back(b);
        continue;
      }
      flush();
      Item(node, depth, lines);
    }
    flush();
  }

  void Item(const MenuItem* node, int depth, std::vector<std::string>& lines) {
    const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
    const std::string name = node->label.empty() ? std::string("(unlabelled)") : "`" + Word(node) + "`";
    std::vector<std::string> facts;
    bool nested = false;
    switch (node->itemType) {
      case ItemType::Label:
        // A label that holds fields is a group of values typed together
        // after its word in line mode; a bare label is only a caption.
        if (node->children.empty() || node->label.empty()) return;
        facts.push_back(node->line != 0 ? "group, typed in line mode" : "group");
        break;
      case ItemType::Separator:
        return;
      case ItemType::InputField:
        facts.push_back(Field(node));
        break;
      case ItemType::RadioBox:
      case ItemType::OptionMenu:
        facts.push_back(std::string("one of ") + Choices(node));
        nested = true;
        break;
      case ItemType::ToggleButton:
        facts.push_back("toggle, ON or OFF");
        break;
      case ItemType::ListBox:
      case ItemType::MListBox:
      case ItemType::PFListBox:
        facts.push_back(List(node));
        break;
      case ItemType::Selection:
        facts.push_back("selection: ONLY, INCLUDE or EXCLUDE, then what, closed by `;`");
        break;
      case ItemType::Matrix:
        facts.push_back(Table(node));
        break;
      case ItemType::TextEdit:
        facts.push_back("text lines");
        break;
      case ItemType::FinalButtons:
        if (node->data && !node->data->action.empty()) {
          lines.push_back(indent + "- final buttons: " + Joined(node->data->action, ", "));
        }
        return;
      case ItemType::RadioButton:
      case ItemType::OptionButton:
        facts.push_back("choice");
        break;
      case ItemType::PushButton:
      case ItemType::MenuButton: {
        const MenuItem* sub = DialogOf(node);
        if (sub == nullptr) {
          facts.push_back("button");
          break;
        }
        const std::string title = Quoted(sub->data && sub->data->topLabel ? *sub->data->topLabel
                                                                          : (sub->label.empty() ? "" : sub->label.front()));
        std::string text = node->label.empty() ? indent + "- within it, the dialog " + title
                                               : indent + "- " + name + ": button, opens the dialog " + title;
        const std::string g = Gate(node);
        if (!g.empty()) text += "; " + g;
        lines.push_back(text);
        Items(sub, depth + 1, lines);
        return;
      }
      default:
        facts.push_back(std::string(lorvix::LxItemTypeName(static_cast<int>(node->itemType))));
        break;
    }
    if (!node->defaults.empty()) facts.push_back("default " + Quoted(Joined(node->defaults, ", ")));
    const std::string g = SecondPhaseOnly(node) ? std::string(kNotOffered) : Gate(node);
    if (!g.empty()) facts.push_back(g);
    lines.push_back(indent + "- " + name + ": " + Joined(facts, "; "));
    if (!nested) {
      Items(node, depth + 1, lines);
      return;
    }
    // The items a choice brings, under the choice.
    for (const auto& choice : node->children) {
      if (Obsolete(choice.get()) || choice->children.empty()) continue;
      std::vector<std::string> inner;
      Items(choice.get(), depth + 2, inner);
      if (inner.empty()) continue;
      lines.push_back(indent + "  - with `" + Word(choice.get()) + "`:");
      lines.insert(lines.end(), inner.begin(), inner.end());
    }
  }

  std::string Field(const MenuItem* node) {
    std::string text = Lower(lorvix::LxFieldTypeName(static_cast<int>(node->data->fieldType)));
    const lorvix::FieldType type = node->data->fieldType;
    const bool number = type == lorvix::FieldType::Integer || type == lorvix::FieldType::Real ||
                        type == lorvix::FieldType::Double;
    if (!number && node->data->length > 0) text += ", length " + std::to_string(node->data->length);
    if (!node->data->bounds.empty()) {
      std::vector<std::string> b;
      for (const lorvix::Range& r : node->data->bounds) b.push_back(Bound(r));
      text += ", " + Joined(b, " or ");
    }
    if (!node->data->list.empty()) text += ", from the list " + Lists(node->data->list);
    if (!node->data->notFromList.empty()) text += ", not in the list " + Lists(node->data->notFromList);
    if (node->data->upperCase != 0) text += ", upper case";
    return text;
  }

  // A table's columns: the labels after its own, with their types.
  std::string Table(const MenuItem* node) {
    std::vector<std::string> columns;
    for (std::size_t i = 1; i < node->label.size(); ++i) {
      std::string c = Quoted(node->label[i]);
      const std::size_t slot = i - 1;
      if (node->data && slot < node->data->typeSlots.size() && node->data->typeSlots[slot] != lorvix::FieldType{}) {
        c += " " + Lower(lorvix::LxFieldTypeName(static_cast<int>(node->data->typeSlots[slot])));
      }
      columns.push_back(c);
    }
    std::string text = "table of rows in `( )`";
    if (!columns.empty()) text += ", columns " + Joined(columns, ", ");
    return text;
  }

  std::string List(const MenuItem* node) {
    std::string text = node->itemType == ItemType::ListBox ? "list, one entry" : "list, several entries";
    if (node->data && !node->data->list.empty()) text += ", from the list " + Lists(node->data->list);
    if (node->data && node->data->typeSlots[0] != lorvix::FieldType{}) {
      text += " of type " + Lower(lorvix::LxFieldTypeName(static_cast<int>(node->data->typeSlots[0])));
    }
    return text;
  }

  // The lists a field takes its values from, by their titles.
  std::string Lists(const TextList& idents) {
    std::vector<std::string> names;
    for (const std::string& id : idents) names.push_back(Quoted(ListTitle(id)));
    return Joined(names, ", ");
  }

  std::string ListTitle(const std::string& ident) const {
    for (const auto& c : main_->children) {
      if (c->itemType != ItemType::DefineList || c->ident.empty() || c->ident.front() != ident) continue;
      return c->label.empty() ? ident : c->label.front();
    }
    if (lorvix::menuTree.listRoot != nullptr) {
      for (const auto& c : lorvix::menuTree.listRoot->children) {
        if (c->ident.empty() || c->ident.front() != ident) continue;
        return c->label.empty() ? ident : c->label.front();
      }
    }
    return ident;
  }

  std::string Choices(const MenuItem* node) {
    std::vector<std::string> words;
    for (const auto& c : node->children) {
      if (Obsolete(c.get()) || c->label.empty()) continue;
      std::string w = "`" + Word(c.get()) + "`";
      const std::string g = SecondPhaseOnly(c.get()) ? std::string(kNotOffered) : Gate(c.get());
      if (!g.empty()) w += " (" + g + ")";
      words.push_back(w);
    }
    return Joined(words, ", ");
  }

  const MenuItem* main_;
  std::ostringstream out_;
};

bool ReadFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  text = s.str();
  return true;
}

// The first line at which two texts differ, counted from 1.
std::size_t FirstDifference(const std::string& a, const std::string& b) {
  std::size_t line = 1;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
    if (a[i] != b[i]) return line;
    if (a[i] == '\n') ++line;
  }
  return line;
}

int Usage() {
  std::cerr << "usage: menudoc MENUFILE [REFERENCE]\n"
               "       menudoc --check MENUFILE REFERENCE\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  const bool check = !args.empty() && args.front() == "--check";
  if (check) args.erase(args.begin());
  if (args.empty() || args.size() > 2 || (check && args.size() != 2)) return Usage();
  const std::string& menuFile = args[0];
  // The parser falls back on the compiled-in description when the file
  // cannot be opened: this tool has none, so it asks first.
  if (!std::filesystem::is_regular_file(menuFile)) {
    std::cerr << "menudoc: cannot read the menu description " << menuFile << "\n";
    return 2;
  }
  lorvix::MenuItem* root = lorvix::LxMenuItemAlloc(nullptr, ItemType::Root);
  lorvix::menuTree.mainWindow = lorvix::LxMenuItemAlloc(root, ItemType::MainWindow);
  lorvix::menuTree.menuBar = lorvix::LxMenuParseFile(lorvix::menuTree.mainWindow, menuFile);
  const std::string made = Reference(lorvix::menuTree.mainWindow).Make();

  if (check) {
    std::string kept;
    if (!ReadFile(args[1], kept)) {
      std::cerr << "menudoc: cannot read " << args[1] << "\n";
      return 2;
    }
    if (kept == made) return 0;
    std::cerr << args[1] << " differs from what " << menuFile << " gives (first at line "
              << FirstDifference(kept, made) << ").  Make it again with\n"
              << "    " << argv[0] << " " << menuFile << " " << args[1] << "\n"
              << "and commit it with the menu.\n";
    return 1;
  }
  if (args.size() == 1) {
    std::cout << made;
    return std::cout ? 0 : 2;
  }
  std::ofstream out(args[1], std::ios::binary | std::ios::trunc);
  out << made;
  out.close();
  if (!out) {
    std::cerr << "menudoc: cannot write " << args[1] << "\n";
    return 2;
  }
  return 0;
}
