// The unit table, the one shared area of the record I/O layer (private to
// it): every unit number that is connected, with its byte store and the
// state of its position.  Units 5 and 6 are always in the table, on their
// standard streams unless a file is opened on them.  The table's
// destruction at program end flushes and closes every file still open;
// FioResetForTest (fio.h) closes everything and restores the two
// preconnections.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/fio/fio.h"
#include "platform/fio/store.h"

namespace platform::fio::detail {

inline constexpr int kStdIn = 5;
inline constexpr int kStdOut = 6;

struct Connection {
  std::unique_ptr<Store> store;
  std::string path;     // as given to Open
  std::string absPath;  // absolute and normalised, for matching by name
  bool haveId = false;
  dev_t dev = 0;
  ino_t ino = 0;
  Form form = Form::Formatted;
  Access access = Access::Sequential;
  std::int64_t recl = 0;
  bool readOnly = false;
  bool writeOnly = false;
  bool scratch = false;
  bool memory = false;
  bool standard = false;
  std::int64_t pos = 0;
  bool afterEnd = false;
  bool writeFailureTold = false;
};

// Unit 5 or 6 on its standard stream.
Connection Preconnection(int unit);

struct UnitTable {
  std::map<int, Connection> units;
  WriteFailureRoutine writeFailure = nullptr;
  WriteDiversion diversion = nullptr;
  UnitTable() { Preconnect(); }
  // What is closed at the program's very end is told no one: the routine's
  // own state may be gone by then.
  ~UnitTable() {
    writeFailure = nullptr;
    diversion = nullptr;
  }
  void Preconnect() {
    units[kStdIn] = Preconnection(kStdIn);
    units[kStdOut] = Preconnection(kStdOut);
  }
};

inline UnitTable unitTable;

}  // namespace platform::fio::detail
