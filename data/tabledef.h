// A table's declaration: its fields as constant records and the callbacks its group keeps.
#pragma once

#include <cstdint>
#include <span>

#include "data/typegroup.h"

/// One field as the schema declares it. Ranges are half-open from..to, -1 an open bound;
/// range 1 holds project-file versions, range 2 savegame versions.
struct TFieldDecl {
  int32_t id;         // the field's XML name id
  int32_t type;       // TFieldType
  int32_t linkTable;  // for links the table they name; -2 any table or not a link
  int32_t kind;       // 0 project files, 1 savegames, 2 both
  int32_t from1, to1;
  int32_t from2, to2;
};

struct TTableDef {
  std::span<const TFieldDecl> fields;  // in declaration order, which is the layout order
  TObjectCallback create = nullptr;
  TObjectCallback second = nullptr;
  TNameCallback name = nullptr;
};

/// Starts group afresh for the two versions, adds every declared field that either version
/// holds, then installs the callbacks.
void DefineTableFields(TTypeGroup& group, const TTableDef& def, int32_t loadedVersion,
                       int32_t currentVersion);
