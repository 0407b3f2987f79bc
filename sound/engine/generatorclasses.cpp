// The table of script classes by name and the references of their objects.
#include "sound/engine/generatorclasses.h"

#include <map>
#include <mutex>

namespace soundengine {

namespace {

// Maps class names to script classes under a mutex, so threads may register and look up at the
// same time; the reference counts of the objects lie outside that lock.
struct ClassTable {
  std::mutex mutex;
  std::map<std::string, const ScriptClass*> classes;
};

ClassTable& Table() {
  static ClassTable table;
  return table;
}

}  // namespace

const ScriptClass* FindScriptClass(const std::string& name) {
  ClassTable& table = Table();
  std::lock_guard lock(table.mutex);
  auto found = table.classes.find(name);
  return found == table.classes.end() ? nullptr : found->second;
}

void RegisterScriptClass(const std::string& name, const ScriptClass* cls) {
  ClassTable& table = Table();
  std::lock_guard lock(table.mutex);
  if (cls) table.classes[name] = cls;
  else table.classes.erase(name);
}

void ReleaseScriptObject(ScriptObject* object) {
  // The count is a plain integer, so two threads must not drop references to one object at once.
  if (!object || --object->references > 0) return;
  if (object->vtable && object->vtable->destroy) object->vtable->destroy(object);
}

}  // namespace soundengine
