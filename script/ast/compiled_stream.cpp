// Reading and writing the stored compiled form.
#include "script/ast/compiled_stream.h"

#include "base/tstring.h"
#include "script/ast/class_def.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/stored_text.h"
#include "script/ast/tree_io.h"
#include "script/ast/bp_type.h"

namespace {

bool IsGeneratedClassName(const std::string& name) {
  return name.rfind("ScopeNode", 0) == 0 || name.rfind("StateMachine", 0) == 0;
}

}  // namespace

bool DecodeCompiledStream(const std::string& bytes, CompiledDefinitions& out, std::string& error) {
  out = CompiledDefinitions();
  TreeStream stream;
  if (!ReadTreeStream(bytes, stream, error)) return false;
  for (NodePtr& record : stream.records) {
    if (!record) continue;
    switch (record->kind) {
      case kClassDefNode: out.classes.push_back(std::move(record)); break;
      case kExtensionDefNode: out.extensions.push_back(std::move(record)); break;
      case kEnumDefNode: out.enums.push_back(std::move(record)); break;
      case kBlockNode: out.blocks.push_back(std::move(record)); break;
      default: break;
    }
  }
  return true;
}

bool EncodeCompiledDefinitions(const DefinitionSet& set, std::string& text, std::string& error) {
  TreeWriter writer;
  writer.WriteHeader();
  for (const INode* other : set.others) writer.Node("definition", other);
  for (const ClassDef* cls : set.classes)
    if (!IsGeneratedClassName(cls->Name())) writer.Node("class", cls);
  if (!writer.Ok()) {
    error = writer.Error();
    return false;
  }
  text = EncodeStoredText(writer.Bytes());
  return true;
}

Owned<FunctionDef> MakeActionPartFunction(int32_t partId, bool condition, NodePtr body) {
  auto function = MakeNode<FunctionDef>();
  function->name = ToUTF8(TString::Format(L"__ap%d", partId));
  function->isStatic = 1;
  function->isVirtual = 0;
  function->returnType = condition ? BoolType : VoidType;
  function->body = std::move(body);
  return function;
}
