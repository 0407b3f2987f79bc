// The reference tuple: its formatters and the parser that takes a tuple or a path.
#include "lua/object_ref_text.h"

#include <cstdio>
#include <cwchar>
#include <string>

#include "data/qelobjref.h"
#include "data/quenvaline.h"
#include "data/xmlnames.h"

namespace {

// Writes object keys as tuples and resolves a tuple or a path to a handle. ParseObjectRefText
// sends a text enclosed in parentheses to ParseTuple and any other to ParseObjectPath. Both find
// objects through this pointer, which is stored but not owned, so it must be set first and outlive
// its use. The formatters return pointers into static rings.
TQuenvaline* gDatabase = nullptr;

constexpr int kRingSize = 8;

// Rings rather than one buffer, so that one log line can hold several references.
template <class Text> struct TTextRing {
  Text slots[kRingSize];
  int next = 0;
  Text& Take() {
    Text& slot = slots[next];
    // After slot 7 comes slot 0, so the ninth call overwrites the first result.
    next = (next + 1) % kRingSize;
    return slot;
  }
};

TTextRing<std::string>& NarrowRing() {
  static TTextRing<std::string> ring;
  return ring;
}

TTextRing<std::wstring>& WideRing() {
  static TTextRing<std::wstring> ring;
  return ring;
}

bool ParseTuple(const TString& text, TQelObjRef& handle, bool warn) {
  int tableId = -1;
  int objectId = -1;
  std::swscanf(text.c_str(), L"(%d,%d)", &tableId, &objectId);
  if (tableId == -1 && objectId == -1) return true;
  if (!gDatabase) return false;
  // Table -1 has just the game object, so the object id is ignored: (-1,5) gives it too.
  if (tableId == -1) {
    handle = gDatabase->GetGameObjectRef();
    return true;
  }
  // The key takes the object id first, the reverse of the text: (3,7) becomes TObjectKey(7, 3).
  return gDatabase->GetObject(TObjectKey(objectId, tableId), handle, warn);
}

}  // namespace

void SetObjectRefDatabase(TQuenvaline* database) { gDatabase = database; }
TQuenvaline* GetObjectRefDatabase() { return gDatabase; }

const char* FormatObjectRefText(const TObjectKey& key) {
  std::string& slot = NarrowRing().Take();
  // Two ints of up to 11 characters, three signs and the terminator need 26.
  char text[32];
  const int length = std::snprintf(text, sizeof text, "(%d,%d)", key.tableId, key.objectId);
  slot.assign(text, length);
  return slot.c_str();
}

const wchar_t* FormatObjectRefTextW(const TObjectKey& key) {
  std::wstring& slot = WideRing().Take();
  wchar_t text[32];
  const int length = std::swprintf(text, 32, L"(%d,%d)", key.tableId, key.objectId);
  slot.assign(text, length);
  return slot.c_str();
}

// All wide formatters end in the same ring, so their calls count together.
const wchar_t* FormatObjectTextW(const TQuenvalineObject* object) {
  if (object && object->IsAny()) return FormatObjectRefTextW(TObjectKey(-2, -2));
  return FormatObjectRefTextW(object ? object->GetKey() : TObjectKey());
}

const wchar_t* FormatObjRefTextW(const TQelObjRef& handle) { return FormatObjectTextW(handle.Get()); }

bool ParseObjectRefText(const TString& text, TQelObjRef& handle, bool warn) {
  if (text.IsEmpty()) return false;
  const bool ok = text.front() == L'(' && text.back() == L')' ? ParseTuple(text, handle, warn)
                                                              : ParseObjectPath(text, handle, warn);
  // A path that fails midway leaves the handle on an object along the way, which must not pass for
  // a result.
  if (!ok) handle.Release();
  return ok;
}

int32_t FindXMLNameIdSkipFirst(const TString& text) {
  if (text.IsEmpty()) return -1;
  const std::string name = ToUTF8(text.Mid(1));
  return FindXMLNameIdChars(name.c_str(), static_cast<int32_t>(name.size()));
}
