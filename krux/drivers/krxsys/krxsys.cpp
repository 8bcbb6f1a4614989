// The drivers' system layer over POSIX.
#include "krux/drivers/krxsys/krxsys.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <string_view>
#include <thread>

#include "platform/fio/edit.h"
#include "startup/util/files.h"

namespace krux {

namespace {

// Moves driver data between 32-bit words and POSIX descriptors, names blocks of words by handle,
// and supplies sleeps and time texts. The shared state is krxSys: a failed write marks its
// descriptor there and the caller learns of it from KrxFileClose, while bytes read past a line
// feed wait there for the next read. Both are keyed by descriptor number, so KrxFileCreate and
// KrxFileClose clear them. KrxLoc and KrxMalloc draw their handles from one counter.
constexpr int kPiece = 80;        // bytes a write or a read moves at most
constexpr int kNameMax = 79;      // characters of a file name
constexpr int kSleepMax = 10000;  // ms

ssize_t RawWrite(int fd, const void* data, std::size_t n) {
  return krxSys.write ? krxSys.write(fd, data, n) : ::write(fd, data, n);
}

// One piece written whole, or the descriptor marked as failed.
void WritePiece(int fd, const char* data, std::size_t n) {
  while (n > 0) {
    const ssize_t done = RawWrite(fd, data, n);
    if (done < 0 && errno == EINTR) continue;
    // A result of 0 counts as a failure too, since trying again without progress could loop for
    // ever.
    if (done <= 0) {
      krxSys.writeFailed.insert(fd);
      return;
    }
    data += done;
    n -= static_cast<std::size_t>(done);
  }
}

// The 24 characters of the local time, "Www Mmm dd hh:mm:ss yyyy", in the
// C locale whatever the environment says.
std::string AscTime() {
  const std::time_t now = krxSys.clock ? krxSys.clock() : std::time(nullptr);
  std::tm t{};
  if (localtime_r(&now, &t) == nullptr) return {};
  constexpr std::string_view kDays = "SunMonTueWedThuFriSat";
  constexpr std::string_view kMonths = "JanFebMarAprMayJunJulAugSepOctNovDec";
  // The clamps keep both cuts inside the name strings, as substr throws when it starts past the
  // end; tm_wday 3 starts at character 9, "Wed".
  const auto wday = static_cast<std::size_t>(std::clamp(t.tm_wday, 0, 6));
  const auto mon = static_cast<std::size_t>(std::clamp(t.tm_mon, 0, 11));
  std::string s;
  s.append(kDays.substr(wday * 3, 3)).append(" ");
  s.append(kMonths.substr(mon * 3, 3)).append(" ");
  s.append(platform::fio::EditI(t.tm_mday, 2)).append(" ");
  s.append(platform::fio::EditI(t.tm_hour, 2, 2)).append(":");
  s.append(platform::fio::EditI(t.tm_min, 2, 2)).append(":");
  s.append(platform::fio::EditI(t.tm_sec, 2, 2)).append(" ");
  s.append(platform::fio::EditI(t.tm_year + 1900, 4));
  return s;
}

std::string StampString(int code) {
  if (code < 3 || code > 5) return {};
  const std::string t = AscTime();
  // The cuts below rely on fixed columns, so a text of another length, such as the empty one after
  // a failed localtime_r, is given up whole.
  if (t.size() != 24) return {};
  if (code == 3) return t.substr(0, 11) + t.substr(20, 4);
  if (code == 4) return t.substr(11, 8);
  return t;
}

}  // namespace

int KrxWriteChars(int fd, std::span<const std::int32_t> words, int n) {
  if (n < 1) return 0;
  if (fd == 0) fd = 1;
  const int count = std::min(n, static_cast<int>(words.size()));
  char piece[kPiece];
  for (int done = 0; done < count;) {
    const int len = std::min(kPiece, count - done);
    for (int k = 0; k < len; ++k) {
      // Keeping the low byte undoes the sign extension of ReadLine: a word of -23 goes out as byte
      // 233.
      piece[k] = static_cast<char>(static_cast<unsigned char>(words[static_cast<std::size_t>(done + k)] & 0xFF));
    }
    WritePiece(fd, piece, static_cast<std::size_t>(len));
    done += len;
  }
  return n;
}

long long KrxFileOffset(int fd) {
  if (fd == 0) fd = 1;
  const off_t at = ::lseek(fd, 0, SEEK_CUR);
  return at < 0 ? -1 : static_cast<long long>(at);
}

void KrxWriteAt(int fd, long long at, std::string_view bytes) {
  if (fd == 0) fd = 1;
  while (!bytes.empty()) {
    const ssize_t done = ::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(at));
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) {
      krxSys.writeFailed.insert(fd);
      return;
    }
    // Text and offset advance together, so a partial write goes on where it stopped: 60 of 100
    // bytes done at 500 leaves 40 for 560.
    bytes.remove_prefix(static_cast<std::size_t>(done));
    at += done;
  }
}

namespace {

// One line into words; waits at most timeoutMs for each piece (negative:
// for ever).  Returns the count stored, or -1 when the wait ran out or the
// input ended before a line feed came and nothing was read.
int ReadLine(int fd, std::span<std::int32_t> words, int max, int timeoutMs) {
  if (fd == 1) fd = 0;
  max = std::clamp(max, 0, static_cast<int>(words.size()));
  std::string& ahead = krxSys.readAhead[fd];
  int stored = 0;
  bool complete = false;
  bool any = false;
  for (;;) {
    if (ahead.empty()) {
      if (timeoutMs >= 0) {
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, timeoutMs);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
      }
      char piece[kPiece];
      const ssize_t got = ::read(fd, piece, sizeof piece);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;  // end of input (or a failed read) ends the line
      ahead.assign(piece, static_cast<std::size_t>(got));
    }
    any = true;
    const std::size_t lf = ahead.find('\n');
    const std::size_t take = lf == std::string::npos ? ahead.size() : lf;
    // When max stops the storing, the rest of the line is still consumed, so it cannot turn up as
    // the next line. Bytes after the line feed stay in ahead.
    for (std::size_t k = 0; k < take && stored < max; ++k) {
      words[static_cast<std::size_t>(stored++)] = static_cast<signed char>(ahead[k]);
    }
    if (lf != std::string::npos) {
      ahead.erase(0, lf + 1);
      complete = true;
      break;
    }
    ahead.clear();
  }
  if (ahead.empty()) krxSys.readAhead.erase(fd);
  // An empty line has set any and so returns 0, not -1; without a time limit the end of input
  // gives 0 as well.
  if (timeoutMs >= 0 && !complete && !any) return -1;
  return stored;
}

}  // namespace

int KrxReadLine(int fd, std::span<std::int32_t> words, int max) { return ReadLine(fd, words, max, -1); }

int KrxReadAnswer(int fd, std::span<std::int32_t> words, int max, int timeoutMs) {
  // Raising a negative limit to 0 keeps it from meaning an endless wait; 0 itself takes just what
  // is ready now.
  return ReadLine(fd, words, max, std::max(timeoutMs, 0));
}

// Start and length must both match for a handle to be given again, so a shorter span of the same
// array gets its own. Blocks of KrxMalloc are passed over, as KrxLocDrop would not release them.
std::int32_t KrxLoc(std::span<std::int32_t> block) {
  for (const auto& [handle, b] : krxSys.blocks) {
    if (!b.isOwned && b.words.data() == block.data() && b.words.size() == block.size()) return handle;
  }
  const std::int32_t h = krxSys.nextHandle++;
  KrxSysState::Block b;
  b.words = block;
  krxSys.blocks.emplace(h, std::move(b));
  return h;
}

void KrxLocDrop(std::int32_t handle) {
  const auto it = krxSys.blocks.find(handle);
  if (it != krxSys.blocks.end() && !it->second.isOwned) krxSys.blocks.erase(it);
}

int KrxMemCopy(std::int32_t base, int index, std::span<std::int32_t> buf, int count,
               int direction) {
  const auto it = krxSys.blocks.find(base);
  if (it == krxSys.blocks.end() || count < 0 || index < 1) return -1;
  const std::span<std::int32_t> block = it->second.words;
  const auto first = static_cast<std::size_t>(index - 1);
  const auto n = static_cast<std::size_t>(count);
  // The test of first comes before the subtraction, which would otherwise wrap round in unsigned
  // arithmetic. With 10 words and index 8, a count of 3 passes and 4 is refused.
  if (n > buf.size() || first > block.size() || n > block.size() - first) return -1;
  if (direction != 0) {
    std::copy_n(buf.begin(), n, block.begin() + static_cast<std::ptrdiff_t>(first));
  } else {
    std::copy_n(block.begin() + static_cast<std::ptrdiff_t>(first), n, buf.begin());
  }
  return 0;
}

std::int32_t KrxMalloc(int bytes, std::int32_t& address) {
  address = 0;
  if (bytes < 0) return 0;
  try {
    KrxSysState::Block b;
    // Rounds up to whole words: 5 bytes take 2. Zero bytes still give a non-zero handle, to an
    // empty block.
    b.owned.assign((static_cast<std::size_t>(bytes) + 3) / 4, 0);
    b.isOwned = true;
    const std::int32_t h = krxSys.nextHandle++;
    auto& stored = krxSys.blocks.emplace(h, std::move(b)).first->second;
    // Set once the block sits in the map, whose entries do not move, so the span holds until the
    // block is erased.
    stored.words = stored.owned;
    address = h;
  } catch (const std::bad_alloc&) {
    address = 0;
  }
  return address;
}

void KrxFree(std::int32_t& address) {
  const auto it = krxSys.blocks.find(address);
  if (it != krxSys.blocks.end() && it->second.isOwned) krxSys.blocks.erase(it);
  address = 0;
}

void KrxSleep(int ms) {
  if (ms == 0) ms = 1000;
  if (ms < 0 || ms > kSleepMax) ms = kSleepMax;
  if (krxSys.sleep) {
    krxSys.sleep(ms);
  } else {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }
}

int KrxFileCreate(std::span<const std::int32_t> words, int n) {
  n = std::min(n, static_cast<int>(words.size()));
  if (n < 1 || n > kNameMax) return -1;
  std::string name;
  for (int k = 0; k < n; ++k) {
    const char c = static_cast<char>(words[static_cast<std::size_t>(k)] & 0xFF);
    if (c == '\0') return -1;  // a name cannot hold a NUL
    name.push_back(c);
  }
  // Made new as every file the program writes: an earlier plot file of the
  // name is kept as its backup, a link of the name moved aside, and the
  // create is exclusive, so that no other file is ever written through it.
  if (utilka::AuxKeepBackup(name) != 0) return -1;
  const int fd = ::open(name.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, 0644);
  if (fd < 0) return -1;
  // The system hands out closed numbers again, so marks left under this one by an earlier file
  // must not reach the new one.
  krxSys.writeFailed.erase(fd);
  krxSys.readAhead.erase(fd);
  return fd;
}

int KrxFileClose(int fd) {
  // Both entries go before the close, after which the number may belong to another file. A failing
  // close decides the result ahead of the mark.
  const bool failed = krxSys.writeFailed.erase(fd) > 0;
  krxSys.readAhead.erase(fd);
  const int rc = ::close(fd);
  if (rc != 0) return rc;
  return failed ? -1 : 0;
}

void KrxStampText(int code, std::span<std::int32_t> words, int& n) {
  const std::string s = StampString(code);
  n = static_cast<int>(std::min(s.size(), words.size()));
  for (int k = 0; k < n; ++k) words[static_cast<std::size_t>(k)] = static_cast<unsigned char>(s[static_cast<std::size_t>(k)]);
}

void KrxFileStamp(int code, std::span<char> text, int& n) {
  std::int32_t words[24];
  KrxStampText(code, words, n);
  std::string s;
  for (int k = 0; k < n; ++k) s.push_back(static_cast<char>(words[k]));
  // Codes 3 to 5 come here only when the time could not be had; other codes have no time text.
  if (n == 0) s = code == 1 ? "QUELM(KRUX-F)" : "?";
  std::fill(text.begin(), text.end(), ' ');
  n = static_cast<int>(std::min(s.size(), text.size()));
  std::copy_n(s.begin(), n, text.begin());
}

// Drops hooks and blocks too and starts handles at 1 again; descriptors still open are not closed.
void KrxSysResetForTest() { krxSys = KrxSysState{}; }

}  // namespace krux
