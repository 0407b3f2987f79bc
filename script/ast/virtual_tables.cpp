// Virtual slots, override checks, interface tables, the slot list and the run-time records.
#include "script/ast/class_def.h"
#include "script/ast/class_records.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/expression_nodes.h"
#include "script/ast/type_checks.h"
#include "script/ast/variables_stack.h"

#include <new>

namespace {

FunctionDef* AsFunction(INode* node) {
  return node && node->kind == kFunctionDefNode ? static_cast<FunctionDef*>(node) : nullptr;
}

FunctionDef* AsFunction(const NodePtr& node) { return AsFunction(node.get()); }

/// The slot of the hook an abstract base declares and the method implements; -1 for none.
int32_t DeclaredHookSlot(INode* member) {
  return member && member->kind == kIFunctionDefNode ? static_cast<IFunctionDef*>(member)->slot : -1;
}

/// The base's member of the name, an overload set narrowed to the member the type overrides.
INode* BaseMember(const ClassDef& definition, const std::string& name, const bpType& type) {
  // The search starts at the base, so the class's own member of the same name can't be found as
  // its own override.
  INode* entry = FindMember(definition.baseClass, name);
  if (entry && entry->kind == kOverloadNode) return OverloadNode::FindOverride(static_cast<OverloadNode&>(*entry), type);
  return entry;
}

template <class Record>
Record* OwnedRecord(ClassDef& owner, size_t count = 1) {
  // The owner keeps the block, so the records live as long as its ownedBlocks entry. It is
  // released as plain bytes without running Record destructors, so a Record must not own anything
  // itself.
  auto block = std::make_unique<uint8_t[]>(sizeof(Record) * count);
  auto* records = reinterpret_cast<Record*>(block.get());
  // Value-initialises each record: a void* entry starts as null.
  for (size_t i = 0; i < count; ++i) new (records + i) Record();
  owner.ownedBlocks.push_back(std::move(block));
  return records;
}

/// A table of the given number of code entries after its reserved one, addressed at entry 0.
void** OwnedTable(ClassDef& owner, size_t entries) {
  // The extra entry in front is reached as table[-1] and holds the ClassHeader. With 3 entries, 4
  // pointers are allocated and the returned address is that of the second.
  void** table = OwnedRecord<void*>(owner, entries + 1);
  owner.vtables.push_back(table + 1);
  return table + 1;
}

}  // namespace

void ClassDef::PrepareMembers(VariablesStack& context) {
  if (nativeTableProvider) {
    void* block = nativeTableProvider(*this, context);
    if (block) {
      // The block's first word points to the native table, whose entry -1 is the class header. The
      // block is this method's to free; the table it points to is not.
      void** table = *static_cast<void***>(block);
      if (table) {
        classHeaders.push_back(static_cast<ClassHeader*>(table[-1]));
        // Methods are matched to native entries purely by position, starting after entry 0. Nodes
        // that are no functions take no number, so three functions get slots 1, 2 and 3 and
        // slotCount becomes 4. Reordering the methods would bind them to the wrong code.
        int32_t index = 1;
        for (NodePtr& node : methods) {
          FunctionDef* method = AsFunction(node);
          if (!method) continue;
          method->nativeEntry = table[index];
          method->vtableSlot = index++;
        }
        slotCount = index;
      }
      delete[] static_cast<void**>(block);
    }
  }
  DeclareMembers(context, members);
}

// Gives new virtual members fresh slots and overriding ones the slot of the base member. Methods
// are numbered before properties, in list order; BuildVirtualTable appends in the same order, and
// the two must stay alike for a slot to index its own function.
void ClassDef::NumberVirtualSlots() {
  for (NodePtr& node : methods) {
    FunctionDef* method = AsFunction(node);
    if (!method) continue;
    method->ownerClass = this;
    if (nativeTableProvider && method->vtableSlot > 0) continue;  // bound to the native table
    if (baseClass) {
      INode* member = BaseMember(*this, method->name, method->functionType);
      FunctionDef* overridden = AsFunction(member);
      if (overridden && overridden->isVirtual && !method->isVirtual && method->isOverride)
        method->vtableSlot = overridden->vtableSlot;
      // A hook declared by an abstract base is an IFunctionDef rather than a FunctionDef, so the
      // test above misses it and its slot is taken here.
      if (const int32_t hook = DeclaredHookSlot(member); hook >= 0 && !method->isVirtual && method->isOverride)
        method->vtableSlot = hook;
    }
    if (method->isVirtual) method->vtableSlot = slotCount++;
  }
  for (NodePtr& node : properties) {
    if (!node || node->kind != kFieldDefNode) continue;
    auto& property = static_cast<FieldDef&>(*node);
    if (baseClass) {
      INode* entry = FindMember(baseClass, property.name);
      if (entry && entry->kind == kFieldDefNode) {
        const auto& overridden = static_cast<const FieldDef&>(*entry);
        if (overridden.isVirtual && !property.isVirtual && property.isOverride) property.vtableSlot = overridden.vtableSlot;
      }
    }
    if (property.isVirtual) {
      property.vtableSlot = slotCount;
      // A virtual property takes a pair, getter first: at slotCount 5 the getter is 5, the setter
      // 6, and the next property starts at 7.
      slotCount += 2;
    }
  }
}

// Reports misuse of virtual and override, and sets the slot again when the method is a proper
// override. A method that shares its name with a non-virtual base member and isn't marked as
// override passes without a report.
void ClassDef::CheckOverride(FunctionDef& method, VariablesStack& context) {
  if (!baseClass) return;
  INode* member = BaseMember(*this, method.name, method.functionType);
  FunctionDef* overridden = AsFunction(member);
  if (const int32_t hook = DeclaredHookSlot(member); hook >= 0) {
    if (method.isVirtual) context.AddError("cannot be virtual, superclass already has a virtual function", &method);
    else if (!method.isOverride) context.AddError("override is missing", &method);
    else method.vtableSlot = hook;
  } else if (overridden && overridden->isVirtual) {
    if (method.isVirtual) context.AddError("cannot be virtual, superclass already has a virtual function", &method);
    else if (!method.isOverride) context.AddError("override is missing", &method);
    else method.vtableSlot = overridden->vtableSlot;
  } else if (method.isOverride) {
    context.AddError("no function found to override", &method);
  }
}

void ClassDef::BindInterfaces(VariablesStack& context) {
  for (size_t k = 0; k < interfaces.size() && k < interfaceTables.size(); ++k) {
    const ClassDef& implemented = *interfaces[k];
    // Table k belongs to interface k and is indexed by the slot of the interface's method, not by
    // its position in the list.
    std::vector<FunctionDef*>& table = interfaceTables[k];
    for (const NodePtr& node : implemented.interfaceMethods) {
      if (!node || node->kind != kIFunctionDefNode) continue;
      const auto& wanted = static_cast<const IFunctionDef&>(*node);
      INode* member = FindMember(this, wanted.name);
      FunctionDef* found = nullptr;
      if (FunctionDef* function = AsFunction(member);
          function && SameSignatureIgnoringThis(function->functionType, wanted.functionType))
        found = function;
      else if (member && member->kind == kOverloadNode)
        found = OverloadNode::FindOverride(static_cast<OverloadNode&>(*member), wanted.functionType);
      if (!found) {
        context.AddError(FormatTypeMessage("needs to override %s from %s", wanted.name, implemented.Name()), this);
        // Goes on with the next method, so one run reports each one that is missing.
        continue;
      }
      if (wanted.slot >= 0 && static_cast<size_t>(wanted.slot) < table.size()) table[static_cast<size_t>(wanted.slot)] = found;
    }
  }
}

void ClassDef::BuildVirtualTable(std::vector<FunctionDef*>& list) const {
  // The base fills the list first, so inherited functions keep their slots and this class only
  // replaces or appends. A root class starts with two null entries, of which entry 0 is for the
  // destructor.
  if (baseClass) baseClass->BuildVirtualTable(list);
  else if (list.empty()) list.assign(2, nullptr);
  list[0] = AsFunction(destructor);
  auto store = [&list](int32_t slot, FunctionDef* function) {
    if (slot < 0) return;
    if (static_cast<size_t>(slot) >= list.size()) list.resize(static_cast<size_t>(slot) + 1, nullptr);
    list[static_cast<size_t>(slot)] = function;
  };
  for (const NodePtr& node : methods) {
    FunctionDef* method = AsFunction(node);
    if (!method) continue;
    // Appending relies on the list being as long as the slot number given: after 5 entries, the
    // method with slot 5 lands at index 5.
    if (method->isVirtual) list.push_back(method);
    else if (method->isOverride) store(method->vtableSlot, method);
  }
  for (const NodePtr& node : properties) {
    if (!node || node->kind != kFieldDefNode) continue;
    const auto& property = static_cast<const FieldDef&>(*node);
    if (property.isOverride && property.vtableSlot != -1) {
      // Getter and setter are stored separately, so overriding just one leaves the base's function
      // in the other slot.
      if (FunctionDef* getter = property.Getter()) store(property.vtableSlot, getter);
      if (FunctionDef* setter = property.Setter()) store(property.vtableSlot + 1, setter);
    }
    if (property.isVirtual) {
      list.push_back(property.Getter());
      // Pushed even when null, since the pair must fill both slots that NumberVirtualSlots
      // reserved.
      list.push_back(property.Setter());
    }
  }
}

void ClassDef::MakeResolvedRecords() {
  // Headers exist already when PrepareMembers read them from a native table; the class then shares
  // that table's ClassInfo instead of getting its own.
  if (!classHeaders.empty()) {
    classInfo = classHeaders.front() ? classHeaders.front()->info : nullptr;
    hierarchy = OwnedRecord<ClassHierarchy>(*this);
    return;
  }
  if (classInfo || isStruct) return;
  classInfo = OwnedRecord<ClassInfo>(*this);
  classInfo->name = Name().c_str();
  hierarchy = OwnedRecord<ClassHierarchy>(*this);
  if (!isNative) return;
  FunctionDef* destroy = AsFunction(destructor);
  if (!destroy && baseClass) destroy = AsFunction(baseClass->destructor);
  virtualFunctions.clear();
  if (destroy) virtualFunctions.push_back(destroy);
  // A native class without a provided table gets one holding at most its destructor, or that of
  // its direct base.
  void** table = OwnedTable(*this, virtualFunctions.size());
  if (destroy) table[0] = destroy->nativeEntry;
  classInfo->mainTable = table;
  BuildRuntimeRecords();
  // Can be set only now, because BuildRuntimeRecords makes the header.
  table[-1] = classHeaders.empty() ? nullptr : classHeaders.front();
}

void ClassDef::BuildRuntimeRecords() {
  // Existing headers mean the records are built, so repeated calls add nothing.
  if (!classHeaders.empty() || isStruct) return;
  if (!classInfo) {
    classInfo = OwnedRecord<ClassInfo>(*this);
    classInfo->name = Name().c_str();
  }
  if (!hierarchy) hierarchy = OwnedRecord<ClassHierarchy>(*this);
  auto header = [this](int64_t offset, int64_t index) {
    ClassHeader* made = OwnedRecord<ClassHeader>(*this);
    made->offset = offset;
    made->index = index;
    made->info = classInfo;
    made->hierarchy = hierarchy;
    made->definition = this;
    classHeaders.push_back(made);
  };
  // The header of the class itself must come first: AllocateVirtualTables pairs headers with
  // tables by position, main table first, then one per interface.
  header(0, 0);
  std::vector<ClassDef*> chain;
  // The depth limit also ends the walk if the base links should form a loop.
  for (ClassDef* each = this; each && chain.size() <= static_cast<size_t>(kMaxBaseDepth); each = each->baseClass)
    chain.push_back(each);
  // One entry per class in the chain, this class first, then one per interface: a class with two
  // ancestors and one interface has 4, the interface at index 3.
  const size_t count = chain.size() + interfaces.size();
  hierarchy->attribute = 1;
  hierarchy->count = count;
  HierarchyEntry** entries = OwnedRecord<HierarchyEntry*>(*this, count > 0 ? count : 1);
  hierarchy->entries = OwnedRecord<HierarchyEntry**>(*this);
  *hierarchy->entries = entries;
  size_t at = 0;
  for (ClassDef* each : chain) {
    // The entry needs the base's ClassInfo, so it is built on demand. This class has its own by
    // now and doesn't recurse into itself.
    if (!each->classInfo) each->BuildRuntimeRecords();
    HierarchyEntry* entry = OwnedRecord<HierarchyEntry>(*this);
    entry->info = each->classInfo;
    entry->subtreeCount = 1;
    entries[at++] = entry;
  }
  for (size_t i = 0; i < interfaces.size(); ++i) {
    ClassDef& implemented = *interfaces[i];
    if (!implemented.classInfo) {
      // Owned by the interface, not by this class, since other implementing classes point to the
      // same record.
      implemented.classInfo = OwnedRecord<ClassInfo>(implemented);
      implemented.classInfo->name = implemented.Name().c_str();
    }
    const int32_t offset = i < interfaceOffsets.size() ? interfaceOffsets[i] : 0;
    HierarchyEntry* entry = OwnedRecord<HierarchyEntry>(*this);
    entry->info = implemented.classInfo;
    entry->offset = offset;
    entries[at++] = entry;
    header(offset, static_cast<int64_t>(i) + 1);
  }
}

void ClassDef::AllocateVirtualTables() {
  // A class that has its tables is skipped, so calling this again is harmless.
  if (isStruct || isNative || !templateParams.empty() || !vtables.empty()) return;
  void** main = OwnedTable(*this, virtualFunctions.size());
  for (const std::vector<FunctionDef*>& table : interfaceTables) OwnedTable(*this, table.size());
  // Read before BuildRuntimeRecords, which fills classHeaders. With headers from earlier,
  // mainTable is left as it was.
  const bool hadHeaders = !classHeaders.empty();
  BuildRuntimeRecords();
  if (!hadHeaders && classInfo) classInfo->mainTable = main;
  for (size_t i = 0; i < vtables.size() && i < classHeaders.size(); ++i) vtables[i][-1] = classHeaders[i];
}
