// Internal to the prints library: the result readers of the joint motion,
// support reaction, joint force, mode shape and member deflection prints,
// reached through one table so that a test can hand the prints results
// without a results file.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "kolvanter/src/access/access.h"
#include "kolvanter/src/prints/elmprint.h"

namespace kolvanter::prints {

struct ResultReaders {
  void (*gtres)(std::int32_t, std::int32_t, std::int32_t, std::int32_t&, std::int32_t&,
                std::span<char>, std::span<float>, std::span<float>,
                std::int32_t&) = access::GTRES;
  void (*kvgres)(std::int32_t, std::span<const std::int32_t>, std::span<const float>,
                 std::int32_t, std::int32_t, std::int32_t&, std::int32_t&, std::span<char>,
                 std::span<float>, std::span<float>, std::int32_t&) = access::KVGRES;
  void (*modres)(std::string_view, std::int32_t, std::int32_t&, std::span<float>,
                 std::span<float>) = access::MODRES;
  void (*elmpos)(int, std::span<const std::int32_t>, std::span<const float>,
                 std::span<const float>, std::int32_t, std::int32_t, std::string_view,
                 std::string_view, std::span<const float>, std::int32_t&, std::int32_t&,
                 std::span<char>, std::span<float>, std::span<float>,
                 std::int32_t&) = prints::ELMPOS;
};
inline ResultReaders resultReaders;

}  // namespace kolvanter::prints
