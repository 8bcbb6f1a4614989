// Internal to the prints library: the free lines of the reports that print
// blocks of labelled lines instead of records.  A line is built in the
// report's line buffer of a fixed width; a label and its value that
// together are longer are cut at the buffer's end.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kolvanter::prints::frame {

// PREFIX and VALUE as one line of a buffer of WIDTH characters.
inline std::string Cut(std::string_view prefix, std::string_view value, std::size_t width) {
  std::string line = std::string(prefix) + std::string(value);
  if (line.size() > width) line.resize(width);
  return line;
}

}  // namespace kolvanter::prints::frame
