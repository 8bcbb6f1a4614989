// The listing prints: the superelements of the model database, and the
// coordinates of the joints of a joint selection.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "ds/settings/setlb.h"
#include "kolvanter/src/access/access.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/prints/prints.h"
#include "kolvanter/src/prints/printsx.h"
#include "kolvanter/src/session/session.h"
#include "startup/print/zentax.h"
#include "startup/text/ftext.h"
#include "startup/text/txtfix.h"

namespace kolvanter::prints {

namespace {

using frame::Left;

constexpr std::array<frame::Field, 2> kSupFields{{
    {1, "Name", "Superelement name", "A", 16, 0},
    {2, "Text", "Superelement text", "A", 20, 0},
}};

// The numbers 2 to 4 are tied to PRIJCO, which writes coordinate c (0 to 2) into field c + 2; a
// field put in between would shift the coordinates.
constexpr std::array<frame::Field, 4> kJcoFields{{
    {1, "Joint", "Name of joint", "A", 8, 0},
    {2, "X-coord", "X-coordinate of the joint", "E", 10, 3},
    {3, "Y-coord", "Y-coordinate of the joint", "E", 10, 3},
    {4, "Z-coord", "Z-coordinate of the joint", "E", 10, 3},
}};

// Lines of the superelement listing are free texts of 80 characters.
constexpr std::size_t kSupLine = 80;
// The text of a superelement is shown up to this many characters.
constexpr std::size_t kSupTextShown = 59;
// The results-file prefix is shown up to this many characters.
constexpr std::size_t kPrefixShown = 72;

// The SUP and RIF handles are fetched with directory 1 current. DDS gives the directory that holds
// a superelement's own tables, and RIF the number looked up in RIF.IDX.
struct SupFields {
  dbx::Cached nam{"SUP.NAM"}, txt{"SUP.TXT"}, dds{"SUP.DDS"}, rif{"SUP.RIF"}, idx{"RIF.IDX"},
      prf{"RIF.PRF"}, fil{"RIF.NAM"};
};
SupFields supFields;

std::string Cut(std::string_view text, std::size_t n) {
  // The cut comes before the trim, so the result can be shorter than n; the min keeps a short text
  // whole.
  return std::string(strlib::Trimmed(text.substr(0, std::min(n, text.size()))));
}

// The record count of table TBL of the current directory; 0 when the
// directory has no such table.
std::int32_t Count(std::string_view field) {
  // Resolved anew on each call, not cached, because every superelement is counted in its own
  // directory.
  const dbx::Fld f = dbx::Resolve(field);
  if (!f.ok()) return 0;
  std::int32_t n = 0;
  ds::DSNREC(f.tab, n);
  return n;
}

std::string CountLine(std::string_view label, std::int32_t n) {
  std::string digits(8, ' ');
  int used = 0;
  strlib::TXTINT(n, "Left", digits, 8, used);
  return std::string(label) + digits;
}

// The results file a superelement came from, as its listing line shows it.
std::string ResultsFileLine(std::int32_t rif) {
  // RIF is a number to search for, not a record number. Without a match both texts stay empty and
  // the line shows its label alone.
  const std::int32_t rec = dbx::FindByNumber(supFields.idx.get(), rif);
  std::string prefix, file;
  if (rec > 0) {
    prefix = dbx::GetText(supFields.prf.get(), rec, 80);
    file = dbx::GetText(supFields.fil.get(), rec, 80);
  }
  std::string line = strlib::UsedLen(prefix) > 0
                         ? "Results file    : " + Cut(prefix, kPrefixShown) + Cut(file, file.size())
                         : "Results file      : " + file;
  // The label counts towards the 80 characters: after the 18 of the form with a prefix, 62 are
  // left for prefix and file name together.
  return line.substr(0, std::min(line.size(), kSupLine));
}

// One superelement's block; false when the user stopped.
bool SuperelementBlock(int table, std::int32_t pos, int& s) {
  dbx::DirGuard back;
  back.set(1);
  const dbx::Fld& nam = supFields.nam.get();
  std::int32_t rec = -1;
  // Here pos runs from 1 to the record count and is not itself a record number; the reads below
  // need the rec that DSADIX returns.
  ds::DSADIX(nam.tab, nam.fld, -2, pos, rec);
  const std::string name = dbx::GetText(nam, rec, 16);
  const std::int32_t dds = dbx::GetInt(supFields.dds.get(), rec);
  const std::int32_t rif = dbx::GetInt(supFields.rif.get(), rec);
  const std::string text = dbx::GetText(supFields.txt.get(), rec, 72);
  // Built before SETDIR below, since it reads the RIF table of directory 1.
  const std::string file = ResultsFileLine(rif);

  frame::Line(table, " ", s);
  if (frame::Line(table, "Superelement Name : " + Left(name), s)) return false;
  if (frame::Line(table, "Superelement Text : " + Cut(text, kSupTextShown), s)) return false;
  if (frame::Line(table, file, s)) return false;

  std::int32_t members = 0, joints = 0, st = 0;
  session::SETDIR(dds, st);
  // A directory that can't be made current leaves both counts at 0, and the block is still printed
  // in full.
  if (st == 0) {
    members = Count("MEM.NAM");
    joints = Count("JNT.NAM");
  }
  if (frame::Line(table, CountLine("Number of members : ", members), s)) return false;
  if (frame::Line(table, CountLine("Number of joints  : ", joints), s)) return false;
  // Line returns true on a stop, hence the negation.
  return !frame::Line(table, " ", s);
}

// The field handles of the joint coordinate print, kept with the
// directory they were resolved in.
struct JcoFields {
  // The value -1 marks the handles as not yet resolved.
  std::int32_t dir = -1;
  dbx::Fld nam, xyz;
};
JcoFields jcoFields;

}  // namespace

// istat is 0 on every path, also after a stop or when the print does not open.
void PRISUP(std::string_view, int& istat) {
  istat = 0;
  dbx::DirGuard back;
  int table = 0, s = 0;
  if (!frame::OpenTextPrint("PRISUP", "Print of Superelements", kSupFields, table, s)) return;
  const std::string current = [] {
    std::string t(16, ' ');
    setlb::DAGETC("SUPERELEMENT", t);
    return t;
  }();
  back.set(1);
  const dbx::Fld& nam = supFields.nam.get();
  std::int32_t n = 0;
  // A missing SUP table leaves n at 0 and so gives the same message as an empty one.
  if (nam.ok()) ds::DSNREC(nam.tab, n);
  if (n == 0) {
    if (frame::Line(table, "No superelements exist. Use the commands:", s)) return;
    frame::Line(table, "FILE OPEN and FILE TRANSFER", s);
    return;
  }
  if (frame::Line(table, "Your Current Superelements is : " + Left(current), s)) return;
  if (frame::Line(table, " ", s)) return;
  for (std::int32_t i = 1; i <= n; ++i) {
    // Repeated in each pass because the block before it moved to the superelement's directory.
    back.set(1);
    // Seven is the number of lines a block prints, its two blank lines included; change both
    // together.
    zentax::PTRESV(table, 7, 0, s);
    if (frame::Stopped()) return;
    if (!SuperelementBlock(table, i, s)) return;
  }
}

void PRIJCO(int& istat) {
  istat = 0;
  int s = 0;
  if (!frame::OpenJoints()) {
    istat = 1;
    return;
  }
  int table = 0;
  frame::DefineTable("JNTCOO", "Joint coordinates", kJcoFields, table, s);
  // A true result skips the records but still reaches JNTEND, which closes the selection opened
  // above.
  bool stop = frame::OpenRecordTable(table, 2, s);
  if (!stop) {
    std::int32_t dir = 0;
    session::GETDIR(dir);
    // Handles are reused as long as the directory number is the same as at the last print.
    if (dir != jcoFields.dir) {
      jcoFields.nam = dbx::Resolve("JNT.NAM");
      jcoFields.xyz = dbx::Resolve("JNT.XYZ");
      jcoFields.dir = dir;
    }
    for (std::int32_t rec = 0;;) {
      // JNTNXT advances rec in place, from 0 before the first joint to -1 after the last.
      access::JNTNXT(rec);
      if (rec == -1) break;
      const std::string joint = Left(dbx::GetText(jcoFields.nam, rec, 8));
      const std::vector<float> xyz = dbx::GetReals(jcoFields.xyz, rec, 3);
      zentax::PTPCVA(table, 1, 1, joint, s);
      // A coordinate the record does not hold is printed as 0.0.
      for (std::size_t c = 0; c < 3; ++c)
        zentax::PTPRVA(table, 1, static_cast<int>(c) + 2, c < xyz.size() ? xyz[c] : 0.0f, s);
      zentax::PTWREC(table, s);
      if (frame::Stopped()) break;
    }
  }
  access::JNTEND();
  if (s != 0) istat = 1;
}

namespace detail {
// PRIJCO compares directory numbers only, so this reset is what makes it resolve again under an
// unchanged number.
void ForgetListingFields() { jcoFields = JcoFields{}; }
}  // namespace detail

}  // namespace kolvanter::prints
