// The binding's own tables and building blocks: the run-time class tables of data-object
// handles, the link targets of the game's link fields, enum entries and native properties.
#pragma once

#include "script/ast/bp_type.h"
#include "script/ast/node.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

class EnumDef;
class FieldDef;

/// Entry t + 1 for table t; entry 0 the game (and every handle on no object).
inline constexpr int32_t kQelObjTableSlots = 45;
using TQelObjTables = std::array<void**, kQelObjTableSlots>;
/// The virtual tables of the per-table classes, filled by the registration.
TQelObjTables& QelObjClassVtables();
/// The virtual tables of the per-table classes' arrays; entry 0 is never filled.
TQelObjTables& QelObjArrayVtables();

/// The value of the first entry with exactly these bytes; -1 when there is none.
int32_t EnumValueOf(const EnumDef& definition, std::string_view name);
/// A new entry at the end: the name, the value and an IntNode holding it.
void AppendEnumEntry(EnumDef& definition, const std::string& name, int32_t value);

/// A native property: no storage of its own, read-only exactly when it has no setter.
Owned<FieldDef> MakeNativeProperty(const std::string& name, const bpType& type, void* getter, void* setter,
                                   uint8_t classMember);

/// The plural name of the table a link field of the game points to, or null when the field's
/// name is not among the known links.
const char* LinkTargetTableName(std::string_view fieldXmlName);
