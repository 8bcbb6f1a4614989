// Internal to the runs library: the resets of the state each module keeps
// between calls, and what the drivers' refusals of a member share.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "startup/text/ftext.h"

namespace kolvanter::runs {

// An entry of the run's message list: WHO ("Member ", "Joint "), the name
// NAME in columns 8 to 15 and REST.
void RunListEntry(std::int32_t irun, std::string_view who, std::string_view name, std::string_view rest);
// The entry ENTRY (60 characters) written to the run's message list;
// false when the database could not take it (told; the run stops, see
// RunListTaken).  A driver ends the run at its next object (RunHasStopped).
bool RunListPut(std::int32_t irun, std::string_view entry);
// The entry of member NAME.
void PreRunMessage(std::int32_t irun, std::string_view name, std::string_view rest);

// What follows the name in the entry of a member (or joint) that was not
// checked for material or section data no structure can have.
inline constexpr std::string_view kNotCheckedInvalid = " not checked: invalid ";

// The member IMEM of joint JNTNAM, meeting it at its relative position
// REL: SKIP when its material or section there or at its middle (the data
// the joint check reads) has a value no structure can have; the joint is
// then told, with the member and the value, and entered in the run's
// message list as not checked.
void CHKJPH(std::int32_t irun, std::string_view jntnam, std::int32_t imem, float rel, bool& skip);

void RunResetForTest();
void DeleteResetForTest();
void CommandResetForTest();

}  // namespace kolvanter::runs
