// The sheet parser: a state machine over the text, then shorthand expansion and the key index.
#include "gui/css_style_sheet.h"

#include <algorithm>

#include "gui/css_scanner.h"
#include "gui/css_selectors.h"

CssStyleSheet gStyleSheet;

namespace {

enum class EState { RuleStart, AfterComma, AfterStep, StateWord, Declarations, Value };

class TSheetParser {
public:
  TSheetParser(std::vector<CssRule>& rules, std::string_view text) : rules_(rules), cursor_{text} {}

  // sheet -> { ',' | comment | '{' | ';' | '}' | ':' | step | state word | property | value }
  void Run() {
    while (true) {
      CssSkipSpaces(cursor_);
      if (cursor_.AtEnd()) return;
      const char c = cursor_.Peek();
      if (c == ',') {
        // Before the first rule there is no rule to give another selector.
        if (!rules_.empty()) state_ = EState::AfterComma;
        cursor_.Advance();
      } else if (c == '/' && cursor_.Peek(1) == '*') {
        CssSkipComment(cursor_);
      } else if (c == '{' || c == ';') {
        state_ = EState::Declarations;
        cursor_.Advance();
      } else if (c == '}') {
        state_ = EState::RuleStart;
        cursor_.Advance();
      } else if (c == ':' && state_ == EState::Declarations) {
        state_ = EState::Value;
        cursor_.Advance();
      } else if (c == ':' && state_ == EState::AfterStep) {
        state_ = EState::StateWord;
        cursor_.Advance();
      } else {
        Other(c);
      }
    }
  }

private:
  // Any other character, by state. One that can start no name where a name is due ('>', '+',
  // '[') is skipped: reading an empty name would leave the cursor where it is.
  void Other(char c) {
    if (state_ == EState::Value) {
      Value();
      return;
    }
    if (state_ == EState::RuleStart && c == '*') {
      cursor_.Advance();
      NewRule("*");
      return;
    }
    if (!CssIsNameChar(c)) {
      cursor_.Advance();
      return;
    }
    const std::string_view name = CssReadName(cursor_);
    switch (state_) {
      case EState::RuleStart:
        NewRule(name);
        break;
      case EState::AfterComma:
        rules_.back().selectors.emplace_back().emplace_back().name = name;
        state_ = EState::AfterStep;
        break;
      case EState::AfterStep:
        rules_.back().selectors.back().emplace_back().name = name;
        break;
      case EState::StateWord:
        rules_.back().selectors.back().back().state = CssStateFromName(name);
        state_ = EState::AfterStep;
        break;
      case EState::Declarations:
        Property(name);
        break;
      case EState::Value:
        break;
    }
  }

  void NewRule(std::string_view name) {
    rules_.emplace_back().selectors.emplace_back().emplace_back().name = name;
    state_ = EState::AfterStep;
  }

  // A declaration before the first rule has no rule to go to and is dropped.
  void Property(std::string_view name) {
    if (rules_.empty()) return;
    CssProperty& property = rules_.back().properties.emplace_back();
    property.id = CssPropertyIdFromName(name);
    if (property.id == cpUnknown) {
      CssValue raw;
      raw.kind = cvRaw;
      raw.text = name;
      property.values.push_back(raw);
    }
  }

  // A value before any property of its rule is dropped; the cursor stays on the ';'.
  void Value() {
    CssValueList values = CssParseValues(CssReadUntil(cursor_, ';'));
    if (rules_.empty() || rules_.back().properties.empty()) return;
    CssValueList& target = rules_.back().properties.back().values;
    target.insert(target.end(), std::make_move_iterator(values.begin()), std::make_move_iterator(values.end()));
  }

  std::vector<CssRule>& rules_;
  CssCursor cursor_;
  EState state_ = EState::RuleStart;
};

CssProperty WithValue(int id, const CssValue& value) {
  CssProperty property;
  property.id = id;
  property.values.push_back(value);
  return property;
}

// background -> the properties its values make, those of later values first.
void ExpandBackground(const CssProperty& shorthand, CssPropertyList& out) {
  CssPropertyList made;
  for (const CssValue& value : shorthand.values) {
    switch (value.kind) {
      case cvColor:
        made.push_back(WithValue(cpBackgroundColor, value));
        break;
      case cvLinearGradient:
        made.push_back(WithValue(cpBackgroundImage, value));
        break;
      case cvUrl:
      case cvTransparent:
        made.push_back(WithValue(cpBackgroundImage, value));
        made.push_back(WithValue(cpBackgroundColor, value));
        break;
      case cvRepeat:
        made.push_back(WithValue(cpBackgroundRepeat, value));
        break;
      default:
        break;
    }
  }
  out.insert(out.end(), std::make_move_iterator(made.rbegin()), std::make_move_iterator(made.rend()));
}

// border, padding, margin -> the four sides with the whole value list each.
void ExpandSides(const CssProperty& shorthand, const int (&sides)[4], CssPropertyList& out) {
  for (int side : sides) {
    out.push_back(shorthand);
    out.back().id = side;
  }
}

}  // namespace

void CssStyleSheet::Parse(std::string_view text) {
  text = text.substr(0, text.find('\0'));
  const size_t first = rules_.size();
  TSheetParser(rules_, text).Run();
  for (size_t i = first; i < rules_.size(); ++i) ExpandShorthands(rules_[i]);
  for (size_t i = first; i < rules_.size(); ++i) AddToIndex(static_cast<int>(i));
}

void CssStyleSheet::Clear() {
  rules_.clear();
  index_.clear();
}

// Builds the list anew so that a rule of many shorthands expands in one pass.
void CssStyleSheet::ExpandShorthands(CssRule& rule) {
  static constexpr int kBorder[4] = {cpBorderBottom, cpBorderTop, cpBorderRight, cpBorderLeft};
  static constexpr int kPadding[4] = {cpPaddingBottom, cpPaddingTop, cpPaddingRight, cpPaddingLeft};
  static constexpr int kMargin[4] = {cpMarginBottom, cpMarginTop, cpMarginRight, cpMarginLeft};
  const auto isShorthand = [](const CssProperty& p) {
    return p.id == cpBackground || p.id == cpBorder || p.id == cpPadding || p.id == cpMargin;
  };
  if (std::none_of(rule.properties.begin(), rule.properties.end(), isShorthand)) return;
  CssPropertyList expanded;
  expanded.reserve(rule.properties.size());
  for (CssProperty& property : rule.properties) {
    switch (property.id) {
      case cpBackground:
        ExpandBackground(property, expanded);
        break;
      case cpBorder:
        ExpandSides(property, kBorder, expanded);
        break;
      case cpPadding:
        ExpandSides(property, kPadding, expanded);
        break;
      case cpMargin:
        ExpandSides(property, kMargin, expanded);
        break;
      default:
        expanded.push_back(std::move(property));
        break;
    }
  }
  rule.properties = std::move(expanded);
}

// Rule numbers come in ascending order, so a repeat can only be the list's last entry.
void CssStyleSheet::AddToIndex(int ruleNumber) {
  for (const CssSelector& selector : rules_[ruleNumber].selectors) {
    const std::string_view key = CssKeyOf(selector);
    auto entry = index_.find(key);
    if (entry == index_.end()) entry = index_.emplace(std::string(key), std::vector<int>()).first;
    if (entry->second.empty() || entry->second.back() != ruleNumber) entry->second.push_back(ruleNumber);
  }
}
