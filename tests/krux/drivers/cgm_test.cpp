// The CGM driver: the encoders, the binary and clear-text files byte for
// byte, and what an independent reader makes of a binary file where one is
// installed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "krux/drivers/krxdcgm.h"
#include "krux/krux.h"
#include "tests/krux/drivers/drivers_fixture.h"

namespace {

using drivers_test::Bits;
using drivers_test::Drivers;
using drivers_test::FileBytes;
using krux::krxcom;
using Bytes = std::vector<unsigned char>;

// Takes ints and casts each one down, so a list may hold 0xFF or a computed value without a
// narrowing error at the call.
Bytes B(std::initializer_list<int> v) {
  Bytes b;
  for (int i : v) b.push_back(static_cast<unsigned char>(i));
  return b;
}
// Text from a literal ends at its first zero byte, so a pad or zero byte in an expected file has
// to be added through the list form, as in B("...") + B({0x00}).
Bytes B(std::string_view t) { return Bytes(t.begin(), t.end()); }
// The left operand is taken by value, extended and handed back, so a chain of + leaves the named
// operands unchanged.
Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
bool Contains(const Bytes& hay, const Bytes& needle) {
  return std::search(hay.begin(), hay.end(), needle.begin(), needle.end()) != hay.end();
}
// The offset returned counts from the start of hay, not from from, so it can index the file
// directly. from must not exceed hay.size(). A missing needle gives npos, which callers rule out
// before doing arithmetic with the result.
std::size_t Find(const Bytes& hay, const Bytes& needle, std::size_t from = 0) {
  auto it = std::search(hay.begin() + static_cast<std::ptrdiff_t>(from), hay.end(), needle.begin(), needle.end());
  return it == hay.end() ? std::string::npos : static_cast<std::size_t>(it - hay.begin());
}

// Goes through the same clock as the driver, so it matches the date in a file only while the
// fixture's fixed clock is in place. KrxFileStamp reports the used length in n, and the rest of
// the buffer is cut off.
std::string Stamp() {
  std::array<char, 40> t{};
  int n = 0;
  krux::KrxFileStamp(5, t, n);
  return std::string(t.data(), static_cast<std::size_t>(n));
}

// Only text closed by a newline counts as a line: "a\n\nb" gives "a" and "", and the "b" is
// dropped.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (std::size_t at; (at = text.find('\n', from)) != std::string::npos; from = at + 1)
    lines.push_back(text.substr(from, at - from));
  return lines;
}

// Each test gets a fresh object with its own path_ and fd_. A binary test opens with OpenBinary,
// draws, then calls CloseBinary for the bytes. A clear-text test can read ClearLines at any
// moment, since its unit lives in memory, and so can compare the output before and after a single
// call.
class Cgm : public Drivers {
 protected:
  void SetUp() override {
    Drivers::SetUp();
    // A constant time makes the date in the header predictable. It has to be set before a device
    // opens, because the header tests compare that date with a later call of Stamp.
    krux::krxSys.clock = [] { return std::time_t{0}; };
    path_ = TempFile("m.cgm");
  }
  void TearDown() override {
    // A clear-text test leaves no file at this path. The removal then fails without effect, as its
    // result is ignored.
    std::remove(path_.c_str());
    Drivers::TearDown();
  }
  // The drawing library's options for a binary file: option 1 the plot file.
  void OpenBinary() {
    // The descriptor goes into the options as their first value and stays in fd_ for CloseBinary.
    // The options must be set before NITDEV opens the device.
    fd_ = krux::KRXPFO(335, path_);
    ASSERT_GE(fd_, 0);
    const std::vector<std::int32_t> options = {fd_, 1, 3, 0, 0, 27, 19, 1};
    krux::NITOPT(options, static_cast<int>(options.size()));
    krux::NITDEV(335);
  }
  // The order matters: releasing the device writes END PICTURE and END METAFILE, so the file can
  // be closed and read only afterwards. device must be the number the test opened, which is 235
  // for the character encoding.
  Bytes CloseBinary(int device = 335) {
    krux::RLSDEV(device);
    EXPECT_EQ(krux::KrxFileClose(fd_), 0);
    return FileBytes(path_);
  }
  // Clear text on a formatted unit held in memory.
  static void OpenClear(int unit = 21) {
    platform::fio::OpenMemory(unit, platform::fio::Form::Formatted);
    // The list matches the one in OpenBinary except for the unit and the third value, 4 here and 3
    // there. The paper is 27 by 19 in both, so both forms should describe the same drawing.
    const std::vector<std::int32_t> options = {unit, 1, 4, 0, 0, 27, 19, 1};
    krux::NITOPT(options, static_cast<int>(options.size()));
    krux::NITDEV(435);
  }
  static std::vector<std::string> ClearLines(int unit = 21) {
    return SplitLines(platform::fio::MemoryContents(unit));
  }
  static void Send(std::vector<std::int32_t> words) { drivers_test::Send(std::move(words)); }
  static void Point(int sub, float x, float y) { drivers_test::Point(sub, x, y); }
  std::string path_;
  int fd_ = -1;
};

TEST(CgmCharacterEncoding, IntegersRealsAndColours) {
  // The first byte holds a sign bit (0x10) and four bits of the magnitude, later bytes five bits
  // each, highest first, and 0x20 marks that another byte follows. 1000 is 31 * 32 + 8, giving
  // 0x60, 0x7F, 0x48. 15 still fits one byte, while -16 needs two.
  const struct {
    std::int32_t v;
    Bytes bytes;
  } ints[] = {{0, B({0x40})},
              {1, B({0x41})},
              {-16, B({0x70, 0x50})},
              {1000, B({0x60, 0x7F, 0x48})},
              {32767, B({0x60, 0x7F, 0x7F, 0x5F})},
              {-1, B({0x51})},
              {15, B({0x4F})}};
  for (const auto& c : ints) EXPECT_EQ(B(krux::CgmCharInt(c.v)), c.bytes) << c.v;
  // A real goes out as its value times 65536 in the integer form. 1.0 is 65536 = 2 * 32 * 32 * 32,
  // hence 0x62 followed by three empty groups; 10.0 has 20 in that place and needs one byte more
  // in front.
  const struct {
    float v;
    Bytes bytes;
  } reals[] = {{1.0f, B({0x62, 0x60, 0x60, 0x40})},
               {0.5f, B({0x61, 0x60, 0x60, 0x40})},
               {10.0f, B({0x60, 0x74, 0x60, 0x60, 0x40})},
               {-1.0f, B({0x72, 0x60, 0x60, 0x40})},
               {0.0f, B({0x40})}};
  for (const auto& c : reals) EXPECT_EQ(B(krux::CgmCharReal(c.v)), c.bytes) << c.v;
  // Each byte carries two bits of every component, in the order r g b r g b, so four bytes hold
  // all eight. Pure red sets bits 100100 and gives 0x64. Components of 0 or 255 have equal bits
  // throughout, which is why one expected byte can stand for all four.
  const struct {
    int r, g, b;
    int byte;
  } colours[] = {{0, 0, 0, 0x40}, {255, 255, 255, 0x7F}, {255, 0, 0, 0x64}, {0, 255, 0, 0x52}, {0, 0, 255, 0x49}};
  for (const auto& c : colours) EXPECT_EQ(B(krux::CgmCharColour(c.r, c.g, c.b)), Bytes(4, static_cast<unsigned char>(c.byte)));
}

TEST_F(Cgm, BinaryFileBeginsWithTheMetafileHeader) {
  OpenBinary();
  const Bytes f = CloseBinary();
  const std::string date = Stamp();
  // The length bytes below depend on this: "CGM " and 24 characters make 28, or 0x1C. With its
  // count byte the string takes 29 bytes, an odd number, so one zero pads it.
  ASSERT_EQ(date.size(), 24u);
  // A header word holds the class in its top four bits, the element in the next seven and the
  // parameter length in the low five. 0x105B is thus class 1, element 2, 27 bytes: the count byte
  // and 26 characters. The length leaves out the pad.
  const Bytes head = B({0x00, 0x00, 0x00, 0x3D, 0x1C}) + B("CGM " + date) + B({0x00}) +
                     B({0x00, 0x00, 0x10, 0x22, 0x00, 0x01}) + B({0x00, 0x00, 0x10, 0x5B, 0x1A}) +
                     B("KRUX-F: CGM driver 1994-06") + B({0x00});
  ASSERT_GE(f.size(), head.size());
  EXPECT_EQ(Bytes(f.begin(), f.begin() + static_cast<std::ptrdiff_t>(head.size())), head);
  // VDC TYPE 1, INTEGER PRECISION 16, REAL PRECISION 1,16,16.
  const Bytes next = B({0x00, 0x00, 0x10, 0x62, 0x00, 0x01, 0x00, 0x00, 0x10, 0x82, 0x00, 0x10, 0x00, 0x00, 0x10,
                        0xA6, 0x00, 0x01, 0x00, 0x10, 0x00, 0x10});
  // Equality with the header's size shows that these elements follow at once, with nothing in
  // between.
  EXPECT_EQ(Find(f, next), head.size());
  // The first picture, and the file's end: END PICTURE, END METAFILE.
  EXPECT_TRUE(Contains(f, B({0x00, 0x00, 0x00, 0x6C, 0x0B}) + B("PICTURE 001")));
  // The metric scale 10.0 is a floating-point number here (0x41200000), unlike the coordinates,
  // which are fixed point.
  EXPECT_TRUE(Contains(f, B({0x00, 0x00, 0x20, 0x26, 0x00, 0x01, 0x41, 0x20, 0x00, 0x00})));  // SCALING MODE
  const Bytes tail = B({0x00, 0x00, 0x00, 0xA0, 0x00, 0x00, 0x00, 0x40});
  EXPECT_EQ(Bytes(f.end() - 8, f.end()), tail);
}

TEST_F(Cgm, BinaryDefaultsReplacementIsOneElementHoldingSix) {
  OpenBinary();
  const Bytes f = CloseBinary();
  // Header 1,12 in long form; its length counts the nested elements.
  const std::size_t at = Find(f, B({0x11, 0x9F}));
  ASSERT_NE(at, std::string::npos);
  // The long form keeps its length in the word after the header, high byte first. The six elements
  // below take 78 bytes, more than the 30 the short form can express.
  const int len = f[at + 2] * 256 + f[at + 3];
  const Bytes inner(f.begin() + static_cast<std::ptrdiff_t>(at + 4), f.begin() + static_cast<std::ptrdiff_t>(at + 4 + len));
  // The whole block is compared, so an added, missing or reordered default fails the test. The
  // colour table's 26 bytes are a two-byte start index and eight colours of three bytes.
  const Bytes expected =
      B({0x00, 0x00, 0x30, 0x46, 0x00, 0x01, 0x00, 0x10, 0x00, 0x10}) +           // VDC REAL PREC
      B({0x00, 0x00, 0x20, 0x82, 0x00, 0x00}) +                                   // MARKER SIZE MODE
      // VDC EXTENT: the paper, 27 by 19, made 16 to 9 wide: 33.7778 (33 +
      // 50972 / 65536).
      B({0x00, 0x00, 0x20, 0xD0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 33, 0xC7, 0x1C, 0, 19, 0, 0}) +
      B({0x00, 0x00, 0x51, 0x62, 0x00, 0x02}) +                                   // TEXT PRECISION
      B({0x00, 0x00, 0x52, 0x62, 0x00, 0x02}) +                                   // CHARACTER SET INDEX
      B({0x00, 0x00, 0x54, 0x5A, 0x00, 0x00, 255, 255, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 255, 255,
         255, 0, 255, 204, 153, 0});                                              // COLOUR TABLE
  EXPECT_EQ(inner, expected);
}

TEST_F(Cgm, BinaryPolylineAndColourTableLengths) {
  OpenBinary();
  krux::BGNPIC(1);
  // Three points, then (after a move) four.
  Point(1, 0.0f, 0.0f);
  Point(3, 0.5f, 0.0f);
  Point(3, 0.5f, 0.5f);
  // The move ends the first list, so the two lines come out as separate elements.
  Point(1, 0.1f, 0.1f);
  Point(3, 0.2f, 0.1f);
  Point(3, 0.2f, 0.2f);
  Point(3, 0.1f, 0.2f);
  // A start index and one colour make 5 bytes, so the element gets a pad byte that its length 5
  // does not count. The two colours sent next make 8 and need none.
  Send({16 * 1 + 11, 9, 10, 20, 30});               // one colour
  Send({16 * 1 + 11, 10, 1, 2, 3, 4, 5, 6});        // two colours
  krux::ENDPIC();
  const Bytes f = CloseBinary();
  // Drawing coordinates are multiples of the paper's height, so 0.5 becomes 9.5 in the file.
  const float S = 19.0f;
  // A coordinate is a 16-bit whole part rounded down, then a 16-bit fraction: 9.5 gives 0x0009,
  // 0x8000. With floor the fraction stays positive below zero too, so -0.25 is -1 and 0.75.
  auto fixed = [](float v) {
    const int ip = static_cast<int>(std::floor(v));
    const int fr = static_cast<int>((v - std::floor(v)) * 65536.0f);
    return B({(ip >> 8) & 255, ip & 255, (fr >> 8) & 255, fr & 255});
  };
  // Three points of 8 bytes fit the short form: 0x4038 ends in the length 24. Four points take 32
  // bytes, and 31 in the length bits announces the long form, so the next check looks for 0x403F
  // and a length word of 0x0020.
  const Bytes three = B({0x00, 0x00, 0x40, 0x38}) + fixed(0) + fixed(0) + fixed(0.5f * S) + fixed(0) +
                      fixed(0.5f * S) + fixed(0.5f * S);
  EXPECT_TRUE(Contains(f, three));
  EXPECT_TRUE(Contains(f, B({0x40, 0x3F, 0x00, 0x20}) + fixed(0.1f * S) + fixed(0.1f * S)));
  EXPECT_TRUE(Contains(f, B({0x00, 0x00, 0x54, 0x45, 0x00, 0x09, 10, 20, 30, 0x00})));
  EXPECT_TRUE(Contains(f, B({0x00, 0x00, 0x54, 0x48, 0x00, 0x0A, 1, 2, 3, 4, 5, 6, 0x00, 0x00})));
}

TEST_F(Cgm, LongPolylineIsSplitAt128PointsSharingOne) {
  OpenBinary();
  krux::BGNPIC(1);
  Point(1, 0.0f, 0.0f);
  // With the start this makes 131 points. The first list takes 128 (1024 bytes, 0x0400), and the
  // second repeats the last of them and adds the other three, 32 bytes.
  for (int i = 1; i <= 130; ++i) Point(3, static_cast<float>(i) / 200.0f, 0.0f);
  krux::ENDPIC();
  const Bytes f = CloseBinary();
  const std::size_t first = Find(f, B({0x40, 0x3F, 0x04, 0x00}));
  ASSERT_NE(first, std::string::npos);
  const std::size_t second = Find(f, B({0x40, 0x3F, 0x00, 0x20}), first + 4);
  ASSERT_NE(second, std::string::npos);
  // The second list starts where the first ended.
  EXPECT_EQ(Bytes(f.begin() + static_cast<std::ptrdiff_t>(first + 4 + 127 * 8),
                  f.begin() + static_cast<std::ptrdiff_t>(first + 4 + 128 * 8)),
            Bytes(f.begin() + static_cast<std::ptrdiff_t>(second + 4), f.begin() + static_cast<std::ptrdiff_t>(second + 12)));
  // The search begins behind the second list's header and four points, so a hit would mean a third
  // list.
  EXPECT_EQ(Find(f, B({0x40, 0x3F}), second + 4 + 32), std::string::npos);
}

TEST_F(Cgm, LongPolygonGoesOutInPartitions) {
  OpenBinary();
  Send({1 * 256 + 16 * 11 + 8});  // solid area
  Point(1, 0.0f, 0.0f);
  // The first point drawn lies on the start and is not counted twice: the polygon has 5000 points,
  // 4095 and 905 in its two partitions.
  for (int i = 0; i < 5000; ++i) Point(3, static_cast<float>(i % 100) / 100.0f, static_cast<float>(i / 100) / 100.0f);
  Send({16 * 11 + 8});
  const Bytes f = CloseBinary();
  EXPECT_TRUE(Contains(f, B({0x00, 0x00, 0x52, 0xC2, 0x00, 0x01})));  // INTERIOR STYLE solid
  // The length word 0xFFF8 is 4095 * 8 = 32760 with the top bit set, which says that another
  // partition follows. The last one, 905 * 8 = 7240 or 0x1C48, has that bit clear.
  const std::size_t at = Find(f, B({0x40, 0xFF, 0xFF, 0xF8}));
  ASSERT_NE(at, std::string::npos);
  // The second, last partition: 905 points.
  EXPECT_EQ(Bytes(f.begin() + static_cast<std::ptrdiff_t>(at + 4 + 4095 * 8), f.begin() + static_cast<std::ptrdiff_t>(at + 6 + 4095 * 8)),
            B({0x1C, 0x48}));
  // The six bytes are the element header and two length words. END PICTURE at this exact place
  // proves that no bytes were lost or added between the partitions.
  const std::size_t end = at + 6 + 5000 * 8;
  ASSERT_GE(f.size(), end + 4);
  EXPECT_EQ(Bytes(f.begin() + static_cast<std::ptrdiff_t>(end), f.begin() + static_cast<std::ptrdiff_t>(end + 4)),
            B({0x00, 0x00, 0x00, 0xA0}));  // END PICTURE follows
}

TEST_F(Cgm, PatternTableKeepsItsAnnouncedLength) {
  OpenBinary();
  // The two missing cells come out as 1. Four leading words and four cells make the 16 bytes that
  // the header 0x5410 announces, so a reader stays in step with the elements after it.
  Send({16 * 2 + 11, 3, 2, 2, 5, 6});  // 2 by 2, only two cells given
  const Bytes f = CloseBinary();
  EXPECT_TRUE(Contains(f, B({0x00, 0x00, 0x54, 0x10, 0x00, 0x01, 0x00, 0x02, 0x00, 0x02, 0x00, 0x00, 0x00, 0x05,
                             0x00, 0x06, 0x00, 0x01, 0x00, 0x01})));
}

TEST_F(Cgm, CharacterEncodingHeader) {
  // The descriptor still goes into fd_, so CloseBinary can serve this encoding when told the other
  // device number.
  fd_ = krux::KRXPFO(235, path_);
  ASSERT_GE(fd_, 0);
  const std::vector<std::int32_t> options = {fd_, 1, 2};
  krux::NITOPT(options, static_cast<int>(options.size()));
  krux::NITDEV(235);
  const Bytes f = CloseBinary(235);
  // Strings stand between ESC X and ESC \, and a newline closes each element. The version 1
  // appears as 0x41, the form CgmCharInt gives it.
  const Bytes head = B({0x30, 0x20, 0x1B, 0x5C, 0x1B, 0x58}) + B("CGM " + Stamp()) + B({0x1B, 0x5C, 0x0A}) +
                     B({0x31, 0x20, 0x41, 0x0A, 0x31, 0x21, 0x1B, 0x58}) + B("KRUX-F: CGM driver 1994-06") +
                     B({0x1B, 0x5C, 0x0A});
  ASSERT_GE(f.size(), head.size());
  EXPECT_EQ(Bytes(f.begin(), f.begin() + static_cast<std::ptrdiff_t>(head.size())), head);
  EXPECT_EQ(Bytes(f.end() - 6, f.end()), B({0x30, 0x24, 0x0A, 0x30, 0x21, 0x0A}));  // END PICTURE, END METAFILE
}

TEST_F(Cgm, ClearTextHeaderPicturesAndEnd) {
  OpenClear();
  std::vector<std::string> l = ClearLines();
  const std::vector<std::string> head = {" Beg_MF",         "    \"CGM " + Stamp() + "\"",
                                         " ;",              " MF_Version",
                                         "         1",      " ;",
                                         " MF_Desc",        "    \"KRUX-F: CGM driver 1994-06\"",
                                         " ;",              " VDC_Type",
                                         "    REAL",        " ;",
                                         " INTEGER_Prec",   "    -32767   32767",
                                         " ;",              " REAL_Prec",
                                         "    -32767.00000", "    32767.00000",
                                         "         5",      " ;"};
  ASSERT_GE(l.size(), head.size());
  EXPECT_EQ(std::vector<std::string>(l.begin(), l.begin() + static_cast<std::ptrdiff_t>(head.size())), head);
  const auto def = std::find(l.begin(), l.end(), " BegMF_Defaults ;");
  ASSERT_NE(def, l.end());
  const std::vector<std::string> defaults = {" BegMF_Defaults ;", " VDC_RealPrec", "    -32767.00000", "    32767.00000",
                                             "         5", " ;", " MarkerSizeMode", "    ABSOLUTE", " ;", " VDC_Ext",
                                             "    (    0.00000,    0.00000)", "    (   33.77778,   19.00000)", " ;"};
  EXPECT_EQ(std::vector<std::string>(def, def + static_cast<std::ptrdiff_t>(defaults.size())), defaults);
  const std::vector<std::string> firstPicture = {" EndMF_Defaults", " ;", " BegPic", "    \"PICTURE 001\"", " ;",
                                                 " BackColr", "    255,255,255", " ;", " ScaleMode", "    METRIC",
                                                 "       10.00000", " ;", " BegPicBody", " ;"};
  // Counting from the end shows that the first picture is already open, with its body begun,
  // before anything is drawn.
  EXPECT_EQ(std::vector<std::string>(l.end() - static_cast<std::ptrdiff_t>(firstPicture.size()), l.end()), firstPicture);

  // Everything past this line count was written by the clear alone: the old picture closes and the
  // next, numbered 002, repeats the same opening.
  const std::size_t before = l.size();
  krux::CLRDEV(435, 0);
  l = ClearLines();
  const std::vector<std::string> cleared = {" EndPic",    " ;",         " BegPic",          "    \"PICTURE 002\"",
                                            " ;",         " BackColr",  "    255,255,255", " ;",
                                            " ScaleMode", "    METRIC", "       10.00000",  " ;",
                                            " BegPicBody", " ;"};
  EXPECT_EQ(std::vector<std::string>(l.begin() + static_cast<std::ptrdiff_t>(before), l.end()), cleared);
  krux::RLSDEV(435);
  l = ClearLines();
  const std::vector<std::string> end = {" EndPic", " ;", " End_MF", " ;"};
  EXPECT_EQ(std::vector<std::string>(l.end() - 4, l.end()), end);
}

TEST_F(Cgm, ClearTextLineTextAndMarker) {
  OpenClear();
  // Taken after the device has opened, so the header and the picture's opening can be cut off and
  // only the drawing is compared.
  const std::size_t before = ClearLines().size();
  Point(1, 0.0f, 0.0f);
  Point(3, 1.0f, 0.0f);
  Send({16 * 1 + 8, 0});  // type 0 line
  Send({7 * 256 + 16 * 0 + 8});  // marker type 7
  // A text of 3 characters on a baseline 3 units long, width factor 0.7.
  Send({4 + 16 * 7, Bits(0.7f), Bits(1.0f)});
  // Three points set up the text: its start, the end of its baseline (3 units) and its height (2
  // units). Dividing by 19 cancels the scaling to paper units. One unit per character against a
  // height of 2 matches the expected expansion of 0.5.
  Point(1, 0.0f, 0.0f);
  Point(5, 3.0f / 19.0f, 0.0f);
  Point(9, 0.0f, 2.0f / 19.0f);
  // Characters are packed two to a word, the first in the high byte, and the 3 in the leading word
  // is their number. The quote is there to be escaped: clear text must double it.
  Send({3 * 256 + 16 + 7, ('a' << 8) | '"', 'b' << 8});
  std::vector<std::string> l = ClearLines();
  l.erase(l.begin(), l.begin() + static_cast<std::ptrdiff_t>(before));
  // Each picture selects its line, marker and text colours before their
  // first primitive.
  const std::vector<std::string> expected = {
      " LineColr", "         1", " ;",
      " Line", "    (    0.00000,    0.00000)", "    (   19.00000,    0.00000)", " ;",
      " MarkerType", "         4", " ;", " MarkerColr", "         1", " ;", " Marker", "    (   19.00000,    0.00000)", " ;",
      " CharHeight", "        2.00000", " ;", " CharExpan", "        0.50000", " ;", " TextColr", "         1", " ;",
      " Text", "    (    0.00000,    0.00000)", "    FINAL", "    \"a\"\"b\"", " ;"};
  EXPECT_EQ(l, expected);
}

TEST_F(Cgm, NothingIsWrittenAfterTheMetafileEnds) {
  OpenClear();
  // The value 255 ends the metafile, where 0 in the header test above starts a new picture.
  krux::CLRDEV(435, 255);
  const std::size_t ended = ClearLines().size();
  EXPECT_EQ(ClearLines().back(), " ;");
  // A line, a marker and a picture command with 255 in its upper byte must all leave the line
  // count as it was.
  Point(1, 0.0f, 0.0f);
  Point(3, 1.0f, 0.0f);
  Send({4 * 256 + 8});
  Send({255 * 256 + 16 * 4 + 8});
  EXPECT_EQ(ClearLines().size(), ended);
}

TEST_F(Cgm, DeviceDataAnswers) {
  OpenClear();
  // The request goes in through krxcom.ctl and the answers come back in krxcom.cmd, so the fields
  // have to be filled before the call. The device must be open first: the ratio 27 / 19 checked
  // below comes from the paper set in OpenClear.
  krxcom.ctl.word = 65;
  krxcom.ctl.p(1) = 24;
  krxcom.ctl.p(3) = 7;
  int code = 4;
  krux::KRXDCGM(code);
  EXPECT_EQ(krxcom.cmd.w(13), 33);
  EXPECT_EQ(krxcom.cmd.w(18), 255);
  EXPECT_FLOAT_EQ(krxcom.cmd.r(krux::kRealFirst), 27.0f / 19.0f);
  EXPECT_FLOAT_EQ(krxcom.cmd.r(krux::kRealFirst + 3), 0.19f);
  EXPECT_FLOAT_EQ(krxcom.cmd.r(krux::kRealFirst + 5), 10.0f);
}

// Only standard output is collected, and a command that exits with an error gives "FAILED" in
// place of whatever it printed. If no process can be started, the result is empty.
std::string Decode(const std::string& cmd) {
  std::string out;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char b[256];
    while (std::fgets(b, sizeof b, p) != nullptr) out += b;
    if (pclose(p) != 0) out = "FAILED";
  }
  return out;
}

TEST_F(Cgm, BinaryAndClearTextDecodeToTheSameElements) {
  const char* root = std::getenv("KV_SOURCE_DIR");
  KV_NEED_READER("python3");
  if (root == nullptr) {
    // FAIL returns from the test, so under CI a missing variable is an error and the skip below is
    // reached only elsewhere.
    if (::drivers_test::UnderCi()) FAIL() << "KV_SOURCE_DIR is not set, and CI runs the decoder check";
    GTEST_SKIP() << "KV_SOURCE_DIR is not set: the decoder check is skipped";
  }
  const std::string decoder = std::string(root) + "/tests/krux/drivers/cgm_decode.py";
  // Both encodings are drawn by this one function, so a difference between the decoded lists must
  // come from the drivers and not from the input.
  auto draw = [] {
    Point(1, 0.0f, 0.0f);
    Point(3, 0.5f, 0.5f);
    Point(3, 0.9f, 0.1f);
    Send({7 * 256 + 8});                              // marker
    Send({16 * 1 + 11, 9, 10, 20, 30});               // colour table
    Send({16 * 0 + 11, 3});                           // colour 3
    Send({4 + 16 * 7, Bits(0.7f), Bits(1.0f)});
    Point(5, 0.2f, 0.0f);
    Point(9, 0.0f, 0.05f);
    Send({3 * 256 + 16 + 7, ('a' << 8) | 'b', 'c' << 8});
    Send({1 * 256 + 16 * 11 + 8});
    Point(3, 0.1f, 0.0f);
    Point(3, 0.1f, 0.1f);
    Point(3, 0.0f, 0.1f);
    Send({16 * 11 + 8});
    Send({16 * 4 + 8});                               // a second picture
  };
  OpenBinary();
  draw();
  CloseBinary();
  const std::string fromBinary = Decode("python3 '" + decoder + "' binary '" + path_ + "'");

  // The binary run leaves its state in the common block and the drivers. Both are reset and the
  // drivers installed again, so the clear-text run starts with the same line, colour and text
  // settings.
  krux::KrxComResetForTest();
  krux::DriversResetForTest();
  krux::KrxDriversInstall();
  OpenClear();
  draw();
  // Released before the memory is read, so the text includes the end of the picture and of the
  // metafile, as the binary file does.
  krux::RLSDEV(435);
  const std::string clearPath = TempFile("m.txt");
  {
    // The inner block closes the stream, which writes out its buffer before the decoder opens the
    // file.
    std::ofstream out(clearPath, std::ios::binary);
    out << platform::fio::MemoryContents(21);
  }
  const std::string fromClear = Decode("python3 '" + decoder + "' clear '" + clearPath + "'");
  std::remove(clearPath.c_str());
  // Needed before the comparison, since two failed decoders would give equal strings.
  ASSERT_NE(fromBinary, "FAILED");
  EXPECT_NE(fromBinary.find("4,4\n"), std::string::npos);  // the text is there
  EXPECT_NE(fromBinary.find("4,7\n"), std::string::npos);  // and the area
  EXPECT_EQ(fromBinary, fromClear);
}

// The dark pixels of a greyscale page (a binary PGM), as column and row.
std::vector<std::pair<int, int>> DarkPixels(const std::string& pgm, int& width, int& height) {
  std::ifstream in(pgm, std::ios::binary);
  std::string magic;
  int maxval = 0;
  // Zeroed first, so a file that cannot be opened leaves a size of 0 by 0 for the caller to test.
  width = height = 0;
  in >> magic >> width >> height >> maxval;
  // Exactly one byte of white space separates the header from the pixels. Skipping all white space
  // would swallow a first pixel whose value happens to be a space or newline.
  in.get();
  std::vector<std::pair<int, int>> dark;
  if (magic != "P5" || width <= 0 || height <= 0 || maxval != 255) return dark;
  std::vector<char> px(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  in.read(px.data(), static_cast<std::streamsize>(px.size()));
  // Pixels run row by row from the top: with a width of 400, index 403 is column 3 of row 1. The
  // cast matters where char is signed, since light values would otherwise turn negative and count
  // as dark.
  for (std::size_t i = 0; i < px.size(); ++i)
    if (static_cast<unsigned char>(px[i]) < 128) dark.emplace_back(static_cast<int>(i) % width, static_cast<int>(i) / width);
  return dark;
}

// The reader converts the file as the driver wrote it to PDF, and the page
// must show the line: the file's maximum colour index is one the reader
// takes (255, not the 16-bit 32767 it refuses), and the picture selects its
// line colour before the line (the reader starts each picture in white,
// whatever the defaults' colour table says).
// The page stays in the test's temporary folder as krux_cgm_page.png for a
// person to look at.
TEST_F(Cgm, LibreOfficeOpensTheBinaryFile) {
  KV_NEED_READER("soffice");
  KV_NEED_READER("pdftoppm");
  OpenBinary();
  krux::BGNPIC(1);
  krux::LINE(0, 0, 0);
  // The line ends at 9.5 by 9.5 on a picture 33.78 wide, about 28 percent of the way across, which
  // is what the limits on the dark pixels rest on.
  krux::LINE(0.5f, 0.5f, 1);
  krux::ENDPIC();
  CloseBinary();
  const Bytes file = FileBytes(path_);
  EXPECT_NE(Find(file, B({0x11, 0x22, 0x00, 0xff})), std::string::npos);
  // The line colour is looked for from the start of the file, so its place behind BEGIN PICTURE
  // BODY shows that the picture itself sets it.
  const std::size_t bodyAt = Find(file, B({0x00, 0x00, 0x00, 0x80}));
  ASSERT_NE(bodyAt, std::string::npos);
  const std::size_t colourAt = Find(file, B({0x50, 0x82, 0x00, 0x01}));
  ASSERT_NE(colourAt, std::string::npos);
  EXPECT_GT(colourAt, bodyAt);
  // The reader's files go into a folder of this run alone, its own profile
  // with them: another run of this test, or an office the user has open,
  // must not take the conversion over.  The page is kept outside it.
  std::random_device random;
  const std::filesystem::path work = testing::TempDir() + "krux_cgm_" + std::to_string(random());
  std::filesystem::create_directories(work);
  const std::string copy = (work / "r.cgm").string();
  std::ofstream(copy, std::ios::binary).write(reinterpret_cast<const char*>(file.data()),
                                              static_cast<std::streamsize>(file.size()));
  // The converter writes r.pdf into the current directory, so the command first changes to the
  // run's own folder.
  const std::string cmd = "cd '" + work.string() + "' && soffice -env:UserInstallation=file://" +
                          (work / "office").string() + " --headless --convert-to pdf r.cgm";
  const drivers_test::ReaderRun conversion = drivers_test::RunReader(cmd);
  const int converted = conversion.status;
  const std::string pdf = (work / "r.pdf").string();
  const std::string page = testing::TempDir() + "krux_cgm_page";
  const std::string gray = (work / "gray").string();
  // These stay -1 when the conversion fails, so a step that never ran cannot pass for a success.
  int toPng = -1, toGray = -1;
  if (converted == 0) {
    toPng = std::system(("pdftoppm -png -r 50 -singlefile '" + pdf + "' '" + page + "'").c_str());
    // Without smoothing the line is one pixel wide and black wherever it is.
    toGray = std::system(("pdftoppm -gray -aa no -aaVector no -r 50 -singlefile '" + pdf + "' '" + gray + "'").c_str());
  }
  int width = 0, height = 0;
  const auto dark = DarkPixels(gray + ".pgm", width, height);
  // The checks on the conversion wait until the folder is gone, because an ASSERT returns at once
  // and would leave it behind. The pixels and the converter's output are already in memory by
  // then.
  std::filesystem::remove_all(work);
  ASSERT_EQ(converted, 0) << conversion.output;
  EXPECT_EQ(drivers_test::ErrorLines(conversion.output), std::vector<std::string>{}) << conversion.output;
  ASSERT_EQ(toPng, 0) << "the reader made no document of the file";
  ASSERT_EQ(toGray, 0);
  // The line rises at 45 degrees from the lower left corner of the picture
  // to a point a third of its width across: every dark pixel lies on one
  // diagonal in the left half of the page, and there are enough of them to
  // be the line rather than a speck.
  ASSERT_GT(width, 0);
  // A line at 45 degrees darkens about one pixel per column, so roughly 0.28 of the width is
  // expected and a tenth leaves ample room.
  EXPECT_GE(static_cast<int>(dark.size()), width / 10) << "the page is blank: see " << page << ".png";
  // The check above does not stop the test, and front() may not be called on an empty list.
  if (!dark.empty()) {
    // Rows count downwards, so on a line rising to the right the column grows as the row shrinks
    // and their sum stays constant. Two pixels of slack allow for rounding.
    const int diagonal = dark.front().first + dark.front().second;
    for (const auto& [x, y] : dark) {
      EXPECT_LT(x, width / 2) << x << "," << y;
      EXPECT_NEAR(x + y, diagonal, 2) << x << "," << y;
    }
  }
}

}  // namespace
