// Making script components: the class registry and the slot table of constructor arguments.
#include "scene/script_components.h"

#include "base/filename.h"
#include "base/geometry.h"
#include "base/log.h"
#include "data/game/game_fields.h"
#include "ecs/json_point.h"
#include "scene/component_description.h"

#include <cstring>
#include <memory>
#include <unordered_map>

namespace {

// Turns the JSON text of a behaviour component into a constructor call on a registered class. The
// class name in the text selects an entry of the registry, whose parameter list says which values
// to look up by name and how to pack each into a 64-bit slot. Values too large for a slot are kept
// in temporaries and passed by address. A class therefore has to be registered with its
// constructor before a component naming it is created.
constexpr int32_t kBehaviourComponent = 8;

// The map is built on first use, so classes can be registered even during static initialisation.
std::unordered_map<std::string, TScriptClass>& Classes() {
  static std::unordered_map<std::string, TScriptClass> classes;
  return classes;
}

/// What the slots point to, released after the call.
struct TSlotTemporaries {
  std::vector<std::unique_ptr<TQelObjRef>> handles;
  std::vector<std::unique_ptr<std::string>> texts;
  std::vector<std::unique_ptr<wxFileName>> paths;
  std::vector<std::unique_ptr<TPoint>> points;

  // Each value has its own heap allocation, so its address in a slot stays valid when the list
  // grows.
  template <class T>
  uint64_t Keep(std::vector<std::unique_ptr<T>>& list, std::unique_ptr<T> value) {
    list.push_back(std::move(value));
    return reinterpret_cast<uintptr_t>(list.back().get());
  }
};

// Copies the bit pattern instead of converting the number: on a little-endian machine 1.0f becomes
// 0x3F800000. The bytes a smaller type leaves over stay zero; T may have at most 8 bytes.
template <class T>
uint64_t Bits(T value) {
  uint64_t slot = 0;
  std::memcpy(&slot, &value, sizeof value);
  return slot;
}

std::string Text(const rapidjson::Value& value) {
  return value.IsString() ? std::string(value.GetString(), value.GetStringLength()) : std::string();
}

uint64_t ReadSlot(const TScriptParameter& parameter, const rapidjson::Value& value, const TQelObjList& links,
                  TSlotTemporaries& temporaries) {
  switch (parameter.kind) {
    case kScriptBool:
      return value.IsTrue() ? 1 : 0;
    case kScriptInt:
    case kScriptChar:
    case kScriptLong:
    case kScriptEnum:
    case kScriptByte:
      // Widened through a signed type, so that -1 fills all 64 bits and reads as -1 at either
      // width.
      return static_cast<uint64_t>(static_cast<int64_t>(JsonIntegerToInt(value)));
    case kScriptFloat:
      return Bits(JsonNumberToFloat(value));
    case kScriptDouble:
      return Bits(value.IsNumber() ? value.GetDouble() : 0.0);
    case kScriptString:
      return temporaries.Keep(temporaries.texts, std::make_unique<std::string>(Text(value)));
    case kScriptClassObject:
      // Classes of scripts only get a null pointer here, whereas an engine class gets a pointer to
      // a reference.
      if (parameter.tableId < 0) return 0;
      return temporaries.Keep(temporaries.handles,
                              std::make_unique<TQelObjRef>(GetComponentLink(links, JsonIntegerToInt(value))));
    case kScriptStruct:
      if (parameter.structName == kScriptPoint)
        return temporaries.Keep(temporaries.points, std::make_unique<TPoint>(ReadJsonPoint(value)));
      if (parameter.structName == kScriptPath)
        return temporaries.Keep(temporaries.paths, std::make_unique<wxFileName>(FromUTF8(Text(value))));
      return 0;
    default:
      return 0;
  }
}

}  // namespace

void RegisterScriptClass(const std::string& name, TScriptClass scriptClass) { Classes()[name] = std::move(scriptClass); }

void ClearScriptClasses() { Classes().clear(); }

void* CreateScriptComponent(const TQelObjRef& owner, const TQuenvalineObject& component, EntityId entity) {
  TComponentDescription description;
  if (!description.Parse(GetComponentText(component))) return nullptr;
  if (component.GetInt(fComponentType) != kBehaviourComponent) return nullptr;
  const rapidjson::Value* className = description.Find("sh");
  if (!className || !className->IsString()) return nullptr;
  const auto found = Classes().find(Text(*className));
  if (found == Classes().end() || !found->second.constructor) return nullptr;
  // This refers into the registry itself, so the constructor must not clear the registry or
  // replace this entry while it runs.
  const TScriptClass& scriptClass = found->second;
  const std::vector<TScriptParameter>& parameters = scriptClass.parameters;
  // Counts the leading slots filled by hand. With an entity it is 2, so the class needs at least
  // three parameters: instance, owner and entity.
  const size_t given = entity == kNoEntity ? 1 : 2;
  // The owner and the entity always take the first slots; a class without room for them
  // would have them written past its arguments.
  if (parameters.size() < given + 1) {
    if (gLogLevel >= kLogWarning)
      LogMessage(kLogWarning, L"Script class '%s' of a component of '%s' takes no %s parameter", FromUTF8(found->first).c_str(),
                 owner.GetNamePath(3).c_str(), given == 1 ? L"owner" : L"owner and entity");
    return nullptr;
  }
  TSlotTemporaries temporaries;
  // Slot i belongs to parameter i + 1, because the instance has no slot of its own.
  std::vector<uint64_t> slots(parameters.size() - 1, 0);
  slots[0] = temporaries.Keep(temporaries.handles, std::make_unique<TQelObjRef>(owner));
  if (entity != kNoEntity) slots[1] = static_cast<uint64_t>(static_cast<int64_t>(entity));
  const TQelObjList links = GetComponentLinks(component);
  // A JSON null that stands in for parameters the text does not name: a bool becomes 0, a double
  // 0.0 and a string a pointer to an empty text, not a null pointer.
  const rapidjson::Value missing;
  for (size_t slot = given; slot < slots.size(); ++slot) {
    const TScriptParameter& parameter = parameters[slot + 1];
    const rapidjson::Value* value = description.Find(parameter.name.c_str());
    slots[slot] = ReadSlot(parameter, value ? *value : missing, links, temporaries);
  }
  return scriptClass.constructor(slots);
}
