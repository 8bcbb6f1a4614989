// The answers of the journal and database start-up dialog: the file name
// made of prefix and name, and the file status.
#include "platform/sys/sys.h"
#include "startup/text/strlib.h"
#include "lorvix/menu/startup_dialog.h"
#include "lorvix/start/lorvix.h"
#include "lorvix/tty/tty.h"

namespace lorvix {
namespace {

std::optional<std::string> Value(const MenuItem* field) {
  if (!field->data || !field->data->valueText) return std::nullopt;
  std::optional<std::string> t = strlib::TxtTrim(*field->data->valueText);
  return t;
}

[[noreturn]] void Fatal(const std::string& text) {
  LxMsgAppend(text);
  LxMsgFlush(102, 0);
  LxTerminate(1);
}

}  // namespace

std::string LxJnlDbsFilename(MenuItem* item) {
  const std::string own = item != nullptr && !item->label.empty() ? item->label.front() : "";
  if (item == nullptr || startupDialog.dialog == nullptr || startupDialog.item != item) return own;
  if (startupDialog.prefixField == nullptr || startupDialog.nameField == nullptr) {
    std::string text = "FATAL ERROR found in LxJnlDbsFilename\n";
    if (startupDialog.prefixField == nullptr)
      text += "Cannot find Prefix MenuItem in QuelmJnl/Dbs dialog box\n";
    if (startupDialog.nameField == nullptr)
      text += "Cannot find Name MenuItem in QuelmJnl/Dbs dialog box\n";
    Fatal(text);
  }
  const std::optional<std::string> prefix = Value(startupDialog.prefixField);
  const std::optional<std::string> name = Value(startupDialog.nameField);
  if (!prefix && !name) return own;
  return prefix.value_or("") + name.value_or("");
}

std::string LxJnlDbsStatus(MenuItem* item) {
  if (item == nullptr || startupDialog.dialog == nullptr || startupDialog.item != item) return "New";
  if (startupDialog.statusBox == nullptr) {
    Fatal("FATAL ERROR found in LxJnlDbsStatus\n"
          "Cannot find Status MenuItem in QuelmJnl/Dbs dialog box\n");
  }
  const MenuItem* chosen =
      startupDialog.statusBox->data ? startupDialog.statusBox->data->currentChoice : nullptr;
  if (chosen == nullptr || chosen->label.empty()) return "New";
  return chosen->label.front();
}

void LxJnlDbsSetStatus(std::string_view text) {
  MenuItem* box = startupDialog.statusBox;
  if (box == nullptr || startupDialog.dialog == nullptr || startupDialog.dialog->window == 0) return;
  for (auto& c : box->children) {
    if (!c->label.empty() && strlib::TxtEqualNoCase(c->label.front(), text) != 0) {
      if (!box->data) box->data = std::make_unique<TypeData>();
      box->data->currentChoice = c.get();
      if (box->ops.show != nullptr) box->ops.show(box);
      return;
    }
  }
  LxMsgAppend("Attempt to set illegal file status usingLxJnlDbsSetStatus:" + std::string(text) +
              "\nSetting ignored.\n");
  LxMsgFlush(101, 0);
}

}  // namespace lorvix
