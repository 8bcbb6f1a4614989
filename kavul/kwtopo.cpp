// The joint topology of the analysis: the analysis plane normals, the
// joint connections (one per joint, in-plane element and plane), the
// in-plane elements of a joint with their tube properties, the chord and
// the braces of the joint and their angles to the chord, and the fixity
// pattern of a member fixed at one end and free at the other.
//
// A joint's class, held in JBSTAT: 0 a chord with its braces; 1 no chord
// (a bent can); 3 not evaluated (no in-plane element, an impossible number
// of braces, more in-plane elements than the table holds, or a bent can
// whose damage is switched off); 4 fewer than two in-plane elements.
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "kolvanter/src/access/access.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/session/session.h"
#include "numlib/numconst.h"
#include "platform/fio/edit.h"
#include "platform/fio/fio.h"
#include "startup/msg/notika.h"
#include "startup/text/txtfix.h"
#include "kavul/kavul.h"

namespace kavul {

namespace fio = platform::fio;
namespace dbx = kolvanter::dbx;
using notika::MSGADI;
using notika::MSGADR;
using notika::MSGADT;
using notika::MSGPUT;
using notika::MSGUSE;
using V3 = std::array<float, 3>;

namespace {


V3 Minus(const V3& a, const V3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
float Norm(const V3& a) { return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]); }

bool NoPrint() { return kavulState.PRTMOD.view().substr(0, 8) == "NO_PRINT"; }

// The first and second diagnostics condition: the first wind direction of
// the buffeting run, or of a vortex-shedding run without buffeting.
bool DiagnosticsWanted() {
  const KavulState& s = kavulState;
  return (strlib::Trimmed(s.RUNTYP.view()) == "BUFFET" || s.LOADTY == 3) && s.IWDIR == 1;
}

// "Jnt <joint left-justified in 8>Pln<plane in 2>".
std::string JointPlane(int joint) {
  std::string j = strlib::IntText(joint);
  if (j.size() < 8) j.append(8 - j.size(), ' ');
  return "Jnt " + j + "Pln" + fio::EditI(kavulState.IPLANE, 2);
}

std::string ClassText(int m) {
  if (m == 2) return "(K joint tried).";
  if (m == 3) return "(KT joint tried).";
  return "(evaluated as T joint).";
}

// The connection search of KWNCON and KWLCON: every (joint, element,
// plane) in search order, handed to ADD.
template <class Add>
void SearchConnections(Add add) {
  const KavulState& s = kavulState;
  const float angtol = s.ANGTOL;
  const int njoints = std::max(1, s.NJCHK);
  // The counts are the module's; the tables bound may have fewer rows.
  const auto nodes = ModelNodeNumbers();
  const auto elems = s.ELSNUM.flat().first(
      static_cast<std::size_t>(std::clamp(s.NELT, 0, s.ELSNUM.p != nullptr ? s.ELSNUM.extent(0) : 0)));
  for (int k = 1; k <= njoints; ++k) {
    if (static_cast<std::size_t>(k) >= s.JNODES.size()) break;
    const int j = s.JNODES[static_cast<std::size_t>(k)];
    int p = -1;
    KWIFND(nodes, static_cast<int>(nodes.size()), j, 1, p);
    if (p < 1) continue;
    const int c = s.NODTAB(p, 2);
    std::vector<int> candidates;
    if (s.NODELX.holds(3, c) && s.NODELX(1, c) == j) {
      for (int e = 0; e < s.NODELX(2, c); ++e)
        if (s.ELCONN.holds(s.NODELX(3, c) + e)) candidates.push_back(s.ELCONN(s.NODELX(3, c) + e));
    } else {
      for (int e = 1; e <= s.NELT; ++e) candidates.push_back(e);
    }
    for (int number : candidates) {
      int q = -1;
      KWIFND(elems, static_cast<int>(elems.size()), number, 1, q);
      // The element table keeps the members in the module's order: the
      // ascending list names each one's column.
      if (q < 1 || !s.ELSIDX.holds(q)) continue;
      const int e = s.ELSIDX(q);
      int o = 0;
      if (s.ELTAB(4, e) == j) {
        o = s.ELTAB(5, e);
      } else if (s.ELTAB(5, e) == j) {
        o = s.ELTAB(4, e);
      } else {
        continue;
      }
      V3 pj{}, po{};
      if (!KWNCRD(j, pj) || !KWNCRD(o, po)) continue;
      const V3 v = Minus(pj, po);
      // An element without length has no direction and lies in no plane.
      if (!(Norm(v) > 0.0f)) continue;
      for (int pl = s.IPLANF; pl <= s.IPLANL; ++pl) {
        if (pl < 1 || pl > kMaxPlanes) continue;
        const auto& n = s.PLNORM[static_cast<std::size_t>(pl)];
        const float product = std::fabs(KWVANG({n[1], n[2], n[3]}, v)) * 180.0f;
        const float d = static_cast<float>(static_cast<double>(product) / std::numbers::pi);
        if (angtol > std::fabs(d - 90.0f)) add(j, o, e, pl);
      }
    }
  }
}

// The index of the connection table by joint, other-end node and column.
void ConnectionIndex() {
  const KavulState& s = kavulState;
  KavulPrivate& k = kavulPrivate;
  const int columns = s.JCON.holds(2, 1) ? s.JCON.extent(1) : 0;
  k.conIndex.resize(static_cast<std::size_t>(columns));
  for (int c = 1; c <= columns; ++c) k.conIndex[static_cast<std::size_t>(c - 1)] = {s.JCON(1, c), s.JCON(2, c), c};
  std::sort(k.conIndex.begin(), k.conIndex.end());
  k.conTable = s.JCON.v.data();
  k.conColumns = columns;
}

}  // namespace

// ---- planes ----------------------------------------------------------------------------------

void PLNORN(int ipl, int n1, int n2, int n3, std::array<float, 3>& normal, int& status) {
  status = 0;
  V3 p1{}, p2{}, p3{};
  if (!KWNCRD(n1, p1) || !KWNCRD(n2, p2) || !KWNCRD(n3, p3)) {
    status = 1;
    return;
  }
  const V3 v1 = Minus(p2, p1), v2 = Minus(p3, p1);
  KWCROS(v1, v2, normal);
  const float a = KWVANG(v1, v2);
  const float len = Norm(normal);
  if (!(Norm(v1) * Norm(v2) > 0.0f) || !(len > 0.0f)) {
    // Two nodes at one place span no plane.
    status = 1;
    MSGPUT("Error in PLNORN. Two of the nodes");
    for (int n : {n1, n2, n3}) MSGADI(1, n);
    MSGADT(1, "of analysis plane");
    MSGADI(1, ipl);
    MSGADT(1, "lie at the same place. Cannot calculate plane normal.");
    MSGPUT(" ");
    MSGUSE(2);
    return;
  }
  if (a > 0.01f) {
    normal = {normal[0] / len, normal[1] / len, normal[2] / len};
    return;
  }
  status = 1;
  if (fio::IsOpen(15)) {
    const std::vector<fio::OutValue> items = {std::int64_t{n1}, std::int64_t{n2}, std::int64_t{n1},
                                              std::int64_t{n3}, a};
    fio::WriteFormatted(15,
                        "(/,1X,'THE ANGLE BETWEEN THE VECTORS FROM NODE ',I8,/,1X,'TO NODE ',I8,' AND NODE ',I8,"
                        "' TO NODE ',I8,/,1X,'IS ',1P,E15.4,' RADIANS.  AS VECTORS ARE NEARLY',1X,"
                        "'PARALLEL CANNOT CALCULATE PLANE NORMAL',/)",
                        items);
  }
  MSGPUT("Error in PLNORN. The angle between the vectors from");
  MSGADT(1, "node");
  MSGADI(1, n1);
  MSGADT(1, "to node");
  MSGADI(1, n2);
  MSGADT(1, "and node");
  MSGADI(1, n1);
  MSGADT(1, "to node");
  MSGADI(1, n3);
  MSGADT(1, "is");
  MSGADR(1, static_cast<float>(a * 180.0 / std::numbers::pi), "Pretty", 4);
  MSGADT(1, "degrees. Cannot calculate plane normal for");
  MSGADT(1, "analysis plane");
  MSGADI(1, ipl);
  MSGADT(1, "as vectors are nearly parallel.");
  MSGPUT(" ");
  MSGUSE(2);
}

// ---- connections ---------------------------------------------------------------------------

void KWNCON(int& ncon, int& status) {
  status = 0;
  ncon = 0;
  SearchConnections([&](int, int, int, int) { ++ncon; });
  if (ncon == 0) {
    MSGPUT("No connections found");
    MSGUSE(0);
    status = -1;
  }
}

void KWLCON(int ncon, int& status) {
  status = 0;
  KavulState& s = kavulState;
  int count = 0;
  SearchConnections([&](int j, int o, int e, int p) {
    ++count;
    if (count > ncon || !s.JCON.holds(5, count)) return;
    s.JCON(1, count) = j;
    s.JCON(2, count) = o;
    s.JCON(3, count) = e;
    s.JCON(4, count) = p;
    s.JCON(5, count) = 0;
  });
  // The connections of each joint in each plane, counted over the table.
  int last = 0;
  while (last < ncon && s.JCON.holds(5, last + 1)) ++last;
  std::vector<std::array<std::int32_t, 2>> keys(static_cast<std::size_t>(last));
  for (int c = 1; c <= last; ++c) keys[static_cast<std::size_t>(c - 1)] = {s.JCON(1, c), s.JCON(4, c)};
  std::sort(keys.begin(), keys.end());
  for (int c = 1; c <= last; ++c) {
    const std::array<std::int32_t, 2> key{s.JCON(1, c), s.JCON(4, c)};
    const auto [from, to] = std::equal_range(keys.begin(), keys.end(), key);
    s.JCON(5, c) = static_cast<std::int32_t>(to - from);
  }
  ConnectionIndex();
}

int KwConnectionAfter(int joint, int other, int ncon, int after) {
  const KavulState& s = kavulState;
  const int columns = s.JCON.holds(2, 1) ? s.JCON.extent(1) : 0;
  const int last = std::min(ncon, columns);
  const auto& index = kavulPrivate.conIndex;
  const auto matches = [&](int c) { return s.JCON(1, c) == joint && s.JCON(2, c) == other; };
  for (int pass = 0; pass < 2; ++pass) {
    if (pass == 1 || kavulPrivate.conTable != s.JCON.v.data() || kavulPrivate.conColumns != columns)
      ConnectionIndex();
    const std::array<std::int32_t, 3> from{joint, other, std::max(after, 0) + 1};
    const auto at = std::lower_bound(index.begin(), index.end(), from);
    if (at == index.end() || (*at)[0] != joint || (*at)[1] != other || (*at)[2] > last) break;
    if (matches((*at)[2])) return (*at)[2];
    // The table was written since the index was made: made again from it.
  }
  // A table written in place after its index was made may hold what the
  // index does not: the columns left are looked at one by one.
  for (int c = std::max(after, 0) + 1; c <= last; ++c)
    if (matches(c)) return c;
  return 0;
}

// ---- the in-plane elements of a joint ----------------------------------------------------

void KWJTBP(int joint, int ncon, int& status) {
  KavulState& s = kavulState;
  std::vector<std::int32_t> work;
  try {
    work.assign(2 * static_cast<std::size_t>(std::max(ncon, 0)), 0);
  } catch (const std::bad_alloc&) {
    MSGPUT("/KWJTBP/ ERROR IN MEMORY ALLOCATION");
    MSGPUT(" ");
    MSGUSE(2);
    return;
  }
  s.JBJNT = joint;
  s.NBRACE = 0;
  for (auto* a : {&s.JBREND, &s.BRELEM}) a->fill(0);
  for (auto* a : {&s.BRDIA, &s.BRTHK, &s.BRAREA, &s.BRINER}) a->fill(0.0f);
  if (ncon < 1) {
    status = 3;
    return;
  }
  status = 0;
  bool tooMany = false;
  for (int c = 1; c <= ncon && s.JCON.holds(5, c); ++c) {
    if (s.JCON(1, c) != joint || s.JCON(4, c) != s.IPLANE) continue;
    const int e = s.JCON(3, c);
    int o = 0, end = 0;
    if (s.ELTAB(4, e) == joint) {
      o = s.ELTAB(5, e);
      end = 1;
    } else if (s.ELTAB(5, e) == joint) {
      o = s.ELTAB(4, e);
      end = 2;
    } else {
      continue;
    }
    if (s.NBRACE >= kMaxJointElems) {
      // The table is full: the joint is not evaluated, and nothing is
      // stored beyond its last entry.
      if (s.JBMSG == 1) KWECHO("TOO MANY BRACES CONNECTED TO THE JOINT");
      tooMany = true;
      break;
    }
    const std::size_t i = static_cast<std::size_t>(++s.NBRACE);
    work[2 * (i - 1)] = joint;
    work[2 * (i - 1) + 1] = o;
    const float d = s.ELDATA(end == 1 ? 1 : 3, e), t = s.ELDATA(end == 1 ? 2 : 4, e);
    s.JBREND[i] = o;
    s.BRELEM[i] = s.ELTAB(1, e);
    s.BRDIA[i] = d;
    s.BRTHK[i] = t;
    s.BRAREA[i] = static_cast<float>((static_cast<double>(d) - t) * std::numbers::pi * t);
    s.BRINER[i] = s.BRAREA[i] * 0.125f * ((d - 2.0f * t) * d + 2.0f * t * t);
  }
  if (s.NBRACE == 0) {
    status = 3;
    return;
  }
  if (tooMany) {
    s.JBSTAT = 3;
    status = 3;
    return;
  }
  if (NoPrint()) return;
  auto field = [](std::string& line, std::size_t col, std::string_view text) {
    if (line.size() < col - 1 + text.size()) line.resize(col - 1 + text.size(), ' ');
    line.replace(col - 1, text.size(), text);
  };
  auto real = [](float v, std::string_view form) {
    std::string t(16, ' ');
    int used = 0;
    strlib::TXTREA(v, "Left", form, 0, t, 16, used);
    return std::string(strlib::Trimmed(t));
  };
  MSGPUT(" ");
  MSGPUT("Joint");
  MSGADI(1, joint);
  MSGADT(0, ": Number of element connections =");
  MSGADI(1, s.NBRACE);
  MSGPUT("---------------------------------------------");
  MSGPUT("Element  Joint1   Joint2");
  for (int i = 1; i <= s.NBRACE; ++i) {
    std::string line;
    field(line, 1, strlib::IntText(s.BRELEM[static_cast<std::size_t>(i)]));
    field(line, 10, strlib::IntText(joint));
    field(line, 19, strlib::IntText(s.JBREND[static_cast<std::size_t>(i)]));
    MSGPUT(line);
  }
  MSGPUT("Co-palnar elements table");
  MSGPUT("------------------------");
  MSGPUT("Element  Joint1   Diameter  Thickness   X-coord.    Y-coord.    Z-coord.");
  for (int i = 1; i <= s.NBRACE; ++i) {
    const std::size_t k = static_cast<std::size_t>(i);
    V3 p{};
    KWNCRD(s.JBREND[k], p);
    std::string line;
    field(line, 1, strlib::IntText(s.BRELEM[k]));
    field(line, 10, strlib::IntText(s.JBREND[k]));
    field(line, 19, real(s.BRDIA[k], "(1PE9.3)"));
    field(line, 29, real(s.BRTHK[k], "(1PE9.3)"));
    for (std::size_t c = 0; c < 3; ++c) {
      std::string t = real(p[c], "(1PE11.4)");
      if (t.size() < 11) t.insert(0, 11 - t.size(), ' ');
      field(line, 39 + 12 * c, t);
    }
    MSGPUT(line);
  }
  MSGUSE(0);
}

// ---- the angle between two lines -------------------------------------------------------

float ANGLE(const V3& p0, const V3& p1, const V3& p2, int& ierr) {
  const V3 a = Minus(p1, p0), b = Minus(p2, p0);
  const float la = a[0] * a[0] + a[1] * a[1] + a[2] * a[2];
  const float lb = b[0] * b[0] + b[1] * b[1] + b[2] * b[2];
  const float sab = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
  if (la <= 0.0f || lb <= 0.0f) {
    KWECHO("UNBELIEVABLE ERROR IN ANGLES");
    ierr = 1;
    MSGPUT("Error in FUNCTION ANGLE called by JOINT_CHORDS.");
    MSGADT(1, "Error in calculation of angle between two lines.");
    MSGADT(1, "One or both of the lines have zero length.");
    MSGPUT(" ");
    MSGUSE(2);
    return 0.0f;
  }
  const float c = sab / std::sqrt(la * lb);
  if (std::fabs(std::fabs(c) - 1.0f) < 1e-6f) return 0.0f;
  if (std::fabs(c) < 1e-6f) return 1.5707964f;
  if (std::fabs(c) < 1.0f) return std::atan(std::sqrt(1.0f - c * c) / c);
  return 0.0f;
}

// ---- chord elements from the model database -----------------------------------------

void KWCHRD(int joint, int nbrace, std::span<const int> jbrend, std::array<int, kMaxJointElems + 1>& found,
            int& ich1, int& ich2, int& nfar, int& nfound, int& status) {
  found.fill(0);
  ich1 = ich2 = nfar = nfound = 0;
  status = 0;
  std::int32_t sup = 0;
  kolvanter::session::CHKSUP(sup);
  if (sup != 0) return;
  const dbx::Fld memJnt = dbx::Resolve("MEM.JNT"), jntNam = dbx::Resolve("JNT.NAM");
  if (!memJnt.ok() || !jntNam.ok()) {
    status = 1;
    return;
  }
  std::string name(8, ' ');
  int used = 0;
  strlib::TXTINT(joint, "Right", name, 8, used);
  std::vector<int> far;
  std::int32_t member = 0, jrec = -1, end = 0, mstat = 0;
  strlib::Logical memberOpen = strlib::kFalse, jointOpen = strlib::kFalse;
  for (;;) {
    kolvanter::access::GTJMPR("     All", name, member, memberOpen, jrec, jointOpen, end, mstat);
    if (jrec <= 0 || member <= 0 || end < 1 || end > 2) break;
    const std::vector<std::int32_t> ends = dbx::GetInts(memJnt, member, 2);
    if (ends.size() < 2) continue;
    std::array<int, 2> numbers{};
    for (std::size_t k = 0; k < 2; ++k) {
      const std::string t(strlib::Trimmed(dbx::GetText(jntNam, ends[k], 8)));
      int st = 0;
      const std::size_t first = t.find_first_not_of(' ');
      numbers[k] = first == std::string::npos ? 0 : strlib::TXTIVL(t.substr(first), st);
    }
    if (numbers[0] == joint) far.push_back(numbers[1]);
    else if (numbers[1] == joint) far.push_back(numbers[0]);
  }
  if (strlib::IsTrue(memberOpen)) kolvanter::access::MEMEND();
  if (strlib::IsTrue(jointOpen)) kolvanter::access::JNTEND();
  nfar = static_cast<int>(far.size());
  std::vector<int> notFound;
  for (int i = 1; i <= nbrace; ++i) {
    const int o = jbrend[static_cast<std::size_t>(i)];
    if (std::find(far.begin(), far.end(), o) != far.end()) {
      found[static_cast<std::size_t>(++nfound)] = o;
    } else {
      notFound.push_back(i);
    }
  }
  if (nfound != 0 && nfound != nbrace) {
    ich1 = notFound[0];
    if (nfound < nbrace - 1) ich2 = notFound[1];
  }
}

// ---- chords and braces ----------------------------------------------------------------------

void JOINT_CHORDS(int joint, int& ierr) {
  KavulState& s = kavulState;
  s.JBSTAT = 0;
  const float eps = std::numeric_limits<float>::epsilon();
  s.NCOLIN = 0;
  s.NBRJC = 0;
  s.COLI.fill(0);
  s.COLJ.fill(0);
  s.CHDIA = s.CHTHK = s.CHAREA = 0.0f;
  s.CHEL1 = s.CHEL2 = s.CHND1 = s.CHND2 = 0;
  const bool print = !NoPrint();
  const bool diag = DiagnosticsWanted();
  const std::string head = JointPlane(joint);
  if (s.NBRACE == 0 || s.NBRACE == 1) {
    s.JBSTAT = 4;
    if (diag)
      KWDIAG(s.NBRACE == 0 ? head + ": 0 elements of the joint are within the analysis plane. No damage calculated."
                           : head + ": 1 elements of the joint are within the analysis plane. No damage calculated.");
    return;
  }
  V3 p0{};
  KWNCRD(joint, p0);
  auto farPoint = [&](int i) {
    V3 p{};
    KWNCRD(s.JBREND[static_cast<std::size_t>(i)], p);
    return p;
  };
  for (int i = 1; i < s.NBRACE; ++i)
    for (int j = i + 1; j <= s.NBRACE; ++j) {
      const float g = ANGLE(p0, farPoint(i), farPoint(j), ierr);
      if (ierr != 0) return;
      if (std::fabs(g) <= 0.15f && s.NCOLIN < kMaxJointElems) {
        ++s.NCOLIN;
        s.COLI[static_cast<std::size_t>(s.NCOLIN)] = i;
        s.COLJ[static_cast<std::size_t>(s.NCOLIN)] = j;
      }
    }
  float db = 0.0f, tb = 0.0f;
  int i1 = 0, i2 = 0;
  for (int k = 1; k <= s.NCOLIN; ++k)
    for (int e : {s.COLI[static_cast<std::size_t>(k)], s.COLJ[static_cast<std::size_t>(k)]}) {
      const float d = s.BRDIA[static_cast<std::size_t>(e)], t = s.BRTHK[static_cast<std::size_t>(e)];
      if (d > db || (std::fabs(d - db) < eps * db && t > tb)) {
        db = d;
        tb = t;
        i1 = s.COLI[static_cast<std::size_t>(k)];
        i2 = s.COLJ[static_cast<std::size_t>(k)];
      }
    }
  const std::string impossible = "Impossible number of braces. No Damage calculated.";
  const std::string meet = " braces meet at the joint within the analysis plane ";
  const std::string l7 = std::string(19, ' ') + "Damage calculation of Bent Can is cancelled by user";
  if (s.NBRACE != 2 && i1 > 0) {
    const int m = s.NBRACE - 2;
    if (m > kMaxHsBraces) {
      s.JBSTAT = 3;
      if (diag) KWDIAG(head + ": 2 chord elements and " + fio::EditI(m, 2) + meet + impossible);
      return;
    }
    if (diag) KWDIAG(head + ": 2 chord elements and " + fio::EditI(m, 2) + meet + ClassText(m));
  } else {
    std::array<int, kMaxJointElems + 1> found{};
    int ich1 = 0, ich2 = 0, nfar = 0, nf = 0, st = 0;
    KWCHRD(joint, s.NBRACE, s.JBREND, found, ich1, ich2, nfar, nf, st);
    const std::string count = fio::EditI(s.NBRACE, 2);
    if (nf == 0 || ich1 == 0) {
      s.NBRJC = nf == 0 ? s.NBRACE : nf;
      s.JBSTAT = strlib::IsTrue(s.BCOFF) ? 3 : 1;
      if (diag) {
        KWDIAG(head + ":" + count +
               (nf == 0 ? " elements meet at the joint within the analysis plane. Connection classified as Bent Can."
                        : " elements meet at the joint within the analysis plane. No chord. Connection treated as "
                          "Bent Can."));
        if (strlib::IsTrue(s.BCOFF)) KWDIAG(l7);
      }
      return;
    }
    s.NBRJC = nf;
    const bool one = ich2 == 0;
    i1 = ich1;
    i2 = one ? ich1 : ich2;
    const std::string lead = one ? ": 1 chord element  and " : ": 2 chord elements and ";
    if (nf > kMaxHsBraces) {
      s.JBSTAT = 3;
      if (diag) KWDIAG(head + lead + fio::EditI(nf, 2) + meet + impossible);
      return;
    }
    if (diag) KWDIAG(head + lead + fio::EditI(nf, 2) + meet + ClassText(nf));
  }
  // Chord data, the larger diameter first.
  const V3 c1 = farPoint(i1), c2 = farPoint(i2);
  s.CHLEN = i1 == i2 ? 0.0f : Norm(Minus(c1, c2));
  if (s.BRDIA[static_cast<std::size_t>(i2)] > s.BRDIA[static_cast<std::size_t>(i1)]) std::swap(i1, i2);
  const std::size_t a = static_cast<std::size_t>(i1), b = static_cast<std::size_t>(i2);
  s.CHDIA = s.BRDIA[a];
  s.CHEL1 = s.BRELEM[a];
  s.CHEL2 = s.BRELEM[b];
  s.CHND1 = s.JBREND[a];
  s.CHND2 = s.JBREND[b];
  s.CHAREA = s.BRAREA[a];
  s.CHTHK = std::fabs(s.BRDIA[a] - s.BRDIA[b]) < 0.01f ? std::max(s.BRTHK[a], s.BRTHK[b]) : s.BRTHK[a];
  if (print && fio::IsOpen(s.IUDIAG)) {
    const std::vector<fio::OutValue> items = {
        std::string_view(" THE CHORD CONTAINS NODES "), std::int64_t{s.CHND1}, std::string_view(", "),
        std::int64_t{s.CHND2}, std::string_view(" ELEMENTS"), std::int64_t{s.CHEL1}, std::string_view(","),
        std::int64_t{s.CHEL2}, std::string_view(";LENGTH="), s.CHLEN, std::string_view(";THICKNESS="), s.CHTHK,
        std::string_view(";DIAM="), s.CHDIA};
    fio::WriteFormatted(s.IUDIAG, "(A,I6,A,I6,A,I12,A,I12,A,F10.3,A,F10.3,A,F10.3)", items);
  }
  // Braces: every element that does not end at a chord far node, moved down.
  int k = 0;
  const float halfPi = static_cast<float>(std::numbers::pi / 2.0);
  V3 first{};
  KWNCRD(s.CHND1, first);
  for (int i = 1; i <= s.NBRACE; ++i) {
    const std::size_t from = static_cast<std::size_t>(i);
    if (s.JBREND[from] == s.CHND1 || s.JBREND[from] == s.CHND2) continue;
    const std::size_t to = static_cast<std::size_t>(++k);
    s.JBREND[to] = s.JBREND[from];
    s.BRELEM[to] = s.BRELEM[from];
    s.BRDIA[to] = s.BRDIA[from];
    s.BRTHK[to] = s.BRTHK[from];
    s.BRAREA[to] = s.BRAREA[from];
    s.BRINER[to] = s.BRINER[from];
    s.NBRJC = k;
    const float g = ANGLE(p0, first, farPoint(k), ierr);
    if (ierr != 0) return;
    s.BRANG[to] = g;
    s.THETA[to] = std::fabs(g) <= halfPi ? std::fabs(g) : numlb::kPiSingle - std::fabs(g);
    s.THDEG[to] = static_cast<float>(s.THETA[to] * 180.0 / std::numbers::pi);
  }
}

// ---- the runs' entry ---------------------------------------------------------------------------

void JointError(std::string_view text, int joint) {
  MSGPUT(text);
  MSGADI(1, joint);
  MSGPUT(" ");
  MSGUSE(2);
}

bool CheckJoint(int joint, int ncon, std::string_view text, int& jerr, int& status) {
  int ierr = 0;
  KWJTCH(joint, ncon, jerr, ierr);
  if (ierr == 0) return true;
  JointError(text, joint);
  status = ierr;
  return false;
}

void KWJTCH(int joint, int ncon, int& status, int& ierr) {
  KavulState& s = kavulState;
  s.NOBRV = 0;
  s.JBSTAT = 0;
  int st = 0;
  KWJTBP(joint, ncon, st);
  if (st == 0) {
    JOINT_CHORDS(joint, ierr);
    if (ierr != 0) {
      JointError("ERROR RETURN FROM KWJTCH: NODE:", joint);
    } else if (s.JBSTAT < 3) {
      s.NODJN = joint;
      s.NOBRV = s.NBRJC;
      if (s.NOBRV > 0) {
        V3 pj{};
        KWNCRD(joint, pj);
        s.XYZNJT = {0.0f, pj[0], pj[1], pj[2]};
        for (int k = 1; k <= s.NOBRV; ++k) {
          const std::size_t i = static_cast<std::size_t>(k);
          V3 p{};
          KWNCRD(s.JBREND[i], p);
          s.NODBRV[i] = s.JBREND[i];
          s.XYZNBV[i] = {0.0f, p[0], p[1], p[2]};
          s.DIABRV[i] = s.BRDIA[i];
          s.THKBRV[i] = s.BRTHK[i];
        }
      }
    }
  } else if (s.NBRACE == 0) {
    s.JBSTAT = 3;
    if (DiagnosticsWanted()) {
      KavulPrivate& m = kavulPrivate;
      const bool seen = s.NPLANE == 1 ? joint == m.lastJoint : (joint == m.lastJoint && s.IPLANE == m.lastPlane);
      if (!seen)
        KWDIAG(JointPlane(joint) + ": 0 elements of the joint are within the analysis plane. No damage calculated.");
      m.lastJoint = joint;
      m.lastPlane = s.IPLANE;
    }
  }
  status = s.JBSTAT;
}

bool KWPATT(const std::array<float, 4>& v) {
  const std::array<double, 4> d = {v[0], v[1], v[2], v[3]};
  return (d[0] == -1.0 && d[1] == -1.0 && d[2] == 1.0 && d[3] == 1.0) ||
         (d[0] == 1.0 && d[1] == 1.0 && d[2] == -1.0 && d[3] == -1.0);
}

}  // namespace kavul
