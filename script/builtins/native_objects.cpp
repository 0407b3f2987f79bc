// Making the objects of the built-in classes with their registered class's table.
#include "script/builtins/native_objects.h"

#include "script/ast/class_def.h"
#include "script/ast/class_records.h"
#include "script/ast/definition_tables.h"
#include "script/frontend/script_failures.h"

#include <string>

// Creates the storage of built-in class objects, looking up the registered class by name for its
// table and starting the count at one.
void* NewNativeObjectStorage(const char* className, size_t size) {
  auto* found = LibraryClasses().Find(className);
  ClassDef* definition = found ? found->value : nullptr;
  void** table = definition && definition->classInfo ? definition->classInfo->mainTable : nullptr;
  // Checked before the allocation, so a failure leaves no storage behind.
  if (!table) ScriptFail((std::string("class not registered: ") + className).c_str());
  auto* object = static_cast<ScriptObject*>(ScriptAllocate(size));
  object->vtable = table;
  object->count = 1;
  return object;
}

// Returns the storage alone; the payload's clean-up is not run here.
void FreeNativeObject(void* object) { ScriptFree(object); }
