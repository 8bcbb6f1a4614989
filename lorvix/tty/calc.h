// Programming mode: the little language between two "$" signs.
//
// The text of an expression program is scanned into tokens, parsed by
// recursive descent and translated into code for a small stack machine; the
// code runs at once.  A statement that yields a value hands it back to line
// mode as a number token, as if the number had been typed; a double-quoted
// string is handed back as typed input.  Variables, constants, the keyword
// `show` and the builtins live in one symbol table that survives from line
// to line; every name the scanner meets is entered (as undefined until it is
// assigned) and no entry is ever removed.
//
// Invariants:
//   * program memory and value stack are emptied for every expression; a
//     program runs once and never past its STOP word;
//   * every error (parser, machine, builtin) is one message at level 102 and
//     abandons the expression: nothing of a failed expression reaches line
//     mode, and LxCalcRun returns false so that the rest of the input line
//     is dropped;
//   * nesting, program size, stack depth and argument counts are bounded by
//     the limits below, so no typed text can exhaust the machine's stack.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "lorvix/tty/tty.h"

namespace lorvix {

// ---- limits ------------------------------------------------------------------
inline constexpr int kCalcSymbols = 1000;  // entries of the symbol table
inline constexpr int kCalcProgram = 1000;  // words of program memory
inline constexpr int kCalcStack = 1000;    // entries of the value stack
inline constexpr int kCalcNesting = 150;   // depth of nested sub-expressions
inline constexpr int kCalcMaxArgs = 99;    // arguments of one call

// Symbol kinds; they are the parser's token kinds as well.
enum CalcKind : int {
  kCalcKeyword = 257, kCalcConstant = 258, kCalcVariable = 259, kCalcProcedure = 260,
  kCalcFunction = 261, kCalcUndefined = 262,
  // scanner only
  kCalcNumber = 263, kCalcString = 265, kCalcPower = 266
};

// Error codes a builtin leaves for the machine.
enum CalcBuiltinError : int {
  kCalcOk = 0, kCalcArgCount = 1000, kCalcArgValue = 1001, kCalcNoResult = 1002
};

// A builtin gets its arguments in written order, their count and its name.
using CalcFunction = double (*)(std::span<const double> args, int count, std::string_view name);
using CalcProcedure = int (*)(std::span<const double> args, int count, std::string_view name);

struct CalcSymbol {
  std::string name;  // empty once destroyed
  std::optional<std::string> description;
  int kind = kCalcUndefined;
  double value = 0.0;
  CalcFunction function = nullptr;
  CalcProcedure procedure = nullptr;
};

// One word of program memory: an instruction, a symbol number, an argument
// count, a number to push or the index of a text to run.  Code 0 is STOP;
// an operand word carries its value in `number`.
struct CalcWord {
  int code = 0;
  double number = 0.0;
};

// One entry of the value stack: a number or a symbol.
struct CalcDatum {
  double value = 0.0;
  int symbol = -1;
};

struct CalcState {
  std::vector<CalcSymbol> symbols;
  bool defined = false;  // keyword and builtins installed
  std::vector<CalcWord> program;
  std::vector<std::string> texts;  // strings of the current program
  std::vector<CalcDatum> stack;
  std::size_t pc = 0;
  bool execError = false;
  bool running = false;  // an expression is being parsed or run
  int builtinError = kCalcOk;
  // The random generator and the pseudo-random source that seeds it.
  std::uint32_t s0 = 0, s1 = 0, s2 = 0;
  std::uint32_t source = 1;
};
inline CalcState calc;
// Empties the symbol table and the machine; tests only.
void CalcResetForTest();

// ---- the entry from line mode and the machine --------------------------------------
// (LxCalcRun is declared with the scanner in tty.h.)
void LxCalcDefine();
void LxCalcError(std::string_view text, std::string_view name);
// A grammar message: the first text, a blank, the second, a line end.
void LxTtyWarn(std::string_view first, std::string_view second);
// The programming-mode help lists, pages 0 to 3.
void LxCalcHelpPage(int page);

// ---- the symbol table -------------------------------------------------------------------
int LxCalcSymLookup(std::string_view name);
// The index of the new symbol; -1 when the table is full (reported).
int LxCalcSymInstall(std::string_view name, std::optional<std::string> description, int kind,
                     double value);
// 1 set, 0 table full, -1 the name belongs to a constant, builtin or keyword.
int LxCalcSymSetVar(std::string_view name, std::optional<std::string> description, double value);
// Null for an index outside the table (reported).
CalcSymbol* LxTtySymGet(int index);
void LxTtySymShow(const CalcSymbol& symbol);
// 0 released, 1 refused (reported).
int LxCalcSymDestroy(int index);

// ---- builtins ----------------------------------------------------------------------------
struct CalcBuiltinDef {
  const char* name;
  CalcFunction function;
  CalcProcedure procedure;
  const char* description;
};
struct CalcConstantDef {
  const char* name;
  double value;
  const char* description;  // null for none
};
std::span<const CalcConstantDef> LxCalcConstants();
std::span<const CalcBuiltinDef> LxCalcBuiltins();  // functions, then the procedure
double LxCalcPower(double x, double y);
void LxCalcSeed(std::uint32_t seed);  // 0 seeds from the clock
double LxCalcRandom();

}  // namespace lorvix
