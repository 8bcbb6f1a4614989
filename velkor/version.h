// The six texts of a library's version routine, in the lengths the
// libraries of this system fetch them: short name 7, description 100,
// version 7, build note 50, a further text 100 and the date 11.
#pragma once

#include <span>

#include "startup/text/ftext.h"

namespace velkor {

struct VersionTexts {
  strlib::FText<7> name;
  strlib::FText<100> description;
  strlib::FText<7> version;
  strlib::FText<50> note;
  strlib::FText<100> field;
  strlib::FText<11> date;

  using Routine = void (*)(std::span<char>, std::span<char>, std::span<char>, std::span<char>,
                           std::span<char>, std::span<char>);
  explicit VersionTexts(Routine routine) {
    routine(name.span(), description.span(), version.span(), note.span(), field.span(),
            date.span());
  }
};

}  // namespace velkor
