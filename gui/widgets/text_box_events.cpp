// The text box's input: keys, typed text, Tab indenting, the system clipboard and the mouse.
#include "gui/widgets/text_box.h"

#include "gui/skin_services.h"

#include <SDL.h>

#include <algorithm>

namespace {

// Letter codes run on from kKeyA in alphabetical order, so C is 2 places after A, V is 21 and X is
// 23.
constexpr int32_t kKeyC = kKeyA + 2;
constexpr int32_t kKeyV = kKeyA + 21;
constexpr int32_t kKeyX = kKeyA + 23;
/// A key held down long enough to repeat.
constexpr int32_t kEventKeyRepeat = kEventKeyDown + 1;

/// The clipboard's bytes as they are, carriage returns dropped; empty when there is none.
std::string ClipboardText() {
  // SDL hands over a buffer that the caller must release with SDL_free. The bytes are copied into
  // the string first, and SDL_free accepts null.
  char* bytes = SDL_GetClipboardText();
  std::string result = bytes ? bytes : "";
  SDL_free(bytes);
  std::erase(result, '\r');
  return result;
}

}  // namespace

// Pulls all three offsets of the front cursor back into [0, text.size()], since they index into
// text directly: a caret of 12 in a text of 8 bytes becomes 8. It bounds them only; it does not
// move an offset to a character boundary.
void TextBox::ClampCursor() {
  TextCursor& cursor = carets.front();
  cursor.caret = std::min<uint64_t>(cursor.caret, text.size());
  cursor.selectionStart = std::min<uint64_t>(cursor.selectionStart, text.size());
  cursor.selectionEnd = std::min<uint64_t>(cursor.selectionEnd, text.size());
}

void TextBox::Notify() {
  if (langInterface) langInterface->UpdateCompletion();
}

// Call this after text has changed. The lines are rebuilt before the handlers run, so a handler
// that looks at the box finds lines that match the new text.
void TextBox::Edited() {
  // The caret shows at once after an edit.
  caretBlink.Start();
  RebuildLines();
  for (const auto& handler : changedHandlers)
    if (handler) handler();
}

// Erases the selected bytes and leaves the caret, with an empty selection, where they began. The
// change is reported before the erase as a negative size: a selection of 3 to 7 gives (3, -4).
// Ordering the ends first matters because the offsets are unsigned, and a reversed pair would wrap
// round in the subtraction. Rebuilding the lines is left to the caller, through Edited.
void TextBox::RemoveSelection() {
  TextCursor& cursor = carets.front();
  cursor.OrderSelection();
  const uint64_t start = cursor.selectionStart;
  FireTextChanged(static_cast<int64_t>(start), static_cast<int64_t>(start) - static_cast<int64_t>(cursor.selectionEnd));
  text.erase(start, cursor.selectionEnd - start);
  cursor.caret = cursor.selectionStart = cursor.selectionEnd = start;
}

// Reports the insertion at the old caret with a positive size, then moves the caret on by advance
// bytes and empties the selection. It does not replace a selection, so callers remove that first,
// and they call Edited afterwards.
void TextBox::InsertAtCaret(const std::string& bytes, uint64_t advance) {
  TextCursor& cursor = carets.front();
  text.insert(cursor.caret, bytes);
  FireTextChanged(static_cast<int64_t>(cursor.caret), static_cast<int64_t>(bytes.size()));
  cursor.caret = cursor.selectionStart = cursor.selectionEnd = cursor.caret + advance;
}

bool TextBox::HandleEvent(Event* event) {
  if (TooltipHolder::HandleEvent(event)) Component::HandleEvent(event);
  // Must precede the handlers below, which use the cursor's offsets to index text.
  ClampCursor();
  const bool enabled = IsEnabled();
  switch (event->type) {
    case kEventKeyDown:
    case kEventKeyRepeat:
      // HandleKey returns true for Tab alone, which is then treated as typed character 9, so that
      // indenting and replacing a selection live in HandleText.
      if (HandleKey(event, enabled)) HandleText(event, 9, enabled);
      break;
    case kEventTextInput:
      HandleText(event, event->code, enabled);
      break;
    case kEventLeftDown:
    case kEventLeftUp:
    case kEventDoubleClick:
    case kEventMouseMove:
      HandleMouse(event);
      break;
    default:
      break;
  }
  return true;
}

// Works in three steps: the key itself edits or moves the caret, then Shift stretches the
// selection to the new caret, then Control runs its shortcuts. The values taken here are those
// from before the key, which the Shift step needs to tell the moving end from the fixed one.
bool TextBox::HandleKey(Event* event, bool enabled) {
  TextCursor& cursor = carets.front();
  const uint64_t caret = cursor.caret;
  const bool hadSelection = cursor.HasSelection();
  const uint64_t smaller = std::min(cursor.selectionStart, cursor.selectionEnd);
  const uint64_t larger = std::max(cursor.selectionStart, cursor.selectionEnd);
  // Without Shift, a moving key drops the selection by making both ends equal. With Shift the ends
  // stay for the extension step further down.
  const auto collapse = [&] {
    if (!event->shift) cursor.selectionStart = cursor.selectionEnd = 0;
  };
  switch (event->code) {
    case kKeyBackspace:
      if (!enabled) break;
      // With nothing selected, the character before the caret is selected so that RemoveSelection
      // can serve both cases. For a two-byte character ending at caret 3, the selection becomes 1
      // to 3 and both bytes go.
      if (!cursor.HasSelection() && caret > 0) {
        cursor.selectionStart = caret - UTF8PrevCharLength(text, caret);
        cursor.selectionEnd = caret;
      }
      if (cursor.HasSelection()) RemoveSelection();
      Edited();
      Notify();
      ScrollToCaret();
      break;
    case kKeyDelete:
      if (!enabled) break;
      if (!cursor.HasSelection()) {
        // Nothing follows the caret, so the key ends here without an edit, a notification or a
        // layout request.
        if (caret >= text.size()) return false;
        cursor.selectionStart = caret;
        cursor.selectionEnd = caret + UTF8CharLength(text.c_str() + caret);
      }
      RemoveSelection();
      Edited();
      Notify();
      ScrollToCaret();
      break;
    case kKeyHome:
    case kKeyEnd: {
      collapse();
      const TextLine& line = lines[LineAt(caret)];
      if (event->code == kKeyHome) {
        cursor.caret = line.start;
      } else {
        const uint64_t end = line.start + line.length;
        // A line's length counts its newline, and End must stop before it. In "ab\ncd" the first
        // line has start 0 and length 3, so End goes to 2; the last line has no newline, so End
        // goes to 5.
        cursor.caret = end > line.start && text[end - 1] == '\n' ? end - 1 : end;
      }
      Notify();
      caretBlink.Start();
      break;
    }
    case kKeyLeftArrow:
    case kKeyRightArrow:
      collapse();
      // Zero means that no column is remembered, so the next Up or Down measures it afresh from
      // the caret.
      cursor.column = 0;
      if (event->code == kKeyLeftArrow && caret > 0)
        cursor.caret = event->control ? FindWordStart(text, caret, true) : caret - UTF8PrevCharLength(text, caret);
      if (event->code == kKeyRightArrow && caret < text.size())
        cursor.caret = event->control ? FindWordEnd(text, caret, true) : caret + UTF8CharLength(text.c_str() + caret);
      Notify();
      ScrollToCaret();
      caretBlink.Start();
      break;
    case kKeyUpArrow:
    case kKeyDownArrow: {
      collapse();
      const size_t row = RowAt(caret);
      const bool up = event->code == kKeyUpArrow;
      if ((up && row > 0) || (!up && row + 1 < rows.size())) {
        // The column is counted in characters and kept over successive Up and Down keys. A caret
        // at column 10 that passes through a shorter row therefore returns to column 10 in the
        // next row long enough.
        if (cursor.column == 0) cursor.column = UTF8CountChars(text, rows[row].start, caret - rows[row].start);
        const TextRow& target = rows[up ? row - 1 : row + 1];
        const uint64_t walked = UTF8AdvanceChars(text, target.start, cursor.column);
        // An empty row (the last one after a newline) keeps the caret at its start.
        cursor.caret = target.start + std::min(walked, std::max<uint64_t>(target.length, 1) - 1);
        Notify();
        ScrollToCaret();
      }
      caretBlink.Start();
      break;
    }
    default:
      break;
  }
  // The end where the caret stood follows it and the other end stays. With 3 to 7 selected and the
  // caret at 7, Shift+Right gives 3 to 8; with the caret at 3, Shift+Left gives 2 to 7. Without a
  // selection the old caret becomes the fixed end, so the pair can be reversed, as in 6 and 5
  // after Shift+Right from 5.
  if (event->shift && cursor.caret != caret) {
    const uint64_t moved = cursor.caret;
    if (hadSelection) {
      cursor.selectionStart = caret == smaller ? moved : smaller;
      cursor.selectionEnd = caret == smaller ? larger : moved;
    } else {
      cursor.selectionStart = moved;
      cursor.selectionEnd = caret;
    }
    Notify();
  }
  // Shift with an edit can leave an end past the shortened text.
  ClampCursor();
  if (event->control) {
    // The ends may be reversed at this point, and substr needs start to be the smaller one.
    cursor.OrderSelection();
    const uint64_t start = cursor.selectionStart;
    const std::string selected = text.substr(start, cursor.selectionEnd - start);
    switch (event->code) {
      case kKeyA:
        cursor.selectionStart = 0;
        cursor.selectionEnd = cursor.caret = text.size();
        Notify();
        break;
      case kKeyC:
        SDL_SetClipboardText(selected.c_str());
        break;
      case kKeyV:
        if (!enabled) break;
        {
          // The pasted text replaces the selection, and the caret ends up behind its last byte.
          const std::string pasted = ClipboardText();
          if (cursor.HasSelection()) RemoveSelection();
          InsertAtCaret(pasted, pasted.size());
        }
        Edited();
        Notify();
        ScrollToCaret();
        break;
      case kKeyX:
        if (!enabled) break;
        SDL_SetClipboardText(selected.c_str());
        RemoveSelection();
        Edited();
        Notify();
        ScrollToCaret();
        break;
      default:
        break;
    }
  }
  RequestLayout();
  return event->code == kKeyTab;
}

void TextBox::HandleText(Event* event, int32_t character, bool enabled) {
  // Control shortcuts must not also type their letter. Control together with Alt is let through,
  // because that is how AltGr characters arrive on some keyboard layouts.
  if (!enabled || (event->control && !event->alt)) return;
  if (singleLine && (character == 10 || character == 13)) return;
  if (character == 27) return;
  TextCursor& cursor = carets.front();
  std::string bytes;
  if (character == 9) {
    // Tab indents only when the selection reaches over more than one line; otherwise it types two
    // spaces in place of the selection.
    if (cursor.HasSelection() && LineAt(cursor.selectionStart) != LineAt(cursor.selectionEnd)) {
      IndentLines(event->shift);
      return;
    }
    bytes = "  ";
  } else if (character == 13) {
    // The Return key's 13 is stored as a newline, so the text keeps a single kind of line break.
    bytes = "\n";
  } else {
    bytes = CodePointUTF8(character);
    if (bytes.empty()) return;
  }
  if (cursor.HasSelection()) RemoveSelection();
  InsertAtCaret(bytes, bytes.size());
  Edited();
  RequestLayout();
  Notify();
  ScrollToCaret();
}

// Adds two spaces to every line the selection touches, or takes away two leading spaces, or else
// one tab, leaving other lines alone. The lines table is not refreshed until Edited at the end.
// The selection's end shifts with each change: indenting three lines turns 0 to 10 into 0 to 16.
void TextBox::IndentLines(bool outdent) {
  TextCursor& cursor = carets.front();
  cursor.OrderSelection();
  const size_t first = LineAt(cursor.selectionStart);
  const size_t last = LineAt(cursor.selectionEnd);
  // From the last line up, so that the starts found before stay valid.
  for (size_t line = last + 1; line-- > first;) {
    const uint64_t at = lines[line].start;
    if (!outdent) {
      text.insert(at, "  ");
      FireTextChanged(static_cast<int64_t>(at), 2);
      cursor.selectionEnd += 2;
    } else if (at + 1 < text.size() && text[at] == ' ' && text[at + 1] == ' ') {
      FireTextChanged(static_cast<int64_t>(at), -2);
      text.erase(at, 2);
      cursor.selectionEnd -= 2;
    } else if (at < text.size() && text[at] == '\t') {
      FireTextChanged(static_cast<int64_t>(at), -1);
      text.erase(at, 1);
      cursor.selectionEnd -= 1;
    }
  }
  Edited();
  ScrollToCaret();
}

uint64_t TextBox::MousePosition(const Event* event) {
  if (rows.empty()) return 0;
  // The lookup point lies 5 units, times the UI scale, to the right of the pointer: at scale 2, x
  // = 100 is looked up as 110.
  const auto x = static_cast<int>(static_cast<float>(event->x) + 5.0f * GetUiScale());
  return PositionAt(x, event->y);
}

void TextBox::HandleMouse(Event* event) {
  TextCursor& cursor = carets.front();
  switch (event->type) {
    case kEventLeftDown: {
      // The capture lasts until the button is released, so a drag can go on outside the box.
      CaptureMouse();
      FireChangeEvent();
      cursor.OrderSelection();
      const uint64_t at = MousePosition(event);
      if (!event->shift) {
        cursor.selectionStart = cursor.selectionEnd = at;
      } else if (cursor.caret == cursor.selectionEnd) {
        cursor.selectionEnd = at;
      } else {
        cursor.selectionStart = at;
      }
      cursor.caret = at;
      cursor.OrderSelection();
      cursor.column = 0;
      Notify();
      caretBlink.Start();
      RequestLayout();
      break;
    }
    case kEventLeftUp:
      ReleaseMouse();
      break;
    case kEventMouseMove: {
      if (!event->left) break;
      // The end that holds the caret follows the pointer and the other is the anchor. The ends are
      // not put in order here, so dragging back past the anchor keeps it in place: a press at 5
      // dragged to 3 leaves start 5 and end 3.
      const uint64_t at = MousePosition(event);
      (cursor.caret == cursor.selectionEnd ? cursor.selectionEnd : cursor.selectionStart) = at;
      cursor.caret = at;
      Notify();
      ScrollToCaret();
      RequestLayout();
      caretBlink.Start();
      break;
    }
    case kEventDoubleClick:
      if (event->shift || event->control) break;
      // Selects the word around the caret, together with the spaces after it: in "one two" with
      // the caret at 1 the selection is 0 to 4.
      cursor.selectionStart = FindWordStart(text, cursor.caret, false);
      cursor.caret = cursor.selectionEnd = FindWordEnd(text, cursor.caret, false);
      Notify();
      break;
    default:
      break;
  }
}
