// The list box's input: clicks, drags and drops, keys, type-ahead and the in-place editor.
#include "gui/widgets/list_box.h"

#include <algorithm>
#include <cctype>

namespace {

// Losing the focus keeps the edit just as Return does; only Escape discards it.
bool IsCommit(const Event& event) {
  return event.type == kEventFocusLost ||
         (event.type == kEventKeyDown && (event.code == kKeyReturn || event.code == kKeyPadEnter));
}

constexpr int32_t kKeyF2 = kKeyF1 + 1;

// The cast to unsigned char matters: tolower is undefined for negative values other than EOF.
char Lowered(int32_t c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

}  // namespace

// A row out of range leaves the selection empty and tells nobody, because ToggleSelection returns
// early.
void ListBox::SelectOnly(int64_t row, bool fire) {
  selection.clear();
  ToggleSelection(row, fire);
}

// Needs a provider. HandleLeftUp reads the row back from the wheel field after this call.
bool ListBox::OfferToProvider(Event* event) {
  event->wheel = static_cast<int32_t>(RowAt(event->y));
  return provider->OnMouse(event);
}

void ListBox::BeginEdit() {
  if (!provider || !provider->editable || selection.empty() || GetSelection() == -1 || editing) return;
  const int64_t row = GetSelection();
  editing = true;
  editor.SetParent(this);
  editor.Layout();
  editor.CalcMinSize();
  // GetRowTop includes the scroll offset; it is taken out here because Draw and HandleEditing add
  // the current one. The height needs the CalcMinSize call above.
  editor.bounds = {0, static_cast<float>(GetRowTop(row) - scrollOffset.y), bounds.width, editor.minSize.height};
  editor.SetText(provider->GetText(row));
  // Typing goes on from the end of the row's text.
  const uint64_t end = editor.GetText().size();
  editor.carets.front() = TextCursor{end, end, end, 0};
  editor.FireChangeEvent();
  focused = &editor;
}

void ListBox::EndEdit() {
  editing = false;
  ForgetChild(&editor);
}

// The row is read from the selection again rather than remembered from BeginEdit, so the selection
// must not change during an edit. Callbacks run last, when the text is stored and editing is off,
// so they may begin another edit.
void ListBox::CommitEdit() {
  const int64_t row = GetSelection();
  provider->SetText(row, editor.GetText());
  // The provider does not know the row's laid-out text.
  InvalidateRows(row);
  EndEdit();
  FireChangeEvent();
  for (const auto& callback : editCommittedCallbacks) callback();
}

bool ListBox::HandleEditing(Event* event) {
  if (event->type == kEventKeyDown && event->code == kKeyEscape) {
    EndEdit();
    for (const auto& callback : editCancelledCallbacks) callback();
    return true;
  }
  if (IsCommit(*event)) {
    CommitEdit();
    return true;
  }
  if (event->type == kEventLeftUp && !selection.empty()) {
    editor.HandleEvent(event);
    // With the editor at 60, 20 high, and a scroll offset of -20, a release from y 40 to 60 goes
    // on editing and one at 61 commits. Editing is tested again because the editor has just
    // handled the event.
    const float top = editor.bounds.y + static_cast<float>(scrollOffset.y);
    const auto y = static_cast<float>(event->y);
    if (editing && (y < top || y > top + editor.bounds.height)) CommitEdit();
    return true;
  }
  editor.HandleEvent(event);
  return true;
}

// Searches from the row after the selection and wraps round, without trying the selected row
// itself: with 5 rows and row 3 selected it tries 4, 0, 1, 2. Only the first byte is compared.
void ListBox::TypeAhead(int32_t code) {
  const int64_t count = provider->GetCount();
  const int64_t start = GetSelection();
  const char wanted = Lowered(code);
  for (int64_t step = 1; step < count; ++step) {
    const int64_t row = (start + step) % count;
    const char* text = provider->GetText(row);
    if (text && *text && Lowered(static_cast<unsigned char>(*text)) == wanted) {
      SelectOnly(row, !returnToggles);
      return;
    }
  }
}

bool ListBox::HandleKey(Event* event) {
  if (event->alt || event->control) return true;
  if (event->type == kEventKeyDown) {
    if (event->code == kKeySpace) RequestLayout();
    if (event->code == kKeyReturn && !selection.empty()) {
      // In this mode arrows and type-ahead move the selection silently, and Return is what reports
      // it.
      if (returnToggles) {
        SelectOnly(GetSelection(), true);
        return true;
      }
      BeginEdit();
    }
    if (event->code == kKeyF2 && !selection.empty()) BeginEdit();
  }
  if (selection.empty() || (event->code != kKeyUpArrow && event->code != kKeyDownArrow)) return true;
  const int64_t count = provider->GetCount();
  int64_t row = GetSelection();
  // Moves at least one row, then on past hidden ones: from row 5 with 3 and 4 hidden, Up lands on
  // 2. The range test comes before IsShown, so the provider is not asked about a row outside the
  // list, and the clamp holds the selection at either end.
  if (event->code == kKeyUpArrow) {
    do --row;
    while (row > 0 && provider->filtered && !IsShown(row));
    row = std::max<int64_t>(row, 0);
  } else {
    do ++row;
    while (row < count - 1 && provider->filtered && !IsShown(row));
    row = std::min(row, count - 1);
  }
  SelectOnly(row, !returnToggles);
  return true;
}

void ListBox::HandleLeftDown(Event* event) {
  FireChangeEvent();
  if (OfferToProvider(event)) return;
  // Remembers the selection from before this press; HandleLeftUp compares it to tell a click on an
  // already selected row.
  anchor = GetSelection();
  const int64_t at = RowAt(event->y);
  if (event->shift && !selection.empty()) {
    // The range runs from the last selected row, which itself stays untouched: {2} and a click on
    // 5 toggles 3, 4 and 5. Copied first because the toggles change the selection. They are
    // silent, so the provider hears once, after the loop.
    const int64_t last = selection.back();
    // Below the last row there is nothing to reach.
    if (at != -1) {
      if (at < last)
        for (int64_t row = at; row < last; ++row) ToggleSelection(row, false);
      else
        for (int64_t row = last + 1; row <= at; ++row) ToggleSelection(row, false);
    }
    provider->SelectionChanged(selection);
  } else if (event->control) {
    ToggleSelection(at, true);
  } else if (selection.size() >= 2 && IsSelected(hoverRow)) {
    // The selection is kept so that all its rows can be dragged; a release on the same row reduces
    // it to that row.
    dragging = true;
  } else {
    selection.clear();
    // ToggleSelection ignores -1 and would not report the emptied selection, so it is reported
    // here.
    if (at == -1)
      provider->SelectionChanged(selection);
    else
      ToggleSelection(at, true);
  }
  pressRow = hoverRow;
  RequestLayout();
}

void ListBox::HandleLeftUp(Event* event) {
  if (dragging) {
    dragging = false;
    if (hoverRow == pressRow)
      SelectOnly(hoverRow, true);
    else
      MoveSelectionTo();
  } else if (anchor == hoverRow && anchor != -1) {
    // The second click on a selected row starts editing, unless the provider consumed it or the
    // press changed the first selected row.
    if (!OfferToProvider(event) && event->wheel == GetSelection()) BeginEdit();
  }
  RequestLayout();
}

// Rows move one at a time, so each move renumbers the rest. With rows A to E, {0, 1} selected and
// hover row 4, A goes before E and lands on 3 while B becomes 0; then B lands on 3 and A slides to
// 2. The result is C D A B E with {2, 3} selected, in the old order.
void ListBox::MoveSelectionTo() {
  if (!provider) return;
  const int64_t count = provider->GetCount();
  std::vector<int64_t> moving;
  for (int64_t row : selection)
    if (row < count) moving.push_back(row);
  int64_t target = hoverRow == -1 ? count : hoverRow;
  std::vector<int64_t> placed;
  for (size_t i = 0; i < moving.size(); ++i) {
    const int64_t from = moving[i];
    provider->MoveRow(from, target);
    // Every row the move shifted, the ones still to move, the ones placed and the target.
    for (size_t j = i + 1; j < moving.size(); ++j) moving[j] = MovedRowIndex(moving[j], from, target);
    for (int64_t& row : placed) row = MovedRowIndex(row, from, target);
    placed.push_back(MovedRowIndex(from, from, target));
    target = MovedRowIndex(target, from, target);
    if (hoverRow != -1) hoverRow = target;
  }
  InvalidateRows(-1);
  std::sort(placed.begin(), placed.end());
  selection = placed;
}

bool ListBox::HandleEvent(Event* event) {
  // During an edit every event goes to the editor's handling first, so clicks and keys cannot
  // change the selection.
  if (editing) return HandleEditing(event);
  Component::HandleEvent(event);
  if (!provider) return false;
  switch (event->type) {
    case kEventKeyDown:
    case 3: return HandleKey(event);
    case kEventLeftDown: HandleLeftDown(event); break;
    case kEventMouseMove: {
      if (OfferToProvider(event)) break;
      const int64_t at = RowAt(event->y);
      if (at != hoverRow) RequestLayout();
      hoverRow = at;
      // A single row starts dragging only when the pointer leaves the pressed row with the button
      // held.
      if (event->left && hoverRow != pressRow) dragging = true;
      break;
    }
    case kEventLeftUp: HandleLeftUp(event); break;
    case kEventDoubleClick:
      if (!OfferToProvider(event)) {
        FireChangeEvent();
        BeginEdit();
      }
      break;
    case kEventMouseLeave:
      hoverRow = -1;
      RequestLayout();
      break;
    case kEventTextInput:
      if (!selection.empty()) TypeAhead(event->code);
      break;
    default: break;
  }
  return true;
}
