// The PostScript driver: the file it writes, line for line, and what an
// independent interpreter makes of it where one is installed.
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "krux/drivers/krxdps.h"
#include "tests/krux/drivers/drivers_fixture.h"

namespace {

using drivers_test::Bits;
using drivers_test::Drivers;
using krux::krxcom;

// Binary mode leaves a carriage return in the text, so a stray one would make a comparison fail.
// The final line feed adds no empty line at the end.
std::vector<std::string> Lines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path, std::ios::binary);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

using drivers_test::Contents;

class PostScript : public Drivers {
 protected:
  void SetUp() override {
    Drivers::SetUp();
    // The clock is set after the base set-up, so that nothing done there can replace it. The
    // creation date then does not depend on when the test runs.
    krux::krxSys.clock = [] { return std::time_t{0}; };
    path_ = TempFile("p.eps");
  }
  void TearDown() override {
    std::remove(path_.c_str());
    Drivers::TearDown();
  }
  // Open the plot file and the device with integer options 1..n (option 1,
  // the descriptor, is filled in).
  void Open(std::vector<std::int32_t> options = {0, 0, 1}) {
    // The descriptor belongs to the test and not to the driver, which gets it as option 1. Options
    // go in before NITDEV, since they shape the first lines the driver writes. A caller's own
    // first option is overwritten, so the list must have at least one entry.
    fd_ = krux::KRXPFO(90, path_);
    ASSERT_GE(fd_, 0);
    options[0] = fd_;
    krux::NITOPT(options, static_cast<int>(options.size()));
    krux::NITDEV(90);
  }
  std::vector<std::string> Close() {
    // Releasing the device writes the trailer, so it must come before the file is closed and read.
    // The close also tells whether an earlier write failed.
    krux::RLSDEV(90);
    EXPECT_EQ(krux::KrxFileClose(fd_), 0);
    return Lines(path_);
  }
  // The page body: the lines between the page's graphics-state line and
  // "PgEnd".
  static std::vector<std::string> Body(const std::vector<std::string>& lines) {
    // The order of the three tests leaves out both marking lines: PgEnd switches copying off
    // before the push, and the graphics-state line switches it on after. With several pages the
    // bodies are joined in order.
    std::vector<std::string> body;
    bool in = false;
    for (const std::string& l : lines) {
      if (l == "PgEnd") in = false;
      if (in) body.push_back(l);
      if (l == "0 SlC 0 SlJ 2.613 SmL") in = true;
    }
    return body;
  }
  // A command record straight to the output path (points in window
  // coordinates, text with its character count in the third field).
  static void Send(std::vector<std::int32_t> words) { drivers_test::Send(std::move(words)); }
  // Subcommand 1 moves the pen and 3 draws to the point; 5 and 9 give the two further corners of a
  // text box.
  static void Point(int sub, float x, float y) { drivers_test::Point(sub, x, y); }
  static void Text(std::string_view t) { drivers_test::Text(t); }
  std::string path_;
  int fd_ = -1;
};

TEST(PostScriptTokens, RealsKeepOnlyTheirSignificantDecimals) {
  const struct {
    float v;
    int d;
    const char* text;
  } cases[] = {{12.0f, 1, "12 "},   {2.613f, 3, "2.613 "}, {0.5f, 2, "0.5 "},  {-0.04f, 1, "-0 "},
               {1156.0f, 1, "1156 "}, {-3.26f, 1, "-3.3 "}, {0.0f, 2, "0 "},   {1.0f / 3.0f, 3, "0.333 "},
               {0.999f, 2, "1 "},   {1.5f, 2, "1.5 "},     {0.004f, 2, "0 "},  {10.05f, 1, "10.1 "}};
  for (const auto& c : cases) EXPECT_EQ(krux::PsReal(c.v, c.d), c.text) << c.v << " " << c.d;
}

TEST_F(PostScript, EmptyDocumentHasHeaderPrologueOnePageAndTrailer) {
  const struct {
    int colour;
    std::size_t lines;
  } cases[] = {{1, 144}, {0, 131}};
  // The descriptor and the state of the first run must not carry over, so the drivers are reset
  // and the file opened anew for each colour setting. Option 3 chooses colour or grey, which
  // changes both the length of the prologue and the procedures in it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.colour);
    krux::DriversResetForTest();
    Open({0, 0, c.colour});
    const std::vector<std::string> l = Close();
    ASSERT_EQ(l.size(), c.lines);
    const std::string text = Contents(path_);
    EXPECT_EQ(text.find('\r'), std::string::npos);
    EXPECT_EQ(text.find("\n\n"), std::string::npos);
    EXPECT_EQ(text.back(), '\n');
    const std::vector<std::string> head = {"%!PS-Adobe-2.0 EPSF-1.2", "%%Title: KRUX-F PostScript file",
                                           "%%Creator: QUELM(KRUX-F)"};
    EXPECT_EQ(std::vector<std::string>(l.begin(), l.begin() + 3), head);
    EXPECT_EQ(l[3].substr(0, 16), "%%CreationDate: ");
    // The standard time text, as in "Thu Jan  1 00:00:00 1970", has 24 characters and no line feed
    // here.
    EXPECT_EQ(l[3].size(), 16u + 24u);
    EXPECT_EQ(l[4], "%%For: ?");
    EXPECT_EQ(l[5], "%%Pages: (atend)");
    // The header's box is the trailer's, held to the width of the line
    // written first.
    EXPECT_EQ(l[6], krux::PsBoxLine("%%BoundingBox: 0 0 0 0"));
    EXPECT_EQ(l[6].size(), krux::kPsBoxWidth);
    EXPECT_EQ(l[7], "%%EndComments");
    EXPECT_EQ(l[10], "/PgSta{/krag save def 20 816 translate -90 rotate");
    EXPECT_EQ(l[11], "0.24 dup scale}def/PgEnd{krag restore showpage}def");
    // With a scale of 0.24 = 72 / 300 the page is drawn in dots of 1/300 inch, the unit of the
    // coordinates in the tests below.
    EXPECT_EQ(l[19], "/quoteleft /a /b /c /d /e /f /g /h /i /j /k /l /m /n /o /p /q  /r /s /t");
    EXPECT_EQ(l[60], c.colour ? "/RGB{setrgbcolor}def" : "/Gv{setgray}def");
    EXPECT_EQ(l[92], "/PxR 300 150 div def");
    // The tail below has eight lines, so the prologue ends just before this index whatever its
    // length.
    const std::size_t p = c.lines - 8;  // first line after the prologue
    EXPECT_EQ(l[p - 1], "%%EndProlog");
    EXPECT_EQ(l[p - 2], "Kr$Sta");
    const std::vector<std::string> tail = {"%%Page: ? 1",
                                           "PgSta",
                                           "0 SlC 0 SlJ 2.613 SmL",
                                           "PgEnd",
                                           "%%Trailer",
                                           "Kr$End Kr$Ps restore",
                                           "%%BoundingBox: 0 0 0 0",
                                           "%%Pages: 1"};
    EXPECT_EQ(std::vector<std::string>(l.begin() + static_cast<std::ptrdiff_t>(p), l.end()), tail);
    std::remove(path_.c_str());
  }
}

// Option 2 chooses portrait, option 4 drops the showpage and option 5 is the pixel density, which
// the default prologue above has as 150.
TEST_F(PostScript, PageOptionsShapeTheFirstLines) {
  // Portrait A4 is not rotated; no page eject; 300 dots per inch.
  Open({0, 1, 1, 1, 300});
  const std::vector<std::string> l = Close();
  EXPECT_EQ(l[10], "/PgSta{/krag save def 20 25 translate");
  EXPECT_EQ(l[11], "0.24 dup scale}def/PgEnd{krag restore}def");
  EXPECT_EQ(l[92], "/PxR 300 300 div def");
}

// One unit is 2312 dots, so 0.5 becomes 1156. KrS takes the absolute starting point; KrV takes a
// stroke flag, relative steps and their number. On the turned page x runs downwards from 816
// points: 816 - 0.24 * 1156 = 538.56, which the box gives as 539, while its top at 817 takes in
// the start of the line.
TEST_F(PostScript, OneLineIsOnePathAndBoundsTheTrailer) {
  Open();
  krux::BGNPIC(1);
  krux::LINE(0, 0, 0);
  krux::LINE(0.5f, 0, 1);
  krux::ENDPIC();
  const std::vector<std::string> l = Close();
  const std::vector<std::string> body = {"0 0 0 RGB", "Lt1", "1.5 SlW", "0 0 KrS", "1 1156 0 1 KrV"};
  EXPECT_EQ(Body(l), body);
  EXPECT_EQ(l[l.size() - 2], "%%BoundingBox: 20 539 21 817");
  EXPECT_EQ(l.back(), "%%Pages: 1");
  EXPECT_EQ(l[6], krux::PsBoxLine("%%BoundingBox: 20 539 21 817"));
}

// A reader that crops by the header alone (Ghostscript's -dEPSCrop) finds
// the box there; a descriptor that cannot seek keeps "(atend)" in the
// header and the box in the trailer.
TEST_F(PostScript, TheHeaderGivesTheBoxWhereTheFileCanSeek) {
  int pipeEnds[2];
  // The whole document is written before the first read, so it has to fit in the pipe's buffer.
  ASSERT_EQ(::pipe(pipeEnds), 0);
  std::vector<std::int32_t> options = {pipeEnds[1], 0, 1};
  krux::NITOPT(options, static_cast<int>(options.size()));
  krux::NITDEV(90);
  krux::BGNPIC(1);
  krux::LINE(0, 0, 0);
  krux::LINE(0.5f, 0, 1);
  krux::ENDPIC();
  krux::RLSDEV(90);
  ::close(pipeEnds[1]);
  std::string text;
  char b[4096];
  // The loop ends because the write end is closed by now; with it open, the last read would wait
  // for ever.
  for (ssize_t n; (n = ::read(pipeEnds[0], b, sizeof b)) > 0;) text.append(b, static_cast<std::size_t>(n));
  ::close(pipeEnds[0]);
  EXPECT_NE(text.find("\n%%BoundingBox: (atend)\n"), std::string::npos);
  EXPECT_NE(text.find("\n%%BoundingBox: 20 539 21 817\n"), std::string::npos);
}

TEST_F(PostScript, ZeroLengthDrawBecomesASegmentOfTheLineWidth) {
  Open();
  krux::BGNPIC(1);
  krux::LINE(0.5f, 0, 0);
  krux::LINE(0.5f, 0, 1);
  krux::ENDPIC();
  const std::vector<std::string> body = Body(Close());
  ASSERT_GE(body.size(), 2u);
  EXPECT_EQ(body[body.size() - 2], "1155.3 0 KrS");
  EXPECT_EQ(body.back(), "1 1.5 0 1 KrV");
}

// The 249 draws are split into 99 + 99 + 51. The first two pieces carry the flag 0, which leaves
// the path open and unstroked, and only the last has 1, so that joins at the cuts look like the
// others.
TEST_F(PostScript, LongPolylineIsWrittenInPiecesOfOnePath) {
  Open();
  krux::BGNPIC(1);
  krux::LINE(0, 0, 0);
  for (int i = 1; i < 250; ++i) krux::LINE(static_cast<float>(i) / 1000.0f, 0, 1);
  krux::ENDPIC();
  const std::vector<std::string> body = Body(Close());
  std::string all;
  for (const std::string& line : body) all += line + "\n";
  // Line breaks inside a call do not matter to the interpreter.
  std::vector<std::string> calls;
  // The search starts behind the line with KrS. Each call is kept with its "KrV", and the next
  // begins four characters further on, past the line feed.
  for (std::size_t from = all.find("KrS\n") + 4, at; (at = all.find("KrV", from)) != std::string::npos; from = at + 4)
    calls.push_back(all.substr(from, at + 3 - from));
  for (std::string& call : calls) std::replace(call.begin(), call.end(), '\n', ' ');
  ASSERT_EQ(calls.size(), 3u);
  for (std::size_t i = 0; i < calls.size(); ++i) {
    EXPECT_EQ(calls[i].substr(0, 2), i < 2 ? "0 " : "1 ") << i;
    EXPECT_EQ(calls[i].substr(calls[i].size() - 7), i < 2 ? " 99 KrV" : " 51 KrV") << i;
  }
  // Only the first piece starts a path.
  int starts = 0;
  for (const std::string& line : body) starts += line.find("KrS") != std::string::npos ? 1 : 0;
  EXPECT_EQ(starts, 1);
}

// A path still buffered when the page ends is drawn on that page, not after
// it.
TEST_F(PostScript, ClearDrawsWhatIsBufferedOnThePageItEnds) {
  Open();
  krux::BGNPIC(1);
  krux::LINE(0, 0, 0);
  krux::LINE(0.5f, 0, 1);
  // The clear command starts a new page while the line is still held in the path buffer.
  krux::KRXCMC(8, 4, 1);
  krux::ENDPIC();
  const std::vector<std::string> l = Close();
  const auto end = std::find(l.begin(), l.end(), "PgEnd");
  ASSERT_NE(end, l.end());
  EXPECT_EQ(*(end - 1), "1 1156 0 1 KrV");
  // The new page begins at once, so it is counted in the trailer although nothing is drawn on it.
  EXPECT_EQ(*(end + 1), "%%Page: ? 2");
  EXPECT_EQ(l.back(), "%%Pages: 2");
}

TEST_F(PostScript, PolylinesAfterAMoveJoinWithARelativeMove) {
  Open();
  krux::BGNPIC(1);
  krux::LINE(0, 0, 0);
  krux::LINE(0.1f, 0, 1);
  krux::LINE(0, 0.1f, 0);
  krux::LINE(0.1f, 0.1f, 1);
  krux::ENDPIC();
  const std::vector<std::string> body = Body(Close());
  // The first piece is not stroked; the second joins it by a move.
  ASSERT_GE(body.size(), 4u);
  EXPECT_EQ(body[body.size() - 3], "0 0 KrS");
  EXPECT_EQ(body[body.size() - 2], "0 231.2 0 1 KrV");
  // The last two numbers are the move from the end of the first line to the start of the second:
  // from (231.2, 0) to (0, 231.2) is -231.2 231.2. Both lines are then stroked together by the
  // leading 1.
  EXPECT_EQ(body.back(), "1 231.2 0 1 -231.2 231.2 KrR");
}

// Type 2 uses round caps and its own procedure, which has no stroke flag. Going back to type 1
// ends that path, so the caps are reset and a new KrS is written at the point where the dotted
// line stopped.
TEST_F(PostScript, DotStyleStrokesEveryPieceWithRoundCaps) {
  Open();
  krux::BGNPIC(1);
  krux::LINE(0, 0, 0);
  krux::LINE(0.1f, 0, 2);
  krux::LINE(0.2f, 0, 1);
  krux::ENDPIC();
  const std::vector<std::string> body = Body(Close());
  const std::vector<std::string> expected = {"0 0 0 RGB", "Lt1", "1.5 SlW", "1 SlC",
                                             "0 0 KrS",  "231.2 0 1 Kr2",
                                             "0 SlC",    "231.2 0 KrS", "1 231.2 0 1 KrV"};
  EXPECT_EQ(body, expected);
}

// The pattern line is written only when the type changes. Going back to type 1 selects Lt1 again
// instead of defining a pattern.
TEST_F(PostScript, DashedStylesDefineTheirPattern) {
  Open();
  krux::BGNPIC(1);
  const struct {
    int style;
    const char* line;
  } cases[] = {{3, "3 30 Ldef"}, {6, "4 15 Ldef"}, {9, "9 30 Ldef"}};
  for (const auto& c : cases) {
    krux::LINE(0, 0, 0);
    krux::LINE(0.1f, 0, c.style);
  }
  krux::LINE(0, 0, 0);
  krux::LINE(0.1f, 0, 1);
  krux::ENDPIC();
  const std::vector<std::string> body = Body(Close());
  std::vector<std::string> styles;
  for (const std::string& line : body) {
    if (line.find("Ldef") != std::string::npos || line == "Lt1") styles.push_back(line);
  }
  const std::vector<std::string> expected = {"Lt1", "3 30 Ldef", "4 15 Ldef", "9 30 Ldef", "Lt1"};
  EXPECT_EQ(styles, expected);
}

// The first word of an entry is its index. Entry 1 is the colour in use, so the page needs a new
// RGB line, with 255 scaled to 1; entry 20 is not in use and writes nothing.
TEST_F(PostScript, ColourTableCoveringTheCurrentColourRewritesIt) {
  Open();
  krux::BGNPIC(1);
  const std::int32_t entry[] = {1, 255, 0, 0};
  krux::KRXCMA(11, 1, entry, 4);
  const std::int32_t outside[] = {20, 0, 255, 0};
  krux::KRXCMA(11, 1, outside, 4);
  krux::ENDPIC();
  const std::vector<std::string> body = Body(Close());
  const std::vector<std::string> expected = {"0 0 0 RGB", "Lt1", "1.5 SlW", "1 0 0 RGB"};
  EXPECT_EQ(body, expected);
}

TEST_F(PostScript, DeviceDataIsCutToWhatTheDriverHas) {
  Open();
  krux::KrxCom& k = krxcom;
  // The filler shows how far the driver writes, as -7 is none of the expected values.
  k.cmd.words.fill(-7);
  // The request is for 30 integers from word 1 and 10 reals from word 81. The driver answers with
  // 24 and 6, so word 25 and word 87, index 86 in the array, keep the filler.
  k.ctl.p(1) = 30;
  k.ctl.p(2) = 1;
  k.ctl.p(3) = 10;
  k.ctl.p(4) = 81;
  krux::KRXCTL(4, 65);
  const std::vector<std::int32_t> ints(k.cmd.words.begin(), k.cmd.words.begin() + 25);
  const std::vector<std::int32_t> expected = {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 33, 20, 1, 3, 0,
                                              255, 1, 2, 5, 0, 1, 0, -7};
  EXPECT_EQ(ints, expected);
  EXPECT_FLOAT_EQ(k.cmd.r(81), 791.0f / 555.0f);
  EXPECT_FLOAT_EQ(k.cmd.r(82), 1.0f);
  EXPECT_FLOAT_EQ(k.cmd.r(83), 10000.0f);
  EXPECT_FLOAT_EQ(k.cmd.r(84), 2312.0f / 300.0f * 0.0254f);
  EXPECT_FLOAT_EQ(k.cmd.r(85), 2.0f / 2312.1f);
  EXPECT_FLOAT_EQ(k.cmd.r(86), 5.0f);
  EXPECT_EQ(k.cmd.words[86], -7);
  Close();
}

// A marker takes half its size as radius: 0.01 * 2312 / 2 = 11.56, written 11.6, then the pen at
// (1156, 578). Number 12 is drawn as marker 0.
TEST_F(PostScript, MarkersAreDrawnAtThePen) {
  Open();
  krux::BGNPIC(1);
  Point(1, 0.5f, 0.25f);
  const std::int32_t size[] = {Bits(0.01f)};
  krux::KRXCMA(4, 6, size, 1);
  krux::KRXCMC(8, 0, 3);
  krux::KRXCMC(8, 0, 12);
  krux::ENDPIC();
  const std::vector<std::string> body = Body(Close());
  ASSERT_GE(body.size(), 2u);
  EXPECT_EQ(body[body.size() - 2], "3 11.6 1156 578 Mark");
  EXPECT_EQ(body.back(), "0 11.6 1156 578 Mark");
}

// ---- text ---------------------------------------------------------------------

class PostScriptText : public PostScript {
 protected:
  // A horizontal text box from (x, y), w wide and h high (NDC).
  static void Box(float x, float y, float w, float h) {
    // The pen gives the start of the baseline, 5 its end and 9 the corner above the start. The
    // text command that follows is fitted to these three, so the order of move, corners and text
    // matters.
    Point(1, x, y);
    Point(5, x + w, y);
    Point(9, x, y + h);
  }
  static void Factors(float fx, float fy) { Send({2 * 256 + 7 * 16 + 4, Bits(fx), Bits(fy)}); }
  static void Font(int f) { krux::KRXCMC(8, 13, f); }
  static void Justify(float j) { Send({2 * 256 + 4 * 16 + 4, Bits(j), Bits(0.0f)}); }
};

// The box 0.2 x 0.05 NDC is 462.4 x 115.6 dots: with two characters and
// the factors 0.7 and 0.5, sx = 161.84 and h = 57.8.  A centred string
// is anchored at the pen plus half of (L - w + sx) along the baseline.
TEST_F(PostScriptText, OutlineFontDefinesItsBaseFirst) {
  Open();
  krux::BGNPIC(1);
  Factors(0.7f, 0.5f);
  Font(7);
  Box(0.1f, 0.1f, 0.2f, 0.05f);
  Text("AB");
  krux::ENDPIC();
  const std::vector<std::string> body = Body(Close());
  ASSERT_GE(body.size(), 3u);
  EXPECT_EQ(body[body.size() - 3], "/Helvetica-Bold /GfE 4 Cfont /GfH 7 4 MfO");
  EXPECT_EQ(body[body.size() - 2], "[317.15 0 0 79.29 0 0] 7 Sfont");
  EXPECT_EQ(body.back(), "(AB) 0 231.2 231.2 GtX");
}

// In font 1 the bracket is replaced by the character \306, while the symbol font 18 keeps it. The
// parenthesis is escaped in both, since an open one would upset the string. The centred string
// starts at 231.2 + 0.5 * (462.4 - 231.2 + 161.84) = 427.7.
TEST_F(PostScriptText, NationalSetReplacesOnlyInTextFonts) {
  Open();
  krux::BGNPIC(1);
  Factors(0.7f, 0.5f);
  Font(1);
  Box(0.1f, 0.1f, 0.2f, 0.05f);
  Text("[(");
  Font(18);
  Justify(0.5f);
  Box(0.1f, 0.3f, 0.2f, 0.05f);
  Text("[(");
  krux::ENDPIC();
  const std::vector<std::string> body = Body(Close());
  ASSERT_GE(body.size(), 5u);
  const std::vector<std::string> text(body.end() - 5, body.end());
  const std::vector<std::string> expected = {
      "/Helvetica /GfB 1 Cfont", "[317.15 0 0 79.29 0 0] 1 Sfont", "(\\306\\() 0 231.2 231.2 GtX",
      "/Symbol findfont [343.54 0 0 85.88 0 0] makefont setfont", "([\\() 0 0.5 427.7 693.6 GtxJ"};
  EXPECT_EQ(text, expected);
}

TEST_F(PostScriptText, UnjustifiedStringsContinueAndNarrowOnesAreSkipped) {
  Open();
  krux::BGNPIC(1);
  Factors(0.7f, 0.5f);
  Font(0);
  Box(0.1f, 0.1f, 0.2f, 0.05f);
  Text("AB");
  // The pen is at the end of the first string: the next box starts there.
  Point(5, 0.5f, 0.1f);
  Point(9, 0.3f, 0.15f);
  Text("CD");
  // Far too narrow a box: nothing is drawn, the pen moves on.
  Point(5, 0.5001f, 0.1f);
  Text("EF");
  krux::ENDPIC();
  const std::vector<std::string> body = Body(Close());
  ASSERT_GE(body.size(), 3u);
  const std::vector<std::string> text(body.end() - 3, body.end());
  const std::vector<std::string> expected = {"[396.57 0 0 99.14 0 0] 0 Sfont", "(AB) 0 231.2 231.2 GtX",
                                             "(CD) 0 0 Gtx2"};
  EXPECT_EQ(text, expected);
}

// Strings are broken after 70 characters by a backslash at the end of the line, which PostScript
// drops together with the line feed. Without it the line feed would become part of the text.
TEST_F(PostScriptText, LongStringsAreContinuedInsideTheirParentheses) {
  Open();
  krux::BGNPIC(1);
  Factors(0.7f, 0.5f);
  Font(0);
  Box(0.0f, 0.1f, 1.4f, 0.05f);
  Text(std::string(90, 'x'));
  krux::ENDPIC();
  const std::vector<std::string> body = Body(Close());
  ASSERT_GE(body.size(), 2u);
  EXPECT_EQ(body[body.size() - 2], "(" + std::string(70, 'x') + "\\");
  EXPECT_EQ(body.back(), std::string(20, 'x') + ") 0 0 231.2 GtX");
}

// The width factor is 0.6 here, and the string is written by GaxJ with extra space between its
// characters; the tests with 0.7 get no such space.
TEST_F(PostScriptText, JustifiedAndSpacedStrings) {
  Open();
  krux::BGNPIC(1);
  Factors(0.6f, 0.5f);
  Justify(1.0f);
  Font(0);
  Box(0.1f, 0.1f, 0.2f, 0.05f);
  Text("AB");
  krux::ENDPIC();
  const std::vector<std::string> body = Body(Close());
  ASSERT_GE(body.size(), 1u);
  // w = 231.2, sx = 138.72, ax = w * 1.71526 * 0.1 * 0.87 = 34.5; the
  // anchor is the pen plus (L - w + sx) along the baseline.
  EXPECT_EQ(body.back(), "34.5 (AB) 0 34.5 1 601.1 231.2 GaxJ");
}

// ---- fills and pixels -----------------------------------------------------------

TEST_F(PostScript, SolidPolygonClosesAndFillsTwoPointsAreDropped) {
  Open();
  krux::BGNPIC(1);
  const float x[] = {0.1f, 0.2f, 0.2f, 0.1f};
  const float y[] = {0.1f, 0.1f, 0.2f, 0.2f};
  krux::POLY(x, y, 4, 1);
  // Two points only, straight to the driver.
  krux::KRXCMC(8, 11, 1);
  // A move and a single draw enclose no area, so the fill ends without writing a path; the
  // expected list holds the square's two lines only.
  const std::int32_t a[] = {Bits(0.3f), Bits(0.3f), 0};
  krux::KRXCMA(5, 1, a, 3);
  const std::int32_t b[] = {Bits(0.4f), Bits(0.3f), 0};
  krux::KRXCMA(5, 3, b, 3);
  krux::KRXCMC(8, 11, 0);
  krux::ENDPIC();
  const std::vector<std::string> body = Body(Close());
  std::vector<std::string> paths;
  for (const std::string& l : body) {
    if (l.find("Kr") != std::string::npos) paths.push_back(l);
  }
  // The move to the first vertex only moves the pen; the closing draw
  // brings it back into the path.
  const std::vector<std::string> expected = {"462.4 231.2 KrS", "1 0 -231.2 -231.2 0 0 231.2 3 KrP"};
  EXPECT_EQ(paths, expected);
}

TEST_F(PostScript, PatternFillDefinesItsPatternOncePerPage) {
  Open();
  krux::BGNPIC(1);
  // A 2 x 2 pattern 3 of colours 2 (red) and 4 (blue).
  const std::int32_t pat[] = {3, 2, 2, 2, 4, 4, 2};
  krux::KRXCMA(11, 2, pat, 7);
  for (int i = 0; i < 2; ++i) {
    krux::KRXCMC(8, 11, 3);
    const float sq[4][2] = {{0.1f, 0.1f}, {0.2f, 0.1f}, {0.2f, 0.2f}, {0.1f, 0.2f}};
    // The fifth point is the first corner again, so the outline reaches the driver already closed.
    for (int k = 0; k <= 4; ++k) {
      const std::int32_t p[] = {Bits(sq[k % 4][0]), Bits(sq[k % 4][1]), 0};
      krux::KRXCMA(5, k == 0 ? 1 : 3, p, 3);
    }
    krux::KRXCMC(8, 11, 0);
  }
  krux::ENDPIC();
  const std::vector<std::string> body = Body(Close());
  int definitions = 0, tiles = 0;
  for (const std::string& l : body) {
    if (l.find("UdP") != std::string::npos) {
      ++definitions;
      // r: 127 0 0 127 -> literal, literal, run 1... per component.
      EXPECT_EQ(l, "0 <7f000000837f81817f00> 4 UdP");
    }
    if (l.find("Fudf") != std::string::npos) {
      ++tiles;
      EXPECT_EQ(l, "ClP 59 228 464 0 2 117 Fudf");
    }
  }
  // The second square finds the pattern already defined on this page and only uses it.
  EXPECT_EQ(definitions, 1);
  EXPECT_EQ(tiles, 2);
}

// The row starts at pixel (1, 2) and has three pixels, of colours 2, 4 and 4. With 150 pixels to
// the inch a pixel is two dots wide, so it is placed at (2, 4). In colour the components are coded
// one after the other, in grey there is one value for each pixel.
TEST_F(PostScript, PixelRowsAreRunLengthCoded) {
  const struct {
    int colour;
    const char* row;
  } cases[] = {{1, "PsS\n2 4 <7f000000827f8181> 3 PxW"}, {0, "PsS\n2 4 <260e81> 3 PxW"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.colour);
    krux::DriversResetForTest();
    Open({0, 0, c.colour});
    krux::BGNPIC(1);
    const std::int32_t row[] = {1, 2, 2, 4, 4};
    krux::KRXCMA(11, 6, row, 5);
    krux::ENDPIC();
    std::string body;
    for (const std::string& l : Body(Close())) body += l + "\n";
    EXPECT_NE(body.find(std::string(c.row) + "\nPxE\n"), std::string::npos) << body;
    std::remove(path_.c_str());
  }
}

// ---- an independent interpreter -------------------------------------------------

TEST_F(PostScript, GhostscriptAgreesWithTheBoundingBoxAndRenders) {
  KV_NEED_READER("gs");
  Open();
  krux::BGNPIC(1);
  krux::LINE(0, 0, 0);
  krux::LINE(0.5f, 0, 1);
  krux::ENDPIC();
  const std::vector<std::string> l = Close();
  const std::string bbox = path_ + ".bbox";
  // The bbox device gives its answer on the error stream, which is why that stream goes to the
  // file.
  const std::string cmd = "gs -q -dBATCH -dNOPAUSE -dSAFER -sDEVICE=bbox '" + path_ + "' 2>'" + bbox + "' >/dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::istringstream in(Contents(bbox));
  std::string tag;
  int box[4] = {};
  in >> tag >> box[0] >> box[1] >> box[2] >> box[3];
  EXPECT_EQ(tag, "%%BoundingBox:");
  const int expected[4] = {20, 539, 21, 817};
  // The interpreter measures what is painted and may round otherwise than the driver, so one point
  // of difference is allowed.
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(box[i], expected[i], 1) << i;
  const std::string png = path_ + ".png";
  // The same file is used again as the log of this run, which is possible because the box has been
  // read from it by now.
  const std::string render = "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r100 -sOutputFile='" + png + "' '" +
                             path_ + "' >'" + bbox + "' 2>&1";
  EXPECT_EQ(std::system(render.c_str()), 0);
  EXPECT_EQ(drivers_test::ErrorLines(Contents(bbox)), std::vector<std::string>{}) << Contents(bbox);
  std::remove(bbox.c_str());
}

// Every kind of output on one page: the interpreter must take it without
// an error.  The PNG stays in the test's temporary folder for a person to
// look at.
TEST_F(PostScriptText, GhostscriptRendersEveryKindOfOutput) {
  KV_NEED_READER("gs");
  Open();
  krux::BGNPIC(1);
  krux::LINE(0.05f, 0.05f, 0);
  krux::LINE(1.3f, 0.05f, 1);
  krux::LINE(1.3f, 0.95f, 4);
  krux::LINE(0.05f, 0.95f, 3);
  krux::LINE(0.05f, 0.05f, 5);
  krux::COTIND(2);
  const float x[] = {0.1f, 0.4f, 0.4f, 0.1f};
  const float y[] = {0.1f, 0.1f, 0.4f, 0.4f};
  krux::POLY(x, y, 4, 1);
  const std::int32_t pat[] = {3, 2, 2, 2, 4, 4, 2};
  krux::KRXCMA(11, 2, pat, 7);
  krux::KRXCMC(8, 11, 3);
  const float tri[4][2] = {{0.5f, 0.1f}, {0.9f, 0.1f}, {0.7f, 0.45f}, {0.5f, 0.1f}};
  for (int k = 0; k < 4; ++k) Point(k == 0 ? 1 : 3, tri[k][0], tri[k][1]);
  krux::KRXCMC(8, 11, 0);
  std::vector<std::int32_t> row = {0, 0};
  // Sixty pixels in bands of ten, colours 2 to 7, behind the two words of the row's position.
  for (int i = 0; i < 60; ++i) row.push_back(2 + i / 10);
  for (int r = 0; r < 20; ++r) {
    row[0] = 500;
    row[1] = 200 + r;
    krux::KRXCMA(11, 6, row, static_cast<int>(row.size()));
  }
  krux::COTIND(1);
  Factors(0.7f, 0.5f);
  for (int f : {0, 1, 7, 18}) {
    Font(f);
    // The remainders 0, 1, 2 and 3 of the four font numbers put the strings on separate lines, at
    // 0.55, 0.63, 0.71 and 0.79.
    const float y0 = 0.55f + 0.08f * static_cast<float>(f % 5);
    Box(0.1f, y0, 0.6f, 0.05f);
    // The text holds the characters that need an escape inside a PostScript string, both
    // parentheses and a backslash, and brackets for the national set.
    Text("Kolvanter (1) [a\\b]");
  }
  for (int m = 0; m <= 8; ++m) {
    Point(1, 0.8f + 0.05f * static_cast<float>(m), 0.6f);
    krux::KRXCMC(8, 0, m);
  }
  krux::ENDPIC();
  Close();
  const std::string png = testing::TempDir() + "krux_postscript_page_" + kvtest::RunTag() + ".png";
  const std::string log = path_ + ".log";
  const std::string render = "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r100 -sOutputFile='" + png + "' '" +
                             path_ + "' >'" + log + "' 2>&1";
  EXPECT_EQ(std::system(render.c_str()), 0) << Contents(log);
  EXPECT_EQ(drivers_test::ErrorLines(Contents(log)), std::vector<std::string>{}) << Contents(log);
  std::remove(log.c_str());
  // The page stays to be looked at where the reader found it wrong.
  if (!HasFailure()) std::remove(png.c_str());
}

}  // namespace
