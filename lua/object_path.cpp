// Object paths: Game.CurrentScene, Scenes[Hall].SceneObjects[Door], read and written.
#include <string>
#include <vector>

#include "base/log.h"
#include "data/fieldtype.h"
#include "data/qelobjref.h"
#include "data/quenvaline.h"
#include "data/xmlnames.h"
#include "lua/object_ref_text.h"

namespace {

// Turns a text path into a handle on a data object, and a handle back into a path. ParseObjectPath
// resolves the head to the game object or to a named object of a table and hands the rest to
// WalkObjectPath, which moves the handle along one link field per step. FormatObjectPath climbs
// the parents instead and writes the chain from the top down. Names are looked up in the database
// from GetObjectRefDatabase; without one ParseObjectPath fails and FormatObjectPath returns an
// empty text. The warn flag governs only the messages about objects not found, while syntax errors
// are logged without it.
void LogPathError(const wchar_t* message) {
  if (gLogLevel >= kLogError) LogMessage(kLogError, L"%s", message);
}

void LogPathError(const wchar_t* format, const TString& argument) {
  if (gLogLevel >= kLogError) LogMessage(kLogError, format, argument.c_str());
}

void LogNotFound(bool warn, const wchar_t* format, const TString& name, const TString& where) {
  if (warn && gLogLevel >= kLogWarning) LogMessage(kLogWarning, format, name.c_str(), where.c_str());
}

// The end of a name: the next '.', '[' or the end of the text.
size_t NameEnd(const TString& text, size_t from) {
  const size_t end = text.find_first_of(L".[", from);
  return end == TString::npos ? text.size() : end;
}

// The name must be a known XML name and also a field of this group; a name known only elsewhere
// gives -1, which lets the caller try its next spelling.
int32_t LookupFieldId(const std::string& name, const TTypeGroup& group) {
  const int32_t id = FindXMLNameIdChars(name.c_str(), static_cast<int32_t>(name.size()));
  return id >= 0 && group.GetFieldType(id, false) != -1 ? id : -1;
}

// The field a path step names on an object of the table: the table's singular name joined to
// the name first (Scene + Objects), then the name alone; a leading "Q" before a capital goes.
int32_t ResolvePathField(TQuenvaline& database, const TQelObjRef& handle, TString& name) {
  // This edits the caller's string, so a later error message shows the name without its "Q".
  // "Quest" stays whole, as its second letter is not a capital.
  if (name.size() > 1 && name[0] == L'Q' && name[1] >= L'A' && name[1] <= L'Z') name.erase(0, 1);
  if (handle.IsNull()) return -1;
  const int32_t tableId = handle.GetKey().tableId;
  const TTypeGroup* group = database.GetTypeGroupForTable(tableId);
  if (!group) return -1;
  std::string narrow;
  for (wchar_t c : name) narrow.push_back(static_cast<char>(c & 0xFF));
  int32_t id = LookupFieldId(database.GetTableSingularName(tableId, false) + narrow, *group);
  if (id < 0) id = LookupFieldId(narrow, *group);
  return id >= 0 && group->FindField(id) ? id : -1;
}

// Reads "[name]" at position; false (logged) when the bracket is missing or not closed.
bool ReadIndex(const TString& text, size_t& position, const wchar_t* missingIndex, TString& name) {
  if (position >= text.size() || text[position] != L'[') {
    LogPathError(missingIndex);
    return false;
  }
  // The name runs to the first ']', so it can hold dots and '[' but no ']'.
  const size_t close = text.find(L']', position + 1);
  if (close == TString::npos) {
    LogPathError(L"Missing closing bracket.");
    return false;
  }
  // In "Scenes[Hall].X" with position 6, close is 11, the name is the 4 characters from 7, and
  // position becomes 12, at the dot.
  name = text.substr(position + 1, close - position - 1);
  position = close + 1;
  return true;
}

}  // namespace

bool ParseObjectPath(const TString& text, TQelObjRef& handle, bool warn) {
  TQuenvaline* database = GetObjectRefDatabase();
  if (!database) return false;
  const size_t end = NameEnd(text, 0);
  const TString tableName = text.substr(0, end);
  const int32_t tableId = database->GetTableIdByPluralName(tableName, true);
  // -2 means that no table has this name, while -1 is the game's own entry, handled below.
  if (tableId == -2) {
    LogPathError(L"Path must start with a valid table-name.");
    return false;
  }
  size_t position = end;
  if (tableId == -1) {
    if (position < text.size() && text[position] == L'[') {
      LogPathError(L"Table \"Game\" must not be indexed. There is only one game-object.");
      return false;
    }
    handle = database->GetGameObjectRef();
  } else {
    TString objectName;
    if (!ReadIndex(text, position,
                   L"Table is missing \"index\". You must give an object-name or a number in square-brackets.",
                   objectName))
      return false;
    if (!database->GetObjectByName(objectName, tableId, handle)) {
      LogNotFound(warn, L"Can't find object \"%s\" in table \"%s\".", objectName, tableName);
      return false;
    }
  }
  // What is left is empty or should start with '.'; for "Game" alone it is empty, and the walk
  // succeeds at once with the handle set above.
  return WalkObjectPath(text.substr(position), handle, warn);
}

bool WalkObjectPath(const TString& text, TQelObjRef& handle, bool warn) {
  TQuenvaline* database = GetObjectRefDatabase();
  size_t position = 0;
  // Each pass consumes at least the dot, so the loop ends; an empty text succeeds without touching
  // the handle or needing a database.
  while (position < text.size()) {
    if (text[position] != L'.') {
      LogPathError(L"Expecting '.' before next field-name in path.");
      return false;
    }
    const size_t end = NameEnd(text, position + 1);
    TString fieldName = text.substr(position + 1, end - position - 1);
    position = end;
    // A step after an empty link has no table to resolve its field in.
    const int32_t fieldId = database ? ResolvePathField(*database, handle, fieldName) : -1;
    if (fieldId < 0) {
      LogPathError(L"Unknown data-field \"%s\".", fieldName);
      return false;
    }
    const int32_t type = handle.GetFieldType(fieldId);
    if (type == ftLinkList) {
      TString objectName;
      if (!ReadIndex(text, position,
                     L"Field is missing \"index\". You must give an object-name or a number in square-brackets.",
                     objectName))
        return false;
      // The result goes to a separate handle, so that a failed search leaves the caller's on the
      // last object reached.
      TQelObjRef found;
      if (!handle.FindLinkedByName(objectName, fieldId, found)) {
        LogNotFound(warn, L"Can't find object \"%s\" in field \"%s\".", objectName, fieldName);
        return false;
      }
      handle = found;
    } else if (type == ftLink) {
      // The bracket is refused before the link is followed, so the handle still stands on the
      // object that owns the field.
      if (position < text.size() && text[position] == L'[') {
        LogPathError(L"Field \"%s\" must not be indexed.", fieldName);
        return false;
      }
      handle = handle.GetLink(fieldId);
    } else {
      LogPathError(L"Field \"%s\" is not a link-field.", fieldName);
      return false;
    }
  }
  return true;
}

TString FormatObjectPath(const TQelObjRef& handle, bool fullPath) {
  TQuenvaline* database = GetObjectRefDatabase();
  if (handle.IsNull() || !database) return TString();
  std::vector<TQelObjRef> chain;
  TQelObjRef current = handle;
  // Collects the object first and its ancestors after it, up to the game object (table -1) or an
  // object without a parent.
  while (!current.IsNull() && current.GetKey().tableId >= 0) {
    chain.push_back(current);
    // Stopping before the climb leaves current on the object itself, so the game is not added
    // below.
    if (!fullPath) break;
    current = current.GetParent();
  }
  const bool atGame = !current.IsNull() && current.GetKey().tableId == -1;
  // The second condition serves a handle that is the game object itself: the loop took nothing,
  // yet the path must name it.
  if (atGame && (fullPath || chain.empty())) chain.push_back(current);
  if (chain.empty()) return TString();
  const TQelObjRef& top = chain.back();
  TString path = FromUTF8(database->GetTablePluralName(top.GetKey().tableId, false));
  // The game's head gets no bracket, since ParseObjectPath refuses an index there.
  if (top.GetKey().tableId != -1) path += L"[" + top.GetName().ToWide() + L"]";
  // The head is already written, so the first pass has i = size - 2 and a chain of one skips the
  // loop. For Door, Hall and the game it writes Hall's step, then Door's.
  for (size_t i = chain.size() - 1; i-- > 0;) {
    const TQelObjRef& object = chain[i];
    const int32_t field = object.GetParentField();
    path += L"." + GetXMLName(field);
    // The parent, one place further in the chain, decides on the bracket: WalkObjectPath demands
    // an index for a list field and refuses it for a single link.
    if (chain[i + 1].GetFieldType(field) == ftLinkList) path += L"[" + object.GetName().ToWide() + L"]";
  }
  return path;
}
