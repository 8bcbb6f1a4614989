// The dialogs of the "Set Graph" submenu: the three axes, pie charts, line
// and marker options, histograms.
#include <array>
#include <string>
#include <vector>

#include "ds/settings/dadialog.h"
#include "ds/settings/dastate.h"
#include "ds/settings/setlb.h"
#include "startup/text/txtfix.h"
#include "lorvix/cbk/store.h"

namespace setlb {

namespace {

// Used with shift 1, so "Free" is stored as 0 and "Fixed" as 1. AxisDialog tests the position,
// where "Fixed" is 2.
constexpr std::string_view kLimits[] = {"Free", "Fixed"};
constexpr std::string_view kSpacing[] = {"Linear", "Logarithmic"};
constexpr std::string_view kTitleKinds[] = {"Default", "Specified"};
constexpr std::string_view kFormats[] = {"General", "Integer", "Fixed", "Exponential"};
// Shared by pie charts and histograms with shift 2: "Hollow" is stored as -1, "Solid" as 0 and
// "Hatched" as 1.
constexpr std::string_view kFillings[] = {"Hollow", "Solid", "Hatched"};
constexpr std::string_view kExploded[] = {"Off", "Segment Name"};
constexpr std::string_view kLabelVis[] = {"Hide", "Show"};
constexpr std::string_view kLabelOri[] = {"Horizontal", "Rotated"};
constexpr std::string_view kLabelVal[] = {"Off", "On"};
constexpr std::string_view kLabelPos[] = {"Outside", "Automatic", "Inside"};
// Stored as position minus 2, from -1 for "Default" to 5 for "Dash Dot". LineAccept does this
// itself, as the value goes into an array element.
constexpr std::string_view kLineTypes[] = {"Default", "Blank",  "Solid",   "End Point",
                                           "Dotted",  "Dashed", "Dash Dot"};
constexpr std::string_view kMarkerTypes[] = {"Default", "Delta",  "Nabla",   "Plus",
                                             "Cross",   "Square", "Diamond", "Star"};

// A double item stored, and on success its value rounded to single
// precision in the real setting of the same key.
std::int32_t StoreDoubleAndReal(std::string_view ident, std::string_view key) {
  double v = 0.0;
  std::int32_t st = 0;
  DAGDBL(ident, key, v, st);
  // A missing, empty or unreadable field leaves both settings alone, so the real value does not
  // drift from the double one. The status -1 is passed on, and callers test for 1 or more.
  if (st == 0) DACHRC(key, static_cast<float>(v));
  return st;
}

// Filled by position in DACSGX, DACSGY and DACSGZ. All members have the same type, so a swapped
// pair would compile and use the wrong field or key.
struct Axis {
  std::string_view routine, upd, acc, minIdent, maxIdent;
  std::string_view limit, min, max, spacing, title, format;  // keys
};

void AxisDialog(const Axis& a, std::string_view action, int& status) {
  status = 0;
  const DialogItem limit = {"Limit", a.limit, ItemKind::Choice, kLimits, 1};
  const DialogItem spacing = {"Spac", a.spacing, ItemKind::Choice, kSpacing, 0};
  // Shares its key with the title below: the kind is kept as an integer setting and the title as a
  // text setting under the same name.
  const DialogItem titleKind = {"TitTyp", a.title, ItemKind::Choice, kTitleKinds, 0};
  const DialogItem title = {"Title", a.title, ItemKind::Text};
  const DialogItem format = {"Format", a.format, ItemKind::Choice, kFormats, 1};
  if (action == a.upd) {
    // Both limits and the title are shown even when "Free" or "Default" is set; the accept branch
    // is the one that skips them.
    const DialogItem items[] = {limit,
                                {a.minIdent, a.min, ItemKind::Double},
                                {a.maxIdent, a.max, ItemKind::Double},
                                spacing,
                                titleKind,
                                title,
                                format};
    status = ShowItems(items);
    return;
  }
  if (action != a.acc) {
    IllegalAction(a.routine, action);
    return;
  }
  // CHOSEN is used for two choices in turn, and a missing field does not reset it. Each test of it
  // must therefore go with the status of the same StoreItem call.
  std::int32_t chosen = 0;
  std::int32_t st = StoreItem(limit, chosen);
  if (st >= 1) {
    status = 1;
    return;
  }
  // The limits count only when they are fixed.
  if (st == 0 && chosen == 2) {
    // With "Free" chosen, or without a "Limit" field, the stored minimum and maximum stay as they
    // were.
    if (StoreDoubleAndReal(a.minIdent, a.min) >= 1 || StoreDoubleAndReal(a.maxIdent, a.max) >= 1) {
      status = 1;
      return;
    }
  }
  std::int32_t unused = 0;
  if (StoreItem(spacing, unused) >= 1) {
    status = 1;
    return;
  }
  st = StoreItem(titleKind, chosen);
  if (st >= 1) {
    status = 1;
    return;
  }
  // Without the status test, a 2 left over from "Fixed" would store the title although the dialog
  // has no "TitTyp" field. A "Default" title keeps the old text in the setting.
  if (st == 0 && chosen == 2 && StoreItem(title, unused) >= 1) {
    status = 1;
    return;
  }
  if (StoreItem(format, unused) >= 1) status = 1;
}

}  // namespace

void DACSGX(std::string_view action, int& status) {
  // The three axes differ in their names and keys alone; a change in behaviour belongs in
  // AxisDialog.
  AxisDialog({"DACSGX", "Set+Gra+Xax+Upd", "Set+Gra+Xax+Acc", "Xmin", "Xmax", "GRA X FIX/FR",
              "GRA X MIN", "GRA X MAX", "GRA X LOGLIN", "GRA X TITLE", "GRA X DEC-FO"},
             action, status);
}

void DACSGY(std::string_view action, int& status) {
  AxisDialog({"DACSGY", "Set+Gra+Yax+Upd", "Set+Gra+Yax+Acc", "Ymin", "Ymax", "GRA Y FIX/FR",
              "GRA Y MIN", "GRA Y MAX", "GRA Y LOGLIN", "GRA Y TITLE", "GRA Y DEC-FO"},
             action, status);
}

void DACSGZ(std::string_view action, int& status) {
  AxisDialog({"DACSGZ", "Set+Gra+Zax+Upd", "Set+Gra+Zax+Acc", "Zmin", "Zmax", "GRA Z FIX/FR",
              "GRA Z MIN", "GRA Z MAX", "GRA Z LOGLIN", "GRA Z TITLE", "GRA Z DEC-FO"},
             action, status);
}

void DACSGP(std::string_view action, int& status) {
  status = 0;
  static const DialogItem kFill = {"Fill", "GRA PIE FILL", ItemKind::Choice, kFillings, 2};
  static const DialogItem kExpl = {"Expl", "GRA PIE EXPL", ItemKind::Choice, kExploded, 0};
  // The segment name and number use one key, as a text and as an integer setting. Both are shown,
  // and accepting writes the name.
  static const DialogItem kSegName = {"SegNam", "GRA PIE SEGM", ItemKind::Text};
  static const DialogItem kSegNum = {"SegNum", "GRA PIE SEGM", ItemKind::Integer};
  static const DialogItem kLabels[] = {
      {"LabVis", "GRA PIE LAB VIS", ItemKind::Choice, kLabelVis, 0},
      {"LabOri", "GRA PIE LAB ORI", ItemKind::Choice, kLabelOri, 0},
      {"LabVal", "GRA PIE LAB VAL", ItemKind::Choice, kLabelVal, 0},
      {"LabPos", "GRA PIE LAB POS", ItemKind::Choice, kLabelPos, 0},
  };
  if (action == "Set+Gra+Pie+Upd") {
    const DialogItem head[] = {kFill, kExpl, kSegName, kSegNum};
    status = ShowItems(head) != 0 || ShowItems(kLabels) != 0 ? 1 : 0;
    return;
  }
  if (action != "Set+Gra+Pie+Acc") {
    IllegalAction("DACSGP", action);
    return;
  }
  std::int32_t chosen = 0;
  if (StoreItem(kFill, chosen) >= 1) {
    status = 1;
    return;
  }
  const std::int32_t st = StoreItem(kExpl, chosen);
  if (st >= 1) {
    status = 1;
    return;
  }
  std::int32_t unused = 0;
  // The name is stored when "Segment Name", position 2, was really chosen in this dialog. The
  // status test matters because CHOSEN may still hold the 2 of "Solid" from the filling.
  if (st == 0 && chosen == 2 && StoreItem(kSegName, unused) >= 1) {
    status = 1;
    return;
  }
  status = StoreItems(kLabels);
}

void DACSGH(std::string_view action, int& status) {
  status = 0;
  static const DialogItem kItems[] = {
      {"Col", "GRA HIS COLU", ItemKind::Integer},
      {"Fill", "GRA HIS FILL", ItemKind::Choice, kFillings, 2},
  };
  if (action == "Set+Gra+His+Upd") status = ShowItems(kItems);
  else if (action == "Set+Gra+His+Acc") status = StoreItems(kItems);
  else IllegalAction("DACSGH", action);
}

namespace {

// The position of an item's selected alternative in a list; 0 when the read
// fails or the text is not a unique abbreviation.
int ChosenPosition(std::string_view ident, std::span<const std::string_view> list) {
  // Nine characters hold the longest entry of the two lists, "End Point". A longer entry would
  // need a wider buffer here and wider padding in LineUpdate.
  std::array<char, 9> text;
  text.fill(' ');
  int istat = 0;
  lorvix::XSGALT(ident, text, istat);
  if (istat != 0) return 0;
  const int k = strlib::TXTKEY(std::string_view(text.data(), text.size()), list,
                               static_cast<int>(list.size()));
  return k > 0 ? k : 0;
}

int LineUpdate() {
  // The line numbers and types shown are those of the last acceptance, kept in the shared area,
  // not read back from the setting arrays.
  SetlbArea& a = setlbArea;
  static const DialogItem kHead[] = {{"Marker", "GRA LIN MARK", ItemKind::Logical},
                                     {"MSiz", "GRA LIN M-SI", ItemKind::Double}};
  if (ShowItems(kHead) != 0) return 1;
  int istat = 0;
  if (DialogHas("LLiNo")) {
    lorvix::XSPINT("LLiNo", a.lineNo, istat);
    if (istat != 0) return 1;
  }
  if (DialogHas("LType")) {
    // LINETYPE is a position from 1 to 7, not the stored code, and is used as an index without a
    // test. Whatever sets it must keep that range; the same holds for MARKTYPE with 1 to 8.
    std::string entry(kLineTypes[static_cast<std::size_t>(a.lineType - 1)]);
    entry.resize(9, ' ');
    lorvix::XSPTXA("LType", entry, istat);
    if (istat != 0) return 1;
  }
  if (DialogHas("MLiNo")) {
    lorvix::XSPINT("MLiNo", a.markNo, istat);
    if (istat != 0) return 1;
  }
  if (DialogHas("MType")) {
    std::string entry(kMarkerTypes[static_cast<std::size_t>(a.markType - 1)]);
    entry.resize(9, ' ');
    lorvix::XSPTXA("MType", entry, istat);
    if (istat != 0) return 1;
  }
  return 0;
}

// One element of a line or marker array at line number K.  An element
// beyond the stored ones is reached through "Default" (-1) entries, so that
// it lands at its own line; a number below 1 is refused.
int StoreElement(std::string_view key, std::int32_t k, std::int32_t value) {
  if (k < 1) return 1;
  std::int32_t n = 0, st = 0;
  std::int32_t dummy = 0;
  // Asked with room for 0 elements, so the call delivers no values and just tells through ST how
  // many exist.
  setlb::DAGEIA(key, 0, 1, n, std::span(&dummy, 1), st);
  // st holds the number of stored elements beyond nmax 0.
  const std::int32_t stored = st > 0 ? st : 0;
  if (k > stored + 1) {
    const std::vector<std::int32_t> pad(static_cast<std::size_t>(k - 1 - stored), -1);
    DACHIA(key, static_cast<std::int32_t>(pad.size()), pad, 0, st);
  }
  DACHIA(key, 1, std::span(&value, 1), k, st);
  return 0;
}

int LineAccept() {
  SetlbArea& a = setlbArea;
  std::int32_t unused = 0;
  if (StoreItem({"Marker", "GRA LIN MARK", ItemKind::Logical}, unused) >= 1) return 1;
  if (StoreDoubleAndReal("MSiz", "GRA LIN M-SI") >= 1) return 1;
  if (DialogHas("LLiNo")) {
    int istat = 0;
    // Read straight into the shared area before the type, because the type is stored at this line
    // number. Without the field, the number from the last acceptance is used.
    lorvix::XSGINT("LLiNo", a.lineNo, istat);
    if (istat != 0) return 1;
  }
  if (DialogHas("LType")) {
    const int k = ChosenPosition("LType", kLineTypes);
    if (k == 0) return 1;
    // The area keeps the position for LineUpdate, while the setting gets the code: "Solid" is
    // position 3 and is stored as 1.
    a.lineType = k;
    if (StoreElement("GRA LIN L-TY", a.lineNo, k - 2) != 0) return 1;
  }
  if (DialogHas("MLiNo")) {
    int istat = 0;
    lorvix::XSGINT("MLiNo", a.markNo, istat);
    if (istat != 0) return 1;
  }
  if (DialogHas("MType")) {
    const int k = ChosenPosition("MType", kMarkerTypes);
    if (k == 0) return 1;
    a.markType = k;
    // "Default" becomes -1, positions 2 to 7 become 1 to 6, and "Star" at position 8 stays 8. Code
    // 7 is skipped, so a plain subtraction would not do.
    if (StoreElement("GRA LIN M-TY", a.markNo, k == 1 ? -1 : k == 8 ? 8 : k - 1) != 0) return 1;
  }
  return 0;
}

}  // namespace

void DACSGL(std::string_view action, int& status) {
  status = 0;
  if (action == "Set+Gra+LOp+Upd") status = LineUpdate();
  else if (action == "Set+Gra+LOp+Acc") status = LineAccept();
  else IllegalAction("DACSGL", action);
}

}  // namespace setlb
