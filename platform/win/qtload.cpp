// Loading the window system's Qt back end from its module (qtmodule.h).
#include <dlfcn.h>

#include "platform/sys/sys.h"
#include "platform/win/qtmodule.h"

namespace platform::win {

std::unique_ptr<Api> OpenQtModule(std::string& why) {
  static const QtModuleHost host{kQtModuleVersion, SpoolDriverKnown, SpoolDeliver, ProfileGet, ProfileSet, LostHook};
  // The module beside this program, by its full path: never one that the
  // working folder or the library search path would give.
  const std::string self = sys::ExecutablePath();
  const std::size_t slash = self.find_last_of('/');
  if (slash == std::string::npos) {
    why = "The window interface cannot be loaded: the program's folder is not known";
    return nullptr;
  }
  const std::string path = self.substr(0, slash + 1) + kQtModuleFile;
  // Kept loaded to the end of the process: the back end's objects and
  // their code outlive any caller.
  void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (module == nullptr) {
    const char* error = ::dlerror();
    why = "The window interface cannot be loaded: " + (error != nullptr ? std::string(error) : path);
    return nullptr;
  }
  const auto open = reinterpret_cast<QtModuleOpen>(::dlsym(module, kQtModuleEntry));
  if (open == nullptr) {
    why = "The window interface cannot be loaded: " + path + " has no entry " + kQtModuleEntry;
    return nullptr;
  }
  return std::unique_ptr<Api>(open(&host, &why));
}

}  // namespace platform::win
