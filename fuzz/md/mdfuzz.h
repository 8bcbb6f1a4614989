// Damaged MD-files: the per-input routine of the MD-file fuzz target and
// the builder of its valid seed.
//
// One input is a file set: a 4-byte little-endian length n, then n bytes of
// the MD-file "a.qin", then the bytes of its extension file "b.qin" (none
// when nothing follows).  The data handling system runs with blocks of
// kMdFuzzNwr words, so that a file of a few blocks is a few KiB.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace mdfuzz {

inline constexpr std::int64_t kMdFuzzNwr = 128;

// How the run of one input ended.
struct Outcome {
  bool opened = false;       // "OLD" opened the file set
  std::int64_t status = 0;   // the first negative error flag of the run
  std::int64_t values = 0;   // values read
  std::int64_t written = 0;  // values written into new areas
};

// The scratch folder of this process, made once under TMPDIR (or /tmp).
const std::filesystem::path& Scratch();

// The libraries' shared state as a fresh process has it: the data handling
// system, the toolkit, the registry, the messages (on unit 6), the units
// (6 and the page unit 9 in memory) and the page module.
void Fresh();

// Write the file set into this process's scratch folder, start the data
// handling system, open "a.qin" "OLD", read every single and double value
// it holds (on into the extension), allocate and write a few singles and
// doubles, flush and close.  A read that fails ends the reading, and the
// run goes on with the error flag cleared.  Every loop is bounded by a
// budget of steps; a file that grows past the input's size by more than a
// fixed allowance ends the process (a runaway write).
Outcome RunFileSet(const std::uint8_t* data, std::size_t size);

// Build the seed input at PATH: "a.qin" with singles and doubles and an
// "EXTEND" record naming "b.qin", which holds singles of its own.
// 0 or the failing error flag.
std::int64_t MakeSeed(const std::string& path);

}  // namespace mdfuzz
