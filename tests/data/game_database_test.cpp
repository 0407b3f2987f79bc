// A new game and the children that new objects start with, in the real game database.
#include "data/game/game_database.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "data/qelobjref.h"

namespace {

// Returns the names in stored order, so a comparison with a list also checks the sequence.
std::vector<std::string> Names(const TQuenvalineObject& o, int32_t field) {
  TQelObjList list;
  o.GetLinkList(field, kStoredOrder, list);
  std::vector<std::string> names;
  for (TQuenvalineObject* child : list) names.push_back(std::string(child->GetName().CStr()));
  return names;
}

// Starting a game fills the database with the loading object, one language and five interface
// classes, and sets the game's own fields.
TEST(NewGame, HasItsSettingsAndChildren) {
  TQuenvalineGame db;
  ASSERT_TRUE(db.NewGame());
  TQuenvalineObject& game = *db.GetGameObject();
  EXPECT_EQ(db.GetTableObjectCount(eLoadings), 1);
  EXPECT_EQ(game.GetLink(fGameLoading)->GetKey().tableId, eLoadings);
  EXPECT_EQ(db.GetTableObjectCount(eLanguages), 1);
  TQelObjList languages;
  // An assertion and not an expectation, because the next line takes the first element of the
  // list.
  ASSERT_TRUE(game.GetLinkList(fGameLanguages, kStoredOrder, languages));
  EXPECT_EQ(game.GetLinkValue(fGameStandardLanguage).GetKey(), languages.Get(0)->GetKey());
  // The language is owned through the language list; the standard language only points at it and
  // must not become a second parent link.
  EXPECT_FALSE(game.GetLinkValue(fGameStandardLanguage).IsParentLink());

  TQelObjList classes;
  ASSERT_TRUE(game.GetLinkList(fGameInterfaceClasses, kByObjectOrder, classes));
  std::vector<std::string> classNames;
  // The class name is kept in a field of its own, so the object's name would be the wrong thing to
  // read.
  for (TQuenvalineObject* c : classes) classNames.push_back(std::string(c->GetStringRaw(fInterfaceClassName).CStr()));
  EXPECT_EQ(classNames, (std::vector<std::string>{"MainInterface", "Inventory", "SecondaryInterface",
                                                  "OptionsInterface", "Miscellaneous"}));
  EXPECT_EQ(game.GetPoint(fGameWindowResolution), TPoint(640, 480));
  // Pairs of field number and start value; the number is printed on failure, since the values
  // alone would not show which field is wrong.
  const struct {
    int32_t field, value;
  } ints[] = {{234, 600}, {547, 3}, {246, 300}, {377, 600}, {891, 1}, {244, 2}, {588, 1}, {621, 2},
              {593, 2},   {669, 40}, {689, 5},  {731, 3},   {732, 16384}, {733, 120000}, {758, 8}};
  for (const auto& c : ints) EXPECT_EQ(game.GetInt(c.field), c.value) << c.field;
  EXPECT_TRUE(game.GetBool(fGameKeepCharacterSpritesDuringMenus));
  EXPECT_TRUE(game.GetBool(fGameAutoHideInterfacesInMenu));
  EXPECT_TRUE(game.GetBool(fGameExecuteCalledActionImmediately));
  EXPECT_FALSE(std::string(game.GetStringRaw(fGameId).CStr()).empty());

  // A second new game in the same second gets another id.
  const std::string first = std::string(game.GetStringRaw(fGameId).CStr());
  // The game object is fetched again after this call, because the reference above belongs to the
  // earlier game. The first id was copied into a string for the same reason.
  ASSERT_TRUE(db.NewGame());
  EXPECT_NE(std::string(db.GetGameObject()->GetStringRaw(fGameId).CStr()), first);
  // Five and not ten: the second start clears out the objects of the first.
  EXPECT_EQ(db.GetTableObjectCount(eInterfaceClasses), 5);
}

// Creating one object sets off the creation of its children, and theirs in turn: a character
// brings an outfit, which brings its animations.
TEST(NewObjects, StartWithTheirChildren) {
  TQuenvalineGame db;
  // Needed first, as the game object serves as parent below and its interface classes must exist
  // before an interface is created.
  db.NewGame();
  TQuenvalineObject* game = db.GetGameObject();

  TQuenvalineObject* character = db.CreateObject(eCharacters, TQelObjRef(game), 118, false).Get();
  ASSERT_NE(character, nullptr);
  EXPECT_EQ(character->GetLink(fCharacterName)->GetKey().tableId, eTexts);
  TQelObjList outfits;
  ASSERT_TRUE(character->GetLinkList(fCharacterOutfits, kStoredOrder, outfits));
  // The current outfit is a link to the first outfit in the list, not a further object.
  EXPECT_EQ(character->GetLinkValue(fCharacterCurrentOutfit).GetKey(), outfits.Get(0)->GetKey());
  EXPECT_EQ(character->GetInt(fCharacterScaleFactor), 100);
  EXPECT_EQ(character->GetPoint(fCharacterActionDestPosition), TPoint(-1, -1));

  const TQuenvalineObject& outfit = *outfits.Get(0);
  const std::vector<std::string> directions{"front", "back", "left", "right"};
  // Two separate animation fields are filled, each with the same four directions in the same
  // order.
  EXPECT_EQ(Names(outfit, 267), directions);
  EXPECT_EQ(Names(outfit, 383), directions);
  TQelObjList walk;
  outfit.GetLinkList(fOutfitWalkAnimations, kStoredOrder, walk);
  std::vector<int32_t> angles;
  // The angles are collected in stored order as well, so a swapped pair of directions would fail
  // even though all four values occur.
  for (TQuenvalineObject* a : walk) angles.push_back(a->GetInt(fAnimationDirection));
  EXPECT_EQ(angles, (std::vector<int32_t>{270, 90, 180, 0}));
  EXPECT_EQ(outfit.GetInt(fOutfitCharacterSpeed), 350);
  EXPECT_EQ(outfit.GetInt(fOutfitLightColor), 0x8E9999);
  EXPECT_EQ(outfit.GetInt(fOutfitAmbientLightColor), 0x667F7F);

  TQuenvalineObject* cursor = db.CreateObject(eCursors, TQelObjRef(game), 215, false).Get();
  EXPECT_EQ(cursor->GetLink(fCursorActiveAnimation)->GetKey().tableId, eAnimations);
  EXPECT_EQ(cursor->GetLink(fCursorInactiveAnimation)->GetKey().tableId, eAnimations);

  // A new interface takes the first of the game's five classes.
  TQuenvalineObject* interface = db.CreateObject(eInterfaces, TQelObjRef(game), 662, false).Get();
  EXPECT_EQ(std::string(interface->GetLink(fInterfaceInterfaceClass)->GetStringRaw(fInterfaceClassName).CStr()), "MainInterface");
  // The interface is the parent here, so the button also shows that children can be added below an
  // object that was itself just created.
  TQuenvalineObject* button = db.CreateObject(eButtons, TQelObjRef(interface), 140, false).Get();
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->GetLink(fButtonName)->GetKey().tableId, eTexts);
  EXPECT_EQ(button->GetLink(fButtonConjunction)->GetKey().tableId, eTexts);
  EXPECT_EQ(button->GetLink(fButtonActiveSprite)->GetKey().tableId, eSprites);
  EXPECT_EQ(button->GetLink(fButtonInactiveSprite)->GetKey().tableId, eSprites);
  EXPECT_EQ(button->GetInt(fButtonType), 4);

  // Dialog and part hang below the character one after the other; each is asserted before it is
  // used as the next parent.
  TQuenvalineObject* dialog = db.CreateObject(eDialogs, TQelObjRef(character), 278, false).Get();
  ASSERT_NE(dialog, nullptr);
  TQuenvalineObject* part = db.CreateObject(eDialogParts, TQelObjRef(dialog), 202, false).Get();
  ASSERT_NE(part, nullptr);
  std::vector<int32_t> textIds;
  // The three texts are read in the order of their expected creation, and their ids are collected
  // for the comparison at the end.
  for (int32_t field : {fDialogPartText, fDialogPartAnswerText, fDialogPartAltText}) {
    const TQuenvalineObject* text = part->GetLink(field);
    ASSERT_NE(text, nullptr) << field;
    EXPECT_EQ(text->GetKey().tableId, eTexts);
    // Each text is a child of the part itself, so the three fields own their texts and do not
    // share one.
    EXPECT_EQ(text->GetParent(), part);
    textIds.push_back(text->GetKey().objectId);
  }
  // Rising ids prove the order of creation: text, then answer, then alternative text. A callback
  // that made them in another order would give the objects different ids.
  EXPECT_LT(textIds[0], textIds[1]);
  EXPECT_LT(textIds[1], textIds[2]);
}

}  // namespace
