// Type resolution helpers shared by the checks: template substitution and class binding.
#pragma once

#include "script/ast/bp_type.h"

#include <string>
#include <vector>

/// The type with every class or struct named by names[i] replaced by arguments[i]; the copy
/// has no definitions and is resolved again where it is used.
bpType SubstituteType(const bpType& type, const std::vector<std::string>& names,
                      const std::vector<bpType>& arguments);
/// Binds a found class: a struct class makes the type a struct, a native-pointer class a pointer.
void BindClass(bpType& type, ClassDef* definition);
