// The wind load type with its band effect, the wind profile formula, the
// wind spectrum with the gust components across the mean wind, and the
// coherence model of the wind fatigue run.  A choice that matches no
// alternative falls back to the code listed last; there are no messages.
#include <string>
#include <string_view>

#include "startup/text/ftext.h"
#include "lorvix/cbk/store.h"
#include "zephran/kwcmd.h"
#include "zephran/kwcomn.h"

namespace zephran {

namespace {

// The chosen alternative of radio box IDENT, without trailing blanks; false
// when the store cannot give it.
bool Choice(std::string_view ident, std::string& choice) {
  strlib::FText<72> text;
  int vs = 0;
  lorvix::XSGALT(ident, text.span(), vs);
  choice = text.str();
  return vs == 0;
}

bool Real(std::string_view ident, float& value) {
  int vs = 0;
  lorvix::XSGREA(ident, value, vs);
  return vs == 0;
}

// The band effect of radio box IDENT: 1 broad and narrow, 2 narrow, 3 broad.
bool Band(std::string_view ident, int& band) {
  std::string c;
  if (!Choice(ident, c)) return false;
  band = c == "Narrow" ? 2 : c == "Broad" ? 3 : 1;
  return true;
}

bool WindType(WindState& w) {
  LGIVEN(8) = true;
  std::string c;
  if (!Choice("WndTyp", c)) return false;
  if (c == "Wind buffeting and vortex shedding") {
    w.IWTYPE = 1;
    return Band("WndBan", w.IWBAND);
  }
  if (c == "Vortex shedding") {
    w.IWTYPE = 3;
    return Band("WndBnd", w.IWBAND);
  }
  w.IWTYPE = 2;
  return true;
}

bool Profile(WindState& w) {
  std::string c;
  if (!Choice("WndPrf", c)) return false;
  float v = 0.0f;
  // The first alternative is labelled "API" in the dialog; a typed "KAVUL"
  // names the same profile.
  if (c == "API" || c == "KAVUL") {
    w.WPROF = 0.0f;
    if (!Real("FGU", v)) return false;
    w.FGU = v > 0.0f ? v : 1.0f;
  } else if (c == "NORSOK normal wind" || c == "NORSOK extreme wind") {
    w.WPROF = c == "NORSOK normal wind" ? 1.0f : 2.0f;
    if (!Real("TT0", v)) return false;
    w.TT0 = v > 0.0f ? v : 1.0f;
  }
  return true;
}

bool Spectrum(WindState& w) {
  LGIVEN(9) = true;
  std::string c;
  if (!Choice("WndSpc", c)) return false;
  if (c == "Harris") {
    w.ISPEC = 1;
    w.XLU = w.XLUH;
  } else if (c == "Davenport") {
    w.ISPEC = 2;
    w.XLU = w.XLUD;
  } else {
    w.ISPEC = c == "NPD" ? 3 : 2;
  }
  w.IGCF = 1;
  w.IGCL = 3;
  w.IGCS = 1;
  w.IGUSTA = w.IGUSTL = w.IGUSTV = 0;
  strlib::Logical lat = strlib::kTrue, ver = strlib::kTrue;
  int vs = 0;
  lorvix::XSGLOG("WndGusLat", lat, vs);
  if (vs != 0) return false;
  if (!strlib::IsTrue(lat)) w.IGUSTL = 1;
  lorvix::XSGLOG("WndGusVer", ver, vs);
  if (vs != 0) return false;
  if (!strlib::IsTrue(ver)) w.IGUSTV = 1;
  if (w.IGUSTL == 1 && w.IGUSTV == 1) {
    w.IGCL = 1;
  } else if (w.IGUSTL == 1) {
    w.IGCS = 2;
  } else if (w.IGUSTV == 1) {
    w.IGCL = 2;
  }
  return true;
}

bool Coherence(WindState& w) {
  std::string c;
  if (!Choice("CohFun", c)) return false;
  w.ICOHF = c == "KAVUL" ? 0 : c == "Davenport" ? 1 : c == "NPD" ? 3 : 2;
  return true;
}

}  // namespace

void KWFAWN(std::string_view action, int& status) {
  status = 0;
  WindState& w = windState;
  const std::string_view act = strlib::Trimmed(action);
  bool ok = true;
  if (act == "Ass+Wnd+Typ+Acc") {
    ok = WindType(w);
    // A wind type the dialog could not give is not an accepted input.
    if (!ok) LGIVEN(8) = false;
  } else if (act == "Ass+Wnd+Prf+Acc") {
    ok = Profile(w);
  } else if (act == "Ass+Wnd+Spc+Upd") {
    int vs = 0;
    lorvix::XSPLOG("WndGusLat", strlib::ToLogical(w.IGUSTL != 1), vs);
    lorvix::XSPLOG("WndGusVer", strlib::ToLogical(w.IGUSTV != 1), vs);
  } else if (act == "Ass+Wnd+Spc+Acc") {
    ok = Spectrum(w);
    if (!ok) LGIVEN(9) = false;
  } else if (act == "Ass+Wnd+Coh+Acc") {
    ok = Coherence(w);
  }
  if (!ok) status = 1;
}

}  // namespace zephran
