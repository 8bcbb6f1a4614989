// A table laid out from a list of its fields: the table in init mode (new
// records cleared) with its description, then each field in the order
// listed, which fixes the field numbers of a new directory.  The name of a
// field is "<table>.<name>".  Dynamic arrays are defined as such; a key
// field gets a new index table with its index block; every other field has
// no index.  Refusals are reported and counted by the database itself.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace ds {

struct DsFieldDef {
  const char* name;           // after the table name and the point
  std::int32_t kind;
  std::int32_t lafld;         // values of a fixed array or texts of a fixed text array
  std::int32_t lsfld;         // characters of a text kind
  const char* text;
  std::int32_t block = 1000;  // index block of a key field
};

void DsDefineTable(std::string_view table, std::string_view text,
                   std::span<const DsFieldDef> fields);
// The same for a table routine of the system, whose status is always 0.
void DsDefineTable(std::string_view table, std::string_view text,
                   std::span<const DsFieldDef> fields, std::int32_t& status);

}  // namespace ds
