// The shared areas of the utility module, one per part of it, each kept for
// the run and returned to its start by that part's reset routine for tests
// (ArgResetForTest, FilesResetForTest, InstallResetForTest,
// StartupResetForTest).  Private to the module: callers use the routines.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "startup/text/ftext.h"
#include "startup/text/txtconv.h"
#include "startup/util/args.h"
#include "startup/util/install.h"
#include "startup/util/startup.h"

namespace utilka {

// ---- start-up arguments (args.cpp) ----------------------------------------

// One entry of the given-argument list.
struct GivenArg {
  std::string name;
  int kind = 0;
  std::int32_t ivalue = 0;
  double rvalue = 0.0;
  std::optional<std::string> text;
};

struct ArgState {
  bool initialised = false;
  strlib::TxtArray matchNames;  // names, then "NO" + negatable names
  std::vector<int> matchRow;    // row (from 1) of each matching entry
  std::array<int, kArgKnownRows> givenPos{};
  std::vector<GivenArg> given;
  std::string pending;
  int level = 1;  // 0 NONE, 1 ERROR, 2 ALL (other values behave as NONE)
  bool replace = true;
  int positional = 0;
  std::string cmdLine;
};
inline ArgState argState;

// ---- files and units (files.cpp) ------------------------------------------

// The program's units and the scratch-name prefix.
struct UnitArea {
  int input = 5;
  int output = 6;
  bool tmpBuilt = false;
  strlib::FText<80> tmpPrefix;
};
inline UnitArea unitArea;

// ---- installation and machine (install.cpp) -------------------------------

// Each fact is computed on its first request.
struct InstallArea {
  std::optional<std::vector<std::string>> lines;
  std::optional<std::string> computer;
  std::optional<std::string> user;
  std::optional<std::string> processor;
  std::optional<std::string> os;
  std::optional<std::int32_t> machine;
  std::optional<bool> batch;
  std::optional<bool> upper;
  std::optional<std::string> installation;
  VersionQueryFn versionQuery = nullptr;
};
inline InstallArea installArea;

// ---- start-up, idents and run state (startup.cpp) -------------------------

struct Ident {
  strlib::FText<kIdentLen> name;
  strlib::FText<kIdentLen> value;
};

struct RunArea {
  strlib::FText<20> program;
  std::vector<Ident> idents;
  strlib::FText<90> logName;
  strlib::FText<256> inputName;
  int logStatus = 0;
  int inputStatus = 0;
  strlib::FText<11> runDate;
  strlib::Logical windup = strlib::kFalse;
  std::optional<double> cpuOrigin;
  std::optional<double> wallOrigin;
  TextOutputFn textOutput = nullptr;
};
inline RunArea runArea;

}  // namespace utilka
