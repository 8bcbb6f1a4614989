// The link to a parent program: one record per partner process, selected by
// name, each with a data buffer of the same name through which values travel.
//
// Wire records (32-bit integers, little-endian):
//   header          bytes 0-3   code: 101-108 data of buffer type 1-8
//                               follows, 109 a text block of count bytes,
//                               201 command ready, anything else an event
//                   bytes 4-7   count: values (101-108), bytes with the
//                               terminating zero (109), 0 for an event
//                   bytes 8-39  key, zero-terminated, at most 31 characters
//   acknowledgement bytes 0-3   status: 0 accepted, 1 failed
//                   bytes 4-7   count: 0 for a header, values or bytes
//                               received for data
//                   bytes 8-39  zero
// Every header and every data block is answered by one acknowledgement.
//
// The transport (connect, transfer, release) is empty in this program: no
// connection opens unless a caller sets the call ident itself.  Without a
// connection commands come from the standard input and outgoing data are
// dumped to the standard output.  A received record is never trusted: its
// key is cut at 31 characters, its counts are capped and a text block is
// ended at its first zero byte.
//
// Errors are reported under the module "DATABUF PROCESS": -1, -2 (delete),
// -3, -4, -8 (close, selection), -9 (send), -10 (receive), -11 (attributes),
// -99 (memory); failures of the buffer layer come back as their code - 200.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "startup/text/txtconv.h"

namespace lorvix {

inline constexpr int kWireRecordBytes = 40;
inline constexpr int kWireKeyChars = 31;
// Largest count a received header may announce (values or bytes).
inline constexpr int kWireMaxCount = 1 << 24;

// The transport.  Counts are in values of the kind: "b" bytes, "i" 32-bit
// integers, "r" 32-bit reals, "d" 64-bit reals.
struct PrTlkTransport {
  std::function<void(const std::optional<std::string>& parentNode, int netAddress,
                     int& callIdent)>
      connect;
  std::function<void(char kind, int callIdent, std::span<const std::byte> data, int count,
                     int& moved)>
      send;
  std::function<void(char kind, int callIdent, std::span<std::byte> data, int count, int& moved)>
      receive;
  std::function<void(int& handle)> release;
};

// The transport of this program: nothing ever connects or moves.
void PrTlkConnect(const std::optional<std::string>& parentNode, int netAddress, int& callIdent);
void PrTlkTransfer(char kind, int callIdent, std::span<std::byte> data, int count, int& moved);
void PrTlkRelease(int& handle);

// Replace the transport (a loop-back peer in tests); an empty member keeps
// the built-in one.
void PrTlkSetTransport(const PrTlkTransport& transport);

// ---- the partner list ----------------------------------------------------
// One partner process: its attributes, the connection and the trace file
// (the attribute DEBUG-FILE).  The password is wiped when the record goes.
struct PrTlkPartner {
  std::string name;
  std::optional<std::string> program, node, parentNode, user, password, modelPrefix, modelName,
      modelStatus, commandInputFile, debugFile;
  std::vector<std::string> arguments;
  int netAddress = 0, attentionIdent = 0, processIdent = 0, callIdent = 0;
  bool open = false;
  std::FILE* trace = nullptr;

  PrTlkPartner() = default;
  PrTlkPartner(const PrTlkPartner&) = delete;
  PrTlkPartner& operator=(const PrTlkPartner&) = delete;
  ~PrTlkPartner();
};

// Every partner by name, the selected one, and the transport (empty
// members: the built-in one).
struct PrTlkPartnerList {
  std::vector<std::unique_ptr<PrTlkPartner>> partners;
  PrTlkPartner* current = nullptr;
  PrTlkTransport transport;
};
inline PrTlkPartnerList partnerList;

// ---- partners ----------------------------------------------------------
int PrTlkSelect(strlib::TxtRef name);
int PrTlkDelete(strlib::TxtRef name);
int PrTlkOpen();
int PrTlkClose();
int PrTlkSetText(strlib::TxtRef attribute, strlib::TxtRef text);
int PrTlkSetInt(strlib::TxtRef attribute, int value);
int PrTlkIsOpen();

// ---- traffic -----------------------------------------------------------
// 1 sent, 0 not sent.
int PrTlkSendEvent(int event, int withData);
// The event code; 999 when nothing was received.  999 as expected: any.
int PrTlkReceiveEvent(int expected);
// One line of a text stream, read by its length, so that a zero byte stays
// in it: its line end is kept; a line longer than `limit` characters is not
// kept (the stream moves past its end, and no more than `limit` characters
// are held on the way).
enum class LineRead : int { Read = 0, End = 1, TooLong = 2 };
LineRead LxReadTextLine(std::FILE* f, std::string& line, std::size_t limit);

// The next command line (line end included); "" at the end of the input;
// null when nothing arrived over a connection.  A line of the standard input
// longer than `limit` characters is skipped: "" with `got` TooLong.
std::optional<std::string> PrTlkReceiveCommand(strlib::TxtRef prompt, std::size_t limit,
                                               LineRead& got);

int PrBufSendData(strlib::TxtRef key, int code);
int PrBufReceiveData(strlib::TxtRef key, int code, int count);
int PrBufSendAll();

void PrTlkError(std::string_view routine, int code);
void PrTlkCheck(std::string_view routine);

// The module's version record (registered as VERSION_20).
void VERSION_20(std::span<char> module, std::span<char> subtitle, std::span<char> version,
                std::span<char> update, std::span<char> fifth, std::span<char> date);

// A partner as tests and the line-mode loop may inspect it.
struct PrTlkPartnerView {
  std::string name;
  std::optional<std::string> program, node, parentNode, user, modelPrefix, modelName,
      modelStatus, commandInputFile, debugFile;
  std::vector<std::string> arguments;
  bool hasPassword = false;
  int netAddress = 0, attentionIdent = 0, processIdent = 0, callIdent = 0;
  bool open = false;
};
// The current partner; null when none is selected.
std::optional<PrTlkPartnerView> PrTlkCurrent();

// Forget every partner and restore the built-in transport (tests only).
void PrTlkResetForTest();

}  // namespace lorvix
