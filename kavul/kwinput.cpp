// The analysis input of a run: the wind state of a direction and gust load
// case, the check and echo of a joint entry, the analysis joint list, and
// the moves of a request through the analysis input record.
//
// The record holds whole numbers as reals; they are read back by adding
// 0.2 and truncating (Areci).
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


void Echo(std::string_view label, long value) { KWDIAG(std::string(label) + fio::EditI(value, 12)); }

}  // namespace

// ---- wind state ------------------------------------------------------------------------------

void KWWSEL() {
  KavulState& s = kavulState;
  int g = 1;
  if (s.IRECCD == 1) {
    g = Areci(s.AREC[1]);
  } else if (s.IRECCD == 2) {
    g = Areci(s.AREC[1]);
    s.IWDIR = Areci(s.AREC[2]);
  }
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

void READIN(int& status) {
  KavulState& s = kavulState;
  status = 0;
  if (s.AREC[1] == 99.0f) s.AREC[1] = 1.0f;
  // A gust load case or direction outside the tables would read beyond
  // them: refused here rather than left to the callers.
  const int g = s.IRECCD == 1 || s.IRECCD == 2 ? Areci(s.AREC[1]) : 1;
  const int d = s.IRECCD == 2 ? Areci(s.AREC[2]) : s.IWDIR;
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
  KWWSEL();
}

// ---- joint entry ------------------------------------------------------------------------------

void KWCHKI(int& status) {
  KavulState& s = kavulState;
  status = 0;
  const int j = Areci(s.AREC[1]);
  s.JNODO = Areci(s.AREC[2]);
  int r = Areci(s.AREC[3]);
  s.IHSPOS = Areci(s.AREC[4]);
  s.IWSIDE = Areci(s.AREC[5]);
  s.NMODE = Areci(s.AREC[6]);
  if (s.IRECCD == 8) {
    s.IPLANF = Areci(s.AREC[7]);
    s.IPLANL = Areci(s.AREC[8]);
  } else {
    s.IPLANF = s.IPLANL = s.IPLANE;
  }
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
    if (range) {
      if (s.IHSPOS != 0 || s.IWSIDE != 0)
        reject({"WHEN END NODE IS SPECIFIED AND ", "NODE = RANGE NODE;", "POSN & BRACE/CHORDSIDE FLAG MUST BE 0"});
    } else {
      if (s.IHSPOS < 1 || s.IHSPOS > 8)
        reject({"WHEN END NODE IS SPECIFIED AND ", "RANGE NODE = 0;", "POSN MUST BE IN RANGE 1-8"});
      if (s.IWSIDE < 1 || s.IWSIDE > 2)
        reject({"WHEN END NODE IS SPECIFIED AND ", "RANGE NODE = 0;", "BRACE/CHORDSIDE FLAG MUST BE IN RANGE 1-2"});
    }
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

bool KWADDJ() {
  KavulState& s = kavulState;
  s.IRECCD = 8;
  if (static_cast<int>(s.AREC[3]) <= static_cast<int>(s.AREC[1])) s.AREC[3] = s.AREC[1];
  if (static_cast<int>(s.AREC[7]) == 0 || static_cast<int>(s.AREC[8]) == 0)
    s.AREC[7] = s.AREC[8] = static_cast<float>(s.IPLANE);
  if (s.NJENT >= kJointEntries) {
    MSGPUT("The analysis joint list is full:");
    MSGADI(1, kJointEntries);
    MSGADT(1, "entries. The joint entry is not added.");
    MSGUSE(2);
    return false;
  }
  auto& e = s.JENT[static_cast<std::size_t>(++s.NJENT)];
  e.fill(0.0f);
  for (std::size_t k = 1; k <= 8; ++k) e[k] = s.AREC[k];
  return true;
}

// ---- the analysis input record -----------------------------------------------------------

void KWSETR(int v1, int v2, int v3, int v4, int v5, int v6, int v7, int v8, int code) {
  KavulState& s = kavulState;
  const std::array<int, 8> v = {v1, v2, v3, v4, v5, v6, v7, v8};
  for (std::size_t k = 0; k < 8; ++k) s.AREC[k + 1] = static_cast<float>(v[k]);
  s.IRECCD = code;
}

void KWRSTR() {
  KavulState& s = kavulState;
  s.IRECCD = 8;
  const auto& e = s.JENT[static_cast<std::size_t>(std::clamp(s.NJENT, 0, kJointEntries))];
  for (std::size_t k = 1; k <= 8; ++k) s.AREC[k] = e[k];
  for (std::size_t k = 9; k <= 15; ++k) s.AREC[k] = 0.0f;
}

void KWGETR(int& j1, int& j2, int& j3, int& j4, int& j5, int& j6, int& j7, int& j8, int& status) {
  KavulState& s = kavulState;
  status = 0;
  std::array<int*, 8> j = {&j1, &j2, &j3, &j4, &j5, &j6, &j7, &j8};
  for (std::size_t k = 0; k < 8; ++k) *j[k] = Areci(s.AREC[k + 1]);
  // A node beyond the model would analyse another joint than the one
  // asked for: the record is refused.
  for (std::size_t k = 0; k < 3; ++k) {
    if (s.NODMAX < 1 || *j[k] <= s.NODMAX) continue;
    MSGPUT("Node number");
    MSGADI(1, *j[k]);
    MSGADT(1, "of the analysis record is above the highest node number");
    MSGADI(1, s.NODMAX);
    MSGADT(0, ". The record is refused.");
    MSGUSE(2);
    status = 1;
  }
}

}  // namespace kavul
