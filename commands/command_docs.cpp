// A command's syntax made from its documentation row.
#include "commands/command_docs.h"

#include <cwchar>

#include "base/log.h"
#include "commands/command.h"

namespace {

void DefineFromRow(TCommandSyntax& syntax, const TCommandDoc& doc, const wchar_t* group) {
  if (doc.version) syntax.SetVersion(doc.version);
  if (doc.description) syntax.description = doc.description;
  if (doc.description2) syntax.description2 = doc.description2;
  for (const TCommandDocArgument& argument : doc.arguments) {
    syntax.AddArgument(argument.kind, argument.mandatory);
    syntax.DocumentArgument(argument.name, argument.description);
  }
  for (const TCommandDocFlag& flag : doc.flags) {
    syntax.AddFlag(flag.shortName, flag.longName, flag.kind, flag.mandatory);
    syntax.DocumentFlag(flag.shortName, flag.description, L"", L"");
  }
  for (const TCommandDocText& value : doc.returnValues) syntax.AddReturnValue(value.title, value.text);
  for (const TCommandDocText& example : doc.examples) syntax.AddExample(example.title, example.text);
  syntax.SetName(doc.name, group);
}

}  // namespace

void DefineDocumentedSyntax(TCommandSyntax& syntax, std::span<const TCommandDoc> rows, const wchar_t* name,
                            const wchar_t* group) {
  for (const TCommandDoc& doc : rows) {
    if (std::wcscmp(doc.name, name) != 0) continue;
    DefineFromRow(syntax, doc, group);
    return;
  }
  LogMessage(kLogError, L"No documentation row for the command %s.", name);
}

void RegisterDocumentedCommands(lua_State* L, std::span<const TDocumentedCommand> commands, const wchar_t* group) {
  for (const TDocumentedCommand& command : commands) {
    auto* syntax = new TCommandSyntax;
    DefineDocumentedSyntax(*syntax, command.rows(), FromUTF8(command.name).c_str(), group);
    RegisterCommand(L, command.name, command.entry, syntax);
  }
}
