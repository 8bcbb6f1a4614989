// What the punch and the joint fatigue result prints share: the switch of
// their modes and the definition of their tables.
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/prints/printsx.h"
#include "startup/print/zentax.h"
#include "startup/text/ftext.h"

namespace kolvanter::prints::restab {

void JointModes(int mode, std::string_view name, std::span<const float> limits,
                const std::function<void(std::span<const float>, int&)>& define,
                const std::function<void(std::span<const float>, int&)>& print, int& stop) {
  stop = 0;
  const std::array<float, 2> lim = Limits(limits);
  switch (mode) {
    case 1:
      return define(lim, stop);
    case 2:
      return print(lim, stop);
    case 3: {
      int s = 0;
      zentax::PTFTAB(strlib::Padded(name, 6), s);
      return;
    }
    default:
      stop = -1;
  }
}

void DefineJointTable(JointPrint& r, std::string_view name, const Layout& layout, int lines,
                      std::string_view priority, std::string_view range, std::span<const float> lim,
                      const std::function<void(int&)>& fixed,
                      const std::function<void(const Layout&, std::int32_t, const Place&, int&)>& result,
                      int& status) {
  r.lastJoint = r.lastBrace = 0;
  r.perLine = layout.perLine;
  r.lines = lines;
  std::vector<std::string> titles = layout.headings;
  if (!priority.empty()) titles.emplace_back(priority);
  if (std::string l = RangeLine(range, lim); !l.empty()) titles.push_back(l);
  const std::vector<std::string_view> views(titles.begin(), titles.end());
  int s = 0;
  frame::BeginTable(name, views, r.table, s);
  zentax::PTNLIN(r.table, r.lines, s);
  fixed(s);
  PlaceFields(layout, r.lines, r.places, [&](std::int32_t k, const Place& p) { result(layout, k, p, s); });
  FillEmptyLines(r.table, r.places, 4, r.lines, s);
  if (OpenTable(name, r.table, s)) status = -1;
}

std::string RecordName(dbx::Cached& f, std::int32_t rec) {
  return rec > 0 ? frame::Left(dbx::GetText(f.get(), rec, 8)) : std::string(8, ' ');
}

}  // namespace kolvanter::prints::restab
