// The running game as the running characters see it: the game control with its interaction
// code and interfaces, and the Lua direction hook.
#pragma once

#include "scene/characters/character_host.h"

class TGameControl;

class TGameCharacterServices final : public TCharacterGameControl {
public:
  explicit TGameCharacterServices(TGameControl& control) : control_(control) {}

  bool IsTextIdle() override;
  bool IsCharacterTalking(const TQelObjRef& character) override;
  void ActionAreaEvent(bool enter, const TQelObjRef& area, const TQelObjRef& character) override;
  void OnCharacterReachedTarget(TGCharacter* character, const TQelObjRef& object) override;
  void RunDestinationInteraction(EntityId target) override;
  void ShowCharacterText(TGCharacter* character, const TQelObjRef& text, int32_t alignment) override;
  void StoreDestinationInteraction(TGCharacter* character, int32_t kind) override;
  const std::vector<TGInterface*>& GetInterfaces() override;
  void RefreshInterfaceLayout() override;
  void ChangeSceneWithCharacter(const TQelObjRef& scene, int32_t direction) override;
  void MoveCharacterToScene(TGCharacter* character, const TQelObjRef& scene, const TPoint& position,
                            int32_t direction) override;
  void ScrollToCharacter(TGCharacter* character) override;
  bool CallDirectionHook(const TString& function, const TQelObjRef& character, int32_t type, int32_t direction,
                         int32_t& result) override;

private:
  TGameControl& control_;
  std::vector<TGInterface*> interfaces_;  // the control's, as the characters read them
};
