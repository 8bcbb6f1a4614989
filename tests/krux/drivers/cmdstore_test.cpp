// The command-store driver: the file it writes, byte for byte.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/krux/drivers/drivers_fixture.h"

namespace {

using drivers_test::Bits;
using drivers_test::Drivers;
using drivers_test::FileBytes;
using drivers_test::StoredWords;
using krux::krxcom;
using krux_test::Report;

// Takes the first n words, or all of them when there are fewer, so a file that is too short fails
// the comparison instead of being read past its end.
std::vector<std::int32_t> Head(const std::vector<std::int32_t>& w, std::size_t n) {
  return {w.begin(), w.begin() + static_cast<std::ptrdiff_t>(std::min(n, w.size()))};
}

TEST_F(Drivers, ReleaseRightAfterInitialisationWritesOneRecord) {
  const std::string path = TempFile("t.krx");
  // Start without a file, so that the bytes compared below can only come from this run.
  std::remove(path.c_str());
  EXPECT_EQ(krux::KRXPFO(8, path), 99);
  krux::NITDEV(8);
  EXPECT_EQ(krux::RLSDEV(8), 0);
  // A record is a 4-byte length, 1120 bytes of data and the length again, 1128 bytes in all. The
  // data is the text SKRU and 279 words of 4 bytes: 4 + 1116 = 1120.
  std::vector<unsigned char> expected(1128, 0);
  auto put = [&](std::size_t at, std::uint32_t v) {
    // Low byte first, whatever the byte order of the machine: 1120 is 0x460 and becomes 60 04 00
    // 00.
    for (int i = 0; i < 4; ++i) expected[at + static_cast<std::size_t>(i)] = static_cast<unsigned char>(v >> (8 * i));
  };
  put(0, 1120);
  expected[4] = 'S';
  expected[5] = 'K';
  expected[6] = 'R';
  expected[7] = 'U';
  // 65352 is 255 * 256 + 4 * 16 + 8, the clear command that release stores last. With no command
  // before it, it is the first word, and the 278 words after it stay zero.
  put(8, 65352);
  put(1124, 1120);
  EXPECT_EQ(FileBytes(path), expected);
  EXPECT_EQ(Out(), "");
  std::remove(path.c_str());
}

TEST_F(Drivers, PointsAreShortenedUnlessOptionThreeIsOne) {
  // The third coordinate is 2 and not 0, so a driver that drops only zeros or repeats would fail
  // the first case. The command word is 1 * 16 + 5 = 21, and 1024 is added when the coordinate is
  // left out: 1045.
  const std::int32_t point[3] = {Bits(0.5f), Bits(0.25f), Bits(2.0f)};
  const struct {
    int option3;
    std::vector<std::int32_t> words;
  } cases[] = {{0, {1045, Bits(0.5f), Bits(0.25f), 65352}},
               {1, {21, Bits(0.5f), Bits(0.25f), Bits(2.0f), 65352}}};
  for (const auto& c : cases) {
    const std::string path = TempFile("points.krx");
    krux::KRXPFO(8, path);
    const std::int32_t options[3] = {0, 0, c.option3};
    krux::NITOPT(options, 3);
    krux::NITDEV(8);
    krux::KRXCMA(5, 1, point, 3);
    krux::RLSDEV(8);
    EXPECT_EQ(Head(StoredWords(path), c.words.size()), c.words) << c.option3;
    std::remove(path.c_str());
  }
}

TEST_F(Drivers, CommandsRunOnIntoTheNextRecord) {
  const std::string path = TempFile("records.krx");
  // 278 words and the clear command fill one record exactly; one word more
  // and the clear command begins the second record, after which the words of
  // the first are left over.
  for (int extra : {0, 1}) {
    krux::KRXPFO(8, path);
    krux::NITDEV(8);
    for (int k = 0; k < 278 + extra; ++k) krux::KRXCMV(3, k + 1);
    krux::RLSDEV(8);
    const std::vector<std::int32_t> w = StoredWords(path);
    // Two whole records are expected in both rounds. With no extra word the first is already full,
    // yet a second follows that repeats it.
    ASSERT_EQ(w.size(), 2u * 279u) << extra;
    EXPECT_EQ(w[0], 16 + 3);
    if (extra == 0) {
      EXPECT_EQ(w[278], 65352);
      EXPECT_EQ(std::vector<std::int32_t>(w.begin() + 279, w.end()), Head(w, 279));
    } else {
      EXPECT_EQ(w[278], 279 * 16 + 3);
      EXPECT_EQ(w[279], 65352);
      EXPECT_EQ(w[280], 2 * 16 + 3);  // left from the first record
    }
  }
  // A command split over two records.
  krux::KRXPFO(8, path);
  krux::NITDEV(8);
  // These leave three places in the first record. The command word and the values 1 and 2 take
  // them; 3 to 6 and the clear command go into the second. The word 1716 is 6 * 256 + 11 * 16 + 4,
  // with the number of values in the high part.
  for (int k = 0; k < 276; ++k) krux::KRXCMV(3, 1);
  const std::int32_t window[6] = {1, 2, 3, 4, 5, 6};
  krux::KRXCMA(4, 11, window, 6);
  krux::RLSDEV(8);
  const std::vector<std::int32_t> w = StoredWords(path);
  EXPECT_EQ(std::vector<std::int32_t>(w.begin() + 276, w.begin() + 284),
            (std::vector<std::int32_t>{1716, 1, 2, 3, 4, 5, 6, 65352}));
  std::remove(path.c_str());
}

TEST_F(Drivers, CommandStoreDeviceData) {
  const std::string path = TempFile("data.krx");
  krux::KRXPFO(8, path);
  krux::NITDEV(8);
  EXPECT_EQ(krxcom.dev.slots[0].capability, 9);
  EXPECT_EQ(krxcom.dev.slots[0].kind, 0);
  std::array<float, 7> reals{};
  krux::DATDEV({}, 0, reals, 7);
  EXPECT_EQ(reals, (std::array<float, 7>{1.0f, 1.0f, 1.0f, 1.0f, 0.00195656414f, 0.001f, 0.00195656414f}));
  krux::RLSDEV(8);
  std::remove(path.c_str());
}

TEST_F(Drivers, NameAskedAtATerminal) {
  const std::string path = TempFile("asked.krx");
  std::remove(path.c_str());
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  // The second line must not get into the name: the file is looked for at path alone, so the name
  // has to end at the first newline.
  const std::string typed = path + "\nNEXT LINE\n";
  ASSERT_EQ(::write(fds[1], typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
  ::close(fds[1]);
  // The pipe stands in for standard input until the release is done. Without the saved descriptor,
  // later tests in this process would be left with the used-up pipe. The write end is closed
  // first, so a further read meets the end of input and does not wait.
  const int saved = ::dup(0);
  ::dup2(fds[0], 0);
  ::close(fds[0]);
  krux::krxSys.isTerminal = [](int) { return true; };
  krux::NITDEV(8);
  krux::RLSDEV(8);
  ::dup2(saved, 0);
  ::close(saved);
  EXPECT_EQ(Out(), " Name of file where KRUX-F commands are to be stored:\n");
  EXPECT_EQ(FileBytes(path).size(), 1128u);
  std::remove(path.c_str());
}

using DriversDeathTest = Drivers;

// Googletest runs suites whose names end in DeathTest before the others; the alias gives the same
// fixture such a name.
TEST_F(DriversDeathTest, NoNameAndNoTerminalStopsWithoutReadingInput) {
  std::vector<std::string> lines;
  KRUX_EXPECT_STOP(
      {
        krux::krxSys.isTerminal = [](int) { return false; };
        krux::NITDEV(8);
      },
      lines);
  // The last two numbers are the argument's number and its value, here the 8 given to NITDEV.
  EXPECT_EQ(lines, Report(13, 3, 1, 1, 1, 8));
}

TEST_F(DriversDeathTest, AFileThatCannotBeOpenedStops) {
  std::vector<std::string> lines;
  KRUX_EXPECT_STOP(
      {
        krux::KRXPFO(8, ShortDir());  // a directory
        krux::NITDEV(8);
      },
      lines);
  std::vector<std::string> expected = {" Error when opening file"};
  for (const auto& l : Report(13, 3, 2, 1, 1, 8)) expected.push_back(l);
  EXPECT_EQ(lines, expected);
}

TEST_F(DriversDeathTest, AFatalStopStillCompletesTheFile) {
  const std::string path = TempFile("fatal.krx");
  std::remove(path.c_str());
  std::vector<std::string> lines;
  KRUX_EXPECT_STOP(
      {
        krux::KRXPFO(8, path);
        krux::NITDEV(8);
        krux::CLRDEV(8, 256);
      },
      lines);
  EXPECT_EQ(lines, Report(11, 3, 3, 4, 2, 256));
  EXPECT_EQ(lines.at(4), " * ARGUMENT NO.           2");
  EXPECT_EQ(lines.at(5), " * VALUE                256");
  // No command was stored before the stop, so the clear command comes first, just as after an
  // ordinary release.
  EXPECT_EQ(Head(StoredWords(path), 1), (std::vector<std::int32_t>{65352}));
  std::remove(path.c_str());
}

TEST_F(Drivers, AFileThatCannotBeWrittenIsReported) {
  // On Linux this device can be opened, but writing to it fails for lack of space, so the failure
  // comes from the write and not from the open. The error does not end the run: the output is read
  // after RLSDEV has returned.
  krux::KRXPFO(8, "/dev/full");
  krux::NITDEV(8);
  krux::RLSDEV(8);
  EXPECT_NE(Out().find(" **KRUX ERROR            23\n * SEVERITY               2\n"), std::string::npos) << Out();
}

}  // namespace

namespace {

TEST_F(Drivers, DeviceTextIsStoredWithItsAttributes) {
  const std::string path = TempFile("text.krx");
  krux::KRXPFO(8, path);
  krux::NITDEV(8);
  krux::SOFCHA(0);
  krux::BGNPIC(1);
  krux::LINE(0.1f, 0.1f, 0);
  krux::CHARC("AB");
  krux::ENDPIC();
  krux::RLSDEV(8);
  const std::vector<std::int32_t> words = StoredWords(path);
  // The text itself is the last two words: 535 is 2 * 256 + 1 * 16 + 7, with the 2 for two
  // characters, and 16706 is 0x4142, the codes of A and B packed in one word.
  const std::vector<std::int32_t> expected = {
      712,  216,         1045,        Bits(0.1f), Bits(0.1f),   1173,       Bits(0.1f), Bits(0.125f), 1109,
      Bits(0.125f), Bits(0.1f), 628, Bits(0.7f), Bits(0.5f), 580, Bits(0.0f), Bits(0.0f), 535, 16706};
  // The comparison begins after the word 26, which is 1 * 16 + 10, so whatever is stored ahead of
  // it does not matter here.
  const auto begin = std::find(words.begin(), words.end(), 26);
  ASSERT_NE(begin, words.end());
  EXPECT_EQ(std::vector<std::int32_t>(begin + 1, begin + 1 + static_cast<std::ptrdiff_t>(expected.size())), expected);
  std::remove(path.c_str());
}

}  // namespace
