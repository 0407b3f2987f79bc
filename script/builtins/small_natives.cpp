// The members that do nothing on this platform (JSON documents, downloads, native libraries,
// mouse-event routing), the script's debug print and an object behaviour's physics body.
#include "script/builtins/engine_natives.h"
#include "script/builtins/native_objects.h"
#include "script/builtins/script_strings.h"

#include "base/dynlib.h"
#include "base/log.h"
#include "ecs/physics_system.h"

#include <rapidjson/document.h>

#include <cstring>
#include <string>

void* JsonParse(const void* json) {
  // The text is parsed and the document dropped: no document object is made on this platform.
  rapidjson::Document document;
  document.Parse(json ? ScriptStringText(json).c_str() : "");
  return nullptr;
}

void JsonSerialize(void* result, void*) { MakeScriptString(result, std::string()); }
void* JsonDeserialize(const void*) { return nullptr; }
int32_t JsonDocumentLen(void*) { return 0; }
void* JsonDocumentIndexInt(void*, int32_t) { return nullptr; }
void JsonDocumentGetString(void* result, void*) { MakeScriptString(result, std::string()); }
int32_t JsonDocumentGetInt(void*) { return 0; }

// Downloads never start, so their callbacks are never called.
void NetworkDownloadMemory(const void*, void*) {}
void NetworkDownloadFile(const void*, const void*, void*) {}

void* DynLibLoad(const void* path) {
  auto* library = NewNativeObject<TDynamicLibraryHandle>("DynLib", nullptr);
  if (LoadDynamicLibrary(library->payload, FromUTF8(path ? ScriptStringText(path) : std::string()), 2)) return library;
  FreeNativeObject(library);
  return nullptr;
}

void* DynLibGetSymbol(void* library, const void* name) {
  TDynamicLibraryHandle* handle = PayloadOf<TDynamicLibraryHandle>(library);
  if (!handle || !*handle) return nullptr;
  return GetDynamicLibrarySymbol(*handle, FromUTF8(name ? ScriptStringText(name) : std::string()));
}

void DynLibDestroy(void* library) {
  if (TDynamicLibraryHandle* handle = PayloadOf<TDynamicLibraryHandle>(library); handle && *handle)
    UnloadDynamicLibrary(*handle);
}

void MouseEventIgnored(void*) {}

void DebugPrint(const void* text) {
  if (gLogLevel >= kLogInfo) LogWithUTF8(kLogInfo, L"%s", text ? ScriptStringText(text) : std::string());
}

b2Body* ObjectBehaviourBody(const void* behaviour) {
  if (!behaviour) return nullptr;
  EntityId entity = kNoEntity;
  std::memcpy(&entity, static_cast<const uint8_t*>(behaviour) + kBehaviourEntityOffset, sizeof entity);
  // The whole id, version included: a behaviour outliving its entity names no body.
  return GetPhysicsSystem().GetEntityBody(entity);
}
