// The body of the "Fatigue Damage to File" dialog: whether a time-history
// fatigue run also writes its damage to an interface file, and that file's
// prefix, name and formats.
#include <cstdint>
#include <string_view>

#include "ds/settings/setlb.h"
#include "kolvanter/src/session/kvunit.h"
#include "kolvanter/src/session/session.h"
#include "startup/text/ftext.h"
#include "lorvix/cbk/store.h"

namespace kolvanter::session {

void THDSET(std::string_view action, int& status) {
  const std::string_view act = action.substr(0, std::min<std::size_t>(11, action.size()));
  if (act == "Def+THD+Upd") {
    lorvix::XSPTXA("THToFile", strlib::IsTrue(kvunit.lthfil) ? "On" : "Off", status);
    strlib::FText<80> prefix, name;
    std::int32_t first = 0;
    setlb::DAGEIC("FIL THD FRST", first);
    if (first != 0) {
      setlb::DAGETC("FIL THD PRFX", prefix.span());
      setlb::DAGETC("FIL THD NAME", name.span());
    } else {
      // The first time, the names of the results file are proposed, the
      // name's leading "R" turned into "F".
      setlb::DAGETC("FIL RIF PRFX", prefix.span());
      setlb::DAGETC("FIL RIF NAME", name.span());
      setlb::DACHTC("FIL THD PRFX", prefix.view());
      if (name.c[0] == 'R') name.c[0] = 'F';
      setlb::DACHTC("FIL THD NAME", name.view());
      setlb::DACHIC("FIL THD FRST", 1);
    }
    strlib::FText<72> format1, format2;
    setlb::DAGETC("FIL THD EXT1", format1.span());
    setlb::DAGETC("FIL THD EXT2", format2.span());
    if (lorvix::XSPTXT("Prefix", prefix.view(), status) != 0) return;
    if (lorvix::XSPTXT("Name", name.view(), status) != 0) return;
    if (lorvix::XSPTXA("Format1", format1.view(), status) != 0) return;
    lorvix::XSPTXA("Format2", format2.view(), status);
    return;
  }
  if (act != "Def+THD+Acc") return;
  strlib::FText<3> onOff;
  lorvix::XSGALT("THToFile", onOff.span(), status);
  if (onOff.trimmed() == "Off") {
    kvunit.lthfil = strlib::kFalse;
    return;
  }
  strlib::FText<80> prefix, name;
  strlib::FText<72> format1, format2;
  if (lorvix::XSGTXT("Prefix", prefix.span(), status) != 0) return;
  if (lorvix::XSGTXT("Name", name.span(), status) != 0) return;
  if (lorvix::XSGALT("Format1", format1.span(), status) != 0) return;
  // The additional format is normally not in the dialog.
  if (lorvix::XSGALT("Format2", format2.span(), status) != 0) status = 0;
  setlb::DACHTC("FIL THD PRFX", prefix.view());
  setlb::DACHTC("FIL THD NAME", name.view());
  setlb::DACHTC("FIL THD EXT1", format1.view());
  setlb::DACHTC("FIL THD EXT2", format2.view());
  kvunit.lthfil = strlib::kTrue;
}

}  // namespace kolvanter::session
