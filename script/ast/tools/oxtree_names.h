// oxtree dump --resolved: what each name, member access and call of a stream was bound to.
#pragma once

#include "script/ast/tree_io.h"

#include <string>

/// One line per checked name, access and call, in walk order: "LINE TEXT -> BINDING"; then
/// the reports as oxtree check prints them.
bool DumpResolvedNames(TreeStream& stream, std::string& out, std::string& error);
