/*
 * Provides the common groundwork of the transfer steps: reading interface records into a fixed
 * buffer, forming eight-character names, writing record fields, and keeping and walking the
 * joints. The readers hand back the service's status and leave the judgement to the caller. A
 * joint's member list is changed in memory by EnterMember and stored by PutMemberList, so a caller
 * needs both. StartJointWalk must come before NextJoint, which keeps its place in the walk object.
 */
#include "kolvanter/src/session/kvpara.h"
#include "kolvanter/src/transfer/trxtools.h"

#include <algorithm>
#include <span>
#include <vector>

#include "ds/settings/setlb.h"
#include "ds/src/dsjjjj.h"
#include "ds/src/dsrec.h"
#include "kolvanter/src/access/access.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "startup/text/txtfix.h"
#include "velkor/results/results.h"

namespace kolvanter::transfer {

namespace {

// Limits the word count to the buffer: a record reported with 2500 words counts as 2000, so loops
// up to N stay inside it.
void Delivered(Record& r, int nwg) { r.n = std::clamp(nwg, 0, kRecordWords); }

}  // namespace

// A record longer than the buffer keeps the words that fit, while any other error gives a count of
// 0. The group name goes in as a local copy because GREC73 takes a writable span; whatever it
// writes there is dropped.
int NextRecord(std::string_view group, Record& r) {
  // Clearing first makes words beyond the delivered ones read as 0 instead of as leftovers of the
  // previous record.
  r.w.fill(0.0f);
  strlib::FText<8> name(group);
  int nwg = 0, ierr = 0;
  velkor::GREC73(name.span(), nwg, r.w, kRecordWords, ierr);
  Delivered(r, ierr == 0 || ierr == velkor::kRsLongerThanBuffer ? nwg : 0);
  return ierr;
}

int ReadRecord(std::string_view group, std::int32_t ref, Record& r) {
  r.w.fill(0.0f);
  const std::array<int, 1> iref{ref};
  int nwg = 0, ierr = 0;
  velkor::GRES73(group, nwg, iref, 1, r.w, kRecordWords, ierr);
  Delivered(r, ierr == 0 || ierr == velkor::kRsLongerThanBuffer ? nwg : 0);
  return ierr;
}

// Groups the statuses that mean the record isn't there, so that callers can tell absence from a
// failed read.
bool Missing(int st) {
  return st == velkor::kRsOutsideTable || st == velkor::kRsNoRecord || st == velkor::kRsNoTable;
}

void LongName(std::string_view what, std::int32_t number, std::string_view given,
              std::string_view instead, std::string_view last) {
  notika::MSGPUT(std::string(what) + " $$$$$$$ has name longer than 8 characters.");
  notika::MSGFIN(number);
  notika::MSGPUT("Name is $$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$.");
  notika::MSGFTX(given.substr(0, std::min<std::size_t>(given.size(), 32)));
  notika::MSGPUT(instead);
  notika::MSGPUT(last);
  notika::MSGUSE(1);
}

std::string NumberName(std::int32_t number) {
  strlib::FText<8> t;
  access::INTTXT(number, t.span(), 8);
  return std::string(t.view());
}

// Starts from the name made of the number, and every early return leaves that name in place. The
// text line is taken over even when the name is not accepted.
TextName NameFromText(std::string_view group, std::int32_t ref, std::int32_t number,
                      bool conceptRead) {
  TextName out{NumberName(number), "", std::string(72, ' ')};
  if (!conceptRead) return out;
  strlib::FText<64> tname;
  strlib::FText<72> line;
  const std::array<std::span<char>, 1> lines{line.span()};
  const std::array<int, 1> iref{ref};
  int ntname = 0, nline = 0, ierr = 0;
  velkor::GTXT73(group, iref, 1, tname.span(), ntname, 1, lines, nline, ierr);
  out.status = ierr;
  if (ierr != 0) return out;
  if (nline >= 1) out.text = std::string(line.view());
  if (ntname != 1) return out;
  std::string_view given = strlib::Trimmed(tname.view());
  while (!given.empty() && given.front() == ' ') given.remove_prefix(1);
  if (given.empty()) return out;
  // A name that is too long isn't cut; it is handed back in GIVEN and the number name stays.
  if (given.size() > 8) {
    out.given = std::string(given);
    return out;
  }
  strlib::FText<8> n(given);
  strlib::TXTFMT(n.span(), "Upper");
  strlib::TXTFMT(n.span(), "Right");
  out.name = std::string(n.view());
  return out;
}

// Puts the line and its two values but doesn't finish with MSGUSE as the other reports here do;
// that is left to the caller.
void CallLine(std::string_view routine, std::string_view callee, int status) {
  std::string line = "Routine ";
  line += routine;
  line += ", Call to $$$$$$, Status = $$$$$";
  notika::MSGPUT(line);
  notika::MSGFTX(callee);
  notika::MSGFIN(status);
}

void PutTexts(const dbx::Fld& f, std::int32_t rec, const std::vector<std::string>& v,
              std::int32_t len) {
  if (v.empty()) return;
  std::string chars;
  // The texts are laid end to end in cells of LEN characters, so three texts of 8 make one string
  // of 24.
  for (const auto& s : v) chars += strlib::Padded(s, static_cast<std::size_t>(len));
  std::int32_t n = static_cast<std::int32_t>(v.size()), nchr = len;
  ds::DSCA01(ds::JPUT, f.tab, rec, f.fld, ds::DsTexts{chars, len}, n, n, nchr);
}

void PutInts(const dbx::Fld& f, std::int32_t rec, std::vector<std::int32_t> v) {
  if (v.empty()) return;
  std::int32_t n = static_cast<std::int32_t>(v.size());
  ds::DSIA01(ds::JPUT, f.tab, rec, f.fld, v, n, n);
}

void PutReals(const dbx::Fld& f, std::int32_t rec, std::vector<float> v) {
  if (v.empty()) return;
  std::int32_t n = static_cast<std::int32_t>(v.size());
  ds::DSRA01(ds::JPUT, f.tab, rec, f.fld, v, n, n);
}

// Empty places inside the list become -1 and stay, and those at the end are cut: {5, 0, 7, -3} is
// stored as {5, -1, 7}.
void PutMemberList(const dbx::Fld& f, std::int32_t joint, std::vector<std::int32_t> list) {
  for (std::int32_t& m : list)
    if (m <= 0) m = -1;
  while (list.size() > 1 && list.back() <= 0) list.pop_back();
  // PutInts writes nothing for an empty vector, which would leave the old list in the record.
  if (list.empty()) list.push_back(-1);
  PutInts(f, joint, std::move(list));
}

// The first place that is free or holds REPLACED is used. Entering 12 for 9 in {4, -1, 9} gives
// {4, 12, 9}, so the replaced member can remain listed. A full list is left unchanged.
bool EnterMember(std::vector<std::int32_t>& list, std::int32_t m, std::int32_t replaced) {
  const auto slot = std::find_if(list.begin(), list.end(),
                                 [&](std::int32_t v) { return v <= 0 || v == replaced; });
  if (slot != list.end()) {
    *slot = m;
    return true;
  }
  if (static_cast<std::int32_t>(list.size()) >= session::kMaxJointMembers) return false;
  list.push_back(m);
  return true;
}

}  // namespace kolvanter::transfer

namespace kolvanter::transfer {

std::string LongJointName(std::int32_t external) {
  strlib::FText<8> j("J");
  strlib::TXTAPI(j.span(), 0, external);
  strlib::TXTFMT(j.span(), "Upper");
  strlib::TXTFMT(j.span(), "Right");
  return std::string(j.view());
}

void ReportDeletedJoints(std::int32_t deleted) {
  if (deleted > 0) {
    notika::MSGPUT("This superelement contains non beam members");
    notika::MSGPUT("\"Joints\" not connected to any beams are deleted");
    notika::MSGPUT(" ");
    notika::MSGPUT("Number of \"Joints\" deleted ........... :$$$$$$$");
    notika::MSGFIN(deleted);
    notika::MSGPUT(" ");
    notika::MSGUSE(0);
  }
}

float BraceToleranceCosine() {
  // The starting value is 15 degrees in radians, with a cosine of about 0.966.
  float tol = 0.2617994f;
  setlb::DAGERC("BRACE TOLERANCE", tol);
  return std::cos(tol);
}

JointWalk StartJointWalk(const dbx::Fld& key) {
  JointWalk walk{key, -1};
  ds::DSADAD(key.tab, ds::JALLNX, walk.next);
  return walk;
}

bool NextJoint(JointWalk& walk, std::int32_t& joint) {
  while (walk.next > 0) {
    joint = walk.next;
    // The following joint is fetched before this one is handed out, so the caller may delete the
    // current joint without losing the walk. Joints with a negative key, as MEMCRE gives those
    // inside a combined member, are passed over.
    ds::DSADAD(walk.key.tab, ds::JALLNX, walk.next);
    if (dbx::GetInt(walk.key, joint) >= 0) return true;
  }
  return false;
}

}  // namespace kolvanter::transfer
