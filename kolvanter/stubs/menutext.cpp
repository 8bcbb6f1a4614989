// The application's compiled-in menu description, as far as the commands
// of this program reach: the start-up database dialog, the File menu with
// its Open, Transfer and Interrogate dialogs and Exit, and the bar's Exit.
// The File menu's items are offered by the application flags that the
// session start sets: Open and Interrogate for a new database (and for one
// without superelements), Transfer after an Open.
#include "kolvanter/stubs/session.h"

namespace kolvanter {

std::span<const char* const> MenuText() {
  static const char* const kLines[] = {
      "KOLVANTER:",
      "QuelmDbs ActTxt \"Initiate\" CbkUpd KCINIT CbkAcc KCINIT UpperCase",
      "MenuBar \"# \" SetState \"All\" {",
      "  PullDownMenu \"File\" ActTxt \"Fil\"",
      "      IfState (\"All\",\"Pre\",\"Post\",\"Fat\",\"Code\",\"Equ\",\"Ship\",\"Wind\",\"TimeF\") {",
      "    PushButton \"Open...\" IfFlag \"QinOpen\" { RefCopy DialogBox Open }",
      "    PushButton \"Transfer...\" IfFlag \"QinTran\" { RefCopy DialogBox Transfer }",
      "    PushButton \"Interrogate...\" IfFlag \"QinInt\" { RefCopy DialogBox Interrogate }",
      "    Separator",
      "    MenuButton \"Exit\" ActTxt \"Exit\" CbkAcc KCEXIT Exit JnlReplace \"EXIT\"",
      "  }",
      "  MenuButton \"Exit\" ActTxt \"Exit\" CbkAcc KCEXIT Exit JnlReplace \"EXIT\"",
      "}",
      "Open: {",
      "  DialogBox \"Open\" ActTxt \"+Opn\" CbkUpd KCRESF TopLabel \"Open Quelm Interface File\" {",
      "    RadioBox \"Format\" Ident \"Format\" Default \"QIN Direct Access\" {",
      "      RadioButton \"QIN Direct Access\"",
      "      RadioButton \"QIF Formatted\" IfState \"Ph2\"",
      "      RadioButton \"QIU Unformatted\" IfState \"Ph2\"",
      "    }",
      "    Filename \"File Prefix\" Ident \"Prefix\" AppDef",
      "    Filename \"File Name\" Ident (\"Name\",\"Prefix\") Select",
      "        Type (\"*.QIN\",\"QIN Direct Access (*.QIN)\") AppDef",
      "    PushButton \"  OK  \" CbkAcc KCRESF Delete Return",
      "    PushButton \"Cancel\" Delete",
      "  }",
      "}",
      "Transfer: {",
      "  DialogBox \"Transfer\" ActTxt \"+Tra\" CbkUpd KCRESF TopLabel \"Transfer Superelement\" {",
      "    ListBox \"Superelements\" Ident \"Super\" Type \"Integer\" Width 10 Height 6 Default \"1\"",
      "        ActTxt \"+Sup\" CbkFil KCRESF",
      "    Name \"Superelement Name\" Ident \"SupNam\" Length 16 Width 16 Default \"JACKET\" UpperCase",
      "    Name \"Load Set\" Ident \"Loadset\" Length 16 Width 16 Default \"LOADS\" UpperCase",
      "    Text \"Description\" Ident \"Text\" Length 72 Default \"None\"",
      "    PushButton \"  OK  \" CbkAcc KCRESF Delete Return",
      "    PushButton \" All \" CbkAcc KCRESF Delete IfState \"Ph2\"",
      "    PushButton \"Cancel\" Delete",
      "  }",
      "}",
      "Interrogate: {",
      "  DialogBox \"Interrogate\" ActTxt \"+Int\" CbkUpd KCRESF",
      "      TopLabel \"Interrogate Quelm Results File\" {",
      "    Filename \"File Prefix\" Ident \"Prefix\" AppDef",
      "    Filename \"File Name\" Ident (\"Name\",\"Prefix\") Select",
      "        Type (\"*.QIN\",\"QIN Direct Access (*.QIN)\") AppDef",
      "    RadioBox \"Format\" Ident \"Format\" Default \"QIN\" {",
      "      RadioButton \"QIN Direct Access\"",
      "    }",
      "    PushButton \"  OK  \" CbkAcc KCRESF Delete",
      "    PushButton \"Apply\" CbkAcc KCRESF Return",
      "    PushButton \"Cancel\" Delete",
      "  }",
      "}",
  };
  return kLines;
}

}  // namespace kolvanter
