// The parsed style sheet of the GUI's skin: rules in file order, their key index, and the
// resolution of the rules that apply to a widget's path.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "gui/css_properties.h"
#include "gui/css_values.h"

struct CssSimpleSelector {
  std::string classText;  // never filled by the parser
  std::string name;       // "*" for the universal step
  int state = csAny;

  std::string ToText() const;
};

/// Outermost step first.
using CssSelector = std::vector<CssSimpleSelector>;
/// A widget's place: one element per widget from the root to the widget (and maybe its glyph).
using CssPath = std::vector<CssSimpleSelector>;

struct CssProperty {
  int id = cpUnknown;
  CssValueList values;

  std::string ToText() const;
};

/// Ids are unique in it except 0, which may repeat.
using CssPropertyList = std::vector<CssProperty>;

struct CssRule {
  std::vector<CssSelector> selectors;
  CssPropertyList properties;
};

class CssStyleSheet {
public:
  /// Appends the rules of a whole sheet (a NUL byte ends it), expands their shorthands and
  /// indexes them. Bad text gives fewer or odder rules, never an error.
  void Parse(std::string_view text);
  /// Forgets every rule and the index.
  void Clear();

  const std::vector<CssRule>& GetRules() const { return rules_; }
  /// For rewriting values after parsing (the skin's paths and scale); the index stays valid as
  /// long as selectors are left alone.
  std::vector<CssRule>& GetRulesForValues() { return rules_; }
  /// Key text to ascending rule numbers.
  const std::map<std::string, std::vector<int>, std::less<>>& GetIndex() const { return index_; }

  /// The properties that apply to the path, in a list of the sheet's own that the next call
  /// empties: copy it before calling again.
  const CssPropertyList& Resolve(const CssPath& path);
  /// Merges into the list the rules filed under the variant, matched against the path whose key
  /// element carries the variant's name meanwhile; the path is as before afterwards.
  void ResolveClass(CssPropertyList& list, CssPath& path, std::string_view variant) const;
  /// The rules whose selector equals the text ("listbox label:hover"), in a list of their own.
  const CssPropertyList& PropertiesOfSelector(std::string_view selector);
  /// The same for two texts into one list; the second is skipped when it equals the first.
  const CssPropertyList& PropertiesOfSelectors(std::string_view first, std::string_view second);
  void CollectSelectorText(CssPropertyList& list, std::string_view selector) const;
  /// The rules that apply to the path, written out as a sheet.
  std::string DescribeRules(const CssPath& path) const;

private:
  void ExpandShorthands(CssRule& rule);
  void AddToIndex(int ruleNumber);
  template <typename TVisit>
  void ForEachApplyingRule(std::string_view key, const CssPath& path, TVisit visit) const;

  std::vector<CssRule> rules_;
  std::map<std::string, std::vector<int>, std::less<>> index_;
  CssPropertyList resolved_;
  CssPropertyList ofSelector_;
  CssPropertyList ofSelectors_;
};

/// The skin's one sheet, empty until a skin loads it.
extern CssStyleSheet gStyleSheet;
