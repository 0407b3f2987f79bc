// Records of parameters, functions, fields, properties, interface methods, enums and
// extensions.
#include "script/ast/definition_nodes.h"

#include "script/ast/literal_nodes.h"
#include "script/ast/record_fields.h"

template <class Self, class Io>
void bpParam::Record(Self& self, Io& io) {
  io.Type("type", self.type);
  io.String("name", self.name);
}
OX_RECORD_IMPL(bpParam)

template <class Self, class Io>
void FunctionDef::Record(Self& self, Io& io) {
  io.Int32("functionKind", self.functionKind);
  io.String("name", self.name);
  io.Byte("isVirtual", self.isVirtual);
  io.Byte("isOverride", self.isOverride);
  io.Byte("isStatic", self.isStatic);
  NodeListField(io, "parameters", self.parameters);
  size_t count = self.initializers.size();
  io.BeginList("initializers", count, kByteCount, 5);
  ResizeForRead<Io>(self.initializers, count);
  for (auto& entry : self.initializers) {
    io.String("name", entry.name);
    NodeListField(io, "arguments", entry.arguments);
  }
  io.EndList();
  StringListField(io, "templateParameters", self.templateParameters);
  io.Type("returnType", self.returnType);
  // A lowered coroutine is stored as written.
  if constexpr (Io::kWriting)
    io.Node("body", self.sourceBody ? self.sourceBody : self.body);
  else
    io.Node("body", self.body);
}
OX_RECORD_IMPL(FunctionDef)

template <class Self, class Io>
void VariableDef::Record(Self& self, Io& io) {
  io.Type("type", self.type);
  io.String("name", self.name);
  io.Node("initializer", self.initializer);
  io.Byte("isStatic", self.isStatic);
  io.Int32("referenceMode", self.referenceMode);
  io.Byte("inImplicitConstructor", self.inImplicitConstructor);
  // A "var" field is stored with the empty type: it has no declared type until inferred.
  if constexpr (!Io::kWriting)
    if (self.type && self.type->kind == kVoidKind && self.type->templateArgs.empty() && self.type->nameId == 0 &&
        !self.type->isRef)
      self.type.reset();
}
OX_RECORD_IMPL(VariableDef)

template <class Self, class Io>
void FieldDef::Record(Self& self, Io& io) {
  io.Type("type", self.type);
  io.String("name", self.name);
  io.Byte("isVirtual", self.isVirtual);
  io.Byte("isOverride", self.isOverride);
  io.Byte("isStatic", self.isStatic);
  io.Byte("isAutoProperty", self.isAutoProperty);
  io.Byte("isReadOnly", self.isReadOnly);
  io.Node("getter", self.getter);
  io.Node("setter", self.setter);
  if (io.Has(5)) io.Node("defaultValue", self.defaultValue);
}
OX_RECORD_IMPL(FieldDef)

template <class Self, class Io>
void IFunctionDef::Record(Self& self, Io& io) {
  io.String("name", self.name);
  NodeListField(io, "parameters", self.parameters);
  io.Type("returnType", self.returnType);
}
OX_RECORD_IMPL(IFunctionDef)

template <class Self, class Io>
void EnumDef::Record(Self& self, Io& io) {
  NameIdField(io, "name", self.nameId);
  size_t count = self.entries.size();
  io.BeginList("entries", count, kInt32Count, 8);
  ResizeForRead<Io>(self.entries, count);
  for (auto& entry : self.entries) {
    io.String("name", entry.name);
    io.Int32("value", entry.value);
    if constexpr (!Io::kWriting) entry.node = MakeNode<IntNode>(entry.value);
  }
  io.EndList();
}
OX_RECORD_IMPL(EnumDef)

template <class Self, class Io>
void ExtensionDef::Record(Self& self, Io& io) {
  io.String("targetName", self.targetName);
  NodeListField(io, "methods", self.methods);
}
OX_RECORD_IMPL(ExtensionDef)
