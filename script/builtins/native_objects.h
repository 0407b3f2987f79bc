// The counted script objects of the built-in classes held by reference (Picture, Framebuffer,
// Buffer, Movie, DynLib ...): the count header, then the payload the natives own.
#pragma once

#include "script/runtime/script_objects.h"

#include <cstddef>
#include <new>

template <class TPayload>
struct TNativeObject {
  ScriptObject header;
  TPayload payload;
};

/// Raw storage of the class's size with its main table and one strong reference, the caller's;
/// fails the script call when the built-in class is not registered.
void* NewNativeObjectStorage(const char* className, size_t size);

/// A new object of the class with its payload constructed from the arguments.
template <class TPayload, class... TArguments>
TNativeObject<TPayload>* NewNativeObject(const char* className, TArguments&&... arguments) {
  auto* object = static_cast<TNativeObject<TPayload>*>(NewNativeObjectStorage(className, sizeof(TNativeObject<TPayload>)));
  new (&object->payload) TPayload(static_cast<TArguments&&>(arguments)...);
  return object;
}

/// The payload of a reference that may be null.
template <class TPayload>
TPayload* PayloadOf(void* reference) {
  return reference ? &static_cast<TNativeObject<TPayload>*>(reference)->payload : nullptr;
}

/// The class's destructor entry: ends the payload in place; the release frees the block.
template <class TPayload>
void DestroyPayload(void* object) {
  static_cast<TNativeObject<TPayload>*>(object)->payload.~TPayload();
}

/// A new object frees its block without running the destructor (a failed load).
void FreeNativeObject(void* object);
