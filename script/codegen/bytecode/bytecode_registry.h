// The assembled code of each function definition and function literal, for the linker and
// for the trampolines that native callers reach script overrides through.
#pragma once

class INode;

void RegisterBytecode(const INode* definition, void* code);
/// Null for a definition without bytecode.
void* BytecodeOf(const INode* definition);
/// Forgets every entry (a new compile run over freed trees, and tests).
void ClearBytecodeRegistry();
