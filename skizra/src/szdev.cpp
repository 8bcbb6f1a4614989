// The devices of the drawing library: the list of devices used since the
// start with their ready flags, the current device, the options each
// device is made ready with, and the plot output of a hardcopy device.
//
// A plot file stays open from the first drawing that opens it until a plot
// file of another name is opened, SZOFIL "CLOSE" or the end of the library;
// after a close, successful or not, no file is taken as open and the device
// is not ready, so that the next drawing makes it ready again.
#include <algorithm>
#include <string>

#include "krux/drivers/krxsys/krxsys.h"
#include "krux/krux.h"
#include "skizra/src/skizra.h"
#include "skizra/src/szdis.h"
#include "skizra/src/szint.h"
#include "startup/msg/notika.h"
#include "startup/util/files.h"

namespace skizra {

namespace internal {

// The last two digits of a code are the kernel's device type, and the hundreds choose a variant of
// it. The types listed here are the same nine for which OutputOf describes an output; a new one
// has to be added in both places.
bool IsHardcopy(int code) {
  switch (code % 100) {
    case 35: case 93: case 91: case 90: case 87: case 80: case 13: case 9: case 6: return true;
    default: return false;
  }
}

// Codes are compared whole, so 291 and 391 have separate ready flags although both are kernel
// device 91. The kernel is switched only to a device that is already ready; one that is not
// becomes current in szdis alone.
void SetCurrentDevice(int code) {
  SzDis& s = szdis;
  s.current = code;
  const auto end = s.devices.begin() + s.ndevices;
  const auto at = std::find(s.devices.begin(), end, code);
  if (at != end) {
    if (s.ready[static_cast<std::size_t>(at - s.devices.begin())]) krux::SELDEV(code % 100);
  } else {
    // A full list gives up its last slot: with ten devices held, the new code replaces the tenth
    // and that device's ready flag is lost. If it is chosen again later, it starts as not ready.
    const int i = std::min(s.ndevices, kDeviceListLen - 1);
    s.devices[static_cast<std::size_t>(i)] = code;
    s.ready[static_cast<std::size_t>(i)] = false;
    s.ndevices = i + 1;
  }
  s.hardcopy = IsHardcopy(code);
}

}  // namespace internal

namespace {

// How a device writes its plot output.
struct PlotOutput {
  // An empty extension means no plot output only while FILE is true. The printer, type 6, also has
  // no extension but sets FILE to false, and SZOFIL tests both to tell them apart.
  std::string_view ext;  // empty: no plot output
  bool file = true;      // false: the printer
  bool unit = false;     // written on the plot-file unit
  std::string_view form;
};

PlotOutput OutputOf(int code) {
  // Type 35 without a variant counts as variant 2, so codes 35 and 235 both write .CGMC, while 335
  // gives .CGM and 435 .CGMT. SZWDOP applies the same minimum to the option it passes. Type 91
  // uses the plain hundreds instead, and everything but 2 and 3 becomes .PDF.
  const int variant = std::max(code / 100, 2);
  switch (code % 100) {
    case 13: return {".PLO", true, true, "UNFORMATTED"};
    case 90: return {".PS", true, false, ""};
    case 91:
      if (code / 100 == 2) return {".SVG", true, false, ""};
      if (code / 100 == 3) return {".PNG", true, false, ""};
      return {".PDF", true, false, ""};
    case 80: return {".HP70", true, false, ""};
    case 6: return {"", false, false, ""};
    case 93: return {".HPG2", true, false, ""};
    case 87: return {".LN03", true, false, ""};
    case 9: return {".HP74", true, false, ""};
    case 35:
      if (variant == 3) return {".CGM", true, false, ""};
      if (variant == 4) return {".CGMT", true, true, "FORMATTED"};
      return {".CGMC", true, false, ""};
    default: return {"", true, false, ""};
  }
}

// Acts on the current device, so the caller must have made the intended one current first. The
// local variable is needed because SZWDEV takes its flag by reference.
void SetReady(bool ready) {
  strlib::Logical flag = strlib::ToLogical(ready);
  SZWDEV("PUTini", flag);
}

// Closes the open plot output: status 0, or -4 when its file could not be
// closed; the library forgets the file either way.
int ClosePlot() {
  SzDis& s = szdis;
  if (s.openPlot.blank()) return 0;
  // The plot may have been opened on a device that is no longer current. That device is made
  // current for the closing, and the caller's is put back at the end.
  const int remembered = s.current;
  const int device = s.openPlotDevice;
  internal::SetCurrentDevice(device);
  // Selected explicitly, because SetCurrentDevice leaves the kernel alone when the device is not
  // marked ready. The release comes while the output is still open.
  krux::SELDEV(device % 100);
  krux::RLSDEV(device % 100);
  int status = 0;
  const std::string name(s.openPlot.trimmed());
  if (!s.plotToFile) {
    notika::MSGPUT("Plot flushed to printer");
    notika::MSGUSE(0);
  } else {
    int ios = 0;
    // The file must be closed the way it was opened: a unit from OPENSQ through AUXFUN, a handle
    // from KRXPFO through the kernel. plotOnUnit remembers which it was.
    if (s.plotOnUnit) utilka::AUXFUN(s.plotUnit, ios);
    else ios = krux::KrxFileClose(s.plotHandle);
    if (ios != 0) {
      notika::MSGPUT("Skizra error: Cannot close plot file");
      notika::MSGADT(1, name);
      if (s.plotOnUnit) {
        notika::MSGPUT("Plot file unit:");
        notika::MSGADI(1, s.plotUnit);
        notika::MSGOPR(ios);
      } else {
        notika::MSGPUT("The plot file may not be complete.");
      }
      notika::MSGUSE(2);
      status = -4;
    } else {
      notika::MSGPUT("Closed plot file:");
      notika::MSGADT(1, name);
      notika::MSGUSE(0);
    }
  }
  // Done after a failed close too, so the same file is not closed twice. The ready flag has to be
  // cleared before the caller's device is restored, since SetReady would otherwise mark the wrong
  // one.
  s.openPlot.assign("");
  s.openPlotDevice = 0;
  SetReady(false);
  internal::SetCurrentDevice(remembered);
  return status;
}

}  // namespace

// A refusal by either check gives status -2 and keeps the current device. Otherwise the device
// only becomes current; no plot file is opened or closed here.
void SZSDEV(int device, int& status) {
  if (strlib::IsTrue(SZWCHK("Initialized", strlib::kFalse, strlib::kTrue, "SZSDEV")) ||
      strlib::IsTrue(SZWCHK("Drawing", strlib::kTrue, strlib::kTrue, "SZSDEV"))) {
    status = -2;
    return;
  }
  status = 0;
  internal::SetCurrentDevice(device);
}

// FLAG is written for GETini and read for PUTini. If the current device is not in the list, GETini
// answers false and PUTini does nothing. An unknown action leaves FLAG unchanged.
void SZWDEV(std::string_view action, strlib::Logical& flag) {
  SzDis& s = szdis;
  const auto end = s.devices.begin() + s.ndevices;
  const auto at = std::find(s.devices.begin(), end, s.current);
  const std::string_view a = strlib::Trimmed(action);
  if (a == "GETini") {
    flag = strlib::ToLogical(at != end && s.ready[static_cast<std::size_t>(at - s.devices.begin())]);
  } else if (a == "PUTini") {
    if (at != end) s.ready[static_cast<std::size_t>(at - s.devices.begin())] = strlib::IsTrue(flag);
  } else {
    notika::MSGPUT("Error in SZWDEV:");
    notika::MSGPUT("Unknown option :");
    notika::MSGADT(1, action);
    notika::MSGUSE(2);
  }
}

void SZWGDV(int& device) { device = szdis.current; }

// Fills in the option list for making DEVICE ready and returns its length in N. The plot handle is
// taken from szdis, so for a file device SZOFIL must have opened the plot before this is called.
void SZWDOP(int device, int nmax, std::span<int> options, int& n) {
  const SzDis& s = szdis;
  std::array<int, 10> o{};
  const auto& page = internal::kPageSizes[static_cast<std::size_t>(std::clamp(s.pageSize, 1, 4))];
  const int w = page[0], h = page[1], hd = s.plotHandle, c = s.plotColour ? 1 : 0;
  int count = 0;
  // The assignments from a list set the remaining places to zero, and COUNT says how many the
  // device is given. A type not listed gets none.
  switch (device % 100) {
    case 13: o[0] = hd; count = 1; break;
    case 35:
      o = {hd, 1, std::max(device / 100, 2), 0, 0, w / 10, h / 10, 1, 0, 0};
      count = 8;
      break;
    case 72:
      o = {0, 0, s.wsWindow[0], s.wsWindow[1], s.wsWindow[2], s.wsWindow[3], 0, 1, 0, 15};
      count = 10;
      break;
    case 80: o = {hd, 0, 1, s.pageSize}; count = 4; break;
    case 87: case 9: o = {hd, 0, 1}; count = 3; break;
    case 90: o = {hd, 0, c, 0, 0, w, h}; count = 7; break;
    // The report formats take the PostScript options, their format tenth.
    case 91: o = {hd, 0, c, 0, 0, w, h, 0, 0, std::max(device / 100, 1)}; count = 10; break;
    case 93: o = {hd, 0, 0, 0, c, w, h, 0}; count = 8; break;
    default: break;
  }
  // The list is cut to what the caller accepts: type 90 has 7 options, but NMAX 5 passes on the
  // first 5. A negative NMAX gives 0, which copy_n needs to leave the array untouched.
  n = std::clamp(std::min(count, nmax), 0, static_cast<int>(options.size()));
  std::copy_n(o.begin(), n, options.begin());
}

void SZWDVP(int device, std::span<float, 4> viewport) {
  const int k = device % 100;
  if (k == 72) {
    viewport[0] = viewport[2] = 0.0F;
    viewport[1] = viewport[3] = 1.0F;
    return;
  }
  std::array<std::int32_t, 1> ints{};
  std::array<float, 4> d{};
  krux::DATDEV(ints, 0, d, 4);
  float d1 = d[0];
  const float d2 = d[1], d4 = d[3];
  // Limits the width to 1.3 times the height, so an area 1.6 wide and 1.0 high is treated as 1.3
  // wide when the viewport is centred.
  if (k == 13) d1 = std::min(d1, 1.3F * d2);
  // Other devices get a square of side 1 in the upper right corner of their area. Extents of 1.25
  // by 1.0 give 0.25 to 1.25 across and 0 to 1 upwards.
  if (!internal::IsHardcopy(device)) {
    viewport[0] = d1 - 1.0F;
    viewport[1] = d1;
    viewport[2] = d2 - 1.0F;
    viewport[3] = d2;
    return;
  }
  const float top = k == 93 ? 0.86F : k == 13 ? 1.0F : 0.94F;
  const float bottom = k == 93 || k == 13 ? 0.0F : 0.03F;
  const auto& page = internal::kPageSizes[static_cast<std::size_t>(std::clamp(szdis.pageSize, 0, 5))];
  // A device without a length scale gets the band of the whole page.
  const float s = d4 > 0.0F ? static_cast<float>(page[1]) / 1000.0F / d4 : 1.0F;
  // Half the height of the band, used to both sides of the middle so that the viewport is square.
  // For type 90 with d1 = 1.4 and scale 1, the band 0.03 to 0.94 gives b = 0.455 and a width from
  // 0.245 to 1.155.
  const float b = (top - bottom) / 2.0F;
  viewport[0] = (d1 / 2.0F - b) * s;
  viewport[1] = (d1 / 2.0F + b) * s;
  viewport[2] = bottom * s;
  viewport[3] = top * s;
}

// Status is 0 when done, 1 when the current device has no plot output, -1 for an illegal action,
// -2 or -3 when opening fails and -4 when closing fails. Status 1 is decided before the action is
// read, so "CLOSE" can return it as well.
void SZOFIL(std::string_view action, int& status) {
  SzDis& s = szdis;
  const PlotOutput out = OutputOf(s.current);
  if (out.ext.empty() && out.file) {
    status = 1;
    return;
  }
  status = 0;
  // Only the first letter counts, in either case, and an empty action becomes a blank, which is
  // refused below. The cast to unsigned char is required because toupper is undefined for negative
  // values.
  const char c = action.empty() ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(action[0])));
  if (c == 'C') {
    status = ClosePlot();
    return;
  }
  if (c != 'O') {
    notika::MSGPUT("SZOFIL called with illegal OPTION:");
    notika::MSGADT(1, action);
    notika::MSGUSE(2);
    status = -1;
    return;
  }
  const std::string joined = std::string(s.plotPrefix.trimmed()) + std::string(s.plotName.trimmed()) +
                             std::string(out.ext);
  strlib::FText<72> full;
  if (full.assign(joined)) {
    notika::MSGPUT("Plot file name cut to 72 characters:");
    notika::MSGADT(1, full.trimmed());
    notika::MSGUSE(1);
  }
  // The same name again means that drawing continues in the open file. The comparison uses the
  // name after cutting, so long names that agree in their first 72 characters count as one file.
  if (full == s.openPlot) return;
  // Only one plot is open at a time. If the old one fails to close, the new one is not opened in
  // this call, but ClosePlot has already forgotten the old name, so a repeated call goes straight
  // to opening.
  if (!s.openPlot.blank()) {
    status = ClosePlot();
    if (status != 0) return;
  }
  const std::string name(full.trimmed());
  if (out.unit) {
    utilka::AUXFID("PUT-IDENT", "SKIZRA-PLOT", s.plotPrefix.trimmed(), s.plotName.trimmed());
    int ios = 0;
    utilka::OPENSQ(s.plotUnit, s.plotPrefix.view(), s.plotName.view(), out.ext, "NEW", out.form, ios);
    if (ios != 0) {
      notika::MSGPUT("Skizra error: Cannot open plot file");
      notika::MSGADT(1, name);
      notika::MSGOPR(ios);
      notika::MSGUSE(2);
      status = -2;
      return;
    }
    // The unit number also serves as the handle, so SZWDOP can pass plotHandle whichever way the
    // file was opened.
    s.plotHandle = s.plotUnit;
  } else if (out.file) {
    const int fd = krux::KRXPFO(s.current % 100, full.view());
    if (fd < 0) {
      notika::MSGPUT("Skizra error: Cannot open plot file");
      notika::MSGADT(1, name);
      notika::MSGPUT("Error from KRUX:NITTTY = $$$$$$$");
      notika::MSGFIN(fd);
      notika::MSGUSE(2);
      status = -3;
      return;
    }
    s.plotHandle = fd;
  }
  // Recorded only once opening has succeeded. After a failure openPlot is still blank, and the
  // next call tries again. ClosePlot depends on these four values to find the device and the right
  // way of closing.
  s.openPlot = full;
  s.openPlotDevice = s.current;
  s.plotToFile = out.file;
  s.plotOnUnit = out.unit;
  notika::MSGPUT(out.file ? "Opened plot file:" : "Online printer connected");
  if (out.file) notika::MSGADT(1, name);
  notika::MSGUSE(0);
}

}  // namespace skizra
