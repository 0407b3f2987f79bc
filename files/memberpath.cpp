// Parsing and making member paths.
#include "files/memberpath.h"

#include <cstdlib>
#include <cwchar>
#include <string>

namespace {

// strtol over a fixed field of the suffix: sign and leading digits, 0 when there are none.
long FieldNumber(const TString& text, size_t first, size_t count) {
  std::string narrow;
  for (size_t i = first; i < first + count && i < text.size(); ++i) {
    wchar_t c = text[i];
    narrow.push_back(c > 0 && c < 128 ? static_cast<char>(c) : '?');
  }
  return std::strtol(narrow.c_str(), nullptr, 10);
}

int KindOfLetter(wchar_t letter) {
  switch (letter) {
    case L'v': return kComposedMain;
    case L's': return kComposedScenes;
    case L'c': return kComposedCharacters;
    case L'm': return kComposedMovies;
    case L'g': return kComposedSavegame;
    case L'i': return kComposedInterfaces;
    case L'o': return kComposedGameFiles;
    default: return -1;
  }
}

// The extension and where it starts: after the last '.', or the whole path when there is none.
size_t ExtensionStart(const TString& path) {
  size_t dot = path.rfind(L'.');
  return dot == TString::npos ? 0 : dot + 1;
}

}  // namespace

bool ParseMemberPath(const TString& path, MemberAddress* address) {
  const TString e = path.substr(ExtensionStart(path));
  const size_t n = e.size();
  if (n < 13 || e[n - 1] != L'#') return false;
  MemberAddress result;
  const bool fourDigitPart = e[n - 13] == L'#' && e[n - 11] != L'#';
  if (e[n - 12] == L'#' || fourDigitPart) {
    result.part = fourDigitPart ? FieldNumber(e, n - 12, 4) : FieldNumber(e, n - 11, 3);
    if (e[n - 7] == L'm') {
      result.kind = kComposedListMovie;
    } else {
      result.kind = kComposedList;
      result.index = FieldNumber(e, n - 7, 6);
    }
  } else if (e[n - 13] == L'#') {
    int kind = KindOfLetter(e[n - 12]);
    if (kind < 0) return false;
    result.kind = kind;
    result.part = FieldNumber(e, n - 10, 3);
    result.index = FieldNumber(e, n - 6, 5);
  } else {
    return false;
  }
  if (address) *address = result;
  return true;
}

wchar_t ComposedKindLetter(int kind) {
  switch (kind) {
    case kComposedScenes: return L's';
    case kComposedCharacters: return L'c';
    case kComposedMovies: return L'm';
    case kComposedSavegame: return L'g';
    case kComposedInterfaces: return L'i';
    case kComposedGameFiles: return L'o';
    default: return L'v';
  }
}

TString FormatMemberSuffix(int kind, const TString& extension, long part, long index) {
  // The C library's padding, not the engine's: part -1 must read "-01" (the engine's format
  // pads in front of the sign, "0-1", which reads back as part 0).
  wchar_t number[24];
  std::swprintf(number, 24, L"%03ld", part);
  if (kind == kComposedList)
    return TString::Format(L"%s#%s#%06ld#", extension.c_str(), number, index);
  if (kind == kComposedListMovie) return TString::Format(L"%s#%s#m00000#", extension.c_str(), number);
  return TString::Format(L"%s#%c#%s#%05ld#", extension.c_str(), ComposedKindLetter(kind), number, index);
}

TString MakeMemberPath(const TString& path, int kind, long part, long index) {
  size_t slash = path.rfind(L'/');
  size_t dot = path.rfind(L'.');
  bool hasExtension = dot != TString::npos && (slash == TString::npos || dot > slash);
  TString stem = hasExtension ? TString(path.substr(0, dot)) : path;
  TString extension = hasExtension ? TString(path.substr(dot + 1)) : TString();
  return stem + L"." + FormatMemberSuffix(kind, extension, part, index);
}
