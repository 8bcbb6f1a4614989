// The joint walk of the buffeting damage run: the evaluation of one
// analysis joint in a wind direction over its analysis planes, braces and
// hot spots.  For each brace either the one hot spot of the run's scenario
// (printed per gust component) or all 16 (summed over the gust components
// and booked as one connection, with the brace tables of a single brace).
//
// The evaluation reads the joint's gust spectra kept for it, changes
// IPLANE, IBRACE's index IBRIDX, IHSPOS, IWSIDE, JNODO, ISLC, the gust
// component fields and SUMMOD while it works, and leaves IPLANE as it
// found it; the direction run restores the others.  The booking of a
// connection writes the direction's table (JCONW, DAMW, DAMHS) and the
// sums over the directions (DAMHSA, and JCONA and DAMA in the last
// direction), at the next connection number NCEVAL.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "platform/fio/fio.h"
#include "startup/msg/notika.h"
#include "startup/text/txtfix.h"
#include "kavul/kavul.h"
#include "kavul/kwdamage.h"
#include "kavul/kwfat.h"
#include "kavul/kwscf.h"

namespace kavul {

using notika::MSGADI;
using notika::MSGADT;
using notika::MSGPUT;
using notika::MSGUSE;

namespace {

// The largest of the 16 values V(1 ... 16), side 1 first, a later value
// replacing the current one only when strictly larger: its value, position
// and side.
void Largest(const std::array<float, 17>& v, float& big, int& position, int& side) {
  big = v[1];
  position = side = 1;
  for (int h = 2; h <= 16; ++h)
    if (v[static_cast<std::size_t>(h)] > big) {
      big = v[static_cast<std::size_t>(h)];
      position = (h - 1) % 8 + 1;
      side = (h - 1) / 8 + 1;
    }
}

// Connection E from joint N to OTHER in PLANE with hot-spot damages
// V(1 ... 16) into the table of JCON (joint, other end, plane, position and
// side of the largest damage), DAM (the largest damage) and REL (the
// damages made relative to it; zeros without a damage).
void BookRelative(KArray<std::int32_t>& jcon, KArray<float>& dam, KArray<float>& rel, int e, int n, int other,
                  int plane, const std::array<float, 17>& v) {
  jcon(1, e) = n;
  jcon(2, e) = other;
  jcon(3, e) = plane;
  float big = 0.0f;
  int hp = 1, hs = 1;
  Largest(v, big, hp, hs);
  dam(e) = big;
  if (big > 0.0f) {
    jcon(4, e) = hp;
    jcon(5, e) = hs;
    for (int h = 1; h <= 16; ++h) rel(h, e) = v[static_cast<std::size_t>(h)] / big;
  } else {
    jcon(4, e) = jcon(5, e) = 1;
    for (int h = 1; h <= 16; ++h) rel(h, e) = 0.0f;
  }
}

void Progress(int n, std::initializer_list<std::string_view> pieces, int plane, int level) {
  MSGPUT("  Processing joint");
  MSGADI(1, n);
  if (plane > 0) {
    MSGADT(0, ", Analysis plane");
    MSGADI(1, plane);
  }
  bool first = true;
  for (std::string_view p : pieces) {
    MSGADT(first ? 0 : 1, p);
    first = false;
  }
  MSGUSE(level);
}

// "  Processing joint N, Analysis plane P: Brace B" and TAIL.
void BraceProgress(int n, int plane, std::string_view tail, int level) {
  MSGPUT("  Processing joint");
  MSGADI(1, n);
  MSGADT(0, ", Analysis plane");
  MSGADI(1, plane);
  MSGADT(0, ": Brace");
  MSGADI(1, kavulState.IBRACE);
  if (!tail.empty()) MSGADT(1, tail);
  MSGUSE(level);
}

// The load slot of gust component G in the current direction: that of
// its load case where the case has one, else the one in hand.
int GustSlot(int g) {
  const KavulState& s = kavulState;
  const int entry = g + 3 * (s.IWDIR - 1);
  const int lc = s.LCNUM.holds(entry) ? s.LCNUM(entry) : 0;
  return s.LCTAB.holds(8, lc) ? Nint(s.LCTAB(8, lc)) : s.ISLC;
}

}  // namespace

void KwLimitLines(int ncon) {
  const auto Print = [](std::string_view line) {
    if (platform::fio::IsOpen(15)) platform::fio::WriteLine(15, line);
  };
  Print(" ");
  std::string line(131, ' ');
  const std::string text = "THE LIMIT OF      JOINT CONNECTIONS OVER ALL ANALYSIS PLANES IS EXCEEDED. "
                           "REMAINING CONNECTIONS ARE NOT EVALUATED";
  line.replace(0, text.size(), text);
  std::string nc(4, ' ');
  int u = 0;
  strlib::TXTINT(ncon, "Right", nc, 4, u);
  line.replace(14, 4, nc);
  Print(line);
  Print(std::string(121, '-'));
  Print(" ");
}

void KwBookConnection(int n, int other, int plane, const std::array<float, 17>& v) {
  KavulState& s = kavulState;
  const int e = ++s.NCEVAL;
  if (s.DAMHSA.holds(16, e))
    for (int h = 1; h <= 16; ++h) s.DAMHSA(h, e) += v[static_cast<std::size_t>(h)];
  if ((s.IANCAS == 2 || s.IANCAS == 3) && s.JCONW.holds(5, e))
    BookRelative(s.JCONW, s.DAMW, s.DAMHS, e, n, other, plane, v);
  if (s.IWDIR == s.IWDIRL) KwBookOverDirections(e, n, other, plane);
}

void KwBookOverDirections(int e, int n, int other, int plane) {
  KavulState& s = kavulState;
  if (!s.JCONA.holds(5, e) || !s.DAMHSA.holds(16, e) || !s.DAMA.holds(e)) return;
  std::array<float, 17> a{};
  for (int h = 1; h <= 16; ++h) a[static_cast<std::size_t>(h)] = s.DAMHSA(h, e);
  BookRelative(s.JCONA, s.DAMA, s.DAMHSA, e, n, other, plane, a);
}

int KwJointNode(int j) {
  const KavulState& s = kavulState;
  return static_cast<std::size_t>(j) < s.JNODES.size() ? s.JNODES[static_cast<std::size_t>(j)] : 0;
}

void KwFormsAhead(int threads, const std::function<void()>& beside) {
  KavulState& s = kavulState;
  const int ngust = s.IGCS != 0 ? (s.IGCL + s.IGCS - s.IGCF) / s.IGCS : 0;
  bool first = false;
  for (int c = 0, g = s.IGCF; c < ngust; ++c, g += s.IGCS) first = first || g == 1;
  // Only the first gust component's hot spots make them (KWMCOH).
  if (!first) {
    if (beside) beside();
    return;
  }
  const int islc = s.ISLC;
  s.ISLC = GustSlot(1);
  KwModalFormsMake(threads, beside);
  s.ISLC = islc;
}

KwJointEnd KwWalkJoint(KwWalk& w, int j) {
  KavulState& s = kavulState;
  const int ncon = w.ncon, jo = w.jo, pos = w.pos, side = w.side;
  int& status = w.status;
  bool& limit = w.limit;
  const int n = KwJointNode(j);
  int p = -1;
  const auto nodes = ModelNodeNumbers();
  KWIFND(nodes, static_cast<int>(nodes.size()), n, 1, p);
  if (p < 1) {
    if (strlib::IsTrue(s.LPROGR) && s.IWDIR == s.IWDIRF) Progress(n, {": Not found in model"}, 0, 0);
    return KwJointEnd::Next;
  }
  ++s.NJFND;
  const int index = s.NODTAB(p, 2);
  int first = 0;
  for (int i = 1; i <= ncon && first == 0; ++i)
    if (s.JCON.holds(5, i) && s.JCON(1, i) == n) first = i;
  if (first == 0) {
    if (strlib::IsTrue(s.LPROGR)) Progress(n, {": No connections for current analysis", "planes"}, 0, 0);
    return KwJointEnd::Next;
  }
  std::string text(8, ' ');
  int used = 0;
  strlib::TXTINT(n, "Right", text, 8, used);
  KWPSNC(0, 0, "out", text, status);
  if (status != 0) return KwJointEnd::Return;
  s.ZJOINT = s.COORD(3, index) + s.ZBASE;
  s.HREL = s.ZREF != 0.0f && s.ZJOINT / s.ZREF >= 0.0f ? s.ZJOINT / s.ZREF : 0.0f;
  if (s.HREL == 0.0f) return KwJointEnd::Next;
  // The joint's gust spectra, kept at its place in the list of analysis
  // joints (a joint of the list that is not in the model has none).
  for (int k = 1; k <= s.NWSPD; ++k) {
    for (int r = 1; r <= 6; ++r)
      if (s.DSUMJ.holds(r, k, j)) s.DSUM(r, k) = s.DSUMJ(r, k, j);
    for (int g = 1; g <= 3; ++g) {
      for (int r = 1; r <= 7; ++r)
        if (s.DSTAJ.holds(r, k, g, j)) s.DSTA(r, k, g) = s.DSTAJ(r, k, g, j);
      for (int m = 1; m <= s.NMODE; ++m)
        if (s.DMODJ.holds(m, k, g, j)) s.DMOD(m, k, g) = s.DMODJ(m, k, g, j);
    }
  }
  for (s.IPLANE = s.IPLANF; s.IPLANE <= s.IPLANL && !limit; ++s.IPLANE) {
    const int plane = s.IPLANE;
    int found = 0;
    for (int i = 1; i <= ncon && found == 0; ++i)
      if (s.JCON.holds(5, i) && s.JCON(1, i) == n && s.JCON(4, i) == plane && (s.IANCAS != 1 || s.JCON(2, i) == jo))
        found = i;
    if (s.IANCAS == 1) {
      if (ncon < 1 || found == 0) {
        if (strlib::IsTrue(s.LPROGR)) BraceProgress(n, plane, "is not in the analysis plane", 1);
        return KwJointEnd::Released;
      }
      if (strlib::IsTrue(s.LPROGR)) BraceProgress(n, plane, "", 0);
    } else if (found == 0) {
      if (strlib::IsTrue(s.LPROGR)) Progress(n, {": 0 elements connected"}, plane, 0);
      continue;
    } else if (strlib::IsTrue(s.LPROGR)) {
      MSGPUT("  Processing joint");
      MSGADI(1, n);
      MSGADT(0, ", Analysis plane");
      MSGADI(1, plane);
      MSGADT(0, ":");
      MSGADI(1, s.JCON(5, found));
      MSGADT(1, "elements connected");
      MSGUSE(0);
    }
    KWFILR(s.SCFTAB.view().flat(), 288, 0.0f);
    s.JERR = 0;
    s.NHSBR = 1;
    s.PRTMOD.assign("NO_PRINT");
    s.IBRIDX = 1;
    if (!CheckJoint(n, ncon, "ERROR RETURN FROM KWJTCH:", s.JERR, status)) return KwJointEnd::Return;
    int ierr = 0;
    if (s.JERR >= 3) {
      for (auto& r : s.DLOC) r.fill(0.0f);
      for (auto& r : s.DLIFE) r.fill(0.0f);
      s.JERR = 0;
      continue;
    }
    bool leavePlane = false;
    for (s.IBRIDX = 1; s.IBRIDX <= s.NHSBR && !leavePlane && !limit; ++s.IBRIDX) {
      const int b = s.IBRIDX;
      const int other = s.IANCAS == 1 ? jo : s.JBREND[static_cast<std::size_t>(b)];
      s.JNODO = jo;
      s.IHSPOS = pos;
      s.IWSIDE = side;
      const int ngust = s.IGCS != 0 ? (s.IGCL + s.IGCS - s.IGCF) / s.IGCS : 0;
      auto gustCase = [&](int g) {
        s.IGUST = g + 1;
        s.IGSPK = s.IGUST < 3 ? 1 : g;
        s.ISLC = GustSlot(g);
        s.IGC1 = s.IGC2 = g;
      };
      if (pos != 0) {
        s.PRTMOD.assign("PRINT");
        s.LLSTGC = 0;
        for (int c = 0, g = s.IGCF; c < ngust; ++c, g += s.IGCS) {
          gustCase(g);
          if (jo == 0) {
            s.LALLBR = -1;
            s.PRTMOD.assign("NO_PRINT");
          } else {
            s.LALLBR = 0;
            KWGHDR(g);
          }
          KWJHSS({n, jo}, ncon, status);
          if (status != 0) return KwJointEnd::Return;
          if (s.JERR > 0) {
            s.JERR = s.JERR2 = 0;
            KWECHO("DAMAGE INFORMATION UNAVAILABLE FOR THESE PARAMETERS");
            leavePlane = true;
            break;
          }
          KWPDEH(n, s.IWSIDE, s.IHSPOS, s.NMODE, s.IPLANE, s.HSRNOD[static_cast<std::size_t>(b)]);
          s.PRTMOD.assign(std::string(s.PRTMOD.view().substr(0, 5)));
          KWGHDR(g + 3);
          s.NDIAGC = 0;
          const int h = s.IHSPOS + 8 * (s.IWSIDE - 1);
          s.SCFCUR = s.SCFTAB.holds(h, g, b) ? s.SCFTAB(h, g, b) : 0.0f;
          s.SCFSQ = s.SCFCUR * s.SCFCUR;
          for (int m = 1; m <= s.NMODE; ++m)
            if (s.MODSTR.holds(m, h, b)) s.MODAMP(m) = s.MODSTR(m, h, b);
          if (g == 1) KWMCOH(ierr);
          KwHotSpotStates(status);
          if (status != 0) return KwJointEnd::Return;
        }
        if (leavePlane) break;
        s.IGC1 = 0;
        s.LLSTGC = 1;
        KWGHDR(7);
        KwHotSpotStates(status);
        if (status != 0) return KwJointEnd::Return;
        continue;
      }
      if (KwLimitReached(w)) break;
      // All positions.
      s.PRTMOD.assign("NO_PRINT");
      for (auto& r : s.DLOC) r.fill(0.0f);
      for (auto& r : s.DLIFE) r.fill(0.0f);
      KWFILR(s.DSPD.view().flat(), 16 * s.NWSPD, 0.0f);
      KWFILR(s.DSPDM.view().flat(), static_cast<int>(s.DSPDM.view().size()), 0.0f);
      s.IGC2 = 0;
      for (int sd = 1; sd <= 2 && !leavePlane; ++sd) {
        for (int q = 1; q <= 8 && !leavePlane; ++q) {
          const int h = q + 8 * (sd - 1);
          s.LLSTGC = 0;
          s.SUMMOD = SumMode::Damage;
          for (int c = 0, g = s.IGCF; c < ngust; ++c, g += s.IGCS) {
            gustCase(g);
            s.IHSPOS = s.IWSIDE = 0;
            s.LALLBR = jo == 0 ? -1 : 0;
            if (sd == 1 && q == 1 && b == 1) {
              KWJHSS({n, jo}, ncon, status);
              if (status != 0) return KwJointEnd::Return;
            }
            if (s.JERR > 0) {
              for (auto& r : s.DLOC) r.fill(0.0f);
              for (auto& r : s.DLIFE) r.fill(0.0f);
              s.JERR = s.JERR2 = 0;
              leavePlane = true;
              break;
            }
            s.NDIAGC = 0;
            s.SCFCUR = s.SCFTAB.holds(h, g, b) ? s.SCFTAB(h, g, b) : 0.0f;
            s.SCFSQ = s.SCFCUR * s.SCFCUR;
            if (g == 1) {
              for (int m = 1; m <= s.NMODE; ++m)
                if (s.MODSTR.holds(m, h, b)) s.MODAMP(m) = s.MODSTR(m, h, b);
              KWMCOH(ierr);
              if (h == 1) {
                int n1 = n, n2 = other, element = 0, est = 0;
                KWELEM(0, n1, n2, element, ncon, est);
              }
            }
            if (g == s.IGCL) {
              s.SUMMOD = SumMode::Summed;
              s.LLSTGC = 1;
            }
            s.IWSIDE = sd;
            s.IHSPOS = q;
            KwHotSpotStates(status);
            if (status != 0) return KwJointEnd::Return;
          }
        }
        s.SUMMOD = SumMode::NotSummed;
        if (sd == 1 && strlib::Trimmed(s.JTYPE.view()) == "BC") {
          s.IWSIDE = 2;
          break;
        }
      }
      if (leavePlane) break;
      if (strlib::IsTrue(s.LPRHSS) || strlib::IsTrue(s.LPRSPC)) {
        int dst = 0;
        KWDHSS(dst);
      }
      if (jo != 0) {
        KWPDEH(n, side, pos, s.NMODE, s.IPLANE, s.HSRNOD[static_cast<std::size_t>(b)]);
        KWBTBL(1);
      }
      for (int sd = 1; sd <= 2; ++sd) {
        for (int q = 1; q <= 8; ++q) {
          float sum = 0.0f;
          for (int k = 1; k <= s.NWSPD; ++k) sum += s.DSPD(k, q, sd);
          s.DLOC[static_cast<std::size_t>(q)][static_cast<std::size_t>(sd)] = sum;
        }
      }
      if (jo != 0) KWBTBL(2);
      // Booking of the connection.
      std::array<float, 17> v{};
      for (int h = 1; h <= 16; ++h)
        v[static_cast<std::size_t>(h)] = s.DLOC[static_cast<std::size_t>((h - 1) % 8 + 1)][static_cast<std::size_t>((h - 1) / 8 + 1)];
      KwBook(n, other, s.IPLANE, v);
      if (s.JERR > 0) {
        s.JERR = s.JERR2 = 0;
        leavePlane = true;
        break;
      }
      for (int sd = 1; sd <= 2; ++sd)
        for (int q = 1; q <= 8; ++q) {
          const float d = s.DLOC[static_cast<std::size_t>(q)][static_cast<std::size_t>(sd)];
          s.DLIFE[static_cast<std::size_t>(q)][static_cast<std::size_t>(sd)] = d >= 1e-20f ? 1.0f / d : 1e20f;
        }
      if (jo != 0) KWBTBL(3);
      s.PRTMOD.assign("PRINT");
    }
    s.IPLANE = plane;
  }
  return KwJointEnd::Next;
}

KwJointEnd KwJointsHere(KwWalk& w, int from) {
  for (int j = from; j <= std::max(1, kavulState.NJCHK) && !w.limit; ++j)
    if (const KwJointEnd e = KwWalkJoint(w, j); e != KwJointEnd::Next) return e;
  return KwJointEnd::Next;
}

}  // namespace kavul
