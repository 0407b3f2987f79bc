// Type-rule queries for oxtree. Each query is a line of named fields, types written as in the
// tree dump, "(kind [arguments] "name" ref)":
//   class name "Foo" base "Bar" interfaces [1] item "I"   (a class; base "" for none)
//   print type T            -> ToString, ToString without the outer ref, ToTypeText
//   equal a T b T           -> 1 or 0
//   convert quiet Q expected T actual T
//   args quiet Q function T arguments [n] item T ...
// A check answers 1 or 0 followed by a tab and each message it reported.
#include "script/ast/tools/oxtree_types.h"

#include "script/ast/class_def.h"
#include "script/ast/tree_dump.h"
#include "script/ast/type_checks.h"
#include "script/ast/type_names.h"
#include "script/ast/variable_nodes.h"
#include "script/ast/variables_stack.h"

#include <map>

namespace {

class TypeQueries {
public:
  explicit TypeQueries(const std::string& text) : reader_(text) {}

  bool Run(std::string& answers, std::string& error) {
    while (reader_.Ok() && !reader_.AtEnd()) {
      std::string query = reader_.Word();
      if (query == "class") DeclareClass();
      else if (query == "print") Print(answers);
      else if (query == "equal") Equal(answers);
      else if (query == "convert") Convert(answers);
      else if (query == "args") Arguments(answers);
      else reader_.Fail("unknown query \"" + query + "\"");
    }
    if (reader_.Ok()) return true;
    error = reader_.Error();
    return false;
  }

private:
  void DeclareClass() {
    std::string name, base;
    reader_.String("name", name);
    reader_.String("base", base);
    auto& made = classes_[name];
    if (!made) made = MakeNode<ClassDef>();
    made->nameId = InternTypeName(name);
    made->baseClass = base.empty() ? nullptr : Find(base);
    made->interfaces.clear();
    size_t count = 0;
    reader_.BeginList("interfaces", count, kByteCount, 1);
    for (size_t i = 0; i < count; ++i) {
      std::string interface;
      reader_.String("item", interface);
      if (ClassDef* found = Find(interface)) made->interfaces.push_back(found);
    }
  }

  ClassDef* Find(const std::string& name) {
    auto found = classes_.find(name);
    if (found != classes_.end()) return found->second.get();
    return name == "Array" ? &ArrayExtensionClass() : nullptr;
  }

  /// Named classes and structs get their declared class as definition.
  void Resolve(bpType& type) {
    if (type.kind == kClassKind || type.kind == kStructKind) type.definition = Find(TypeNameById(type.nameId));
    for (bpType& argument : type.templateArgs) Resolve(argument);
  }

  bpType ReadType(const char* field) {
    bpType type;
    reader_.Type(field, type);
    Resolve(type);
    return type;
  }

  void Print(std::string& answers) {
    bpType type = ReadType("type");
    answers += type.ToString() + "\t" + type.ToString(true) + "\t" + type.ToTypeText() + "\n";
  }

  void Equal(std::string& answers) {
    bpType a = ReadType("a");
    bpType b = ReadType("b");
    answers += TypesEqual(a, b) ? "1\n" : "0\n";
  }

  static void Answer(std::string& answers, bool result, const VariablesStack& context) {
    answers += result ? "1" : "0";
    for (const CompileError& error : context.errors) answers += "\t" + error.message;
    answers += "\n";
  }

  void Convert(std::string& answers) {
    uint8_t quiet = 0;
    reader_.Byte("quiet", quiet);
    bpType expected = ReadType("expected");
    bpType actual = ReadType("actual");
    if (!reader_.Ok()) return;
    VariablesStack context;
    Answer(answers, CheckConversion(context, &expected, &actual, nullptr, quiet != 0), context);
  }

  void Arguments(std::string& answers) {
    uint8_t quiet = 0;
    reader_.Byte("quiet", quiet);
    bpType function = ReadType("function");
    size_t count = 0;
    reader_.BeginList("arguments", count, kByteCount, 1);
    NodeList arguments;
    for (size_t i = 0; i < count; ++i) {
      auto argument = MakeNode<LocalNode>();
      argument->type = ReadType("item");
      arguments.push_back(std::move(argument));
    }
    if (!reader_.Ok()) return;
    VariablesStack context;
    Answer(answers, CheckArguments(context, function, arguments, nullptr, quiet != 0), context);
  }

  DumpReader reader_;
  std::map<std::string, Owned<ClassDef>> classes_;
};

}  // namespace

bool RunTypeQueries(const std::string& queries, std::string& answers, std::string& error) {
  return TypeQueries(queries).Run(answers, error);
}
