// The data definitions: section record fields, the analysis-type and
// result-parameter texts, and the element-type tables.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "velkor/recdef/recdef.h"

namespace recdef {
namespace {

using strlib::FText;

// Drops the blank padding of the fixed-width text, so expected values can be written without it;
// where the padding itself matters, a test must compare view() instead.
template <std::size_t N>
std::string Str(const FText<N>& t) {
  return std::string(t.trimmed());
}

// The four calls share one set of outputs, so what a call leaves untouched still shows the values
// from the call before, and the order of the blocks matters.
TEST(Sections, ShortArrayGivesCountAndTitlesButLeavesTheFieldsAlone) {
  FText<20> shortName, title;
  std::array<FText<6>, 15> names;
  std::array<FText<49>, 15> descs;
  for (auto& n : names) n.assign("old");
  std::vector<std::span<char>> nameSpans, descSpans;
  for (auto& n : names) nameSpans.push_back(n.span());
  for (auto& d : descs) descSpans.push_back(d.span());
  int nf = 0, ierr = 0;
  // The 6 is the capacity that counts here, although the span lists hold 15 entries. GPIPE has 7
  // fields, so the status is -2; the count and both titles are still delivered, which lets a
  // caller see the size needed.
  DDSECD("GPIPE", 6, shortName.span(), title.span(), nameSpans, descSpans, nf, ierr);
  EXPECT_EQ(ierr, -2);
  EXPECT_EQ(nf, 7);
  EXPECT_EQ(Str(shortName), "PIPE");
  EXPECT_EQ(Str(title), "Pipe section");
  EXPECT_EQ(Str(names[0]), "old");

  DDSECD("GPIPE", 15, shortName.span(), title.span(), nameSpans, descSpans, nf, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(Str(names[2]), "T");
  EXPECT_EQ(Str(descs[5]), "Number of integr. points in circumferential dir.");

  // Trailing blanks in the record name do not prevent the match.
  DDSECD("GBEAMG  ", 15, shortName.span(), title.span(), nameSpans, descSpans, nf, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(nf, 15);
  EXPECT_EQ(Str(shortName), "GENERAL");
  EXPECT_EQ(Str(names[0]), "-void-");
  EXPECT_EQ(Str(descs[0]), "** Not defined");
  EXPECT_EQ(Str(names[14]), "SZ");

  // Names are matched by case: "gpipe" is unknown, gives -1 and writes neither the count nor the
  // short name, as the two preset values show.
  nf = 99;
  shortName.assign("kept");
  DDSECD("gpipe", 15, shortName.span(), title.span(), nameSpans, descSpans, nf, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(nf, 99);
  EXPECT_EQ(Str(shortName), "kept");
}

TEST(Sections, EveryRecordHasItsFieldCountAndSecondCodes) {
  struct Case {
    const char* name;
    int fields;
    // Pairs are flattened and fields count from 1: {4, 3, 5, 1} means field 4 has code 3 and field
    // 5 has code 1. Fields not listed must come back as zero.
    std::vector<int> seconds;  // non-zero second codes as (field, code) pairs
  };
  const Case cases[] = {
      {"GBARM", 7, {3, 2}},    {"GBEAMG", 15, {}},       {"GBOX", 9, {4, 3, 5, 1}},
      {"GCHAN", 10, {}},       {"GCHANR", 11, {}},       {"GDOBO", 9, {}},
      {"GIORH", 11, {5, 3, 6, 4}}, {"GIORHR", 13, {5, 3, 6, 4}}, {"GLSEC", 9, {}},
      {"GLSECR", 10, {}},      {"GPIPE", 7, {}},         {"GTONP", 11, {}},
      {"GUSYI", 13, {6, 3, 7, 4, 8, 5}},
  };
  for (const Case& c : cases) {
    std::array<int, 15> kinds{}, seconds{};
    int nf = 0, ierr = 0;
    DDSECA(c.name, 15, kinds, seconds, nf, ierr);
    ASSERT_EQ(ierr, 0) << c.name;
    EXPECT_EQ(nf, c.fields) << c.name;
    std::array<int, 15> expected{};
    // Testing i + 1 against the size keeps an empty list out of the loop without an unsigned
    // subtraction that would wrap.
    for (std::size_t i = 0; i + 1 < c.seconds.size(); i += 2)
      expected[static_cast<std::size_t>(c.seconds[i] - 1)] = c.seconds[i + 1];
    EXPECT_EQ(seconds, expected) << c.name;
  }
  // Seven entries are exactly enough for GPIPE; the 10 fields of GCHAN then give -2 with the count
  // set and the codes left at -9.
  std::array<int, 7> kinds{};
  std::array<int, 7> seconds{};
  int nf = 0, ierr = 0;
  DDSECA("GPIPE", 7, kinds, seconds, nf, ierr);
  EXPECT_EQ(kinds, (std::array<int, 7>{1, 1, 5, 3, 3, 4, 4}));
  kinds.fill(-9);
  DDSECA("GCHAN", 7, kinds, seconds, nf, ierr);
  EXPECT_EQ(ierr, -2);
  EXPECT_EQ(nf, 10);
  EXPECT_EQ(kinds[0], -9);
}

TEST(Texts, AnalysisTypesIterateFromMinusOneToTheLast) {
  FText<60> text;
  int code = -1, next = -5, ierr = 9;
  // The code is an in-out argument: -1 asks for the first type and is replaced by 0, which is why
  // the list of seen codes starts with 0.
  DDANTX(code, next, text.span(), ierr);
  std::vector<int> seen{code};
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(Str(text), "Static linear Analysis");
  // Status 0 means another type follows and 1 marks the last. The code is stored before the status
  // is tested again, so 9, which arrives with status 1, is still collected.
  while (ierr == 0) {
    code = next;
    DDANTX(code, next, text.span(), ierr);
    seen.push_back(code);
  }
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(ierr, 1);
  EXPECT_EQ(Str(text), "Linear buckling analysis");

  code = 10;
  next = 77;
  text.assign("unchanged");
  DDANTX(code, next, text.span(), ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(next, 77);
  EXPECT_EQ(Str(text), "unchanged");
}

TEST(Texts, ResultParameters) {
  struct Case {
    int code;
    int status;
    int next;
    const char* text;
  };
  // Here -1 also selects the first entry, but unlike DDANTX an unknown code overwrites the
  // outputs, with next 0 and the text "?". The last entry, 10, also gives next 0, so only the
  // status tells the two apart.
  const Case cases[] = {
      {-1, 0, 2, "Response frequency"}, {1, 0, 2, "Response frequency"},
      {7, 0, 8, "Exitation frequency"}, {10, 1, 0, "Load case value"},
      {11, -1, 0, "?"},                 {0, -1, 0, "?"},
  };
  for (const Case& c : cases) {
    FText<21> text;
    int next = 99, ierr = 99;
    DDPRTX(c.code, next, text.span(), ierr);
    EXPECT_EQ(ierr, c.status) << c.code;
    EXPECT_EQ(next, c.next) << c.code;
    EXPECT_EQ(Str(text), c.text) << c.code;
  }
}

TEST(Version, RecdefIdentification) {
  FText<7> name, version, note, field;
  FText<100> description;
  FText<11> date;
  VERSION_11(name.span(), description.span(), version.span(), note.span(), field.span(),
             date.span());
  EXPECT_EQ(Str(name), "RECDEF");
  EXPECT_EQ(Str(description), "QUELM data definitions");
  EXPECT_EQ(Str(version), "5.5-04");
  // Compared untrimmed, to prove that the whole width of 7 is filled with blanks.
  EXPECT_EQ(std::string(note.view()), std::string(7, ' '));
  EXPECT_EQ(std::string(field.view()), std::string(7, ' '));
  EXPECT_EQ(Str(date), "30-MAY-2011");
}

TEST(ElementTypes, NodeCountsAndDimensions) {
  struct Case {
    int type;
    int nodes;
    int dim;
    int status;
  };
  // The status decides validity, not the values: type 70 returns -1 for both with status 0, and
  // type 22 has 0 nodes yet is valid. Rejected types set both values to 0.
  const Case cases[] = {
      {100, 21, 3, 0}, {163, 27, 3, 0}, {107, 24, 3, 0}, {70, -1, -1, 0}, {22, 0, 3, 0},
      {15, 2, 1, 0},   {61, 9, 2, 0},   {99, 0, 0, -1},  {164, 0, 0, -1}, {1, 0, 0, -1},
      {14, 0, 0, -1},  {39, 0, 0, -1},  {71, 0, 0, -1},  {0, 0, 0, -1},   {-3, 0, 0, -1},
  };
  for (const Case& c : cases) {
    int n = 77, d = 77, s1 = 77, s2 = 77;
    ELNNOD(c.type, n, s1);
    ELDIMN(c.type, d, s2);
    EXPECT_EQ(n, c.nodes) << c.type;
    EXPECT_EQ(d, c.dim) << c.type;
    EXPECT_EQ(s1, c.status) << c.type;
    EXPECT_EQ(s2, c.status) << c.type;
  }
}

TEST(ElementTypes, ShapeCodes) {
  const std::pair<int, int> cases[] = {{36, 6}, {37, 5}, {38, 4}, {20, 6}, {21, 6}, {30, 5},
                                       {31, 4}, {32, 5}, {33, 4}, {22, 0}, {130, 6}, {56, 2},
                                       {58, 2}, {24, 1}, {15, 0}, {11, 0}, {70, 0},  {80, 0}};
  for (const auto& [type, shape] : cases) {
    int s = 99;
    ELSHAP(type, s);
    EXPECT_EQ(s, shape) << type;
  }
  // ELSHAP has no status and gives 0 for type 22, while ELSHTB reports the same type with -2.
  int shape = 0, ierr = 0;
  ELSHTB(22, shape, ierr);
  EXPECT_EQ(ierr, -2);
  ELSHTB(31, shape, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(shape, 4);
  int index = 0;
  ELTIDX(150, index, ierr);
  EXPECT_EQ(index, 71);
  ELTCHK(53, ierr);
  EXPECT_EQ(ierr, -1);
  int basic = 0;
  ELBTYP(150, basic);
  EXPECT_EQ(basic, 100);
  // An unknown type comes back unchanged, so ELBTYP cannot be used to check a type.
  ELBTYP(99, basic);
  EXPECT_EQ(basic, 99);
}

TEST(ElementTypes, BoundaryListsAndFaces) {
  struct Case {
    int type;
    int side;
    int status;
    std::vector<int> list;  // for status 1: the node count alone
  };
  const Case cases[] = {
      {58, 2, 0, {10, 11, 12, 13, 14, 15, 16, 17}},
      {58, 1, 0, {1, 2, 3, 4, 5, 6, 7, 8}},
      {57, 3, 0, {9, 10, 11, 12, 13, 14, 15, 16}},
      {56, 2, 0, {5, 6, 7, 8}},
      {61, 1, 0, {1, 2, 3, 4, 5, 6, 7, 8}},
      {25, 1, 0, {1, 2, 3}},
      {26, 1, 0, {1, 4, 2, 5, 3, 6}},
      {44, 1, 0, {1, 5, 2, 6, 3, 7, 4, 8}},
      {21, 6, 0, {1, 4, 3, 2}},
      {32, 4, 0, {1, 3, 2}},
      {38, 4, 0, {10, 11, 5, 6, 7, 8, 9, 12}},
      {163, 2, 0, {5, 11, 17, 16, 15, 10, 3, 4}},
      {2, 1, 1, {2}},
      {5, 1, 1, {4}},
      {70, 1, 0, {}},
      {80, 1, -1, {}},
      {99, 1, -1, {}},
      {22, 1, -1, {}},
  };
  for (const Case& c : cases) {
    std::array<int, 8> list;
    // The fill value shows whether the list was written at all.
    list.fill(-7);
    int n = 99, ierr = 99;
    ELBNSD(c.type, c.side, n, list, ierr);
    EXPECT_EQ(ierr, c.status) << c.type << " side " << c.side;
    // With status 1 the count is returned but no node numbers: type 2 gives n = 2 and the list
    // keeps its -7.
    if (ierr == 1) {
      EXPECT_EQ(n, c.list[0]) << c.type;
      EXPECT_EQ(list[0], -7) << c.type;
      continue;
    }
    // For negative statuses neither the count nor the list is checked. Type 70 does get past this
    // line, so its empty list requires n to be 0.
    if (ierr < 0) continue;
    ASSERT_EQ(n, static_cast<int>(c.list.size())) << c.type << " side " << c.side;
    EXPECT_TRUE(std::equal(c.list.begin(), c.list.end(), list.begin())) << c.type;
  }
}

void MessageToStderr(int, int, std::string_view text) {
  // A string_view need not end in a null character, so the length is passed as the precision,
  // which printf requires to be an int. The text goes to stderr because the death test matches its
  // pattern there.
  std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
}

// The message library is started in the child, as the program starts it,
// so that the stop can put its message out.
void FaceOf21(int face) {
  int nstars = 5, mstaru = 2;
  notika::MSGINI(6, nstars, mstaru);
  notika::MsgSetOutput(MessageToStderr);
  std::array<int, 8> list{};
  int n = 0;
  int ierr = 0;
  // This call must not return; if it did, the child would not exit with code 1 and the test would
  // fail.
  ELBNSD(21, face, n, list, ierr);
}

TEST(ElementTypesDeathTest, AFaceTheTablesDoNotHaveStopsTheProgram) {
  // Face 6 of type 21 is valid above, so 7 is just past it and 0 lies below the first. In the
  // pattern the plus sign repeats the blank before it, allowing a padded number.
  for (const int face : {7, 0})
    EXPECT_EXIT(FaceOf21(face), ::testing::ExitedWithCode(1),
                "RECDEF INCONSISTENT - ELEMENT TYPE +21");
}

}  // namespace
}  // namespace recdef
