// The start-up dialog of the journal or database file.
#include "lorvix/menu/startup_dialog.h"

#include "platform/sys/sys.h"
#include "startup/util/args.h"
#include "lorvix/start/lorvix.h"

namespace lorvix {
namespace {

int A(Attr a) { return static_cast<int>(a); }

void Set(MenuItem* n, Attr a, const AttrValue& v) { LxMenuItemSetAttrib(n, A(a), v); }

// `def` must hold at least one entry, because its first one becomes the starting value. An empty
// prompt or a row of 0 leaves the prompt or the positions unset, as for the device field.
MenuItem* Field(MenuItem* dialog, std::string label, TextList prompt, TextList ident,
                TextList def, float row) {
  MenuItem* f = LxMenuItemNew(dialog, static_cast<int>(ItemType::InputField),
                              static_cast<int>(FieldType::Text));
  f->label = {std::move(label)};
  if (!prompt.empty()) Set(f, Attr::Prompt, AttrValue::List(std::move(prompt)));
  Set(f, Attr::Ident, AttrValue::List(std::move(ident)));
  Set(f, Attr::Default, AttrValue::List(def));
  f->data->valueText = def.front();
  if (row > 0.0f) {
    Set(f, Attr::PosLab, AttrValue::Pos(1.0f, row));
    Set(f, Attr::PosInp, AttrValue::Pos(10.0f, row));
  }
  return f;
}

// An argument read with an error counts as absent.
std::optional<std::string> Argument(const char* name) {
  int status = 0;
  std::optional<std::string> v = utilka::ArgGetText(name, status);
  if (status != 0 || !v) return std::nullopt;
  // Set only when an argument was really read, so it tells whether any of them was given.
  startupDialog.argumentsGiven = true;
  return v;
}

}  // namespace

MenuItem* LxJnlDbsBuild(MenuItem* item, bool database) {
  StartupDialogState& s = startupDialog;
  // The reset drops the pointers of an earlier dialog and whatever LxSetQuelmJnlDbsAttrib
  // recorded, so attributes have to be set after the build. It must also come before the arguments
  // are read, since Argument sets argumentsGiven in this same state.
  s = StartupDialogState{};
  s.item = item;
  s.database = database;
  const std::string what = database ? "Database" : "Journal";
  const std::string own = item->label.empty() ? std::string() : item->label.front();

  MenuItem* d = LxMenuItemNew(item, static_cast<int>(ItemType::DialogBox));
  d->label = {"JnlDbs"};
  s.dialog = d;

  MenuItem* text = LxMenuItemNew(d, static_cast<int>(ItemType::Label));
  text->label = {"Please specify the " + what + " File"};
  Set(text, Attr::PosLab, AttrValue::Pos(1.0f, 1.0f));

  const std::optional<std::string> prefix = Argument("PREFIX");
  const std::optional<std::string> name = Argument("NAME");
  const std::optional<std::string> status = Argument("STATUS");

  s.prefixField = Field(d, "Prefix", {what + " File Prefix"}, {"Prefix"},
                        {prefix.value_or(" ")}, 3.0f);
  // In mode 2 of LxDialogTransfer only items with appDef set take a value from the store, hence
  // this on the prefix, name and status.
  Set(s.prefixField, Attr::AppDef, AttrValue::Int(1));

  // Without a NAME argument the item's own label is proposed. The second ident does not hide the
  // prefix field, as LxFindByIdent compares only the first ident of an input field.
  s.nameField = Field(d, "Name", {what + " File Name"}, {"Model", "Prefix"},
                      {name.value_or(own)}, 4.5f);
  Set(s.nameField, Attr::AppDef, AttrValue::Int(1));
  Set(s.nameField, Attr::Select, AttrValue::Int(1));
  s.nameField->data->topLabel = own + (database ? " Model file" : " Journal file");
  s.nameField->data->typeList = database ? TextList{"*.mod", "Database files (*.mod)"}
                                         : TextList{"*.jnl", "Journal files (*.jnl)"};

  // The device is never asked for in line mode.
  MenuItem* device = Field(d, "Device", {}, {"Device"},
                           {startState.mainWindowExists ? "X Window System" : "Unknown"}, 0.0f);
  Set(device, Attr::Validate, AttrValue::Int(1));
  // With Validate set, any state but -1 makes the item unavailable. The field thus stays out of
  // the walks over available items, yet mode 1 still visits it, because VisitItems does not test
  // availability.
  device->validState = 0;

  MenuItem* box = LxMenuItemNew(d, static_cast<int>(ItemType::RadioBox));
  box->label = {"Status"};
  Set(box, Attr::Prompt, AttrValue::List({what + " File Status"}));
  Set(box, Attr::Ident, AttrValue::List({"Status"}));
  Set(box, Attr::AppDef, AttrValue::Int(1));
  box->noLog = 1;
  Set(box, Attr::PosLab, AttrValue::Pos(1.0f, 6.5f));
  Set(box, Attr::PosInp, AttrValue::Pos(10.0f, 6.5f));
  for (const char* label : {"New", "Old"}) {
    MenuItem* b = LxMenuItemNew(box, static_cast<int>(ItemType::RadioButton));
    b->label = {label};
  }
  const std::string def = status.value_or("Old");
  Set(box, Attr::Default, AttrValue::List({def}));
  // A STATUS text that the box does not accept gives 0, and "Old" is chosen instead. The buttons
  // are created before this so that there are entries to choose from.
  if (LxMenuItemSetValueText(box, def) == 0) LxMenuItemSetValueText(box, "Old");
  s.statusBox = box;

  MenuItem* fin = LxMenuItemNew(d, static_cast<int>(ItemType::FinalButtons));
  fin->noLog = 1;
  Set(fin, Attr::PosLab, AttrValue::Pos(1.0f, 9.5f));
  s.okButton = LxMenuItemNew(fin, static_cast<int>(ItemType::PushButton));
  s.okButton->label = {"OK"};
  s.cancelButton = LxMenuItemNew(fin, static_cast<int>(ItemType::PushButton));
  s.cancelButton->label = {"Cancel"};
  return d;
}

// Attributes are spread over the dialog's parts: ActTxt and CbkUpd go to the dialog box, CbkAcc to
// its OK button, and UpperCase is kept in the state. The result is 0 for any other attribute, and
// for the first two while no dialog exists.
int LxSetQuelmJnlDbsAttrib(int attr, const AttrValue& value) {
  StartupDialogState& s = startupDialog;
  switch (static_cast<Attr>(attr)) {
    case Attr::ActTxt:
    case Attr::CbkUpd:
      return s.dialog != nullptr ? LxMenuItemSetAttrib(s.dialog, attr, value) : 0;
    case Attr::CbkAcc:
      // A missing OK button ends the program with status 2, so CbkAcc may be set only once
      // LxJnlDbsBuild has run.
      if (s.okButton == nullptr) {
        LxMsgShow("FATAL ERROR found in LxSetQuelmJnlDbsAttrib\n"
                  "Cannot find OK button in QuelmJnl/Dbs dialog box\n",
                  102);
        platform::sys::Exit(2);
      }
      return LxMenuItemSetAttrib(s.okButton, attr, value);
    case Attr::UpperCase:
      // The file patterns are exchanged only on the first call and only if the name field exists.
      // The switch is recorded in any case, so LxJnlExtension follows it even without a dialog.
      if (!s.upperCase && s.nameField != nullptr) {
        s.nameField->data->typeList = s.database
                                          ? TextList{"*.MOD", "Database files (*.MOD)"}
                                          : TextList{"*.JNL", "Journal files (*.JNL)"};
      }
      s.upperCase = true;
      return 1;
    default:
      return 0;
  }
}

// The result is a string literal: it stays valid and must not be freed. It is the journal
// extension even when the dialog was built for a database.
const char* LxJnlExtension() { return startupDialog.upperCase ? ".JNL" : ".jnl"; }

MenuItem* LxJnlDbsDialog() { return startupDialog.dialog; }

}  // namespace lorvix
