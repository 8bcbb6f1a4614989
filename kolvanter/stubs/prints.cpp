#include "kolvanter/stubs/prints.h"

#include <string>

#include "platform/fio/fio.h"
#include "startup/registry/invoka.h"
#include "kolvanter/stubs/lorvix.h"
#include "startup/util/files.h"
#include "startup/util/startup.h"
#include "startup/text/ftext.h"

namespace kolvanter {

KV_CALLBACK(KCPMTO) { stubs::NotYetAvailable("KCPMTO", action, status); }
KV_CALLBACK(KCPRIM) { stubs::NotYetAvailable("KCPRIM", action, status); }
KV_CALLBACK(KCPRIR) { stubs::NotYetAvailable("KCPRIR", action, status); }
KV_CALLBACK(KCPRIU) { stubs::NotYetAvailable("KCPRIU", action, status); }
KV_CALLBACK(KCPRIW) { stubs::NotYetAvailable("KCPRIW", action, status); }

}  // namespace kolvanter
