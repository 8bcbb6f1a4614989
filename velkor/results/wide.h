// Records moved between 4-byte and 8-byte value arrays.  Numbers are
// converted (single to double exactly, double to single rounded to the
// nearest); the packed texts of a text record are never converted: in an
// 8-byte array the 32-bit words of one packed line lie one after the other
// in the storage that begins at the line's element, and the next line
// begins as many elements on as the line has words.
#pragma once

#include <cstdint>
#include <span>

namespace velkor {

// `text`: the record is a text record whose packed lines begin at element
// `first` (5 for the text groups, 6 for "DATE" and "TEXT").
void WidenRecord(std::span<const float> from, std::span<double> to, bool text, std::int64_t first);
void NarrowRecord(std::span<const double> from, std::span<float> to, bool text, std::int64_t first);

}  // namespace velkor
