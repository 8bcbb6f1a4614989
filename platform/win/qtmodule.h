// The window system's Qt back end as a module of its own
// (libkolvanter-winqt.so beside the program), loaded only when a session
// opens windows: a session in line mode, and every worker process it
// forks, then maps none of Qt's libraries and the libraries they bring.
//
// The module reaches what it needs of this library through the table the
// program hands it, not through the program's own symbols.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/win/spool.h"
#include "platform/win/win.h"

namespace platform::win {

// What the module calls back: the functions of the same names here.
struct QtModuleHost {
  int version = 0;
  bool (*spoolDriverKnown)(const std::string& driver) = nullptr;
  bool (*spoolDeliver)(const SpoolDocument& doc) = nullptr;
  std::optional<std::string> (*profileGet)(const std::string& section, const std::string& key) = nullptr;
  bool (*profileSet)(const std::string& section, const std::string& key, const std::string& value) = nullptr;
  std::function<void()> (*lostHook)() = nullptr;
};

// The table's layout; a module of another asks for a module of this one.
inline constexpr int kQtModuleVersion = 1;
// The module's file, in the program's folder, and its entry: it answers
// the opened back end, or null with the reason in WHY.
inline constexpr const char* kQtModuleFile = "libkolvanter-winqt.so";
inline constexpr const char* kQtModuleEntry = "KvWinQtOpen";
using QtModuleOpen = Api* (*)(const QtModuleHost* host, std::string* why);

// The opener of the back end in the module (SetOpener): null with the
// reason where the module cannot be loaded or the back end cannot open.
std::unique_ptr<Api> OpenQtModule(std::string& why);

}  // namespace platform::win
