#include "kolvanter/stubs/prints.h"

#include <string>

#include "startup/text/ftext.h"

namespace kolvanter {

KV_CALLBACK(KCPMTO) { stubs::NotAvailable("KCPMTO", action, status); }
KV_CALLBACK(KCPRIM) { stubs::NotAvailable("KCPRIM", action, status); }
KV_CALLBACK(KCPRIR) { stubs::NotAvailable("KCPRIR", action, status); }
KV_CALLBACK(KCPRIU) { stubs::NotAvailable("KCPRIU", action, status); }
KV_CALLBACK(KCPRIW) { stubs::NotAvailable("KCPRIW", action, status); }

void PRTOPN(std::string_view device, int& status) {
  stubs::RecordCall("PRTOPN(" + std::string(strlib::Trimmed(device)) + ")");
  status = 0;
}

}  // namespace kolvanter
