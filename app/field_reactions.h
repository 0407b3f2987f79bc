// THGameControl: the game control that makes the running game follow the changes of the game
// object's fields, which actions, scripts and the console write like any other data.
#pragma once

#include "app/game_control.h"
#include "base/service.h"
#include "data/eventhandler.h"

/// What the reactions reach in the languages, the interaction state and the interface layout.
class TGameFieldServices {
public:
  virtual void SetTextLanguage(const TQelObjRef& language) = 0;
  virtual void SetSpeechLanguage(const TQelObjRef& language) = 0;
  /// The running character that owns the object becomes the saved object's owner.
  virtual void UpdateSavedObjectOwner(const TQelObjRef& object) = 0;
  virtual void SetUsedItem(const TQelObjRef& item, bool picked) = 0;
  virtual void ClearUsedItem() = 0;
  virtual void UpdateInterfaces() = 0;

protected:
  ~TGameFieldServices() = default;
};
extern TServiceSlot<TGameFieldServices> gGameFieldServices;

class THGameControl : public TGameControl, public TEventHandlerInterface {
public:
  explicit THGameControl(TEngine& engine) : TGameControl(engine) {}
  ~THGameControl() override;

  /// Observes the game object; after each load.
  void RegisterGameHandler();
  /// Reads the new value from the game object itself.
  void OnFieldChanged(int fieldId, TQuenvalineObject* object) override;

private:
  void ShowCursorUnlessBusy();
  void ApplyActiveCommand();

  bool registered_ = false;
};
