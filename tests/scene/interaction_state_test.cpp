// The hover state: enter and leave events in order, GameCurrentObject and GameSavedObject in
// step, the used item, and the action text against golden strings.
#include "scene/interaction_state.h"

#include "scene/interaction.h"
#include "scene/used_item.h"
#include "tests/scene/interaction_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using interactiontest::InteractionFixture;
using interactiontest::Name;

// Copies the text into a std::string, so that gtest compares and prints characters rather than
// pointers.
std::string Narrow(const TString& text) { return TCharString::FromWideString(text).CStr(); }

class HoverTest : public InteractionFixture {
protected:
  TInteractionState state{evaluation};
};

TEST_F(HoverTest, MovingFromOneObjectToAnotherLeavesBeforeEntering) {
  TQuenvalineObject* a = SceneObject("A");
  TQuenvalineObject* b = SceneObject("B");
  // Type 2 runs on leaving and type 1 on entering. The leave action is created first, so the
  // expected order cannot come from the order of creation.
  Action(a, fObjectActions, "A leaves", 2);
  Action(a, fObjectActions, "A enters", 1);
  Action(b, fObjectActions, "B enters", 1);
  const EntityId ea = Target(a);
  const EntityId eb = Target(b);

  state.SetHoverEntity(ea);
  state.SetHoverEntity(ea);  // no change, no events
  state.SetHoverEntity(eb);
  // For each change the object's action comes before its behaviours, and both leave calls for A
  // are over before B hears anything. The repeated A adds no entry.
  EXPECT_EQ(host.calls, (std::vector<std::string>{"action A enters", "behaviours enter A", "action A leaves",
                                                  "behaviours leave A", "action B enters", "behaviours enter B"}));
  EXPECT_EQ(state.GetHoverEntity(), eb);
  EXPECT_EQ(Name(game->GetLink(fGameCurrentObject)), "B");
  // No new hover entity is passed in here: RepeatLastMouseMove takes what the host now reports
  // under the cursor, so the hover follows an entity that moved.
  host.underCursor = ea;  // A moved under the cursor
  state.RepeatLastMouseMove();
  EXPECT_EQ(Name(game->GetLink(fGameCurrentObject)), "A");
  state.SetHoverEntity(kNoEntity);
  EXPECT_EQ(Name(game->GetLink(fGameCurrentObject)), "");
  EXPECT_TRUE(state.IsHoverEmpty());
  EXPECT_TRUE(state.GetCurrentObject().IsAny());
}

TEST_F(HoverTest, ADeletedHoverTargetHearsNothing) {
  TQuenvalineObject* a = SceneObject("A");
  Action(a, fObjectActions, "A leaves", 2);
  const EntityId ea = Target(a);
  state.SetHoverEntity(ea);
  host.calls.clear();
  // The entity is destroyed while it is hovered, so the next change has to notice that it is gone
  // before it looks for a leave action.
  registry.DestroyEntity(ea);
  state.SetHoverEntity(kNoEntity);
  EXPECT_TRUE(host.calls.empty());
}

TEST_F(HoverTest, TheSavedObjectComesBackWithALeftClick) {
  TQuenvalineObject* a = SceneObject("A");
  TQuenvalineObject* b = SceneObject("B");
  Action(a, fObjectActions, "A clicked", 7);
  Action(b, fObjectActions, "B leaves", 2);
  const EntityId ea = Target(a);
  const EntityId eb = Target(b);
  state.SetHoverEntity(ea);
  state.SaveCurrentObject();
  EXPECT_EQ(Name(game->GetLink(fGameSavedObject)), "A");
  state.SetHoverEntity(eb);
  host.calls.clear();

  // Restoring makes A the hover entity again and runs its left-click action after B's leave
  // action. The behaviours calls that SetHoverEntity makes do not appear in the list.
  state.RestoreSavedObject();
  EXPECT_EQ(host.calls, (std::vector<std::string>{"action B leaves", "action A clicked"}));
  EXPECT_EQ(state.GetHoverEntity(), ea);
  EXPECT_EQ(Name(game->GetLink(fGameCurrentObject)), "A");

  state.ResetInteractionState();
  EXPECT_EQ(state.GetSavedEntity(), kNoEntity);
  EXPECT_EQ(Name(game->GetLink(fGameSavedObject)), "");
  // Here only the link is set, by key; ResolveSavedObject has to find the entity that shows B and
  // store it.
  game->SetLink(fGameSavedObject, b->GetKey(), false);
  state.ResolveSavedObject();
  EXPECT_EQ(state.GetSavedEntity(), eb);
}

TEST_F(HoverTest, WalkableAndInteractiveTargets) {
  TQuenvalineObject* floor = SceneObject("Floor");
  floor->SetBool(fObjectIsWalkable, true, smAlways);
  TQuenvalineObject* slot = Create(eButtons, verbs, fInterfaceButtons, "Slot");
  slot->SetInt(fButtonType, 0, smAlways);
  state.SetHoverEntity(Target(floor));
  EXPECT_TRUE(state.IsHoverWalkable());
  EXPECT_TRUE(state.IsHoverInteractive());
  // The hover entity stays the same, so the changed answer shows that walkability also depends on
  // the active command.
  game->SetLink(fGameActiveCommand, use->GetKey(), false);
  EXPECT_FALSE(state.IsHoverWalkable()) << "only with the standard command";
  state.SetHoverEntity(Target(slot));
  EXPECT_FALSE(state.IsHoverInteractive());
}

TEST_F(HoverTest, UsedItemOperationsKeepTheCursorInStep) {
  TQuenvalineObject* key = Item("Key");
  // The last argument is the picked flag: a picked item is shown on the cursor, an unpicked one
  // makes no such call.
  SetUsedItem(&host, TQelObjRef(key), true);
  EXPECT_EQ(Name(game->GetLink(fGameUsedItem)), "Key");
  EXPECT_TRUE(game->GetBool(fGameUsedItemPicked));
  ClearUsedItemIfEqual(&host, TQelObjRef(Item("Rope")));
  EXPECT_EQ(Name(game->GetLink(fGameUsedItem)), "Key");
  // With true the item is cleared only if it is picked, whereas ClearUsedItemIfEqual goes by which
  // item it is and also clears an unpicked one.
  ClearUsedItem(&host, true);
  EXPECT_EQ(Name(game->GetLink(fGameUsedItem)), "");
  EXPECT_FALSE(game->GetBool(fGameUsedItemPicked));
  SetUsedItem(&host, TQelObjRef(key), false);
  ClearUsedItem(&host, true);  // not picked: kept
  EXPECT_EQ(Name(game->GetLink(fGameUsedItem)), "Key");
  ClearUsedItemIfEqual(&host, TQelObjRef(key));
  EXPECT_EQ(Name(game->GetLink(fGameUsedItem)), "");
  EXPECT_EQ(host.calls, (std::vector<std::string>{"cursor Key", "clear cursor", "clear cursor"}));
}

struct TTextCase {
  const char* title;
  const char* command;      // its ButtonName text; "" for no command
  const char* conjunction;
  const char* itemText;     // the item's ObjectName text; "-" for no item
  const char* target;       // "object", "unnamed", "character", "button" or ""
  bool saved;               // the saved entity (named "Chest") overrides the hover one
  const char* text;
};

class ActionTextTest : public HoverTest, public ::testing::WithParamInterface<TTextCase> {};

TEST_P(ActionTextTest, MatchesTheGoldenText) {
  const TTextCase& c = GetParam();
  if (*c.command) {
    SetText(use, fButtonName, c.command);
    SetText(use, fButtonConjunction, c.conjunction);
    game->SetLink(fGameActiveCommand, use->GetKey(), false);
  } else {
    game->ClearLink(fGameActiveCommand, false);
  }
  // An empty text still makes an item, and its object name key_object then stands in for the
  // missing name; "-" links no item at all.
  if (std::string(c.itemText) != "-") {
    TQuenvalineObject* key = Item("key_object");
    SetText(key, fObjectName, c.itemText);
    game->SetLink(fGameUsedItem, key->GetKey(), false);
  }
  const std::string target = c.target;
  TQuenvalineObject* object = nullptr;
  if (target == "object" || target == "unnamed") {
    object = SceneObject("door_object");
    if (target == "object") SetText(object, fObjectName, "door");
  } else if (target == "character") {
    object = Character("hero_character", {0, 0});
    SetText(object, fCharacterName, "Ben");
  } else if (target == "button") {
    object = walk;
  }
  if (object) state.SetHoverEntity(Target(object));
  if (c.saved) {
    TQuenvalineObject* chest = SceneObject("chest_object");
    SetText(chest, fObjectName, "chest");
    // SaveCurrentObject takes whatever is hovered, so the chest has to be hovered for a moment and
    // the case's own target, or kNoEntity, put back afterwards.
    const EntityId hovered = state.GetHoverEntity();
    state.SetHoverEntity(Target(chest));
    state.SaveCurrentObject();
    state.SetHoverEntity(hovered);
  }
  EXPECT_EQ(Narrow(state.GetActionText()), c.text);
}

// The parts are joined as command, item, conjunction, target: Use, brass key, with, door. An item
// without a conjunction drops out, which leaves "Use door". The space belongs to the part before
// it, which is why "Look at " and "Give apple to " end in one and a lone "Ben" starts without one.
const TTextCase kTextCases[] = {
    {"command and target", "Open", "", "-", "object", false, "Open door"},
    {"an item without conjunction is left out", "Use", "", "brass key", "object", false, "Use door"},
    {"an item with conjunction", "Use", "with", "brass key", "object", false, "Use brass key with door"},
    {"an item without a name text shows its object name", "Use", "with", "", "object", false,
     "Use key_object with door"},
    {"a character without command has no leading space", "", "", "-", "character", false, "Ben"},
    {"an object without a name text adds nothing", "Look at", "", "-", "unnamed", false, "Look at "},
    {"a button target adds nothing", "Look at", "", "-", "button", false, "Look at "},
    {"nothing under the cursor leaves the command and item", "Give", "to", "apple", "", false, "Give apple to "},
    {"the saved entity overrides the hover one", "Open", "", "-", "object", true, "Open chest"},
};

INSTANTIATE_TEST_SUITE_P(Golden, ActionTextTest, ::testing::ValuesIn(kTextCases),
                         [](const ::testing::TestParamInfo<TTextCase>& info) {
                           std::string name;
                           // gtest accepts no spaces or punctuation in a test name, so only
                           // letters and digits of the title are kept. Titles must still differ
                           // after that, since names in a suite have to be unique. The cast keeps
                           // negative char values away from isalnum, which does not accept them.
                           for (const char* p = info.param.title; *p; ++p)
                             if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                           return name;
                         });

TEST_F(HoverTest, AMenuHasNoBuiltInTextButTheHookIsStillCalled) {
  SetText(use, fButtonName, "Use");
  game->SetLink(fGameActiveCommand, use->GetKey(), false);
  sceneData->SetBool(fSceneIsMenu, true, smAlways);
  EXPECT_EQ(Narrow(state.GetActionText()), "");
  state.SetActionTextHook(L"describe");
  host.hookText = L"from Lua";
  EXPECT_EQ(Narrow(state.GetActionText()), "from Lua");
  host.hookSucceeds = false;
  EXPECT_EQ(Narrow(state.GetActionText()), "") << "a failing hook gives no text";
  // The two entries match the two requests made with a hook set: the text is asked for each time
  // and not kept, and a failing call is recorded too.
  EXPECT_EQ(host.calls, (std::vector<std::string>{"hook describe at 3,4", "hook describe at 3,4"}));
}

}  // namespace
