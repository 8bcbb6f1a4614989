// The dispatch of a run by its check type and the run record: the head of
// a RUN record written when a run body creates its run, and read back by
// every command that works on runs.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "ds/settings/setlb.h"
#include "ds/src/dsdyn.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/rowstore/rowstore.h"
#include "kolvanter/src/runs/runs.h"
#include "kolvanter/src/runs/runsx.h"
#include "kolvanter/src/session/kvunit.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "lorvix/tty/tty.h"

namespace kolvanter::runs {

namespace {

// Starts the run body that belongs to the current check type, and writes or looks up the RUN
// record that body works with. RUNCHK only chooses; the code-check body calls GTRUN with "PUT" and
// goes on only when it gets a positive record address. The field handles in runFields are shared
// by both directions of GTRUN. The helpers after it turn storage that ran out into runEnd.stopped,
// which outlasts the call and which the run body and the summary test afterwards.
struct RunFields {
  dbx::Cached nam{"RUN.NAM"}, txt{"RUN.TXT"}, cod{"RUN.COD"}, typ{"RUN.TYP"}, lsn{"RUN.LSN"},
      str{"RUN.STR"}, key{"RUN.KEY"};
};
RunFields runFields;

enum class RunClass : int { None = 0, CodeCheck = 1, Fatigue = 2, Earthquake = 3, Wind = 4 };

struct ClassOf {
  std::string_view type;
  RunClass cls;
};
// Six types share one body: RUNCCK reads the setting again and splits them into member, cone and
// joint checks, so a new code-check type needs an entry here and a class there.
constexpr std::array<ClassOf, 9> kClasses{{{"YIELD", RunClass::CodeCheck},
                                           {"STABILITY", RunClass::CodeCheck},
                                           {"MEMBER", RunClass::CodeCheck},
                                           {"CONE", RunClass::CodeCheck},
                                           {"HYDROSTATIC", RunClass::CodeCheck},
                                           {"PUNCH", RunClass::CodeCheck},
                                           {"FATIGUE", RunClass::Fatigue},
                                           {"EARTHQUAKE", RunClass::Earthquake},
                                           {"WINDFATIGUE", RunClass::Wind}}};

// The text of field F of record REC into OUT (its first characters when OUT
// is shorter).
void ReadInto(const dbx::Fld& f, std::int32_t rec, std::span<char> out, std::size_t len) {
  strlib::AssignPadded(out, dbx::GetText(f, rec, len));
}

// A view on the caller's buffer, not a copy: it has the full declared length, trailing blanks
// included, and must not outlive the buffer.
std::string_view View(std::span<char> s) { return {s.data(), s.size()}; }

}  // namespace

void RUNCHK() {
  strlib::FText<16> type;
  setlb::DAGETC("CHECK TYPE", type.span());
  RunClass cls = RunClass::None;
  // The type names differ from each other, so at most one entry matches; without a match cls stays
  // None and the switch falls through to the message.
  for (const ClassOf& c : kClasses)
    if (strlib::EqualFixed(type.view(), c.type)) cls = c.cls;

  switch (cls) {
    case RunClass::CodeCheck: runBodies.codeCheck(); return;
    case RunClass::Fatigue: runBodies.fatigue(); return;
    case RunClass::Earthquake: runBodies.earthquake(); return;
    case RunClass::Wind: runBodies.windFatigue(); return;
    case RunClass::None: break;
  }
  notika::MSGPUT(" ");
  notika::MSGPUT("Programming error, Sorry!");
  notika::MSGPUT("Call from routine RUNCHK");
  notika::MSGPUT("Invalid Check type $$$$$$$$$$ ");
  notika::MSGFTX(type.view());
  notika::MSGUSE(0);
}

void GTRUN(std::string_view option, std::span<char> name, std::span<char> text,
           std::span<char> code, std::span<char> type, std::span<char> loadset, float& strlim,
           std::int32_t& irec) {
  RunFields& h = runFields;
  const dbx::Fld &nam = h.nam.get(), &txt = h.txt.get(), &cod = h.cod.get(), &typ = h.typ.get(),
                 &lsn = h.lsn.get(), &str = h.str.get(), &key = h.key.get();
  // An own copy, taken before the read branch overwrites the name buffer.
  const std::string runName = strlib::Padded(View(name), 8);

  if (strlib::EqualFixed(option, "PUT")) {
    // A run name is unique while its run exists: a second record of the
    // same name would hide the first from every look-up and be deleted in
    // its place.
    if (dbx::FindByName(nam, runName) > 0) {
      irec = -1;
      notika::MSGPUT("Run $$$$$$$$ already exists, cannot create.");
      notika::MSGFTX(runName);
      notika::MSGUSE(1);
      return;
    }
    // Both results are preset so that the test below catches a failure told by status as well as
    // one that leaves no positive address.
    std::int32_t st = 0;
    irec = -1;
    ds::DERECN(nam.tab, irec, st);
    if (st != 0 || irec <= 0) {
      // The database has told what it lacks; the user is told what it
      // means for the run and how to make room.
      irec = -1;
      notika::MSGPUT("Run $$$$$$$$ cannot be created: the database has no room for its record");
      notika::MSGFTX(runName);
      notika::MSGPUT("To make room, delete runs no longer needed (DELETE CODE-CHECK-RESULTS)");
      notika::MSGUSE(2);
      // RUNCCK returns on the address -1 before it looks at runEnd, so it does not try to delete a
      // run that has no record.
      RunStopped();
      return;
    }
    // The widths 8, 72 and 16 must agree with those of the read branch below.
    dbx::PutText(nam, irec, runName, 8);
    dbx::PutText(txt, irec, View(text), 72);
    dbx::PutText(cod, irec, View(code), 16);
    dbx::PutText(typ, irec, View(type), 16);
    dbx::PutText(lsn, irec, View(loadset), 16);
    dbx::PutReal(str, irec, strlim);
    dbx::PutInt(key, irec, ::kolvanter::session::kvunit.isess);
    std::int32_t ctb = 0;
    rowstore::CTBDEF(runName, strlib::Padded(View(code), 16), strlib::Padded(View(type), 16), ctb);
    return;
  }

  // Every option other than "PUT" ends up here.
  irec = dbx::FindByName(nam, runName);
  if (irec <= 0) {
    irec = -1;
    return;
  }
  ReadInto(nam, irec, name, 8);
  ReadInto(txt, irec, text, 72);
  ReadInto(cod, irec, code, 16);
  ReadInto(typ, irec, type, 16);
  ReadInto(lsn, irec, loadset, 16);
  strlim = dbx::GetReal(str, irec);
}

void RunStopped() {
  runEnd.stopped = true;
  lorvix::LxTtyNoteFailure(2);
}

bool RunListTaken(bool taken, std::string_view kind) {
  if (taken) return true;
  constexpr std::array<std::array<std::string_view, 2>, 8> kWords{{{"RES", "result rows"},
                                                                   {"MEM", "members"},
                                                                   {"LCS", "load cases"},
                                                                   {"WST", "usage rows"},
                                                                   {"RWS", "ranked rows"},
                                                                   {"WSB", "brace usage rows"},
                                                                   {"BWS", "ranked brace rows"},
                                                                   {"MSG", "messages"}}};
  // A kind missing from the table is told by its own code; "WST" gives "list of usage rows".
  std::string_view words = kind;
  for (const auto& w : kWords)
    if (strlib::EqualFixed(kind, w[0])) words = w[1];
  // Tested before RunStopped sets the flag; the other way round the message would never appear.
  // Later refusals in the same run stay silent.
  if (!runEnd.stopped) {
    notika::MSGPUT("The database could not take the run's list of " + std::string(words));
    notika::MSGPUT("The run stops here: it is not complete");
    notika::MSGUSE(2);
  }
  RunStopped();
  return false;
}

bool RunHasStopped(bool& full, std::span<rowstore::RunList* const> lists) {
  // Ends at the first refused list, so one list at most is told per call.
  for (const rowstore::RunList* list : lists)
    if (!RunListTaken(!list->Refused(), list->Kind())) break;
  // FULL is only ever set here, never cleared: a caller that comes in with it true gets true back
  // even when the run has not stopped.
  if (runEnd.stopped) full = true;
  return full;
}

bool RunListsWritten(bool& full, std::int32_t irun, std::span<rowstore::RunList* const> lists) {
  // The first Flush that fails leaves the lists after it unwritten.
  if (!RunHasStopped(full, lists))
    for (rowstore::RunList* list : lists)
      if (!list->Flush(irun)) break;
  // Asked a second time because a list may be refused only while it is flushed. When the first
  // call already ended the run, this one repeats the answer without a second message.
  return !RunHasStopped(full, lists);
}

// Fresh handles are looked up again at their next use; the installed runBodies are left as they
// are.
void RunResetForTest() {
  runFields = RunFields{};
  runEnd = RunEnd{};
}

}  // namespace kolvanter::runs
