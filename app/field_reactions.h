// THGameControl: the game control that makes the running game follow the changes of the game
// object's fields, which actions, scripts and the console write like any other data.
#pragma once

#include "app/game_control.h"
#include "data/eventhandler.h"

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
