// Programming mode: expressions and the tokens they hand to line mode, the
// machine's and the builtins' messages, show, the symbol table, the help
// lists, the random generator and a "$...$" typed at a Real field.
#include <cmath>
#include <string>
#include <vector>

#include "startup/registry/invoka.h"
#include "tests/lorvix/tty/tty_fixture.h"
#include "lorvix/tty/calc.h"

namespace {

using kvtest::LineMode;
using lorvix::ItemType;
using lorvix::LxTtyToken;
using lorvix::MenuItem;

// Feeds programming-mode text to LxCalcRun and checks what comes back: tokens, messages and the
// state of the symbol table. Run and Value skip the line-mode scanner, while the derived
// CalcDialog goes through it with a real dialog. Symbols live in lorvix::calc and last from one
// run to the next inside a test, so the order of runs matters; tokens_ holds the result of the
// latest Run.
class Calc : public LineMode {
 protected:
  void SetUp() override {
    LineMode::SetUp();
    lorvix::CalcResetForTest();
    lorvix::LxCalcDefine();
  }
  // Runs one expression as the scanner hands it over.
  bool Run(const std::string& text) {
    // Emptied here so that token counts and the checks for "no token" belong to this run alone.
    tokens_.clear();
    return lorvix::LxCalcRun(text + "\n", tokens_);
  }
  double Value(const std::string& text) {
    EXPECT_TRUE(Run(text)) << text << ": " << Err();
    if (tokens_.size() != 1) {
      ADD_FAILURE() << text << " gave " << tokens_.size() << " tokens";
      return std::nan("");
    }
    // The number is read from rval, which is filled for integer tokens as well as real ones.
    // Without exactly one token the method returns NaN, which is equal to nothing, so the caller's
    // comparison fails too and no missing element is read.
    return tokens_[0].rval;
  }
  std::vector<LxTtyToken> tokens_;
};

// ---- values and the tokens that carry them ---------------------------------------------

TEST_F(Calc, ExpressionsGiveNumberTokens) {
  struct Case {
    const char* expr;
    int kind;
    const char* text;
  };
  // The kind follows from the value, not the spelling: 8/2, 1. and 1.5d2 are integers. Beyond
  // 2147483647 a whole number turns real, and so does -2147483648. Powers group from the right
  // (2**3**2 is 2**9 = 512) and bind tighter than a sign (-2**2 is -4), whereas 1-2-3 groups from
  // the left. int cuts towards zero, but frac measures from the next lower whole number: -1.25 + 2
  // = 0.75.
  const Case cases[] = {
      {"2.111**3", lorvix::kTokReal, "9.407293631"},
      {"8/2", lorvix::kTokInt, "4"},
      {"1e10", lorvix::kTokReal, "10000000000.0"},
      {"2147483647", lorvix::kTokInt, "2147483647"},
      {"-2147483648", lorvix::kTokReal, "-2147483648.0"},
      {"2**3**2", lorvix::kTokInt, "512"},
      {"-2**2", lorvix::kTokInt, "-4"},
      {"2*-3", lorvix::kTokInt, "-6"},
      {"1-2-3", lorvix::kTokInt, "-4"},
      {"2**-1", lorvix::kTokReal, "0.5"},
      {"-(2+3)*2", lorvix::kTokInt, "-10"},
      {"+3", lorvix::kTokInt, "3"},
      {"8/2/2", lorvix::kTokInt, "2"},
      {"1.5d2", lorvix::kTokInt, "150"},
      {".5", lorvix::kTokReal, "0.5"},
      {"1.", lorvix::kTokInt, "1"},
      {"1.e2", lorvix::kTokInt, "100"},
      {".5E1", lorvix::kTokInt, "5"},
      {"2D-1", lorvix::kTokReal, "0.2"},
      {"mod(-7,2)", lorvix::kTokInt, "-1"},
      {"frac(-1.25)", lorvix::kTokReal, "0.75"},
      {"int(-1.5)", lorvix::kTokInt, "-1"},
      {"(-2)**2", lorvix::kTokInt, "4"},
      {"(-2)**3", lorvix::kTokInt, "-8"},
      {"0**0", lorvix::kTokInt, "1"},
      {"irnd(0.9)", lorvix::kTokInt, "-1"},
      {"normalinv(0.5,10,2)", lorvix::kTokInt, "10"},
      {"abs(-3)", lorvix::kTokInt, "3"},
      {"max(1,5,3)", lorvix::kTokInt, "5"},
      {"min(4,2)", lorvix::kTokInt, "2"},
      {"sqrt(16)", lorvix::kTokInt, "4"},
      {"stdnormdist(0)", lorvix::kTokReal, "0.5"},
      {"PI", lorvix::kTokReal, "3.1415926535898"},
      {"sin(pi/2)", lorvix::kTokInt, "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expr);
    ClearOutput();
    ASSERT_TRUE(Run(c.expr)) << Err();
    ASSERT_EQ(tokens_.size(), 1u);
    EXPECT_EQ(tokens_[0].kind, c.kind);
    EXPECT_EQ(tokens_[0].value.value_or(""), c.text);
    EXPECT_EQ(tokens_[0].raw.value_or(""), c.text);
    EXPECT_EQ(Err(), "");
  }
  ASSERT_TRUE(Run("-7"));
  EXPECT_EQ(tokens_[0].ival, -7);
}

TEST_F(Calc, NumericalMethods) {
  struct Case {
    const char* expr;
    double value;
    double tolerance;
  };
  // Tolerances are absolute, so 1e299 for gamma(170) is about 2e-6 of the value. ingamma is the
  // upper integral and is not divided by gamma: ingamma(3,0) gives 2, the full gamma(3).
  // normaldist(12,10,2) lies one deviation above the mean, as (12 - 10) / 2 = 1, and the density
  // at the mean is halved by the deviation 2.
  const Case cases[] = {
      {"gamma(5)", 24.0, 1e-4},  // the polynomial is good to about 3e-7
      {"gamma(0.5)", std::sqrt(M_PI), 1e-6},
      {"gamma(1)", 1.0, 1e-12},
      {"gamma(170)", 4.269068009004705e304, 1e299},
      {"ingamma(1,2)", std::exp(-2.0), 1e-9},
      {"ingamma(3,0)", 2.0, 1e-5},
      {"ingamma(2,3)", 4.0 * std::exp(-3.0), 1e-8},  // (x + 1) e^-x
      {"ingamma(0.5,2)", 0.08064711796, 1e-8},    // sqrt(pi) erfc(sqrt(2))
      {"stdnormdist(1.96)", 0.9750021, 1e-6},
      {"stdnormdist(-1)", 0.1586553, 1e-6},
      {"normaldist(12,10,2)", 0.8413447, 1e-6},
      {"stdnorminv(0.975)", 1.959964, 5e-4},
      {"stdnorminv(0.1)", -1.281552, 5e-4},
      {"stdnormdens(0)", 0.3989422804, 1e-9},
      {"normaldens(10,10,2)", 0.3989422804 / 2, 1e-9},
      {"deg", 57.29577951308232, 1e-12},
      {"goldr", 1.618033988749895, 1e-12},
      {"e", std::exp(1.0), 1e-15},
      {"log(e)", 1.0, 1e-15},
      {"log10(1000)", 3.0, 1e-15},
      {"acos(-1)", M_PI, 1e-15},
      {"atan(1)*4", M_PI, 1e-15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expr);
    // This works on the unrounded number. The token text of pi has 13 decimals and could not meet
    // a tolerance of 1e-15.
    EXPECT_NEAR(Value(c.expr), c.value, c.tolerance);
  }
}

TEST_F(Calc, VariablesAndSeveralStatements) {
  // Statements need no separator. The assignment ends where x*3 can no longer belong to it and
  // gives no token, so 2*3 = 6 is the sole result.
  ASSERT_TRUE(Run("x = 2 x*3"));
  ASSERT_EQ(tokens_.size(), 1u);
  EXPECT_EQ(*tokens_[0].value, "6");
  ASSERT_TRUE(Run("y = 4"));
  EXPECT_TRUE(tokens_.empty());
  EXPECT_EQ(Value("Y+x"), 6.0);
  // A bracket after a number starts a new statement and does not multiply, so the line gives 1, 2
  // and 3-1 = 2.
  ASSERT_TRUE(Run("1 (2) 3-1"));
  ASSERT_EQ(tokens_.size(), 3u);
  EXPECT_EQ(*tokens_[0].value, "1");
  EXPECT_EQ(*tokens_[1].value, "2");
  EXPECT_EQ(*tokens_[2].value, "2");
  // Carriage returns end statements as line ends do.
  ASSERT_TRUE(lorvix::LxCalcRun("z=5\r z+1\r", tokens_));
  EXPECT_EQ(*tokens_.back().value, "6");
  // Line mode keeps the prompt's default as a variable.
  EXPECT_EQ(lorvix::LxCalcSymSetVar("default", "Default value", 2.5), 1);
  EXPECT_EQ(Value("default*2"), 5.0);
  // LxCalcSymSetVar returns 1 when the variable was set, -1 when the name belongs to a constant,
  // and 0 when the table is full, as a later test shows. Names are matched without case, so PI
  // hits pi.
  EXPECT_EQ(lorvix::LxCalcSymSetVar("PI", "Default value", 2.5), -1);
  EXPECT_EQ(Value("pi*0+1"), 1.0);
  EXPECT_EQ(lorvix::LxCalcSymLookup("PI"), lorvix::LxCalcSymLookup("pi"));
}

TEST_F(Calc, EmptyExpressionGivesNothing) {
  EXPECT_TRUE(Run(""));
  EXPECT_TRUE(tokens_.empty());
  EXPECT_EQ(Err(), "");
}

// ---- messages -----------------------------------------------------------------------------

TEST_F(Calc, ErrorsAbandonTheExpression) {
  struct Case {
    const char* expr;
    const char* error;
  };
  // The second line of a syntax error depends on how the failing statement begins. An undefined
  // name or a function at its start is named, as for zz+1 and sqrt(1+); in 1+vv and 1+sqrt(1+) the
  // same mistake comes later and just "syntax error" appears. gamma(172) fails while gamma(170)
  // works because 171! is about 1.2e309, beyond the range of a double.
  const Case cases[] = {
      {"acos(2)", "Illegal argument value: acos\n"},
      {"asin(-1.5)", "Illegal argument value: asin\n"},
      {"min()", "Illegal number of arguments:  min\n"},
      {"sin(1,2)", "Illegal number of arguments:  sin\n"},
      {"rand(1)", "Illegal number of arguments:  rand\n"},
      {"ingamma(1)", "Illegal number of arguments:  ingamma\n"},
      {"(-2)**0.5", "Illegal argument value: exponentiation\n"},
      {"stdnorminv(1)", "Illegal argument value: stdnorminv\n"},
      {"stdnorminv(0)", "Illegal argument value: stdnorminv\n"},
      {"normalinv(0.5,1,0)", "Illegal argument value: normalinv\n"},
      {"normaldens(1,1,-1)", "Illegal argument value: normaldens\n"},
      {"log(0)", "Illegal argument value: log\n"},
      {"log10(-1)", "Illegal argument value: log10\n"},
      {"sqrt(-1)", "Illegal argument value: sqrt\n"},
      {"mod(1,0)", "Illegal argument value: mod\n"},
      {"gamma(-1)", "Illegal argument value: gamma\n"},
      {"gamma(0)", "Cannot calculate function: gamma\n"},
      // Large arguments end at the first overflow of the recurrence.
      {"gamma(1e300)", "Cannot calculate function: gamma\n"},
      {"gamma(1e7)", "Cannot calculate function: gamma\n"},
      {"gamma(172)", "Cannot calculate function: gamma\n"},
      {"ingamma(0.5,-1)", "Illegal argument value: ingamma\n"},
      {"ingamma(-1,1)", "Illegal argument value: ingamma\n"},
      {"ingamma(1e6,1e6)", "Cannot calculate function: ingamma\n"},
      // Results that are no number are refused rather than typed as "inf".
      {"1/0", "Cannot calculate function: division\n"},
      {"0/0", "Cannot calculate function: division\n"},
      {"1e300*1e300", "Cannot calculate function: multiplication\n"},
      {"1e308+1e308", "Cannot calculate function: addition\n"},
      {"-1e308-1e308", "Cannot calculate function: subtraction\n"},
      {"10**400", "Cannot calculate function: exponentiation\n"},
      {"0**-1", "Cannot calculate function: exponentiation\n"},
      {"exp(1000)", "Cannot calculate function: exp\n"},
      {"1e999", "Number out of range: 1e999\n"},
      {"pi = 1", "pi is a constant\n"},
      {"PI = 1", "pi is a constant\n"},
      {"SQRT(1+)", "syntax error\nIllegal argument in sqrt\n"},
      {"sin = 1", "sin is a builtin function\n"},
      {"setseed = 1", "setseed is a builtin procedure\n"},
      {"zz+1", "syntax error\nzz is undefined\n"},
      {"ww = 1 + )", "syntax error\nww is undefined\n"},
      {"1+vv", "syntax error\n"},
      {"sqrt(1+)", "syntax error\nIllegal argument in sqrt\n"},
      {"setseed(,)", "syntax error\nIllegal argument in setseed\n"},
      {"1+sqrt(1+)", "syntax error\n"},
      {"sqrt 4", "syntax error\n"},
      {"1 )", "syntax error\n"},
      {"x = y = 3", "syntax error\n"},
      {"2 # 3", "syntax error\n"},
      {"\"unclosed", "syntax error\n"},
      {"1 zz", "syntax error\nzz is undefined\n"},
  };
  // Both names are defined first, so that "x = y = 3" fails for its form alone and no line about
  // an undefined name is added.
  lorvix::LxCalcSymSetVar("x", std::nullopt, 1.0);
  lorvix::LxCalcSymSetVar("y", std::nullopt, 1.0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expr);
    ClearOutput();
    // The 7 would be a valid statement of its own. That no token is left shows that an error drops
    // the whole text, including results before it, as in "1 )".
    EXPECT_FALSE(Run(std::string(c.expr) + " 7"));
    EXPECT_TRUE(tokens_.empty());
    EXPECT_EQ(Err(), c.error);
    EXPECT_EQ(Out(), "");
  }
  // The refused assignment left pi alone.
  EXPECT_EQ(Value("pi"), M_PI);
}

// Parsing an unknown name enters it in the table, and the failed run does not take it out again. A
// lookup therefore finds an index, and showing the name succeeds even though it has no value.
TEST_F(Calc, UndefinedNameStaysInTheTable) {
  EXPECT_FALSE(Run("zz+1"));
  EXPECT_EQ(Err(), "syntax error\nzz is undefined\n");
  ASSERT_GE(lorvix::LxCalcSymLookup("zz"), 0);
  EXPECT_TRUE(Run("? zz"));
  EXPECT_TRUE(tokens_.empty());
  EXPECT_EQ(Out(), "  zz is undefined\n");
}

TEST_F(Calc, ShowStatements) {
  lorvix::LxCalcSymSetVar("x", std::nullopt, 3.0);
  struct Case {
    const char* expr;
    const char* out;
  };
  // A show statement prints and gives no token, so nothing reaches the input field. The cases
  // share one symbol table and depend on their order: "? x" must see 3 before the last case sets x
  // to 7 and prints 8.
  const Case cases[] = {
      {"? 2+3", "    5\n"},
      {"? 1/3", "    0.3333333333\n"},
      {"? pi", "  pi = 3.141592654 is a constant\n"},
      {"? PI", "  pi = 3.141592654 is a constant\n"},
      {"? x", "  x = 3 is a variable\n"},
      {"?", "  show  item    gives information on that item\n"},
      {"show show", "  show  item    gives information on that item\n"},
      {"? sqrt", "  sqrt(x) : square root\n"},
      {"? setseed", "  setseed(x) : set seed for random generator to x\n"},
      {"x = 7 ? x+1", "    8\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expr);
    ClearOutput();
    EXPECT_TRUE(Run(c.expr));
    EXPECT_TRUE(tokens_.empty());
    EXPECT_EQ(Out(), c.out);
    EXPECT_EQ(Err(), "");
  }
  // An error after "?" shows its usage.
  ClearOutput();
  EXPECT_FALSE(Run("? 1 +"));
  EXPECT_EQ(Err(), "syntax error\n");
  EXPECT_EQ(Out(), "  show  item    gives information on that item\n");
}

TEST_F(Calc, StringsAreTypedInput) {
  // The text inside the quotes is split again as if typed, so three statements give four tokens:
  // the last string yields the name A and, from its inner quotes, the string "b c".
  ASSERT_TRUE(Run("\"LIST\" 5 \"A 'b c'\""));
  ASSERT_EQ(tokens_.size(), 4u);
  EXPECT_EQ(tokens_[0].kind, lorvix::kTokName);
  EXPECT_EQ(*tokens_[0].value, "LIST");
  EXPECT_EQ(*tokens_[1].value, "5");
  EXPECT_EQ(*tokens_[2].value, "A");
  EXPECT_EQ(tokens_[3].kind, lorvix::kTokString);
  EXPECT_EQ(*tokens_[3].value, "b c");
  // The split tokens go into the caller's vector. Any left in the line-mode queue would be read a
  // second time as input.
  EXPECT_TRUE(lorvix::tty.queue.empty());
}

TEST_F(Calc, BoundsOfTheMachine) {
  // Nesting beyond the parser's depth is refused, however deep.
  for (const std::size_t depth : {200u, 100000u}) {
    ClearOutput();
    EXPECT_FALSE(Run(std::string(depth, '(') + "1" + std::string(depth, ')')));
    EXPECT_EQ(Err(), "Stack overflow\n Computation is too complex\n");
    ClearOutput();
    EXPECT_FALSE(Run(std::string(depth, '-') + "1"));
    EXPECT_EQ(Err(), "Stack overflow\n Computation is too complex\n");
  }
  ClearOutput();
  std::string power = "1";
  // Powers group from the right, so no ** can be finished before the last one is read, and 200 of
  // them fill the stack just as brackets do.
  for (int i = 0; i < 200; ++i) power += "**1";
  EXPECT_FALSE(Run(power));
  EXPECT_EQ(Err(), "Stack overflow\n Computation is too complex\n");
  // 140 levels are fine.
  EXPECT_EQ(Value(std::string(140, '(') + "2" + std::string(140, ')')), 2.0);

  ClearOutput();
  std::string sum = "1";
  // Additions group from the left and are finished one by one, so the stack stays low. This chain
  // instead runs into the limit on the size of the generated program, which has its own message.
  for (int i = 0; i < 400; ++i) sum += "+1";
  EXPECT_FALSE(Run(sum));
  EXPECT_EQ(Err(), "Program too big\n");

  ClearOutput();
  std::string args = "max(1";
  // One argument and 99 more make 100, which is refused. Cutting the last two characters, ",1",
  // brings the call down to 99, the largest number accepted.
  for (int i = 0; i < 99; ++i) args += ",1";
  EXPECT_FALSE(Run(args + ")"));
  EXPECT_EQ(Err(), "Too many arguments in function: max\n");
  EXPECT_EQ(Value(args.substr(0, args.size() - 2) + ")"), 1.0);  // 99 arguments

  // A string run as typed input cannot start a second expression while the
  // first one runs.
  ClearOutput();
  // Splitting the string as typed input would start the calculator again from inside itself. The
  // refusal ends the outer expression as well, so the 2 gives no token.
  EXPECT_FALSE(Run("\"$1$\" 2"));
  EXPECT_TRUE(tokens_.empty());
  EXPECT_EQ(Err(), "Programming mode is already running: expression refused\n");
  // The mark that an expression is running must be cleared on the error path too, or programming
  // mode would stay refused from here on.
  EXPECT_EQ(Value("3"), 3.0);
}

TEST_F(Calc, FullSymbolTable) {
  // The loop runs on the size of the table, not on a fixed count, because the constants, functions
  // and procedures defined in SetUp take up places already.
  for (int i = 0; static_cast<int>(lorvix::calc.symbols.size()) < lorvix::kCalcSymbols; ++i) {
    lorvix::LxCalcSymInstall("v" + std::to_string(i), std::nullopt, lorvix::kCalcVariable, 1.0);
  }
  EXPECT_FALSE(Run("newname + 1"));
  EXPECT_EQ(Err(), "Not enough room in symbol table for  newname\n");
  // A name that found no room leaves no entry behind, unlike an undefined name in a table with
  // space.
  EXPECT_EQ(lorvix::LxCalcSymLookup("newname"), -1);
  EXPECT_EQ(lorvix::LxCalcSymSetVar("another", std::nullopt, 1.0), 0);
  EXPECT_EQ(Value("v1+1"), 2.0);  // known names still work
}

// Only variables can be deleted: LxCalcSymDestroy gives 1 and a message for a constant, function
// or procedure, and 0 when the symbol is gone. An index outside the table gives nullptr and a
// message.
TEST_F(Calc, SymbolTableRoutines) {
  EXPECT_EQ(lorvix::LxTtySymGet(5000), nullptr);
  EXPECT_EQ(Err(), "LxTtySymGet called with illegal number:  5000\n");
  ClearOutput();
  EXPECT_EQ(lorvix::LxCalcSymDestroy(lorvix::LxCalcSymLookup("pi")), 1);
  EXPECT_EQ(lorvix::LxCalcSymDestroy(lorvix::LxCalcSymLookup("sin")), 1);
  EXPECT_EQ(lorvix::LxCalcSymDestroy(lorvix::LxCalcSymLookup("setseed")), 1);
  EXPECT_EQ(Err(), "Cannot delete symbol for constant\nCannot delete symbol for builtin function\n"
                   "Cannot delete symbol for builtin procedure\n");
  lorvix::LxCalcSymSetVar("w", std::nullopt, 1.0);
  EXPECT_EQ(lorvix::LxCalcSymDestroy(lorvix::LxCalcSymLookup("w")), 0);
  EXPECT_EQ(lorvix::LxCalcSymLookup("w"), -1);
}

// The page numbers select constants (0), functions (1), procedures (2) and variables (3). Lists
// follow the order of the table, not the alphabet: b was assigned before a and comes first.
TEST_F(Calc, HelpPages) {
  lorvix::LxCalcHelpPage(0);
  EXPECT_EQ(Out(),
            "  Constants cannot be changed.\n  The following constants are available:\n"
            "     pi\n     e\n     deg\n     goldr\n");
  ClearOutput();
  lorvix::LxCalcHelpPage(2);
  EXPECT_EQ(Out(), "  The following builtin procedures are available:\n     setseed\n");
  ClearOutput();
  lorvix::LxCalcHelpPage(1);
  const std::string functions = Out();
  // Searching backwards from position 0 can match only at the start, so this is a test for the
  // beginning of the text.
  EXPECT_EQ(functions.rfind("  The following builtin functions are available:\n     abs\n", 0), 0u);
  EXPECT_NE(functions.find("     stdnorminv\n     sqrt\n     tan\n"), std::string::npos);
  const std::string rules =
      "  Variables are assigned a value using the syntax:\n        name = expression\n"
      "  The name of a variable must start with a-z or A-Z.  The following\n"
      "  letters can be a-z A-Z _ or 0-9.\n";
  ClearOutput();
  lorvix::LxCalcHelpPage(3);
  EXPECT_EQ(Out(), rules + "  No variables have been defined\n");
  ASSERT_TRUE(Run("b = 1 a = 2"));
  ClearOutput();
  lorvix::LxCalcHelpPage(3);
  EXPECT_EQ(Out(), rules + "  The following variables have been defined:\n     b\n     a\n");
}

TEST_F(Calc, RandomGenerator) {
  ASSERT_TRUE(Run("setseed(5) rand() rand() irnd(6)"));
  ASSERT_EQ(tokens_.size(), 3u);
  // A copy is needed because the next Run clears tokens_. There are four statements but three
  // tokens, as setseed is a procedure and gives no value.
  const std::vector<LxTtyToken> first = tokens_;
  ASSERT_TRUE(Run("setseed(5) rand() rand() irnd(6)"));
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(*tokens_[i].value, *first[i].value);
  EXPECT_NE(*first[0].value, *first[1].value);
  // The fixed seed makes the 500 rounds repeatable, so a failure can be reproduced. LxCalcRandom
  // may give 0 but never 1, and irnd(6) gives whole numbers from 1 to 6 with both ends allowed.
  lorvix::LxCalcSeed(12345u);
  for (int i = 0; i < 500; ++i) {
    const double r = lorvix::LxCalcRandom();
    ASSERT_GE(r, 0.0);
    ASSERT_LT(r, 1.0);
    const double n = Value("irnd(6)");
    ASSERT_TRUE(n >= 1 && n <= 6 && n == std::trunc(n)) << n;
  }
  // Any seed value is taken, also far outside the 32-bit range.
  EXPECT_TRUE(Run("setseed(-1e300) setseed(0) setseed(4294967297)"));
  EXPECT_FALSE(Run("setseed(1,2)"));
  EXPECT_EQ(Err(), "Illegal number of arguments:  setseed\n");
}

// ---- through the scanner ------------------------------------------------------------------

std::vector<std::string> gAccepted;
// A plain function has no access to the fixture, so the action texts go into a global list. SetUp
// empties it, otherwise calls from an earlier test would be counted.
void Accept(const char* action, int& status) {
  gAccepted.emplace_back(action);
  status = 0;
}

// Builds a small menu whose dialog has two number fields and final buttons, so that typed lines
// pass through the scanner, the calculator and the fields up to the accept callback. The push
// button has no action text and adds nothing to the path, which is why the callback receives
// Cre+Poi+Acc.
class CalcDialog : public Calc {
 protected:
  void SetUp() override {
    Calc::SetUp();
    gAccepted.clear();
    invoka::InvokaRegister(static_cast<invoka::Callback2>(Accept), "ACC", invoka::kKindString);
    MenuItem* pull = Item(bar_, ItemType::PullDown, "Create");
    pull->actTxt = "Cre";
    MenuItem* button = Item(pull, ItemType::PushButton, "Point...");
    MenuItem* dialog = Item(button, ItemType::DialogBox, "Point");
    dialog->actTxt = "+Poi";
    r_ = Field(dialog, "R", 2);
    n_ = Field(dialog, "N", 1);
    MenuItem* fin = Item(dialog, ItemType::FinalButtons, "");
    fin->cbkAcc = "ACC";
    lorvix::LxFinalButtonsCreate(fin, {"OK", "Cancel"});
    // Called on the root as the last step, when both fields and the final buttons are already in
    // the tree.
    lorvix::LxItemValueOpsInstall(root_);
  }
  MenuItem* r_ = nullptr;
  MenuItem* n_ = nullptr;
};

// The first two words open the dialog, each expression then fills one field, and filling the last
// one accepts the dialog. The callback therefore runs once without OK being typed.
TEST_F(CalcDialog, ExpressionTakesTheNumbersPlace) {
  lorvix::LxTtyProcessLine("cre poi $2.111**3$ $8/2$");
  ASSERT_EQ(gAccepted, std::vector<std::string>{"Cre+Poi+Acc"});
  EXPECT_EQ(r_->data->valueText.value_or(""), "9.407293631");
  EXPECT_EQ(n_->data->valueText.value_or(""), "4");
}

TEST_F(CalcDialog, FailedExpressionDropsTheRestOfTheLine) {
  // If the 7 were kept it would land in the first field, which was meant for the failed
  // expression. The dialog stays open at that field, still without a value, so the user can type
  // it again.
  lorvix::LxTtyProcessLine("cre poi $zz+1$ 7");
  EXPECT_EQ(Err(), "syntax error\nzz is undefined\n");
  EXPECT_TRUE(gAccepted.empty());
  EXPECT_EQ(lorvix::LxTtyCurrentNode(), r_);
  EXPECT_FALSE(r_->data->valueText.has_value());
  // The name is still in the table from the failed line, so it can be shown. The show statement
  // gives no token, and 1.5 is what the waiting field receives.
  lorvix::LxTtyProcessLine("$? zz$ 1.5 2");
  EXPECT_EQ(Out().find("  zz is undefined\n") != std::string::npos, true);
  EXPECT_EQ(r_->data->valueText.value_or(""), "1.5");
}

TEST_F(CalcDialog, PromptDefaultIsTheVariableDefault) {
  r_->defaults = {"2.5"};
  // The line stops at the first field, whose default then appears in the prompt. In the next line
  // the name default stands for that 2.5, so the field gets 5, and the 3 fills the second field
  // and completes the dialog.
  lorvix::LxTtyProcessLine("cre poi");
  ASSERT_EQ(lorvix::LxTtyCurrentNode(), r_);
  EXPECT_EQ(lorvix::LxTtyPrompt(), "R? /2.5/");
  lorvix::LxTtyProcessLine("$default*2$ 3");
  ASSERT_EQ(gAccepted, std::vector<std::string>{"Cre+Poi+Acc"});
  EXPECT_EQ(r_->data->valueText.value_or(""), "5");
}

// The expression is queued as a token of its own, with its source kept behind a % as a comment,
// followed by the number that takes its place. The result alone would not tell how it was typed.
TEST_F(CalcDialog, SplitLineQueuesTheCommentThenTheNumber) {
  lorvix::LxTtySplitLine("$1e10$");
  ASSERT_EQ(lorvix::tty.queue.size(), 2u);
  EXPECT_EQ(lorvix::tty.queue[0].kind, lorvix::kTokExpr);
  EXPECT_EQ(lorvix::tty.queue[0].raw.value_or(""), "% $1e10$");
  EXPECT_EQ(lorvix::tty.queue[1].kind, lorvix::kTokReal);
  EXPECT_EQ(lorvix::tty.queue[1].rval, 1e10);
}

}  // namespace
