// Set-up of the analysis tests that need no model database: the message
// library recording its output, the print file (15), the diagnostics file
// (16) and the output unit (6) in memory, the analysis state back at its
// start, and a small wind model of nodes and tube elements built in the
// test and bound to the state.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "platform/fio/fio.h"
#include "tests/startup/msg/msg_hooks.h"
#include "kavul/kavul.h"

namespace kavultest {

namespace fio = platform::fio;

struct Node {
  int number;
  std::array<float, 3> p;
};
struct Tube {
  int number, end1, end2;
  float d, t;
};

// The model tables of a test and the readers of its output.
class ModelTables {
 public:
  // The wind model of NODES (in any order) and ELEMENTS, bound to the
  // state; node columns follow the order given.
  void Model(const std::vector<Node>& nodes, const std::vector<Tube>& elements) {
    kavul::KavulState& s = kavul::kavulState;
    const int nn = static_cast<int>(nodes.size()), ne = static_cast<int>(elements.size());
    nodtab.allocate({nn, 2, 1, 1});
    coord.allocate({3, nn, 1, 1});
    jnint.allocate({nn, 1, 1, 1});
    jnnod.allocate({nn, 1, 1, 1});
    nodelx.allocate({3, nn, 1, 1});
    elconn.allocate({2 * ne, 1, 1, 1});
    eltab.allocate({5, ne, 1, 1});
    elsnum.allocate({ne, 1, 1, 1});
    elsidx.allocate({ne, 1, 1, 1});
    eldata.allocate({8, ne, 1, 1});
    std::vector<int> order(static_cast<std::size_t>(nn));
    for (int k = 0; k < nn; ++k) order[static_cast<std::size_t>(k)] = k;
    std::sort(order.begin(), order.end(), [&](int a, int b) {
      return nodes[static_cast<std::size_t>(a)].number < nodes[static_cast<std::size_t>(b)].number;
    });
    for (int k = 1; k <= nn; ++k) {
      const Node& n = nodes[static_cast<std::size_t>(k - 1)];
      for (int c = 1; c <= 3; ++c) coord(c, k) = n.p[static_cast<std::size_t>(c - 1)];
      jnint(k) = k;
      jnnod(k) = n.number;
      nodtab(k, 1) = nodes[static_cast<std::size_t>(order[static_cast<std::size_t>(k - 1)])].number;
      nodtab(k, 2) = order[static_cast<std::size_t>(k - 1)] + 1;
    }
    // Elements in ascending order of their numbers, so that the position
    // in the sorted list is the element table's column.
    std::vector<Tube> sorted = elements;
    std::sort(sorted.begin(), sorted.end(), [](const Tube& a, const Tube& b) { return a.number < b.number; });
    for (int e = 1; e <= ne; ++e) {
      const Tube& t = sorted[static_cast<std::size_t>(e - 1)];
      eltab(1, e) = t.number;
      eltab(4, e) = t.end1;
      eltab(5, e) = t.end2;
      elsnum(e) = t.number;
      elsidx(e) = e;
      eldata(1, e) = eldata(3, e) = t.d;
      eldata(2, e) = eldata(4, e) = t.t;
      eldata(5, e) = 2.1e11f;
    }
    int at = 1;
    for (int k = 1; k <= nn; ++k) {
      const int node = jnnod(k);
      nodelx(1, k) = node;
      nodelx(3, k) = at;
      for (const Tube& t : sorted)
        if (t.end1 == node || t.end2 == node) {
          elconn(at++) = t.number;
          ++nodelx(2, k);
        }
    }
    s.NNODT = nn;
    s.NELT = ne;
    s.NODTAB = nodtab.view();
    s.COORD = coord.view();
    s.JNINT = jnint.view();
    s.JNNOD = jnnod.view();
    s.NODELX = nodelx.view();
    s.ELCONN = elconn.view();
    s.ELTAB = eltab.view();
    s.ELSNUM = elsnum.view();
    s.ELSIDX = elsidx.view();
    s.ELDATA = eldata.view();
  }

  // Plane P with unit normal N.
  static void Plane(int p, std::array<float, 3> n) {
    kavul::KavulState& s = kavul::kavulState;
    s.NPLANE = std::max(s.NPLANE, p);
    for (std::size_t c = 0; c < 3; ++c) s.PLNORM[static_cast<std::size_t>(p)][c + 1] = n[c];
  }
  // The analysis joints.
  static void Joints(std::vector<int> joints) {
    kavul::KavulState& s = kavul::kavulState;
    s.NJCHK = static_cast<int>(joints.size());
    s.JNODES.assign(joints.size() + 2, 0);
    for (std::size_t k = 0; k < joints.size(); ++k) s.JNODES[k + 1] = joints[k];
  }
  // The connections of the joints over planes FIRST ... LAST, counted and
  // listed; the count.
  static int Connections(int first, int last) {
    kavul::KavulState& s = kavul::kavulState;
    s.IPLANF = first;
    s.IPLANL = last;
    int ncon = 0, st = 0;
    kavul::KWNCON(ncon, st);
    s.NCON = ncon;
    s.JCON.allocate({5, ncon, 1, 1});
    kavul::KWLCON(ncon, st);
    return ncon;
  }

  // The lines emitted since the last call, with their stars.
  static std::vector<std::string> Messages() {
    std::vector<std::string> lines;
    for (const auto& [level, text] : msgtest::record.calls)
      if (level == -1) lines.push_back(text);
    msgtest::record.calls.clear();
    return lines;
  }
  static std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& l : lines) {
      std::size_t i = l.find_first_not_of("* ");
      if (i == std::string::npos) continue;
      std::string t = l.substr(i);
      while (!t.empty() && t.back() == ' ') t.pop_back();
      all += (all.empty() ? "" : " ") + t;
    }
    return all;
  }
  // The records written on UNIT, trailing blanks removed.
  static std::vector<std::string> Records(int unit) {
    std::vector<std::string> lines;
    std::string all = fio::MemoryContents(unit), line;
    for (char c : all) {
      if (c != '\n') {
        line += c;
        continue;
      }
      while (!line.empty() && line.back() == ' ') line.pop_back();
      lines.push_back(line);
      line.clear();
    }
    return lines;
  }
  static bool Contains(const std::vector<std::string>& lines, std::string_view text) {
    return Joined(lines).find(text) != std::string::npos;
  }
  static bool Has(const std::vector<std::string>& lines, std::string_view text) {
    return std::find(lines.begin(), lines.end(), text) != lines.end();
  }

  kavul::KArray<std::int32_t> nodtab, jnint, jnnod, nodelx, elconn, eltab, elsnum, elsidx;
  kavul::KArray<float> coord, eldata;
};

class KavulTest : public ::testing::Test, public ModelTables {
 protected:
  void SetUp() override {
    msgtest::ResetAreas();
    int nstars = 5, mstaru = 2;
    notika::MSGINI(6, nstars, mstaru);
    msgtest::RegisterHooks();
    kavul::KavulResetForTest();
    for (int u : {6, 15, 16}) fio::OpenMemory(u, fio::Form::Formatted);
    // The analysis in the test's own process (a run over worker processes
    // is the program's, tested end to end).
    ::setenv("KOLVANTER_WORKERS", "1", 1);
  }
  void TearDown() override {
    ::unsetenv("KOLVANTER_WORKERS");
    kavul::KavulResetForTest();
    msgtest::ResetAreas();
  }
};

}  // namespace kavultest
