// The library's named selection lists: function, wave statistics and
// SN-curve names and the wave directions, put into the value store for the
// dialogs that show them.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ds/src/dsfield.h"
#include "ds/src/dsrec.h"
#include "envfat/efcmd.h"
#include "envfat/efcmdint.h"
#include "startup/text/ftext.h"

namespace sealb {

namespace {

// Answers a dialog's fill action by reading one list from the database and putting it into the
// value store under the list's name. EFCLST brackets the work with two EFSDIR calls, and between
// them Fill matches the action, gathers the names or directions and hands them to PutList or
// PutReals. The SN-curve groups go through EFLSGR, which can also be called directly, as can the
// direction readers EFLFWD and EFLDWD. Names travel end to end in one string, 8 characters each
// for functions and wave statistics and 16 for SN curves, so the length must always match the
// string.
constexpr std::int32_t kMaxList = 1000;
constexpr std::size_t kFunLen = 8, kSnLen = 16;

// Degrees rounded to hundredths from the angles of table TAB in the order
// of its direction key; DWD's keys start at -360 degrees.
void Directions(std::string_view tab, bool deterministic, std::int32_t max, std::int32_t& n,
                std::span<float> dirs, std::int32_t& status) {
  status = 0;
  n = 0;
  const cmd::Fld dir = cmd::Field(std::string(tab) + ".DIR");
  const cmd::Fld ang = cmd::Field(std::string(tab) + ".ANG");
  const std::int32_t total = cmd::Count(dir);
  const std::int32_t count = std::min({max, total, static_cast<std::int32_t>(dirs.size())});
  for (std::int32_t i = 1; i <= count; ++i) {
    std::int32_t rec = -1;
    ds::DSADIX(dir.tab, dir.fld, ds::JNONE, i, rec);
    // A position without a record is passed over and n does not advance, so dirs has no gaps but
    // may hold fewer than count values.
    if (rec == -1) continue;
    float a = 0.0f;
    ds::DSRV01(ds::JGET, ang.tab, rec, ang.fld, a);
    // The factor is 100 times 180/pi, from radians to hundredths of a degree: 0.7853982 gives
    // 4500, that is 45 degrees.
    const std::int32_t hundredths = cmd::Nint(a * 5729.5776f);
    // For DWD the angle is shifted up by 360 degrees and back: -4500 becomes 31500, then 315 and
    // finally -45.
    float d = deterministic ? static_cast<float>(hundredths + 36000) / 100.0f - 360.0f
                            : static_cast<float>(hundredths) / 100.0f;
    if (std::abs(d) < 0.001f) d = 0.0f;
    dirs[static_cast<std::size_t>(n++)] = d;
  }
  // A positive status is the number of directions that did not fit: 40 in the table with room for
  // 36 gives 4.
  if (total > count) status = total - count;
}

// Ties a list name, compared whole, to the type prefix that EFLSGR passes to cmd::Names.
struct Group {
  std::string_view list, prefix;
};
constexpr Group kGroups[] = {
    {"SNCrvABS", "LIBRARY-ABS"},
    {"SNCrvAPI", "LIBRARY-API"},
    {"SNCrvRYXOld", "LIBRARY-RYXOLD"},
    {"SNCrvRYX2010C203", "LIBRARY-RYXRPC203-2010"},
    {"SNCrvRYX2010N307", "LIBRARY-RYXCN30.7-2010"},
    {"SNCrvDOE", "LIBRARY-DOE"},
    {"SNCrvHSE", "LIBRARY-HSE"},
    {"SNCrvNO", "LIBRARY-NORSOK"},
    {"SNCrvNS", "LIBRARY-NS"},
    {"SNCrvAll", " "},
};

// Names end to end, each left-justified.
std::string LeftJustified(std::string names, std::size_t len) {
  for (std::size_t at = 0; at + len <= names.size(); at += len) {
    const std::string_view e(names.data() + at, len);
    const std::size_t first = e.find_first_not_of(' ');
    // Built as a string of its own before the replace, because e points into names. A blank
    // element has no first character and becomes len blanks.
    const std::string moved = strlib::Padded(
        first == std::string_view::npos ? std::string_view() : e.substr(first), len);
    names.replace(at, len, moved);
  }
  return names;
}

bool PutReals(std::string_view ident, bool deterministic) {
  std::vector<float> dirs(kMaxList);
  std::int32_t n = 0, st = 0;
  (deterministic ? EFLDWD : EFLFWD)(kMaxList, n, dirs, st);
  dirs.resize(static_cast<std::size_t>(n));
  return cmd::PutRealVec(ident, dirs);
}

bool PutList(std::string_view ident, const std::string& names, std::size_t len) {
  return cmd::PutNames(ident, names, len, static_cast<std::int32_t>(names.size() / len));
}

// Fill one list; false when the action names no list (reported by the
// caller) or the value store refused it.
bool Fill(std::string_view action, bool& known) {
  known = true;
  std::int32_t n = 0;
  const auto fun = [&](std::string_view prefix, std::int32_t max) {
    return cmd::Names("FUN.NAM", prefix, max, kFunLen, n);
  };
  if (cmd::Is(action, "WaveSpr+Fil")) return PutList("WaveSpr", fun("WAV-SPR", kMaxList), kFunLen);
  // NONE takes the first place, so one name fewer is read and the list stays within kMaxList.
  if (cmd::Is(action, "WaveSprN+Fil"))
    return PutList("WaveSprN", strlib::Padded("NONE", kFunLen) + fun("WAV-SPR", kMaxList - 1),
                   kFunLen);
  if (cmd::Is(action, "WaveStat+Fil"))
    return PutList("WaveStat", cmd::Names("WST.NAM", " ", kMaxList, kFunLen, n), kFunLen);
  if (cmd::Is(action, "WaveScat+Fil"))
    return PutList("WaveScat", cmd::Names("WST.NAM", "SCATTER", kMaxList, kFunLen, n), kFunLen);
  if (cmd::Is(action, "WaveDirec+Fil")) return PutReals("WaveDirec", false);
  if (cmd::Is(action, "WaveDirD+Fil")) return PutReals("WaveDirD", true);
  if (cmd::Is(action, "SNCurve+Fil"))
    return PutList("SNCurve", LeftJustified(cmd::Names("SNC.NAM", " ", kMaxList, kSnLen, n), kSnLen),
                   kSnLen);
  const std::string_view used = strlib::Trimmed(action);
  // The last four characters are cut off to get the list name, SNCrvAPI+Fil giving SNCrvAPI; the
  // size test keeps the subtraction from running below zero.
  if (used.find("SNCrv") != std::string_view::npos && used.size() > 4) {
    const std::string_view list = used.substr(0, used.size() - 4);
    std::string names(kMaxList * kSnLen, ' ');
    EFLSGR(list, kMaxList, n, names);
    // A negative count means that no group has this name, which EFCLST then reports as an illegal
    // action; a group without curves gives 0 and an empty list.
    if (n < 0) {
      known = false;
      return false;
    }
    // PutList takes the count from the length of the string, so the unused blank part must go
    // first.
    names.resize(static_cast<std::size_t>(n) * kSnLen);
    return PutList(list, names, kSnLen);
  }
  if (cmd::Is(action, "SNCuser+Fil")) {
    std::string names;
    std::int32_t stochastic = 0;
    for (std::string_view type : {"USER", "LOGA", "STOCHASTIC"}) {
      // The three types share one limit: after 300 accepted names the next type may bring 700.
      const std::int32_t room = kMaxList - static_cast<std::int32_t>(names.size() / kSnLen);
      if (room < 1) break;
      // A type is matched whole, not as the beginning of another type.
      std::string found = cmd::Names("SNC.NAM", type, room, kSnLen, n);
      const cmd::Fld nam = cmd::Field("SNC.NAM"), typ = cmd::Field("SNC.TYP");
      for (std::size_t at = 0; at + kSnLen <= found.size(); at += kSnLen) {
        // The list holds names only, so each one is traced back to its record to read the type.
        const std::int32_t rec = cmd::FindName(nam, std::string_view(found).substr(at, kSnLen), kSnLen);
        if (!strlib::EqualFixed(cmd::GetText(typ, rec, 72), type)) continue;
        names += found.substr(at, kSnLen);
        if (type == "STOCHASTIC") ++stochastic;
      }
    }
    // Justified before the sort below, where leading blanks would otherwise decide the order.
    names = LeftJustified(names, kSnLen);
    // One stochastic curve is enough to sort the whole list by name; without any, the names stay
    // grouped as USER, then LOGA.
    if (stochastic > 0) {
      std::vector<std::string> v;
      for (std::size_t at = 0; at < names.size(); at += kSnLen) v.push_back(names.substr(at, kSnLen));
      std::stable_sort(v.begin(), v.end());
      names.clear();
      for (const std::string& s : v) names += s;
    }
    return PutList("SNCuser", names, kSnLen);
  }
  if (cmd::Is(action, "EQDamp+Fil")) return PutList("EQDamp", fun("EQU-DMP", kMaxList), kFunLen);
  if (cmd::Is(action, "EQSpec+Fil")) return PutList("EQSpec", fun("EQU-SPC", kMaxList), kFunLen);
  if (cmd::Is(action, "WaveSpec+Fil")) return PutList("WaveSpec", fun("WAV-SPC", kMaxList), kFunLen);
  // Reached only when no action matched; a refused put returns earlier with known still true.
  known = false;
  return false;
}

}  // namespace

void EFLFWD(std::int32_t max, std::int32_t& n, std::span<float> dirs, std::int32_t& status) {
  Directions("FWD", false, max, n, dirs, status);
}

void EFLDWD(std::int32_t max, std::int32_t& n, std::span<float> dirs, std::int32_t& status) {
  Directions("DWD", true, max, n, dirs, status);
}

void EFLSGR(std::string_view list, std::int32_t max, std::int32_t& n, std::span<char> names) {
  // Stays -1 for a list name not in kGroups. For a known one n comes from cmd::Names, and only the
  // found names are written over the caller's span.
  n = -1;
  for (const Group& g : kGroups) {
    if (!strlib::EqualFixed(list, g.list)) continue;
    const std::int32_t room =
        std::min(max, static_cast<std::int32_t>(names.size() / kSnLen));
    const std::string found = cmd::Names("SNC.NAM", strlib::Trimmed(g.prefix), room, kSnLen, n);
    std::copy(found.begin(), found.end(), names.begin());
    return;
  }
}

void EFCLST(std::string_view action, int& status) {
  status = 0;
  std::int32_t st = 0;
  EFSDIR("EF", st);
  bool known = true;
  if (!Fill(action, known)) {
    // An unknown action is reported here, while a list the value store refused only sets the
    // status.
    if (!known) cmd::Illegal("EFCLST", action);
    status = 1;
  }
  // Runs after success and failure alike, since the early returns all lie inside Fill.
  EFSDIR("RESET", st);
}

}  // namespace sealb
