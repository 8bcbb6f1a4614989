// The Select menu's choices of the code of practice, the fatigue check type
// and the earthquake combination with its result type: each accepted menu
// button becomes one setting that the run bodies read when a run starts.
// Nothing is checked beyond the action text; a code that does not suit a
// check type is refused by the run body.
#include <array>
#include <string>
#include <string_view>

#include "ds/settings/setlb.h"
#include "kolvanter/src/select/selcmd.h"
#include "kolvanter/src/select/selx.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"

namespace kolvanter::select {

namespace {

struct ChoiceRow {
  std::string_view action, value;
};

constexpr std::array<ChoiceRow, 5> kCodeChoices{{
    {"Sel+Cod+NPD+Acc", "NPD-NS3472"},
    {"Sel+Cod+NORSOK+Acc", "NORSOK"},
    {"Sel+Cod+NOR-EURO+Acc", "NOR-EURO"},
    {"Sel+Cod+API+AISC+Acc", "API-AISC-WSD"},
    {"Sel+Cod+API+LRFD+Acc", "API-AISC-LRFD"},
}};

constexpr std::array<ChoiceRow, 4> kFatigueChoices{{
    {"Sel+Fat+Det+Acc", "DETERMINISTIC"},
    {"Sel+Fat+Sto+Acc", "STOCHASTIC"},
    {"Sel+Fat+Tim+Acc", "TIME HISTORY"},
    {"Sel+Fat+Non+Acc", "NONE"},
}};

// Characters 1 to 11 of an earthquake accept text, and 12 to 15.
constexpr std::array<ChoiceRow, 5> kQuakeMethods{{
    {"Sel+Equ+CQC", "CQC "},
    {"Sel+Equ+APC", "APIC"},
    {"Sel+Equ+SRS", "SRSS"},
    {"Sel+Equ+ABS", "ABS "},
    {"Sel+Equ+NRL", "NRL "},
}};
constexpr std::array<ChoiceRow, 4> kQuakeTypes{{
    {"+Frc", "FORCE"},
    {"+Dis", "DISPLACEMENT"},
    {"+Vel", "VELOCITY"},
    {"+Acc", "ACCELERATION"},
}};

// The value of the row whose text is TEXT; empty when none is.
template <std::size_t N>
std::string_view ChoiceOf(const std::array<ChoiceRow, N>& rows, std::string_view text) {
  for (const ChoiceRow& r : rows)
    if (r.action == text) return r.value;
  return {};
}

// A whole-text choice: the update text of the menu changes nothing, an
// accept text of the table writes its setting, any other is refused.
template <std::size_t N>
void ChooseSetting(std::string_view routine, std::string_view update, std::string_view key,
                   const std::array<ChoiceRow, N>& rows, std::string_view action, int& status) {
  status = 0;
  const std::string_view act = strlib::Trimmed(action);
  if (act == update) return;
  const std::string_view value = ChoiceOf(rows, act);
  if (value.empty()) return IllegalAction(routine, action, status);
  setlb::DACHTC(key, value);
}

}  // namespace

void IllegalAction(std::string_view routine, std::string_view action, int& status) {
  notika::MSGPUT("Callback to S/R " + std::string(routine) + " is illegal. Action code:");
  notika::MSGPUT(strlib::Trimmed(action));
  notika::MSGUSE(5);
  status = 1;
}

void KCSCOD(std::string_view action, int& status) {
  ChooseSetting("KCSCOD", "Sel+Cod+Upd", "CODE OF PRACTICE", kCodeChoices, action, status);
}

void KCSFAT(std::string_view action, int& status) {
  ChooseSetting("KCSFAT", "Sel+Fat+Upd", "FATIGUE CHECK", kFatigueChoices, action, status);
}

void KCSEQU(std::string_view action, int& status) {
  status = 0;
  const std::string_view act = strlib::Trimmed(action);
  if (act == "Sel+Equ+Upd") return;
  // Method, result type and event by position: 11 + 4 + 4 characters.
  if (act.size() < 19 || act.substr(15, 4) != "+Acc") return IllegalAction("KCSEQU", action, status);
  const std::string_view method = ChoiceOf(kQuakeMethods, act.substr(0, 11));
  if (!method.empty()) setlb::DACHTC("EARTHQUAKE CHECK", method);
  const std::string_view type = ChoiceOf(kQuakeTypes, act.substr(11, 4));
  if (!type.empty()) setlb::DACHTC("EARTHQUAKE TYPE ", type);
}

}  // namespace kolvanter::select
