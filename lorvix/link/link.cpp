// PrTlkPartner records, attributes, the wire records and their acknowledgements,
// and the standard-stream fallback used while no connection is open.
#include "lorvix/link/link.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <new>
#include <vector>

#include "platform/fio/edit.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "startup/text/strlib.h"
#include "lorvix/cbk/numtext.h"
#include "lorvix/cbk/databuf.h"

// PutInt32, GetInt32, ToBytes and FromBytes copy values to and from the wire with memcpy in the
// host's own byte order. Nothing in the send or receive path swaps bytes, so on a big-endian host
// every code, count and number would arrive reversed; the build stops there instead.
static_assert(std::endian::native == std::endian::little, "wire records are little-endian");

namespace lorvix {
namespace {

constexpr std::string_view kModule = "DATABUF PROCESS";

// A text that is wiped before its memory is given back.
void Wipe(std::optional<std::string>& s) {
  if (s) {
    // The writes go through a volatile pointer because a compiler may drop ordinary stores into
    // memory that is about to be freed.
    volatile char* p = s->data();
    for (std::size_t i = 0; i < s->size(); ++i) p[i] = '\0';
  }
  s.reset();
}


// Puts the message, sets the status for the routine and hands the code back, so that a caller can
// report and leave with a single return statement.
int Fail(std::string_view routine, const std::string& message, int code) {
  notika::MsgPutText(message);
  PrTlkError(routine, code);
  return code;
}

// Names match without regard to case. The result is a plain pointer to a record owned by
// partnerList through a unique_ptr, so it stays valid while the vector grows and ends only when
// PrTlkDelete or PrTlkResetForTest removes the record.
PrTlkPartner* Find(std::string_view name) {
  for (auto& p : partnerList.partners)
    if (strlib::TxtEqualNoCase(p->name, name) != 0) return p.get();
  return nullptr;
}

// A positive callIdent is the one test for a usable connection. It is not the same as the open
// flag: PrTlkSetInt can also set callIdent, while open is raised by PrTlkOpen alone and is what
// PrTlkClose and PrTlkDelete look at.
bool Connected(const PrTlkPartner* p) { return p != nullptr && p->callIdent > 0; }

// The partner's own buffer is current again before each of its operations,
// whatever the value store selected in between.
void SelectOwnBuffer(const PrTlkPartner* p) {
  if (p != nullptr) BfSelectBuffer(p->name);
}

// ---- trace ---------------------------------------------------------------

void Trace(const PrTlkPartner* p, std::string_view text) {
  // A partner without a trace file is the normal case, and a null partner is accepted too, so
  // callers may trace before they have checked the current partner.
  if (p == nullptr || p->trace == nullptr) return;
  std::fwrite(text.data(), 1, text.size(), p->trace);
  // Flushed after each piece, so that the file shows the traffic up to the last step even if the
  // program then hangs in a transfer or ends abruptly.
  std::fflush(p->trace);
}

std::string Stamp() {
  return NumRight(static_cast<std::int64_t>(std::time(nullptr)), 10) + " ";
}

// The decoded form of a wire record. The code tells what the record is: 101 to 108 announce a data
// entry, 109 a text block, and an acknowledgement carries its status here; other codes are events.
// The count is the number of values or, for 109, the number of bytes.
struct Header {
  std::int32_t code = 0;
  std::int32_t count = 0;
  std::string key;
};

// A null header stands for a record that did not arrive in full, so there are no fields to print.
void TraceHeader(const PrTlkPartner* p, bool sending, const Header* h) {
  if (p == nullptr || p->trace == nullptr) return;
  std::string line = Stamp() + (sending ? "Sending:  " : "Received: ");
  if (h == nullptr) {
    line += "Undefined header\n";
  } else {
    line += NumRight(h->code, 8) + " with " + NumRight(h->count, 8) + " values and ";
    line += h->key.empty() ? std::string("no key\n") : "key \"" + h->key + "\"\n";
  }
  Trace(p, line);
}

void TraceData(const PrTlkPartner* p, bool sending, int count, char kind) {
  if (p == nullptr || p->trace == nullptr) return;
  Trace(p, Stamp() + (sending ? "Sending:  " : "Received: ") + NumRight(count, 8) +
               " values of type " + std::string(1, kind) + "\n");
}

// ---- wire ----------------------------------------------------------------

using Record = std::array<std::byte, kWireRecordBytes>;

void PutInt32(std::byte* at, std::int32_t v) { std::memcpy(at, &v, sizeof v); }
std::int32_t GetInt32(const std::byte* at) {
  std::int32_t v = 0;
  std::memcpy(&v, at, sizeof v);
  return v;
}

// Layout of a record: the code in bytes 0 to 3, the count in bytes 4 to 7, the key from byte 8.
// The record starts zero-filled, which both pads and ends a short key; a key longer than
// kWireKeyChars is cut without an error.
Record Encode(std::int32_t code, std::int32_t count, std::string_view key) {
  Record r{};
  PutInt32(r.data(), code);
  PutInt32(r.data() + 4, count);
  const std::size_t n = std::min<std::size_t>(key.size(), kWireKeyChars);
  std::memcpy(r.data() + 8, key.data(), n);
  return r;
}

// The key ends at its first zero byte and never runs past byte 38: byte 39
// is taken as the terminator whatever the peer put there.
Header Decode(const Record& r) {
  Header h;
  h.code = GetInt32(r.data());
  h.count = GetInt32(r.data() + 4);
  const char* k = reinterpret_cast<const char*>(r.data() + 8);
  std::size_t n = 0;
  while (n < static_cast<std::size_t>(kWireKeyChars) && k[n] != '\0') ++n;
  h.key.assign(k, n);
  return h;
}

// Bytes per value on the wire: 1 for 'b', 8 for 'd', 4 for 'i' and 'r'. Transfers count values,
// not bytes, so 3 doubles are sent with count 3 and a block of 24 bytes.
int ValueSize(char kind) { return kind == 'b' ? 1 : kind == 'd' ? 8 : 4; }

// Returns the number of values the transport says it moved. Callers compare it for equality with
// the count they asked for, so a short transfer is a failure and is not resumed.
int Send(const PrTlkPartner* p, char kind, std::span<const std::byte> data, int count) {
  int moved = 0;
  if (partnerList.transport.send) {
    partnerList.transport.send(kind, p->callIdent, data, count, moved);
  } else {
    // PrTlkTransfer serves both directions and takes a writable span, so the constant data is
    // copied first.
    std::vector<std::byte> copy(data.begin(), data.end());
    PrTlkTransfer(kind, p->callIdent, copy, count, moved);
  }
  return moved;
}

int Receive(const PrTlkPartner* p, char kind, std::span<std::byte> data, int count) {
  int moved = 0;
  if (partnerList.transport.receive) {
    partnerList.transport.receive(kind, p->callIdent, data, count, moved);
  } else {
    PrTlkTransfer(kind, p->callIdent, data, count, moved);
  }
  // The transport's figure is held within 0 to count, because callers compare it with the
  // requested size, trace it and send it back in a refusal.
  return std::clamp(moved, 0, count);
}

// An acknowledgement is an ordinary record with an empty key: status 0 accepts, and the status 1
// used by the receiving functions refuses. It is not acknowledged in turn, which is what ends each
// exchange.
bool SendAck(const PrTlkPartner* p, std::int32_t status, std::int32_t count) {
  const Record r = Encode(status, count, "");
  const Header h{status, count, ""};
  TraceHeader(p, true, &h);
  return Send(p, 'b', r, kWireRecordBytes) == kWireRecordBytes;
}

// Succeeds only if the peer reports status 0 and echoes the expected count: 0 after a header, the
// number of values after a block. A peer that answers status 0 with count 4 to a block of 5
// therefore counts as failed.
bool WaitAck(const PrTlkPartner* p, std::int32_t n) {
  Record r{};
  const int got = Receive(p, 'b', r, kWireRecordBytes);
  if (got != kWireRecordBytes) {
    TraceHeader(p, false, nullptr);
    return false;
  }
  const Header h = Decode(r);
  TraceHeader(p, false, &h);
  return h.code == 0 && h.count == n;
}

bool SendHeader(const PrTlkPartner* p, std::int32_t code, std::int32_t count,
                std::string_view key) {
  if (!Connected(p)) return false;
  const Record r = Encode(code, count, key);
  // The trace shows the record decoded again rather than the arguments, so a key that was cut
  // appears as the peer will see it.
  const Header h = Decode(r);
  TraceHeader(p, true, &h);
  if (Send(p, 'b', r, kWireRecordBytes) != kWireRecordBytes) return false;
  // Nothing may follow a header until the peer has accepted it; both sides take strict turns, and
  // a payload sent early would be read out of step.
  return WaitAck(p, 0);
}

// Reads one record and answers it at once, with status 0 and count 0, or with status 1 if it was
// incomplete. A header whose acknowledgement could not be sent is dropped as well, since the peer
// will not go on to send its payload.
std::optional<Header> ReceiveHeader(const PrTlkPartner* p) {
  Record r{};
  const int got = Receive(p, 'b', r, kWireRecordBytes);
  if (got != kWireRecordBytes) {
    TraceHeader(p, false, nullptr);
    SendAck(p, 1, 0);
    return std::nullopt;
  }
  const Header h = Decode(r);
  TraceHeader(p, false, &h);
  if (!SendAck(p, 0, 0)) return std::nullopt;
  return h;
}

// Values of a numeric block as bytes, and back.
template <class T>
std::vector<std::byte> ToBytes(const std::vector<T>& v) {
  std::vector<std::byte> b(v.size() * sizeof(T));
  if (!b.empty()) std::memcpy(b.data(), v.data(), b.size());
  return b;
}

// The caller must supply at least count values' worth of bytes. ReceiveValues ensures this by
// sizing the block from the count and giving up on a short transfer.
template <class T>
std::vector<T> FromBytes(const std::vector<std::byte>& b, int count) {
  std::vector<T> v(static_cast<std::size_t>(count));
  if (count > 0) std::memcpy(v.data(), b.data(), v.size() * sizeof(T));
  return v;
}

// Send one numeric block and wait for its acknowledgement.
bool SendBlock(const PrTlkPartner* p, char kind, const std::vector<std::byte>& bytes, int n) {
  TraceData(p, true, n, kind);
  if (Send(p, kind, bytes, n) != n) return false;
  return WaitAck(p, n);
}

// Send one text block (with its terminating zero) under a header of its own.
bool SendText(const PrTlkPartner* p, const std::optional<std::string>& text, bool absentIsEmpty) {
  // An absent element travels as a header 109 with count 0 and no block after it, while an empty
  // text has count 1 for its zero byte. This is how the receiver tells the two apart.
  if (!text && !absentIsEmpty) return SendHeader(p, 109, 0, "");
  const std::string t = text.value_or("");
  // The count includes the terminating zero, which the zero-filled byte vector supplies: "abc" is
  // announced as 4 bytes, sent as 4 and must be acknowledged with 4.
  const int length = static_cast<int>(t.size()) + 1;
  if (!SendHeader(p, 109, length, "")) return false;
  std::vector<std::byte> bytes(static_cast<std::size_t>(length));
  std::memcpy(bytes.data(), t.data(), t.size());
  return SendBlock(p, 'b', bytes, length);
}

// Receive one text block of `length` bytes; the text ends at its first zero
// byte, whether or not the peer terminated it.
bool ReceiveText(const PrTlkPartner* p, int length, std::optional<std::string>& text) {
  text.reset();
  // Count 0 means an absent text. No block follows, so neither a read nor a second acknowledgement
  // may happen here, or the two sides would lose step.
  if (length <= 0) return true;
  // The length comes from the peer, so it is checked against the limit before any memory is taken
  // for it.
  if (length > kWireMaxCount) {
    SendAck(p, 1, 0);
    return false;
  }
  std::vector<std::byte> bytes(static_cast<std::size_t>(length));
  const int got = Receive(p, 'b', bytes, length);
  TraceData(p, false, got, 'b');
  if (got < length) {
    SendAck(p, 1, got);
    return false;
  }
  const char* c = reinterpret_cast<const char*>(bytes.data());
  text = std::string(c, strnlen(c, static_cast<std::size_t>(length)));
  return SendAck(p, 0, length);
}

// Wire codes are the buffer's type numbers plus 100, so code 105 asks for the name of type 5. A
// code without a name yields an empty text in the error message.
std::string CodeTypeName(int code) { return BfTypeName(code - 100).value_or(""); }

// ---- sending -------------------------------------------------------------

bool SendValues(const PrTlkPartner* p, std::string_view key, int code, int n) {
  int count = 0;
  switch (code) {
    // A single value is read as a vector too, so one path serves the scalar code and its vector
    // code; the receiver tells them apart by the code.
    case 101: case 102: {
      std::vector<std::int32_t> v;
      if (BfGetIvc(key, 0, 0, count, v) != 0 || count != n) return false;
      return SendBlock(p, 'i', ToBytes(v), n);
    }
    case 103: case 104: {
      std::vector<float> v;
      if (BfGetRvc(key, 0, 0, count, v) != 0 || count != n) return false;
      return SendBlock(p, 'r', ToBytes(v), n);
    }
    case 105: case 106: {
      std::vector<double> v;
      if (BfGetDvc(key, 0, 0, count, v) != 0 || count != n) return false;
      return SendBlock(p, 'd', ToBytes(v), n);
    }
    case 107: {
      std::optional<std::string> t;
      if (BfGetTxt(key, t) != 0) return false;
      // A single text that is absent is sent as an empty one, unlike the elements of a text vector
      // below, which keep the difference.
      return SendText(p, t, true);
    }
    case 108: {
      strlib::TxtArray v;
      if (BfGetTvc(key, 0, 0, count, v) != 0 || count != n) return false;
      for (const auto& e : v)
        if (!SendText(p, e, false)) return false;
      return true;
    }
    default:
      return true;
  }
}

// ---- receiving -----------------------------------------------------------

bool ReceiveValues(const PrTlkPartner* p, std::string_view key, int code, int count) {
  if (code >= 101 && code <= 106) {
    if (count > kWireMaxCount) {
      SendAck(p, 1, 0);
      return false;
    }
    const char kind = code <= 102 ? 'i' : code <= 104 ? 'r' : 'd';
    std::vector<std::byte> bytes;
    // Caught here rather than in PrBufReceiveData so that the message can name the element type
    // and the count that did not fit.
    try {
      bytes.resize(static_cast<std::size_t>(count) * static_cast<std::size_t>(ValueSize(kind)));
    } catch (const std::bad_alloc&) {
      const char* word = kind == 'i' ? "int" : kind == 'r' ? "float" : "double";
      notika::MsgPutText("Cannot allocate " + std::string(word) + " vector of " + NumText(count) +
                         " values");
      PrTlkError("PrBufReceiveData", -99);
      return false;
    }
    const int got = Receive(p, kind, bytes, count);
    TraceData(p, false, got, kind);
    if (got < count) {
      SendAck(p, 1, got);
      return false;
    }
    // The acknowledgement confirms the transfer, not the storing: it goes out before the value is
    // put into the buffer, so a failing put is reported on this side only.
    if (!SendAck(p, 0, count)) return false;
    int rc = 0;
    switch (code) {
      case 101: rc = BfPutInt(key, FromBytes<std::int32_t>(bytes, 1)[0]); break;
      case 102: rc = BfPutIvc(key, count, FromBytes<std::int32_t>(bytes, count)); break;
      case 103: rc = BfPutRea(key, FromBytes<float>(bytes, 1)[0]); break;
      case 104: rc = BfPutRvc(key, count, FromBytes<float>(bytes, count)); break;
      case 105: rc = BfPutDbl(key, FromBytes<double>(bytes, 1)[0]); break;
      default: rc = BfPutDvc(key, count, FromBytes<double>(bytes, count)); break;
    }
    return rc == 0;
  }
  // A text needs a second header, because the first gives the key but not the length. For "abc"
  // the order is header 107 with the key, header 109 with count 4, then 4 bytes, each step
  // acknowledged before the next.
  if (code == 107) {
    const std::optional<Header> h = ReceiveHeader(p);
    if (!h || h->code != 109) return false;
    std::optional<std::string> t;
    if (!ReceiveText(p, h->count, t)) return false;
    return BfPutTxt(key, t) == 0;
  }
  if (code == 108) {
    if (count > kWireMaxCount) return false;
    strlib::TxtArray v;
    // Each element comes under its own header 109. The elements are gathered first and stored
    // together, so a transfer that breaks off halfway leaves the entry in the buffer as it was.
    for (int i = 0; i < count; ++i) {
      const std::optional<Header> h = ReceiveHeader(p);
      if (!h || h->code != 109) return false;
      std::optional<std::string> t;
      if (!ReceiveText(p, h->count, t)) return false;
      v.push_back(std::move(t));
    }
    return BfPutTvc(key, count, v) == 0;
  }
  return true;
}

// ---- attributes ----------------------------------------------------------

void StoreTrimmed(std::optional<std::string>& field, strlib::TxtRef text) {
  // The new text is made before the old one is wiped, because the argument may refer to the very
  // field being replaced.
  std::optional<std::string> fresh = strlib::TxtTrim(text);
  Wipe(field);
  field = std::move(fresh);
}

}  // namespace

// Closes the trace file but releases no connection; PrTlkDelete refuses a partner that is still
// open, so PrTlkClose has to come first.
PrTlkPartner::~PrTlkPartner() {
  Wipe(password);
  if (trace != nullptr) std::fclose(trace);
}

// ---- transport of this program -------------------------------------------

void PrTlkConnect(const std::optional<std::string>&, int, int& callIdent) { callIdent = 0; }

// Stands in when no transport function is set. Moving nothing makes each exchange fail, and since
// the matching connect leaves callIdent at 0, PrTlkOpen does not produce a connection and commands
// are read from the standard input.
void PrTlkTransfer(char, int, std::span<std::byte>, int, int& moved) { moved = 0; }

void PrTlkRelease(int& handle) { handle = 0; }

void PrTlkSetTransport(const PrTlkTransport& transport) { partnerList.transport = transport; }

// ---- partners --------------------------------------------------------------

void PrTlkError(std::string_view routine, int code) {
  if (code == 0) return;
  if (code == -99) {
    notika::MsgPutText("Out of memory in:");
    notika::MsgAddText(1, routine);
  }
  notika::MsgStatusSet(kModule, routine, code, 2);
}

// Turns a failure status left by an earlier call into one reported for this module. The number is
// shifted by 200, so -3 becomes -203 and stays distinct from this module's own codes; -99 is kept,
// so that memory shortage is still recognised.
void PrTlkCheck(std::string_view routine) {
  if (notika::MsgStatusNotOk() == 0) return;
  const int code = notika::MsgStatusNumber();
  PrTlkError(routine, code == -99 ? -99 : code - 200);
}

// Makes the named partner current and creates it on first use, so there is no separate create
// call. A null name leaves the current partner as it is. The calls that follow for attributes,
// opening and traffic all work on the partner chosen here.
int PrTlkSelect(strlib::TxtRef name) {
  if (name.null()) return 0;
  PrTlkPartner* p = Find(name.view());
  if (p == nullptr) {
    try {
      auto n = std::make_unique<PrTlkPartner>();
      n->name = std::string(name.view());
      partnerList.partners.push_back(std::move(n));
      p = partnerList.partners.back().get();
    } catch (const std::bad_alloc&) {
      return Fail("PrTlkSet", "Cannot create process: " + std::string(name.view()), -99);
    }
  }
  partnerList.current = p;
  BfSelectBuffer(p->name);
  PrTlkCheck("PrTlkSelect");
  return 0;
}

int PrTlkDelete(strlib::TxtRef name) {
  const std::string n(name.view());
  PrTlkPartner* p = name.null() ? nullptr : Find(n);
  if (p == nullptr)
    return Fail("PrTlkDelete", "Cannot delete process " + n + ", it does not exist", -1);
  if (p->open)
    return Fail("PrTlkDelete", "Cannot delete process " + n + ", it has an open connection", -2);
  // Must come before the erase, which destroys the record that current would otherwise still point
  // to.
  if (partnerList.current == p) partnerList.current = nullptr;
  auto& v = partnerList.partners;
  v.erase(std::find_if(v.begin(), v.end(), [p](const auto& e) { return e.get() == p; }));
  return 0;
}

// Returns 0 whether or not a connection came about, also when no partner is selected or no
// positive network address is set. The caller learns the outcome from PrTlkIsOpen.
int PrTlkOpen() {
  PrTlkPartner* p = partnerList.current;
  if (p == nullptr || p->netAddress <= 0) return 0;
  if (partnerList.transport.connect) {
    partnerList.transport.connect(p->parentNode, p->netAddress, p->callIdent);
  } else {
    PrTlkConnect(p->parentNode, p->netAddress, p->callIdent);
  }
  if (p->callIdent > 0) p->open = true;
  return 0;
}

int PrTlkClose() {
  PrTlkPartner* p = partnerList.current;
  if (p == nullptr) return Fail("PrTlkClose", "Cannot close process, no process is selected", -4);
  if (!p->open) return Fail("PrTlkClose", "Cannot close " + p->name + ", process is not open", -3);
  auto release = [](int& handle) {
    if (partnerList.transport.release) {
      partnerList.transport.release(handle);
    } else {
      PrTlkRelease(handle);
    }
  };
  release(p->callIdent);
  // The release call reports through the handle: one still at 1 or above means the connection did
  // not close. The open flag then stays set and the other two handles are kept, so the close can
  // be tried again.
  if (p->callIdent >= 1)
    return Fail("PrTlkClose", "Cannot close " + p->name + ", connection to " +
                                  p->program.value_or("") + " will not close",
                -8);
  if (p->attentionIdent != 0) release(p->attentionIdent);
  if (p->processIdent != 0) release(p->processIdent);
  p->open = false;
  return 0;
}

int PrTlkSetText(strlib::TxtRef attribute, strlib::TxtRef text) {
  if (attribute.null()) return Fail("PrTlkSetText", "Illegal attribute type: NULL", -11);
  PrTlkPartner* p = partnerList.current;
  const std::string a(attribute.view());
  if (p == nullptr)
    return Fail("PrTlkSetText",
                "Cannot set text attribute: " + a + ", no process is selected", -4);
  // The position in this table is the case number in the switch below, so the two must change
  // together. The first name that matches wins, which makes the order decide when an abbreviation
  // fits several names.
  static constexpr std::string_view kNames[] = {
      "PROGRAM", "NODE", "PARENT-NODE", "USER", "PASSWORD", "MODEL-PREFIX", "MODEL-NAME",
      "MODEL-STATUS", "COMMAND-INPUT-FILE", "DEBUG-FILE", "ARG-ADD", "ARG-DELETE"};
  int which = -1;
  for (int i = 0; i < 12 && which < 0; ++i)
    if (strlib::TxtAbbrevMatch(kNames[i], a) != 0) which = i;
  if (which < 0) return Fail("PrTlkSetText", "There is no text attribute named: " + a, -11);
  try {
    switch (which) {
      case 0:
        StoreTrimmed(p->program, text);
        if (p->program) {
          // The program also takes the first place in the argument list. An empty list gains it
          // and otherwise the front entry is replaced, so setting the program twice leaves one
          // entry, not two.
          if (p->arguments.empty()) {
            p->arguments.push_back(*p->program);
          } else {
            p->arguments.front() = *p->program;
          }
        }
        break;
      case 1: StoreTrimmed(p->node, text); break;
      case 2: StoreTrimmed(p->parentNode, text); break;
      case 3: StoreTrimmed(p->user, text); break;
      case 4: StoreTrimmed(p->password, text); break;
      case 5: StoreTrimmed(p->modelPrefix, text); break;
      case 6: StoreTrimmed(p->modelName, text); break;
      case 7: StoreTrimmed(p->modelStatus, text); break;
      case 8: StoreTrimmed(p->commandInputFile, text); break;
      case 9:
        // The old trace is closed and its pointer cleared before the new file is opened, so a
        // failed open leaves tracing off instead of a pointer to a closed file. Mode "w" empties
        // an existing file.
        if (p->trace != nullptr) {
          std::fclose(p->trace);
          p->trace = nullptr;
        }
        StoreTrimmed(p->debugFile, text);
        if (p->debugFile) {
          p->trace = std::fopen(p->debugFile->c_str(), "w");
          if (p->trace == nullptr)
            return Fail("PrTlkSetText", "Cannot open " + *p->debugFile + " for write access.",
                        -11);
        }
        break;
      case 10: {
        const std::optional<std::string> t = strlib::TxtTrim(text);
        // An argument already in the list is not added again; the comparison is exact, including
        // case.
        if (t && std::find(p->arguments.begin(), p->arguments.end(), *t) == p->arguments.end())
          p->arguments.push_back(*t);
        break;
      }
      default: {
        const std::optional<std::string> t = strlib::TxtTrim(text);
        if (t) std::erase(p->arguments, *t);
        break;
      }
    }
  } catch (const std::bad_alloc&) {
    PrTlkError("PrTlkSetText", -99);
    return -99;
  }
  return 0;
}

int PrTlkSetInt(strlib::TxtRef attribute, int value) {
  if (attribute.null()) return Fail("PrTlkSetInt", "Illegal attribute type: NULL", -11);
  PrTlkPartner* p = partnerList.current;
  const std::string a(attribute.view());
  if (p == nullptr)
    return Fail("PrTlkSetInt",
                "Cannot get integer attribute: " + a + ", no process is selected", -4);
  // Runs parallel to kNames below: entry i is the field that name i sets, so both tables must keep
  // the same order.
  int* fields[] = {&p->netAddress, &p->attentionIdent, &p->processIdent, &p->callIdent};
  static constexpr std::string_view kNames[] = {"NET-ADDRESS", "ATTENTION-IDENT", "PROCESS-IDENT",
                                                "CALL-IDENT"};
  for (int i = 0; i < 4; ++i) {
    if (strlib::TxtAbbrevMatch(kNames[i], a) != 0) {
      *fields[i] = value;
      return 0;
    }
  }
  return Fail("PrTlkSetInt", "There is no integer attribute named: " + a, -11);
}

int PrTlkIsOpen() { return Connected(partnerList.current) ? 1 : 0; }

// ---- traffic ---------------------------------------------------------------

int PrBufSendData(strlib::TxtRef key, int code) {
  const PrTlkPartner* p = partnerList.current;
  if (key.null() || !Connected(p)) return 0;
  SelectOwnBuffer(p);
  const int n = BfGetNval(key);
  if (n < 1) return 0;
  const std::string k(key.view());
  Trace(p, "PrBufSendData start\n");
  // Kept outside the try block because the closing trace line depends on whether the header got
  // through or only the values failed.
  bool headerSent = false;
  bool ok = false;
  try {
    headerSent = SendHeader(p, code, n, k);
    ok = headerSent && SendValues(p, k, code, n);
  } catch (const std::bad_alloc&) {
    PrTlkError("PrBufSendData", -99);
    return -99;
  }
  if (ok) {
    Trace(p, "PrBufSendData exit\n");
    return 0;
  }
  Fail("PrBufSendData",
       "Failed to send " + CodeTypeName(code) + " data with key: " + k + " to " + p->name, -9);
  Trace(p, headerSent ? "PrBufSendData exit\n" : "PrBufSendData error exit\n");
  return -9;
}

// Takes the payload of a data header that PrTlkReceiveEvent has already read and acknowledged. A
// count below 1 stores nothing and returns 0; any failure on the way is reported as -10.
int PrBufReceiveData(strlib::TxtRef key, int code, int count) {
  const PrTlkPartner* p = partnerList.current;
  if (p == nullptr || key.null() || count < 1) return 0;
  SelectOwnBuffer(p);
  const std::string k(key.view());
  Trace(p, "PrBufReceiveData start\n");
  bool ok = false;
  try {
    ok = ReceiveValues(p, k, code, count);
  } catch (const std::bad_alloc&) {
    ok = false;
  }
  int rc = 0;
  if (!ok)
    rc = Fail("PrBufReceiveData",
              "Failed to receive " + CodeTypeName(code) + " data with key: " + k + " to " + p->name,
              -10);
  Trace(p, "PrBufReceiveData exit\n");
  return rc;
}

int PrBufSendAll() {
  const PrTlkPartner* p = partnerList.current;
  if (p == nullptr) return 0;
  SelectOwnBuffer(p);
  std::optional<std::string_view> key;
  int type = 0;
  // All keys are copied out before the first is sent, so the walk over the buffer is finished when
  // PrBufSendData selects the buffer and reads from it again.
  std::vector<std::pair<std::string, int>> entries;
  for (BfFirstEntry(key, type); key; BfNextEntry(key, type))
    entries.emplace_back(std::string(*key), type);
  for (const auto& [k, t] : entries) {
    // Only types 1 to 8 have a wire code (101 to 108); other entries stay behind without an error.
    if (t < 1 || t > 8) continue;
    PrBufSendData(k, 100 + t);
    if (notika::MsgStatusIsError() != 0) return -9;
  }
  return 0;
}

// Returns 1 only if the peer accepted the event, otherwise 0. The data goes first and the event
// last, because the receiver stores data records as they come and takes the event as the sign that
// the set is complete.
int PrTlkSendEvent(int event, int withData) {
  const PrTlkPartner* p = partnerList.current;
  if (p == nullptr) {
    Fail("PrTlkSendEvent", "Cannot send event: " + NumText(event) + ", no process is selected", -9);
    return 0;
  }
  SelectOwnBuffer(p);
  Trace(p, "PrTlkSendEvent start\n");
  if (withData != 0) {
    if (!Connected(p)) {
      BfBufDump(nullptr, 0);
      PrTlkCheck("PrTlkSendEvent");
    } else {
      PrBufSendAll();
    }
  }
  // Looks at the shared message status, since the result of PrBufSendAll is not used. After a
  // failed transfer the event is withheld, so the peer does not act on half the data.
  if (notika::MsgStatusNotOk() != 0) {
    Trace(p, "PrTlkSendEvent error exit\n");
    return 0;
  }
  if (!Connected(p)) {
    Trace(p, "PrTlkSendEvent exit, process not opened\n");
    return 0;
  }
  Trace(p, "PrTlkSendEvent continued\n");
  if (SendHeader(p, event, 0, "")) {
    Trace(p, "PrTlkSendEvent exit\n");
    return 1;
  }
  Fail("PrTlkSendEvent", "Failed to send event: " + NumText(event) + " to " + p->name, -9);
  Trace(p, "PrTlkSendEvent error exit\n");
  return 0;
}

// Serves data records until the wanted event arrives. The value 999 has two meanings: as argument
// it accepts any event, as result it says that none was received. For example, with 201 expected,
// the records 107, 150, 201 store a text, skip 150 and return 201.
int PrTlkReceiveEvent(int expected) {
  const PrTlkPartner* p = partnerList.current;
  Trace(p, "PrTlkReceiveEvent start\n");
  if (!Connected(p)) {
    Trace(p, "PrTlkReceiveEvent exit, process not opened\n");
    return 999;
  }
  SelectOwnBuffer(p);
  int event = 999;
  for (;;) {
    const std::optional<Header> h = ReceiveHeader(p);
    if (!h) {
      Fail("PrTlkReceiveEvent", "Failed to receive event from " + p->name, -10);
      return 999;
    }
    // These codes are taken as data before the comparison with the expected event, so an event
    // numbered 101 to 108 could not be received.
    if (h->code >= 101 && h->code <= 108) {
      PrBufReceiveData(h->key, h->code, h->count);
      continue;
    }
    if (expected == 999 || h->code == expected) {
      event = h->code;
      break;
    }
  }
  PrTlkCheck("PrTlkReceiveEvent");
  Trace(p, "PrTlkReceiveEvent exit\n");
  return event;
}

std::optional<std::string> PrTlkReceiveCommand(strlib::TxtRef prompt, std::size_t limit,
                                               LineRead& got) {
  got = LineRead::Read;
  const PrTlkPartner* p = partnerList.current;
  if (Connected(p)) {
    Trace(p, "PrTlkReceiveCommand start\n");
    // Event 201 announces a command. Its text has travelled ahead as a data entry, so by the time
    // the event is returned it is in the partner's buffer under the key "Commandtext".
    if (PrTlkReceiveEvent(201) == 999) return std::nullopt;
    SelectOwnBuffer(p);
    std::optional<std::string> text;
    BfGetTxt("Commandtext", text);
    if (!text) {
      Fail("PrTlkReceiveCommand", "Failed to receive command text from " + p->name, -10);
      return std::nullopt;
    }
    Trace(p, "PrTlkReceiveCommand cmd: " + *text + "\n");
    Trace(p, "PrTlkReceiveCommand exit\n");
    return text;
  }
  // No connection: the prompt goes to the standard output, which the parent
  // reads, so it is flushed before the read.  A line is read whole up to its
  // limit, so that it never arrives as two commands, and by its length, so
  // that a zero byte in it reaches the scanner instead of joining two lines.
  const std::string_view pr = prompt.view();
  std::fwrite(pr.data(), 1, pr.size(), stdout);
  std::fflush(stdout);
  std::string line;
  // At the end of input the returned text is empty but present, just as for a line that was too
  // long, so the caller must look at got to tell these cases from a command.
  got = LxReadTextLine(stdin, line, limit);
  if (got == LineRead::TooLong) line.clear();
  return line;
}

// The newline is kept in the line but not counted against the limit. With limit 5, "abcde" and its
// newline come back as 6 characters, while "abcdef" gives TooLong and an empty line. A last line
// without a newline is still returned as Read.
LineRead LxReadTextLine(std::FILE* f, std::string& line, std::size_t limit) {
  line.clear();
  bool cut = false;
  int c = 0;
  while ((c = std::getc(f)) != EOF) {
    if (c == '\n') {
      if (cut) return LineRead::TooLong;
      line += '\n';
      return LineRead::Read;
    }
    // The rest of an overlong line is read and thrown away up to its newline, so that the next
    // call starts at the next line and not in the middle of this one.
    if (cut) continue;
    if (line.size() >= limit) {
      cut = true;
      line.clear();
      line.shrink_to_fit();
      continue;
    }
    line += static_cast<char>(c);
  }
  if (cut) return LineRead::TooLong;
  return line.empty() ? LineRead::End : LineRead::Read;
}

void VERSION_20(std::span<char> module, std::span<char> subtitle, std::span<char> version,
                std::span<char> update, std::span<char> fifth, std::span<char> date) {
  strlib::FillVersion(
      {"KOMULINK", "Process communication Module", "2.1-04", "", "", "30-MAY-2011"}, module,
      subtitle, version, update, fifth, date);
}

// A view of the current partner for callers outside, or no value if none is selected. The password
// itself is left out; only whether one is set is passed on.
std::optional<PrTlkPartnerView> PrTlkCurrent() {
  const PrTlkPartner* p = partnerList.current;
  if (p == nullptr) return std::nullopt;
  PrTlkPartnerView v;
  v.name = p->name;
  v.program = p->program;
  v.node = p->node;
  v.parentNode = p->parentNode;
  v.user = p->user;
  v.modelPrefix = p->modelPrefix;
  v.modelName = p->modelName;
  v.modelStatus = p->modelStatus;
  v.commandInputFile = p->commandInputFile;
  v.debugFile = p->debugFile;
  v.arguments = p->arguments;
  v.hasPassword = p->password.has_value();
  v.netAddress = p->netAddress;
  v.attentionIdent = p->attentionIdent;
  v.processIdent = p->processIdent;
  v.callIdent = p->callIdent;
  v.open = p->open;
  return v;
}

// Replaces the whole state, including the current partner and any transport that was set. The
// records' destructors run, so trace files are closed and passwords wiped, but open connections
// are not released.
void PrTlkResetForTest() { partnerList = PrTlkPartnerList{}; }

}  // namespace lorvix
