// The interaction state the game control keeps for the pointer: the entity under the cursor,
// the entity an action saved, and the Lua function that replaces the built-in action text.
#pragma once

#include "base/tstring.h"
#include "data/qelobjref.h"
#include "ecs/entity_id.h"
#include "scene/interaction_services.h"
#include "scene/objects/object_host.h"

/// Scene objects reach it through their component context.
class TInteractionState : public TObjectInteraction {
public:
  /// The actions hover events and clicks match start in the context's running actions.
  explicit TInteractionState(const TInteractionContext& context) : context_(context) {}
  TInteractionState(const TInteractionState&) = delete;
  TInteractionState& operator=(const TInteractionState&) = delete;

  /// The registerHookFunction command names the "getActionText" hook here.
  void SetActionTextHook(const TString& name) { actionTextHook_ = name; }
  const TString& GetActionTextHook() const { return actionTextHook_; }
  EntityId GetHoverEntity() const { return hoverEntity_; }
  EntityId GetSavedEntity() const { return savedEntity_; }
  /// What every evaluation is handed; its owner fills in the running characters.
  TInteractionContext& GetContext() { return context_; }
  const TInteractionContext& GetContext() const { return context_; }

  /// The old target gets its leave events, the new one its enter events; GameCurrentObject follows.
  void SetHoverEntity(EntityId entity);
  void ClearHover();
  /// Forgets both entities and clears GameCurrentObject and GameSavedObject.
  void ResetInteractionState() override;
  /// Hovers what lies under the cursor now.
  void RepeatLastMouseMove() override;
  void SaveCurrentObject();
  /// The saved entity becomes the hover entity again and gets a left click.
  void RestoreSavedObject();
  /// The saved entity from GameSavedObject, after it changed or after loading.
  void ResolveSavedObject();
  /// Evaluates a click of the kind on the hover entity.
  void InteractAtHover(int32_t kind);

  bool IsHoverEmpty() const;
  /// The cursor shows its active form: the hover target is not a placeholder button.
  bool IsHoverInteractive() const;
  /// A click sends the character to the point rather than evaluating the target.
  bool IsHoverWalkable() const;
  /// The hover entity's data object; the database's any object when nothing is hovered.
  TQelObjRef GetCurrentObject() const;
  /// The text shown under the cursor: command, item with conjunction, target name.
  TString GetActionText() const;

private:
  /// Leave events, to the evaluation and to the script behaviours, of the hovered entity.
  void LeaveHover();

  TInteractionContext context_;
  EntityId hoverEntity_ = kNoEntity;
  EntityId savedEntity_ = kNoEntity;
  TString actionTextHook_;
};
