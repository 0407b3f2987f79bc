// The developer tools' code editor: a text box that shows Lua source with colour runs,
// indicators, gutter line numbers, marker icons, line backgrounds, a completion pop-up and a
// call tip, zoomed with the wheel. Its language intelligence comes from a language interface
// or, in a threaded editor, from Lua commands queued for its analysis thread.
#pragma once

#include "base/thread.h"
#include "base/tstring.h"
#include "gui/widgets/text_box.h"
#include "script/frontend/editor_host.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct lua_State;
struct SDL_Thread;
class TSemaphore;
class FunctionDataProvider;
struct FunctionEntry;

/// A regular expression whose matches take a skin colour.
struct StylePattern {
  std::string pattern;
  std::string colourName;
};

/// Which groups of an outline pattern make an entry.
enum class OutlineForm {
  kStatement,   ///< "function a.b:c(x)": the name and parameters, at the name
  kAssignment,  ///< "a.b = function(x)": the whole name and the parameters, at the name
};

/// Gutter icons of one logical line; an empty name is no icon.
struct LineMarker {
  uint32_t line = 0;
  std::string icon1;
  std::string icon2;
};

/// Guards every editor's text, carets, line index, runs, indicators, markers and completion
/// state between the main thread and the analysis threads. Recursive.
TMutex& EditorStyleLock();

/// Counts the reloads of the shared code font by a zoom step; editors laid out before the last
/// one rebuild their rows before they draw.
uint64_t CodeFontGeneration();

/// At most five candidates of the pop-up: the first five for an empty or "." typed text,
/// otherwise prefix matches, then matches further in, letter case ignored.
std::vector<std::string> ChooseCompletions(const std::vector<std::string>& completions, const std::string& typed);

/// "M.OnChar('c')" with c the character's UTF-8 form, escaped for a Lua string; empty for a
/// code that has no UTF-8 form.
std::string CharacterCommand(int32_t code);

class ScriptEditor : public TextBox, public TScriptEditorHost {
public:
  static constexpr int kSmallestFontSize = 6;
  static constexpr int kLargestFontSize = 100;

  /// language (may be null) is not owned: its creator keeps it alive longer than the editor.
  ScriptEditor(bool threaded, LangInterface* language);
  ~ScriptEditor() override;
  ScriptEditor(const ScriptEditor&) = delete;
  ScriptEditor& operator=(const ScriptEditor&) = delete;

  bool HandleEvent(Event* event) override;
  void Draw() override;
  /// Keeps the code font whatever the style names.
  void ApplyStyle() override;
  void CalcMinSize() override;
  void FireTextChanged(int64_t position, int64_t length) override;
  void RebuildLines() override;

  /// Replaces the whole text, drops runs, indicators, markers and completions and restarts
  /// the analysis.
  void SetText(const std::string& newText);
  /// Queues a Lua command for the analysis thread (any thread).
  void PostLuaCommand(const std::string& command);
  /// Runs Lua source in the editor's own state; the text of its last result, empty on failure.
  std::string EvaluateLua(const TString& source);
  /// Runs one queued command in the editor's own state (the analysis thread).
  void RunLuaCommand(const TString& source);

  /// The outline's matches of one pattern, appended in text order.
  static void CollectFunctions(const std::string& pattern, const std::string& text, OutlineForm form,
                               std::vector<FunctionEntry>& entries);
  /// Inserts a run for each match, keeping the runs ordered by start.
  static void AddPatternRuns(const std::string& pattern, const std::string& text, std::vector<StyleRun>& runs,
                             uint32_t colour);
  /// Keeps the first of overlapping runs; a run starting where the kept one ends is kept.
  static void RemoveOverlappingRuns(std::vector<StyleRun>& runs);
  /// The outline for a list box, which may own it; null once it is gone.
  FunctionDataProvider* GetFunctionProvider() { return functionProvider; }

  /// Lines outside the list are ignored.
  void SetLineBackground(int line, uint32_t colour);
  void ClearLineBackgrounds();
  void AddMarkerIcon(int line, const std::string& icon);
  /// An empty name removes every marker.
  void RemoveMarkerIcon(const std::string& icon) override;
  /// Points in the box's coordinates.
  std::string GetVariableAtPoint(float x, float y);
  std::string GetIndicatorTextAtPoint(float x, float y);

  // What the language service reads and writes.
  const std::string& EditedText() const override { return text; }
  std::vector<StyleRun>& StyleRuns() override { return styleRuns; }
  std::vector<EditorIndicator>& Indicators() override { return indicators; }
  uint32_t GetColor(const std::string& name) const override;
  TextBox& TextPart() override { return *this; }
  void SetEventFilter(std::function<bool(Event*)> filter) override { preEventHook = std::move(filter); }

  /// Told the new size after each zoom step.
  std::function<void(int)> fontSizeChanged;
  /// Colours by regular expression at each rebuild; empty unless the owner fills it.
  std::vector<StylePattern> stylePatterns;
  /// Sorted by line.
  std::vector<LineMarker> markers;
  /// Owned, unless a list box took it over; its destructor clears this.
  FunctionDataProvider* functionProvider = nullptr;
  std::vector<StyleRun> styleRuns;
  /// Sorted by start; a new one goes after those with an equal or smaller start.
  std::vector<EditorIndicator> indicators;
  /// The pop-up shows while this is not empty.
  std::vector<std::string> completions;
  std::string completionTyped;
  /// Shown while not empty.
  std::string callTip;
  /// Unscaled pixels, kept between kSmallestFontSize and kLargestFontSize.
  int fontSize = 16;
  bool threaded = false;
  /// Sees every event first; false swallows it.
  std::function<bool(Event*)> preEventHook;
  /// "ScriptEditorThread", while the editor lives.
  SDL_Thread* analysisThread = nullptr;
  TMutex queueLock;
  /// Guarded by queueLock; the thread takes the newest first.
  std::vector<std::string> commandQueue;
  std::atomic<bool> stopRequested = false;
  lua_State* luaState = nullptr;
  TMutex luaLock;
  /// Posted once per queued command and once at stop.
  std::unique_ptr<TSemaphore> wakeUp;

private:
  /// The outline of the text to the provider; only the thread that made the editor touches
  /// the list box, so a rebuild on the analysis thread leaves it to the next draw.
  void UpdateOutline();
  void ApplyStylePatterns();
  void Zoom(int size);
  /// The byte under a point, as a click finds it but without the click's nudge.
  uint64_t PositionAtPoint(float x, float y);
  void DrawRows(uint32_t foreground);
  void DrawHighlights();
  void DrawMarkers();
  void DrawCompletions();
  /// x of a byte of a row, measured on what the row draws.
  int RowPrefixWidth(size_t row, uint64_t position);

  uint64_t fontGeneration_ = 0;
  /// SDL's id of the thread that made the editor.
  unsigned long ownerThread_ = 0;
  std::atomic<bool> outlineStale_ = false;
  /// The colour runs of one row in its own character indices, rebuilt for each row drawn.
  std::vector<TTextColorRange> rowRanges_;
};
