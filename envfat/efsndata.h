// The source values of the built-in SN curves, as the published tables give
// them; efsnlib.cpp turns them into the stored parameters.
#pragma once

#include <span>
#include <string_view>

namespace sealb {

// A curve of the older groups: slope M0 down to S0 (N/m^2) at 10^logN0
// cycles; then, by kind, a horizontal tail (M1 0), a second segment of
// slope M1 through the point (Sp, 10^logNp) (Sp > 0), or the first line
// continued (free corrosion: M1 = M0, no point).  Thickness parameters in
// metres; SLK the standard deviation of log(K0).
struct SnSource1 {
  std::string_view name, group, text;
  float m0, s0, logn0, m1, sp, lognp;
  float tref, tcut, texp;
  float slk;
};

// A class of the 2010 group: slope and intercepts (stress ranges in N/mm^2)
// of its air, cathodic-protection and free-corrosion curves.
struct SnClass2010 {
  std::string_view cls;
  float m0, logaAir, logaCp, loga1, logaFc;
  float tref, tcut, texp;
};

// One of the further curves of the 2010 group; intercepts for N/mm^2.
struct SnSource2 {
  std::string_view name, text;
  float m0, logn0, loga0, m1, loga1;
  float tref, tcut, texp;
};

std::span<const SnSource1> SnLibrary1();
std::span<const SnClass2010> SnClasses2010();
std::span<const SnSource2> SnFurther2010();

}  // namespace sealb
