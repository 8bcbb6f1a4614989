// Descriptions of frames that the jacket tool reads: the per-input routine
// of the description reader's fuzz target.
//
// One input is the text of a description.  The run reads and analyses it
// as make_jacket does; a description that is refused must leave the model
// to be written empty, so that no results file is made of it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace describefuzz {

// Inputs longer than this are not run: a longer text only makes each run
// slower.
inline constexpr std::size_t kMaxInput = std::size_t{1} << 14;

// How the run of one input ended.
struct Outcome {
  bool accepted = false;  // the description was read and analysed
  std::size_t records = 0;  // records of the results file it would write
};

// Read and analyse the description DATA[0 ... SIZE - 1]; abort when a
// refused description leaves records to be written.
Outcome ReadOne(const std::uint8_t* data, std::size_t size);

}  // namespace describefuzz
