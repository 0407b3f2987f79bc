/*
 * Routes Box2D's collision filter, query and ray cast callbacks to script objects. Each override
 * passes its interface reference and a fallback answer to CallGuarded, which finds the code and
 * object through InterfaceMethod and runs the method under the script guard. The contact filter is
 * one shared object that counts its reference, so it has to be cleared at teardown, while the
 * query and ray cast adapters only borrow theirs for as long as they are used.
 */
#include "script/builtins/physics_callbacks.h"

#include "script/builtins/physics_objects.h"

#include "base/script_guard.h"
#include "script/ast/class_def.h"
#include "script/ast/class_records.h"
#include "script/ast/definition_nodes.h"
#include "script/frontend/code_generation.h"
#include "script/runtime/script_objects.h"

#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

namespace {

/// Calls the method under the guard; fallback when the script failed or implements nothing.
template <typename TResult, typename... TArguments>
TResult CallGuarded(void* reference, TResult fallback, TArguments... arguments) {
  // Looked up on each call, so nothing is cached between callbacks.
  const TScriptMethod method = InterfaceMethod(reference);
  if (!method.code) return fallback;
  TResult result = fallback;
  // Keeps the object alive if the method drops the last other reference to itself, for instance by
  // replacing the filter.
  StructIncref(method.object);
  if (!GuardedCall([&] {
        // The cast fixes the calling convention: object first, then the arguments with exactly the
        // deduced types.
        result = reinterpret_cast<TResult (*)(void*, TArguments...)>(method.code)(method.object, arguments...);
      }))
    result = fallback;
  StructDeref(method.object);
  return result;
}

}  // namespace

TScriptMethod InterfaceMethod(void* reference) {
  TScriptMethod method;
  // A reference points at a table pointer inside the object, and the class header is found from
  // that table.
  const ClassHeader* header = reference ? HeaderOfTable(*static_cast<void***>(reference)) : nullptr;
  TCodeGeneration* generation = ScriptEngine().GetCodeGeneration();
  if (!header || header->mark != kScriptHeaderMark || !header->definition || header->index < 1 || !generation)
    return method;
  const ClassDef& implementing = *header->definition;
  // The header's index counts from 1, so index 1 selects interfaces[0] and anything lower was
  // rejected above.
  const auto index = static_cast<size_t>(header->index - 1);
  if (index >= implementing.interfaceTables.size() || index >= implementing.interfaces.size()) return method;
  // The interfaces of these callbacks declare one method each, after the destructor slots.
  const ClassDef& callback = *implementing.interfaces[index];
  if (callback.interfaceMethods.empty() || callback.interfaceMethods.front()->kind != kIFunctionDefNode) return method;
  const auto slot = static_cast<size_t>(static_cast<const IFunctionDef&>(*callback.interfaceMethods.front()).slot);
  const std::vector<FunctionDef*>& table = implementing.interfaceTables[index];
  if (slot >= table.size() || !table[slot]) return method;
  method.code = generation->CodeOf(*table[slot]).entry;
  // Steps back from the interface's table pointer to the object's start: with an offset of 16, the
  // object begins 16 bytes before the reference.
  method.object = static_cast<char*>(reference) - header->offset;
  return method;
}

void TScriptContactFilter::Set(b2World& world, void* reference) {
  // Taken before the old one is released, so setting the same object again can't free it in
  // between.
  StructIncref(reference);
  StructDeref(reference_);
  reference_ = reference;
  world.SetContactFilter(reference ? this : nullptr);
}

bool TScriptContactFilter::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) {
  // Box2D's own category, mask and group test is worked out first, as the answer if the script
  // fails.
  return CallGuarded<bool>(reference_, b2ContactFilter::ShouldCollide(fixtureA, fixtureB), fixtureA, fixtureB);
}

TScriptContactFilter& ScriptContactFilter() {
  // Never destroyed: its reference is dropped at teardown, before the script classes go.
  static auto* filter = new TScriptContactFilter();
  return *filter;
}

// False ends the query, so a failing script isn't called for further fixtures.
bool TScriptQuery::ReportFixture(b2Fixture* fixture) { return CallGuarded<bool>(reference_, false, fixture); }

// The fallback of 0 ends the ray cast.
float TScriptRayCast::ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) {
  // Vectors are inline values, passed by address.
  return CallGuarded<float>(reference_, 0.0f, fixture, &point, &normal, fraction);
}

// Must run while the physics world can still be reached.
void ClearScriptContactFilter() {
  TScriptContactFilter& filter = ScriptContactFilter();
  filter.Set(PhysicsWorld(), nullptr);
}
