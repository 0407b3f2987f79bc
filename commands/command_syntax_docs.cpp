// A syntax describing itself: the plain listing in the log and the HTML call line.
#include "base/file.h"
#include "base/log.h"
#include "commands/command_syntax.h"

namespace {

// Builds the documentation of a command's syntax in two forms: log lines that name the kinds, and
// an HTML block that shows a Lua-style call. In the HTML, a flag's value is described by the
// flag's own text if it has one, otherwise by this table. The table is indexed by kind number, so
// its entries must stay in the order of TCommandValueKind.
const wchar_t* const kKindSyntax[kCommandValueKindCount] = {
    L"NONE",
    L"true|false",
    L"int",
    L"float",
    L"{x=int,y=int}",
    L"{x=int,y=int,width=int,height=int}",
    L"\"string\"",
    L"\"string\" (string should contain 'qelpath:' prefix)",
    L"{x=int,y=int,path=\"string\",cutting={x=int,y=int,width=int,height=int},transparent={x=int,y=int}}",
    L"\"object path\"|\"object id\"|object",
    L"{text=\"string\",sound=\"string\",language=intlang}",
    L"{int,...}",
    L"{float,...}",
    L"{{x=int,y=int},...}",
    L"{{x=int,y=int,width=int,height=int},...}",
    L"{\"string1\",\"string2\",...}",
    L"",
    L"{{x=xval1,y=yval1,path=\"string\",cutting={x=int,y=int,width=int,height=int},transparent={x=int,y=int}},...}",
    L"{\"object path1\"|\"object id1\"|object1,...}",
    L"{{text=\"string\",sound=\"string\",language=intlang},...}",
    L"",
    L"VARIANT",
    L"",
};

}  // namespace

// A number out of range gives an empty string instead of a read past the table.
TString CommandValueKindSyntax(TCommandValueKind kind) {
  return kind >= 0 && kind < kCommandValueKindCount ? TString(kKindSyntax[kind]) : TString();
}

void TCommandSyntax::FormatText() const {
  if (gLogLevel < kLogInfo) return;
  LogMessage(kLogInfo, L"%s", L"command-syntax:");
  ForEachInMapOrder(*flagsByShortName_, [](const auto& node) {
    const TCommandFlag& flag = *node.value;
    LogMessage(kLogInfo, L" Flag: %s\t%s\ttype: %s", flag.shortName.c_str(), flag.longName.c_str(),
               CommandValueKindName(flag.kind));
  });
  for (int i = 0; i < GetArgumentCount(); ++i)
    LogMessage(kLogInfo, L" Arg[%d]: %s", i, CommandValueKindName(GetArgumentKind(i)));
}

void TCommandSyntax::FormatHtml(const TString& commandName, wxFile& file) const {
  TString text = L"<pre class=\"command-syntax\">" + commandName + L"(";
  const int docs = static_cast<int>(argumentDocs_.size());
  for (int i = 0; i < docs; ++i) {
    // With one mandatory argument out of three this yields name(a [, b, c]): the bracket opens
    // before the comma, so the comma belongs to the optional part.
    if (i == mandatoryCount_) text += L" [";
    if (i != 0) text += L", ";
    text += argumentDocs_[static_cast<size_t>(i)].first;
  }
  if (mandatoryCount_ < docs) text += L"]";
  if (!flagOrder_.empty()) {
    if (docs > 0) text += L", ";
    text += L"{flags=1";
    for (const TString& shortName : flagOrder_) {
      // Names in flagOrder_ must be known to FindShortFlag, because its result is dereferenced at
      // once.
      const TCommandFlag& flag = *FindShortFlag(shortName);
      // The flags=1 entry stands first, so each flag can begin with a comma.
      text += L", \n    " + flag.longName + L" = " +
              (flag.valueSyntax.empty() ? CommandValueKindSyntax(flag.kind) : flag.valueSyntax);
    }
    text += L"}";
  }
  text += L")</pre>\n";
  file.WriteLine(text);
}
