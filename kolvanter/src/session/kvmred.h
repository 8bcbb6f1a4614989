// The member redesign data (the shared area kvmred): the candidate
// sections and the target usage factor that the Define command leaves for
// the member check driver, and the member's own sections that the redesign
// iterator saves while it tries the candidates.  The candidate names live
// only here, for the running program; their number is also the setting
// "MEMBER RED ANTSEC".  The session start sets the target from the setting
// "MEMBER RED TARGET".
#pragma once

#include <array>
#include <cstdint>

#include "startup/text/ftext.h"

namespace kolvanter::session {

inline constexpr std::int32_t kMaxCandidateSections = 500;
inline constexpr std::int32_t kMaxOwnSections = 150;

struct Kvmred {
  std::int32_t nsecm = 0;                                      // own sections saved
  std::int32_t ncand = 0;                                      // candidates, 0 to 500
  std::array<strlib::FText<8>, kMaxOwnSections> orgsec{};      // own section names
  std::array<strlib::FText<8>, kMaxCandidateSections> cansec{};  // upper case, right-justified
  float targuf = 0.0f;                                         // target usage factor
};
inline Kvmred kvmred;

void KvmredResetForTest();

}  // namespace kolvanter::session
