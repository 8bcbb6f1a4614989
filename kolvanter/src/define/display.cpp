// The display presentation (labels and the colour coding of usage
// factors) and the member redesign dialogs of the Define menu.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ds/settings/setlb.h"
#include "kolvanter/src/access/access.h"
#include "kolvanter/src/define/rows.h"
#include "kolvanter/src/session/kvmred.h"
#include "skizra/src/skizra.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "lorvix/cbk/store.h"

namespace kolvanter::define {
namespace {

using session::kvmred;

constexpr Alt kLabel[] = {{"OFF", 0, "Off"}, {"ON", 1, "On"}};
constexpr Alt kCaseName[] = {{"OFF", 0, "Off"}, {"ON", 1, "On"}, {"SPLIT", 2, "Split"}};
constexpr Alt kSwitch[] = {{"OFF", 0}, {"ON", 1}};
constexpr Alt kLegend[] = {{"UPPER LEFT", 1}, {"LOWER LEFT", 2}, {"LOWER RIGHT", 3}};
constexpr Menu kLabelMenu = LastElse(kLabel);
constexpr Menu kCaseNameMenu = LastElse(kCaseName);
constexpr Menu kSwitchMenu = LastElse(kSwitch);
constexpr Menu kLegendMenu = LastElse(kLegend);

constexpr Row kLabels[] = {Option("TnsLab", "TENSION LABEL", kLabelMenu),
                           Option("Lc_Nam", "LOADCASE NAME", kCaseNameMenu),
                           Option("LabAlig", "LABEL ALIGNMENT", kSwitchMenu),
                           Option("Col_Cod", "COLOR CODING", kSwitchMenu)};
constexpr Row kCoding[] = {Integer("ColLev", "COLCOD NOFLEV"), Real("ColWid", "CCLINE WIDTH"),
                           Option("Shw_Val", "COLCOD VALUE", kSwitchMenu),
                           Option("Legend", "COLCOD LEGEND", kLegendMenu)};

// The colour levels with a limit, and the twelve colours in menu order
// (the number of a colour ends the ident of the limit field under it).
struct Level {
  std::string_view ident, prefix, colour, limit;
};
constexpr Level kLevels[] = {
    {"FirLev", "FirLim", "COLOR ONE", "CCLIM ONE"},     {"SecLev", "SecLim", "COLOR TWO", "CCLIM TWO"},
    {"ThrLev", "ThrLim", "COLOR THREE", "CCLIM THREE"}, {"FouLev", "FouLim", "COLOR FOUR", "CCLIM FOUR"},
    {"FivLev", "FivLim", "COLOR FIVE", "CCLIM FIVE"},   {"SixLev", "SixLim", "COLOR SIX", "CCLIM SIX"},
    {"SevLev", "SevLim", "COLOR SEVEN", "CCLIM SEVEN"}, {"EigLev", "EigLim", "COLOR EIGHT", "CCLIM EIGHT"}};
constexpr std::string_view kColours[] = {"RED",  "ORANGE",  "YELLOW",          "GREEN",
                                         "CYAN", "MAGENTA", "VIOLET",          "BLUE",
                                         "ANTI-BACKGROUND", "ABSINTHE", "REDDISH-BROWN",
                                         "DARK-GREEN"};
constexpr int kColourCount = 12;

std::string LimitIdent(const Level& l, int colour) { return std::string(l.prefix) + std::to_string(colour); }

// The number (1 to 12) of a colour; 0 when it is not one of them.
int ColourNumber(std::string_view colour) {
  const std::string_view c = strlib::Trimmed(colour);
  for (int k = 0; k < kColourCount; ++k)
    if (kColours[k] == c) return k + 1;
  return 0;
}

// One colour level as accepted: its colour and limit, the stored ones
// where a field holds no value.
struct Accepted {
  strlib::FText<30> colour;
  float limit = 0.0f;
};

}  // namespace

void DisplayFill(int& status) {
  FillRows(kLabels, status);
  for (const Level& l : kLevels) {
    strlib::FText<30> colour;
    setlb::DAGETC(l.colour, colour.span());
    lorvix::XSPTXT(l.ident, colour.view(), status);
    float limit = 0.0f;
    setlb::DAGERC(l.limit, limit);
    for (int k = 1; k <= kColourCount; ++k) lorvix::XSPREA(LimitIdent(l, k), limit, status);
  }
  strlib::FText<30> nine;
  setlb::DAGETC("COLOR NINE", nine.span());
  lorvix::XSPTXT("NinLev", nine.view(), status);
  FillRows(kCoding, status);
}

// Every field is read and checked before anything is written, so that a
// refused dialog leaves the limits in descending order as they were.
void DisplayAccept(int& status) {
  std::vector<Got> labels;
  for (const Row& r : kLabels) {
    labels.push_back(GetRow(r));
    status = labels.back().status;
    if (status < 0) return;
  }
  std::array<Accepted, std::size(kLevels)> levels;
  float previous = 0.0f;
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const Level& l = kLevels[i];
    Accepted& a = levels[i];
    setlb::DAGETC(l.colour, a.colour.span());
    setlb::DAGERC(l.limit, a.limit);
    strlib::FText<30> chosen;
    lorvix::XSGALT(l.ident, chosen.span(), status);
    if (status < 0) return;
    if (status == 0) a.colour.assign(chosen.view());
    const int colour = ColourNumber(a.colour.view());
    if (colour == 0) {
      notika::MSGPUT(std::string("Unknown color: ").append(a.colour.trimmed()));
      notika::MSGUSE(1);
      status = 1;
      return;
    }
    float limit = 0.0f;
    lorvix::XSGREA(LimitIdent(l, colour), limit, status);
    if (status < 0) return;
    if (status == 0) a.limit = limit;
    if (i > 0 && a.limit > previous) {
      notika::MSGPUT("Limit values must be in descending order");
      notika::MSGUSE(1);
      status = 1;
      return;
    }
    previous = a.limit;
  }
  strlib::FText<30> nine;
  lorvix::XSGALT("NinLev", nine.span(), status);
  if (status < 0) return;
  const bool nineGot = status == 0;
  std::vector<Got> coding;
  for (const Row& r : kCoding) {
    coding.push_back(GetRow(r));
    status = coding.back().status;
    if (status < 0) return;
  }

  for (std::size_t i = 0; i < labels.size(); ++i) {
    PutRow(kLabels[i], labels[i]);
    // The drawing library aligns its labels as the setting says, at once.
    if (kLabels[i].key == "LABEL ALIGNMENT" && labels[i].any) skizra::SZSLAL(labels[i].integer);
  }
  for (std::size_t i = 0; i < levels.size(); ++i) {
    setlb::DACHTC(kLevels[i].colour, levels[i].colour.view());
    setlb::DACHRC(kLevels[i].limit, levels[i].limit);
  }
  if (nineGot) setlb::DACHTC("COLOR NINE", nine.view());
  for (std::size_t i = 0; i < coding.size(); ++i) PutRow(kCoding[i], coding[i]);
}

// ---- member redesign ----------------------------------------------------------------
namespace {

constexpr Alt kOffZero[] = {{"Off", 0}, {"On", 1}};
// "Assign Section" is kept inverted: the setting says whether the member's
// own sections are put back after the redesign.
constexpr Alt kRestore[] = {{"Off", 1}, {"On", 0}};
constexpr Menu kOffZeroMenu = LastElse(kOffZero);
constexpr Menu kRestoreMenu{kRestore, 0, 0, "Off"};

constexpr Row kOptions[] = {Option("RedMod", "MEMBER REDESIGN", kOffZeroMenu),
                            Option("LocTyp", "MEMBER RED STYP", kOffZeroMenu),
                            Option("AssSec", "MEMBER RED RESTORE", kRestoreMenu),
                            Option("AllOpt", "MEMBER RED OPTIMIZE", kOffZeroMenu),
                            Real("TarUF", "MEMBER RED TARGET")};
constexpr std::size_t kTarget = 4;

constexpr std::int32_t kMaxCandidates = session::kMaxCandidateSections;

}  // namespace

void RedesignOptionsFill(int& status) { FillRows(kOptions, status); }

void RedesignOptionsAccept(int& status) {
  for (std::size_t i = 0; i < std::size(kOptions); ++i) {
    const Got g = GetRow(kOptions[i]);
    status = g.status;
    if (status < 0) return;
    PutRow(kOptions[i], g);
    if (i == kTarget && g.any) kvmred.targuf = g.real;
  }
}

// The candidates are shown as far as their names are known: the names
// live only in the running program, so after a restart the list is
// empty (and its count 0) until it is accepted again, and no blank name
// can reach a member.
void RedesignSectionsFill(int& status) {
  std::int32_t n = 0;
  setlb::DAGEIC("MEMBER RED ANTSEC", n);
  if (n <= 0) return;
  std::int32_t known = 0;
  while (known < std::min(n, kMaxCandidates) &&
         !kvmred.cansec[static_cast<std::size_t>(known)].trimmed().empty())
    ++known;
  kvmred.ncand = known;
  if (known == 0) return;
  std::string texts;
  for (std::int32_t k = 0; k < known; ++k) {
    strlib::FText<8> name(kvmred.cansec[static_cast<std::size_t>(k)].view());
    access::ADJLFT(name.span());
    texts.append(name.view());
  }
  int nstored = 0;
  lorvix::XSPTVC("MSecTab", texts, 8, known, nstored, status);
}

void RedesignSectionsAccept(int& status) {
  std::string texts(static_cast<std::size_t>(kMaxCandidates) * 8, ' ');
  std::int32_t c = 0;
  access::GTVTXR("MSecTab", texts, 8, kMaxCandidates, c, status);
  if (status < 0) return;
  if (c > kMaxCandidates) {
    notika::MSGPUT("Maximum allowed number of sections is $$$$.");
    notika::MSGFIN(kMaxCandidates);
    notika::MSGUSE(1);
    status = 1;
    return;
  }
  c = std::max(c, 0);
  std::vector<std::string> names;
  for (std::int32_t k = 0; k < c; ++k) {
    names.push_back(strlib::Upper(std::string_view(texts).substr(static_cast<std::size_t>(k) * 8, 8)));
    std::int32_t idir = 0, iadr = -1, ires = 0;
    access::KGCADR("SEC", names.back(), idir, iadr, ires);
    if (ires >= 0) continue;
    notika::MSGPUT(ires == -1 ? "Section $$$$$$$$ has been deleted." : "Section $$$$$$$$ does not exist.");
    notika::MSGFTX(names.back());
    notika::MSGUSE(1);
    status = 1;
    return;
  }
  for (std::int32_t k = 0; k < kMaxCandidates; ++k)
    kvmred.cansec[static_cast<std::size_t>(k)].assign(k < c ? std::string_view(names[static_cast<std::size_t>(k)]) : "");
  kvmred.ncand = c;
  setlb::DACHIC("MEMBER RED ANTSEC", c);
}

}  // namespace kolvanter::define
