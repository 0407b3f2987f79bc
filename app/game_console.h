// The developer's text console in the player: it sees every key first, draws over the composed
// frame, and looks into the running game.
#pragma once

#include "app/console_input.h"
#include "devtools/console/console.h"
#include "devtools/console/renderer_canvas.h"
#include "devtools/console/window/console_window.h"

class TGameControl;

// One object in three roles: the player reaches it as TConsoleInput, while console_ and window_
// see it as their host. That is why it can't be copied or moved carelessly: both were given its
// address when it was built.
class TGameConsole final : public TConsoleInput, public TConsoleHost, public TConsoleWindowHost {
public:
  explicit TGameConsole(TGameControl& control);

  TConsole& GetConsole() { return console_; }

  bool HandleInput(int kind, const TString& text, int keyCode, int modifiers) override {
    return console_.HandleInput(kind, text, keyCode, modifiers);
  }
  /// The text console, then the console window over it.
  void Draw() override {
    console_.Draw();
    window_.Draw();
  }
  // SDL events go to the console window alone, by way of TGameControl::FilterConsoleWindowEvent;
  // the text console gets its keys through HandleInput.
  bool HandleWindowEvent(SDL_Event& event) override { return window_.HandleEvent(&event); }
  void DrawDebugOverlays() override { console_.DrawDebugOverlays(); }
  void ChooseMargins() override { console_.ChooseMargins(); }

  TConsoleCanvas& GetCanvas() override { return canvas_; }
  TQuenvaline* GetGameDb() override;
  TQelObjRef GetCurrentSceneData() override;
  TSize GetGameWindowSize() override;
  TPoint GetMousePosition() override;
  bool IsPackedGame() override;
  TStatisticsFigures GatherStatistics() override;
  TActionGameControl* GetGameControl() override;
  TRunningAnimations* GetAnimations() override;
  std::vector<std::string> GetLuaHandlerRows() override;
  std::vector<std::string> GetScriptFolders() override;
  TPoint GetLastMousePosition() override;
  bool LoadSavegame(bool bookmark, int number) override;
  bool SaveSavegame(bool bookmark, int number) override;
  TSize GetScreenSize() override;
  TString GetLogFilePath() override;
  TSoundInterface* GetSoundInterface() override;
  EntityId GetCurrentSceneEntity() override;
  std::vector<TOverlayCharacter> GetSceneCharacters() override;

  float GetUiScale() override;
  TSize GetSurfaceSize() override;
  uint32_t GetTicks() override;
  TConsoleFigures GetFigures() override;

private:
  // Not owned; the control has to outlive the console.
  TGameControl& control_;
  // The order of these members matters: canvas_ is built before console_ and window_ and destroyed
  // after them, so GetCanvas returns a live canvas during their whole life.
  TRendererCanvas canvas_;
  TConsole console_;
  TConsoleGUI window_;
};
