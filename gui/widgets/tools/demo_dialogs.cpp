/*
 * Builds the second demo scene from widgets at fixed places under the root. A scrolled list goes
 * into a dialog, and a notebook, a holder with a switchable part and a resizer, and a colour
 * picker are put beside or below it. Containers are sized before their Layout call, and the sample
 * content comes from two small helpers.
 */
#include "gui/widgets/tools/demo_scene.h"

#include "gui/align_sizer.h"
#include "gui/base_container.h"
#include "gui/widgets/colour_picker.h"
#include "gui/widgets/dialog.h"
#include "gui/widgets/label.h"
#include "gui/widgets/list_box.h"
#include "gui/widgets/notebook.h"
#include "gui/widgets/scroll_pane.h"
#include "gui/widgets/switchable.h"

#include <memory>
#include <vector>

namespace {

ListBox* Planets() {
  auto* rows = new StringVecDataProvider;
  rows->items = {"Mercury", "Venus", "Earth", "Mars", "Jupiter", "Saturn", "Uranus", "Neptune"};
  auto* list = new ListBox(rows);
  // The label under the list reads "Two rows selected", so these two calls and that text belong
  // together.
  list->Select(2);
  list->ToggleSelection(4, false);
  return list;
}

/// A page of the notebook, which does not own its pages: they last the run.
Container* Page(const std::string& text) {
  // Being static, the vector is destroyed after main returns, and so after the root that shows the
  // pages.
  static std::vector<std::unique_ptr<Container>> pages;
  auto* page = new CssContainer("panel");
  pages.emplace_back(page);
  page->SetSizer(new AlignSizer(AlignSizer::kVertical));
  page->Add(new Label(text), 0);
  return page;
}

}  // namespace

void BuildDialogScene(BaseContainer& root) {
  auto* dialog = new Dialog;
  dialog->SetTitle("Planets");
  auto* column = new AlignSizer(AlignSizer::kVertical);
  dialog->SetContentSizer(column);
  auto* pane = new ScrollPane(Planets());
  pane->bounds = {0, 0, 280, 140};
  pane->SetMinSize(280, 140);
  column->Add(pane, -1, 0);
  column->Add(new Label("Two rows selected"), -1, 0);
  dialog->Show(root);
  // Set after Show, so this placement is the one that Layout works with.
  dialog->bounds = {20, 20, 320, 300};
  dialog->Layout();

  auto* notebook = new Notebook;
  notebook->bounds = {380, 20, 380, 200};
  root.AppendChild(notebook);
  for (const char* name : {"First", "Second", "Third"}) notebook->AddTab(name, Page(std::string(name) + " page"));
  notebook->Layout();
  notebook->SetSelection(1);
  // The cast relies on the bar's child 1 being a TabButton; the index matches the one given to
  // SetSelection.
  auto* tab = static_cast<TabButton*>(notebook->bar.GetChildren()[1]);
  tab->selected = true;

  auto* holder = new Container("holder");
  holder->bounds = {380, 240, 380, 60};
  root.AppendChild(holder);
  auto* switchable = new SwitchableComponent(new Label("Shown by the switchable"), true);
  switchable->bounds = {0, 0, 300, 30};
  holder->AppendChild(switchable);
  switchable->Layout();
  auto* handle = new ResizerHandle(holder, 0, false);
  handle->bounds = {310, 0, 3, 60};
  holder->AppendChild(handle);

  auto* picker = new ColorPicker;
  picker->bounds = {20, 340, 30, 20};
  picker->SetColour(0x3366CC);
  root.AppendChild(picker);
}
