// New objects of the game database see their parent in their create callbacks.
#include <gtest/gtest.h>

#include <string>

#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "data/quenvalineobject.h"

namespace {

// The start values depend on the parent and on the field in it, so the create callback can only
// choose them if the parent link is already set.
TEST(NewAction, TakesItsStartValuesFromWhereItIsCreated) {
  TQuenvalineGame db;
  db.NewGame();
  TQuenvalineObject* game = db.GetGameObject();
  TQuenvalineObject* character = db.CreateObject(eCharacters, TQelObjRef(game), 118, false).Get();
  TQuenvalineObject* object = db.CreateObject(eObjects, TQelObjRef(), -1, false).Get();
  const std::string unnamed = GetDefaultObjectName().CStr();
  // An action without a parent keeps the start values of its fields' types.
  const int32_t plain = db.CreateObject(eActions, TQelObjRef(), -1, false).Get()->GetInt(fActionExecutionType);
  // The same game object gives "Action" in two of its fields but the default name in its general
  // action list, so the field matters and not just the parent's table. Only the object's action
  // gets execution type 6.
  const struct {
    TQuenvalineObject* parent;
    int32_t field;
    std::string name;
    int32_t executionType;
  } cases[] = {
      {character, fCharacterActions, "Action", plain},
      {object, fObjectActions, unnamed, 6},  // runs as a command
      {game, fGameRightClickAction, "Action", plain},
      {game, fGameStartAction, "Action", plain},
      {game, fGameActions, unnamed, plain},
  };
  for (const auto& c : cases) {
    TQuenvalineObject* action = db.CreateObject(eActions, TQelObjRef(c.parent), c.field, false).Get();
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(std::string(action->GetName().CStr()), c.name) << c.field;
    EXPECT_EQ(action->GetInt(fActionExecutionType), c.executionType) << c.field;
    if (c.parent) {
      EXPECT_EQ(action->GetParent(), c.parent) << c.field;
    }
  }
  // The action is a child of the game in this very field, not merely a link to an action kept
  // elsewhere.
  EXPECT_EQ(game->GetLink(fGameStartAction)->GetParentField(), fGameStartAction);
}

// The parent's observers hear of the new child once it has its start values.
class ChildWatcher : public TEventHandlerInterface {
public:
  explicit ChildWatcher(TQuenvalineObject* parent) : parent_(parent) {}
  // Reads the name at the moment of the event. If the event came before the create callback had
  // finished, the default name would be recorded instead of "Action".
  void OnFieldChanged(int fieldId, TQuenvalineObject*) override {
    TQelObjList actions;
    parent_->GetLinkList(fieldId, kByObjectOrder, actions);
    // The newest child is the last in object order. The empty test keeps the index from becoming
    // -1.
    if (!actions.IsEmpty()) seen = actions.Get(actions.Count() - 1)->GetName().CStr();
  }
  std::string seen;

private:
  TQuenvalineObject* parent_;
};

TEST(NewAction, ObserversOfTheParentSeeItFinished) {
  TQuenvalineGame db;
  db.NewGame();
  TQuenvalineObject* character =
      db.CreateObject(eCharacters, TQelObjRef(db.GetGameObject()), 118, false).Get();
  ChildWatcher watcher(character);
  character->AddEventHandler(&watcher, false);
  // The last argument is true here, unlike the other creations, so that the parent's observers are
  // told.
  db.CreateObject(eActions, TQelObjRef(character), fCharacterActions, true);
  EXPECT_EQ(watcher.seen, "Action");
  // The watcher is destroyed before the database, as it was declared later, so the character must
  // let go of the pointer first.
  character->RemoveEventHandler(&watcher);
}

}  // namespace
