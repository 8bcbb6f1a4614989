/*
 * Answers the display commands without drawing: five callbacks pass their own name, action and
 * status to one shared refusal, while KCNONE writes its action out.
 */
#include "kolvanter/stubs/display.h"

#include <string>

#include "platform/fio/fio.h"
#include "startup/text/ftext.h"
#include "startup/util/files.h"

namespace kolvanter {

KV_CALLBACK(KCDISP) { stubs::NotAvailable("KCDISP", action, status); }
KV_CALLBACK(KCXMEM) { stubs::NotAvailable("KCXMEM", action, status); }
KV_CALLBACK(KCXJNT) { stubs::NotAvailable("KCXJNT", action, status); }
KV_CALLBACK(KCXBRA) { stubs::NotAvailable("KCXBRA", action, status); }
KV_CALLBACK(KCXCHO) { stubs::NotAvailable("KCXCHO", action, status); }

// Leaves status as it was passed in; an action PLOT padded with trailing blanks is recorded as
// KCNONE(PLOT).
KV_CALLBACK(KCNONE) {
  stubs::RecordCall("KCNONE(" + std::string(strlib::Trimmed(action)) + ")");
  int input = 0, output = 0;
  utilka::AUXUNT(2, input, output);
  platform::fio::WriteLine(output, " Action: " + std::string(strlib::Trimmed(action)));
  (void)status;
}

}  // namespace kolvanter
