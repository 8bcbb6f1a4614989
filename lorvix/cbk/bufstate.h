// The shared area of the data buffers: the list of buffers, the current
// buffer and the diagnostic context of the last value operation.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "startup/text/txtconv.h"

namespace lorvix {

struct BfEntry {
  std::string key;
  int type = 0;
  int count = 0;
  std::int32_t ival = 0;
  float rval = 0.0F;
  double dval = 0.0;
  std::optional<std::string> tval;
  std::vector<std::int32_t> ivals;
  std::vector<float> rvals;
  std::vector<double> dvals;
  strlib::TxtArray tvals;
};

struct BfBuffer {
  std::string name;
  // Entries in insertion order; held by pointer so that a key handed out by
  // the walk stays where it is while other entries come and go.
  std::vector<std::unique_ptr<BfEntry>> entries;
  // Walk cursor: index of the entry last returned, -1 before the first,
  // -2 when no walk is under way.
  int cursor = -2;
  int exactKeys = 0;
};

// What the last value operation was about, for its messages.
struct BfContext {
  std::optional<std::string> key;
  std::optional<std::string> cutText;
  std::string typeName;   // requested type ("INT", ..., "IVC or INT")
  std::string entryType;  // type of the entry found, empty when none
  int cutCount = 0;
  int index = 0;          // an index or a length
};

struct BufferLibrary {
  std::vector<std::unique_ptr<BfBuffer>> buffers;
  BfBuffer* current = nullptr;
  bool defaultMade = false;
  BfContext context;
};

inline BufferLibrary bufferLibrary;

}  // namespace lorvix
