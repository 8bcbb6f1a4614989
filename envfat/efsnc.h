// Table SNC as the library's SN-curve routines reach it: its field handles
// in the current directory, resolved by name at each use, so that they
// always belong to the database that is open.
#pragma once

#include <cstdint>
#include <string_view>

namespace sealb {

struct SncHandles {
  std::int32_t tab = 0;
  std::int32_t nam = 0, txt = 0, typ = 0, opt = 0, par = 0, thi = 0, uts = 0, slk = 0;
  bool slkFound = false;  // the table has the standard deviation field
};

// False when the table or one of its fields other than SNC.SLK is missing.
bool SncResolve(SncHandles& h);
// Record of the curve named NAME (cut or padded to 16 characters), -1 when
// none.
std::int32_t SncFind(const SncHandles& h, std::string_view name);
// The text without leading and trailing blanks.
std::string_view Stripped(std::string_view text);

}  // namespace sealb
