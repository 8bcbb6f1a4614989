// The entry of the Qt back end's module (platform/win/qtmodule.h), and the
// functions of the window system library that the back end calls, each
// handing on to the program's through the table it gave at the entry.
#include "platform/win/qt/winqt.h"
#include "platform/win/qtmodule.h"

namespace platform::win {
namespace {

const QtModuleHost* gHost = nullptr;

}  // namespace

bool SpoolDriverKnown(const std::string& driver) { return gHost->spoolDriverKnown(driver); }
bool SpoolDeliver(const SpoolDocument& doc) { return gHost->spoolDeliver(doc); }
std::optional<std::string> ProfileGet(const std::string& section, const std::string& key) {
  return gHost->profileGet(section, key);
}
bool ProfileSet(const std::string& section, const std::string& key, const std::string& value) {
  return gHost->profileSet(section, key, value);
}
std::function<void()> LostHook() { return gHost->lostHook(); }

}  // namespace platform::win

extern "C" __attribute__((visibility("default"))) platform::win::Api* KvWinQtOpen(
    const platform::win::QtModuleHost* host, std::string* why) {
  if (host == nullptr || why == nullptr) return nullptr;
  if (host->version != platform::win::kQtModuleVersion) {
    *why = "The window interface module does not fit this program";
    return nullptr;
  }
  platform::win::gHost = host;
  return platform::win::OpenQt(*why).release();
}
