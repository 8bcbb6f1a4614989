// Programming mode: scanner, parser, code generation, the stack machine, the
// symbol table and its help lists.
//
// Grammar (loosest to tightest binding):
//   list       : { line-end | show-statement | statement | error-statement }
//   statement  : assignment | expression | string | procedure arguments
//   assignment : (variable | undefined) "=" expression
//   expression : term { ("+" | "-") term }
//   term       : unary { ("*" | "/") unary }
//   unary      : ("-" | "+") unary | power
//   power      : primary [ "**" unary ]            (right to left)
//   primary    : number | variable | constant | function arguments
//              | "(" expression ")"
//   arguments  : "(" [ expression { "," expression } ] ")"
// A line end or a show-statement ends a program, which then runs.  After a
// syntax error the innermost of these places explains it: an undefined name
// at the start of a statement ("is undefined"), the argument list of a
// function or procedure at the start of a statement ("Illegal argument in"),
// a show-statement (the usage of show); elsewhere "syntax error" alone.
#include <algorithm>
#include <cmath>
#include <deque>

#include "startup/text/strlib.h"
#include "lorvix/start/lorvix.h"
#include "lorvix/tty/calc.h"
#include "lorvix/win/pages.h"

namespace lorvix {
namespace {

// Instructions of the machine.  Operands follow in the next words.
enum CalcOp : int {
  kOpStop = 0,
  kOpPushConst,  // number
  kOpPushSym,    // symbol
  kOpEval,
  kOpAssign,
  kOpAdd,
  kOpSub,
  kOpMul,
  kOpDiv,
  kOpPow,
  kOpNeg,
  kOpCallFunc,  // symbol, count
  kOpCallProc,  // symbol, count
  kOpPrint,
  kOpEmit,
  kOpRunText,  // text index
  // Marks data among instructions. Execute has no case for it, so a program counter that landed on
  // an operand would end in the illegal-instruction message.
  kOperand = -1  // the code of an operand word
};

// The blank goes in only before a name that is not empty, so a message without a name has no
// trailing blank. A line end closes the text in both cases.
std::string Joined(std::string_view text, std::string_view name) {
  std::string m(text);
  if (!name.empty()) {
    m += ' ';
    m += name;
  }
  m += '\n';
  return m;
}

// Plain ASCII ranges, independent of the locale; a char with a negative value is simply no letter.
bool Letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool Digit(char c) { return c >= '0' && c <= '9'; }

// ---- the scanner ------------------------------------------------------------------------

struct CalcToken {
  // Characters and CalcKind values share this one number and are compared in the same switches, so
  // no CalcKind may coincide with a character code.
  int kind = 0;  // 0 end of text, a character, or a CalcKind
  double number = 0.0;
  // Index into calc.symbols; -1 for a token that is no name, or a name the full table could not
  // take.
  int symbol = -1;
  std::string text;  // a string's value, a name or a number as written
  int seq = 0;       // position in the token sequence
};

// The scanner over `text` from `pos`.  A name is entered in the symbol
// table when it is first met.  Errors are reported through LxCalcError.
CalcToken LxCalcLex(std::string_view text, std::size_t& pos) {
  CalcToken t;
  while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
  // The position stays at the end, so each further call gives the end token again.
  if (pos >= text.size()) return t;
  const std::size_t start = pos;
  const char c = text[pos];
  // A point opens a number only when a digit follows: ".5" is a number, a lone "." falls through
  // to the single-character token.
  if (Digit(c) || (c == '.' && pos + 1 < text.size() && Digit(text[pos + 1]))) {
    while (pos < text.size() && Digit(text[pos])) ++pos;
    if (pos < text.size() && text[pos] == '.') {
      ++pos;
      while (pos < text.size() && Digit(text[pos])) ++pos;
    }
    if (pos < text.size() && std::string_view("eEdD").find(text[pos]) != std::string_view::npos) {
      std::size_t e = pos + 1;
      if (e < text.size() && (text[e] == '+' || text[e] == '-')) ++e;
      // The exponent is taken only if it has a digit. In "2e+" the position stays at the "e", so
      // the number is "2" and the next tokens are the name "e" and "+".
      if (e < text.size() && Digit(text[e])) {
        while (e < text.size() && Digit(text[e])) ++e;
        pos = e;
      }
    }
    t.kind = kCalcNumber;
    t.text = std::string(text.substr(start, pos - start));
    // The error sets calc.execError, which Peek turns into giving up the text, so the token
    // returned here is not parsed.
    if (strlib::TxtToReal(t.text, t.number) == 0) LxCalcError("Number out of range:", t.text);
    return t;
  }
  // A question mark is a short form of "show" and gives the same token as the word.
  if (c == '?') {
    ++pos;
    t.kind = kCalcKeyword;
    t.symbol = LxCalcSymLookup("show");
    t.text = "show";
    return t;
  }
  if (Letter(c)) {
    while (pos < text.size() && (Letter(text[pos]) || Digit(text[pos]) || text[pos] == '_')) ++pos;
    t.text = std::string(text.substr(start, pos - start));
    t.symbol = LxCalcSymLookup(t.text);
    // Entered at once, even if the name turns out to be a mistake, so that the parser can refer to
    // every name by index. With a full table the symbol stays -1, but the error raised by the
    // installation stops Peek before the parser uses it.
    if (t.symbol < 0) t.symbol = LxCalcSymInstall(t.text, std::nullopt, kCalcUndefined, 0.0);
    t.kind = t.symbol < 0 ? kCalcUndefined : calc.symbols[static_cast<std::size_t>(t.symbol)].kind;
    return t;
  }
  if (c == '"') {
    // The search for the closing quote runs over the rest of the text, line ends included, and
    // there is no escape. Without a closing quote the character becomes a token of its own, which
    // no grammar rule accepts.
    const std::size_t close = text.find('"', pos + 1);
    if (close != std::string_view::npos) {
      t.kind = kCalcString;
      t.text = std::string(text.substr(pos + 1, close - pos - 1));
      pos = close + 1;
      return t;
    }
  }
  // Tested before the single-character case, which would otherwise split "**" into two
  // multiplication signs.
  if (c == '*' && pos + 1 < text.size() && text[pos + 1] == '*') {
    pos += 2;
    t.kind = kCalcPower;
    t.text = "**";
    return t;
  }
  ++pos;
  // Through unsigned char, so that a byte above 127 gives a positive kind and cannot look like a
  // negative code.
  t.kind = static_cast<unsigned char>(c);
  t.text = std::string(1, c);
  return t;
}

// ---- the parser and code generator -------------------------------------------------------

struct SyntaxError {};  // "syntax error" shown; the innermost context explains it
struct Abandoned {};    // reported; the expression is given up

// Reads the text once and writes instructions into calc.program as it recognises each construct,
// operands before operators. "1+2*3" becomes push 1, push 2, push 3, multiply, add, emit, stop.
// One object serves all programs of a text, because position, look-ahead and the assigned names
// carry over from one Parse call to the next. It holds only a view, so the text must outlive it.
class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

  // 1 a program is ready, 0 the text ended; `failed` when a statement failed.
  int Parse(bool& failed) {
    failed = false;
    try {
      for (;;) {
        const CalcToken& t = Peek();
        if (t.kind == 0) return 0;
        if (t.kind == '\n') {
          Take();
          Code(kOpStop);
          return 1;
        }
        // A show-statement ends the program as a line end does, since it has consumed its own line
        // end. Other statements may follow one another on a line without a separator: "1 2" gives
        // two results, while "1 -2" is one expression with the result -1.
        if (t.kind == kCalcKeyword) {
          ShowStatement();
          Code(kOpStop);
          return 1;
        }
        Statement();
      }
    } catch (const SyntaxError&) {
    } catch (const Abandoned&) {
    }
    // Code generated before the error is dropped, so nothing of the failing program runs. Programs
    // completed earlier in the text have already run.
    calc.program.clear();
    calc.texts.clear();
    failed = true;
    return 0;
  }

 private:
  // Scans only as far as asked. A second token is requested only behind a name, so the look-ahead
  // never passes a line end. The next line is therefore scanned after the previous program has
  // run, and in "a=1", line end, "b=a" the second "a" already comes as a variable.
  const CalcToken& Peek(std::size_t i = 0) {
    while (ahead_.size() <= i) {
      CalcToken t = LxCalcLex(text_, pos_);
      t.seq = ++seq_;
      // The scanner has no way to throw; its errors are seen here through the flag.
      if (calc.execError) throw Abandoned{};
      ahead_.push_back(std::move(t));
    }
    return ahead_[i];
  }
  CalcToken Take() {
    // Makes sure there is a front token to remove. References obtained from Peek to that token end
    // with this call.
    Peek();
    CalcToken t = std::move(ahead_.front());
    ahead_.pop_front();
    return t;
  }
  bool Next(int kind) { return Peek().kind == kind; }

  [[noreturn]] void Syntax() {
    // Shown before the exception travels, so an explanation added by a catching method follows
    // this line. The warning leaves calc.execError untouched.
    LxTtyWarn("syntax error", "");
    throw SyntaxError{};
  }

  void Word(CalcWord w) {
    // The limit counts words, not instructions: pushing a constant takes two, a call three.
    if (calc.program.size() >= static_cast<std::size_t>(kCalcProgram)) {
      LxCalcError("Program too big", "");
      throw Abandoned{};
    }
    calc.program.push_back(w);
  }
  void Code(int op) { Word(CalcWord{op, 0.0}); }
  // An operand word: a number, a symbol, a count or a text index.
  void Arg(double value) { Word(CalcWord{kOperand, value}); }

  const std::string& NameOf(int symbol) const {
    return calc.symbols[static_cast<std::size_t>(symbol)].name;
  }

  // A token keeps the kind it had when scanned. In "a=1 a+1" on one line the second "a" is still
  // scanned as undefined, because the assignment has not run yet; this list lets the parser accept
  // it.
  bool AssignedEarlier(int symbol) const {
    return std::find(assigned_.begin(), assigned_.end(), symbol) != assigned_.end();
  }

  // The show keyword's usage after an error that follows it.
  void ShowStatement() {
    const CalcToken show = Take();
    try {
      const CalcToken& t = Peek();
      if (t.kind == '\n') {
        Take();
        if (show.symbol >= 0) LxTtySymShow(calc.symbols[static_cast<std::size_t>(show.symbol)]);
        return;
      }
      // The range test relies on the kinds of names standing together in CalcKind from
      // kCalcKeyword to kCalcUndefined. The symbol is checked because it becomes an index below.
      const bool named = t.kind >= kCalcKeyword && t.kind <= kCalcUndefined && t.symbol >= 0;
      if (named && Peek(1).kind == '\n') {
        const CalcToken s = Take();
        Take();
        LxTtySymShow(calc.symbols[static_cast<std::size_t>(s.symbol)]);
        return;
      }
      Expression();
      if (!Next('\n')) Syntax();
      Take();
      Code(kOpPrint);
    } catch (const SyntaxError&) {
      if (show.symbol >= 0) LxTtySymShow(calc.symbols[static_cast<std::size_t>(show.symbol)]);
      // Changes the error to one that outer handlers do not explain again, as the usage has been
      // shown.
      throw Abandoned{};
    }
  }

  // A misuse of a name on the left of "=": the expression is read, then
  // refused.
  [[noreturn]] void NotAssignable(const CalcToken& name, std::string_view why) {
    Take();
    Take();
    // A syntax error in the expression is reported in place of the misuse. Its code is thrown away
    // by Parse.
    Expression();
    LxTtyWarn(NameOf(name.symbol), why);
    throw Abandoned{};
  }

  // For "a=2" the code is push 2, push symbol a, assign: the value lies below the symbol, the
  // order in which kOpAssign pops them. No emit follows, so an assignment yields no result; its
  // value stays on the stack until the next program clears it.
  void Assignment(const CalcToken& name) {
    Take();
    Take();
    Expression();
    Code(kOpPushSym);
    Arg(name.symbol);
    Code(kOpAssign);
    // Entered only after the right-hand side has been parsed. In "x=x+1" with an unknown x the
    // second x is therefore refused, and Statement adds "x is undefined".
    assigned_.push_back(name.symbol);
  }

  void Statement() {
    // A copy, because Take removes the token from the queue while its symbol and number are still
    // needed.
    const CalcToken t = Peek();
    const bool assigns = t.kind >= kCalcKeyword && t.kind <= kCalcUndefined && Peek(1).kind == '=';
    switch (t.kind) {
      case kCalcString:
        Take();
        calc.texts.push_back(t.text);
        Code(kOpRunText);
        // The string is kept in calc.texts and the instruction carries its index; the text is
        // split only when the program runs.
        Arg(static_cast<double>(calc.texts.size() - 1));
        return;
      case kCalcProcedure: {
        if (assigns) NotAssignable(t, "is a builtin procedure");
        Take();
        const int count = Arguments(t, true);
        Code(kOpCallProc);
        Arg(t.symbol);
        Arg(count);
        return;
      }
      case kCalcFunction:
        if (assigns) NotAssignable(t, "is a builtin function");
        break;
      case kCalcConstant:
        if (assigns) NotAssignable(t, "is a constant");
        break;
      case kCalcVariable:
        if (assigns) {
          Assignment(t);
          return;
        }
        break;
      case kCalcUndefined:
        if (assigns) {
          try {
            Assignment(t);
          } catch (const SyntaxError&) {
            LxTtyWarn(NameOf(t.symbol), "is undefined");
            throw Abandoned{};
          }
          return;
        }
        if (!AssignedEarlier(t.symbol)) {
          // An unknown name that neither is assigned here nor was assigned earlier cannot start an
          // expression, so both messages are given at once.
          Take();
          LxTtyWarn("syntax error", "");
          LxTtyWarn(NameOf(t.symbol), "is undefined");
          throw Abandoned{};
        }
        break;
      default:
        break;
    }
    // Lets Primary see whether a function name opens the statement. With "f(1,)" the error names
    // f; with "-f(1,)" the leading token is the sign, so it does not.
    leading_ = t.seq;
    Expression();
    Code(kOpEmit);
  }

  // The loop emits each operator right after its second operand, which groups to the left: "8-3-2"
  // is (8-3)-2, that is 3.
  void Expression() {
    Term();
    for (;;) {
      if (Next('+')) {
        Take();
        Term();
        Code(kOpAdd);
      } else if (Next('-')) {
        Take();
        Term();
        Code(kOpSub);
      } else {
        return;
      }
    }
  }

  void Term() {
    Unary();
    for (;;) {
      if (Next('*')) {
        Take();
        Unary();
        Code(kOpMul);
      } else if (Next('/')) {
        Take();
        Unary();
        Code(kOpDiv);
      } else {
        return;
      }
    }
  }

  // Every nesting (sign, parenthesis, exponent, argument) passes here, so
  // the depth bound here bounds the recursion of the whole parser.
  void Unary() {
    // The destructor lowers the count on exceptions as well as on return, so the depth always
    // matches the calls under way.
    struct Depth {
      int& d;
      explicit Depth(int& v) : d(++v) {}
      ~Depth() { --d; }
    } depth(depth_);
    if (depth_ > kCalcNesting) {
      LxCalcError("Stack overflow\n", "Computation is too complex");
      throw Abandoned{};
    }
    if (Next('-')) {
      // The sign applies to the whole power behind it: "-2**2" negates 4 and gives -4.
      Take();
      Unary();
      Code(kOpNeg);
    } else if (Next('+')) {
      Take();
      // A plus sign changes nothing and needs no instruction.
      Unary();
    } else {
      Primary();
      if (Next(kCalcPower)) {
        Take();
        // Reading the exponent as a unary allows "2**-1" and groups to the right: "2**3**2" is
        // 2**9, that is 512.
        Unary();
        Code(kOpPow);
      }
    }
  }

  void Primary() {
    const CalcToken t = Peek();
    switch (t.kind) {
      case kCalcNumber:
        Take();
        Code(kOpPushConst);
        Arg(t.number);
        return;
      case kCalcConstant:
        Take();
        Code(kOpPushConst);
        // The value of a constant is copied into the program while parsing. A variable goes in by
        // symbol and is read when the program runs, so it can take a value assigned earlier on the
        // same line.
        Arg(calc.symbols[static_cast<std::size_t>(t.symbol)].value);
        return;
      case kCalcUndefined:
        if (!AssignedEarlier(t.symbol)) Syntax();
        [[fallthrough]];
      case kCalcVariable:
        Take();
        Code(kOpPushSym);
        Arg(t.symbol);
        Code(kOpEval);
        return;
      case kCalcFunction: {
        Take();
        const int count = Arguments(t, t.seq == leading_);
        Code(kOpCallFunc);
        Arg(t.symbol);
        Arg(count);
        return;
      }
      case '(':
        Take();
        Expression();
        if (!Next(')')) Syntax();
        Take();
        return;
      // Also reached by a procedure, a string or the show keyword inside an expression, and by a
      // line end where an operand is due.
      default:
        Syntax();
    }
  }

  // The argument list after a function or procedure name; its count.  At the
  // start of a statement an error inside it names the routine.
  int Arguments(const CalcToken& routine, bool explains) {
    // Outside the try block, so a missing parenthesis is not reported as an illegal argument.
    if (!Next('(')) Syntax();
    Take();
    try {
      int count = 0;
      // Empty parentheses are accepted only here. After a comma an expression is required, so
      // "f(1,)" is a syntax error.
      if (Next(')')) {
        Take();
        return 0;
      }
      for (;;) {
        Expression();
        ++count;
        if (Next(',')) {
          Take();
          continue;
        }
        if (!Next(')')) Syntax();
        Take();
        return count;
      }
    } catch (const SyntaxError&) {
      if (!explains) throw;
      LxTtyWarn("Illegal argument in", NameOf(routine.symbol));
      throw Abandoned{};
    }
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  // In a deque, adding a token at the back leaves references to the others valid, so a reference
  // from Peek survives a longer look-ahead.
  std::deque<CalcToken> ahead_;
  // The first token gets 1, so the initial 0 of leading_ matches none.
  int seq_ = 0;
  int leading_ = 0;  // the first token of the current statement
  int depth_ = 0;
  std::vector<int> assigned_;  // names assigned earlier in this text
};

// ---- the machine ---------------------------------------------------------------------------

void Push(CalcDatum d) {
  if (calc.stack.size() >= static_cast<std::size_t>(kCalcStack)) {
    LxCalcError("Stack overflow\n", "Computation is too complex");
    return;
  }
  calc.stack.push_back(d);
}

// An empty stack yields an empty datum along with the error. Callers may finish their pops and
// must then test calc.execError before using the values.
CalcDatum Pop() {
  if (calc.stack.empty()) {
    LxCalcError("Stack underflow\n", "Computation is too complex");
    return CalcDatum{};
  }
  CalcDatum d = calc.stack.back();
  calc.stack.pop_back();
  return d;
}

// The next word as an operand (0 past the end of the program).
double NumberOperand() {
  if (calc.pc >= calc.program.size()) return 0.0;
  return calc.program[calc.pc++].number;
}
int Operand() { return static_cast<int>(NumberOperand()); }

// The builtin's error code, or a result that is no number, as a message.
void CheckResult(double result, std::string_view name) {
  switch (calc.builtinError) {
    case kCalcOk:
      if (!std::isfinite(result)) LxCalcError("Cannot calculate function:", name);
      break;
    case kCalcArgCount: LxCalcError("Illegal number of arguments: ", name); break;
    case kCalcArgValue: LxCalcError("Illegal argument value:", name); break;
    default: LxCalcError("Cannot calculate function:", name); break;
  }
}

// A number is pushed with symbol -1, so a negative symbol means that the program did not put a
// name on the stack here.
CalcSymbol* SymbolOf(const CalcDatum& d) {
  if (d.symbol < 0) {
    LxCalcError("Stack underflow\n", "Computation is too complex");
    return nullptr;
  }
  return LxTtySymGet(d.symbol);
}

void Arithmetic(int op) {
  // The right operand was pushed last and comes off first: for "7-2" this is 2, and the next pop
  // gives 7.
  const double r = Pop().value;
  const double l = Pop().value;
  if (calc.execError) return;
  double v = 0.0;
  std::string_view name;
  switch (op) {
    case kOpAdd: v = l + r; name = "addition"; break;
    case kOpSub: v = l - r; name = "subtraction"; break;
    case kOpMul: v = l * r; name = "multiplication"; break;
    case kOpDiv: v = l / r; name = "division"; break;
    default:
      calc.builtinError = kCalcOk;
      v = LxCalcPower(l, r);
      name = "exponentiation";
      break;
  }
  // The four simple operators set no code of their own, so one left by an earlier builtin is
  // cleared before the check. For a power the reset comes before LxCalcPower, whose code must be
  // kept.
  if (op != kOpPow) calc.builtinError = kCalcOk;
  CheckResult(v, name);
  if (!calc.execError) Push(CalcDatum{v, -1});
}

void Call(bool function) {
  // Symbol first, then count, as the parser wrote them; each read moves the program counter on.
  const int symbol = Operand();
  const int count = Operand();
  CalcSymbol* s = LxTtySymGet(symbol);
  if (s == nullptr) return;
  // A copy, so the messages after the call do not depend on the table entry still being in place.
  const std::string name = s->name;
  if (function ? s->kind != kCalcFunction || s->function == nullptr
               : s->kind != kCalcProcedure || s->procedure == nullptr) {
    LxCalcError(name, function ? "is not a builtin function" : "is not a builtin procedure");
    return;
  }
  if (count > kCalcMaxArgs) {
    LxCalcError(function ? "Too many arguments in function:" : "Too many arguments in procedure:",
                name);
    return;
  }
  std::vector<double> args(static_cast<std::size_t>(std::max(count, 0)));
  // The last argument is on top, so the array is filled from its end: for "f(1,2)" args[1] gets 2,
  // then args[0] gets 1.
  for (std::size_t i = args.size(); i-- > 0;) args[i] = Pop().value;
  if (calc.execError) return;
  calc.builtinError = kCalcOk;
  if (!function) {
    s->procedure(args, count, name);
    // A procedure has no result; the 0.0 is finite, so only its error code can raise a message.
    // Nothing is pushed.
    CheckResult(0.0, name);
    return;
  }
  const double v = s->function(args, count, name);
  CheckResult(v, name);
  if (!calc.execError) Push(CalcDatum{v, -1});
}

// A value as the number token a user would have typed.
LxTtyToken NumberToken(double v) {
  LxTtyToken t;
  t.rval = v;
  // The limit is tested before the cast, which would be undefined outside the 32-bit range. 3.0
  // becomes the integer 3, 2.5 stays real, and so does -2147483648.
  if (v == std::trunc(v) && std::fabs(v) <= 2147483647.0) {
    t.kind = kTokInt;
    t.ival = static_cast<std::int32_t>(v);
    t.value = strlib::TxtFromInt(t.ival);
  } else {
    t.kind = kTokReal;
    t.value = strlib::TxtFromDouble(v);
  }
  t.raw = t.value;
  return t;
}

// Runs the program in memory; false when an instruction failed.
bool Execute(std::vector<LxTtyToken>& results) {
  calc.stack.clear();
  calc.pc = 0;
  calc.execError = false;
  while (calc.pc < calc.program.size()) {
    const int op = calc.program[calc.pc++].code;
    switch (op) {
      case kOpStop: return true;
      case kOpPushConst: Push(CalcDatum{NumberOperand(), -1}); break;
      case kOpPushSym: {
        const int symbol = Operand();
        CalcSymbol* s = LxTtySymGet(symbol);
        if (s == nullptr) break;
        if (s->kind != kCalcVariable && s->kind != kCalcUndefined) {
          LxCalcError(s->name, "is not a variable or undefined");
          break;
        }
        // Pushes the name itself, not its value. The next instruction decides its use: kOpEval
        // replaces it by the value, kOpAssign stores into it.
        Push(CalcDatum{0.0, symbol});
        break;
      }
      case kOpEval: {
        CalcSymbol* s = SymbolOf(Pop());
        if (s == nullptr) break;
        if (s->kind == kCalcUndefined) {
          LxCalcError("Cannot evaluate undefined variable", s->name);
          break;
        }
        Push(CalcDatum{s->value, -1});
        break;
      }
      case kOpAssign: {
        CalcSymbol* s = SymbolOf(Pop());
        // Popped even when the symbol was bad; the check below covers both pops.
        const double v = Pop().value;
        if (s == nullptr || calc.execError) break;
        if (s->kind != kCalcVariable && s->kind != kCalcUndefined) {
          LxCalcError("Assignment to non-variable", s->name);
          break;
        }
        // The first assignment turns a name that was merely typed into a variable.
        s->kind = kCalcVariable;
        s->value = v;
        Push(CalcDatum{v, -1});
        break;
      }
      case kOpAdd:
      case kOpSub:
      case kOpMul:
      case kOpDiv:
      case kOpPow: Arithmetic(op); break;
      case kOpNeg: {
        const double v = Pop().value;
        if (!calc.execError) Push(CalcDatum{-v, -1});
        break;
      }
      case kOpCallFunc: Call(true); break;
      case kOpCallProc: Call(false); break;
      case kOpPrint: {
        const double v = Pop().value;
        if (calc.execError) break;
        // Goes straight to the message list; a value shown this way is not among the results.
        LxMsgShow("    " + strlib::TxtFormatNumber("%.10g", v).value_or("") + "\n", 100);
        break;
      }
      case kOpEmit: {
        const double v = Pop().value;
        if (!calc.execError) results.push_back(NumberToken(v));
        break;
      }
      case kOpRunText: {
        const auto index = static_cast<std::size_t>(Operand());
        if (index >= calc.texts.size()) break;
        // Split as if typed; the tokens join this expression's results so
        // that they keep their place among the numbers.
        const std::size_t before = tty.queue.size();
        // The splitter adds its tokens to the shared queue. If that held 3 and the string brings
        // 2, the entries 3 and 4 move to the results and the queue shrinks back to 3. The minimum
        // below keeps the resize from lengthening a queue that has become shorter.
        LxTtySplitLine(calc.texts[index]);
        for (std::size_t i = before; i < tty.queue.size(); ++i) {
          results.push_back(std::move(tty.queue[i]));
        }
        tty.queue.resize(std::min(before, tty.queue.size()));
        break;
      }
      default:
        LxCalcError("Illegal instruction in program", "");
        break;
    }
    // Tested after every instruction, so the instructions themselves only need to set the flag and
    // leave.
    if (calc.execError) return false;
  }
  return true;
}

void ShowNames(int kind) {
  strlib::TxtArray names;
  for (const CalcSymbol& s : calc.symbols) {
    // Entries without a name are destroyed symbols and are left out.
    if (s.kind == kind && !s.name.empty()) names.emplace_back(s.name);
  }
  LxMsgAppendList(names);
}

}  // namespace

void CalcResetForTest() { calc = CalcState{}; }

// Besides showing the message it stops the scanner or the program under way. Raised outside a run,
// the flag has no lasting effect, since LxCalcRun clears it before parsing.
void LxCalcError(std::string_view text, std::string_view name) {
  LxMsgShow(Joined(text, name), 102);
  calc.execError = true;
}

// Shows the same kind of message as LxCalcError but leaves the flag alone; the parser ends by
// exception instead.
void LxTtyWarn(std::string_view first, std::string_view second) {
  LxMsgShow(Joined(first, second), 102);
}

// Fills the table once, at the first use of any entry point that needs it.
void LxCalcDefine() {
  if (calc.defined) return;
  calc.defined = true;
  LxCalcSymInstall("show", "show  item    gives information on that item", kCalcKeyword, 0.0);
  for (const CalcConstantDef& c : LxCalcConstants()) {
    std::optional<std::string> d;
    if (c.description != nullptr) d = c.description;
    LxCalcSymInstall(c.name, d, kCalcConstant, c.value);
  }
  for (const CalcBuiltinDef& b : LxCalcBuiltins()) {
    const int i = LxCalcSymInstall(b.name, b.description,
                                   b.function != nullptr ? kCalcFunction : kCalcProcedure, 0.0);
    // A full table gives -1, which must not be used as an index.
    if (i < 0) continue;
    calc.symbols[static_cast<std::size_t>(i)].function = b.function;
    calc.symbols[static_cast<std::size_t>(i)].procedure = b.procedure;
  }
  LxCalcSeed(0);
}

// The results are handed over all or none: with "1", line end, "2 +" the first program runs, the
// second fails, and the caller's list stays as it was. Assignments and output of programs that ran
// before the failure remain.
bool LxCalcRun(const std::string& expression, std::vector<LxTtyToken>& results) {
  if (calc.running) {
    // A string statement is split as typed input and cannot hold a "$"; a
    // nested call would overwrite the program that is running.
    LxCalcError("Programming mode is already running:", "expression refused");
    return false;
  }
  LxCalcDefine();
  std::string text = expression;
  // A carriage return ends a line too; a pair of both characters merely adds an empty program.
  std::replace(text.begin(), text.end(), '\r', '\n');
  // Parse reports a program only at a line end, so "1+2" without one would be read and never run.
  if (text.empty() || text.back() != '\n') text += '\n';
  calc.running = true;
  calc.execError = false;
  std::vector<LxTtyToken> out;
  bool ok = true;
  Parser parser(text);
  // Parses and runs one program per turn, so each line is parsed with the symbols as the lines
  // before it left them.
  for (;;) {
    calc.program.clear();
    calc.texts.clear();
    calc.stack.clear();
    calc.execError = false;
    bool failed = false;
    const int ready = parser.Parse(failed);
    if (failed) {
      ok = false;
      break;
    }
    if (ready == 0) break;
    if (!Execute(out)) {
      ok = false;
      break;
    }
  }
  // Done after success and failure alike; while running stayed set, every later call would be
  // refused.
  calc.program.clear();
  calc.texts.clear();
  calc.stack.clear();
  calc.running = false;
  if (!ok) return false;
  for (LxTtyToken& t : out) results.push_back(std::move(t));
  return true;
}

// ---- the symbol table ---------------------------------------------------------------------

int LxCalcSymLookup(std::string_view name) {
  // Searched from the newest entry back, ignoring case, so of two entries with equal names the
  // later one is found.
  for (std::size_t i = calc.symbols.size(); i-- > 0;) {
    const std::string& s = calc.symbols[i].name;
    if (!s.empty() && strlib::TxtEqualNoCase(s, name) != 0) return static_cast<int>(i);
  }
  return -1;
}

// Does not look for an existing entry of that name; callers that must avoid a duplicate look it up
// first.
int LxCalcSymInstall(std::string_view name, std::optional<std::string> description, int kind,
                     double value) {
  if (calc.symbols.size() >= static_cast<std::size_t>(kCalcSymbols)) {
    LxCalcError("Not enough room in symbol table for ", name);
    return -1;
  }
  CalcSymbol s;
  s.name = std::string(name);
  s.description = std::move(description);
  s.kind = kind;
  s.value = value;
  calc.symbols.push_back(std::move(s));
  return static_cast<int>(calc.symbols.size() - 1);
}

// Returns 1 when the variable is set, 0 when the table is full, and -1 when the name belongs to a
// constant, a builtin or the keyword.
int LxCalcSymSetVar(std::string_view name, std::optional<std::string> description, double value) {
  LxCalcDefine();
  int i = LxCalcSymLookup(name);
  if (i < 0) {
    // Checked beforehand so that a full table is told by the return value alone, without the
    // message LxCalcSymInstall would show.
    if (calc.symbols.size() >= static_cast<std::size_t>(kCalcSymbols)) return 0;
    i = LxCalcSymInstall(name, std::nullopt, kCalcVariable, value);
  }
  CalcSymbol& s = calc.symbols[static_cast<std::size_t>(i)];
  // A name typed before it was ever set is still free to become the variable.
  if (s.kind != kCalcVariable && s.kind != kCalcUndefined) return -1;
  s.kind = kCalcVariable;
  s.value = value;
  s.description = std::move(description);
  return 1;
}

CalcSymbol* LxTtySymGet(int index) {
  if (index < 0 || index >= static_cast<int>(calc.symbols.size())) {
    LxCalcError("LxTtySymGet called with illegal number: ", strlib::TxtFromInt(index).value_or(""));
    return nullptr;
  }
  return &calc.symbols[static_cast<std::size_t>(index)];
}

// A variable a holding 2.5 is shown as "a = 2.5 is a variable", indented by two blanks. Keyword
// and builtins show their description, or an empty line without one.
void LxTtySymShow(const CalcSymbol& symbol) {
  const std::string value = strlib::TxtFormatNumber("%.10g", symbol.value).value_or("");
  std::string line;
  switch (symbol.kind) {
    case kCalcKeyword:
    case kCalcFunction:
    case kCalcProcedure: line = symbol.description.value_or(""); break;
    case kCalcConstant: line = symbol.name + " = " + value + " is a constant"; break;
    case kCalcVariable: line = symbol.name + " = " + value + " is a variable"; break;
    case kCalcUndefined: line = symbol.name + " is undefined"; break;
    default: LxCalcError("LxTtySymShow called with illegal type", ""); return;
  }
  LxMsgShow("  " + line + "\n", 100);
}

// Returns 0 when the name was removed and 1 when that is refused. The slot is not used again and
// still counts towards the table's limit; typing the name later makes a new entry.
int LxCalcSymDestroy(int index) {
  CalcSymbol* s = LxTtySymGet(index);
  if (s == nullptr) return 1;
  switch (s->kind) {
    case kCalcVariable:
    case kCalcUndefined:
      // The entry stays (numbers in programs refer to it) but no name finds it.
      s->name.clear();
      s->description.reset();
      return 0;
    case kCalcConstant: LxCalcError("Cannot delete symbol for constant", ""); return 1;
    case kCalcFunction: LxCalcError("Cannot delete symbol for builtin function", ""); return 1;
    case kCalcProcedure: LxCalcError("Cannot delete symbol for builtin procedure", ""); return 1;
    default: LxCalcError("DestroySymbol called with illegal type", ""); return 1;
  }
}

void LxCalcHelpPage(int page) {
  LxCalcDefine();
  auto line = [](std::string_view text) { LxMsgAppend("  " + std::string(text) + "\n"); };
  switch (page) {
    case 0:
      line("Constants cannot be changed.");
      line("The following constants are available:");
      ShowNames(kCalcConstant);
      break;
    case 1:
      line("The following builtin functions are available:");
      ShowNames(kCalcFunction);
      break;
    case 2:
      line("The following builtin procedures are available:");
      ShowNames(kCalcProcedure);
      break;
    case 3: {
      line("Variables are assigned a value using the syntax:");
      line("      name = expression");
      line("The name of a variable must start with a-z or A-Z.  The following");
      line("letters can be a-z A-Z _ or 0-9.");
      // Destroyed variables have lost their name and do not count, which avoids a heading with
      // nothing below it.
      const bool any = std::any_of(calc.symbols.begin(), calc.symbols.end(), [](const CalcSymbol& s) {
        return s.kind == kCalcVariable && !s.name.empty();
      });
      if (!any) {
        line("No variables have been defined");
        break;
      }
      line("The following variables have been defined:");
      ShowNames(kCalcVariable);
      break;
    }
    default:
      // An unknown page leaves before the flush, so texts already pending are not shown by it.
      return;
  }
  LxMsgFlush(100, 0);
}

}  // namespace lorvix
