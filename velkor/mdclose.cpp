// Close of MD-files (see dhs.h).
//
// One file: FLSH02 brings the written length and the account up to date in
// the file and writes its modified buffers; then every buffer of the file's
// chain goes back to the free chain and out of the hashing table, the file
// is closed and its control block left in the closed state (limit and
// written length 0, an empty chain), and the same is done for each file of
// its extension chain.  All files (0): every open file is flushed, the whole
// pool written back and emptied (CLOS02), every file closed, and then the
// master file and the CD-file.
#include <cstdint>

#include "velkor/dhs.h"
#include "velkor/line.h"
#include "velkor/mdfile.h"
#include "velkor/pool.h"
#include "velkor/velkor.h"
#include "velkor/vkfile.h"

namespace velkor {

using namespace pool;

namespace {

constexpr std::int64_t kFileModulus = std::int64_t{1} << 30;

enum Macl02Status : std::int64_t {
  kNotOpen = 209,
  kWrongFile = -201,
  kLoop = -204,
  kHashing = -255,
};

void Leaving(std::int64_t nw) {
  if (vk.IPSWMD <= 0) return;
  PrintBlank();
  Print(Line().blanks(5).text("LEAVING MACL02 : NW=").i(nw, 8));
}

void Fail(std::int64_t code) {
  vk.IERR = code;
  ErrorReturn("MACL02", code, 5, true);
}

bool IsOpen(std::int64_t R) { return Word(R, 14) != 0; }

// The control block of a closed file: no limit, no written length, an
// empty buffer chain.
void MarkClosed(std::int64_t R) {
  for (std::int64_t k = 10; k <= 15; ++k) Word(R, k) = 0;
  Word(R, 16) = R;
  Word(R, 17) = R;
  Mrc(R) = 0;
}

// The words shown as NW on the leaving line.
std::int64_t Shown(std::int64_t R) {
  if (Word(R, 13) < 0) return 0;
  if (Word(R, 14) < 0) return -1;
  return Mrc(R);
}

// Every buffer of the chain of the file ending at R goes to the free chain
// and out of the hashing table; false after an error report.
bool DropBuffers(std::int64_t R) {
  const std::int64_t H = vk.IXHASH;
  if (H <= 0) return true;
  std::int64_t count = 0;
  for (std::int64_t b = C(R - 1); b != R && b > 0;) {
    const std::int64_t next = C(b - 1);
    if (++count > vk.NBUF) {
      Print(Line().blanks(5).text("CHAIN OF BUFFERS IS LINKED IN LOOP. N:").i(count, 8));
      Fail(kLoop);
      return false;
    }
    Unlink(b);
    LinkBack(H, b);
    if (!HashRemove(R, C(b), b)) {
      const std::int64_t slot = HashEntry(R, C(b));
      const std::int64_t index = (R + C(b)) % HashSize();
      Print(Line().text(" MACL02 Undetected error in hashing table.").text("        Hash value")
                .i(R + C(b), 8));
      Print(Line(Line("        Hash table index").padded(26)).i(index, 8));
      Print(Line(Line("        Hash table entry L").padded(26)).i(slot, 8));
      Print(Line(Line("        Buffer index   LAD").padded(26)).i(b, 8));
      Print(Line("        NRBUF=").i(vk.NBUF, 8));
      Print(Line(Line("        Record address").padded(22)).i(C(b), 12));
      IOTR00(3);
      HCHK02();
      HOOK00();
      Fail(kHashing);
      return false;
    }
    C(b) = C(b + 1) = C(b + 2) = 0;
    b = next;
  }
  C(R - 2) = C(R - 1) = R;
  return true;
}

void CloseFile(std::int64_t R) {
  ICLS00(Word(R, 15));
  MarkClosed(R);
}

void CloseOne(std::int64_t f) {
  if (f < 0 || f > vk.NMDF) {
    Print(Line(" *** FILE NUMBER IS WRONG").i(f, 8).text(" MAXIMUM").i(vk.NMDF, 8));
    Fail(kWrongFile);
    return Leaving(0);
  }
  std::int64_t R = kBlockLen * f;
  if (!IsOpen(R)) {
    vk.IERR = kNotOpen;
    if (vk.IPSWMD >= 0) {
      Print(Line(" *** MD-FILE").i(f, 5).text(" IS NOT OPEN."));
      Print(Line().blanks(5).text("NIPREA").i(Word(R, 3), 4).text(" MRC").i(Mrc(R), 12)
                .text(" KMAX").i(Word(R, 14), 12));
    }
    Mrc(R) = 0;
    return Leaving(0);
  }
  FLSH02(f);
  if (Sticky()) {
    ErrorReturn("MACL02", vk.IERR, 5, true);
    return Leaving(0);
  }
  std::int64_t nw = 0;
  for (std::int64_t hops = 0; hops < kMaxFileNumbers; ++hops) {
    if (!DropBuffers(R)) return Leaving(nw);
    nw = Shown(R);
    const std::int64_t link = Word(R, 8);
    CloseFile(R);
    if (link <= 0) break;
    Word(R, 8) = -link;
    R = (link / kBlockLen) * kBlockLen;
    if (R <= 0 || !BlockInArray(Indu(R)) || !IsOpen(R)) break;
  }
  Leaving(nw);
}

void CloseAll() {
  std::int64_t nw = 0;
  for (std::int64_t f = 1; f <= vk.NMDF; ++f) {
    const std::int64_t R = kBlockLen * f;
    if (Word(R, 14) > 0 && Word(R, 13) >= 0) FLSH02(f);
  }
  CLOS02();
  for (std::int64_t f = 1; f <= vk.NMDF; ++f) {
    const std::int64_t R = kBlockLen * f;
    if (IsOpen(R)) {
      nw = Shown(R);
      CloseFile(R);
    }
    Mrc(R) = 0;
  }
  if (vk.NCDF == 2) {
    for (const std::int64_t P : {vk.cdMaster, vk.cdFile})
      if (P > 0) ICLS00(Indu(P));
  }
  Leaving(nw);
}

}  // namespace

void MACL02(std::int64_t IFIL) {
  // The close runs even while an earlier transfer's error stands, so that
  // the windup after a failure still writes the files' buffers; a close
  // that succeeds leaves the status as it found it.
  const std::int64_t before = vk.IERR;
  vk.IERR = 0;
  const std::int64_t f = IFIL % kFileModulus;
  if (vk.IPSWMD > 2) {
    PrintBlank();
    Print(Line().blanks(5).text("ENTERING MACL02 : IFIL=").i(f, 5));
  }
  if (f == 0) CloseAll();
  else CloseOne(f);
  if (vk.IERR == 0) vk.IERR = before;
}

}  // namespace velkor
