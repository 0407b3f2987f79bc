// Syntax errors: recorded, and logged as "line N: message:" with the line and a marker.
#include "script/frontend/errorlistener.h"

#include "base/log.h"
#include "script/ast/variables_stack.h"
#include "script/frontend/scriptinput.h"

#include <Token.h>

#include <algorithm>

namespace {

// The marker's column: the runtime counts code points, and a tab takes four columns.
size_t WidenedColumn(std::u32string_view line, size_t column) {
  // A tab already counts as one column, so 3 more are added for each one before the marker: after
  // two tabs, column 2 becomes 8. The column may lie past the end of the line, which the second
  // loop condition covers.
  size_t widened = column;
  for (size_t i = 0; i < column && i < line.size(); ++i)
    if (line[i] == U'\t')
      widened += 3;
  return widened;
}

// The converted strings are named locals because LogMessage receives bare pointers into them,
// which must stay valid until it returns.
void LogLineWithCaret(int level, const wchar_t* format, int number, const std::string& first,
                      const std::string& second, const std::string& third) {
  TString a = FromUTF8(first), b = FromUTF8(second), c = FromUTF8(third);
  LogMessage(level, format, number, a.c_str(), b.c_str(), c.c_str());
}

}  // namespace

ErrorListener::ErrorListener(std::string_view source, VariablesStack* context)
    : context_(context), source_(source) {}

const std::vector<int32_t>& ErrorListener::LineBreaks() {
  if (lineBreaks_.empty()) {
    lineBreaks_.push_back(-1);
    for (size_t i = 0; i < source_.size(); ++i)
      if (source_[i] == '\n')
        lineBreaks_.push_back(int32_t(i));
    lineBreaks_.push_back(int32_t(source_.size()));
  }
  return lineBreaks_;
}

// Lines count from 1, and a number outside the source gives an empty view. The result points into
// source_ and leaves out the line break.
std::string_view ErrorListener::LineText(size_t line) {
  LineBreaks();
  if (line == 0 || line >= lineBreaks_.size())
    return {};
  size_t begin = size_t(lineBreaks_[line - 1] + 1);
  return std::string_view(source_).substr(begin, size_t(lineBreaks_[line]) - begin);
}

void ErrorListener::syntaxError(antlr4::Recognizer*, antlr4::Token* offendingSymbol, size_t line,
                                size_t charPositionInLine, const std::string& msg, std::exception_ptr) {
  if (firstErrorLine_ == 0)
    firstErrorLine_ = int32_t(line);
  LineBreaks();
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
  // An error from the lexer comes without a token, and -1 marks it as having no place in the token
  // list.
  int32_t token = offendingSymbol ? int32_t(offendingSymbol->getTokenIndex()) : -1;
  // Recorded with severity 0, so LogCompileErrors, which takes severity 1, does not log it a
  // second time.
  context_->errors.push_back(CompileError{msg, 0, SourceRange{token, token}});
}

void LogCompileErrors(ErrorListener& listener, const VariablesStack& context, const TTokenStream::TokenList& tokens,
                      const std::vector<TTokenBytes>& tokenBytes) {
  for (const CompileError& error : context.errors) {
    if (error.severity != 1 || gLogLevel <= 1)
      continue;
    const int32_t first = error.range.firstToken;
    if (first < 0 || size_t(first) >= tokens.size() || size_t(first) >= tokenBytes.size()) {
      TString message = FromUTF8(error.message);
      LogMessage(kLogInfo, L"%s: %s", message.c_str(), L"<unknown>");
      continue;
    }
    int32_t last = error.range.lastToken;
    if (last < first || size_t(last) >= tokenBytes.size())
      last = first;
    const antlr4::Token& token = *tokens[size_t(first)];
    const size_t line = token.getLine();
    const std::vector<int32_t>& breaks = listener.LineBreaks();
    std::string text(listener.LineText(line));
    const size_t column = WidenedColumn(DecodeScriptText(text), token.getCharPositionInLine());
    int64_t room = 0;
    // The entries are one apart even for an empty line, so a line of 20 bytes with the marker at
    // column 15 has room for 21 - 15 = 6 marks.
    if (line >= 1 && line < breaks.size())
      room = int64_t(breaks[line]) - breaks[line - 1] - int64_t(column);
    // The last byte is inclusive, hence the + 1. A range that runs on to later lines is cut to the
    // room on this one, and a negative result becomes 0 before the cast to size_t.
    const int64_t width = int64_t(tokenBytes[size_t(last)].last) - tokenBytes[size_t(first)].start + 1;
    std::string marker(column, ' ');
    marker.append(size_t(std::max<int64_t>(0, std::min(width, room))), '#');
    LogLineWithCaret(kLogInfo, L"line %d: %s:\n%s\n%s", int(line), error.message, text, marker);
  }
}
