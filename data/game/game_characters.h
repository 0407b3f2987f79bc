// What the character tables offer the running game and the console: the inventory list
// operations and the listing of all characters.
#pragma once

#include <cstdint>
#include <vector>

#include "base/tstring.h"
#include "data/qelobjref.h"

// Handles of the tables' objects, with no members of their own.
class TCharacterRef : public TQelObjRef {
public:
  TCharacterRef() = default;
  TCharacterRef(const TQelObjRef& other) : TQelObjRef(other) {}
};

class TOutfitRef : public TQelObjRef {
public:
  TOutfitRef() = default;
  TOutfitRef(const TQelObjRef& other) : TQelObjRef(other) {}
};

class TCommentSetRef : public TQelObjRef {
public:
  TCommentSetRef() = default;
  TCommentSetRef(const TQelObjRef& other) : TQelObjRef(other) {}
};

class TCommentSetEntryRef : public TQelObjRef {
public:
  TCommentSetEntryRef() = default;
  TCommentSetEntryRef(const TQelObjRef& other) : TQelObjRef(other) {}
};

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
