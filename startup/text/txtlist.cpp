// Text lists: chains of nodes linked both ways, each owning its text.
#include "startup/text/strlib.h"

namespace strlib {
namespace {

bool TextIs(const TxtNode* p, TxtRef s, bool exact) {
  return exact ? TxtEqual(p->text, s) != 0 : TxtEqualNoCase(p->text, s) != 0;
}

}  // namespace

TxtNode* TxtNodeNew() { return new TxtNode; }

TxtNode* TxtNodeNewText(TxtRef s) {
  auto* n = new TxtNode;
  n->text = TxtDup(s);
  return n;
}

void TxtNodeFree(TxtNode* node) {
  if (node == nullptr) return;
  if (node->previous != nullptr) node->previous->next = node->next;
  if (node->next != nullptr) node->next->previous = node->previous;
  delete node;
}

TxtNode* TxtNodeFirst(TxtNode* node) {
  if (node == nullptr) return nullptr;
  while (node->previous != nullptr) node = node->previous;
  return node;
}

TxtNode* TxtNodeTail(TxtNode* node) {
  if (node == nullptr) return nullptr;
  while (node->next != nullptr) node = node->next;
  return node;
}

TxtNode* TxtNodeFind(TxtNode* list, TxtRef s, int exact) {
  for (TxtNode* p = list; p != nullptr; p = p->next)
    if (TextIs(p, s, exact == 1)) return p;
  return nullptr;
}

TxtNode* TxtNodeFindSub(TxtNode* list, TxtRef s, int exact, int& offset) {
  for (TxtNode* p = list; p != nullptr; p = p->next) {
    const int at = exact != 0 ? TxtFind(s, p->text) : TxtFindNoCase(s, p->text);
    if (at >= 0) {
      offset = at;
      return p;
    }
  }
  offset = -1;
  return nullptr;
}

TxtNode* TxtNodeInsertAfter(TxtNode* node, TxtRef s) {
  TxtNode* n = TxtNodeNewText(s);
  if (node != nullptr) {
    n->previous = node;
    n->next = node->next;
    if (node->next != nullptr) node->next->previous = n;
    node->next = n;
  }
  return n;
}

TxtNode* TxtNodeInsertBefore(TxtNode* node, TxtRef s) {
  TxtNode* n = TxtNodeNewText(s);
  if (node != nullptr) {
    n->next = node;
    n->previous = node->previous;
    if (node->previous != nullptr) node->previous->next = n;
    node->previous = n;
  }
  return n;
}

TxtNode* TxtListAddUnique(TxtNode* list, TxtRef s, int exact, int& added) {
  added = 0;
  if (TxtNodeFind(list, s, exact) != nullptr) return list;
  TxtNode* n = TxtNodeInsertAfter(TxtNodeTail(list), s);
  added = 1;
  return list != nullptr ? list : n;
}

TxtNode* TxtListRemove(TxtNode* list, TxtRef s, int exact, int& removed) {
  removed = 0;
  TxtNode* found = TxtNodeFind(list, s, exact);
  if (found == nullptr) return list;
  removed = 1;
  TxtNode* result = found == list ? list->next : list;
  TxtNodeFree(found);
  return result;
}

TxtOpt TxtNodeAt(const TxtNode* node, int k) {
  for (; node != nullptr && k > 0; --k) node = node->next;
  for (; node != nullptr && k < 0; ++k) node = node->previous;
  if (node == nullptr) return std::nullopt;
  return node->text;
}

int TxtNodeCount(const TxtNode* list) {
  int n = 0;
  for (; list != nullptr; list = list->next) ++n;
  return n;
}

TxtNode* TxtListCopy(const TxtNode* list) {
  TxtNode* first = nullptr;
  TxtNode* last = nullptr;
  for (; list != nullptr; list = list->next) {
    last = TxtNodeInsertAfter(last, list->text);
    if (first == nullptr) first = last;
  }
  return first;
}

void TxtListFree(TxtNode* list) {
  if (list == nullptr) return;
  // The part before the given node stays a list of its own.
  if (list->previous != nullptr) list->previous->next = nullptr;
  while (list != nullptr) {
    TxtNode* next = list->next;
    delete list;
    list = next;
  }
}

std::optional<TxtArray> TxtListToArray(const TxtNode* list, int& count) {
  count = 0;
  if (list == nullptr) return std::nullopt;
  TxtArray out;
  for (; list != nullptr; list = list->next) out.push_back(list->text);
  count = static_cast<int>(out.size());
  return out;
}

int TxtListWildFlags(TxtRef pattern, const TxtNode* list, std::span<int> flags, int exact_case) {
  std::fill(flags.begin(), flags.end(), 0);
  int count = 0;
  for (std::size_t i = 0; list != nullptr && i < flags.size(); list = list->next, ++i) {
    flags[i] = TxtWildMatch(pattern, list->text, exact_case);
    count += flags[i];
  }
  return count;
}

}  // namespace strlib
