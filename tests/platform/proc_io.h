// The input and output counts the system keeps for this process, so that a
// test can tell how many bytes a piece of work read or wrote.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

namespace kvtest {

// The count KEY ("rchar", "wchar", ...) of /proc/self/io: bytes read or
// written through system calls so far; -1 where the system has no such count
// (a test asserts that it has one: every machine that runs them does).
inline std::int64_t ProcessIo(std::string_view key) {
  std::ifstream io("/proc/self/io");
  std::string name;
  std::int64_t value = 0;
  while (io >> name >> value)
    if (name.size() == key.size() + 1 && name.compare(0, key.size(), key) == 0) return value;
  return -1;
}

}  // namespace kvtest
