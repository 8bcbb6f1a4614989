// The journal: formatting, value words, loops, header and footer.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "startup/registry/invoka.h"
#include "tests/lorvix/tty/tty_fixture.h"

namespace {

using kvtest::FileText;
using kvtest::ReadAll;
using kvtest::LineMode;
using lorvix::ItemType;
using lorvix::MenuItem;

void Ok(const char*, int& status) { status = 0; }

class Journal : public kvtest::JournalledLineMode {
 protected:
  void SetUp() override {
    JournalledLineMode::SetUp();
    invoka::InvokaRegister(static_cast<invoka::Callback2>(Ok), "OK", invoka::kKindString);
  }
};

// Each value is quoted for the journal and read back by the tokenizer. Quotes appear where the
// bare text would be read differently: at blanks, separators, a leading quote or reserved words in
// either case. Quotes inside are doubled, so 'q' becomes '''q'''.
TEST_F(Journal, ValuesReplayAsThemselves) {
  struct Case {
    const char* value;
    const char* word;
  } cases[] = {
      {"abc", "abc"},
      {"a b", "'a b'"},
      {"it's here", "'it''s here'"},
      {"END", "'END'"},
      {"loop", "'loop'"},
      {"<<<", "'<<<'"},
      {"'q'", "'''q'''"},
      {"'open", "'''open'"},
      {"a;b", "'a;b'"},
      {"x..y", "'x..y'"},
      {"", "''"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const std::string w = lorvix::LxJnlQuoteValue(c.value);
    EXPECT_EQ(w, c.word);
    std::size_t pos = 0;
    const lorvix::LxTtyToken t = lorvix::LxTtyNextToken(w, pos);
    // The empty value is the exception to the round trip: it is written as two quotes and comes
    // back as a single blank.
    EXPECT_EQ(t.value.value_or(""), std::string(c.value).empty() ? " " : c.value);
    // The whole word has to be consumed as one token. An unquoted "a b" would stop after the a and
    // leave the rest to be read as further input.
    EXPECT_EQ(pos, w.size());
  }
}

TEST_F(Journal, LongCommandsWrapWithFourBlanks) {
  // Ten words have 12 characters and two have 13, which with 11 blanks between them makes 157. Two
  // lines of 78 hold only 156, so the command needs a third line even before the indents are
  // counted.
  for (int i = 0; i < 12; ++i) lorvix::LxJnlAdd(4, "WORD" + std::to_string(i) + "-ABCDEF", nullptr);
  lorvix::LxJnlWrite(false, true);
  const std::string t = Text();
  std::istringstream in(t);
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    EXPECT_LE(line.size(), 78u);
    if (n++ > 0) {
      // The comparison takes in the first letter as well, so it fails on more than four blanks as
      // well as on fewer.
      EXPECT_EQ(line.substr(0, 5), "    W");
    }
  }
  EXPECT_EQ(n, 3);
  EXPECT_EQ(t.substr(0, 13), "WORD0-ABCDEF ");
  EXPECT_FALSE(lorvix::LxJnlPending());
}

TEST_F(Journal, LoopCommandsAreWrittenWholeAndCommentsAtOnce) {
  MenuItem* pull = Item(bar_, ItemType::PullDown, "Create");
  MenuItem* b1 = Item(pull, ItemType::MenuButton, "Point");
  b1->cbkAcc = "OK";
  Item(pull, ItemType::MenuButton, "Line")->cbkAcc = "OK";
  lorvix::LxTtyProcessLine("% a typed note");
  lorvix::LxTtyProcessLine("%% a header line");
  // One typed line with a loop becomes two complete commands, each with its menu word repeated;
  // LOOP and END are not written. Of the two notes typed before, the one with a single percent
  // sign is kept and the one with two is left out.
  lorvix::LxTtyProcessLine("cre LOOP poi li END");
  EXPECT_EQ(Text(), "% a typed note\nCREATE POINT\nCREATE LINE\n");
  EXPECT_EQ(lorvix::LxTtyCurrentNode(), bar_);
  EXPECT_FALSE(lorvix::LxJnlPending());
}

TEST_F(Journal, AbbreviatedWordsAreJournalledInFull) {
  MenuItem* file = Item(bar_, ItemType::PullDown, "File");
  Item(file, ItemType::MenuButton, "Command Input File")->cbkAcc = "OK";
  // The hyphen separates the abbreviations of single words: com stands for Command and in for
  // Input, and the last word may be left out. The journal gets the full label, in capitals with
  // hyphens for the blanks.
  lorvix::LxTtyProcessLine("f com-in");
  EXPECT_EQ(Text(), "FILE COMMAND-INPUT-FILE\n");
}

TEST_F(Journal, HeaderAndFooter) {
  // The stream opened by the fixture must be closed before the state is replaced, because the
  // assignment drops the only pointer to it used here.
  std::fclose(lorvix::journal.stream);
  lorvix::journal = lorvix::JournalState{};
  lorvix::startState.version.userName = "tester";
  lorvix::LxJnlSwitch(path_, true);
  lorvix::LxJnlClose();
  const std::string t = FileText(path_);
  // The 18 characters are 4 for the first line with its line end and 14 for "%% Opened   : ". The
  // date that follows varies and is left out of the comparison.
  EXPECT_EQ(t.substr(0, 18), "%% \n%% Opened   : ");
  EXPECT_NE(t.find("  by user: "), std::string::npos);
  EXPECT_NE(t.find("\n%% \n%% Closed   : "), std::string::npos);
  EXPECT_EQ(t.substr(t.size() - 4), "%% \n");
}

TEST_F(Journal, NewJournalKeepsTheEarlierFileAsBackup) {
  std::fclose(lorvix::journal.stream);
  lorvix::journal = lorvix::JournalState{};
  // The process number in the name keeps test programs that run at the same time from using each
  // other's files.
  const std::string base = ::testing::TempDir() + "bak_" + std::to_string(::getpid());
  const std::string name = base + ".jnl";
  const std::string bak = name + ".bak";
  // The unnamed streams are closed at the end of their statements, so both files are complete
  // before the journal is opened.
  std::ofstream(name) << "OLD SESSION\n";
  std::ofstream(bak) << "OLDER SESSION\n";
  // Without a start-up dialog the journal is the item's own name with the
  // status "New".
  MenuItem* item = Item(bar_, ItemType::QuelmJnl, base);
  ASSERT_EQ(lorvix::LxJnlOpen(item), 1);
  lorvix::LxJnlClose();
  // There is a single backup: the earlier journal replaces the older backup, whose "OLDER SESSION"
  // is gone.
  EXPECT_EQ(FileText(bak), "OLD SESSION\n");
  const std::string fresh = FileText(name);
  EXPECT_EQ(fresh.substr(0, 4), "%% \n");
  EXPECT_EQ(fresh.find("SESSION"), std::string::npos);
  // Appending keeps the file and its backup as they are.
  lorvix::LxJnlSwitch(name, false);
  lorvix::LxJnlClose();
  EXPECT_EQ(FileText(bak), "OLD SESSION\n");
  const std::string appended = FileText(name);
  EXPECT_EQ(appended.substr(0, fresh.size()), fresh);
  // Searching from the end of the earlier text shows that the append added a header of its own,
  // instead of finding the first one again.
  EXPECT_NE(appended.find("%% Opened   : ", fresh.size()), std::string::npos);
  std::remove(name.c_str());
  std::remove(bak.c_str());
}

// A journal never writes through a link planted under its name: appended
// to (status Old) or written from the start (New), the link is moved aside
// to the backup with its target as it was, and the journal made new; the
// append says so.
TEST_F(Journal, AJournalIsNeverWrittenThroughALink) {
  std::fclose(lorvix::journal.stream);
  lorvix::journal = lorvix::JournalState{};
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(::testing::TempDir()) / ("jnl_links_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string name = (dir / "p.jnl").string();
  std::ofstream(dir / "victim") << "VICTIM\n";
  struct Case {
    const char* what;
    const char* target;  // what the link points at
    bool overwrite;      // written from the start (New) or appended (Old)
  };
  const Case cases[] = {{"Old, a link to a file", "victim", false},
                        {"Old, a link to nothing", "absent", false},
                        {"New, a link to a file", "victim", true},
                        {"New, a link to nothing", "absent", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Removing a name deletes the link itself and leaves its target, so the victim file lasts
    // through the four cases. In the first case neither name exists, which fs::remove does not
    // treat as an error.
    fs::remove(name);
    fs::remove(name + ".bak");
    // The targets are relative and so are resolved from the directory of the link: "victim" is the
    // file made above, and "absent" would be created beside it if the journal were opened through
    // the link.
    fs::create_symlink(c.target, name);
    for (std::FILE* f : {out_, err_}) {
      // The output of the case before is dropped. Flushing comes first, so that no buffered text
      // is written after the cut, and rewinding last, so that new text starts at 0 and not behind
      // a gap of null bytes.
      std::fflush(f);
      ASSERT_EQ(::ftruncate(::fileno(f), 0), 0);
      std::rewind(f);
    }
    lorvix::LxJnlSwitch(name, c.overwrite);
    ASSERT_NE(lorvix::journal.stream, nullptr);
    lorvix::LxJnlClose();
    const std::string told = ReadAll(out_) + ReadAll(err_);
    EXPECT_EQ(FileText((dir / "victim").string()), "VICTIM\n");
    EXPECT_FALSE(fs::exists(dir / "absent"));
    EXPECT_FALSE(fs::is_symlink(name));
    EXPECT_EQ(FileText(name).substr(0, 18), "%% \n%% Opened   : ");
    EXPECT_TRUE(fs::is_symlink(name + ".bak"));
    EXPECT_EQ(fs::read_symlink(name + ".bak"), c.target);
    if (c.overwrite) {
      EXPECT_EQ(told.find("symbolic link"), std::string::npos) << told;
    } else {
      EXPECT_NE(told.find("Journal file " + name + " is a symbolic link: it is not appended to, but kept as " +
                          name + ".bak, and the journal begins anew"),
                std::string::npos)
          << told;
    }
  }
  fs::remove_all(dir);
}

TEST(JournalDate, HasTheFixedForm) {
  const std::string d = lorvix::LxJnlDateText();
  // The 21 characters are 11 for the date, 2 blanks and 8 for the time, so the colons stand at 15
  // and 18.
  ASSERT_EQ(d.size(), 21u);  // 07-JUN-2011  14:05:09
  EXPECT_EQ(d[2], '-');
  EXPECT_EQ(d[6], '-');
  EXPECT_EQ(d.substr(11, 2), "  ");
  EXPECT_EQ(d[15], ':');
  EXPECT_EQ(d[18], ':');
}

}  // namespace
