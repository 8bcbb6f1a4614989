// The small results file of the command tests, written through the
// results-file writers as the sample tool writes its file: one superelement of three nodes on a vertical line (0, 10
// and 20 m up, node 1 fixed), two tube elements between them of one steel
// and one pipe section (diameter 1.0, wall 0.05), result axes for both, and
// two static result cases 17 and 18.  Parts can be left out, so that the
// tests can hand the program files without joints, sections or results.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "startup/registry/regstate.h"
#include "startup/text/ftext.h"
#include "velkor/interface/qiftool.h"
#include "velkor/results/results.h"
#include "velkor/results/vkrslt.h"
#include "velkor/vkfile.h"

namespace smallfile {

// A data group that is not predefined, with the type code of its
// temporary pointer table; a record (word 1 its length) of a group.
struct Definition {
  std::string group;
  int code = 0;
};
struct Record {
  std::string group;
  std::vector<float> words;
};
struct File {
  std::vector<Definition> definitions;
  std::vector<Record> records;
};

struct Leave {
  bool nodes = false;
  bool sections = false;
  bool results = false;
};

inline void Add(File& m, std::string group, std::vector<float> words) {
  words.insert(words.begin(), static_cast<float>(words.size() + 1));
  m.records.push_back({std::move(group), std::move(words)});
}

inline File Model(Leave leave = {}) {
  File m;
  m.definitions = {{"RDRESREF", 1}, {"RDPOINTS", 2}};
  Add(m, "IDENT", {1, 1, 0, 0});
  Add(m, "MISOSEL", {1, 2.1e11f, 0.3f, 7850.0f, 0.0f, 1.2e-5f, 0.0f, 0.0f});
  if (!leave.sections) {
    Add(m, "GBEAMG", {1, 0, 0.149f, 0.03f, 0.015f, 0.015f, 0, 0.03f, 0.03f, 0.03f, 0.07f, 0.07f, 0,
                      0, 0.5f, 0.5f});
    Add(m, "GPIPE", {1, 0.9f, 1.0f, 0.05f, 1.0f, 1.0f});
  }
  if (!leave.nodes) {
    for (int k = 1; k <= 3; ++k) {
      const float f = static_cast<float>(k);
      Add(m, "GNODE", {f, f, 6, 123456});
      Add(m, "GCOORD", {f, 0, 0, 10.0f * (f - 1)});
    }
    Add(m, "BNBCD", {1, 6, 1, 1, 1, 1, 1, 1});
  }
  for (int e = 1; e <= 2; ++e) {
    const float f = static_cast<float>(e);
    Add(m, "GELMNT1", {f, f, 15, 0, f, f + 1});
    Add(m, "GELREF1", {f, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0});
    Add(m, "RDPOINTS", {1, f, 1, 0, 0, 10101, 1, 0, 0, 0, 0, 1, 0, 1, 0, -1, 0, 0});
  }
  if (!leave.results)
    for (float rc : {17.0f, 18.0f}) Add(m, "RDRESREF", {rc, 0, rc, 0, 0, 0});
  return m;
}

// The interface-file toolkit started as the program starts it, its
// heading kept off the test's output; the toolkit's status.
inline int StartToolkit() {
  const std::array<int, 2> cd{10, 11};
  const std::array<int, 1> md{-12};
  int ierr = 0, ncda = 20;
  ::testing::internal::CaptureStdout();
  velkor::QIFTOL(6, -1, ncda, cd, 1, md, ierr);
  ::testing::internal::GetCapturedStdout();
  return ierr;
}

// Write the records of M to the current output results file; 0 or the
// first writer's status that was not 0.
inline int WriteRecords(const File& m) {
  int ierr = 0;
  for (const Definition& def : m.definitions) {
    const std::vector<int> sizes{-1, 0, 0};
    velkor::PTAB73(def.group, sizes, def.code, ierr);
    if (ierr != 0) return ierr;
  }
  for (const Record& r : m.records) {
    int nrec = static_cast<int>(r.words.size());
    velkor::PRES73(r.group, nrec, r.words, nrec, ierr);
    if (ierr != 0) return ierr;
  }
  return 0;
}

// M as the results file PATH + ".QIN" (MD-file 1) with superelements
// SAVED, on a data handling system already started.
inline int Write(const File& m, const std::string& path, std::vector<int> saved = {1}) {
  strlib::FText<8> status("NEW");
  velkor::OPEN73(1, "", path, ".QIN", status.span());
  if (status.trimmed() == "ERROR") return -1;
  int ierr = WriteRecords(m);
  for (int ref : saved) {
    if (ierr != 0) break;
    velkor::PSEL73(ref, ierr);
  }
  int cst = 0;
  velkor::CLOS73(0, cst);
  return ierr != 0 ? ierr : cst;
}

// M written as the results file PATH + ".QIN" by writers started afresh
// (the data handling system starts once per registry), the writers' output
// kept off the test's; 0 or the first status that was not 0.
inline int WriteFresh(const File& m, const std::string& path) {
  invoka::RegistryResetForTest();
  velkor::VkResetForTest();
  velkor::QifResetForTest();
  velkor::VkrsltResetForTest();
  const int ierr = StartToolkit();
  ::testing::internal::CaptureStdout();
  const int st = ierr != 0 ? ierr : Write(m, path);
  ::testing::internal::GetCapturedStdout();
  return st;
}

}  // namespace smallfile
