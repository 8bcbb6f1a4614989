/*
 * Logs the drawing library's calls; SZVIEW alone also shows the user a notice and notes a failed
 * command.
 */
#include "kolvanter/stubs/skizra.h"

#include <string>

#include "startup/registry/invoka.h"
#include "ui/start/lorvix.h"

namespace skizra {

KV_CALLBACK(SZVIEW) { stubs::NotAvailable("SZVIEW", action, status); }
KV_VERSION_ROUTINE(VERSION_3) {
  stubs::FillVersion({"VERSION_3", "SKIZRA", "", "2.3-10", ""},
                     module, subtitle, version, update, fifth, date);
}

// The three texts are ignored and only the plot unit is recorded, so unit 7 gives SZINIT(7).
void SZINIT(std::string_view, std::string_view, std::string_view, int plotUnit, int& status) {
  stubs::RecordCall("SZINIT(" + std::to_string(plotUnit) + ")");
  status = 0;
}

void SZSLAL(int value) { stubs::RecordCall("SZSLAL(" + std::to_string(value) + ")"); }

void SZEXIT() { stubs::RecordCall("SZEXIT"); }

void SZCBRG() {
  stubs::RecordCall("SZCBRG");
  lorvix::AIRGCB(invoka::kKindFixed, SZVIEW, "SZVIEW");
}

}  // namespace skizra
