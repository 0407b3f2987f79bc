// Comparing and copying field values.
#include <vector>

#include "data/fieldtypedispatch.h"

namespace {

// The same links the same number of times, in any order: each link of a uses up one equal
// link of b, so the test gives the same answer both ways round.
bool SameLinks(const std::vector<TLink>& a, const std::vector<TLink>& b) {
  if (a.size() != b.size()) return false;
  std::vector<bool> used(b.size());
  for (const TLink& link : a) {
    size_t i = 0;
    while (i < b.size() && (used[i] || !(b[i] == link))) ++i;
    if (i == b.size()) return false;
    used[i] = true;
  }
  return true;
}

}  // namespace

int32_t CompareFieldValues(int32_t type, void* a, void* b) {
  bool equal = false;
  DispatchFieldType(type, [&](auto tag) {
    const auto& left = ValueAs<tag.code>(a);
    const auto& right = ValueAs<tag.code>(b);
    if constexpr (tag.code == ftLinkList)
      equal = SameLinks(left, right);
    else
      equal = left == right;
  });
  return equal ? 0 : -1;
}

int32_t FieldValueDiffers(int32_t type, void* stored, const void* given) {
  return CompareFieldValues(type, stored, const_cast<void*>(given));
}

void CopyFieldValue(int32_t type, void* target, const void* source) {
  if (target == source) return;
  DispatchFieldType(type, [&](auto tag) {
    if constexpr (tag.code != ftLink && tag.code != ftLinkList) {
      using T = typename decltype(tag)::type;
      ValueAs<tag.code>(target) = *static_cast<const T*>(source);
    }
  });
}
