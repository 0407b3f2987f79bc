// Records and ownership of class definitions.
#include "script/ast/class_def.h"

#include "script/ast/definition_nodes.h"
#include "script/ast/expression_nodes.h"
#include "script/ast/record_fields.h"
#include "script/ast/type_names.h"

ClassDef::ClassDef(const SourceRange& where) : INode(kClassDefNode, false) {
  range = where;
  isNative = where.firstToken == -1 ? 1 : 0;
}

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

Owned<ClassDef> ClassDefNative() { return MakeNode<ClassDef>(SourceRange{}); }

namespace {

Owned<ClassDef>& ArrayExtensionHolder() {
  static Owned<ClassDef> array;
  return array;
}

}  // namespace

ClassDef& ArrayExtensionClass() {
  Owned<ClassDef>& array = ArrayExtensionHolder();
  if (!array) {
    array = ClassDefNative();
    array->isNative = 1;
  }
  return *array;
}

void ForgetArrayExtensionClass() { ArrayExtensionHolder().reset(); }

const std::string& ClassDef::Name() const { return TypeNameById(nameId < 0 ? 0 : nameId); }

INode* FindMember(const ClassDef* definition, const std::string& name) {
  if (!definition) return nullptr;
  if (auto* entry = definition->members.Find(name)) return entry->value;
  const std::string& className = definition->Name();
  const bool isArrayClass = className.size() >= 3 && className.compare(className.size() - 2, 2, "[]") == 0;
  if (!isArrayClass || definition == &ArrayExtensionClass()) return nullptr;
  auto* entry = ArrayExtensionClass().members.Find(name);
  return entry ? entry->value : nullptr;
}

bool ImplementsInterface(const ClassDef& definition, const ClassDef& interfaceClass) {
  for (const ClassDef* each : definition.interfaces)
    if (each == &interfaceClass) return true;
  return false;
}

namespace {

std::string Joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) {
    if (!text.empty()) text += ", ";
    text += name;
  }
  return text;
}

const char* DeclarationWord(const ClassDef& definition) {
  if (definition.isStruct) return "struct ";
  if (definition.isInterface) return "interface ";
  return definition.isSealed ? "sealed class " : "class ";
}

}  // namespace

void ClassDef::ForEachPrintedMember(const std::function<void(const INode&)>& callable) const {
  auto each = [&callable](const NodeList& members) {
    for (const NodePtr& member : members)
      if (member) callable(*member);
  };
  each(fields);
  each(properties);
  if (constructors && constructors->kind == kOverloadNode) each(static_cast<const OverloadNode&>(*constructors).overloads);
  for (const NodePtr* member : {&destructor, &staticConstructor})
    if (*member) callable(**member);
  each(methods);
  each(interfaceMethods);
}

std::string ClassDef::MemberText(const INode& member, int indentation) const {
  const std::string margin(indentation > 0 ? static_cast<size_t>(indentation) : 0, ' ');
  if (member.kind == kFunctionDefNode)
    return margin + static_cast<const FunctionDef&>(member).MemberText(Name(), indentation);
  return margin + member.ToString(indentation);
}

std::string ClassDef::ToString(int indentation) const {
  std::string text = DeclarationWord(*this) + Name();
  if (!templateParams.empty()) {
    text += '<';
    text += Joined(templateParams);
    text += '>';
  }
  if (!baseNames.empty()) {
    text += " : ";
    text += Joined(baseNames);
  }
  const std::string margin(indentation > 0 ? static_cast<size_t>(indentation) : 0, ' ');
  text += "\n" + margin + "{\n";
  ForEachPrintedMember([&](const INode& member) { text += MemberText(member, indentation + 2); });
  return text + "\n" + margin + "}\n";
}

void ClassDef::Visit(INode* parent, const std::function<void(INode*, INode*)>& callable) {
  callable(parent, this);
  for (NodeList* list : {&interfaceMethods, &properties, &fields, &methods})
    for (NodePtr& member : *list)
      if (member) member->Visit(this, callable);
  for (NodePtr* member : {&constructors, &destructor, &staticConstructor})
    if (*member) (*member)->Visit(this, callable);
}
