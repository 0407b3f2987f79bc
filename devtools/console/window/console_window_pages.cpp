// The pages of the console window's tabs whose browsers are not built yet: each shows its title.
#include "devtools/console/window/console_window.h"

#include "gui/align_sizer.h"
#include "gui/widgets/label.h"
#include "gui/widgets/simple_widgets.h"
#include "gui/widgets/switchable.h"

void TConsoleGUI::ShowStubPage(const char* title) {
  pageUpdateEnabled = false;
  pageUpdate = nullptr;
  auto* page = new CssContainer("consolepage");
  auto* column = new AlignSizer(AlignSizer::kVertical);
  page->SetSizer(column);
  column->Add(new Label(title, "pagetitle"), -1, 0);
  // The rest of the page; not an EmptySpace, which would let the game have the events.
  column->Add(new Component("pagefill"), -1, 1);
  pageHost->SetComponent(page);
  pageHost->Layout();
}

void TConsoleGUI::ShowActionsPage() { ShowStubPage("Actions"); }
void TConsoleGUI::ShowSoundsPage() { ShowStubPage("Sounds"); }
void TConsoleGUI::ShowAnimationsPage() { ShowStubPage("Animations"); }
void TConsoleGUI::ShowTexturesPage() { ShowStubPage("Textures"); }
void TConsoleGUI::ShowLuaExecutePage() { ShowStubPage("Lua Execute"); }
void TConsoleGUI::ShowLuaHandlersPage() { ShowStubPage("Lua Handlers"); }
void TConsoleGUI::ShowLuaErrorsPage() { ShowStubPage("Lua Errors"); }
void TConsoleGUI::ShowFrameCapturePage() { ShowStubPage("Frame Capture"); }
