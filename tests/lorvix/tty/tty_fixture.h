// Shared set-up of the line-mode tests: every area of the library back to
// its start, the message streams captured, and a small menu tree built in
// the test.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <span>
#include <sstream>
#include <string>

#include "tests/lorvix/fixture.h"
#include "lorvix/cbk/callback.h"
#include "lorvix/link/link.h"
#include "lorvix/menu/menu.h"
#include "lorvix/menu/menuparse.h"
#include "lorvix/menu/query.h"
#include "lorvix/menu/startup_dialog.h"
#include "lorvix/start/lorvix.h"
#include "lorvix/tty/selection.h"
#include "lorvix/tty/tty.h"
#include "lorvix/win/pages.h"

namespace kvtest {

inline std::string ReadAll(std::FILE* f) {
  std::string s;
  std::fflush(f);
  std::rewind(f);
  int c = 0;
  while ((c = std::fgetc(f)) != EOF) s += static_cast<char>(c);
  std::rewind(f);
  return s;
}

// One token of `line` (":" for an empty line) applied to `item`; the status.
inline int Input(lorvix::MenuItem* item, const std::string& line,
                 lorvix::LxTtyToken* last = nullptr) {
  std::size_t pos = 0;
  lorvix::LxTtyToken t = lorvix::LxTtyNextToken(line, pos);
  if (t.kind == 0) {
    t.kind = lorvix::kTokColon;
  }
  int status = 0;
  lorvix::LxTtyMenuItemInput(item, t, status);
  if (last != nullptr) *last = t;
  return status;
}

class LineMode : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLorvix();
    lorvix::MenuTreeResetForTest();
    lorvix::AvailabilityResetForTest();
    lorvix::CallbackResetForTest();
    lorvix::StartResetForTest();
    lorvix::TtyResetForTest();
    lorvix::JournalResetForTest();
    lorvix::CmdFilesResetForTest();
    lorvix::PickResetForTest();
    lorvix::ListAreaResetForTest();
    lorvix::SelectionsResetForTest();
    lorvix::startupDialog = lorvix::StartupDialogState{};
    out_ = std::tmpfile();
    err_ = std::tmpfile();
    auto& m = lorvix::msgList;
    m.streamInfo = out_;
    m.streamWarn = out_;
    m.streamPlain = out_;
    m.streamError = err_;
    root_ = lorvix::LxMenuItemAlloc(nullptr, lorvix::ItemType::Root);
    bar_ = lorvix::LxMenuItemAlloc(root_, lorvix::ItemType::MenuBar);
    lorvix::menuTree.menuBar = bar_;
    lorvix::LxTtyResetLevels(bar_);
  }
  void TearDown() override {
    lorvix::CmdFilesResetForTest();
    lorvix::JournalResetForTest();
    lorvix::msgList = lorvix::MsgListState{};
    std::fclose(out_);
    std::fclose(err_);
  }
  std::string Out() { return ReadAll(out_); }
  std::string Err() { return ReadAll(err_); }
  void ClearOutput() {
    std::fclose(out_);
    std::fclose(err_);
    out_ = std::tmpfile();
    err_ = std::tmpfile();
    auto& m = lorvix::msgList;
    m.streamInfo = m.streamWarn = m.streamPlain = out_;
    m.streamError = err_;
  }

  static lorvix::MenuItem* Item(lorvix::MenuItem* parent, lorvix::ItemType type,
                                const std::string& label, int fieldType = 0) {
    lorvix::MenuItem* n = lorvix::LxMenuItemNew(parent, static_cast<int>(type), fieldType);
    if (n == nullptr) n = lorvix::LxMenuItemAlloc(parent, type);
    if (!label.empty()) n->label = {label};
    return n;
  }
  static lorvix::MenuItem* Field(lorvix::MenuItem* parent, const std::string& label, int type) {
    lorvix::MenuItem* f = Item(parent, lorvix::ItemType::InputField, label, type);
    if (!f->data) f->data = std::make_unique<lorvix::TypeData>();
    f->data->fieldType = static_cast<lorvix::FieldType>(type);
    f->ident = {label};
    return f;
  }

  // Create > Point... under `bar`: a dialog with a field of each kind that
  // the journal writes, and Final buttons OK and Cancel calling `callback`.
  struct PointDialog {
    lorvix::MenuItem *button, *dialog, *n, *title, *kind, *box, *mark, *note, *ok;
  };
  static PointDialog MakePointDialog(lorvix::MenuItem* bar, const std::string& callback) {
    using lorvix::ItemType;
    PointDialog p{};
    lorvix::MenuItem* create = Item(bar, ItemType::PullDown, "Create");
    create->actTxt = "Cre";
    p.button = Item(create, ItemType::PushButton, "Point...");
    p.dialog = Item(p.button, ItemType::DialogBox, "Point");
    p.dialog->actTxt = "+Poi";
    p.n = Field(p.dialog, "N", 1);
    p.title = Field(p.dialog, "Title", 7);
    p.kind = Item(p.dialog, ItemType::RadioBox, "Kind");
    p.kind->ident = {"Kind"};
    Item(p.kind, ItemType::RadioButton, "Tube");
    p.box = Item(p.kind, ItemType::RadioButton, "Box Girder");
    p.mark = Item(p.dialog, ItemType::ToggleButton, "Mark");
    p.mark->ident = {"Mark"};
    p.note = Item(p.dialog, ItemType::TextEdit, "Note");
    p.note->ident = {"Note"};
    lorvix::MenuItem* fin = Item(p.dialog, ItemType::FinalButtons, "");
    fin->cbkAcc = callback;
    lorvix::LxFinalButtonsCreate(fin, {"OK", "Cancel"});
    p.ok = fin->children.front().get();
    return p;
  }

  // A menu description parsed into a new tree, which line mode then works
  // on; its menu bar, or null when the description did not parse.
  static lorvix::MenuItem* ParsedMenu(std::span<const char* const> lines) {
    lorvix::TtyResetForTest();  // no level names a node of the old tree
    lorvix::MenuTreeResetForTest();
    lorvix::MenuItem* root = lorvix::LxMenuItemAlloc(nullptr, lorvix::ItemType::Root);
    lorvix::MenuItem* mw = lorvix::LxMenuItemAlloc(root, lorvix::ItemType::MainWindow);
    lorvix::MenuItem* bar = lorvix::LxMenuParseLines(mw, lines);
    if (bar == nullptr) return nullptr;
    lorvix::menuTree.menuBar = bar;
    lorvix::LxItemValueOpsInstall(root);
    lorvix::LxTtyResetLevels(bar);
    return bar;
  }

  std::FILE* out_ = nullptr;
  std::FILE* err_ = nullptr;
  lorvix::MenuItem* root_ = nullptr;
  lorvix::MenuItem* bar_ = nullptr;
};

inline std::string FileText(const std::string& name) {
  std::ifstream in(name);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A line-mode test whose journal is a file of its own.
class JournalledLineMode : public LineMode {
 protected:
  void SetUp() override {
    LineMode::SetUp();
    path_ = ::testing::TempDir() + "jnl_" + std::to_string(::getpid()) + ".jnl";
    lorvix::journal.stream = std::fopen(path_.c_str(), "w");
    lorvix::journal.name = path_;
  }
  void TearDown() override {
    LineMode::TearDown();
    // The journal, and the copy of it that the program keeps when it
    // opens a journal of that name again.
    std::remove(path_.c_str());
    std::remove((path_ + ".bak").c_str());
  }
  // What the journal holds so far.
  std::string Text() {
    std::fflush(lorvix::journal.stream);
    return FileText(path_);
  }
  std::string path_;
};

}  // namespace kvtest
