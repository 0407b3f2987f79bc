// Script components: instances of script classes made from behaviour components, their
// constructor arguments read from the component's text by parameter name. The class registry
// holds what the script language compiled; native classes stand in until it is there.
#pragma once

#include "data/qelobjref.h"
#include "ecs/entity_id.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

/// The kinds of constructor parameters that receive a value from the text.
enum TScriptTypeKind : int32_t {
  kScriptBool = 4,
  kScriptInt = 5,
  kScriptChar = 6,
  kScriptFloat = 7,
  kScriptDouble = 8,
  kScriptLong = 9,
  kScriptEnum = 10,
  kScriptString = 11,
  kScriptClassObject = 12,
  kScriptStruct = 13,
  kScriptByte = 22,
};
/// Type names of the structs that receive a value.
enum TScriptStructName : int32_t { kScriptPoint = 9, kScriptPath = 20 };

struct TScriptParameter {
  std::string name;
  int32_t kind = 0;
  /// Class objects: the data table an engine class is bound to; -2 for classes of scripts only.
  int32_t tableId = -2;
  /// Structs: which one.
  int32_t structName = 0;
};

/// One 64-bit slot per parameter after the first. Slot 0 holds a TQelObjRef* of the owner,
/// slot 1 the entity when there is one; texts are std::string*, class objects TQelObjRef*,
/// points TPoint*, paths wxFileName*, all valid during the call only. Null: no instance.
using TScriptConstructor = std::function<void*(const std::vector<uint64_t>& slots)>;

struct TScriptClass {
  /// The first entry stands for the instance and receives no slot.
  std::vector<TScriptParameter> parameters;
  /// Empty while the class is not compiled.
  TScriptConstructor constructor;
};

/// Registers (or replaces) a class under its name.
void RegisterScriptClass(const std::string& name, TScriptClass scriptClass);
void ClearScriptClasses();

/// The instance of the class that a behaviour component (type 8) names in "sh", or null: for
/// another type, a text that is no JSON, an unknown or uncompiled class, or a constructor
/// without room for the owner (and the entity, unless it is kNoEntity), which is logged.
void* CreateScriptComponent(const TQelObjRef& owner, const TQuenvalineObject& component, EntityId entity);
