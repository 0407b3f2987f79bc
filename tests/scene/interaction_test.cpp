// Interaction evaluation: click kind, command, item and character position against a target's
// actions give the started action, the stored destination and the command afterwards.
#include "scene/interaction.h"

#include "tests/scene/interaction_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using interactiontest::InteractionFixture;
using interactiontest::Name;

// The table is built before any fixture object exists, so a row gives its command and fixture as
// text, and Named turns them into objects when the test runs.
struct TActionSpec {
  const char* name;
  int32_t type;
  const char* command;  // "Walk", "Use" or ""
  const char* fixture;  // "", "any", "Key" or "Door"
};

// A held key is only linked as the used item; a dragged one also has the picked flag set.
enum TItemUse { kNoItem, kKeyHeld, kKeyDragged };
// The door's walk position is (10, 10): kAtDoor puts the hero there, kAway at (50, 50). With
// kNoCharacter his data object exists but he is not running on the scene.
enum TStanding { kNoCharacter, kAtDoor, kAway };

struct TEvaluationCase {
  const char* title;
  int32_t kind;
  const char* command;
  TItemUse item;
  TStanding character;
  std::vector<TActionSpec> doorActions;
  std::vector<TActionSpec> keyActions = {};
  bool menu = false;
  // Decides when a finished interaction hands the active command back to the standard one, Walk.
  int32_t commandBehaviour = eSetStdCommandAlways;
  // What follows.
  std::vector<std::string> calls = {};
  // True when a matching action was found but has to wait. A walk with nothing to start at its end
  // stores a destination too, yet leaves this false.
  bool deferred = false;
  int32_t destinationEvent = 0;  // with the destination object Door and the stored command
  // Compared with the interface's link, not the game's.
  const char* commandAfter = "";
};

class EvaluationTest : public InteractionFixture, public ::testing::WithParamInterface<TEvaluationCase> {
protected:
  // An empty or unknown name gives null, which stands for no command or no fixture in a spec. The
  // command of a case itself must be Walk or Use, because the test calls GetKey on the result.
  TQuenvalineObject* Named(const std::string& name) {
    if (name == "Walk") return walk;
    if (name == "Use") return use;
    if (name == "Key") return key;
    if (name == "Door") return door;
    return nullptr;
  }
  void AddActions(TQuenvalineObject* owner, const std::vector<TActionSpec>& specs) {
    // For "any" Named gives null, and the last argument says that any object will do. Wrapping the
    // word in std::string makes this a comparison of text and not of addresses.
    for (const TActionSpec& a : specs)
      Action(owner, fObjectActions, a.name, a.type, Named(a.command), Named(a.fixture), a.fixture == std::string("any"));
  }

  // These initialisers run before SetUp, once the base class is constructed, so they may use only
  // what its constructor has prepared.
  TQuenvalineObject* door = SceneObject("Door");
  TQuenvalineObject* key = Item("Key");
};

TEST_P(EvaluationTest, StartsDefersOrSendsTheCharacter) {
  const TEvaluationCase& c = GetParam();
  // The mouse behaviours are all set alike, so cases differ by their rows and not by the behaviour
  // of the button used.
  for (int32_t field : {fGameLeftClickBehaviour, fGameRightClickBehaviour, fGameLeftHoldBehaviour, fGameMiddleClickBehaviour})
    game->SetInt(field, eMouseActionBehaviourSendCharacterToObjects, smAlways);
  game->SetInt(fGameCommandBehaviour, c.commandBehaviour, smAlways);
  sceneData->SetBool(fSceneIsMenu, c.menu, smAlways);
  AddActions(door, c.doorActions);
  AddActions(key, c.keyActions);
  const EntityId target = Target(door);
  registry.Emplace<EWalkPosition>(target, EWalkPosition{10, 10});
  // He is created even when no character is on the scene, so the check for an empty destination
  // object has something to read.
  TQuenvalineObject* hero = Character("Hero", c.character == kAway ? TPoint(50, 50) : TPoint(10, 10));
  if (c.character != kNoCharacter) Running(hero, true);
  game->SetLink(fGameActiveCommand, Named(c.command)->GetKey(), false);
  // Game and interface both start with the command. The result is read back from the interface, so
  // without this line a kept command could not be told from an unset one.
  verbs->SetLink(fInterfaceActiveCommand, Named(c.command)->GetKey(), false);
  // Starting from 0 means that a different value afterwards can only come from this interaction.
  game->SetInt(fGameDestinationEvent, 0, smAlways);
  if (c.item != kNoItem) game->SetLink(fGameUsedItem, key->GetKey(), false);
  game->SetBool(fGameUsedItemPicked, c.item == kKeyDragged, smAlways);

  const TInteractionResult result = Interact(evaluation, target, MakeInteractionEvent(evaluation, c.kind));

  // The whole list is compared, so an extra call or a different order fails as well as a missing
  // one.
  EXPECT_EQ(host.calls, c.calls);
  EXPECT_EQ(result.deferred, c.deferred);
  EXPECT_EQ(game->GetInt(fGameDestinationEvent), c.destinationEvent);
  if (c.destinationEvent != 0) {
    EXPECT_EQ(Name(hero->GetLink(fCharacterDestinationObject)), "Door");
    // The command is stored with the destination because the active one may change before the
    // character arrives.
    EXPECT_EQ(Name(game->GetLink(fGameDestinationCommand)), c.command);
  } else {
    EXPECT_EQ(Name(hero->GetLink(fCharacterDestinationObject)), "");
  }
  EXPECT_EQ(Name(verbs->GetLink(fInterfaceActiveCommand)), c.commandAfter);
}

// Traced from (50, 50): with Use and an action that wants Walk nothing matches, yet the hero is
// sent off, so the event is stored, deferred stays false and Use is kept. With Walk and a matching
// type 6 action he walks too, but deferred is true. Type 17 needs no walk and starts from there.
// With the key held, the type 17 action that names the key is taken and not the one without an
// object. At the door, a target with no fitting action passes the turn to the key's own actions.
const TEvaluationCase kEvaluationCases[] = {
    {"standard click at the target starts the command action at once", ikLeftClick, "Walk", kNoItem, kAtDoor,
     {{"look", 6, "Walk", ""}}, {}, false, eSetStdCommandAlways, {"action look"}, false, 0, "Walk"},
    {"standard click from afar defers and sends the character", ikLeftClick, "Walk", kNoItem, kAway,
     {{"look", 6, "Walk", ""}}, {}, false, eSetStdCommandAlways, {}, true, ikLeftClick, "Walk"},
    {"nothing matches from afar: the character walks there all the same", ikLeftClick, "Use", kNoItem, kAway,
     {{"other command", 6, "Walk", ""}}, {}, false, eSetStdCommandAlways, {}, false, ikLeftClick, "Use"},
    {"an any-object action from afar waits for no walk and a later one matches", ikLeftClick, "Use", kKeyHeld,
     kAway, {{"use anything", 6, "Use", "any"}, {"use key now", 17, "Use", "Key"}}, {}, false,
     eSetStdCommandAlways, {"action use key now"}, false, 0, "Walk"},
    {"an item the target has no action for tries the item's own actions", ikLeftClick, "Use", kKeyHeld, kAtDoor,
     {{"use other", 6, "Walk", "Key"}}, {{"key on door", 23, "Use", "Door"}}, false, eSetStdCommandAlways,
     {"action key on door"}, false, 0, "Walk"},
    {"a double click without double-click actions acts as a left click", ikDoubleClick, "Walk", kNoItem, kAtDoor,
     {{"click", 7, "", ""}}, {}, false, eSetStdCommandAlways, {"action click"}, false, 0, "Walk"},
    {"a hold without hold actions acts as a left click", ikHold, "Walk", kNoItem, kAtDoor,
     {{"hold", 14, "", ""}, {"click", 7, "", ""}}, {}, false, eSetStdCommandAlways, {"action hold"}, false, 0,
     "Walk"},
    {"a right click at the target starts the walking right-click action", ikRightClick, "Walk", kNoItem, kAtDoor,
     {{"walk there", 0, "", ""}, {"now", 16, "", ""}}, {}, false, eSetStdCommandAlways, {"action walk there"},
     false, 0, "Walk"},
    {"a right click in a menu requests only the immediate type", ikRightClick, "Walk", kNoItem, kAtDoor,
     {{"walk there", 0, "", ""}, {"now", 16, "", ""}}, {}, true, eSetStdCommandAlways, {"action now"}, false, 0,
     "Walk"},
    {"an action stored as type 18 never starts: the character comments", ikLeftClick, "Use", kNoItem, kAtDoor,
     {{"stored 18", 18, "Use", ""}}, {}, false, eSetStdCommandAlways, {"Hero comments on Use"}, false, 0, "Walk"},
    {"type 17 with the clicked command starts from afar", ikLeftClick, "Use", kNoItem, kAway,
     {{"use now", 17, "Use", ""}}, {}, false, eSetStdCommandAlways, {"action use now"}, false, 0, "Walk"},
    {"type 17 with the used item starts from afar", ikLeftClick, "Use", kKeyHeld, kAway,
     {{"use nothing", 17, "Use", ""}, {"use key now", 17, "Use", "Key"}}, {}, false, eSetStdCommandAlways,
     {"action use key now"}, false, 0, "Walk"},
    {"command behaviour never keeps the command", ikLeftClick, "Use", kNoItem, kAtDoor, {{"use", 6, "Use", ""}},
     {}, false, eSetStdCommandNever, {"action use"}, false, 0, "Use"},
    {"command behaviour on success keeps it after a comment", ikLeftClick, "Use", kNoItem, kAtDoor, {}, {}, false,
     eSetStdCommandOnSuccess, {"Hero comments on Use"}, false, 0, "Use"},
    {"a dragged item requests the drop types and is let go after", ikLeftClick, "Walk", kKeyDragged, kAway,
     {{"drop key", 20, "", "Key"}}, {}, false, eSetStdCommandAlways, {"action drop key", "clear cursor"}, false, 0, "Walk"},
    {"the cursor entering starts its action without walking", ikEnter, "Use", kNoItem, kAway,
     {{"enters", 1, "", ""}}, {}, false, eSetStdCommandAlways, {"action enters"}, false, 0, "Use"},
    {"the wheel starts its action without walking", ikWheelDown, "Walk", kNoItem, kAway,
     {{"up", 35, "", ""}, {"down", 36, "", ""}}, {}, false, eSetStdCommandAlways, {"action down"}, false, 0,
     "Walk"},
    {"without a character on the scene a command action waits and nobody walks", ikLeftClick, "Walk", kNoItem,
     kNoCharacter, {{"look", 6, "Walk", ""}}, {}, false, eSetStdCommandAlways, {}, true, 0, "Walk"},
};

INSTANTIATE_TEST_SUITE_P(Cases, EvaluationTest, ::testing::ValuesIn(kEvaluationCases),
                         [](const ::testing::TestParamInfo<TEvaluationCase>& info) {
                           std::string name;
                           // Titles lose their spaces and punctuation to become valid gtest names,
                           // so two titles may not differ in those alone.
                           for (const char* p = info.param.title; *p; ++p)
                             if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                           return name;
                         });

class InteractTest : public InteractionFixture {};

TEST_F(InteractTest, AScrollButtonScrollsOnClicksAndStillHearsTheCursor) {
  TQuenvalineObject* inventory = Create(eInterfaces, game, fGameInterfaces, "Inventory");
  inventory->SetInt(fInterfaceScrollStepSize, 3, smAlways);
  inventory->SetInt(fInterfaceItemsScrollPosition, 2, smAlways);
  TQuenvalineObject* down = Create(eButtons, inventory, fInterfaceButtons, "Down");
  down->SetInt(fButtonType, 2, smAlways);
  Action(down, fButtonActions, "click down", 7);
  Action(down, fButtonActions, "hover down", 1);
  const EntityId button = Target(down);

  TInteractionEvent event = MakeInteractionEvent(evaluation, ikLeftClick);
  Interact(evaluation, button, event);
  // The step is added to the position, 2 + 3 = 5, and scrolling uses up the click: the button's
  // own type 7 action does not run.
  EXPECT_EQ(inventory->GetInt(fInterfaceItemsScrollPosition), 5);
  EXPECT_TRUE(host.calls.empty());
  // The same event is sent again with another kind. Entering does not scroll, so the position
  // stays at 5 and the type 1 action runs as on other targets.
  event.kind = ikEnter;
  Interact(evaluation, button, event);
  EXPECT_EQ(inventory->GetInt(fInterfaceItemsScrollPosition), 5);
  EXPECT_EQ(host.calls, (std::vector<std::string>{"action hover down"}));
}

TEST_F(InteractTest, ACommandButtonBecomesTheActiveCommandOnClick) {
  const EntityId button = Target(use);
  // Entering must leave the command alone; the click sets it, on the interface that owns the
  // button.
  Interact(evaluation, button, MakeInteractionEvent(evaluation, ikEnter));
  EXPECT_EQ(Name(verbs->GetLink(fInterfaceActiveCommand)), "");
  Interact(evaluation, button, MakeInteractionEvent(evaluation, ikLeftClick));
  EXPECT_EQ(Name(verbs->GetLink(fInterfaceActiveCommand)), "Use");
}

TEST_F(InteractTest, ClickingAnItemPicksItUpForCombiningOrDragging) {
  TQuenvalineObject* key = Item("Key");
  const EntityId item = Target(key);
  TQuenvalineObject* combine = Command("Combine", 1);

  Interact(evaluation, item, MakeInteractionEvent(evaluation, ikLeftClick));  // the standard command neither drags nor combines
  EXPECT_EQ(Name(game->GetLink(fGameUsedItem)), "");

  // With a combining command the clicked item becomes the used one without the picked flag, so no
  // cursor call follows.
  game->SetLink(fGameActiveCommand, combine->GetKey(), false);
  Interact(evaluation, item, MakeInteractionEvent(evaluation, ikLeftClick));
  EXPECT_EQ(Name(game->GetLink(fGameUsedItem)), "Key");
  EXPECT_FALSE(game->GetBool(fGameUsedItemPicked));
  EXPECT_TRUE(host.calls.empty());

  // The link has to be emptied first, or the Key left from the combining step would satisfy the
  // check below.
  game->ClearLink(fGameUsedItem, false);
  game->SetBool(fGameDraggableItems, true, smAlways);
  // Dragging is switched on for both the game and the active command here; the clicked item then
  // counts as picked and is shown on the cursor.
  walk->SetBool(fButtonDraggable, true, smAlways);
  game->SetLink(fGameActiveCommand, walk->GetKey(), false);
  Interact(evaluation, item, MakeInteractionEvent(evaluation, ikLeftClick));
  EXPECT_EQ(Name(game->GetLink(fGameUsedItem)), "Key");
  EXPECT_TRUE(game->GetBool(fGameUsedItemPicked));
  EXPECT_EQ(host.calls, (std::vector<std::string>{"cursor Key"}));
}

TEST_F(InteractTest, ACharacterStillTurningToTheTargetFinishesTheClickOnArrival) {
  TQuenvalineObject* door = SceneObject("Door");
  door->SetInt(fObjectDirection, 90, smAlways);
  Action(door, fObjectActions, "look", 6, walk);
  const EntityId target = Target(door);
  TQuenvalineObject* hero = Character("Hero", {10, 10});
  TGCharacter* running = Running(hero, true);
  // In state 5 the character counts as still turning, so the action is held back: the click is
  // stored, the character is marked pending and takes the door's direction, 90.
  interactiontest::TFakeHost::Of(running)->state = 5;

  const TInteractionResult result = Interact(evaluation, target, MakeInteractionEvent(evaluation, ikLeftClick));
  EXPECT_FALSE(result.started);
  EXPECT_EQ(hero->GetInt(fCharacterDirection), 90);
  EXPECT_EQ(host.calls, (std::vector<std::string>{"pending Hero"}));
  EXPECT_EQ(Name(hero->GetLink(fCharacterDestinationObject)), "Door");
  EXPECT_EQ(game->GetInt(fGameDestinationEvent), ikLeftClick);

  // Arrived: the stored click runs on the target.
  interactiontest::TFakeHost::Of(running)->state = 2;
  // The look action asks for Walk while the active command is now Use, so it can only match
  // through the command stored at the click.
  game->SetLink(fGameActiveCommand, use->GetKey(), false);  // changed meanwhile; the stored one counts
  RunDestinationInteraction(evaluation, target);
  EXPECT_EQ(host.calls.back(), "action look");
}

TEST_F(InteractTest, ACharacterTargetIsWalkedToAtItsActionPosition) {
  game->SetInt(fGameLeftClickBehaviour, eMouseActionBehaviourSendCharacterToObjects, smAlways);
  TQuenvalineObject* hero = Character("Hero", {10, 10});
  TQuenvalineObject* guard = Character("Guard", {80, 40});
  // The walk has to end at this point and not at the guard's own position, (80, 40).
  guard->SetPoint(fCharacterActionDestPosition, {70, 40}, smAlways);
  Running(hero, true);
  const EntityId target = interactiontest::TFakeHost{}.GetEntity(Running(guard, false));

  Interact(evaluation, target, MakeInteractionEvent(evaluation, ikLeftClick));
  // A character target is stored under this link, whereas an object target goes into
  // fCharacterDestinationObject.
  EXPECT_EQ(Name(hero->GetLink(fCharacterActionCharacter)), "Guard");
  EXPECT_EQ(hero->GetPoint(fCharacterDestination), TPoint(70, 40));
  EXPECT_EQ(game->GetInt(fGameDestinationEvent), ikLeftClick);
}

TEST_F(InteractTest, GivingAnItemToTheCurrentCharacterItselfMovesItInItsOwnList) {
  TQuenvalineObject* give = Command("Give", 2);
  TQuenvalineObject* key = Item("Key");
  TQuenvalineObject* hero = Character("Hero", {10, 10});
  hero->AddLink(fCharacterInterfaces, verbs->GetKey(), false);
  TGCharacter* running = Running(hero, true);
  // The fake then reports the hero as near enough, so the give happens at once and no walk comes
  // first.
  interactiontest::TFakeHost::Of(running)->near = true;
  game->SetLink(fGameActiveCommand, give->GetKey(), false);
  game->SetLink(fGameUsedItem, key->GetKey(), false);
  // The interface starts on Give, so finding Walk there afterwards shows that the completed give
  // has reset the command.
  verbs->SetLink(fInterfaceActiveCommand, give->GetKey(), false);
  game->SetInt(fGameCommandBehaviour, eSetStdCommandAlways, smAlways);

  Interact(evaluation, interactiontest::TFakeHost{}.GetEntity(running), MakeInteractionEvent(evaluation, ikLeftClick));
  // Giver and receiver are the same character, and the request still reaches the host once, as an
  // ordinary give.
  EXPECT_EQ(host.calls, (std::vector<std::string>{"Hero gives Key to Hero"}));
  EXPECT_EQ(Name(game->GetLink(fGameUsedItem)), "") << "the unpicked item is let go";
  EXPECT_EQ(Name(verbs->GetLink(fInterfaceActiveCommand)), "Walk");
}

TEST_F(InteractTest, TargetsWithoutDataDoNothing) {
  // The entity is on the scene but carries no TQuenvalineObject pointer, so Interact has to check
  // for one before it reads any target data.
  registry.SetCurrentParent(scene->GetEntity());
  const EntityId bare = registry.CreateEntity();
  // The current parent is state of the shared registry; left set, it would draw entities made
  // later into this scene.
  registry.SetCurrentParent(kNoEntity);
  made.push_back(bare);
  EXPECT_FALSE(Interact(evaluation, bare, MakeInteractionEvent(evaluation, ikLeftClick)).started);
  EXPECT_FALSE(Interact(evaluation, kNoEntity, MakeInteractionEvent(evaluation, ikLeftClick)).started);
  EXPECT_TRUE(host.calls.empty());
}

}  // namespace
