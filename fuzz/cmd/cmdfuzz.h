// Command files of line mode: the per-input routine of the command reader's
// fuzz target.
//
// One input is the bytes of a command file.  It is run by the program's
// own entry, in line mode, in a child of the calling process (fuzz/cmd/
// cmdfuzz.cpp says why and how the fuzzer still sees its coverage), on a
// copy of a small model database (the sample jacket transferred), with an
// empty standard input, as a batch job runs it.  The program must end by
// itself within the time allowed, through its exit, with an exit status
// of its own (0 every command carried out, 1 a fatal stop, 2 a command
// refused), without a signal and without a report of the sanitizers it
// may be built with.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace cmdfuzz {

// Inputs longer than this are not run: a longer file only makes each run
// slower.
inline constexpr std::size_t kMaxInput = std::size_t{1} << 14;
// Seconds one run may take before it counts as a hang and is killed.
inline constexpr int kSeconds = 60;
// The status of a child whose call of the program's entry came back
// instead of ending through the exit.
inline constexpr int kReturnedStatus = 86;

// How the run of one input ended.
struct Outcome {
  bool run = false;       // the program was started on the input
  int status = -1;        // its exit status; -1 when it did not exit
  int signal = 0;         // the signal that ended it, 0 none
  bool hung = false;      // killed after kSeconds
  bool terminated = false;  // it said "Your KOLVANTER session is terminated"
  bool sanitizer = false;   // a sanitizer reported an error
  std::string output;     // standard output and standard error together
};

// Whether the run ended as the program should end on any command file: by
// itself, with 0, 1 or 2, and with its closing line.
bool Sound(const Outcome& o);

// The first call makes the database in a scratch folder of the process;
// every call copies it, writes the bytes as the command file and runs the
// program on them.
Outcome RunCommandFile(const std::uint8_t* data, std::size_t size);

}  // namespace cmdfuzz
