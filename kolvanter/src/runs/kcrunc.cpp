// The Run command: one accepted check dialog of the Run menu becomes a
// named run request.  The run name is checked, the current selections are
// stored as named sets called after the run, the run's parameters go into
// the settings, and the run dispatcher starts the run body.
//
// A refused request (no run name, a name in use, a value-store error while
// the name or description is read) leaves the settings and the named sets
// as they were.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "ds/settings/setlb.h"
#include "kolvanter/src/access/access.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/runs/runs.h"
#include "kolvanter/src/runs/runsx.h"
#include "kolvanter/src/session/session.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "lorvix/cbk/store.h"
#include "lorvix/tty/tty.h"

namespace kolvanter::runs {

namespace {

// What each accept text runs: the check type and the named sets made.
struct RunKind {
  std::string_view action, type;
  bool members, joints, cases, modes;
};
constexpr std::array<RunKind, 9> kKinds{{
    {"Run+Yld+Acc", "YIELD", true, false, true, false},
    {"Run+Sta+Acc", "STABILITY", true, false, true, false},
    {"Run+Mem+Acc", "MEMBER", true, false, true, false},
    {"Run+Con+Acc", "CONE", true, false, true, false},
    {"Run+Hyd+Acc", "HYDROSTATIC", true, false, true, false},
    {"Run+Pcs+Acc", "PUNCH", false, true, true, false},
    {"Run+Fat+Acc", "FATIGUE", true, false, false, false},
    {"Run+Equ+Acc", "EARTHQUAKE", true, false, false, true},
    {"Run+Wnd+Acc", "WINDFATIGUE", false, false, false, false},
}};

// The working values of the command, kept from one call to the next; the
// value-store error report shows them as they stand.
struct KcruncState {
  strlib::FText<8> run, members, joints, cases, mode;
  strlib::FText<72> text;
  strlib::FText<3> direction;
};
KcruncState kcrunc;

void StoreError(int ist, int& status) {
  status = 1;
  if (ist == -3) {
    notika::MSGPUT("Specified text is too long.");
    notika::MSGPUT("Run Name: $$$$$$$$ ");
    notika::MSGPUT("Description: $$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$ ");
    notika::MSGPUT("Member specification: $$$$$$$$ ");
    notika::MSGPUT("Loadcase specification: $$$$$$$$ ");
    notika::MSGPUT("KCRUNC Lorvix STATUS: $$$$$$$$");
    notika::MSGFTX(kcrunc.run.view());
    notika::MSGFTX(kcrunc.text.view());
    notika::MSGFTX(kcrunc.members.view());
    notika::MSGFTX(kcrunc.cases.view());
    notika::MSGFIN(ist);
    notika::MSGUSE(2);
    return;
  }
  notika::MSGPUT("KCRUNC Error from Lorvix, STATUS: $$$$$$$$");
  notika::MSGFIN(ist);
  notika::MSGUSE(3);
}

// Before the Earthquake Check dialog: the selection fields of the kind of
// results the earthquake check works on.
void EarthquakeDialog() {
  strlib::FText<12> kind;
  setlb::DAGETC("EARTHQUAKE TYPE ", kind.span());
  int ist = 0;
  lorvix::XSPTXT("Mode", " Current", ist);
  const bool members = kind.trimmed() == "FORCE" || kind.trimmed() == "STRESS";
  const std::string_view off = members ? "Jnt" : "Mem", on = members ? "Mem" : "Jnt";
  lorvix::XSVALD(std::string(off) + "Sel", 1, ist);
  lorvix::XSVALD(std::string(on) + "Sel", -1, ist);
  lorvix::XSVALD(std::string(off) + "Nam", 1, ist);
  lorvix::XSVALD(std::string(on) + "Nam", -1, ist);
  lorvix::XSPTXT(std::string(on) + "Nam", " Current", ist);
}

void Directions(std::string_view dir) {
  const std::string_view d = strlib::Trimmed(dir);
  const bool all = d == "All";
  if (!all && d != "X" && d != "Y" && d != "Z") return;
  setlb::DACHTC("EARTHQUAKE X-DIR", all || d == "X" ? "X" : " ");
  setlb::DACHTC("EARTHQUAKE Y-DIR", all || d == "Y" ? "Y" : " ");
  setlb::DACHTC("EARTHQUAKE Z-DIR", all || d == "Z" ? "Z" : " ");
}

}  // namespace

void KCRUNC(std::string_view action, int& status) {
  status = 0;
  const dbx::Fld nam = dbx::Resolve("RUN.NAM");
  std::int32_t sup = 0;
  ::kolvanter::session::CHKSUP(sup);
  if (sup != 0) {
    status = sup;
    return;
  }
  const std::string_view act = strlib::Trimmed(action);
  if (act == "Run+Acc") return;
  if (act == "Run+Equ+Upd") {
    EarthquakeDialog();
    return;
  }
  const RunKind* kind = nullptr;
  for (const RunKind& k : kKinds)
    if (act == k.action) kind = &k;
  if (kind == nullptr) {
    notika::MSGPUT("KCRUNC Action not implemented: $$$$$$$$$$$$$$$$$$$$$$$$");
    notika::MSGFTX(action);
    notika::MSGUSE(1);
    return;
  }

  int ist = 0;
  ::kolvanter::access::GTTXTR("Run", kcrunc.run.span(), ist);
  if (ist < 0) return StoreError(ist, status);
  if (ist == 1) {
    notika::MSGPUT("Run Name must be specified");
    notika::MSGUSE(1);
    status = 1;
    return;
  }
  kcrunc.run.assign(strlib::Upper(kcrunc.run.view()));
  if (dbx::FindByName(nam, kcrunc.run.view()) > 0) {
    notika::MSGPUT(" ");
    notika::MSGUSE(0);
    notika::MSGPUT("The run name you have given already exists. You cannot use it again.");
    notika::MSGPUT("To delete the run, use command: DELETE Code-Check-Results <run name>");
    notika::MSGPUT("To see what runs you already have, use command : PRINT RUN ");
    notika::MSGUSE(1);
    status = 1;
    return;
  }
  lorvix::XSGTXT("Txt", kcrunc.text.span(), ist);
  if (ist < 0) return StoreError(ist, status);

  if (kind->type == "EARTHQUAKE") {
    lorvix::XSGALT("GloDir", kcrunc.direction.span(), ist);
    Directions(kcrunc.direction.view());
  }
  const std::string_view run = kcrunc.run.view();
  std::int32_t st = 0;
  if (kind->members) {
    ::kolvanter::access::MEMFST(kcrunc.members.view(), st);
    ::kolvanter::access::MEMEND();
    ::kolvanter::access::MEMSET(kcrunc.members.view(), run, st);
  }
  if (kind->joints) {
    ::kolvanter::access::JNTFST(kcrunc.joints.view(), st);
    ::kolvanter::access::JNTEND();
    ::kolvanter::access::JNTSET(kcrunc.joints.view(), run, st);
  }
  if (kind->cases) {
    ::kolvanter::access::RESFST(kcrunc.cases.view(), st);
    ::kolvanter::access::RESEND();
    ::kolvanter::access::RESSET(kcrunc.cases.view(), run, st);
  }
  if (kind->modes) {
    ::kolvanter::access::GTTXTR("Mode", kcrunc.mode.span(), ist);
    if (ist < 0) return StoreError(ist, status);
    ::kolvanter::access::KSTMOD(kcrunc.mode.view(), 1, st);
    if (st >= 0) ::kolvanter::access::MODEND();
    ::kolvanter::access::MODSET(kcrunc.mode.view(), run, 1, st);
  }

  setlb::DACHTC("CHECK TYPE", kind->type);
  setlb::DACHTC("RUN NAME", run);
  setlb::DACHTC("RUN TEXT", kcrunc.text.view());
  setlb::DACHRC("THRESHOLD", 0.0f);
  runEnd = RunEnd{};
  RUNCHK();
  // The run has been handed over: the dialog closes whatever the run body
  // reported, and a description without a value does not keep it open.
  // A run that stopped before its end was not carried out: where no
  // terminal drives the session, the command file goes no further.
  status = runEnd.stopped && lorvix::LxTtyBatchRun() ? 1 : 0;
}

void CommandResetForTest() { kcrunc = KcruncState{}; }

}  // namespace kolvanter::runs
