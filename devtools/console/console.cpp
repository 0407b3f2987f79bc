/*
 * Turns key and text events into edits of one command line, with a completion popup, a history and
 * views that page, pan and zoom. HandleInput passes each key to MoveTexture and then to EditLine,
 * which changes the line and notes in a TEdit what must follow. From that, HandleInput does at
 * most one thing: it accepts the selected completion, parses the line again and rebuilds the list,
 * or filters the list by the word at the cursor. Return with no popup runs the line through
 * RunLine, which ends in a Reset.
 */
#include "devtools/console/console.h"

#include "actions/animation/running_animations.h"
#include "base/input_event_kinds.h"
#include "devtools/console/console_host.h"

#include <SDL_keycode.h>

#include <algorithm>

namespace {

constexpr int kBackspace = 8;
constexpr int kTab = 9;
constexpr int kReturn = 13;
constexpr int kEscape = 27;
constexpr int kDelete = 127;
constexpr int kHome = 0x4000004A;
constexpr int kPageUp = 0x4000004B;
constexpr int kEnd = 0x4000004D;
constexpr int kPageDown = 0x4000004E;
constexpr int kRight = 0x4000004F;
constexpr int kLeft = 0x40000050;
constexpr int kDown = 0x40000051;
constexpr int kUp = 0x40000052;
constexpr int kKeypad2 = 0x4000005A;
constexpr int kKeypad4 = 0x4000005C;
constexpr int kKeypad6 = 0x4000005E;
constexpr int kKeypad7 = 0x4000005F;
constexpr int kKeypad8 = 0x40000060;
constexpr int kKeypad9 = 0x40000061;
constexpr int kCtrlMask = 0x00C0;
constexpr int kLeftAltMask = 0x0100;

// The key codes above are written as plain numbers; the build stops here if SDL's values differ.
static_assert(kHome == SDLK_HOME && kPageUp == SDLK_PAGEUP && kEnd == SDLK_END && kPageDown == SDLK_PAGEDOWN);
static_assert(kRight == SDLK_RIGHT && kLeft == SDLK_LEFT && kDown == SDLK_DOWN && kUp == SDLK_UP);
static_assert(kKeypad2 == SDLK_KP_2 && kKeypad4 == SDLK_KP_4 && kKeypad6 == SDLK_KP_6);
static_assert(kKeypad7 == SDLK_KP_7 && kKeypad8 == SDLK_KP_8 && kKeypad9 == SDLK_KP_9);
static_assert(kBackspace == SDLK_BACKSPACE && kTab == SDLK_TAB && kReturn == SDLK_RETURN);
static_assert(kEscape == SDLK_ESCAPE && kDelete == SDLK_DELETE);
static_assert(kCtrlMask == KMOD_CTRL && kLeftAltMask == KMOD_LALT);

constexpr int kPanStep = 30;
constexpr float kZoomStep = 0.1f;
// The page is drawn at 1 / zoom of its size: zero would divide by zero.
constexpr float kMinZoom = 0.1f;
constexpr int kLastOutputPage = 65535;

}  // namespace

// The empty list is static so that the reference returned for a null argument stays valid after
// the call.
const std::vector<TGAnimation*>& ListAnimations(TRunningAnimations* animations) {
  static const std::vector<TGAnimation*> kNone;
  return animations ? animations->GetActiveAnimations() : kNone;
}

TConsole::TConsole(TConsoleHost& host, TRunningActions& actions, TEntityRegistry& registry)
    : host_(host), actions_(actions), registry_(registry) {
  ComputeMaxRows();
  Reset();
}

// Leaves the history, the output lines and the completions alone, so SetActive and RunLine build
// or hide the popup right after calling it.
void TConsole::Reset() {
  line.clear();
  for (TString& arg : args) arg.clear();
  valueText.clear();
  tooManyArguments = false;
  cursor = 0;
  lineScroll = 0;
  outputPage = 0;
  caretTimer.Start();
  caretVisible = true;
  command = ccNone;
  keyword = ckNone;
  switchValue = 0;
  traceKind = 0;
  lastWordIndex = 0;
  sceneArgument = -1;
  // An empty line still counts as one word, in state 0, so that word index 0 has an entry.
  wordStates.assign(1, 0);
  selection = 0;
  popupX = cursor;
  popupXPending = true;
}

void TConsole::SetActive(bool show) {
  active = show;
  if (!show) return;
  Reset();
  outputLines.clear();
  BuildCompletions(0);
}

// Below a width of 800 the margins stay as they were. The rows are counted again because marginY
// takes part in them.
void TConsole::ChooseMargins() {
  const int width = host_.GetGameWindowSize().width;
  if (width >= 1024) marginX = marginY = 30;
  else if (width >= 800) marginX = marginY = 20;
  ComputeMaxRows();
}

// With a window height of 600, a line height of 16 and a margin of 20, (600 - 48 - 20) / 16 gives
// 33 rows.
void TConsole::ComputeMaxRows() {
  TConsoleCanvas& canvas = host_.GetCanvas();
  canvas.SelectFont(fontIndex);
  const int lineHeight = canvas.GetLineHeight();
  if (lineHeight <= 0) {
    maxRows = 1;
    return;
  }
  // Signed: a window lower than three lines gives a negative count, which is one row.
  const int rows = (host_.GetGameWindowSize().height - 3 * lineHeight - marginY) / lineHeight;
  maxRows = static_cast<size_t>(std::max(rows, 1));
}

// A completion count of zero also changes what keys do: Tab then closes the console, Return runs
// the line and Escape resets it.
void TConsole::HidePopup() {
  completions.clear();
  completionCount = 0;
}

bool TConsole::HandleInput(int eventType, const TString& text, int keyCode, int modifiers) {
  if (eventType >= eEvtControllerKeyDown && eventType <= eEvtControllerAxis) return false;
  if (eventType != eEvtKeyDown && eventType != eEvtKeyTextInput) return active;
  // Stands before the active check, so Home toggles this even while the console is closed.
  if (keyCode == kHome && !host_.IsPackedGame()) diag = !diag;
  if (!active) return false;
  MoveTexture(keyCode);
  TEdit edit;
  EditLine(text, keyCode, modifiers, edit);
  int wordIndex = 0, wordStart = 0, wordEnd = 0;
  TString word;
  bool inWord = false;
  FindWordAtCursor(wordIndex, wordStart, wordEnd, word, inWord);
  if (!inWord && edit.blankTyped) {
    edit.rebuild = true;
    popupXPending = true;
  } else if (edit.edited && wordIndex != lastWordIndex) {
    HidePopup();
  }
  // Accepting comes first because the word bounds just found still fit the line: EditLine leaves
  // the text alone when it asks for this. After RunLine no flag is set, so the popup state it left
  // survives.
  if (edit.accept) {
    AcceptCompletion(wordStart, wordEnd);
  } else if (edit.rebuild) {
    Parse();
    BuildArgumentStates();
    lastWordIndex = wordIndex;
    if (static_cast<size_t>(wordIndex) < wordStates.size()) BuildCompletions(wordStates[static_cast<size_t>(wordIndex)]);
    else HidePopup();
  } else if (edit.edited) {
    FilterCompletions(word);
  }
  return true;
}

void TConsole::MoveTexture(int keyCode) {
  const float oldZoom = textureZoom;
  switch (keyCode) {
    case kKeypad4: texturePanX += kPanStep; return;
    case kKeypad6: texturePanX -= kPanStep; return;
    case kKeypad8: texturePanY += kPanStep; return;
    case kKeypad2: texturePanY -= kPanStep; return;
    case kKeypad7: textureZoom += kZoomStep; break;
    case kKeypad9:
      // Repeated float steps may land slightly beside 0.1, hence the half step of tolerance: from
      // about 0.2 the zoom still reaches 0.1, while from 0.1 the next value, about 0, is below
      // 0.05 and refused.
      if (textureZoom - kZoomStep < kMinZoom - kZoomStep / 2) return;
      textureZoom -= kZoomStep;
      break;
    default: return;
  }
  // Keeps pan times zoom nearly constant. Going from zoom 1.0 to 1.1 turns a pan of 60 into 54,
  // the fraction being dropped.
  texturePanX = static_cast<int>(oldZoom * static_cast<float>(texturePanX) / textureZoom);
  texturePanY = static_cast<int>(oldZoom * static_cast<float>(texturePanY) / textureZoom);
}

void TConsole::EditLine(const TString& text, int keyCode, int modifiers, TEdit& edit) {
  const bool popupShown = completionCount > 0;
  const bool ctrl = (modifiers & kCtrlMask) != 0;
  const int length = line.Len();
  // A line that has become empty needs its candidates built anew; otherwise filtering by the
  // shortened word is enough.
  auto removed = [&] {
    if (line.empty()) {
      popupXPending = true;
      edit.rebuild = true;
    } else {
      edit.edited = true;
    }
  };
  switch (keyCode) {
    case kBackspace:
      if (cursor < 1) break;
      line.erase(static_cast<size_t>(--cursor), 1);
      removed();
      break;
    case kDelete:
      if (cursor >= length) break;
      line.erase(static_cast<size_t>(cursor), 1);
      removed();
      break;
    case kTab:
      if (popupShown) edit.accept = true;
      else active = false;
      break;
    case kReturn:
      if (popupShown) edit.accept = true;
      else RunLine();
      break;
    case kEscape:
      if (popupShown) HidePopup();
      else Reset();
      break;
    case kHome:
      if (!ctrl) cursor = 0;
      else if (pageMode == kOutputPage) outputPage = 0;
      else pageIndex = 0;
      break;
    case kEnd:
      if (!ctrl) cursor = length;
      else if (pageMode == kAnimationPage) pageIndex = std::max(host_.GetCanvas().GetRunningAnimationCount() - 1, 0);
      else if (pageMode == kTexturePage) pageIndex = std::max(host_.GetCanvas().GetAtlasPageCount() - 1, 0);
      else outputPage = kLastOutputPage;
      break;
    case kPageUp:
      if (pageMode == kOutputPage) outputPage -= outputPage > 0 ? 1 : 0;
      else pageIndex -= pageIndex > 0 ? 1 : 0;
      break;
    case kPageDown: {
      if (pageMode == kOutputPage) {
        outputPage += outputPage < kLastOutputPage ? 1 : 0;
        break;
      }
      TConsoleCanvas& canvas = host_.GetCanvas();
      const int count = pageMode == kAnimationPage ? canvas.GetRunningAnimationCount() : canvas.GetAtlasPageCount();
      if (pageIndex < count - 1) ++pageIndex;
      break;
    }
    case kRight:
      if (cursor >= length) break;
      ++cursor;
      HidePopup();
      break;
    case kLeft:
      if (cursor <= 0) break;
      --cursor;
      HidePopup();
      break;
    case kDown:
      if (modifiers & kLeftAltMask) RecallHistory(false);
      else if (popupShown && selection + 1 < completionCount && selection + 1 < maxRows) ++selection;
      break;
    case kUp:
      if (modifiers & kLeftAltMask) RecallHistory(true);
      else if (selection > 0) --selection;
      break;
    default:
      // Keys that bring no text leave every flag unset, so the popup stays as it is.
      if (text.empty()) break;
      line.insert(static_cast<size_t>(cursor), text);
      cursor += text.Len();
      edit.blankTyped = text == L" ";
      edit.edited = true;
      break;
  }
}

void TConsole::RunLine() {
  Parse();
  Execute();
  // Must come before Reset, which clears the line. Empty and repeated lines are stored too.
  history.push_back(line);
  if (history.size() > kHistorySize) history.erase(history.begin());
  historyCursor = 0;
  // Read before Reset, which sets command and keyword back to none.
  const bool keepsOutput =
      command == ccPrint || command == ccHelp || (command == ccShow && keyword == ckTextures);
  Reset();
  if (keepsOutput) HidePopup();
  else BuildCompletions(0);
}

// Wraps at both ends: with three lines, going older from index 0 gives 2, 1, 0 and then 2 again.
// An index beyond the newest line counts as no position yet.
void TConsole::RecallHistory(bool older) {
  if (history.empty()) return;
  const size_t newest = history.size() - 1;
  const bool none = historyCursor > newest;
  if (older) historyCursor = none || historyCursor == 0 ? newest : historyCursor - 1;
  else historyCursor = none || historyCursor == newest ? 0 : historyCursor + 1;
  line = history[historyCursor];
  cursor = line.Len();
  HidePopup();
}

// If the word "tex" in "show tex foo" has bounds 5 and 9, the tail moves back to 8, and accepting
// "textures" gives "show textures foo" with the cursor at 13.
void TConsole::AcceptCompletion(int wordStart, int wordEnd) {
  const size_t index = completionFirst + selection;
  if (index >= completions.size()) return;
  TString entry = completions[index];
  // Quotes keep an entry with blanks together as one argument; the cursor position counts them.
  if (entry.find(L' ') != TString::npos) entry = L"\"" + entry + L"\"";
  // The blank that ends the word stays with the text behind it.
  int tail = std::min(wordEnd, line.Len());
  if (tail > wordStart && line[static_cast<size_t>(tail - 1)] == L' ') --tail;
  line = line.Mid(0, wordStart) + entry + line.Mid(tail);
  cursor = wordStart + entry.Len();
  HidePopup();
}
