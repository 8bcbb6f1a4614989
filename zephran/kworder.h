// Internal to the wind module.  The ascending orders of the joint list and
// of the member list, as the model readers and the rebuild from the
// database share them (each entry as a repeated minimum search finds it,
// from one sort), and the members of a joint.
#pragma once

#include <cstdint>
#include <vector>

#include "kolvanter/src/dbx/dbx.h"

namespace zephran {

// iasnod(1 ... N, 1) the joint numbers of ianode(1 ... N) in ascending
// order, iasnod(k, 2) the position in ianode of each.  Each entry starts
// at the greatest number and takes, scanning in order, every number above
// the entry before and not above its own value (the first entry: every
// number below it); so with repeated numbers the greatest repeats.
void JointOrder(int n);
// iasmem(1 ... N) the member numbers of iamemb(1 ... N) in ascending
// order and iaxmem(k) the position of each; the scan for an entry stops at
// the number one above the entry before.
void MemberOrder(int n);
// The members listed at joint record REC (field JNT.MEM, at most 80): the
// references that name a record, in list order.
std::vector<std::int32_t> JointMembers(const kolvanter::dbx::Fld& jntMem, std::int32_t rec);

}  // namespace zephran
