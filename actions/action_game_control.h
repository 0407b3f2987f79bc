// What the running actions ask of the game control, handed to them by the start-up (tests hand
// fakes).
#pragma once

#include "base/geometry.h"
#include "data/qelobjref.h"

#include <cstdint>

class TQelObjList;
class TQuenvaline;
class TSoundInterface;
class wxFileName;
struct TObjectTween;

class TActionGameControl {
public:
  /// The game database whose tables hold the actions and their active records.
  virtual TQuenvaline* GetGameDb() = 0;
  /// Adds the object tween, or replaces the running one of the same object and field.
  virtual void AddObjectTween(const TObjectTween& tween) = 0;

  // What skipping a cutscene reads and applies at its end.
  /// The data objects of the current character and scene (null handles when there are none).
  virtual TQelObjRef GetCurrentCharacterData() = 0;
  virtual TQelObjRef GetCurrentSceneData() = 0;
  /// Every character ends its walk, and the scroll target is taken, at once.
  virtual void FinishCharacterWalks() = 0;
  virtual void ApplyScrollTarget() = 0;
  virtual void CancelInteraction() = 0;
  /// Makes the character current on the scene.
  virtual void ChangeCharacter(const TQelObjRef& character, const TQelObjRef& scene) = 0;
  /// The scene control's stored point.
  virtual void SetStoredPoint(const TPoint& point) = 0;

  // What the built-in parts ask of the scene control and the running scene; without a running
  // game nothing changes.
  /// A scene change (its fades) is in progress.
  virtual bool IsSceneChanging() { return false; }
  virtual void ChangeScene(const TQelObjRef& /*scene*/, bool /*fade*/) {}
  virtual void BeamCharacterToObject(const TQelObjRef& /*character*/, const TQelObjRef& /*object*/, bool /*fade*/,
                                     int32_t /*direction*/) {}
  /// On the current scene, at once.
  virtual void PlaceCharacterAtObject(const TQelObjRef& /*character*/, const TQelObjRef& /*object*/,
                                      int32_t /*direction*/) {}
  /// False while a text waits or a dialog is open.
  virtual bool IsTextIdle() { return true; }
  /// Makes the character the current one on its own scene.
  virtual void SwitchCharacter(const TQelObjRef& /*character*/, bool /*fade*/) {}
  /// The data object of the character's running instance; the current character's for an empty
  /// link or one that does not run.
  virtual TQelObjRef GetCharacterData(const TQelObjRef& character) {
    return character.IsNull() ? GetCurrentCharacterData() : character;
  }
  /// The walk state of the character's running instance (2 standing, 3 walking, 5 turning).
  virtual int32_t GetCharacterWalkState(const TQelObjRef& /*character*/) { return 2; }
  /// The destination becomes the position, a walk ends standing, its targets are cleared.
  virtual void StopCharacterWalking(const TQelObjRef& /*character*/) {}
  /// On the character's own scene it moves there (direction -1 keeps it); else it changes scene.
  virtual void SetCharacterPosition(const TQelObjRef& /*character*/, const TQelObjRef& /*scene*/,
                                    const TPoint& /*position*/, int32_t /*direction*/) {}
  /// Whether an outfit change lets go of the old outfit's animations.
  virtual void SetUnloadOnOutfitChange(const TQelObjRef& /*character*/, bool /*on*/) {}
  /// The used item stops being used (only the given one), a picked one's cursor too.
  virtual void DropUsedItem() {}
  virtual void DropUsedItemIfEqual(const TQelObjRef& /*item*/) {}
  virtual void PreloadAnimationFrames(const TQelObjRef& /*animation*/) {}
  virtual void UnloadAnimationFrames(const TQelObjRef& /*animation*/) {}
  // Running animations live above the actions.
  /// Starts the animation for its owner object's entity, or lets the character of its outfit
  /// play it; false when nothing started (also when it already ran).
  virtual bool StartActionAnimation(const TQelObjRef& /*animation*/, bool /*reverse*/) { return false; }
  virtual void StopActionAnimation(const TQelObjRef& /*animation*/) {}
  virtual bool AnimationRuns(const TQelObjRef& /*animation*/) { return false; }
  /// Whether the character's running instance plays a character animation.
  virtual bool IsPlayingCharacterAnimation(const TQelObjRef& /*character*/) { return false; }
  virtual void StopCharacterAnimation(const TQelObjRef& /*character*/) {}

  // Sound, movies, savegames and the program.
  /// Null without sound.
  virtual TSoundInterface* GetSound() { return nullptr; }
  virtual bool IsMovieRunning() { return false; }
  virtual void StartMovie(const wxFileName& /*path*/, bool /*flag*/, int32_t /*soundHandling*/) {}
  virtual void QuitGame() {}
  /// n: a slot 0..99, or -1 the savegame selected in the running scene's list; -2 and -3 as
  /// the game control's savegame queries take them.
  virtual void SaveGame(int32_t /*n*/) {}
  virtual void LoadSavegameBySlot(int32_t /*n*/) {}
  virtual void DeleteSavegame(int32_t /*n*/) {}
  virtual bool SavegameExists(int32_t /*n*/) { return false; }
  /// The running scene's savegame list moves by its scroll step.
  virtual void ScrollSavegames(bool /*back*/) {}
  /// The current scene's view.
  virtual TSize GetSceneViewSize() { return {}; }
  virtual void SetLightMapFade(int32_t /*durationMs*/) {}
  /// Fades the object hints of the running scene in or out and steps that fade once at once.
  virtual void ShowObjectHints(bool /*show*/, int32_t /*durationMs*/) {}

  // Texts. A null character speaks from the screen, in the font and at the position given.
  /// The character's texts end and the text becomes the current one, which the game waits on.
  virtual void ShowCharacterText(const TQelObjRef& /*text*/, const TQelObjRef& /*character*/, int32_t /*alignment*/,
                                 const TQelObjRef& /*font*/, const TPoint& /*position*/) {}
  /// Nothing while the character already talks.
  virtual void ShowBackgroundText(const TQelObjRef& /*text*/, const TQelObjRef& /*character*/,
                                  int32_t /*alignment*/, const TQelObjRef& /*font*/, const TPoint& /*position*/) {}
  /// The text is the current text and still shows.
  virtual bool IsTextActive(const TQelObjRef& /*text*/) { return false; }
  /// Ends the text, whether a background text or the current one.
  virtual void RemoveText(const TQelObjRef& /*text*/) {}
  /// Shows the text on the owner in place of the owner's earlier text; scaled positions follow
  /// the scale of the view.
  virtual void ShowText(const TQelObjRef& /*text*/, const TQelObjRef& /*owner*/, int32_t /*alignment*/,
                        const TQelObjRef& /*font*/, const TPoint& /*position*/, bool /*scaled*/) {}
  virtual void RemoveObjectText(const TQelObjRef& /*owner*/) {}
  /// The character speaks the current text or has a background text.
  virtual bool IsCharacterTalking(const TQelObjRef& /*character*/) { return false; }
  /// The current text moves on to its next page, or ends.
  virtual void SkipCurrentText() {}

  // Dialogs, interfaces, the cursor and what lies under it.
  /// Opens the dialog's choice box; ignored while one is open.
  virtual void StartDialog(const TQelObjRef& /*dialog*/) {}
  /// Ignored while no dialog is open.
  virtual void CloseDialog() {}
  /// Appends the data objects of the game's running interfaces, in their order.
  virtual void GetRunningInterfaces(TQelObjList& /*interfaces*/) {}
  /// The button shows its active or inactive picture; nothing while it has no entity.
  virtual void SetButtonSprite(const TQelObjRef& /*button*/, bool /*active*/) {}
  /// The cursor of a cursor or command object, in the form the current one shows.
  virtual void SetCursorByState(const TQelObjRef& /*object*/) {}
  /// The data object under the cursor; a null handle when there is none.
  virtual TQelObjRef GetHoverObject() { return TQelObjRef(); }
  /// The object under the cursor becomes the saved one (GameSavedObject follows).
  virtual void SaveCurrentObject() {}
  /// The saved object becomes the one under the cursor again and gets a left click.
  virtual void RestoreSavedObject() {}
  /// A picked item is shown as the cursor.
  virtual void SetUsedItem(const TQelObjRef& /*item*/, bool /*picked*/) {}

protected:
  ~TActionGameControl() = default;
};
