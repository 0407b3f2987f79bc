// Syntax errors: recorded, and logged as "line N: message:" with the line and a marker.
#include "script/frontend/errorlistener.h"

#include "base/log.h"
#include "script/ast/variables_stack.h"
#include "script/frontend/scriptinput.h"

#include <Token.h>

namespace {

// The marker's column: the runtime counts code points, and a tab takes four columns.
size_t WidenedColumn(std::u32string_view line, size_t column) {
  size_t widened = column;
  for (size_t i = 0; i < column && i < line.size(); ++i)
    if (line[i] == U'\t')
      widened += 3;
  return widened;
}

void LogLineWithCaret(int level, const wchar_t* format, int number, const std::string& first,
                      const std::string& second, const std::string& third) {
  TString a = FromUTF8(first), b = FromUTF8(second), c = FromUTF8(third);
  LogMessage(level, format, number, a.c_str(), b.c_str(), c.c_str());
}

}  // namespace

ErrorListener::ErrorListener(std::string_view source, VariablesStack* context)
    : context_(context), source_(source) {}

std::string_view ErrorListener::LineText(size_t line) const {
  if (line == 0 || line >= lineBreaks_.size())
    return {};
  size_t begin = size_t(lineBreaks_[line - 1] + 1);
  return std::string_view(source_).substr(begin, size_t(lineBreaks_[line]) - begin);
}

void ErrorListener::syntaxError(antlr4::Recognizer*, antlr4::Token* offendingSymbol, size_t line,
                                size_t charPositionInLine, const std::string& msg, std::exception_ptr) {
  if (firstErrorLine_ == 0)
    firstErrorLine_ = int32_t(line);
  if (lineBreaks_.empty()) {
    lineBreaks_.push_back(-1);
    for (size_t i = 0; i < source_.size(); ++i)
      if (source_[i] == '\n')
        lineBreaks_.push_back(int32_t(i));
    lineBreaks_.push_back(int32_t(source_.size()));
  }
  hasError_ = true;
  if (gLogLevel > 1 && line >= 1 && line < lineBreaks_.size()) {
    std::string text(LineText(line));
    std::u32string points = DecodeScriptText(text);
    size_t column = WidenedColumn(points, charPositionInLine);
    std::string marker(column, ' ');
    if (column != points.size() + 1)
      marker += '#';
    LogLineWithCaret(kLogInfo, L"line %d: %s:\n%s\n%s", int(line), msg, text, marker);
  }
  int32_t token = offendingSymbol ? int32_t(offendingSymbol->getTokenIndex()) : -1;
  context_->errors.push_back(CompileError{msg, 0, SourceRange{token, token}});
}
