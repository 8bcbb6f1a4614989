// Helpers shared by the numerical libraries; not part of their interfaces.
#pragma once

#include <cmath>
#include <cstdint>
#include <span>
#include <string_view>

namespace numlb::detail {

// The program stop of the numerical libraries (the support library's stop
// routine): flushes and closes every unit and ends the process with CODE.
[[noreturn]] void StopProgram(int code);

// Report a library error through SETERR with the text's own length.
void Fail(std::string_view text, std::int32_t nerr, std::int32_t iopt);

// The magnitude of A with the sign of B, the transfer of sign of the
// system's routines: -|A| for a negative B, |A| for any other (B = 0
// and B = -0 give |A|).
inline double Sign(double a, double b) { return b < 0.0 ? -std::fabs(a) : std::fabs(a); }

// Order the eigenvalues d(1..n) ascending by selection, as the QL routines
// do at their end: for each position the smallest remaining value, a later
// one replacing the candidate only when strictly smaller.  swapVectors(i, k)
// exchanges what belongs to eigenvalues i and k (1-based).
template <class SwapVectors>
void SortEigenvalues(std::int32_t n, std::span<double> d, SwapVectors swapVectors) {
  for (std::int32_t i = 1; i < n; ++i) {
    std::int32_t k = i;
    double p = d[i - 1];
    for (std::int32_t j = i + 1; j <= n; ++j) {
      if (d[j - 1] < p) {
        k = j;
        p = d[j - 1];
      }
    }
    if (k == i) continue;
    d[k - 1] = d[i - 1];
    d[i - 1] = p;
    swapVectors(i, k);
  }
}

}  // namespace numlb::detail
