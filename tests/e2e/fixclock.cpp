// A fixed clock for the end-to-end runs whose pictures are compared with
// kept ones: a small shared library that the test loads into the real
// program with LD_PRELOAD, so that the date and time the pictures' headers
// show are those of KV_FIXCLOCK (seconds since 1970) rather than the
// run's.  Without KV_FIXCLOCK the C library's clock answers.  Built without
// the sanitizers, as the failing disk is.
#ifndef _GNU_SOURCE
#define _GNU_SOURCE
#endif
#include <dlfcn.h>

#include <cstdlib>
#include <ctime>

extern "C" time_t time(time_t* t) {
  const char* fixed = std::getenv("KV_FIXCLOCK");
  if (fixed == nullptr || *fixed == '\0') {
    using Next = time_t (*)(time_t*);
    static const Next next = reinterpret_cast<Next>(dlsym(RTLD_NEXT, "time"));
    return next != nullptr ? next(t) : static_cast<time_t>(-1);
  }
  const auto v = static_cast<time_t>(std::strtoll(fixed, nullptr, 10));
  if (t != nullptr) *t = v;
  return v;
}
