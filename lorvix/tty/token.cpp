// The line-mode scanner: cuts an input line into tokens.  A system command
// ("!") and a programming-mode expression ("$...$") act while the line is
// split, before the earlier tokens of the same line take effect.
#include <cctype>

#include "startup/registry/invoka.h"
#include "startup/text/strlib.h"
#include "lorvix/start/lorvix.h"
#include "lorvix/tty/tty.h"

namespace lorvix {
namespace {

bool White(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The cast matters because plain char may be signed, and isalnum is undefined for negative values
// other than EOF, as bytes above 127 would then be.
bool NameChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '-';
}

// The first character must be a letter or digit; "_" and "-" count only after it. "A-1" passes,
// "_A" does not.
bool IsName(std::string_view w) {
  if (w.empty() || std::isalnum(static_cast<unsigned char>(w.front())) == 0) return false;
  for (char c : w.substr(1)) {
    if (!NameChar(c)) return false;
  }
  return true;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
  return strlib::TxtEqualNoCase(a, b) != 0;
}

// ival and rval stay 0 here; Word fills them in afterwards for numbers.
LxTtyToken Make(int kind, std::optional<std::string> value, std::optional<std::string> raw) {
  LxTtyToken t;
  t.kind = kind;
  t.value = std::move(value);
  t.raw = std::move(raw);
  return t;
}

// A quoted string from the opening quote at `pos`.
LxTtyToken QuotedString(std::string_view line, std::size_t& pos) {
  const std::size_t start = pos;
  std::string value;
  std::size_t i = pos + 1;
  for (;;) {
    if (i >= line.size()) {
      // No closing quote: the rest of the line is the string.
      std::string rest(line.substr(start));
      while (!rest.empty() && (rest.back() == '\n' || rest.back() == '\r')) rest.pop_back();
      // rest still begins with the opening quote, since start was taken before it was skipped. The
      // token's raw text gets the missing quote appended, so 'ab is recorded as 'ab' and scans as
      // a closed string.
      LxMsgAppend("Warning: Added missing ' at end of: " + rest + "\n");
      LxMsgFlush(101, 0);
      while (!value.empty() && (value.back() == '\n' || value.back() == '\r')) value.pop_back();
      pos = line.size();
      if (value.empty()) value = " ";
      return Make(kTokString, value, rest + "'");
    }
    if (line[i] == '\'') {
      // A doubled quote stands for one quote and does not end the string: 'it''s' has the value
      // it's, while raw keeps both quotes.
      if (i + 1 < line.size() && line[i + 1] == '\'') {
        value += '\'';
        i += 2;
        continue;
      }
      ++i;
      break;
    }
    value += line[i++];
  }
  pos = i;
  if (value.empty()) value = " ";
  return Make(kTokString, value, std::string(line.substr(start, i - start)));
}

// pos must be at a non-blank character, so the word is never empty and front() and back() are
// valid. Delimiters inside a word do not split it: "A:B" is one word.
LxTtyToken Word(std::string_view line, std::size_t& pos) {
  std::size_t end = pos;
  while (end < line.size() && !White(line[end])) ++end;
  std::string_view w = line.substr(pos, end - pos);
  // A ")" that ends a word is the next token.
  while (w.size() > 1 && w.back() == ')') w.remove_suffix(1);
  const std::string word(w);
  // Advances by the length left after the ")" were cut: "5))" moves pos by one, and each ")"
  // becomes a token of its own.
  auto done = [&](int kind, std::optional<std::string> value) {
    pos += word.size();
    return Make(kind, std::move(value), word);
  };
  if (word == "..") return done(kTokUp, std::nullopt);
  if (word == "<<<") return done(kTokAbort, std::nullopt);
  // Matched in any case but recorded in capitals; pos still moves by the typed length.
  if (EqualNoCase(word, "LOOP")) {
    pos += word.size();
    return Make(kTokLoop, std::nullopt, std::string("LOOP"));
  }
  if (EqualNoCase(word, "END")) {
    pos += word.size();
    return Make(kTokEndLoop, std::nullopt, std::string("END"));
  }
  if (word.size() >= 2 && word.ends_with("??")) {
    std::optional<std::string> v;
    if (word.size() > 2) v = word.substr(0, word.size() - 2);
    return done(kTokHelp, v);
  }
  // These whole words go before the general tests below, where "-?" would be a query for "-" and
  // "@.." would split into "@" and "..".
  if (word == "-?") return done(kTokShowPending, std::nullopt);
  if (word == "@?") return done(kTokFileQuery, std::nullopt);
  if (word == "@..") return done(kTokFileClose, std::nullopt);
  // "DR?" and "?DR" both give the value "DR"; "?" alone gives none.
  if (word.front() == '?' || word.back() == '?') {
    std::optional<std::string> v;
    if (word.size() > 1) {
      v = word.back() == '?' ? word.substr(0, word.size() - 1) : word.substr(1);
    }
    return done(kTokQuery, v);
  }
  if (word.front() == '#' || word.front() == '@') {
    // Glued to the following word: two tokens.
    pos += 1;
    return Make(word.front() == '#' ? kTokHash : kTokFile, std::nullopt,
                std::string(1, word.front()));
  }
  std::int32_t iv = 0;
  double rv = 0.0;
  // Tried before the real conversion, so a whole number gets the integer kind; "12" sets both ival
  // 12 and rval 12.0. A real leaves ival at 0.
  if (strlib::TxtToInt(word, iv) != 0) {
    LxTtyToken t = done(kTokInt, word);
    t.ival = iv;
    t.rval = iv;
    return t;
  }
  if (strlib::TxtToReal(word, rv) != 0) {
    LxTtyToken t = done(kTokReal, word);
    t.rval = rv;
    return t;
  }
  return done(IsName(word) ? kTokName : kTokWord, word);
}

}  // namespace

// At the line end the default token, of kind kTokEnd, is returned. Every other path moves pos
// forward, which LxTtySplitLine needs for its loop to finish.
LxTtyToken LxTtyNextToken(std::string_view line, std::size_t& pos) {
  while (pos < line.size() && White(line[pos])) ++pos;
  if (pos >= line.size()) return LxTtyToken{};
  const char c = line[pos];
  switch (c) {
    case '$': {
      // Without a second "$" the expression takes the rest of the line, and raw then has no
      // closing "$" either.
      const std::size_t close = line.find('$', pos + 1);
      const std::size_t end = close == std::string_view::npos ? line.size() : close;
      std::string expr(line.substr(pos + 1, end - pos - 1));
      std::string raw(line.substr(pos, (close == std::string_view::npos ? end : end + 1) - pos));
      pos = close == std::string_view::npos ? line.size() : close + 1;
      return Make(kTokExpr, expr, raw);
    }
    case '%': {
      // The comment runs to the line end, which is white space and no part
      // of it (a command file's line ends in a carriage return here), so that
      // a journalled comment replays as the same line.
      std::string rest(line.substr(pos));
      pos = line.size();
      while (!rest.empty() && (rest.back() == '\n' || rest.back() == '\r')) rest.pop_back();
      return Make(kTokComment, std::nullopt, rest);
    }
    case '\'':
      return QuotedString(line, pos);
    case '!': {
      std::string rest(line.substr(pos + 1));
      pos = line.size();
      while (!rest.empty() && (rest.back() == '\n' || rest.back() == '\r')) rest.pop_back();
      // The command runs during the scan itself, so merely fetching this token has the effect. A
      // blank command is not run but still yields a token.
      if (strlib::TxtIsBlank(rest) == 0) invoka::InvokaSystem(rest, 0);
      return Make(kTokSystem, rest, "!" + rest);
    }
    case '(':
    case ')':
      ++pos;
      return Make(c == '(' ? kTokOpen : kTokClose, std::string(1, c), std::string(1, c));
    case ':':
    case ';':
      ++pos;
      return Make(c == ':' ? kTokColon : kTokSemicolon, std::nullopt, std::nullopt);
    default:
      return Word(line, pos);
  }
}

void LxTtySplitLine(std::string_view line) {
  std::size_t pos = 0;
  bool any = false;
  for (;;) {
    LxTtyToken t = LxTtyNextToken(line, pos);
    if (t.kind == kTokEnd) break;
    // Set before the kinds are told apart, so a line holding only a system command, or an
    // expression without results, does not count as empty and takes no default.
    any = true;
    if (t.kind == kTokSystem) continue;
    if (t.kind == kTokExpr) {
      std::string text = t.value.value_or("");
      // The copy keeps the kind kTokExpr; only its raw text becomes a comment, "$1+2$" giving "%
      // $1+2$". It is queued before the run, so it stays there even if the expression fails.
      LxTtyToken comment = t;
      comment.raw = "% " + t.raw.value_or("");
      tty.queue.push_back(comment);
      for (char& ch : text) {
        if (ch == '\r') ch = '\n';
      }
      // The text handed over always ends in a newline; an empty "$$" is run as a single newline.
      if (text.empty() || text.back() != '\n') text += '\n';
      std::vector<LxTtyToken> results;
      // Tokens queued earlier from this line remain; the return skips the rest of the line and the
      // default below.
      if (!LxCalcRun(text, results)) {
        tty.exprAbandoned = true;
        return;
      }
      // The results take the expression's place in the order: "A $1+2$ B" queues A, the comment,
      // the results, then B.
      for (LxTtyToken& r : results) tty.queue.push_back(std::move(r));
      continue;
    }
    tty.queue.push_back(std::move(t));
  }
  // A line with no token: typed, it takes one default; from a file, nothing.
  if (!any && !tty.readingFromFile) {
    LxTtyToken colon;
    colon.kind = kTokColon;
    tty.queue.push_back(colon);
  }
}

}  // namespace lorvix
