// The drivers' system layer: word arrays to and from descriptors, files,
// memory by handle, sleeping and the stamp texts.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "krux/drivers/krxsys/krxsys.h"

namespace {

using krux::krxSys;

std::vector<std::int32_t> Words(std::string_view s) {
  std::vector<std::int32_t> w;
  for (char c : s) w.push_back(static_cast<unsigned char>(c));
  return w;
}

std::string Chars(const std::vector<std::int32_t>& w, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s.push_back(static_cast<char>(w[static_cast<std::size_t>(i)]));
  return s;
}

class KrxSys : public ::testing::Test {
 protected:
  void SetUp() override { krux::KrxSysResetForTest(); }
  void TearDown() override { krux::KrxSysResetForTest(); }
};

TEST_F(KrxSys, WriteCharsGoesOutInPiecesOfEighty) {
  std::vector<std::pair<int, std::string>> writes;
  krxSys.write = [&](int fd, const void* data, std::size_t n) {
    writes.emplace_back(fd, std::string(static_cast<const char*>(data), n));
    return static_cast<ssize_t>(n);
  };
  std::string text;
  for (int i = 0; i < 170; ++i) text.push_back(static_cast<char>('A' + i % 26));
  std::vector<std::int32_t> words = Words(text);
  words[0] |= 0x4100;  // only the low byte of a word is a character
  EXPECT_EQ(krux::KrxWriteChars(7, words, 170), 170);
  ASSERT_EQ(writes.size(), 3u);
  EXPECT_EQ(writes[0].second.size(), 80u);
  EXPECT_EQ(writes[1].second.size(), 80u);
  EXPECT_EQ(writes[2].second.size(), 10u);
  EXPECT_EQ(writes[0].first, 7);
  EXPECT_EQ(writes[0].second + writes[1].second + writes[2].second, text);

  writes.clear();
  EXPECT_EQ(krux::KrxWriteChars(0, words, 3), 3);  // descriptor 0 is 1
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].first, 1);
  EXPECT_EQ(krux::KrxWriteChars(7, words, 0), 0);
  EXPECT_EQ(writes.size(), 1u);
}

TEST_F(KrxSys, ReadLineKeepsWhatFollowsTheLineFeed) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const std::string input = "ABCDEFGH\nXY\n\xE9Z";
  ASSERT_EQ(::write(fds[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
  ::close(fds[1]);
  std::vector<std::int32_t> w(10, 0);
  EXPECT_EQ(krux::KrxReadLine(fds[0], w, 5), 5);
  EXPECT_EQ(Chars(w, 5), "ABCDE");
  EXPECT_EQ(w[5], 0);  // nothing stored past max
  EXPECT_EQ(krux::KrxReadLine(fds[0], w, 5), 2);
  EXPECT_EQ(Chars(w, 2), "XY");
  EXPECT_EQ(krux::KrxReadLine(fds[0], w, 5), 2);  // end of input ends the line
  EXPECT_EQ(w[0], -23);                           // sign-extended from its byte
  EXPECT_EQ(w[1], 'Z');
  EXPECT_EQ(krux::KrxReadLine(fds[0], w, 5), 0);
  ::close(fds[0]);
}

// A device's answer: a line that is there is read as by KrxReadLine; a
// silent line or a closed one gives -1 after the wait instead of hanging.
TEST_F(KrxSys, ReadAnswerWaitsOnlySoLong) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const std::string input = "24\n0,0,1";
  ASSERT_EQ(::write(fds[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
  std::vector<std::int32_t> w(10, 0);
  EXPECT_EQ(krux::KrxReadAnswer(fds[0], w, 10, 50), 2);
  EXPECT_EQ(Chars(w, 2), "24");
  // A line without its line feed yet: what came is the answer.
  EXPECT_EQ(krux::KrxReadAnswer(fds[0], w, 10, 50), 5);
  EXPECT_EQ(Chars(w, 5), "0,0,1");
  // Nothing more comes.
  EXPECT_EQ(krux::KrxReadAnswer(fds[0], w, 10, 50), -1);
  ::close(fds[1]);
  EXPECT_EQ(krux::KrxReadAnswer(fds[0], w, 10, 50), -1);
  ::close(fds[0]);
}

TEST_F(KrxSys, FileCreateRefusesLongNamesAndCloseReportsFailedWrites) {
  const std::string dir = testing::TempDir();
  std::string name = dir + "krxsys_" + std::to_string(::getpid()) + "_";
  ASSERT_LT(name.size(), 79u);
  name.append(79 - name.size(), 'a');
  const std::string tooLong = name + "bbbbbbbbbbbbbbbbbbbbb";  // 100 characters
  ASSERT_EQ(tooLong.size(), 100u);
  std::remove(name.c_str());

  EXPECT_EQ(krux::KrxFileCreate(Words(tooLong), 100), -1);
  EXPECT_FALSE(std::ifstream(name).good());  // not cut to its first 79
  EXPECT_EQ(krux::KrxFileCreate(Words(""), 0), -1);

  const int fd = krux::KrxFileCreate(Words(name), 79);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(krux::KrxWriteChars(fd, Words("PLOT\n"), 5), 5);
  EXPECT_EQ(krux::KrxFileClose(fd), 0);
  std::ifstream in(name);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "PLOT");

  // A full disk: the write fails, and the close says so.
  const int fd2 = krux::KrxFileCreate(Words(name), 79);
  ASSERT_GE(fd2, 0);
  krxSys.write = [](int, const void*, std::size_t) -> ssize_t {
    errno = ENOSPC;
    return -1;
  };
  krux::KrxWriteChars(fd2, Words("PLOT"), 4);
  EXPECT_NE(krux::KrxFileClose(fd2), 0);
  std::remove(name.c_str());
  std::remove((name + ".bak").c_str());
}

// The plot file is made new as the print file is: an earlier plot file of
// the name is kept as its backup, and a link planted under the name (to a
// file or to nothing) is moved aside with its target left as it was.
TEST_F(KrxSys, FileCreateKeepsTheEarlierFileAndNeverWritesThroughALink) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(testing::TempDir()) / ("krxsys_links_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const auto slurp = [](const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const auto plot = [](const fs::path& p, std::string_view text) {
    const int fd = krux::KrxFileCreate(Words(p.string()), static_cast<int>(p.string().size()));
    if (fd < 0) return false;
    krux::KrxWriteChars(fd, Words(text), static_cast<int>(text.size()));
    return krux::KrxFileClose(fd) == 0;
  };
  const fs::path sl = dir / "SL.PS";
  std::ofstream(dir / "victim") << "the victim\n";
  struct Case {
    const char* what;
    bool dangling;  // the link points at a file that does not exist
  };
  for (const Case c : {Case{"a link to a file", false}, Case{"a link to nothing", true}}) {
    SCOPED_TRACE(c.what);
    fs::remove(sl);
    fs::remove(dir / "SL.PS.bak");
    fs::remove(dir / "absent");
    fs::create_symlink(c.dangling ? "absent" : "victim", sl);
    ASSERT_TRUE(plot(sl, "%!PS\n"));
    EXPECT_FALSE(fs::is_symlink(sl));
    EXPECT_EQ(slurp(sl), "%!PS\n");
    EXPECT_TRUE(fs::is_symlink(dir / "SL.PS.bak"));
    EXPECT_EQ(slurp(dir / "victim"), "the victim\n");
    EXPECT_FALSE(fs::exists(dir / "absent"));
  }
  // A second plot of the name keeps the first as the backup.
  ASSERT_TRUE(plot(sl, "second\n"));
  EXPECT_EQ(slurp(sl), "second\n");
  EXPECT_FALSE(fs::is_symlink(dir / "SL.PS.bak"));
  EXPECT_EQ(slurp(dir / "SL.PS.bak"), "%!PS\n");
  // A directory of the name is no plot file.
  fs::create_directory(dir / "D.PS");
  EXPECT_EQ(krux::KrxFileCreate(Words((dir / "D.PS").string()), static_cast<int>((dir / "D.PS").string().size())), -1);
  fs::remove_all(dir);
}

TEST_F(KrxSys, MemoryByHandleIsBoundsChecked) {
  std::vector<std::int32_t> block(5, 0);
  const std::int32_t h = krux::KrxLoc(block);
  ASSERT_NE(h, 0);
  EXPECT_EQ(krux::KrxLoc(block), h);
  std::vector<std::int32_t> buf = {7, 8, 9};
  EXPECT_EQ(krux::KrxMemCopy(h, 1, buf, 3, 1), 0);
  EXPECT_EQ(block, (std::vector<std::int32_t>{7, 8, 9, 0, 0}));
  std::vector<std::int32_t> back(2, 0);
  EXPECT_EQ(krux::KrxMemCopy(h, 2, back, 2, 0), 0);
  EXPECT_EQ(back, (std::vector<std::int32_t>{8, 9}));

  EXPECT_EQ(krux::KrxMemCopy(h, 4, buf, 3, 1), -1);   // past the block's end
  EXPECT_EQ(krux::KrxMemCopy(h, 0, buf, 1, 1), -1);   // before its start
  EXPECT_EQ(krux::KrxMemCopy(h, 1, back, 3, 0), -1);  // past the buffer's end
  EXPECT_EQ(krux::KrxMemCopy(h + 99, 1, buf, 1, 1), -1);
  EXPECT_EQ(block, (std::vector<std::int32_t>{7, 8, 9, 0, 0}));
  krux::KrxLocDrop(h);
  EXPECT_EQ(krux::KrxMemCopy(h, 1, buf, 1, 1), -1);

  std::int32_t address = 0;
  const std::int32_t m = krux::KrxMalloc(10, address);  // three words
  ASSERT_NE(m, 0);
  EXPECT_EQ(address, m);
  EXPECT_EQ(krux::KrxMemCopy(m, 1, buf, 3, 1), 0);
  EXPECT_EQ(krux::KrxMemCopy(m, 2, buf, 3, 1), -1);
  krux::KrxFree(address);
  EXPECT_EQ(address, 0);
  EXPECT_EQ(krux::KrxMemCopy(m, 1, buf, 1, 1), -1);
}

TEST_F(KrxSys, SleepIsBounded) {
  int slept = -1;
  krxSys.sleep = [&](int ms) { slept = ms; };
  const struct {
    int asked, expected;
  } cases[] = {{0, 1000}, {20000, 10000}, {-5, 10000}, {10000, 10000}, {500, 500}, {1, 1}};
  for (const auto& c : cases) {
    krux::KrxSleep(c.asked);
    EXPECT_EQ(slept, c.expected) << c.asked;
  }
}

TEST_F(KrxSys, StampTexts) {
  ::setenv("TZ", "UTC", 1);
  ::tzset();
  krxSys.clock = [] { return static_cast<std::time_t>(1781604062); };  // Tue Jun 16 10:01:02 2026
  const struct {
    int code;
    const char* text;
  } cases[] = {{1, "QUELM(KRUX-F)"},
               {2, "?"},
               {3, "Tue Jun 16 2026"},
               {4, "10:01:02"},
               {5, "Tue Jun 16 10:01:02 2026"},
               {6, "?"}};
  for (const auto& c : cases) {
    char text[30];
    int n = -1;
    krux::KrxFileStamp(c.code, text, n);
    EXPECT_EQ(std::string(text, static_cast<std::size_t>(n)), c.text) << c.code;
    EXPECT_EQ(text[n], ' ');
  }
  // A single-digit day is blank-padded, as the standard time text has it.
  krxSys.clock = [] { return static_cast<std::time_t>(1780740062); };  // Sat Jun  6 10:01:02 2026
  std::vector<std::int32_t> w(24, 0);
  int n = 0;
  krux::KrxStampText(5, w, n);
  EXPECT_EQ(Chars(w, n), "Sat Jun  6 10:01:02 2026");
  krux::KrxStampText(1, w, n);
  EXPECT_EQ(n, 0);
}

}  // namespace
