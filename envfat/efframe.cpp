// The library's frame: its version record, the registration of its command
// callbacks, the replay of its last display for refresh and plot, the name
// lists of one kind of record, and the small sort and search routines.
#include <algorithm>
#include <numeric>
#include <string>
#include <string_view>
#include <vector>

#include "ds/settings/setlb.h"
#include "ds/src/ds.h"
#include "ds/src/dsfield.h"
#include "ds/src/dsrec.h"
#include "envfat/efcmd.h"
#include "envfat/efstate.h"
#include "envfat/sealb.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "lorvix/cbk/store.h"
#include "lorvix/start/lorvix.h"

namespace sealb {

// Serves callers with the version texts, callback registration, display replay, name lists and
// small sort and search helpers. The callbacks live in the shared area efcomn: EfSetCommands has
// to fill it before EFCBRG registers them or EFCPLO replays a display through EFCDIS. A replay
// reads the settings recorded for the last display, puts them into the value store and calls the
// display callback, with the destination changed only for the time of the call. EFFLNA collects
// the names of one type from a data table and passes wave spectra on to EFNSRT, while EFSRTI and
// EFSRTK share one exchange sort.
void VERSION_4(std::span<char> module, std::span<char> subtitle, std::span<char> version,
               std::span<char> update, std::span<char> fifth, std::span<char> date) {
  strlib::FillVersion({"SEALB", "Environment and Fatigue module", "3.5-12", " ", " ", "30-MAY-2011"},
                      module, subtitle, version, update, fifth, date);
}

// Replaces the whole set at once, so an entry left null here also drops a callback set earlier.
void EfSetCommands(const EfCommands& commands) { efcomn.commands = commands; }

void EFCBRG() {
  const EfCommands& c = efcomn.commands;
  const std::pair<invoka::Callback1, std::string_view> list[] = {
      {c.EFCASS, "EFCASS"}, {c.EFCCRE, "EFCCRE"}, {c.EFCDEL, "EFCDEL"},
      {c.EFCDIS, "EFCDIS"}, {c.EFCPRI, "EFCPRI"}, {c.EFCLST, "EFCLST"}};
  for (const auto& [routine, name] : list) {
    // A null entry is passed over, so the callbacks that were supplied are still registered.
    if (routine != nullptr) lorvix::AIRGCB(invoka::kKindFixed, routine, name);
  }
}

namespace {

constexpr int kMaxNames = 1000;
constexpr int kIdLen = 8;
// The names shown are spectra (8 characters) or SN curves (16): they are
// taken back at the longer length, so that no SN-curve name comes back cut.
constexpr int kShownLen = 16;

// The display ids recorded by the display callback into the value store,
// and the display callback called with the recorded action.  Status 1 when
// a put fails.
int Replay(std::string_view recorded) {
  lorvix::XSRSET();
  int ist = 0;
  strlib::FText<kIdLen> name;
  setlb::DAGETC("DISPLAY ID Name", name.span());
  // A put can fail through its return value or through ist, so both are tested.
  if (lorvix::XSPTXT("Name", name.view(), ist) != 0 || ist != 0) return 1;
  float space = 0.0f;
  setlb::DAGERC("DISPLAY ID Space", space);
  if (lorvix::XSPREA("Space", space, ist) != 0 || ist != 0) return 1;
  std::vector<char> names(static_cast<std::size_t>(kMaxNames * kShownLen), ' ');
  std::int32_t n = 0, st = 0;
  setlb::DAGETA("DISPLAY ID Mname", kMaxNames, 1, n, names, kShownLen, st);
  // Only a negative status empties the list; after any other status the returned count stands.
  if (st < 0) n = 0;
  if (n <= 0) {
    if (lorvix::XSUNDF("MName", ist) != 0 || ist != 0) return 1;
  } else {
    int stored = 0;
    // Only the filled part of the buffer is handed on: 3 names give 48 of the 16000 characters.
    const std::string_view texts(names.data(), static_cast<std::size_t>(n * kShownLen));
    if (lorvix::XSPTVC("MName", texts, kShownLen, n, stored, ist) != 0 || ist != 0) return 1;
  }
  // Starts as failed, so a replay without a display callback returns 1.
  int status = 1;
  if (efcomn.commands.EFCDIS != nullptr) efcomn.commands.EFCDIS(recorded, status);
  return status;
}

}  // namespace

void EFCPLO(std::string_view action, int& status) {
  std::int32_t saved = 0;
  setlb::DAGEIC("DISP DESTINA", saved);
  status = 0;
  const bool known = strlib::EqualFixed(action, "Plo+Acc") ||
                     strlib::EqualFixed(action, "Fil+Plo+Acc") ||
                     strlib::EqualFixed(action, "Dis+Ref+Acc");
  // Read in the else-if below through the comma operator, so the setting is fetched only for a
  // known action; a blank text means there is nothing to replay.
  strlib::FText<60> recorded;
  if (!known) {
    setlb::IllegalAction("EFCPLO", action);
    status = 1;
  } else if (setlb::DAGETC("DISPLAY ACTION", recorded.span()), recorded.blank()) {
    notika::MSGPUT("No display has been performed");
    notika::MSGUSE(2);
    status = 1;
  } else {
    // True for Plo+Acc and Fil+Plo+Acc, which both contain the text; Dis+Ref+Acc replays to the
    // destination already set.
    if (action.find("Plo+Acc") != std::string_view::npos) setlb::DACHIC("DISP DESTINA", 2);
    status = Replay(recorded.view());
  }
  // Every path ends here, so the saved destination comes back after a refused action or a failed
  // replay too.
  setlb::DACHIC("DISP DESTINA", saved);
}

void EFFLNA(std::string_view field, std::string_view type, std::int32_t mtxt, std::int32_t& ntxt,
            std::span<char> names, std::int32_t len) {
  ntxt = 0;
  if (len < 1) return;
  // The type field is built from the table part of the name: FUN.NAM gives FUN. and so FUN.TYP.
  const std::string typeKey = std::string(field.substr(0, std::min<std::size_t>(4, field.size()))) + "TYP";
  std::int32_t idtab = 0, idnam = 0, idtyp = 0, tab2 = 0, kind = 0, e1 = 0, e2 = 0;
  ds::DSFLID(field, idtab, idnam, kind, e1);
  ds::DSFLID(typeKey, tab2, idtyp, kind, e2);
  // Both fields must lie in one table, because the same record number is used below to read the
  // type and the name. Otherwise the caller gets ntxt = 0.
  if (e1 != 0 || e2 != 0 || idnam < 1 || idtyp < 1 || tab2 != idtab) return;
  // A blank type gives length 0 and selects every record; otherwise the type is matched as a
  // beginning, so EQU-SPC takes EQU-SPC-DIS and EQU-SPC-VEL.
  const std::size_t l = strlib::UsedLen(type);
  const std::int32_t room = std::min<std::int32_t>(
      mtxt, static_cast<std::int32_t>(names.size() / static_cast<std::size_t>(len)));
  std::int32_t nrec = 0;
  ds::DSNREC(idtab, nrec);
  for (std::int32_t i = 1; i <= nrec; ++i) {
    std::int32_t rec = -1;
    ds::DSADIX(idtab, idnam, ds::JNONE, i, rec);
    if (rec == -1) continue;
    if (l > 0) {
      strlib::FText<72> t;
      std::int32_t nchr = 72;
      ds::DSCV01(ds::JGET, idtab, rec, idtyp, t.span(), nchr);
      if (t.view().substr(0, l) != type.substr(0, l)) continue;
    }
    ++ntxt;
    if (ntxt > room) {
      notika::MSGPUT("Number of names in field $$$$$$$ is greater");
      notika::MSGPUT("than declared array in the application");
      notika::MSGPUT("S/R EFFLNA: NTXT= $$$$ , MTXT= $$$$ ");
      notika::MSGFTX(field);
      notika::MSGFIN(ntxt);
      notika::MSGFIN(mtxt);
      notika::MSGUSE(2);
      // The message needs the count that did not fit, the caller the count stored: with room for
      // 10 names the message shows 11 and ntxt returns 10.
      --ntxt;
      break;
    }
    const std::span<char> element =
        names.subspan(static_cast<std::size_t>((ntxt - 1) * len), static_cast<std::size_t>(len));
    std::fill(element.begin(), element.end(), ' ');
    std::int32_t nchr = len;
    ds::DSCV01(ds::JGET, idtab, rec, idnam, element, nchr);
  }
  if (strlib::EqualFixed(field, "FUN.NAM") && strlib::EqualFixed(type, "WAV-SPC"))
    EFNSRT(ntxt, names, len);
}

// Orders numbered names by their number: with len 8, SPEC2 and SPEC10 compare as "SPEC   2" and
// "SPEC  10", so SPEC2 comes first, where plain text order would put SPEC10 first.
void EFNSRT(std::int32_t n, std::span<char> names, std::int32_t len) {
  if (n < 2 || len < 1) return;
  const std::size_t ln = static_cast<std::size_t>(len);
  n = std::min<std::int32_t>(n, static_cast<std::int32_t>(names.size() / ln));
  // The comparison form of a name: a trailing run of digits moved to the
  // end of the field; a name that fills the field stays as it is.
  struct Entry {
    std::string key, name;
  };
  std::vector<Entry> list;
  for (std::int32_t i = 0; i < n; ++i) {
    const std::string name(names.data() + static_cast<std::size_t>(i) * ln, ln);
    const std::size_t used = strlib::UsedLen(name);
    std::size_t d = used;
    while (d > 0 && name[d - 1] >= '0' && name[d - 1] <= '9') --d;
    std::string key = name;
    if (used < ln && d < used) {
      // Blanks come before digits, or they would wipe them out. For SPEC10 in 8 characters d is 4
      // and used is 6: positions 4 to 7 are blanked, then 10 goes to 6 and 7.
      key.replace(d, ln - d, std::string(ln - d, ' '));
      key.replace(ln - (used - d), used - d, name.substr(d, used - d));
    }
    list.push_back({std::move(key), name});
  }
  std::stable_sort(list.begin(), list.end(),
                   [](const Entry& a, const Entry& b) { return a.key < b.key; });
  for (std::int32_t i = 0; i < n; ++i)
    std::copy(list[static_cast<std::size_t>(i)].name.begin(), list[static_cast<std::size_t>(i)].name.end(),
              names.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(i) * ln));
}

namespace {

// The exchange sort of both sort routines; SWAP moves the companions.
template <class Swap>
void ExchangeSort(std::int32_t mode, std::int32_t n, std::span<float> a,
                  std::span<std::int32_t> idx, Swap swap) {
  n = std::min<std::int32_t>({n, static_cast<std::int32_t>(a.size()), static_cast<std::int32_t>(idx.size())});
  // Positions count from 1 and travel with the values: in mode 1, 3 1 2 becomes 1 2 3 with idx 2 3
  // 1.
  for (std::int32_t i = 0; i < n; ++i) idx[static_cast<std::size_t>(i)] = i + 1;
  // A negative n is raised to 0 before the cast, which would otherwise turn it into a huge
  // unsigned bound.
  for (std::size_t i = 0; i + 1 < static_cast<std::size_t>(std::max(n, 0)); ++i) {
    for (std::size_t j = i + 1; j < static_cast<std::size_t>(n); ++j) {
      // Mode 1 sorts ascending, any other value descending. Descending also exchanges equal
      // values, so 5 5 returns with idx 2 1.
      const bool exchange = mode == 1 ? a[i] > a[j] : a[j] >= a[i];
      if (!exchange) continue;
      std::swap(a[i], a[j]);
      std::swap(idx[i], idx[j]);
      swap(i, j);
    }
  }
}

}  // namespace

void EFSRTI(std::int32_t mode, std::int32_t n, std::span<float> a, std::span<std::int32_t> idx) {
  ExchangeSort(mode, n, a, idx, [](std::size_t, std::size_t) {});
}

void EFSRTK(std::int32_t mode, std::int32_t n, std::span<float> a, std::span<std::int32_t> b,
            std::span<std::int32_t> c, std::span<std::int32_t> idx) {
  // Cut to the companions first, since the swap below indexes b and c without a check of its own.
  n = std::min<std::int32_t>({n, static_cast<std::int32_t>(b.size()), static_cast<std::int32_t>(c.size())});
  ExchangeSort(mode, n, a, idx, [&](std::size_t i, std::size_t j) {
    std::swap(b[i], b[j]);
    std::swap(c[i], c[j]);
  });
}

// Returns the position, counted from 1, of the first value within tol, the limit included, or -1:
// x = 2.0 in 1.0 2.5 with tol 0.5 gives 2.
std::int32_t EFFNDT(float x, std::span<const float> a, std::int32_t n, float tol) {
  n = std::min<std::int32_t>(n, static_cast<std::int32_t>(a.size()));
  for (std::int32_t i = 0; i < n; ++i)
    if (std::abs(x - a[static_cast<std::size_t>(i)]) <= tol) return i + 1;
  return -1;
}

void EfcomnResetForTest() {
  efcomn = EfcomnArea{};
  EfCommandsResetForTest();
}

}  // namespace sealb
