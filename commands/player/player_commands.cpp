// The player's commands in the order they are bound, and the object method they bring.
#include "commands/player/player_commands.h"

#include <lua.hpp>

#include "commands/player/action_commands.h"
#include "commands/player/event_commands.h"
#include "commands/player/game_client_commands.h"
#include "commands/player/haptic_commands.h"
#include "commands/player/player_command_docs.h"
#include "commands/player/shader_commands.h"
#include "commands/player/sound_commands.h"
#include "commands/player/tween_commands.h"
#include "commands/player/window_commands.h"
#include "lua/lua_object.h"

namespace {

// Ties each script name to the Lua function that runs it and to the function giving the
// documentation table of its kind, then binds them all to a Lua state along with one object
// method. A call to startHapticRumble, for instance, goes to LuaStartHapticRumble, which runs
// CmdStartHapticRumble. The documentation functions are only named here, not called, so this table
// does not depend on tables in other source files being initialised before it. Commands of one
// kind share a documentation function, and the row there bears the command's own name, as
// shaderCompile does in the shader table.
const TDocumentedCommand kPlayerCommands[] = {
    {"startAction", LuaStartAction, ActionCommandDocs},
    {"stopAction", LuaStopAction, ActionCommandDocs},
    {"startAnimation", LuaStartAnimation, ActionCommandDocs},
    {"stopAnimation", LuaStopAnimation, ActionCommandDocs},
    {"getVolume", LuaGetVolume, SoundCommandDocs},
    {"setVolume", LuaSetVolume, SoundCommandDocs},
    {"registerEventHandler", LuaRegisterEventHandler, EventCommandDocs},
    {"unregisterEventHandler", LuaUnregisterEventHandler, EventCommandDocs},
    {"registerHookFunction", LuaRegisterHookFunction, EventCommandDocs},
    {"startSound", LuaStartSound, SoundCommandDocs},
    {"stopSound", LuaStopSound, SoundCommandDocs},
    {"getSoundId", LuaGetSoundId, SoundCommandDocs},
    {"getSoundProperty", LuaGetSoundProperty, SoundCommandDocs},
    {"setSoundProperty", LuaSetSoundProperty, SoundCommandDocs},
    {"toggleSoundPause", LuaToggleSoundPause, SoundCommandDocs},
    {"startObjectTween", LuaStartObjectTween, TweenCommandDocs},
    {"startTween", LuaStartTween, TweenCommandDocs},
    {"createEvent", LuaCreateEvent, EventCommandDocs},
    {"shaderCompile", LuaShaderCompile, ShaderCommandDocs},
    {"shaderSetOptions", LuaShaderSetOptions, ShaderCommandDocs},
    {"shaderUniform", LuaShaderUniform, ShaderCommandDocs},
    {"getCursorPos", LuaGetCursorPos, WindowCommandDocs},
    {"setCursorPos", LuaSetCursorPos, WindowCommandDocs},
    {"createScreenshot", LuaCreateScreenshot, WindowCommandDocs},
    {"startDefaultBrowser", LuaStartDefaultBrowser, WindowCommandDocs},
    {"getProperty", LuaGetProperty, WindowCommandDocs},
    {"setWindowTitle", LuaSetWindowTitle, WindowCommandDocs},
    {"getWindowBrightness", LuaGetWindowBrightness, WindowCommandDocs},
    {"setWindowBrightness", LuaSetWindowBrightness, WindowCommandDocs},
    {"replaceGame", LuaReplaceGame, WindowCommandDocs},
    {"isPointInsidePolygon", LuaIsPointInsidePolygon, WindowCommandDocs},
    {"toggleWindowMode", LuaToggleWindowMode, WindowCommandDocs},
    {"getWindowMode", LuaGetWindowMode, WindowCommandDocs},
    {"setWindowSize", LuaSetWindowSize, WindowCommandDocs},
    {"initGameClient", LuaInitGameClient, GameClientCommandDocs},
    {"getGameClientStat", LuaGetGameClientStat, GameClientCommandDocs},
    {"setGameClientStat", LuaSetGameClientStat, GameClientCommandDocs},
    {"resetGameClientStats", LuaResetGameClientStats, GameClientCommandDocs},
    {"getGameClientAchievement", LuaGetGameClientAchievement, GameClientCommandDocs},
    {"setGameClientAchievement", LuaSetGameClientAchievement, GameClientCommandDocs},
    {"startHapticRumble", LuaStartHapticRumble, HapticCommandDocs},
    {"stopHapticRumble", LuaStopHapticRumble, HapticCommandDocs},
    {"startHapticEffect", LuaStartHapticEffect, HapticCommandDocs},
    {"stopHapticEffect", LuaStopHapticEffect, HapticCommandDocs},
    {"createHapticEffectConstant", LuaCreateHapticEffectConstant, HapticCommandDocs},
    {"createHapticEffectPeriodic", LuaCreateHapticEffectPeriodic, HapticCommandDocs},
    {"createHapticEffectCondition", LuaCreateHapticEffectCondition, HapticCommandDocs},
    {"createHapticEffectRamp", LuaCreateHapticEffectRamp, HapticCommandDocs},
    {"createHapticEffectLeftRight", LuaCreateHapticEffectLeftRight, HapticCommandDocs},
};

// Methods called on an object rather than global commands, hence a list apart from
// kPlayerCommands. The null pair is the usual end mark of a luaL_Reg array, which carries no
// length; new methods go before it.
const luaL_Reg kTweenMethods[] = {{"to", QelObjTo}, {nullptr, nullptr}};

}  // namespace

// Needs an open Lua state and works on that state alone, so a newly opened one has to be
// registered again before its scripts can use these commands.
void RegisterPlayerCommands(lua_State* L) {
  RegisterDocumentedCommands(L, kPlayerCommands, L"QelPlayerCmds");
  // "to" has no row in kPlayerCommands and so brings no documentation function with it; this call
  // is what makes it available.
  AddObjectMethods(L, kTweenMethods);
}
