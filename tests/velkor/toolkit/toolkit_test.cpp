// The toolkit's record helpers on a VELKOR results file written here:
// superelement lists and routes from "HIERARCH" records (also damaged
// ones), concept properties, element references, and the open of FE files
// in the format they have.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/fio/fio.h"
#include "startup/text/ftext.h"
#include "tests/velkor/results/results_fixture.h"
#include "velkor/results/results.h"
#include "velkor/results/vkrslt.h"
#include "velkor/toolkit/toolkit.h"

namespace velkor::test {
namespace {

namespace fio = platform::fio;

class ToolkitTest : public ResultsTest {
 protected:
  void SetUp() override {
    ResultsTest::SetUp();
    KvtoolResetForTest();
    Qiftol(1);
    ASSERT_EQ(Open73(1, "tk.qin", "NEW"), "EMPTY");
    ClearOut();
  }
  void TearDown() override {
    KvtoolResetForTest();
    ResultsTest::TearDown();
  }
  static void Put(const std::string& name, std::vector<float> r) {
    int ierr = -1;
    int nrec = static_cast<int>(r.size());
    r[0] = static_cast<float>(r.size());
    PRES73(name, static_cast<int>(r.size()), r, nrec, ierr);
    ASSERT_EQ(ierr, 0) << name;
  }
  // HIERARCH of superelement `ref`: listed flag, parent, children.
  static void Hier(int ref, int listed, int parent, const std::vector<int>& children) {
    std::vector<float> r{0, float(ref), 0, 0, float(listed), 0, float(parent), float(children.size())};
    for (const int c : children) r.push_back(static_cast<float>(c));
    Put("HIERARCH", r);
  }
  // The file written so far declared for input as well.
  static void ReadBack() {
    int in = 1, out = 1, ierr = -1;
    SRES73(in, "VELKOR", out, "VELKOR", 0, ierr);
  }
  struct List {
    std::vector<int> list;
    int status = -99;
  };
  static List Geslst(int iha, std::size_t room = 20) {
    std::vector<int> l(room, -1);
    int n = -1;
    List out;
    GESLST(iha, l, n, out.status);
    out.list.assign(l.begin(), l.begin() + std::max(n, 0));
    return out;
  }
  static List Route(int ref, int start, int opt, std::size_t room = 200) {
    std::vector<int> r(room, -1);
    int n = -1;
    List out;
    GRROUT(ref, start, opt, r, n, out.status);
    out.list.assign(r.begin(), r.begin() + std::max(n, 0));
    return out;
  }
};

TEST_F(ToolkitTest, SuperelementListInPreOrder) {
  Hier(1, 1, 0, {2, 3});
  Hier(2, 1, 1, {4, 0, 5});
  Hier(3, 1, 1, {});
  Hier(4, 0, 2, {});
  Hier(5, 1, 2, {});
  ReadBack();
  List g = Geslst(1);
  EXPECT_EQ(g.status, 0);
  EXPECT_EQ(g.list, (std::vector<int>{1, 2, 5, 3})) << "4 is walked through but not listed";
  EXPECT_EQ(IEMPTY(), -1);
  EXPECT_EQ(Geslst(2).list, (std::vector<int>{2, 5}));
  // The caller's array bounds the list.
  g = Geslst(1, 2);
  EXPECT_EQ(g.status, kRsLongerThanBuffer);
  EXPECT_EQ(g.list, (std::vector<int>{1, 2}));
  // Routes from the top down: places, or references.
  EXPECT_EQ(Route(5, 0, 0).list, (std::vector<int>{1, 3}));
  EXPECT_EQ(Route(5, 0, 1).list, (std::vector<int>{2, 5}));
  EXPECT_EQ(Route(3, 1, 0).list, (std::vector<int>{2}));
  const List top = Route(1, 0, 0);
  EXPECT_EQ(top.status, 0);
  EXPECT_TRUE(top.list.empty());
}

TEST_F(ToolkitTest, OneSuperelementNeedsNoRecordRead) {
  Hier(7, 0, 0, {});
  ReadBack();
  const List g = Geslst(1);
  EXPECT_EQ(g.status, 0);
  EXPECT_EQ(g.list, std::vector<int>{1});
}

// A hierarchy from a damaged file: a cycle and a chain deeper than the
// stack end the walk with a status, not the program.
TEST_F(ToolkitTest, DamagedHierarchiesEndTheWalk) {
  Hier(1, 1, 0, {2});
  Hier(2, 1, 1, {3});
  Hier(3, 1, 2, {2});
  Hier(8, 1, 9, {9});
  Hier(9, 1, 8, {8});
  ReadBack();
  ClearOut();
  List g = Geslst(1);
  EXPECT_EQ(g.status, -1);
  EXPECT_TRUE(g.list.empty());
  EXPECT_EQ(IEMPTY(), -1) << "the stack is left empty";
  EXPECT_EQ(Route(8, 0, 0).status, -1) << "parent links in a cycle";
  EXPECT_EQ(Route(8, 0, 0, 10).status, kRsLongerThanBuffer) << "or the array is full first";
  // A missing record: the reader's status.
  g = Geslst(6);
  EXPECT_EQ(g.status, kRsNoRecord);
}

TEST_F(ToolkitTest, DeepHierarchy) {
  const int depth = kMaxLevels + 2;
  for (int r = 1; r <= depth; ++r) Hier(r, 1, r - 1, r < depth ? std::vector<int>{r + 1} : std::vector<int>{});
  ReadBack();
  EXPECT_EQ(Geslst(1, 200).status, -1);
  // Within the limit the whole chain is listed.
  EXPECT_EQ(Geslst(3, 200).list.size(), static_cast<std::size_t>(depth - 2));
}

TEST_F(ToolkitTest, ConceptProperties) {
  Put("SCONPLIS", {0, 1, 1, 1, 5});
  Put("SCONPLIS", {0, 2, 1, 3, 5});
  Put("SPROSELE", {0, 5, 3, 2, 7, 3, 8, 2, 9});
  Put("SPROSECT", {0, 7, 0, 1.5f, 2.5f});
  Put("SPROSECT", {0, 9, 0, 3.5f});
  Put("SPROMATR", {0, 8, 0, 210.0f});
  ReadBack();
  std::vector<float> data(10, 0);
  int n = -1, ierr = -1;
  GETCAT(1, "SPROSECT", data, 10, n, ierr);
  EXPECT_EQ(ierr, 0);
  ASSERT_EQ(n, 3);
  EXPECT_EQ(std::vector<float>(data.begin(), data.begin() + 3), (std::vector<float>{1.5f, 2.5f, 3.5f}));
  GETCAT(1, "SPROMATR", data, 10, n, ierr);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(data[0], 210.0f);
  // A name outside the table, and a concept without a list: nothing, 0.
  GETCAT(1, "GCOORD", data, 10, n, ierr);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(ierr, 0);
  GETCAT(4, "SPROSECT", data, 10, n, ierr);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(ierr, 0);
  // Too many values for the array; a list entry that is not a selector.
  GETCAT(1, "SPROSECT", data, 2, n, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(n, 2);
  GETCAT(2, "SPROSECT", data, 10, n, ierr);
  EXPECT_EQ(ierr, -1);
}

TEST_F(ToolkitTest, ElementReferences) {
  // Element 1: two nodes; GEONO, FIXNO and ECCNO one per node.
  Put("GELREF1", {0, 1, 7, 0, 0, 0, 0, 0, 0, -1, -1, -1, 4, 11, 12, 21, 22, 31, 32});
  Put("GELMNT1", {0, 101, 1, 15, 0, 1, 5});
  Put("GELREF1", {0, 2, 8, 0, 0, 0, 0, 0, 0, 2, 0, 0, 5});
  ReadBack();
  std::array<int, 4> v{};
  int n = -1, ierr = -1;
  QIFGF1("ECCNO", 0, 4, n, v, ierr);
  EXPECT_EQ(ierr, -3) << "no element read yet";
  struct Case {
    const char* option;
    int element, mxval;
    std::vector<int> want;
    int status;
  };
  const Case cases[] = {
      {"MATNO", 1, 4, {7}, 0},       {"TRANSNO", 0, 4, {4}, 0},   {"GEONO", 0, 4, {11, 12}, 0},
      {"FIXNO", 0, 4, {21, 22}, 0},  {"ECCNO", 0, 4, {31, 32}, 0}, {"ECCNO", 0, 1, {31}, 1},
      {"GEONO", 2, 4, {2}, 0},       {"FIXNO", 0, 4, {}, 0},      {"MATNO", 0, 4, {8}, 0},
      {"NOSUCH", 0, 4, {}, -2},      {"MATNO", 0, 0, {}, -6},     {"MATNO", 9, 4, {}, -1},
  };
  for (const Case& c : cases) {
    v.fill(-9);
    QIFGF1(c.option, c.element, c.mxval, n, v, ierr);
    EXPECT_EQ(ierr, c.status) << c.option << " " << c.element;
    EXPECT_EQ(std::vector<int>(v.begin(), v.begin() + std::max(n, 0)), c.want) << c.option << " " << c.element;
  }
}

TEST_F(ToolkitTest, FeFilesOpenInTheFormatTheyHave) {
  // An unformatted file: one framed record of a name and four reals.
  {
    std::FILE* f = std::fopen("model.FEM", "wb");
    ASSERT_NE(f, nullptr);
    const std::uint32_t n = 24;
    const float four[4] = {1, 2, 3, 4};
    std::fwrite(&n, 4, 1, f);
    std::fwrite("GCOORD  ", 1, 8, f);
    std::fwrite(four, 4, 4, f);
    std::fwrite(&n, 4, 1, f);
    std::fclose(f);
    std::FILE* t = std::fopen("text1.FEM", "w");
    std::fputs("GCOORD    1.00000000E+00  2.00000000E+00  3.00000000E+00  4.00000000E+00\n", t);
    std::fclose(t);
  }
  std::array<char, 11> form;
  strlib::AssignPadded(form, "FORMATTED");
  int ios = -99;
  QIFOPF("", "model", 0, form, 40, 1, "FE file", ios);
  EXPECT_EQ(ios, 0);
  EXPECT_EQ(strlib::Trimmed(std::string_view(form.data(), form.size())), "UNFORMATTED");
  EXPECT_TRUE(fio::IsOpen(40));
  std::vector<std::byte> rec;
  EXPECT_EQ(fio::ReadRecordAll(40, rec), 0) << "rewound to the first record";
  EXPECT_EQ(rec.size(), 24u);
  fio::Close(40);
  // The name takes the number; a formatted file opens as asked.
  strlib::AssignPadded(form, "FORMATTED");
  QIFOPF("", "text", 1, form, 41, 0, "FE file", ios);
  EXPECT_EQ(ios, 0);
  EXPECT_EQ(strlib::Trimmed(std::string_view(form.data(), form.size())), "FORMATTED");
  fio::Close(41);
  // No such file: the open's status.
  QIFOPF("", "none", 0, form, 42, 0, "FE file", ios);
  EXPECT_GT(ios, 0);
}

TEST_F(ToolkitTest, IntegerStack) {
  ICLEAR();
  EXPECT_EQ(IEMPTY(), -1);
  IPUSH(4);
  IPUSH(9);
  EXPECT_EQ(IEMPTY(), 0);
  int v = 0;
  IPOP(v);
  EXPECT_EQ(v, 9);
  IPOP(v);
  EXPECT_EQ(v, 4);
  EXPECT_EQ(IEMPTY(), -1);
}

}  // namespace
}  // namespace velkor::test
