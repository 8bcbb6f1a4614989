// INVOKA, the call-by-name library.
//
// Any part of the program may call a routine that it knows only by name: the
// user interface calls the command callbacks that the menu description names,
// the entry asks the application's version routine for its name and version,
// the environment and fatigue library calls routines named in its own data.
//
// Routines come in two kinds.  Kind 1 takes fixed-length, blank-padded texts
// (here a span or view that carries the declared length); kind 2 takes
// terminated strings.  A registration stores the routine as one of the few
// signatures the program actually calls; a call whose signature is not the
// stored one behaves as a routine of a kind that no call handles.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "startup/text/ftext.h"
#include "startup/text/txtconv.h"

namespace invoka {

// Command callbacks: (action text, status).
using Callback1 = void (*)(std::string_view action, int& status);
using Callback2 = void (*)(const char* action, int& status);
// Version routines: module, subtitle, version, update, fifth text, date.
using VersionRoutine = void (*)(std::span<char> module, std::span<char> subtitle,
                                std::span<char> version, std::span<char> update,
                                std::span<char> fifth, std::span<char> date);
// Routines called through INVOK1 and INVOK2.
using TextRoutine1 = void (*)(std::span<char> text);
using TextRoutine2 = void (*)(std::string& text);
using TextIntRoutine1 = void (*)(std::span<char> text, int& second);
using TextIntRoutine2 = void (*)(std::string& text, int& second);

// The routine of a registration; std::monostate is "no routine" (null).
using Routine = std::variant<std::monostate, Callback1, Callback2, VersionRoutine, TextRoutine1,
                             TextRoutine2, TextIntRoutine1, TextIntRoutine2>;

inline constexpr int kKindFixed = 1;   // fixed-length texts with their lengths
inline constexpr int kKindString = 2;  // terminated strings

struct Registration {
  std::string name;
  int kind = 0;
  Routine routine;
};

// ---- registration and lookup ---------------------------------------------
// 1 for a null or empty name, 0 registered, -99 memory exhausted.  A name
// that is already registered keeps its node; routine and kind are replaced.
int InvokaRegister(Routine routine, strlib::TxtRef name, int kind);
// Exact name first; kind-1 routines also match ignoring case over the first
// 95 characters.  The first match in registration order wins.
const Registration* InvokaLookup(strlib::TxtRef name);
Routine InvokaFind(strlib::TxtRef name);
// Kind of the first registration whose routine is this one; 0 when none.
int InvokaKindOf(const Routine& routine);

// ---- calls by name ---------------------------------------------------------
// 1 when the name is not registered or no call handles its routine; 0 when
// the routine was called (its own result travels in `status`).
int InvokaCallback(strlib::TxtRef name, const char* action, int& status);
// The version text selected by `request`, without trailing blanks; null when
// an argument is null or the name is not registered.
std::optional<std::string> InvokaText(strlib::TxtRef name, strlib::TxtRef request);
// Fixed-length forms of the version request.
void GETVRS(std::string_view name, std::string_view request, std::span<char> result);
void InvokaVersionTexts(std::string_view name, std::span<char> module, std::span<char> subtitle,
                        std::span<char> version, std::span<char> update, std::span<char> fifth,
                        std::span<char> date);
void INVOK1(std::string_view name, std::span<char> text);
void INVOK2(std::string_view name, std::span<char> text, int& second);
// Code 1 reads the last call status into `value`, code 2 writes it.
void InvokaStatus(int code, int& value);

// Run an operating-system command through the shell; with no-wait 0 it
// returns once the command has ended.  0 when the command was started, -1
// when it could not be.
int InvokaSystem(std::string_view command, int noWait);

// ---- start-up record of the FE data library ------------------------------
void VelkorInitCountInc();
int VelkorInitCount();
void VelkorInitForceSet(strlib::Logical force);
strlib::Logical VelkorInitForce();

// Version routine of this library.
void VERSION_19(std::span<char> module, std::span<char> subtitle, std::span<char> version,
                std::span<char> update, std::span<char> fifth, std::span<char> date);

}  // namespace invoka
