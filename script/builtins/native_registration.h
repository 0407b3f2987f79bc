// Turns the descriptor table into the definitions the front end resolves: the basic kind
// names, the enums and one class per type with its methods, properties and fields.
#pragma once

#include "script/builtins/native_descriptors.h"

#include <span>
#include <string>
#include <vector>

class ClassDef;
class VariablesStack;

/// Registers the whole table and resolves its classes and the shared type values. A later
/// registration of a name replaces the earlier one in its table; what was registered lives
/// until ReleaseNativeTypes. Returns the refusals (see RegisterNativeTypeRecords).
std::vector<std::string> RegisterNativeTypes();
/// Registers these type records and resolves their classes. A method whose routine word is no
/// address, MIR instruction code or pseudo-operation is refused: it becomes no definition, and
/// a line naming type and member is logged and returned.
std::vector<std::string> RegisterNativeTypeRecords(std::span<const NativeTypeRecord> records);
/// The kind names, the enums and the type records entered into the tables, nothing resolved:
/// the engine binding adds its classes first. Returns the refusals.
std::vector<std::string> EnterNativeTypes();
/// The native class's destructor: entry ends an object's payload in place (the release frees
/// the block).
void SetObjectDestructor(ClassDef& owner, void* entry);
/// The shared type values bound to the classes that hold their members.
void ResolveSharedTypes(VariablesStack& context);
/// Unbinds the shared type values and deletes every class and enum registered here.
void ReleaseNativeTypes();
