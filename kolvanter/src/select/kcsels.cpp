// The Select menu's Superelement and Load Set dialogs: the frame in which
// every later selection and run works.  The superelement's directory
// becomes the current directory; a load set becomes current only once the
// results interface file of its load cases and the current superelement in
// it have been selected, so that a refused or failed choice leaves the
// previous load set current.
#include <cstdint>
#include <string_view>

#include "ds/settings/setlb.h"
#include "kolvanter/src/access/access.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/select/selcmd.h"
#include "kolvanter/src/select/selx.h"
#include "kolvanter/src/session/session.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "lorvix/cbk/store.h"
#include "velkor/results/results.h"

namespace kolvanter::select {

namespace {

void NotAnAcceptText(std::string_view routine, std::string_view action) {
  notika::MSGPUT("Sorry! Feature not implemented");
  if (!routine.empty()) {
    notika::MSGPUT("Routine " + std::string(routine) + ", with action : $$$$$$$$$$$$$");
    notika::MSGFTX(action);
  }
  notika::MSGUSE(1);
}

void BlankName(std::string_view first) {
  notika::MSGPUT(first);
  notika::MSGPUT("The command you have just issued is ignored");
  notika::MSGUSE(1);
}

// The load set could not be made current: CALLEE failed with STATUS.
void LoadsetFailure(std::string_view callee, int status) {
  notika::MSGPUT("An error occured during The Loadset setting");
  notika::MSGPUT("Routine KCSELR, Call to $$$$$$, Status = $$$$$");
  notika::MSGFTX(callee);
  notika::MSGFIN(status);
  notika::MSGPUT("Please contact your QUELM representative");
  notika::MSGUSE(0);
}

// Makes results file FILE the current input and output file; the readers
// of the access layer are told, so that each switches to its own file again
// before it reads.
int SwitchResultsFile(int file) {
  int in = file, out = file, err = 0;
  velkor::SRES73(in, "VELKOR", out, "VELKOR", 0, err);
  ::kolvanter::access::ResultsCacheReset();
  return err;
}

int CurrentResultsFile() {
  int in = 0, out = 0, err = 0;
  velkor::SRES73(in, "CURRENT", out, "DEFAULT", 0, err);
  return in;
}

}  // namespace

void KCSELS(std::string_view action, int& status) {
  status = 0;
  if (strlib::Trimmed(action) != "Sel+Sup+Acc") return NotAnAcceptText("KCSELS", action);
  strlib::FText<16> name;
  int ist = 0;
  lorvix::XSGTXT("Selnam", name.span(), ist);
  if (ist == 1) {
    BlankName("The Superelement name must not be Blank");
    status = 1;
    return;
  }
  if (ist < 0) {
    notika::MSGPUT("Sorry! Error from LORVX");
    notika::MSGPUT("Routine KCSELS, Call to XSGTXT,Status= $$$$$$$$");
    notika::MSGFIN(ist);
    notika::MSGUSE(2);
    status = ist;
    return;
  }
  std::int32_t idir = 0, st = 0;
  ::kolvanter::session::SUPDIR("SET", name.view(), idir, st);
  if (st != 0) {
    status = st;
    return;
  }
  notika::MSGPUT("Your Current Superelement is : $$$$$$$$$$$$$$$$");
  notika::MSGFTX(name.view());
  notika::MSGUSE(0);
}

void KCSELR(std::string_view action, int& status) {
  status = 0;
  dbx::DirGuard guard;
  if (strlib::Trimmed(action) != "Sel+Lst+Acc") return NotAnAcceptText({}, action);
  strlib::FText<16> name;
  int ist = 0;
  lorvix::XSGTXT("Loadset", name.span(), ist);
  if (ist == 1) {
    BlankName("Loadset name must not be Blank");
    status = 1;
    return;
  }
  if (ist != 0) {
    LoadsetFailure("XSGTXT", ist);
    status = 1;
    return;
  }
  guard.set(1);
  const dbx::Fld lstNam = dbx::Resolve("LST.NAM"), lstRec = dbx::Resolve("LST.REC"),
                 lstUse = dbx::Resolve("LST.USE"), resRif = dbx::Resolve("RES.RIF"),
                 supNam = dbx::Resolve("SUP.NAM"), supHie = dbx::Resolve("SUP.HIE");
  const std::int32_t lst = dbx::FindByName(lstNam, name.view());
  if (lst == -1) {
    notika::MSGPUT("I Cannot find Loadset $$$$$$$$$$$$$$$$");
    notika::MSGFTX(name.view());
    notika::MSGPUT("Please try again!. If in doubt to the Loadsets");
    notika::MSGPUT("stored in your database, use : PRINT LOADSETS");
    notika::MSGUSE(1);
    status = 1;
    return;
  }
  if (dbx::GetInt(lstUse, lst) != 0) {
    notika::MSGPUT("You Cannot use Loadset $$$$$$$$$$$$$$$$");
    notika::MSGFTX(name.view());
    notika::MSGPUT("because of an icompatibility between this ");
    notika::MSGPUT("Loadset and the corresponding Results File");
    notika::MSGUSE(1);
    status = 1;
    return;
  }
  // The results file is that of the first load case; a load set without
  // load cases names none.
  const std::vector<std::int32_t> cases = dbx::GetDynInts(lstRec, lst);
  if (cases.empty() || cases.front() <= 0) {
    notika::MSGPUT("Loadset $$$$$$$$$$$$$$$$ contains no Loadcases");
    notika::MSGFTX(name.view());
    notika::MSGUSE(1);
    status = 1;
    return;
  }
  const int previous = CurrentResultsFile();
  int err = SwitchResultsFile(dbx::GetInt(resRif, cases.front()));
  if (err != 0) {
    if (previous > 0) SwitchResultsFile(previous);
    LoadsetFailure("SRES73", err);
    status = 1;
    return;
  }
  strlib::FText<16> sup;
  setlb::DAGETC("SUPERELEMENT", sup.span());
  const std::int32_t srec = dbx::FindByName(supNam, sup.view());
  int iref = srec > 0 ? dbx::GetInt(supHie, srec) : 0;
  velkor::CSEL73(iref, err);
  if (err != 0) {
    // The previous load set stays current, and so does its file.
    if (previous > 0) SwitchResultsFile(previous);
    LoadsetFailure("CSEL73", err);
    status = 1;
    return;
  }
  notika::MSGPUT("Your current Loadset is $$$$$$$$$$$$$$$$");
  notika::MSGFTX(name.view());
  notika::MSGUSE(0);
  setlb::DACHTC("LOADSET", name.view());
}

}  // namespace kolvanter::select
