// The data-group types of the results-file interface: the predefined list
// of 200 data-group names with their type codes (record kind x 10 + number
// of reference values), shared by the lookups of the input file (LDGR73)
// and of the output file (IDGR73).  140 entries are named; the others are
// blank with code 0, so a blank name resolves to code 0.
#pragma once

#include <cstdint>
#include <string_view>

namespace velkor {

inline constexpr int kPredefinedGroups = 200;

// The code of the first entry of the predefined list named `name`
// (blank-padded, case-sensitive, 8 characters); false when none is.
bool PredefinedCode(std::string_view name, std::int64_t& code);

// Whether two data-group names are the same 8-character blank-padded text.
bool SameGroup(std::string_view a, std::string_view b);

}  // namespace velkor
