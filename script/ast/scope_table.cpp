// The bucket of a scope-table name.
#include "script/ast/scope_table.h"

#include "base/stringarray.h"

uint32_t ScopeBucket(const std::string& name) { return HashString(name); }
