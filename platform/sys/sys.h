// Process and system services: environment, ini-file profile strings, user,
// host and system names, clocks, files, running commands, message boxes, and
// the one exit path of the program.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::sys {

// ---- environment and configuration -------------------------------------
std::optional<std::string> GetEnv(std::string_view name);
// Profile string of an ini file: "[section]" lines and "key=value" lines,
// section and key compared ignoring case, value trimmed and cut at 255
// characters; lines starting with ";" are comments.  A bare file name (no
// "/") is searched for in $QUELM_INI (a file), $HOME/.config and /etc.
std::optional<std::string> IniGet(std::string_view section, std::string_view key,
                                  std::string_view file);
// The installation's configuration lines, each cut to 70 characters, from
// <QUELM_HOME>/etc/installation.cfg; no file gives no lines.
std::vector<std::string> InstallationLines();

// ---- who and where -----------------------------------------------------
std::string LoginName();      // at most 20 characters, "" when unknown
std::string HostName();       // at most 50 characters
int ProcessId();
std::string ExecutablePath();
std::optional<std::string> Cwd();
int ProcessorTypeNumber();    // 8664 for x86_64, 586 for x86, 0 otherwise
std::string OsVersion();      // "Linux major.minor [patch]"
std::vector<std::vector<std::uint8_t>> MacAddresses();

// ---- clocks ------------------------------------------------------------
struct LocalTime {
  int year, month, day, hour, minute, second;
};
LocalTime Now();
double CpuSeconds();
double WallSeconds();

// ---- files -------------------------------------------------------------
bool Exists(std::string_view path);
// Whether the path names an existing regular file (a directory) after
// symbolic links are followed.
bool IsRegularFile(std::string_view path);
bool IsDirectory(std::string_view path);
// Whether the path itself is a symbolic link (dangling or not).
bool IsLink(std::string_view path);
// `mode` holds any of "R", "W", "X" (X is checked as read access).
bool Access(std::string_view path, std::string_view mode);
bool IsExecutable(std::string_view path);
// Returns 0 or errno.  Rename replaces an existing target.
int Rename(std::string_view from, std::string_view to);
int Remove(std::string_view path);

// ---- commands ----------------------------------------------------------
// Run a command through /bin/sh -c.  With `wait`, returns the command's exit
// status (128 + signal when killed); without, returns 0 once it started.
// A command that cannot be started returns -1.
int RunShell(std::string_view command, bool wait);
// Start a program with arguments, without a shell.  Same returns.
int Spawn(std::string_view path, const std::vector<std::string>& args, bool wait);
// The first executable regular file of that name in the folders of PATH;
// nothing for a name holding "/" or when none is found.
std::optional<std::string> FindProgram(std::string_view name);

// ---- user notices ------------------------------------------------------
// Line mode stands in for a message box with the line "Caption: text" on
// standard error (the text alone when the caption is empty).
void MessageBox(std::string_view caption, std::string_view text);

// ---- ending the program ------------------------------------------------
// The one exit path: flushes and closes every unit, then ends the process
// with `code`.  Tests may replace the final step.
[[noreturn]] void Exit(int code);
// Replace the final step of Exit (default std::exit).  The replacement must
// not return; pass nullptr to restore the default.
void SetExitHook(std::function<void(int)> hook);

// The status with which an Exit of status 0 ends instead: work was lost on
// the way (a file that could not be written when it was closed, say).  The
// first status raised stays.
void RaiseExitStatus(int code);

// The services' state that outlives a call: the final step of Exit set by
// SetExitHook (empty: std::exit), and the status raised for an Exit of 0.
struct SysState {
  std::function<void(int)> exitHook;
  int raisedStatus = 0;
};
inline SysState sysState;

}  // namespace platform::sys
