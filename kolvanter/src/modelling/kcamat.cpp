// The Assign Material to Member dialog: the material of every member of a
// selection, every segment of it, and of the one-element members the
// member was combined from.  A deleted or unknown material is refused
// before anything is written; an empty material name shows the first
// member's material instead.
#include <cstdint>
#include <string>
#include <string_view>

#include "kolvanter/src/access/access.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/modelling/modelling.h"
#include "kolvanter/src/modelling/modelx.h"
#include "kolvanter/src/session/kvmsg.h"
#include "kolvanter/src/session/session.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "lorvix/cbk/store.h"

namespace kolvanter::modelling {
namespace {

std::string& KeptMaterial() { return assignState.material; }

constexpr std::string_view kMaterialLorvix = "KCAMAT Error status from Lorvix: $$$$$$";

void MaterialLorvix(int st, int& status) {
  SayInt(kMaterialLorvix, st, 1);
  status = 1;
}

bool MaterialField(std::string_view ident, std::string& name, int& status) {
  return OptionalName(ident, name, kMaterialLorvix, status);
}

// The first member's material into "MatNam" (undefined without a member).
void ShowMaterial(std::int32_t rec, int& status) {
  int st = 0;
  if (rec <= 0) {
    lorvix::XSUNDF("MatNam", st);
    return;
  }
  KeptMaterial() = MemberName(dbx::Resolve("MEM.MAT"), rec, KeptMaterial());
  lorvix::XSPTXT("MatNam", KeptMaterial(), st);
  if (st != 0) MaterialLorvix(st, status);
}

void MaterialShow(int& status) {
  std::string member;
  if (!MaterialField("MemNam", member, status)) return;
  ShowMaterial(FirstMember(member), status);
}

void MaterialAssign(int& status) {
  std::string material, member;
  if (!MaterialField("MatNam", material, status)) return;
  if (!Blank(material)) {
    std::int32_t dir = 0, adr = -1, ires = 0;
    access::KGCADR("MAT", material, dir, adr, ires);
    if (ires == -1 || ires == -2) {
      session::Say(ires == -1 ? "Material $$$$$$$$ has been deleted." : "Material $$$$$$$$ does not exist.", material, {},
          1);
      status = 1;
      return;
    }
  }
  if (!MaterialField("MemNam", member, status)) return;
  const std::int32_t first = FirstMember(member);
  if (first <= 0) return;
  if (Blank(material)) return ShowMaterial(first, status);
  // Opened again, so that the walk starts with the first member.
  std::int32_t st = 0;
  access::MEMFST(member, st);
  KeptMaterial() = material;
  const std::int32_t count = AssignMembers(
      {"MEM.MAT", material, "Member $$$$$$$$ has two segments: material not changed", false});
  if (count == 1)
    session::Say("Material assigned to Member $$$$$$$$.", member, {}, 0);
  else if (count > 1)
    SayInt("Material assigned to $$$$ Members.", count, 0);
}

}  // namespace

void KCAMAT(std::string_view action, int& status) {
  if (!Superelement(status)) return;
  const std::string_view act = Act(action);
  if (act == "Ass+Mem+Upd") {
    int vs = 0;
    lorvix::XSPTXT("MatNam", KeptMaterial(), vs);
    if (vs != 0) MaterialLorvix(vs, status);
    return;
  }
  if (act == "Ass+Mem+Mat+Upd") return MaterialShow(status);
  if (act == "Ass+Mem+Mat+Acc") return MaterialAssign(status);
  session::Say("KCAMAT Action not implemented: $$$$$$$$$$$$$$$$$$$$$$$$", act, {}, 1);
}

}  // namespace kolvanter::modelling
