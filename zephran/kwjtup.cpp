// The wind module's joint and member arrays rebuilt from the model
// database, and the brace-end check positions of the module.
//
// The rebuild writes only within the bounds fixed when the module sized its
// model (NNODE, NMEMB, NJMEM): joints and members that the database gained
// since are left out, with one warning in the program run.  The section
// rows (rasect) follow their members by member number, so that a member
// table whose order differs from the results file's keeps each member's
// diameter and thickness.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "ds/src/ds.h"
#include "kolvanter/src/access/access.h"
#include "kolvanter/src/access/posrec.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/session/kvpara.h"
#include "kolvanter/src/session/session.h"
#include "startup/msg/notika.h"
#include "startup/text/txtfix.h"
#include "zephran/kwcomn.h"
#include "zephran/kwmodel.h"
#include "zephran/kworder.h"

namespace zephran {

namespace dbx = kolvanter::dbx;

namespace {

// The number of an 8-character joint or member name: its left-adjusted
// text as an integer.
std::int32_t NameNumber(std::string name) {
  kolvanter::access::ADJLFT(name);
  int st = 0;
  return strlib::TXTIVL(strlib::Trimmed(name), st);
}

void TellGrowth() {
  if (windState.growthReported) return;
  windState.growthReported = true;
  notika::MSGPUT("The model has changed since the wind module read it; joints and members beyond");
  notika::MSGADT(1, "its size are left out of the wind model.");
  notika::MSGUSE(1);
}

struct JtupFields {
  dbx::Cached jntNam{"JNT.NAM"}, jntInt{"JNT.INT"}, jntMem{"JNT.MEM"}, memNam{"MEM.NAM"},
      memJnt{"MEM.JNT"}, memCon{"MEM.CON"}, memSec{"MEM.SEC"}, secNam{"SEC.NAM"}, secTyp{"SEC.TYP"};
};
JtupFields& Jf() {
  static JtupFields f;
  return f;
}

// The section rows moved to the members of the same member number in the
// member list OLD as it stood before the rebuild.
void MoveSectionRows(const std::vector<std::int32_t>& old) {
  WindState& w = windState;
  const std::vector<float> rows(w.rasect.v.begin(), w.rasect.v.end());
  for (int m = 1; m <= w.NMEMRD; ++m) {
    const std::int32_t number = w.iamemb(m);
    const auto at = std::find(old.begin(), old.end(), number);
    if (at == old.end()) {
      notika::MSGPUT("Error in KWJTUP: Rearranging array data. Element");
      notika::MSGADI(1, number);
      notika::MSGADT(1, "not found in iamemb array.");
      notika::MSGUSE(1);
      continue;
    }
    const int p = static_cast<int>(at - old.begin()) + 1;
    for (int r = 1; r <= 8; ++r) w.rasect(r, m) = rows[w.rasect.offset(r, p)];
  }
}

}  // namespace

void KWJTUP(int& status) {
  WindState& w = windState;
  status = 0;
  // Nothing to rebuild before the model arrays exist.
  if (!w.iamtop.allocated || !w.iajmls.allocated || !w.rasect.allocated) return;
  IArray iawtop;
  if (!WAllocate(iawtop, "iawtop", {5, w.NMEMB, 1, 1})) {
    notika::MSGPUT("/KWJTUP/ ERROR IN MEMORY ALLOCATION");
    notika::MSGPUT(" ");
    notika::MSGUSE(2);
    status = -6;
    return;
  }
  JtupFields& f = Jf();
  const dbx::Fld &jntNam = f.jntNam.get(), &jntInt = f.jntInt.get(), &jntMem = f.jntMem.get(),
                 &memNam = f.memNam.get(), &memJnt = f.memJnt.get(), &memCon = f.memCon.get(),
                 &memSec = f.memSec.get(), &secNam = f.secNam.get(), &secTyp = f.secTyp.get();
  if (!jntNam.ok() || !memNam.ok()) return;

  // Joint pass.
  int n = 0, nextFree = 1;
  bool grown = false;
  std::int32_t greatest = 0;
  for (std::int32_t rec = -1;;) {
    ds::DSADAD(jntNam.tab, ds::JALLNX, rec);
    if (rec <= 0) break;
    if (n >= w.NNODE) {
      grown = true;
      continue;
    }
    ++n;
    const std::int32_t number = NameNumber(dbx::GetText(jntNam, rec, 8));
    const std::int32_t inode = dbx::GetInt(jntInt, rec);
    w.ianode(n) = number;
    w.iainod(n) = inode;
    const std::vector<std::int32_t> members = JointMembers(jntMem, rec);
    if (inode >= 1 && inode <= w.NNODE) {
      w.iajmem(1, inode) = number;
      w.iajmem(2, inode) = static_cast<std::int32_t>(members.size());
      w.iajmem(3, inode) = nextFree;
    } else {
      grown = true;
    }
    for (std::int32_t m : members) {
      if (nextFree > w.NJMEM) {
        grown = true;
        break;
      }
      // The member by its number (MEM.NAM), as the member table iamtop and
      // the analysis know it: the number of its first element in the
      // database is an index of its own, which differs from it wherever the
      // results file numbers its elements apart from their order.
      w.iajmls(nextFree++) = NameNumber(dbx::GetText(memNam, m, 8));
    }
    if (number > greatest) {
      greatest = number;
      w.MAXNOD = number;
    }
  }
  if (n > 0) JointOrder(n);

  // Member pass.
  const std::vector<std::int32_t> oldMembers(w.iamemb.v.begin(), w.iamemb.v.begin() + std::min(w.NMEMRD, w.NMEMB));
  w.NMEMRD = 0;
  for (std::int32_t rec = -1;;) {
    ds::DSADAD(memNam.tab, ds::JALLNX, rec);
    if (rec <= 0) break;
    const std::vector<std::string> secs = dbx::GetTexts(memSec, rec, 1, 8);
    if (secs.empty()) continue;
    const std::int32_t srec = dbx::FindByName(secNam, secs.front());
    if (srec <= 0 || strlib::Trimmed(dbx::GetText(secTyp, srec, 8)) != "GPIPE") continue;
    if (w.NMEMRD >= w.NMEMB) {
      grown = true;
      continue;
    }
    const std::vector<std::int32_t> el = dbx::GetInts(memCon, rec, kolvanter::session::kMaxSegments);
    const auto ends = dbx::GetPair(memJnt, rec, -1);
    std::array<std::int32_t, 2> inode{}, jnum{};
    for (std::size_t e = 0; e < 2; ++e) {
      if (ends[e] <= 0) continue;
      inode[e] = dbx::GetInt(jntInt, ends[e]);
      jnum[e] = NameNumber(dbx::GetText(jntNam, ends[e], 8));
    }
    const int m = ++w.NMEMRD;
    const std::int32_t number = NameNumber(dbx::GetText(memNam, rec, 8));
    w.iaiemb(m) = el.empty() ? 0 : el.front();
    w.iamemb(m) = number;
    iawtop(1, m) = number;
    iawtop(2, m) = inode[0];
    iawtop(3, m) = inode[1];
    iawtop(4, m) = jnum[0];
    iawtop(5, m) = jnum[1];
  }
  if (grown) TellGrowth();
  MoveSectionRows(oldMembers);
  for (int m = 1; m <= w.NMEMRD; ++m)
    for (int r = 1; r <= 5; ++r) w.iamtop(r, m) = iawtop(r, m);
  if (w.NMEMRD > 0) MemberOrder(w.NMEMRD);
}

void KWPSNJ(int& status) {
  status = 0;
  std::int32_t st = 0;
  kolvanter::session::CHKSUP(st);
  if (st != 0) return;
  const dbx::Fld memNam = dbx::Resolve("MEM.NAM"), memFck = dbx::Resolve("MEM.FCK"),
                 memSnc = dbx::Resolve("MEM.SNC");
  if (!memNam.ok()) return;
  // The walk of the pairs reports a model without any; here that is no error.
  std::int32_t nmem = 0;
  ds::DSNREC(memNam.tab, nmem);
  if (nmem <= 0) return;
  kolvanter::access::PositionCache cache;
  const std::string all = "     ALL";
  std::int32_t member = 0, joint = -1, end = 0, mstat = 0;
  strlib::Logical memberOpen = strlib::kFalse, jointOpen = strlib::kFalse;
  for (;;) {
    kolvanter::access::GTJMPR(all, all, member, memberOpen, joint, jointOpen, end, mstat);
    if (joint <= 0 || member <= 0 || end < 1 || end > 2) break;
    if (mstat < 2) continue;  // only brace ends
    if (memFck.ok()) {
      // A brace end without a position record keeps it so.
      if (dbx::GetInt(memFck, member) <= 0) continue;
      std::int32_t dst = 0;
      const auto blank = [](kolvanter::access::PositionArrays& p) {
        for (std::string& name : p.snc) name.assign(16, ' ');
      };
      if (kolvanter::access::RewritePositions(member, cache, end - 1, blank, dst) ==
          kolvanter::access::Rewrite::Failed) {
        notika::MSGPUT("KWPSNJ Error from DS");
        notika::MSGUSE(2);
        status = dst;
        return;
      }
    } else if (memSnc.ok()) {
      const std::vector<std::string> names = dbx::GetTexts(memSnc, member, kolvanter::session::kMaxPositions, 16);
      const std::int32_t nn = static_cast<std::int32_t>(names.size());
      if (nn == 0) continue;
      std::string blanks(static_cast<std::size_t>(nn) * 16, ' ');
      std::int32_t k = nn, nc = 16;
      ds::DSCA01(ds::JPUT, memSnc.tab, member, memSnc.fld, ds::DsTexts{blanks, 16}, nn, k, nc);
    }
  }
}

}  // namespace zephran
