// The Scenes, Characters and Items pages: change to a scene or beam the current character
// there, choose a scene's way system, make a character current and dress it, give and take items.
#include "devtools/console/window/console_window.h"

#include "actions/action_game_control.h"
#include "data/game/game_characters.h"
#include "data/game/game_fields.h"
#include "devtools/console/window/console_pages.h"
#include "devtools/console/window/console_providers.h"
#include "devtools/console/window/searchable_provider.h"
#include "gui/align_sizer.h"
#include "gui/widgets/buttons.h"
#include "gui/widgets/label.h"
#include "gui/widgets/list_box.h"
#include "gui/widgets/scroll_pane.h"

namespace {

constexpr float kWaySystemListHeight = 100;

// The objects of a link field of the object, by their order.
std::function<void(TQelObjList&)> SortedLinks(std::function<TQelObjRef()> owner, int32_t field) {
  // The owner is asked on each fill and not when the page is built, so a later fill reads the
  // object that is current by then. The list is cleared first, so nothing from an earlier fill
  // remains.
  return [owner = std::move(owner), field](TQelObjList& out) {
    out.Clear();
    owner().GetLinkList(field, kByObjectOrder, out);
  };
}

// The first of the scene's objects placed inside the scene, away from its top and left edges.
TQelObjRef FirstPlacedObject(const TQelObjRef& scene) {
  TQelObjList objects;
  // The stored order decides which object counts as the first; sorting here could change where a
  // character is beamed to.
  scene.GetLinkList(fSceneObjects, kStoredOrder, objects);
  for (TQuenvalineObject* object : objects) {
    const TQelObjRef handle(object);
    const TPoint& position = handle.GetPoint(fObjectPosition);
    // Both coordinates must be above 0: an object at (0, 50) or (50, 0) is passed over. When none
    // qualifies the result is a null handle, which the caller has to check.
    if (position.x > 0 && position.y > 0) return handle;
  }
  return TQelObjRef();
}

void OnDoubleClick(ListBox* list, std::function<void()> action) {
  // Returning true reports the double click as handled, whether or not the action found anything
  // to do.
  list->AddHandler(kEventDoubleClick, [action = std::move(action)](Event*) {
    action();
    return true;
  });
}

void OnClick(Button* button, std::function<void()> action) { button->clickCallbacks.push_back(std::move(action)); }

}  // namespace

void TConsoleGUI::ShowScenesPage() {
  Container* page = BeginPage(2, AlignSizer::kHorizontal);
  auto* column = new AlignSizer(AlignSizer::kVertical);
  static_cast<AlignSizer*>(page->GetSizer())->AddSizer(column, -1, 0);
  auto game = [this] { return GetGameObject(); };
  TObjectListColumn scenes(*column, SortedLinks(game, fGameSceneLinks));
  column->Add(new Label("Waysystems"), -1, 0);
  auto* waySystems = new SearchableQelObjProvider;
  ListBox* waySystemList = nullptr;
  // The pane is what goes into the layout, while the list box, stored through the second argument,
  // is what the selection lookups and handlers need.
  ScrollPane* waySystemPane = MakeObjectList(waySystems, &waySystemList);
  waySystemPane->SetMinSize(kSizeNotSet, kWaySystemListHeight);
  column->Add(waySystemPane, -1, 0);
  auto* buttons = new AlignSizer(AlignSizer::kHorizontal);
  column->AddSizer(buttons, -1, 0);
  auto* change = new Button("Change to scene");
  auto* show = new Button("Show scene");
  buttons->Add(change, -1, 0);
  buttons->Add(show, -1, 0);

  SearchableQelObjProvider* sceneRows = scenes.provider;
  ListBox* sceneList = scenes.list;
  TConsoleWindowHost& host = host_;
  // Looks the selection up when it is called, so the double click and both buttons act on the row
  // selected at that moment.
  auto selectedScene = [sceneList, sceneRows] { return SelectedObject(*sceneList, *sceneRows); };
  auto showScene = [&host, selectedScene] {
    const TQelObjRef scene = selectedScene();
    TActionGameControl* control = host.GetGameControl();
    // There may be no game control, so it is fetched and checked at each use instead of being kept
    // by the page.
    if (!scene.IsNull() && control) control->ChangeScene(scene, false);
  };
  OnDoubleClick(sceneList, showScene);
  // Selecting a scene refills the way system list. The handle is null when not exactly one row is
  // selected. No search box belongs to this list, so the null argument lists every way system.
  sceneRows->selectionListeners.push_back([waySystems](TQelObjRef scene) {
    TQelObjList list;
    scene.GetLinkList(fSceneWaySystems, kByObjectOrder, list);
    waySystems->SetObjects(list, nullptr);
  });
  OnDoubleClick(waySystemList, [waySystemList, waySystems] {
    const TQelObjRef waySystem = SelectedObject(*waySystemList, *waySystems);
    // The link is set on the way system's own parent, so the scene changed is the one the way
    // system belongs to, whatever the scene list has selected by then.
    if (!waySystem.IsNull()) waySystem.GetParent().SetLink(fSceneCurrentWaySystem, waySystem, true);
  });
  // This button does not call ChangeScene, as "Show scene" does: it beams the current character to
  // the first placed object of the selected scene. A scene without such an object leaves the
  // character where it is.
  OnClick(change, [&host, selectedScene] {
    const TQelObjRef scene = selectedScene();
    TActionGameControl* control = host.GetGameControl();
    if (scene.IsNull() || !control) return;
    const TQelObjRef object = FirstPlacedObject(scene);
    if (!object.IsNull()) control->BeamCharacterToObject(control->GetCurrentCharacterData(), object, false, -1);
  });
  OnClick(show, showScene);
  // The mark is renewed at each update, so it follows scene changes made by the game as well as by
  // this page.
  ShowPage(page, [this, sceneRows] { MarkCurrentRow(*sceneRows, GetGameObject().GetLink(fGameCurrentScene)); });
}

void TConsoleGUI::ShowCharactersPage() {
  Container* page = BeginPage(3, AlignSizer::kHorizontal);
  auto* root = static_cast<AlignSizer*>(page->GetSizer());
  auto* column = new AlignSizer(AlignSizer::kVertical);
  root->AddSizer(column, -1, 0);
  TObjectListColumn characters(*column, SortedLinks([this] { return GetGameObject(); }, fGameCharacterLinks));
  auto* outfits = new SearchableQelObjProvider;
  ListBox* outfitList = nullptr;
  root->Add(MakeObjectList(outfits, &outfitList), -1, 0);

  SearchableQelObjProvider* characterRows = characters.provider;
  ListBox* characterList = characters.list;
  // The outfit list belongs to the character selected in the list, not to the game's current one.
  characterRows->selectionListeners.push_back([outfits](TQelObjRef character) {
    TQelObjList list;
    character.GetLinkList(fCharacterOutfits, kByObjectOrder, list);
    ReplaceRows(*outfits, list);
  });
  TConsoleWindowHost& host = host_;
  OnDoubleClick(characterList, [&host, characterList, characterRows] {
    const TQelObjRef character = SelectedObject(*characterList, *characterRows);
    TActionGameControl* control = host.GetGameControl();
    if (!character.IsNull() && control) control->SwitchCharacter(character, false);
  });
  OnDoubleClick(outfitList, [characterList, characterRows, outfitList, outfits] {
    TQelObjRef character = SelectedObject(*characterList, *characterRows);
    const TQelObjRef outfit = SelectedObject(*outfitList, *outfits);
    // Dresses the selected character, who need not be the one being played; both lists must have a
    // selection, or nothing is set.
    if (!character.IsNull() && !outfit.IsNull()) character.SetLink(fCharacterCurrentOutfit, outfit, true);
  });
  ShowPage(page, [this, characterList, characterRows, outfits] {
    MarkCurrentRow(*characterRows, GetGameObject().GetLink(fGameCurrentCharacter));
    const TQelObjRef character = SelectedObject(*characterList, *characterRows);
    // Two different characters can be involved: the mark above is for the game's current
    // character, this one for the outfit worn by the selected character. With none selected the
    // outfit mark is left alone.
    if (!character.IsNull()) MarkCurrentRow(*outfits, character.GetLink(fCharacterCurrentOutfit));
  });
}

void TConsoleGUI::ShowItemsPage() {
  Container* page = BeginPage(4, AlignSizer::kHorizontal);
  auto* root = static_cast<AlignSizer*>(page->GetSizer());
  auto* column = new AlignSizer(AlignSizer::kVertical);
  root->AddSizer(column, -1, 0);
  TObjectListColumn items(*column, SortedLinks([this] { return GetGameObject(); }, fGameItems));
  auto* carried = new AlignSizer(AlignSizer::kVertical);
  root->AddSizer(carried, -1, 0);
  auto* remove = new Button("Remove Item");
  carried->Add(remove, -1, 0);
  auto* carriedRows = new QelObjProvider;
  ListBox* carriedList = nullptr;
  carried->Add(MakeObjectList(carriedRows, &carriedList), -1, 0);

  SearchableQelObjProvider* itemRows = items.provider;
  ListBox* itemList = items.list;
  // The item goes to whoever is the current character at the double click. The carried list is not
  // touched here; the page's update shows the new item.
  OnDoubleClick(itemList, [this, itemList, itemRows] {
    const TQelObjRef item = SelectedObject(*itemList, *itemRows);
    if (!item.IsNull()) AddCharacterItem(GetGameObject().GetLink(fGameCurrentCharacter), item, false);
  });
  OnClick(remove, [this, carriedList, carriedRows] {
    const TQelObjRef item = SelectedObject(*carriedList, *carriedRows);
    if (!item.IsNull()) RemoveCharacterItem(GetGameObject().GetLink(fGameCurrentCharacter), item);
  });
  // Reads the carried items afresh at each update, which is how items given or removed, here or by
  // the game, reach the list.
  ShowPage(page, [this, carriedRows] {
    TQelObjList list;
    GetGameObject().GetLink(fGameCurrentCharacter).GetLinkList(fCharacterItems, kByObjectOrder, list);
    ReplaceRows(*carriedRows, list);
  });
}
