// The check routines of this library handed to the member driver's
// dispatch table and the joint driver's table; the program calls this
// once at start.
#include "kolvanter/src/checks/checks.h"
#include "kolvanter/src/checks/jntdata.h"
#include "kolvanter/src/checks/punching.h"
#include "kolvanter/src/runs/memrun.h"
#include "kolvanter/src/runs/punch.h"

namespace kolvanter::checks {

// Assigns both dispatch tables as whole objects. A repeated call gives the same tables, and an
// entry that is not named here falls back to its default even if something set it earlier. It has
// to run before a driver calls through either table.
void InstallCheckRoutines() {
  // The entries are designated initializers, which C++ accepts only in the order the members are
  // declared in. A new routine therefore goes at the place its member has in CheckRoutines.
  runs::checkRoutines = runs::CheckRoutines{
      .YAAWPI = YAAWPI, .YAAWIH = YAAWIH, .YAAWUI = YAAWUI, .YAAWBX = YAAWBX, .YAAWCH = YAAWCH,
      .YAAWGE = YAAWGE, .SAAWPI = SAAWPI, .SAAWIH = SAAWIH, .SAAWUI = SAAWUI, .SAAWBX = SAAWBX,
      .SAAWCH = SAAWCH, .SAAWGE = SAAWGE, .HAAWPI = HAAWPI, .WSDCHK = WSDCHK, .YAALPI = YAALPI,
      .YAALIH = YAALIH, .YAALBX = YAALBX, .YAALCH = YAALCH, .YAALGE = YAALGE, .SAALPI = SAALPI,
      .SAALIH = SAALIH, .SAALBX = SAALBX, .SAALCH = SAALCH, .SAALGE = SAALGE, .HAALPI = HAALPI,
      .LRFCHK = LRFCHK, .YNPDPI = YNPDPI, .YNPDGE = YNPDGE, .SNPDPI = SNPDPI, .SNPDGE = SNPDGE,
      .NSOKPI = NSOKPI, .EURCHK = EURCHK,
      .CAAWPI = CAAWPI, .CAALPI = CAALPI, .CNPDPI = CNPDPI, .CNSOPI = CNSOPI};
  // The joint driver's table also takes the chord lookup and force loading from jntdata.cpp,
  // CJACRC and JNTPHS, beside the checks themselves.
  runs::punchRoutines = runs::PunchRoutines{.CJACRC = CJACRC,
                                            .JNTPHS = JNTPHS,
                                            .PAAWPI = PAAWPI,
                                            .PAALPI = PAALPI,
                                            .PNPDPI = PNPDPI,
                                            .PNSOPI = PNSOPI,
                                            .PCHPUT = PCHPUT,
                                            .PCHROW = PCHROW,
                                            .PCHSTO = PCHSTO,
                                            .PCHIMG = PCHIMG,
                                            .PCHIMS = PCHIMS,
                                            .USBPUT = USBPUT};
}

}  // namespace kolvanter::checks
