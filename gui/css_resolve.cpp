// The cascade: the rules under "*" and under the path's key, later ones replacing earlier
// values property by property; the lookups by selector text; the description of the rules.
#include <array>

#include "gui/css_scanner.h"
#include "gui/css_selectors.h"
#include "gui/css_style_sheet.h"

namespace {

// Merges rules into a list, finding a property of the same id without searching the list.
class TPropertyMerger {
public:
  explicit TPropertyMerger(CssPropertyList& list) : list_(list) {
    at_.fill(-1);
    for (size_t i = 0; i < list.size(); ++i)
      if (Mergeable(list[i].id)) at_[list[i].id] = static_cast<int>(i);
  }

  // Names outside the table (id 0) are never merged: each rule adds its own.
  void Merge(const CssRule& rule) {
    tCssWork.properties += rule.properties.size();
    for (const CssProperty& property : rule.properties) {
      const bool mergeable = Mergeable(property.id);
      if (mergeable && at_[property.id] >= 0) {
        list_[at_[property.id]].values = property.values;
        continue;
      }
      if (mergeable) at_[property.id] = static_cast<int>(list_.size());
      list_.push_back(property);
    }
  }

private:
  static bool Mergeable(int id) { return id > cpUnknown && id < cpCount; }

  CssPropertyList& list_;
  std::array<int, cpCount> at_;
};

}  // namespace

// Each rule under the key counts once, at its first selector that applies to the path.
template <typename TVisit>
void CssStyleSheet::ForEachApplyingRule(std::string_view key, const CssPath& path, TVisit visit) const {
  const auto entry = index_.find(key);
  if (entry == index_.end()) return;
  for (int ruleNumber : entry->second) {
    const CssRule& rule = rules_[ruleNumber];
    for (const CssSelector& selector : rule.selectors) {
      ++tCssWork.selectors;
      if (CssSelectorApplies(selector, path)) {
        visit(rule, selector);
        break;
      }
    }
  }
}

const CssPropertyList& CssStyleSheet::Resolve(const CssPath& path) {
  resolved_.clear();
  TPropertyMerger merger(resolved_);
  const auto merge = [&merger](const CssRule& rule, const CssSelector&) { merger.Merge(rule); };
  ForEachApplyingRule("*", path, merge);
  ForEachApplyingRule(CssKeyOf(path), path, merge);
  return resolved_;
}

void CssStyleSheet::ResolveClass(CssPropertyList& list, CssPath& path, std::string_view variant) const {
  const int element = CssKeyElement(path);
  if (element < 0) return;
  std::string name(variant);
  path[element].name.swap(name);
  TPropertyMerger merger(list);
  ForEachApplyingRule(variant, path, [&merger](const CssRule& rule, const CssSelector&) { merger.Merge(rule); });
  path[element].name.swap(name);
}

void CssStyleSheet::CollectSelectorText(CssPropertyList& list, std::string_view selector) const {
  const CssSelector parsed = CssParseSelectorText(selector);
  TPropertyMerger merger(list);
  for (const CssRule& rule : rules_)
    for (const CssSelector& candidate : rule.selectors) {
      ++tCssWork.selectors;
      if (CssSelectorEquals(parsed, candidate)) {
        merger.Merge(rule);
        break;
      }
    }
}

const CssPropertyList& CssStyleSheet::PropertiesOfSelector(std::string_view selector) {
  ofSelector_.clear();
  CollectSelectorText(ofSelector_, selector);
  return ofSelector_;
}

const CssPropertyList& CssStyleSheet::PropertiesOfSelectors(std::string_view first, std::string_view second) {
  ofSelectors_.clear();
  CollectSelectorText(ofSelectors_, first);
  if (second != first) CollectSelectorText(ofSelectors_, second);
  return ofSelectors_;
}

// Universal rules are written flat, the key's rules with their properties indented.
std::string CssStyleSheet::DescribeRules(const CssPath& path) const {
  std::string text;
  const auto describe = [&text](const CssRule& rule, const CssSelector& selector, bool indented) {
    for (const CssSimpleSelector& step : selector) text += step.ToText() + " ";
    text += indented ? "\n{\n" : "{\n";
    for (const CssProperty& property : rule.properties) text += (indented ? "  " : "") + property.ToText() + "\n";
    text += "}\n";
  };
  ForEachApplyingRule("*", path,
                      [&](const CssRule& rule, const CssSelector& selector) { describe(rule, selector, false); });
  ForEachApplyingRule(CssKeyOf(path), path,
                      [&](const CssRule& rule, const CssSelector& selector) { describe(rule, selector, true); });
  return text;
}
