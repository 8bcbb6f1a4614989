// The window front end on the headless window system: the main window's
// place and layout, the toolbar by application state and command-file
// state, the command-input area, menu entries as typed commands, the
// graphics window's attachment and picks, the output text's limit.
#include <memory>

#include "platform/win/headless.h"
#include "startup/registry/invoka.h"
#include "tests/lorvix/tty/tty_fixture.h"
#include "lorvix/cbk/callback.h"
#include "lorvix/win/frontend.h"

namespace {

std::vector<std::string> gRedraws;
void RedrawRecorder(const char* action, int& status) {
  gRedraws.emplace_back(action);
  status = 0;
}

namespace win = platform::win;
using lorvix::frontEnd;
using lorvix::MenuItem;

constexpr const char* kMenu[] = {
    "PROG:",
    "MenuBar {",
    "  PullDownMenu \"Exit\" {",
    "    MenuButton \"Now\"",
    "  }",
    "  PullDownMenu \"File\" ActTxt \"Fil\" {",
    "    MenuButton \"Typed only\" Line",
    "    PushButton \"Section\" {",
    "      DialogBox \"Section\" ActTxt \"+Sec\" {",
    "        Name \"Section Name\" Ident \"SecNam\" Length 8 UpperCase",
    "        PushButton \"  OK  \" Delete Return",
    "      }",
    "    }",
    "  }",
    "}",
};

class WindowFront : public kvtest::LineMode {
 protected:
  void SetUp() override {
    LineMode::SetUp();
    bar_ = ParsedMenu(kMenu);
    ASSERT_NE(bar_, nullptr);
    lorvix::menuTree.mainWindow = bar_->parent;
    lorvix::startState.programName = "PROG";
    lorvix::startState.version.title = "PROG  1.0";
    lorvix::LxTtyInit();
    lorvix::LxTtyResetLevels(bar_);
    NewApi(1024);
  }
  void TearDown() override {
    win::Install(nullptr);
    lorvix::FrontEndResetForTest();
    lorvix::startState.mainWindowExists = false;
    for (const std::string& f : files_) std::remove(f.c_str());
    LineMode::TearDown();
  }
  void NewApi(int desktopWidth) {
    lorvix::FrontEndResetForTest();
    auto api = std::make_unique<win::Headless>();
    api_ = api.get();
    api_->desktop = win::Rect{0, 0, desktopWidth, 768};
    for (const char* b : {"TTYINPU", "TTYINPD", "STATUSU", "JNLOU", "JNLCU", "CUTU", "COPYU", "PASTEU"}) {
      api_->bitmaps[b] = {24, 22};
    }
    win::Install(std::move(api));
  }
  void Open() {
    ASSERT_EQ(lorvix::LxCreateMainWindow("PROG"), 1);
    lorvix::LxMainBuild();
    lorvix::LxShowMainWindow();
  }
  win::Handle Control(int id) const { return api_->Control(frontEnd.main, id); }
  bool Visible(int id) const { return api_->IsWindowVisible(Control(id)); }
  std::string Output() const { return api_->GetWindowText(frontEnd.output); }
  void Click(int id) { api_->Click(Control(id)); }
  std::string TempFile(const std::string& name, const std::string& text) {
    std::string path = ::testing::TempDir();
    path += name;
    path += std::to_string(::getpid());
    path += ".jnl";
    std::ofstream(path) << text;
    files_.push_back(path);
    return path;
  }

  win::Headless* api_ = nullptr;
  std::vector<std::string> files_;
};

TEST_F(WindowFront, MainWindowPlaceByDesktopWidthAndMetrics) {
  struct Case {
    int desktop;
    win::Rect rect;
  };
  for (const Case& c : {Case{1280, {204, 0, 804, 350}}, Case{1024, {204, 0, 804, 350}},
                        Case{1023, {154, 0, 754, 350}}, Case{800, {154, 0, 754, 350}},
                        Case{799, {104, 0, 704, 300}}, Case{640, {104, 0, 640, 300}}}) {
    SCOPED_TRACE(c.desktop);
    NewApi(c.desktop);
    Open();
    EXPECT_EQ(api_->GetWindowRect(frontEnd.main), c.rect);
    // The metrics probe is the first control: identifiers start at 10001.
    const win::Handle probe = Control(10001);
    ASSERT_NE(probe, 0);
    EXPECT_EQ(api_->Find(probe)->cls, "combobox");
    EXPECT_FALSE(api_->IsWindowVisible(probe));
    EXPECT_EQ(frontEnd.charW, 7);
    EXPECT_EQ(frontEnd.rowH, 21);
    EXPECT_FLOAT_EQ(frontEnd.ratio, 15.0f / 21.0f);
  }
  // A wider fixed-pitch font sets the character width.
  NewApi(1024);
  api_->fixedFont = {8, 16};
  Open();
  EXPECT_EQ(frontEnd.charW, 8);
  EXPECT_FLOAT_EQ(frontEnd.ratio, 18.0f / 21.0f);
}

TEST_F(WindowFront, TitleAndAFailedClassRegistration) {
  api_->refusedClasses = {lorvix::kMainClass};
  EXPECT_EQ(lorvix::LxCreateMainWindow("PROG"), 0);
  ASSERT_EQ(api_->boxes.size(), 1u);
  EXPECT_EQ(api_->boxes[0].text, "WiStart:Could not register main window!");
  EXPECT_EQ(api_->boxes[0].caption, "");
  EXPECT_FALSE(lorvix::startState.mainWindowExists);
  NewApi(1024);
  Open();
  lorvix::LxSetMainTitle("Model A");
  EXPECT_EQ(api_->GetWindowText(frontEnd.main), "PROG  1.0  Model A");
  lorvix::LxSetMainTitle(" ");
  EXPECT_EQ(api_->GetWindowText(frontEnd.main), "PROG  1.0");
  // What the callback protocol hands on: the application's title, blank
  // for the plain one, and the wait cursor around a callback.
  ASSERT_TRUE(lorvix::callbackState.windowMode);
  lorvix::callbackState.hooks.mainTitle("PROG  1.0  Model B");
  EXPECT_EQ(api_->GetWindowText(frontEnd.main), "PROG  1.0  Model B");
  lorvix::callbackState.hooks.mainTitle("PROG  1.0   ");
  EXPECT_EQ(api_->GetWindowText(frontEnd.main), "PROG  1.0");
  lorvix::callbackState.hooks.waitCursor(true);
  EXPECT_TRUE(api_->waitCursor);
  lorvix::callbackState.hooks.waitCursor(false);
  EXPECT_FALSE(api_->waitCursor);
}

// The toolbar row: status button, gap, toggle and read button, gap, the
// three clipboard buttons; each 24 pixels wide, gaps of 7.
TEST_F(WindowFront, ToolbarFollowsApplicationStatesAndTheCommandFile) {
  Open();
  struct Place {
    int id, x;
  };
  for (const Place& p : {Place{lorvix::kIdStatus, 7}, Place{lorvix::kIdToggle, 38}, Place{lorvix::kIdJnlOpen, 62},
                         Place{lorvix::kIdCut, 93}, Place{lorvix::kIdCopy, 117}, Place{lorvix::kIdPaste, 141}}) {
    SCOPED_TRACE(p.id);
    EXPECT_TRUE(Visible(p.id));
    EXPECT_EQ(api_->GetWindowRect(Control(p.id)), (win::Rect{p.x, 7, p.x + 24, 29}));
  }
  EXPECT_FALSE(Visible(lorvix::kIdJnlClose));
  // The output text below the row, across the client area.
  EXPECT_EQ(api_->GetWindowRect(frontEnd.output), (win::Rect{7, 36, 593, 343}));

  lorvix::LxSetAppStates({"NoClipboardToolbar"}, true);
  for (const int id : {lorvix::kIdCut, lorvix::kIdCopy, lorvix::kIdPaste}) EXPECT_FALSE(Visible(id)) << id;
  lorvix::LxClrAppStates({"NoClipboardToolbar"}, true);
  for (const int id : {lorvix::kIdCut, lorvix::kIdCopy, lorvix::kIdPaste}) EXPECT_TRUE(Visible(id)) << id;
  lorvix::LxSetAppStates({"NoLinemodeToolbar"}, true);
  EXPECT_FALSE(Visible(lorvix::kIdToggle));
  EXPECT_EQ(api_->GetWindowRect(Control(lorvix::kIdCut)).left, 38);
  lorvix::LxClrAppStates({"NoLinemodeToolbar"}, true);

  // A command input file halted by a line "@" stays open: the close
  // button and the two file buttons of the command-input area show until
  // "@..".
  const std::string file = TempFile("halted", "@\nEXIT\n");
  Click(lorvix::kIdToggle);
  ASSERT_TRUE(frontEnd.commandMode);
  EXPECT_FALSE(Visible(lorvix::kIdRead));
  EXPECT_FALSE(Visible(lorvix::kIdReadOne));
  api_->openAnswers.push_back(file);
  Click(lorvix::kIdJnlOpen);
  ASSERT_EQ(api_->openRequests.size(), 1u);
  EXPECT_EQ(api_->openRequests[0].title, "Command Input File");
  EXPECT_EQ(api_->openRequests[0].filter, "Journal file (*.JNL)|*.jnl|All files (*.*)|*.*");
  EXPECT_EQ(api_->openRequests[0].defaultExtension, "jnl");
  for (const int id : {lorvix::kIdJnlClose, lorvix::kIdRead, lorvix::kIdReadOne}) EXPECT_TRUE(Visible(id)) << id;
  Click(lorvix::kIdJnlClose);
  for (const int id : {lorvix::kIdJnlClose, lorvix::kIdRead, lorvix::kIdReadOne}) EXPECT_FALSE(Visible(id)) << id;
  // A cancelled file dialog types nothing.
  const std::string before = Output();
  Click(lorvix::kIdJnlOpen);
  EXPECT_EQ(Output(), before);
}

TEST_F(WindowFront, ButtonsThatDoNotFitAreHiddenNotWrapped) {
  NewApi(1024);
  for (const char* b : {"TTYINPU", "STATUSU", "JNLOU", "JNLCU", "CUTU", "COPYU", "PASTEU"}) api_->bitmaps[b] = {100, 22};
  Open();
  // Output width 586: 7 + 100 (status) + 7 + 100 + 100 + 7 + 100 + 100 ends
  // at 521; the paste button would end at 621.
  EXPECT_TRUE(Visible(lorvix::kIdCopy));
  EXPECT_FALSE(Visible(lorvix::kIdPaste));
  for (const int id : {lorvix::kIdStatus, lorvix::kIdToggle, lorvix::kIdJnlOpen, lorvix::kIdCut, lorvix::kIdCopy}) {
    EXPECT_EQ(api_->GetWindowRect(Control(id)).top, 7) << id;
  }
}

TEST_F(WindowFront, CommandInputAreaTypesLineModeWords) {
  Open();
  Click(lorvix::kIdToggle);
  ASSERT_TRUE(frontEnd.commandMode);
  // What the user types next goes to the command line.
  EXPECT_EQ(api_->GetFocus(), frontEnd.commandLine);
  // A choice list with EXIT in it shows it last, after the separator.
  EXPECT_EQ(api_->ListItems(frontEnd.choiceList),
            (std::vector<std::string>{"File", lorvix::kChoiceSeparator, "Exit"}));
  // A line typed in the command line goes to line mode when Return is
  // pressed; the choices follow the command level.
  api_->Type(frontEnd.commandLine, "FILE SECTION");
  EXPECT_EQ(lorvix::LxTtyCurrentNode(), bar_);
  api_->Type(frontEnd.commandLine, "FILE SECTION\r\n");
  EXPECT_NE(lorvix::LxTtyCurrentNode(), bar_);
  EXPECT_EQ(api_->GetWindowText(frontEnd.commandLine), "");
  EXPECT_EQ(api_->GetWindowText(frontEnd.prompt), lorvix::LxTtyPrompt());
  // "//" types ":" (the current default), not "//".
  Click(lorvix::kIdDefault);
  EXPECT_NE(Output().find("FILE SECTION\r\n:\r\n"), std::string::npos) << Output();
  // Toggling the mode off during a command types ".." first.
  Click(lorvix::kIdToggle);
  EXPECT_FALSE(frontEnd.commandMode);
  EXPECT_EQ(lorvix::LxTtyCurrentNode(), bar_);
  EXPECT_TRUE(Output().ends_with(":\r\n..\r\n")) << Output();
  EXPECT_FALSE(api_->IsWindowVisible(frontEnd.commandLine));
  EXPECT_FALSE(api_->IsWindowVisible(frontEnd.choiceList));
  // The separator types nothing.
  Click(lorvix::kIdToggle);
  const std::string before = Output();
  api_->Select(frontEnd.choiceList, 1);
  EXPECT_EQ(Output(), before);
  EXPECT_EQ(api_->SendMessage(frontEnd.choiceList, win::LB_GETCURSEL, 0, 0), -1);
  api_->Select(frontEnd.choiceList, 0);
  EXPECT_TRUE(Output().ends_with("File\r\n")) << Output();
}

// A menu entry is typed as its command; the command then continues in the
// command-input area, which the entry switched on.  An entry that opens a
// dialog opens the dialog's window instead.
TEST_F(WindowFront, MenuEntriesTypeTheirCommand) {
  Open();
  const std::vector<win::MenuEntry> bar = api_->MenuEntries(frontEnd.menu);
  ASSERT_EQ(bar.size(), 2u);
  EXPECT_EQ(bar[1].text, "File");
  // An entry for line mode only stays out; one that opens a dialog says so.
  const std::vector<win::MenuEntry> file = api_->MenuEntries(bar[1].submenu);
  ASSERT_EQ(file.size(), 1u);
  EXPECT_EQ(file[0].text, "Section...");
  EXPECT_GT(file[0].id, 10001);
  api_->SendMessage(frontEnd.main, win::WM_COMMAND, file[0].id, 0);
  ASSERT_EQ(frontEnd.openDialogs.size(), 1u);
  EXPECT_EQ(api_->GetWindowText(static_cast<win::Handle>(frontEnd.openDialogs[0]->window)), "Section");
  EXPECT_EQ(lorvix::LxTtyCurrentNode(), bar_);
  const std::vector<win::MenuEntry> exit = api_->MenuEntries(bar[0].submenu);
  ASSERT_EQ(exit.size(), 1u);
  api_->SendMessage(frontEnd.main, win::WM_COMMAND, exit[0].id, 0);
  EXPECT_TRUE(Output().ends_with("Exit Now\r\n")) << Output();
  // An identifier of no entry does nothing.
  const std::string before = Output();
  api_->SendMessage(frontEnd.main, win::WM_COMMAND, 55555, 0);
  EXPECT_EQ(Output(), before);
}

TEST_F(WindowFront, GraphicsWindowAttachesOnceAndReportsPicks) {
  Open();
  ASSERT_TRUE(api_->RegisterClass("Gfx", [](win::Handle, unsigned, long, long) { return 0L; }));
  const win::Handle g = api_->CreateWindow("Gfx", "", win::WS_CHILD | win::WS_VISIBLE, 0, 0, 50, 50, frontEnd.main, 0);
  api_->SendMessage(frontEnd.main, win::WM_USER, g, 0);
  EXPECT_EQ(frontEnd.graphics, g);
  // Extra width 14, extra height round(4.2 * 21 + 21) = 109; side
  // min(1010, 659) - 20 = 639, at most round(0.7 * 768) = 538.
  EXPECT_EQ(api_->GetWindowRect(frontEnd.main), (win::Rect{10, 10, 610, 657}));
  // Client 600 x 647: graphics height 647 - 28 - 63 - 29 = 527 below the
  // toolbar row, width 586, made square; the output text 63 + 0 rows high.
  EXPECT_EQ(api_->GetWindowRect(g), (win::Rect{7, 36, 534, 563}));
  EXPECT_EQ(api_->GetWindowRect(frontEnd.output), (win::Rect{7, 570, 593, 633}));
  const win::Handle other = api_->CreateWindow("Gfx", "", win::WS_CHILD, 0, 0, 5, 5, frontEnd.main, 0);
  api_->SendMessage(frontEnd.main, win::WM_USER, other, 0);
  EXPECT_EQ(frontEnd.graphics, g);
  EXPECT_EQ(api_->GetWindowRect(frontEnd.main), (win::Rect{10, 10, 610, 657}));

  lorvix::LxPickArm(bar_->children.front().get(), 1);
  struct Case {
    int upX, upY;
    long keys;
    bool pick;
    int code;
  };
  for (const Case& c : {Case{12, 12, 0, true, 1}, Case{13, 10, 0, false, 0}, Case{10, 12, win::MK_SHIFT, true, 2},
                        Case{12, 10, win::MK_CONTROL, true, 3}}) {
    SCOPED_TRACE(c.upX);
    lorvix::pickState.window = 0;
    api_->SendMessage(g, win::WM_LBUTTONDOWN, c.keys, win::MakeLong(10, 10));
    api_->SendMessage(g, win::WM_LBUTTONUP, c.keys, win::MakeLong(c.upX, c.upY));
    EXPECT_EQ(lorvix::pickState.window != 0, c.pick);
    if (!c.pick) continue;
    EXPECT_EQ(lorvix::pickState.window, g);
    EXPECT_EQ(lorvix::pickState.x, 10);
    EXPECT_EQ(lorvix::pickState.y, 527 - 10);
    EXPECT_EQ(lorvix::pickState.button, 1);
    EXPECT_EQ(lorvix::pickState.keys, c.code);
  }
}

// The graphics window's word that it lost its picture has the current
// display drawn again through the application's redraw callback, once for
// any number of words, never while a callback runs, and only for the
// attached window; without the callback nothing is called or said.
TEST_F(WindowFront, ALostGraphicsPictureIsDrawnAgainByTheRedrawCallback) {
  Open();
  ASSERT_TRUE(api_->RegisterClass("Gfx", [](win::Handle, unsigned, long, long) { return 0L; }));
  const win::Handle g = api_->CreateWindow("Gfx", "", win::WS_CHILD | win::WS_VISIBLE, 0, 0, 50, 50, frontEnd.main, 0);
  const win::Handle other = api_->CreateWindow("Gfx", "", win::WS_CHILD, 0, 0, 5, 5, frontEnd.main, 0);
  api_->SendMessage(frontEnd.main, win::WM_USER, g, lorvix::kGraphicsNew);
  ASSERT_EQ(frontEnd.graphics, g);
  const auto lost = [&](win::Handle w, int times) {
    for (int i = 0; i < times; ++i) api_->PostMessage(frontEnd.main, win::WM_USER, w, lorvix::kGraphicsPictureLost);
    win::Msg m;
    while (api_->GetMessage(m)) api_->DispatchMessage(m);
  };
  gRedraws.clear();
  const std::string before = Output();
  lost(g, 1);
  EXPECT_TRUE(frontEnd.redrawWanted);
  lorvix::LxGraphicsRedraw();
  EXPECT_FALSE(frontEnd.redrawWanted);
  EXPECT_EQ(Output(), before) << "no redraw callback: nothing to say";

  invoka::InvokaRegister(static_cast<invoka::Callback2>(RedrawRecorder), lorvix::kRedrawCallback,
                         invoka::kKindString);
  lost(other, 1);
  lorvix::LxGraphicsRedraw();
  EXPECT_TRUE(gRedraws.empty());
  EXPECT_EQ(frontEnd.graphics, g) << "a lost picture attaches nothing";
  lost(g, 3);
  lorvix::callbackState.inCallback = true;
  lorvix::LxGraphicsRedraw();
  EXPECT_TRUE(gRedraws.empty());
  lorvix::callbackState.inCallback = false;
  lorvix::LxGraphicsRedraw();
  lorvix::LxGraphicsRedraw();
  EXPECT_EQ(gRedraws, std::vector<std::string>{"View+Refresh"});
}

TEST_F(WindowFront, OutputTextDropsItsOlderHalf) {
  Open();
  // 6000 characters in lines of 100, twice.
  std::string lines;
  for (int i = 0; i < 60; ++i) {
    lines.append(98, static_cast<char>('a' + i % 26));
    lines += "\r\n";
  }
  lorvix::LxOutputEcho(lines);
  ASSERT_EQ(Output().size(), 6000u);
  lorvix::LxOutputEcho(lines);
  // 12000 would pass 10000: the text up to the first line end after its
  // middle (character 3000) goes first.
  EXPECT_EQ(Output().size(), 6000u - 3100u + 6000u);
  EXPECT_EQ(Output().substr(0, 4), std::string(4, 'a' + 31 % 26));
  // A text of the limit or more replaces all.
  lorvix::LxOutputEcho(std::string(9998, 'z'));
  EXPECT_EQ(Output(), std::string(9998, 'z') + "\r\n");
  // A text without a line end gets one.
  lorvix::LxEditAppend(frontEnd.output, "", 10000);
  lorvix::LxOutputEcho("end");
  EXPECT_TRUE(Output().ends_with("end\r\n"));
}

// Lines of 100 characters (98 and a line end), `count` of them.
std::string Lines(int count, char c) {
  std::string t;
  for (int i = 0; i < count; ++i) {
    t.append(98, static_cast<char>(c + i % 26));
    t += "\r\n";
  }
  return t;
}

TEST_F(WindowFront, PrintWindowTrimsAfterTheFirstResetAndStops) {
  Open();
  const win::Handle frame = frontEnd.printWin.frame;
  ASSERT_NE(frame, 0);
  EXPECT_EQ(api_->GetWindowText(frame), "PROG  1.0    Print");
  const win::Handle edit = api_->Control(frame, lorvix::kTextWinEditId);
  ASSERT_EQ(edit, frontEnd.printWin.edit);
  std::vector<std::string> labels;
  for (int id = 1000; id < 1004; ++id) labels.push_back(api_->GetWindowText(api_->Control(frame, id)));
  EXPECT_EQ(labels, (std::vector<std::string>{" Clear ", " Stop ", " Print All ", " Print Selected "}));
  // Before the first reset nothing is trimmed, past the limit of 30000 too.
  EXPECT_EQ(lorvix::LxTextWinPrint(Lines(150, 'a')), 1);
  EXPECT_TRUE(api_->IsWindowVisible(frame));
  EXPECT_EQ(lorvix::LxTextWinPrint(Lines(200, 'a')), 1);
  EXPECT_EQ(api_->GetWindowText(edit).size(), 35000u);
  // After it, 20000 characters onto 15000 first drop the text up to the
  // first line end after character 7500.
  api_->Click(api_->Control(frame, 1000));  // Clear
  EXPECT_EQ(api_->GetWindowText(edit), "");
  lorvix::LxPrintReset();
  const std::string before = Lines(150, 'a');
  lorvix::LxTextWinPrint(before);
  const std::string added = Lines(200, 'A');
  lorvix::LxTextWinPrint(added);
  EXPECT_EQ(api_->GetWindowText(edit), before.substr(7600) + added);
  // A bare line end becomes a carriage return and line feed.
  lorvix::LxTextWinPrint("x\ny");
  EXPECT_TRUE(api_->GetWindowText(edit).ends_with("x\r\ny\r\n"));
  // Stop: nothing more until the next reset, and the page hand-off stops.
  api_->Click(api_->Control(frame, 1001));
  const std::string stopped = api_->GetWindowText(edit);
  EXPECT_EQ(lorvix::LxTextWinPrint("more"), 2);
  EXPECT_EQ(lorvix::LxPrintWinStopped(), 2);
  EXPECT_EQ(lorvix::LxPrintPageEnd(), 2);
  EXPECT_EQ(api_->GetWindowText(edit), stopped);
  lorvix::LxPrintReset();
  EXPECT_EQ(lorvix::LxTextWinPrint("more"), 1);
  EXPECT_EQ(lorvix::LxPrintPageEnd(), 1);
  EXPECT_TRUE(api_->GetWindowText(edit).ends_with("more\r\n"));
}

// The hardcopy on the fake printer: line height 50, printable height 3000,
// so 60 lines a page.
TEST_F(WindowFront, PrintButtonsHardcopyOnTheChosenPrinter) {
  Open();
  const win::Handle frame = frontEnd.printWin.frame;
  const win::Handle edit = frontEnd.printWin.edit;
  const auto printAll = [&] { api_->Click(api_->Control(frame, 1002)); };
  const auto printSelected = [&] { api_->Click(api_->Control(frame, 1003)); };
  lorvix::LxTextWinPrint("a\r\nb\r\nc");
  // No printer chosen yet: nothing is printed.
  printAll();
  EXPECT_TRUE(api_->printed.empty());
  EXPECT_EQ(api_->openPrinterDCs, 0);

  // The print set-up writes the chosen printer to the profile.
  api_->printSetupAnswers.push_back(win::PrinterNames{"Plotter", "lp", "spooler"});
  frontEnd.oldPlatform = true;
  lorvix::LxPrinterSetup(frontEnd.main);
  EXPECT_EQ(api_->GetProfileString("windows", "device"), "Plotter,lp,spooler");
  EXPECT_EQ(api_->broadcasts, std::vector<std::string>{"windows"});
  // A cancelled set-up keeps the printer.
  lorvix::LxPrinterSetup(frontEnd.main);
  EXPECT_EQ(api_->GetProfileString("windows", "device"), "Plotter,lp,spooler");

  using Page = std::vector<std::pair<int, std::string>>;
  printAll();
  ASSERT_EQ(api_->printed.size(), 1u);
  const win::Headless::Document& doc = api_->printed[0];
  EXPECT_EQ(doc.printer, (win::PrinterNames{"Plotter", "lp", "spooler"}));
  EXPECT_EQ(doc.name, "Print");
  EXPECT_TRUE(doc.ended);
  EXPECT_EQ(doc.pages, std::vector<Page>{(Page{{0, "a"}, {50, "b"}, {100, "c"}})});
  EXPECT_EQ(api_->openPrinterDCs, 0);

  // Print Selected prints exactly the selection, nothing without one.
  printSelected();
  EXPECT_EQ(api_->printed.size(), 1u);
  api_->SelectText(edit, 3, 7);  // "b\r\nc"
  printSelected();
  ASSERT_EQ(api_->printed.size(), 2u);
  EXPECT_EQ(api_->printed[1].pages, std::vector<Page>{(Page{{0, "b"}, {50, "c"}})});

  // 61 lines make a full page and one of one line; a page end the printer
  // refuses stops the document unfinished.
  struct Case {
    int refuseEndPage;
    std::size_t pages;
    bool ended;
  };
  for (const Case& c : {Case{0, 2, true}, Case{1, 1, false}}) {
    SCOPED_TRACE(c.refuseEndPage);
    api_->printed.clear();
    api_->refuseEndPage = c.refuseEndPage;
    lorvix::LxHardcopy(frontEnd.printWin, Lines(61, 'a'));
    ASSERT_EQ(api_->printed.size(), 1u);
    EXPECT_EQ(api_->printed[0].pages.size(), c.pages);
    EXPECT_EQ(api_->printed[0].pages[0].size(), 60u);
    EXPECT_EQ(api_->printed[0].pages[0].back().first, 59 * 50);
    EXPECT_EQ(api_->printed[0].ended, c.ended);
    EXPECT_EQ(api_->openPrinterDCs, 0);
  }
  // A document the printer refuses prints nothing and frees the printer.
  api_->printed.clear();
  api_->refuseStartDoc = true;
  printAll();
  EXPECT_TRUE(api_->printed.empty());
  EXPECT_EQ(api_->openPrinterDCs, 0);
  // A device entry without all three names is no printer.
  api_->refuseStartDoc = false;
  for (const char* device : {",,,", "Plotter,lp", "Plotter,,spooler"}) {
    api_->WriteProfileString("windows", "device", device);
    EXPECT_EQ(lorvix::LxDefaultPrinterDC(), 0) << device;
  }
}

TEST_F(WindowFront, LineModeHasNoPrintWindow) {
  EXPECT_EQ(lorvix::LxTextWinPrint("line"), 0);
  EXPECT_EQ(lorvix::LxPrintWinStopped(), 0);
  EXPECT_EQ(lorvix::LxTextWinPrint(nullptr), 1);
}

TEST_F(WindowFront, MessagesEchoAndBoxByLevelAndOwner) {
  Open();
  struct Case {
    int level;
    long owner;
    bool box;
    win::Icon icon;
    bool modal;
  };
  for (const Case& c : {Case{100, 0, false, win::Icon::None, false}, Case{100, 1, true, win::Icon::Information, false},
                        Case{101, 1, true, win::Icon::Exclamation, true},
                        Case{102, frontEnd.main, true, win::Icon::Stop, false},
                        Case{110, 1, true, win::Icon::Question, false}, Case{200, 1, false, win::Icon::None, false}}) {
    SCOPED_TRACE(c.level);
    api_->boxes.clear();
    std::string note = "note ";
    note += std::to_string(c.level);
    note += "\n";
    lorvix::LxMsgShow(note, c.level, c.owner);
    EXPECT_TRUE(Output().ends_with(lorvix::LxTextToCrLf(note))) << Output();
    ASSERT_EQ(api_->boxes.size(), c.box ? 1u : 0u);
    if (!c.box) continue;
    EXPECT_EQ(api_->boxes[0].icon, c.icon);
    EXPECT_EQ(api_->boxes[0].taskModal, c.modal);
  }
  EXPECT_EQ(api_->beeps, 1);
  // No line goes to the line-mode streams while the main window exists.
  EXPECT_EQ(Out(), "");
}

TEST_F(WindowFront, ClipboardCommandsActOnAVisibleEnabledTarget) {
  Open();
  lorvix::LxOutputEcho("abc");
  // No target yet: nothing.
  Click(lorvix::kIdCopy);
  EXPECT_FALSE(api_->ClipboardHasText());
  const win::Rect r = api_->GetWindowRect(frontEnd.output);
  api_->SendMessage(frontEnd.main, win::WM_PARENTNOTIFY, win::WM_LBUTTONDOWN, win::MakeLong(r.left + 5, r.top + 5));
  EXPECT_EQ(frontEnd.clipboardControl, frontEnd.output);
  Click(lorvix::kIdCopy);
  EXPECT_EQ(api_->ClipboardText(), "abc\r\n");
  api_->ShowWindow(frontEnd.output, win::SW_HIDE);
  api_->SetClipboardText("x");
  Click(lorvix::kIdCopy);
  EXPECT_EQ(api_->ClipboardText(), "x");
}

}  // namespace
