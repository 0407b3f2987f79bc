// Value words shared by the command line and "config.ini".
#include "app/startup/start_settings.h"

#include <climits>

namespace {

// Decimal digits only, at least one, within int.
bool ParseDigits(const TString& text, int* value) {
  if (text.IsEmpty()) return false;
  long long result = 0;
  for (wchar_t c : text) {
    if (c < L'0' || c > L'9') return false;
    result = result * 10 + (c - L'0');
    // Checked after every digit, so result can't overflow however long the text is: "2147483648"
    // fails at its last digit.
    if (result > INT_MAX) return false;
  }
  *value = static_cast<int>(result);
  return true;
}

}  // namespace

bool ParseDecimalText(const TString& text, int64_t* value) {
  bool negative = !text.IsEmpty() && text[0] == L'-';
  // "-12" leaves "12" and gives -12, while a lone "-" leaves nothing and is refused. The magnitude
  // has to fit an int, so the range is -2147483647 to 2147483647 despite the 64-bit result.
  TString digits = text.substr(negative ? 1 : 0);
  int magnitude;
  if (!ParseDigits(digits, &magnitude)) return false;
  *value = negative ? -int64_t{magnitude} : magnitude;
  return true;
}

bool ParseResolutionWord(const TString& text, int* mode) {
  static const TWordValue kWords[] = {
      {L"Desktop", kResolutionDesktop}, {L"Game", kResolutionGame}, {L"Auto", kResolutionAuto}};
  return MatchWord(text, kWords, mode);
}

bool ParseSizeText(const TString& text, TSize* size) {
  // Splits at the first 'x': "800x600" gives 800 and 600, while "800x600x2" fails because the
  // second part holds another 'x'.
  size_t x = text.find(L'x');
  if (x == TString::npos) return false;
  TSize parsed;
  if (!ParseDigits(text.substr(0, x), &parsed.width) ||
      !ParseDigits(text.substr(x + 1), &parsed.height))
    return false;
  *size = parsed;
  return true;
}

bool ParseLogLevelWord(const TString& text, int* level) {
  static const TWordValue kWords[] = {{L"Error", 0}, {L"Warning", 1}, {L"Info", 2}, {L"Max", 3}};
  return MatchWord(text, kWords, level);
}
