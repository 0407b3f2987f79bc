// The documentation of the event and hook commands: long texts that scripts' authors read.
#include "commands/player/event_commands.h"
#include "commands/player/player_commands.h"

namespace {

constexpr wchar_t kHandlerText[] =
    L"The name of the lua function which is called when the event occurs. \n\nThe function for the events "
    L"\"animationStarted\", \"animationStopped\", \"textStarted\" and \"textStopped\" should take exactly one "
    L"argument which is the affected quenvaline object. \n\nThere are no arguments for the \"mainLoop\" event "
    L"handler. \n\nThe function for \"mouseEvent\" takes two arguments, the first one is the mouse event (see "
    L"\"eventFlags\" parameter) and the second argument is the current mouse position (a table containing x- and "
    L"y-position). \n\nThe function for \"keyEvent\" takes four arguments: eventType, character, keycode and "
    L"modifiers. Return value must be true or false. If the function returns true, the key event will not be "
    L"handled by the engine.\neventType: eEvtKeyDown (key pressed, can be fired multiple times for pressed key), "
    L"eEvtKeyTextInput (text input, can be fired multiple times for pressed key) and eEvtKeyUp (key released, only "
    L"fired once).\ncharacter: current text input of pressed key(s). This parameter only contains printable "
    L"characters.\nkeycode: virtual keycode, only valid for eEvtKeyDown and eEvtKeyUp events. Can be used to query "
    L"special keys like Esc or Shift.\nmodifiers: currently active key modifiers (e.g. Ctrl, Shift).";

constexpr wchar_t kFlagsText[] =
    L"Can only be specified for \"mouseEvent\": a list of mouse events where the event handler is called. "
    L"\nCurrently the following mouse events are supported: eEvtMouseMove, eEvtMouseLeftButtonDoubleClick, "
    L"eEvtMouseLeftButtonDown, eEvtMouseLeftButtonUp, eEvtMouseLeftButtonHold, eEvtMouseLeftButtonHolding, "
    L"eEvtMouseRightButtonDoubleClick, eEvtMouseRightButtonDown, eEvtMouseRightButtonUp, eEvtMouseMiddleButtonDown, "
    L"eEvtMouseMiddleButtonUp, eEvtMouseWheelUp and eEvtMouseWheelDown. If no mouse event is specified then the "
    L"event handler is registered for all mouse events.";

constexpr wchar_t kHookText[] =
    L"The operation for which the hook function should be called. Currently supported hooks: \"setTextPosition\" "
    L"(the hook is called everytime the position of a displayed text is set), \"getActionText\" (the hook is called "
    L"everytime to get the currently displayed action text), \"getWalkAnimationIndex\" (the hook is called "
    L"everytime a character changes its direction during walking).";

constexpr wchar_t kHookFunctionText[] =
    L"The name of the lua function which is called when the hook is executed.\n\"setTextPosition\": The function "
    L"should take exactly one argument which is the affected quenvaline object. The function must return a boolean "
    L"value: true if the operation was handled in the hook function, false if the operation was not handled and "
    L"should be handled by the engine (as if there were no hook).\n\"getActionText\": The function should take "
    L"exactly one argument which is the current mouse position (a table containing x- and y-position). The "
    L"function must return a string value which will be used as the current action text."
    L"\n\"getCharacterAnimationIndex\": The function takes exactly 3 arguments: the character (quenvaline object), "
    L"animation type () and new direction (degrees). The function must return an integer value which specifies the "
    L"walk animation to use for the new direction (0-based index). \nIf -1 is returned the index is handled by the "
    L"engine (as if there were no hook).";

constexpr wchar_t kCreatedEventText[] =
    L"Create requested event. Currently supported properties: \"eEvtMouseLeftButtonDown\",\n"
    L"\"eEvtMouseLeftButtonUp\"\n\"eEvtMouseMiddleButtonDown\"\n\"eEvtMouseMiddleButtonUp\"\n"
    L"\"eEvtMouseRightButtonDown\"\n\"eEvtMouseRightButtonUp\"\n\"eEvtMouseWheelDown\"\n\"eEvtMouseWheelUp\"\n"
    L"\"eEvtControllerAxisMouseMove\"\n\"eEvtControllerAxisCharacterMove\"\n";

constexpr wchar_t kMainLoopExample[] =
    L"function onMainLoop()\n-- do something\nend\n\nregisterEventHandler(\"mainLoop\", \"onMainLoop\")";

void DefineString(TCommandSyntax& syntax, const wchar_t* name, const wchar_t* description) {
  syntax.AddArgument(cvString, true);
  syntax.DocumentArgument(name, description);
}

}  // namespace

void DefineRegisterEventHandlerSyntax(TCommandSyntax& syntax) {
  syntax.SetVersion(L"3.6");
  syntax.description = L"Registers an event handler function for a specific event.";
  DefineString(syntax, L"event",
               L"The event which triggers the event handler to be called. Currently supported events: \"mainLoop\", "
               L"\"mouseEvent\", \"keyEvent\", \"animationStarted\", \"animationStopped\", \"textStarted\", "
               L"\"textStopped\".");
  DefineString(syntax, L"eventHandler", kHandlerText);
  syntax.AddArgument(cvIntList, false);
  syntax.DocumentArgument(L"eventFlags", kFlagsText);
  syntax.AddExample(L"mainLoop", kMainLoopExample);
  syntax.AddExample(
      L"mouseEvent",
      L"function onMouseEvent(eventType, mousePosition)\n  if eventType == eEvtMouseWheelUp then\n    -- mouse wheel "
      L"up\n  elseif eventType == eEvtMouseWheelDown then\n    -- mouse wheel down\n  end\nend\n\n"
      L"registerEventHandler(\"mouseEvent\", \"onMouseEvent\", {eEvtMouseMove, eEvtMouseLeftButtonDoubleClick, "
      L"eEvtMouseLeftButtonDown, eEvtMouseLeftButtonUp, eEvtMouseLeftButtonHold, eEvtMouseLeftButtonHolding, "
      L"eEvtMouseRightButtonDoubleClick, eEvtMouseRightButtonDown, eEvtMouseRightButtonUp, "
      L"eEvtMouseMiddleButtonDown, eEvtMouseMiddleButtonUp, eEvtMouseWheelUp, eEvtMouseWheelDown})");
  syntax.AddExample(
      L"keyEvent",
      L"function keyboardHandler(eventType, character, keycode, modifiers)\n  if eventType == eEvtKeyUp then\n    "
      L"print('key up: ' .. keycode)\n  elseif eventType == eEvtKeyDown then\n    print('key down: ' .. keycode)\n  "
      L"elseif eventType == eEvtKeyTextInput then\n    print('text input: ' .. character)\n  end\n  if character == "
      L"'0' then\n    print('0 pressed (by character)')\n  end\n  if keycode == 48 then\n    print('0 pressed (by "
      L"keycode)')\n  end\n  if keycode == eKeyEscape then\n    return true -- the engine does not get Escape: no "
      L"cutscene can be skipped with it\n  end\n  return false\nend\n\nregisterEventHandler(\"keyEvent\", "
      L"\"keyboardHandler\")");
  syntax.SetName(L"registerEventHandler", kPlayerCommandGroup);
}

void DefineUnregisterEventHandlerSyntax(TCommandSyntax& syntax) {
  syntax.SetVersion(L"4.0");
  syntax.description = L"Unregisters an event handler function for a specific event.";
  DefineString(syntax, L"event",
               L"The event which triggers the event handler to be called. Currently supported events: \"mainLoop\", "
               L"\"mouseEvent\".");
  DefineString(syntax, L"eventHandler", L"The name of the lua function which is called when the event occurs. ");
  syntax.AddExample(L"mainLoop", TString(kMainLoopExample) +
                                     L"\n-- ... later on, when the main loop event handler is not needed anymore:\n"
                                     L"unregisterEventHandler(\"mainLoop\", \"onMainLoop\")");
  syntax.SetName(L"unregisterEventHandler", kPlayerCommandGroup);
}

void DefineRegisterHookFunctionSyntax(TCommandSyntax& syntax) {
  syntax.description = L"Registers a hook function for a specific operation.";
  DefineString(syntax, L"hook", kHookText);
  DefineString(syntax, L"hookFunction", kHookFunctionText);
  syntax.AddExample(L"setTextPosition",
                    L"function adaptedTextPosition(text)\n  local owner = text:getLink(VTextOwner)\n  if "
                    L"owner:getId().tableId == eCharacters and owner:getName() == 'Hero' then\n    local pos = "
                    L"owner:getPoint(VCharacterPosition)\n    text:setValue(VTextPosition, {x = pos.x, y = pos.y + "
                    L"10})\n    return true\n  end\n  return false\nend\n\nregisterHookFunction(\"setTextPosition\", "
                    L"\"adaptedTextPosition\")");
  syntax.AddExample(L"getActionText",
                    L"function myActionText(mousePos)\n  local obj = game.CurrentObject\n  if obj:getId().tableId == "
                    L"eObjects then\n    return 'current object: ' .. obj:getName()\n  end\n  return "
                    L"'<empty>'\nend\n\nregisterHookFunction(\"getActionText\", \"myActionText\")");
  syntax.SetName(L"registerHookFunction", kPlayerCommandGroup);
}

void DefineCreateEventSyntax(TCommandSyntax& syntax) {
  syntax.SetVersion(L"4.3");
  syntax.description = L"Create the requested event.";
  DefineString(syntax, L"event", kCreatedEventText);
  syntax.AddArgument(cvPoint, false);
  syntax.DocumentArgument(L"controllerAxisPos",
                          L"Controller axis position. controller axis position for controller events.");
  syntax.AddArgument(cvInt, false);
  syntax.DocumentArgument(L"controllerAxisThreshold", L"Controller axis threshold. controller axis threshold.");
  syntax.AddArgument(cvInt, false);
  syntax.DocumentArgument(L"controllerAxisMouseAcceleration",
                          L"Controller axis mouse move acceleration. controller axis mouse acceleration.");
  syntax.AddReturnValue(L"success", L"True if the value was set successfully, false if the operation failed.");
  syntax.AddExample(
      L"local mouse_x = 0\n",
      L"local mouse_y = 0\nlocal charmove_x = 0\nlocal charmove_y = 0\n\nfunction keyboardHandler(eventType, "
      L"character, keycode, modifiers)\n  if eventType == eEvtControllerKeyDown then\n    print('controller key down: "
      L"' .. keycode)\n    if keycode == 1000001 then\n      createEvent('eEvtMouseLeftButtonDown')\n    end\n  "
      L"elseif eventType == eEvtControllerKeyUp then\n    print('controller key up: ' .. keycode)\n    if keycode == "
      L"1000001 then\n      createEvent('eEvtMouseLeftButtonUp')\n    end\n  elseif eventType == eEvtControllerAxis "
      L"then\n    if character == 'RIGHTX' then\n      mouse_x = keycode\n    elseif character == 'RIGHTY' then\n      "
      L"mouse_y = keycode\n    elseif character == 'LEFTX' then\n      charmove_x = keycode\n    elseif character == "
      L"'LEFTY' then\n      charmove_y = keycode\n    end\n    if character == 'RIGHTX' or character == 'RIGHTY' "
      L"then\n      createEvent('eEvtControllerAxisMouseMove', {x=mouse_x, y=mouse_y}, 19, 9)\n    else\n      "
      L"createEvent('eEvtControllerAxisCharacterMove', {x=charmove_x, y=charmove_y}, 25)\n    end\n  elseif "
      L"eventType == eEvtKeyDown then\n    print('key down: ' .. keycode)\n  elseif eventType == eEvtKeyUp then\n    "
      L"print('key up: ' .. keycode)\n  end\n  return false\nend\n\nregisterEventHandler('keyEvent', "
      L"'keyboardHandler')");
  syntax.SetName(L"createEvent", kPlayerCommandGroup);
}
