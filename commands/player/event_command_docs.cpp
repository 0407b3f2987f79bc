// The documentation of the event and hook commands: long texts that scripts' authors read.
#include "commands/command_docs.h"
#include "commands/player/player_command_docs.h"

namespace {

// Text of the eventHandler argument of registerEventHandler; unregisterEventHandler has a shorter
// one of its own. It sets out what a script's function receives for each event: one object for the
// four started and stopped events, nothing for mainLoop, two values for mouseEvent and four for
// keyEvent. Only keyEvent has a return value with a described effect, where true keeps the key
// from the engine. The compiler joins the pieces without a separator, so the blank at the end of a
// piece is what keeps two words apart when the text is wrapped anew.
constexpr wchar_t kHandlerText[] =
    L"The name of the lua function which is called when the event occurs. \n\nThe function for the events "
    L"\"animationStarted\", \"animationStopped\", \"textStarted\" and \"textStopped\" should take exactly one argument "
    L"which is the affected quenvaline object. \n\nThere are no arguments for the \"mainLoop\" event handler. \n\nThe "
    L"function for \"mouseEvent\" takes two arguments, the first one is the mouse event (see \"eventFlags\" parameter) "
    L"and the second argument is the current mouse position (a table containing x- and y-position). \n\nThe function "
    L"for \"keyEvent\" takes four arguments: eventType, character, keycode and modifiers. Return value must be true or "
    L"false. If the function returns true, the key event will not be handled by the engine.\neventType: eEvtKeyDown "
    L"(key pressed, can be fired multiple times for pressed key), eEvtKeyTextInput (text input, can be fired multiple "
    L"times for pressed key) and eEvtKeyUp (key released, only fired once).\ncharacter: current text input of pressed "
    L"key(s). This parameter only contains printable characters.\nkeycode: virtual keycode, only valid for eEvtKeyDown "
    L"and eEvtKeyUp events. Can be used to query special keys like Esc or Shift.\nmodifiers: currently active key "
    L"modifiers (e.g. Ctrl, Shift).";

// Describes the optional eventFlags list, where leaving it out means every mouse event. The
// mouseEvent example in the table below lists the same thirteen constants, so by this text it
// registers for as much as a call without a list. An event added here belongs in that example too.
constexpr wchar_t kFlagsText[] =
    L"Can only be specified for \"mouseEvent\": a list of mouse events where the event handler is called. \nCurrently "
    L"the following mouse events are supported: eEvtMouseMove, eEvtMouseLeftButtonDoubleClick, "
    L"eEvtMouseLeftButtonDown, eEvtMouseLeftButtonUp, eEvtMouseLeftButtonHold, eEvtMouseLeftButtonHolding, "
    L"eEvtMouseRightButtonDoubleClick, eEvtMouseRightButtonDown, eEvtMouseRightButtonUp, eEvtMouseMiddleButtonDown, "
    L"eEvtMouseMiddleButtonUp, eEvtMouseWheelUp and eEvtMouseWheelDown. If no mouse event is specified then the event "
    L"handler is registered for all mouse events.";

// The quoted names are the exact strings a script passes as the first argument of
// registerHookFunction. Both arguments of that command are strings: the function is given by its
// name, not as a function value.
constexpr wchar_t kHookText[] =
    L"The operation for which the hook function should be called. Currently supported hooks: \"setTextPosition\" (the "
    L"hook is called everytime the position of a displayed text is set), \"getActionText\" (the hook is called "
    L"everytime to get the currently displayed action text), \"getWalkAnimationIndex\" (the hook is called everytime a "
    L"character changes its direction during walking).";

// The hooks differ in how a script hands the work back to the engine. For setTextPosition the
// function returns false. The animation index hook uses -1, because 0 is already a valid index in
// a 0-based list. For getActionText no such value is described: the returned string becomes the
// action text, which is why the example in the table returns a text of its own when the current
// object is not one of eObjects.
constexpr wchar_t kHookFunctionText[] =
    L"The name of the lua function which is called when the hook is executed.\n\"setTextPosition\": The function "
    L"should take exactly one argument which is the affected quenvaline object. The function must return a boolean "
    L"value: true if the operation was handled in the hook function, false if the operation was not handled and should "
    L"be handled by the engine (as if there were no hook).\n\"getActionText\": The function should take exactly one "
    L"argument which is the current mouse position (a table containing x- and y-position). The function must return a "
    L"string value which will be used as the current action text.\n\"getCharacterAnimationIndex\": The function takes "
    L"exactly 3 arguments: the character (quenvaline object), animation type () and new direction (degrees). The "
    L"function must return an integer value which specifies the walk animation to use for the new direction (0-based "
    L"index). \nIf -1 is returned the index is handled by the engine (as if there were no hook).";

// Here the event is a string in quotes, as in createEvent('eEvtMouseLeftButtonDown'), whereas the
// eventFlags list of registerEventHandler takes the constants themselves. Of the ten names the two
// controller axis events are those that the command's optional arguments serve. The example passes
// a position, 19 as threshold and 9 as acceleration for the mouse move, but only a position and 25
// as threshold for the character move.
constexpr wchar_t kCreatedEventText[] =
    L"Create requested event. Currently supported properties: \"eEvtMouseLeftButtonDown\",\n\"eEvtMouseLeftButtonUp\"\n"
    L"\"eEvtMouseMiddleButtonDown\"\n\"eEvtMouseMiddleButtonUp\"\n\"eEvtMouseRightButtonDown\"\n"
    L"\"eEvtMouseRightButtonUp\"\n\"eEvtMouseWheelDown\"\n\"eEvtMouseWheelUp\"\n\"eEvtControllerAxisMouseMove\"\n"
    L"\"eEvtControllerAxisCharacterMove\"\n";

// The example of unregisterEventHandler repeats this script inside its own literal before it shows
// the removal, so a change here has to be made there as well.
constexpr wchar_t kMainLoopExample[] =
    L"function onMainLoop()\n-- do something\nend\n\nregisterEventHandler(\"mainLoop\", \"onMainLoop\")";

// Arguments stand in the order in which a script passes them, and the bool in each row tells
// required from optional. A row may leave out fields, as registerHookFunction does with its
// version. In the keyEvent example the two tests for the 0 key answer to different events: the
// character comes with text input, while the keycode 48 is valid only for key down and key up. Its
// return of true for Escape shows how a script keeps a key from the engine. Scripts inside the
// examples use single quotes in places, which spares the escapes that double quotes need.
const TCommandDoc kEventCommandDocs[] = {
    {.name = L"registerEventHandler",
     .version = L"3.6",
     .description = L"Registers an event handler function for a specific event.",
     .arguments =
         {{cvString, true, L"event",
           L"The event which triggers the event handler to be called. Currently supported events: \"mainLoop\", "
           L"\"mouseEvent\", \"keyEvent\", \"animationStarted\", \"animationStopped\", \"textStarted\", "
           L"\"textStopped\"."},
          {cvString, true, L"eventHandler", kHandlerText},
          {cvIntList, false, L"eventFlags", kFlagsText}},
     .examples =
         {{L"mainLoop", kMainLoopExample},
          {L"mouseEvent",
           L"function onMouseEvent(eventType, mousePosition)\n  if eventType == eEvtMouseWheelUp then\n    -- mouse "
           L"wheel up\n  elseif eventType == eEvtMouseWheelDown then\n    -- mouse wheel down\n  end\nend\n\n"
           L"registerEventHandler(\"mouseEvent\", \"onMouseEvent\", {eEvtMouseMove, eEvtMouseLeftButtonDoubleClick, "
           L"eEvtMouseLeftButtonDown, eEvtMouseLeftButtonUp, eEvtMouseLeftButtonHold, eEvtMouseLeftButtonHolding, "
           L"eEvtMouseRightButtonDoubleClick, eEvtMouseRightButtonDown, eEvtMouseRightButtonUp, "
           L"eEvtMouseMiddleButtonDown, eEvtMouseMiddleButtonUp, eEvtMouseWheelUp, eEvtMouseWheelDown})"},
          {L"keyEvent",
           L"function keyboardHandler(eventType, character, keycode, modifiers)\n  if eventType == eEvtKeyUp then\n    "
           L"print('key up: ' .. keycode)\n  elseif eventType == eEvtKeyDown then\n    print('key down: ' .. keycode)\n"
           L"  elseif eventType == eEvtKeyTextInput then\n    print('text input: ' .. character)\n  end\n  if "
           L"character == '0' then\n    print('0 pressed (by character)')\n  end\n  if keycode == 48 then\n    "
           L"print('0 pressed (by keycode)')\n  end\n  if keycode == eKeyEscape then\n    return true -- the engine "
           L"does not get Escape: no cutscene can be skipped with it\n  end\n  return false\nend\n\n"
           L"registerEventHandler(\"keyEvent\", \"keyboardHandler\")"}}},
    {.name = L"unregisterEventHandler",
     .version = L"4.0",
     .description = L"Unregisters an event handler function for a specific event.",
     .arguments =
         {{cvString, true, L"event",
           L"The event which triggers the event handler to be called. Currently supported events: \"mainLoop\", "
           L"\"mouseEvent\"."},
          {cvString, true, L"eventHandler", L"The name of the lua function which is called when the event occurs. "}},
     .examples =
         {{L"mainLoop",
           L"function onMainLoop()\n-- do something\nend\n\nregisterEventHandler(\"mainLoop\", \"onMainLoop\")\n"
           L"-- ... later on, when the main loop event handler is not needed anymore:\n"
           L"unregisterEventHandler(\"mainLoop\", \"onMainLoop\")"}}},
    {.name = L"registerHookFunction",
     .description = L"Registers a hook function for a specific operation.",
     .arguments = {{cvString, true, L"hook", kHookText}, {cvString, true, L"hookFunction", kHookFunctionText}},
     .examples =
         {{L"setTextPosition",
           L"function adaptedTextPosition(text)\n  local owner = text:getLink(VTextOwner)\n  if "
           L"owner:getId().tableId == eCharacters and owner:getName() == 'Hero' then\n    local pos = "
           L"owner:getPoint(VCharacterPosition)\n    text:setValue(VTextPosition, {x = pos.x, y = pos.y + 10})\n"
           L"    return true\n  end\n  return false\nend\n\nregisterHookFunction(\"setTextPosition\", "
           L"\"adaptedTextPosition\")"},
          {L"getActionText",
           L"function myActionText(mousePos)\n  local obj = game.CurrentObject\n  if obj:getId().tableId == "
           L"eObjects then\n    return 'current object: ' .. obj:getName()\n  end\n  return '<empty>'\nend\n\n"
           L"registerHookFunction(\"getActionText\", \"myActionText\")"}}},
    {.name = L"createEvent",
     .version = L"4.3",
     .description = L"Create the requested event.",
     .arguments = {{cvString, true, L"event", kCreatedEventText},
                   {cvPoint, false, L"controllerAxisPos",
                    L"Controller axis position. controller axis position for controller events."},
                   {cvInt, false, L"controllerAxisThreshold", L"Controller axis threshold. controller axis threshold."},
                   {cvInt, false, L"controllerAxisMouseAcceleration",
                    L"Controller axis mouse move acceleration. controller axis mouse acceleration."}},
     .returnValues = {{L"success", L"True if the value was set successfully, false if the operation failed."}},
     .examples =
         {{L"local mouse_x = 0\n",
           L"local mouse_y = 0\nlocal charmove_x = 0\nlocal charmove_y = 0\n\nfunction keyboardHandler(eventType, "
           L"character, keycode, modifiers)\n  if eventType == eEvtControllerKeyDown then\n    print('controller key "
           L"down: ' .. keycode)\n    if keycode == 1000001 then\n      createEvent('eEvtMouseLeftButtonDown')\n    "
           L"end\n  elseif eventType == eEvtControllerKeyUp then\n    print('controller key up: ' .. keycode)\n    if "
           L"keycode == 1000001 then\n      createEvent('eEvtMouseLeftButtonUp')\n    end\n  elseif eventType == "
           L"eEvtControllerAxis then\n    if character == 'RIGHTX' then\n      mouse_x = keycode\n    elseif character "
           L"== 'RIGHTY' then\n      mouse_y = keycode\n    elseif character == 'LEFTX' then\n      charmove_x = "
           L"keycode\n    elseif character == 'LEFTY' then\n      charmove_y = keycode\n    end\n    if character == "
           L"'RIGHTX' or character == 'RIGHTY' then\n      createEvent('eEvtControllerAxisMouseMove', {x=mouse_x, "
           L"y=mouse_y}, 19, 9)\n    else\n      createEvent('eEvtControllerAxisCharacterMove', {x=charmove_x, "
           L"y=charmove_y}, 25)\n    end\n  elseif eventType == eEvtKeyDown then\n    print('key down: ' .. keycode)\n "
           L" elseif eventType == eEvtKeyUp then\n    print('key up: ' .. keycode)\n  end\n  return false\nend\n\n"
           L"registerEventHandler('keyEvent', 'keyboardHandler')"}}},
};

}  // namespace

// Gives the rows of all four commands in table order. The length comes from the array itself, so a
// new row needs no change here, and the span stays valid for the whole run because the table is
// static.
std::span<const TCommandDoc> EventCommandDocs() { return kEventCommandDocs; }
