// What the interaction evaluation and the hover state ask of the layers above the scene: the
// game control with the cursor and scripts, the running actions and characters and the
// animations' frame pictures, all handed over in a TInteractionContext (tests hand fakes).
#pragma once

#include "base/geometry.h"
#include "base/tstring.h"
#include "data/qelobjref.h"
#include "ecs/entity_id.h"

#include <cstdint>
#include <vector>

class TActionStarter;
class TEntityRegistry;
class TAnimationHitSource;
class TGAnimation;
class TGCharacter;
class TGInterface;
class TGScene;
class TPictureIO;

/// The mouse event script behaviours receive: a member of the script's EventType (0 the cursor
/// enters, 1 it leaves, 2 on from the pointer's own events), the cursor, and the button (0 left,
/// 1 right, 2 middle).
struct TBehaviourMouseEvent {
  int32_t type = 0;
  int32_t x = 0;
  int32_t y = 0;
  int32_t button = 0;
};

class TInteractionHost {
public:
  virtual TQuenvalineObject* GetGameObject() = 0;
  /// Null while no scene runs.
  virtual TGScene* GetCurrentScene() = 0;
  /// Null when there is none, wherever it stands.
  virtual TGCharacter* GetCurrentCharacter() = 0;
  /// The running interfaces, in the game control's order.
  virtual std::vector<TGInterface*> GetRunningInterfaces() = 0;
  virtual void SetTempItemCursor(const TQelObjRef& item) = 0;
  virtual void ClearTempCursor() = 0;
  virtual TPoint GetCursorPosition() = 0;
  /// What lies under the cursor as the mouse-move handler finds it (interfaces before the
  /// scene), kNoEntity for nothing.
  virtual EntityId FindEntityAtCursor() = 0;
  /// The entity that shows the object now, kNoEntity for none.
  virtual EntityId FindEntityForObject(const TQelObjRef& object) = 0;
  /// Calls the Lua function with the cursor point; false when the call fails or gives no string.
  virtual bool CallActionTextHook(const TString& function, const TPoint& cursor, TString& text) = 0;
  /// Hands the event to the script behaviours of the entity's scene object, button and
  /// character, in that order, each call guarded.
  virtual void NotifyBehaviours(EntityId entity, const TBehaviourMouseEvent& event) = 0;

protected:
  ~TInteractionHost() = default;
};

/// What the evaluation does with a running character.
class TInteractionCharacters {
public:
  virtual TQelObjRef GetData(TGCharacter* character) = 0;
  virtual EntityId GetEntity(TGCharacter* character) = 0;
  /// 5 while the character turns.
  virtual int32_t GetState(TGCharacter* character) = 0;
  /// The target's nearness test for interactions (not following) with the other character.
  virtual bool IsNear(TGCharacter* target, const TQelObjRef& other) = 0;
  virtual void StopWalking(TGCharacter* character) = 0;
  /// Stopping keeps the destination object and the action character.
  virtual void SetArrivalPending(TGCharacter* character) = 0;
  virtual void SayRandomComment(TGCharacter* character, const TQelObjRef& command) = 0;
  virtual void GiveItem(TGCharacter* from, const TQelObjRef& item, TGCharacter* to) = 0;

protected:
  ~TInteractionCharacters() = default;
};

/// What the owner of the interaction state hands every evaluation: the running actions that
/// matched actions start in, the game control (null while no game runs), the running characters
/// (null for none), and the frame pictures its hit tests look at.
struct TInteractionContext {
  TEntityRegistry& registry;
  TActionStarter& actions;
  TInteractionHost* host = nullptr;
  TInteractionCharacters* characters = nullptr;
  TAnimationHitSource* animationPictures = nullptr;
};

/// The picture a running animation shows now, for hit tests on its pixels.
class TAnimationHitSource {
public:
  /// Null when the frame has no picture; is3D for a frame of a 3D model.
  virtual const TPictureIO* GetFramePicture(TGAnimation* animation, bool& is3D) = 0;
  /// For a 3D frame: the model reports no hit at the offset inside the frame.
  virtual bool ModelMissesAt(TGAnimation* animation, const TPoint& offset) = 0;

protected:
  ~TAnimationHitSource() = default;
};
