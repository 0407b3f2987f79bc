// Matching selectors against widget paths, and selectors written as text.
#pragma once

#include <string_view>

#include "gui/css_style_sheet.h"

/// The steps match the path greedily in order, the last one on the path's last element.
bool CssSelectorMatches(const CssSelector& selector, const CssPath& path);
/// A first step "*" applies everywhere whatever follows; otherwise the selector must match.
bool CssSelectorApplies(const CssSelector& selector, const CssPath& path);
/// Same length, equal names and class texts, and each rule step's state 0 or the parsed one's.
bool CssSelectorEquals(const CssSelector& parsed, const CssSelector& ruleSelector);
/// Steps separated by white space, each a name with an optional ':' and state word; other
/// characters are skipped. '*' has no meaning here.
CssSelector CssParseSelectorText(std::string_view text);
/// The last step's name, or the one before it when the last is a widget's "glyph" (a lone
/// "glyph" is its own key). Serves selectors and paths alike.
std::string_view CssKeyOf(const CssSelector& steps);
/// The element a path's key comes from, or -1 for an empty path.
int CssKeyElement(const CssPath& path);
