// The text console over the game: one command line with a prompt, a blinking caret and a
// pop-up of the words that may follow, and below it one of three pages: the output of the last
// command, a texture atlas page or a running animation. The editor opens it; main thread only.
#pragma once

#include "base/clock.h"
#include "base/geometry.h"
#include "base/tstring.h"
#include "devtools/debugger/remote_console.h"

#include <array>
#include <cstddef>
#include <vector>

class TConsoleHost;
class TEntityRegistry;
class TGAnimation;
class TQelObjList;
class TQelObjRef;
class TRunningActions;

/// The command word of a line; -1 for a word that is none of them.
enum ConsoleCommand {
  ccUnknown = -1, ccNone = 0, ccChange = 1, ccSet, ccPrint, ccShow, ccClear, ccAdd, ccRemove, ccExec, ccHelp, ccLoad,
  ccSave,
};

/// The word after the command; -1 for one the command does not know.
enum ConsoleKeyword {
  ckUnknown = -1, ckNone = 0, ckAnimations = 1, ckCharacterAnimation, ckPreloadedAnimations, ckActions, ckCondition,
  ckConditions, ckValue, ckValues, ckScenes, ckCharacters, ckObjectAnimation, ckScene, ckCharacter,
  ckCharacterToObject, ckCharacterToScene, ckCharacterToSceneObject, ckItem, ckAction, ckAnimation, ckOutfit, ckCache,
  ckLog, ckTrace, ckConsoleAlpha, ckConsoleFont, ckConsoleBgColor, ckConsoleBgAlpha, ckConsoleCommandBgColor,
  ckConsoleCommandBgAlpha, ckConsoleTextWrap, ckTextures, ckAnimationDetails, ckSounds,
};

/// The switch words; -1 for any other.
enum ConsoleSwitch { kSwitchTrue = 1, kSwitchFalse, kSwitchOn, kSwitchOff };

/// The console's body pages.
enum { kOutputPage = 0, kTexturePage = 1, kAnimationPage = 2 };

/// True and the colour (0xBBGGRR) for the twelve colour names, in any case.
bool ParseConsoleColorName(const TString& word, uint32_t& colour);
/// "Total size of all active animations in graphics memory: " and the size in a fitting unit.
TString AnimationMemoryText(const std::vector<TGAnimation*>& running);

class TConsole : public TRemoteConsole {
public:
  static constexpr size_t kHistorySize = 25;

  /// The running actions are those the console lists and stops; the registry holds the entities
  /// the overlays show.
  TConsole(TConsoleHost& host, TRunningActions& actions, TEntityRegistry& registry);

  /// Empties the line and what the parser found; keeps the output and the completion list.
  void Reset();
  /// Opening also empties the line and the output and offers the commands.
  void SetActive(bool show) override;
  void SetDiag(bool on) override { diag = on; }
  /// Wider margins on wider games; once a game is loaded.
  void ChooseMargins();
  void ComputeMaxRows();
  /// Every key and text before the game; true when the console took it. Key releases are
  /// taken while it is open; Home switches the overlay (not in a packed game) either way.
  bool HandleInput(int eventType, const TString& text, int keyCode, int modifiers) override;
  /// Once a frame, shown or not: the frame time, the overlay, then the console.
  void Draw();
  /// Runs the parsed line; its output replaces outputLines.
  void Execute();
  /// Once a frame after the scene: the interaction areas and the way system, each when its
  /// switch is on, whether the console is open or not.
  void DrawDebugOverlays();

  // The command language.
  /// Fills command, keyword, args, valueText, switchValue, traceKind and tooManyArguments.
  void Parse();
  /// The word under the cursor: its position among the words, its bounds and its text
  /// (without quotes), and whether the cursor stands in it.
  void FindWordAtCursor(int& wordIndex, int& wordStart, int& wordEnd, TString& word, bool& inWord) const;
  /// The completion state of each word position for the parsed command and keyword.
  void BuildArgumentStates();
  void BuildCompletions(int state);
  /// Narrows the pop-up to the run of entries that begin with prefix, ignoring case.
  void FilterCompletions(const TString& prefix);

  std::vector<TString> history;  // oldest first
  size_t historyCursor = 0;      // history.size(): no entry recalled
  int outputPage = 0;
  std::vector<TString> outputLines;
  bool active = false;
  bool diag = false;
  int texturePanX = 0, texturePanY = 0;
  float textureZoom = 2.5f;
  TString line;
  std::array<TString, 3> args;
  TString valueText;
  bool tooManyArguments = false;
  int cursor = 0;
  int lineScroll = 0;
  TReplaceableStopWatch caretTimer;  // the caret's blink
  bool caretVisible = true;
  bool wrapLines = true;
  int fontIndex = 0;
  float textAlpha = 1.0f;
  float backgroundAlpha = 0.6f;
  float commandBackgroundAlpha = 0.7f;
  uint32_t backgroundColour = 0xFF0000;
  uint32_t commandBackgroundColour = 0xA00000;
  int marginX = 10, marginY = 10;
  int command = ccNone;
  int keyword = ckNone;
  int switchValue = 0;  // a ConsoleSwitch, or -1
  int traceKind = 0;    // ALL 1, PICTURE 2, ANIMATION 3, ACTION 4, anything else -1
  int pageMode = kOutputPage;
  int pageIndex = 0;
  int lastWordIndex = 0;
  int sceneArgument = -1;
  std::vector<int> wordStates{0};
  std::vector<TString> completions;
  size_t completionCount = 0;  // 0 hides the pop-up
  size_t completionFirst = 0;
  int popupX = 0;
  bool popupXPending = true;
  size_t selection = 0;
  size_t maxRows = 1;
  uint32_t popupColour = 0x000000;
  uint32_t selectedColour = 0x0000D0;
  uint32_t outlineColour = 0xA0A0A0;
  float popupAlpha = 0.7f;
  float selectedAlpha = 0.9f;
  TReplaceableStopWatch overlayBlink;  // the rejected walk target's cross; started on first use

private:
  // The commands, by group; each writes its lines into outputLines.
  void ExecChange();
  void ExecSet();
  void ExecPrint();
  void ExecShow();
  void ExecClear();
  void ExecAdd();
  void ExecRemove();
  void ExecLua();
  void ExecLoadSave();
  void ExecHelp();
  void ExecChangeCharacter();
  void ExecChangeScene();
  void ExecSetCondition();
  void ExecSetValue();
  void ExecSetCharacterToObject();
  void ExecSetCharacterToScene();
  void ExecSetCharacterToSceneObject();
  void ExecSetOutfit();
  void ExecSetTrace();
  void ExecClearTrace();
  void ExecShowObjectAnimation();
  void ExecShowCharacterAnimation();
  void ExecShowScene();
  void ExecShowCharacter();
  void ExecItem(bool add);
  void ExecRemoveAction();
  void ExecRemoveAnimation();
  void ExecPrintLog();
  void ExecClearLog();
  /// The console's own appearance: alphas, font, colours and the wrap switch.
  void ExecSetAppearance();
  /// Places the character at the object on the current scene.
  void PlaceCharacter(const TQelObjRef& character, const TQelObjRef& object);
  void ReportTooManyArguments() { Write(L"Too Many Arguments"); }
  void ReportInvalidCommand() { Write(L"Invalid Command"); }
  void ReportInvalidArgument() { Write(L"Invalid Command Argument"); }
  void ReportInvalidValue() { Write(L"Invalid Command Value"); }
  void ReportObjectNotFound(const TString& name);
  void Write(const TString& text) { outputLines.push_back(text); }
  void WrapOutput();
  void DrawInteractionAreas();
  void DrawWaySystem();

  struct TEdit {
    bool edited = false;
    bool blankTyped = false;
    bool rebuild = false;
    bool accept = false;
  };
  void EditLine(const TString& text, int keyCode, int modifiers, TEdit& edit);
  void MoveTexture(int keyCode);
  void HidePopup();
  void RunLine();
  void RecallHistory(bool older);
  void AcceptCompletion(int wordStart, int wordEnd);
  void DrawPages(int lineHeight, TSize surface);
  void DrawOutputPage(int lineHeight, TPoint origin, TSize surface);
  void DrawPopup(int lineHeight);
  // The parser's reading of the working text.
  TString TakeWord(TString& working) const;
  void ReadArgument(TString& working, int slot);
  // The entries of the object-list states, sorted by name.
  void AddObjectNames(TQelObjList& objects);
  void AddObjectCompletions(int state);

  TConsoleHost& host_;
  TRunningActions& actions_;
  TEntityRegistry& registry_;
  bool overlayBlinkStarted_ = false;
  // Sorted lists are searched; the short keyword lists are kept in their order and scanned.
  bool completionsSorted_ = false;
};
