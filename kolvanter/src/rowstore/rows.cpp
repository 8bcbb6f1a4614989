// The storage of a check run: one code-check result row (CHK) per member
// (or junction) and load case, the run record's lists of record addresses,
// the usage records (USE, USB) and their key sorting.
//
// A CHK row carries no key; it is reached through the address the writer
// returns, kept in RUN.RES and in the member's usage record.  Its real
// results hold every position's slots one after the other, or, when some
// slots hold the same value at every position, those slots' values once
// and then each position's others (ChkStoredRow::KeptOnce); a text slot
// holds, instead of a number, the 1-based index of its text in CHK.CRS.
// The print field pairs describe the slots of one position: at most 100
// integers, enough for every slot pair in use, and of those only up to the
// last pair that names a field.  Outcome texts that are all blank, and
// phase angles that are all zero, are not stored at all; short outcomes
// are packed at one width (ChkStoredRow::OutcomeWidth), and a text that
// repeats one before it in the row is kept once (ChkIndexTexts).
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

#include "ds/src/dsdyn.h"
#include "ds/src/dsrec.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/rowstore/rowstore.h"
#include "kolvanter/src/rowstore/rowstorex.h"
#include "kolvanter/src/session/kvpara.h"
#include "startup/text/ftext.h"
#include "startup/util/files.h"

namespace kolvanter::rowstore {

namespace {

static_assert(sizeof(strlib::FText<8>) == 8 && sizeof(strlib::FText<16>) == 16 &&
              sizeof(strlib::FText<72>) == 72);

struct RowFieldSet {
  // The run record's address lists, RUNARR's three first.
  dbx::Cached run[7] = {dbx::Cached{"RUN.RES"}, dbx::Cached{"RUN.MEM"}, dbx::Cached{"RUN.LCS"},
                        dbx::Cached{"RUN.WST"}, dbx::Cached{"RUN.RWS"}, dbx::Cached{"RUN.WSB"},
                        dbx::Cached{"RUN.BWS"}};
  dbx::Cached use[6] = {dbx::Cached{"USE.JNT"}, dbx::Cached{"USE.MEM"}, dbx::Cached{"USE.RES"},
                        dbx::Cached{"USE.REA"}, dbx::Cached{"USE.INT"}, dbx::Cached{"USE.REC"}};
  dbx::Cached usb[6] = {dbx::Cached{"USB.JNT"}, dbx::Cached{"USB.MEM"}, dbx::Cached{"USB.RES"},
                        dbx::Cached{"USB.REA"}, dbx::Cached{"USB.INT"}, dbx::Cached{"USB.REC"}};
  dbx::Cached usbInt{"USB.INT"}, pchNam{"PCH.NAM"};
};
RowFieldSet rowFields;

// The pending texts and values of the row being written, kept so that a
// row allocates nothing once the run is under way.
struct RowBuffers {
  std::vector<float> rrs;
  std::vector<char> crs;
  std::vector<char> cms;
  ChkStoredRow stored;
};
RowBuffers rowBuffers;

// The CHK fields as one row writes them, taken from the shared handles
// whenever the current directory, the schema or the database changed, so
// that a row asks the database for its handles once rather than once per
// field.
struct ChkRowHandles {
  dbx::Fld nam, pos, pvl, pha, ltp, stp, snm, cms, crs, idx, rrs, wst, usf, ufa, ipf;
  dbx::HandleStamp stamp{};
};
ChkRowHandles chkRowHandles;

const ChkRowHandles& ChkHandles() {
  ChkRowHandles& w = chkRowHandles;
  if (!dbx::Renew(w.stamp)) return w;
  ChkRowFields& h = chkRowFields;
  w.nam = h.nam.get(), w.pos = h.pos.get(), w.pvl = h.pvl.get(), w.pha = h.pha.get();
  w.ltp = h.ltp.get(), w.stp = h.stp.get(), w.snm = h.snm.get(), w.cms = h.cms.get();
  w.crs = h.crs.get(), w.idx = h.idx.get(), w.rrs = h.rrs.get(), w.wst = h.wst.get();
  w.usf = h.usf.get(), w.ufa = h.ufa.get(), w.ipf = h.ipf.get();
  return w;
}

// The field of an array group, or none when the group stores no values.
std::int32_t GroupField(const dbx::Fld& f, std::int32_t n) { return n > 0 ? f.fld : ds::JNONE; }

constexpr std::string_view kRowRunLists[7] = {"RES", "MEM", "LCS", "WST", "RWS", "WSB", "BWS"};

// Appends N addresses to list WHICH of the run record (the append only
// reads them); the number of the first of them that the list took, all
// of them unless the database had no room for a part of the list (it has
// told so; the part before stays appended).
std::int32_t RowAppend(int which, std::int32_t irun, std::span<const std::int32_t> addr, std::int32_t n) {
  const std::int32_t count = std::min(n, static_cast<std::int32_t>(addr.size()));
  if (which < 0 || count <= 0) return std::max(count, 0);
  const dbx::Fld& f = rowFields.run[which].get();
  std::int32_t before = 0, after = 0;
  ds::DEDYNV(f.tab, irun, f.fld, before);
  std::int32_t m = count;
  std::span<std::int32_t> v(const_cast<std::int32_t*>(addr.data()), static_cast<std::size_t>(count));
  ds::DEDYIA(ds::JAPP, f.tab, irun, f.fld, 0, m, v);
  ds::DEDYNV(f.tab, irun, f.fld, after);
  return std::clamp(after - before, 0, count);
}

int RowListIndex(std::string_view kind, int lists) {
  for (int k = 0; k < lists; ++k)
    if (strlib::EqualFixed(kind, kRowRunLists[k])) return k;
  return -1;
}

// The characters of the longest of the NPOS outcome texts (72 characters
// each) in CHARS, their trailing blanks left out: 0 when all are blank.
std::size_t OutcomeLength(std::span<const char> chars, std::size_t npos) {
  static const std::string blanks(72, ' ');
  std::size_t used = 0;
  for (std::size_t k = 0; k < npos; ++k) {
    const char* t = chars.data() + 72 * k;
    if (std::memcmp(t + used, blanks.data(), 72 - used) == 0) continue;
    std::size_t n = 72;
    while (n > used && t[n - 1] == ' ') --n;
    used = n;
  }
  return used;
}

// The slots of NPOS positions of N values each in RRS whose value (its
// bits: a negative zero is not a zero) is the same at every position; N 0
// when the values are not NPOS times N, or N is not a count a position has.
ChkStoredRow::KeptOnce OnceAlike(std::span<const float> rrs, std::size_t npos, std::int32_t n) {
  ChkStoredRow::KeptOnce once;
  if (npos < 2 || n < 1 || n > session::kMaxResults || rrs.size() != npos * static_cast<std::size_t>(n)) return once;
  const auto m = static_cast<std::size_t>(n);
  const auto word = [&rrs](std::size_t at) { return std::bit_cast<std::uint32_t>(rrs[at]); };
  for (std::size_t j = 0; j < m; ++j) {
    // The bits in which the slot differs from the first position's, over
    // all positions: no branch a value.
    std::uint32_t differs = 0;
    for (std::size_t k = 1; k < npos; ++k) differs |= word(k * m + j) ^ word(j);
    if (differs != 0) continue;
    once.bits[j / 32] |= 1u << (j % 32);
    ++once.nc;
  }
  once.n = n;
  return once;
}

}  // namespace

ChkStoredRow::KeptOnce ChkStoredRow::KeptOnceOf(std::span<const std::int32_t> idx) {
  KeptOnce once;
  if (idx.empty() || idx[0] >= 0 || idx[0] < -session::kMaxResults) return once;
  const std::int32_t n = -idx[0];
  if (idx.size() != 1 + static_cast<std::size_t>(ChkMaskWords(n))) return once;
  for (std::size_t k = 0; k < idx.size() - 1; ++k) {
    once.bits[k] = static_cast<std::uint32_t>(idx[k + 1]);
    once.nc += std::popcount(once.bits[k]);
  }
  // No bit past the last slot.
  if (n % 32 != 0 && (once.bits[idx.size() - 2] >> (n % 32)) != 0) return KeptOnce{};
  once.n = n;
  return once;
}

std::span<const std::int32_t> StoredPrintFields(std::span<const std::int32_t> ipf) {
  std::size_t n = ipf.size();
  while (n >= 2 && ipf[n - 1] == 0 && ipf[n - 2] == 0) n -= 2;
  return ipf.first(n);
}

namespace {

constexpr std::int32_t kPlacesALine = 8;

// Print field integer K (from 0) of slot after slot: the line of slot K / 2,
// then its place.
std::int32_t SlotAfterSlotInt(std::size_t k) {
  const auto slot = static_cast<std::int32_t>(k / 2);
  return k % 2 == 0 ? 1 + slot / kPlacesALine : 1 + slot % kPlacesALine;
}

// Whether the print field integers IPF are those of slot after slot.
bool SlotAfterSlot(std::span<const std::int32_t> ipf) {
  for (std::size_t k = 0; k < ipf.size(); ++k)
    if (ipf[k] != SlotAfterSlotInt(k)) return false;
  return true;
}

}  // namespace

std::span<const std::int32_t> StoredPrintFieldWords(std::span<const std::int32_t> ipf,
                                                    std::array<std::int32_t, kPackedPrintFieldsMost>& room) {
  const std::size_t n = ipf.size() / 2;
  if (ipf.size() < 2 || ipf.size() % 2 != 0 || n > static_cast<std::size_t>(session::kMaxResults)) return ipf;
  room[0] = -static_cast<std::int32_t>(n);
  if (SlotAfterSlot(ipf)) return std::span<const std::int32_t>(room).first(1);
  if (std::ranges::any_of(ipf, [](std::int32_t v) { return v < 0 || v > 255; })) return ipf;
  std::fill(room.begin() + 1, room.end(), 0);
  for (std::size_t k = 0; k < ipf.size(); ++k)
    room[1 + k / 4] |= static_cast<std::int32_t>(static_cast<std::uint32_t>(ipf[k]) << (8 * (k % 4)));
  return std::span<const std::int32_t>(room).first(1 + (n + 1) / 2);
}

std::size_t PrintFieldsRead(std::span<const std::int32_t> stored, std::span<std::int32_t> out) {
  if (!stored.empty() && stored[0] < 0 && stored[0] >= -session::kMaxResults) {
    const auto pairs = static_cast<std::size_t>(-stored[0]);
    const std::size_t n = std::min(out.size(), 2 * pairs);
    if (stored.size() == 1) {
      for (std::size_t k = 0; k < n; ++k) out[k] = SlotAfterSlotInt(k);
      return n;
    }
    if (stored.size() == 1 + (pairs + 1) / 2) {
      for (std::size_t k = 0; k < n; ++k)
        out[k] = static_cast<std::int32_t>(static_cast<std::uint32_t>(stored[1 + k / 4]) >> (8 * (k % 4)) & 0xffu);
      return n;
    }
  }
  const std::size_t n = std::min(out.size(), stored.size());
  std::copy_n(stored.begin(), n, out.begin());
  return n;
}

std::string_view LimitStateCode(std::string_view limsta, std::array<char, 3>& out) {
  if (strlib::EqualFixed(limsta, "NORMAL")) return "OPR";
  if (strlib::EqualFixed(limsta, "QUAKE")) return "EQU";
  out.fill(' ');
  std::copy_n(limsta.begin(), std::min<std::size_t>(3, limsta.size()), out.begin());
  return {out.data(), 3};
}

void ChkIndexTexts(MemberRunContext& c, std::int32_t npos, std::vector<char>* texts) {
  npos = std::clamp(npos, 0, session::kMaxPositions);
  // A text met before in the row takes that one's index and is not kept
  // again: the yield check's positions each hold the same blank text.  The
  // first texts that differ are looked through, no more, so that a row of
  // many texts costs no more than a few comparisons a slot.
  constexpr std::size_t kLookedThrough = 16;
  std::array<std::size_t, kLookedThrough> first{};  // the slot of each of them
  std::int32_t ntxt = 0;
  for (int i = 1; i <= npos; ++i) {
    // The slots above the highest one written hold "**".
    const int n = std::min(std::clamp(c.Nres(i), 0, session::kMaxResults),
                           static_cast<int>(c.rtxtTop[MemberRunContext::Pos(i)]));
    for (int j = 1; j <= n; ++j) {
      const std::size_t slot = MemberRunContext::Slot(j, i);
      const strlib::FText<16>& t = c.rtxt[slot];
      if (t.c[0] == '*' && t.c[1] == '*') continue;
      const std::size_t looked = std::min(static_cast<std::size_t>(ntxt), kLookedThrough);
      std::size_t k = 0;
      while (k < looked && c.rtxt[first[k]].c != t.c) ++k;
      if (k == looked) {
        if (k < kLookedThrough) first[k] = slot;
        if (texts != nullptr) texts->insert(texts->end(), t.c.begin(), t.c.end());
        k = static_cast<std::size_t>(ntxt++);
      }
      c.Resv(j, i) = static_cast<float>(k + 1);
    }
  }
  // Most outcome texts are blank: their first character tells them from
  // the failure text without trimming all 72.
  for (int i = 1; i <= npos; ++i) {
    const strlib::FText<72>& out = c.Pmsg(i);
    if (out.c[0] == kEulerFailure.front() && strlib::EqualFixed(out.view(), kEulerFailure)) c.ufmax = -99.0f;
  }
}

ChkRowView ChkRowOf(const RowInput& in, MemberRunContext& c) {
  const std::int32_t npos = std::clamp(in.npos, 0, session::kMaxPositions);
  // Text results in position-then-slot order; their slots take the index.
  std::vector<char>& crs = rowBuffers.crs;
  std::vector<float>& rrs = rowBuffers.rrs;
  crs.clear();
  rrs.clear();
  ChkIndexTexts(c, npos, &crs);
  for (int i = 1; i <= npos; ++i) {
    const int n = std::clamp(c.Nres(i), 0, session::kMaxResults);
    const auto first = c.resv.begin() + static_cast<std::ptrdiff_t>(MemberRunContext::Slot(1, i));
    rrs.insert(rrs.end(), first, first + n);
  }
  const std::int32_t ntot = static_cast<std::int32_t>(rrs.size());
  const auto np = static_cast<std::size_t>(npos);
  const auto chars = [np](auto texts) {
    return std::span<const char>(reinterpret_cast<const char*>(texts.data()), np * sizeof(*texts.data()));
  };
  ChkRowView row;
  row.imem = in.imem;
  row.ires = in.ires;
  row.npos = npos;
  row.nres = std::span<const std::int32_t>(c.nres).first(np);
  row.pvl = in.pvl.first(np);
  row.pha = in.pha.first(np);
  row.ufa = std::span<const float>(c.ufpos).first(np);
  row.stp = chars(in.sectyp);
  row.snm = chars(in.secnam);
  row.cms = chars(std::span<const strlib::FText<72>>(c.pmsg));
  row.rrs = rrs;
  row.crs = crs;
  row.ipf = StoredPrintFields(
      std::span<const std::int32_t>(c.ipf).first(static_cast<std::size_t>(std::min(2 * ntot, kIpfStored))));
  std::array<char, 3> code{};
  const std::string_view ltp = LimitStateCode(in.limsta, code);
  std::copy_n(ltp.begin(), row.ltp.size(), row.ltp.begin());
  row.iworst = c.iworst;
  row.ufmax = c.ufmax;
  return row;
}

void ChkRowEncode(const ChkRowView& row, ChkStoredRow& out) {
  out.npos = row.npos;
  out.ntot = static_cast<std::int32_t>(row.rrs.size());
  out.ntxt = static_cast<std::int32_t>(row.crs.size() / 16);
  // Print fields in as few words as hold them.
  std::array<std::int32_t, kPackedPrintFieldsMost> packed{};
  const std::span<const std::int32_t> ipf = StoredPrintFieldWords(row.ipf, packed);
  out.nipf = static_cast<std::int32_t>(ipf.size());
  // Outcome texts that are all blank are not stored: a reader takes the
  // missing texts as blanks.  Most rows of the yield check have none, and
  // they were 720 of its 2,356 bytes at ten positions.  Short ones ("Stab",
  // "**Fail**") are stored packed in as few texts as hold them all at one
  // width (ChkStoredRow::OutcomeWidth).
  const auto np = static_cast<std::size_t>(row.npos);
  const std::size_t used = OutcomeLength(row.cms, np);
  out.nout = used == 0 ? 0 : static_cast<std::int32_t>(std::min(np, (np * used + 71) / 72));
  // So are phase angles that are all zero (those of a load case without
  // phases): a reader takes them as zeros.
  const auto zero = [](float v) { return std::bit_cast<std::int32_t>(v) == 0; };
  out.npha = std::ranges::all_of(row.pha.first(static_cast<std::size_t>(row.npos)), zero) ? 0 : row.npos;
  // And the section type and name of every position when they are the
  // first position's, as along a member of one section: kept once.
  const auto likeFirst = [np](std::span<const char> t) {
    for (std::size_t k = 1; k < np; ++k)
      if (std::memcmp(t.data() + 8 * k, t.data(), 8) != 0) return false;
    return true;
  };
  out.nsec = np > 1 && likeFirst(row.stp) && likeFirst(row.snm) ? 1 : row.npos;
  const auto ns = static_cast<std::size_t>(out.nsec);
  // The value counts too, where every position has as many values.
  const std::span<const std::int32_t> nres = row.nres.first(np);
  out.nidx = np > 1 && std::ranges::all_of(nres, [&nres](std::int32_t n) { return n == nres[0]; }) ? 1 : row.npos;
  // And the values of a slot that every position holds alike (most slots
  // of a tube's yield and member check rows), where that saves more words
  // than their mask takes (ChkStoredRow::KeptOnce).
  ChkStoredRow::KeptOnce once = out.nidx == 1 ? OnceAlike(row.rrs, np, nres[0]) : ChkStoredRow::KeptOnce{};
  out.nmask = 0;
  if (once.n > 0 && static_cast<std::int64_t>(np - 1) * once.nc > ChkMaskWords(once.n)) {
    out.nmask = ChkMaskWords(once.n);
    out.ntot = once.Stored(row.npos);
  }
  const ChkStoredRow::Parts at = out.Layout();
  out.words.resize(at.size);
  std::int32_t* w = out.words.data();
  const auto bits = [w](std::size_t to, auto values) {
    if (!values.empty()) std::memcpy(w + to, values.data(), values.size() * sizeof(std::int32_t));
  };
  // Texts of whole words (8, 16 and 72 characters) pack as one run.
  const auto texts = [&out](std::size_t to, std::span<const char> chars) {
    const std::size_t n = chars.size() / 4;
    utilka::AUXC2I(std::span<std::int32_t>(out.words).subspan(to, n), std::string_view(chars.data(), 4 * n),
                   static_cast<int>(n));
  };
  bits(at.pvl, row.pvl.first(np));
  texts(at.stp, row.stp.first(8 * ns));
  texts(at.snm, row.snm.first(8 * ns));
  bits(at.ipf, ipf);
  w[at.nam] = row.imem;
  w[at.nam + 1] = row.ires;
  // A position's values are at most those a check has (ChkRowOf), and its
  // count says so: a negative count would read as a mask.
  for (std::size_t k = 0; k < static_cast<std::size_t>(out.nidx); ++k)
    w[at.idx + k] = std::clamp(nres[k], 0, session::kMaxResults);
  bits(at.pha, row.pha.first(static_cast<std::size_t>(out.npha)));
  bits(at.ufa, row.ufa.first(np));
  if (out.nmask == 0) {
    bits(at.rrs, row.rrs);
  } else {
    w[at.idx] = -once.n;
    std::memcpy(w + at.idx + 1, once.bits.data(), static_cast<std::size_t>(out.nmask) * sizeof(std::int32_t));
    const auto n = static_cast<std::size_t>(once.n);
    const auto v = [&row](std::size_t at) { return std::bit_cast<std::int32_t>(row.rrs[at]); };
    std::array<std::uint8_t, session::kMaxResults> others{};
    std::size_t nothers = 0;
    std::int32_t* kept = w + at.rrs;
    for (std::size_t j = 0; j < n; ++j) {
      if (once.Once(static_cast<std::int32_t>(j)))
        *kept++ = v(j);
      else
        others[nothers++] = static_cast<std::uint8_t>(j);
    }
    std::int32_t* each = kept;
    for (std::size_t k = 0; k < np; ++k, each += nothers)
      for (std::size_t i = 0; i < nothers; ++i) each[i] = v(k * n + others[i]);
  }
  if (out.nout == row.npos) {
    texts(at.cms, row.cms.first(72 * np));
  } else if (out.nout > 0) {
    const auto width = static_cast<std::size_t>(ChkStoredRow::OutcomeWidth(row.npos, out.nout));
    std::vector<char>& packed = rowBuffers.cms;
    packed.assign(72 * static_cast<std::size_t>(out.nout), ' ');
    for (std::size_t k = 0; k < np; ++k) std::memcpy(packed.data() + width * k, row.cms.data() + 72 * k, width);
    texts(at.cms, packed);
  }
  texts(at.crs, row.crs.first(16 * static_cast<std::size_t>(out.ntxt)));
  w[at.tail] = row.npos;
  w[at.tail + 1] = row.iworst;
  w[at.tail + 2] = std::bit_cast<std::int32_t>(row.ufmax);
  utilka::AUXC2I(std::span<std::int32_t>(out.words).subspan(at.tail + 3, 1),
                 std::string_view(row.ltp.data(), row.ltp.size()), 1);
}

namespace {

// The table, counts, fields and values of the record of ROW handed to
// STORE; false, with nothing handed, when ROW's counts and words are not
// those of a row.
template <class Store>
bool ChkStoredRecord(const ChkStoredRow& row, Store&& store) {
  const ChkStoredRow::Parts at = row.Layout();
  const std::int32_t npos = row.npos, ntot = row.ntot, ntxt = row.ntxt, nipf = row.nipf, nout = row.nout,
                     npha = row.npha, nsec = row.nsec, nidx = row.nidx;
  if (npos < 0 || ntot < 0 || ntxt < 0 || nipf < 0 || !row.PartsKnown() || row.words.size() != at.size)
    return false;
  // Values kept once take the mask the counts hold, and as many values as
  // it leaves; counts without a mask are not negative.
  const std::span<const std::int32_t> counts = std::span<const std::int32_t>(row.words).subspan(at.idx, at.pha - at.idx);
  if (row.nmask > 0) {
    const ChkStoredRow::KeptOnce once = ChkStoredRow::KeptOnceOf(counts);
    if (once.n == 0 || once.Stored(npos) != ntot) return false;
  } else if (std::ranges::any_of(counts, [](std::int32_t n) { return n < 0; })) {
    return false;
  }
  const ChkRowHandles& h = ChkHandles();
  const auto part = [&row](std::size_t from, std::size_t n) {
    return std::span<const std::int32_t>(row.words).subspan(from, n);
  };
  const auto np = static_cast<std::size_t>(npos);
  const std::int32_t fields[] = {h.pvl.fld, h.pha.fld, h.stp.fld, h.snm.fld, h.cms.fld,
                                 h.idx.fld, h.ufa.fld, h.crs.fld, h.rrs.fld, h.ipf.fld};
  const std::int32_t nidxm = nidx + row.nmask;
  const std::int32_t sizes[] = {npos, npha, nsec, nsec, nout, nidxm, npos, ntxt, ntot, nipf};
  const auto ns = static_cast<std::size_t>(nsec);
  // An array of no values is not written: its count stays unwritten.
  const ds::DsStoredValue values[] = {
      {h.nam.fld, 2, part(at.nam, 2)},
      {GroupField(h.idx, nidxm), nidxm, part(at.idx, static_cast<std::size_t>(nidxm))},
      {GroupField(h.ipf, nipf), nipf, part(at.ipf, static_cast<std::size_t>(nipf))},
      {GroupField(h.pha, npha), npha, part(at.pha, static_cast<std::size_t>(npha))},
      {GroupField(h.pvl, npos), npos, part(at.pvl, np)},
      {GroupField(h.rrs, ntot), ntot, part(at.rrs, static_cast<std::size_t>(ntot))},
      {GroupField(h.ufa, npos), npos, part(at.ufa, np)},
      {GroupField(h.stp, nsec), nsec, part(at.stp, ChkStoredRow::kNameWords * ns)},
      {GroupField(h.snm, nsec), nsec, part(at.snm, ChkStoredRow::kNameWords * ns)},
      {GroupField(h.cms, nout), nout, part(at.cms, ChkStoredRow::kOutcomeWords * static_cast<std::size_t>(nout))},
      {GroupField(h.crs, ntxt), ntxt, part(at.crs, ChkStoredRow::kTextWords * static_cast<std::size_t>(ntxt))},
      {h.pos.fld, 1, part(at.tail, 1)},
      {h.wst.fld, 1, part(at.tail + 1, 1)},
      {h.usf.fld, 1, part(at.tail + 2, 1)},
      {h.ltp.fld, 3, part(at.tail + 3, 1)},
  };
  store(h.nam.tab, std::span<const std::int32_t>(sizes), std::span<const std::int32_t>(fields),
        std::span<const ds::DsStoredValue>(values));
  return true;
}

}  // namespace

void ChkStoredStore(const ChkStoredRow& row, std::int32_t& irow) {
  irow = -1;
  ChkStoredRecord(row, [&irow](std::int32_t tab, auto sizes, auto fields, auto values) {
    std::int32_t st = 0;
    ds::DsRecordStored(tab, 10, sizes, fields, values, irow, st);
    if (st != 0 || irow <= 0) irow = -1;
  });
}

const ds::DsRecordImage* ChkImageMaker::Make(const ChkStoredRow& row) {
  const Counts counts = CountsOf(row);
  if (known_ && counts == counts_ && row.words.size() == words_) {
    std::int32_t* const to = image_.words.data();
    const std::int32_t* const from = row.words.data();
    for (const Copy& c : copies_) {
      if (c.n == 1)
        to[c.to] = from[c.from];
      else
        std::memcpy(to + c.to, from + c.from, c.n * sizeof(std::int32_t));
    }
    return &image_;
  }
  known_ = false;
  bool made = false;
  ChkStoredRecord(row, [&](std::int32_t tab, auto sizes, auto fields, auto values) {
    made = ds::DsRecordImageMade(tab, 10, sizes, fields, values, image_);
    if (!made) return;
    // The values the database placed, in the order it took them.
    copies_.clear();
    std::size_t k = 0;
    for (const ds::DsStoredValue& v : values) {
      if (v.idfld == ds::JNONE || v.words.empty()) continue;
      if (k == image_.places.size()) return;
      const auto [at, n] = image_.places[k++];
      copies_.push_back({static_cast<std::size_t>(v.words.data() - row.words.data()), static_cast<std::size_t>(at),
                         static_cast<std::size_t>(n)});
    }
    if (k != image_.places.size()) return;
    // Values next to each other in both go as one.
    std::ranges::sort(copies_, {}, &Copy::from);
    std::size_t runs = 0;
    for (const Copy& c : copies_) {
      Copy& last = copies_[runs - (runs > 0 ? 1 : 0)];
      if (runs > 0 && last.from + last.n == c.from && last.to + last.n == c.to)
        last.n += c.n;
      else
        copies_[runs++] = c;
    }
    copies_.resize(runs);
    known_ = true;
  });
  if (!made) return nullptr;
  counts_ = counts;
  words_ = row.words.size();
  return &image_;
}

bool ChkImageStore(const ds::DsImageView& image, std::int32_t& irow) {
  irow = -1;
  if (image.idtab != ChkHandles().nam.tab) return false;
  std::int32_t st = 0;
  ds::DsRecordImageStored(image, irow, st);
  if (st != 0 || irow <= 0) irow = -1;
  return true;
}

void ChkRowStore(const ChkRowView& row, std::int32_t& irow) {
  ChkRowEncode(row, rowBuffers.stored);
  ChkStoredStore(rowBuffers.stored, irow);
}

void CHKPUT(const RowInput& in, MemberRunContext& c, std::int32_t& irow) { ChkRowStore(ChkRowOf(in, c), irow); }

void RUNARR(std::string_view kind, std::int32_t irun, std::span<const std::int32_t> addr,
            std::int32_t n) {
  RowAppend(RowListIndex(kind, 3), irun, addr, n);
}

void RunList::Add(std::int32_t irun, std::int32_t addr) {
  v_.push_back(addr);
  if (!refused_ && v_.size() >= batch_) Flush(irun);
}

bool RunList::Flush(std::int32_t irun) {
  if (refused_) return false;
  if (v_.empty()) return true;
  const auto n = static_cast<std::int32_t>(v_.size());
  const std::int32_t taken = RowAppend(RowListIndex(kind_, 7), irun, v_, n);
  v_.erase(v_.begin(), v_.begin() + taken);
  refused_ = taken < n;
  return !refused_;
}

void RunList::Discard(std::int32_t tab) {
  if (tab > 0)
    for (const std::int32_t rec : v_)
      if (rec > 0) ds::DSRECD(tab, rec);
  v_.clear();
}

bool UsageRowPut(std::string_view table, std::string_view kind, std::string_view jnt,
                 std::string_view mem, std::string_view res, float uf, std::int32_t irow, float& umax) {
  if (uf == 0.0f) return true;
  RowFieldSet& h = rowFields;
  dbx::Cached* f = strlib::EqualFixed(table, "USB") ? h.usb : h.use;
  const dbx::Fld& rea = f[3].get();
  std::int32_t rec = -1, st = 0;
  ds::DSRECN(rea.tab, rec, st);
  if (st != 0 || rec <= 0) return false;
  if (std::fabs(uf) > umax) umax = std::fabs(uf);
  if (strlib::EqualFixed(kind, "JOINT")) dbx::PutText(f[0].get(), rec, jnt, 8);
  dbx::PutText(f[1].get(), rec, mem, 8);
  dbx::PutText(f[2].get(), rec, res, 8);
  dbx::PutReal(rea, rec, uf);
  dbx::PutInt(f[5].get(), rec, irow);
  return true;
}

void USENUL(std::string_view kind, std::string_view jnt, std::string_view mem,
            std::string_view res, float uf, std::int32_t irow, float& umax) {
  UsageRowPut("USE", kind, jnt, mem, res, uf, irow, umax);
}

void USESRT(std::string_view kind, std::string_view mode) {
  RowFieldSet& h = rowFields;
  const std::int32_t js = strlib::EqualFixed(mode, "OFF") ? ds::JSTOFF : ds::JSTON;
  auto sort = [js](const dbx::Fld& f) {
    if (f.ok()) ds::DSSORT(f.tab, f.fld, ds::JNONE, js);
  };
  if (strlib::EqualFixed(kind, "MEMBER")) {
    sort(h.use[4].get());
    return;
  }
  sort(h.pchNam.get());
  sort(h.use[4].get());
  sort(h.usbInt.get());
}

std::int32_t UsageKey(float u, float umax) {
  const float top = umax == 0.0f ? 100.0f : umax;
  // A value that is no number at all ranks with the failure marks.
  if (!std::isfinite(u)) return 2000000000;
  if (u < 0.0f) u = -2.0f * top;
  const float k = std::fabs(std::trunc(u / top * 1.0e9f));
  return k >= 2.0e9f ? 2000000000 : static_cast<std::int32_t>(k);
}

bool UsageGoverns(float u, float worst) {
  if (std::isnan(worst)) return false;
  return std::isnan(u) || u > worst;
}

std::int32_t NotFiniteCount(std::span<const float> v) {
  // By the exponent bits, all set for the infinities and NaN alone, eight
  // at a time so that the compiler turns them into vector compares: the
  // forces of every member and load case pass here.
  const auto bad = [](float x) { return (std::bit_cast<std::uint32_t>(x) & 0x7f800000u) == 0x7f800000u ? 1 : 0; };
  std::int32_t n = 0;
  std::size_t k = 0;
  for (; k + 8 <= v.size(); k += 8) {
    std::int32_t m = 0;
    for (std::size_t l = 0; l < 8; ++l) m += bad(v[k + l]);
    n += m;
  }
  for (; k < v.size(); ++k) n += bad(v[k]);
  return n;
}

void RowsResetForTest() {
  rowFields = RowFieldSet{};
  rowBuffers = RowBuffers{};
  chkRowHandles = ChkRowHandles{};
}

void RowstoreResetForTest() {
  CtbResetForTest();
  ChkResetForTest();
  RowsResetForTest();
}

}  // namespace kolvanter::rowstore
