// Word transfers of direct-access files and the small file controls.
//
// IOUT00/IINP00 move whole sectors between memory and a file opened by
// ICAT00 (ReadPart reads words anywhere in it) and keep the control
// block's bookkeeping:
//   * word 0, the physical length L: a write beyond L raises it; when L is
//     unknown (negative, -L meaning "at least L") every transfer beyond |L|
//     makes it -(end of that transfer); reads never shrink it;
//   * word 5 of the counting block: while not negative it adds up the words
//     moved, for ICHK00 to take.
// A write of a count that is not a whole number of sectors is completed
// with zero words; nothing beyond the caller's array is ever read.
#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "platform/fio/fio.h"
#include "velkor/cio.h"
#include "velkor/line.h"
#include "velkor/velkor.h"
#include "velkor/vkfile.h"

namespace velkor {

namespace fio = platform::fio;

namespace {

constexpr int kNoSpace = 28;  // ENOSPC

std::int64_t Abs(std::int64_t v) { return v < 0 ? -v : v; }

[[gnu::cold]] void ArgumentError(bool write, const std::string& message) {
  Print(write ? " ** ERROR ** : Error detected in IOUT00 "
              : " ** ERROR ** : Error detected in IOUT00( module IINP00) ");
  CMSG00(message);
  PageLine(Starred(message));
}

[[gnu::cold]] std::int64_t TransferError(bool write, std::int64_t n, std::int64_t fd, std::int64_t pos,
                           std::int64_t count, std::int64_t err) {
  Line m;
  if (write)
    m.blanks(5).text("Error status from direct access CIO write:").i(n, 5).text(" File").i(fd, 10);
  else
    m.blanks(5).text("Error status from direct access CIO read:").i(n, 5).text(" File").i(fd, 5);
  m.text(" Pointer").i(pos, 15).text(" Length").i(count, 10).text(" Errno:").i(err, 10);
  const std::string message = m.padded(kMsgLine);
  Print(write ? " *** ERROR ***  Error detected in IOUT00 "
              : " *** ERROR ***  Error detected in IOUT00( module IINP00) ");
  CMSG00(message);
  PageLine(Starred(message));
  LogAndPage(ErrnoLine(static_cast<int>(err)));
  if (write && err != 0) CioTellWriteFailure(fd, err);
  if (err == kNoSpace) {
    vk.IERR = -7;
    return -7;
  }
  if (write && n == 0 && err == 0) return -100;
  return n;
}

// The bookkeeping of n words moved at pos: the transfer count of INDC and
// the physical length of INDU.
void Moved(bool write, std::int64_t indu, std::int64_t indc, std::int64_t pos, std::int64_t n) {
  const std::int64_t L = C(indu);
  indc = Abs(indc);
  if (BlockInArray(indc) && C(indc + 5) >= 0) C(indc + 5) += n;
  if (L >= 0) {
    if (write && pos + n > L) C(indu) = pos + n;
  } else if (pos + n > -L) {
    C(indu) = -(pos + n);
  }
}

// An open direct-access file's block: its sector length, or 0.
std::int64_t DirectSector(std::int64_t indu) {
  if (!BlockInArray(indu) || C(indu + 4) != 2 || C(indu + 3) <= 0) return 0;
  return C(indu + 3);
}

// The checks shared by both directions: the file's sector length, or the
// status to return after the message (-1 refused, 0 no words).
std::int64_t Checked(bool write, std::int64_t indu, std::int64_t nw, std::int64_t pos) {
  if (indu == 0) {
    ArgumentError(write, Line("     INDU equal 0 ").i(indu, 10).padded(kMsgLine));
    return -1;
  }
  if (DirectSector(indu) == 0) {
    ArgumentError(write, Line("     INDU is not an open direct access file ").i(indu, 10)
                             .padded(kMsgLine));
    return -1;
  }
  const std::int64_t sector = C(indu + 3);
  if (pos < 0 || Remainder(pos, sector) != 0) {
    ArgumentError(write, Line("     Transfer address not at start of sector : ").i(pos, 10)
                             .padded(kMsgLine));
    return -1;
  }
  if (nw <= 0) {
    ArgumentError(write, Line("     Warning: Called with zero words").padded(kMsgLine));
    return 0;
  }
  return sector;
}

// The result of a transfer that moved n words of `count`: n with the
// bookkeeping done, or the failure's status after its report.
std::int64_t Result(bool write, std::int64_t indu, std::int64_t indc, std::int64_t fd,
                    std::int64_t pos, std::int64_t count, std::int64_t err, std::int64_t n) {
  if (n < 0 || (write && n == 0)) return TransferError(write, n, fd, pos, count, err);
  Moved(write, indu, indc, pos, n);
  return n;
}

std::int64_t Write(std::int64_t indu, std::int64_t nw, std::int64_t sector,
                   std::span<const std::int64_t> out, std::int64_t pos, std::int64_t indc) {
  const std::int64_t fd = C(indu + 6);
  const std::int64_t count = (nw + sector - 1) / sector * sector;
  std::int64_t err = 0;
  std::int64_t n = 0;
  const std::size_t have = std::min(out.size(), static_cast<std::size_t>(nw));
  if (static_cast<std::int64_t>(have) == count) {
    CioWrite(fd, pos, out.first(have), err, n);
  } else {
    std::vector<std::int64_t> sectors(static_cast<std::size_t>(count), 0);
    std::copy_n(out.begin(), have, sectors.begin());
    CioWrite(fd, pos, sectors, err, n);
  }
  return Result(true, indu, indc, fd, pos, count, err, n);
}

// A read goes from here straight to the positioned read into the caller's
// array: it is the path of every block that the pool does not keep.
std::int64_t Read(std::int64_t indu, std::int64_t nw, std::span<std::int64_t> in,
                  std::int64_t pos, std::int64_t indc) {
  const std::int64_t L = C(indu);
  const std::int64_t fd = C(indu + 6);
  std::int64_t count = std::min(nw, static_cast<std::int64_t>(in.size()));
  // Nothing is read beyond a known physical length (pos and L are not
  // negative here, so the difference cannot overflow).
  if (L >= 0 && count > L - pos) {
    count = L - pos;
    if (count <= 0) return -3;
  }
  std::int64_t err = 0;
  std::int64_t n = 0;
  CioRead(fd, pos, in.first(static_cast<std::size_t>(count)), err, n);
  if (n == 0 && err == 0) return -3;
  return Result(false, indu, indc, fd, pos, count, err, n);
}

}  // namespace

std::int64_t IOUT00(std::int64_t INDU, std::int64_t NW, std::span<const std::int64_t> data,
                    std::int64_t POS, std::int64_t INDC) {
  const std::int64_t indu = Abs(INDU);
  const std::int64_t sector = Checked(true, indu, NW, POS);
  return sector <= 0 ? sector : Write(indu, NW, sector, data, POS, INDC);
}

std::int64_t IINP00(std::int64_t INDU, std::int64_t NW, std::span<std::int64_t> data,
                    std::int64_t POS, std::int64_t INDC) {
  const std::int64_t indu = Abs(INDU);
  const std::int64_t sector = Checked(false, indu, NW, POS);
  return sector <= 0 ? sector : Read(indu, NW, data, POS, INDC);
}

std::int64_t ReadPart(std::int64_t INDU, std::int64_t NW, std::span<std::int64_t> data,
                      std::int64_t POS, std::int64_t INDC) {
  const std::int64_t indu = Abs(INDU);
  const std::int64_t sector = DirectSector(indu);
  if (sector == 0 || POS < 0 || NW <= 0) return -1;
  return Read(indu, NW, data, POS, INDC);
}

std::int64_t ReadMapped(std::int64_t INDU, std::int64_t NW, std::span<std::int64_t> data,
                        std::int64_t POS, std::int64_t INDC) {
  const std::int64_t indu = Abs(INDU);
  if (DirectSector(indu) == 0 || POS < 0 || NW <= 0 || NW > static_cast<std::int64_t>(data.size())) return 0;
  const std::int64_t L = C(indu);
  if (L < 0 || NW > L - POS) return 0;
  if (!CioReadMapped(C(indu + 6), POS, data.first(static_cast<std::size_t>(NW)))) return 0;
  Moved(false, indu, INDC, POS, NW);
  return NW;
}

namespace {

// The byte-stream descriptor of open direct-access file INDU, or -1.
std::int64_t DirectDescriptor(std::int64_t INDU) {
  const std::int64_t indu = Abs(INDU);
  return DirectSector(indu) != 0 ? C(indu + 6) : -1;
}

}  // namespace

bool MappedForReading(std::int64_t INDU) {
  const std::int64_t fd = DirectDescriptor(INDU);
  return fd >= 0 && CioReadOnly(fd);
}

bool PeekMapped(std::int64_t INDU, std::int64_t at, void* to, std::size_t n) {
  const std::int64_t fd = DirectDescriptor(INDU);
  return fd >= 0 && CioPeek(fd, at, to, n);
}

void PrefetchMapped(std::int64_t INDU, std::int64_t at, std::size_t n) {
  if (const std::int64_t fd = DirectDescriptor(INDU); fd >= 0) CioPrefetch(fd, at, n);
}

std::int64_t TransferBlocks(bool write, std::int64_t INDU,
                            std::span<const std::span<std::int64_t>> pieces, std::int64_t POS,
                            std::int64_t INDC) {
  const std::int64_t indu = Abs(INDU);
  const std::int64_t sector = DirectSector(indu);
  if (sector == 0 || POS < 0 || POS % sector != 0 || pieces.empty()) return -1;
  for (const std::span<std::int64_t> piece : pieces)
    if (piece.empty() || static_cast<std::int64_t>(piece.size()) % sector != 0) return -1;
  const std::int64_t L = C(indu);
  std::span<const std::span<std::int64_t>> used = pieces;
  if (!write && L >= 0) {
    // Only the blocks that lie wholly within the file are read.
    std::size_t k = 0;
    for (std::int64_t end = POS; k < pieces.size(); ++k) {
      end += static_cast<std::int64_t>(pieces[k].size());
      if (end > L) break;
    }
    if (k == 0) return -3;
    used = pieces.first(k);
  }
  std::int64_t err = 0;
  std::int64_t n = 0;
  CioVector(C(indu + 6), write, POS, used, err, n);
  if (n <= 0) return n < 0 ? -1 : -3;
  Moved(write, indu, INDC, POS, n);
  return n;
}

std::int64_t IWAT00(std::int64_t INDU) {
  INDU = Abs(INDU);
  if (!BlockInArray(INDU)) return -1;
  C(INDU + 5) = -1;
  return 0;
}

std::int64_t ICNT00(std::int64_t INDU) {
  INDU = Abs(INDU);
  if (!BlockInArray(INDU)) return -1;
  C(INDU + 5) = 0;
  return 0;
}

std::int64_t ICHK00(std::int64_t INDU, std::int64_t INDC) {
  INDU = Abs(INDU);
  INDC = Abs(INDC);
  if (!BlockInArray(INDU) || !BlockInArray(INDC)) return 0;
  if (C(INDU + 5) < 0) return 0;
  const std::int64_t total = C(INDC + 5);
  C(INDC + 5) = 0;
  return total;
}

std::int64_t ISIZ00(std::int64_t INDU) {
  INDU = Abs(INDU);
  if (!BlockInArray(INDU)) return 0;
  if (C(INDU + 5) >= 0) C(INDU + 5) = 0;
  return Abs(C(INDU));
}

std::int64_t IFLU00(std::int64_t INDU) {
  INDU = Abs(INDU);
  if (!BlockInArray(INDU)) return -1;
  if (C(INDU + 4) == 1) return 0;
  std::int64_t err = 0;
  std::int64_t result = 0;
  CioCommit(C(INDU + 6), err, result);
  return result;
}

std::int64_t ICLS00(std::int64_t INDU) {
  INDU = Abs(INDU);
  if (!BlockInArray(INDU)) return 0;
  if (C(INDU + 4) == 1) {
    fio::Close(static_cast<int>(C(INDU + 6)));
  } else {
    std::int64_t err = 0;
    std::int64_t result = 0;
    CioClose(C(INDU + 6), err, result);
  }
  return 0;
}

std::int64_t IREC00(std::int64_t option, std::int64_t unit, std::int64_t N,
                    std::span<std::int64_t> data, std::int64_t NW) {
  const std::size_t words =
      std::min(static_cast<std::size_t>(std::max<std::int64_t>(NW, 0)), data.size());
  const std::span<std::int64_t> part = data.first(words);
  const int u = static_cast<int>(unit);
  if (option == 1) return fio::WriteDirect(u, N, std::as_bytes(part));
  if (option == 2) {
    const int ios = fio::ReadDirect(u, N, std::as_writable_bytes(part));
    if (ios == fio::kIosEof || ios == fio::kIosNoRecord) return -3;
    return ios;
  }
  return -999;
}

}  // namespace velkor
