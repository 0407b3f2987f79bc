// What the character tables offer the running game and the console: the inventory list
// operations and the listing of all characters.
#pragma once

#include <cstdint>
#include <vector>

#include "base/tstring.h"

class TQelObjRef;
class TQelObjList;

/// 0 when the character already holds the item (or either handle is null); otherwise appends
/// it with notification, scrolls the first item interface when scroll is set, and gives 1.
int AddCharacterItem(const TQelObjRef& character, const TQelObjRef& item, bool scroll);
/// Appends the items not yet held, in the list's order, and writes the list back once.
void AddCharacterItems(const TQelObjRef& character, const TQelObjList& items);
/// 1 when the first entry of the item was removed, 0 when the character does not hold it.
int RemoveCharacterItem(const TQelObjRef& character, const TQelObjRef& item);
bool HasCharacterItem(const TQelObjRef& character, const TQelObjRef& item);
/// The console lines for the characters given (all of the game's), in name order.
std::vector<TString> ListCharacters(const TQelObjList& characters);
