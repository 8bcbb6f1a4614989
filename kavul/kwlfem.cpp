// The static wind loads of the load file (".FEM"): the distributed loads
// of every beam element, as pressure segments (BELOAD1) or as point
// intensities (BEWALO1), integrated into forces at the element's two end
// nodes and summed per node and static case; then the wind load
// components (node and translational direction with a noticeable load)
// and their loads per case slot.  With the status reports of value-store
// and results-file calls.
//
// Per piece of a load with start offset a, length ls, end intensities u
// and w along one element axis and reference length R:
//   P = ls / 2 (u + w), centroid e from the piece's start
//   (ls / 2 when u + w = 0, else ls / 3 (u + 2 w) / (u + w)),
//   end 2 takes f P and end 1 (1 - f) P with f = (e + a) / R;
// the moment about end 1 of a y load turns about +z, of a z load about -y.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "numlib/veklib.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "velkor/results/results.h"
#include "velkor/toolkit/toolkit.h"
#include "kavul/kavul.h"
#include "kavul/kwfile.h"

namespace kavul {

using notika::MSGADI;
using notika::MSGADT;
using notika::MSGPUT;
using notika::MSGUSE;
using V3 = std::array<float, 3>;

namespace {


// The report of KWERRM into the message buffer; true for an error.
bool Report(std::string_view routine, std::string_view caller, std::string_view ident, int status) {
  std::string_view text;
  bool error = true;
  const std::string_view r = strlib::Trimmed(routine);
  // The value-store routines have their own status table and count as errors throughout; other
  // routines are looked up in ReaderStatusText, which also tells warnings from errors. The text is
  // only composed here: the caller sends it with MSGUSE.
  if (r == "XSGINT" || r == "XSGREA" || r == "XSGTXT" || r == "XSGDBL") {
    switch (status) {
      case -3: text = "The string holding value of Id is too short. The value is truncated"; break;
      case -2: text = "Id holds a value of the wrong type"; break;
      case -1: text = "The Id identifier is not recognized"; break;
      case 1: text = "The Id value is undefined"; break;
      case -99: text = "Out of memory"; break;
      default: break;
    }
  } else {
    bool warning = false;
    text = ReaderStatusText(r, status, warning);
    error = !warning;
  }
  MSGPUT(error ? "ERROR MESSAGE FROM" : "WARNING FROM");
  MSGADT(1, r);
  MSGADT(1, "CALLED BY");
  MSGADT(1, strlib::Trimmed(caller));
  MSGADT(0, ", Id =");
  MSGADT(1, strlib::Trimmed(ident));
  MSGADT(0, ":");
  MSGPUT(text.empty() ? std::string_view(" ") : text);
  MSGPUT(" ");
  return error;
}

// t has the element axes as rows, so a product with t takes a global vector to element axes, and
// one with its transpose or inverse b takes it back.
V3 Times(const std::array<float, 9>& a, const V3& v) {
  V3 r{};
  veklib::MTMULT(a, v, r, 3, 3, 1);
  return r;
}

// The sums of one element in element axes.
struct ElementSums {
  V3 f{}, m{}, s1{}, s2{};
};

// One piece added to the element sums.
void Trapezoid(float a, float ls, const V3& u, const V3& w, float ref, ElementSums& e) {
  // Each axis is worked alone. With a = 2, ls = 6, u = 1, w = 2 and ref = 10, p is 9, the centroid
  // 3.333 and f 0.5333, so end 2 gets 4.8 and end 1 gets 4.2.
  for (std::size_t c = 0; c < 3; ++c) {
    if (u[c] == 0.0f && w[c] == 0.0f) continue;
    const float p = ls / 2.0f * (u[c] + w[c]);
    const float cen = u[c] + w[c] == 0.0f ? ls / 2.0f : ls / 3.0f * (u[c] + 2.0f * w[c]) / (u[c] + w[c]);
    const float f = (cen + a) / ref;
    e.f[c] += p;
    e.s2[c] += f * p;
    e.s1[c] += (1.0f - f) * p;
    // The moment is built from the end intensities, not as p times the arm, so a piece whose force
    // cancels still turns: u = 3, w = -3 and ls = 6 give p = 0 but mom = -18. With a = 2, u = 1, w
    // = 2 and ls = 6 it is 3 (4 + 12) = 48, equal to p = 9 times the arm 5.333.
    const float mom = ls / 2.0f * ((a + ls / 3.0f) * u[c] + (a + 2.0f * ls / 3.0f) * w[c]);
    if (c == 1) e.m[2] += mom;
    if (c == 2) e.m[1] -= mom;
  }
}

}  // namespace

// warning is reset first, so an unlisted status, or a routine other than the two known here, comes
// back with an empty text and counts as an error.
std::string_view ReaderStatusText(std::string_view routine, int status, bool& warning) {
  warning = false;
  const std::string_view r = strlib::Trimmed(routine);
  if (r == "GRES73") {
    switch (status) {
      case 7304: warning = true; return "Record is too long to fit in record array, only part of record was retrieved";
      case 7305: warning = true; return "Reference outside pointer table";
      case 7306: warning = true; return "Record is empty or not established";
      case 7309: warning = true; return "Pointer table is not established";
      case 7338: warning = true; return "Wrong number of Reference  value";
      case 7351: warning = true; return "More records with same identification";
      case 7352: warning = true; return "Last record with this identification";
      case -7308: return "Impossible file type of operation";
      case -7324: return "Error reading from pointer table";
      case -7356: return "Record is empty or destroyed";
      default: return {};
    }
  }
  if (r == "GNRC73") {
    switch (status) {
      case 7309: warning = true; return "No record of this type";
      case 7331: warning = true; return "Unknown data group type";
      case -7308: return "Impossible file for operation";
      case -7324: return "Error reading pointer table";
      default: return {};
    }
  }
  return {};
}

void KWERRM(std::string_view routine, std::string_view caller, std::string_view ident, int status) {
  MSGUSE(Report(routine, caller, ident, status) ? 2 : 0);
}

// Runs in a fixed order: transfer of the load file if wanted, check of its superelement, choice of
// the load group, integration over cases and beams, then the list of loaded components. status is
// written only on failure, so after a success it still holds the value the caller gave it.
void KWLFEM(int ifile, std::string_view prefix, std::string_view name, int unused, int& status) {
  (void)unused;
  KavulState& s = kavulState;
  for (float& v : s.NODLOD.flat()) v = 0.0f;
  std::vector<int> rows;
  std::vector<std::array<int, 2>> nodes;
  try {
    rows.assign(static_cast<std::size_t>(std::max(s.NTDOF, 0)) + 1, 0);
    nodes.assign(static_cast<std::size_t>(std::max(s.NNODT, 0)) + 2, {0, 0});
  } catch (const std::bad_alloc&) {
    MSGPUT("/DAMAGE/ ERROR IN MEMORY ALLOCATION");
    MSGPUT(" ");
    MSGUSE(2);
    status = -6;
    return;
  }
  float maxshr = 0.0f;
  // last and group name the read under way for errorExit, so they must be up to date before each
  // call whose failure it reports.
  std::string_view last = "GNRC73", group = "IDENT";
  auto errorExit = [&](int st) {
    Report(last, "KWLFEM", group, st);
    MSGUSE(2);
    status = 1;
  };
  // The caller has already begun the message; this closes and sends it and sets STWLOK to 0 along
  // with the status.
  auto refuse = [&](int level, int st) {
    MSGPUT(" ");
    MSGUSE(level);
    s.STWLOK = 0;
    status = st;
  };

  // The transfer of the load file into a results file of its own.
  if (strlib::Trimmed(s.LFMODE.view()) == "INPUT") {
    const std::string_view pre = strlib::Trimmed(prefix), nam = strlib::Trimmed(name);
    if (pre.size() > 80 || nam.size() > 80) {
      // Longer names would be cut before the open: refused instead.
      MSGPUT("The load file prefix and name may hold at most 80 characters each. Cannot read");
      MSGADT(1, std::string(pre) + std::string(nam) + ".FEM");
      MSGPUT(" ");
      MSGUSE(2);
      status = 1;
      return;
    }
    std::string form(11, ' ');
    strlib::AssignPadded(form, "FORMATTED");
    int ios = 0;
    velkor::QIFOPF(strlib::Padded(pre, 80), strlib::Padded(nam, 80), 0, form, 24, 0, "load file", ios);
    if (ios != 0) {
      notika::MSGOPR(ios);
      MSGADT(2, "Cannot read");
      MSGADT(1, std::string(pre) + std::string(nam) + ".FEM");
      MSGPUT(" ");
      MSGUSE(2);
      status = ios;
      return;
    }
    std::string opened(20, ' ');
    strlib::AssignPadded(opened, "UNKNOWN");
    last = "OPEN73";
    group = "QIN";
    velkor::OPEN73(ifile, strlib::Padded(pre, 80), strlib::Padded(nam, 80), ".qin", opened);
    if (strlib::Trimmed(opened) == "ERROR") {
      MSGPUT("Error in opening new QIN file for transfer");
      MSGADT(1, "of static windloads from L-file (FEM file)");
      MSGPUT(" ");
      MSGUSE(3);
      s.STWLOK = 0;
      return errorExit(1);
    }
    int in = 24, out = ifile, st = 0;
    last = "SRES73";
    velkor::SRES73(in, strlib::Trimmed(form), out, "VELKOR", 1, st);
    if (st != 0) return errorExit(st);
    last = "MRES73";
    velkor::MRES73(11, st);
    if (st < 0) return errorExit(st);
  }
  {
    // Input and output are both pointed at ifile, so that after a transfer the reads below come
    // from the results file and no longer from unit 24.
    int in = ifile, out = ifile, st = 0;
    last = "SRES73";
    velkor::SRES73(in, "VELKOR", out, "VELKOR", 1, st);
    if (st != 0) return errorExit(st);
  }

  // The superelement of the load file.
  std::array<int, 10> refs{};
  int st = 0;
  last = "GNRC73";
  group = "IDENT";
  const int nident = CountGroup("IDENT", refs, st);
  if (st == velkor::kRsNoTable) {
    MSGPUT("No IDENT records found");
    MSGPUT(" ");
    MSGUSE(2);
    s.STWLOK = 0;
  }
  if (st != 0) return errorExit(st);
  last = "GRES73";
  // The number of IDENT records serves as the reference, so the last one is read.
  const FileRecord id = ReadGroup("IDENT", {nident}, kLoadBuffer);
  if (id.status != 0) return errorExit(id.status);
  const int lev = id.i(1), typ = id.i(2), mod = id.i(3);
  if (lev != s.SLEVEL || typ != s.SELTYP || mod != s.SELMOD) {
    auto line = [](int a, int b, int c) {
      MSGPUT("SLEVEL =");
      MSGADI(1, a);
      MSGADT(1, ", SELTYP =");
      MSGADI(1, b);
      MSGADT(1, ", SELMOD =");
      MSGADI(1, c);
      MSGADT(1, ".");
    };
    MSGPUT("Superelement identifications of the static wind");
    MSGADT(1, "load file and the geometry model file are");
    MSGADT(1, "different. Static wind loads are not");
    MSGADT(1, "implemented in Kolvanter.");
    MSGPUT("IDENT record of static wind load file:");
    line(lev, typ, mod);
    MSGPUT("IDENT record of geometry model file:");
    line(s.SLEVEL, s.SELTYP, s.SELMOD);
    MSGUSE(1);
    // Loads that cannot be used are a failure, not a success.
    s.STWLOK = 0;
    status = 1;
    return;
  }

  // The data group of the loads.
  last = "GNRC73";
  // BEWALO1 is tried first and BELOAD1 only if it is absent, so a file with both is read as point
  // intensities. points and group then steer the whole element loop.
  group = "BEWALO1";
  CountGroup("BEWALO1", refs, st);
  bool points = true;
  if (st == velkor::kRsNoTable) {
    points = false;
    group = "BELOAD1";
    CountGroup("BELOAD1", refs, st);
    if (st == velkor::kRsNoTable) {
      MSGPUT("No BELOAD1 or BEWALO1 records found");
      return refuse(2, 1);
    }
  }
  if (st != 0) return errorExit(st);
  const int ncases = refs[0], second = refs[1];
  if (s.NSTCAS == 0) {
    MSGPUT("Error! Available wind load directions are zero.");
    return refuse(2, 1);
  }
  // The file may hold more cases than are asked for but not fewer: four directions with three
  // cases each need 12, and a file with 9 is refused.
  if (ncases < s.NSTLC) {
    MSGPUT("Error! The static wind load file includes");
    MSGADI(1, ncases);
    MSGADT(1, "wind load cases, while");
    MSGADI(1, s.NSTLC);
    MSGPUT("have been specified to be processed in the input");
    MSGADT(1, "(3 load cases per wind direction)");
    return refuse(2, 1);
  }
  for (RView* a : {&s.STLSUM, &s.NODLOD, &s.NODLDM, &s.STLSDR})
    for (float& v : a->flat()) v = 0.0f;

  const auto nodeList = ModelNodeNumbers();
  // Gives the coordinate column of a node number, or 0 for a node not in the list; beams with such
  // an end are skipped without a message.
  auto column = [&](int node) {
    int p = -1;
    KWIFND(nodeList, s.NNODT, node, 1, p);
    return p >= 1 ? s.NODTAB(p, 2) : 0;
  };
  auto coord = [&](int c) { return V3{s.COORD(1, c), s.COORD(2, c), s.COORD(3, c)}; };
  last = "GRES73";
  for (int r = 1; r <= s.NSTLC && second >= 1; ++r) {
    // LCTAB is read as a table of reals: its row 1 holds the case number on the load file and is
    // rounded to an integer for the record key.
    const int lc = Nint(s.LCTAB(1, r));
    s.ZMUD = s.LCTAB(10, r);
    for (int i = 1; i <= s.NBEAM; ++i) {
      const int elno = s.ELBEAM(1, i), ext = s.ELBEAM(2, i);
      const int n1 = column(s.ELBEAM(3, i)), n2 = column(s.ELBEAM(4, i));
      if (n1 < 1 || n2 < 1) continue;
      std::array<float, 9> t{}, b{};
      int ast = 0;
      KWELAX(coord(n1), coord(n2), t, ast);
      if (ast != 0) continue;  // no axes for coincident end nodes
      ElementSums e;
      V3 r1{};
      FileRecord rec = ReadGroup(group, {lc, elno}, kLoadBuffer);
      if (!points) {
        b = t;
        veklib::MTTRAN(b, 3);
        r1 = Times(t, coord(n1));
        // An element without a pressure record is passed over with a warning; one without a point
        // record is passed over silently further down.
        if (rec.status == velkor::kRsNoRecord) {
          MSGPUT("No wind loads (BELOAD1 card) on FEM");
          MSGADT(1, "file for element");
          MSGADI(1, ext);
          MSGADT(0, ", load case");
          MSGADI(1, lc);
          MSGUSE(1);
          continue;
        }
        if (rec.status != 0 && rec.status != velkor::kRsMoreRecords && rec.status != velkor::kRsLastRecord)
          return errorExit(rec.status);
        std::array<float, kMaxSegments + 1> a1{}, a2{};
        std::array<V3, kMaxSegments + 1> q1{}, q2{};
        float sum = 0.0f;
        int ns = 0, p = 0;
        for (int seg = 1;; ++seg) {
          if (seg > kMaxSegments) {
            MSGPUT("The limit of");
            MSGADI(1, kMaxSegments);
            MSGADT(1, "pressure segments along element is");
            MSGADT(1, "exceeded. Results skipped.");
            MSGUSE(1);
            return errorExit(rec.status);
          }
          p = rec.i(4);
          // Integer division lets 6, 7 and 8 through: 5 / 3 is 1 and 9 / 3 is 3.
          if (rec.i(8) / 3 != 2) {
            MSGPUT("Load kind code");
            MSGADI(1, rec.i(8));
            MSGADT(1, "of a BELOAD1 record of element");
            MSGADI(1, ext);
            MSGADT(1, "is not 6 to 8. Static wind loads not read.");
            MSGUSE(2);
            status = -1;
            return;
          }
          const std::size_t k = static_cast<std::size_t>(seg);
          a1[k] = rec[6];
          a2[k] = rec[7];
          q1[k] = {rec[10], rec[11], rec[12]};
          q2[k] = {rec[13], rec[14], rec[15]};
          // Absolute values are summed, so that opposite pressures do not cancel and make a loaded
          // element look unloaded.
          for (std::size_t c = 0; c < 3; ++c) sum += std::fabs(q1[k][c]) + std::fabs(q2[k][c]);
          if (rec.status != velkor::kRsMoreRecords) {
            ns = seg;
            break;
          }
          rec = NextGroupRecord(group, kLoadBuffer);
          if (rec.status < 0) {
            MSGPUT("A continuation BELOAD1 record of element");
            MSGADI(1, ext);
            MSGADT(1, "cannot be read. Static wind loads not read.");
            MSGUSE(2);
            status = -3;
            return;
          }
        }
        if (sum == 0.0f) continue;
        const std::size_t last_ = static_cast<std::size_t>(ns);
        // With several segments the length follows from the offsets: the start of the last one
        // from end 1, plus the distance from end 2 to the end of the one before, where the two
        // meet. Segments 0 to 4 and 4 to 10 have a1 = 0, 4 and a2 = 6, 0, so len is 4 + 6 = 10 and
        // the pieces come out 4 and 6 long.
        const float len = ns == 1 ? veklib::MTDIST(3, coord(n1), coord(n2)) : a1[last_] + a2[last_ - 1];
        const float ll = len - a1[1] - a2[last_];
        for (std::size_t k = 1; k <= last_; ++k) {
          const float ls = ll - a2[k] - a1[k];
          const float a = p == 1 ? a1[k] - a1[1] : a1[k];
          Trapezoid(a, ls, Times(t, q1[k]), Times(t, q2[k]), ll, e);
        }
      } else {
        if (rec.status == velkor::kRsNoRecord) continue;
        if (rec.status == velkor::kRsMoreRecords) {
          rec = NextGroupRecord(group, kLoadBuffer);
          if (rec.status < 0) {
            MSGPUT("A continuation BEWALO1 record of element");
            MSGADI(1, ext);
            MSGADT(1, "cannot be read. Static wind loads not read.");
            MSGUSE(2);
            status = -3;
            return;
          }
        } else if (rec.status != 0 && rec.status != velkor::kRsLastRecord &&
                   rec.status != velkor::kRsLongerThanBuffer) {
          return errorExit(rec.status);
        }
        // A record cut at the buffer holds more points than it can: refused
        // below by its count.
        const int n = rec.i(4);
        if (n > kMaxPoints) {
          MSGPUT("Too many points on BEWALO1 record of element");
          MSGADI(1, ext);
          MSGADT(0, ":");
          MSGADI(1, n);
          MSGADT(0, ". At most");
          MSGADI(1, kMaxPoints);
          MSGADT(1, "are read.");
          MSGUSE(2);
          status = 1;
          return;
        }
        if (n < 1) continue;
        std::vector<float> pos(static_cast<std::size_t>(n) + 1);
        std::vector<V3> q(static_cast<std::size_t>(n) + 1);
        float sum = 0.0f;
        for (int k = 1; k <= n; ++k) {
          pos[static_cast<std::size_t>(k)] = rec[5 + k];
          // The n positions stand at 6 to 5 + n, followed by three components per point: for n = 3
          // the positions are at 6 to 8 and point 2 starts at 6 + 3 + 3 = 12.
          const int at = 6 + n + 3 * (k - 1);
          q[static_cast<std::size_t>(k)] = {rec[at], rec[at + 1], rec[at + 2]};
          for (float v : q[static_cast<std::size_t>(k)]) sum += std::fabs(v);
        }
        if (sum == 0.0f) continue;
        std::array<float, 24> work{};
        std::array<std::int32_t, 3> ip{};
        std::int32_t ist = 0;
        veklib::MTINV(t, 3, b, work, ip, ist);
        const V3 c1 = coord(n1);
        r1 = Times(t, {c1[0] / s.UNITF, c1[1] / s.UNITF, c1[2] / s.UNITF});
        // n points make n - 1 pieces, so a single point gives no load. The position of the last
        // point is the reference length, which puts that point at end 2.
        for (int k = 1; k < n; ++k) {
          const std::size_t j = static_cast<std::size_t>(k);
          Trapezoid(pos[j], pos[j + 1] - pos[j], Times(t, q[j]), Times(t, q[j + 1]), pos[static_cast<std::size_t>(n)], e);
        }
      }
      // Element totals: the moment about the origin, the case sums and the
      // nodal shares in global axes.
      const V3 m0 = {e.m[0] + r1[1] * e.f[2] - r1[2] * e.f[1], e.m[1] + r1[2] * e.f[0] - r1[0] * e.f[2],
                     e.m[2] + r1[0] * e.f[1] - r1[1] * e.f[0]};
      // m0 is the moment about end 1 plus the cross product of r1 and the force: with r1 = (0, 0,
      // 5) and f = (2, 0, 0) the y moment grows by 5 * 2 = 10. Up to here the sums are in element
      // axes; b turns them into global ones.
      const V3 fg = Times(b, e.f), mg = Times(b, m0), s1 = Times(b, e.s1), s2 = Times(b, e.s2);
      for (int c = 1; c <= 3; ++c) {
        const std::size_t k = static_cast<std::size_t>(c - 1);
        if (s.STLSUM.holds(6, r)) {
          s.STLSUM(c, r) += fg[k];
          s.STLSUM(c + 3, r) += mg[k];
        }
        if (s.NODLOD.holds(3, n1, r)) s.NODLOD(c, n1, r) += s1[k];
        if (s.NODLOD.holds(3, n2, r)) s.NODLOD(c, n2, r) += s2[k];
        // maxshr follows the shares of single elements, not the node sums; it sets the scale for
        // what counts as a noticeable load below.
        maxshr = std::max({maxshr, std::fabs(s1[k]), std::fabs(s2[k])});
      }
    }
  }

  // The wind load components.
  float fmax = 0.0f;
  int k = 0, nwldof = 0;
  for (int n = 1; n <= s.NNODT; ++n) {
    const int node = s.JNINT(n);
    int j = 0;
    for (int b = 1; b <= s.NBCREC && j == 0; ++b)
      if (s.BCNODE(b) == node) j = b;
    for (int d = 1; d <= 3; ++d) {
      // A node without a boundary record keeps j at 0 and is taken as free in all three
      // directions; a direction with a nonzero BCFIX gets no component.
      if (j > 0 && s.BCFIX(d, j) != 0) continue;
      bool loaded = false;
      for (int r = 1; r <= s.NSTLC && !loaded; ++r) {
        const int slot = Nint(s.LCTAB(8, r));
        // One case above the limit is enough. The comparison is strict, so with no load anywhere
        // (maxshr = 0) nothing is picked; with EPSWF = 0.01 and maxshr = 500 a load must exceed 5.
        loaded = s.NODLOD.holds(d, n, slot) && std::fabs(s.NODLOD(d, n, slot)) > s.EPSWF * maxshr;
      }
      if (!loaded || k >= s.NTDOF) continue;
      ++k;
      if (s.LDOFTB.holds(k, 2)) {
        s.LDOFTB(k, 1) = node;
        s.LDOFTB(k, 2) = d;
      }
      // Each node has six freedoms, so the third node in direction 2 gives 6 * 2 + 2 = 14.
      rows[static_cast<std::size_t>(k)] = 6 * (n - 1) + d;
      // The directions of a node come one after another, so comparing with the last entry is
      // enough to count the components per node.
      if (nwldof == 0 || nodes[static_cast<std::size_t>(nwldof)][0] != node) {
        nodes[static_cast<std::size_t>(++nwldof)] = {node, 1};
      } else {
        ++nodes[static_cast<std::size_t>(nwldof)][1];
      }
      for (int r = 1; r <= s.NSTLC; ++r) {
        const int slot = Nint(s.LCTAB(8, r));
        if (!s.WLOADV.holds(k, slot) || !s.NODLOD.holds(d, n, slot)) continue;
        s.WLOADV(k, slot) = s.NODLOD(d, n, slot);
        fmax = std::max(fmax, std::fabs(s.WLOADV(k, slot)));
      }
      if (s.LDCOOR.holds(3, k))
        for (int c = 1; c <= 3; ++c) s.LDCOOR(c, k) = s.COORD(c, n);
    }
  }
  // Row 0 of the table carries the two counts, components and loaded nodes, ahead of the entries
  // from row 1.
  if (s.LDOFTB.holds(0, 2)) {
    s.LDOFTB(0, 1) = k;
    s.LDOFTB(0, 2) = nwldof;
  }
  s.NMDOF = s.NMDOFC = k;
  s.NWLDOF = nwldof;
  s.FMAX = fmax;
  // These arrays are sized only now that the counts are known; rows and nodes held the entries
  // until then.
  if (!s.LCDOF.allocate({k, 1, 1, 1}) || !s.WLNODE.allocate({nwldof, 1, 1, 1}) ||
      !s.NWLCMP.allocate({nwldof, 1, 1, 1})) {
    MSGPUT("/DAMAGE/ ERROR IN MEMORY ALLOCATION");
    MSGPUT(" ");
    MSGUSE(2);
    status = -6;
    return;
  }
  for (int c = 1; c <= k; ++c) s.LCDOF(c) = rows[static_cast<std::size_t>(c)];
  for (int c = 1; c <= nwldof; ++c) {
    s.WLNODE(c) = nodes[static_cast<std::size_t>(c)][0];
    s.NWLCMP(c) = nodes[static_cast<std::size_t>(c)][1];
  }
}

}  // namespace kavul
