// The interned type names: an array by id and a chained map from text to id.
#include "script/ast/type_names.h"

#include "base/hashmap.h"

#include <memory>
#include <vector>

namespace {

constexpr const char* kBuiltinNames[kBuiltinTypeNameCount] = {
    "",       "object", "pobject", "null", "Regex", "string", "wstring", "__ActionPartsOX",
    "sprite", "point",  "text",    "rect", "Map",   "CoroutineVoid", "Coroutine", "mat3",
    "mat4",   "vec2",   "vec3",    "vec4", "path",  "Color",  "DateTime", "Ease"};

// More buckets than the language's usual 128: ids do not depend on the bucket count, and a
// game with thousands of names keeps short chains (the map never grows).
constexpr int32_t kBuckets = 16384;

struct TypeNameTable {
  std::vector<std::string> names;
  TStringHashMap<std::string, int32_t> ids{kBuckets};
};

std::unique_ptr<TypeNameTable>& Table() {
  static std::unique_ptr<TypeNameTable> table;
  return table;
}

TypeNameTable& Seeded() {
  auto& table = Table();
  if (!table) table = std::make_unique<TypeNameTable>();
  if (table->names.empty()) {
    for (int32_t id = 0; id < kBuiltinTypeNameCount; ++id) {
      table->names.emplace_back(kBuiltinNames[id]);
      table->ids[kBuiltinNames[id]] = id;
    }
  }
  return *table;
}

}  // namespace

int32_t InternTypeName(const std::string& name) {
  if (name.empty()) return 0;
  TypeNameTable& table = Seeded();
  if (auto* node = table.ids.Find(name)) return node->value;
  if (static_cast<int32_t>(table.names.size()) >= kMaxTypeNames) return kTypeNameTableFull;
  int32_t id = static_cast<int32_t>(table.names.size());
  table.names.push_back(name);
  table.ids[name] = id;
  return id;
}

const std::string& TypeNameById(int32_t id) {
  static const std::string empty;
  TypeNameTable& table = Seeded();
  if (id < 0 || id >= static_cast<int32_t>(table.names.size())) return empty;
  return table.names[static_cast<size_t>(id)];
}

int32_t TypeNameCount() { return Table() ? static_cast<int32_t>(Table()->names.size()) : 0; }

void ResetTypeNames() { Table().reset(); }
