// The Check Positions dialog: the code-check and fatigue positions of
// members, shown and assigned.  Positions are given as relative or
// absolute distances with labels, or built from options (ends, midpoints,
// element boundaries, transitions, interval points, chord and brace sides).
// A position list is a POS record that several members may share; it is
// never changed in place: an assignment makes a new record, and members
// that shared the old one share the new one.  A fatigue list keeps, for
// each position that stays in place, its SN curve, SCF and part-damage
// records and safety factor; a new position gets the defaults.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <string>
#include <string_view>
#include <vector>

#include "kolvanter/src/access/access.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/modelling/modelling.h"
#include "kolvanter/src/modelling/modelx.h"
#include "ds/settings/setlb.h"
#include "kolvanter/src/session/kvpara.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "lorvix/cbk/store.h"

namespace kolvanter::modelling {
namespace positions {
namespace {

// Shows and assigns the position lists of members. Show fills the dialog from the first member of
// the selection and compares the others with it. Assign takes typed rows or builder options, makes
// a new POS record per member or reuses the one just made, and for fatigue moves the old data over
// before the member is counted. Both begin with Kind, which picks the list field and dialog Idents
// used from there on. The builder's options and the figures last shown are kept in positionState.
constexpr float kEps = 1e-5f;
// The width of labels and SN curve names, in the POS fields and in the dialog's matrices. Texts
// are joined into one string and cut again at multiples of 16, so each must be padded to this
// width before joining.
constexpr std::int32_t kLabel = 16;

// The check type of the dialog: its list field and the Idents of its
// distribution and matrices.
struct CheckKind {
  bool fatigue = false;
  std::string text;
  // These views point at string literals set by Kind, so they stay valid however long the
  // CheckKind lives.
  std::string_view list, distr, rel, relNam, abs, absNam;
};

// Returns true on failure, so that callers can leave at once. A zero status from the store leaves
// the caller's status as it was.
bool Failed(int vs, int& status) {
  if (vs == 0) return false;
  notika::MSGPUT("KCMPOS Error status from Lorvix:");
  notika::MSGADI(1, vs);
  notika::MSGUSE(2);
  status = 1;
  return true;
}

void DatabaseError(std::int32_t st, int& status) {
  notika::MSGPUT("KCMPOS Error from DS");
  notika::MSGADI(1, st);
  notika::MSGUSE(2);
  status = 1;
}

// One message of pieces joined by one blank, at LEVEL.
void Pieces(std::initializer_list<std::string_view> parts, int level) {
  bool first = true;
  for (std::string_view p : parts) {
    if (first) notika::MSGPUT(p);
    else notika::MSGADT(1, p);
    first = false;
  }
  notika::MSGUSE(level);
}

bool Kind(CheckKind& k, int& status) {
  strlib::FText<16> t;
  int vs = 0;
  lorvix::XSGALT("Check", t.span(), vs);
  if (Failed(vs, status)) return false;
  k.text = std::string(t.trimmed());
  // Only the start of the text decides, so a text that does not begin with "Fatigue" is treated as
  // a code check. The full text is kept for the closing message of Assign.
  k.fatigue = k.text.starts_with("Fatigue");
  if (k.fatigue) {
    k.list = "MEM.FCK", k.distr = "FatDis", k.rel = "FatRelative", k.relNam = "FatRelNam";
    k.abs = "FatAbsolute", k.absNam = "FatAbsNam";
  } else {
    k.list = "MEM.CHK", k.distr = "Distr", k.rel = "Relative", k.relNam = "RelNam";
    k.abs = "Absolute", k.absNam = "AbsNam";
  }
  return true;
}

// The position fields the POS table has: all seven, or only POS.VAL.
bool Labelled() {
  // One missing field is enough to treat the table as unlabelled. Read then returns values only,
  // NewRecord sizes POS.VAL alone, and no fatigue data is carried over.
  for (std::string_view f : {"POS.TXT", "POS.COD", "POS.SNC", "POS.SCF", "POS.FPD", "POS.FSF"})
    if (!dbx::Resolve(f).ok()) return false;
  return true;
}

bool MemberName(std::string& name, int& status) {
  strlib::FText<8> t;
  int vs = 0;
  access::GTTXTR("MemNam", t.span(), vs);
  // Status 1 is taken as no name given and becomes a blank name, which must happen before Failed
  // would report it as an error.
  if (vs == 1) vs = 0, t.assign("");
  if (Failed(vs, status)) return false;
  name = std::string(t.view());
  return true;
}

// A member's position list; a member without one has no positions.
struct Positions {
  // The columns run in parallel with val but may be shorter or empty, depending on what Read was
  // asked for and what is stored. Don't index them by a position of val without a check.
  std::vector<float> val;
  std::vector<std::string> txt, snc;
  std::vector<std::int32_t> scf, fpd;
  std::vector<float> fsf;
};

Positions Read(std::int32_t pos, bool labels, bool fatigue) {
  Positions p;
  // No record means an empty list, which callers handle like a list of length zero. The fatigue
  // columns are read only if labels are too, as the two belong to the same full set of fields.
  if (pos <= 0) return p;
  p.val = dbx::GetReals(dbx::Resolve("POS.VAL"), pos, session::kMaxPositions);
  if (labels) p.txt = dbx::GetTexts(dbx::Resolve("POS.TXT"), pos, session::kMaxPositions, kLabel);
  if (!fatigue || !labels) return p;
  p.snc = dbx::GetTexts(dbx::Resolve("POS.SNC"), pos, session::kMaxPositions, kLabel);
  p.scf = dbx::GetInts(dbx::Resolve("POS.SCF"), pos, session::kMaxPositions);
  p.fpd = dbx::GetInts(dbx::Resolve("POS.FPD"), pos, session::kMaxPositions);
  p.fsf = dbx::GetReals(dbx::Resolve("POS.FSF"), pos, session::kMaxPositions);
  return p;
}

float Length(std::int32_t rec) {
  const auto len = dbx::GetReals(dbx::Resolve("MEM.LEN"), rec, session::kMaxSegments);
  return std::accumulate(len.begin(), len.end(), 0.0f);
}

std::string Collapsed(std::string_view t) {
  std::string out;
  // A blank is dropped when the text so far already ends in one, so "Joint   J12" becomes "Joint
  // J12", then padded to 16.
  for (char c : strlib::Trimmed(t))
    if (c != ' ' || out.empty() || out.back() != ' ') out += c;
  return strlib::Padded(out, kLabel);
}

std::string Left(std::string_view t) {
  const std::size_t b = t.find_first_not_of(' ');
  return std::string(b == std::string_view::npos ? "" : t.substr(b));
}

// The labels a list without stored labels shows: the end joints, the
// member at its middle, the section elsewhere.
std::vector<std::string> MadeLabels(std::int32_t rec, const std::vector<float>& val) {
  std::vector<std::string> out;
  auto jj = dbx::GetInts(dbx::Resolve("MEM.JNT"), rec, 2);
  // A missing joint becomes -1, which gives a label with blanks in place of the name.
  jj.resize(2, -1);
  const dbx::Fld jn = dbx::Resolve("JNT.NAM");
  const auto secs = dbx::GetTexts(dbx::Resolve("MEM.SEC"), rec, session::kMaxSegments, 8);
  std::array<std::int32_t, session::kMaxSegments> elems{}, segs{};
  std::array<float, session::kMaxSegments + 1> lens{}, rel{};
  std::int32_t ne = 0;
  access::GTMELL(rec, ne, elems, lens, rel, segs);
  // The count is used as an index limit for the fixed arrays below, so it is held to their size.
  ne = std::clamp<std::int32_t>(ne, 0, session::kMaxSegments);
  for (float v : val) {
    std::string t;
    if (v < kEps || v > 0.99999f) {
      const std::int32_t j = jj[v < kEps ? 0 : 1];
      t = strlib::Padded("Joint", 8) + (j > 0 ? dbx::GetText(jn, j, 8) : std::string(8, ' '));
    } else if (v > 0.49995f && v < 0.50005f) {
      t = strlib::Padded("Member", 8) + dbx::GetText(dbx::Resolve("MEM.NAM"), rec, 8);
    } else {
      for (std::int32_t e = 0; e < ne; ++e) {
        // The first element that ends beyond v is the one wanted. With boundaries 0, 0.3, 0.7, 1 a
        // position at 0.3 passes over the first element and takes the second, so a position on a
        // boundary gets the section that follows it. The segment numbers count from 1, hence the
        // step down below.
        if (rel[static_cast<std::size_t>(e + 1)] <= v) continue;
        const std::int32_t s = segs[static_cast<std::size_t>(e)] - 1;
        if (s >= 0 && s < static_cast<std::int32_t>(secs.size()))
          t = "Section-" + Left(secs[static_cast<std::size_t>(s)]);
        break;
      }
    }
    out.push_back(strlib::Padded(t, kLabel));
  }
  return out;
}

void PutColumns(const CheckKind& k, const std::vector<float>& rel, const std::vector<float>& abs,
                const std::vector<std::string>& labels, int& status) {
  std::string chars;
  for (const auto& l : labels) chars += strlib::Padded(l, kLabel);
  const int n = static_cast<int>(rel.size());
  int vs = 0, stored = 0;
  // Each write is made only if the one before worked, so the first bad status survives to be
  // reported once. Labels must have as many entries as the values, since n is taken from rel for
  // all four columns.
  lorvix::XSPRVC(k.rel, rel, n, stored, vs);
  if (vs == 0) lorvix::XSPTVC(k.relNam, chars, kLabel, n, stored, vs);
  if (vs == 0) lorvix::XSPRVC(k.abs, abs, n, stored, vs);
  if (vs == 0) lorvix::XSPTVC(k.absNam, chars, kLabel, n, stored, vs);
  Failed(vs, status);
}

void Show(int& status) {
  CheckKind k;
  if (!Kind(k, status)) return;
  int vs = 0;
  lorvix::XSPTXA(k.distr, "Relative", vs);
  if (Failed(vs, status)) return;
  std::string name;
  if (!MemberName(name, status)) return;
  std::int32_t rec = OpenMembers(name);
  if (rec <= 0) return;
  const bool labelled = Labelled();
  const dbx::Fld list = dbx::Resolve(k.list), nam = dbx::Resolve("MEM.NAM");
  std::vector<float> rel, abs;
  std::vector<std::string> labels;
  float firstLen = 0.0f;
  bool first = true, positionsWarned = false, lengthsWarned = false;
  for (; rec > 0; access::MEMNXT(rec)) {
    const Positions p = Read(dbx::GetInt(list, rec), labelled, false);
    // A list that already fills the capacity ends the display before any column is written. The
    // member walk is still open at this point and has to be closed before leaving.
    if (static_cast<std::int32_t>(p.val.size()) >= session::kMaxPositions) {
      access::MEMEND();
      Pieces({"The member", dbx::GetText(nam, rec, 8), "cannot have more positions assigned."}, 1);
      return;
    }
    std::array<std::int32_t, session::kMaxSegments> elems{}, segs{};
    std::array<float, session::kMaxSegments + 1> lens{}, relStart{};
    std::int32_t ne = 0;
    access::GTMELL(rec, ne, elems, lens, relStart, segs);
    float len = 0.0f;
    for (std::int32_t e = 0; e < std::clamp<std::int32_t>(ne, 0, session::kMaxSegments); ++e)
      len += lens[static_cast<std::size_t>(e)];
    if (first) {
      first = false;
      rel = p.val;
      // Absolute distances are derived from the first member's length: 0.25 on a length of 8 shows
      // as 2.
      for (float v : rel) abs.push_back(v * len);
      firstLen = len;
      if (labelled) {
        for (const auto& t : p.txt) labels.push_back(Collapsed(t));
        // One label per value is needed from here on, because the loop over later members writes
        // labels[i] for each index of rel.
        labels.resize(rel.size(), std::string(kLabel, ' '));
      } else {
        labels = MadeLabels(rec, rel);
      }
      bool e1 = false, e2 = false, mid = false;
      for (float v : rel) {
        e1 = e1 || v < kEps;
        e2 = e2 || v > 0.99999f;
        mid = mid || (v > 0.49995f && v < 0.50005f);
      }
      const std::pair<std::string_view, bool> toggles[] = {{"End-1", e1}, {"End-2", e2}, {"Midspan", mid}};
      for (const auto& [id, on] : toggles)
        if (on) lorvix::XSPLOG(id, strlib::kTrue, vs);
      continue;
    }
    // Reached from the second member on. A label naming one member's joint no longer fits a whole
    // selection, so for code checks the ends and the middle get general names.
    if (!k.fatigue) {
      for (std::size_t i = 0; i < rel.size(); ++i) {
        if (rel[i] < 0.0001f) labels[i] = strlib::Padded("End 1", kLabel);
        else if (rel[i] > 0.9999f) labels[i] = strlib::Padded("End 2", kLabel);
        else if (rel[i] > 0.4999f && rel[i] < 0.5001f) labels[i] = strlib::Padded("Midpoint", kLabel);
      }
    }
    // Different sizes settle the matter at once and keep the loop from reading p.val past its end.
    bool differ = p.val.size() != rel.size();
    for (std::size_t i = 0; !differ && i < rel.size(); ++i) differ = std::fabs(p.val[i] - rel[i]) > 0.0001f;
    if (differ && !positionsWarned) {
      Pieces({"Selected Members have different", "Positions assigned."}, 1);
      positionsWarned = true;
    }
    // The tolerance grows with the member: a length of 10 may differ by 0.0001 before the message
    // is given.
    if (std::fabs(len - firstLen) > kEps * len && !lengthsWarned) {
      Pieces({"Selected Members have", "different lengths."}, 1);
      lengthsWarned = true;
    }
  }
  access::MEMEND();
  PutColumns(k, rel, abs, labels, status);
  positionState.shown = static_cast<std::int32_t>(rel.size());
  positionState.length = firstLen;
}

// The builder's options for the dialog's distribution; false after the
// value store failed.
bool Options(const CheckKind& k, bool defaults, int& status) {
  PositionState& s = positionState;
  if (defaults) {
    // The defaults replace the whole option set, so nothing from an earlier dialog stays on.
    // Fatigue asks for the chord and brace sides of both ends and the sections; a code check asks
    // for the ends, midspan, sections, elements and materials.
    s.options = {};
    s.options.sections = true;
    if (k.fatigue) {
      s.options.chord1 = s.options.brace1 = s.options.brace2 = s.options.chord2 = true;
    } else {
      s.options.end1 = s.options.end2 = s.options.midspan = true;
      s.options.elements = s.options.materials = true;
    }
    s.minimum = 0.4f;
    s.interval = 1.0f;
    return true;
  }
  int vs = 0;
  // After the first failure the flag calls read nothing more and return false, so the one check
  // further down covers them all. The values go into a local set, and a failure leaves
  // positionState with its earlier options.
  auto flag = [&](std::string_view id) {
    strlib::Logical v = strlib::kFalse;
    if (vs == 0) lorvix::XSGLOG(id, v, vs);
    return strlib::IsTrue(v);
  };
  access::PositionOptions o;
  float minimum = 0.4f, interval = 1.0f;
  if (k.fatigue) {
    o.chord1 = flag("End-1C");
    o.brace1 = flag("End-1B");
    o.brace2 = flag("End-2B");
    o.chord2 = flag("End-2C");
    o.sections = o.materials = flag("Welds");
    o.elements = flag("Nodes");
  } else {
    o.end1 = flag("End-1");
    o.midspan = flag("Midspan");
    o.end2 = flag("End-2");
    o.sections = o.materials = flag("Trans");
    o.elements = flag("Inter");
    const bool max = flag("Max");
    if (vs == 0) lorvix::XSGREA("MinLen", minimum, vs);
    // The interval is read only when "Max" is on; otherwise it stays 1.
    if (vs == 0 && max) lorvix::XSGREA("MaxLen", interval, vs);
  }
  if (Failed(vs, status)) return false;
  s.options = o;
  s.minimum = minimum;
  s.interval = interval;
  return true;
}

// The fatigue data of the new positions NEW: each takes the data of an
// old position within 0.0001 of it at its place or later, else the
// defaults, the old ones from its place on moving up by one.
void CarryOver(const Positions& old, const std::vector<float>& fresh, std::string_view sn, float sf,
               Positions& out) {
  struct Entry {
    float val;
    std::string snc;
    std::int32_t scf, fpd;
    float fsf;
  };
  std::vector<Entry> work;
  for (std::size_t j = 0; j < old.val.size(); ++j) {
    // Old columns may be shorter than the values, so gaps are filled with the defaults: the given
    // SN curve and factor, and -1 for no SCF or part-damage record.
    auto at = [j](const auto& v, auto fill) { return j < v.size() ? v[j] : fill; };
    work.push_back({old.val[j], at(old.snc, std::string(sn)), at(old.scf, -1), at(old.fpd, -1),
                    at(old.fsf, sf)});
  }
  for (std::size_t i = 0; i < fresh.size(); ++i) {
    // The search starts at place i because earlier places are already settled, so an old entry
    // serves one new position at most. Old 0, 0.5, 1 against new 0, 1: the new 1 is found at place
    // 2 and rotated to place 1, while 0.5 moves up and is left out at the end.
    std::size_t j = i;
    while (j < work.size() && std::fabs(work[j].val - fresh[i]) > 0.0001f) ++j;
    if (j < work.size()) {
      if (j != i) std::rotate(work.begin() + static_cast<std::ptrdiff_t>(i),
                              work.begin() + static_cast<std::ptrdiff_t>(j),
                              work.begin() + static_cast<std::ptrdiff_t>(j) + 1);
    } else {
      // Old 0, 0.5, 1 against new 0, 0.25, 0.5, 1: nothing matches 0.25, so an entry with defaults
      // goes in at place 1 and 0.5 and 1 are then found at their own places. After step i the list
      // has at least i + 1 entries, which the copy below depends on; the cut at the capacity keeps
      // this true only while the new list is itself no longer than that.
      work.insert(work.begin() + static_cast<std::ptrdiff_t>(std::min(i, work.size())),
                  {fresh[i], std::string(sn), -1, -1, sf});
      if (work.size() > static_cast<std::size_t>(session::kMaxPositions)) work.resize(session::kMaxPositions);
    }
  }
  out.snc.clear(), out.scf.clear(), out.fpd.clear(), out.fsf.clear();
  for (std::size_t i = 0; i < fresh.size(); ++i) {
    out.snc.push_back(strlib::Padded(work[i].snc, kLabel));
    out.scf.push_back(work[i].scf);
    out.fpd.push_back(work[i].fpd);
    out.fsf.push_back(work[i].fsf);
  }
}

void WriteFatigue(std::int32_t pos, Positions& p) {
  const std::int32_t n = static_cast<std::int32_t>(p.snc.size());
  // An empty list has nothing to store. Otherwise the record must already have the fatigue fields,
  // and the SN curve texts must be padded, as CarryOver leaves them.
  if (n == 0) return;
  std::string chars;
  for (const auto& t : p.snc) chars += t;
  std::int32_t cnt = n, nchr = kLabel;
  const dbx::Fld snc = dbx::Resolve("POS.SNC"), scf = dbx::Resolve("POS.SCF"),
                 fpd = dbx::Resolve("POS.FPD"), fsf = dbx::Resolve("POS.FSF");
  ds::DSCA01(ds::JPUT, snc.tab, pos, snc.fld, ds::DsTexts{chars, kLabel}, n, cnt, nchr);
  cnt = n;
  ds::DSIA01(ds::JPUT, scf.tab, pos, scf.fld, p.scf, n, cnt);
  cnt = n;
  ds::DSIA01(ds::JPUT, fpd.tab, pos, fpd.fld, p.fpd, n, cnt);
  cnt = n;
  ds::DSRA01(ds::JPUT, fsf.tab, pos, fsf.fld, p.fsf, n, cnt);
}

// A new position record of the values and labels; -1 after the
// database's status was reported.
std::int32_t NewRecord(bool fatigue, bool labelled, std::vector<float> val,
                       const std::vector<std::string>& labels, int& status) {
  const std::int32_t n = static_cast<std::int32_t>(val.size());
  const char* names[] = {"POS.VAL", "POS.TXT", "POS.COD", "POS.SNC", "POS.SCF", "POS.FPD", "POS.FSF"};
  // The order of the names matters: the first alone is for an unlabelled table, the first three
  // for a code check and all seven for fatigue. The fatigue columns are only sized here; Assign
  // has them filled by WriteFatigue.
  const int nf = !labelled ? 1 : fatigue ? 7 : 3;
  std::vector<std::int32_t> sizes, fields;
  for (int f = 0; f < nf; ++f) {
    sizes.push_back(n);
    fields.push_back(dbx::Resolve(names[f]).fld);
  }
  const dbx::Fld v = dbx::Resolve("POS.VAL");
  std::int32_t rec = -1, st = 0;
  ds::DSRECV(v.tab, nf, sizes, fields, rec, st);
  if (st != 0 || rec <= 0) {
    DatabaseError(st != 0 ? st : rec, status);
    return -1;
  }
  // A list without positions is still a valid new record, and assigning it empties the member's
  // positions.
  if (n == 0) return rec;
  std::int32_t cnt = n;
  ds::DSRA01(ds::JPUT, v.tab, rec, v.fld, val, n, cnt);
  if (labelled) {
    std::string chars;
    for (const auto& l : labels) chars += strlib::Padded(l, kLabel);
    const dbx::Fld t = dbx::Resolve("POS.TXT");
    std::int32_t nchr = kLabel;
    cnt = n;
    ds::DSCA01(ds::JPUT, t.tab, rec, t.fld, ds::DsTexts{chars, kLabel}, n, cnt, nchr);
  }
  return rec;
}

// The rows of the matrix of the distribution, sorted by value (rows of one
// value keep their order).
bool Rows(std::string_view valId, std::string_view namId, std::vector<float>& val,
          std::vector<std::string>& labels, int& status) {
  std::vector<float> v(session::kMaxPositions, 0.0f);
  std::string chars(static_cast<std::size_t>(session::kMaxPositions * kLabel), ' ');
  int n = 0, nt = 0, vs = 0;
  lorvix::XSGRVC(valId, v, session::kMaxPositions, n, vs);
  // An empty matrix has no rows.
  if (vs == 1) vs = 0, n = 0;
  if (Failed(vs, status)) return false;
  lorvix::XSGTVC(namId, chars, kLabel, session::kMaxPositions, nt, vs);
  if (vs == 1) vs = 0, nt = 0;
  if (Failed(vs, status)) return false;
  n = std::clamp(n, 0, session::kMaxPositions);
  // Indices are sorted instead of values, so that each label stays with its value. Values 0.5, 0,
  // 0.5 with labels A, B, C give the order 1, 0, 2 and thus B, A, C.
  std::vector<std::size_t> order(static_cast<std::size_t>(n));
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return v[a] < v[b]; });
  val.clear();
  labels.clear();
  for (std::size_t i : order) {
    val.push_back(v[i]);
    // The label column may have fewer rows than the values; the rows beyond it get a blank label.
    labels.push_back(static_cast<int>(i) < nt ? chars.substr(i * kLabel, kLabel) : std::string(kLabel, ' '));
  }
  return true;
}

void Assign(int& status) {
  CheckKind k;
  if (!Kind(k, status)) return;
  strlib::FText<12> d;
  int vs = 0;
  lorvix::XSGALT(k.distr, d.span(), vs);
  if (Failed(vs, status)) return;
  const std::string distr(d.trimmed());
  const dbx::Fld list = dbx::Resolve(k.list);
  if (k.fatigue && !list.ok()) {
    Pieces({"KCMPOS Fatigue Check Positions not yet", "implemented."}, 1);
    status = 1;
    return;
  }
  if (k.fatigue && distr == "Weld") {
    Pieces({"KCMPOS Single Weld position not yet", "implemented."}, 1);
    status = 1;
    return;
  }
  std::string sn(kLabel, ' ');
  float sf = 1.0f;
  if (k.fatigue) {
    setlb::DAGETC("DEFAULT SN CURVE", sn);
    setlb::DAGERC("DEFAULT FATIGUE SF", sf);
  }
  const bool relative = distr == "Relative", absolute = distr == "Absolute";
  std::vector<float> rows;
  std::vector<std::string> labels;
  // The dialog is read and checked in full before the member walk opens, so bad input ends the
  // call with no member changed.
  if (relative && !Rows(k.rel, k.relNam, rows, labels, status)) return;
  if (absolute && !Rows(k.abs, k.absNam, rows, labels, status)) return;
  if (!relative && !absolute) {
    if (distr != "Options" && distr != "Default") {
      Pieces({"KCMPOS Distribution not implemented:", distr}, 1);
      status = 1;
      return;
    }
    if (!Options(k, distr == "Default", status)) return;
  }
  std::string name;
  if (!MemberName(name, status)) return;
  std::int32_t rec = OpenMembers(name);
  if (rec <= 0) {
    status = 1;
    return;
  }
  const bool labelled = Labelled();
  const dbx::Fld nam = dbx::Resolve("MEM.NAM");
  std::int32_t count = 0, firstCount = -1, prevOld = -1, prevNew = -1;
  float firstLen = -1.0f;
  std::string firstName;
  for (; rec > 0; access::MEMNXT(rec)) {
    const std::string own = dbx::GetText(nam, rec, 8);
    const std::int32_t oldRec = dbx::GetInt(list, rec);
    const Positions old = Read(oldRec, labelled, k.fatigue);
    const std::int32_t n = static_cast<std::int32_t>(old.val.size());
    if (firstCount < 0) firstCount = n;
    // Typed rows are meant for members with equally many positions as the first. If the first has
    // 3 and another has 5, the other is passed over with a message. It is the old counts that are
    // compared, not the number of rows typed.
    if ((relative || absolute) && n != firstCount) {
      Pieces({"Selected Members have different Positions", "assigned. Command ignored for member:", own}, 1);
      continue;
    }
    auto counted = [&](std::int32_t pos) {
      dbx::PutInt(list, rec, pos);
      if (count++ == 0) firstName = own;
    };
    // The new record already holds the data carried over from the same old record, so it can be
    // used as it is. Only the last pair is remembered, and only for relative rows, as absolute
    // ones depend on the member's length. Members without a list get a record each.
    if (relative && oldRec > 0 && oldRec == prevOld && prevNew > 0) {
      counted(prevNew);
      continue;
    }
    const float len = Length(rec);
    if (firstLen < 0.0f) firstLen = len;
    std::vector<float> fresh = rows;
    if (absolute) {
      bool beyond = false;
      for (float& v : fresh) {
        v = v / len;
        // The test is written as a negation so that a NaN, as from 0 divided by a zero length,
        // also counts as beyond. On a length of 4, a distance of 3 becomes 0.75 and passes, while
        // 4.5 becomes 1.125 and the member is passed over.
        beyond = beyond || !(v <= 1.0001f);
      }
      if (beyond || len > firstLen * 1.0001f) {
        notika::MSGPUT(beyond ? "Absolute length greater than member length"
                              : "Absolute length less than member length");
        notika::MSGPUT("Command ignored for member :");
        notika::MSGADT(1, own);
        notika::MSGUSE(1);
        continue;
      }
    }
    std::int32_t pos = -1;
    if (relative || absolute) {
      pos = NewRecord(k.fatigue, labelled, fresh, labels, status);
      // NewRecord has reported the error and set status. The walk is closed after the loop and no
      // summary follows, but members handled earlier keep their new lists.
      if (pos <= 0) break;
    } else {
      const auto elems = dbx::GetInts(dbx::Resolve("MEM.CON"), rec, session::kMaxSegments);
      const auto lens = dbx::GetReals(dbx::Resolve("MEM.LEN"), rec, session::kMaxSegments);
      const auto secs = dbx::GetTexts(dbx::Resolve("MEM.SEC"), rec, session::kMaxSegments, 8);
      auto mats = dbx::GetTexts(dbx::Resolve("MEM.MAT"), rec, session::kMaxSegments, 8);
      std::vector<std::string> ss = secs;
      // The builder is given one segment count for all its arrays, so the shortest of the three
      // lists sets it and the materials are cut or filled with blanks to match.
      const std::size_t nseg = std::min({elems.size(), lens.size(), ss.size()});
      ss.resize(nseg, std::string(8, ' '));
      mats.resize(nseg, std::string(8, ' '));
      std::int32_t bst = 0;
      access::BLDPOS(rec, list.fld, len, elems, lens, ss, mats, static_cast<std::int32_t>(nseg),
                     positionState.options, positionState.minimum, positionState.interval, bst);
      if (bst != 0) {
        notika::MSGPUT("Be careful using the member $$$$$$$$.");
        notika::MSGFTX(own);
        notika::MSGPUT("KOLVANTER may abort using the member.");
        notika::MSGUSE(1);
        // The builder works on the list field itself, so after a failure the old record number is
        // put back before going on to the next member.
        dbx::PutInt(list, rec, oldRec);
        continue;
      }
      // The builder's result is read back from the member, since the new values are needed to
      // match the old fatigue data.
      pos = dbx::GetInt(list, rec);
      fresh = Read(pos, labelled, false).val;
    }
    if (k.fatigue && labelled) {
      Positions data;
      CarryOver(old, fresh, sn, sf, data);
      WriteFatigue(pos, data);
    }
    counted(pos);
    prevOld = oldRec;
    prevNew = pos;
  }
  access::MEMEND();
  if (status != 0) return;
  if (count == 0) Pieces({"No positions assigned"}, 0);
  else if (count == 1) Pieces({k.text, "Positions assigned to Member", firstName, "."}, 0);
  else {
    notika::MSGPUT(k.text);
    notika::MSGADT(1, "Positions assigned to");
    notika::MSGADI(1, count);
    notika::MSGADT(1, "members.");
    notika::MSGUSE(0);
  }
}

}  // namespace
}  // namespace positions

void KCMPOS(std::string_view action, int& status) {
  if (!Superelement(status)) return;
  // A missing joint name field stops the call before any dialog value is read, for labels are
  // built from it.
  if (!dbx::Resolve("JNT.NAM").ok()) return positions::DatabaseError(-1, status);
  const std::string_view act = Act(action);
  if (act == "Ass+Mem+Upd" || act == "Cha+Pos+Upd" || act == "Ass+Mem+Sel+Acc") return;
  // Code check and fatigue updates share one display, because Kind reads the check type from the
  // dialog and not from the action.
  if (act == "Ass+Pos+Upd" || act == "Ass+Pos+Cod+Upd" || act == "Ass+Pos+Fat+Upd" ||
      act == "Ass+Mem+Pos+Upd" || act == "Ass+Mem+Pos+Cod+Upd" || act == "Ass+Mem+Pos+Fat+Upd")
    return positions::Show(status);
  if (act == "Ass+Pos+Acc" || act == "Ass+Mem+Pos+Acc") return positions::Assign(status);
  positions::Pieces({"KCMPOS Action not implemented:", act}, 1);
}

}  // namespace kolvanter::modelling
