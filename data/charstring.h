// The database's own string: UTF-8 bytes on the heap or in a text pool's chunk; no memory while empty.
#pragma once

#include <cstdint>
#include <string>

#include "base/filename.h"
#include "base/tstring.h"

/// Text sizes count the terminating NUL ("abc" has size 4). No non-empty value starts with
/// NUL except one built from a byte range or by Allocate.
class TCharString {
public:
  TCharString() = default;
  /// Null or "" gives the empty string.
  TCharString(const char* text);
  /// The bytes [first, last); a NUL is appended unless the range ends with one.
  TCharString(const char* first, const char* last);
  explicit TCharString(const wchar_t* text);
  explicit TCharString(const wxFileName& path);
  TCharString(const TCharString& other);
  TCharString(TCharString&& other) noexcept : data_(other.data_), size_(other.size_) {
    other.data_ = nullptr;
    other.size_ = 0;
  }
  ~TCharString() {
    if (size_ != 0) Clear();
  }

  /// The whole UTF-8 form, embedded NULs included, plus one NUL.
  static TCharString FromWideString(const TString& text);

  TCharString& operator=(const TCharString& other);
  TCharString& operator=(TCharString&& other) noexcept {
    MoveFrom(other);
    return *this;
  }

  void Assign(const char* text);
  /// length bytes; a NUL is appended when they do not end with one.
  void Assign(const char* text, int length);
  void Assign(const char* first, const char* last);
  void Assign(const wxFileName& path);
  /// The UTF-8 form up to its first NUL, plus a NUL.
  void AssignWide(const TString& text);
  // Inline: moves carry loaded texts into their objects by the hundred thousand.
  void MoveFrom(TCharString& other) {
    if (this == &other) return;
    if (size_ != 0) Clear();
    data_ = other.data_;
    size_ = other.size_;
    other.data_ = nullptr;
    other.size_ = 0;
  }
  void Clear();
  /// Uninitialised room for n bytes for the caller to fill; n <= 0 leaves the string empty.
  char* Allocate(int64_t n);

  int64_t Size() const { return static_cast<int64_t>(size_ & kSizeMask); }
  bool IsSet() const { return size_ != 0; }
  /// Never null: the empty string gives a shared "".
  const char* CStr() const { return data_ ? data_ : ""; }
  TString ToWide() const;
  /// Mode 1 turns every backslash into a slash.
  TString ToWidePath(int mode) const;
  TString ToWideLower() const;
  wxFileName ToFileName() const;
  bool ToDouble(double* out) const;
  /// All size bytes, so a text's NUL becomes the last character.
  std::string ToStdString() const;

  /// -1, 0 or 1 over bytes taken as signed: bytes 0x80-0xFF order before ASCII.
  int Compare(const TCharString& other) const;
  int CompareNoCase(const TCharString& other) const;
  bool operator==(const TCharString& other) const;
  bool operator!=(const TCharString& other) const { return !(*this == other); }
  /// An empty value equals the null pointer only, not "".
  bool Equals(const char* text) const;
  /// An empty value equals no text, not even the empty one.
  bool EqualsWide(const TString& text) const;
  bool EqualsWideChars(const wchar_t* text) const;

private:
  friend class TTextPool;

  // The size word's top bits hold how far the bytes lie from the start of their pool chunk;
  // 0 there means they are the string's own new[] array.
  static constexpr int kChunkOffsetShift = 48;
  static constexpr uint64_t kSizeMask = (uint64_t(1) << kChunkOffsetShift) - 1;

  void CopyBytes(const char* bytes, int64_t n);
  /// Takes bytes that lie offset bytes into a pool chunk and were counted for this string.
  void TakePooled(char* bytes, int64_t size, int64_t offset) {
    if (size_ != 0) Clear();
    data_ = bytes;
    size_ = static_cast<uint64_t>(size) | static_cast<uint64_t>(offset) << kChunkOffsetShift;
  }

  char* data_ = nullptr;
  uint64_t size_ = 0;
};
