// The Overview page, with the current scene and character and four switches of the developer
// tools, and the Log page, which shows "messages.log" as it grows.
#include "devtools/console/window/console_window.h"

#include "data/game/game_fields.h"
#include "data/qelobjref.h"
#include "devtools/console/debug_overlays.h"
#include "devtools/console/window/log_view.h"
#include "devtools/debugger/editor/script_editor.h"
#include "gui/align_sizer.h"
#include "gui/widgets/buttons.h"
#include "gui/widgets/label.h"
#include "gui/widgets/scroll_pane.h"

namespace {

// Returns a copy, so the labels keep no pointer into the object's name.
std::string LinkedName(const TQelObjRef& game, int32_t field) { return game.GetLink(field).GetName().CStr(); }

}  // namespace

void TConsoleGUI::ShowOverviewPage() {
  Container* page = BeginPage(0, AlignSizer::kVertical);
  auto* column = static_cast<AlignSizer*>(page->GetSizer());
  const TQelObjRef game = GetGameObject();
  auto* scene = new Label(LinkedName(game, fGameCurrentScene));
  auto* character = new Label(LinkedName(game, fGameCurrentCharacter));
  column->Add(scene, -1, 0);
  column->Add(character, -1, 0);
  const std::pair<const char*, bool*> switches[] = {
      {"display waysystem", &gShowWaySystemOverlay},
      {"display interaction area", &gShowInteractionAreaOverlay},
      {"always show stats", &showStats},
      {"show box2d debug", &gShowPhysicsDebug},
  };
  for (const auto& [text, value] : switches) {
    auto* box = new CheckBox(text);
    // Set before the callback is attached, so showing the starting state writes nothing back to
    // the flag.
    box->SetChecked(*value);
    // The callback holds the pointer itself, not a reference into the local array, which is gone
    // when the box is clicked. The flag it points to has to outlive the check box.
    box->toggleCallbacks.push_back([value = value](bool on) { *value = on; });
    column->Add(box, -1, 0);
  }
  // The update looks the game object up again on each run, so the labels follow a change of scene
  // or character. It holds the labels as plain pointers and must not run once the page's widgets
  // are gone.
  ShowPage(page, [this, scene, character] {
    const TQelObjRef current = GetGameObject();
    scene->SetText(LinkedName(current, fGameCurrentScene));
    character->SetText(LinkedName(current, fGameCurrentCharacter));
  });
}

void TConsoleGUI::ShowLogPage() {
  Container* page = BeginPage(1, AlignSizer::kHorizontal);
  auto* column = new AlignSizer(AlignSizer::kVertical);
  static_cast<AlignSizer*>(page->GetSizer())->AddSizer(column, -1, 0);
  auto* editor = new ScriptEditor(false, nullptr);
  column->Add(new ScrollPane(editor), -1, 0);
  // Log lines are not broken, and the log is not edited here.
  editor->wordWrap = false;
  editor->SetEnabled(false);
  // Comes before the update callback is handed over, so the new editor's first update follows the
  // restart.
  RestartLogView();
  ShowPage(page, [editor] { UpdateLogView(*editor); });
}
