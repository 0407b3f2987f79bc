// The Lua Execute page, a Lua prompt over a view that follows "messages.log", and the Lua
// Handlers page, which lists the game's Lua handlers and waiting callbacks.
#include "devtools/console/window/console_window.h"

#include "devtools/console/window/log_view.h"
#include "devtools/debugger/editor/script_editor.h"
#include "gui/align_sizer.h"
#include "gui/widgets/list_box.h"
#include "gui/widgets/scroll_pane.h"
#include "lua/lua_run.h"

void TConsoleGUI::ShowLuaExecutePage() {
  Container* page = BeginPage(11, AlignSizer::kVertical);
  auto* column = static_cast<AlignSizer*>(page->GetSizer());
  auto* input = new ScriptEditor(false, nullptr);
  auto* output = new ScriptEditor(false, nullptr);
  column->Add(new ScrollPane(input), -1, 0);
  column->Add(new ScrollPane(output), -1, 0);
  input->AddHandler(kEventKeyUp, [input](Event* event) {
    // The line break the key's press typed is part of the code run.
    if ((event->code == kKeyReturn || event->code == kKeyPadEnter) && RunLuaPrompt(input->GetText(), "console"))
      input->SetText(std::string());
    return true;
  });
  // Log lines are not broken, and the log is not edited here.
  output->wordWrap = false;
  output->SetEnabled(false);
  RestartLogView();
  ShowPage(page, [output] { UpdateLogView(*output); });
  input->FireChangeEvent();
}

void TConsoleGUI::ShowLuaHandlersPage() {
  Container* page = BeginPage(12, AlignSizer::kVertical);
  auto* rows = new StringVecDataProvider;
  static_cast<AlignSizer*>(page->GetSizer())->Add(new ScrollPane(new ListBox(rows)), -1, 0);
  TConsoleWindowHost& host = host_;
  ShowPage(page, [&host, rows] {
    std::vector<std::string> now = host.GetLuaHandlerRows();
    // Unchanged rows keep the list's text caches.
    if (now != rows->items) rows->SetItems(std::move(now));
  });
}
