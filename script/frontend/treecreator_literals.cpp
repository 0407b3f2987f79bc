// The tree creator's literals: booleans, null, integers, floating numbers, characters, regular
// expressions (as new Regex) and interpolated strings.
#include "script/ast/expression_nodes.h"
#include "script/ast/literal_nodes.h"
#include "script/ast/type_names.h"
#include "script/ast/variable_nodes.h"
#include "script/frontend/literaltext.h"
#include "script/frontend/treecreator.h"
#include "script/frontend/treecreator_results.h"

#include "script/grammar/OrvexLexer.h"

namespace {

using P = OrvexParser;

template <class Literal>
Owned<Literal> LiteralOf(antlr4::ParserRuleContext* context) {
  auto node = MakeNode<Literal>();
  node->range = SourceRangeOf(context);
  return node;
}

/// A narrow text without parts.
Owned<StringNode> PlainText(std::string text, SourceRange range = SourceRange()) {
  auto node = MakeNode<StringNode>();
  node->text = std::move(text);
  node->range = range;
  return node;
}

/// Collects a string literal's pieces: the text before the first interpolation becomes the
/// node's own, every later piece a part with an empty format.
class TStringPieces {
public:
  explicit TStringPieces(StringNode& node) : node_(node) {}

  void Text(const std::string& text) { pending_ += text; }
  void Interpolation(NodePtr value, std::string format) {
    Flush();
    node_.formats.push_back(std::move(format));
    node_.parts.push_back(std::move(value));
    leading_ = false;
  }
  void Finish() { Flush(); }

private:
  void Flush() {
    if (leading_) {
      node_.text = std::move(pending_);
    } else if (!pending_.empty()) {
      node_.formats.emplace_back();
      node_.parts.push_back(PlainText(std::move(pending_)));
    }
    pending_.clear();
  }

  StringNode& node_;
  std::string pending_;
  bool leading_ = true;
};

}  // namespace

antlrcpp::Any OrvexTreeCreator::visitETrue(P::ETrueContext* context) {
  auto value = LiteralOf<BoolNode>(context);
  value->value = 1;
  return NodeResult(std::move(value));
}

antlrcpp::Any OrvexTreeCreator::visitEFalse(P::EFalseContext* context) { return NodeResult(LiteralOf<BoolNode>(context)); }

antlrcpp::Any OrvexTreeCreator::visitENull(P::ENullContext* context) { return NodeResult(LiteralOf<NullNode>(context)); }

// t_int : INT | HEX, each with an optional 'L' for 64 bits; the value wraps in its width
antlrcpp::Any OrvexTreeCreator::visitT_int(P::T_intContext* context) {
  std::string text = TokenText(context->getStart());
  std::string_view digits = text;
  if (DropLongSuffix(digits)) {
    auto number = LiteralOf<Int64Node>(context);
    number->value = static_cast<int64_t>(IntegerDigitsValue(digits));
    return NodeResult(std::move(number));
  }
  auto number = LiteralOf<IntNode>(context);
  number->value = static_cast<int32_t>(static_cast<uint32_t>(IntegerDigitsValue(digits)));
  return NodeResult(std::move(number));
}

// t_double : FLOAT | HEX_FLOAT, single precision unless a 'd' follows
antlrcpp::Any OrvexTreeCreator::visitT_double(P::T_doubleContext* context) {
  std::string text = TokenText(context->getStart());
  std::string_view digits = text;
  if (!digits.empty() && digits.back() == 'd') {
    digits.remove_suffix(1);
    auto number = LiteralOf<DoubleNode>(context);
    number->value = FloatingDigitsValue(digits);
    return NodeResult(std::move(number));
  }
  auto number = LiteralOf<FloatNode>(context);
  number->value = SinglePrecision(FloatingDigitsValue(digits));
  return NodeResult(std::move(number));
}

antlrcpp::Any OrvexTreeCreator::visitEOneChar(P::EOneCharContext* context) {
  auto character = LiteralOf<CharNode>(context);
  character->value = CharLiteralValue(TerminalText(context->ONECHAR_STRING()));
  return NodeResult(std::move(character));
}

// REGEX : '/' pattern '/' flag?; both stay as written and go to the Regex class at run time
antlrcpp::Any OrvexTreeCreator::visitERegex(P::ERegexContext* context) {
  const std::string text = TerminalText(context->REGEX());
  const size_t last = text.rfind('/');
  auto creation = LiteralOf<NewNode>(context);
  creation->type = bpType::Named(kClassKind, kRegexName);
  if (last == std::string::npos || last == 0) return NodeResult(std::move(creation));
  creation->arguments.push_back(PlainText(text.substr(1, last - 1), creation->range));
  creation->arguments.push_back(PlainText(text.substr(last + 1), creation->range));
  return NodeResult(std::move(creation));
}

antlrcpp::Any OrvexTreeCreator::visitEInterpolatedString(P::EInterpolatedStringContext* context) {
  P::Interpolated_regular_stringContext* literal = context->interpolated_regular_string();
  NodePtr string = BuildString(context, literal, false);
  if (literal && literal->INTERPOLATED_REGULAR_WSTRING_START()) static_cast<StringNode&>(*string).isWide = 1;
  return string;
}

antlrcpp::Any OrvexTreeCreator::visitEInterpolatedVString(P::EInterpolatedVStringContext* context) {
  P::Interpolated_verbatim_stringContext* literal = context->interpolated_verbatim_string();
  NodePtr string = BuildString(context, literal, true);
  if (literal && literal->INTERPOLATED_VERBATIM_WSTRING_START()) static_cast<StringNode&>(*string).isWide = 1;
  return string;
}

NodePtr OrvexTreeCreator::BuildString(antlr4::ParserRuleContext* context, antlr4::ParserRuleContext* literal,
                                      bool verbatim) {
  auto string = LiteralOf<StringNode>(context);
  TStringPieces pieces(*string);
  for (antlr4::tree::ParseTree* child : literal ? literal->children : std::vector<antlr4::tree::ParseTree*>()) {
    antlr4::ParserRuleContext* part = RuleChild(child);
    if (!part || part->children.empty()) continue;  // the quotes around the parts
    if (auto* hole = ContextAs<P::Interpolated_string_expressionContext>(part->children[0])) {
      std::string format;
      for (antlr4::tree::TerminalNode* piece : hole->FORMAT_STRING()) format += piece->getText();
      // Only the first expression is used; the check reports the others.
      if (hole->exp().size() > 1) string->unusedHoleExpressions = 1;
      pieces.Interpolation(NodeOf(*this, hole->exp(0)), std::move(format));
      continue;
    }
    auto* terminal = dynamic_cast<antlr4::tree::TerminalNode*>(part->children[0]);
    if (!terminal || !IsWritten(terminal)) continue;
    const std::string text = terminal->getText();
    switch (terminal->getSymbol()->getType()) {
      case OrvexLexer::SIMPLE_NAME: {
        auto name = MakeNode<VarNode>();
        name->name = text.substr(1);
        name->range = SourceRangeOf(verbatim ? context : part);
        pieces.Interpolation(std::move(name), std::string());
        break;
      }
      case OrvexLexer::DOUBLE_DOLLAR: pieces.Text("$"); break;
      case OrvexLexer::REGULAR_CHAR_INSIDE: pieces.Text(EscapeDecode(text)); break;
      case OrvexLexer::VERBATIM_DOUBLE_QUOTE_INSIDE: pieces.Text("\""); break;
      default: pieces.Text(text); break;
    }
  }
  pieces.Finish();
  return string;
}
