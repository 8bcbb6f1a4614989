// The settings directory switch, the table definitions, the handles and the
// version record of the settings store.
#include <algorithm>
#include <array>

#include "ds/settings/dastate.h"
#include "ds/settings/setlb.h"
#include "ds/src/ds.h"
#include "ds/src/dsdyn.h"
#include "ds/src/dsrec.h"
#include "startup/text/ftext.h"
#include "startup/util/files.h"

namespace setlb {

void DASDIR(std::string_view mode, std::int32_t& status) {
  SetlbArea& a = setlbArea;
  const std::string_view m = strlib::Trimmed(mode);
  if (m == "INSTALL") {
    a.settingsDir = status;
    // The unit of the file that holds it: a settings routine called while
    // no directory is current must still find it.  Handles resolved for an
    // earlier database are dropped.
    std::int32_t unit = 0, dir = 0;
    ds::DSCURR(unit, dir);
    a.settingsUnit = unit;
    a.resolved = false;
    SettingsChanged();
    status = 0;
    return;
  }
  if (m == "DA") {
    status = 0;
    if (a.inside) return;
    ds::DSCURR(a.savedUnit, a.savedDir);
    a.inside = true;
    if (a.savedDir == a.settingsDir) return;
    if (a.settingsDir == -1) {
      // Nothing to enter; the switch is not turned on either.
      a.inside = false;
      status = -1;
      return;
    }
    std::int32_t ierr = 0;
    ds::DSDIRC(a.savedUnit != 0 ? a.savedUnit : a.settingsUnit, a.settingsDir, ierr);
    return;
  }
  if (m == "RESET") {
    status = 0;
    if (!a.inside) return;
    a.inside = false;
    // With no directory current before (unit 0), none is made current:
    // DSDIRC (0, 0) does nothing.
    if (a.savedDir != a.settingsDir) {
      std::int32_t ierr = 0;
      ds::DSDIRC(a.savedUnit, a.savedDir, ierr);
    }
    return;
  }
  status = -2;
}

SettingsScope::SettingsScope() {
  std::int32_t st = 0;
  DASDIR("DA", st);
}

SettingsScope::~SettingsScope() {
  std::int32_t st = 0;
  DASDIR("RESET", st);
}

namespace {

constexpr const char* kValueTab[4] = {"DIC", "DRC", "DDC", "DCC"};
constexpr const char* kArrayTab[4] = {"DIA", "DRA", "DDA", "DCA"};

std::int32_t FieldId(const std::string& name) {
  std::int32_t tab = 0, fld = 0, kind = 0, ierr = 0;
  ds::DSFLID(name, tab, fld, kind, ierr);
  return ierr == 0 ? fld : 0;
}

std::int32_t TableId(const std::string& name) {
  std::int32_t tab = 0, fld = 0, kind = 0, ierr = 0;
  ds::DSFLID(name, tab, fld, kind, ierr);
  return ierr == 0 ? tab : 0;
}

}  // namespace

SetlbArea& Handles() {
  SetlbArea& a = setlbArea;
  // Resolved once, and again only when a directory was opened, closed or
  // given new dictionary entries since.
  if (a.resolved && a.gen == ds::DsSchemaGeneration()) return a;
  a.gen = ds::DsSchemaGeneration();
  for (int k = 0; k < 4; ++k) {
    const std::string t = kValueTab[k];
    ValueHandles& v = a.value[k];
    v.tab = TableId(t);
    v.nfl = FieldId(t + ".NFL");
    v.key = FieldId(t + ".KEY");
    v.def = FieldId(t + ".DEF");
    v.cur = FieldId(t + ".CUR");
    v.res = FieldId(t + ".RES");
    const std::string u = kArrayTab[k];
    ArrayHandles& r = a.array[k];
    r.tab = TableId(u);
    r.nfl = FieldId(u + ".NFL");
    r.key = FieldId(u + ".KEY");
    r.arr = FieldId(u + ".ARR");
  }
  // Keep them only when the dictionary knew the tables; a lookup before the
  // settings directory exists is tried again on the next call.
  a.resolved = a.value[0].tab > 0;
  return a;
}

std::string FixKey(std::string_view key, int len) {
  std::string k(static_cast<std::size_t>(len), ' ');
  std::copy_n(key.begin(), std::min<std::size_t>(key.size(), k.size()), k.begin());
  utilka::AUXUPC(k);
  return k;
}

std::int32_t FindKey(std::int32_t tab, std::int32_t keyfld, std::string_view key, int len) {
  if (tab <= 0 || keyfld <= 0) return -1;
  std::int32_t ipos = 0, iarec = -1;
  ds::DSKEYC(tab, keyfld, FixKey(key, len), ipos, iarec);
  return iarec;
}

void DADCTB(std::int32_t& status) {
  // One field declaration: numbers chosen by the library; only key fields
  // get an index table (chosen too).
  auto field = [](const std::string& name, std::int32_t kind, std::int32_t lblck,
                  std::int32_t lsfld, std::string_view text) {
    std::int32_t idfld = 0;
    std::int32_t iktab = kind == ds::JCKEY ? 0 : ds::JNONE;
    ds::DSFLD(idfld, name, kind, iktab, lblck, ds::JNONE, lsfld, text);
  };
  struct Table {
    const char* tab;
    const char* text;
    const char* nflText;
    std::int32_t kind;  // of DEF and CUR, or of the array
    std::int32_t len;   // text length of DEF and CUR
  };
  static constexpr Table kValues[4] = {
      {"DIC", "Integer value", "Number of fields in the integer value table", ds::JIVAR,
       ds::JNONE},
      {"DRC", "Real value", "Number of fields in the Real value table", ds::JRVAR, ds::JNONE},
      {"DDC", "Double precision value", "Number of fields in the Double prc value table",
       ds::JDVAR, ds::JNONE},
      {"DCC", "Text value", "Number of fields in the Text value table", ds::JCVAF, kTextLen},
  };
  for (const Table& v : kValues) {
    const std::string t = v.tab;
    std::int32_t idtab = 0;
    ds::DSTAB(idtab, t, ds::JINIT, v.text);
    field(t + ".NFL", ds::JIVAR, ds::JNONE, ds::JNONE, v.nflText);
    field(t + ".KEY", ds::JCKEY, 500, kValueKeyLen, "Identification of value");
    field(t + ".DEF", v.kind, ds::JNONE, v.len, "Initial value");
    field(t + ".CUR", v.kind, ds::JNONE, v.len, "Current value");
    field(t + ".RES", ds::JIVAR, ds::JNONE, ds::JNONE,
          "1: Reset to default at start. 0: Keep current");
  }
  static constexpr Table kArrays[4] = {
      {"DIA", "Integer array", "Number of fields in the integer array table", ds::JIARD, 0},
      {"DRA", "Real array", "Number of fields in the real array table", ds::JRARD, 0},
      {"DDA", "Double presicion array", "Number of fields in the double pres. array table",
       ds::JDARD, 0},
      {"DCA", "Text array", "Number of fields in the text array table", ds::JCARD, 0},
  };
  for (const Table& v : kArrays) {
    const std::string t = v.tab;
    std::int32_t idtab = 0;
    ds::DSTAB(idtab, t, ds::JINIT, v.text);
    field(t + ".NFL", ds::JIVAR, ds::JNONE, ds::JNONE, v.nflText);
    field(t + ".KEY", ds::JCKEY, 500, kArrayKeyLen, "Identification of array");
    std::int32_t idfld = 0;
    ds::DEDYFL(idfld, t + ".ARR", v.kind, "Used array");
  }
  status = 0;
}

void VERSION_7(std::span<char> module, std::span<char> subtitle, std::span<char> version,
               std::span<char> update, std::span<char> fifth, std::span<char> date) {
  strlib::FillVersion({"SETLB", "DS Auxiliary library", "1.5-05", " ", " ", "30-MAY-2011"}, module,
                      subtitle, version, update, fifth, date);
}

void SetlbResetForTest() {
  const std::uint64_t revision = setlbArea.revision;
  setlbArea = SetlbArea{};
  setlbArea.revision = revision + 1;
  decadmCache = DecadmCache{};
}

std::uint64_t DaRevision() {
  SetlbArea& a = setlbArea;
  // A read takes the settings directory of the current database, whose
  // values may be another's after a switch or a directory opened anew.
  std::int32_t unit = 0, dir = 0;
  ds::DSCURR(unit, dir);
  const std::uint32_t gen = ds::DsSchemaGeneration();
  if (unit != a.revisionUnit || gen != a.revisionGen) {
    a.revisionUnit = unit;
    a.revisionGen = gen;
    SettingsChanged();
  }
  return a.revision;
}

void DaSetDeviceCatalogue(DeviceCatalogue catalogue) { setlbLinks.devices = catalogue; }

void Devcat(std::string_view mode, std::span<char> names, std::int32_t namelen,
            std::span<std::int32_t> idev, std::int32_t nmax, std::int32_t& n,
            std::int32_t& status) {
  if (setlbLinks.devices != nullptr) {
    setlbLinks.devices(mode, names, namelen, idev, nmax, n, status);
    return;
  }
  n = 0;
  const std::string_view m = strlib::Trimmed(mode);
  if (m == "DISPLAY-LIST" || m == "HARDCOPY-LIST") {
    status = 1;
    return;
  }
  const bool fits = namelen > 0 && names.size() >= static_cast<std::size_t>(namelen);
  if (fits) strlib::AssignPadded(names.first(static_cast<std::size_t>(namelen)), "UNKNOWN");
  if (m == "DEVICE-NAME") {
    status = -3;
  } else if (m == "DISPLAY-DEFAULT" || m == "HARDCOPY-DEFAULT") {
    status = -2;
  } else {
    status = -99;
  }
}

std::string DeviceNameOf(std::string_view key) {
  std::int32_t code = 0;
  DAGEIC(key, code);
  std::array<char, 80> name;
  name.fill(' ');
  std::array<std::int32_t, 1> idev = {code};
  std::int32_t n = 0, st = 0;
  Devcat("DEVICE-NAME", name, static_cast<std::int32_t>(name.size()), idev, 1, n, st);
  return std::string(strlib::Trimmed(std::string_view(name.data(), name.size())));
}

}  // namespace setlb
