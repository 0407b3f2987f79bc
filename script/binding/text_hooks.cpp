// The two text hook lists: their values' += and -=, game's properties that hand them out, and
// the calls the running texts make.
#include "script/binding/text_hooks.h"

#include "base/geometry.h"
#include "base/script_guard.h"
#include "base/tstring.h"
#include "data/game/game_fields.h"
#include "script/ast/class_def.h"
#include "script/ast/definition_tables.h"
#include "script/ast/type_names.h"
#include "script/binding/handle_natives.h"
#include "script/binding/handler_lists.h"
#include "script/binding/qel_handles.h"
#include "script/binding/registration_parts.h"
#include "script/binding/script_text.h"
#include "script/frontend/script_failures.h"
#include "script/runtime/arrays.h"

#include <algorithm>
#include <cstring>

namespace {

using TTextTextCode = void (*)(void* hook, QelObj* text);
using TTextRenderCode = bool (*)(void* hook, QelObj* text, ScriptArray* lines, ScriptArray* widths, TPoint* position,
                                 int32_t alignment, float alpha);

// The value is the address of an inline 8-byte struct that itself holds the list's address, so
// both levels are tested before use.
void AddHook(TScriptHandlerList* const* value, void* hook) {
  if (!value || !*value) ScriptFail("the hook list is not the game's");
  if (!hook) ScriptFail("a null hook cannot be added");
  // Each entry owns one reference. Adding the same hook twice is allowed: it is then listed twice,
  // called twice and holds two references.
  StructIncref(hook);
  (*value)->entries.push_back(hook);
}

void RemoveHook(TScriptHandlerList* const* value, void* hook) {
  if (!value || !*value) ScriptFail("the hook list is not the game's");
  std::vector<void*>& entries = (*value)->entries;
  // Counted before the erase, because each entry held its own reference: a hook added three times
  // loses three entries and gets three derefs. These come last, so a destructor run by the final
  // one no longer finds the hook in the list.
  const auto removed = static_cast<size_t>(std::count(entries.begin(), entries.end(), hook));
  std::erase(entries, hook);
  for (size_t n = 0; n < removed; ++n) StructDeref(hook);
}

// The receiver is ignored: the list belongs to the process, so every Game handle hands out the
// same one.
void GetTextTextHooks(TScriptHandlerList** result, void*) { *result = &TextTextHooks(); }
void GetTextRenderHooks(TScriptHandlerList** result, void*) { *result = &TextRenderHooks(); }

bpType RegisterHookList(const std::string& name, const bpType& hook) {
  ClassDef& list = NewLibraryClass(name);
  list.isStruct = 1;
  list.structSize = 8;
  const bpType self = bpType::Named(kStructKind, static_cast<uint16_t>(list.nameId));
  AddReceiverMethod(list, "AddAssign", Routine(&AddHook), VoidType, {self, hook});
  AddReceiverMethod(list, "SubAssign", Routine(&RemoveHook), VoidType, {self, hook});
  AddListValueCopies(list);
  return self;
}

ScriptArray* LinesArray(const std::vector<TString>& lines) {
  ScriptArray* array = NewArray(ArrayTableOf(EArrayOf::String), static_cast<int64_t>(lines.size()));
  for (size_t n = 0; n < lines.size(); ++n) MakeScriptText(array->Elements() + n * 24, ToUTF8(lines[n]));
  return array;
}

ScriptArray* WidthsArray(const std::vector<int>& widths) {
  ScriptArray* array = NewArray(ArrayTableOf(EArrayOf::Int), static_cast<int64_t>(widths.size()));
  // The copy relies on int being 32 bits wide. The empty case is left out because data() may then
  // be null, which memcpy does not allow even for zero bytes.
  if (!widths.empty()) std::memcpy(array->Elements(), widths.data(), widths.size() * sizeof(int32_t));
  return array;
}

/// Releases a script reference when it goes, also when a script error unwinds past it.
struct TReleased {
  // Holds exactly one reference, so the guard must be built in place: a copy of it would release
  // the same object twice.
  void* object;
  ~TReleased() { StructDeref(object); }
};

}  // namespace

TScriptHandlerList& TextTextHooks() {
  static TScriptHandlerList hooks;
  return hooks;
}

TScriptHandlerList& TextRenderHooks() {
  static TScriptHandlerList hooks;
  return hooks;
}

void ReleaseTextHooks() {
  for (TScriptHandlerList* list : {&TextRenderHooks(), &TextTextHooks()}) {
    std::vector<void*> entries;
    // Each list is emptied before its hooks are released, so a destructor that touches the list
    // does not disturb this loop.
    entries.swap(list->entries);
    for (void* hook : entries) StructDeref(hook);
  }
}

void RegisterTextHookClasses() {
  const bpType textHooks = RegisterHookList("TextTextHookList", ClassTypeNamed("TextTextHook"));
  const bpType renderHooks = RegisterHookList("TextRenderHookList", ClassTypeNamed("TextRenderHook"));
  // The Game class has to be registered before this runs. Without it the two list classes exist,
  // but no property hands the lists out.
  auto* game = LibraryClasses().Find("Game");
  if (!game || !game->value) return;
  AddReadOnlyProperty(*game->value, "TextTextHook", textHooks, Routine(&GetTextTextHooks));
  AddReadOnlyProperty(*game->value, "TextRenderHook", renderHooks, Routine(&GetTextRenderHooks));
}

void CallTextTextHooks(const TQelObjRef& text) {
  if (TextTextHooks().entries.empty()) return;
  const TRetainedEntries hooks(TextTextHooks());
  for (void* hook : hooks.Entries())
    GuardedCall([&] {
      // The handle is made anew for each hook and inside the guard, so an error while making it
      // ends only this hook's turn.
      const TReleased handle{QelObj::Create(text)};
      reinterpret_cast<TTextTextCode>(ListedMethod(hook))(hook, static_cast<QelObj*>(handle.object));
    });
}

void CallTextRenderHooks(const TQelObjRef& text, const std::vector<TString>& lines, const std::vector<int>& widths,
                         TPoint& position, int32_t alignment, float alpha, bool& handled) {
  if (TextRenderHooks().entries.empty()) return;
  const TRetainedEntries hooks(TextRenderHooks());
  for (void* hook : hooks.Entries()) {
    // The hook writes to a copy, so one that fails leaves position and handled as they were.
    TPoint moved = position;
    // Read again for each hook, so a move made by an earlier hook, even one that then failed, is
    // not counted a second time.
    const TPoint stored = text.GetPoint(fTextPosition);
    bool result = false;
    const bool completed = GuardedCall([&] {
      // Each hook gets its own arrays, so what one does to them does not reach the next. All three
      // references are released when the lambda ends or unwinds.
      const TReleased handle{QelObj::Create(text)}, strings{LinesArray(lines)}, numbers{WidthsArray(widths)};
      result = reinterpret_cast<TTextRenderCode>(ListedMethod(hook))(
          hook, static_cast<QelObj*>(handle.object), static_cast<ScriptArray*>(strings.object),
          static_cast<ScriptArray*>(numbers.object), &moved, alignment, alpha);
    });
    if (!completed) continue;
    // A hook moves the text through its handle's Position: this draw follows at once.
    const TPoint now = text.GetPoint(fTextPosition);
    // Adds both ways of moving. From position (100, 50), a hook that sets its argument to (110,
    // 50) and shifts the stored Position from (20, 20) to (25, 20) gives (115, 50), which the next
    // hook starts from.
    position = TPoint(moved.x + now.x - stored.x, moved.y + now.y - stored.y);
    // Each completed hook overwrites the flag, so the last one decides: true followed by false
    // ends as false.
    handled = result;
  }
}
