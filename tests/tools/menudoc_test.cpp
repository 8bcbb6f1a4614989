// The command reference tool on a small menu description of its own: the
// command paths as line mode types them, the states and flags that offer
// them, a dialog's items with type, length, choices, bounds and default,
// the items a choice brings, the fields of a label group, obsolete entries
// left out; and the check of a reference in the tree against what the
// menu gives.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/e2e/e2e_fixture.h"

namespace {

const char* kMenu =
    "TOOLTEST:\n"
    "DefineList \"Steel Grades\" Ident \"Grades\" Type \"Name\" ActTxt \"Gra\" CbkFil XCB\n"
    "MenuBar \"# \" SetState \"All\" {\n"
    "  PullDownMenu \"Model Data\" ActTxt \"Mod\" IfState (\"All\",\"Code\") {\n"
    "    PushButton \"Plate Part\" IfFlag \"Model\" { RefCopy DialogBox PlatePart }\n"
    "    MenuButton \"Old Entry\" ActTxt \"Old\" Obsolete\n"
    "    MenuButton \"Leave\" ActTxt \"Exit\" CbkAcc XCB Exit\n"
    "  }\n"
    "}\n"
    "PlatePart: {\n"
    "  DialogBox \"Plate\" ActTxt \"+Pla\" TopLabel \"Plate Part Data\" {\n"
    "    Name \"Part Name\" Ident \"PN\" Length 8 Default \"P1\" UpperCase\n"
    "    ListBox \"Grade\" Ident \"Gr\" List \"Grades\"\n"
    "    Real \"Thickness\" Ident \"T\" Length 20\n"
    "    RadioBox \"Edge Kind\" Ident \"EK\" Default \"Free\" {\n"
    "      RadioButton \"Free\"\n"
    "      RadioButton \"Clamped Edge\" {\n"
    "        Real \"Edge Factor\" Ident \"EF\" Bounds [0.5:2.0>\n"
    "      }\n"
    "      RadioButton \"Later\" IfState \"Ph2\"\n"
    "    }\n"
    "    Label \"Corner Offset\" Line {\n"
    "      Real \"DX\" Ident \"DX\"\n"
    "      Real \"DY\" Ident \"DY\" Bounds [0:1]\n"
    "    }\n"
    "    Label \"Caption only\"\n"
    "    PushButton \"  OK  \" Delete Return\n"
    "    PushButton \"Cancel\" Delete\n"
    "  }\n"
    "}\n";

// What the reference gives for the menu above, after its heading.
const char* kCommands =
    "## MODEL-DATA\n"
    "\n"
    "### `MODEL-DATA PLATE-PART`\n"
    "\n"
    "Dialog \"Plate Part Data\". Offered with state All, Code; flag Model. Action text `+Pla`.\n"
    "\n"
    "- `PART-NAME`: name, length 8, upper case; default \"P1\"\n"
    "- `GRADE`: list, one entry, from the list \"Steel Grades\" of type text\n"
    "- `THICKNESS`: real\n"
    "- `EDGE-KIND`: one of `FREE`, `CLAMPED-EDGE`, `LATER` (not offered in this version); default \"Free\"\n"
    "  - with `CLAMPED-EDGE`:\n"
    "    - `EDGE-FACTOR`: real, >= 0.5 and < 2\n"
    "- `CORNER-OFFSET`: group, typed in line mode\n"
    "  - `DX`: real\n"
    "  - `DY`: real, >= 0 and <= 1\n"
    "- buttons: `OK`, `CANCEL`\n"
    "\n"
    "### `MODEL-DATA LEAVE`\n"
    "\n"
    "Offered with state All, Code. Action text `Exit`. Ends the session.\n";

using e2e::Read;

// The test folder and its clean-up are the end-to-end runs' own.
class MenuDoc : public e2e::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    std::ofstream(dir_ / "t.mnu") << kMenu;
  }
  // The tool with ARGS in the test folder; its exit status, its messages
  // in err.txt.
  int Run(const std::string& args) const {
    std::string cmd = "cd '";
    cmd += dir_.string();
    cmd += "' && '";
    cmd += MENUDOC_EXE;
    cmd += "' ";
    cmd += args;
    cmd += " >out.txt 2>err.txt";
    const int status = std::system(cmd.c_str());
    return e2e::ExitCode(status);
  }
};

TEST_F(MenuDoc, ListsEveryOfferedCommandWithItsDialog) {
  ASSERT_EQ(Run("t.mnu ref.md"), 0) << Read(dir_ / "err.txt");
  const std::string ref = Read(dir_ / "ref.md");
  ASSERT_TRUE(ref.starts_with("# KOLVANTER command reference\n")) << ref;
  const std::size_t at = ref.find("## ");
  ASSERT_NE(at, std::string::npos) << ref;
  EXPECT_EQ(ref.substr(at), kCommands);
  EXPECT_EQ(ref.find("OLD-ENTRY"), std::string::npos);
  // Without a reference named, the same text on the standard output.
  ASSERT_EQ(Run("t.mnu"), 0);
  EXPECT_EQ(Read(dir_ / "out.txt"), ref);
}

TEST_F(MenuDoc, ChecksAReferenceAgainstTheMenu) {
  ASSERT_EQ(Run("t.mnu ref.md"), 0);
  const std::string made = Read(dir_ / "ref.md");
  std::ofstream(dir_ / "old.md") << made.substr(0, made.size() - 10);
  std::ofstream(dir_ / "edited.md") << made << "A line of one's own\n";
  struct Case {
    const char* args;
    int status;
    const char* says;  // a text of its messages
  };
  const Case cases[] = {
      {"--check t.mnu ref.md", 0, ""},
      {"--check t.mnu old.md", 1, "old.md differs from what t.mnu gives (first at line "},
      {"--check t.mnu edited.md", 1, "Make it again with\n    "},
      {"--check t.mnu missing.md", 2, "cannot read missing.md"},
      {"--check none.mnu ref.md", 2, "cannot read the menu description none.mnu"},
      {"--check t.mnu", 2, "usage: menudoc"},
      {"", 2, "usage: menudoc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    EXPECT_EQ(Run(c.args), c.status);
    const std::string err = Read(dir_ / "err.txt");
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
  }
  // The command it names makes the reference again.
  ASSERT_EQ(Run("--check t.mnu edited.md"), 1);
  const std::string err = Read(dir_ / "err.txt");
  const std::size_t from = err.find("\n    ") + 5;
  const std::string again = err.substr(from, err.find('\n', from) - from);
  ASSERT_EQ(std::system(("cd '" + dir_.string() + "' && " + again).c_str()), 0) << again;
  EXPECT_EQ(Run("--check t.mnu edited.md"), 0);
}

}  // namespace
