// The syntaxes and documentation of the action and animation commands.
#include "commands/command_docs.h"
#include "commands/player/player_command_docs.h"

namespace {

// Shared by the startAction and stopAction rows, so an edit shows in both. It is the first
// argument of each, the position from which both commands read their object.
constexpr TCommandDocArgument kAction{cvObject, true, L"action", L"Quenvaline object which specifies an action."};
// Shared in the same way by the two animation rows; startAnimation puts its optional reverse
// behind it, at position 1.
constexpr TCommandDocArgument kAnimation{cvObject, true, L"animation",
                                         L"Quenvaline object which specifies an animation."};

// The start rows name one returned object and the stop rows none, which matches the commands: the
// stop commands push no result. A start command that gets nothing running still returns an object,
// the empty one, so a script has to test the object rather than expect nil. The examples show both
// ways to name the target, a path text or an object fetched with getObject.
const TCommandDoc kActionCommandDocs[] = {
    {.name = L"startAction",
     .description = L"Starts an action. If the action is already running a new active action for the action data "
                    L"object is started.",
     .arguments = {kAction},
     .returnValues = {{L"quenvalineObject", L"The quenvaline object representing the active action."}},
     .examples = {{L"", L"startAction(\"Scenes[scene_name].SceneObjects[object_name].SceneActions[action_name]\")"},
                  {L"", L"local act = getObject(\"Actions[action_name]\")\nstartAction(act)"}}},
    {.name = L"stopAction",
     .description =
         L"Stops a running action. If the action is not found (because it is not running) nothing happens.",
     .arguments = {kAction},
     .examples = {{L"", L"stopAction(\"Scenes[scene_name].SceneObjects[object_name].SceneActions[action_name]\")"},
                  {L"", L"local act = getObject(\"Actions[action_name]\")\nstoptAction(act)"}}},
    {.name = L"startAnimation",
     .description = L"Starts an animation. If the animation is already running the existing animation is returned.",
     .arguments = {kAnimation,
                   {cvBool, false, L"reverse",
                    L"If true the animation is played in reverse order. Default value is false."}},
     .returnValues = {{L"quenvalineObject", L"The quenvaline object representing the active animation."}},
     .examples = {{L"", L"startAnimation(\"Scenes[scene_name].SceneObjects[object_name].ObjectAnimations[animation_"
                        L"name]\"))"},
                  {L"", L"local anim = getObject(\"Animations[animation_name]\")\nstartAnimation(anim)"}}},
    {.name = L"stopAnimation",
     .description = L"Stops a running animation. If the animation is preloaded but not active or not active at all "
                    L"then nothing happens.",
     .arguments = {kAnimation},
     .examples = {{L"", L"stopAnimation(\"Scenes[scene_name].SceneObjects[object_name].ObjectAnimations[animation_"
                        L"name]\")"},
                  {L"", L"local anim = getObject(\"Animations[animation_name]\")\nstopAnimation(anim)"}}},
};

}  // namespace

// The span views the static table, so it stays valid for the whole run and takes in new rows
// without a change here.
std::span<const TCommandDoc> ActionCommandDocs() { return kActionCommandDocs; }
