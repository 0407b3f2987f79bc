// The script editor's input: the event hook, the text box's editing, completion closing, the
// commands for the analysis thread and the zoom by wheel with the command key.
#include "devtools/debugger/editor/script_editor.h"

#include "base/semaphore.h"
#include "devtools/debugger/editor/console_resources.h"
#include "gui/skin_services.h"

#include <algorithm>

namespace {

constexpr int32_t kKeyF11 = kKeyF1 + 10;

// Counts reloads of the shared code font. An editor whose own copy of the number differs rebuilds
// its rows at its next draw.
uint64_t gCodeFontGeneration = 0;

}  // namespace

uint64_t CodeFontGeneration() { return gCodeFontGeneration; }

// Builds the Lua call that reports a typed character. Line feed and carriage return both become
// the escape \n, and a quote or backslash gets a backslash in front, as it would otherwise end or
// alter the Lua string. A code without a UTF-8 form gives an empty command, which the caller does
// not post.
std::string CharacterCommand(int32_t code) {
  std::string character;
  if (code == 10 || code == 13) {
    character = "\\n";
  } else {
    character = CodePointUTF8(code);
    if (character.empty()) return {};
    if (character == "'" || character == "\\") character.insert(0, 1, '\\');
  }
  return "M.OnChar('" + character + "')";
}

// The queue's lock is released before the semaphore is posted, so the woken thread does not run
// straight into it. Each command brings one post, and the thread takes at most one command per
// wake.
void ScriptEditor::PostLuaCommand(const std::string& command) {
  {
    TMutexLocker lock(&queueLock);
    commandQueue.push_back(command);
  }
  if (wakeUp) wakeUp->Post();
}

// The hook can refuse the event, which then goes no further. Otherwise the text box edits first,
// so the commands and callbacks sent from the switch follow the change.
bool ScriptEditor::HandleEvent(Event* event) {
  if (preEventHook && !preEventHook(event)) return false;
  if (threaded) {
    // The analysis thread reads and changes the text too.
    TMutexLocker lock(&EditorStyleLock());
    TextBox::HandleEvent(event);
  } else {
    TextBox::HandleEvent(event);
  }
  const bool scripted = threaded && luaState;
  switch (event->type) {
    case kEventKeyDown:
      // Shift alone leaves the completions open, so a capital can be typed while they show.
      if (event->code != kKeyLeftShift && event->code != kKeyRightShift) {
        TMutexLocker lock(&EditorStyleLock());
        completions.clear();
      }
      break;
    case kEventKeyUp:
      if (event->code != kKeyF11) break;
      if (scripted) PostLuaCommand("M.goto_definition()");
      if (langInterface) langInterface->GotoDefinition();
      break;
    case kEventLeftUp:
      if (scripted) {
        {
          TMutexLocker lock(&EditorStyleLock());
          completions.clear();
        }
        PostLuaCommand("M.OnUpdateUI()");
      }
      if (langInterface) langInterface->OnUpdateUI();
      break;
    case kEventMouseEnter:
      SetCursorKind(kCursorIBeam);
      break;
    case kEventMouseLeave:
      SetCursorKind(kCursorNone);
      break;
    case kEventWheelUp:
      if (event->control && fontSize < kLargestFontSize) Zoom(fontSize + 1);
      RequestLayout();
      break;
    case kEventWheelDown:
      if (event->control && fontSize > kSmallestFontSize) Zoom(fontSize - 1);
      RequestLayout();
      break;
    case kEventTextInput:
      if (scripted) {
        const std::string command = CharacterCommand(event->code);
        if (!command.empty()) PostLuaCommand(command);
      }
      if (langInterface) langInterface->OnChar(event->code);
      break;
    default:
      break;
  }
  // Zero is the top of the text; a positive offset would open a gap above the first row.
  scrollOffset.y = std::min(scrollOffset.y, 0);
  return true;
}

// Reloads the font that the editors share and raises the generation, which is how the others learn
// of it. This editor lays its text out again at once.
void ScriptEditor::Zoom(int size) {
  fontSize = size;
  if (fontSizeChanged) fontSizeChanged(size);
  // Every editor draws with this font: each lays its rows out again before its next draw.
  ConsoleFont().Load(FromUTF8(ConsoleFontPath()), 0xFFFFFF, false, 0, false, TPoint(0, 0),
                     GetUiScale() * static_cast<float>(size), 0);
  ++gCodeFontGeneration;
  // A copy, so that SetText is not handed the very string it replaces.
  const std::string current = text;
  SetText(current);
}
