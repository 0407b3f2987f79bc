// The action and animation commands: they hand their object to the running actions and
// animations and give scripts the active record of the run.
#include "commands/player/action_commands.h"

#include "actions/action_game_control.h"
#include "actions/animation/running_animations.h"
#include "actions/running_actions.h"
#include "commands/player/player_commands.h"

namespace {

TQelObjRef ObjectArgument(const TCommandArguments& arguments, int position) {
  TCommandValue* value = nullptr;
  return arguments.GetArgument(position, &value) ? value->GetObject() : TQelObjRef();
}

void DefineObjectArgument(TCommandSyntax& syntax, const wchar_t* name, const wchar_t* description) {
  syntax.AddArgument(cvObject, true);
  syntax.DocumentArgument(name, description);
}

constexpr wchar_t kActionText[] = L"Quenvaline object which specifies an action.";
constexpr wchar_t kAnimationText[] = L"Quenvaline object which specifies an animation.";

}  // namespace

bool CmdStartAction::Execute() {
  action = ObjectArgument(arguments, 0);
  return Perform();
}

bool CmdStartAction::Perform() {
  TGAction* running = AddAction(action);
  result.SetObject(running ? static_cast<const TQelObjRef&>(*running) : TQelObjRef());
  PushResult();
  return true;
}

bool CmdStopAction::Execute() {
  action = ObjectArgument(arguments, 0);
  return Perform();
}

bool CmdStopAction::Perform() {
  StopAction(action, false);
  return true;
}

bool CmdStartAnimation::Execute() {
  animation = ObjectArgument(arguments, 0);
  TCommandValue* value = nullptr;
  reverse = arguments.GetArgument(1, &value) && value->GetBool();
  return Perform();
}

bool CmdStartAnimation::Perform() {
  TQelObjRef active;
  TActionGameControl* control = RunningActionServices().control;
  if (control && control->StartActionAnimation(animation, reverse)) {
    if (const TGAnimation* running = FindRunningAnimationByData(animation))
      active = static_cast<const TQelObjRef&>(*running);
  }
  result.SetObject(active);
  PushResult();
  return true;
}

bool CmdStopAnimation::Execute() {
  animation = ObjectArgument(arguments, 0);
  return Perform();
}

bool CmdStopAnimation::Perform() {
  if (TActionGameControl* control = RunningActionServices().control) control->StopActionAnimation(animation);
  return true;
}

void DefineStartActionSyntax(TCommandSyntax& syntax) {
  syntax.description =
      L"Starts an action. If the action is already running a new active action for the action data object is "
      L"started.";
  DefineObjectArgument(syntax, L"action", kActionText);
  syntax.AddReturnValue(L"quenvalineObject", L"The quenvaline object representing the active action.");
  syntax.AddExample(L"", L"startAction(\"Scenes[scene_name].SceneObjects[object_name].SceneActions[action_name]\")");
  syntax.AddExample(L"", L"local act = getObject(\"Actions[action_name]\")\nstartAction(act)");
  syntax.SetName(L"startAction", kPlayerCommandGroup);
}

void DefineStopActionSyntax(TCommandSyntax& syntax) {
  syntax.description =
      L"Stops a running action. If the action is not found (because it is not running) nothing happens.";
  DefineObjectArgument(syntax, L"action", kActionText);
  syntax.AddExample(L"", L"stopAction(\"Scenes[scene_name].SceneObjects[object_name].SceneActions[action_name]\")");
  syntax.AddExample(L"", L"local act = getObject(\"Actions[action_name]\")\nstoptAction(act)");
  syntax.SetName(L"stopAction", kPlayerCommandGroup);
}

void DefineStartAnimationSyntax(TCommandSyntax& syntax) {
  syntax.description =
      L"Starts an animation. If the animation is already running the existing animation is returned.";
  DefineObjectArgument(syntax, L"animation", kAnimationText);
  syntax.AddArgument(cvBool, false);
  syntax.DocumentArgument(L"reverse", L"If true the animation is played in reverse order. Default value is false.");
  syntax.AddReturnValue(L"quenvalineObject", L"The quenvaline object representing the active animation.");
  syntax.AddExample(
      L"", L"startAnimation(\"Scenes[scene_name].SceneObjects[object_name].ObjectAnimations[animation_name]\"))");
  syntax.AddExample(L"", L"local anim = getObject(\"Animations[animation_name]\")\nstartAnimation(anim)");
  syntax.SetName(L"startAnimation", kPlayerCommandGroup);
}

void DefineStopAnimationSyntax(TCommandSyntax& syntax) {
  syntax.description =
      L"Stops a running animation. If the animation is preloaded but not active or not active at all then nothing "
      L"happens.";
  DefineObjectArgument(syntax, L"animation", kAnimationText);
  syntax.AddExample(
      L"", L"stopAnimation(\"Scenes[scene_name].SceneObjects[object_name].ObjectAnimations[animation_name]\")");
  syntax.AddExample(L"", L"local anim = getObject(\"Animations[animation_name]\")\nstopAnimation(anim)");
  syntax.SetName(L"stopAnimation", kPlayerCommandGroup);
}

int LuaStartAction(lua_State* L) { return RunLuaCommand<CmdStartAction>(L, "startAction"); }
int LuaStopAction(lua_State* L) { return RunLuaCommand<CmdStopAction>(L, "stopAction"); }
int LuaStartAnimation(lua_State* L) { return RunLuaCommand<CmdStartAnimation>(L, "startAnimation"); }
int LuaStopAnimation(lua_State* L) { return RunLuaCommand<CmdStopAnimation>(L, "stopAnimation"); }
