#include "zephran/kworder.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <vector>

#include "kolvanter/src/session/kvpara.h"
#include "zephran/kwcomn.h"

namespace zephran {

namespace {

// The numbers NUM(1 ... N) in ascending order, each distinct number once:
// its value, and the first and the last of its positions.
struct Distinct {
  std::int32_t value;
  int first, last;
};
template <class Get>
std::vector<Distinct> Ascending(int n, Get num) {
  std::vector<int> at(static_cast<std::size_t>(std::max(n, 0)));
  std::iota(at.begin(), at.end(), 1);
  std::stable_sort(at.begin(), at.end(), [&](int a, int b) { return num(a) < num(b); });
  std::vector<Distinct> out;
  for (const int i : at) {
    if (!out.empty() && out.back().value == num(i)) out.back().last = i;
    else out.push_back({num(i), i, i});
  }
  return out;
}

}  // namespace

// Each entry's scan, from the greatest number, takes the smallest number
// above the entry before: the first entry the first position of the
// smallest (it takes only numbers below it), every later one the last
// position of its number (it takes numbers not above it).  Once the
// numbers are used up, each entry stays at the greatest number's first
// position.  The same order from one sort.
void JointOrder(int n) {
  WindState& w = windState;
  if (n < 1) return;
  const std::vector<Distinct> d = Ascending(n, [](int i) { return windState.ianode(i); });
  for (int k = 1; k <= n; ++k) {
    const auto j = static_cast<std::size_t>(k - 1);
    const Distinct& e = j < d.size() ? d[j] : d.back();
    w.iasnod(k, 1) = e.value;
    w.iasnod(k, 2) = j == 0 || j >= d.size() ? e.first : e.last;
  }
}

// As the joints' order, but a later entry's scan stops at the number one
// above the entry before: that number's first position.  The last entry
// is the greatest number's first position.
void MemberOrder(int n) {
  WindState& w = windState;
  if (n < 1) return;
  const std::vector<Distinct> d = Ascending(n, [](int i) { return windState.iamemb(i); });
  w.iasmem(n) = d.back().value;
  w.iaxmem(n) = d.back().first;
  for (int k = 1; k <= n - 1; ++k) {
    const auto j = static_cast<std::size_t>(k - 1);
    const Distinct& e = j < d.size() ? d[j] : d.back();
    const bool next = j > 0 && j < d.size() && std::int64_t{e.value} == std::int64_t{d[j - 1].value} + 1;
    w.iasmem(k) = e.value;
    w.iaxmem(k) = j == 0 || j >= d.size() || next ? e.first : e.last;
  }
}

std::vector<std::int32_t> JointMembers(const kolvanter::dbx::Fld& jntMem, std::int32_t rec) {
  std::vector<std::int32_t> v = kolvanter::dbx::GetInts(jntMem, rec, kolvanter::session::kMaxJointMembers);
  std::erase_if(v, [](std::int32_t m) { return m <= 0; });
  return v;
}

}  // namespace zephran
