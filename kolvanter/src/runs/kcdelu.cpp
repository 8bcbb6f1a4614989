// The commands on stored runs: the Redesign dialog of the Run menu, which
// proposes the latest punching-shear run and starts its redesign, and the
// Delete dialogs of results, which propose a run and delete it.
//
// Every refusal is a message and status 1 with the dialog kept; nothing is
// deleted or redesigned on a refusal.
#include <cstdint>
#include <string>
#include <string_view>

#include "ds/src/dsjjjj.h"
#include "ds/src/dsrec.h"
#include "kolvanter/src/access/access.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/runs/runs.h"
#include "kolvanter/src/session/session.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "lorvix/cbk/store.h"

namespace kolvanter::runs {

namespace {

// The check type of the run at record REC.
std::string TypeOf(const dbx::Fld& nam, std::int32_t rec) {
  std::string name = dbx::GetText(nam, rec, 8), text(72, ' '), code(16, ' '), type(16, ' '),
              loadset(16, ' ');
  float strlim = 0.0f;
  std::int32_t irec = -1;
  GTRUN("GET", name, text, code, type, loadset, strlim, irec);
  return type;
}

// The first run of check type TYPE (any type when empty), walking the RUN
// table from its first record forwards or from its last backwards; -1 when
// none.
std::int32_t FindRun(const dbx::Fld& nam, std::int32_t direction, std::string_view type) {
  std::int32_t cur = -1;
  for (;;) {
    ds::DSADAD(nam.tab, direction, cur);
    if (cur <= 0) return -1;
    if (type.empty() || strlib::EqualFixed(TypeOf(nam, cur), type)) return cur;
  }
}

void StoreError(std::string_view callback, int ist, int& status) {
  notika::MSGPUT(std::string(callback) + " Error from Lorvix  STATUS: $$$$$$$$");
  notika::MSGFIN(ist);
  notika::MSGUSE(2);
  status = 1;
}

// Puts the name of run REC into "RunNam"; NONE is said when there is none.
void Propose(std::string_view callback, const dbx::Fld& nam, std::int32_t rec,
             std::string_view none, int& status) {
  if (rec <= 0) {
    notika::MSGPUT(none);
    notika::MSGUSE(1);
    status = 1;
    return;
  }
  int ist = 0;
  lorvix::XSPTXT("RunNam", dbx::GetText(nam, rec, 8), ist);
  status = ist;
  if (ist < 0) StoreError(callback, ist, status);
}

void Illegal(std::string_view line, std::string_view action, int& status) {
  notika::MSGPUT(line);
  notika::MSGPUT(strlib::Trimmed(action));
  notika::MSGUSE(3);
  status = 1;
}

bool Start(int& status) {
  status = 0;
  std::int32_t sup = 0;
  ::kolvanter::session::CHKSUP(sup);
  status = sup;
  return sup == 0;
}

void Redesign(const dbx::Fld& nam, int& status) {
  strlib::FText<8> run;
  int ist = 0;
  ::kolvanter::access::GTTXTR("RunNam", run.span(), ist);
  if (ist < 0) return StoreError("KCREDS", ist, status);
  if (dbx::FindByName(nam, run.view()) <= 0) {
    notika::MSGPUT("Run Name $$$$$$$$ does not exist.");
    notika::MSGFTX(run.view());
    notika::MSGUSE(1);
    status = 1;
    return;
  }
  const std::string type = TypeOf(nam, dbx::FindByName(nam, run.view()));
  const std::string_view t = strlib::Trimmed(type);
  if (t == "EARTHQUAKE") {
    notika::MSGPUT(" ");
    notika::MSGPUT("Redesign is not possible for Earthquake results.");
    notika::MSGPUT(" ");
    notika::MSGUSE(0);
    status = 1;
    return;
  }
  // Only a punching-shear run can be redesigned; every other check type
  // is refused, so that no dialog closes as if a redesign had been made.
  if (t != "PUNCH") {
    notika::MSGPUT(" ");
    notika::MSGPUT("Redesign is not implemented for member $$$$$$$$$$$ results.");
    notika::MSGPUT(" ");
    notika::MSGFTX(type);
    notika::MSGUSE(0);
    status = 1;
    return;
  }

  strlib::FText<8> function;
  strlib::FText<16> alternative;
  float target = 1.0f;
  int tst = 0;
  lorvix::XSGALT("Function", alternative.span(), ist);
  if (strlib::Upper(alternative.trimmed()) == "RESIZE") {
    function.assign("RESIZE");
    lorvix::XSGREA("Target", target, tst);
  }
  std::string names(static_cast<std::size_t>(2 * kMaxCandidates * 8), ' ');
  std::int32_t nsec = 0, nmat = 0;
  ::kolvanter::access::GTVTXR("SecTab", std::span<char>(names).first(kMaxCandidates * 8), 8,
                      kMaxCandidates, nsec, ist);
  ::kolvanter::access::GTVTXR("MatTab", std::span<char>(names).subspan(kMaxCandidates * 8), 8,
                      kMaxCandidates, nmat, ist);
  if (tst < 0) return StoreError("KCREDS", tst, status);
  // The section names of every row, then the material names of every row.
  const std::string list =
      names.substr(0, static_cast<std::size_t>(nmat) * 8) +
      names.substr(kMaxCandidates * 8, static_cast<std::size_t>(nmat) * 8);
  std::int32_t rst = 0;
  REDRUN(run.view(), target, nmat, list, function.view(), rst);
  status = tst;
}

}  // namespace

void KCREDS(std::string_view action, int& status) {
  const dbx::Fld nam = dbx::Resolve("RUN.NAM");
  if (!Start(status)) return;
  const std::string_view act = strlib::Trimmed(action);
  if (act == "Run+ReD+Upd")
    return Propose("KCREDS", nam, FindRun(nam, ds::JALLPV, "PUNCH"),
                   "No Code Check Results exist.", status);
  if (act == "Run+ReD+Acc") return Redesign(nam, status);
  Illegal("Callback to KCREDS is illegal. Action code:", action, status);
}

void KCDELU(std::string_view action, int& status) {
  const dbx::Fld nam = dbx::Resolve("RUN.NAM");
  if (!Start(status)) return;
  const std::string_view act = strlib::Trimmed(action);
  if (act == "Del+Chk+Upd")
    return Propose("KCDELU", nam, FindRun(nam, ds::JALLNX, ""), "No Code Check Results exist.",
                   status);
  if (act == "Del+Fcf+Upd")
    return Propose("KCDELU", nam, FindRun(nam, ds::JALLNX, "FATIGUE"),
                   "No Fatigue Check Results exist.", status);
  if (act != "Del+Ucf+Acc" && act != "Del+Fcf+Acc" && act != "Del+Chk+Acc" && act != "Del+Run+Acc")
    return Illegal("Callback to S/R KCDELU is illegal. Action code:", action, status);

  strlib::FText<8> run;
  int ist = 0;
  ::kolvanter::access::GTTXTR("RunNam", run.span(), ist);
  if (ist < 0) return StoreError("KCDELU", ist, status);
  if (dbx::FindByName(nam, run.view()) <= 0) {
    notika::MSGPUT(" ");
    notika::MSGUSE(0);
    notika::MSGPUT("The Run Name you have given does not exist. Please try again");
    notika::MSGPUT("If in doubt use command : PRINT RUN to see all existing runs");
    notika::MSGPUT(" ");
    notika::MSGUSE(1);
    status = 1;
    return;
  }
  // A run that cannot be deleted keeps the dialog, as every other refusal.
  std::int32_t dst = 0;
  DELRUN(run.view(), dst);
  status = dst != 0 ? 1 : ist;
}

}  // namespace kolvanter::runs
