// The engine's text: a wide string of 32-bit units, UTF-8 only at the edges.
#pragma once

#include <cstdarg>
#include <string>

/// Engine text. Characters above U+FFFF are held as a UTF-16 surrogate pair (two units).
class TString : public std::wstring {
public:
  using std::wstring::wstring;
  TString() = default;
  TString(const std::wstring& s) : std::wstring(s) {}
  TString(std::wstring&& s) : std::wstring(std::move(s)) {}

  int Len() const { return static_cast<int>(size()); }
  int Length() const { return Len(); }
  bool IsEmpty() const { return empty(); }
  void Clear() { clear(); }
  /// The unit at index, 0 outside the text.
  wchar_t GetChar(int index) const;

  void MakeLower();
  /// Strips space, tab, LF and CR at both ends, nothing else.
  void Trim();
  /// count -1, or one past the end, takes the rest; a first past the end gives an empty text.
  TString Mid(int first, int count = -1) const;
  TString AfterFirst(wchar_t unit) const;
  TString BeforeFirst(wchar_t unit) const;

  bool Contains(const TString& needle) const;
  /// Index of the first occurrence, -1 when absent.
  int Find(const TString& needle) const;
  bool StartsWith(const TString& prefix) const;
  bool EndsWith(const TString& suffix) const;

  /// Returns the number replaced; never replaces inside an inserted text.
  int Replace(const TString& oldText, const TString& newText, bool all = true);
  int ReplaceFrom(const TString& oldText, const TString& newText, int position);
  TString ReplacedFrom(const TString& oldText, const TString& newText, int position) const;

  /// Three-way comparison by signed unit value: -1, 0 or 1.
  int Cmp(const TString& other) const;
  int CmpNoCase(const TString& other) const;

  void Prepend(const TString& text) { insert(0, text); }
  TString& Append(const TString& text) { append(text); return *this; }
  void AppendChars(const wchar_t* text) { if (text) append(text); }
  void AppendChar(wchar_t unit) { push_back(unit); }

  // Formatting and numbers (the engine's own format language).
  static TString Format(const wchar_t* format, ...);
  /// Appends to target; returns the target's length afterwards.
  static int PrintfV(TString& target, const wchar_t* format, va_list args);
  static TString FromInt(int value);
  static TString FromUInt(unsigned value);
  static TString FromLong(long value);
  static TString FromULong(unsigned long value);
  static TString FromLongLong(long long value);
  /// False when the text holds no number; the value is then 0.
  bool ToLong(long* value, int base = 10) const;
  bool ToDouble(double* value) const;
};

// UTF-8 <-> 32-bit units. dstcap 0 measures; -1 means the destination was too small.
int UTF8ToWideChars(int flags, const char* src, int srclen, wchar_t* dst, int dstcap);
int WideToUTF8Chars(int flags, const wchar_t* src, int srclen, char* dst, int dstcap);
/// Length of the sequence a byte leads: 1 for ASCII and for bytes that can't lead.
int UTF8SequenceLength(unsigned char byte);
/// Decodes one sequence after its lead byte; 0xFFFFFFFF for an invalid one.
unsigned DecodeUTF8Sequence(unsigned char lead, const unsigned char*& pos, const unsigned char* end);

TString FromUTF8(const char* text);
TString MakeFromUTF8(const char* text);
TString FromUTF8(const std::string& text);
/// Leaves target as it was when text is null or decodes to nothing.
void AssignFromUTF8(TString& target, const char* text);
/// Leaves target as it was when text is null or encodes to nothing.
void AssignToUTF8(std::string& target, const wchar_t* text);
std::string ToUTF8(const TString& text);
/// The form handed to file-system calls and file output.
std::string ToChars(const TString& text);
inline const char* CharData(const std::string& s) { return s.c_str(); }

int WideLength(const wchar_t* text);
const wchar_t* WideFindChar(const wchar_t* text, wchar_t unit);
wchar_t* WideLower(wchar_t* text);
/// Copies at most capacity - 1 units plus a terminator; capacity 0 returns the source length.
int WideCopyN(wchar_t* dst, const wchar_t* src, int capacity);
wchar_t* WideReverse(wchar_t* text);
/// Null sorts before any string; two nulls are equal.
int CompareWide(const wchar_t* a, const wchar_t* b);
int CompareWideNoCase(const wchar_t* a, const wchar_t* b);

TString ConcatStrings(const TString& a, const TString& b);
TString ConcatChars(const TString& a, const wchar_t* b);
TString ConcatCharsLeft(const wchar_t* a, const TString& b);
TString ConcatChar(const TString& a, wchar_t b);
TString ConcatCharLeft(wchar_t a, const TString& b);
