// The catalogue of the screen devices and hardcopy formats that the graphics
// drivers offer, with the current default of each.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace skizra {

// Requests "DISPLAY-LIST", "HARDCOPY-LIST", "DISPLAY-DEFAULT",
// "HARDCOPY-DEFAULT" and "DEVICE-NAME".  NAMES holds NMAX names of NAMELEN
// characters one after the other; IDEV the matching device codes (in: the
// first code for the default and name requests).  Any other request: -99.
void DEVCAT(std::string_view mode, std::span<char> names, std::int32_t namelen,
            std::span<std::int32_t> idev, std::int32_t nmax, std::int32_t& n,
            std::int32_t& status);

// The catalogue as at program start (tests).
void DevcatResetForTest();

}  // namespace skizra
