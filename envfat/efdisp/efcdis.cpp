// The library's display command: prepares the Display dialogs, fills their
// name lists, draws the picked curves through the curve displays and keeps
// the display record ("DISPLAY ACTION", "DISPLAY ORIGIN", "DISPLAY ID ...")
// from which the refresh and plot commands repeat the last display.
#include <string>
#include <vector>

#include "ds/settings/setlb.h"
#include "envfat/efcmd.h"
#include "envfat/efdisp/efdisp.h"
#include "envfat/sealb.h"
#include "skizra/src/drawing.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "startup/text/txtfix.h"
#include "lorvix/cbk/store.h"

namespace sealb {

namespace {

constexpr std::int32_t kMaxDisplayNames = 1000;
constexpr std::size_t kDisFunName = 8, kDisSnName = 16;

bool Is(std::string_view action, std::string_view text) { return strlib::EqualFixed(action, text); }

// The message LINES at level 2 with a new try of the dialog; status 1.
void Refuse(const std::vector<std::string>& lines, int& status) {
  for (const std::string& l : lines) notika::MSGPUT(l);
  notika::MSGUSE(2);
  lorvix::XSNWTR(1);
  status = 1;
}

// The names in the text vector IDENT, LEN characters each; an Ident
// without a value holds none.  False on any other failure of the store.
bool Picked(std::string_view ident, std::size_t len, std::vector<std::string>& names) {
  names.clear();
  std::string all(static_cast<std::size_t>(kMaxDisplayNames) * len, ' ');
  int n = 0, ist = 0;
  lorvix::XSGTVC(ident, all, static_cast<int>(len), kMaxDisplayNames, n, ist);
  if (ist == 1) return true;
  if (ist != 0) return false;
  for (int i = 0; i < n; ++i) names.push_back(all.substr(static_cast<std::size_t>(i) * len, len));
  return true;
}

std::string Joined(const std::vector<std::string>& names, std::size_t len) {
  std::string all;
  for (const std::string& n : names) all += strlib::Padded(n, len);
  return all;
}

// The shown names kept in "DISPLAY ID Mname" in place of the earlier ones.
void KeepShown(const std::vector<std::string>& names, std::size_t len) {
  setlb::DADLTA("DISPLAY ID Mname");
  std::int32_t st = 0;
  setlb::DACHTA("DISPLAY ID Mname", static_cast<std::int32_t>(names.size()), Joined(names, len),
                static_cast<std::int32_t>(len), 1, st);
}

bool Undefine(std::string_view ident) {
  int ist = 0;
  lorvix::XSUNDF(ident, ist);
  return ist == 0;
}

bool ValidSpace(bool valid) {
  int ist = 0;
  lorvix::XSVALD("Space", valid ? -1 : 0, ist);
  return ist == 0;
}

// The name list IDENT from the FUN or WST records of type PREFIX.
bool FillFunctions(std::string_view ident, std::string_view field, std::string_view prefix) {
  std::string names(static_cast<std::size_t>(kMaxDisplayNames) * kDisFunName, ' ');
  std::int32_t n = 0;
  EFFLNA(field, prefix, kMaxDisplayNames, n, names, static_cast<std::int32_t>(kDisFunName));
  int stored = 0, ist = 0;
  if (n < 1) return Undefine(ident);
  lorvix::XSPTVC(ident, names, static_cast<int>(kDisFunName), n, stored, ist);
  return ist == 0;
}

// The spreading function picked in "Name" and its type; false (status 1)
// when it cannot be read or there is no such function.
bool PickedSpreading(std::string& name, std::string& type, int& status) {
  name.assign(kDisFunName, ' ');
  int ist = 0;
  lorvix::XSGTXT("Name", name, ist);
  if (ist != 0) {
    status = 1;
    return false;
  }
  type.assign(16, ' ');
  std::int32_t st = 0;
  EFGTYP("FUN", name, type, st);
  if (st != 0) {
    Refuse({"There is no Wave Spreading Function called " + std::string(strlib::Trimmed(name)), " "},
           status);
    return false;
  }
  return true;
}

void ShowSpreading(int& status) {
  std::string name, type;
  if (!PickedSpreading(name, type, status)) return;
  const bool cosine = strlib::EqualFixed(type, "WAV-SPR-COS");
  float space = 0.0f;
  if (cosine) {
    int ist = 0;
    lorvix::XSGREA("Space", space, ist);
    if (ist != 0) {
      status = 1;
      return;
    }
  }
  std::int32_t st = 0;
  EFDISF(name, space, st);
  if (st != 0) {
    status = 1;
    return;
  }
  setlb::DACHTC("DISPLAY ID Name", name);
  if (cosine) setlb::DACHRC("DISPLAY ID Space", space);
}

void ShowSpectra(bool wave, int& status) {
  std::vector<std::string> names;
  if (!Picked("MName", kDisFunName, names)) {
    status = 1;
    return;
  }
  if (names.empty()) {
    Refuse({"No wave spectra are selected", " "}, status);
    return;
  }
  const std::string all = Joined(names, kDisFunName);
  const auto n = static_cast<std::int32_t>(names.size());
  std::int32_t st = 0;
  if (wave) EFDIWS(n, all, st);
  else EFDIQS(n, all, st);
  if (st < 0) {
    status = 1;
    return;
  }
  status = 0;
  KeepShown(names, kDisFunName);
}

// The Ident of the sorted display's names: "Name" and the society picked,
// a group of the RYX society standing for it; the society and group are
// kept as settings.  An empty Ident when the store fails.
std::string SortedIdent() {
  std::string society(20, ' ');
  int ist = 0;
  lorvix::XSGALT("SNSoc", society, ist);
  if (ist != 0) return {};
  if (strlib::EqualFixed(society, "RYX")) {
    std::string group(20, ' ');
    lorvix::XSGALT("SNGrpRYX", group, ist);
    if (ist != 0) return {};
    efdisplays.group = group;
    if (strlib::EqualFixed(group, "RP-C203-2010") || strlib::EqualFixed(group, "CN-30.7-2010"))
      society = group;
  }
  setlb::DACHTC("SN CURVE SOCIETY", society);
  setlb::DACHTC("SN CURVE GROUP", efdisplays.group.empty() ? std::string(" ") : efdisplays.group);
  return "Name" + std::string(strlib::Trimmed(society));
}

void ShowCurves(bool sorted, int& status) {
  std::string ident = "MName";
  // A repeated sorted display finds no society in the store: the refresh
  // puts back the curves it showed under "MName".
  if (sorted && strlib::IsTrue(lorvix::XSTEST("IDENT", "SNSoc"))) {
    ident = SortedIdent();
    if (ident.empty()) {
      status = 1;
      return;
    }
  }
  std::vector<std::string> names;
  if (!Picked(ident, kDisSnName, names)) {
    status = 1;
    return;
  }
  if (names.empty()) {
    Refuse({"No SN curves are selected", " "}, status);
    return;
  }
  std::vector<std::string> kept;
  for (const std::string& name : names) {
    std::int32_t dir = 0, rec = -1, found = 0;
    SFCADR("SNC", name, dir, rec, found);
    if (found == 0) kept.push_back(name);
  }
  std::int32_t st = 0;
  EFDISN(static_cast<std::int32_t>(kept.size()), Joined(kept, kDisSnName), st);
  if (st < 0) {
    status = 1;
    return;
  }
  status = 0;
  KeepShown(kept, kDisSnName);
}

void Dispatch(std::string_view action, int& status) {
  if (Is(action, "Dis+WSP+Upd") || Is(action, "Dis+EqS+Upd") || Is(action, "Dis+SNC+Upd")) {
    if (!Undefine("MName")) status = 1;
  } else if (Is(action, "Dis+WSF+Upd")) {
    if (!Undefine("Name") || !ValidSpace(false)) status = 1;
  } else if (Is(action, "Dis+WSF+Nam+Upd")) {
    std::string name, type;
    if (!PickedSpreading(name, type, status)) return;
    const bool cosine = strlib::EqualFixed(type, "WAV-SPR-COS");
    if (!ValidSpace(cosine)) status = 1;
    int ist = 0;
    if (cosine && lorvix::XSPREA("Space", 30.0f, ist) != 0) status = 1;
  } else if (Is(action, "Dis+WST+Upd")) {
    if (!Undefine("Name")) status = 1;
  } else if (Is(action, "Dis+SNG+Upd")) {
  } else if (Is(action, "Dis+WSP+MNm+Fil")) {
    if (!FillFunctions("MName", "FUN.NAM", "WAV-SPC")) status = 1;
  } else if (Is(action, "Dis+EqS+MNm+Fil")) {
    if (!FillFunctions("MName", "FUN.NAM", "EQU-SPC")) status = 1;
  } else if (Is(action, "Dis+WSF+Nam+Fil")) {
    if (!FillFunctions("Name", "FUN.NAM", "WAV-SPR")) status = 1;
  } else if (Is(action, "Dis+WST+Nam+Fil")) {
    if (!FillFunctions("Name", "WST.NAM", " ")) status = 1;
  } else if (Is(action, "Dis+SNC+MNm+Fil")) {
    EfCurveNameList("MName", status);
  } else if (Is(action, "Dis+WSP+Acc") || Is(action, "Dis+EqS+Acc")) {
    ShowSpectra(Is(action, "Dis+WSP+Acc"), status);
  } else if (Is(action, "Dis+WSF+Acc")) {
    ShowSpreading(status);
  } else if (Is(action, "Dis+WST+Acc")) {
    notika::MSGPUT("Sorry, display of wave statistics not programmed");
    notika::MSGUSE(0);
  } else if (Is(action, "Dis+SNC+Acc") || Is(action, "Dis+SNG+Acc")) {
    ShowCurves(Is(action, "Dis+SNG+Acc"), status);
  } else {
    setlb::IllegalAction("EFCDIS", action);
    status = 1;
  }
}

}  // namespace

void EFCDIS(std::string_view action, int& status) {
  status = 0;
  std::int32_t dirStatus = 0;
  EFSDIR("EF", dirStatus);
  const bool accept = strlib::IsTrue(lorvix::XSTEST("Acc", action));
  bool drawing = false;
  if (accept) {
    std::int32_t st = 0;
    EFDIGR(st);
    drawing = st == 0;
    if (!drawing) status = 1;
  }
  if (status == 0) Dispatch(action, status);
  if (status == 0 && accept) {
    setlb::DACHTC("DISPLAY ACTION", action);
    setlb::DACHTC("DISPLAY ORIGIN", "SEALB");
    const std::string flags = strlib::Padded("AllowPlot", 12) + strlib::Padded("Plot", 12);
    int stored = 0, ist = 0;
    lorvix::XSPTVC("SetAppFlag", flags, 12, 2, stored, ist);
  }
  if (drawing) {
    int st = 0;
    skizra::SZEDIS(st);
    skizra::SZEDRW(st);
  }
  EFSDIR("RESET", dirStatus);
}

}  // namespace sealb
