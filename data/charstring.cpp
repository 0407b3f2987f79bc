// Database strings: construction, conversion to engine text and byte-wise comparison.
#include "data/charstring.h"

#include <cctype>
#include <cstring>

#include "data/chunkpool.h"

namespace {

// A string ends at its NUL or at its size, whichever comes first (a byte range or Allocate
// may store no NUL).
int CompareBytes(const char* a, int64_t na, const char* b, int64_t nb, bool noCase) {
  for (int64_t i = 0;; ++i) {
    // An index past a size reads as NUL, which ends the loop at the shorter string: "ab" against
    // "abc" gives 0 and 'c' at index 2, hence -1.
    int ca = i < na ? static_cast<signed char>(a[i]) : 0;
    int cb = i < nb ? static_cast<signed char>(b[i]) : 0;
    if (ca == 0 || cb == 0) return ca == cb ? 0 : (ca == 0 ? -1 : 1);
    if (noCase) {
      // tolower is only defined for non-negative values; it leaves bytes >= 0x80 alone in C.
      if (ca > 0) ca = std::tolower(ca);
      if (cb > 0) cb = std::tolower(cb);
    }
    if (ca != cb) return ca < cb ? -1 : 1;
  }
}

}  // namespace

// Field storage gives a string two machine words.
static_assert(sizeof(TCharString) == 16);

TCharString::TCharString(const char* text) { Assign(text); }

TCharString::TCharString(const char* first, const char* last) { Assign(first, last); }

TCharString::TCharString(const wchar_t* text) {
  if (text) AssignWide(TString(text));
}

TCharString::TCharString(const wxFileName& path) { Assign(path); }

TCharString::TCharString(const TCharString& other) { *this = other; }

TCharString TCharString::FromWideString(const TString& text) {
  TCharString s;
  std::string bytes = ToUTF8(text);
  // The size is taken from the std::string, not from strlen, so embedded NULs survive, unlike in
  // AssignWide; the extra byte is the NUL that c_str() supplies. Text that starts with NUL leaves
  // the string empty.
  if (!bytes.empty() && bytes[0] != 0) s.CopyBytes(bytes.c_str(), static_cast<int64_t>(bytes.size()) + 1);
  return s;
}

TCharString& TCharString::operator=(const TCharString& other) {
  if (this == &other) return *this;
  Clear();
  // The copy gets its own array even when the other's bytes lie in a pool chunk: Size() masks off
  // the chunk offset. A value whose first byte is NUL is copied as the empty string.
  if (other.data_ && other.size_ != 0 && other.data_[0] != 0) CopyBytes(other.data_, other.Size());
  return *this;
}

void TCharString::CopyBytes(const char* bytes, int64_t n) {
  // Overwrites data_ without releasing it, so callers clear the string first.
  data_ = new char[n];
  std::memcpy(data_, bytes, n);
  size_ = static_cast<uint64_t>(n);
}

void TCharString::Assign(const char* text) {
  Clear();
  if (text && text[0] != 0) CopyBytes(text, static_cast<int64_t>(std::strlen(text)) + 1);
}

void TCharString::Assign(const char* text, int length) {
  // A length that leaves out the NUL still gives a terminated string (CStr must stay a C string).
  if (!text || length <= 0 || text[0] == 0) {
    Clear();
    return;
  }
  Assign(text, text + length);
}

void TCharString::Assign(const char* first, const char* last) {
  Clear();
  if (!first || last - first <= 0) return;
  int64_t length = last - first;
  // The range's own NUL is not doubled: the three bytes 'a', 'b', NUL keep size 3, while the two
  // bytes 'a', 'b' also end up with size 3 through the NUL added below.
  if (last[-1] == 0) {
    CopyBytes(first, length);
    return;
  }
  data_ = new char[length + 1];
  std::memcpy(data_, first, length);
  data_[length] = 0;
  size_ = static_cast<uint64_t>(length + 1);
}

void TCharString::Assign(const wxFileName& path) { AssignWide(path); }

void TCharString::AssignWide(const TString& text) { Assign(ToUTF8(text).c_str()); }

void TCharString::Clear() {
  // Nonzero top bits mean a pool piece, which gives back its hold on the chunk instead of being
  // deleted. A piece's offset is never 0, because the chunk's header comes first, so 0 can stand
  // for an own array. An empty string reaches delete[] with null, which does nothing.
  if (size_ >> kChunkOffsetShift)
    TChunkPool::ReleasePiece(data_, static_cast<int64_t>(size_ >> kChunkOffsetShift));
  else
    delete[] data_;
  data_ = nullptr;
  size_ = 0;
}

char* TCharString::Allocate(int64_t n) {
  Clear();
  if (n <= 0) return nullptr;
  data_ = new char[n];
  // The size covers all n bytes, so a NUL the caller writes has to fit within them.
  size_ = static_cast<uint64_t>(n);
  return data_;
}

TString TCharString::ToWide() const { return data_ ? FromUTF8(data_) : TString(); }

TString TCharString::ToWidePath(int mode) const {
  TString text = ToWide();
  if (mode == 1) text.Replace(L"\\", L"/");
  return text;
}

TString TCharString::ToWideLower() const {
  TString text = ToWide();
  text.MakeLower();
  return text;
}

wxFileName TCharString::ToFileName() const { return wxFileName(ToWide()); }

bool TCharString::ToDouble(double* out) const {
  // An empty string fails here and leaves out untouched.
  if (!IsSet()) return false;
  return ToWide().ToDouble(out);
}

std::string TCharString::ToStdString() const {
  return data_ ? std::string(data_, static_cast<size_t>(Size())) : std::string();
}

int TCharString::Compare(const TCharString& other) const {
  // The empty string orders before every set one, and two empty ones are equal.
  if (!IsSet() || !other.IsSet()) return IsSet() == other.IsSet() ? 0 : (IsSet() ? 1 : -1);
  return CompareBytes(data_, Size(), other.data_, other.Size(), false);
}

int TCharString::CompareNoCase(const TCharString& other) const {
  if (!IsSet() || !other.IsSet()) return IsSet() == other.IsSet() ? 0 : (IsSet() ? 1 : -1);
  return CompareBytes(data_, Size(), other.data_, other.Size(), true);
}

bool TCharString::operator==(const TCharString& other) const {
  if (!IsSet() || !other.IsSet()) return IsSet() == other.IsSet();
  // The sizes must match as well, so two values that agree up to an early NUL but differ in size
  // are unequal here, though Compare gives 0 for them.
  return Size() == other.Size() && CompareBytes(data_, Size(), other.data_, other.Size(), false) == 0;
}

bool TCharString::Equals(const char* text) const {
  if (!IsSet() || !text) return !IsSet() && !text;
  return CompareBytes(data_, Size(), text, static_cast<int64_t>(std::strlen(text)) + 1, false) == 0;
}

bool TCharString::EqualsWide(const TString& text) const {
  std::string bytes = ToUTF8(text);
  // The text's size counts its NUL and is at least 1, so an empty string with size 0 stops here
  // and data_ is not null below.
  if (Size() != static_cast<int64_t>(bytes.size()) + 1) return false;
  return CompareBytes(data_, Size(), bytes.c_str(), Size(), false) == 0;
}

bool TCharString::EqualsWideChars(const wchar_t* text) const {
  if (!IsSet()) return false;
  std::string bytes;
  AssignToUTF8(bytes, text);
  // Sizes are not compared first, as in Equals: the bytes up to the first NUL or the end decide.
  return CompareBytes(data_, Size(), bytes.c_str(), static_cast<int64_t>(bytes.size()) + 1, false) == 0;
}
