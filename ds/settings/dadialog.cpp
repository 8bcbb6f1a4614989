// The "Set" menu callback DACSET, its dispatch, and the Display, Drawing,
// Plot, Print, Title and Company Name dialogs.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "ds/settings/dadialog.h"
#include "ds/settings/dastate.h"
#include "ds/settings/setlb.h"
#include "startup/msg/notika.h"
#include "startup/print/zentax.h"
#include "startup/registry/invoka.h"
#include "startup/text/ftext.h"
#include "startup/text/txtfix.h"
#include "lorvix/cbk/store.h"
#include "lorvix/start/lorvix.h"

namespace setlb {

// ---- the items --------------------------------------------------------------------

bool DialogHas(std::string_view ident) { return (lorvix::XSTEST("IDENT", ident) & 1) != 0; }

// The status -1 of a missing field is passed on as it is; ShowItems goes on after it, so one item
// list can serve dialogs that lack some of the fields.
std::int32_t ShowItem(const DialogItem& item) {
  std::int32_t st = 0;
  switch (item.kind) {
    case ItemKind::Logical: DAPLOG(item.ident, item.key, st); break;
    case ItemKind::Integer: DAPINT(item.ident, item.key, st); break;
    case ItemKind::Real: DAPREA(item.ident, item.key, st); break;
    case ItemKind::Double: DAPDBL(item.ident, item.key, st); break;
    case ItemKind::Text: DAPTXT(item.ident, item.key, st); break;
    case ItemKind::Choice:
      DAPALT(item.ident, item.key, item.shift, static_cast<std::int32_t>(item.alts.size()),
             item.alts, st);
      break;
  }
  return st;
}

// INDEX is written for a Choice alone, and then just when the field exists and was read. Callers
// must set it beforehand and look at the status before they rely on it.
std::int32_t StoreItem(const DialogItem& item, std::int32_t& index) {
  std::int32_t st = 0;
  switch (item.kind) {
    case ItemKind::Logical: {
      strlib::Logical l = 0;
      DAGLOG(item.ident, item.key, l, st);
      break;
    }
    case ItemKind::Integer: {
      std::int32_t v = 0;
      DAGINT(item.ident, item.key, v, st);
      break;
    }
    case ItemKind::Real: {
      float v = 0.0f;
      DAGREA(item.ident, item.key, v, st);
      break;
    }
    case ItemKind::Double: {
      double v = 0.0;
      DAGDBL(item.ident, item.key, v, st);
      break;
    }
    case ItemKind::Text: {
      // Needs no initial value, because DAGTXT blanks the whole array before it looks for the
      // field.
      std::array<char, kTextLen> v;
      DAGTXT(item.ident, item.key, v, st);
      break;
    }
    case ItemKind::Choice:
      DAGALT(item.ident, item.key, item.shift, static_cast<std::int32_t>(item.alts.size()),
             item.alts, index, st);
      break;
  }
  return st;
}

std::int32_t ShowItems(std::span<const DialogItem> items) {
  for (const DialogItem& i : items)
    if (ShowItem(i) >= 1) return 1;
  return 0;
}

// Nothing is rolled back: when the third item fails, the first two settings keep their new values
// and the later ones their old values.
std::int32_t StoreItems(std::span<const DialogItem> items) {
  for (const DialogItem& i : items) {
    std::int32_t index = 0;
    if (StoreItem(i, index) >= 1) return 1;
  }
  return 0;
}

// Reports without touching a status. The dialog callbacks keep the 0 they set on entry, while
// DACSET sets 1 itself after the call.
void IllegalAction(std::string_view routine, std::string_view action) {
  notika::MSGPUT("Callback to S/R " + std::string(routine) + " is illegal. Action code:");
  notika::MSGPUT(action);
  notika::MSGUSE(5);
}

namespace {

// ---- lists of alternatives -----------------------------------------------------------

constexpr std::string_view kDisplayDest[] = {"Screen", "File"};
// The order of each list is part of the stored data, because a setting holds position minus shift.
// With shift 1, "Hardware" is 0 and "Software" 1; reordering would change what existing settings
// mean.
constexpr std::string_view kCharTypes[] = {"Hardware", "Software"};
constexpr std::string_view kFontTypes[] = {"Simple", "Grotesque", "Roman Normal", "Roman Italic",
                                           "Roman Bold"};
constexpr std::string_view kFontSize[] = {"Absolute", "Relative"};
constexpr std::string_view kPageSizes[] = {"A1", "A2", "A3", "A4", "A5"};
constexpr std::string_view kPrintDest[] = {"Screen", "File", "Csv File"};
constexpr std::string_view kPrintOrient[] = {"Landscape", "Portrait", "WideAndLong"};

// ---- device lists -------------------------------------------------------------------

struct DeviceList {
  // One block of cells, each LEN characters wide and blank padded, without terminators. Cell k
  // belongs to codes[k].
  std::vector<char> names;
  std::vector<std::int32_t> codes;
  std::int32_t n = 0;
  std::int32_t status = 0;
  std::int32_t len = 20;
  // K counts from 0. The view points into NAMES and keeps the padding, so it must not outlive this
  // object or a change of its vector.
  std::string_view Name(std::int32_t k) const {
    return std::string_view(names.data() + static_cast<std::size_t>(k) * static_cast<std::size_t>(len),
                            static_cast<std::size_t>(len));
  }
};

// Both buffers get their full size for NMAX devices before the call, as Devcat fills them in
// place. The caller must test the status before using the list.
DeviceList FetchDevices(std::string_view request, std::int32_t nmax) {
  DeviceList d;
  d.names.assign(static_cast<std::size_t>(nmax) * static_cast<std::size_t>(d.len), ' ');
  d.codes.assign(static_cast<std::size_t>(nmax), 0);
  Devcat(request, d.names, d.len, d.codes, nmax, d.n, d.status);
  return d;
}

// The name of the device in a setting, into the item.
std::int32_t ShowDevice(std::string_view ident, std::string_view key) {
  // A missing item gives 0 here, not -1 as in the bridges, so callers can test the result against
  // 0.
  if (!DialogHas(ident)) return 0;
  // The item holds 20 characters of the name.
  const std::string name = DeviceNameOf(key).substr(0, 20);
  int istat = 0;
  lorvix::XSPTXT(ident, name, istat);
  return istat == 0 ? 0 : 1;
}

// Fill the item's list from the catalogue; report a truncated list.
std::int32_t FillDevices(std::string_view ident, std::string_view request, std::int32_t nmax,
                         std::string_view availText, std::string_view doneText) {
  DeviceList d = FetchDevices(request, nmax);
  if (d.status < 0) return 1;
  int nstored = 0, istat = 0;
  // Just the filled cells are passed: three devices give 60 characters out of the larger block.
  lorvix::XSPTVC(ident, std::string_view(d.names.data(), static_cast<std::size_t>(d.n) * 20), 20,
                 d.n, nstored, istat);
  // A list cut short is reported with both counts, yet the result stays 0, so the dialog goes on
  // with the names that were transferred.
  if (istat == -3) {
    notika::MSGPUT(availText);
    notika::MSGPUT(doneText);
    notika::MSGFIN(d.n);
    notika::MSGFIN(nstored);
    notika::MSGUSE(2);
  }
  return 0;
}

// The device named in the item becomes the setting and the catalogue's
// current device.
std::int32_t StoreDevice(std::string_view ident, std::string_view key, std::string_view request,
                         std::string_view deflt, std::int32_t nmax, std::size_t textLen) {
  if (!DialogHas(ident)) return 0;
  std::vector<char> text(textLen, ' ');
  int istat = 0;
  lorvix::XSGTXT(ident, text, istat);
  if (istat != 0) return 1;
  DeviceList d = FetchDevices(request, nmax);
  if (d.status < 0) return 1;
  // The table holds views into D, which therefore has to stay alive and unchanged until the lookup
  // is done.
  std::vector<std::string_view> table;
  for (std::int32_t k = 0; k < d.n; ++k) table.push_back(d.Name(k));
  const int i = strlib::TXTKEY(std::string_view(text.data(), text.size()), table,
                               static_cast<int>(table.size()));
  // The lookup counts from 1 and the codes from 0, hence the step back by one below. Text that
  // matches no device returns before the setting is changed.
  if (i <= 0) return 1;
  const std::int32_t code = d.codes[static_cast<std::size_t>(i - 1)];
  DACHIC(key, code);
  std::array<char, 20> name;
  std::array<std::int32_t, 1> idev = {code};
  std::int32_t n = 0, st = 0;
  Devcat(deflt, name, 20, idev, 1, n, st);
  return 0;
}

// ---- the dialogs -----------------------------------------------------------------------

void DACSDI(std::string_view action, int& status) {
  status = 0;
  // The device field is no DialogItem, since its choices come from the catalogue at run time. The
  // items are split around it so that the fields are still handled in the order head, device,
  // tail.
  static const DialogItem kHead[] = {
      {"Colour", "DISP COLOUR", ItemKind::Logical},
      {"Dest", "DISP DESTINA", ItemKind::Choice, kDisplayDest, 0},
  };
  static const DialogItem kTail[] = {
      {"Left", "DISP WI LEFT", ItemKind::Integer},
      {"Right", "DISP WI RIGH", ItemKind::Integer},
      {"Bottom", "DISP WI BOTT", ItemKind::Integer},
      {"Top", "DISP WI TOP", ItemKind::Integer},
  };
  if (action == "Set+Dis+Upd") {
    if (ShowItems(kHead) != 0 || ShowDevice("Devic", "DISP DEVICE") != 0 ||
        ShowItems(kTail) != 0)
      status = 1;
    return;
  }
  if (action == "Set+Dis+Dev+Fil") {
    // The limit of 50 is the same as in the accept branch below, so a name offered in the list is
    // looked up among the same number of devices.
    status = FillDevices("Devic", "DISPLAY-LIST", 50, "No. of screen devices available is  : $$$$$",
                         "No. of screen devices transferred is: $$$$$");
    return;
  }
  if (action == "Set+Dis+Acc") {
    // The chain stops at the first failure. A wrong device name thus leaves the window limits
    // unstored, although colour and destination have already been changed.
    if (StoreItems(kHead) != 0 ||
        StoreDevice("Devic", "DISP DEVICE", "DISPLAY-LIST", "DISPLAY-DEFAULT", 50, 20) != 0 ||
        StoreItems(kTail) != 0)
      status = 1;
    return;
  }
  IllegalAction("DACSDI", action);
}

void DACSDR(std::string_view action, int& status) {
  status = 0;
  // The accept branch addresses these entries by number: 0 to 3 are stored together, 4 is the size
  // mode, 5 and 6 are the two sizes. Inserting or moving an entry means changing those numbers
  // too.
  static const DialogItem kItems[] = {
      {"Grid", "DRAW GRID", ItemKind::Logical},
      {"Frame", "DRAW FRAME", ItemKind::Logical},
      {"Char", "DRAW CHARACT", ItemKind::Choice, kCharTypes, 1},
      {"Font", "DRAW FONT", ItemKind::Choice, kFontTypes, 1},
      {"Size", "DRAW FONT SZ", ItemKind::Choice, kFontSize, 0},
      {"Smm", "DRAW FONT MM", ItemKind::Real},
      {"Sfa", "DRAW FONT FA", ItemKind::Real},
  };
  if (action == "Set+Dra+Upd") {
    status = ShowItems(kItems);
    return;
  }
  if (action == "Set+Dra+Acc") {
    if (StoreItems(std::span(kItems).first(4)) != 0) {
      status = 1;
      return;
    }
    // Stays 0 when the dialog has no "Size" field, and the choice below then falls on "Sfa".
    // "Absolute" is position 1 and selects "Smm".
    std::int32_t mode = 0;
    if (StoreItem(kItems[4], mode) >= 1) {
      status = 1;
      return;
    }
    // Only the size that the chosen mode uses is stored.
    std::int32_t unused = 0;
    if (StoreItem(mode == 1 ? kItems[5] : kItems[6], unused) >= 1) status = 1;
    return;
  }
  IllegalAction("DACSDR", action);
}

void DACSPL(std::string_view action, int& status) {
  status = 0;
  // Split around the format field for the same reason as in DACSDI: StoreDevice and ShowDevice
  // handle it between the two lists.
  static const DialogItem kHead[] = {{"Colour", "PLOT COLOUR", ItemKind::Logical}};
  static const DialogItem kTail[] = {
      {"Page", "PLOT PAGE-SI", ItemKind::Choice, kPageSizes, 0},
      {"Prfx", "FIL PLO PRFX", ItemKind::Text},
      {"Name", "FIL PLO NAME", ItemKind::Text},
  };
  if (action == "Set+Plo+Upd") {
    if (ShowItems(kHead) != 0 || ShowDevice("Form", "PLOT DEVICE") != 0 || ShowItems(kTail) != 0)
      status = 1;
    return;
  }
  if (action == "Set+Plo+For+Fil") {
    status = FillDevices("Form", "HARDCOPY-LIST", 10, "No. of plot formats available is  : $$$$$",
                         "No. of plot formats transferred is: $$$$$");
    return;
  }
  if (action == "Set+Plo+Acc") {
    if (StoreItems(kHead) != 0 ||
        StoreDevice("Form", "PLOT DEVICE", "HARDCOPY-LIST", "HARDCOPY-DEFAULT", 10, 80) != 0 ||
        StoreItems(kTail) != 0)
      status = 1;
    return;
  }
  IllegalAction("DACSPL", action);
}

void DACSTX(std::string_view action, int& status) {
  status = 0;
  // One callback serves two dialogs, told apart by the action text; DACSET sends both its "Tit"
  // and its "Cmp" actions here.
  static const DialogItem kTitle[] = {
      {"Line1", "TITLE USER 1", ItemKind::Text},
      {"Line2", "TITLE USER 2", ItemKind::Text},
      {"Line3", "TITLE USER 3", ItemKind::Text},
      {"Line4", "TITLE USER 4", ItemKind::Text},
  };
  static const DialogItem kCompany[] = {{"Name", "COMPANY NAME", ItemKind::Text}};
  if (action == "Set+Tit+Upd") status = ShowItems(kTitle);
  else if (action == "Set+Cmp+Upd") status = ShowItems(kCompany);
  else if (action == "Set+Tit+Acc") status = StoreItems(kTitle);
  else if (action == "Set+Cmp+Acc") status = StoreItems(kCompany);
  else IllegalAction("DACSTX", action);
}

// ---- the print dialog -----------------------------------------------------------------

std::string TextSetting(std::string_view key) {
  // The setting is read into a blank buffer and trimmed, so that PrintAccept compares names
  // without their padding.
  std::array<char, kTextLen> t;
  t.fill(' ');
  DAGETC(key, t);
  return std::string(strlib::Trimmed(std::string_view(t.data(), t.size())));
}

// ORIENT is the position in kPrintOrient: 1 gives 131 columns, 3 gives 1310. Position 2 and any
// unexpected value fall back to 79.
int LineWidth(std::int32_t orient) {
  switch (orient) {
    case 1: return 131;
    case 3: return 1310;
    default: return 79;
  }
}

// The kind of the last file destination for which a print file was opened.
std::int32_t& LastFileKind() { return setlbArea.printFileKind; }

int PrintAccept() {
  static const DialogItem kDest = {"Dest", "PRINT DESTIN", ItemKind::Choice, kPrintDest, 0};
  static const DialogItem kPage = {"Page", "PRINT ORIENT", ItemKind::Choice, kPrintOrient, 0};
  static const DialogItem kNline = {"Nline", "PRINT SCR-HE", ItemKind::Integer};
  static const DialogItem kPline = {"Pline", "PRINT PAG-HE", ItemKind::Integer};
  static const DialogItem kNames[] = {{"Prfx", "FIL PRT PRFX", ItemKind::Text},
                                      {"Name", "FIL PRT NAME", ItemKind::Text}};
  // Has to be read before StoreItem below overwrites the setting; afterwards the previous
  // destination could not be told from the new one.
  std::int32_t oldDest = 0;
  DAGEIC("PRINT DESTIN", oldDest);
  // Positions of the choices, the stored values when the dialog lacks them.
  std::int32_t d = 0, o = 0, unused = 0;
  if (StoreItem(kDest, d) >= 1 || StoreItem(kPage, o) >= 1 || StoreItem(kNline, unused) >= 1 ||
      StoreItem(kPline, unused) >= 1)
    return 1;
  // Both lists have shift 0, so the stored value equals the position and can stand in for the
  // missing choice.
  if (!DialogHas("Dest")) DAGEIC("PRINT DESTIN", d);
  if (!DialogHas("Page")) DAGEIC("PRINT ORIENT", o);
  std::int32_t n = 24, p = 60;
  DAGEIC("PRINT SCR-HE", n);
  DAGEIC("PRINT PAG-HE", p);
  // D indexes kDevice and kKind below, so it must be 1 to 3. The four settings above have already
  // been stored when this test fails.
  if (d < 1 || d > 3) return 1;

  static constexpr std::string_view kDevice[] = {"SCREEN", "FILE", "CSVFILE"};
  static constexpr int kKind[] = {1, 0, 2};
  const std::string_view device = kDevice[d - 1];
  int dev = 0, st = 0;
  // With an unchanged destination the kind cannot count as a change below, so just a new prefix or
  // name replaces the file. Going from "File" to "Csv File" leaves 2 here against d = 3 and forces
  // a new file.
  if (d >= 2 && oldDest == d) LastFileKind() = d;
  if (d == 3) {
    std::int32_t unit = 4;
    DAGEIC("FIL PRT UNIT", unit);
    zentax::PTDDEV("CSVFILE", unit, 2, dev, st);
  }
  int screen = 0;
  zentax::PTDDEV("SCREEN", 0, 1, screen, st);
  // The screen gets its page height and line width whatever destination was chosen.
  zentax::PTSDEV(screen, n, LineWidth(o), st);

  // The old names must be fetched before StoreItems replaces them, since they decide below whether
  // the open file can be kept.
  const std::string oldPrefix = TextSetting("FIL PRT PRFX");
  const std::string oldName = TextSetting("FIL PRT NAME");
  if (StoreItems(kNames) != 0) return 1;
  std::int32_t open = 0;
  DAGEIC("FIL PRT STAT", open);

  // Choosing the screen neither closes the print file nor clears "FIL PRT STAT". A later return to
  // the same kind and names can go on with the open file.
  if (d == 1) {
    zentax::PTNDEV("SCREEN", dev, st);
    if (st != 0) return 1;
    DACHIC("PRINT DESTIN", 1);
  } else {
    // Taken from the settings rather than the fields, so the names are also right when the dialog
    // has no such fields.
    const std::string prefix = TextSetting("FIL PRT PRFX");
    const std::string name = TextSetting("FIL PRT NAME");
    // Case is ignored: "Report" and "REPORT" are the same file here and do not cause it to be
    // closed and replaced.
    const bool changed = strlib::Upper(prefix) != strlib::Upper(oldPrefix) ||
                         strlib::Upper(name) != strlib::Upper(oldName) || LastFileKind() != d;
    if (changed) {
      // The old file is closed before the new one is defined. If closing fails, the function ends
      // with the new names stored but the old device number still in "FIL PRT STAT".
      if (open > 0) {
        zentax::PTCLOS(false, open, st);
        if (st != 0) return 1;
        open = 0;
      }
      zentax::PTDFIL(device, prefix, name, st);
      if (st != 0) return 1;
    } else if (open <= 0) {
      // Same names and kind, but no file is open, so the file is defined again without a close.
      zentax::PTDFIL(device, prefix, name, st);
      if (st != 0) return 1;
    }
    zentax::PTNDEV(device, dev, st);
    if (st != 0) return 1;
    // Written after the device was selected without error, because the next acceptance takes a
    // number above 0 as the open file to close.
    DACHIC("FIL PRT STAT", dev);
    DACHIC("PRINT DESTIN", d);
  }
  zentax::PTDDEV(device, 0, kKind[d - 1], dev, st);
  // The page length follows the destination: 100000 for the csv file, the page height setting for
  // a file, the screen height setting for the screen.
  const int length = d == 3 ? 100000 : d == 2 ? p : n;
  zentax::PTSDEV(dev, length, LineWidth(o), st);
  // Recorded at the end, so a failed switch does not count as the last kind opened. The screen
  // leaves the record alone.
  if (d >= 2) LastFileKind() = d;
  return 0;
}

void DACSPR(std::string_view action, int& status) {
  status = 0;
  // Used for showing only. Accepting goes through PrintAccept, which needs the chosen positions
  // and the old names while it stores.
  static const DialogItem kItems[] = {
      {"Dest", "PRINT DESTIN", ItemKind::Choice, kPrintDest, 0},
      {"Page", "PRINT ORIENT", ItemKind::Choice, kPrintOrient, 0},
      {"Pline", "PRINT PAG-HE", ItemKind::Integer},
      {"Nline", "PRINT SCR-HE", ItemKind::Integer},
      {"Prfx", "FIL PRT PRFX", ItemKind::Text},
      {"Name", "FIL PRT NAME", ItemKind::Text},
  };
  if (action == "Set+Pri+Upd") status = ShowItems(kItems);
  else if (action == "Set+Pri+Acc") status = PrintAccept();
  else IllegalAction("DACSPR", action);
}

// Validation values of the entries of a menu from their settings.
int Validate(std::span<const std::pair<std::string_view, std::string_view>> entries) {
  for (const auto& [ident, key] : entries) {
    // A menu without this entry is no failure; the remaining entries still get their values.
    if (!DialogHas(ident)) continue;
    std::int32_t v = 0;
    DAGEIC(key, v);
    int istat = 0;
    lorvix::XSVALD(ident, v, istat);
    if (istat != 0) return 1;
  }
  return 0;
}

}  // namespace

void DACSET(std::string_view action, int& status) {
  status = 0;
  // The action is compared as a whole here and in the dialog callbacks, so trailing blanks would
  // make each comparison fail.
  action = strlib::Trimmed(action);
  static constexpr std::pair<std::string_view, std::string_view> kSet[] = {
      {"CmpNam", "VLD SET CMPNAM"}, {"Disp", "VLD SET DISPLAY"}, {"Draw", "VLD SET DRAWING"},
      {"Graph", "VLD SET GRAPH"},   {"Plot", "VLD SET PLOT"},    {"Print", "VLD SET PRINT"},
      {"Title", "VLD SET TITLE"}};
  static constexpr std::pair<std::string_view, std::string_view> kGraph[] = {
      {"Hist", "VLD SET GRA HIS"},  {"Line", "VLD SET GRA LIN"},  {"Pie", "VLD SET GRA PIE"},
      {"XAxis", "VLD SET GRA X"},   {"YAxis", "VLD SET GRA Y"},   {"ZAxis", "VLD SET GRA Z"}};
  // The two menu updates are matched in full before the routing by part. "Set+Gra+Upd" would
  // otherwise give "Gra+Upd", fit no branch and end as illegal.
  if (action == "Set+Upd") {
    status = Validate(kSet);
    return;
  }
  if (action == "Set+Gra+Upd") {
    status = Validate(kGraph);
    return;
  }
  // Characters 5-7 and 5-11 of the action text.
  const std::string_view t3 = action.size() >= 7 ? action.substr(4, 3) : std::string_view();
  // Shorter texts give an empty view, which matches no branch. "Set+Gra+Xax+Upd" gives "Gra" and
  // "Gra+Xax"; the graph dialogs need the longer part because they share the shorter one.
  const std::string_view t7 = action.size() >= 11 ? action.substr(4, 7) : std::string_view();
  if (t3 == "Dis") return DACSDI(action, status);
  if (t3 == "Dra") return DACSDR(action, status);
  if (t7 == "Gra+His") return DACSGH(action, status);
  if (t7 == "Gra+LOp") return DACSGL(action, status);
  if (t7 == "Gra+Pie") return DACSGP(action, status);
  if (t7 == "Gra+Xax") return DACSGX(action, status);
  if (t7 == "Gra+Yax") return DACSGY(action, status);
  if (t7 == "Gra+Zax") return DACSGZ(action, status);
  if (t3 == "Plo") return DACSPL(action, status);
  if (t3 == "Pri") return DACSPR(action, status);
  if (t3 == "Cmp" || t3 == "Tit") return DACSTX(action, status);
  IllegalAction("DACSET", action);
  status = 1;
}

void DARGCB() {
  // The name given here has to stay the one by which the dialogs call DACSET.
  lorvix::AIRGCB(invoka::kKindFixed, invoka::Callback1{DACSET}, "DACSET");
}

}  // namespace setlb
