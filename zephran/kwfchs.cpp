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
#include "startup/msg/notika.h"
#include "startup/text/txtfix.h"
#include "lorvix/cbk/store.h"
#include "zephran/kwcmd.h"
#include "zephran/kwcomn.h"
#include "zephran/kwmodel.h"
#include "zephran/kwsel.h"

namespace zephran {

namespace {


bool PutName(std::string_view name) { return PutNameField("MemNam", name); }
bool GetName(strlib::FText<8>& name) { return GetNameField("MemNam", name); }
void StoreError() {
  notika::MSGPUT("Error from KWFCHS");
  notika::MSGUSE(2);
}

bool Members(std::string_view name, std::vector<std::int32_t>& recs) {
  return SelectionOrTell(SelKind::Members, name, recs);
}

// The column of member record REC in the wind model's member arrays; 0
// when it is not a member of the wind model.
int WindColumn(std::int32_t rec) { return MemberColumn(NumberOf(SelKind::Members, rec)); }

void Change(int& status) {
  WindState& w = windState;
  float values[4] = {};
  if (!GetReals({"SecDia1", "SecThi1", "SecDia2", "SecThi2"}, values)) {
    status = 1;
    return;
  }
  std::vector<std::int32_t> recs;
  if (!Members(windState.sectionName.view(), recs)) return;
  for (std::int32_t rec : recs) {
    const int m = WindColumn(rec);
    if (m < 1 || !w.rasect.holds(4, m)) continue;
    for (int r = 1; r <= 4; ++r)
      if (values[r - 1] > 0.0f) w.rasect(r, m) = values[r - 1];
  }
}

// The section dimensions of the selection's wind-model members, on the
// screen.
void ShowSections(const std::vector<std::int32_t>& recs) {
  const WindState& w = windState;
  std::vector<std::string> lines = {
      " ", "Section dimensions of current selection of members:",
      "===================================================",
      "                 Joint            Outer diameter          Thickness",
      "  Member     End1     End2       End1       End2       End1       End2"};
  for (std::int32_t rec : recs) {
    const int m = WindColumn(rec);
    if (m < 1 || !w.rasect.holds(4, m)) continue;
    const auto ends = EndJoints(rec);
    std::string line = IntField(NumberOf(SelKind::Members, rec), 8) + " " + IntField(ends[0], 8) + " " +
                       IntField(ends[1], 8);
    for (int r : {1, 3, 2, 4}) line += " " + RealField(w.rasect(r, m), "(F10.5)");
    lines.push_back(line);
  }
  std::string last = "Number of members in selection:";
  last.resize(32, ' ');
  lines.push_back(last + strlib::IntText(static_cast<int>(recs.size())));
  PrintLines("SCREEN", lines);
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
    windState.sectionName = name;
  } else if (act == "Cha+Wnd+Dim+Mem+Acc") {
    Change(status);
  } else if (act == "Cha+Wnd+Dim+Sho+Upd") {
    strlib::FText<8> name;
    if (!GetName(name)) {
      StoreError();
      status = 1;
      return;
    }
    std::vector<std::int32_t> recs;
    if (Members(name.view(), recs)) ShowSections(recs);
  }
}

}  // namespace zephran
