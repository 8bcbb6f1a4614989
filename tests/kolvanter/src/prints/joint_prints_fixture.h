// Helpers of the joint data print tests: the comparison of a whole print
// file with its expected lines, and builders of the joint data the prints
// read (a brace's joint definition method, a set of joints).
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "ds/src/dsgrups.h"
#include "kolvanter/src/dbx/dbx.h"
#include "startup/text/ftext.h"

namespace printstest {

// The print file GOT against its EXPECTED lines, naming the first line
// that differs.
inline void ExpectLines(const std::vector<std::string>& got, const std::vector<std::string>& expected) {
  for (std::size_t i = 0; i < std::max(got.size(), expected.size()); ++i) {
    const std::string g = i < got.size() ? got[i] : "(none)", e = i < expected.size() ? expected[i] : "(none)";
    if (g != e) {
      ADD_FAILURE() << "line " << i + 1 << ": [" << g << "] expected [" << e << "]";
      return;
    }
  }
}

// The joint definition method JDF ("MANUAL", "GEOMETRY", "LOADPATH") of
// brace B at both its ends.
inline void JointDefinition(std::int32_t b, std::string_view jdf) {
  std::string both = strlib::Padded(jdf, 8) + strlib::Padded(jdf, 8);
  const kolvanter::dbx::Fld f = kolvanter::dbx::Resolve("MEM.JDF");
  std::int32_t n = 2, nchr = 8;
  ds::DSCA01(ds::JPUT, f.tab, b, f.fld, ds::DsTexts{both, 8}, n, n, nchr);
}

// A new set of the JOINTS of the current directory; its number.
inline std::int32_t NewJointSet(const std::vector<std::int32_t>& joints) {
  std::int32_t iset = -1;
  ds::DMCRES(iset);
  const std::int32_t tab = kolvanter::dbx::Resolve("JNT").tab;
  ds::DMADDT(iset, 2, 0, tab);
  for (std::int32_t j : joints) ds::DMADDO(iset, 2, 0, tab, j);
  return iset;
}

// A stored set NAME of the JOINTS of the current directory.
inline void JointSet(std::string_view name, const std::vector<std::int32_t>& joints) {
  kolvanter::dbx::PutText(kolvanter::dbx::Resolve("SET.NAM"), NewJointSet(joints), name, 8);
}

}  // namespace printstest
