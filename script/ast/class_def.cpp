// Records and ownership of class definitions.
#include "script/ast/class_def.h"

#include "script/ast/expression_nodes.h"
#include "script/ast/record_fields.h"
#include "script/ast/type_names.h"

ClassDef::~ClassDef() {
  // The sets only borrow their members; the member lists own them.
  for (NodePtr& set : overloadSets)
    if (set && set->kind == kOverloadNode)
      for (NodePtr& member : static_cast<OverloadNode&>(*set).overloads) static_cast<void>(member.release());
}

template <class Self, class Io>
void ClassDef::Record(Self& self, Io& io) {
  if constexpr (Io::kWriting) {
    io.String("name", self.nameId < 0 ? std::string() : TypeNameById(self.nameId));
  } else {
    std::string name;
    io.String("name", name);
    self.nameId = io.Intern(name);
    self.isNative = 0;  // a stored class is a script class
  }
  if (io.Has(4)) io.Byte("isSealed", self.isSealed);
  if (io.Has(2)) io.Byte("isStruct", self.isStruct);
  io.Byte("isInterface", self.isInterface);
  NodeListField(io, "interfaceMethods", self.interfaceMethods);
  NodeListField(io, "properties", self.properties);
  NodeListField(io, "fields", self.fields);
  NodeListField(io, "methods", self.methods);
  io.Node("constructors", self.constructors);
  io.Node("destructor", self.destructor);
  io.Node("staticConstructor", self.staticConstructor);
  io.Node("staticDestructor", self.staticDestructor);
  StringListField(io, "baseNames", self.baseNames);
  StringListField(io, "templateParams", self.templateParams);
}
OX_RECORD_IMPL(ClassDef)

ClassDef& ArrayExtensionClass() {
  static ClassDef array;
  static const bool made = (array.isNative = 1);
  static_cast<void>(made);
  return array;
}
