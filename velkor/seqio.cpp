// One-sector records on sequential units.
//
// A file opened by ICAT00 with organisation 1 holds one unformatted record
// per sector.  Word 1 of its control block is the 1-based word position of
// the next record, word 0 its length in words (negative: at least that
// many), as for the direct-access files.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/fio/fio.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "velkor/line.h"
#include "velkor/velkor.h"
#include "velkor/vkfile.h"

namespace velkor {

namespace fio = platform::fio;

namespace {

std::int64_t Status(int ios) { return ios > 0 ? -ios : ios; }

int UnitOf(std::int64_t indu) { return static_cast<int>(C(indu + 2)); }

std::size_t SectorWords(std::int64_t indu) {
  return static_cast<std::size_t>(std::max<std::int64_t>(C(indu + 3), 0));
}

std::string Trimmed(const std::string& s) { return std::string(strlib::Trimmed(s)); }

// Read and write errors: the message line is logged as built and printed
// with its " *** " mark; the status text follows without trailing blanks.
std::int64_t TransferError(bool write, std::int64_t indu, int ios) {
  Line m;
  if (write)
    m.blanks(5).text("Error writing on unit : ").i(C(indu + 2), 10).text(". Status is :").i(ios, 10);
  else
    m.blanks(5).text("Error reading on unit:").i(C(indu + 2), 10).text(". Status is:").i(ios, 10);
  const std::string message = m.padded(kMsgLine);
  Print(write ? " *** ERROR ***  Error detected in ITPO00" : " *** ERROR ***  Error detected in ITPI00");
  CMSG00(message);
  PageLine(Starred(message));
  LogAndPage(Trimmed(IoStatusLine(ios)));
  if (write) notika::MsgTellWriteFailure(fio::NameOf(static_cast<int>(C(indu + 2))), ios);
  return Status(ios);
}

}  // namespace

std::int64_t ITPI00(std::int64_t INDU, std::span<std::int64_t> data) {
  INDU = INDU < 0 ? -INDU : INDU;
  if (!BlockInArray(INDU)) return -1;
  const std::size_t n = SectorWords(INDU);
  std::vector<std::int64_t> record(n, 0);
  const int ios = fio::ReadRecord(UnitOf(INDU), std::as_writable_bytes(std::span(record)));
  if (ios != fio::kIosOk) return TransferError(false, INDU, ios);
  std::copy_n(record.begin(), std::min(n, data.size()), data.begin());
  const std::int64_t sector = static_cast<std::int64_t>(n);
  if (C(INDU + 5) >= 0) C(INDU + 5) += sector;
  C(INDU + 1) += sector;
  const std::int64_t end = C(INDU + 1) - 1;
  if (C(INDU) < 0 && end > -C(INDU)) C(INDU) = -end;
  return sector;
}

std::int64_t ITPO00(std::int64_t INDU, std::span<const std::int64_t> data) {
  INDU = INDU < 0 ? -INDU : INDU;
  if (!BlockInArray(INDU)) return -1;
  const std::size_t n = SectorWords(INDU);
  // Words the caller's array does not hold are written as zeros.
  std::vector<std::int64_t> record(n, 0);
  std::copy_n(data.begin(), std::min(n, data.size()), record.begin());
  const int ios = fio::WriteRecord(UnitOf(INDU), std::as_bytes(std::span(record)));
  if (ios != fio::kIosOk) return TransferError(true, INDU, ios);
  const std::int64_t sector = static_cast<std::int64_t>(n);
  if (C(INDU + 5) >= 0) C(INDU + 5) += sector;
  C(INDU + 1) += sector;
  C(INDU) = C(INDU + 1) - 1;
  return sector;
}

std::int64_t ITPR00(std::int64_t INDU) {
  INDU = INDU < 0 ? -INDU : INDU;
  if (!BlockInArray(INDU)) return -1;
  const int ios = fio::Rewind(UnitOf(INDU));
  if (ios != fio::kIosOk) {
    Print("  ** ERROR **   Error detected in ITPR00");
    const std::string message = Starred(Line().blanks(5).text("Error rewinding unit:")
                                            .i(C(INDU + 2), 10).text(". Status is:").i(ios, 10)
                                            .padded(kMsgLine));
    LogAndPage(message);
    LogAndPage(IoStatusLine(ios));
    return Status(ios);
  }
  C(INDU + 1) = 1;
  return 0;
}

std::int64_t ITPB00(std::int64_t INDU) {
  INDU = INDU < 0 ? -INDU : INDU;
  if (!BlockInArray(INDU)) return -1;
  const int ios = fio::Backspace(UnitOf(INDU));
  if (ios != fio::kIosOk) {
    Print("  ** ERROR **  Error detected in ITPB00");
    LogAndPage(Line().blanks(5).text("Error backspaceing unit:").i(C(INDU + 2), 10)
                   .text(". Status is:").i(ios, 10).padded(kMsgLine));
    LogAndPage(IoStatusLine(ios));
    return Status(ios);
  }
  C(INDU + 1) -= static_cast<std::int64_t>(SectorWords(INDU));
  if (C(INDU + 1) <= 0) C(INDU + 1) = 1;
  return 0;
}

}  // namespace velkor
