// The fatigue dump switches: which intermediate results the fatigue runs
// write into the dump file.  They live in kvunit for the rest of the
// session; only the switches of the current fatigue check type change.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "ds/settings/setlb.h"
#include "kolvanter/src/define/define.h"
#include "kolvanter/src/session/kvunit.h"
#include "kolvanter/src/session/session.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "lorvix/cbk/store.h"

namespace kolvanter::define {
namespace {

using session::kvunit;

constexpr std::int32_t kMaxLevels = 200;

// The groups of the dialog, each shown while its flag is set.
constexpr std::string_view kFlags[] = {"StocFatigue", "DetFatigue", "TimFatigue"};

// The stored count and the status of the put stay in locals, so a failure here does not reach
// KCDUMP's status.
void Flag(std::string_view list, std::string_view name) {
  int nstored = 0, st = 0;
  lorvix::XSPTVC(list, name, static_cast<int>(name.size()), 1, nstored, st);
}

// A failed value-store read: reported, and the dialog stays.
bool Failed(int ist, int& status) {
  // Only a negative code is a failure. Zero and positive codes pass, and the caller goes on with
  // whatever its variable then holds.
  if (ist >= 0) return false;
  notika::MSGPUT("KCDUMP Error from Lorvix  STATUS: $$$$$$$$");
  notika::MSGFIN(ist);
  notika::MSGUSE(2);
  status = 1;
  return true;
}

// Reads one toggle per ident straight into consecutive ldmp slots from FIRST on, so the order of
// the idents fixes which slot each one drives. A failure ends the loop with the earlier slots
// already changed.
bool Switches(std::span<const std::string_view> idents, std::size_t first, int& status) {
  for (std::size_t k = 0; k < idents.size(); ++k) {
    int ist = 0;
    lorvix::XSGLOG(idents[k], kvunit.ldmp[first + k], ist);
    if (Failed(ist, status)) return false;
  }
  return true;
}

// An "On" option and, when it is on, its level count (at most 200).
bool Levels(std::string_view option, std::string_view count, std::int32_t& on, std::int32_t& levels,
            int& status) {
  strlib::FText<8> text;
  int ist = 0;
  lorvix::XSGALT(option, text.span(), ist);
  if (Failed(ist, status)) return false;
  // Any text but "On" counts as success and leaves ON and LEVELS untouched, so the caller must
  // preset both, as Stochastic does.
  if (text.trimmed() != "On") return true;
  on = strlib::kTrue;
  lorvix::XSGINT(count, levels, ist);
  if (Failed(ist, status)) return false;
  levels = std::min(levels, kMaxLevels);
  return true;
}

// Slots 0 and 10 of ldmp belong to the two options with level counts, slots 1 to 5 to the plain
// toggles.
bool Stochastic(int& status) {
  kvunit.ldmp[0] = kvunit.ldmp[10] = strlib::kFalse;
  std::int32_t exceedance = 0, ranges = 0;
  const bool ok = Levels("ProExc", "ExcLev", kvunit.ldmp[0], exceedance, status) &&
                  Levels("StrRan", "StrLev", kvunit.ldmp[10], ranges, status);
  // Both options share one level count, so the larger wins: 20 and 50 give 50, and both off gives
  // 0. It is set before the failure test, so a failed read still updates it.
  kvunit.nexclv = std::max(exceedance, ranges);
  if (!ok) return false;
  constexpr std::string_view idents[] = {"HSTF", "MRS", "DamSea", "DamHot", "DamDir"};
  return Switches(idents, 1, status);
}

bool Deterministic(int& status) {
  constexpr std::string_view idents[] = {"HSR", "DamD", "DamH", "SRD"};
  // Fills slots 6 to 9: HSR goes to 6 and SRD to 9, just below the slot 10 that Stochastic uses.
  return Switches(idents, 6, status);
}

bool TimeHistory(int& status) {
  int ist = 0;
  lorvix::XSGLOG("TimDam", kvunit.ltimdm, ist);
  if (Failed(ist, status)) return false;
  strlib::FText<16> text;
  lorvix::XSGALT("TimStr", text.span(), ist);
  const std::string_view series = text.trimmed();
  // A text outside these three leaves both the switch and the setting as they were. "Off" stores 1
  // just as "All Hotspots" does; ltimst is what tells them apart.
  if (series == "Off" || series == "Worst Hotspot" || series == "All Hotspots") {
    kvunit.ltimst = strlib::ToLogical(series != "Off");
    setlb::DACHIC("DUMP TIME STRESS ALL", series == "Worst Hotspot" ? 0 : 1);
  }
  // This get overwrites the buffer that series looks into, so series must not be used from here
  // on.
  lorvix::XSGALT("TimRng", text.span(), ist);
  const std::string_view ranges = text.trimmed();
  if (ranges == "Off") kvunit.ltimrg = strlib::kFalse;
  if (ranges == "Sorted" || ranges == "Unsorted") {
    kvunit.ltimrg = strlib::kTrue;
    kvunit.lsort = strlib::ToLogical(ranges == "Sorted");
  }
  // Derived from the three switches, so it has to come after all of them are settled.
  kvunit.ltimon = strlib::ToLogical(strlib::IsTrue(kvunit.ltimdm) || strlib::IsTrue(kvunit.ltimst) ||
                                    strlib::IsTrue(kvunit.ltimrg));
  return true;
}

}  // namespace

void KCDUMP(std::string_view action, int& status) {
  status = 0;
  std::int32_t sup = 0;
  session::CHKSUP(sup);
  if (sup != 0) {
    status = sup;
    return;
  }
  const std::string_view act = strlib::Trimmed(action);
  strlib::FText<16> type;
  if (act == "Def+Dmp+Upd") {
    setlb::DAGETC("FATIGUE CHECK", type.span());
    const std::string_view t = type.trimmed();
    const std::string_view set = t == "STOCHASTIC"      ? kFlags[0]
                                 : t == "DETERMINISTIC" ? kFlags[1]
                                 : t == "TIME HISTORY"  ? kFlags[2]
                                                        : std::string_view();
    // Goes through all three flags so that the groups of the other check types are hidden again. A
    // check type that matches none of them clears all three.
    for (std::string_view f : kFlags) Flag(f == set ? "SetAppFlag" : "ClrAppFlag", f);
    return;
  }
  if (act != "Def+Dmp+Acc") {
    notika::MSGPUT("Callback to KCDUMP is illegal. Action code:");
    notika::MSGPUT(act);
    notika::MSGUSE(3);
    status = 1;
    return;
  }
  int ist = 0;
  lorvix::XSGTXT("DumpNam", kvunit.dmpnam.span(), ist);
  if (Failed(ist, status)) return;
  setlb::DAGETC("FATIGUE CHECK", type.span());
  const std::string_view t = type.trimmed();
  const bool ok = t == "STOCHASTIC"      ? Stochastic(status)
                  : t == "DETERMINISTIC" ? Deterministic(status)
                  : t == "TIME HISTORY"  ? TimeHistory(status)
                                         : true;
  if (!ok) return;
  // Slot 0 is left out, so "ProExc" alone does not turn the dump on. The scan covers the slots of
  // every check type, so a switch left on by an earlier deterministic accept still counts after a
  // stochastic one.
  kvunit.ldmpon = strlib::ToLogical(std::any_of(kvunit.ldmp.begin() + 1, kvunit.ldmp.end(),
                                                [](std::int32_t v) { return strlib::IsTrue(v); }));
}

}  // namespace kolvanter::define
