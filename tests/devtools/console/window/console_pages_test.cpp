// The console window's pages over a game of the test's own: the page protocol, the object
// lists and their searches, what the pages change in the game, and the conditions that follow
// the current scene.
#include "tests/devtools/console/window/console_window_fixture.h"

#include "data/game/game_characters.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "devtools/console/debug_overlays.h"
#include "devtools/console/window/searchable_provider.h"
#include "gui/widgets/buttons.h"
#include "gui/widgets/list_box.h"
#include "gui/widgets/notebook.h"
#include "gui/widgets/scroll_pane.h"
#include "gui/widgets/spinner.h"
#include "gui/widgets/text_box.h"
#include "tests/actions/null_game_control.h"

#include <string>
#include <vector>

namespace {

// Drives the console window's pages as a user would, by selecting rows, double clicking, pressing
// buttons and typing, over a game that SetUp creates anew. The tests then compare the names in the
// lists, the links and values in the game, or the calls that FakeGameControl noted as text. What a
// page follows in the game shows only after DrawFrame, while a search edit or a selection refills
// the rows at once, and the tests rely on that difference. A null object is named "none" so that
// it can appear in such a comparison.
std::string NameOf(const TQelObjRef& object) { return object.IsNull() ? "none" : object.GetName().CStr(); }

// Calls of different kinds go into one list, so a comparison also checks their order. A fade adds
// a word to the entry; the unnamed flag of the beam is not noted.
class FakeGameControl : public actiontest::TNullGameControl {
public:
  TQelObjRef GetCurrentCharacterData() override { return character; }
  void ChangeScene(const TQelObjRef& scene, bool fade) override {
    calls.push_back("change " + NameOf(scene) + (fade ? " fading" : ""));
  }
  void BeamCharacterToObject(const TQelObjRef& who, const TQelObjRef& object, bool, int32_t direction) override {
    calls.push_back("beam " + NameOf(who) + " to " + NameOf(object) + " " + std::to_string(direction));
  }
  void SwitchCharacter(const TQelObjRef& who, bool fade) override {
    calls.push_back("switch " + NameOf(who) + (fade ? " fading" : ""));
  }

  TQelObjRef character;
  std::vector<std::string> calls;
};

/// A component that notes when it is deleted.
struct Witness : Component {
  explicit Witness(bool& gone) : Component("witness"), gone(gone) {}
  ~Witness() override { gone = true; }
  // Bound to the test's variable, which has to outlive the widget since the destructor writes to
  // it.
  bool& gone;
};

// The widgets of a kind on the shown page, in the order they were added; list boxes and text
// boxes are not searched inside.
template <class T>
void Collect(Component* component, std::vector<T*>& out) {
  // The cast of a null component gives null, so a search with no page shown finds nothing. A match
  // is noted before the next line can stop the descent, which is how list and text boxes are found
  // themselves.
  if (auto* found = dynamic_cast<T*>(component)) out.push_back(found);
  if (dynamic_cast<ListBox*>(component) || dynamic_cast<TextBox*>(component)) return;
  if (auto* container = dynamic_cast<Container*>(component))
    for (Component* child : container->GetChildren()) Collect(child, out);
}

class PagesTest : public ConsoleWindowTest {
protected:
  // The host gets the game and its control before the window opens, and a first frame is drawn
  // before a test picks a page.
  void SetUp() override {
    ConsoleWindowTest::SetUp();
    game.NewGame();
    host.game = &game;
    host.control = &control;
    Open();
    Tab();
    DrawFrame();
  }
  TQelObjRef Game() { return game.GetGameObjectRef(); }
  TQelObjRef Make(int32_t table, const char* name, const TQelObjRef& parent, int32_t field) {
    TQelObjRef object = game.CreateObject(table, parent, field, false);
    object.SetName(TCharString(name));
    return object;
  }
  TQelObjRef Scene(const char* name) { return Make(eScenes, name, Game(), fGameSceneLinks); }
  template <class T>
  std::vector<T*> Widgets() {
    std::vector<T*> out;
    Collect(window->GetPageHost()->GetShown(), out);
    return out;
  }
  template <class T>
  T* Widget(size_t index = 0) {
    const std::vector<T*> all = Widgets<T>();
    return index < all.size() ? all[index] : nullptr;
  }
  ListBox* List(size_t index = 0) { return Widget<ListBox>(index); }
  // The cast is unchecked: call this only for a list whose provider is a QelObjProvider.
  QelObjProvider& Rows(size_t index = 0) { return *static_cast<QelObjProvider*>(List(index)->GetProvider()); }
  std::vector<std::string> Names(size_t index = 0) {
    std::vector<std::string> names;
    for (const TQelObjRef& object : Rows(index).objects) names.push_back(NameOf(object));
    return names;
  }
  void Select(size_t list, int64_t row) {
    // Selecting a row in the box does not tell the provider, so the notice that fills dependent
    // lists and widgets is sent by hand. A negative row clears the selection.
    if (row < 0) List(list)->ClearSelection(); else List(list)->Select(row);
    List(list)->GetProvider()->SelectionChanged(List(list)->GetSelectionList());
  }
  void DoubleClick(size_t list) {
    // The event carries no position; the row selected beforehand is what a page acts on.
    Event event(kEventDoubleClick, nullptr);
    List(list)->HandleEvent(&event);
  }
  // Runs the callbacks directly, without a mouse event. A caption that no button has does nothing
  // and fails nothing.
  void Click(const std::string& caption) {
    for (Button* button : Widgets<Button>())
      if (button->GetText() == caption)
        for (const auto& callback : button->clickCallbacks) callback();
  }
  void Type(TextBox* box, const std::string& text) {
    for (char c : text) {
      Event event(kEventTextInput, nullptr);
      // One event per byte; the cast keeps bytes from 0x80 up from turning negative where char is
      // signed.
      event.code = static_cast<unsigned char>(c);
      box->HandleEvent(&event);
    }
  }
  void Backspace(TextBox* box) {
    Event event(kEventKeyDown, nullptr);
    event.code = kKeyBackspace;
    box->HandleEvent(&event);
  }

  TQuenvalineGame game;
  FakeGameControl control;
};

TEST_F(PagesTest, ABuiltPageReplacesTheOneBeforeAndItsUpdate) {
  const TQelObjRef hall = Scene("Hall");
  Game().SetLink(fGameCurrentScene, hall, false);
  window->ShowScenesPage();
  bool gone = false;
  static_cast<Container*>(window->GetPageHost()->GetShown())->AppendChild(new Witness(gone));
  // The replaced page is not deleted until the next event, so the new provider cannot land at this
  // address and make the comparison below fail.
  QelObjProvider* first = &Rows();
  window->ShowScenesPage();
  EXPECT_NE(&Rows(), first);
  EXPECT_EQ(Widget<Witness>(), nullptr);
  // The old page goes once the root handles the next event.
  Mouse(SDL_MOUSEMOTION, 320, 240);
  EXPECT_TRUE(gone);
  DrawFrame();
  EXPECT_EQ(Rows().currentRow, 0);
  EXPECT_TRUE(static_cast<TabButton*>(window->GetTabBar()->GetChildren()[2])->selected);
  EXPECT_FALSE(static_cast<TabButton*>(window->GetTabBar()->GetChildren()[0])->selected);
}

TEST_F(PagesTest, TheSceneSearchRefillsAfterEachEditInAnyCase) {
  for (const char* name : {"Cabin", "ABBEY", "Lab", "Garden", "Absinth bar"}) Scene(name);
  window->ShowScenesPage();
  EXPECT_EQ(Names(), (std::vector<std::string>{"Cabin", "ABBEY", "Lab", "Garden", "Absinth bar"}));
  TextBox* search = Widget<TextBox>();
  EXPECT_EQ(search->placeholder, "Search");
  // The steps build on one text: a, ab, a, empty, zz. With "ab" only Garden drops out, and the
  // case of ABBEY does not matter.
  struct Step {
    const char* typed;  // null: one backspace
    std::vector<std::string> rows;
  } steps[] = {
      {"a", {"Cabin", "ABBEY", "Lab", "Garden", "Absinth bar"}},
      {"b", {"Cabin", "ABBEY", "Lab", "Absinth bar"}},
      {nullptr, {"Cabin", "ABBEY", "Lab", "Garden", "Absinth bar"}},
      {nullptr, {"Cabin", "ABBEY", "Lab", "Garden", "Absinth bar"}},
      {"zz", {}},
  };
  for (const Step& step : steps) {
    if (step.typed) Type(search, step.typed); else Backspace(search);
    EXPECT_EQ(Names(), step.rows) << search->GetText();
  }
}

TEST_F(PagesTest, TheCurrentSceneMarkFollowsItsSceneThroughASearch) {
  Scene("Hall");
  const TQelObjRef garden = Scene("Garden");
  Game().SetLink(fGameCurrentScene, garden, false);
  window->ShowScenesPage();
  DrawFrame();
  // The mark is a row number of the filtered list, so it moves from 1 to 0 with "gar" and is -1
  // once "garx" hides the scene.
  EXPECT_EQ(Rows().currentRow, 1);
  Type(Widget<TextBox>(), "gar");
  DrawFrame();
  EXPECT_EQ(Rows().currentRow, 0);
  Type(Widget<TextBox>(), "x");
  DrawFrame();
  EXPECT_EQ(Rows().currentRow, -1);
}

TEST_F(PagesTest, ScenesAreShownOrEnteredAtTheirFirstPlacedObject) {
  control.character = Make(eCharacters, "Hero", Game(), fGameCharacterLinks);
  const TQelObjRef edge = Scene("Edge");
  // An object with a zero coordinate does not count as placed, so Edge has nowhere to enter.
  for (TPoint position : {TPoint(0, 50), TPoint(50, 0)})
    Make(eObjects, "rim", edge, fSceneObjects).SetPoint(fObjectPosition, position, 0);
  const TQelObjRef yard = Scene("Yard");
  Make(eObjects, "wall", yard, fSceneObjects).SetPoint(fObjectPosition, TPoint(0, 9), 0);
  Make(eObjects, "well", yard, fSceneObjects).SetPoint(fObjectPosition, TPoint(3, 9), 0);
  Make(eObjects, "tree", yard, fSceneObjects).SetPoint(fObjectPosition, TPoint(4, 4), 0);
  window->ShowScenesPage();
  // Nothing is selected yet, so this click adds no entry.
  Click("Change to scene");
  Select(0, 0);
  // Edge has no placed object, so this adds no entry either; "change Edge" comes from the next
  // click.
  Click("Change to scene");
  Click("Show scene");
  Select(0, 1);
  // The wall at (0, 9) is passed over and the well at (3, 9) is taken before the tree. Entering
  // beams the character there, while the double click only changes the scene.
  Click("Change to scene");
  DoubleClick(0);
  EXPECT_EQ(control.calls, (std::vector<std::string>{"change Edge", "beam Hero to well -1", "change Yard"}));
}

TEST_F(PagesTest, AWaySystemDoubleClickedBecomesItsScenesCurrentOne) {
  const TQelObjRef hall = Scene("Hall");
  Make(eWaySystems, "upper", hall, fSceneWaySystems);
  const TQelObjRef lower = Make(eWaySystems, "lower", hall, fSceneWaySystems);
  window->ShowScenesPage();
  // The second list depends on the first: it is empty while no scene is selected.
  EXPECT_TRUE(Names(1).empty());
  Select(0, 0);
  EXPECT_EQ(Names(1), (std::vector<std::string>{"upper", "lower"}));
  Select(1, 1);
  DoubleClick(1);
  EXPECT_EQ(hall.GetLink(fSceneCurrentWaySystem), lower);
  Select(0, -1);
  EXPECT_TRUE(Names(1).empty());
}

TEST_F(PagesTest, CharactersAreMadeCurrentAndDressedOnlyWhenBothAreChosen) {
  TQelObjRef hero = Make(eCharacters, "Hero", Game(), fGameCharacterLinks);
  const TQelObjRef coat = Make(eOutfits, "coat", hero, fCharacterOutfits);
  const TQelObjRef cape = Make(eOutfits, "cape", hero, fCharacterOutfits);
  hero.SetLink(fCharacterCurrentOutfit, coat, false);
  Game().SetLink(fGameCurrentCharacter, hero, false);
  window->ShowCharactersPage();
  DrawFrame();
  EXPECT_EQ(Rows(0).currentRow, 0);
  EXPECT_EQ(Rows(1).currentRow, -1);
  // No character row: the outfit list is empty and a double click on it changes nothing.
  DoubleClick(1);
  EXPECT_EQ(hero.GetLink(fCharacterCurrentOutfit), coat);
  Select(0, 0);
  DrawFrame();
  // A new character comes with an outfit of its own.
  EXPECT_EQ(Names(1), (std::vector<std::string>{"Unnamed", "coat", "cape"}));
  // Row 0 is that extra outfit, so the coat is at 1 and the cape at 2.
  EXPECT_EQ(Rows(1).currentRow, 1);
  Select(1, 2);
  DoubleClick(1);
  DrawFrame();
  EXPECT_EQ(hero.GetLink(fCharacterCurrentOutfit), cape);
  EXPECT_EQ(Rows(1).currentRow, 2);
  DoubleClick(0);
  // Only the switch goes through the control; the outfit was changed by its link.
  EXPECT_EQ(control.calls, (std::vector<std::string>{"switch Hero"}));
}

TEST_F(PagesTest, ItemsAreGivenOnceTakenAndListedFromTheNextFrame) {
  const TQelObjRef hero = Make(eCharacters, "Hero", Game(), fGameCharacterLinks);
  Game().SetLink(fGameCurrentCharacter, hero, false);
  const TQelObjRef key = Make(eObjects, "key", Game(), fGameItems);
  const TQelObjRef rope = Make(eObjects, "rope", Game(), fGameItems);
  window->ShowItemsPage();
  Select(0, 0);
  DoubleClick(0);
  // The key is already held, so the second double click must not give it again.
  DoubleClick(0);
  DrawFrame();
  EXPECT_EQ(Names(1), (std::vector<std::string>{"key"}));
  // As a running action gives it.
  AddCharacterItem(hero, rope, false);
  EXPECT_EQ(Names(1), (std::vector<std::string>{"key"}));
  DrawFrame();
  EXPECT_EQ(Names(1), (std::vector<std::string>{"key", "rope"}));
  Click("Remove Item");
  Select(1, 0);
  Click("Remove Item");
  DrawFrame();
  EXPECT_EQ(Names(1), (std::vector<std::string>{"rope"}));
  EXPECT_FALSE(HasCharacterItem(hero, key));
}

TEST_F(PagesTest, TheSpinnerWritesTheSelectedValueAndShowsAnotherOnesNumber) {
  TQelObjRef lives = Make(eValues, "lives", TQelObjRef(), -1);
  lives.SetInt(fValueInt, 0, 0);
  TQelObjRef score = Make(eValues, "score", TQelObjRef(), -1);
  score.SetInt(fValueInt, 42, 0);
  window->ShowValuesPage();
  // The page reacts to selection and typing alone; no frame is drawn in this test.
  EXPECT_FALSE(window->pageUpdateEnabled);
  auto* spinner = Widget<Spinner>();
  ASSERT_NE(spinner, nullptr);
  // Nothing selected: typing writes nowhere.
  spinner->SetText("");
  Type(spinner, "7");
  EXPECT_EQ(lives.GetInt(fValueInt), 0);
  Select(0, 0);
  EXPECT_EQ(spinner->GetText(), "0");
  spinner->SetText("");
  Type(spinner, "5");
  EXPECT_EQ(lives.GetInt(fValueInt), 5);
  // A typed number goes to both the integer and the float field of the value.
  EXPECT_FLOAT_EQ(lives.GetFloat(fValueFloat), 5.0f);
  Select(0, 1);
  EXPECT_EQ(spinner->GetText(), "42");
  Select(0, -1);
  EXPECT_EQ(spinner->GetValue(), -1);
  // While the spinner has the focus its typed text stays.
  Select(0, 0);
  // Leaves the spinner focused, which the next check makes sure of. Selecting score then sets the
  // value to 42 but must not overwrite the text being typed.
  spinner->FireChangeEvent();
  ASSERT_TRUE(spinner->HasFocus());
  Select(0, 1);
  EXPECT_EQ(spinner->GetText(), "5");
  EXPECT_EQ(spinner->GetValue(), 42);
}

TEST_F(PagesTest, ConditionsFollowTheCurrentSceneAndTheCheckBox) {
  const TQelObjRef hall = Scene("Hall");
  Make(eConditions, "global", TQelObjRef(), -1);
  Make(eConditions, "lamp lit", hall, fSceneConditions);
  Make(eConditions, "door open", hall, fSceneConditions);
  window->ShowConditionsPage();
  // No current scene: every condition, in table order.
  const std::vector<std::string> all = Names();
  ASSERT_EQ(all.size(), 3u);
  DrawFrame();
  EXPECT_EQ(Names(), all);
  Game().SetLink(fGameCurrentScene, hall, false);
  DrawFrame();
  EXPECT_EQ(Names(), (std::vector<std::string>{"lamp lit", "door open"}));
  Type(Widget<TextBox>(), "door");
  EXPECT_EQ(Names(), (std::vector<std::string>{"door open"}));
  CheckBox* sceneOnly = Widget<CheckBox>();
  ASSERT_NE(sceneOnly, nullptr);
  EXPECT_TRUE(sceneOnly->IsChecked());
  // Calls what a click on the box would call. The search text is still there, so the wider list
  // shows the same single row.
  for (const auto& callback : sceneOnly->toggleCallbacks) callback(false);
  DrawFrame();
  EXPECT_EQ(Names(), (std::vector<std::string>{"door open"}));
  // One backspace for each letter of "door"; the rows refill without a frame.
  Backspace(Widget<TextBox>());
  Backspace(Widget<TextBox>());
  Backspace(Widget<TextBox>());
  Backspace(Widget<TextBox>());
  EXPECT_EQ(Names(), all);
  for (const auto& callback : sceneOnly->toggleCallbacks) callback(true);
  DrawFrame();
  EXPECT_EQ(Names(), (std::vector<std::string>{"lamp lit", "door open"}));
  // Without a current scene: every condition again, which a search filters.
  Game().SetLink(fGameCurrentScene, TQelObjRef(), false);
  DrawFrame();
  EXPECT_EQ(Names(), all);
  Type(Widget<TextBox>(), "LAMP");
  EXPECT_EQ(Names(), (std::vector<std::string>{"lamp lit"}));
  // A page built in a scene lists every condition until its first frame.
  Game().SetLink(fGameCurrentScene, hall, false);
  window->ShowConditionsPage();
  EXPECT_EQ(Names(), all);
  DrawFrame();
  EXPECT_EQ(Names(), (std::vector<std::string>{"lamp lit", "door open"}));
  // A new page starts with the author's last choice.
  for (const auto& callback : sceneOnly->toggleCallbacks) callback(false);
  window->ShowConditionsPage();
  EXPECT_FALSE(Widget<CheckBox>()->IsChecked());
}

TEST_F(PagesTest, TheOptionButtonsSetTheSelectedCondition) {
  TQelObjRef open = Make(eConditions, "open", TQelObjRef(), -1);
  open.SetBool(fConditionValue, false, 0);
  window->ShowConditionsPage();
  RadioButton* isTrue = Widget<RadioButton>(0);
  RadioButton* isFalse = Widget<RadioButton>(1);
  ASSERT_NE(isFalse, nullptr);
  // No condition is selected, so the button has nothing to write to.
  for (const auto& callback : isTrue->clickCallbacks) callback(true);
  EXPECT_FALSE(open.GetBool(fConditionValue));
  Select(0, 0);
  EXPECT_TRUE(isFalse->IsChecked());
  for (const auto& callback : isTrue->clickCallbacks) callback(true);
  EXPECT_TRUE(open.GetBool(fConditionValue));
  // The callback ran without a click on the widget, so the page itself has to bring both buttons
  // in line.
  EXPECT_TRUE(isTrue->IsChecked());
  EXPECT_FALSE(isFalse->IsChecked());
}

TEST_F(PagesTest, TheOverviewShowsTheCurrentSceneAndMirrorsTheSwitches) {
  const TQelObjRef hall = Scene("Hall");
  window->ShowOverviewPage();
  std::vector<CheckBox*> boxes = Widgets<CheckBox>();
  ASSERT_EQ(boxes.size(), 4u);
  EXPECT_EQ(boxes[0]->caption, "display waysystem");
  EXPECT_EQ(boxes[3]->caption, "show box2d debug");
  for (const auto& callback : boxes[3]->toggleCallbacks) callback(true);
  for (const auto& callback : boxes[2]->toggleCallbacks) callback(true);
  EXPECT_TRUE(gShowPhysicsDebug);
  Game().SetLink(fGameCurrentScene, hall, false);
  DrawFrame();
  EXPECT_EQ(Widget<Label>(0)->GetText(), "Hall");
  EXPECT_EQ(Widget<Label>(1)->GetText(), "");
  window->ShowLogPage();
  window->ShowOverviewPage();
  // These are new boxes: the page was rebuilt, so their state must come from the switches and not
  // from the old widgets.
  boxes = Widgets<CheckBox>();
  const bool expected[] = {false, false, true, true};
  for (size_t i = 0; i < boxes.size(); ++i) EXPECT_EQ(boxes[i]->IsChecked(), expected[i]) << boxes[i]->caption;
  // Always show stats: the bar stays after Tab.
  EXPECT_FALSE(Tab());
  EXPECT_TRUE(window->showStats);
  host.figures.frameMs = 40.0f;
  const TImage frame = DrawFrame();
  EXPECT_EQ(window->frameTimeLabel->GetText(), "40.0ms") << "the bar keeps updating";
  int lit = 0;
  // Counts the pixels of row 10 that are not black.
  for (int x = 0; x < frame.width; ++x) lit += frame.At(x, 10)[0] || frame.At(x, 10)[1] || frame.At(x, 10)[2] ? 1 : 0;
  EXPECT_GT(lit, 0) << "the bar is drawn";
  // A global that the next test would otherwise start with.
  gShowPhysicsDebug = false;
}

TEST_F(PagesTest, PagesKeepWorkingOverDeletedObjectsAndHugeSearches) {
  for (int i = 0; i < 10000; ++i) Scene(("Scene " + std::to_string(i)).c_str());
  TQelObjRef doomed = Scene("doomed");
  Game().SetLink(fGameCurrentScene, doomed, false);
  window->ShowScenesPage();
  EXPECT_EQ(Rows().objects.size(), 10001u);
  DrawFrame();
  // Row numbers start at 0, so the scene after ten thousand others has row 10000.
  EXPECT_EQ(Rows().currentRow, 10000);
  Select(0, 10000);
  // The deleted scene is both selected and current. The clicks below have no expected result
  // beyond the page surviving them.
  doomed.DeleteObject();
  DrawFrame();
  Click("Change to scene");
  Click("Show scene");
  DoubleClick(0);
  // 1 << 20 is 1048576 letters. One more is typed so that the text passes through an edit that
  // refills the rows.
  Widget<TextBox>()->SetText(std::string(1 << 20, 'e'));
  Type(Widget<TextBox>(), "e");
  EXPECT_TRUE(Rows().objects.empty());
  DrawFrame();
  for (void (TConsoleGUI::*show)() : {&TConsoleGUI::ShowCharactersPage, &TConsoleGUI::ShowItemsPage,
                                      &TConsoleGUI::ShowValuesPage, &TConsoleGUI::ShowConditionsPage}) {
    (window.get()->*show)();
    // 0xFF occurs in no valid UTF-8 text, so the search gets bytes that form no character.
    Widget<TextBox>()->SetText(std::string(1 << 20, '\xFF'));
    Type(Widget<TextBox>(), "x");
    DrawFrame();
  }
}

}  // namespace
