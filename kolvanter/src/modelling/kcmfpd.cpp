// The Assign FPD to Member dialogs: one part-damage distribution, or the
// global value, given to the picked fatigue check positions of every
// member of a selection.
#include <cstdint>
#include <string>
#include <string_view>

#include "kolvanter/src/access/access.h"
#include "kolvanter/src/modelling/fatdata.h"
#include "kolvanter/src/modelling/modelling.h"
#include "startup/msg/notika.h"

namespace kolvanter::modelling {
namespace {

// Shows and assigns the part-damage record of picked positions. KCMFPD first offers an action to
// the pick dialog; the update then shows the record the picked positions have, and the accept puts
// one record on the picked positions of the selected members. The picks are carried from one call
// to the next in memberFpd, so they must be made before either step.
constexpr JointMessages kMemberFpdMessages{"KCMFPD Error from Lorvix  ISTAT:", "KCMFPD Error from DS", true};

struct MemberFpdState {
  PositionPicks picks;
  FpdState fpd;
  PositionCache cache;
};
// Kept between calls, since picking, showing and assigning arrive as separate actions.
MemberFpdState memberFpd;

void ShowMemberFpd(int& status) {
  auto& s = memberFpd;
  std::int32_t opened = 0, m = -1;
  // Only the first member of the selection is fetched here, to stand for the rest in the dialog.
  access::MEMFST(s.picks.member, opened);
  access::MEMNXT(m);
  if (m <= 0) {
    access::MEMEND();
    notika::MSGPUT("The member");
    notika::MSGADT(1, Blank(s.picks.member) ? "selected" : s.picks.member);
    notika::MSGADT(1, "does not exist.");
    notika::MSGUSE(1);
    status = 1;
    return;
  }
  std::int32_t r = -1;
  const PickCompare compare{[](const PositionArrays& p, std::size_t j) { return p.fpd[j]; },
                            {},
                            "fatigue damage assignments.",
                            {"Selected Positions have different", "Section types.",
                             "Specify Fatigue Damage for each .", "Section type individually."}};
  if (!PickedRecord(s.picks, m, s.fpd, compare, r, status)) return;
  int vs = 0;
  ShowFpd(FpdCommand::Member, s.fpd, r, vs);
  if (vs != 0) LorvixError(kMemberFpdMessages, vs), status = 1;
}

void AssignMemberFpd(int& status) {
  auto& s = memberFpd;
  int vs = 0;
  ReadFpd(FpdCommand::Member, s.fpd, vs);
  std::int32_t r = -1;
  if (!AcceptedRecord(kMemberFpdMessages, vs, s.fpd.global, [&] { return WriteFpd(s.fpd); }, r, status)) return;
  auto edit = [&](PositionArrays& p) {
    for (std::size_t k = 0; k < s.picks.picked.size(); ++k) {
      // MatchPick looks up pick k in this member's list; an index at or past the end means no
      // match, and the pick is skipped. The record r is captured by reference and is already set
      // when RewritePicked gets the edit.
      const std::size_t j = MatchPick(s.picks, p, k, false);
      if (j < p.size()) p.fpd[j] = r;
    }
  };
  std::string name;
  const std::int32_t members = RewritePicked(s.picks, s.cache, edit, name);
  if (members < 0) return DsFailure(kMemberFpdMessages, status);
  PicksDone("Fatigue Part Damage assigned to", "Positions on member", s.picks, members, name, status);
}

}  // namespace

void KCMFPD(std::string_view action, int& status) {
  if (!Superelement(status)) return;
  const std::string_view act = Act(action);
  if (MemberPickDialog(act, memberFpd.picks, kMemberFpdMessages, status)) return;
  if (act == "Ass+Fat+Mem+FPD+Upd") return ShowMemberFpd(status);
  if (act == "Ass+Fat+Mem+FPD+Acc") return AssignMemberFpd(status);
  notika::MSGPUT("KCMFPD Action not implemented:");
  notika::MSGADT(1, act);
  notika::MSGUSE(1);
}

void MemberFpdResetForTest() { memberFpd = MemberFpdState{}; }

}  // namespace kolvanter::modelling
