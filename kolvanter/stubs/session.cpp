#include "kolvanter/stubs/session.h"

#include <string>

#include "platform/fio/fio.h"
#include "startup/registry/invoka.h"
#include "kolvanter/stubs/lorvix.h"
#include "startup/util/files.h"
#include "startup/util/startup.h"
#include "startup/text/ftext.h"

namespace kolvanter {

KV_CALLBACK(KCINIT) { stubs::NotYetAvailable("KCINIT", action, status); }
KV_CALLBACK(KCRESF) { stubs::NotYetAvailable("KCRESF", action, status); }
KV_CALLBACK(KCEXIT) { stubs::NotYetAvailable("KCEXIT", action, status); }

}  // namespace kolvanter
