// The general help texts of line mode: what may be typed at any prompt, and
// the four topics of the Help menu's Line Mode entries (commands, defaults,
// selecting, other facilities).  Every text starts with a heading line and
// ends with a dashed line, and is shown at level 100.
#include <span>

#include "lorvix/start/lorvix.h"
#include "lorvix/tty/tty.h"
#include "lorvix/tty/ttyutil.h"

namespace lorvix {
namespace {

using ttyutil::HelpClosing;
using ttyutil::HelpHeading;
using ttyutil::HelpLine;

constexpr const char* kGeneral[] = {
    "Type the name of an alternative, or a value, at the prompt.  Several",
    "inputs may be given on one line, separated by blanks.",
    "",
    "?        lists what may be typed at the prompt; text? lists the",
    "         alternatives that match or start with text.",
    "??       gives help on the current input; text?? on the alternatives",
    "         that match text.",
    ":        accepts the default value shown between slashes: /Default/.",
    ";        accepts default values until none is left.",
    "..       aborts the command and returns to the top command level.",
    "@ file   reads commands from a command input file.",
    "",
    "The Line Mode entries of the Help menu tell more."};

constexpr const char* kCommands[] = {
    "#        starts a new command inside an unfinished one; the unfinished",
    "         command goes on when the new one is complete.",
    "-?       shows the command typed so far.",
    "LOOP     keeps the current command level: every command given at it is",
    "         complete on its own, until END is typed.",
    "END      ends the LOOP in effect at the current command level.",
    "..       aborts the command (and every LOOP in effect) and returns to",
    "         the top command level.",
    "<<<      aborts the current input back to the nearest LOOP level.",
    "Ctrl+C   ends the program at once."};

constexpr const char* kDefaults[] = {
    "A default value is shown between slashes after the prompt: /Default/.",
    ":        accepts one default value; an empty line typed at the terminal",
    "         does the same (in a command input file it is ignored).",
    ";        accepts default values until none is left or the command is",
    "         complete.",
    "In programming mode the variable default holds the default value when",
    "it is a number, e.g. $default*2$."};

constexpr const char* kSelecting[] = {
    "An alternative is selected by typing its name.  A name may be",
    "abbreviated, each part up to a hyphen on its own (COM-IN for",
    "COMMAND-INPUT-FILE), as long as the abbreviation is unique; an exact",
    "name always wins.",
    "Wildcards: * matches any sequence of characters, & one character.",
    "text?    lists the alternatives that match or start with text.",
    "text??   gives the help of the alternatives that match text."};

constexpr const char* kOther[] = {
    "!command runs an operating-system command.",
    "%        starts a comment: the rest of the line goes to the journal.",
    "$...$    programming mode: an expression between $ signs is",
    "         calculated and its result used as typed input.",
    "\\        at the end of a line continues the input on the next line."};

struct Page {
  const char* title;
  std::span<const char* const> lines;
};

constexpr Page kPages[] = {
    {"Line mode", kGeneral},
    {"Line mode - Manipulation of commands", kCommands},
    {"Line mode - Default values", kDefaults},
    {"Line mode selection", kSelecting},
    {"Line mode - Special facilities", kOther},
};

}  // namespace

void LxTtyHelpLineMode(int page) {
  if (page < 0 || page >= static_cast<int>(std::size(kPages))) page = 0;
  const Page& p = kPages[page];
  std::string text = HelpHeading(p.title);
  for (const char* line : p.lines) text += *line != '\0' ? HelpLine(line) : std::string("\n");
  text += HelpClosing();
  LxMsgAppend(text);
  LxMsgFlush(100, 0);
}

}  // namespace lorvix
