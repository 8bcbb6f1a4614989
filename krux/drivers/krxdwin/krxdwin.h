// The screen driver (device 72, "WINDOWS") and the printer driver (device 6,
// "WINDOWS-PRINTER"): the kernel's command and control records drawn into
// the graphics window layer's windows or onto printer pages.
//
// Both map normalised units to pixels so that one unit spans the shorter
// side of the drawing area (S pixels), collect lines into polylines of up
// to 200 points, and draw markers, text, filled polygons, pixel rows and
// colour tables.  The screen opens one device window, window 1; selecting
// any other window answers status 1001 (1051 above 30) and drawing stays in
// window 1.  The printer writes one document per page: a new page (8/4
// below 255, 13/0) ends the document of a used page and starts the next.
// A screen or printer that cannot be opened answers status 234.
#pragma once

namespace krux {

int KRXDWIN(int& code);
int KRXDPRN(int& code);

void KrxdwinResetForTest();

}  // namespace krux
