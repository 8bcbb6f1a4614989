// The wind module's model read from the current results interface file:
// the sizing, the reading driver, the geometry, the eigenmodes and the
// static wind-load cases, and the report of a failed call.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "ds/settings/setlb.h"
#include "ds/src/ds.h"
#include "kolvanter/src/access/access.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/session/kvpara.h"
#include "kolvanter/src/session/session.h"
#include "numlib/numconst.h"
#include "numlib/veklib.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "startup/text/txtfix.h"
#include "startup/util/files.h"
#include "lorvix/cbk/store.h"
#include "velkor/results/results.h"
#include "zephran/kwcomn.h"
#include "zephran/kwmodel.h"
#include "zephran/kworder.h"
#include "zephran/kwrec.h"
#include "zephran/kwstand.h"

namespace zephran {

namespace dbx = kolvanter::dbx;
using notika::MSGADI;
using notika::MSGADT;
using notika::MSGPUT;
using notika::MSGUSE;

// The flag keeps the note to a single showing until something clears it. KWRSTA clears it just
// before its own call, so a newly read file without BELOAD1 is reported again.
void NoteNoBeload() {
  if (windState.beloadNoted) return;
  windState.beloadNoted = true;
  MSGPUT("Note! No wind loads (BELOAD1 records) found");
  MSGADT(1, "on the R1.QIN file (requires RSEL command");
  MSGADT(1, "in the Ulvare input). A L1.FEM file is");
  MSGADT(1, "required for reading the wind loads.");
  MSGUSE(1);
}

// A failed count also returns 0, so a caller that must tell an empty group from a missing or
// unreadable one has to look at status as well as the result.
int CountRecords(std::string_view group, int& status) {
  std::array<int, 10> ref{};
  int nrec = 0, nref = 0;
  velkor::GNRC73(group, nrec, ref, nref, status);
  return status == 0 ? nrec : 0;
}

namespace {

WindState& W() { return windState; }

// The message lines of a missing data group (without the blank line).
void MissingGroup(std::string_view group) {
  if (group == "IDENT") {
    MSGPUT("No IDENT records found on the interface file.");
  } else if (group == "GNODE") {
    MSGPUT("No GNODE records found on the interface file.");
  } else if (group == "GELMNT1") {
    MSGPUT("No GELMNT1 records found on the interface file.");
  } else if (group == "MISOSEL") {
    MSGPUT("Linear elastic material model must be applied.");
    MSGADT(1, "No MISOSEL records found");
    MSGPUT("on the Results Interface File.");
  } else if (group == "GPIPE") {
    MSGPUT("The beam elements must have pipe sections.");
    MSGADT(1, "No GPIPE records found on");
    MSGPUT("the Results Interface File.");
  }
  MSGPUT(" ");
}

// The count of GROUP; a missing group reported with the KWSTAT report of
// CALLER at level 2 (FATAL), status 1.
bool CountGroup(std::string_view group, std::string_view caller, int& count, int& status) {
  // The lines of MissingGroup and of KWSTAT gather in the message buffer and leave together with
  // the single MSGUSE(2). On failure count is 0, and the false result lets KWRSIZ chain its groups
  // with || and stop at the first one that fails.
  int st = 0;
  count = CountRecords(group, st);
  if (st == 0) return true;
  if (st == velkor::kRsNoTable) MissingGroup(group);
  bool error = false;
  KWSTAT("GNRC73", caller, group, st, error);
  MSGUSE(2);
  status = 1;
  return false;
}

// A failed read of GROUP by CALLER, reported at level 2.
void ReadFailed(std::string_view caller, std::string_view group, int st, int& status) {
  bool error = false;
  KWSTAT("GRES73", caller, group, st, error);
  MSGUSE(2);
  status = 1;
}

// A tail that opens with a full stop or comma is joined to the number without a blank, as in
// "element 12. Element is skipped"; other tails get one blank, as in "Beam 12 is not a pipe". The
// text stays in the buffer until the caller's MSGUSE, so further lines can be added first.
void Element(std::string_view head, int number, std::string_view tail) {
  MSGPUT(head);
  MSGADI(1, number);
  if (!tail.empty()) MSGADT(tail.front() == '.' || tail.front() == ',' ? 0 : 1, tail);
}

// The first of the COUNT records of GROUP (GPIPE, MISOSEL) whose word 1 is
// NUMBER; none found leaves it empty.  ST the status of a failed read.
Record FindRecord(std::string_view group, int number, int count, int& st) {
  // Two outcomes give an empty record: st nonzero means a read failed, st 0 means the search ran
  // through all count records without a match. KWRGEO words its messages by this difference, so
  // test st before testing for an empty record.
  st = 0;
  for (int k = 1; k <= count; ++k) {
    Record r = ReadRecord(group, {k}, kLongRecord);
    if (!r.ok()) {
      st = r.status;
      return {};
    }
    if (r.i(1) == number) return r;
  }
  return {};
}

// The geometry numbers of end 1 and end 2 of a GELREF1 record.
std::array<int, 2> EndGeometry(const Record& ref) {
  // A negative word 9 means the two ends have their own geometry numbers, in words 13 and 14;
  // otherwise both ends share word 9. With word 9 = 7 the result is {7, 7}. Callers turn away 0,
  // meaning no geometry, before they come here.
  const int g = ref.i(9);
  if (g < 0) return {ref.i(13), ref.i(14)};
  return {g, g};
}

// The code entries of a RDRESREF record: code, a, b.
struct Code {
  int code = 0, a = 0;
  float b = 0.0f;
};
// Word 6 gives the number of entries and each takes three words from word 7 on: entry 0 is words 7
// to 9, entry 1 words 10 to 12. An entry that would reach past the words read ends the list, so a
// count too large for the record gives a shorter list, and a count of zero or less an empty one.
std::vector<Code> Codes(const Record& r) {
  std::vector<Code> v;
  const int k = r.i(6);
  for (int e = 0; e < k; ++e) {
    const int at = 7 + 3 * e;
    if (static_cast<std::size_t>(at + 2) >= r.w.size()) break;
    v.push_back({r.i(at), r.i(at + 1), r[at + 2]});
  }
  return v;
}

float Degrees(float radians) { return radians * 360.0f / (2.0f * numlb::kPiSingle); }

// The list runs from 1, hence the increment before the store; slot 0 is not written. When the list
// is full it stays as it is, and the false result leaves the report to the caller.
bool AddDirection(float deg) {
  WindState& w = W();
  if (w.NWDIRF >= kMaxFileDirs) return false;
  w.rawdir[static_cast<std::size_t>(++w.NWDIRF)] = deg;
  return true;
}

void ListFull(std::string_view what, int capacity) {
  MSGPUT("The wind fatigue module lists at most");
  MSGADI(1, capacity);
  MSGADT(1, what);
  MSGADT(1, "of the Results Interface File; the rest is left out.");
  MSGUSE(1);
}

}  // namespace

// The parts are joined in a blank-filled buffer of 240 characters, then trimmed at both ends. An
// all-blank result returns an empty string, because substr must not be given npos as its start.
std::string WindResultsFileName() {
  strlib::FText<80> prefix, name;
  setlb::DAGETC("FIL RIF PRFX", prefix.span());
  setlb::DAGETC("FIL RIF NAME", name.span());
  std::string full(240, ' ');
  utilka::AUXCAT(prefix.view(), name.view(), ".QIN", full);
  const std::string_view t = strlib::Trimmed(full);
  const std::size_t first = t.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string() : std::string(t.substr(first));
}

// The XSG... calls have their own status texts here and always count as errors. For other callees
// kavul::ReaderStatusText supplies the text and decides between warning and error. A status
// without a text still puts a blank line, so the report keeps its shape.
void KWSTAT(std::string_view callee, std::string_view caller, std::string_view record, int status,
            bool& error) {
  std::string_view text;
  error = true;
  const std::string_view c = strlib::Trimmed(callee);
  if (c == "XSGINT" || c == "XSGREA" || c == "XSGTXT") {
    text = status == 1 ? "The identifier IDENT is not recognized"
           : status == -2 ? "IDENT holds a value of the wrong type"
           : status == -99 ? "Out of memory"
                           : "";
  } else {
    bool warning = false;
    text = kavul::ReaderStatusText(c, status, warning);
    error = !warning;
  }
  MSGPUT(std::string(error ? "Error message from" : "Warning from") + " " + std::string(c) + " called by " +
         std::string(strlib::Trimmed(caller)) + ":");
  MSGPUT(text.empty() ? " " : text);
  MSGPUT(std::string(error ? "Record identifier::" : "Record identifier:") + " " +
         std::string(strlib::Trimmed(record)));
  MSGPUT(" ");
}

void KWSTAT(std::string_view callee, std::string_view caller, std::string_view record, int status) {
  bool error = false;
  KWSTAT(callee, caller, record, status, error);
  MSGUSE(error ? 2 : 0);
}

// Must run before KWRGEO, KWREIG and KWRSTA, which take their array limits and the length factor
// UNITF from it. The size scalars are assigned together at the end, so an early return leaves them
// as they were; UNITF and the raw direction and depth lists are filled along the way.
void KWRSIZ(int& status) {
  WindState& w = W();
  status = 0;
  int nident = 0, nnode = 0, nelem = 0, nmat = 0, npipe = 0;
  if (!CountGroup("IDENT", "KWRSIZ", nident, status) || !CountGroup("GNODE", "KWRSIZ", nnode, status) ||
      !CountGroup("GELMNT1", "KWRSIZ", nelem, status) || !CountGroup("MISOSEL", "KWRSIZ", nmat, status) ||
      !CountGroup("GPIPE", "KWRSIZ", npipe, status))
    return;
  // Boundary conditions are optional, so BNBCD is counted outside CountGroup: a missing table
  // leaves nbndc at 0 and the sizing goes on.
  int st = 0;
  const int nbndc = CountRecords("BNBCD", st);
  if (st == velkor::kRsNoTable) {
    MSGADT(1, "No BNBCD records founds on");
    MSGADT(1, "the Results Interface File.");
  }

  // Joints of the current superelement in the model database.
  const dbx::Fld jntNam = dbx::Resolve("JNT.NAM"), jntMem = dbx::Resolve("JNT.MEM");
  // The joint count comes from the model database, not from GNODE. KWRGEO later refuses a file
  // with more nodes than this; if JNT.NAM cannot be resolved the count stays 0, and a file with
  // even one node is refused.
  int joints = 0, braces = 0, atJoints = 0;
  if (jntNam.ok()) {
    std::vector<std::int32_t> b(kolvanter::session::kMaxJointMembers), c(b.size());
    std::vector<float> br(b.size()), cr(b.size());
    // Record -1 starts the walk through the table, and DSADAD moves rec on to the next record
    // until it returns zero or less. The four work arrays are made once outside the loop and
    // reused for each joint.
    for (std::int32_t rec = -1;;) {
      ds::DSADAD(jntNam.tab, ds::JALLNX, rec);
      if (rec <= 0) break;
      ++joints;
      std::int32_t nb = 0;
      kolvanter::access::GTJBRC(rec, nb, b, br, c, cr);
      braces += std::max(nb, 0);
      atJoints += static_cast<int>(JointMembers(jntMem, rec).size());
    }
  }

  // Beams and members.
  int beams = 0, members = 0;
  for (int k = 1; k <= nelem; ++k) {
    const Record el = ReadRecord("GELMNT1", {k}, kShortRecord);
    if (!el.ok()) return ReadFailed("KWRSIZ", "GELMNT1", el.status, status);
    if (el.i(3) != 15) continue;
    // A beam is counted before the tests below, so non-structural beams and beams without pipe
    // sections are in NBEAM but not in NMEMB. KWRGEO fills iaelem by the same rule; change both
    // together.
    ++beams;
    if (el.i(4) == 1) continue;
    const Record ref = ReadRecord("GELREF1", {el.i(2)}, kLongRecord);
    if (!ref.ok()) return ReadFailed("KWRSIZ", "GELREF1", ref.status, status);
    if (ref.i(2) == 0 || ref.i(9) == 0) continue;
    bool pipes = true;
    // Both ends must have a GPIPE record for the beam to count as a member. For a beam with
    // geometry 3 at end 1 and 8 at end 2, a missing record 8 is enough to leave it out.
    for (int g : EndGeometry(ref)) {
      int pst = 0;
      if (FindRecord("GPIPE", g, npipe, pst).w.empty()) pipes = false;
    }
    if (!pipes) continue;
    int mst = 0;
    (void)FindRecord("MISOSEL", ref.i(2), nmat, mst);
    const Record n1 = ReadRecord("GNODE", {el.i(5)}, kShortRecord);
    if (!n1.ok()) return ReadFailed("KWRSIZ", "GNODE", n1.status, status);
    const Record n2 = ReadRecord("GNODE", {el.i(6)}, kShortRecord);
    if (!n2.ok()) return ReadFailed("KWRSIZ", "GNODE", n2.status, status);
    // NMEMB is a capacity rather than the final count: KWRGEO can still drop a member counted
    // here, for want of a MISOSEL record or because GTELGM cannot work out its geometry. The
    // number really stored is NMEMRD.
    ++members;
  }

  // Result cases.
  velkor::SPOS73("RDRESREF", 0, st);
  if (st == velkor::kRsNoTable) {
    MSGPUT("No RDRESREF records found on the");
    MSGADT(1, "interface file.");
    MSGUSE(2);
    status = 1;
    return;
  }
  int eig = 0, sta = 0, depths = 0;
  bool depthListing = false;
  w.NWDIRF = 0;
  for (;;) {
    const Record r = NextRecord("RDRESREF", kLongRecord);
    if (r.status == velkor::kRsEndOfGroup || r.status == velkor::kRsNoTable) break;
    if (!r.ok()) {
      MSGPUT("An error occurred during reading of loadcases");
      MSGPUT("Routine KWRSIZ, Call to $$$$$$, Status = $$$$$");
      notika::MSGFTX("GREC73");
      notika::MSGFIN(r.status);
      MSGUSE(2);
      status = 1;
      return;
    }
    const int type = r.i(4);
    if (type == 1) ++eig;
    if (type != 10) continue;
    ++sta;
    const std::vector<Code> codes = Codes(r);
    // The first static case alone decides whether the file lists water depths (a code 8 entry) and
    // sets UNITF. A factor of zero or less becomes 1; without a code 20 entry UNITF keeps its
    // earlier value.
    if (sta == 1) {
      for (const Code& c : codes) {
        if (c.code == 8) depthListing = true;
        if (c.code == 20) w.UNITF = c.b > 0.0f ? c.b : 1.0f;
      }
    }
    // Cases without a code 11 entry whose a is 1 add neither a depth nor a direction. KWRSTA makes
    // the same choice when it tests row 3 of rawslc for 1.
    const auto mark = std::find_if(codes.begin(), codes.end(), [](const Code& c) { return c.code == 11 && c.a == 1; });
    if (mark == codes.end()) continue;
    const auto depth = std::find_if(codes.begin(), codes.end(), [](const Code& c) { return c.code == 8; });
    for (const Code& c : codes) {
      if (c.code != 13) continue;
      // Without a depth listing, a marked case adds the direction of its first code 13 entry. With
      // one, an entry with a = 1 opens a new depth, and only the first depth adds its direction.
      // Three marked cases, each with one such entry, at depths 30, 50 and 70 with UNITF 1 give
      // rawdep 30, 50, 70 and one direction.
      if (!depthListing) {
        if (!AddDirection(Degrees(c.b))) ListFull("wind directions", kMaxFileDirs);
        break;
      }
      if (c.a != 1) continue;
      if (depths < kMaxDepths) {
        ++depths;
        if (depth != codes.end()) w.rawdep[static_cast<std::size_t>(depths)] = depth->b * w.UNITF;
      } else {
        ListFull("water depths", kMaxDepths);
      }
      if (depths == 1) {
        if (!AddDirection(Degrees(c.b))) ListFull("wind directions", kMaxFileDirs);
        break;
      }
    }
  }
  (void)nident;
  (void)nnode;
  // The sizes follow from the counts: 4 joints give NDOF3 12, NDOF3P 13 and NDOF6 24; 10
  // eigenvalue cases give NMODDM and NMODLS 11 and NMODP2 12. NBNDCD is at least 1 even when the
  // file has no boundary conditions.
  w.NNODE = joints;
  w.NDOF3 = 3 * joints;
  w.NDOF3P = 3 * joints + 1;
  w.NDOF6 = 6 * joints;
  w.NBEAM = beams;
  w.NMEMB = w.NVMEMB = members;
  w.NSTAT = sta;
  w.NMODDM = w.NMODLS = eig + 1;
  w.NMODP2 = eig + 2;
  w.NBRAC = braces;
  w.NCONN = 2 * braces;
  w.NJMEM = atJoints;
  w.NDEPTH = depths;
  w.NBNDC = nbndc;
  w.NBNDCD = std::max(nbndc, 1);
  w.NEIGSZ = eig;
  w.NSTASZ = sta;
}

void KWRRES(int& status) {
  // Set before the first reader because KWRGEO, KWREIG and KWRSTA clear it when they meet certain
  // problems; setting it any later would wipe out what they found.
  LGIVEN(20) = true;
  const std::string file = WindResultsFileName();
  MSGPUT(" ");
  MSGPUT("Reading geometry data from Results Interface File");
  MSGADT(1, file);
  MSGUSE(0);
  KWRGEO(status);
  MSGPUT("Reading loads from Results Interface File");
  MSGADT(1, file);
  MSGADT(0, ". Please wait....");
  MSGUSE(0);
  KWREIG(status);
  KWRSTA(status);
  // IWLSRC is decided at the end of KWRSTA, by whether the file has BELOAD1 records, so this
  // choice must come after that call.
  if (W().IWLSRC == 1) {
    // The static wind loads are to come from their own file, which is
    // not read yet: a run before it must not start without them.
    LGIVEN(7) = false;
    int istat = 0;
    lorvix::XSPTXT("OpenDialog", "KWCreWndLoa", istat);
  } else if (W().IWLSRC == 0) {
    KWRSTL(status);
  }
  MSGPUT("Reading of");
  MSGADT(1, file);
  MSGADT(1, "completed");
  MSGPUT(" ");
  MSGUSE(0);
}

// Needs the limits and UNITF from KWRSIZ. The joints come first, then the members, then the
// boundary conditions, and KWMLOC runs last, once the arrays are filled; an early return skips it.
// The later readers use iainod, which is filled here.
void KWRGEO(int& status) {
  WindState& w = W();
  status = 0;
  int nident = 0, nnode = 0, nelem = 0, nmat = 0, npipe = 0;
  // Like CountGroup, but a missing table also clears LGIVEN(20).
  auto count = [&](std::string_view g, int& n) {
    int st = 0;
    n = CountRecords(g, st);
    if (st == 0) return true;
    if (st == velkor::kRsNoTable) {
      MissingGroup(g);
      LGIVEN(20) = false;
    }
    bool error = false;
    KWSTAT("GNRC73", "KWRGEO", g, st, error);
    MSGUSE(2);
    status = 1;
    return false;
  };
  if (!count("IDENT", nident) || !count("GNODE", nnode)) return;
  if (nnode > w.NNODE) {
    MSGPUT("The wind fatigue module has a limit of");
    MSGADI(1, w.NNODE);
    MSGADT(1, "nodes. The structure has");
    MSGADI(1, nnode);
    MSGPUT("nodes and exceeds this limit.");
    MSGPUT(" ");
    MSGUSE(2);
    LGIVEN(20) = false;
    status = 1;
    return;
  }
  if (!count("GELMNT1", nelem) || !count("MISOSEL", nmat) || !count("GPIPE", npipe)) return;
  int st = 0;
  const int nbndc = CountRecords("BNBCD", st);

  // The record number is the count, so the last IDENT record is the one used.
  const Record id = ReadRecord("IDENT", {nident}, kShortRecord);
  w.SLEVEL = id.i(1);
  w.SELTYP = id.i(2);
  w.SELMOD = id.i(3);

  std::array<float, 16> t{}, tinv{};
  int tst = 0;
  KWRTRN(t, tinv, tst);

  // Joints.
  for (int k = 1; k <= nnode; ++k) {
    const Record n = ReadRecord("GNODE", {k}, kShortRecord);
    if (!n.ok()) return ReadFailed("KWRGEO", "GNODE", n.status, status);
    w.ianode(k) = n.i(1);
    w.iainod(k) = n.i(2);
    w.MAXNOD = std::max(w.MAXNOD, n.i(1));
    const Record c = ReadRecord("GCOORD", {n.i(2)}, kShortRecord);
    if (!c.ok()) return ReadFailed("KWRGEO", "GCOORD", c.status, status);
    // The fourth component of 1 lets the 4 by 4 matrix tinv shift the point as well as rotate it.
    // UNITF scales the coordinates before the transformation, so it does not touch the shift held
    // in tinv.
    const std::array<float, 4> p = {c[2] * w.UNITF, c[3] * w.UNITF, c[4] * w.UNITF, 1.0f};
    std::array<float, 4> q{};
    veklib::MTMULT(tinv, p, q, 4, 4, 1);
    for (int i = 1; i <= 3; ++i) w.racord(i, k) = q[static_cast<std::size_t>(i - 1)];
  }
  if (nnode > 0) JointOrder(nnode);

  // Elements.
  w.NMEMRD = 0;
  int beams = 0;
  for (int k = 1; k <= nelem; ++k) {
    const Record el = ReadRecord("GELMNT1", {k}, kShortRecord);
    if (!el.ok()) return ReadFailed("KWRGEO", "GELMNT1", el.status, status);
    const int number = el.i(1), internal = el.i(2);
    if (el.i(3) != 15) {
      Element("Element", number, "is not 3-D, 2 node beam element.");
      MSGADT(1, "Element is skipped.");
      MSGUSE(1);
      continue;
    }
    if (beams >= w.NBEAM) break;
    ++beams;
    const Record g1 = ReadRecord("GNODE", {el.i(5)}, kShortRecord), g2 = ReadRecord("GNODE", {el.i(6)}, kShortRecord);
    // Stored before the tests that skip an element, so iaelem also holds the beams left out of the
    // fatigue check, whose wind load is still accounted for.
    w.iaelem(1, beams) = internal;
    w.iaelem(2, beams) = number;
    w.iaelem(3, beams) = g1.i(1);
    w.iaelem(4, beams) = g2.i(1);
    if (el.i(4) == 1) {
      Element("Beam", number, "is non-structural. Fatigue skipped,");
      MSGADT(1, "wind load accounted for");
      MSGUSE(1);
      continue;
    }
    const Record ref = ReadRecord("GELREF1", {internal}, kLongRecord);
    if (!ref.ok() || ref.i(9) == 0) {
      Element("No geometry  reference attached to element", number, ". Element is skipped");
      MSGUSE(1);
      LGIVEN(20) = false;
      continue;
    }
    const std::array<int, 2> geo = EndGeometry(ref);
    std::array<float, 4> dt{};
    bool skip = false;
    // Words 3 and 4 of end 1 go to dt[0] and dt[1], those of end 2 to dt[2] and dt[3], which
    // become rows 1 to 4 of rasect. The material reference is tested only after end 1 has proved
    // to be a pipe, so a beam that is not a pipe is reported as that and not as lacking material.
    for (std::size_t e = 0; e < 2 && !skip; ++e) {
      int pst = 0;
      const Record p = FindRecord("GPIPE", geo[e], npipe, pst);
      if (pst != 0) {
        MSGPUT("Error in reading section data for");
        Element("element", number, ". Element is skipped");
        MSGUSE(1);
        LGIVEN(20) = false;
        skip = true;
      } else if (p.w.empty()) {
        Element("Beam", number, "is not a pipe. Fatigue skipped,");
        MSGADT(1, "wind load accounted for");
        MSGUSE(1);
        skip = true;
      } else {
        dt[2 * e] = p[3];
        dt[2 * e + 1] = p[4];
        if (e == 0 && ref.i(2) == 0) {
          Element("No material data attached to element", number, ". The element is skipped");
          MSGUSE(1);
          LGIVEN(20) = false;
          skip = true;
        }
      }
    }
    if (skip) continue;
    int mst = 0;
    const Record mat = FindRecord("MISOSEL", ref.i(2), nmat, mst);
    if (mst != 0 || mat.w.empty()) {
      if (mst != 0) {
        MSGPUT("Error in reading material data for");
        Element("element", number, ". The element is skipped");
      } else {
        MSGPUT("No linear elastic material attached to");
        Element("element", number, ".");
        MSGPUT(" The element is skipped");
      }
      MSGUSE(1);
      LGIVEN(20) = false;
      continue;
    }
    float e = mat[2];
    // Written as a negated comparison so that a NaN is caught along with zero and negative values.
    // The element is kept with the default modulus, although the message goes out at level 2.
    if (!(e > 0.0f)) {
      Element("Modulus of elasticity is zero for element", number, ". Default value E=2.1E11 N/mm^2 is applied");
      MSGUSE(2);
      e = 2.1e11f;
    }
    // Tested before NMEMRD grows, so no column beyond NMEMB is written. The break ends the element
    // loop only: the members already read are still put in order and the boundary conditions still
    // read.
    if (w.NMEMRD >= w.NMEMB) {
      MSGPUT("The limit of");
      MSGADI(1, w.NMEMB);
      MSGADT(1, "elements for the wind fatigue module");
      MSGADT(1, "is passed.");
      MSGPUT("No more elements are read from the Results");
      MSGADT(1, "Interface File.");
      MSGPUT(" ");
      MSGUSE(1);
      break;
    }
    // The element's lengths; a geometry that cannot be worked out leaves
    // the member out of the wind model.
    std::int32_t eltyp = 0, gst = 0;
    std::array<float, 6> x{};
    std::array<float, 9> axes{};
    float len = 0.0f, lflex = 0.0f, e1 = 0.0f, e2 = 0.0f;
    kolvanter::access::GTELGM(internal, eltyp, x, len, lflex, e1, e2, axes, gst);
    if (gst != 0) {
      Element("The geometry of element", number, "cannot be worked out. The element is skipped");
      MSGUSE(1);
      LGIVEN(20) = false;
      continue;
    }
    // The count grows only after all tests have passed, so the member columns have no gaps. If the
    // second of three beams is skipped, the third becomes member 2; m is therefore not the
    // element's position in the file.
    const int m = ++w.NMEMRD;
    w.iaiemb(m) = internal;
    w.iamemb(m) = number;
    // Row 1 is the element number. Rows 2 and 3 hold the node references from GELMNT1 that serve
    // as GNODE record numbers, rows 4 and 5 the node numbers found in word 1 of those records.
    w.iamtop(1, m) = number;
    w.iamtop(2, m) = el.i(5);
    w.iamtop(3, m) = el.i(6);
    w.iamtop(4, m) = g1.i(1);
    w.iamtop(5, m) = g2.i(1);
    for (int r = 1; r <= 4; ++r) w.rasect(r, m) = dt[static_cast<std::size_t>(r - 1)];
    w.rasect(5, m) = e;
    w.rasect(6, m) = mat[4];
    // The flexible length goes to row 7 and the full length to row 8, the reverse of their order
    // in the GTELGM call.
    w.rasect(7, m) = lflex;
    w.rasect(8, m) = len;
  }
  if (w.NMEMRD > 0) MemberOrder(w.NMEMRD);

  // Boundary conditions.
  w.NBNDST = 0;
  for (int k = 1; k <= std::min(nbndc, w.NBNDC); ++k) {
    const Record b = ReadRecord("BNBCD", {k}, kLongRecord);
    // A gap in the BNBCD numbering is no error. NBNDST counts only the records found, so the
    // columns of iabcnd and iabcfx stay contiguous.
    if (b.status == velkor::kRsNoRecord) continue;
    if (!b.ok()) return ReadFailed("KWRGEO", "BNBCD", b.status, status);
    const int j = ++w.NBNDST;
    w.iabcnd(j) = b.i(1);
    // Word 2 is the number of codes, and the codes start at word 3: c = 1 reads word 3, c = 6 word
    // 8. More than six are cut off, since iabcfx is filled for six rows.
    for (int c = 1; c <= std::min(b.i(2), 6); ++c) w.iabcfx(c, j) = b.i(2 + c);
  }
  KWMLOC(status);
}

// Runs after KWRGEO, whose iainod leads from a joint to its node. For each type 1 case it stores
// one frequency and one column of ramode.
void KWREIG(int& status) {
  WindState& w = W();
  status = 0;
  int st = 0;
  const int nres = CountRecords("RDNODRES", st);
  if (st == velkor::kRsNoTable) {
    MSGPUT("No RDNODRES records found on the interface file.");
    MSGUSE(2);
  }
  int st2 = 0;
  const int ncase = CountRecords("RDRESREF", st2);
  if (st2 == velkor::kRsNoTable) {
    MSGPUT("No RDRESREF records found on the");
    MSGADT(1, "interface file.");
    MSGUSE(2);
  }
  if (st != 0 || st2 != 0 || nres == 0) {
    status = 1;
    return;
  }
  bool warned = false;
  w.NMODST = 0;
  for (int r = 1; r <= ncase; ++r) {
    const Record c = ReadRecord("RDRESREF", {r}, kLongRecord);
    // Running past the last case ends the reading normally; other failures are reported and set
    // status 1.
    if (c.status == velkor::kRsOutsideTable || c.status == velkor::kRsNoRecord) break;
    if (!c.ok()) {
      MSGPUT("An error occurred during reading of loadcases");
      MSGPUT("Routine KWREIG, Call to $$$$$$, Status = $$$$$");
      notika::MSGFTX("GRES73");
      notika::MSGFIN(c.status);
      MSGUSE(2);
      LGIVEN(20) = false;
      status = 1;
      return;
    }
    if (c.i(4) != 1) continue;
    if (w.NMODST >= w.NMODDM) {
      MSGPUT(" ");
      MSGPUT("The limit of");
      MSGADI(1, w.NMODDM);
      MSGADT(1, "eigenvalues for the wind fatigue module");
      MSGADT(1, "is passed.");
      MSGPUT("No more eigenvalues are read from the Results");
      MSGADT(1, "Interface File.");
      MSGUSE(0);
      break;
    }
    const int i = ++w.NMODST;
    // Word 9 is divided by 2 pi, which turns an angular frequency into cycles: 6.2832 becomes 1.0.
    w.rafreq(i) = c[9] / (2.0f * numlb::kPiSingle);
    // The step between the components wanted from RVNODDIS, whose values start at word 5. With
    // word 5 of the case at 0 they are words 5, 6, 7; with 1 they are words 5, 7, 9.
    const int spacing = c.i(5) + 1;
    for (int k = 1; k <= w.NNODE; ++k) {
      const int node = w.iainod(k);
      const Record d = ReadRecord("RVNODDIS", {c.i(1), node}, kLongRecord);
      if (!d.ok()) return ReadFailed("KWREIG", "RVNODDIS", d.status, status);
      // Word 3 of the displacement record names the RDNODRES record that says, in its word 2, how
      // many components the node has.
      const Record def = ReadRecord("RDNODRES", {d.i(3)}, kLongRecord);
      if (!def.ok()) return ReadFailed("KWREIG", "RDNODRES", def.status, status);
      const int nd = def.i(2);
      // A node's components stay within its six rows of ramode.
      if (node < 1 || node > w.NNODE || nd > 6) {
        if (!warned) {
          MSGPUT("Modal displacements outside the wind model's six components per joint are left out.");
          MSGUSE(1);
          warned = true;
        }
        // A node outside the model has no rows in ramode and is passed over; a node with more than
        // six components keeps its first six.
        if (node < 1 || node > w.NNODE) continue;
      }
      // Each node owns six consecutive rows: for node 3 and j = 1 the row is (3 - 1) * 6 + 1 + 1 =
      // 14.
      for (int j = 0; j < std::min(nd, 6); ++j) w.ramode((node - 1) * 6 + j + 1, i) = d[5 + j * spacing];
    }
  }
  w.NEIGEN = w.NMODST;
  w.NDOF6 = 6 * w.NNODE;
}

// Starts its counts anew, including the NEIGEN that KWREIG has just set, and counts the type 1
// cases again as it passes them. Static cases fill one column of rawslc each, and both types are
// handed on to KWRFRC.
void KWRSTA(int& status) {
  WindState& w = W();
  status = 0;
  w.NWDIR = 0;
  w.NSTCAS = 0;
  w.NEIGEN = 0;
  bool depthMark = false;

  // The results file's index in the model database.
  std::int32_t index = -1;
  {
    dbx::DirGuard guard;
    guard.set(1);
    const dbx::Fld rifNam = dbx::Resolve("RIF.NAM"), rifPrf = dbx::Resolve("RIF.PRF"), rifIdx = dbx::Resolve("RIF.IDX");
    strlib::FText<80> prefix, name;
    setlb::DAGETC("FIL RIF PRFX", prefix.span());
    setlb::DAGETC("FIL RIF NAME", name.span());
    if (rifNam.ok()) {
      // Both name and prefix must match, since either alone may occur in several records. An
      // unresolved table and a search without a match both leave index at -1, which stops the
      // reading below.
      for (std::int32_t rec = -1;;) {
        ds::DSADAD(rifNam.tab, ds::JALLNX, rec);
        if (rec <= 0) break;
        if (dbx::GetText(rifNam, rec, 80) == name.view() && dbx::GetText(rifPrf, rec, 80) == prefix.view()) {
          index = dbx::GetInt(rifIdx, rec);
          break;
        }
      }
    }
    if (index < 0) {
      std::string joined(160, ' ');
      utilka::AUXCAT(prefix.view(), name.view(), "", joined);
      MSGPUT("Results File");
      MSGADT(1, strlib::Trimmed(joined));
      MSGADT(0, ".QIN not found. Loads are not transferred.");
      MSGPUT(" ");
      MSGUSE(2);
      status = 1;
      LGIVEN(20) = false;
      return;
    }
  }
  int st = 0;
  if (CountRecords("RDRESREF", st) == 0 || st != 0) {
    MSGPUT("No RDRESREF cards found on the interface file");
    MSGADT(0, ".");
    MSGPUT(" ");
    MSGUSE(2);
    status = 1;
    LGIVEN(20) = false;
    return;
  }
  bool zeroReported = false;
  for (int number = 1;; ++number) {
    const Record r = ReadRecord("RDRESREF", {number}, kLongRecord);
    if (r.status == velkor::kRsOutsideTable || r.status == velkor::kRsNoRecord) break;
    if (r.status < 0) {
      MSGPUT("Error reading result case information from");
      MSGADT(1, "RDRESREF cards in subroutine kwrsta.");
      MSGPUT(" ");
      MSGUSE(2);
      status = 1;
      LGIVEN(20) = false;
      return;
    }
    // The case's own number replaces the loop counter, so the next read asks for the number after
    // it, and RBLODCMB and KWRFRC are given that same number.
    number = r.i(1);
    const int type = r.i(4);
    if (type == 1) {
      ++w.NEIGEN;
      KWRFRC(index, number, r.i(2), r.i(3), type, status);
      continue;
    }
    if (type != 10) continue;
    // Passes over the case instead of leaving the loop, so eigenvalue cases that come later are
    // still counted.
    if (w.NSTCAS >= w.NSTAT) continue;  // beyond the cases the sizing counted
    const int s = ++w.NSTCAS;
    const std::vector<Code> codes = Codes(r);
    // Once set, the mark stays for the cases that follow, so row 10 is also filled for a later
    // case that has no code 8 entry; its depth then counts as 0.
    if (std::any_of(codes.begin(), codes.end(), [](const Code& c) { return c.code == 8; })) {
      depthMark = true;
    }
    const Record comb = ReadRecord("RBLODCMB", {number}, kLongRecord);
    // A case without a readable RBLODCMB record is known by its own number in row 1.
    w.rawslc(1, s) = comb.ok() ? comb[4] : static_cast<float>(number);
    w.rawslc(8, s) = static_cast<float>(s);
    float depth = 0.0f;
    for (const Code& c : codes) {
      switch (c.code) {
        // The depth is rounded to a whole number before it is scaled: 29.6 with UNITF 2 gives 60.
        // KWRSIZ keeps rawdep unrounded, so the two need not agree exactly.
        case 8: depth = static_cast<float>(std::lround(c.b)) * w.UNITF; break;
        case 11: w.rawslc(3, s) = static_cast<float>(c.a); break;
        case 12: w.rawslc(5, s) = c.b * w.UNITF; break;
        case 13:
          w.rawslc(2, s) = static_cast<float>(c.a);
          w.rawslc(4, s) = Degrees(c.b);
          break;
        case 14: w.rawslc(6, s) = c.b * w.UNITF; break;
        // Only a negative value takes the default 0.125; zero is kept as given.
        case 15: w.rawslc(7, s) = c.b < 0.0f ? 0.125f : c.b; break;
        case 16: w.rawslc(9, s) = c.b; break;
        // ZMUD belongs to the whole model, not to the case, so a value read here also serves later
        // cases that do not give one.
        case 17: w.ZMUD = c.b * w.UNITF; break;
        case 18: w.rawslc(11, s) = c.b > 0.0f ? c.b : 1.0f; break;
        case 19: w.rawslc(12, s) = c.b > 0.0f ? c.b : 1.0f; break;
        default: break;
      }
    }
    // Done after the code loop because the entries may come in any order and both ZMUD and depth
    // are needed: ZMUD -80 and depth 50 give 30.
    if (depthMark) w.rawslc(10, s) = -(w.ZMUD + depth);
    w.VMEAN = w.rawslc(5, s);
    w.ZREF = w.rawslc(6, s);
    w.ALPHA = w.rawslc(7, s);
    auto zero = [&](bool second) {
      if (!second) {
        MSGPUT("Reading QIN File. The wind velocity of");
        MSGADT(1, "the static wind loads is zero. Check");
        MSGADT(1, "input to the wind load calculation");
        MSGADT(1, "program.");
        MSGPUT(" ");
      } else {
        MSGPUT("Reading QIN File. The wind velocity");
        MSGADT(1, "of the static wind loads is");
        MSGADT(1, "zero. Check input to the wind");
        MSGADT(1, "load calculation program.");
      }
      MSGUSE(1);
      LGIVEN(20) = false;
    };
    if (w.rawslc(5, s) == 0.0f) zero(false);
    if (w.rawslc(3, s) == 1.0f) {
      if (w.NWDIR < kMaxDirs) {
        const int d = ++w.NWDIR;
        w.WDIRS[static_cast<std::size_t>(d)] = w.rawslc(4, s);
        // Direction d takes positions 3d - 2 to 3d, and each holds its own position number:
        // direction 2 writes 4, 5, 6 into positions 4, 5, 6. Positions that iawdlc does not hold
        // are left out.
        for (int k = 0; k < 3; ++k)
          if (w.iawdlc.holds(3 * d - 2 + k)) w.iawdlc(3 * d - 2 + k) = 3 * d - 2 + k;
        if (s == 1) {
          w.WD = depth;
          w.VMEAN = w.rawslc(5, 1);
          w.ZREF = w.rawslc(6, 1);
          w.ALPHA = w.rawslc(7, 1);
          if (w.VMEAN == 0.0f && !zeroReported) zero(true);
          zeroReported = true;
        }
      } else if (w.NWDIR == kMaxDirs) {
        // Only the first six wind-direction cases become run directions.
      }
    }
    // Codes 18 and 19 always store a positive value, so zero stands for a code not given, and FGU
    // and TT0 then keep their earlier values.
    if (w.rawslc(11, s) != 0.0f) w.FGU = w.rawslc(11, s);
    if (w.rawslc(12, s) != 0.0f) w.TT0 = w.rawslc(12, s);
    w.WPROF = w.rawslc(9, s);
    KWRFRC(index, number, r.i(2), r.i(3), 10, status);
  }
  // From here on, missing static cases or eigenvalues are told through LGIVEN(20) and a level 2
  // message, while status stays 0.
  status = 0;
  if (w.NSTCAS == 0 || w.NWDIR == 0) {
    MSGPUT("Reading QIN File. No static wind load forces");
    MSGADT(1, "found on the the Results Interface File.");
    MSGPUT(" ");
    MSGUSE(2);
    LGIVEN(20) = false;
    return;
  }
  if (w.NEIGEN == 0) {
    MSGPUT("Reading QIN File. No eigenvalues found on ");
    MSGADT(1, "the the Results Interface File.");
    MSGPUT(" ");
    MSGUSE(2);
    LGIVEN(20) = false;
    return;
  }
  // Reached only when there is at least one static case, one wind direction and one eigenvalue.
  LGIVEN(2) = true;
  if (w.NDEPTH > 0) {
    int nstored = 0, istat = 0;
    lorvix::XSPTVC("SetAppState", strlib::Padded("WDepth", 12), 12, 1, nstored, istat);
  }
  // Loads from the results file are assumed first; only a missing BELOAD1 table switches the
  // source to 1, which makes KWRRES ask for the separate load file.
  w.IWLSRC = 0;
  int bst = 0;
  CountRecords("BELOAD1", bst);
  if (bst == velkor::kRsNoTable) {
    windState.beloadNoted = false;
    NoteNoBeload();
    w.IWLSRC = 1;
  }
}

}  // namespace zephran
