// Picture buffers, stored pictures and their replay, and the software pick,
// behind a recording driver of kind 4 (a retaining screen).
#include <bit>

#include "tests/krux/krux_fixture.h"

namespace {

using krux::krxcom;
using krux_test::fake;
using krux_test::Report;

// The smallest length NITBUF takes: BufferMisuseStops has 499 refused.
constexpr int kN = 500;

class Pictures : public krux_test::Kernel {
 protected:
  void SetUp() override {
    Kernel::SetUp();
    // Kernel::SetUp resets the recorder, so kind and feature must be set after it, and before
    // NITDEV opens the device that is to have them.
    fake.kind = 4;
    fake.feature = 32;  // selective erase
    krux::NITDEV(72);
  }
  // Filled with 7, so that a zero found in a checked word was written by the kernel and not left
  // over.
  std::vector<std::int32_t> buf = std::vector<std::int32_t>(kN, 7);
  // Word numbers count from 1, as the offsets inside the buffer do: B(9) is buf[8].
  std::int32_t B(int k) const { return buf[static_cast<std::size_t>(k - 1)]; }

  // The commands the driver saw since the mark.
  std::size_t mark = 0;
  // Remembers a position instead of clearing the list, so commands recorded earlier stay
  // available.
  void Mark() { mark = fake.commands.size(); }
  std::vector<std::vector<std::int32_t>> Since() const {
    return {fake.commands.begin() + static_cast<std::ptrdiff_t>(mark), fake.commands.end()};
  }
  void Picture(int p, float y) {
    krux::BGNPIC(p);
    krux::LINE(0.0f, y, 0);
    krux::LINE(1.0f, y, 1);
    krux::ENDPIC();
  }
};

using krux_test::Bits;

// The nine head words come first, with B(2) = 9 as the start of the free tail and B(9) = 424 as
// its length. The index lies at the other end, and its links are offsets from word 496.
TEST_F(Pictures, NewBufferLayout) {
  krux::NITBUF(buf, kN);
  EXPECT_EQ(std::vector<std::int32_t>(buf.begin(), buf.begin() + 9),
            (std::vector<std::int32_t>{0, 9, 500, 424, 0, 0, 0, 0, 424}));
  // The offset -9 leads to the root block at 496 - 9 = 487. Its links of -62 lead to the first
  // leaf at 496 - 62 = 434, whose own -9 points back. Level 1 and count 0, in words 436 and 437,
  // mark that node as an empty leaf.
  EXPECT_EQ(B(496), -9);
  EXPECT_EQ(B(497), 0);
  EXPECT_EQ(B(498), -63);
  EXPECT_EQ(B(500), 12345);
  // Root block: first and last leaf, key and data width, root node; the
  // leaf links back to the root block.
  EXPECT_EQ(B(487), -62);
  EXPECT_EQ(B(488), -62);
  EXPECT_EQ(B(492), -62);
  EXPECT_EQ(B(434), -9);
  EXPECT_EQ(B(435), -9);
  EXPECT_EQ(B(436), 1);
  EXPECT_EQ(B(437), 0);

  const std::vector<std::int32_t> before = buf;
  // A buffer already known is refused with a warning, and not one word changes; pictures stored in
  // it would survive a second call.
  krux::NITBUF(buf, kN);
  EXPECT_EQ(buf, before);
  EXPECT_EQ(Out(), krux_test::Joined(Report(2, 2, 3, 6, 1, 0)));
}

TEST_F(Pictures, BufferMisuseStops) {
  std::vector<std::string> lines;
  // The statement runs in a child process, so the parent's call counter does not advance. That is
  // why both refusals report call 2.
  KRUX_EXPECT_STOP(krux::NITBUF(buf, 499), lines);
  EXPECT_EQ(lines, Report(11, 3, 2, 6, 2, 499));
  // An array shorter than the length given is refused the same way.
  KRUX_EXPECT_STOP(krux::NITBUF(std::span<std::int32_t>(buf).first(500), 600), lines);
  EXPECT_EQ(lines, Report(11, 3, 2, 6, 2, 600));
}

TEST_F(Pictures, OverwrittenEndMarkerStops) {
  krux::NITBUF(buf, kN);
  krux::RETAIN(1);
  Picture(5, 0.5f);
  // Index 499 is word 500, which holds the end marker 12345. The damage is noticed at the next
  // access to the stored pictures, here by LPSPIC.
  buf[kN - 1] = 0;
  std::vector<std::string> lines;
  KRUX_EXPECT_STOP(krux::LPSPIC(5, 1), lines);
  ASSERT_GE(lines.size(), 7u);
  // Just the error and severity lines are compared, so the zeros passed to Report for the other
  // fields carry no meaning.
  const std::vector<std::string> head(lines.begin(), lines.begin() + 2);
  const std::vector<std::string> expected = Report(19, 4, 0, 0, 0, 0);
  EXPECT_EQ(head, std::vector<std::string>(expected.begin(), expected.begin() + 2));
}

TEST_F(Pictures, TwentyFivePicturesSplitTheFirstLeaf) {
  std::vector<std::int32_t> big(4000, 0);
  krux::NITBUF(big, 4000);
  krux::RETAIN(1);
  // Numbers in steps of three leave gaps between the keys, so that 4, looked up at the end, falls
  // between two stored pictures.
  for (int p = 1; p <= 25; ++p) Picture(p * 3, 0.5f);
  const int a = 4000 - 4;
  auto at = [&](int k) { return big[static_cast<std::size_t>(k - 1)]; };
  // Follows the links from word 3996: its offset gives the root block, and the fifth word after
  // the start of that block gives the root node. Node offsets also count from word 3996.
  const int root = at(a + at(a) + 5);
  EXPECT_EQ(at(a + root + 2), 2);  // one level higher
  EXPECT_EQ(at(a + root + 3), 2);
  // The root lists its two leaves as node offsets with the separating key between them. The 25
  // keys are shared as 12 and 13: 3 to 36 in the first leaf, 39 to 75 in the second.
  const int first = at(a + root + 5), second = at(a + root + 7);
  EXPECT_EQ(at(a + first + 3), 12);
  EXPECT_EQ(at(a + second + 3), 13);
  EXPECT_EQ(at(a + root + 6), 13 * 3);  // first key of the second leaf
  EXPECT_EQ(at(a + root + 4), -1);
  for (int p = 1; p <= 25; ++p) krux::LPSPIC(p * 3, 1);
  EXPECT_EQ(Out(), "");
  krux::LPSPIC(4, 1);
  EXPECT_EQ(Out(), krux_test::Joined(Report(9, 2, krxcom.life.calls, 66, 2, 4)));
}

TEST_F(Pictures, DeletedPicturesAreCompactedAway) {
  krux::NITBUF(buf, kN);
  krux::RETAIN(1);
  for (int p = 1; p <= 6; ++p) Picture(p, 0.1f * static_cast<float>(p));
  // Word 9 is the size word of the first record, so this is the length of one such picture.
  const int size = B(9);
  // Beginning a picture again replaces it; the old record becomes a hole.
  for (int p = 1; p <= 5; ++p) Picture(p, 0.5f);
  EXPECT_GT(B(5), 0);
  // Until the holes outgrow the free tail, then the buffer is compacted.
  for (int round = 0; round < 30; ++round) Picture(1 + round % 5, 0.5f);
  // B(B(2)) is the length of the free tail, since B(2) is where it starts. Holes may exceed the
  // tail by less than one record before the buffer has to be compacted.
  EXPECT_LT(B(5), B(B(2)) + size);
  // Records lie end to end from word 9. Each starts with its size, and a status of 0 in the next
  // word marks a hole. The walk must land exactly on the free tail, and the holes it adds up must
  // equal the running total in B(5).
  int o = 9, records = 0, holes = 0;
  while (o < B(2)) {
    if (B(o + 1) == 0) holes += B(o);
    ++records;
    o += B(o);
  }
  EXPECT_EQ(o, B(2));
  EXPECT_EQ(holes, B(5)) << records;
  EXPECT_EQ(records > 0, true);
  // Replacing pictures has already written warnings, so the output is compared with this copy and
  // not with an empty string.
  const std::string before = Out();
  for (int p = 1; p <= 6; ++p) krux::LPSPIC(p, 1);
  EXPECT_EQ(Out(), before);
}

TEST_F(Pictures, StoredItemsAndReplay) {
  krux::NITBUF(buf, kN);
  krux::RETAIN(1);
  krux::BGNPIC(7);
  Mark();
  krux::LINE(0.5f, 0.25f, 0);
  krux::LINE(1.0f, 0.25f, 1);
  // Store-only: the driver has seen nothing of the lines yet.
  EXPECT_TRUE(Since().empty());
  krux::ENDPIC();
  // Record at 9: size, status, device window 1, priority, dx, dy, items.
  EXPECT_EQ(B(10), 7 + (1 << 30));
  EXPECT_EQ(B(11), 1);
  EXPECT_EQ(B(12), 0);
  // Items start at word 15, after six record words. Coordinates are stored in units of 1/8192 and
  // packed by halves: 0.5 becomes 4096 beside the code 21, and 0.25 becomes 2048 in the next word.
  EXPECT_EQ(B(15) & 0xFFFF, 21);     // move
  EXPECT_EQ(B(15) >> 16, 4096);
  EXPECT_EQ(B(16) & 0xFFFF, 2048);
  const auto replay = Since();
  ASSERT_GE(replay.size(), 3u);
  EXPECT_EQ(replay[0], (std::vector<std::int32_t>{29}));  // a replayed picture follows
  // On replay the packed halves become floats again, and the driver gets x, y and z after the head
  // word.
  EXPECT_EQ(replay[1], (std::vector<std::int32_t>{21, Bits(0.5f), Bits(0.25f), 0}));
  EXPECT_EQ(replay[replay.size() - 1][0], 53);  // the draw, last
  int replays = 0;
  for (const auto& c : replay) replays += c[0] == 29 ? 1 : 0;
  EXPECT_EQ(replays, 1);
  // The words used close the record; the free tail follows it.
  EXPECT_EQ(B(2), 9 + B(9));
}

TEST_F(Pictures, LongCoordinatesAndNegativeOnes) {
  krux::NITBUF(buf, kN);
  krux::RETAIN(1);
  const std::array<float, 4> w = {0.0f, 1.0f, 0.0f, 1.0f};
  krux::WINDW(w);
  krux::CLICTL(0);
  krux::BGNPIC(8);
  Mark();
  // 40000 / 8192 = 4.8828125: the long form.  -0.5: below the viewport.
  krux::LINE(4.8828125f, -0.5f, 0);
  krux::LINE(0.5f, 0.5f, 1);
  krux::ENDPIC();
  const int items = 9 + 6;
  // 40000 does not fit a signed 16-bit half, whose largest value is 32767, so the item code is
  // raised by 1024 and the coordinate is split. The lower part is 40000 - 32768 = 7232.
  EXPECT_EQ(B(items) & 0xFFFF, 21 + 1024);
  EXPECT_EQ(B(items) >> 16, 2);
  EXPECT_EQ(B(items + 1) & 0xFFFF, 7232);
  const auto replay = Since();
  bool found = false;
  for (const auto& c : replay) {
    if (c[0] != 21) continue;
    EXPECT_FLOAT_EQ(std::bit_cast<float>(c[1]), 40000.0f / 8192.0f);
    // Stored coordinates are rounded to steps of 1/8192, so the comparison allows one step.
    EXPECT_NEAR(std::bit_cast<float>(c[2]), -0.5f, 1.0f / 8192.0f);
    found = true;
  }
  EXPECT_TRUE(found);
}

TEST_F(Pictures, BeginningAStoredPictureAgainErasesIt) {
  krux::NITBUF(buf, kN);
  krux::RETAIN(1);
  Picture(7, 0.5f);
  Mark();
  krux::BGNPIC(7);
  EXPECT_EQ(Out(), krux_test::Joined(Report(10, 2, krxcom.life.calls, 60, 1, 7)));
  const auto sent = Since();
  ASSERT_GE(sent.size(), 4u);
  // The old picture is removed by replaying it in erase mode: 317 switches the mode on, 29 starts
  // the replay, and 61, the same word without the 256, switches it off. Without the last, the
  // device would stay in erase mode for the new picture.
  EXPECT_EQ(sent[0], (std::vector<std::int32_t>{1 * 256 + 3 * 16 + 13}));  // erase on
  EXPECT_EQ(sent[1], (std::vector<std::int32_t>{29}));
  bool off = false;
  for (const auto& c : sent) off = off || c[0] == 13 + 3 * 16;
  EXPECT_TRUE(off);
  krux::ENDPIC();
  EXPECT_EQ(B(10), 0);  // the old record is a hole
}

TEST_F(Pictures, DeleteWithoutSelectiveEraseRedrawsTheOthers) {
  // The fixture has already opened the device with selective erase, so it must be released and
  // opened again for the changed feature to apply.
  fake.feature = 0;
  krux::RLSDEV(72);
  krux::NITDEV(72);
  krux::NITBUF(buf, kN);
  krux::RETAIN(1);
  Picture(3, 0.3f);
  Picture(4, 0.4f);
  Picture(2, 0.2f);
  Mark();
  krux::BGNPIC(4);
  const auto sent = Since();
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent[0], (std::vector<std::int32_t>{1 * 256 + 13}));  // clear window 1
  std::vector<std::int32_t> ys;
  for (const auto& c : sent) {
    // Turns y back into the picture number: 0.3 gives 3.5, which is cut to 3. The added half
    // absorbs the rounding of stored coordinates.
    if (c[0] == 21) ys.push_back(static_cast<std::int32_t>(std::bit_cast<float>(c[2]) * 10.0f + 0.5f));
  }
  // Picture 2 was stored last but is redrawn first, so the order comes from the index and not from
  // the position in the buffer. Picture 4, the one being replaced, is absent.
  EXPECT_EQ(ys, (std::vector<std::int32_t>{2, 3}));  // ascending picture number
  krux::ENDPIC();
}

TEST_F(Pictures, ReleasingTheCurrentBufferLeavesNoStorage) {
  std::vector<std::int32_t> other(kN, 0);
  krux::NITBUF(other, kN);
  krux::NITBUF(buf, kN);
  EXPECT_EQ(B(1), krxcom.pic.chain == 0 ? -1 : other[kN - 2]);
  krux::RETAIN(1);
  Picture(9, 0.5f);
  krux::RLSBUF(buf);
  // The earlier buffer is still in the chain but does not become the current one by itself, so
  // BGNPIC finds no storage and stops.
  EXPECT_EQ(krxcom.nam.storage, 0);
  EXPECT_EQ(krxcom.pic.chain, other[kN - 2]);
  std::vector<std::string> lines;
  KRUX_EXPECT_STOP(krux::BGNPIC(1), lines);
  // The child counts its BGNPIC call, the parent does not, hence the + 1.
  EXPECT_EQ(lines, Report(5, 3, krxcom.life.calls + 1, 60, 1, 1));
  // Releasing an array that is not in the chain changes nothing.
  krux::RLSBUF(buf);
  EXPECT_NE(Out().find(Report(2, 2, krxcom.life.calls, 7, 1, 0)[0]), std::string::npos);
}

// ---- the software pick --------------------------------------------------------

class Pick : public Pictures {
 protected:
  // The pick the store engine answers for a position with an aperture.
  std::vector<std::int32_t> At(float x, float y, float w = 0.02f, float h = 0.02f) {
    // The engine reads the device window from word 1 and the aperture from the reals, then writes
    // its answer over the same words. The block must therefore be filled again before each pick.
    krxcom.cmd.w(1) = 1;
    krxcom.cmd.setR(krux::kRealFirst, x);
    krxcom.cmd.setR(krux::kRealFirst + 1, y);
    krxcom.cmd.setR(krux::kRealFirst + 2, w);
    krxcom.cmd.setR(krux::kRealFirst + 3, h);
    krux::KRXSTO(5);
    return {krxcom.cmd.words.begin(), krxcom.cmd.words.begin() + 10};
  }
  void Line(float x0, float y0, float x1, float y1) {
    krux::LINE(x0, y0, 0);
    krux::LINE(x1, y1, 1);
  }
};

TEST_F(Pick, NamesAroundALine) {
  krux::NITBUF(buf, kN);
  krux::RETAIN(1);
  krux::BGNPIC(101);
  krux::BGNNAM(1);
  krux::BGNNAM(2);
  krux::BGNNAM(3);
  Line(0.1f, 0.5f, 0.9f, 0.5f);
  krux::ENDNAM();
  krux::ENDNAM();
  krux::ENDNAM();
  // This line is in the sensitive picture but has no name, so the pick at 0.2 finds nothing even
  // after LPSPIC.
  Line(0.1f, 0.2f, 0.9f, 0.2f);  // outside every name level
  krux::ENDPIC();
  EXPECT_EQ(At(0.5f, 0.5f), (std::vector<std::int32_t>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));  // not sensitive
  krux::LPSPIC(101, 1);
  EXPECT_EQ(At(0.5f, 0.5f), (std::vector<std::int32_t>{101, 1, 2, 3, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(At(0.5f, 0.2f), (std::vector<std::int32_t>(10, 0)));
  EXPECT_EQ(At(0.5f, 0.6f), (std::vector<std::int32_t>(10, 0)));
}

TEST_F(Pick, LineTests) {
  struct Case {
    const char* name;
    float x0, y0, x1, y1;
    bool hit;
  };
  const Case cases[] = {
      {"ends left and right at the height", 0.1f, 0.5f, 0.9f, 0.5f, true},
      {"ends below and above", 0.5f, 0.1f, 0.5f, 0.9f, true},
      {"one end inside", 0.5f, 0.5f, 0.9f, 0.9f, true},
      {"both above", 0.1f, 0.8f, 0.9f, 0.9f, false},
      {"diagonal through the centre", 0.1f, 0.1f, 0.9f, 0.9f, true},
      {"diagonal passing by", 0.1f, 0.3f, 0.3f, 0.9f, false},
  };
  krux::NITBUF(buf, kN);
  krux::RETAIN(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Beginning picture 50 again replaces the line of the previous case, so exactly one line is
    // tested per round. LPSPIC also works on a picture that is still open.
    krux::BGNPIC(50);
    krux::BGNNAM(9);
    Line(c.x0, c.y0, c.x1, c.y1);
    krux::ENDNAM();
    krux::LPSPIC(50, 1);
    krux::ENDPIC();
    EXPECT_EQ(At(0.5f, 0.5f)[0], c.hit ? 50 : 0);
  }
}

TEST_F(Pick, TenNestedNamesAnswerTheFirstEightAndTheTenth) {
  krux::NITBUF(buf, kN);
  krux::RETAIN(1);
  krux::BGNPIC(33);
  for (int n = 1; n <= 10; ++n) krux::BGNNAM(n);
  Line(0.1f, 0.5f, 0.9f, 0.5f);
  krux::LPSPIC(33, 1);
  krux::ENDPIC();
  // The answer has ten words, one for the picture and nine for names. With ten names, the deepest
  // takes the last word and 9 is lost.
  EXPECT_EQ(At(0.5f, 0.5f), (std::vector<std::int32_t>{33, 1, 2, 3, 4, 5, 6, 7, 8, 10}));
}

TEST_F(Pick, FilledPolygonsMarkersAndOtherWindows) {
  krux::NITBUF(buf, kN);
  krux::RETAIN(1);
  krux::BGNPIC(60);
  krux::BGNNAM(4);
  const std::array<float, 4> x = {0.2f, 0.8f, 0.8f, 0.2f}, y = {0.2f, 0.2f, 0.8f, 0.8f};
  krux::POLY(x, y, 4, 1);
  krux::ENDNAM();
  krux::LPSPIC(60, 1);
  krux::ENDPIC();
  // The centre is 0.3 away from each edge, far beyond the aperture, so the hit must come from the
  // filled area.
  EXPECT_EQ(At(0.5f, 0.5f)[0], 60);     // inside the filled square
  EXPECT_EQ(At(0.9f, 0.5f)[0], 0);
  // The pick on another device window does not find it.
  krxcom.cmd.w(1) = 2;
  krxcom.cmd.setR(krux::kRealFirst, 0.5f);
  krxcom.cmd.setR(krux::kRealFirst + 1, 0.5f);
  krux::KRXSTO(5);
  EXPECT_EQ(krxcom.cmd.w(1), 0);
  // A deleted (invisible) picture is not tested.
  krux::BGNPIC(60);
  krux::ENDPIC();
  EXPECT_EQ(At(0.5f, 0.5f)[0], 0);
}

}  // namespace

namespace {

TEST_F(Pick, TextAndMarkersAndASensitivityChangeThatStaysOffTheDevice) {
  krux::NITBUF(buf, kN);
  krux::RETAIN(1);
  krux::SOFCHA(0);
  krux::BGNPIC(70);
  krux::BGNNAM(5);
  krux::LINE(0.2f, 0.2f, 0);
  krux::CHARC("ABCD");        // box 0.2 .. 0.25 wide, 0.2 .. 0.225 high
  krux::ENDNAM();
  krux::BGNNAM(6);
  krux::LINE(0.7f, 0.7f, 0);
  krux::MARKER(1);
  krux::ENDNAM();
  krux::ENDPIC();
  Mark();
  krux::LPSPIC(70, 1);
  EXPECT_TRUE(Since().empty());  // nothing reaches the device
  // A zero aperture tests the bare point. x = 0.22 lies inside the text box, which ends at 0.25,
  // while 0.30 lies outside. Name 5 shows that the text was hit, as name 6 does for the marker
  // below.
  EXPECT_EQ(At(0.22f, 0.21f, 0.0f, 0.0f), (std::vector<std::int32_t>{70, 5, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(At(0.30f, 0.21f, 0.0f, 0.0f)[0], 0);
  EXPECT_EQ(At(0.705f, 0.7f), (std::vector<std::int32_t>{70, 6, 0, 0, 0, 0, 0, 0, 0, 0}));
  krux::LPSPIC(70, 0);
  EXPECT_EQ(At(0.705f, 0.7f)[0], 0);
}

}  // namespace

namespace {

TEST_F(Pictures, ClearingTheDeviceEmptiesTheIndexAndItsNodesAreUsedAgain) {
  std::vector<std::int32_t> big(6000, 0);
  krux::NITBUF(big, 6000);
  krux::RETAIN(1);
  auto at = [&](int k) { return big[static_cast<std::size_t>(k - 1)]; };
  const int a = 6000 - 4;
  for (int p = 1; p <= 59; ++p) Picture(p, 0.5f);
  Picture(268435455, 0.5f);  // the highest picture number goes too
  // Word 5998 tells how far the index has grown down into the buffer; it is kept here with 60
  // pictures stored.
  const int top = at(6000 - 2);
  krux::CLRDEV(72, 0);
  // The root is looked up afresh, because emptying the index can leave a different node as root.
  const int root = at(a + at(a) + 5);
  EXPECT_EQ(at(a + root + 2), 1);  // an empty leaf again
  EXPECT_EQ(at(a + root + 3), 0);
  EXPECT_NE(at(6000 - 3), 0);      // the freed nodes
  krux::LPSPIC(30, 1);
  EXPECT_NE(Out().find(Report(9, 2, krxcom.life.calls, 66, 2, 30)[0]), std::string::npos);
  const std::string cleared = Out();
  krux::LPSPIC(268435455, 1);
  // The highest number must be gone as well: its lookup has to add another report to the output.
  EXPECT_GT(Out().size(), cleared.size());
  // The same number of pictures as before needs no more nodes than before, so they can come from
  // the freed ones and the limit in word 5998 stays put.
  for (int p = 1; p <= 60; ++p) Picture(p, 0.5f);
  EXPECT_EQ(at(6000 - 2), top);    // no new node taken from the heap
  const std::string before = Out();
  for (int p = 1; p <= 60; ++p) krux::LPSPIC(p, 1);
  EXPECT_EQ(Out(), before);
}

TEST_F(Pictures, APictureLargerThanItsBufferStops) {
  std::vector<std::string> lines;
  KRUX_EXPECT_STOP(
      {
        krux::NITBUF(buf, kN);
        krux::RETAIN(1);
        krux::BGNPIC(4);
        for (int i = 0; i < 400; ++i) krux::LINE(0.001f * static_cast<float>(i), 0.5f, 1);
      },
      lines);
  ASSERT_GE(lines.size(), 2u);
  // The move in StoredItemsAndReplay takes two words. At that rate 400 lines need 800, against the
  // 424 free words of a new buffer, and compaction cannot help because the open picture is the
  // only one.
  EXPECT_EQ(lines[0], Report(1, 3, 0, 0, 0, 0)[0]);
  EXPECT_EQ(lines[1], Report(1, 3, 0, 0, 0, 0)[1]);
}

}  // namespace

namespace {

TEST_F(Pick, PixelRowsAreReplayedAndPicked) {
  fake.reals = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f / 299.0f, 1.0f, 1.0f / 299.0f};
  krux::NITBUF(buf, kN);
  krux::RETAIN(1);
  krux::BGNPIC(80);
  krux::BGNNAM(7);
  // The row starts at column 100 of row 150 and has four pixels, so it covers columns 100 to 103.
  const std::int32_t row[6] = {100, 150, 3, 3, 3, 3};
  Mark();
  krux::KRXCMA(11, 6, row, 6);
  krux::ENDNAM();
  krux::LPSPIC(80, 1);
  krux::ENDPIC();
  bool replayed = false;
  for (const auto& c : Since()) {
    // The count of six is in the head word: 6 * 256 + 6 * 16 + 11 = 1643. The row must come back
    // with its words unchanged.
    if (c[0] == 6 * 256 + 6 * 16 + 11) {
      EXPECT_EQ(c, (std::vector<std::int32_t>{c[0], 100, 150, 3, 3, 3, 3}));
      replayed = true;
    }
  }
  EXPECT_TRUE(replayed);
  // The pick takes positions as fractions, so pixel 101 has its middle at 101.5 / 299. Column 110
  // lies beyond the row's end and row 152 above it, and with a zero aperture neither is hit.
  EXPECT_EQ(At(101.5f / 299.0f, 150.5f / 299.0f, 0.0f, 0.0f)[0], 80);
  EXPECT_EQ(At(110.5f / 299.0f, 150.5f / 299.0f, 0.0f, 0.0f)[0], 0);
  EXPECT_EQ(At(101.5f / 299.0f, 152.5f / 299.0f, 0.0f, 0.0f)[0], 0);
}

}  // namespace
