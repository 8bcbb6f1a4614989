// The default memory driver: command words into a block of memory.
#include <algorithm>
#include <bit>

#include "krux/drivers/drivers.h"
#include "krux/drivers/krxsys/krxsys.h"
#include "krux/krxcom.h"

namespace krux {

namespace {

constexpr int kPendingMax = 50;

void FlushPending() {
  DdefState& s = ddefState;
  if (s.pendingCount == 0) return;
  KrxMemCopy(s.address, s.position - s.pendingCount + 1,
             std::span<std::int32_t>(s.pending.data(), static_cast<std::size_t>(s.pendingCount)),
             s.pendingCount, 1);
  s.pendingCount = 0;
}

// Move the words of the transfer into the pending block and on to memory;
// at the end of the block the transfer stops with status 1 and goes on
// with the next command.
void Transfer() {
  DdefState& s = ddefState;
  while (s.transferIndex < s.transferLast) {
    if (s.position >= s.end || s.pendingCount == kPendingMax) {
      FlushPending();
      if (s.position >= s.end) {
        krxcom.cmd.status = 1;
        return;
      }
    }
    s.pending[static_cast<std::size_t>(s.pendingCount++)] = s.transfer[static_cast<std::size_t>(s.transferIndex++)];
    ++s.position;
  }
  s.transferIndex = 0;
  s.transferLast = 0;
}

void Command() {
  DdefState& s = ddefState;
  KrxCommand& c = krxcom.cmd;
  if (s.mode == 0) return;
  if (s.transferLast > 0) {
    Transfer();
    return;
  }
  const std::int32_t word = c.w(1);
  const auto bits = static_cast<std::uint32_t>(word);
  const int cls = static_cast<int>(bits % 16);
  const int sub = static_cast<int>((bits / 16) % 16);
  const int length = std::clamp(c.length, 1, kCmdWords);
  int n = 0;
  switch (cls) {
    case 10:
      s.last = {0.0f, 0.0f, 0.0f};
      FlushPending();
      return;
    case 11:
      if (sub != 0 && sub != 2 && sub != 3) return;
      [[fallthrough]];
    case 2: case 3: case 4: case 7: case 8: case 12:
      std::copy_n(c.words.begin(), length, s.transfer.begin());
      n = length;
      break;
    case 5: {
      std::int32_t stored = word;
      n = 1;
      for (int k = 1; k <= 3 && k < length; ++k) {
        const float v = c.r(k + 1);
        if (v == s.last[static_cast<std::size_t>(k - 1)]) {
          stored += 256 << (k - 1);
        } else {
          s.transfer[static_cast<std::size_t>(n++)] = c.w(k + 1);
          s.last[static_cast<std::size_t>(k - 1)] = v;
        }
      }
      s.transfer[0] = stored;
      break;
    }
    default:
      return;  // 0, 9, 13, 14 and the classes the kernel does not send
  }
  s.transferIndex = 0;
  s.transferLast = n;
  Transfer();
}

void Control() {
  DdefState& s = ddefState;
  KrxControl& t = krxcom.ctl;
  switch (t.word % 128) {
    case 64:
      s.mode = 0;
      s.start = 0;
      s.transferIndex = 0;
      s.transferLast = 0;
      s.pendingCount = 0;
      s.multiplier = 1;
      t.p(4) = 1;
      t.p(5) = 0;
      t.p(6) = 1;
      break;
    case 65: {
      krxcom.cmd.w(8) = 1;
      krxcom.cmd.w(16) = 5;
      constexpr float kReals[6] = {1.0f, 1.0f, 10000.0f, 1.0f, 0.00001f, 1.0f};
      const int nr = std::clamp(t.p(3), 0, 6);
      for (int i = 0; i < nr; ++i) krxcom.cmd.setR(kRealFirst + i, kReals[i]);
      break;
    }
    case 66:
      // Words still pending belong to the block they were counted in.
      if (s.mode != 0) FlushPending();
      s.mode = t.p(4) % 8;
      s.address = t.p(5);
      s.start = t.p(6);
      s.end = t.p(2) + s.start;
      s.position = t.p(3) + s.start;
      break;
    case 69:
      // The words used by the record the kernel opened at the start word:
      // from that word through the last word written, both counted.  The
      // kernel closes the record to this size and puts the free tail's size
      // word right after it.
      t.p(1) = s.position + 1 - s.start;
      break;
    default:
      break;
  }
}

}  // namespace

int KRXDDEF(int& code) {
  if (code == 2) Command();
  if (code == 4) Control();
  return 0;
}

}  // namespace krux
