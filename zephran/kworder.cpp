#include "zephran/kworder.h"

#include "kolvanter/src/session/kvpara.h"
#include "zephran/kwcomn.h"

namespace zephran {

namespace {

// The first position of the greatest of V(1 ... N).
template <class Get>
int Greatest(int n, Get v) {
  int at = 1;
  for (int i = 2; i <= n; ++i)
    if (v(i) > v(at)) at = i;
  return at;
}

}  // namespace

void JointOrder(int n) {
  WindState& w = windState;
  auto num = [](int i) { return windState.ianode(i); };
  const int top = Greatest(n, num);
  for (int k = 1; k <= n; ++k) {
    w.iasnod(k, 1) = num(top);
    w.iasnod(k, 2) = top;
    for (int i = 1; i <= n; ++i) {
      const std::int32_t v = num(i);
      const bool take = k == 1 ? v < w.iasnod(1, 1) : v > w.iasnod(k - 1, 1) && v <= w.iasnod(k, 1);
      if (!take) continue;
      w.iasnod(k, 1) = v;
      w.iasnod(k, 2) = i;
    }
  }
}

void MemberOrder(int n) {
  WindState& w = windState;
  auto num = [](int i) { return windState.iamemb(i); };
  const int top = Greatest(n, num);
  w.iasmem(n) = num(top);
  w.iaxmem(n) = top;
  for (int k = 1; k <= n - 1; ++k) {
    w.iasmem(k) = num(top);
    w.iaxmem(k) = top;
    for (int i = 1; i <= n; ++i) {
      const std::int32_t v = num(i);
      const bool take = k == 1 ? v < w.iasmem(1) : v > w.iasmem(k - 1) && v <= w.iasmem(k);
      if (!take) continue;
      w.iasmem(k) = v;
      w.iaxmem(k) = i;
      if (k > 1 && v == w.iasmem(k - 1) + 1) break;
    }
  }
}

std::vector<std::int32_t> JointMembers(const kolvanter::dbx::Fld& jntMem, std::int32_t rec) {
  std::vector<std::int32_t> v = kolvanter::dbx::GetInts(jntMem, rec, kolvanter::session::kMaxJointMembers);
  std::erase_if(v, [](std::int32_t m) { return m <= 0; });
  return v;
}

}  // namespace zephran
