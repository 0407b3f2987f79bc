// Selector matching, equality and selector texts.
#include "gui/css_selectors.h"

#include "gui/css_scanner.h"

namespace {

// Decides which rules reach a widget by comparing selector steps with path elements, and supplies
// the key under which rules are indexed and looked up. Selectors and paths share one type, so the
// same key function serves both sides.
bool StepMatches(const CssSimpleSelector& step, const CssSimpleSelector& element) {
  return step.name == element.name && (step.state == csAny || step.state == element.state) &&
         step.classText == element.classText;
}

}  // namespace

bool CssSelectorMatches(const CssSelector& selector, const CssPath& path) {
  size_t step = 0;
  for (const CssSimpleSelector& element : path) {
    // Elements left over after the last step fail the match. Steps "a b" fit the path a, x, b but
    // not a, b, b: the first b uses up the step and the second remains.
    if (step == selector.size()) return false;
    if (StepMatches(selector[step], element)) ++step;
  }
  return step == selector.size();
}

bool CssSelectorApplies(const CssSelector& selector, const CssPath& path) {
  return (!selector.empty() && selector[0].name == "*") || CssSelectorMatches(selector, path);
}

bool CssSelectorEquals(const CssSelector& parsed, const CssSelector& ruleSelector) {
  if (parsed.size() != ruleSelector.size()) return false;
  for (size_t i = 0; i < parsed.size(); ++i) {
    const CssSimpleSelector& rule = ruleSelector[i];
    // The test is one-sided: a rule step without a state accepts a parsed "a:hover", but a rule
    // step "a:hover" refuses a parsed "a".
    if (rule.name != parsed[i].name || (rule.state != csAny && rule.state != parsed[i].state) ||
        rule.classText != parsed[i].classText)
      return false;
  }
  return true;
}

CssSelector CssParseSelectorText(std::string_view text) {
  CssSelector steps;
  CssCursor cursor{text};
  while (true) {
    CssSkipSpaces(cursor);
    if (cursor.AtEnd()) break;
    if (CssIsNameChar(cursor.Peek())) {
      steps.emplace_back().name = CssReadName(cursor);
    } else if (cursor.Peek() == ':') {
      cursor.Advance();
      const int state = CssStateFromName(CssReadName(cursor));
      if (!steps.empty()) steps.back().state = state;
    } else {
      // Without this step a character that starts no name would hold the loop in place forever.
      cursor.Advance();
    }
  }
  return steps;
}

int CssKeyElement(const CssPath& path) {
  const int last = static_cast<int>(path.size()) - 1;
  // "glyph2" gets no such treatment and is its own key.
  return last > 0 && path[last].name == "glyph" ? last - 1 : last;
}

// The view points into the given steps, so it is valid only while they live unchanged.
std::string_view CssKeyOf(const CssSelector& steps) {
  const int element = CssKeyElement(steps);
  return element < 0 ? std::string_view() : std::string_view(steps[element].name);
}
