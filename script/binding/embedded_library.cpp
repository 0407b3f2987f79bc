// Decoding and checking the library's stored texts.
#include "script/binding/embedded_library.h"

#include "base/log.h"
#include "script/ast/check_run.h"
#include "script/ast/class_def.h"
#include "script/ast/compile_context.h"
#include "script/ast/compiled_stream.h"
#include "script/ast/definition_nodes.h"
#include "script/ast/definition_tables.h"
#include "script/ast/stored_text.h"
#include "script/library/embedded_library.h"

#include <vector>

namespace {

/// The library's trees and the classes its check made: library code refers to them all.
struct TEmbeddedLibrary {
  std::vector<CompiledDefinitions> texts;
  NodeList runClasses;
};

TEmbeddedLibrary& Library() {
  static TEmbeddedLibrary library;
  return library;
}

}  // namespace

void DecodeEmbeddedLibrary() {
  TEmbeddedLibrary& library = Library();
  CheckRunDefinitions definitions;
  for (const char* text : {kCoroutineLibraryText}) {
    std::string bytes, error;
    CompiledDefinitions read;
    if (!DecodeStoredText(text, bytes, error) || !DecodeCompiledStream(bytes, read, error)) {
      if (gLogLevel >= kLogError) LogWithUTF8(kLogError, L"%s", error);
      continue;
    }
    for (NodePtr& cls : read.classes) {
      auto* definition = static_cast<ClassDef*>(cls.get());
      LibraryClasses()[definition->Name()] = definition;
      definitions.classes.push_back(definition);
    }
    for (NodePtr& each : read.extensions) definitions.extensions.push_back(static_cast<ExtensionDef*>(each.get()));
    library.texts.push_back(std::move(read));
  }
  CompileContext context;
  CheckDefinitions(definitions, ERunOrigin::StoredTrees, context);
  for (const CompileError& error : context.errors)
    if (error.severity == 1 && gLogLevel >= kLogError) LogWithUTF8(kLogError, L"Embedded library: %s", error.message);
  library.runClasses = std::move(context.runClasses);
}

void ReleaseEmbeddedLibrary() { Library() = TEmbeddedLibrary(); }
