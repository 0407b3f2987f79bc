// The start values that the create and second callbacks give new objects of the characters,
// scenes, interfaces, animations, scripts and newer tables and the game object.
#include "data/game/game_decls.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "data/default_shaders.h"
#include "data/fieldtype.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "data/game/game_xmlnames.h"
#include "data/quenvalineobject.h"
#include "data/xmlnames.h"
#include "tests/data/schemadb.h"

namespace {

// "Name=value" for each name of the list: bools as true/false, points as (x,y).
std::string Values(const TQuenvalineObject& o, const std::string& names) {
  std::istringstream in(names);
  std::ostringstream out;
  for (std::string name; in >> name;) {
    // Works only after the game's XML names are registered, which SetUp does.
    const int32_t id = FindXMLNameId(FromUTF8(name.c_str()));
    // The write position is 0 until something has been written, so only the first item goes
    // without a leading space.
    out << (out.tellp() ? " " : "") << name << '=';
    // The object's own field type picks the format, so a field declared with another type shows up
    // as different text. Floats print with the stream's default six digits: 1.0 gives "1" and two
    // thirds gives "0.666667". Types not handled here print "?", which no case expects.
    switch (o.GetFieldType(id)) {
      case ftBool: out << (o.GetBool(id) ? "true" : "false"); break;
      case ftInt: out << o.GetInt(id); break;
      case ftFloat: out << o.GetFloat(id); break;
      case ftPoint: out << '(' << o.GetPoint(id).x << ',' << o.GetPoint(id).y << ')'; break;
      case ftString: out << o.GetStringRaw(id).CStr(); break;
      default: out << "?";
    }
  }
  return out.str();
}

// Strips the values so that a case names its fields only once: "ScriptType=1" gives "ScriptType ".
// Items are split at white space, so an expected value must not contain any; points are written
// "(1,1)" for that reason.
std::string NamesOf(const std::string& values) {
  std::istringstream in(values);
  std::string names;
  for (std::string item; in >> item;) names += item.substr(0, item.find('=')) + ' ';
  return names;
}

using datatest::TSchemaDatabase;

// The test framework builds a new fixture for each test, so each one starts with its own database.
// The interface class test depends on this, as it begins without a game object.
class StartValuesTest : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(RegisterGameXMLNames()); }
  TSchemaDatabase db;
};

TEST_F(StartValuesTest, CallbacksGiveTheirTablesStartValues) {
  const struct {
    int32_t table;
    // Selects which callback runs. eInterfaces is listed once for each, with different fields.
    bool second;
    const char* values;
  } cases[] = {
      {eAnimations, false,
       "AnimationPosition=(0,0) AnimationPause=20 AnimationNumberOfLoops=1 AnimationReplay=0"},
      {eActiveAnimations, false,
       "PlayOppositeDirection=false AnimationCurrentSpriteIndex=-1 AnimationPreloaded=false "
       "AnimationActive=false FrameCount=0 AnimationSize=-1 AnimationWaitingTime=0 "
       "AnimationStartedByUser=false"},
      {eAnimationFrames, false, "AnimationFrameSoundVolume=100 AnimationFrameSoundBalance=0"},
      {eParticleContainers, false,
       "ParticleContainerLeadTime=0 ParticleContainerCameraZPosition=-3 "
       "ParticleContainerCameraZoom=0.666667"},
      {eScripts, false, "ScriptType=1"},
      {eBlocks, false, "BlockActive=true BlockType=0"},
      {eCurves, false, "CurveType=0"},
      {eComponents, false, "ComponentType=0"},
      {eFonts, false,
       "FontTrueTypeFont=false FontSize=12 FontColor=16777215 FontBorder=true FontBorderColor=0 "
       "FontBorderSize=2 FontShadow=true FontShadowOffset=(1,1) "
       "FontAlphabet=abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 "
       "FontLetterSpacing=-4 VerticalLetterSpacing=3 FontSpaceWidth=10 FontAutoLineBreak=false "
       "FontLineWidth=100"},
      {eInterfaces, false, "InterfaceDisplacement=1 InterfaceScrollStepSize=1 InterfaceVisible=true"},
      {eCharacters, true,
       "CharacterActive=true CharacterAnimIndex=0 CharacterVisibility=100 "
       "CharacterDestVisibility=100 CharacterTimeToDestVisibility=0 CharacterDirection=0 "
       "CharacterFollowReachDistance=-1 CharacterTint=-1 CharacterSize=100 CharacterMatrixId=1 "
       "CharacterShaderSet=-1 CharacterLightmapActive=true"},
      {eScenes, true, "SceneBrightness=100 SceneShaderSet=-1"},
      {eDialogParts, true, "DialogPartAvailable=true"},
      {eObjects, true,
       "ObjectVisibility=100 ObjectDestVisibility=100 ObjectOffset=(0,0) ObjectRotation=0 "
       "ObjectRotationCenter=(-1,-1) ObjectShaderSet=-1 ObjectScale=1 ObjectScaleX=1 "
       "ObjectScaleY=1 ObjectMatrixId=1"},
      {eInterfaces, true,
       "InterfaceVisible=true InterfaceVisibility=100 InterfaceDestVisibility=100 "
       "InterfaceTimeToDestVisibility=0 InterfaceItemsScrollPosition=0 InterfaceMatrixId=1"},
      {eButtons, true,
       "ButtonVisibility=100 ButtonRotation=0 ButtonRotationCenter=(-1,-1) ButtonShaderSet=-1 "
       "ButtonScale=1 ButtonScaleX=1 ButtonScaleY=1 ButtonMatrixId=1 ButtonOffset=(0,0)"},
      {eGame, true,
       "GameTextOutput=0 GameObjectTextOutput=0 GameHideCursor=false GameHideInterfaces=false "
       "GameQuake=false GameTextSpeed=100 GameVideoSubtitlePosition=(-1,-1) GameShaderExclude=0 "
       "GameOverlayVisibility=0 GameOverlayColor=0 GameFadeInCenter=(-1,-1) GameFadeCenter=(-1,-1)"},
  };
  for (const auto& c : cases) {
    TQuenvalineObject* o = db.Create(c.table);
    const TTypeGroup& group = *o->GetTypeGroup();
    // Only the selected callback is run here, so the values of a row cannot be credited to the
    // other one.
    c.second ? group.RunSecondCallback(o) : group.RunCreateCallback(o);
    // Fields that a row does not name are not checked.
    EXPECT_EQ(Values(*o, NamesOf(c.values)), c.values) << "table " << c.table;
  }
}

TEST_F(StartValuesTest, ParticleZoomIsTheFloatNearestTwoThirds) {
  TQuenvalineObject* o = db.Create(eParticleContainers);
  o->GetTypeGroup()->RunCreateCallback(o);
  // The text comparison above rounds to six digits and would also accept 0.666667f, so the exact
  // float is compared here.
  EXPECT_EQ(o->GetFloat(fParticleContainerCameraZoom), 0.6666667f);
}

TEST_F(StartValuesTest, NewShaderHoldsTheDefaultSources) {
  TQuenvalineObject* o = db.Create(eShaders);
  o->GetTypeGroup()->RunCreateCallback(o);
  // These compare the text and not the pointers, so the field may hold its own copy.
  EXPECT_STREQ(o->GetStringRaw(fShaderFS).CStr(), kDefaultFragmentShader);
  EXPECT_STREQ(o->GetStringRaw(fShaderVS).CStr(), kDefaultVertexShader);
  EXPECT_STREQ(o->GetStringRaw(fShaderCompiled).CStr(), "");
}

TEST_F(StartValuesTest, NewInterfaceTakesTheFirstInterfaceClassByOrder) {
  // No game object, then a game without classes: the class link stays empty.
  TQuenvalineObject* lone = db.Create(eInterfaces);
  // Must run before the game object is created below, or the case without a game would not be
  // tested.
  lone->GetTypeGroup()->RunCreateCallback(lone);
  EXPECT_TRUE(lone->GetLinkValue(fInterfaceInterfaceClass).GetKey().IsEmpty());
  TQuenvalineObject* game = db.Create(eGame);
  TQuenvalineObject* none = db.Create(eInterfaces);
  none->GetTypeGroup()->RunCreateCallback(none);
  EXPECT_TRUE(none->GetLinkValue(fInterfaceInterfaceClass).GetKey().IsEmpty());

  TQuenvalineObject* later = db.Create(eInterfaceClasses);
  TQuenvalineObject* first = db.Create(eInterfaceClasses);
  // The class with the higher order is created first and linked first. Taking the first created or
  // first linked class would therefore give the one with order 9, and only a choice by lowest
  // order gives the one with 4.
  later->SetOrder(9);
  first->SetOrder(4);
  game->SetLink(fGameInterfaceClasses, later->GetKey(), false);
  game->SetLink(fGameInterfaceClasses, first->GetKey(), false);
  // Created after the links are set, since the class is chosen when the callback runs.
  TQuenvalineObject* o = db.Create(eInterfaces);
  o->GetTypeGroup()->RunCreateCallback(o);
  EXPECT_EQ(o->GetLinkValue(fInterfaceInterfaceClass).GetKey(), first->GetKey());
  // The class is only referred to; it must not become the interface's parent.
  EXPECT_FALSE(o->GetLinkValue(fInterfaceInterfaceClass).IsParentLink());
}

}  // namespace
