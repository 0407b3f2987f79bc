// TErrorCollector: keeps each recognition error as the runtime's console listener words it.
#pragma once

#include <BaseErrorListener.h>

#include <string>
#include <vector>

class TErrorCollector : public antlr4::BaseErrorListener {
public:
  explicit TErrorCollector(std::vector<std::string>& errors) : errors_(errors) {}
  void syntaxError(antlr4::Recognizer*, antlr4::Token*, size_t line, size_t column, const std::string& message,
                   std::exception_ptr) override {
    errors_.push_back("line " + std::to_string(line) + ":" + std::to_string(column) + " " + message);
  }

private:
  std::vector<std::string>& errors_;
};
