// The basic type names and an empty members class per basic kind.
#include "script/ast/tools/engine_types_double.h"

#include "script/ast/class_def.h"
#include "script/ast/definition_tables.h"
#include "script/ast/type_names.h"

#include <map>

void RegisterEngineTypesDouble() {
  static std::map<int32_t, Owned<ClassDef>> classes;
  RegisterBasicTypeNames();
  auto& names = BasicTypeNames();
  for (int32_t bucket = 0; bucket < names.BucketCount(); ++bucket) {
    for (auto* entry = names.BucketHead(bucket); entry; entry = entry->next) {
      if (entry->value == kVoidKind) continue;
      Owned<ClassDef>& members = classes[entry->value];
      if (!members) {
        members = MakeNode<ClassDef>();
        members->nameId = InternTypeName(entry->key);
        members->isNative = 1;
      }
      BasicTypeClasses()[entry->value] = members.get();
    }
  }
}
