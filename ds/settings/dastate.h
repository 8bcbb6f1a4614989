// The settings store's process-wide data: the settings directory, the
// directory saved while a routine is inside it, the table and field handles
// that are resolved once per run, and the administration table's handles of
// DECADM.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "ds/settings/setlb.h"

namespace setlb {

// Handles of one value table (DIC, DRC, DDC, DCC).
struct ValueHandles {
  std::int32_t tab = 0, nfl = 0, key = 0, def = 0, cur = 0, res = 0;
};

// Handles of one array table (DIA, DRA, DDA, DCA).
struct ArrayHandles {
  std::int32_t tab = 0, nfl = 0, key = 0, arr = 0;
};

// The value tables in the order integer, real, double, text; the array
// tables in the same order.
enum class Kind : int { Integer = 0, Real = 1, Double = 2, Text = 3 };

struct SetlbArea {
  std::int32_t settingsDir = -1;  // installed by DASDIR "INSTALL"
  std::int32_t settingsUnit = 0;  // its database unit, current at "INSTALL"
  std::int32_t savedDir = -1;     // current when "DA" entered
  std::int32_t savedUnit = -1;    // its database unit
  bool inside = false;
  bool resolved = false;  // the handles below are filled
  std::uint32_t gen = 0;  // the database's schema generation they belong to
  std::int32_t printFileKind = 0;  // print dialog: last file destination (2, 3)
  // Line options dialog: line number and type position of the line type,
  // and of the marker type, last entered.
  std::int32_t lineNo = 1, lineType = 1, markNo = 1, markType = 1;
  ValueHandles value[4];
  ArrayHandles array[4];
  // DaRevision: the count, and the database unit and schema generation it
  // last saw current.  The count survives a reset for tests.
  std::uint64_t revision = 1;
  std::int32_t revisionUnit = -1;
  std::uint32_t revisionGen = 0;
};

inline SetlbArea setlbArea;

// Every routine that writes or deletes a setting calls this once it has.
inline void SettingsChanged() { ++setlbArea.revision; }

// The handles of the administration table "ADM" that DECADM resolved in the
// current directory, with the directory and schema generation of that
// look-up, so that it is made again after any change of either.
struct DecadmCache {
  std::int32_t dir = -2;  // directory of the last look-up (-2: none yet)
  std::uint32_t gen = 0;  // and the schema generation it was made in
  bool found = false;     // the directory has the table
  std::int32_t tab = 0, apn = 0, apv = 0, dbv = 0, ttl = 0;
};

inline DecadmCache decadmCache;

// What the program registers at start; outlives a reset of the areas above.
struct SetlbLinks {
  DeviceCatalogue devices = nullptr;
};
inline SetlbLinks setlbLinks;

// A request to the registered device catalogue (see DaSetDeviceCatalogue).
void Devcat(std::string_view mode, std::span<char> names, std::int32_t namelen,
            std::span<std::int32_t> idev, std::int32_t nmax, std::int32_t& n,
            std::int32_t& status);
// The catalogue's name of the device that the integer setting KEY holds
// ("UNKNOWN" when the catalogue has none of that number).
std::string DeviceNameOf(std::string_view key);

inline constexpr int kValueKeyLen = 16;
inline constexpr int kArrayKeyLen = 24;
inline constexpr int kTextLen = 80;

// The table and field handles; resolved on first use in the current
// directory (which must be the settings directory).
SetlbArea& Handles();
// A caller's key cut or padded to LEN characters and upper-cased.
std::string FixKey(std::string_view key, int len);
// Record of a key in a table's key index, -1 when none.
std::int32_t FindKey(std::int32_t tab, std::int32_t keyfld, std::string_view key, int len);

// Enters the settings directory for the lifetime of the object.
class SettingsScope {
 public:
  SettingsScope();
  ~SettingsScope();
  SettingsScope(const SettingsScope&) = delete;
  SettingsScope& operator=(const SettingsScope&) = delete;
};

}  // namespace setlb
