/*
 * Declares a table through DSTAB and then its fields, one call each, through DSFLD or DEDYFL. The
 * table has to come first, because DSFLD attaches a field to the table declared last.
 */
#include "ds/src/dstabdef.h"

#include <string>

#include "ds/src/dsdyn.h"
#include "ds/src/dsjjjj.h"
#include "ds/src/dsrec.h"

namespace ds {
namespace {

bool Dynamic(std::int32_t kind) {
  return kind == JIARD || kind == JRARD || kind == JDARD || kind == JCARD;
}

bool Key(std::int32_t kind) {
  return kind == JIKEY || kind == JIAKY || kind == JIAK2 || kind == JAKEY ||
         kind == JAAKY || kind == JAAK2 || kind == JCKEY;
}

}  // namespace

void DsDefineTable(std::string_view table, std::string_view text,
                   std::span<const DsFieldDef> fields) {
  std::int32_t idtab = 0;
  DSTAB(idtab, table, JINIT, text);
  for (const DsFieldDef& f : fields) {
    const std::string name = std::string(table) + "." + f.name;
    std::int32_t idfld = 0;
    if (Dynamic(f.kind)) {
      DEDYFL(idfld, name, f.kind, f.text);
      continue;
    }
    const bool key = Key(f.kind);
    // Zero leaves the choice of index table to DSFLD; JNONE is the value its checks demand for a
    // field without one.
    std::int32_t iktab = key ? 0 : JNONE;
    DSFLD(idfld, name, f.kind, iktab, key ? f.block : JNONE, f.lafld, f.lsfld, f.text);
  }
}

void DsDefineTable(std::string_view table, std::string_view text,
                   std::span<const DsFieldDef> fields, std::int32_t& status) {
  // Errors inside the declarations do not reach the status.
  status = 0;
  DsDefineTable(table, text, fields);
}

}  // namespace ds
