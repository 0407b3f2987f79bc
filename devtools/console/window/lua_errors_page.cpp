// The Lua Errors page: the logged script errors, the stack frames of the selected one, its
// message, the source of the selected frame with its line marked, and the frame's variables.
#include "devtools/console/window/console_window.h"

#include "devtools/console/window/console_providers.h"
#include "devtools/console/window/error_frames.h"
#include "devtools/debugger/editor/script_editor.h"
#include "devtools/debugger/script_error_log.h"
#include "gui/align_sizer.h"
#include "gui/widgets/label.h"
#include "gui/widgets/list_box.h"
#include "gui/widgets/scroll_pane.h"

#include <optional>

namespace {

constexpr float kListWidth = 200;
constexpr uint32_t kErrorLineColour = 0x220000;

ScrollPane* NarrowList(DataProvider* rows, ListBox** list) {
  *list = new ListBox(rows);
  auto* pane = new ScrollPane(*list);
  pane->SetMinSize(kListWidth, kSizeNotSet);
  return pane;
}

// A copy, so that no lock is held while the widgets change.
std::optional<ScriptErrorEntry> LoggedError(int64_t row) {
  std::optional<ScriptErrorEntry> entry;
  GetScriptErrorLog().Read([&](const std::deque<ScriptErrorEntry>& entries) {
    if (row >= 0 && row < static_cast<int64_t>(entries.size())) entry = entries[static_cast<size_t>(row)];
  });
  return entry;
}

}  // namespace

void TConsoleGUI::ShowLuaErrorsPage() {
  Container* page = BeginPage(13, AlignSizer::kHorizontal);
  auto* root = static_cast<AlignSizer*>(page->GetSizer());
  auto* errors = new ExceptionsProvider;
  ListBox* errorList = nullptr;
  root->Add(NarrowList(errors, &errorList), -1, 0);
  auto* middle = new AlignSizer(AlignSizer::kVertical);
  root->AddSizer(middle, -1, 0);
  auto* message = new Label("");
  // A long message breaks into lines instead of widening the page past the dialog.
  message->SetWrap();
  middle->Add(message, -1, 0);
  auto* source = new ScriptEditor(true, nullptr);
  // Shown, not edited.
  source->SetEnabled(false);
  middle->Add(new ScrollPane(source), -1, 0);
  auto* right = new AlignSizer(AlignSizer::kVertical);
  root->AddSizer(right, -1, 0);
  auto* frames = new StringVecDataProvider;
  auto* variables = new StringVecDataProvider;
  ListBox* frameList = nullptr;
  ListBox* variableList = nullptr;
  right->Add(NarrowList(frames, &frameList), -1, 0);
  right->Add(NarrowList(variables, &variableList), -1, 0);

  TConsoleWindowHost& host = host_;
  frames->selectionCallbacks.push_back([&host, errorList, message, source, variables](int row) {
    const std::optional<ScriptErrorEntry> entry = LoggedError(errorList->GetSelection());
    if (!entry || row < 0 || row >= static_cast<int>(entry->frames.size())) return;
    const ScriptErrorFrame& frame = entry->frames[static_cast<size_t>(row)];
    message->SetText(entry->message);
    std::string text;
    if (ErrorFrameSource(frame, host.GetScriptFolders(), text)) {
      source->SetText(text);
      // The analysis thread rebuilds the lines too.
      TMutexLocker lock(&EditorStyleLock());
      source->ClearLineBackgrounds();
      if (frame.line >= 1) {
        const int line = frame.line - 1;
        source->SetLineBackground(line, kErrorLineColour);
        source->ScrollToRow(source->RowOfLine(static_cast<size_t>(line)));
      }
    }
    std::vector<std::string> shown = frame.upvalues;
    shown.insert(shown.end(), frame.locals.begin(), frame.locals.end());
    variables->SetItems(std::move(shown));
  });
  errors->selectionListeners.push_back([frames, frameList](int row) {
    const std::optional<ScriptErrorEntry> entry = LoggedError(row);
    if (!entry) return;
    std::vector<std::string> rows;
    for (const ScriptErrorFrame& frame : entry->frames) rows.push_back(ErrorFrameRowText(frame));
    const int shown = FirstShownFrame(rows);
    frames->SetItems(std::move(rows));
    // A row of the previous error's frames means nothing here.
    frameList->ClearSelection();
    if (shown < 0) return;
    frameList->Select(shown);
    for (const std::function<void(int)>& callback : frames->selectionCallbacks) callback(shown);
  });
  // The error list reads the log at every draw; the rest changes only with a selection.
  ShowPage(page, [] {});
  if (errors->GetCount() > 0) {
    errorList->Select(0);
    for (const std::function<void(int)>& listener : errors->selectionListeners) listener(0);
  }
}
