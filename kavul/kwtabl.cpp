// The printed results of the buffeting run: the gust-component headings,
// the damage-evaluation heading, the damage tables of one direction and of
// all directions, the 20 worst damages with the closing line, the detailed
// blocks of one brace, and the fatigue lives file.
//
// Tables go to the print file (unit 15); the headings to the output unit
// and, with diagnostics, to the print and diagnostics files.  The lives
// file (unit 27) takes per connection one record for the brace side and one
// for the chord side: joint node, other end node (4-byte integers), the
// side text "BRCE" or "CHRD", the position of the side's largest relative
// damage modulo 8 (4-byte integer, 0 for position 8), the value (4-byte
// real) and the connection's 4-character SCF rule code.
#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "platform/fio/fio.h"
#include "startup/text/txtfix.h"
#include "kavul/kavul.h"
#include "kavul/kwfat.h"
#include "kavul/kwscf.h"
#include "kavul/kwthreads.h"
#include "kavul/kwvprt.h"
#include "kolvanter/src/session/session.h"

namespace kavul {

namespace fio = platform::fio;

namespace {

constexpr std::string_view kRow = "(2I8,I2,I2,I2,6X,1PE11.4,2P,16F6.1)";
// The column heading; the tab positions of its layout (columns 8, 16, 18,
// 20, 22, 33, 43, 70 and 89) as the blanks that reach them.
const std::string kColumns =
    "(7X,'N',7X,'N',1X,'P',1X,'P',1X,'S',/,7X,'O',7X,'O',1X,'L',1X,'O',1X,'I',47X,"
    "' <==RELATIVE DAMAGES AROUND THE WELD ====>',/,7X,'D',7X,'D',1X,'A',1X,'S',1X,'D',20X,"
    "'| <--     Side 1: Chordside points        -->',1X,'| <--     Side 2: Braceside points        --> |',/,"
    "7X,'E',7X,'E',1X,'N',1X,'N',1X,'E',20X,'" + std::string(kWeldPoints) + "',/,"
    "7X,'1',7X,'2',1X,'E',14X,'DAMAGE',16(I6),/)";
constexpr std::string_view kPositions =
    "5X,'POSN. 1',5X,'POSN. 2',5X,'POSN. 3',5X,'POSN. 4',5X,'POSN. 5',5X,'POSN. 6',5X,'POSN. 7',5X,'POSN. 8')";
constexpr std::array<std::string_view, 3> kSide{"", "CHORDSIDE", "BRACESIDE"};

void Print(std::string_view line) {
  if (fio::IsOpen(15)) fio::WriteLine(15, line);
}
void Print(std::string_view format, const std::vector<fio::OutValue>& values) {
  if (fio::IsOpen(15)) fio::WriteFormatted(15, format, values);
}

// The heading, trimmed, and a rule of C as long as it.
void Heading(const std::string& text, char c) {
  const std::string t(strlib::Trimmed(text));
  Print(t);
  Print(std::string(t.size(), c));
}

void Columns() {
  std::vector<fio::OutValue> v;
  for (int s = 1; s <= 2; ++s)
    for (int p = 1; p <= 8; ++p) v.emplace_back(std::int64_t{p});
  Print(kColumns, v);
}

void NoBuffetingResults() {
  Print("(1X,'No results! All damages are < ',A,' or braces considered',1X,'are not aligned with applied analysis "
        "planes, or unable to',1X,'calculate',/,1X,'damages for the joint connections.',/)",
        {kavulState.PRDTXC.trimmed()});
}

std::string Limit() { return std::string(kavulState.PRDTXT.trimmed()) + ")"; }

// Rows of the connections 1 ... NCEVAL of one table; whether one was written.
// In a run with workers the rows are edited over as many threads, a block
// of rows each, and printed in their order; where memory is short for
// them, each row is edited as it is printed.
bool Rows(KArray<std::int32_t>& jcon, KArray<float>& dam, KArray<float>& rel) {
  const KavulState& s = kavulState;
  const auto printed = [&](int i) { return dam.holds(i) && dam(i) > s.PRDLIM; };
  const auto row = [&](int i) { return KwDamageRow({&jcon(1, i), 5}, dam(i), {&rel(1, i), 16}); };
  const int threads = kolvanter::session::RunWorkersQuiet();
  if (threads > 1 && fio::IsOpen(15)) {
    // Every row is edited before any is printed, so that a shortage of
    // memory meanwhile leaves nothing printed twice.
    std::vector<std::string> lines;
    bool edited = false;
    try {
      std::vector<int> rows;
      for (int i = 1; i <= s.NCEVAL; ++i)
        if (printed(i)) rows.push_back(i);
      constexpr std::size_t kBlock = 64;
      lines.resize(rows.size());
      KwInThreads((rows.size() + kBlock - 1) / kBlock, threads, [&](std::size_t b) {
        for (std::size_t k = b * kBlock; k < std::min(rows.size(), (b + 1) * kBlock); ++k) lines[k] = row(rows[k]);
      });
      edited = true;
    } catch (const std::bad_alloc&) {
      lines.clear();
    }
    if (edited) {
      for (const std::string& line : lines) Print(line);
      return !lines.empty();
    }
  }
  bool any = false;
  for (int i = 1; i <= s.NCEVAL; ++i) {
    if (!printed(i)) continue;
    Print(row(i));
    any = true;
  }
  return any;
}

// The eight values V(q) of a block row after the head values.
std::vector<fio::OutValue> Eight(std::vector<fio::OutValue> head, const auto& v) {
  for (int q = 1; q <= 8; ++q) head.emplace_back(v(q));
  return head;
}

}  // namespace

std::string KwDamageRow(std::span<const std::int32_t> jcon, float damage, std::span<const float> relative) {
  std::vector<fio::OutValue> v;
  for (std::size_t k = 0; k < 5; ++k) v.emplace_back(std::int64_t{k < jcon.size() ? jcon[k] : 0});
  v.emplace_back(damage);
  for (std::size_t h = 0; h < 16; ++h) v.emplace_back(h < relative.size() ? relative[h] : 0.0f);
  std::vector<std::string> records;
  fio::EditOut(kRow, v, records);
  return records.empty() ? std::string() : records.front();
}

void KWGHDR(int code) {
  static constexpr std::array<std::string_view, 8> kHead{
      "",
      " UU': STATIC AND MODAL HSS'S",
      " UV': STATIC AND MODAL HSS'S",
      " UW': STATIC AND MODAL HSS'S",
      " UU': HSS INTEGRATIONS AND DAMAGE CALCULATIONS",
      " UV': HSS INTEGRATIONS AND DAMAGE CALCULATIONS",
      " UW': HSS INTEGRATIONS AND DAMAGE CALCULATIONS",
      " COMBINED UU', UV' &  UW' DAMAGE CALCULATIONS"};
  const int out = KwOutputUnit();
  if (code == 0) {
    for (std::string_view l :
         {" ", " INPUT ERROR...*DAMAGE TAKES 6 OR 8 ARGUMENTS", " ", " ARG(1)     - JOINT NO",
          " ARG(2)     - OTHER END NODE OF BRACE ", "              ( = 0 => ALL IN-PLANE BRACES)",
          " ARG(3)     - FROM JOINT NO ARG(1) TO THIS JOINT NO", " ARG(4)     - POSITION AROUND WELD (FROM 1-8)",
          "              ( = 0 => ALL POSITIONS)", " ARG(5) = 0 - ALL POSITIONS - BOTH SIDES",
          "        = 1 - CHORDSIDE SCF'S", "        = 2 - BRACESIDE SCF'S", " ARG(6)     - NO OF MODES",
          " ARG(7)     - START OF RANGE OF PLANES (OPTIONAL)", " ARG(8)    - END OF RANGE OF PLANES (OPTIONAL)", " "})
      fio::WriteLine(out, l);
    return;
  }
  if (code < 1 || code > 7) return;
  const std::string_view head = kHead[FatIx(code)];
  const std::string rule = " " + std::string(code <= 3 ? 28 : code <= 6 ? 45 : 44, '=');
  fio::WriteLine(out, " ");
  fio::WriteLine(out, head);
  if (!KwPrinting()) return;
  fio::WriteLine(out, rule);
  for (int u : {15, code == 7 ? 0 : kavulState.IUDIAG}) {
    if (u <= 0 || !fio::IsOpen(u)) continue;
    for (std::string_view l : {std::string_view(" "), head, std::string_view(rule)}) fio::WriteLine(u, l);
  }
}

void KWPDEH(int joint, int side, int position, int nmode, int plane, int brace) {
  auto line = [](std::string_view text, int v) { Print(std::string(text) + fio::EditI(v, 12)); };
  Print(" ");
  Print(" DAMAGE EVALUATION");
  Print(" =================");
  Print(" ");
  line(" JOINT NUMBER IS              ", joint);
  if (side == 0) Print(" SCF'S AT ALL POSITIONS");
  else if (side == 1) line(" CHORDSIDE SCF'S AT POSITION  ", position);
  else if (side == 2) line(" BRACESIDE SCF'S AT POSITION  ", position);
  line(" NO OF MODES                  ", nmode);
  line(" PLANE                        ", plane);
  line(" OTHER END NODE IS            ", brace);
  Print(" ");
}

void KWDTBL() {
  KavulState& s = kavulState;
  std::string dir(20, ' '), ang(20, ' ');
  int used = 0;
  strlib::TXTINT(s.IWDIR, "Left", dir, 20, used);
  strlib::TXTREA(s.WDIRAN[FatIx(std::clamp(s.IWDIR, 0, kMaxDirs))], "Left", "Pretty", 0, ang, 20, used);
  Print(" ");
  Heading("BUFFETING DAMAGE TABLE FOR WIND DIRECTION " + std::string(strlib::Trimmed(dir)) + ", " +
              std::string(strlib::Trimmed(ang)) + " DEG. (PRINT OF DAMAGE > " + Limit(),
          '=');
  Columns();
  kavulFatPrivate.directionEmpty = !Rows(s.JCONW, s.DAMW, s.DAMHS);
  if (kavulFatPrivate.directionEmpty) NoBuffetingResults();
}

void KWATBL() {
  KavulState& s = kavulState;
  if (s.IWDIRF == s.IWDIRL) {
    if (kavulFatPrivate.directionEmpty) NoBuffetingResults();
    return;
  }
  Print(" ");
  Heading("BUFFETING DAMAGE TABLE FOR ALL WIND DIRECTIONS (PRINT OF DAMAGE > " + Limit(), '=');
  Columns();
  if (!Rows(s.JCONA, s.DAMA, s.DAMHSA)) NoBuffetingResults();
}

void KWWRST() {
  KavulState& s = kavulState;
  Print(" ");
  Heading("20 WORST BUFFETING DAMAGES - ALL WIND DIRECTIONS (PRINT OF DAMAGE > " + Limit(), '=');
  Columns();
  std::vector<int> chosen;
  bool any = false;
  for (int sel = 1; sel <= std::min(20, s.NCEVAL); ++sel) {
    float big = 0.0f;
    int at = 0;
    for (int i = 1; i <= s.NCEVAL; ++i)
      if (s.DAMA.holds(i) && s.DAMA(i) >= big) {
        big = s.DAMA(i);
        at = i;
      }
    if (at == 0) break;
    if (big > s.PRDLIM) {
      Print(KwDamageRow({&s.JCONA(1, at), 5}, big, {&s.DAMHSA(1, at), 16}));
      any = true;
    }
    if (big != 0.0f) {
      s.DAMA(at) = -big;
      chosen.push_back(at);
    }
  }
  if (!any) NoBuffetingResults();
  std::string n(20, ' ');
  int used = 0;
  strlib::TXTINT(s.NCEVAL, "Left", n, 20, used);
  Print(" ");
  Heading("BUFFETING DAMAGE EVALUATED FOR " + std::string(strlib::Trimmed(n)) +
              " JOINT CONNECTIONS OVER ALL ANALYSIS PLANES",
          '-');
  Print(" ");
  for (int i : chosen) s.DAMA(i) = std::abs(s.DAMA(i));
}

void KWBTBL(int part) {
  KavulState& s = kavulState;
  KavulFat& f = kavulFat;
  auto dspdm = [](int slot, int k, int sd) {
    return [slot, k, sd](int q) { return FatAt(kavulState.DSPDM, slot, k, q, sd); };
  };
  const std::string labels = "(19X," + std::string(kPositions);
  if (part == 1) {
    for (int k = 1; k <= s.NWSPD; ++k)
      for (int sd = 1; sd <= 2; ++sd) {
        if (f.FRQT.holds(1)) f.FRQT(1) = f.FRQWS.holds(k) ? f.FRQWS(k) : 0.0f;
        Print("(/,/,2X,'BUFFETING DAMAGE TABLE FOR WIND STATE ',I2,2X,A9,/,2X,'========================================',"
              "'===========')",
              {std::int64_t{k}, kSide[FatIx(sd)]});
        Print("(1X,' MODE NO.',4X,'FREQ.'," + std::string(kPositions), {});
        Print("(7X,I2,4X,'STATIC',8(1PE12.4))", Eight({std::int64_t{0}}, dspdm(1, k, sd)));
        int first = 1;
        for (int m = 1; m <= s.NMODE; ++m) {
          if (KwModeGroup(m) != m) continue;
          const float fr = f.FRQT.holds(m + 1) ? f.FRQT(m + 1) : 0.0f;
          if (first == m)
            Print("(7X,I2,1X,F9.4,8(1PE12.4))", Eight({std::int64_t{m}, fr}, dspdm(m + 1, k, sd)));
          else
            Print("(4X,I2,'-',I2,1X,F9.4,8(1PE12.4))",
                  Eight({std::int64_t{first}, std::int64_t{m}, fr}, dspdm(m + 1, k, sd)));
          first = m + 1;
        }
      }
    return;
  }
  if (part == 2) {
    for (int sd = 1; sd <= 2; ++sd) {
      Print("(/,/,2X,'TOTAL BUFFETING DAMAGE PER WIND STATE -',1X,A9,/,2X,'=======================================',"
            "'==========')",
            {kSide[FatIx(sd)]});
      Print("(9X,'WIND STATE'," + std::string(kPositions), {});
      for (int k = 1; k <= s.NWSPD; ++k)
        Print("(17X,I2,8(1PE12.4))", Eight({std::int64_t{k}}, [&](int q) {
                return s.DSPD.holds(k, q, sd) ? s.DSPD(k, q, sd) : 0.0f;
              }));
    }
    for (int sd = 1; sd <= 2; ++sd) {
      Print("(/,/,2X,'TOTAL BUFFETING DAMAGE -',1X,A9,/,2X,'========================','==========')", {kSide[FatIx(sd)]});
      Print(labels, {});
      Print("(19X,8(1PE12.4))", Eight({}, [&](int q) { return s.DLOC[FatIx(q)][FatIx(sd)]; }));
    }
    return;
  }
  if (part == 3) {
    for (int sd = 1; sd <= 2; ++sd) {
      Print("(/,/,2X,'TOTAL FATIGUE LIFE IN YEARS -',1X,A9,/,2X,'=============================','==========',/,2X,"
            "'(IGNORING THE EFFECT OF VORTEX SHEDDING)')",
            {kSide[FatIx(sd)]});
      Print(labels, {});
      Print("(19X,8(1PE12.4))", Eight({}, [&](int q) { return s.DLIFE[FatIx(q)][FatIx(sd)]; }));
    }
  }
}

void KWWLIV(int ncon) {
  KavulState& s = kavulState;
  if (!fio::IsOpen(27)) return;
  for (int i = 1; i <= ncon && s.JCONA.holds(2, i) && s.JCONA(1, i) != 0; ++i) {
    const auto& list = kavulVortex.assignedScf;
    const auto k = std::find_if(list.begin(), list.end(), [&](const AssignedScf& a) {
      return a.joint == s.JCONA(1, i) && a.end == s.JCONA(2, i);
    });
    if (k == list.end()) continue;
    const float dmax = s.DAMA.holds(i) ? s.DAMA(i) : 0.0f;
    for (int side : {2, 1}) {
      const int h0 = 8 * (side - 1) + 1;
      float r = 0.0f;
      int h = h0;  // a side without a positive damage names its first position
      for (int hh = h0; hh < h0 + 8; ++hh)
        if (s.DAMHSA.holds(hh, i) && s.DAMHSA(hh, i) > r) {
          r = s.DAMHSA(hh, i);
          h = hh;
        }
      const float value = dmax > 1e-30f ? r * (1.0f / dmax) : r * 1e30f;
      const std::int32_t words[3] = {s.JCONA(1, i), s.JCONA(2, i), h % 8};
      std::array<std::byte, 24> rec{};
      std::memcpy(&rec[0], &words[0], 8);
      std::memcpy(&rec[8], side == 2 ? "BRCE" : "CHRD", 4);
      std::memcpy(&rec[12], &words[2], 4);
      std::memcpy(&rec[16], &value, 4);
      std::memcpy(&rec[20], k->code.view().data(), 4);
      fio::WriteRecord(27, rec);
    }
  }
}

}  // namespace kavul
