// The Assign Section to Member dialog: one section for the whole of every
// member of a selection, copied into the one-element members the member
// was combined from.  Ring stiffeners and deleted or unknown sections are
// refused before any member is touched; a member that changes between a
// tube and another section type has its chord and brace data reset.  OK
// with an empty section name picks the first member's section up instead.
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

std::string& Kept() { return assignState.section; }

constexpr std::string_view kSectionLorvix = "KCASEC Error status from Lorvix: $$$$$$";

void SectionLorvix(int st, int& status) {
  SayInt(kSectionLorvix, st, 1);
  status = 1;
}

bool ReadName(std::string_view ident, std::string& name, int& status) {
  return OptionalName(ident, name, kSectionLorvix, status);
}

// The section may be assigned; otherwise the notice and status 1.
bool Assignable(std::string_view name, int& status) {
  std::int32_t dir = 0, adr = -1, ires = 0;
  access::KGCADR("SEC", name, dir, adr, ires);
  std::string_view refusal;
  if (ires == -2) {
    refusal = "Section $$$$$$$$ does not exist.";
  } else if (ires == -1) {
    refusal = "Section $$$$$$$$ has been deleted.";
  } else {
    dbx::DirGuard guard;
    guard.set(dir);
    if (dbx::GetText(dbx::Resolve("SEC.TYP"), adr, 8).starts_with("GRING"))
      refusal = "Section $$$$$$$$ is a ring stiffener.";
  }
  if (refusal.empty()) return true;
  session::Say(refusal, name, {}, 1);
  status = 1;
  return false;
}

void Show(int& status) {
  std::string member;
  if (!ReadName("MemNam", member, status)) return;
  const std::int32_t rec = FirstMember(member);
  int vs = 0;
  if (rec <= 0) {
    lorvix::XSUNDF("SecNam", vs);
    return;
  }
  Kept() = MemberName(dbx::Resolve("MEM.SEC"), rec, Kept());
  lorvix::XSPTXT("SecNam", Kept(), vs);
  if (vs != 0) SectionLorvix(vs, status);
}

void SelectionAccept(int& status) {
  if (!ReadName("SecNam", Kept(), status)) return;
  if (!Assignable(Kept(), status)) return;
  std::string member;
  ReadName("MemNam", member, status);
}

void Assign(int& status) {
  if (!ReadName("SecNam", Kept(), status)) return;
  const bool pickUp = Blank(Kept());
  if (!pickUp && !Assignable(Kept(), status)) return;
  std::string member;
  if (!ReadName("MemNam", member, status)) return;
  const std::int32_t first = FirstMember(member);
  if (first <= 0) {
    status = 1;
    return;
  }
  if (pickUp) {
    Kept() = MemberName(dbx::Resolve("MEM.SEC"), first, Kept());
    return;
  }
  // Opened again, so that the walk starts with the first member.
  std::int32_t st = 0;
  access::MEMFST(member, st);
  const std::int32_t count = AssignMembers(
      {"MEM.SEC", Kept(), "Member $$$$$$$$ has two segments: section not changed", true});
  if (count == 1)
    session::Say("Section assigned to Member $$$$$$$$.", member, {}, 0);
  else if (count > 1)
    SayInt("Section assigned to $$$$$ Members.", count, 0);
}

}  // namespace

void KCASEC(std::string_view action, int& status) {
  if (!Superelement(status)) return;
  const std::string_view act = Act(action);
  if (act == "Ass+Mem+Upd" || act == "Cha+Sec+Upd") {
    int vs = 0;
    lorvix::XSPTXT("SecNam", Kept(), vs);
    if (vs != 0) SectionLorvix(vs, status);
    return;
  }
  if (act == "Ass+Mem+Sec+Upd") return Show(status);
  if (act == "Ass+Mem+Sel+Acc") return SelectionAccept(status);
  if (act == "Ass+Mem+Sec+Acc") return Assign(status);
  session::Say("KCASEC Action not implemented: $$$$$$$$$$$$", act, {}, 1);
}

}  // namespace kolvanter::modelling
