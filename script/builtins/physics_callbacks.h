// Script objects of classes implementing b2ContactFilter, b2QueryCallback or b2RayCastCallback,
// as Box2D calls them: each call goes to the script's method under the script error guard, so
// that a failing script leaves Box2D's step and queries whole (a failure answers as Box2D's own
// default would).
#pragma once

#include <box2d/b2_world_callbacks.h>

class b2World;

/// The implementing method's code and the object it expects, from an interface reference;
/// null code when the object implements nothing there.
struct TScriptMethod {
  void* code = nullptr;
  void* object = nullptr;
};
TScriptMethod InterfaceMethod(void* reference);

/// The world's contact filter while a script's is set; holds a reference on the script object.
class TScriptContactFilter final : public b2ContactFilter {
public:
  /// Null clears it; the world gets this filter or none.
  void Set(b2World& world, void* reference);
  bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override;

private:
  void* reference_ = nullptr;
};
TScriptContactFilter& ScriptContactFilter();
/// Drops the script's filter and its reference (teardown, tests).
void ClearScriptContactFilter();

class TScriptQuery final : public b2QueryCallback {
public:
  explicit TScriptQuery(void* reference) : reference_(reference) {}
  bool ReportFixture(b2Fixture* fixture) override;

private:
  void* reference_;
};

class TScriptRayCast final : public b2RayCastCallback {
public:
  explicit TScriptRayCast(void* reference) : reference_(reference) {}
  float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override;

private:
  void* reference_;
};
