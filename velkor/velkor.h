// VELKOR, the finite-element data library: the data handling system's
// parameters, file layer, message log, clocks and transfer trace.
//
// Every routine works on the shared area VKFILE (velkor/vkfile.h).  Files
// are named by the index INDU of their control block in the control array;
// a routine that fails reports on the print unit IW whatever the print
// switches, and returns a negative status.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace velkor {

// ---- parameters ---------------------------------------------------------
// Get (IOP 2) or set (IOP 1) the named parameter CPAR of VKFILE.  A failure
// is reported on IW; IPAR is then left as it was.
void IDHS00(std::string_view CPAR, std::int64_t& IPAR, std::int64_t IOP);
// "PUT" stores the split mode code; "GET" tests whether the stored mode
// includes the mode text and hands the stored code back.
bool SPLT00(std::string_view op, std::string_view mode, std::int64_t& code);
// The library's identification, "VELKOR <version>/<date>/DP".
void LBID00(std::span<char> text);
// Version record of the library (registered as VERSION_5).
void VERSION_5(std::span<char> name, std::span<char> description, std::span<char> version,
               std::span<char> note, std::span<char> field, std::span<char> date);
// Empty diagnostic hook, called after diagnostics and error blocks.
void HOOK00();

// ---- file open and byte order -------------------------------------------
// Open status: 1 NEW, 2 OLD, 3 UNKNOWN, 5 SCRATCH, 6 READ; organisation
// 1 sequential unformatted on the unit, 2 direct access.  On return the
// status carries the outcome (3 existing file with data, 4 empty, 0 opened
// OLD/READ empty or sequential, 5 scratch, 6 swapped and read-only).
std::int64_t ICAT00(std::int64_t INDU, std::int64_t NWS, std::int64_t& limit, std::int64_t unit,
                    std::string_view name, std::int64_t& status, std::int64_t org);
// Scratch open at the next-block index: direct access for X >= 0, sequential
// on unit |X| for X < 0; X comes back as the block's INDU.
std::int64_t ICATSC(std::int64_t& X, std::int64_t NWS, std::int64_t& limit);
// Open UNKNOWN at the next-block index, as ICATSC; word 0 of the block then
// holds |X|.
std::int64_t ICATUN(std::int64_t& X, std::int64_t NWS, std::int64_t& limit, std::string_view name);
// Before a NEW open: move an existing file aside to "<name>.bak".  0, or
// -205 when the rename failed.
std::int64_t DAOP00(std::string_view name, std::int64_t status);
// Byte-order table: value 0 returns entry K, any other value is stored.
std::int64_t ISWP00(std::int64_t value, std::int64_t K);

// ---- direct-access word transfers and file control ----------------------
// Write (IOUT00) or read (IINP00) NW words at the word position POS, a
// sector start.  Writes go in whole sectors: words beyond the caller's array
// are written as zeros.  INDC is the block whose transfer count is kept.
// Result: the words moved, or a negative status.
std::int64_t IOUT00(std::int64_t INDU, std::int64_t NW, std::span<const std::int64_t> data,
                    std::int64_t POS, std::int64_t INDC);
std::int64_t IINP00(std::int64_t INDU, std::int64_t NW, std::span<std::int64_t> data,
                    std::int64_t POS, std::int64_t INDC);
// NW words at the word position POS, which need not be a sector start,
// read as IINP00 reads them: the words moved, -3 at or past the physical
// end, another negative status for a failed read (reported) or, without a
// message, -1 for a unit that is no open direct-access file, a negative
// POS or no words.
std::int64_t ReadPart(std::int64_t INDU, std::int64_t NW, std::span<std::int64_t> data,
                      std::int64_t POS, std::int64_t INDC);
// The NW words at POS of an open direct-access file, where its map serves
// them all and they lie within its physical length: NW, with the
// bookkeeping of a transfer.  0 otherwise, nothing told and the file's
// bookkeeping untouched (DATA may hold some of its bytes).
std::int64_t ReadMapped(std::int64_t INDU, std::int64_t NW, std::span<std::int64_t> data,
                        std::int64_t POS, std::int64_t INDC);
// Whether ReadMapped may serve reads of open direct-access file INDU: a
// file opened for reading only.
bool MappedForReading(std::int64_t INDU);
// The N bytes at byte AT of open direct-access file INDU out of its map,
// or asked of the memory, as CioPeek and CioPrefetch give them.
bool PeekMapped(std::int64_t INDU, std::int64_t at, void* to, std::size_t n);
void PrefetchMapped(std::int64_t INDU, std::int64_t at, std::size_t n);
// Several blocks that follow one another in the file from the sector start
// POS, each a whole number of sectors, moved in one call (write when
// `write`); reads stop at the physical length.  The words moved, or a
// negative status without a message: the caller then moves the blocks one
// by one, which reports what fails.
std::int64_t TransferBlocks(bool write, std::int64_t INDU,
                            std::span<const std::span<std::int64_t>> pieces, std::int64_t POS,
                            std::int64_t INDC);
std::int64_t IWAT00(std::int64_t INDU);
std::int64_t ICNT00(std::int64_t INDU);
std::int64_t ICHK00(std::int64_t INDU, std::int64_t INDC);
std::int64_t ISIZ00(std::int64_t INDU);
std::int64_t IFLU00(std::int64_t INDU);
std::int64_t ICLS00(std::int64_t INDU);
// Record N of a direct-access unit: option 1 write, 2 read (-3 for a record
// that does not exist); other options -999.
std::int64_t IREC00(std::int64_t option, std::int64_t unit, std::int64_t N,
                    std::span<std::int64_t> data, std::int64_t NW);

// ---- sequential unit transfers -------------------------------------------
// One record of one sector: read (ITPI00) or write (ITPO00).
std::int64_t ITPI00(std::int64_t INDU, std::span<std::int64_t> data);
std::int64_t ITPO00(std::int64_t INDU, std::span<const std::int64_t> data);
std::int64_t ITPR00(std::int64_t INDU);  // rewind
std::int64_t ITPB00(std::int64_t INDU);  // back one record

// ---- message log, clocks, transfer trace ----------------------------------
void CMSG00(std::string_view text);
void MSGA00(std::string_view text);
void CMSP00(std::int64_t count, std::span<const std::int64_t> words);
std::int64_t MSGW00();
double CLOK00(double T0);
double CPUS00(double T0);
double CHAN00(double T0);
void IOTR00(std::int64_t op);

// ---- buffer pool ------------------------------------------------------------
// Files of the pool are named by the end index P of their control block
// (19 k for file number k); positions are 0-based word addresses (IBTS02)
// or 1-based word positions (IBRD02, IBWT02).
//
// Build the pool above the file control blocks at NEXT; IERR -5 when fewer
// than three buffers fit.
void BUOP01();
// Make the pool's words (the control array and the extended buffer area)
// this process's own at once: in a process forked from the one that filled
// the pool, so that its buffers are not copied one fault at a time as it
// reads blocks into them.
void PoolOwnPages();
// Find the pooled block of word IP (> 0: its buffer, now the most recently
// used of P's chain, N := 0), or the nearest pooled block that begins
// inside (IP, IP + N) (minus its buffer, N := its distance from IP), or 0.
std::int64_t IBTS02(std::int64_t INDX, std::int64_t IP, std::int64_t unused, std::int64_t& N);
// Hand out an empty buffer, the most recently used of P's chain: buffer LAD
// when LAD > 0, else a free one, else the least recently used of the pool
// (written back first when modified).  Negative on failure.
std::int64_t IBGT02(std::int64_t INDX, std::int64_t X, std::int64_t LAD);
// Statistics of the hashing table; consistency of every file's chain.
void HCHK02();
// Read (IBRD02) or write (IBWT02) NW words at word position IP through the
// pool; IP comes back advanced by NW.  Result NW, or a negative status.
std::int64_t IBRD02(std::int64_t INDX, std::int64_t NW, std::span<std::int64_t> data,
                    std::int64_t& IP);
std::int64_t IBWT02(std::int64_t INDX, std::int64_t NW, std::span<const std::int64_t> data,
                    std::int64_t& IP);
// Copy N words in order.
void WCPY02(std::span<const std::int64_t> source, std::span<std::int64_t> target, std::int64_t N);
// Move `count` buffers in the I/O statistics from the state word `old` to
// the state word `now` (+P modified, -P unchanged, 0 none).
void IBST02(std::int64_t old, std::int64_t now, std::int64_t count);
// A further control packet for the file ending at Q, linked after Q; Q
// itself when every packet is in use.
std::int64_t IPKT02(std::int64_t Q);

// ---- MD-file word reads -----------------------------------------------------
// Read NW values of MD-file IFILE from the pointer IPT, which comes back
// advanced past them: single-precision values (MARS02), double-precision
// values of P file words (MARD02), integers (MARI02, converting 4-byte
// integers of files of integer data type 1).  Failures set IERR.
void MARS02(std::int64_t IFILE, std::int64_t& IPT, std::int64_t NW, std::span<float> data);
void MARD02(std::int64_t IFILE, std::int64_t& IPT, std::int64_t NW, std::span<double> data);
void MARI02(std::int64_t IFILE, std::int64_t& IPT, std::int64_t NW,
            std::span<std::int64_t> data);
// A look ahead in MD-file IFILE, for a reader that expects to read there
// soon: the integer at pointer IPT as MARI02 gives it (PeekInteger, false
// where it cannot be had so), and NW integer or single-precision values
// from IPT asked of the memory (PrefetchValues).  Only out of the map of a
// file opened for reading only, in pool mode, within its written length;
// nothing is told and no state of the file or the pool changes.
bool PeekInteger(std::int64_t IFILE, std::int64_t IPT, std::int64_t& value);
void PrefetchValues(std::int64_t IFILE, std::int64_t IPT, std::int64_t NW, bool integers);
// Whether the reads of MD-file IFILE in pool mode are copied out of its
// map past the buffer pool (a file opened for reading only, that the pool
// took no write of, its transfers not listed): a reader then gains nothing
// by keeping what it read, as the pool's look-ups are not made.
bool ReadOutOfMap(std::int64_t IFILE);
// Integer data type, word precision, and values per sector of an MD-file.
std::int64_t MDIP02(std::int64_t IFILE);
std::int64_t MDPR02(std::int64_t IFILE);
std::int64_t NWSI02(std::int64_t IFILE);

// Replace the system clock of CLOK00 (count and count rate per second);
// nullptr restores the steady clock (tests).
void SetClockForTest(std::int64_t (*count)(), std::int64_t rate);

}  // namespace velkor
