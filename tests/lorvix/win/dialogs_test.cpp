// Dialog windows on the headless window system: a menu entry's dialog as a
// window of its fields, what its OK journals, the placement and sizing in
// character units, the event registry, bitmap buttons, help keys, refused
// completions, lists with masks, prompt-field lists, matrices, selections,
// attached dialogs, the interrupt dialog, the start-up dialog as a
// modal window, and the layout of a dialog whose items give no positions.
#include <cmath>
#include <functional>
#include <map>
#include <memory>

#include "platform/sys/sys.h"
#include "platform/win/headless.h"
#include "startup/registry/invoka.h"
#include "tests/lorvix/tty/tty_fixture.h"
#include "lorvix/tty/selection.h"
#include "lorvix/win/dialogs.h"

namespace {

namespace win = platform::win;
using lorvix::frontEnd;
using lorvix::ItemType;
using lorvix::MenuItem;
using lorvix::TextList;

std::vector<std::string> gCalls;
int gStatus = 0;

void Recorder(const char* action, int& status) {
  gCalls.emplace_back(action);
  status = gStatus;
}

class WindowDialogs : public kvtest::JournalledLineMode {
 protected:
  void SetUp() override {
    JournalledLineMode::SetUp();
    gCalls.clear();
    gStatus = 0;
    invoka::InvokaRegister(static_cast<invoka::Callback2>(Recorder), "REC", invoka::kKindString);
    p_ = MakePointDialog(bar_, "REC");
    lorvix::LxTtyInit();
    lorvix::LxTtyResetLevels(bar_);

    lorvix::FrontEndResetForTest();
    auto api = std::make_unique<win::Headless>();
    api_ = api.get();
    win::Install(std::move(api));
  }
  void TearDown() override {
    win::Install(nullptr);
    lorvix::FrontEndResetForTest();
    lorvix::startState.mainWindowExists = false;
    JournalledLineMode::TearDown();
  }
  void Open() {
    ASSERT_EQ(lorvix::LxCreateMainWindow("PROG"), 1);
    lorvix::LxMainBuild();
  }
  // The menu command of an entry, as the window system sends it.
  void Menu(MenuItem* entry) {
    const auto it = frontEnd.itemIds.find(entry);
    ASSERT_NE(it, frontEnd.itemIds.end());
    api_->SendMessage(frontEnd.main, win::WM_COMMAND, it->second, 0);
  }
  // Create > <name>... : a dialog "+<3 letters>" of a list item of `values`
  // and an OK calling REC; the list item.
  MenuItem* ListDialog(const std::string& name, ItemType type, const std::string& label, const TextList& values) {
    MenuItem* button = Item(bar_->children.front().get(), ItemType::PushButton, name + "...");
    MenuItem* dialog = Item(button, ItemType::DialogBox, name);
    dialog->actTxt = "+" + name.substr(0, 3);
    MenuItem* list = Item(dialog, type, label);
    list->ident = {label};
    lorvix::LxListRec& rec = lorvix::LxListRecOf(list);
    rec.values = values;
    rec.filled = true;
    MenuItem* fin = Item(dialog, ItemType::FinalButtons, "");
    fin->cbkAcc = "REC";
    lorvix::LxFinalButtonsCreate(fin, {"OK"});
    return list;
  }
  win::Handle C(const MenuItem* n) const { return frontEnd.items[n].control; }
  win::Rect At(const MenuItem* n) const { return api_->GetWindowRect(C(n)); }
  win::Handle Dialog() const { return static_cast<win::Handle>(p_.dialog->window); }
  static win::Handle Dialog(const MenuItem* n) { return static_cast<win::Handle>(n->parent->window); }
  std::string Output() const { return api_->GetWindowText(frontEnd.output); }
  // What a user fills in: the same values as the line-mode command below.
  void FillIn() {
    api_->Type(C(p_.n), "5");
    api_->Type(C(p_.title), "a b");
    api_->Click(C(p_.box));
    api_->Click(C(p_.mark));
    api_->Type(C(p_.note), "one\r\ntwo words\r\n");
  }

  win::Headless* api_ = nullptr;
  PointDialog p_{};
};

constexpr const char* kPointCommand =
    "CREATE POINT 5 'a b' BOX-GIRDER ON (\n"
    "    one\n"
    "    'two words'\n"
    "    )\n";

TEST_F(WindowDialogs, OkInTheDialogWindowIsJournalledAsTheLineModeCommand) {
  Open();
  Menu(p_.button);
  ASSERT_NE(Dialog(), 0);
  EXPECT_TRUE(api_->IsWindowVisible(Dialog()));
  EXPECT_EQ(api_->GetWindowText(Dialog()), "Point");
  for (const MenuItem* n : {p_.n, p_.title, p_.box, p_.mark, p_.note, p_.ok}) EXPECT_TRUE(api_->IsWindowVisible(C(n)));
  FillIn();
  // Choosing the radio button marks it and no other.
  EXPECT_EQ(api_->SendMessage(C(p_.box), win::BM_GETCHECK, 0, 0), 1);
  EXPECT_EQ(api_->SendMessage(C(p_.kind->children.front().get()), win::BM_GETCHECK, 0, 0), 0);
  EXPECT_TRUE(gCalls.empty());
  api_->Click(C(p_.ok));
  EXPECT_EQ(gCalls, std::vector<std::string>{"Cre+Poi+Acc"});
  EXPECT_EQ(Text(), kPointCommand);
  EXPECT_FALSE(lorvix::LxJnlPending());
  // OK closes the dialog; the window stays for the next opening, with the
  // values of this one.
  EXPECT_FALSE(api_->IsWindowVisible(Dialog()));
  const win::Handle kept = Dialog();
  Menu(p_.button);
  EXPECT_EQ(Dialog(), kept);
  EXPECT_EQ(api_->GetWindowText(C(p_.title)), "a b");

  // The journal read back in line mode is the same command with the same
  // values.
  for (const char* line : {"CREATE POINT 5 'a b' BOX-GIRDER ON (", "    one", "    'two words'", "    )"}) {
    lorvix::LxTtyProcessLine(line);
  }
  EXPECT_EQ(gCalls, (std::vector<std::string>{"Cre+Poi+Acc", "Cre+Poi+Acc"}));
  EXPECT_EQ(p_.note->data->lines, (std::vector<std::string>{"one", "two words"}));
  EXPECT_EQ(p_.kind->data->currentChoice, p_.box);

  // Without the note: the window and the typed line journal the same line.
  p_.note->ifState = {"Noting"};
  lorvix::LxSetCurrentState("Other", false);
  const std::string before = Text();
  Menu(p_.button);
  EXPECT_FALSE(api_->IsWindowVisible(C(p_.note)));
  api_->Type(C(p_.n), "6");
  api_->Click(C(p_.ok));
  lorvix::LxTtyProcessLine("cre poi 6 'a b' box-girder on");
  EXPECT_EQ(Text(), before + "CREATE POINT 6 'a b' BOX-GIRDER ON\n" + "CREATE POINT 6 'a b' BOX-GIRDER ON\n");
}

TEST_F(WindowDialogs, RefusedCompletionsKeepTheDialogOpen) {
  Open();
  struct Case {
    const char* name;
    const char* typedBefore;  // a line-mode input before the OK
    const char* number;
    int status;
    const char* message;
  };
  for (const Case& c : {
           Case{"callback refuses", nullptr, "5", 1, nullptr},
           Case{"not a number", nullptr, "5x", 0, "5x"},
           Case{"line-mode command half typed", "cre", "5", 0, "Complete linemode command first."},
           Case{"dialog entered in line mode", "cre poi", "5", 0, "This dialogbox is active in linemode."},
       }) {
    SCOPED_TRACE(c.name);
    lorvix::LxTtyProcessLine("..");
    lorvix::LxJnlDrop(-2);
    ClearOutput();
    gCalls.clear();
    gStatus = c.status;
    Menu(p_.button);
    ASSERT_TRUE(api_->IsWindowVisible(Dialog()));
    if (c.typedBefore != nullptr) lorvix::LxTtyProcessLine(c.typedBefore);
    api_->Type(C(p_.n), c.number);
    api_->Click(C(p_.ok));
    EXPECT_TRUE(api_->IsWindowVisible(Dialog()));
    EXPECT_EQ(gCalls.size(), c.status != 0 ? 1u : 0u);
    if (c.message != nullptr) {
      EXPECT_NE((Out() + Err() + Output()).find(c.message), std::string::npos);
    }
    EXPECT_EQ(Text(), "");
  }
}

TEST_F(WindowDialogs, PlacementInCharacterUnitsAndFitToShownControls) {
  // Character width 7, row height 21 (the headless metrics).
  Open();
  lorvix::LxMenuItemSetPosition(p_.kind, static_cast<int>(lorvix::Attr::PosLab), 1, 4);
  lorvix::LxMenuItemSetPosition(p_.kind, static_cast<int>(lorvix::Attr::PosInp), 3, 5);
  for (const char* label : {"C", "D"}) Item(p_.kind, ItemType::RadioButton, label);
  lorvix::LxMenuItemSetPosition(p_.note, static_cast<int>(lorvix::Attr::PosLab), 1, 9);
  p_.note->ifState = {"Noting"};
  MenuItem* fin = Item(p_.dialog, ItemType::FinalButtons, "");
  MenuItem* yes = Item(fin, ItemType::PushButton, "OK");
  MenuItem* no = Item(fin, ItemType::PushButton, "Cancel");
  lorvix::LxMenuItemSetPosition(fin, static_cast<int>(lorvix::Attr::PosLab), 2, 14);
  lorvix::LxSetCurrentState("Noting", false);
  Menu(p_.button);
  // Without PosGlob at (100, 100).
  const win::Rect whole = api_->GetWindowRect(Dialog());
  EXPECT_EQ(whole.left, 100);
  EXPECT_EQ(whole.top, 100);
  // Radio buttons from PosInp row 5, 0.05 up and 0.95 down each: rows 4.95,
  // 5.9, 6.85, 7.8.
  const int rows[] = {104, 124, 144, 164};
  for (std::size_t i = 0; i < p_.kind->children.size(); ++i) {
    const MenuItem* b = p_.kind->children[i].get();
    const int width = 7 * static_cast<int>(b->label.front().size() + 3);
    EXPECT_EQ(At(b), (win::Rect{21, rows[i], 21 + width, rows[i] + 21})) << i;
  }
  // Final buttons from PosLab 0.2 row lower, each next label characters + 6
  // columns on: OK and Cancel 8 columns apart.
  EXPECT_EQ(At(yes), (win::Rect{14, 298, 14 + 2 * 7 + 10, 319}));
  EXPECT_EQ(At(no).left - At(yes).left, 8 * 7);
  // The dialog ends 3 + (3 + 7) right of the rightmost control shown and
  // (3 + 21) + 3 below the lowest.
  const auto widest = [&] {
    int right = 0;
    for (const MenuItem* n : {p_.n, p_.title, p_.mark, p_.note, yes, no}) right = std::max(right, At(n).right);
    for (const auto& b : p_.kind->children) right = std::max(right, At(b.get()).right);
    return right;
  };
  EXPECT_EQ(whole.right, 100 + widest() + 13);
  EXPECT_EQ(whole.bottom, 100 + 319 + 27);
  const int withNote = api_->GetWindowRect(Dialog()).width();

  // The note's state goes: the dialog is updated without it and shrinks to
  // the controls still shown.
  fin->hasPosLab = false;
  lorvix::LxSetCurrentState("Other", false);
  lorvix::LxDialogUpdate(p_.dialog);
  EXPECT_FALSE(api_->IsWindowVisible(C(p_.note)));
  EXPECT_LT(api_->GetWindowRect(Dialog()).width(), withNote);
  EXPECT_EQ(api_->GetWindowRect(Dialog()).bottom, 100 + 319 + 27);

  // A dialog placed past the desktop's corner is moved back onto it.
  api_->desktop = win::Rect{0, 0, 640, 480};
  lorvix::LxDialogUpdate(p_.dialog);
  const win::Rect moved = api_->GetWindowRect(Dialog());
  EXPECT_LE(moved.right, 640);
  EXPECT_LE(moved.bottom, 480);
  EXPECT_EQ(moved.width(), api_->GetWindowRect(Dialog()).width());
  EXPECT_EQ(lorvix::LxRectFitDesktop(win::Rect{-5, 600, 100, 700}), (win::Rect{0, 380, 105, 480}));
  // Larger than the desktop: the top-left corner stays on it.
  EXPECT_EQ(lorvix::LxRectFitDesktop(win::Rect{50, 50, 750, 550}), (win::Rect{0, 0, 700, 500}));
}

void HandlerA(MenuItem*) { gCalls.emplace_back("A"); }
void HandlerB(MenuItem*) { gCalls.emplace_back("B"); }

TEST_F(WindowDialogs, EventRegistryKeepsOneEntryATriple) {
  Open();
  Menu(p_.button);
  const std::size_t before = frontEnd.events.size();
  lorvix::LxEventRegister(p_.dialog, p_.mark, lorvix::kEvClick, HandlerA);
  lorvix::LxEventRegister(p_.dialog, p_.mark, lorvix::kEvClick, HandlerB);
  // The toggle's own click entry came first; registering it again for the
  // same dialog replaces that handler: still one entry.
  EXPECT_EQ(frontEnd.events.size(), before);
  api_->Click(C(p_.mark));
  EXPECT_EQ(gCalls, std::vector<std::string>{"B"});
  lorvix::LxEventRegister(p_.dialog, p_.mark, lorvix::kEvClick, nullptr);
  EXPECT_EQ(frontEnd.events.size(), before - 1);
  lorvix::LxEventRegister(p_.dialog, p_.mark, lorvix::kEvClick, nullptr);  // absent: nothing changes
  EXPECT_EQ(frontEnd.events.size(), before - 1);
  api_->Click(C(p_.mark));
  EXPECT_EQ(gCalls, std::vector<std::string>{"B"});
}

TEST_F(WindowDialogs, BitmapButtonsLoadTheirThreePictures) {
  struct Case {
    std::vector<std::string> present;
    std::vector<std::string> bitmap;
    int width, height;
    bool ownerDrawn;
  };
  for (const Case& c : {Case{{"FILSU", "FILSD", "FILSI"}, {"FILS"}, 20, 18, true},
                        Case{{"FILSD"}, {"FILS"}, 20, 18, true},
                        Case{{"GREY"}, {"FILS", "GREY"}, 20, 18, true},
                        Case{{}, {"FILS"}, 3 * 7 + 10, 21, false}}) {
    SCOPED_TRACE(c.bitmap.back());
    lorvix::FrontEndResetForTest();
    auto api = std::make_unique<win::Headless>();
    api_ = api.get();
    for (const std::string& b : c.present) api_->bitmaps[b] = {20, 18};
    win::Install(std::move(api));
    p_.dialog->window = 0;
    MenuItem* browse = Item(p_.dialog, ItemType::PushButton, "...");
    browse->bitmap = c.bitmap;
    Open();
    Menu(p_.button);
    const std::vector<std::string> tried = {c.bitmap.front() + "U", c.bitmap.front() + "D",
                                            c.bitmap.size() > 1 ? c.bitmap[1] : c.bitmap.front() + "I"};
    std::vector<std::string> loaded;
    for (const std::string& b : api_->loadedBitmaps) {
      if (std::find(tried.begin(), tried.end(), b) != tried.end()) loaded.push_back(b);
    }
    EXPECT_EQ(loaded, c.present);
    EXPECT_EQ(At(browse).width(), c.width);
    EXPECT_EQ(At(browse).height(), c.height);
    EXPECT_EQ((api_->Find(C(browse))->style & win::BS_TYPEMASK) == win::BS_OWNERDRAW, c.ownerDrawn);
    lorvix::LxMenuUnlink(browse);
  }
}

TEST_F(WindowDialogs, HelpKeyShowsTheFieldTypesHelp) {
  Open();
  Menu(p_.button);
  // F1 in a field reaches the dialog through the field's key subclass.
  api_->SetFocus(C(p_.n));
  api_->SendMessage(C(p_.n), win::WM_KEYUP, win::VK_F1, 0);
  EXPECT_NE(Output().find("Click on the field to activate it"), std::string::npos);
  EXPECT_NE(Output().find("If you type <Return>, you will activate the default pushbutton."), std::string::npos);
  // A key the field keeps for itself is not handed on.
  EXPECT_EQ(api_->SendMessage(C(p_.n), win::WM_KEYUP, 'A', 0), 0);

  // A button of a matrix gives the matrix's help.
  MenuItem* matrix = Item(p_.dialog, ItemType::Matrix, "Members");
  Field(matrix, "From", 1);
  Field(matrix, "To", 1);
  MenuItem* include = Item(matrix, ItemType::PushButton, "Include");
  lorvix::LxItemHelpKey(include);
  EXPECT_NE(Output().find("Matrix with 2 columns"), std::string::npos);
}

// Create > Member... picks one name from a list.
TEST_F(WindowDialogs, AListBoxPicksOneValue) {
  MenuItem* list = ListDialog("Member", ItemType::ListBox, "Name", {"M1", "M22", "M333"});
  MenuItem* button = list->parent->parent;
  MenuItem* dialog = list->parent;
  lorvix::LxListRec& rec = lorvix::LxListRecOf(list);
  rec.height = 2;
  lorvix::LxMenuItemSetReturn(dialog->children.back()->children.front().get());
  Open();
  Menu(button);
  const win::Handle h = C(list);
  EXPECT_EQ(api_->ListItems(h), (std::vector<std::string>{"M1", "M22", "M333"}));
  EXPECT_EQ(api_->SendMessage(h, win::LB_GETCURSEL, 0, 0), -1);
  // As wide as the longest value, with the scroll bar: more values than rows.
  EXPECT_EQ(At(list).width(), 4 * 7 + 8 + 16);
  EXPECT_EQ(At(list).height(), static_cast<int>(std::lround(2 * 21 * 15.0 / 21.0)) + 6);
  api_->Select(h, 1);
  EXPECT_EQ(*list->data->valueText, "M22");
  // A double click presses the default button.
  api_->SendMessage(static_cast<win::Handle>(dialog->window), win::WM_COMMAND,
                    win::MakeLong(api_->Find(h)->id, static_cast<int>(win::LBN_DBLCLK)), h);
  EXPECT_EQ(gCalls, std::vector<std::string>{"Cre+Mem+Acc"});
  lorvix::LxTtyProcessLine("cre mem m22");
  EXPECT_EQ(Text(), "CREATE MEMBER M22\nCREATE MEMBER M22\n");
  // Opened again, the value is selected; a value no longer in the list is
  // dropped.
  Menu(button);
  EXPECT_EQ(api_->SendMessage(h, win::LB_GETCURSEL, 0, 0), 1);
  rec.values = {"M1"};
  lorvix::LxDialogWrite(dialog);
  EXPECT_EQ(api_->SendMessage(h, win::LB_GETCURSEL, 0, 0), -1);
  EXPECT_FALSE(list->data->valueText);
}

// Create > Group... selects any number of names.
TEST_F(WindowDialogs, AMultipleListBoxSelectsAnyNumber) {
  MenuItem* list = ListDialog("Group", ItemType::MListBox, "Members", {"M1", "M2", "M3"});
  MenuItem* button = list->parent->parent;
  MenuItem* fin = list->parent->children.back().get();
  list->defaults = {"M3"};
  Open();
  Menu(button);
  const win::Handle h = C(list);
  const auto marked = [&] {
    std::vector<int> on;
    for (int i = 0; i < 3; ++i) on.push_back(static_cast<int>(api_->SendMessage(h, win::LB_GETSEL, i, 0)));
    return on;
  };
  // The default is the first selection.
  EXPECT_EQ(marked(), (std::vector<int>{0, 0, 1}));
  api_->SelectMany(h, {0, 2});
  EXPECT_EQ(lorvix::LxListState(list).sel.selected, (TextList{"M1", "M3"}));
  api_->Click(C(fin->children.front().get()));
  EXPECT_EQ(gCalls, std::vector<std::string>{"Cre+Gro+Acc"});
  lorvix::LxTtyProcessLine("cre gro ( only M1 M3 )");
  EXPECT_EQ(Text(), "CREATE GROUP ( ONLY M1 M3 )\nCREATE GROUP ( ONLY M1 M3 )\n");
  // Opened again the selection shows.
  Menu(button);
  EXPECT_EQ(marked(), (std::vector<int>{1, 0, 1}));
}

// Create > Pairs... keeps rows of two columns, edited through a field per
// column and the six matrix buttons.
TEST_F(WindowDialogs, AMatrixEditsRowsAndIsJournalledAsLineModeInput) {
  MenuItem* m = ListDialog("Pairs", ItemType::Matrix, "Pairs", {});
  m->label = {"Pairs", "From", "To"};
  m->ident = {"From", "To"};
  ASSERT_EQ(lorvix::LxMenuItemSetAttrib(m, static_cast<int>(lorvix::Attr::Type),
                                        lorvix::AttrValue::List({"Text", "Integer"})),
            1);
  MenuItem* button = m->parent->parent;
  MenuItem* ok = m->parent->children.back()->children.front().get();
  Open();
  Menu(button);
  const win::Handle list = C(m);
  const auto& fields = lorvix::LxListState(m).mat.fields;
  ASSERT_EQ(fields.size(), 2u);
  const win::Handle from = C(fields[0].get()), to = C(fields[1].get());
  const auto& added = frontEnd.addedButtons[m];
  ASSERT_EQ(added.size(), 6u);
  std::map<std::string, win::Handle> b;
  for (const auto& x : added) b[x->label.front()] = C(x.get());
  for (const char* name : {"Include", "Exclude", "Overwrite", "Insert before", "Clear", "Help"}) {
    ASSERT_NE(b[name], 0) << name;
    EXPECT_TRUE(api_->IsWindowVisible(b[name])) << name;
  }
  // The fields stand under the list and the buttons under the fields, in
  // two rows; a row's next button stands the previous label + 2.5 columns on.
  EXPECT_GT(At(fields[0].get()).top, At(m).bottom - 1);
  EXPECT_GT(At(fields[1].get()).top, At(fields[0].get()).top);
  EXPECT_GT(api_->GetWindowRect(b["Include"]).top, At(fields[1].get()).bottom - 1);
  EXPECT_EQ(api_->GetWindowRect(b["Exclude"]).left - api_->GetWindowRect(b["Include"]).left,
            static_cast<int>(std::lround((7 + 2.5) * 7)));
  EXPECT_GT(api_->GetWindowRect(b["Insert before"]).top, api_->GetWindowRect(b["Include"]).top);
  const auto rows = [&] { return api_->ListItems(list); };
  const auto selected = [&] {
    std::vector<int> on;
    for (int i = 0; i < static_cast<int>(rows().size()); ++i) {
      if (api_->SendMessage(list, win::LB_GETSEL, i, 0) != 0) on.push_back(i);
    }
    return on;
  };
  const auto returnIn = [&](win::Handle field) {
    api_->SetFocus(field);
    api_->SendMessage(field, win::WM_KEYUP, win::VK_RETURN, 0);
  };
  const auto row = [&](const char* a, const char* z) {
    api_->Type(from, a);
    api_->Type(to, z);
  };

  // Return in the first field moves on to the second; Return in the last
  // appends the row, empties the fields and goes back to the first.
  api_->Type(from, "a");
  returnIn(from);
  EXPECT_EQ(api_->GetFocus(), to);
  EXPECT_TRUE(rows().empty());
  api_->Type(to, "1");
  returnIn(to);
  EXPECT_EQ(rows(), std::vector<std::string>{"a   1"});
  EXPECT_EQ(api_->GetFocus(), from);
  EXPECT_EQ(api_->GetWindowText(from), "");
  EXPECT_EQ(api_->GetWindowText(to), "");
  // A value its column does not take is reported; the focus stays there
  // and no row goes in.
  ClearOutput();
  row("x", "two");
  returnIn(to);
  EXPECT_NE((Out() + Err() + Output()).find("two"), std::string::npos);
  EXPECT_EQ(api_->GetFocus(), to);
  EXPECT_EQ(rows().size(), 1u);
  // Each column is as wide as its longest value, for every row.
  row("bb", "22");
  api_->Click(b["Include"]);
  EXPECT_EQ(rows(), (std::vector<std::string>{"a    1 ", "bb   22"}));
  EXPECT_EQ(selected(), std::vector<int>{1});
  // With a column empty nothing happens.
  row("c", "");
  api_->Click(b["Include"]);
  EXPECT_EQ(rows().size(), 2u);
  // Insert before puts the row before the first selected one, which stays
  // selected for the next insert.
  row("c", "3");
  api_->Click(b["Insert before"]);
  EXPECT_EQ(rows(), (std::vector<std::string>{"a    1 ", "c    3 ", "bb   22"}));
  EXPECT_EQ(selected(), std::vector<int>{2});

  // Overwrite wants exactly one selected row.
  for (const auto& [pick, message] : std::vector<std::pair<std::vector<int>, std::string>>{
           {{}, "Cannot Overwrite: No item is selected"},
           {{0, 1}, "Cannot Overwrite: More than one item is selected"}}) {
    ClearOutput();
    api_->SelectMany(list, pick);
    row("x", "9");
    api_->Click(b["Overwrite"]);
    EXPECT_NE((Out() + Err() + Output()).find(message), std::string::npos) << message;
    EXPECT_EQ(rows(), (std::vector<std::string>{"a    1 ", "c    3 ", "bb   22"}));
  }
  // Overwrite replaces the selected row and selects the next, which the
  // next Return overwrites; after the last row Return includes again.
  api_->SelectMany(list, {1});
  row("C", "30");
  api_->Click(b["Overwrite"]);
  EXPECT_EQ(selected(), std::vector<int>{2});
  row("B", "20");
  returnIn(to);
  EXPECT_EQ(rows(), (std::vector<std::string>{"a   1 ", "C   30", "B   20"}));
  row("d", "4");
  returnIn(to);
  EXPECT_EQ(rows(), (std::vector<std::string>{"a   1 ", "C   30", "B   20", "d   4 "}));

  // A double click copies the row into the fields.
  api_->SelectMany(list, {1});
  api_->SendMessage(Dialog(m), win::WM_COMMAND, win::MakeLong(api_->Find(list)->id, static_cast<int>(win::LBN_DBLCLK)),
                    list);
  EXPECT_EQ(api_->GetWindowText(from), "C");
  EXPECT_EQ(api_->GetWindowText(to), "30");
  // Exclude removes every selected row.
  api_->SelectMany(list, {0, 2});
  api_->Click(b["Exclude"]);
  EXPECT_EQ(rows(), (std::vector<std::string>{"C   30", "d   4 "}));

  api_->Click(C(ok));
  EXPECT_EQ(gCalls, std::vector<std::string>{"Cre+Pai+Acc"});
  const std::string window = Text();
  lorvix::LxJnlDrop(-2);
  lorvix::LxTtyProcessLine("cre pai ( only C 30 d 4 )");
  EXPECT_EQ(gCalls, (std::vector<std::string>{"Cre+Pai+Acc", "Cre+Pai+Acc"}));
  EXPECT_EQ(Text(), window + window);

  // A row that line mode took away meanwhile is no longer there to change.
  Menu(button);
  api_->SelectMany(list, {1});
  for (TextList& col : lorvix::LxListState(m).mat.rows) col.pop_back();
  ClearOutput();
  row("e", "5");
  api_->Click(b["Overwrite"]);
  EXPECT_NE((Out() + Err() + Output()).find("Cannot Overwrite: No item is selected"), std::string::npos);
  api_->SelectMany(list, {0, 1});
  api_->Click(b["Exclude"]);
  EXPECT_TRUE(rows().empty());
  // Clear removes all rows; the empty matrix is journalled so that a
  // replay empties it.
  api_->Click(b["Clear"]);
  EXPECT_TRUE(rows().empty());
  // The Help button shows the matrix's help.
  api_->Click(b["Help"]);
  EXPECT_NE(Output().find("Matrix with 2 columns"), std::string::npos);
  api_->Click(C(ok));
  EXPECT_TRUE(lorvix::LxListState(m).mat.rows[0].empty());
  EXPECT_NE(Text().find("( EXCLUDE * * )"), std::string::npos) << Text();
}

// Create > Sea... gives a value to each named row of a prompt-field list.
TEST_F(WindowDialogs, APromptFieldListEditsItsValuesAndIsJournalledAsLineModeInput) {
  MenuItem* box = ListDialog("Sea", ItemType::PFListBox, "Sea state", {});
  box->data->fieldType = lorvix::FieldType::Real;
  lorvix::PFListLine& line = lorvix::LxPFListLine(box);
  line.rows = {"Depth", "Wave height", "Period"};
  line.values = {"10", "2", "8"};
  MenuItem* button = box->parent->parent;
  MenuItem* ok = box->parent->children.back()->children.front().get();
  Open();
  Menu(button);
  const win::Handle list = C(box);
  MenuItem* field = lorvix::LxPFListField(box);
  const win::Handle edit = C(field);
  ASSERT_NE(edit, 0);
  EXPECT_TRUE(api_->IsWindowVisible(edit));
  EXPECT_GT(At(field).top, At(box).bottom - 1);
  // Prompt and value columns as wide as their longest text, at least 6.
  EXPECT_EQ(api_->ListItems(list),
            (std::vector<std::string>{"Depth         10    ", "Wave height   2     ", "Period        8     "}));
  const auto returnIn = [&](const char* text) {
    api_->Type(edit, text);
    api_->SetFocus(edit);
    api_->SendMessage(edit, win::WM_KEYUP, win::VK_RETURN, 0);
  };
  // A double click moves the value into the field.
  api_->Select(list, 1);
  api_->SendMessage(Dialog(box), win::WM_COMMAND, win::MakeLong(api_->Find(list)->id, static_cast<int>(win::LBN_DBLCLK)),
                    list);
  EXPECT_EQ(api_->GetWindowText(edit), "2");
  // Return puts it back into the selected row and selects the next row.
  returnIn("2.5");
  EXPECT_EQ(line.values, (TextList{"10", "2.5", "8"}));
  EXPECT_EQ(api_->SendMessage(list, win::LB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(api_->GetWindowText(edit), "");
  EXPECT_TRUE(gCalls.empty());  // not the default button
  // A value that is not a number is reported and changes nothing.
  ClearOutput();
  returnIn("deep");
  EXPECT_NE((Out() + Err() + Output()).find("deep"), std::string::npos);
  EXPECT_EQ(line.values, (TextList{"10", "2.5", "8"}));
  // A longer value widens the value column for every row; after the last
  // row the first is selected.
  returnIn("12.25000");
  EXPECT_EQ(api_->ListItems(list),
            (std::vector<std::string>{"Depth         10      ", "Wave height   2.5     ", "Period        12.25000"}));
  EXPECT_EQ(api_->SendMessage(list, win::LB_GETCURSEL, 0, 0), 0);

  api_->Click(C(ok));
  EXPECT_EQ(gCalls, std::vector<std::string>{"Cre+Sea+Acc"});
  const std::string window = Text();
  EXPECT_NE(window.find("CREATE SEA 10 2.5 12.25"), std::string::npos) << window;
  lorvix::LxTtyProcessLine("cre sea 10 2.5 12.25000");
  EXPECT_EQ(Text(), window + window);
}

// A list with a mask field shows only the values that pass the mask; what
// the mask hides stays selected.
TEST_F(WindowDialogs, AMaskHidesValuesButKeepsTheirSelection) {
  MenuItem* list = ListDialog("Group", ItemType::MListBox, "Members", {"A1", "A2", "B1"});
  MenuItem* button = list->parent->parent;
  MenuItem* ok = list->parent->children.back()->children.front().get();
  lorvix::LxListRec& rec = lorvix::LxListRecOf(list);
  ASSERT_TRUE(lorvix::LxListRecSet(list, rec, static_cast<int>(lorvix::Attr::Filter), lorvix::AttrValue::Int(1)));
  ASSERT_NE(rec.mask, nullptr);
  list->defaults = {"B1"};
  MenuItem* one = ListDialog("Member", ItemType::ListBox, "Name", {"M1", "N2"});
  lorvix::LxListRec& r1 = lorvix::LxListRecOf(one);
  ASSERT_TRUE(lorvix::LxListRecSet(one, r1, static_cast<int>(lorvix::Attr::Filter), lorvix::AttrValue::Int(1)));
  Open();
  Menu(button);
  const win::Handle h = C(list), mask = C(rec.mask);
  ASSERT_NE(mask, 0);
  // The mask field stands between the label and the list, 8 columns wide.
  EXPECT_EQ(api_->GetWindowText(frontEnd.items[rec.mask].label), "Mask:");
  EXPECT_GT(At(list).top, At(rec.mask).top);
  EXPECT_EQ(At(rec.mask).width(), 8 * 7 + 6);
  EXPECT_EQ(api_->ListItems(h), (std::vector<std::string>{"A1", "A2", "B1"}));
  const auto filter = [&](const char* text) {
    api_->Type(mask, text);
    api_->SetFocus(mask);
    api_->SendMessage(mask, win::WM_KEYUP, win::VK_RETURN, 0);
  };
  filter("A*");
  EXPECT_EQ(api_->ListItems(h), (std::vector<std::string>{"A1", "A2"}));
  EXPECT_TRUE(gCalls.empty());  // Return in the mask is no default button
  api_->SelectMany(h, {0});
  EXPECT_EQ(lorvix::LxListState(list).sel.selected, (TextList{"A1", "B1"}));
  // An abbreviation works as a mask too; no mask shows all again.
  filter("b");
  EXPECT_EQ(api_->ListItems(h), (std::vector<std::string>{"B1"}));
  EXPECT_EQ(api_->SendMessage(h, win::LB_GETSEL, 0, 0), 1);
  filter("");
  EXPECT_EQ(api_->ListItems(h), (std::vector<std::string>{"A1", "A2", "B1"}));
  filter("A2");
  api_->Click(C(ok));
  EXPECT_EQ(gCalls, std::vector<std::string>{"Cre+Gro+Acc"});
  EXPECT_EQ(lorvix::LxListState(list).sel.selected, (TextList{"A1", "B1"}));
  const std::string window = Text();
  lorvix::LxTtyProcessLine("cre gro ( only A1 B1 )");
  EXPECT_EQ(Text(), window + window);

  // A single list keeps a value the mask hides, with no entry selected.
  one->data->valueText = "N2";
  Menu(one->parent->parent);
  EXPECT_EQ(api_->SendMessage(C(one), win::LB_GETCURSEL, 0, 0), 1);
  api_->Type(C(r1.mask), "M*");
  api_->SetFocus(C(r1.mask));
  api_->SendMessage(C(r1.mask), win::WM_KEYUP, win::VK_RETURN, 0);
  EXPECT_EQ(api_->ListItems(C(one)), std::vector<std::string>{"M1"});
  EXPECT_EQ(api_->SendMessage(C(one), win::LB_GETCURSEL, 0, 0), -1);
  EXPECT_EQ(one->data->valueText.value_or(""), "N2");
}

// Create > Beam... has a Section... button whose attached dialog shows the
// section's fields inside the beam's dialog window.
TEST_F(WindowDialogs, AnAttachedDialogShowsItsFieldsInsideItsDialog) {
  MenuItem* button = Item(bar_->children.front().get(), ItemType::PushButton, "Beam...");
  MenuItem* dialog = Item(button, ItemType::DialogBox, "Beam");
  dialog->actTxt = "+Bea";
  MenuItem* name = Field(dialog, "Name", 7);
  name->ident = {"Name"};
  MenuItem* section = Item(dialog, ItemType::PushButton, "Section...");
  section->posLab = {1.0f, 2.0f};
  section->hasPosLab = true;
  MenuItem* att = Item(section, ItemType::AttDialogBox, "Section");
  MenuItem* depth = Field(att, "Depth", 2);
  depth->ident = {"Depth"};
  depth->posLab = {1.0f, 4.0f};
  depth->hasPosLab = true;
  MenuItem* done = Item(att, ItemType::PushButton, "Done");
  done->posLab = {1.0f, 5.0f};
  done->hasPosLab = true;
  done->data->deleteFlag = 1;
  MenuItem* fin = Item(dialog, ItemType::FinalButtons, "");
  fin->posLab = {1.0f, 7.0f};
  fin->hasPosLab = true;
  fin->cbkAcc = "REC";
  lorvix::LxFinalButtonsCreate(fin, {"OK"});
  MenuItem* ok = fin->children.front().get();
  Open();
  Menu(button);
  const auto enabled = [&](const MenuItem* n) { return api_->IsWindowEnabled(C(n)); };
  const auto shown = [&](const MenuItem* n) { return C(n) != 0 && api_->IsWindowVisible(C(n)); };
  EXPECT_FALSE(shown(depth));
  api_->Type(C(name), "B1");
  api_->Click(C(section));
  // The attached dialog's fields show; what stands before it is disabled
  // until it closes; the dialog's own buttons after it stay usable.
  EXPECT_TRUE(shown(depth));
  EXPECT_TRUE(shown(done));
  EXPECT_FALSE(enabled(name));
  EXPECT_FALSE(enabled(section));
  EXPECT_TRUE(enabled(ok));
  EXPECT_EQ(api_->Find(C(depth))->parent, static_cast<win::Handle>(dialog->window));
  api_->Type(C(depth), "0.5");
  api_->Click(C(done));
  EXPECT_FALSE(shown(depth));
  EXPECT_TRUE(enabled(name));
  EXPECT_TRUE(enabled(section));
  EXPECT_EQ(depth->data->valueText.value_or(""), "0.5");
  EXPECT_EQ(api_->GetWindowText(C(name)), "B1");

  // An attached dialog whose completion is refused closes at once.
  gStatus = 1;
  att->cbkUpd = "REC";
  api_->Click(C(section));
  EXPECT_FALSE(shown(depth));
  EXPECT_TRUE(enabled(name));
  gStatus = 0;
  att->cbkUpd.reset();
  gCalls.clear();
  lorvix::LxJnlDrop(-2);
  // Closing the dialog closes its attached dialog too.
  api_->Click(C(section));
  EXPECT_TRUE(shown(depth));
  lorvix::LxDialogClose(dialog);
  EXPECT_FALSE(shown(depth));
  EXPECT_EQ(name->disabledMark, 0);
  Menu(button);
  api_->Click(C(ok));
  EXPECT_EQ(gCalls, std::vector<std::string>{"Cre+Bea+Acc"});
  EXPECT_EQ(depth->data->valueText.value_or(""), "0.5");
}

// Set > Beam...: a name, a prompt-field list whose row is named first
// (Select) and an attached dialog whose Done button ends the command.  What
// the window journals is the line-mode command, and that command, read back
// in line mode, calls the same callback with the same values.
class BeamCommand : public WindowDialogs {
 protected:
  void SetUp() override {
    WindowDialogs::SetUp();
    static constexpr const char* kMenu[] = {
        "PROG:",
        "MenuBar {",
        "  PullDownMenu \"Set\" ActTxt \"Set\" {",
        "    PushButton \"Beam...\" {",
        "      DialogBox \"Beam\" ActTxt \"+Bea\" {",
        "        Name \"Name\" Ident \"Name\" Length 8",
        "        PFListBox \"Factors\" Ident \"Factors\" Select Type (\"Integer\")",
        "        PushButton \"Section...\" {",
        "          AttDialogBox {",
        "            Real \"Depth\" Ident \"Depth\"",
        "            PushButton \"Done\" Delete ActTxt \"+Sec\" CbkAcc REC",
        "          }",
        "        }",
        "        FinalButtons Action (\"OK\", \"Cancel\") CbkAcc REC",
        "      }",
        "    }",
        "  }",
        "}",
    };
    bar_ = ParsedMenu(kMenu);
    ASSERT_NE(bar_, nullptr);
    beam_ = bar_->children.front()->children.front().get();
    MenuItem* dialog = beam_->children.front().get();
    name_ = dialog->children[0].get();
    box_ = dialog->children[1].get();
    section_ = dialog->children[2].get();
    depth_ = section_->children.front()->children[0].get();
    done_ = section_->children.front()->children[1].get();
    ok_ = dialog->children[3]->children.front().get();
    Rows({"1", "2", "3"});
    Open();
  }
  void Rows(const TextList& values) {
    lorvix::PFListLine& line = lorvix::LxPFListLine(box_);
    line.rows = {"K1", "K2", "K3"};
    line.values = values;
  }
  // Row `row` (from 0) of the list set to `value` as a user does it.
  void EditRow(int row, const char* value) {
    api_->Select(C(box_), row);
    MenuItem* field = lorvix::LxPFListField(box_);
    api_->Type(C(field), value);
    api_->SetFocus(C(field));
    api_->SendMessage(C(field), win::WM_KEYUP, win::VK_RETURN, 0);
  }
  std::string Values() const {
    std::string v = name_->data->valueText.value_or("-") + " " + depth_->data->valueText.value_or("-");
    for (const std::string& f : lorvix::LxPFListLine(box_).values) v += " " + f;
    return v;
  }
  MenuItem *beam_ = nullptr, *name_ = nullptr, *box_ = nullptr, *section_ = nullptr, *depth_ = nullptr,
           *done_ = nullptr, *ok_ = nullptr;
};

TEST_F(BeamCommand, AWindowCommandReplaysFromItsJournalInLineMode) {
  struct Case {
    std::vector<std::pair<int, const char*>> edits;  // rows changed in the window
    const char* journal;
    const char* values;                               // as the callback left them
  };
  const Case cases[] = {
      {{{1, "7"}}, "SET BEAM B2 K2 7 0.75\n", "B2 0.75 1 7 3"},
      // Unchanged rows: the first is named with the value it has.
      {{}, "SET BEAM B2 K1 1 0.75\n", "B2 0.75 1 2 3"},
      // A row changed twice is one change.
      {{{2, "5"}, {2, "6"}}, "SET BEAM B2 K3 6 0.75\n", "B2 0.75 1 2 6"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.journal);
    Rows({"1", "2", "3"});
    gCalls.clear();
    const std::string before = Text();
    Menu(beam_);
    api_->Type(C(name_), "B2");
    for (const auto& [row, value] : c.edits) EditRow(row, value);
    api_->Click(C(section_));
    api_->Type(C(depth_), "0.75");
    api_->Click(C(done_));
    EXPECT_EQ(gCalls, std::vector<std::string>{"Set+Bea+Sec+Acc"});
    ASSERT_EQ(Text().substr(before.size()), c.journal);
    EXPECT_EQ(Values(), c.values);
    lorvix::LxDialogClose(ok_);

    // Other values, then the journal's line in line mode.
    Rows({"1", "2", "3"});
    name_->data->valueText = "X";
    depth_->data->valueText = "9";
    gCalls.clear();
    const std::string line = c.journal;
    lorvix::LxTtyProcessLine(line.substr(0, line.size() - 1));
    EXPECT_EQ(Err(), "");
    EXPECT_EQ(gCalls, std::vector<std::string>{"Set+Bea+Sec+Acc"});
    EXPECT_EQ(Values(), c.values);
    EXPECT_EQ(lorvix::LxTtyCurrentNode(), bar_);
    EXPECT_EQ(Text().substr(before.size()), std::string(c.journal) + c.journal);
  }
}

// OK of the dialog: the attached dialog's field is in the command (no ";"
// that would leave it without a value); two rows changed cannot be said
// by one visit of the list and are told, not journalled wrongly.
TEST_F(BeamCommand, OkJournalsTheAttachedFieldsAndRefusesWhatLineModeCannotSay) {
  depth_->data->valueText = "0.5";
  Menu(beam_);
  api_->Type(C(name_), "B3");
  EditRow(0, "4");
  api_->Click(C(ok_));
  EXPECT_EQ(gCalls, std::vector<std::string>{"Set+Bea+Acc"});
  EXPECT_EQ(Text(), "SET BEAM B3 K1 4 0.5\n");

  gCalls.clear();
  Menu(beam_);
  EditRow(0, "5");
  EditRow(2, "8");
  ClearOutput();
  api_->Click(C(ok_));
  EXPECT_EQ(gCalls, std::vector<std::string>{"Set+Bea+Acc"});
  EXPECT_EQ(Text(), "SET BEAM B3 K1 4 0.5\n");
  EXPECT_NE((Out() + Err() + Output()).find("does not comply with the rules for line mode syntax"), std::string::npos)
      << Out() << Err();
  EXPECT_FALSE(lorvix::LxJnlPending());
}

// Create > Members... changes a selection of members by its action
// buttons; each action is journalled as the line-mode operation.
TEST_F(WindowDialogs, SelectionButtonsApplyTheirActionsAsLineModeDoes) {
  MenuItem* button = Item(bar_->children.front().get(), ItemType::PushButton, "Members...");
  MenuItem* dialog = Item(button, ItemType::DialogBox, "Members");
  dialog->actTxt = "+Mem";
  MenuItem* sel = Item(dialog, ItemType::Selection, "Members");
  sel->cbkAcc = "REC";
  MenuItem* objects = Field(sel, "Objects", 4);
  objects->ident = {"Objects"};
  sel->data->action = {"Only", "Include", "Exclude", "List"};
  lorvix::LxItemValueOpsInstall(root_);
  Open();
  Menu(button);
  std::map<std::string, win::Handle> b;
  for (const auto& c : sel->children) {
    if (c->itemType == ItemType::PushButton) b[c->label.front()] = C(c.get());
  }
  ASSERT_EQ(frontEnd.addedButtons[sel].size(), 1u);
  b["Help"] = C(frontEnd.addedButtons[sel].front().get());
  // The buttons stand in one row under the label, each the previous label
  // + 3 columns on, the Help button last.
  int x = 0;
  for (const char* name : {"Only", "Include", "Exclude", "List", "Help"}) {
    ASSERT_NE(b[name], 0) << name;
    EXPECT_TRUE(api_->IsWindowVisible(b[name])) << name;
    const win::Rect r = api_->GetWindowRect(b[name]);
    EXPECT_EQ(r.top, api_->GetWindowRect(b["Only"]).top) << name;
    EXPECT_GT(r.left, x) << name;
    x = r.left;
  }
  EXPECT_EQ(api_->GetWindowRect(b["Include"]).left - api_->GetWindowRect(b["Only"]).left, (4 + 3) * 7);
  EXPECT_TRUE(api_->IsWindowVisible(C(objects)));
  EXPECT_FALSE(frontEnd.items[sel].modified);

  api_->Type(C(objects), "A1");
  api_->Click(b["Only"]);
  EXPECT_EQ(gCalls, std::vector<std::string>{"Cre+Mem+Only+Acc"});
  EXPECT_TRUE(frontEnd.items[sel].modified);
  EXPECT_EQ(Text(), "CREATE MEMBERS ONLY A1\n");
  // Return in the object field presses Include, the default button.
  api_->Type(C(objects), "B2");
  api_->SetFocus(C(objects));
  api_->SendMessage(C(objects), win::WM_KEYUP, win::VK_RETURN, 0);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"Cre+Mem+Only+Acc", "Cre+Mem+Include+Acc"}));
  // List is not journalled.
  api_->Click(b["List"]);
  EXPECT_EQ(gCalls.back(), "Cre+Mem+List+Acc");
  const std::string window = Text();
  EXPECT_EQ(window, "CREATE MEMBERS ONLY A1\nCREATE MEMBERS INCLUDE B2\n");
  lorvix::LxTtyProcessLine("..");
  lorvix::LxTtyProcessLine("cre mem only A1");
  lorvix::LxTtyProcessLine("cre mem include B2");
  EXPECT_EQ(Text(), window + window);
  EXPECT_EQ(gCalls.size(), 5u);
  // Help lists the actions offered, as their buttons name them.
  Menu(button);
  api_->Click(b["Help"]);
  for (const char* line : {"Click on one of the action buttons to modify your selection or to get",
                           "Only      <objects>  Set the current selection to <objects>.",
                           "Exclude   <objects>  Exclude <objects> from the current selection.",
                           "Help                 Show this text."}) {
    EXPECT_NE(Output().find(line), std::string::npos) << line;
  }
  EXPECT_EQ(Output().find("ONLY      <objects>"), std::string::npos);

  // The modified mark: set by an action that went through, not by List or
  // a refused one; cleared while the selection cannot be used.
  sel->ifState = {"Selecting"};
  lorvix::LxSetCurrentState("Other", false);
  lorvix::LxDialogUpdate(dialog);
  EXPECT_FALSE(frontEnd.items[sel].modified);
  lorvix::LxSetCurrentState("Selecting", true);
  lorvix::LxDialogUpdate(dialog);
  api_->Click(b["List"]);
  EXPECT_FALSE(frontEnd.items[sel].modified);
  gStatus = 1;
  api_->Click(b["Exclude"]);
  EXPECT_FALSE(frontEnd.items[sel].modified);
  gStatus = 0;
  api_->Click(b["Exclude"]);
  EXPECT_TRUE(frontEnd.items[sel].modified);
}

// A field that takes Return itself turns its dialog's default button off
// while it has the focus, and on again when the focus leaves it: a list's
// mask, a prompt-field list's field, a matrix's column fields (the focus
// going from one column to the next keeps it off).
TEST_F(WindowDialogs, FieldsThatTakeReturnTurnTheDefaultButtonOff) {
  MenuItem* masked = ListDialog("Group", ItemType::MListBox, "Members", {"A1", "A2"});
  ASSERT_TRUE(lorvix::LxListRecSet(masked, lorvix::LxListRecOf(masked), static_cast<int>(lorvix::Attr::Filter),
                                   lorvix::AttrValue::Int(1)));
  MenuItem* box = ListDialog("Sea", ItemType::PFListBox, "Sea state", {});
  lorvix::PFListLine& line = lorvix::LxPFListLine(box);
  line.rows = {"Depth"};
  line.values = {"10"};
  MenuItem* matrix = ListDialog("Nodes", ItemType::Matrix, "Nodes", {});
  matrix->label = {"Nodes", "X", "Y"};
  matrix->ident = {"X", "Y"};
  ASSERT_EQ(lorvix::LxMenuItemSetAttrib(matrix, static_cast<int>(lorvix::Attr::Type),
                                        lorvix::AttrValue::List({"Integer", "Integer"})),
            1);
  for (MenuItem* list : {masked, box, matrix}) {
    lorvix::LxMenuItemSetReturn(list->parent->children.back()->children.front().get());
  }
  Open();
  struct Case {
    MenuItem* list;
    std::function<MenuItem*()> field;
  };
  const Case cases[] = {
      {masked, [&] { return lorvix::LxListRecOf(masked).mask; }},
      {box, [&] { return lorvix::LxPFListField(box); }},
      {matrix, [&] { return lorvix::LxListState(matrix).mat.fields.front().get(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list->label.front());
    gCalls.clear();
    Menu(c.list->parent->parent);
    MenuItem* field = c.field();
    ASSERT_NE(C(field), 0);
    api_->SetFocus(C(field));
    lorvix::LxPressDefault(c.list);
    EXPECT_TRUE(gCalls.empty());
    api_->SetFocus(C(c.list));
    lorvix::LxPressDefault(c.list);
    EXPECT_EQ(gCalls.size(), 1u);
    // Closing the dialog with the focus in the field leaves no default off
    // for the next opening.
    api_->SetFocus(C(field));
    lorvix::LxDialogClose(c.list->parent);
    EXPECT_TRUE(frontEnd.defaultOff.empty());
    api_->SetFocus(0);
  }
  // A row given by Return in the last column: the focus goes back to the
  // first column with the default still off.
  Menu(matrix->parent->parent);
  const auto& fields = lorvix::LxListState(matrix).mat.fields;
  api_->SetFocus(C(fields[1].get()));
  api_->Type(C(fields[0].get()), "1");
  api_->Type(C(fields[1].get()), "2");
  api_->SendMessage(C(fields[1].get()), win::WM_KEYUP, win::VK_RETURN, 0);
  EXPECT_EQ(api_->GetFocus(), C(fields[0].get()));
  EXPECT_EQ(api_->ListItems(C(matrix)).size(), 1u);
  gCalls.clear();
  lorvix::LxPressDefault(matrix);
  EXPECT_TRUE(gCalls.empty());
}

// A Transparent radio button shows the label of its field, which stands
// beside it and stays shown while another button is chosen; working in the
// field chooses the button.
TEST_F(WindowDialogs, ATransparentRadioButtonIsChosenByWorkingInItsField) {
  MenuItem* button = Item(bar_->children.front().get(), ItemType::PushButton, "Load...");
  MenuItem* dialog = Item(button, ItemType::DialogBox, "Load");
  MenuItem* kind = Item(dialog, ItemType::RadioBox, "Loads");
  kind->ident = {"Loads"};
  kind->data->posInp = {4.0f, 5.0f};
  kind->data->hasPosInp = true;
  MenuItem* all = Item(kind, ItemType::RadioButton, "All");
  MenuItem* named = Item(kind, ItemType::RadioButton, "Named");
  named->data->transparent = 1;
  MenuItem* name = Field(named, "Load case", 4);
  kind->defaults = {"All"};
  MenuItem* fin = Item(dialog, ItemType::FinalButtons, "");
  fin->cbkAcc = "REC";
  lorvix::LxFinalButtonsCreate(fin, {"OK"});
  Open();
  Menu(button);
  EXPECT_EQ(kind->data->currentChoice, all);
  EXPECT_EQ(api_->GetWindowText(C(named)), "Load case");
  EXPECT_EQ(frontEnd.items[name].label, 0);
  // The field: 2 columns right of the buttons, one row down for the button
  // before its own; its input after its label.
  const win::Rect r = At(name);
  EXPECT_EQ(r.left, std::lround((4.0 + 2 + 9 + 3) * 7));
  EXPECT_EQ(r.top, std::lround(6.0 * 21));
  EXPECT_TRUE(api_->IsWindowVisible(C(name)));
  EXPECT_TRUE(api_->IsWindowEnabled(C(name)));

  api_->SetFocus(C(name));
  EXPECT_EQ(kind->data->currentChoice, named);
  EXPECT_EQ(api_->SendMessage(C(named), win::BM_GETCHECK, 0, 0), 1);
  EXPECT_EQ(api_->SendMessage(C(all), win::BM_GETCHECK, 0, 0), 0);
  // Choosing the other button keeps the field in sight.
  api_->Click(C(all));
  EXPECT_EQ(kind->data->currentChoice, all);
  EXPECT_TRUE(api_->IsWindowVisible(C(name)));
  api_->SetFocus(0);
  api_->Type(C(name), "LC7");
  api_->SetFocus(C(name));
  api_->Click(C(fin->children.front().get()));
  EXPECT_EQ(kind->data->currentChoice, named);
  EXPECT_EQ(Text(), "CREATE LOAD LC7\n");
  ASSERT_EQ(gCalls.size(), 1u);

  // The journal's line in line mode: the same callback with the same
  // values, and the command ends with the field.
  lorvix::LxDialogClose(fin->children.front().get());
  kind->data->currentChoice = all;
  name->data->valueText.reset();
  const std::vector<std::string> calls = {gCalls.front(), gCalls.front()};
  lorvix::LxTtyProcessLine("CREATE LOAD LC7");
  EXPECT_EQ(Err(), "");
  EXPECT_EQ(gCalls, calls);
  EXPECT_EQ(kind->data->currentChoice, named);
  EXPECT_EQ(name->data->valueText.value_or(""), "LC7");
  EXPECT_EQ(lorvix::LxTtyCurrentNode(), bar_);
  EXPECT_EQ(Text(), "CREATE LOAD LC7\nCREATE LOAD LC7\n");
}

// A list shows the page of its value, or of its first selected value, with
// the entry before it on top (the entry itself when it is the first).
TEST_F(WindowDialogs, AListShowsThePageOfItsSelection) {
  const TextList values = {"A1", "A2", "A3", "A4", "A5", "A6", "A7", "A8"};
  struct Case {
    ItemType type;
    const char* value;
    long top;
    MenuItem* list = nullptr;
  };
  Case cases[] = {{ItemType::ListBox, "A6", 4}, {ItemType::ListBox, "A1", 0},
                  {ItemType::MListBox, "A5", 3}, {ItemType::MListBox, "A1", 0}};
  int k = 0;
  for (Case& c : cases) {
    c.list = ListDialog("List" + std::to_string(++k), c.type, "Members", values);
    lorvix::LxListRecOf(c.list).height = 3;
    if (c.type == ItemType::ListBox) c.list->data->valueText = c.value;
    else c.list->defaults = {c.value, "A8"};
  }
  Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    Menu(c.list->parent->parent);
    EXPECT_EQ(api_->SendMessage(C(c.list), win::LB_GETTOPINDEX, 0, 0), c.top);
  }
}

// The interrupt dialog's window and its buttons; a press on button k
// (Abort, Close, Dismiss) as the user gives it while work goes on.
win::Handle InterruptWindow() {
  return frontEnd.interruptDialog != nullptr ? static_cast<win::Handle>(frontEnd.interruptDialog->window) : 0;
}
win::Handle InterruptButton(int k) {
  return frontEnd.items[frontEnd.interruptDialog->children[static_cast<std::size_t>(k) + 1].get()].control;
}
void PressInterrupt(int k) { frontEnd.api->PostMessage(InterruptButton(k), win::WM_LBUTTONDOWN, 1, 0); }

struct WorkSeen {
  bool shown = false;
  std::string text;
  bool interrupted = false;
} gWork;

// An accept callback that works a while: the user presses Abort meanwhile.
void Work(const char* action, int& status) {
  gCalls.emplace_back(action);
  gWork.shown = frontEnd.api->IsWindowVisible(InterruptWindow());
  gWork.text = frontEnd.api->GetWindowText(frontEnd.items[frontEnd.interruptDialog->children.front().get()].control);
  PressInterrupt(0);
  gWork.interrupted = lorvix::LxTtyInterrupted();
  status = 0;
}

TEST_F(WindowDialogs, TheInterruptDialogLetsTheUserAbortTheWork) {
  invoka::InvokaRegister(static_cast<invoka::Callback2>(Work), "WORK", invoka::kKindString);
  Open();
  const auto drain = [&] {
    win::Msg m;
    while (api_->Pending() != 0 && api_->GetMessage(m)) api_->DispatchMessage(m);
  };
  // The switch starts off: nothing is shown.
  lorvix::LxInterruptShow("Working");
  EXPECT_EQ(frontEnd.interruptDialog, nullptr);
  frontEnd.interruptOn = true;
  lorvix::LxInterruptShow("");
  ASSERT_NE(InterruptWindow(), 0);
  EXPECT_TRUE(api_->IsWindowVisible(InterruptWindow()));
  EXPECT_EQ(api_->GetWindowText(InterruptWindow()), "Interrupt");
  EXPECT_EQ(api_->GetWindowText(frontEnd.items[frontEnd.interruptDialog->children.front().get()].control),
            "<No message>");
  const char* labels[] = {" Abort ", " Close ", " Dismiss "};
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(api_->GetWindowText(InterruptButton(k)), labels[k]);
    EXPECT_EQ(api_->GetWindowRect(InterruptButton(k)).left - api_->GetWindowRect(InterruptButton(0)).left, 10 * k * 7);
  }
  EXPECT_EQ(lorvix::LxInterruptPoll(), 0);
  // Close takes it down; the press is left for the message loop.
  PressInterrupt(1);
  EXPECT_EQ(lorvix::LxInterruptPoll(), 0);
  EXPECT_FALSE(api_->IsWindowVisible(InterruptWindow()));
  EXPECT_EQ(api_->Pending(), 1u);
  drain();

  // While an accept callback with an Interrupt text works the dialog shows
  // that text; Abort there is the line-mode interrupt request, and the
  // dialog goes when the callback ends.
  p_.ok->cbkAcc = "WORK";
  p_.ok->interrupt = "Creating the point";
  Menu(p_.button);
  api_->Type(C(p_.n), "5");
  api_->Click(C(p_.ok));
  EXPECT_EQ(gCalls, std::vector<std::string>{"Cre+Poi+Acc"});
  EXPECT_TRUE(gWork.shown);
  EXPECT_EQ(gWork.text, "Creating the point");
  EXPECT_TRUE(gWork.interrupted);
  EXPECT_FALSE(api_->IsWindowVisible(InterruptWindow()));
  EXPECT_FALSE(frontEnd.interruptShown);
  drain();

  // Dismiss takes it down for the rest of the run.
  lorvix::LxInterruptShow("Again");
  EXPECT_TRUE(api_->IsWindowVisible(InterruptWindow()));
  PressInterrupt(2);
  EXPECT_EQ(lorvix::LxInterruptPoll(), 0);
  EXPECT_FALSE(api_->IsWindowVisible(InterruptWindow()));
  EXPECT_FALSE(frontEnd.interruptOn);
  drain();
  lorvix::LxInterruptShow("Once more");
  EXPECT_FALSE(api_->IsWindowVisible(InterruptWindow()));
}

TEST_F(WindowDialogs, ReturnInAFieldPressesTheDefaultButton) {
  lorvix::LxMenuItemSetReturn(p_.ok);
  Open();
  Menu(p_.button);
  api_->Type(C(p_.n), "7");
  api_->SetFocus(C(p_.n));
  api_->SendMessage(C(p_.n), win::WM_KEYUP, win::VK_RETURN, 0);
  EXPECT_EQ(gCalls, std::vector<std::string>{"Cre+Poi+Acc"});
  EXPECT_EQ(Text().substr(0, 15), "CREATE POINT 7 ");
}

// A field's text changed by the user is taken when the field loses the
// focus: a valid text completes the field (its callback runs), an invalid
// one is told and marked; a text the field already holds, an emptied field
// and a second loss of the focus complete nothing.
TEST_F(WindowDialogs, AChangedFieldIsTakenWhenItLosesTheFocus) {
  p_.n->cbkAcc = "REC";
  Open();
  struct Case {
    const char* typed;
    std::size_t calls;   // callbacks of the field
    const char* value;   // the field's value after
    bool told;           // a message of the invalid text
  };
  const Case cases[] = {
      {"7", 1, "7", false},
      {" 7 ", 0, "7", false},  // what the field holds already
      {"x", 0, "7", true},
      {"", 0, "7", false},
      {"12", 1, "12", false},
  };
  Menu(p_.button);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    gCalls.clear();
    ClearOutput();
    const std::string shown = Output();
    api_->SetFocus(C(p_.n));
    api_->Type(C(p_.n), c.typed);
    api_->SetFocus(C(p_.title));
    api_->SetFocus(C(p_.n));
    api_->SetFocus(C(p_.title));  // left again, unchanged
    EXPECT_EQ(gCalls.size(), c.calls);
    EXPECT_EQ(p_.n->data->valueText.value_or("-"), c.value);
    const std::string said = Out() + Err() + Output().substr(shown.size());
    EXPECT_EQ(said.find("x") != std::string::npos, c.told) << said;
    if (c.told) api_->Type(C(p_.n), "7");  // mended before the next case
  }
  // Return with an invalid text tells of it and presses no default button.
  lorvix::LxMenuItemSetReturn(p_.ok);
  gCalls.clear();
  ClearOutput();
  const std::string shown = Output();
  api_->SetFocus(C(p_.n));
  api_->Type(C(p_.n), "y");
  api_->SendMessage(C(p_.n), win::WM_KEYUP, win::VK_RETURN, 0);
  EXPECT_TRUE(gCalls.empty());
  EXPECT_NE((Out() + Err() + Output().substr(shown.size())).find("y"), std::string::npos);
  EXPECT_TRUE(Text().empty());
}

// ---- the start-up dialog -------------------------------------------------------

void StartRecorder(const char* action, int& status) {
  gCalls.emplace_back(action);
  status = gStatus;
}

class StartupWindow : public WindowDialogs {
 protected:
  void SetUp() override {
    WindowDialogs::SetUp();
    lorvix::JournalResetForTest();
    invoka::InvokaRegister(static_cast<invoka::Callback2>(StartRecorder), "START", invoka::kKindString);
    MenuItem* item = Item(bar_, ItemType::QuelmJnl, "PROG");
    lorvix::LxJnlDbsBuild(item, false);
    lorvix::startupDialog.okButton->cbkAcc = "START";
    prefix_ = ::testing::TempDir() + "startup" + std::to_string(::getpid()) + "_";
    journal_ = prefix_ + "PROG.jnl";
    std::remove(journal_.c_str());
    Open();
  }
  void TearDown() override {
    lorvix::LxJnlClose();
    std::remove(journal_.c_str());
    std::remove((journal_ + ".bak").c_str());
    WindowDialogs::TearDown();
  }
  win::Handle Startup(const MenuItem* n) const { return frontEnd.items[n].control; }
  // A user who names a new journal in the dialog's prefix field.
  void NameNewJournal() {
    api_->Type(Startup(lorvix::startupDialog.prefixField), prefix_);
    api_->Click(Startup(lorvix::startupDialog.statusBox->children.front().get()));
  }
  std::string prefix_, journal_;
};

TEST_F(StartupWindow, CancelEndsTheProgramWithoutAJournal) {
  EXPECT_EXIT(
      {
        api_->script.push_back([this] { NameNewJournal(); });
        api_->script.push_back([this] { api_->Click(Startup(lorvix::startupDialog.cancelButton)); });
        lorvix::LxCreateJnlDbs("PROG  1.0");
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_FALSE(platform::sys::Exists(journal_));
}

TEST_F(StartupWindow, RefusedOkKeepsTheDialogAndTheNextOkOpensTheJournal) {
  bool visibleAfterRefusal = false;
  win::Rect where;
  api_->script.push_back([&] {
    NameNewJournal();
    where = api_->GetWindowRect(frontEnd.startupWindow);
    gStatus = 1;
    api_->Click(Startup(lorvix::startupDialog.okButton));
    visibleAfterRefusal = api_->IsWindowVisible(frontEnd.startupWindow);
  });
  api_->script.push_back([&] {
    gStatus = 0;
    api_->Click(Startup(lorvix::startupDialog.okButton));
  });
  EXPECT_EQ(lorvix::LxCreateJnlDbs("PROG  1.0"), 1);
  EXPECT_TRUE(visibleAfterRefusal);
  EXPECT_EQ(gCalls.size(), 2u);
  // Centred over the main window, which stands at (204, 0), 600 x 350.
  EXPECT_EQ(where.left, 204 + (600 - where.width()) / 2);
  EXPECT_EQ(where.top, (350 - where.height()) / 2);
  EXPECT_NE(lorvix::journal.stream, nullptr);
  EXPECT_EQ(lorvix::journal.name, journal_);
  EXPECT_TRUE(platform::sys::Exists(journal_));
  EXPECT_EQ(frontEnd.startupWindow, 0);
  // The start-up is no command of the session: nothing of it is journalled
  // or left waiting.
  EXPECT_FALSE(lorvix::LxJnlPending());
  lorvix::LxJnlClose();
  EXPECT_EQ(kvtest::FileText(journal_).find("PROG "), std::string::npos) << kvtest::FileText(journal_);
}

// The journal's browse button: the file dialog of the name field, its
// folder into the prefix field, the status by whether the file exists.
TEST_F(StartupWindow, BrowseFillsTheNameThePrefixAndTheStatus) {
  std::ofstream(journal_) << "%% old session\n";
  const lorvix::StartupDialogState& s = lorvix::startupDialog;
  std::vector<std::string> seen;
  api_->bitmaps["FILSU"] = {16, 16};
  api_->script.push_back([&] {
    MenuItem* browse = frontEnd.browseButtons.at(s.nameField).get();
    EXPECT_EQ(At(browse).width(), 16);
    api_->Click(Startup(s.statusBox->children[0].get()));  // New
    api_->openAnswers.push_back(journal_);
    api_->Click(Startup(browse));
    seen = {api_->GetWindowText(Startup(s.prefixField)), api_->GetWindowText(Startup(s.nameField)),
            std::to_string(api_->SendMessage(Startup(s.statusBox->children[1].get()), win::BM_GETCHECK, 0, 0))};
    // Cancelled: both fields stay.
    api_->Click(Startup(browse));
    EXPECT_EQ(api_->GetWindowText(Startup(s.nameField)), seen[1]);
    api_->Click(Startup(s.okButton));
  });
  EXPECT_EQ(lorvix::LxCreateJnlDbs("PROG  1.0"), 1);
  EXPECT_EQ(seen, (std::vector<std::string>{prefix_.substr(0, prefix_.find_last_of('/') + 1),
                                            prefix_.substr(prefix_.find_last_of('/') + 1) + "PROG", "1"}));
  ASSERT_EQ(api_->openRequests.size(), 2u);
  EXPECT_EQ(api_->openRequests[0].title, "PROG Journal file");
  EXPECT_EQ(api_->openRequests[0].filter, "Journal files (*.jnl)|*.jnl|");
  EXPECT_EQ(api_->openRequests[0].defaultExtension, "jnl");
  EXPECT_FALSE(api_->openRequests[0].mustExist);
  // The journal that exists was taken as Old: the session goes on in it.
  EXPECT_EQ(lorvix::journal.name, journal_);
  lorvix::LxJnlClose();
  EXPECT_TRUE(kvtest::FileText(journal_).starts_with("%% old session\n"));
}

TEST_F(StartupWindow, StartupArgumentsAnswerWithoutAWindow) {
  // Given arguments press OK at once: a refusing OK ends the run.
  lorvix::startupDialog.argumentsGiven = true;
  gStatus = 1;
  EXPECT_EXIT(
      {
        lorvix::msgList.windowOutput = [](int, long, const std::string& text) {
          std::fputs(text.c_str(), stderr);
          return 1;
        };
        lorvix::LxCreateJnlDbs("PROG  1.0");
      },
      ::testing::ExitedWithCode(1), "Program aborted");
  // An accepting one opens the journal; no dialog window was made.
  gStatus = 0;
  lorvix::startupDialog.prefixField->data->valueText = prefix_;
  lorvix::LxMenuItemSetValueText(lorvix::startupDialog.statusBox, "New");
  EXPECT_EQ(lorvix::LxCreateJnlDbs("PROG  1.0"), 1);
  EXPECT_EQ(frontEnd.startupWindow, 0);
  EXPECT_EQ(frontEnd.items.count(lorvix::startupDialog.okButton), 0u);
  EXPECT_EQ(lorvix::journal.name, journal_);
  EXPECT_FALSE(lorvix::LxJnlPending());
}

// The start-up dialog's loop ends at the OK that answers it: what the user
// does next happens after the start-up, not inside its loop.
TEST_F(StartupWindow, TheLoopEndsAtTheOkThatAnswersIt) {
  bool runningAfterOk = true;
  api_->script.push_back([&] {
    NameNewJournal();
    api_->Click(Startup(lorvix::startupDialog.okButton));
  });
  api_->script.push_back([&] { runningAfterOk = frontEnd.startupRunning; });
  EXPECT_EQ(lorvix::LxCreateJnlDbs("PROG  1.0"), 1);
  EXPECT_EQ(api_->script.size(), 1u);  // the next step is left for the main loop
  api_->script.front()();
  EXPECT_FALSE(runningAfterOk);
}

// A dialog whose items give no positions: its items follow each other a
// row each, the items under radio buttons below the buttons (those of one
// box in the same rows, only one box's shown at a time), the push buttons
// in one row at the bottom; no two controls shown overlap, and all lie in
// the dialog's client area, whichever button is chosen.
class UnplacedDialog : public WindowDialogs {
 protected:
  void SetUp() override {
    WindowDialogs::SetUp();
    static constexpr const char* kMenu[] = {
        "PROG:",
        "MenuBar {",
        "  PullDownMenu \"Define\" ActTxt \"Def\" {",
        "    PushButton \"Water\" {",
        "      DialogBox \"Water\" ActTxt \"+Wat\" {",
        "        Real \"Water Depth\" Ident \"Dep\" Width 12",
        "        Real \"Gravity\" Ident \"Gra\" Width 12",
        "        Text \"Description\" Ident \"Txt\" Length 40 Default \"None\"",
        "        RadioBox \"Water Plane\" Ident \"Plane\" Default \"None\" {",
        "          RadioButton \"None\"",
        "          RadioButton \"X axis\" {",
        "            Real \"Distance\" Ident \"DX\" Width 12",
        "            RadioBox \"Direction\" Ident \"DirX\" Default \"Up\" {",
        "              RadioButton \"Up\"",
        "              RadioButton \"Down\"",
        "            }",
        "          }",
        "          RadioButton \"Y axis\" {",
        "            Real \"Distance\" Ident \"DY\" Width 12",
        "          }",
        "        }",
        "        PushButton \"  OK  \" CbkAcc REC Delete Return",
        "        PushButton \"Cancel\" Delete",
        "      }",
        "    }",
        "  }",
        "}",
    };
    bar_ = ParsedMenu(kMenu);
    ASSERT_NE(bar_, nullptr);
    button_ = bar_->children.front()->children.front().get();
    dialog_ = button_->children.front().get();
    Open();
  }
  // The controls of the dialog window that are shown, with their items; a
  // radio box's buttons are its own (they stand 0.95 rows apart, a row
  // high, as the box places them).
  std::vector<std::pair<const MenuItem*, win::Rect>> Shown() const {
    std::vector<std::pair<const MenuItem*, win::Rect>> out;
    for (const auto& [control, w] : frontEnd.items) {
      const MenuItem* item = control->itemType == ItemType::RadioButton ? control->parent : control;
      for (const win::Handle h : {w.label, w.control}) {
        const win::Headless::Window* c = h != 0 ? api_->Find(h) : nullptr;
        if (c != nullptr && c->parent == dialog_->window && api_->IsWindowVisible(h)) out.emplace_back(item, c->rect);
      }
    }
    return out;
  }
  void ExpectApartAndInside(const char* when) {
    SCOPED_TRACE(when);
    const auto shown = Shown();
    const win::Rect client = api_->GetClientRect(dialog_->window);
    ASSERT_GE(shown.size(), 8u);
    for (std::size_t i = 0; i < shown.size(); ++i) {
      const win::Rect& a = shown[i].second;
      const std::string name = shown[i].first->label.empty() ? "?" : shown[i].first->label.front();
      EXPECT_TRUE(a.left >= 0 && a.top >= 0 && a.right <= client.right && a.bottom <= client.bottom)
          << name << " at " << a.left << "," << a.top << "-" << a.right << "," << a.bottom << " outside "
          << client.right << " x " << client.bottom;
      for (std::size_t k = i + 1; k < shown.size(); ++k) {
        if (shown[k].first == shown[i].first) continue;
        const win::Rect& b = shown[k].second;
        const bool meet = a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
        EXPECT_FALSE(meet) << name << " meets "
                           << (shown[k].first->label.empty() ? "?" : shown[k].first->label.front());
      }
    }
  }
  win::Rect At(const MenuItem* n) const { return api_->Find(frontEnd.items[n].control)->rect; }
  MenuItem *button_ = nullptr, *dialog_ = nullptr;
};

TEST_F(UnplacedDialog, ItemsFollowEachOtherAndTheButtonsCloseTheRow) {
  Menu(button_);
  ASSERT_NE(dialog_->window, 0);
  ExpectApartAndInside("opened");
  MenuItem* depth = dialog_->children[0].get();
  MenuItem* gravity = dialog_->children[1].get();
  MenuItem* box = dialog_->children[3].get();
  MenuItem* ok = dialog_->children[4].get();
  MenuItem* cancel = dialog_->children[5].get();
  // Label left, field right; one item under the other.
  EXPECT_GT(At(depth).left, api_->Find(frontEnd.items[depth].label)->rect.right);
  EXPECT_GE(At(gravity).top, At(depth).bottom);
  // The buttons side by side, under everything else.
  EXPECT_EQ(At(ok).top, At(cancel).top);
  EXPECT_GE(At(cancel).left, At(ok).right);
  for (const auto& [item, r] : Shown()) {
    if (item != ok && item != cancel) {
      EXPECT_LE(r.bottom, At(ok).top);
    }
  }
  // The items of one button and of the other stand in the same rows.
  MenuItem* xAxis = box->children[1].get();
  MenuItem* yAxis = box->children[2].get();
  EXPECT_EQ(At(xAxis->children[0].get()).top, At(yAxis->children[0].get()).top);
  EXPECT_GT(At(xAxis->children[0].get()).top, At(yAxis).bottom);
  for (MenuItem* choice : {xAxis, yAxis}) {
    api_->Click(frontEnd.items[choice].control);
    ExpectApartAndInside(choice->label.front().c_str());
  }
}

}  // namespace
