// Set-up, restart and dump of the allocation accounts, and the CD-array
// pointer table: IACD03 hands out stretches from the first free element of
// a CD-array, RECD03 gives back the last one, NFCD03 tells the room left.
#include <algorithm>
#include <array>
#include <vector>

#include "velkor/account.h"
#include "velkor/acctwords.h"
#include "velkor/cdarray.h"
#include "velkor/line.h"
#include "velkor/velkor.h"
#include "velkor/vkfile.h"

namespace velkor {

using namespace acct;

namespace {

std::int64_t Element(std::span<const std::int64_t> a, std::int64_t k) {
  return k >= 1 && k <= static_cast<std::int64_t>(a.size()) ? a[static_cast<std::size_t>(k - 1)]
                                                             : 0;
}

// Write `count` copies of `value` from IP on, ten words at a time.
void Repeat(std::int64_t& IP, std::int64_t count, std::int64_t value) {
  std::array<std::int64_t, 10> w;
  w.fill(value);
  while (count > 0 && !Sticky()) {
    const std::int64_t n = std::min<std::int64_t>(count, 10);
    NCDW01(kArray, IP, n, std::span<const std::int64_t>(w).first(static_cast<std::size_t>(n)));
    count -= n;
  }
}

void AccountFailure(std::string_view name) {
  vk.IERR = -1;
  ErrorReturn(name, -1, 3, true);
}

}  // namespace

void ALOP03(std::int64_t NWR, std::span<const std::int64_t> FLAGS,
            std::span<const std::int64_t> LIMITS) {
  // Without CD-array 10 there is no account array to write.
  if (Sticky() || !Present()) return;
  const std::int64_t M = vk.nmdfStartup;
  const std::int64_t B = NWR - 3;
  if (B <= 0) return AccountFailure("ALOP03");
  const std::int64_t T = 10 * M + 11;
  const std::int64_t P0 = ((vk.NCDA + 10 * M + 9) / B + 1) * B + 1;
  std::int64_t ip = 1;
  const std::array<std::int64_t, 10> header{NWR, B, 0, 0, 0, 0, 0, 0, 0, T};
  NCDW01(kArray, ip, 10, header);
  std::int64_t next = P0;
  for (std::int64_t k = 1; k <= M; ++k) {
    const bool account = Element(FLAGS, k) > 0;
    const std::array<std::int64_t, 10> words{
        account ? 1 : 0, 0, 0, 0, NWR + 1, Element(LIMITS, k) + 1, NWR + 1, account ? next : 0,
        0, 0};
    if (account) next += B;
    NCDW01(kArray, ip, 10, words);
  }
  Repeat(ip, vk.NCDA, 1);
  ip = P0;
  Repeat(ip, next - P0, 0);
  Put(T + 9, next);
  if (vk.IERR < 0) return AccountFailure("ALOP03");
  if (vk.IPSWAL < 0) return;
  Print(Line().blanks(5).text("ALLOCATION ACCOUNT OPENED FOR").i(vk.NCDA, 4).text(" CD-ARRAYS"));
  for (std::int64_t k = 1; k <= M; ++k)
    if (Element(FLAGS, k) > 0)
      Print(Line().blanks(5).text("ALLOCATION ACCOUNT OPENED FOR MD-FILE NO.").i(k, 4));
}

void ALRE03(std::int64_t NWR, std::span<const std::int64_t> FLAGS,
            std::span<const std::int64_t> LIMITS) {
  if (Sticky() || !Present()) return;
  const std::int64_t M = vk.nmdfStartup;
  Put(2, NWR - 3);
  for (std::int64_t k = 1; k <= M && !Sticky(); ++k) {
    if (Element(LIMITS, k) <= 0 || Element(FLAGS, k) <= 0) continue;
    std::int64_t prec = MDPR02(k);
    if (prec == 0) prec = 1;
    Put(At(k, kLimit), Element(LIMITS, k) / prec + 1);
  }
  if (vk.IERR < 0) return AccountFailure("ALRE03");
  if (vk.IPSWAL < 0) return;
  for (std::int64_t k = 1; k <= M; ++k)
    if (Element(FLAGS, k) > 0)
      Print(Line().blanks(5).text("ALLOCATION ACCOUNT MODIFIED FOR MD-FILE NO.").i(k, 4));
}

void ALDU03(std::int64_t IFILE) {
  PrintBlank();
  Print(Line().blanks(1).text("Dump of allocation account of file").i(IFILE, 3));
  if (Sticky()) {
    PrintBlank();
    Print(Line().blanks(5).text("Dump is prohibited by the error flag"));
    return;
  }
  // A number outside the files of the start-up has no account.
  if (IFILE < 1 || IFILE > vk.nmdfStartup) return;
  if (!Present() || Get(At(IFILE, kState)) <= 0) {
    if (Sticky()) return;
    PrintBlank();
    Print(Line().blanks(5).text("This is a Non-Allocation file"));
    return;
  }
  std::array<std::int64_t, 7> w{};  // ISAV ... IPRFI
  std::int64_t ip = At(IFILE, kIsav);
  NCDR01(kArray, ip, 7, w);
  if (Sticky()) return;
  const std::int64_t ipsl1 = w[1], ipsl2 = w[2];
  Print(Line().blanks(5).text("Main parameters:").text(" ISAV=").i(w[0], 6).text(" IPSL1=")
            .i(ipsl1, 15).text(" IPSL2=").i(ipsl2, 15));
  Print(Line().blanks(33).text(" IPL1 =").i(w[3], 15).text(" IPL2 =").i(w[4], 15));
  Print(Line().blanks(21).text(" IPLU=").i(w[5], 6).text(" IPRFI=").i(w[6], 12));
  PrintBlank();
  Print(Line().blanks(5).text("Internal free areas:   START      LENGTH    DISTANCE"));
  std::int64_t total = ipsl2 - ipsl1;
  if (total > 0) Print(Line().blanks(21).i(ipsl1, 12).i(total, 12));
  const std::int64_t B = Get(2);
  std::int64_t areas = 0, empty = 0, previous = 0;
  bool entries = false;
  std::int64_t P = w[6];
  for (std::int64_t blocks = 0; P > 0 && blocks < MaxBlocks() && !Sticky(); ++blocks) {
    const std::int64_t n = Entries(Get(P + 1), B);
    if (n > 0) entries = true;
    std::vector<std::int64_t> pairs(static_cast<std::size_t>(2 * n));
    std::int64_t at = P + 2;
    for (std::size_t j = 0; j < pairs.size(); j += 10) {
      const std::size_t m = std::min<std::size_t>(10, pairs.size() - j);
      NCDR01(kArray, at, static_cast<std::int64_t>(m), std::span(pairs).subspan(j, m));
    }
    if (Sticky()) return;
    for (std::size_t j = 0; j < pairs.size(); j += 2) {
      const std::int64_t start = pairs[j], end = pairs[j + 1];
      const std::int64_t length = end - start;
      if (length > 0) {
        ++areas;
        total += length;
        if (areas < 1000 || vk.IPSWAL >= 3)
          Print(Line().blanks(21).i(start, 12).i(length, 12).i(start - previous, 12));
      } else {
        ++empty;
      }
      previous = end;
    }
    P = Get(P);
  }
  if (Sticky()) return;
  if (!entries) {
    Print(Line().blanks(26).text("None"));
    return;
  }
  PrintBlank();
  Print(Line().blanks(5).text("Internal free areas total length:").i(total, 10).blanks(3)
            .text("Number of empty entries").i(empty, 6));
}

// ---- CD-array space ---------------------------------------------------------

std::int64_t NFCD03(std::int64_t IARR, std::int64_t IP) {
  if (vk.cdFile <= 0 || IARR < 1 || IARR > vk.NCDA || vk.NWR <= 0) return 0;
  const std::int64_t Lmax = C(vk.cdFile - 4);
  const std::int64_t E = C(vk.cdFile);
  const std::int64_t EA = C(vk.cdFile + kCdPacketLen * IARR);
  return (Lmax - E - 1) / vk.NWR * (vk.NWR - 3) + (EA + 1 - IP);
}

std::int64_t IACD03(std::int64_t IARR, std::int64_t NW) {
  if (Sticky()) return vk.iacdLast;
  const auto entering = [&] {
    PrintBlank();
    Print(Line().blanks(5).text("ENTERING IACD03 : IARR=").i(IARR, 6).text(" NW=").i(NW, 6));
  };
  const auto leaving = [&](std::int64_t ip) {
    PrintBlank();
    Print(Line().blanks(5).text("LEAVING IACD03 : IP=").i(ip, 6));
  };
  const auto fail = [&](std::int64_t code, std::int64_t result) {
    vk.IERR = code;
    ErrorReturn("IACD03", code, 3, true);
    entering();
    if (vk.IPSWAL >= 3) leaving(result);
    return vk.iacdLast = result;
  };
  if (vk.IPSWAL >= 3) entering();
  if (IARR > vk.NCDA || IARR <= 0 || NW < 0) return fail(-2, vk.iacdLast);
  const std::int64_t T = Get(10);
  const std::int64_t entry = T + IARR - 1;
  std::int64_t F = Sticky() ? 0 : Get(entry);
  if (vk.IERR < 0) return fail(-1, F);
  if (NW > 0) {
    if (F <= 0) {
      vk.IERR = 2;
      entering();
      PrintBlank();
      PrintBlank();
      PrintBlank();
      Print(Line(" *** WARNING FROM IACD03 ***").text(" FLAG =").i(2, 3)
                .text(" ALLOCATION POINTER IS NEGATIVE.").text(" IP=").i(F, 6));
      F = 1;
      vk.IERR = 0;
      leaving(1);
    }
    if (NFCD03(IARR, F) < NW) return fail(-3, F);
    Put(entry, F + NW);
    if (vk.IERR < 0) return fail(-1, F);
  }
  if (vk.IPSWAL >= 3) leaving(F);
  return vk.iacdLast = F;
}

void RECD03(std::int64_t IARR, std::int64_t IP, std::int64_t NW) {
  if (Sticky()) return;
  const auto entering = [&] {
    PrintBlank();
    Print(Line().blanks(5).text("ENTERING RECD03 : IARR=").i(IARR, 6).text(" IP=").i(IP, 6)
              .text(" NW=").i(NW, 6));
  };
  const auto leaving = [] {
    PrintBlank();
    Print(Line().blanks(5).text("LEAVING RECD03"));
  };
  const auto fail = [&](std::int64_t code, std::int64_t F) {
    vk.IERR = code;
    ErrorReturn("RECD03", code, 3, true);
    entering();
    if (code == -3) {
      PrintBlank();
      Print(Line().blanks(5).text("FIRST FREE ELEMENT IN CD-ARRAY:").i(F, 6));
    }
    if (vk.IPSWAL >= 3) leaving();
  };
  if (vk.IPSWAL >= 3) entering();
  if (IARR > vk.NCDA || IARR <= 0 || IP <= 0 || NW <= 0) return fail(-2, 0);
  const std::int64_t entry = Get(10) + IARR - 1;
  const std::int64_t F = Sticky() ? 0 : Get(entry);
  if (vk.IERR < 0) return fail(-1, F);
  if (IP + NW > F) return fail(-3, F);
  if (IP + NW == F) Put(entry, IP);
  if (vk.IERR < 0) return fail(-1, F);
  if (vk.IPSWAL >= 3) leaving();
}

}  // namespace velkor
