// The section callback: the name list "Section", the name check before the
// geometry or hot-spot dialog opens (with the section overrule), deletion,
// and the geometry and properties dialogs with their common store road.
//
// The geometry dialog offers one alternative per section type; each type
// places its fields at fixed positions of the geometry vector, the rest of
// the vector being constants (shear factors 1, flags 0).  Properties and
// hot spots follow from the geometry through the section routines of the
// access layer; a General section takes the properties typed.
//
// Design thicknesses of box sections: while the description of a "GBOX"
// begins with "ASTM HSS" its three thicknesses are stored as 0.93 times
// the nominal ones (SEC.KEY 2); the factor is applied once when the
// description gains the prefix and taken off once when it loses it
// (SEC.KEY 1).  A state other than 1 or 2 read from a record counts as 1.
//
// Dimensions or properties that no structure can have are refused with the
// field and the value before anything of the section changes.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "ds/settings/setlb.h"
#include "kolvanter/src/access/access.h"
#include "kolvanter/src/access/physical.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/modelling/modelling.h"
#include "kolvanter/src/modelling/modelx.h"
#include "kolvanter/src/session/kvmsg.h"
#include "kolvanter/src/session/kvpara.h"
#include "kolvanter/src/session/session.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "lorvix/cbk/store.h"

namespace kolvanter::modelling {
namespace {

SectionState& S() { return sectionState; }

// A dialog field of a geometry alternative and the positions (1-based) of
// the geometry vector it fills; the update shows it from the first one.
struct GeoField {
  std::string_view ident;
  std::int32_t at, also = 0;
  bool fillet = false;  // optional: no value counts as 0
};
struct Constant {
  std::int32_t at;
  float value;
};
// One alternative of "SecTyp": the type it stores, the stored types it
// shows, the size of the vector, its fields and constants.
struct GeoLayout {
  std::string_view alternative, type;
  std::array<std::string_view, 2> shown;
  std::int32_t ngeo;
  std::array<GeoField, 8> fields;
  std::array<Constant, 4> constants;
};

constexpr GeoLayout kLayouts[] = {
    {"Pipe", "GPIPE", {"GPIPE", ""}, 5, {{{"Diam", 2}, {"Thick", 3}}}, {{{4, 1.0f}, {5, 1.0f}}}},
    {"Symmetric I", "GIORHR", {"GIORH", "GIORHR"}, 10,
     {{{"HHeigth", 1}, {"HWidth", 3, 5}, {"HFlaThick", 4, 6}, {"HWebThick", 2},
       {"HFilRad", 9, 10, true}}},
     {{{7, 1.0f}, {8, 1.0f}}}},
    {"Unsymmetric I", "GUSYI", {"GUSYI", ""}, 10,
     {{{"UHeigth", 1}, {"UWebThick", 2}, {"UTopWidth", 3}, {"UTopThick", 5}, {"UTopOff", 4},
       {"UBotWidth", 6}, {"UBotThick", 8}, {"UBotOff", 7}}},
     {{{9, 1.0f}, {10, 1.0f}}}},
    // The angle's width keeps its sign in the flag at position 7.
    {"Angle", "GLSECR", {"GLSEC", "GLSECR"}, 8,
     {{{"LHeigth", 1}, {"LWidth", 3}, {"LFlaThick", 4}, {"LWebThick", 2}, {"LFilRad", 8, 0, true}}},
     {{{5, 1.0f}, {6, 1.0f}}}},
    {"Channel", "GCHANR", {"GCHAN", "GCHANR"}, 9,
     {{{"CHeigth", 1}, {"CWidth", 3}, {"CFlaThick", 4}, {"CWebThick", 2}, {"CFilRad", 9, 0, true}}},
     {{{5, 1.0f}, {6, 1.0f}, {7, 0.0f}, {8, 0.0f}}}},
    {"Box", "GBOX", {"GBOX", ""}, 7,
     {{{"BHeigth", 1}, {"BWidth", 5}, {"BFlaThick", 4, 3}, {"BWebThick", 2}}},
     {{{6, 1.0f}, {7, 1.0f}}}},
    {"Bar", "GBARM", {"GBARM", ""}, 5, {{{"Heigth", 1}, {"TopWidth", 2}, {"BotWidth", 3}}},
     {{{4, 1.0f}, {5, 1.0f}}}},
    {"Ring stiffener T", "GRINGT", {"GRINGT", ""}, 6,
     {{{"THeigth", 1}, {"TWidth", 3}, {"TFlaThick", 4}, {"TWebThick", 2}}},
     {{{5, 1.0f}, {6, 1.0f}}}},
    {"Ring stiffener flat", "GRINGF", {"GRINGF", ""}, 4, {{{"FHeigth", 1}, {"FThick", 2}}},
     {{{3, 1.0f}, {4, 1.0f}}}},
};
constexpr std::string_view kGeneral = "General";
constexpr std::int32_t kGeneralNgeo = 3;

// The 14 property fields in the order they are read and shown, with their
// positions in the property vector.
struct PropField {
  std::string_view ident;
  std::int32_t at;
};
constexpr PropField kProps[] = {{"A", 2},   {"Iz", 5},  {"Iy", 4},   {"It", 3},  {"Iyz", 6},
                                {"Wz", 9},  {"Wy", 8},  {"Wt", 7},   {"Shz", 11}, {"Shy", 10},
                                {"Scz", 13}, {"Scy", 12}, {"Sz", 15}, {"Sy", 14}};

constexpr std::string_view kFillets[] = {"HFilRad", "LFilRad", "CFilRad"};

bool IsType(std::string_view a, std::string_view b) { return strlib::Trimmed(a) == strlib::Trimmed(b); }

const GeoLayout* ByAlternative(std::string_view alt) {
  for (const GeoLayout& l : kLayouts)
    if (strlib::Trimmed(alt) == l.alternative) return &l;
  return nullptr;
}
const GeoLayout* ByType(std::string_view type) {
  for (const GeoLayout& l : kLayouts)
    for (std::string_view t : l.shown)
      if (!t.empty() && IsType(type, t)) return &l;
  return nullptr;
}

float& Geo(std::int32_t at) { return S().work[static_cast<std::size_t>(S().igeo + at - 2)]; }
float& Pro(std::int32_t at) { return S().work[static_cast<std::size_t>(S().ipro + at - 2)]; }

// The name of the can, stub or member dialog for an action that names one.
void TakeDialogName(std::string_view act) {
  SectionState& s = S();
  if (Holds(act, "+Can"))
    s.current = s.can;
  else if (Holds(act, "+Stb"))
    s.current = s.stub;
  else if (Holds(act, "+Mem"))
    s.current = s.member;
}

// The section of the current name read into the work vector.
bool ReadSection() {
  SectionState& s = S();
  strlib::FText<8> type(s.type);
  strlib::FText<72> text;
  std::int32_t npro = 0, nhsp = session::kMaxHotSpots, units = 0, vis = 0, st = 0;
  access::SCTGET(s.current, type.span(), text.span(), s.dir, s.adr, s.work, SectionState::kWork,
                 s.igeo, s.ngeo, s.ipro, npro, s.ihsp, nhsp, ds::DsTexts{s.names, 2}, s.key, units,
                 vis, st);
  if (st == -2) {
    s.adr = -1;
    s.nhsp = 0;
    s.ipro = s.igeo + s.ngeo;
    s.text = std::string(72, ' ');
    return false;
  }
  s.type = std::string(type.view());
  s.text = std::string(text.view());
  s.npro = 15;
  s.nhsp = nhsp;
  if (s.key != 1 && s.key != 2) s.key = 1;
  return true;
}

void SaySection(std::string_view tmpl, int level) { session::Say(tmpl, S().current, {}, level); }

// FAULT of the section under the current name, refused with its field and
// value: true when there is one.
bool Refused(const std::optional<access::PropertyFault>& fault, bool isNew, int& status) {
  if (!fault) return false;
  notika::MSGPUT(isNew ? "Section $$$$$$$$ not created:" : "Section $$$$$$$$ not changed:");
  notika::MSGFTX(S().current);
  notika::MSGPUT(access::FaultText(*fault));
  notika::MSGUSE(1);
  status = 1;
  return true;
}

void NoName(int st, int& status) {
  notika::MSGPUT("Section name has not been specified");
  notika::MSGUSE(1);
  status = st;
}

// ---- the name check -------------------------------------------------------------------
void NameCheck(std::string_view act, int& status) {
  SectionState& s = S();
  const std::string_view ident = Holds(act, "+Can") ? "CanSec" : Holds(act, "+Stb") ? "StbSec" : "SecNam";
  strlib::FText<8> name;
  int st = 0;
  access::GTTXTR(ident, name.span(), st);
  if (st != 0) return NoName(st, status);
  s.current = std::string(name.view());
  if (Holds(act, "+Can")) s.can = s.current;
  if (Holds(act, "+Stb")) s.stub = s.current;
  if (Holds(act, "+Mem")) s.member = s.current;
  std::int32_t ires = 0;
  access::KGCADR("SEC", s.current, s.dir, s.adr, ires);
  const bool create = act.starts_with("Cre");
  if (ires == -2) {
    s.adr = -1;
    if (create) return;
    SaySection("Section $$$$$$$$ does not exist.", 1);
    status = act.starts_with("Ass") ? 0 : 1;
    return;
  }
  if (ires == -1) {
    SaySection("Section $$$$$$$$ has been deleted.", 1);
    status = 1;
    return;
  }
  std::int32_t overwrite = 0;
  setlb::DAGEIC("SECTION OVERWRITE", overwrite);
  if (overwrite == 1 && create) {
    s.overrule = true;
    return;
  }
  s.overrule = false;
  if (!create) return;
  SaySection("Section $$$$$$$$ already exist. ", 1);
  s.shown = std::string(8, ' ');
  status = 1;
}

// ---- deletion ----------------------------------------------------------------------------
void Delete(int& status) {
  SectionState& s = S();
  strlib::FText<8> name;
  int st = 0;
  access::GTTXTR("SecNam", name.span(), st);
  if (st != 0) return NoName(st, status);
  std::int32_t dir = 0, adr = -1, ires = 0;
  access::KGCADR("SEC", name.view(), dir, adr, ires);
  if (ires == -2) {
    s.shown = std::string(8, ' ');
    session::Say("Delete is specified but section  $$$$$$$$  does not exist.", name.view(), {}, 1);
    status = 1;
    return;
  }
  {
    dbx::DirGuard guard;
    guard.set(dir);
    dbx::PutInt(dbx::Resolve("SEC.VIS"), adr, 1);
  }
  session::Say("Section $$$$$$$$ deleted.", name.view(), {}, 0);
}

// ---- the design-thickness rule ------------------------------------------------------------
void DesignThickness(bool isNew) {
  SectionState& s = S();
  if (!IsType(s.type, "GBOX") || !(isNew || s.key > 0)) return;
  const bool hss = s.text.substr(0, 8) == "ASTM HSS";
  const std::int32_t state = isNew ? 0 : s.key;
  float factor = 1.0f;
  if (state < 2 && hss) {
    factor = 0.93f;
    s.key = 2;
  } else if (state == 2 && !hss) {
    factor = 1.0752689f;
    s.key = 1;
  } else {
    return;
  }
  for (std::int32_t at : {2, 3, 4}) Geo(at) = Geo(at) * factor;
}

// ---- the store road ----------------------------------------------------------------------------
// Properties from the geometry, the hot spots, then the record.  False
// after "KCCSEC Error in Section property calculation.".
bool Compute(int& status) {
  SectionState& s = S();
  s.npro = 15;
  s.ihsp = s.npro + s.ipro;
  std::array<float, 17> pro{};
  std::copy_n(s.work.begin() + (s.ipro - 1), 15, pro.begin());
  std::span<float> geo(s.work.data() + (s.igeo - 1), static_cast<std::size_t>(std::max(s.ngeo, 0)));
  std::int32_t nhs = 0, st = 0;
  std::string scratch(2 * session::kMaxHotSpots, ' ');
  std::array<float, 2 * session::kMaxHotSpots> coord{};
  access::SCTPRO(s.type, geo, strlib::kFalse, pro, nhs, ds::DsTexts{scratch, 2}, coord, st);
  if (st == 0) {
    std::copy_n(pro.begin(), 15, s.work.begin() + (s.ipro - 1));
    std::fill(s.names.begin(), s.names.end(), ' ');
    access::SCTPNT(s.type, geo, std::span<const float>(pro).first(15), nhs,
                   ds::DsTexts{s.names, 2}, std::span<float>(s.work).subspan(static_cast<std::size_t>(s.ihsp - 1)),
                   st);
    s.nhsp = nhs;
  }
  if (st != 0) {
    SectionFailure(status);
    return false;
  }
  return true;
}

void Store(std::string_view name, int& status) {
  SectionState& s = S();
  if (s.adr == -1) s.dir = dbx::CurrentDir();
  std::int32_t st = 0;
  access::SCTPUT(name, s.type, s.text, s.dir, s.adr, s.work, SectionState::kWork, s.igeo, s.ngeo,
                 s.ipro, s.npro, s.ihsp, s.nhsp, ds::DsTexts{s.names, 2}, s.key, st);
  if (st != 0) return SectionFailure(status);
  s.shown = std::string(name);
}

// ---- the geometry dialog ---------------------------------------------------------------------------
void ClearGeometryFields() {
  int st = 0;
  for (const GeoLayout& l : kLayouts)
    for (const GeoField& f : l.fields)
      if (!f.ident.empty()) lorvix::XSUNDF(f.ident, st);
  for (const PropField& p : kProps) lorvix::XSUNDF(p.ident, st);
  for (std::string_view f : kFillets) lorvix::XSPREA(f, 0.0f, st);
}

void ShowProperties() {
  int st = 0;
  for (const PropField& p : kProps) lorvix::XSPREA(p.ident, Pro(p.at), st);
}

void GeometryUpdate(std::string_view act) {
  SectionState& s = S();
  TakeDialogName(act);
  const bool found = ReadSection();
  ClearGeometryFields();
  int st = 0;
  if (!found) {
    s.shown = std::string(8, ' ');
    s.type = "GPIPE   ";
    s.text = strlib::Padded("None", 72);
    lorvix::XSPTXT("SecTxt", "None", st);
    lorvix::XSPTXA("SecTyp", "Pipe", st);
    return;
  }
  s.ipro = s.ngeo + s.igeo;
  s.shown = s.current;
  lorvix::XSPTXT("SecTxt", s.text, st);
  if (IsType(s.type, "GBEAMG")) {
    lorvix::XSPTXA("SecTyp", kGeneral, st);
    ShowProperties();
    return;
  }
  const GeoLayout* l = ByType(s.type);
  if (l == nullptr) {
    SaySection("KCCSEC Section Name:  $$$$$$$$ ", 1);
    session::Say("KCCSEC Section type not implemented:  $$$$$$$$ ", s.type, {}, 1);
    return;
  }
  lorvix::XSPTXA("SecTyp", l->alternative, st);
  for (const GeoField& f : l->fields)
    if (!f.ident.empty() && f.at <= s.ngeo) lorvix::XSPREA(f.ident, Geo(f.at), st);
}

void GeometryAccept(int& status) {
  SectionState& s = S();
  strlib::FText<72> text;
  strlib::FText<19> alt;
  int st = 0;
  lorvix::XSGTXT("SecTxt", text.span(), st);
  st = 0;
  lorvix::XSGALT("SecTyp", alt.span(), st);
  if (st != 0) {
    status = st;
    return;
  }
  s.igeo = 1;
  std::string type;
  std::int32_t ngeo = 0;
  std::array<float, 15> props{};
  std::array<float, 10> geo{};
  if (alt.trimmed() == kGeneral) {
    type = "GBEAMG";
    ngeo = kGeneralNgeo;
    for (const PropField& p : kProps) {
      float v = 0.0f;
      st = 0;
      lorvix::XSGREA(p.ident, v, st);
      if (st != 0) {
        status = st;
        return;
      }
      props[static_cast<std::size_t>(p.at - 1)] = v;
    }
  } else {
    const GeoLayout* l = ByAlternative(alt.view());
    if (l == nullptr) {
      SaySection("KCCSEC Section Name:  $$$$$$$$ ", 1);
      session::Say("KCCSEC  $$$$$$$$  Section not implemented. ", alt.trimmed(), {}, 1);
      return;
    }
    type = l->type;
    ngeo = l->ngeo;
    for (const GeoField& f : l->fields) {
      if (f.ident.empty()) continue;
      float v = 0.0f;
      st = 0;
      lorvix::XSGREA(f.ident, v, st);
      if (st != 0) {
        if (!f.fillet) {
          status = st;
          return;
        }
        v = 0.0f;
      }
      geo[static_cast<std::size_t>(f.at - 1)] = v;
      if (f.also > 0) geo[static_cast<std::size_t>(f.also - 1)] = v;
    }
    for (const Constant& c : l->constants)
      if (c.at > 0) geo[static_cast<std::size_t>(c.at - 1)] = c.value;
    if (type == "GPIPE") geo[0] = geo[1] - 2.0f * geo[2];
    if (type == "GLSECR") {
      geo[6] = geo[2] < 0.0f ? 1.0f : 0.0f;
      geo[2] = std::fabs(geo[2]);
    }
  }
  const auto fault = type == "GBEAMG" ? access::SectionPropertyFault(props)
                                      : access::SectionFault(type, std::span<const float>(geo).first(ngeo));
  if (Refused(fault, s.adr == -1, status)) return;
  // Nothing of the kept section changes before every field was read.
  s.type = strlib::Padded(type, 8);
  s.text = std::string(text.view());
  s.ngeo = ngeo;
  if (type != "GBEAMG") std::copy_n(geo.begin(), ngeo, s.work.begin());
  s.ipro = s.ngeo + s.igeo;
  if (type == "GBEAMG") std::copy_n(props.begin(), 15, s.work.begin() + (s.ipro - 1));
  const bool isNew = s.adr == -1;
  if (isNew) s.key = 0;
  DesignThickness(isNew);
  if (!Compute(status)) return;
  if (s.overrule) {
    s.overrule = false;
    SaySection("Section $$$$$$$$ exist. Command neglected", 1);
    notika::MSGPUT("due to activation of section overrule");
    notika::MSGUSE(1);
    return;
  }
  Store(s.current, status);
}

// ---- the properties dialog ------------------------------------------------------------------------
// The name of "SctNam" for the Change Section Properties list; false when
// it ends the call.
bool PropertyName(int& status) {
  strlib::FText<8> name;
  int st = 0;
  access::GTTXTR("SctNam", name.span(), st);
  if (st == 1) {
    NoName(st, status);
    return false;
  }
  if (st != 0) {
    notika::MSGPUT("KCCSEC Error from Lorvix");
    notika::MSGUSE(1);
    status = 1;
    return false;
  }
  S().current = std::string(name.view());
  return true;
}

void PropertiesUpdate(std::string_view act, int& status) {
  SectionState& s = S();
  TakeDialogName(act);
  if (act == "Cha+Pro+Pro+Upd" && !PropertyName(status)) return;
  const bool found = ReadSection();
  s.shown = found ? s.current : std::string(8, ' ');
  if (!found) std::fill(s.work.begin(), s.work.begin() + 15, 0.0f);
  int st = 0;
  lorvix::XSPTXT("SecTxt", s.text, st);
  ShowProperties();
}

void PropertiesAccept(std::string_view act, int& status) {
  SectionState& s = S();
  if (act == "Cha+Pro+Pro+Acc" && !PropertyName(status)) return;
  // The store goes under the name shown last: without one there is no
  // section to change.
  if (Blank(s.shown)) return NoName(1, status);
  strlib::FText<72> text;
  int st = 0;
  lorvix::XSGTXT("SecTxt", text.span(), st);
  s.text = std::string(text.view());
  std::array<float, 15> typed{};
  for (const PropField& p : kProps) {
    float v = 0.0f;
    st = 0;
    lorvix::XSGREA(p.ident, v, st);
    typed[static_cast<std::size_t>(p.at - 1)] = st == 0 ? v : 0.0f;
  }
  // Typed properties take effect for a general section only.
  const bool general = s.adr == -1 || IsType(s.type, "GBEAMG");
  if (general && Refused(access::SectionPropertyFault(typed), s.adr == -1, status)) return;
  s.igeo = 1;
  s.ipro = s.ngeo + s.igeo;
  s.npro = 15;
  for (const PropField& p : kProps) Pro(p.at) = typed[static_cast<std::size_t>(p.at - 1)];
  if (s.key > 0) DesignThickness(false);
  if (s.adr == -1) {
    s.type = "GBEAMG  ";
    s.ngeo = 0;
    s.ipro = 1;
  }
  if (!Compute(status)) return;
  Store(s.shown, status);
}

}  // namespace

void SectionFailure(int& status) {
  notika::MSGPUT("KCCSEC Error in Section property calculation.");
  notika::MSGUSE(1);
  status = 1;
}

void KCCSEC(std::string_view action, int& status) {
  if (!Superelement(status)) return;
  const std::string_view act = Act(action);
  if (act == "Ass+Mem+Sec+Fil" || act == "Mem+Sec+Fil" || act == "Section+Fil" || act == "Mem+Sec+Sec+Fil")
    return FillNames("SEC", "Section");
  if (act == "Del+Sec+Acc" || act == "Del+Sec+Sec+Acc") return Delete(status);
  if (Holds(act, "+Sec+Acc") || act == "Cha+Sec+Acc" || act == "Cre+Sec+Acc" || act == "Cha+Sec+Sel+Acc" ||
      act == "Cha+Pro+Sel+Acc" || act == "Cre+Sec+Sel+Acc")
    return NameCheck(act, status);
  if (Holds(act, "+Geo+Acc")) return GeometryAccept(status);
  if (Holds(act, "+Pro+Acc")) return PropertiesAccept(act, status);
  if (Holds(act, "+Hot+Acc")) return HotSpotAccept(status);
  if (Holds(act, "+Geo+Upd")) return GeometryUpdate(act);
  if (Holds(act, "+Pro+Upd")) return PropertiesUpdate(act, status);
  if (Holds(act, "+Hot+Upd") || Holds(act, "+Hot+Coo+Upd")) {
    TakeDialogName(act);
    const bool found = ReadSection();
    return HotSpotUpdate(act, found, status);
  }
  if (Holds(act, "+Hot+Cod+Fil")) return HotSpotFill("CodeHot", status);
  if (Holds(act, "+Hot+Add+Fil")) return HotSpotFill("AddWay", status);
  if (Holds(act, "+Hot+Coo+Fil")) return HotSpotFill("HSCoor", status);
  if (Holds(act, "+Hot+Fat+Fil")) return HotSpotFill("FatigueHot", status);
  session::Say("KCCSEC Action not implemented: $$$$$$$$$$$$$$$$$$$$$$$$", act, {}, 1);
}

}  // namespace kolvanter::modelling
