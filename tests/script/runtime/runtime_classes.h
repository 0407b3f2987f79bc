// Script classes for the run-time tests, made without a check run: a class with its base and
// interfaces laid out (16-byte header, fields, then one table pointer per interface), its
// tables and records, and objects of it whose destructor counts its calls.
#pragma once

#include "script/ast/class_def.h"
#include "script/ast/class_records.h"
#include "script/ast/type_names.h"
#include "script/runtime/arrays.h"
#include "script/runtime/script_objects.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

class RuntimeClasses {
public:
  /// A class of the base (none: a root) with its own interfaces after fieldBytes of fields.
  ClassDef& Class(const std::string& name, ClassDef* base, const std::vector<ClassDef*>& own = {},
                  int32_t fieldBytes = 8) {
    ClassDef& made = Made(name);
    made.baseClass = base;
    int32_t offset = (base ? base->instanceSize : 16) + fieldBytes;
    if (base) {
      made.interfaces = base->interfaces;
      made.interfaceOffsets = base->interfaceOffsets;
      made.interfaceTables = base->interfaceTables;
    }
    for (ClassDef* each : own) {
      made.interfaces.push_back(each);
      made.interfaceOffsets.push_back(offset);
      made.interfaceTables.emplace_back(2, nullptr);
      offset += 8;
    }
    made.instanceSize = offset;
    made.virtualFunctions.assign(2, nullptr);
    made.AllocateVirtualTables();
    made.vtables[0][0] = reinterpret_cast<void*>(destructor_);
    for (size_t i = 1; i < made.vtables.size(); ++i) made.vtables[i][0] = reinterpret_cast<void*>(destructor_);
    return made;
  }
  ClassDef& Interface(const std::string& name) {
    ClassDef& made = Made(name);
    made.isInterface = 1;
    made.classInfo = new ClassInfo();
    infos_.emplace_back(made.classInfo);
    made.classInfo->name = made.Name().c_str();
    return made;
  }
  /// An array class of the element type; elements of structs need the struct's class.
  ClassDef& ArrayClass(const bpType& element, int32_t elementSize) {
    ClassDef& made = Made(element.ToString() + "[]");
    made.isArray = 1;
    made.elementType = element;
    made.elementSize = elementSize;
    made.virtualFunctions.assign(2, nullptr);
    made.AllocateVirtualTables();
    made.vtables[0][0] = reinterpret_cast<void*>(&ArrayRelease);
    return made;
  }
  /// One object with every table pointer written and one strong reference.
  static ScriptObject* New(const ClassDef& definition) {
    auto* object = static_cast<ScriptObject*>(ScriptAllocate(static_cast<uint64_t>(definition.instanceSize)));
    std::memset(static_cast<void*>(object), 0, static_cast<size_t>(definition.instanceSize));
    object->vtable = definition.vtables[0];
    object->count = 1;
    for (size_t i = 0; i < definition.interfaceOffsets.size(); ++i)
      *reinterpret_cast<void***>(reinterpret_cast<uint8_t*>(object) + definition.interfaceOffsets[i]) =
          definition.vtables[i + 1];
    return object;
  }
  static void* SubObject(ScriptObject* object, const ClassDef& definition, size_t interfaceIndex) {
    return reinterpret_cast<uint8_t*>(object) + definition.interfaceOffsets[interfaceIndex];
  }
  void SetDestructor(void (*destructor)(void*)) { destructor_ = destructor; }

private:
  ClassDef& Made(const std::string& name) {
    auto made = MakeNode<ClassDef>();
    made->nameId = InternTypeName(name);
    classes_.push_back(std::move(made));
    return *classes_.back();
  }
  static void NoDestructor(void*) {}
  void (*destructor_)(void*) = &NoDestructor;
  std::vector<Owned<ClassDef>> classes_;
  std::vector<std::unique_ptr<ClassInfo>> infos_;
};
