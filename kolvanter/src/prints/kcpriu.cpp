// The Code Check Results and Fatigue Check Results dialogs of the Print
// and Display menus.  Opening a dialog proposes a run; accepting a print
// dialog checks the sorting options against the run's check type and hands
// the run's stored result rows, in the order the priority asks for, to the
// member, punching or joint fatigue result print.
//
// Every list of record addresses of the run is read in stretches of
// kStretch entries, so that no list is cut and none overruns a buffer.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ds/settings/setlb.h"
#include "ds/src/dsdyn.h"
#include "ds/src/dsjjjj.h"
#include "ds/src/dsrec.h"
#include "kolvanter/src/access/access.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/prints/prints.h"
#include "kolvanter/src/prints/printsx.h"
#include "kolvanter/src/runs/runs.h"
#include "kolvanter/src/session/kvmsg.h"
#include "kolvanter/src/session/kvpara.h"
#include "kolvanter/src/session/kvprog.h"
#include "kolvanter/src/session/session.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "lorvix/cbk/store.h"

namespace kolvanter::prints {

namespace {

// Largest number of entries read at a time. A shorter stretch also tells the readers that the list
// has ended, so Stretch must return full ones up to the last.
constexpr std::int32_t kStretch = 10000;
constexpr std::string_view kCurrent = "        ";

// The lists of a run belong together by position. In a fatigue run, entry i of res is the row of
// member i of mem; in the other member checks, res holds one row per member and load case, with
// the cases of lcs running fastest.
struct RunFields {
  dbx::Cached nam{"RUN.NAM"}, res{"RUN.RES"}, mem{"RUN.MEM"}, lcs{"RUN.LCS"}, rws{"RUN.RWS"},
      wst{"RUN.WST"}, bws{"RUN.BWS"}, wsb{"RUN.WSB"}, jntMem{"JNT.MEM"};
};
RunFields runFields;

// The head of a run as GTRUN gives it.
struct RunHead {
  // The name goes in as the key and the same buffer is handed to GTRUN with the others. The record
  // number stays -1 unless GTRUN sets it.
  strlib::FText<8> name;
  strlib::FText<72> text;
  strlib::FText<16> code, type, loadset;
  std::int32_t rec = -1;
};

RunHead ReadRun(std::string_view name) {
  RunHead h;
  h.name.assign(name);
  float strlim = 0.0f;
  runs::GTRUN("GET", h.name.span(), h.text.span(), h.code.span(), h.type.span(),
              h.loadset.span(), strlim, h.rec);
  return h;
}

// Shared end for a negative dialog status: the number is reported and istat is set, after which
// the callers return without printing.
void StoreError(int ist, int& istat) {
  notika::MSGPUT("KCPRIU Error from Lorvix  STATUS: $$$$$$$$");
  notika::MSGFIN(ist);
  notika::MSGUSE(2);
  istat = 1;
}

// Proposes the first run whose check type is (FATIGUE true) or is not
// "FATIGUE".
void Propose(bool fatigue, int& istat) {
  // The walk starts from -1 and steps through the run records until the address is no longer
  // positive. The first run of the wanted kind ends it, so later ones are not looked at.
  const dbx::Fld nam = runFields.nam.get();
  std::int32_t cur = -1;
  for (;;) {
    ds::DSADAD(nam.tab, ds::JALLNX, cur);
    if (cur <= 0) break;
    const RunHead h = ReadRun(dbx::GetText(nam, cur, 8));
    if (strlib::EqualFixed(h.type.view(), "FATIGUE") == fatigue) {
      int ist = 0;
      lorvix::XSPTXT("RunNam", dbx::GetText(nam, cur, 8), ist);
      if (ist < 0) return StoreError(ist, istat);
      istat = ist;
      return;
    }
  }
  // Reached only when the walk found no run of the wanted kind; the RunNam field is then left as
  // it was.
  notika::MSGPUT(fatigue ? "No Fatigue Check Results exist." : "No Code Check Results exist.");
  notika::MSGUSE(1);
  istat = 1;
}

// ---- messages ------------------------------------------------------------------------
void MemberSorting(std::string_view type) {
  notika::MSGPUT(" ");
  notika::MSGPUT("You have requested a print of member $$$$$$$$$ check results");
  notika::MSGFTX(type);
  notika::MSGPUT("Your sorting method is incompatible with your results. Please");
  notika::MSGPUT("use option WORST-LOADCASE or SELECTED-MEMBERS-AND-LOADCASES");
  notika::MSGUSE(0);
  session::Say({"or MEMBER-AND-WORST-LOADCASE "}, 0);
  session::Say({"You may also find the command: PRINT RUN very useful", " "}, 0);
}

void JointSorting(std::string_view type) {
  notika::MSGPUT(" ");
  notika::MSGPUT("You have requested a print of joint");
  notika::MSGADT(1, strlib::Trimmed(type));
  notika::MSGPUT("check results. Your sorting method");
  notika::MSGPUT("is incompatible with your results.");
  session::Say({"Use one of the following options:", "WORST-LOADCASE", "JOINT-AND-WORST-LOADCASE",
         "BRACES-AND-WORST-LOADCASE", "WORST-LOADCASE-ALL-BRACES",
         "SELECTED-JOINTS-AND-LOADCASES"},
        0);
  notika::MSGPUT(" ");
  notika::MSGPUT("You may also find the command:");
  notika::MSGADT(1, "PRINT RUN very useful");
  notika::MSGPUT(" ");
  notika::MSGUSE(0);
}

void FatigueInCodeCheck(std::string_view type) {
  notika::MSGPUT(" ");
  notika::MSGPUT("You have requested a print of member $$$$$$$ check results");
  notika::MSGFTX(type);
  session::Say({"Please use command : PRINT FATIGUE-CHECK-RESULTS",
         "You may also find the command: PRINT RUN very useful", " "},
        0);
}

void FatigueSorting(std::string_view type) {
  notika::MSGPUT(" ");
  notika::MSGPUT("You have requested a print of member $$$$$$$ check results");
  notika::MSGFTX(type);
  session::Say({"use option WORST-USAGE-FACTOR or SELECTED-MEMBERS"}, 0);
}

void EarthquakeRun(std::string_view type) {
  notika::MSGPUT(" ");
  notika::MSGPUT("You have requested a print of member $$$$$$$$$$ check results");
  notika::MSGFTX(type);
  notika::MSGPUT("This PRINT command is incompatible with your results. Please");
  notika::MSGUSE(0);
  session::Say({"use options PRINT DISPLACEMENTS or", "                  FORCES or",
         "                  VELOCITIES or", "                  ACCELERATIONS",
         "You may also find the command: PRINT RUN very useful"},
        0);
  session::Say({" "}, 0);
}

// Shown before the prints that are filtered by the current selection, so that a result missing
// from the listing is not taken for one missing from the run.
void SelectionNote(bool joints) {
  if (joints)
    session::Say({"Only the JOINTSs that are within your current JOINT selection",
           "and that have results will be presented.",
           "Use the command SELECT JOINT ALL in advance be sure that all",
           "results from the run is presented."},
          1);
  else
    session::Say({"Only the MEMBERs that are within your current MEMBER selection",
           "and that have results will be presented.",
           "Use the command SELECT MEMBER ALL in advance be sure that all",
           "results from the run is presented."},
          1);
}

// ---- the run's lists -----------------------------------------------------------------
// Entries FIRST to FIRST + kStretch - 1 (1-based) of list F of run IRUN.
// None at or past the end of the list: the database refuses such a read.
std::vector<std::int32_t> Stretch(const dbx::Fld& f, std::int32_t irun, std::int32_t first) {
  // The length is asked for first because both the refusal below and the size of the buffer depend
  // on it.
  std::int32_t count = 0;
  ds::DEDYNV(f.tab, irun, f.fld, count);
  if (first < 1 || first > count) return {};
  // The last stretch is cut to what remains: with 12000 entries, first = 10001 gives n = 2000.
  std::int32_t n = std::min(kStretch, count - first + 1);
  std::vector<std::int32_t> v(static_cast<std::size_t>(n), 0);
  ds::DEDYIA(ds::JGET, f.tab, irun, f.fld, first, n, v);
  // The vector follows n as it stands after the read, held to 0 to kStretch, so a negative count
  // yields an empty stretch rather than a huge size.
  v.resize(static_cast<std::size_t>(std::clamp(n, 0, kStretch)));
  return v;
}

// The whole list, read stretch by stretch.
std::vector<std::int32_t> WholeList(const dbx::Fld& f, std::int32_t irun) {
  // A list of 25000 comes as 10000, 10000 and 5000, and the short part ends the loop. One of
  // exactly 20000 needs a third read, which Stretch answers with an empty part.
  std::vector<std::int32_t> all;
  for (std::int32_t first = 1;; first += kStretch) {
    const std::vector<std::int32_t> part = Stretch(f, irun, first);
    all.insert(all.end(), part.begin(), part.end());
    if (static_cast<std::int32_t>(part.size()) < kStretch) return all;
  }
}

// Index of the first match at or after from, or -1. A from beyond the end is cut to the list's
// size, so the search range is then empty instead of invalid.
std::int32_t IndexOf(const std::vector<std::int32_t>& list, std::int32_t rec, std::size_t from = 0) {
  const auto it = std::find(list.begin() + static_cast<std::ptrdiff_t>(std::min(from, list.size())),
                            list.end(), rec);
  return it == list.end() ? -1 : static_cast<std::int32_t>(it - list.begin());
}

// The options of one accept.
struct Options {
  // Limits are filled by the kind of range: ABOVE and BELOW use only the first, BETWEEN uses both
  // as minimum and maximum. The priority starts as the dialog's text and is replaced by a short
  // code before the prints compare it.
  RunHead run;
  strlib::FText<7> format, range;
  strlib::FText<32> priority, jointPriority;
  strlib::FText<16> kind;
  std::array<float, 2> limits{};
};

// ---- member print ----------------------------------------------------------------------
// The rows of the member print; false when the print was stopped.
struct MemberPrint {
  // Held by reference, so the Options of the accept must outlive this object; Accept creates it
  // and runs it in one statement.
  const Options& o;
  bool element;
  int stop = 0;

  // Mode 1 opens the print, 2 gives a row, 4 gives a row when member summaries are on, 5 follows a
  // member's rows and 3 closes. Member and load case are passed as copies, so a change made by the
  // print routine does not reach the caller's loop variables.
  bool Call(int mode, std::int32_t member, std::int32_t loadcase, std::int32_t row) {
    std::int32_t m = member, l = loadcase;
    printRoutines.prtmcr(mode, o.format.view(), o.priority.view(), o.range.view(), o.limits,
                         o.run.name.view(), o.run.code.view(), o.run.type.view(), m, l, row, stop);
    return stop == 0;
  }
  void Summary(int mode) { printRoutines.wstuse(mode, stop); }

  // Every entry of a worst list, stretch by stretch; each stretch is given
  // under a fresh member walk on the current selection, which the print
  // tests each row's member against.
  void Worst(const dbx::Fld& list) {
    for (std::int32_t first = 1;; first += kStretch) {
      const std::vector<std::int32_t> part = Stretch(list, o.run.rec, first);
      // Covers both an empty list and one whose length is a multiple of kStretch, before a member
      // walk is opened that would have no rows.
      if (part.empty()) return;
      std::int32_t st = 0;
      access::MEMFST(kCurrent, st);
      bool going = true;
      for (std::int32_t row : part)
        if (!(going = Call(2, 0, 0, row))) break;
      // The break above leaves only the row loop, so the walk is closed here for a stopped print
      // too; the stop is acted on afterwards.
      access::MEMEND();
      if (!going || static_cast<std::int32_t>(part.size()) < kStretch) return;
    }
  }

  // The member at index I of the run's list under every selected load case
  // of the run.
  bool MemberRows(const std::vector<std::int32_t>& members, std::int32_t i,
                  std::vector<std::int32_t>& cases, bool& casesRead,
                  const std::vector<std::int32_t>& rows, std::int32_t sum) {
    // Summaries need both the element print and a positive RESULT PRINT SUM. Mode 1 of the summary
    // comes before the first row of the member, and the rows then go out with mode 4 instead of 2.
    const bool summary = element && sum > 0;
    if (summary) Summary(1);
    // The load cases are the same for every member of the run, so the first member reads them and
    // the others reuse them. The flag, not the list's size, records the read, so an empty list is
    // not read again.
    if (!casesRead) {
      cases = WholeList(runFields.lcs.get(), o.run.rec);
      casesRead = true;
    }
    const std::int32_t nl = static_cast<std::int32_t>(cases.size());
    std::int32_t st = 0, lc = -1;
    access::RESFST(kCurrent, st);
    bool going = st >= 0;
    for (access::RESNXT(lc); going && lc > 0; access::RESNXT(lc)) {
      // A selected load case that the run did not check has no place in its list and is passed
      // over.
      const std::int32_t j = IndexOf(cases, lc);
      if (j < 0) continue;
      // Rows lie member by member, each with nl load cases. With nl = 3, member index 2 and case
      // index 1 give 2 * 3 + 1 = 7. The order of cases must therefore stay as stored in the run;
      // sorting it would pick other rows.
      const std::size_t at = static_cast<std::size_t>(i) * static_cast<std::size_t>(nl) +
                             static_cast<std::size_t>(j);
      // A result list shorter than members times cases leaves the missing combinations out instead
      // of reading past its end.
      if (at >= rows.size()) continue;
      going = Call(summary ? 4 : 2, members[static_cast<std::size_t>(i)], lc, rows[at]);
    }
    access::RESEND();
    // False ends the whole member walk in Selected, not just this member; it comes from a stopped
    // print or from a load case selection that could not be opened.
    if (!going) return false;
    if (element) {
      if (sum == 2) Summary(3);
      if (sum > 0) return Call(5, members[static_cast<std::size_t>(i)], 0, 0);
    }
    return true;
  }

  void Selected(bool fatigue) {
    std::int32_t sum = 0;
    // A fatigue print leaves the sum at 0, as its rows do not pass through MemberRows.
    if (!fatigue) setlb::DAGEIC("RESULT PRINT SUM", sum);
    std::int32_t st = 0, mem = -1;
    access::MEMFST(kCurrent, st);
    if (st < 0) return;
    // A long print shows its progress member by member, as the runs do.
    session::ProgressBeginSelection("members", "MEMBERS SO FAR");
    // Ends the progress display on every return from here on, including the early one after a
    // stop. The return above comes before the display is begun, so it needs no end.
    const struct Ended {
      ~Ended() { session::ProgressEnd(); }
    } ended;
    const std::vector<std::int32_t> members = WholeList(runFields.mem.get(), o.run.rec);
    const std::vector<std::int32_t> rows = WholeList(runFields.res.get(), o.run.rec);
    std::vector<std::int32_t> cases;
    bool casesRead = false;
    const bool cone = strlib::EqualFixed(o.run.type.view(), "CONE");
    for (access::MEMNXT(mem); mem > 0; access::MEMNXT(mem)) {
      session::ProgressStep();
      // A selected member that the run does not hold gives -1 and prints nothing, though it still
      // counts as a progress step.
      std::int32_t i = IndexOf(members, mem);
      while (i >= 0) {
        bool going = true;
        // Fatigue results are not split by load case: the member's own index finds its single row,
        // and 1 is passed as the load case.
        if (fatigue) {
          if (static_cast<std::size_t>(i) < rows.size())
            going = Call(2, mem, 1, rows[static_cast<std::size_t>(i)]);
        } else {
          going = MemberRows(members, i, cases, casesRead, rows, sum);
        }
        if (!going) {
          access::MEMEND();
          return;
        }
        // A cone run holds a member twice, at neighbouring places.
        const std::size_t next = static_cast<std::size_t>(i) + 1;
        // With members 7, 9, 9, 12 in a cone run, member 9 is printed from index 1, then from
        // index 2, and 12 at index 3 ends it. In other run types only the first place is used.
        i = cone && next < members.size() && members[next] == mem ? static_cast<std::int32_t>(next)
                                                                   : -1;
      }
    }
    access::MEMEND();
  }

  void Run() {
    // A print refused or stopped at its opening is still closed, so mode 3 follows mode 1 on every
    // path through Run.
    if (!Call(1, 0, 0, 0)) return End();
    const std::string_view p = strlib::Trimmed(o.priority.view());
    if (p == "MEL" || p == "MWL") SelectionNote(false);
    // MEL and FEL walk the selected members and look up their rows; MWL and MWS take the rows in
    // the order of the run's stored lists. MWL serves code checks and fatigue alike.
    if (p == "MEL") Selected(false);
    else if (p == "FEL") Selected(true);
    else if (p == "MWL") Worst(runFields.rws.get());
    else if (p == "MWS") Worst(runFields.wst.get());
    End();
  }
  void End() { Call(3, 0, 0, 0); }
};

// ---- punching and joint fatigue prints ---------------------------------------------------
void PunchResults(const Options& o) {
  // The three numbers after the mode depend on the priority: for JEL they are joint, member and
  // load case, for the worst lists a row followed by two zeros.
  int stop = 0;
  const auto call = [&](int mode, std::int32_t a, std::int32_t b, std::int32_t c) {
    printRoutines.prtjcr(mode, o.format.view(), o.priority.view(), o.range.view(), o.limits,
                         o.run.name.view(), o.run.code.view(), a, b, c, stop);
    return stop == 0;
  };
  const std::string_view p = strlib::Trimmed(o.priority.view());
  if (call(1, 0, 0, 0)) {
    if (p == "JEL" || p == "JWL") SelectionNote(true);
    if (p == "JEL") {
      std::int32_t st = 0, jnt = -1;
      access::JNTFST(kCurrent, st);
      const dbx::Fld jm = runFields.jntMem.get();
      bool going = st >= 0;
      for (access::JNTNXT(jnt); going && jnt > 0; access::JNTNXT(jnt)) {
        // Places of the joint's member list that are not positive are skipped. Unlike the member
        // print, this one looks up no result row: joint, member and load case go to the print
        // routine as they are.
        for (std::int32_t mem : dbx::GetInts(jm, jnt, session::kMaxJointMembers)) {
          if (mem <= 0) continue;
          std::int32_t rst = 0, lc = -1;
          access::RESFST(kCurrent, rst);
          for (access::RESNXT(lc); going && lc > 0; access::RESNXT(lc))
            going = call(2, jnt, mem, lc);
          // Closed before the test for a stop, because a new load case walk is opened for the next
          // member and must not be left open when the loop is broken off.
          access::RESEND();
          if (!going) break;
        }
      }
      access::JNTEND();
    } else {
      RunFields& f = runFields;
      // A priority that is none of the four leaves the pointer null; the row list is then empty
      // and the print is only opened and closed.
      dbx::Cached* list = p == "JWL"   ? &f.rws
                                : p == "JWS" ? &f.wst
                                : p == "BWL" ? &f.bws
                                : p == "BWS" ? &f.wsb
                                             : nullptr;
      // The joint worst lists are read whole, stretch by stretch.
      const std::vector<std::int32_t> rows =
          list != nullptr ? WholeList(list->get(), o.run.rec) : std::vector<std::int32_t>{};
      if (!rows.empty()) {
        std::int32_t st = 0;
        // This walk is opened for the time the rows are handed over and is not stepped here; the
        // order of the output is that of the stored list.
        access::JNTFST(kCurrent, st);
        for (std::int32_t row : rows)
          if (!call(2, row, 0, 0)) break;
        access::JNTEND();
      }
    }
  }
  call(3, 0, 0, 0);
}

void JointFatiguePrint(const Options& o) {
  int stop = 0;
  const auto call = [&](int mode, std::int32_t jnt, std::int32_t brace, std::int32_t chord,
                        std::int32_t count, std::int32_t row) {
    printRoutines.prtjfa(mode, o.format.view(), o.priority.view(), o.range.view(), o.limits,
                         o.run.name.view(), jnt, brace, chord, count, row, stop);
    return stop == 0;
  };
  if (call(1, 0, 0, 0, 0, 0) && strlib::EqualFixed(o.priority.view(), "FEL")) {
    const std::vector<std::int32_t> members = WholeList(runFields.mem.get(), o.run.rec);
    const std::vector<std::int32_t> rows = WholeList(runFields.res.get(), o.run.rec);
    std::int32_t st = 0, jnt = -1;
    access::JNTFST(kCurrent, st);
    bool going = st >= 0;
    for (access::JNTNXT(jnt); going && jnt > 0; access::JNTNXT(jnt)) {
      std::array<std::int32_t, session::kMaxJointMembers> braces{}, chords{};
      std::array<float, session::kMaxJointMembers> braceRel{}, chordRel{};
      std::int32_t n = 0;
      access::GTJBRC(jnt, n, braces, braceRel, chords, chordRel);
      // The count becomes the loop bound over arrays of kMaxJointMembers entries, so it is held to
      // their size.
      n = std::clamp(n, 0, session::kMaxJointMembers);
      for (std::int32_t b = 0; going && b < n; ++b) {
        // The row is found by the brace's place in the run's member list. A brace that the run did
        // not check, or whose place has no row, is skipped and the next brace follows.
        const std::int32_t i = IndexOf(members, braces[static_cast<std::size_t>(b)]);
        if (i < 0 || static_cast<std::size_t>(i) >= rows.size()) continue;
        going = call(2, jnt, braces[static_cast<std::size_t>(b)],
                     chords[static_cast<std::size_t>(b)], 1, rows[static_cast<std::size_t>(i)]);
      }
    }
    access::JNTEND();
  }
  // Runs after a stop and after a refused opening as well, so the print is closed once for each
  // time it was opened.
  call(3, 0, 0, 0, 0, 0);
}

// ---- accept ------------------------------------------------------------------------------
bool Marked(int ist, int& istat) {
  // The common test after reading dialog fields: zero and positive statuses pass, a negative one
  // is reported and makes the caller return.
  if (ist >= 0) return true;
  StoreError(ist, istat);
  return false;
}

std::string AltText(std::string_view ident, int& ist) {
  strlib::FText<32> alt;
  lorvix::XSGALT(ident, alt.span(), ist);
  return std::string(alt.trimmed());
}

// The choices are read and checked in full before a print routine is called, so a wrong run name
// or an unsuitable priority produces messages and istat 1 but no partly written listing.
void Accept(std::string_view action, int& istat, bool element) {
  Options o;
  int ist = 0;
  strlib::FText<8> name;
  access::GTTXTR("RunNam", name.span(), ist);
  if (!Marked(ist, istat)) return;
  if (dbx::FindByName(runFields.nam.get(), name.view()) <= 0) {
    session::Say({" "}, 0);
    session::Say({"The Run Name you have given does not exist. Please try again",
           "If in doubt use command : PRINT RUN to see all existing runs", " "},
          1);
    istat = 1;
    return;
  }
  o.run = ReadRun(name.view());
  // A view into o.run, used down to the choice of print at the end, so o.run must not be assigned
  // again below this line.
  const std::string_view type = strlib::Trimmed(o.run.type.view());

  const std::string format = AltText("Format", ist);
  if (!Marked(ist, istat)) return;
  // The dialog's words are turned into the forms handed to the print routines; a text that is none
  // of the four goes on unchanged, held to the seven characters of the field.
  if (format == "Full") o.format.assign("FULL ");
  else if (format == "Brief") o.format.assign("BRIEF");
  else if (format == "Medium") o.format.assign("MEDIUM");
  else if (format == "Summary") o.format.assign("SUMMARY");
  else o.format.assign(format);

  const std::string priority = AltText("Priority", ist);
  if (!Marked(ist, istat)) return;
  o.priority.assign(priority);
  // Replaces the priority text by its short code when the table of the run's type has it. False
  // means the dialog offers a sorting that this type does not support, and the priority is left as
  // the dialog gave it.
  const auto code = [&](std::initializer_list<std::pair<std::string_view, std::string_view>> t) {
    for (const auto& [text, c] : t)
      if (priority == text) {
        o.priority.assign(c);
        return true;
      }
    return false;
  };
  // The member checks share one table of codes, starting with M, and the punching check has its
  // own, starting with J or B. The prints compare these codes only, so a new option needs an entry
  // here and a branch there.
  if (type == "YIELD" || type == "STABILITY" || type == "CONE" || type == "HYDROSTATIC" ||
      type == "MEMBER") {
    if (!code({{"Worst Loadcase", "MWL"},
               {"Selected Members and Loadcases", "MEL"},
               {"Member and Worst Loadcase", "MWS"}})) {
      MemberSorting(o.run.type.view());
      istat = 1;
      return;
    }
  } else if (type == "PUNCH") {
    if (!code({{"Worst Loadcase", "JWL"},
               {"Selected Joints and Loadcases", "JEL"},
               {"Joint and Worst Loadcase", "JWS"},
               {"Worst Loadcase All Braces", "BWL"},
               {"Braces and Worst Loadcase", "BWS"}})) {
      JointSorting(o.run.type.view());
      istat = 1;
      return;
    }
  } else if (type == "EARTHQUAKE") {
    // Refused whatever the priority is, since the message points to other print commands for these
    // results.
    EarthquakeRun(o.run.type.view());
    istat = 1;
    return;
  }

  if (type == "FATIGUE") {
    // Fatigue runs are accepted from the fatigue dialog only; the code check dialog sends the user
    // to the other command. The joint priority and the kind of print are therefore read after this
    // test.
    if (strlib::Trimmed(action) != "Pri+Fcf+Acc") {
      FatigueInCodeCheck(o.run.type.view());
      istat = 1;
      return;
    }
    const std::string joint = AltText("JntPriority", ist);
    if (!Marked(ist, istat)) return;
    o.jointPriority.assign(joint);
    int kst = 0;
    const std::string kind = AltText("Print", kst);
    o.kind.assign(kind == "Member" ? "MEMBER" : kind == "Joint" ? "JOINT" : kind);
    // A member print takes its sorting from the Priority field, a joint print from JntPriority.
    // The same code FEL then stands for selected members in one and selected joints in the other;
    // the kind decides which print receives it.
    if (strlib::EqualFixed(o.kind.view(), "MEMBER")) {
      if (!code({{"Worst Usage factor", "MWL"}, {"Selected Members", "FEL"}})) {
        FatigueSorting(o.run.type.view());
        istat = 1;
        return;
      }
    } else if (joint == "Worst Usage factor") {
      o.priority.assign("JWL");
    } else if (joint == "Selected Joints") {
      o.priority.assign("FEL");
    }
  }

  // Above 0.8 gives ABOVE with limits 0.8 and 0, Between 0.8 and 1.0 gives BETWEEN with both. Any
  // other text keeps ABOVE with two zero limits.
  o.range.assign("ABOVE");
  const std::string range = AltText("Range", ist);
  if (range == "Above") {
    o.range.assign("ABOVE");
    lorvix::XSGREA("Above", o.limits[0], ist);
  } else if (range == "Below") {
    o.range.assign("BELOW");
    lorvix::XSGREA("Below", o.limits[0], ist);
  } else if (range == "Between") {
    o.range.assign("BETWEEN");
    lorvix::XSGREA("Minimum", o.limits[0], ist);
    lorvix::XSGREA("Maximum", o.limits[1], ist);
  } else {
    o.limits = {0.0f, 0.0f};
  }
  if (!Marked(ist, istat)) return;

  // The kind is filled only for fatigue runs, so for the other types this is false and the type
  // alone selects the print.
  const bool memberKind = strlib::EqualFixed(o.kind.view(), "MEMBER");
  if (type == "YIELD" || type == "STABILITY" || type == "CONE" || type == "MEMBER" ||
      type == "HYDROSTATIC" || (type == "FATIGUE" && memberKind)) {
    // A MEMBER run whose code does not begin with API gets the element form even when the setting
    // is off; the other runs get it only when the setting asks for it.
    const bool flag =
        (type == "MEMBER" && strlib::Trimmed(o.run.code.view()).substr(0, 3) != "API") || element;
    MemberPrint{o, flag}.Run();
  } else if (type == "PUNCH") {
    PunchResults(o);
  } else if (type == "FATIGUE" && strlib::EqualFixed(o.kind.view(), "JOINT")) {
    JointFatiguePrint(o);
  }
}

}  // namespace

void KCPRIU(std::string_view action, int& istat) {
  istat = 0;
  std::int32_t sup = 0;
  session::CHKSUP(sup);
  // Without a superelement there is nothing to print; the dialog stays.
  if (sup != 0) {
    istat = 1;
    return;
  }
  // Starts at 0, and only the value 1 turns the element print on; any other setting gives the
  // ordinary one.
  std::int32_t element = 0;
  setlb::DAGEIC("RESULT ELEMENT PRINT", element);

  const std::string_view act = strlib::Trimmed(action);
  // The update actions of both the print and the display dialogs only propose a run name; false
  // asks for a run that is not a fatigue run.
  if (act == "Pri+Ucf+Upd" || act == "Dis+Ccr+Upd") return Propose(false, istat);
  if (act == "Pri+Fcf+Upd" || act == "Dis+Fcr+Upd") return Propose(true, istat);
  if (act == "Pri+Ucf+Acc" || act == "Pri+Fcf+Acc") {
    // One table of external element numbers for the whole print.
    const access::ElementNumberScope elementNumbers;
    // The two calls differ only in the element flag that the lambda binds. The print runs inside
    // the return statement, so elementNumbers lives until it has finished.
    if (element == 1) return frame::Report([](std::string_view a, int& i) { Accept(a, i, true); },
                                           action, istat);
    return frame::Report([](std::string_view a, int& i) { Accept(a, i, false); }, action, istat);
  }
  // An action that matches none of the codes above is reported with its text and fails with istat
  // 1.
  notika::MSGPUT("Callback to S/R KCPRIU is illegal. Action code:");
  notika::MSGPUT(act);
  notika::MSGUSE(3);
  istat = 1;
}

namespace detail {
// Replaces the cached field handles by fresh ones built from the names alone.
void ForgetRunFields() { runFields = RunFields{}; }
}  // namespace detail

}  // namespace kolvanter::prints
