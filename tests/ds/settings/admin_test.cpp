// The administration record: one record per session, stamped at exit.
#include <gmock/gmock.h>

#include <regex>

#include "tests/ds/settings/settings_fixture.h"

namespace settest {
namespace {

// The status starts at 99, a value that no test expects, so a call that leaves it alone fails its
// check.
struct Session {
  strlib::FText<16> name, version;
  strlib::FText<72> title;
  std::int32_t dbv = 0, status = 99;
};

// The fields are passed as a new Session leaves them, so any name, version or title that comes
// back was filled in by DACADM. A test that has values of its own to send calls DACADM directly.
Session Call(std::string_view mode) {
  Session s;
  setlb::DACADM(mode, s.name.span(), s.version.span(), s.dbv, s.title.span(), s.status);
  return s;
}

// The result keeps its trailing blanks, so an expected text must be padded to len: "*** NOT CLOSED
// ***" is 18 characters and needs 6 blanks to make 24.
std::string FieldText(std::int32_t rec, std::string_view field, std::size_t len) {
  std::int32_t tab = 0, fld = 0, kind = 0, e = 0;
  DSFLID(field, tab, fld, kind, e);
  std::string s(len, ' ');
  std::int32_t nchr = static_cast<std::int32_t>(len);
  DSCV01(JGET, tab, rec, fld, s, nchr);
  return s;
}

std::int32_t Latest() {
  std::int32_t tab = 0, fld = 0, kind = 0, e = 0, rec = -1;
  DSFLID("ADM", tab, fld, kind, e);
  DSADAD(tab, JALLPV, rec);
  return rec;
}

TEST_F(SettingsTest, SessionsAreRecordedAndStampedAtExit) {
  // The fixture has already run "INIT" on this directory, so a second one answers -2 and the count
  // stays at one record.
  EXPECT_EQ(Call("INIT").status, -2);
  EXPECT_EQ(Records("ADM"), 1);

  // Kept now, because after "ENTER" Latest gives the newer record; the check after "EXIT" needs
  // this one to show that only the latest session is stamped.
  const std::int32_t first = Latest();
  EXPECT_EQ(FieldText(first, "ADM.DTE", 24), "*** NOT CLOSED ***      ");
  const std::string access = FieldText(first, "ADM.DTA", 24);
  // Date and time take 20 characters, and the four blanks fill the field to 24.
  EXPECT_TRUE(std::regex_match(access, std::regex(R"(\d\d-[A-Z]{3}-\d{4} \d\d:\d\d:\d\d {4})")))
      << access;

  // Nothing is passed in here, so these values come from the fixture's "INIT" session.
  Session entered = Call("ENTER");
  EXPECT_EQ(entered.status, 0);
  EXPECT_EQ(entered.name.trimmed(), "KOLVANTER");
  EXPECT_EQ(entered.version.trimmed(), "1.0-01");
  EXPECT_EQ(entered.dbv, 3);
  EXPECT_EQ(entered.title.trimmed(), "Test platform");
  EXPECT_EQ(Records("ADM"), 2);

  EXPECT_EQ(Call("EXIT").status, 0);
  EXPECT_NE(FieldText(Latest(), "ADM.DTE", 24).substr(0, 3), "***");
  EXPECT_EQ(FieldText(first, "ADM.DTE", 24), "*** NOT CLOSED ***      ");

  // The index is passed by reference: "CUR" sets it to 2, the second record, and it goes back to 0
  // before "OLD" so that the call does not start from that 2.
  std::int32_t index = 0, st = 9;
  strlib::FText<72> user;
  strlib::FText<24> date;
  setlb::DAGEAD("CUR", index, user.span(), date.span(), st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(index, 2);
  index = 0;
  setlb::DAGEAD("OLD", index, user.span(), date.span(), st);
  EXPECT_EQ(st, -3);
  setlb::DAGEAD("ANY", index, user.span(), date.span(), st);
  EXPECT_EQ(st, -2);
  EXPECT_EQ(Call("SOMETHING").status, -4);

  // A session that changes the identification; the database library still
  // reads the first session's.
  Session changed;
  changed.name.assign("KOLVANTER");
  changed.version.assign("2.0-00");
  changed.dbv = 4;
  setlb::DACADM("CHANGE", changed.name.span(), changed.version.span(), changed.dbv,
                changed.title.span(), changed.status);
  EXPECT_EQ(changed.status, 0);
  EXPECT_EQ(Call("LAST").version.trimmed(), "2.0-00");
  strlib::FText<16> apn, apv;
  strlib::FText<72> ttl;
  std::int32_t dbv = 0, ierr = 9;
  DECADM(JGET, apn.span(), apv.span(), dbv, ttl.span(), ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(apn.trimmed(), "KOLVANTER");
  EXPECT_EQ(apv.trimmed(), "1.0-01");
  EXPECT_EQ(dbv, 3);
  // The refusals match those of DACADM: -2 for starting where a session exists, -4 for a mode it
  // does not accept.
  DECADM(JINIT, apn.span(), apv.span(), dbv, ttl.span(), ierr);
  EXPECT_EQ(ierr, -2);
  DECADM(JPUT, apn.span(), apv.span(), dbv, ttl.span(), ierr);
  EXPECT_EQ(ierr, -4);
}

TEST_F(SettingsTest, SessionModesOnAnEmptyOrMissingTable) {
  // A second directory with the table but no session yet.
  ASSERT_EQ(NewDir(9, 2, 0, 0, 0).ierr, 0);
  Declare();
  std::int32_t e = 0;
  DSDIRU(9, 2, 0, 0, e);
  DEDCID(e);
  for (const char* mode : {"CHANGE", "ENTER", "LAST", "EXIT"})
    EXPECT_EQ(Call(mode).status, -3) << mode;
  strlib::FText<16> apn, apv;
  strlib::FText<72> ttl;
  std::int32_t dbv = 0, ierr = 0;
  DECADM(JGET, apn.span(), apv.span(), dbv, ttl.span(), ierr);
  EXPECT_EQ(ierr, -3);
  // A directory without the table.
  ASSERT_EQ(NewDir(9, 3, 0, 0, 0).ierr, 0);
  // Only DEDIDT is called, not Declare, so DADADM never runs for this directory and the answer is
  // -1 instead of the -3 of an empty table.
  DEDIDT(e);
  DSDIRU(9, 3, 0, 0, e);
  DEDCID(e);
  EXPECT_EQ(Call("LAST").status, -1);
  DECADM(JGET, apn.span(), apv.span(), dbv, ttl.span(), ierr);
  EXPECT_EQ(ierr, -1);
}

TEST_F(SettingsTest, ADirectoryMadeAgainUnderItsNumberIsLookedUpAgain) {
  std::int32_t e = 0;
  ASSERT_EQ(NewDir(9, 2, 0, 0, 0).ierr, 0);
  Declare();
  DSDIRU(9, 2, 0, 0, e);
  DEDCID(e);
  // Directory 2 has no session yet, so "INIT" succeeds and gives the DECADM call below a record to
  // find.
  EXPECT_EQ(Call("INIT").status, 0);
  strlib::FText<16> apn, apv;
  strlib::FText<72> ttl;
  std::int32_t dbv = 0, ierr = 9;
  DECADM(JGET, apn.span(), apv.span(), dbv, ttl.span(), ierr);
  EXPECT_EQ(ierr, 0);
  // The same number, now without the administration table.
  DSDIRS(9, 2, 5, e);
  ASSERT_EQ(NewDir(9, 2, 0, 0, 0).ierr, 0);
  DEDIDT(e);
  DSDIRU(9, 2, 0, 0, e);
  DEDCID(e);
  // The same call gave 0 before the directory was made again; a table position remembered under
  // number 2 would give 0 once more.
  DECADM(JGET, apn.span(), apv.span(), dbv, ttl.span(), ierr);
  EXPECT_EQ(ierr, -1);
}

}  // namespace
}  // namespace settest
