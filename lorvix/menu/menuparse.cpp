// Scanner and recursive-descent parser of the menu-definition language.
//
// The parser keeps a current parent (the MainWindow at first); each item is
// created under it, and a block makes the item created last the parent of its
// elements.  RefCopy leaves a place-holder node where the copy will go; the
// labelled block that defines the referred item fills every place-holder at
// its closing brace.  Parser state lives only during one parse.
#include "lorvix/menu/menuparse.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <memory>
#include <vector>

#include "platform/sys/sys.h"
#include "startup/text/strlib.h"
#include "startup/util/args.h"
#include "lorvix/cbk/numtext.h"
#include "lorvix/menu/query.h"
#include "lorvix/menu/startup_dialog.h"
#include "lorvix/start/lorvix.h"

namespace lorvix {
namespace {

using T = ItemType;

// ---- keywords ----------------------------------------------------------------
enum class Group { ItemType, Field, Structure, OneText, TextList, Integer, Position, Callback, Flag };

// The group decides how value is read: ItemType holds an item type, Field a field type from 1 to
// 7, and the attribute groups an attribute number. Structure words carry 0 and are told apart by
// their text, except Bounds, which carries its attribute number.
struct Keyword {
  std::string_view word;
  Group group;
  int value;  // item type, field type or attribute number
};

constexpr int At(Attr a) { return static_cast<int>(a); }
constexpr int It(T t) { return static_cast<int>(t); }

// Sorted by byte value.
constexpr Keyword kKeywords[] = {
    {"Accel", Group::OneText, At(Attr::Accel)},
    {"ActTxt", Group::OneText, At(Attr::ActTxt)},
    {"Action", Group::TextList, At(Attr::Action)},
    {"AppDef", Group::Flag, At(Attr::AppDef)},
    {"AttDialogBox", Group::ItemType, It(T::AttDialogBox)},
    {"Bitmap", Group::TextList, At(Attr::Bitmap)},
    {"Bounds", Group::Structure, At(Attr::Bounds)},
    {"CbkAcc", Group::Callback, At(Attr::CbkAcc)},
    {"CbkEch", Group::Callback, At(Attr::CbkEch)},
    {"CbkFil", Group::Callback, At(Attr::CbkFil)},
    {"CbkHlp", Group::Callback, At(Attr::CbkHlp)},
    {"CbkPck", Group::Callback, At(Attr::CbkPck)},
    {"CbkUpd", Group::Callback, At(Attr::CbkUpd)},
    {"Default", Group::TextList, At(Attr::Default)},
    {"DefineList", Group::Structure, 0},
    {"Delete", Group::Flag, At(Attr::Delete)},
    {"DialogBox", Group::ItemType, It(T::DialogBox)},
    {"Dirname", Group::Field, 6},
    {"Double", Group::Field, 3},
    {"Exit", Group::Flag, At(Attr::Exit)},
    {"Filename", Group::Field, 5},
    {"Filter", Group::Flag, At(Attr::Filter)},
    {"FinalButtons", Group::ItemType, It(T::FinalButtons)},
    {"FixedMenu", Group::ItemType, It(T::Fixedmenu)},
    {"Graphics", Group::Flag, At(Attr::Graphics)},
    {"Height", Group::Integer, At(Attr::Height)},
    {"HelpKey", Group::TextList, At(Attr::HelpKey)},
    {"Ident", Group::TextList, At(Attr::Ident)},
    {"IfAppState", Group::TextList, At(Attr::IfAppState)},
    {"IfFlag", Group::TextList, At(Attr::IfFlag)},
    {"IfState", Group::TextList, At(Attr::IfState)},
    {"Init", Group::Flag, At(Attr::Init)},
    {"Integer", Group::Field, 1},
    {"Interrupt", Group::OneText, At(Attr::Interrupt)},
    {"JnlNewline", Group::Flag, At(Attr::JnlNewline)},
    {"JnlReplace", Group::TextList, At(Attr::JnlReplace)},
    {"Label", Group::ItemType, It(T::Label)},
    {"LastAsDef", Group::Flag, At(Attr::LastAsDef)},
    {"Length", Group::Integer, At(Attr::Length)},
    {"Line", Group::Flag, At(Attr::Line)},
    {"List", Group::TextList, At(Attr::List)},
    {"ListBox", Group::ItemType, It(T::ListBox)},
    {"Loop", Group::OneText, At(Attr::Loop)},
    {"MListBox", Group::ItemType, It(T::MListBox)},
    {"Matrix", Group::ItemType, It(T::Matrix)},
    {"MenuBar", Group::Structure, 0},
    {"MenuButton", Group::ItemType, It(T::MenuButton)},
    {"Name", Group::Field, 4},
    {"NoLabel", Group::Flag, At(Attr::NoLabel)},
    {"Nolog", Group::Flag, At(Attr::NoLog)},
    {"NotFromList", Group::TextList, At(Attr::NotFromList)},
    {"Obsolete", Group::Flag, At(Attr::Obsolete)},
    {"OptionButton", Group::ItemType, It(T::OptionButton)},
    {"OptionMenu", Group::ItemType, It(T::OptionMenu)},
    {"PFListBox", Group::ItemType, It(T::PFListBox)},
    {"PopUp", Group::Structure, 0},
    {"PosGlob", Group::Position, At(Attr::PosGlob)},
    {"PosInp", Group::Position, At(Attr::PosInp)},
    {"PosLab", Group::Position, At(Attr::PosLab)},
    {"Prompt", Group::TextList, At(Attr::Prompt)},
    {"PullDownMenu", Group::ItemType, It(T::PullDown)},
    {"PushButton", Group::ItemType, It(T::PushButton)},
    {"QuelmDbs", Group::Structure, 0},
    {"QuelmJnl", Group::Structure, 0},
    {"RadioBox", Group::ItemType, It(T::RadioBox)},
    {"RadioButton", Group::ItemType, It(T::RadioButton)},
    {"Real", Group::Field, 2},
    {"RefCopy", Group::Structure, 0},
    {"RefJump", Group::Structure, 0},
    {"Return", Group::Flag, At(Attr::Return)},
    {"Select", Group::Flag, At(Attr::Select)},
    {"Selection", Group::ItemType, It(T::Selection)},
    {"Separator", Group::ItemType, It(T::Separator)},
    {"SetState", Group::OneText, At(Attr::SetState)},
    {"Slider", Group::ItemType, It(T::Slider)},
    {"Text", Group::Field, 7},
    {"TextEdit", Group::ItemType, It(T::TextEdit)},
    {"Tip", Group::OneText, At(Attr::Tip)},
    {"ToggleButton", Group::ItemType, It(T::ToggleButton)},
    {"ToolBar", Group::Structure, 0},
    {"TopLabel", Group::OneText, At(Attr::TopLabel)},
    {"Transient", Group::Flag, At(Attr::Transient)},
    {"Transparent", Group::Flag, At(Attr::Transparent)},
    {"Type", Group::TextList, At(Attr::Type)},
    {"UpdateList", Group::TextList, At(Attr::UpdateList)},
    {"UpperCase", Group::Flag, At(Attr::UpperCase)},
    {"Validate", Group::Flag, At(Attr::Validate)},
    {"Width", Group::Integer, At(Attr::Width)},
};
// The count catches a lost or doubled row but not a misplaced one. A word out of byte order, such
// as "Action" before "ActTxt", can be missed by the binary search in FindKeyword and would then
// read as a plain name.
static_assert(std::size(kKeywords) == 88);

const Keyword* FindKeyword(std::string_view w) {
  const auto* end = std::end(kKeywords);
  const auto* it = std::lower_bound(std::begin(kKeywords), end, w,
                                    [](const Keyword& k, std::string_view s) { return k.word < s; });
  return it != end && it->word == w ? it : nullptr;
}

// A linear search, because the table order is by byte value and does not hold once case is
// ignored. ScanWord uses the result just for a hint in error messages; a word in the wrong case is
// never accepted as the keyword.
const Keyword* FindKeywordNoCase(std::string_view w) {
  for (const Keyword& k : kKeywords) {
    if (strlib::TxtEqualNoCase(k.word, w) != 0) return &k;
  }
  return nullptr;
}

// ---- tokens --------------------------------------------------------------------
enum class Tok { End, String, Name, Variable, Integer, Real, Keyword, Include, Punct };

// Which members count follows from kind: text for strings and words (numbers keep their spelling
// there too), number for Integer and Real, variable as an index into vars_, keyword as a pointer
// into the static table, punct for a single character.
struct Token {
  Tok kind = Tok::End;
  std::string text;
  double number = 0.0;
  int variable = -1;
  const Keyword* keyword = nullptr;
  char punct = 0;
};

// One source of lines: a file, or the compiled-in lines.
struct Source {
  // A null file marks a source of compiled-in lines; NextLine and Error both choose by this
  // pointer.
  std::unique_ptr<std::ifstream> file;
  std::string name;
  // Number of the line read last, so 1 for the first line and 0 before anything was read.
  int line = 0;
  std::span<const char* const> lines;
  std::size_t next = 0;
  std::string resume;  // rest of the line that held the #include
};

// Attribute setting: number, argument kind (0 one text, 1 text list,
// 2 integer, 3 position, 5 bounds, 6 callback name, -1 none) and value.
struct AttrSetting {
  int attr = 0;
  int kind = -1;
  AttrValue value;
};

// The entry that marks where a reference's block goes among its receiver's
// children until the block is met.
std::unique_ptr<MenuItem> Placeholder() {
  // The node is told from a real item by the flag placeholder alone; its item type is just a
  // filler value. It gets a data record like any other node, so code that walks the tree finds no
  // null there.
  auto ph = std::make_unique<MenuItem>();
  ph->itemType = T::GraphicsType;
  ph->placeholder = true;
  ph->data = std::make_unique<TypeData>();
  return ph;
}

// One RefCopy or RefJump that waits for its labelled block. The node pointers stay valid while
// child lists grow, because each node is a heap object of its own. A RefJump has no placeholder
// and no attributes.
struct RefRecord {
  bool copy = true;
  std::string name;
  MenuItem* receiver = nullptr;
  MenuItem* placeholder = nullptr;
  int line = 0;
  std::vector<AttrSetting> attrs;
};

struct Variable {
  std::string name;
  double value = 0.0;
};

// A parser with one token of lookahead: when a grammar method returns, tok_ is the first token it
// did not use. Scan overwrites tok_, so a text or variable index that is still needed must be
// copied before the next Scan. One object serves one parse, since variables, references and
// sources are not reset.
class Parser {
 public:
  explicit Parser(MenuItem* mainWindow) : main_(mainWindow), parent_(mainWindow) {}

  void PushFile(std::unique_ptr<std::ifstream> f, std::string name) {
    Source s;
    s.file = std::move(f);
    s.name = std::move(name);
    sources_.push_back(std::move(s));
  }
  void PushLines(std::span<const char* const> lines) {
    Source s;
    // The lines are viewed, not copied, so the array must outlive the parse.
    s.lines = lines;
    sources_.push_back(std::move(s));
  }

  MenuItem* Run();

 private:
  // ---- characters ----
  bool NextLine();
  int Peek();

  // ---- scanner ----
  void Scan();
  void ScanString();
  void ScanNumber();
  void ScanWord();

  // ---- errors ----
  [[noreturn]] void Error(std::string_view text);
  // Since Error never returns, callers need no failure path after Syntax, and the value-returning
  // methods may end in it.
  [[noreturn]] void Syntax() { Error("syntax error"); }
  void Expect(char c);
  bool IsPunct(char c) const { return tok_.kind == Tok::Punct && tok_.punct == c; }
  bool IsKeyword(std::string_view w) const {
    return tok_.kind == Tok::Keyword && tok_.keyword->word == w;
  }
  void Enter();
  // Leave is skipped on the error paths, which is harmless because Error ends the program.
  void Leave() { --depth_; }

  // ---- grammar ----
  void Startup();
  void Definition();
  void Block(MenuItem* parentOverride);
  bool Element();
  void Item();
  void ParseReference();
  void LabelledBlock(const std::string& name);
  void Include();
  void Assignment(const std::string& name, int variable);
  double Expression();
  double Primary();
  TextList Labels();
  std::vector<AttrSetting> Attributes();
  bool ReadAttribute(AttrSetting& s);
  Bounds Ranges();
  Range OneRange();
  void MenuBarHead();

  // ---- building ----
  MenuItem* NewItem(MenuItem* parent, int type, int field);
  MenuItem* Holder(MenuItem* parent);
  void AttrSet(MenuItem* item, const AttrSetting& s);
  void ApplyAll(MenuItem* item, const std::vector<AttrSetting>& attrs) {
    for (const AttrSetting& s : attrs) AttrSet(item, s);
  }
  void RefAttrs(MenuItem* item, const RefRecord& r);
  void CopyPendingRefs(const MenuItem* from, MenuItem* to);
  void Replace(MenuItem* placeholder, std::unique_ptr<MenuItem> node);
  void InitVariables();

  MenuItem* main_;
  // The item that receives the next element; Block sets it and puts the outer one back.
  MenuItem* parent_;
  // The item that a following '{' block or PopUp belongs to. Null means that nothing has been made
  // yet at this level, and parent_ is then used.
  MenuItem* last_ = nullptr;
  MenuItem* bar_ = nullptr;
  // The innermost source is at the back. Error reads the back element, so the list must not become
  // empty during a parse.
  std::vector<Source> sources_;
  std::string lineText_;
  std::size_t pos_ = 0;
  Token tok_;
  // The hint about wrong case from the latest word; Error puts it in front of its text. Each new
  // word clears it, so it cannot turn up in a message about a later word.
  std::string note_;
  std::vector<Variable> vars_;
  // References not yet resolved, in the order met. LabelledBlock takes out those with its name,
  // and Run removes the place-holders of the rest.
  std::vector<RefRecord> refs_;
  int depth_ = 0;
};

// ---- characters ------------------------------------------------------------------

bool Parser::NextLine() {
  while (!sources_.empty()) {
    Source& s = sources_.back();
    if (s.file) {
      std::string line;
      if (std::getline(*s.file, line)) {
        // Files with CR LF line ends give the same text as files with LF alone.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        ++s.line;
        // Every line gets its line end back. ScanString stops at it, and it keeps the last word of
        // one line apart from the first word of the next.
        lineText_ = line + "\n";
        pos_ = 0;
        return true;
      }
    } else if (s.next < s.lines.size()) {
      const char* l = s.lines[s.next++];
      ++s.line;
      lineText_ = std::string(l != nullptr ? l : "") + "\n";
      pos_ = 0;
      return true;
    }
    if (sources_.size() == 1) return false;  // keep the last source for messages
    sources_.pop_back();
    // The included file is used up, so reading goes on with what followed its name on the
    // including line. The line counter of that source was not touched and is still right for
    // messages.
    lineText_ = std::move(sources_.back().resume);
    pos_ = 0;
    if (!lineText_.empty()) return true;
  }
  return false;
}

int Parser::Peek() {
  while (pos_ >= lineText_.size()) {
    if (!NextLine()) return EOF;
  }
  // Going through unsigned char keeps bytes above 127 positive, as isspace and isalpha require,
  // and distinct from EOF.
  return static_cast<unsigned char>(lineText_[pos_]);
}


// ---- scanner ---------------------------------------------------------------------

void Parser::Scan() {
  // A fresh token has kind End, so returning at EOF reports the end of input. Scanning again there
  // gives End again.
  tok_ = Token{};
  for (;;) {
    int c = Peek();
    if (c == EOF) return;
    // A percent sign outside a string starts a comment up to the line end. Setting pos_ to the end
    // of the line makes the next Peek fetch a new one.
    if (c == '%') {
      pos_ = lineText_.size();
      continue;
    }
    if (std::isspace(c) != 0) {
      ++pos_;
      continue;
    }
    if (c == '"') return ScanString();
    if (std::isdigit(c) != 0 ||
        (c == '.' && pos_ + 1 < lineText_.size() &&
         std::isdigit(static_cast<unsigned char>(lineText_[pos_ + 1])) != 0)) {
      return ScanNumber();
    }
    if (std::isalpha(c) != 0) return ScanWord();
    if (c == '#') {
      // An include is recognised anywhere in a line, in all lower or all upper case. A '#' that
      // starts anything else falls through to the notice below.
      const std::string_view rest = std::string_view(lineText_).substr(pos_);
      if (rest.starts_with("#include") || rest.starts_with("#INCLUDE")) {
        pos_ += 8;
        tok_.kind = Tok::Include;
        return;
      }
    }
    if (std::string_view(":{}(),=+-[<*]>").find(static_cast<char>(c)) != std::string_view::npos) {
      ++pos_;
      tok_.kind = Tok::Punct;
      tok_.punct = static_cast<char>(c);
      return;
    }
    // A character the language does not know is skipped, with a notice.
    platform::sys::MessageBox("", "bad switch Lxzlook " + NumText(c));
    // Step over the character, or the loop would meet it again without end.
    ++pos_;
  }
}

void Parser::ScanString() {
  ++pos_;
  std::string text;
  bool closed = false;
  while (pos_ < lineText_.size() && lineText_[pos_] != '\n') {
    const char c = lineText_[pos_++];
    if (c == '"') {
      // A doubled quote stands for one quote in the text: "a""b" gives a"b. Any other quote closes
      // the string.
      if (pos_ < lineText_.size() && lineText_[pos_] == '"') {
        text.push_back('"');
        ++pos_;
        continue;
      }
      closed = true;
      break;
    }
    text.push_back(c);
  }
  // A string must hold at least one character and close on its own line, so "" and a string cut by
  // the line end both stop the parse.
  if (!closed || text.empty()) {
    Error("SCAN:Character constant cannot be empty.Line " + NumText(sources_.back().line));
  }
  tok_.kind = Tok::String;
  tok_.text = std::move(text);
}

// Reads digits, an optional fraction and an optional exponent; a sign is left to Primary. 12 gives
// an Integer, while 12. and 1e3 give a Real.
void Parser::ScanNumber() {
  const std::size_t start = pos_;
  bool real = false;
  auto digits = [&] {
    while (pos_ < lineText_.size() && std::isdigit(static_cast<unsigned char>(lineText_[pos_])) != 0) ++pos_;
  };
  digits();
  if (pos_ < lineText_.size() && lineText_[pos_] == '.') {
    real = true;
    ++pos_;
    digits();
  }
  if (pos_ < lineText_.size() && (lineText_[pos_] == 'e' || lineText_[pos_] == 'E')) {
    // The exponent is taken only when a digit follows it. In "2em" the number is the Integer 2,
    // and "em" is scanned next as a word.
    std::size_t p = pos_ + 1;
    if (p < lineText_.size() && (lineText_[p] == '+' || lineText_[p] == '-')) ++p;
    if (p < lineText_.size() && std::isdigit(static_cast<unsigned char>(lineText_[p])) != 0) {
      real = true;
      pos_ = p;
      digits();
    }
  }
  tok_.text = lineText_.substr(start, pos_ - start);
  tok_.number = std::strtod(tok_.text.c_str(), nullptr);
  // An integer too large for an integer attribute reads as a real.
  tok_.kind = real || tok_.number > 2147483647.0 ? Tok::Real : Tok::Integer;
}

// Words are letters and digits, starting with a letter. Keywords are tested first, so neither a
// variable nor a label can bear a keyword's exact spelling.
void Parser::ScanWord() {
  const std::size_t start = pos_;
  while (pos_ < lineText_.size() && std::isalnum(static_cast<unsigned char>(lineText_[pos_])) != 0) ++pos_;
  tok_.text = lineText_.substr(start, pos_ - start);
  note_.clear();
  if (const Keyword* k = FindKeyword(tok_.text)) {
    tok_.kind = Tok::Keyword;
    tok_.keyword = k;
    return;
  }
  if (const Keyword* k = FindKeywordNoCase(tok_.text)) {
    note_ = "NOTE: " + tok_.text + " looks like " + std::string(k->word) +
            ", but uses different case.\n";
  }
  tok_.kind = Tok::Name;
  // The search runs to the end so that the last entry of a name wins. In "x = 1 x = 2" the second
  // x is scanned as lookahead before the first is stored; it reads as a new name and adds a second
  // entry, which later uses of x then find.
  for (std::size_t i = 0; i < vars_.size(); ++i) {
    if (vars_[i].name == tok_.text) {
      tok_.kind = Tok::Variable;
      tok_.variable = static_cast<int>(i);
    }
  }
}

// ---- errors ----------------------------------------------------------------------

void Parser::Error(std::string_view text) {
  std::string m = note_;
  if (!text.empty()) {
    m += text;
    if (m.back() != '\n') m += "\n";
  }
  const Source& top = sources_.back();
  m += "Error near line " + NumText(top.line);
  if (top.file) {
    m += " in " + top.name + "\n";
  } else {
    m += " in the built-in menu description\n";
  }
  // Lists the including sources from the innermost outwards. The index starts at the top source
  // and is decremented before use, so the top source, already named above, is left out, and a
  // single source gives no such line.
  for (std::size_t i = sources_.size() - 1; i-- > 0;) {
    const Source& s = sources_[i];
    m += "Included at line " + NumText(s.line) + " in " +
         (s.file ? s.name : std::string("the built-in menu description")) + "\n";
  }
  platform::sys::MessageBox("Error in menu file", m);
  platform::sys::Exit(1);
}

void Parser::Expect(char c) {
  if (!IsPunct(c)) Syntax();
  Scan();
}

// Counts the recursion of blocks, parentheses and signs together, so that a deeply nested
// description ends with a message instead of exhausting the stack. Each Enter is paired with a
// Leave.
void Parser::Enter() {
  if (++depth_ > kMenuMaxNesting) Error("menu description nested too deeply: stack overflow");
}

// ---- grammar ----------------------------------------------------------------------

MenuItem* Parser::Run() {
  // The predefined names must exist before the first Scan, since a word becomes a Variable token
  // at the time it is scanned. One effect is that a description cannot have a predefined name such
  // as "iop" as its program name.
  InitVariables();
  Scan();
  if (tok_.kind != Tok::Name) Syntax();
  // A MainWindow without a parent serves as the root itself; Startup and Definition follow the
  // same rule.
  MenuItem* root = main_->parent != nullptr ? main_->parent : main_;
  root->programName = tok_.text;
  Scan();
  Expect(':');
  Startup();
  // The program heading alone is no description; at least one definition must follow.
  if (tok_.kind == Tok::End) Syntax();
  while (tok_.kind != Tok::End) Definition();
  // References that no labelled block resolved leave no trace in the tree.
  for (const RefRecord& r : refs_) {
    if (r.placeholder != nullptr) LxMenuUnlink(r.placeholder);
  }
  if (bar_ == nullptr) Error("The menu description defines no MenuBar");
  return bar_;
}

// The start-up clause is optional, and any other token is left for Definition. It relies on the
// program name that Run has already stored in the root, which becomes the label of the item.
void Parser::Startup() {
  if (!IsKeyword("QuelmDbs") && !IsKeyword("QuelmJnl")) return;
  const bool database = IsKeyword("QuelmDbs");
  MenuItem* root = main_->parent != nullptr ? main_->parent : main_;
  MenuItem* item = LxMenuItemAlloc(root, database ? T::QuelmDbs : T::QuelmJnl);
  item->label = {root->programName};
  root->startupKind = database ? 1 : 0;
  LxJnlDbsBuild(item, database);
  Scan();
  // Attributes come after LxJnlDbsBuild, so they act on an item that has already been built.
  ApplyAll(item, Attributes());
}

void Parser::Definition() {
  if (IsKeyword("MenuBar") || IsKeyword("PopUp")) {
    MenuBarHead();
    return;
  }
  if (tok_.kind == Tok::Include) return Include();
  if (IsKeyword("DefineList")) {
    Scan();
    if (tok_.kind != Tok::String) Syntax();
    // A DefineList goes under the root rather than parent_, because IsDefinedList looks for lists
    // among the root's children.
    MenuItem* root = main_->parent != nullptr ? main_->parent : main_;
    MenuItem* list = NewItem(root, It(T::DefineList), 0);
    list->label = {tok_.text};
    Scan();
    ApplyAll(list, Attributes());
    last_ = list;
    return;
  }
  if (IsKeyword("ToolBar")) {
    Scan();
    if (tok_.kind != Tok::String) Syntax();
    MenuItem* bar = nullptr;
    // There is one ToolBar under the MainWindow. A second ToolBar definition replaces the label
    // and adds its elements to the existing bar.
    for (auto& c : main_->children) {
      if (c->itemType == T::ToolBar) bar = c.get();
    }
    if (bar == nullptr) bar = NewItem(main_, It(T::ToolBar), 0);
    bar->label = {tok_.text};
    Scan();
    ApplyAll(bar, Attributes());
    last_ = bar;
    Block(bar);
    return;
  }
  if (tok_.kind == Tok::Name || tok_.kind == Tok::Variable) {
    // Copied before the Scan below, which clears the token.
    const std::string name = tok_.text;
    const int variable = tok_.variable;
    const bool isName = tok_.kind == Tok::Name;
    Scan();
    // A label must be a plain name. A word already known as a variable cannot label a block, just
    // as ParseReference does not take one as the name it refers to.
    if (isName && IsPunct(':')) {
      Scan();
      LabelledBlock(name);
      return;
    }
    if (IsPunct('=')) return Assignment(name, variable);
    Syntax();
  }
  Syntax();
}

void Parser::MenuBarHead() {
  const bool popup = IsKeyword("PopUp");
  Scan();
  MenuItem* target = nullptr;
  // PopUp makes no node: it takes the item the previous definition left in last_, or parent_, and
  // adds its label, attributes and elements to that item.
  if (popup) {
    target = last_ != nullptr ? last_ : parent_;
  } else {
    // Further MenuBar definitions extend the first one. Their label and attributes are applied to
    // the same node, and their elements are appended.
    if (bar_ == nullptr) bar_ = NewItem(main_, It(T::MenuBar), 0);
    target = bar_;
    menuTree.menuBar = bar_;
  }
  if (tok_.kind == Tok::String) {
    if (target->label.empty()) target->label.push_back(tok_.text);
    else target->label.front() = tok_.text;
    Scan();
  }
  ApplyAll(target, Attributes());
  // Runs after the attributes, so a Prompt in the description takes precedence over this default.
  if (!popup && target->prompt.empty()) target->prompt = {"# "};
  last_ = target;
  Block(target);
}

// Parses '{', at least one element and '}', with the owner as parent of everything inside. The
// owner is the override when given, else the item made last, else the current parent.
void Parser::Block(MenuItem* parentOverride) {
  if (!IsPunct('{')) Syntax();
  Enter();
  Scan();
  MenuItem* saved = parent_;
  MenuItem* owner = parentOverride != nullptr ? parentOverride : (last_ != nullptr ? last_ : parent_);
  parent_ = owner;
  // Cleared so that a '{' directly after this one cannot attach to an item outside the block.
  last_ = nullptr;
  if (!Element()) Syntax();
  while (Element()) {
  }
  Expect('}');
  parent_ = saved;
  // The owner counts as the item made last again, so a second '{' block right after the first adds
  // to the same item.
  last_ = owner;
  Leave();
}

// Parses one element and returns true, or returns false with the token untouched when none starts
// here; Block then requires its closing brace. Tokens of an included file simply continue the
// stream, so a file included inside a block must hold what may stand at that spot.
bool Parser::Element() {
  if (IsPunct('{')) {
    Block(nullptr);
    return true;
  }
  if (tok_.kind == Tok::Keyword &&
      (tok_.keyword->group == Group::ItemType || tok_.keyword->group == Group::Field)) {
    Item();
    return true;
  }
  if (IsKeyword("RefCopy") || IsKeyword("RefJump")) {
    ParseReference();
    return true;
  }
  if (tok_.kind == Tok::Include) {
    Include();
    return true;
  }
  if (tok_.kind == Tok::Name || tok_.kind == Tok::Variable) {
    const std::string name = tok_.text;
    const int variable = tok_.variable;
    Scan();
    if (!IsPunct('=')) Syntax();
    Assignment(name, variable);
    return true;
  }
  return false;
}

// One string, or a list in parentheses with at least one entry: "A" gives one label, ("A","B")
// gives two. A comma before the closing parenthesis is a syntax error.
TextList Parser::Labels() {
  TextList labels;
  if (tok_.kind == Tok::String) {
    labels.push_back(tok_.text);
    Scan();
    return labels;
  }
  if (!IsPunct('(')) Syntax();
  Scan();
  for (;;) {
    if (tok_.kind != Tok::String) Syntax();
    labels.push_back(tok_.text);
    Scan();
    if (IsPunct(')')) break;
    Expect(',');
  }
  Scan();
  return labels;
}

MenuItem* Parser::NewItem(MenuItem* parent, int type, int field) {
  std::string refusal;
  // The refusal is collected instead of being reported by LegalMenuChild, so that Error can add
  // the file and line. DefineList is exempt from the parent test.
  if (type != It(T::DefineList) && LegalMenuChild(parent, type, &refusal) == 0) Error(refusal);
  MenuItem* n = LxMenuItemNew(parent, type, field);
  if (n == nullptr) Error("");
  return n;
}

// MenuButton is not in this set; Item and LabelledBlock test for it separately where a dialog may
// hang under it directly.
bool IsButtonHolder(const MenuItem* p) {
  return p->itemType == T::PushButton || p->itemType == T::OptionButton ||
         p->itemType == T::RadioButton;
}

// Makes the unlabelled button that a dialog needs when it is written where no button stands: a
// MenuButton directly in the menu bar, a PushButton elsewhere.
MenuItem* Parser::Holder(MenuItem* parent) {
  return NewItem(parent, It(parent->itemType == T::MenuBar ? T::MenuButton : T::PushButton), 0);
}

void Parser::Item() {
  const Keyword* k = tok_.keyword;
  // All field keywords make an InputField and differ in the field type: Integer gives field 1 and
  // Text gives field 7. For other items field stays 0.
  const int type = k->group == Group::Field ? It(T::InputField) : k->value;
  const int field = k->group == Group::Field ? k->value : 0;
  if (type == It(T::Fixedmenu) || type == It(T::Slider)) {
    Error("The menu item " + std::string(k->word) + " is not yet implemented");
  }
  Scan();
  TextList labels;
  if (tok_.kind == Tok::String || IsPunct('(')) labels = Labels();
  const std::string typeName =
      field != 0 ? std::string(LxFieldTypeName(field)) : std::string(LxItemTypeName(type));
  const bool noLabel = type == It(T::AttDialogBox) || type == It(T::FinalButtons) ||
                       type == It(T::Separator);
  if (noLabel && !labels.empty()) Error(typeName + " cannot have a label.\n");
  if (!noLabel && labels.empty()) Error(typeName + " must have a label.\n");

  MenuItem* item = nullptr;
  // A pull-down whose first label equals an existing one under the same parent, ignoring case, is
  // not made again. Its attributes and the block that follows go to the existing item, so several
  // places can add to one menu. The label check above guarantees that front() exists.
  if (type == It(T::PullDown)) {
    for (auto& c : parent_->children) {
      if (c->itemType == T::PullDown && !c->label.empty() &&
          strlib::TxtEqualNoCase(c->label.front(), labels.front()) != 0) {
        item = c.get();
      }
    }
  }
  if (item == nullptr) {
    MenuItem* under = parent_;
    // A dialog written directly under, say, a pull-down gets a button in between, and the dialog
    // becomes the child of that button.
    if (type == It(T::DialogBox) && !IsButtonHolder(under) && under->itemType != T::MenuButton) {
      under = Holder(under);
    }
    item = NewItem(under, type, field);
    item->label = labels;
  }
  ApplyAll(item, Attributes());
  // The dialog or item itself is remembered, not its holder, so a following block fills the right
  // node.
  last_ = item;
}

void Parser::ParseReference() {
  const bool copy = IsKeyword("RefCopy");
  Scan();
  if (tok_.kind != Tok::Keyword ||
      (tok_.keyword->group != Group::ItemType && tok_.keyword->group != Group::Field)) {
    Syntax();
  }
  // The type given in a reference decides just whether a button is put in for a dialog. What
  // finally stands here is the item the labelled block defines.
  const int type = tok_.keyword->group == Group::Field ? It(T::InputField) : tok_.keyword->value;
  Scan();
  if (tok_.kind != Tok::Name) Syntax();
  RefRecord r;
  r.copy = copy;
  r.name = tok_.text;
  r.line = sources_.back().line;
  Scan();
  if (!copy) {
    if (!IsButtonHolder(parent_)) {
      Error("Cannot set a RefJump on a menuitem of type: " +
            std::string(LxItemTypeName(It(parent_->itemType))));
    }
    // A RefJump leaves the tree as it is; LabelledBlock later stores the dialog in the button's
    // data. This is why parent_ must be a button.
    r.receiver = parent_;
    refs_.push_back(std::move(r));
    return;
  }
  MenuItem* under = parent_;
  if (type == It(T::DialogBox) && !IsButtonHolder(under)) under = Holder(under);
  r.receiver = under;
  // The place-holder fixes the position among the siblings now, although the content arrives
  // later.
  r.placeholder = LxMenuAppend(under, Placeholder());
  // The attributes are stored and not applied, because the item they belong to does not exist yet.
  // The loop ends at the first word that starts another element.
  while (tok_.kind == Tok::Keyword && tok_.keyword->group != Group::ItemType &&
         tok_.keyword->group != Group::Field) {
    AttrSetting s;
    if (!ReadAttribute(s)) break;
    if (static_cast<int>(r.attrs.size()) >= kMenuMaxRefAttributes) {
      Error("Too many attributes on Ref: " + r.name + "\nOnly " + NumText(kMenuMaxRefAttributes) +
            " attributes allowed.");
    }
    r.attrs.push_back(std::move(s));
  }
  // Null keeps a following block from attaching to an earlier sibling. When a holder button was
  // made, it is the item made last.
  last_ = under == parent_ ? nullptr : under;
  refs_.push_back(std::move(r));
}

// Puts the node in the place-holder's slot, so the order of the siblings is kept. The assignment
// destroys the place-holder, and pointers to it must not be used afterwards.
void Parser::Replace(MenuItem* placeholder, std::unique_ptr<MenuItem> node) {
  MenuItem* p = placeholder->parent;
  node->parent = p;
  for (auto& c : p->children) {
    if (c.get() == placeholder) {
      c = std::move(node);
      return;
    }
  }
}

void Parser::RefAttrs(MenuItem* item, const RefRecord& r) {
  for (const AttrSetting& s : r.attrs) {
    if (LxMenuItemSetAttrib(item, s.attr, s.value) == 0) {
      Error("Cannot set attribute from Ref: " + r.name + " at approx. line number " +
            NumText(r.line));
    }
    // Setting Validate also resets the validity state, as AttrSet does for attributes written on
    // the item itself.
    if (s.attr == At(Attr::Validate)) item->validState = -1;
  }
}

// A copy of a labelled block is made at the block's closing brace, before
// the blocks that the block itself refers to later in the description are
// met; the tree copy leaves out the place-holders of those references.  The
// copy gets a place-holder and a reference record of its own for each
// reference still pending in the source (and the jumps of its buttons), so
// that every copy receives what the source receives.  TO has the children
// of FROM in their order, without FROM's place-holders.
void Parser::CopyPendingRefs(const MenuItem* from, MenuItem* to) {
  // Records are appended below, so the count is fixed first and the new ones are not visited at
  // this level. Access goes by index because appending can move the vector's storage.
  const std::size_t pending = refs_.size();
  for (std::size_t i = 0; i < pending; ++i) {
    if (!refs_[i].copy && refs_[i].receiver == from) {
      RefRecord j = refs_[i];
      j.receiver = to;
      refs_.push_back(std::move(j));
    }
  }
  // Position in TO that matches the child of FROM being looked at. With FROM holding A,
  // place-holder, B and TO holding A, B: A pairs at 0, the new place-holder goes in at 1, and B
  // then pairs at 2.
  std::size_t at = 0;
  for (const auto& child : from->children) {
    if (!child->placeholder) {
      if (at < to->children.size()) CopyPendingRefs(child.get(), to->children[at].get());
      ++at;
      continue;
    }
    for (std::size_t i = 0; i < pending; ++i) {
      if (refs_[i].placeholder != child.get()) continue;
      std::unique_ptr<MenuItem> ph = Placeholder();
      // The node is inserted directly into the child list, so its parent link has to be set by
      // hand; Replace depends on it.
      ph->parent = to;
      RefRecord r = refs_[i];
      r.receiver = to;
      r.placeholder = ph.get();
      to->children.insert(to->children.begin() + static_cast<std::ptrdiff_t>(at), std::move(ph));
      refs_.push_back(std::move(r));
      ++at;
      break;
    }
  }
}

// Parses the block once under the receiver of the first RefCopy, copies the result for the other
// receivers and then moves each into its place-holder. References count only when they were met
// before the label, so a block with no earlier RefCopy to its name is an error.
void Parser::LabelledBlock(const std::string& name) {
  std::vector<RefRecord> copies, jumps;
  std::vector<RefRecord> rest;
  for (RefRecord& r : refs_) {
    if (r.name != name) rest.push_back(std::move(r));
    else if (r.copy) copies.push_back(std::move(r));
    else jumps.push_back(std::move(r));
  }
  // Done before the block is parsed, so that references inside it join the pending ones and none
  // of the records taken out is seen again.
  refs_ = std::move(rest);
  if (copies.empty()) Error("There is no RefCopy to: " + name);
  MenuItem* receiver = copies.front().receiver;
  // New items are appended to the receiver, so this is the index of the first item the block
  // makes. That one item is what the label stands for.
  const std::size_t before = receiver->children.size();
  Block(receiver);
  if (receiver->children.size() <= before) return;
  MenuItem* defined = receiver->children[before].get();
  // The defined dialog is found by the name first; its copies after it.
  if (defined->itemType == T::DialogBox) LxDialogNameSet(defined, name);

  // Starts at 1 because the first reference receives the defined item itself.
  for (std::size_t i = 1; i < copies.size(); ++i) {
    const RefRecord& r = copies[i];
    MenuItem* at = r.receiver;
    const T pt = at->itemType;
    MenuItem* top = nullptr;
    MenuItem* copy = nullptr;
    // This copy's receiver is no button, so the dialog needs one: an OptionButton in an
    // OptionMenu, a MenuButton in the menu bar, else a PushButton. The button then takes the
    // place-holder's slot with the dialog under it.
    if (defined->itemType == T::DialogBox && !IsButtonHolder(at) && pt != T::MenuButton) {
      const T ht = pt == T::OptionMenu ? T::OptionButton : (pt == T::MenuBar ? T::MenuButton : T::PushButton);
      top = NewItem(at, It(ht), 0);
      copy = LxMenuTreeCopy(defined, top);
    } else {
      copy = LxMenuTreeCopy(defined, at);
      top = copy;
    }
    if (copy == nullptr) Error("");
    CopyPendingRefs(defined, copy);
    RefAttrs(copy, r);
    // The copy was made as a child of the receiver; it is taken out of the list and put where the
    // reference was written.
    Replace(r.placeholder, LxMenuUnlink(top));
    if (copy->itemType == T::DialogBox) {
      MenuItem* button = copy->parent;
      if (button != nullptr && (button->itemType == T::MenuButton ||
                                (button->itemType == T::PushButton &&
                                 LxEnclosingDialog(button) == nullptr))) {
        // The button that opens a copied dialog takes over the dialog's conditions. RefAttrs has
        // already run, so conditions written on the reference are included.
        button->ifState = copy->ifState;
        button->ifAppState = copy->ifAppState;
        button->ifFlag = copy->ifFlag;
      }
      LxDialogNameSet(copy, name);
    }
  }
  Replace(copies.front().placeholder, LxMenuUnlink(defined));
  // Applied after all copies are made; earlier, the attributes of the first reference would have
  // spread into the others.
  RefAttrs(defined, copies.front());
  for (const RefRecord& j : jumps) {
    if (defined->itemType != T::DialogBox) Error("RefJump can only refer to a DialogBox");
    // Jumps lead to the defined dialog, not to one of its copies.
    j.receiver->data->jumpDialog = defined;
  }
}

void Parser::Include() {
  Scan();
  if (tok_.kind != Tok::String) Syntax();
  const std::string name = tok_.text;
  // The outermost source counts as well. The limit also stops a file that includes itself.
  if (static_cast<int>(sources_.size()) >= kMenuMaxIncludeDepth) {
    Error("Include files nested too deeply: " + name);
  }
  auto env = [](const char* var) { return platform::sys::GetEnv(var).value_or(""); };
  // The first file that opens is used: the work directory goes before the two inc directories.
  // With QUELM_MAIN set to /q, the name a.mnu is looked for as /q/inc/a.mnu in the second step.
  const std::string candidates[] = {env("QUELM_WRK") + "/" + name,
                                    env("QUELM_MAIN") + "/inc/" + name,
                                    env("QUELM_OFF") + "/inc/" + name};
  for (const std::string& c : candidates) {
    auto f = std::make_unique<std::ifstream>(c);
    if (f->is_open()) {
      // The rest of the including line is read after the included file.
      sources_.back().resume = lineText_.substr(pos_);
      PushFile(std::move(f), c);
      // An empty line makes the next Peek read from the new source; the saved rest would otherwise
      // be scanned here and again after the file.
      lineText_.clear();
      pos_ = 0;
      Scan();
      return;
    }
  }
  Error("Cannot open menu file: " + name);
}

void Parser::Assignment(const std::string& name, int variable) {
  Scan();
  const double v = Expression();
  // A known variable is overwritten in place, predefined ones included. Items already built keep
  // the numbers computed from the old value.
  if (variable >= 0) {
    vars_[static_cast<std::size_t>(variable)].value = v;
    return;
  }
  if (static_cast<int>(vars_.size()) >= kMenuMaxVariables) {
    Error("Too many variables. Cannot create " + name);
  }
  vars_.push_back({name, v});
}

double Parser::Primary() {
  if (tok_.kind == Tok::Integer || tok_.kind == Tok::Real) {
    const double v = tok_.number;
    Scan();
    return v;
  }
  if (tok_.kind == Tok::Variable) {
    // The value is fetched here through the index and not while scanning, so a token read ahead
    // still sees the latest assignment.
    const double v = vars_[static_cast<std::size_t>(tok_.variable)].value;
    Scan();
    return v;
  }
  if (IsPunct('(')) {
    Enter();
    Scan();
    const double v = Expression();
    Expect(')');
    Leave();
    return v;
  }
  if (IsPunct('-') || IsPunct('+')) {
    const bool minus = IsPunct('-');
    // Signs recurse as parentheses do and count towards the nesting limit. The sign binds to the
    // next operand alone: -2+3 gives 1.
    Enter();
    Scan();
    const double v = Primary();
    Leave();
    return minus ? -v : v;
  }
  Syntax();
}

// Adds and subtracts from left to right, so 5-2-1 gives 2. There is no multiplication; '*' is the
// open end of a range.
double Parser::Expression() {
  double v = Primary();
  while (IsPunct('+') || IsPunct('-')) {
    const bool minus = IsPunct('-');
    Scan();
    const double w = Primary();
    v = minus ? v - w : v + w;
  }
  return v;
}

// Reads a lower end, a colon and an upper end. "[1:10>" gives lowKind 2, low 1, upKind 3, up 10;
// "<0:*" gives lowKind 1, low 0 and leaves the upper end at kind 0.
Range Parser::OneRange() {
  Range r;
  if (IsPunct('*')) {
    Scan();
  } else if (IsPunct('[') || IsPunct('<')) {
    r.lowKind = IsPunct('[') ? 2 : 1;
    Scan();
    r.low = Expression();
  } else {
    Syntax();
  }
  Expect(':');
  if (IsPunct('*')) {
    Scan();
    return r;
  }
  r.up = Expression();
  if (IsPunct(']')) r.upKind = 4;
  else if (IsPunct('>')) r.upKind = 3;
  else Syntax();
  Scan();
  return r;
}

Bounds Parser::Ranges() {
  Bounds b;
  if (!IsPunct('(')) {
    b.push_back(OneRange());
    return b;
  }
  Scan();
  for (;;) {
    b.push_back(OneRange());
    if (IsPunct(')')) break;
    Expect(',');
  }
  Scan();
  return b;
}

// Reads one attribute with its argument into S. False means that the token starts no attribute; it
// is then left in place for the caller.
bool Parser::ReadAttribute(AttrSetting& s) {
  if (tok_.kind != Tok::Keyword) return false;
  const Keyword* k = tok_.keyword;
  // Tested before the switch because Bounds is a Structure word, and that group ends in the
  // default branch.
  if (k->word == "Bounds") {
    Scan();
    s.attr = At(Attr::Bounds);
    s.kind = 5;
    s.value.bounds = Ranges();
    return true;
  }
  switch (k->group) {
    case Group::OneText:
      Scan();
      if (tok_.kind != Tok::String) Syntax();
      s = {k->value, 0, AttrValue::Text(tok_.text)};
      Scan();
      return true;
    case Group::TextList:
      Scan();
      s = {k->value, 1, AttrValue::List(Labels())};
      return true;
    case Group::Integer:
      Scan();
      // Just a bare integer is taken here, neither a sign nor a variable. ScanNumber turns values
      // above 2147483647 into reals, so the conversion to int cannot overflow.
      if (tok_.kind != Tok::Integer) Syntax();
      s = {k->value, 2, AttrValue::Int(static_cast<int>(tok_.number))};
      Scan();
      return true;
    case Group::Position: {
      Scan();
      Expect('(');
      // Both coordinates may be expressions: (iop+2, 0.5) gives column 2 and row 0.5 while iop has
      // its predefined value 0.
      const double col = Expression();
      Expect(',');
      const double row = Expression();
      Expect(')');
      s = {k->value, 3, AttrValue::Pos(static_cast<float>(col), static_cast<float>(row))};
      return true;
    }
    case Group::Callback:
      Scan();
      // A callback may share its name with a variable; the token's text is used, not the value.
      if (tok_.kind != Tok::Name && tok_.kind != Tok::Variable) Syntax();
      s = {k->value, 6, AttrValue::Text(tok_.text)};
      Scan();
      return true;
    case Group::Flag:
      Scan();
      s = {k->value, -1, AttrValue::Int(1)};
      return true;
    default:
      return false;
  }
}

std::vector<AttrSetting> Parser::Attributes() {
  std::vector<AttrSetting> list;
  AttrSetting s;
  while (ReadAttribute(s)) list.push_back(std::move(s));
  return list;
}

// The required argument kind of each attribute.
int RequiredKind(int attr) {
  switch (static_cast<Attr>(attr)) {
    case Attr::Accel: case Attr::ActTxt: case Attr::Interrupt: case Attr::Loop:
    case Attr::SetState: case Attr::Tip: case Attr::TopLabel:
      return 0;
    case Attr::Action: case Attr::Bitmap: case Attr::Default: case Attr::HelpKey:
    case Attr::Ident: case Attr::IfAppState: case Attr::IfFlag: case Attr::IfState:
    case Attr::JnlReplace: case Attr::Prompt: case Attr::List: case Attr::NotFromList:
    case Attr::UpdateList: case Attr::Type:
      return 1;
    case Attr::Bounds: return 5;
    case Attr::CbkAcc: case Attr::CbkEch: case Attr::CbkFil: case Attr::CbkHlp:
    case Attr::CbkPck: case Attr::CbkUpd:
      return 6;
    case Attr::Height: case Attr::Length: case Attr::Width: return 2;
    case Attr::PosGlob: case Attr::PosInp: case Attr::PosLab: return 3;
    case Attr::AppDef: case Attr::Delete: case Attr::Exit: case Attr::Filter:
    case Attr::Graphics: case Attr::Init: case Attr::JnlNewline: case Attr::LastAsDef:
    case Attr::Line: case Attr::NoLabel: case Attr::NoLog: case Attr::Obsolete:
    case Attr::Return: case Attr::Select: case Attr::Transient: case Attr::Transparent:
    case Attr::UpperCase: case Attr::Validate:
      return -1;
    default:
      return -2;
  }
}

// A list is known by the first text of its Ident attribute, not by its label. It must therefore be
// defined, with an Ident, before an item names it in List, NotFromList or UpdateList.
bool IsDefinedList(std::string_view ident) {
  const MenuItem* root = menuTree.root.get();
  if (root == nullptr) return false;
  return std::any_of(root->children.begin(), root->children.end(), [&](const auto& c) {
    return c->itemType == T::DefineList && !c->ident.empty() && c->ident.front() == ident;
  });
}

// Checks the argument kind and then the values before storing, so that a refusal names the
// attribute, the item's type and the place in the file.
void Parser::AttrSet(MenuItem* item, const AttrSetting& s) {
  const std::string attrName(LxAttrName(s.attr));
  const std::string typeName = LxItemDeclName(item);
  const int required = RequiredKind(s.attr);
  std::string lead;
  auto argumentError = [&] {
    Error(lead + "Error in the argument for the " + attrName + " attribute in " + typeName +
          " declaration");
  };
  if (required == -2) {
    Error("The attribute: " + attrName + ", number: " + NumText(s.attr) +
          " has not been implemented in LxAttrSet");
  }
  if (required != s.kind) argumentError();
  AttrValue value = s.value;
  const Attr a = static_cast<Attr>(s.attr);
  // All unknown idents are gathered in lead first, so one message names them all.
  if (a == Attr::List || a == Attr::NotFromList || a == Attr::UpdateList) {
    for (const std::string& e : value.list) {
      if (!IsDefinedList(e)) lead += "There is no List with Ident: " + e + "\n";
    }
    if (!lead.empty()) argumentError();
  }
  const bool filenameField = item->itemType == T::InputField && item->data &&
                             item->data->fieldType == FieldType::Filename;
  // On a Filename field the texts are file filters and are not checked. Elsewhere each must name a
  // field type, and ten is the number of type slots a node has.
  if (a == Attr::Type && !filenameField) {
    if (value.list.size() > 10) {
      lead += "Too many arguments to Type attribute. Max allowed: 10\n";
      value.list.resize(10);
    }
    for (const std::string& e : value.list) {
      if (LxFieldTypeByName(e) == 0) lead += "Illegal type specification: " + e + "\n";
    }
    if (!lead.empty()) argumentError();
  }
  // A result of 0 means that this item type does not take the attribute.
  if (LxMenuItemSetAttrib(item, s.attr, value) == 0) {
    Error("The " + attrName + " attribute cannot be used with " + typeName);
  }
  if (a == Attr::Validate) {
    LxMenuItemSetAttrib(item, At(Attr::ValidState), AttrValue::Int(-1));
  }
}

void Parser::InitVariables() {
  // Front-end metrics before the window front end has measured its font.
  const float charWidth = 7.0f, charHeight = 21.0f, border = 3.0f, unit = 0.6f;
  // With these metrics hlb is 6/21 + 3.6 + 1, about 4.886, which makes hpf about 6.186 and hmx
  // about 8.086.
  const float hlb = 2.0f * border / charHeight + 6.0f * unit + 1.0f;
  const std::pair<const char*, float> predefined[] = {
      {"iop", 0.0f}, {"hop", 1.1f}, {"hpb", 1.1f}, {"hlb", hlb}, {"hpf", hlb + 1.3f},
      {"hmx", hlb + 1.0f + 2.2f}, {"ytb", 0.5f}, {"wtb", 26.02f / charWidth},
      {"htb", 23.02f / charHeight + 0.3f}, {"btm", 0.5f}, {"ybt", 0.2f}, {"xAC", 26.0f},
      {"xOA", 40.0f}};
  // The thirteen names count towards kMenuMaxVariables. They are ordinary variables, and a
  // description may assign new values to them.
  for (const auto& [n, v] : predefined) vars_.push_back({n, static_cast<double>(v)});
}

}  // namespace

void LxMenuSetBuiltinText(std::span<const char* const> lines) { menuText.builtin = lines; }

MenuItem* LxMenuParseFile(MenuItem* mainWindow, const std::string& path) {
  auto f = std::make_unique<std::ifstream>(path);
  // Just a file that cannot be opened leads to the built-in text. A file that opens but holds an
  // error ends the program in Parser::Error.
  if (!f->is_open()) return LxMenuParseLines(mainWindow, menuText.builtin);
  Parser p(mainWindow);
  p.PushFile(std::move(f), path);
  return p.Run();
}

MenuItem* LxMenuParseLines(MenuItem* mainWindow, std::span<const char* const> lines) {
  Parser p(mainWindow);
  p.PushLines(lines);
  return p.Run();
}

MenuItem* LxMenuParse(MenuItem* mainWindow) {
  int status = 0;
  const std::optional<std::string> file = utilka::ArgGetText("MENUFILE", status);
  // The argument MENUFILE is used when it was read with status 0 and has a value; in all other
  // cases the built-in text is parsed.
  if (status == 0 && file) return LxMenuParseFile(mainWindow, *file);
  return LxMenuParseLines(mainWindow, menuText.builtin);
}

}  // namespace lorvix
