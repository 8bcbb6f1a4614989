// Graphics pick reporting: a click in a graphics window goes to the pick
// callback of the armed item, which says what was hit; the first hit is
// reported and, when the window system armed the item, becomes its value.
//
// Only one item is armed at a time.  Line mode arms its current item after
// every token; an item armed by the window system is kept while line mode
// holds the pick and armed again when line mode releases it.
//
// Around the pick callback the store holds the dialog's values and the keys
// "PickIdent", "PickWindow", "PickButton" ("Left", "Middle", "Right"),
// "PickKeyboard" ("None", "Shift", "Ctrl"), "PickX", "PickY" and
// "PickMode" ("Line", "Graphics"); the callback answers with the text
// vectors "PickHitValue" and "PickHitDesc" (descriptions, used only when
// there are as many as values).
#include "startup/text/ftext.h"
#include "lorvix/cbk/callback.h"
#include "lorvix/cbk/store.h"
#include "lorvix/menu/query.h"
#include "lorvix/start/lorvix.h"
#include "lorvix/tty/tty.h"
#include "lorvix/tty/ttyutil.h"

namespace lorvix {
namespace {

using ttyutil::Data;

using T = ItemType;

const char* ButtonText(int button) {
  if (button == 2) return "Middle";
  if (button == 3) return "Right";
  return "Left";
}

const char* KeysText(int keys) {
  if (keys == 2) return "Shift";
  if (keys == 3) return "Ctrl";
  return "None";
}

// The store before the pick callback: the dialog's values and the click;
// non-zero when a key could not be put.
int Collect(MenuItem* n) {
  LxDialogTransfer(1, n);
  const PickState& p = pickState;
  int bad = 0;
  bad |= LxAiPutTxt("PickIdent", n->ident.empty() ? std::string(" ") : n->ident.front());
  bad |= LxAiPutInt("PickWindow", static_cast<std::int32_t>(p.window));
  bad |= LxAiPutTxt("PickButton", ButtonText(p.button));
  bad |= LxAiPutTxt("PickKeyboard", KeysText(p.keys));
  bad |= LxAiPutInt("PickX", p.x);
  bad |= LxAiPutInt("PickY", p.y);
  bad |= LxAiPutTxt("PickMode", p.mode == 1 ? "Line" : "Graphics");
  return bad != 0 ? 1 : 0;
}

// After the callback: the items from the store, then the hits; false
// refuses the pick.
bool TakeHits() {
  PickState& p = pickState;
  if (p.armed != nullptr) LxDialogTransfer(2, p.armed);
  p.hitValues.clear();
  p.hitDescs.clear();
  int count = 0;
  if (LxAiGetTvc("PickHitValue", p.hitValues, count) != 0) {
    p.hitValues.clear();
    return false;
  }
  int descs = 0;
  if (LxAiGetTvc("PickHitDesc", p.hitDescs, descs) != 0 || p.hitDescs.size() != p.hitValues.size()) {
    p.hitDescs.clear();
  }
  return true;
}

void InstallHooks() {
  callbackState.hooks.pickCollect = Collect;
  callbackState.hooks.pickContinue = TakeHits;
}

// A field given the hit as typed input: a value it would refuse leaves it
// unchanged with the field's message.
void SetFieldValue(MenuItem* f, const std::string& text) {
  int list = 0;
  const int check = LxTtyFieldCheck(f, text, list);
  if (check != kFieldOk) {
    LxTtyFieldMessage(f, check, text, list);
    LxMsgFlush(101, 0);
    return;
  }
  TypeData& d = Data(f);
  d.valueText = d.upperCase != 0 ? strlib::Upper(text) : text;
  if (f->appDef != 0) f->defaults = {*d.valueText};
  if (f->ops.show != nullptr) f->ops.show(f);
}

void SetListValue(MenuItem* l, const std::string& text) {
  TypeData& d = Data(l);
  d.valueText = text;
  if (l->appDef != 0) l->defaults = {text};
  if (l->ops.show != nullptr) l->ops.show(l);
}

}  // namespace

void PickResetForTest() { pickState = PickState{}; }

void LxPickArm(MenuItem* item, int mode) {
  InstallHooks();
  PickState& p = pickState;
  if (mode == 0) p.windowItem = item;
  p.armed = item;
  p.mode = mode;
}

void LxPickDisarm() {
  PickState& p = pickState;
  p.armed = nullptr;
  p.mode = 0;
  if (p.windowItem != nullptr && LxMayBeChosen(p.windowItem)) {
    p.armed = p.windowItem;
  } else {
    p.windowItem = nullptr;
  }
}

void LxPickArmLine() {
  if (tty.levels.size() <= 1) {
    if (pickState.mode == 1) LxPickDisarm();
    return;
  }
  LxPickArm(LxTtyCurrentNode(), 1);
}

void LxGraPointPicked(long window, int x, int y, int button, int keys) {
  PickState& p = pickState;
  MenuItem* item = p.armed;
  if (item == nullptr || window == 0) return;
  InstallHooks();
  p.window = window;
  p.x = x;
  p.y = y;
  p.button = button;
  p.keys = keys;
  p.hitValues.clear();
  p.hitDescs.clear();
  if (LxCbkPick(item) != 0 || p.hitValues.empty()) return;
  const std::string value = p.hitValues.front().value_or(" ");
  const std::string shown = !p.hitDescs.empty() ? p.hitDescs.front().value_or(" ") : value;
  LxMsgAppend("Picked: " + shown + "\n");
  LxMsgFlush(100, 0);
  if (p.mode != 0) return;  // line mode: the value is typed input of the command window
  switch (item->itemType) {
    case T::InputField:
      SetFieldValue(item, value);
      break;
    case T::ListBox:
      SetListValue(item, value);
      break;
    default:
      LxMsgAppend("Node of type " + std::string(LxItemTypeName(static_cast<int>(item->itemType))) +
                  " has been armed ,for pick, but not implemented in LxGraPointPicked\n");
      LxMsgFlush(101, 0);
      break;
  }
}

}  // namespace lorvix
