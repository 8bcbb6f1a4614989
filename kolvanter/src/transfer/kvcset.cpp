// The named sets step of a superelement's transfer: every element set and
// node set of the results file ("GSETMEMB", named by "TDSETNAM") becomes a
// stored set of the same name over the members or joints the transfer made
// of its elements and nodes.  The setting "NAMED SET READ" chooses the
// kinds read (3 both, 2 elements, 1 nodes, 0 none).
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "ds/settings/setlb.h"
#include "ds/src/dsgrups.h"
#include "kolvanter/src/access/access.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/transfer/transfer.h"
#include "kolvanter/src/transfer/trxtools.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "startup/text/txtfix.h"
#include "velkor/results/results.h"

namespace kolvanter::transfer {

namespace {

constexpr std::int32_t kNodeSet = 1, kElementSet = 2;

// NAME without its leading blanks, for the report lines.
std::string_view Shown(std::string_view name) {
  std::string_view s = strlib::Trimmed(name);
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  return s;
}

// The set being read: a set runs over the records of one set number.
struct FileSet {
  bool started = false, named = false;
  std::int32_t number = 0;
  std::string name;
  std::int32_t members = 0, joints = 0;  // objects stored over its records
  std::int32_t memSet = -1, jntSet = -1;
};

// The stored-set name of file set NUMBER from its text record: upper-cased
// and right-justified, "S" and the number when the file's name (GIVEN) is
// longer than 8 characters; blank when the set has no name.  The read's
// status, 0 also when the record is missing.
int FileSetName(std::int32_t number, std::string& name, std::string& given) {
  strlib::FText<64> tname;
  const std::array<int, 1> iref{number};
  std::array<std::span<char>, 0> lines{};
  int ntname = 0, nline = 0, status = 0;
  velkor::GTXT73("TDSETNAM", iref, 1, tname.span(), ntname, 0, lines, nline, status);
  if (status == velkor::kRsLongerThanBuffer) status = 0;
  name.assign(8, ' ');
  given.clear();
  if (status == velkor::kRsOutsideTable || status == velkor::kRsNoRecord) return 0;
  // A set without a name could not be told from another: it has none.
  if (status != 0 || ntname != 1 || Shown(tname.view()).empty()) return status;
  const std::string_view file = Shown(tname.view());
  strlib::FText<8> n(file);
  if (file.size() > 8) {
    given = std::string(file);
    n = strlib::FText<8>("S");
    strlib::TXTAPI(n.span(), 0, number);
  }
  strlib::TXTFMT(n.span(), "Upper");
  strlib::TXTFMT(n.span(), "Right");
  name = std::string(n.view());
  return 0;
}

// The name of the set being read, with the warnings of a long name; false
// when it has none.  A read failure other than a missing record is STATUS.
bool SetName(FileSet& s, int& status) {
  std::string given;
  status = FileSetName(s.number, s.name, given);
  if (status != 0 || strlib::UsedLen(s.name) == 0) return false;
  if (!given.empty()) {
    notika::MSGPUT("SET $$$$$$$ has name longer than 8 characters.");
    notika::MSGFIN(s.number);
    notika::MSGPUT("Name is $$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$.");
    notika::MSGFTX(std::string_view(given).substr(0, 32));
    notika::MSGPUT("Name $$$$$$$$ will be used");
    notika::MSGFTX(s.name);
    notika::MSGPUT(" ");
    notika::MSGUSE(1);
  }
  s.named = true;
  return true;
}

// Object REC of table TAB into the stored set of the file set (made at its
// first object unless one of that name exists); COUNTER counts sets made.
void Store(const FileSet& s, std::int32_t& iset, std::int32_t tab, std::int32_t dir,
           std::int32_t rec, std::int32_t& counter) {
  if (iset <= 0) {
    std::int32_t found = 0;
    ds::DMFIND(s.name, tab, iset, found);
    if (found == 0 || iset <= 0) {
      ++counter;
      ds::DMCRES(iset);
      ds::DMADDT(iset, dir, 0, tab);
      dbx::PutText(dbx::Resolve("SET.NAM"), iset, s.name, 8);
    }
  }
  ds::DMADDO(iset, dir, 0, tab, rec);
}

// "Of the original COUNT WHAT in the NAME set, ..." begun.
void OfTheOriginal(std::int32_t count, std::string_view what, const FileSet& s) {
  notika::MSGPUT("Of the original");
  notika::MSGADI(1, count);
  notika::MSGADT(1, what);
  notika::MSGADT(1, Shown(s.name));
}
// "The NAME set will not be stored." and a blank line, at level 1.
void NotStored(const FileSet& s) {
  notika::MSGPUT("The");
  notika::MSGADT(1, Shown(s.name));
  notika::MSGADT(1, "set will not be stored.");
  notika::MSGPUT(" ");
  notika::MSGUSE(1);
}

// "ROUTINE Error from QIFTOOL: Status = ..." at level 1.
void QifError(std::string_view routine, int st) {
  notika::MSGPUT(std::string(routine) + " Error from QIFTOOL: Status = $$$$$$$$");
  notika::MSGFIN(st);
  notika::MSGUSE(1);
}

}  // namespace

void KVCSET(std::int32_t& status) {
  status = 0;
  notika::MSGPUT("Transferring Named Sets.............. Please Wait");
  notika::MSGUSE(0);
  const std::int32_t dir = dbx::CurrentDir();
  std::int32_t conceptRead = 0, setRead = 3;
  setlb::DAGEIC("CONCEPT READ", conceptRead);
  setlb::DAGEIC("NAMED SET READ", setRead);
  const bool elements = setRead == 3 || setRead == 2, nodes = setRead == 3 || setRead == 1;
  auto qifError = [&](int st) {
    QifError("KVCSET", st);
    status = -1;
  };
  const dbx::Fld memNam = dbx::Resolve("MEM.NAM"), memKey = dbx::Resolve("MEM.KEY"),
                 jntNam = dbx::Resolve("JNT.NAM"), jntKey = dbx::Resolve("JNT.KEY");
  std::int32_t memberSets = 0, jointSets = 0;
  int nrec = 0, nref = 0, ge = 0;
  std::array<int, 3> high{};
  if (setRead != 0) velkor::GNRC73("GSETMEMB", nrec, high, nref, ge);
  if (setRead != 0 && ge == 0 && nrec > 0) {
    int e = 0;
    velkor::SPOS73("GSETMEMB", 0, e);
    if (e < 0) return qifError(e);
    trx::Record rec, obj;
    FileSet set;
    for (;;) {
      const int st = trx::NextRecord("GSETMEMB", rec);
      if (st == velkor::kRsEndOfGroup) break;
      if (st != 0) return qifError(st);
      const std::int32_t number = trx::IWord(rec, 1), kind = trx::IWord(rec, 3);
      if (!set.started || number != set.number) {
        set = FileSet{};
        set.started = true;
        set.number = number;
        int nst = 0;
        SetName(set, nst);
        if (nst != 0) return qifError(nst);
      }
      if (!set.named) {
        notika::MSGPUT("Missing name for set number");
        notika::MSGADI(1, number);
        notika::MSGADT(0, ", set will not be stored.");
        notika::MSGPUT(" ");
        notika::MSGUSE(1);
        continue;
      }
      // Words 5 to c-1 of a record of c words are its internal numbers.
      const std::int32_t count = std::max(rec.n - 5, 0);
      if (kind == kElementSet && elements) {
        for (std::int32_t i = 0; i < count; ++i) {
          const std::int32_t element = trx::IWord(rec, 5 + i);
          // An element the file does not hold is counted out like any
          // element that made no member.
          if (trx::ReadRecord("GELMNT1", element, obj) != 0) continue;
          std::int32_t mem = dbx::FindByName(memNam, trx::NumberName(trx::IWord(obj, 1)));
          if (mem <= 0) continue;
          if (dbx::GetInt(memKey, mem) < 0) {
            // Absorbed into a combined member: that member, once.
            access::MEMELM(element, mem);
            if (mem <= 0) continue;
            if (set.memSet > 0) {
              std::int32_t is = 0;
              ds::DMMEMB(set.memSet, dir, 0, memNam.tab, mem, is);
              if (is != 0) continue;
            }
          }
          Store(set, set.memSet, memNam.tab, dir, mem, memberSets);
          ++set.members;
        }
        if (set.members == 0) {
          OfTheOriginal(count, "elements in the", set);
          notika::MSGADT(1, "set, none have been stored");
          notika::MSGPUT("as members in KOLVANTER.");
          NotStored(set);
        } else if (set.members < count) {
          OfTheOriginal(count, "elements in the", set);
          notika::MSGADT(1, "set, only");
          notika::MSGADI(1, set.members);
          notika::MSGADT(1, "have been stored as");
          notika::MSGPUT("members in KOLVANTER.");
          notika::MSGPUT(" ");
          notika::MSGUSE(1);
        }
      } else if (kind == kNodeSet && nodes) {
        for (std::int32_t i = 0; i < count; ++i) {
          if (trx::ReadRecord("GNODE", trx::IWord(rec, 5 + i), obj) != 0) continue;
          const std::int32_t external = trx::IWord(obj, 1);
          const trx::TextName tn = trx::NameFromText("TDNODE", trx::IWord(obj, 2), external, conceptRead != 0);
          if (tn.status != 0 && !trx::Missing(tn.status)) continue;
          const std::string name = tn.given.empty() ? tn.name : trx::LongJointName(external);
          const std::int32_t jnt = dbx::FindByName(jntNam, name);
          if (jnt <= 0 || dbx::GetInt(jntKey, jnt) < 0) continue;
          Store(set, set.jntSet, jntNam.tab, dir, jnt, jointSets);
          ++set.joints;
        }
        if (set.joints == 0) {
          notika::MSGPUT("No joints in the");
          notika::MSGADT(1, Shown(set.name));
          notika::MSGADT(1, "set, consisting of");
          notika::MSGADI(1, count);
          notika::MSGADT(1, "joints, have been stored in KOLVANTER.");
          NotStored(set);
        } else if (set.joints < count) {
          OfTheOriginal(count, "joints in the", set);
          notika::MSGADT(1, "set, only");
          notika::MSGADI(1, set.joints);
          notika::MSGADT(1, "joints, have been stored in KOLVANTER.");
          notika::MSGPUT(" ");
          notika::MSGUSE(1);
        }
      }
    }
  }
  if (memberSets == 0 && jointSets == 0) {
    notika::MSGPUT("No Sets Transferred");
  } else {
    notika::MSGPUT("Number of Member Sets Transferred.....: $$$$$$");
    notika::MSGFIN(memberSets);
    notika::MSGPUT("Number of Joint Sets Transferred......: $$$$$$");
    notika::MSGFIN(jointSets);
  }
  notika::MSGPUT(" ");
  notika::MSGUSE(0);
}

}  // namespace kolvanter::transfer

namespace kolvanter::transfer {

void KVUSET(std::int32_t absorbed, std::int32_t member, std::int32_t& status) {
  status = 0;
  int nrec = 0, nref = 0, ge = 0;
  std::array<int, 3> high{};
  velkor::GNRC73("GSETMEMB", nrec, high, nref, ge);
  if (ge != 0 || nrec <= 0) return;
  auto failed = [&](int st) {
    QifError("KVUSET", st);
    status = -1;
  };
  int e = 0;
  velkor::SPOS73("GSETMEMB", 0, e);
  if (e < 0) return failed(e);
  const std::int32_t dir = dbx::CurrentDir(), tab = dbx::Resolve("MEM.NAM").tab;
  std::int32_t named = 0;
  std::string name, given;
  trx::Record rec;
  for (;;) {
    const int st = trx::NextRecord("GSETMEMB", rec);
    if (st == velkor::kRsEndOfGroup) return;
    if (st != 0) return failed(st);
    const std::int32_t number = trx::IWord(rec, 1), kind = trx::IWord(rec, 3);
    if (number != named) {
      // The set's name as the transfer of the sets gave it.
      const int nst = FileSetName(number, name, given);
      if (nst != 0) return failed(nst);
      if (strlib::UsedLen(name) == 0) continue;
      named = number;
    }
    if (kind != kElementSet) continue;
    std::int32_t iset = 0, found = 0;
    ds::DMFIND(name, tab, iset, found);
    if (found == 0 || iset <= 0) continue;
    std::int32_t is = 0;
    ds::DMMEMB(iset, dir, 0, tab, absorbed, is);
    if (is == 0) continue;
    ds::DMREMO(iset, dir, 0, tab, absorbed);
    ds::DMMEMB(iset, dir, 0, tab, member, is);
    if (is == 0) ds::DMADDO(iset, dir, 0, tab, member);
  }
}

}  // namespace kolvanter::transfer
