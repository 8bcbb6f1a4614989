#include "kolvanter/stubs/analysis.h"

#include <string>

#include "platform/fio/fio.h"
#include "startup/registry/invoka.h"
#include "kolvanter/stubs/lorvix.h"
#include "startup/util/files.h"
#include "startup/util/startup.h"
#include "startup/text/ftext.h"

namespace kolvanter {

KV_CALLBACK(KCLCOM) { stubs::NotYetAvailable("KCLCOM", action, status); }
KV_CALLBACK(KCALCS) { stubs::NotYetAvailable("KCALCS", action, status); }
KV_CALLBACK(KCRUNC) { stubs::NotYetAvailable("KCRUNC", action, status); }
KV_CALLBACK(KCREDS) { stubs::NotYetAvailable("KCREDS", action, status); }
KV_CALLBACK(KCDELU) { stubs::NotYetAvailable("KCDELU", action, status); }
KV_CALLBACK(KCSELR) { stubs::NotYetAvailable("KCSELR", action, status); }
KV_CALLBACK(KCSELL) { stubs::NotYetAvailable("KCSELL", action, status); }
KV_CALLBACK(KCSELS) { stubs::NotYetAvailable("KCSELS", action, status); }
KV_CALLBACK(KCSELJ) { stubs::NotYetAvailable("KCSELJ", action, status); }
KV_CALLBACK(KCSELM) { stubs::NotYetAvailable("KCSELM", action, status); }
KV_CALLBACK(KCSMOD) { stubs::NotYetAvailable("KCSMOD", action, status); }
KV_CALLBACK(KCSCOD) { stubs::NotYetAvailable("KCSCOD", action, status); }
KV_CALLBACK(KCSFAT) { stubs::NotYetAvailable("KCSFAT", action, status); }
KV_CALLBACK(KCSEQU) { stubs::NotYetAvailable("KCSEQU", action, status); }
KV_CALLBACK(KCSDEF) { stubs::NotYetAvailable("KCSDEF", action, status); }
KV_CALLBACK(KCDHYD) { stubs::NotYetAvailable("KCDHYD", action, status); }
KV_CALLBACK(KCDUMP) { stubs::NotYetAvailable("KCDUMP", action, status); }

}  // namespace kolvanter
