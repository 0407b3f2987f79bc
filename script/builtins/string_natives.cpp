// The natives of string (UTF-8 bytes) and char, and their member lists in the type table.
#include "script/builtins/native_type_lists.h"
#include "script/builtins/script_strings.h"
#include "script/builtins/text_algorithms.h"
#include "script/builtins/text_encoding.h"

#include "base/base64.h"
#include "base/digest.h"
#include "script/ast/box_info.h"
#include "script/ast/type_names.h"

#include <cstdlib>
#include <cstring>

namespace {

using S = TScriptString;
using text::Of;

// The natives that return a string get raw storage as their first argument, so they begin it with
// Init before any Assign, Append or Resize. Those that change a string work on a live one and skip
// that step. Most of the work is handed to the text:: helpers through Of(), and the tables at the
// end bind the natives to script names. InstallScriptStrings gives some of the same natives to the
// run time.
void Init(S* result) { result->Init(); }
void CleanUp(S* text) { text->Free(); }
void Assign(S* target, const S* source) { target->Assign(source->Data(), source->Size()); }
// The result must be a valid empty string before Assign can work on it; Add and AddChar build on
// this copy, so their operands stay unchanged.
void Clone(S* result, const S* source) {
  result->Init();
  Assign(result, source);
}

// The array holds 32-bit characters and the string UTF-8 bytes, so one element may become several
// bytes: 0xE9 is stored as C3 A9. The array is checked before the result is begun.
void FromChars(S* result, void* characters) {
  ScriptArray& array = text::CheckedArray(characters);
  result->Init();
  text::AppendEncoded(result, reinterpret_cast<const char32_t*>(array.Elements()), array.length);
}

// The number of characters is known only after decoding, so the text goes through a temporary wide
// string whose size then sets the array's length. The two bytes C3 A9 become one element. The
// temporary is freed by hand once its characters are copied.
void* ToChars(const S* text) {
  TScriptWideString decoded;
  decoded.Init();
  text::AppendDecoded(&decoded, text->Data(), text->Size());
  ScriptArray* array = NewArrayOf(CharType, static_cast<int64_t>(decoded.Size()));
  std::memcpy(array->Elements(), decoded.Data(), decoded.Size() * sizeof(char32_t));
  decoded.Free();
  return array;
}

void AddAssign(S* target, const S* tail) { target->Append(tail->Data(), tail->Size()); }
void AddAssignChar(S* target, int32_t character) { text::AppendEncoded(target, static_cast<char32_t>(character)); }
// The length comes from strlen, so the text must end in a zero byte and is taken only up to the
// first one. Bytes that may contain zeros need Append or Assign with a size.
void AddAssignText(S* target, const char* utf8) { target->Append(utf8, std::strlen(utf8)); }
void InitText(S* target, const char* utf8) {
  target->Init();
  AddAssignText(target, utf8);
}

void Add(S* result, const S* a, const S* b) {
  Clone(result, a);
  AddAssign(result, b);
}
void AddChar(S* result, const S* a, int32_t character) {
  Clone(result, a);
  AddAssignChar(result, character);
}

bool Eq(const S* a, const S* b) { return text::Equal(Of(a), Of(b)); }
bool EqualsText(const S* a, const char* utf8) {
  return text::Equal(Of(a), text::Span<char>{utf8, static_cast<int64_t>(std::strlen(utf8))});
}
bool Neq(const S* a, const S* b) { return !Eq(a, b); }
// Bytes compare as unsigned, which keeps UTF-8 text in code point order: 0xC3 is 195 and sorts
// after 'z' (122), where a signed char would make it -61 and put it before.
int Order(const S* a, const S* b) { return text::Compare<unsigned char>(Of(a), Of(b)); }
// Le and Ge are the strict comparisons, below and above; Leq and Geq are the ones that also accept
// equal strings.
bool Le(const S* a, const S* b) { return Order(a, b) < 0; }
bool Leq(const S* a, const S* b) { return Order(a, b) <= 0; }
bool Ge(const S* a, const S* b) { return Order(a, b) > 0; }
bool Geq(const S* a, const S* b) { return Order(a, b) >= 0; }

/// The byte as a signed character, as the byte string's elements read.
int32_t Index(const S* text, int32_t index) { return static_cast<signed char>(text::At(Of(text), index)); }
void Newindex(S* text, int32_t index, int32_t character) {
  // The value is dropped: At is called for its handling of the index, ahead of the write through
  // Data(), which checks nothing itself.
  text::At(Of(text), index);
  // Only the low byte is kept, so this replaces one byte and never encodes a character: 321
  // (0x141) stores 0x41, 'A'. A stored 200 reads back through Index as -56.
  text->Data()[index] = static_cast<char>(character);
}
void IndexRange(S* result, const S* text, const ScriptRange* range) { text::RangeIndex(result, Of(text), range); }
void NewindexRange(S* text, const ScriptRange* range, const S* replacement) { text::RangeReplace(text, range, replacement); }

void Reverse(S* result, const S* text) { text::Reverse(result, Of(text)); }
void Substring(S* result, const S* text, int32_t from, int32_t length) { text::Substring(result, Of(text), from, length); }
bool Contains(const S* text, const S* needle) { return text::Find(Of(text), Of(needle), 0) >= 0; }
// Positions count bytes, not characters: in "éa" the 'a' is at 2, since 'é' takes two bytes. A
// negative result means not found, as Contains relies on.
int32_t IndexOf(const S* text, const S* needle) { return static_cast<int32_t>(text::Find(Of(text), Of(needle), 0)); }
int32_t IndexOfFrom(const S* text, const S* needle, int32_t offset) { return text::IndexFrom(Of(text), Of(needle), offset); }
// The offset -1 stands for no given offset, so LastIndexOfFrom called with -1 gives the same
// answer.
int32_t LastIndexOf(const S* text, const S* needle) { return text::LastIndexFrom(Of(text), Of(needle), -1); }
int32_t LastIndexOfFrom(const S* text, const S* needle, int32_t offset) {
  return text::LastIndexFrom(Of(text), Of(needle), offset);
}
bool StartsWith(const S* text, const S* prefix) { return text::MatchesAt(Of(text), 0, Of(prefix)); }
// Both sizes are made signed before subtracting, so a suffix longer than the text gives a negative
// start: 2 bytes against 5 hand MatchesAt -3.
bool EndsWith(const S* text, const S* suffix) {
  return text::MatchesAt(Of(text), static_cast<int64_t>(text->Size()) - static_cast<int64_t>(suffix->Size()), Of(suffix));
}
void Insert(S* text, int32_t position, const S* inserted) { text::Insert(text, position, inserted); }
void Remove(S* text, int32_t position, int32_t count) { text::Remove(text, position, count); }
void Replace(S* result, const S* text, const S* search, const S* replacement) {
  text::Replace(result, Of(text), Of(search), Of(replacement));
}
void Trim(S* text) { text::Trim(text); }
void Trimmed(S* result, const S* text) {
  // The span points into text's own bytes; nothing is copied until the Assign below.
  const text::Span<char> kept = text::Trimmed(Of(text));
  result->Init();
  result->Assign(kept.data, kept.size);
}
void Resize(S* text, int32_t size) { text::Resize(text, size); }

void* Split(const S* text, const S* separator) {
  const text::Span<char> whole = Of(text);
  // Only the part before the first zero byte is split: "a,b", a zero byte and "c,d" split at ","
  // give "a" and "b" alone. strlen needs the string's bytes to be followed by a zero.
  const text::Span<char> upToZero{whole.data, static_cast<int64_t>(std::strlen(whole.data))};
  return text::Split(upToZero, Of(separator), StringType);
}
void Join(S* result, const S* separator, void* strings) { text::Join(result, separator, strings); }
void JoinChars(S* result, const S* separator, void* characters) {
  ScriptArray& array = text::CheckedArray(characters);
  const auto* units = reinterpret_cast<const char32_t*>(array.Elements());
  result->Init();
  for (uint64_t n = 0; n < array.length; ++n) {
    // The separator goes before each element but the first, so three characters get two separators
    // and an empty array gives an empty string.
    if (n) AddAssign(result, separator);
    text::AppendEncoded(result, units[n]);
  }
}

// The -1 keeps a bad character apart from the digit 0; 'C' gives 2 + 10 = 12, while 'c' gives -1.
int HexDigit(char digit) {
  if (digit >= '0' && digit <= '9') return digit - '0';
  if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
  return -1;
}

/// Upper-case digits only; an odd length or any other character gives the empty string.
void FromHexString(S* result, const S* input) {
  // Comes before the length test so that the early return still leaves a valid empty string.
  result->Init();
  const size_t size = input->Size();
  if (size % 2) return;
  result->Resize(size / 2);
  for (size_t n = 0; n < size; n += 2) {
    const int high = HexDigit(input->Data()[n]);
    const int low = HexDigit(input->Data()[n + 1]);
    if (high < 0 || low < 0) {
      // Drops the bytes already decoded, so a bad digit late in the input leaves no partial
      // result.
      result->Resize(0);
      return;
    }
    // Two digits make one byte, hence n / 2: "4F" gives 4 * 16 + 15 = 79.
    result->Data()[n / 2] = static_cast<char>(high * 16 + low);
  }
}

void HexString(S* result, const S* text) {
  static const char kDigits[] = "0123456789ABCDEF";
  result->Init();
  result->Resize(text->Size() * 2);
  for (size_t n = 0; n < text->Size(); ++n) {
    // Without the unsigned cast a byte from 0x80 up could be negative, and its shifted value would
    // index before kDigits. 0xC3 gives 12 and 3, so "C3", which FromHexString reads back.
    const auto byte = static_cast<unsigned char>(text->Data()[n]);
    result->Data()[2 * n] = kDigits[byte >> 4];
    result->Data()[2 * n + 1] = kDigits[byte & 15];
  }
}

const unsigned char* Bytes(const S* text) { return reinterpret_cast<const unsigned char*>(text->Data()); }

void Sha1(S* result, const S* text) {
  unsigned char digest[20];
  // 20 digest bytes make 40 digits, plus the closing zero that InitText needs to find the end.
  char hex[41];
  SHA1Digest(Bytes(text), static_cast<int>(text->Size()), digest);
  SHA1ToHex(digest, hex);
  InitText(result, hex);
}

void MD5(S* result, const S* text) {
  char* hex = MD5OfData(Bytes(text), static_cast<uint32_t>(text->Size()));
  // A null result becomes the empty string. The digits are copied here, so the buffer, which this
  // function has to release, can be freed right after; free accepts null.
  InitText(result, hex ? hex : "");
  std::free(hex);
}

void Base64(S* result, const S* text) {
  const std::string encoded = Base64Encode(Bytes(text), static_cast<int>(text->Size()));
  result->Init();
  result->Assign(encoded.data(), encoded.size());
}

void FromBase64(S* result, const S* input) {
  const std::string decoded = Base64Decode(std::string(input->Data(), input->Size()));
  result->Init();
  // Decoded data may contain zero bytes, so it is assigned with its size rather than through
  // InitText.
  result->Assign(decoded.data(), decoded.size());
}

void Uppercased(S* result, const S* text) { text::ChangeCase(result, Of(text), true); }
void Lowercased(S* result, const S* text) { text::ChangeCase(result, Of(text), false); }
int32_t Len(const S* text) { return static_cast<int32_t>(text->Size()); }
// The end is the last index, not the length: "abc" gives 0 to 2. An empty string gives 0 to -1, an
// end before the start, which a range's ToArray turns into no elements.
void Range(ScriptRange* result, const S* text) { *result = {0, Len(text) - 1, 1, 0}; }
// Points at the string's own bytes, not a copy, so it must not be used after the string is changed
// or freed.
const char* IntPtr(const S* text) { return text->Data(); }

int32_t CharInit() { return 0; }
// Serves both as the char constructor from int and as the Int property, since a char is passed as
// its plain 32-bit code.
int32_t CharOf(int32_t code) { return code; }
// Adding as unsigned makes overflow wrap, where signed overflow would be undefined: 2147483647 + 1
// gives -2147483648. CharSub does the same.
int32_t CharAdd(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }
int32_t CharSub(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)); }
bool CharEq(int32_t a, int32_t b) { return a == b; }
bool CharNeq(int32_t a, int32_t b) { return a != b; }
void CharToString(S* result, int32_t character) {
  result->Init();
  AddAssignChar(result, character);
}

}  // namespace

// Each record must be kept in step with its native by hand. For a kTcString return the native
// takes the result as an extra first argument that the parameter list leaves out, and natives that
// change their string declare it as kTcRefString. Overloads repeat the name with other parameters,
// and the empty record ends the list.
const NativeMethodRecord kStringMethods[] = {
    {"Init", 1, Address(&Init), kTcString, {}, 0, 1},
    {"Init", 1, Address(&FromChars), kTcString, {{"charArray", kTcCharArray}}, 0, 1},
    {"ToCharArray", 0, Address(&ToChars), kTcCharArray, {{"s", kTcString}}, 0, 1},
    {"CleanUp", 0, Address(&CleanUp), kTcVoid, {{"s", kTcRefString}}, 0, 1},
    {"Clone", 0, Address(&Clone), kTcString, {{"s", kTcString}}, 0, 1},
    {"Assign", 0, Address(&Assign), kTcVoid, {{"a", kTcRefString}, {"b", kTcString}}, 0, 1},
    {"AddAssign", 0, Address(&AddAssign), kTcVoid, {{"a", kTcRefString}, {"b", kTcString}}, 0, 0},
    {"AddAssign", 0, Address(&AddAssignChar), kTcVoid, {{"a", kTcRefString}, {"b", kTcChar}}, 0, 0},
    {"Add", 0, Address(&Add), kTcString, {{"a", kTcString}, {"b", kTcString}}, 0, 0},
    {"Add", 0, Address(&AddChar), kTcString, {{"a", kTcString}, {"b", kTcChar}}, 0, 0},
    {"Eq", 0, Address(&Eq), kTcBool, {{"a", kTcString}, {"b", kTcString}}, 0, 0},
    {"Neq", 0, Address(&Neq), kTcBool, {{"a", kTcString}, {"b", kTcString}}, 0, 0},
    {"Index", 0, Address(&Index), kTcChar, {{"a", kTcString}, {"i", kTcInt}}, 0, 1},
    {"Index", 0, Address(&IndexRange), kTcString, {{"a", kTcString}, {"_r", kTcRange}}, 0, 1},
    {"Newindex", 0, Address(&Newindex), kTcVoid, {{"a", kTcRefString}, {"i", kTcInt}, {"b", kTcChar}}, 0, 1},
    {"Newindex", 0, Address(&NewindexRange), kTcVoid, {{"a", kTcRefString}, {"_r", kTcRange}, {"repl", kTcString}}, 0, 1},
    {"Reverse", 0, Address(&Reverse), kTcString, {{"s", kTcString}}, 0, 1},
    {"Substring", 0, Address(&Substring), kTcString, {{"a", kTcString}, {"from", kTcInt}, {"to", kTcInt}}, 0, 1},
    {"Contains", 0, Address(&Contains), kTcBool, {{"a", kTcString}, {"v", kTcString}}, 0, 1},
    {"IndexOf", 0, Address(&IndexOf), kTcInt, {{"a", kTcString}, {"v", kTcString}}, 0, 1},
    {"IndexOf", 0, Address(&IndexOfFrom), kTcInt, {{"a", kTcString}, {"v", kTcString}, {"offset", kTcInt}}, 0, 1},
    {"LastIndexOf", 0, Address(&LastIndexOf), kTcInt, {{"a", kTcString}, {"v", kTcString}}, 0, 1},
    {"LastIndexOf", 0, Address(&LastIndexOfFrom), kTcInt, {{"a", kTcString}, {"v", kTcString}, {"offset", kTcInt}}, 0, 1},
    {"StartsWith", 0, Address(&StartsWith), kTcBool, {{"a", kTcString}, {"v", kTcString}}, 0, 1},
    {"EndsWith", 0, Address(&EndsWith), kTcBool, {{"a", kTcString}, {"v", kTcString}}, 0, 1},
    {"Insert", 0, Address(&Insert), kTcVoid, {{"a", kTcRefString}, {"pos", kTcInt}, {"b", kTcString}}, 0, 1},
    {"Remove", 0, Address(&Remove), kTcVoid, {{"a", kTcRefString}, {"pos", kTcInt}, {"count", kTcInt}}, 0, 1},
    {"Replace", 0, Address(&Replace), kTcString, {{"a", kTcString}, {"search", kTcString}, {"repl", kTcString}}, 0, 1},
    {"FromHexString", 1, Address(&FromHexString), kTcString, {{"input", kTcString}}, 0, 1},
    {"Trim", 0, Address(&Trim), kTcVoid, {{"a", kTcRefString}}, 0, 1},
    {"Split", 0, Address(&Split), kTcStringArray, {{"a", kTcString}, {"b", kTcString}}, 0, 1},
    {"Join", 1, Address(&Join), kTcString, {{"sep", kTcString}, {"strings", kTcStringArray}}, 0, 1},
    {"Join", 1, Address(&JoinChars), kTcString, {{"sep", kTcString}, {"strings", kTcCharArray}}, 0, 1},
    {"FromBase64", 1, Address(&FromBase64), kTcString, {{"input", kTcString}}, 0, 1},
    {"Le", 0, Address(&Le), kTcBool, {{"a", kTcString}, {"b", kTcString}}, 0, 0},
    {"Leq", 0, Address(&Leq), kTcBool, {{"a", kTcString}, {"b", kTcString}}, 0, 0},
    {"Ge", 0, Address(&Ge), kTcBool, {{"a", kTcString}, {"b", kTcString}}, 0, 0},
    {"Geq", 0, Address(&Geq), kTcBool, {{"a", kTcString}, {"b", kTcString}}, 0, 0},
    {"Resize", 0, Address(&Resize), kTcVoid, {{"s", kTcRefString}, {"size", kTcInt}}, 0, 1},
    {}};
// These natives store nothing between calls: every call of Sha1, MD5 or HexString works through
// the whole text again, so a script reading one in a loop does better to keep the value.
const NativePropertyRecord kStringProperties[] = {
    {"Len", 0, 0, Address(&Len), 0, kTcInt},
    {"Range", 0, 0, Address(&Range), 0, kTcRange},
    {"Sha1", 0, 0, Address(&Sha1), 0, kTcString},
    {"MD5", 0, 0, Address(&MD5), 0, kTcString},
    {"Base64", 0, 0, Address(&Base64), 0, kTcString},
    {"Uppercased", 0, 0, Address(&Uppercased), 0, kTcString},
    {"Lowercased", 0, 0, Address(&Lowercased), 0, kTcString},
    {"HexString", 0, 0, Address(&HexString), 0, kTcString},
    {"Trimmed", 0, 0, Address(&Trimmed), 0, kTcString},
    {"IntPtr", 0, 0, Address(&IntPtr), 0, kTcIntPtr},
    {}};
const NativeMethodRecord kCharMethods[] = {
    {"Init", 1, Address(&CharInit), kTcChar, {}, 0, 1},
    {"Init", 1, Address(&CharOf), kTcChar, {{"i", kTcInt}}, 0, 1},
    {"Add", 0, Address(&CharAdd), kTcChar, {{"a", kTcChar}, {"b", kTcChar}}, 0, 0},
    {"Sub", 0, Address(&CharSub), kTcChar, {{"a", kTcChar}, {"b", kTcChar}}, 0, 0},
    {"Eq", 0, Address(&CharEq), kTcBool, {{"a", kTcChar}, {"b", kTcChar}}, 0, 0},
    {"Neq", 0, Address(&CharNeq), kTcBool, {{"a", kTcChar}, {"b", kTcChar}}, 0, 0},
    {"ToString", 0, Address(&CharToString), kTcString, {{"a", kTcChar}}, 0, 1},
    {}};
const NativePropertyRecord kCharProperties[] = {
    {"Int", 0, 0, Address(&CharOf), 0, kTcInt},
    {}};

void InstallScriptStrings() {
  StringRoutines& routines = ScriptStringRoutines();
  // Runs before the assignments below, so the byte-string natives stand in the fields they name
  // whatever this call put there.
  InstallWideStringRoutines(routines);
  // The casts silence the compiler's check of the signatures, so a native listed here must keep
  // the number, order and kind of arguments its field is called with.
  routines.init = reinterpret_cast<void (*)(void*)>(&Init);
  routines.cleanUp = reinterpret_cast<void (*)(void*)>(&CleanUp);
  routines.assign = reinterpret_cast<void (*)(void*, const void*)>(&Assign);
  routines.copyConstruct = reinterpret_cast<void (*)(void*, const void*)>(&Clone);
  routines.initText = reinterpret_cast<void (*)(void*, const char*)>(&InitText);
  routines.appendText = reinterpret_cast<void (*)(void*, const char*)>(&AddAssignText);
  routines.append = reinterpret_cast<void (*)(void*, const void*)>(&AddAssign);
  routines.equalsText = reinterpret_cast<bool (*)(const void*, const char*)>(&EqualsText);
}

// The result is a copy that doesn't depend on the script's value afterwards, and zero bytes inside
// it are kept. The value is read without a null test, so callers that may hold null test it first,
// as DebugPrint does.
std::string ScriptStringText(const void* value) {
  const auto* text = static_cast<const S*>(value);
  return std::string(text->Data(), text->Size());
}

void MakeScriptString(void* value, const std::string& bytes) {
  auto* text = static_cast<S*>(value);
  text->Init();
  text->Assign(bytes.data(), bytes.size());
}
