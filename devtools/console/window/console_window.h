// The console window: a tabbed developer window of the GUI toolkit over the running game, with
// its statistics bar, opened and closed with Tab; SDL events reach it before the game.
#pragma once

#include "base/geometry.h"
#include "base/tstring.h"
#include "gui/sdl_input.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class AlignSizer;
class BaseContainer;
class Container;
class Label;
class SimpleBar;
class SwitchableComponent;
class TabBar;
class TabButton;
class TActionGameControl;
class TRunningAnimations;
class TConfigFile;
class TPictureIO;
class TQelObjRef;
class TQuenvaline;
class TSoundInterface;
union SDL_Event;

/// The figures of the statistics bar.
struct TConsoleFigures {
  float frameMs = 0;          ///< average milliseconds per frame
  uint64_t videoBytes = 0;    ///< estimated video memory in use
  float loadPercent = 0;
};

/// The three label texts for the figures: "%.1fms", "%dM" (whole MiB) and "%.2f%% ".
std::vector<std::string> ConsoleFigureTexts(const TConsoleFigures& figures);

/// What the window asks of the player.
class TConsoleWindowHost {
public:
  /// The window never opens in a game run from packed containers.
  virtual bool IsPackedGame() = 0;
  /// Drawable pixels per window point.
  virtual float GetUiScale() = 0;
  /// The current render target's size in drawable pixels.
  virtual TSize GetSurfaceSize() = 0;
  /// Milliseconds, SDL's clock in the player.
  virtual uint32_t GetTicks() = 0;
  virtual TConsoleFigures GetFigures() = 0;
  /// What the pages browse and change; null before a game is loaded.
  virtual TQuenvaline* GetGameDb() { return nullptr; }
  virtual TActionGameControl* GetGameControl() { return nullptr; }
  virtual TRunningAnimations* GetAnimations() { return nullptr; }
  /// The names and code of the Lua handlers and callbacks waiting to run, list by list.
  virtual std::vector<std::string> GetLuaHandlerRows() { return {}; }
  /// The folders whose script files the Lua Errors page may show: the game's and the player's.
  virtual std::vector<std::string> GetScriptFolders() { return {}; }
  /// The sounds the Sounds page lists; null without one.
  virtual TSoundInterface* GetSoundInterface() { return nullptr; }
  /// Where the game control last saw the cursor, in game coordinates; (-1, -1) while unknown.
  virtual TPoint GetLastMousePosition() { return {-1, -1}; }

protected:
  ~TConsoleWindowHost() = default;
};

class TConsoleGUI {
public:
  /// The developer resources lie three levels above resourcesDir; "qeleditor.ini" in configDir
  /// is read when present.
  TConsoleGUI(TConsoleWindowHost& host, const TString& resourcesDir, const TString& configDir);
  ~TConsoleGUI();
  TConsoleGUI(const TConsoleGUI&) = delete;
  TConsoleGUI& operator=(const TConsoleGUI&) = delete;

  /// Once per drawn frame; builds the window on the first frame it is shown.
  void Draw();
  /// True when the window takes the event and the game must not see it. A double click the
  /// window takes becomes an event of type 0.
  bool HandleEvent(SDL_Event* event);

  bool IsShown() const { return shown; }
  void SetShowStats(bool on) { showStats = on; }

  // The page builders of the fifteen tabs.
  void ShowOverviewPage();
  void ShowLogPage();
  void ShowScenesPage();
  void ShowCharactersPage();
  void ShowItemsPage();
  void ShowValuesPage();
  void ShowConditionsPage();
  void ShowActionsPage();
  void ShowSoundsPage();
  void ShowAnimationsPage();
  void ShowTexturesPage();
  void ShowLuaExecutePage();
  void ShowLuaHandlersPage();
  void ShowLuaErrorsPage();
  void ShowFrameCapturePage();

  BaseContainer* GetRoot() const { return root.get(); }
  TabBar* GetTabBar() const { return tabBar; }
  SwitchableComponent* GetPageHost() const { return pageHost; }
  /// The mouse in drawable pixels, as the event routing keeps it.
  TPoint GetMousePosition() const { return input.GetMousePosition(); }

  std::function<void()> pageUpdate;
  bool pageUpdateEnabled = false;
  std::vector<std::pair<int64_t, TabButton*>> hotkeys;
  std::unique_ptr<BaseContainer> root;
  std::unique_ptr<TConfigFile> settings;
  int width = 0;
  int height = 0;
  SimpleBar* statsBar = nullptr;
  bool shown = false;
  bool showStats = false;
  Label* frameTimeLabel = nullptr;
  Label* memoryLabel = nullptr;
  Label* loadLabel = nullptr;

private:
  void Build();
  void BuildRootLayout();
  void BuildDialog();
  void LoadConsoleFont(const std::string& fontName, int fontSize, float scale);
  void UpdateStatistics();
  void DrawCursor();
  /// The start every page builder shares: the tab's mark, the old page's update stopped, and a
  /// new page whose sizer is a row or a column.
  Container* BeginPage(int tabIndex, int32_t orientation);
  /// The page in the page host; a set update runs every drawn frame while it is shown.
  void ShowPage(Container* page, std::function<void()> update);
  /// The game object; a null handle without a game.
  TQelObjRef GetGameObject();
  bool IsOverFreeArea();
  void RouteText(SDL_Event& event);

  TConsoleWindowHost& host_;
  TabBar* tabBar = nullptr;
  SwitchableComponent* pageHost = nullptr;
  SdlInputTranslator input;
};

/// Drops the skin, the console font and the cursor picture that a window built, so that the next
/// window builds again (they are otherwise kept for the run), and the pages' shared state.
void ResetConsoleWindowGlobals();
