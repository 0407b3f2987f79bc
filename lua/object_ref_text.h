// Data objects named in text: the tuple "(table id,object id)" and the object path
// Scenes[Hall].SceneObjects[Door], both resolved in one game database.
#pragma once

#include <cstdint>

#include "base/tstring.h"

class TQelObjRef;
class TQuenvalineObject;
class TQuenvaline;
struct TObjectKey;

/// The database every lookup of this module uses; the command binding stores it at start.
void SetObjectRefDatabase(TQuenvaline* database);
TQuenvaline* GetObjectRefDatabase();

/// "(%d,%d)", table id first. Each formatter writes into its own ring of 8 buffers: a result
/// stays valid for the next 7 calls of the same formatter.
const char* FormatObjectRefText(const TObjectKey& key);
const wchar_t* FormatObjectRefTextW(const TObjectKey& key);
/// The any object gives (-2,-2), any other its key's tuple.
const wchar_t* FormatObjectTextW(const TQuenvalineObject* object);
const wchar_t* FormatObjRefTextW(const TQelObjRef& handle);

/// A tuple or a path. (-1,-1) succeeds and leaves the handle as it was; any failure releases
/// the handle. warn asks for the "not found" messages.
bool ParseObjectRefText(const TString& text, TQelObjRef& handle, bool warn);
/// A head ("Game" or a plural table name with "[object name]") and then WalkObjectPath.
bool ParseObjectPath(const TString& text, TQelObjRef& handle, bool warn);
/// Follows ".Field" and ".ListField[name]" steps from the handle's object. On failure the
/// handle keeps the last object reached; an empty link ends as a null handle.
bool WalkObjectPath(const TString& text, TQelObjRef& handle, bool warn);
/// The path that ParseObjectPath reads back; without fullPath only the object's own table.
TString FormatObjectPath(const TQelObjRef& handle, bool fullPath);
/// The XML name id of the text without its first character; -1 when unknown.
int32_t FindXMLNameIdSkipFirst(const TString& text);
