// Where the program runs and how the installation is configured: the
// installation configuration, the batch flag, user, computer, processor and
// system, the machine number, the family's home directory and programs, and
// the launcher of the status-list program.  Every fact is computed on its
// first request and kept for the run.
//
// Installation configuration: keyed lines of up to 70 characters.  A line
// whose first character is not blank opens an entry (first word the key,
// the rest its values, words separated by blanks); a line beginning with a
// blank continues the entry above it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "startup/text/ftext.h"

namespace utilka {

// Look up an entry: mode "GET" (the values, one word a line), "IDENTS"
// (the keys beginning with `key`) or "GET-TAIL" (the text after "key:").
// At most `max` lines are written; lines that stay blank are set to ",".
void AUXCFG(std::string_view mode, std::string_view key, std::span<const std::span<char>> lines,
            int max, int& count);
// The same for an array of fixed texts.
template <std::size_t N>
void AUXCFG(std::string_view mode, std::string_view key, std::span<strlib::FText<N>> lines,
            int max, int& count) {
  std::vector<std::span<char>> out;
  out.reserve(lines.size());
  for (auto& l : lines) out.push_back(l.span());
  AUXCFG(mode, key, std::span<const std::span<char>>(out), max, count);
}

// The identification shown in the heading.
void AUXINS(std::span<char> installation, std::span<char> computer, std::span<char> os,
            std::int32_t& machine, strlib::Logical& upper);
// Memory size (bytes) configured for the finite-element data library's
// area `name`; 0 when none is configured.
void AUXMSZ(std::string_view name, std::int64_t& size);
strlib::Logical AUXBAT();
void AUXUSR(std::span<char> text);
void AUXUSA(std::span<char> user, std::span<char> account, strlib::Logical& batch);
void AUXCMP(std::span<char> text);
void AUXPRC(std::span<char> text);
void AUXOSV(std::span<char> text);
void AUXCPI(std::int32_t& number);
strlib::Logical AUXLCS();
void AUXSCH(int& lines);
void AUXENV(std::string_view name, std::span<char> value);

// Terminated-string side.
std::optional<std::string> AuxIniGet(const char* section, const char* key, const char* file);
std::optional<std::string> AuxHomeDir();
std::optional<std::string> AuxHomeBin();
std::optional<std::string> AuxFindProgram(int useEnvironment, const char* program);
// Start `path` with `args`; with `wait` wait for it.  Returns the program's
// exit status when waited for, 0 when started, -1 when it cannot start.
int AuxSpawn(const char* path, const char* args, int wait);
// How the status-list launcher asks the application's version routine by
// name (name, request -> text or none).  The program frame installs the
// registry's text query; without one no arguments are passed.
using VersionQueryFn = std::optional<std::string> (*)(const char* name, const char* request);
void AuxSetVersionQuery(VersionQueryFn fn);
// Start the status-list program: 0 started, 1 not found.
void AuxStatusList(int& status);
// The argument text handed to the status-list program for a program name
// and version text ("/program=NAME/version=3.6-02").
std::string AuxStatusListArgs(std::string_view program, std::string_view version);

// Tests only: replace the configuration lines and the computer name, and
// forget every cached fact.
void InstallSetForTest(std::optional<std::vector<std::string>> lines,
                       std::optional<std::string> computer);
void InstallResetForTest();

}  // namespace utilka
