// The store engine: the commands of a retained picture in its buffer
// record as 16-bit items, their replay to the device, and the software pick
// that reads the same records.
//
// A record's words from o + 6 hold two items each, the first in the low
// half.  An item is a command word (its low 16 bits) or an argument:
// coordinates in stored units (normalised device coordinate x 8192, one
// item each, or two in the long form after a point word raised by 1024),
// characters two to an item, other arguments as they stand.  Coordinate
// items are read back as signed 16-bit numbers, so that a point left of or
// below the viewport (clipping off) comes back where it was drawn.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

#include "krux/krxcom.h"
#include "krux/krux.h"

namespace krux {

namespace {

constexpr float kUnits = 8192.0f;
// The top two bits of a record's status word, at o + 1. Pick masks them off with the two bits
// below, so the low 28 bits are what it reports.
constexpr std::uint32_t kVisible = 1u << 30;
constexpr std::uint32_t kSensitive = 1u << 31;
// Index keys are grouped by slot in steps of 2^28, so slot 2 covers 268435456 up to, but not
// including, 536870912.
constexpr std::int32_t kSlotKey = 268435456;
// Number of index entries fetched per pass. Walk takes a pass that comes back full as a sign that
// more may follow.
constexpr int kPass = 50;

KrxStore& S() { return krxcom.sto; }

// Word numbers count from 1 throughout, as do the record positions held in the store state, so k
// must be at least 1.
std::int32_t& Word(std::span<std::int32_t> w, int k) { return w[static_cast<std::size_t>(k - 1)]; }

// Send one command word (with arguments already in the record) straight to
// the driver.
void Direct(std::int32_t word, int length = 1) {
  // The shared command record is overwritten here: status, first word and length. A caller that
  // still needs its own command must copy it beforehand, as Encode does.
  KrxCommand& c = krxcom.cmd;
  c.status = 0;
  c.w(1) = word;
  c.length = length;
  KrxDispatch(2);
}

// The viewport or the window of the kernel (width and centre per axis),
// straight to the driver.
void SendBoxDirect(int sub, const std::array<float, 6>& box) {
  KrxCommand& c = krxcom.cmd;
  // The six reals travel as raw bit patterns in the integer words 2 to 7, which with the command
  // word makes a length of 7.
  for (int i = 0; i < 6; ++i) c.w(2 + i) = std::bit_cast<std::int32_t>(box[static_cast<std::size_t>(i)]);
  // A command word holds its class in bits 0-3, the sub-code in bits 4-7 and a count or value from
  // bit 8. For sub 9 this gives 1536 + 144 + 4 = 1684.
  Direct(6 * 256 + sub * 16 + 4, 7);
}
void KrxSendViewportDirect() { SendBoxDirect(9, krxcom.win.vp); }
void KrxSendWindowDirect() { SendBoxDirect(11, krxcom.win.wc); }

std::int32_t W13(int sub, int value) { return value * 256 + sub * 16 + 13; }

void SelectWindow(int w) { Direct(w * 256 + 3 * 16 + 2); }

void Update() {
  KrxControl& c = krxcom.ctl;
  // The control record is shared and an update can be asked for in the middle of another control
  // call, so its contents are put back afterwards.
  const KrxControl saved = c;
  c.word = 71;
  KrxDispatch(4);
  c = saved;
}

// Sets up the map from window coordinates to stored units. With a viewport of width 1 and centre
// 0.5 and a window of width 100 and centre 50, the scale is 81.92 and the offset 0.5, so 25
// becomes 2048.5 and is stored as 2048. The added half turns the later truncation into rounding
// for values that are not negative.
void ComputeScale() {
  const KrxWindow& w = krxcom.win;
  KrxStore& s = S();
  for (std::size_t a = 0; a < 2; ++a) {
    const float sw = kUnits * w.vp[2 * a] / w.wc[2 * a];
    s.s[a] = sw;
    s.t[a] = kUnits * w.vp[2 * a + 1] - w.wc[2 * a + 1] * sw + 0.5f;
  }
  s.scaleValid = true;
}

// Put one item; false when the record is full (status 1 to the output
// path, the rest of the command dropped).
bool Put(std::int32_t item) {
  // The field write names the last word in use, and high says that its upper half is still free.
  // Putting 5 and then -1 gives the word 0x00000005 and then 0xFFFF0005.
  KrxStore& s = S();
  const std::span<std::int32_t> w = KrxBufferWords(s.buffer);
  if (w.empty()) return false;
  const auto low = static_cast<std::uint32_t>(item) & 0xFFFFu;
  // The upper half belongs to a word already counted, so this path needs no room check.
  if (s.high) {
    std::int32_t& last = Word(w, s.write);
    last = static_cast<std::int32_t>((static_cast<std::uint32_t>(last) & 0xFFFFu) | (low << 16));
    s.high = false;
    return true;
  }
  // Both the record's own limit and the real size of the buffer bound the next word.
  if (s.write + 1 > s.limit || s.write + 1 > static_cast<int>(w.size())) {
    krxcom.cmd.status = 1;
    return false;
  }
  ++s.write;
  // The upper half starts as 0. If no item follows, it reads back as a class 0 command, which
  // Replay and KRXHIT pass over.
  Word(w, s.write) = static_cast<std::int32_t>(low);
  s.high = true;
  return true;
}

bool PutArgs(int count) {
  KrxCommand& c = krxcom.cmd;
  // Arguments start at word 2 of the command, since word 1 is the command word that the caller has
  // already put.
  for (int i = 2; i <= count + 1 && i <= kCmdWords; ++i) {
    if (!Put(c.w(i))) return false;
  }
  return true;
}

std::int32_t Stored(float v, int axis) {
  const KrxStore& s = S();
  const float u = v * s.s[static_cast<std::size_t>(axis)] + s.t[static_cast<std::size_t>(axis)];
  // The negated comparison also catches a NaN, which ends up at the lower bound. Without the
  // clamp, converting a value outside the integer range would be undefined.
  if (!(std::fabs(u) < 2.0e9f)) return u > 0 ? 2000000000 : -2000000000;
  return static_cast<std::int32_t>(std::trunc(u));
}

void PutPoint(std::int32_t word) {
  KrxCommand& c = krxcom.cmd;
  // The scale is stale after a viewport change until a window command or the next point brings it
  // up to date.
  if (!S().scaleValid) ComputeScale();
  const std::int32_t x = Stored(c.r(2), 0), y = Stored(c.r(3), 1);
  const auto fits = [](std::int32_t v) { return v >= -32768 && v <= 32767; };
  if (fits(x) && fits(y)) {
    if (Put(word)) {
      // Y is put only if X went in, so that a full record never gets a Y in the place of an X.
      if (Put(x)) Put(y);
    }
    return;
  }
  // The long form splits each coordinate into a multiple of 16384 and a remainder with the same
  // sign: 40000 becomes 2 and 7232, and -40000 becomes -2 and -7232. Adding 1024 to the word tells
  // the readers to expect four coordinate items instead of two.
  const std::int32_t items[5] = {word + 1024, x / 16384, x % 16384, y / 16384, y % 16384};
  for (std::int32_t item : items) {
    if (!Put(item)) return;
  }
}

// ---- reading a record ----------------------------------------------------------

struct Reader {
  std::span<std::int32_t> w;
  // Both ends are word numbers in the buffer, and end is included. The flag high selects the half
  // that get hands out next.
  int pos = 0, end = 0;
  bool high = false;
  bool more() const { return pos <= end; }
  bool get(std::int32_t& item) {
    // Past the end the item is left untouched, so callers must test the result before they use the
    // value.
    if (pos > end) return false;
    const auto v = static_cast<std::uint32_t>(Word(w, pos));
    if (high) {
      item = static_cast<std::int32_t>(v >> 16);
      high = false;
      ++pos;
    } else {
      item = static_cast<std::int32_t>(v & 0xFFFFu);
      high = true;
    }
    return true;
  }
  bool coordinate(std::int32_t& v) {
    std::int32_t item = 0;
    if (!get(item)) return false;
    // Sign extension undoes the cut to 16 bits made by Put: 65535 comes back as -1.
    v = static_cast<std::int16_t>(static_cast<std::uint16_t>(item));
    return true;
  }
};

// True for the record now being written. Its extent is given by the write position and not by its
// length word.
bool IsStoring(int buffer, int record) {
  const KrxStore& s = S();
  return s.picture != 0 && s.mode != 0 && s.buffer == buffer && s.record == record;
}

Reader Open(int buffer, int record) {
  Reader r;
  r.w = KrxBufferWords(buffer);
  // Six header words come first: length, status, window, one more word, and the X and Y
  // displacement at o + 4 and o + 5.
  r.pos = record + 6;
  // A length of 20 at record 101 makes 120 the last word. For the open record the last word
  // written serves instead.
  r.end = IsStoring(buffer, record) ? S().write : record + Word(r.w, record) - 1;
  return r;
}

// A point of a record: X then Y, in the short or the long form.
bool ReadPoint(Reader& r, bool longForm, std::int32_t& x, std::int32_t& y) {
  if (!longForm) return r.coordinate(x) && r.coordinate(y);
  std::int32_t xh = 0, xl = 0, yh = 0, yl = 0;
  if (!(r.coordinate(xh) && r.coordinate(xl) && r.coordinate(yh) && r.coordinate(yl))) return false;
  // Joins the parts made by PutPoint: 2 x 16384 + 7232 = 40000. The order in the record is X high,
  // X low, Y high, Y low.
  x = xh * 16384 + xl;
  y = yh * 16384 + yl;
  return true;
}

// The raster unit of the device (reals 5 and 7 of its device data).
std::array<float, 2> RasterUnit() {
  KrxCom& k = krxcom;
  // Only the control record is restored. The seven reals from kRealFirst stay overwritten, which
  // is why Pick takes its aperture from them before it walks the records.
  const KrxControl saved = k.ctl;
  // Every answer is preset to 1, so a value that the driver leaves alone still gives a usable
  // unit.
  for (int i = 0; i < 7; ++i) k.cmd.setR(kRealFirst + i, 1.0f);
  k.ctl.word = 4 * 256 + 65;
  k.ctl.p(1) = 0;
  k.ctl.p(2) = 1;
  k.ctl.p(3) = 7;
  k.ctl.p(4) = kRealFirst;
  KrxDispatch(4);
  float x = k.cmd.r(kRealFirst + 4), y = k.cmd.r(kRealFirst + 6);
  // A Y unit above 0.99, which includes the untouched preset, is replaced by the X unit.
  if (y > 0.99f) y = x;
  k.ctl = saved;
  // Callers divide by these units. The negated test replaces zero, negative and NaN values by 1.
  if (!(x > 0.0f)) x = 1.0f;
  if (!(y > 0.0f)) y = 1.0f;
  return {x, y};
}

// ---- replay --------------------------------------------------------------------

void Replay(int buffer, int record) {
  KrxCom& k = krxcom;
  // With no picture open, the kernel's viewport and window are sent first, because the coordinates
  // computed below refer to them.
  if (k.pic.open == 0) {
    if (k.win.vpDim > 0) KrxSendViewportDirect();
    if (k.win.dim > 0) KrxSendWindowDirect();
  }
  Direct(W13(1, 0));
  Reader r = Open(buffer, record);
  if (r.w.empty()) return;
  // The displacement is in stored units and is added to each point before scaling, so a moved
  // picture needs no change to its items.
  const std::int32_t dx = Word(r.w, record + 4), dy = Word(r.w, record + 5);
  std::array<float, 2> kk{}, bb{};
  for (std::size_t a = 0; a < 2; ++a) {
    // This inverts ComputeScale for the window and viewport now in force. With widths 100 and 1
    // and centres 50 and 0.5 the factor is 100 / 8192 and the offset 0, so a stored 2048 goes out
    // as 25. A picture stored under another window therefore still lands at its stored viewport
    // position.
    kk[a] = (k.win.wc[2 * a] / k.win.vp[2 * a]) / kUnits;
    bb[a] = k.win.wc[2 * a + 1] - k.win.vp[2 * a + 1] * kUnits * kk[a];
  }
  bool haveRaster = false;
  std::array<float, 2> raster{1.0f, 1.0f};
  KrxCommand& c = k.cmd;
  while (r.more()) {
    std::int32_t w = 0;
    r.get(w);
    const int cls = w & 15, sub = (w >> 4) & 15;
    bool ok = true;
    int length = 1;
    switch (cls) {
      case 0:
      // Class 3 carries the pick names, which only KRXHIT uses, so nothing is sent to the device.
      case 3:
        continue;
      case 4: {
        if (sub != 4 && sub != 6 && sub != 7) {
          ok = false;
          break;
        }
        // Encode stores one argument for sub 6 and two for subs 4 and 7. Both pick and replay must
        // read the same number or every later item is misread.
        const int n = sub == 6 ? 1 : 2;
        for (int i = 0; i < n && ok; ++i) {
          std::int32_t item = 0;
          ok = r.get(item);
          c.setR(2 + i, static_cast<float>(item) / kUnits);
        }
        length = n + 1;
        break;
      }
      case 5: {
        const bool longForm = w > 1024;
        // The 1024 mark belongs to the record format, so it is removed before the word is decoded
        // and sent on.
        if (longForm) w -= 1024;
        if (((w >> 4) & 15) >= 10) {
          ok = false;
          break;
        }
        std::int32_t x = 0, y = 0;
        ok = ReadPoint(r, longForm, x, y);
        c.setR(2, static_cast<float>(x + dx) * kk[0] + bb[0]);
        c.setR(3, static_cast<float>(y + dy) * kk[1] + bb[1]);
        // Records hold only X and Y, so Z goes out as 0 and the command keeps its four words.
        c.setR(4, 0.0f);
        length = 4;
        break;
      }
      case 7: {
        if (sub != 1) {
          ok = false;
          break;
        }
        const int n = (w >> 8) & 255;
        // Two characters share an item, so this is n / 2 rounded up: 5 characters give 8 / 2 - 1 =
        // 3 items, 4 give 2, and 0 give none.
        const int items = (n + 3) / 2 - 1;
        for (int i = 0; i < items && ok && i + 2 <= kCmdWords; ++i) {
          std::int32_t item = 0;
          ok = r.get(item);
          c.w(2 + i) = item;
        }
        length = items + 1;
        break;
      }
      case 8:
      case 12:
        break;
      case 11: {
        const int n = std::min((w >> 8) & 255, kCmdWords - 1);
        for (int i = 0; i < n && ok; ++i) {
          std::int32_t item = 0;
          ok = r.get(item);
          c.w(2 + i) = item;
        }
        // The first two arguments of sub 6 are a position in raster units, so the displacement has
        // to be converted. A dx of 2048 is 0.25 of the normalised range, and with a raster unit of
        // 1/512 it moves the position by 128.
        if (ok && sub == 6 && n >= 2) {
          if (!haveRaster) {
            raster = RasterUnit();
            haveRaster = true;
          }
          c.w(2) += static_cast<std::int32_t>(std::trunc((static_cast<float>(dx) / kUnits) / raster[0]));
          c.w(3) += static_cast<std::int32_t>(std::trunc((static_cast<float>(dy) / kUnits) / raster[1]));
        }
        length = n + 1;
        break;
      }
      default:
        ok = false;
        break;
    }
    if (!ok) {
      // An item that cannot be decoded leaves no way to find the next command, so the rest of this
      // picture is given up and the word position is reported.
      KRXERR(233, r.pos);
      return;
    }
    Direct(w, length);
  }
}

// Visit the stored pictures of the current slot in the replay window:
// mode 1 the visible ones, 3 the visible and pick-sensitive ones; newest
// buffer first, ascending picture number within a buffer.  The visitor
// answers true to stop the walk.
template <typename Visit>
void Walk(int mode, Visit visit) {
  KrxCom& k = krxcom;
  const int slot = k.dev.slot;
  const std::uint32_t bits = mode == 3 ? (kVisible | kSensitive) : kVisible;
  const std::int32_t first = (slot - 1) * kSlotKey;
  // For slot 4 the upper bound is the largest 32-bit integer instead of the start of a further
  // slot.
  const std::int32_t below = slot == 4 ? 0x7FFFFFFF : first + kSlotKey;
  for (int h = k.pic.chain; h != 0;) {
    const std::span<std::int32_t> w = KrxBufferWords(h);
    if (w.empty()) return;
    std::array<std::int32_t, kPass> keys{}, data{};
    std::int32_t from = first;
    for (;;) {
      const int n = KrxIndexRange(h, from, below, keys, data);
      for (int i = 0; i < n; ++i) {
        const int o = data[static_cast<std::size_t>(i)];
        const auto status = static_cast<std::uint32_t>(Word(w, o + 1));
        // All requested bits must be set. The caller must have set replayWindow beforehand, since
        // records of other windows are passed over.
        if ((status & bits) != bits || Word(w, o + 2) != S().replayWindow) continue;
        // The record still being written is skipped by a pick, and by a redraw until RedrawOne has
        // marked it as drawn.
        if (IsStoring(h, o) && (mode != 1 || !S().drawn)) continue;
        if (visit(h, o)) return;
      }
      if (n < kPass) break;
      // The next pass starts just after the last key delivered, so no entry is visited twice.
      from = keys[kPass - 1] + 1;
    }
    // The first word of a buffer links to the next one in the chain, and 0 ends it.
    h = Word(w, 1);
  }
}

void RedrawAll() {
  const bool storing = S().picture != 0;
  // While a picture is open, the replay is bracketed by the sub 2 words with 1 and 0. The closing
  // word below must keep the same condition.
  if (storing) Direct(W13(2, 1));
  Walk(1, [](int h, int o) {
    Replay(h, o);
    return false;
  });
  if (storing) Direct(W13(2, 0));
}

void RedrawOne(int picture, int mode) {
  // Works on the record named by selBuffer and selRecord, which the caller sets. Mode 1 replays
  // that record; any other mode updates the screen after its visible bit has been cleared.
  KrxCom& k = krxcom;
  KrxStore& s = S();
  const int buffer = s.selBuffer, record = s.selRecord;
  const std::span<std::int32_t> w = KrxBufferWords(buffer);
  if (w.empty() || record <= 0) return;
  const bool other = s.picture != 0 && s.picture != picture;
  if (other) Direct(W13(2, 1));
  s.replayWindow = Word(w, record + 2);
  const int current = k.dev.current().deviceWindow;
  const bool switched = s.replayWindow != current;
  if (switched) SelectWindow(s.replayWindow);
  if (mode == 1) {
    Replay(buffer, record);
    // From here on Walk includes the open record in redraws, and closing the picture does not draw
    // it a second time.
    if (picture == s.picture) s.drawn = true;
  } else if ((k.dev.current().feature & 32) != 0) {
    Direct(W13(3, 1));
    Replay(buffer, record);
    Direct(W13(3, 0));
  } else {
    Direct(W13(0, s.replayWindow));
    RedrawAll();
  }
  // The window selected on entry is restored before the closing bracket and the update go out.
  if (switched) SelectWindow(current);
  if (other) Direct(W13(2, 0));
  Update();
}

void Encode() {
  KrxCom& k = krxcom;
  KrxStore& s = S();
  KrxCommand& c = k.cmd;
  const std::int32_t w = c.w(1);
  const int cls = w & 15, sub = (w >> 4) & 15;
  const bool storing = s.mode != 0;
  const int args = std::max(c.length - 1, 0);
  switch (cls) {
    case 3:
    case 8:
      if (storing) Put(w);
      return;
    case 4:
      if (!storing) return;
      if (sub == 4 || sub == 6 || sub == 7) {
        if (!Put(w)) return;
        if (!Put(static_cast<std::int32_t>(std::trunc(c.r(2) * kUnits)))) return;
        if (sub != 6) Put(static_cast<std::int32_t>(std::trunc(c.r(3) * kUnits)));
      } else if (sub == 9) {
        s.scaleValid = false;
      } else if (sub == 11) {
        ComputeScale();
      }
      return;
    case 5:
      if (storing) PutPoint(w);
      return;
    case 7:
      if (storing && sub == 1 && Put(w)) PutArgs(args);
      return;
    case 11:
      if (storing && sub != 1 && Put(w)) PutArgs(args);
      return;
    case 12:
      if (storing && sub < 4 && Put(w)) PutArgs(args);
      return;
    // Takes a picture off the screen. Control function 68 must have selected its record first; a
    // picture that is already invisible is left alone.
    case 9: {
      const int picture = static_cast<int>(static_cast<std::uint32_t>(w) >> 4);
      const std::span<std::int32_t> words = KrxBufferWords(s.selBuffer);
      if (words.empty() || s.selRecord <= 0) return;
      std::int32_t& status = Word(words, s.selRecord + 1);
      if ((static_cast<std::uint32_t>(status) & kVisible) == 0) return;
      // The bits are cleared before the redraw, so that Walk leaves this picture out when the
      // others are replayed.
      status = static_cast<std::int32_t>(static_cast<std::uint32_t>(status) & ~(kVisible | kSensitive));
      // The redraw sends its own commands through the same command record, so the current command
      // is kept and put back.
      const KrxCommand saved = c;
      RedrawOne(picture, 0);
      c = saved;
      return;
    }
    case 10: {
      const int value = static_cast<int>(static_cast<std::uint32_t>(w) >> 4);
      // A positive value opens the picture of that number, and 0 closes the open one.
      if (value > 0) {
        ComputeScale();
        s.picture = value;
        s.drawn = false;
        const std::span<std::int32_t> words = KrxBufferWords(s.buffer);
        // Completes the header after the words already counted by Control. If those were two,
        // these are o + 2 to o + 5: the window, a zero and a displacement of 0, 0, and items begin
        // at o + 6.
        if (storing && !words.empty() && s.write + 4 <= s.limit) {
          Word(words, s.write + 1) = k.dev.current().deviceWindow;
          Word(words, s.write + 2) = 0;
          Word(words, s.write + 3) = 0;
          Word(words, s.write + 4) = 0;
          s.write += 4;
        }
        s.high = false;
        return;
      }
      s.used = 0;
      if (storing) {
        // The length in words: record 101 written up to word 120 gives 20. Control function 69
        // hands it out later.
        s.used = s.write + 1 - s.record;
        // A picture not shown while it was open is drawn now. The picture number, mode and write
        // position must still stand, since Open takes the end of the record from them.
        if (!s.drawn) {
          s.selBuffer = s.buffer;
          s.selRecord = s.record;
          const KrxCommand saved = c;
          RedrawOne(s.picture, 1);
          c = saved;
        }
      }
      s.picture = 0;
      s.mode = 0;
      return;
    }
    default:
      return;
  }
}

void Control() {
  KrxControl& c = krxcom.ctl;
  KrxStore& s = S();
  switch (c.word % 128) {
    case 66:
      s.buffer = c.p(5);
      s.record = c.p(6);
      // Both bounds are inclusive: record 101 with 50 words, 2 of them used, gives a limit of 150
      // and a write position of 102.
      s.limit = c.p(6) + c.p(2) - 1;
      s.write = c.p(6) + c.p(3) - 1;
      s.mode = c.p(4) % 8;
      s.high = false;
      return;
    case 68:
      s.selBuffer = c.p(3);
      s.selRecord = c.p(4);
      return;
    case 69:
      c.p(1) = s.used;
      return;
    default:
      return;
  }
}

// ---- the software pick -----------------------------------------------------------

struct Box {
  // The pick aperture in stored units, as a centre with half width and half height.
  std::int32_t cx = 0, cy = 0, hw = 0, hh = 0;
  // Outcode of a point: 1 left, 8 right, 2 below and 4 above. 0 means inside, with the border
  // counted as inside.
  int code(std::int32_t x, std::int32_t y) const {
    int c = 0;
    if (x < cx - hw) c += 1;
    if (x > cx + hw) c += 8;
    if (y < cy - hh) c += 2;
    if (y > cy + hh) c += 4;
    return c;
  }
};

struct Pt {
  std::int32_t x = 0, y = 0;
};

bool LineHit(const Box& b, Pt p, Pt q) {
  const int a = b.code(p.x, p.y), e = b.code(q.x, q.y);
  // A shared bit puts both ends beyond the same side, so the segment cannot reach the box.
  if ((a & e) != 0) return false;
  // A product of 0 means that one end is inside. A product of 8 arises only from left with right
  // or below with above, where the segment runs straight across the box.
  if (a * e == 0 || a * e == 8) return true;
  if (q.y == p.y) return true;
  const float slope = static_cast<float>(q.x - p.x) / static_cast<float>(q.y - p.y);
  const float xl = static_cast<float>(p.x) + static_cast<float>(b.cy - p.y) * slope;
  // Compares the line's X at the centre height with the half width, widened by the line's sideways
  // run over the half height. With centre 0, 0 and halves of 10, the segment from -20, -5 to 5, 20
  // has slope 1 and X -15, and 15 <= 10 + 10 is a hit.
  return std::fabs(xl - static_cast<float>(b.cx)) <= static_cast<float>(b.hw) + std::fabs(static_cast<float>(b.hh) * slope);
}

// Does the edge p-q cross the horizontal ray to the right of the centre?
bool Crosses(const Box& b, Pt p, Pt q) {
  // Counting a point at centre height as below makes a vertex shared by two edges count
  // consistently. It also drops horizontal edges, which would divide by zero.
  if ((p.y > b.cy) == (q.y > b.cy)) return false;
  const float x = static_cast<float>(p.x) + static_cast<float>(b.cy - p.y) * static_cast<float>(q.x - p.x) /
                                                static_cast<float>(q.y - p.y);
  return x >= static_cast<float>(b.cx);
}

// Test one record: the count of names on a hit (names filled), 0 without a
// hit, -1 for an item sequence the pick does not accept.
int KRXHIT(Reader& r, std::int32_t dx, std::int32_t dy, const Box& box, std::array<std::int32_t, 9>& names) {
  int levels = 0;
  std::array<bool, 10> marked{};
  bool testing = false;
  int ltype = 1;
  int polygon = 0;  // 0 none, 1 filled, 2 hollow
  int crossings = 0;
  Pt cur, polyFirst, base, up;
  bool textFollows = false;
  Pt textEnd;
  bool haveRaster = false;
  std::array<float, 2> raster{1.0f, 1.0f};
  KrxCom& k = krxcom;
  while (r.more()) {
    std::int32_t w = 0;
    r.get(w);
    const int cls = w & 15, sub = (w >> 4) & 15;
    std::int32_t skip = 0;
    switch (cls) {
      case 0:
        break;
      case 3: {
        // A positive value opens a name one level deeper and 0 closes the deepest. Beyond nine
        // levels a new name replaces the ninth.
        const int v = w >> 4;
        if (v > 0) {
          levels = std::min(levels + 1, 9);
          names[static_cast<std::size_t>(levels - 1)] = v;
          marked[static_cast<std::size_t>(levels)] = true;
        } else if (levels > 0) {
          --levels;
        }
        // Only primitives drawn while a name is open can be hit, but position, polygon and text
        // state are followed throughout.
        testing = levels > 0 && marked[static_cast<std::size_t>(levels)];
        break;
      }
      case 4: {
        if (sub != 4 && sub != 6 && sub != 7) return -1;
        const int n = sub == 6 ? 1 : 2;
        for (int i = 0; i < n; ++i) {
          if (!r.get(skip)) return -1;
        }
        break;
      }
      case 5: {
        const bool longForm = w > 1024;
        const int s = ((longForm ? w - 1024 : w) >> 4) & 15;
        Pt q;
        if (!ReadPoint(r, longForm, q.x, q.y)) return -1;
        q.x += dx;
        q.y += dy;
        // Subs 5 and 9 set the text base and up points and leave the current position alone.
        if (s == 5) {
          base = q;
          break;
        }
        if (s == 9) {
          up = q;
          break;
        }
        textFollows = false;
        if (s == 3) {
          if (testing) {
            // With line type 2 only the end point is tested against the box, not the segment
            // leading to it.
            const bool hit = ltype == 2 ? box.code(q.x, q.y) == 0 : LineHit(box, cur, q);
            if (hit) return levels;
          }
          // Edges are counted even when no test is active, because the parity at the end of the
          // polygon needs all of them.
          if (polygon == 1 && Crosses(box, cur, q)) ++crossings;
        } else if (s == 1 && polygon != 0) {
          polyFirst = q;
        }
        cur = q;
        break;
      }
      case 7: {
        if (sub != 1) return -1;
        const int n = (w >> 8) & 255;
        const int items = std::min((n + 3) / 2 - 1, 45);
        std::array<std::int32_t, 45> chars{};
        for (int i = 0; i < items; ++i) {
          if (!r.get(chars[static_cast<std::size_t>(i)])) return -1;
        }
        // A string directly after another starts where that one ended, until a point other than
        // base or up intervenes.
        const Pt p = textFollows ? textEnd : cur;
        // The device gives the text box.
        const KrxControl saved = k.ctl;
        const int m = std::min(n, 2 * items);
        for (int i = 0; i < m; ++i) {
          const std::int32_t pair = chars[static_cast<std::size_t>(i / 2)];
          // The high byte holds the first character of a pair: 0x4142 gives 0x41 and then 0x42.
          k.cmd.w(i + 1) = i % 2 == 0 ? (pair >> 8) & 255 : pair & 255;
        }
        // The text directions go in relative to the current position, in normalised units. The
        // same four parameters bring back the two edge vectors of the text box, so they are read
        // before the control record is restored.
        k.ctl.word = 5 * 256 + 74;
        k.ctl.p(1) = -m;
        k.ctl.setPr(2, static_cast<float>(base.x - cur.x) / kUnits);
        k.ctl.setPr(3, static_cast<float>(base.y - cur.y) / kUnits);
        k.ctl.setPr(4, static_cast<float>(up.x - cur.x) / kUnits);
        k.ctl.setPr(5, static_cast<float>(up.y - cur.y) / kUnits);
        KrxDispatch(4);
        const Pt u{static_cast<std::int32_t>(std::trunc(k.ctl.pr(2) * kUnits)),
                   static_cast<std::int32_t>(std::trunc(k.ctl.pr(3) * kUnits))};
        const Pt v{static_cast<std::int32_t>(std::trunc(k.ctl.pr(4) * kUnits)),
                   static_cast<std::int32_t>(std::trunc(k.ctl.pr(5) * kUnits))};
        k.ctl = saved;
        // Recorded even when no test is active, since a later string may continue from this end.
        textEnd = {p.x + u.x, p.y + u.y};
        textFollows = true;
        if (!testing) break;
        const std::array<Pt, 4> corner = {p, Pt{p.x + u.x, p.y + u.y}, Pt{p.x + u.x + v.x, p.y + u.y + v.y},
                                          Pt{p.x + v.x, p.y + v.y}};
        std::int32_t x0 = corner[0].x, x1 = x0, y0 = corner[0].y, y1 = y0;
        for (const Pt& c : corner) {
          x0 = std::min(x0, c.x), x1 = std::max(x1, c.x);
          y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
        }
        // Text is hit by the centre of the aperture, not by its extent. This cheap test on the
        // bounding rectangle comes before the edge count for a box that may be slanted.
        if (box.cx < x0 || box.cx > x1 || box.cy < y0 || box.cy > y1) break;
        int count = 0;
        for (std::size_t i = 0; i < 4; ++i) {
          if (Crosses(box, corner[i], corner[(i + 1) % 4])) ++count;
        }
        // An odd number of edges to the right of the centre means that it lies inside the
        // parallelogram.
        if (count % 2 == 1) return levels;
        break;
      }
      case 8: {
        const int v = w >> 8;
        if (sub == 4) return -1;
        if (sub == 1) {
          ltype = v;
        } else if (sub == 11) {
          // A value other than 0 starts a polygon, hollow for 2 and filled otherwise; 0 ends it
          // and adds the closing edge back to its first point.
          if (v != 0) {
            polygon = v == 2 ? 2 : 1;
            crossings = 0;
            polyFirst = cur;
          } else {
            if (polygon == 1) {
              if (testing && LineHit(box, cur, polyFirst)) return levels;
              // The closing edge must be counted before the parity is tested, or the outline would
              // be left open.
              if (Crosses(box, cur, polyFirst)) ++crossings;
              if (testing && crossings % 2 == 1) return levels;
            } else if (polygon == 2 && testing && LineHit(box, cur, polyFirst)) {
              return levels;
            }
            polygon = 0;
          }
        } else if (sub == 0) {
          if (testing && box.code(cur.x, cur.y) == 0) return levels;
        }
        break;
      }
      case 11: {
        const int n = (w >> 8) & 255;
        std::array<std::int32_t, 2> head{};
        for (int i = 0; i < n; ++i) {
          if (!r.get(skip)) return -1;
          // All n arguments are consumed to stay in step, but only the first two, the signed
          // raster position, are kept.
          if (i < 2) head[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(static_cast<std::uint16_t>(skip));
        }
        if (sub != 6 || n < 2 || !testing) break;
        if (!haveRaster) {
          raster = RasterUnit();
          haveRaster = true;
        }
        const float ux = raster[0] * kUnits, uy = raster[1] * kUnits;
        const auto x = static_cast<float>(head[0]) + std::trunc(static_cast<float>(dx) / ux);
        const auto y = static_cast<float>(head[1]) + std::trunc(static_cast<float>(dy) / uy);
        const float left = std::trunc(static_cast<float>(box.cx - box.hw) / ux);
        const float right = std::trunc(static_cast<float>(box.cx + box.hw) / ux);
        const float low = std::trunc(static_cast<float>(box.cy - box.hh) / uy);
        const float high = std::trunc(static_cast<float>(box.cy + box.hh) / uy);
        // Two of the n arguments are the position, so n - 2 cells follow it. With x = 100 and n =
        // 12 the last cell is 109.
        const float last = x - 3.0f + static_cast<float>(n);
        if (y >= low && y <= high && x <= right && last >= left) return levels;
        break;
      }
      case 12:
        break;
      default:
        return -1;
    }
  }
  return 0;
}

void Pick() {
  KrxCom& k = krxcom;
  KrxStore& s = S();
  const float x = k.cmd.r(kRealFirst), y = k.cmd.r(kRealFirst + 1);
  const float w = k.cmd.r(kRealFirst + 2), h = k.cmd.r(kRealFirst + 3);
  Box box;
  box.cx = static_cast<std::int32_t>(std::trunc(kUnits * x));
  box.cy = static_cast<std::int32_t>(std::trunc(kUnits * y));
  box.hw = static_cast<std::int32_t>(std::trunc(kUnits * w * 0.5f));
  box.hh = static_cast<std::int32_t>(std::trunc(kUnits * h * 0.5f));
  // The window number must be read before SelectWindow, which overwrites the first command word.
  s.replayWindow = k.cmd.w(1);
  const int current = k.dev.current().deviceWindow;
  const bool switched = s.replayWindow != current;
  if (switched) SelectWindow(s.replayWindow);
  std::array<std::int32_t, 10> answer{};
  Walk(3, [&](int buffer, int record) {
    Reader r = Open(buffer, record);
    const std::int32_t dx = Word(r.w, record + 4), dy = Word(r.w, record + 5);
    std::array<std::int32_t, 9> names{};
    const int count = KRXHIT(r, dx, dy, box, names);
    // A record that cannot be followed ends the whole pick, and the answer stays all zero as for
    // no hit.
    if (count < 0) return true;
    if (count == 0) return false;
    answer[0] = static_cast<std::int32_t>(static_cast<std::uint32_t>(Word(r.w, record + 1)) & 0x0FFFFFFFu);
    for (int i = 0; i < count; ++i) answer[static_cast<std::size_t>(i + 1)] = names[static_cast<std::size_t>(i)];
    return true;
  });
  if (switched) SelectWindow(current);
  // The answer goes out after the window is restored, because that command uses the same words.
  // Unused name places are 0.
  for (int i = 0; i < 10; ++i) k.cmd.w(i + 1) = answer[static_cast<std::size_t>(i)];
}

}  // namespace

void KRXSTO(int code) {
  KrxStore& s = S();
  // The first call of any kind resets the state, so nothing set in it earlier survives.
  if (!s.initialised) {
    s = KrxStore{};
    s.initialised = true;
  }
  switch (code) {
    case 2: Encode(); break;
    case 4: Control(); break;
    case 5: Pick(); break;
    default: break;
  }
}

}  // namespace krux
