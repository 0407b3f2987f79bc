// The 24-byte inline value of script strings (bytes) and wide strings (32-bit characters):
// short texts live in the value itself, longer ones in a heap buffer. An all-zero value is the
// empty text, so cleared memory needs no construction.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "script/runtime/script_heap.h"

/// Layout: long form {data, size, capacity | flag in the top byte}; short form: the units in
/// place, the size in byte 23. The text is always followed by a zero unit.
template <class TUnit>
class TInlineText {
public:
  static constexpr size_t kShortCapacity = 23 / sizeof(TUnit) - 1;

  void Init() { std::memset(this, 0, sizeof *this); }
  void Free() {
    if (IsLong()) ScriptHeapFree(long_.data);
    Init();
  }

  bool IsLong() const { return bytes_[23] & kLongFlag; }
  size_t Size() const { return IsLong() ? long_.size : bytes_[23]; }
  size_t Capacity() const { return IsLong() ? long_.capacity & kCapacityMask : kShortCapacity; }
  TUnit* Data() { return IsLong() ? long_.data : reinterpret_cast<TUnit*>(bytes_); }
  const TUnit* Data() const { return IsLong() ? long_.data : reinterpret_cast<const TUnit*>(bytes_); }

  /// Room for count units; the text is kept.
  void Reserve(size_t count) {
    if (count <= Capacity()) return;
    const size_t wanted = count < 2 * Capacity() ? 2 * Capacity() : count;
    if (wanted >= SIZE_MAX / sizeof(TUnit)) throw std::bad_alloc();
    auto* buffer = static_cast<TUnit*>(ScriptHeapAllocate((wanted + 1) * sizeof(TUnit)));
    if (!buffer) throw std::bad_alloc();
    const size_t size = Size();
    std::memcpy(buffer, Data(), (size + 1) * sizeof(TUnit));
    if (IsLong()) ScriptHeapFree(long_.data);
    long_.data = buffer;
    long_.size = size;
    long_.capacity = wanted | kLongWord;
  }
  /// New units are zero.
  void Resize(size_t count) {
    const size_t size = Size();
    Reserve(count);
    if (count > size) std::memset(Data() + size, 0, (count - size) * sizeof(TUnit));
    SetSize(count);
  }
  /// units may point into this text.
  void Append(const TUnit* units, size_t count) {
    if (count == 0) return;
    const size_t size = Size();
    if (size + count > Capacity()) {
      TInlineText grown;
      grown.Init();
      // Twice the room at least, as Reserve gives: appending in a loop stays linear.
      grown.Reserve(size + count < 2 * Capacity() ? 2 * Capacity() : size + count);
      std::memcpy(grown.Data(), Data(), size * sizeof(TUnit));
      std::memcpy(grown.Data() + size, units, count * sizeof(TUnit));
      grown.SetSize(size + count);
      Free();
      std::memcpy(static_cast<void*>(this), &grown, sizeof grown);
      return;
    }
    std::memmove(Data() + size, units, count * sizeof(TUnit));
    SetSize(size + count);
  }
  void Append(TUnit unit) { Append(&unit, 1); }
  /// units may point into this text.
  void Assign(const TUnit* units, size_t count) {
    if (count == 0) return SetSize(0);
    if (count > Capacity()) {
      TInlineText made;
      made.Init();
      made.Append(units, count);
      Free();
      std::memcpy(static_cast<void*>(this), &made, sizeof made);
      return;
    }
    std::memmove(Data(), units, count * sizeof(TUnit));
    SetSize(count);
  }
  /// Replaces count units at position (both within the text) by the units given.
  void Splice(size_t position, size_t count, const TUnit* units, size_t inserted) {
    TInlineText made;
    made.Init();
    made.Reserve(Size() - count + inserted);
    made.Append(Data(), position);
    made.Append(units, inserted);
    made.Append(Data() + position + count, Size() - position - count);
    Free();
    std::memcpy(static_cast<void*>(this), &made, sizeof made);
  }

private:
  static constexpr uint8_t kLongFlag = 0x80;
  static constexpr uint64_t kLongWord = uint64_t{kLongFlag} << 56;
  static constexpr uint64_t kCapacityMask = kLongWord - 1;

  void SetSize(size_t count) {
    if (IsLong()) long_.size = count;
    else bytes_[23] = static_cast<uint8_t>(count);
    Data()[count] = 0;
  }

  union {
    struct {
      TUnit* data;
      uint64_t size;
      uint64_t capacity;
    } long_;
    uint8_t bytes_[24];
  };
};

using TScriptString = TInlineText<char>;
using TScriptWideString = TInlineText<char32_t>;
static_assert(sizeof(TScriptString) == 24 && sizeof(TScriptWideString) == 24, "strings are held in 24 bytes");
