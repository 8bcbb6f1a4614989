/*
 * Answers the Open, Transfer and Interrogate dialogs, which name KCRESF in MenuText.
 */
#include "kolvanter/stubs/session.h"

namespace kolvanter {

KV_CALLBACK(KCRESF) { stubs::NotAvailable("KCRESF", action, status); }

}  // namespace kolvanter
