// The player's commands in the order they are bound, and the object method they bring.
#include "commands/player/player_commands.h"

#include <lua.hpp>

#include "commands/player/action_commands.h"
#include "commands/player/event_commands.h"
#include "commands/player/game_client_commands.h"
#include "commands/player/haptic_commands.h"
#include "commands/player/shader_commands.h"
#include "commands/player/sound_commands.h"
#include "commands/player/tween_commands.h"
#include "commands/player/window_commands.h"
#include "lua/lua_object.h"

namespace {

const TCommandBinding kPlayerCommands[] = {
    {"startAction", LuaStartAction, DefineStartActionSyntax},
    {"stopAction", LuaStopAction, DefineStopActionSyntax},
    {"startAnimation", LuaStartAnimation, DefineStartAnimationSyntax},
    {"stopAnimation", LuaStopAnimation, DefineStopAnimationSyntax},
    {"getVolume", LuaGetVolume, DefineGetVolumeSyntax},
    {"setVolume", LuaSetVolume, DefineSetVolumeSyntax},
    {"registerEventHandler", LuaRegisterEventHandler, DefineRegisterEventHandlerSyntax},
    {"unregisterEventHandler", LuaUnregisterEventHandler, DefineUnregisterEventHandlerSyntax},
    {"registerHookFunction", LuaRegisterHookFunction, DefineRegisterHookFunctionSyntax},
    {"startSound", LuaStartSound, DefineStartSoundSyntax},
    {"stopSound", LuaStopSound, DefineStopSoundSyntax},
    {"getSoundId", LuaGetSoundId, DefineGetSoundIdSyntax},
    {"getSoundProperty", LuaGetSoundProperty, DefineGetSoundPropertySyntax},
    {"setSoundProperty", LuaSetSoundProperty, DefineSetSoundPropertySyntax},
    {"toggleSoundPause", LuaToggleSoundPause, DefineToggleSoundPauseSyntax},
    {"startObjectTween", LuaStartObjectTween, DefineStartObjectTweenSyntax},
    {"startTween", LuaStartTween, DefineStartTweenSyntax},
    {"createEvent", LuaCreateEvent, DefineCreateEventSyntax},
    {"shaderCompile", LuaShaderCompile, DefineShaderCompileSyntax},
    {"shaderSetOptions", LuaShaderSetOptions, DefineShaderSetOptionsSyntax},
    {"shaderUniform", LuaShaderUniform, DefineShaderUniformSyntax},
    {"getCursorPos", LuaGetCursorPos, DefineGetCursorPosSyntax},
    {"setCursorPos", LuaSetCursorPos, DefineSetCursorPosSyntax},
    {"createScreenshot", LuaCreateScreenshot, DefineCreateScreenshotSyntax},
    {"startDefaultBrowser", LuaStartDefaultBrowser, DefineStartDefaultBrowserSyntax},
    {"getProperty", LuaGetProperty, DefineGetPropertySyntax},
    {"setWindowTitle", LuaSetWindowTitle, DefineSetWindowTitleSyntax},
    {"getWindowBrightness", LuaGetWindowBrightness, DefineGetWindowBrightnessSyntax},
    {"setWindowBrightness", LuaSetWindowBrightness, DefineSetWindowBrightnessSyntax},
    {"replaceGame", LuaReplaceGame, DefineReplaceGameSyntax},
    {"isPointInsidePolygon", LuaIsPointInsidePolygon, DefineIsPointInsidePolygonSyntax},
    {"toggleWindowMode", LuaToggleWindowMode, DefineToggleWindowModeSyntax},
    {"getWindowMode", LuaGetWindowMode, DefineGetWindowModeSyntax},
    {"setWindowSize", LuaSetWindowSize, DefineSetWindowSizeSyntax},
    {"initGameClient", LuaInitGameClient, DefineInitGameClientSyntax},
    {"getGameClientStat", LuaGetGameClientStat, DefineGetGameClientStatSyntax},
    {"setGameClientStat", LuaSetGameClientStat, DefineSetGameClientStatSyntax},
    {"resetGameClientStats", LuaResetGameClientStats, DefineResetGameClientStatsSyntax},
    {"getGameClientAchievement", LuaGetGameClientAchievement, DefineGetGameClientAchievementSyntax},
    {"setGameClientAchievement", LuaSetGameClientAchievement, DefineSetGameClientAchievementSyntax},
    {"startHapticRumble", LuaStartHapticRumble, DefineStartHapticRumbleSyntax},
    {"stopHapticRumble", LuaStopHapticRumble, DefineStopHapticRumbleSyntax},
    {"startHapticEffect", LuaStartHapticEffect, DefineStartHapticEffectSyntax},
    {"stopHapticEffect", LuaStopHapticEffect, DefineStopHapticEffectSyntax},
    {"createHapticEffectConstant", LuaCreateHapticEffectConstant, DefineCreateHapticEffectConstantSyntax},
    {"createHapticEffectPeriodic", LuaCreateHapticEffectPeriodic, DefineCreateHapticEffectPeriodicSyntax},
    {"createHapticEffectCondition", LuaCreateHapticEffectCondition, DefineCreateHapticEffectConditionSyntax},
    {"createHapticEffectRamp", LuaCreateHapticEffectRamp, DefineCreateHapticEffectRampSyntax},
    {"createHapticEffectLeftRight", LuaCreateHapticEffectLeftRight, DefineCreateHapticEffectLeftRightSyntax},
};

const luaL_Reg kTweenMethods[] = {{"to", QelObjTo}, {nullptr, nullptr}};

}  // namespace

void RegisterPlayerCommands(lua_State* L) {
  for (const TCommandBinding& binding : kPlayerCommands) RegisterCommand(L, binding);
  AddObjectMethods(L, kTweenMethods);
}
