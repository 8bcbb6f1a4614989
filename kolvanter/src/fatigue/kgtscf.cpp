// The SCFs at the hot spots of a member's check positions: from the SCF
// record of each position (global, local, butt-weld or cone-transition
// SCFs, or a parametric rule), or the global SCFs where there is none; the
// joint data of a pipe's brace end that the parametric rules and the
// fatigue rows need; the mirroring over the hot spots and the merge of the
// two sides of one weld.
//
// Every position is computed on its own: a position that fails keeps zero
// SCFs, its outputs are not written and its text becomes "$NONE", and the
// first failure of the call is returned after the last position.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "ds/settings/setlb.h"
#include "kolvanter/src/access/access.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/fatigue/fatigue.h"
#include "kolvanter/src/fatigue/scfrules.h"
#include "kolvanter/src/session/kvpara.h"
#include "startup/msg/notika.h"

namespace kolvanter::fatigue {

namespace {

using Text3 = std::array<char, 3>;

bool Is(std::string_view text, std::string_view name) { return strlib::EqualFixed(text, name); }
std::string_view View(const Text3& t) { return std::string_view(t.data(), t.size()); }
// Text longer than three characters is cut and shorter text is blank-filled, so "K" becomes "K"
// plus two blanks. Comparisons with names such as "KTT" therefore trim the result of View first.
Text3 MakeText3(std::string_view s) {
  Text3 t{' ', ' ', ' '};
  for (std::size_t i = 0; i < 3 && i < s.size(); ++i) t[i] = s[i];
  return t;
}

// The field handles of the SCF step.
struct ScfFields {
  dbx::Cached memJnt{"MEM.JNT"}, memFck{"MEM.FCK"}, memCle{"MEM.CLE"}, memRng{"MEM.RNG"},
      memRad{"MEM.RAD"}, memFcp{"MEM.FCP"}, memScf{"MEM.SCF"}, posTxt{"POS.TXT"}, posScf{"POS.SCF"},
      scfSct{"SCF.SCT"}, scfRul{"SCF.RUL"}, scfSym{"SCF.SYM"}, scfHsi{"SCF.HSI"}, scfCmp{"SCF.CMP"},
      scfPar{"SCF.PAR"}, secTyp{"SEC.TYP"}, secGeo{"SEC.GEO"}, jntCho{"JNT.CHO"};
};
// These handles are shared by all calls in this file. ReadMember also tests ok() on some of them
// to find out which field layout the database offers.
ScfFields scfFields;

// The settings a call reads at its start.
struct CallSettings {
  std::int32_t snThicknessEffect = 0;  // 1 "Optional"
  float fabTol = 0.0f, activeBraceFoot = 0.0f;
  bool unstiffSaddle = false, saddleCrownMax = false, separateMinimum = false;
  // Two groups of four minimum values, laid out like the eight results of the Efthymiou and Lloyds
  // rules: the chord side first, then the other side. They take effect when separateMinimum is
  // set.
  std::array<float, 8> minScfSeparate{};
  std::int32_t influenceMethod = 0;  // 0 method C, 1 B, 2 A
};

CallSettings ReadCallSettings() {
  CallSettings s;
  // The key is looked up before the read, so the effect stays 0 when the setting does not exist.
  // The influence method further down is read the same way.
  if (strlib::IsTrue(setlb::DAKEYX("IC", "SN THICKNESS EFFECT"))) setlb::DAGEIC("SN THICKNESS EFFECT", s.snThicknessEffect);
  setlb::DAGERC("GLOBAL FAB TOL", s.fabTol);
  setlb::DAGERC("ACTIVE BRACE FOOT", s.activeBraceFoot);
  // The three switches work in reverse: the stored value 0 turns the flag on. The variable is put
  // back to 1 before each read, so that a 0 from the previous setting cannot carry over and turn
  // on the next flag.
  std::int32_t v = 1;
  setlb::DAGEIC("UNSTIFF SADDLE", v);
  s.unstiffSaddle = v == 0;
  v = 1;
  setlb::DAGEIC("SADDLE CROWN MAX", v);
  s.saddleCrownMax = v == 0;
  v = 1;
  setlb::DAGEIC("SCF CHORD BRACE", v);
  s.separateMinimum = v == 0;
  if (s.separateMinimum) {
    std::int32_t n = 8, st = 0;
    setlb::DAGERA("MIN SCF SEPARATE", 8, 1, n, s.minScfSeparate, st);
  }
  if (strlib::IsTrue(setlb::DAKEYX("IC", "SCF INFLUENCE METHOD")))
    setlb::DAGEIC("SCF INFLUENCE METHOD", s.influenceMethod);
  return s;
}

// The member-wide data of a call.
struct MemberData {
  std::int32_t imem = -1;
  std::array<std::int32_t, 2> ends{-1, -1};
  std::vector<float> cle, rng;
  // One SCF record number per check position, position 1 at index 0. A number above 0 names a
  // record; for 0, a negative number or a position past the end of the list the global SCFs are
  // used.
  std::vector<std::int32_t> rad, scfRec;
  std::string name = std::string(8, ' '), joint1 = std::string(8, ' '), joint2 = std::string(8, ' ');
};

// The working values of one position.
struct Work {
  JointTypes types;
  Text3 jointType{' ', ' ', ' '};
  // The index braceIndex counts from 1, and 0 means that the member is not a brace at this joint.
  // Joint, chord and aligned hold -1 until they are found; later steps test them for being above 0
  // before using them as member or joint numbers.
  std::int32_t braceIndex = 0, joint = -1, chord = -1, aligned = -1;
  float braceEnd = 0.0f, chordEnd = 0.0f;
  // influence1 is set for influence methods B and A, influence2 for A alone. loadPath and
  // influence1 exclude each other, because the load path branch in BraceJoint requires influence1
  // to be off.
  bool loadPath = false, ring = false, influence1 = false, influence2 = false, interpolate = false,
       overlap = false, autoGap = false, userChordLength = false, pairOverlap = false;
  float smallestGap = 0.0f;
  float braceD = 0.0f, braceT = 0.0f, chordD = 0.0f, chordT = 0.0f;
  std::array<float, 7> gap{};
  float chordLength1 = 0.0f, chordLength2 = 0.0f, chordFactor = 1.0f;
  float rotation = 0.0f, reduction = 1.0f, snThickness = 0.0f;
  float role = 0.0f, farRatio = 0.0f;
  std::int32_t rings = 0;
  std::array<float, 16> ringValues{};
  float braceFoot = 0.0f;
  // Index 0 to 3 hold the chord's diameter, thickness, length and length factor. Index 4 to 6, 7
  // to 9 and 10 to 12 hold diameter, thickness and angle of brace slots A, B and C. Index 13 to 16
  // hold gaps and 17 the rotation. For butt welds and cone transitions, RecordValues puts results
  // of its own in 13 and 2.
  std::array<float, kJointParams> jp{};
  // The joint's braces as classified.
  std::int32_t nbr = 0;
  std::array<std::int32_t, session::kMaxJointMembers> braces{}, codes{};
  std::array<float, session::kMaxJointMembers> braceRel{}, rotations{}, thetas{}, azimuths{};
};

// What the SCF step of one position needs of the call.
struct Call {
  ScfMode mode = ScfMode::kAll;
  bool notes = false;
  std::int32_t loadCase = -1;
  // This pointer, and those to the position count and the scratch value, borrow the caller's
  // objects. A Call must not outlive the GetPositionScfs call that fills it.
  const ScfSettings* settings = nullptr;
  CallSettings cs;
  MemberData mem;
  std::int32_t* npos = nullptr;
  std::span<float> rel;
  std::int32_t* scratch = nullptr;
};

// The first failure of the call.
void Fail(std::int32_t& first, std::int32_t st) {
  if (first == 0 && st != 0) first = st;
}

// A message line of words joined by single blanks.
void Words(std::initializer_list<std::string_view> words) {
  bool first = true;
  for (std::string_view w : words) {
    if (first) notika::MSGPUT(w);
    else notika::MSGADT(1, w);
    first = false;
  }
}

// Minimum-gap control of a gap G and its overlap role R.
void MinimumGap(const Call& call, float& g, float& r) {
  const float m = call.settings->minimumGap;
  const std::string_view mode = strlib::Trimmed(call.settings->gapControl);
  if (mode == "ALL") {
    if (g < m) {
      g = m;
      if (m >= 0.0f) r = 0.0f;
    }
  } else if (mode == "GAP") {
    if (g > 0.0f && g < m) {
      g = m;
      r = 0.0f;
    }
  }
}

// The diameter and wall thickness of member IMEM at REL as KIND.
void Wall(std::string_view kind, std::int32_t imem, float rel, float& d, float& t) {
  std::array<float, 13> data{};
  access::JNTMDA("FATIGUE", kind, imem, rel, data);
  d = data[0];
  t = data[1];
}

// The 7 gap values of brace end (BRACE, REL) and its joint-type data.
std::array<float, 7> BraceGap(std::int32_t brace, float rel, std::string* method = nullptr,
                              JointTypes* types = nullptr) {
  std::string jdf(8, ' '), typeChars(5 * 3, ' ');
  std::int32_t ntyp = 0;
  std::array<float, 5> perc{};
  std::array<float, 14> gap{};
  access::CJBGAP("FATIGUE", brace, rel, jdf, ntyp, ds::DsTexts{typeChars, 3}, perc, gap);
  if (method) *method = jdf;
  if (types) {
    types->count = std::clamp(ntyp, 0, 5);
    for (int i = 0; i < types->count; ++i) {
      types->type[static_cast<std::size_t>(i)] = MakeText3(std::string_view(typeChars).substr(static_cast<std::size_t>(i) * 3, 3));
      types->share[static_cast<std::size_t>(i)] = perc[static_cast<std::size_t>(i)];
    }
  }
  std::array<float, 7> g{};
  std::copy_n(gap.begin(), 7, g.begin());
  return g;
}

// One type, the first of the list, with share 100.
void SingleType(JointTypes& t) {
  t.count = 1;
  t.share[0] = 100.0f;
}

// Whether two members meet at JOINT.
bool MeetAt(std::int32_t a, std::int32_t b, std::int32_t joint) {
  std::int32_t common = -1, st = 0;
  access::COMJNT(a, b, common, st);
  return st == 0 && common == joint;
}

// The gap-pair messages of two braces at a joint.
void GapMessage(const Call& call, std::int32_t other, std::int32_t joint, bool failure) {
  std::string oname(8, ' '), x1(8, ' '), x2(8, ' '), jname(8, ' ');
  access::GTMNAM(other, oname, x1, x2);
  access::GTJNAM(joint, jname);
  if (failure) {
    Words({"The gap between the braces", call.mem.name, "and", oname, "in joint", jname, "is set to specified",
           "minimum, due to violation", "of geometrical limitations"});
    notika::MSGPUT("Check the geometry of the joint");
    notika::MSGUSE(2);
  } else {
    notika::MSGPUT("Warning for gap calculation.");
    Words({"Check the geometry of", "the braces", call.mem.name, "and", oname, "in joint", jname});
    notika::MSGUSE(1);
  }
  notika::MSGPUT(" ");
}

// The ring stiffeners of the brace end (END 0 or 1).
void Rings(const Call& call, std::size_t end, Work& w) {
  // The member's lists may be empty or shorter than the layout expects, so items past the end read
  // as the fill value instead of being accessed.
  auto at = [](const auto& v, std::size_t i, auto fill) { return i < v.size() ? v[i] : fill; };
  // The ring list has six items per brace end: the first is the number of rings and the sixth the
  // brace foot. The section list has four per end, which is why the count is capped at 4. For end
  // 1 the count is at index 6, the foot at 11 and the sections at 4 to 7.
  const float first = at(call.mem.rng, end * 6, 0.0f);
  const std::int32_t count = std::min(static_cast<std::int32_t>(first), 4);
  if (count < 1) {
    w.ring = false;
    return;
  }
  w.ringValues.fill(0.0f);
  for (std::int32_t r = 0; r < count; ++r) {
    const std::int32_t sec = at(call.mem.rad, end * 4 + static_cast<std::size_t>(r), -1);
    // A ring without a valid section still counts in the total, with its four values left at zero.
    if (sec <= 0) continue;
    const std::string type = dbx::GetText(scfFields.secTyp.get(), sec, 8);
    const std::vector<float> g = dbx::GetDynReals(scfFields.secGeo.get(), sec);
    auto v = [&](std::size_t k) { return at(g, k - 1, 0.0f); };
    const std::size_t base = static_cast<std::size_t>(r) * 4;
    // The first two section values are stored in swapped order, and so are the third and fourth,
    // which are filled for type "GRINGT" alone. Other section types keep zeros there.
    w.ringValues[base] = v(2);
    w.ringValues[base + 1] = v(1);
    if (Is(type, "GRINGT")) {
      w.ringValues[base + 2] = v(4);
      w.ringValues[base + 3] = v(3);
    }
  }
  w.rings = count;
  w.ring = true;
  w.braceFoot = at(call.mem.rng, end * 6 + 5, 0.0f);
  // A clearly negative foot is a marker, not a length, and is replaced by the negated ACTIVE BRACE
  // FOOT setting. The margin of 0.1 keeps a value just below zero as it is.
  if (w.braceFoot < -0.1f) w.braceFoot = -call.cs.activeBraceFoot;
}

// The joint classification and the brace slots of the brace at hand.
void BraceJoint(const Call& call, int p, std::string_view scfRule, Work& w, std::int32_t& first) {
  const std::int32_t imem = call.mem.imem;
  std::string typeChars(5 * 3, ' ');
  std::array<float, 5> shares{};
  std::int32_t ntyp = 0;
  access::JCLASS(w.joint, imem, w.nbr, w.braces, w.codes, w.rotations, w.thetas, w.azimuths,
                 call.settings->braceTolerance, ntyp, ds::DsTexts{typeChars, 3}, shares);
  w.nbr = std::clamp(w.nbr, 0, session::kMaxJointMembers);
  // The counts come from outside and serve as loop limits over fixed arrays, so they are clamped
  // first.
  w.types.count = std::clamp(ntyp, 0, 5);
  for (int i = 0; i < w.types.count; ++i) {
    w.types.type[static_cast<std::size_t>(i)] = MakeText3(std::string_view(typeChars).substr(static_cast<std::size_t>(i) * 3, 3));
    w.types.share[static_cast<std::size_t>(i)] = shares[static_cast<std::size_t>(i)];
  }
  {
    // The braces' end coordinates at the joint, in the classification's order.
    std::array<std::int32_t, session::kMaxJointMembers> b{}, c{};
    std::array<float, session::kMaxJointMembers> br{}, cr{};
    std::int32_t n = 0;
    access::GTJBRC(w.joint, n, b, br, c, cr);
    // Braces are matched by member number, because the two lists need not have the same order. A
    // brace without a match keeps end coordinate 0.
    for (int i = 0; i < w.nbr; ++i)
      for (int k = 0; k < n; ++k)
        if (b[static_cast<std::size_t>(k)] == w.braces[static_cast<std::size_t>(i)])
          w.braceRel[static_cast<std::size_t>(i)] = br[static_cast<std::size_t>(k)];
  }
  for (int i = 0; i < w.nbr; ++i)
    if (w.codes[static_cast<std::size_t>(i)] == 1) w.rotation = w.rotations[static_cast<std::size_t>(i)];
  if (w.types.count > 0) w.jointType = w.types.type[0];

  std::string method;
  JointTypes stored;
  w.gap = BraceGap(imem, w.braceEnd, &method, &stored);
  const bool loadPathMethod = Is(method, "LOADPATH");
  // The influence methods apply when four things hold together: the gap method is "LOADPATH",
  // there is a load case, a method other than C is set, and the position's rule is "EFTHYMIOU".
  if (loadPathMethod && call.loadCase >= 1 && call.cs.influenceMethod > 0) {
    if (Is(scfRule.empty() ? "GLOBAL" : scfRule, "EFTHYMIOU")) {
      w.influence1 = true;
      w.influence2 = call.cs.influenceMethod == 2;
    }
  }
  auto hasCode = [&](std::int32_t code) {
    for (int i = 0; i < w.nbr; ++i)
      if (w.codes[static_cast<std::size_t>(i)] == code) return true;
    return false;
  };
  // A manual mix is accepted only if the joint has a brace to support each share: the second type
  // needs a brace of code 4, the third one of code 2, the fourth and fifth one of code 3.
  // Otherwise the first type is used alone.
  if (Is(method, "MANUAL") && w.types.count == 5) {
    const auto& s = w.types.share;
    const bool illegal = (s[1] > 0.001f && !hasCode(4)) || (s[2] > 0.001f && !hasCode(2)) ||
                         ((s[3] > 0.001f || s[4] > 0.001f) && !hasCode(3));
    if (illegal) {
      SingleType(w.types);
      w.jointType = w.types.type[0];
      notika::MSGPUT("Illegal joint type interpolation given, YT used");
      notika::MSGUSE(2);
    } else {
      w.interpolate = true;
      // The type with the largest share names the joint, and on a tie the earlier one stays.
      // Shares 20, 0, 50, 30, 0 pick the third type, while 50, 0, 50, 0, 0 keep the first.
      int best = 0;
      for (int i = 1; i < 5; ++i)
        if (s[static_cast<std::size_t>(i)] > s[static_cast<std::size_t>(best)]) best = i;
      w.jointType = w.types.type[static_cast<std::size_t>(best)];
    }
  } else {
    const JointBraces jb{w.nbr, w.braces, w.codes, w.thetas, w.azimuths, w.rotations, w.braceRel};
    if (call.loadCase >= 1 && w.types.count >= 2 && loadPathMethod && !w.influence1) {
      // Here SCFPRE works directly on the position's gaps, so changes it makes reach the role and
      // gap steps below.
      std::span<float, 7> g(w.gap);
      SCFPRE(w.joint, call.loadCase, imem, jb, w.types, g, call.settings->gapControl, call.settings->minimumGap,
             false);
      w.loadPath = true;
      access::GTMFCK(imem, *call.npos, call.rel);
    } else if (call.loadCase >= 1 && w.influence1) {
      // In the influence case SCFPRE gets a copy of the gaps, so the position's own gap values
      // stay as BraceGap returned them.
      std::array<float, 7> discard = w.gap;
      std::span<float, 7> g(discard);
      SCFPRE(w.joint, call.loadCase, imem, jb, w.types, g, call.settings->gapControl, call.settings->minimumGap,
             true);
      access::GTMFCK(imem, *call.npos, call.rel);
    } else {
      SingleType(w.types);
    }
    if (w.types.count > 0) w.jointType = w.types.type[0];
  }
  const std::string_view jt = strlib::Trimmed(View(w.jointType));
  const bool k = jt == "K", ktt = jt == "KTT", ktk = jt == "KTK";

  // The role must be read after the SCFPRE calls, since the load path branch hands them the gap
  // array itself.
  w.role = w.gap[6];
  // The value -1 marks a slot that no brace has filled. It also spoils the pair sums further down,
  // so that half an overlap with a missing partner does not count as a pair: 2 * (0.5 - 1) gives
  // -1, not 1.
  std::array<float, 3> marker{-1.0f, -1.0f, -1.0f};
  // Gaps are computed from the geometry only for the K, KTT and KTK types, and only if the chord
  // really meets the brace at this joint.
  w.autoGap = w.gap[5] >= 2.0f && (k || ktt || ktk) && w.chord > 0 && MeetAt(w.chord, imem, w.joint);
  float g12 = 0.0f, g13 = 0.0f;
  // Per slot (A, B, C): diameter, thickness, angle.
  std::array<float, 3> sd{}, st{}, sth{};
  const float t = w.braceT;
  for (int i = 0; i < w.nbr; ++i) {
    const std::int32_t code = w.codes[static_cast<std::size_t>(i)];
    if (code < 1 || code > 3) continue;
    const std::int32_t bk = w.braces[static_cast<std::size_t>(i)];
    const float bend = w.braceRel[static_cast<std::size_t>(i)];
    const float th = w.thetas[static_cast<std::size_t>(i)];
    float dk = 0.0f, tk = 0.0f;
    Wall("BRACE", bk, bend, dk, tk);
    std::array<float, 7> own{};
    float g = 0.0f;
    const bool atHand = bk == imem;
    if (!w.autoGap || atHand) {
      own = BraceGap(bk, bend);
    } else {
      own = w.gap;
      float r = 0.0f;
      if (MeetAt(bk, imem, w.joint)) {
        std::array<float, 14> geo{};
        std::int32_t gst = 0;
        access::BRCGEO(imem, bk, w.chord, w.joint, geo, gst);
        g = geo[0];
        r = geo[6];
        if (gst < 0) {
          GapMessage(call, bk, w.joint, true);
          Fail(first, gst);
          g = r = 0.0f;
        } else if (gst > 0) {
          GapMessage(call, bk, w.joint, false);
        }
      }
      // For KTK the distances are stored before the minimum control changes them, because the gap
      // between the two other braces is derived from them later.
      if (ktk) (code == 2 ? g12 : g13) = g;
      MinimumGap(call, g, r);
      if (g < 0.0f) w.overlap = true;
      // The role follows the brace with the deepest overlap. The smallest gap starts at 0, so a
      // gap replaces it only when it is more negative by at least 1 % of the wall. With a wall of
      // 20, a gap of -5 takes over, while -0.1 counts as equal and the larger of the two roles is
      // kept.
      if (!(ktk && code == 3) && t > 0.0f) {
        const float d = std::fabs(g - w.smallestGap) / t;
        if (d >= 0.01f && g < w.smallestGap) {
          w.role = r;
          w.smallestGap = g;
        } else if (d < 0.01f) {
          w.role = std::max(r, w.role);
        }
      }
    }
    // With computed gaps, the values held for another brace are a copy of those of the brace at
    // hand, so that brace's own role value has to be read separately.
    const float group = (atHand || !w.autoGap) ? own[6] : BraceGap(bk, bend)[6];
    float e = own[0];
    if (own[2] > 0.0f || own[0] < 0.0f) {
      w.overlap = true;
      if (code == 1) w.role = -1.0f;
      // An overlap may be stored as a positive length with a flag. It is made negative here, so 25
      // with the flag set becomes -25 and the sign alone tells gap from overlap.
      e = -std::fabs(own[0]);
    }
    // The brace of code 1 takes slot A for K and KTK but the middle slot B for KTT, where code 2
    // moves to A. Code 3 is slot C in all cases. The gap indexes filled below and the partner
    // search rely on this order.
    int slot = 0;
    if (code == 3) slot = 2;
    else if ((code == 1) == ktt) slot = 1;
    marker[static_cast<std::size_t>(slot)] = group;
    sd[static_cast<std::size_t>(slot)] = dk;
    st[static_cast<std::size_t>(slot)] = tk;
    sth[static_cast<std::size_t>(slot)] = th;
    auto& jp = w.jp;
    if (slot == 0) {
      jp[4] = dk, jp[5] = tk, jp[6] = th;
      if ((k || ktt || ktk) && !w.autoGap) jp[13] = e;
    } else if (slot == 1) {
      jp[7] = dk, jp[8] = tk, jp[9] = th;
      if (!w.autoGap) {
        jp[14] = e;
        if (ktt || ktk) jp[15] = e;
      }
    } else {
      jp[10] = dk, jp[11] = tk, jp[12] = th;
      if (!w.autoGap) jp[16] = e;
    }
    // Computed gaps are written to both indexes of a pair, so the two braces sharing a gap see the
    // same value. This replaces the stored gaps, which are skipped above when gaps are computed.
    if (w.autoGap && code == 2) jp[13] = jp[14] = g;
    if (w.autoGap && code == 3) jp[15] = jp[16] = g;
  }
  if (w.chord > 0 && w.chordD > 0.0f) {
    for (int i = 0; i < w.nbr; ++i) {
      if (w.codes[static_cast<std::size_t>(i)] != 4) continue;
      float dk = 0.0f, tk = 0.0f;
      Wall("BRACE", w.braces[static_cast<std::size_t>(i)], w.braceRel[static_cast<std::size_t>(i)], dk, tk);
      // The largest diameter ratio among the braces of code 4 counts: 400 and 600 on a chord of
      // 1200 give 0.5. Without such a brace it stays 0.
      w.farRatio = std::max(w.farRatio, dk / w.chordD);
    }
  }
  if (ktk && w.autoGap) {
    const float s = std::sin(sth[1]);
    float g23 = s != 0.0f ? (g13 - g12 - sd[1]) / s : 0.0f, r = 0.0f;
    MinimumGap(call, g23, r);
    w.jp[15] = w.jp[16] = g23;
  }
  auto nint = [](float v) { return static_cast<std::int32_t>(std::lround(v)); };
  // Doubling the roles turns halves into whole numbers that can be compared after rounding. For K,
  // roles 0.5 and 0 give 1 and count as a pair, while 0.5 and 0.5 give 2 and do not. KTK requires
  // 2 and KTT accepts 1 or 2, both taken from slots A and C.
  if (k) w.pairOverlap = nint(2.0f * (marker[0] + marker[1])) == 1;
  if (ktk) w.pairOverlap = nint(2.0f * (marker[0] + marker[2])) == 2;
  if (ktt) {
    const std::int32_t v = nint(2.0f * (marker[0] + marker[2]));
    w.pairOverlap = v == 1 || v == 2;
  }
  if ((w.overlap && w.role < -0.1f) || w.pairOverlap) {
    int ps = -1, qs = -1;
    if (ktt) {
      // In a KTT joint the middle brace has two neighbours. The one with the smaller gap is its
      // partner; if the gaps agree within 1 % of the wall, the thinner one, and if the walls agree
      // too, the one with the smaller diameter. With a wall of 20 and gaps -30 and -50, slot C is
      // chosen.
      ps = 1;
      qs = 0;
      const float g15 = w.jp[14], g16 = w.jp[15];
      bool preferC = false;
      if (t > 0.0f && std::fabs(g15 - g16) / t > 0.01f) preferC = g16 < g15;
      else if (st[2] > 0.0f && std::fabs(st[2] - st[0]) / st[2] >= 1.0e-4f) preferC = st[2] < st[0];
      else preferC = sd[2] < sd[0];
      if (preferC) qs = 2;
    } else if (k || ktk) {
      ps = 0;
      qs = 1;
    }
    if (ps >= 0) {
      w.role = 1.0f;
      const auto P = static_cast<std::size_t>(ps), Q = static_cast<std::size_t>(qs);
      // Sizes are compared with a relative margin of 0.0001, so rounding noise does not decide
      // which brace is the smaller: 19.9 against 20 is smaller, 19.9999 against 20 is equal.
      auto smaller = [](float a, float b) { return b > 0.0f && (b - a) / b >= 1.0e-4f; };
      auto equal = [](float a, float b) { return b > 0.0f ? std::fabs(b - a) / b < 1.0e-4f : a == b; };
      if (w.role <= 0.0f) w.role = 0.0f;
      else if (smaller(st[P], st[Q])) w.role = 0.5f;
      else if (equal(st[P], st[Q]) && smaller(sd[P], sd[Q])) w.role = 0.5f;
      else if (equal(st[P], st[Q]) && equal(sd[P], sd[Q]) && std::sin(sth[Q]) <= std::sin(sth[P])) w.role = 0.5f;
      // Role values stored for the braces of a pair take precedence over the comparison of wall,
      // diameter and angle, so these lines must come after it.
      if (k) {
        if (nint(2.0f * marker[0]) == 1) w.role = marker[0];
        else if (nint(2.0f * marker[1]) == 1 && nint(marker[0]) == 0) w.role = 1.0f;
      }
      if (ktk && w.pairOverlap) w.role = 0.5f;
      if (ktt && w.pairOverlap) w.role = 1.0f;
    }
  }
  (void)p;
}

// The joint data of the brace end of pipe position P (relative coordinate X).
void BraceEndData(const Call& call, int p, float x, std::string_view postext, std::string_view scfRule, Work& w,
                  std::int32_t& first) {
  const std::int32_t imem = call.mem.imem;
  // The brace wall is read for any pipe position, even between the ends. The joint data follows
  // only when the position lies within 0.0001 of either end: 0.99995 counts as the second end,
  // while 0.5 leaves the joint at -1.
  Wall("BRACE", imem, x, w.braceD, w.braceT);
  w.jp[4] = w.braceD;
  w.jp[5] = w.braceT;
  w.snThickness = w.braceT;
  std::string_view jname;
  if (std::fabs(x) < 1.0e-4f) {
    w.joint = call.mem.ends[0];
    jname = call.mem.joint1;
  } else if (std::fabs(x - 1.0f) < 1.0e-4f) {
    w.joint = call.mem.ends[1];
    jname = call.mem.joint2;
  }
  if (call.notes) {
    if (w.joint > 0) {
      Words({"Brace", call.mem.name, "at position", postext, "in joint", jname});
    } else {
      // The name ends in column 14, right after "Brace".
      const std::size_t b = call.mem.name.find_first_not_of(' ');
      const std::string nm(strlib::Trimmed(b == std::string::npos ? std::string_view() : std::string_view(call.mem.name).substr(b)));
      notika::MSGPUT("Brace" + std::string(nm.size() < 9 ? 9 - nm.size() : 1, ' ') + nm);
      notika::MSGADT(1, "at");
      notika::MSGADT(1, postext);
      notika::MSGADT(0, ". Neutral coordinate");
      notika::MSGADR(1, x, "Pretty", 0);
    }
    notika::MSGUSE(0);
  }
  if (w.joint > 0) {
    std::array<std::int32_t, session::kMaxJointMembers> b{}, c{};
    std::array<float, session::kMaxJointMembers> br{}, cr{};
    std::int32_t n = 0;
    access::GTJBRC(w.joint, n, b, br, c, cr);
    // The list is searched for the member itself, which yields its brace end and its chord. If the
    // member is not among the joint's braces, the index stays 0, and Parametric later refuses the
    // position.
    for (int i = 0; i < std::min(n, session::kMaxJointMembers); ++i) {
      if (b[static_cast<std::size_t>(i)] != imem) continue;
      w.braceIndex = i + 1;
      w.braceEnd = br[static_cast<std::size_t>(i)];
      w.chord = c[static_cast<std::size_t>(i)];
      w.chordEnd = cr[static_cast<std::size_t>(i)];
    }
    if (w.braceIndex > 0) {
      const std::size_t end = w.braceEnd >= 0.5f ? 1 : 0;
      Rings(call, end, w);
      const std::size_t ce = static_cast<std::size_t>(std::lround(w.braceEnd + 1.0f)) - 1;
      // A negative entry means that no chord length was given for this end. A given length, 0
      // included, is kept, and the flag stops Position from overwriting it with the sum of the
      // member lengths.
      if (ce < call.mem.cle.size() && call.mem.cle[ce] >= 0.0f) {
        w.userChordLength = true;
        w.jp[2] = call.mem.cle[ce];
      }
    }
  }
  // The chord wall is needed before BraceJoint, which divides by the chord diameter for the ratio
  // of the code 4 braces, and before the chord side takes over its thickness below.
  if (w.chord > 0) Wall("CHORD", w.chord, w.chordEnd, w.chordD, w.chordT);
  if (w.joint > 0 && w.braceIndex > 0) BraceJoint(call, p, scfRule, w, first);
  // The S-N thickness is the brace wall by default. On the chord side it becomes the chord wall,
  // unless the thickness effect setting is 1.
  if (w.chord > 0 && postext.substr(0, 8) == "CHORD-SI" && call.cs.snThicknessEffect != 1) w.snThickness = w.chordT;
  if (w.joint > 0 && w.chord > 0) {
    // The joint holds a pair of chord members. If the chord is one of them, the other is its
    // continuation, whose length Position adds to the chord length.
    const auto cho = dbx::GetPair(scfFields.jntCho.get(), w.joint, -1);
    if (w.chord == cho[0]) w.aligned = cho[1];
    else if (w.chord == cho[1]) w.aligned = cho[0];
  }
  if (w.chord > 0) {
    access::GTMLEN(w.chord, w.chordLength1);
    CHDLEN(w.chord, w.chordLength1, w.chordFactor);
  }
  if (w.aligned > 0) access::GTMLEN(w.aligned, w.chordLength2);
}

// The SCFs of a parametric rule at hot spots 1, 4 and 7.  False when the
// position has none (refused or failed; a rule's failure goes to FIRST).
bool Parametric(const Call& call, std::string_view rule, std::string_view postext, Work& w,
                std::span<float> scf, int p, std::int32_t& first) {
  const std::string_view r = strlib::Trimmed(rule);
  const bool eft = r == "EFTHYMIOU", llo = r == "LLOYDS";
  // The three refusals here only print a message and return false. They do not touch the first
  // failure, so the position ends as "$NONE" while the call can still return 0.
  if (w.braceIndex == 0) {
    notika::MSGPUT("Cannot compute parametric SCFs");
    notika::MSGADT(1, "since member is not a BRACE");
    notika::MSGUSE(2);
    return false;
  }
  if (w.chord <= 0) {
    notika::MSGPUT("Cannot compute parametric SCFs");
    notika::MSGADT(1, "since CHORD is not found");
    notika::MSGUSE(2);
    return false;
  }
  if (!eft && !llo && w.overlap) {
    Words({"Cannot compute parametric SCFs", "using", r, "since overlap"});
    notika::MSGUSE(2);
    return false;
  }
  auto put = [&](int h, float a, float i, float o) {
    scf[ScfAt(1, h, p)] = a;
    scf[ScfAt(5, h, p)] = i;
    scf[ScfAt(6, h, p)] = o;
  };
  std::int32_t st = 0;
  if (eft || llo) {
    RuleInput in;
    // The three general minimums are spread over both sides, the first one covering both axial
    // results. Values 1.5, 1.2 and 2 become 1.5, 1.5, 1.2, 2, twice. If all three are below 1.01,
    // a plain 1 is used. The separate minimums replace either result, so they are set last.
    const auto& m = call.settings->minimumScf;
    if (m[0] < 1.01f && m[1] < 1.01f && m[2] < 1.01f) in.minimumScf.fill(1.0f);
    else in.minimumScf = {m[0], m[0], m[1], m[2], m[0], m[0], m[1], m[2]};
    if (call.cs.separateMinimum) in.minimumScf = call.cs.minScfSeparate;
    in.types = &w.types;
    in.jointPar = w.jp;
    in.rings = w.rings;
    in.ringValues = w.ringValues;
    in.braceFoot = w.braceFoot;
    in.ringFlag = w.ring;
    in.unstiffSaddle = call.cs.unstiffSaddle;
    in.saddleCrownMax = call.cs.saddleCrownMax;
    in.goOn = true;
    in.notes = call.notes;
    // BraceJoint can leave the role at -1 as a marker, and the rules get it as 0.
    in.overlapRole = std::clamp(w.role, 0.0f, 1.0f);
    in.farRatio = w.farRatio;
    in.braces = JointBraces{w.nbr, w.braces, w.codes, w.thetas, w.azimuths};
    in.influence1 = w.influence1;
    in.influence2 = w.influence2;
    std::array<float, 8> res{};
    if (llo) SCFLLO(in, res, st);
    else SCFEFT(in, res, st);
    if (st < 0) {
      Fail(first, st);
      return false;
    }
    // The rules return four values per side, chord side first. The second goes to hot spot 1, the
    // first to hot spot 7, and hot spot 4 takes their mean: 4 and 2 give 3. The two bending values
    // are the same at all three spots.
    const std::size_t side = postext.substr(0, 8) == "CHORD-SI" ? 0 : 4;
    const float ac = res[side], as = res[side + 1], ip = res[side + 2], op = res[side + 3];
    put(1, as, ip, op);
    put(4, (as + ac) / 2.0f, ip, op);
    put(7, ac, ip, op);
    return true;
  }
  std::array<float, 3> s{};
  float red = 1.0f;
  const std::span<const float, 3> minimum(call.settings->minimumScf);
  SCFRUL(rule, postext.substr(0, 8), w.types, call.notes, call.settings->marshall, minimum, w.jp, s, red, st);
  if (st < 0) {
    Fail(first, st);
    return false;
  }
  // The other rules give one set of values without a distinction between crown and saddle, so the
  // three hot spots get the same numbers.
  for (int h : {1, 4, 7}) put(h, s[0], s[1], s[2]);
  w.reduction = red;
  return true;
}

// The record branch: the record's values over its hot spots and components.
void RecordValues(const Call& call, std::int32_t rec, int p, std::string_view sectyp, std::string& rule,
                  std::string_view symmetry, Work& w, std::span<float> scf, std::vector<std::int32_t>& hsi,
                  std::vector<std::int32_t>& cmp) {
  hsi = dbx::GetInts(scfFields.scfHsi.get(), rec, session::kMaxHotSpots);
  cmp = dbx::GetInts(scfFields.scfCmp.get(), rec, kFatComponents);
  std::vector<float> v = dbx::GetReals(scfFields.scfPar.get(), rec, 2000);
  *call.scratch = static_cast<std::int32_t>(v.size());
  // The record stores one value per hot spot and component: 3 hot spots with 3 components need 9.
  // If it holds 7, the last two count as 0 after the warning.
  const std::size_t needed = hsi.size() * cmp.size();
  if (v.size() < needed) {
    notika::MSGPUT("SCF specification of member");
    notika::MSGADT(1, call.mem.name);
    notika::MSGADT(1, "holds");
    notika::MSGADI(1, static_cast<int>(v.size()));
    notika::MSGADT(1, "of");
    notika::MSGADI(1, static_cast<int>(needed));
    notika::MSGADT(1, "values. The missing values are set to 0.0");
    notika::MSGUSE(2);
  }
  // At least three values must exist, because the butt weld and cone branch reads and writes the
  // first three even when the record is empty.
  v.resize(std::max<std::size_t>({v.size(), needed, 3}), 0.0f);
  if (Is(rule, "BUTT-WELD") || Is(rule, "CONE-TRANSITION")) {
    float s = call.settings->globalScf[0], r1 = 0.0f, r2 = 0.0f;
    std::int32_t st = 0;
    SCFBUT(call.mem.imem, *call.npos, call.rel, p, rule, symmetry, call.cs.fabTol, v[0], v[1], s, r1, r2, st);
    w.jp[13] = r1;
    w.jp[2] = r2;
    // One computed factor replaces the three values, and a status of 1 changes the rule text to
    // "*FAILURE*" without failing the position. The two results written to the joint parameters
    // replace values that Position has set before, so this has to run after it fills them.
    v[0] = v[1] = v[2] = s;
    if (st == 1) rule = strlib::Padded("*FAILURE*", kRuleLen);
  }
  std::size_t n = 0;
  for (std::int32_t h : hsi)
    for (std::int32_t c : cmp) {
      // The values run over the components of one hot spot before moving to the next. The counter
      // advances even when an index is out of range and the value is dropped, so the following
      // values still land in their places. With spots 1 and 7 and components 1, 5, 6, the fourth
      // value is component 1 of spot 7.
      const float value = v[n++];
      if (h >= 1 && h <= session::kMaxHotSpots && c >= 1 && c <= kFatComponents) scf[ScfAt(c, h, p)] = value;
    }
  // A pipe record with this symmetry gives the crown and saddle spots, and spot 4 between them is
  // derived: the axial value is the mean of both, component 5 comes from spot 7 and component 6
  // from spot 1. The lists are then set to what the mirroring needs.
  if (Is(sectyp, "GPIPE") && Is(symmetry, "CROWN-SADDLE")) {
    scf[ScfAt(1, 4, p)] = (scf[ScfAt(1, 1, p)] + scf[ScfAt(1, 7, p)]) / 2.0f;
    scf[ScfAt(5, 4, p)] = scf[ScfAt(5, 7, p)];
    scf[ScfAt(6, 4, p)] = scf[ScfAt(6, 1, p)];
    hsi = {1, 4, 7};
    cmp = {1, 5, 6};
  }
}

// TEXT with ADD appended after its last non-blank character when it fits.
void Append(std::span<char> text, std::string_view add) {
  const std::size_t used = strlib::UsedLen(std::string_view(text.data(), text.size()));
  // Text that does not fit is left out whole, so a suffix is never cut in the middle.
  if (used + add.size() > text.size()) return;
  std::copy(add.begin(), add.end(), text.begin() + static_cast<std::ptrdiff_t>(used));
}

// The SCFs and outputs of position P; false when the position failed.
bool Position(const Call& call, int p, std::string_view sectyp, const ScfOutputs& out, std::int32_t& first) {
  // The working values are created anew here, so nothing carries over from the position before.
  Work w;
  const float x = static_cast<std::size_t>(p) <= call.rel.size() ? call.rel[static_cast<std::size_t>(p - 1)] : 0.0f;
  const std::string postext(TextAt(out.posText, p));
  for (int h = 1; h <= session::kMaxHotSpots; ++h)
    for (int c = 1; c <= kFatComponents; ++c) out.scf[ScfAt(c, h, p)] = 0.0f;
  const std::int32_t rec = static_cast<std::size_t>(p) <= call.mem.scfRec.size()
                               ? call.mem.scfRec[static_cast<std::size_t>(p - 1)]
                               : -1;
  std::string rule = strlib::Padded("GLOBAL", kRuleLen), sct(8, ' '), sym(kSymLen, ' ');
  if (rec > 0) {
    sct = dbx::GetText(scfFields.scfSct.get(), rec, 8);
    rule = dbx::GetText(scfFields.scfRul.get(), rec, kRuleLen);
    sym = dbx::GetText(scfFields.scfSym.get(), rec, kSymLen);
  }
  // Other section types skip the joint data. Their brace index stays 0, so a parametric rule is
  // refused for them.
  if (Is(sectyp, "GPIPE")) BraceEndData(call, p, x, strlib::Trimmed(postext), rec > 0 ? rule : "GLOBAL", w, first);
  w.jp[0] = w.chordD;
  w.jp[1] = w.chordT;
  if (!w.userChordLength) w.jp[2] = w.chordLength1 + w.chordLength2;
  w.jp[3] = w.chordFactor;
  w.jp[17] = w.rotation;

  std::vector<std::int32_t> hsi, cmp;
  bool mirror = false;
  if (rec > 0) {
    const bool eft = Is(rule, "EFTHYMIOU"), llo = Is(rule, "LLOYDS");
    // With the influence method the rule works on a single type, so the shares set up by SCFPRE
    // are dropped here. The type name for the output was taken before that.
    if (eft && w.influence1) SingleType(w.types);
    else w.influence1 = w.influence2 = false;
    if (w.interpolate && !eft && !llo) {
      SingleType(w.types);
      w.jointType = w.types.type[0];
      w.interpolate = false;
      notika::MSGPUT("INTERPOLATE option not supported, YT used");
      notika::MSGUSE(1);
    }
    // A record made for another section type is reported but still used.
    if (!Is(sct, sectyp)) {
      Words({"Member", call.mem.name, "has section type", sectyp, "while SCF specification has been",
             "created for section type", sct});
      notika::MSGUSE(2);
    }
    if (Is(rule, "LOCAL") || Is(rule, "BUTT-WELD") || Is(rule, "CONE-TRANSITION")) {
      RecordValues(call, rec, p, sectyp, rule, sym, w, out.scf, hsi, cmp);
      mirror = true;
    } else if (Is(rule, "GLOBAL")) {
      // For this rule the component list is empty, so the mirroring copies nothing. The symmetry
      // is still looked up, and a failure there fails the position.
      mirror = true;
    } else {
      if (!Parametric(call, rule, postext, w, out.scf, p, first)) return false;
      sym = strlib::Padded("CROWN-SADDLE", kSymLen);
      hsi = {1, 4, 7};
      cmp = {1, 5, 6};
      mirror = true;
    }
  }
  if (mirror) {
    std::array<std::int32_t, session::kMaxHotSpots> map{};
    std::int32_t st = 0;
    access::MIRMAP(sectyp, sym, session::kMaxHotSpots, map, st);
    if (st != 0) {
      Fail(first, st);
      return false;
    }
    // The map gives the source spot for each hot spot, and 0 or an invalid number leaves the spot
    // alone. The copy works in place from spot 1 upwards, so it relies on the source spots not
    // being overwritten from elsewhere before they are read.
    for (int h = 1; h <= session::kMaxHotSpots; ++h) {
      const std::int32_t s = map[static_cast<std::size_t>(h - 1)];
      if (s < 1 || s > session::kMaxHotSpots) continue;
      for (std::int32_t c : cmp)
        if (c >= 1 && c <= kFatComponents) out.scf[ScfAt(c, h, p)] = out.scf[ScfAt(c, s, p)];
    }
  }
  // The rule text starts as "GLOBAL", so this covers positions without a record as well as records
  // that name this rule. It runs after the mirroring because it fills all hot spots itself.
  if (Is(rule, "GLOBAL")) {
    sym = strlib::Padded("UNIFORM", kSymLen);
    w.jointType = {' ', ' ', ' '};
    for (int h = 1; h <= session::kMaxHotSpots; ++h) {
      out.scf[ScfAt(1, h, p)] = call.settings->globalScf[0];
      out.scf[ScfAt(5, h, p)] = call.settings->globalScf[1];
      out.scf[ScfAt(6, h, p)] = call.settings->globalScf[2];
    }
  }
  // The mark overwrites from the sixth character on, giving "EFTHY+RST" and "LLOYD+RST". It must
  // come after the comparisons of the rule above, which need the full name.
  if ((Is(rule, "EFTHYMIOU") || Is(rule, "LLOYDS")) && w.ring) std::copy_n("+RST", 4, rule.begin() + 5);
  strlib::AssignPadded(SlotAt(out.rule, p), rule);
  strlib::AssignPadded(SlotAt(out.symmetry, p), sym);
  const std::span<char> jt = SlotAt(out.jointType, p);
  strlib::AssignPadded(jt, View(w.jointType));
  // The suffixes follow the type, as in "K/LDP". An interpolated type replaces the whole text with
  // "ITP", so it is written last.
  if (w.loadPath) Append(jt, "/LDP");
  if (w.influence1) Append(jt, "/INF");
  if (w.interpolate) strlib::AssignPadded(jt, "ITP");
  auto put = [](std::span<float> a, std::size_t i, float v) {
    // An output array that is too short, or empty, is skipped without a message.
    if (i < a.size()) a[i] = v;
  };
  put(out.rotation, static_cast<std::size_t>(p - 1), w.rotation);
  for (int j = 1; j <= kJointParams; ++j) put(out.jointPar, JparAt(j, p), w.jp[static_cast<std::size_t>(j - 1)]);
  put(out.reduction, static_cast<std::size_t>(p - 1), w.reduction);
  put(out.snThickness, static_cast<std::size_t>(p - 1), w.snThickness);
  return true;
}

// The two sides of one weld at positions P - 1 and P.
void SideMerge(const Call& call, int p, std::span<const float> partDamage, const ScfOutputs& out) {
  if (p < 2 || static_cast<std::size_t>(p) > call.rel.size()) return;
  // Two positions belong to one weld when their relative coordinates differ by less than 0.0001.
  // Only neighbours in the list are compared.
  if (std::fabs(call.rel[static_cast<std::size_t>(p - 1)] - call.rel[static_cast<std::size_t>(p - 2)]) >= 1.0e-4f) return;
  bool differ = false;
  for (int h = 1; h <= session::kMaxHotSpots; ++h) {
    const std::size_t ia = HotAt(h, p), ib = HotAt(h, p - 1);
    if (ia >= partDamage.size() || ib >= partDamage.size()) break;
    const float a = partDamage[ia], b = partDamage[ib];
    // Damages count as different when they deviate by more than 0.1 % of the value at P: 0.5 and
    // 0.4996 are equal, 0.5 and 0.49 are not. Hot spots without damage at P are ignored, and so
    // are those past the end of the damage array.
    if (a > 0.0f && std::fabs(a - b) / a > 0.001f) differ = true;
  }
  auto addr = [&](int i) {
    return static_cast<std::size_t>(i) <= call.mem.scfRec.size() ? std::max(call.mem.scfRec[static_cast<std::size_t>(i - 1)], -1) : -1;
  };
  const std::string_view rule = TextAt(out.rule, p);
  // Sides with the same record, the same damage and a global or local rule give the same result,
  // so both get one common text. If only one side has a record, the side without one is switched
  // off. Record number 0 fits neither of these last two cases.
  if (addr(p) == addr(p - 1) && !differ && (Is(rule, "GLOBAL") || Is(rule, "LOCAL"))) {
    strlib::AssignPadded(SlotAt(out.posText, p), "BOTH-SIDES");
    strlib::AssignPadded(SlotAt(out.posText, p - 1), "BOTH-SIDES");
  } else if (addr(p - 1) < 0 && addr(p) > 0) {
    strlib::AssignPadded(SlotAt(out.posText, p - 1), "$NONE");
  } else if (addr(p - 1) > 0 && addr(p) < 0) {
    strlib::AssignPadded(SlotAt(out.posText, p), "$NONE");
  }
}

MemberData ReadMember(std::int32_t imem, ds::DsTexts posText) {
  MemberData m;
  m.imem = imem;
  m.ends = dbx::GetPair(scfFields.memJnt.get(), imem, -1);
  m.cle = dbx::GetReals(scfFields.memCle.get(), imem, 2);
  m.rng = dbx::GetReals(scfFields.memRng.get(), imem, 12);
  m.rad = dbx::GetInts(scfFields.memRad.get(), imem, 8);
  std::vector<std::string> texts;
  const dbx::Fld& fck = scfFields.memFck.get();
  // If the database has the check record field, texts and SCF records come from that record, and a
  // member without one gets no positions. The member's own fields are read only when that field
  // does not exist.
  if (fck.ok()) {
    const std::int32_t rec = dbx::GetInt(fck, imem);
    if (rec > 0) {
      texts = dbx::GetTexts(scfFields.posTxt.get(), rec, session::kMaxPositions, kPosTextLen);
      m.scfRec = dbx::GetInts(scfFields.posScf.get(), rec, session::kMaxPositions);
    }
  } else {
    if (scfFields.memFcp.get().ok())
      texts = dbx::GetTexts(scfFields.memFcp.get(), imem, session::kMaxPositions, kPosTextLen);
    if (scfFields.memScf.get().ok()) m.scfRec = dbx::GetInts(scfFields.memScf.get(), imem, session::kMaxPositions);
  }
  // The texts go straight into the caller's array. Position reads them from there, so this must
  // run before the first position is computed.
  for (std::size_t i = 0; i < texts.size(); ++i) strlib::AssignPadded(SlotAt(posText, static_cast<int>(i + 1)), texts[i]);
  access::GTMNAM(imem, m.name, m.joint1, m.joint2);
  return m;
}

}  // namespace

std::int32_t GetPositionScfs(ScfMode mode, int single, std::int32_t imem, std::int32_t& npos,
                             std::span<float> rel, ds::DsTexts sectyp, std::int32_t loadCase,
                             const ScfSettings& settings, std::int32_t& scratch,
                             std::span<const float> partDamage, const ScfOutputs& out) {
  Call call;
  call.mode = mode;
  call.notes = mode == ScfMode::kNotes;
  call.loadCase = loadCase;
  call.settings = &settings;
  call.cs = ReadCallSettings();
  call.mem = ReadMember(imem, out.posText);
  call.npos = &npos;
  call.rel = rel;
  call.scratch = &scratch;
  std::int32_t first = 0;
  // The positions the records name, as far as the caller's SCF table holds them.
  const int room = static_cast<int>(out.scf.size() / (kFatComponents * session::kMaxHotSpots));
  // The number of positions follows the SCF record list, not the caller's position count. It is
  // limited by the largest allowed number and by how many full blocks the caller's SCF table can
  // hold.
  const int handled = std::min({static_cast<int>(call.mem.scfRec.size()), session::kMaxPositions, room});
  std::vector<int> failed;
  for (int p = 1; p <= handled; ++p) {
    if (mode == ScfMode::kSingle && p != single) continue;
    if (!Position(call, p, TextAt(sectyp, p), out, first)) failed.push_back(p);
    // The merge looks back at the position before, so it runs after each position rather than in
    // the middle of one. It also runs when the position failed.
    SideMerge(call, p, partDamage, out);
  }
  // The failed positions are marked after the loop, because the merge of a later position may
  // write "BOTH-SIDES" over the text of the one before it.
  for (int p : failed) strlib::AssignPadded(SlotAt(out.posText, p), "$NONE");
  return first;
}

void KGTSCF(std::int32_t imem, std::int32_t& npos, std::span<float> rel, ds::DsTexts sectyp,
            std::int32_t loadCase, float marshall, std::span<const float, 3> globalScf,
            std::span<const float, 3> minimumScf, float braceTolerance, std::string_view gapControl,
            float minimumGap, std::int32_t& scratch, ds::DsTexts posText, ds::DsTexts rule,
            ds::DsTexts symmetry, ds::DsTexts jointType, std::span<const float> partDamage,
            std::span<float> rotation, std::span<float> jointPar, std::span<float> scf,
            std::span<float> snThickness, std::span<float> reduction, std::int32_t& status) {
  ScfMode mode = ScfMode::kAll;
  int single = 0;
  // The status is also an input: 100 asks for notes, and a value above 100 for one position, so
  // 103 computes position 3 alone. Any other value computes all positions without notes. On return
  // it holds the first failure, or 0.
  if (status == 100) mode = ScfMode::kNotes;
  else if (status > 100) {
    mode = ScfMode::kSingle;
    single = status - 100;
  }
  ScfSettings s;
  s.marshall = marshall;
  std::copy(globalScf.begin(), globalScf.end(), s.globalScf.begin());
  std::copy(minimumScf.begin(), minimumScf.end(), s.minimumScf.begin());
  s.braceTolerance = braceTolerance;
  s.gapControl = gapControl;
  s.minimumGap = minimumGap;
  const ScfOutputs out{posText, rule, symmetry, jointType, rotation, jointPar, scf, snThickness, reduction};
  status = GetPositionScfs(mode, single, imem, npos, rel, sectyp, loadCase, s, scratch, partDamage, out);
}

}  // namespace kolvanter::fatigue
