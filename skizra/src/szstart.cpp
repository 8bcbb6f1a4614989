// The drawing library's start and end, the label-alignment switch, the
// registration of its view-control callback and its version routine.
#include <string>

#include "krux/krux.h"
#include "skizra/src/graph.h"
#include "skizra/src/skizra.h"
#include "skizra/src/szdis.h"
#include "startup/msg/notika.h"
#include "startup/registry/invoka.h"
#include "startup/text/ftext.h"
#include "lorvix/start/lorvix.h"

namespace skizra {

// Sets the library's shared state szdis to its start values; status ends as 0, or as -1 when the
// plot unit is refused.
void SZINIT(std::string_view name, std::string_view version, std::string_view key, int plotUnit,
            int& status) {
  SzDis& s = szdis;
  SZWCTI("Default", 0, {}, {});
  s.nodaln = 1;
  s.labaln = 0;
  s.labelAngle = 0.0F;
  s.multiLine = 0;
  // The flag lets a second SZINIT reset the state without starting the kernel again.
  if (!s.kernelStarted) {
    krux::KRUX();
    s.kernelStarted = true;
  }
  std::array<char, 1> at{'@'};
  SZOESC("PUT", at);

  s.plotPrefix.assign("");
  const std::string_view program = strlib::Trimmed(name);
  // A name with a blank inside it gives way to the fixed one: "FRAME2 " is trimmed and kept as
  // "FRAME2", while "MY PROG" becomes "SKIZRA". progName below keeps the name as passed.
  s.plotName.assign(program.find(' ') == std::string_view::npos ? program : "SKIZRA");
  s.company.assign("");
  for (auto& t : s.titles) t.assign("");
  s.progName.assign(name);
  s.progVersion.assign(version);
  s.idTemplate.assign(key);

  // By now the kernel runs and the names are stored; a refused unit, such as 0 or 100, leaves the
  // display, device and store settings below untouched.
  if (plotUnit < 1 || plotUnit > 99) {
    notika::MSGPUT("Error in SZINIT: ");
    notika::MSGPUT("Illegal plot file unit specified : $$$");
    notika::MSGFIN(plotUnit);
    notika::MSGPUT("Unit should be in range [1,99].");
    notika::MSGUSE(2);
    status = -1;
    return;
  }
  s.drwknd = -1;
  s.plotUnit = plotUnit;
  s.selknd = 0;
  s.selidx = 0;
  s.nxtidx = {1, 1, 1};
  SZKCUR(-1);
  SZKVEC(-1);

  s.wsWindow = {50, 120, 30, 100};
  for (int k = 2; k <= 3; ++k) {
    for (int n = 1; n <= kDisplayCapacity[static_cast<std::size_t>(k - 1)]; ++n) {
      Display(k, n).eye = {0.6F, -1.0F, 0.5F};
      Display(k, n).eyeNew = true;
    }
  }
  int page = 0;
  SZOPSC("PUT", page);
  s.dispColour = true;
  s.plotColour = false;
  s.softChars = 1;
  s.drawFrame = false;
  s.fontMode = 2;
  s.fontMm = 2.0F;
  s.fontFactor = 1.0F;
  s.defaultFills = {-1, -1, -1};
  s.devices = {kStartDevice};
  s.ready = {};
  s.ndevices = 1;
  s.current = kStartDevice;
  s.hardcopy = false;
  s.colourOn = true;
  s.slotLines = {};
  s.slotText = {};
  s.slotElement = -1;
  s.nodaln = 1;
  // Both states must be 0 here: SZSPCK refuses while hiddenState is nonzero, and SZSHID while
  // pickState is.
  s.pickState = 0;
  s.hiddenState = 0;
  s.store = SzStore{};
  krux::CLICTL(1);
  SZWINI(1, status);
  s.vptscl = {1.0F, 0.97F};
  status = 0;
  SZNDIS("GRAPH", "SKIZRA RESERVED", status);
  s.residx = 1;
  // Cleared again after SZNDIS, so that the start ends with no selection whatever that call left.
  s.selknd = 0;
  s.selidx = 0;
}

void SZSLAL(int value) {
  // Other values are ignored and the earlier setting stays.
  if (value == 0 || value == 1) szdis.labaln = value;
}

void SZEXIT() {
  if (strlib::IsTrue(SZWCHK("Initialized", strlib::kFalse, strlib::kTrue, "SZEXIT"))) return;
  SzDis& s = szdis;
  for (int i = 0; i < s.ndevices; ++i) {
    const int code = s.devices[static_cast<std::size_t>(i)];
    // The SZWDEV and SZOFIL calls below name no device, so each one must be made current first.
    internal::SetCurrentDevice(code);
    strlib::Logical ready = strlib::kFalse;
    SZWDEV("GETini", ready);
    if (!strlib::IsTrue(ready)) continue;
    int st = 0;
    SZOFIL("CLOSE", st);
    if (st != 1) continue;
    // The kernel gets the last two digits of the code: 203 would give 3.
    krux::SELDEV(code % 100);
    krux::CLRDEV(code % 100, 0);
    krux::RLSDEV(code % 100);
    ready = strlib::kFalse;
    SZWDEV("PUTini", ready);
  }
  // SZQFRE frees the records, keys and references but not the picture buffer, which needs its own
  // release.
  internal::ReleasePicture();
  SZQFRE();
}

void SZCBRG() { lorvix::AIRGCB(invoka::kKindFixed, SZVIEW, "SZVIEW"); }

void VERSION_3(std::span<char> module, std::span<char> subtitle, std::span<char> version,
               std::span<char> update, std::span<char> fifth, std::span<char> date) {
  strlib::FillVersion({"SKIZRA", "", "2.3-10", " ", " ", "30-MAY-2011"}, module, subtitle, version,
                      update, fifth, date);
}

}  // namespace skizra
