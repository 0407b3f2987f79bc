// The Lua event handlers registered at run time and the running object tweens, kept in a
// savegame as one text in GameRegisteredEventHandlers.
#pragma once

class TGameControl;

/// Writes the registrations and the object tweens (not the looping ones) into the game field.
void SaveHandlersAndTweens(TGameControl& control);
/// Replaces each registration the game field names; an empty saved list empties it.
void RestoreHandlersAndTweens(TGameControl& control);
