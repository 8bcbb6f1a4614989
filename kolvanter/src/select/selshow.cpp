// The redraw of one selected member or joint into the display "KCDISP",
// the display in which the model is drawn.  Drawing is begun once for the
// session; the display is opened for each redraw and closed after it, and
// the pick structure is rebuilt when picking could be switched on, so that
// the next pick sees the redrawn picture.  A display that another redraw
// left open gets a new picture instead and is closed here.  "Exclude"
// draws the object in the background colour, with the colours of the
// element centroids and nodes borrowed for the drawing and given back.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "ds/src/dsrec.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/display/display.h"
#include "kolvanter/src/select/select.h"
#include "kolvanter/src/select/selx.h"
#include "kolvanter/src/session/kvdisp.h"
#include "krux/krux.h"
#include "skizra/src/drawing.h"
#include "skizra/src/skizra.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"

namespace kolvanter::select {
namespace {

constexpr std::size_t kColourLength = 20;
constexpr std::array<std::string_view, 6> kSelectionColours = {"GREEN", "ORANGE", "YELLOW",
                                                               "RED",   "BLUE",   "CYAN"};
constexpr std::array<std::string_view, 2> kBorrowedKinds = {"Element-Centroid", "Element-Node"};

bool On(std::int32_t logical) { return (logical & 1) != 0; }

// "KSMDIS: Error returned from SZBDRW    = $$" at level 2.
void Refused(std::string_view who, std::string_view routine, int value, std::int32_t& status) {
  std::string text(who);
  text += ": Error returned from ";
  text += strlib::Padded(routine, 10);
  text += "= $$";
  notika::MSGPUT(text);
  notika::MSGFIN(value);
  notika::MSGUSE(2);
  status = 1;
}

using Drawer = void (*)(std::int32_t rec, bool exclude, const std::array<std::string, 6>& colours);

// Whether REC is a record of TABLE in the current directory: only such a
// record is handed to the drawing, which reads its fields.
bool Exists(std::int32_t rec, std::string_view table) {
  const dbx::Fld t = dbx::Resolve(table);
  return t.tab > 0 && (ds::DSRECX(rec, t.tab) & 1) != 0;
}

std::string Trimmed(const std::string& s) { return std::string(strlib::Trimmed(s)); }

// The member as the member display draws it, with the label switches of
// the selection display, no slot texts, values or deformed shape.
void DrawMember(std::int32_t rec, bool /*exclude*/, const std::array<std::string, 6>& colours) {
  session::Kvdisp& d = session::kvdisp;
  skizra::drawing.calls.push_back("DSPMEM(" + std::to_string(rec) + "," + Trimmed(colours[0]) + ")");
  for (std::size_t i = 0; i < colours.size(); ++i) skizra::drawing.memberColours[i] = Trimmed(colours[i]);
  const std::string blank(10, ' ');
  const std::array<std::string_view, 3> slots = {blank, blank, blank};
  const std::array<std::int32_t, 3> off{};
  std::array<std::string_view, 6> c{};
  for (std::size_t i = 0; i < c.size(); ++i) c[i] = colours[i];
  const std::array<std::int32_t, 2> shape = {0, -1};
  const std::array<float, 2> scale = {1.0f, 0.0f};
  std::int32_t ivmode = 0, ignored = 0;
  if (!Exists(rec, "MEM")) return;
  display::DSPMEM(rec, d.idsmod, d.idpra, d.idprb, off, slots, c, shape, scale, 1.0f, ivmode, 0, {}, {}, 0,
                  0.0f, ignored);
}

// The joint coloured by chord and brace status, or with its half-members
// in the background colour when it is excluded.
void DrawJoint(std::int32_t rec, bool exclude, const std::array<std::string, 6>& colours) {
  session::Kvdisp& d = session::kvdisp;
  skizra::drawing.calls.push_back("DSPJNT(" + std::to_string(rec) + "," + Trimmed(colours[0]) + ")");
  const std::string blank(10, ' ');
  const std::array<std::string_view, 3> texts = {blank, blank, blank};
  const std::array<std::string_view, 3> marks = {colours[0], colours[0], colours[0]};
  std::int32_t ignored = 0;
  if (!Exists(rec, "JNT")) return;
  display::DSPJNT(rec, d.idpra, d.idprb, exclude ? 0 : -1, d.idcnt, texts, "       ", marks, 0, 1.0f, ignored);
}

void Redraw(std::string_view who, std::string_view op, std::int32_t rec,
            std::array<std::string, 6>& colours, Drawer draw, std::int32_t& status) {
  status = 0;
  bool rebuildPicks = false;
  if (rec < 1) return;
  session::Kvdisp& d = session::kvdisp;
  d.idcnt = {0, 0, 0};
  if (!On(d.ldsest) || On(d.ldskip) || d.idsmod == 2) return;
  if (!On(d.ldsbeg)) {
    int st = 0;
    skizra::SZBDRW(st);
    if (st != 0) return Refused(who, "SZBDRW", st, status);
    d.ldsbeg = -1;
  }
  if (!On(d.ldsopn)) {
    int st = 0;
    skizra::SZBDIS("3D", "KCDISP", st);
    if (st != 0) return Refused(who, "SZBDIS", st, status);
    d.ldsopn = -1;
    int picking = 0;
    skizra::SZSPCK("ON", picking);
    rebuildPicks = picking == 0;
  } else {
    krux::BGNPIC(1);
  }

  const bool exclude = sel::IsExclude(op);
  std::array<std::string, 2> kept{};
  if (sel::IsInclude(op)) {
    for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = strlib::Padded(kSelectionColours[i], kColourLength);
  } else if (exclude) {
    colours[0] = strlib::Padded("BACKGROUND", kColourLength);
    for (std::size_t i = 0; i < kBorrowedKinds.size(); ++i) {
      kept[i] = std::string(kColourLength, ' ');
      skizra::SZOCOL("GET", kBorrowedKinds[i], 0, kept[i]);
      std::string background = strlib::Padded("BACKGROUND", kColourLength);
      skizra::SZOCOL("PUT", kBorrowedKinds[i], 0, background);
    }
  }
  draw(rec, exclude, colours);
  if (exclude) {
    for (std::size_t i = 0; i < kBorrowedKinds.size(); ++i)
      skizra::SZOCOL("PUT", kBorrowedKinds[i], 0, kept[i]);
  }
  if (On(d.ldsopn)) {
    int st = 0;
    skizra::SZEDIS(st);
    d.ldsopn = 0;
    if (rebuildPicks) skizra::SZBPCK();
  }
}

}  // namespace

void KSMDIS(std::string_view operation, std::int32_t imem, std::int32_t& status) {
  Redraw("KSMDIS", operation, imem, sel::selstate.memColours, DrawMember, status);
}

void KSJDIS(std::string_view operation, std::int32_t ijnt, std::int32_t& status) {
  Redraw("KSJDIS", operation, ijnt, sel::selstate.jntColours, DrawJoint, status);
}

void SelectResetForTest() { sel::selstate = sel::SelState{}; }

}  // namespace kolvanter::select
