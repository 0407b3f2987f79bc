// ErrorListener: the front end's syntax-error listener. It keeps the first error's line, logs
// each error with its source line and a marker under the column, and records each one.
#pragma once

#include "script/frontend/token_bytes.h"

#include <BaseErrorListener.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class VariablesStack;

class ErrorListener : public antlr4::BaseErrorListener {
public:
  /// Copies the text; context, the compile context that receives each error at severity 0,
  /// outlives the listener.
  ErrorListener(std::string_view source, VariablesStack* context);

  void syntaxError(antlr4::Recognizer* recognizer, antlr4::Token* offendingSymbol, size_t line,
                   size_t charPositionInLine, const std::string& msg, std::exception_ptr e) override;

  bool HasError() const { return hasError_; }
  /// 0 while there was none.
  int32_t FirstErrorLine() const { return firstErrorLine_; }
  /// Line (from 1) without its line break; empty past the end.
  std::string_view LineText(size_t line);
  /// -1, the offset of every "\n", then the text's length.
  const std::vector<int32_t>& LineBreaks();

private:

  VariablesStack* context_;
  bool hasError_ = false;
  std::string source_;
  int32_t firstErrorLine_ = 0;
  /// -1, the offset of every "\n", then the text's length; built on the first error.
  std::vector<int32_t> lineBreaks_;
};

/// Logs each error (severity 1) of the context as the listener logs syntax errors: at its
/// first token's line with a marker under its bytes, or as "message: <unknown>" without a
/// position. Syntax errors are left out: the listener has logged them.
void LogCompileErrors(ErrorListener& listener, const VariablesStack& context, const TTokenStream::TokenList& tokens,
                      const std::vector<TTokenBytes>& tokenBytes);
