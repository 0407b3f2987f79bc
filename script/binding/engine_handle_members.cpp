// The members of the type table's classes that read or make data-object handles or call a
// script closure with one: fonts, characters, animations, actions, the bodies and movies of scene
// objects, and System's action-part hooks; and the tweens QelObj.To starts. They convert the handles and strings and call the natives the Lua interface shares.
#include "script/binding/registration_parts.h"

#include "base/geometry.h"
#include "data/sprite.h"
#include "actions/natives/native_entries.h"
#include "lua/script_callables.h"
#include "scene/component_movie.h"
#include "scene/object_body.h"
#include "script/ast/class_def.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/definition_tables.h"
#include "script/binding/binding_tables.h"
#include "script/binding/handle_natives.h"
#include "script/binding/qel_handles.h"
#include "script/binding/script_game_hosts.h"
#include "script/binding/script_text.h"
#include "script/builtins/native_objects.h"
#include "script/builtins/script_paths.h"
#include "script/builtins/script_strings.h"
#include "script/runtime/counted_script_object.h"
#include "script/runtime/script_objects.h"

#include <cstring>
#include <memory>
#include <new>
#include <string>

namespace {

/// A new handle on the object; null for none.
QelObj* HandleOrNull(const TQelObjRef& object) { return object.IsNull() ? nullptr : QelObj::Create(object); }

// These routines are stored as untyped pointers in kHandleMembers, so the compiler can't check
// them against the script signatures; a changed parameter list here needs the same change on the
// script side.
void ActionStart(QelObj* self) { OxActionStart(ObjectOf(self)); }
void ActionStop(QelObj* self) { OxActionStop(ObjectOf(self)); }
// With no active action the script gets null, not a handle on nothing, so it can test the result
// directly.
QelObj* ActionGetActiveAction(QelObj* self) { return HandleOrNull(OxActionGetActiveAction(ObjectOf(self))); }
bool ActionIsRunning(QelObj* self) { return OxActionIsRunning(ObjectOf(self)); }

void AnimationStart(QelObj* self) { OxAnimationStart(ObjectOf(self)); }
void AnimationStartReversed(QelObj* self, bool reversed) { OxAnimationStartReversed(ObjectOf(self), reversed); }
void AnimationStop(QelObj* self) { OxAnimationStop(ObjectOf(self)); }
// A result returned by value goes through an address passed ahead of "this"; the order of the two
// pointers is part of the calling form.
void AnimationGetSize(TPoint* result, QelObj* self) { *result = OxAnimationGetSize(ObjectOf(self)); }
void AnimationGetInnerSize(TRect* result, QelObj* self) { *result = OxAnimationGetInnerSize(ObjectOf(self)); }
void AnimationGetCurrentSprite(void* result, QelObj* self) {
  // The sprite is constructed in the caller's storage. An assignment would take whatever bytes lie
  // there for a live sprite.
  new (result) TSprite(OxAnimationGetCurrentSprite(ObjectOf(self)));
}

QelObj* CharacterCurrentAnimation(QelObj* self) { return HandleOrNull(OxCharacterCurrentAnimation(ObjectOf(self))); }

void FontDimension(TPoint* result, QelObj* self, const void* text) {
  *result = OxFontDimension(ObjectOf(self), ReadScriptText(text).c_str());
}
// The position arrives as the address of an inline value and is copied out bytewise, which asks
// nothing of its alignment. The converted text is a temporary that lives until the native returns,
// so its pointer must not be kept beyond the call.
void FontDraw(QelObj* self, const void* text, const void* position, float alpha) {
  TPoint at;
  std::memcpy(&at, position, sizeof at);
  OxFontDraw(ObjectOf(self), ReadScriptText(text).c_str(), at, alpha);
}
int32_t FontLineHeight(QelObj* self) { return OxFontLineHeight(ObjectOf(self)); }
QelObj* FontCurrent() { return HandleOrNull(OxFontCurrent()); }

b2Body* ObjectGetBody(QelObj* self) { return GetObjectBody(ScriptGameHosts().interaction, ObjectOf(self)); }
// The script's order is scale, offset, loop, while PlayObjectMovie takes the offset, then loop,
// then scale; keep the two apart when editing either. The offset's coordinates are converted to
// float on the way.
void ObjectStartMovie(QelObj* self, const void* path, bool additive, float scale, const void* offset, bool loop) {
  TPoint at;
  std::memcpy(&at, offset, sizeof at);
  const std::string file = ScriptPathText(path);
  // The check sees the same converted path that is played below. A refused path ends the call
  // quietly: no movie starts and the script gets no result that tells it so.
  if (!ScriptMayOpenMedia("Object.StartMovie", file)) return;
  PlayObjectMovie(ScriptGameHosts().movies, ObjectOf(self), FromUTF8(file), additive,
                  static_cast<float>(at.x), static_cast<float>(at.y), loop, scale);
}
/// A new script movie over the one that plays on the object; null when none plays.
void* ObjectMovie(QelObj* self) {
  // The movie is looked up anew at each read of the property, and each read that finds one makes
  // another script object around the same movie pointer.
  ox_Movie* shown = GetObjectMovie(ScriptGameHosts().movies, ObjectOf(self));
  return shown ? NewNativeObject<ox_Movie*>("Movie", shown) : nullptr;
}

}  // namespace

// The duration is handed on without conversion, as in the two forms below. A tween of half a
// second is therefore 0.5 here and for a float field, but 500 for an int field.
void QelObjToPoint(QelObj* self, int32_t field, const void* target, float durationSeconds, int32_t ease) {
  TPoint to;
  std::memcpy(&to, target, sizeof to);
  ScriptTweenPointField(ObjectOf(self), field, to, durationSeconds, ease);
}

void QelObjToInt(QelObj* self, int32_t field, int32_t target, float durationMs, int32_t ease) {
  ScriptTweenIntField(ObjectOf(self), field, target, durationMs, ease);
}

void QelObjToFloat(QelObj* self, int32_t field, float target, float durationSeconds, int32_t ease) {
  ScriptTweenFloatField(ObjectOf(self), field, target, durationSeconds, ease);
}

namespace {

/// A script closure Func<ActionPart, bool> as the engine's counted part hook.
class TClosurePartHook final : public TCountedScriptObject<TScriptPartHook> {
public:
  explicit TClosurePartHook(void* closure) : TCountedScriptObject(closure) {}
  bool Invoke(const TQelObjRef& part) override {
    // The handle lives for this one call and its reference is dropped on every way out, also when
    // the closure throws. A closure that wants to keep the part must hold a reference of its own.
    const std::unique_ptr<QelObj, void (*)(QelObj*)> handle(QelObj::Create(part), [](QelObj* h) { StructDeref(h); });
    // Slot 2 of the closure's table holds its code, which takes the closure itself as the first
    // argument and the part's handle as the second.
    auto* code = reinterpret_cast<bool (*)(void*, QelObj*)>(static_cast<ScriptObject*>(object_)->vtable[2]);
    return code(object_, handle.get());
  }
};

// A null callback removes the command's hook.
void SystemRegisterActionPartHook(int32_t command, void* callback) {
  // Every registration with a callback makes a new hook object, even when the same closure is
  // registered for several commands.
  ScriptRegisterActionPartHook(command, callback ? new TClosurePartHook(callback) : nullptr);
}

// One row ties a routine to a member that the class definitions already declare. Type, name and
// parameter count together pick the member, which is how the two forms of Animation.Start are told
// apart.
struct HandleMember {
  const char* type;
  const char* member;
  /// The parameters of a method, "this" counted; -1 for a property.
  int parameters;
  // Untyped, so a row that names the wrong routine still compiles and only goes wrong when a
  // script calls it.
  void* routine;
};

// The count follows the script's view, not the C++ one. Font.Dimension has 2, "this" and the text,
// though its routine also takes the result's address. The static System.RegisterActionPartHook has
// no "this", so its 2 are the command and the callback.
const HandleMember kHandleMembers[] = {
    {"Action", "Start", 1, Routine(&ActionStart)},
    {"Action", "Stop", 1, Routine(&ActionStop)},
    {"Action", "GetActiveAction", 1, Routine(&ActionGetActiveAction)},
    {"Action", "IsRunning", -1, Routine(&ActionIsRunning)},
    {"Animation", "Start", 1, Routine(&AnimationStart)},
    {"Animation", "Start", 2, Routine(&AnimationStartReversed)},
    {"Animation", "Stop", 1, Routine(&AnimationStop)},
    {"ActiveAnimation", "GetSize", 1, Routine(&AnimationGetSize)},
    {"ActiveAnimation", "GetInnerSize", 1, Routine(&AnimationGetInnerSize)},
    {"ActiveAnimation", "GetCurrentSprite", 1, Routine(&AnimationGetCurrentSprite)},
    {"Character", "TextPosition", -1, Routine(&CharacterTextPosition)},
    {"Character", "CurrentAnimation", -1, Routine(&CharacterCurrentAnimation)},
    {"Font", "Dimension", 2, Routine(&FontDimension)},
    {"Font", "Draw", 4, Routine(&FontDraw)},
    {"Font", "Current", -1, Routine(&FontCurrent)},
    {"Font", "LineHeight", -1, Routine(&FontLineHeight)},
    {"Object", "GetBody", 1, Routine(&ObjectGetBody)},
    {"Object", "StartMovie", 6, Routine(&ObjectStartMovie)},
    {"Object", "Movie", -1, Routine(&ObjectMovie)},
    {"System", "RegisterActionPartHook", 2, Routine(&SystemRegisterActionPartHook)},
};

// Fills in the routine on declarations that exist and never adds one. A row whose name or count
// matches nothing changes nothing and logs nothing, so a renamed member loses its native without a
// message.
void Bind(ClassDef& owner, const HandleMember& member) {
  // A property row ends here, so its -1 never reaches the conversion to size_t below, where it
  // would become a huge count.
  if (member.parameters < 0) {
    for (NodePtr& each : owner.properties)
      if (auto& property = static_cast<FieldDef&>(*each); property.name == member.member)
        property.nativeGetter = member.routine;
    return;
  }
  // The loop goes on after a match, and parameter types are not compared. Two overloads with the
  // same name and count would both get this routine, so such a pair can't be told apart by this
  // table.
  for (NodePtr& each : owner.methods) {
    auto& method = static_cast<FunctionDef&>(*each);
    if (method.name == member.member && method.parameters.size() == static_cast<size_t>(member.parameters))
      method.nativeEntry = member.routine;
  }
}

}  // namespace

// Has to run once the classes and their members are entered; RegisterEngineTypes calls it right
// after RegisterTableClasses. A row whose class is not found, or has no definition, is skipped.
void BindEngineHandleMembers() {
  for (const HandleMember& member : kHandleMembers)
    if (auto* found = LibraryClasses().Find(member.type); found && found->value) Bind(*found->value, member);
}
