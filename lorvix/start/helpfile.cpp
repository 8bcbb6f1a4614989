// The help file: keyed topics read once on first use and shown through the
// message list in the help-text layout.
//
// A topic is shown line by line.  The section mode starts off at every
// topic and is changed by the "..ONLY" directives; a text line, a heading or
// a sub-heading is shown when the section mode allows it for the requester
// (line mode only for requester 1, window mode only for requester 0).
// Lines are read whole, however long, so that no piece of a long line can
// be taken for a directive or a new key.
#include <fstream>

#include "platform/sys/sys.h"
#include "lorvix/menu/menu.h"
#include "lorvix/start/lorvix.h"
#include "lorvix/tty/ttyutil.h"

namespace lorvix {
namespace {

constexpr std::string_view kKeyMark = "..KEY..";
constexpr std::size_t kRuleEnd = ttyutil::kHelpWidth;  // the length of a bare rule

std::string_view TrimBlanks(std::string_view t) {
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
  return t;
}

// Reads the whole file into topics; false when it cannot be opened.
bool ReadHelpFile(const std::string& path, std::vector<HelpTopic>& topics) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string line;
  HelpTopic* open = nullptr;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string_view v = line;
    if (v.starts_with(kKeyMark)) {
      topics.push_back(HelpTopic{std::string(TrimBlanks(v.substr(kKeyMark.size()))), {}});
      open = &topics.back();
      continue;
    }
    if (open == nullptr || v.starts_with('%')) continue;
    open->lines.push_back(line);
  }
  return !in.bad();
}

bool SectionAllows() {
  const HelpState& h = helpState;
  if (h.sectionMode == 1) return h.requesterMode == 1;
  if (h.sectionMode == 2) return h.requesterMode == 0;
  return true;
}

// One line of a topic; true when it printed something.
bool ShowTopicLine(std::string_view line) {
  HelpState& h = helpState;
  if (line.starts_with('%')) return false;
  if (!line.starts_with("..")) {
    if (!SectionAllows()) return false;
    LxMsgAppend(LxHelpLine(line));
    return true;
  }
  if (line.starts_with("..ONLYLINE..")) {
    h.sectionMode = 1;
  } else if (line.starts_with("..ONLYGRAPHICS..")) {
    h.sectionMode = 2;
  } else if (line.starts_with("..ONLYOFF..")) {
    h.sectionMode = 0;
  } else if (line.starts_with("..NO MORE..")) {
    h.noMore = true;
  } else if (constexpr std::string_view head = "..HEADER.."; line.starts_with(head)) {
    if (!SectionAllows()) return false;
    LxMsgAppend(LxHelpHeader(TrimBlanks(line.substr(head.size()))));
    return true;
  } else if (constexpr std::string_view sub = "..SUBHEADER.."; line.starts_with(sub)) {
    if (!SectionAllows()) return false;
    LxMsgAppend(LxHelpSubHeader(TrimBlanks(line.substr(sub.size()))));
    return true;
  }
  return false;
}

}  // namespace

int LxHelpSetFile(std::string_view name) {
  HelpState& h = helpState;
  if (h.path) return 2;
  const std::string given(TrimBlanks(name));
  if (given.empty()) return 0;
  for (const char* prefix : {"", "/quelm/etc/", "/usr/users/quelm/etc/"}) {
    std::string candidate = prefix + given;
    if (platform::sys::Exists(candidate)) {
      h.path = std::move(candidate);
      return 1;
    }
  }
  return 0;
}

int LxHelpShow(int requesterMode, const std::vector<std::string>& keys) {
  HelpState& h = helpState;
  h.requesterMode = requesterMode;
  if (!h.path) return 1;
  if (!h.read) {
    std::vector<HelpTopic> topics;
    try {
      if (!ReadHelpFile(*h.path, topics)) return 1;
    } catch (const std::bad_alloc&) {
      return 1;
    }
    h.topics = std::move(topics);
    h.read = true;
  }
  bool matched = false;
  bool printed = false;
  for (const HelpTopic& topic : h.topics) {
    bool wanted = false;
    for (const std::string& k : keys) wanted = wanted || TrimBlanks(k) == topic.key;
    if (!wanted) continue;
    matched = true;
    h.sectionMode = 0;
    for (const std::string& line : topic.lines) printed = ShowTopicLine(line) || printed;
  }
  if (printed) LxMsgFlush(100, 0);
  return matched ? 0 : 1;
}

int LxHelpItem(const MenuItem* item, int requesterMode) {
  if (item == nullptr || item->helpKey.empty()) return 1;
  return LxHelpShow(requesterMode, item->helpKey);
}

int LxHelpRequesterMode() { return startState.mainWindowExists && !startState.lineMode ? 0 : 1; }

// A heading with a title and a text line have the layout of every built-in
// help text of line mode; a heading without title is the help file's own.
std::string LxHelpHeader(std::string_view title) {
  if (title.empty()) return "\n" + std::string(kRuleEnd, '-') + "\n";
  return ttyutil::HelpHeading(std::string(title));
}

std::string LxHelpSubHeader(std::string_view title) {
  return "\n" + std::string(ttyutil::kHelpIndent) + "----  " + std::string(title) + "\n\n";
}

std::string LxHelpLine(std::string_view text) { return ttyutil::HelpLine(std::string(text)); }

void HelpResetForTest() { helpState = HelpState{}; }

}  // namespace lorvix
