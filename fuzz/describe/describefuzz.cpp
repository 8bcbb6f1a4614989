// The per-input routine of the description reader's fuzz target.
#include "fuzz/describe/describefuzz.h"

#include <cstdlib>
#include <string_view>

#include "tools/jacket/jacket.h"

namespace describefuzz {

Outcome ReadOne(const std::uint8_t* data, std::size_t size) {
  Outcome o;
  if (size > kMaxInput) return o;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  jacket::Model model;
  std::string error;
  o.accepted = jacket::ReadDescription(text, model, error);
  o.records = model.records.size() + model.texts.size();
  // A refused description is told, and leaves nothing to write.
  if (!o.accepted && (o.records != 0 || error.empty())) std::abort();
  if (o.accepted && o.records == 0) std::abort();
  return o;
}

}  // namespace describefuzz
