// The action and animation commands: they hand their object to the running actions and
// animations and give scripts the active record of the run.
#include "commands/player/action_commands.h"

#include "actions/action_game_control.h"
#include "actions/animation/running_animations.h"
#include "actions/running_actions.h"
#include "commands/player/player_command_hosts.h"

namespace {

// Commands run in two steps: Execute copies the arguments into fields, and Perform acts on those
// fields alone, looking up the running actions through PlayerCommandHosts each time. A missing
// object argument becomes an empty handle here instead of an error. Without running actions the
// start commands return the empty object and the stop commands do nothing, and Perform reports
// success either way.
TQelObjRef ObjectArgument(const TCommandArguments& arguments, int position) {
  TCommandValue* value = nullptr;
  return arguments.GetArgument(position, &value) ? value->GetObject() : TQelObjRef();
}

}  // namespace

bool CmdStartAction::Execute() {
  action = ObjectArgument(arguments, 0);
  return Perform();
}

bool CmdStartAction::Perform() {
  TRunningActions* actions = PlayerCommandHosts(arguments).actions;
  TGAction* running = actions ? actions->AddAction(action) : nullptr;
  // The cast takes the handle part of the active record, which gives both branches the same type.
  result.SetObject(running ? static_cast<const TQelObjRef&>(*running) : TQelObjRef());
  PushResult();
  return true;
}

bool CmdStopAction::Execute() {
  action = ObjectArgument(arguments, 0);
  return Perform();
}

bool CmdStopAction::Perform() {
  if (TRunningActions* actions = PlayerCommandHosts(arguments).actions) actions->StopAction(action, false);
  return true;
}

bool CmdStartAnimation::Execute() {
  animation = ObjectArgument(arguments, 0);
  TCommandValue* value = nullptr;
  // A missing argument means forward play.
  reverse = arguments.GetArgument(1, &value) && value->GetBool();
  return Perform();
}

bool CmdStartAnimation::Perform() {
  TQelObjRef active;
  TRunningActions* actions = PlayerCommandHosts(arguments).actions;
  // The control only reports whether the start worked, so the active record is looked up
  // afterwards by its data object. If either step finds nothing, the result stays the empty
  // object.
  if (actions && actions->GetServices().control.StartActionAnimation(animation, reverse)) {
    if (const TGAnimation* running = actions->GetServices().animations.FindRunningAnimationByData(animation))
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
  // No result is pushed, so a script gets no value back.
  if (TRunningActions* actions = PlayerCommandHosts(arguments).actions)
    actions->GetServices().control.StopActionAnimation(animation);
  return true;
}

int LuaStartAction(lua_State* L) { return RunLuaCommand<CmdStartAction>(L, "startAction"); }
int LuaStopAction(lua_State* L) { return RunLuaCommand<CmdStopAction>(L, "stopAction"); }
int LuaStartAnimation(lua_State* L) { return RunLuaCommand<CmdStartAnimation>(L, "startAnimation"); }
int LuaStopAnimation(lua_State* L) { return RunLuaCommand<CmdStopAnimation>(L, "stopAnimation"); }
