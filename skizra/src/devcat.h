// The catalogue of the screen devices and hardcopy formats that the graphics
// drivers of this build offer, with the current default of each.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace skizra {

// One device of the catalogue: its name and its device code.
struct DevEntry {
  std::string_view name;
  std::int32_t code;
};

// The catalogue of the run: the devices whose driver is present, built at
// the first request, and the current default of each list.
struct DevCatalogue {
  bool built = false;
  std::vector<DevEntry> display, hardcopy;
  std::int32_t displayDefault = 0, hardcopyDefault = 0;
};
inline DevCatalogue devCatalogue;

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
