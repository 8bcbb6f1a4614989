// The list model shared by list boxes, multiple list boxes, prompt-field
// list boxes and matrices: the record of display attributes and cached
// values, its upkeep from the defined lists or the fill callback, the mask
// that filters the entries, and the groups of numbers that "GROUP" makes.
//
// The record and the line-mode state of each list item live in the list
// area, keyed by the item; the item's own attributes stay where the menu
// description put them and are taken into the record when it is made.
#include <algorithm>
#include <cmath>

#include "startup/text/strlib.h"
#include "lorvix/cbk/numtext.h"
#include "lorvix/cbk/callback.h"
#include "lorvix/cbk/store.h"
#include "lorvix/start/lorvix.h"
#include "lorvix/tty/listmodel.h"
#include "lorvix/tty/tty.h"
#include "lorvix/tty/ttyutil.h"

namespace lorvix {
namespace {

using T = ItemType;

bool IsListItem(const MenuItem* n) {
  return n->itemType == T::ListBox || n->itemType == T::MListBox || n->itemType == T::PFListBox ||
         n->itemType == T::Matrix;
}

// The field type of the listed defined lists, 7 when they differ.
int CommonType(const TextList& names) {
  // Zero means that no type has been seen yet. Names with no list or no data are skipped, so they
  // don't affect the result. Types 2 and 2 give 2, types 2 and 3 give 7 at once, and no usable
  // list at all gives 7.
  int type = 0;
  for (const std::string& name : names) {
    const MenuItem* l = LxListFind(name);
    if (l == nullptr || !l->data) continue;
    const int t = l->data->fieldType == FieldType{} ? 7 : static_cast<int>(l->data->fieldType);
    if (type == 0) type = t;
    else if (type != t) return 7;
  }
  return type == 0 ? 7 : type;
}

// The record as the item's attributes give it.
void FromAttributes(MenuItem* item, LxListRec& rec) {
  if (!item->data) return;
  const TypeData& d = *item->data;
  rec.noLabel = d.noLabel;
  // Position and height are copied only when the description gives them, so that the record's own
  // initial values stand otherwise.
  if (d.hasPosInp) rec.posInp = d.posInp;
  if (d.height > 0) rec.height = d.height;
  rec.width = d.width;
  rec.list = d.list;
  if (item->itemType == T::PFListBox) {
    if (d.fieldType != FieldType{}) rec.type = static_cast<int>(d.fieldType);
  } else if (!d.typeList.empty() && item->itemType != T::Matrix) {
    rec.type = static_cast<int>(d.typeSlots[0]);
  }
  // Named lists come last because they outrank any declared type: the values shown are taken from
  // them.
  if (!rec.list.empty()) rec.type = CommonType(rec.list);
}

// Makes the input field for the filter text, once: a second call finds the mask and returns.
void MakeMask(MenuItem* item, LxListRec& rec) {
  if (rec.mask != nullptr) return;
  auto& s = LxListState(item);
  auto f = std::make_unique<MenuItem>();
  f->itemType = T::InputField;
  f->parent = item;
  f->label = {"Mask:"};
  if (!item->ident.empty()) f->ident = {item->ident.front() + "Filter"};
  f->appDef = item->appDef;
  f->data = std::make_unique<TypeData>();
  f->data->fieldType = FieldType::Text;
  f->data->length = 80;
  f->data->width = 20;
  // The item state owns the field and the record holds only a plain pointer. The pointer must be
  // taken before the move, which empties `f` but leaves the field at the same address.
  rec.mask = f.get();
  s.maskField = std::move(f);
}

void RefreshOp(MenuItem* item) { LxListRefresh(item, LxListRecOf(item)); }

// Rounds to the nearest integer when whole numbers are wanted, so 2.9999999 becomes "3". The bound
// keeps the cast within 32 bits; larger values and NaN fall through to the floating-point text.
std::string NumberText(double v, bool whole) {
  if (whole && std::fabs(v) <= 2147483647.0) {
    return strlib::TxtFromInt(static_cast<std::int32_t>(std::lround(v))).value_or("");
  }
  return strlib::TxtFromDouble(v).value_or("");
}

std::string G(double x) { return strlib::TxtFormatNumber("%g", x).value_or(""); }

}  // namespace

// Drops the state of all items at once, so no reference from LxListState may be kept across this
// call.
void ListAreaResetForTest() { listArea = ListArea{}; }

// Makes the state on first use. The item's attributes are read only at that moment, so a later
// change to them must go through LxListRecSet to reach the record.
LxListItemState& LxListState(MenuItem* item) {
  auto& slot = listArea.items[item];
  if (!slot) {
    slot = std::make_unique<LxListItemState>();
    slot->rec = LxListRecNew();
    FromAttributes(item, slot->rec);
    // Installed only where nothing is set, so a refresh from LxListOpsInstall is kept.
    if (item->ops.refresh == nullptr) item->ops.refresh = RefreshOp;
  }
  return *slot;
}

LxListRec& LxListRecOf(MenuItem* item) { return LxListState(item).rec; }

LxListRec LxListRecNew() { return LxListRec{}; }

void LxListRecCopy(const LxListRec& rec, MenuItem* newItem) {
  if (newItem == nullptr) return;
  // Asking for the record makes it from the new item's attributes first; the copied fields then
  // replace those.
  LxListRec& c = LxListRecOf(newItem);
  c.noLabel = rec.noLabel;
  c.posInp = rec.posInp;
  c.type = rec.type;
  c.height = rec.height;
  c.width = rec.width;
  c.list = rec.list;
  c.values = rec.values;
  c.maskText = rec.maskText;
  c.filled = rec.filled;
  // The mask field is not shared: the new item gets its own, with itself as parent. The `stored`
  // flag is not copied either.
  if (rec.mask != nullptr) MakeMask(newItem, c);
}

bool LxListRecSet(MenuItem* item, LxListRec& rec, int attr, const AttrValue& value) {
  switch (static_cast<Attr>(attr)) {
    case Attr::Filter:
      // Only a nonzero value acts here; zero leaves an existing mask in place.
      if (value.integer != 0 && item != nullptr) MakeMask(item, rec);
      return true;
    case Attr::Height: rec.height = value.integer; return true;
    case Attr::List:
      rec.list = value.list;
      // The type follows the lists, so setting List after Type replaces the type; an empty list
      // gives 7.
      rec.type = CommonType(rec.list);
      return true;
    case Attr::NoLabel: rec.noLabel = value.integer; return true;
    case Attr::PosInp: rec.posInp = value.pos; return true;
    case Attr::Type: {
      // A type name takes precedence over the number. Anything outside 1 to 7 ends as 7.
      const int t = value.list.empty() ? value.integer : LxFieldTypeByName(value.list.front());
      rec.type = t >= 1 && t <= 7 ? t : 7;
      return true;
    }
    case Attr::Width: rec.width = value.integer; return true;
    default: return false;
  }
}

bool LxListRecGet(const MenuItem*, const LxListRec& rec, int attr, AttrOut& out) {
  switch (static_cast<Attr>(attr)) {
    case Attr::Filter: out.integer = rec.mask != nullptr ? 1 : 0; return true;
    case Attr::Height: out.integer = rec.height; return true;
    // Hands out a pointer into the record, not a copy, so it is good only as long as the record
    // lives.
    case Attr::List: out.list = &rec.list; return true;
    case Attr::NoLabel: out.integer = rec.noLabel; return true;
    case Attr::PosInp: out.pos = rec.posInp; return true;
    case Attr::Type: out.integer = rec.type; return true;
    case Attr::Width: out.integer = rec.width; return true;
    default: return false;
  }
}

// Swapping with an empty temporary releases the memory, which clear() need not do.
void LxListFreeValues(LxListRec& rec) { TextList().swap(rec.values); }

void LxListStoreOnce(int, MenuItem* item, LxListRec& rec) {
  if (rec.stored || item == nullptr) return;
  // Set before the operation runs, so a nested call for the same record returns at once.
  rec.stored = true;
  if (item->ops.toStore != nullptr) item->ops.toStore(item);
}

// Rebuilds the cached values from the named lists if there are any, else from the vector stored
// under the item's first identifier. An item with neither keeps the values it has.
void LxListRefresh(MenuItem* item, LxListRec& rec) {
  if (!rec.list.empty()) {
    rec.type = CommonType(rec.list);
    TextList values;
    bool allNames = true;
    for (const std::string& name : rec.list) {
      const MenuItem* l = LxListFind(name);
      if (l == nullptr || !l->data) continue;
      if (l->data->fieldType != FieldType::Name) allNames = false;
      values.insert(values.end(), l->data->values.begin(), l->data->values.end());
    }
    // Sorted only when each list that contributed holds names. One list of another type keeps the
    // whole sequence in the order of definition.
    if (allNames) ttyutil::SortNatural(values);
    rec.values = std::move(values);
    return;
  }
  if (item == nullptr || item->ident.empty()) return;
  int count = 0;
  int code = 0;
  const std::optional<strlib::TxtArray> v =
      LxAiGetVecAsText(item->ident.front(), rec.type, count, code);
  // Cleared before the result is checked, so a failed read leaves no entries rather than old ones.
  rec.values.clear();
  if (code != 0 || !v) return;
  for (int i = 0; i < count && i < static_cast<int>(v->size()); ++i) {
    rec.values.push_back((*v)[static_cast<std::size_t>(i)].value_or(""));
  }
}

void LxListUse(MenuItem* item) {
  if (item == nullptr || !IsListItem(item)) return;
  LxListRec& rec = LxListRecOf(item);
  if (!rec.filled) {
    // Marked before filling, so a fill that comes back here does not start another one. The
    // callback is used only when no lists are named.
    rec.filled = true;
    if (!rec.list.empty()) {
      LxListFillNamed(rec.list);
    } else if (item->cbkFil) {
      LxListFill(item);
    }
  }
  // The named lists may have been filled again since: their values count.
  if (!rec.list.empty()) LxListRefresh(item, rec);
}

void LxListActionAttr(const MenuItem* item, std::span<const ActionWord> words, int& defaultAction,
                      bool& required) {
  if (!item->data) return;
  for (const std::string& w : item->data->action) {
    // NONE and REQUIRED are tried before the table. Words are taken in order and the last match
    // counts: an action word after NONE sets a default again, while `required` stays true.
    if (strlib::TxtAbbrevMatch("NONE", w) != 0) {
      defaultAction = 0;
      required = true;
    } else if (strlib::TxtAbbrevMatch("REQUIRED", w) != 0) {
      required = true;
    } else {
      for (const ActionWord& a : words) {
        if (strlib::TxtAbbrevMatch(a.word, w) != 0) {
          defaultAction = a.code;
          break;
        }
      }
    }
  }
}

int LxListOpen(int& single, LxTtyToken& t) {
  // Zero means the parentheses are already open. The repeated one is reported and its text dropped
  // from the token.
  if (single == 0) {
    LxMsgAppend("Repeated use of selection start ignored: (\n");
    LxMsgFlush(100, 0);
    t.raw.reset();
    return kInputMore;
  }
  single = 0;
  t.raw = "(";
  return kInputMore;
}

bool LxListPassesMask(const LxListRec& rec, std::string_view text) {
  // A missing or blank mask lets every entry pass.
  if (!rec.maskText || strlib::TxtIsBlank(*rec.maskText) != 0) return true;
  const std::string mask = strlib::TxtTrim(*rec.maskText).value_or("");
  return strlib::TxtKeyMatch(std::string(text), mask) != 0;
}

// Takes FROM, TO and STEP in successive calls, moving `stage` from 1 to 4, where the group is
// complete. A refused value resets the whole group, not just the last number, and returns false.
bool LxGroupTake(LxGroup& g, double value, bool matrix) {
  switch (g.stage) {
    case 1:
      g.from = value;
      g.stage = 2;
      return true;
    case 2:
      if (matrix && value == g.from) {
        LxMsgAppend("The group TO value: " + G(value) + " must be different from the group " +
                    " FROM value: " + G(g.from) + "\n");
        g = LxGroup{};
        return false;
      }
      g.to = value;
      g.stage = 3;
      return true;
    case 3: {
      if (!matrix && value == 0.0) {
        LxMsgAppend("The step cannot be 0\n");
        g = LxGroup{};
        return false;
      }
      const double span = g.to - g.from;
      // The step must lead from FROM towards TO: 1 to 5 by -1 gives 4 * -1 < 0 and is refused. For
      // a matrix the negated test also refuses a zero step; other lists have refused that above,
      // and may have a span of 0.
      const bool away = matrix ? !(span * value > 0.0) : span * value < 0.0;
      if (away) {
        LxMsgAppend("The group STEP value: " + G(value) + " will " +
                    "create an infinite number of values\n");
        LxMsgAppend("Group FROM: " + G(g.from) + " " + "   Group TO: " + G(g.to) + "\n");
        g = LxGroup{};
        return false;
      }
      // A group is generated value by value: bound it before a single one
      // is made.
      const double count = std::floor(std::fabs(span) / std::fabs(value) + 1e-6) + 1.0;
      if (!std::isfinite(count) || count > kMaxGroupValues) {
        LxMsgAppend("The group FROM: " + G(g.from) + "  TO: " + G(g.to) + "  STEP: " + G(value) +
                    " will create too many values\n");
        LxMsgAppend("The maximal number of values in a group is: " +
                    NumText(kMaxGroupValues) + "\n");
        g = LxGroup{};
        return false;
      }
      g.step = value;
      g.stage = 4;
      return true;
    }
    default:
      return false;
  }
}

// Lists the values in ascending order whichever way the group was given: 5 to 1 by -2 yields 1, 3,
// 5. Returns false for a group that is not complete.
bool LxGroupValues(const LxGroup& g, bool whole, std::vector<std::string>& values) {
  values.clear();
  if (g.stage != 4) return false;
  const double lo = std::min(g.from, g.to);
  const double hi = std::max(g.from, g.to);
  const double step = std::fabs(g.step);
  // Equal ends give a single value, whatever the step.
  if (lo == hi) {
    values.push_back(NumberText(lo, whole));
    return true;
  }
  if (!(step > 0.0)) return false;
  for (int k = 0; k <= kMaxGroupValues; ++k) {
    // Multiplying from the start, instead of adding the step repeatedly, keeps rounding errors
    // from piling up. The tolerance below lets the upper end in when it is reached only
    // approximately.
    const double v = lo + k * step;
    if (!(v < hi + 1e-6 * step)) break;
    // The loop makes one pass more than the maximum. A group that exactly fills it has left by the
    // break above; one that gets here has too many values.
    if (k == kMaxGroupValues) return false;
    values.push_back(NumberText(v, whole));
  }
  return true;
}

}  // namespace lorvix

// ---- value operations of the list types ----------------------------------------------------
namespace lorvix {
namespace {

// The pointer refers to the item's own string and holds only while that identifier is unchanged.
// Null means the item has no identifier and the store operations skip it.
const char* IdentOf(const MenuItem* n) {
  return n->ident.empty() ? nullptr : n->ident.front().c_str();
}

// Conversion errors are shown only while the value-store print switch is on.
void Gated(const std::string& text, int level = 101) {
  if (valueStore.printSwitch <= 0) return;
  LxMsgAppend(text);
  LxMsgFlush(level, 0);
}

bool InList(const TextList& values, const std::string& v) {
  return std::find(values.begin(), values.end(), v) != values.end();
}

TextList Texts(const std::optional<strlib::TxtArray>& v, int count) {
  TextList out;
  if (!v) return out;
  // Bounded by both the reported count and the real size; entries without text become empty
  // strings.
  for (int i = 0; i < count && i < static_cast<int>(v->size()); ++i) {
    out.push_back((*v)[static_cast<std::size_t>(i)].value_or(""));
  }
  return out;
}

void ListBoxToStore(MenuItem* n) {
  const char* id = IdentOf(n);
  if (id == nullptr) return;
  TypeData& d = ttyutil::Data(n);
  // No value is stored as undefined, not as an empty text.
  if (!d.valueText) {
    LxAiSetUndefined(id);
    return;
  }
  if (LxAiPutValFromText(id, LxListRecOf(n).type, *d.valueText) != 0) {
    Gated("Error from ListBoxItemToAi\n");
  }
}

void ListBoxFromStore(MenuItem* n) {
  const char* id = IdentOf(n);
  if (id == nullptr) return;
  TypeData& d = ttyutil::Data(n);
  int code = 0;
  const std::optional<std::string> v = LxAiGetValAsText(id, LxListRecOf(n).type, code);
  // Code 1 is not reported as an error: it clears the value if `appDef` is nonzero. Other failures
  // leave the value as it was.
  if (code == 1) {
    if (n->appDef != 0) d.valueText.reset();
    return;
  }
  if (code != 0 || !v) {
    Gated("Error from ListBoxAiToItem\n");
    return;
  }
  // With `appDef` zero the item keeps its own value; otherwise the stored one becomes both value
  // and sole default.
  if (n->appDef == 0) return;
  d.valueText = *v;
  n->defaults = {*v};
}

void ListBoxRefresh(MenuItem* n) {
  LxListRec& rec = LxListRecOf(n);
  LxListRefresh(n, rec);
  if (n->appDef != 0) return;
  TypeData& d = ttyutil::Data(n);
  const bool defInList = !n->defaults.empty() && InList(rec.values, n->defaults.front());
  // With `lastAsDef` zero a listed default replaces the current value. Otherwise a current value
  // still in the list stays, and one that is gone gives way to the default or else the first
  // entry. With entries a, b, c, default b and value x, the result is b; with default z it is a.
  if (n->lastAsDef == 0) {
    if (defInList) d.valueText = n->defaults.front();
  } else if (!d.valueText || !InList(rec.values, *d.valueText)) {
    if (defInList) d.valueText = n->defaults.front();
    else if (!rec.values.empty()) d.valueText = rec.values.front();
  }
}

void MListBoxToStore(MenuItem* n) {
  const char* id = IdentOf(n);
  if (id == nullptr) return;
  const TextList& sel = LxListState(n).sel.selected;
  if (sel.empty()) {
    LxAiSetUndefined(id);
    return;
  }
  const strlib::TxtArray a(sel.begin(), sel.end());
  if (LxAiPutVecFromText(id, LxListRecOf(n).type, static_cast<int>(a.size()), a) != 0) {
    Gated("Error from MListBoxItemToAi\n");
  }
}

void MListBoxFromStore(MenuItem* n) {
  const char* id = IdentOf(n);
  if (id == nullptr) return;
  LxMListState& s = LxListState(n).sel;
  // With `appDef` zero the selection is emptied without reading the store.
  if (n->appDef == 0) {
    s.selected.clear();
    return;
  }
  int count = 0;
  int code = 0;
  const std::optional<strlib::TxtArray> v = LxAiGetVecAsText(id, LxListRecOf(n).type, count, code);
  if (code != 0 && code != 1) {
    Gated("Error from MListBoxAiToItem\n");
    return;
  }
  // Code 1 yields an empty selection, while the other errors above keep the old one.
  s.selected = code == 0 ? Texts(v, count) : TextList{};
}

void MListBoxRefresh(MenuItem* n) {
  LxListItemState& st = LxListState(n);
  if (!n->defaults.empty() && n->appDef == 0) st.sel.selected = n->defaults;
  LxListRefresh(n, st.rec);
  // Keeps one flag per value: flags of positions that remain are kept, added ones start at 0.
  st.sel.flags.resize(st.rec.values.size(), 0);
}

void MatrixToStore(MenuItem* n) {
  // The columns must be built first, since the loop relies on their fields. Despite its name,
  // `rows[c]` holds the values of column c.
  LxMatrixBuild(n);
  LxMatrixState& s = LxListState(n).mat;
  for (std::size_t c = 0; c < s.fields.size(); ++c) {
    const MenuItem* f = s.fields[c].get();
    const std::string& id = f->ident.front();
    const TextList& col = s.rows[c];
    int code = 0;
    if (col.empty()) {
      // Only a negative result counts as failure here, unlike the test for nonzero on the other
      // calls.
      code = LxAiSetUndefined(id) < 0 ? -1 : 0;
    } else {
      const strlib::TxtArray a(col.begin(), col.end());
      code = LxAiPutVecFromText(id, static_cast<int>(f->data->fieldType),
                                static_cast<int>(a.size()), a);
    }
    if (code != 0) {
      Gated("Error from MatrixItemToAi, column " + NumText(c + 1) + "\n");
      // Stops at the first column that fails; those before it have already been stored.
      return;
    }
  }
}

// Loads all columns or none: any failure empties the whole matrix, so that no columns of unequal
// length remain.
void MatrixFromStore(MenuItem* n) {
  LxMatrixBuild(n);
  LxMatrixState& s = LxListState(n).mat;
  for (TextList& col : s.rows) col.clear();
  if (n->appDef == 0) return;
  std::size_t rows = 0;
  for (std::size_t c = 0; c < s.fields.size(); ++c) {
    const MenuItem* f = s.fields[c].get();
    int count = 0;
    int code = 0;
    const std::optional<strlib::TxtArray> v =
        LxAiGetVecAsText(f->ident.front(), static_cast<int>(f->data->fieldType), count, code);
    if (code != 0) {
      if (code != 1) {
        Gated("Error from MatrixAiToItem, column " + NumText(c + 1) + "\n", 102);
      }
      for (TextList& col : s.rows) col.clear();
      return;
    }
    s.rows[c] = Texts(v, count);
    if (c == 0) rows = s.rows[c].size();
    // The first column sets the row count. With 3 values in column 1 and 2 in column 2, the
    // message appears, whatever the print switch, and all columns are cleared.
    if (s.rows[c].size() != rows) {
      const std::string heading = f->label.empty() ? std::string() : f->label.front();
      LxMsgAppend("Error in Matrix: " + heading + ".     Ident: " + f->ident.front() + "\n" +
                  "All columns in a matrix must have same length\n");
      LxMsgFlush(102, 0);
      for (TextList& col : s.rows) col.clear();
      return;
    }
  }
}

}  // namespace

void LxListOpsInstall(MenuItem* n) {
  switch (n->itemType) {
    case T::ListBox:
      n->ops.toStore = ListBoxToStore;
      n->ops.fromStore = ListBoxFromStore;
      n->ops.refresh = ListBoxRefresh;
      break;
    case T::MListBox:
      n->ops.toStore = MListBoxToStore;
      n->ops.fromStore = MListBoxFromStore;
      n->ops.refresh = MListBoxRefresh;
      break;
    // No refresh is set for a matrix, so the one LxListState supplies can take its place.
    case T::Matrix:
      n->ops.toStore = MatrixToStore;
      n->ops.fromStore = MatrixFromStore;
      break;
    default:
      break;
  }
}

}  // namespace lorvix
