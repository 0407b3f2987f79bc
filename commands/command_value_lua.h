// Command values to and from the engine's Lua state.
#pragma once

#include "commands/command_value.h"

struct lua_State;

/// Converts the Lua value at the stack index when its type fits the expected kind; value is
/// fresh and stays cvNone when refused. cvTable accepts a table and stores nothing. Leaves
/// the stack as it was; a userdata that is not a data object raises Lua's argument error.
bool LuaToCommandValue(TCommandValue& value, TCommandValueKind expected, int index);
/// The same on a thread of the engine's state (a command called from a coroutine).
bool LuaToCommandValue(lua_State* L, TCommandValue& value, TCommandValueKind expected, int index);
/// Exactly one Lua value for a value with payload, nothing otherwise.
void PushCommandValue(const TCommandValue& value);
void PushCommandValue(lua_State* L, const TCommandValue& value);

// The tests below read fields of the table at any stack index, metamethods included.

/// The kind that a table given for a variant argument is taken as; cvVariant when none fits.
TCommandValueKind GuessTableKind(int index);
/// Fields "x" and "y" are not nil.
bool TableHasPoint(int index);
/// TableHasPoint, and fields "width" and "height" are not nil.
bool TableHasRect(int index);
/// Field "path" is a string.
bool TableHasPathString(int index);
/// Field "text" is a string.
bool TableHasTextString(int index);
/// A table whose field "flags" is not nil.
bool IsFlagsTable(int index);
bool IsFlagsTable(lua_State* L, int index);
