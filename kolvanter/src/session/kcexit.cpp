// The end of a session: the Exit callback and the session end that it and
// the start-up failure road share.
#include <cstdint>
#include <string_view>

#include "ds/settings/setlb.h"
#include "ds/src/ds.h"
#include "kolvanter/src/session/kvunit.h"
#include "kolvanter/src/session/session.h"
#include "kolvanter/src/session/wrkproc.h"
#include "skizra/src/skizra.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "startup/util/files.h"
#include "startup/util/startup.h"
#include "lorvix/tty/tty.h"
#include "velkor/results/results.h"
#include "velkor/dhs.h"

namespace kolvanter::session {

void KCEXIT(std::string_view, int& status) {
  status = 0;
  std::int32_t st = 0;
  if (sessionHooks.exportJournal != nullptr) sessionHooks.exportJournal(st);
  // Without an open database (the start-up dialog was never accepted)
  // there is no session to record.
  if (ds::DsDirectoryOpen(kvunit.dbunit, 1)) {
    SETDIR(1, st);
    strlib::FText<16> name("DUMMY"), version("DUMMY");
    strlib::FText<72> title("DUMMY");
    std::int32_t dbv = 0;
    setlb::DACADM("EXIT", name.span(), version.span(), dbv, title.span(), st);
  }
  SESEND(0);
}

void SESEND(int code) {
  int st = 0;
  // Workers of the last run may still be giving their memory back; the
  // session's end waits for them, so that its processor time is all told
  // and nothing of it outlives the program.
  WrkReapLeft();
  if (sessionState.settingsInstalled) {
    std::int32_t printStat = 0, printUnit = 0;
    setlb::DAGEIC("FIL PRT STAT", printStat);
    if (printStat > 0) {
      setlb::DAGEIC("FIL PRT UNIT", printUnit);
      utilka::AUXCLS(printUnit, st);
    }
  }
  // A session that ends before the drawing library was started (a database
  // that could not be opened or made) has no device to release.
  if (!strlib::IsTrue(skizra::SZWCHK("Initialized", strlib::kFalse, strlib::kFalse, ""))) skizra::SZEXIT();
  std::int32_t e = 0;
  ds::DSDBFS(0, 0, e);
  // A model database that could not be saved (no space left, say) is told,
  // and is an error of the run whatever the commands did.
  if (e != 0) {
    strlib::FText<80> text;
    utilka::AUXIOE(e, text.span());
    notika::MSGPUT("The model database could not be saved:");
    notika::MSGPUT(text.view());
    notika::MSGUSE(0);
    lorvix::LxTtyNoteFailure(1);
  }
  velkor::CLOS73(0, st);
  velkor::MACL02(0);
  notika::MSGPUT(" ");
  notika::MSGPUT("Your KOLVANTER session is terminated");
  notika::MSGPUT(" ");
  notika::MSGUSE(0);
  utilka::AUXEND("KOLVANTER");
  // The user interface ends the program: it closes the journal with its
  // footer, tells a parent program, and keeps an exit status that the
  // run already asked for (an input error, a database not saved).
  lorvix::LxTerminate(code);
}

}  // namespace kolvanter::session
