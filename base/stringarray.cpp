// Splitting texts into lists, the tokenizer, and the text-key hash.
#include "base/stringarray.h"

#include <cstring>
#include <type_traits>

namespace {

// Calls emit(begin, end) for each piece of a zero-terminated text.
template <class Unit, class Emit>
void SplitUnits(const Unit* text, Unit delimiter, Emit emit) {
  if (!text || !*text) return;
  const Unit* start = text;
  // With ',' as the delimiter, "a,,b," gives "a", an empty piece and "b", while "," alone gives
  // one empty piece.
  for (const Unit* p = text;; ++p) {
    if (!*p) {
      emit(start, p);
      return;
    }
    if (*p == delimiter) {
      emit(start, p);
      start = p + 1;
      if (!*start) return;  // a final delimiter adds no empty piece
    }
  }
}

template <class Unit>
uint32_t HashUnits(const Unit* key) {
  using Signed = std::conditional_t<sizeof(Unit) == 1, signed char, int32_t>;
  uint64_t a = 0;
  for (; *key; ++key) {
    // Sign extension fills all 64 bits: byte 0xE9 adds -23, whether or not plain char is signed on
    // the platform.
    a += static_cast<uint64_t>(static_cast<int64_t>(static_cast<Signed>(*key)));
    a += a << 10;
    a ^= a >> 6;
  }
  a += a << 3;
  // Bits above the low 32 still reach the result through the shift by 11, so a 32-bit accumulator
  // would give other hashes. An empty key hashes to 0.
  uint32_t h = static_cast<uint32_t>(a ^ (a >> 11));
  return h + (h << 15);
}

}  // namespace

void SplitString(wxArrayString& out, const wchar_t* text, wchar_t delimiter) {
  // The text must not belong to out, which is emptied before the text is read.
  out.clear();
  SplitUnits(text, delimiter, [&](const wchar_t* b, const wchar_t* e) { out.emplace_back(b, e); });
}

wxArrayString SplitAt(const TString& text, wchar_t delimiter) {
  wxArrayString out;
  SplitString(out, text.c_str(), delimiter);
  return out;
}

void SplitLines(wxArrayString& out, const char* text, char delimiter) {
  out.clear();
  SplitUnits(text, delimiter, [&](const char* b, const char* e) {
    TString& piece = out.emplace_back();
    int len = static_cast<int>(e - b);
    int units = UTF8ToWideChars(0, b, len, nullptr, 0);
    // The piece is already in the list, so one that decodes to nothing stays as an empty text and
    // the later pieces keep their positions.
    if (units <= 0) return;
    piece.resize(static_cast<size_t>(units));
    UTF8ToWideChars(0, b, len, piece.data(), units);
  });
}

void SplitUTF8(std::vector<std::string>& out, const char* text, char delimiter) {
  out.clear();
  SplitUnits(text, delimiter, [&](const char* b, const char* e) { out.emplace_back(b, e); });
}

TStringTokenizer::TStringTokenizer(const TString& text, wchar_t delimiter) {
  SplitString(tokens_, text.c_str(), delimiter);
}

const TString& TStringTokenizer::GetNextToken() {
  static const TString empty;
  // The index starts at -1, so the first call moves to token 0. With two tokens it goes 0, 1, 2
  // and then stays at 2, where the empty text is returned.
  if (index_ < CountTokens()) ++index_;  // past the end it stays put: the answers are the same
  return index_ < CountTokens() ? tokens_[static_cast<size_t>(index_)] : empty;
}

uint32_t HashString(const TString& key) { return HashUnits(key.c_str()); }
uint32_t HashString(const wchar_t* key) { return HashUnits(key); }
uint32_t HashString(const std::string& key) { return HashUnits(key.c_str()); }
uint32_t HashString(const char* key) { return HashUnits(key); }

bool StringsEqual(const TString& a, const TString& b) { return a == b; }
bool StringsEqual(const char* a, const char* b) { return std::strcmp(a, b) == 0; }
