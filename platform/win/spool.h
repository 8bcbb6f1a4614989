// Printing and profile strings for a back end on a Linux desktop.
//
// A printer is named by the print set-up as (device, driver, port):
//   driver "file"  the document's pages are appended to the file the port
//                  names, a form feed between pages;
//   driver "lp"    the pages go to the print spooler's queue the device
//                  names, through the spooler's `lp` program started with
//                  its arguments (no shell), from a file of the pages that
//                  is removed afterwards.
// A page holds kPageLines lines of one unit each, as a line printer's does.
//
// The profile strings live in an ini file: $QUELM_INI when it is set, else
// $HOME/.config/quelmwin.ini (the file the profile reader searches first).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform::win {

inline constexpr int kPageLines = 66;

struct SpoolDocument {
  std::string device, driver, port, name;
  std::vector<std::vector<std::string>> pages;
  bool pageOpen = false;
};

// Whether the driver is one this machine can print through.
bool SpoolDriverKnown(const std::string& driver);
// Deliver a finished document; false when it could not be written or the
// spooler refused it.
bool SpoolDeliver(const SpoolDocument& doc);

std::optional<std::string> ProfileGet(const std::string& section, const std::string& key);
// false when the file could not be written.
bool ProfileSet(const std::string& section, const std::string& key, const std::string& value);
// The file ProfileSet writes; "" when neither QUELM_INI nor HOME is set.
std::string ProfileFile();

}  // namespace platform::win
