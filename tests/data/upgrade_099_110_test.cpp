// The upgrade of data versions 99 to 110: renumbered action-part commands and their arguments,
// the settings that old data lacks, dialog actions, standing animations and frame offsets.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "data/game/game_upgrade_steps.h"
#include "data/table.h"
#include "data/game/text_language.h"
#include "tests/data/testdb.h"

namespace {

// A game laid out for an old data version, as the reader leaves it before the upgrade.
class Upgrade99To110Test : public ::testing::Test {
protected:
  // Replaces the whole game, so objects taken from an earlier Start belong to a game that is gone;
  // the loops below build their objects anew after each call. The version goes both to the game
  // and to version_, since Upgrade passes it on as a separate argument.
  void Start(int32_t version) {
    version_ = version;
    game = std::make_unique<TQuenvalineGame>();
    game->SetDataVersion(version);
    game->AllocateAllHeapFields();
  }
  // Made as the reader makes them, without the defaults of a new object.
  TQuenvalineObject* New(int32_t tableId, TQuenvalineObject* parent = nullptr, int32_t field = -1) {
    // With the default arguments the object has no owner. Given a parent and a field, it becomes
    // an owned object of that field, which is what GetParent and GetParentField report later.
    return game->FindTable(tableId)->CreateObject(parent, field, false, false);
  }
  TQuenvalineObject* Named(int32_t tableId, const char* name, TQuenvalineObject* parent = nullptr, int32_t field = -1) {
    TQuenvalineObject* object = New(tableId, parent, field);
    object->SetName(name);
    return object;
  }
  // Only this group runs: what its steps left is seen as they left it.
  void Upgrade() { UpgradeVersions99To110(*game, version_); }
  TQuenvalineObject& Settings() { return *game->GetGameObject(); }
  // Reads the names in object order, not in the order of creation, so comparing the result checks
  // both which objects are linked and how they are sorted.
  std::vector<std::string> Names(const TQuenvalineObject& object, int32_t field) {
    TQelObjList list;
    object.GetLinkList(field, kByObjectOrder, list);
    std::vector<std::string> names;
    for (const TQuenvalineObject* o : list) names.push_back(o->GetName().CStr());
    return names;
  }

  std::unique_ptr<TQuenvalineGame> game;
  datatest::TLogRecorder log;

private:
  // Replaced by Start, which must come before Upgrade in any case, because game is null until
  // then.
  int32_t version_ = 200;
};

// The numbers of an action part that the renumbering may change, in the order the case tables
// write them: command, int, alt int, second alt int. Equality covers all four, so a step that
// disturbs a number it should have kept fails the comparison too.
struct TPartState {
  int32_t command, i, a, b;
  bool operator==(const TPartState&) const = default;
};
// Lets gtest print a mismatch as {139, 0, 9, 9} instead of raw bytes. It has to stay in the same
// namespace as TPartState, or gtest's lookup does not find it.
std::ostream& operator<<(std::ostream& out, const TPartState& s) {
  return out << "{" << s.command << ", " << s.i << ", " << s.a << ", " << s.b << "}";
}
void SetState(TQuenvalineObject& part, const TPartState& s) {
  part.SetInt(fActionPartCommand, s.command, smChangedSilent);
  part.SetInt(fActionPartInt, s.i, smChangedSilent);
  part.SetInt(fActionPartAltInt, s.a, smChangedSilent);
  part.SetInt(fActionPartAltInt2, s.b, smChangedSilent);
}
// The values are matched to the members by position, so the order here has to follow the
// declaration of TPartState and agree with SetState.
TPartState State(const TQuenvalineObject& part) {
  return {part.GetInt(fActionPartCommand), part.GetInt(fActionPartInt), part.GetInt(fActionPartAltInt),
          part.GetInt(fActionPartAltInt2)};
}

// Each row gives the result of all steps from its version onwards, not of one step. Command 104 at
// version 104 first becomes wait 30 with 5000, and the step of version 109 then turns that into 5
// with unit 1. Changing a later step can therefore alter rows of earlier versions.
TEST_F(Upgrade99To110Test, ActionPartCommandsPassThroughEveryLaterStep) {
  const struct {
    // Data of version N still gets the step of version N. Rows one version apart mark that limit:
    // command 112 is rearranged at 106 and kept at 107, command 72 at 108 and 109, command 30 at
    // 109 and 110.
    int32_t version;
    // For waits, the second number of the result is a unit. 120000 becomes 2 with unit 2 and 3000
    // becomes 3 with unit 1, while 1500 is no whole number of thousands and stays 1500 with unit
    // 0. Zero gets the largest unit, 2.
    TPartState in, out;
  } cases[] = {
      // Show and hide merge into one command with a flag, which version 109 turned round.
      {100, {1, 9, 9, 9}, {139, 0, 9, 9}},
      {100, {2, 9, 9, 9}, {139, 1, 9, 9}},
      {100, {4, 9, 9, 9}, {140, 1, 9, 9}},
      {101, {1, 9, 9, 9}, {1, 9, 9, 9}},
      {99, {11, 4, 5, 6}, {59, 5, 4, 6}},  // renamed, then its two numbers swap
      {101, {96, 4, 5, 6}, {47, 4, 5, 0}},
      {101, {97, 4, 5, 6}, {31, 0, 5, 6}},
      {102, {97, 4, 5, 6}, {97, 4, 5, 6}},
      {104, {104, 5000, 0, 0}, {30, 5, 1, 0}},  // becomes a wait, stored in seconds
      {104, {118, 4, 5, 6}, {19, 0, 4, 1}},
      {104, {119, 4, 5, 6}, {31, 1, 5, 6}},  // not touched again by the next step
      {104, {120, 4, 5, 6}, {47, 4, 5, 1}},
      {104, {41, 4, 5, 6}, {141, 0, 5, 6}},  // 1 from one step, turned round by the next
      {104, {44, 4, 5, 6}, {142, 1, 5, 6}},
      {104, {20, 4, 5, 6}, {19, 1, 0, 0}},
      {105, {108, 4, 5, 6}, {143, 0, 4, 5}},
      {105, {109, 4, 5, 6}, {143, 1, 4, 5}},
      {105, {68, 4, 5, 6}, {144, 1, 5, 6}},
      {105, {64, 4, 5, 6}, {145, 1, 4, 5}},
      {105, {36, 4, 5, 6}, {146, 0, 4, 6}},
      {105, {76, 4, 5, 6}, {147, 2, 4, 5}},
      {105, {93, 4, 5, 6}, {148, 1, 5, 6}},
      {105, {128, 4, 5, 6}, {149, 0, 5, 6}},
      {105, {18, 4, 5, 6}, {150, 1, 4, 6}},
      {105, {19, 4, 5, 6}, {19, 0, 4, 5}},
      {105, {23, 4, 5, 6}, {23, 0, 5, 6}},
      {105, {71, 4, 5, 6}, {71, 4, 5, 0}},
      {105, {101, 4, 5, 6}, {23, 1, 5, 6}},
      {105, {102, 4, 5, 6}, {71, 4, 5, 1}},
      {105, {62, 4, 5, 6}, {151, 0, 5, 6}},
      {105, {141, 0, 5, 6}, {141, 1, 5, 6}},
      {105, {142, 3, 5, 6}, {142, 0, 5, 6}},
      {106, {112, 4, 5, 6}, {112, 6, 4, 5}},
      {107, {112, 4, 5, 6}, {112, 4, 5, 6}},
      {106, {56, 0, 5, 6}, {56, 5, 1, 6}},
      {106, {56, 1, 5, 6}, {56, 5, 0, 6}},
      {106, {56, 3, 5, 6}, {56, 5, 3, 6}},
      {108, {72, 4, 5, 6}, {72, 5, 4, 6}},
      {108, {140, 0, 5, 6}, {140, 1, 5, 6}},
      {109, {72, 4, 5, 6}, {72, 4, 5, 6}},
      {109, {30, 120000, 9, 9}, {30, 2, 2, 9}},
      {109, {30, 1500, 9, 9}, {30, 1500, 0, 9}},
      {109, {30, 0, 9, 9}, {30, 0, 2, 9}},
      {109, {30, 3000, 9, 9}, {30, 3, 1, 9}},
      {110, {30, 120000, 9, 9}, {30, 120000, 9, 9}},
  };
  for (const auto& c : cases) {
    // All rows share the same assertion, so without the trace a failure would not tell which row
    // it came from.
    SCOPED_TRACE(testing::Message() << "version " << c.version << " command " << c.in.command);
    Start(c.version);
    // The part has no owner, so the steps must find it through its table and not by walking down
    // from scenes or actions.
    TQuenvalineObject* part = New(eActionParts);
    SetState(*part, c.in);
    Upgrade();
    EXPECT_EQ(State(*part), c.out);
  }
}

// At version 99, commands 31 and 119 exchange their two links, and command 80 moves the second
// link into the first and leaves the second empty. Command 30 shows that other parts keep theirs,
// and version 100 that the exchange is not repeated on newer data.
TEST_F(Upgrade99To110Test, Version99PartsExchangeOrMoveTheirLinks) {
  const struct {
    int32_t version, command;
    // altLinkToFirst has no meaning when altLinkSet is false, as the second link is then expected
    // to be null.
    bool linkToFirst, altLinkToFirst, altLinkSet;
  } cases[] = {
      {99, 31, false, true, true},  {99, 119, false, true, true}, {99, 80, false, false, false},
      {99, 30, true, false, true},  {100, 31, true, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "version " << c.version << " command " << c.command);
    Start(c.version);
    // Scenes serve merely as two distinct link targets, so an exchange can be told from a copy.
    TQuenvalineObject* first = New(eScenes);
    TQuenvalineObject* second = New(eScenes);
    TQuenvalineObject* part = New(eActionParts);
    part->SetInt(fActionPartCommand, c.command, smChangedSilent);
    part->SetLink(fActionPartLink, first->GetKey(), false);
    part->SetLink(fActionPartAltLink, second->GetKey(), false);
    Upgrade();
    EXPECT_EQ(part->GetLink(fActionPartLink), c.linkToFirst ? first : second);
    EXPECT_EQ(part->GetLink(fActionPartAltLink), c.altLinkSet ? (c.altLinkToFirst ? first : second) : nullptr);
  }
}

TEST_F(Upgrade99To110Test, Version99ButtonsFontsAndTexts) {
  // The space takes the width of the letter "a", found by its position in the alphabet: in "bca"
  // that is position 2, hence width 3. If the list has no rectangle at that position, as with
  // widths {1, 2}, the result is 10. For the last row, counting bytes would give position 2
  // instead of 1 and so 10 instead of 6.
  const struct {
    const char* alphabet;
    std::vector<int32_t> widths;
    int32_t spaceWidth;
  } fonts[] = {
      {"xyz", {7, 8}, 7},  // no "a": the first letter
      {"xyz", {}, 10},
      {"bca", {1, 2, 3}, 3},
      {"bca", {1, 2}, 10},
      {"\xC3\xA4" "a", {4, 6}, 6},  // positions count characters, not bytes
  };
  // Line breaks gain their slash and trailing blanks and newlines are cut, but leading ones stay.
  // A text of blanks alone shrinks to a single blank instead of becoming empty.
  const struct {
    const char* in;
    const char* out;
  } texts[] = {
      {"one<br>two  ", "one<br/>two"}, {"  ", " "}, {"x", "x"}, {"a \n \n", "a"}, {"\n<br>", "\n<br/>"},
  };
  // Version 100 runs on the same input as a control: the values set below must come through
  // unchanged.
  for (int32_t version : {99, 100}) {
    SCOPED_TRACE(version);
    const bool upgraded = version == 99;
    Start(version);
    TQuenvalineObject* button = New(eButtons);
    // The old type moves to the command type and the old action to the type: 2, 5, 7 becomes
    // command type 2 and type 5. The type must be read before it is overwritten, or both fields
    // would end up as 5; three different numbers make that visible.
    button->SetInt(fButtonType, 2, smChangedSilent);
    button->SetInt(fButtonAction, 5, smChangedSilent);
    button->SetBool(fButtonUseOnOwnCharacter, true, smChangedSilent);
    button->SetInt(fButtonCommandType, 7, smChangedSilent);
    std::vector<TQuenvalineObject*> fontObjects, textObjects;
    for (const auto& f : fonts) {
      fontObjects.push_back(New(eFonts));
      // No expected width is 1, so a font that the step skipped cannot pass as upgraded.
      fontObjects.back()->SetInt(fFontSpaceWidth, 1, smChangedSilent);
      fontObjects.back()->SetString(fFontAlphabet, FromUTF8(f.alphabet), smChangedSilent);
      std::vector<TRect> letters;
      for (int32_t width : f.widths) letters.emplace_back(0, 0, width, 9);
      fontObjects.back()->SetRectList(fFontLetters, letters, smChangedSilent);
    }
    for (const auto& t : texts) {
      textObjects.push_back(New(eTextLanguages));
      textObjects.back()->SetString(fTextLanguageText, FromUTF8(t.in), smChangedSilent);
    }
    Settings().SetString(fGameAbout, L"a<br>b<br>", smChangedSilent);
    TQuenvalineObject* cursor = New(eCursors);
    TQuenvalineObject* animation = New(eAnimations);
    animation->SetInt(fAnimationNumberOfLoops, 3, smChangedSilent);
    // The hotspot belongs to the cursor, but the upgrade is expected to write it to the centre of
    // the animation the cursor links to. The link on the next line is thus what carries the point
    // (3, 4) across.
    cursor->SetPoint(fCursorHotspot, TPoint(3, 4), smChangedSilent);
    cursor->SetLink(fCursorInactiveAnimation, animation->GetKey(), false);
    TQuenvalineObject* dialogPart = New(eDialogParts);
    dialogPart->SetBool(fDialogPartConditionValue, true, smChangedSilent);
    dialogPart->SetBool(fDialogPartConditionNegate, true, smChangedSilent);
    TQuenvalineObject* character = New(eCharacters);
    character->SetInt(fCharacterVisibility, 5, smChangedSilent);
    Upgrade();

    EXPECT_EQ(button->GetInt(fButtonCommandType), upgraded ? 2 : 7);
    EXPECT_EQ(button->GetInt(fButtonType), upgraded ? 5 : 2);
    // The flag for the own character carries over to the field for the current character, which
    // starts out false because New sets no defaults.
    EXPECT_EQ(button->GetBool(fButtonUseOnCurrentCharacter), upgraded);
    for (size_t i = 0; i < fontObjects.size(); ++i)
      EXPECT_EQ(fontObjects[i]->GetInt(fFontSpaceWidth), upgraded ? fonts[i].spaceWidth : 1) << fonts[i].alphabet;
    for (size_t i = 0; i < textObjects.size(); ++i)
      EXPECT_EQ(textObjects[i]->GetString(fTextLanguageText), FromUTF8(upgraded ? texts[i].out : texts[i].in));
    EXPECT_EQ(Settings().GetString(fGameAbout), TString(upgraded ? L"a<br/>b<br/>" : L"a<br>b<br>"));
    EXPECT_EQ(animation->GetPoint(fAnimationCenter), upgraded ? TPoint(3, 4) : TPoint());
    EXPECT_EQ(animation->GetInt(fAnimationNumberOfLoops), upgraded ? 0 : 3);
    EXPECT_EQ(dialogPart->GetBool(fDialogPartConditionNegate), !upgraded);
    EXPECT_EQ(character->GetInt(fCharacterVisibility), upgraded ? 100 : 5);
    if (upgraded) {
      EXPECT_TRUE(Settings().GetBool(fGameKeepCharacterSpritesDuringMenus));
      EXPECT_TRUE(Settings().GetBool(fGameAutoHideInterfacesInMenu));
    }
  }
}

TEST_F(Upgrade99To110Test, Version100MouseHoldingAndAnimationInteraction) {
  // At version 100 a holding value of 3 moves up to 4 while 2 stays, and the setting that disables
  // interaction is reset from 5 to 0. At 101 both are left alone.
  const struct {
    int32_t version, holding, expectedHolding, expectedDisable;
  } cases[] = {{100, 3, 4, 0}, {100, 2, 2, 0}, {101, 3, 3, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.version << " " << c.holding);
    Start(c.version);
    Settings().SetInt(fGameLeftMouseHolding, c.holding, smChangedSilent);
    Settings().SetInt(fGameDisableInteractionDuringAnim, 5, smChangedSilent);
    Upgrade();
    EXPECT_EQ(Settings().GetInt(fGameLeftMouseHolding), c.expectedHolding);
    EXPECT_EQ(Settings().GetInt(fGameDisableInteractionDuringAnim), c.expectedDisable);
  }
}

TEST_F(Upgrade99To110Test, ItemActionsStartedByDropOrCommandRunAtOnce) {
  // For items of version 102, execution type 3 becomes 20 and 6 becomes 17. The other rows hold
  // one condition back each: another type, an object that is no item, and a newer version.
  const struct {
    int32_t version;
    bool item;
    int32_t type, expected;
  } cases[] = {
      {102, true, 3, 20}, {102, true, 6, 17}, {102, true, 4, 4}, {102, false, 3, 3}, {103, true, 3, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.version << " item " << c.item << " type " << c.type);
    Start(c.version);
    TQuenvalineObject* object = New(eObjects);
    object->SetBool(fObjectIsItem, c.item, smChangedSilent);
    // The item flag sits on the object, not on the action, so the action must be owned by it for
    // the upgrade to tell the two cases apart.
    TQuenvalineObject* action = New(eActions, object, fObjectActions);
    action->SetInt(fActionExecutionType, c.type, smChangedSilent);
    Upgrade();
    EXPECT_EQ(action->GetInt(fActionExecutionType), c.expected);
  }
}

// Covers both ways a dialog part can reach its action: "Greet" owns it, while "Leave" merely links
// to one that a scene owns. Both must end up in the linked-action field, without the ownership
// changing hands.
TEST_F(Upgrade99To110Test, ADialogPartsActionBecomesTheActionItCalls) {
  for (int32_t version : {103, 104}) {
    SCOPED_TRACE(version);
    Start(version);
    TQuenvalineObject* owner = Named(eDialogParts, "Greet");
    TQuenvalineObject* owned = Named(eActions, "a1", owner, fDialogPartAction);
    TQuenvalineObject* linker = Named(eDialogParts, "Leave");
    TQuenvalineObject* elsewhere = Named(eActions, "a2", New(eScenes), fSceneAction);
    linker->SetLink(fDialogPartAction, elsewhere->GetKey(), false);
    Upgrade();
    if (version == 104) {
      EXPECT_EQ(owner->GetLink(fDialogPartAction), owned);
      EXPECT_EQ(owned->GetName(), TCharString("a1"));
      continue;
    }
    // The owned action changes owner field and stays in the game.
    EXPECT_EQ(game->GetTableObjectCount(eActions), 2);
    // An assertion that stops the test, since the checks after it read through this object.
    ASSERT_FALSE(owned->IsNull());
    EXPECT_EQ(owner->GetLink(fDialogPartLinkedAction), owned);
    // The link must be the owning kind; a plain link would still lead to the action but would not
    // delete it along with the dialog part.
    EXPECT_TRUE(owner->GetLinkValue(fDialogPartLinkedAction).IsParentLink());
    EXPECT_EQ(owned->GetParent(), owner);
    EXPECT_EQ(owned->GetParentField(), fDialogPartLinkedAction);
    EXPECT_EQ(linker->GetLink(fDialogPartLinkedAction), elsewhere);
    for (TQuenvalineObject* part : {owner, linker}) EXPECT_EQ(part->GetLink(fDialogPartAction), nullptr);
    EXPECT_EQ(owned->GetName(), TCharString("Greet"));
    EXPECT_EQ(elsewhere->GetName(), TCharString("Leave"));
    for (TQuenvalineObject* action : {owned, elsewhere})
      EXPECT_EQ(action->GetInt(fActionExecutionType), 5);
    // Removing the dialog part takes its action with it, as with any owned object.
    TQelObjRef(*owner).DeleteObject();
    // The one left is "a2", which belongs to the scene.
    EXPECT_EQ(game->GetTableObjectCount(eActions), 1);
  }
}

TEST_F(Upgrade99To110Test, Version106ActionTextFontAndCursorPauses) {
  for (int32_t version : {106, 107}) {
    SCOPED_TRACE(version);
    Start(version);
    TQuenvalineObject* hero = New(eCharacters);
    Settings().SetLink(fGameFirstCharacter, hero->GetKey(), false);
    // Created in the opposite sequence to their order values 5 and 2, so taking the first
    // interface created would give the wrong font. The upgrade must pick the one with the lowest
    // order.
    TQuenvalineObject* later = New(eInterfaces, hero, fCharacterInterfaces);
    TQuenvalineObject* first = New(eInterfaces, hero, fCharacterInterfaces);
    later->SetOrder(5);
    first->SetOrder(2);
    TQuenvalineObject* font = New(eFonts);
    first->SetLink(fInterfaceActionTextFont, font->GetKey(), false);
    // A different font on the other interface, so that choosing it cannot go unnoticed.
    later->SetLink(fInterfaceActionTextFont, New(eFonts)->GetKey(), false);
    TQuenvalineObject* cursor = New(eCursors);
    TQuenvalineObject* animation = New(eAnimations);
    cursor->SetLink(fCursorActiveAnimation, animation->GetKey(), false);
    Upgrade();
    EXPECT_EQ(Settings().GetLink(fGameActionTextFont), version == 106 ? font : nullptr);
    EXPECT_EQ(animation->GetBool(fAnimationUseIndividualPause), version == 106);
  }
}

TEST_F(Upgrade99To110Test, DialogPartsAndTheirDialogsAreNamedByCaption) {
  Start(107);
  TQuenvalineObject* language = New(eLanguages);
  // The caption is looked up in the current text language, so this has to be set before Upgrade,
  // and the text entry below must use the same language's id.
  SetCurrentTextLanguage(TQelObjRef(language));
  TQuenvalineObject* dialog = Named(eDialogs, "d");
  TQuenvalineObject* first = Named(eDialogParts, "p1", dialog, fDialogDialogParts);
  TQuenvalineObject* second = Named(eDialogParts, "p2", dialog, fDialogDialogParts);
  // The nested dialog hangs on the second part, so its own part is numbered "2.1. " and the dialog
  // itself takes the name of the part that leads to it. The outermost dialog has no such part and
  // keeps "d".
  TQuenvalineObject* nested = Named(eDialogs, "d2", second, fDialogPartNextDialog);
  TQuenvalineObject* inner = Named(eDialogParts, "q1", nested, fDialogDialogParts);
  TQuenvalineObject* text = New(eTexts, first, fDialogPartText);
  GetOrAddTextEntry(TQelObjRef(text), language->GetKey().objectId).text = "Hello";
  Upgrade();
  EXPECT_EQ(first->GetName(), TCharString("1. Hello"));
  // Without a text the caption is empty, but the number and the blank after it remain.
  EXPECT_EQ(second->GetName(), TCharString("2. "));
  EXPECT_EQ(inner->GetName(), TCharString("2.1. "));
  EXPECT_EQ(nested->GetName(), TCharString("2. "));
  EXPECT_EQ(dialog->GetName(), TCharString("d"));
}

TEST_F(Upgrade99To110Test, OutfitsGainStandingAnimationsFromTheirWalkingAnimations) {
  for (int32_t version : {110, 111}) {
    SCOPED_TRACE(version);
    Start(version);
    TQuenvalineObject* outfit = New(eOutfits);
    // An empty path stands for no standing sprite. Of the walking sprites only the number matters
    // here, as zero makes the animation a candidate for removal.
    auto walking = [&](const char* name, int32_t direction, const char* standing, size_t sprites) {
      TQuenvalineObject* animation = Named(eAnimations, name, outfit, fOutfitWalkAnimations);
      animation->SetInt(fAnimationDirection, direction, smChangedSilent);
      TSprite sprite;
      sprite.GetPath() = standing;
      animation->SetSprite(fAnimationStandingSprite, sprite, smChangedSilent);
      animation->SetSpriteList(fAnimationSprites, std::vector<TSprite>(sprites), smChangedSilent);
      return animation;
    };
    TQuenvalineObject* down = walking("down", 3, "stand3.png", 2);
    down->SetPoint(fAnimationCenter, TPoint(1, 2), smChangedSilent);
    // Has no picture of its own and gets a standing animation solely because the one it mirrors
    // gets one.
    TQuenvalineObject* up = walking("up", 5, "", 0);
    up->SetLink(fAnimationMirror, down->GetKey(), false);
    walking("left", 7, "stand7.png", 1);
    // Already fills direction 7, so "left" must not add a second standing animation there in spite
    // of its sprite.
    TQuenvalineObject* kept = Named(eAnimations, "kept", outfit, fOutfitStandingAnimations);
    kept->SetInt(fAnimationDirection, 7, smChangedSilent);
    const TQelObjRef empty(walking("empty", 1, "", 0));  // held: deleting frees it otherwise
    // Mirrors an animation outside the outfit, for which no standing counterpart exists, so none
    // is made for this one either.
    walking("loose", 2, "", 0)->SetLink(fAnimationMirror, New(eAnimations)->GetKey(), false);
    Upgrade();

    if (version == 111) {
      EXPECT_EQ(Names(*outfit, fOutfitStandingAnimations), std::vector<std::string>{"kept"});
      EXPECT_FALSE(empty.IsNull());
      continue;
    }
    // Made in walking order, then those that mirror.
    TQelObjList stand;
    outfit->GetLinkList(fOutfitStandingAnimations, kStoredOrder, stand);
    // The existing one plus those made for "down" and "up".
    ASSERT_EQ(stand.Count(), 3);
    TQuenvalineObject* standDown = stand.Get(1);
    TQuenvalineObject* standUp = stand.Get(2);
    EXPECT_EQ(standDown->GetName(), TCharString("down"));
    EXPECT_EQ(standUp->GetName(), TCharString("up"));
    EXPECT_EQ(standDown->GetInt(fAnimationDirection), 3);
    // The order is taken from the direction, not from the position in the list.
    EXPECT_EQ(standDown->GetOrder(), 3);
    EXPECT_EQ(standDown->GetPoint(fAnimationCenter), TPoint(1, 2));
    EXPECT_EQ(standDown->GetInt(fAnimationNumberOfLoops), 0);
    std::vector<TSprite> sprites;
    ASSERT_EQ(standDown->GetSpriteList(fAnimationSprites, sprites), 1);
    EXPECT_EQ(sprites[0].GetPath(), TCharString("stand3.png"));
    EXPECT_EQ(standUp->GetInt(fAnimationDirection), 5);
    EXPECT_EQ(standUp->GetOrder(), 5);
    // The mirror must lead to the new standing animation, not to the walking one. That is why
    // mirroring ones come last: their target has to exist first.
    EXPECT_EQ(standUp->GetLink(fAnimationMirror), standDown);
    // A walking animation without sprites or mirror goes; one that mirrors stays.
    EXPECT_TRUE(empty.IsNull());
    EXPECT_EQ(Names(*outfit, fOutfitWalkAnimations), (std::vector<std::string>{"down", "up", "left", "loose"}));
  }
}

TEST_F(Upgrade99To110Test, AnimationsEndingAwayFromTheirPlaceGetAFrameOffsetPart) {
  Start(110);
  TQuenvalineObject* scene = New(eScenes);
  TQuenvalineObject* object = New(eObjects, scene, fSceneObjects);
  // Places the last sprite at the given point and leaves the others at their default position. The
  // default count of 2 makes the last frame index 1.
  auto animation = [&](TQuenvalineObject* parent, int32_t field, TPoint last, size_t count = 2) {
    TQuenvalineObject* made = New(eAnimations, parent, field);
    std::vector<TSprite> sprites(count);
    // Calling back() on an empty vector is undefined, and one case below asks for no sprites.
    if (count) sprites.back().SetPosition(last);
    made->SetSpriteList(fAnimationSprites, sprites, smChangedSilent);
    return made;
  };
  TQuenvalineObject* moves = animation(object, fObjectAnimations, {4, 5});
  // Already has a frame entry for its last sprite, index 2, with an action of two parts. The
  // upgrade must add to that action instead of making a second frame for the same index.
  TQuenvalineObject* framed = animation(object, fObjectAnimations, {-2, 0}, 3);
  TQuenvalineObject* frame = New(eAnimationFrames, framed, fAnimationPropertyFrames);
  frame->SetInt(fAnimationFrameIndex, 2, smChangedSilent);
  TQuenvalineObject* action = New(eActions, frame, fAnimationFrameAction);
  for (int i = 0; i < 2; ++i) New(eActionParts, action, fActionActionParts);
  // A button counts although no scene owns it, unlike the object without a scene below.
  TQuenvalineObject* button = animation(New(eButtons), fButtonAnimations, {1, 1});
  const TQuenvalineObject* unchanged[] = {
      animation(object, fObjectAnimations, {0, 0}),
      animation(object, fObjectAnimations, {1, 1}, 0),
      animation(New(eObjects), fObjectAnimations, {1, 1}),  // an object in no scene
      animation(object, fObjectAnimations, {1, 1}),
      animation(object, fObjectAnimations, {1, 1}),
  };
  // Indexes 3 and 4 would qualify but for the one setting changed here: resetting the position, or
  // a loop count of 1. The indexes depend on the order of the array above.
  const_cast<TQuenvalineObject*>(unchanged[3])->SetBool(fAnimationResetPosition, true, smChangedSilent);
  const_cast<TQuenvalineObject*>(unchanged[4])->SetInt(fAnimationNumberOfLoops, 1, smChangedSilent);
  Upgrade();

  const struct {
    TQuenvalineObject* animation;
    int32_t frameIndex, parts;
    TPoint offset;
  } changed[] = {{moves, 1, 1, {4, 5}}, {framed, 2, 3, {-2, 0}}, {button, 1, 1, {1, 1}}};
  for (const auto& c : changed) {
    TQelObjList frames;
    c.animation->GetLinkList(fAnimationPropertyFrames, kStoredOrder, frames);
    ASSERT_EQ(frames.Count(), 1);
    EXPECT_EQ(frames.Get(0)->GetInt(fAnimationFrameIndex), c.frameIndex);
    TQuenvalineObject* frameAction = frames.Get(0)->GetLink(fAnimationFrameAction);
    ASSERT_NE(frameAction, nullptr);
    TQelObjList parts;
    frameAction->GetLinkList(fActionActionParts, kByObjectOrder, parts);
    ASSERT_EQ(parts.Count(), c.parts);
    // The new part comes first, ahead of any the action already had, and carries the last sprite's
    // position as its two offsets.
    EXPECT_EQ(State(*parts.Get(0)), (TPartState{152, c.offset.x, c.offset.y, 1}));
  }
  for (const TQuenvalineObject* a : unchanged) EXPECT_EQ(a->GetListCount(fAnimationPropertyFrames), 0);
  // Two parts existed before and each of the three changed animations added one, so nothing was
  // created for the others.
  EXPECT_EQ(game->GetTableObjectCount(eActionParts), 5);
}

TEST_F(Upgrade99To110Test, ActionTextDrawingOutsideItsRangeIsSwitchedOff) {
  // Values 0 to 2 are kept; 3 and -1 test both sides of that range and fall back to 0. Version 111
  // keeps even 3, because the step no longer runs.
  const struct {
    int32_t version, draw, expected;
  } cases[] = {{110, 2, 2}, {110, 0, 0}, {110, 3, 0}, {110, -1, 0}, {111, 3, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.version << " " << c.draw);
    Start(c.version);
    Settings().SetInt(fGameDrawActionText, c.draw, smChangedSilent);
    Upgrade();
    EXPECT_EQ(Settings().GetInt(fGameDrawActionText), c.expected);
  }
}

}  // namespace
