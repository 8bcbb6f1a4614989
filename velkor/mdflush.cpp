// Flush of an MD-file (FLSH02) and write-back of the whole buffer pool
// (CLOS02).
//
// After FLSH02 the written length in the file's identification record and
// the account saved at ISAV match the control block and the account array,
// and every buffer of the file is clean (still pooled).  After CLOS02 no
// buffer holds a block: each is zero and in the free chain, and the hashing
// table is empty.  Neither closes a file.
#include <algorithm>
#include <array>
#include <vector>

#include "velkor/acctwords.h"
#include "velkor/cdarray.h"
#include "velkor/ctlrec.h"
#include "velkor/line.h"
#include "velkor/mdfile.h"
#include "velkor/pool.h"
#include "velkor/velkor.h"
#include "velkor/vkfile.h"

namespace velkor {

using namespace pool;

namespace {

constexpr std::int64_t kFileModulus = std::int64_t{1} << 30;
constexpr std::int64_t kFlushOp = 6;
// The account's save position lies outside the file's control area.
constexpr std::int64_t kSaveOutside = -3;

bool Traced() { return vk.IPSWCD > 0 || vk.IPSWMD > 0; }

void Leaving(std::string_view routine) {
  if (!Traced()) return;
  PrintBlank();
  Print(Line().blanks(5).text("LEAVING ").text(routine));
}

// Finish the outstanding transfer of buffer b of the file ending at P.
// 0, or the error flag after the report (`close` picks CLOS02's lines).
std::int64_t FinishTransfer(std::int64_t P, std::int64_t b, bool close, std::int64_t count) {
  std::int64_t st = ICHK00(Unit(P), Indu(P));
  bool waiting = false;
  if (st >= 0) {
    waiting = true;
    st = IWAT00(Unit(P));
  }
  if (st < 0) {
    std::int64_t flag = waiting ? -12 : -11;
    if (st == -7) {
      flag = -7;
      if (close) PrintBlank();
      Print(close ? "     Unable to extend file when writing." : "     Unable to extend file size.");
      Print(Line().blanks(5).text("Buffer index").i(b, 8).text(" File address").i(C(b), 12)
                .text(" MRC").i(Mrc(P), 12));
      HOOK00();
    } else if (!waiting) {
      if (!close) PrintBlank();
      Print(Line().blanks(5).text("ERROR RETURN FROM ICHK00. IST:").i(st, 4)
                .blanks(close ? 0 : 5).text(close ? " UNIT:" : " INDX:").i(Unit(P), 10)
                .text(" INDT:").i(Indu(P), 10));
      if (close)
        Print(Line().blanks(5).text("NID:").i(count, 10).text(" NB:").i(vk.NBUF, 10)
                  .text(" LAD:").i(b, 10).text(" IX:").i(P, 10));
    } else {
      if (!close) PrintBlank();
      Print(Line().blanks(5).text("ERROR RETURN FROM IWAT00: IST=").i(st, 4)
                .blanks(close ? 0 : 5).text(" INDX=").i(Unit(P), 10));
    }
    return flag;
  }
  TransferEnded(P, b, true);
  return 0;
}

// Write the block of buffer L to the file ending at P; the words written.
std::int64_t WriteBack(std::int64_t P, std::int64_t L) {
  Trace(2, P, vk.NWR, C(L), 0, L, kFlushOp);
  return IOUT00(Unit(P), vk.NWR, Words(L + 3, vk.NWR), C(L), Indu(P));
}

class Flush {
 public:
  explicit Flush(std::int64_t IFILE) : ifile_(IFILE) {}
  void Run();

 private:
  std::int64_t Fail(std::int64_t code) {
    vk.IERR = code;
    ErrorReturn("FLSH02", code, 3, true);
    return code;
  }
  std::int64_t File(std::int64_t n);
  void Ident(std::int64_t n, std::int64_t& fileNspi);
  void SaveAccount(std::int64_t n, std::int64_t fileNspi);

  std::int64_t ifile_;
  bool quiet_ = false;  // the routine ends without its LEAVING line
};

// Bring the written length in the identification record up to date; the
// file's integer data type comes back in fileNspi.
void Flush::Ident(std::int64_t n, std::int64_t& fileNspi) {
  const std::int64_t R = kBlockLen * n;
  const std::int64_t nspi = ctl::LibraryNspi();
  std::array<std::int32_t, 6> head{};
  std::int64_t pos = 1;
  if (!ctl::Get(n, pos, head)) return;
  const std::int64_t nw = head[0] % 256;
  if (nw <= 0 || nw > 4 || head[1] == 0) return;
  const std::int64_t L = head[static_cast<std::size_t>(nw)];
  std::array<std::int32_t, 10> rec{};
  const std::int64_t take = std::clamp<std::int64_t>(L, 1, 10);
  pos = nw + 1;
  if (!ctl::Get(n, pos, std::span<std::int32_t>(rec).first(static_cast<std::size_t>(take)))) return;
  const std::int64_t word4 = take >= 4 ? rec[3] : 0;
  fileNspi = take >= 4 ? word4 : 1;
  if (L <= 4 || word4 != 2) {
    pos = nw + 2;
    const std::array<std::int32_t, 1> w{ctl::Low(Mrc(R) * nspi)};
    ctl::Put(n, pos, w);
  } else {
    pos = nw + 5;
    ctl::PutInteger(n, pos, Mrc(R), 2);
  }
}

void Flush::SaveAccount(std::int64_t n, std::int64_t fileNspi) {
  if (vk.NCDF == 0 || !acct::Present() || n > vk.nmdfStartup) return;
  if (acct::Get(acct::At(n, 1)) < 2) return;
  std::array<std::int64_t, 10> a{};
  std::int64_t ip = acct::At(n, 1);
  NCDR01(acct::kArray, ip, 10, a);
  if (Sticky()) return;
  std::int64_t pos = a[1];
  if (pos < 1) return;
  // The account is saved in the control area only, never over data.
  if (!ctl::InArea(pos, 10 * (fileNspi >= 2 ? 2 : 1))) {
    Fail(kSaveOutside);
    return;
  }
  const std::int64_t N = ctl::LibraryNspi();
  if (fileNspi == 1 && N == 2) {
    for (const std::size_t k : {2u, 3u, 4u, 5u, 6u}) a[k] = a[k] * N - N + 1;
    for (const std::int64_t v : a) ctl::PutInteger(n, pos, v, 1);
    return;
  }
  ctl::PutAccount(n, pos, a, fileNspi >= 2 ? 2 : 1);
}

// Flush file n; the next file of its extension chain (0: none), or the
// negative error flag.
std::int64_t Flush::File(std::int64_t n) {
  if (n > vk.NMDF) return Fail(-1);
  const std::int64_t R = kBlockLen * n;
  Trace(6, R, 0, 0, 0, 0, kFlushOp);
  if (Word(R, 14) == 0) return 0;
  // A file that may only be read keeps its control records as they are.
  const bool writable = Word(R, 14) > 0;
  std::int64_t fileNspi = 1;
  if (writable && Word(R, 13) > 0) Ident(n, fileNspi);
  if (writable) SaveAccount(n, fileNspi);
  if (Sticky()) return vk.IERR;
  const std::int64_t t = Outstanding(R);
  if (t < 0) {
    const std::int64_t st = FinishTransfer(R, -t, false, 0);
    if (st < 0) return Fail(st);
  }
  std::int64_t seen = 0;
  for (std::int64_t L = C(R - 1); L != R && L > 0; L = C(L - 1)) {
    if (++seen > vk.NBUF) {
      vk.IERR = -2;
      Print(Line().blanks(5).text("ERROR RETURN FROM FLSH02 ERROR FLAG:").i(-2, 4));
      Print(Line().blanks(5).text("CHAIN OF BUFFERS IS LINKED IN LOOP. N:").i(seen, 8));
      HOOK00();
      quiet_ = true;
      return -2;
    }
    if (C(L + 1) <= 0) continue;
    if (WriteBack(R, L) != vk.NWR) return Fail(-2);
    if (vk.IPSWMD != 0) IBST02(C(L + 1), -R, 1);
    C(L + 1) = -R;
  }
  IFLU00(Unit(R));
  const std::int64_t link = Word(R, 8);
  if (link <= 0) return 0;
  const std::int64_t next = link / kBlockLen;
  if (next <= 0) return Fail(-1);
  return next;
}

void Flush::Run() {
  if (Sticky()) return;
  if (Traced()) {
    PrintBlank();
    Print(Line().blanks(5).text("ENTERING FLSH02"));
  }
  vk.trKind = kFlushOp;
  std::int64_t n = ifile_ % kFileModulus;
  if (n <= 0) {
    Fail(-1);
    return Leaving("FLSH02");
  }
  for (std::int64_t hops = 0; n > 0 && hops < kMaxFileNumbers; ++hops) {
    n = File(n);
    if (quiet_) return;
  }
  Leaving("FLSH02");
}

// Every buffer of the pool, main area first.
std::vector<std::int64_t> PoolBuffers() {
  const std::int64_t length = vk.NWR + 5;
  const std::int64_t F = vk.IXHASH > 0 ? C(vk.IXHASH) : 0;
  const std::int64_t E = F > 0 ? (vk.extLast - F + 1) / length : 0;
  const std::int64_t extended = E >= 3 && vk.NBUF > E ? E : 0;
  std::vector<std::int64_t> out;
  for (std::int64_t j = 0; j < vk.NBUF - extended; ++j) out.push_back(vk.nextBlock + j * length);
  for (std::int64_t j = 0; j < extended; ++j) out.push_back(F + j * length);
  return out;
}

}  // namespace

void FLSH02(std::int64_t IFILE) { Flush(IFILE).Run(); }

void CLOS02() {
  if (Sticky()) return;
  if (Traced()) {
    PrintBlank();
    Print("     ENTERING CLOS02");
  }
  vk.trKind = kFlushOp;
  const std::int64_t H = vk.IXHASH;
  const auto fail = [](std::int64_t code) {
    vk.IERR = code;
    ErrorReturn("CLOS02", code, 3, false, 1);
    Leaving("CLOS02");
  };
  if (H <= 0) return Leaving("CLOS02");
  std::int64_t count = 0;
  for (const std::int64_t L : PoolBuffers()) {
    ++count;
    const std::int64_t state = C(L + 1);
    if (state != 0) {
      const std::int64_t P = Abs(state);
      if (!BlockInArray(P - (kBlockLen - 1))) return fail(-1);
      if (Outstanding(P) < 0) {
        const std::int64_t st = FinishTransfer(P, -Outstanding(P), true, count);
        if (st < 0) return fail(st);
      }
      if (C(L + 1) > 0) {
        if (WriteBack(P, L) != vk.NWR) return fail(-1);
        if (vk.IPSWMD != 0) IBST02(C(L + 1), 0, 1);
      } else if (vk.IPSWMD != 0) {
        IBST02(C(L + 1), 0, 1);
      }
    }
    if (Linked(L)) Unlink(L);
    LinkFront(H, L);
    C(L) = C(L + 1) = C(L + 2) = 0;
    std::fill_n(Words(L + 3, vk.NWR).begin(), vk.NWR, 0);
  }
  // No block is pooled any more.
  HashClear();
  vk.NUSE = 1;
  const std::int64_t first = C(H - 1);
  if (first != H) std::fill_n(Words(first + 3, vk.NWR).begin(), vk.NWR, 0);
  Leaving("CLOS02");
}

}  // namespace velkor
