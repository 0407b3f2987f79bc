// TKeyInput: what a key or controller button does once the console has let it pass: the Lua
// key handlers, the cutscene skip and the game's key bindings.
#pragma once

#include "base/tstring.h"
#include "data/qelobjref.h"

#include <vector>

class TDialogChoiceBox;
class TMasterControl;
class TQuenvalineGame;
class TRunningActions;
class TSceneControl;

/// One key of the game's key bindings.
struct TKeyBinding {
  int keyCode = 0;
  bool skipsText = false;
  int eventKind = 0;
  TQelObjRef action;
};

class TKeyInput {
public:
  /// The master control has the Lua key handlers and tells whether a movie plays.
  TKeyInput(TQuenvalineGame& game, TSceneControl& sceneControl, TMasterControl& master, TDialogChoiceBox& dialogBox,
            TRunningActions& actions)
      : game_(game), sceneControl_(sceneControl), master_(master), dialogBox_(dialogBox), actions_(actions) {}

  /// Modifiers carry the key's modifier bits or the controller's instance id; value is the
  /// key's repeat flag.
  void HandleKey(int kind, const TString& text, int keyCode, int modifiers, bool value);
  void RunKeyBinding(int kind, int keyCode);
  /// The bindings of the game's actions that keys and controller buttons start.
  void BuildKeyBindings();
  std::vector<TKeyBinding>& GetKeyBindings() { return keyBindings_; }

private:
  /// True when a Lua key handler took the event.
  bool CallKeyHandlers(int kind, const TString& text, int keyCode, int modifiers, bool value);
  const TKeyBinding* FindKeyBinding(int kind, int keyCode) const;

  TQuenvalineGame& game_;
  TSceneControl& sceneControl_;
  TMasterControl& master_;
  TDialogChoiceBox& dialogBox_;
  TRunningActions& actions_;
  std::vector<TKeyBinding> keyBindings_;
};
