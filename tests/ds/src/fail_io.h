// Write and sync failures on one file, for the tests of what the library
// does when its file cannot be written: the test program's own pwrite and
// fdatasync (fail_io.cpp) stand in for the system's, and a call on a
// descriptor of the armed file fails with EIO once the given number of
// calls went through.
#pragma once

#include <string>

namespace dstest::failio {

// Fail the writes (after WRITES of them) and the syncs (after SYNCS) of
// the file at PATH, which need not exist yet; -1 lets them all through.
void Arm(const std::string& path, int writes, int syncs);
void Disarm();
// The calls that failed since the last Arm.
int FailedWrites();
int FailedSyncs();

// Armed for the life of the object.
class Armed {
 public:
  Armed(const std::string& path, int writes, int syncs) { Arm(path, writes, syncs); }
  ~Armed() { Disarm(); }
  Armed(const Armed&) = delete;
  Armed& operator=(const Armed&) = delete;
};

}  // namespace dstest::failio
