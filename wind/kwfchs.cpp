// The change of the section dimensions the wind module holds for its
// members (outer diameter and thickness at both ends), for the members of
// a selection named in the dialog; members outside the wind model are
// passed over, and a value of 0 or less leaves its dimension as it was.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "kolvanter/src/access/access.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/stubs/record.h"
#include "startup/msg/notika.h"
#include "startup/text/txtfix.h"
#include "ui/cbk/store.h"
#include "wind/kwcmd.h"
#include "wind/kwcomn.h"
#include "wind/kwmodel.h"

namespace zephran {

namespace {

// The member name of the dialog, held between events: the dimensions
// apply to the members named when the data dialog was opened.
strlib::FText<8> heldName(" Current");

bool PutName(std::string_view name) {
  int vs = 0;
  lorvix::XSPTXT("MemNam", name, vs);
  return vs == 0;
}
// The name as the member iterator takes it.
bool GetName(strlib::FText<8>& name) {
  std::int32_t st = 0;
  kolvanter::access::GTTXTR("MemNam", name.span(), st);
  return st == 0;
}
void StoreError() {
  notika::MSGPUT("Error from KWFCHS");
  notika::MSGUSE(2);
}

// The member records of selection NAME; false (told) when no member
// answers.
bool Members(std::string_view name, std::vector<std::int32_t>& recs) {
  recs.clear();
  std::int32_t st = 0;
  kolvanter::access::MEMFST(name, st);
  if (st >= 0) {
    for (;;) {
      std::int32_t rec = 0;
      kolvanter::access::MEMNXT(rec);
      if (rec <= 0) break;
      recs.push_back(rec);
    }
    kolvanter::access::MEMEND();
  }
  if (!recs.empty()) return true;
  notika::MSGPUT("Member");
  notika::MSGADT(1, strlib::Trimmed(name));
  notika::MSGADT(1, "does not exist.");
  notika::MSGUSE(1);
  return false;
}

// The column of member record REC in the wind model's member arrays; 0
// when it is not a member of the wind model.
int WindColumn(std::int32_t rec) {
  const WindState& w = windState;
  std::string text = kolvanter::dbx::GetText(kolvanter::dbx::Resolve("MEM.NAM"), rec, 8);
  kolvanter::access::ADJLFT(text);
  int cs = 0;
  const std::int32_t number = strlib::TXTIVL(strlib::Trimmed(text), cs);
  if (!w.iasmem.allocated) return 0;
  const std::span<const std::int32_t> sorted(
      w.iasmem.v.data(), std::min(w.iasmem.v.size(), static_cast<std::size_t>(std::max(w.NMEMRD, 0))));
  int pos = -1;
  KWIFND(sorted, static_cast<int>(sorted.size()), number, 1, pos);
  return pos >= 1 ? w.iaxmem(pos) : 0;
}

void Change(int& status) {
  WindState& w = windState;
  float values[4] = {};
  const char* ids[] = {"SecDia1", "SecThi1", "SecDia2", "SecThi2"};
  for (int r = 0; r < 4; ++r) {
    int vs = 0;
    lorvix::XSGREA(ids[r], values[r], vs);
    if (vs != 0) {
      status = 1;
      return;
    }
  }
  std::vector<std::int32_t> recs;
  if (!Members(heldName.view(), recs)) return;
  for (std::int32_t rec : recs) {
    const int m = WindColumn(rec);
    if (m < 1 || !w.rasect.holds(4, m)) continue;
    for (int r = 1; r <= 4; ++r)
      if (values[r - 1] > 0.0f) w.rasect(r, m) = values[r - 1];
  }
}

}  // namespace

void KWFCHS(std::string_view action, int& status) {
  status = 0;
  const std::string_view act = strlib::Trimmed(action);
  if (act == "Cha+Wnd+Dim+Sel+Upd" || act == "Cha+Wnd+Dim+Upd" || act == "Cha+Wnd+Dim+Nam+Upd") {
    strlib::FText<8> name(" Current");
    const bool ok = act == "Cha+Wnd+Dim+Nam+Upd" ? GetName(name) : PutName(name.view());
    if (!ok) {
      StoreError();
      status = 1;
      return;
    }
    if (act == "Cha+Wnd+Dim+Sel+Upd") return;
    std::vector<std::int32_t> recs;
    Members(name.view(), recs);
  } else if (act == "Cha+Wnd+Dim+Acc") {
    strlib::FText<8> name;
    if (!GetName(name)) {
      StoreError();
      return;
    }
    heldName = name;
  } else if (act == "Cha+Wnd+Dim+Mem+Acc") {
    Change(status);
  } else {
    // The section listing is not in this build.
    stubs::NotAvailable("KWFCHS", action, status);
  }
}

}  // namespace zephran
