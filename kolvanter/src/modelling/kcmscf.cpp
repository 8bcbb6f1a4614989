// The Assign SCF to Member dialogs: one SCF distribution given to the
// picked fatigue check positions of every member of a selection.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kolvanter/src/access/access.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/modelling/fatdata.h"
#include "kolvanter/src/modelling/modelling.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "startup/text/txtfix.h"
#include "lorvix/cbk/store.h"

namespace kolvanter::modelling {
namespace {

// Both texts go out through shared helpers: LorvixError and AcceptedRecord get the pair in company
// with a status, DsFailure gets it alone.
constexpr JointMessages kMemberScfMessages{"KCMSCF Error from Lorvix  ISTAT: $$$$$$$$", "KCMSCF Error from DS"};

// The state lives from one callback to the next, since ShowMemberScf runs on one action and
// AssignMemberScf, which works through the picked positions, on a later one.
struct MemberScfState {
  PositionPicks picks;
  ScfState scf;
  PositionCache cache;
};
MemberScfState memberScf;

// The six spellings are ten characters long, so a text matches by its first ten: "Chord side 3" is
// a joint side, while "chord side" or a shorter text is not.
bool JointSide(std::string_view t) {
  const std::string_view head = t.substr(0, std::min<std::size_t>(10, t.size()));
  for (std::string_view s : {"Chord side", "Chord-side", "CHORD-SIDE", "Brace side", "Brace-side", "BRACE-SIDE"})
    if (head == s) return true;
  return false;
}

void ShowMemberScf(int& status) {
  auto& s = memberScf;
  const std::int32_t m = OpenMembers(s.picks.member, "selected");
  if (m <= 0) return;
  int parVld = 1;
  std::int32_t r = -1;
  // The second function is there for its side effect: one joint side position handed to it turns
  // ParVld from 1 to -1, and nothing here turns it back.
  const PickCompare compare{
      [](const PositionArrays& p, std::size_t j) { return p.scf[j]; },
      [&](const PositionArrays& p, std::size_t j) {
        if (JointSide(p.txt[j])) parVld = -1;
      },
      "SCF assignments.",
      {"Selected Positions have", "different Section Types.", "Specify SCF for each", "Section Type individually."}};
  if (!PickedRecord(s.picks, m, s.scf, compare, r, status)) return;
  int vs = 0;
  lorvix::XSVALD("ParVld", parVld, vs);
  if (vs == 0) lorvix::XSVALD("CrownVld", 1, vs);
  if (vs == 0) ShowScf(ScfCommand::Member, s.scf, r, vs);
  if (vs != 0) LorvixError(kMemberScfMessages, vs), status = 1;
}

void AssignMemberScf(int& status) {
  auto& s = memberScf;
  int vs = 0;
  ReadScf(ScfCommand::Member, s.scf, vs);
  std::int32_t r = -1;
  if (!AcceptedRecord(kMemberScfMessages, vs, s.scf.global, [&] { return WriteScf(s.scf); }, r, status)) return;
  auto edit = [&](PositionArrays& p) {
    // The eighth character is overwritten before MatchPick looks for the pick, so the match sees
    // the hyphenated text. The length test keeps a bare "Element" from being indexed past its end.
    for (std::size_t k = 0; k < s.picks.picked.size(); ++k) {
      // The texts are written back as matched ("Element 12" as "Element-12").
      for (std::size_t j = 0; j < p.size(); ++j)
        if (std::fabs(p.val[j] - s.picks.picked[k]) <= kPickTolerance && p.txt[j].substr(0, 7) == "Element" &&
            p.txt[j].size() > 7)
          p.txt[j][7] = '-';
      // An index of p.size() or more means that this member has no such position, and its arrays
      // then keep their SCF.
      const std::size_t j = MatchPick(s.picks, p, k, true);
      if (j < p.size()) p.scf[j] = r;
    }
  };
  std::string name;
  const std::int32_t members = RewritePicked(s.picks, s.cache, edit, name);
  if (members < 0) return DsFailure(kMemberScfMessages, status);
  PicksDone("SCF Distribution assigned to", "Positions on Member", s.picks, members, name, status);
}

}  // namespace

// MemberPickDialog sees the action first, and what it does not take is compared with the two
// actions below. An unknown action gives a message but leaves status as it was.
void KCMSCF(std::string_view action, int& status) {
  if (!Superelement(status)) return;
  const std::string_view act = Act(action);
  auto noMember = [] {
    int vs = 0;
    lorvix::XSUNDF("SecNam", vs);
  };
  if (MemberPickDialog(act, memberScf.picks, kMemberScfMessages, status, noMember)) return;
  if (act == "Ass+Fat+Mem+SCF+Upd") return ShowMemberScf(status);
  if (act == "Ass+Fat+Mem+SCF+Acc") return AssignMemberScf(status);
  notika::MSGPUT("KCMSCF Action not implemented:");
  notika::MSGADT(1, act);
  notika::MSGUSE(1);
}

void MemberScfResetForTest() { memberScf = MemberScfState{}; }

}  // namespace kolvanter::modelling
