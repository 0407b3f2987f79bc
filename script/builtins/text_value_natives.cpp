// The natives of the value types that own texts: path (a wide string with '/' separators),
// text (a text, its sound and its language) and sprite (the engine's TSprite), and their lists.
#include "base/tstring.h"
#include "data/sprite.h"
#include "data/textrecord.h"
#include "script/builtins/native_type_lists.h"
#include "script/builtins/script_strings.h"
#include "script/builtins/text_encoding.h"
#include "script/builtins/value_natives.h"

#include <new>
#include <string>

namespace {

using W = TScriptWideString;

static_assert(sizeof(TTextRecord) == 40 && sizeof(TSprite) == 80, "the script layouts of text and sprite");

/// Backslashes become '/', and a run of slashes one.
void AssignNormalised(W* target, const char32_t* units, size_t count) {
  std::u32string made;
  made.reserve(count);
  for (size_t n = 0; n < count; ++n) {
    const char32_t unit = units[n] == U'\\' ? U'/' : units[n];
    if (unit != U'/' || made.empty() || made.back() != U'/') made.push_back(unit);
  }
  target->Assign(made.data(), made.size());
}

void PathInitEmpty(W* path) { path->Init(); }
void PathInitText(W* path, const TScriptString* utf8) { MakeScriptPath(path, std::string(utf8->Data(), utf8->Size())); }
void PathToString(void* result, const W* path) { MakeScriptString(result, ScriptPathText(path)); }

std::string Bytes(const TCharString& text) { return std::string(text.CStr()); }

/// Backslashes doubled, then apostrophes escaped, so that the text reads back as a quoted one.
std::string Quoted(const std::string& text) {
  std::string made;
  for (const char c : text) {
    if (c == '\\') made += "\\\\";
    else if (c == '\'') made += "\\'";
    else made += c;
  }
  return made;
}

void TextInit(TTextRecord* value) { new (value) TTextRecord(); }
void TextToString(void* result, const TTextRecord* value) {
  std::string sound = Bytes(value->speechPath);
  for (char& c : sound)
    if (c == '\\') c = '/';
  std::string made = "{text='";
  made.append(Quoted(Bytes(value->text))).append("',sound='").append(sound).append("',language=");
  made.append(std::to_string(value->language)).append("}");
  MakeScriptString(result, made);
}

void SpriteInit(TSprite* sprite) { new (sprite) TSprite(); }
void SpriteToString(void* result, const TSprite* sprite) { MakeScriptString(result, ToUTF8(sprite->ToLuaString())); }
void SpriteGetPath(void* result, const TSprite* sprite) { MakeScriptString(result, Bytes(sprite->GetPath())); }
void SpriteSetPath(TSprite* sprite, const TScriptString* path) {
  sprite->GetPath().Assign(path->Data(), static_cast<int>(path->Size()));
}

}  // namespace

void MakeScriptPath(void* value, const std::string& utf8) {
  auto* path = static_cast<W*>(value);
  path->Init();
  W decoded;
  decoded.Init();
  text::AppendDecoded(&decoded, utf8.data(), utf8.size());
  AssignNormalised(path, decoded.Data(), decoded.Size());
  decoded.Free();
}
std::string ScriptPathText(const void* value) { return ScriptWideStringText(value); }

void PathCleanUp(void* path) { static_cast<W*>(path)->Free(); }
void PathClone(void* target, const void* source) {
  auto* made = static_cast<W*>(target);
  const auto* from = static_cast<const W*>(source);
  made->Init();
  AssignNormalised(made, from->Data(), from->Size());
}
void PathAssign(void* target, const void* source) {
  const auto* from = static_cast<const W*>(source);
  static_cast<W*>(target)->Assign(from->Data(), from->Size());
}

void SpriteCleanUp(void* sprite) { static_cast<TSprite*>(sprite)->~TSprite(); }
void SpriteClone(void* target, const void* source) { new (target) TSprite(*static_cast<const TSprite*>(source)); }
void SpriteAssign(void* target, const void* source) {
  *static_cast<TSprite*>(target) = *static_cast<const TSprite*>(source);
}

void TextCleanUp(void* text) { static_cast<TTextRecord*>(text)->~TTextRecord(); }
void TextClone(void* target, const void* source) { new (target) TTextRecord(*static_cast<const TTextRecord*>(source)); }
void TextAssign(void* target, const void* source) {
  *static_cast<TTextRecord*>(target) = *static_cast<const TTextRecord*>(source);
}

const NativeMethodRecord kPathMethods[] = {
    {"CleanUp", 0, Address(&PathCleanUp), kTcVoid, {{"f", kTcRefPath}}, 0, 1},
    {"Init", 1, Address(&PathInitEmpty), kTcVoid, {{"f", kTcRefPath}}, 0, 1},
    {"Init", 1, Address(&PathInitText), kTcVoid, {{"f", kTcRefPath}, {"path", kTcString}}, 0, 1},
    {"Clone", 0, Address(&PathClone), kTcPath, {{"a", kTcPath}}, 0, 1},
    {"Assign", 0, Address(&PathAssign), kTcVoid, {{"a", kTcRefPath}, {"b", kTcPath}}, 0, 1},
    {"ToString", 0, Address(&PathToString), kTcString, {{"i", kTcPath}}, 0, 1},
    {}};
const NativeMethodRecord kSpriteMethods[] = {
    {"CleanUp", 0, Address(&SpriteCleanUp), kTcVoid, {{"s", kTcRefSprite}}, 0, 1},
    {"Init", 1, Address(&SpriteInit), kTcVoid, {{"f", kTcRefSprite}}, 0, 1},
    {"Assign", 0, Address(&SpriteAssign), kTcVoid, {{"a", kTcRefSprite}, {"b", kTcSprite}}, 0, 1},
    {"Clone", 0, Address(&SpriteClone), kTcSprite, {{"a", kTcSprite}}, 0, 1},
    {"ToString", 0, Address(&SpriteToString), kTcString, {{"i", kTcSprite}}, 0, 1},
    {"GetPath", 0, Address(&SpriteGetPath), kTcString, {{"i", kTcSprite}}, 0, 1},
    {"SetPath", 0, Address(&SpriteSetPath), kTcVoid, {{"i", kTcRefSprite}, {"path", kTcString}}, 0, 1},
    {}};
const NativeMethodRecord kTextMethods[] = {
    {"CleanUp", 0, Address(&TextCleanUp), kTcVoid, {{"t", kTcRefText}}, 0, 1},
    {"Init", 1, Address(&TextInit), kTcVoid, {{"f", kTcRefText}}, 0, 1},
    {"Assign", 0, Address(&TextAssign), kTcVoid, {{"a", kTcRefText}, {"b", kTcText}}, 0, 1},
    {"Clone", 0, Address(&TextClone), kTcText, {{"a", kTcText}}, 0, 1},
    {"ToString", 0, Address(&TextToString), kTcString, {{"i", kTcText}}, 0, 1},
    {}};
