// oxtree resolve and layout: what a check run made of a stream's classes.
#pragma once

#include "script/ast/check_run.h"
#include "script/ast/tree_io.h"

#include <string>

/// The phase steps, every class of the program and every class the run made (key, table,
/// base, interfaces, constructor and method signatures), the enums with their values, then
/// the reports as oxtree check prints them.
bool ResolveTreeStream(TreeStream& stream, ERunOrigin origin, std::string& out, std::string& error);
/// Per class of the program: its size (and ComputeSize), interface pointers, fields and
/// static fields with their offsets and sizes; then the reports.
bool LayoutTreeStream(TreeStream& stream, std::string& out, std::string& error);
/// Per class of the program: its slot list, its interface tables and its hierarchy; per
/// interface its methods' slots; then the reports.
bool VirtualTablesOfStream(TreeStream& stream, std::string& out, std::string& error);
