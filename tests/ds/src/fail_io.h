// Write and sync failures on one file, for the tests of what the library
// does when its file cannot be written: the test program's own pwrite and
// fdatasync (fail_io.cpp) stand in for the system's, and a call on a
// descriptor of the armed file fails with EIO once the given number of
// calls went through.  The same pwrite can stop the program at a chosen
// write, as a kill or a crash would.
#pragma once

#include <functional>
#include <string>

namespace dstest::failio {

// Fail the writes (after WRITES of them) and the syncs (after SYNCS) of
// the file at PATH, which need not exist yet; -1 lets them all through.
void Arm(const std::string& path, int writes, int syncs);
void Disarm();
// The calls that failed since the last Arm.
int FailedWrites();
int FailedSyncs();

// The exit status of a program stopped by StopAt.
inline constexpr int kStopStatus = 99;
// Stop the program (_exit with kStopStatus, nothing of it run after) at
// the pwrite to any file after WRITES more of them; with TORN, once the
// first half of that write's bytes are on the file.
void StopAt(int writes, bool torn);

// A program run in a child process: SETUP (false where it went wrong, as
// does a test failure inside it), then WORK (0 where it went right)
// stopped by StopAt(WRITES, TORN).  Whether WORK ran to its end; a child
// stopped otherwise than at the write fails the test.
bool RanStoppedAt(int writes, bool torn, const std::function<bool()>& setup, const std::function<int()>& work);

// Armed for the life of the object.
class Armed {
 public:
  Armed(const std::string& path, int writes, int syncs) { Arm(path, writes, syncs); }
  ~Armed() { Disarm(); }
  Armed(const Armed&) = delete;
  Armed& operator=(const Armed&) = delete;
};

}  // namespace dstest::failio
