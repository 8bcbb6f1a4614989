// The database administration record: one record per program session in
// the table ADM, with program name and versions, user, access and exit
// dates and the database title.  These routines work in the current
// directory; they do not enter the settings directory.
#include <algorithm>
#include <array>
#include <string>

#include "ds/settings/dastate.h"
#include "ds/settings/setlb.h"
#include "ds/src/ds.h"
#include "ds/src/dsdyn.h"
#include "ds/src/dsfield.h"
#include "ds/src/dsrec.h"
#include "startup/util/install.h"
#include "startup/util/startup.h"

namespace setlb {

namespace {

constexpr std::string_view kNotClosed = "*** NOT CLOSED ***";

struct Adm {
  std::int32_t tab = 0, inx = 0, apn = 0, dbv = 0, apv = 0, dsv = 0, usr = 0, dta = 0, dte = 0,
               ttl = 0;
};

std::int32_t Field(std::string_view name) {
  std::int32_t tab = 0, fld = 0, kind = 0, ierr = 0;
  ds::DSFLID(name, tab, fld, kind, ierr);
  return ierr == 0 ? fld : 0;
}

// The table and its fields in the current directory; false when the
// dictionary does not know the table.
bool Resolve(Adm& a) {
  std::int32_t fld = 0, kind = 0, ierr = 0;
  ds::DSFLID("ADM", a.tab, fld, kind, ierr);
  if (ierr != 0 || a.tab <= 0) return false;
  a.inx = Field("ADM.INX");
  a.apn = Field("ADM.APN");
  a.dbv = Field("ADM.DBV");
  a.apv = Field("ADM.APV");
  a.dsv = Field("ADM.DSV");
  a.usr = Field("ADM.USR");
  a.dta = Field("ADM.DTA");
  a.dte = Field("ADM.DTE");
  a.ttl = Field("ADM.TTL");
  return true;
}

// "DD-MON-YYYY hh:mm:ss" and four blanks.
std::array<char, 24> Now() {
  std::array<char, 24> t;
  t.fill(' ');
  utilka::AUXDAT(std::span<char>(t).first(11));
  utilka::AUXTIM(std::span<char>(t).subspan(12, 8));
  return t;
}

// A text written blank-padded to the field's length LEN: the characters
// after the used length would otherwise keep what the new record held
// (zero words, read back as NUL characters).
void PutText(std::int32_t tab, std::int32_t rec, std::int32_t fld, std::string_view text,
             std::size_t len) {
  std::string s(len, ' ');
  std::copy_n(text.begin(), std::min(text.size(), len), s.begin());
  std::int32_t nchr = static_cast<std::int32_t>(len);
  ds::DSCV01(ds::JPUT, tab, rec, fld, s, nchr);
}

void GetText(std::int32_t tab, std::int32_t rec, std::int32_t fld, std::span<char> out,
             std::size_t len) {
  std::string s(len, ' ');
  std::int32_t nchr = static_cast<std::int32_t>(len);
  ds::DSCV01(ds::JGET, tab, rec, fld, s, nchr);
  strlib::AssignPadded(out, s);
}

std::int32_t Latest(const Adm& a) {
  std::int32_t rec = -1;
  ds::DSADAD(a.tab, ds::JALLPV, rec);
  return rec;
}

std::string_view View(std::span<char> s) { return std::string_view(s.data(), s.size()); }

// A new session record with the given index and identification.
std::int32_t NewSession(const Adm& a, std::int32_t index, std::string_view name,
                        std::string_view version, std::int32_t dbversion, std::string_view title) {
  std::int32_t rec = -1, st = 0;
  ds::DERECN(a.tab, rec, st);
  if (st != 0 || rec == -1) return st != 0 ? st : -1;
  std::array<char, 72> user;
  user.fill(' ');
  utilka::AUXUSR(user);
  const std::array<char, 24> now = Now();
  ds::DSIV02(ds::JPUT, a.tab, rec, a.inx, index, a.dbv, dbversion);
  PutText(a.tab, rec, a.apn, name, 16);
  PutText(a.tab, rec, a.apv, version, 16);
  PutText(a.tab, rec, a.usr, std::string_view(user.data(), user.size()), 72);
  PutText(a.tab, rec, a.dta, std::string_view(now.data(), now.size()), 24);
  PutText(a.tab, rec, a.dte, kNotClosed, 24);
  PutText(a.tab, rec, a.ttl, title, 72);
  return 0;
}

}  // namespace

void DADADM(std::int32_t& status) {
  auto field = [](std::string_view name, std::int32_t kind, std::int32_t lsfld,
                  std::string_view text) {
    std::int32_t idfld = 0;
    const bool key = kind == ds::JIKEY || kind == ds::JCKEY;
    std::int32_t iktab = key ? 0 : ds::JNONE;
    ds::DSFLD(idfld, name, kind, iktab, key ? 100 : ds::JNONE, ds::JNONE, lsfld, text);
  };
  std::int32_t idtab = 0;
  ds::DSTAB(idtab, "ADM", ds::JINIT, "Data Base Administration");
  field("ADM.INX", ds::JIKEY, ds::JNONE, "Session index");
  field("ADM.APN", ds::JCKEY, 16, "Application name");
  field("ADM.DBV", ds::JIVAR, ds::JNONE, "Application data structure version");
  field("ADM.APV", ds::JCVAF, 16, "Application version identification");
  field("ADM.DSV", ds::JCVAF, 16, "Version id of file handling system (DS)");
  field("ADM.USR", ds::JCVAF, 72, "User names");
  field("ADM.DTA", ds::JCVAF, 24, "Database access date");
  field("ADM.DTE", ds::JCVAF, 24, "Database exit date");
  field("ADM.TTL", ds::JCVAF, 72, "Database title");
  status = 0;
}

void DACADM(std::string_view mode, std::span<char> name, std::span<char> version,
            std::int32_t& dbversion, std::span<char> title, std::int32_t& status) {
  status = 0;
  Adm a;
  if (!Resolve(a)) {
    status = -1;
    return;
  }
  std::int32_t nrec = 0;
  ds::DSNREC(a.tab, nrec);
  const std::string_view m = strlib::Trimmed(mode);
  const bool known = m == "INIT" || m == "CHANGE" || m == "ENTER" || m == "LAST" || m == "EXIT";
  if (!known) {
    status = -4;
    return;
  }
  if (m == "INIT") {
    if (nrec > 0) {
      status = -2;
      return;
    }
    status = NewSession(a, 1, View(name), View(version), dbversion, View(title));
    return;
  }
  if (nrec < 1) {
    status = -3;
    return;
  }
  const std::int32_t last = Latest(a);
  if (last == -1) {
    status = -3;
    return;
  }
  if (m == "EXIT") {
    const std::array<char, 24> now = Now();
    PutText(a.tab, last, a.dte, std::string_view(now.data(), now.size()), 24);
    return;
  }
  std::int32_t index = 0;
  ds::DSIV01(ds::JGET, a.tab, last, a.inx, index);
  if (m == "ENTER" || m == "LAST") {
    ds::DSIV01(ds::JGET, a.tab, last, a.dbv, dbversion);
    GetText(a.tab, last, a.apn, name, 16);
    GetText(a.tab, last, a.apv, version, 16);
    GetText(a.tab, last, a.ttl, title, 72);
    if (m == "LAST") return;
  }
  status = NewSession(a, index + 1, View(name), View(version), dbversion, View(title));
}

void DAGEAD(std::string_view mode, std::int32_t& index, std::span<char> user,
            std::span<char> date, std::int32_t& status) {
  status = 0;
  Adm a;
  if (!Resolve(a)) {
    status = -1;
    return;
  }
  const std::string_view m = strlib::Trimmed(mode);
  std::int32_t rec = -1;
  if (m == "OLD") {
    std::int32_t ipos = 0;
    ds::DSKEYI(a.tab, a.inx, index, ipos, rec);
    if (rec == -1) {
      status = -3;
      return;
    }
  } else if (m == "CUR") {
    rec = Latest(a);
    if (rec == -1) {
      // No session yet: nothing to read.
      status = -3;
      return;
    }
    ds::DSIV01(ds::JGET, a.tab, rec, a.inx, index);
  } else {
    status = -2;
    return;
  }
  GetText(a.tab, rec, a.usr, user, 72);
  GetText(a.tab, rec, a.dta, date, 24);
}

}  // namespace setlb

namespace ds {

void DECADM(std::int32_t jop, std::span<char> apn, std::span<char> apv, std::int32_t& dbv,
            std::span<char> ttl, std::int32_t& ierr) {
  ierr = 0;
  std::int32_t unit = 0, dir = 0;
  DSCURR(unit, dir);
  setlb::DecadmCache& c = setlb::decadmCache;
  if (dir != c.dir || ds::DsSchemaGeneration() != c.gen) {
    c = setlb::DecadmCache{};
    c.dir = dir;
    c.gen = ds::DsSchemaGeneration();
    std::int32_t tab = 0, fld = 0, kind = 0, e = 0;
    DSFLID("ADM", c.tab, fld, kind, e);
    c.found = e == 0 && c.tab > 0;
    if (c.found) {
      DSFLID("ADM.APN", tab, c.apn, kind, e);
      DSFLID("ADM.APV", tab, c.apv, kind, e);
      DSFLID("ADM.DBV", tab, c.dbv, kind, e);
      DSFLID("ADM.TTL", tab, c.ttl, kind, e);
    }
  }
  if (!c.found) {
    ierr = -1;
    return;
  }
  std::int32_t nrec = 0;
  DSNREC(c.tab, nrec);
  if (jop == JINIT) {
    if (nrec > 0) {
      ierr = -2;
      return;
    }
    std::int32_t rec = -1, st = 0;
    DERECN(c.tab, rec, st);
    if (st != 0 || rec == -1) {
      ierr = st != 0 ? st : -1;
      return;
    }
    setlb::PutText(c.tab, rec, c.apn, setlb::View(apn), 16);
    setlb::PutText(c.tab, rec, c.apv, setlb::View(apv), 16);
    setlb::PutText(c.tab, rec, c.ttl, setlb::View(ttl), 72);
    DSIV01(JPUT, c.tab, rec, c.dbv, dbv);
    return;
  }
  if (jop == JGET) {
    if (nrec < 1) {
      ierr = -3;
      return;
    }
    std::int32_t rec = -1;
    DSADAD(c.tab, JALLNX, rec);
    if (rec == -1) {
      ierr = -3;
      return;
    }
    setlb::GetText(c.tab, rec, c.apn, apn, 16);
    setlb::GetText(c.tab, rec, c.apv, apv, 16);
    setlb::GetText(c.tab, rec, c.ttl, ttl, 72);
    DSIV01(JGET, c.tab, rec, c.dbv, dbv);
    return;
  }
  ierr = -4;
}

}  // namespace ds
