// The Values page, whose spinner edits the selected value's integer, and the Conditions page,
// which lists every condition or the current scene's and sets the selected one.
#include "devtools/console/window/console_window.h"

#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "data/quenvaline.h"
#include "devtools/console/window/console_pages.h"
#include "devtools/console/window/searchable_provider.h"
#include "gui/align_sizer.h"
#include "gui/widgets/buttons.h"
#include "gui/widgets/list_box.h"
#include "gui/widgets/spinner.h"

namespace {

constexpr int32_t kSpinnerLimit = 9999999;

// Kept outside the page, so that the choice of the check box survives leaving the page and coming
// back.
struct TConditionsPageState {
  bool sceneOnly = true;
  /// The object id of the scene whose conditions are listed; -1 for all or none yet.
  int32_t listedScene = -1;
};

// There is one state for the whole program. Resetting it assigns to the same object, so the
// references held by the page's callbacks stay valid.
TConditionsPageState& ConditionsPageState() {
  static TConditionsPageState state;
  return state;
}

}  // namespace

void ResetConditionsPageState() { ConditionsPageState() = TConditionsPageState(); }

void TConsoleGUI::ShowValuesPage() {
  Container* page = BeginPage(5, AlignSizer::kHorizontal);
  auto* root = static_cast<AlignSizer*>(page->GetSizer());
  auto* column = new AlignSizer(AlignSizer::kVertical);
  root->AddSizer(column, -1, 0);
  TConsoleWindowHost& host = host_;
  TObjectListColumn values(*column, [&host](TQelObjList& out) {
    out.Clear();
    // Without a database the list stays empty, as it has been cleared already.
    if (TQuenvaline* database = host.GetGameDb()) database->GetTableObjects(eValues, out, false);
  });
  auto* spinnerColumn = new AlignSizer(AlignSizer::kVertical);
  root->AddSizer(spinnerColumn, -1, 0);
  auto* spinner = new Spinner(-kSpinnerLimit, kSpinnerLimit, 0);
  spinnerColumn->Add(spinner, -1, 0);

  SearchableQelObjProvider* rows = values.provider;
  ListBox* list = values.list;
  // With no single value selected the spinner shows -1, which is then not the number of any value.
  rows->selectionListeners.push_back(
      [spinner](TQelObjRef value) { spinner->SetValue(value.IsNull() ? -1 : value.GetInt(fValueInt)); });
  // The value is looked up when the number changes; a number that arrives while nothing is
  // selected is dropped.
  spinner->valueCallbacks.push_back([list, rows](int32_t number) {
    TQelObjRef value = SelectedObject(*list, *rows);
    if (!value.IsNull()) value.SetInt(fValueInt, number, 1);
  });
  // There is no update callback: the spinner takes over a value's integer on selection only.
  ShowPage(page, nullptr);
}

void TConsoleGUI::ShowConditionsPage() {
  TConditionsPageState& state = ConditionsPageState();
  state.listedScene = -1;
  Container* page = BeginPage(6, AlignSizer::kHorizontal);
  auto* root = static_cast<AlignSizer*>(page->GetSizer());
  auto* column = new AlignSizer(AlignSizer::kVertical);
  root->AddSizer(column, -1, 0);
  TConsoleWindowHost& host = host_;
  auto allConditions = [&host](TQelObjList& out) {
    out.Clear();
    if (TQuenvaline* database = host.GetGameDb()) database->GetTableObjects(eConditions, out, false);
  };
  // Without a current scene every condition, as the page starts: a search or the scene's end
  // never empties a list that showed them all.
  auto sceneConditions = [this, allConditions](TQelObjList& out) {
    const TQelObjRef scene = GetGameObject().GetLink(fGameCurrentScene);
    if (scene.IsNull()) return allConditions(out);
    out.Clear();
    scene.GetLinkList(fSceneConditions, kByObjectOrder, out);
  };
  // Reads the check box's state at each call, so one source serves both settings.
  auto listed = [&state, allConditions, sceneConditions](TQelObjList& out) {
    if (state.sceneOnly)
      sceneConditions(out);
    else
      allConditions(out);
  };
  auto* sceneOnly = new CheckBox("current scene only");
  sceneOnly->SetChecked(state.sceneOnly);
  // The page starts with every condition; its first update turns to the scene's.
  TObjectListColumn conditions(*column, listed, sceneOnly, allConditions);
  SearchableQelObjProvider* rows = conditions.provider;
  TextBox* search = conditions.search;
  ListBox* list = conditions.list;
  // This callback only records the choice; the page's update refills the list on seeing a
  // difference. In scene 12, switching on sets -1, which differs from 12, so the scene's
  // conditions are listed. Switching off leaves 12, which differs from -1, so all of them are.
  sceneOnly->toggleCallbacks.push_back([&state](bool on) {
    state.sceneOnly = on;
    if (on) state.listedScene = -1;
  });

  auto* options = new AlignSizer(AlignSizer::kVertical);
  root->AddSizer(options, -1, 0);
  auto* isTrue = new RadioButton("true");
  auto* isFalse = new RadioButton("false");
  options->Add(isTrue, -1, 0);
  options->Add(isFalse, -1, 0);
  rows->selectionListeners.push_back([isTrue, isFalse](TQelObjRef condition) {
    // A null handle leaves both buttons as they were.
    if (condition.IsNull()) return;
    const bool value = condition.GetBool(fConditionValue);
    isTrue->SetChecked(value);
    isFalse->SetChecked(!value);
  });
  for (auto [button, value] : {std::pair{isTrue, true}, std::pair{isFalse, false}})
    button->clickCallbacks.push_back([list, rows, value = value](bool) {
      TQelObjRef condition = SelectedObject(*list, *rows);
      if (!condition.IsNull()) condition.SetBool(fConditionValue, value, 1);
      // Runs the listeners as if the row had been selected anew, so that both buttons are set from
      // the stored flag and cannot disagree.
      for (const std::function<void(TQelObjRef)>& listener : rows->selectionListeners) listener(condition);
    });

  ShowPage(page, [this, &state, rows, search, sceneConditions, allConditions] {
    TQelObjList objects;
    if (state.sceneOnly) {
      const TQelObjRef scene = GetGameObject().GetLink(fGameCurrentScene);
      const int32_t id = scene.IsNull() ? -1 : scene.GetKey().objectId;
      // Refills only when the scene has changed, not at each update. With no scene at the start
      // the id is -1, equal to the reset state, and the full list stays. When scene 12 ends, -1
      // differs from 12 and the list goes back to every condition.
      if (id == state.listedScene) return;
      state.listedScene = id;
      sceneConditions(objects);
    } else {
      if (state.listedScene == -1) return;
      state.listedScene = -1;
      allConditions(objects);
    }
    // Passing the search box keeps the typed filter in force across a change of scene.
    rows->SetObjects(objects, search);
  });
}
