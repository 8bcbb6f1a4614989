// Record lookups by name and key: members, joints, sections, materials and
// SN curves by name (sections and materials falling back to the common
// directory, SN curves only there), and the names of joint and member
// records for prints and picks.
#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "kolvanter/src/access/access.h"
#include "kolvanter/src/access/caches.h"
#include "kolvanter/src/dbx/dbx.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"

namespace kolvanter::access {

using dbx::DirGuard;

void ProgrammingStop(std::string_view routine, std::string_view line2, std::string_view arg,
                     std::string_view crashed) {
  notika::MSGPUT("Programming error. Sorry!");
  notika::MSGPUT(line2);
  notika::MSGFTX(arg);
  notika::MSGPUT(crashed);
  notika::MSGPUT("Please contact your QUELM representative");
  notika::MSGUSE(0);
  notika::MSGSYS(routine);
}

void KGCADR(std::string_view code, std::string_view name, std::int32_t& idir, std::int32_t& iadr,
            std::int32_t& ires) {
  DirGuard guard;
  ires = 0;
  idir = guard.saved();
  iadr = -1;
  const std::string c = strlib::Padded(code, 3);
  // Members and joints are the current directory's own; sections,
  // materials and S-N curves may come from the common directory.
  const bool fallback = c == "SEC" || c == "MAT" || c == "SNC";
  if (!fallback && c != "MEM" && c != "JNT")
    ProgrammingStop("KGCADR", "Routine KGCADR with a $$$ argument.", code,
                    "Program deliberately crashed for traceback");
  const auto nameField = [&c](PropertyHandles& h) -> dbx::Cached& {
    return c == "SEC" ? h.secNam : c == "MAT" ? h.matNam : c == "MEM" ? h.memNam : c == "JNT" ? h.jntNam : h.sncNam;
  };
  if (c != "SNC") iadr = dbx::FindByName(nameField(PropertyIn(idir)).get(), name);
  if (iadr < 0) {
    if (!fallback) {
      ires = -2;
      return;
    }
    guard.set(1);
    iadr = dbx::FindByName(nameField(PropertyIn(1)).get(), name);
    if (iadr < 0) {
      ires = -2;
      return;
    }
    idir = 1;
    ires = 1;
  }
  if (c == "SEC" || c == "MAT") {
    PropertyHandles& h = PropertyIn(idir);
    const dbx::Fld& vis = (c == "SEC" ? h.secVis : h.matVis).get();
    if (vis.ok() && dbx::GetInt(vis, iadr) == 1) ires = -1;
  }
}

namespace {
// The field handles of these routines, kept in the access layer's shared area.
auto& kept = accessCaches.lookup;
}  // namespace

void GTJNAM(std::int32_t iadr, std::span<char> name) {
  const std::string n = dbx::GetText(kept.jntNam.get(), iadr, 8);
  strlib::AssignPadded(name, n);
}

void GTMNAM(std::int32_t iadr, std::span<char> n1, std::span<char> n2, std::span<char> n3) {
  strlib::AssignPadded(n1, dbx::GetText(kept.memNam.get(), iadr, 8));
  const auto j = dbx::GetInts(kept.memJnt.get(), iadr, 2);
  strlib::AssignPadded(n2, j.size() > 0 && j[0] > 0 ? dbx::GetText(kept.jntNam.get(), j[0], 8) : "");
  strlib::AssignPadded(n3, j.size() > 1 && j[1] > 0 ? dbx::GetText(kept.jntNam.get(), j[1], 8) : "");
}

std::string GTJNML(std::int32_t iadr) {
  std::string n = dbx::GetText(kept.jntNam.get(), iadr, 8);
  ADJLFT(n);
  return n;
}

void MEMKEY(std::int32_t iadr, std::string_view mode, std::span<char> name) {
  strlib::AssignPadded(name, "");
  const dbx::Fld& nam = kept.memNam.get();
  if (!nam.ok() || iadr <= 0 || ds::DSRECX(iadr, nam.tab) == 0) return;
  if (dbx::GetInt(kept.memKey.get(), iadr) < 0) return;
  const char m = mode.empty() ? ' ' : mode.front();
  if (m == 'B' || m == 'C') {
    const auto s = dbx::GetInts(kept.memSta.get(), iadr, 2);
    const std::int32_t s1 = s.size() > 0 ? s[0] : 0, s2 = s.size() > 1 ? s[1] : 0;
    const bool pass = m == 'B' ? (s1 >= 2 || s2 >= 2)
                               : ((s1 > 0 && s1 != 2) || (s2 > 0 && s2 != 2));
    if (!pass) return;
  }
  strlib::AssignPadded(name, dbx::GetText(nam, iadr, 8));
}

void JNTKEY(std::int32_t iadr, std::span<char> name) {
  strlib::AssignPadded(name, "");
  const dbx::Fld& nam = kept.jntNam.get();
  if (!nam.ok() || iadr <= 0 || ds::DSRECX(iadr, nam.tab) == 0) return;
  if (dbx::GetInt(kept.jntKey.get(), iadr) < 0) return;
  strlib::AssignPadded(name, dbx::GetText(nam, iadr, 8));
}

}  // namespace kolvanter::access
