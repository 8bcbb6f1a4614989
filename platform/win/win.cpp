#include "platform/win/win.h"

namespace platform::win {
namespace {

struct Backend {
  std::unique_ptr<Api> api;
  Opener opener;
  std::function<void()> lost;
};

// Never destroyed: the program ends by exit() from inside a window
// procedure, while the window system is still dispatching the event that
// led there, and a back end taken down under it would pull the windows
// away from its feet.  The windows end with the process.
Backend& State() {
  static Backend* b = new Backend;
  return *b;
}

}  // namespace

Api* Current() { return State().api.get(); }

void Install(std::unique_ptr<Api> api) { State().api = std::move(api); }

void SetOpener(Opener opener) { State().opener = std::move(opener); }

void SetLostHook(std::function<void()> hook) { State().lost = std::move(hook); }

std::function<void()> LostHook() { return State().lost; }

bool Open(std::string& why) {
  if (State().api) return true;
  if (!State().opener) {
    why = "The window interface is not available in this program";
    return false;
  }
  std::unique_ptr<Api> api = State().opener(why);
  if (!api) return false;
  State().api = std::move(api);
  return true;
}

}  // namespace platform::win
