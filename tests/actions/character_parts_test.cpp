// The character, item and object parts, each in normal and skip mode.
#include <gtest/gtest.h>

#include <map>

#include "base/log.h"
#include "data/game/game_characters.h"
#include "tests/actions/part_fixture.h"
#include "tests/support/log_capture.h"

namespace {

using actiontest::PartFixture;
using actiontest::TPartSpec;

/// The current hero on the hall with a chest there, a friend on the yard, two items and values.
class CharacterWorld : public PartFixture {
public:
  // The chest's position (100, 200) plus its offset (5, 5) gives the spot (105, 205) that the
  // walking tests expect. The friend is on another scene, so a part that falls back to the current
  // character or scene gives a different result from one that links the friend or the yard.
  CharacterWorld() {
    currentScene = Make(eScenes, "Hall");
    yard = Make(eScenes, "Yard");
    chest = Make(eObjects, "Chest", currentScene, fSceneObjects);
    chest.SetPoint(fObjectPosition, TPoint(100, 200), smAlways);
    chest.SetPoint(fObjectOffset, TPoint(5, 5), smAlways);
    chest.SetInt(fObjectDirection, 90, smAlways);
    currentCharacter = Make(eCharacters, "Hero");
    currentCharacter.SetLink(fCharacterScene, currentScene, false);
    currentCharacter.SetInt(fCharacterState, 2, smAlways);
    game.SetLink(fGameCurrentCharacter, currentCharacter, false);
    outfit = Make(eOutfits, "Coat", currentCharacter, fCharacterOutfits);
    currentCharacter.SetLink(fCharacterCurrentOutfit, outfit, false);
    friendly = Make(eCharacters, "Friend");
    friendly.SetLink(fCharacterScene, yard, false);
    key = Make(eObjects, "Key");
    coin = Make(eObjects, "Coin");
  }

  // Characters missing from walkStates report 2, the state in which a walk or turn counts as
  // ended. Tests enter 3 or 5 to keep a waiting part busy, and 2 to let it go on.
  int32_t GetCharacterWalkState(const TQelObjRef& character) override {
    const auto found = walkStates.find(Name(character));
    return found == walkStates.end() ? 2 : found->second;
  }
  void StopCharacterWalking(const TQelObjRef& character) override { Record("stop " + Name(character)); }
  void SetCharacterPosition(const TQelObjRef& character, const TQelObjRef& scene, const TPoint& position,
                            int32_t direction) override {
    Record("position " + Name(character) + " on " + Name(scene) + " " + std::to_string(position.x) + "," +
           std::to_string(position.y) + " " + std::to_string(direction));
  }
  // The outfit is read at the moment of the call, so the recorded text shows whether the call came
  // before or after the part changed the current outfit link.
  void SetUnloadOnOutfitChange(const TQelObjRef& character, bool on) override {
    Record(std::string(on ? "unload on " : "unload off ") + Name(character) + " wearing " +
           Name(character.GetLink(fCharacterCurrentOutfit)));
  }

  // Clears the game's link as well as recording, so a second DropUsedItemIfEqual for the same item
  // finds no match and leaves no second record.
  void DropUsedItem() override {
    Record("drop used item");
    game.SetLink(fGameUsedItem, TQelObjRef(), false);
  }
  void DropUsedItemIfEqual(const TQelObjRef& item) override {
    if (game.GetLink(fGameUsedItem) == item) DropUsedItem();
  }

  // Names the items in stored order, so a comparison checks their order and shows duplicates too.
  std::vector<std::string> Items(const TQelObjRef& character) const {
    TQelObjList list;
    character.GetLinkList(fCharacterItems, kStoredOrder, list);
    std::vector<std::string> names;
    for (TQuenvalineObject* item : list) names.push_back(Name(TQelObjRef(*item)));
    return names;
  }

  TQelObjRef yard, chest, outfit, friendly, key, coin;
  std::map<std::string, int32_t> walkStates;
};

// For tests that need several steps in one world. The table tests make a CharacterWorld per case
// instead, since one case's links and recorded calls would spill into the next.
class CharacterParts : public CharacterWorld, public ::testing::Test {};

using Strings = std::vector<std::string>;

// Runs each case through a normal frame and through a skip pass, with the same check. A part
// belongs here when both modes must leave the same result; walks and waits differ in skip mode and
// have their own tests.
TEST(CharacterPartTable, SameInNormalAndSkipMode) {
  struct Case {
    const char* name;
    std::function<std::vector<TPartSpec>(CharacterWorld&)> parts;
    std::function<void(CharacterWorld&)> check;
  };
  const Case cases[] = {
      {"place at the object's own direction",
       [](CharacterWorld& t) { return std::vector<TPartSpec>{{acSetCharacterToObject, -1, 0, 0, {}, t.chest}}; },
       [](CharacterWorld& t) { EXPECT_EQ(t.calls, Strings{"place Hero at Chest 90"}); }},
      {"outfit change keeping the animations",
       [](CharacterWorld& t) {
         return std::vector<TPartSpec>{{acChangeOutfit, 1, 0, 0, t.Make(eOutfits, "Cloak", t.currentCharacter, fCharacterOutfits)}};
       },
       [](CharacterWorld& t) {
         // Unloading is switched off while the coat is worn and back on once the cloak is. The
         // link must change between the two calls, or both records would name the same outfit.
         EXPECT_EQ(t.calls, (Strings{"unload off Hero wearing Coat", "unload on Hero wearing Cloak"}));
       }},
      {"outfit change", [](CharacterWorld& t) { return std::vector<TPartSpec>{{acChangeOutfit, 0, 0, 0, t.outfit}}; },
       [](CharacterWorld& t) { EXPECT_TRUE(t.calls.empty()); }},
      {"comment set of the current character, none for an empty link",
       [](CharacterWorld& t) {
         // The second part has no link and must leave the first one's result alone; if it cleared
         // the link, the check would not find Jokes.
         return std::vector<TPartSpec>{{acChangeCommentset, 0, 0, 0, t.Make(eCommentSets, "Jokes")}, {acChangeCommentset}};
       },
       [](CharacterWorld& t) { EXPECT_EQ(t.Name(t.currentCharacter.GetLink(fCharacterCurrentCommentSet)), "Jokes"); }},
      {"speed of the current outfit", [](CharacterWorld&) { return std::vector<TPartSpec>{{acSetCharacterspeed, 120}}; },
       [](CharacterWorld& t) { EXPECT_EQ(t.outfit.GetInt(fOutfitCharacterSpeed), 120); }},
      {"walking sound", [](CharacterWorld&) { return std::vector<TPartSpec>{{acChangeWalkingsound}}; },
       [](CharacterWorld& t) { EXPECT_EQ(t.currentCharacter.GetPath(fCharacterWalkingSound).GetFullName(), L"steps.ogg"); }},
      {"font of the linked character",
       [](CharacterWorld& t) { return std::vector<TPartSpec>{{acChangeFont, 0, 0, 0, t.Make(eFonts, "Serif"), t.friendly}}; },
       [](CharacterWorld& t) { EXPECT_EQ(t.Name(t.friendly.GetLink(fCharacterFont)), "Serif"); }},
      {"hidden only by 1", [](CharacterWorld& t) { return std::vector<TPartSpec>{{acHideCharacter, 1}, {acHideCharacter, 2, 0, 0, t.friendly}}; },
       [](CharacterWorld& t) {
         // Int 1 hides the hero. The friend's part carries 2, which counts as not hiding, so a
         // plain nonzero test in the part would fail here.
         EXPECT_FALSE(t.currentCharacter.GetBool(fCharacterActive));
         EXPECT_TRUE(t.friendly.GetBool(fCharacterActive));
       }},
      {"object fades to a value's number",
       [](CharacterWorld& t) { return std::vector<TPartSpec>{{acFadeObject, 10, 400, 0, t.chest, t.Value("Seen", 30)}}; },
       [](CharacterWorld& t) {
         // The linked value's 30 wins over the part's own 10; the time of 400 still comes from the
         // part.
         EXPECT_EQ(t.chest.GetInt(fObjectDestVisibility), 30);
         EXPECT_EQ(t.chest.GetInt(fObjectTimeToDestVisibility), 400);
       }},
      {"current character fades to Int", [](CharacterWorld&) { return std::vector<TPartSpec>{{acFadeCharacter, 10, 400}}; },
       [](CharacterWorld& t) {
         EXPECT_EQ(t.currentCharacter.GetInt(fCharacterDestVisibility), 10);
         EXPECT_EQ(t.currentCharacter.GetInt(fCharacterTimeToDestVisibility), 400);
       }},
      {"animation index", [](CharacterWorld&) { return std::vector<TPartSpec>{{acSetCharacteranimIndex, 3}}; },
       [](CharacterWorld& t) { EXPECT_EQ(t.currentCharacter.GetInt(fCharacterAnimIndex), 3); }},
      {"position on the current scene",
       [](CharacterWorld&) { return std::vector<TPartSpec>{{acSetCharacterToPosition, 7, 8, -1}}; },
       [](CharacterWorld& t) { EXPECT_EQ(t.calls, Strings{"position Hero on Hall 7,8 -1"}); }},
      {"stop walking", [](CharacterWorld& t) { return std::vector<TPartSpec>{{acStopCharacter, 0, 0, 0, t.friendly}}; },
       [](CharacterWorld& t) { EXPECT_EQ(t.calls, Strings{"stop Friend"}); }},
      {"friend follows the hero, then stops",
       [](CharacterWorld& t) {
         // Int 0 makes the linked friend follow the current character. The 50 is stored as the
         // reach distance, and the second link as the follow action.
         return std::vector<TPartSpec>{{acFollowCharacter, 0, 50, 0, t.friendly, t.Make(eActions, "Greet")}};
       },
       [](CharacterWorld& t) {
         EXPECT_EQ(t.friendly.GetLink(fCharacterFollowCharacter), t.currentCharacter);
         EXPECT_EQ(t.Name(t.friendly.GetLink(fCharacterFollowAction)), "Greet");
         EXPECT_EQ(t.friendly.GetInt(fCharacterFollowReachDistance), 50);
         t.RunParts({{acStopFollow, 0, 0, 0, t.friendly}}, false);
         EXPECT_TRUE(t.friendly.GetLink(fCharacterFollowCharacter).IsNull());
       }},
      {"hero follows the friend", [](CharacterWorld& t) { return std::vector<TPartSpec>{{acFollowCharacter, 1, 20, 0, t.friendly}}; },
       [](CharacterWorld& t) {
         // Int 1 swaps the roles: the current character gets the link to the friend, and the
         // friend must get none.
         EXPECT_EQ(t.currentCharacter.GetLink(fCharacterFollowCharacter), t.friendly);
         EXPECT_TRUE(t.friendly.GetLink(fCharacterFollowCharacter).IsNull());
       }},
      {"all items removed, the used one too",
       [](CharacterWorld& t) {
         AddCharacterItem(t.currentCharacter, t.key, false);
         t.game.SetLink(fGameUsedItem, t.key, false);
         return std::vector<TPartSpec>{{acRemoveAllItemsFromCharacter}};
       },
       [](CharacterWorld& t) {
         EXPECT_TRUE(t.Items(t.currentCharacter).empty());
         EXPECT_EQ(t.calls, Strings{"drop used item"});
       }},
      {"all items given, none twice",
       [](CharacterWorld& t) {
         // The hero already holds the key, so the result is Key, Coin and not Key, Key, Coin. The
         // friend's list ends empty even though one of the items was not added again.
         AddCharacterItem(t.friendly, t.key, false);
         AddCharacterItem(t.friendly, t.coin, false);
         AddCharacterItem(t.currentCharacter, t.key, false);
         return std::vector<TPartSpec>{{acGiveAllItemsToCharacter, 0, 0, 0, t.friendly}};
       },
       [](CharacterWorld& t) {
         EXPECT_EQ(t.Items(t.currentCharacter), (Strings{"Key", "Coin"}));
         EXPECT_TRUE(t.Items(t.friendly).empty());
       }},
      {"giving to oneself keeps the items",
       [](CharacterWorld& t) {
         // Without a linked giver the current character is both giver and receiver. Emptying the
         // giver's list after the transfer would lose the key here.
         AddCharacterItem(t.currentCharacter, t.key, false);
         return std::vector<TPartSpec>{{acGiveAllItemsToCharacter}};
       },
       [](CharacterWorld& t) { EXPECT_EQ(t.Items(t.currentCharacter), Strings{"Key"}); }},
      {"item added, then the used one removed",
       [](CharacterWorld& t) {
         // The coin is in use before it is added. Int 0 adds the key and the coin, then Int 1
         // removes the coin, which must also drop it as the used item; the key stays.
         t.game.SetLink(fGameUsedItem, t.coin, false);
         return std::vector<TPartSpec>{{acAddRemoveItem, 0, 0, 0, t.key}, {acAddRemoveItem, 0, 0, 0, t.coin},
                                       {acAddRemoveItem, 1, 0, 0, t.coin}};
       },
       [](CharacterWorld& t) {
         EXPECT_EQ(t.Items(t.currentCharacter), Strings{"Key"});
         EXPECT_EQ(t.calls, Strings{"drop used item"});
         EXPECT_TRUE(t.game.GetLink(fGameUsedItem).IsNull());
       }},
      {"output bus only when given",
       [](CharacterWorld& t) {
         return std::vector<TPartSpec>{{acSetOutputBus, 0, 0, 0, t.Make(eAudioBusses, "Voices")}, {acSetOutputBus}};
       },
       [](CharacterWorld& t) { EXPECT_EQ(t.Name(t.currentCharacter.GetLink(fCharacterAudioBus)), "Voices"); }},
      {"object moved by a distance and to a position",
       [](CharacterWorld& t) {
         return std::vector<TPartSpec>{{acMoveObject, 10, -20, 100, t.chest}};
       },
       [](CharacterWorld& t) {
         // The offset starts at (5, 5) and moves by (10, -20) in 100 ms: half way it is (10, -5),
         // at the end (15, -15). The tween is advanced by hand, and the frame that started it must
         // add no time.
         t.tweens.Update(50);
         EXPECT_EQ(t.chest.GetPoint(fObjectOffset), TPoint(10, -5));
         t.tweens.Update(50);
         EXPECT_EQ(t.chest.GetPoint(fObjectOffset), TPoint(15, -15));
         t.RunParts({{acMoveObjectTo, 0, 0, 100, t.chest}}, false);
         t.tweens.Update(100);
         // Checks the sum, so it does not matter how the part splits the move between position and
         // offset.
         EXPECT_EQ(t.chest.GetPoint(fObjectPosition) + t.chest.GetPoint(fObjectOffset), TPoint(0, 0));
       }},
  };
  for (const bool skip : {false, true}) {
    for (const Case& c : cases) {
      CharacterWorld t;
      SCOPED_TRACE(std::string(c.name) + (skip ? " (skip)" : ""));
      std::vector<TPartSpec> parts = c.parts(t);
      TQelObjRef action = t.Action("Parts", parts);
      // The spec of this case gives no path, so the path is stored on the created part before the
      // action is added and can run.
      if (parts.front().code == acChangeWalkingsound) {
        TQelObjList list;
        action.GetLinkList(fActionActionParts, kStoredOrder, list);
        TQelObjRef(*list.Get(0)).SetPath(fActionPartPath, wxFileName(L"steps.ogg"), smAlways);
      }
      TGAction* running = t.actions.AddAction(action);
      // The skip pass runs the parts directly, with the skip flag true; the normal pass goes
      // through a whole frame. The action is added first in both modes, as ExecuteActionParts
      // takes the running one.
      if (skip) ExecuteActionParts(t.actions, *running, 10, true, t.record);
      else t.Frame(10);
      c.check(t);
    }
  }
}

// Each condition guards a part that sets Result to 1, so 1 means that the block was entered and 0
// that it was skipped.
TEST(CharacterPartTable, Conditions) {
  struct Case {
    const char* name;
    std::function<TPartSpec(CharacterWorld&)> part;
    int32_t direction;
    bool holds;
  };
  // In the alignment cases the numbers are target, mode and tolerance. Differences are plain: 5
  // against 350 is 345, beyond 20, although the angles are 15 degrees apart; 340 is 10 away and
  // holds. Mode 1 refuses 340 because it lies below 350, and mode 7 holds even with tolerance 0.
  const Case cases[] = {
      {"current character", [](CharacterWorld& t) { return TPartSpec{acIfCharacter, 0, 0, 0, t.currentCharacter}; }, 0, true},
      {"another character", [](CharacterWorld& t) { return TPartSpec{acIfCharacter, 0, 0, 0, t.friendly}; }, 0, false},
      {"on the current scene", [](CharacterWorld&) { return TPartSpec{acIfCharacterOnScene}; }, 0, true},
      {"friend on the yard", [](CharacterWorld& t) { return TPartSpec{acIfCharacterOnScene, 0, 0, 0, t.friendly, t.yard}; }, 0, true},
      {"friend not on the hall", [](CharacterWorld& t) { return TPartSpec{acIfCharacterOnScene, 0, 0, 0, t.friendly}; }, 0, false},
      {"no wrap-around at 360", [](CharacterWorld&) { return TPartSpec{acIfCharacterIsAlignedTo, 350, 0, 20}; }, 5, false},
      {"within the tolerance", [](CharacterWorld&) { return TPartSpec{acIfCharacterIsAlignedTo, 350, 0, 20}; }, 340, true},
      {"mode 1 only above", [](CharacterWorld&) { return TPartSpec{acIfCharacterIsAlignedTo, 350, 1, 20}; }, 340, false},
      {"other modes hold", [](CharacterWorld&) { return TPartSpec{acIfCharacterIsAlignedTo, 350, 7, 0}; }, 5, true},
      {"has the item", [](CharacterWorld& t) { return TPartSpec{acIfCharacterHasItem, 0, 0, 0, {}, t.key}; }, 0, true},
      {"lacks the item", [](CharacterWorld& t) { return TPartSpec{acIfCharacterHasItem, 0, 0, 0, {}, t.coin}; }, 0, false},
  };
  for (const bool skip : {false, true}) {
    for (const Case& c : cases) {
      CharacterWorld t;
      t.currentCharacter.SetInt(fCharacterDirection, c.direction, smAlways);
      AddCharacterItem(t.currentCharacter, t.key, false);
      const TQelObjRef result = t.Value("Result", 0);
      t.RunParts({c.part(t), {acSetValue, 0, 1, 0, result}, {acEndif}}, skip);
      EXPECT_EQ(result.GetInt(fValueInt), c.holds ? 1 : 0) << c.name << (skip ? " (skip)" : "");
    }
  }
}

TEST_F(CharacterParts, WalksWaitWhileTheCharacterIsBusy) {
  const TQelObjRef after = Value("After", 0);
  // Int 1 is the wait switch. The destination is the chest's position plus its offset, (100, 200)
  // + (5, 5).
  actions.AddAction(Action("Walk", {{acCharacterGoto, 1, 0, 0, {}, chest}, {acSetValue, 0, 1, 0, after}}));
  Frame(10);
  EXPECT_EQ(currentCharacter.GetPoint(fCharacterDestination), TPoint(105, 205));
  // The walk state was still 2 in the frame that started the walk, and the part must not take that
  // for an arrival. Now 3 holds it, and the return to 2 lets the next part run in the same frame.
  walkStates["Hero"] = 3;
  Frame(10);
  EXPECT_EQ(after.GetInt(fValueInt), 0);
  walkStates["Hero"] = 2;
  Frame(10);
  EXPECT_EQ(after.GetInt(fValueInt), 1);

  // Without the wait switch the action goes on in the same step while the walk goes on.
  walkStates["Friend"] = 3;
  // For a walk to coordinates the wait switch is the third number, here 0. After becomes 2 in this
  // one step although the friend reports 3.
  RunParts({{acCharacterGotoXy, 30, 40, 0, friendly}, {acSetValue, 0, 2, 0, after}}, false);
  EXPECT_EQ(friendly.GetPoint(fCharacterDestination), TPoint(30, 40));
  EXPECT_EQ(after.GetInt(fValueInt), 2);
  TGAction* waiting = actions.AddAction(Action("Wait", {{acWaitonCharacter, 0, 0, 0, friendly}}));
  Frame(10);
  EXPECT_FALSE(waiting->finished);
}

TEST_F(CharacterParts, SkippedWalksPlaceTheCharacterAndNeverWait) {
  walkStates["Hero"] = 3;
  const TQelObjRef after = Value("After", 0);
  // Both walks have the wait switch on and the hero reports 3 throughout, yet the last part must
  // run in this one pass. The walks write the position itself: (30, 40) for the hero and the
  // chest's spot (105, 205) for the friend.
  RunParts({{acCharacterGotoXyp, 30, 40, 1}, {acCharacterGotoP, 1, 0, 0, friendly, chest}, {acWaitonCharacter},
            {acSetValue, 0, 1, 0, after}},
           true);
  EXPECT_EQ(currentCharacter.GetPoint(fCharacterPosition), TPoint(30, 40));
  EXPECT_EQ(friendly.GetPoint(fCharacterPosition), TPoint(105, 205));
  EXPECT_EQ(after.GetInt(fValueInt), 1);
}

TEST_F(CharacterParts, AlignTurnsOnlyAStandingCharacterAndWaitsOnTheTurn) {
  currentCharacter.SetPoint(fCharacterPosition, TPoint(105, 305), smAlways);
  currentCharacter.SetInt(fCharacterState, 3, smAlways);
  currentCharacter.SetInt(fCharacterDirection, 0, smAlways);
  RunParts({{acAlignCharacter, 0, 0, 0, {}, chest}}, false);
  EXPECT_EQ(currentCharacter.GetInt(fCharacterDirection), 0);

  currentCharacter.SetInt(fCharacterState, 2, smAlways);
  // Two different states matter here: the stored fCharacterState of 2 allows the turn, while the
  // walk state of 5 from the hook keeps the part waiting after the direction is already 90.
  walkStates["Hero"] = 5;
  TGAction* action = actions.AddAction(Action("Align", {{acAlignCharacter, 0, 0, 0, {}, chest}}));
  Frame(10);
  EXPECT_EQ(currentCharacter.GetInt(fCharacterDirection), 90);
  Frame(10);
  EXPECT_FALSE(action->finished);
  walkStates["Hero"] = 2;
  Frame(10);
  // Asks the list instead of the action pointer, since a finished action may be gone after a
  // frame.
  EXPECT_TRUE(actions.GetActiveActions().empty());
}

TEST_F(CharacterParts, PreloadingACharacterOnTheCurrentSceneIsRefused) {
  testsupport::TLogCapture log;
  actiontest::ScopedLogLevel level(kLogInfo);
  SetActionTrace(true);
  // The message names the action's object id, so the id is read before the frame that ends the
  // action.
  const int32_t id = actions.AddAction(Action("Load", {{acPreloadUnloadCharacter, 1, 0, 0, currentCharacter}}))->data.GetKey().objectId;
  Frame(10);
  char expected[300];
  snprintf(expected, sizeof expected,
           "'Preload/Unload character' action part of action 'Load' (data id: %d) was not executed because character "
           "'Hero' (id: %d) is on current scene.",
           id, currentCharacter.GetKey().objectId);
  EXPECT_NE(log.Bytes().find(expected), std::string::npos) << log.Bytes();
}

}  // namespace
