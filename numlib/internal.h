// Helpers shared by the numerical libraries; not part of their interfaces.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace numlb::detail {

// The program stop of the numerical libraries (the support library's stop
// routine): flushes and closes every unit and ends the process with CODE.
[[noreturn]] void StopProgram(int code);

// Report a library error through SETERR with the text's own length.
void Fail(std::string_view text, std::int32_t nerr, std::int32_t iopt);

// Fill the six texts of a library version routine.
void FillVersion(std::span<char> name, std::span<char> descr, std::span<char> version,
                 std::span<char> note1, std::span<char> note2, std::span<char> date,
                 std::string_view vname, std::string_view vdescr, std::string_view vversion,
                 std::string_view vdate);

}  // namespace numlb::detail
