// Registration, lookup and the calls by name.
#include <algorithm>
#include <array>
#include <cctype>
#include <new>

#include "platform/sys/sys.h"
#include "startup/registry/invoka.h"
#include "startup/registry/regstate.h"

namespace invoka {
namespace {

constexpr std::size_t kFoldedLength = 95;  // kind-1 names compare over this many characters

// Equal upper-case copies of the first 95 characters; nothing is allocated.
bool EqualFolded(std::string_view a, std::string_view b) {
  a = a.substr(0, std::min(a.size(), kFoldedLength));
  b = b.substr(0, std::min(b.size(), kFoldedLength));
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(a[i])) !=
        std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

// The name of a fixed-length text as the registry keeps names.
std::optional<std::string> NameFromFixed(std::string_view name) { return strlib::TxtFromFixed(name); }

Registration* FindNode(std::string_view wanted) {
  for (Registration& node : registryState.nodes) {
    if (node.name == wanted) return &node;
    if (node.kind == kKindFixed && EqualFolded(node.name, wanted)) return &node;
  }
  return nullptr;
}

}  // namespace

void RegistryResetForTest() { registryState = RegistryState{}; }

int InvokaRegister(Routine routine, strlib::TxtRef name, int kind) {
  if (name.null() || name.view().empty()) return 1;
  auto& st = registryState;
  try {
    if (st.failAllocations > 0) {
      --st.failAllocations;
      throw std::bad_alloc();
    }
    if (Registration* node = FindNode(name.view())) {
      node->routine = routine;
      node->kind = kind;
      return 0;
    }
    st.nodes.push_back(Registration{std::string(name.view()), kind, routine});
  } catch (const std::bad_alloc&) {
    return -99;
  }
  return 0;
}

const Registration* InvokaLookup(strlib::TxtRef name) {
  if (name.null()) return nullptr;
  return FindNode(name.view());
}

Routine InvokaFind(strlib::TxtRef name) {
  const Registration* node = InvokaLookup(name);
  return node != nullptr ? node->routine : Routine{};
}

int InvokaKindOf(const Routine& routine) {
  if (std::holds_alternative<std::monostate>(routine)) return 0;
  for (const Registration& node : registryState.nodes) {
    if (node.routine == routine) return node.kind;
  }
  return 0;
}

int InvokaCallback(strlib::TxtRef name, const char* action, int& status) {
  const Registration* node = InvokaLookup(name);
  if (node == nullptr) return 1;
  if (node->kind == kKindFixed) {
    if (const auto* fn = std::get_if<Callback1>(&node->routine)) {
      (*fn)(action != nullptr ? std::string_view(action) : std::string_view(), status);
      return 0;
    }
  } else if (node->kind == kKindString) {
    if (const auto* fn = std::get_if<Callback2>(&node->routine)) {
      (*fn)(action, status);
      return 0;
    }
  }
  return 1;
}

void InvokaVersionTexts(std::string_view name, std::span<char> module, std::span<char> subtitle,
                        std::span<char> version, std::span<char> update, std::span<char> fifth,
                        std::span<char> date) {
  const std::optional<std::string> key = NameFromFixed(name);
  const Registration* node = key ? InvokaLookup(*key) : nullptr;
  const auto* fn = node != nullptr && node->kind == kKindFixed
                       ? std::get_if<VersionRoutine>(&node->routine)
                       : nullptr;
  if (fn == nullptr) {
    registryState.lastStatus = 1;
    for (std::span<char> t : {module, subtitle, version, update, fifth, date}) {
      std::fill(t.begin(), t.end(), ' ');
    }
    return;
  }
  (*fn)(module, subtitle, version, update, fifth, date);
  registryState.lastStatus = 0;
}

void GETVRS(std::string_view name, std::string_view request, std::span<char> result) {
  strlib::FText<20> module, version, update, date;
  strlib::FText<255> subtitle;
  strlib::FText<100> fifth;
  InvokaVersionTexts(name, module.span(), subtitle.span(), version.span(), update.span(),
                     fifth.span(), date.span());
  std::string_view chosen = "Error in GETVRS";
  switch (request.empty() ? ' ' : request.front()) {
    case 'P': chosen = module.view(); break;
    case 'S': chosen = subtitle.view(); break;
    case 'V': chosen = version.view(); break;
    case 'I': chosen = update.view(); break;
    case 'R': chosen = fifth.view(); break;
    case 'D': chosen = date.view(); break;
    default: break;
  }
  strlib::AssignPadded(result, chosen);
}

std::optional<std::string> InvokaText(strlib::TxtRef name, strlib::TxtRef request) {
  if (name.null() || request.null()) return std::nullopt;
  if (InvokaLookup(name) == nullptr) return std::nullopt;
  strlib::FText<255> result;
  GETVRS(name.view(), request.view(), result.span());
  return strlib::TxtFromFixed(result.view());
}

namespace {

// Call the routine registered under a fixed-length name with one text and
// the further arguments: kind 1 with the text itself, kind 2 with a string
// made from it and copied back.  Sets the last call status.
template <typename Fixed, typename String, typename... Rest>
void CallWithText(std::string_view name, std::span<char> text, Rest&... rest) {
  auto& st = registryState;
  const std::optional<std::string> key = NameFromFixed(name);
  const Registration* node = key ? InvokaLookup(*key) : nullptr;
  st.lastStatus = 1;
  if (node == nullptr) return;
  if (node->kind == kKindFixed) {
    if (const auto* fn = std::get_if<Fixed>(&node->routine)) {
      (*fn)(text, rest...);
      st.lastStatus = 0;
    }
  } else if (node->kind == kKindString) {
    if (const auto* fn = std::get_if<String>(&node->routine)) {
      std::optional<std::string> s = strlib::TxtFromFixed(std::string_view(text.data(), text.size()));
      if (!s) {
        st.lastStatus = -99;
        return;
      }
      (*fn)(*s, rest...);
      strlib::TxtToFixed(*s, text);
      st.lastStatus = 0;
    }
  }
}

}  // namespace

void INVOK1(std::string_view name, std::span<char> text) {
  CallWithText<TextRoutine1, TextRoutine2>(name, text);
}

void INVOK2(std::string_view name, std::span<char> text, int& second) {
  CallWithText<TextIntRoutine1, TextIntRoutine2>(name, text, second);
}

void InvokaStatus(int code, int& value) {
  if (code == 1) value = registryState.lastStatus;
  if (code == 2) registryState.lastStatus = value;
}

// The command goes to the shell as one argument, so no command line is
// assembled in a buffer of fixed size, and a command that cannot be started
// is reported to the caller instead of being dropped.
int InvokaSystem(std::string_view command, int noWait) {
  const int rc = platform::sys::RunShell(command, noWait == 0);
  return rc == -1 ? -1 : 0;
}

void VelkorInitCountInc() { ++registryState.velkorStarts; }
int VelkorInitCount() { return registryState.velkorStarts; }
void VelkorInitForceSet(strlib::Logical force) { registryState.velkorForce = force; }
strlib::Logical VelkorInitForce() { return registryState.velkorForce; }

void VERSION_19(std::span<char> module, std::span<char> subtitle, std::span<char> version,
                std::span<char> update, std::span<char> fifth, std::span<char> date) {
  strlib::FillVersion({"INVOKA", " ", "1.3-04", " ", " ", "30-MAY-2011"},
      module, subtitle, version, update, fifth, date);
}

}  // namespace invoka
