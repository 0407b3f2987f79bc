// Field helpers shared by the records of every node class (internal to script/ast).
#pragma once

#include "script/ast/tree_dump.h"
#include "script/ast/tree_io.h"
#include "script/ast/type_names.h"

#include <string>
#include <vector>

/// Resizes a list to a count just read; writers leave their list alone.
template <class Io, class List>
void ResizeForRead(List& list, size_t count) {
  if constexpr (!Io::kWriting) list.resize(count);
}

/// A count byte and that many nodes, each possibly absent; what the stored form leaves out
/// is neither written nor counted.
template <class Io, class List>
void NodeListField(Io& io, const char* name, List& list) {
  if constexpr (Io::kWriting) {
    size_t count = 0;
    for (const auto& node : list) count += !node || node->IsStored();
    io.BeginList(name, count, kByteCount, 1);
    for (const auto& node : list)
      if (!node || node->IsStored()) io.Node("item", node);
  } else {
    size_t count = 0;
    io.BeginList(name, count, kByteCount, 1);
    list.resize(count);
    for (auto& node : list) io.Node("item", node);
  }
  io.EndList();
}

/// A count byte and that many texts.
template <class Io, class List>
void StringListField(Io& io, const char* name, List& list) {
  size_t count = list.size();
  io.BeginList(name, count, kByteCount, 4);
  ResizeForRead<Io>(list, count);
  for (auto& text : list) io.String("item", text);
  io.EndList();
}

/// A type-name id stored as its text; readers intern it.
template <class Io, class Id>
void NameIdField(Io& io, const char* name, Id& id) {
  if constexpr (Io::kWriting) {
    io.String(name, TypeNameById(id));
  } else {
    std::string text;
    io.String(name, text);
    id = io.Intern(text);
  }
}

/// Defines the four record operations of a class through its Record template.
#define OX_RECORD_IMPL(Class)                                               \
  void Class::Serialize(TreeWriter& writer) const { Record(*this, writer); } \
  void Class::Deserialize(TreeReader& reader) { Record(*this, reader); }     \
  void Class::Dump(TreeDumper& dumper) const { Record(*this, dumper); }      \
  void Class::Undump(DumpReader& reader) { Record(*this, reader); }
