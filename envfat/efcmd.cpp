// The frame of the library's ASSIGN, CREATE and DELETE callbacks, the
// rainflow-options dialog, the switch into the library's directory, and the
// small routines the commands share.
#include "envfat/efcmd.h"

#include <algorithm>
#include <string>

#include "ds/settings/setlb.h"
#include "ds/src/ds.h"
#include "envfat/efcmdint.h"
#include "envfat/efnum.h"
#include "envfat/sealb.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"

namespace sealb {

using cmd::Illegal;

// Routes the ASSIGN, CREATE and DELETE callbacks to their handlers and switches to the library's
// directory around them. Each callback hands its table of routes to Dispatch, which creates a
// guard object for the directory, picks the handler by the action's middle token and reports an
// action it cannot place as illegal. EFSDIR does the switching and keeps its state in the shared
// efcmds area, where "EF" saves the current directory for a later "RESET". Further down stand
// helpers for record look-up, function arrays and name lists.
void EFSDIR(std::string_view option, std::int32_t& status) {
  EfCmdArea& a = efcmds;
  status = 0;
  // The directory number is learned on first use and then kept. DSCURR has to run between the "DA"
  // and "RESET" calls, while the settings store's directory is current.
  if (a.libDir == -1) {
    // The library's tables live in the settings store's directory, the
    // common directory of the model database.
    std::int32_t st = 0;
    setlb::DASDIR("DA", st);
    if (st != 0) {
      notika::MSGPUT("PROGRAMMING ERROR:");
      notika::MSGPUT("EFSDIR cannot be called with an option other");
      notika::MSGPUT("than INSTALL before DASDIR has been");
      notika::MSGPUT("called with the INSTALL option.");
      notika::MSGSYS("EFSDIR");
    }
    std::int32_t unit = 0;
    ds::DSCURR(unit, a.libDir);
    setlb::DASDIR("RESET", st);
  }
  const std::string_view o = strlib::Trimmed(option);
  if (o == "EF") {
    // A repeated "EF" must return before DSCURR, or the library's own directory would overwrite
    // the saved one and "RESET" could not lead back.
    if (a.libMode) return;
    ds::DSCURR(a.savedUnit, a.savedDir);
    // Set before the checks below, so the mode counts as on even when the switch fails, and the
    // next "RESET" ends it.
    a.libMode = true;
    if (a.savedDir == a.libDir) return;
    if (a.libDir < 1 || a.savedUnit == 0) {
      status = -1;
      return;
    }
    std::int32_t ierr = 0;
    ds::DSDIRC(a.savedUnit, a.libDir, ierr);
    if (ierr != 0) status = -1;
    return;
  }
  if (o == "RESET") {
    if (!a.libMode) return;
    a.libMode = false;
    if (a.savedDir == a.libDir || a.savedUnit == 0) return;
    std::int32_t ierr = 0;
    ds::DSDIRC(a.savedUnit, a.savedDir, ierr);
    return;
  }
  status = -2;
}

namespace {

using cmd::LibraryDirectory;

using Handler = void (*)(std::string_view, int&);
struct Route {
  std::string_view key;
  Handler handler;
};

// The key of an action text: the three characters at positions 5 to 7,
// compared exactly; a shorter text has none.
Handler Find(std::string_view action, std::span<const Route> routes) {
  // In "Cre+EqS+Acc" the key is "EqS". The length test also keeps substr from starting past the
  // end of a short text, which would throw.
  if (action.size() < 7) return nullptr;
  const std::string_view key = action.substr(4, 3);
  for (const Route& r : routes)
    if (r.key == key) return r.handler;
  return nullptr;
}

// Rainflow options: the settings shown in and taken from "Def+RFC".
void Rainflow(std::string_view action, int& status) {
  // IsRainflow admits just update and accept actions, so an action without "+Upd" is an accept.
  if (action.find("+Upd") != std::string_view::npos) {
    std::int32_t option = 0, steps = 0, seed = 0;
    float dt = 0.0f;
    setlb::DAGEIC("RAINFLOW OPTION", option);
    setlb::DAGERC("RAINFLOW TIME STEPS", dt);
    setlb::DAGEIC("RAINFLOW NOF STEPS", steps);
    setlb::DAGEIC("RAINFLOW SEED", seed);
    if (!cmd::PutTxt("RFOpt", option != 0 ? "On" : "Off") || !cmd::PutReal("TimStp", dt) ||
        !cmd::PutInt("StpNum", steps) || !cmd::PutInt("Seed", seed))
      status = 1;
    return;
  }
  strlib::FText<20> alt;
  if (!cmd::GetTxt("RFOpt", alt.span())) {
    status = 1;
    return;
  }
  // A text other than "Off" counts as on, and only then are the three numbers read.
  const std::int32_t option = alt.trimmed() == "Off" ? 0 : 1;
  float dt = 0.0f;
  std::int32_t steps = 0, seed = 0;
  if (option == 1) {
    if (!cmd::GetReal("TimStp", dt) || !cmd::GetInt("StpNum", steps) ||
        !cmd::GetInt("Seed", seed)) {
      status = 1;
      return;
    }
    // The random-number generator takes seeds from 0 up.
    if (seed < 0) {
      notika::MSGPUT("RAINFLOW SEED must not be negative:");
      notika::MSGADI(1, seed);
      notika::MSGUSE(2);
      status = 1;
      return;
    }
  }
  setlb::DACHIC("RAINFLOW OPTION", option);
  // Switching off stores the option alone. The time step, step count and seed keep their former
  // values and show again at the next update.
  if (option == 0) return;
  setlb::DACHRC("RAINFLOW TIME STEPS", dt);
  setlb::DACHIC("RAINFLOW NOF STEPS", steps);
  setlb::DACHIC("RAINFLOW SEED", seed);
}

// "Def+RFC+Upd" gives Find the key "RFC" and "+RFC+Upd" gives "+Up". Neither is in a route table,
// so both reach this test.
bool IsRainflow(std::string_view action) {
  for (std::string_view t : {"Def+RFC+Upd", "+RFC+Upd", "Def+RFC+Acc", "+RFC+Acc"})
    if (cmd::Is(action, t)) return true;
  return false;
}

void Dispatch(std::string_view routine, std::string_view action, int& status,
              std::span<const Route> routes, bool rainflow) {
  status = 0;
  // Must live until the handler returns, because its destructor switches back whichever branch
  // ran. A guard created inside a handler finds the mode already on and does nothing.
  const LibraryDirectory dir;
  if (Handler h = Find(action, routes)) {
    h(action, status);
  } else if (rainflow && IsRainflow(action)) {
    Rainflow(action, status);
  } else {
    Illegal(routine, action);
    status = 1;
  }
}

}  // namespace

// The one callback that passes true for rainflow; the same actions sent to EFCCRE or EFCDEL are
// reported as illegal.
void EFCASS(std::string_view action, int& status) {
  static constexpr Route kRoutes[] = {{"EqD", EFAEQD}, {"EqS", EFAEQS}, {"WDP", EFAWDP},
                                      {"WSS", EFAWSS}, {"WSF", EFAWSF}, {"WSt", EFAWST},
                                      {"IWa", EFAINW}, {"SNT", EFASNT}};
  Dispatch("EFCASS", action, status, kRoutes, true);
}

void EFCCRE(std::string_view action, int& status) {
  static constexpr Route kRoutes[] = {
      {"EqD", EFCEQD}, {"EqS", EFCEQS}, {"WSF", EFCWSF}, {"WSt", EFCWST}, {"SNC", EFCSNC}};
  Dispatch("EFCCRE", action, status, kRoutes, false);
}

void EFCDEL(std::string_view action, int& status) {
  static constexpr Route kRoutes[] = {
      {"EqD", EFDLQD}, {"EqS", EFDLQS}, {"Spr", EFDLSP}, {"WaS", EFDLWS}, {"SNC", EFDLSN}};
  Dispatch("EFCDEL", action, status, kRoutes, false);
}

// ---- helpers ---------------------------------------------------------------------------

void EFGTYP(std::string_view code, std::string_view name, std::span<char> type,
            std::int32_t& status) {
  status = 0;
  // Blanked first, so both early returns leave a blank type.
  strlib::AssignPadded(type, "");
  const std::string table(strlib::Trimmed(code.substr(0, std::min<std::size_t>(3, code.size()))));
  // A code starting with "FUN" leads to the fields FUN.NAM and FUN.TYP. Unlike SFCADR, this
  // function does not enter the library's directory itself.
  const cmd::Fld nam = cmd::Field(table + ".NAM"), typ = cmd::Field(table + ".TYP");
  if (!nam.ok || !typ.ok) {
    status = -1;
    return;
  }
  const std::int32_t rec = cmd::FindName(nam, name, 8);
  if (rec == -1) {
    status = 1;
    return;
  }
  strlib::AssignPadded(type, cmd::GetText(typ, rec, 16));
}

void SFCADR(std::string_view code, std::string_view name, std::int32_t& dir, std::int32_t& rec,
            std::int32_t& status) {
  status = 0;
  rec = -1;
  const LibraryDirectory library;
  std::int32_t unit = 0;
  // Has to follow the guard, so that dir is read after the switch and not from the caller's
  // directory. It is set even when no record is found.
  ds::DSCURR(unit, dir);
  const std::string table(strlib::Trimmed(code.substr(0, std::min<std::size_t>(3, code.size()))));
  if (table == "SNC") rec = cmd::FindName(cmd::Field("SNC.NAM"), name, 16);
  if (rec == -1) status = -2;
}

void EFSTOF(std::string_view option, std::int32_t& value) {
  if (strlib::EqualFixed(option, "GET")) {
    value = efcmds.stochastic;
    return;
  }
  efcmds.stochastic = value != 0 ? 1 : 0;
}

namespace {

constexpr std::int32_t kFunValues = 201;

struct FunArrays {
  cmd::Fld nam, frq, amp;
};
FunArrays FunFields() {
  return {cmd::Field("FUN.NAM"), cmd::Field("FUN.FRQ"), cmd::Field("FUN.AMP")};
}

}  // namespace

void EFWFUN(std::string_view name, std::int32_t n, std::span<const float> x,
            std::span<const float> y, std::int32_t& status) {
  status = 0;
  const FunArrays f = FunFields();
  const std::int32_t rec = cmd::FindName(f.nam, name, 8);
  if (rec == -1) {
    status = -1;
    return;
  }
  // n is held between 0 and the shorter span: n 5 with 4 abscissae and 3 ordinates writes 3 of
  // each. A result of 0 makes PutDynReals clear both fields.
  const auto m = static_cast<std::size_t>(
      std::clamp<std::int64_t>(n, 0, static_cast<std::int64_t>(std::min(x.size(), y.size()))));
  cmd::PutDynReals(f.frq, rec, x.first(m));
  cmd::PutDynReals(f.amp, rec, y.first(m));
}

void EFGFUN(std::string_view name, std::int32_t& n, std::span<float> x, std::span<float> y,
            std::int32_t& status) {
  status = 0;
  n = 0;
  const FunArrays f = FunFields();
  const std::int32_t rec = cmd::FindName(f.nam, name, 8);
  if (rec == -1) {
    status = -1;
    return;
  }
  // Limits both reads, so the copies below cannot run past x or y.
  const auto room = static_cast<std::int32_t>(
      std::min<std::size_t>({kFunValues, x.size(), y.size()}));
  const std::vector<float> fx = cmd::GetDynReals(f.frq, rec, room);
  const std::vector<float> fy = cmd::GetDynReals(f.amp, rec, room);
  std::copy(fx.begin(), fx.end(), x.begin());
  std::copy(fy.begin(), fy.end(), y.begin());
  n = static_cast<std::int32_t>(fx.size());
}

std::int32_t EFFNDN(std::string_view name, std::string_view list, std::int32_t len,
                    std::int32_t n) {
  if (n < 1 || len < 1) return -1;
  const auto l = static_cast<std::size_t>(len);
  for (std::int32_t i = 0; i < n; ++i) {
    const std::size_t at = static_cast<std::size_t>(i) * l;
    // Names lie end to end: with len 16 the second one starts at offset 16, and a match there
    // returns 2. A list too short for n names ends the search after its last whole name.
    if (at + l > list.size()) break;
    if (strlib::EqualFixed(list.substr(at, l), name)) return i + 1;
  }
  return -1;
}

void EFDIRW(std::int32_t n, std::span<float> dirs, std::int32_t k, std::span<float> w,
            float& sum) {
  EFCOSW(n, dirs, k, w, sum);
}

void EFSRTN(std::int32_t n, std::span<char> names, std::int32_t len) { EFNSRT(n, names, len); }

void EfCommandsResetForTest() { efcmds = EfCmdArea{}; }

}  // namespace sealb
