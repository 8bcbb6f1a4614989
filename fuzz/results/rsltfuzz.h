// Damaged results interface files: the per-input routine of the readers'
// fuzz target and the builder of its valid seed, the sample jacket.
//
// One input is the bytes of an addressable results file.  The run opens
// it for reading as the application does, selects its first superelement,
// and counts, walks and reads every data group the selection restored.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace rsltfuzz {

// The block length the data handling system runs with: each record of a
// one-reference group takes a block of its own, so small blocks keep the
// seed, a few dozen records, near 80 KiB.
inline constexpr std::int64_t kBlockWords = 128;
// Inputs longer than this are not run: a longer file only makes each run
// slower.
inline constexpr std::size_t kMaxInput = std::size_t{1} << 18;
// Calls of the readers one input may make.
inline constexpr std::int64_t kBudget = 20000;

// How the run of one input ended.
struct Outcome {
  bool opened = false;       // the open found a result database
  bool selected = false;     // a superelement was selected
  int groups = 0;            // data groups restored by the selection
  std::int64_t records = 0;  // records delivered (walked or read by reference)
  std::int64_t texts = 0;    // text records delivered
  std::int32_t status = 0;   // the first negative status of a reader
  std::int64_t calls = 0;    // reader calls made
};

// Write the bytes as "a.qin" into a scratch folder of the process, start
// the data handling system, open the file "READ", select superelement 0, and for each
// data group count its records (GNRC73), walk them (SPOS73, GREC73), read
// each reference within the counted range (GRES73, GTXT73 for text groups)
// and read each record again in pieces (GREM73); then close.  Every state
// is reset before and after.  Inputs over kMaxInput are not run; the calls
// stop at kBudget.
Outcome ReadResults(const std::uint8_t* data, std::size_t size);

// Write the seed, the sample jacket made from DESCRIPTION, to PATH.  0, or
// the failing status with ERROR saying what failed.
int MakeSeed(const std::string& description, const std::string& path, std::string& error);

}  // namespace rsltfuzz
