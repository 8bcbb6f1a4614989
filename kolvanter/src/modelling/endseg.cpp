// The end segments of tubular members at a joint, shared by the can and
// stub dialogs: the section and material a new end segment gets, what the
// dialogs show of the present one, the values that take it away again, the
// length method kept per member end (MEM.LCM) and the limit of a length to
// the member's own length.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ds/settings/setlb.h"
#include "kolvanter/src/access/access.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/modelling/modelx.h"
#include "kolvanter/src/session/kvmsg.h"
#include "kolvanter/src/session/kvpara.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "lorvix/cbk/store.h"

namespace kolvanter::modelling {
namespace {

// Reads and writes the per-member arrays of materials, sections, lengths and length methods, in
// which the first element belongs to end 1 and the last to end 2. Names from a dialog are checked
// against their table before a NewSegment is accepted, while ShownSegment and Replacement take
// theirs from the stored arrays. A member with a single element has no end segment of its own, so
// its length is given as 0. Messages are built piece by piece and finished by MSGUSE.
constexpr std::int32_t kMethodLength = 9;

// A name as it stands in a message built from pieces: without the blanks
// that right-justify it.
std::string_view Piece(std::string_view name) {
  const std::string_view t = strlib::Trimmed(name);
  // An all-blank name has to be caught here, since substr at npos would throw. Otherwise only the
  // leading blanks go: "    TUB1" gives "TUB1".
  const std::size_t k = t.find_first_not_of(' ');
  return k == std::string_view::npos ? std::string_view{} : t.substr(k);
}

// The name of IDENT checked against the table CODE ("MAT" or "SEC"); the
// look-up's directory and record.
bool CheckedName(const SegmentDialog& d, std::string_view ident, std::string_view code,
                 std::string& name, std::int32_t& dir, std::int32_t& adr, int& status) {
  strlib::FText<8> t;
  int vs = 0;
  access::GTTXTR(ident, t.span(), vs);
  if (vs < 0) {
    SayInt(d.failure, vs, 2);
    status = vs;
    return false;
  }
  name = vs == 0 ? std::string(t.view()) : std::string(8, ' ');
  // An empty field is accepted without a look-up when the dialog has emptyKeeps; name is then
  // eight blanks. Without emptyKeeps the blanks are looked up like any other name.
  if (vs == 1 && d.emptyKeeps) return true;
  std::int32_t ires = 0;
  access::KGCADR(code, name, dir, adr, ires);
  if (ires >= 0) return true;
  const bool material = code == "MAT";
  if (ires == -1) {
    session::Say(material ? "Material $$$$$$$$ has been deleted." : "Section $$$$$$$$ has been deleted.", name, {}, 1);
  } else {
    session::Say(material ? "Material $$$$$$$$ does not exist." : "Section $$$$$$$$ does not exist.", name, {}, 1);
  }
  status = 1;
  return false;
}

std::vector<std::string> Names(std::string_view field, std::int32_t m) {
  return dbx::GetTexts(dbx::Resolve(field), m, session::kMaxSegments, 8);
}

}  // namespace

bool SegmentNames(const SegmentDialog& d, NewSegment& s, int& status) {
  std::int32_t dir = 0, adr = -1;
  if (!CheckedName(d, d.material, "MAT", s.material, dir, adr, status)) return false;
  if (!CheckedName(d, d.section, "SEC", s.section, dir, adr, status)) return false;
  s.sectionDir = dir;
  s.sectionAdr = adr;
  return true;
}

bool ShownSegment(std::int32_t m, std::int32_t end, EndSegment& shown) {
  const std::vector<std::string> mats = Names("MEM.MAT", m), secs = Names("MEM.SEC", m);
  const std::vector<float> lens = dbx::GetReals(dbx::Resolve("MEM.LEN"), m, session::kMaxSegments);
  // The shortest array sets the bound, so one index k is valid in all three: 4 materials, 4
  // sections and 3 lengths give n = 3, and end 2 reads index 2.
  const std::size_t n = std::min({mats.size(), secs.size(), lens.size()});
  if (n == 0 || n == 2) return false;
  if (n == 1) {
    shown = {mats[0], secs[0], 0.0f};
    return true;
  }
  const std::size_t k = end == 1 ? 0 : n - 1;
  shown.material = Blank(mats[k]) ? mats[1] : mats[k];
  shown.section = Blank(secs[k]) ? secs[1] : secs[k];
  shown.length = lens[k];
  return true;
}

EndSegment Replacement(std::int32_t m, std::int32_t end) {
  const std::vector<std::string> mats = Names("MEM.MAT", m), secs = Names("MEM.SEC", m);
  const std::size_t n = std::min(mats.size(), secs.size());
  if (n == 0) return {std::string(8, ' '), std::string(8, ' '), 0.0f};
  // A uniform member keeps what it has.
  if (n < 3) return {mats[0], secs[0], 0.0f};
  // The element next to the end is taken: with n = 4, index 1 for end 1 and index 2 for end 2. The
  // end thus gets its neighbour's material and section, and kMergeEndSegment stands in place of a
  // real length.
  const std::size_t k = end == 1 ? 1 : n - 2;
  return {mats[k], secs[k], kMergeEndSegment};
}

std::string LengthMethod(std::int32_t m, std::int32_t end) {
  auto v = dbx::GetTexts(dbx::Resolve("MEM.LCM"), m, 2, kMethodLength);
  // A record with fewer than two texts is filled up with blanks so that both ends can be indexed.
  // The index itself is unchecked: end has to be 1 or 2.
  v.resize(2, std::string(kMethodLength, ' '));
  return v[static_cast<std::size_t>(end - 1)];
}

void SetLengthMethod(std::int32_t m, std::int32_t end, std::string_view option) {
  const dbx::Fld f = dbx::Resolve("MEM.LCM");
  auto v = dbx::GetTexts(f, m, 2, kMethodLength);
  v.resize(2, std::string(kMethodLength, ' '));
  v[static_cast<std::size_t>(end - 1)] = strlib::Padded(option, kMethodLength);
  // Both ends are stored together as one array of two, so the other end's text is read above and
  // written back unchanged. Padding to nine characters makes the second text start at offset 9.
  std::string chars = v[0] + v[1];
  std::int32_t n = 2, nc = kMethodLength;
  ds::DSCA01(ds::JPUT, f.tab, m, f.fld, ds::DsTexts{chars, kMethodLength}, 2, n, nc);
}

bool Manual(std::string_view option) { return strlib::Trimmed(option) == "Manual"; }

std::string Option(std::string_view ident) {
  strlib::FText<kMethodLength> t;
  int vs = 0;
  lorvix::XSGALT(ident, t.span(), vs);
  // A read that gives any nonzero status yields an empty option, which Manual then takes as not
  // manual.
  return vs == 0 ? std::string(t.trimmed()) : std::string();
}

void ReadSettings(std::string_view freeKey, std::string_view fractionKey, NewSegment& s) {
  setlb::DAGERC(freeKey, s.freeLength);
  setlb::DAGERC(fractionKey, s.fraction);
}

float LimitLength(std::int32_t m, float length, const LimitTexts& t, std::string_view member,
                  std::string_view joint) {
  float l = 0.0f;
  access::GTMLEN(m, l);
  // A length equal to the member's own passes unchanged and without a message. With l = 2.0, a
  // length of 2.5 becomes 1.998, just short of the whole member.
  if (!(l < length)) return length;
  const float limited = 0.999f * l;
  notika::MSGPUT(t.first);
  notika::MSGADT(1, Piece(member));
  notika::MSGADT(1, "in joint");
  notika::MSGADT(1, Piece(joint));
  notika::MSGADT(1, "is calculated to:");
  notika::MSGADR(1, length, "Pretty", 0);
  notika::MSGPUT(t.only);
  notika::MSGADR(1, l, "Pretty", 0);
  notika::MSGPUT(t.segment);
  notika::MSGADT(1, "will be set to:");
  notika::MSGADR(1, limited, "Pretty", 0);
  notika::MSGUSE(1);
  return limited;
}

// Only the message is made here; no length is changed.
void ZeroLength(std::string_view first, std::string_view member, std::string_view joint) {
  notika::MSGPUT(first);
  notika::MSGADT(1, Piece(member));
  notika::MSGADT(1, "in joint");
  notika::MSGADT(1, Piece(joint));
  notika::MSGADT(1, "is set to zero.");
  notika::MSGPUT(" Check geometry of the joint.");
  notika::MSGUSE(1);
}

std::string MemberName(std::int32_t m) { return dbx::GetText(dbx::Resolve("MEM.NAM"), m, 8); }
std::string JointName(std::int32_t j) { return dbx::GetText(dbx::Resolve("JNT.NAM"), j, 8); }

std::string_view NameOrSelected(std::string_view name) {
  const std::string_view t = strlib::Trimmed(name);
  // The comparison is exact in case and leading blank, so the keywords match only as
  // right-justified in eight characters; "DEFAULT" without the blank is returned as a name. The
  // result may view the caller's text and must not outlive it.
  if (t.empty() || t == " DEFAULT" || t == " CURRENT" || t == " Current") return "selected";
  return name;
}

bool PutOrFail(std::string_view failure, int vs, int& status) {
  // Positive statuses count as success; only a negative one is told and handed on in status.
  if (vs >= 0) return true;
  SayInt(failure, vs, 2);
  status = vs;
  return false;
}

void Undefine(std::initializer_list<std::string_view> idents) {
  for (std::string_view id : idents) {
    // Each status is dropped, so one item that fails does not keep the rest from being undefined.
    int vs = 0;
    lorvix::XSUNDF(id, vs);
  }
}

}  // namespace kolvanter::modelling
