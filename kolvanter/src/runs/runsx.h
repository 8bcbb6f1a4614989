// Internal to the runs library: the resets of the state each module keeps
// between calls, and what the drivers' refusals of a member share.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "startup/text/ftext.h"

namespace kolvanter::runs {

// An entry of the run's message list for member NAME: "Member ", the name
// and REST.
void PreRunMessage(std::int32_t irun, std::string_view name, std::string_view rest);

// What follows the member's name in the entry of a member that was not
// checked for material or section data no structure can have.
inline constexpr std::string_view kNotCheckedInvalid = " not checked: invalid ";

// The member IMEM (name MEMNAM) at its NPOS positions REL with the section
// types TYPES, whose material and section vectors the driver has read:
// SKIP when a position's material or section has a value no structure can
// have; the member is then told, with the value, and entered in the run's
// message list as not checked.
void CHKPHY(std::int32_t irun, std::int32_t imem, std::int32_t npos, std::span<const float> rel,
            std::string_view memnam, std::span<const strlib::FText<8>> types, bool& skip);

void RunResetForTest();
void DeleteResetForTest();
void CommandResetForTest();

}  // namespace kolvanter::runs
