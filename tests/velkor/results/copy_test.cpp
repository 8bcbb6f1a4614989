// The copy of a results file: a hand-written FORMATTED master copied into
// a VELKOR file and back, and through an UNFORMATTED file and back, with
// the same data groups and values; the copy's control records, its checks
// and its record writers' lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "tests/velkor/results/seq_fixture.h"

namespace velkor::test {
namespace {

constexpr int kOut2 = 33;

// A small model in the FORMATTED form: definitions for the groups that
// are not predefined, model and result records of every class, a record
// longer than the copy's buffer, and the end marks.
std::string Master() {
  std::vector<double> forces1{17, 1, 1, 1, 1, -1200.5, 10, -20, 0, 350, -75, -1200.5, 10, -20, 0, -250, 125};
  std::vector<double> forces2 = forces1;
  forces2[2] = 2;
  forces2[6] = 0.1;
  std::vector<double> fatigue = Count(0, 1100);
  fatigue[0] = 1100;
  fatigue[1] = 1;
  fatigue[2] = 2;
  const std::vector<double> rest1(forces1.begin() + 4, forces1.end());
  const std::vector<double> rest2(forces2.begin() + 4, forces2.end());
  return Card("RDRESREF", {-4, 1, 2, 0}) + Card("RVFORCES", {-4, 2, 2, 8}) + Card("IDENT", {1, 1, 0, 0}) +
         Card("GNODE", {1, 1, 6, 123456}) + Card("GNODE", {2, 2, 6, 123456}) + Card("GCOORD", {1, -15, -15, -50}) +
         Card("GCOORD", {2, 15, -15, 2.5e-3}) + Card("GELMNT1", {101, 1, 15, 0}) + Rest({1, 5, 0, 0}) +
         Card("RDRESREF", {7, 1, 0, 1}) + Rest({0, 0, 0}) + Card("RVFORCES", {17, 1, 1, 1}) + Rest(rest1) +
         Card("RVFORCES", {17, 1, 2, 1}) + Rest(rest2) + Card("TDRESREF", {4, 1, 108, 164}) + "        LOADCAS1\n" +
         "        " + std::string(60, 'd') + "load\n" + Card("DATE", {1, 0, 1, 72}) + std::string(72, 't') + "\n" +
         Card("RVFATDAM", {1100, 1, 2, 3}) + Rest(std::vector<double>(fatigue.begin() + 4, fatigue.end())) +
         Card("IEND", {1, 0, 0, 0}) + Card("IEND", {0, 0, 0, 0});
}

class CopyTest : public SeqTest {
 protected:
  struct Rec {
    std::string name;
    std::vector<float> words;
    bool operator<(const Rec& o) const { return std::tie(name, words) < std::tie(o.name, o.words); }
    bool operator==(const Rec& o) const = default;
  };
  // Every record of the input file, read by the interface's reader, up to
  // its end mark; `ended` the status that ended it.
  static std::vector<Rec> Records(int& ended) {
    std::vector<Rec> all;
    for (int guard = 0; guard < 100; ++guard) {
      Got g = Next(4000);
      if (g.status == kRsEndOfResultFile || g.status == kRsEndOfSuperelement || g.status < 0) {
        ended = g.status;
        return all;
      }
      if (g.status == kRsPrecisionChanged) continue;
      g.w.resize(static_cast<std::size_t>(std::max(g.nwg, 0)));
      all.push_back({g.name, g.w});
    }
    ended = -1;
    return all;
  }
  static std::vector<Rec> Sorted(std::vector<Rec> r) {
    std::sort(r.begin(), r.end());
    return r;
  }
  static int Mres(int opt) {
    int st = -99;
    MRES73(opt, st);
    return st;
  }
  std::vector<Rec> MasterRecords() {
    Input(fio::Form::Formatted, Master());
    int ended = 0;
    std::vector<Rec> r = Records(ended);
    EXPECT_EQ(ended, kRsEndOfSuperelement);
    return r;
  }
};

TEST_F(CopyTest, FormattedToVelkorAndBack) {
  const std::vector<Rec> master = MasterRecords();
  ASSERT_EQ(master.size(), 12u);
  Qiftol(1);
  ASSERT_EQ(Open73(1, "jacket.qin", "NEW"), "EMPTY");
  Input(fio::Form::Formatted, Master());
  EXPECT_EQ(Mres(11), kRsEndOfSuperelement);
  int ref = 1, ierr = -1;
  PSEL73(ref, ierr);
  ASSERT_GE(ierr, 0);
  CLOS73(0, ierr);
  ASSERT_EQ(ierr, 0);
  ASSERT_EQ(Open73(1, "jacket.qin", "OLD"), "RESULTS");
  int sup = 0;
  CSEL73(sup, ierr);
  ASSERT_EQ(ierr, 0);
  ASSERT_EQ(fio::OpenMemory(kOut, fio::Form::Formatted, ""), 0);
  Declare(1, "DEFAULT", kOut, "FORMATTED");
  ClearOut();
  EXPECT_EQ(Mres(0), 0);
  EXPECT_EQ(Written().back(), "IEND                1.00            0.00            0.00            0.00");
  ReadBack(fio::Form::Formatted);
  int ended = 0;
  const std::vector<Rec> back = Records(ended);
  EXPECT_EQ(ended, kRsEndOfSuperelement);
  // The addressable file keeps the groups, not the order of the file.
  EXPECT_EQ(Sorted(back), Sorted(master));
}

TEST_F(CopyTest, FormattedToUnformattedAndBack) {
  const std::vector<Rec> master = MasterRecords();
  Input(fio::Form::Formatted, Master());
  Output(fio::Form::Unformatted);
  EXPECT_EQ(Mres(0), 0);
  const std::vector<std::string> f = Frames(fio::MemoryContents(kOut));
  ASSERT_GE(f.size(), 2u);
  EXPECT_EQ(f[0].substr(0, 8), "IRECSIZE");
  EXPECT_EQ(FloatAt(f[0], 3), 1024.0f) << "IRECSIZE 2.0, 1024.0, 0.0, 0.0";
  EXPECT_EQ(f.back().substr(0, 8), "IEND    ");
  EXPECT_EQ(FloatAt(f.back(), 2), 1.0f);
  // Unformatted to formatted again, onto a third unit.
  Input(fio::Form::Unformatted, fio::MemoryContents(kOut));
  ASSERT_EQ(fio::OpenMemory(kOut2, fio::Form::Formatted, ""), 0);
  Declare(0, "DEFAULT", kOut2, "FORMATTED");
  EXPECT_EQ(Mres(0), 0);
  Input(fio::Form::Formatted, fio::MemoryContents(kOut2));
  int ended = 0;
  EXPECT_EQ(Records(ended), master) << "a sequential copy keeps the order";
  EXPECT_EQ(ended, kRsEndOfSuperelement);
}

// Text lines of 72 and 80 characters, longer than the 64 of the sample
// files, keep every character from a VELKOR file through an UNFORMATTED
// and a FORMATTED file into a VELKOR file again: each copy reads back
// record for record.
TEST_F(CopyTest, LongTextLinesReadBackFromEveryKind) {
  const auto text = [](char from, std::size_t n) {
    std::string t;
    for (std::size_t i = 0; i < n; ++i) t += static_cast<char>(from + i % 26);
    return t;
  };
  const std::string line72 = text('A', 72), line80 = text('a', 80);
  const std::string lines = Card("TDLOAD", {4, 3, 108, 272}) + "        LOADCAS3\n" + "        " + line72 + "\n" +
                            "        " + text('K', 72) + "\n" + Card("TDNODE", {4, 5, 180, 180}) + "        " + line80 +
                            "\n" + "        " + text('k', 80) + "\n" + Card("DATE", {1, 0, 1, 72}) + text('D', 72) +
                            "\n" + Card("IEND", {1, 0, 0, 0});
  Input(fio::Form::Formatted, lines);
  int ended = 0;
  const std::vector<Rec> master = Sorted(Records(ended));
  ASSERT_EQ(ended, kRsEndOfSuperelement);
  ASSERT_EQ(master.size(), 3u);
  // Name line 3 words, two lines of 72 characters 19 words each; two
  // lines of 80 characters 21 words each.
  EXPECT_EQ(master[1].name, "TDLOAD");
  EXPECT_EQ(master[1].words.size(), 4u + 3 + 19 + 19);
  EXPECT_EQ(master[2].name, "TDNODE");
  EXPECT_EQ(master[2].words.size(), 4u + 21 + 21);
  const auto copyInto = [&](int file, const std::string& name, const std::string& contents, fio::Form form) {
    ASSERT_EQ(Open73(file, name, "NEW"), "EMPTY");
    Input(form, contents);
    EXPECT_EQ(Mres(11), kRsEndOfSuperelement);
    int ref = 1, ierr = -1;
    PSEL73(ref, ierr);
    ASSERT_GE(ierr, 0);
    CLOS73(0, ierr);
    ASSERT_EQ(ierr, 0);
    ASSERT_EQ(Open73(file, name, "OLD"), "RESULTS");
    int sup = 0;
    CSEL73(sup, ierr);
    ASSERT_EQ(ierr, 0);
  };
  const auto readsBack = [&](fio::Form form, const std::string& contents) {
    Input(form, contents);
    int end = 0;
    EXPECT_EQ(Sorted(Records(end)), master);
    EXPECT_EQ(end, kRsEndOfSuperelement);
  };
  Qiftol(2);
  copyInto(1, "lines.qin", lines, fio::Form::Formatted);

  Output(fio::Form::Unformatted);
  EXPECT_EQ(Mres(0), 0);
  const std::string qiu = fio::MemoryContents(kOut);
  const std::vector<std::string> f = Frames(qiu);
  for (const std::string& whole : {line72, line80})
    EXPECT_EQ(std::count(f.begin(), f.end(), whole), 1) << "one record of exactly the line: " << whole;
  readsBack(fio::Form::Unformatted, qiu);

  Input(fio::Form::Unformatted, qiu);
  ASSERT_EQ(fio::OpenMemory(kOut2, fio::Form::Formatted, ""), 0);
  Declare(0, "DEFAULT", kOut2, "FORMATTED");
  EXPECT_EQ(Mres(0), 0);
  const std::string qif = fio::MemoryContents(kOut2);
  EXPECT_NE(qif.find("        " + line80 + "\n"), std::string::npos) << "the whole 80 characters";
  readsBack(fio::Form::Formatted, qif);

  copyInto(2, "again.qin", qif, fio::Form::Formatted);
  Output(fio::Form::Formatted);
  EXPECT_EQ(Mres(0), 0);
  readsBack(fio::Form::Formatted, fio::MemoryContents(kOut));
}

// A double-precision group keeps its 8-byte values through a VELKOR file
// and an UNFORMATTED file; the width changes are written around it.
TEST_F(CopyTest, DoublePrecisionGroupsKeepTheirValues) {
  const double third = 1.0 / 3.0, tenth = 0.1;
  Qiftol(1);
  ASSERT_EQ(Open73(1, "dp.qin", "NEW"), "EMPTY");
  Input(fio::Form::Formatted, Card("RVNODDIS", {-5, 202, 4, 9}) + Rest({24.16}) + Card("FORMAT24", {2, 24.16, 0, 0}) +
                                  Card("RVNODDIS", {6, 1, 2, third}, 24) + Card("", {tenth, -third}, 24) +
                                  Card("FORMAT16", {2, 16.8, 0, 0}, 24) + Card("GCOORD", {1, 0.5, 0, 0}) +
                                  Card("IEND", {1, 0, 0, 0}));
  EXPECT_EQ(Mres(11), kRsEndOfSuperelement);
  int in = 1, out = 0, ierr = 0;
  SRES73(in, "VELKOR", out, "DEFAULT", 0, ierr);
  Output(fio::Form::Unformatted);
  EXPECT_EQ(Mres(0), 0);
  Input(fio::Form::Unformatted, fio::MemoryContents(kOut));
  std::array<char, 8> name{};
  std::vector<double> d(1028);
  std::vector<float> f(1028);
  int nwd = 0, maxw = 1028, st = 0;
  // The definition and FORMAT24 come first; the 4-byte reader hands over.
  copy::GREC73_R(name, nwd, f, maxw, st);
  EXPECT_EQ(st, kRsPrecisionChanged);
  copy::GREC73(name, nwd, d, maxw, st);
  EXPECT_EQ(std::string(name.data(), 8), "RVNODDIS");
  ASSERT_EQ(nwd, 6);
  EXPECT_EQ(std::vector<double>(d.begin(), d.begin() + 6), (std::vector<double>{6, 1, 2, third, tenth, -third}));
  copy::GREC73(name, nwd, d, maxw, st);
  EXPECT_EQ(st, kRsPrecisionChanged) << "FORMAT16 after the group";
  copy::GREC73_R(name, nwd, f, maxw, st);
  EXPECT_EQ(std::string(name.data(), 8), "GCOORD  ");
  EXPECT_EQ(f[2], 0.5f);
}

// An UNFORMATTED input in blocks of 500 words copied into an UNFORMATTED
// file: the output follows the input's block length.
TEST_F(CopyTest, LongRecordsBetweenUnformattedFiles) {
  std::vector<double> rec = Count(1, 1204);
  rec[0] = 1204;
  Input(fio::Form::Unformatted, Named("IRECSIZE", {2, 500, 0, 0}) + Named("RVFATDAM", {1204, 2, 3, 4}) +
                                    Frame(Floats(std::vector<double>(rec.begin() + 4, rec.begin() + 504))) +
                                    Frame(Floats(std::vector<double>(rec.begin() + 504, rec.begin() + 1004))) +
                                    Frame(Floats(std::vector<double>(rec.begin() + 1004, rec.end()))) +
                                    Named("IEND", {1, 0, 0, 0}));
  Output(fio::Form::Unformatted);
  EXPECT_EQ(Mres(0), 0);
  std::vector<std::size_t> sizes;
  for (const std::string& fr : Frames(fio::MemoryContents(kOut))) sizes.push_back(fr.size());
  EXPECT_EQ(sizes, (std::vector<std::size_t>{24, 24, 24, 2000, 2000, 800, 24})) << "IRECSIZE 1024, IRECSIZE 500, ...";
  Input(fio::Form::Unformatted, fio::MemoryContents(kOut));
  const Got g = Next(2000);
  EXPECT_EQ(g.name, "RVFATDAM");
  ASSERT_EQ(g.nwg, 1204);
  std::vector<float> want(rec.begin(), rec.end());
  want[1] = 2, want[2] = 3, want[3] = 4;
  EXPECT_EQ(First(g, 1204), want);
  EXPECT_EQ(Next().status, kRsEndOfSuperelement);
}

// Damaged inputs: the copy ends, with a status, and never reads or writes
// past its buffers.
TEST_F(CopyTest, DamagedInputsEndTheCopy) {
  const std::string master = Master();
  const std::string chars = "0123456789-+.E \n";
  std::uint32_t seed = 4711;
  for (int round = 0; round < 150; ++round) {
    std::string file = master;
    for (int c = 0; c < 4; ++c) {
      seed = seed * 1103515245u + 12345u;
      const std::size_t at = (seed >> 8) % file.size();
      seed = seed * 1103515245u + 12345u;
      file[at] = chars[(seed >> 8) % chars.size()];
    }
    Input(fio::Form::Formatted, file);
    Output(round % 2 == 0 ? fio::Form::Formatted : fio::Form::Unformatted);
    const int st = Mres(0);
    EXPECT_NE(st, -99) << round;
  }
}

TEST_F(CopyTest, FilesOfOneKindOnOneUnitAreRefused) {
  Input(fio::Form::Formatted, Master());
  Declare(0, "DEFAULT", kIn, "UNFORMATTED");
  ClearOut();
  EXPECT_EQ(Mres(0), kRsImpossibleType);
  const std::vector<std::string> out = Printed();
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out[0], " *** Impossible file type for operation.");
  EXPECT_EQ(out[1], "     Input  file:FORMATTED   Unit  31") << "the kind keyword in its 11 characters";
  EXPECT_EQ(out[2], "     Output file:UNFORMATTED Unit  31");
  EXPECT_EQ(out[3], " *** ERROR RETURN FROM MRES73, ERROR FLAG =  7308");
}

TEST_F(CopyTest, ModeTwoCopiesTheHierarchyOnly) {
  Qiftol(1);
  ASSERT_EQ(Open73(1, "h.qin", "NEW"), "EMPTY");
  for (const std::vector<float>& r : std::vector<std::vector<float>>{
           {9, 1, 0, 0, 1, 0, 0, 1, 2}, {8, 2, 0, 0, 1, 0, 1, 0}, {5, 1, 0, 0, 0}}) {
    int nrec = static_cast<int>(r.size()), ierr = -1;
    PRES73(r.size() == 5 ? "GCOORD" : "HIERARCH", static_cast<int>(r.size()), r, nrec, ierr);
    ASSERT_EQ(ierr, 0);
  }
  // An empty table is passed over.
  int ierr = 0;
  PTAB73("RVFATDAM", std::vector<int>{4, 4}, 2, ierr);
  int in = 1, out = 0;
  SRES73(in, "VELKOR", out, "DEFAULT", 0, ierr);
  Output(fio::Form::Formatted);
  EXPECT_EQ(Mres(2), 0);
  EXPECT_EQ(Written(), (std::vector<std::string>{
                           "HIERARCH  9.00000000E+00  1.00000000E+00  0.00000000E+00  0.00000000E+00",
                           "          1.00000000E+00  0.00000000E+00  0.00000000E+00  1.00000000E+00",
                           "          2.00000000E+00",
                           "HIERARCH  8.00000000E+00  2.00000000E+00  0.00000000E+00  0.00000000E+00",
                           "          1.00000000E+00  0.00000000E+00  1.00000000E+00  0.00000000E+00",
                           "IEND                1.00            0.00            0.00            0.00"}));
  Output(fio::Form::Formatted);
  fio::OpenMemory(kOut, fio::Form::Formatted, "");
  EXPECT_EQ(Mres(1), 0);
  EXPECT_EQ(Written(), (std::vector<std::string>{"GCOORD    1.00000000E+00  0.00000000E+00  0.00000000E+00  0.00000000E+00",
                                                 "IEND                1.00            0.00            0.00            0.00"}));
}

// The lines of the copy's two writers.
TEST_F(CopyTest, WriterForms) {
  Output(fio::Form::Formatted);
  int maxw = 1028, st = -1;
  const std::vector<double> end{1, 0, 0, 0};
  copy::PRES73("IEND", 4, end, maxw, st);
  EXPECT_EQ(st, 0);
  const std::vector<float> endf{1, 0, 0, 0};
  copy::PRES73("IEND", 4, endf, maxw, st);
  std::vector<float> gcoord{5, 1, 0.5f, 1.5f, 2.0f};
  copy::PRES73("GCOORD", 5, gcoord, maxw, st);
  EXPECT_EQ(Written(), (std::vector<std::string>{
                           "IEND          1.00000000      0.00000000      0.00000000      0.00000000",
                           "IEND                1.00            0.00            0.00            0.00",
                           "GCOORD    1.00000000E+00  5.00000000E-01  1.50000000E+00  2.00000000E+00"}));
  // UNFORMATTED: the record size, FORMAT16 from its 16.8, a card group of
  // seven elements in two lines (MAXW 9), a length group cut at its block.
  Output(fio::Form::Unformatted);
  copy::PRES73("IRECSIZE", 4, std::vector<float>{2, 1024, 0, 0}, maxw, st);
  EXPECT_EQ(Slot(vkrslt.curOut).chunkLen, 1024);
  Slot(vkrslt.curOut).fmtWidth = 24;
  copy::PRES73("FORMAT16", 2, std::vector<float>{2, 16.8f, 0, 0}, maxw, st);
  EXPECT_EQ(Slot(vkrslt.curOut).fmtWidth, 16);
  maxw = 7;
  copy::PRES73("GELMNT1", 7, std::vector<float>{7, 101, 1, 15, 0, 1, 5}, maxw, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(maxw, 9);
  std::vector<float> big(3000, 1.0f);
  big[0] = 3000;
  maxw = 1028;
  copy::PRES73("RVFATDAM", 3000, big, maxw, st);
  EXPECT_EQ(st, kRsLongerThanBuffer);
  EXPECT_EQ(maxw, 1028);
  maxw = 1028;
  copy::PRES73("RVFATDAM", 1028, big, maxw, st);
  EXPECT_EQ(st, 0) << "the array held all it was given";
  const std::vector<std::string> f = Frames(fio::MemoryContents(kOut));
  ASSERT_EQ(f.size(), 8u);
  EXPECT_EQ(f[3].size(), 24u);
  EXPECT_EQ(FloatAt(f[3].substr(8), 2), 0.0f) << "the last line filled with 0";
  EXPECT_EQ(f[5].size(), 1024u * 4);
  // At a width no layout knows, numbers are not written.
  Slot(vkrslt.curOut).fmtWidth = 20;
  maxw = 5;
  copy::PRES73("GCOORD", 5, gcoord, maxw, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(Frames(fio::MemoryContents(kOut)).size(), 8u);
}

// The copy's readers: control records consumed, precision changes.
TEST_F(CopyTest, ReaderVariants) {
  Input(fio::Form::Formatted, Card("IRECSIZE", {2, 1024, 0, 0}) + Card("IEND", {3, 0, 0, 0}) +
                                  Card("FORMAT24", {2, 24.16, 0, 0}) + Card("GCOORD", {1, 0.1, 0, 0}, 24) +
                                  Card("FORMAT16", {2, 16.8, 0, 0}, 24) + Card("TEXT", {1, 0, 0, 72}) +
                                  Card("FORMATQ", {5, 20, 0, 0}) + Rest({5}));
  std::array<char, 8> name{};
  std::vector<double> d(1028);
  std::vector<float> f(1028);
  int nwd = 0, maxw = 1028, st = -1;
  copy::GREC73_R(name, nwd, f, maxw, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(nwd, 3) << "IEND with 3 is a one-line record";
  copy::GREC73_R(name, nwd, f, maxw, st);
  EXPECT_EQ(st, kRsPrecisionChanged);
  EXPECT_EQ(nwd, 0);
  copy::GREC73(name, nwd, d, maxw, st);
  EXPECT_EQ(st, kRsNoTable);
  EXPECT_EQ(d[2], 0.1) << "8-byte values kept";
  copy::GREC73(name, nwd, d, maxw, st);
  EXPECT_EQ(st, kRsPrecisionChanged) << "FORMAT16 is a change for the 8-byte reader";
  copy::GREC73_R(name, nwd, f, maxw, st);
  EXPECT_EQ(std::string(name.data(), 8), "TEXT    ");
  EXPECT_EQ(nwd, 5) << "no lines";
  copy::GREC73_R(name, nwd, f, maxw, st);
  EXPECT_EQ(std::string(name.data(), 8), "FORMATQ ");
  EXPECT_EQ(nwd, 5);
  // An UNFORMATTED length group of four values in lines of four still
  // reads the next line, which then waits as the next first line.
  Input(fio::Form::Unformatted, Named("IRECSIZE", {2, 0, 0, 0}) + Named("RVFATDAM", {4, 1, 2, 3}) +
                                    Named("GCOORD", {1, 0, 0, 0}));
  maxw = 1028;
  copy::GREC73_R(name, nwd, f, maxw, st);
  EXPECT_EQ(nwd, 4);
  EXPECT_EQ(In().slotName.trimmed(), "GCOORD");
  // A card group cut by the array lowers MAXW to the words delivered.
  Input(fio::Form::Formatted, Card("GCOORD", {1, 2, 3, 4}) + Rest({5, 6, 7, 8}));
  maxw = 8;
  copy::GREC73_R(name, nwd, f, maxw, st);
  EXPECT_EQ(st, kRsLongerThanBuffer);
  EXPECT_EQ(maxw, 5);
}

// A record continued by the 8-byte run reader on a file of width 24 ends
// at the next record's first line, which the 8-byte record reader then
// delivers with its own values.
TEST_F(CopyTest, TheLineAfterAContinuedRecordReachesThe8ByteReader) {
  const double third = 1.0 / 3.0;
  const std::vector<std::vector<double>> lines{{1, 0.1, 0.2, 0.3}, {4, 5, 6, 7}, {8, 9, 10, 11}, {2, third, 0.25, 0.125}};
  const auto wide = [](std::string_view name, const std::vector<double>& v) {
    std::string payload(strlib::FText<8>(name).view());
    for (const double x : v) payload.append(reinterpret_cast<const char*>(&x), 8);
    return Frame(payload);
  };
  for (const fio::Form form : {fio::Form::Formatted, fio::Form::Unformatted}) {
    SCOPED_TRACE(form == fio::Form::Formatted ? "FORMATTED" : "UNFORMATTED");
    std::string file;
    if (form == fio::Form::Formatted) {
      file = Card("FORMAT24", {2, 24.16, 0, 0});
      for (std::size_t k = 0; k < lines.size(); ++k) file += Card(k == 0 || k == 3 ? "GCOORD" : "", lines[k], 24);
    } else {
      file = Named("IRECSIZE", {2, 0, 0, 0}) + Named("FORMAT24", {2, 24.16, 0, 0});
      for (std::size_t k = 0; k < lines.size(); ++k) file += wide(k == 0 || k == 3 ? "GCOORD" : "", lines[k]);
    }
    Input(form, file);
    // The copy's buffers and the calls of its readers, as the copy makes them.
    struct {
      std::array<char, 8> name{};
      std::vector<double> words = std::vector<double>(1028);
      std::vector<float> narrow = std::vector<float>(1028);
      int nwd = 0, status = -1;
      int Record(int maxw) {
        copy::GREC73(name, nwd, words, maxw, status);
        return status;
      }
      int Rest() {
        int nrec = 8;
        const std::array<int, 1> ref{1};
        GREM73_D("GCOORD", nwd, ref, 1, 6, words, nrec, status);
        return status;
      }
    } reader;
    int maxw = 1028;
    copy::GREC73_R(reader.name, reader.nwd, reader.narrow, maxw, reader.status);
    ASSERT_EQ(reader.status, kRsPrecisionChanged);
    ASSERT_EQ(reader.Record(5), kRsLongerThanBuffer);
    ASSERT_EQ(reader.Rest(), kRsLongerThanBuffer);
    ASSERT_EQ(reader.Rest(), kRsOutsideRecord) << "the next record's first line was met";
    reader.Record(1028);
    EXPECT_EQ(std::string(reader.name.data(), 8), "GCOORD  ");
    EXPECT_EQ(std::vector<double>(reader.words.begin() + 1, reader.words.begin() + 5), lines[3]);
  }
}

}  // namespace
}  // namespace velkor::test
