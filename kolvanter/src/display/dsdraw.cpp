// The drawing calls of the model display as the program makes them.
#include "kolvanter/src/display/dsdraw.h"
#include "kolvanter/src/display/dscmd.h"

#include "kolvanter/src/display/display.h"

#include "kolvanter/src/access/access.h"
#include "krux/krux.h"
#include "skizra/src/skizra.h"

namespace kolvanter::display {

// The table is value-initialised first, so a slot that gets no assignment here is null rather than
// indeterminate.
DrawCalls DefaultDrawCalls() {
  DrawCalls c{};
  c.selb = skizra::SZSELB;
  c.dele = skizra::SZDELE;
  c.memd3d = skizra::MEMD3D;
  c.lbld3d = skizra::LBLD3D;
  c.dsol = skizra::SZDSOL;
  c.dtub = skizra::SZDTUB;
  c.dtws = skizra::SZDTWS;
  c.secout = skizra::SECOUT;
  c.kvdbed = skizra::KVDBED;
  c.ocol = skizra::SZOCOL;
  c.dlin = skizra::SZDLIN;
  c.dtxl = skizra::SZDTXL;
  c.stxa = skizra::SZSTXA;
  c.txt2 = skizra::SZ2TXT;
  c.linwid = krux::LINWID;
  c.gres = access::KVGRES;
  // No default exists for this slot: it stays null until SetElementDisplacements, and resetting
  // the table drops a routine handed over earlier.
  c.elmpos = nullptr;
  return c;
}

void DisplayResetForTest() {
  DrawCallsResetForTest();
  KcdispResetForTest();
}

}  // namespace kolvanter::display
