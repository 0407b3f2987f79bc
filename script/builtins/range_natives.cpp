// The natives of range {start, end, stride, kind} and its member list.
#include "script/ast/bp_type.h"
#include "script/builtins/native_type_lists.h"
#include "script/builtins/value_natives.h"
#include "script/runtime/arrays.h"

#include <cstdlib>
#include <utility>

namespace {

int32_t Wrap(int64_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value)); }

void Init(ScriptRange* result) { *result = {0, 0, 1, 0}; }
void ToString(void* result, const ScriptRange* r) { MakeFormattedString(result, "(%d,%d,%d)", r->from, r->to, r->step); }

/// The elements from start by stride up to the end, which is in whatever the kind; none when
/// a bound is absent, the stride not above 0 or the end before the start.
ScriptArray* ToArray(const ScriptRange* r) {
  const bool empty = r->from == kMissingBound || r->to == kMissingBound || r->step <= 0 || r->to < r->from;
  const int64_t count = empty ? 0 : (int64_t{r->to} - r->from) / r->step + 1;
  ScriptArray* array = NewArrayOf(IntType, count);
  auto* elements = reinterpret_cast<int32_t*>(array->Elements());
  for (int64_t n = 0; n < count; ++n) elements[n] = Wrap(r->from + n * r->step);
  return array;
}

// Fisher-Yates from the back.
ScriptArray* Shuffled(const ScriptRange* r) {
  ScriptArray* array = ToArray(r);
  auto* elements = reinterpret_cast<int32_t*>(array->Elements());
  for (uint64_t i = array->length; i >= 2; --i) std::swap(elements[i - 1], elements[std::rand() % i]);
  return array;
}

// An empty range has no remainder to take: its Random is its start.
int32_t Random(const ScriptRange* r) {
  const int64_t span = int64_t{r->to} - r->from;
  return span == 0 ? r->from : Wrap(r->from + std::rand() % span);
}

bool Contains(const ScriptRange* r, int32_t i) { return r->from < i && i < r->to; }
float Map(const ScriptRange* r, float f) {
  return (f - static_cast<float>(r->from)) / (static_cast<float>(r->to) - static_cast<float>(r->from));
}
int32_t Upper(const ScriptRange* r) { return r->mode != 0 ? Wrap(int64_t{r->to} - 1) : r->to; }

}  // namespace

const NativeMethodRecord kRangeMethods[] = {
    {"Init", 1, Address(&Init), kTcRange, {}, 0, 1},
    {"Clone", 0, Address(&CopyValueBytes<sizeof(ScriptRange)>), kTcRange, {{"r", kTcRange}}, 0, 1},
    {"ToString", 0, Address(&ToString), kTcString, {{"r", kTcRange}}, 0, 1},
    {"ToArray", 0, Address(&ToArray), kTcIntArray, {{"r", kTcRange}}, 0, 1},
    {"Shuffled", 0, Address(&Shuffled), kTcIntArray, {{"r", kTcRange}}, 0, 1},
    {"Random", 0, Address(&Random), kTcInt, {{"r", kTcRange}}, 0, 1},
    {"Contains", 0, Address(&Contains), kTcBool, {{"r", kTcRange}, {"i", kTcInt}}, 0, 1},
    {"Map", 0, Address(&Map), kTcFloat, {{"r", kTcRange}, {"f", kTcFloat}}, 0, 1},
    {}};
const NativePropertyRecord kRangeProperties[] = {
    {"Upper", 0, 0, Address(&Upper), 0, kTcInt},
    {}};
const NativeFieldRecord kRangeFields[] = {
    {"start", kTcInt, 0},
    {"end", kTcInt, 4},
    {"stride", kTcInt, 8},
    {}};
