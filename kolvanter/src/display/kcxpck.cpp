// The pick callbacks of the name fields: the objects under a pick in the
// model display offered as the field's values, and the callback that only
// echoes its action.
#include <string>
#include <vector>

#include "kolvanter/src/access/access.h"
#include "kolvanter/src/display/display.h"
#include "kolvanter/src/session/kvmsg.h"
#include "platform/fio/fio.h"
#include "skizra/src/skizra.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "startup/util/files.h"
#include "lorvix/cbk/store.h"

namespace kolvanter::display {
namespace {

constexpr int kHits = 10;

void StoreError(std::string_view routine, int st, int& status) {
  notika::MSGPUT(std::string(routine) + " Error from Lorvix  STATUS: $$$$$$$$");
  notika::MSGFIN(st);
  notika::MSGUSE(2);
  status = 1;
}

// The names of the members (JOINTS false) or joints hit by the last pick.
void Picked(std::string_view routine, std::string_view action, bool joints, int& status) {
  status = 0;
  if (!strlib::IsTrue(lorvix::XSTEST("Pck", action))) {
    notika::MSGPUT(std::string(routine) + " Action not implemented: $$$$$$$$$$$$$$$$$$$$$$$$");
    notika::MSGFTX(strlib::Trimmed(action));
    notika::MSGUSE(1);
    status = 1;
    return;
  }
  std::int32_t px = 0, py = 0;
  int st = 0;
  lorvix::XSGINT("PickX", px, st);
  if (st == 0) lorvix::XSGINT("PickY", py, st);
  if (st != 0) return StoreError(routine, st, status);
  std::array<int, kHits> hits{};
  int count = 0;
  skizra::SZGHIT(static_cast<float>(px), static_cast<float>(py), kHits, count, hits);
  std::string values, descs;
  int kept = 0;
  for (int i = 0; i < count; ++i) {
    std::array<char, 8> name{};
    name.fill(' ');
    if (joints)
      access::JNTKEY(hits[static_cast<std::size_t>(i)], name);
    else
      access::MEMKEY(hits[static_cast<std::size_t>(i)], " ", name);
    const std::string_view n = strlib::Trimmed(std::string_view(name.data(), name.size()));
    if (n.empty()) continue;
    std::string v(n);
    v.resize(8, ' ');
    std::string d = (joints ? "Joint: " : "Member: ") + std::string(n);
    d.resize(72, ' ');
    values += v;
    descs += d;
    ++kept;
  }
  int stored = 0;
  if (kept > 0) {
    lorvix::XSPTVC("PickHitValue", values, 8, kept, stored, st);
    if (st == 0) lorvix::XSPTVC("PickHitDesc", descs, 72, kept, stored, st);
  } else {
    lorvix::XSUNDF("PickHitValue", st);
    if (st == 0) lorvix::XSUNDF("PickHitDesc", st);
  }
  if (st != 0) StoreError(routine, st, status);
}

}  // namespace

void KCXMEM(std::string_view action, int& status) { Picked("KCXMEM", action, false, status); }
void KCXJNT(std::string_view action, int& status) { Picked("KCXJNT", action, true, status); }
void KCXBRA(std::string_view action, int& status) { Picked("KCXBRA", action, false, status); }
void KCXCHO(std::string_view action, int& status) { Picked("KCXCHO", action, false, status); }

void KCNONE(std::string_view action, int& status) {
  int input = 0, output = 0;
  utilka::AUXUNT(2, input, output);
  const std::string_view act = strlib::Trimmed(action);
  platform::fio::WriteLine(output, " Action: " + std::string(act));
  status = 0;
  // The entries of the application's menu that have no work in this
  // version: the corrosion and the SN curves of the stub/brace and
  // can/chord connections.
  for (const std::string_view idle : {"Ass+Cor+Acc", "Ass+Fat+Stb+Acc", "Ass+Fat+Can+Acc"})
    if (act == idle) return session::DoesNothing(status);
}

}  // namespace kolvanter::display
