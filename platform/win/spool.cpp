/*
 * Delivers finished print documents and keeps profile strings in an ini file. A document's driver,
 * compared without regard to case, decides whether its pages are appended to a file or go through
 * a temporary file to the spooler program. Profile reads and writes both ask for the file's path
 * on each call, so a changed environment takes effect at once; a write rebuilds the file from its
 * lines.
 */
#include "platform/win/spool.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/sys/sys.h"

namespace platform::win {
namespace {

std::string Lower(std::string s) {
  // Only ASCII letters change, whatever the locale; other bytes pass through as they are.
  for (char& c : s) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return s;
}

std::string Trim(const std::string& s) {
  const std::size_t a = s.find_first_not_of(" \t\r");
  // Blank text has to leave here, since substr with npos as its start would throw.
  if (a == std::string::npos) return std::string();
  const std::size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

void WritePages(std::ostream& out, const SpoolDocument& doc) {
  for (std::size_t p = 0; p < doc.pages.size(); ++p) {
    // The form feed goes before every page but the first, so three pages give two form feeds and
    // none at the end.
    if (p > 0) out << '\f';
    for (const std::string& line : doc.pages[p]) out << line << '\n';
  }
}

// TEXT written whole to the descriptor FD.
bool WriteWhole(int fd, std::string_view text) {
  while (!text.empty()) {
    // A write may take only part of the text: if 4 of 10 bytes go out, the loop comes round with
    // the remaining 6.
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

bool SpoolDriverKnown(const std::string& driver) {
  const std::string d = Lower(driver);
  return d == "file" || d == "lp";
}

bool SpoolDeliver(const SpoolDocument& doc) {
  const std::string driver = Lower(doc.driver);
  if (driver == "file") {
    std::ofstream out(doc.port, std::ios::app | std::ios::binary);
    if (!out) return false;
    WritePages(out, doc);
    // Buffered output may fail only when flushed, so the flush comes before the stream's state is
    // taken as the result.
    out.flush();
    return static_cast<bool>(out);
  }
  if (driver != "lp") return false;
  const std::optional<std::string> lp = sys::FindProgram("lp");
  if (!lp) return false;
  std::string path = (std::getenv("TMPDIR") != nullptr ? std::string(std::getenv("TMPDIR")) : "/tmp") +
                     "/quelm-print-XXXXXX";
  // mkstemp overwrites the X's in place, so it needs a writable buffer ending in a null; the
  // finished name is read back into path afterwards.
  std::vector<char> name(path.begin(), path.end());
  name.push_back('\0');
  // The pages go through the descriptor mkstemp made the file with: the
  // name is never opened again, so no file put in its place is written.
  const int fd = ::mkstemp(name.data());
  if (fd < 0) return false;
  path = name.data();
  std::ostringstream pages;
  WritePages(pages, doc);
  bool ok = WriteWhole(fd, pages.str());
  // An error reported only at close also counts, and then the spooler is not started.
  if (::close(fd) != 0) ok = false;
  if (ok) {
    // Every name is one argument of its own: nothing the user typed is
    // read by a shell.
    ok = sys::Spawn(*lp, {"-d", doc.device, "-t", doc.name.empty() ? "Hardcopy" : doc.name, "--", path}, true) == 0;
  }
  sys::Remove(path);
  return ok;
}

std::string ProfileFile() {
  if (const char* f = std::getenv("QUELM_INI"); f != nullptr && *f != '\0') return f;
  if (const char* h = std::getenv("HOME"); h != nullptr && *h != '\0') return std::string(h) + "/.config/quelmwin.ini";
  return std::string();
}

std::optional<std::string> ProfileGet(const std::string& section, const std::string& key) {
  const std::string file = ProfileFile();
  if (file.empty()) return std::nullopt;
  return sys::IniGet(section, key, file);
}

bool ProfileSet(const std::string& section, const std::string& key, const std::string& value) {
  const std::string file = ProfileFile();
  // A line break in the value would split the entry into two lines of the file.
  if (file.empty() || value.find('\n') != std::string::npos) return false;
  std::vector<std::string> lines;
  {
    std::ifstream in(file);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
  }
  // The key's line in its section is replaced; a missing key is added at
  // the end of its section, a missing section at the end of the file.
  const std::string sect = Lower(section), k = Lower(key);
  bool inSection = false, done = false;
  std::size_t sectionEnd = std::string::npos;
  for (std::size_t i = 0; i < lines.size() && !done; ++i) {
    const std::string t = Trim(lines[i]);
    if (t.size() >= 2 && t.front() == '[' && t.back() == ']') {
      if (inSection) break;
      inSection = Lower(Trim(t.substr(1, t.size() - 2))) == sect;
      if (inSection) sectionEnd = i + 1;
      continue;
    }
    if (!inSection) continue;
    // Blank lines don't move the insertion point: with "[a]", "x=1", "", "[b]", a new key of
    // section a goes in at index 2, straight after "x=1".
    if (!t.empty()) sectionEnd = i + 1;
    const std::size_t eq = t.find('=');
    if (t.empty() || t.front() == ';' || eq == std::string::npos) continue;
    if (Lower(Trim(t.substr(0, eq))) == k) {
      lines[i] = key + "=" + value;
      done = true;
    }
  }
  if (!done) {
    if (sectionEnd == std::string::npos) {
      lines.push_back("[" + section + "]");
      lines.push_back(key + "=" + value);
    } else {
      lines.insert(lines.begin() + static_cast<long>(sectionEnd), key + "=" + value);
    }
  }
  const std::size_t slash = file.find_last_of('/');
  if (slash != std::string::npos && slash > 0) ::mkdir(file.substr(0, slash).c_str(), 0755);
  const std::string temp = file + ".new";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    for (const std::string& l : lines) out << l << '\n';
    out.flush();
    // Until the rename the old file is untouched, so a failed write loses only the temporary one.
    if (!out) {
      sys::Remove(temp);
      return false;
    }
  }
  return sys::Rename(temp, file) == 0;
}

}  // namespace platform::win
