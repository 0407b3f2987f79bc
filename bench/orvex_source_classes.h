// The classes of a bench's Orvex source as records of a tree stream, ready to check and compile.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "script/ast/tree_io.h"
#include "script/frontend/errorcollector.h"
#include "script/frontend/parse.h"
#include "script/frontend/treecreator.h"
#include "script/frontend/typekeywords.h"

/// The benches' sources are fixed, so their recognition errors are not kept.
inline void AppendSourceClasses(const char* source, TreeStream& stream) {
  RegisterBuiltinTypeKeywords();
  std::vector<std::string> errors;
  TErrorCollector collector(errors);
  TOrvexParse parse(source, &collector);
  antlrcpp::Any result = CreateSyntaxTree(parse, EOrvexRule::CompileUnit);
  for (auto& each : result.as<CompileResult>().classes) stream.records.push_back(std::move(each));
}
