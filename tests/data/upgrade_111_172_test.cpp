// The upgrade of games of data versions 111 to 172: interfaces moved to the game and classed,
// reworked action-part arguments, key codes, text languages as records, the objects that go and
// the version bounds of the steps.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "tests/data/testdb.h"

namespace {

// A game laid out for an older data version, filled in memory and upgraded as a load does.
class TOldGame {
public:
  // The version is set before the heap fields are allocated, because the allocation lays the
  // records out for it. In the other order the tests could not fill the fields that belong to the
  // older layout.
  explicit TOldGame(int32_t version) : version_(version) {
    game.SetDataVersion(version);
    game.AllocateAllHeapFields();
  }
  // With the defaults the object has a null parent and field -1, so it stands in its table without
  // an owner. Given a parent and one of its fields, it is created as owned through that field,
  // which decides whether it goes when the owner or the link goes.
  TQelObjRef New(int32_t tableId, const TQelObjRef& parent = TQelObjRef(), int32_t field = -1,
                 const char* name = nullptr) {
    TQelObjRef made = game.CreateObject(tableId, parent, field, false);
    if (name) made.SetName(name);
    return made;
  }
  // The writes are silent, as this is only setup. Leaving out the action gives a free-standing
  // part, which is enough for steps that look at the part alone; the argument test passes an
  // action because the expected warning names the action and its owner.
  TQelObjRef Part(int32_t command, int32_t i, int32_t alt = 0, int32_t alt2 = 0,
                  const TQelObjRef& action = TQelObjRef()) {
    TQelObjRef part = New(eActionParts, action, fActionActionParts);
    part.SetInt(fActionPartCommand, command, smChangedSilent);
    part.SetInt(fActionPartInt, i, smChangedSilent);
    part.SetInt(fActionPartAltInt, alt, smChangedSilent);
    part.SetInt(fActionPartAltInt2, alt2, smChangedSilent);
    return part;
  }
  TQelObjRef Game() { return game.GetGameObjectRef(); }
  /// Deleted, or taken out of its table with the tree it belonged to.
  bool Gone(const TQelObjRef& object) { return object.IsNull() || !game.FindObject(object.GetKey()); }
  // The source version goes in as an argument, so it must be the one the layout was made for.
  // Tests assert the result first, since the later expectations mean nothing after a failed
  // upgrade.
  bool Upgrade() { return game.UpgradeGameData(version_, false); }

  TQuenvalineGame game;

private:
  // Kept from the constructor so that the layout and the upgrade cannot be given different
  // versions.
  int32_t version_;
};

// The sort decides what a test proves: kStoredOrder shows the list as it is kept. Duplicates are
// not merged, so an object linked twice gives its name twice.
std::vector<std::string> Names(const TQelObjRef& owner, int32_t field, TLinkListOrder sort) {
  TQelObjList objects;
  owner.GetLinkList(field, sort, objects);
  std::vector<std::string> names;
  for (const TQuenvalineObject* object : objects) names.push_back(object->GetName().CStr());
  return names;
}

// A position past the end gives a null reference instead of an access outside the list, so a test
// can check for a missing entry with IsNull. The position must not be negative, which is not
// checked.
TQelObjRef Entry(const TQelObjRef& owner, int32_t field, int32_t position,
                 TLinkListOrder sort = kByObjectOrder) {
  TQelObjList objects;
  owner.GetLinkList(field, sort, objects);
  return position < objects.Count() ? TQelObjRef(objects.Get(position)) : TQelObjRef();
}

std::string ClassName(const TQelObjRef& interfaceClass) {
  return interfaceClass.GetStringRaw(fInterfaceClassName).CStr();
}
std::string ClassOf(const TQelObjRef& interface) { return ClassName(interface.GetLink(fInterfaceInterfaceClass)); }

// Version 113 is the last one whose character interfaces move; the next test pins 114. The setup
// points at the two moved interfaces and their members from many sides, because the move makes new
// objects and each of those links has to follow.
TEST(Upgrade111To172, CharactersInterfacesMoveToTheGameWithEveryReferenceToThem) {
  TOldGame old(113);
  TQelObjRef hero = old.New(eCharacters), sidekick = old.New(eCharacters);
  TQelObjRef main = old.New(eInterfaces, hero, fCharacterInterfaces, "main");
  TQelObjRef bag = old.New(eInterfaces, hero, fCharacterInterfaces, "bag");
  // This one already belongs to the game and the hero merely lists it, so it has to come through
  // as the same object and not as a copy.
  TQelObjRef shared = old.New(eInterfaces, old.Game(), fGameInterfaces, "shared");
  hero.SetLink(fCharacterInterfaces, shared, false);
  // The position in the character's list later picks the class: first gives MainInterface, second
  // Inventory, third Miscellaneous. The explicit orders fix these positions.
  main.Get()->SetOrder(1);
  bag.Get()->SetOrder(2);
  shared.Get()->SetOrder(3);
  sidekick.SetLink(fCharacterInterfaces, main, false);  // the hero owns it; both list it

  TQelObjRef b1 = old.New(eButtons, main, fInterfaceButtons, "b1");
  TQelObjRef b2 = old.New(eButtons, main, fInterfaceButtons, "b2");
  // The outsider sits in the other interface. A button group that holds it crosses from one copied
  // tree into another, so its link can be right only once both copies are known.
  TQelObjRef outsider = old.New(eButtons, bag, fInterfaceButtons, "o");
  TQelObjRef condition = old.New(eConditions, main, fInterfaceConditions, "c");
  TQelObjRef value = old.New(eValues, main, fInterfaceValues, "v");
  main.SetLink(fInterfaceStandardCommand, b2, false);
  b1.SetLink(fButtonCondition, condition, false);
  // The group holds the button itself, a sibling and the outsider, which covers a link to the
  // copied object itself, one inside the same tree and one into another tree.
  for (const TQelObjRef& member : {b1, b2, outsider}) b1.SetLink(fButtonGroup, member, false);
  TQelObjRef setCommand = old.Part(45, 0), setSprite = old.Part(105, 0), other = old.Part(7, 0);
  setCommand.SetLink(fActionPartLink, b1, false);
  setSprite.SetLink(fActionPartLink, b2, false);
  // This part refers to the moved interface through both link fields, so each field has to be
  // redirected by itself.
  other.SetLink(fActionPartLink, condition, false);
  other.SetLink(fActionPartAltLink, value, false);
  // The 4 in the first argument and the hero in the second link are both expected to be cleared,
  // while the link to the interface has to survive and follow the copy.
  TQelObjRef change = old.Part(90, 4);
  change.SetLink(fActionPartLink, bag, false);
  change.SetLink(fActionPartAltLink, hero, false);
  // The 1 is put in the second argument because showing shifts the arguments down: it must turn up
  // in the first one afterwards.
  TQelObjRef show = old.Part(56, 0, 1);
  show.SetLink(fActionPartLink, main, false);
  TQelObjRef action = old.New(eActions), object = old.New(eObjects);
  action.SetLink(fActionCommand, b2, false);
  object.SetLink(fObjectCondition, condition, false);

  ASSERT_TRUE(old.Upgrade());
  std::vector<std::string> classes;
  // The positions matter as well as the names: the show and hide test looks the classes up by
  // index 0, 1 and 4.
  for (int32_t i = 0; i < 5; ++i) classes.push_back(ClassName(Entry(old.Game(), fGameInterfaceClasses, i)));
  EXPECT_EQ(classes, (std::vector<std::string>{"MainInterface", "Inventory", "SecondaryInterface", "OptionsInterface",
                                               "Miscellaneous"}));
  // The character's interfaces are now the game's, in the character's order; the originals are gone.
  EXPECT_EQ(Names(hero, fCharacterInterfaces, kStoredOrder), (std::vector<std::string>{"main", "bag", "shared"}));
  // Two copies plus the shared interface make three. A higher count would mean that the originals
  // stayed or that the sidekick's list caused a second copy.
  EXPECT_EQ(old.game.GetTableObjectCount(eInterfaces), 3);
  EXPECT_TRUE(old.Gone(main) && old.Gone(bag) && old.Gone(b1) && old.Gone(condition));
  const TQelObjRef newMain = Entry(hero, fCharacterInterfaces, 0, kStoredOrder);
  const TQelObjRef newBag = Entry(hero, fCharacterInterfaces, 1, kStoredOrder);
  // Equality of references, not of names, shows that the game's own interface was kept in place.
  EXPECT_EQ(Entry(hero, fCharacterInterfaces, 2, kStoredOrder), shared);
  EXPECT_EQ(newMain.GetParent(), old.Game());
  // The sidekick listed the hero's interface without owning it, so its list must lead to the very
  // copy the hero now lists.
  EXPECT_EQ(Entry(sidekick, fCharacterInterfaces, 0), newMain);
  EXPECT_EQ(ClassOf(newMain), "MainInterface");
  EXPECT_EQ(ClassOf(newBag), "Inventory");
  EXPECT_EQ(ClassOf(shared), "Miscellaneous");

  const TQelObjRef nb1 = Entry(newMain, fInterfaceButtons, 0), nb2 = Entry(newMain, fInterfaceButtons, 1);
  const TQelObjRef nc = Entry(newMain, fInterfaceConditions, 0), nv = Entry(newMain, fInterfaceValues, 0);
  const TQelObjRef no = Entry(newBag, fInterfaceButtons, 0);
  // This must stop the test before the comparisons below: if a copy lacked a member, a lost link
  // could match it, null against null, and pass.
  ASSERT_FALSE(nb1.IsNull() || nb2.IsNull() || nc.IsNull() || nv.IsNull() || no.IsNull());
  EXPECT_EQ(setCommand.GetLink(fActionPartLink), nb1);
  EXPECT_EQ(setSprite.GetLink(fActionPartLink), nb2);
  EXPECT_EQ(other.GetLink(fActionPartLink), nc);
  EXPECT_EQ(other.GetLink(fActionPartAltLink), nv);
  EXPECT_EQ(action.GetLink(fActionCommand), nb2);
  EXPECT_EQ(object.GetLink(fObjectCondition), nc);
  EXPECT_EQ(newMain.GetLink(fInterfaceStandardCommand), nb2);
  EXPECT_EQ(nb1.GetLink(fButtonCondition), nc);
  EXPECT_EQ(Names(nb1, fButtonGroup, kStoredOrder), (std::vector<std::string>{"b1", "b2", "o"}));
  // The name "o" would also fit the old button, so the entry is compared with the copy in the new
  // bag by reference.
  EXPECT_EQ(Entry(nb1, fButtonGroup, 2, kStoredOrder), no);
  // Show and change name the moved interface: show by its class, change the copy itself.
  EXPECT_EQ(ClassName(show.GetLink(fActionPartLink)), "MainInterface");
  EXPECT_EQ(show.GetInt(fActionPartInt), 1);
  // Unlike show, command 90 keeps naming one interface and not a class, so the link must lead to
  // the copy of the bag.
  EXPECT_EQ(change.GetLink(fActionPartLink), newBag);
  EXPECT_TRUE(change.GetLink(fActionPartAltLink).IsNull());
  EXPECT_EQ(change.GetInt(fActionPartInt), 0);
}

// One version past the move the hero stays the owner, and no interface classes are made either, so
// the two changes share their version bound.
TEST(Upgrade111To172, AVersion114GameKeepsItsCharactersInterfaces) {
  TOldGame old(114);
  TQelObjRef hero = old.New(eCharacters);
  TQelObjRef interface = old.New(eInterfaces, hero, fCharacterInterfaces);
  ASSERT_TRUE(old.Upgrade());
  EXPECT_EQ(interface.GetParent(), hero);
  EXPECT_EQ(old.game.GetTableObjectCount(eInterfaceClasses), 0);
}

TEST(Upgrade111To172, ShowHideAndFadeNameAnInterfaceClass) {
  // The enum has two uses. The values up to kCondition index the linked array below and must keep
  // its order; those from kMain on stand for interface classes, which exist only after the
  // upgrade, and appear only as results.
  enum Link { kNone, kListedSecond, kUnlisted, kCondition, kMain, kInventory, kMiscellaneous };
  const struct {
    int32_t command;
    // A linked interface outranks the number: 112 with the second listed interface and a 1 gives
    // Inventory, though 1 without a link means the main class. An interface no character lists
    // gives Miscellaneous, and a link to something that is no interface stays as it is.
    Link link;
    int32_t i, alt, alt2;
    Link result;
    // For 56 and 112 the arguments move down over the old number. With 1, 7, 9 the first becomes
    // 7; command 112 also gets 9 as its second, while 56 ends with 0 there. Command 90 just has
    // its first set to 0 and keeps 7 and 9.
    int32_t resultInt, resultAlt;
  } cases[] = {
      {56, kNone, 2, 7, 9, kInventory, 7, 0},          {56, kNone, 1, 7, 9, kMain, 7, 0},
      {56, kNone, 0, 7, 9, kMiscellaneous, 7, 0},      {112, kNone, 5, 7, 9, kMiscellaneous, 7, 9},
      {112, kListedSecond, 1, 7, 9, kInventory, 7, 9}, {56, kUnlisted, 2, 7, 9, kMiscellaneous, 7, 0},
      {56, kCondition, 2, 7, 9, kCondition, 7, 0},     {90, kListedSecond, 4, 7, 9, kListedSecond, 0, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "command " << c.command << " link " << c.link << " int " << c.i);
    TOldGame old(113);
    TQelObjRef hero = old.New(eCharacters);
    // The two game interfaces are linked to the hero in this order, which makes the first the main
    // one and the second the inventory.
    TQelObjRef first = old.New(eInterfaces, old.Game(), fGameInterfaces);
    TQelObjRef second = old.New(eInterfaces, old.Game(), fGameInterfaces);
    hero.SetLink(fCharacterInterfaces, first, false);
    hero.SetLink(fCharacterInterfaces, second, false);
    // The order follows the enum: no link, the second listed interface, an interface nobody lists,
    // and a condition. The objects are made anew for each case, as they belong to that case's
    // game.
    const TQelObjRef linked[] = {TQelObjRef(), second, old.New(eInterfaces), old.New(eConditions)};
    TQelObjRef part = old.Part(c.command, c.i, c.alt, c.alt2);
    part.SetLink(fActionPartLink, linked[c.link], false);
    // The hero is set for every command, so that the check at the end can tell the one command
    // that drops the second link from those that keep it.
    part.SetLink(fActionPartAltLink, hero, false);

    ASSERT_TRUE(old.Upgrade());
    // Class results are looked up by position after the upgrade: 0, 1 and 4 are the main,
    // inventory and miscellaneous classes. The other results are objects that were there before.
    if (c.result >= kMain)
      EXPECT_EQ(part.GetLink(fActionPartLink), Entry(old.Game(), fGameInterfaceClasses,
                                                     c.result == kMain        ? 0
                                                     : c.result == kInventory ? 1
                                                                              : 4));
    else
      EXPECT_EQ(part.GetLink(fActionPartLink), linked[c.result]);
    EXPECT_EQ(part.GetInt(fActionPartInt), c.resultInt);
    EXPECT_EQ(part.GetInt(fActionPartAltInt), c.resultAlt);
    // Command 90 leaves the third argument at 9. For the others it has been moved down or dropped,
    // so 0 remains.
    EXPECT_EQ(part.GetInt(fActionPartAltInt2), c.command == 90 ? 9 : 0);
    EXPECT_EQ(part.GetLink(fActionPartAltLink).IsNull(), c.command == 90);
  }
}

TEST(Upgrade111To172, ActionPartArgumentsByCommandAndVersion) {
  const struct {
    // Neighbouring versions separate steps that touch the same command. For 123 at version 121, -4
    // is non-zero, becomes 2 and then 3; at 122 just the second step is left, and -4 stays because
    // it is below 1; at 123 neither applies.
    int32_t version, command, i, alt;
    int32_t resultInt, resultAlt;
    // Pairs without a counterpart become -1 and are reported, such as kind 0 with sub-kind 7. A
    // kind like 5 passes unchanged without a warning, though its sub-kind is still cleared.
    bool warns;
  } cases[] = {
      // IfSavegameExists: a non-zero kind becomes 2 first, then kinds from 1 on move up by one.
      {121, 123, 1, 0, 3, 0, false},
      {121, 123, 0, 0, 0, 0, false},
      {121, 123, -4, 0, 3, 0, false},
      {122, 123, 1, 0, 2, 0, false},
      {122, 123, -4, 0, -4, 0, false},
      {123, 123, 1, 0, 1, 0, false},
      // IfCurrentObject: kind and sub-kind become one kind.
      {123, 103, 0, 1, 2, 0, false},
      {123, 103, 0, 3, 4, 0, false},
      {123, 103, 0, 7, -1, 0, true},
      {123, 103, 1, 2, 3, 0, false},
      {123, 103, 1, 0, 0, 0, false},
      {123, 103, 2, 1, -1, 0, true},
      {123, 103, 2, 9, 1, 0, false},
      {123, 103, 5, 2, 5, 0, false},
      {124, 103, 0, 7, 0, 7, false},
      // PlayVideo: sound handling 2 becomes 3.
      {158, 66, 1, 2, 1, 3, false},
      {158, 66, 1, 1, 1, 1, false},
      {159, 66, 1, 2, 1, 2, false},
      // SetCommand: the mode goes.
      {170, 45, 2, 0, 0, 0, false},
      {171, 45, 2, 0, 2, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "version " << c.version << " command " << c.command << " " << c.i << ","
                                    << c.alt);
    // The recorder has to exist before the upgrade runs to catch its messages. One for each case
    // keeps a warning from an earlier row out of the later ones.
    datatest::TLogRecorder log;
    TOldGame old(c.version);
    // The names and the ownership from hero to action to part are needed for the warning, which
    // reports the action and the character that stores it.
    TQelObjRef hero = old.New(eCharacters, TQelObjRef(), -1, "Hero");
    TQelObjRef action = old.New(eActions, hero, fCharacterActions, "Act");
    TQelObjRef part = old.Part(c.command, c.i, c.alt, 0, action);

    ASSERT_TRUE(old.Upgrade());
    EXPECT_EQ(part.GetInt(fActionPartInt), c.resultInt);
    EXPECT_EQ(part.GetInt(fActionPartAltInt), c.resultAlt);
    // The text is built for every row, since the rows that must not warn check that exactly this
    // message is absent. The ids are taken from the objects, so the test does not depend on how
    // they are numbered.
    const std::string warning = "IF_CURRENT_OBJECT action part (id: " + std::to_string(part.GetKey().objectId) +
                                ") of action 'Act' (id: " + std::to_string(action.GetKey().objectId) +
                                ") contains invalid settings. Action is stored in 'Hero' (id " +
                                std::to_string(hero.GetKey().objectId) +
                                ", table: Character). Please correct this settings.";
    EXPECT_EQ(log.Has(warning), c.warns);
  }
}

TEST(Upgrade111To172, NewSettingsGetTheirDefaultsUpToTheirVersion) {
  enum Type { kInt, kFloat, kBool, kPoint };
  const struct {
    // The last version that still gets the default. Each row runs at this version and at the next,
    // so a bound that is off by one in either direction fails.
    int32_t tableId, field, lastVersion;
    Type type;
    // One double serves all types: it holds the integers here exactly, a non-zero value means
    // true, and a point expects the same value in both coordinates.
    double expected;
  } cases[] = {
      {eCharacters, fCharacterTint, 114, kInt, -1},
      {eGame, fGamePictureCacheSize, 117, kInt, 40},
      {eGame, fGameInterfaceComposedFiles, 118, kInt, 0},
      {eGame, fGameGameComposedFiles, 120, kInt, 0},
      {eGame, fGameVideosEncrypted, 133, kBool, 1},
      {eGame, fGameObjectTextOutput, 136, kInt, 0},
      {eOutfits, fOutfitCameraHeight, 139, kInt, 0},
      {eOutfits, fOutfitLightPosY, 139, kFloat, 1.0},
      {eOutfits, fOutfitLightColor, 139, kInt, 0x99998E},
      {eOutfits, fOutfitModelScaleFactor, 141, kInt, 100},
      {eOutfits, fOutfitModelUseToonShading, 141, kBool, 0},
      {eOutfits, fOutfitModelToonNuances, 141, kInt, 3},
      {eOutfits, fOutfitModelOutlineWidth, 141, kInt, 20},
      {eOutfits, fOutfitAmbientLightColor, 143, kInt, 0x7F7F66},
      {eGame, fGamePreloadPicThreads, 146, kInt, 3},
      {eGame, fGamePreloadedPicBufferSize, 146, kInt, 16384},
      {eGame, fGamePicBufferSize, 146, kInt, 120000},
      {eCharacters, fCharacterActionDestPosition, 148, kPoint, -1},
      {eOutfits, fOutfitRandomMinTime, 162, kInt, 10000},
      {eOutfits, fOutfitRandomMaxTime, 162, kInt, 30000},
      {eGame, fSpeakerSoundPanFactor, 163, kInt, 8},
      {eOutfits, fOutfitSlideWalkAnimation, 167, kBool, 1},
      {eFonts, fFontTrueTypeFont, 170, kBool, 0},
      {eFonts, fFontSize, 170, kFloat, 12.0},
      {eFonts, fFontBorderSize, 170, kFloat, 2.0},
      {eGame, fGameLeftHoldBehaviour, 172, kInt, 0},
      {eGame, fGameMiddleClickBehaviour, 172, kInt, 0},
      {eGame, fGameRightClickBehaviour, 172, kInt, 0},
  };
  // The value must differ from every default in the table, or a skipped step would look like one
  // that ran. It is also small enough for a float to hold exactly.
  constexpr int32_t kSentinel = 54321;
  for (const auto& c : cases) {
    for (int32_t version : {c.lastVersion, c.lastVersion + 1}) {
      SCOPED_TRACE(testing::Message() << "field " << c.field << " version " << version);
      TOldGame old(version);
      // The game object exists already and must not be created again; the other tables start empty
      // of a test object.
      TQelObjRef object = c.tableId == eGame ? old.Game() : old.New(c.tableId);
      const bool expected = c.expected != 0;
      switch (c.type) {
        case kInt: object.SetInt(c.field, kSentinel, smChangedSilent); break;
        case kFloat: object.SetFloat(c.field, kSentinel, smChangedSilent); break;
        // A bool has no room for a sentinel, so the opposite of the default takes that role.
        case kBool: object.SetBool(c.field, !expected, smChangedSilent); break;
        case kPoint: object.SetPoint(c.field, TPoint(kSentinel, kSentinel), smChangedSilent); break;
      }
      ASSERT_TRUE(old.Upgrade());
      // At the last version the default must have replaced the preset value. One version later the
      // preset must survive, as it is then a setting of the user's game.
      const bool upgraded = version == c.lastVersion;
      switch (c.type) {
        case kInt: EXPECT_EQ(object.GetInt(c.field), upgraded ? c.expected : kSentinel); break;
        case kFloat: EXPECT_FLOAT_EQ(object.GetFloat(c.field), upgraded ? c.expected : kSentinel); break;
        case kBool: EXPECT_EQ(object.GetBool(c.field), upgraded ? expected : !expected); break;
        case kPoint:
          EXPECT_EQ(object.GetPoint(c.field).x, upgraded ? c.expected : kSentinel);
          EXPECT_EQ(object.GetPoint(c.field).y, upgraded ? c.expected : kSentinel);
          break;
      }
    }
  }
}

TEST(Upgrade111To172, AnimationsReplayModeAndCenter) {
  const struct {
    int32_t version;
    bool random, opposite, underOutfit;
    // Random order wins over the opposite direction: with both set the mode is 2, with the
    // opposite direction alone 1, with neither 0.
    int32_t replay;  // -1: left alone
    bool centered;
  } cases[] = {
      {111, true, true, false, 2, true},   {111, false, true, false, 1, true},   {111, false, false, true, 0, false},
      {112, true, false, false, -1, true}, {113, true, false, false, -1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "version " << c.version << " random " << c.random << " opposite " << c.opposite);
    TOldGame old(c.version);
    // An animation owned by an outfit keeps its center even at version 111, whereas a free one has
    // it reset up to version 112.
    TQelObjRef animation =
        c.underOutfit ? old.New(eAnimations, old.New(eOutfits), fOutfitWalkAnimations) : old.New(eAnimations);
    animation.SetBool(fAnimationRandomOrder, c.random, smChangedSilent);
    animation.SetBool(fAnimationOppositeDirection, c.opposite, smChangedSilent);
    // None of the derived modes is -1, so finding it afterwards proves that the step did not touch
    // the field.
    animation.SetInt(fAnimationReplay, -1, smChangedSilent);
    animation.SetPoint(fAnimationCenter, TPoint(4, 5), smChangedSilent);
    ASSERT_TRUE(old.Upgrade());
    EXPECT_EQ(animation.GetInt(fAnimationReplay), c.replay);
    EXPECT_EQ(animation.GetPoint(fAnimationCenter).x, c.centered ? 0 : 4);
  }
}

TEST(Upgrade111To172, ParticlePositionsAndPreallocatedTextures) {
  const float kInfinity = std::numeric_limits<float>::infinity();
  const struct {
    int32_t version;
    float x, y;
    // Fractions are cut toward zero: 3.9 gives 3 and -3.9 gives -3, where rounding down would give
    // -4. NaN becomes 0. Negative infinity stops at the lowest int32 plus 128, since neighbouring
    // floats just inside that range lie 128 apart.
    int32_t resultX, resultY;
  } particles[] = {
      {151, 3.9f, -3.9f, 3, -3},
      {151, std::nanf(""), -kInfinity, 0, std::numeric_limits<int32_t>::min() + 128},
      {152, 3.9f, 1.0f, 7, 7},
  };
  for (const auto& c : particles) {
    SCOPED_TRACE(testing::Message() << "version " << c.version << " x " << c.x);
    TOldGame old(c.version);
    TQelObjRef particle = old.New(eParticles);
    // The float positions belong to the older layout, so the version 152 game is given just the
    // integer ones.
    if (c.version <= 151) {
      particle.SetFloat(fParticleXPos, c.x, smChangedSilent);
      particle.SetFloat(fParticleYPos, c.y, smChangedSilent);
    }
    // The 7 shows whether the integers were overwritten; in the 152 row it must remain.
    particle.SetInt(fParticlePosX, 7, smChangedSilent);
    particle.SetInt(fParticlePosY, 7, smChangedSilent);
    ASSERT_TRUE(old.Upgrade());
    EXPECT_EQ(particle.GetInt(fParticlePosX), c.resultX);
    EXPECT_EQ(particle.GetInt(fParticlePosY), c.resultY);
  }
  const struct {
    // The two old counts are added, 2 and 5 giving 7. Two counts of 2147483000 would overflow an
    // int32, so the sum is held at 2147483647.
    int32_t version, threeBpt, fourBpt, result;
  } textures[] = {{151, 2, 5, 7}, {153, 2, 5, 7}, {153, 2147483000, 2147483000, 2147483647}, {154, 2, 5, -3}};
  for (const auto& c : textures) {
    SCOPED_TRACE(testing::Message() << "version " << c.version << " " << c.threeBpt);
    TOldGame old(c.version);
    old.Game().SetInt(fGamePreallocatedTextures3Bpt, c.threeBpt, smChangedSilent);
    old.Game().SetInt(fGamePreallocatedTextures4Bpt, c.fourBpt, smChangedSilent);
    // No sum in the table is -3, so at version 154 it proves that the field was left alone.
    old.Game().SetInt(fGamePreallocatedTextures, -3, smChangedSilent);
    ASSERT_TRUE(old.Upgrade());
    EXPECT_EQ(old.Game().GetInt(fGamePreallocatedTextures), c.result);
  }
}

TEST(Upgrade111To172, ShadowVisibilityFromTranslucency) {
  const struct {
    // Visibility is 100 minus translucency, so 30 gives 70; values outside 0 to 100 give -1. At
    // version 142 the 30 has no effect and the result is 100, while at 160 the preset 55 stays.
    int32_t version, translucency, visibility;
  } cases[] = {{142, 30, 100}, {144, 30, 70}, {159, 0, 100}, {159, 100, 0},
               {159, 150, -1}, {159, -1, -1}, {160, 30, 55}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "version " << c.version << " translucency " << c.translucency);
    TOldGame old(c.version);
    TQelObjRef outfit = old.New(eOutfits);
    outfit.SetInt(fOutfitModelShadowTranslucency, c.translucency, smChangedSilent);
    outfit.SetInt(fOutfitModelShadowVisibility, 55, smChangedSilent);
    outfit.SetInt(fOutfitModelShadow, 0, smChangedSilent);
    ASSERT_TRUE(old.Upgrade());
    EXPECT_EQ(outfit.GetInt(fOutfitModelShadowVisibility), c.visibility);
    // The shadow mode is set to 2 up to the same version as the visibility, whatever the
    // translucency, even where that is out of range.
    EXPECT_EQ(outfit.GetInt(fOutfitModelShadow), c.version <= 159 ? 2 : 0);
  }
}

TEST(Upgrade111To172, KeyActionsGetSdl2KeyCodes) {
  const struct {
    // 273 to 276 are mapped one by one, while 282 to 293 move as a block: 285 is three above 282,
    // and 1073741885 is three above 1073741882. The neighbours 277, 281 and 294 check the edges of
    // both ranges.
    int32_t version, old, result;
  } cases[] = {
      {164, 273, 0x40000052}, {164, 274, 0x40000051}, {164, 275, 0x4000004F}, {164, 276, 0x40000050},
      {164, 282, 1073741882}, {164, 285, 1073741885}, {164, 293, 1073741893}, {164, 277, 277},
      {164, 281, 281},        {164, 294, 294},        {165, 285, 285},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "version " << c.version << " key " << c.old);
    TOldGame old(c.version);
    TQelObjRef keyAction = old.New(eActions, old.Game(), fGameActions);
    // The same number in an action that is not among the game's actions must stay, so the step has
    // to go by where the action is listed and not by the value alone.
    TQelObjRef elsewhere = old.New(eActions);
    for (TQelObjRef* action : {&keyAction, &elsewhere}) action->SetInt(fActionExecutionType, c.old, smChangedSilent);
    ASSERT_TRUE(old.Upgrade());
    EXPECT_EQ(keyAction.GetInt(fActionExecutionType), c.result);
    EXPECT_EQ(elsewhere.GetInt(fActionExecutionType), c.old);
  }
}

TEST(Upgrade111To172, TextLanguagesBecomeRecordsOfTheirTexts) {
  for (int32_t version : {166, 167}) {
    SCOPED_TRACE(version);
    TOldGame old(version);
    TQelObjRef english = old.New(eLanguages), german = old.New(eLanguages);
    TQelObjRef text = old.New(eTexts), silent = old.New(eTexts);
    // An entry survives if it has words or a sound; a language alone is not enough. So the text
    // keeps two of its three entries, and the silent one ends with none.
    const struct {
      const TQelObjRef& text;
      const char *words, *sound;
      const TQelObjRef* language;
    } entries[] = {
        {text, "Hallo", "hallo.ogg", &german},
        {text, "", "", &english},
        {text, "", "hm.ogg", nullptr},
        {silent, "", "", &english},
    };
    for (const auto& e : entries) {
      TQelObjRef entry = old.New(eTextLanguages, e.text, fTextAll);
      entry.SetStringRaw(fTextLanguageText, e.words, smChangedSilent);
      entry.SetPath(fTextLanguageSound, wxFileName(FromUTF8(e.sound)), smChangedSilent);
      // The third entry has no language link at all, which leads to the language -1 in its record.
      if (e.language) entry.SetLink(fTextLanguageLanguage, *e.language, false);
    }
    ASSERT_TRUE(old.Upgrade());
    std::vector<TTextRecord> records, none;
    text.GetRecordList(fTextTextLanguages, records);
    silent.GetRecordList(fTextTextLanguages, none);
    EXPECT_TRUE(none.empty());
    // One version later the entries are expected to stay as objects, all four of them, and no
    // records are made from them.
    if (version == 167) {
      EXPECT_TRUE(records.empty());
      EXPECT_EQ(old.game.GetTableObjectCount(eTextLanguages), 4);
      continue;
    }
    // The size is asserted because the lines below index both records.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_STREQ(records[0].text.CStr(), "Hallo");
    EXPECT_STREQ(records[0].speechPath.CStr(), "hallo.ogg");
    // A record holds the plain object id of the language and not a link, which is why the language
    // has no back links left at the end.
    EXPECT_EQ(records[0].language, german.GetKey().objectId);
    EXPECT_STREQ(records[1].text.CStr(), "");
    EXPECT_STREQ(records[1].speechPath.CStr(), "hm.ogg");
    EXPECT_EQ(records[1].language, -1);
    // The entries are gone, with the texts' links to them and their own back links.
    EXPECT_EQ(old.game.GetTableObjectCount(eTextLanguages), 0);
    EXPECT_EQ(text.GetListCount(fTextAll), 0);
    std::vector<TBackLink> links;
    old.game.GetBackLinks(german.GetKey(), links);
    EXPECT_TRUE(links.empty());
  }
}

TEST(Upgrade111To172, ClickSettingsWithoutAnActionBehaviourLoseTheirAction) {
  const struct {
    int32_t behaviourField, actionField, value;
    // A setting that keeps its action does so unchanged. The right click with value 2 is the one
    // case that loses its action and gets a new one in exchange, which sets the command instead.
    bool keeps, madeSetCommand;
  } cases[] = {
      {fGameLeftMouseClick, fGameLeftClickAction, 1, false, false},
      {fGameLeftMouseClick, fGameLeftClickAction, 3, true, false},
      {fGameLeftMouseHolding, fGameLeftHoldingAction, 0, false, false},
      {fGameLeftMouseDblClick, fGameLeftDblClickAction, 4, true, false},
      {fGameRightMouseClick, fGameRightClickAction, 2, false, true},
      {fGameRightMouseClick, fGameRightClickAction, 0, false, false},
      {fGameRightMouseClick, fGameRightClickAction, 3, true, false},
  };
  for (const auto& c : cases) {
    for (int32_t version : {170, 171}) {
      SCOPED_TRACE(testing::Message() << "field " << c.behaviourField << " value " << c.value << " version "
                                      << version);
      TOldGame old(version);
      old.Game().SetInt(c.behaviourField, c.value, smChangedSilent);
      // The game owns the action through the setting's field, so dropping the link has to delete
      // the action too.
      TQelObjRef action = old.New(eActions, old.Game(), c.actionField);
      ASSERT_TRUE(old.Upgrade());
      const TQelObjRef now = old.Game().GetLink(c.actionField);
      if (version == 171 || c.keeps) {
        EXPECT_EQ(now, action);
        continue;
      }
      EXPECT_TRUE(old.Gone(action));  // the owned action went with the link
      EXPECT_EQ(now.IsNull(), !c.madeSetCommand);
      if (!c.madeSetCommand) continue;
      const TQelObjRef part = Entry(now, fActionActionParts, 0);
      EXPECT_EQ(part.GetInt(fActionPartCommand), 45);
      // The upgrade from 170 also clears this argument in existing parts with command 45, as the
      // argument test shows. The value 2 can survive here only if the new action is made after
      // that clearing.
      EXPECT_EQ(part.GetInt(fActionPartInt), c.value);
    }
  }
}

TEST(Upgrade111To172, ObjectsThatGoUpToTheirVersion) {
  // Point relations keep each point once and nothing else.
  for (int32_t version : {126, 127}) {
    SCOPED_TRACE(version);
    TOldGame old(version);
    TQelObjRef point = old.New(ePoints, TQelObjRef(), -1, "p"), other = old.New(ePoints, TQelObjRef(), -1, "q");
    // The list holds a duplicate, an object that is no point, and the point itself. The upgrade
    // drops the first two but keeps the relation of the point to itself, and the remaining entries
    // stay in their order.
    for (const TQelObjRef& related : {other, old.New(eObjects, TQelObjRef(), -1, "o"), other, point})
      point.SetLink(fPointRelations, related, false);
    ASSERT_TRUE(old.Upgrade());
    EXPECT_EQ(Names(point, fPointRelations, kStoredOrder),
              version == 126 ? (std::vector<std::string>{"q", "p"}) : (std::vector<std::string>{"q", "o", "q", "p"}));
  }
  // The editor's temporary mirrored animations.
  for (int32_t version : {130, 131}) {
    SCOPED_TRACE(version);
    TOldGame old(version);
    // The name is the only difference between the two animations, so it decides which one goes.
    TQelObjRef temporary = old.New(eAnimations, TQelObjRef(), -1, "<TempMirroredAnimation>");
    TQelObjRef kept = old.New(eAnimations, TQelObjRef(), -1, "walk");
    ASSERT_TRUE(old.Upgrade());
    EXPECT_EQ(old.Gone(temporary), version == 130);
    EXPECT_FALSE(old.Gone(kept));
  }
  // Animation frames of sprites the animation does not have.
  for (int32_t version : {134, 135}) {
    SCOPED_TRACE(version);
    TOldGame old(version);
    TQelObjRef animation = old.New(eAnimations);
    // Two sprites make 0 and 1 the valid indexes. The frames below try -1 and 2 to check both ends
    // of the range.
    animation.SetSpriteList(fAnimationSprites, std::vector<TSprite>(2), smChangedSilent);
    std::vector<TQelObjRef> frames;
    for (int32_t index : {-1, 0, 1, 2}) {
      frames.push_back(old.New(eAnimationFrames, animation, fAnimationPropertyFrames));
      frames.back().SetInt(fAnimationFrameIndex, index, smChangedSilent);
    }
    ASSERT_TRUE(old.Upgrade());
    const bool upgraded = version == 134;
    EXPECT_EQ(old.Gone(frames[0]), upgraded);
    EXPECT_FALSE(old.Gone(frames[1]) || old.Gone(frames[2]));
    EXPECT_EQ(old.Gone(frames[3]), upgraded);
    // The list of the animation must shrink together with the table, so that no entry leads to a
    // deleted frame.
    EXPECT_EQ(animation.GetListCount(fAnimationPropertyFrames), upgraded ? 2 : 4);
  }
  // Object sprites without a picture.
  for (int32_t version : {170, 171}) {
    SCOPED_TRACE(version);
    TOldGame old(version);
    TQelObjRef blank = old.New(eSprites), pictured = old.New(eSprites);
    TSprite sprite;
    // A path is enough for the sprite to count as having a picture; no file of that name is needed
    // here.
    sprite.GetPath() = "a.png";
    pictured.SetSprite(fSpriteSprite, sprite, smChangedSilent);
    TQelObjRef first = old.New(eObjects), second = old.New(eObjects);
    first.SetLink(fObjectSprite, blank, false);
    second.SetLink(fObjectSprite, pictured, false);
    ASSERT_TRUE(old.Upgrade());
    EXPECT_EQ(old.Gone(blank), version == 170);
    // The object outlives its sprite, so its link has to be cleared when the sprite is deleted.
    EXPECT_EQ(first.GetLink(fObjectSprite).IsNull(), version == 170);
    EXPECT_EQ(second.GetLink(fObjectSprite), pictured);
  }
}

}  // namespace
