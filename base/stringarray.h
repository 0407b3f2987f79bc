// Lists of texts, splitting, the tokenizer, and the hashes of the engine's hash maps.
#pragma once

#include "base/tstring.h"

#include <cstdint>
#include <string>
#include <vector>

/// An ordered list of texts that owns them.
class wxArrayString : public std::vector<TString> {
public:
  using std::vector<TString>::vector;
  int GetCount() const { return static_cast<int>(size()); }
  void Add(const TString& text) { push_back(text); }
  const TString& Item(int index) const { return (*this)[static_cast<size_t>(index)]; }
};

// Splitting: an empty text gives no pieces, empty pieces count except after a final delimiter.
void SplitString(wxArrayString& out, const wchar_t* text, wchar_t delimiter);
wxArrayString SplitAt(const TString& text, wchar_t delimiter);
/// Pieces decoded from UTF-8; invalid bytes are dropped.
void SplitLines(wxArrayString& out, const char* text, char delimiter);
/// Pieces kept as undecoded bytes.
void SplitUTF8(std::vector<std::string>& out, const char* text, char delimiter);

/// A cursor over the pieces of SplitString.
class TStringTokenizer {
public:
  TStringTokenizer(const TString& text, wchar_t delimiter);
  /// The next token; past the last one, a shared empty text.
  const TString& GetNextToken();
  bool HasMoreTokens() const { return index_ < CountTokens() - 1; }
  int CountTokens() const { return tokens_.GetCount(); }

private:
  int index_ = -1;
  wxArrayString tokens_;
};

// One-at-a-time hash with a 64-bit accumulator over units (bytes taken signed) to the terminator.
uint32_t HashString(const TString& key);
uint32_t HashString(const wchar_t* key);
uint32_t HashString(const std::string& key);
uint32_t HashString(const char* key);
bool StringsEqual(const TString& a, const TString& b);
bool StringsEqual(const char* a, const char* b);

// Integer keys hash to themselves.
inline uint32_t HashInt(int key) { return static_cast<uint32_t>(key); }
inline bool IntsEqual(int a, int b) { return a == b; }
/// Sends every key to bucket 0.
inline uint32_t HashZero(int) { return 0; }
