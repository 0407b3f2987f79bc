// The nesting scan over a script's tokens.
#include "script/frontend/nesting.h"

#include "script/grammar/OrvexLexer.h"

#include <vector>

namespace {

using L = OrvexLexer;

// Measures nesting in one pass over the tokens, before any tree exists. FindNestingPastLimit keeps
// a stack of bracket levels, each with its own pending questions and arrows, and adds to its
// height the current runs of prefix operators and type-argument angles. The predicates beside it
// sort tokens by type for that count. Whatever the Opens test accepts pushes a level.
bool Opens(size_t type) {
  switch (type) {
    case L::EXP_OPEN: case L::BLOCK_OPEN: case L::T38: case L::OPEN_BRACE_INSIDE:
    case L::INTERPOLATED_REGULAR_STRING_START: case L::INTERPOLATED_REGULAR_WSTRING_START:
    case L::INTERPOLATED_VERBATIM_STRING_START: case L::INTERPOLATED_VERBATIM_WSTRING_START:
      return true;
    default:
      return false;
  }
}

// Any closer ends the innermost level; whether it matches the opener is not checked.
bool Closes(size_t type) {
  switch (type) {
    case L::EXP_CLOSE: case L::BLOCK_CLOSE: case L::T39: case L::DOUBLE_QUOTE_INSIDE: case L::CLOSE_BRACE_INSIDE:
      return true;
    default:
      return false;
  }
}

bool IsPrefixOperator(size_t type) {
  switch (type) {
    case L::T1: case L::T23: case L::T28: case L::T29: case L::TRANGE: case L::TRANGEL: case L::TRANGER:
      return true;
    default:
      return false;
  }
}

// Tokens after which a '-' or a range is binary or postfix rather than prefix.
bool EndsOperand(size_t type) {
  switch (type) {
    case L::NAME: case L::INT: case L::HEX: case L::FLOAT: case L::HEX_FLOAT: case L::REGEX:
    case L::ONECHAR_STRING: case L::DOUBLE_QUOTE_INSIDE: case L::EXP_CLOSE: case L::T39: case L::BLOCK_CLOSE:
    case L::T52: case L::T53: case L::T54: case L::TARR: case L::TDEFAULT:
      return true;
    default:
      return false;
  }
}

// What may stand between the '<' and '>' of type arguments.
bool InTypeArguments(size_t type) {
  return type == L::NAME || type == L::T36 || type == L::TREF || type == L::TARR || type == L::T20 ||
         type == L::T21;
}

bool IsComment(size_t type) {
  return type == L::COMMENT || type == L::LINE_COMMENT || type == L::SHEBANG;
}

// Unanswered '?' and '=>' bodies of one bracket level.
struct TLevel {
  size_t questions = 0;
  size_t arrows = 0;
};

}  // namespace

size_t FindNestingPastLimit(const TTokenStream::TokenList& tokens, size_t limit) {
  // The base level stands for the text outside all brackets. It is never popped, so a stray closer
  // changes nothing.
  std::vector<TLevel> levels(1);
  size_t open = 0;  // questions and arrows of all levels
  size_t prefixRun = 0, angles = 0;
  bool afterOperand = false;
  for (size_t i = 0; i < tokens.size(); ++i) {
    size_t type = tokens[i]->getType();
    // Skipping here keeps a comment from breaking a prefix run or changing afterOperand.
    if (IsComment(type))
      continue;
    // Adding or removing a level can invalidate this reference, so nothing below those branches
    // may use it.
    TLevel& top = levels.back();
    if (Opens(type)) {
      levels.emplace_back();
    } else if (Closes(type) && levels.size() > 1) {
      // Whatever was still pending inside the bracket ends with it and must leave the running
      // total too.
      open -= top.questions + top.arrows;
      levels.pop_back();
    } else if (type == L::T14) {
      ++top.questions, ++open;
    } else if (type == L::T35 && top.questions > 0) {
      --top.questions, --open;
    } else if (type == L::T17) {
      ++top.arrows, ++open;
    } else if (type == L::T36 || type == L::T3) {
      // Both tokens end the arrow bodies of this level, but only T3 drops its unanswered questions
      // as well.
      open -= top.arrows;
      top.arrows = 0;
      if (type == L::T3) {
        open -= top.questions;
        top.questions = 0;
      }
    }
    // In "a - -b" the first minus follows an operand and counts 0, the second counts 1.
    prefixRun = IsPrefixOperator(type) && !afterOperand ? prefixRun + 1 : 0;
    if (type == L::T20)
      ++angles;
    else if (type == L::T21 && angles > 0)
      --angles;
    else if (!InTypeArguments(type))
      angles = 0;
    afterOperand = EndsOperand(type);
    // The base level is not counted. With limit 1, "((" stops at the second bracket.
    if (levels.size() - 1 + open + prefixRun + angles > limit)
      return i;
  }
  return tokens.size();
}
