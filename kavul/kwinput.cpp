// The analysis input of a run: the wind state of a direction and gust load
// case, the check and echo of a joint entry and the analysis joint list.
// Each request comes by value as the record of its kind (kavul.h).
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "kolvanter/src/session/kvunit.h"
#include "platform/fio/edit.h"
#include "platform/fio/fio.h"
#include "startup/msg/notika.h"
#include "kavul/kavul.h"

namespace kavul {

namespace fio = platform::fio;
using notika::MSGADI;
using notika::MSGADT;
using notika::MSGPUT;
using notika::MSGUSE;

namespace {

// Turns requests into the current state of the run: READIN checks a wind state and KWWSEL stores
// it, while KWCHKI stores a joint entry, echoes it and checks it. KWADDJ normalises entries and
// appends them to the joint list in kavulState, and KWRSTR returns the latest one. KWGETR checks
// node numbers against the model without changing the state. Refusals are reported as messages
// together with a status or a false result.
void Echo(std::string_view label, long value) { KWDIAG(std::string(label) + fio::EditI(value, 12)); }

}  // namespace

// ---- wind state ------------------------------------------------------------------------------

void KWWSEL(WindStateRequest request) {
  KavulState& s = kavulState;
  const int g = request.gust;
  // Direction 0 keeps the current one. The state is written without a range check here, which is
  // why READIN checks before it calls.
  if (request.direction != 0) s.IWDIR = request.direction;
  // Each direction owns three consecutive entries, one per gust load case: gust 2 in direction 3
  // gives 2 + 3 * 2 = 8. When the entry or its table column does not exist, ISLC keeps its former
  // value.
  const int entry = g + 3 * (s.IWDIR - 1);
  if (s.LCNUM.holds(entry)) {
    const int k = s.LCNUM(entry);
    if (s.LCTAB.holds(8, k)) s.ISLC = Nint(s.LCTAB(8, k));
  }
  if (s.IWDIR >= 1 && s.IWDIR <= kMaxDirs)
    for (std::size_t i = 1; i <= kMaxSpeeds; ++i) {
      s.WPRCUR[i] = s.WPROB[i][static_cast<std::size_t>(s.IWDIR)];
      s.DRGCOR[i] = s.WDRAGF[i][static_cast<std::size_t>(s.IWDIR)];
    }
}

void READIN(WindStateRequest request, int& status) {
  const KavulState& s = kavulState;
  status = 0;
  // The request is a copy, so replacing 99 by gust case 1 does not reach the caller.
  if (request.gust == 99) request.gust = 1;
  // A gust load case or direction outside the tables would read beyond
  // them: refused here rather than left to the callers.
  const int g = request.gust;
  // The direction is resolved by the same rule as in KWWSEL, so a stale current direction is
  // caught too. Both refusals return before the state is touched.
  const int d = request.direction != 0 ? request.direction : s.IWDIR;
  if (g < 1 || g > 3) {
    MSGPUT("READIN: Gust load case");
    MSGADI(1, g);
    MSGADT(1, "is out of range 1-3.");
    MSGUSE(2);
    status = 1;
    return;
  }
  if (d < 1 || d > std::min(s.NWDIR, kMaxDirs)) {
    MSGPUT("READIN: Wind direction");
    MSGADI(1, d);
    MSGADT(1, "is out of range. Number of wind directions:");
    MSGADI(1, s.NWDIR);
    MSGUSE(2);
    status = 1;
    return;
  }
  KWWSEL(request);
}

// ---- joint entry ------------------------------------------------------------------------------

void KWCHKI(const JointEntry& entry, int& status) {
  KavulState& s = kavulState;
  status = 0;
  const int j = entry.joint;
  // The entry goes into the state before the checks, so a refused entry still leaves its values
  // there.
  s.JNODO = entry.otherEnd;
  int r = entry.rangeJoint;
  s.IHSPOS = entry.position;
  s.IWSIDE = entry.side;
  s.NMODE = entry.modes;
  if (entry.ownPlanes) {
    s.IPLANF = entry.firstPlane;
    s.IPLANL = entry.lastPlane;
  } else {
    s.IPLANF = s.IPLANL = s.IPLANE;
  }
  // Whether a range joint was given is remembered before 0 is replaced by the joint itself, since
  // the position rules below tell the two cases apart.
  const bool range = r != 0;
  if (!range) r = j;
  s.JNOD3 = r;

  Echo(" NO OF MODES                  ", s.NMODE);
  Echo(" RANGING FROM PLANE           ", s.IPLANF);
  Echo("           TO PLANE           ", s.IPLANL);
  Echo(" JOINT NUMBER IS              ", j);
  Echo(" OTHER END NODE IS            ", s.JNODO);
  Echo(" RANGE NODE IS                ", r);
  if (s.IWSIDE == 1) Echo(" CHORDSIDE SCF'S  AT POSITION ", s.IHSPOS);
  if (s.IWSIDE == 2) Echo(" BRACESIDE SCF'S  AT POSITION ", s.IHSPOS);

  // A rejection sets the status without returning, so one call reports all the rules that the
  // entry breaks.
  auto reject = [&](std::initializer_list<std::string_view> lines) {
    for (std::string_view l : lines) KWECHO(l);
    status = -1;
  };
  if (r < j) reject({"RANGE JOINT NO. MUST BE >= TO JOINT NO"});
  if (j == s.JNODO) reject({"OTHER END NODE MUST DIFFER FROM JOINT NO"});
  if (j != r && s.JNODO != 0) reject({"WHEN RANGE JOINT NO. > JOINT NO. THEN ", "OTHER END NODE MUST BE ZERO"});
  if (s.IPLANF > 10 || s.IPLANL > 10) reject({" ERROR: IPLANE > 10 "});
  if (s.IPLANL < s.IPLANF) reject({" SECOND PLANE NO. MUST BE >= TO FIRST"});
  if (s.NPLANE < s.IPLANF || s.NPLANE < s.IPLANL || s.NPLANE < s.IPLANE) {
    reject({" IPLANE > NO. OF PLANES DEFINED IN INPUT FILE"});
  } else {
    // Normals are looked up only once the planes are known to be defined. The sum of magnitudes is
    // used so that components cannot cancel: (1, -1, 0) gives 2 and passes, (0, 0, 0) is refused.
    for (int p = std::max(s.IPLANF, 1); p <= std::min(s.IPLANL, kMaxPlanes); ++p) {
      const auto& n = s.PLNORM[static_cast<std::size_t>(p)];
      if (std::fabs(n[1]) + std::fabs(n[2]) + std::fabs(n[3]) > 0.0f) continue;
      const std::string line = " PLANE" + fio::EditI(p, 3) + " HAS A ZERO PLANE NORMAL ";
      KWDIAG(line);
      if (fio::IsOpen(15)) fio::WriteLine(15, line);
      status = -1;
    }
  }
  if (s.JNODO == 0) {
    if (s.IHSPOS != 0 || s.IWSIDE != 0) reject({"WHEN END NODE = 0", "POSN & BRACE/CHORDSIDE FLAG MUST BE 0"});
  } else {
    // A range joint equal to the joint asks for no particular hot spot, so position and side must
    // be 0. Without a range joint a single hot spot is selected by position 1-8 and side, 1 for
    // chord and 2 for brace.
    if (range) {
      if (s.IHSPOS != 0 || s.IWSIDE != 0)
        reject({"WHEN END NODE IS SPECIFIED AND ", "NODE = RANGE NODE;", "POSN & BRACE/CHORDSIDE FLAG MUST BE 0"});
    } else {
      if (s.IHSPOS < 1 || s.IHSPOS > 8)
        reject({"WHEN END NODE IS SPECIFIED AND ", "RANGE NODE = 0;", "POSN MUST BE IN RANGE 1-8"});
      if (s.IWSIDE < 1 || s.IWSIDE > 2)
        reject({"WHEN END NODE IS SPECIFIED AND ", "RANGE NODE = 0;", "BRACE/CHORDSIDE FLAG MUST BE IN RANGE 1-2"});
    }
    // These two notes go straight to KWECHO and leave the status as it is.
    if (s.IWDIRF != s.IWDIRL) {
      KWECHO("CANNOT HAVE MORE THAN ONE WIND DIRECTION");
      KWECHO("WITH OTHER END NODE NON-ZERO");
    }
    if (s.IPLANF != s.IPLANL) {
      KWECHO("CANNOT HAVE MORE THAN ONE WIND PLANE");
      KWECHO("WITH OTHER END NODE NON-ZERO");
    }
  }
  // The per-member arrays hold at most kMaxModes modes.
  if (s.NMODE < 2 || s.NMODE >= s.NEIGP1 || s.NMODE > kMaxModes) reject({"The number of eigenmodes is out of range"});
}

bool KWADDJ(JointEntry entry) {
  KavulState& s = kavulState;
  // A range joint of 0, or one below the joint, becomes the joint itself: joint 120 with range 0
  // is stored as 120 to 120.
  if (entry.rangeJoint <= entry.joint) entry.rangeJoint = entry.joint;
  if (!entry.ownPlanes || entry.firstPlane == 0 || entry.lastPlane == 0) {
    entry.firstPlane = entry.lastPlane = s.IPLANE;
    // Marking the planes as the entry's own freezes them, so a later change of IPLANE does not
    // alter an entry already in the list.
    entry.ownPlanes = true;
  }
  if (s.NJENT >= kJointEntries) {
    MSGPUT("The analysis joint list is full:");
    MSGADI(1, kJointEntries);
    MSGADT(1, "entries. The joint entry is not added.");
    MSGUSE(2);
    return false;
  }
  // The list counts from 1, so the array needs one element more than kJointEntries.
  s.JENT[static_cast<std::size_t>(++s.NJENT)] = entry;
  return true;
}

JointEntry KWRSTR() {
  const KavulState& s = kavulState;
  // With an empty list this returns element 0, which KWADDJ does not fill.
  return s.JENT[static_cast<std::size_t>(std::clamp(s.NJENT, 0, kJointEntries))];
}

void KWGETR(const JointEntry& entry, int& status) {
  const KavulState& s = kavulState;
  status = 0;
  // A node beyond the model would analyse another joint than the one
  // asked for: the entry is refused.
  for (const int node : {entry.joint, entry.otherEnd, entry.rangeJoint}) {
    // With no highest node number known the check is skipped. The loop goes on after a failure, so
    // each offending node gets its own message.
    if (s.NODMAX < 1 || node <= s.NODMAX) continue;
    MSGPUT("Node number");
    MSGADI(1, node);
    MSGADT(1, "of the analysis record is above the highest node number");
    MSGADI(1, s.NODMAX);
    MSGADT(0, ". The record is refused.");
    MSGUSE(2);
    status = 1;
  }
}

}  // namespace kavul
