// Combining aligned members: wherever exactly two members meet in line at a
// joint of the current superelement they are replaced by one combined
// member running between their far joints.  On the way the free ends of
// members are marked and joints that no member ever reached are deleted.
//
// Two members are in line when the cosine of the angle between them at the
// joint is at most -cos("BRACE TOLERANCE").  The longer of the two (the
// first of equal ones) lends the combined member its name and text; the
// combined member runs in the direction of the first member of the joint's
// list.  Joints whose session index is negative lie inside a combined
// member already and are passed over.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kolvanter/src/access/access.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/session/kvpara.h"
#include "kolvanter/src/transfer/transfer.h"
#include "kolvanter/src/transfer/trxtools.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"

namespace kolvanter::transfer {

namespace {

// The name of a combined member from the name of the longer member: "M"
// in the blank before its first character when the name begins with a
// blank and holds no "M"; otherwise the name itself (MEMCRE then renames
// the absorbed member that carries it).
std::string CombinedName(const std::string& name) {
  std::string n = strlib::Padded(name, 8);
  if (n.front() != ' ' || n.find('M') != std::string::npos) return n;
  const std::size_t first = n.find_first_not_of(' ');
  n[(first == std::string::npos ? n.size() : first) - 1] = 'M';
  return n;
}

// The joint at the other end of member M from joint J; -1 when J is at
// neither end.
std::int32_t FarJoint(const dbx::Fld& mjnt, std::int32_t m, std::int32_t j) {
  auto ends = dbx::GetInts(mjnt, m, 2);
  ends.resize(2, -1);
  if (ends[0] == j) return ends[1];
  if (ends[1] == j) return ends[0];
  return -1;
}

}  // namespace

void MEMCMB(std::int32_t& status) {
  auto r = [](std::string_view n) { return dbx::Resolve(n); };
  const dbx::Fld jkey = r("JNT.KEY"), jmem = r("JNT.MEM"), jtyp = r("JNT.TYP"), jnam = r("JNT.NAM"),
                 mjnt = r("MEM.JNT"), msta = r("MEM.STA"), mnam = r("MEM.NAM"), mtxt = r("MEM.TXT");
  status = 0;
  for (const dbx::Fld* f : {&jkey, &jmem, &jtyp, &jnam, &mjnt, &msta, &mnam, &mtxt})
    if (!f->ok()) status = -1;
  if (status != 0) return;
  const float c = trx::BraceToleranceCosine();
  notika::MSGPUT("Combining aligned members............ Please wait");
  notika::MSGPUT(" ");
  notika::MSGUSE(0);
  std::int32_t searched = 0, aligned = 0, deleted = 0;
  trx::JointWalk walk = trx::StartJointWalk(jkey);
  std::int32_t joint = 0;
  while (trx::NextJoint(walk, joint)) {
    ++searched;
    const std::vector<std::int32_t> list = dbx::GetInts(jmem, joint, session::kMaxJointMembers);
    const std::size_t n = list.size();
    if (n == 1) {
      if (list[0] <= 0) continue;
      dbx::PutInt(jtyp, joint, 0);
      std::int32_t end = 0, err = 0;
      float rel = 0.0f;
      access::GTMEND(list[0], joint, end, rel, err);
      if (err != 0) continue;
      auto sta = dbx::GetInts(msta, list[0], 2);
      sta.resize(2, 0);
      sta[static_cast<std::size_t>(end - 1)] = -3;
      std::int32_t ns = 2;
      ds::DSIA01(ds::JPUT, msta.tab, list[0], msta.fld, sta, 2, ns);
      continue;
    }
    if (n == 2 && list[0] > 0 && list[1] > 0) {
      const std::int32_t a = list[0], b = list[1];
      const std::int32_t farA = FarJoint(mjnt, a, joint), farB = FarJoint(mjnt, b, joint);
      // A member listed here that does not end here takes no part.
      if (farA <= 0 || farB <= 0) continue;
      float cs = 0.0f;
      access::GTMANG(a, b, joint, cs);
      if (!(cs < c && std::fabs(cs) >= c)) continue;
      dbx::PutInt(jtyp, joint, 3);
      float la = 0.0f, lb = 0.0f;
      access::GTMLEN(a, la);
      access::GTMLEN(b, lb);
      const std::int32_t longer = la >= lb ? a : b;
      std::string name = CombinedName(dbx::GetText(mnam, longer, 8));
      const std::string text = dbx::GetText(mtxt, longer, 72);
      // The combined member keeps the direction of the first member.
      const bool aFromHere = dbx::GetInts(mjnt, a, 2).front() == joint;
      std::string j1 = dbx::GetText(jnam, aFromHere ? farB : farA, 8),
                  j2 = dbx::GetText(jnam, aFromHere ? farA : farB, 8);
      std::int32_t result = 0;
      MEMCRE(name, text, j1, j2, -1, {}, 0, result);
      ++aligned;
      if (result < 0) {
        // The database refused the member record: stop here, and say so.
        status = result;
        break;
      }
      continue;
    }
    // A joint whose list was never given a member.
    if (n == static_cast<std::size_t>(session::kMaxJointMembers) &&
        std::none_of(list.begin(), list.end(), [](std::int32_t m) { return m > 0; })) {
      ds::DSRECD(jkey.tab, joint);
      ++deleted;
    }
  }
  notika::MSGPUT("Number of joints searched ........... :$$$$$$$");
  notika::MSGFIN(searched);
  notika::MSGPUT("Number of joints with aligned members :$$$$$$$");
  notika::MSGFIN(aligned);
  notika::MSGPUT(" ");
  notika::MSGUSE(0);
  trx::ReportDeletedJoints(deleted);
}

}  // namespace kolvanter::transfer
