// The fixed start-up dialog that asks for the journal or database file's
// prefix, name and status, built when the menu description declares a
// QuelmJnl or QuelmDbs item.
#pragma once

#include "lorvix/menu/menu.h"

namespace lorvix {

struct StartupDialogState {
  MenuItem* item = nullptr;
  MenuItem* dialog = nullptr;
  MenuItem* prefixField = nullptr;
  MenuItem* nameField = nullptr;
  MenuItem* statusBox = nullptr;
  MenuItem* okButton = nullptr;
  MenuItem* cancelButton = nullptr;
  bool upperCase = false;
  bool database = false;
  bool argumentsGiven = false;
};
inline StartupDialogState startupDialog;

// Build the dialog under the start-up item (labelled with the program name)
// from the PREFIX, NAME and STATUS arguments; returns the dialog.
MenuItem* LxJnlDbsBuild(MenuItem* item, bool database);
// Attributes of the start-up item; 1 handled.
int LxSetQuelmJnlDbsAttrib(int attr, const AttrValue& value);
// ".JNL" with UpperCase, else ".jnl".
const char* LxJnlExtension();
MenuItem* LxJnlDbsDialog();

}  // namespace lorvix
