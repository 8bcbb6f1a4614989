// The line forms, record reads and member helpers of the export journal.
#include "kolvanter/src/export/exportx.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kolvanter/src/access/access.h"
#include "kolvanter/src/session/kvpara.h"
#include "kolvanter/src/session/kvunit.h"
#include "platform/fio/edit.h"
#include "platform/fio/fio.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "startup/text/txtfix.h"
#include "velkor/results/results.h"

namespace kolvanter::export_ {

namespace fio = platform::fio;

namespace {

// Words read of one record: the longest record read here is a member
// concept with its list of segment concepts.
constexpr int kQifWords = 2000;

std::string_view LeftTrimmed(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  return s;
}

}  // namespace

void Put(std::string_view line) { fio::WriteLine(session::kvunit.scratch2, line); }

std::string E12(float v) { return " " + fio::EditE(v, 12, 5); }

std::string F3(float v, int w) { return " " + fio::EditF(v, w, 3); }

// The left blanks go before the cut, so a name shifted right keeps its first 8 real characters: "
// ABCDEFGHIJ" gives "ABCDEFGH", not "  ABCDEF".
std::string Left8(std::string_view name) { return strlib::Padded(LeftTrimmed(name), 8); }

std::string Number8(std::int32_t number) {
  strlib::FText<8> t;
  int length = 0;
  strlib::TXTINT(number, "Left", t.span(), 8, length);
  return std::string(t.view());
}

std::string RightNumber8(std::int32_t number) {
  strlib::FText<8> t;
  int length = 0;
  strlib::TXTINT(number, "Right", t.span(), 8, length);
  return std::string(t.view());
}

bool WholeNumber(std::string_view name, std::int32_t& value) {
  int status = 0;
  // VALUE is overwritten even when the text is not a whole number, so use it only after a true
  // return.
  value = strlib::TXTIVL(name, status);
  return status == 0;
}

void Report(std::string_view text) {
  notika::MSGPUT(text);
  notika::MSGUSE(1);
}

int ReadQif(std::string_view group, std::int32_t ref, QifRecord& r) {
  // Callers reuse one record over many reads, so the whole buffer is cleared first and no word of
  // the previous record survives.
  r.w.assign(kQifWords, 0.0f);
  r.n = 0;
  const std::array<int, 1> iref{ref};
  int nwg = 0, ierr = 0;
  velkor::GRES73(group, nwg, iref, 1, r.w, kQifWords, ierr);
  // A record longer than the buffer counts as read. NWG may then exceed what was stored, hence the
  // clamp: a count of 2500 becomes 2000 and at() stays inside the buffer. After a failure N is 0
  // and every value reads as 0.
  if (ierr == velkor::kRsLongerThanBuffer) ierr = 0;
  r.n = ierr == 0 ? std::clamp(nwg, 0, kQifWords) : 0;
  return ierr;
}

std::int32_t LastReference(std::string_view group, int& status) {
  int nrec = 0, nref = 0;
  std::array<int, 3> high{};
  velkor::GNRC73(group, nrec, high, nref, status);
  if (status != 0) return 0;
  // With 40 records numbered up to 57 this gives 57, so that a loop from 1 also reaches the
  // records after the gaps. Without a reference in use the record count stands.
  return std::max(nrec, nref >= 1 ? high[0] : 0);
}

bool Resolved(std::initializer_list<dbx::Cached*> handles) {
  for (dbx::Cached* c : handles)
    if (!c->get().ok()) return false;
  return true;
}

MemberElements Elements(std::int32_t mem) {
  // One place for each segment plus the two end segments; REL gets one more and is not passed on.
  // A negative count from GTELEN gives empty lists.
  constexpr std::size_t room = session::kMaxSegments + 2;
  std::vector<std::int32_t> ids(room, 0), segs(room, 0);
  std::vector<float> lens(room, 0.0f), rel(room + 1, 0.0f);
  std::int32_t n = 0;
  access::GTELEN(mem, "BY-ELE", n, ids, lens, rel, segs);
  const std::size_t k = static_cast<std::size_t>(std::max(n, 0));
  MemberElements e;
  e.ids.assign(ids.begin(), ids.begin() + static_cast<std::ptrdiff_t>(k));
  e.lengths.assign(lens.begin(), lens.begin() + static_cast<std::ptrdiff_t>(k));
  e.entries.assign(segs.begin(), segs.begin() + static_cast<std::ptrdiff_t>(k));
  return e;
}

int FindConcept(std::string_view name, std::string_view who, std::int32_t& conceptNo) {
  conceptNo = -1;
  int st = 0;
  const std::int32_t last = LastReference("SCONCEPT", st);
  // A failed count is not an error here: the caller sees 0 with CONCEPTNO -1, the same as for a
  // file without concepts.
  if (st != 0) return 0;
  const auto failed = [&] {
    Report(std::string(who) + ": Error from QIFTOOL:");
    return -1;
  };
  QifRecord r;
  for (std::int32_t k = 1; k <= last; ++k) {
    st = ReadQif("SCONCEPT", k, r);
    // Numbers without a record are expected, since LastReference may return a number beyond gaps.
    // Other read errors end the search.
    if (st == velkor::kRsNoRecord || st == velkor::kRsOutsideTable) continue;
    if (st != 0) return failed();
    if (r.n < 4 || r.iat(3) != 3) continue;
    strlib::FText<64> tname;
    const std::array<int, 1> iref{k};
    std::array<std::span<char>, 0> lines{};
    int ntname = 0, nline = 0, tst = 0;
    velkor::GTXT73("TDSCONC", iref, 1, tname.span(), ntname, 0, lines, nline, tst);
    if (tst == velkor::kRsLongerThanBuffer) tst = 0;
    std::string cname(8, ' ');
    // A concept whose name text is missing keeps a blank name and the search goes on. Only the
    // concept's name is put in capitals; NAME is compared as it comes.
    if (tst == 0) {
      // The member command names a member after its concept in capitals.
      if (ntname >= 1) cname = strlib::Upper(Left8(tname.view()));
    } else if (tst != velkor::kRsOutsideTable && tst != velkor::kRsNoRecord && tst != velkor::kRsNoTable) {
      return failed();
    }
    if (cname == Left8(name)) {
      // The number returned is word 2 of the record, not the loop's K, and the first match ends
      // the search.
      conceptNo = r.iat(2);
      return 0;
    }
  }
  return 0;
}

}  // namespace kolvanter::export_
