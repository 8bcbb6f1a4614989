// Shared pieces of the "Set" dialogs: items that move one value between a
// dialog field and a setting, run in order, stopping at the first failure.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace setlb {

// Whether the dialog being shown has an item of this ident.
bool DialogHas(std::string_view ident);

enum class ItemKind { Logical, Integer, Real, Double, Text, Choice };

struct DialogItem {
  std::string_view ident;
  std::string_view key;
  ItemKind kind;
  std::span<const std::string_view> alts = {};  // Choice: the alternatives
  std::int32_t shift = 0;                       // Choice: position - value
};

// Setting to field; the bridge's status.
std::int32_t ShowItem(const DialogItem& item);
// Field to setting; for a choice INDEX is the position chosen.
std::int32_t StoreItem(const DialogItem& item, std::int32_t& index);
// Show every item; 1 at the first bridge status of 1 or more, else 0.
std::int32_t ShowItems(std::span<const DialogItem> items);
std::int32_t StoreItems(std::span<const DialogItem> items);

// The callbacks of the graph dialogs, called by DACSET.
void DACSGX(std::string_view action, int& status);
void DACSGY(std::string_view action, int& status);
void DACSGZ(std::string_view action, int& status);
void DACSGP(std::string_view action, int& status);
void DACSGL(std::string_view action, int& status);
void DACSGH(std::string_view action, int& status);

}  // namespace setlb
