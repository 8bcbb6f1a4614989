// The named displays of the drawing library: look-up, creation, clearing,
// selection and the world window, and the state check every public routine
// asks first.
#include <algorithm>
#include <string>

#include "krux/krux.h"
#include "skizra/src/graph.h"
#include "skizra/src/skizra.h"
#include "skizra/src/szdis.h"
#include "skizra/src/szint.h"
#include "startup/msg/notika.h"
#include "startup/text/txtfix.h"

namespace skizra {

namespace internal {

// The match is exact and case-sensitive once outer blanks are gone, so "graph" gives 0. The number
// also picks the slot, at number minus 1, in nxtidx and kDisplayCapacity, so 0 must be turned away
// before either is indexed.
int KindNumber(std::string_view kind) {
  const std::string_view k = strlib::Trimmed(kind);
  if (k == "GRAPH") return 1;
  if (k == "2D") return 2;
  if (k == "3D") return 3;
  return 0;
}

// Inverse of KindNumber: 2 gives "2D", and a number outside 1 to 3 gives an empty text instead of
// reading past the table.
std::string_view KindText(int kind) {
  static constexpr std::array<std::string_view, 3> kTexts = {"GRAPH", "2D", "3D"};
  return kind >= 1 && kind <= 3 ? kTexts[static_cast<std::size_t>(kind - 1)] : std::string_view();
}

// Results of TXTKEY below 1 are folded into 0, so callers need one test for "no match"; a hit is
// the 1-based row of the table.
int Key(std::string_view key, std::span<const std::string_view> table) {
  const int k = strlib::TXTKEY(key, table, static_cast<int>(table.size()));
  return k >= 1 ? k : 0;
}

// The pointer leads to the stored display itself, not a copy, so callers such as SZEDIS change the
// display by writing through it. It is null while nothing is selected.
SzDisplay* Selected() {
  if (szdis.selknd < 1 || szdis.selidx < 1) return nullptr;
  return &Display(szdis.selknd, szdis.selidx);
}

// SZWCTR works on arrays of points, so the single point goes in as three one-element arrays with a
// count of 1.
void SetExtents(std::span<const float, 3> p) {
  std::array<float, 1> x{p[0]}, y{p[1]}, z{p[2]};
  int n = 1;
  SZWCTR("SET", n, x, y, z);
}

}  // namespace internal

namespace {

using internal::KindNumber;
using internal::KindText;

struct StateRow {
  std::string_view name, whenFalse, whenTrue;
};
// The position of a row, counted from 1, is the case number in StateValue: "Drawing 2D" is row 4
// and is answered by case 4. Insert or move a row only together with its case.
constexpr StateRow kStates[] = {
    {"Initialized", "Skizra has not been initialized", "Skizra has already been initialized"},
    {"Drawing", "SZBDRW has not been called", "SZBDRW has already been called"},
    {"Drawing DIS", "A display is not being drawn", "A display is currently being drawn"},
    {"Drawing 2D", "Not drawing in a 2D display", "A 2D display is currently being drawn"},
    {"Drawing 3D", "Not drawing in a 3D display", "A 3D display is currently being drawn"},
    {"Drawing GRA", "Not drawing in a graph display", "A graph display is currently being drawn"},
    {"Selected DIS", "No display is currently selected", "A display is currently selected"},
    {"Selected 2D", "No 2D display is selected", "A 2D display is currently selected"},
    {"Selected 3D", "No 3D display is selected", "A 3D display is currently selected"},
    {"Selected GRA", "No graph display is selected", "A graph display is currently selected"},
    {"Device Init", "No display device has been initialized", "A display device has been initialized"},
    {"Colour Init", "The colour table has not been initialized", "The colour table has been initialized"},
};

bool StateValue(int row) {
  const SzDis& s = szdis;
  switch (row) {
    case 1: return s.initialised;
    // Zero counts as drawing, since a drawing may be open with no display begun in it; the next
    // case asks for a kind above 0 and so for an open display.
    case 2: return s.drwknd >= 0;
    case 3: return s.drwknd > 0;
    case 4: return s.drwknd == 2;
    case 5: return s.drwknd == 3;
    case 6: return s.drwknd == 1;
    case 7: return s.selknd > 0;
    case 8: return s.selknd == 2;
    case 9: return s.selknd == 3;
    case 10: return s.selknd == 1;
    // Whether the device is ready is not kept in szdis, so it has to be asked of SZWDEV.
    case 11: {
      strlib::Logical ready = strlib::kFalse;
      SZWDEV("GETini", ready);
      return strlib::IsTrue(ready);
    }
    // Row 12, "Colour Init", ends up here, and so would a new row added to kStates without a case
    // of its own.
    default: return s.ncol >= 1;
  }
}

// "Cannot select 3D display with name: X" and the like: TEXT, the kind,
// WHAT and the name joined with one blank.
void KindLine(std::string_view text, int kind, std::string_view what, std::string_view name) {
  notika::MSGPUT(text);
  notika::MSGADT(1, KindText(kind));
  notika::MSGADT(1, what);
  notika::MSGADT(1, name);
}

// The look-up of ROUTINE with its messages: true when the display was found.
bool Find(std::string_view routine, std::string_view kind, std::string_view name, int& k, int& n,
          int& status) {
  // SZWFND leaves its status alone on success, so this must start at 0 for the test below to mean
  // "found". The caller's status is likewise written only on failure, and callers set their own
  // success value.
  int st = 0;
  SZWFND(kind, name, k, n, st);
  if (st == 0) return true;
  if (st == 4) {
    notika::MSGPUT("ERROR: " + std::string(routine) + " called with illegal display type:");
    notika::MSGADT(1, kind);
  } else {
    KindLine("There is no", KindNumber(kind), "display with name:", name);
    notika::MSGPUT("Please call SZNDIS before " + std::string(routine) + ".");
  }
  notika::MSGUSE(2);
  status = st;
  return false;
}

// A window holds the lower and upper limit of x, then y, then z. The limits -1 and 1 give centre
// 0, and 0 and 1 give 0.5.
void Middle(const std::array<float, 6>& w, std::array<float, 3>& c) {
  for (std::size_t a = 0; a < 3; ++a) c[a] = 0.5F * (w[2 * a] + w[2 * a + 1]);
}

}  // namespace

// The answer is true when the caller must stop, that is, when the state has the forbidden value.
// With no drawing open, "Drawing" is false: asked with forbidden false the answer is true, asked
// with forbidden true it is false. An unknown state name also answers true, and it is reported
// even when no report was asked for.
strlib::Logical SZWCHK(std::string_view state, strlib::Logical forbidden, strlib::Logical report,
                       std::string_view routine) {
  std::array<std::string_view, std::size(kStates)> names{};
  for (std::size_t i = 0; i < names.size(); ++i) names[i] = kStates[i].name;
  const int row = internal::Key(state, names);
  if (row == 0) {
    notika::MSGPUT("Illegal OPTION used in call to SZWCHK:");
    notika::MSGADT(1, state);
    notika::MSGUSE(2);
    return strlib::kTrue;
  }
  const bool value = StateValue(row);
  if (value != strlib::IsTrue(forbidden)) return strlib::kFalse;
  if (strlib::IsTrue(report)) {
    notika::MSGPUT("Programming error using Skizra");
    if (strlib::UsedLen(routine) > 0) {
      notika::MSGADT(1, "routine:");
      notika::MSGADT(1, routine);
    }
    // Only the forbidden value gets this far, so the text chosen describes the state as it is now.
    const StateRow& r = kStates[static_cast<std::size_t>(row - 1)];
    notika::MSGPUT(value ? r.whenTrue : r.whenFalse);
    notika::MSGUSE(2);
  }
  return strlib::kTrue;
}

// The outputs are written only on a hit, and status only on a failure: 4 for an unknown kind, 2
// for an unknown name. Callers must preset whatever they test afterwards.
void SZWFND(std::string_view kind, std::string_view name, int& kindNumber, int& number, int& status) {
  const int k = KindNumber(kind);
  if (k == 0) {
    status = 4;
    return;
  }
  const std::string_view want = strlib::Trimmed(name);
  // Entry nxtidx is the next free number, so the displays in use run from 1 to one below it.
  for (int n = 1; n < szdis.nxtidx[static_cast<std::size_t>(k - 1)]; ++n) {
    if (Display(k, n).name.trimmed() != want) continue;
    kindNumber = k;
    number = n;
    return;
  }
  status = 2;
}

void SZNDIS(std::string_view kind, std::string_view name, int& status) {
  int k = 0, n = 0, st = 0;
  SZWFND(kind, name, k, n, st);
  if (st == 4) {
    notika::MSGPUT("ERROR: SZNDIS called with illegal display type:");
    notika::MSGADT(1, kind);
    notika::MSGUSE(2);
    status = 4;
    return;
  }
  // The look-up sets k only when it finds a display, and here the usual case is that it did not.
  k = KindNumber(kind);
  if (st == 0) {
    KindLine("Cannot initialize new", k, "display with name:", name);
    notika::MSGPUT("There is another display with the same name.");
    notika::MSGUSE(2);
    status = 6;
    return;
  }
  status = 0;
  int& next = szdis.nxtidx[static_cast<std::size_t>(k - 1)];
  // The number equal to the capacity is still handed out; the call after that finds next one above
  // it and is refused.
  if (next > kDisplayCapacity[static_cast<std::size_t>(k - 1)]) {
    notika::MSGPUT("No more");
    notika::MSGADT(1, KindText(k));
    notika::MSGADT(1, "displays available.");
    notika::MSGADT(1, "Cannot initialize new display.");
    notika::MSGUSE(2);
    status = 1;
    return;
  }
  SzDisplay& d = Display(k, next);
  // The count moves on before SZIDIS is called, because its look-up sees only numbers below nxtidx
  // and would otherwise miss the new display.
  ++next;
  d = SzDisplay{};
  d.name.assign(name);
  // Elements 0, 5, 10 and 15 are the diagonal of the 4 by 4 transformation, which makes it the
  // identity. It must be valid before SZIDIS, which may select the display and load it.
  for (std::size_t i = 0; i < 16; i += 5) d.trn[i] = 1.0F;
  SZIDIS(kind, d.name.view(), status);
}

void SZIDIS(std::string_view kind, std::string_view name, int& status) {
  int k = 0, n = 0;
  if (!Find("SZIDIS", kind, name, k, n, status)) return;
  const bool isSelected = szdis.selknd == k && szdis.selidx == n;
  // While a display is being drawn, only that one may be reset, since it is also the selected one.
  if (szdis.drwknd > 0 && !isSelected) {
    notika::MSGPUT("Programming error using Skizra routine SZIDIS");
    notika::MSGPUT("Cannot initialize a display while it is being");
    notika::MSGADT(1, "drawn");
    notika::MSGUSE(2);
    status = 3;
    return;
  }
  SzDisplay& d = Display(k, n);
  d.vpt = {0.0F, 1.0F, 0.0F, 1.0F};
  const std::array<float, 6> w = k == 1 ? std::array<float, 6>{0.0F, 1.0F, 0.0F, 1.0F, 0.0F, 1.0F}
                                        : std::array<float, 6>{-1.0F, 1.0F, -1.0F, 1.0F, -1.0F, 1.0F};
  // SZSDIS takes the window from tmpwin, so that is the copy the next selection shows.
  d.defwin = d.frmwin = d.tmpwin = w;
  Middle(w, d.cen);
  internal::SetExtents(d.cen);

  // Selection: this display, directly or through SZSDIS; the one selected
  // before comes back at the end.
  const bool noneSelected = szdis.selknd == 0;
  std::string restoreKind, restoreName;
  if (noneSelected || isSelected) {
    szdis.selknd = k;
    szdis.selidx = n;
  } else {
    restoreKind = KindText(szdis.selknd);
    restoreName = std::string(internal::Selected()->name.view());
    int st = 0;
    // SZSDIS first saves the kernel's transformation into the display being left; this has to
    // happen before IDEN below overwrites it.
    SZSDIS(kind, name, st);
  }
  krux::IDEN();
  if (k == 1) SZSPOS(2, std::array<float, 3>{0.0F, 0.0F, 1.0F});
  krux::SAVTRN(d.trn);
  d.chrfac = 1.0F;
  d.font = 0;
  d.lintyp = 1;
  d.filtyp = 1;
  d.edgtyp.fill(1);
  std::array<char, 7> deflt{'D', 'e', 'f', 'a', 'u', 'l', 't'};
  for (std::string_view kindName : {"Text", "Point", "Line", "Polygon-Surface", "Polygon-Edge"}) {
    SZOCOL("PUT", kindName, 0, deflt);
    SZWCIN(kindName, "Default");
  }
  if (k == 1) {
    GraphRecordClear();
  } else {
    for (std::string_view kindName : {"Element-Centroid", "Element-Node", "Element-Edge"})
      SZOCOL("PUT", kindName, 0, deflt);
    d.nodfac = 1.0F;
    d.elmfac = 1.0F;
  }
  // A non-empty kind means another display was replaced and must come back. If this one was
  // selected from the start it stays so, and if none was, the selection is cleared again.
  if (!restoreKind.empty()) {
    int st = 0;
    SZSDIS(restoreKind, restoreName, st);
  } else if (!isSelected) {
    szdis.selknd = 0;
    szdis.selidx = 0;
  }
  status = 0;
}

void SZSDIS(std::string_view kind, std::string_view name, int& status) {
  int k = 0, n = 0;
  if (!Find("SZSDIS", kind, name, k, n, status)) return;
  const bool isSelected = szdis.selknd == k && szdis.selidx == n;
  if (!isSelected && szdis.drwknd > 0) {
    notika::MSGPUT("Another display is currently being drawn.");
    KindLine("Cannot select", k, "display with name:", name);
    notika::MSGUSE(2);
    status = 3;
    return;
  }
  status = 0;
  // The kernel holds a single current transformation, so the old display's must be saved before
  // TRAN loads the new one. Selecting the same display again saves and reloads the same values, so
  // its view is kept.
  if (SzDisplay* old = internal::Selected()) krux::SAVTRN(old->trn);
  szdis.selknd = k;
  szdis.selidx = n;
  SzDisplay& d = Display(k, n);
  krux::TRAN(d.trn);
  const bool reserved = k == 1 && n == szdis.residx;
  const float sx = reserved ? 1.0F : szdis.vptscl[0], sy = reserved ? 1.0F : szdis.vptscl[1];
  // With vptscl at 1 and 0.9, a full viewport of 0 to 1 becomes 0 to 1 across and 0 to 0.9 up.
  const std::array<float, 4> vp = {d.vpt[0] * sx, d.vpt[1] * sx, d.vpt[2] * sy, d.vpt[3] * sy};
  SZWSWI(vp, d.tmpwin);
  szdis.curwin = d.tmpwin;
  krux::WINDW3(szdis.curwin);
  krux::WINDW(std::span<const float, 4>(szdis.curwin.data(), 4));
  krux::VPORT(vp);
  internal::SetExtents(d.cen);
  // The eye is applied once after SZSWIN has changed the window. Clearing the flag lets later
  // selections keep the view restored from trn.
  if (k > 1 && d.eyeNew) {
    SZSPOS(2, d.eye);
    d.eyeNew = false;
  }
}

// Only the stored display changes; the kernel gets the window when SZSDIS next selects it. That is
// why the selected display is refused with status 3.
void SZSWIN(std::string_view kind, std::string_view name, std::span<const float, 6> window,
            int& status) {
  int k = 0, n = 0;
  if (!Find("SZSWIN", kind, name, k, n, status)) return;
  if (szdis.selknd == k && szdis.selidx == n) {
    notika::MSGPUT("Illegal attempt to change the window of");
    notika::MSGADT(1, KindText(k));
    notika::MSGADT(1, "display with ID");
    notika::MSGADI(1, n);
    notika::MSGADT(0, ". The window cannot be changed while the");
    notika::MSGPUT("display is selected or being drawn.");
    notika::MSGUSE(2);
    status = 3;
    return;
  }
  SzDisplay& d = Display(k, n);
  std::array<float, 6> w{};
  for (std::size_t a = 0; a < 3; ++a) {
    w[2 * a] = std::min(window[2 * a], window[2 * a + 1]);
    w[2 * a + 1] = std::max(window[2 * a], window[2 * a + 1]);
    // A model whose joints coincide along an axis has no extent there: the
    // window gets one, so that selecting the display can fit it.
    if (!(w[2 * a + 1] > w[2 * a])) {
      // Two ends at 4 become 3 and 5, so the centre stays at 4.
      const float c = w[2 * a];
      w[2 * a] = c - 1.0F;
      w[2 * a + 1] = c + 1.0F;
    }
  }
  d.defwin = d.frmwin = d.tmpwin = w;
  Middle(w, d.cen);
  if (k > 1) d.eyeNew = true;
  status = 0;
}

// This also forgets the selection and the display counts, but it does not touch the kernel's own
// state.
void SzdisResetForTest() { szdis = SzDis{}; }

}  // namespace skizra
