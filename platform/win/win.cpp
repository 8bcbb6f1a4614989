#include "platform/win/win.h"

namespace platform::win {
namespace {

struct Backend {
  std::unique_ptr<Api> api;
  Opener opener;
};

Backend& State() {
  static Backend b;
  return b;
}

}  // namespace

Api* Current() { return State().api.get(); }

void Install(std::unique_ptr<Api> api) { State().api = std::move(api); }

void SetOpener(Opener opener) { State().opener = std::move(opener); }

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
