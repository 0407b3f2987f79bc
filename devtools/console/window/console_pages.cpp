/*
 * Builds the object lists that the console's pages share and swaps the pages of the window. A list
 * column reads its objects once when made and again at each search edit, while ReplaceRows,
 * SelectedObject and MarkCurrentRow work on the provider's rows. A page is opened in two steps:
 * BeginPage marks the tab and stops the old page's update, then ShowPage puts the filled container
 * into pageHost and starts the new update.
 */
#include "devtools/console/window/console_pages.h"

#include "data/quenvaline.h"
#include "devtools/console/window/console_providers.h"
#include "devtools/console/window/console_window.h"
#include "devtools/console/window/searchable_provider.h"
#include "gui/align_sizer.h"
#include "gui/widgets/list_box.h"
#include "gui/widgets/notebook.h"
#include "gui/widgets/scroll_pane.h"
#include "gui/widgets/switchable.h"
#include "gui/widgets/text_box.h"

#include <utility>

ScrollPane* MakeObjectList(QelObjProvider* provider, ListBox** list) {
  *list = new ListBox(provider);
  return new ScrollPane(*list);
}

TObjectListColumn::TObjectListColumn(AlignSizer& column, TObjectSource read, Component* between,
                                     const TObjectSource& first)
    : provider(new SearchableQelObjProvider) {
  // This first read has to come before the handler below is made, because read is moved into it.
  TQelObjList objects;
  (first ? first : read)(objects);
  ReplaceRows(*provider, objects);
  search = new TextBox();
  column.Add(search, -1, 0);
  search->SetPlaceholder("Search");
  // The handler holds copies of the two pointers and not this, so the column struct may be gone
  // when an edit arrives.
  search->changedHandlers.push_back([read = std::move(read), provider = provider, search = search] {
    TQelObjList again;
    read(again);
    provider->SetObjects(again, search);
  });
  if (between) column.Add(between, -1, 0);
  column.Add(MakeObjectList(provider, &list), -1, 0);
}

TQelObjRef SelectedObject(ListBox& list, const QelObjProvider& provider) {
  const int64_t row = list.GetSelection();
  if (row < 0 || row >= static_cast<int64_t>(provider.objects.size())) return TQelObjRef();
  return provider.objects[static_cast<size_t>(row)];
}

void ReplaceRows(QelObjProvider& provider, const TQelObjList& objects) {
  if (provider.owner) provider.owner->InvalidateRows(-1);
  provider.objects.clear();
  // The match ranges belong to the rows just cleared and would mark the wrong text in the new
  // ones.
  if (auto* searchable = dynamic_cast<SearchableQelObjProvider*>(&provider)) searchable->matchRanges.clear();
  // currentRow keeps its old number here, so a page that marks a row calls MarkCurrentRow after
  // this.
  for (TQuenvalineObject* object : objects) provider.objects.emplace_back(object);
}

void MarkCurrentRow(QelObjProvider& provider, const TQelObjRef& object) {
  // By the object, not by the row it had: a search moves the rows.
  provider.currentRow = -1;
  if (object.IsNull()) return;
  for (size_t i = 0; i < provider.objects.size(); ++i)
    if (provider.objects[i] == object) {
      provider.currentRow = static_cast<int>(i);
      return;
    }
}

Container* TConsoleGUI::BeginPage(int tabIndex, int32_t orientation) {
  if (tabBar) {
    const std::vector<Component*>& buttons = tabBar->GetChildren();
    for (size_t i = 0; i < buttons.size(); ++i)
      if (auto* button = dynamic_cast<TabButton*>(buttons[i])) button->selected = static_cast<int>(i) == tabIndex;
  }
  // Off until ShowPage, so that Draw does not run the old page's update while the new page is
  // being put together.
  pageUpdateEnabled = false;
  auto* page = new Container("");
  page->SetSizer(new AlignSizer(orientation));
  return page;
}

void TConsoleGUI::ShowPage(Container* page, std::function<void()> update) {
  pageUpdate = std::move(update);
  // Tests the member, since update has been moved from; a page without an update function leaves
  // the updates off.
  pageUpdateEnabled = static_cast<bool>(pageUpdate);
  pageHost->SetComponent(page);
  pageHost->Layout();
}

TQelObjRef TConsoleGUI::GetGameObject() {
  TQuenvaline* database = host_.GetGameDb();
  return database ? database->GetGameObjectRef() : TQelObjRef();
}
