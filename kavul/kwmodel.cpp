// The model readers of the analysis: the superelement transformation, the
// member local axes from the section orientation vectors, and the element
// end forces of the eigenmodes and static wind-load cases.
//
// Records of the results interface file are read into a buffer whose word
// 0 is value 1 of the record (its length): value k of a data group is word
// k - 1.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "kolvanter/src/access/access.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/session/session.h"
#include "numlib/veklib.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "startup/text/txtfix.h"
#include "velkor/results/results.h"
#include "kavul/kavul.h"
#include "kavul/kwfile.h"

namespace kavul {

namespace dbx = kolvanter::dbx;
namespace access = kolvanter::access;
using notika::MSGADI;
using notika::MSGADT;
using notika::MSGPUT;
using notika::MSGUSE;
using V3 = std::array<float, 3>;

namespace {


// TEXT carries the run of $ signs that stands for the number; MSGPUT has to come first, as MSGFIN
// works on the text already put and MSGUSE closes the message with its level.
void SayStatus(std::string_view text, int value, int level) {
  MSGPUT(text);
  notika::MSGFIN(value);
  MSGUSE(level);
}

// A member name as the messages show it: without its leading and
// trailing blanks.
std::string_view Bare(std::string_view name) {
  // A blank or empty name has no first non-blank character. It returns an empty view here, since
  // substr at npos would throw. The view points into NAME, so it must not outlive it.
  const std::size_t first = name.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string_view() : strlib::Trimmed(name.substr(first));
}

void SayName(std::string_view text, std::string_view name, int level) {
  MSGPUT(text);
  notika::MSGFTX(Bare(name));
  MSGUSE(level);
}

}  // namespace

// ---- records -------------------------------------------------------------------------------

FileRecord ReadGroup(std::string_view group, std::initializer_list<int> refs, int words) {
  // The buffer is made WORDS long before the call and cut to the length read afterwards. A caller
  // must test both the status and the size of w, since a record may be read without error and
  // still be shorter than expected.
  FileRecord r;
  r.w.assign(static_cast<std::size_t>(words), 0.0f);
  const std::vector<int> ref(refs);
  int nwg = 0;
  velkor::GRES73(group, nwg, ref, static_cast<int>(ref.size()), r.w, words, r.status);
  // The clamp keeps a negative count from becoming a huge size and a count above WORDS from
  // lengthening the buffer with values that were not read: with 60 words, -1 gives 0 and 75 gives
  // 60.
  r.w.resize(static_cast<std::size_t>(std::clamp(nwg, 0, words)));
  return r;
}

// Takes no reference values: the record read depends on where the file stands, so the caller
// positions the group first, as KWGFRC does with SPOS73.
FileRecord NextGroupRecord(std::string_view group, int words) {
  FileRecord r;
  r.w.assign(static_cast<std::size_t>(words), 0.0f);
  strlib::FText<8> name(group);
  int nwg = 0;
  velkor::GREC73(name.span(), nwg, r.w, words, r.status);
  r.w.resize(static_cast<std::size_t>(std::clamp(nwg, 0, words)));
  return r;
}

// The number of reference values is dropped. The count returned means something only after STATUS
// has been tested.
int CountGroup(std::string_view group, std::array<int, 10>& refs, int& status) {
  int nrec = 0, nref = 0;
  refs.fill(0);
  velkor::GNRC73(group, nrec, refs, nref, status);
  return nrec;
}

// ---- superelement transformation ----------------------------------------------------------

void KWRTRN(std::array<float, 16>& t, std::array<float, 16>& inverse, int& status) {
  status = 0;
  t.fill(0.0f);
  // Elements 0, 5, 10 and 15 are the diagonal of the 4 x 4 matrix. Both results start as the
  // identity, so each early return below leaves a matching pair.
  for (std::size_t k = 0; k < 4; ++k) t[5 * k] = 1.0f;
  inverse = t;
  std::array<int, 10> refs{};
  int st = 0;
  CountGroup("RSUPTRAN", refs, st);
  // A model without this group is a normal case: the identity stands and the status stays 0. Other
  // errors go on to the read, which reports them.
  if (st == velkor::kRsNoTable || st == velkor::kRsUnknownGroup) return;
  // Values 3 ... 18 of the record whose first reference value is 1.
  const FileRecord r = ReadGroup("RSUPTRAN", {1}, 18);
  // A record that is read without error but is too short has no error status of its own, so it is
  // reported as a missing record.
  if (!r.ok() || r.w.size() < 18) {
    MSGPUT("ERROR IN S/R KWRTRN WHEN READING SUPERELEMENT TRANSFORMATION");
    MSGPUT("NO TRANSFORMATION IS APPLIED");
    SayStatus("ERROR STATUS        : $$$$$$ ", r.ok() ? velkor::kRsNoRecord : r.status, 0);
    status = r.ok() ? velkor::kRsNoRecord : r.status;
    return;
  }
  // Matrix and inverse are built in local arrays and handed over together at the end. When the
  // inversion fails, the caller still holds the identity in both, with a nonzero status.
  std::array<float, 16> m{};
  // Word 2 is value 3 of the record, and k = 15 reaches word 17, which is value 18; hence the size
  // test above.
  for (int k = 0; k < 16; ++k) m[static_cast<std::size_t>(k)] = r[2 + k];
  std::array<float, 16> inv{};
  std::array<float, 24> work{};
  std::array<std::int32_t, 4> ip{};
  std::int32_t ist = 0;
  veklib::MTINV(m, 4, inv, work, ip, ist);
  if (ist != 0) {
    MSGPUT("ERROR IN S/R KWRTRN WHEN INVERTING TRANSFORMATION MATRIX");
    SayStatus("ERROR STATUS        : $$$$$$ ", ist, 0);
    status = ist;
    return;
  }
  t = m;
  inverse = inv;
}

// ---- member local axes -------------------------------------------------------------------

float KWMTOL(float length) {
  // The tolerance follows the member length between a floor and a cap: 0.005 gives 0.0001, 0.5
  // gives 0.005, exactly 1 gives 0.01, 50 gives 0.05 and 200 gives 0.1. The factor falls from 0.01
  // to 0.001 just above length 1, so 2 gives 0.002.
  if (length < 0.01f) return 0.0001f;
  if (length < 1.0f) return 0.01f * length;
  if (length == 1.0f) return 0.01f;
  if (length <= 100.0f) return 0.001f * length;
  return 0.1f;
}

namespace {

// The superelement and the fields KWMLOC works on; false, with status 1,
// after the message.
bool KwmlocReady(int& status) {
  status = 0;
  std::int32_t sup = 0;
  kolvanter::session::CHKSUP(sup);
  if (sup != 0) {
    status = 1;
    return false;
  }
  // The fields are looked up here so that AssignLocalAxes can use its resolved handles without
  // testing them one by one.
  for (std::string_view name : {"MEM.NAM", "MEM.JNT", "MEM.LOC", "MEM.COS", "MEM.KEY", "JNT.XYZ"}) {
    std::int32_t tab = 0, fld = 0, kind = 0, e = 0;
    ds::DSFLID(name, tab, fld, kind, e);
    if (e == 0) continue;
    SayStatus("KWMLOC Error from DS $$$$$$", e, 3);
    status = 1;
    return false;
  }
  return true;
}

void AssignLocalAxes(const std::string& selection, int& status);

}  // namespace

void KWMLOC(int& status) {
  if (!KwmlocReady(status)) return;
  strlib::FText<8> text;
  int st = 0;
  access::GTTXTR("MemNam", text.span(), st);
  if (st < 0) {
    SayStatus("KWMLOC Error status from Lorvix: $$$$$$", st, 2);
    status = 1;
    return;
  }
  // Status 1 from GTTXTR passes eight blanks on as the selection; otherwise the text read is used.
  AssignLocalAxes(st == 1 ? std::string(8, ' ') : std::string(text.view()), status);
}

// The same work for a caller that already has the selection; no command text is read.
void KWMLOC(const std::string& selection, int& status) {
  if (KwmlocReady(status)) AssignLocalAxes(selection, status);
}

namespace {

// Expects STATUS to be 0 on entry, as KwmlocReady leaves it, because the closing report tests it.
// Axes are stored member by member, so an error part way leaves those of the earlier members in
// place.
void AssignLocalAxes(const std::string& selection, int& status) {
  const dbx::Fld memNam = dbx::Resolve("MEM.NAM"), memJnt = dbx::Resolve("MEM.JNT"),
                 memLoc = dbx::Resolve("MEM.LOC"), memCos = dbx::Resolve("MEM.COS"),
                 memKey = dbx::Resolve("MEM.KEY"), jntXyz = dbx::Resolve("JNT.XYZ");
  std::int32_t open = 0;
  access::MEMFST(selection, open);
  std::int32_t rec = 0;
  if (open != -1) access::MEMNXT(rec);
  if (open == -1 || rec <= 0) {
    // A name that names nothing was reported by the iterator.
    if (open != -1) {
      access::MEMEND();
      SayName("Member $$$$$$$$ does not exist.", selection, 1);
    }
    status = 1;
    return;
  }
  int treated = 0;
  std::string lastName;
  // Coordinates that the database does not deliver stay 0.
  auto point = [&](std::int32_t joint) {
    const std::vector<float> v = dbx::GetReals(jntXyz, joint, 3);
    V3 p{};
    for (std::size_t k = 0; k < v.size() && k < 3; ++k) p[k] = v[k];
    return p;
  };
  for (; rec > 0; access::MEMNXT(rec)) {
    const std::string name = dbx::GetText(memNam, rec, 8);
    if (dbx::GetInt(memKey, rec) < 0) {
      SayName("Member $$$$$$$$ has been deleted.", name, 1);
      status = 1;
      break;
    }
    const std::vector<std::int32_t> joints = dbx::GetInts(memJnt, rec, 2);
    // Both joint numbers must be positive; the message shows how many were.
    const int nj = static_cast<int>(std::count_if(joints.begin(), joints.end(), [](std::int32_t j) { return j > 0; }));
    if (joints.size() != 2 || nj != 2) {
      SayStatus("KWMLOC Member not properly connected. $$$$$$", nj, 3);
      status = 1;
      break;
    }
    const V3 p1 = point(joints[0]), p2 = point(joints[1]);
    const float len = veklib::MTDIST(3, p1, p2);
    // The member's MEM.LOC value is the reference under which its orientation vector is filed. The
    // vector is in words 2 to 4, so five words are needed.
    const FileRecord g = ReadGroup("GUNIVEC", {dbx::GetInt(memLoc, rec)}, 5);
    if (!g.ok() || g.w.size() < 5) {
      SayStatus("KWMLOC Error from QIFTOOL $$$$$$", g.ok() ? velkor::kRsNoRecord : g.status, 3);
      status = 1;
      break;
    }
    // MTAXES wants a point, not a direction, so the vector is laid off from end 1 over the member
    // length: from (1, 0, 0) with length 10 and vector (0, 0, 1) the point is (1, 0, 10).
    const V3 guide = {p1[0] + len * g[2], p1[1] + len * g[3], p1[2] + len * g[4]};
    std::array<float, 12> t{};
    strlib::Logical err = strlib::kFalse;
    veklib::MTAXES(p1, p2, guide, KWMTOL(len), t, err);
    // This is a warning, not an error: the member keeps its stored axes, is not counted as
    // treated, and the walk goes on.
    if (strlib::IsTrue(err)) {
      MSGPUT("Guiding point/vector not properly placed.");
      MSGPUT("Local coordinate system not updated for member $$$$$$$$");
      notika::MSGFTX(Bare(name));
      MSGUSE(2);
      continue;
    }
    // Rows of T are the axes x, y, z; stored x, -z, y: the section vector
    // becomes the local z direction.
    std::array<float, 12> cos{};
    // T runs down its columns, so t[3 * c] is component c of the x axis, with y and z following
    // it. The minus sign keeps the stored set right-handed, as x cross -z is y. The last three
    // values stay 0 and are stored as well.
    for (std::size_t c = 0; c < 3; ++c) {
      cos[c] = t[3 * c];
      cos[3 + c] = -t[3 * c + 2];
      cos[6 + c] = t[3 * c + 1];
    }
    std::int32_t n = 12;
    ds::DSRA01(ds::JPUT, memCos.tab, rec, memCos.fld, cos, 12, n);
    ++treated;
    lastName = name;
  }
  // The error breaks above also arrive here, so the iterator is closed before the return.
  access::MEMEND();
  if (status != 0 || treated == 0) return;
  MSGPUT(" ");
  if (treated == 1) {
    MSGPUT("Local Coordinate system assigned to elements");
    MSGADT(1, Bare(lastName));
  } else {
    MSGPUT("Local Coordinate system assigned to");
    MSGADI(1, treated);
    MSGADT(1, "elements");
  }
  MSGPUT(" ");
  MSGUSE(0);
}

}  // namespace

// ---- element end forces --------------------------------------------------------------------

void KWRFRC(int ifile, int icase, int iref2, int iref3, int kind, int& status) {
  // Walks the member ends of the model, reads the section forces of the result case at each, turns
  // them from member axes to the axes the direction cosines refer to, and lets KWGFRC store them
  // for the matching element. Ends without a counterpart there are passed over with the status
  // still 0.
  status = 0;
  const dbx::Fld memNam = dbx::Resolve("MEM.NAM"), jntNam = dbx::Resolve("JNT.NAM"),
                 jntInt = dbx::Resolve("JNT.INT"), memCos = dbx::Resolve("MEM.COS");
  if (!memNam.ok() || !jntInt.ok() || !memCos.ok()) return;
  (void)jntNam;
  const KavulState& s = kavulState;
  std::int32_t member = 0, joint = -1, end = 0, mstat = 0;
  strlib::Logical memberOpen = strlib::kFalse, jointOpen = strlib::kFalse;
  for (;;) {
    // GTJMPR carries its place from call to call in these variables, so they are declared outside
    // the loop and must not be reset within it.
    access::GTJMPR("     ALL", "     ALL", member, memberOpen, joint, jointOpen, end, mstat);
    if (joint <= 0 || member <= 0 || end < 1 || end > 2) break;
    std::vector<float> c = dbx::GetReals(memCos, member, 12);
    c.resize(12, 0.0f);
    // The member axes turned to the end's section forces.
    std::array<float, 9> m{};
    for (std::size_t k = 0; k < 9; ++k) m[k] = c[k];
    // End 1 reverses the x and z rows, end 2 only the middle row. The pair {1, 1} merely fills the
    // array: the reversal reads from c, not m, so doing it twice does not undo it.
    const std::array<std::size_t, 2> flip = end == 1 ? std::array<std::size_t, 2>{0, 2} : std::array<std::size_t, 2>{1, 1};
    for (std::size_t a : flip)
      for (std::size_t k = 0; k < 3; ++k) m[3 * a + k] = -c[3 * a + k];
    const std::array<float, 1> rel = {end == 1 ? 0.0f : 1.0f};
    std::array<std::int32_t, 1> elem{};
    std::array<float, 1> xi{};
    access::KVMPOS(member, 1, rel, elem, xi);
    std::array<float, 12> rf{}, cf{};
    std::int32_t rst = 0;
    std::array<float, 9> tm{};
    for (std::size_t k = 0; k < 9; ++k) tm[k] = c[k];
    // When no element is found at the position, the case is treated like missing element forces.
    if (elem[0] != 0) access::KVGBLC(1, elem, xi, tm, ifile, icase, rf, cf, rst);
    else rst = 2;
    if (rst == 2) {
      // One message per result case, not one per member end. The last case warned of is kept in
      // shared state, so it also holds across calls.
      if (kavulPrivate.lastWarnedCase != icase) {
        kavulPrivate.lastWarnedCase = icase;
        MSGPUT("Reading QIN file, load case");
        MSGADI(1, icase);
        if (kind == 1) {
          MSGADT(0, ", eigenvalue. Element forces not found.");
          MSGADT(1, "No fatigue damage for this resonance");
          MSGADT(1, "mode. Check that ELFO=1 on EIGR command");
          MSGADT(1, "of Ulvare eigenvalue input");
        } else {
          MSGADT(0, ", static wind loads. Element forces not");
          MSGADT(1, "found. No damage for this load case.");
          MSGADT(0, ". Check Hesko/Ulvare results,");
          MSGADT(1, "static/eigenvalue combination file");
        }
        MSGPUT(" ");
        MSGUSE(1);
      }
      continue;
    }
    if (rst < 0) {
      status = 1;
      break;
    }
    std::array<float, 6> g{};
    // The rows of m are axes, so summing over k with m[3 * k + r] applies the transpose, which
    // leads out of the member axes. Both triples of rf are turned alike.
    for (std::size_t r = 0; r < 3; ++r)
      for (std::size_t k = 0; k < 3; ++k) {
        g[r] += m[3 * k + r] * rf[k];
        g[3 + r] += m[3 * k + r] * rf[3 + k];
      }
    std::string name = dbx::GetText(memNam, member, 8);
    access::ADJLFT(name);
    int ist = 0;
    // Elements are found by number, so a member whose name does not read as an integer is skipped.
    const std::int32_t number = strlib::TXTIVL(strlib::Trimmed(name), ist);
    if (ist != 0) continue;
    int p = -1;
    // The joint's internal number is looked up in JNINT, and the same position in JNNOD gives its
    // node number.
    KWIFND(s.JNINT.flat(), s.NNODT, dbx::GetInt(jntInt, joint), 1, p);
    if (p < 1) continue;
    int gst = 0;
    KWGFRC(number, s.JNNOD(p), kind, icase, iref2, iref3, g, end, gst);
    if (gst != 0) {
      status = 1;
      break;
    }
  }
  // Leaving the loop by a break can leave an iterator open; the flags tell which ones still need
  // closing.
  if (strlib::IsTrue(memberOpen)) access::MEMEND();
  if (strlib::IsTrue(jointOpen)) access::JNTEND();
}

// Turns the forces of one element end into the element's own axes and stores them in the column of
// their result case. An element or node that the model tables do not hold returns quietly with
// status 0; only trouble with the reference records sets it to 1.
void KWGFRC(int element, int node, int kind, int icase, int iref2, int iref3, const std::array<float, 6>& forces,
            int end, int& status) {
  status = 0;
  KavulState& s = kavulState;
  int q = -1;
  // ELSNUM is searched for the element number, and ELSIDX turns the position found into the column
  // of ELTAB.
  KWIFND(s.ELSNUM.flat(), s.NELT, element, 1, q);
  if (q < 1 || !s.ELSIDX.holds(q)) return;
  const int e = s.ELSIDX(q);
  if (!s.ELTAB.holds(5, e)) return;
  const int n1 = s.ELTAB(4, e), n2 = s.ELTAB(5, e);
  // NODE serves only as a check that the joint belongs to the element; which half of the column is
  // filled follows from END.
  if (node != n1 && node != n2) return;
  const auto nodes = ModelNodeNumbers();
  int p1 = -1, p2 = -1;
  KWIFND(nodes, s.NNODT, n1, 1, p1);
  KWIFND(nodes, s.NNODT, n2, 1, p2);
  if (p1 < 1 || p2 < 1) return;
  // Column 2 of NODTAB gives the node's column in COORD, which need not equal its position in the
  // number list.
  const int c1 = s.NODTAB(p1, 2), c2 = s.NODTAB(p2, 2);
  const V3 x1 = {s.COORD(1, c1), s.COORD(2, c1), s.COORD(3, c1)}, x2 = {s.COORD(1, c2), s.COORD(2, c2), s.COORD(3, c2)};
  std::array<float, 9> t{};
  int ast = 0;
  KWELAX(x1, x2, t, ast);
  if (ast != 0) return;
  std::array<float, 6> local{};
  // t holds its columns one after the other, so t[r + 3 * k] is row r, column k, and each local
  // component is one row times the force triple.
  for (std::size_t r = 0; r < 3; ++r)
    for (std::size_t k = 0; k < 3; ++k) {
      local[r] += t[r + 3 * k] * forces[k];
      local[3 + r] += t[r + 3 * k] * forces[3 + k];
    }
  if (end == 1) {
    local[0] = -local[0];
    local[5] = -local[5];
  } else {
    local[4] = -local[4];
  }
  std::array<int, 10> refs{};
  int st = 0;
  const int nrec = CountGroup("RDRESREF", refs, st);
  if (st != 0) {
    if (st == velkor::kRsNoTable) {
      MSGPUT("No RDRESREF records found");
      MSGPUT(" ");
      MSGUSE(2);
    }
    KWERRM("GNRC73", "KWGFRC", "RDRESREF", st);
    status = 1;
    return;
  }
  // The reference records in the file's order of result cases, the same
  // order in which the model reader numbers the eigenmodes.
  int c1count = 0, c10count = 0;
  // Each record is counted by its kind before it is compared, so the match is included: for kinds
  // 1, 1, 10, 1 with the last one matching, c1count is 3 and c10count is 1.
  bool matched = false;
  // NextGroupRecord reads on from the current position, so the group is positioned before the
  // loop.
  velkor::SPOS73("RDRESREF", 0, st);
  for (int r = 1; r <= nrec && !matched; ++r) {
    const FileRecord rec = NextGroupRecord("RDRESREF", kLoadBuffer);
    if (rec.status < 0) {
      KWERRM("GREC73", "KWGFRC", "RDRESREF", rec.status);
      status = 1;
      return;
    }
    // A record longer than the buffer is still usable, as only its first few words are read;
    // another positive status ends the search.
    if (rec.status > 0 && rec.status != velkor::kRsLongerThanBuffer) break;
    const int k = rec.i(4);
    if (k == 10) ++c10count;
    if (k == 1) ++c1count;
    matched = rec.i(1) == icase && rec.i(2) == iref2 && rec.i(3) == iref3 && k == kind;
  }
  // A column holds both ends: values 1 to 6 for end 1 and 7 to 12 for end 2.
  const int base = end == 1 ? 0 : 6;
  if (kind == 10) {
    int slot = c10count;
    // For static cases a load case table row with this case number overrides the counted place
    // with its own value 8. The table holds reals, hence the rounding before the comparison.
    for (int row = 1; row <= s.NSTLC; ++row)
      if (s.LCTAB.holds(8, row) && Nint(s.LCTAB(1, row)) == icase) {
        slot = Nint(s.LCTAB(8, row));
        break;
      }
    // Testing value 12 covers both ends at once; a case with no column in the array is passed
    // over.
    if (!s.STWLC.holds(12, e, slot)) return;
    for (int k = 0; k < 6; ++k) s.STWLC(base + k + 1, e, slot) = local[static_cast<std::size_t>(k)];
  } else if (kind == 1) {
    // For eigenmodes the column is the mode's rank among the records of kind 1, so it agrees with
    // the numbering of the model reader.
    if (!s.MODFRC.holds(12, e, c1count)) return;
    for (int k = 0; k < 6; ++k) s.MODFRC(base + k + 1, e, c1count) = local[static_cast<std::size_t>(k)];
  }
}

}  // namespace kavul
