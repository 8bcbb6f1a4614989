#include "kolvanter/stubs/display.h"

#include <string>

#include "platform/fio/fio.h"
#include "startup/registry/invoka.h"
#include "kolvanter/stubs/lorvix.h"
#include "startup/util/files.h"
#include "startup/util/startup.h"
#include "startup/text/ftext.h"

namespace kolvanter {

KV_CALLBACK(KCDISP) { stubs::NotYetAvailable("KCDISP", action, status); }
KV_CALLBACK(KCXMEM) { stubs::NotYetAvailable("KCXMEM", action, status); }
KV_CALLBACK(KCXJNT) { stubs::NotYetAvailable("KCXJNT", action, status); }
KV_CALLBACK(KCXBRA) { stubs::NotYetAvailable("KCXBRA", action, status); }
KV_CALLBACK(KCXCHO) { stubs::NotYetAvailable("KCXCHO", action, status); }

KV_CALLBACK(KCNONE) {
  stubs::RecordCall("KCNONE(" + std::string(strlib::Trimmed(action)) + ")");
  int input = 0, output = 0;
  utilka::AUXUNT(2, input, output);
  platform::fio::WriteLine(output, " Action: " + std::string(strlib::Trimmed(action)));
  (void)status;
}

}  // namespace kolvanter
