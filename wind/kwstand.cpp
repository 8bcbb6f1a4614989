#include "wind/kwstand.h"

#include <string>

#include "kolvanter/src/session/kvmsg.h"
#include "kolvanter/stubs/record.h"

namespace zephran {

#define KW_STAND_IN(name) \
  void name(std::string_view action, int& status) { stubs::NotAvailable(#name, action, status); }

KW_STAND_IN(KWASNC)
KW_STAND_IN(KWSCFA)
KW_STAND_IN(KWSCFT)
KW_STAND_IN(KWFCLO)

#undef KW_STAND_IN

// The status is left as it is: the model reading goes on without what
// these would have added, and the run is refused by the run itself.
void KWMLOC(int& status) {
  (void)status;
  stubs::RecordCall("KWMLOC");
  kolvanter::session::NotInThisBuild("KWMLOC");
}

void KWRFRC(int ifile, int icase, int iref2, int iref3, int itype, int& status) {
  (void)ifile;
  (void)iref2;
  (void)iref3;
  (void)status;
  stubs::RecordCall("KWRFRC(" + std::to_string(icase) + "," + std::to_string(itype) + ")");
  kolvanter::session::NotInThisBuild("KWRFRC");
}

}  // namespace zephran
