// A scene game control that answers with set values and does nothing else, for the characters'
// tests and benchmark.
#pragma once

#include "scene/scene_host.h"

#include <vector>

// Getters other than GetOpenDialog read the public fields at each call, so a test can change an
// answer midway by assigning a field.
struct TQuietSceneControl : TSceneGameControl {
  TQuenvalineObject* GetGameObject() override { return game; }
  TSize GetScreenSize() override { return screen; }
  // Hands out the field itself, so whatever a caller writes stays in state for later calls.
  TSceneSwitchState& GetSwitchState() override { return state; }
  void ApplyDefaultScroll(TGScene&) override {}
  void UpdateInterfaces() override {}
  void ShowCursor(const TQelObjRef&) override {}
  void CancelInteraction() override {}
  void ResetUsedItem() override {}
  void AttachObjectTexts(TGScene&) override {}
  // Stays a default reference even after StartDialog, which records nothing.
  TQelObjRef GetOpenDialog() override { return TQelObjRef(); }
  void CloseDialog() override {}
  void StartDialog(const TQelObjRef&) override {}
  void ReleaseKeptScreenshot() override {}
  TSoundInterface* GetSoundInterface() override { return sound; }
  const std::vector<TGCharacter*>& GetCharacters() override { return characters; }

  // Borrowed, like sound and the pointers in characters: nothing here deletes them, so they must
  // outlive their use through this control.
  TQuenvalineObject* game = nullptr;
  TSize screen{320, 200};
  TSoundInterface* sound = nullptr;
  TSceneSwitchState state;
  std::vector<TGCharacter*> characters;
};
