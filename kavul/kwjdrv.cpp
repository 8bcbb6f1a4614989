// The joint-type drivers of the SCF evaluation: T/Y joints (one brace, or
// four to six braces taken brace by brace), X and K joints (two braces) and
// KT joints (three braces).  Each picks the equations of the run's SCF
// scheme for every evaluated brace, or the user SCF pairs under "READ", and
// hands the SCFs to the set-up.  The X/K and KT drivers first check that
// the joint fits their equations; when it does not, they note it once and
// ask for the T/Y treatment.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/fio/fio.h"
#include "kavul/kwscf.h"

namespace kavul {

namespace fio = platform::fio;

namespace {

// Picks the stress concentration factors (SCFs) for the braces of one joint and passes them to
// KWSCFU through SetUp. Scheme names the equations, ReadDispatch replaces them by a user pair or
// the default scheme under "READ", and Evaluated drops braces that the pass does not need. KWXKJT
// and KWKTJT may instead set lfallb and return before any brace is set up, leaving the T/Y
// treatment by KWTYJT to the caller. The factors live in kavulScfPrivate, one set per driver and
// brace, so they outlast the call.
void DiagLine(std::string_view text) {
  if (fio::IsOpen(kavulState.IUDIAG)) fio::WriteLine(kavulState.IUDIAG, text);
}

// In pass 2 just the brace whose far end is HSBNOD is computed, unless the lowest bit of LALLBR
// asks for all. In any other pass each brace counts.
bool Evaluated(int i) {
  const KavulState& k = kavulState;
  return kavulScf.JCPASS != 2 || k.JBREND[static_cast<std::size_t>(i)] == kavulScf.HSBNOD || (k.LALLBR & 1) != 0;
}

std::string_view Scheme() { return kavulScf.SCFTYP.trimmed(); }

// The default scheme of a brace without a user pair.
std::string_view DefaultScheme() { return kavulScf.SCFDEF.trimmed() == "LLOYDS" ? "LLOYDS" : "EFTHYMIOU"; }

// The user SCF pair of brace I of the joint: its SCFs and "RD/" + scope.
bool UserPair(int jnode, int i, std::array<float, 9>& s, Text16& scheme) {
  // User pairs name a brace by its far-end node, not by its index in the joint. The first matching
  // pair wins, and without a match s and scheme stay untouched.
  const int far = kavulState.JBREND[static_cast<std::size_t>(i)];
  for (const ScfUserPair& p : kavulScf.userPairs)
    if (p.joint == jnode && p.brace == far) {
      // Factors count from 1 here, so element 0 of the nine is not filled.
      for (std::size_t j = 1; j <= 8; ++j) s[j] = p.scf[j];
      scheme.assign("RD/" + std::string(p.scope.trimmed()));
      return true;
    }
  return false;
}

// A once-only note of a driver: in the first wind direction of a buffeting
// or vortex run, once per joint (and plane), remembered until the pass
// number changes.
bool FirstReport(int& joint, int& plane, int& pass, int jnode) {
  const KavulState& k = kavulState;
  // A new pass number clears the remembered joint and plane, so the same joint can be reported
  // again.
  if (pass != k.NANPAS) {
    pass = k.NANPAS;
    joint = 0;
    plane = 0;
  }
  return KwFirstDirectionOnce(joint, plane, jnode);
}

void Note(std::string_view text) { DiagLine(std::string(19, ' ') + std::string(text)); }

// The three heading lines of the set-up rows.
void SetUpHeading() {
  KwScfDiagFmt("('    NODE ANGLE      IN PLANE  SCFS          OUT PLANE SCFS','       CHORD      BRACE       BRACE     "
          "BRACE      BRACE','      CHORD',/,'                AXIAL AXIAL BEND  BEND   AXIAL AXIAL BEND  BEND','  "
          "HOTSPOT    HOTSPOT     AXIAL     IN-PLANE   OUT-PLANE','  STRESS',/,'                CHORD BRACE CHORD "
          "BRACE  CHORD BRACE CHORD BRAC','E STRESS     STRESS      STRESS    BENDING    BENDING')",
          {});
}

// The set-up of brace I and the counter rule: with one brace asked for,
// only that brace keeps its hot-spot stresses.
void SetUp(int mode, int i, int& neval, float chf, float& cha, const std::array<float, 9>& s, int jnode,
           int jbrace, std::string_view scheme, std::string_view jtype) {
  KWSCFU(mode, i, neval, chf, cha, s, jnode, scheme, jtype);
  // With jbrace 0 no single brace is asked for, and the counter stays as KWSCFU left it.
  if (jbrace != 0 && jbrace != kavulState.JBREND[static_cast<std::size_t>(i)]) neval -= 1;
}

std::string Fixed(float v, int w, int d) { return fio::EditF(v, w, d); }

// The scheme brace I is computed with under "READ": none with a user pair
// (its SCFs are then in S and SCHEME is "RD/" + scope), otherwise the
// default scheme, which SCHEME then names.
std::string_view ReadDispatch(int jnode, int i, std::array<float, 9>& s, Text16& scheme) {
  // The empty name matches none of the equation branches in the drivers, so the user factors just
  // stored in s reach the set-up unchanged.
  if (UserPair(jnode, i, s, scheme)) return "";
  scheme.assign(DefaultScheme());
  return DefaultScheme();
}

}  // namespace

void KWTYJT(int jnode, int jbrace, int mode, float chf, int& neval) {
  KavulState& k = kavulState;
  // Four or more braces are marked "NS", fewer "T". A two- or three-brace joint sent here after a
  // fallback is therefore also a "T".
  const std::string_view jt = k.NBRJC > 3 ? "NS" : "T";
  k.JTYPE.assign(jt);
  if (KwScfDiag()) {
    KwScfDiagFmt("(/,'  JOINT CONFIGURATION TABLE',/,16X,'BRACE',25X,'CHORD',/,2X,' NO.  DIAMETER  THICKNESS  ANGLE     "
            "DIAMETER','  THICKNESS  LENGTH')",
            {});
    for (int i = 1; i <= std::min(k.NBRJC, kMaxJointElems); ++i) {
      const auto u = static_cast<std::size_t>(i);
      KwScfDiagFmt("(I8,6F10.4)", {std::int64_t{i}, k.BRDIA[u], k.BRTHK[u], k.THDEG[u], k.CHDIA, k.CHTHK, k.CHLEN});
    }
    KwScfDiagFmt("('  HSS EVALUATION TABLE, T JOINT ',I8,', PLANE',I3,': T-JOINT WITH SCF SCHEME SET BY *SCFTYP =',A)",
            {std::int64_t{jnode}, std::int64_t{k.IPLANE}, kavulScf.SCFTYP.view()});
    if (k.NBRJC >= 4)
      KwScfDiagFmt("('  HSS EVALUATION TABLE, JOINT ',I8,', PLANE',I3,'  MULTI-JOINT WITH SCF SCHEME SET BY *SCFTYP=',A)",
              {std::int64_t{jnode}, std::int64_t{k.IPLANE}, kavulScf.SCFTYP.view()});
    SetUpHeading();
  }
  // The chord area is a local copy here, whereas the other two drivers hand it back through their
  // cha argument.
  float cha = k.CHAREA;
  for (int i = 1; i <= std::min(k.NBRJC, kMaxJointElems); ++i) {
    if (!Evaluated(i)) continue;
    const auto u = static_cast<std::size_t>(i);
    std::array<float, 9>& s = kavulScfPrivate.tySets[u];
    // Two names are kept apart: rule selects the equations, while scheme is the text passed to the
    // set-up, telling where the factors came from. Under "READ" they differ for a brace with a
    // user pair: rule is empty and scheme starts with "RD/".
    Text16 scheme(Scheme());
    std::string_view rule = Scheme();
    if (rule == "READ") {
      if (KwScfDiag()) {
        const std::string line = " SCF'S TO BE READ IN FROM FILE. JOINT" + fio::EditI(jnode, 9) + ", ANALYSIS PLANE " +
                                 fio::EditI(k.IPLANE, 3) + std::string(6, ' ');
        DiagLine(" ");
        DiagLine(line);
        DiagLine(" ");
      }
      rule = ReadDispatch(jnode, i, s, scheme);
    }
    if (rule == "ORIG") {
      KWTORI(k.BRDIA[u], k.BRTHK[u], k.THETA[u], s[1], s[2], s[3], s[4], k.JBREND[u], mode);
    } else if (rule == "LLOYDS") {
      // In the schemes with two calls, the first fills s[1] to s[4] and the second s[5] to s[8].
      KWTLLI(k.BRDIA[u], k.BRTHK[u], k.THETA[u], s[1], s[2], s[3], s[4], k.JBREND[u], mode);
      KWTLLO(k.BRDIA[u], k.BRTHK[u], k.THETA[u], 0.0f, s[5], s[6], s[7], s[8], k.JBREND[u], mode);
    } else if (rule == "EFTHYMIOU") {
      KWTEFC(k.BRDIA[u], k.BRTHK[u], k.THETA[u], s[1], s[2], s[3], s[4], k.JBREND[u], mode);
      KWTEFS(k.BRDIA[u], k.BRTHK[u], k.THETA[u], s[5], s[6], s[7], s[8], k.JBREND[u], mode);
    }
    SetUp(mode, i, neval, chf, cha, s, jnode, jbrace, scheme.view(), jt);
  }
}

void KWXKJT(int jnode, int jbrace, int mode, float chf, float& cha, int& neval, int& lfallb) {
  KavulState& k = kavulState;
  KavulScfPrivate& p = kavulScfPrivate;
  cha = k.CHAREA;
  // Two or more collinear braces make an X-joint. It has no gap, so g stays 0 and the gap checks
  // are passed over.
  const bool xjoint = k.NCOLIN >= 2;
  const std::string_view rule = Scheme();
  float g = 0.0f;
  if (xjoint) {
    if (rule != "EFTHYMIOU" && rule != "READ") {
      if (FirstReport(p.xkJoint, p.xkPlane, p.xkPass, jnode))
        Note(std::string(kavulScf.SCFTYP.view()) +
             " Scf rule does not allow X-joints. T-joint Scf used. Alt. try Efthymiou or 'Read' Scf option.");
      // The flag is set but not cleared in this driver, so the caller must zero it beforehand.
      // JTYPE is still unchanged at this point.
      lfallb = 1;
      return;
    }
  } else {
    // The gap along the chord surface, with brace axes meeting on the chord axis: each bracket is
    // twice the distance from that meeting point to the near edge of the brace. With chord
    // diameter 1.0, both braces 0.5 and 45 degrees, g is about 0.29. Braces of 0.8 give about
    // -0.13, an overlap.
    g = 0.5f * ((k.CHDIA * std::cos(k.THETA[1]) - k.BRDIA[1]) / std::sin(k.THETA[1]) +
                (k.CHDIA * std::cos(k.THETA[2]) - k.BRDIA[2]) / std::sin(k.THETA[2]));
    // User factors do not depend on the limits of the equations, so "READ" skips the checks. The
    // gap is still computed, because a brace without a user pair falls to the default scheme and
    // needs it.
    if (rule != "READ") {
      if (g / k.CHDIA > 1.0f) {
        if (FirstReport(p.xkJoint, p.xkPlane, p.xkPass, jnode))
          Note("K-joint has too big gap. Gap/diam." + Fixed(g / k.CHDIA, 5, 2) +
               " (> 1.0). T-joint Scf used. Alt. try 'Read' Scfs option.");
        // For the T treatment the chord is shortened to half of what the gap leaves: length 20 and
        // gap 3 give 8.5. This overwrites the state, so repeating a mode 1 call without restoring
        // CHLEN would shorten it again. Other modes leave it alone.
        if (mode == 1) k.CHLEN = (k.CHLEN - g) * 0.5f;
        lfallb = 1;
        return;
      }
      if (g < 0.0f) {
        if (FirstReport(p.xkJoint, p.xkPlane, p.xkPass, jnode))
          Note("Overlapping K-joint. Overlap " + Fixed(std::fabs(g), 7, 1) +
               " (>0.0). T-joint Scf used. Alt. try 'Read' Scfs option.");
        lfallb = 1;
        return;
      }
    }
  }
  const std::string_view jt = xjoint ? "X" : "K";
  k.JTYPE.assign(jt);
  for (int i = 1; i <= 2; ++i) {
    if (!Evaluated(i)) continue;
    // The other brace of the pair is 3 - i: 2 for brace 1 and 1 for brace 2.
    const auto u = static_cast<std::size_t>(i), o = static_cast<std::size_t>(3 - i);
    std::array<float, 9>& s = p.xkSets[u];
    Text16 scheme(rule);
    std::string_view use = rule;
    if (rule == "READ") {
      use = ReadDispatch(jnode, i, s, scheme);
    }
    const float tmax = std::max(k.THETA[1], k.THETA[2]), tmin = std::min(k.THETA[1], k.THETA[2]);
    if (use == "ORIG") {
      KWKORI(k.BRDIA[u], k.BRTHK[u], k.THETA[u], tmax, tmin, g, s[1], s[2], s[3], s[4], k.JBREND[u], mode);
    } else if (use == "LLOYDS") {
      KWKLLI(k.BRDIA[u], k.BRTHK[u], k.THETA[u], g, s[1], s[2], s[3], s[4], k.JBREND[u], mode);
      // The brace being computed comes first in each pair and its neighbour second, so the order
      // changes with i.
      KWKLLO({k.BRDIA[u], k.BRDIA[o]}, {k.BRTHK[u], k.BRTHK[o]}, {k.THETA[u], k.THETA[o]}, g, 2, s[5], s[6], s[7],
             s[8], k.JBREND[u], mode);
    } else if (use == "EFTHYMIOU") {
      if (xjoint) {
        KWXEFT(i, k.BRDIA, k.BRTHK, k.THETA, s, k.JBREND[u], mode);
      } else {
        KWKEFC(i, k.BRDIA, k.BRTHK, k.THETA, g, s[1], s[2], s[3], s[4], k.JBREND[u], mode);
        std::array<float, 2> pair{k.THETA[u], k.THETA[o]};
        KWKEFS({k.BRDIA[u], k.BRDIA[o]}, {k.BRTHK[u], k.BRTHK[o]}, pair, g, 2, s[5], s[6], s[7], s[8],
               k.JBREND[u], mode);
      }
    }
    SetUp(mode, i, neval, chf, cha, s, jnode, jbrace, scheme.view(), jt);
  }
}

void KWKTJT(int jnode, int jbrace, int mode, float chf, float& cha, int& neval, int& lfallb) {
  KavulState& k = kavulState;
  KavulScfPrivate& pv = kavulScfPrivate;
  cha = k.CHAREA;
  // The type is set before the checks, unlike in KWXKJT. After a fallback KWTYJT overwrites it.
  k.JTYPE.assign("KT");
  const std::string_view rule = Scheme();
  // The brace with the largest angle is taken as the middle one, and on a tie the lower index
  // stays.
  int b = 1;
  for (int i = 2; i <= 3; ++i)
    if (k.THDEG[static_cast<std::size_t>(i)] > k.THDEG[static_cast<std::size_t>(b)]) b = i;
  // The outer braces are the two indices left over: b = 1 gives 2 and 3, b = 2 gives 1 and 3, b =
  // 3 gives 1 and 2. They are then ordered by far-end node, so that g1 belongs to the lower node
  // number whatever the input order.
  int p = b == 1 ? 2 : 1, q = b == 3 ? 2 : 3;
  if (k.JBREND[static_cast<std::size_t>(p)] > k.JBREND[static_cast<std::size_t>(q)]) std::swap(p, q);
  const auto ub = static_cast<std::size_t>(b), up = static_cast<std::size_t>(p), uq = static_cast<std::size_t>(q);
  // The gap formula below treats the middle brace as square to the chord. At 86 degrees the skew
  // is 4 and the joint passes; at 84 it is 6 and the T/Y treatment is requested.
  if (rule != "READ" && std::fabs(90.0f - k.THDEG[ub]) > 5.0f) {
    if (FirstReport(pv.ktJoint, pv.ktPlane, pv.ktPass, jnode))
      Note("Irregular KT-joint. Mid-brace" + Fixed(90.0f - k.THDEG[ub], 7, 3) +
           " deg. skew to chord (> 5). T-joint Scf used. Alt. try 'Read' Scf option.");
    lfallb = 1;
    return;
  }
  auto gap = [&](std::size_t o) {
    // Clear distance between an outer brace and the middle one, whose half diameter is taken off.
    // With chord 1.0, outer brace 0.4 at 45 degrees and middle brace 0.4 it is about 0.017; a
    // middle brace of 0.5 makes it negative.
    return 0.5f * ((k.CHDIA * std::cos(k.THETA[o]) - k.BRDIA[o]) / std::sin(k.THETA[o]) - k.BRDIA[ub]);
  };
  const float g1 = gap(up), g2 = gap(uq);
  // A gap of exactly 0 counts as overlap here, while the K-joint check accepts it.
  if (rule != "READ" && (g1 <= 0.0f || g2 <= 0.0f)) {
    if (FirstReport(pv.ktJoint, pv.ktPlane, pv.ktPass, jnode))
      Note("Overlapping KT-joint. Overlaps" + Fixed(std::fabs(g1), 7, 1) + "," + Fixed(std::fabs(g2), 7, 1) +
           " (>0.0). T-joint Scf used. Alt. try 'Read' Scf option.");
    lfallb = 1;
    return;
  }
  if (KwScfDiag()) {
    KwScfDiagFmt("('  KT-JOINT',I8,', PLANE',I3,', ',A,'SCFS')",
            {std::int64_t{jnode}, std::int64_t{k.IPLANE}, kavulScf.SCFTYP.view()});
    SetUpHeading();
  }
  const float g = g1 + g2;
  // The extreme angles come from the outer braces alone, since the middle one is close to 90
  // degrees or the rule is "READ".
  const float tmax = std::max(k.THETA[up], k.THETA[uq]), tmin = std::min(k.THETA[up], k.THETA[uq]);
  for (int i = 1; i <= 3; ++i) {
    const auto u = static_cast<std::size_t>(i);
    // A skipped brace does not leave the loop body early, because the separating blank line after
    // this block is written for it as well.
    if (Evaluated(i)) {
      std::array<float, 9>& s = pv.ktSets[u];
      Text16 scheme(rule);
      std::string_view use = rule;
      if (rule == "READ") {
        if (KwScfDiag()) {
          DiagLine(" ");
          DiagLine(" SCF'S TO BE READ IN FROM FILE");
          DiagLine(" ");
        }
        use = ReadDispatch(jnode, i, s, scheme);
      }
      if (use == "ORIG") {
        KWQORI(k.BRDIA[u], k.BRTHK[u], k.THETA[u], tmax, tmin, g, s[1], s[2], s[3], s[4], k.JBREND[u], mode);
      } else if (use == "LLOYDS") {
        KWQLLI(k.BRDIA[u], k.BRTHK[u], k.THETA[u], tmax, tmin, g, s[1], s[2], s[3], s[4], k.JBREND[u], mode);
        std::array<float, 3> od{}, ot{}, oa{}, og{};
        // KWQORD arranges the three braces and two gaps for brace i in local arrays, which KWQLLO
        // then takes. The state tables keep their order.
        KWQORD(od, ot, oa, og, i, b, p, q, k.BRTHK, k.BRDIA, k.THETA, g1, g2);
        KWQLLO(od, ot, oa, og, 3, s[5], s[6], s[7], s[8], k.JBREND[u], mode);
      } else if (use == "EFTHYMIOU") {
        KWQEFC(jbrace, i, k.JBREND, k.BRDIA, k.BRTHK, k.THETA, g1, g2, s[1], s[2], s[3], s[4], mode);
        KWQEFS(jbrace, i, k.JBREND, k.BRDIA, k.BRTHK, k.THETA, g1, g2, s[5], s[6], s[7], s[8], mode);
      }
      SetUp(mode, i, neval, chf, cha, s, jnode, jbrace, scheme.view(), "KT");
    }
    if (KwScfDiag() && rule != "ORIG" && mode < 2) DiagLine("");
  }
}

}  // namespace kavul
