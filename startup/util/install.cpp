// Installation configuration and the facts of the machine the program runs
// on.  Each fact is read once, on its first request, and kept for the run.
#include "startup/util/install.h"

#include <algorithm>
#include <charconv>

#include "platform/sys/sys.h"
#include "startup/text/strlib.h"
#include "startup/util/args.h"
#include "startup/util/startup.h"
#include "startup/util/utilstate.h"

namespace utilka {
namespace sys = platform::sys;

namespace {

constexpr std::size_t kCfgLineLen = 70;

InstallArea& Area() { return installArea; }

const std::vector<std::string>& CfgLines() {
  InstallArea& a = Area();
  if (!a.lines) {
    a.lines = sys::InstallationLines();
    for (auto& l : *a.lines)
      if (l.size() > kCfgLineLen) l.resize(kCfgLineLen);
  }
  return *a.lines;
}

// The words of a text, separated by blanks.
std::vector<std::string_view> Words(std::string_view s) {
  std::vector<std::string_view> w;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && s[i] == ' ') ++i;
    std::size_t j = i;
    while (j < s.size() && s[j] != ' ') ++j;
    if (j > i) w.push_back(s.substr(i, j - i));
    i = j;
  }
  return w;
}

// A whole non-negative or negative number and nothing else.
bool WholeNumber(std::string_view s, std::int64_t& v) {
  if (s.empty()) return false;
  const char* b = s.data();
  if (*b == '+') ++b;
  const auto r = std::from_chars(b, s.data() + s.size(), v);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// The values of an entry (GET), as words; empty when there is none.
std::vector<std::string> EntryValues(std::string_view key, int max) {
  std::vector<strlib::FText<kCfgLineLen>> out(static_cast<std::size_t>(std::max(max, 1)));
  int count = 0;
  AUXCFG("GET", key, std::span<strlib::FText<kCfgLineLen>>(out), max, count);
  std::vector<std::string> v;
  for (int k = 0; k < count; ++k) v.push_back(out[static_cast<std::size_t>(k)].str());
  return v;
}

}  // namespace

void AUXCFG(std::string_view mode, std::string_view key, std::span<const std::span<char>> lines,
            int max, int& count) {
  count = 0;
  const std::size_t n = std::min(lines.size(), static_cast<std::size_t>(std::max(max, 0)));
  for (std::size_t k = 0; k < n; ++k) std::fill(lines[k].begin(), lines[k].end(), ' ');

  const std::string_view m = strlib::Trimmed(mode);
  std::string prefix(strlib::Trimmed(key));
  if (m == "GET") {
    prefix += ' ';
  } else if (m == "GET-TAIL") {
    prefix += ':';
  } else if (m != "IDENTS") {
    prefix.clear();
  }

  const std::vector<std::string>& cfg = CfgLines();
  if (!prefix.empty()) {
    for (std::size_t i = 0; i < cfg.size(); ++i) {
      const std::string_view line = cfg[i];
      if (line.substr(0, prefix.size()) != prefix) continue;
      if (m == "GET-TAIL") {
        std::string_view tail = line.substr(line.find(':') + 1);
        if (!tail.empty() && tail[0] != ' ') {
          tail = tail.substr(0, tail.find(' '));
        } else {
          while (!tail.empty() && tail[0] == ' ') tail.remove_prefix(1);
        }
        if (n > 0) {
          strlib::AssignPadded(lines[0], tail);
          count = 1;
        }
        break;
      }
      if (m == "IDENTS") {
        if (static_cast<std::size_t>(count) < n) {
          const std::string_view word = line.substr(0, std::min(line.find(' '), kCfgLineLen));
          strlib::AssignPadded(lines[static_cast<std::size_t>(count)], word);
          ++count;
        }
        continue;
      }
      // GET: the words after the key, then those of the continuation lines.
      auto add = [&](std::string_view text) {
        for (std::string_view w : Words(text)) {
          if (static_cast<std::size_t>(count) >= n) return;
          strlib::AssignPadded(lines[static_cast<std::size_t>(count)], w);
          ++count;
        }
      };
      add(line.substr(prefix.size()));
      for (std::size_t j = i + 1; j < cfg.size() && !cfg[j].empty() && cfg[j][0] == ' '; ++j)
        add(cfg[j]);
      break;
    }
  }
  for (std::size_t k = 0; k < n; ++k)
    if (strlib::UsedLen(std::string_view(lines[k].data(), lines[k].size())) == 0 &&
        !lines[k].empty())
      lines[k][0] = ',';
}

void AUXINS(std::span<char> installation, std::span<char> computer, std::span<char> os,
            std::int32_t& machine, strlib::Logical& upper) {
  InstallArea& a = Area();
  if (!a.installation) {
    std::vector<strlib::FText<50>> first(1);
    int count = 0;
    AUXCFG("GET", "INSTALLATION", std::span<strlib::FText<50>>(first), 1, count);
    std::string text = first[0].str();
    strlib::FText<80> host;
    AUXCMP(host.span());
    if (text.size() + 1 < 50) text += " " + host.str();
    if (text.size() > 50) text.resize(50);
    a.installation = text;
  }
  strlib::AssignPadded(installation, *a.installation);
  AUXPRC(computer);
  AUXOSV(os);
  AUXCPI(machine);
  upper = AUXLCS();
}

void AUXMSZ(std::string_view name, std::int64_t& size) {
  size = 0;
  strlib::FText<20> program;
  AUXPGM("GET", program.span());
  strlib::FText<80> host;
  AUXCMP(host.span());
  const std::string computer = strlib::Upper(host.trimmed());

  std::vector<std::string> keys;
  const std::string_view nm = strlib::Trimmed(name);
  if (!nm.empty()) keys.push_back("MSIZE-" + program.str() + "-" + std::string(nm));
  keys.push_back("MSIZE-" + program.str());
  keys.emplace_back("MSIZE");
  for (const std::string& key : keys) {
    const std::vector<std::string> values = EntryValues(key, 40);
    if (values.empty()) continue;
    std::int64_t general = 0;
    if (!WholeNumber(values[0], general)) general = 0;
    std::int64_t mine = 0;
    for (const std::string& v : values) {
      const std::size_t eq = v.find('=');
      if (eq == std::string::npos || computer.empty()) continue;
      if (strlib::Upper(std::string_view(v).substr(0, eq)) != computer) continue;
      if (!WholeNumber(std::string_view(v).substr(eq + 1), mine)) mine = 0;
      break;
    }
    if (mine != 0) {
      size = mine;
      return;
    }
    if (general != 0) {
      size = general;
      return;
    }
  }
}

strlib::Logical AUXBAT() {
  InstallArea& a = Area();
  if (!a.batch) {
    strlib::FText<10> mode;
    int status = 0;
    ArgGetTextF("RUN-MODE", mode.span(), status);
    a.batch = status == 0 && strlib::Upper(mode.trimmed()) == "BATCH";
  }
  return strlib::ToLogical(*a.batch);
}

void AUXUSR(std::span<char> text) {
  InstallArea& a = Area();
  if (!a.user) {
    std::string u = sys::LoginName();
    if (u.size() > 20) u.resize(20);
    a.user = u;
  }
  strlib::AssignPadded(text, *a.user);
}

void AUXUSA(std::span<char> user, std::span<char> account, strlib::Logical& batch) {
  AUXUSR(user);
  std::fill(account.begin(), account.end(), ' ');
  batch = AUXBAT();
}

void AUXCMP(std::span<char> text) {
  InstallArea& a = Area();
  if (!a.computer) a.computer = sys::HostName();
  strlib::AssignPadded(text, *a.computer);
}

void AUXPRC(std::span<char> text) {
  InstallArea& a = Area();
  if (!a.processor)
    a.processor = strlib::TxtFromInt(sys::ProcessorTypeNumber()).value_or(std::string());
  strlib::AssignPadded(text, *a.processor);
}

void AUXOSV(std::span<char> text) {
  InstallArea& a = Area();
  if (!a.os) a.os = sys::OsVersion();
  strlib::AssignPadded(text, *a.os);
}

void AUXCPI(std::int32_t& number) {
  InstallArea& a = Area();
  if (!a.machine) {
    std::optional<std::int32_t> first;
    std::optional<std::int32_t> last;
    for (const auto& mac : sys::MacAddresses()) {
      last.reset();
      if (mac.size() < 6) continue;
      if (std::all_of(mac.begin(), mac.end(), [](std::uint8_t b) { return b == 0; })) continue;
      const std::uint32_t v = (std::uint32_t{mac[3]} << 24) | (std::uint32_t{mac[2]} << 16) |
                              (std::uint32_t{mac[5]} << 8) | std::uint32_t{mac[4]};
      last = static_cast<std::int32_t>(v & 0x7FFFFFFFu);
      if (!first) first = last;
    }
    if (last) {
      a.machine = *last;
    } else if (first) {
      a.machine = *first;
    } else {
      const sys::LocalTime t = sys::Now();
      a.machine = t.year * 10000 + t.month * 100 + t.day;
    }
  }
  number = *a.machine;
}

strlib::Logical AUXLCS() {
  InstallArea& a = Area();
  if (!a.upper) {
    const std::vector<std::string> v = EntryValues("LETTER-CASE", 1);
    a.upper = !v.empty() && v[0] == "UPPER";
  }
  return strlib::ToLogical(*a.upper);
}

void AUXSCH(int& lines) { lines = 0; }

void AUXENV(std::string_view name, std::span<char> value) {
  std::fill(value.begin(), value.end(), ' ');
  const std::string_view nm = strlib::Trimmed(name);
  if (nm.empty() || nm.size() > 79) return;
  std::optional<std::string> v = sys::GetEnv(nm);
  if (!v) return;
  if (v->size() > 255) v->resize(255);
  strlib::AssignPadded(value, *v);
}

std::optional<std::string> AuxIniGet(const char* section, const char* key, const char* file) {
  if (section == nullptr || key == nullptr || file == nullptr) return std::nullopt;
  return sys::IniGet(section, key, file);
}

std::optional<std::string> AuxHomeDir() {
  std::optional<std::string> home = AuxIniGet("Quelm", "QUELM_HOME", "quelm.ini");
  if (!home || home->empty() || *home == "notfound") return std::nullopt;
  return home;
}

std::optional<std::string> AuxHomeBin() {
  std::optional<std::string> home = AuxHomeDir();
  if (!home) return std::nullopt;
  return *home + (home->find('/') != std::string::npos ? "/bin/" : "\\bin\\");
}

std::optional<std::string> AuxFindProgram(int useEnvironment, const char* program) {
  if (program == nullptr || *program == '\0') return std::nullopt;
  if (useEnvironment != 0) {
    const std::optional<std::string> p = sys::GetEnv(std::string("QUELM_") + program);
    if (p && !p->empty() && sys::IsExecutable(*p)) return p;
  }
  // Programs of the family are installed under their lower-case names.
  const std::string name = strlib::TxtLowerDup(program).value_or(std::string());
  const std::string self = sys::ExecutablePath();
  const std::size_t sep = self.find_last_of('/');
  if (sep != std::string::npos) {
    const std::string candidate = self.substr(0, sep + 1) + name;
    if (sys::IsExecutable(candidate)) return candidate;
  }
  if (const std::optional<std::string> bin = AuxHomeBin()) {
    const std::string candidate = *bin + name;
    if (sys::IsExecutable(candidate)) return candidate;
  }
  return std::nullopt;
}

int AuxSpawn(const char* path, const char* args, int wait) {
  if (path == nullptr || *path == '\0') return -1;
  std::vector<std::string> argv;
  if (args != nullptr && *args != '\0') argv.emplace_back(args);
  return sys::Spawn(path, argv, wait != 0);
}

std::string AuxStatusListArgs(std::string_view program, std::string_view version) {
  program = strlib::Trimmed(program);
  if (program == "QUELM MANAGER") return {};
  std::string_view v = strlib::Trimmed(version);
  v = v.substr(0, v.find(' '));
  if (!v.empty() && v[0] == 'V') v.remove_prefix(1);
  std::string args = "/program=" + std::string(program);
  if (!v.empty() && v[0] != 'D' && v[0] != 'M') args += "/version=" + std::string(v);
  return args;
}

void AuxSetVersionQuery(VersionQueryFn fn) { Area().versionQuery = fn; }

void AuxStatusList(int& status) {
  InstallArea& a = Area();
  std::string args;
  if (a.versionQuery != nullptr) {
    const std::optional<std::string> program = a.versionQuery("Version_0", "PROGRAM");
    const std::optional<std::string> version = a.versionQuery("Version_0", "VERSION");
    if (program) args = AuxStatusListArgs(*program, version.value_or(""));
  }
  std::optional<std::string> path = AuxFindProgram(0, "STATUS_MOTIF");
  if (!path) path = AuxFindProgram(0, "status");
  if (!path) {
    status = 1;
    return;
  }
  AuxSpawn(path->c_str(), args.c_str(), 0);
  status = 0;
}

void InstallSetForTest(std::optional<std::vector<std::string>> lines,
                       std::optional<std::string> computer) {
  InstallResetForTest();
  Area().lines = std::move(lines);
  Area().computer = std::move(computer);
}

void InstallResetForTest() { Area() = InstallArea{}; }

}  // namespace utilka
