// Graphics picks: the keys the pick callback is given, the report of the
// first hit, the value it gives a field armed by the window system, and
// the arming by line mode.
#include <vector>

#include "startup/registry/invoka.h"
#include "tests/lorvix/tty/tty_fixture.h"
#include "lorvix/cbk/store.h"

namespace {

using kvtest::LineMode;
using lorvix::ItemType;
using lorvix::MenuItem;

// Slots in order: action, ident, button, keyboard, mode, "x,y". The tests index into it, so a new
// entry belongs at the end. Empty after a clear means the callback did not run.
std::vector<std::string> gPickSeen;
// What Picker answers with on its next call; a test changes these before it sends a click.
std::vector<std::optional<std::string>> gValues, gDescs;
int gPickStatus = 0;

// A variable that cannot be read gives "?", so a missing one shows up as a mismatch in the
// comparison.
std::string Text(const char* ident) {
  std::optional<std::string> t;
  lorvix::LxAiGetTxt(ident, t);
  return t.value_or("?");
}

void Picker(const char* action, int& status) {
  std::int32_t x = 0, y = 0;
  lorvix::LxAiGetInt("PickX", x);
  lorvix::LxAiGetInt("PickY", y);
  gPickSeen = {action, Text("PickIdent"), Text("PickButton"), Text("PickKeyboard"), Text("PickMode"),
           std::to_string(x) + "," + std::to_string(y)};
  // An empty list is not put at all, which is how a test plays a callback that found no hit.
  if (!gValues.empty()) lorvix::LxAiPutTvc("PickHitValue", gValues, static_cast<int>(gValues.size()));
  if (!gDescs.empty()) lorvix::LxAiPutTvc("PickHitDesc", gDescs, static_cast<int>(gDescs.size()));
  status = gPickStatus;
}

// Builds Show > Member with two pickable items: a field that can take a value and a text editor
// that cannot.
class Pick : public LineMode {
 protected:
  void SetUp() override {
    // Must run first: bar_ and root_, used below, come from the base fixture.
    LineMode::SetUp();
    gPickSeen.clear();
    gValues = {"BEAM1", "BEAM2"};
    gDescs = {"Beam one"};
    gPickStatus = 0;
    invoka::InvokaRegister(static_cast<invoka::Callback2>(Picker), "PICKER", invoka::kKindString);
    MenuItem* show = Item(bar_, ItemType::PullDown, "Show");
    // The action text is joined along the menu path: "Sho", then "+Mem" from the dialog, then
    // "+Pck" for the pick, giving "Sho+Mem+Pck".
    show->actTxt = "Sho";
    MenuItem* b = Item(show, ItemType::PushButton, "Member...");
    dialog_ = Item(b, ItemType::DialogBox, "Member");
    dialog_->actTxt = "+Mem";
    field_ = Field(dialog_, "Name", 4);
    // BEAM1 (5 characters) fits in 8; TOO-LONG-NAME (13) does not and is refused.
    field_->data->length = 8;
    field_->cbkPck = "PICKER";
    note_ = Item(dialog_, ItemType::TextEdit, "Note");
    note_->cbkPck = "PICKER";
    MenuItem* fin = Item(dialog_, ItemType::FinalButtons, "");
    lorvix::LxFinalButtonsCreate(fin, {"OK"});
    lorvix::LxItemValueOpsInstall(root_);
  }
  MenuItem* dialog_ = nullptr;
  MenuItem* field_ = nullptr;
  MenuItem* note_ = nullptr;
};

TEST_F(Pick, CallbackGetsTheClickAndTheFirstHitIsReported) {
  // Mode 1 reaches the callback as "Line", mode 0 as "Graphics".
  lorvix::LxPickArm(field_, 1);
  lorvix::LxGraPointPicked(7, 10, 20, 3, 2);
  EXPECT_EQ(gPickSeen, (std::vector<std::string>{"Sho+Mem+Pck", "Name", "Right", "Shift", "Line", "10,20"}));
  // One description for two values: the description is not used.
  EXPECT_NE(Out().find("Picked: BEAM1\n"), std::string::npos);
  EXPECT_FALSE(field_->data->valueText.has_value());  // line mode: no value given

  struct Case {
    int button, keys;
    const char* buttonText;
    const char* keysText;
  };
  // The last row covers the fallbacks: button 0 reads as Left and keys 1 as None.
  const Case cases[] = {{1, 0, "Left", "None"}, {2, 3, "Middle", "Ctrl"}, {0, 1, "Left", "None"}};
  for (const Case& c : cases) {
    lorvix::LxGraPointPicked(7, 1, 2, c.button, c.keys);
    EXPECT_EQ(gPickSeen[2], c.buttonText);
    EXPECT_EQ(gPickSeen[3], c.keysText);
  }
}

TEST_F(Pick, WindowArmedFieldTakesTheHit) {
  gDescs = {"Beam one", "Beam two"};
  lorvix::LxPickArm(field_, 0);
  lorvix::LxGraPointPicked(7, 10, 20, 1, 0);
  EXPECT_EQ(gPickSeen[4], "Graphics");
  EXPECT_NE(Out().find("Picked: Beam one\n"), std::string::npos);
  // The report shows the description, but the field is given the value.
  EXPECT_EQ(field_->data->valueText, "BEAM1");

  // A hit the field refuses leaves its value.
  gValues = {"TOO-LONG-NAME"};
  gDescs.clear();
  lorvix::LxGraPointPicked(7, 10, 20, 1, 0);
  EXPECT_EQ(field_->data->valueText, "BEAM1");
  EXPECT_NE(Out().find("Name: TOO-LONG-NAME"), std::string::npos);

  // Refused by the callback, or no hit, or window 0: nothing shown.
  ClearOutput();
  // The value list is still filled here, so only the non-zero status stops the hit.
  gPickStatus = 1;
  lorvix::LxGraPointPicked(7, 10, 20, 1, 0);
  gPickStatus = 0;
  gValues.clear();
  lorvix::LxGraPointPicked(7, 10, 20, 1, 0);
  // Cleared so that an empty list afterwards proves window 0 never reached the callback.
  gPickSeen.clear();
  lorvix::LxGraPointPicked(0, 10, 20, 1, 0);
  EXPECT_TRUE(gPickSeen.empty());
  EXPECT_EQ(Out().find("Picked:"), std::string::npos);
}

TEST_F(Pick, ItemsWithoutTheirOwnCallbackOrWithoutAValueExchange) {
  lorvix::LxPickArm(note_, 0);
  lorvix::LxGraPointPicked(7, 10, 20, 1, 0);
  EXPECT_NE(Out().find("Node of type TextEdit has been armed ,for pick, but not implemented "
                       "in LxGraPointPicked\n"),
            std::string::npos);

  ClearOutput();
  // Without its own callback name the field falls back to one looked up by action text, and none
  // is registered for it.
  field_->cbkPck.reset();
  lorvix::LxPickArm(field_, 0);
  lorvix::LxGraPointPicked(7, 10, 20, 1, 0);
  EXPECT_NE(Out().find("Unknown: CBKPCK(Sho+Mem+Pck). Not installed.\n"), std::string::npos);
  EXPECT_EQ(Out().find("Picked:"), std::string::npos);
}

TEST_F(Pick, LineModeArmsItsCurrentItemAndGivesTheWindowItemBack) {
  // Mode 0 stands for the window system's arming, which line mode must put back, item and mode
  // both, once ".." leaves the dialog.
  lorvix::LxPickArm(note_, 0);
  lorvix::LxTtyProcessLine("sho mem");
  EXPECT_EQ(lorvix::pickState.armed, field_);
  EXPECT_EQ(lorvix::pickState.mode, 1);
  lorvix::LxTtyProcessLine("..");
  EXPECT_EQ(lorvix::pickState.armed, note_);
  EXPECT_EQ(lorvix::pickState.mode, 0);
}

}  // namespace
