// The natives of wstring (32-bit characters) and its member lists in the type table.
#include "script/builtins/native_type_lists.h"
#include "script/builtins/script_strings.h"
#include "script/builtins/text_algorithms.h"
#include "script/builtins/text_encoding.h"

#include "script/ast/box_info.h"
#include "script/ast/type_names.h"

#include <cstring>

namespace {

using W = TScriptWideString;
using text::Of;

// Gives scripts their operations on wide strings: life cycle, conversion, comparison, searching
// and editing. Most functions are thin adapters that view a string through Of and pass it to the
// shared algorithms in text. Those that yield a string take its storage first and set it up, here
// or in the algorithm; those that edit take a string already set up. Two lists publish the
// functions by name, and InstallWideStringRoutines hands five of them to other code as plain
// function pointers. Sizes and positions count 32-bit characters, not bytes.
void Init(W* result) { result->Init(); }
void CleanUp(W* text) { text->Free(); }
// Replaces the contents of a target that has already been through Init; for raw storage use Clone.
void Assign(W* target, const W* source) { target->Assign(source->Data(), source->Size()); }
void Clone(W* result, const W* source) {
  // Init runs on result before source is read, so the two must be separate storage. Assign then
  // gives result its own characters.
  result->Init();
  Assign(result, source);
}

// Reads the elements as 4-byte characters, so it suits char arrays alone. The element type is not
// checked here.
const char32_t* Characters(ScriptArray& array) { return reinterpret_cast<const char32_t*>(array.Elements()); }

void FromChars(W* result, void* characters) {
  // The array is resolved before result is touched. Its length counts elements, which is what
  // Assign expects, so nothing is multiplied by the character size.
  ScriptArray& array = text::CheckedArray(characters);
  result->Init();
  result->Assign(Characters(array), array.length);
}

void FromString(W* result, const TScriptString* bytes) {
  result->Init();
  // Decoding appends, so the Init before it supplies the empty start. The count passed is in bytes
  // and can exceed the number of characters produced.
  text::AppendDecoded(result, bytes->Data(), bytes->Size());
}

void* ToChars(const W* text) {
  ScriptArray* array = NewArrayOf(CharType, static_cast<int64_t>(text->Size()));
  // memcpy counts bytes while the array length counts characters: a text of 3 makes an array of 3
  // and copies 12 bytes. The array is a copy, so later edits to it leave the text alone.
  std::memcpy(array->Elements(), text->Data(), text->Size() * sizeof(char32_t));
  return array;
}

void AddAssign(W* target, const W* tail) { target->Append(tail->Data(), tail->Size()); }
void AddAssignString(W* target, const TScriptString* tail) { text::AppendDecoded(target, tail->Data(), tail->Size()); }
// A script char travels as int32_t; the cast keeps its bits, and Index casts back the same way.
void AddAssignChar(W* target, int32_t character) { target->Append(static_cast<char32_t>(character)); }
// Needs a zero-terminated text and stops at the first zero byte, unlike AddAssignString, which
// goes by the stored size.
void AddAssignText(W* target, const char* utf8) { text::AppendDecoded(target, utf8, std::strlen(utf8)); }
void InitText(W* target, const char* utf8) {
  // For raw storage. AddAssignText alone would append to whatever the target held.
  target->Init();
  AddAssignText(target, utf8);
}

void Add(W* result, const W* a, const W* b) {
  // The left side is copied first and the right appended, so a and b stay as they were. Because
  // Clone sets up result before b is read, result must not be b either.
  Clone(result, a);
  AddAssign(result, b);
}
void AddChar(W* result, const W* a, int32_t character) {
  Clone(result, a);
  AddAssignChar(result, character);
}

bool Eq(const W* a, const W* b) { return text::Equal(Of(a), Of(b)); }
bool Neq(const W* a, const W* b) { return !Eq(a, b); }
// The four ordering tests read the sign of this one result, so they cannot disagree. When it is 0,
// Leq and Geq hold and Le and Ge do not: the short names are the strict tests.
int Order(const W* a, const W* b) { return text::Compare<int32_t>(Of(a), Of(b)); }
bool Le(const W* a, const W* b) { return Order(a, b) < 0; }
bool Leq(const W* a, const W* b) { return Order(a, b) <= 0; }
bool Ge(const W* a, const W* b) { return Order(a, b) > 0; }
bool Geq(const W* a, const W* b) { return Order(a, b) >= 0; }

int32_t Index(const W* text, int32_t index) { return static_cast<int32_t>(text::At(Of(text), index)); }
void Newindex(W* text, int32_t index, int32_t character) {
  // Called for its check of the index, with the result dropped. It has to come before the write,
  // as Data()[index] checks nothing.
  text::At(Of(text), index);
  text->Data()[index] = static_cast<char32_t>(character);
}
void IndexRange(W* result, const W* text, const ScriptRange* range) { text::RangeIndex(result, Of(text), range); }
void NewindexRange(W* text, const ScriptRange* range, const W* replacement) { text::RangeReplace(text, range, replacement); }

void Reverse(W* result, const W* text) { text::Reverse(result, Of(text)); }
void Substring(W* result, const W* text, int32_t from, int32_t length) { text::Substring(result, Of(text), from, length); }
// Find gives a negative number when the needle is absent; position 0 is a match, hence >= 0 and
// not > 0.
bool Contains(const W* text, const W* needle) { return text::Find(Of(text), Of(needle), 0) >= 0; }
int32_t IndexOf(const W* text, const W* needle) { return static_cast<int32_t>(text::Find(Of(text), Of(needle), 0)); }
int32_t IndexOfFrom(const W* text, const W* needle, int32_t offset) { return text::IndexFrom(Of(text), Of(needle), offset); }
// Passes -1 as the offset, so LastIndexOfFrom called with -1 gives the same answer.
int32_t LastIndexOf(const W* text, const W* needle) { return text::LastIndexFrom(Of(text), Of(needle), -1); }
int32_t LastIndexOfFrom(const W* text, const W* needle, int32_t offset) {
  return text::LastIndexFrom(Of(text), Of(needle), offset);
}
bool StartsWith(const W* text, const W* prefix) { return text::MatchesAt(Of(text), 0, Of(prefix)); }
bool EndsWith(const W* text, const W* suffix) {
  // The sizes are subtracted as signed numbers. For "hello" and "lo" the start is 5 - 2 = 3; a
  // suffix longer than the text gives a negative start, where unsigned sizes would wrap to a huge
  // one.
  return text::MatchesAt(Of(text), static_cast<int64_t>(text->Size()) - static_cast<int64_t>(suffix->Size()), Of(suffix));
}
// Insert, Remove and Trim change the string passed in, while Replace, Substring and Reverse leave
// it alone and write to result.
void Insert(W* text, int32_t position, const W* inserted) { text::Insert(text, position, inserted); }
void Remove(W* text, int32_t position, int32_t count) { text::Remove(text, position, count); }
void Replace(W* result, const W* text, const W* search, const W* replacement) {
  text::Replace(result, Of(text), Of(search), Of(replacement));
}
void Trim(W* text) { text::Trim(text); }
void Trimmed(W* result, const W* text) {
  // The span borrows text's characters and owns nothing, so they are copied into result below.
  // Result must be separate storage, since Init runs on it before the copy.
  const text::Span<char32_t> kept = text::Trimmed(Of(text));
  result->Init();
  result->Assign(kept.data, kept.size);
}

// WStringType tells the shared Split which element type the new array gets.
void* Split(const W* text, const W* separator) { return text::Split(Of(text), Of(separator), WStringType); }
void Join(W* result, const W* separator, void* strings) { text::Join(result, separator, strings); }
void JoinChars(W* result, const W* separator, void* characters) {
  ScriptArray& array = text::CheckedArray(characters);
  result->Init();
  for (uint64_t n = 0; n < array.length; ++n) {
    // The separator goes before each character but the first, so a, b, c with "-" gives "a-b-c". A
    // single character gets no separator, and an empty array leaves result as Init made it.
    if (n) AddAssign(result, separator);
    result->Append(Characters(array)[n]);
  }
}

void ToString(TScriptString* result, const W* text) {
  // The reverse of FromString: characters are encoded back to bytes, so the byte string may be
  // longer than the Len of the text.
  result->Init();
  text::AppendEncoded(result, text->Data(), text->Size());
}

void Uppercased(W* result, const W* text) { text::ChangeCase(result, Of(text), true); }
void Lowercased(W* result, const W* text) { text::ChangeCase(result, Of(text), false); }
int32_t Len(const W* text) { return static_cast<int32_t>(text->Size()); }
// The end is the last valid index, not the size: 5 characters give 0 and 4. An empty text gives 0
// and -1, an end below the start.
void Range(ScriptRange* result, const W* text) { *result = {0, Len(text) - 1, 1, 0}; }

}  // namespace

// Records with the same name are overloads told apart by their parameters, such as Index by int or
// by range. Address accepts whatever function it is given here, so a changed C++ signature needs
// its record changed by hand. The destination of a wstring, string or range result is not listed.
// The empty record ends the list.
const NativeMethodRecord kWstringMethods[] = {
    {"Init", 1, Address(&Init), kTcWstring, {}, 0, 1},
    {"Init", 1, Address(&FromChars), kTcWstring, {{"charArray", kTcCharArray}}, 0, 1},
    {"Init", 1, Address(&FromString), kTcWstring, {{"s2", kTcString}}, 0, 1},
    {"ToCharArray", 0, Address(&ToChars), kTcCharArray, {{"w", kTcWstring}}, 0, 1},
    {"CleanUp", 0, Address(&CleanUp), kTcVoid, {{"w", kTcRefWstring}}, 0, 1},
    {"Clone", 0, Address(&Clone), kTcWstring, {{"w", kTcWstring}}, 0, 1},
    {"Assign", 0, Address(&Assign), kTcVoid, {{"a", kTcRefWstring}, {"b", kTcWstring}}, 0, 1},
    {"AddAssign", 0, Address(&AddAssign), kTcVoid, {{"a", kTcRefWstring}, {"b", kTcWstring}}, 0, 0},
    {"AddAssign", 0, Address(&AddAssignString), kTcVoid, {{"a", kTcRefWstring}, {"b", kTcString}}, 0, 0},
    {"AddAssign", 0, Address(&AddAssignChar), kTcVoid, {{"a", kTcRefWstring}, {"b", kTcChar}}, 0, 0},
    {"Add", 0, Address(&Add), kTcWstring, {{"a", kTcWstring}, {"b", kTcWstring}}, 0, 0},
    {"Add", 0, Address(&AddChar), kTcWstring, {{"a", kTcWstring}, {"b", kTcChar}}, 0, 0},
    {"Eq", 0, Address(&Eq), kTcBool, {{"a", kTcWstring}, {"b", kTcWstring}}, 0, 0},
    {"Neq", 0, Address(&Neq), kTcBool, {{"a", kTcWstring}, {"b", kTcWstring}}, 0, 0},
    {"Index", 0, Address(&Index), kTcChar, {{"a", kTcWstring}, {"i", kTcInt}}, 0, 1},
    {"Index", 0, Address(&IndexRange), kTcWstring, {{"a", kTcWstring}, {"_r", kTcRange}}, 0, 1},
    {"Newindex", 0, Address(&Newindex), kTcVoid, {{"a", kTcRefWstring}, {"i", kTcInt}, {"b", kTcChar}}, 0, 1},
    {"Newindex", 0, Address(&NewindexRange), kTcVoid, {{"a", kTcRefWstring}, {"_r", kTcRange}, {"repl", kTcWstring}}, 0, 1},
    {"Reverse", 0, Address(&Reverse), kTcWstring, {{"w", kTcWstring}}, 0, 1},
    {"Substring", 0, Address(&Substring), kTcWstring, {{"a", kTcWstring}, {"from", kTcInt}, {"to", kTcInt}}, 0, 1},
    {"Contains", 0, Address(&Contains), kTcBool, {{"a", kTcWstring}, {"v", kTcWstring}}, 0, 1},
    {"IndexOf", 0, Address(&IndexOf), kTcInt, {{"a", kTcWstring}, {"v", kTcWstring}}, 0, 1},
    {"IndexOf", 0, Address(&IndexOfFrom), kTcInt, {{"a", kTcWstring}, {"v", kTcWstring}, {"offset", kTcInt}}, 0, 1},
    {"LastIndexOf", 0, Address(&LastIndexOf), kTcInt, {{"a", kTcWstring}, {"v", kTcWstring}}, 0, 1},
    {"LastIndexOf", 0, Address(&LastIndexOfFrom), kTcInt, {{"a", kTcWstring}, {"v", kTcWstring}, {"offset", kTcInt}}, 0, 1},
    {"StartsWith", 0, Address(&StartsWith), kTcBool, {{"a", kTcWstring}, {"v", kTcWstring}}, 0, 1},
    {"EndsWith", 0, Address(&EndsWith), kTcBool, {{"a", kTcWstring}, {"v", kTcWstring}}, 0, 1},
    {"Insert", 0, Address(&Insert), kTcVoid, {{"a", kTcRefWstring}, {"pos", kTcInt}, {"b", kTcWstring}}, 0, 1},
    {"Remove", 0, Address(&Remove), kTcVoid, {{"a", kTcRefWstring}, {"pos", kTcInt}, {"count", kTcInt}}, 0, 1},
    {"Replace", 0, Address(&Replace), kTcWstring, {{"a", kTcWstring}, {"search", kTcWstring}, {"repl", kTcWstring}}, 0, 1},
    {"Trim", 0, Address(&Trim), kTcVoid, {{"a", kTcRefWstring}}, 0, 1},
    {"Split", 0, Address(&Split), kTcWstringArray, {{"a", kTcWstring}, {"b", kTcWstring}}, 0, 1},
    {"Join", 1, Address(&Join), kTcWstring, {{"sep", kTcWstring}, {"strings", kTcWstringArray}}, 0, 1},
    {"Join", 1, Address(&JoinChars), kTcWstring, {{"sep", kTcWstring}, {"strings", kTcCharArray}}, 0, 1},
    {"Le", 0, Address(&Le), kTcBool, {{"a", kTcWstring}, {"b", kTcWstring}}, 0, 0},
    {"Leq", 0, Address(&Leq), kTcBool, {{"a", kTcWstring}, {"b", kTcWstring}}, 0, 0},
    {"Ge", 0, Address(&Ge), kTcBool, {{"a", kTcWstring}, {"b", kTcWstring}}, 0, 0},
    {"Geq", 0, Address(&Geq), kTcBool, {{"a", kTcWstring}, {"b", kTcWstring}}, 0, 0},
    {"ToString", 0, Address(&ToString), kTcString, {{"a", kTcWstring}}, 0, 1},
    {}};
// Len returns its number directly; the others write to a destination passed ahead of the text.
const NativePropertyRecord kWstringProperties[] = {
    {"Len", 0, 0, Address(&Len), 0, kTcInt},
    {"Range", 0, 0, Address(&Range), 0, kTcRange},
    {"Uppercased", 0, 0, Address(&Uppercased), 0, kTcWstring},
    {"Lowercased", 0, 0, Address(&Lowercased), 0, kTcWstring},
    {"Trimmed", 0, 0, Address(&Trimmed), 0, kTcWstring},
    {}};
// These three give code outside this unit a way to the life cycle, whose functions have internal
// linkage. The pointers must refer to wide strings, and WstringClone expects a raw target where
// WstringAssign expects one already set up.
void WstringCleanUp(void* text) { CleanUp(static_cast<W*>(text)); }
void WstringClone(void* target, const void* source) { Clone(static_cast<W*>(target), static_cast<const W*>(source)); }
void WstringAssign(void* target, const void* source) { Assign(static_cast<W*>(target), static_cast<const W*>(source)); }

void InstallWideStringRoutines(StringRoutines& routines) {
  // The casts erase the parameter types, so the compiler will not notice if one of these five
  // functions changes its parameters. The slots must keep matching in argument count and order,
  // with the target first.
  routines.wideInit = reinterpret_cast<void (*)(void*)>(&Init);
  routines.wideInitText = reinterpret_cast<void (*)(void*, const char*)>(&InitText);
  routines.wideAppendText = reinterpret_cast<void (*)(void*, const char*)>(&AddAssignText);
  routines.wideAppend = reinterpret_cast<void (*)(void*, const void*)>(&AddAssign);
  routines.wideAppendString = reinterpret_cast<void (*)(void*, const void*)>(&AddAssignString);
}

std::string ScriptWideStringText(const void* value) {
  // ToString sets this up itself, so no Init comes before it. It is released by hand below, after
  // made has taken its own copy; the explicit size keeps zero bytes inside the text.
  TScriptString bytes;
  ToString(&bytes, static_cast<const W*>(value));
  std::string made(bytes.Data(), bytes.Size());
  bytes.Free();
  return made;
}
