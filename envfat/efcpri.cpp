// The library's print command: prepares the Print dialogs, fills their
// name lists, and hands each picked SN curve, wave statistics, wave
// spectrum, spreading function and earthquake function to the print of its
// kind.  It prints nothing itself.
#include <string>
#include <vector>

#include "ds/settings/setlb.h"
#include "envfat/efcmd.h"
#include "envfat/efcmdint.h"
#include "envfat/efprint.h"
#include "envfat/efprintint.h"
#include "startup/msg/notika.h"
#include "startup/print/zentax.h"
#include "startup/text/ftext.h"
#include "startup/text/txtfix.h"
#include "lorvix/cbk/store.h"

namespace sealb {

namespace {

constexpr std::int32_t kMaxPrintNames = 1000;
constexpr std::size_t kFunName = 8, kSncName = 16;

// Nothing picked: the text and a blank line at level 2, and the dialog
// stays for a new choice.
void NothingPicked(std::string_view text, int& status) {
  notika::MSGPUT(text);
  notika::MSGPUT(" ");
  notika::MSGUSE(2);
  lorvix::XSNWTR(1);
  status = 1;
}

// The names picked in IDENT; an Ident without a value is no name picked.
bool Picked(std::string_view ident, std::size_t len, std::vector<std::string>& names) {
  names.clear();
  std::string all(kMaxPrintNames * len, ' ');
  int n = 0, ist = 0;
  lorvix::XSGTVC(ident, all, static_cast<int>(len), kMaxPrintNames, n, ist);
  if (ist != 0 && ist != 1) return false;
  for (int i = 0; ist == 0 && i < n; ++i)
    names.push_back(all.substr(static_cast<std::size_t>(i) * len, len));
  return true;
}

// The names picked in IDENT for a print; false when the command ends
// here: a value-store failure (status 1) or nothing picked, told with
// NONE (the dialog stays).
bool PickedForPrint(std::string_view ident, std::size_t len, std::string_view none,
                    std::vector<std::string>& names, int& status) {
  if (!Picked(ident, len, names)) {
    status = 1;
    return false;
  }
  if (names.empty()) {
    NothingPicked(none, status);
    return false;
  }
  return true;
}

// The Ident of the sorted SN-curve print's names, and the society and
// group kept as settings.
bool SortedIdent(std::string& ident) {
  std::string society(20, ' ');
  int ist = 0;
  lorvix::XSGALT("SNSoc", society, ist);
  if (ist != 0) return false;
  if (strlib::EqualFixed(society, "RYX")) {
    std::string group(20, ' ');
    lorvix::XSGALT("SNGrpRYX", group, ist);
    if (ist != 0) return false;
    efprints.group = group;
    if (strlib::EqualFixed(group, "RP-C203-2010") || strlib::EqualFixed(group, "CN-30.7-2010"))
      society = group;
  }
  ident = "Name" + std::string(strlib::Trimmed(society));
  setlb::DACHTC("SN CURVE SOCIETY", society);
  setlb::DACHTC("SN CURVE GROUP", efprints.group);
  return true;
}

// The picked curves as one table.  A name without a curve is skipped and
// the user told; it neither stops the print nor fails the command.
void PrintCurves(std::string_view ident, int& status) {
  std::vector<std::string> names;
  if (!PickedForPrint(ident, kSncName, "No SN-curves selected", names, status)) return;
  std::int32_t st = 0;
  EFPSNC(1, names.front(), st);
  if (st != 0) return;
  for (const std::string& name : names) {
    std::int32_t dir = 0, rec = 0, found = 0;
    SFCADR("SNC", name, dir, rec, found);
    if (found != 0) {
      notika::MSGPUT("SN-curve $$$$$$$$$$$$$$$$ does not exist and is not printed");
      notika::MSGFTX(strlib::Trimmed(name));
      notika::MSGUSE(1);
      continue;
    }
    EFPSNC(2, name, st);
    if (st != 0) break;
  }
  EFPSNC(3, names.front(), st);
}

// The name picked in "Name" and the type of its function; false when
// either cannot be read (the reader has told the user).
bool PickedFunction(std::string& name, std::string& type) {
  if (!cmd::GetTxt("Name", name, kFunName)) return false;
  type.assign(16, ' ');
  std::string text(3 * 72, ' ');
  std::int32_t scale[2] = {}, npar = 8, st = 0;
  float par[8] = {};
  EFFUNC("GET", name, type, text, scale, npar, par, st);
  return st == 0;
}

// The picked spreading function; a cosine-power one at the spacing given.
void PrintSpreading(int& status) {
  std::string name, type;
  if (!PickedFunction(name, type)) {
    status = 1;
    return;
  }
  float spacing = 0.0f;
  if (strlib::EqualFixed(type, "WAV-SPR-COS") && !cmd::GetReal("Space", spacing)) {
    status = 1;
    return;
  }
  std::int32_t orient = 0;
  setlb::DAGEIC("PRINT ORIENT", orient);
  EFPWSF(name, orient, spacing);
}

std::int32_t Destination() {
  std::int32_t dest = 0;
  setlb::DAGEIC("PRINT DESTIN", dest);
  return dest;
}

// The picked wave statistics in the picked order, each by the print of its
// type; the first print that stops ends the rest.
void PrintStatistics(int& status) {
  std::vector<std::string> names;
  if (!PickedForPrint("Name", kFunName, "No wave statistics selected", names, status)) return;
  const cmd::Fld nam = cmd::Field("WST.NAM"), typ = cmd::Field("WST.TYP");
  float g = 0.0f;
  setlb::DAGERC("GRAVITY", g);
  const std::int32_t dest = Destination();
  for (const std::string& name : names) {
    const std::int32_t rec = cmd::FindName(nam, name, kFunName);
    if (rec == -1) continue;
    const std::string type = cmd::GetText(typ, rec, 16);
    std::int32_t st = 0;
    if (strlib::EqualFixed(type, "NORDENSTROM")) EFPNOR(name, g, st);
    else if (strlib::EqualFixed(type, "SCATTER")) EFPSCA(name, dest, st);
    else if (strlib::EqualFixed(type, "ISSC-SCATTER")) EFPISS(name, dest, st);
    else EFPAPS(name, dest, st);
    if (st != 0) break;
  }
}

// The picked earthquake spectra (DAMPING false) or damping functions, in
// the picked order; a constant damping by its own print.
void PrintEarthquake(bool damping, int& status) {
  std::vector<std::string> names;
  if (!PickedForPrint("Name", kFunName, "No earthquake spectra selected", names, status)) return;
  const std::int32_t dest = Destination();
  for (const std::string& name : names) {
    std::int32_t st = 0;
    if (damping) {
      std::string type(16, ' '), text(3 * 72, ' ');
      std::int32_t scale[2] = {}, npar = 8;
      float par[8] = {};
      EFFUNC("GET", name, type, text, scale, npar, par, st);
      if (st != 0) {
        status = 1;
        return;
      }
      if (strlib::EqualFixed(type, "EQU-DMP-CON")) {
        EFPDMC(dest, name, std::string_view(text).substr(0, 72),
               std::span<const float>(par, static_cast<std::size_t>(npar)), st);
        if (st != 0) break;
        continue;
      }
    }
    EFPFUN(0, dest, name, st);
    if (st != 0) break;
  }
}

// The spectrum type order of the spectrum statistics print.
constexpr std::string_view kSpectrumTypes[] = {"WAV-SPC-PM",   "WAV-SPC-JONSWAP", "WAV-SPC-GAMMA",
                                               "WAV-SPC-USER", "WAV-SPC-TH",      "WAV-SPC-OCHIHUBB",
                                               "WAV-SPC-ISSC"};

// One wave spectrum's ordinates, or the spectrum statistics of the picked
// spectra: a table per type in the type order, the rows in the picked
// order.  A name without a spectrum has been reported by the reader and is
// left out of every table.
void PrintSpectra(int& status) {
  std::string choice(30, ' ');
  int ist = 0;
  lorvix::XSGALT("Spec", choice, ist);
  if (ist != 0) {
    status = 1;
    return;
  }
  if (!strlib::EqualFixed(choice, "Spectrum Statistics")) {
    std::string name;
    if (!cmd::GetTxt("SName", name, kFunName)) {
      status = 1;
      return;
    }
    std::int32_t st = 0;
    EFPFUN(1, Destination(), name, st);
    return;
  }
  std::vector<std::string> names;
  if (!PickedForPrint("MName", kFunName, "No wave spectra selected", names, status)) return;
  std::vector<std::string> types;
  for (const std::string& name : names) {
    std::string type(16, ' '), text(3 * 72, ' ');
    std::int32_t scale[2] = {}, npar = 8, st = 0;
    float par[8] = {};
    EFFUNC("GET", name, type, text, scale, npar, par, st);
    types.push_back(st == 0 ? type : std::string());
  }
  for (std::string_view type : kSpectrumTypes) {
    bool open = false;
    std::int32_t st = 0;
    for (std::size_t i = 0; i < names.size() && st == 0; ++i) {
      if (!strlib::EqualFixed(types[i], type)) continue;
      if (!open) EFPWSP(1, names[i], st);
      open = true;
      if (st == 0) EFPWSP(2, names[i], st);
    }
    std::int32_t end = 0;
    EFPWSP(3, names.front(), end);
    if (st != 0) return;
  }
}

void Dispatch(std::string_view action, int& status) {
  using cmd::Is;
  if (Is(action, "Pri+WSP+Upd")) {
    int ist = 0;
    lorvix::XSPTXA("Spec", "Spectrum Statistics", ist);
    if (ist == 0) lorvix::XSUNDF("MName", ist);
    if (ist != 0) status = 1;
    return;
  }
  if (Is(action, "Pri+WSF+Upd")) {
    int ist = 0;
    lorvix::XSVALD("Space", 0, ist);
    return;
  }
  if (Is(action, "Pri+WSF+Nam+Upd")) {
    std::string name, type;
    if (!PickedFunction(name, type)) {
      status = 1;
      return;
    }
    int ist = 0;
    if (strlib::EqualFixed(type, "WAV-SPR-COS")) {
      lorvix::XSVALD("Space", -1, ist);
      if (!cmd::PutReal("Space", 30.0f)) status = 1;
    } else {
      lorvix::XSVALD("Space", 0, ist);
    }
    return;
  }
  if (Is(action, "Pri+EqS+Upd") || Is(action, "Pri+EqD+Upd") || Is(action, "Pri+WST+Upd") ||
      Is(action, "Pri+SNC+Upd")) {
    if (!cmd::Undefine("Name")) status = 1;
    return;
  }
  if (Is(action, "Pri+SNG+Upd")) return;

  struct FunList {
    std::string_view action, prefix, ident;
  };
  static constexpr FunList kLists[] = {
      {"Pri+EqS+Nam+Fil", "EQU-SPC", "Name"},  {"Pri+EqD+Nam+Fil", "EQU-DMP", "Name"},
      {"Pri+WSP+MNm+Fil", "WAV-SPC", "MName"}, {"Pri+WSP+SNm+Fil", "WAV-SPC", "SName"},
      {"Pri+WSF+Nam+Fil", "WAV-SPR", "Name"},
  };
  for (const FunList& l : kLists)
    if (Is(action, l.action)) {
      if (!cmd::PutNameList(l.ident, "FUN.NAM", l.prefix, kMaxPrintNames, kFunName)) status = 1;
      return;
    }
  if (Is(action, "Pri+WST+Nam+Fil")) {
    if (!cmd::PutNameList("Name", "WST.NAM", "", kMaxPrintNames, kFunName)) status = 1;
    return;
  }
  if (Is(action, "Pri+SNC+Nam+Fil")) {
    EfCurveNameList("Name", status);
    return;
  }

  if (Is(action, "Pri+SNC+Acc")) {
    PrintCurves("Name", status);
    return;
  }
  if (Is(action, "Pri+SNG+Acc")) {
    std::string ident;
    if (!SortedIdent(ident)) {
      status = 1;
      return;
    }
    PrintCurves(ident, status);
    return;
  }
  if (Is(action, "Pri+WSF+Acc")) {
    PrintSpreading(status);
    return;
  }
  if (Is(action, "Pri+WST+Acc")) {
    PrintStatistics(status);
    return;
  }
  if (Is(action, "Pri+EqS+Acc") || Is(action, "Pri+EqD+Acc")) {
    PrintEarthquake(Is(action, "Pri+EqD+Acc"), status);
    return;
  }
  if (Is(action, "Pri+WSP+Acc")) {
    PrintSpectra(status);
    return;
  }
  cmd::Illegal("EFCPRI", action);
  status = 1;
}

}  // namespace

void EfCurveNameList(std::string_view ident, int& status) {
  std::int32_t n = 0;
  std::string names = cmd::Names("SNC.NAM", "", kMaxPrintNames, kSncName, n);
  for (std::int32_t i = 0; i < n; ++i)
    strlib::TXTFMT(std::span<char>(names).subspan(static_cast<std::size_t>(i) * kSncName, kSncName),
                   "Left");
  const std::int32_t stored = cmd::Count(cmd::Field("SNC.NAM"));
  if (stored > kMaxPrintNames) {
    notika::MSGPUT("Maximum number of SN-curve names which");
    notika::MSGPUT("may be transferred are ........: $$$$$");
    notika::MSGFIN(kMaxPrintNames);
    notika::MSGPUT("Number of SN-curves stored are.: $$$$$");
    notika::MSGFIN(stored);
    notika::MSGUSE(2);
  }
  if (!cmd::PutNames(ident, names, kSncName, n)) status = 1;
}

void EFCPRI(std::string_view action, int& status) {
  status = 0;
  const cmd::LibraryDirectory dir;
  // A print whose file could not be opened was not carried out.
  zentax::PtRunPrint(Dispatch, action, status);
}

}  // namespace sealb
