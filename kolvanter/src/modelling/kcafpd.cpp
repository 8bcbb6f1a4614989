// The Assign Fatigue Part Damage to Joint dialogs: one part-damage
// distribution, or the global value, given to the chord-side position, the
// brace-side position or both at every brace end of a joint.  The
// "Fatigue Part Damages" dialog shows the part damage of the first brace
// end the "Fatigue Part Damage" button found.
#include <cstdint>
#include <string>
#include <string_view>

#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/modelling/fatdata.h"
#include "kolvanter/src/modelling/modelling.h"
#include "kolvanter/src/session/kvmsg.h"

namespace kolvanter::modelling {
namespace {

constexpr JointMessages kFpdMessages{"KCAFPD Error from Lorvix  ISTAT: $$$$$$$$", "KCAFPD Error from DS", true};

struct JointFpdState {
  BraceEnds names;
  std::int32_t joint = -1;
  FpdState fpd;
  PositionCache cache;
};
JointFpdState jointFpd;

void ShowJointFpd(int& status) {
  auto& s = jointFpd;
  if (!KeptBraceEnd(s.names, s.joint, status)) return;
  const std::int32_t m = s.names.member;
  ScfSection(s.fpd, m, s.names.end == 1 ? 0.0f : 1.0f);
  const WeldSide w = ShownSide(ReadPositions(dbx::GetInt(dbx::Resolve("MEM.FCK"), m)).fpd, s.names.end);
  s.fpd.side = w.side;
  int vs = 0;
  ShowFpd(FpdCommand::Joint, s.fpd, w.rec, vs);
  if (vs != 0) LorvixError(kFpdMessages, vs), status = 1;
}

void AssignJointFpd(int& status) {
  auto& s = jointFpd;
  int vs = 0;
  ReadFpd(FpdCommand::Joint, s.fpd, vs);
  std::int32_t r = -1;
  if (!AcceptedRecord(kFpdMessages, vs, s.fpd.global, [&] { return WriteFpd(s.fpd); }, r, status)) return;
  const bool chord = s.fpd.chordSide, brace = s.fpd.braceSide;
  const std::int32_t count = RewriteConnections(
      s.names, s.cache, [&](PositionArrays& p, std::int32_t e) { SetWeldSides(p.fpd, e, chord, brace, r); });
  if (count < 0) return DsFailure(kFpdMessages, status);
  if (count == 1) return session::Say("Fatigue Part Damage assigned to Joint $$$$$$$$.", s.names.joint, {}, 0);
  if (count > 1) return SayInt("Fatigue Part Damage assigned to $$$$ Brace ends.", count, 0);
  NoBraceAssigned(s.names, status);
}

}  // namespace

void KCAFPD(std::string_view action, int& status) {
  if (!Superelement(status)) return;
  const std::string_view act = Act(action);
  auto& s = jointFpd;
  if (JointDialog(act, s.names, s.joint, kFpdMessages, status)) return;
  if (act == "Ass+Fat+Jnt+FPD+Upd") return ShowJointFpd(status);
  if (act == "Ass+Fat+Jnt+FPD+Acc") return AssignJointFpd(status);
  session::Say("KCAFPD Action not implemented: $$$$$$$$$$$$$$$$$$$$$$$$", act, {}, 1);
}

void JointFpdResetForTest() { jointFpd = JointFpdState{}; }

}  // namespace kolvanter::modelling
