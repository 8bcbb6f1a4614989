// MD-file open (MAOP02) and the allocation record of an open (ALMD03).
//
// MAOP02 opens the file of an MD-file's control block through the file
// layer and reads or writes its control records (velkor/mdfile.h) by the
// status keyword.  ALMD03 keeps the file's account in the account array
// (CD-array 10, velkor/account.h) in step with its "ALLOCATE" record.
//
// Free-area blocks: each account that gets a list of its own takes the next
// block of K = NWR - 3 words of the list area of the account array; the
// area's next free position is the pointer-table entry of CD-array 10
// (word 10M + 20, M the MD-files of the start-up), so blocks handed out at
// start-up and at later opens never coincide.
#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "velkor/acctwords.h"
#include "velkor/cdarray.h"
#include "velkor/ctlrec.h"
#include "velkor/line.h"
#include "velkor/mdfile.h"
#include "velkor/pool.h"
#include "velkor/velkor.h"
#include "velkor/vkfile.h"

namespace velkor {

using pool::Mrc;
using pool::Word;

namespace {

constexpr std::int64_t kFileModulus = std::int64_t{1} << 30;
constexpr std::int64_t kTape = 1'000'000'000;
// Records read before a control-record chain counts as damaged.
constexpr int kMaxRecords = 100;

std::int64_t Abs(std::int64_t v) { return v < 0 ? -v : v; }

std::string_view Text(std::span<const char> s) { return {s.data(), s.size()}; }

// The file layer's open mode for a status keyword; 0 for none (refused by
// the file layer as an illegal status).
std::int64_t ModeOf(std::string_view status) {
  using ctl::Is;
  if (Is(status, "NEW")) return 1;
  if (Is(status, "OLD") || Is(status, "RESTART") || Is(status, "EXTEND")) return 2;
  if (Is(status, "ANY") || Is(status, "UNKNOWN") || Is(status, "EMPTY")) return 3;
  if (Is(status, "SCRATCH")) return 5;
  if (Is(status, "READ")) return 6;
  return 0;
}

// The line that explains a failed open of the file layer's status s (the
// file layer reports the system's own text for its failures beside it).
std::string_view OpenFailureText(std::int64_t s) {
  switch (s) {
    case -7: return "File space not available.";
    case -10: return "File locked by another user.";
    case -11: return "File not found.";
    case -12: return "File already exist.";
    case -13: return "File could not be created.";
    case -14: return "File specification in error.";
    case -15: return "File protection violation.";
    case -16: return "File rename failed.";
    case -17: return "File name too long.";
    case -18: return "File is protected or read only.";
    default: return {};
  }
}

// The record at `pos` (not moved): its name and length word.  False when it
// cannot be read.
bool Look(std::int64_t n, std::int64_t pos, std::string& name, std::int64_t& nw,
          std::int64_t& L) {
  std::array<std::int32_t, 6> w{};
  std::int64_t at = pos;
  if (!ctl::Get(n, at, w)) return false;
  SWTX00(n, std::span<std::int32_t>(w).first(3));
  name = ctl::Name(w, nw);
  L = nw >= 1 && nw <= 5 ? w[static_cast<std::size_t>(nw)] : 0;
  return true;
}

// The line that tells of a damaged MD-file n, on the print unit and the
// page.
void DamageLine(std::int64_t n, std::string_view what) {
  const Line line = Line(" *** MD-file").i(n, 8).text(" ").text(what);
  Print(line);
  PageLine(line.padded(kPageLine));
}

// ---- ALMD03 --------------------------------------------------------------

class Account {
 public:
  Account(std::int64_t IFILE, std::int64_t NWR, std::int64_t IUNIT, std::int64_t& MAXLEN,
          std::string_view STATUS, std::int64_t& IPOS)
      : n_(IFILE), nwr_(NWR), unit_(IUNIT), maxlen_(MAXLEN), status_(STATUS), ipos_(IPOS) {}

  void Run();

 private:
  static constexpr std::int64_t kState = 0, kIsav = 1, kSpare1 = 2, kSpare2 = 3, kIpl1 = 4,
                                kIpl2 = 5, kIplu = 6, kList = 7;

  void Fail(std::int64_t code) {
    vk.IERR = code;
    ErrorReturn("ALMD03", code, 3, true);
  }
  // Is the record at IPOS an "ALLOCATE" record?  A record that cannot be
  // read is none; its read error is cleared.
  bool AtAllocate(std::int64_t& nw) {
    std::string name;
    std::int64_t L = 0;
    if (!Look(n_, ipos_, name, nw, L)) {
      vk.IERR = 0;
      return false;
    }
    return ctl::Is(name, "ALLOCATE");
  }
  // Read the account of `nspi` positions per integer from IPOS.
  bool ReadAccount(std::int64_t nspi) {
    std::array<std::int32_t, 20> w{};
    const std::size_t count = nspi >= 2 ? 20 : 10;
    if (!ctl::Get(n_, ipos_, std::span<std::int32_t>(w).first(count))) return false;
    for (std::size_t k = 0; k < 10; ++k)
      account_[k] = nspi >= 2 ? ctl::Join(w[2 * k], w[2 * k + 1]) : w[k];
    return true;
  }
  // Write the "ALLOCATE" record at IPOS with the account as it stands.
  void WriteRecord() {
    ctl::PutName(n_, ipos_, "ALLOCATE");
    const std::array<std::int32_t, 1> L{static_cast<std::int32_t>(10 * nspi_ + 1)};
    ctl::Put(n_, ipos_, L);
    ctl::PutAccount(n_, ipos_, account_, nspi_);
  }
  void Fresh(std::int64_t state, std::int64_t isav) {
    account_.fill(0);
    account_[kState] = state;
    account_[kIsav] = isav;
    account_[kIpl1] = nwr_ + 1;
    account_[kIpl2] = maxlen_ + 1;
    account_[kIplu] = nwr_ + 1;
  }
  void TakeBlock() {
    account_[kList] = G_;
    G_ += K_;
  }
  void PutAccountArray() {
    std::int64_t ip = acct::At(n_, 1);
    NCDW01(acct::kArray, ip, 10, account_);
  }
  void Opened() {
    if (vk.IPSWAL >= 0)
      Print(Line().blanks(5).text("MD-FILE").i(n_, 5).text(" ALLOCATION ACCOUNT OPENED"));
  }
  bool Sound(std::int64_t at, std::int64_t fileNspi, std::int64_t limit) const;
  void Damaged() {
    DamageLine(n_, "has a damaged allocation account.");
    Fail(kMdDamaged);
  }
  void Store();
  void Old();
  void Restart();
  void Read();

  std::int64_t n_;
  std::int64_t nwr_;
  std::int64_t unit_;
  std::int64_t& maxlen_;
  std::string_view status_;
  std::int64_t& ipos_;
  std::int64_t K_ = 0;
  std::int64_t F_ = 0;
  std::int64_t G_ = 0;
  std::int64_t nextFree_ = 0;  // position of the list area's next free word
  std::int64_t nspi_ = 2;
  std::array<std::int64_t, 10> account_{};
};

void Account::Store() {
  PutAccountArray();
  // Only the block handed out by this call is cleared.
  if (G_ > F_) {
    std::int64_t ip = F_;
    CDAC01(acct::kArray, ip, G_ - F_, 0);
  }
  acct::Put(nextFree_, G_);
  if (vk.IERR < 0) return Fail(-1);
  Opened();
}

// Does the account read from the file at position `at` keep to the file?
// The limit it carries (`limit`) is not below the written data, nor above
// the file layer's limit when it replaces that; an account saved in the
// file (state 2) names `at` as its save position, since the close writes
// it back there, and its end, lowest word and spare area lie above the
// control area and within the limit.  The end is not checked against the
// written data: giving back the last area lowers it below data that was
// written once.
bool Account::Sound(std::int64_t at, std::int64_t fileNspi, std::int64_t limit) const {
  const std::int64_t written = Mrc(kBlockLen * n_);
  if (limit < nwr_ || limit < written) return false;
  if (account_[kState] != 2) return true;
  const std::int64_t top = limit + 1;
  const auto within = [&](std::int64_t v, std::int64_t high) { return v > nwr_ && v <= high; };
  if (account_[kIsav] != at || !ctl::InArea(at, 10 * (fileNspi >= 2 ? 2 : 1))) return false;
  if (!within(account_[kIpl1], top) || !within(account_[kIplu], top)) return false;
  const std::int64_t s1 = account_[kSpare1];
  const std::int64_t s2 = account_[kSpare2];
  // An empty spare area has no start, or an end not above its start.
  if (s1 > 0 && s2 > s1 && (!within(s1, account_[kIpl1]) || s2 > account_[kIpl1])) return false;
  return true;
}

void Account::Old() {
  std::int64_t nw = ctl::kNameWords;
  if (!AtAllocate(nw)) {
    vk.IERR = 0;
    account_.fill(0);
    return Store();
  }
  ipos_ += nw + 1;
  const std::int64_t at = ipos_;
  const std::int64_t fileNspi = Word(kBlockLen * n_, 12) / 1000;
  if (!ReadAccount(fileNspi)) return Fail(-1);
  std::int64_t limit = Abs(maxlen_);
  const bool narrow = fileNspi == 1 && nspi_ == 2;
  if (narrow) {
    std::array<std::int64_t, 10>& a = account_;
    const std::int64_t N = nspi_;
    a[kSpare1] = a[kSpare1] / N + 1;
    a[kSpare2] = (a[kSpare2] + 1) / N;
    a[kIpl1] = a[kIpl1] / N + 1;
    a[kIplu] = (a[kIplu] + 1) / N;
    // The limit of a file of one-word integers is the account's.
    const std::int64_t own = (a[kIpl2] - 1) / N;
    if (own > limit) return Damaged();
    limit = own;
  }
  const bool used = account_[kState] == 1 || account_[kState] == 2;
  if (used && !Sound(at, fileNspi, limit)) return Damaged();
  if (narrow) maxlen_ = limit;
  if (account_[kState] == 1) return Opened();
  if (account_[kState] == 2) {
    TakeBlock();
    account_[kIpl2] = Abs(maxlen_) + 1;
    return Store();
  }
  vk.IERR = 0;
  account_.fill(0);
  Store();
}

void Account::Restart() {
  std::int64_t nw = ctl::kNameWords;
  if (!AtAllocate(nw)) {
    vk.IERR = 0;
    return;
  }
  ipos_ += nw + 1;
  const std::int64_t at = ipos_;
  if (!ReadAccount(nspi_)) return Fail(-1);
  if (account_[kState] == 2 && !Sound(at, nspi_, Abs(maxlen_))) return Damaged();
  const std::int64_t R = kBlockLen * n_;
  if (account_[kState] == 1) {
    acct::Put(acct::At(n_, 6), maxlen_ + 1);
    std::int64_t ip = acct::At(n_, 1);
    NCDR01(acct::kArray, ip, 10, account_);
    if (vk.IERR < 0) return Fail(-1);
    if (account_[kState] != 2) Mrc(R) = account_[kIpl1] - 1;
  } else if (account_[kState] == 2) {
    account_[kIpl2] = Abs(maxlen_) + 1;
    PutAccountArray();
    if (vk.IERR < 0) return Fail(-1);
  } else {
    vk.IERR = 0;
    return;
  }
  if (vk.IPSWAL >= 0)
    Print(Line().blanks(5).text("MD-FILE").i(n_, 5).text(" ALLOCATION ACCOUNT MODIFIED"));
}

void Account::Read() {
  std::int64_t nw = ctl::kNameWords;
  if (AtAllocate(nw)) {
    ipos_ += nw + 1;
    const std::int64_t fileNspi = Word(kBlockLen * n_, 12) / 1000;
    if (!ReadAccount(fileNspi)) return Fail(-1);
    if (fileNspi == 1 && nspi_ == 2) maxlen_ = account_[kIpl2] - 1;
    account_[kState] = 3;
    account_[kList] = 0;
    PutAccountArray();
    if (vk.IERR < 0) return Fail(-1);
  } else {
    vk.IERR = 0;
  }
  Opened();
}

void Account::Run() {
  if (Sticky()) return;
  K_ = nwr_ - 3;
  if (K_ <= 0) return Fail(-1);
  const std::int64_t M = vk.nmdfStartup;
  const std::int64_t P = (vk.NCDA + 10 * M + 9) / K_;
  F_ = K_ * (P + 1) + 1;
  nextFree_ = 10 * M + 20;
  nspi_ = ctl::LibraryNspi();
  const std::int64_t stored = acct::Get(nextFree_);
  if (vk.IERR < 0) return Fail(-1);
  if (ctl::Is(status_, "RESTART")) F_ = stored;
  else F_ = std::max(F_, stored);
  G_ = F_;

  if (ctl::Is(status_, "SCRATCH") || ctl::Is(status_, "UNKNOWN") || ctl::Is(status_, "ANY")) {
    account_.fill(0);
    if (unit_ > 0) {
      Fresh(1, 0);
      WriteRecord();
      TakeBlock();
    }
    return Store();
  }
  if (ctl::Is(status_, "OLD")) return Old();
  if (ctl::Is(status_, "RESTART")) return Restart();
  if (ctl::Is(status_, "NEW") || ctl::Is(status_, "EMPTY")) {
    account_.fill(0);
    if (unit_ > 0) {
      if (ipos_ == 1) {
        std::string name;
        std::int64_t nw = 0;
        std::int64_t L = 0;
        if (Look(n_, 1, name, nw, L) && (ctl::Is(name, "VELKOR") || ctl::Is(name, "SCRATCH")))
          ipos_ = 1 + nw + L;
      }
      Fresh(2, ipos_ + ctl::kNameWords + 1);
      WriteRecord();
      TakeBlock();
    }
    return Store();
  }
  if (ctl::Is(status_, "READ")) return Read();
  PrintBlank();
  Print(Line().blanks(5).text("UNKNOWN FILE STATUS KEYWORD:").text(status_));
  Fail(-2);
}

// ---- MAOP02 ----------------------------------------------------------------

enum class Step { Done, Error, Again };

class Opener {
 public:
  Opener(std::int64_t IFILE, std::int64_t& NWS, std::int64_t IUNIT, std::span<char> NAME,
         std::span<char> STATUS)
      : ifile_(IFILE), nws_(NWS), unit_(IUNIT), name_(NAME), status_(STATUS) {}

  void Run();

 private:
  std::int64_t R() const { return kBlockLen * n_; }
  std::string_view Status() const { return Text(status_); }
  void SetStatus(std::string_view s) { strlib::AssignPadded(status_, s); }

  Step Fail(std::int64_t code) {
    vk.IERR = code;
    return Step::Error;
  }
  void NameLines() const {
    Print(Line().blanks(17).text(" NAME   ").text(strlib::Trimmed(Text(name_))));
    Print(Line().blanks(17).text(" STATUS ").text(strlib::Trimmed(Status())));
  }
  Step Damaged(std::string_view what) {
    DamageLine(n_, what);
    return Refuse();
  }
  Step Refuse();
  Step Open();
  Step Records();
  Step Reader(bool restart);
  Step Ident(std::int64_t& pos, std::int64_t nw, std::int64_t L, bool restart);
  Step Extend(std::int64_t& pos, std::int64_t nw, std::int64_t L);
  void Allocate(std::int64_t& pos, std::int64_t nw, std::int64_t L) {
    if (unit_ > 0) ALMD03(n_, vk.NWR, unit_, Word(R(), 14), Status(), pos);
    else pos += nw + L;
  }
  void WriteNew(bool velkor);

  std::int64_t ifile_;
  std::int64_t& nws_;
  std::int64_t unit_;
  std::span<char> name_;
  std::span<char> status_;
  std::int64_t n_ = 0;
  std::int64_t mode_ = 0;
  std::int64_t b_ = 0;
  std::int64_t physical_ = 0;  // length of the file on disk in words
  bool results_ = false;
};

// Leave a damaged file closed and untouched: its blocks leave the pool
// unwritten, its unit is closed and its control block cleared.
Step Opener::Refuse() {
  const std::int64_t P = R();
  std::int64_t seen = 0;
  for (std::int64_t L = C(P - 1); L != P && L > 0 && seen < vk.NBUF; L = C(L - 1), ++seen)
    if (C(L + 1) > 0) C(L + 1) = -P;
  vk.IERR = 0;
  CLOS02();
  ICLS00(Word(P, 15));
  for (std::int64_t k = 10; k <= 15; ++k) Word(P, k) = 0;
  Word(P, 16) = P;
  Word(P, 17) = P;
  Mrc(P) = 0;
  SetStatus("ERROR");
  vk.IERR = kMdDamaged;
  return Step::Error;
}

// Open the file of entry n with the block size asked for (steps from the
// block size on).
Step Opener::Open() {
  const std::int64_t P = R();
  if (nws_ < 0) {
    b_ = -nws_;
  } else if (nws_ == 0) {
    Print(Line().blanks(5).text("*** NWS=0 I=").i(n_, 8).text(" ILLEGAL FOR STANDARD VERSION ***"));
    return Fail(-206);
  } else {
    b_ = nws_ == 1 ? vk.NWR : nws_;
  }
  if (mode_ == 1 && DAOP00(Text(name_), 1) != 0) {
    PageLine(Line("     RENAME failed, IER = ").i(-205, 10).padded(kPageLine));
    return Fail(-205);
  }
  const std::int64_t indu = (n_ - 1) * kBlockLen + 1;
  std::int64_t limit = 0;
  std::int64_t answer = mode_;
  const std::int64_t s = ICAT00(indu, b_, limit, Abs(unit_), Text(name_), answer, 2);
  if (s < 0) {
    vk.IERR = s;
    if (vk.IPSWMD != -1) {
      Print(Line(" *** MD-FILE").i(n_, 5).text(" NOT OPENED. UNIT").i(Abs(unit_), 4)
                .text(" INDEX").i(indu, 4).text(" STATUS:").i(s, 8));
      NameLines();
    }
    const std::string_view why = OpenFailureText(s);
    if (!why.empty()) Print(Line().blanks(5).text(why));
    SetStatus("ERROR");
    for (std::int64_t k = 12; k <= 18; ++k) Word(P, k) = 0;
    return Step::Done;
  }
  b_ = C(indu + 3);
  if (vk.IPSWMD >= 0) {
    Print(Line().blanks(5).text("MD-FILE").i(n_, 5).text(" OPENED ON UNIT").i(Abs(unit_), 4)
              .text(" WITH INDEX").i(indu, 4).text(" MAX LENGTH=").i(limit, 15).text(" WORDS")
              .text(" AND BLOCKSIZE=").i(b_, 6));
    NameLines();
  }
  if (nws_ < 0) nws_ = -b_;
  else if (nws_ > 1) nws_ = b_;
  Word(P, 10) = -1;
  if (Word(P, 12) == 0) Word(P, 12) = vk.NIPRL;
  Word(P, 13) = b_;
  Word(P, 14) = limit;
  Word(P, 15) = indu;
  Word(P, 16) = P;
  Word(P, 17) = P;
  Mrc(P) = 0;
  if (limit == kTape) {
    PrintBlank();
    Print(" *** ADDRESSABLE FILE ON MAGNETIC TAPE ILLEGAL FOR STANDARD VERSION ***");
    return Fail(-203);
  }
  if (ctl::Is(Status(), "READ")) Word(P, 14) = -Abs(Word(P, 14));
  if (answer == 6 && mode_ != 6) {
    Word(P, 14) = -Abs(Word(P, 14));
    if (mode_ == 2) {
      notika::MSGPUT("Only Reading is allowed from existing file");
      notika::MSGUSE(2);
    }
  }
  if (nws_ < 0) return Step::Done;
  return Records();
}

void Opener::WriteNew(bool velkor) {
  const std::int64_t P = R();
  const std::int64_t nspi = ctl::LibraryNspi();
  const std::int64_t precision = Word(P, 12) % 1000;
  std::int64_t pos = 1;
  ctl::PutIdent(n_, pos, velkor ? std::string_view("VELKOR")
                                : strlib::Trimmed(Status()).substr(0, 8),
                precision, nspi, 0);
  if (velkor) {
    ctl::PutName(n_, pos, "FILENAME");
    std::array<std::int32_t, 21> packed{};
    std::int64_t nch = 0;
    std::int64_t nw = 0;
    TXCV73(Text(name_), nch, packed, nw);
    const std::array<std::int32_t, 1> L{static_cast<std::int32_t>(1 + nw)};
    ctl::Put(n_, pos, L);
    ctl::Put(n_, pos, std::span<const std::int32_t>(packed).first(static_cast<std::size_t>(nw)));
  }
  if (unit_ > 0) ALMD03(n_, vk.NWR, unit_, Word(P, 14), Status(), pos);
  ctl::PutEnd(n_, pos);
  Word(P, 12) = precision + 1000 * nspi;
  SetStatus("EMPTY");
}

Step Opener::Records() {
  const std::string_view s = Status();
  if (ctl::Is(s, "OLD") || ctl::Is(s, "EXTEND") || ctl::Is(s, "READ")) return Reader(false);
  if (ctl::Is(s, "RESTART")) return Reader(true);
  if (ctl::Is(s, "NEW")) {
    WriteNew(true);
  } else if (ctl::Is(s, "SCRATCH") || ctl::Is(s, "UNKNOWN") || ctl::Is(s, "EMPTY")) {
    WriteNew(false);
  }
  return Step::Done;
}

// The identification record "VELKOR": written length, word kind and the
// integer data type of the file.
Step Opener::Ident(std::int64_t& pos, std::int64_t nw, std::int64_t L, bool restart) {
  const std::int64_t P = R();
  pos += nw;
  const auto bad = [&]() {
    SetStatus("ERROR");
    vk.IERR = -204;
    ErrorReturn("MAOP02", -204, 8, false);
    Print(Line(" *** Integer data type in file:").i(n_, 8)
              .text(" cannot be processed by this library version."));
    PageLine(Line(" *** Integer data type in file:").i(ifile_, 8)
                 .text(" cannot be processed by this library version.").padded(kPageLine));
    return Step::Done;
  };
  // Only the first ten words are ever interpreted.
  if (!restart && (L < 3 || L > 10)) return bad();
  std::array<std::int32_t, 10> w{};
  const std::int64_t take = std::clamp<std::int64_t>(L, 1, 10);
  if (!ctl::Get(n_, pos, std::span<std::int32_t>(w).first(static_cast<std::size_t>(take))))
    return Step::Done;
  if (L > take) pos += L - take;
  // w[k - 1] is word k of the record (word 1 is L itself).
  const auto word = [&](std::int64_t k) { return k <= take ? std::int64_t{w[k - 1]} : 0; };
  const std::int64_t nspi = ctl::LibraryNspi();
  std::int64_t eod = word(2);
  std::int64_t kind = word(3);
  if (restart) {
    if (L >= 5 && word(4) == 2) {
      kind = word(3) + 2000;
      eod = ctl::Join(static_cast<std::int32_t>(word(5)), static_cast<std::int32_t>(word(6)));
    }
    if (eod < 0 || eod > physical_) return Damaged("is shorter than its written length.");
    Mrc(P) = eod;
    Word(P, 12) = kind;
    if (eod <= pos) SetStatus("EMPTY");
    return Step::Again;
  }
  const auto oneWordIntegers = [&]() {
    eod = (word(2) + 1) / nspi;
    kind = word(3) + 1000;
  };
  if (L == 3 && nspi != 0 && nspi != 1) {
    oneWordIntegers();
  } else if (L >= 4 && word(4) != nspi) {
    if (word(4) != 1) return bad();
    oneWordIntegers();
  } else if (L >= 5 && word(4) == 2) {
    kind = word(3) + 2000;
    eod = ctl::Join(static_cast<std::int32_t>(word(5)), static_cast<std::int32_t>(word(6)));
  }
  if (eod < 0 || eod > physical_) return Damaged("is shorter than its written length.");
  Mrc(P) = eod;
  Word(P, 12) = kind;
  if (ctl::Is(Status(), "OLD") && (eod <= pos || eod <= vk.NWR)) SetStatus("EMPTY");
  return Step::Again;
}

// The "EXTEND" record: the file continues in the extension file whose
// closed entry the file's extension link names.
Step Opener::Extend(std::int64_t& pos, std::int64_t nw, std::int64_t L) {
  const std::int64_t P = R();
  pos += nw;
  if (L < 6 || L > ctl::kMaxRecord) return Step::Done;
  std::array<std::int32_t, ctl::kMaxRecord> w{};
  if (!ctl::Get(n_, pos, std::span<std::int32_t>(w).first(static_cast<std::size_t>(L))))
    return Step::Done;
  const std::int64_t limit = w[1];
  // The file keeps its written data and its control area, within the
  // length the file layer allows.
  if (limit < std::max(vk.NWR, Mrc(P)) || limit > Abs(Word(P, 14)))
    return Damaged("has a damaged extension record.");
  Word(P, 14) = ctl::Is(Status(), "READ") ? -Abs(limit) : limit;
  std::span<std::int32_t> packed = std::span<std::int32_t>(w).subspan(5, static_cast<std::size_t>(L - 5));
  SWTX00(n_, packed);
  std::int64_t nch = 0;
  std::int64_t pw = 0;
  TXCV73(name_, nch, packed, pw, 2);
  const std::int64_t link = Word(P, 8);
  const std::int64_t end = -link;
  if (link >= 0 || end % kBlockLen != 0 || end / kBlockLen < 1 || end / kBlockLen > vk.NMDF) {
    PrintBlank();
    Print(Line().blanks(5).text("Extension file control packet not defined."));
    Print(Line().blanks(5).text("Unable to open Extension file:")
              .text(strlib::Trimmed(Text(name_))));
    return Fail(-7);
  }
  Word(P, 8) = end;
  n_ = end / kBlockLen;
  unit_ = -Word(end, 15);
  if (Mrc(end) != 0) {
    PrintBlank();
    Print(Line(" *** File is open, IFILE:").i(n_, 8));
    return Fail(-208);
  }
  SetStatus("EXTEND");
  return Step::Again;
}

// The readers of existing files: the full reader ("OLD", "EXTEND",
// "READ") and the restart reader, which stops at the "ALLOCATE" record and
// knows no extension, results or continuation records.
Step Opener::Reader(bool restart) {
  const std::int64_t P = R();
  // The file layer keeps the length found at the open (-1: none).
  physical_ = std::max<std::int64_t>(C(Word(P, 15)), 0);
  if (physical_ == 0) return Damaged("is empty.");
  Mrc(P) = vk.NWR;
  std::int64_t pos = 1;
  // A results file's key table may go on in an area of its own further in
  // the file ("IEXT"); only the records before the first continuation must
  // lie in the control area.
  bool continued = false;
  for (int k = 0; k < kMaxRecords; ++k) {
    std::string name;
    std::int64_t nw = 0;
    std::int64_t L = 0;
    if (!continued && !ctl::InArea(pos, 6)) return Damaged("has a control record outside its control area.");
    if (!Look(n_, pos, name, nw, L)) return Step::Done;
    if (k == 0 && !ctl::Is(name, "VELKOR") && !ctl::Is(name, "SCRATCH") &&
        !ctl::Is(name, "UNKNOWN") && !ctl::Is(name, "EMPTY"))
      return Damaged("has no identification record.");
    if (ctl::Is(name, "VELKOR")) {
      if (const Step s = Ident(pos, nw, L, restart); s != Step::Again) return s;
    } else if (ctl::Is(name, "FILENAME")) {
      pos += nw + L;
    } else if (ctl::Is(name, "ALLOCATE")) {
      Allocate(pos, nw, L);
      if (vk.IERR == kMdDamaged) return Refuse();
      if (restart || Sticky()) return Step::Done;
    } else if (restart) {
      return Step::Done;
    } else if (ctl::Is(name, "EXTEND")) {
      const Step s = Extend(pos, nw, L);
      if (s != Step::Again) return s;
      return Open();
    } else if (ctl::Is(name, "RESULTS")) {
      if (vk.IPSWMD > 0)
        Print(Line().blanks(5).text("MD-FILE").i(n_, 5)
                  .text(" Is Velkor direct access Results file."));
      results_ = true;
      pos += nw + L;
    } else if (ctl::Is(name, "IEXT")) {
      pos += nw;
      if (L < 3 || L > ctl::kMaxRecord) return Step::Done;
      std::array<std::int32_t, ctl::kMaxRecord> w{};
      if (!ctl::Get(n_, pos, std::span<std::int32_t>(w).first(static_cast<std::size_t>(L))))
        return Step::Done;
      const bool twoWords = Word(P, 12) / 1000 != 1 && L >= 4;
      pos = twoWords ? ctl::Join(w[2], w[3]) : w[2];
      if (pos < 1) return Step::Done;
      continued = true;
    } else {
      return Step::Done;
    }
  }
  return Step::Done;
}

void Opener::Run() {
  if (Sticky()) return;
  n_ = ifile_ % kFileModulus;
  results_ = false;
  Step step = Step::Done;
  if (n_ <= 0 || n_ > vk.NMDF) {
    PrintBlank();
    Print(Line(" *** FILE NUMBER IS WRONG").i(n_, 8).text(" MAXIMUM").i(vk.NMDF, 8));
    step = Fail(-202);
  } else {
    mode_ = ModeOf(Status());
    if (Word(R(), 14) != 0 && Mrc(R()) != 0) {
      PrintBlank();
      Print(Line(" *** File is open, IFILE:").i(n_, 8));
      step = Fail(-208);
    } else {
      step = Open();
    }
  }
  if (step == Step::Error) ErrorReturn("MAOP02", vk.IERR, 8, false);
  vk.direction = 2;
  if (results_) SetStatus("RESULTS");
}

}  // namespace

void ALMD03(std::int64_t IFILE, std::int64_t NWR, std::int64_t IUNIT, std::int64_t& MAXLEN,
            std::string_view STATUS, std::int64_t& IPOS) {
  Account(IFILE, NWR, IUNIT, MAXLEN, STATUS, IPOS).Run();
}

void MAOP02(std::int64_t IFILE, std::int64_t& NWS, std::int64_t IUNIT, std::span<char> NAME,
            std::span<char> STATUS) {
  Opener(IFILE, NWS, IUNIT, NAME, STATUS).Run();
}

}  // namespace velkor
