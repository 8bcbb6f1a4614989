// The drawing library's front door: its start and end, the label-alignment
// switch, the registration of its view-control callback, the callback and
// the library's version routine.
//
// This program draws nothing, so the start, the end and the switch only
// record their calls (the start answers status 0), and the view control
// tells the user that it is not available.  Every call is recorded in the
// drawing record (drawing.h).
#pragma once

#include <span>
#include <string_view>

namespace skizra {

void SZINIT(std::string_view name, std::string_view version, std::string_view key, int plotUnit,
            int& status);
void SZSLAL(int value);
void SZEXIT();
// Registers the view-control callback SZVIEW under its name.
void SZCBRG();
// The view-control callback: the level-2 message "SZVIEW: not yet
// available (action)", status 0 so that no dialog waits.
void SZVIEW(std::string_view action, int& status);
void VERSION_3(std::span<char> module, std::span<char> subtitle, std::span<char> version,
               std::span<char> update, std::span<char> fifth, std::span<char> date);

}  // namespace skizra
