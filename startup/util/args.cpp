// Start-up arguments: the known-argument table, the given-argument list,
// the line parser, the argument file and the queries.
//
// Invariants:
//   * the given-argument list holds at most kArgMaxGiven entries, in the
//     order first given; names are unique ignoring case;
//   * a known argument is stored under the table's full name with the
//     row's kind, a free one under the name as typed with kind 4 (or 5 for
//     ArgSetInt);
//   * the pending message is empty except between the detection of an
//     error and its echo.
#include "startup/util/args.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <new>
#include <vector>

#include "platform/sys/sys.h"
#include "startup/text/txtconv.h"
#include "startup/text/strlib.h"
#include "startup/util/utilstate.h"

namespace utilka {
namespace {

struct KnownRow {
  const char* name;
  bool negatable;
  ArgKind kind;
  std::vector<const char*> values;  // keyword rows: allowed values, integer = index
};

const std::array<KnownRow, kArgKnownRows>& Table() {
  using K = ArgKind;
  static const std::array<KnownRow, kArgKnownRows> rows = {{
      {"EXECUTABLE", false, K::FileName, {}},
      {"HEADER", true, K::Keyword, {"NONE", "SHORT"}},
      {"PREFIX", false, K::FileName, {}},
      {"NAME", false, K::FileName, {}},
      {"STATUS", false, K::Keyword, {"OLD", "NEW", "UNKNOWN"}},
      {"ARGFILE", true, K::FileName, {}},
      {"INTERFACE", false, K::Keyword, {"LINE", "WINDOWS", "PICK", "COMMAND"}},
      {"COMPANY-NAME", true, K::Text, {}},
      {"DISPLAY-DEVICE", false, K::Keyword,
       {"3279", "APOLLO", "CDC-721", "DUMMY", "EGA", "SVGA-600x800", "SVGA-1024x768",
        "TDV-2200", "TPAZ-MONO", "TPAZ-COLOUR", "TX4014-15-16-54", "TX4105",
        "TX4107-09-13-15", "VT125", "VT240", "VT340", "VGA", "WESTWARD-3219",
        "WESTWARD-3220", "X-WINDOW"}},
      {"DISPLAY-COLOUR", false, K::Keyword, {"ON", "OFF"}},
      {"PLOT-COLOUR", false, K::Keyword, {"ON", "OFF", "GREYSCALE"}},
      {"PLOT-FORMAT", false, K::Keyword,
       {"CGM-BINARY", "HPGL-2", "HPGL-7470", "HPGL-7550", "LN03-PLUS", "PDF", "PNG", "POSTSCRIPT",
        "QUELM-NEUTRAL", "SVG", "WINDOWS-PRINTER"}},
      {"PLOT-PAGE-SIZE", false, K::Keyword, {"A0", "A1", "A2", "A3", "A4", "A5"}},
      {"PLOT-ORIENTATION", false, K::Keyword, {"PORTRAIT", "LANDSCAPE"}},
      {"READ-SUPERELEMENT", true, K::Integer, {}},
      {"WRITE-SUPERELEMENT", true, K::Integer, {}},
      {"COMMAND-FILE", true, K::FileName, {}},
      {"FORCED-EXIT", true, K::Switch, {}},
      {"MENUFILE", true, K::FileName, {}},
      {"HELPFILE", true, K::FileName, {}},
      {"ARGINFO", true, K::Keyword, {"NONE", "ERROR", "ALL"}},
      {"STRUCTURE-TYPE", false, K::Text, {}},
      {"EYEDIR-X", false, K::Real, {}},
      {"EYEDIR-Y", false, K::Real, {}},
      {"EYEDIR-Z", false, K::Real, {}},
      {"PROGRAM", true, K::Text, {}},
      {"VERSION", true, K::Text, {}},
      {"MODE", true, K::Text, {}},
      {"PARENT-NETADDR", false, K::Integer, {}},
      {"PARENT-NODE", false, K::Text, {}},
      {"NETDEBUG", true, K::Switch, {}},
      {"WINDOW-SIZE", false, K::Integer, {}},
      {"PRINT-FORMFEED", false, K::Keyword, {"ASCII", "CARRIAGE-CONTROL"}},
      {"INPUT-FILE", true, K::FileName, {}},
  }};
  return rows;
}

constexpr int kRowArgInfo = 21;
constexpr int kRowInterface = 7;
constexpr int kRowExecutable = 1;

ArgState& St() { return argState; }

// Build the matching list on first use.
void ArgTableInit() {
  ArgState& s = St();
  if (s.initialised) return;
  const auto& rows = Table();
  for (int i = 0; i < kArgKnownRows; ++i) {
    s.matchNames.emplace_back(rows[i].name);
    s.matchRow.push_back(i + 1);
  }
  for (int i = 0; i < kArgKnownRows; ++i) {
    if (!rows[i].negatable) continue;
    s.matchNames.push_back(std::string("NO") + rows[i].name);
    s.matchRow.push_back(i + 1);
  }
  s.givenPos.fill(-1);
  s.initialised = true;
}

// Set the pending message, cut to what it may hold.  A cut message keeps
// its line end, so that the next echo starts on a line of its own.
void SetPending(std::string msg) {
  constexpr auto kMax = static_cast<std::size_t>(kArgMessageMax);
  if (msg.size() > kMax) {
    const bool lineEnd = msg.back() == '\n';
    msg.resize(lineEnd ? kMax - 1 : kMax);
    if (lineEnd) msg.push_back('\n');
  }
  St().pending = std::move(msg);
}

void Print(const std::string& text) {
  std::fputs(text.c_str(), stdout);
  std::fflush(stdout);
}

// Echo the pending message at level ERROR or ALL, then clear it.
void ArgEchoPending() {
  ArgState& s = St();
  if (!s.pending.empty() && (s.level == 1 || s.level == 2)) Print("Cmd.Line: " + s.pending);
  s.pending.clear();
}

bool EqualNoCase(std::string_view a, std::string_view b) {
  return strlib::TxtEqualNoCase(a, b) != 0;
}

// The abbreviation match of a typed name among names: index, -1
// ambiguous, -2 none.
int Match(const strlib::TxtArray& names, std::string_view input) {
  return strlib::TxtArrayMatch(names, static_cast<int>(names.size()), input);
}

// Match of a name against the matching list: index, -1 ambiguous, -2 none.
int ArgFindKnown(std::string_view name) { return Match(St().matchNames, name); }

// Match of an asked name against the given names.
int FindGiven(std::string_view name) {
  strlib::TxtArray names;
  names.reserve(St().given.size());
  for (const auto& g : St().given) names.emplace_back(g.name);
  return Match(names, name);
}

// The entry asked for, with the query status: 0 found, 1 not given, 2
// ambiguous.
const GivenArg* Lookup(const char* name, int& status) {
  status = 1;
  if (name == nullptr || St().given.empty()) return nullptr;
  int k = FindGiven(name);
  if (k == -1) {
    status = 2;
    return nullptr;
  }
  if (k < 0) return nullptr;
  status = 0;
  return &St().given[static_cast<std::size_t>(k)];
}

bool IsWhite(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// A whole number in a message or an argument name.
std::string Number(std::int32_t n) { return strlib::TxtFromInt(n).value_or(std::string()); }

}  // namespace

// ---- storing ---------------------------------------------------------------

int ArgAddGiven(const char* name, int kind, std::int32_t ivalue, double rvalue,
                const char* text) {
  try {
    ArgState& s = St();
    std::string_view nm = name != nullptr ? name : "";
    std::size_t pos = 0;
    for (; pos < s.given.size(); ++pos)
      if (EqualNoCase(s.given[pos].name, nm)) break;
    if (pos == s.given.size()) {
      if (s.given.size() >= static_cast<std::size_t>(kArgMaxGiven)) {
        SetPending("Too many command line arguments. Max " + Number(kArgMaxGiven) +
                   " allowed.\n");
        return -2;
      }
      s.given.push_back(GivenArg{std::string(nm), 0, 0, 0.0, std::nullopt});
    } else if (!s.replace) {
      return static_cast<int>(pos);
    }
    GivenArg& g = s.given[pos];
    g.kind = kind;
    g.ivalue = ivalue;
    g.rvalue = rvalue;
    g.text = text != nullptr ? std::optional<std::string>(text) : std::nullopt;
    if (s.level == 2)
      Print("     /" + g.name + " = " + (g.text ? *g.text + "\n" : "(Not specified)\n"));
    return static_cast<int>(pos);
  } catch (const std::bad_alloc&) {
    return -99;
  }
}

int SetKnownArg(int row, int negated, const char* value) {
  try {
    ArgTableInit();
    ArgState& s = St();
    if (row < 1 || row > kArgKnownRows) {
      SetPending("SetKnownArg called with illegal index: " + Number(row) + "\n");
      return -1;
    }
    const KnownRow& r = Table()[static_cast<std::size_t>(row - 1)];
    const std::string nm = r.name;
    if (negated != 0 && !r.negatable) {
      SetPending("Negation (/NO" + nm + ") of /" + nm + " is not allowed.\n");
      return -1;
    }
    std::int32_t iv = 0;
    double rv = 0.0;
    std::optional<std::string> text;
    switch (r.kind) {
      case ArgKind::Switch:
        text = negated != 0 ? "OFF" : "ON";
        iv = negated != 0 ? 0 : 1;
        break;
      case ArgKind::Keyword:
        if (negated != 0) {
          text = r.values.front();
          break;
        }
        if (value == nullptr) {
          SetPending("/" + nm + " must have a value.\n");
          return -1;
        } else {
          strlib::TxtArray vals(r.values.begin(), r.values.end());
          int k = Match(vals, value);
          if (k == -1) return -1;  // fits several values: ignored without a message
          if (k >= 0) {
            text = *vals[static_cast<std::size_t>(k)];
            iv = k;
          } else {
            text = value;
            iv = -1;
          }
        }
        break;
      case ArgKind::FileName:
      case ArgKind::Text:
        if (negated == 0 && value != nullptr) text = value;
        break;
      case ArgKind::Integer:
        if (negated != 0) break;
        if (value == nullptr || strlib::TxtToInt(value, iv) == 0) {
          SetPending(value == nullptr ? "/" + nm + " must have an integer value.\n"
                                      : "/" + nm + "(=" + value + ") must have an integer value.\n");
          return -1;
        }
        text = value;
        break;
      case ArgKind::Real:
        if (negated != 0) break;
        if (value == nullptr || strlib::TxtToReal(value, rv) == 0) {
          SetPending(value == nullptr
                         ? "/" + nm + " must have a numerical value.\n"
                         : "/" + nm + "(=" + value + ") must have a numerical value.\n");
          return -1;
        }
        text = value;
        break;
      default:
        SetPending("Illegal argument type for: /" + nm + "\n");
        return -1;
    }
    int pos = ArgAddGiven(r.name, static_cast<int>(r.kind), iv, rv,
                          text ? text->c_str() : nullptr);
    if (pos < 0) return pos;
    s.givenPos[static_cast<std::size_t>(row - 1)] = pos;
    if (row == kRowArgInfo) s.level = s.given[static_cast<std::size_t>(pos)].ivalue;
    return 0;
  } catch (const std::bad_alloc&) {
    return -99;
  }
}

int ArgSetByName(const char* name, const char* value) {
  if (name == nullptr) return 0;
  try {
    ArgTableInit();
    ArgState& s = St();
    int k = ArgFindKnown(name);
    if (k == -2 && (name[0] == 'N' || name[0] == 'n') && (name[1] == 'O' || name[1] == 'o')) {
      // "NO" + a name that may not be negated: let SetKnownArg refuse it.
      const strlib::TxtArray plain(s.matchNames.begin(), s.matchNames.begin() + kArgKnownRows);
      const int p = Match(plain, name + 2);
      if (p >= 0) return SetKnownArg(p + 1, 1, value);
      if (p == -1) k = -1;
    }
    if (k == -1) {
      SetPending(std::string("Ambiguous match: /") + name + " has been ignored.\n");
      return -1;
    }
    if (k >= 0) {
      const int row = s.matchRow[static_cast<std::size_t>(k)];
      return SetKnownArg(row, k >= kArgKnownRows ? 1 : 0, value);
    }
    int pos = ArgAddGiven(name, static_cast<int>(ArgKind::Text), 0, 0.0, value);
    return pos < 0 ? pos : 0;
  } catch (const std::bad_alloc&) {
    return -99;
  }
}

int ArgSetInt(const char* name, std::int32_t value) {
  return ArgAddGiven(name, static_cast<int>(ArgKind::Integer), value, 0.0, nullptr);
}

// ---- parsing -------------------------------------------------------------

int ArgParseLine(const char* line) {
  try {
    ArgTableInit();
    ArgState& s = St();
    s.pending.clear();
    if (line == nullptr) return -1;
    const std::string_view l(line);
    std::size_t i = 0;
    while (i < l.size() && IsWhite(l[i])) ++i;
    if (i == l.size()) return -1;

    int errors = 0;
    auto endOfWord = [&](std::size_t p) {
      while (p < l.size() && !IsWhite(l[p])) ++p;
      return p;
    };
    while (true) {
      while (i < l.size() && IsWhite(l[i])) ++i;
      if (i >= l.size()) break;

      if (l.size() - i >= 2 && l[i] == '-' && (l[i + 1] == 'L' || l[i + 1] == 'l')) {
        const std::size_t end = endOfWord(i);
        const std::string_view word = l.substr(i, end - i);
        std::size_t n = 2;
        if (word.size() >= 5 && EqualNoCase(word.substr(0, 5), "-LINE")) n = 5;
        if (word.size() == n) {
          SetKnownArg(kRowInterface, 0, "LINE");
        } else {
          SetPending(std::string(word.substr(0, n)) + " must stand by itself.\n");
        }
        if (!s.pending.empty()) {
          ++errors;
          ArgEchoPending();
        }
        i = end;
        continue;
      }

      if (l[i] != '/') {
        std::size_t end = i;
        while (end < l.size() && !IsWhite(l[end]) && l[end] != '/') ++end;
        ++s.positional;
        if (s.positional <= 3) {
          const std::string nm = "ARG" + Number(s.positional);
          const std::string word(l.substr(i, end - i));
          ArgAddGiven(nm.c_str(), static_cast<int>(ArgKind::Text), 0, 0.0, word.c_str());
          if (!s.pending.empty()) {
            ++errors;
            ArgEchoPending();
          }
        }
        i = end;
        continue;
      }

      ++i;  // past "/"
      std::size_t end = i;
      while (end < l.size() && !IsWhite(l[end]) && l[end] != '=' && l[end] != '/') ++end;
      if (end == i) {
        SetPending("Missing command line argument after / \n");
        ++errors;
        ArgEchoPending();
        continue;
      }
      const std::string name(l.substr(i, end - i));
      i = end;
      while (i < l.size() && IsWhite(l[i])) ++i;
      std::optional<std::string> value;
      if (i < l.size() && l[i] == '=') {
        ++i;
        while (i < l.size() && IsWhite(l[i])) ++i;
        if (i >= l.size()) {
          SetPending("Missing value after /" + name + "= \n");
          ++errors;
          ArgEchoPending();
          break;
        }
        if (l[i] == '"' || l[i] == '\'') {
          const char q = l[i++];
          std::size_t close = l.find(q, i);
          if (close == std::string_view::npos) close = l.size();
          value = std::string(l.substr(i, close - i));
          i = close < l.size() ? close + 1 : close;
        } else {
          std::size_t vend = i;
          while (vend < l.size() && !IsWhite(l[vend]) && l[vend] != '/') ++vend;
          value = std::string(l.substr(i, vend - i));
          i = vend;
        }
      }
      const int rc = ArgSetByName(name.c_str(), value ? value->c_str() : nullptr);
      if (rc == -99) return -99;
      if (!s.pending.empty()) {
        ++errors;
        ArgEchoPending();
      }
    }
    return errors;
  } catch (const std::bad_alloc&) {
    return -99;
  }
}

int ArgParseList(int count, const char* const* words) {
  try {
    std::string line;
    for (int k = 0; k < count && words != nullptr; ++k) {
      if (words[k] == nullptr) continue;
      line += words[k];
      line += ' ';
    }
    return ArgParseLine(line.c_str());
  } catch (const std::bad_alloc&) {
    return -99;
  }
}

int ArgParseCommandLine(const char* program, int count, const char* const* words) {
  std::string joined;
  try {
    ArgTableInit();
    ArgState& s = St();
    s.cmdLine = " ";
    for (int k = 0; k < count && words != nullptr; ++k) {
      s.cmdLine += ' ';
      if (words[k] != nullptr) s.cmdLine += words[k];
    }
    if (count >= 1 && words != nullptr && words[0] != nullptr)
      SetKnownArg(kRowExecutable, 0, words[0]);
    for (int k = 1; k < count && words != nullptr; ++k) {
      if (words[k] == nullptr) continue;
      joined += words[k];
      joined += ' ';
    }
  } catch (const std::bad_alloc&) {
    Print("OUT OF MEMORY\n");
    return -99;
  }
  int errors = ArgParseLine(joined.c_str());
  if (errors == -99) return -99;
  if (errors < 0) errors = 0;
  if (errors > 0) {
    SetPending(errors == 1 ? std::string("1 error in parsing of command line arguments.\n")
                           : Number(errors) + " errors in parsing of command line arguments.\n");
    ArgEchoPending();
  }
  if (program != nullptr) {
    const int fileErrors = ArgReadFile(program);
    if (fileErrors == -99) return -99;
    if (fileErrors > 0) errors += fileErrors;
  }
  return errors;
}

int ArgReadFile(const char* program) {
  try {
    ArgTableInit();
    ArgState& s = St();
    int status = 0;
    const std::optional<std::string> path = ArgGetText("ARGFILE", status);
    if (status == -99) return -99;
    if (status != 0 || !path) return -1;
    // A directory opens as a stream but is no file to read arguments from.
    std::ifstream in(*path);
    if (!in || platform::sys::IsDirectory(*path)) {
      if (s.level == 2) Print("Arg. file :  " + *path + " not found\n");
      return -1;
    }
    if (s.level == 2) Print("Reading arg. file:  " + *path + " \n");

    s.replace = false;
    const std::string_view prog = program != nullptr ? program : "";
    int errors = 0;
    bool use = false;
    std::string raw;
    while (std::getline(in, raw)) {
      if (!raw.empty() && raw.back() == '\r') raw.pop_back();
      // A long line is read as pieces of at most 255 characters.
      for (std::size_t start = 0; start < raw.size(); start += 255) {
        std::string_view piece = std::string_view(raw).substr(start, 255);
        std::size_t b = 0;
        while (b < piece.size() && IsWhite(piece[b])) ++b;
        piece.remove_prefix(b);
        if (!piece.empty() && piece[0] == '[') {
          std::size_t close = piece.find(']');
          const std::string_view sect =
              piece.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1);
          use = EqualNoCase(sect, prog) || EqualNoCase(sect, "QUELM");
          continue;
        }
        if (!use || piece.empty()) continue;
        std::string line(piece);
        if (line[0] != '/') line.insert(line.begin(), '/');
        const int e = ArgParseLine(line.c_str());
        if (e == -99) {
          s.replace = true;
          return -99;
        }
        if (e > 0) {
          errors += e;
          SetPending("Cannot interpret: " + line + "\n");
          ArgEchoPending();
        }
      }
    }
    s.replace = true;
    return errors;
  } catch (const std::bad_alloc&) {
    St().replace = true;
    return -99;
  }
}

// ---- queries ---------------------------------------------------------------

int ArgIsGiven(const char* name) {
  try {
    int status = 0;
    return Lookup(name, status) != nullptr ? 1 : 0;
  } catch (const std::bad_alloc&) {
    return -99;
  }
}

std::optional<std::string> ArgGetText(const char* name, int& status) {
  try {
    const GivenArg* g = Lookup(name, status);
    if (g == nullptr) return std::nullopt;
    if (!g->text) {
      status = 1;
      return std::nullopt;
    }
    return g->text;
  } catch (const std::bad_alloc&) {
    status = -99;
    return std::nullopt;
  }
}

std::int32_t ArgGetInt(const char* name, int& status) {
  try {
    const GivenArg* g = Lookup(name, status);
    if (g == nullptr) return 0;
    // Integers, keyword positions and switch states are kept as numbers.
    if (g->kind == static_cast<int>(ArgKind::Integer) ||
        g->kind == static_cast<int>(ArgKind::Keyword) ||
        g->kind == static_cast<int>(ArgKind::Switch))
      return g->ivalue;
    if (!g->text) {
      status = 1;
      return 0;
    }
    std::int32_t v = 0;
    if (strlib::TxtToInt(*g->text, v) == 0) {
      status = -1;
      return 0;
    }
    return v;
  } catch (const std::bad_alloc&) {
    status = -99;
    return 0;
  }
}

double ArgGetReal(const char* name, int& status) {
  try {
    const GivenArg* g = Lookup(name, status);
    if (g == nullptr) return 0.0;
    if (g->kind == static_cast<int>(ArgKind::Integer)) return g->ivalue;
    if (g->kind == static_cast<int>(ArgKind::Real)) return g->rvalue;
    if (!g->text) {
      status = 1;
      return 0.0;
    }
    double v = 0.0;
    if (strlib::TxtToReal(*g->text, v) == 0) {
      status = -1;
      return 0.0;
    }
    return v;
  } catch (const std::bad_alloc&) {
    status = -99;
    return 0.0;
  }
}

float ArgGetRealSingle(const char* name, int& status) {
  return static_cast<float>(ArgGetReal(name, status));
}

std::string ArgGetCmdLine() { return St().cmdLine; }

void ArgGetTextF(std::string_view name, std::span<char> value, int& status) {
  std::fill(value.begin(), value.end(), ' ');
  const std::optional<std::string> nm = strlib::TxtFromFixed(name);
  if (!nm) {
    status = -99;
    return;
  }
  const std::optional<std::string> v = ArgGetText(nm->c_str(), status);
  if (status != 0 || !v) return;
  if (strlib::TxtToFixed(*v, value) != 0) status = -4;
}

void ArgGetIntF(std::string_view name, std::int32_t& value, int& status) {
  const std::optional<std::string> nm = strlib::TxtFromFixed(name);
  if (!nm) {
    status = -99;
    return;
  }
  value = ArgGetInt(nm->c_str(), status);
}

void ArgGetRealF(std::string_view name, float& value, int& status) {
  const std::optional<std::string> nm = strlib::TxtFromFixed(name);
  if (!nm) {
    status = -99;
    value = 0.0F;
    return;
  }
  value = ArgGetRealSingle(nm->c_str(), status);
  if (status == -99) value = 0.0F;
}

void ArgGetCmdLineF(std::span<char> text) { strlib::TxtToFixed(St().cmdLine, text); }

void ArgResetForTest() { St() = ArgState{}; }

}  // namespace utilka
