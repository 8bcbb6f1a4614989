// Named data buffers: buffers, entries, typed puts and gets, reporting,
// and the two text outputs (readable dump and the "%% Format:" text form).
#include "lorvix/cbk/databuf.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>

#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "startup/text/strlib.h"
#include "lorvix/cbk/numtext.h"
#include "startup/util/startup.h"
#include "lorvix/cbk/bufstate.h"

namespace lorvix {
namespace {

constexpr std::string_view kModule = "DATABUF";

BufferLibrary& lib() { return bufferLibrary; }
BfContext& ctx() { return bufferLibrary.context; }

std::string Fmt(std::string_view format, double x) {
  return strlib::TxtFormatNumber(format, x).value_or("");
}

std::string TypeText(int type) { return BfTypeName(type).value_or(""); }

// The current buffer, "DEFAULT" made current when none is.
BfBuffer* MakeDefault() {
  BufferLibrary& l = lib();
  if (!l.defaultMade) {
    l.defaultMade = true;
    BfBuffer* b = BfAppendBuffer("DEFAULT");
    if (b != nullptr && l.current == nullptr) l.current = b;
  }
  return l.current;
}

bool KeyEqual(const BfBuffer& b, std::string_view a, std::string_view k) {
  if (b.exactKeys != 0) return a == k;
  return strlib::TxtEqualNoCase(a, k) != 0;
}

int FindIndex(const BfBuffer& b, strlib::TxtRef key) {
  if (key.null()) return -1;
  for (std::size_t i = 0; i < b.entries.size(); ++i)
    if (KeyEqual(b, b.entries[i]->key, key.view())) return static_cast<int>(i);
  return -1;
}

void SetContext(strlib::TxtRef key, std::string_view typeName) {
  BfContext& c = ctx();
  c.key = key.null() ? std::nullopt : std::optional<std::string>(std::string(key.view()));
  c.cutText.reset();
  c.typeName = std::string(typeName);
  c.entryType.clear();
  c.cutCount = 0;
  c.index = 0;
}

int Report(std::string_view routine, int code) {
  BfError(routine, code);
  return code;
}

// The trace line of a put whose entry could not be created.
void TracePut(std::string_view routine, strlib::TxtRef key, std::string_view what) {
  const std::string k = key.null() ? "NULL" : std::string(key.view());
  BfTrace(routine, "key = " + k + ", " + std::string(what));
}

// Find or create the entry of a scalar put; -2 when it holds another type,
// -99 when it could not be created.
int ScalarEntry(std::string_view routine, strlib::TxtRef key, BfType type,
                std::string_view traceWhat, BfEntry*& entry) {
  SetContext(key, TypeText(static_cast<int>(type)));
  entry = BfFindEntry(key);
  if (entry == nullptr) {
    entry = BfAppendEntry(key, static_cast<int>(type));
    if (entry == nullptr) {
      TracePut(routine, key, traceWhat);
      return -99;
    }
  }
  if (entry->type != static_cast<int>(type)) {
    ctx().entryType = TypeText(entry->type);
    return Report(routine, -2);
  }
  return 0;
}

template <class T>
int VectorPut(std::string_view routine, strlib::TxtRef key, BfType type, int count,
              std::span<const T> values, std::vector<T> BfEntry::*field, std::string_view kind) {
  SetContext(key, TypeText(static_cast<int>(type)));
  BfEntry* e = BfFindEntry(key);
  const int n = std::min<int>(count, static_cast<int>(values.size()));
  if (e != nullptr && e->type != static_cast<int>(type)) {
    ctx().entryType = TypeText(e->type);
    return Report(routine, -2);
  }
  if (e != nullptr) {
    (e->*field).clear();
    e->count = 0;
  } else {
    if (n < 1) return 0;
    e = BfAppendEntry(key, static_cast<int>(type));
    if (e == nullptr) {
      TracePut(routine, key, "nval = " + NumText(count));
      return -99;
    }
  }
  if (n < 1) return 0;
  try {
    (e->*field).assign(values.begin(), values.begin() + n);
  } catch (const std::bad_alloc&) {
    (e->*field).clear();
    notika::MsgPutText("Cannot allocate " + std::string(kind) + " vector of " + NumText(n) + " values");
    return Report(routine, -99);
  }
  e->count = n;
  return 0;
}

// Common head of the gets: the entry of `key` with type `vec` or `scalar`.
int GetEntry(std::string_view routine, strlib::TxtRef key, int vec, int scalar, BfEntry*& e) {
  e = BfFindEntry(key);
  if (e == nullptr) return Report(routine, -1);
  if (e->type != vec && e->type != scalar) {
    ctx().entryType = TypeText(e->type);
    return Report(routine, -2);
  }
  return 0;
}

// Number of values a vector get copies; negative for a bad start.
int GetCount(const BfEntry& e, int scalar, int maximum, int start) {
  int count = e.count - start;
  if (maximum >= 1 && count > maximum) count = maximum;
  if (count <= 0) return 0;
  if (e.type == scalar && start != 0) return 0;
  return count;
}

template <class T>
int VectorGet(std::string_view routine, strlib::TxtRef key, BfType vec, BfType scalar,
              int maximum, int start, int& count, std::vector<T>& values,
              const std::vector<T> BfEntry::*field, T BfEntry::*one) {
  count = 0;
  values.clear();
  SetContext(key, TypeText(static_cast<int>(vec)) + " or " + TypeText(static_cast<int>(scalar)));
  BfEntry* e = nullptr;
  if (const int rc = GetEntry(routine, key, static_cast<int>(vec), static_cast<int>(scalar), e);
      rc != 0)
    return rc;
  if (start < 0) {
    ctx().entryType = TypeText(e->type);
    ctx().index = start;
    return Report(routine, -3);
  }
  const int n = GetCount(*e, static_cast<int>(scalar), maximum, start);
  if (n == 0) return 0;
  try {
    if (e->type == static_cast<int>(scalar)) {
      values.assign(1, e->*one);
    } else {
      const auto& src = e->*field;
      values.assign(src.begin() + start, src.begin() + start + n);
    }
  } catch (const std::bad_alloc&) {
    values.clear();
    return Report(routine, -99);
  }
  count = n;
  return 0;
}

// A fixed-length argument as a terminated string; false (with the report
// under the wrapper's name) when it could not be converted.
int ConversionFailed(std::string_view routine) {
  notika::MsgPutText("Text conversion failed in: " + std::string(routine));
  notika::MsgStatusSet(kModule, routine, -99, 2);
  return -99;
}

bool FromFixed(std::string_view routine, std::string_view text, std::optional<std::string>& out) {
  out = strlib::TxtFromFixed(text);
  if (out) return true;
  ConversionFailed(routine);
  return false;
}

// Largest number of values the receiver takes: MAXVAL when it is given and
// fits, else the receiver's capacity.
int Capacity(int maxval, std::size_t size) {
  const int cap = static_cast<int>(std::min<std::size_t>(size, 0x7fffffff));
  return maxval >= 1 ? std::min(maxval, cap) : cap;
}

struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f != nullptr && f != stdout) std::fclose(f);
  }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

void Put(std::FILE* f, std::string_view s) { std::fwrite(s.data(), 1, s.size(), f); }

// Ends a text output: flushes the standard output or closes the file, and
// reports a write that did not reach it.
int FinishOutput(FilePtr& f, std::string_view routine, std::string_view failure) {
  std::FILE* raw = f.release();
  bool ok = std::ferror(raw) == 0;
  if (raw == stdout) {
    ok = std::fflush(raw) == 0 && ok;
  } else {
    ok = std::fclose(raw) == 0 && ok;
  }
  if (ok) return 0;
  notika::MsgPutText(failure);
  return Report(routine, -11);
}

}  // namespace

// ---- buffers -----------------------------------------------------------

BfBuffer* BfAppendBuffer(strlib::TxtRef name) {
  try {
    auto b = std::make_unique<BfBuffer>();
    b->name = std::string(name.view());
    lib().buffers.push_back(std::move(b));
    return lib().buffers.back().get();
  } catch (const std::bad_alloc&) {
    BfError("BfAppendBuffer", -99);
    notika::MsgPutText("Cannot append buffer with name:");
    notika::MsgAddText(1, name);
    return nullptr;
  }
}

BfBuffer* BfFindBuffer(strlib::TxtRef name) {
  if (name.null()) return nullptr;
  for (auto& b : lib().buffers)
    if (strlib::TxtEqualNoCase(b->name, name.view()) != 0) return b.get();
  return nullptr;
}

int BfSelectBuffer(strlib::TxtRef name) {
  BfBuffer* b = BfFindBuffer(name);
  if (b == nullptr) b = BfAppendBuffer(name);
  if (b == nullptr) {
    notika::MsgPutText("Cannot select buffer named:");
    notika::MsgAddText(1, name);
    return -99;
  }
  lib().current = b;
  return 0;
}

std::optional<std::string> BfCurrentName() {
  if (lib().current == nullptr) return std::nullopt;
  return lib().current->name;
}

void BfClearBuffer() {
  BfBuffer* b = MakeDefault();
  if (b == nullptr) return;
  b->entries.clear();
  if (b->cursor != -2) b->cursor = -1;
}

void BfSetExactKeys(int flag) {
  BfBuffer* b = MakeDefault();
  if (b != nullptr) b->exactKeys = flag != 0 ? 1 : 0;
}

// ---- entries -----------------------------------------------------------

BfEntry* BfAppendEntry(strlib::TxtRef key, int type) {
  BfBuffer* b = MakeDefault();
  if (b == nullptr) return nullptr;
  try {
    auto e = std::make_unique<BfEntry>();
    e->key = std::string(key.view());
    e->type = type;
    b->entries.push_back(std::move(e));
    return b->entries.back().get();
  } catch (const std::bad_alloc&) {
    BfError("BfAppendEntry", -99);
    notika::MsgPutText("Cannot append key: ");
    notika::MsgAddText(0, key);
    notika::MsgAddText(0, " of type:");
    notika::MsgAddInt(1, type);
    return nullptr;
  }
}

BfEntry* BfFindEntry(strlib::TxtRef key) {
  BfBuffer* b = MakeDefault();
  if (b == nullptr) return nullptr;
  const int i = FindIndex(*b, key);
  return i < 0 ? nullptr : b->entries[static_cast<std::size_t>(i)].get();
}

void BfDelete(strlib::TxtRef key) {
  BfBuffer* b = MakeDefault();
  if (b == nullptr) return;
  const int i = FindIndex(*b, key);
  if (i < 0) return;
  b->entries.erase(b->entries.begin() + i);
  // The walk goes on with the entry that followed the deleted one.
  if (b->cursor >= i) --b->cursor;
}

int BfGetNval(strlib::TxtRef key) {
  const BfEntry* e = BfFindEntry(key);
  return e == nullptr ? 0 : e->count;
}

std::optional<std::string> BfGetType(strlib::TxtRef key) {
  const BfEntry* e = BfFindEntry(key);
  if (e == nullptr) return std::nullopt;
  return BfTypeName(e->type);
}

std::optional<std::string> BfTypeName(int type) {
  static constexpr const char* kNames[] = {"INT", "IVC", "REA", "RVC", "DBL", "DVC", "TXT", "TVC"};
  if (type < 1 || type > 8) return std::nullopt;
  return std::string(kNames[type - 1]);
}

// ---- puts --------------------------------------------------------------

int BfPutInt(strlib::TxtRef key, std::int32_t value) {
  try {
    BfEntry* e = nullptr;
    const int rc = ScalarEntry("BfPutInt", key, BfType::Int, "ival = " + NumText(value), e);
    if (rc != 0) return rc;
    e->count = 1;
    e->ival = value;
    return 0;
  } catch (const std::bad_alloc&) {
    return Report("BfPutInt", -99);
  }
}

int BfPutRea(strlib::TxtRef key, float value) {
  try {
    BfEntry* e = nullptr;
    const int rc = ScalarEntry("BfPutRea", key, BfType::Rea, "rval = " + Fmt("%g", value), e);
    if (rc != 0) return rc;
    e->count = 1;
    e->rval = value;
    return 0;
  } catch (const std::bad_alloc&) {
    return Report("BfPutRea", -99);
  }
}

int BfPutDbl(strlib::TxtRef key, double value) {
  try {
    BfEntry* e = nullptr;
    const int rc = ScalarEntry("BfPutDbl", key, BfType::Dbl, "dval = " + Fmt("%g", value), e);
    if (rc != 0) return rc;
    e->count = 1;
    e->dval = value;
    return 0;
  } catch (const std::bad_alloc&) {
    return Report("BfPutDbl", -99);
  }
}

int BfPutTxt(strlib::TxtRef key, strlib::TxtRef text) {
  try {
    BfEntry* e = nullptr;
    const std::string what =
        "tval = " + (text.null() ? std::string("NULL") : std::string(text.view()));
    const int rc = ScalarEntry("BfPutTxt", key, BfType::Txt, what, e);
    if (rc != 0) return rc;
    std::optional<std::string> copy;
    if (!text.null()) copy = std::string(text.view());
    e->tval = std::move(copy);
    e->count = 1;
    return 0;
  } catch (const std::bad_alloc&) {
    return Report("BfPutTxt", -99);
  }
}

int BfPutIvc(strlib::TxtRef key, int count, std::span<const std::int32_t> values) {
  try {
    return VectorPut("BfPutIvc", key, BfType::Ivc, count, values, &BfEntry::ivals, "int");
  } catch (const std::bad_alloc&) {
    return Report("BfPutIvc", -99);
  }
}

int BfPutRvc(strlib::TxtRef key, int count, std::span<const float> values) {
  try {
    return VectorPut("BfPutRvc", key, BfType::Rvc, count, values, &BfEntry::rvals, "float");
  } catch (const std::bad_alloc&) {
    return Report("BfPutRvc", -99);
  }
}

int BfPutDvc(strlib::TxtRef key, int count, std::span<const double> values) {
  try {
    return VectorPut("BfPutDvc", key, BfType::Dvc, count, values, &BfEntry::dvals, "double");
  } catch (const std::bad_alloc&) {
    return Report("BfPutDvc", -99);
  }
}

int BfPutTvc(strlib::TxtRef key, int count, std::span<const std::optional<std::string>> values) {
  try {
    return VectorPut("BfPutTvc", key, BfType::Tvc, count, values, &BfEntry::tvals, "text");
  } catch (const std::bad_alloc&) {
    return Report("BfPutTvc", -99);
  }
}

// ---- gets --------------------------------------------------------------

int BfGetInt(strlib::TxtRef key, std::int32_t& value) {
  value = 0;
  SetContext(key, "INT");
  BfEntry* e = nullptr;
  if (const int rc = GetEntry("BfGetInt", key, 1, 1, e); rc != 0) return rc;
  value = e->ival;
  return 0;
}

int BfGetRea(strlib::TxtRef key, float& value) {
  value = 0.0F;
  SetContext(key, "REA");
  BfEntry* e = nullptr;
  if (const int rc = GetEntry("BfGetRea", key, 3, 3, e); rc != 0) return rc;
  value = e->rval;
  return 0;
}

int BfGetDbl(strlib::TxtRef key, double& value) {
  value = 0.0;
  SetContext(key, "DBL");
  BfEntry* e = nullptr;
  if (const int rc = GetEntry("BfGetDbl", key, 5, 5, e); rc != 0) return rc;
  value = e->dval;
  return 0;
}

int BfGetTxt(strlib::TxtRef key, std::optional<std::string>& text) {
  text.reset();
  try {
    SetContext(key, "TXT");
    BfEntry* e = nullptr;
    if (const int rc = GetEntry("BfGetTxt", key, 7, 7, e); rc != 0) return rc;
    text = e->tval;
    return 0;
  } catch (const std::bad_alloc&) {
    text.reset();
    return Report("BfGetTxt", -99);
  }
}

int BfGetIvc(strlib::TxtRef key, int maximum, int start, int& count,
             std::vector<std::int32_t>& values) {
  return VectorGet("BfGetIvc", key, BfType::Ivc, BfType::Int, maximum, start, count, values,
                   &BfEntry::ivals, &BfEntry::ival);
}

int BfGetRvc(strlib::TxtRef key, int maximum, int start, int& count, std::vector<float>& values) {
  return VectorGet("BfGetRvc", key, BfType::Rvc, BfType::Rea, maximum, start, count, values,
                   &BfEntry::rvals, &BfEntry::rval);
}

int BfGetDvc(strlib::TxtRef key, int maximum, int start, int& count, std::vector<double>& values) {
  return VectorGet("BfGetDvc", key, BfType::Dvc, BfType::Dbl, maximum, start, count, values,
                   &BfEntry::dvals, &BfEntry::dval);
}

int BfGetTvc(strlib::TxtRef key, int maximum, int start, int& count, strlib::TxtArray& values) {
  return VectorGet("BfGetTvc", key, BfType::Tvc, BfType::Txt, maximum, start, count, values,
                   &BfEntry::tvals, &BfEntry::tval);
}

int BfGetTv1(strlib::TxtRef key, int index, std::optional<std::string>& text) {
  text.reset();
  try {
    SetContext(key, "TVC or TXT");
    BfEntry* e = nullptr;
    if (const int rc = GetEntry("BfGetTv1", key, 8, 7, e); rc != 0) return rc;
    if (index < 0 || index > e->count - 1 || (e->type == 7 && index != 0)) {
      ctx().entryType = TypeText(e->type);
      ctx().index = index;
      return Report("BfGetTv1", -3);
    }
    text = e->type == 7 ? e->tval : e->tvals[static_cast<std::size_t>(index)];
    return 0;
  } catch (const std::bad_alloc&) {
    text.reset();
    return Report("BfGetTv1", -99);
  }
}

// ---- walk --------------------------------------------------------------

namespace {
void WalkTo(BfBuffer* b, int i, std::optional<std::string_view>& key, int& type) {
  key.reset();
  type = 0;
  if (b == nullptr) return;
  b->cursor = i;
  if (i < 0 || i >= static_cast<int>(b->entries.size())) return;
  key = std::string_view(b->entries[static_cast<std::size_t>(i)]->key);
  type = b->entries[static_cast<std::size_t>(i)]->type;
}
}  // namespace

void BfFirstEntry(std::optional<std::string_view>& key, int& type) {
  WalkTo(lib().current, 0, key, type);
}

void BfNextEntry(std::optional<std::string_view>& key, int& type) {
  BfBuffer* b = lib().current;
  if (b == nullptr || b->cursor == -2) {
    key.reset();
    type = 0;
    return;
  }
  const int size = static_cast<int>(b->entries.size());
  WalkTo(b, std::min(b->cursor + 1, size), key, type);
}

// ---- reporting ---------------------------------------------------------

void BfError(std::string_view routine, int code) {
  if (code == 0) return;
  const BfContext& c = ctx();
  const std::string key = c.key.value_or("");
  switch (code) {
    case -99:
      notika::MsgPutText("Out of memory in:");
      notika::MsgAddText(1, routine);
      break;
    case -5:
      notika::MsgPutText((c.key ? key + ": " : std::string()) + NumText(c.cutCount) +
                         " entries truncated to " + NumText(c.index) + " characters");
      break;
    case -4:
      notika::MsgPutText((c.key ? key + ": " : std::string()) + "\"" + c.cutText.value_or("") +
                         "\" truncated to " + NumText(c.index) + " characters");
      break;
    case -3:
      notika::MsgPutText("Illegal index: " + NumText(c.index) + " for " + c.entryType + " Key: " + key);
      break;
    case -2:
      notika::MsgPutText("Key: " + key + " contains " + c.entryType + " data, not " + c.typeName +
                         " data");
      break;
    case -1:
      notika::MsgPutText("Cannot find any data with key:");
      notika::MsgAddText(1, key);
      break;
    default:
      break;
  }
  notika::MsgStatusSet(kModule, routine, code, 2);
}

void BfTrace(std::string_view routine, std::string_view text) {
  notika::MsgTrace(kModule, routine, text);
}

// ---- text output -------------------------------------------------------

int BfBufDump(strlib::TxtRef file, int append) {
  const BfBuffer* b = lib().current;
  if (b == nullptr) {
    notika::MsgPutText("Cannot dump buffer contents. No current buffer.");
    return -11;
  }
  FilePtr f(file.null() ? stdout
                        : std::fopen(std::string(file.view()).c_str(), append != 0 ? "a+" : "w"));
  if (!f) {
    notika::MsgPutText("Cannot dump buffer contents.");
    notika::MsgPutText("Cannot open " + std::string(file.view()) + " for write access.");
    return Report("BfBufDump", -11);
  }
  const std::string pad = "      ";
  for (const auto& e : b->entries) {
    Put(f.get(), "  " + e->key + " :\n");
    for (int i = 0; i < e->count; ++i) {
      const auto k = static_cast<std::size_t>(i);
      std::string v;
      switch (e->type) {
        case 1: v = NumText(e->ival); break;
        case 2: v = NumText(e->ivals[k]); break;
        case 3: v = Fmt("%.10g", e->rval); break;
        case 4: v = Fmt("%.10g", e->rvals[k]); break;
        case 5: v = Fmt("%.15g", e->dval); break;
        case 6: v = Fmt("%.15g", e->dvals[k]); break;
        case 7: v = e->tval.value_or(""); break;
        case 8: v = e->tvals[k].value_or(""); break;
        default: break;
      }
      Put(f.get(), pad + v + "\n");
    }
  }
  return FinishOutput(f, "BfBufDump", "Cannot dump buffer contents.");
}

int BfBufWrite(strlib::TxtRef file) {
  const BfBuffer* b = lib().current;
  if (b == nullptr) {
    notika::MsgPutText("Cannot write buffer contents. No current buffer.");
    return -11;
  }
  FilePtr f(file.null() ? stdout : std::fopen(std::string(file.view()).c_str(), "w"));
  if (!f) {
    notika::MsgPutText("Cannot open " + std::string(file.view()) + " for write access.");
    notika::MsgPutText("Cannot write buffer contents.");
    return Report("BfBufWrite", -11);
  }
  strlib::FText<11> date;
  strlib::FText<8> time;
  utilka::AUXDAT(date.span());
  utilka::AUXTIM(time.span());
  Put(f.get(), "% Format:  TYP key value            for INT DBL REA TXT\n");
  Put(f.get(), "%     or:  TYP key nval\n");
  Put(f.get(), "%          one value per line       for IVC DVC RVC TVC\n");
  Put(f.get(), "%     or:  % Comment text, not allowed within xVC data\n");
  Put(f.get(), "%\n");
  Put(f.get(), "% Written " + date.str() + " " + time.str());
  Put(f.get(), file.null() ? std::string("\n") : " to: " + std::string(file.view()) + "\n");
  Put(f.get(), "%\n");
  for (const auto& e : b->entries) {
    std::string type = TypeText(e->type);
    type.insert(0, 4 - std::min<std::size_t>(type.size(), 4), ' ');
    std::string line = type + " " + strlib::TxtQuoteIfBlank(e->key, '"').value_or("");
    const bool vector = e->type == 2 || e->type == 4 || e->type == 6 || e->type == 8;
    if (vector) line += NumRight(e->count, 6) + "\n";
    Put(f.get(), line);
    for (int i = 0; i < e->count; ++i) {
      const auto k = static_cast<std::size_t>(i);
      std::string v;
      switch (e->type) {
        case 1: v = NumText(e->ival); break;
        case 2: v = "    " + NumText(e->ivals[k]); break;
        case 3: v = Fmt("%.10g", e->rval); break;
        case 4: v = "    " + Fmt("%.10g", e->rvals[k]); break;
        case 5: v = Fmt("%.15g", e->dval); break;
        case 6: v = "    " + Fmt("%.15g", e->dvals[k]); break;
        case 7: v = e->tval ? strlib::TxtQuoteIfBlank(*e->tval, '"').value_or("") : "\"\""; break;
        case 8: v = "    \"" + e->tvals[k].value_or("") + "\""; break;
        default: break;
      }
      Put(f.get(), " " + v + "\n");
    }
  }
  Put(f.get(), "% End of data\n");
  return FinishOutput(f, "BfBufWrite", "Cannot write buffer contents.");
}

// ---- fixed-length face -------------------------------------------------

int BFPTXT(std::string_view key, std::string_view text) {
  std::optional<std::string> k, t;
  if (!FromFixed("BFPTXT", key, k) || !FromFixed("BFPTXT", text, t)) return -99;
  return BfPutTxt(k, t);
}

int BFGTXT(std::string_view key, std::span<char> text) {
  std::fill(text.begin(), text.end(), ' ');
  std::optional<std::string> k, value;
  if (!FromFixed("BFGTXT", key, k)) return -99;
  const int rc = BfGetTxt(k, value);
  if (rc != 0) return rc;
  if (strlib::TxtToFixed(value, text) != 0) {
    ctx().cutText = value;
    ctx().index = static_cast<int>(text.size());
    return Report("BFGTXT", -4);
  }
  return 0;
}

int BFPTVC(std::string_view key, int nval, std::string_view texts, int length) {
  if (nval < 1) return 0;
  std::optional<std::string> k;
  if (!FromFixed("BFPTVC", key, k)) return -99;
  const std::optional<strlib::TxtArray> v = strlib::TxtVecFromFixed(nval, texts, length);
  if (!v) return ConversionFailed("BFPTVC");
  return BfPutTvc(k, nval, *v);
}

int BFGTVC(std::string_view key, int maxval, int first, int& nval, std::span<char> texts,
           int length) {
  nval = 0;
  std::optional<std::string> k;
  if (!FromFixed("BFGTVC", key, k)) return -99;
  const int room = length >= 1 ? static_cast<int>(texts.size() / static_cast<std::size_t>(length)) : 0;
  const int maximum = Capacity(maxval, static_cast<std::size_t>(room));
  strlib::TxtArray values;
  int count = 0;
  const int rc = BfGetTvc(k, maximum < 1 ? 1 : maximum, first - 1, count, values);
  if (rc != 0) return rc;
  if (maximum < 1) return 0;
  nval = count;
  const int cut = strlib::TxtVecToFixed(count, values, length, texts);
  if (cut > 0) {
    ctx().cutCount = cut;
    ctx().index = length;
    return Report("BFGTVC", -5);
  }
  return 0;
}

int BFGTV1(std::string_view key, int index, std::span<char> text) {
  std::fill(text.begin(), text.end(), ' ');
  std::optional<std::string> k, value;
  if (!FromFixed("BFGTV1", key, k)) return -99;
  const int rc = BfGetTv1(k, index - 1, value);
  if (rc != 0) return rc;
  if (strlib::TxtToFixed(value, text) != 0) {
    ctx().cutText = value;
    ctx().index = static_cast<int>(text.size());
    return Report("BFGTV1", -4);
  }
  return 0;
}

int BFPINT(std::string_view key, std::int32_t ival) {
  std::optional<std::string> k;
  if (!FromFixed("BFPINT", key, k)) return -99;
  return BfPutInt(k, ival);
}

int BFGINT(std::string_view key, std::int32_t& ival) {
  ival = 0;
  std::optional<std::string> k;
  if (!FromFixed("BFGINT", key, k)) return -99;
  return BfGetInt(k, ival);
}

int BFPIVC(std::string_view key, int nval, std::span<const std::int32_t> ivals) {
  std::optional<std::string> k;
  if (!FromFixed("BFPIVC", key, k)) return -99;
  return BfPutIvc(k, nval, ivals);
}

namespace {
// A vector get of the fixed face into the caller's array.
template <class T, class Get>
int FixedVectorGet(std::string_view routine, std::string_view key, int maxval, int first, int& nval,
                   std::span<T> out, Get get) {
  nval = 0;
  std::optional<std::string> k;
  if (!FromFixed(routine, key, k)) return -99;
  const int maximum = Capacity(maxval, out.size());
  std::vector<T> values;
  int count = 0;
  const int rc = get(k, maximum < 1 ? 1 : maximum, first - 1, count, values);
  if (rc != 0 || maximum < 1) return rc;
  std::copy(values.begin(), values.end(), out.begin());
  nval = count;
  return 0;
}
}  // namespace

int BFGIVC(std::string_view key, int maxval, int first, int& nval, std::span<std::int32_t> ivals) {
  return FixedVectorGet("BFGIVC", key, maxval, first, nval, ivals,
                        [](strlib::TxtRef k, int m, int s, int& c, std::vector<std::int32_t>& v) {
                          return BfGetIvc(k, m, s, c, v);
                        });
}

int BFGNVL(std::string_view key, int& nval) {
  nval = 0;
  std::optional<std::string> k;
  if (!FromFixed("BFGNVL", key, k)) return -99;
  nval = BfGetNval(k);
  return 0;
}

int BFPREA(std::string_view key, float rval) {
  std::optional<std::string> k;
  if (!FromFixed("BFPREA", key, k)) return -99;
  return BfPutRea(k, rval);
}

int BFGREA(std::string_view key, float& rval) {
  rval = 0.0F;
  std::optional<std::string> k;
  if (!FromFixed("BFGREA", key, k)) return -99;
  return BfGetRea(k, rval);
}

int BFPRVC(std::string_view key, int nval, std::span<const float> rvals) {
  std::optional<std::string> k;
  if (!FromFixed("BFPRVC", key, k)) return -99;
  return BfPutRvc(k, nval, rvals);
}

int BFGRVC(std::string_view key, int maxval, int first, int& nval, std::span<float> rvals) {
  return FixedVectorGet("BFGRVC", key, maxval, first, nval, rvals,
                        [](strlib::TxtRef k, int m, int s, int& c, std::vector<float>& v) {
                          return BfGetRvc(k, m, s, c, v);
                        });
}

int BFPDBL(std::string_view key, double dval) {
  std::optional<std::string> k;
  if (!FromFixed("BFPDBL", key, k)) return -99;
  return BfPutDbl(k, dval);
}

int BFGDBL(std::string_view key, double& dval) {
  dval = 0.0;
  std::optional<std::string> k;
  if (!FromFixed("BFGDBL", key, k)) return -99;
  return BfGetDbl(k, dval);
}

void BfResetForTest() { bufferLibrary = BufferLibrary{}; }

}  // namespace lorvix
