// Start-up of the interface-file toolkit and its array registry.
#include "velkor/interface/qiftool.h"

#include <algorithm>
#include <memory>
#include <string>

#include "startup/msg/notika.h"
#include "startup/registry/invoka.h"
#include "startup/text/ftext.h"
#include "startup/util/files.h"
#include "velkor/dhs.h"
#include "velkor/version.h"
#include "velkor/vkfile.h"

namespace velkor {

namespace {

// The character arrays carry no terminating NUL, so the view spans the full field, trailing blanks
// included.
std::string_view View(const auto& a) { return {a.data(), a.size()}; }

// Changes state, owner and description together, so that a slot never shows the owner of an
// earlier use. The slot number serves directly as the index; element 0 belongs to no slot.
void SetSlot(int s, std::int32_t state, std::string_view owner, std::string_view text) {
  qif.state[static_cast<std::size_t>(s)] = state;
  strlib::AssignPadded(qif.owner[static_cast<std::size_t>(s)], owner);
  strlib::AssignPadded(qif.text[static_cast<std::size_t>(s)], text);
}

void Free(int s) { SetSlot(s, 0, "<NONE>", "FREE"); }

// Only slots in state 1 qualify, so the arrays kept by the library or the toolkit are never found.
// A blank prefix matches each description of the owner, and one longer than the 50 characters of
// the field matches none.
bool Matches(int s, std::string_view owner, std::string_view prefix) {
  const auto i = static_cast<std::size_t>(s);
  if (qif.state[i] != 1 || !strlib::EqualFixed(View(qif.owner[i]), owner)) return false;
  const std::string_view p = strlib::Trimmed(prefix);
  const std::string_view t = View(qif.text[i]);
  return p.size() <= t.size() && t.substr(0, p.size()) == p;
}

// The registry as the start-up leaves it for NCDA CD-arrays.
void FillRegistry(int ncda) {
  // The steps overwrite one another, so their order matters: all slots not opened, then the first
  // NCDA free, then the library's arrays, and last the toolkit's own. With NCDA 60, slots 1 to 9
  // and 51 to 60 remain free.
  for (int s = 1; s <= kRegistrySlots; ++s) SetSlot(s, -2, "<NONE>", "NOT OPENED");
  for (int s = 1; s <= std::min(ncda, kRegistrySlots); ++s) Free(s);
  if (ncda >= 50)
    for (int s = 10; s <= 50; ++s) SetSlot(s, 2, "VELKOR", "INTERNAL VELKOR ARRAY");
  // Below 50 CD-arrays the toolkit keeps 7 to 10, so NCDA 30 leaves 1 to 6 and 11 to 30 free. From
  // 50 on it takes 10 and 45 to 50 out of the library's range.
  static constexpr int kFew[] = {10, 7, 8, 9};
  static constexpr int kMany[] = {10, 45, 46, 47, 48, 49, 50};
  const std::span<const int> own = ncda < 50 ? std::span<const int>(kFew) : std::span<const int>(kMany);
  for (const int s : own) SetSlot(s, 2, "QIFTOL", "INTERNAL QIFTOOL ARRAY");
}

}  // namespace

void QifResetForTest() {
  std::destroy_at(&qif);
  std::construct_at(&qif);
}

void VERSION_6(std::span<char> module, std::span<char> subtitle, std::span<char> version,
               std::span<char> update, std::span<char> fifth, std::span<char> date) {
  strlib::FillVersion({"QIFTOOL", "Quelm Interface File Toolkit", "8.3-07", " ", " ",
                       "30-MAY-2011"},
                      module, subtitle, version, update, fifth, date);
}

void QIFTOL(int IOUT, int IW, int& NCDA, std::span<const int> MCDFU, int NMD,
            std::span<const int> MDUNIT, int& IERR) {
  // A repeated call returns here with NCDA and IERR untouched, unless the force flag is set. The
  // count rises before any work is done, so a start that fails is not tried again without that
  // flag.
  if (!strlib::IsTrue(invoka::VelkorInitForce()) && invoka::VelkorInitCount() > 0) return;
  invoka::VelkorInitCountInc();
  int input = 5;
  int output = IOUT;
  utilka::AUXUNT(1, input, output);

  const VersionTexts texts(VERSION_6);
  int nstars = 5;
  int mstaru = 2;
  notika::MSGINI(IOUT, nstars, mstaru);
  // The dollar signs are fields, filled in order by the MSGFTX and MSGFIN calls that follow;
  // MSGUSE comes after the last of them.
  notika::MSGPUT("Qiftool    version $$$$$$$$ $$$$$$$$$$$");
  notika::MSGFTX(texts.version.trimmed());
  notika::MSGFTX(texts.date.trimmed());
  notika::MSGUSE(0);
  notika::MSGPUT(" ");
  notika::MSGUSE(0);

  if (NMD > kMaxMdFiles) {
    notika::MSGPUT("*****   TOO MANY MD-FILES SPECIFIED     *****");
    notika::MSGPUT("*****      NMD= $$$$$$$, MAX= $$$$$     *****");
    notika::MSGFIN(NMD);
    notika::MSGFIN(kMaxMdFiles);
    notika::MSGUSE(0);
    IERR = -1;
  } else {
    IERR = 0;
    vk.IW = IW;
    if (IW == -1) {
      // Without a trace the switches go to -1, below the levels that the print tests ask for, and
      // IW still gets a usable unit for error lines.
      vk.IPSWCD = vk.IPSWMD = vk.IPSWAL = vk.IPSWSA = -1;
      vk.IW = IOUT;
    }
    // NCDA is a reference, so the caller sees the raised number, and the registry and OPEN00 both
    // work with it.
    if (NCDA == 10) NCDA = 30;
    FillRegistry(NCDA);

    const int nmd = std::max(NMD, 0);
    // MD-files count from 1 and the span from 0. A file beyond the end of MDUNIT gets unit 0
    // instead of a read past the span.
    const auto unit = [&](int i) { return i <= static_cast<int>(MDUNIT.size()) ? MDUNIT[static_cast<std::size_t>(i - 1)] : 0; };
    qif.mdUnits.assign(static_cast<std::size_t>(nmd) + 1, 0);
    qif.mdUnits[0] = nmd;
    std::vector<std::int64_t> startUnits(static_cast<std::size_t>(nmd));
    std::vector<std::int64_t> blockSizes(static_cast<std::size_t>(nmd), 1);
    for (int i = 1; i <= nmd; ++i)
      startUnits[static_cast<std::size_t>(i - 1)] = unit(i) < 0 ? 0 : unit(i);
    std::array<std::int64_t, 2> cdUnits{MCDFU.size() > 0 ? MCDFU[0] : 0,
                                        MCDFU.size() > 1 ? MCDFU[1] : 0};
    std::int64_t nwr = 0;
    std::int64_t nsf = 0;
    OPEN00(NCDA, nmd, nsf, nwr, {}, blockSizes, cdUnits, startUnits, {});

    // The trace unit applies only during OPEN00; from here on the library prints on the toolkit's
    // output unit.
    vk.IW = IOUT;
    for (int i = 1; i <= nmd; ++i)
      qif.mdUnits[static_cast<std::size_t>(i)] = unit(i) < 0 ? -unit(i) : unit(i);
    if (vk.IERR < 0) {
      notika::MSGPUT("*****    CANNOT INITIATE I/O SYSTEM     *****");
      notika::MSGPUT("*****        (  VELKOR/DHS  )           *****");
      notika::MSGUSE(0);
      IERR = static_cast<int>(vk.IERR);
    } else {
      qif.started = -1;
    }
  }
  if (IERR != 0) {
    notika::MSGPUT("ERROR RETURN FROM QIFTOL, ERROR FLAG = $$$$$$ ");
    notika::MSGFIN(IERR);
    notika::MSGUSE(2);
  }
}

void ARRTAK(std::string_view OWNER, std::string_view TEXT, int& slot, int& status) {
  status = -1;
  // The scan starts at slot 1, so the lowest free number is handed out and released slots are used
  // again first.
  for (int s = 1; s <= kRegistrySlots; ++s) {
    if (qif.state[static_cast<std::size_t>(s)] != 0) continue;
    SetSlot(s, 1, OWNER, TEXT);
    slot = s;
    status = 0;
    return;
  }
}

void ARRREL(int slot, int& status) {
  if (slot == -1) {
    // Only slots in state 1 are freed, so releasing everything leaves the kept arrays and the
    // unopened slots as they were.
    for (int s = 1; s <= kRegistrySlots; ++s)
      if (qif.state[static_cast<std::size_t>(s)] == 1) Free(s);
    status = 0;
    return;
  }
  if (slot < 1 || slot > kRegistrySlots) {
    status = -1;
    return;
  }
  const std::int32_t state = qif.state[static_cast<std::size_t>(slot)];
  if (state == 2) {
    status = -2;
    return;
  }
  status = state == 1 ? 0 : 1;
  Free(slot);
}

void ARRFND(std::string_view OWNER, std::span<char> TEXT, int& slot, int& status) {
  const std::string prefix(TEXT.data(), TEXT.size());
  int first = 0;
  int last = 0;
  if (slot >= 1 && slot <= kRegistrySlots) {
    first = slot;
    last = slot;
  } else {
    // Without a valid slot the search resumes behind the last hit, so repeated calls step through
    // all matches of an owner. With lastFound 99 the first loop is empty and the second covers 1
    // to 99.
    first = qif.lastFound + 1;
    last = qif.lastFound;
  }
  const auto found = [&](int s) {
    strlib::AssignPadded(TEXT, View(qif.text[static_cast<std::size_t>(s)]));
    slot = s;
    qif.lastFound = s;
    status = 0;
  };
  for (int s = first; s <= kRegistrySlots; ++s)
    if (Matches(s, OWNER, prefix)) return found(s);
  // The wrap includes last itself, so the previous hit is found again when it is the only match.
  // If nothing matches, slot, TEXT and lastFound keep their values.
  for (int s = 1; s <= last; ++s)
    if (Matches(s, OWNER, prefix)) return found(s);
  status = 1;
}

}  // namespace velkor
