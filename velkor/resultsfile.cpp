// Start sequence of the data handling system, open and close of MD-files
// (see resultsfile.h).
#include "velkor/resultsfile.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "startup/text/ftext.h"
#include "velkor/account.h"
#include "velkor/interface/qiftool.h"
#include "velkor/line.h"
#include "velkor/mdfile.h"
#include "velkor/pool.h"
#include "velkor/velkor.h"
#include "velkor/vkfile.h"

namespace velkor {

using pool::Word;

namespace {

constexpr std::int64_t kDefaultNwr = 1024;
constexpr std::size_t kNameLength = 512;

void Refuse(std::int64_t code) {
  vk.IERR = code;
  ErrorReturn("OPEN00", code, 3, false, 0);
}

}  // namespace

void OPEN00(std::int64_t NCDA, std::int64_t NMDF, std::int64_t NSF, std::int64_t& NWR,
            std::span<std::int64_t> MNWSR, std::span<const std::int64_t> MNWS,
            std::span<const std::int64_t> MCDFU, std::span<const std::int64_t> MMDFU,
            std::span<const std::int64_t> MSFU) {
  vk.IERR = 0;
  std::array<char, 30> id{};
  LBID00(id);
  // The sign carries the restart flag, so it is removed before the range check: -3 means a restart
  // with 3 save-files.
  const bool restart = NSF < 0;
  if (restart) NSF = -NSF;
  if (vk.IPSWAL >= 0) {
    Print("    CONTROL INFORMATION FROM VELKOR DATA HANDLING SYSTEM.");
    Print(std::string(53, '*'));
    Print(Line().blanks(5).text("Subroutine library version : ").text(std::string_view(id.data(), id.size())));
  }
  vk.NCDA = NCDA;
  vk.nmdfStartup = NMDF;
  vk.nextBlock = 0;
  vk.NMDF = 0;
  vk.NSF = 0;
  vk.NCDF = 0;
  if (NWR <= 1) NWR = kDefaultNwr;
  vk.NWR = NWR;
  if (NCDA < 0 || NCDA > 200) return Refuse(-2);
  if (NMDF < 0 || NMDF > 25) return Refuse(-3);
  if (NSF < 0 || NSF > 25) return Refuse(-4);
  // Blocks of fewer than four words leave no room for the CD blocks' links.
  if (NWR < 4 || NWR >= vk.LENGT) return Refuse(-5);
  for (std::int64_t i = 0; i < NMDF && i < static_cast<std::int64_t>(MNWS.size()); ++i)
    if (MNWS[static_cast<std::size_t>(i)] == 0) return Refuse(-5);

  std::vector<std::int64_t> limits(static_cast<std::size_t>(NMDF), 0);
  if (NMDF > 0) MDOP00(NMDF, NWR, MNWS, MMDFU, limits);
  if (NSF > 0) SAOP00(NSF, MNWSR, MSFU);
  if (NCDA > 0) CDOP00(restart ? -NCDA : NCDA, NWR, MCDFU);
  if (Sticky()) return;
  // The counter was zeroed above; it is raised to at least 1 before the buffers are set up.
  if (vk.nextBlock <= 0) vk.nextBlock = 1;
  BUOP01();
  const bool cdUnits = MCDFU.size() >= 2 && MCDFU[0] > 0 && MCDFU[1] > 0;
  if (NCDA > 0 && cdUnits) {
    // The unit list may be shorter than NMDF. It is cut or padded with zeros to exactly NMDF
    // entries: 3 files with 2 units give a third flag of 0.
    std::vector<std::int64_t> flags(MMDFU.begin(),
                                    MMDFU.begin() + std::min<std::int64_t>(
                                                        NMDF, static_cast<std::int64_t>(MMDFU.size())));
    flags.resize(static_cast<std::size_t>(NMDF), 0);
    if (restart) ALRE03(vk.NWR, flags, limits);
    else ALOP03(vk.NWR, flags, limits);
  }
  if (NCDA > 0 && !restart) MDST00();
  if (vk.IPSWAL > 2) Print("LEAVING OPEN00");
}

void OPEN73(std::int64_t IFILE, std::string_view NAME, std::span<char> STATUS) {
  if (IFILE < 1 || IFILE >= static_cast<std::int64_t>(qif.mdUnits.size())) {
    Print("Error from OPEN73: Could not open file.");
    Print(Line(" ").text(strlib::Trimmed(NAME)));
    Print(Line("Illegal MD-file number=").i(IFILE, 6));
    strlib::AssignPadded(STATUS, "ERROR");
    return;
  }
  const std::int64_t R = kBlockLen * IFILE;
  // A nonzero word 14 marks the entry as in use, so a file still open under this number is closed
  // first.
  if (Word(R, 14) != 0) MACL02(IFILE);
  std::array<char, kNameLength> name{};
  strlib::AssignPadded(name, NAME);
  std::int64_t nws = 1;
  // STATUS is overwritten by the open, so the keyword asked for is saved here for the empty-file
  // warning below.
  const std::string asked(strlib::Trimmed(std::string_view(STATUS.data(), STATUS.size())));
  MAOP02(IFILE, nws, qif.mdUnits[static_cast<std::size_t>(IFILE)], name, STATUS);
  const std::string_view got(STATUS.data(), STATUS.size());
  if (vk.IERR < 0 || strlib::EqualFixed(got, "ERROR")) {
    Print("Error from OPEN73: Could not open file.");
    strlib::AssignPadded(STATUS, "ERROR");
    return;
  }
  if ((asked == "OLD" || asked == "READ") && strlib::EqualFixed(got, "EMPTY"))
    Print("Warning from OPEN73: Old file is empty.");
}

void MACL02(std::int64_t IFILE) {
  // A pending error, a number outside 1 to NMDF or an entry not in use makes the close a silent
  // no-op.
  if (Sticky() || IFILE < 1 || IFILE > vk.NMDF) return;
  const std::int64_t R = kBlockLen * IFILE;
  if (Word(R, 14) == 0) return;
  FLSH02(IFILE);
  CLOS02();
  // If writing out failed, the function leaves before the unit is closed and the control words are
  // reset, so the entry still counts as open.
  if (Sticky()) {
    vk.trKind = 3;
    HCHK02();
    return;
  }
  ICLS00(Word(R, 15));
  // The test for a positive value keeps an already negative word negative.
  if (Word(R, 8) > 0) Word(R, 8) = -Word(R, 8);
  // This must follow ICLS00, which takes its argument from word 15. Clearing word 14 is what makes
  // OPEN73 and a second MACL02 see the entry as free.
  for (std::int64_t k = 10; k <= 15; ++k) Word(R, k) = 0;
  // Words 16 and 17 point back to the control block itself, so they refer to no other block once
  // the file is closed.
  Word(R, 16) = R;
  Word(R, 17) = R;
  pool::Mrc(R) = 0;
}

}  // namespace velkor
