#include "skizra/src/skizra.h"

#include <string>

#include "skizra/src/drawing.h"
#include "startup/msg/notika.h"
#include "startup/registry/invoka.h"
#include "startup/text/ftext.h"
#include "ui/start/lorvix.h"

namespace skizra {

void SZINIT(std::string_view, std::string_view, std::string_view, int plotUnit, int& status) {
  drawing.calls.push_back("SZINIT(" + std::to_string(plotUnit) + ")");
  status = 0;
}

void SZSLAL(int value) { drawing.calls.push_back("SZSLAL(" + std::to_string(value) + ")"); }

void SZEXIT() { drawing.calls.emplace_back("SZEXIT"); }

void SZCBRG() {
  drawing.calls.emplace_back("SZCBRG");
  lorvix::AIRGCB(invoka::kKindFixed, SZVIEW, "SZVIEW");
}

void SZVIEW(std::string_view action, int& status) {
  const std::string_view act = strlib::Trimmed(action);
  drawing.calls.push_back("SZVIEW(" + std::string(act) + ")");
  std::string text = "SZVIEW: not yet available";
  if (!act.empty()) text.append(" (").append(act).append(")");
  notika::MSGPUT(text);
  notika::MSGUSE(2);
  status = 0;
}

void VERSION_3(std::span<char> module, std::span<char> subtitle, std::span<char> version,
               std::span<char> update, std::span<char> fifth, std::span<char> date) {
  drawing.calls.emplace_back("VERSION_3");
  strlib::FillVersion({"SKIZRA", "", "2.3-10", " ", " ", "30-MAY-2011"}, module, subtitle, version,
                      update, fifth, date);
}

}  // namespace skizra
