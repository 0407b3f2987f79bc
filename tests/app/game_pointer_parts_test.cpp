// The dialog, interface, cursor, current-object and used-item parts run by the real game control.
#include "actions/action_game_control.h"
#include "actions/running_actions.h"
#include "app/cursor_control.h"
#include "app/engine.h"
#include "app/game_control.h"
#include "app/game_queries.h"
#include "data/game/action_commands.h"
#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "ecs/entity_registry.h"
#include "ecs/render_components.h"
#include "scene/button.h"
#include "scene/characters/character.h"
#include "scene/interaction_services.h"
#include "scene/interface.h"
#include "tests/app/game_fixture.h"

#include <gtest/gtest.h>

namespace {

// One action part as a braced list, filled in field order: {acSetValue, 0, result, 1} means code
// acSetValue, int 0, link result and alternate int 1, while {acSaveObject} alone leaves both ints
// 0 and the link null.
struct TPart {
  int32_t code;
  int32_t number = 0;
  TQelObjRef link{};
  int32_t alt = 0;
};

/// The game control as the interaction evaluation reaches it, with nothing under the cursor.
class ControlHost : public TInteractionHost {
public:
  explicit ControlHost(TGameControl& control) : control_(control) {}
  TQuenvalineObject* GetGameObject() override { return control_.GetGame().GetGameObjectRef().Get(); }
  TGScene* GetCurrentScene() override { return control_.GetSceneControl()->GetCurrentScene(); }
  TGCharacter* GetCurrentCharacter() override { return nullptr; }
  std::vector<TGInterface*> GetRunningInterfaces() override { return control_.GetVisibleInterfaces(); }
  void SetTempItemCursor(const TQelObjRef& item) override { control_.GetCursorControl().SetTempCursor(item); }
  void ClearTempCursor() override { control_.GetCursorControl().ClearTempCursor(false); }
  TPoint GetCursorPosition() override { return TPoint(); }
  EntityId FindEntityAtCursor() override { return kNoEntity; }
  EntityId FindEntityForObject(const TQelObjRef& object) override { return control_.GetObjectEntity(object); }
  bool CallActionTextHook(const TString&, const TPoint&, TString&) override { return false; }
  void NotifyBehaviours(EntityId, const TBehaviourMouseEvent&) override {}

private:
  TGameControl& control_;
};

/// A shown interface "Verbs" with the command buttons Look and Walk, and a running interface
/// of the same class that is not shown.
class PointerParts : public testing::Test {
protected:
  // Builds the data first. The class object comes before the two Interface calls, which link to
  // it, and the buttons before a TGInterface is made from their interface.
  PointerParts() {
    control_.GetInteraction().GetContext().host = &host_;
    verbsClass_ = Create(eInterfaceClasses);
    verbs_ = Interface(true);
    hidden_ = Interface(false);
    look_ = Button(verbs_);
    walk_ = Button(verbs_);
    hiddenButton_ = Button(hidden_);
    for (const TQelObjRef& data : {verbs_, hidden_}) {
      auto interface = std::make_unique<TGInterface>(control_.GetInterfaceContext(), data);
      // The visible list takes a plain pointer while the running list owns the object. The pointer
      // is read before the move, which empties the local unique_ptr but leaves the object at the
      // same address.
      if (data == verbs_) control_.GetVisibleInterfaces().push_back(interface.get());
      control_.GetInterfaces().push_back(std::move(interface));
    }
  }
  ~PointerParts() override {
    control_.GetSession().actions.ClearActions();
  }

  TQelObjRef Create(int32_t table, const TQelObjRef& parent = TQelObjRef(), int32_t field = -1) {
    return db_.CreateObject(table, parent, field, false);
  }
  TQelObjRef Interface(bool visible) {
    TQelObjRef interface = Create(eInterfaces, game_, fGameInterfaces);
    interface.SetBool(fInterfaceVisible, visible, smAlways);
    interface.SetLink(fInterfaceInterfaceClass, verbsClass_, false);
    return interface;
  }
  TQelObjRef Button(const TQelObjRef& interface) {
    TQelObjRef button = Create(eButtons, interface, fInterfaceButtons);
    button.SetInt(fButtonType, eButtonCommand, smAlways);
    return button;
  }
  /// One frame's step of an action made of the parts.
  void Run(const std::vector<TPart>& parts) {
    TQelObjRef action = Create(eActions);
    for (const TPart& spec : parts) {
      TQelObjRef part = Create(eActionParts, action, fActionActionParts);
      part.SetInt(fActionPartCommand, spec.code, smAlways);
      part.SetInt(fActionPartInt, spec.number, smAlways);
      part.SetInt(fActionPartAltInt, spec.alt, smAlways);
      // A part without an object keeps its link field unset, which is what the tests with a bare
      // {acStartDialog} or {acSetPickupItem, 1} rely on.
      if (!spec.link.IsNull()) part.SetLink(fActionPartLink, spec.link, false);
    }
    control_.GetSession().actions.AddAction(action);
    control_.GetSession().actions.RunActions(10, false);
    control_.GetSession().actions.DeleteActions();
  }
  TButton& Shown(const TQelObjRef& button) {
    // Index 0 is verbs_, the one interface pushed to the visible list. A button of hidden_ is
    // therefore not found and ends in the exception.
    for (const std::unique_ptr<TButton>& shown : control_.GetVisibleInterfaces()[0]->GetButtons())
      if (*shown == button) return *shown;
    throw std::runtime_error("no such button");
  }
  // Returns the address held by the entity's render component, so comparisons tell which picture
  // object is in use, not whether two pictures look alike.
  const TSprite* SpriteOf(const TButton& button) { return GetRegistry().Get<RSprite>(button.GetEntity())->sprite; }
  // Turns a condition part into a bool: acSetValue stands between the condition and acEndif, so it
  // writes its alternate int 1 to the fresh value object only when the condition is met. Otherwise
  // the value is not 1.
  bool Holds(int32_t code, int32_t number) {
    const TQelObjRef result = Create(eValues);
    Run({{code, number}, {acSetValue, 0, result, 1}, {acEndif}});
    return result.GetInt(fValueInt) == 1;
  }

  // Declaration order is construction order: control_ needs engine_, host_ and db_ need control_,
  // and game_ is read from db_.
  TEngine engine_;
  TGameControl control_{engine_};
  ControlHost host_{control_};
  TQuenvalineGame& db_ = control_.GetGame();
  TQelObjRef game_ = db_.GetGameObjectRef();
  TQelObjRef verbsClass_, verbs_, hidden_, look_, walk_, hiddenButton_;
};

TEST_F(PointerParts, ButtonPicturesFollowTheShownButtons) {
  TButton& look = Shown(look_);
  verbs_.SetLink(fInterfaceActiveCommand, walk_, false);
  Run({{acSetActiveSprite, 0, look_}});
  EXPECT_EQ(SpriteOf(look), &look.GetInactivePicture());
  Run({{acSetActiveSprite, 1, look_}});
  EXPECT_EQ(SpriteOf(look), &look.GetActivePicture());
  Run({{acSetActiveSprite, 0, look_}});
  EXPECT_EQ(SpriteOf(look), &look.GetInactivePicture());
  // The active command keeps its active picture.
  verbs_.SetLink(fInterfaceActiveCommand, look_, false);
  // Both parts run in one action. The 0 would normally put the inactive picture back, but Look is
  // now the active command and keeps the active one.
  Run({{acSetActiveSprite, 1, look_}, {acSetActiveSprite, 0, look_}});
  EXPECT_EQ(SpriteOf(look), &look.GetActivePicture());
  // Buttons of interfaces not shown, and other objects, have no entity to change.
  const TSprite* walkSprite = SpriteOf(Shown(walk_));
  Run({{acSetActiveSprite, 1, hiddenButton_}, {acSetActiveSprite, 0, verbs_}, {acSetActiveSprite, 1, verbs_}});
  EXPECT_EQ(SpriteOf(Shown(walk_)), walkSprite);
}

TEST_F(PointerParts, EveryRunningInterfaceOfTheClassFades) {
  TQelObjList running;
  // The running list includes interfaces that are not shown and keeps the order in which the
  // constructor added them.
  control_.GetRunningInterfaces(running);
  ASSERT_EQ(running.Count(), 2);
  EXPECT_EQ(TQelObjRef(running.Get(0)), verbs_);
  EXPECT_EQ(TQelObjRef(running.Get(1)), hidden_);
  // The link names the interface class rather than an interface. The int 30 becomes the target
  // visibility and the alternate int 400 the time to reach it, on both interfaces of that class.
  Run({{acFadeInterface, 30, verbsClass_, 400}});
  for (const TQelObjRef& interface : {verbs_, hidden_}) {
    EXPECT_EQ(interface.GetInt(fInterfaceDestVisibility), 30);
    EXPECT_EQ(interface.GetInt(fInterfaceTimeToDestVisibility), 400);
  }
}

TEST_F(PointerParts, CursorSavedObjectCurrentObjectAndUsedItem) {
  const TQelObjRef arrow = Create(eCursors);
  control_.GetCursorControl().AddCursor(arrow);
  Run({{acSetCursor, 0, arrow}});
  EXPECT_EQ(control_.GetCursorControl().GetCurrentCursor(), arrow);

  // Nothing is hovered yet, so int 1 asks for the absence of a current object and holds; once Look
  // is hovered, 0 holds instead.
  EXPECT_TRUE(Holds(acIfCurrentObject, 1));
  control_.GetInteraction().SetHoverEntity(Shown(look_).GetEntity());
  EXPECT_TRUE(Holds(acIfCurrentObject, 0));
  EXPECT_FALSE(Holds(acIfCurrentObject, 2));
  Run({{acSaveObject}});
  EXPECT_EQ(game_.GetLink(fGameSavedObject), look_);
  // The hover moves to Walk before the saved object is used, so finding Look as current object
  // shows that it came from the saved link and not from the hover.
  control_.GetInteraction().SetHoverEntity(Shown(walk_).GetEntity());
  Run({{acExecSavedobject}});
  EXPECT_EQ(game_.GetLink(fGameCurrentObject), look_);
  control_.GetInteraction().ClearHover();
  // Saving with no hover overwrites the earlier Look with null instead of keeping it.
  Run({{acSaveObject}});
  EXPECT_TRUE(game_.GetLink(fGameSavedObject).IsNull());

  TQelObjRef key = Create(eObjects);
  key.SetBool(fObjectIsItem, true, smAlways);
  // Int 0 makes the key the used item without marking it as picked; int 1 also sets the picked
  // flag and a temporary cursor. Without a link the part clears the used item and the flag.
  Run({{acSetPickupItem, 0, key}});
  EXPECT_EQ(game_.GetLink(fGameUsedItem), key);
  EXPECT_FALSE(game_.GetBool(fGameUsedItemPicked));
  Run({{acSetPickupItem, 1, key}});
  EXPECT_TRUE(game_.GetBool(fGameUsedItemPicked));
  EXPECT_TRUE(control_.GetCursorControl().HasTempCursor());
  Run({{acSetPickupItem, 1}});
  EXPECT_TRUE(game_.GetLink(fGameUsedItem).IsNull());
  EXPECT_FALSE(game_.GetBool(fGameUsedItemPicked));
}

TEST_F(PointerParts, ADialogOpensClosesAndStaysClosedForTheRestOfTheStep) {
  const TQelObjRef owner = Create(eCharacters);
  const TQelObjRef dialog = Create(eDialogs, owner, fCharacterDialogs);
  Run({{acStartDialog, 0, dialog}});
  EXPECT_EQ(control_.GetCurrentDialog(), dialog);
  EXPECT_EQ(game_.GetLink(fGameDialog), dialog);
  // Stop and start share one step. The start has no effect after the stop, although the same part
  // opened the dialog in the step before, so both records of the dialog end null.
  Run({{acStopDialog}, {acStartDialog, 0, dialog}});
  EXPECT_TRUE(control_.GetCurrentDialog().IsNull());
  EXPECT_TRUE(game_.GetLink(fGameDialog).IsNull());
  Run({{acStartDialog}});  // no dialog to open
  EXPECT_TRUE(control_.GetCurrentDialog().IsNull());
}

TEST_F(PointerParts, ObjectsOfOtherKindsLeaveCursorAndButtonsAsTheyWere) {
  const TQelObjRef arrow = Create(eCursors);
  control_.GetCursorControl().AddCursor(arrow);
  Run({{acSetCursor, 0, arrow}});
  const TSprite* lookSprite = SpriteOf(Shown(look_));
  const TQelObjRef value = Create(eValues);
  // A value object is neither cursor, button nor item, so each part given it must change nothing.
  // The last part has no object at all.
  Run({{acSetCursor, 0, value}, {acSetActiveSprite, 1, value}, {acSetPickupItem, 1, value}, {acSetPickupItem, 0}});
  EXPECT_EQ(control_.GetCursorControl().GetCurrentCursor(), arrow);
  EXPECT_EQ(SpriteOf(Shown(look_)), lookSprite);
  EXPECT_TRUE(game_.GetLink(fGameUsedItem).IsNull());
  EXPECT_FALSE(control_.GetCursorControl().HasTempCursor());
}

TEST_F(PointerParts, CancellingTheInteractionLeavesNothingUnderTheCursorOrInHand) {
  TQelObjRef key = Create(eObjects);
  control_.GetInteraction().SetHoverEntity(Shown(look_).GetEntity());
  // Fills what the cancel has to empty. The two assertions that follow make sure the final checks
  // do not pass on a state that was empty from the start.
  Run({{acSaveObject}, {acSetPickupItem, 1, key}});
  ASSERT_TRUE(control_.GetCursorControl().HasTempCursor());
  ASSERT_NE(control_.GetInteraction().GetSavedEntity(), kNoEntity);
  TActionGameControl& actions = control_;
  actions.CancelInteraction();
  EXPECT_EQ(control_.GetInteraction().GetHoverEntity(), kNoEntity);
  EXPECT_EQ(control_.GetInteraction().GetSavedEntity(), kNoEntity);
  for (const int32_t field : {fGameCurrentObject, fGameUsedItem, fGameSavedObject})
    EXPECT_TRUE(game_.GetLink(field).IsNull()) << field;
  EXPECT_FALSE(game_.GetBool(fGameUsedItemPicked));
  EXPECT_FALSE(control_.GetCursorControl().HasTempCursor());
  EXPECT_EQ(control_.GetObjectsUnderCursor().Count(), 0);
}

class CharacterSwitch : public GameLoadingFixture {};

TEST_F(CharacterSwitch, TheChangeCharacterPartMakesTheCharacterCurrent) {
  TFixtureGame fixture;
  ASSERT_TRUE(Load(Save(fixture))) << log.Bytes();
  TQuenvalineGame& db = control.GetGame();
  const TQelObjRef game = db.GetGameObjectRef();
  const TQelObjRef sidekick = fixture.sidekick;
  TQelObjRef action = db.CreateObject(eActions, TQelObjRef(), -1, false);
  TQelObjRef part = db.CreateObject(eActionParts, action, fActionActionParts, false);
  part.SetInt(fActionPartCommand, acChangeCharacter, smAlways);
  part.SetLink(fActionPartLink, sidekick, false);
  control.GetSession().actions.AddAction(action);
  control.GetSession().actions.RunActions(10, false);
  control.GetSession().actions.DeleteActions();
  // The sidekick is second in the roster, hence index 1. The change must also reach the current
  // character and scroll character links.
  EXPECT_EQ(control.GetCurrentCharacter(), control.GetRoster().GetAll()[1].get());
  EXPECT_EQ(game.GetLink(fGameCurrentCharacter), sidekick);
  EXPECT_EQ(game.GetLink(fGameScrollCharacter), sidekick);
  control.GetSession().actions.ClearActions();
}

struct NoSavegames : TSavegameFiles {
  explicit NoSavegames(TGameControl& control) : slot_(control.GetSlots().savegameFiles) { slot_.Install(this); }
  ~NoSavegames() { slot_.Install(nullptr); }
  bool HasSavegames() override { return false; }
  // Claims that every number exists, so a false answer from the control has to come from its own
  // handling of the slot number.
  bool Exists(bool, int32_t) override { return true; }
  bool Delete(bool, int32_t number) override {
    deleted.push_back(number);
    return true;
  }
  std::vector<int32_t> deleted;

private:
  TServiceSlot<TSavegameFiles>& slot_;
};

TEST(SavegameSlots, TheSelectedAndPointedSlotsOfASceneWithoutSlotsAreNone) {
  TEngine engine;
  TGameControl control{engine};
  NoSavegames files(control);
  control.SetLastCursorPosition(TPoint(10, 10));
  // Every numbered file exists, but a scene that shows no list has no slot to name one.
  EXPECT_FALSE(control.SavegameExists(-2));
  EXPECT_FALSE(control.SavegameExists(-1));
  control.DeleteSavegame(-1);
  EXPECT_TRUE(files.deleted.empty());
  // An ordinary number is passed to the files as it is, hence true for 7, while -1 stands for the
  // selected slot and -2 for the pointed one.
  EXPECT_TRUE(control.SavegameExists(7));
}

}  // namespace
