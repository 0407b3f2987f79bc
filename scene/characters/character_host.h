// What a running character asks of the layers above the scene: the running animations, the
// game control with its interaction code, and the Lua hook that may choose its animations. The
// game control hands each character its context.
#pragma once

#include "base/geometry.h"
#include "base/service.h"
#include "base/tstring.h"
#include "data/qelobjref.h"
#include "ecs/entity_id.h"

#include <vector>

class TActionStarter;
class TEntityRegistry;
class TGAnimation;
class TGCharacter;
class TGInterface;
class TSceneGameControl;
class TSceneRuntime;

class TCharacterAnimations {
public:
  /// Starts the animation for the owner at the start frame (-1: the first); null when it does
  /// not run.
  virtual TGAnimation* AddAnimation(const TQelObjRef& animation, EntityId owner, bool reverse, int32_t frame,
                                    float size) = 0;
  virtual void RemoveOwner(TGAnimation* animation, EntityId owner) = 0;
  virtual TQelObjRef GetAnimationData(TGAnimation* animation) = 0;
  virtual int32_t GetCurrentIndex(TGAnimation* animation) = 0;
  virtual bool HasValidFrame(TGAnimation* animation) = 0;
  virtual bool Is3D(TGAnimation* animation) = 0;
  virtual bool HasBones(TGAnimation* animation) = 0;
  /// Width and height of the current frame's picture, (0, 0) without a valid frame.
  virtual TSize GetFrameSize(TGAnimation* animation) = 0;
  virtual void SetPositionAndScale(TGAnimation* animation, const TPoint& position, float size) = 0;
  /// Sets the animation's first and last frame (1-based) to frame, when they differ, and steps
  /// it once.
  virtual void ShowTalkingFrame(TGAnimation* animation, int32_t frame) = 0;
  virtual void PreloadAnimation(const TQelObjRef& animation) = 0;
  virtual void UnloadAnimation(const TQelObjRef& animation) = 0;

protected:
  ~TCharacterAnimations() = default;
};

/// The running characters of a game, the roster of the game control's session.
class TRunningCharacters {
public:
  /// The running character of a character object, null when it has none.
  virtual TGCharacter* FindRunning(const TQelObjRef& character) const = 0;

protected:
  ~TRunningCharacters() = default;
};

class TCharacterGameControl {
public:
  /// False while a text shows or a dialog is open.
  virtual bool IsTextIdle() = 0;
  virtual bool IsCharacterTalking(const TQelObjRef& character) = 0;
  /// Calls the Lua handlers of action-area events with "ENTER" or "LEAVE".
  virtual void ActionAreaEvent(bool enter, const TQelObjRef& area, const TQelObjRef& character) = 0;
  /// Runs the interaction stored for the character's walk to the object.
  virtual void OnCharacterReachedTarget(TGCharacter* character, const TQelObjRef& object) = 0;
  /// Runs the interaction stored for a walk to another character, on that one's entity.
  virtual void RunDestinationInteraction(EntityId target) = 0;
  /// Removes the character's texts, then shows the text for it with the alignment.
  virtual void ShowCharacterText(TGCharacter* character, const TQelObjRef& text, int32_t alignment) = 0;
  /// Keeps the interaction of that kind for when the character reaches another character.
  virtual void StoreDestinationInteraction(TGCharacter* character, int32_t kind) = 0;
  /// The running interfaces, in the game control's order.
  virtual const std::vector<TGInterface*>& GetInterfaces() = 0;
  /// Lays the current character's interfaces out again.
  virtual void RefreshInterfaceLayout() = 0;
  /// The scene control changes to the scene with the current character.
  virtual void ChangeSceneWithCharacter(const TQelObjRef& scene, int32_t direction) = 0;
  /// The running scene moves another character to the scene.
  virtual void MoveCharacterToScene(TGCharacter* character, const TQelObjRef& scene, const TPoint& position,
                                    int32_t direction) = 0;
  /// Scrolls the scene to the character.
  virtual void ScrollToCharacter(TGCharacter* character) = 0;
  /// The Lua direction hook under its guard: false when it fails or returns no int.
  virtual bool CallDirectionHook(const TString& function, const TQelObjRef& character, int32_t type,
                                 int32_t direction, int32_t& result) = 0;

protected:
  ~TCharacterGameControl() = default;
};
/// What the game control hands each running character it makes, for the character's whole life:
/// the player's services fill it while a game runs (tests fill it with fakes); null for none.
struct TCharacterContext {
  TEntityRegistry& registry;
  TCharacterGameControl* control = nullptr;
  /// Where the characters that others walk to are found.
  TRunningCharacters* characters = nullptr;
  /// The game control as the running scene sees it: the game object, screen and sound.
  TSceneGameControl* scene = nullptr;
  TSceneRuntime* runtime = nullptr;
  /// Where action areas and following start their actions.
  TActionStarter* actions = nullptr;
  /// Stays while the game control is taken down: its characters let go of their animations.
  TCharacterAnimations* animations = nullptr;
};

/// The Lua function registered for the hook "getCharacterAnimationIndex"; empty for none.
void SetCharacterDirectionHook(const TString& function);
const TString& GetCharacterDirectionHook();
