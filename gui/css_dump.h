// A readable listing of a parsed sheet, its index and what it resolves to, for css-dump and
// its golden tests.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "gui/css_style_sheet.h"

/// One value as Kind(content): Number(-1.5), Color(0x800000ff), Raw("50%"), ...
std::string DumpValue(const CssValue& value);
/// The values of one declaration text, separated by spaces.
std::string DumpValues(const CssValueList& values);
/// The sheet's rules and index, then for each path text ("basecontainer button:hover", with
/// "=variant" after it for a style variant) the resolved list and the rule description.
std::string DumpStyleSheet(CssStyleSheet& sheet, const std::vector<std::string>& paths);
