// The material callback: the name list "Material", the names the
// "Properties" buttons of the can, stub and member-material dialogs hand
// over, the display of a material's properties, the name checks, deletion
// (a mark in MAT.VIS; the record stays), and the creation and change of
// isotropic materials.
//
// MAT.PRO: 1 Young's modulus "E", 2 Poisson's ratio "P", 3 density "R", 4
// specific damping "D", 5 thermal expansion "A", 6 yield strength "Y", 7
// tensile strength "T" (0 typed or read means not given and is stored as
// 1.11 times the yield strength).  Values that no structure can have are
// refused with the field and the value.  A record with fewer than 7
// entries comes from an older database and holds no tensile strength.  A
// material found only in the common directory is read and written there.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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

MaterialState& M() { return materialState; }

constexpr std::int32_t kNewEntries = 8;
constexpr std::int32_t kTensile = 7;
constexpr float kTensileFactor = 1.11f;

// The dialog Idents of entries 1 to 7, and the order they are shown in.
constexpr std::array<std::string_view, 7> kEntryIdent = {"E", "P", "R", "D", "A", "Y", "T"};
constexpr std::array<std::size_t, 7> kShowOrder = {0, 5, 1, 2, 3, 4, 6};

struct MatLookup {
  std::int32_t dir = 0, adr = -1, ires = -2;
  bool found() const { return ires != -2; }
};
MatLookup Find(std::string_view name) {
  MatLookup m;
  access::KGCADR("MAT", name, m.dir, m.adr, m.ires);
  return m;
}

void SayMaterial(std::string_view tmpl, int level) { session::Say(tmpl, M().name, {}, level); }

// "MatNam" (or CanMat, StbMat) into NAME; false (reported) when it ends
// the call.
bool ReadMaterialName(std::string_view ident, std::string& name, int& status) {
  strlib::FText<8> t;
  int st = 0;
  access::GTTXTR(ident, t.span(), st);
  if (st == 1) {
    notika::MSGPUT("Material name must be specified.");
    notika::MSGUSE(1);
    status = 1;
    return false;
  }
  if (st != 0) {
    SayInt("KCCMAT Error from Lorvix, STATUS: $$$$$$$$", st, 2);
    status = 1;
    return false;
  }
  name = std::string(t.view());
  return true;
}

// The property array of the record (in its directory), its entry count.
std::int32_t ReadProperties(std::int32_t adr, std::array<float, session::kVectorLength>& pro) {
  const std::vector<float> v = dbx::GetReals(dbx::Resolve("MAT.PRO"), adr, session::kVectorLength);
  pro.fill(0.0f);
  std::copy(v.begin(), v.end(), pro.begin());
  return static_cast<std::int32_t>(v.size());
}

void Defaults(std::array<float, session::kVectorLength>& pro) {
  pro.fill(0.0f);
  std::int32_t n = 0, st = 0;
  setlb::DAGERA("MISOSEL", session::kVectorLength, 1, n, pro, st);
}

void Record(std::string_view ident, std::string& into, int& status) {
  ReadMaterialName(ident, into, status);
}

// ---- show ------------------------------------------------------------------------------------
// The name a "Properties" button recorded for ACT.
std::string ButtonName(std::string_view act) {
  if (Holds(act, "+Can")) return M().can;
  if (Holds(act, "+Stb")) return M().stub;
  if (Holds(act, "+Mem")) return M().member;
  return M().name;
}

void ShowProperties(std::string_view act, int& status) {
  MaterialState& m = M();
  int st = 0;
  if (act == "Cha+Mat+Pro+Upd" || act == "Cre+Mat+Pro+Upd" || act == "Del+Mat+Pro+Upd") {
    if (!ReadMaterialName("MatNam", m.name, status)) return;
  } else if (Holds(act, "+Mat+Upd")) {
    lorvix::XSPTXT("MatNam", m.name, st);
    if (Blank(m.name)) return;
  } else {
    m.name = ButtonName(act);
  }
  const MatLookup f = Find(m.name);
  if (f.ires == -1) {
    SayMaterial("Material $$$$$$$$ is previously deleted.", 1);
  } else if (!f.found()) {
    if (!act.starts_with("Cre")) SayMaterial("Material $$$$$$$$ does not exist!", 1);
    Defaults(m.pro);
    m.text = strlib::Padded("None", 72);
    m.shown = std::string(8, ' ');
  } else if (act.starts_with("Cre")) {
    SayMaterial("Material $$$$$$$$ already exists!", 1);
    status = 1;
    return;
  } else {
    dbx::DirGuard guard;
    guard.set(f.dir);
    if (ReadProperties(f.adr, m.pro) < kTensile) m.pro[kTensile - 1] = 0.0f;
    m.text = dbx::GetText(dbx::Resolve("MAT.TXT"), f.adr, 72);
    m.shown = m.name;
  }
  lorvix::XSPTXT("MatTxt", m.text, st);
  for (std::size_t k : kShowOrder) {
    st = 0;
    lorvix::XSPREA(kEntryIdent[k], m.pro[k], st);
    // Some dialogs have no tensile strength.
    if (st != 0 && k == kTensile - 1) m.pro[k] = 0.0f;
  }
}

// ---- name check and deletion ---------------------------------------------------------------------
void CheckName(std::string_view act, int& status) {
  MaterialState& m = M();
  if (!ReadMaterialName("MatNam", m.name, status)) return;
  const MatLookup f = Find(m.name);
  const bool create = act.starts_with("Cre");
  if (!f.found()) {
    if (!create) {
      SayMaterial("Material $$$$$$$$ does not exist.", 1);
      status = 1;
    }
    return;
  }
  if (f.ires == -1) return SayMaterial("Material $$$$$$$$ is previously deleted!", 1);
  if (create) {
    SayMaterial("Material $$$$$$$$ already exists!", 1);
    status = 1;
  }
}

void DeleteMaterial(int& status) {
  MaterialState& m = M();
  if (!ReadMaterialName("MatNam", m.name, status)) return;
  const MatLookup f = Find(m.name);
  if (!f.found()) {
    m.shown = std::string(8, ' ');
    SayMaterial("Delete is specified but Material $$$$$$$$ does not exist.", 1);
    status = 1;
    return;
  }
  dbx::DirGuard guard;
  guard.set(f.dir);
  dbx::PutInt(dbx::Resolve("MAT.VIS"), f.adr, 1);
  SayMaterial("Material $$$$$$$$ Deleted.", 0);
}

// ---- create or change ---------------------------------------------------------------------------------
void WriteRecord(std::int32_t adr, const std::array<float, session::kVectorLength>& pro, std::int32_t n,
                 bool withProperties) {
  const MaterialState& m = M();
  dbx::PutText(dbx::Resolve("MAT.TXT"), adr, m.text, 72);
  if (withProperties && n > 0) {
    const dbx::Fld f = dbx::Resolve("MAT.PRO");
    std::vector<float> v(pro.begin(), pro.begin() + n);
    std::int32_t nn = n;
    ds::DSRA01(ds::JPUT, f.tab, adr, f.fld, v, n, nn);
  }
  dbx::PutInt(dbx::Resolve("MAT.VIS"), adr, 0);
}

void CreateOrChange(std::string_view act, int& status) {
  MaterialState& m = M();
  if (act == "Cha+Mat+Pro+Acc" || act == "Cre+Mat+Pro+Acc") {
    if (!ReadMaterialName("MatNam", m.name, status)) return;
  } else {
    m.name = ButtonName(act);
  }
  if (Blank(m.name)) {
    notika::MSGPUT("Material name must be specified.");
    notika::MSGUSE(1);
    status = 1;
    return;
  }
  // The dialog's values; a field that cannot be read keeps the value shown.
  std::array<float, 7> typed{};
  std::copy_n(m.pro.begin(), 7, typed.begin());
  strlib::FText<72> text(m.text);
  int st = 0;
  lorvix::XSGTXT("MatTxt", text.span(), st);
  m.text = std::string(text.view());
  for (std::size_t k = 0; k < kEntryIdent.size(); ++k) {
    st = 0;
    lorvix::XSGREA(kEntryIdent[k], typed[k], st);
    if (st != 0 && k == kTensile - 1) typed[k] = 0.0f;
  }
  const float given = typed[kTensile - 1];
  const float tensile = given == 0.0f ? kTensileFactor * typed[5] : given;

  const MatLookup f = Find(m.name);
  dbx::DirGuard guard;
  if (f.found()) guard.set(f.dir);
  if (f.found() && act.starts_with("Cre")) {
    SayMaterial("Material $$$$$$$$ already exists!", 1);
    status = 1;
    return;
  }
  // Values no structure can have are refused before anything is written.
  if (const auto fault = access::MaterialFault(typed)) {
    notika::MSGPUT(f.found() ? "Material $$$$$$$$ not changed:" : "Material $$$$$$$$ not created:");
    notika::MSGFTX(m.name);
    notika::MSGPUT(access::FaultText(*fault));
    notika::MSGUSE(1);
    status = 1;
    return;
  }
  // The last shown material before this accept tells a new material from a
  // change of the one shown.
  const std::string previous = m.shown;
  std::array<float, session::kVectorLength> stored{};
  std::int32_t count = 0;
  if (f.found()) {
    count = ReadProperties(f.adr, stored);
    m.shown = m.name;
  }
  if (m.name != previous) {
    std::int32_t adr = f.adr;
    if (!f.found()) {
      const dbx::Fld pro = dbx::Resolve("MAT.PRO");
      const std::int32_t sizes[] = {kNewEntries}, fields[] = {pro.fld};
      std::int32_t ist = 0;
      adr = -1;
      ds::DERECV(pro.tab, 1, sizes, fields, adr, ist);
      if (ist != 0 || adr <= 0) {
        SayInt("KCCMAT Error from DS, ISTAT: $$$$$$$$", ist, 2);
        return;
      }
      SayMaterial("Material $$$$$$$$ created", 0);
      // Entry 8, which the dialog does not set, takes the default of new
      // materials rather than what the last material shown held.
      std::array<float, session::kVectorLength> defaults{};
      Defaults(defaults);
      stored.fill(0.0f);
      stored[kNewEntries - 1] = defaults[kNewEntries - 1];
      count = kNewEntries;
      dbx::PutText(dbx::Resolve("MAT.NAM"), adr, m.name, 8);
    }
    std::copy(typed.begin(), typed.end(), stored.begin());
    stored[kTensile - 1] = tensile;
    dbx::PutText(dbx::Resolve("MAT.TYP"), adr, "MISOSEL", 8);
    WriteRecord(adr, stored, std::min(count, session::kVectorLength), true);
    m.pro = stored;
    m.shown = m.name;
    return;
  }
  if (!f.found()) {
    SayInt("KCCMAT Material is undefined. IAMAT: $$$$$$$$", f.adr, 2);
    return;
  }
  if (count < kTensile && given != 0.0f) {
    notika::MSGPUT("Old version of database: Tensile strength is not stored.");
    notika::MSGUSE(1);
  }
  if (count < kTensile) stored[kTensile - 1] = 0.0f;
  bool othersEqual = true;
  for (std::size_t k : {0u, 1u, 2u, 3u, 4u})
    othersEqual = othersEqual && typed[k] == stored[k];
  const bool tensileEqual = given == stored[kTensile - 1];
  const bool yieldEqual = typed[5] == stored[5];
  if (othersEqual && tensileEqual && !yieldEqual) {
    stored[5] = typed[5];
    WriteRecord(f.adr, stored, count, true);
    SayMaterial("Material $$$$$$$$ yield strength changed", 0);
  } else if (othersEqual && tensileEqual) {
    WriteRecord(f.adr, stored, count, false);
    notika::MSGPUT("No changes to material properties");
    notika::MSGUSE(0);
  } else {
    std::copy(typed.begin(), typed.end(), stored.begin());
    stored[kTensile - 1] = tensile;
    WriteRecord(f.adr, stored, count, true);
    SayMaterial("Material $$$$$$$$ properties changed", 0);
  }
  m.pro = stored;
}

}  // namespace

void KCCMAT(std::string_view action, int& status) {
  if (!Superelement(status)) return;
  MaterialState& m = M();
  const std::string_view act = Act(action);
  if (act == "Ass+Mem+Mat+Fil" || act == "Mem+Mat+Fil" || act == "Material+Fil" || act == "Mem+Mat+Mat+Fil")
    return FillNames("MAT", "Material");
  if (Holds(act, "+Can+Mat+Upd")) return Record("CanMat", m.can, status);
  if (Holds(act, "+Stb+Mat+Upd")) return Record("StbMat", m.stub, status);
  if (Holds(act, "+Mem+Mat+Upd")) return Record("MatNam", m.member, status);
  if (Holds(act, "+Mat+Pro+Upd") || Holds(act, "+Mat+Upd")) return ShowProperties(act, status);
  if (act == "Cha+Mat+Acc" || act == "Cre+Mat+Acc") return CheckName(act, status);
  if (act == "Del+Mat+Acc") return DeleteMaterial(status);
  if (Holds(act, "+Mat+Pro+Acc")) return CreateOrChange(act, status);
  session::Say("KCCMAT Action not implemented: $$$$$$$$$$$$$$$$$$$$$$$$", act, {}, 1);
}

}  // namespace kolvanter::modelling
