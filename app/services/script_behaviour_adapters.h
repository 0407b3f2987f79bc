// Script behaviour objects as the engine's lists hold them: the game's counted list and the
// component lists of scenes, objects, buttons and interfaces. Each hook is called through the
// slot its class gives it.
#pragma once

#include "app/behaviours.h"
#include "scene/behaviour_components.h"
#include "script/binding/behaviour_classes.h"

/// The one entry of a script behaviour in the game's list, however often it is attached; it
/// holds a script reference per list entry and goes with the last.
class TScriptGameBehaviour final : public TCountedBehaviour {
public:
  /// The adapter of the behaviour, made at the first call.
  static TScriptGameBehaviour& For(BehaviourHandle& behaviour);
  /// Null when the behaviour is in no list.
  static TScriptGameBehaviour* Find(const BehaviourHandle& behaviour);

  void Incref() override;
  void Deref() override;
  void Awake() override;
  void OnDestroy() override;
  void Update(int32_t frameMs) override;
  void Render() override;
  void MouseEvent(const TScriptMouseEvent& event) override;
  void KeyboardEvent(const TScriptKeyEvent& event) override;
  void ControllerEvent(const TScriptControllerEvent& event) override;
  void SceneChanged() override;

private:
  explicit TScriptGameBehaviour(BehaviourHandle& behaviour) : behaviour_(behaviour) {}
  ~TScriptGameBehaviour() = default;

  BehaviourHandle& behaviour_;
  int32_t entries_ = 0;
};

/// A script behaviour in a component list; holds one script reference. Each hook runs under
/// a guard of its own. A scene's behaviour begins and ends with the scene where the others
/// wake and are destroyed.
class TScriptComponentBehaviour final : public TComponentBehaviour {
public:
  /// Takes over one reference the caller holds.
  TScriptComponentBehaviour(BehaviourHandle& behaviour, TBehaviourKind kind) : behaviour_(behaviour), kind_(kind) {}
  ~TScriptComponentBehaviour() override;
  TScriptComponentBehaviour(const TScriptComponentBehaviour&) = delete;
  TScriptComponentBehaviour& operator=(const TScriptComponentBehaviour&) = delete;

  void Awake() override;
  void OnDestroy() override;
  /// value: the frame time in milliseconds, as an int32_t; null for 0.
  void Update(void* value) override;
  void FixedUpdate() override;
  void MouseEvent(const TBehaviourMouseEvent& event) override;
  void Render() override;
  bool OverridesRender() override;
  void OnContact(void* contact) override;
  void OnContactEnd(void* contact) override;
  void OnStateChange() override;

  const BehaviourHandle& Behaviour() const { return behaviour_; }

private:
  template <class... TArguments>
  void Call(int32_t slot, TArguments... arguments);

  BehaviourHandle& behaviour_;
  TBehaviourKind kind_;
};
