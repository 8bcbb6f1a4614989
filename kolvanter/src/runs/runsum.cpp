// The summary that ends every member, cone, joint and fatigue check run:
// the usage records of the run ranked by their normalised key, the table
// of the highest usage factors with the conclusion per member (or joint),
// the ranking and the number of failures stored in the run record, the
// messages of the members that could not be checked, and the print
// command that shows the results.
//
// The usage records are written unsorted during the run; switching the
// key sorting on here sorts them once.  Afterwards the usage tables are
// empty again and sorted, ready for the next run.
//
// A run that stopped before its end (runEnd) is summed up over the usage
// records it wrote, but it concludes nothing about the rest: neither that
// every member passed nor why no usage was found; it says that it stopped
// and how far it came.  The run is not kept, so nothing is written to its
// record.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "ds/settings/setlb.h"
#include "ds/src/dsdyn.h"
#include "ds/src/dsrec.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/rowstore/rowstore.h"
#include "kolvanter/src/runs/memrun.h"
#include "kolvanter/src/runs/runs.h"
#include "kolvanter/src/runs/runsx.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "lorvix/tty/tty.h"

namespace kolvanter::runs {

namespace {

constexpr std::size_t kSumBatch = 10000;

struct SumUsage {
  dbx::Fld jnt, mem, res, rea, key, rec;
};
SumUsage SumUsageFields(std::string_view table) {
  const std::string t(table);
  return {dbx::Resolve(t + ".JNT"), dbx::Resolve(t + ".MEM"), dbx::Resolve(t + ".RES"),
          dbx::Resolve(t + ".REA"), dbx::Resolve(t + ".INT"), dbx::Resolve(t + ".REC")};
}

std::int32_t SumCount(const SumUsage& u) {
  std::int32_t n = 0;
  if (u.rea.ok()) ds::DSNREC(u.rea.tab, n);
  return n;
}

void SumSorting(const SumUsage& u, bool on) {
  if (u.key.ok()) ds::DSSORT(u.key.tab, u.key.fld, ds::JNONE, on ? ds::JSTON : ds::JSTOFF);
}

// The load case of record REC as the summary shows it: a run without load
// cases (the fatigue run) stores "$NONE" and shows "NONE".
std::string SumCaseName(const SumUsage& u, std::int32_t rec) {
  std::string res = dbx::GetText(u.res, rec, 8);
  if (strlib::EqualFixed(res, "$NONE")) res = strlib::Padded("NONE", 8);
  return res;
}

bool SumFailed(float uf) { return uf > 1.0f || std::isnan(uf); }

// Every record's key in storage order; the addresses of their rows into
// the run's list LIST (unless quiet).  A usage factor that is no number
// ranks as a failure and is told, unless its member is one of REFUSED,
// which the run told and listed already; the number of the other members
// or joints (names of field BY) that have such a record.
std::int32_t SumNormalise(const SumUsage& u, float umax, std::int32_t irun, std::string_view list, bool quiet,
                          const dbx::Fld& by, const std::set<std::string>& refused = {}) {
  std::set<std::string> notFinite;
  rowstore::RunList rows(list, kSumBatch);
  for (std::int32_t cur = -1;;) {
    ds::DSADAD(u.rea.tab, ds::JALLNX, cur);
    if (cur <= 0) break;
    const float uf = dbx::GetReal(u.rea, cur);
    if (!std::isfinite(uf) && !refused.contains(dbx::GetText(u.mem, cur, 8))) {
      notFinite.insert(dbx::GetText(by, cur, 8));
      notika::MSGPUT("Note: Member $$$$$$$$, load case $$$$$$$$, usage factor is not a number");
      notika::MSGFTX(dbx::GetText(u.mem, cur, 8));
      notika::MSGFTX(SumCaseName(u, cur));
      notika::MSGUSE(2);
    }
    dbx::PutInt(u.key, cur, rowstore::UsageKey(uf, umax));
    if (!quiet) rows.Add(irun, dbx::GetInt(u.rec, cur));
  }
  RunListTaken(rows.Flush(irun), rows.Kind());
  SumSorting(u, true);
  return static_cast<std::int32_t>(notFinite.size());
}

// The members (or joints) whose usage is not a number: their forces or
// stresses were not finite, so they could not be checked, and a run from
// a command file ends with the status of a command that failed.
void SumNotChecked(bool member, std::int32_t count) {
  if (count <= 0) return;
  notika::MSGPUT(" ");
  notika::MSGPUT(member ? "Members not checked, forces or stresses not finite: $$$$$$"
                        : "Joints not checked, forces or stresses not finite: $$$$$$");
  notika::MSGFIN(count);
  notika::MSGUSE(0);
  lorvix::LxTtyNoteFailure(2);
}

// The records from the highest key to the lowest.
template <class Visit>
void SumDescending(const SumUsage& u, Visit visit) {
  const std::int32_t n = SumCount(u);
  for (std::int32_t i = n; i >= 1; --i) {
    std::int32_t rec = -1;
    ds::DSADIX(u.key.tab, u.key.fld, ds::JNONE, i, rec);
    if (rec > 0) visit(rec);
  }
}

void SumMemberLine(std::string_view mem, std::string_view res, float uf, std::string_view concl) {
  notika::MSGPUT("|  $$$$$$$$   |  $$$$$$$$   | $$$$$.$$$   |  $$$$$$$$$$   |");
  notika::MSGFTX(mem);
  notika::MSGFTX(res);
  notika::MSGFRE(uf);
  notika::MSGFTX(concl);
  notika::MSGUSE(0);
}

void SumJointLine(std::string_view jnt, std::string_view mem, std::string_view res, float uf,
               std::string_view concl) {
  notika::MSGPUT("|  $$$$$$$$  $$$$$$$$  |  $$$$$$$$  | $$$$$.$$$  | $$$$$$$$$$ |");
  notika::MSGFTX(jnt);
  notika::MSGFTX(mem);
  notika::MSGFTX(res);
  notika::MSGFRE(uf);
  notika::MSGFTX(concl);
  notika::MSGUSE(0);
}

// The row of a member (or joint) whose forces or stresses were not
// finite, or whose damage was refused: its outcome text OUTCOME stands
// where the usage and the conclusion would, since there is no usage to
// show.
void SumNotFiniteLine(bool member, std::string_view jnt, std::string_view mem, std::string_view res,
                      std::string_view outcome = rowstore::kNotFiniteFailure) {
  const std::string told = strlib::Padded(std::string(outcome) + ", not checked", 25);
  if (member) {
    notika::MSGPUT("|  $$$$$$$$   |  $$$$$$$$   |  " + told + "  |");
  } else {
    notika::MSGPUT("|  $$$$$$$$  $$$$$$$$  |  $$$$$$$$  |" + told + "|");
    notika::MSGFTX(jnt);
  }
  notika::MSGFTX(mem);
  notika::MSGFTX(res);
  notika::MSGUSE(0);
}

void SumLines(std::initializer_list<std::string_view> lines) {
  for (std::string_view l : lines) notika::MSGPUT(l);
  notika::MSGUSE(0);
}

// The members (joints, in a joint run of KIND "JOINT") the run did not
// check for material or section data that no structure can have, counted
// from their entries in the run's message list MSGS.
void SumNotCheckedInvalid(std::string_view kind, const std::vector<std::string>& msgs) {
  const auto n = std::ranges::count_if(
      msgs, [](const std::string& e) { return e.find(kNotCheckedInvalid) != std::string::npos; });
  if (n == 0) return;
  notika::MSGPUT(" ");
  notika::MSGPUT(std::string(strlib::EqualFixed(kind, "JOINT") ? "Joints" : "Members") +
                 " not checked for invalid material or section data: $$$$$$");
  notika::MSGFIN(static_cast<int>(n));
  notika::MSGUSE(0);
}

// The members of the run's message list MSGS that the run did not check
// on an SN curve that a damage routine refused: their names, columns 8 to
// 15 of their entries (a member may have one for each curve).
std::set<std::string> SumRefusedMembers(const std::vector<std::string>& msgs) {
  std::set<std::string> names;
  for (const std::string& e : msgs)
    if (e.size() >= 15 && e.find(kNotCheckedRefused) == 15) names.insert(e.substr(7, 8));
  return names;
}

// Their count; a run from a command file ends with the status of a
// command that failed.
void SumNotCheckedRefused(const std::set<std::string>& refused) {
  if (refused.empty()) return;
  notika::MSGPUT(" ");
  notika::MSGPUT("Members not checked, SN curve refused: $$$$$$");
  notika::MSGFIN(static_cast<int>(refused.size()));
  notika::MSGUSE(0);
  lorvix::LxTtyNoteFailure(2);
}

// A run that stopped early: how many objects it checked to their end.
// A run from a command file has been told to end with the status of a
// command that failed where it stopped.
void SumStopped() {
  if (!runEnd.stopped) return;
  notika::MSGPUT(" ");
  notika::MSGPUT("The code check stopped before its end: no conclusion for the run");
  notika::MSGPUT(std::string(runEnd.noun) + " checked before it stopped: $$$$$$");
  notika::MSGFIN(runEnd.checked);
  notika::MSGUSE(0);
}

struct SumTop {
  bool seen = false;
  std::string jnt, mem, res;
  float uf = 0.0f;
};

}  // namespace

void RUNSUM(std::string_view kind, std::int32_t irun, float& umax, std::int32_t quietFlag) {
  const bool quiet = strlib::IsTrue(quietFlag);
  const bool member = strlib::EqualFixed(kind, "MEMBER");
  strlib::FText<8> runName;
  strlib::FText<16> chkType;
  setlb::DAGETC("RUN NAME", runName.span());
  setlb::DAGETC("CHECK TYPE", chkType.span());
  std::int32_t failures = 0;
  if (umax == 0.0f) umax = 100.0f;

  if (member) {
    SumLines({" ", "----------------------------------------------------------",
           "|         H I G H E S T  U S A G E  F A C T O R S         |"});
    SumLines({"|---------------------------------------------------------|",
           "|   Member         Worst        Usage        Conclusion   |",
           "|                 Loadcase      Factor                    |",
           "|---------------------------------------------------------|"});
  } else if (!quiet) {
    SumLines({" ", "--------------------------------------------------------------",
           "|  H I G H E S T  U S A G E  F A C T O R S  P E R  J O I N T  |"});
    SumLines({"|-------------------------------------------------------------|",
           "|   Joint      Brace      Worst        Usage       Conclusion |",
           "|                        Loadcase      Factor                 |",
           "|-------------------------------------------------------------|"});
  }

  const auto msgs = dbx::GetDynTexts(dbx::Resolve("RUN.MSG"), irun, 60);
  const std::set<std::string> refused = member ? SumRefusedMembers(msgs) : std::set<std::string>{};
  const SumUsage use = SumUsageFields("USE");
  const bool any = SumCount(use) > 0;
  const bool stopped = runEnd.stopped;
  if (!any && stopped) {
    SumSorting(use, true);
  } else if (!any) {
    notika::MSGPUT(" ");
    const std::string_view t = chkType.view();
    if (strlib::EqualFixed(t, "STABILITY")) {
      notika::MSGPUT("Each member checked for each loadcase is under axial tension");
      notika::MSGPUT("and Stability usage factors were not necessary to compute");
    } else if (strlib::EqualFixed(t, "HYDROSTATIC")) {
      notika::MSGPUT("Each member checked is under zero hydrostatic pressure and ");
      notika::MSGPUT("hydrostatic usage factors were not necessary to compute");
    } else if (strlib::EqualFixed(t, "PUNCH")) {
      notika::MSGPUT("There are no braces at each of the joints checked and Punch");
      notika::MSGPUT("check was not performed. See command PRINT CHORD-AND-BRACE");
    } else if (strlib::EqualFixed(t, "FATIGUE")) {
      notika::MSGPUT("Each member checked has zero damage and fatigue lifes are  ");
      notika::MSGPUT("infinite. Are you sure your Wave/SN/Scf data are correct?");
    }
    notika::MSGUSE(0);
    SumSorting(use, true);
  } else {
    const bool unlisted = quiet || stopped;
    const std::int32_t notChecked =
        SumNormalise(use, umax, irun, "WST", unlisted, member ? use.mem : use.jnt, refused);
    rowstore::RunList ranked("RWS", kSumBatch);
    SumTop top;
    if (member) {
      SumDescending(use, [&](std::int32_t rec) {
        const std::string mem = dbx::GetText(use.mem, rec, 8), res = SumCaseName(use, rec);
        const float uf = dbx::GetReal(use.rea, rec);
        if (!std::isfinite(uf)) {
          ++failures;
          SumNotFiniteLine(true, "", mem, res,
                           refused.contains(mem) ? rowstore::kRefusedFailure : rowstore::kNotFiniteFailure);
        } else if (uf < 0.0f) {
          ++failures;
          notika::MSGPUT("|  $$$$$$$$   |  $$$$$$$$   | ** Euler stress exceeded ** |");
          notika::MSGFTX(mem);
          notika::MSGFTX(res);
          notika::MSGUSE(0);
        } else if (SumFailed(uf)) {
          ++failures;
          SumMemberLine(mem, res, uf, "** Fail **");
        }
        if (!top.seen) top = {true, "", mem, res, uf};
        if (!stopped) ranked.Add(irun, dbx::GetInt(use.rec, rec));
      });
      RunListTaken(ranked.Flush(irun), ranked.Kind());
      ds::DECLTB(use.rea.tab);
      if (failures == 0) SumMemberLine(top.mem, top.res, top.uf, "   Pass");
      SumLines({"|---------------------------------------------------------|"});
      if (failures == 0 && !runEnd.stopped)
        SumLines({" ", "All members that have been checked have passed the Code check"});
      SumNotChecked(true, notChecked);
    } else {
      SumDescending(use, [&](std::int32_t rec) {
        const std::string jnt = dbx::GetText(use.jnt, rec, 8), mem = dbx::GetText(use.mem, rec, 8),
                          res = SumCaseName(use, rec);
        const float uf = dbx::GetReal(use.rea, rec);
        if (!std::isfinite(uf)) {
          ++failures;
          if (!quiet) SumNotFiniteLine(false, jnt, mem, res);
        } else if (SumFailed(uf)) {
          ++failures;
          if (!quiet) SumJointLine(jnt, mem, res, uf, "** Fail **");
        }
        if (!top.seen) top = {true, jnt, mem, res, uf};
        if (!stopped) ranked.Add(irun, dbx::GetInt(use.rec, rec));
      });
      RunListTaken(ranked.Flush(irun), ranked.Kind());
      ds::DECLTB(use.rea.tab);
      if (!quiet) {
        if (failures == 0) SumJointLine(top.jnt, top.mem, top.res, top.uf, "   Pass");
        SumLines({"|-------------------------------------------------------------|"});
        if (failures == 0 && !runEnd.stopped)
          SumLines({" ", "All Joints that have been checked have passed the Code check"});
      }
      SumNotChecked(false, notChecked);
      const SumUsage usb = SumUsageFields("USB");
      if (SumCount(usb) > 0) {
        SumNormalise(usb, umax, irun, "WSB", unlisted, usb.jnt);
        rowstore::RunList braces("BWS", kSumBatch);
        SumDescending(usb, [&](std::int32_t rec) {
          if (!stopped) braces.Add(irun, dbx::GetInt(usb.rec, rec));
        });
        RunListTaken(braces.Flush(irun), braces.Kind());
        ds::DECLTB(usb.rea.tab);
      } else {
        SumSorting(usb, true);
      }
    }
    if (!unlisted) dbx::PutInt(dbx::Resolve("RUN.NFL"), irun, failures);
  }
  SumStopped();

  for (std::size_t k = 0; k < msgs.size(); ++k) {
    if (k == 0) SumLines({" "});
    SumLines({msgs[k]});
  }
  SumNotCheckedInvalid(kind, msgs);
  SumNotCheckedRefused(refused);
  if (quiet || stopped) return;
  notika::MSGPUT(" ");
  notika::MSGPUT("To print the results from the Run $$$$$$$$, use command:");
  notika::MSGFTX(runName.view());
  if (strlib::EqualFixed(chkType.view(), "FATIGUE"))
    notika::MSGPUT("PRINT FATIGUE-CHECK-RESULTS <run name> and select sorting");
  else
    notika::MSGPUT("PRINT CODE-CHECK-RESULTS <run name> and select sorting method");
  notika::MSGPUT(" ");
  notika::MSGUSE(0);
}

}  // namespace kolvanter::runs
