// The syntaxes and documentation of the tween commands.
#include "commands/command_docs.h"
#include "commands/player/player_command_docs.h"

namespace {

// Describes startTween and startObjectTween as constant data for the command help. The argument
// order mirrors the positions read in tween_commands.cpp, where the easing type is number 4 for
// startTween but 5 for startObjectTween, counted from 0. Arguments marked false may be left out:
// the repeat flags are then false and the finish text empty.
const TCommandDoc kTweenCommandDocs[] = {
    {.name = L"startTween",
     .version = L"4.0",
     .description = L"Start tween on lua variable, easing functions: ",
     .arguments = {{cvString, true, L"target", L"variable target"},
                   {cvFloat, true, L"from", L""},
                   {cvFloat, true, L"to", L""},
                   {cvFloat, true, L"duration", L""},
                   {cvInt, true, L"easing type", L""},
                   {cvBool, false, L"repeat", L""},
                   {cvBool, false, L"reverse repeat", L""},
                   {cvString, false, L"on finish", L""}},
     .examples = {{L"tween variable q to 3", L"startTween(\"q\", q, 3, 3000, easeBackInOut)"}}},
    {.name = L"startObjectTween",
     .version = L"4.0",
     .description = L"Start tween on data structure object",
     .arguments = {{cvObject, true, L"target", L"target object"},
                   {cvInt, true, L"targetfield", L"target field, supports int, float, point"},
                   {cvVariant, true, L"from", L""},
                   {cvVariant, true, L"to", L""},
                   {cvFloat, true, L"duration", L""},
                   {cvInt, true, L"easing type", L""},
                   {cvBool, false, L"repeat", L""},
                   {cvBool, false, L"reverse repeat", L""}},
     .examples = {{L"scroll scene to 100,0",
                   L"startObjectTween(game, VGameScrollPosition, game.GameScrollPosition, {x=100,y=0}, 3000, "
                   L"easeBackInOut)"}}},
};

}  // namespace

// Points into the static table and takes its length from it, so a new entry needs no change here.
std::span<const TCommandDoc> TweenCommandDocs() { return kTweenCommandDocs; }
