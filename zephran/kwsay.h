// Internal to the wind module.  A message of the module's checks: a head,
// then its pieces (texts, or numbers given as ints), each after one blank,
// emitted at once at the level given.
#pragma once

#include <initializer_list>
#include <string_view>

#include "startup/msg/notika.h"

namespace zephran {

struct SayPiece {
  std::string_view text;
  int value = 0;
  bool number = false;
};
inline SayPiece SayNum(int v) { return {{}, v, true}; }
inline SayPiece SayText(std::string_view t) { return {t, 0, false}; }

inline void Say(std::string_view head, std::initializer_list<SayPiece> pieces, int level) {
  notika::MSGPUT(head);
  for (const SayPiece& p : pieces) {
    if (p.number) {
      notika::MSGADI(1, p.value);
    } else {
      notika::MSGADT(1, p.text);
    }
  }
  notika::MSGUSE(level);
}

}  // namespace zephran
