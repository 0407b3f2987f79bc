/*
 * Keeps the editor's text, line index, colour runs, indicators and markers in step as the text is
 * replaced, edited or rebuilt. RebuildLines is the centre: it queues analysis commands in a
 * threaded editor, lets the language interface parse, then renews rows, outline, gutter and
 * pattern colours. The main and analysis threads share this state under EditorStyleLock, while the
 * outline's list box is left to the thread that made the editor.
 */
#include "devtools/debugger/editor/script_editor.h"

#include "base/semaphore.h"
#include "devtools/debugger/editor/console_resources.h"
#include "devtools/debugger/editor/function_outline.h"
#include "devtools/debugger/editor/script_editor_thread.h"
#include "gui/skin.h"
#include "gui/widgets/scroll_pane.h"

#include <SDL_thread.h>
#include <lua.hpp>

#include <algorithm>

TMutex& EditorStyleLock() {
  // Allocated once and never deleted, so the lock still works for editors destroyed during static
  // destruction.
  static TMutex* lock = new TMutex;
  return *lock;
}

ScriptEditor::ScriptEditor(bool threaded, LangInterface* language) : threaded(threaded) {
  langInterface = language;
  // Must be set before RebuildLines below, as must functionProvider: UpdateOutline compares the
  // thread id and fills the provider.
  ownerThread_ = SDL_ThreadID();
  if (threaded) {
    // The state and the semaphore exist before anything may queue for them.
    luaState = luaL_newstate();
    wakeUp = std::make_unique<TSemaphore>();
  }
  font = &ConsoleFont();
  noPadding = true;
  functionProvider = new FunctionDataProvider(this);
  wordWrap = true;
  fontGeneration_ = CodeFontGeneration();
  RebuildLines();
  // Started last, so that it never sees a half-built editor; what the rebuild queued runs after
  // the thread's own "cleanUp()", newest first.
  if (threaded) StartAnalysisThread(*this);
}

ScriptEditor::~ScriptEditor() {
  if (threaded) {
    // The thread runs commands in luaState, so it has to stop before the state is closed.
    StopAnalysisThread(*this);
    lua_close(luaState);
  }
  delete functionProvider;
}

void ScriptEditor::ApplyStyle() {
  TextBox::ApplyStyle();
  font = &ConsoleFont();
}

uint32_t ScriptEditor::GetColor(const std::string& name) const { return gSkin ? gSkin->GetColor(name) : 0; }

void ScriptEditor::SetText(const std::string& newText) {
  if (auto* pane = dynamic_cast<ScrollPane*>(scrollOwner)) pane->ScrollTo(-1, 0);
  if (langInterface) langInterface->ClearParseState();
  if (threaded) PostLuaCommand("cleanUp()");
  // The lock is recursive, so RebuildLines can take it again. Holding it from here on keeps the
  // other thread from seeing new text with offsets that belong to the old one.
  TMutexLocker lock(&EditorStyleLock());
  indicators.clear();
  markers.clear();
  completions.clear();
  styleRuns.clear();
  text = newText;
  // The language interface parses before the index is rebuilt, so the second rebuild lets it
  // see the rows of the new text.
  RebuildLines();
  RebuildLines();
}

void ScriptEditor::RebuildLines() {
  if (threaded) {
    PostLuaCommand("M.OnStyle(editor)");
    PostLuaCommand("M.list_warnings()");
  }
  // All of it under the lock: the analysis thread rebuilds too, after its own edits.
  TMutexLocker lock(&EditorStyleLock());
  if (langInterface) langInterface->Parse();
  TextBox::RebuildLines();
  if (threaded) UpdateOutline();
  fontGeneration_ = CodeFontGeneration();
  // Measures the gutter with zeros, at least two. 250 lines pass the powers 10 and 100 and give
  // "0000"; exactly 100 lines give "000".
  std::string sample = "00";
  for (uint64_t power = 10; power < lines.size(); power *= 10) sample += '0';
  gutterWidth = (font ? font->GetTextWidth(sample) : 0) + 30;
  // With patterns set, the runs already there are dropped and built anew; without them styleRuns
  // is left alone here.
  if (!stylePatterns.empty()) ApplyStylePatterns();
}

void ScriptEditor::UpdateOutline() {
  if (SDL_ThreadID() != ownerThread_) {
    outlineStale_ = true;
    return;
  }
  outlineStale_ = false;
  if (functionProvider) functionProvider->SetFunctions(CollectOutline(text));
}

void ScriptEditor::ApplyStylePatterns() {
  styleRuns.clear();
  for (const StylePattern& pattern : stylePatterns) AddPatternRuns(pattern.pattern, text, styleRuns, ScriptEditor::GetColor(pattern.colourName));
  RemoveOverlappingRuns(styleRuns);
}

void ScriptEditor::FireTextChanged(int64_t position, int64_t length) {
  {
    TMutexLocker lock(&EditorStyleLock());
    // A position inside removed bytes goes to where they were removed.
    const auto shift = [position, length](uint64_t& at) {
      const auto value = static_cast<int64_t>(at);
      if (value <= position) return;
      at = static_cast<uint64_t>(std::max(value + length, position));
    };
    for (StyleRun& run : styleRuns) {
      shift(run.start);
      shift(run.end);
    }
    for (EditorIndicator& indicator : indicators) {
      shift(indicator.start);
      shift(indicator.end);
    }
  }
  TextBox::FireTextChanged(position, length);
}

void ScriptEditor::CalcMinSize() {
  const int pitch = (font ? font->lineHeight : 0) + lineSpacing;
  if (auto* pane = dynamic_cast<ScrollPane*>(scrollOwner)) pane->scrollStep = pitch * 3;
  Component::Layout();
  selectionStyle.SetParent(this);
  selectionStyle.Layout();
  // Counts rows, not lines, because word wrap can spread one line over several rows.
  minSize = {kSizeNotSet, paddingTop + paddingBottom + static_cast<float>(rows.size()) * static_cast<float>(pitch)};
}

void ScriptEditor::SetLineBackground(int line, uint32_t colour) {
  if (line < 0 || static_cast<size_t>(line) >= lines.size()) return;
  lines[static_cast<size_t>(line)].colour = colour;
  // Set besides the colour, so a line given colour 0 still differs from a cleared one.
  lines[static_cast<size_t>(line)].flag = 1;
}

void ScriptEditor::ClearLineBackgrounds() {
  for (TextLine& line : lines) {
    line.colour = 0;
    line.flag = 0;
  }
}

void ScriptEditor::AddMarkerIcon(int line, const std::string& icon) {
  TMutexLocker lock(&EditorStyleLock());
  const auto number = static_cast<uint32_t>(line);
  for (std::string LineMarker::*slot : {&LineMarker::icon1, &LineMarker::icon2})
    for (LineMarker& marker : markers)
      if (marker.line == number && (marker.*slot).empty()) {
        marker.*slot = icon;
        return;
      }
  markers.push_back({number, icon, {}});
  std::stable_sort(markers.begin(), markers.end(),
                   [](const LineMarker& a, const LineMarker& b) { return a.line < b.line; });
}

void ScriptEditor::RemoveMarkerIcon(const std::string& icon) {
  TMutexLocker lock(&EditorStyleLock());
  if (icon.empty()) {
    markers.clear();
    return;
  }
  for (LineMarker& marker : markers) {
    if (marker.icon1 == icon) marker.icon1.clear();
    if (marker.icon2 == icon) marker.icon2.clear();
  }
  // A marker goes only when both slots are empty; one that keeps an icon stays, and AddMarkerIcon
  // can refill its free slot.
  std::erase_if(markers, [](const LineMarker& marker) { return marker.icon1.empty() && marker.icon2.empty(); });
}

uint64_t ScriptEditor::PositionAtPoint(float x, float y) {
  TMutexLocker lock(&EditorStyleLock());
  return PositionAt(static_cast<int>(x), static_cast<int>(y));
}

std::string ScriptEditor::GetVariableAtPoint(float x, float y) {
  // PositionAtPoint gives up its lock on return, so this function does not itself hold it while
  // the language interface or Lua runs.
  const uint64_t position = PositionAtPoint(x, y);
  if (langInterface) return langInterface->GetHoverInfo(static_cast<int64_t>(position));
  // The analysis scripts count from 1.
  return EvaluateLua(TString::Format(L"return getvariableatpos(%llu)", static_cast<unsigned long long>(position + 1)));
}

std::string ScriptEditor::GetIndicatorTextAtPoint(float x, float y) {
  const uint64_t position = PositionAtPoint(x, y);
  TMutexLocker lock(&EditorStyleLock());
  // Relies on the order by start: the first indicator ending past the position decides. With 5 to
  // 9 and 12 to 15, position 10 stops at the second, lies before its start and gives an empty
  // text; ends are exclusive, so 9 does the same.
  for (const EditorIndicator& indicator : indicators)
    if (position < indicator.end) return position >= indicator.start ? indicator.text : std::string();
  return {};
}
