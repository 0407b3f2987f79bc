// The type values behind the table's type codes.
#pragma once

#include "script/ast/bp_type.h"
#include "script/builtins/native_descriptors.h"

#include <vector>

/// Builds the kTypeCodeCount values in code order, interning their names on first use; again
/// after the type-name table was reset.
void BuildTypeCodeTable();
/// Built on first use.
const std::vector<bpType>& TypeCodeTable();
const bpType& TypeOfCode(TypeCode code);
/// The code's source text ("ref string", "Func<Regex,void>").
std::string TypeCodeText(TypeCode code);
