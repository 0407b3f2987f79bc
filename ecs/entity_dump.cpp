// The diagnostic text of the registry's entities.
#include "ecs/entity_registry.h"

#include "base/log.h"
#include "base/tstring.h"
#include "data/quenvalineobject.h"

// Builds one line per entity that has an EParent; with a filter, only that entity and its direct
// children. A line holds id, depth, parent and z, then the object's name and a space if it has
// one, then its component types, each followed by a comma.
std::string TEntityRegistry::DumpText(EntityId filter) const {
  std::string text;
  const auto* parents = static_cast<const TStorage<EParent>*>(PoolAt(TypeOf<EParent>()));
  const auto* objects = static_cast<const TStorage<TQuenvalineObject*>*>(PoolAt(TypeOf<TQuenvalineObject*>()));
  // Backward, so after SortDrawOrder parents are listed before their children; a null pool gives
  // an empty text.
  for (uint32_t position = parents ? parents->Size() : 0; position-- > 0;) {
    const EntityId entity = parents->At(position);
    const EParent& link = parents->ValueAt(position);
    if (filter != kNoEntity && filter != link.parent && filter != entity) continue;
    text += ToUTF8(TString::Format(L"%d,%d,%d,%g", static_cast<int>(entity), link.depth,
                                   static_cast<int>(link.parent), static_cast<double>(link.z)));
    text += ',';
    if (TQuenvalineObject* const* object = objects ? objects->Get(entity) : nullptr; object && *object) {
      text += (*object)->GetName().CStr();
      text += ' ';
    }
    for (uint32_t type = 0; type < pools_.size(); ++type) {
      if (!pools_[type] || !pools_[type]->Contains(entity)) continue;
      const std::string& name = typeNames_[type];
      if (name.size() > 30) {
        text += "EComponents";
      } else {
        // Keeps what follows the first space: "struct RColor" would give "RColor".
        const size_t space = name.find(' ');
        text += space == std::string::npos ? name : name.substr(space + 1);
      }
      text += ',';
    }
    text += '\n';
  }
  return text;
}

void TEntityRegistry::DumpEntities(EntityId filter) const {
  // Tested first, so the text is built only when it will be logged.
  if (gLogLevel <= kLogWarning) return;
  std::string bytes = DumpText(filter);
  if (!bytes.empty()) bytes.pop_back();  // the log ends the line itself
  TString text;
  AssignFromUTF8(text, bytes.c_str());
  LogMessage(kLogInfo, L"%s", text.c_str());
}
