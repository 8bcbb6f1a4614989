// The AssignJointScf SCF to Joint dialogs: one SCF distribution given to the
// chord-side position, the brace-side position or both at every brace end
// of a joint.  The "SCF distribution" dialog shows the SCF of the first
// brace end the "SCF properties" button found.
#include <cstdint>
#include <string>
#include <string_view>

#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/modelling/fatdata.h"
#include "kolvanter/src/modelling/modelling.h"
#include "startup/msg/notika.h"

namespace kolvanter::modelling {
namespace {

constexpr JointMessages kScfMessages{"KCASCF Error from Lorvix  ISTAT: $$$$$$$$", "KCASCF Error from DS"};

struct JointScfState {
  BraceEnds names;
  std::int32_t joint = -1;
  ScfState scf;
  PositionCache cache;
};
JointScfState jointScf;

// The brace-side element (0-based) of a member of N positions at end E,
// or -1 where the end has none.
std::int32_t BraceSideElement(std::size_t n, std::int32_t e) {
  const std::int32_t i = static_cast<std::int32_t>(EndIndex(n, e)) + 1, nn = static_cast<std::int32_t>(n);
  const std::int32_t b = i <= 2 ? i + 1 : i - 1;
  return n >= 2 && b <= nn ? b - 1 : -1;
}

void ShowJointScf(int& status) {
  auto& s = jointScf;
  if (s.joint == -1) {
    Say("Joint $$$$$$$$ does not exist.", s.names.joint, 1);
    status = 1;
    return;
  }
  if (s.names.member == -1) {
    Say("Member $$$$$$$$ does not exist.", s.names.brace, 1);
    status = 1;
    return;
  }
  const std::int32_t m = s.names.member;
  ScfSection(s.scf, m, s.names.end == 1 ? 0.0f : 1.0f);
  const auto a = ReadPositions(dbx::GetInt(dbx::Resolve("MEM.FCK"), m)).scf;
  std::int32_t r = -1, r2 = -1;
  if (!a.empty()) {
    r = a[EndIndex(a.size(), s.names.end)];
    const std::int32_t b = BraceSideElement(a.size(), s.names.end);
    // An end without a brace-side position shows its one position on both sides.
    r2 = b >= 0 ? a[static_cast<std::size_t>(b)] : r;
  }
  if (r == r2) {
    s.scf.side = "Both sides";
  } else if (r == -1) {
    s.scf.side = "Brace side";
    r = r2;
  } else {
    s.scf.side = "Chord side";
  }
  int vs = 0;
  ShowScf(ScfCommand::Joint, s.scf, r, vs);
  if (vs != 0) LorvixError(kScfMessages, vs), status = 1;
}

void AssignJointScf(int& status) {
  auto& s = jointScf;
  int vs = 0;
  ReadScf(ScfCommand::Joint, s.scf, vs);
  if (vs != 0) {
    LorvixError(kScfMessages, vs);
    status = 1;
    return;
  }
  std::int32_t r = -1;
  if (!s.scf.global) {
    r = WriteScf(s.scf);
    if (r <= 0) {
      notika::MSGPUT(kScfMessages.ds);
      notika::MSGUSE(2);
      status = 1;
      return;
    }
  }
  const bool chord = s.scf.chordSide, brace = s.scf.braceSide;
  const std::int32_t count = RewriteConnections(s.names, s.cache, [&](PositionArrays& p, std::int32_t e) {
    const std::size_t n = p.size();
    if (n == 0) return;
    if (n == 1) {
      p.scf[0] = r;
      return;
    }
    if (chord) p.scf[EndIndex(n, e)] = r;
    const std::int32_t b = BraceSideElement(n, e);
    if (brace && b >= 0) p.scf[static_cast<std::size_t>(b)] = r;
  });
  if (count < 0) {
    notika::MSGPUT(kScfMessages.ds);
    notika::MSGUSE(2);
    status = 1;
    return;
  }
  if (count == 1) return Say("SCF Distribution assigned to Joint $$$$$$$$.", s.names.joint, 0);
  if (count > 1) return SayInt("SCF Distribution assigned to $$$$ Brace ends.", count, 0);
  NoBraceAssigned(s.names, status);
}

}  // namespace

void KCASCF(std::string_view action, int& status) {
  if (!Superelement(status)) return;
  const std::string_view act = Act(action);
  auto& s = jointScf;
  if (act == "Ass+Fat+Jnt+Upd") return static_cast<void>(ResetJointNames(s.names, kScfMessages, status));
  if (act == "Ass+Fat+Jnt+Bra+Upd") return SelectBrace(s.names, kScfMessages, status);
  if (act == "Ass+Fat+Jnt+Acc") {
    if (!ReadJointNames(s.names, kScfMessages, status)) return;
    if (!FirstConnection(s.names, s.joint)) NoBraceAssigned(s.names, status);
    return;
  }
  if (act == "Ass+Fat+Jnt+SCF+Upd") return ShowJointScf(status);
  if (act == "Ass+Fat+Jnt+SCF+Acc") return AssignJointScf(status);
  Say("KCASCF Action not implemented: $$$$$$$$$$$$$$$$$$$$$$$$", act, 1);
}

void JointScfResetForTest() { jointScf = JointScfState{}; }

}  // namespace kolvanter::modelling
