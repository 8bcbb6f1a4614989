// The Create Member dialog and the commands that change and delete a
// member.  A member is built by the transfer's member builder between two
// joints from the line of elements that joins them, or every pair of
// aligned members of the superelement is combined.  A deleted member keeps
// its record and name with a negative MEM.KEY: the walk over all members
// passes it over, the name lookup still finds it.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

#include "kolvanter/src/access/access.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/modelling/modelling.h"
#include "kolvanter/src/modelling/modelx.h"
#include "kolvanter/src/select/select.h"
#include "kolvanter/src/session/kvmsg.h"
#include "kolvanter/src/transfer/transfer.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "lorvix/cbk/store.h"

namespace kolvanter::modelling {
namespace members {
namespace {

constexpr std::string_view kNoName = "Member name has not been specified";

void Warn(std::string_view text, int& status) {
  notika::MSGPUT(text);
  notika::MSGUSE(1);
  status = 1;
}

// The record of member or joint NAME (CODE "MEM" or "JNT"), -1 when there
// is none; DIR its directory.
std::int32_t Find(std::string_view code, std::string_view name, std::int32_t* dir = nullptr) {
  std::int32_t d = 0, adr = -1, ires = 0;
  access::KGCADR(code, name, d, adr, ires);
  if (dir != nullptr) *dir = d;
  return ires == -2 ? -1 : adr;
}

void Draw(std::string_view operation, std::int32_t rec) {
  // A failed redraw leaves the model as it now is.
  std::int32_t st = 0;
  select::KSMDIS(operation, rec, st);
}

bool ReadName(std::string_view ident, strlib::FText<8>& name) {
  int st = 0;
  access::GTTXTR(ident, name.span(), st);
  return st == 0;
}

void CreateOrChange(std::string_view act, int& status) {
  strlib::FText<17> option;
  int vs = 0;
  lorvix::XSGALT("Option", option.span(), vs);
  // The dialog's default is a single member.
  const std::string_view opt = vs == 1 ? std::string_view("Single") : option.trimmed();
  if (opt == "Combine Automatic" || act == "Cre+Mem+Aut+Acc") {
    std::int32_t st = 0;
    transfer::MEMCMB(st);
    if (st != 0) {
      status = 1;
      return;
    }
  }
  if (opt != "Single") return;
  strlib::FText<8> name, j1, j2;
  strlib::FText<72> text;
  int ts = 0;
  lorvix::XSGTXT("MemTxt", text.span(), ts);
  if (!ReadName("MemNam", name) || ts != 0 || !ReadName("Jnt1", j1) || !ReadName("Jnt2", j2))
    return Warn(kNoName, status);
  const bool create = act.starts_with("Cre");
  if (Find("MEM", name.view()) < 0) {
    if (!create) {
      session::Say("Member $$$$$$$$ does not exist.", name.view(), {}, 1);
      status = 1;
      return;
    }
    for (const auto* j : {&j1, &j2}) {
      if (Find("JNT", j->view()) >= 0) continue;
      session::Say("Joint $$$$$$$$ does not exist.", j->view(), {}, 1);
      status = 1;
      return;
    }
  } else if (create) {
    session::Say("Member $$$$$$$$ already exist. ", name.view(), {}, 1);
    status = 1;
    return;
  }
  std::int32_t combined = 0;
  transfer::MEMCRE(name.span(), text.view(), j1.span(), j2.span(), -1, {}, 0, combined);
  if (combined < 0) {
    status = 1;
    return;
  }
  if (combined > 0) {
    notika::MSGPUT("Number of members combined........... : $$$$$$");
    notika::MSGFIN(combined);
    notika::MSGPUT(" ");
  } else {
    notika::MSGPUT("No previous Members combined.");
  }
  notika::MSGUSE(0);
  const std::int32_t rec = Find("MEM", name.view());
  if (rec < 0) {
    session::Say("Member $$$$$$$$ does not exist.", name.view(), {}, 1);
    status = 1;
    return;
  }
  Draw("Include", rec);
}

void Delete(int& status) {
  strlib::FText<8> name;
  ReadName("MemNam", name);
  std::int32_t dir = 0;
  const std::int32_t rec = Find("MEM", name.view(), &dir);
  if (rec < 0) {
    session::Say("Delete is specified but Member  $$$$$$$$  does not exist.", name.view(), {}, 1);
    status = 1;
    return;
  }
  {
    dbx::DirGuard guard;
    guard.set(dir);
    const dbx::Fld key = dbx::Resolve("MEM.KEY");
    dbx::PutInt(key, rec, -std::abs(dbx::GetInt(key, rec)));
    Draw("Exclude", rec);
  }
  session::Say("Member $$$$$$$$ deleted.", name.view(), {}, 0);
}

void Show(int& status) {
  strlib::FText<8> name;
  if (!ReadName("MemNam", name)) return Warn(kNoName, status);
  std::int32_t d = 0, rec = -1, ires = 0;
  access::KGCADR("MEM", name.view(), d, rec, ires);
  if (ires == -2) {
    session::Say("Member $$$$$$$$ does not exist.", name.view(), {}, 1);
    status = 1;
    return;
  }
  if (rec <= 0) return;
  int vs = 0, bad = 0;
  lorvix::XSPTXT("MemTxt", dbx::GetText(dbx::Resolve("MEM.TXT"), rec, 72), vs);
  bad |= vs;
  auto jj = dbx::GetInts(dbx::Resolve("MEM.JNT"), rec, 2);
  jj.resize(2, -1);
  const dbx::Fld jn = dbx::Resolve("JNT.NAM");
  lorvix::XSPTXT("Jnt1", jj[0] > 0 ? dbx::GetText(jn, jj[0], 8) : std::string(8, ' '), vs);
  bad |= vs;
  lorvix::XSPTXT("Jnt2", jj[1] > 0 ? dbx::GetText(jn, jj[1], 8) : std::string(8, ' '), vs);
  bad |= vs;
  if (bad != 0) return Warn(kNoName, status);
  Draw("Include", rec);
}

}  // namespace
}  // namespace members

void KCCMEM(std::string_view action, int& status) {
  if (!Superelement(status)) return;
  const std::string_view act = Act(action);
  if (act == "Ass+Mem+Sec+Fil" || act == "Mem+Sec+Fil" || act == "Mem+Sec+Sec+Fil") return;
  if (act == "Cre+Mem+Acc" || act == "Cre+Mem+Sel+Acc" || act == "Cre+Mem+Aut+Acc" ||
      act == "Cha+Mem+Acc" || act == "Cha+Mem+Sel+Acc")
    return members::CreateOrChange(act, status);
  if (act == "Del+Mem+Acc") return members::Delete(status);
  if (Holds(act, "+Mem+Sho+Upd")) return members::Show(status);
  if (Holds(act, "+Pro+Upd")) return;
  session::Say("KCCMEM Action not implemented: $$$$$$$$$$$$$$$$$$$$$$$$", act, {}, 1);
}

}  // namespace kolvanter::modelling
