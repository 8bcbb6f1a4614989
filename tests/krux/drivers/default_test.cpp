// The default memory driver.
#include <gtest/gtest.h>

#include "tests/krux/drivers/drivers_fixture.h"

namespace {

using drivers_test::Bits;
using drivers_test::Drivers;
using krux::krxcom;

class DefaultDriver : public Drivers {
 protected:
  void SetUp() override {
    Drivers::SetUp();
    krux::NITDEV(0);
    block.assign(12, -7);
    Announce(static_cast<int>(block.size()), 0);
  }
  // Control 66: the block, its length and the offset to go on at.
  void Announce(int length, int offset, int mode = 1) {
    krxcom.ctl.p(2) = length;
    krxcom.ctl.p(3) = offset;
    krxcom.ctl.p(4) = mode;
    krxcom.ctl.p(5) = krux::KrxLoc(block);
    krxcom.ctl.p(6) = 0;
    krux::KRXCTL(6, 66);
  }
  // A command straight to the driver; its status.
  int Send(std::vector<std::int32_t> words) {
    std::copy(words.begin(), words.end(), krxcom.cmd.words.begin());
    krxcom.cmd.length = static_cast<int>(words.size());
    krxcom.cmd.status = 0;
    int code = 2;
    krux::KRXDDEF(code);
    return krxcom.cmd.status;
  }
  // Control 69: the words from the start word through the last one
  // written.  The start word here is 0 and the words begin at offset 0, so
  // the answer is one more than the words written.
  int Used() {
    krux::KRXCTL(1, 69);
    return krxcom.ctl.p(1);
  }
  std::vector<std::int32_t> block;
};

TEST_F(DefaultDriver, AnswersAsTheMemoryDevice) {
  EXPECT_EQ(krxcom.dev.slots[0].kind, 1);
  EXPECT_EQ(krxcom.dev.slots[0].capability, 1);
  std::array<std::int32_t, 16> ints{};
  std::array<float, 7> reals{};
  krux::DATDEV(ints, 16, reals, 7);
  EXPECT_EQ(ints[7], 1);
  EXPECT_EQ(ints[15], 5);
  EXPECT_EQ(reals, (std::array<float, 7>{1.0f, 1.0f, 10000.0f, 1.0f, 0.00001f, 1.0f, 0.00001f}));
}

TEST_F(DefaultDriver, RepeatedCoordinatesAreLeftOut) {
  const float x = 0.5f, y = 0.25f, z = 0.0f;
  EXPECT_EQ(Send({21, Bits(x), Bits(y), Bits(z)}), 0);   // z equals the start point's 0
  EXPECT_EQ(Send({53, Bits(x), Bits(y), Bits(z)}), 0);   // the same point again
  EXPECT_EQ(Send({53, Bits(x), Bits(0.75f), Bits(z)}), 0);
  EXPECT_EQ(Send({9 * 16 + 9}), 0);                       // not stored
  EXPECT_EQ(Send({10}), 0);                               // writes the pending words
  EXPECT_EQ(std::vector<std::int32_t>(block.begin(), block.begin() + 7),
            (std::vector<std::int32_t>{21 + 1024, Bits(x), Bits(y), 53 + 1792, 53 + 256 + 1024,
                                       Bits(0.75f), -7}));
  EXPECT_EQ(Used(), 6 + 1);
  // After a picture end the last point is (0, 0, 0) again.
  EXPECT_EQ(Send({21, 0, 0, 0}), 0);
  EXPECT_EQ(Send({10}), 0);
  EXPECT_EQ(block[6], 21 + 1792);
}

TEST_F(DefaultDriver, ClassesStoredWholeOrNotAtAll) {
  block.assign(100, -7);
  Announce(100, 0);
  const struct {
    std::vector<std::int32_t> command;
    bool stored;
  } cases[] = {{{0}, false},          {{13 * 1 + 0 * 16 + 13}, false}, {{3 * 16 + 14, 2}, false},
               {{1 * 256 + 11, 4}, true}, {{1 * 256 + 16 + 11, 4}, false}, {{2 * 256 + 3 * 16 + 11, 3, 1}, true},
               {{2 * 256 + 6 * 16 + 11, 1, 2}, false}, {{2 * 256 + 7 * 16 + 4, 1, 2}, true},
               {{3 * 256 + 1 * 16 + 7, 0x4142, 0x4300}, true}, {{255 * 256 + 4 * 16 + 8}, true},
               {{5 * 256 + 2 * 16 + 12}, true}, {{3 * 256 + 3 * 16 + 2}, true}, {{7 * 16 + 3}, true}};
  for (const auto& c : cases) {
    const int before = Used();
    Send(c.command);
    EXPECT_EQ(Used() - before, c.stored ? static_cast<int>(c.command.size()) : 0) << c.command[0];
  }
}

TEST_F(DefaultDriver, ACommandThatDoesNotFitGoesOnInTheNextBlock) {
  Announce(5, 0);
  const std::vector<std::int32_t> window = {1716, 1, 2, 3, 4, 5, 6};
  EXPECT_EQ(Send({7 * 16 + 3}), 0);
  EXPECT_EQ(Send(window), 1);  // four words fit
  EXPECT_EQ(std::vector<std::int32_t>(block.begin(), block.begin() + 6),
            (std::vector<std::int32_t>{7 * 16 + 3, 1716, 1, 2, 3, -7}));
  // The block enlarged: the same command again writes only the rest.
  Announce(12, 5);
  EXPECT_EQ(Send(window), 0);
  EXPECT_EQ(Send({10}), 0);
  EXPECT_EQ(std::vector<std::int32_t>(block.begin(), block.begin() + 9),
            (std::vector<std::int32_t>{7 * 16 + 3, 1716, 1, 2, 3, 4, 5, 6, -7}));
  EXPECT_EQ(Used(), 8 + 1);
}

TEST_F(DefaultDriver, PendingWordsGoToMemoryFiftyAtATime) {
  block.assign(60, -7);
  Announce(60, 0);
  for (int k = 0; k < 51; ++k) Send({(k + 1) * 16 + 3});
  EXPECT_EQ(block[49], 50 * 16 + 3);  // the first fifty are written
  EXPECT_EQ(block[50], -7);           // the fifty-first still pending
  Send({10});
  EXPECT_EQ(block[50], 51 * 16 + 3);
}

TEST_F(DefaultDriver, ModeZeroStoresNothing) {
  Announce(12, 0, 8);  // mode 8 modulo 8 is 0
  Send({7 * 16 + 3});
  Send({10});
  EXPECT_EQ(block[0], -7);
}

// Pictures the kernel keeps in a picture buffer through this driver: each
// record holds every word the driver wrote, and the free tail after it
// begins past the last one.
TEST_F(DefaultDriver, StoredPicturesKeepTheirLastWord) {
  std::vector<std::int32_t> buf(600, -5);
  auto at = [&](int k) { return buf[static_cast<std::size_t>(k - 1)]; };
  krux::NITBUF(buf, 600);
  const struct {
    int picture;
    float y;
  } pictures[] = {{1, 0.5f}, {2, 0.25f}};
  std::vector<int> offsets;
  for (const auto& p : pictures) {
    const int o = at(2);
    const int room = at(o);
    offsets.push_back(o);
    krux::BGNPIC(p.picture);
    krux::LINE(0.25f, p.y, 0);
    krux::LINE(0.75f, p.y, 1);
    krux::ENDPIC();
    // Move to (0.25, y), draw to (0.75, y) with y and z left out: the
    // record ends with the last x.
    const int size = at(o);
    ASSERT_GT(size, 5);
    EXPECT_EQ(at(o + size - 5), 21 + 1024) << p.picture;
    EXPECT_EQ(at(o + size - 4), Bits(0.25f)) << p.picture;
    EXPECT_EQ(at(o + size - 3), Bits(p.y)) << p.picture;
    EXPECT_EQ(at(o + size - 2), 53 + 512 + 1024) << p.picture;
    EXPECT_EQ(at(o + size - 1), Bits(0.75f)) << p.picture;
    EXPECT_EQ(at(2), o + size) << p.picture;
    EXPECT_EQ(at(o + size), room - size) << p.picture;
  }
  // The second picture left the first one whole.
  EXPECT_EQ(at(offsets[1] - 1), Bits(0.75f));
  EXPECT_EQ(offsets[1], offsets[0] + at(offsets[0]));
}

}  // namespace
