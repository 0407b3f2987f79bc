/*
 * Feeds the outline list box from a stored copy of the function entries and turns a chosen row
 * into a caret move in the editor. Provider, editor and list box point at each other, so the
 * destructor clears both pointers back to it.
 */
#include "devtools/debugger/editor/function_outline.h"

#include "devtools/debugger/editor/script_editor.h"
#include "gui/widgets/list_box.h"

FunctionDataProvider::~FunctionDataProvider() {
  if (editor) editor->functionProvider = nullptr;
  if (owner && owner->GetProvider() == this) owner->SetProvider(nullptr);
}

const char* FunctionDataProvider::GetText(int64_t row) {
  if (row < 0 || row >= GetCount()) return "";
  return entries[static_cast<size_t>(row)].label.c_str();
}

void FunctionDataProvider::SetFunctions(const std::vector<FunctionEntry>& functions) {
  if (owner) owner->InvalidateRows(-1);
  entries = functions;
}

void FunctionDataProvider::SelectionChanged(const std::vector<int64_t>& selection) {
  if (!editor || selection.size() != 1 || selection.front() < 0 || selection.front() >= GetCount()) return;
  const uint64_t position = entries[static_cast<size_t>(selection.front())].position;
  {
    // Held only while the carets and rows are used; the block ends before the change event and the
    // Lua command go out.
    TMutexLocker lock(&EditorStyleLock());
    editor->carets = {TextCursor{position, position, position, 0}};
    size_t row = 0;
    if (editor->FindRowOfByte(position, &row)) editor->CenterOnRow(row);
  }
  editor->FireChangeEvent();
  editor->PostLuaCommand("M.OnUpdateUI()");
}
