// The object methods that make and remove run-time objects (create, duplicate, remove), reach
// texts by language (setTextStr, getTextStr) and describe (info, debug).
#pragma once

#include <cstdint>

struct lua_State;
class TCharString;
class TQelObjRef;

/// Copies the object with everything it owns, each copy temporary, links among the copies
/// pointed at the copies. The parent defaults to the source's, the field (-1) to its field;
/// a null name keeps the source's. The parent's observers are not told. False when nothing
/// was copied.
bool DuplicateObjectTree(const TQelObjRef& source, const TCharString* name, TQelObjRef& out,
                         const TQelObjRef& parent, int32_t parentField);
/// Deletes the object and everything it owns, the owned objects first.
void RemoveObjectTree(const TQelObjRef& object);

/// The seven methods, added to the object methods.
void RegisterObjectTreeMethods(lua_State* L);
