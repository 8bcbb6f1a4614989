// Sequential results files: FORMATTED and UNFORMATTED files read record by
// record (GREC73, the GREM73 family) and written (PTAB73, PRES73, the
// PREM73 family, PTXT73), on units connected to memory.  Input files are
// built here line by line; the writers' lines are compared with the exact
// texts, and their unformatted records are taken apart byte by byte.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/velkor/results/seq_fixture.h"

namespace velkor::test {
namespace {

// First lines, lines of four and the look-ahead of an ordinary record.
TEST_F(SeqTest, FormattedRecordsEndBeforeTheNextNamedLine) {
  Input(fio::Form::Formatted,
        "GCOORD    1.00000000E+00  5.00000000E-01  1.50000000E+00  2.00000000E+00\n" +
            Card("GCOORD", {2, 1, 2, 3}) + Rest(Count(10, 8)) +
            "GNODE     1.00000000E+00  1.00000000E+00  6.00000000E+00  1.23456000E+05\n"
            "GCOORD  " + std::string(14, ' ') + "12  0.00000000E+00  0.00000000E+00  0.00000000E+00\n" +
            "IEND                0.00            0.00            0.00            0.00\n");
  Got g = Next();
  EXPECT_EQ(g.name, "GCOORD");
  EXPECT_EQ(g.status, kRsNoTable) << "a predefined name without a header";
  EXPECT_EQ(g.nwg, 5);
  EXPECT_EQ(First(g, 5), (std::vector<float>{5, 1, 0.5f, 1.5f, 2.0f}));
  // The line that ended it is kept for the next call.
  EXPECT_EQ(In().slotName.trimmed(), "GCOORD");

  g = Next();
  EXPECT_EQ(g.nwg, 13);
  EXPECT_EQ(g.status, kRsNoTable);
  EXPECT_EQ(First(g, 13), (std::vector<float>{13, 2, 1, 2, 3, 10, 11, 12, 13, 14, 15, 16, 17}));
  EXPECT_EQ(In().slotName.trimmed(), "GNODE");
  EXPECT_EQ(In().lineBuf[3], 123456.0f);

  g = Next();
  EXPECT_EQ(g.name, "GNODE");
  EXPECT_EQ(First(g, 5), (std::vector<float>{5, 1, 1, 6, 123456}));
  // A field without a decimal point takes its last 8 digits as decimals.
  g = Next();
  EXPECT_EQ(g.w[1], 1.2e-7f);
  g = Next();
  EXPECT_EQ(g.status, kRsEndOfResultFile);
  EXPECT_EQ(Printed(), std::vector<std::string>{}) << "trace level 0";
}

// The steering records: widths, stray lines, end marks.
TEST_F(SeqTest, FormatRecordsStrayLinesAndEndMarks) {
  Input(fio::Form::Formatted,
        "FORMAT16            2.00           16.80\n"
        "        " "  1.00000000E+00  2.00000000E+00\n" +
            Card("IDENT", {1, 0, 1, 0}) +
            "FORMAT24            2.00           24.16\n" +
            Card("GCOORD", {0.1, 0.5, 1.5, 2.0}, 24) +
            Card("FORMAT", {2, 8.3, 0, 0}, 24) + Card("GCOORD", {1, 0, 0, 0}) +
            Card("FORMAT", {4, 20, 0, 0}) + Card("FORMATX", {2, 24.16, 0, 0}) + Card("GCOORD", {2, 0, 0, 0}, 24));
  Got g = Next();
  EXPECT_EQ(g.name, "IDENT") << "FORMAT16 and the stray line are passed over";
  EXPECT_EQ(Printed(), std::vector<std::string>{"     Unsupported data type ignored."});
  g = Next();
  EXPECT_EQ(g.name, "FORMAT24");
  EXPECT_EQ(g.status, kRsPrecisionChanged);
  EXPECT_EQ(g.nwg, 0);
  g = Next();
  EXPECT_EQ(g.name, "GCOORD");
  EXPECT_EQ(First(g, 5), (std::vector<float>{5, 0.1f, 0.5f, 1.5f, 2.0f}));
  EXPECT_EQ(In().lineBufD[1], 8.3) << "the last line read, in double precision";
  // Any other "FORMAT" name takes its second value, "w.d": 8.3 is a width
  // of 16 columns, set silently; 20 is no width, so the record is data of
  // its own name (kind 0: x1 is its length); 24.16 sets 24 and reports it.
  g = Next();
  EXPECT_EQ(g.name, "GCOORD");
  EXPECT_EQ(In().fmtWidth, 8);
  g = Next();
  EXPECT_EQ(g.name, "FORMAT");
  EXPECT_EQ(g.nwg, 4);
  EXPECT_EQ(g.status, kRsUnknownGroup);
  g = Next();
  EXPECT_EQ(g.name, "FORMATX");
  EXPECT_EQ(g.status, kRsPrecisionChanged);
  EXPECT_EQ(First(Next(), 2), (std::vector<float>{5, 2})) << "read at width 24";
}

TEST_F(SeqTest, RecordSizesByClassAndEndMarks) {
  const std::string line72(72, 'x');
  Input(fio::Form::Formatted,
        Card("DATE", {1, 0, 2, 72}) + line72 + "\n" + std::string(71, 'y') + "z\n" +
            Card("TDRESREF", {4, 1, 108, 272}) + "        LOADCAS1\n" + "        " + line72 + "\n        " + line72 + "\n" +
            Card("BEWALO1", {1, 0, 2, 3}) + Rest(Count(6, 31)) + Card("IEND", {3, 0, 0, 0}) + Card("IEND", {1, 0, 0, 0}) +
            Card("IEND", {0, 0, 0, 0}) + Card("IEND", {2, 0, 0, 0}) + Card("IEND", {4, 0, 0, 0}) +
            Card("ENDFILE", {0, 0, 0, 0}));
  struct Case {
    const char* name;
    int nwg, status;
  };
  const Case cases[] = {{"DATE", 43, 0},      {"TDRESREF", 45, kRsNoTable},         {"BEWALO1", 36, 0},
                        {"IEND", 3, 0},       {"IEND", 1, kRsEndOfSuperelement},   {"IEND", 0, kRsEndOfResultFile},
                        {"IEND", 2, kRsEndOfResultFile}, {"IEND", 4, kRsEndOfResultFile}, {"ENDFILE", 0, -kRsEndOfResultFile}};
  std::vector<Got> got;
  for (const Case& c : cases) {
    got.push_back(Next());
    EXPECT_EQ(got.back().name, c.name);
    EXPECT_EQ(got.back().nwg, c.nwg) << c.name;
    EXPECT_EQ(got.back().status, c.status) << c.name;
  }
  EXPECT_EQ(Next().status, -kRsEndOfResultFile) << "the physical end of the file";
  // Each text line packed into its count word and the characters.
  EXPECT_EQ(Bits(got[0].w[5]), 19 + 256 * 72);
  EXPECT_EQ(Bits(got[0].w[24]), 19 + 256 * 72);
  EXPECT_EQ(Bits(got[0].w[42]), std::bit_cast<std::int32_t>(std::array<char, 4>{'y', 'y', 'y', 'z'}));
  EXPECT_EQ(got[1].w[0], 45.0f) << "the count replaces the length as written";
  EXPECT_EQ(Bits(got[1].w[4]), 3 + 256 * 8);
  EXPECT_EQ(Bits(got[1].w[5]), std::bit_cast<std::int32_t>(std::array<char, 4>{'L', 'O', 'A', 'D'}));
  EXPECT_EQ(Bits(got[1].w[7]), 19 + 256 * 72);
  EXPECT_EQ(got[2].w[35], 36.0f);
  EXPECT_EQ(First(got[3], 4), (std::vector<float>{3, 0, 0, 0}));
}

// Records cut at NREC, and the reads that continue them.
TEST_F(SeqTest, CutRecordsAreContinuedByTheRunReader) {
  Input(fio::Form::Formatted, Card("RVFATDAM", {14, 1, 2, 3}) + Rest(Count(5, 10)) +
                                  Card("DATE", {1, 0, 4, 72}) + std::string(72, 'a') + "\n" + std::string(72, 'b') + "\n" +
                                  std::string(72, 'c') + "\n" + std::string(72, 'd') + "\n" +
                                  Card("GCOORD", {1, 2, 3, 4}) + Rest(Count(6, 12)) + Card("GNODE", {1, 1, 6, 0}) +
                                  Card("GCOORD", {2, 0, 0, 0}) + Card("GNODE", {2, 2, 6, 0}));
  Got g = Next(4);
  EXPECT_EQ(g.status, kRsLongerThanBuffer);
  EXPECT_EQ(g.nwg, 4);
  EXPECT_EQ(In().lineBuf[0], 10.0f);
  // Kind 0: 10 words unread and room for 7 give 4 (a whole line).
  std::vector<float> w(7, -1.0f);
  int nwg = 0, nrec = 7, ierr = 0;
  const std::array<int, 1> ref{1};
  GREM73("RVFATDAM", nwg, ref, 1, 5, w, nrec, ierr);
  EXPECT_EQ(ierr, kRsLongerThanBuffer);
  EXPECT_EQ(nwg, 4);
  EXPECT_EQ(In().lineBuf[0], 6.0f);
  EXPECT_EQ(std::vector<float>(w.begin(), w.begin() + 4), (std::vector<float>{5, 6, 7, 8}));
  GREM73("RVFATDAM", nwg, ref, 1, 9, w, nrec, ierr);
  EXPECT_EQ(ierr, kRsNoTable) << "the lookup's status stays";
  EXPECT_EQ(nwg, 6);
  EXPECT_EQ(std::vector<float>(w.begin(), w.begin() + 6), (std::vector<float>{9, 10, 11, 12, 13, 14}));
  EXPECT_EQ(In().lineBuf[0], 0.0f);
  // Nothing left: no line is read, so the next record stays whole.
  GREM73("RVFATDAM", nwg, ref, 1, 15, w, nrec, ierr);
  EXPECT_EQ(nwg, 0);

  // A text record with three lines due and room for 40 words gives two.
  g = Next(24);
  EXPECT_EQ(g.name, "DATE");
  EXPECT_EQ(g.status, kRsLongerThanBuffer);
  EXPECT_EQ(g.nwg, 24);
  EXPECT_EQ(In().lineBuf[2], 2.0f);
  std::vector<float> t(40, 0.0f);
  nwg = 0;
  nrec = 40;
  GREM73("DATE", nwg, ref, 0, 1, t, nrec, ierr);
  EXPECT_EQ(ierr, kRsLongerThanBuffer);
  EXPECT_EQ(nrec, 38);
  EXPECT_EQ(nwg, 38);
  EXPECT_EQ(In().lineBuf[2], 4.0f);
  EXPECT_EQ(Bits(t[1]), std::bit_cast<std::int32_t>(std::array<char, 4>{'b', 'b', 'b', 'b'}));
  EXPECT_EQ(Bits(t[20]), std::bit_cast<std::int32_t>(std::array<char, 4>{'c', 'c', 'c', 'c'}));
  nrec = 40;
  nwg = 0;
  GREM73_R("DATE", nwg, ref, 0, 1, t, nrec, ierr);
  EXPECT_EQ(nwg, 19);
  EXPECT_EQ(In().lineBuf[2], 0.0f) << "GREM73_R marks the text as done";

  // An ordinary record cut after its first line: continued from word 6
  // with room for 8, two lines come and the third waits.
  g = Next(8);
  EXPECT_EQ(g.status, kRsLongerThanBuffer);
  EXPECT_EQ(g.nwg, 5);
  nwg = 0;
  nrec = 8;
  GREM73("GCOORD", nwg, ref, 1, 6, w = std::vector<float>(8), nrec, ierr);
  EXPECT_EQ(ierr, kRsLongerThanBuffer);
  EXPECT_EQ(nrec, 8);
  EXPECT_EQ(nwg, 13);
  nrec = 8;
  GREM73("GCOORD", nwg, ref, 1, 14, w, nrec, ierr);
  EXPECT_EQ(ierr, kRsNoTable);
  EXPECT_EQ(nwg, 17);
  EXPECT_EQ(w[3], 17.0f);
  EXPECT_EQ(In().slotName.trimmed(), "GNODE");
  // Nothing left of the record: 7332, and the next record is kept.
  EXPECT_EQ(Next().name, "GNODE");
  g = Next(5);
  ASSERT_EQ(g.name, "GCOORD");
  nrec = 8;
  GREM73("GCOORD", nwg, ref, 1, 6, w, nrec, ierr);
  EXPECT_EQ(ierr, kRsOutsideRecord);
  EXPECT_EQ(Next().name, "GNODE");
  // A double-precision read has no text records.
  ClearOut();
  std::vector<double> d(40);
  GREM73_D("DATE", nwg, ref, 0, 1, d, nrec, ierr);
  EXPECT_EQ(ierr, -kRsUnsupportedGroup);
  EXPECT_EQ(Printed(), (std::vector<std::string>{"     Impossible data group type. IDGR: DATE",
                                                 " *** ERROR RETURN FROM GREM73_D, ERROR FLAG = -7339"}));
}

// Text groups other than DATE and TEXT keep their own line form when they
// are cut and continued.
TEST_F(SeqTest, LongTextGroupsGoOnInTheirOwnLines) {
  std::string lines;
  for (const char ch : {'a', 'b', 'c'}) lines += "        " + std::string(64, ch) + "\n";
  Output(fio::Form::Formatted);
  Input(fio::Form::Formatted, Card("TDRESREF", {4, 1, 108, 364}) + "        LOADCAS1\n" + lines + Card("IEND", {0, 0, 0, 0}));
  Got g = Next(20);
  EXPECT_EQ(g.status, kRsLongerThanBuffer);
  EXPECT_EQ(g.nwg, 7);
  EXPECT_EQ(In().lineBuf[1], 64.0f);
  EXPECT_EQ(In().lineBuf[2], 1.0f);
  EXPECT_EQ(In().lineBuf[3], 3.0f);
  // Its first part written: the name line, then a cut before the lines.
  int nrec = 7;
  EXPECT_EQ(Pres("TDRESREF", First(g, 7), nrec), kRsLongerThanBuffer);
  EXPECT_EQ(nrec, 7);
  EXPECT_EQ(Written().size(), 2u);
  EXPECT_EQ(Written()[1], "        LOADCAS1");
  // The rest read as lines of 64 characters from column 9.
  std::vector<float> t(40, 0.0f);
  int nwg = 0, ierr = 0;
  nrec = 40;
  const std::array<int, 1> ref{1};
  GREM73("TDRESREF", nwg, ref, 1, 8, t, nrec, ierr);
  EXPECT_EQ(ierr, kRsLongerThanBuffer);
  EXPECT_EQ(nwg, 34);
  EXPECT_EQ(nrec, 34);
  EXPECT_EQ(Bits(t[0]), 17 + 256 * 64);
  EXPECT_EQ(Bits(t[1]), std::bit_cast<std::int32_t>(std::array<char, 4>{'a', 'a', 'a', 'a'}));
  EXPECT_EQ(Bits(t[17]), 17 + 256 * 64);
  nwg = 0;
  GREM73("TDRESREF", nwg, ref, 1, 42, t, nrec, ierr);
  EXPECT_EQ(nwg, 17);
  EXPECT_EQ(Bits(t[16]), std::bit_cast<std::int32_t>(std::array<char, 4>{'c', 'c', 'c', 'c'}));
  EXPECT_EQ(Next().status, kRsEndOfResultFile);
}

// The end of the file inside a record.
TEST_F(SeqTest, EndOfFileInsideARecord) {
  // After an ordinary record it ends the record; the next call reports it.
  Input(fio::Form::Formatted, Card("GCOORD", {1, 2, 3, 4}) + Rest({5, 6, 7, 8}));
  Got g = Next();
  EXPECT_EQ(g.nwg, 9);
  EXPECT_EQ(In().slotName.trimmed(), "ENDFILE");
  EXPECT_EQ(Next().status, -kRsEndOfResultFile);
  // Continued by GREM73, likewise, with no stale words delivered again.
  Input(fio::Form::Formatted, Card("GCOORD", {1, 2, 3, 4}) + Rest({5, 6, 7, 8}));
  ASSERT_EQ(Next(5).status, kRsLongerThanBuffer);
  std::vector<float> w(8);
  int nwg = 0, nrec = 8, ierr = 0;
  const std::array<int, 1> ref{1};
  GREM73("GCOORD", nwg, ref, 1, 6, w, nrec, ierr);
  EXPECT_EQ(nwg, 9);
  GREM73("GCOORD", nwg, ref, 1, 10, w, nrec, ierr);
  EXPECT_EQ(ierr, kRsOutsideRecord);
  EXPECT_EQ(Next().status, -kRsEndOfResultFile);
  // Inside the announced rest of a kind-0 record it is a truncated record.
  Input(fio::Form::Formatted, Card("RVFATDAM", {10, 1, 2, 3}) + Rest({5, 6, 7, 8}));
  g = Next();
  EXPECT_EQ(g.status, -kRsFormattedRead);
  EXPECT_EQ(Printed().at(1), "     IOSTAT:    24 Unit  31");
}

// A definition record names a data-group type for the output file.
TEST_F(SeqTest, DefinitionRecordsAreHandedToTheOutputFile) {
  Output(fio::Form::Formatted);
  Input(fio::Form::Formatted, Card("RVX", {-4, 2, 7, 9}) + Card("RVFORCES", {-5, 202, 7, 9}) + Rest({24.16}) +
                                  Card("RDX", {-4, 1, 30, 24}) + Card("GCOORD", {1, 0, 0, 0}));
  Got g = Next(100);
  EXPECT_EQ(g.name, "GCOORD") << "definitions are not delivered";
  EXPECT_EQ(g.status, kRsNoTable);
  const std::vector<std::string> out = Written();
  ASSERT_EQ(out.size(), 6u);
  EXPECT_EQ(out[0], "RVX      -4.00000000E+00  2.00000000E+00  7.00000000E+00  9.00000000E+00");
  EXPECT_EQ(out[1], "RVFORCES -5.00000000E+00  2.02000000E+02  7.00000000E+00  9.00000000E+00");
  EXPECT_EQ(out[2], "          2.41599998E+01");
  EXPECT_EQ(out[3], "FORMAT24            2.00           24.16");
  // The marker 24 after the one size makes the type double precision; the
  // file is at width 24 by now.
  EXPECT_EQ(out[4], "RDX     " + fio::EditE(-4, 24, 16, 0, 1) + fio::EditE(201, 24, 16, 0, 1) +
                        fio::EditE(30, 24, 16, 0, 1) + fio::EditE(24.16f, 24, 16, 0, 1));
  EXPECT_EQ(out[5], "FORMAT24            2.00           24.16");
  EXPECT_EQ(Slot(vkrslt.curOut).fmtWidth, 24);
  // RDPOINTS asked for 200 values with room for 100: refused, not stored.
  Input(fio::Form::Formatted, Card("RDPOINTS", {-200, 2, 1, 8}) + Rest(Count(1, 196)));
  g = Next(100);
  EXPECT_EQ(g.status, -kRsFormattedRead);
  EXPECT_EQ(Printed().at(1), "     IOSTAT:    22 Unit  31");
  EXPECT_EQ(g.w[4], -9.0f);
}

TEST_F(SeqTest, DefinitionRecordsMakeTablesOnAVelkorOutput) {
  Qiftol(1);
  ASSERT_EQ(Open73(1, "defs", "NEW"), "EMPTY");
  Input(fio::Form::Formatted, Card("RVFORCES", {-5, 202, 7, 9}) + Rest({24.16}) + Card("RDX", {-4, 1, 30, 24}) +
                                  Card("RDZ", {-4, 0, 50, 0}) + Card("IEND", {0, 0, 0, 0}));
  Declare(kIn, "FORMATTED", 1, "VELKOR");
  EXPECT_EQ(Next().status, kRsEndOfResultFile);
  struct Want {
    const char* name;
    std::int64_t code, nwall, nwall2;
  };
  for (const Want& want : {Want{"RVFORCES", 202, 7, 9}, Want{"RDX", 201, 30, 0}, Want{"RDZ", 100, 50, 0}}) {
    int ind = 0, nref = 0, irec = 0, st = 0;
    IDGR73(want.name, ind, nref, irec, st);
    ASSERT_GT(ind, 0) << want.name;
    const std::int64_t n = (ind - 1) / kHeaderWords + 1;
    EXPECT_EQ(Header(n, Hw::NRTAB), want.code) << want.name;
    EXPECT_EQ(Header(n, Hw::NWALL), want.nwall) << want.name;
    if (want.nwall2 != 0) {
      EXPECT_EQ(Header(n, Hw::NWALL2), want.nwall2) << want.name;
    }
  }
  // RDX set the width 24; RDZ, a type without reference values, has no
  // width in its value 3 and takes the input's.
  EXPECT_EQ(Slot(vkrslt.curOut).fmtWidth, 0);
}

TEST_F(SeqTest, FormattedWriterLines) {
  Output(fio::Form::Formatted);
  EXPECT_EQ(Pres("IDENT", {5, 1, 0, 1, 0}), 0);
  EXPECT_EQ(Ptab("GCOORD", {5}, 21), 0) << "a predefined single-precision type needs no definition";
  EXPECT_EQ(Ptab("TDX", {3}, 40), 0);
  EXPECT_EQ(Ptab("RVX", {7, 9}, 102), 0);
  EXPECT_EQ(Pres("GELMNT1", {7, 101, 1, 15, 0, 1, 5}), 0);
  EXPECT_EQ(Pres("RVFATDAM", {10, 1, 2, 3, 4, 5, 6, 7, 8, 9}), 0);
  EXPECT_EQ(Pres("IEND", {1, 0, 0, 0}), 0);
  EXPECT_EQ(Ptab("RVFORCES", {7, 9}, 202), 0);
  EXPECT_EQ(Slot(vkrslt.curOut).fmtWidth, 24);
  EXPECT_EQ(Pres("IEND", {0, 0, 0, 0}), 0);
  EXPECT_EQ(Written(), (std::vector<std::string>{
                           "IDENT     1.00000000E+00  0.00000000E+00  1.00000000E+00  0.00000000E+00",
                           "TDX      -4.00000000E+00  4.00000000E+01  3.00000000E+00  0.00000000E+00",
                           "RVX      -4.00000000E+00  2.00000000E+00  7.00000000E+00  9.00000000E+00",
                           "GELMNT1   1.01000000E+02  1.00000000E+00  1.50000000E+01  0.00000000E+00",
                           "          1.00000000E+00  5.00000000E+00",
                           "RVFATDAM  1.00000000E+01  1.00000000E+00  2.00000000E+00  3.00000000E+00",
                           "          4.00000000E+00  5.00000000E+00  6.00000000E+00  7.00000000E+00",
                           "          8.00000000E+00  9.00000000E+00",
                           "IEND                1.00            0.00            0.00            0.00",
                           "RVFORCES -5.00000000E+00  2.02000000E+02  7.00000000E+00  9.00000000E+00",
                           "          2.41599998E+01",
                           "FORMAT24            2.00           24.16",
                           "IEND    " + std::string(20, ' ') + "0.00" + std::string(20, ' ') + "0.00" +
                               std::string(20, ' ') + "0.00" + std::string(20, ' ') + "0.00"}));
  // Each of them reads back as written (GELMNT1 padded to lines of four).
  ReadBack(fio::Form::Formatted);
  EXPECT_EQ(First(Next(), 5), (std::vector<float>{5, 1, 0, 1, 0}));
  Got g = Next();
  EXPECT_EQ(g.name, "GELMNT1");
  EXPECT_EQ(First(g, 9), (std::vector<float>{9, 101, 1, 15, 0, 1, 5, 0, 0}));
  g = Next();
  EXPECT_EQ(First(g, 10), (std::vector<float>{10, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(Next().status, kRsEndOfSuperelement);
  g = Next();
  EXPECT_EQ(g.status, kRsPrecisionChanged) << "the definition's FORMAT24";
  EXPECT_EQ(Next().status, kRsEndOfResultFile) << "the IEND at width 24 reads back";
}

TEST_F(SeqTest, WidthTwentyFourLinesReadBackExactly) {
  Output(fio::Form::Formatted);
  ASSERT_EQ(Ptab("RVNODDIS", {4, 9}, 202), 0);
  int nrec = 3;
  const std::vector<float> rec{9, 1, 2, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f};
  EXPECT_EQ(Pres("RVNODDIS", rec, nrec), -kRsLongerThanBuffer) << "not even the first line fits";
  EXPECT_EQ(Written().size(), 3u) << "nothing written after the definition";
  EXPECT_EQ(Pres("RVNODDIS", rec), 0);
  int ierr = 0;
  const std::array<std::string_view, 1> lines{"a line"};
  const std::array<int, 1> ref{7};
  PTXT73("TDLOAD", ref, 1, "LC7", 1, lines, 1, ierr);
  EXPECT_EQ(ierr, 0);
  ReadBack(fio::Form::Formatted);
  ASSERT_EQ(Next().status, kRsPrecisionChanged);
  Got g = Next();
  EXPECT_EQ(First(g, 9), rec);
  g = Next();
  EXPECT_EQ(g.name, "TDLOAD");
  EXPECT_EQ(g.nwg, 4 + 2 + 3);
  EXPECT_EQ(g.w[1], 7.0f);
  EXPECT_EQ(g.w[2], 103.0f);
}

// Wave-load records are written in the layout their reader takes: the
// rest in 16-column fields or one record of 4-byte reals, at any width.
TEST_F(SeqTest, WaveLoadRecordsReadBack) {
  std::vector<float> rec{14, 1, 0, 2, 3};
  for (int i = 6; i <= 14; ++i) rec.push_back(0.5f * static_cast<float>(i));
  for (const fio::Form form : {fio::Form::Formatted, fio::Form::Unformatted}) {
    Output(form);
    ASSERT_EQ(Ptab("RVX", {2, 2}, 202), 0) << "the file is at width 24 from here";
    EXPECT_EQ(Pres("BNWALO", rec), 0);
    if (form == fio::Form::Formatted) {
      const std::vector<std::string> out = Written();
      EXPECT_EQ(out[4], "          3.00000000E+00  3.50000000E+00  4.00000000E+00  4.50000000E+00");
    } else {
      EXPECT_EQ(Frames(fio::MemoryContents(kOut)).back().size(), 9u * 4);
    }
    ReadBack(form);
    ASSERT_EQ(Next().status, kRsPrecisionChanged);
    const Got g = Next();
    EXPECT_EQ(g.name, "BNWALO");
    EXPECT_EQ(First(g, 14), rec);
  }
}

TEST_F(SeqTest, UnformattedBlocksAndTheirRecords) {
  Output(fio::Form::Unformatted);
  EXPECT_EQ(Pres("IRECSIZE", {2, 1024, 0, 0}), 0);
  EXPECT_EQ(Slot(vkrslt.curOut).chunkLen, 1024);
  std::vector<float> rec(3000);
  for (int i = 0; i < 3000; ++i) rec[static_cast<std::size_t>(i)] = static_cast<float>(i + 1);
  rec[0] = 3000;
  EXPECT_EQ(Pres("RVFATDAM", rec), 0);
  // The same record from an array of 2052: two blocks, then the rest.
  int nrec = 2052;
  EXPECT_EQ(Pres("RVFATDAM", std::vector<float>(rec.begin(), rec.begin() + 2052), nrec, 3000), kRsLongerThanBuffer);
  EXPECT_EQ(nrec, 2052);
  int ierr = 0;
  nrec = 948;
  const std::array<int, 1> ref{1};
  PREM73_R("RVFATDAM", 948, ref, 1, 2053, std::span<const float>(rec).subspan(2052), nrec, ierr);
  EXPECT_EQ(ierr, 0);
  const std::vector<std::string> f = Frames(fio::MemoryContents(kOut));
  ASSERT_EQ(f.size(), 9u);
  const std::vector<std::size_t> sizes{24, 24, 4096, 4096, 948 * 4, 24, 4096, 4096, 948 * 4};
  for (std::size_t k = 0; k < sizes.size(); ++k) EXPECT_EQ(f[k].size(), sizes[k]) << k;
  EXPECT_EQ(f[1].substr(0, 8), "RVFATDAM");
  EXPECT_EQ(FloatAt(f[1], 2), 3000.0f);
  EXPECT_EQ(FloatAt(f[2], 0), 5.0f);
  EXPECT_EQ(FloatAt(f[8], 947), 3000.0f);
  // Read back: both records whole.
  ReadBack(fio::Form::Unformatted);
  for (int k = 0; k < 2; ++k) {
    Got g = Next(3000);
    EXPECT_EQ(g.name, "RVFATDAM");
    EXPECT_EQ(g.nwg, 3000);
    EXPECT_EQ(g.w, rec);
  }
  EXPECT_EQ(Next().status, -kRsEndOfResultFile);
}

TEST_F(SeqTest, UnformattedRecordsContinuedInBlocks) {
  Output(fio::Form::Unformatted);
  ASSERT_EQ(Pres("IRECSIZE", {2, 500, 0, 0}), 0);
  std::vector<float> rec(1204);
  for (int i = 0; i < 1204; ++i) rec[static_cast<std::size_t>(i)] = static_cast<float>(i + 1);
  rec[0] = 1204;
  ASSERT_EQ(Pres("RVFATDAM", rec), 0);
  ASSERT_EQ(Pres("GCOORD", {5, 1, 2, 3, 4}), 0);
  ReadBack(fio::Form::Unformatted);
  Got g = Next(600);
  EXPECT_EQ(g.status, kRsLongerThanBuffer);
  EXPECT_EQ(g.nwg, 504);
  EXPECT_EQ(In().lineBuf[0], 700.0f);
  std::vector<float> w(600);
  int nwg = 0, nrec = 600, ierr = 0;
  const std::array<int, 1> ref{1};
  GREM73("RVFATDAM", nwg, ref, 1, 505, w, nrec, ierr);
  EXPECT_EQ(ierr, kRsLongerThanBuffer);
  EXPECT_EQ(nwg, 500);
  EXPECT_EQ(w[0], 505.0f);
  GREM73("RVFATDAM", nwg, ref, 1, 1005, w, nrec, ierr);
  EXPECT_EQ(ierr, kRsNoTable);
  EXPECT_EQ(nwg, 200);
  EXPECT_EQ(w[199], 1204.0f);
  EXPECT_EQ(Next().name, "GCOORD");
  // A block longer than the array cannot be split.
  ReadBack(fio::Form::Unformatted);
  ASSERT_EQ(Next(600).nwg, 504);
  nrec = 400;
  ClearOut();
  GREM73("RVFATDAM", nwg, ref, 1, 505, w, nrec, ierr);
  EXPECT_EQ(ierr, -kRsLongerThanBuffer);
  EXPECT_EQ(Printed(), (std::vector<std::string>{" *** ERROR RETURN FROM GREM73, ERROR FLAG = -7304"}));
}

TEST_F(SeqTest, UnformattedPiecesAndLinesOfFour) {
  Output(fio::Form::Unformatted);
  std::vector<double> piece(2500, 0.25);
  int nrec = 2500, ierr = 0;
  const std::array<int, 1> ref{1};
  PREM73("RVFATDAM", 2500, ref, 1, 5, piece, nrec, ierr);
  EXPECT_EQ(ierr, 0);
  nrec = 2000;
  PREM73("RVFATDAM", 2500, ref, 1, 5, piece, nrec, ierr);
  EXPECT_EQ(ierr, kRsLongerThanBuffer);
  EXPECT_EQ(nrec, 1024);
  // An ordinary piece goes in lines of four, the last one filled with 0.
  nrec = 6;
  ierr = 0;
  PREM73("GCOORD", 6, ref, 1, 6, std::vector<double>{1, 2, 3, 4, 5, 6}, nrec, ierr);
  EXPECT_EQ(ierr, 0);
  std::vector<std::string> f = Frames(fio::MemoryContents(kOut));
  ASSERT_EQ(f.size(), 6u);
  EXPECT_EQ(f[0].size(), 4096u);
  EXPECT_EQ(f[1].size(), 4096u);
  EXPECT_EQ(f[2].size(), 452u * 4);
  EXPECT_EQ(f[3].size(), 4096u) << "one block of the piece that was cut";
  EXPECT_EQ(f[5].substr(0, 8), std::string(8, ' '));
  EXPECT_EQ(FloatAt(f[5].substr(8), 1), 6.0f);
  EXPECT_EQ(FloatAt(f[5].substr(8), 3), 0.0f);
  // A block length of 0: kind-0 records in lines of four both ways.
  Output(fio::Form::Unformatted);
  ASSERT_EQ(Pres("IRECSIZE", {2, 0, 0, 0}), 0);
  ASSERT_EQ(Pres("RVFATDAM", {10, 2, 3, 4, 5, 6, 7, 8, 9, 10}), 0);
  ASSERT_EQ(Pres("IEND", {0, 0, 0, 0}), 0);
  f = Frames(fio::MemoryContents(kOut));
  ASSERT_EQ(f.size(), 5u);
  EXPECT_EQ(f[2].size(), 24u);
  ReadBack(fio::Form::Unformatted);
  Got g = Next();
  EXPECT_EQ(g.nwg, 10);
  EXPECT_EQ(First(g, 10), (std::vector<float>{10, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(Next().status, kRsEndOfResultFile);
}

TEST_F(SeqTest, UnformattedFilesBuiltByHand) {
  // Width 24 after FORMAT24: first lines and lines of four of 8-byte reals.
  std::string wide = "GCOORD  ";
  for (const double v : {1.0, 0.1, 0.2, 0.3}) wide.append(reinterpret_cast<const char*>(&v), 8);
  std::string end = "IEND    ";
  for (const double v : {1.0, 0.0, 0.0, 0.0}) end.append(reinterpret_cast<const char*>(&v), 8);
  Input(fio::Form::Unformatted, Named("FORMAT24", {2, 24.16, 0, 0}) + Frame(wide) + Frame(end) +
                                    Named("DATE", {1, 0, 1, 72}) + Frame(std::string(72, 'q')));
  EXPECT_EQ(Next().status, kRsPrecisionChanged);
  Got g = Next();
  EXPECT_EQ(g.name, "GCOORD");
  EXPECT_EQ(g.w[2], 0.1f);
  EXPECT_EQ(In().lineBufD[0], 1.0) << "the line of IEND that ended it";
  EXPECT_EQ(Next().status, kRsEndOfSuperelement);
  // A 4-byte first line where 8-byte ones are due is a damaged record.
  g = Next();
  EXPECT_EQ(g.status, -kRsUnformattedRead);
  EXPECT_EQ(Printed().at(1), "     Status      37 Unit  31 Record length       0");
}

TEST_F(SeqTest, TextRecordsOnSequentialFiles) {
  const std::array<std::string_view, 2> lines{"first line of the damage text", "second"};
  const std::array<int, 2> ids{3, 4};
  for (const fio::Form form : {fio::Form::Formatted, fio::Form::Unformatted}) {
    Output(form);
    int ierr = -1;
    PTXT73("TDFATDAM", ids, 1, "HOTSPOT", 1, lines, 2, ierr);
    EXPECT_EQ(ierr, 0);
    PTXT73("DATE", ids, 2, "", 0, lines, 2, ierr);
    EXPECT_EQ(ierr, 0);
    PTXT73("GCOORD", ids, 1, "", 0, lines, 1, ierr);
    EXPECT_EQ(ierr, -kRsEndOfResultFile);
    ReadBack(form);
    Got g = Next();
    EXPECT_EQ(g.name, "TDFATDAM");
    // The name keeps its 7 characters on a sequential file (declared length).
    EXPECT_EQ(g.w[2], 107.0f);
    EXPECT_EQ(g.w[3], 229.0f);
    EXPECT_EQ(Bits(g.w[4]), 3 + 256 * 7);
    EXPECT_EQ(g.nwg, 4 + 3 + 2 * 9);
    g = Next();
    EXPECT_EQ(g.name, "DATE");
    EXPECT_EQ(First(g, 5), (std::vector<float>{5 + 38, 3, 4, 2, 29}));
    EXPECT_EQ(g.nwg, 43);
    EXPECT_EQ(Next().status, -kRsEndOfResultFile);
  }
  // The formatted lines themselves.
  Output(fio::Form::Formatted);
  int ierr = 0;
  PTXT73("TDFATDAM", ids, 1, "HOTSPOT", 1, lines, 1, ierr);
  EXPECT_EQ(Written(), (std::vector<std::string>{
                           "TDFATDAM  4.00000000E+00  3.00000000E+00  1.07000000E+02  1.29000000E+02",
                           "        HOTSPOT", "        first line of the damage text"}));
}

TEST_F(SeqTest, WriteFailuresAreReported) {
  {
    std::FILE* f = std::fopen("ro.qif", "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
  }
  fio::OpenSpec spec;
  spec.path = "ro.qif";
  spec.status = fio::OpenStatus::Read;
  ASSERT_EQ(fio::Open(kOut, spec), 0);
  Declare(0, "DEFAULT", kOut, "FORMATTED");
  ClearOut();
  EXPECT_EQ(Pres("IDENT", {5, 1, 0, 1, 0}), -kRsFormattedWrite);
  std::vector<std::string> out = Printed();
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out[0], "     Error writing to formatted results file.");
  EXPECT_EQ(out[1].substr(0, 12), "     IOSTAT:");
  EXPECT_EQ(out[2].substr(0, 43), " *** ERROR RETURN FROM PRES73, ERROR FLAG =");
  EXPECT_EQ(out[3], "     Pointer table error. IDGR:IDENT");
  ClearOut();
  EXPECT_EQ(Ptab("RVX", {7, 9}, 102), -kRsFormattedWrite);
  EXPECT_EQ(Printed().back(), " *** ERROR PTAB73, FLAG= -7316");
  int ierr = 0;
  const std::array<std::string_view, 1> lines{"x"};
  const std::array<int, 1> ref{1};
  PTXT73("TDLOAD", ref, 1, "N", 1, lines, 1, ierr);
  EXPECT_EQ(ierr, -kRsFormattedWrite);
  Output(fio::Form::Formatted);
  // A formatted piece as long as the array stops at a whole line.
  int nrec = 10;
  ierr = 0;
  PREM73_R("GCOORD", 10, ref, 1, 6, std::vector<float>(10, 1.0f), nrec, ierr);
  EXPECT_EQ(ierr, kRsLongerThanBuffer);
  EXPECT_EQ(nrec, 8);
  EXPECT_EQ(Written().size(), 2u);
  // FORMAT16 with its 16.8 sets 16, as its reader takes it.
  Output(fio::Form::Unformatted);
  Slot(vkrslt.curOut).fmtWidth = 24;
  EXPECT_EQ(Pres("FORMAT16", {2, 16.8f, 0, 0}), 0);
  EXPECT_EQ(Slot(vkrslt.curOut).fmtWidth, 16);
}

// Damaged files: every read ends with a status, inside the caller's array,
// and the file is read to its end without a hang.  The files are lines of
// a valid file with bytes changed at random (a fixed seed).
TEST_F(SeqTest, DamagedFilesAreReadSafely) {
  const std::string good = Card("RDX", {-6, 1, 4, 24}) + Rest({24.16, 3}) + Card("GCOORD", {1, 2, 3, 4}) + Rest({5, 6, 7, 8}) +
                           Card("DATE", {1, 0, 2, 72}) + std::string(72, 'x') + "\n" + std::string(72, 'y') + "\n" +
                           Card("TDLOAD", {4, 1, 108, 172}) + "        NAME\n        line\n" + Card("BNWALO", {1, 0, 2, 3}) +
                           Rest(Count(6, 9)) + Card("RVFATDAM", {9, 1, 2, 3}) + Rest(Count(5, 5)) + Card("IRECSIZE", {2, 3, 0, 0}) +
                           Card("FORMAT24", {2, 24.16, 0, 0}) + Card("GNODE", {1, 1, 6, 0}, 24);
  const std::string digits = "0123456789-+.E D9 \n";
  std::uint32_t seed = 12345;
  const auto next = [&] {
    seed = seed * 1103515245u + 12345u;
    return seed >> 8;
  };
  for (const fio::Form form : {fio::Form::Formatted, fio::Form::Unformatted}) {
    std::string base = good;
    if (form == fio::Form::Unformatted) {
      // The same lines as records: names and four reals, text records.
      base = Named("RDX", {-6, 1, 4, 24}) + Frame(Floats({24.16, 3})) + Named("GCOORD", {1, 2, 3, 4}) +
             Named("", {5, 6, 7, 8}) + Named("DATE", {1, 0, 2, 72}) + Frame(std::string(72, 'x')) +
             Frame(std::string(72, 'y')) + Named("RVFATDAM", {9, 1, 2, 3}) + Named("IRECSIZE", {2, 3, 0, 0}) +
             Frame(Floats({5, 6, 7})) + Frame(Floats({8, 9})) + Named("BEWALO1", {1, 0, 1, 1}) + Frame(Floats(Count(6, 7)));
    }
    for (int round = 0; round < 300; ++round) {
      std::string file = base;
      const int changes = 1 + static_cast<int>(next() % 6);
      for (int c = 0; c < changes; ++c) {
        const std::size_t at = next() % file.size();
        file[at] = form == fio::Form::Formatted ? digits[next() % digits.size()] : static_cast<char>(next() & 0xff);
      }
      Input(form, file);
      int calls = 0;
      for (; calls < 200; ++calls) {
        const int room = 1 + static_cast<int>(next() % 40);
        std::vector<float> w(static_cast<std::size_t>(room) + 8, 77.0f);
        std::array<char, 8> name{};
        int nwg = 0, ierr = 0;
        GREC73(name, nwg, std::span<float>(w).first(static_cast<std::size_t>(room)), room, ierr);
        for (std::size_t k = static_cast<std::size_t>(room); k < w.size(); ++k) ASSERT_EQ(w[k], 77.0f) << round;
        if (ierr == kRsLongerThanBuffer) {
          int nrec = room;
          std::vector<float> more(static_cast<std::size_t>(room) + 8, 77.0f);
          const std::array<int, 1> ref{1};
          GREM73(std::string_view(name.data(), 8), nwg, ref, 1, 1, std::span<float>(more).first(static_cast<std::size_t>(room)), nrec,
                 ierr);
          for (std::size_t k = static_cast<std::size_t>(room); k < more.size(); ++k) ASSERT_EQ(more[k], 77.0f) << round;
        }
        if (ierr == -kRsEndOfResultFile || ierr == kRsEndOfResultFile || ierr == -kRsFormattedRead || ierr == -kRsUnformattedRead) break;
      }
      EXPECT_LT(calls, 200) << "round " << round << " did not reach the end";
    }
  }
}

TEST_F(SeqTest, CloseEndsFormattedFilesOnly) {
  ASSERT_EQ(fio::OpenMemory(kIn, fio::Form::Formatted, Card("IEND", {0, 0, 0, 0})), 0);
  ASSERT_EQ(fio::OpenMemory(kOut, fio::Form::Unformatted, ""), 0);
  Declare(kIn, "FORMATTED", kOut, "UNFORMATTED");
  const std::int64_t out = vkrslt.curOut;
  int ierr = -1;
  CLOS73(0, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_FALSE(fio::IsOpen(kIn));
  EXPECT_TRUE(fio::IsOpen(kOut));
  EXPECT_EQ(Slot(out).fileKind.trimmed(), "UNFORMATTED");
}

}  // namespace
}  // namespace velkor::test
