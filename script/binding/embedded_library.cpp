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
#include "script/builtins/native_registration.h"
#include "script/library/embedded_library.h"

#include <memory>
#include <vector>

namespace {

/// One decoding of the library: its trees, and its check run, which stays open because its end
/// would take the members the library's extensions gave other classes (every array's) away.
struct TLibraryDecoding {
  std::vector<CompiledDefinitions> texts;
  std::unique_ptr<CompileContext> run;
};

/// Earlier decodings stay: code generated then may still point into their trees. Never destroyed
/// at exit, where ending a run would undo into classes destroyed before it.
std::vector<TLibraryDecoding>& Decodings() {
  static auto* decodings = new std::vector<TLibraryDecoding>;
  return *decodings;
}

void EndRuns() {
  for (TLibraryDecoding& decoding : Decodings()) decoding.run.reset();
}

}  // namespace

void DecodeEmbeddedLibrary() {
  EndRuns();
  TLibraryDecoding& decoding = Decodings().emplace_back();
  CheckRunDefinitions definitions;
  for (const char* text : {kArrayLibraryText, kListLibraryText, kMapLibraryText, kCoroutineLibraryText}) {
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
    decoding.texts.push_back(std::move(read));
  }
  decoding.run = std::make_unique<CompileContext>();
  // The library's operators are members of the basic types' classes.
  ResolveSharedTypes(*decoding.run);
  CheckDefinitions(definitions, ERunOrigin::StoredTrees, *decoding.run);
  for (const CompileError& error : decoding.run->errors)
    if (error.severity == 1 && gLogLevel >= kLogError) LogWithUTF8(kLogError, L"Embedded library: %s", error.message);
}

std::vector<std::string> EmbeddedLibraryErrors() {
  std::vector<std::string> messages;
  if (Decodings().empty() || !Decodings().back().run) return messages;
  for (const CompileError& error : Decodings().back().run->errors)
    if (error.severity == 1) messages.push_back(error.message);
  return messages;
}

void ReleaseEmbeddedLibrary() {
  EndRuns();
  for (TLibraryDecoding& decoding : Decodings())
    for (CompiledDefinitions& text : decoding.texts)
      for (NodePtr& cls : text.classes) {
        const std::string& name = static_cast<ClassDef&>(*cls).Name();
        if (auto* entry = LibraryClasses().Find(name); entry && entry->value == cls.get()) LibraryClasses().Erase(name);
      }
  Decodings().clear();
}
