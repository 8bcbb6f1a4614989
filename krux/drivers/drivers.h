// The device drivers of the graphics kernel and their dispatch.
//
// Every driver has one entry taking a function code: 1 announce, 2 command
// (also the existence probe), 3 release, 4 control.  Drivers read the
// kernel's command and control records and answer in them; a failed request
// leaves an error code that control 67 hands to the kernel.
//
// The default memory driver (device 0) writes command words into a block of
// memory named by control 66: parameter 4 the mode (modulo 8; 0 off),
// parameter 5 the block's handle (KrxLoc or KrxMalloc), parameter 6 the
// start offset, parameter 2 the length and parameter 3 the current offset,
// offsets counted in words from 0 at the block's first word.  Point
// commands are shortened: a coordinate equal to the last stored one is left
// out and its flag (256, 512, 1024 for x, y, z) added to the command word.
// Control 69 answers the current offset + 1 - the start offset: the kernel
// numbers the words of a picture buffer from 1, gives its record's first
// word as the start, and sizes the record from that word through the last
// word written.
//
// The command-store driver (device 8) writes every command into a file on
// unit 8, one unformatted record of 280 words at a time:
//
//   bytes 0..3       1120, the record length (little-endian)
//   bytes 4..7       "SKRU", the identification word
//   bytes 8..1123    279 words: command words and their arguments in the
//                    order they came; a command may go on in the next record
//   bytes 1124..1127 1120
//
// A point command is stored without z and with 1024 added to its word,
// unless integer option 3 was 1 at initialisation.  The last command is the
// clear command with mode 255 (word 65352); the words after it in the last
// record are left from earlier records.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace krux {

// The dispatch: the entry of the current driver index; index 2 (device 1,
// DUMMY) calls nothing; index 0 and any index outside the table reach the
// default memory driver.
int KRXDSP(int& code);
// The body of every driver that is not loaded.
int KRXDNL(int& code, std::string_view stub);
int KRXDDEF(int& code);
int KRXDCMD(int& code);

// Install the dispatch into the kernel (the program does so at start).
void KrxDriversInstall();

// The default memory driver's state.
struct DdefState {
  int mode = 0;
  std::int32_t address = 0;
  int start = 0;
  int end = 0;
  int position = 0;
  std::array<std::int32_t, 50> pending{};
  int pendingCount = 0;
  std::array<std::int32_t, 121> transfer{};
  int transferIndex = 0;
  int transferLast = 0;             // 0 no transfer in progress
  std::array<float, 3> last{};
  int multiplier = 1;
};
inline DdefState ddefState;

// The command-store driver's state.
inline constexpr int kStoreRecordWords = 280;
inline constexpr int kStoreUnit = 8;
struct CmdStoreState {
  std::array<std::int32_t, kStoreRecordWords> record{};
  int fill = 1;
  bool shorten = true;
  int pending = 0;
  bool open = false;
};
inline CmdStoreState cmdStoreState;

void DriversResetForTest();

}  // namespace krux
