// Data space allocation: areas of a directory's data space for records and
// index blocks.
//
// An area is L words (a multiple of the allocation granule, at least 6):
// word 0 the head (+address in use, -address deleted), words 1-2 links, 3
// the table, 4 the length L, L-1 the tail equal to the head.  An area of at
// most one page lies inside one page; a longer one is a multiple of 4096
// words starting at a page start.  The areas of a page lie end to end from
// its start.  The address is 8*u + g: u the offset from the data-space
// start in address units, g a reuse counter 1..7.  The granule is 2 words
// and the unit a word in the word layout; in the granule layout both are
// JNGRAN words; a directory copied from the word layout keeps its first
// WPRE words at a unit a word (dsfile.cpp).  SZDIR and SDDIR count address
// units.
//
// Deleted areas form a ring through words 1 (preceding) and 2 (succeeding),
// entered at IADEL; a freed area is merged with deleted neighbours of its
// page.  SZDIR words are in use and never given back.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "ds/src/dsrecint.h"

namespace ds {
namespace {

// N words from TO set to V.  The compiler puts a fill of a 4-byte value
// out a word at a time at the level the program is built with; written
// for its first words and then copied onto itself, doubling, the fill of
// a new page goes out in the library copy's widest stores.
void FillWords(std::int32_t* to, std::int64_t n, std::int32_t v) {
  const std::int64_t first = std::min<std::int64_t>(n, 16);
  for (std::int64_t i = 0; i < first; ++i) to[i] = v;
  for (std::int64_t done = first; done < n;) {
    const std::int64_t m = std::min(done, n - done);
    std::memcpy(to + done, to, sizeof(std::int32_t) * static_cast<std::size_t>(m));
    done += m;
  }
}

DsState& S() { return dsstate; }

constexpr std::string_view kAlloc = "DSIDAL";
constexpr std::string_view kFree = "DSIDLB";
// Data pages between the fresh space's new page and the page it writes
// behind (DsPutBehind).
constexpr std::int64_t kBehind = 3;

[[noreturn]] void Addressing(std::string_view rname, std::int64_t a, std::int64_t b) {
  auto clip = [](std::int64_t v) { return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, -JMXINT, JMXINT)); };
  DsFatal(DsMsg::Addressing, rname, {clip(a), clip(b)});
}

// The smallest rest worth keeping; never below a bare frame.
std::int32_t MinRest() { return std::max(Dct(kSzmin), 6); }

// The words an area asked for as L words takes: whole granules, at least
// a bare frame, whole pages beyond one page.
std::int64_t AreaLength(std::int32_t l, std::int64_t granule) {
  std::int64_t len = std::max(l, 6);
  len = (len + granule - 1) / granule * granule;
  if (len > JLNPAG) len = (len + JLNPAG - 1) / JLNPAG * JLNPAG;
  return len;
}

// An area of LEN words (at most a page) ending at word E of its page takes
// the rest of the page too when that is too short for another like it.
std::int64_t WithShortRest(std::int64_t len, std::int64_t e) {
  const std::int64_t remain = JLNPAG - 1 - e % JLNPAG;
  return remain < MinRest() || remain < len ? len + remain : len;
}

std::int32_t NextCounter(std::int32_t addr) {
  const std::int32_t g = addr % 8;
  return g >= 7 ? 1 : g + 1;
}

// Take a deleted area out of the ring.  When it was the entry point, the
// entry moves to its successor (toSucc) or its predecessor.
void RingRemove(std::int32_t addr, std::int64_t idx, bool toSucc) {
  const std::int32_t prec = Wd(idx + 1);
  const std::int32_t succ = Wd(idx + 2);
  if (succ == addr) {
    Dct(kIadel) = -1;
    return;
  }
  const std::int32_t hp = MapArea(kFree, prec, 0);
  Wd(hp + 2) = succ;
  PgTouch(hp, true);
  const std::int32_t hs = MapArea(kFree, succ, 0);
  Wd(hs + 1) = prec;
  PgTouch(hs, true);
  if (Dct(kIadel) == addr) Dct(kIadel) = toSucc ? succ : prec;
}

// Cut the request out of a deleted area found in the ring.
void TakeFromRing(std::int32_t cur, std::int32_t h, std::int64_t len, std::int32_t& l,
                  std::int32_t& index, std::int32_t& iarec) {
  DsState& s = S();
  const std::int64_t a = Wd(h + 4);
  const std::int64_t w = DsAddrWord(cur);
  const std::int64_t r = a - len;
  std::int32_t counter = NextCounter(cur);
  PgFix(h);
  std::int64_t nw = w;
  if (r >= MinRest() && r >= len) {
    if (r >= JLNPAG) {
      if (r % JLNPAG != 0 || w % JLNPAG != 0) Addressing(kAlloc, cur, r);
      // The new area starts a page of its own: it gets its page-map and
      // load-map entries, and its common page becomes the first of an area.
      const std::int64_t k1 = w / JLNPAG;
      const std::int64_t k2 = (w + r) / JLNPAG;
      const std::int32_t fp = Wd(s.ofdba + k1);
      Wd(s.ofdba + k2) = fp == JUNSET ? JUNSET : static_cast<std::int32_t>(fp + (k2 - k1));
      Wd(s.ofcma + k2) = static_cast<std::int32_t>(h + r);
      DsStampPage(static_cast<std::int32_t>((h + r - 1) / JLNPAG), s.timec);
    }
    Wd(h + 4) = static_cast<std::int32_t>(r);
    Wd(h + r - 1) = -cur;
    Dct(kIadel) = cur;
    Dct(kSddir) -= static_cast<std::int32_t>(DsUnitsIn(w + r, len));
    nw = w + r;
    // The place may have held an area of its own before a merge: its
    // counter, kept in that area's head, goes on from there.
    const std::int32_t old = Wd(h + r);
    if (old < 0 && DsAddrWord(-std::int64_t{old}) == nw) counter = NextCounter(-old);
    index = static_cast<std::int32_t>(h + r);
    l = static_cast<std::int32_t>(len);
  } else {
    if (Wd(h + 2) == cur) {
      Dct(kIadel) = -1;
      Dct(kSddir) = Dct(kNddir) = Dct(kMxdel) = 0;
    } else {
      RingRemove(cur, h, true);
      Dct(kIadel) = Wd(h + 2);
      Dct(kSddir) -= static_cast<std::int32_t>(DsUnitsIn(w, a));
      Dct(kNddir) -= 1;
    }
    index = h;
    l = static_cast<std::int32_t>(a);
  }
  iarec = DsAddrOf(nw, counter);
  PgRelease(h, true);
}

}  // namespace

bool DsFreshOnPage(std::int32_t l, DsFreshArea& a) {
  const std::int64_t granule = std::max<std::int64_t>(JNALLO, DsGran());
  const std::int64_t len = AreaLength(l, granule);
  if (len > JLNPAG || (Dct(kIadel) != -1 && len <= Dct(kMxdel))) return false;
  const std::int64_t szdir = DsUsedWords(Dct(kSzdir));
  const std::int64_t pace = szdir < DsCurrentSlot().wpre ? JNALLO : granule;
  const std::int64_t e = szdir + len - 1;
  if (szdir % pace != 0 || szdir % JLNPAG == 0 || szdir / JLNPAG != e / JLNPAG) return false;
  const std::int32_t start = DsSeenPageStart(szdir / JLNPAG);
  if (start == JUNSET) return false;
  const std::int32_t addr = DsAddrOf(szdir, 1);
  const std::int64_t w = DsAddrWord(addr);
  if (w / JLNPAG != szdir / JLNPAG) return false;
  a.l = static_cast<std::int32_t>(WithShortRest(len, e));
  a.index = static_cast<std::int32_t>(start + w % JLNPAG);
  a.iarec = addr;
  a.page = szdir / JLNPAG;
  a.start = start;
  a.szdir = szdir;
  return true;
}

void DsFreshTake(const DsFreshArea& a) {
  // Mapped once, as DSIDAL maps it.
  DsSeenPageCount(1);
  Dct(kSzdir) = static_cast<std::int32_t>(DsWordUnits(DsCurrentSlot(), a.szdir + a.l));
}

void DSIDAL(std::int32_t /*idtab*/, std::int32_t& l, std::int32_t& index, std::int32_t& iarec,
            std::int32_t& istat) {
  DsState& s = S();
  istat = 0;
  iarec = -1;
  index = JUNSET;
  const std::int64_t granule = std::max<std::int64_t>(JNALLO, DsGran());
  std::int64_t len = AreaLength(l, granule);

  // The ring first, unless no area in it can be long enough.
  if (Dct(kIadel) != -1 && len <= Dct(kMxdel)) {
    const std::int32_t start = Dct(kIadel);
    std::int32_t cur = start;
    std::int64_t longest = 0;
    std::int64_t guard = std::int64_t{Dct(kNddir)} + 1;
    do {
      const std::int32_t h = MapArea(kAlloc, cur, 0);
      if (Wd(h) != -cur) Addressing(kAlloc, cur, 0);
      const std::int64_t a = Wd(h + 4);
      longest = std::max(longest, a);
      if (a >= len && (a <= JLNPAG || len > JLNPAG)) {
        TakeFromRing(cur, h, len, l, index, iarec);
        return;
      }
      cur = Wd(h + 2);
      if (--guard < 0) Addressing(kAlloc, cur, 0);
    } while (cur != start);
    Dct(kMxdel) = static_cast<std::int32_t>(longest);
  }

  // Fresh space at the end of the used space.
  // Within the words of a directory copied from the word layout that count
  // a unit a word, the used space ends on a word pair, not on a granule.
  std::int64_t szdir = DsUsedWords(Dct(kSzdir));
  const std::int64_t pace = szdir < s.slot[s.ccdir].wpre ? JNALLO : granule;
  if (szdir % pace != 0) Addressing(kAlloc, szdir, pace);
  std::int64_t e = szdir + len - 1;
  const DsSlot& sl = s.slot[s.ccdir];
  if (len > JLNPAG || szdir % JLNPAG == 0 || szdir / JLNPAG != e / JLNPAG) {
    if (szdir % JLNPAG != 0) {
      // The rest of the page becomes a deleted area.
      const std::int64_t rest = JLNPAG - szdir % JLNPAG;
      const std::int32_t raddr = DsAddrOf(szdir, 1);
      const std::int32_t hr = MapArea(kAlloc, -raddr, 0);
      Wd(hr) = raddr;
      Wd(hr + 4) = static_cast<std::int32_t>(rest);
      Wd(hr + rest - 1) = raddr;
      DSIDLB(hr, raddr);
      szdir += rest;
      Dct(kSzdir) = static_cast<std::int32_t>(DsWordUnits(sl, szdir));
      e = szdir + len - 1;
    }
    if (e >= DsDataWords(sl)) {
      DsReport(DsMsg::RecordTooLarge, kAlloc,
               {static_cast<std::int32_t>(len),
                static_cast<std::int32_t>(std::min<std::int64_t>(DsDataWords(sl), JMXINT))});
      istat = DsStatus(DsMsg::RecordTooLarge);
      return;
    }
    const auto n = static_cast<std::int32_t>((len - 1) / JLNPAG + 1);
    const std::int64_t k = szdir / JLNPAG;
    DsMapCover(k + n, istat);
    if (istat != 0) return;
    std::int32_t idx = 0;
    DSIPAL(1, n, s.ccdir, -1, static_cast<std::int32_t>(k), idx, istat);
    if (istat != 0) return;
    FillWords(&s.cb[static_cast<std::size_t>(idx - 1)], std::int64_t{n} * JLNPAG, JUNSET);
    if (sl.undir >= 1) {
      std::int32_t first = 0;
      DSIFEX(sl.undir, n, 1, first, istat);
      if (istat != 0) {
        DSIPRL(n, 0, idx);
        return;
      }
      Wd(s.ofdba + k) = first;
    }
    Wd(s.ofcma + k) = idx;
    // The pages a few behind the new ones are done with, mostly: the
    // chains of their records' tables link on from the last pages only.
    for (std::int32_t j = 0; j < n; ++j) DsPutBehind(k + j - kBehind);
  }
  // A rest too short for another area of this size goes with it.
  if (len <= JLNPAG) len = WithShortRest(len, e);
  const std::int32_t addr = DsAddrOf(szdir, 1);
  index = MapArea(kAlloc, -addr, static_cast<std::int32_t>(len));
  Dct(kSzdir) = static_cast<std::int32_t>(DsWordUnits(sl, szdir + len));
  iarec = addr;
  l = static_cast<std::int32_t>(len);
}

void DsRoomLeft(std::int64_t& words, bool& wordLayout) {
  const DsState& s = S();
  words = 0;
  wordLayout = false;
  if (s.ccdir < 1) return;
  const DsSlot& sl = s.slot[s.ccdir];
  wordLayout = sl.undir >= 1 && sl.gran == 1;
  // Deleted units of the words counted a unit a word are counted as words.
  const std::int64_t freed = std::int64_t{Dct(kSddir)} * (sl.wpre > 0 ? 1 : sl.gran);
  words = std::max<std::int64_t>(DsDataWords(sl) - DsUsedWords(Dct(kSzdir)) + freed, 0);
}

void DSIDLB(std::int32_t index, std::int32_t iarec) {
  // The areas beside it in its page are met through the page's words, not
  // mapped: a page read in part is read whole first.
  std::int32_t st = 0;
  DsWholePage((index - 1) / JLNPAG, st);
  if (st != 0) DsFileFailed(kFree, st);
  PgFix(index);
  const std::int32_t a = Wd(index + 4);
  // Marked deleted before any merge: merged into the area before it, the
  // area's own head and tail stay inside the merged one, and its address
  // must name no record there.
  Wd(index) = -iarec;
  Wd(std::int64_t{index} + a - 1) = -iarec;
  std::int32_t cur = iarec;
  std::int64_t ci = index;
  std::int64_t clen = a;
  std::int32_t merged = 0;
  if (a <= JLNPAG) {
    const std::int64_t w = DsAddrWord(iarec);
    if (w % JLNPAG != 0) {
      const std::int32_t tail = Wd(ci - 1);
      const std::int64_t pa = std::abs(std::int64_t{tail});
      const std::int64_t pw = DsAddrWord(pa);
      if (pw >= w || pw / JLNPAG != w / JLNPAG) Addressing(kFree, 0, tail);
      const std::int64_t pi = ci - (w - pw);
      if (Wd(pi) != tail) Addressing(kFree, Wd(pi), tail);
      if (tail < 0) {
        RingRemove(static_cast<std::int32_t>(pa), pi, false);
        cur = static_cast<std::int32_t>(pa);
        ci = pi;
        clen += Wd(pi + 4);
        ++merged;
      }
    }
    const std::int64_t end = DsAddrWord(cur) + clen;
    if (end % JLNPAG != 0 && end < DsUsedWords(Dct(kSzdir))) {
      const std::int64_t ni = ci + clen;
      const std::int32_t head = Wd(ni);
      if (DsAddrWord(head) != end) Addressing(kFree, head, DsAddrOf(end, 0));
      if (head < 0) {
        RingRemove(-head, ni, false);
        clen += Wd(ni + 4);
        ++merged;
      }
    }
  }
  if (Dct(kIadel) == -1) {
    Wd(ci + 1) = cur;
    Wd(ci + 2) = cur;
  } else {
    const std::int32_t d = Dct(kIadel);
    const std::int32_t hd = MapArea(kFree, d, 0);
    const std::int32_t succ = Wd(hd + 2);
    Wd(ci + 1) = d;
    Wd(ci + 2) = succ;
    Wd(hd + 2) = cur;
    PgTouch(hd, true);
    const std::int32_t hs = MapArea(kFree, succ, 0);
    Wd(hs + 1) = cur;
    PgTouch(hs, true);
  }
  Dct(kIadel) = cur;
  Wd(ci) = -cur;
  Wd(ci + 4) = static_cast<std::int32_t>(clen);
  Wd(ci + clen - 1) = -cur;
  Dct(kSddir) += static_cast<std::int32_t>(DsUnitsIn(DsAddrWord(iarec), a));
  Dct(kNddir) += 1 - merged;
  Dct(kMxdel) = static_cast<std::int32_t>(std::max<std::int64_t>(Dct(kMxdel), clen));
  PgRelease(index, true);
}

}  // namespace ds
