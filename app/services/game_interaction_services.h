// The running game as the interaction evaluation, the interfaces, the frame's stages and the
// game object's field reactions see it.
#pragma once

#include "app/game_field_services.h"
#include "app/main_loop.h"
#include "scene/interaction_services.h"
#include "scene/interface_services.h"

// Declares one adapter that stands behind four interfaces, so that the interaction code, the
// interfaces, the frame stages and the field reactions can each depend on a narrow base instead of
// on the game control. The overrides are grouped by the caller they serve, and all of them work
// through the single control reference.
class TGameControl;

// Marked final, so the overrides here are the last word for all four bases.
class TGameInteractionServices final : public TInteractionHost,
                                       public TInterfaceGameControl,
                                       public TFrameStages,
                                       public TGameFieldServices {
public:
  explicit TGameInteractionServices(TGameControl& control) : control_(control) {}

  TQuenvalineObject* GetGameObject() override;
  TGScene* GetCurrentScene() override;
  TGCharacter* GetCurrentCharacter() override;
  std::vector<TGInterface*> GetRunningInterfaces() override;
  void SetTempItemCursor(const TQelObjRef& item) override;
  void ClearTempCursor() override;
  TPoint GetCursorPosition() override;
  // Gives one entity for the point under the cursor, with visible interfaces taking precedence
  // over the scene.
  EntityId FindEntityAtCursor() override;
  EntityId FindEntityForObject(const TQelObjRef& object) override;
  bool CallActionTextHook(const TString& function, const TPoint& cursor, TString& text) override;
  void NotifyBehaviours(EntityId entity, const TBehaviourMouseEvent& event) override;

  // An overload of the version without arguments further down. The two have separate callers, and
  // a change to one signature does not carry over to the other.
  void UpdateInterfaces(TGInterface* interface, bool placePointer) override;
  TQelObjRef GetCurrentCharacterData() override;
  TString GetActionText() override;
  int32_t MeasureText(const TQelObjRef& font, const TString& text) override;
  void DrawText(const TQelObjRef& font, const TString& text, const TMatrix3& transform, const TPoint& at,
                float opacity) override;

  void UpdateCharacters(int32_t frameMs) override;
  bool IsDialogChoiceHighlighted() override;
  bool HasInteractionTarget() override;

  void SetTextLanguage(const TQelObjRef& language) override;
  void SetSpeechLanguage(const TQelObjRef& language) override;
  void UpdateSavedObjectOwner(const TQelObjRef& object) override;
  void SetUsedItem(const TQelObjRef& item, bool picked) override;
  void ClearUsedItem() override;
  void UpdateInterfaces() override;

private:
  // Not owned. The control must live at least as long as this adapter.
  TGameControl& control_;
};
