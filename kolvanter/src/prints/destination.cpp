// The print destination: which of the two logical print devices of the
// print-table module, the screen pages ("SCREEN") or the print file
// ("FILE"), receives the reports that follow, recorded in the settings
// "PRINT DESTIN" (1 screen, 2 print file) and "FIL PRT STAT" (the device
// number of the open print file, 0 when none is open).
//
// The print file opened by "OLD FILE" or "NEW FILE" stays open until a
// later "NEW FILE" closes it; going to the screen leaves it open, so that
// "OLD FILE" writes on into the same file without reopening it.
#include <cstdint>
#include <string_view>

#include "ds/settings/setlb.h"
#include "kolvanter/src/prints/prints.h"
#include "startup/msg/notika.h"
#include "startup/print/zentax.h"
#include "startup/text/ftext.h"

namespace kolvanter::prints {

namespace {

// The print-table module's text for status S, at level 3.
void Refused(int s, int& status) {
  strlib::FText<80> text;
  zentax::PTEMSG(s, text.span());
  notika::MSGPUT(text.trimmed());
  notika::MSGUSE(3);
  status = s;
}

}  // namespace

void PRTOPN(std::string_view option, int& status) {
  status = 0;
  std::int32_t open = 0;
  strlib::FText<80> prefix, name;
  setlb::DAGEIC("FIL PRT STAT", open);
  setlb::DAGETC("FIL PRT PRFX", prefix.span());
  setlb::DAGETC("FIL PRT NAME", name.span());

  const std::string_view opt = strlib::Trimmed(option);
  int s = 0, device = 0;
  if (opt != "OLD FILE" && opt != "NEW FILE") {
    zentax::PTNDEV("SCREEN", device, s);
    if (s != 0) return Refused(s, status);
    setlb::DACHIC("PRINT DESTIN", 1);
    return;
  }
  if (opt == "NEW FILE" && open > 0) {
    zentax::PTCLOS(false, open, s);
    if (s != 0) return Refused(s, status);
    // The file is closed now, whatever happens to the new one: a setting
    // that still named it would make a later "OLD FILE" write to a closed
    // file instead of opening one.
    open = 0;
    setlb::DACHIC("FIL PRT STAT", 0);
  }
  if (open == 0) {
    zentax::PTDFIL("FILE", prefix.view(), name.view(), s);
    if (s != 0) return Refused(s, status);
  }
  zentax::PTNDEV("FILE", device, s);
  if (s != 0) return Refused(s, status);
  setlb::DACHIC("FIL PRT STAT", device);
  setlb::DACHIC("PRINT DESTIN", 2);
}

}  // namespace kolvanter::prints
