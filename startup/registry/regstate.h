// The registry list and the last call status, the one shared area of the
// call-by-name library.
#pragma once

#include <deque>

#include "startup/registry/invoka.h"

namespace invoka {

struct RegistryState {
  // Registration order; a deque keeps every node in place as it grows, so a
  // node found by InvokaLookup stays valid.  Nodes are never removed.
  std::deque<Registration> nodes;
  int lastStatus = 0;
  int velkorStarts = 0;
  strlib::Logical velkorForce = strlib::kFalse;
  // Test hook: the next this many registrations fail as if memory ran out.
  int failAllocations = 0;
};

inline RegistryState registryState;

// Empty the registry and the records; for tests only.
void RegistryResetForTest();

}  // namespace invoka
