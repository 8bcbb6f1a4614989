// The HP-GL pen-plotter driver: set-up and the plotter dialogue, relative
// coordinate lists, line types, labels and markers, sheets and pens.
#include "krux/drivers/krxdhpgl.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "krux/drivers/krxsys/krxsys.h"
#include "krux/krxcom.h"

namespace krux {

namespace {

// Turns the kernel's command words into HP-GL and, unless offline, reads the plotter's answers.
// Command mostly records requests in hpglState; sheet and pen changes are carried out by
// PagePenUpdate and line types by LineTypeUpdate, when something is next drawn. Step writes
// coordinates as continuing lists, which ListBreak interrupts. A missing answer makes Silent set
// offline, after which the waits return at once and PlotArea uses its tables. Control 64 must come
// first, and On has to precede output because the plotter may share its line with the terminal.
constexpr char kEsc = 27;
constexpr std::string_view kEscO = "\x1b.O";  // the extended status request
constexpr char kLabelEnd = 7;
constexpr int kBufferLimit = 228;
constexpr int kAnswerMax = 80;
constexpr int kPoll = 500;  // ms between status polls
// The input request Control looks for in case 70 and answers in case 72.
constexpr int kDigitise = 513;

// Character sets "CS" selects for national sets 0..11.
constexpr int kSetsOld[12] = {0, 0, 3, 3, 2, 2, 0, 2, 4, 4, 3, 2};
// Used unless firstCharTable is set; the numbers differ from the older table because the plotters
// number their sets differently.
constexpr int kSetsNew[12] = {0, 0, 32, 30, 33, 34, 35, 36, 37, 38, 39, 31};

// Translation of the 11 national codes for the character sets 2..4 of the
// older plotters; each entry the code written and a second code (0 none).
constexpr int kTranslated[11] = {39, 64, 91, 92, 93, 94, 96, 123, 124, 125, 126};
// Gives the row of kRows plus one, with 0 for no translation; national sets 3 and 10 share row 2.
constexpr int kRowOfSet[12] = {0, 0, 1, 2, 3, 4, 0, 5, 6, 7, 2, 8};
struct Pair {
  int a, b;
};
// The columns follow the order of kTranslated, so the two tables must change together. For
// national set 2, code 91 is column 2 of the first row and becomes 92.
constexpr Pair kRows[8][11] = {
    {{39, 0}, {64, 0}, {92, 0}, {91, 0}, {65, 124}, {32, 0}, {96, 0}, {94, 0}, {93, 0}, {97, 126}, {32, 0}},
    {{39, 0}, {64, 0}, {65, 123}, {79, 123}, {65, 124}, {32, 0}, {96, 0}, {97, 125}, {111, 125}, {97, 126}, {32, 0}},
    {{126, 0}, {64, 0}, {65, 123}, {79, 123}, {85, 123}, {32, 94}, {32, 96}, {97, 125}, {111, 125}, {117, 125}, {32, 0}},
    {{126, 0}, {97, 96}, {32, 124}, {92, 0}, {32, 0}, {32, 94}, {32, 96}, {101, 39}, {117, 96}, {101, 96}, {32, 125}},
    {{126, 0}, {64, 0}, {32, 124}, {92, 0}, {101, 39}, {32, 94}, {117, 96}, {97, 96}, {111, 96}, {101, 96}, {105, 96}},
    {{32, 39}, {64, 0}, {92, 0}, {78, 124}, {35, 0}, {32, 94}, {96, 0}, {32, 0}, {110, 126}, {99, 0}, {32, 126}},
    {{32, 39}, {64, 0}, {65, 124}, {67, 0}, {79, 124}, {32, 94}, {96, 0}, {97, 126}, {99, 0}, {111, 126}, {32, 0}},
    {{126, 0}, {69, 0}, {65, 123}, {79, 123}, {65, 124}, {85, 123}, {101, 39}, {97, 125}, {111, 125}, {97, 124}, {117, 125}},
};

// Letters by marker type 0 to 14; they show as symbols because Marker first selects the alternate
// set with SA.
constexpr char kSymbols[15] = {'O', 'C', 'H', 'D', 'E', 'A', 'F', 'B', 'L', 'G', 'I', 'J', 'K', 'N', 'M'};
// HP-GL line patterns by line type 3..8.
constexpr int kPatterns[9] = {0, 0, 0, 1, 2, 5, 3, 4, 6};

HpglState& S() { return hpglState; }

// These models have their origin in the middle of the sheet, which is why PlotArea sets ox and oy
// for them.
bool Family7580(int m) { return m == 7580 || m == 7585 || m == 7586 || m == 9001; }
bool Big(int m) { return m == 7550 || Family7580(m); }  // 7550 and above

void Put(std::string_view t) { S().out.Put(t); }
void Put(char c) { S().out.Put(c); }
void Int(long long v) { Put(HpInt(v)); }
void Real(float v) { Put(HpReal(v)); }
void Flush() { S().out.Flush(); }

void Sleep() {
  if (!S().offline) KrxSleep(kPoll);
}

// Switch the plotter on or off: ESC ".(" / ESC ".)" (the 7440 has
// neither), the buffer written out; switching on first gives the plotter
// 500 ms.
void Switch(bool on) {
  HpglState& s = S();
  // Makes repeated calls free, so drawing methods can call On without a test.
  if (s.plotterOn == on) return;
  if (on) Sleep();
  if (s.model != 7440) {
    Put(kEsc);
    Put(on ? ".(" : ".)");
  }
  // The switch code must leave the buffer now: text for the terminal could otherwise overtake it.
  Flush();
  s.plotterOn = on;
}
void On() { Switch(true); }
void Off() { Switch(false); }

// Off on the line shared with the terminal, written out otherwise.
void OffOrFlush() {
  if (S().out.fd == 1) {
    Off();
  } else {
    Flush();
  }
}

// The plotter stopped answering: leave the driver error and go on
// without the dialogue.
void Silent() {
  HpglState& s = S();
  s.pending = kHpNoAnswer;
  // Stays set until the next Initialise, while pending is handed over once by control 67.
  s.offline = true;
}

// Read one answer line into chars; its length, or -1 when offline or when
// none came.
int ReadAnswer(std::array<std::int32_t, kAnswerMax>& chars) {
  HpglState& s = S();
  if (s.offline) return -1;
  // The request may still be in the buffer; without this the plotter would never see the question
  // being waited for.
  Flush();
  const int n = KrxReadAnswer(s.out.fd, chars, kAnswerMax, kHpAnswerWaitMs);
  if (n < 0) Silent();
  return n;
}

HpAnswer Answer() {
  std::array<std::int32_t, kAnswerMax> chars{};
  const int n = ReadAnswer(chars);
  if (n < 0) return {};
  return HpParseAnswer(std::span<const std::int32_t>(chars.data(), static_cast<std::size_t>(n)));
}

std::string AnswerText() {
  std::array<std::int32_t, kAnswerMax> chars{};
  const int n = ReadAnswer(chars);
  std::string t;
  for (int i = 0; i < n; ++i) t.push_back(static_cast<char>(chars[static_cast<std::size_t>(i)]));
  return t;
}

// An answer of another kind counts as no bits set, so WaitStatus normally keeps polling.
int Status(const HpAnswer& a) { return a.kind == HpAnswer::Status ? a.v[0] : 0; }

// Ask with `request` until `ready` holds for the status, a poll every
// 500 ms; a plotter that never gets ready ends the wait as a silent one.
template <typename Ready>
void WaitStatus(std::string_view request, Ready ready) {
  for (int i = 0; i < kHpStatusPolls; ++i) {
    if (S().offline) return;
    Put(request);
    if (ready(Status(Answer()))) return;
    // Answer may just have found the plotter silent; leaving here avoids a needless sleep and a
    // second call of Silent.
    if (S().offline) return;
    KrxSleep(kPoll);
  }
  Silent();
}

void EscO() { Put(kEscO); }

// The pen step to (x, y), the pen up or down.
void Step(int x, int y, bool down) {
  HpglState& s = S();
  if (!down && s.penDown) {
    Put("PU");
    s.penDown = false;
  } else if (down && !s.penDown) {
    Put("PD");
    s.penDown = true;
  }
  // mode is 1 when the next coordinate must be absolute, 2 when a new relative list must begin,
  // and 0 inside a list. With the pen state unchanged, going from 10,20 to 15,18 and 16,18 writes
  // PA10,20 then PR5,-2 then ,1,0.
  if (s.mode == 1) {
    Put("PA");
    Int(x);
    Put(',');
    Int(y);
    s.mode = 2;
  } else {
    Put(s.mode == 2 ? "PR" : ",");
    Int(static_cast<long long>(x) - s.lastX);
    Put(',');
    Int(static_cast<long long>(y) - s.lastY);
    s.mode = 0;
  }
  s.lastX = x;
  s.lastY = y;
}

// Call before writing another instruction: the next step then starts with PR instead of a comma
// that would continue the wrong instruction. Mode 1 is left alone, since an absolute position is
// still owed.
void ListBreak() {
  if (S().mode == 0) S().mode = 2;
}

// The operator confirms on the plotter (a sheet, a pen) or digitises a
// point; the point is read.
void OperatorWait() {
  HpglState& s = S();
  if (s.offline) return;
  if (s.penDown) {
    Put("PU");
    s.penDown = false;
  }
  Put("DP;");
  // Bit 2 of the status tells that a point has been entered; only then does OD have one to give.
  WaitStatus("OS;", [](int st) { return (st & 4) != 0; });
  if (s.offline) return;
  Put("OD;");
  const HpAnswer a = Answer();
  // The point is kept for control 72. An answer of another kind leaves the former point in place.
  if (a.kind == HpAnswer::Point) {
    s.digX = a.v[0];
    s.digY = a.v[1];
    s.digPen = a.v[2];
  }
  // The operator may have moved the pen: the next coordinate is absolute.
  s.mode = 1;
}

// Sends the line type if it differs from the one written last.
void LineTypeUpdate() {
  HpglState& s = S();
  // Point draws dotted lines (type 2) by pen steps, so the plotter itself is set to solid for
  // them.
  const int req = s.ltype == 2 ? 1 : s.ltype;
  if (req == s.ltypeWr) return;
  s.ltypeWr = req;
  int t = req % 10;
  if (t < 3 || t > 8) t = 1;
  int len = req / 10;
  bool reversed = false;
  // Type 153 on a 7550 has length part 15: it becomes 5 with a minus sign, written as pattern -1
  // with length 2.5. Smaller models take 15 as the length.
  if (Big(s.model) && len >= 10) {
    len -= 10;
    reversed = true;
  }
  ListBreak();
  // Without parameters LT selects a solid line.
  Put("LT");
  if (t != 1) {
    if (reversed) Put('-');
    const int pattern = kPatterns[t];
    Int(pattern);
    Put(',');
    float length = len != 0 ? static_cast<float>(len) : s.patternFactor * s.ltScale;
    if (t == 3) length *= 0.5f;
    if (pattern > 3 && s.patternOption) length *= 2.0f;
    Real(length);
  }
}

// Finds the plotting limits and derives the scale, extents, origin, unit length and pattern length
// from them. It runs again after a sheet change on models from 7475 up.
void PlotArea() {
  HpglState& s = S();
  if (!s.offline) {
    if (Big(s.model)) {
      Put(kEsc);
      Put(".L");
      // The answer is awaited but not used; left unread, it would be taken for the reply to the
      // next request.
      Answer();
    }
    // Paper loaded and the plotter not in view: bits 4 and 5 clear, bit 3 set.
    WaitStatus(kEscO, [](int st) { return (st & 48) == 0 && (st & 8) != 0; });
    if (!s.offline) {
      Put("OH;");
      const HpAnswer a = Answer();
      if (a.kind == HpAnswer::Limits) s.limits = a.v;
    }
  }
  // Tested afresh instead of with an else, because the plotter may have fallen silent in the block
  // above.
  if (s.offline) {
    const int p = s.paper;
    switch (s.model) {
      case 7475: s.limits = p == 3 ? std::array<int, 4>{0, 0, 16158, 11040} : std::array<int, 4>{0, 0, 11040, 7721}; break;
      case 7550: s.limits = p == 3 ? std::array<int, 4>{0, 0, 15970, 10870} : std::array<int, 4>{0, 0, 10870, 7600}; break;
      case 7440:
      case 7470: s.limits = {0, 0, 10, 10}; break;
      default:
        if (Family7580(s.model)) {
          int x = 0, y = 0;
          switch (p) {
            case 0: x = 22790; y = 16340; break;
            case 1: x = 15720; y = 11360; break;
            case 2:
              x = s.model == 7580 ? 10880 : 7475;
              y = s.model == 7580 ? 7860 : 11385;
              break;
            case 3: x = 7380; y = 5430; break;
            case 4: x = 3300; y = 5430; break;
            // Other paper numbers pack both sides in centimetres: 8459 gives half sides of 84 *
            // 200 = 16800 and 59 * 200 = 11800 units, an area of 840 by 590 mm.
            default: x = p / 100 * 200; y = p % 100 * 200; break;
          }
          s.limits = {-x, -y, x, y};
        }
        break;
    }
  }
  const auto& l = s.limits;
  const int dx = std::abs(l[0] - l[2]), dy = std::abs(l[1] - l[3]);
  // At least 1, as it is the divisor for the extents.
  s.s = std::max(std::min(dx, dy), 1);
  if (Family7580(s.model)) {
    // The lower left corner becomes the zero point: limits of -15720 to 15720 give ox = -15720.
    s.ox = static_cast<float>(std::min(l[0], l[2]));
    s.oy = static_cast<float>(std::min(l[1], l[3]));
  }
  const float S = static_cast<float>(s.s);
  s.xExtent = static_cast<float>(dx) / S;
  s.yExtent = static_cast<float>(dy) / S;
  // The length of one plotter unit in metres.
  s.unit = s.model == 7475 ? 2.4875622e-5f : 2.5e-5f;
  s.mode = 1;
  if (!s.patternOption) {
    s.patternFactor = 2.0f;
  } else if (Family7580(s.model)) {
    // LT lengths are a percentage of the diagonal, so 50 / diagonal stands for half a centimetre.
    // Paper 3 gives sides of 33.9 and 24.15 cm after the 3 cm are taken off, a diagonal of 41.6
    // and a factor of about 1.2.
    const float cx = static_cast<float>(dx) * s.unit * 100.0f - 3.0f;
    const float cy = static_cast<float>(dy) * s.unit * 100.0f - 3.0f;
    const float diagonal = std::sqrt(cx * cx + cy * cy);
    s.patternFactor = diagonal > 0.0f ? 50.0f / diagonal : 2.0f;
  } else {
    s.patternFactor = l[3] <= 10000 ? 1.623f : 1.099f;
  }
  // The area has just changed, so the mapping must follow; the smaller models get theirs in
  // PictureBegin.
  if (Big(s.model)) s.map.Compute(S, s.ox, s.oy);
}

// Carries out the sheet change and then the pen change that were asked for. The order matters,
// because a sheet changed by hand forgets the written pen.
void PagePenUpdate() {
  HpglState& s = S();
  // This flag guards the pen change too, so a pen request must set both pageUpdateDue and
  // penUpdateDue.
  if (!s.pageUpdateDue) return;
  s.pageUpdateDue = false;
  if (Big(s.model) && s.penDown) {
    ListBreak();
    Put("PU");
    s.penDown = false;
  }
  // With no dialogue nobody can confirm a sheet on these models, so the request is dropped.
  if (s.model < 7476 && s.offline) s.newSheet = false;
  if (s.newSheet) {
    s.newSheet = false;
    if (s.model < 7476) {
      // Forces the pen to be selected again after the operator has handled the plotter.
      s.penWr = -1;
      Step(0, 0, false);
      s.mode = 1;
      OperatorWait();
    } else if (s.model == 7550) {
      Put("PG1;");
      Flush();
    } else if (s.pageAdvance) {
      Put(s.model == 9001 ? "AH" : "PG");
      Put(';');
      Flush();
      if (!s.offline) {
        WaitStatus(kEscO, [](int st) { return (st & 4) != 0; });
      }
    } else {
      Put("NR;");
      Flush();
    }
    s.mode = 1;
    // The new sheet may have another size, so the limits are found again.
    if (s.model >= 7475) PlotArea();
  }
  if (s.penUpdateDue && s.pen != s.penWr) {
    s.penWr = s.pen;
    if (s.model == 7440 || s.model == 7475) Step(0, 0, false);
    if (s.model == 7470) {
      Step(0, 3820, false);
      // A pen put in by hand must be taken out by the operator before SP fetches another.
      if (s.penWait) OperatorWait();
      ListBreak();
      Put("SP");
      // Pens 1 and 2 are fetched by number. For a higher one the bare SP puts the pen away and the
      // operator inserts the new one; penWait remembers this if the plotter is still answering.
      if (s.pen <= 2) {
        Int(s.pen);
        s.penWait = false;
      } else {
        s.mode = 1;
        OperatorWait();
        s.penWait = !s.offline;
      }
    } else {
      ListBreak();
      Put("SP");
      Int(s.pen);
    }
  }
  s.penUpdateDue = false;
  // The changes above can move the pen on these models; a pending move brings it back to the last
  // point before drawing.
  if (s.model <= 7475) s.movePending = 2;
}

// Reads the options, resets the state, sets up the serial dialogue and finds the plot area where
// the model allows it at this stage.
void Initialise() {
  HpglState& s = S();
  KrxControl& c = krxcom.ctl;
  auto option = [&](int k) { return c.p(6 + k); };
  const int fd = PlotDescriptor(c);
  const int national = c.p(3) & 255;
  // The high part of the word is the plotter type and the low byte the national set: 1026 = 4 *
  // 256 + 2 is a 7475 with set 2.
  const int type = c.p(3) / 256;
  c.p(4) = 0;
  c.p(5) = 1;
  c.p(6) = 1;
  s = HpglState{};
  s.out.fd = fd;
  s.out.limit = kBufferLimit;
  s.national = national;
  switch (type) {
    case 4: s.model = 7475; s.pens = 6; break;
    case 9: s.model = 7470; s.pens = 2; break;
    case 18: s.model = 7580; s.pens = 8; break;
    case 80: s.model = 7550; s.pens = 8; break;
    case 83: s.model = 7440; s.pens = 8; break;
    // Model 0 passes the numeric tests as one of the small, older plotters.
    default: s.model = 0; s.pens = 0; break;
  }
  s.patternOption = option(6) == 0;
  // PlotArea is not called for these models, so they get a fixed side length.
  if (s.model < 7471) {
    s.s = 7649;
    s.patternFactor = s.patternOption ? 1.623f : 2.0f;
  }
  if (s.model < 7476) {
    s.newSheet = true;
    s.pageUpdateDue = true;
  }
  // The size is in centimetres on the larger models and in plotter units on the others; Command
  // keeps to the same split.
  s.markerSize = Big(s.model) ? 0.3f : 80.0f;
  s.offline = option(3) != 0;
  if (s.offline) {
    if (s.model == 7440) s.arcs = option(4) == 1;
    if (s.model == 7475 || s.model == 7550) s.paper = option(4) < 3 ? 3 : std::min(option(4), 4);
    if (Family7580(s.model)) {
      s.paper = option(4) < 0 ? 1 : option(4);
      // Type 18 only names the family. Offline, this option picks the model, and 7586 and -7586
      // differ in whether sheets are advanced.
      switch (option(5)) {
        case -7586: s.model = 7586; break;
        case 7586: s.model = 7586; s.pageAdvance = true; break;
        case 9001: s.model = 9001; s.pageAdvance = true; break;
        case 7585: s.model = 7585; break;
        default: s.model = 7580; break;
      }
      if (s.model == 7580 && s.paper == 0) s.paper = 1;
    }
  }
  s.initialised = true;

  // Set to false so that On really sends its sequence.
  s.plotterOn = false;
  On();
  Put(kEsc);
  // The 17 here and the 19 below are the XON and XOFF characters, with which the plotter holds
  // back the sender.
  Put(".I30;;17:");
  Flush();
  Sleep();
  Put(kEsc);
  Put(".N;19;:");
  Put(kEsc);
  Put(".M;0;10:");
  Flush();
  Sleep();
  if (s.model == 7550 && !s.offline) {
    Put(kEsc);
    Put(".T;;;;1000:");
    Put(kEsc);
    Put(".L");
    Answer();
  }
  Put("DF");
  if (Big(s.model)) Put("AP7CA5");
  Put("DT");
  Put(kLabelEnd);
  Put("VS;");
  if (s.model == 7440 && !s.offline) {
    Put("OO;");
    const std::string t = AnswerText();
    // The answer is single digits with commas between them, so index 8 is the fifth option; a
    // shorter answer counts as no.
    s.arcs = t.size() >= 9 && t[8] == '1';
  } else if (s.model == 7475) {
    PlotArea();
  } else if (s.model == 7550) {
    Put("CV0;");
    PlotArea();
  } else if (Family7580(s.model)) {
    if (s.offline) {
      PlotArea();
    } else {
      EscO();
      // Bit 0 tells whether sheets are advanced. Without it the area is found later, by the sheet
      // change flagged here.
      if ((Status(Answer()) & 1) != 0) {
        s.pageAdvance = true;
        PlotArea();
      } else {
        s.pageAdvance = false;
        s.newSheet = true;
        s.pageUpdateDue = true;
      }
    }
  }
  OffOrFlush();
  // Must come last, since arcs may be known only from the plotter's answer above.
  s.firstCharTable = s.model < 7475 && !s.arcs;
}

void Point(int sub, float x, float y) {
  HpglState& s = S();
  On();
  // Has to precede the mapping: a new sheet can change s.map through PlotArea.
  PagePenUpdate();
  const float mx = x * s.map.ax + s.map.bx;
  const float my = y * s.map.ay + s.map.by;
  if (sub == 5 || sub == 9) {
    (sub == 5 ? s.p1x : s.p2x) = mx;
    (sub == 5 ? s.p1y : s.p2y) = my;
    return;
  }
  if (sub != 1 && sub != 3) return;
  s.curX = static_cast<int>(std::trunc(mx));
  s.curY = static_cast<int>(std::trunc(my));
  if (sub == 3) {
    // The noted move is written only now, before the line type, so a run of moves costs one step.
    // Dotted lines skip it.
    if (s.ltype != 2 && s.movePending != 0) {
      Step(static_cast<int>(std::trunc(s.prevX)), static_cast<int>(std::trunc(s.prevY)), false);
    }
    LineTypeUpdate();
    // Moves to the point with the pen up; the zero step below then sets the pen down for a dot.
    if (s.ltype == 2) Step(s.curX, s.curY, false);
    Step(s.curX, s.curY, true);
    s.movePending = 0;
  } else {
    s.movePending = 2;
  }
  s.prevX = mx;
  s.prevY = my;
}

// Writes one label character, translated for the older sets 2 to 4. It relies on csWr, which Text
// brings up to date first.
void LabelChar(int code) {
  HpglState& s = S();
  const int set = s.csWr;
  const int row = s.national >= 0 && s.national <= 11 ? kRowOfSet[s.national] : 0;
  if (set >= 2 && set <= 4 && row > 0) {
    if (code == 95) {
      Put(' ');
      Put('_');
      return;
    }
    if (code == 35 && (s.national == 8 || s.national == 9)) {
      Put(' ');
      return;
    }
    for (int k = 0; k < 11; ++k) {
      if (kTranslated[k] != code) continue;
      const Pair p = kRows[row - 1][k];
      Put(static_cast<char>(p.a));
      if (p.b != 0) Put(static_cast<char>(p.b));
      return;
    }
  }
  Put(static_cast<char>(code));
}

void Text(const KrxCommand& c, int count) {
  HpglState& s = S();
  On();
  PagePenUpdate();
  const int n = s.national >= 0 && s.national <= 11 ? s.national : 0;
  const int set = s.firstCharTable ? kSetsOld[n] : kSetsNew[n];
  if (set != s.csWr) {
    Put("CS");
    Int(set);
    s.csWr = set;
  }
  // After another text movePending is 1 and no step is written, so the new label continues the
  // former one.
  if (s.movePending == 2) Step(s.curX, s.curY, false);
  if (s.penDown) {
    Put("PU");
    s.penDown = false;
  }
  const HpLabelShape l = HpLabel(s.p1x - s.prevX, s.p1y - s.prevY, s.p2x - s.prevX, s.p2y - s.prevY, count, s.fx, s.fy);
  if (l.length >= 1.0f && count > 0) {
    // Marker may have left the alternate set selected, in which letters would come out as symbols.
    if (Big(s.model) && s.altSet) {
      Put("SS");
      s.altSet = false;
    }
    HpLabelSize(s.out, s.label, l.width, l.height, 0.01f);
    HpLabelDirection(s.out, s.label, l.dx, l.dy);
    if (Big(s.model)) {
      // Zero when fx is two thirds; 0.5 gives 1.333 - 1 = 0.333 of extra space. Likewise fy = 0.5
      // needs no extra line space.
      const float spaces = s.fx != 0.0f ? 2.0f / (3.0f * s.fx) - 1.0f : 0.0f;
      const float lines = s.fy != 0.0f ? 1.0f / (2.0f * s.fy) - 1.0f : 0.0f;
      if (spaces != s.esS || lines != s.esL) {
        Put("ES");
        Real(spaces);
        Put(',');
        Real(lines);
        s.esS = spaces;
        s.esL = lines;
      }
    }
    HpLabelSlant(s.out, s.label, l.slant);
    // Sends what is held when the label would bring the buffer to its limit.
    if (count + s.out.Held() + 6 >= kBufferLimit) Flush();
    Put("LB");
    HpLabelChars(c, count, LabelChar);
    Put(kLabelEnd);
  }
  s.movePending = 1;
  // The label has moved the pen by an amount not tracked here, so the next coordinate must be
  // absolute.
  s.mode = 1;
  s.prevX = s.p1x;
  s.prevY = s.p1y;
}

// Larger models draw the marker as a one-character label, smaller ones as solid strokes around the
// point.
void Marker(int type) {
  HpglState& s = S();
  if (Big(s.model)) {
    if (type > 14 || type < 0) type = 0;
    if (s.movePending != 0) Step(s.curX, s.curY, false);
    if (!s.altSet) {
      Put("SA");
      s.altSet = true;
    }
    const float w = s.markerSize, h = s.markerSize * 5.0f / 3.75f;
    HpLabelSize(s.out, s.label, w, h, 0.01f);
    // Symbols must stand upright whatever the last text used. Recording the values in s.label lets
    // the next Text see that its own must be written again.
    if (!s.label.direction || s.label.dy != 0.0f) {
      Put("DI20.0,.0");
      s.label.direction = true;
      s.label.dx = 20.0f;
      s.label.dy = 0.0f;
    }
    if (s.label.slant != 0.0f) {
      Put("SL");
      s.label.slant = 0.0f;
    }
    Put("LB");
    Put(kSymbols[type]);
    Put(kLabelEnd);
    s.mode = 1;
  } else {
    if (type > 8 || type < 0) type = 0;
    const int saved = s.ltype;
    s.ltype = 1;
    LineTypeUpdate();
    const int h = static_cast<int>(std::trunc(s.markerSize)) / 2;
    const int ox = s.curX - h, oy = s.curY - h, step = h / 2;
    for (const MarkerStroke& m : MarkerStrokes(type)) Step(ox + step * m.x, oy + step * m.y, m.down);
    // Needs no flag: LineTypeUpdate compares with the written type at the next draw.
    s.ltype = saved;
  }
  s.movePending = 2;
}

// Resets the attributes and asks for pen 1. A mapping is computed only if none is valid yet, and
// penWr is kept, so a pen already held is not fetched twice.
void PictureBegin() {
  HpglState& s = S();
  if (!s.map.valid) s.map.Compute(static_cast<float>(s.s), s.ox, s.oy);
  s.mode = 1;
  s.ltype = 1;
  s.ltScale = 1.0f;
  s.pen = 1;
  s.pageUpdateDue = true;
  s.penUpdateDue = true;
}

void PictureEnd() {
  HpglState& s = S();
  On();
  Put("PU;");
  s.penDown = false;
  OffOrFlush();
}

// The closing step given to PlotEntry: puts the pen away, releases the sheet and switches the
// plotter off.
void Release() {
  HpglState& s = S();
  if (!s.initialised) return;
  // The pen was inserted by hand and has no place to be put back to, so only the buffer is
  // written.
  if (s.penWait) {
    Flush();
    return;
  }
  On();
  ListBreak();
  Put("SP");
  if (s.model >= 7500) {
    if (s.model != 7550 && !s.pageAdvance) {
      Put("NR;");
      Off();
      return;
    }
    Put(s.model == 9001 ? "AH" : "PG");
  } else {
    ListBreak();
    Step(0, 0, false);
  }
  Put(';');
  Off();
}

void Control() {
  HpglState& s = S();
  KrxControl& c = krxcom.ctl;
  switch (c.word % 64 + 64) {
    case 64:
      Initialise();
      break;
    case 65: {
      // The extents reported below depend on the sheet, so a waiting sheet change is done first.
      if (s.newSheet && Big(s.model)) {
        s.pageUpdateDue = true;
        PagePenUpdate();
      }
      const int a = s.model == 7470 || (s.model == 7440 && !s.arcs) ? 0 : 1;
      const std::int32_t ints[24] = {0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 33, 1, a, 1, 0, s.pens, 0, 0, 0, 0, 0, 0};
      const float S = static_cast<float>(s.s);
      // These models report fixed values, as their area is not asked for; 0.0001307 is 1 / 7649,
      // the side set in Initialise.
      const bool older = s.model <= 7470;
      const float reals[6] = {older ? 1.424f : s.xExtent, older ? 1.0f : s.yExtent, 10000.0f,
                              older ? 0.19125f : S * s.unit, older ? 0.0001307f : 1.0f / S, 0.6f};
      PlotDeviceData(c, ints, reals);
      break;
    }
    case 67:
      c.p(1) = s.pending;
      s.pending = 0;
      break;
    case 70: {
      int found = 0;
      const int first = c.p(1), count = c.p(2);
      // Finds the first digitise request and keeps its place counted from 1; 0 means none.
      // Positions outside the command area are passed over.
      for (int i = 0; i < count && found == 0; ++i) {
        const int at = first + i;
        if (at >= 1 && at <= kIntArea && krxcom.cmd.w(at) == kDigitise) found = i + 1;
      }
      if (s.offline || found == 0) {
        c.p(3) = 0;
        break;
      }
      On();
      PagePenUpdate();
      OperatorWait();
      s.movePending = 2;
      s.mode = 1;
      // Inside a picture the plotter stays on, since more drawing follows.
      if (krxcom.pic.open == 0 && s.out.fd == 1) Off();
      // The plotter may have fallen silent during the wait, in which case no input is reported.
      c.p(3) = s.offline ? 0 : found;
      break;
    }
    case 71:
      if (s.initialised) OffOrFlush();
      break;
    case 72:
      if (c.p(1) == kDigitise) {
        const float S = static_cast<float>(s.s);
        krxcom.cmd.w(1) = s.digPen;
        // Undoes the mapping to normalised units: with ox = -15720 and S = 22720, a digitised 0
        // gives about 0.692.
        krxcom.cmd.setR(kRealFirst, (static_cast<float>(s.digX) - s.ox) / S);
        krxcom.cmd.setR(kRealFirst + 1, (static_cast<float>(s.digY) - s.oy) / S);
      }
      break;
    case 73:
      if (!s.initialised) break;
      // Frees the shared line for the terminal; the next drawing call switches the plotter on
      // again.
      if (s.out.fd == 1) Off();
      s.mode = 1;
      s.movePending = 2;
      break;
    default:
      break;
  }
}

void Command() {
  HpglState& s = S();
  KrxCommand& c = krxcom.cmd;
  const std::int32_t word = c.w(1);
  if (!s.initialised || word == 0) return;
  const auto [a, b, v] = PlotWord(word);
  switch (a) {
    case 4:
      switch (b) {
        case 6: {
          On();
          // The size is scaled by s.s, which a waiting sheet change may still alter.
          PagePenUpdate();
          const float S = static_cast<float>(s.s);
          if (s.model <= 7475) {
            const float size = c.r(2) * S;
            s.markerSize = size < 5.0f ? 80.0f : size;
          } else {
            // Gives centimetres: 0.01 * 22720 * 0.000025 * 100 is 0.568.
            const float size = c.r(2) * S * s.unit * 100.0f;
            s.markerSize = size < 0.1f ? 0.3f : size;
          }
          break;
        }
        case 7:
          if (Big(s.model)) s.fx = c.r(2);
          s.fy = c.r(3);
          break;
        default:
          PlotView(s.map, c, b, static_cast<float>(s.s), s.ox, s.oy);
          break;
      }
      break;
    case 5:
      Point(b, c.r(2), c.r(3));
      break;
    case 7:
      if (b == 1) Text(c, PlotTextCount(v));
      break;
    case 8:
      switch (b) {
        case 0: Marker(v); break;
        case 1: s.ltype = v; break;
        case 4:
          // Only flagged, so that no sheet is used up before something is drawn. Value 255 does
          // nothing here.
          if (v < 255) {
            s.newSheet = true;
            s.pageUpdateDue = true;
          }
          break;
        case 12: s.national = v; break;
        default: break;
      }
      break;
    case 10:
      if ((word >> 4) > 0) {
        PictureBegin();
      } else {
        PictureEnd();
      }
      break;
    case 11:
      if (b == 0) {
        int pen = c.w(2);
        // On a 7470 in dialogue the operator can insert pens beyond the two it holds, so higher
        // numbers are let through.
        const bool manual = s.model == 7470 && !s.offline;
        if (pen > s.pens && !manual) pen = 1;
        s.pen = pen;
        s.pageUpdateDue = true;
        s.penUpdateDue = true;
      }
      break;
    default:
      break;
  }
}

}  // namespace

// Sorts an answer by how many numbers it has: 120,-45,1 has two separators, so k is 3 and it is a
// point. One number is a status, and so are five or more, of which the first four are kept.
HpAnswer HpParseAnswer(std::span<const std::int32_t> chars) {
  HpAnswer a;
  // An answer that is empty or starts with the ACK character carries no numbers.
  if (chars.empty() || chars[0] == 6) return a;
  constexpr long long kMax = std::numeric_limits<std::int32_t>::max();
  std::array<long long, 4> v{};
  std::array<bool, 4> negative{};
  int k = 1;
  for (const std::int32_t ch : chars) {
    const std::size_t at = static_cast<std::size_t>(std::min(k, 4) - 1);
    if (ch >= '0' && ch <= '9') {
      // Stops at the largest 32-bit value, so a long run of digits cannot overflow.
      if (k <= 4) v[at] = std::min(v[at] * 10 + (ch - '0'), kMax);
    } else if (ch == '-') {
      if (k <= 4) negative[at] = true;
    } else {
      ++k;
    }
  }
  for (std::size_t i = 0; i < 4; ++i) a.v[i] = static_cast<std::int32_t>(negative[i] ? -v[i] : v[i]);
  switch (k) {
    case 2: a.kind = HpAnswer::Nothing; break;
    case 3: a.kind = HpAnswer::Point; break;
    case 4: a.kind = HpAnswer::Limits; break;
    default: a.kind = HpAnswer::Status; break;
  }
  return a;
}

int KRXDHPGL(int& code) { return PlotEntry(code, Command, Control, Release); }

void HpglResetForTest() { hpglState = HpglState{}; }

}  // namespace krux
