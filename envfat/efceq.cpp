// Creation of earthquake response spectra and damping functions: named
// records of table FUN, given by pairs of angular frequency and value (a
// constant damping by its coefficient alone).
#include <string>
#include <vector>

#include "ds/src/dsfield.h"
#include "envfat/efcmd.h"
#include "envfat/efcmdint.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "lorvix/cbk/store.h"

namespace sealb {

namespace {

// Stores earthquake spectra and damping functions as FUN records through one shared routine,
// Create, which both public callbacks call with a Twin describing their dialog. The action selects
// one of three events: filling the dialog with defaults, checking a newly typed name, or accepting
// and storing. The accept path gathers and checks its input before it creates a record, so a
// rejected dialog leaves the table as it was.
constexpr std::size_t kName = 8;
constexpr int kPairs = 201;

// types and codes run in parallel: the second damping type, "Frequency Dependent", takes codes[1],
// "EQU-DMP-FRQ". A new type needs an entry at the same place in both arrays.
struct Twin {
  std::string_view routine, root, fillType;
  std::span<const std::string_view> types;  // the "Type" alternatives
  std::span<const std::string_view> codes;  // their FUN.TYP
  std::string_view notStored;
};

void Create(const Twin& t, std::string_view action, int& status) {
  status = 0;
  const std::string root(t.root);
  if (cmd::Is(action, root + "+Upd")) {
    if (!cmd::PutTxt("Type", t.fillType) || !cmd::Undefine("Freq") || !cmd::Undefine("Value"))
      status = 1;
    return;
  }
  const bool check = cmd::Is(action, root + "+Nam+Acc");
  if (!check && !cmd::Is(action, root + "+Acc")) {
    cmd::Illegal(t.routine, action);
    status = 1;
    return;
  }
  std::string name;
  if (!cmd::GetTxt("Name", name, kName)) {
    status = 1;
    return;
  }
  const std::int32_t existing = cmd::FindName(cmd::Field("FUN.NAM"), name, kName);
  if (check) {
    if (existing == -1) return;
    cmd::FunctionExists(name, existing);
    lorvix::XSNWTR(1);
    status = 1;
    return;
  }
  if (existing != -1) {
    status = 1;
    return;
  }
  std::string descr, typeText;
  if (!cmd::GetTxt("Descr", descr, 72) || !cmd::GetTxt("Type", typeText, 20)) {
    status = 1;
    return;
  }
  const int k = cmd::KeyIndex(typeText, t.types);
  if (k < 1) {
    status = 1;
    return;
  }
  const std::string_view code = t.codes[static_cast<std::size_t>(k - 1)];
  const bool constant = code == "EQU-DMP-CON";
  float coeff = 0.0f;
  std::vector<float> freq, value;
  if (constant) {
    if (!cmd::GetReal("Coeff", coeff)) {
      status = 1;
      return;
    }
  } else {
    if (!cmd::GetRealVec("Freq", freq, kPairs) || !cmd::GetRealVec("Value", value, kPairs)) {
      status = 1;
      return;
    }
    // GetRealVec accepts an empty column and returns no values, so emptiness needs its own test
    // here.
    if (value.empty()) {
      notika::MSGPUT("No wave frequencies specified. The");
      notika::MSGPUT(t.notStored);
      notika::MSGUSE(2);
      status = 1;
      return;
    }
    // The number of values fixes the number of pairs. The frequencies are cut or filled with 0 to
    // match, which keeps both arrays in range during the sort.
    freq.resize(value.size(), 0.0f);
    for (std::size_t i = 0; i < freq.size(); ++i)
      for (std::size_t j = i + 1; j < freq.size(); ++j)
        if (freq[i] > freq[j]) {
          // Both arrays swap together so that pairs stay matched: frequencies 0.8, 0.3, 0.5 with
          // values 2, 1, 3 become 0.3, 0.5, 0.8 with 1, 3, 2.
          std::swap(freq[i], freq[j]);
          std::swap(value[i], value[j]);
        }
  }
  const cmd::Fld nam = cmd::Field("FUN.NAM"), par = cmd::Field("FUN.PAR");
  // FUN.PAR gets room for one number, the one written last. A FUN.NAM field that cannot be
  // resolved also ends here, since NewRecord returns -1 for it.
  const std::int32_t rec = cmd::NewRecord(nam, par, 1);
  if (rec == -1) {
    status = 1;
    return;
  }
  cmd::PutText(nam, rec, name, kName);
  cmd::PutTexts(cmd::Field("FUN.TXT"), rec, {descr, "Angular frequency", "Density"}, 72);
  std::vector<std::int32_t> scale{1, 1};
  const cmd::Fld scl = cmd::Field("FUN.SCL");
  std::int32_t two = 2;
  ds::DSIA01(ds::JPUT, scl.tab, rec, scl.fld, scale, two, two);
  if (!constant) {
    cmd::PutDynReals(cmd::Field("FUN.FRQ"), rec, freq);
    cmd::PutDynReals(cmd::Field("FUN.AMP"), rec, value);
  }
  cmd::PutText(cmd::Field("FUN.TYP"), rec, code, 16);
  // Three pairs store 3.0, while a constant damping of 0.05 stores 0.05 and leaves FUN.FRQ and
  // FUN.AMP unwritten. The type code tells which meaning applies.
  const float p = constant ? coeff : static_cast<float>(value.size());
  cmd::PutReals(par, rec, std::span<const float>(&p, 1));
}

constexpr std::string_view kSpcTypes[] = {"Acceleration", "Displacement", "Velocity"};
constexpr std::string_view kSpcCodes[] = {"EQU-SPC-ACC", "EQU-SPC-DIS", "EQU-SPC-VEL"};
constexpr std::string_view kDmpTypes[] = {"Constant", "Frequency Dependent"};
constexpr std::string_view kDmpCodes[] = {"EQU-DMP-CON", "EQU-DMP-FRQ"};

}  // namespace

void EFCEQS(std::string_view action, int& status) {
  Create({"EFCEQS", "Cre+EqS", "Displacement", kSpcTypes, kSpcCodes,
          "earthquake spectrum is not stored"},
         action, status);
}

void EFCEQD(std::string_view action, int& status) {
  Create({"EFCEQD", "Cre+EqD", "Constant", kDmpTypes, kDmpCodes,
          "earthquake damping function is not stored"},
         action, status);
}

}  // namespace sealb
