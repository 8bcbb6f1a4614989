/*
 * Reads the superelement hierarchy, concept properties and element references of a results file,
 * and opens such files in whichever form they can be read. The readers fetch records through
 * Record, which turns the stored floats into integers and yields 0 beyond the delivered words.
 * State shared between calls lives in `kvtool`: the integer stack that GESLST uses for its tree
 * walk, and the last element record, which QIFGF1 keeps so that later calls with IELNO = 0 can
 * query it without reading again.
 */
#include "velkor/toolkit/toolkit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/fio/edit.h"
#include "platform/fio/fio.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "startup/text/txtfix.h"
#include "startup/util/files.h"
#include "velkor/recdef/recdef.h"
#include "velkor/results/results.h"

namespace velkor {

namespace {

namespace fio = platform::fio;

constexpr int kHierarchyWords = 1000;
constexpr int kConceptWords = 200;

// A record read by its one reference value; `words` the values delivered.
struct Record {
  std::vector<float> v;
  int words = 0;
  explicit Record(int size) : v(static_cast<std::size_t>(size), 0.0f) {}
  // Value i (from 1) as the nearest integer, halves away from zero; 0
  // beyond the words delivered.
  int At(int i) const {
    // Both limits are needed, because a record longer than the buffer is accepted and the word
    // count alone need not bound the index.
    if (i < 1 || i > std::min(words, static_cast<int>(v.size()))) return 0;
    const double x = v[static_cast<std::size_t>(i - 1)];
    // Converting a float outside the range of int is undefined, so such values, infinities and NaN
    // count as 0.
    if (!std::isfinite(x) || std::fabs(x) > 2.0e9) return 0;
    return static_cast<int>(x >= 0 ? std::trunc(x + 0.5) : std::trunc(x - 0.5));
  }
  // GRES73's status; 0 and 7304 (the record was longer than the buffer)
  // deliver the record.
  int Read(std::string_view group, int ref) {
    const std::array<int, 1> iref{ref};
    int st = 0;
    GRES73(group, words, iref, 1, v, static_cast<int>(v.size()), st);
    if (st == kRsLongerThanBuffer) st = 0;
    // With no words delivered, At returns 0 for every index, so stale buffer contents cannot be
    // taken for data.
    if (st != 0) words = 0;
    return st;
  }
};

void Message(std::string_view text, int level) {
  notika::MSGPUT(text);
  notika::MSGUSE(level);
}

void Message(std::string_view text, int value, int level) {
  notika::MSGPUT(text);
  notika::MSGFIN(value);
  notika::MSGUSE(level);
}

}  // namespace

void KvtoolResetForTest() { kvtool = Kvtool{}; }

// Resetting the depth is enough; old entries stay in the array but can no longer be popped.
void ICLEAR() { kvtool.depth = 0; }

void IPUSH(int value) {
  int status = 0;
  if (kvtool.depth < 0) status = -1;
  else if (kvtool.depth >= kStackEntries) status = -2;
  if (status != 0) {
    Message("ERROR RETURN FROM IPUSH, ERROR FLAG= $$$$$", status, 2);
    notika::MSGSYS("IPUSH");
  }
  kvtool.stack[static_cast<std::size_t>(kvtool.depth)] = value;
  ++kvtool.depth;
}

void IPOP(int& value) {
  int status = 0;
  if (kvtool.depth < 1) status = -1;
  else if (kvtool.depth > kStackEntries) status = -2;
  if (status != 0) {
    Message("ERROR RETURN FROM IPOP, ERROR FLAG= $$$$$ ", status, 2);
    notika::MSGSYS("IPOP");
  }
  value = kvtool.stack[static_cast<std::size_t>(kvtool.depth - 1)];
  --kvtool.depth;
}

// Returns -1 for empty and 0 otherwise, so a nonzero result means there is nothing to pop.
int IEMPTY() { return kvtool.depth == 0 ? -1 : 0; }

// Walks the tree below IHA depth first, parents before children, and lists the superelements whose
// value 5 is 1. The walk uses the shared stack instead of recursion and clears whatever the caller
// had on it.
void GESLST(int IHA, std::span<int> LIST, int& N, int& IERR) {
  IERR = 0;
  N = 0;
  int count = 0, nref = 0, st = 0;
  std::array<int, 3> iref{};
  GNRC73("HIERARCH", count, iref, nref, st);
  if (st != 0) return;
  // With at most one record there is no tree to walk, so the answer is given without reading any
  // record.
  if (count <= 1) {
    N = count;
    if (!LIST.empty()) LIST[0] = 1;
    return;
  }
  ICLEAR();
  Record rec(kHierarchyWords);
  // A failed read or a cycle discards the partial list, whereas a full LIST keeps the entries
  // already stored.
  const auto fail = [&](int ref, int status) {
    Message("ERROR RETURN FROM GESLST, IHA = $$$$$$$ ", ref, 2);
    N = 0;
    IERR = status;
    ICLEAR();
  };
  // Visit c: read its record and list it when its value 5 is 1.
  const auto visit = [&](int c) {
    const int s = rec.Read("HIERARCH", c);
    if (s != 0) {
      fail(c, s);
      return false;
    }
    if (rec.At(5) != 1) return true;
    if (N >= static_cast<int>(LIST.size())) {
      IERR = kRsLongerThanBuffer;
      ICLEAR();
      return false;
    }
    LIST[static_cast<std::size_t>(N++)] = c;
    return true;
  };
  int c = IHA, k = 0;
  // A tree holds each superelement once: more visits than records mean a
  // cycle of references.
  int visits = 1;
  if (!visit(c)) return;
  for (;;) {
    // Children start at value 9. The stated number is cut to what was delivered: 10 words with a
    // stated count of 5 leave 2 children.
    const int nch = std::min(rec.At(8), std::max(rec.words - 8, 0));
    if (++k <= nch) {
      const int child = rec.At(8 + k);
      if (child == 0) continue;
      // Each level pushes two entries, so half the depth is the level. With 3 records, a fourth
      // visit ends the walk with status -1.
      if (kvtool.depth / 2 >= kMaxLevels || ++visits > count) return fail(child, -1);
      // The position goes in before the superelement, so the pops below must take the superelement
      // first.
      IPUSH(k);
      IPUSH(c);
      c = child;
      k = 0;
      if (!visit(c)) return;
      continue;
    }
    if (IEMPTY() != 0) return;
    IPOP(c);
    IPOP(k);
    // The one buffer now holds a descendant's record, so the parent's must be read again before
    // its next child is looked up.
    const int s = rec.Read("HIERARCH", c);
    if (s != 0) return fail(c, s);
  }
}

// Climbs from IREF to superelement 1, finding each one in its parent's child list, then reverses
// the result to run from the top down. If 1 has children 2 and 3, and 3 has children 5, 6 and 7,
// then IREF 7 gives the places 2, 3 when IOPT is 0, and otherwise the references 3, 7.
void GRROUT(int IREF, int ISTART, int IOPT, std::span<int> ROUTE, int& NROUTE, int& IERR) {
  NROUTE = 0;
  IERR = 0;
  Record rec(kHierarchyWords);
  int c = IREF;
  // ISTART, when given, is taken as the parent to search first. Without it the superelement's own
  // record is read, and its value 7 supplies the parent.
  int p = ISTART != 0 ? ISTART : IREF;
  for (int level = 0; c != 1; ++level) {
    // Parent links that do not reach the top within the depth a hierarchy
    // can have go round in a cycle.
    if (level > kMaxLevels) {
      NROUTE = 0;
      IERR = -1;
      return;
    }
    int st = rec.Read("HIERARCH", p);
    if (st == 0 && p == c) {
      p = rec.At(7);
      st = rec.Read("HIERARCH", p);
    }
    if (st != 0) {
      NROUTE = 0;
      IERR = st;
      return;
    }
    const int nch = std::min(rec.At(8), std::max(rec.words - 8, 0));
    int place = 0;
    for (int k = 1; k <= nch && place == 0; ++k)
      if (rec.At(8 + k) == c) place = k;
    // A parent that does not list the child ends the climb without an error; the part of the route
    // found so far is returned.
    if (place == 0) break;
    if (NROUTE >= static_cast<int>(ROUTE.size())) {
      IERR = kRsLongerThanBuffer;
      break;
    }
    ROUTE[static_cast<std::size_t>(NROUTE++)] = IOPT == 0 ? place : c;
    c = p;
    // The buffer still holds the parent's record, so its value 7 is the next parent up.
    p = rec.At(7);
  }
  std::reverse(ROUTE.begin(), ROUTE.begin() + NROUTE);
}

void GETCAT(int ICONC, std::string_view RECNAM, std::span<float> DATA, int NRARR, int& NDATA, int& IERR) {
  static constexpr std::array<std::string_view, 8> kNames{"SPROSECT", "SPROMATR", "SPROSEGM", "SPROHYDR",
                                                          "SPROCODE", "SPROORIE", "SPROECCE", "SPROPILE"};
  NDATA = 0;
  IERR = 0;
  int kind = -1;
  // The table position plus 2 is the kind number found in the selector: SPROSECT is 2 and SPROPILE
  // is 9. An unknown name leaves -1.
  for (std::size_t i = 0; i < kNames.size(); ++i)
    if (strlib::EqualFixed(strlib::FText<8>(RECNAM).view(), kNames[i])) kind = static_cast<int>(i) + 2;
  const auto error = [&] {
    Message("GETCAT: Error from QIFTOOL:", 1);
    IERR = -1;
  };
  Record list(kConceptWords);
  const int st = list.Read("SCONPLIS", ICONC);
  // These statuses mean the concept has no list, which returns no data and IERR 0.
  if (st >= kRsOutsideTable) return;
  if (st != 0) return error();
  const int capacity = std::clamp(NRARR, 0, static_cast<int>(DATA.size()));
  // Pairs start at value 4 and are limited to the complete pairs delivered: 8 words hold two.
  const int pairs = std::min(list.At(3), std::max(list.words - 3, 0) / 2);
  for (int i = 0; i < pairs; ++i) {
    if (list.At(4 + 2 * i) != 1) {
      Message("Only selectors are treated in SCONPLIS", 1);
      IERR = -1;
      return;
    }
    Record selector(kConceptWords);
    if (selector.Read("SPROSELE", list.At(5 + 2 * i)) != 0) return error();
    const int props = std::min(selector.At(3), std::max(selector.words - 3, 0) / 2);
    for (int j = 0; j < props; ++j) {
      if (selector.At(4 + 2 * j) != kind) continue;
      Record prop(kConceptWords);
      if (prop.Read(RECNAM, selector.At(5 + 2 * j)) != 0) return error();
      // The first three values are skipped; data from several matching properties are appended one
      // after another in DATA.
      for (int w = 4; w <= std::min(prop.words, kConceptWords); ++w) {
        if (NDATA >= capacity) {
          notika::MSGPUT("GETCAT: Error from QIFTOOL:");
          notika::MSGPUT("NDATA NOW GREATER THAN NRARR !");
          notika::MSGUSE(1);
          IERR = -1;
          return;
        }
        DATA[static_cast<std::size_t>(NDATA++)] = prop.v[static_cast<std::size_t>(w - 1)];
      }
    }
  }
}

void QIFGF1(std::string_view OPTION, int IELNO, int MXVAL, int& NVAL, std::span<int> IVAL, int& IERR) {
  static constexpr std::array<std::string_view, 11> kOptions{"MATNO   ", "ADDNO   ", "INTNO   ", "MINTNO  ",
                                                             "STRANO  ", "STRENO  ", "STREPONO", "GEONO   ",
                                                             "FIXNO   ", "ECCNO   ", "TRANSNO "};
  NVAL = 0;
  IERR = 0;
  Record rec(static_cast<int>(kvtool.gelref.size()));
  if (IELNO != 0) {
    if (rec.Read("GELREF1", IELNO) != 0) {
      // Forgetting the element makes a later call with IELNO = 0 fail instead of answering from
      // the previous element's record.
      kvtool.element = 0;
      IERR = -1;
      return;
    }
    std::copy(rec.v.begin(), rec.v.end(), kvtool.gelref.begin());
    kvtool.gelrefWords = rec.words;
    kvtool.element = IELNO;
    // The node count belongs to the previous element. It is marked unknown and looked up again
    // when a per-node list is first asked for.
    kvtool.nodes = -1;
  } else if (kvtool.element == 0) {
    notika::MSGPUT("QIFGF1 called with IELNO = 0, but no data has");
    notika::MSGPUT("been read. Call QIFGF1 with a positive element");
    notika::MSGPUT("number first.");
    notika::MSGUSE(5);
    IERR = -3;
    return;
  }
  // From here on a fresh read and a repeated query work on the same cached record.
  std::copy(kvtool.gelref.begin(), kvtool.gelref.end(), rec.v.begin());
  rec.words = kvtool.gelrefWords;
  const int option = strlib::TXTKEY(OPTION, kOptions, static_cast<int>(kOptions.size()));
  if (option < 1 || option > static_cast<int>(kOptions.size())) {
    notika::MSGPUT("QIFGF1 called with illegal OPTION:");
    notika::MSGADT(1, OPTION);
    notika::MSGUSE(5);
    IERR = -2;
    return;
  }
  const int capacity = std::min(MXVAL, static_cast<int>(IVAL.size()));
  const auto deliver = [&](int count) {
    if (count > 0 && MXVAL <= 0) {
      notika::MSGPUT("QIFGF1 called with illegal value of MXVAL: $$$$$$$");
      notika::MSGFIN(MXVAL);
      notika::MSGADT(0, ". The value must be positive.");
      notika::MSGUSE(5);
      IERR = -6;
      return false;
    }
    return true;
  };
  // Option 1 is in value 3 and option 11 in value 13.
  const int value = rec.At(option + 2);
  // The first seven options are single values, delivered even when zero or negative. For the other
  // four, a positive value is one reference for the whole element, zero means none and a negative
  // one means a list by node.
  if (option <= 7 || value > 0) {
    if (!deliver(1)) return;
    if (capacity < 1) return;
    IVAL[0] = value;
    NVAL = 1;
    return;
  }
  if (value == 0) return;
  // One reference per node: the lists of the options with negative flags
  // follow each other from value 13 on.
  if (kvtool.nodes < 0) {
    std::array<float, 1> w{};
    const std::array<int, 1> ref{kvtool.element};
    int nwg = 0, nrec = 1, st = 0;
    GREM73("GELMNT1", nwg, ref, 1, 4, w, nrec, st);
    // One word is enough here, so a report that the record is longer than the buffer is expected.
    if (st != 0 && st != kRsLongerThanBuffer) {
      IERR = -4;
      return;
    }
    int nnod = 0, est = 0;
    recdef::ELNNOD(static_cast<int>(std::lround(w[0])), nnod, est);
    if (est != 0 || nnod <= 0) {
      IERR = -5;
      return;
    }
    kvtool.nodes = nnod;
  }
  // The lists follow the TRANSNO word (value 13).
  int start = 14;
  // Each earlier option with a negative flag has a list of its own to skip. With 8 nodes and GEONO
  // negative but FIXNO not, the ECCNO list starts at 14 + 8 = 22.
  for (int k = 8; k < option; ++k)
    if (rec.At(k + 2) < 0) start += kvtool.nodes;
  if (!deliver(kvtool.nodes)) return;
  const int n = std::min(capacity, kvtool.nodes);
  // The lists must lie inside the record read.
  if (start + n - 1 > std::min(rec.words, static_cast<int>(rec.v.size()))) {
    IERR = -1;
    return;
  }
  for (int i = 0; i < n; ++i) IVAL[static_cast<std::size_t>(i)] = rec.At(start + i);
  NVAL = n;
  // A short MXVAL still delivers the first references: 4 of 8 nodes give NVAL 4 and IERR 1.
  if (MXVAL < kvtool.nodes) IERR = 1;
}

// Opens the file in the form asked for and tests it by reading the start. If that read fails, the
// other form is tried once, and FORMAT returns the form that worked.
void QIFOPF(std::string_view PREFIX, std::string_view NAME, int NUMBER, std::span<char> FORMAT, int UNIT,
            int MSGSW, std::string_view DESCR, int& IOS) {
  std::string name(strlib::Trimmed(NAME));
  if (NUMBER > 0) name += strlib::IntText(NUMBER);
  std::array<char, 20> ext{};
  QIFEXT("FEM", ext);
  const std::string_view extension(ext.data(), ext.size());
  std::array<char, 512> full{};
  utilka::AUXCAT(PREFIX, name, extension, full);
  utilka::AUXFID("PUT-IDENT", "FEM-FILES", "", "");
  const std::string asked(strlib::Trimmed(std::string_view(FORMAT.data(), FORMAT.size())));
  std::string form = asked;
  for (int attempt = 0; attempt < 2; ++attempt) {
    utilka::AUXOPF(UNIT, PREFIX, name, extension, "OLD", form, IOS);
    // A failed open is returned at once; the other form is tried only after a failed read.
    if (IOS != 0) return;
    if (form == "FORMATTED") {
      std::array<char, 8> head{};
      std::array<float, 4> v{};
      const std::array<fio::InTarget, 5> list{std::span<char>(head), &v[0], &v[1], &v[2], &v[3]};
      IOS = fio::ReadFormatted(UNIT, "(A8,4E16.8)", list);
    } else {
      std::array<std::byte, 24> rec{};
      IOS = fio::ReadRecord(UNIT, rec);
    }
    // Zero and negative statuses both accept the form. The rewind puts the caller back at the
    // first record the test consumed.
    if (IOS <= 0) {
      fio::Rewind(UNIT);
      strlib::AssignPadded(FORMAT, form);
      return;
    }
    // The form differs from the one asked for on the second attempt, so both have failed and IOS
    // keeps the last read error.
    if (form != asked) return;
    const std::string other = form == "FORMATTED" ? "UNFORMATTED" : "FORMATTED";
    if (MSGSW > 0) {
      notika::MSGPUT(std::string(strlib::Trimmed(DESCR)) + " is not a " + form + " file.");
      notika::MSGPUT("Trying " + other + " read instead.");
      notika::MSGUSE(0);
    }
    int st = 0;
    // The unit must be released before it can be opened again in the other form.
    utilka::AUXCLU(UNIT, st);
    form = other;
  }
}

}  // namespace velkor
