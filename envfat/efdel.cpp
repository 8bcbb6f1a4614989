// The DELETE commands: SN curves, wave statistics, wave spreading
// functions, earthquake spectra and earthquake damping functions.  The
// dialogs offer several names at once; every chosen name that still exists
// is deleted.  Before an SN curve or a wave statistics goes, the routine
// registered under "SNMDSN" or "WSSDEN" (if any) is called with its name.
#include <string>
#include <vector>

#include "ds/src/dsdyn.h"
#include "envfat/efcmd.h"
#include "envfat/efcmdint.h"
#include "startup/msg/notika.h"
#include "startup/registry/invoka.h"
#include "startup/text/ftext.h"
#include "lorvix/cbk/store.h"

namespace sealb {

namespace {

constexpr int kMaxNames = 1000;

struct Kind {
  std::string_view routine, root, field, prefix, hook;
  std::size_t len;
  bool* deleted;        // the just-deleted switch, or none
  std::string_view none1, none2;  // the message when a fill finds none
  bool report;          // each deletion reported
  std::span<const std::string_view> lists = {};  // the lists that offer the names
};

void Delete(const Kind& k, std::string_view action, int& status) {
  status = 0;
  const std::string root(k.root);
  const bool upd = k.deleted != nullptr || k.report ? cmd::Is(action, root + "+Upd") : false;
  const bool fil = k.report ? false : cmd::Is(action, root + "+Nam+Fil");
  const bool acc = cmd::Is(action, root + "+Acc");
  if (upd) {
    if (!cmd::Undefine("Name")) status = 1;
    return;
  }
  if (fil) {
    std::int32_t n = 0;
    const std::string names = cmd::Names(k.field, k.prefix, kMaxNames, k.len, n);
    if (n == 0 && k.deleted != nullptr) {
      if (!cmd::Undefine("Name")) {
        status = 1;
        return;
      }
      if (*k.deleted) {
        *k.deleted = false;
        return;
      }
      notika::MSGPUT(k.none1);
      notika::MSGADT(1, k.none2);
      notika::MSGUSE(1);
      status = 1;
      return;
    }
    if (!cmd::PutNames("Name", names, k.len, n)) status = 1;
    return;
  }
  if (!acc) {
    cmd::Illegal(k.routine, action);
    status = 1;
    return;
  }
  std::vector<std::string> names;
  int n = 0, ist = 0;
  {
    std::string all(kMaxNames * k.len, ' ');
    lorvix::XSGTVC("Name", all, static_cast<int>(k.len), kMaxNames, n, ist);
    // No name chosen is not a failure of the store.
    if (ist != 0 && ist != 1) {
      status = 1;
      return;
    }
    for (int i = 0; ist == 0 && i < n; ++i)
      names.push_back(all.substr(static_cast<std::size_t>(i) * k.len, k.len));
  }
  const cmd::Fld key = cmd::Field(k.field);
  for (std::string& name : names) {
    const std::int32_t rec = cmd::FindName(key, name, k.len);
    if (rec == -1) continue;
    if (!k.hook.empty()) invoka::INVOK1(k.hook, name);
    ds::DERECD(key.tab, rec);
    if (k.report) {
      notika::MSGPUT("SN-curve");
      notika::MSGADT(1, strlib::Trimmed(name));
      notika::MSGADT(1, "deleted");
      notika::MSGUSE(0);
    }
  }
  if (k.deleted != nullptr && status == 0) *k.deleted = true;
  if (!k.lists.empty()) cmd::RefillLists(k.lists);
}

}  // namespace

void EFDLSN(std::string_view action, int& status) {
  Delete({"EFDLSN", "Del+SNC", "SNC.NAM", " ", "SNMDSN", 16, nullptr, "", "", true}, action,
         status);
}

void EFDLWS(std::string_view action, int& status) {
  Delete({"EFDLWS", "Del+WaS", "WST.NAM", " ", "WSSDEN", 8, &efcmds.wstDeleted,
          "No wave statistics exist,", "thus none can be deleted.", false, cmd::kStatisticsLists},
         action, status);
}

void EFDLSP(std::string_view action, int& status) {
  Delete({"EFDLSP", "Del+Spr", "FUN.NAM", "WAV-SPR", "", 8, &efcmds.sprDeleted,
          "No wave spreading function", "exist, thus none can be deleted.", false, cmd::kSpreadingLists},
         action, status);
}

void EFDLQS(std::string_view action, int& status) {
  Delete({"EFDLQS", "Del+EqS", "FUN.NAM", "EQU-SPC", "", 8, nullptr, "", "", false}, action,
         status);
}

void EFDLQD(std::string_view action, int& status) {
  Delete({"EFDLQD", "Del+EqD", "FUN.NAM", "EQU-DMP", "", 8, nullptr, "", "", false}, action,
         status);
}

}  // namespace sealb
