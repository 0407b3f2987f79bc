// What the natives of string (bytes) and wstring (32-bit characters) share: searches, spans,
// splitting, joining, trimming and the range rule, written once over the unit type. Positions
// that fall outside the text fail the script call as rangecheck_fail.
#pragma once

#include "script/builtins/inline_text.h"
#include "script/frontend/script_failures.h"
#include "script/runtime/arrays.h"

#include <algorithm>
#include <cstdint>

namespace text {

template <class TUnit>
struct Span {
  const TUnit* data;
  int64_t size;
};

template <class TUnit>
Span<TUnit> Of(const TInlineText<TUnit>* text) {
  return {text->Data(), static_cast<int64_t>(text->Size())};
}

template <class TUnit>
bool MatchesAt(Span<TUnit> text, int64_t at, Span<TUnit> needle) {
  return at >= 0 && at + needle.size <= text.size &&
         std::equal(needle.data, needle.data + needle.size, text.data + at);
}

/// The first occurrence at or after from, -1 when there is none.
template <class TUnit>
int64_t Find(Span<TUnit> text, Span<TUnit> needle, int64_t from) {
  if (from < 0 || from > text.size) return -1;
  const TUnit* found = std::search(text.data + from, text.data + text.size, needle.data, needle.data + needle.size);
  if (found == text.data + text.size && needle.size > 0) return -1;
  return found - text.data;
}

/// The last occurrence that starts at or before upTo, -1 when there is none.
template <class TUnit>
int64_t FindLast(Span<TUnit> text, Span<TUnit> needle, int64_t upTo) {
  for (int64_t at = std::min(upTo, text.size - needle.size); at >= 0; --at)
    if (MatchesAt(text, at, needle)) return at;
  return -1;
}

/// IndexOf with an offset: beyond the length or negative gives -1; an empty needle the offset.
template <class TUnit>
int32_t IndexFrom(Span<TUnit> text, Span<TUnit> needle, int32_t offset) {
  if (offset < 0 || offset > text.size) return -1;
  return static_cast<int32_t>(Find(text, needle, offset));
}

/// LastIndexOf with an offset, clamped to the length; a negative one searches the whole text.
template <class TUnit>
int32_t LastIndexFrom(Span<TUnit> text, Span<TUnit> needle, int32_t offset) {
  const int64_t upTo = offset < 0 || offset > text.size ? text.size : offset;
  return static_cast<int32_t>(FindLast(text, needle, upTo));
}

/// A position inside the text or just past it; anything else fails the call.
inline void CheckPosition(int64_t position, int64_t size) {
  if (position < 0 || position > size) rangecheck_fail();
}

/// The unit at index; outside the text the call fails.
template <class TUnit>
TUnit At(Span<TUnit> text, int32_t index) {
  if (static_cast<uint32_t>(index) >= static_cast<uint64_t>(text.size)) rangecheck_fail();
  return text.data[index];
}

/// from and a length: past the end stops at the end, a negative length takes the rest.
template <class TUnit>
void Substring(TInlineText<TUnit>* result, Span<TUnit> text, int32_t from, int32_t length) {
  CheckPosition(from, text.size);
  const int64_t rest = text.size - from;
  result->Init();
  result->Assign(text.data + from, length < 0 || length > rest ? rest : length);
}

/// The stretch a range names: start and count; empty for a start at or after the end.
struct Stretch {
  int64_t start = 0;
  int64_t count = 0;
  bool inverted = false;
};

/// The range rule: an inclusive end made exclusive, negative bounds counted from the end
/// (-1 the last unit), absent bounds reaching the ends. A start outside the text fails; an end
/// past it stops at the end.
inline Stretch RangeStretch(const ScriptRange& range, int64_t size) {
  const bool hasStart = range.from != kMissingBound;
  const bool hasEnd = range.to != kMissingBound;
  int64_t start = range.from;
  int64_t end = range.to;
  if (hasEnd && range.mode == 0 && end >= 0) end += 1;
  if (hasEnd && range.mode == 1 && end < 0) end -= 1;
  if (hasStart && start < 0) start -= 1;
  if (hasEnd && end < 0) end += size + 1;
  if (hasStart && start < 0) start += size + 1;
  Stretch stretch;
  if (hasStart && hasEnd && start >= end) {
    stretch.inverted = true;
    return stretch;
  }
  stretch.start = hasStart ? start : 0;
  CheckPosition(stretch.start, size);
  const int64_t stop = hasEnd ? std::min(end, size) : size;
  stretch.count = std::max<int64_t>(stop - stretch.start, 0);
  return stretch;
}

template <class TUnit>
void RangeIndex(TInlineText<TUnit>* result, Span<TUnit> text, const ScriptRange* range) {
  const Stretch stretch = RangeStretch(*range, text.size);
  result->Init();
  if (!stretch.inverted) result->Assign(text.data + stretch.start, stretch.count);
}

/// An empty or inverted range fails: there is no place to put the replacement.
template <class TUnit>
void RangeReplace(TInlineText<TUnit>* target, const ScriptRange* range, const TInlineText<TUnit>* replacement) {
  const Stretch stretch = RangeStretch(*range, static_cast<int64_t>(target->Size()));
  if (stretch.inverted) rangecheck_fail();
  TInlineText<TUnit> copy;
  copy.Init();
  copy.Assign(replacement->Data(), replacement->Size());
  target->Splice(stretch.start, stretch.count, copy.Data(), copy.Size());
  copy.Free();
}

template <class TUnit>
void Insert(TInlineText<TUnit>* target, int32_t position, const TInlineText<TUnit>* inserted) {
  CheckPosition(position, static_cast<int64_t>(target->Size()));
  TInlineText<TUnit> copy;
  copy.Init();
  copy.Assign(inserted->Data(), inserted->Size());
  target->Splice(position, 0, copy.Data(), copy.Size());
  copy.Free();
}

/// Fewer units when the end comes first; a negative count removes everything from position.
template <class TUnit>
void Remove(TInlineText<TUnit>* target, int32_t position, int32_t count) {
  const int64_t size = static_cast<int64_t>(target->Size());
  CheckPosition(position, size);
  const int64_t rest = size - position;
  target->Splice(position, count < 0 || count > rest ? rest : count, nullptr, 0);
}

template <class TUnit>
void Resize(TInlineText<TUnit>* target, int32_t size) {
  if (size < 0) rangecheck_fail();
  target->Resize(static_cast<size_t>(size));
}

template <class TUnit>
void Reverse(TInlineText<TUnit>* result, Span<TUnit> text) {
  result->Init();
  result->Resize(static_cast<size_t>(text.size));
  std::reverse_copy(text.data, text.data + text.size, result->Data());
}

/// Left to right without overlap, never searching the inserted text; an empty search leaves
/// the text as it is.
template <class TUnit>
void Replace(TInlineText<TUnit>* result, Span<TUnit> text, Span<TUnit> search, Span<TUnit> replacement) {
  result->Init();
  if (search.size == 0) {
    result->Assign(text.data, text.size);
    return;
  }
  int64_t at = 0;
  for (int64_t found; (found = Find(text, search, at)) >= 0; at = found + search.size) {
    result->Append(text.data + at, found - at);
    result->Append(replacement.data, replacement.size);
  }
  result->Append(text.data + at, text.size - at);
}

template <class TUnit>
bool IsSpace(TUnit unit) {
  return unit == ' ' || (unit >= '\t' && unit <= '\r');
}

template <class TUnit>
Span<TUnit> Trimmed(Span<TUnit> text) {
  int64_t first = 0;
  int64_t end = text.size;
  while (first < end && IsSpace(text.data[first])) ++first;
  while (end > first && IsSpace(text.data[end - 1])) --end;
  return {text.data + first, end - first};
}

template <class TUnit>
void Trim(TInlineText<TUnit>* target) {
  const Span<TUnit> kept = Trimmed(Of(target));
  target->Assign(kept.data, kept.size);
}

/// The byte form takes the text up to its first zero byte; a piece starts one unit after the
/// start of the separator before it, so a trailing separator adds no empty piece. An empty
/// separator is never found: the text is one piece.
template <class TUnit, class TVisit>
int64_t SplitWalk(Span<TUnit> text, Span<TUnit> separator, TVisit&& visit) {
  int64_t pieces = 0;
  int64_t at = 0;
  while (at < text.size) {
    const int64_t found = separator.size ? Find(text, separator, at) : -1;
    const int64_t end = found < 0 ? text.size : found;
    visit(pieces++, text.data + at, end - at);
    at = found < 0 ? text.size : found + 1;
  }
  return pieces;
}

template <class TUnit>
void* Split(Span<TUnit> text, Span<TUnit> separator, const bpType& pieceType) {
  const int64_t count = SplitWalk(text, separator, [](int64_t, const TUnit*, int64_t) {});
  ScriptArray* array = NewArrayOf(pieceType, count);
  auto* pieces = reinterpret_cast<TInlineText<TUnit>*>(array->Elements());
  SplitWalk(text, separator, [&](int64_t n, const TUnit* piece, int64_t size) { pieces[n].Assign(piece, size); });
  return array;
}

inline ScriptArray& CheckedArray(void* array) {
  if (!array) nullcheck_fail();
  return *static_cast<ScriptArray*>(array);
}

template <class TUnit>
void Join(TInlineText<TUnit>* result, const TInlineText<TUnit>* separator, void* strings) {
  ScriptArray& array = CheckedArray(strings);
  const auto* pieces = reinterpret_cast<const TInlineText<TUnit>*>(array.Elements());
  size_t total = 0;
  for (uint64_t n = 0; n < array.length; ++n) total += pieces[n].Size() + separator->Size();
  result->Init();
  result->Reserve(total);
  for (uint64_t n = 0; n < array.length; ++n) {
    if (n) result->Append(separator->Data(), separator->Size());
    result->Append(pieces[n].Data(), pieces[n].Size());
  }
}

/// Unit by unit over the common length, then the shorter text is the smaller: -1, 0 or 1.
template <class TCompared, class TUnit>
int Compare(Span<TUnit> a, Span<TUnit> b) {
  const int64_t common = std::min(a.size, b.size);
  for (int64_t n = 0; n < common; ++n) {
    const auto left = static_cast<TCompared>(a.data[n]);
    const auto right = static_cast<TCompared>(b.data[n]);
    if (left != right) return left < right ? -1 : 1;
  }
  return a.size == b.size ? 0 : a.size < b.size ? -1 : 1;
}

template <class TUnit>
bool Equal(Span<TUnit> a, Span<TUnit> b) {
  return a.size == b.size && std::equal(a.data, a.data + a.size, b.data);
}

/// ASCII letters only: the C library's toupper and tolower in the "C" locale, which take no
/// 32-bit characters.
template <class TUnit>
void ChangeCase(TInlineText<TUnit>* result, Span<TUnit> text, bool upper) {
  result->Init();
  result->Assign(text.data, text.size);
  TUnit* unit = result->Data();
  for (int64_t n = 0; n < text.size; ++n) {
    if (upper && unit[n] >= 'a' && unit[n] <= 'z') unit[n] = static_cast<TUnit>(unit[n] - 32);
    if (!upper && unit[n] >= 'A' && unit[n] <= 'Z') unit[n] = static_cast<TUnit>(unit[n] + 32);
  }
}

}  // namespace text
