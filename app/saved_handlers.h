// The Lua event handlers registered at run time and the running object tweens, kept in a
// savegame as one text in GameRegisteredEventHandlers.
#pragma once

class TLuaHandlers;
class TObjectTweens;
class TQuenvalineGame;
class TRunningAnimations;

/// Writes the registrations and the object tweens (not the looping ones) into the game field.
void SaveHandlersAndTweens(TQuenvalineGame& game, const TLuaHandlers& handlers, const TObjectTweens& tweens,
                           const TRunningAnimations& animations);
/// Replaces each registration the game field names; an empty saved list empties it.
void RestoreHandlersAndTweens(TQuenvalineGame& game, TLuaHandlers& handlers, TObjectTweens& tweens,
                              TRunningAnimations& animations);
