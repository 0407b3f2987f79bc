// Strings, counted references and native structs inside script struct values.
#include "script/runtime/struct_parts.h"

#include "script/ast/box_info.h"
#include "script/ast/class_def.h"
#include "script/ast/definition_nodes.h"
#include "script/runtime/script_objects.h"

#include <cstring>

namespace {

// Fields are packed: a reference may sit at any offset.
void* LoadReference(const uint8_t* at) {
  // The bytes are copied out because dereferencing a pointer at an unaligned address is undefined
  // behaviour.
  void* reference;
  std::memcpy(&reference, at, sizeof reference);
  return reference;
}

void StoreReference(uint8_t* at, void* reference) { std::memcpy(at, &reference, sizeof reference); }

/// Native structs, and any struct given its own routines, are handled by those.
bool HasOwnRoutines(const ClassDef& definition) {
  return definition.isNative || definition.cleanUpFn || definition.assignFn || definition.cloneFn;
}

// Walks the instance fields in declaration order and recurses into nested script structs, with
// base as the start of the nested value: a string at 8 in a struct at 16 is listed at 24. A false
// return can leave earlier parts in the list, which FindStructParts clears.
bool AddParts(const ClassDef& definition, uint64_t base, std::vector<StructPart>& parts) {
  if (!definition.isStruct || HasOwnRoutines(definition)) return false;
  for (const NodePtr& node : definition.fields) {
    if (!node || node->kind != kVariableDefNode) continue;
    const auto& field = static_cast<const VariableDef&>(*node);
    if (field.isStatic || !field.type) continue;
    const bpType& type = *field.type;
    StructPart part;
    part.offset = base + static_cast<uint64_t>(field.offset);
    part.size = static_cast<uint64_t>(FieldSize(type));
    // One reference field or closure makes the whole struct unknown. The test precedes the kind
    // tests so that a reference to a string is not listed as a string.
    if (type.isRef || type.kind == kClosureKind) return false;
    if (type.kind == kStringKind) {
      part.kind = StructPart::kText;
    } else if (type.kind == kClassKind || type.kind == kArrayKind) {
      part.kind = field.referenceMode == 2 ? StructPart::kWeak : StructPart::kStrong;
    } else if (type.kind == kStructKind && type.definition && !type.definition->plainBytes) {
      const ClassDef& inner = *type.definition;
      if (!HasOwnRoutines(inner)) {
        if (!AddParts(inner, part.offset, parts)) return false;
        continue;
      }
      // A nested struct with neither routine is left to the plain byte copy.
      if (!inner.cleanUpFn && !inner.assignFn) continue;
      part.kind = StructPart::kNative;
      part.destroy = reinterpret_cast<void (*)(void*)>(inner.cleanUpFn);
      part.assign = reinterpret_cast<void (*)(void*, const void*)>(inner.assignFn);
    } else {
      continue;
    }
    parts.push_back(part);
  }
  return true;
}

}  // namespace

bool FindStructParts(const ClassDef& definition, std::vector<StructPart>& parts) {
  parts.clear();
  if (AddParts(definition, 0, parts)) return true;
  parts.clear();
  return false;
}

bool HoldsStructParts(const ClassDef& definition) {
  if (definition.plainBytes || definition.isNative) return false;
  std::vector<StructPart> parts;
  // Unknown parts count as held, so such a struct is not reported as plain bytes.
  return !FindStructParts(definition, parts) || !parts.empty();
}

// References stay in their slots after the release, so a second call on the same value would
// release them again.
void DestroyStructParts(uint8_t* value, const std::vector<StructPart>& parts) {
  const StringRoutines& strings = ScriptStringRoutines();
  for (const StructPart& part : parts) {
    uint8_t* at = value + part.offset;
    switch (part.kind) {
      case StructPart::kText: strings.cleanUp(at); break;
      case StructPart::kStrong: StructDeref(LoadReference(at)); break;
      case StructPart::kWeak: StructWeakDeref(LoadReference(at)); break;
      case StructPart::kNative:
        if (part.destroy) part.destroy(at);
        break;
    }
  }
}

void AssignStructParts(uint8_t* to, const uint8_t* from, uint64_t size, const std::vector<StructPart>& parts) {
  const StringRoutines& strings = ScriptStringRoutines();
  uint64_t copied = 0;
  for (const StructPart& part : parts) {
    // With one strong reference at offset 8 of a 24-byte value, bytes 0-7 move here, copied
    // becomes 16 and the last line moves bytes 16-23. Offsets must rise without overlap, or this
    // unsigned difference wraps.
    std::memmove(to + copied, from + copied, part.offset - copied);
    uint8_t* target = to + part.offset;
    const uint8_t* source = from + part.offset;
    switch (part.kind) {
      case StructPart::kText: strings.assign(target, source); break;
      case StructPart::kStrong:
      case StructPart::kWeak: {
        void* const taken = LoadReference(source);
        void* const released = LoadReference(target);
        const bool weak = part.kind == StructPart::kWeak;
        // Counting the new reference before releasing the old one keeps the object alive when a
        // value is assigned to itself. The slot is also rewritten before the release, so a
        // destructor started by it finds the new reference there.
        if (weak) StructWeakIncref(taken);
        else StructIncref(taken);
        StoreReference(target, taken);
        if (weak) StructWeakDeref(released);
        else StructDeref(released);
        break;
      }
      case StructPart::kNative:
        if (part.assign) part.assign(target, source);
        else std::memmove(target, source, part.size);
        break;
    }
    copied = part.offset + part.size;
  }
  if (size > copied) std::memmove(to + copied, from + copied, size - copied);
}
