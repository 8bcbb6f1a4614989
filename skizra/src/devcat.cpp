// The device catalogue.  The display list and the hardcopy list hold the
// entries whose driver the kernel reports as present (a display entry asked
// by its code, a hardcopy entry by its kernel device number), in catalogue
// order.  The lists are built once, at the first request.
#include "skizra/src/devcat.h"

#include <algorithm>
#include <vector>

#include "krux/krux.h"
#include "startup/text/ftext.h"

namespace skizra {

namespace {

constexpr DevEntry kDisplay[] = {{"WINDOWS", 72}, {"DUMMY", 1}};
constexpr DevEntry kHardcopy[] = {{"QUELM-NEUTRAL", 13},  {"POSTSCRIPT", 90}, {"HPGL-7550", 80},
                                  {"WINDOWS-PRINTER", 6}, {"HPGL-2", 93},     {"LN03-PLUS", 87},
                                  {"", 235},              {"CGM-BINARY", 335}, {"", 435},
                                  {"PDF", 191},           {"SVG", 291},        {"PNG", 391}};

DevCatalogue& Built() {
  DevCatalogue& c = devCatalogue;
  if (c.built) return c;
  const auto present = [](std::int32_t code) {
    int answer = 0;
    krux::INQDRV(code, answer);
    return answer == 1;
  };
  for (const DevEntry& e : kDisplay)
    if (!e.name.empty() && present(e.code)) c.display.push_back(e);
  for (const DevEntry& e : kHardcopy)
    if (!e.name.empty() && present(e.code % 100)) c.hardcopy.push_back(e);
  c.displayDefault = c.display.empty() ? 0 : c.display.front().code;
  c.hardcopyDefault = c.hardcopy.empty() ? 0 : c.hardcopy.front().code;
  c.built = true;
  return c;
}

// Name K (from 0) of the caller's names.
std::span<char> NameAt(std::span<char> names, std::int32_t namelen, std::int32_t k) {
  const auto from = static_cast<std::size_t>(k) * static_cast<std::size_t>(namelen);
  if (namelen < 1 || from + static_cast<std::size_t>(namelen) > names.size()) return {};
  return names.subspan(from, static_cast<std::size_t>(namelen));
}

int Position(const std::vector<DevEntry>& list, std::int32_t code) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].code == code) return static_cast<int>(i) + 1;
  return 0;
}

void List(const std::vector<DevEntry>& list, std::int32_t deflt, std::span<char> names,
          std::int32_t namelen, std::span<std::int32_t> idev, std::int32_t nmax, std::int32_t& n,
          std::int32_t& status) {
  const auto count = static_cast<std::int32_t>(list.size());
  n = std::max(0, std::min({nmax, count, static_cast<std::int32_t>(idev.size())}));
  for (std::int32_t k = 0; k < n; ++k) {
    strlib::AssignPadded(NameAt(names, namelen, k), list[static_cast<std::size_t>(k)].name);
    idev[static_cast<std::size_t>(k)] = list[static_cast<std::size_t>(k)].code;
  }
  if (nmax < count) {
    status = -1;
    return;
  }
  const int p = Position(list, deflt);
  status = p == 0 ? 1 : p;
}

void Default(const std::vector<DevEntry>& list, std::int32_t& deflt, std::span<char> names,
             std::int32_t namelen, std::span<std::int32_t> idev, std::int32_t& status) {
  if (idev.empty()) {
    status = -2;
    return;
  }
  if (idev[0] > 0 && Position(list, idev[0]) > 0) deflt = idev[0];
  const int p = Position(list, deflt);
  if (p == 0 || (idev[0] > 0 && Position(list, idev[0]) == 0)) {
    strlib::AssignPadded(NameAt(names, namelen, 0), "UNKNOWN");
    status = -2;
    return;
  }
  strlib::AssignPadded(NameAt(names, namelen, 0), list[static_cast<std::size_t>(p - 1)].name);
  idev[0] = deflt;
  status = 0;
}

}  // namespace

void DEVCAT(std::string_view mode, std::span<char> names, std::int32_t namelen,
            std::span<std::int32_t> idev, std::int32_t nmax, std::int32_t& n,
            std::int32_t& status) {
  DevCatalogue& c = Built();
  const std::string_view m = strlib::Trimmed(mode);
  if (m == "DISPLAY-LIST") return List(c.display, c.displayDefault, names, namelen, idev, nmax, n, status);
  if (m == "HARDCOPY-LIST")
    return List(c.hardcopy, c.hardcopyDefault, names, namelen, idev, nmax, n, status);
  if (m == "DISPLAY-DEFAULT") return Default(c.display, c.displayDefault, names, namelen, idev, status);
  if (m == "HARDCOPY-DEFAULT")
    return Default(c.hardcopy, c.hardcopyDefault, names, namelen, idev, status);
  if (m == "DEVICE-NAME") {
    const std::int32_t code = idev.empty() ? 0 : idev[0];
    if (const int p = Position(c.display, code); p > 0) {
      strlib::AssignPadded(NameAt(names, namelen, 0), c.display[static_cast<std::size_t>(p - 1)].name);
      status = 1;
    } else if (const int q = Position(c.hardcopy, code); q > 0) {
      strlib::AssignPadded(NameAt(names, namelen, 0), c.hardcopy[static_cast<std::size_t>(q - 1)].name);
      status = 2;
    } else {
      strlib::AssignPadded(NameAt(names, namelen, 0), "UNKNOWN");
      status = -3;
    }
    return;
  }
  status = -99;
}

void DevcatResetForTest() { devCatalogue = DevCatalogue{}; }

}  // namespace skizra
