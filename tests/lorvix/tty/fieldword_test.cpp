// The words of a dialog's fields in line mode, on a small menu: a field
// named out of turn in a dialog that asks for its fields in their order,
// values in their place in a dialog that chooses its fields one at a time
// (Select) and in a group of it, a choice's word before a field's, fields
// that keep their values left out before the next command, and the
// journal line of each, which replays the same values.
#include <string>
#include <vector>

#include "startup/registry/invoka.h"
#include "tests/lorvix/tty/tty_fixture.h"
#include "lorvix/cbk/store.h"

namespace {

using lorvix::MenuItem;

std::vector<std::string> gCalls;

// The accept of both dialogs: the action and the values it was given.
void Recorder(const char* action, int& status) {
  std::string call = action;
  for (const auto& [id, type] : {std::pair{"Lo", 2}, std::pair{"Up", 2}, std::pair{"Cnt", 1}}) {
    int code = 0;
    const std::optional<std::string> v = lorvix::LxAiGetValAsText(id, type, code);
    if (code == 0 && v) call += std::string(" ") + id + "=" + *v;
  }
  for (const char* id : {"Rule"}) {
    std::optional<std::string> v;
    if (lorvix::LxAiGetTxt(id, v) == 0 && v) call += std::string(" ") + id + "=" + *v;
  }
  for (const char* id : {"Verb", "A", "B"}) {
    std::int32_t v = 0;
    if (lorvix::LxAiGetInt(id, v) == 0) call += std::string(" ") + id + "=" + std::to_string(v & 1);
  }
  gCalls.push_back(call);
  status = 0;
}

constexpr const char* kMenu[] = {
    "PROG:",
    "MenuBar {",
    "  PullDownMenu \"Define\" ActTxt \"Def\" {",
    "    PushButton \"Limits\" { RefCopy DialogBox Limits }",
    "    PushButton \"Options\" { RefCopy DialogBox Options }",
    "  }",
    "}",
    "Limits: {",
    "  DialogBox \"Limits\" ActTxt \"+Lim\" {",
    "    Real \"Lower\" Ident \"Lo\" AppDef",
    "    Real \"Upper\" Ident \"Up\" AppDef",
    "    OptionMenu \"Rule\" Ident \"Rule\" AppDef {",
    "      OptionButton \"Lower\"",
    "      OptionButton \"Nearest\"",
    "    }",
    "    PushButton \"  OK  \" CbkAcc REC Delete Return",
    "  }",
    "}",
    "Options: {",
    "  DialogBox \"Options\" ActTxt \"+Opt\" Select {",
    "    Integer \"Count\" Ident \"Cnt\" AppDef",
    "    ToggleButton \"Verbose\" Ident \"Verb\" AppDef",
    "    Label \"Extra\" Line Select {",
    "      ToggleButton \"Alpha\" Ident \"A\" AppDef",
    "      ToggleButton \"Beta\" Ident \"B\" AppDef",
    "    }",
    "    PushButton \"  OK  \" CbkAcc REC Delete Return",
    "  }",
    "}",
};

class FieldWords : public kvtest::JournalledLineMode {
 protected:
  void SetUp() override {
    JournalledLineMode::SetUp();
    gCalls.clear();
    invoka::InvokaRegister(static_cast<invoka::Callback2>(Recorder), "REC", invoka::kKindString);
    bar_ = ParsedMenu(kMenu);
    ASSERT_NE(bar_, nullptr);
    // The values the fields hold before each command.
    lo_ = Find("Lower", lorvix::ItemType::InputField);
    up_ = Find("Upper", lorvix::ItemType::InputField);
    rule_ = Find("Rule", lorvix::ItemType::OptionMenu);
    count_ = Find("Count", lorvix::ItemType::InputField);
    ASSERT_TRUE(lo_ && up_ && rule_ && count_);
  }
  MenuItem* Find(const std::string& label, lorvix::ItemType type) {
    std::vector<MenuItem*> stack = {bar_};
    while (!stack.empty()) {
      MenuItem* n = stack.back();
      stack.pop_back();
      if (n->itemType == type && !n->label.empty() && n->label.front() == label) return n;
      for (auto& c : n->children) stack.push_back(c.get());
    }
    return nullptr;
  }
  void Reset() {
    lo_->data->valueText = "1";
    up_->data->valueText = "9";
    rule_->data->currentChoice = rule_->children.front().get();
    count_->data->valueText = "2";
    for (const char* t : {"Verbose", "Alpha", "Beta"}) Find(t, lorvix::ItemType::ToggleButton)->data->toggleOn = 0;
    std::fclose(lorvix::journal.stream);
    lorvix::journal.stream = std::fopen(path_.c_str(), "w");
    gCalls.clear();
  }
  MenuItem *lo_ = nullptr, *up_ = nullptr, *rule_ = nullptr, *count_ = nullptr;
};

TEST_F(FieldWords, NamedInTheirPlaceAndLeftOut) {
  struct Case {
    std::vector<std::string> lines;
    std::vector<std::string> calls;
    std::string journal;
  };
  const std::vector<Case> cases = {
      // Named out of turn: the field alone, the others as they were.
      {{"define limits upper 5"}, {"Def+Lim+Acc Lo=1.0 Up=5.0 Rule=Lower"}, "DEFINE LIMITS UPPER 5\n"},
      // In their place.
      {{"define limits 2 6 nearest"}, {"Def+Lim+Acc Lo=2.0 Up=6.0 Rule=Nearest"}, "DEFINE LIMITS 2 6 NEAREST\n"},
      // The choice's word is the choice, though a field carries it too.
      {{"define limits rule nearest"}, {"Def+Lim+Acc Lo=1.0 Up=9.0 Rule=Nearest"}, "DEFINE LIMITS RULE NEAREST\n"},
      {{"define limits 3 rule lower"}, {"Def+Lim+Acc Lo=3.0 Up=9.0 Rule=Lower"}, "DEFINE LIMITS 3 RULE LOWER\n"},
      // The fields that keep their values left out before the next
      // command: they are journalled with them.
      {{"define limits 4", "define options count 7"},
       {"Def+Lim+Acc Lo=4.0 Up=9.0 Rule=Lower", "Def+Opt+Acc Cnt=7 Verb=0 A=0 B=0"},
       "DEFINE LIMITS 4 9 LOWER\nDEFINE OPTIONS COUNT 7\n"},
      // A dialog that chooses its fields one at a time: in their place
      // while the line goes on, then the rest as they are.
      {{"define options 5 on"}, {"Def+Opt+Acc Cnt=5 Verb=1 A=0 B=0"}, "DEFINE OPTIONS 5 ON\n"},
      {{"define options 6"}, {"Def+Opt+Acc Cnt=6 Verb=0 A=0 B=0"}, "DEFINE OPTIONS 6\n"},
      // A group named, its fields in their place; named fields one after
      // the other, inside the group too.
      {{"define options extra on on"}, {"Def+Opt+Acc Cnt=2 Verb=0 A=1 B=1"}, "DEFINE OPTIONS EXTRA ON ON\n"},
      {{"define options verbose on count 8 extra beta on"}, {"Def+Opt+Acc Cnt=8 Verb=1 A=0 B=1"},
       "DEFINE OPTIONS VERBOSE ON COUNT 8 EXTRA BETA ON\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines.front());
    Reset();
    for (const std::string& l : c.lines) lorvix::LxTtyProcessLine(l);
    EXPECT_EQ(gCalls, c.calls);
    EXPECT_EQ(lorvix::LxTtyCurrentNode(), bar_);
    EXPECT_EQ(Text(), c.journal);
    // The journal replays the same values.
    Reset();
    std::size_t from = 0;
    const std::string journal = c.journal;
    for (std::size_t at = journal.find('\n'); at != std::string::npos; from = at + 1, at = journal.find('\n', from)) {
      lorvix::LxTtyProcessLine(journal.substr(from, at - from));
    }
    EXPECT_EQ(gCalls, c.calls);
  }
}

// A command of fields given by name ends with its line: the journal keeps
// it on one line however long, so that it replays as one command.
TEST_F(FieldWords, ANamedCommandStaysOnOneJournalLine) {
  Reset();
  const std::string line =
      "DEFINE OPTIONS VERBOSE ON COUNT 123456789 EXTRA ALPHA ON BETA OFF EXTRA BETA ON VERBOSE OFF";
  lorvix::LxTtyProcessLine(line);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"Def+Opt+Acc Cnt=123456789 Verb=0 A=1 B=1"}));
  EXPECT_EQ(Text(), line + "\n");
}

}  // namespace
