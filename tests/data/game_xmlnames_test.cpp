// The game's XML names 100 to 917: order, spot checks, sharing between databases, failures.
#include "data/game/game_xmlnames.h"

#include <gtest/gtest.h>

#include "data/xmlnames.h"
#include "tests/support/log_capture.h"

namespace {

// An expected pair of id and name. The ids are literals, so a name inserted or dropped in the
// middle of the list shows up as a shift in every later pair.
struct NameAt {
  int32_t id;
  const char* name;
};

// The first and last name of every run of twenty ids, and a few the schema leans on.
const NameAt kSpotChecks[] = {
    {100, "QuenvalineAdventure"}, {101, "Scenes"}, {116, "Game"}, {119, "GameBagLinks"},
    {120, "GameFontLinks"}, {139, "InterfaceBackground"}, {140, "InterfaceButtons"},
    {159, "ActionExecutionType"}, {160, "ActionFixture"}, {179, "ActionPartCommand"},
    {180, "ActionPartLink"}, {199, "ConditionCondition1"}, {200, "ConditionCondition2"},
    {209, "Text"}, {219, "DialogPartConditionValue"}, {220, "ObjectAreaPolygon"},
    {239, "CursorHotspot"}, {240, "CursorSpritesActive"}, {259, "GameLanguages"},
    {260, "Languages"}, {279, "CharacterTexts"}, {280, "CharacterActions"},
    {299, "BagVisibility"}, {300, "BagKey"}, {319, "InterfaceActionTextRect"},
    {320, "InterfaceActionTextFont"}, {339, "ObjectPosition"}, {340, "SceneBorderPoints"},
    {359, "ObjectConditionNegate"}, {360, "AnimationStandingSprite"},
    {379, "GameLeftDblClickAction"}, {380, "GameLeftMouseHold"}, {399, "ParticleEmitterType"},
    {400, "ParticleEmitterWidth"}, {419, "ParticleBlendColor1"}, {420, "ParticleBlendColor2"},
    {439, "ParticleSizeControlPoints"}, {440, "GameParticleLinks"},
    {459, "CharacterDialogActiveScrollUp"}, {460, "CharacterDialogInactiveScrollUp"},
    {479, "GameHideInterfaces"}, {480, "GameHideCursor"}, {499, "AnimationSize"},
    {500, "AnimationWaiting"}, {519, "CharacterInterfaceActive"},
    {520, "CharacterInventoryActive"}, {539, "ObjectScrollFactorY"},
    {540, "VerticalLetterSpacing"}, {559, "CommentSetEntryText"},
    {560, "CommentSetEntryCommand"}, {579, "GameHiddenDialog"}, {580, "AnimationActive"},
    {599, "CharacterDirection"}, {600, "ObjectVisibility"}, {619, "GameCharacterComposedFiles"},
    {620, "GameCharacterComposedFile"}, {639, "WaySystemPoints"}, {640, "SceneWaySystems"},
    {659, "InterfaceInterfaceClass"}, {660, "InterfaceClassName"},
    {679, "AreaActionExecuteAlways"}, {680, "AreaActionAction"}, {699, "GameVideosEncrypted"},
    {700, "GameCompanyName"}, {719, "OutfitModelShowShadow"},
    {720, "OutfitModelShadowTranslucency"}, {739, "GamePreallocatedTextures3Bpt"},
    {740, "GamePreallocatedTextures4Bpt"}, {759, "GameRegisteredEventHandlers"},
    {760, "AnimationWalkSteps"}, {779, "ObjectOffset"}, {780, "GameLeftHoldBehaviour"},
    {799, "ButtonScale"}, {800, "ButtonMatrixId"}, {819, "GameBuildOptions"},
    {820, "GameShaderLinks"}, {839, "CharacterHarmonizeWalkAnimations"},
    {840, "GameOverlayVisibility"}, {859, "Plugin"}, {860, "PluginActive"},
    {879, "SceneTestCharacter"}, {880, "GameWaitCursor"}, {899, "ComponentType"},
    {900, "ComponentData"}, {916, "ButtonOffset"}, {917, "QuenvalineAdventureMax"},
};

TEST(GameXmlNames, EveryIdFrom100To917InOrder) {
  TXmlNameRegistry names;
  ASSERT_TRUE(RegisterGameXMLNames(names));
  // Ids start at 1, so the count equals the last id: 99 built-in names and 818 names of the game.
  EXPECT_EQ(names.Count(), 917);
  // The last built-in id. The game's names must follow on directly at 100.
  EXPECT_STREQ(names.GetNameChars(99), "DSunused");
  for (const NameAt& n : kSpotChecks) EXPECT_STREQ(names.GetNameChars(n.id), n.name) << n.id;
  // Every game name is unique, so each maps back to its own id ("Text" shadows built-in 58).
  for (int32_t id = 100; id <= 917; ++id) {
    const char* name = names.GetNameChars(id);
    // An id without a name gives an empty string, so this stops the test at the first gap before
    // the empty name is looked up.
    ASSERT_NE(name[0], '\0') << id;
    // The round trip from id to name and back fails if two game names are equal, since one lookup
    // can return only one of their ids.
    EXPECT_EQ(names.FindId(FromUTF8(name)), id) << name;
  }
  // "Text" is registered twice, as built-in 58 and as 209. The later registration wins the lookup
  // by name.
  EXPECT_EQ(names.FindId(L"Text"), 209);
  // An id past the end gives an empty string and not null, so the result can be used as a string
  // without a check.
  EXPECT_STREQ(names.GetNameChars(918), "");
}

TEST(GameXmlNames, LookupsAreCaseSensitive) {
  TXmlNameRegistry names;
  ASSERT_TRUE(RegisterGameXMLNames(names));
  EXPECT_EQ(names.FindId(L"Scenes"), 101);
  EXPECT_EQ(names.FindId(L"scenes"), -1);
  EXPECT_EQ(names.FindId(L"SCENES"), -1);
  // Besides plain names, the lookup takes "T" followed by a number as the id itself. "T916" gives
  // 916, although the name stored there is "ButtonOffset".
  EXPECT_EQ(names.FindIdChars("T916", 4), 916);
}

// Unlike the other tests, this one fills the process-wide registry, which stays filled for
// whatever runs later in the same process.
TEST(GameXmlNames, RegisteredOncePerProcess) {
  ASSERT_TRUE(RegisterGameXMLNames());
  // The second call must succeed without adding anything. Registering the names again would either
  // be refused or raise the count above 917.
  ASSERT_TRUE(RegisterGameXMLNames());  // a second game or clipboard database
  EXPECT_EQ(XmlNames().Count(), 917);
  EXPECT_EQ(FindXMLNameId(L"ButtonOffset"), 916);
  EXPECT_STREQ(GetXMLNameChars(917), "QuenvalineAdventureMax");
}

TEST(GameXmlNames, ARefusedNameFailsWithoutEndingTheProcess) {
  TXmlNameRegistry names;
  names.RegisterBuiltins();
  // Takes the id that the game's first name needs. The count is now 100, made up of the 99
  // built-ins and this one.
  ASSERT_TRUE(names.Add("SomethingElse", 100));
  testsupport::TLogCapture log;
  EXPECT_FALSE(RegisterGameXMLNames(names));
  // Still 100: registration stops at the first refused name and adds none of the 818.
  EXPECT_EQ(names.Count(), 100);
  // Two messages are expected, one naming the refused name and one from the registration as a
  // whole. Both are matched with their line ends.
  const std::string bytes = log.Bytes();
  EXPECT_NE(bytes.find("AddXMLName failed: QuenvalineAdventure\n"), std::string::npos) << bytes;
  EXPECT_NE(bytes.find("TQuenvalineGame: Problem with Creating the XML Names \n"),
            std::string::npos)
      << bytes;
  // Still refused on a second try: the ids can no longer follow on.
  EXPECT_FALSE(RegisterGameXMLNames(names));
}

}  // namespace
