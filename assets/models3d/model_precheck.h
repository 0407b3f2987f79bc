// What is refused before a model file reaches Assimp: the readers trust what a file declares,
// so a file that lies, nests without end or is vast crashes or freezes the import.
#pragma once

#include <cstddef>
#include <string>

/// The most faces or vertices a model may declare.
constexpr size_t kMaxModelPrimitives = 262144;
/// The deepest nesting of elements in an XML model (Collada and the like).
constexpr int kMaxModelXmlDepth = 256;

/// Why the file is refused, or empty. Counts what OBJ and PLY files declare, the PLY body
/// against its header, and the depth of XML elements.
std::string RefuseBeforeImport(const char* data, size_t size);
