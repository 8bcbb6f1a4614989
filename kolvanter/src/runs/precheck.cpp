// The member data and pre-checks of the member and cone drivers: the
// depth and hydrostatic pressure per check position with the wave head,
// the candidate sections of the member redesign, and the refusal of
// members that have no length, whose properties vanish or that the code
// of practice cannot check.  A refusal is entered in the run's message list (RUN.MSG, 60
// characters, the member name in columns 8 to 15) and, for some, told on
// the screen; the driver skips the member.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "ds/src/dsdyn.h"
#include "kolvanter/src/access/access.h"
#include "kolvanter/src/access/kvmpro.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/rowstore/rowstore.h"
#include "kolvanter/src/runs/memrun.h"
#include "kolvanter/src/runs/runsx.h"
#include "kolvanter/src/runs/workers.h"
#include "kolvanter/src/session/kvpara.h"
#include "kolvanter/src/stress/stress.h"
#include "kolvanter/src/session/kvmred.h"
#include "numlib/numconst.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"

namespace kolvanter::runs {

namespace {

using access::Kvmpro;
using access::kvmpro;

constexpr float kPreVanishing = 1.0e-11f;

}  // namespace

// One 60-character entry of the run's message list.
void RunListEntry(std::int32_t irun, std::string_view who, std::string_view name, std::string_view rest) {
  std::string e = strlib::Padded(who, 7) + strlib::Padded(name, 8) + std::string(rest);
  e = strlib::Padded(e, 60);
  // A worker of the run hands the entry to the run's process.
  if (WrkInWorker()) {
    WrkRecord& r = WrkCurrent();
    r.Kind('L');
    r.Int(irun);
    r.Text(e);
    return;
  }
  RunListPut(irun, e);
}

bool RunListPut(std::int32_t irun, std::string_view entry) {
  std::string e = strlib::Padded(entry, 60);
  const dbx::Fld f = dbx::Resolve("RUN.MSG");
  if (!f.ok()) return true;
  // The database tells where it has no room for the entry; the run, whose
  // list would then lack a member it refused, stops.
  std::int32_t before = 0, after = 0, n = 1;
  ds::DEDYNV(f.tab, irun, f.fld, before);
  ds::DEDYAC(ds::JAPP, f.tab, irun, f.fld, 0, n, ds::DsTexts{std::span<char>(e), 60});
  ds::DEDYNV(f.tab, irun, f.fld, after);
  return RunListTaken(after > before, "MSG");
}

void PreRunMessage(std::int32_t irun, std::string_view name, std::string_view rest) {
  RunListEntry(irun, "Member ", name, rest);
}

namespace {

void PreRefusal(std::string_view what, std::string_view name) {
  notika::MSGPUT(what);
  notika::MSGFRE(kPreVanishing);
  notika::MSGPUT("No results calculated for member $$$$$$$$");
  notika::MSGFTX(name);
  notika::MSGUSE(2);
}

// The section types a code of practice and check type can check; an
// empty entry has no test of its own.
struct PreAllowed {
  std::string_view code, check;
  std::array<std::string_view, 7> types;
};
constexpr std::array<PreAllowed, 14> kPreAllowed{{
    {"API-AISC-WSD", "YIELD", {"GPIPE", "GIORHR", "GUSYI", "GBOX", "GCHANR", "GBARM", "GBEAMG"}},
    {"API-AISC-WSD", "MEMBER", {"GPIPE", "GIORHR", "GUSYI", "GBOX", "GCHANR", "GBARM", "GBEAMG"}},
    {"API-AISC-WSD", "STABILITY", {"GPIPE", "GIORHR", "GUSYI", "GBOX", "GCHANR", "GBARM", "GBEAMG"}},
    {"API-AISC-WSD", "HYDROSTATIC", {"GPIPE"}},
    {"API-AISC-LRFD", "YIELD", {"GPIPE", "GIORHR", "GBOX", "GCHANR", "GBARM", "GBEAMG"}},
    {"API-AISC-LRFD", "MEMBER", {"GPIPE", "GIORHR", "GBOX", "GCHANR", "GBARM", "GBEAMG"}},
    {"API-AISC-LRFD", "STABILITY", {"GPIPE", "GIORHR", "GBOX", "GCHANR", "GBARM", "GBEAMG"}},
    {"API-AISC-LRFD", "HYDROSTATIC", {"GPIPE"}},
    {"NORSOK", "MEMBER", {"GPIPE"}},
    {"NOR-EURO", "MEMBER", {"GPIPE", "GIORHR", "GBOX", "GBARM", "GCHANR", "GBEAMG"}},
    {"NPD-NS3472", "YIELD", {"GPIPE", "GIORHR", "GUSYI", "GBOX", "GCHANR", "GBEAMG"}},
    {"NPD-NS3472", "STABILITY", {"GPIPE", "GIORHR", "GUSYI", "GBOX", "GCHANR", "GBEAMG"}},
}};

// The four letters of a section type in the refusal entry.
std::string PreTypeLetters(std::string_view type) {
  if (strlib::EqualFixed(type, "GBEAMG")) return "GENE";
  if (strlib::EqualFixed(type, "GLSECR")) return "L   ";
  if (strlib::EqualFixed(type, "GIORHR")) return "I   ";
  return strlib::Padded(type.size() > 1 ? type.substr(1, 4) : std::string_view{}, 4);
}

}  // namespace

void HYDPRS(std::int32_t imem, std::int32_t npos, std::span<const float> posrel,
            const SeaState& sea, std::span<char> wetdry) {
  npos = std::clamp(npos, 0, std::min(session::kMaxPositions, static_cast<std::int32_t>(posrel.size())));
  strlib::AssignPadded(wetdry, "DRY");
  std::fill_n(stress::kvwpre.hpres.begin(), npos, 0.0f);
  const float k = sea.length > 0.0f ? 2.0f * numlb::kPiSingle / sea.length : 0.0f;
  const auto rbk = dbx::GetReals(dbx::Resolve("MEM.RBK"), imem, 15);
  const float flooding = rbk.size() >= 10 ? rbk[9] : 0.0f;
  const auto ends = dbx::GetPair(dbx::Resolve("MEM.JNT"), imem, -1);
  const dbx::Fld xyz = dbx::Resolve("JNT.XYZ");
  std::array<float, 2> endDepth{};
  for (int e = 0; e < 2; ++e) {
    auto p = dbx::GetReals(xyz, ends[static_cast<std::size_t>(e)], 3);
    p.resize(3, 0.0f);
    access::SGNDST(p, stress::kvwpre.wpldef, endDepth[static_cast<std::size_t>(e)]);
  }
  bool wet = false;
  for (int i = 1; i <= npos; ++i) {
    const std::size_t at = static_cast<std::size_t>(i - 1);
    // Each position lies on the line between the end joints at its own
    // relative position, whichever positions the member stores; one
    // exactly at the second end takes that joint's depth unrounded.
    const float h = posrel[at] == 1.0f ? endDepth[1] : endDepth[0] + posrel[at] * (endDepth[1] - endDepth[0]);
    stress::kvwpre.hdepth[at] = h;
    if (!(h > 0.0f)) continue;
    wet = true;
    const float kd = k * sea.depth;
    const float head = kd < 10.0f ? sea.height * std::cosh(k * (sea.depth - h)) / (2.0f * std::cosh(kd))
                                  : (sea.height / 2.0f) * std::exp(-k * h);
    stress::kvwpre.hdepth[at] = h + head;
    stress::kvwpre.hpres[at] = flooding >= 0.5f ? 0.0f : sea.density * sea.gravity * stress::kvwpre.hdepth[at];
  }
  if (wet) strlib::AssignPadded(wetdry, "WET");
}

void REDSEC(std::int32_t imem, std::int32_t& icand, bool& ok) {
  session::Kvmred& r = session::kvmred;
  const dbx::Fld sec = dbx::Resolve("MEM.SEC");
  if (icand == 0) {
    const auto own = dbx::GetTexts(sec, imem, session::kMaxOwnSections, 8);
    r.nsecm = static_cast<std::int32_t>(own.size());
    for (std::size_t k = 0; k < own.size(); ++k) r.orgsec[k].assign(own[k]);
  }
  ++icand;
  ok = false;
  std::string names;
  if (icand < 501 && icand <= r.ncand) {
    for (std::int32_t k = 0; k < r.nsecm; ++k)
      names += r.cansec[static_cast<std::size_t>(icand - 1)].view();
    ok = true;
  } else {
    for (std::int32_t k = 0; k < r.nsecm; ++k) names += r.orgsec[static_cast<std::size_t>(k)].view();
  }
  if (r.nsecm <= 0) return;
  std::int32_t n = r.nsecm, nchr = 8;
  ds::DSCA01(ds::JPUT, sec.tab, imem, sec.fld, ds::DsTexts{std::span<char>(names), 8}, r.nsecm, n,
             nchr);
}

bool PreHasLength(std::int32_t imem) {
  // The length that the check positions are laid along: the member's
  // elements of positive length.  Without any, no position lies on an
  // element and no force can be read.
  std::int32_t n = 0;
  std::array<std::int32_t, session::kMaxSegments> ids{};
  std::array<float, session::kMaxSegments> lens{};
  std::array<float, session::kMaxSegments + 1> rel{};
  std::array<std::int32_t, session::kMaxSegments> segs{};
  access::GTELEN(imem, "BY-ELE", n, ids, lens, rel, segs);
  float total = 0.0f;
  for (std::int32_t e = 0; e < std::clamp(n, 0, session::kMaxSegments); ++e) total += lens[static_cast<std::size_t>(e)];
  return total > 0.0f;
}

void CHKLEN(std::int32_t irun, std::int32_t imem, std::string_view memnam, bool& skip) {
  skip = !PreHasLength(imem);
  if (!skip) return;
  notika::MSGPUT("Member $$$$$$$$ has zero length, no checks performed");
  notika::MSGFTX(memnam);
  notika::MSGUSE(2);
  PreRunMessage(irun, memnam, " has zero length and cannot be checked");
}

void CHKMSG(std::int32_t irun, std::int32_t npos, std::string_view memnam, bool& skip) {
  skip = false;
  for (int p = 1; p <= std::clamp(npos, 0, session::kMaxPositions) && !skip; ++p)
    for (int k : {2, 4, 5, 8, 9})
      if (kvmpro.spro[Kvmpro::At(k, p)] < kPreVanishing) skip = true;
  if (!skip) return;
  PreRunMessage(irun, memnam, " cannot be code checked");
  PreRefusal("Section properties are less than $.$$$$$$$$$$$$$", memnam);
}

void PRECHK(std::int32_t irun, std::string_view chktyp, std::string_view code,
            std::span<const float> mdat, std::span<const strlib::FText<21>> mtxt, bool& skip) {
  skip = false;
  const std::string name(mtxt[11].view().substr(0, 8));
  const std::string_view type = strlib::Trimmed(mtxt[13].view());
  auto md = [&](int k) { return mdat[static_cast<std::size_t>(k - 1)]; };
  const bool stability = strlib::EqualFixed(chktyp, "STABILITY");
  const bool member = strlib::EqualFixed(chktyp, "MEMBER");

  for (const PreAllowed& a : kPreAllowed) {
    if (!strlib::EqualFixed(code, a.code) || !strlib::EqualFixed(chktyp, a.check)) continue;
    if (std::ranges::find(a.types, type) == a.types.end() || type.empty()) {
      skip = true;
      PreRunMessage(irun, name, " has section type " + PreTypeLetters(type) + " and cannot be checked");
      break;
    }
    const bool api = code.substr(0, 3) == "API";
    if (api && type == "GPIPE") {
      // The wall at the second position; a member with a single position
      // has no other, and a second one would be the previous member's.
      const int p = std::clamp(stress::kvfsar.npos, 1, 2);
      const float dt = kvmpro.sgeo[Kvmpro::At(2, p)] / kvmpro.sgeo[Kvmpro::At(3, p)];
      if (dt > 300.0f && stability) {
        skip = true;
        PreRunMessage(irun, name, " has **failed** because D/t > 300 ");
      } else if (dt > 300.0f && member) {
        notika::MSGPUT("Member $$$$$$$$ has D/t ratio > 300");
        notika::MSGFTX(name);
        notika::MSGUSE(2);
      }
    }
    if (strlib::EqualFixed(code, "NPD-NS3472") && stability && type != "GPIPE" && md(14) > 250.0f) {
      skip = true;
      PreRunMessage(irun, name, " has **failed** because Kl/r > 250");
    }
    break;
  }

  if (!stability && !member) return;
  if (md(4) * md(6) < kPreVanishing) {
    skip = true;
    PreRefusal("Buckling length Ly less than $.$$$$$$$$$$$$", name);
    PreRunMessage(irun, name, " has a buckling length Ly less than 1.E-11");
  } else if (md(5) * md(7) < kPreVanishing) {
    skip = true;
    PreRefusal("Buckling length Lz less than $.$$$$$$$$$$$$", name);
    PreRunMessage(irun, name, " has a buckling length Lz less than 1.E-11");
  }
}

}  // namespace kolvanter::runs
