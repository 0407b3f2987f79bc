// A parse for tests: the lexer's and the parser's errors are collected instead of printed, and
// contexts of one class are found in the tree.
#pragma once

#include "script/frontend/errorcollector.h"
#include "script/frontend/parse.h"

#include <string>
#include <vector>

struct TQuietParse {
  TQuietParse(std::string_view text, EOrvexRule rule) : parse(text, &collector) {
    parse.Parser().removeErrorListeners();
    parse.Parser().addErrorListener(&collector);
    tree = parse.Run(rule);
  }

  /// The contexts of class T in pre-order (outer before inner, left before right).
  template <class T>
  std::vector<T*> All() const {
    std::vector<T*> found;
    std::vector<antlr4::tree::ParseTree*> pending{tree};
    while (!pending.empty()) {
      antlr4::tree::ParseTree* node = pending.back();
      pending.pop_back();
      if (!node)
        continue;
      if (auto* match = dynamic_cast<T*>(node))
        found.push_back(match);
      for (auto child = node->children.rbegin(); child != node->children.rend(); ++child)
        pending.push_back(*child);
    }
    return found;
  }
  template <class T>
  T* First() const {
    std::vector<T*> all = All<T>();
    return all.empty() ? nullptr : all.front();
  }

  std::vector<std::string> errors;
  TErrorCollector collector{errors};
  TOrvexParse parse;
  antlr4::ParserRuleContext* tree = nullptr;
};
