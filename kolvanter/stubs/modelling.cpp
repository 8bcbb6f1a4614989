#include "kolvanter/stubs/modelling.h"

#include <string>

#include "platform/fio/fio.h"
#include "startup/registry/invoka.h"
#include "kolvanter/stubs/lorvix.h"
#include "startup/util/files.h"
#include "startup/util/startup.h"
#include "startup/text/ftext.h"

namespace kolvanter {

KV_CALLBACK(KCBGAP) { stubs::NotYetAvailable("KCBGAP", action, status); }
KV_CALLBACK(KCJTYP) { stubs::NotYetAvailable("KCJTYP", action, status); }
KV_CALLBACK(KCSELB) { stubs::NotYetAvailable("KCSELB", action, status); }
KV_CALLBACK(KCACHO) { stubs::NotYetAvailable("KCACHO", action, status); }
KV_CALLBACK(KCACAN) { stubs::NotYetAvailable("KCACAN", action, status); }
KV_CALLBACK(KCASTB) { stubs::NotYetAvailable("KCASTB", action, status); }
KV_CALLBACK(KCASTA) { stubs::NotYetAvailable("KCASTA", action, status); }
KV_CALLBACK(KCCJNT) { stubs::NotYetAvailable("KCCJNT", action, status); }
KV_CALLBACK(KCASCF) { stubs::NotYetAvailable("KCASCF", action, status); }
KV_CALLBACK(KCMSCF) { stubs::NotYetAvailable("KCMSCF", action, status); }
KV_CALLBACK(KCASNC) { stubs::NotYetAvailable("KCASNC", action, status); }
KV_CALLBACK(KCMSNC) { stubs::NotYetAvailable("KCMSNC", action, status); }
KV_CALLBACK(KCAFSF) { stubs::NotYetAvailable("KCAFSF", action, status); }
KV_CALLBACK(KCMFSF) { stubs::NotYetAvailable("KCMFSF", action, status); }
KV_CALLBACK(KCMSTF) { stubs::NotYetAvailable("KCMSTF", action, status); }
KV_CALLBACK(KCACLE) { stubs::NotYetAvailable("KCACLE", action, status); }
KV_CALLBACK(KCAJRS) { stubs::NotYetAvailable("KCAJRS", action, status); }
KV_CALLBACK(KCAWLF) { stubs::NotYetAvailable("KCAWLF", action, status); }
KV_CALLBACK(KCAFPD) { stubs::NotYetAvailable("KCAFPD", action, status); }
KV_CALLBACK(KCMFPD) { stubs::NotYetAvailable("KCMFPD", action, status); }
KV_CALLBACK(KCCMEM) { stubs::NotYetAvailable("KCCMEM", action, status); }
KV_CALLBACK(KCAMAT) { stubs::NotYetAvailable("KCAMAT", action, status); }
KV_CALLBACK(KCCMAT) { stubs::NotYetAvailable("KCCMAT", action, status); }
KV_CALLBACK(KCASEC) { stubs::NotYetAvailable("KCASEC", action, status); }
KV_CALLBACK(KCCSEC) { stubs::NotYetAvailable("KCCSEC", action, status); }
KV_CALLBACK(KCMLOC) { stubs::NotYetAvailable("KCMLOC", action, status); }
KV_CALLBACK(KCMPOS) { stubs::NotYetAvailable("KCMPOS", action, status); }

}  // namespace kolvanter
