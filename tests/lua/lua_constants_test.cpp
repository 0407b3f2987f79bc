// What the scripts' enumeration constants do: a script writes one into the game's data, and the
// engine reads there the number that game files store for it.
#include <gtest/gtest.h>

#include "base/easing.h"
#include "data/game/game_actions.h"
#include "data/game/game_interfaces.h"
#include "data/sprite.h"
#include "tests/lua/lua_fixture.h"

namespace {

// Runs one-line scripts that store named constants in game objects, then reads the fields back in
// C++ and compares them with literal numbers. Fields, a sprite given as a table and the easing
// numbers are covered. The literals are the contract with stored game files, so renumbering a
// constant has to fail here even if scripts and engine still agree with each other.
TEST(LuaConstants, ScriptsWriteTheNumbersGameFilesStore) {
  luatest::LuaGameFixture f;
  const TQelObjRef button = f.db.CreateObject(eButtons, TQelObjRef(), -1, false);
  const TQelObjRef action = f.db.CreateObject(eActions, TQelObjRef(), -1, false);
  const TQelObjRef character = f.db.CreateObject(eCharacters, TQelObjRef(), -1, false);
  const TQelObjRef dialogPart = f.db.CreateObject(eDialogParts, TQelObjRef(), -1, false);
  const TQelObjRef interface = f.db.CreateObject(eInterfaces, TQelObjRef(), -1, false);
  const TQelObjRef script = f.db.CreateObject(eScripts, TQelObjRef(), -1, false);
  const TQelObjRef game = f.db.GetGameObjectRef();
  // These names are what the scripts in the table below refer to. The game object is not among
  // them: the scripts use a global "game" that already exists, and the local reference serves to
  // read the fields back.
  f.SetGlobal("button", button);
  f.SetGlobal("action", action);
  f.SetGlobal("character", character);
  f.SetGlobal("dialogPart", dialogPart);
  f.SetGlobal("interface", interface);
  f.SetGlobal("script", script);
  f.SetGlobal("animation", f.animation);
  f.SetGlobal("hall", f.hall);
  // A row holds its object by reference, so the references above must stay alive and unchanged
  // while the loop runs.
  struct Case {
    const char* script;
    const TQelObjRef& object;
    int32_t field;
    int32_t stored;
  } cases[] = {
      {"button:setValue(VButtonType, eButtonCommandInGroup)", button, fButtonType, 6},
      {"button:setValue(VButtonCommandType, eButtonGive)", button, fButtonCommandType, 2},
      {"button:setValue(VButtonUse, eUseOnObjects)", button, fButtonUse, 2},
      {"action:setValue(VActionExecutionType, eExecutionTypeFixtureDroppedImOther)", action, fActionExecutionType, 28},
      {"character:setValue(VCharacterAnimState, eRandomAnim)", character, fCharacterAnimState, 5},
      {"game:setValue(VGameLeftClickBehaviour, eMouseActionBehaviourSendCharacterToObjects)", game,
       fGameLeftClickBehaviour, 2},
      {"game:setValue(VGameCommandBehaviour, eSetStdCommandNever)", game, fGameCommandBehaviour, 1},
      {"game:setValue(VGameDisableInteractionDuringAnim, eDisableInteractionAlways)", game,
       fGameDisableInteractionDuringAnim, 2},
      {"game:setValue(VGameTextOutput, eOnlySpeechOutput)", game, fGameTextOutput, 1},
      {"game:setValue(VGameDrawActionText, eDrawActionTextAtRect)", game, fGameDrawActionText, 2},
      {"game:setValue(VGameShaderExclude, eShaderExcludeCursor)", game, fGameShaderExclude, 3},
      {"game:setValue(VGameFadeEffect, eFadeShader)", game, fGameFadeEffect, 11},
      {"game:setValue(VGameTextAlignment, eAlignCenteredWithLeftPos)", game, fGameTextAlignment, 5},
      {"animation:setValue(VAnimationReplay, eReplayRandom)", f.animation, fAnimationReplay, 2},
      {"dialogPart:setValue(VDialogPartReturn, eDialogReturnToEnd)", dialogPart, fDialogPartReturn, 2},
      {"interface:setValue(VInterfaceDisplacement, eInterfaceDisplacementRelative)", interface,
       fInterfaceDisplacement, 5},
      {"script:setValue(VScriptType, eScriptTypeExecution)", script, fScriptType, 0},
  };
  for (const Case& c : cases) {
    // The script has to run before the read, since the field gets its number from it.
    f.Check(c.script);
    EXPECT_EQ(c.object.GetInt(c.field), c.stored) << c.script;
  }
  // Relies on what the loop left behind: button type 6 from the first row and execution type 28
  // from the action row. Changing those rows changes what is asked here.
  EXPECT_TRUE(TButtonRef(button).IsCommandButton());
  EXPECT_TRUE(IsImmediateExecutionType(action.GetInt(fActionExecutionType)));

  // A sprite is set as a whole table, so its transparency passes through the table conversion and
  // not through a plain integer field.
  f.Check("hall:setValue(VSceneSprite, {path = 'a.png', transparency = eTransparencyColorKey, transpcolor = 7})");
  EXPECT_EQ(f.hall.GetSprite(fSceneSprite).GetTransparency(), 1);
  // Same path, other transparency: the stored value goes from 1 to -1, so the undefined constant
  // is a negative number and not 0.
  f.Check("hall:setValue(VSceneSprite, {path = 'a.png', transparency = eTransparencyUndefined})");
  EXPECT_EQ(f.hall.GetSprite(fSceneSprite).GetTransparency(), -1);
}

// Checks both halves of the chain: the script's name gives the number, and the number gives the
// curve, as easeQuadInOut gives 23 and 23 gives EaseQuadInOut.
TEST(LuaConstants, EasingNumbersPickTheirCurves) {
  luatest::LuaGameFixture f;
  const struct {
    const char* name;
    int32_t stored;
    TEaseFunction curve;
  } cases[] = {{"easeLinearIn", 15, EaseLinearIn}, {"easeQuadInOut", 23, EaseQuadInOut}};
  for (const auto& c : cases) {
    lua_getglobal(f.L, c.name);
    // Read as a number because the easing constants are Lua floats; whole values this small
    // survive the cast exactly.
    const int32_t value = static_cast<int32_t>(lua_tonumber(f.L, -1));
    lua_pop(f.L, 1);
    EXPECT_EQ(value, c.stored) << c.name;
    EXPECT_EQ(GetEaseFunction(value), c.curve) << c.name;
  }
  // The table's ends.
  f.Check("assert(easeBackIn == 0 and easeSineInOut == 32 and math.type(easeSineInOut) == 'float')");
}

}  // namespace
