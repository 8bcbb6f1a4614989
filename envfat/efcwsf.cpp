// Creation and change of wave spreading functions: records of table FUN
// that spread the wave energy of a sea state over the directions around its
// main direction, either as cos^n of the relative direction ("WAV-SPR-COS",
// PAR(1) the power) or as a table of directions and weights
// ("WAV-SPR-USER", PAR(1) their number, FUN.FRQ the directions in radians,
// ascending, FUN.AMP the weights as entered).
#include <string>
#include <vector>

#include "ds/src/dsfield.h"
#include "envfat/efcmd.h"
#include "envfat/efcmdint.h"
#include "numlib/numconst.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "lorvix/cbk/store.h"

namespace sealb {

namespace {

constexpr std::size_t kName = 8;
// Every reader of a function's values stops at 201 of them.
constexpr int kMaxDirections = 201;
// Larger than kMaxDirections, so that Store can see a table of, say, 250 rows and refuse it with a
// message instead of storing the first 201.
constexpr int kDialogRoom = 360;

// The order counts: Store works with the one-based position, 1 for the cosine power and 2 for the
// table.
constexpr std::string_view kTypes[] = {"Cosine Power", "User Defined"};

struct Fun {
  cmd::Fld nam = cmd::Field("FUN.NAM"), txt = cmd::Field("FUN.TXT"), typ = cmd::Field("FUN.TYP"),
           scl = cmd::Field("FUN.SCL"), par = cmd::Field("FUN.PAR");
};

// Fills the change dialog from the stored function. The stored type decides how PAR(1) is read: as
// the power for the cosine form, as an upper bound on the rows for a table.
void Load(const Fun& f, int& status) {
  std::string name;
  if (!cmd::GetTxt("Name", name, kName)) {
    status = 1;
    return;
  }
  const std::int32_t rec = cmd::FindName(f.nam, name, kName);
  if (rec == -1) {
    notika::MSGPUT("Wave spreading function $$$$$$$$ does not exist");
    notika::MSGFTX(strlib::Trimmed(name));
    notika::MSGUSE(2);
    status = 1;
    return;
  }
  const std::string type = cmd::GetText(f.typ, rec, 16);
  const std::vector<float> par = cmd::GetReals(f.par, rec, 1);
  const float p1 = par.empty() ? 0.0f : par[0];
  bool ok = true;
  if (strlib::EqualFixed(type, "WAV-SPR-COS")) {
    ok = cmd::PutTxt("Type", "Cosine Power") && cmd::PutInt("Power", cmd::Nint(p1)) &&
         cmd::Undefine("Dir") && cmd::Undefine("Weight");
  } else if (strlib::EqualFixed(type, "WAV-SPR-USER")) {
    std::vector<float> dirs(kMaxDirections), weights(kMaxDirections);
    std::int32_t n = 0, st = 0;
    EFGFUN(name, n, dirs, weights, st);
    // Only the values the function holds are shown.
    n = std::min(n, cmd::Nint(p1));
    // A negative count would become a huge size in the cast, so it is raised to 0 first.
    dirs.resize(static_cast<std::size_t>(std::max(n, 0)));
    weights.resize(dirs.size());
    // The dialog works in degrees: a stored 1.5708 is shown as 90. Store converts the other way,
    // so the two must change together.
    for (float& d : dirs) d = d * 180.0f / numlb::kPiSingle;
    ok = cmd::PutTxt("Type", "User Defined") && cmd::Undefine("Power") &&
         cmd::PutRealVec("Dir", dirs) && cmd::PutRealVec("Weight", weights);
  } else {
    cmd::FunctionExists(name, rec);
    lorvix::XSNWTR(1);
    status = 1;
    return;
  }
  if (!ok) {
    status = 1;
    return;
  }
  // Three texts of 72 characters share one string. The first is the description, the others are
  // the fixed texts that Store writes after it.
  std::string texts(3 * 72, ' ');
  std::int32_t narr = 0, nchr = 0;
  ds::DSCA01(ds::JGET, f.txt.tab, rec, f.txt.fld, ds::DsTexts{texts, 72}, 3, narr, nchr);
  if (!cmd::PutTxt("Descr", texts.substr(0, 72))) status = 1;
}

// Reads and checks the whole dialog before the first write, so refused input leaves the table as
// it was.
void Store(const Fun& f, bool create, int& status) {
  std::string name, descr, typeText;
  if (!cmd::GetTxt("Name", name, kName) || !cmd::GetTxt("Descr", descr, 72) ||
      !cmd::GetTxt("Type", typeText, 20)) {
    status = 1;
    return;
  }
  const int k = cmd::KeyIndex(typeText, kTypes);
  if (k < 1) {
    status = 1;
    return;
  }
  std::int32_t power = 0;
  std::vector<float> dirs, weights;
  if (k == 1) {
    if (!cmd::GetInt("Power", power)) {
      status = 1;
      return;
    }
  } else {
    if (!cmd::GetRealVec("Dir", dirs, kDialogRoom) ||
        !cmd::GetRealVec("Weight", weights, kDialogRoom)) {
      status = 1;
      return;
    }
    if (weights.empty()) {
      notika::MSGPUT("No wave directions specified");
      notika::MSGPUT("The wave spreading function is not stored");
      notika::MSGUSE(2);
      status = 1;
      return;
    }
    if (weights.size() > static_cast<std::size_t>(kMaxDirections)) {
      notika::MSGPUT("More than $$$ wave directions specified");
      notika::MSGFIN(kMaxDirections);
      notika::MSGPUT("The wave spreading function is not stored");
      notika::MSGUSE(2);
      status = 1;
      return;
    }
    // The weights set the number of rows. With 3 weights and 2 directions the third direction
    // becomes 0; with 5 directions the last two are dropped.
    dirs.resize(weights.size(), 0.0f);
  }
  std::int32_t rec = cmd::FindName(f.nam, name, kName);
  if ((create && rec != -1) || (!create && rec == -1)) {
    status = 1;
    return;
  }
  if (create) {
    rec = cmd::NewRecord(f.nam, f.par, 1);
    if (rec == -1) {
      status = 1;
      return;
    }
    // The name goes in at once, since EFWFUN below is handed the name and not the record number.
    cmd::PutText(f.nam, rec, name, kName);
  }
  cmd::PutTexts(f.txt, rec, {descr, "Wave direction", "Density"}, 72);
  std::vector<std::int32_t> scale{1, 1};
  std::int32_t two = 2;
  ds::DSIA01(ds::JPUT, f.scl.tab, rec, f.scl.fld, scale, two, two);
  float p1 = static_cast<float>(power);
  std::string_view type = "WAV-SPR-COS";
  if (k == 2) {
    // Sorts by direction and moves each weight along with its direction. Directions 30, -30, 0
    // with weights 0.2, 0.3, 0.5 become -30, 0, 30 with 0.3, 0.5, 0.2. Equal directions both stay
    // in the table.
    for (std::size_t i = 0; i < dirs.size(); ++i)
      for (std::size_t j = i + 1; j < dirs.size(); ++j)
        if (dirs[j] < dirs[i]) {
          std::swap(dirs[i], dirs[j]);
          std::swap(weights[i], weights[j]);
        }
    for (float& d : dirs) d = d * numlb::kPiSingle / 180.0f;
    std::int32_t st = 0;
    EFWFUN(name, static_cast<std::int32_t>(dirs.size()), dirs, weights, st);
    // PAR(1) now holds the row count, which Load uses to limit what it shows.
    p1 = static_cast<float>(dirs.size());
    type = "WAV-SPR-USER";
  }
  cmd::PutText(f.typ, rec, type, 16);
  cmd::PutReals(f.par, rec, std::span<const float>(&p1, 1));
  cmd::RefillLists(cmd::kSpreadingLists);
}

}  // namespace

void EFCWSF(std::string_view action, int& status) {
  status = 0;
  const Fun f;
  if (cmd::Is(action, "Cre+WSF+Upd") || cmd::Is(action, "Cha+WSF+Upd")) {
    if (!cmd::PutTxt("Type", "Cosine Power") || !cmd::PutInt("Power", 2) ||
        !cmd::Undefine("Descr") || !cmd::Undefine("Dir") || !cmd::Undefine("Weight"))
      status = 1;
    return;
  }
  if (cmd::Is(action, "Cha+WSF+Nam+Fil")) {
    if (!cmd::PutNameList("Name", "FUN.NAM", "WAV-SPR", 1000, kName))
      status = 1;
    return;
  }
  if (cmd::Is(action, "Cha+WSF+Nam+Upd")) {
    Load(f, status);
    return;
  }
  if (cmd::Is(action, "Cre+WSF+Nam+Acc")) {
    std::string name;
    if (!cmd::GetTxt("Name", name, kName)) {
      status = 1;
      return;
    }
    const std::int32_t rec = cmd::FindName(f.nam, name, kName);
    // A free name is the good case on creation and leaves status 0; a name in use is refused.
    if (rec == -1) return;
    cmd::FunctionExists(name, rec);
    lorvix::XSNWTR(1);
    status = 1;
    return;
  }
  if (cmd::Is(action, "Cre+WSF+Acc") || cmd::Is(action, "Cha+WSF+Acc")) {
    Store(f, action.substr(0, 3) == "Cre", status);
    return;
  }
  cmd::Illegal("EFCWSF", action);
  status = 1;
}

}  // namespace sealb
