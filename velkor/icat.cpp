// Opening the files of the data handling system.
//
// ICAT00 fills words 0 to 6 of a file control block.  A direct-access file
// (organisation 2) goes through the byte-stream layer; a sequential file
// (organisation 1) is an unformatted file on the caller's unit.  Scratch
// names without a directory part get the support library's scratch prefix.
//
// Byte order: a file of the system's own format begins with a small number
// (at most 65535) and the identification word "VELK" + 4 blanks.  A "*.QIN"
// file opened OLD or READ whose first word reads larger while its second
// word matches was written with the other byte order: its descriptor gets
// the swap flag, and opened OLD it may only be read (open status 6).  The
// test never matches files written by this system (their first word is a
// packed-name count), so they are always native.
#include <array>
#include <cstring>
#include <string>

#include "platform/fio/fio.h"
#include "startup/registry/invoka.h"
#include "startup/text/ftext.h"
#include "startup/util/files.h"
#include "velkor/cio.h"
#include "velkor/line.h"
#include "velkor/velkor.h"
#include "velkor/vkfile.h"

namespace velkor {

namespace fio = platform::fio;

namespace {

constexpr std::size_t kNameBuffer = 260;
constexpr std::int64_t kSequentialLimit = 1'000'000'000;
constexpr std::int64_t kDirectLimit = (std::int64_t{1} << 37) - 512;
constexpr std::int64_t kSmallNumber = 65535;
constexpr char kIdentWord[8] = {'V', 'E', 'L', 'K', ' ', ' ', ' ', ' '};

std::string_view StatusText(std::int64_t status) {
  switch (status) {
    case 1: return "NEW     ";
    case 2: return "OLD     ";
    case 3: return "UNKNOWN ";
    case 5: return "SCRATCH ";
    default: return "READ    ";
  }
}

void ArgumentError(std::string_view message) {
  Print("  ** ERROR **, ICAT00 has detected an error ");
  LogAndPage(message);
}

std::string Trim(std::string_view s) { return std::string(strlib::Trimmed(s)); }

std::string ScratchPrefix() {
  std::array<char, 80> prefix;
  prefix.fill(' ');
  utilka::AUXTMP(std::span<char>(prefix));
  return Trim(std::string_view(prefix.data(), prefix.size()));
}

std::string TrimBoth(std::string_view s) {
  const std::size_t first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return Trim(s.substr(first));
}

bool EndsInQin(std::string_view name) {
  std::string upper(strlib::Trimmed(name));
  utilka::AUXUPC(std::span<char>(upper.data(), upper.size()));
  return upper.size() > 4 && upper.compare(upper.size() - 4, 4, ".QIN") == 0;
}

// Entry K of the byte-order table, as its user sees it.
std::int64_t& Entry(std::int64_t K) { return vk.byteOrder[static_cast<std::size_t>(K)]; }

std::int64_t OrderOf(std::int64_t K) {
  const std::int64_t v = Entry(K);
  return v == 0 ? -2 : v;
}

// Does the file start with the identification of the other byte order?
bool LooksSwapped(std::int64_t fd) {
  std::array<std::int64_t, 2> head{};
  std::int64_t err = 0;
  std::int64_t moved = 0;
  CioTransfer(fd, 2, 0, 2, head, err, moved);
  if (moved < 2) return false;
  return head[0] > kSmallNumber && std::memcmp(&head[1], kIdentWord, 8) == 0;
}

std::int64_t OpenSequential(std::string_view name, std::int64_t unit, std::int64_t& status,
                            std::int64_t& length) {
  fio::OpenSpec spec;
  spec.form = fio::Form::Unformatted;
  spec.access = fio::Access::Sequential;
  spec.path = Trim(name);
  switch (status) {
    case 5: spec.status = fio::OpenStatus::Scratch; break;
    case 6:
      spec.status = fio::OpenStatus::Read;
      spec.readOnly = true;
      break;
    case 1:
      spec.status = fio::OpenStatus::New;
      if (!spec.path.empty()) {
        // A file that cannot be moved aside makes the NEW open below fail.
        int ignored = 0;
        const std::string bak = spec.path + ".bak";
        utilka::AUXREN(spec.path, bak, ignored);
      }
      break;
    case 2: spec.status = fio::OpenStatus::Old; break;
    default: spec.status = fio::OpenStatus::Unknown; break;
  }
  const int ios = fio::Open(static_cast<int>(unit), spec);
  if (ios != fio::kIosOk) {
    const std::string message =
        Line("    Sequential file OPEN failed, IOSTAT = ").i(ios, 10).padded(kMsgLine);
    Print(" *** ERROR *** ICAT00 has detected an I/O error:");
    LogAndPage(message);
    LogAndPage(IoStatusLine(ios));
    return ios > 0 ? -ios : ios;
  }
  length = (status == 2 || status == 6) ? -1 : 0;
  if (status != 5) status = 0;
  return 0;
}

}  // namespace

std::int64_t ISWP00(std::int64_t value, std::int64_t K) {
  if (K < 1 || K > kMaxFileNumbers) return 0;
  if (value == 0) return OrderOf(K);
  Entry(K) = value;
  return value;
}

std::int64_t ICAT00(std::int64_t INDU, std::int64_t NWS, std::int64_t& limit, std::int64_t unit,
                    std::string_view name, std::int64_t& status, std::int64_t org) {
  if (INDU <= 0) {
    ArgumentError(Line("     INDU less equal 0 ").i(INDU, 10).padded(kMsgLine));
    return -1;
  }
  // The whole control block must lie inside the control array in use.
  if (INDU > vk.LENGT - (kBlockLen - 1)) {
    ArgumentError(Line("     INDU outside the control array ").i(INDU, 10).padded(kMsgLine));
    return -1;
  }
  if (NWS <= 0) {
    ArgumentError(Line("     NWS less equal 0 ").i(NWS, 10).padded(kMsgLine));
    return -2;
  }
  if (status != 1 && status != 2 && status != 3 && status != 5 && status != 6) {
    ArgumentError(Line("     Illegal ISTAT :").i(status, 10).padded(kMsgLine));
    return -3;
  }
  if (org != 1 && org != 2) {
    ArgumentError(Line("     Illegal IORG : ").i(org, 10).padded(kMsgLine));
    return -4;
  }
  if (unit < 0) {
    ArgumentError(Line("     Negative unit number :").i(unit, 10).padded(kMsgLine));
    return -5;
  }
  const std::int64_t request = status;
  const std::string_view statusText = StatusText(request);

  // The name, cut or padded to the name buffer; a blank one is made from
  // the unit number.
  std::string cname = Trim(name.substr(0, std::min(name.size(), kNameBuffer)));
  if (cname.empty()) cname = Line(request == 5 ? "SCR" : "DHS").i0(unit, 4).str();
  const bool hasDirectory = cname.find_first_of("/\\:") != std::string::npos;
  if (request == 5 && !hasDirectory) {
    if (strlib::IsTrue(invoka::VelkorInitForce())) {
      cname = TrimBoth(ScratchPrefix()) + TrimBoth(cname) +
              TrimBoth(Line().i(invoka::VelkorInitCount(), 20).str());
    } else {
      cname = ScratchPrefix() + cname;
    }
    if (cname.size() > kNameBuffer) cname.resize(kNameBuffer);
  }

  std::int64_t length = 0;
  std::int64_t fd = 0;
  if (org == 1) {
    const std::int64_t rc = OpenSequential(cname, unit, status, length);
    if (rc != 0) return rc;
    limit = kSequentialLimit;
    if (vk.IPSWSA >= 0)
      Print(Line(" Sequential file opened (CNAME,IU,NWS,STATUS) : ").text(cname).blanks(1)
                .i(unit, 6).i(NWS, 10).blanks(3).text(request == 6 ? StatusText(2) : statusText));
  } else {
    std::int64_t err = 0;
    CioOpen(request, err, fd, length, cname);
    CioSetSwap(fd, 0);
    if (fd < 0) {
      vk.openErrno = err;
      const std::string message =
          Line("     Direct access CIO OPEN failed, IOSTAT = ").i(fd, 10).padded(kMsgLine);
      Print(" *** ERROR ***, ICAT00 has detected CIO I/O  error:");
      LogAndPage(message);
      LogAndPage(ErrnoLine(static_cast<int>(err)));
      return fd > 0 ? -fd : fd;
    }
    if (request != 5) status = length >= 1 ? 3 : 4;
    if ((request == 2 || request == 6) && length == 0) {
      status = 0;
      length = -1;
    }
    limit = kDirectLimit;
    if (vk.IPSWMD >= 0) {
      Print(Line(" Direct file opened: ").text(cname));
      Print(Line(" (IUINP,NWS,IUIDNT,MXPHYS,STATUS) : ").blanks(1).i(unit, 10).i(NWS, 10).i(fd, 6)
                .i(length, 20).blanks(3).text(statusText));
    }
  }

  // Byte order.  A file number found swapped is detected again.
  const std::int64_t K = (INDU + kBlockLen - 1) / kBlockLen;
  if (OrderOf(K) == 2) Entry(K) = -2;
  if (org == 2) {
    if ((request == 2 || request == 6) && OrderOf(K) == -2 && EndsInQin(cname) &&
        LooksSwapped(fd)) {
      Entry(K) = 2;
      CioSetSwap(fd, 1);
      if (request == 2) {
        status = 6;
        Print(" File is swapped, only read access is allowed.");
      }
    }
    // A file declared swapped is read swapped as well.
    if (OrderOf(K) == 1) CioSetSwap(fd, 1);
  }
  if (vk.IPSWMD >= 0) {
    const std::int64_t e = OrderOf(K);
    if (e == 1) Print(" File is swapped (forced)");
    else if (e == 2) Print(" File is swapped (autodetect)");
    else if (e < 0) Print(" File is native");
  }

  C(INDU) = length;
  C(INDU + 1) = 1;
  C(INDU + 2) = unit;
  C(INDU + 3) = NWS;
  C(INDU + 4) = org;
  C(INDU + 5) = -1;
  C(INDU + 6) = org == 2 ? fd : unit;
  return 0;
}

namespace {

std::int64_t OpenAtNextBlock(std::int64_t& X, std::int64_t NWS, std::int64_t& limit,
                             std::string_view name, std::int64_t request) {
  const std::int64_t indu = vk.nextBlock;
  const std::int64_t unit = X < 0 ? -X : X;
  std::int64_t status = request;
  const std::int64_t rc = ICAT00(indu, NWS, limit, unit, name, status, X >= 0 ? 2 : 1);
  if (rc != 0) return rc;
  X = indu;
  return 0;
}

}  // namespace

std::int64_t ICATSC(std::int64_t& X, std::int64_t NWS, std::int64_t& limit) {
  return OpenAtNextBlock(X, NWS, limit, " ", 5);
}

std::int64_t ICATUN(std::int64_t& X, std::int64_t NWS, std::int64_t& limit,
                    std::string_view name) {
  const std::int64_t unit = X < 0 ? -X : X;
  const std::int64_t rc = OpenAtNextBlock(X, NWS, limit, name, 3);
  if (rc == 0) C(X) = unit;
  return rc;
}

std::int64_t DAOP00(std::string_view name, std::int64_t status) {
  if (status != 1) return 0;
  const std::string from = Trim(name);
  if (from.empty()) return 0;
  std::int64_t err = 0;
  std::int64_t result = 0;
  CioRename(from, from + ".bak", err, result);
  if (result >= 0) return 0;
  LogAndPage(Line(" *** ERROR ***, DAOP00 has detected CIO Rename  error:").padded(kMsgLine));
  LogAndPage(ErrnoLine(static_cast<int>(err)));
  return -205;
}

}  // namespace velkor
