// The drivers of the model display: the walks over the current joint and
// member selections, the diagram walk and the colour-coding legend.  They
// draw into the display that the caller has begun and decide between a
// wireframe picture with picking and a hidden-surface picture.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "kolvanter/src/access/access.h"
#include "kolvanter/src/display/dscmd.h"
#include "kolvanter/src/display/dsint.h"
#include "krux/krux.h"
#include "velkor/recdef/recdef.h"
#include "velkor/results/results.h"
#include "skizra/src/skizra.h"
#include "skizra/src/szdis.h"
#include "startup/text/ftext.h"
#include "startup/text/txtfix.h"

namespace kolvanter::display {
namespace {

// The framed message of an empty picture, in the middle of the viewport.
void Framed(const std::vector<std::string>& lines) {
  // The views point into LINES, so the strings must outlive the drawing call; they are not copied
  // here.
  std::vector<std::string_view> v(lines.begin(), lines.end());
  int st = 0;
  skizra::SZDMON(0.35f, 0.5f, static_cast<int>(v.size()), v, st);
}

// The position fixes the role: GREEN is the member, ORANGE its deformed shape, YELLOW and RED the
// end-segment elements, BLUE a tapered element. Reordering the names changes what is drawn in
// which colour.
constexpr std::array<std::string_view, 6> kMemberColours = {"GREEN", "ORANGE", "YELLOW", "RED", "BLUE", "CYAN"};

}  // namespace

// The test is case-sensitive, and blank text counts as wireframe; the emptiness check must come
// first because front() on an empty view is undefined.
bool HiddenMode(std::string_view premod) {
  const std::string_view t = strlib::Trimmed(premod);
  return !t.empty() && (t.front() == 'H' || t.front() == 'O');
}

// Walks the joint selection and counts the joints that DSPJNT draws with status 0. A refused joint
// is passed over and the walk goes on, so IERR is -1 only when the count ends at zero.
void DSJSEL(Logicals memflg, Logicals jlbflg, std::int32_t& ierr) {
  ierr = 0;
  int drawn = 0;
  // Taken before anything is drawn: its third entry serves as the mark colour below, and restore()
  // puts the colours back after the walk.
  const detail::SavedColours saved;
  std::int32_t st = 0;
  access::JNTFST("", st);
  bool picking = false;
  if (st != -1) {
    int p = 0;
    skizra::SZSPCK("ON", p);
    // Remembered so that SZBPCK is called at the end only if picking was really switched on.
    picking = p == 0;
    const std::array<std::int32_t, 1> mark = {-1};
    const std::array<std::string_view, 1> text = {""};
    const std::array<std::string_view, 1> colour = {saved.c[2]};
    for (std::int32_t rec = 0;;) {
      access::JNTNXT(rec);
      if (rec == -1) break;
      std::int32_t e = 0;
      DSPJNT(rec, memflg, jlbflg, -1, mark, text, "", colour, 0, 1.0f, e);
      if (e == 0) ++drawn;
    }
  }
  if (drawn == 0) {
    Framed({"No Joints could be displayed", "Please use \"SELECT JOINT\" "});
    ierr = -1;
  }
  saved.restore();
  access::JNTEND();
  if (picking) skizra::SZBPCK();
}

// Opens hidden-surface or wireframe mode, walks the member selection with DSPMST or DSPMEM, and
// closes the mode it opened. Each exit after the mode is open must pass through that closing step.
void DSMSEL(std::string_view premod, float resol, Logicals memflg, Logicals jlbflg,
            std::span<const std::int32_t, 2> shpdat, std::span<const float, 2> shpscl, bool stbflg,
            Logicals bucflg, bool zaxflg, std::int32_t& ierr) {
  ierr = 0;
  int drawn = 0;
  std::vector<std::string> message;
  bool picking = false;
  int mode = 1;
  const std::array<std::int32_t, 3> slots{};
  const std::array<std::string_view, 3> texts = {"", "", ""};
  if (HiddenMode(premod)) {
    int st = 0;
    skizra::SZSHID("ON", resol, st);
    mode = 2;
    // Returning here is possible because no selection walk has begun yet, so there is no MEMEND to
    // make.
    if (st != 0) {
      Framed({"Memory allocation problem.", "Cannot produce hidden display."});
      ierr = -1;
      return;
    }
  } else {
    int st = 0;
    skizra::SZSHID("OFF", resol, st);
    skizra::SZSPCK("ON", st);
    picking = st == 0;
  }
  float longest = 0.0f;
  std::int32_t st = 0;
  // A separate pass is needed because the longest length must be known before the first member is
  // drawn. With lengths 4, 10 and 7, each DSPMEM call gets 10 as its ZAXLEN. The walk is ended
  // before the drawing walk starts.
  if (zaxflg) {
    access::MEMFST("", st);
    for (std::int32_t rec = 0; st != -1;) {
      access::MEMNXT(rec);
      if (rec == -1) break;
      float len = 0.0f;
      access::GTMLEN(rec, len);
      longest = std::max(longest, len);
    }
    access::MEMEND();
  }
  access::MEMFST("", st);
  bool stopped = false;
  for (std::int32_t rec = 0; st != -1;) {
    access::MEMNXT(rec);
    if (rec == -1) break;
    std::int32_t e = 0;
    if (stbflg) {
      DSPMST(rec, mode, bucflg, slots, texts, kMemberColours, shpdat, shpscl, resol, e);
    } else {
      // IVMODE is changed by DSPMEM, hence a fresh 0 for each member; 0 also means no result
      // values, which is why the position spans may be empty.
      std::int32_t ivmode = 0;
      DSPMEM(rec, mode, memflg, jlbflg, slots, texts, kMemberColours, shpdat, shpscl, resol, ivmode, 0, {}, {},
             zaxflg ? -1 : 0, longest, e);
    }
    // A refusal by the drawing library or missing displacements ends the whole walk, whereas an
    // illegal member or joint address (-1, -2) only leaves that member out.
    if (e == -3 || e == -4) {
      ierr = -1;
      stopped = true;
      break;
    }
    if (e == 0) ++drawn;
  }
  // Advice to select members fits only a walk that ran to its end; a stopped one reports through
  // IERR alone.
  if (!stopped) message = {"No members could be displayed", "Please use \"SELECT MEMBER\" "};
  if (drawn == 0 && !message.empty()) {
    Framed(message);
    ierr = -1;
  }
  access::MEMEND();
  if (mode == 2)
    skizra::SZBHID();
  else if (picking)
    skizra::SZBPCK();
}

// Reads each element record, sets the wanted labels, gathers the node coordinates and draws the
// element with the picture number I. The first status other than 0 ends the loop.
void DSELEM(std::string_view premod, float resol, Logicals memflg, Logicals jlbflg, std::int32_t& ierr) {
  ierr = 0;
  std::vector<std::string> message;
  std::array<int, 10> iref{};
  int nrec = 0, nref = 0, st = 0;
  velkor::GNRC73("GELMNT1", nrec, iref, nref, st);
  if (nrec < 1) {
    if (st != 0) Framed({"No elements available"});
    return;
  }
  int mode = 1;
  if (HiddenMode(premod)) {
    int hst = 0;
    skizra::SZSHID("ON", resol, hst);
    mode = 2;
    message = {"Cannot produce hidden display."};
  }
  std::vector<float> elem(2000), node(2000);
  for (int i = 1; i <= nrec && st == 0; ++i) {
    int nwg = 0;
    const std::array<int, 1> key = {i};
    velkor::GRES73("GELMNT1", nwg, key, 1, elem, static_cast<int>(elem.size()), st);
    if (st != 0) break;
    const auto word = [&](const std::vector<float>& v, std::size_t k) {
      // Integers arrive as floats in the record buffers, so they are rounded rather than cut off.
      // Of the element record, word 1 is the label number, word 3 the type and words 5 onward the
      // nodes.
      return static_cast<int>(std::lround(v[k]));
    };
    if (detail::On(memflg, 0)) {
      const std::string t = strlib::IntText(word(elem, 1));
      const std::array<std::string_view, 1> line = {t};
      dsdraw.selb(i, 0, 1, line);
    }
    int nnod = 0;
    recdef::ELNNOD(word(elem, 3), nnod, st);
    if (st != 0) break;
    // Keeps the node words inside the buffer: with 2000 words at most 1995 nodes are taken, and
    // the last is read at 5 + 1994 = 1999.
    nnod = std::clamp(nnod, 0, static_cast<int>(elem.size()) - 5);
    std::vector<int> nodes(static_cast<std::size_t>(nnod));
    std::vector<float> xyz(static_cast<std::size_t>(3 * nnod));
    for (int k = 0; k < nnod && st == 0; ++k) {
      const int n = word(elem, static_cast<std::size_t>(5 + k));
      nodes[static_cast<std::size_t>(k)] = n;
      const std::array<int, 1> nkey = {n};
      velkor::GRES73("GCOORD", nwg, nkey, 1, node, static_cast<int>(node.size()), st);
      if (st != 0) break;
      // Words 2 to 4 hold x, y and z. The copy must precede the GNODE read below, which overwrites
      // the same buffer.
      std::copy_n(node.begin() + 2, 3, xyz.begin() + 3 * k);
      if (detail::On(jlbflg, 0)) {
        velkor::GRES73("GNODE", nwg, nkey, 1, node, static_cast<int>(node.size()), st);
        if (st != 0) break;
        const std::string t = strlib::IntText(word(node, 1));
        const std::array<std::string_view, 1> line = {t};
        // Slot 0 is the element's centre, so node K, counted from 0, is labelled in slot K + 1.
        dsdraw.selb(i, k + 1, 1, line);
      }
    }
    if (st != 0) break;
    dsdraw.dele(i, nnod, nodes, xyz, word(elem, 3), st);
  }
  if (st != 0 && !message.empty()) Framed(message);
  if (mode == 2) skizra::SZBHID();
}

void DSDIAG(std::span<const std::int32_t, 2> diadat, Logicals memflg, Logicals jlbflg, bool diaval, float dgvlim,
            std::span<const float, 2> diascl, std::int32_t& ierr) {
  // Local copies, because DSMDIA takes load case, scale and phase by reference and may change
  // them.
  std::int32_t ires = diadat[0];
  float scale = diascl[0], phase = diascl[1];
  std::int32_t st = 0;
  access::MEMFST("", st);
  for (std::int32_t rec = 0; st != -1;) {
    access::MEMNXT(rec);
    if (rec == -1) break;
    // DSMDIA can replace the envelope code, so it is set again before each member.
    if (diadat[0] == -99) ires = -99;
    std::int32_t e = 0;
    DSMDIA(rec, ires, memflg, jlbflg, diaval ? -1 : 0, dgvlim, diadat[1], scale, phase, e);
    // The first failing member ends the walk; IERR is written only then and otherwise keeps the
    // caller's value.
    if (e != 0) {
      ierr = -1;
      break;
    }
  }
  access::MEMEND();
}

void DSLEGD(std::int32_t& ierr, bool& legend, bool lives) {
  std::int32_t icolcd = 0, noflev = 0, iccval = 0, iccleg = 0;
  std::array<std::string, 9> colors;
  std::array<float, 8> cclim{};
  float cclwid = 0.0f;
  std::array<char, detail::kColour> none{};
  DSCCOL("GET", 0.0f, icolcd, noflev, iccval, iccleg, colors, cclim, 0, cclwid, none);
  ierr = 0;
  if (icolcd == 0) {
    legend = false;
    return;
  }
  // The legend position 1 gives (0, 1), 2 gives (0, 0) and any other value (1, 0).
  const float fx = iccleg == 1 || iccleg == 2 ? 0.0f : 1.0f, fy = iccleg == 1 ? 1.0f : 0.0f;
  const int levels = std::clamp(noflev, 0, 9);
  std::vector<std::string> lines;
  const auto add = [&](std::string t) { lines.push_back(t.substr(0, std::min<std::size_t>(t.size(), 20))); };
  // A life display ranks lives by the usage they stand for: two lines
  // above the levels say so, and each level gives the life at its limit.
  const float design = lives ? detail::DesignLife() : 0.0f;
  if (lives) {
    add("Life in years,");
    add("usage = " + detail::Number(design, "Pretty", 3, 24) + "/life");
  }
  const int heading = static_cast<int>(lines.size());
  for (int i = 1; i < levels; ++i) {
    const float limit = cclim[static_cast<std::size_t>(i - 1)];
    // A larger usage means a shorter life, so the sign turns round: a design life of 100 and a
    // limit of 0.8 give "< 125". A limit of 0 or less is not divided by and is shown as it stands.
    if (lives && limit > 0.0f)
      add("< " + detail::Number(design / limit, "Pretty", 3, 24));
    else
      add("> " + detail::Number(limit, "Pretty", 3, 24));
  }
  // The last level has no limit of its own. Four levels thus give three limit lines and this one,
  // matching DSCCOL, which gives the last colour to values that exceed no limit.
  if (levels > 0) lines.emplace_back("else");
  const int n = static_cast<int>(lines.size());
  ierr = -1;
  skizra::SzDis& s = skizra::szdis;
  if (s.drwknd <= 0) return;
  ierr = 0;
  std::size_t longest = 0;
  for (const std::string& l : lines) longest = std::max(longest, strlib::UsedLen(l));
  if (longest == 0 || levels == 0) return;
  // Placed as the drawing library places its framed text box.
  const skizra::SzTextBox box = skizra::SZDMBX(fx, fy, longest, n);
  const float w = s.chrwid, h = s.chrhgt;
  const auto [wx, wy, wz] = box.window;
  // The library's corners run lower left, lower right, upper right, upper
  // left; the legend's box is drawn from its upper left corner round.
  std::array<float, 5> ux{}, uy{}, uz{};
  // Corners 0 to 3 are taken in the order 3, 2, 1, 0; the fifth point stays in place, since it is
  // the start of the text.
  for (std::size_t i = 0; i < 5; ++i) {
    const std::size_t from = i < 4 ? 3 - i : 4;
    ux[i] = box.x[from];
    uy[i] = box.y[from];
    uz[i] = box.z[from];
  }
  std::array<float, 1> ex{}, ey{}, ez{};
  int zero = 0, st = 0;
  skizra::SZWCTR("DISABLE", zero, ex, ey, ez);
  // The surface colour is saved because the box is filled with the background colour to blank what
  // lies behind the text.
  const std::string surface = detail::GetColour("Polygon-Surface");
  detail::PutColour("Polygon-Surface", "BACKGROUND");
  skizra::SZDPOL(0, 0, {}, std::span(ux).first(4), std::span(uy).first(4), std::span(uz).first(4), 4, 1001, st);
  detail::PutColour("Polygon-Surface", surface);
  dsdraw.linwid(1.5f);
  std::array<float, 3> at{ux[4], uy[4], uz[4]};
  // The text point moves down one character height, in user coordinates.
  float dx = 0, dy = 0, dz = 0;
  krux::WINUSR(0, wx + w, wy - 2.0f * h, wz, dx, dy, dz);
  const std::array<float, 3> step{dx - ux[4], dy - uy[4], dz - uz[4]};
  for (int i = 0; i < n; ++i) {
    if (i > 0)
      for (std::size_t k = 0; k < 3; ++k) at[k] += step[k];
    detail::PutColour("Text", i < heading ? std::string("ANTI-BACKGROUND")
                                          : colors[static_cast<std::size_t>(i - heading)]);
    const std::array<std::string_view, 1> line = {lines[static_cast<std::size_t>(i)]};
    skizra::SZDTXL(0, at, line, 1, st);
  }
  dsdraw.linwid(1.0f);
  detail::PutColour("Text", "ANTI-BACKGROUND");
  detail::PutColour("Line", "ANTI-BACKGROUND");
  // After the reversal, points 2 and 3 are the lower right and lower left corners, so this line is
  // the box's bottom edge.
  const std::array<float, 2> lx{ux[2], ux[3]}, ly{uy[2], uy[3]}, lz{uz[2], uz[3]};
  skizra::SZDLIN(0, lx, ly, lz, 1, st);
  skizra::SZWCTR("ENABLE", zero, ex, ey, ez);
}

}  // namespace kolvanter::display
