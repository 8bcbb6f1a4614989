// Internal to the prints library: the result readers of the joint motion,
// support reaction and mode shape prints, reached through one table so
// that a test can hand the prints results without a results file.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "kolvanter/src/access/access.h"

namespace kolvanter::prints {

struct ResultReaders {
  void (*gtres)(std::int32_t, std::int32_t, std::int32_t, std::int32_t&, std::int32_t&,
                std::span<char>, std::span<float>, std::span<float>,
                std::int32_t&) = access::GTRES;
  void (*modres)(std::string_view, std::int32_t, std::int32_t&, std::span<float>,
                 std::span<float>) = access::MODRES;
};
inline ResultReaders resultReaders;

}  // namespace kolvanter::prints
