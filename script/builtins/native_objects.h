// Counted script objects made by natives: a C++ type whose first member is the ScriptObject
// header, a table whose destructors run the type's own, and its creation with one reference.
#pragma once

#include "script/runtime/script_objects.h"

#include <new>

template <class TObject>
void DestroyNativeObject(void* object) {
  static_cast<TObject*>(object)->~TObject();
}

template <class TObject>
void DeleteNativeObject(void* object) {
  DestroyNativeObject<TObject>(object);
  ScriptFree(object);
}

// The word before the table is where a script class keeps its header; native objects have none.
template <class TObject>
void* const kNativeObjectTable[] = {nullptr, reinterpret_cast<void*>(&DestroyNativeObject<TObject>),
                                    reinterpret_cast<void*>(&DeleteNativeObject<TObject>)};

/// A value-initialised object with one strong reference, the caller's.
template <class TObject>
TObject* NewNativeObject() {
  auto* made = new (ScriptAllocate(sizeof(TObject))) TObject{};
  made->object.vtable = const_cast<void**>(&kNativeObjectTable<TObject>[1]);
  made->object.count = 1;
  return made;
}
